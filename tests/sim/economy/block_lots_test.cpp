#include "sim/economy/block_lots.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "sim/support/kit_fx.hpp"
#include "sim/support/lot_fx.hpp"
#include "sim/support/rules_fx.hpp"
#include "sim/economy/tile_sale.hpp"
#include "sim/map/tile_controller.hpp"

namespace {

using namespace rules_fx;
using namespace sim::economy::block_lots;
using sim::map::tile_controller::controller_of;

constexpr std::uint32_t BLOCK = 4;  // column 1, row 1 of a 3 x 2 city

// Records: class 0 is 0 to 69, class 1 70 to 144, classes 2 to 7 one each
// from 145 (146 the type-6 building, 148 the charity, 150 the houses).
// Sizes: 1, but 5 (3), 9 (8), 31 (8), 100 (9), 146 (9), 147 (9), 150 (9).
World lot_world() {
  World wd = lot_fx::lot_city(3, 2, 1);
  auto& e = wd.game.economy;
  e.businesses.resize(151);
  for (auto& b : e.businesses) {
    b.raw_07[4] = 1;
    b.v_29 = 1000;
    b.w_46 = 77;
  }
  for (std::size_t i : {5}) e.businesses[i].raw_07[4] = 3;
  for (std::size_t i : {9, 31}) e.businesses[i].raw_07[4] = 8;
  for (std::size_t i : {100, 146, 147, 150}) e.businesses[i].raw_07[4] = 9;
  const std::uint32_t starts[] = {0, 70, 145, 146, 147, 148, 149, 150};
  const std::uint32_t sizes[] = {70, 75, 1, 1, 1, 1, 1, 1};
  for (std::size_t c = 0; c < 8; ++c) {
    e.group_starts[c] = starts[c];
    e.group_sizes[c] = sizes[c];
  }
  wd.assets.emplace();
  look_assets(*wd.assets);
  number_constants(wd);
  wd.saved_layout = true;
  p::Actor proto;
  proto.bits_24.v.assign(13, 9);
  proto.bits_24b = 3;
  wd.lists.rows[8] = {wd.add_object(Class::Actor, w::object::ObjData(proto))};
  wd.person_counter = 60;
  return wd;
}

city::Tile& tile(World& wd, std::uint32_t t) { return sim::map::tile_controller::tile_mut(wd, BLOCK, t); }
const city::Tile& tile_c(const World& wd, std::uint32_t t) { return wd.game.city.blocks[BLOCK].tiles[t]; }
std::uint32_t type_of(const World& wd) { return wd.game.city.blocks[BLOCK].block_type; }

void make_business(World& wd, std::uint32_t t, std::uint8_t record, std::int32_t a = -1, std::int32_t b = -1) {
  auto& x = tile(wd, t);
  x.kind = 3;
  x.base.own_kind = 3;
  x.a = a;
  x.b = b;
  city::body::Kind3 body;
  body.building.pause = 1;
  body.k3.business = record;
  x.body = body;
}

// Cells of the block's kind-3 tiles that belong to the anchor cell.
std::vector<std::uint32_t> parts_of(const World& wd, std::uint32_t anchor) {
  std::vector<std::uint32_t> out;
  for (std::uint32_t c = 0; c < 25; ++c) {
    const auto& t = tile_c(wd, c);
    if (t.kind == 3 && t.a == static_cast<std::int32_t>(anchor % 5) && t.b == static_cast<std::int32_t>(anchor / 5))
      out.push_back(c);
  }
  return out;
}

// Cells of the ring's kind-3 tiles that are their own anchors.
std::vector<std::uint32_t> ring_anchors(const World& wd) {
  std::vector<std::uint32_t> out;
  for (std::uint32_t t : {6u, 7u, 8u, 11u, 13u, 16u, 17u, 18u})
    if (tile_c(wd, t).kind == 3 && tile_c(wd, t).a == -1) out.push_back(t);
  return out;
}

void expect_own_positions(const World& wd) {
  for (std::uint32_t t = 0; t < 25; ++t) {
    EXPECT_EQ(tile_c(wd, t).base.own_x.v, 5 + t % 5) << t;
    EXPECT_EQ(tile_c(wd, t).base.own_y.v, 5 + t / 5) << t;
  }
}

TEST(LotBuild, NothingOnAStreetOrForAMissingRecord) {
  World wd = lot_world();
  tile(wd, 11).kind = 0;
  const auto generation = wd.game.city.blocks.generation();
  EXPECT_EQ(lot_build(wd, BLOCK, 1, 2, 3), LotResult(std::nullopt));
  EXPECT_EQ(wd.game.city.blocks.generation(), generation);
  EXPECT_EQ(lot_build(wd, BLOCK, 2, 1, 200), LotResult(std::unexpected("record out of range")));
}

TEST(LotBuild, AOneTileBusinessWithItsOwner) {
  World wd = lot_world();
  tile(wd, 3).base.own_x = 999;
  // The set-up drawn from state 6: the record's look of class 3, an owner
  // over the world's kit, the share and the second value, for a price of 1000.
  World twin = wd;
  auto kit = sim::people::spawn::person_kit(twin);
  ASSERT_TRUE(kit);
  sim::economy::new_business::Look look;
  sim::economy::new_business::BusinessSetup setup;
  sim::core::rng::GameRng rng{6};
  sim::economy::new_business::business_setup(setup, 12, 2, 2, false, 1000, twin.assets->views(), 0, look, *kit, rng);
  wd.rng.state = 6;
  const auto r = lot_build(wd, BLOCK, 1, 2, 12);
  EXPECT_EQ(r, LotResult(std::uint8_t{1}));
  // The set-up's draws, then the block type's.
  EXPECT_EQ(wd.rng.state, advanced(6, look_draws(2) + OWNER_DRAWS + 2 + 1));
  EXPECT_EQ(wd.rng.state, advanced(rng.state, 1));
  EXPECT_GE(type_of(wd), 15u);
  EXPECT_LE(type_of(wd), 18u);
  const auto& t = tile_c(wd, 11);
  EXPECT_EQ(t.kind, 3);
  EXPECT_EQ(t.a, -1);
  EXPECT_EQ(t.base.own_kind, 3);
  EXPECT_EQ(look_of(t), "3 12 2");
  EXPECT_EQ(t.base.path_words, look.words);
  EXPECT_EQ(t.base.path_c, 612);
  const auto* body = std::get_if<city::body::Kind3>(&t.body);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->building.bits_38_b, 256);
  EXPECT_EQ(body->k3.business, 12);
  EXPECT_EQ(body->k3.protection_fee, 77);
  EXPECT_EQ(body->k3.trend, 8);
  EXPECT_EQ(body->k3.b_51, 1);
  EXPECT_EQ(body->k3.w_58.v, (std::vector<std::uint16_t>{0, 1, 0, 0}));
  EXPECT_EQ(body->k3.cash, static_cast<std::uint32_t>(setup.price));
  EXPECT_EQ(setup.price, 1000 * setup.share / 100);
  EXPECT_EQ(body->k3.share, setup.share);
  EXPECT_EQ(body->k3.income_factor, setup.second);
  EXPECT_EQ(wd.game.economy.businesses[12].held, 64u);

