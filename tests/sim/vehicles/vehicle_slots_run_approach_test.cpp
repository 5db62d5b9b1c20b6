/*
 * Drives a car along a one-row street through junction_approach and checks its decision, its
 * position and the junction queue. Tests mark tiles on the fixture's map, then call step(), which
 * always places the car on tile (1, 1). Slots, route and queue links are shared with the call, so
 * its effects are read back from the fixture. The last test compares a full slot set with one
 * completed on demand.
 */
#include <gtest/gtest.h>

#include "sim/world/world_fx.hpp"
#include "formats/save/game.hpp"
#include "sim/world/map.hpp"
#include "sim/vehicles/vehicle/flag_bytes.hpp"
#include "sim/vehicles/vehicle_slots_run.hpp"
#include "sim/world/links.hpp"
#include "sim/world/object_store.hpp"

namespace {

namespace vsr = sim::vehicles::vehicle_slots_run;
namespace vh = sim::vehicles::vehicle;
namespace lane = vh::slots::lane;
using sim::world::object::Class;
using sim::world::object::ObjId;
using SavedWaypoint = formats::save::objects::vehicle::Waypoint;

// A row of street tiles (y = 1) with junction tiles where asked, a junction
// slot for index 3, and two cars: 0 is the one driven.
struct Fx {
  sim::world::map::Map map;
  formats::save::game::GameState game;
  sim::world::GameLinks links;
  sim::world::object_store::ObjectStore objects{{world_fx::obj(Class::Car), world_fx::obj(Class::Car)}};
  vsr::JWorld jw{game, links, objects};
  vsr::SlotSet set;
  vh::VehicleCore core;
  std::vector<SavedWaypoint> route;

