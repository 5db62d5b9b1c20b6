#include "sim/map/plan_overlay.hpp"

#include <gtest/gtest.h>

#include "formats/save/objects/gang.hpp"
#include "sim/gangs/roster_fx.hpp"
#include "sim/support/city_fx.hpp"

namespace {

using namespace roster_fx;
namespace po = sim::map::plan_overlay;
namespace city = formats::save::city;

constexpr std::uint32_t W = 4, H = 4;

// The roster gang (slot 0) and a rival gang (slot 1) on a 4 x 4-block city
// of streets.
World overlay_world(std::size_t slots = 2) {
  Builder b = gang_builder();
  for (std::size_t s = 1; s < slots; ++s) {
    ObjId g = b.add(Class::Gang, static_cast<std::uint32_t>(2000 + s));
    b[g].data.get<Class::Gang>()->gang_index = static_cast<std::uint8_t>(s);
  }
  World w = b.world();
  World c = city_fx::city_of(W, H);
  w.game.city = std::move(c.game.city);
  w.gang_slots.resize(slots);
  for (std::size_t s = 0; s < slots; ++s) w.gang_slots[s].gang = s == 0 ? GANG : static_cast<ObjId>(FREE + s);
  w.tile_people.lists = sim::world::tile_people::TileLists(W, H);
  return w;
}

// A building of the kind on plot tile t of block b, known to the gangs of `known`.
void build(World& w, std::uint32_t b, std::uint32_t t, std::uint8_t kind, std::uint8_t known,
           city::TileBody body = city::body::Kind1{}) {
  auto& tile = w.game.city.blocks.get_mut(b)->tiles.v[t];
  tile.kind = kind;
  tile.a = -1;
  tile.body = std::move(body);
  std::visit([&](auto& v) {
    if constexpr (requires { v.building; }) v.building.bits_28 = known;
  }, tile.body);
}

void control(World& w, std::uint32_t b, std::uint32_t t, Ref controller, Ref owner = Null{}) {
  w.tile_links.push_link(sim::world::TileLink{b, static_cast<std::uint8_t>(t), controller, owner});
}

constexpr std::uint32_t PLOT0 = 6;  // plot index 0: column 1, row 1

TEST(PlanOverlay, ABlockWithoutBuildings) {
  World w = overlay_world();
  const auto out = po::blocks(w, 0);
  ASSERT_EQ(out.size(), W * H);
  EXPECT_EQ(out[5].lots, po::Plots{});
  EXPECT_EQ(out[5].security, 255);
  EXPECT_EQ(out[5].attitude, 0);
  EXPECT_FALSE(out[5].known);
}

TEST(PlanOverlay, PlotsTypesControllersAndGuards) {
  World w = overlay_world();
  w.plot_type_bases = {100, 200, 300, 600, 700, 800, 900, 1000};
  city::body::Kind2 k2;
  k2.k2.business = 7;
  build(w, 5, PLOT0, 2, 0, k2);          // kind 2, unknown to the player
  build(w, 5, PLOT0 + 1, 2, 1, k2);      // kind 2, known to gang 0
  build(w, 5, PLOT0 + 2, 1, 0b11);       // held by the gang's lieutenant, known to gangs 0 and 1
  w.wide_bits.tile_known_bits[5u << 5 | (PLOT0 + 2)] = 0b10;  // gang 5 knows it too
  auto& a = w.obj_mut(LT).data.actor()->hostility;
  a[0] = 10;
  w.obj_mut(LT).data.actor()->fear[0] = 15;
  control(w, 5, PLOT0 + 2, To{LT}, To{GANG});
  w.obj_mut(LT).links.push_back(Link{"+0x74", {0, 0, 0}, To{GANG}});
  // Guards on the plot's tile: 17 squad hoods, counted at most 15; the
  // police and a free person do not count for the gang.
  const std::int16_t gx = 5 * 1 + 3, gy = 5 * 1 + 1;
  for (int k = 0; k < 17; ++k) w.tile_people.join(k % 2 ? SQUAD_A : SQUAD_B, gx, gy);  // the list holds ids once
  w.tile_people.join(POOL_A, gx, gy);
  w.tile_people.join(FREE, gx, gy);
  const auto out = po::blocks(w, 0);
  const auto& lots = out[5].lots;
  EXPECT_EQ(lots[0].true_type, 207);
  EXPECT_EQ(lots[0].shown_type, 100);
  EXPECT_EQ(lots[1].shown_type, 207);
  const po::LotOverlay held = lots[2];
  EXPECT_EQ(held.kind, 1);
  EXPECT_EQ(held.true_type, 100);
  EXPECT_EQ(held.known_by, 0b100011);
  EXPECT_TRUE(held.controlled);
  EXPECT_EQ(held.attitude, 125);  // 128 + floor(-5 / 2)
  EXPECT_EQ(held.controller_gang, 0);
  EXPECT_EQ(held.owner_gang, 0);
  EXPECT_TRUE(held.viewer_controls && held.viewer_owns && held.viewer_holds);
  EXPECT_EQ(held.guards, 3);  // the two squad hoods and the pool hood; FREE has no gang
  EXPECT_EQ(out[5].security, 3);
  EXPECT_EQ(out[5].attitude, 125);
  EXPECT_TRUE(out[5].known);
  // The rival sees the same plot as not its own.
  const auto rival = po::blocks(w, 1)[5].lots[2];
  EXPECT_FALSE(rival.viewer_holds);
  EXPECT_EQ(rival.controller_gang, 0);
}

TEST(PlanOverlay, PartsOfOtherBuildingsAndTheGuardsOfNoGang) {
  World w = overlay_world();
  build(w, 0, PLOT0, 3, 1, city::body::Kind3{});
  build(w, 0, PLOT0 + 1, 3, 0, city::body::Kind3{});
  w.game.city.blocks.get_mut(0)->tiles.v[PLOT0 + 1].a = 1;  // part of the building at (1, 1)
  w.game.city.blocks.get_mut(0)->tiles.v[PLOT0 + 1].b = 1;
  control(w, 0, PLOT0, To{GANG});
  const auto out = po::blocks(w, 0);
  EXPECT_FALSE(out[0].lots[0].part_of_other);
  EXPECT_TRUE(out[0].lots[1].part_of_other);
  EXPECT_EQ(out[0].lots[1].known_by, 1);  // read from the main tile
  EXPECT_TRUE(out[0].lots[1].controlled);
  EXPECT_EQ(out[0].security, 0);  // the part is left out: one plot held, no guards
}

// Claimed blocks (v_6a of the gang set and a known plot held by it).
void claim(World& w, std::uint32_t b, std::uint8_t gang_slot, ObjId holder) {
  w.game.city.blocks.get_mut(b)->presence[gang_slot] = 1;
  build(w, b, PLOT0, 1, 1);
  control(w, b, PLOT0, Null{}, To{holder});
}

TEST(PlanOverlay, TerritoryEdges) {
  World w = overlay_world();
  // A plus of five blocks of gang 0 centred on block (1, 1), and an isolated
  // block at (3, 3).
  for (std::uint32_t b : {1u, 4u, 5u, 6u, 9u, 15u}) claim(w, b, 0, GANG);
  const auto out = po::blocks(w, 0);
  EXPECT_EQ(out[5].edges[0], 0xF0);  // no sides, all four inner corners
  EXPECT_EQ(out[15].edges[0], 15);
  EXPECT_EQ(out[4].edges[0], 1 | 2 | 4);  // only its right neighbour
  EXPECT_EQ(out[0].edges[0], 0);
  // A diagonal patrolled by the gang sets no corner even unclaimed.
  w.game.city.blocks.get_mut(0)->presence[0] = 1;
  EXPECT_EQ(po::blocks(w, 0)[5].edges[0], 0xE0);
  // The edge byte from its two tests alone.
  const auto plus = [](int dx, int dy) { return dx == 0 || dy == 0; };
  EXPECT_EQ(po::edge_byte(plus, plus), 0xF0);
  EXPECT_EQ(po::edge_byte([](int, int) { return true; }, [](int dx, int dy) { return dx != 0 || dy != 0; }), 0);
}

TEST(PlanOverlay, TheEdgesPassRewritesTheListsOfTheGangColumns) {
  struct Case {
    std::size_t slots, columns;
  };
  for (const Case c : {Case{3, 3}, Case{4, 4}, Case{1, 4}, Case{5, 5}}) {
    World w = overlay_world(c.slots);
    for (auto& list : w.territory_edges) list = {9};
    claim(w, 5, 0, GANG);
    po::territory_edges(w);
    for (std::size_t k = 0; k < 8; ++k)
      EXPECT_EQ(w.territory_edges[k].size(), k < c.columns ? W * H : 1u) << c.slots << " " << k;
    EXPECT_EQ(w.territory_edges[0][5], 15);
  }
}

TEST(PlanOverlay, RivalClaimsFillThePlayersGrid) {
  World w = overlay_world();
  const auto fill_grid = [&] {
    auto& grid = w.obj_mut(GANG).data.get<Class::Gang>()->grid_a;
    grid.w = W;
    grid.h = H;
    grid.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>{0xFF, 0xFF});
  };
  fill_grid();
  claim(w, 6, 1, FREE + 1);  // the rival's block (2, 1), known to the player
  claim(w, 9, 1, FREE + 1);
  w.game.city.blocks.get_mut(9)->tiles.v[PLOT0].body = city::body::Kind1{};  // not known
  po::territory_edges(w);
  EXPECT_EQ(w.obj(GANG).data.get<Class::Gang>()->grid_a.data.bytes(), (std::vector<std::uint8_t>{0x02, 0x00}));
  EXPECT_EQ(po::rival_claims(w, po::blocks(w, 0), 0), (std::vector<bool>{false, false, false, false, false, false,
                                                                          true, false, false, false, false, false,
                                                                          false, false, false, false}));
  // Without a local player gang the grid stays.
  w.player_pointer = {1, 1};
  fill_grid();
  po::territory_edges(w);
  EXPECT_EQ(w.obj(GANG).data.get<Class::Gang>()->grid_a.data.bytes(), (std::vector<std::uint8_t>{0xFF, 0xFF}));
  EXPECT_EQ(w.territory_edges[1][6], 15);
}

