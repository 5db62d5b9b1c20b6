#include "sim/world/map.hpp"

#include <gtest/gtest.h>

#include <random>

#include "formats/locations.hpp"
#include "sim/world/pos.hpp"
#include "sim/support/map_fixtures.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/world.hpp"
#include "support/scoped.hpp"
#include "synth/save.hpp"
#include "sim/map/map_size.hpp"
#include "sim/map/map_spec.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/people/person/place_map.hpp"

namespace {

namespace city = formats::save::city;
namespace body = formats::save::city::body;
using sim::world::map::Map;
using sim::world::map::Tile;
using sim::world::map::TilePos;
using fx::map::saved;

Map spec(std::string_view text) {
  auto m = sim::map::from_spec(text);
  EXPECT_TRUE(m) << m.error();
  return m ? *m : Map{};
}

// ---- tiles ------------------------------------------------------------------

TEST(Tile, FromSavedBodies) {
  city::Tile s = saved(0);
  s.base.overlay = 7;
  s.base.hot_spots = 9;
  s.base.path_c = 0x1234;
  s.body = body::Kind0{5, 0x21, {1, 2, 3}};
  Tile t = Tile::from_saved(s);
  Tile want;
  want.overlay = 7;
  want.hot_spots = 9;
  want.building_type = 0x1234;
  want.flags28 = 0x21;
  want.street_kind = 5;
  want.flags2c = 0x030201;
  EXPECT_EQ(t, want);

  s.b = 1;
  s.body = body::Kind0B{5, 0x21, {1, 2, 3}, {0xABCD}};
  want.flags2c = 0x030211;
  want.bits30 = 0xABCD;
  EXPECT_EQ(Tile::from_saved(s), want);

  city::Building bd;
  bd.bits_28 = 0x1F;
  bd.bits_38_a = 0x0D;
  bd.bits_38_b = 0xF123;
  bd.bits_38_c = 0x0003;
  bd.attack_marks = 0x44;
  bd.bits_40_hi = 0xBEEF;
  bd.bits_40_lo = 0xC1;
  city::Kind2 k2;
  k2.rec_56.a = 0xFFFE;
  k2.rec_56.b = 7;
  s = saved(2);
  s.body = body::Kind2{bd, k2};
  t = Tile::from_saved(s);
  EXPECT_EQ(t.kind, 2);
  EXPECT_EQ(t.flags28, 0x1F);
  EXPECT_EQ(t.bits38, (0x123u << 3) | 5u | (1u << 14));
  EXPECT_EQ(t.attack_marks, 0x44);
  EXPECT_EQ(t.bits40, 0xBEEF43u);  // low bits 0, 1 to 6, 7; bit 6 to 1; bit 7 to 0
  EXPECT_EQ(t.main, (std::pair<std::int16_t, std::int16_t>{-2, 7}));
  EXPECT_EQ(t.street_kind, 0);
  EXPECT_EQ(t.flags2c, 0u);

  bd.bits_40_lo = 0x3E;  // bits 2 to 5 are dropped
  s = saved(4);
  s.body = body::Kind4{bd, k2, {}};
  t = Tile::from_saved(s);
  EXPECT_EQ(t.bits40 & 0xFF, 0x80u);
  EXPECT_EQ(t.main.first, -2);

  s = saved(7);
  std::get<body::Kind7>(s.body).v_44[0] = 0x12345678;
  EXPECT_EQ(Tile::from_saved(s).sub44, 0x78);
  s = saved(8);
  std::get<body::Kind8>(s.body).business = 0x99;
  EXPECT_EQ(Tile::from_saved(s).sub44, 0x99);
  s = saved(1);
  s.body = body::Kind1{bd};
  EXPECT_EQ(Tile::from_saved(s).sub44, 0);
  EXPECT_EQ(Tile::from_saved(s).main, (std::pair<std::int16_t, std::int16_t>{}));

  s = saved(12);
  s.base.overlay = 3;
  want = Tile{};
  want.kind = 12;
  want.overlay = 3;
  EXPECT_EQ(Tile::from_saved(s), want);
  EXPECT_TRUE((Tile{.kind = 11, .anchor = {}}.is_building()));
  EXPECT_FALSE(want.is_building());
}

TEST(Tile, Anchors) {
  struct Case {
    std::uint8_t kind;
    std::int32_t a, b;
    std::uint16_t own_x, own_y;
    std::optional<TilePos> anchor;
  };
  for (const Case& c : {
           Case{3, -1, 2, 17, 5, std::nullopt},
           Case{3, 2, 10, 17, 252, TilePos{17, 4}},       // b above 4: low 8 bits of the y sum
           Case{3, 2, 3, 0, 0, TilePos{2, 3}},
           Case{9, 0xFFFF, 0, 17, 5, TilePos{14, 5}},     // the Kind9 form: (15 + 0xFFFF) & 0xFF
           Case{9, 1, 1, 33, 12, TilePos{31, 11}},        // the Kind3 form of kind 9
           Case{3, 4, -1, 300, 300, TilePos{304, 299 & 0xFF}},
           Case{1, 2, 3, 0, 0, std::nullopt},              // only parts have anchors
       }) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << " a " << c.a << " b " << c.b);
    EXPECT_EQ(Tile::from_saved(saved(c.kind, c.a, c.b, c.own_x, c.own_y)).anchor, c.anchor);
  }
}

