/*
 * Checks how a map position becomes a block and cell, and what the building on a tile is worth.
 * The tests write kinds and bodies straight into a small city whose single table price is 1000, so
 * each expected value follows from that price or from the business's net figure.
 */
#include "sim/economy/building_window/value.hpp"

#include <gtest/gtest.h>

#include "sim/map/tile_controller.hpp"
#include "sim/support/rules_fx.hpp"

namespace {

using namespace rules_fx;
namespace bw = sim::economy::building_window;

World window_world() {
  World wd = city_fx::city_of(2, 2, 1, city::body::Kind1{});
  wd.game.economy.table_c.rows = {{1000}};
  wd.game.economy.businesses.resize(4);
  return wd;
}

TEST(BuildingWindow, TileIndex) {
  const World wd = window_world();
  // The coordinate is cut to 16 bits, so 65536 + 3 acts as 3. Row 6 is then in the second row of
  // blocks, 1 * 2 + 0 = 2, at cell 1 * 5 + 3 = 8.
  EXPECT_EQ(bw::tile_index(wd, 65536 + 3, 6), (std::pair<std::uint32_t, std::uint32_t>{2, 8}));
  EXPECT_EQ(bw::tile_index(wd, -1, 0), std::nullopt);
  EXPECT_EQ(bw::tile_index(wd, 10, 0), std::nullopt);
}

TEST(BuildingWindow, ValueByKind) {
  struct Case {
    std::uint8_t kind;
    city::TileBody body;
    bool empty;
    std::int64_t want;
  };
  // An empty building is worth three quarters: 4000 falls to 3000 and 1000 to 750. A kind 6 tile
  // with a Kind1 body is worth 0, because kind and body must agree.
  const std::vector<Case> cases = {
      {6, city::body::Kind6{}, false, 4000}, {6, city::body::Kind6{}, true, 3000},
      {7, city::body::Kind7{}, false, 1000}, {7, city::body::Kind7{}, true, 750},
      {1, city::body::Kind1{}, false, 1200}, {6, city::body::Kind1{}, false, 0},
      {0, city::body::Kind0{}, false, 0},
  };
  for (const auto& c : cases) {
    World wd = window_world();
    auto& t = sim::map::tile_controller::tile_mut(wd, 0, 7);
    t.kind = c.kind;
    t.body = c.body;
    // A Kind0 body has no building, so the pointer has to be tested before the empty bit is set.
    if (auto* b = sim::economy::buildings::building_of(t.body); b && c.empty) b->bits_28 = 0x10;
    EXPECT_EQ(bw::value(wd, 0, 7), c.want) << int(c.kind) << c.empty;
  }
}

TEST(BuildingWindow, LegalValueRestoresTheTrend) {
  World wd = window_world();
  wd.game.economy.businesses[1].raw_07[4] = 1;
  for (std::uint32_t cell : {7u, 8u}) {
    auto& t = sim::map::tile_controller::tile_mut(wd, 0, cell);
    t.kind = 3;
    t.a = cell == 7 ? -1 : 2;
    t.b = cell == 7 ? -1 : 5;  // offset 5 leaves the block: valued as itself
    city::body::Kind3 body;
    body.k3.business = 1;
    body.k3.net = 1000;
    body.k3.w_58.v = {0, 0, 7, 0};
    t.body = body;
  }
  // The copy is taken after the setup and before the two calls, so the last check catches anything
  // that valuing a tile leaves changed in the city.
  const auto before = wd.game.city.blocks;
  EXPECT_EQ(bw::value(wd, 0, 8), 3000 * 6 / 5);
  EXPECT_EQ(bw::value(wd, 0, 7), 3000 * 6 / 5);
  EXPECT_TRUE(wd.game.city.blocks == before);
}

}  // namespace