  const auto owner = controller_of(wd, BLOCK, 11);
  ASSERT_TRUE(owner);
  EXPECT_EQ(sim::map::tile_controller::owner_of(wd, BLOCK, 11), std::nullopt);
  const auto& a = actor(wd, *owner);
  EXPECT_EQ(a.base.pos, (o::Pos{6, 7, 48, 48}));
  EXPECT_EQ(a.base.kind, 15);
  EXPECT_EQ(a.spot_x.v, 6);
  EXPECT_EQ(a.spot_y.v, 7);
  EXPECT_EQ(a.bits_24b, 0);
  EXPECT_EQ(a.game_id, 60u);
  EXPECT_EQ(setup.actor.game_id, 60u);
  p::Actor drawn = a;
  sim::economy::tile_sale::write_owner(drawn, setup.actor, 1);
  EXPECT_TRUE(a == drawn);
  EXPECT_EQ(a.bits_24.v[12], setup.actor.flags >> 1);  // the face group after the shift of 1
  EXPECT_EQ(wd.lists.rows[8].back(), *owner);
  EXPECT_EQ(wd.person_counter, 61u);
  expect_own_positions(wd);
}

TEST(LotBuild, OneTileBusinessChecksInOrder) {
  struct Case {
    const char* what;
    std::function<void(World&)> edit;
    std::uint32_t x, y;
    std::uint8_t record;
    LotResult result;
    std::size_t draws;
  };
  const Case cases[] = {
      {"the centre lot", [](World&) {}, 2, 2, 12, std::nullopt, 0},
      {"the centre lot without assets", [](World& wd) { wd.assets.reset(); }, 2, 2, 12, std::nullopt, 0},
      {"not an empty lot", [](World& wd) { tile(wd, 11).body = city::body::Kind2{}; }, 1, 2, 12,
       std::unexpected("not a kind-1 lot"), look_draws(2) + OWNER_DRAWS + 2 + 1},
      {"without assets", [](World& wd) { wd.assets.reset(); }, 1, 2, 12, std::unexpected("no data-file tables"), 0},
      {"a record of another size", [](World&) {}, 1, 2, 7, std::uint8_t{0}, 0},
  };
  for (const auto& c : cases) {
    World wd = lot_world();
    wd.game.economy.businesses[7].raw_07[4] = 2;
    c.edit(wd);
    wd.rng.state = 6;
    auto r = lot_build(wd, BLOCK, c.x, c.y, c.record);
    if (c.result && *c.result == std::uint8_t{0}) {
      EXPECT_EQ(r, LotResult(std::nullopt)) << c.what;
      expect_own_positions(wd);  // still the last step
    } else {
      EXPECT_EQ(r, c.result) << c.what;
    }
    EXPECT_EQ(wd.rng.state, advanced(6, c.draws)) << c.what;
    if (c.draws) { EXPECT_GE(type_of(wd), 15u) << c.what; }  // redrawn before the failure
  }
}

