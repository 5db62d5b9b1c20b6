#include "sim/map/tile_virtuals.hpp"

#include <gtest/gtest.h>

#include "sim/support/city_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace {

namespace city = formats::save::city;
using namespace sim::map::tile_virtuals;
using sim::world::World;
using sim::world::object::ObjId;
using sim::world::object::To;

// A 2 x 1-block city of kind-1 tiles whose kind byte own_kind is 40 + cell;
// every cell of block 0 has a controller link to object 100 + cell.
World small_city() {
  World w = city_fx::city_of(2, 1, 1, city::body::Kind1{});
  for (std::uint32_t c = 0; c < 25; ++c) {
    city_fx::tile(w, c % 5, c / 5).base.own_kind = static_cast<std::uint8_t>(40 + c);
    w.tile_links.push_link({0, static_cast<std::uint8_t>(c), To{100 + c}, {}});
  }
  return w;
}

void set(World& w, std::uint32_t x, std::uint32_t y, std::uint8_t kind, std::int32_t a, std::int32_t b) {
  auto& t = city_fx::tile(w, x, y);
  t.kind = kind;
  t.a = a;
  t.b = b;
}

TEST(TileVirtuals, ControllerFollowsAnchorsWithinTheDepth) {
  World w = small_city();
  const auto m = sim::world::map::Map::from_game(w.game);
  set(w, 1, 0, 3, 3, 2);   // part of the building anchored at (3, 2)
  set(w, 2, 0, 3, -1, 0);  // no anchor: its own link
  set(w, 3, 0, 9, 5, 0);   // anchor outside the block: its own link
  set(w, 4, 0, 0, 0, 0);   // a street
  set(w, 0, 1, 6, 0, 0);   // kind 6 whose anchor is its own position
  city_fx::tile(w, 0, 1).base.own_x = 0;
  city_fx::tile(w, 0, 1).base.own_y = 1;
  set(w, 1, 1, 3, 2, 1);  // two steps: (2, 1) then its anchor (4, 4)
  set(w, 2, 1, 3, 4, 4);
  struct Case {
    std::int32_t x, y;
    std::uint8_t depth;
    std::optional<ObjId> want;
  };
  for (const auto& c : {Case{0, 0, 8, 100}, Case{0, 0, 0, std::nullopt}, Case{1, 0, 8, 113}, Case{2, 0, 8, 102},
                        Case{3, 0, 8, 103}, Case{4, 0, 8, std::nullopt}, Case{0, 1, 8, 105}, Case{1, 1, 8, 124},
                        Case{1, 1, 2, std::nullopt}, Case{6, 0, 8, std::nullopt}, Case{-1, 0, 8, std::nullopt},
                        Case{10, 0, 8, std::nullopt}})
    EXPECT_EQ(controller_depth(w, m, c.x, c.y, c.depth), c.want) << c.x << "," << c.y << " depth " << int(c.depth);
  // A cycle of anchors ends with the depth.
  set(w, 0, 2, 3, 1, 2);
  set(w, 1, 2, 3, 0, 2);
  EXPECT_EQ(controller_depth(w, m, 0, 2, 8), std::nullopt);
}

TEST(TileVirtuals, LazyAnchorsWithoutAMapResolveOneStep) {
  World w = small_city();
  set(w, 4, 0, 0, 0, 0);  // a street: its own first link, where the full search gives none
  set(w, 1, 1, 3, 2, 1);  // two steps: (2, 1) then its anchor (4, 4)
  set(w, 2, 1, 3, 4, 4);
  set(w, 0, 1, 6, 0, 0);  // kind 6 whose anchor is its own position
  city_fx::tile(w, 0, 1).base.own_x = 0;
  city_fx::tile(w, 0, 1).base.own_y = 1;
  const auto m = sim::world::map::Map::from_game(w.game);
  struct Case {
    std::int16_t x, y;
    std::optional<ObjId> lazy, given;
    bool loads;
  };
  for (const auto& c : {Case{4, 0, 104, std::nullopt, false}, Case{1, 1, 107, 124, false}, Case{0, 1, 105, 105, true},
                        Case{7, 0, std::nullopt, std::nullopt, false}, Case{-1, 0, std::nullopt, std::nullopt, false}}) {
    LazyAnchors lazy;
    EXPECT_EQ(lazy.controller(w, c.x, c.y), c.lazy) << c.x << "," << c.y;
    EXPECT_EQ(lazy.loaded(), c.loads) << c.x << "," << c.y;
    LazyAnchors given(&m);
    EXPECT_EQ(given.controller(w, c.x, c.y), c.given) << c.x << "," << c.y;
    EXPECT_FALSE(given.loaded());
  }
}

TEST(TileVirtuals, KindByteFromTheAnchorAndFromACurrentCopy) {
  World w = small_city();
  set(w, 1, 0, 3, 3, 2);
  EXPECT_EQ(kind_20(w, 1, 0), 53);
  EXPECT_EQ(kind_20(w, 0, 0), 40);
  EXPECT_EQ(kind_20(w, 5, 5), std::nullopt);
  auto m = sim::world::map::Map::from_game(w.game);
  m.sync_bits38(w.game);
  EXPECT_EQ(kind_20_world(w, m, 1, 0), 53);
  EXPECT_EQ(kind_20_world(w, m, 7, 3), 0);
  // A changed block makes the copy stale for that block: the tiles answer.
  city_fx::tile(w, 3, 2).base.own_kind = 9;
  EXPECT_EQ(kind_20_world(w, m, 1, 0), 9);
  m.sync_bits38(w.game);
  EXPECT_EQ(kind_20_world(w, m, 1, 0), 9);
  EXPECT_EQ(kind_20_world(w, m, -1, 0), std::nullopt);
}

}  // namespace
