/*
 * Checks which tiles count as one building on a small hand-made map, and how such tile sets pass
 * through bit grids. The footprint cases alter a new Fx through one function and compare tile
 * lists in exact order. The grid tests cover listing, growing by one building step and turning
 * blocks into tiles. The police tests hang plans on a gang's lieutenants and expect police_kinds
 * to give areas grown in the same way. The last test stands apart and reads a person's sex bit.
 */
#include "game/organiser/money/footprints.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "formats/save/city.hpp"
#include "formats/save/objects/person_staff.hpp"
#include "game/organiser/base/orders/clipboard.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "sim/plans/areas.hpp"
#include "sim/plans/store.hpp"
#include "sim/world/grid.hpp"
#include "support/street_world.hpp"

namespace game::organiser::money {
namespace {

namespace city = formats::save::city;
using plan_fx::Class;
using plan_fx::ObjId;
using Tiles = std::vector<Xy>;

// Three blocks in a row. Block 0: a kind-5 main tile at (1, 1) with kind-3
// parts at (2, 1), (1, 2), (2, 2), and a kind-3 building of its own whose
// part (3, 3) points at (3, 2). Block 1: kind-6 tiles at (6, 1), (8, 3)
// and kind-8 tiles at (7, 2), (6, 3). Block 2: kind-7 tiles at (11, 1),
// (13, 3) of business record 1 of class 5 (record 2 of the economy), a
// kind-10 tile at (12, 2) and a kind-4 tile at (11, 3).
struct Fx {
  sim::world::World w = test_support::tile_world(3, 1);