TEST(LotBuild, BuildLotRefusesWhatItDoesNotBuild) {
  struct Case {
    std::uint8_t record;
    const char* message;
  };
  const Case cases[] = {
      {5, "size-3 builder 0x552910"},
      {31, "size-8/9 builders (0x552170, 0x5534A0, 0x5532D0, 0x553670, 0x545A40)"},
      {148, "kind-7 tile (record first[5], 0x55E740)"},
      {151, "record out of range"},
  };
  for (const auto& c : cases) {
    World wd = lot_world();
    EXPECT_EQ(sim::economy::block_lots::build_lot(wd, BLOCK, 11, 7, c.record), sim::economy::block_lots::BuildLotResult(std::unexpected(c.message)));
  }
  // Without an actor to copy no owner is made; the lot's link has no controller.
  World wd = lot_world();
  wd.lists.rows[8].clear();
  const auto objects = wd.objects.size();
  auto r = sim::economy::block_lots::build_lot(wd, BLOCK, 11, 7, 12);
  ASSERT_TRUE(r && *r);
  EXPECT_EQ((*r)->owner, std::nullopt);
  EXPECT_EQ(wd.objects.size(), objects);
  ASSERT_TRUE(wd.tile_links.find(BLOCK, 11));
  EXPECT_TRUE(wd.tile_links.find(BLOCK, 11)->controller.is_null());
}

