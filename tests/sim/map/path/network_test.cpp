#include "sim/map/path/network.hpp"

#include <gtest/gtest.h>

#include "sim/map/path/grid.hpp"
#include "sim/core/rng.hpp"
#include "street_city.hpp"
#include "street_fx.hpp"

namespace {

using sim::world::Pos;

TEST(Network, OnNetworkAndWalkable) {
  auto m = street_fx::draw({"SRX..", "S...."}, "q 36 1 0 0 0\n");
  auto big = m.tile_mut(3, 0);  // street kind 54 with pavement
  big.tile->kind = 0;
  big.tile->street_kind = 54;
  big.tile->flags28 = 1;
  m.pavement.resize(54 * 4 + 4);
  m.pavement[54 * 4] = 1;
  m.index_kinds();
  m.kinds.entries.clear();
  m.index_kinds();
  EXPECT_TRUE(sim::map::path::on_network(m, 0, 0));
  EXPECT_FALSE(sim::map::path::on_network(m, 1, 0));  // vehicles only
  EXPECT_FALSE(sim::map::path::on_network(m, 2, 0));  // no pavement
  EXPECT_FALSE(sim::map::path::on_network(m, 3, 0));  // street kind 54
  EXPECT_FALSE(sim::map::path::on_network(m, 4, 0));
  EXPECT_FALSE(sim::map::path::on_network(m, -1, 0));
  EXPECT_FALSE(sim::map::path::on_network(m, 0, 5));
  EXPECT_TRUE(sim::map::path::walkable(m, 0, 0, true));
  EXPECT_FALSE(sim::map::path::walkable(m, 1, 0, true));
  EXPECT_TRUE(sim::map::path::walkable(m, 1, 0, false));
  EXPECT_TRUE(sim::map::path::walkable(m, 3, 0, true));
  EXPECT_FALSE(sim::map::path::walkable(m, 4, 0, false));
  // The kind copy answers first; the self-check stops on a difference.
  m.tile_mut(0, 1).kind->kind = 10;
  EXPECT_FALSE(sim::map::path::on_network(m, 0, 1));
  sim::core::EnvCell::Force on(sim::world::map::KINDS_VERIFY, true);
  EXPECT_DEATH(sim::map::path::on_network(m, 0, 1), "QZ_KINDS_VERIFY: kind copy of tile \\(0, 1\\) differs from the tile");
}

TEST(Network, TileBeyondTheListIsAnInternalFault) {
  auto m = street_fx::draw({"S...."});
  m.tiles.resize(10);
  EXPECT_DEATH(sim::map::path::tile_at(m, 2, 3), "beyond the tile list");
}

TEST(PavementSub, Quarters) {
  // Street kind 5: pavement only in quarter 2; kind 6: none.
  auto m = street_fx::draw({"S....", "....."}, "q 5 0 0 1 0\nrow 1 S5 S6 S10 #0 #0\n");
  for (std::uint32_t seed = 0; seed < 50; ++seed) {
    sim::core::rng::GameRng rng{seed};
    Pos p{0, 1, 10, 10};
    sim::map::path::pavement_sub(m, rng, p);
    EXPECT_EQ(street_fx::draws_between(sim::core::rng::GameRng{seed}, rng), 2);
    EXPECT_GE(p.sx, 66);
    EXPECT_LE(p.sx, 77);
    EXPECT_GE(p.sy, 18);
    EXPECT_LE(p.sy, 29);
    Pos none{1, 1, 10, 10};
    sim::map::path::pavement_sub(m, rng, none);
    EXPECT_GE(none.sx, 42);
    EXPECT_LE(none.sy, 53);
  }
  for (Pos p : {Pos{0, 1, 70, 20}, Pos{2, 1, 5, 90}, Pos{3, 1, 0, 0}, Pos{-1, 1, 0, 0}}) {
    sim::core::rng::GameRng rng{4};
    const Pos before = p;
    sim::map::path::pavement_sub(m, rng, p);
    EXPECT_EQ(rng.state, 4u) << before.debug();
    EXPECT_EQ(p, before);
  }
  // Offsets outside the tile are moved even onto their own quarter.
  sim::core::rng::GameRng rng{4};
  Pos wide{2, 1, -1, 20};
  sim::map::path::pavement_sub(m, rng, wide);
  EXPECT_EQ(street_fx::draws_between(sim::core::rng::GameRng{4}, rng), 2);
  EXPECT_LE(wide.sx, 29);
}

TEST(PavementSub, DrawSites) {
  auto m = street_fx::draw({"S...."}, "q 10 0 0 0 1\n");
  sim::core::rng::GameRng rng{1};
  Pos p{0, 0, 10, 10};
  const auto sites = street_fx::draw_sites([&] { sim::map::path::pavement_sub(m, rng, p); });
  EXPECT_EQ(sites, (std::vector<std::string>{"sim/map/path/network.cpp", "sim/map/path/network.cpp"}));
  EXPECT_GE(p.sx, 66);
  EXPECT_GE(p.sy, 66);
}

TEST(Spiral, NearestNetworkTileInRingOrder) {
  // (2, 3) is one ring away below the centre (2, 2); (3, 2) too, later in the ring.
  auto m = street_fx::draw({".....", ".....", "...S.", "..S..", "....."});
  sim::core::rng::GameRng rng{1};
  Pos p{2, 2, 5, 5};
  sim::map::path::spiral_to_street(m, rng, p);
  EXPECT_EQ(p.x, 2);
  EXPECT_EQ(p.y, 3);
  EXPECT_EQ(p, (Pos{2, 3, 48, 48}));  // the centre lies on pavement: no draw
  EXPECT_EQ(rng.state, 1u);
  auto empty = street_fx::draw({"....."});
  Pos q{2, 2, 5, 5};
  sim::map::path::spiral_to_street(empty, rng, q);
  EXPECT_EQ(q, (Pos{2, 2, 5, 5}));
}

TEST(Scan, FirstNetworkTileAlongADirection) {
  auto m = street_fx::draw({"S...S", "....S"});
  sim::core::rng::GameRng rng{1};
  Pos p{1, 0, 10, 20};
  sim::map::path::scan_to_street(m, rng, p, 1, 0);
  EXPECT_EQ(p, (Pos{4, 0, 10, 20}));  // offsets kept
  Pos q{3, 0, 10, 20};
  sim::map::path::scan_to_street(m, rng, q, 0, -1);  // nothing above: the spiral
  EXPECT_EQ(q, (Pos{4, 0, 48, 48}));
}

TEST(Snap, TowardTheTarget) {
  auto city = street_fx::street_city();
  sim::core::rng::GameRng rng{2};
  // Street kind 1 (x = 5, the east half of a road) with the target to the
  // west: scans -x along the row to the first network tile (x = 4).
  Pos p{5, 2, 10, 50};
  sim::map::path::snap_to_street(city, rng, p, Pos{0, 2, 0, 0});
  EXPECT_EQ(p.x, 4);
  EXPECT_EQ(p.y, 2);
  EXPECT_LT(p.sx, 48);  // onto kind 0's pavement (quarters 0 and 1)
  // With the target to the east it stays, on its own pavement.
  Pos q{5, 2, 10, 50};
  sim::map::path::snap_to_street(city, rng, q, Pos{20, 2, 0, 0});
  EXPECT_EQ(q.x, 5);
  EXPECT_GE(q.sx, 66);
  // Off a street tile: the spiral.
  Pos r{7, 7, 0, 0};
  sim::map::path::snap_to_street(city, rng, r, Pos{20, 2, 0, 0});
  EXPECT_TRUE(city.tile(r.x, r.y)->kind == 0);
  // Street kind 20 (a crossing) stays.
  Pos c{4, 4, 10, 10};
  const sim::core::rng::GameRng before = rng;
  sim::map::path::snap_to_street(city, rng, c, Pos{40, 40, 0, 0});
  EXPECT_EQ(c, (Pos{4, 4, 10, 10}));
  EXPECT_EQ(rng, before);
}

TEST(Snap, BlockTypeRules) {
  // Street kind 0x2A (42) decides by the block type.
  auto m = street_fx::draw({".....", ".....", "....S", ".....", "..S.S"}, "row 2 #0 #0 S2A #0 S10\nbtype 0 0 23\n");
  sim::core::rng::GameRng rng{2};
  Pos p{2, 2, 48, 48};
  sim::map::path::snap_to_street(m, rng, p, Pos{4, 2, 48, 48});  // type 35: along x toward the target
  EXPECT_EQ(p.x, 4);
  EXPECT_EQ(p.y, 2);
  auto n = street_fx::draw({".....", ".....", "....S", ".....", "..S.S"}, "row 2 #0 #0 S2A #0 S10\nbtype 0 0 22\n");
  Pos q{2, 2, 48, 48};
  sim::map::path::snap_to_street(n, rng, q, Pos{4, 4, 48, 48});  // type 34: along y
  EXPECT_EQ(q.x, 2);
  EXPECT_EQ(q.y, 4);
}

}  // namespace
