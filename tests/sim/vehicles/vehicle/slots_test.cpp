#include "sim/vehicles/vehicle/slots.hpp"

#include <gtest/gtest.h>

#include "sim/world/map.hpp"
#include "sim/core/rng.hpp"

namespace {

namespace vs = sim::vehicles::vehicle::slots;
using sim::world::Pos;
using sim::world::Waypoint;

// A map of w x h blocks whose tiles are all street.
sim::world::map::Map street_map(std::int32_t w = 4, std::int32_t h = 1) {
  sim::world::map::Map m;
  m.width = w;
  m.height = h;
  m.blocks.assign(static_cast<std::size_t>(w * h), {});
  m.tiles.assign(static_cast<std::size_t>(w * h * 25), {});
  for (auto& t : m.tiles) t.kind = 0;
  m.index_kinds();
  return m;
}

Waypoint drive(std::int32_t x, std::int32_t y, std::int8_t dx, std::int8_t dy, std::int32_t sx = 48,
               std::int32_t sy = 20) {
  return Waypoint{Pos::at(x, y, sx, sy), 0, 0, 0, dx, dy};
}

// Due east along row 1 to the map's edge.
const std::vector<Waypoint> east{drive(19, 1, 1, 0)};

class NoLookups : public vs::Lookups {
 public:
  std::optional<std::uint8_t> kind = std::nullopt;
  std::vector<vs::TileObj> objs;
  std::vector<std::pair<std::int16_t, std::int16_t>> asked;
  std::optional<std::uint8_t> junction_kind(std::uint32_t) override { return kind; }
  std::span<const vs::TileObj> tile_objects(std::int16_t x, std::int16_t y) override {
    asked.emplace_back(x, y);
    return objs;
  }
};

std::uint32_t counter(const sim::world::map::Map& m, std::int32_t x, std::int32_t y, std::uint32_t quad) {
  const std::uint32_t at = quad == 4 ? 8 : quad == 1 ? 12 : quad == 2 ? 16 : 20;
  return (m.tile(x, y)->flags2c >> at) & 15;
}

TEST(LaneSlots, StraightAndTurnQuadrants) {
  struct Case {
    std::int8_t dx, dy, ndx, ndy;
    std::int32_t ox, oy, nx, ny;
    std::uint8_t want;
  };
  const Case cases[] = {
      // straight on
      {1, 0, 1, 0, 10, 10, 10, 10, 5},
      {1, 0, 1, 0, 10, 10, 10, 60, 10},
      {0, 1, 0, 1, 10, 10, 10, 10, 9},
      {0, 1, 0, -1, 10, 10, 60, 10, 6},
      // x to y: dx, OY low, c, NX low / not low
      {1, 0, 0, -1, 0, 10, 10, 0, 1},
      {1, 0, 0, -1, 0, 10, 60, 0, 5},
      {1, 0, 0, 1, 0, 10, 10, 0, 9},
      {1, 0, 0, 1, 0, 10, 60, 0, 7},
      {1, 0, 0, 1, 0, 60, 10, 0, 8},
      {1, 0, 0, 1, 0, 60, 60, 0, 10},
      {1, 0, 0, -1, 0, 60, 10, 0, 9},
      {1, 0, 0, -1, 0, 60, 60, 0, 14},
      {-1, 0, 0, -1, 0, 10, 10, 0, 5},
      {-1, 0, 0, -1, 0, 10, 60, 0, 4},
      {-1, 0, 0, 1, 0, 10, 10, 0, 13},
      {-1, 0, 0, 1, 0, 10, 60, 0, 6},
      {-1, 0, 0, 1, 0, 60, 10, 0, 10},
      {-1, 0, 0, 1, 0, 60, 60, 0, 2},
      {-1, 0, 0, -1, 0, 60, 10, 0, 11},
      {-1, 0, 0, -1, 0, 60, 60, 0, 6},
      // y to x: dy, OX low, c, NY low / not low
      {0, 1, -1, 0, 10, 0, 0, 10, 1},
      {0, 1, -1, 0, 10, 0, 0, 60, 9},
      {0, 1, 1, 0, 10, 0, 0, 10, 5},
      {0, 1, 1, 0, 10, 0, 0, 60, 11},
      {0, 1, 1, 0, 60, 0, 0, 10, 4},
      {0, 1, 1, 0, 60, 0, 0, 60, 6},
      {0, 1, -1, 0, 60, 0, 0, 10, 5},
      {0, 1, -1, 0, 60, 0, 0, 60, 14},
      {0, -1, -1, 0, 10, 0, 0, 10, 9},
      {0, -1, -1, 0, 10, 0, 0, 60, 8},
      {0, -1, 1, 0, 10, 0, 0, 10, 13},
      {0, -1, 1, 0, 10, 0, 0, 60, 10},
      {0, -1, 1, 0, 60, 0, 0, 10, 6},
      {0, -1, 1, 0, 60, 0, 0, 60, 2},
      {0, -1, -1, 0, 60, 0, 0, 10, 7},
      {0, -1, -1, 0, 60, 0, 0, 60, 10},
      // Boundaries: 47 is low, 48 not; a next waypoint without a direction
      // falls in the rows of c >= 0 or c <= 0; no dy counts as dy >= 0.
      {1, 0, 0, 0, 0, 47, 47, 0, 9},
      {1, 0, 0, 0, 0, 48, 48, 0, 14},
      {-1, 0, 0, 0, 0, 47, 48, 0, 6},
      {-1, 0, 0, 0, 0, 48, 47, 0, 11},
      {0, 1, 0, 0, 47, 0, 0, 47, 5},
      {0, 0, 0, 0, 48, 0, 0, 48, 14},
      {0, -1, 0, 0, 47, 0, 0, 48, 10},
      {0, -1, 0, 0, 48, 0, 0, 47, 7},
  };
  for (const Case& c : cases) {
    const Waypoint next = drive(3, 0, c.ndx, c.ndy, c.nx, c.ny);
    EXPECT_EQ(vs::slot_lanes(Pos::at(2, 0, c.ox, c.oy), c.dx, c.dy, &next), c.want)
        << int(c.dx) << "," << int(c.dy) << " -> " << int(c.ndx) << "," << int(c.ndy) << " o " << c.ox << ","
        << c.oy << " n " << c.nx << "," << c.ny;
  }
  // No next waypoint: the half of the axis of travel.
  EXPECT_EQ(vs::slot_lanes(Pos::at(0, 0, 60, 47), 1, 0, nullptr), 5);
  EXPECT_EQ(vs::slot_lanes(Pos::at(0, 0, 60, 48), -1, 0, nullptr), 10);
  EXPECT_EQ(vs::slot_lanes(Pos::at(0, 0, 47, 60), 0, 1, nullptr), 9);
  EXPECT_EQ(vs::slot_lanes(Pos::at(0, 0, 95, 60), 0, -1, nullptr), 6);
}

TEST(LaneSlots, TurnCodes) {
  struct Case {
    std::int8_t l, n, q, r;
    std::uint8_t want;
  };
  const Case cases[] = {
      {1, 0, 1, 0, 0},  {1, 0, -1, 0, 0}, {1, 0, 0, -1, 1}, {1, 0, 0, 0, 1},   {1, 0, 0, 1, 2},
      {-1, 0, 0, -1, 2}, {-1, 0, 0, 0, 1}, {-1, 0, 0, 1, 1}, {0, 1, 0, 1, 0},   {0, 1, -1, 0, 2},
      {0, 1, 0, 0, 1},  {0, 1, 1, 0, 1},  {0, -1, 1, 0, 2}, {0, -1, -1, 0, 1}, {0, 0, 1, 0, 2},
      {0, 0, 0, 0, 1},  {0, -1, 0, -1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vs::turn_code(c.l, c.n, c.q, c.r), c.want)
        << int(c.l) << "," << int(c.n) << " -> " << int(c.q) << "," << int(c.r);
}

TEST(LaneSlots, CountsSaturateAndStopAtTheFirstEmptySlot) {
  auto m = street_map();
  vs::SlotSet s;
  s.depth = 3;
  s.slots[0] = vs::Slot{5, 1, 1, true};   // quadrants 1 and 4
  s.slots[1] = vs::Slot{2, 2, 1, true};
  s.slots[2] = vs::Slot{8, 3, 1, true};
  s.slots[3] = vs::Slot{8, 4, 1, true};  // beyond depth - 1: not counted
  for (int i = 0; i < 20; ++i) vs::count_slots(s, m, true);
  EXPECT_EQ(counter(m, 1, 1, 1), 15u);
  EXPECT_EQ(counter(m, 1, 1, 4), 15u);
  EXPECT_EQ(counter(m, 2, 1, 2), 15u);
  EXPECT_EQ(counter(m, 3, 1, 8), 15u);
  EXPECT_EQ(counter(m, 4, 1, 8), 0u);
  vs::count_slots(s, m, false);
  EXPECT_EQ(counter(m, 1, 1, 1), 14u);
  for (int i = 0; i < 20; ++i) vs::count_slots(s, m, false);
  EXPECT_EQ(m.tile(1, 1)->flags2c, 0u);
  EXPECT_EQ(m.tile(2, 1)->flags2c, 0u);

  // An empty slot 0 counts nothing; a slot off the road is skipped.
  s.slots[0].x = -1;
  vs::count_slots(s, m, true);
  EXPECT_EQ(m.tile(2, 1)->flags2c, 0u);
  s.slots[0] = vs::Slot{5, 1, 1, false};
  vs::count_slots(s, m, true);
  EXPECT_EQ(m.tile(1, 1)->flags2c, 0u);
  EXPECT_EQ(counter(m, 2, 1, 2), 1u);
}

TEST(LaneSlots, EmptyRouteClearsAllSlotsAndStillDraws) {
  auto m = street_map();
  NoLookups look;
  for (const std::vector<Waypoint>& route : {std::vector<Waypoint>{}, std::vector<Waypoint>{Waypoint{Pos::at(3, 1, 0, 0), 1, 0, 0, 1, 0}}}) {
    vs::SlotSet s;
    s.depth = 9;
    s.slots[4] = vs::Slot{0x1F3, 4, 1, true};
    sim::core::rng::GameRng rng{7}, want{7};
    const std::uint32_t v = want.next();
    vs::fill_slots(s, Pos::at(1, 1, 48, 20), route, m, look, rng);
    EXPECT_EQ(rng, want);
    EXPECT_EQ(s.depth, 5);
    for (const auto& slot : s.slots) EXPECT_EQ(slot.x, -1);
    EXPECT_EQ(s.slots[4].bits, 0x1F0u);  // carried bits kept
    EXPECT_EQ((s.b0_word >> 3) & 15, v & 15);
  }
}

TEST(LaneSlots, FillAlongARouteWithATurn) {
  auto m = street_map(4, 2);
  NoLookups look;
  // East along row 1 (upper half), then south at column 4.
  const std::vector<Waypoint> route{drive(4, 1, 1, 0, 70, 20), drive(4, 3, 0, 1, 70, 60)};
  vs::SlotSet s;
  sim::core::rng::GameRng rng{1};
  const auto [left, j] = vs::fill_slots(s, Pos::at(1, 1, 10, 20), route, m, look, rng);
  EXPECT_FALSE(left);
  EXPECT_EQ(j, -1);
  const std::int16_t xs[] = {1, 2, 3, 4, 4, 4, -1};
  const std::int16_t ys[] = {1, 1, 1, 1, 2, 3, -1};
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(s.slots[i].x, xs[i]) << i;
    EXPECT_EQ(s.slots[i].y, ys[i]) << i;
  }
  EXPECT_EQ(s.slots[0].bits & 15, 5u);
  EXPECT_EQ(s.slots[3].bits & 15, 7u);  // the turn south with the exit right of centre
  EXPECT_EQ((s.slots[3].bits >> 9) & 3, 2u);
  EXPECT_EQ(s.slots[4].bits & 15, 6u);
  EXPECT_EQ(s.slots[5].bits & 15, 6u);  // the last waypoint: straight rule
  EXPECT_EQ(s.depth, 5);
  // Slot 0's quadrants are occupied on its tile; slots 0 to 4 are counted.
  EXPECT_EQ(m.tile(1, 1)->flags2c & 15, 5u);
  EXPECT_EQ(counter(m, 4, 2, 2), 1u);
  EXPECT_EQ(counter(m, 4, 3, 2), 0u);
  // A second fill releases the old counts before taking the new.
  vs::fill_slots(s, Pos::at(1, 1, 10, 20), route, m, look, rng);
  EXPECT_EQ(counter(m, 4, 2, 2), 1u);
  EXPECT_EQ(counter(m, 1, 1, 1), 1u);
}

// A drive point short of the next turn's coordinate: the walk goes straight
// on past it, repeating the turn code of the slot before, until it reaches
// the turn.
TEST(LaneSlots, FillGoesStraightOnUntilTheTurnsCoordinate) {
  auto m = street_map(4, 2);
  NoLookups look;
  // South onto (1, 1), east to (2, 1), south again at column 4 to (4, 3).
  const std::vector<Waypoint> route{drive(1, 1, 0, 1), drive(2, 1, 1, 0), drive(4, 3, 0, 1)};
  vs::SlotSet s;
  sim::core::rng::GameRng rng{1};
  vs::fill_slots(s, Pos::at(1, 0, 20, 48), route, m, look, rng);
  const std::int16_t xs[] = {1, 1, 2, 3, 4, 4, 4, -1};
  const std::int16_t ys[] = {0, 1, 1, 1, 1, 2, 3, -1};
  const std::uint32_t turns[] = {0, 1, 1, 1, 2, 0, 0, 0};
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(s.slots[i].x, xs[i]) << i;
    EXPECT_EQ(s.slots[i].y, ys[i]) << i;
    EXPECT_EQ((s.slots[i].bits >> 9) & 3, turns[i]) << i;
  }
  EXPECT_EQ(s.slots[2].bits & 15, 5u) << "straight on along the upper half";
}