// The edges pass reads only the plots' claims: its edge lists and the
// player's grid match the full overlays for claims through a lieutenant, an
// owner, the main tile of a part and the wide knowledge bits, and for claims
// the player does not know (the verify switch builds the full overlays too).
TEST(PlanOverlay, TheEdgesPassMatchesTheFullOverlays) {
  const sim::core::EnvCell::Force verify(po::EDGES_VERIFY, true);
  World w = overlay_world(3);
  auto& grid = w.obj_mut(GANG).data.get<Class::Gang>()->grid_a;
  grid.w = W;
  grid.h = H;
  grid.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>{0, 0});
  w.obj_mut(LT).links.push_back(Link{"+0x74", {0, 0, 0}, To{GANG}});
  for (std::uint32_t b : {0u, 1u, 4u}) {  // gang 0: held by its lieutenant
    w.game.city.blocks.get_mut(b)->presence[0] = 1;
    build(w, b, PLOT0, 2, 1, city::body::Kind2{});
    control(w, b, PLOT0, To{LT});
  }
  for (std::uint32_t b : {6u, 7u, 11u}) claim(w, b, 1, FREE + 1);  // the rival, known to the player
  w.game.city.blocks.get_mut(7)->tiles.v[PLOT0].body = city::body::Kind1{};  // not known
  // Block 10: a part whose main tile is known and owned by the rival.
  w.game.city.blocks.get_mut(10)->presence[1] = 1;
  build(w, 10, PLOT0, 3, 1, city::body::Kind3{});
  build(w, 10, PLOT0 + 1, 3, 0, city::body::Kind3{});
  w.game.city.blocks.get_mut(10)->tiles.v[PLOT0 + 1].a = 1;
  w.game.city.blocks.get_mut(10)->tiles.v[PLOT0 + 1].b = 1;
  control(w, 10, PLOT0, Null{}, To{FREE + 1});
  // Block 14: known only through the wide bits of slot 4, patrolled by gang 2.
  w.game.city.blocks.get_mut(14)->presence[2] = 1;
  build(w, 14, PLOT0, 1, 0);
  w.wide_bits.tile_known_bits[14u << 5 | PLOT0] = 1;
  control(w, 14, PLOT0, Null{}, To{FREE + 2});

  po::territory_edges(w);
  const auto full = po::blocks(w, 0);
  for (std::size_t c = 0; c < 3; ++c)
    for (std::uint32_t b = 0; b < W * H; ++b) EXPECT_EQ(w.territory_edges[c][b], full[b].edges[c]) << c << " " << b;
  EXPECT_EQ(w.territory_edges[0][0], 0x80 | 1 | 4);  // and the open corner at (1, 1)
  EXPECT_EQ(w.territory_edges[1][6], 1 | 4 | 8);
  const auto rivals = po::rival_claims(w, full, 0);
  std::vector<std::uint8_t> want(2);
  for (std::size_t j = 0; j < rivals.size(); ++j)
    if (rivals[j]) want[j / 8] |= static_cast<std::uint8_t>(0x80u >> (j % 8));
  EXPECT_EQ(w.obj(GANG).data.get<Class::Gang>()->grid_a.data.bytes(), want);
  EXPECT_EQ(want, (std::vector<std::uint8_t>{0x02, 0x30}));
  // The blocks worked out one by one on demand, a view's few blocks first
  // and then the rest from the last, are the full pass's.
  po::LazyBlocks lazy(w, 0);
  ASSERT_EQ(lazy.size(), full.size());
  for (std::uint32_t b : {10u, 6u, 5u}) EXPECT_EQ(lazy.at(b), full[b]) << b;
  for (std::uint32_t b = W * H; b-- > 0;) EXPECT_EQ(lazy.at(b), full[b]) << b;
}