TEST(LotBuild, Charity) {
  World wd = lot_world();
  wd.game.city.blocks.get_mut(BLOCK)->block_type = 16;
  wd.rng.state = 6;
  EXPECT_EQ(lot_build(wd, BLOCK, 3, 1, 148), LotResult(std::uint8_t{1}));
  // The charity on tile 8 with its look of class 7 and its owner, who is
  // moved onto the lot.
  const auto& t = tile_c(wd, 8);
  EXPECT_EQ(t.kind, 7);
  EXPECT_EQ(look_of(t), "7 0 2");
  const auto owner = controller_of(wd, BLOCK, 8);
  ASSERT_TRUE(owner);
  EXPECT_EQ(actor(wd, *owner).base.pos, (o::Pos{8, 6, 48, 48}));
  EXPECT_EQ(type_of(wd), 16u);  // already 15 to 18: no draw
  EXPECT_EQ(wd.rng.state, advanced(6, look_draws(2) + OWNER_DRAWS));
}

TEST(LotBuild, ThreeTileShop) {
  World wd = lot_world();
  const ObjId a = wd.add_object(Class::Actor, w::object::ObjData(p::Actor{}));
  sim::map::tile_controller::link_of(wd, BLOCK, 6).controller = w::object::To{a};
  sim::map::tile_controller::link_of(wd, BLOCK, 8).controller = w::object::To{a};
  wd.game.economy.businesses[3].raw_07[4] = 3;  // a size-3 record without shop parts
  EXPECT_EQ(lot_build(wd, BLOCK, 1, 1, 3), LotResult(std::unexpected("size-3 record without a 0x552910 part table")));
  EXPECT_FALSE(controller_of(wd, BLOCK, 6));  // the tiles were freed before the builder ran
  EXPECT_EQ(wd.obj(a).data.actor()->bits_24b, 3);  // their controller retired, once in the graveyard
  EXPECT_EQ(std::ranges::count(wd.lists.rows[11], a), 1);

  // From corner 4 clockwise: (3, 3), (2, 3), (1, 3), the anchor in the middle.
  wd.obj_mut(a).data.actor()->base.pos = o::Pos{1, 2, 48, 48};
  for (std::uint32_t t : {16u, 17u, 18u})
    sim::map::tile_controller::link_of(wd, BLOCK, t).controller = w::object::To{a};
  wd.rng.state = 6;
  EXPECT_EQ(lot_build(wd, BLOCK, 3, 3, 5), LotResult(std::uint8_t{3}));
  EXPECT_EQ(parts_of(wd, 17), (std::vector<std::uint32_t>{16, 18}));
  EXPECT_EQ(look_of(tile_c(wd, 17)), "3 5 2");
  EXPECT_EQ(look_of(tile_c(wd, 16)), "11 18 2");
  EXPECT_EQ(look_of(tile_c(wd, 18)), "11 18 2");
  // The mode, the anchor's look, owner and two values, the parts' looks
  // from the anchor's words; the block type.
  EXPECT_EQ(wd.rng.state, advanced(6, 1 + look_draws(2, false) + OWNER_DRAWS + 2 + 2 * 3 + 1));
  // The lots lost their controller before the builder ran; the new owner is
  // moved to each lot in turn and ends on the last, (3, 3).
  EXPECT_EQ(actor(wd, a).base.pos, (o::Pos{1, 2, 48, 48}));
  const auto owner = controller_of(wd, BLOCK, 17);
  ASSERT_TRUE(owner);
  EXPECT_NE(*owner, a);
  EXPECT_EQ(actor(wd, *owner).base.pos, (o::Pos{8, 8, 48, 48}));
}

