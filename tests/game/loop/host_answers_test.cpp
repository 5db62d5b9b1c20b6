// The loop's answers that need no view of their own: the living
// lieutenants of the player's gang and the street title's place name; and
// the merger question's keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/save/objects/gang.hpp"
#include "game/loop/render.hpp"
#include "game/loop/view/plan.hpp"
#include "game/loop/wins/merger.hpp"
#include "game/session/session.hpp"
#include "sim/gangs/gang_merger.hpp"
#include "sim/gangs/gang_week_update.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/support/rules_fx.hpp"
#include "sim/world/world.hpp"

namespace {

namespace gm = sim::gangs::gang_merger;
namespace rec = formats::save::objects::person;
using game::session::Session;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjData;
using sim::world::object::ObjId;
using sim::world::object::Owner;

// The player's gang (object 0, slot 0) with the lieutenants of the case in
// its "t1f_a" list, in order.
struct LtCase {
  const char* what;
  std::vector<Class> classes;
  std::vector<bool> dead;
  std::int32_t living;
};

TEST(HostAnswers, LivingLieutenantsOfThePlayersGang) {
  const LtCase cases[] = {
      {"none", {}, {}, 0},
      {"one dead", {Class::Lieutenant}, {true}, 0},
      {"one of another class", {Class::Gangster}, {false}, 0},
      {"two living of three", {Class::Lieutenant, Class::Lieutenant, Class::Lieutenant}, {false, true, false}, 2},
      {"mixed", {Class::Hood, Class::Lieutenant}, {false, false}, 1},
  };
  for (const LtCase& c : cases) {
    Session s;
    s.world = city_fx::city_of(2, 2);
    s.world.add_object(Class::Gang, ObjData(rules_fx::gang_record(0, 2, 2)));
    for (std::size_t i = 0; i < c.classes.size(); ++i) {
      ObjData d = c.classes[i] == Class::Lieutenant ? ObjData(rec::Type1F{})
                  : c.classes[i] == Class::Gangster ? ObjData(rec::Type1C{})
                                               : ObjData(rec::Hood{});
      const ObjId id = s.world.add_object(c.classes[i], std::move(d), Owner{0, "t1f_a"});
      if (c.dead[i]) s.world.dead.insert(id);
    }
    s.world.gang_slots.resize(1);
    s.world.gang_slots[0].gang = 0;
    EXPECT_EQ(game::loop::view::living_lieutenants(s), c.living) << c.what;
  }
  // No gang slots: no player's gang, nobody.
  Session none;
  EXPECT_EQ(game::loop::view::living_lieutenants(none), 0);
}

// Enter accepts the offer (slot 1 buys bankrupt slot 0 for 1600), Escape
// declines it; either way the question is closed.
TEST(HostAnswers, MergerKeysAnswerTheOfferAndCloseIt) {
  game::loop::wins::MergerWin box({});
  for (const bool enter : {true, false}) {
    Session s;
    World& w = s.world;
    w = city_fx::city_of(2, 2);
    for (std::uint8_t g = 0; g < 3; ++g) w.add_object(Class::Gang, ObjData(rules_fx::gang_record(g, 2, 2)));
    w.obj_mut(0).data.get<Class::Gang>()->cash = static_cast<std::uint32_t>(-50);
    w.obj_mut(1).data.get<Class::Gang>()->cash = 9000;
    w.obj_mut(2).data.get<Class::Gang>()->cash = 8000;
    w.gang_slots.resize(3);
    for (ObjId g = 0; g < 3; ++g) w.gang_slots[g].gang = g;
    w.computer_gangs = {1, 1, 0, 0, 0, 0, 0, 0};
    w.week_state.merger_on = true;
    w.week_state.pending_offer = sim::world::MergerOffer{0, 1, 1600};
    w.reindex();
    EXPECT_TRUE(box.key(s, enter ? 0x0D : 0x1B));
    EXPECT_FALSE(w.week_state.pending_offer) << enter;
    EXPECT_EQ(w.week_state.merger_count, enter ? 1 : 0) << enter;
    EXPECT_EQ(w.obj(1).data.get<Class::Gang>()->cash, enter ? 9000u - 1600u : 9000u) << enter;
  }
}

// A city of 3 by 2 blocks of type 0 with column names C0.. and row names
// R0..; the camera point (x, y) names tile ((x / 2 - y) / 96, (x / 2 + y) / 96).
TEST(HostAnswers, StreetPlaceNameOfTheCameraTile) {
  World w = city_fx::city_of(3, 2);
  w.tables.exe_texts = formats::tables::exe::ExeTexts::defaults();
  auto name = [](std::string s) { return formats::save::objects::chunks::Str8{std::vector<std::uint8_t>(s.begin(), s.end())}; };
  for (int i = 0; i <= 3; ++i) w.game.street_names.x_names.push_back(name("C" + std::to_string(i)));
  for (int i = 0; i <= 2; ++i) w.game.street_names.y_names.push_back(name("R" + std::to_string(i)));
  struct Case {
    const char* what;
    std::int32_t x, y;
    const char* want;
  };
  const Case cases[] = {
      {"a corner", 96, 0, "corner of C0 and R0"},
      {"on a row street", 288, -96, "R0 from C0 to C1"},
      {"on a column street", 288, 96, "C0 from R0 to R1"},
      {"inside a block", 384, 0, "middle of C0, R0, C1 and R1"},
      {"off the map to the east: no name after the last column", 9600, -4752, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(game::loop::place_name(w, c.x, c.y), c.want) << c.what;
}

}  // namespace
