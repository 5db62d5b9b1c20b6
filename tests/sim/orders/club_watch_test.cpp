/*
 * Checks the search for the nearest club not yet marked, the bit grid that holds the marks, and
 * the answer a squad gets when it asks in a club about the person it tails. A search writes the
 * club it finds into the caller's position and sets that tile's bit, so the grid is the state
 * passed from one search to the next. The fast search is held against a plain ring walk kept here,
 * and the tailing tests build a small world with a club, a target and loiterers.
 */
#include <gtest/gtest.h>

#include "sim/orders/tail/club_tail.hpp"
#include "sim/orders/tail/watch_spot.hpp"
#include "sim/map/territory.hpp"
#include "sim/support/city_fx.hpp"
#include "squad_fx.hpp"

namespace {

namespace ws = sim::orders::tail::watch_spot;
namespace ct = sim::orders::tail::club_tail;
using namespace squad_fx;
namespace city = formats::save::city;
using formats::save::objects::BitGrid;
using SavedPos = formats::save::objects::Pos;

// Puts a building body with the given business type on one tile. The tests expect types 57 and 91
// to be found as clubs and 58 to be passed over.
void club(World& w, std::uint32_t x, std::uint32_t y, std::uint8_t type = 57) {
  city::body::Kind3 b;
  b.k3.business = type;
  city_fx::tile(w, x, y).body = b;
}

TEST(FarSpot, NearestUnmarkedClubThenTheMarksAreCleared) {
  World w = city_fx::city_of(2, 2);
  club(w, 8, 1);
  club(w, 2, 7, 91);
  club(w, 1, 1, 58);  // another business type
  BitGrid g;  // a grid of another shape is replaced on first use
  g.w = 10;
  g.h = 10;
  g.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>(13, 0xFF));
  // Seen from (0, 0), (2, 7) lies on ring 7 and (8, 1) on ring 8, so the nearer comes first. The
  // third search finds both marked, clears the grid and starts over, which is why a single mark is
  // left at the end.
  const std::vector<std::pair<std::int16_t, std::int16_t>> expect = {{2, 7}, {8, 1}, {2, 7}};
  for (const auto& [x, y] : expect) {
    SavedPos p{0, 0, 10, 20};
    ws::far_spot(10, 10, w, g, p);
    EXPECT_EQ(p, (SavedPos{x, y, 10, 20}));
  }
  EXPECT_EQ(g.w, 200u);
  EXPECT_EQ(g.h, 160u);
  EXPECT_EQ(g.data.size(), 4000u);
  EXPECT_EQ(ws::count(g), 1u);
  EXPECT_TRUE(ws::test(g, 2, 7));
  // Bits run row by row from the high end of each byte: tile (2, 7) is bit 1402, so byte 175, bit
  // 2 from the top, 0x20.
  EXPECT_EQ(g.data[(2 + 200 * 7) / 8], 0x80 >> 2);
}

TEST(FarSpot, WithoutAClubThePositionStays) {
  World w = city_fx::city_of(2, 2);
  BitGrid g;
  SavedPos p{4, 4, 48, 48};
  ws::far_spot(10, 10, w, g, p);
  EXPECT_EQ(p, (SavedPos{4, 4, 48, 48}));
  EXPECT_EQ(ws::count(g), 0u);
}

// The nearest unmarked club found by walking the rings tile by tile.
void walked_far_spot(std::int32_t mw, std::int32_t mh, const World& w, BitGrid& g, SavedPos& p) {
  // The first round respects the marks and the second runs on a cleared grid. A grid without marks
  // at the start gets no second round, as it would repeat the same fruitless walk.
  for (int round = 0; round < 2; ++round) {
    const bool empty = ws::count(g) == 0;
    ws::ensure(g, mw, mh);
    bool found = false;
    sim::map::territory::ring_walk(p.x, p.y, mw, mh, [&](std::int32_t x, std::int32_t y) {
      if (ws::test(g, x, y) || !ws::club_at(w, x, y)) return true;
      ws::set(g, x, y);
      p.x = static_cast<std::int16_t>(x);
      p.y = static_cast<std::int16_t>(y);
      found = true;
      return false;
    });
    if (found || empty) return;
    auto& bytes = g.data.make_mut();
    std::fill(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(g.w * g.h / 8, bytes.size())), 0);
  }
}