TEST(LotBuild, BigBuildingFreesTheRingAndClearsTheObstacle) {
  World wd = lot_world();
  make_business(wd, 7, 3);  // a one-tile business on the ring: the obstacle
  wd.game.city.blocks.get_mut(BLOCK)->block_type = 20;
  EXPECT_EQ(lot_build(wd, BLOCK, 2, 1, 31), LotResult(std::uint8_t{8}));
  // The whole ring, the obstacle's tile 7 with it, is the building: an
  // anchor and seven parts; the centre stays a lot.
  const auto anchors = ring_anchors(wd);
  ASSERT_EQ(anchors.size(), 1u);
  EXPECT_EQ(parts_of(wd, anchors[0]).size(), 7u);
  EXPECT_EQ(look_of(tile_c(wd, anchors[0])), "3 31 2");
  EXPECT_EQ(tile_c(wd, 12).kind, 1);
  EXPECT_EQ(type_of(wd), 49u);
  expect_own_positions(wd);
}

TEST(LotBuild, BigBuildingFailures) {
  struct Case {
    std::uint8_t record;
    std::uint32_t type;
    bool assets;
    const char* message;
  };
  const Case cases[] = {
      {150, 4, true, "Block_set_type 0x545A40 (record first[7]) for a non-residential type"},
      {9, 0, true, "size-8 record without a builder"},
      {147, 0, true, "size-8/9 record outside the builders' ranges"},
      {31, 0, false, "no data-file tables"},
  };
  for (const auto& c : cases) {
    World wd = lot_world();
    if (!c.assets) wd.assets.reset();
    wd.game.city.blocks.get_mut(BLOCK)->block_type = c.type;
    const auto generation = wd.game.city.blocks.generation();
    EXPECT_EQ(lot_build(wd, BLOCK, 2, 1, c.record), LotResult(std::unexpected(c.message)));
    EXPECT_EQ(type_of(wd), c.type);
    EXPECT_EQ(wd.game.city.blocks.generation(), generation);  // nothing changed
  }
}

TEST(LotBuild, Houses) {
  World wd = lot_world();
  wd.game.city.blocks.get_mut(BLOCK)->land_value = 33;
  wd.game.city.blocks.get_mut(BLOCK)->block_type = 39;
  EXPECT_EQ(lot_build(wd, BLOCK, 2, 1, 150), LotResult(std::uint8_t{9}));
  // Houses round an anchor of kind 9 at (1, 2) or (3, 2).
  EXPECT_TRUE(tile_c(wd, 11).kind == 9 || tile_c(wd, 13).kind == 9);
  EXPECT_EQ(type_of(wd), 39u);
  EXPECT_EQ(wd.game.city.blocks[BLOCK].land_value, 33);
  EXPECT_EQ(tile_c(wd, 2).base.overlay, 1);
  EXPECT_EQ(tile_c(wd, 7).base.overlay, 0);
  EXPECT_EQ(look_of(tile_c(wd, 7)), "12 0 2");
  EXPECT_EQ(tile_c(wd, 12).base.overlay, 1);
  EXPECT_EQ(tile_c(wd, 17).base.overlay, 0);
  EXPECT_EQ(look_of(tile_c(wd, 17)), "12 0 2");
  EXPECT_EQ(tile_c(wd, 22).base.overlay, 1);

  World low = lot_world();
  low.game.city.blocks.get_mut(BLOCK)->block_type = 2;
  const std::uint32_t houses = std::array<std::uint32_t, 3>{2, 1, 3}[sim::core::rng::GameRng{low.rng.state}.next() % 3];
  EXPECT_EQ(lot_build(low, BLOCK, 2, 1, 150), LotResult(std::uint8_t{9}));
  EXPECT_EQ(type_of(low), houses);  // the houses' type

  // Houses that cannot be built: a low type is kept, type 39 leaves the
  // builders' 58.
  sim::economy::building_construct::FreedTiles centre{};
  centre[12] = 1;
  EXPECT_FALSE(set_type_houses(wd, BLOCK, 2, centre));
  EXPECT_EQ(type_of(wd), 2u);
  wd.game.city.blocks.get_mut(BLOCK)->block_type = 58;
  EXPECT_FALSE(set_type_houses(wd, BLOCK, 39, centre));
  EXPECT_EQ(type_of(wd), 58u);
}

