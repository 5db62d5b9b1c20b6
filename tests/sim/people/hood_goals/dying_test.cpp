#include "sim/people/hood_goals/dying.hpp"

#include <gtest/gtest.h>

#include "base/text.hpp"
#include "sim/core/rng.hpp"

namespace {

using namespace sim::people::hood_goals;

TEST(Dying, DirectionsAndHeadingsAgree) {
  for (std::uint8_t d = 0; d < 8; ++d) EXPECT_EQ(direction_of(FALL_HEADINGS[d]), d);
  EXPECT_EQ(direction_of({0, 0}), 0);
}

// Expected values worked out from the fall tables by hand, draw by draw.
TEST(Dying, FallDirectionOverHeadingsAndEdges) {
  struct Case {
    std::uint32_t seed;
    std::optional<Heading> known;
    bool edge_known;
    std::uint8_t edge;
    Heading want;
    std::uint64_t draws;
  };
  const std::vector<Case> cases = {
      {6, Heading{1, 0}, false, 0, Heading{1, 0}, 1},     // walking east: no turn
      {0, Heading{1, 0}, false, 0, Heading{1, 1}, 1},     // turned to 6
      {2, Heading{1, 0}, false, 0, Heading{1, -1}, 1},    // turned to 4
      {3, std::nullopt, false, 0, Heading{0, 1}, 3},      // a drawn heading
      {6, Heading{-1, 0}, true, 0, Heading{1, 0}, 2},     // edge 0, g 1: dx from the draw
      {7, Heading{-1, 0}, true, 0, Heading{0, 0}, 2},
      {6, Heading{1, 0}, true, 1, Heading{0, 0}, 2},      // edge 1, g 5
      {6, Heading{0, -1}, true, 2, Heading{0, 1}, 2},     // edge 2, g 3
      {6, Heading{0, 1}, true, 3, Heading{0, 0}, 2},      // edge 3, g 7
      {6, Heading{-1, -1}, true, 4, Heading{-1, 0}, 2},   // edge 4, g 2, odd
      {7, Heading{-1, -1}, true, 4, Heading{0, -1}, 2},   // even
      {6, Heading{1, -1}, true, 5, Heading{1, 0}, 2},     // edge 5, g 4
      {6, Heading{1, 1}, true, 6, Heading{1, 0}, 2},      // edge 6, g 6
      {6, Heading{-1, 1}, true, 7, Heading{-1, 0}, 2},    // edge 7, g 0
      {5, Heading{0, 1}, true, 4, Heading{1, 1}, 1},      // edge 4 away from g 2: no draw
      {7, std::nullopt, true, 9, Heading{-1, 0}, 3},      // another kind: no draw
  };
  for (const auto& c : cases) {
    sim::core::rng::GameRng rng;
    rng.state = c.seed;
    const Heading got = fall_direction(rng, c.known, c.edge_known, c.edge);
    const std::string at = base::cat("seed ", c.seed, " edge ", int{c.edge});
    EXPECT_EQ(got, c.want) << at << " got " << int{got.dx} << "," << int{got.dy};
    EXPECT_EQ(rng.drawn, c.draws) << at;
  }
}

}  // namespace
