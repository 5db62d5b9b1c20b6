#include "sim/economy/net_worth.hpp"

#include <gtest/gtest.h>

#include "sim/map/tile_controller.hpp"
#include "sim/support/rules_fx.hpp"

namespace {

using namespace rules_fx;
namespace nw = sim::economy::net_worth;

// 2 x 2 blocks of empty lots on land class 0; one gang in slot 0.
World worth_world() {
  city::body::Kind1 lot;
  World wd = city_fx::city_of(2, 2, 1, lot);
  auto& e = wd.game.economy;
  e.table_c.rows = {{1000}, {-7}};
  e.businesses.resize(12);
  for (auto& b : e.businesses) b.raw_07[4] = 2;  // land factor
  wd.add_object(Class::Gang, w::object::ObjData(gang_record(0, 2, 2)));
  wd.gang_slots.resize(1);
  wd.gang_slots[0].gang = 0;
  return wd;
}

city::Tile& at(World& wd, std::uint32_t block, std::uint32_t cell) {
  return sim::map::tile_controller::tile_mut(wd, block, cell);
}

// A legal business of the record on the cell, its trend words given.
void business(World& wd, std::uint32_t block, std::uint32_t cell, std::uint8_t record, std::uint8_t state,
              std::uint16_t trend, std::uint16_t w2, std::uint16_t w3) {
  auto& t = at(wd, block, cell);
  t.kind = 3;
  t.a = t.b = -1;
  city::body::Kind3 body;
  body.building.bits_38_a = state;
  body.k3.business = record;
  body.k3.net = trend;
  body.k3.w_58.v = {0, 0, w2, w3};
  t.body = body;
}

TEST(NetWorth, LandAndOtherValues) {
  World wd = worth_world();
  EXPECT_EQ(nw::land_value(wd, 0), 1200);
  EXPECT_EQ(nw::land_value(wd, 1), -8);
  EXPECT_EQ(nw::land_value(wd, 2), 0);
  struct Case {
    std::uint8_t kind;
    bool empty;
    std::int32_t want;
    std::int32_t skipped;
  };
  const std::vector<Case> cases = {
      {6, true, 3000, 0}, {6, false, 4000, 0}, {7, true, 750, 0}, {7, false, 1000, 0},
      {1, false, 1200, 0}, {10, true, 1200, 0}, {0, false, 0, 1},  {4, false, 0, 1},
  };
  for (const auto& c : cases) {
    World w2 = worth_world();
    auto& t = at(w2, 0, 7);
    t.kind = c.kind;
    city::body::Kind6 body;
    body.building.bits_28 = c.empty ? 0x10 : 0;
    t.body = body;
    nw::NetWorthParts parts;
    EXPECT_EQ(nw::other_value(w2, 0, 7, parts), c.want) << int(c.kind) << c.empty;
    EXPECT_EQ(parts.counters[0], c.skipped) << int(c.kind);
  }
}

TEST(NetWorth, LegalTileValues) {
  struct Case {
    const char* name;
    std::uint8_t record, state, land_factor;
    std::uint16_t trend;
    std::int32_t want;
  };
  // No income (divisor 0) and no cost (no controller, no owner): the value
  // is the larger of land x factor and 3 x trend; the building is not
  // empty, so the valuation adds a fifth.
  const std::vector<Case> cases = {
      {"state 3 is land only", 1, 3, 2, 5000, 1200},
      {"land times the factor", 1, 0, 2, 0, 2400 * 6 / 5},
      {"record 9 uses factor 8", 9, 0, 2, 0, 9600 * 6 / 5},
      {"the trend wins", 1, 0, 1, 1000, 3000 * 6 / 5},
  };
  for (const auto& c : cases) {
    World wd = worth_world();
    wd.game.economy.businesses[c.record].raw_07[4] = c.land_factor;
    business(wd, 0, 7, c.record, c.state, c.trend, 0, 0);
    nw::NetWorthParts parts;
    EXPECT_EQ(nw::legal_tile_value_with(wd, 0, 7, nw::Controller{}, parts, false), c.want) << c.name;
  }
}

// The income divisor d x 10000 wraps in 32 bits: up to 214,748 it is
// exact, beyond it turns the income's sign; a product that would wrap to 0
// divides whole. The income is (100 x 1 x 100 x base) / (d x 10000),
// worth six times itself.
TEST(NetWorth, IncomeDivisorWrapsIn32Bits) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {214748, 60000}, {214749, 0}, {-300000, 99498}, {1 << 28, 42}};
  for (const auto& [d, want] : cases) {
    World wd = worth_world();
    auto& e = wd.game.economy;
    e.table_b.rows = {{100}};
    e.byte_a = 100;
    e.businesses[1].raw_07[4] = 0;
    e.businesses[1].capacity = 0x7FFFFFFF;
    e.businesses[1].held = static_cast<std::uint32_t>(d);
    business(wd, 0, 7, 1, 0, 0, 0, 0);
    std::get<city::body::Kind3>(at(wd, 0, 7).body).k3.income_factor = 1;
    nw::NetWorthParts parts;
    EXPECT_EQ(nw::legal_earning_value(wd, 0, 7, nw::Controller{}, parts), want) << d;
  }
}

