#include "sim/ai/donate.hpp"

#include <gtest/gtest.h>

#include "ai_fx.hpp"

namespace {

namespace dn = sim::ai::donate;

// The small city (4 x 4 blocks) with two kind-7 buildings.
struct City : ai_fx::Gangs {
  void seven(std::int32_t x, std::int32_t y) {
    auto* b = w.game.city.blocks.get_mut(static_cast<std::size_t>(y / 5 * 4 + x / 5));
    auto& t = b->tiles[static_cast<std::size_t>(y % 5 * 5 + x % 5)];
    t.kind = 7;
    t.a = 0;
    t.body = *formats::save::city::body_for(7, 0, 0);
  }
  void land(std::uint8_t v) {
    for (std::size_t b = 0; b < 16; ++b) w.game.city.blocks.get_mut(b)->land_value = v;
  }
};

TEST(Donations, NoOwnBlockNoPlace) {
  City c;
  c.seven(7, 7);
  c.gang().grid_b = ai_fx::tiles(4, 4, {});
  EXPECT_FALSE(dn::donate_place(c.w, 0));
}

TEST(Donations, NeighbourhoodAndAverageLand) {
  City c;
  c.gang().grid_b = ai_fx::tiles(4, 4, {{0, 0}, {3, 3}});
  // The city's edge cuts the 11 x 11 blocks to the 16 that exist.
  c.land(192);
  EXPECT_EQ(dn::neighbourhood(c.w, c.gang().grid_b, 1, 1), (dn::Neighbourhood{16, 16 * 192, 2}));
  EXPECT_FALSE(dn::neighbourhood(c.w, c.gang().grid_b, 1, 1).accepts());
  c.land(191);
  EXPECT_TRUE(dn::neighbourhood(c.w, c.gang().grid_b, 1, 1).accepts());
  EXPECT_FALSE((dn::Neighbourhood{16, 0, 0}.accepts()));
  // A reachable kind-7 tile asks its door question (a draw) even when no door answers.
  c.seven(7, 7);
  const auto state = c.w.rng.state;
  EXPECT_FALSE(dn::donate_place(c.w, 0));
  EXPECT_NE(c.w.rng.state, state);
}

TEST(Donations, Price) {
  City c;
  c.land(0x35);
  EXPECT_EQ(dn::place_donation(c.w, 7, 7), 2500 + 1250 * 3);
  EXPECT_EQ(dn::place_donation(c.w, -1, 7), 2500);
  EXPECT_EQ(dn::place_donation(c.w, 40, 7), 2500);
}

}  // namespace
