#include "sim/law/police_car/go_to_plan.hpp"

#include <gtest/gtest.h>

#include "sim/core/rng.hpp"

namespace {

namespace pc = sim::law::police_car;
using sim::world::Pos;

sim::world::map::Map city() {
  sim::world::map::Map m;
  m.width = m.height = 2;
  m.tiles.resize(100);
  return m;
}

// A busy car, one on a route it cannot leave, and one standing on a street
// the plan cannot start from plan nothing and draw nothing; the last waits
// (state bit 6) for the tick's retry.
TEST(GoToPlan, NoPlanForABusyCarOrASpecialStreet) {
  struct Case {
    const char* name;
    std::uint32_t b0, b158;
    std::uint8_t first_kind;  // 255: no goal
    std::uint8_t street_kind;
    bool waits;
  };
  const Case cases[] = {{"busy flag", 0, 2, 255, 1, false},
                        {"busy look", 2, 0, 255, 1, false},
                        {"manoeuvre first", 0, 0, 1, 1, false},
                        {"special street 5", 0, 0, 255, 5, true},
                        {"special street 12", 0, 0, 0, 12, true}};
  const auto m = city();
  for (const auto& c : cases) {
    pc::PlanRequest r;
    r.b0_word = c.b0;
    r.b158_word = c.b158 | 1;
    if (c.first_kind != 255) r.path.push_back(sim::world::Waypoint{Pos::at(1, 1, 0, 0), c.first_kind});
    sim::world::map::Tile t;
    t.street_kind = c.street_kind;
    r.tile = t;
    r.go_to = Pos::at(7, 7, 48, 48);
    const auto before = r;
    sim::core::rng::GameRng rng{3};
    EXPECT_TRUE(pc::go_to_plan(m, rng, r).empty()) << c.name;
    EXPECT_EQ(rng.state, 3u) << c.name;
    EXPECT_EQ((r.b1_word & 0x40) != 0, c.waits) << c.name;
    EXPECT_EQ(r.path, before.path) << c.name;
    EXPECT_EQ(r.go_to, before.go_to) << c.name;
  }
}

}  // namespace
