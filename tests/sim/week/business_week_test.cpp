/*
 * Runs the week's business steps on a one-block city and compares the written figures with
 * hand-worked sums. The tests climb from the inside out: legal_tile and illegal_tile get a
 * controller made by hand, business_week_tile finds it through the tile links, and the block_week
 * calls work a whole block. Figures is an array of counters that the steps add to, so each run
 * starts from a zeroed one or takes the one returned. The steps change the world they are given,
 * which is why every case builds its own.
 */
#include "sim/week/business_week.hpp"

#include <gtest/gtest.h>

#include "sim/week/block_week.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace city = formats::save::city;
using sim::map::CtrlInfo;
using sim::week::Figures;
using sim::world::World;
using sim::world::object::Class;

// Gang 0 in slot 0, squad 1 of gang number 0, a civilian 2. Legal record 1
// earns from income entry 100 at factor 50 over capacity 10, wage 3, bonus
// 5, cost entry 4; illegal type t reads level entry 2 (of 1000 and 2000 at
// width 2) at step 0. The percent list is 50, 100; the economy percent 100.
// Block 0 in district 1: tile 0 a legal business (record 1, multiplier 2),
// tile 1 an illegal one (multiplier 2).
World business_city(std::uint8_t illegal_type = 3) {
  std::vector<sim::world::object::Object> objs{world_fx::obj(Class::Gang, 900), world_fx::obj(Class::Gangster, 901),
                                               world_fx::obj(Class::Civilian, 902)};
  World w = world_fx::world_of(std::move(objs));
  w.gang_slots.resize(1);
  auto& e = w.game.economy;
  e.businesses.resize(2);
  auto& P = e.businesses[1];
  P.raw_07[6] = 3;
  P.raw_07[8] = 5;
  // The formulas take their factor 50 from this field and their capacity 10 from held, which is
  // why LegalTiles writes its capacity column to held.
  P.capacity = 50;
  P.held = 10;
  P.gangs_31[0] = 2;  // gang 0 holds two tiles of it
  e.byte_a = 100;
  // All 16 rows of both tables are alike, so the sums do not depend on which row is read.
  e.table_a.rows.assign(16, {4});
  e.table_b.rows.assign(16, {100});
  e.label.bytes = {50, 100};
  auto& R = e.illegal[illegal_type];
  R.raw_00[8] = 3;
  R.raw_00[11] = 5;
  // 64 stands for level word 1, which picks the second profit entry, 2000. Halved on a large map
  // it becomes 0 and picks 1000.
  R.market_position = 64 * 1;
  e.profit_a = 2;
  e.profit_b = 1;
  e.profit = {1000, 2000};
  city::Block b;
  b.land_value = 0x10;
  b.tiles[0].kind = 3;
  b.tiles[0].a = -1;
  city::body::Kind3 legal;
  legal.k3.business = 1;
  legal.k3.income_factor = 2;
  b.tiles[0].body = legal;
  b.tiles[1].kind = 2;
  city::body::Kind2 illegal;
  illegal.k2.business = illegal_type;
  illegal.k2.income_factor = 2;
  b.tiles[1].body = illegal;
  std::vector<city::Block> blocks{b};
  w.game.city.blocks = city::Blocks(std::move(blocks));
  w.game.city.width = w.game.city.height = 1;
  return w;
}

// Kind 0 is nobody and kind 1 the squad, object 1; any other value gives the civilian, object 2,
// with kind 3. The ids must match the object order in business_city, because takings are written
// to the squad by id.
CtrlInfo controller(std::uint8_t kind) {
  if (kind == 0) return {};
  if (kind == 1) return {.present = true, .id = 1, .kind = 1, .gang_held = true, .gang = 0, .slot = 0, .wage_paid = 3};
  return {.present = true, .id = 2, .kind = 3, .slot = {}};
}

const city::body::Kind3& legal(const World& w) { return std::get<city::body::Kind3>(w.game.city.blocks[0].tiles[0].body); }
const city::body::Kind2& illegal(const World& w) { return std::get<city::body::Kind2>(w.game.city.blocks[0].tiles[1].body); }