TEST(LaneSlots, PriorityJunctionAheadDeepensTheCount) {
  for (std::uint8_t kind : {0, 6, 7, 15}) {
    auto m = street_map();
    m.tiles[static_cast<std::size_t>(8 + 1 * 20)].flags2c = 0x10;
    m.tiles[static_cast<std::size_t>(8 + 1 * 20)].bits30 = 3u << 5;
    NoLookups look;
    look.kind = kind;
    vs::SlotSet s;
    sim::core::rng::GameRng rng{1};
    vs::fill_slots(s, Pos::at(0, 1, 10, 20), east, m, look, rng);
    EXPECT_EQ(s.depth, kind <= 6 ? 9 : 5) << int(kind);
  }
}

TEST(LaneSlots, BlockerOnlyOnTheNextTwoSlots) {
  for (std::int16_t at : {1, 2, 3}) {
    auto m = street_map();
    m.tiles[static_cast<std::size_t>(1 + at + 1 * 20)].flags2c = 5;  // another vehicle's quadrants
    NoLookups look;
    look.objs = {{9, 10, 1}, {42, 8, 1}};
    vs::SlotSet s;
    sim::core::rng::GameRng rng{3}, start{3};
    vs::fill_slots(s, Pos::at(1, 1, 10, 20), east, m, look, rng);
    if (at <= 2) {
      EXPECT_TRUE(s.blocked) << at;
      EXPECT_EQ(s.blocker, 42u);
      EXPECT_EQ(rng, start) << "no draw behind a blocker";
    } else {
      EXPECT_FALSE(s.blocked);
      EXPECT_NE(rng, start);
    }
  }
  // A vehicle whose mark is 0 does not block.
  auto m = street_map();
  m.tiles[static_cast<std::size_t>(2 + 1 * 20)].flags2c = 5;
  NoLookups look;
  look.objs = {{42, 12, 0}};
  vs::SlotSet s;
  sim::core::rng::GameRng rng{3}, start{3};
  vs::fill_slots(s, Pos::at(1, 1, 10, 20), east, m, look, rng);
  EXPECT_FALSE(s.blocked);
  EXPECT_NE(rng, start);
}

