/*
 * Converts small hand-filled location and damage records and checks the tables that come out.
 * Damage blocks turn from bytes into 16-bit words, and marker sets turn into script steps with a
 * frame count per group.
 */
#include "sim/world/damage_looks.hpp"

#include <gtest/gtest.h>

#include "sim/world/map_markers.hpp"

namespace {

using formats::locations::Block;

TEST(DamageLooks, FromLocations) {
  formats::locations::LocationsDat loc;
  Block b{};
  for (std::size_t i = 0; i < 32; ++i) b[i] = static_cast<std::uint8_t>(i);
  loc.damage_tables[0] = {b};
  loc.damage_tables[2] = {Block{}, b};
  auto d = sim::world::damage_looks::DamageLooks::from_locations(loc);
  ASSERT_EQ(d.tables[0].size(), 1u);
  EXPECT_EQ(d.tables[0][0][0], 0x0100);
  // Words are little-endian byte pairs: bytes 30 and 31 hold 0x1E and 0x1F, giving 0x1F1E.
  EXPECT_EQ(d.tables[0][0][15], 0x1F1E);
  EXPECT_TRUE(d.tables[1].empty());
  ASSERT_EQ(d.tables[2].size(), 2u);
  EXPECT_EQ(d.tables[2][0][3], 0);
  EXPECT_EQ(d.default_value, 0);
  loc.value_lists[0] = {77, 5};
  EXPECT_EQ(sim::world::damage_looks::DamageLooks::from_locations(loc).default_value, 77);
}

TEST(MarkerData, FromDamage) {
  formats::locations::DamageDat dmg;
  dmg.sets.push_back({{{{1, 0x20003}, {4, 5}, {60, 70}, 1}, {{}, {}, {}, 0}}, -9});
  dmg.sets.push_back({{}, 2});
  dmg.groups.resize(3);
  dmg.groups[0].resize(2);
  dmg.groups[2].resize(300);
  auto m = sim::world::map_markers::MarkerData::from_damage(dmg);
  ASSERT_EQ(m.steps.size(), 2u);
  ASSERT_EQ(m.steps[0].size(), 2u);
  EXPECT_EQ(m.steps[0][0], (sim::world::map_markers::ScriptStep{{1, 0x20003}, {4, 5}, {60, 70}, 1}));
  EXPECT_TRUE(m.steps[0][1].images.empty());
  EXPECT_TRUE(m.steps[1].empty());
  // Frame counts are group sizes held in a byte, so 300 is capped at 255 instead of wrapping to
  // 44.
  EXPECT_EQ(m.frames, (std::vector<std::uint8_t>{2, 0, 255}));
}

}  // namespace
