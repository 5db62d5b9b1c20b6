/*
 * Checks that overlay zones depend on the list as well as on the mask: an empty mask gives none,
 * and the list of 5 and 1 gives 108, which the longer list lacks even with every bit set.
 */
#include "game/ui/overlay_zones.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(OverlayZones, PlacesOfTheOverlaysSwitchedOn) {
  std::vector<std::uint8_t> list = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12};
  EXPECT_EQ(game::ui::overlay_zones(list, 0), std::vector<std::uint32_t>{});
  EXPECT_EQ(game::ui::overlay_zones(list, 0xFFFFFFFFu),
            (std::vector<std::uint32_t>{109, 110, 111, 112, 113, 114, 115, 116, 117}));
  EXPECT_EQ(game::ui::overlay_zones(list, 16 | 64), (std::vector<std::uint32_t>{109, 117}));
  std::vector<std::uint8_t> shuffled = {5, 1};
  EXPECT_EQ(game::ui::overlay_zones(shuffled, 1024), (std::vector<std::uint32_t>{108}));
}

}  // namespace