TEST(LotBuild, ClassOneBuildingAndTheTypeSixBlock) {
  World wd = lot_world();
  auto& kept = tile(wd, 13);  // another building on the ring keeps its link until the inner links go
  kept.kind = 2;
  kept.body = city::body::Kind2{};
  const ObjId a = wd.add_object(Class::Actor, w::object::ObjData(p::Actor{}));
  sim::map::tile_controller::link_of(wd, BLOCK, 13).controller = w::object::To{a};
  wd.rng.state = 6;
  EXPECT_EQ(lot_build(wd, BLOCK, 1, 1, 100), LotResult(std::uint8_t{9}));
  // A class-1 building: an anchor on the ring, the other seven and the centre its parts.
  const auto anchors = ring_anchors(wd);
  ASSERT_EQ(anchors.size(), 1u);
  EXPECT_EQ(parts_of(wd, anchors[0]).size(), 8u);
  EXPECT_EQ(tile_c(wd, anchors[0]).base.path_c, 600 + 100);
  EXPECT_TRUE(wd.tile_links.find(BLOCK, 13)->controller.is_null());
  EXPECT_EQ(wd.obj(a).data.actor()->bits_24b, 0);  // not retired
  EXPECT_EQ(std::ranges::count(wd.lists.rows[11], a), 0);
  // The type is the last draw's.
  EXPECT_EQ(type_of(wd), 11 + (sim::core::rng::GameRng{state_before_draw(wd.rng.state)}.next() & 3));

  World six = lot_world();
  EXPECT_EQ(lot_build(six, BLOCK, 1, 1, 146), LotResult(std::uint8_t{9}));
  EXPECT_EQ(type_of(six), 10u);
  EXPECT_EQ(six.game.economy.businesses[146].held, 64u);
  for (std::uint32_t t : {6u, 12u, 18u}) {
    EXPECT_EQ(tile_c(six, t).kind, 6);
    EXPECT_TRUE(std::holds_alternative<city::body::Kind6>(tile_c(six, t).body));
  }
  for (std::uint32_t t : {6u, 7u, 8u, 11u, 12u, 13u, 16u, 17u, 18u}) EXPECT_EQ(look_of(tile_c(six, t)), "6 0 2") << t;
}

TEST(TileClear, AThreeTileBusiness) {
  World wd = lot_world();
  make_business(wd, 6, 5);
  make_business(wd, 7, 5, 1, 1);
  make_business(wd, 8, 5, 1, 1);
  sim::economy::buildings::building_of(tile(wd, 7).body)->pause = 4;
  wd.game.economy.businesses[5].held = 128;
  EXPECT_EQ(tile_clear_building(wd, BLOCK, 2, 1), 3u);
  EXPECT_EQ(wd.game.economy.businesses[5].held, 64u);
  for (std::uint32_t t : {6u, 7u, 8u}) {
    const auto& x = tile_c(wd, t);
    EXPECT_EQ(x.kind, 1);
    EXPECT_EQ(x.base.own_kind, 1);
    EXPECT_EQ(x.a, -1);
    const auto* b = std::get_if<city::body::Kind1>(&x.body);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->building.pause, 4);  // the group of the tile asked for
    EXPECT_EQ(b->building.bits_28, 16);
  }
}

void make_kind(World& wd, std::uint32_t t, std::uint8_t kind, city::TileBody body, std::size_t parts,
               std::uint8_t bits_38_a = 0) {
  auto& x = tile(wd, t);
  x.kind = kind;
  x.base.path_words.assign(parts, 1);
  x.base.path_12 = 0;
  x.body = std::move(body);
  sim::economy::buildings::building_of(x.body)->bits_38_a = bits_38_a;
}