TEST(PutBlockTiles, AnchorsAndOwnPositions) {
  // Block (3, 1) of a city 4 blocks wide: tiles x 15..19, y 5..9.
  std::vector<Tile> tiles(4 * 2 * 25);
  std::map<std::uint32_t, TilePos> own;
  std::vector<city::Tile> block(25, saved(12));
  for (std::size_t k = 0; k < 25; ++k) block[k].base = saved(12, 0, 0, 15 + k % 5, 5 + k / 5).base;
  block[0] = saved(3, 2, 10, 17, 252);  // b out of the block: the stored position's anchor stays
  block[1] = saved(3, 2, 3, 0, 0);      // both in the block: the block's own cell
  block[2] = saved(3, -1, 0, 17, 5);
  sim::world::map::put_block_tiles(tiles, own, 4, 7, block);
  const std::size_t row = 20;
  EXPECT_EQ(tiles[15 + 5 * row].anchor, (TilePos{17, 4}));
  EXPECT_EQ(tiles[16 + 5 * row].anchor, (TilePos{17, 8}));
  EXPECT_EQ(tiles[17 + 5 * row].anchor, std::nullopt);
  EXPECT_EQ(tiles[19 + 9 * row].kind, 12);
  EXPECT_EQ(own, (std::map<std::uint32_t, TilePos>{{15 + 5 * row, {17, 252}}, {16 + 5 * row, {0, 0}}}));
  // Rewriting the tiles at their own positions clears the entries.
  block[0].base = block[3].base;
  block[0].base.own_x = 15;
  block[1].base = block[0].base;
  block[1].base.own_x = 16;
  sim::world::map::put_block_tiles(tiles, own, 4, 7, block);
  EXPECT_TRUE(own.empty());
  // A width of 0 writes nothing.
  sim::world::map::put_block_tiles(tiles, own, 0, 0, block);
  EXPECT_EQ(tiles[0], Tile{});
}

TEST(MapFromGame, Fields) {
  auto g = fx::map::game(2, 1);
  auto& blocks = g.city.blocks;
  blocks.get_mut(0)->block_type = 0xAABB;
  blocks.get_mut(0)->land_value = 0x35;
  blocks.get_mut(1)->block_type = 2;
  city::Tile street = saved(0, 0, 0, 7, 1);
  street.body = body::Kind0{3, 1, {0, 0, 0}};
  blocks.get_mut(1)->tiles[7] = street;
  blocks.get_mut(1)->tiles[8] = saved(12, 0, 0, 60, 61);
  g.chunk0.entries = {{0x103, 0x1FF}, {-2, 0x80}};
  g.chunk0.value = 0xDEADBEEF;
  g.chunk11.raw[14] = 1;

  Map m = Map::from_game(g);
  EXPECT_EQ(m.width, 2);
  EXPECT_EQ(m.height, 1);
  EXPECT_EQ(m.tiles.size(), 50u);
  EXPECT_EQ(m.blocks, (std::vector<sim::world::map::BlockCell>{{0xAABB, 0x35}, {2, 0}}));
  EXPECT_EQ(m.tile(7, 1)->kind, 0);
  EXPECT_EQ(m.tile(7, 1)->street_kind, 3);
  EXPECT_EQ(m.tile(0, 0)->kind, 12);
  EXPECT_EQ(m.bands, (std::vector<sim::world::map::Band>{{0x103, -1}, {0xFFFFFFFE, -128}}));
  EXPECT_EQ(m.pavement.size(), 376u);
  EXPECT_EQ(m.pavement[14], 1);
  EXPECT_EQ(m.city_value, static_cast<std::int32_t>(0xDEADBEEF));
  EXPECT_EQ(m.own_xy, (std::map<std::uint32_t, TilePos>{{8 + 10, {60, 61}}}));
  EXPECT_TRUE(m.doors.empty());
  EXPECT_TRUE(m.kinds.entries.empty());
  EXPECT_EQ(m.bits_sync, sim::world::map::BitsSync{});
  EXPECT_TRUE(m.on_pavement(7, 1, 95, 10));
  // The city value alone makes maps unequal; the caches never do.
  Map other = m;
  other.index_kinds();
  other.bits_sync.source = 9;
  EXPECT_EQ(other, m);
  other.city_value = 0;
  EXPECT_NE(other, m);
}

TEST(MapFromGame, Doors) {
  formats::locations::LocationsDat loc;
  loc.records.resize(2);
  loc.records[1].signed_bytes = {-1, 0, 5, 127};
  Map m;
  m.set_doors(loc);
  EXPECT_EQ(m.doors, (sim::world::map::Doors{{0, 0, 0, 0}, {255, 0, 5, 127}}));
}