// Clubs on every side of the centres, on ring corners and sharing rings,
// centres off the map and beyond the walk's reach: search after search, the
// same club and the same marks as the walk.
TEST(FarSpot, TheRingWalksOrder) {
  World w = city_fx::city_of(6, 5);
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> clubs = {
      {10, 10}, {13, 10}, {7, 10}, {10, 13}, {10, 7}, {13, 13}, {7, 7}, {13, 7}, {7, 13}, {12, 7}, {0, 0}, {29, 24}, {28, 0}};
  for (const auto& [x, y] : clubs) club(w, x, y, x % 2 ? 57 : 91);
  club(w, 11, 11, 58);
  for (const SavedPos start : {SavedPos{10, 10, 1, 2}, SavedPos{11, 9, 0, 0}, SavedPos{-40, 12, 0, 0},
                               SavedPos{29, 0, 0, 0}, SavedPos{300, 300, 0, 0}}) {
    BitGrid fast, walked;
    // With all 13 clubs in reach the marks run out after search 12 and again after 25, so thirty
    // searches pass through two clearings. Each one starts from the same centre, and just the two
    // grids carry over.
    for (int n = 0; n < 30; ++n) {
      SavedPos a = start, b = start;
      ws::far_spot(30, 25, w, fast, a);
      walked_far_spot(30, 25, w, walked, b);
      ASSERT_EQ(a, b) << start.x << "," << start.y << " search " << n;
      ASSERT_EQ(fast.data, walked.data) << start.x << "," << start.y << " search " << n;
    }
  }
}

TEST(WatchGrid, TheMapsOwnSizeWhenItDoesNotFit) {
  struct Case {
    std::int32_t w, h;
    std::uint32_t gw, gh;
  };
  // A map that fits in 200 x 160 gets that size. One side too long is enough to switch to the
  // map's own size, as 201 x 5 shows: the height is then 5 and not 160.
  for (const auto& c : std::vector<Case>{{200, 160, 200, 160}, {10, 10, 200, 160}, {400, 320, 400, 320}, {201, 5, 201, 5}})
    EXPECT_EQ(ws::grid_size(c.w, c.h), (std::pair{c.gw, c.gh})) << c.w << "x" << c.h;
  BitGrid g;
  ws::ensure(g, 400, 320);
  ws::set(g, 250, 3);
  // Column 400 is one past the last; without a range check its bit number, 400, would be that of
  // tile (0, 1).
  ws::set(g, 400, 0);  // outside
  EXPECT_TRUE(ws::test(g, 250, 3));
  EXPECT_EQ(ws::count(g), 1u);
  EXPECT_EQ(g.data[(250 + 400 * 3) / 8], 0x80 >> ((250 + 400 * 3) % 8));
  // A grid with too few bytes for its size is replaced.
  BitGrid short_grid;
  short_grid.w = 200;
  short_grid.h = 160;
  short_grid.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>(10, 0xFF));
  ws::ensure(short_grid, 10, 10);
  EXPECT_EQ(short_grid.data.size(), 4000u);
  EXPECT_EQ(ws::count(short_grid), 0u);
}

// The leader's squad at the club (2, 2); the target, a hood of gang slot 2
// at (2, 2) too; loiterers are free hoods (slot 15) on the target's tile.
struct ClubFx : Fx {
  ObjId target = 0;
  ClubFx() {
    w.game.city = city_fx::city_of(2, 2).game.city;
    club(w, 2, 2);
    auto t = world_fx::person(Class::Hood, 2, 2);
    t.data.entity()->kind = 0x1D;
    target = w.add_object(Class::Hood, t.data);
    w.obj_mut(target).data.part<person::HoodBase>()->flags = 2;
    w.obj_mut(LEADER).data.part<person::HoodBase>()->flags = 1;
  }
  void loiterer(std::uint8_t hostile_to_target, std::uint8_t hostile_to_us) {
    auto o = world_fx::person(Class::Hood, 2, 2);
    o.data.entity()->kind = 0x1D;
    const ObjId id = w.add_object(Class::Hood, o.data);
    w.obj_mut(id).data.part<person::HoodBase>()->flags = 15;
    auto* a = w.obj_mut(id).data.actor();
    a->hostility[2] = hostile_to_target;
    a->hostility[1] = hostile_to_us;
    w.tile_people.join(id, 2, 2);
  }
  void intimidation(std::uint8_t v) { w.obj_mut(2).data.part<person::Hood>()->skills[6] = v; }
};

