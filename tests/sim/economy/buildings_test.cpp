/*
 * Checks the edits to a building's state and the reads that go with them. Selling and shutting
 * down act on the anchor when the tile is part of a larger building, while the works bit belongs
 * to the tile itself. Edits also stamp the block they touch, and the map cache must then show the
 * change.
 */
#include "sim/economy/buildings.hpp"

#include <gtest/gtest.h>

#include "sim/world/map.hpp"
#include "sim/world/world.hpp"
#include "sim/support/city_fx.hpp"

namespace {

using sim::world::World;
namespace city = formats::save::city;
namespace b = sim::economy::buildings;

World city_of(std::uint32_t w, std::uint32_t h) { return city_fx::city_of(w, h, 1, city::body::Kind1{}); }

using city_fx::tile;

TEST(Buildings, StateEditsGoToTheAnchorOfAPart) {
  World w = city_of(4, 4);
  auto& part = tile(w, 13, 17);  // in the block starting at (10, 15)
  part.kind = 9;
  // The offsets count from the block's corner at (10, 15), so the anchor is (12, 16).
  part.a = 2;
  part.b = 1;
  part.body = city::body::Kind9{};
  EXPECT_TRUE(b::sell(w, 13, 17));
  // 0x240 is closed, 0x40, plus for sale, 0x200. The part's own word stays 0, and flags_at reads
  // the anchor's.
  EXPECT_EQ(b::building_at(w, 12, 16)->bits_38_b, 0x240);
  EXPECT_EQ(b::building_at(w, 13, 17)->bits_38_b, 0);
  EXPECT_EQ(b::flags_at(w, 13, 17), 0x240);
  EXPECT_TRUE(b::set_works(w, 13, 17, true));  // the part itself
  EXPECT_EQ(b::works_at(w, 13, 17), true);
  EXPECT_EQ(b::works_at(w, 12, 16), false);

  auto& odd = tile(w, 1, 1);
  odd.kind = 3;
  odd.a = 5;  // no anchor: not redirected
  odd.b = 0;
  odd.body = city::body::Kind3{};
  EXPECT_TRUE(b::shut_down(w, 1, 1));
  EXPECT_EQ(b::building_at(w, 1, 1)->bits_38_b, 0xC0);
}

TEST(Buildings, FlagWordsOfEachEdit) {
  struct Case {
    const char* name;
    std::uint16_t before, after;
    bool (*edit)(World&, std::int16_t, std::int16_t);
  };
  // The edits keep only the low eleven bits. Closing 0xF9C0 clears the open bit 0x100 and the top
  // five bits, which leaves 0x00C0. Opening sets 0x100 but leaves 0x40 in place, and selling keeps
  // an earlier shut-down bit 0x80.
  const Case cases[] = {
      {"close", 0x0000, 0x0040, [](World& w, std::int16_t x, std::int16_t y) { return b::set_open(w, x, y, false); }},
      {"open", 0x0040, 0x0140, [](World& w, std::int16_t x, std::int16_t y) { return b::set_open(w, x, y, true); }},
      {"close an open one", 0xF9C0, 0x00C0,
       [](World& w, std::int16_t x, std::int16_t y) { return b::set_open(w, x, y, false); }},
      {"shut down", 0xFFFF, 0x06FF, b::shut_down},
      {"sell", 0xFFFF, 0x06FF, b::sell},
      {"sell an open one", 0x0100, 0x0240, b::sell},
      {"sell a shut one", 0x01C0, 0x02C0, b::sell},
  };
  for (const auto& c : cases) {
    World w = city_of(2, 2);
    b::building_at_mut(w, 3, 3)->bits_38_b = c.before;
    EXPECT_TRUE(c.edit(w, 3, 3)) << c.name;
    EXPECT_EQ(b::flags_at(w, 3, 3), c.after) << c.name;
  }
}

TEST(Buildings, NoBuildingNoChangeButTheStamp) {
  World w = city_of(2, 2);
  tile(w, 4, 4).body = city::body::Plain{};
  tile(w, 5, 4).body = city::body::Kind0{};
  EXPECT_EQ(b::flags_at(w, 4, 4), std::nullopt);
  EXPECT_EQ(b::works_at(w, 5, 4), std::nullopt);
  EXPECT_EQ(b::flags_at(w, 10, 0), std::nullopt);  // x = 5 * width
  EXPECT_EQ(b::building_at(w, -1, 0), nullptr);
  // Read after the setup, so that only the calls below can move it.
  auto gen = w.game.city.blocks.generation();
  EXPECT_FALSE(b::set_works(w, 4, 4, true));
  // The edit fails for want of a building, yet block 0 is stamped because the tile exists. Off the
  // map there is no block to stamp, so the generation stays put.
  EXPECT_EQ(w.game.city.blocks.stamps()[0], gen + 1);
  EXPECT_FALSE(b::sell(w, 10, 0));
  EXPECT_EQ(w.game.city.blocks.generation(), gen + 1);
}

TEST(Buildings, TheMapCacheSeesAnEdit) {
  World w = city_of(2, 2);
  auto before = sim::world::map::Map::from_game_cached(w.game, w.map_cache);
  EXPECT_TRUE(b::sell(w, 6, 7));
  auto after = sim::world::map::Map::from_game_cached(w.game, w.map_cache);
  // The map holds the flag word three bits higher, so 0x240 becomes 0x1200.
  EXPECT_EQ(after.tile(6, 7)->bits38, std::uint32_t{0x240} << 3);
  // The earlier map must keep its old contents, so an edit may not write through to a map already
  // handed out.
  EXPECT_EQ(before.tile(6, 7)->bits38, 0u);
  EXPECT_EQ(*after.tile(1, 1), *before.tile(1, 1));
}

}  // namespace