  explicit Fx(std::int32_t width_blocks = 4) {
    map.width = width_blocks;
    map.height = 1;
    map.blocks.assign(static_cast<std::size_t>(width_blocks), {});
    map.tiles.assign(static_cast<std::size_t>(width_blocks * 25), {});
    map.index_kinds();
    game.city.slots.resize(8);
    game.city.slots[3] = formats::save::city::Slot{};
    core.heading = {65536, 0, 1, 0};
    core.wanted_speed = 2;
    core.sx = 50;
    core.sy = 20;
    // Slots 0 to 5 along the row from x = 1, east, upper lane.
    for (std::size_t i = 0; i < 6; ++i) set.slots[i] = vh::slots::Slot{5, static_cast<std::int16_t>(1 + i), 1, true};
  }
  // Row y = 1 starts after 5 * width tiles, as a block is five tiles wide: with width 4, tile(2)
  // is index 22.
  sim::world::map::Tile& tile(std::int32_t x) { return map.tiles[static_cast<std::size_t>(x + 5 * map.width)]; }
  void junction(std::int32_t x, std::uint32_t index = 3, std::uint32_t side = 1) {
    tile(x).flags2c |= 0x10;
    // The index sits from bit 5 and the side from bit 2, so the defaults give 3 << 5 | 1 << 2 =
    // 100.
    tile(x).bits30 = index << 5 | side << 2;
  }
  std::uint8_t step(std::int32_t& d, std::int32_t b) {
    return vsr::junction_approach(core, d, b, 6, false, 0, set, map, 1, 1, route, jw, 0);
  }
};

TEST(JunctionApproach, OnAJunctionTileOnlyTheTileEdgeRuns) {
  // With the line at 95, 50 + 10 stays short, so the car goes on and its wanted speed rises to the
  // 6 passed by step(). 90 + 10 crosses, so it is put at 95. 85 + 5 is short, but 10 more would
  // cross, so it holds.
  struct Case {
    std::uint8_t sx;
    std::int32_t d, b;
    std::uint8_t want, want_sx, want_wanted;
  };
  // Slot 1 is taken by another vehicle: the gap line 95 - 0.
  for (const Case& c : {Case{50, 10, 5, vh::GO, 50, 6}, Case{90, 10, 5, vh::STOPPED, 95, 2},
                        Case{85, 5, 10, vh::HOLD, 85, 2}}) {
    Fx f;
    f.junction(1);
    f.junction(2);
    f.tile(2).flags2c |= 5;
    f.core.sx = c.sx;
    std::int32_t d = c.d;
    EXPECT_EQ(f.step(d, c.b), c.want) << int(c.sx);
    EXPECT_EQ(f.core.sx, c.want_sx);
    EXPECT_EQ(f.core.wanted_speed, c.want_wanted);
    EXPECT_EQ(f.set.junction, -1) << "never joined from inside a junction";
    EXPECT_EQ(f.set.lane_word, 0u);
  }
  // Nothing ahead: undecided.
  Fx f;
  f.junction(1);
  std::int32_t d = 10;
  EXPECT_EQ(f.step(d, 5), vh::UNDECIDED);
}

TEST(JunctionApproach, JoiningTakesSideWayAndStageAndClearsTheGap) {
  Fx f;
  f.junction(2, 3, 1);
  f.junction(3, 3, 1);
  f.set.slots[2].bits |= 1u << 9;  // turn code 1 in the junction: way 2
  // Puts 9 in the four gap bits, 3 to 6, so the zero expected below shows that joining cleared
  // them.
  f.core.b0_word = 9u << 3;
  std::int32_t d = 10;
  EXPECT_EQ(f.step(d, 5), vh::GO);
  EXPECT_EQ((f.core.b0_word >> 3) & 15, 0u);
  EXPECT_EQ(f.set.junction, 3);
  // Way 2 in the low bits, side 1 from bit 2 and stage 1 from bit 4: 2 + 4 + 16 = 22, plus both
  // queue flags.
  EXPECT_EQ(f.set.lane_word, 2u | 1u << 2 | 1u << 4 | lane::QUEUED | lane::GRANTED);
  EXPECT_EQ(f.links.junction_get(0, 3), ObjId{0});
}

TEST(JunctionApproach, FullExitTakesTheGrantAndRequeues) {
  Fx f;
  f.junction(2, 3, 1);
  for (std::int32_t x = 3; x <= 6; ++x) f.tile(x).flags2c |= 5;  // every exit tile taken
  // The driven car holds the junction; car 1 waits behind it on a crossing way.
  f.set.lane_word = 1u | 1u << 2;
  f.set.junction = 3;
  // The grant must be in place before step(), or there would be nothing to take back.
  ASSERT_EQ(f.jw.call(0, 3, 0, f.set.lane_word), 1u);
  std::uint32_t scratch = 0;
  std::uint32_t w1 = 1u;  // straight on from side 0
  f.objects.get_mut(1)->data.vehicle()->bits_140 = vh::flag_bytes::narrow(w1, vh::flag_bytes::LANE);
  w1 = vsr::Lanes(f.objects, scratch, 9).get(1);
  f.jw.call(0, 3, 1, w1);
  // call() changes the word it is given, so the result goes back into car 1's own byte, where
  // Lanes reads it.
  f.objects.get_mut(1)->data.vehicle()->bits_140 = vh::flag_bytes::narrow(w1, vh::flag_bytes::LANE);

  f.core.sx = 85;
  std::int32_t d = 5;
  EXPECT_EQ(f.step(d, 10), vh::HOLD);
  EXPECT_EQ(f.set.lane_word & lane::GRANTED, 0u);
  EXPECT_NE(f.set.lane_word & lane::QUEUED, 0u);
  EXPECT_EQ(vsr::load_junction(f.game, f.links, f.objects, 3)->queue, (std::vector<ObjId>{1, 0}));
}

TEST(JunctionApproach, AlongYWithoutASignEveryLineIsFree) {
  Fx f;
  // The last two entries are 0, where the fixture has a 1 for x. Without a direction sign even 500
  // from 95 crosses no line, and d comes back unchanged.
  f.core.heading = {0, 65536, 0, 0};
  f.core.sy = 95;
  f.junction(1);
  f.tile(2).flags2c |= 5;
  std::int32_t d = 500;
  EXPECT_EQ(f.step(d, 50), vh::GO);
  EXPECT_EQ(f.core.sy, 95);
  EXPECT_EQ(d, 500);
}

TEST(JunctionApproach, AStoppedVehicleAheadPutsAManoeuvreFirst) {
  Fx f;
  f.tile(2).flags2c |= 0x80;
  f.core.sx = 90;
  SavedWaypoint w;
  w.head.pos.x = 4;
  w.head.pos.y = 1;
  w.head.kind = 0;
  w.head.dx = 1;
  w.head.f_0c = 77;
  w.f_08 = std::array<std::uint8_t, 2>{0, 0};
  f.route = {w};
  std::int32_t d = 10;
  EXPECT_EQ(f.step(d, 5), vh::UNDECIDED);
  // Only 5 of the 10 fit between 90 and the line at 95, so d is cut to that and the car moved
  // there.
  EXPECT_EQ(d, 5);
  EXPECT_EQ(f.core.sx, 95);
  ASSERT_EQ(f.route.size(), 2u);
  // Goes in front of the old waypoint, at the car's own tile and new position; dx matches the old
  // one, but the 77 is not carried over.
  const auto& in = f.route[0];
  EXPECT_EQ(in.head.kind, 1);
  EXPECT_EQ(in.head.pos.x, 1);
  EXPECT_EQ(in.head.pos.sx, 95);
  EXPECT_EQ(in.head.dx, 1);
  EXPECT_EQ(in.head.f_0c, 0u);
  EXPECT_EQ(in.f_08, (std::array<std::uint8_t, 2>{5, 0}));
  // Short of the edge nothing changes.
  Fx g;
  g.tile(2).flags2c |= 0x80;
  g.core.sx = 50;
  d = 10;
  EXPECT_EQ(g.step(d, 5), vh::UNDECIDED);
  EXPECT_EQ(d, 10);
}

TEST(JunctionApproach, LargeCitiesUseFourteenBitsOfTheIndex) {
  for (std::int32_t width : {40, 41}) {
    Fx f(width);
    f.game.city.slots.resize(0x804);
    f.game.city.slots[0x803] = formats::save::city::Slot{};
    f.junction(2, 0x803, 1);
    std::int32_t d = 10;
    f.step(d, 5);
    // 0x803 has bit 11 set. At width 40 that bit is dropped, leaving 3, a slot the fixture also
    // fills; at 41 the whole index survives.
    EXPECT_EQ(f.set.junction, width > 40 ? 0x803 : 3) << width;
  }
}

}  // namespace

