// The markers' saved form: one for one both ways, the counter kept with the
// last marker, negative coordinates stored as their low byte.
#include <gtest/gtest.h>

#include "sim/world/map_markers.hpp"

namespace {

using namespace sim::world::map_markers;
namespace misc = formats::save::misc;

TEST(MarkersSaved, RoundTripKeepsEverythingButNegativeCoordinates) {
  sim::world::map_markers::Markers m;
  sim::world::map_markers::MapMarker a;
  a.part_a = sim::world::map_markers::MarkerPart{1, -1, 4};
  a.script_a = 1;
  a.script_b = -1;
  a.step = 3;
  a.word_1 = 1;
  a.on_block = true;
  a.x = 7;
  a.y = 9;
  a.variant = 1;
  sim::world::map_markers::MapMarker b;  // ended, off its block, no parts
  b.step = -1;
  m.markers = {a, b};
  sim::world::map_markers::Effect e;
  e.dx = -3;
  e.dy = 5;
  e.serial = 41;
  e.pos = sim::world::map_markers::EffectPos{12, 13};
  e.sprite = 300;
  e.depth_a = 2;
  e.depth_b = 3;
  e.frame = 4;
  e.frame_step = 5;
  e.spare = {6, 7};
  e.mark = 8;
  e.from_b = 1;
  e.variant = 2;
  m.effects = {e};
  m.next_effect = 42;

  misc::Chunk19 c;
  c.type07s.resize(1);
  m.to_saved(c);
  ASSERT_EQ(c.map_markers.size(), 2u);
  EXPECT_EQ(c.type07s.size(), 1u);  // not the markers' to change
  for (const auto& s : c.map_markers) EXPECT_EQ(s.effect_counter, 42u);
  EXPECT_EQ(c.map_markers[0].tile_b.xy, (std::pair<std::uint16_t, std::uint16_t>(255, 4)));
  EXPECT_FALSE(c.map_markers[1].tile_a.xy.has_value());

  sim::world::map_markers::Markers back = sim::world::map_markers::Markers::from_saved(c.map_markers, c.effects);
  sim::world::map_markers::Markers expected = m;
  expected.markers[0].part_a.x = 255;
  EXPECT_EQ(back, expected);
}

TEST(MarkersSaved, NoMarkersNoCounter) {
  misc::SavedEffect e;
  e.serial = 9;
  sim::world::map_markers::Markers m = sim::world::map_markers::Markers::from_saved({}, {e});
  EXPECT_EQ(m.next_effect, 0u);
  ASSERT_EQ(m.effects.size(), 1u);
  EXPECT_EQ(m.effects[0].serial, 9);
}

}  // namespace