// A part's claim is read through its main tile, also one outside the plots:
// the main tile's knowledge and owner count, the part's own knowledge not;
// a later pass reads the knowledge written since.
TEST(PlanOverlay, TheEdgesPassReadsAPartThroughItsMainTile) {
  const sim::core::EnvCell::Force verify(po::EDGES_VERIFY, true);
  World w = overlay_world();
  auto& grid = w.obj_mut(GANG).data.get<Class::Gang>()->grid_a;
  grid.w = W;
  grid.h = H;
  grid.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>{0, 0});
  struct Case {
    std::uint32_t block;
    std::uint8_t main_known, part_known;
  };
  for (const Case c : {Case{12, 1, 0}, Case{3, 0, 1}}) {
    w.game.city.blocks.get_mut(c.block)->presence[1] = 1;
    build(w, c.block, 0, 3, c.main_known, city::body::Kind3{});
    build(w, c.block, PLOT0, 3, c.part_known, city::body::Kind3{});
    w.game.city.blocks.get_mut(c.block)->tiles.v[PLOT0].a = 0;  // part of the building at (0, 0)
    w.game.city.blocks.get_mut(c.block)->tiles.v[PLOT0].b = 0;
    control(w, c.block, 0, Null{}, To{FREE + 1});
  }
  po::territory_edges(w);
  EXPECT_EQ(w.territory_edges[1][12], 15);
  EXPECT_EQ(w.territory_edges[1][3], 0);
  EXPECT_EQ(w.obj(GANG).data.get<Class::Gang>()->grid_a.data.bytes(), (std::vector<std::uint8_t>{0x00, 0x08}));
  // The next pass sees the main tile the player has come to know since.
  std::get<city::body::Kind3>(w.game.city.blocks.get_mut(3)->tiles.v[0].body).building.bits_28 = 1;
  po::territory_edges(w);
  EXPECT_EQ(w.territory_edges[1][3], 15);
  EXPECT_EQ(w.obj(GANG).data.get<Class::Gang>()->grid_a.data.bytes(), (std::vector<std::uint8_t>{0x10, 0x08}));
}

