// The new city's map written as saved blocks and tiles.
#include "sim/city_gen/new_city/save_city.hpp"

#include <gtest/gtest.h>

namespace {

namespace sc = sim::city_gen::new_city::save_city;
namespace body = formats::save::city::body;
using sim::world::map::Tile;

Tile tile(std::uint8_t kind) {
  Tile t;
  t.kind = kind;
  return t;
}

TEST(SavedCity, KindNineBodiesAndLotKinds) {
  struct Case {
    const char* what;
    std::optional<sim::world::map::TilePos> anchor;
    std::optional<std::uint8_t> lot;
    std::size_t body;
    std::int32_t a, b;
    std::uint8_t b_44;
  };
  // The tile stored at (7, 8): its block starts at (5, 5).
  for (const Case& c : {Case{"no anchor", std::nullopt, std::nullopt, formats::save::city::body_index_of<body::Kind9>(), -1, -1, 170},
                        Case{"no anchor, lot kind", std::nullopt, 12, formats::save::city::body_index_of<body::Kind9>(), -1, -1, 12},
                        Case{"anchor inside", sim::world::map::TilePos{6, 9}, 12, formats::save::city::body_index_of<body::Kind3>(), 1, 4, 128},
                        Case{"anchor west", sim::world::map::TilePos{4, 8}, std::nullopt, formats::save::city::body_index_of<body::Kind9>(), -1, 3, 128}}) {
    Tile t = tile(9);
    t.anchor = c.anchor;
    const auto s = sc::to_saved(t, 7, 8, c.lot);
    EXPECT_EQ(s.body.index(), c.body) << c.what;
    EXPECT_EQ(s.a, c.a) << c.what;
    EXPECT_EQ(s.b, c.b) << c.what;
    const auto* k3 = std::get_if<body::Kind3>(&s.body) ? &std::get<body::Kind3>(s.body).k3
                                                        : &std::get<body::Kind9>(s.body).k3;
    EXPECT_EQ(k3->business, c.b_44) << c.what;
    EXPECT_EQ(k3->income_factor, 100);
    EXPECT_EQ(k3->w_58[1], 1);
  }
  // Kind 3 without an anchor or lot kind: 0.
  const auto s3 = sc::to_saved(tile(3), 0, 0, std::nullopt);
  EXPECT_EQ(std::get<body::Kind3>(s3.body).k3.business, 0);
  EXPECT_EQ(s3.a, -1);
}

TEST(SavedCity, StreetTilesAndBuildingFields) {
  Tile j = tile(0);
  j.flags2c = 0x10;
  j.bits30 = 0xFFFFFFFF;
  j.street_kind = 5;
  const auto sj = sc::to_saved(j, 1, 2, std::nullopt);
  ASSERT_TRUE(std::holds_alternative<body::Kind0B>(sj.body));
  EXPECT_EQ(std::get<body::Kind0B>(sj.body).bits_30.v, 0x7FFFFu);
  EXPECT_EQ(sj.b, 1);
  Tile p = tile(0);
  p.flags2c = 0x0F;
  const auto sp = sc::to_saved(p, 1, 2, std::nullopt);
  ASSERT_TRUE(std::holds_alternative<body::Kind0>(sp.body));
  EXPECT_EQ(std::get<body::Kind0>(sp.body).bits_2c[0], 0x0F);
  EXPECT_EQ(sp.b, 0);
  Tile b = tile(1);
  b.bits40 = 4660u << 8 | 1;
  b.bits38 = 0x4000 | 0x7FF << 3 | 5;
  b.building_type = 321;
  b.overlay = 7;
  const auto sb = sc::to_saved(b, 3, 4, std::nullopt);
  const auto& bd = std::get<body::Kind1>(sb.body).building;
  EXPECT_EQ(bd.bits_40_hi, 4660);
  EXPECT_EQ(bd.bits_40_lo, 128);
  EXPECT_EQ(bd.bits_38_a, 5);
  EXPECT_EQ(bd.bits_38_b, 0x7FF);
  EXPECT_EQ(bd.bits_38_c, 1);
  EXPECT_EQ(sb.base.path_c, 321);
  EXPECT_EQ(sb.base.overlay, 7);
  EXPECT_EQ(sb.base.own_x, 3);
  EXPECT_EQ(sb.base.own_kind, 1);
  // Read back, the map tile's fields return.
  const Tile back = Tile::from_saved(sb);
  EXPECT_EQ(back.bits40, b.bits40);
  EXPECT_EQ(back.bits38, b.bits38);
  Tile k7 = tile(7);
  k7.sub44 = 2;
  EXPECT_EQ(std::get<body::Kind7>(sc::to_saved(k7, 0, 0, std::nullopt).body).v_44[0], 2u);
  EXPECT_TRUE(std::holds_alternative<body::Plain>(sc::to_saved(tile(13), 0, 0, std::nullopt).body));
}

TEST(SavedCity, BlocksWithReplacementPositionsAndMarks) {
  sim::world::map::Map m;
  m.width = 2;
  m.height = 1;
  m.blocks = {{15, 80}, {7, 3}};
  m.tiles.assign(50, tile(13));
  m.tiles[1 * 10 + 7] = tile(7);  // (7, 1)
  m.tiles[2 * 10 + 1] = tile(7);                      // (1, 2)
  m.own_xy[2 * 10 + 1] = {30, 31};
  std::vector<std::pair<std::int32_t, std::int32_t>> asked;
  const auto blocks = sc::to_saved_blocks_with(
      m,
      [&](std::int32_t x, std::int32_t y) {
        asked.emplace_back(x, y);
        return std::nullopt;
      },
      [](std::int32_t x, std::int32_t y) { return (x == 7 && y == 1) || (x == 0 && y == 0); });
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].block_type, 15u);
  EXPECT_EQ(blocks[0].land_value, 80);
  EXPECT_EQ(blocks[1].protection[0], 2);
  // Saved tiles lie row by row: tile 5 * 2 + 1 of block 0 is (1, 2).
  EXPECT_EQ(blocks[0].tiles[11].base.own_x, 30);
  EXPECT_EQ(blocks[0].tiles[11].base.own_y, 31);
  EXPECT_EQ(asked.size(), 50u);
  EXPECT_EQ(asked[11], (std::pair<std::int32_t, std::int32_t>{1, 2}));
  // The marked kind-7 tile (7, 1) takes 999; the marked plain one is unchanged.
  EXPECT_EQ(std::get<body::Kind7>(blocks[1].tiles[7].body).v_44[1], 999u);
  EXPECT_TRUE(std::holds_alternative<body::Plain>(blocks[0].tiles[0].body));
  EXPECT_EQ(std::get<body::Kind7>(blocks[0].tiles[11].body).v_44[1], 0u);
}

}  // namespace

