#include "sim/city_gen/week_tail.hpp"

#include <gtest/gtest.h>

#include "sim/core/rng.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"
#include "sim/law/police_car/new_car.hpp"
#include "formats/save/city.hpp"

namespace {

namespace wt = sim::city_gen::week_tail;
using sim::core::rng::GameRng;

// A generator state whose next draw d has d mod 21 == r.
std::uint32_t state_for(std::uint32_t r) {
  for (std::uint32_t s = 0;; ++s) {
    GameRng g{s};
    if (g.next() % 21 == r) return s;
  }
}

// Economy records of (capacity, lower, upper); kind k's first index and
// count as given, the other kinds empty.
sim::world::World shake_world(std::vector<std::array<std::int32_t, 3>> recs,
                              std::array<std::pair<std::uint32_t, std::uint32_t>, 8> kinds) {
  namespace gf = sim::world::game_fields;
  sim::world::World w;
  for (const auto& r : recs) {
    auto& b = w.game.economy.businesses.emplace_back();
    gf::business_capacity(b) = static_cast<std::uint32_t>(r[0]);
    gf::business_capacity_a(b) = static_cast<std::uint32_t>(r[1]);
    gf::business_capacity_b(b) = static_cast<std::uint32_t>(r[2]);
  }
  for (std::size_t k = 0; k < 8; ++k) {
    w.game.economy.group_starts[k] = kinds[k].first;
    w.game.economy.group_sizes[k] = kinds[k].second;
  }
  return w;
}

std::int32_t capacity(const sim::world::World& w, std::size_t i) {
  return static_cast<std::int32_t>(sim::world::game_fields::business_capacity(w.game.economy.businesses[i]));
}

TEST(CapacityShake, ScaledAndHeldWithinBounds) {
  struct Case {
    std::uint32_t r;  // d mod 21
    std::array<std::int32_t, 3> rec;
    std::int32_t want;
  };
  for (const auto& c : {Case{0, {100, 50, 200}, 90}, Case{20, {100, 50, 200}, 110}, Case{0, {100, 95, 105}, 95},
                        Case{20, {100, 95, 105}, 105}, Case{10, {100, 95, 105}, 100}, Case{7, {1000, 0, 5000}, 970}}) {
    auto w = shake_world({c.rec}, {{{0, 1}}});
    w.rng.state = state_for(c.r);
    wt::capacity_shake(w);
    EXPECT_EQ(capacity(w, 0), c.want) << c.r << " " << c.rec[0];
    EXPECT_EQ(w.rng.drawn, 1u);
  }
}

TEST(CapacityShake, DrawsForEveryIndexOfKindsZeroOneThreeSeven) {
  // Kind 0: records 0 and 1; kind 1: record 2; kind 2 (record 3) not
  // shaken; kind 3: two indices past the records; kind 7: record 3.
  const std::vector<std::array<std::int32_t, 3>> recs{
      {100, 0, 1000}, {200, 0, 1000}, {300, 0, 1000}, {400, 0, 1000}};
  auto w = shake_world(recs, {{{0, 2}, {2, 1}, {3, 1}, {4, 2}, {0, 0}, {0, 0}, {0, 0}, {3, 1}}});
  w.rng.state = 12345;
  GameRng r{12345};
  std::vector<std::int32_t> want;
  for (const std::size_t i : {0u, 1u, 2u}) want.push_back(recs[i][0] * static_cast<std::int32_t>(r.next() % 21 + 90) / 100);
  r.next();
  r.next();
  want.push_back(recs[3][0] * static_cast<std::int32_t>(r.next() % 21 + 90) / 100);
  wt::capacity_shake(w);
  EXPECT_EQ(w.rng.drawn, 6u);
  EXPECT_EQ(w.rng.state, r.state);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(capacity(w, i), want[i]) << i;
}

TEST(StartBooks, WagesPaidWholeHalfOrNothing) {
  struct Case {
    std::int32_t other, legal, illegal, bill;
    std::uint8_t flag;
    std::int32_t wages, tax, cash, allowance;
  };
  // total 100, bill 150: half paid; 70: none paid, an income of 70 taxed
  // 14; 150: all paid, cash 0.
  for (const auto& c : {Case{100, 0, 0, 150, 1, 75, 0, 25, -40}, Case{40, 20, 40, 150, 0, 75, 0, 25, -25},
                        Case{70, 0, 0, 150, 2, 0, 0, 70, 56}, Case{0, 30, 40, 150, 1, 0, 14, 56, 44},
                        Case{150, 0, 0, 150, 0, 150, 0, 0, -75}, Case{0, 100, 50, 150, 1, 150, 0, 0, -120}}) {
    const auto s = wt::start_books(c.other, c.legal, c.illegal, c.bill, c.flag);
    EXPECT_EQ(s.books.wages, c.wages) << c.other;
    EXPECT_EQ(s.books.legal_income, c.legal);
    EXPECT_EQ(s.books.illegal_income, c.illegal);
    EXPECT_EQ(s.tax, c.tax) << c.other;
    EXPECT_EQ(s.hidden, 0);
    EXPECT_EQ(s.tax_paid, c.tax);
    EXPECT_EQ(s.books.cash, c.cash) << c.other;
    EXPECT_EQ(s.allowance, c.allowance) << c.other;
    EXPECT_EQ(s.left_race, 0);
    EXPECT_EQ(wt::start_allowance(c.other, c.legal, c.illegal, c.bill, c.flag), c.allowance);
  }
}

// Slot 0: a gang whose "t1c" list starts with a gangster; slot 1: a gang
// whose list starts with a civilian; slot 2: a car with a "t1c" list.
sim::world::World takings_world() {
  using sim::world::object::Class;
  auto w = world_fx::world_of({world_fx::obj(Class::Gang), world_fx::obj(Class::Gang), world_fx::obj(Class::Car),
                               world_fx::obj(Class::Gangster), world_fx::obj(Class::Civilian)});
  w.gang_slots.resize(3);
  for (sim::world::object::ObjId i = 0; i < 3; ++i) w.gang_slots[i].gang = i;
  w.objects.at_mut(0).children = {{"other", {4}}, {"t1c", {3, 4}}};
  w.objects.at_mut(1).children = {{"t1c", {4}}};
  w.objects.at_mut(2).children = {{"t1c", {3}}};
  w.objects.at_mut(3).data.get<Class::Gangster>()->takings = 250;
  w.objects.at_mut(0).data.get<Class::Gang>()->illegal_income = 40;
  w.objects.at_mut(1).data.get<Class::Gang>()->illegal_income = 7;
  return w;
}

TEST(GangTakings, FirstGangsterAndIllegalIncome) {
  const auto w = takings_world();
  EXPECT_EQ(wt::gang_takings(w, 0), (wt::GangTakings{3, 250, 40}));
  EXPECT_EQ(wt::gang_takings(w, 1), (wt::GangTakings{4, 0, 7}));
  EXPECT_EQ(wt::gang_takings(w, 2), (wt::GangTakings{3, 250, 0}));
  EXPECT_EQ(wt::gang_takings(w, 3), (wt::GangTakings{}));
}

TEST(BlockWeeks, TheWorldsEconomyIsPutBack) {
  auto w = takings_world();
  w.game.economy.businesses.resize(3);
  const auto own = w.game.economy;
  formats::save::economy::Economy other;
  other.businesses.resize(1);
  const auto r = wt::block_weeks(w, other);
  EXPECT_EQ(w.game.economy, own);
  EXPECT_FALSE(r.rng_moved);
  EXPECT_EQ(r.takings, (std::vector<std::pair<std::int32_t, std::int32_t>>(3, {0, 0})));
  EXPECT_EQ(r.first_gangsters, (std::vector<std::optional<sim::world::object::ObjId>>{3, 4, 3}));
  EXPECT_EQ(r.counters, (std::array<std::int32_t, 24>{}));
  EXPECT_EQ(w.rng.drawn, 0u);
}

// A gang on a 2 x 2 block city, and a car prototype.
sim::world::World car_world(bool with_car) {
  using sim::world::object::Class;
  std::vector<sim::world::object::Object> objs{world_fx::obj(Class::Gang)};
  if (with_car) objs.push_back(world_fx::obj(Class::Car));
  auto w = world_fx::world_of(std::move(objs));
  w.gang_slots.resize(1);
  w.game.city.width = 2;
  w.game.city.height = 2;
  w.game.city.blocks = formats::save::city::Blocks::from(std::vector<formats::save::city::Block>(4));
  w.rng.state = 4321;
  w.next_game_id = 100;
  return w;
}

TEST(StartCars, WithoutAnyCarTheCarIsMadeOnACopy) {
  using sim::world::object::Class;
  const auto proto = world_fx::obj(Class::Car).data;
  auto w = car_world(false);
  // The long way: the prototype in the world, then the car maker.
  auto longway = car_world(false);
  longway.add_object(Class::Car, proto);
  const auto want = sim::law::police_car::new_car(longway, *longway.place_map_shared(), 0, "vehicles",
                                                  {3, 4, 48, 48}, std::nullopt, 0);
  ASSERT_TRUE(want);
  const auto got = wt::gang_start_car(w, proto, 0, 3, 4);
  ASSERT_TRUE(got.made);
  EXPECT_EQ(w.objects.size(), 2u);  // the gang and the car; no prototype
  EXPECT_EQ(w.obj(got.car).data, longway.obj(*want).data);
  EXPECT_EQ(w.obj(got.car).owner, (sim::world::object::Owner{0, "vehicles"}));
  EXPECT_EQ(w.rng.state, longway.rng.state);
  EXPECT_EQ(w.next_game_id, longway.next_game_id);
  EXPECT_EQ(got.value, (longway.obj(*want).data.vehicle()->flags / 2) % 16);
  // With a car in the world the car maker runs on the world itself.
  auto x = car_world(true), y = car_world(true);
  const auto a = wt::new_start_car(x, proto, 0, 3 | 4u << 16 | 0x303000000000ull);
  const auto b = sim::law::police_car::new_car(y, *y.place_map_shared(), 0, "vehicles", {3, 4, 48, 48}, std::nullopt, 0);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(x.obj(*a).data, y.obj(*b).data);
  EXPECT_EQ(x.rng.state, y.rng.state);
}

TEST(StartCars, AnEmptyListOfWeeksDrawsNothing) {
  auto w = car_world(false);
  EXPECT_EQ(wt::gang_start_car_weeks(w, {}), (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
  EXPECT_EQ(w.rng.drawn, 0u);
}

// An economy of eleven legal records and the tables hq_takings reads:
// district 2 pays 300 in income column 1 and costs 40 in cost column 0;
// district 1 costs 94 in cost column 1; percents 100, 90, 80; takings at
// 120 percent.
formats::save::economy::Economy takings_economy() {
  formats::save::economy::Economy e;
  e.table_b.rows = {{0, 0}, {0, 0}, {0, 300}};
  e.table_a.rows = {{0, 0}, {0, 94}, {40, 0}};
  e.label.bytes = {100, 90, 80};
  e.byte_a = 120;
  formats::save::economy::Business b;
  b.income_column = 1;         // income column
  b.capacity = 2000;      // capacity
  b.held = 100;       // base capacity
  b.raw_07[8] = 5;    // takings bonus
  b.raw_07[9] = 0;    // cost column
  b.raw_07[6] = 10;   // cost base
  b.gangs_31.v[2] = 3;   // slot 1 at level 3
  b.gangs_31.v[4] = 7;   // slot 2 at level 7, past the percent table
  e.businesses.assign(11, b);
  e.businesses[10].gangs_31.v = {};
  e.businesses[10].gangs_31.v[2] = 2;  // the headquarters' level of slot 1
  e.illegal[10].raw_00[12] = 1;        // cost column
  e.illegal[10].raw_00[8] = 6;         // cost base
  return e;
}

TEST(HqTakings, TakingsOfOneBusinessAndTheHeadquartersCost) {
  struct Case {
    const char* name;
    std::int16_t income;  // district 2, column 1
    std::uint32_t base;   // base capacity
    std::size_t slot;
    std::uint8_t index;
    wt::HqTakings want;
  };
  // 4 x 300 x 2000 x 92 / (100 x 10000) = 220, + 5 = 225, x 1.2 = 270; the
  // cost (40 + 10) at 80 percent is 40. The headquarters cost is (94 + 6)
  // at 90 percent for slot 1 and at 100 percent (level 0) for slot 9.
  for (const auto& c : {
           Case{"level 3", 300, 100, 1, 0, {230, -90}},
           Case{"level past the table", 300, 100, 2, 0, {230, -100}},
           Case{"slot past 7", 300, 100, 9, 0, {220, -100}},
           // -220 + 5 = -215; + 10 x -7 = -285; + 2 x -47 = -379; x 1.2 = -454.
           Case{"loss past -30", -300, 100, 1, 0, {-494, -90}},
           // 4 x -34 ... = -25, + 5 = -20; + 2 x -3 = -26; x 1.2 = -31.
           Case{"loss past -6", -34, 100, 1, 0, {-71, -90}},
           Case{"base capacity 0", 300, 0, 1, 0, {-40, -90}},
           Case{"no such business", 300, 100, 1, 11, {0, -90}},
       }) {
    SCOPED_TRACE(c.name);
    auto e = takings_economy();
    e.table_b.rows[2][1] = c.income;
    for (auto& b : e.businesses) b.held = c.base;
    EXPECT_EQ(wt::hq_takings(e, c.slot, c.index, 4, 0x25, 0x1F), c.want);
  }
  // Ten illegal records or fewer: no headquarters cost.
  auto e = takings_economy();
  e.illegal.v.resize(10);
  EXPECT_EQ(wt::hq_takings(e, 1, 0, 4, 0x25, 0x1F), (wt::HqTakings{230, 0}));
  // Districts off the tables read 0: the bonus alone, 5 x 1.2 = 6, less
  // the cost base at 80 percent.
  EXPECT_EQ(wt::hq_takings(takings_economy(), 1, 0, 4, 0xF0, 0xF0), (wt::HqTakings{-2, -5}));
}

TEST(HqTakingsDeathTest, NoPercentTableOrAWrappingBaseCapacity) {
  auto e = takings_economy();
  e.label.bytes.clear();
  EXPECT_DEATH(wt::hq_takings(e, 1, 0, 4, 0x25, 0x1F), "percent table");
  e = takings_economy();
  e.businesses[0].held = 1u << 28;  // times 10000 is 625 x 2^32
  EXPECT_DEATH(wt::hq_takings(e, 1, 0, 4, 0x25, 0x1F), "wraps to 0");
}

}  // namespace