TEST(NetWorth, TrendIsRewrittenAfterTheValue) {
  for (std::uint16_t w2 : {std::uint16_t{1000}, std::uint16_t{1500}}) {
    World wd = worth_world();
    wd.game.economy.businesses[1].raw_07[4] = 1;
    business(wd, 0, 7, 1, 0, 1000, w2, 500);
    const auto stamp = wd.game.city.blocks.stamps()[0];
    nw::NetWorthParts parts;
    EXPECT_EQ(nw::legal_earning_value(wd, 0, 7, nw::Controller{}, parts), 3000);
    EXPECT_EQ(parts.counters[2], 1);  // no income divisor
    const auto& k3 = std::get<city::body::Kind3>(wd.game.city.blocks[0].tiles[7].body).k3;
    EXPECT_EQ(k3.net, w2 - 500);
    EXPECT_EQ(wd.game.city.blocks.stamps()[0] != stamp, w2 != 1500) << w2;
  }
}

TEST(NetWorth, GangPartsAndCounters) {
  World wd = worth_world();
  auto& slot = wd.gang_slots[0];
  wd.game.economy.businesses[1].raw_07[4] = 1;
  // A three-tile business: anchor cell 5 (0, 1), a part at cell 6.
  business(wd, 0, 5, 1, 0, 100, 0, 0);
  business(wd, 0, 6, 1, 0, 0, 0, 0);
  at(wd, 0, 6).a = 0;
  at(wd, 0, 6).b = 1;
  slot.tiles.tiles_1dc = {{1, 1}, {0, 1}, {50, 0}};  // the part, the anchor, off the map
  slot.tiles.tiles_23c = {{1, 1}};                     // the part itself: kind 3, unvalued
  slot.tiles.tiles_1fc = {{3, 3}, {7, 2}};
  auto* g = wd.obj_mut(0).data.get<Class::Gang>();
  g->cash = 500;
  g->stock_weapon10 = 1;
  g->stock_explosives = 3;
  p::Type1F lt;
  lt.stock_weapon10 = 2;
  lt.base.base.base.loyalty = 40;
  const ObjId l1 = wd.add_object(Class::Lieutenant, w::object::ObjData(lt), w::object::Owner{0, "t1f_a"});
  lt.base.base.base.loyalty = 80;
  wd.add_object(Class::Lieutenant, w::object::ObjData(lt), w::object::Owner{0, "t1f_b"});
  o::vehicle::Car car;
  car.kind = 1;
  wd.add_object(Class::Car, w::object::ObjData(car), w::object::Owner{l1, "vehicles"});
  wd.add_object(Class::Truck, w::object::ObjData(o::vehicle::Truck{}), w::object::Owner{0, "vehicles"});

  const World before = wd;
  const auto kept = nw::gang_net_worth(static_cast<const World&>(wd), 0, *wd.tile_links.link_map());
  EXPECT_TRUE(wd.game.city.blocks == before.game.city.blocks);
  const auto parts = nw::gang_net_worth(wd, 0, *wd.tile_links.link_map());
  // The first valuation takes the trend 100 (max(1200, 300)), then the
  // trend is 0 for the second.
  const std::int32_t first = 1200 * 6 / 5, second = 1200 * 6 / 5;
  EXPECT_EQ(parts.parts, (std::array<std::int32_t, 8>{500, first + second, 0, 0, 2400, 3000 + 2500,
                                                      1500 + 750 + 1500, 0}));
  EXPECT_EQ(parts.counters, (std::array<std::int32_t, 3>{2, 1, 2}));
  EXPECT_EQ(kept, parts);
  EXPECT_EQ(std::get<city::body::Kind3>(wd.game.city.blocks[0].tiles[5].body).k3.net, 0);
  EXPECT_EQ(parts.total(), 500 + first + second + 2400 + 5500 + 3750);
  // Both lieutenant lists count for the loyalty.
  EXPECT_EQ(nw::gang_avg_9c(wd, 0), 60);
}

TEST(NetWorth, NotAGangIsZero) {
  World wd = worth_world();
  wd.add_object(Class::Actor, w::object::ObjData(p::Actor{}));
  wd.gang_slots[0].gang = 1;
  EXPECT_EQ(nw::gang_net_worth(wd, 0, *wd.tile_links.link_map()), nw::NetWorthParts{});
  EXPECT_EQ(nw::weapons_value({1, 1, 1, 1, 1, 1}), 1500 + 50 + 375 + 375 + 1000 + 250);
}

}  // namespace