// ---- queries ------------------------------------------------------------------

TEST(MapQueries, Side) {
  Map m = spec("size 4 1\nband 1 7 2\nband 2 b -2\nband 3 6 0");
  m.bands.resize(4);
  Map none;
  for (auto [y, want] : {std::pair{635, -1}, {636, 0}, {638, 0}, {639, 1}}) EXPECT_EQ(none.side(3, y), want) << y;
  struct Case {
    std::int16_t x, y;
    std::int32_t side;
  };
  for (const Case& c : {
           // Column 1: turns, moving 2 rows down from row 3.
           Case{5, 15, -1}, Case{9, 29, 1}, Case{5, 20, 1}, Case{9, 20, -1}, Case{7, 20, 0}, Case{5, 28, 1},
           // Column 2: turns, moving 2 rows up from row 5.
           Case{10, 15, -1}, Case{12, 29, 1}, Case{10, 20, -1}, Case{14, 20, 1}, Case{12, 16, 0},
           // Column 3: the river at row 3 without a turn.
           Case{15, 15, -1}, Case{17, 16, 0}, Case{19, 18, 0}, Case{15, 19, 1},
           // Column 0 (254, no river) and columns past the list.
           Case{0, 635, -1}, Case{2, 636, 0}, Case{50, 639, 1}, Case{-3, 20, -1},
       }) {
    EXPECT_EQ(m.side(c.x, c.y), c.side) << c.x << "," << c.y;
  }
}

TEST(MapQueries, Places) {
  Map m = spec(
      "size 2 1\n"
      "row 0 S3 #1 S3 S3 S3 S3 S3 S3 S3 S3\n"
      "q 3 0 0 1 0\n"
      "anchor 2 1 8 2\n"
      "btype 1 0 1f\n");
  m.tile_mut(8, 2).tile->kind = 2;  // the anchor is a kind-2 building
  Tile* part = m.tile_mut(4, 3).tile;  // a part whose anchor is off the map
  part->kind = 9;
  part->anchor = TilePos{70, 3};
  m.set_own_xy(8, 2, 100, 101);
  m.blocks[0].land_value = 0x42;

  // Quadrant 2 (sx >= 48, sy < 48) is the only pavement of street kind 3.
  EXPECT_TRUE(m.on_pavement(0, 0, 95, 0));
  EXPECT_FALSE(m.on_pavement(0, 0, 0, 0));
  EXPECT_FALSE(m.on_pavement(0, 0, 0, 95));
  EXPECT_FALSE(m.on_pavement(0, 0, 95, 95));
  EXPECT_FALSE(m.on_pavement(1, 0, 95, 0));   // a building
  EXPECT_FALSE(m.on_pavement(-1, 0, 95, 0));  // off the map
  EXPECT_TRUE(m.kind_has_pavement(3));
  EXPECT_FALSE(m.kind_has_pavement(4));
  EXPECT_FALSE(m.kind_has_pavement(200));

  EXPECT_EQ(m.street_kind_of(0, 0), 3);
  EXPECT_EQ(m.street_kind_of(1, 0), std::nullopt);
  EXPECT_EQ(m.kind_at(1, 0), 10);
  EXPECT_EQ(m.kind_at(10, 0), std::nullopt);
  EXPECT_EQ(m.tile(0, 5), nullptr);

  EXPECT_EQ(m.tile_kind(2, 1), 2);
  EXPECT_EQ(m.virtual_tile(2, 1), m.tile(8, 2));
  // An override target off the map counts as none.
  EXPECT_EQ(m.linked_anchor_bytes(2, 1), (TilePos{8, 2}));
  m.set_own_xy(8, 2, 6, 4);
  EXPECT_EQ(m.linked_anchor_bytes(2, 1), (TilePos{6, 4}));
  m.set_own_xy(8, 2, 8, 2);
  EXPECT_EQ(m.linked_anchor_bytes(2, 1), (TilePos{8, 2}));
  EXPECT_EQ(m.tile_kind(4, 3), 9);
  EXPECT_EQ(m.virtual_tile(4, 3), m.tile(4, 3));
  EXPECT_EQ(m.linked_anchor_bytes(4, 3), std::nullopt);
  EXPECT_EQ(m.linked_anchor_bytes(0, 0), std::nullopt);

  EXPECT_EQ(m.block_of(-4, 0), &m.blocks[0]);
  EXPECT_EQ(m.block_of(-5, 0), nullptr);
  EXPECT_EQ(m.block_of(9, 4)->block_type, 0x1Fu);
  EXPECT_EQ(m.land_value(-1, 4), 0x42);
  EXPECT_EQ(m.land_value(10, 0), std::nullopt);
  EXPECT_EQ(m.size_in_blocks(), (std::pair<std::uint32_t, std::uint32_t>{2, 1}));
  auto [flags, width] = m.flags2c_copy();
  EXPECT_EQ(flags.size(), 50u);
  EXPECT_EQ(width, 2);
}