#include "sim/core/rng.hpp"
#include "synth/lot_bed.hpp"

namespace {

namespace nb = sim::economy::new_business;

nb::Look look(std::uint16_t number, std::uint16_t w) { return nb::Look{{w, w}, {1, 2}, number, 7, 8}; }

// Two blocks in a row; every tile's building type is the first type of
// look group 3 plus 1; tile 0 of block 1 already has a look.
formats::save::city::City looks_city(const sim::world::assets::GameAssets& a) {
  formats::save::city::City c;
  c.width = 2;
  c.height = 1;
  std::vector<formats::save::city::Block> blocks(2);
  for (auto& b : blocks)
    for (auto& t : b.tiles) t.base.path_c = static_cast<std::uint16_t>(a.look_starts.at(3) + 1);
  blocks[1].tiles[0].base.path_words = {5};
  c.blocks = formats::save::city::Blocks::from(std::move(blocks));
  return c;
}

TEST(FillLooks, HeadquartersThenLotLayerThenGenerated) {
  const synth::lot_bed::Bed bed;
  const std::uint16_t type = static_cast<std::uint16_t>(bed.assets.look_starts.at(3) + 1);
  std::vector<std::array<std::optional<nb::Look>, 25>> lots(2);
  lots[0][0] = look(type, 11);           // tile 0 of block 0
  lots[0][5] = look(type, 12);           // tile 1 (column by column)
  lots[0][10] = look(type + 1, 13);      // tile 2: another building type
  const std::vector<sc::HqLook> hq{{1, 0, look(0, 21)}, {1, 0, look(0, 22)}};
  auto city = looks_city(bed.assets);
  const auto g0 = city.blocks.generation();
  sc::fill_looks(city, bed.views, hq, lots, 99);
  EXPECT_GT(city.blocks.generation(), g0);
  const auto& t = city.blocks[0].tiles;
  EXPECT_EQ(std::vector<std::uint16_t>(t[0].base.path_words.begin(), t[0].base.path_words.end()),
            (std::vector<std::uint16_t>{11, 11}));
  EXPECT_EQ(t[0].base.path_e, 7);
  EXPECT_EQ(t[0].base.path_10, 8);
  // The first headquarters entry of the tile wins over the lot layer.
  EXPECT_EQ(t[1].base.path_words[0], 21);
  // Tile 2's lot look is of another type: a look is generated from group 3
  // on the private stream, in tile order (tiles 2 to 24 of block 0, then
  // 1 to 24 of block 1).
  sim::core::rng::GameRng r{99u ^ 0x5EED100Cu};
  nb::Look want;
  ASSERT_TRUE(nb::look_generate(bed.views, want, 3, 1, 2, 2, r));
  EXPECT_EQ(std::vector<std::uint16_t>(t[2].base.path_words.begin(), t[2].base.path_words.end()), want.words);
  EXPECT_EQ(t[2].base.path_e, want.colour_1);
  // A tile that had a look keeps it.
  EXPECT_EQ(std::vector<std::uint16_t>(city.blocks[1].tiles[0].base.path_words.begin(),
                                       city.blocks[1].tiles[0].base.path_words.end()),
            (std::vector<std::uint16_t>{5}));
  // The same seed on an equal city gives the same looks.
  auto again = looks_city(bed.assets);
  sc::fill_looks(again, bed.views, hq, lots, 99);
  EXPECT_EQ(again.blocks, city.blocks);
}

}  // namespace
