// The play-script read-out of the city's officials and the gangs whose
// bribe mark each carries, on a hand-made world.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/gfx/art.hpp"
#include "game/loop/playscript/script.hpp"
#include "game/loop/playscript/steps.hpp"
#include "game/session/session.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace ps = game::loop::playscript;
using sim::world::object::Class;
using Lines = std::vector<std::string>;

TEST(PlayScriptOfficials, PrintOfficialsNamesTheirBribeMarks) {
  game::session::Session s;
  game::gfx::Art art;
  game::loop::Ui ui;
  game::gfx::Frame frame{800, 600};
  auto& w = s.world;
  // Ids 100 + x: a judge marked for gangs 0 and 3 (the high bits are no
  // gang's), a mayor with a short mark list, a dead judge, an attorney, a
  // policeman and a civilian, who are no officials here.
  w = world_fx::world_of({world_fx::person(Class::Judge, 1, 0), world_fx::person(Class::Mayor, 2, 0),
                          world_fx::person(Class::Judge, 3, 0), world_fx::person(Class::Attorney, 4, 0),
                          world_fx::person(Class::Policeman, 5, 0), world_fx::person(Class::Civilian, 6, 0)});
  w.obj_mut(0).data.actor()->bits_24.v.assign(8, 0);
  w.obj_mut(0).data.actor()->bits_24.v[7] = 0xF9;
  w.obj_mut(1).data.actor()->bits_24.v.assign(7, 0xFF);
  w.obj_mut(3).data.actor()->bits_24.v.assign(8, 0x02);
  w.obj_mut(4).data.actor()->bits_24.v.assign(8, 0xFF);
  w.dead.insert(2);
  auto script = ps::read("print officials");
  ASSERT_TRUE(script) << script.error();
  Lines lines;
  ps::Context c{nullptr, art, s, ui, frame, {}, std::filesystem::temp_directory_path(),
                [&](std::string_view l) { lines.emplace_back(l); }};
  ASSERT_TRUE(ps::run_steps(c, *script));
  EXPECT_EQ(lines, (Lines{"officials: 3", "official #101 T15 bribed by 0,3", "official #102 T20 bribed by none",
                          "official #104 T16 bribed by 1"}));
  EXPECT_FALSE(ps::read("print officials 1"));
}

}  // namespace