TEST(MapQueries, Sizes) {
  struct Case {
    std::int32_t w, h;
    std::pair<std::int32_t, std::int32_t> size, rule;
  };
  for (const Case& c : {Case{41, 32, {41, 32}, {41, 32}}, Case{10, 10, {10, 10}, {40, 32}},
                        Case{40, 33, {40, 33}, {40, 33}}, Case{40, 32, {40, 32}, {40, 32}},
                        Case{-3, 5, {0, 5}, {40, 32}}}) {
    Map m;
    m.width = c.w;
    m.height = c.h;
    EXPECT_EQ(m.size(), c.size) << c.w << "x" << c.h;
    EXPECT_EQ(m.rule_size(), c.rule) << c.w << "x" << c.h;
  }
}

TEST(MapQueries, KindCopy) {
  Map m = spec("size 1 1\nrow 0 S1 S1 S1 S1 S1");
  EXPECT_FALSE(m.tile_mut(0, 0).kind);
  m.index_kinds();
  ASSERT_EQ(m.kinds.entries.size(), 25u);
  auto t = m.tile_mut(1, 0);
  ASSERT_TRUE(t.kind);
  // A tile changed behind the copy keeps answering from the copy.
  t.tile->kind = 10;
  EXPECT_EQ(m.kind_at(1, 0), 0);
  EXPECT_EQ(m.street_kind_of(1, 0), 1);
  m.index_kinds();  // the right length: not rebuilt
  EXPECT_EQ(m.kind_at(1, 0), 0);
  {
    sim::core::EnvCell::Force on(sim::world::map::KINDS_VERIFY, true);
    EXPECT_DEATH(m.kind_at(1, 0), "QZ_KINDS_VERIFY: kind copy of tile \\(1, 0\\) differs from the tile");
    EXPECT_DEATH(m.street_kind_of(1, 0), "QZ_KINDS_VERIFY: kind copy of tile \\(1, 0\\) differs from the tile");
    EXPECT_DEATH(m.index_kinds(), "QZ_KINDS_VERIFY: kind copy differs from tile Some\\(1\\)");
    EXPECT_EQ(m.kind_at(2, 0), 0);  // entries that agree pass
  }
  m.kinds.entries.pop_back();
  m.index_kinds();
  EXPECT_EQ(m.kind_at(1, 0), 10);
}

TEST(MapQueries, StreetDoorSearchesFromTheTileCentre) {
  // A building of type 1 with a door toward y + 1, the street below it.
  Map m = spec("size 1 1\nq 10 1 1 1 1\ndoor 1 -1 30 -1 -1\nrow 2 #1 #1 #1 #1 #1\nrow 3 S10 S10 S10 S10 S10");
  sim::core::rng::GameRng rng{5};
  EXPECT_TRUE(sim::people::person::MapPlaces(m).street_door(1, 2, rng));
  EXPECT_NE(rng.state, 5u);
  sim::core::rng::GameRng quiet{5};
  EXPECT_FALSE(sim::people::person::MapPlaces(m).street_door(1, 3, quiet));  // a street tile has no door
  EXPECT_EQ(quiet.state, 5u);
}

// ---- shared cache ----------------------------------------------------------------

city::Tile street_tile(std::uint16_t x, std::uint16_t y, std::uint8_t kind) {
  city::Tile t = saved(0, 0, 0, x, y);
  t.body = body::Kind0{kind, 1, {0x40, 0, 0}};
  return t;
}

TEST(MapCache, SnapshotsAndInPlaceUpdates) {
  auto g = fx::map::game(4, 3);
  sim::world::map::MapCache cache;
  auto a = Map::from_game_shared(g, cache, nullptr);
  auto again = Map::from_game_shared(g, cache, nullptr);
  EXPECT_EQ(a.get(), again.get());
  again.reset();

  // A reader holds the snapshot: a change gives a new one, the reader's stays.
  g.city.blocks.get_mut(2)->tiles[0] = street_tile(10, 0, 4);
  auto b = Map::from_game_shared(g, cache, nullptr);
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a->tile(10, 0)->kind, 12);
  EXPECT_EQ(b->tile(10, 0)->kind, 0);
  EXPECT_EQ(*b, Map::from_game(g));

  // Nobody else holds it: updated in place, tiles and the loose inputs.
  a.reset();
  const Map* before = b.get();
  b.reset();
  g.city.blocks.get_mut(5)->tiles[24] = street_tile(9, 9, 7);
  g.chunk11.raw[3] = 9;
  g.chunk0.value = 77;
  g.chunk0.entries[1].v_0 = 3;
  auto c = Map::from_game_shared(g, cache, nullptr);
  EXPECT_EQ(c.get(), before);
  EXPECT_EQ(*c, Map::from_game(g));

  // Only the loose inputs change while a reader holds it: a new snapshot.
  g.chunk11.raw[3] = 10;
  auto d = Map::from_game_shared(g, cache, nullptr);
  EXPECT_NE(d.get(), c.get());
  EXPECT_EQ(c->pavement[3], 9);
  EXPECT_EQ(d->pavement[3], 10);
  EXPECT_EQ(Map::from_game_cached(g, cache), Map::from_game(g));
}