  Fx() {
    main(1, 1, 5);
    for (const Xy& p : {Xy{2, 1}, Xy{1, 2}, Xy{2, 2}}) part(p.first, p.second, 3, 1, 1);
    main(3, 2, 3);
    part(3, 3, 3, 3, 2);
    for (const Xy& p : {Xy{6, 1}, Xy{8, 3}}) main(p.first, p.second, 6);
    for (const Xy& p : {Xy{7, 2}, Xy{6, 3}}) main(p.first, p.second, 8);
    // The economy index of a business is the start of its class plus the number in the tile's
    // body, here 1 + 1 = 2. Three records are the fewest that hold it, so a resize to 2 puts the
    // tile past the records.
    w.game.economy.group_starts[5] = 1;
    w.game.economy.businesses.resize(3);
    size_of_kind7(9);
    for (const Xy& p : {Xy{11, 1}, Xy{13, 3}}) {
      auto& t = test_support::tile_at(w, p.first, p.second);
      t.kind = 7;
      t.a = t.b = -1;
      city::body::Kind7 k;
      k.v_44[0] = 1;
      t.body = k;
    }
    main(12, 2, 10);
    main(11, 3, 4);
  }
  void size_of_kind7(std::uint8_t n) { w.game.economy.businesses[2].raw_07[4] = n; }
  void main(std::int32_t x, std::int32_t y, std::uint8_t kind) {
    auto& t = test_support::tile_at(w, x, y);
    t.kind = kind;
    t.a = t.b = -1;
  }
  // Links a tile to its main tile by offsets within the block, hence the remainders: a main tile
  // at (6, 3) is stored as a = 1, b = 3. The block itself is not recorded, so both tiles must lie
  // in the same one.
  void part(std::int32_t x, std::int32_t y, std::uint8_t kind, std::int32_t mx, std::int32_t my) {
    auto& t = test_support::tile_at(w, x, y);
    t.kind = kind;
    t.a = mx % 5;
    t.b = my % 5;
  }
};

// vt70 is the expected building_vt70 list, in order, after change has run on a new Fx. The
// expected building_tiles list is worked out from it.
struct FootCase {
  std::string name;
  std::function<void(Fx&)> change;
  std::int32_t x, y;
  Tiles vt70;
};

TEST(Footprints, BuildingOfEachKind) {
  const auto none = [](Fx&) {};
  // Parts come in row order with the main tile last, whichever tile is asked for. Kinds 6, 7 and 8
  // list the block's tiles of that kind in row order. An offset of 5 lies outside 0 to 4, so no
  // main tile is added and (2, 1) comes back alone.
  const std::vector<FootCase> cases = {
      {"main tile of parts: the parts, then itself", none, 1, 1, {{2, 1}, {1, 2}, {2, 2}, {1, 1}}},
      {"part tile: every part of its main tile, then the main tile", none, 2, 1, {{2, 1}, {1, 2}, {2, 2}, {1, 1}}},
      {"another building's part in the same block", none, 3, 3, {{3, 3}, {3, 2}}},
      {"that building's main tile", none, 3, 2, {{3, 3}, {3, 2}}},
      {"kind 6: the block's kind-6 tiles", none, 8, 3, {{6, 1}, {8, 3}}},
      {"kind 8: the block's kind-8 tiles", none, 6, 3, {{7, 2}, {6, 3}}},
      {"kind 7 of a nine-tile record", none, 13, 3, {{11, 1}, {13, 3}}},
      {"kind 7 of a one-tile record", [](Fx& f) { f.size_of_kind7(1); }, 11, 1, {}},
      {"kind 7 past the records", [](Fx& f) { f.w.game.economy.businesses.resize(2); }, 11, 1, {}},
      {"kind 7 without its body", [](Fx& f) { test_support::tile_at(f.w, 11, 1).body = city::body::Kind0{}; }, 11,
       1, {}},
      {"kind 10", none, 12, 2, {{12, 2}}},
      {"kind 4", none, 11, 3, {}},
      {"kind 11", [](Fx& f) { f.main(11, 3, 11); }, 11, 3, {}},
      {"an empty tile", none, 0, 0, {}},
      {"part offsets of 5 point nowhere", [](Fx& f) { test_support::tile_at(f.w, 2, 1).a = 5; }, 2, 1, {{2, 1}}},
      {"negative x", none, -1, 1, {}},
      {"negative y", none, 1, -1, {}},
      {"past the right edge", none, 15, 1, {}},
      {"past the bottom edge", none, 1, 5, {}},
  };
  for (const auto& c : cases) {
    Fx f;
    c.change(f);
    EXPECT_EQ(building_vt70(f.w, c.x, c.y), c.vt70) << c.name;
    // The asked tile comes first, then the rest of the footprint without a repeat: (3, 2) turns
    // the footprint (3, 3), (3, 2) into (3, 2), (3, 3). When the footprint is empty, the asked
    // tile is the whole answer, even off the map.
    Tiles all{{c.x, c.y}};
    for (const Xy& p : c.vt70)
      if (p != Xy{c.x, c.y}) all.push_back(p);
    EXPECT_EQ(building_tiles(f.w, c.x, c.y), all) << c.name;
  }
}

TEST(Footprints, BuildingTilesStartAtTheAskedTile) {
  Fx f;
  EXPECT_EQ(building_tiles(f.w, 1, 1), (Tiles{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
  EXPECT_EQ(building_tiles(f.w, 1, 2), (Tiles{{1, 2}, {2, 1}, {2, 2}, {1, 1}}));
  EXPECT_EQ(building_tiles(f.w, -3, 2), (Tiles{{-3, 2}}));
}

TEST(AreaGrids, GridTilesInRowOrder) {
  // The cells are set in mixed order; the list has to follow the rows from left to right, not the
  // order of setting.
  BitGrid g = sim::plans::galloc(3, 2);
  for (const Xy& p : {Xy{2, 0}, Xy{0, 1}, Xy{1, 0}, Xy{2, 1}}) sim::world::gset(g, p.first, p.second);
  EXPECT_EQ(grid_tiles(g), (Tiles{{1, 0}, {2, 0}, {0, 1}, {2, 1}}));
  EXPECT_TRUE(grid_tiles(sim::plans::galloc(0, 4)).empty());
  BitGrid flat = g;
  flat.h = 0;
  EXPECT_TRUE(grid_tiles(flat).empty());
  // A saved grid that claims far more cells than it stores.
  BitGrid big = g;
  big.w = 3;
  big.h = 0x7FFFFFFF;
  // Only the four stored cells are expected, so the walk must be bounded by the stored data and
  // not by the claimed height alone.
  EXPECT_EQ(grid_tiles(big), (Tiles{{1, 0}, {2, 0}, {0, 1}, {2, 1}}));
  BitGrid negative = g;
  negative.w = 0xFFFFFFFFu;
  EXPECT_TRUE(grid_tiles(negative).empty());
}

// The size follows from the city's width and block count: 6 blocks, 3 across, make 2 rows and so
// 15 by 10 tiles. A seventh block starts a row it cannot fill and adds nothing, as 7 / 3 is still
// 2. A width of 0 must not be used as the divisor.
TEST(AreaGrids, TilesGridOfTheWholeMap) {
  sim::world::World w = test_support::tile_world(3, 2);
  BitGrid g = tiles_grid(w);
  EXPECT_EQ(std::pair(g.w, g.h), std::pair(15u, 10u));
  EXPECT_TRUE(grid_tiles(g).empty());
  w.game.city.blocks = city::Blocks::from(std::vector<city::Block>(7));  // 7 blocks: still two full rows
  g = tiles_grid(w);
  EXPECT_EQ(std::pair(g.w, g.h), std::pair(15u, 10u));
  w.game.city.width = 0;  // no blocks across: one block a row, no width
  g = tiles_grid(w);
  EXPECT_EQ(g.w, 0u);
  EXPECT_TRUE(grid_tiles(g).empty());
}

TEST(AreaGrids, GrowingTakesOneStep) {
  Fx f;
  // (4, 1) is a part of (4, 2), itself a kind-9 part of (4, 3), whose other
  // part is (4, 4): growing from (4, 1) adds (4, 2) only.
  f.part(4, 1, 3, 4, 2);
  f.part(4, 2, 9, 4, 3);
  f.main(4, 3, 5);
  f.part(4, 4, 3, 4, 3);
  BitGrid g = tiles_grid(f.w);
  sim::world::gset(g, 4, 1);
  sim::world::gset(g, 2, 2);  // a part of the kind-5 building
  sim::world::gset(g, 0, 4);  // an empty tile stays alone
  // Growth has to work from the cells set before the call. If new cells were visited in the same
  // pass, (4, 2) would be met after (4, 1) in row order and bring in (4, 3) and (4, 4) at once.
  grow_buildings(f.w, g);
  EXPECT_EQ(grid_tiles(g), (Tiles{{1, 1}, {2, 1}, {4, 1}, {1, 2}, {2, 2}, {4, 2}, {0, 4}}));
  grow_buildings(f.w, g);  // a second call goes one step further
  EXPECT_EQ(grid_tiles(g), (Tiles{{1, 1}, {2, 1}, {4, 1}, {1, 2}, {2, 2}, {4, 2}, {4, 3}, {0, 4}, {4, 4}}));
}

// A block gives its middle 3 by 3 tiles, offsets 1 to 3 out of 0 to 4. Block (1, 1) starts at tile
// (5, 5), so its tiles run from 6 to 8 both ways. The result is as large as the map, whatever the
// size of the block grid.
TEST(AreaGrids, BlocksToInnerTiles) {
  sim::world::World one = test_support::tile_world(1, 1);
  BitGrid b = sim::plans::galloc(1, 1);
  sim::world::gset(b, 0, 0);
  Tiles inner;
  for (std::int32_t y = 1; y <= 3; ++y)
    for (std::int32_t x = 1; x <= 3; ++x) inner.emplace_back(x, y);
  EXPECT_EQ(grid_tiles(blocks_to_tiles(one, b)), inner);

  sim::world::World w = test_support::tile_world(2, 2);
  BitGrid blocks = sim::plans::galloc(4, 4);
  sim::world::gset(blocks, 1, 1);
  sim::world::gset(blocks, 3, 0);  // past the map: no tiles
  const BitGrid t = blocks_to_tiles(w, blocks);
  EXPECT_EQ(std::pair(t.w, t.h), std::pair(10u, 10u));
  Tiles want;
  for (std::int32_t y = 6; y <= 8; ++y)
    for (std::int32_t x = 6; x <= 8; ++x) want.emplace_back(x, y);
  EXPECT_EQ(grid_tiles(t), want);
  EXPECT_TRUE(grid_tiles(blocks_to_tiles(w, BitGrid{})).empty());
}

// A gang in a 2 by 2 block city with lieutenants whose plans are given.
struct Gang {
  sim::world::World w = test_support::tile_world(2, 2);
  ObjId gang = plan_fx::add_gang(w, 0);

  Gang() {
    // Both tiles lie in block (1, 1), so an area touching one must grow to both. That lets the
    // cases tell a grown area from a bare tile.
    auto& t = test_support::tile_at(w, 6, 6);  // a kind-6 building of two tiles
    t.kind = 6;
    test_support::tile_at(w, 7, 6).kind = 6;
  }
  ObjId lt(std::string_view list = "t1f_a") { return plan_fx::member(w, Class::Lieutenant, gang, list, 0, 0); }
  // The link is stored by the plan's index, so the plan must be in the vector first. The returned
  // reference lasts until the next plan is added to the same lieutenant, as a growing vector may
  // move its elements.
  formats::save::objects::person::Plan& plan(ObjId lt, std::uint8_t kind, std::int16_t x = -1, std::int16_t y = -1,
                                             std::optional<ObjId> link = std::nullopt) {
    auto& plans = w.obj_mut(lt).data.get<Class::Lieutenant>()->plans_a;
    plans.emplace_back();
    plans.back().head.order_type = kind;
    plans.back().head.pos_14 = {x, y, 48, 48};
    sim::plans::store::set_plan_link(w, lt, "plans_a.head", plans.size() - 1, link);
    return w.obj_mut(lt).data.get<Class::Lieutenant>()->plans_a.back();
  }
  ObjId person(std::int16_t x, std::int16_t y) { return test_support::put(w, Class::Civilian, 16, x, y); }
  ObjId no_head() { return w.add_object(Class::CrimeEvent, world_fx::obj(Class::CrimeEvent, 7).data); }
};

BitGrid cells(std::int32_t w, std::int32_t h, const Tiles& on) {
  BitGrid g = sim::plans::galloc(w, h);
  for (const auto& [x, y] : on) sim::world::gset(g, x, y);
  return g;
}

// present is 0 when a plan feeds the kind and 2 when none does. It is separate from the area: an
// 18 with an empty area or a 21 without a tile is present with no tiles set.
struct KindCase {
  std::string name;
  std::function<void(Gang&, ObjId)> plans;
  std::size_t kind;  // the police kind that changes
  Tiles area;
  std::uint8_t present;
};

TEST(PoliceKinds, EachPlanKindFeedsItsArea) {
  // A linked person outranks what the plan itself stores: the 41 ignores its tile (9, 9), and the
  // 19 ignores its area cell (1, 1). The grid of a 23 counts in blocks, so (1, 0) becomes x 6 to 8
  // and y 1 to 3.
  const std::vector<KindCase> cases = {
      {"41 at its person", [](Gang& g, ObjId l) { g.plan(l, 41, 9, 9, g.person(2, 3)); }, 0, {{2, 3}}, 0},
      {"41 without a person", [](Gang& g, ObjId l) { g.plan(l, 41, 2, 3); }, 0, {}, 2},
      {"41 at an object without a head", [](Gang& g, ObjId l) { g.plan(l, 41, 2, 3, g.no_head()); }, 0, {}, 2},
      {"18 takes its area",
       [](Gang& g, ObjId l) { g.plan(l, 18).head.grid_28 = cells(10, 10, {{1, 1}, {6, 6}}); }, 1,
       {{1, 1}, {6, 6}, {7, 6}}, 0},
      {"18 with an empty area", [](Gang& g, ObjId l) { g.plan(l, 18).head.grid_28 = cells(10, 10, {}); }, 1, {}, 0},
      {"19 at its person",
       [](Gang& g, ObjId l) { g.plan(l, 19, -1, -1, g.person(7, 6)).head.grid_28 = cells(10, 10, {{1, 1}}); }, 2,
       {{6, 6}, {7, 6}}, 0},
      {"19 without a person takes its area",
       [](Gang& g, ObjId l) { g.plan(l, 19).head.grid_28 = cells(10, 10, {{1, 1}}); }, 2, {{1, 1}}, 0},
      {"20 at its tile", [](Gang& g, ObjId l) { g.plan(l, 20, 4, 5); }, 3, {{4, 5}}, 0},
      {"20 without a tile", [](Gang& g, ObjId l) { g.plan(l, 20, -1, 5); }, 3, {}, 2},
      {"24 at its tile", [](Gang& g, ObjId l) { g.plan(l, 24, 6, 6); }, 6, {{6, 6}, {7, 6}}, 0},
      {"26 without a tile", [](Gang& g, ObjId l) { g.plan(l, 26, -1, -1); }, 8, {}, 2},
      {"21 at its tile", [](Gang& g, ObjId l) { g.plan(l, 21, 0, 9); }, 4, {{0, 9}}, 0},
      {"21 without a tile is still present", [](Gang& g, ObjId l) { g.plan(l, 21, -1, 3); }, 4, {}, 0},
      {"25", [](Gang& g, ObjId l) { g.plan(l, 25, 1, 0); }, 7, {{1, 0}}, 0},
      {"27", [](Gang& g, ObjId l) { g.plan(l, 27, 2, 0); }, 9, {{2, 0}}, 0},
      {"28", [](Gang& g, ObjId l) { g.plan(l, 28, 3, 0); }, 10, {{3, 0}}, 0},
      {"23 takes its blocks' inner tiles",
       [](Gang& g, ObjId l) { g.plan(l, 23).head.grid_28 = cells(2, 2, {{1, 0}}); }, 5,
       {{6, 1}, {7, 1}, {8, 1}, {6, 2}, {7, 2}, {8, 2}, {6, 3}, {7, 3}, {8, 3}}, 0},
      {"22 feeds no kind", [](Gang& g, ObjId l) { g.plan(l, 22, 1, 1); }, 4, {}, 2},
      {"two plans of one kind", [](Gang& g, ObjId l) {
         g.plan(l, 27, 0, 0);
         g.plan(g.lt("t1f_b"), 27, 9, 9);
       }, 9, {{0, 0}, {9, 9}}, 0},
  };
  for (const auto& c : cases) {
    Gang g;
    const ObjId l = g.lt();
    c.plans(g, l);
    const PoliceKinds r = police_kinds(g.w, g.gang);
    // The ten other kinds are checked too: they need a full-size empty grid and the value 2, so a
    // plan that leaks into a second kind is caught.
    for (std::size_t k = 0; k < POLICE_KINDS; ++k) {
      EXPECT_EQ(std::pair(r.areas[k].w, r.areas[k].h), std::pair(10u, 10u)) << c.name << " kind " << k;
      EXPECT_EQ(grid_tiles(r.areas[k]), k == c.kind ? c.area : Tiles{}) << c.name << " kind " << k;
      EXPECT_EQ(r.present[k], k == c.kind ? c.present : 2) << c.name << " kind " << k;
    }
  }
}

TEST(PoliceKinds, OnlyTheFirstEightLieutenants) {
  Gang g;
  plan_fx::member(g.w, Class::Hood, g.gang, "t1f_a", 0, 0);
  for (std::int16_t i = 0; i < 10; ++i) {
    // Four lieutenants follow the hood in the first list and six go into the second. The eight
    // places are then 1 + 4 + 3, which reads i = 0 to 6; the x of a plan shows whose it is.
    const ObjId l = g.lt(i < 4 ? "t1f_a" : "t1f_b");
    g.plan(l, 25, i, 9);
  }
  const PoliceKinds r = police_kinds(g.w, g.gang);
  // The hood takes the first place: seven lieutenants are read.
  EXPECT_EQ(grid_tiles(r.areas[7]), (Tiles{{0, 9}, {1, 9}, {2, 9}, {3, 9}, {4, 9}, {5, 9}, {6, 9}}));
  const PoliceKinds none = police_kinds(g.w, static_cast<ObjId>(g.w.objects.size() + 3));
  EXPECT_EQ(none.present, (std::array<std::uint8_t, POLICE_KINDS>{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
}

TEST(PersonSex, BitZeroOfTheSexByte) {
  struct Case {
    std::string name;
    bool saved_layout;
    std::vector<std::uint8_t> bits;
    bool female;
  };
  // Only bit 0 counts: 0xFE has all the others set and is not female, while 3 is. The saved layout
  // reads one byte further on, so 11 bytes, with indexes 0 to 10, are too few for it and give
  // false.
  const std::vector<Case> cases = {
      {"bit 0 at byte 10", false, std::vector<std::uint8_t>(11, 0xFE), false},
      {"set at byte 10", false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}, true},
      {"saved layout reads byte 11", true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, false},
      {"saved layout set at byte 11", true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, true},
      {"too short", true, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, false},
      {"empty", false, {}, false},
  };
  for (const auto& c : cases) {
    sim::world::World w = test_support::tile_world(1, 1);
    w.saved_layout = c.saved_layout;
    const ObjId p = test_support::put(w, Class::Civilian, 16, 0, 0);
    w.obj_mut(p).data.actor()->bits_24.v = c.bits;
    EXPECT_EQ(person_sex_female(w, p), c.female) << c.name;
  }
  sim::world::World w = test_support::tile_world(1, 1);
  const ObjId car = test_support::put(w, Class::Car, 0, 0, 0, 48, 48, false);
  EXPECT_FALSE(person_sex_female(w, car));
  EXPECT_FALSE(person_sex_female(w, 99));
}

}  // namespace
}  // namespace game::organiser::money