TEST(LaneSlots, LeavingAJunctionIsReportedOnce) {
  auto m = street_map();
  auto& jt = m.tiles[static_cast<std::size_t>(1 + 1 * 20)];
  jt.flags2c = 0x10;
  NoLookups look;
  vs::SlotSet s;
  s.slots[0] = vs::Slot{5, 1, 1, true};
  s.lane_word = vs::lane::QUEUED;
  s.junction = 12;
  sim::core::rng::GameRng rng{1};
  // Still on a junction tile: not left.
  auto r = vs::fill_slots(s, Pos::at(1, 1, 10, 20), east, m, look, rng);
  EXPECT_EQ(r, (std::pair<bool, std::int32_t>{false, 12}));
  // Off it: left, and the index is cleared.
  r = vs::fill_slots(s, Pos::at(2, 1, 10, 20), east, m, look, rng);
  EXPECT_EQ(r, (std::pair<bool, std::int32_t>{true, 12}));
  EXPECT_EQ(s.junction, -1);
}

TEST(LaneSlots, PullingOutSideways) {
  auto m = street_map(4, 2);
  NoLookups look;
  // Parked at (2, 3); the marker puts the start on row 1.
  const std::vector<Waypoint> route{Waypoint{Pos::at(2, 1, 48, 20), 1, 10, 0, 1, 0}, drive(19, 1, 1, 0)};
  vs::SlotSet s;
  sim::core::rng::GameRng rng{1};
  vs::fill_slots(s, Pos::at(2, 3, 60, 60), route, m, look, rng);
  EXPECT_EQ(s.slots[0].x, 2);
  EXPECT_EQ(s.slots[0].y, 1);
  EXPECT_EQ(m.tile(2, 1)->flags2c & 15, 5u);
  EXPECT_EQ(m.tile(2, 3)->flags2c & 15, 10u);  // the complementary quadrants
  // Leaving the map releases both and clears the stop bits of the tile left.
  m.tiles[static_cast<std::size_t>(2 + 3 * 20)].flags2c |= 0xE0;
  vs::leave_world(s, Pos::at(2, 3, 60, 60), route, 2, 3, m);
  EXPECT_EQ(m.tile(2, 1)->flags2c, 0u);
  EXPECT_EQ(m.tile(2, 3)->flags2c, 0u);
  vs::leave_world(s, Pos::at(2, 3, 60, 60), route, -1, 3, m);  // off the map: nothing more
}

}  // namespace
