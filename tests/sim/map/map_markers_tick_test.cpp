// Map markers: creation by damage state, script steps and their effects,
// the effects' frames, block counts, refreshes and the week's clearing.
#include <gtest/gtest.h>

#include "sim/map/map_markers/tick.hpp"
#include "sim/support/city_fx.hpp"

namespace {

namespace mm = sim::map::map_markers;
using sim::world::map_markers::MarkerData;
using sim::world::map_markers::ScriptStep;

// Script 0: three steps of one effect each, the second refreshing; script
// 1: one step of two effects. Groups: 0 two frames, 1 one frame.
std::shared_ptr<const MarkerData> tables() {
  MarkerData d;
  // The lists of a step run side by side: sprite numbers first, then x and y offsets, then the
  // refresh flag. The middle step of script 0 has a sprite but no offsets and still makes its
  // effect.
  d.steps = {{ScriptStep{{0}, {5}, {50}, 0}, ScriptStep{{1}, {}, {}, 1}, ScriptStep{{0}, {7}, {40}, 0}},
             {ScriptStep{{0, 7}, {1, 2}, {3, 4}, 0}}};
  // Indexed by sprite number. Sprite 7 of script 1 lies past the end on purpose, so that one
  // effect has no group.
  d.frames = {2, 1};
  return std::make_shared<const MarkerData>(std::move(d));
}

sim::world::World with_tables(std::uint32_t w, std::uint32_t h) {
  auto world = city_fx::city_of(w, h);
  world.assets.emplace();
  world.assets->marker_data = tables();
  return world;
}

struct Refreshes {
  std::vector<std::pair<std::int32_t, std::int32_t>> seen;
  mm::Refresh fn() {
    // The callback holds a pointer to this object, so the recorder must stay in place for as long
    // as the callback may run.
    return [this](sim::world::World&, std::int32_t x, std::int32_t y) { seen.emplace_back(x, y); };
  }
};

TEST(MapMarkers, CreateByState) {
  auto w = city_fx::city_of(8, 8);  // 40 x 40 tiles
  struct Case {
    std::int16_t x, y;
    std::uint8_t state;
    mm::MapMarker want;
    std::uint8_t count;  // on the block of (x, y)
  };
  const std::vector<Case> cases{
      {10, 20, 2, {{1, 10, 20}, {0, 0, 0}, 0, -1, 0, 1, 0, true, 10, 20, 0}, 1},
      {0, 7, 3, {{0, -1, 7}, {1, 1, 7}, 1, 1, 0, 1, 0, true, 0, 7, 1}, 1},
      {39, 7, 3, {{1, 38, 7}, {0, 40, 7}, 1, 1, 0, 1, 0, true, 39, 7, 1}, 1},
      {12, 12, 1, {{}, {}, -1, -1, 0, 0, 0, true, 12, 12, 1}, 0},
  };
  for (const auto& c : cases) {
    // This drops the markers but leaves the block counts standing. The counts below are still
    // exact because the four tiles lie in different blocks: (2, 4), (0, 1), (7, 1) and (2, 2).
    w.markers.markers.clear();
    mm::create(w, c.x, c.y, c.state);
    ASSERT_EQ(w.markers.markers.size(), 1u);
    EXPECT_EQ(w.markers.markers[0], c.want) << c.x << "," << c.y << " state " << int(c.state);
    const auto b = *mm::marker_block(w, c.x, c.y);
    EXPECT_EQ(mm::block_count(w, b), c.count);
  }
}

TEST(MapMarkers, SoundDrawOnlyWithSoundOnAndForStatesTwoAndThree) {
  for (std::uint8_t on : {0, 1})
    for (std::uint8_t state : {1, 2, 3, 5}) {
      auto w = city_fx::city_of(2, 2);
      w.sound_switch = on;
      // A draw shows itself as a change of this word, so it is noted before the marker is made.
      const auto word = w.crt_word;
      mm::create(w, 3, 4, state);
      const bool draws = on && (state == 2 || state == 3);
      EXPECT_EQ(w.crt_word != word, draws) << int(on) << " " << int(state);
      ASSERT_EQ(w.sound_queues.effects.size(), draws ? 1u : 0u);
      if (draws) {
        const auto& e = w.sound_queues.effects[0];
        // Sound positions count 96 units to a tile, so tile (3, 4) sounds at (288, 384).
        EXPECT_EQ(e.x, 3 * 96);
        EXPECT_EQ(e.y, 4 * 96);
        EXPECT_TRUE(e.sample == 39 || e.sample == 40);
      }
    }
}

TEST(MapMarkers, StateTwoPlaysThreeStepsThenEndsAndUncounts) {
  auto w = with_tables(8, 8);
  Refreshes r;
  mm::create(w, 10, 20, 2);
  const auto block = *mm::marker_block(w, 10, 20);
  struct Step {
    std::size_t markers;
    std::vector<std::uint16_t> sprites;  // live effects after the tick
    std::size_t refreshes;
    std::uint8_t count;
  };
  // Group 0 lasts two ticks, group 1 one.
  const std::vector<Step> steps{{1, {0}, 0, 1}, {1, {0, 1}, 1, 1}, {1, {0}, 1, 1}, {0, {0}, 1, 0}};
  // The single sprite 0 after the third tick is not the first step's: that one ended there,
  // together with sprite 1, while the third step added its own. The fourth tick finds no step
  // left, so the marker ends and its block is uncounted although the last effect is still playing.
  for (std::size_t s = 0; s < steps.size(); ++s) {
    mm::tick_with(w, r.fn());
    EXPECT_EQ(w.markers.markers.size(), steps[s].markers) << "tick " << s;
    std::vector<std::uint16_t> sprites;
    for (const auto& e : w.markers.effects) sprites.push_back(e.sprite);
    EXPECT_EQ(sprites, steps[s].sprites) << "tick " << s;
    EXPECT_EQ(r.seen.size(), steps[s].refreshes) << "tick " << s;
    EXPECT_EQ(mm::block_count(w, block), steps[s].count) << "tick " << s;
    // Each marker effect has a partner in the tile lists, and both must come and go together.
    EXPECT_EQ(w.tile_people.effects.size(), w.markers.effects.size());
  }
  // Refreshes are given in blocks, not tiles: (10, 20) divided by 5 is (2, 4).
  EXPECT_EQ(r.seen[0], (std::pair<std::int32_t, std::int32_t>{2, 4}));
  EXPECT_EQ(w.markers.next_effect, 3u);
}

TEST(MapMarkers, EffectFields) {
  auto w = with_tables(8, 8);
  Refreshes r;
  mm::create(w, 0, 7, 3);  // part_a off the map: part_b plays script 1 alone
  mm::tick_with(w, r.fn());
  ASSERT_EQ(w.markers.effects.size(), 2u);
  const auto& e = w.markers.effects[0];
  EXPECT_EQ(e.dx, 1);
  // The table's y offset is lowered by 48 when the effect is made, while the x offset is taken as
  // it is.
  EXPECT_EQ(e.dy, 3 - 48);
  EXPECT_EQ(e.serial, 0);
  EXPECT_EQ(e.pos.x, 1);
  EXPECT_EQ(e.pos.y, 7);
  EXPECT_EQ(e.depth_a, 44);
  EXPECT_EQ(e.depth_b, 52);
  EXPECT_EQ(e.frame, 0);
  EXPECT_EQ(e.frame_step, 4);
  EXPECT_EQ(e.from_b, 1);
  EXPECT_EQ(e.variant, 1);
  EXPECT_EQ(w.markers.effects[1].sprite, 7);
  // Next tick: sprite 7 has no group, so it ends at frame 255; group 0
  // reaches frame 1 and stays.
  mm::tick_with(w, r.fn());
  ASSERT_EQ(w.markers.effects.size(), 1u);
  EXPECT_EQ(w.markers.effects[0].frame, 1);
  EXPECT_TRUE(r.seen.empty());
}

TEST(MapMarkers, WithoutAssetsEverythingEndsOnItsFirstStep) {
  auto w = city_fx::city_of(2, 2);
  Refreshes r;
  mm::create(w, 3, 3, 2);
  // An effect placed by hand needs its partner in the tile lists as well, or the two lists would
  // differ in length before the tick.
  w.markers.effects.push_back({});
  w.tile_people.add_effect();
  mm::tick_with(w, r.fn());
  EXPECT_TRUE(w.markers.markers.empty());
  EXPECT_TRUE(w.markers.effects.empty());
  EXPECT_TRUE(w.tile_people.effects.empty());
  EXPECT_EQ(mm::block_count(w, 0), 0);
}

TEST(MapMarkers, WeekClearUncountsEachMarkerOnce) {
  auto w = with_tables(8, 8);
  Refreshes r;
  // The first two markers share block (2, 4) and the third is in (6, 6). A state 3 marker has two
  // parts but counts once, so taking it off once per part would leave that block's count wrong.
  mm::create(w, 10, 20, 2);
  mm::create(w, 11, 21, 3);
  mm::create(w, 30, 30, 2);
  mm::tick_with(w, r.fn());
  ASSERT_FALSE(w.tile_people.effects.empty());
  const auto next = w.markers.next_effect;
  EXPECT_EQ(mm::week_clear(w), 3u);
  EXPECT_TRUE(w.markers.markers.empty());
  EXPECT_TRUE(w.markers.effects.empty());
  EXPECT_TRUE(w.tile_people.effects.empty());
  // Clearing does not restart the serials; later effects go on from the old counter.
  EXPECT_EQ(w.markers.next_effect, next);
  for (std::uint32_t b = 0; b < 64; ++b) EXPECT_EQ(mm::block_count(w, b), 0) << "block " << b;
}

}  // namespace