// Costs are the wage 3 plus the cost entry 4, so 7 wherever anything is charged, and net is income
// less costs: 15 - 7 = 8. The return value does not mean that money moved: business 150 returns
// true and is counted in f[0] with no figure written, while a running countdown, an unknown record
// or a capacity of 0 returns false.
TEST(BusinessWeek, LegalTiles) {
  struct Case {
    const char* what;
    std::uint8_t business, countdown, kind;
    bool owner_linked;
    std::int32_t capacity;
    bool computed;
    Figures::value_type counter0, counter2, counter3;
    std::int16_t net, costs, income;
    std::uint8_t countdown_after, trend;
    std::uint32_t takings;
  };
  const Case cases[] = {
      {"no controller, no owner: nothing earned or charged", 1, 0, 0, false, 10, true, 1, 0, 0, 0, 0, 0, 0, 0, 0},
      {"no controller, an owner: wage and cost, in debt", 1, 0, 0, true, 10, true, 1, 0, 0, -7, 7, 0, 8, 0, 0},
      // A = 100 x 2 x 100 x 50 / 100000 + 5 = 15; t = 15.
      {"another object controls: active", 1, 0, 3, false, 10, true, 1, 0, 0, 8, 7, 15, 0, 1, 0},
      // u = 80: A = 8 + 5 = 13; tally 2 takes 100 % of the costs.
      {"a squad controls: the tally's share of the costs", 1, 0, 1, false, 10, true, 1, 0, 0, 6, 7, 13, 0, 0, 6},
      {"business 150 is left alone", 150, 0, 3, false, 10, true, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"a countdown only counts down", 1, 2, 3, false, 10, false, 0, 0, 0, 0, 0, 0, 1, 0, 0},
      {"no such record", 5, 0, 3, false, 10, false, 0, 0, 1, 0, 0, 0, 0, 0, 0},
      {"active with capacity 0", 1, 0, 3, false, 0, false, 0, 1, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    World w = business_city();
    w.game.economy.businesses[1].held = static_cast<std::uint32_t>(c.capacity);
    auto& body = std::get<city::body::Kind3>(w.game.city.blocks.get_mut(0)->tiles[0].body);
    body.k3.business = c.business;
    body.building.pause = c.countdown;
    Figures f{};
    EXPECT_EQ(sim::week::legal_tile(w, f, 0, 0, 0x10, controller(c.kind), c.owner_linked), c.computed) << c.what;
    EXPECT_EQ(f[0], c.counter0) << c.what;
    EXPECT_EQ(f[2], c.counter2) << c.what;
    EXPECT_EQ(f[3], c.counter3) << c.what;
    const auto& k3 = legal(w).k3;
    EXPECT_EQ(static_cast<std::int16_t>(k3.net), c.net) << c.what;
    EXPECT_EQ(static_cast<std::int16_t>(k3.w_58[3]), c.costs) << c.what;
    EXPECT_EQ(static_cast<std::int16_t>(k3.w_58[2]), c.income) << c.what;
    EXPECT_EQ(legal(w).building.pause, c.countdown_after) << c.what;
    EXPECT_EQ(k3.trend, c.trend) << c.what;
    // Never stored negative; a squad's balance is kept.
    EXPECT_EQ(k3.cash, c.kind == 1 ? 0u : static_cast<std::uint32_t>(std::max<int>(c.net, 0))) << c.what;
    // Takings are income less the squad's share of the costs, 13 - 7 = 6 at 100 %. Object 1 is
    // read in every case, so this also shows that other controllers leave the squad unpaid.
    EXPECT_EQ(w.obj(1).data.get<Class::Gangster>()->takings, c.takings) << c.what;
    if (c.countdown_after == 8) { EXPECT_EQ(legal(w).building.bits_28 & 0x10, 0x10) << c.what; }
  }
}

TEST(BusinessWeek, LegalStocksAndBalance) {
  World w = business_city();
  auto& k3 = std::get<city::body::Kind3>(w.game.city.blocks.get_mut(0)->tiles[0].body).k3;
  k3.stocks[1] = 5;  // o: 13 / 6 = 2 is taken from it
  k3.cash = 100;
  Figures f{};
  ASSERT_TRUE(sim::week::legal_tile(w, f, 0, 0, 0x10, controller(3), false));
  // A = 15, E0 = 15, C = 2 < 5: E = 19, o = 3; N = 19 - 7 = 12.
  EXPECT_EQ(legal(w).k3.stocks[1], 3);
  // The stock lifts the income from 15 to 19, so the net is 12 instead of the 8 of the same case
  // without stock, and the balance goes from 100 to 112.
  EXPECT_EQ(static_cast<std::int16_t>(legal(w).k3.net), 12);
  EXPECT_EQ(legal(w).k3.cash, 112u);
  EXPECT_EQ(legal(w).k3.w_58[1], 1);
  EXPECT_EQ(legal(w).k3.b_51, 1);
}

TEST(BusinessWeek, IllegalTiles) {
  struct Case {
    const char* what;
    std::uint8_t type, kind;
    std::uint32_t width, height;
    std::uint16_t stock;
    Figures::value_type counter1, counter3;
    std::int16_t income, net;
    std::uint16_t stock_after;
    std::uint32_t takings;
  };
  const Case cases[] = {
      // 100 x 2000 x 2 x 100 / 10^6 = 40, + 5; costs 4 + 3.
      {"another object controls", 3, 3, 40, 32, 0, 1, 0, 45, 38, 0, 0},
      // u = 80: 32 + 5 + the wage 3 = 40, cut to the stock of 20; 50 % of 7.
      {"type 12 lives on its stock", 12, 1, 40, 32, 20, 1, 0, 20, 17, 0, 17},
      // 2624 blocks: the level word 1 is halved to 0, entry 1000.
      {"a large map halves the level", 3, 3, 41, 64, 0, 1, 0, 25, 18, 0, 0},
      {"no controller earns nothing", 3, 0, 40, 32, 0, 1, 0, 0, 0, 0, 0},
      {"type beyond the records", 20, 3, 40, 32, 0, 0, 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Type 20 has no record to fill, so the world is built with record 3 and only the tile names
    // type 20.
    World w = business_city(c.type < 15 ? c.type : 3);
    auto& k2 = std::get<city::body::Kind2>(w.game.city.blocks.get_mut(0)->tiles[1].body).k2;
    k2.business = c.type;
    k2.w_62[3] = c.stock;
    w.game.city.width = c.width;
    w.game.city.height = c.height;
    Figures f{};
    sim::week::illegal_tile(w, f, 0, 1, 0x10, controller(c.kind), false);
    EXPECT_EQ(f[1], c.counter1) << c.what;
    EXPECT_EQ(f[3], c.counter3) << c.what;
    EXPECT_EQ(illegal(w).k2.w_62[1], static_cast<std::uint16_t>(c.income)) << c.what;
    EXPECT_EQ(static_cast<std::int16_t>(illegal(w).k2.w_46), c.net) << c.what;
    EXPECT_EQ(illegal(w).k2.w_62[3], c.stock_after) << c.what;
    EXPECT_EQ(w.obj(1).data.get<Class::Gangster>()->takings, c.takings) << c.what;
    // Here the trend follows the net under a squad too; on a legal tile a squad's net of 6 leaves
    // the trend at 0.
    EXPECT_EQ(illegal(w).k2.trend, c.net > 0 ? 1 : 0) << c.what;
  }
}

TEST(BusinessWeek, SingleTileAndController) {
  World w = business_city();
  // The squad is now found through the link instead of being passed in, and the net is again 6. It
  // has no link to a gang, so its slot is empty, and its wage_paid is 0 where controller(1) has 3,
  // which leaves the net unchanged. The tally 2 is the count set in gangs_31[0].
  w.tile_links = sim::world::TileLinks({{0, 0, sim::world::object::Ref(sim::world::object::To{1}), {}}});
  sim::week::business_week_tile(w, 0, 0);
  EXPECT_EQ(static_cast<std::int16_t>(legal(w).k3.net), 6);
  EXPECT_EQ(sim::week::tile_controller(w, 0, 0),
            (sim::week::TileControl{.slot = std::nullopt, .kind = 1, .wage_paid = 0, .tally = 2}));
  // A kind-9 tile runs nothing.
  auto* t = &w.game.city.blocks.get_mut(0)->tiles[0];
  // Only the kind changes and the legal body stays in place, so the kind alone must stop the work.
  // The copy is taken after this change, so the comparison sees just what the call writes.
  t->kind = 9;
  const auto before = w.game.city.blocks[0];
  sim::week::business_week_tile(w, 0, 0);
  EXPECT_EQ(w.game.city.blocks[0], before);
}

// A block of three legal businesses left alone (record 150) and lots.
World lot_city() {
  World w = business_city();
  auto* b = w.game.city.blocks.get_mut(0);
  for (std::uint32_t t : {0u, 1u, 2u}) {
    b->tiles[t] = {};
    b->tiles[t].kind = 3;
    b->tiles[t].a = -1;
    city::body::Kind3 k;
    k.k3.business = 150;
    b->tiles[t].body = k;
  }
  return w;
}

// The block holds three businesses and b_6e the count from before. A changed count scales the land
// value by new over old: 200 x 3 / 2 = 300, stored as 300 - 256 = 44, and 200 x 3 / 6 = 100,
// stored as the floor b_6f of 120. The call returns the value before the cut or the floor. With an
// old count of 0 or an equal one it returns the count 3 and leaves both fields alone.
TEST(BlockWeek, RescalesTheDistrictByTheBusinessCount) {
  struct Case {
    std::uint8_t b_68, b_6e, b_6f;
    std::uint16_t result;
    std::uint8_t after, count_after;
    Figures::value_type rescaled;
  };
  const Case cases[] = {
      {200, 2, 10, 300, 44, 3, 1},  // the low byte of 300
      {200, 6, 120, 100, 120, 3, 1},  // raised to the floor
      {200, 0, 10, 3, 200, 0, 0},     // never scaled
      {200, 3, 10, 3, 200, 3, 0},     // unchanged count
  };
  for (const Case& c : cases) {
    World w = lot_city();
    auto* b = w.game.city.blocks.get_mut(0);
    b->land_value = c.b_68, b->b_6e = c.b_6e, b->b_6f = c.b_6f;
    Figures f{};
    EXPECT_EQ(sim::week::block_week_one(w, 0, f), c.result) << int{c.b_6e};
    EXPECT_EQ(w.game.city.blocks[0].land_value, c.after) << int{c.b_6e};
    EXPECT_EQ(w.game.city.blocks[0].b_6e, c.count_after) << int{c.b_6e};
    EXPECT_EQ(f[9], c.rescaled) << int{c.b_6e};
  }
}

TEST(BlockWeek, LotsCountDownButTheCentreAndControlledOnesAreNotRebuilt) {
  World w = lot_city();
  auto* b = w.game.city.blocks.get_mut(0);
  const auto lot = [](std::uint8_t countdown) {
    city::Tile t;
    t.kind = 1;
    city::body::Kind1 k;
    k.building.pause = countdown;
    t.body = k;
    return t;
  };
  b->tiles[12] = lot(1);  // the centre
  b->tiles[6] = lot(1);   // counted down, then tried under its controller
  b->tiles[8] = lot(3);
  w.tile_links = sim::world::TileLinks({{0, 6, sim::world::object::Ref(sim::world::object::To{2}), {}}});
  const auto fig = sim::week::block_week_single(w, 0);
  // Tiles 6 and 8 are the two counted; the centre keeps its countdown of 1. Tile 6 reaches 0, but
  // its controller keeps it from being rebuilt, and no random number is drawn.
  EXPECT_EQ(fig[4], 2);
  EXPECT_EQ(fig[5], 0);
  EXPECT_EQ(w.rng.drawn, 0u);
  const auto countdown = [&](std::uint32_t t) {
    return std::get<city::body::Kind1>(w.game.city.blocks[0].tiles[t].body).building.pause;
  };
  EXPECT_EQ(countdown(12), 1);
  EXPECT_EQ(countdown(6), 0);
  EXPECT_EQ(countdown(8), 2);
}

TEST(BlockWeek, ASquadsBusinessInDebtIsClearedFromItsTile) {
  World w = business_city();
  // The balance is unsigned, so a debt is stored as its wrapped value. It lasts until the clearing
  // step because legal_tile keeps a squad's balance, where another controller's would be stored as
  // 0 at the least.
  std::get<city::body::Kind3>(w.game.city.blocks.get_mut(0)->tiles[0].body).k3.cash = static_cast<std::uint32_t>(-50);
  w.tile_links = sim::world::TileLinks({{0, 0, sim::world::object::Ref(sim::world::object::To{1}), {}}});
  const auto fig = sim::week::block_week_single(w, 0);
  EXPECT_EQ(fig[0], 1);
  EXPECT_EQ(fig[8], 1);
  EXPECT_NE(w.game.city.blocks[0].tiles[0].kind, 3);
}

// A tile given two links is worked under the newer one, the one the link
// map holds: the week goes as with that link alone.
TEST(BlockWeek, ATilesNewestLinkNamesItsControllerAndOwner) {
  using sim::world::TileLink;
  using sim::world::object::Ref;
  using sim::world::object::To;
  const auto week = [](std::vector<TileLink> links) {
    World w = business_city();
    std::get<city::body::Kind3>(w.game.city.blocks.get_mut(0)->tiles[0].body).k3.cash = static_cast<std::uint32_t>(-50);
    w.tile_links = sim::world::TileLinks(std::move(links));
    const auto fig = sim::week::block_week_single(w, 0);
    return std::pair{fig, w.game.city.blocks[0].tiles[0].kind};
  };
  // The three links differ in controller and owner; none has neither, so as the newer link it must
  // hide the older one completely.
  const TileLink squad{0, 0, Ref(To{1}), {}}, civilian{0, 0, Ref(To{2}), Ref(To{0})}, none{0, 0, {}, {}};
  const std::pair<TileLink, TileLink> pairs[] = {{squad, civilian}, {civilian, squad}, {none, squad}, {squad, none}};
  // Guards against an empty proof: if every link gave the same week, the comparisons above would
  // pass even with the older link read.
  bool differ = false;
  for (const auto& [older, newer] : pairs) {
    const auto alone = week({newer});
    EXPECT_EQ(week({older, newer}), alone) << "the older link read";
    differ = differ || week({older}) != alone;
  }
  EXPECT_TRUE(differ) << "the links give the same week";
}

}  // namespace