TEST(TileClear, KindSixToEightMarkTheirTiles) {
  World wd = lot_world();
  make_kind(wd, 0, 6, city::body::Kind6{}, 3, 3);
  make_kind(wd, 1, 6, city::body::Kind6{}, 12, 0x0B);
  make_kind(wd, 2, 6, city::body::Kind6{}, 2);
  city::body::Kind7 k7;
  k7.v_44[0] = 1;
  make_kind(wd, 3, 7, k7, 2);
  make_kind(wd, 4, 7, city::body::Kind7{}, 2);
  wd.game.economy.businesses[146].held = 128;
  EXPECT_EQ(tile_clear_building(wd, BLOCK, 2, 0), 0u);
  EXPECT_EQ(tile_c(wd, 0).base.path_12, 7);
  EXPECT_EQ(tile_c(wd, 1).base.path_12, 255);
  EXPECT_EQ(tile_c(wd, 2).base.path_12, 1);
  EXPECT_EQ(tile_c(wd, 3).base.path_12, 0);
  EXPECT_EQ(wd.game.economy.businesses[146].held, 64u);
  EXPECT_EQ(tile_clear_building(wd, BLOCK, 2, 0), 0u);
  EXPECT_EQ(wd.game.economy.businesses[146].held, 0u);
  EXPECT_EQ(tile_clear_building(wd, BLOCK, 2, 0), 0u);
  EXPECT_EQ(wd.game.economy.businesses[146].held, 0u);  // below 64: kept

  // Kind 7 with a record offset marks every kind-7 tile; without one only itself.
  wd.game.economy.businesses[149].held = 64;
  EXPECT_EQ(tile_clear_building(wd, BLOCK, 3, 0), 0u);
  EXPECT_EQ(tile_c(wd, 4).base.path_12, 1);
  EXPECT_EQ(wd.game.economy.businesses[149].held, 0u);
  tile(wd, 3).base.path_12 = 0;
  tile(wd, 4).base.path_12 = 0;
  wd.game.economy.businesses[148].held = 64;
  EXPECT_EQ(tile_clear_building(wd, BLOCK, 4, 0), 0u);
  EXPECT_EQ(tile_c(wd, 3).base.path_12, 0);
  EXPECT_EQ(tile_c(wd, 4).base.path_12, 1);
  EXPECT_EQ(wd.game.economy.businesses[148].held, 0u);

  // Other kinds: nothing.
  EXPECT_EQ(tile_clear_building(wd, BLOCK, 0, 4), 0u);
}

TEST(MoveController, ToTheLotWithTheDockAfter) {
  World wd = lot_world();
  const ObjId a = wd.add_object(Class::Actor, w::object::ObjData(p::Actor{}));
  make_business(wd, 6, 3);
  make_business(wd, 7, 3, 1, 1);  // a part of tile 6's building
  sim::map::tile_controller::link_of(wd, BLOCK, 6).controller = w::object::To{a};
  wd.game.city.blocks.get_mut(BLOCK)->block_type = 7;  // a block that takes a dock group
  wd.assets->people_looks = kit_fx::assets(64).people_looks;  // for the dock group's people
  move_controller(wd, BLOCK, 11, true);  // lot 11 is tile 7
  EXPECT_EQ(actor(wd, a).base.pos, (o::Pos{7, 6, 48, 48}));
  ASSERT_EQ(wd.lists.rows[3].size(), 1u);
  EXPECT_EQ(wd.obj(wd.lists.rows[3][0]).data.get<Class::DockGroup>()->pos, (o::Pos{7, 6, 48, 48}));
  const auto objects = wd.objects.size();
  wd.dead.insert(a);
  move_controller(wd, BLOCK, 6, true);
  move_controller(wd, BLOCK, 0, true);  // no link
  EXPECT_EQ(actor(wd, a).base.pos, (o::Pos{7, 6, 48, 48}));
  EXPECT_EQ(wd.objects.size(), objects);
}

}  // namespace
