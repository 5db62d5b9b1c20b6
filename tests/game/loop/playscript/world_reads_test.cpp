// The play-script read-outs of the world a scenario changes: the gangs with
// a merger offer, the lieutenants' areas and one tile's holders, on
// hand-made worlds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/save/objects/gang.hpp"
#include "game/gfx/art.hpp"
#include "game/loop/playscript/script.hpp"
#include "game/loop/playscript/steps.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/overlays.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/map/tile_controller.hpp"
#include "support/street_world.hpp"

namespace {

namespace ps = game::loop::playscript;
using sim::world::object::Class;
using sim::world::object::ObjId;
using Lines = std::vector<std::string>;

struct Played {
  game::session::Session s;
  game::gfx::Art art;
  game::loop::Ui ui;
  game::gfx::Frame frame{800, 600};
  Lines lines;
  std::expected<void, std::string> play(std::string_view text) {
    lines.clear();
    auto script = ps::read(text);
    EXPECT_TRUE(script) << script.error();
    ps::Context c{nullptr, art, s, ui, frame, {}, std::filesystem::temp_directory_path(),
                  [&](std::string_view l) { lines.emplace_back(l); }};
    return ps::run_steps(c, *script);
  }
};

std::string gid(const sim::world::World& w, ObjId o) { return "#" + std::to_string(*w.obj(o).data.game_id()); }

TEST(PlayScriptWorldReads, PrintNamesRead) {
  struct Row {
    std::string_view line;
    ps::Print what;
    game::loop::scripted::Point at;
  };
  for (const Row& r : {Row{"print gangs", ps::Print::Gangs, {}}, Row{"print areas", ps::Print::Areas, {}},
                       Row{"print tile 12,-3", ps::Print::Tile, {12, -3}},
                       Row{"print  tile \t 4,5 ", ps::Print::Tile, {4, 5}}}) {
    SCOPED_TRACE(r.line);
    auto s = ps::read_line(r.line, 3);
    ASSERT_TRUE(s && *s) << (s ? "" : s.error());
    EXPECT_EQ((*s)->what, r.what);
    EXPECT_EQ((*s)->at, r.at);
  }
  const std::string expected =
      "expected buttons, tips, boxes, running, info, prefs, biz, look, markers, reports, staff, roster, gangs, "
      "areas, officials, log, order or tile X,Y, got ";
  for (const std::string_view bad : {"print tile", "print tile 4", "print tile x,y", "print gangs 2", "print areas all",
                                     "print tiles 4,5", "print roster 1,2"}) {
    SCOPED_TRACE(bad);
    auto s = ps::read_line(bad, 3);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error(), "script 3: print: " + expected + "\"" + std::string(bad.substr(6)) + "\"");
  }
}

// Every slot's gang with its cash, books, people and properties, a gang out
// of the game marked, a slot without a gang left out; then the offer and
// whether its box is up.
TEST(PlayScriptWorldReads, PrintGangsListsTheSlotsAndTheMergerOffer) {
  Played p;
  fix_fx::Builder b;
  const ObjId player = b.add(Class::Gang, 11), rival = b.add(Class::Gang, 12);
  const ObjId hood = b.add(Class::Hood, 13), lt = b.add(Class::Lieutenant, 14), man = b.add(Class::Hood, 15);
  b.own(player, "hoods_a", hood);
  b.own(rival, "t1f_a", lt);
  b.own(lt, "hoods_a", man);
  p.s.world = b.world();
  auto& w = p.s.world;
  w.gang_slots.resize(3);
  w.gang_slots[0].gang = player;
  w.gang_slots[2].gang = rival;
  w.gang_slots[2].tiles.tiles_21c.resize(2);
  auto* g = w.obj_mut(player).data.get<Class::Gang>();
  ASSERT_TRUE(g);
  g->cash = static_cast<std::uint32_t>(-250);
  g->legal_income = 40, g->illegal_income = static_cast<std::uint32_t>(-7), g->other_income = 25;
  w.week_state.alive[2] = 0;
  w.week_state.pending_offer = sim::world::MergerOffer{2, 0, 900};

  ASSERT_TRUE(p.play("print gangs"));
  EXPECT_EQ(p.lines, (Lines{"gangs: 2",
                            "gang 0 #11 cash -250 income legal 40 illegal -7 other 25 people 1 properties 0",
                            "gang 2 #12 cash 0 income legal 0 illegal 0 other 0 people 2 properties 2, out",
                            "merger offer: gang 2 to gang 0 for 900, box open"}));  // the frame asks
  ASSERT_EQ(p.ui.windows.count(game::loop::Win::Merger), 1);
  // Answered: the next frame takes the question away.
  w.week_state.pending_offer.reset();
  ASSERT_TRUE(p.play("print gangs\nexpect merger offer: none, no box"));
  EXPECT_EQ(p.ui.windows.count(game::loop::Win::Merger), 0);
}

// Each living lieutenant of the player's gang with his area's blocks in
// row order; the selected one marked, the other gang's left out.
TEST(PlayScriptWorldReads, PrintAreasListsThePlayersLieutenantsBlocks) {
  namespace vp = game::views::plan;
  Played p;
  auto& w = p.s.world;
  w = test_support::tile_world(4, 3);
  const ObjId gang = plan_fx::add_gang(w, 0), other = plan_fx::add_gang(w, 1);
  const ObjId first = plan_fx::member(w, Class::Lieutenant, gang, "t1f_a", 0, 0);
  const ObjId second = plan_fx::member(w, Class::Lieutenant, gang, "t1f_a", 0, 0);
  plan_fx::member(w, Class::Lieutenant, other, "t1f_a", 0, 0);
  for (const ObjId lt : {first, second}) {
    auto& grid = w.obj_mut(lt).data.get<Class::Lieutenant>()->grid;
    grid.w = 4, grid.h = 3;
    grid.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>(2, 0));
  }
  for (auto& block : w.game.city.blocks.iter_mut()) block.presence[0] = 1;
  vp::set_lieutenant(p.s.plan_switches, 1);
  ASSERT_EQ(vp::paint_area(w, second, 2, 0, 3, 0), 2u);
  ASSERT_EQ(vp::paint_area(w, second, 0, 2, 0, 2), 1u);

  ASSERT_TRUE(p.play("print areas"));
  EXPECT_EQ(p.lines, (Lines{"areas: 2", "area " + gid(w, first) + ": none",
                            "area " + gid(w, second) + " (selected): 2,0 3,0 0,2"}));
}

// A tile's holders by game id, "-" for none, and its building's flags;
// a tile off the map says so.
TEST(PlayScriptWorldReads, PrintTileNamesItsHolders) {
  Played p;
  auto& w = p.s.world;
  w = test_support::tile_world(2, 2);
  const ObjId gang = plan_fx::add_gang(w, 0);
  sim::map::tile_controller::set_owner(w, 3, 6, true, gang);  // tile 6,6
  ASSERT_TRUE(p.play("print tile 6,6\nprint tile 1,0\nprint tile 10,0\nprint tile -1,2"));
  EXPECT_EQ(p.lines, (Lines{"tile 6,6: controller -, owner " + gid(w, gang) + ", building flags none",
                            "tile 1,0: controller -, owner -, building flags none", "tile 10,0: off the map",
                            "tile -1,2: off the map"}));
}

}  // namespace