// Between two refreshes the grid stamps a few blocks: the refresh must see
// every one, at either end of a run of blocks it compares at once and in
// the last short run, and after a stamp of the whole grid.
TEST(MapCache, RefreshSeesEveryStampedBlock) {
  struct Case {
    const char* name;
    std::vector<std::size_t> blocks;  // stamped in this order
    bool whole = false;               // first every block at once
    bool tiles = false;               // written tile by tile
  };
  const std::vector<Case> cases = {
      {"the first block", {0}},
      {"tile by tile, a block again and again", {33, 33, 2, 33}, false, true},
      {"tile by tile, then the whole grid", {4, 70}, true, true},
      {"the same block again and again", {33, 33, 33}},
      {"both sides of a run's end", {31, 32}},
      {"the last block", {79}},
      {"far apart, out of order", {64, 5, 63, 40}},
      {"the whole grid", {}, true},
      {"the whole grid, then two", {4, 70}, true},
  };
  for (const auto& c : cases) {
    auto g = fx::map::game(10, 8);
    sim::world::map::MapCache cache;
    (void)Map::from_game_cached(g, cache);
    std::uint8_t kind = 1;
    std::size_t tile = 7;
    auto stamp = [&](std::size_t j) {
      auto [x, y] = fx::map::grid_of(g.city.width, j, tile);
      if (c.tiles)
        *g.city.blocks.tile_mut(j, tile) = street_tile(x, y, kind++);
      else
        g.city.blocks.get_mut(j)->tiles[tile] = street_tile(x, y, kind++);
      if (c.tiles) tile = (tile + 9) % 25;
    };
    for (std::size_t j : c.blocks) stamp(j);
    if (c.whole)
      for (auto& b : g.city.blocks.iter_mut()) b.tiles[0].base.overlay ^= 1;
    for (std::size_t j : c.blocks) stamp(j);
    EXPECT_EQ(Map::from_game_cached(g, cache), Map::from_game(g)) << c.name;
    // Again from the refreshed state, on the snapshot updated in place.
    for (std::size_t j : c.blocks) stamp((j + 31) % g.city.blocks.size());
    EXPECT_EQ(*Map::from_game_shared(g, cache, nullptr), Map::from_game(g)) << c.name;
  }
}

// The shared map answers kinds and own anchors from its kind bytes: they
// follow every refresh, in place and in the copy made while a reader holds
// the old map, and any other copy starts without them and answers from its
// tiles.
TEST(MapCache, SharedKindsFollowTheTiles) {
  auto g = fx::map::game(4, 3);
  sim::world::map::MapCache cache;
  std::mt19937 rng(121);
  auto same_kinds = [](const Map& m, const Map& want, const char* what, int round) {
    for (std::int32_t y = -1; y <= 15; ++y)
      for (std::int32_t x = -1; x <= 20; ++x) {
        ASSERT_EQ(m.tile_kind(x, y), want.tile_kind(x, y)) << what << " round " << round << " at " << x << ", " << y;
        ASSERT_EQ(m.kind_at(x, y), want.kind_at(x, y)) << what << " round " << round << " at " << x << ", " << y;
        if (want.on_map(x, y)) {
          ASSERT_EQ(sim::map::path::tile_anchor(m, x, y), sim::map::path::tile_anchor(want, x, y))
              << what << " round " << round << " at " << x << ", " << y;
        }
      }
  };
  std::shared_ptr<const Map> reader;
  Map reader_saw;
  for (int round = 0; round < 40; ++round) {
    for (int k = 0; k < 3; ++k) fx::map::stamp_random_tile(g, rng);
    auto snap = Map::from_game_shared(g, cache, nullptr);
    ASSERT_EQ(snap->shared_kinds.bytes.size(), snap->tiles.size());
    same_kinds(*snap, Map::from_game(g), "shared", round);
    if (round % 5 == 0) {
      reader = snap;
      reader_saw = Map::from_game(g);
    }
    same_kinds(*reader, reader_saw, "held", round);
  }
  Map copy = *reader;
  EXPECT_TRUE(copy.shared_kinds.bytes.empty());
  EXPECT_TRUE(Map::from_game_cached(g, cache).shared_kinds.bytes.empty());
  EXPECT_TRUE(Map::lend(g, cache, nullptr)->shared_kinds.bytes.empty());
  copy.tile_mut(6, 2).tile->kind = 5;
  EXPECT_EQ(copy.kind_at(6, 2), 5);
  EXPECT_EQ(copy.tile_kind(6, 2), 5);
}

