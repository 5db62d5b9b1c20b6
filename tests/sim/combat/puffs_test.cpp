// Smoke puffs: placement on the map, one frame a tick, the done flag, the
// drop on the step after, and the occupancy's serials kept in step.
#include <gtest/gtest.h>

#include "sim/combat/puffs.hpp"
#include "sim/vehicles/vehicle/sprite_frames.hpp"
#include "sim/support/city_fx.hpp"

namespace {

using sim::combat::puffs::add;
using sim::combat::puffs::tick;

// Frame counts by sprite column; rows and directions other than the puff's
// give none.
struct Frames : sim::vehicles::vehicle::SpriteFrames {
  // One column with several frames, one with a single frame and one with none, to cover the ways a
  // puff can end.
  std::array<std::uint8_t, 3> by_column{3, 1, 0};
  std::uint8_t anim_frames(std::uint16_t type, std::uint8_t anim, std::uint8_t dir) const override {
    return type == 32 && dir == 0 && anim < 3 ? by_column[anim] : 0;
  }
  std::uint8_t part_frames(std::int16_t, std::uint8_t, std::uint8_t) const override { return 0; }
};

TEST(Puffs, AddPlacesOnTheTileOrNowhere) {
  auto w = city_fx::city_of(2, 2);  // 10 x 10 tiles
  struct Case {
    std::int16_t x, y;
    bool placed;
  };
  // Tiles run from 0 to 9 on both axes, so (9, 9) is the last one that takes a puff and 10 is
  // already outside.
  for (auto c : {Case{3, 7, true}, Case{9, 9, true}, Case{-1, 2, false}, Case{2, -1, false}, Case{10, 0, false},
                 Case{0, 10, false}}) {
    const auto before = w.game.chunk19.type07s.size();
    // The word is read from its low byte up: 02 is the sprite column, 21 is sx and 30 is sy.
    add(w, c.x, c.y, 0x00302102);
    EXPECT_EQ(w.game.chunk19.type07s.size(), before + (c.placed ? 1 : 0)) << c.x << "," << c.y;
  }
  ASSERT_EQ(w.game.chunk19.type07s.size(), 2u);
  const auto& p = w.game.chunk19.type07s[0];
  EXPECT_EQ(p.base.sprite, 32);
  EXPECT_EQ(p.base.kind, 7);
  EXPECT_EQ(p.base.action, 2);  // puff frame
  EXPECT_EQ(p.base.pos.x, 3);
  EXPECT_EQ(p.base.pos.y, 7);
  EXPECT_EQ(p.base.pos.sx, 0x21);
  EXPECT_EQ(p.base.pos.sy, 0x30);
  EXPECT_EQ(p.base.frame, 0);
  EXPECT_EQ(p.state, 0);
  EXPECT_EQ(w.tile_people.puffs, (std::vector<std::uint64_t>{1, 2}));
}

TEST(Puffs, FramesThenDoneThenDropped) {
  auto w = city_fx::city_of(1, 1);
  Frames f;
  add(w, 1, 1, 0);  // 3 frames
  add(w, 2, 2, 1);  // 1 frame
  add(w, 3, 3, 2);  // no frames
  struct Step {
    std::vector<std::pair<std::uint8_t, std::uint8_t>> frame_done;
  };
  // With 3 frames a puff shows 1, then 2, then stays on 2 with the done flag set, and is gone on
  // the fourth tick. A single frame is done at once on frame 0. With no frames the last frame is 0
  // - 1, which wraps to 255 in a byte.
  const std::vector<Step> steps{
      {{{1, 0}, {0, 1}, {255, 1}}},
      {{{2, 0}}},
      {{{2, 1}}},
      {{}},
  };
  for (std::size_t s = 0; s < steps.size(); ++s) {
    tick(w, f);
    const auto& puffs = w.game.chunk19.type07s;
    ASSERT_EQ(puffs.size(), steps[s].frame_done.size()) << "tick " << s;
    // Serials must be dropped together with their puffs, or the two lists would no longer match.
    ASSERT_EQ(w.tile_people.puffs.size(), puffs.size());
    for (std::size_t i = 0; i < puffs.size(); ++i) {
      EXPECT_EQ(puffs[i].base.frame, steps[s].frame_done[i].first) << "tick " << s;
      EXPECT_EQ(puffs[i].state, steps[s].frame_done[i].second) << "tick " << s;
    }
  }
  EXPECT_EQ(w.tile_people.puffs, std::vector<std::uint64_t>{});
}

TEST(Puffs, DriftedSerialsAreEmptiedAndEveryPuffStillSteps) {
  auto w = city_fx::city_of(1, 1);
  Frames f;
  add(w, 1, 1, 0);
  add(w, 2, 1, 0);
  // Three serials now stand against two puffs. The tick empties the whole serial list rather than
  // guess which one is extra, and both puffs stay.
  w.tile_people.puffs.push_back(99);
  tick(w, f);
  EXPECT_TRUE(w.tile_people.puffs.empty());
  ASSERT_EQ(w.game.chunk19.type07s.size(), 2u);
  EXPECT_EQ(w.game.chunk19.type07s[1].base.frame, 1);
}

}  // namespace
