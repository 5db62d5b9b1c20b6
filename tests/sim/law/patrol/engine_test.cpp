#include "sim/law/patrol/engine.hpp"

#include <gtest/gtest.h>

namespace {

using sim::law::patrol::engine::fire_frame;

// Each weapon's own frame, and the usual frames (action 12 at frame 4,
// action 14 at frame 8) where the weapon keeps them.
TEST(FireFrame, ByWeapon) {
  struct Case {
    std::uint8_t weapon, action, frame;
    bool fires;
  };
  const Case cases[] = {
      {0, 12, 4, true},  {0, 15, 8, false}, {0, 15, 4, true},  {11, 16, 4, true}, {11, 16, 8, false},
      {0, 14, 8, true},  {0, 7, 4, false},  {1, 7, 5, true},   {2, 12, 4, true},  {2, 7, 4, false},
      {3, 7, 1, true},   {9, 14, 8, true},  {4, 7, 4, true},   {5, 14, 8, true},  {5, 12, 8, false},
      {6, 7, 7, true},   {6, 7, 5, false},  {10, 7, 0, true},  {10, 7, 3, true},  {10, 12, 4, true},
      {10, 7, 4, false}, {7, 12, 4, true},  {7, 7, 4, false},  {200, 14, 8, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fire_frame(c.weapon, c.action, c.frame), c.fires)
        << int(c.weapon) << " " << int(c.action) << " " << int(c.frame);
}

}  // namespace
