/*
 * Checks where a sound at a fine map position lands for a listener (audible or not, distance,
 * volume and pan) and the playback rate of a moving source. The near cases put the view's centre
 * over one position with ear_over and move the source along x = y, where a step is 2 pixels across
 * and nothing down. The expected distances can then be worked out by hand.
 */
#include "game/audio/positional.hpp"

#include <gtest/gtest.h>

namespace {

using namespace game::audio;

// A 640 x 480 ear whose centre lies over fine position (c, c).
Ear ear_over(std::int32_t c, bool flipped = false) {
  Ear e{0, 0, 640, 480, flipped};
  if (!flipped) {
    // Half the view is taken off the centre (2c, -48), so c = 1000 gives x = 1680 and y = -288.
    e.x = 2 * c - 320;
    e.y = -48 - 240;
  } else {
    // Flipped, the half sizes are added instead, to a centre of (2c, 144).
    e.x = 2 * c + 320;
    e.y = 240 + 144;
  }
  return e;
}

TEST(Positional, CentreRadiusAndFullRadius) {
  const Ear e = ear_over(1000);
  EXPECT_EQ(positional(1000, 1000, e, 4000, 300, 100), (Placement{true, 0, 4000, 0}));
  // (x + y) grows by 2 per step of x and y: 150 steps is 300 pixels to the right.
  const Placement at_radius = positional(1150, 1150, e, 4000, 300, 100);
  EXPECT_TRUE(at_radius.audible);
  EXPECT_EQ(at_radius.distance, 300);
  EXPECT_EQ(at_radius.volume, 0);
  EXPECT_EQ(at_radius.pan, -300);
  // The outer radius itself is still audible, at volume 0; 300 pixels against a radius of 299 is
  // already too far.
  EXPECT_FALSE(positional(1150, 1150, e, 4000, 299, 100).audible);
  const Placement full = positional(1050, 1050, e, 4000, 300, 100);
  EXPECT_EQ(full.distance, 100);
  EXPECT_EQ(full.volume, 4000);
  // 200 pixels is halfway from 100 to 300: 4000 * (300 - 200) / (300 - 100) = 2000.
  const Placement half = positional(1100, 1100, e, 4000, 300, 100);
  EXPECT_EQ(half.volume, 2000);
}

// With both radii at 200 the fall-off has no width, so the volume may not come from dividing by
// it. One more step is 202 pixels and silent.
TEST(Positional, EqualRadiiGiveFullVolumeAtThatDistance) {
  const Placement p = positional(1100, 1100, ear_over(1000), 4000, 200, 200);
  EXPECT_TRUE(p.audible);
  EXPECT_EQ(p.volume, 4000);
  EXPECT_FALSE(positional(1101, 1101, ear_over(1000), 4000, 200, 200).audible);
}

TEST(Positional, FlippedViewTurnsThePan) {
  const Placement plain = positional(1040, 1040, ear_over(1000), 1000, 500, 0);
  const Placement flipped = positional(1040, 1040, ear_over(1000, true), 1000, 500, 0);
  EXPECT_EQ(plain.pan, -80);
  EXPECT_EQ(flipped.pan, 80);
  EXPECT_EQ(plain.distance, flipped.distance);
}

TEST(Positional, FarPointsOfLargeMapsDoNotOverflow) {
  // Here x + y is 0 but x - y is 4'000'000'000, more than 32 bits hold with a sign.
  const Placement p = positional(2'000'000'000, -2'000'000'000, ear_over(0), 1000, 2'147'483'647, 0);
  EXPECT_TRUE(p.audible);
  EXPECT_GT(p.distance, 1'000'000'000);
}

TEST(Doppler, Cases) {
  EXPECT_EQ(doppler_frequency(50, 990, 1000), 22'147u);
  EXPECT_EQ(doppler_frequency(0, 990, 1000), 22'050u);
  EXPECT_EQ(doppler_frequency(50, 0, 1000), 22'050u);
  EXPECT_EQ(doppler_frequency(1, 1010, 1000), 22'047u);
  // The fall in rate stops at 0; the unsigned result must not wrap round to a huge rate.
  EXPECT_EQ(doppler_frequency(255, 2'000'000, 1'000'000), 0u);
}

}  // namespace
