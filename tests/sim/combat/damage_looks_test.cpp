/*
 * Checks how damage changes a building tile: smashed and burned tiles get a flag, while destroyed
 * ones get new layer words and throw rubble on the streets beside them. Helpers build a city of 3
 * x 3 blocks, each 5 x 5 tiles, and look tables whose values tell which table, entry and mask was
 * used. Tiles are set up by map position but often refreshed by block and index, so the two must
 * agree: (6, 6) is block 4, index 1 * 5 + 1 = 6.
 */
#include "sim/combat/damage_looks.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "sim/support/city_fx.hpp"
#include "sim/world/world.hpp"

namespace {

using namespace sim::combat::damage_looks;
using sim::core::rng::GameRng;
using sim::world::World;
using sim::world::damage_looks::DamageLooks;
using sim::world::damage_looks::Table;
namespace city = formats::save::city;
using city_fx::city_of;
using city_fx::tile;

// Look = table base + 100 * entry + neighbour mask.
Table entry(std::uint16_t base) {
  Table t{};
  for (std::uint16_t m = 0; m < 16; ++m) t[m] = static_cast<std::uint16_t>(base + m);
  return t;
}

std::shared_ptr<const DamageLooks> looks(std::size_t entries) {
  auto d = std::make_shared<DamageLooks>();
  for (std::size_t e = 0; e < entries; ++e) {
    // The bases 1000, 2000 and 3000 keep the three tables apart, and steps of 100 leave room for
    // the 16 masks: 2110 is table 1, entry 1, mask 10.
    d->tables[0].push_back(entry(static_cast<std::uint16_t>(1000 + 100 * e)));
    d->tables[1].push_back(entry(static_cast<std::uint16_t>(2000 + 100 * e)));
    d->tables[2].push_back(entry(static_cast<std::uint16_t>(3000 + 100 * e)));
  }
  d->default_value = 77;
  return d;
}

// A 3 x 3 block street city; a building tile of `layers` layers and damage `state` at (x, y).
city::Tile& building(World& w, std::uint32_t x, std::uint32_t y, std::uint8_t state, std::size_t layers) {
  // Overwrites whatever the tile was, so a second call on the same spot replaces the first. Layer
  // words start at 5, a value the tables don't hold, so an untouched layer can be told from a
  // restyled one.
  auto& t = tile(w, x, y);
  t.kind = 1;
  t.a = t.b = -1;
  city::body::Kind1 body;
  body.building.bits_38_a = state;
  t.body = body;
  t.base.path_words.assign(layers, std::uint16_t{5});
  t.base.path_bytes.assign(layers, std::uint8_t{0});
  return t;
}

World ruins(std::size_t entries = 3) {
  World w = city_of(3, 3);
  w.assets.emplace();
  w.assets->damage_looks = looks(entries);
  w.rng.state = 4242;
  return w;
}

TEST(DamageLooks, SmashedAndBurnedTilesShowTheDamagedLook) {
  for (std::uint8_t state : {std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{0}, std::uint8_t{9}}) {
    World w = ruins();
    building(w, 6, 6, state, 2);
    const auto gen = w.game.city.blocks.generation();
    tile_damage_look(w, 4, 6);
    // The low three bits decide: 9 & 7 is 1, so state 9 counts as smashed.
    const bool damaged = (state & 7) == 1 || (state & 7) == 2;
    EXPECT_EQ(w.game.city.blocks.generation(), damaged ? gen + 1 : gen) << int(state);  // the block restamped
    const city::Tile& t = w.game.city.blocks[4].tiles[6];
    EXPECT_EQ(t.base.path_12 & 1, damaged ? 1 : 0) << int(state);
    EXPECT_EQ(t.base.path_words[0], 5);
    EXPECT_EQ(w.rng.drawn, 0u);
  }
}

TEST(DamageLooks, OneLayerRuinDrawsNothing) {
  World w = ruins();
  building(w, 6, 6, 3, 1);
  building(w, 7, 6, 0, 2);  // a standing neighbour: no rubble there
  tile_damage_look(w, 4, 6);
  const auto& t = tile(w, 6, 6);
  EXPECT_EQ(w.rng.drawn, 0u);
  // Entry 0 with mask 0: a lone layer takes no random entry, and the standing tile at (7, 6) adds
  // no mask bit.
  EXPECT_EQ(t.base.path_words[0], 1000);
  EXPECT_EQ(t.base.path_e, 77);
  EXPECT_EQ(t.base.path_10, 0xFFFF);
  // Rubble on the three street neighbours, none on the building.
  struct Spot {
    std::uint32_t x, y;
    std::uint8_t sx, sy, dir, back;
  };
  // Rubble lies at the edge that touches the ruin: in the western tile at 95 across and 48, the
  // middle, down. The back heading is the opposite one, (dir + 2) % 4.
  for (const Spot s : {Spot{5, 6, 95, 48, 0, 2}, Spot{6, 5, 48, 95, 1, 3}, Spot{6, 7, 48, 0, 3, 1}}) {
    const auto& n = tile(w, s.x, s.y);
    ASSERT_EQ(n.base.sub_count, 1) << s.x << "," << s.y;
    const city::TileSub& sub = n.base.subs[0];
    EXPECT_EQ(sub.sprite, 31);
    EXPECT_EQ(sub.pos.a, s.x);
    EXPECT_EQ(sub.pos.b, s.y);
    EXPECT_EQ(sub.pos.c, s.sx);
    EXPECT_EQ(sub.pos.d, s.sy);
    EXPECT_EQ(sub.heading, s.dir);
    EXPECT_EQ(sub.back_heading, s.back);
    EXPECT_EQ(sub.kind, 3);
    EXPECT_TRUE(w.tile_people.sub_stamp(static_cast<std::int16_t>(s.x), static_cast<std::int16_t>(s.y), 0, 1));
  }
  EXPECT_EQ(tile(w, 7, 6).base.sub_count, 0);
  // Rubble goes in front of what a street tile holds.
  add_rubble(w, 6, 6);
  EXPECT_EQ(tile(w, 5, 6).base.sub_count, 2);
}

TEST(DamageLooks, RuinLayersFollowDrawsAndStandingNeighbours) {
  World w = ruins();
  auto& t = building(w, 6, 6, 3, 5);
  t.base.path_bytes[4] = 1;         // a flagged top layer: layer 3 takes a cap look
  building(w, 6, 5, 0, 3);          // north stands at layers 0..2 (bit 8)
  building(w, 7, 6, 3, 9);          // east is destroyed: skipped
  building(w, 5, 6, 0, 12);         // west stands at every layer (bit 2)
  GameRng ref = w.rng;
  tile_damage_look(w, 4, 6);
  EXPECT_EQ(w.rng.drawn, 4u);
  const auto& l = tile(w, 6, 6).base.path_words;
  // The replay has to go from the bottom layer up, one draw for each layer but the top. % 3 is the
  // number of entries, so a draw of 5 picks entry 2 and adds 200.
  const std::uint16_t d0 = static_cast<std::uint16_t>(ref.next() % 3 * 100);
  const std::uint16_t d1 = static_cast<std::uint16_t>(ref.next() % 3 * 100);
  const std::uint16_t d2 = static_cast<std::uint16_t>(ref.next() % 3 * 100);
  const std::uint16_t d3 = static_cast<std::uint16_t>(ref.next() % 3 * 100);
  EXPECT_EQ(l[0], 1000 + d0 + (8 | 2));
  EXPECT_EQ(l[1], 2000 + d1 + (8 | 2));
  EXPECT_EQ(l[2], 2000 + d2 + (8 | 2));
  // North has layers 0 to 2, so at layer 3 its bit 8 is gone and west's 2 remains.
  EXPECT_EQ(l[3], 3000 + d3 + 2);
  EXPECT_EQ(l[4], 2000);
  EXPECT_EQ(tile(w, 6, 7).base.sub_count, 1);  // the south street gets rubble
}

TEST(DamageLooks, EmptyTablesStillDrawAndAllFallenNeighboursGiveMaskZero) {
  World w = ruins(0);
  building(w, 6, 6, 3, 4);
  tile_damage_look(w, 4, 6);
  EXPECT_EQ(w.rng.drawn, 3u);
  EXPECT_EQ(tile(w, 6, 6).base.path_words[0], 5);  // kept
  EXPECT_EQ(tile(w, 6, 6).base.path_words[3], 0);  // the first mid look of an empty table
  EXPECT_EQ(tile(w, 6, 6).base.path_e, 77);

  World v = ruins(1);
  building(v, 6, 6, 3, 2);
  for (auto [x, y] : {std::pair{6u, 5u}, std::pair{7u, 6u}, std::pair{5u, 6u}, std::pair{6u, 7u}}) building(v, x, y, 3, 4);
  // With one entry the draw is % 1 = 0, so the word is 1000 + 0 + 0: four fallen neighbours add no
  // mask bit.
  tile_damage_look(v, 4, 6);
  EXPECT_EQ(tile(v, 6, 6).base.path_words[0], 1000);
}

TEST(DamageLooks, PartsShowTheMainTilesStateAndRefreshSkipsTheBorder) {
  World w = ruins();
  building(w, 5, 5, 2, 1);  // tile 0 of block 4: a border tile
  // The part's own state is 0. With a and b at 0 it takes the state of (5, 5), which is 2 here and
  // 1 once the loop below rebuilds the border; both count as damaged.
  auto& part = building(w, 6, 6, 0, 1);
  part.kind = 3;
  part.a = 0;
  part.b = 0;
  EXPECT_EQ(tile_state(w, 4, 6), 2);
  for (std::uint32_t x = 5; x < 10; ++x)
    for (std::uint32_t y = 5; y < 10; ++y)
      if (x == 5 || y == 5 || x == 9 || y == 9) building(w, x, y, 1, 1);
  refresh_block_of(w, 7, 7);
  for (std::uint32_t x = 5; x < 10; ++x) {
    for (std::uint32_t y = 5; y < 10; ++y) {
      // The border tiles are all smashed and still must stay unflagged, which shows the skip; of
      // the inner tiles only (6, 6) is a building.
      const bool inner = x > 5 && x < 9 && y > 5 && y < 9;
      EXPECT_EQ(tile(w, x, y).base.path_12 & 1, inner && x == 6 && y == 6 ? 1 : 0) << x << "," << y;
    }
  }
  refresh_block_of(w, -1, 3);  // off the map: nothing
  refresh_block(w, 3, 0);      // a block column past the map: nothing
  EXPECT_EQ(w.rng.drawn, 0u);
}

}  // namespace
