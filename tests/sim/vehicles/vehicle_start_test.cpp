/*
 * Builds blank truck records and places vehicle records on a two-block map, then compares the
 * saved fields with values worked out by hand. Placing needs the map, the trigonometry tables, a
 * model row and a start, and writes position, heading, speed, flags and course words into the
 * record it is given. A model row that is too short ends the process.
 */
#include "sim/vehicles/vehicle_start.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "sim/core/trig.hpp"
#include "sim/world/map.hpp"

namespace {

namespace vs = sim::vehicles::vehicle_start;
namespace rec = formats::save::objects::vehicle;

// Two blocks; block 1 is of kind 34; tile (1, 0) has street kind 1.
sim::world::map::Map two_blocks() {
  // A block is 5 by 5 tiles, so 2 by 1 blocks take 50 tiles and x from 5 on lies in block 1.
  sim::world::map::Map m;
  m.width = 2;
  m.height = 1;
  m.blocks.assign(2, {});
  m.blocks[1].block_type = 34;
  m.tiles.assign(50, {});
  m.index_kinds();
  m.tile_mut(1, 0).tile->street_kind = 1;
  return m;
}

TEST(NewTruck, BlankRecordKeepsTheKindInBits1To4) {
  // The kind is cut to four bits and moved up one: 0x1F & 15 = 15, and 15 << 1 = 0x1E.
  const rec::Vehicle v = vs::new_truck(0x1F, 17);
  EXPECT_EQ(v.flags, 0x1E);
  EXPECT_EQ(v.base.sprite, 17);
  EXPECT_EQ(v.base.kind, 12);
  EXPECT_EQ(v.base.pos, (formats::save::objects::Pos{-1, -1, 48, 48}));
  EXPECT_EQ(v.pos, (formats::save::objects::Pos{-1, -1, 48, 48}));
  EXPECT_EQ(v.junction, 0xFFFFFFFFu);
  EXPECT_EQ(v.depth, 12);
  EXPECT_EQ(v.course, (formats::save::objects::Fixed<std::uint32_t, 8>{}));
  ASSERT_EQ(v.tiles.size(), 12u);
  for (const auto& t : v.tiles) EXPECT_TRUE(t.x.is_none() && t.y.is_none() && t.bits == (std::array<std::uint8_t, 2>{}));
  EXPECT_TRUE(v.waypoints.empty() && v.list_a.empty() && !v.drive_plan);
  // ORed together, the fields give 0 just when each of them is 0.
  EXPECT_EQ(v.bits_158 | v.bits_140 | v.state_bits | v.f_24 | v.wait, 0);
  EXPECT_EQ(vs::new_truck(3, 8).flags, 6);
}

TEST(PlaceNewBase, PlacesTheRecordAtTheStart) {
  const auto map = two_blocks();
  const auto tables = sim::core::trig::Tables::build();
  const auto& tan = tables.tangents;
  struct Case {
    const char* name;
    std::array<std::uint8_t, 8> spec;
    vs::VehicleStart start;
    std::uint8_t heading, back_heading, bits_158, flags, speed;
    std::array<std::int32_t, 6> words;  // course[0..5]
  };
  // With 8 facings one step is 32 of 256, so heading 2 is angle 64, and the back heading lies half
  // a turn on: 2 + 4 = 6.
  const std::vector<Case> cases = {
      // h = 2 << 5 = 64: A = 0, B = 1, D = 0x10000, E = V[0].
      {"facing 64", {8, 0, 0, 0, 9, 0, 0, 5}, {7, 1, 0, 48, 44, 0, 1, 0, 5, 2}, 2, 6, 6, 10, 4,
       {0x10000, tan[0], 1, 0, 0, 0}},
      // spec[0] = 0 counts as 1; a truck in a block of kind 34, heading 0.
      {"truck, no facings", {0, 0, 0, 0, 9, 0, 0, 5}, {7, 6, 0, 48, 48, 1, 0, 0, 3, 0}, 0, 0, 2, 0x86, 3,
       {tan[0], 0x10000, 0, -1, 0, 0}},
  };
  for (const Case& c : cases) {
    rec::Vehicle v;
    vs::place_new_base(v, map, tables, c.spec, c.start, 77, 3);
    EXPECT_EQ(v.base.pos.x, c.start.x) << c.name;
    EXPECT_EQ(v.pos.sy, c.start.sy) << c.name;
    EXPECT_EQ(v.motion[0], 9) << c.name;
    EXPECT_EQ(v.motion[2], c.start.heading) << c.name;
    EXPECT_EQ(v.motion[1], c.speed) << c.name;
    EXPECT_EQ(v.motion[8], c.speed) << c.name;
    EXPECT_EQ(v.course[7], 77u) << c.name;
    EXPECT_EQ(v.list_a, (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF})) << c.name;
    EXPECT_EQ(v.list_b, (std::vector<std::uint8_t>{0, 0, 0})) << c.name;
    ASSERT_TRUE(v.drive_plan.has_value()) << c.name;
    EXPECT_EQ(v.drive_plan->kind, 0) << c.name;
    EXPECT_EQ(v.depth, 12) << c.name;
    EXPECT_EQ(v.junction, 0xFFFFFFFFu) << c.name;
    EXPECT_EQ(v.bits_158, c.bits_158) << c.name;
    EXPECT_EQ(v.flags, c.flags) << c.name;
    EXPECT_EQ(v.state_bits, c.start.state_bits) << c.name;
    EXPECT_EQ(v.base.heading, c.heading) << c.name;
    EXPECT_EQ(v.base.back_heading, c.back_heading) << c.name;
    // The course words are unsigned in the record; the cast lets a stored 0xFFFFFFFF compare equal
    // to -1.
    for (std::size_t i = 0; i < c.words.size(); ++i)
      EXPECT_EQ(static_cast<std::int32_t>(v.course[i]), c.words[i]) << c.name << " course[" << i << "]";
  }
}

TEST(PlaceNewBase, ShortSpecStops) {
  rec::Vehicle v;
  // Four bytes, where the rows above have eight.
  const std::array<std::uint8_t, 4> spec{};
  EXPECT_DEATH(vs::place_new_base(v, two_blocks(), sim::core::trig::Tables::build(), spec, {}, 0, 0), "vehicle model row");
}

}  // namespace