TEST(MapCache, DoorLists) {
  auto g = fx::map::game(2, 2);
  sim::world::map::MapCache cache;
  sim::world::map::AssetDoors doors{{1, 2, 3, 4}, {-1, -1, 0, -1}};
  auto plain = Map::from_game_shared(g, cache, nullptr);
  auto with = Map::from_game_shared(g, cache, &doors);
  EXPECT_NE(plain.get(), with.get());
  EXPECT_EQ(with->doors, (sim::world::map::Doors{{1, 2, 3, 4}, {255, 255, 0, 255}}));
  EXPECT_EQ(Map::from_game_shared(g, cache, &doors).get(), with.get());
  auto without = Map::from_game_shared(g, cache, nullptr);
  EXPECT_TRUE(without->doors.empty());
  EXPECT_TRUE(Map::from_game_cached(g, cache).doors.empty());
}

// A loan's copy stays with the cache between loans: the next loan undoes the
// tiles the last one wrote and takes the blocks stamped since, and a loan
// asked for while another is out gets a copy of its own.
TEST(MapCache, LoansUndoTheirWritesAndFollowTheBlocks) {
  auto g = fx::map::game(4, 3);
  sim::world::map::MapCache cache;
  sim::world::map::AssetDoors doors{{1, 2, 3, 4}};
  const Map* kept = nullptr;
  {
    auto loan = Map::lend(g, cache, nullptr);
    EXPECT_EQ(*loan, Map::from_game(g));
    kept = &*loan;
    loan->tile_mut(1, 1).tile->flags2c = 7;
    loan->tile_mut(19, 14).tile->overlay = 3;  // the last tile, any field
    loan->tile_mut(1, 1).tile->flags2c |= 8;
    EXPECT_EQ(loan->writes.tiles.size(), 3u);
    EXPECT_EQ(*Map::from_game_shared(g, cache, nullptr), Map::from_game(g)) << "the shared map is not written";
  }
  g.city.blocks.get_mut(2)->tiles[0] = street_tile(10, 0, 4);
  g.chunk11.raw[3] = 9;
  {
    auto loan = Map::lend(g, cache, &doors);
    EXPECT_EQ(&*loan, kept);
    Map full = Map::from_game(g);
    full.doors = sim::world::map::doors_of(doors);
    EXPECT_EQ(*loan, full);
    EXPECT_TRUE(loan->writes.tiles.empty());
    auto inner = Map::lend(g, cache, nullptr);
    EXPECT_NE(&*inner, &*loan);
    EXPECT_EQ(*inner, Map::from_game(g));
    inner->tile_mut(0, 0).tile->kind = 5;
  }
  // A new block list: a fresh copy, whatever the last loans left.
  g.city.blocks = city::Blocks(g.city.blocks);
  g.city.blocks.get_mut(0)->tiles[0] = street_tile(0, 0, 2);
  EXPECT_EQ(*Map::lend(g, cache, nullptr), Map::from_game(g));
}

TEST(MapCache, NewBlockListRebuildsInFull) {
  auto g = fx::map::game(3, 2);
  sim::world::map::MapCache cache;
  auto held = Map::from_game_shared(g, cache, nullptr);
  held.reset();
  g.city.blocks = city::Blocks(g.city.blocks);  // a copy: same content, new identity
  EXPECT_EQ(Map::from_game_cached(g, cache), Map::from_game(g));
  cache.with_slot([&](std::optional<sim::world::map::CachedMap>& slot) {
    ASSERT_TRUE(slot);
    EXPECT_TRUE(slot->stamps.follows(g.city.blocks));
    EXPECT_EQ(slot->stamps.stamps(), g.city.blocks.stamps());
    EXPECT_EQ(slot->map.use_count(), 1);  // the old map was released
  });
  // A different size rebuilds too.
  g.city.width = 2;
  g.city.height = 3;
  EXPECT_EQ(Map::from_game_cached(g, cache).width, 2);
  // A copied cache keeps its slot.
  sim::world::map::MapCache copy = cache;
  EXPECT_EQ(Map::from_game_cached(g, copy), Map::from_game(g));
}