// With only its first two slots read, the approach asks for the rest before
// it looks past them, and then decides as with the whole set; where it does
// not look past them it never asks.
TEST(JunctionApproach, ReadsTheLaterSlotsOnlyWhenItLooksAtThem) {
  struct Rest final : vsr::RestSlots {
    vsr::SlotSet& set;
    // Held by value, so it must be built before the live set is blanked and keeps the slots
    // afterwards. The set above is a reference because read() has to fill the one the approach is
    // using.
    const vsr::SlotSet whole;
    int reads = 0;
    Rest(vsr::SlotSet& s, const vsr::SlotSet& w) : set(s), whole(w) {}
    void read() override {
      ++reads;
      std::copy(whole.slots.begin() + 2, whole.slots.end(), set.slots.begin() + 2);
    }
  };
  const struct {
    const char* name;
    std::vector<std::int32_t> junctions;
    bool reads;
  } cases[] = {
      {"a junction ahead", {2, 3}, true},
      {"on a junction tile", {1, 2}, false},
      {"a street ahead", {4}, false},
  };
  for (const auto& c : cases) {
    Fx whole, part;
    for (Fx* f : {&whole, &part}) {
      for (std::int32_t x : c.junctions) f->junction(x);
      f->tile(5).flags2c |= 5;
    }
    whole.set.slots[2].bits |= 1u << 9;
    part.set.slots[2].bits |= 1u << 9;
    Rest rest(part.set, part.set);
    for (std::size_t i = 2; i < part.set.slots.size(); ++i) part.set.slots[i] = vh::slots::Slot{};
    std::int32_t dw = 10, dp = 10;
    const auto want = whole.step(dw, 5);
    EXPECT_EQ(vsr::junction_approach(part.core, dp, 5, 6, false, 0, part.set, part.map, 1, 1, part.route, part.jw, 0,
                                     &rest),
              want)
        << c.name;
    EXPECT_EQ(rest.reads, c.reads ? 1 : 0) << c.name;
    EXPECT_EQ(dp, dw) << c.name;
    EXPECT_EQ(part.core, whole.core) << c.name;
    EXPECT_EQ(part.set.lane_word, whole.set.lane_word) << c.name;
    EXPECT_EQ(part.set.junction, whole.set.junction) << c.name;
  }
}