// The player comes to know the rival's plot behind the blocks' stamps: the
// edges pass still reads the block as unknown from its kept knowledge bits,
// and the full overlays, built from the tiles, stop it.
TEST(PlanOverlayDeathTest, TheEdgesCheckStopsOnKnowledgeTheStampsMissed) {
  const sim::core::EnvCell::Force verify(po::EDGES_VERIFY, true);
  World w = overlay_world();
  w.game.city.blocks.get_mut(6)->presence[1] = 1;
  build(w, 6, PLOT0, 1, 0);  // not known to the player
  control(w, 6, PLOT0, Null{}, To{FREE + 1});
  po::territory_edges(w);
  auto& lot = const_cast<city::Tile&>(w.game.city.blocks[6].tiles.v[PLOT0]);
  std::get<city::body::Kind1>(lot.body).building.bits_28 = 1;
  EXPECT_DEATH(po::territory_edges(w), "QZ_EDGES_VERIFY: the territory edges of block [0-9]+ differ from the full overlays");
}

TEST(PlanOverlay, HitTests) {
  po::Plots plots{};
  plots[0] = {300, 300, 3, 0b100, 0, 0, 0, 15, false, true, true, true, false};
  plots[1] = {-1, -1, 4, 0, 0, 0, 15, 2, false, false, true, false, true};
  plots[2] = {100, 100, 1, 0, 0, 0, 15, 2, false, false, true, false, true};
  struct Case {
    std::uint32_t mode;
    std::int32_t type;
    bool hit;
  };
  for (const Case c : {Case{0, -1, true}, Case{1, 300, true}, Case{1, 100, false}, Case{2, 100, true},
                       Case{2, 300, false}, Case{2, -1, true}, Case{3, -1, false}})
    EXPECT_EQ(po::controlled_hit(plots, c.mode, c.type), c.hit) << c.mode << " " << c.type;
  EXPECT_TRUE(po::building_types_hit(plots, -1));
  EXPECT_FALSE(po::building_types_hit(plots, 200));
  EXPECT_TRUE(po::any_known(plots, 2));
  EXPECT_FALSE(po::any_known(plots, 9));
  EXPECT_TRUE(po::claims(plots, 2, 0));
  EXPECT_FALSE(po::claims(plots, 2, 2));  // plot 2 is not known to slot 2
  EXPECT_FALSE(po::claims(plots, 8, 0));
}

TEST(PlanOverlay, GangBitsOfPeopleAndOthers) {
  World w = overlay_world();
  hood_part(w.obj_mut(SQUAD_A).data).flags = 0x103;
  w.obj_mut(0).links.push_back(Link{"+0x74", {0, 0, 0}, To{FREE + 1}});
  EXPECT_EQ(po::gang_bits(w, SQUAD_A), 3);
  EXPECT_EQ(po::gang_bits(w, 0), 1);
  EXPECT_EQ(po::gang_bits(w, FREE), 15);
}

}  // namespace