// The cases sit close to the limits: J = 48 gives 2 and 47 gives 1, while 25 still gives 1 and 16
// gives 0. In the last case the hostility to the squad's own gang takes 15 from 50, and the answer
// falls from 2 to 1.
TEST(ClubTailTest, IntimidationStealthAndTheLoiterersAttitudes) {
  struct Case {
    const char* what;
    std::uint8_t intimidation, stealth;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> loiterers;
    std::uint8_t answer;
  };
  // J = F + (x - y) / 8 - h with x = 128 + hostility to the target's gang / 2.
  const std::vector<Case> cases = {
      {"nobody at the club", 90, 0, {}, 0},
      {"gives him away", 40, 0, {{128, 0}}, 2},        // 40 + 64 / 8 = 48
      {"points the way", 39, 0, {{128, 0}}, 1},        // 47
      {"stealth hides", 40, 8, {{128, 0}}, 1},         // 48 - 2
      {"no help", 16, 0, {{0, 0}}, 0},                 // 16
      {"the second helps", 10, 0, {{0, 0}, {255, 0}}, 1},  // 10 + 127 / 2 / 8 = 25
      {"friends of ours", 50, 0, {{0, 255}}, 1},      // 50 - 127 / 8 = 35
  };
  for (const auto& c : cases) {
    ClubFx fx;
    fx.intimidation(c.intimidation);
    fx.w.obj_mut(fx.target).data.part<person::Hood>()->skills[4] = c.stealth;
    for (const auto& [x, y] : c.loiterers) fx.loiterer(x, y);
    EXPECT_EQ(ct::club_tail_test(fx.w, LEADER, {2, 2, 48, 48}, fx.target), c.answer) << c.what;
  }
}

TEST(ClubTailTest, OutsideAClubNothingAndInAHeadquartersOnlyPoints) {
  ClubFx fx;
  fx.intimidation(90);
  fx.loiterer(255, 0);
  // The score here, 90 + 127 / 8 = 105, is far above what an answer of 2 needs, so the 0 comes
  // from the place asked about.
  EXPECT_EQ(ct::club_tail_test(fx.w, LEADER, {3, 3, 48, 48}, fx.target), 0);
  EXPECT_EQ(ct::club_tail_test(fx.w, LEADER, {2, 2, 48, 48}, fx.target), 2);
  // The target and the loiterer in a headquarters at (7, 7).
  city::body::Kind2 hq;
  hq.k2.business = 10;
  city_fx::tile(fx.w, 7, 7).body = hq;
  // Walks a copy, since leave changes the list of the tile being emptied. The target's own
  // position is set separately below.
  for (ObjId id : std::vector<ObjId>(fx.w.tile_people.at(2, 2).begin(), fx.w.tile_people.at(2, 2).end())) {
    fx.w.obj_mut(id).data.entity()->pos = {7, 7, 48, 48};
    fx.w.tile_people.leave(id);
    fx.w.tile_people.join(id, 7, 7);
  }
  fx.w.obj_mut(fx.target).data.entity()->pos = {7, 7, 48, 48};
  EXPECT_EQ(ct::club_tail_test(fx.w, LEADER, {2, 2, 48, 48}, fx.target), 1);
}

TEST(ClubAttitude, HalfTheDifferenceRoundedDown) {
  ClubFx fx;
  auto* a = fx.w.obj_mut(fx.target).data.actor();
  a->hostility[3] = 0;
  a->fear[3] = 3;
  // (0 - 3) / 2 is rounded down to -2, giving 126; plain integer division would cut it to -1 and
  // give 127.
  EXPECT_EQ(ct::attitude(fx.w, fx.target, 3), 126);
  EXPECT_EQ(ct::attitude(fx.w, fx.target, 9), 128);
  EXPECT_EQ(ct::attitude(fx.w, GANG, 1), 128);
}

}  // namespace