TEST(MapCache, FromTheWorld) {
  sim::world::World w;
  w.game = fx::map::game(2, 2);
  Map plain = Map::from_world(w);
  EXPECT_EQ(plain, Map::from_game(w.game));
  EXPECT_TRUE(Map::from_world_inputs_equal(plain, w));
  w.assets.emplace();
  w.assets->record_bytes = {{-1, 2, 3, 4}};
  Map with = Map::from_world(w);
  EXPECT_EQ(with.doors, (sim::world::map::Doors{{255, 2, 3, 4}}));
  EXPECT_FALSE(Map::from_world_inputs_equal(plain, w));
  EXPECT_TRUE(Map::from_world_inputs_equal(with, w));
  // Tiles and blocks are not compared; the loose inputs are.
  w.game.city.blocks.get_mut(0)->tiles[0] = street_tile(0, 0, 1);
  EXPECT_TRUE(Map::from_world_inputs_equal(with, w));
  for (auto change : std::initializer_list<void (*)(sim::world::World&)>{
           [](sim::world::World& x) { x.game.chunk11.raw[5] = 1; },
           [](sim::world::World& x) { x.game.chunk0.entries.pop_back(); },
           [](sim::world::World& x) { x.game.chunk0.value = 3; },
           [](sim::world::World& x) { x.assets->record_bytes[0][1] = 0; },
       }) {
    sim::world::World changed = w;
    change(changed);
    EXPECT_FALSE(Map::from_world_inputs_equal(with, changed));
  }
  EXPECT_EQ(Map::from_world(w).tile(0, 0)->kind, 0);
  // The world's constants for its size.
  w.tables.constants.items[0] = 3;
  EXPECT_FALSE(sim::map::map_size::constants_of_size(w).scaled());
  w.game.city.width = 80;
  w.game.city.height = 64;
  EXPECT_EQ(sim::map::map_size::constants_of_size(w)->items[0], 12);
}

// ---- the tick's private map ---------------------------------------------------------

TEST(SyncBits38, BlockByBlock) {
  auto g = fx::map::game(4, 2);
  g.city.blocks.get_mut(5)->tiles[6] = street_tile(6, 6, 2);
  Map m = Map::from_game(g);
  m.sync_bits38(g);
  EXPECT_EQ(m.bits_sync.source, g.city.blocks.id());
  EXPECT_EQ(m.bits_sync.tile_bytes.size(), 200u);
  EXPECT_EQ(m.kinds.entries.size(), m.tiles.size());

  // (6, 6) lies in block 5 at tile 6. The tick keeps its own junction flags.
  sim::world::map::TileMut t = m.tile_mut(6, 6);
  ASSERT_TRUE(t);
  t.tile->flags2c = 0x777;
  auto* blk = g.city.blocks.get_mut(5);
  std::get<body::Kind0>(blk->tiles[6].body).bits_2c = {1, 2, 3};
  std::get<body::Kind0>(blk->tiles[6].body).street_kind = 9;
  blk->land_value = 0x51;
  blk->block_type = 0x99;
  blk->tiles[7] = saved(3, 2, 3, 0, 0);  // anchored from its stored position
  blk->tiles[7].base.own_kind = 0x66;
  m.sync_bits38(g);
  EXPECT_EQ(m.tile(6, 6)->flags2c, 0x777u);
  EXPECT_EQ(m.tile(6, 6)->street_kind, 9);
  EXPECT_EQ(m.kind_at(6, 6), 0);
  EXPECT_EQ(m.blocks[5].land_value, 0x51);
  EXPECT_EQ(m.blocks[5].block_type, 0u);
  EXPECT_EQ(m.tile(7, 6)->anchor, (TilePos{2, 3}));
  EXPECT_EQ(m.bits_sync.tile_bytes[25 * 5 + 7], (std::array<std::uint8_t, 4>{1, 3, 0x66, 2 + 5 * 3}));
  EXPECT_EQ(m.bits_sync.tile_bytes[25 * 5 + 6], (std::array<std::uint8_t, 4>{1, 0, 0, 255}));
  EXPECT_EQ(m.own_xy.count(7 + 6 * 20), 1u);

  // A street tile that becomes a building takes the building's 0.
  g.city.blocks.get_mut(5)->tiles[6] = saved(1, 0, 0, 6, 6);
  m.sync_bits38(g);
  EXPECT_EQ(m.tile(6, 6)->flags2c, 0u);
  EXPECT_EQ(m.kind_at(6, 6), 1);

  // Unstamped blocks are not read again.
  m.tiles[0].overlay = 0x5A;
  m.sync_bits38(g);
  EXPECT_EQ(m.tiles[0].overlay, 0x5A);
  // A new block list syncs in full.
  g.city.blocks = city::Blocks(g.city.blocks);
  m.sync_bits38(g);
  EXPECT_EQ(m.tiles[0].overlay, 0);
}

// ---- self-checks ------------------------------------------------------------------------

TEST(MapSelfChecks, QuietOverRandomStamps) {
  auto save = synth::make_save({4, 8, 6, true, 3});
  ASSERT_TRUE(save) << save.error().display();
  auto& g = save->game;
  sim::core::EnvCell::Force cache_check(sim::world::map::MAPCACHE_VERIFY, true);
  sim::core::EnvCell::Force sync_check(sim::world::map::BITS38_VERIFY, true);
  sim::core::EnvCell::Force kinds_check(sim::world::map::KINDS_VERIFY, true);
  sim::world::map::MapCache cache;
  sim::world::map::AssetDoors doors{{1, 2, 3, -4}};
  Map tick = Map::from_game_cached(g, cache);
  std::mt19937 rng(132);
  std::shared_ptr<const Map> reader;
  for (int round = 0; round < 100; ++round) {
    fx::map::stamp_random_tile(g, rng);
    if (round % 7 == 0) g.chunk11.raw[rng() % 376] = static_cast<std::uint8_t>(rng());
    if (round % 11 == 0) g.chunk0.value = rng();
    {
      // A loan that writes a few tiles; the next loan's check sees any it missed.
      auto loan = Map::lend(g, cache, round % 2 ? &doors : nullptr);
      for (int k = 0; k < 3; ++k)
        if (auto t = loan->tile_mut(static_cast<std::int32_t>(rng() % 40), static_cast<std::int32_t>(rng() % 30)))
          t.tile->flags2c ^= rng();
    }
    auto snap = Map::from_game_shared(g, cache, round % 3 ? &doors : nullptr);
    if (round % 4 == 0) reader = snap;  // sometimes a reader keeps one
    tick.sync_bits38(g);
    Map full = Map::from_game(g);
    if (round % 3) full.doors = sim::world::map::doors_of(doors);
    ASSERT_EQ(*snap, full) << "round " << round;
  }
  for (std::size_t i = 0; i < tick.tiles.size(); ++i) ASSERT_EQ(tick.kind_at(i % 40, i / 40), tick.tiles[i].kind);
}

TEST(MapSelfChecks, FireOnABrokenCache) {
  auto g = fx::map::game(3, 2);
  sim::world::map::MapCache cache;
  Map::from_game_cached(g, cache);
  sim::core::EnvCell::Force cache_check(sim::world::map::MAPCACHE_VERIFY, true);
  sim::core::EnvCell::Force sync_check(sim::world::map::BITS38_VERIFY, true);
  cache.with_slot([](std::optional<sim::world::map::CachedMap>& slot) { slot->map->tiles[3].hot_spots ^= 1; });
  EXPECT_DEATH(Map::from_game_cached(g, cache), "QZ_MAPCACHE_VERIFY: the cached map differs from Map::from_game");
  cache.with_slot([](std::optional<sim::world::map::CachedMap>& slot) { slot->map->tiles[3].hot_spots ^= 1; });
  auto snap = Map::from_game_shared(g, cache, nullptr);
  snap.reset();
  cache.with_slot([](std::optional<sim::world::map::CachedMap>& slot) { slot->map->tiles[40].overlay = 1; });
  EXPECT_DEATH(Map::from_game_shared(g, cache, nullptr),
               "QZ_MAPCACHE_VERIFY: the shared map differs from Map::from_game");
  cache.with_slot([](std::optional<sim::world::map::CachedMap>& slot) { slot->map->tiles[40].overlay = 0; });
  cache.with_slot([](std::optional<sim::world::map::CachedMap>& slot) { slot->map->shared_kinds.bytes[9] ^= 1; });
  EXPECT_DEATH(Map::from_game_shared(g, cache, nullptr),
               "QZ_MAPCACHE_VERIFY: the shared map's kind byte of tile 9 differs from the tile");
  cache.with_slot([](std::optional<sim::world::map::CachedMap>& slot) { slot->map->shared_kinds.bytes[9] ^= 1; });
  // A loan that writes a tile past tile_mut leaves its copy wrong: the next loan sees it.
  Map::lend(g, cache, nullptr)->tiles[7].overlay = 1;
  EXPECT_DEATH(Map::lend(g, cache, nullptr), "QZ_MAPCACHE_VERIFY: the lent map differs from Map::from_game");

  Map tick = Map::from_game(g);
  tick.sync_bits38(g);
  tick.tiles[15 * 5 + 7].overlay = 1;  // (7, 5): block 4
  EXPECT_DEATH(tick.sync_bits38(g), "QZ_BITS38_VERIFY: block-version sync differs from the full re-read \\(block Some\\(4\\)\\)");
}

TEST(MapSelfChecks, SwitchValues) {
  struct Case {
    std::optional<std::string> value;
    bool cache_on, sync_on;
  };
  for (const Case& c : {Case{std::nullopt, false, false}, Case{"", false, false}, Case{"0", false, false},
                        Case{"1", true, true}, Case{"true", false, true}, Case{"false", false, true}}) {
    SCOPED_TRACE(c.value.value_or("(unset)"));
    test_support::ScopedEnv a("QZ_MAPCACHE_VERIFY", c.value);
    test_support::ScopedEnv b("QZ_BITS38_VERIFY", c.value);
    test_support::ScopedEnv k("QZ_KINDS_VERIFY", c.value);
    auto fa = sim::core::EnvCell::Force::unread(sim::world::map::MAPCACHE_VERIFY);
    auto fb = sim::core::EnvCell::Force::unread(sim::world::map::BITS38_VERIFY);
    auto fk = sim::core::EnvCell::Force::unread(sim::world::map::KINDS_VERIFY);
    EXPECT_EQ(sim::world::map::MAPCACHE_VERIFY.on(), c.cache_on);
    EXPECT_EQ(sim::world::map::BITS38_VERIFY.on(), c.sync_on);
    EXPECT_EQ(sim::world::map::KINDS_VERIFY.on(), c.sync_on);
  }
}

}  // namespace
