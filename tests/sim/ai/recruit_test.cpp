#include "sim/ai/recruit.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ai_fx.hpp"
#include "sim/map/path/street_fx.hpp"
#include "sim/world/assets.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/map.hpp"

namespace {

namespace rc = sim::ai::recruit;
namespace city = formats::save::city;
using ai_fx::BitGrid;

// The gangs' city with doors on every side of building type 0, so that a
// building next to a street can be entered; `office` tiles become
// recruiting offices (kind 3, type 57).
struct City : ai_fx::Gangs {
  City() {
    sim::world::assets::GameAssets a;
    a.record_bytes = {{0, 0, 0, 0}};
    w.assets = std::move(a);
  }
  void office(std::uint32_t x, std::uint32_t y, std::uint8_t type = 57) {
    auto& t = plans_fx::tile(w, x, y);
    t = plans_fx::tile_of(3, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
    std::get<city::body::Kind3>(t.body).k3.business = type;
  }
  // The budget of type 15 kept as `b` for this city's key.
  void budget(std::int32_t b) {
    w.order_budgets->add({15, 40, 32, 200, 160, 1500}, b);
  }
};

std::vector<std::pair<int, int>> cells_of(const BitGrid& g) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < static_cast<int>(g.h); ++y)
    for (int x = 0; x < static_cast<int>(g.w); ++x)
      if (sim::world::gbit(g, x, y)) out.emplace_back(x, y);
  return out;
}

TEST(RecruitTiles, PlacesNearestTheHeadquartersWithinTheBudget) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> offices;
    std::uint8_t type;
    std::int32_t budget;
    std::vector<std::pair<int, int>> marked;
    std::uint32_t centres;
    int draws;
  };
  const std::vector<Case> cases = {
      {"no recruiting place", {}, 57, 5, {}, 0, 0},
      {"an office of another type", {{6, 7}}, 58, 5, {}, 0, 0},
      {"one office by the street", {{6, 7}}, 91, 5, {{6, 7}}, 0, 1},
      {"a block centre of no gang building: counted, no draw", {{7, 7}}, 57, 5, {}, 1, 0},
      {"budget 1: the nearer of two", {{6, 7}, {11, 7}}, 57, 1, {{6, 7}}, 0, 1},
      {"budget 2: both", {{6, 7}, {11, 7}}, 57, 2, {{6, 7}, {11, 7}}, 0, 2},
      {"budget 0: the walk stops after the first tile", {{6, 7}}, 57, 0, {}, 0, 0},
      {"budget 0: an office at the headquarters is still visited", {{7, 7}}, 57, 0, {}, 1, 0},
      {"budget 1, two offices of one ring: the lesser place", {{6, 7}, {7, 8}}, 57, 1, {{7, 8}}, 0, 1},
  };
  // Each visit is checked against the whole walk round the headquarters.
  const sim::core::EnvCell::Force verify(rc::WALK_VERIFY, true);
  for (const auto& c : cases) {
    City f;
    for (auto [x, y] : c.offices) f.office(x, y, c.type);
    f.budget(c.budget);
    const auto rng = f.w.rng;
    const auto serial = f.w.order_serial;
    const auto r = rc::recruit_tiles(f.w, 0);
    EXPECT_EQ(cells_of(r.tiles), c.marked) << c.name;
    EXPECT_EQ(r.tiles.w, 200u) << c.name;
    EXPECT_EQ(r.tiles.h, 160u) << c.name;
    EXPECT_EQ(r.budget, c.budget) << c.name;
    EXPECT_EQ(r.zero, 0u) << c.name;
    EXPECT_EQ(r.centres, c.centres) << c.name;
    EXPECT_EQ(street_fx::draws_between(rng, f.w.rng), c.draws) << c.name;
    EXPECT_EQ(f.w.order_serial, static_cast<std::uint16_t>(serial + 1)) << c.name;  // also with nothing taken
  }
}

// An office opened behind the blocks' stamps: the kept masks still say its
// tile cannot recruit, and the self-check, reading the saved tiles round the
// headquarters, stops.
TEST(RecruitTilesDeathTest, TheSelfCheckStopsOnMasksTheStampsLeftBehind) {
  City f;
  f.office(6, 7);
  f.budget(5);
  (void)rc::recruit_tiles(f.w, 0);
  auto& t = const_cast<city::Tile&>(f.w.game.city.blocks[1 * 4 + 2].tiles[7 % 5 * 5 + 11 % 5]);  // (11, 7)
  t = plans_fx::tile_of(3, 11, 7);
  std::get<city::body::Kind3>(t.body).k3.business = 57;
  const sim::core::EnvCell::Force verify(rc::WALK_VERIFY, true);
  EXPECT_DEATH((void)rc::recruit_tiles(f.w, 0), "QZ_RECRUIT_VERIFY: the recruiting tiles differ from the walk's");
}

TEST(RecruitNode, OneAreaPerCutAndOneSerialForThePass) {
  for (const bool office : {false, true}) {
    City f;
    if (office) f.office(6, 7);
    f.budget(5);
    f.w.order_serial = 0xFFFF;  // wraps
    const auto r = rc::recruit_node(f.w, 0);
    EXPECT_EQ(f.w.order_serial, 0) << office;
    EXPECT_EQ(r.extra, 0) << office;
    ASSERT_EQ(r.areas.size(), office ? 1u : 0u);
    if (office) {
      EXPECT_EQ(cells_of(r.areas[0]), (std::vector<std::pair<int, int>>{{6, 7}}));
      EXPECT_EQ(cells_of(r.tiles.tiles), (std::vector<std::pair<int, int>>{{6, 7}}));  // as before the cut
    }
  }
}

TEST(OrderBudget, TypesWithoutAnAreaBudgetAnswerOne) {
  City f;
  rc::OrderBudgets& kept = *f.w.order_budgets;
  const auto map = f.w.place_map_shared();
  const auto crime = sim::ai::block_orders::crime_values(f.w);
  for (const int t : {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 13, 16, 17, 20, 21, 100, 255})
    EXPECT_EQ(rc::order_budget(kept, *map, crime, static_cast<std::uint8_t>(t)), 1) << t;
  EXPECT_TRUE(kept.kept.empty());
  // The area types are the cells per 11000 units of one order over the whole city.
  for (const int t : {7, 12, 14, 15, 18, 19}) {
    const bool tiles = t >= 15;
    const std::uint32_t gw = tiles ? 200 : 40, gh = tiles ? 160 : 32;
    EXPECT_EQ(rc::order_budget(kept, *map, crime, static_cast<std::uint8_t>(t)),
              rc::order_budget_walk(*map, crime, static_cast<std::uint8_t>(t), gw, gh))
        << t;
  }
  // Type 12 is never kept.
  EXPECT_EQ(kept.kept.size(), 5u);
  for (const auto& b : kept.kept) EXPECT_NE(b.key.type, 12);
  // A type whose one order takes no time gets 1 (type 14 costs its crime value 0 here).
  f.w.tables.crime_types[14].value1 = 0;
  EXPECT_EQ(rc::order_budget_walk(*map, sim::ai::block_orders::crime_values(f.w), 14, 40, 32), 1);
}

// The list goes from one game to the next: a later city handed it takes the
// first city's budget for the same size and crime value although its map
// differs, and a copy of a world shares its world's list.
TEST(OrderBudget, KeptForTheSizeAndCrimeValueAcrossCities) {
  City f;
  rc::OrderBudgets& kept = *f.w.order_budgets;
  const auto crime = sim::ai::block_orders::crime_values(f.w);
  const std::int32_t first = rc::recruit_budget(kept, *f.w.place_map_shared(), crime);
  ASSERT_EQ(kept.kept.size(), 1u);
  EXPECT_EQ(kept.kept[0].key, (rc::BudgetKey{15, 40, 32, 200, 160, 1500}));
  EXPECT_GT(first, 0);
  // Served from the list: a changed entry answers.
  kept.kept[0].budget = 4321;
  EXPECT_EQ(rc::recruit_budget(kept, *f.w.place_map_shared(), crime), 4321);
  // A later city of the same size and crime value, with another map.
  City other;
  other.office(6, 7);
  other.office(11, 12);
  other.w.order_budgets = f.w.order_budgets;
  EXPECT_EQ(rc::recruit_tiles(other.w, 0).budget, 4321);
  EXPECT_EQ(kept.kept.size(), 1u);
  // With a list of its own it works its budget out afresh.
  City alone;
  alone.office(6, 7);
  alone.office(11, 12);
  const auto walked = rc::order_budget_walk(*alone.w.place_map_shared(), crime, 15, 200, 160);
  EXPECT_EQ(rc::recruit_tiles(alone.w, 0).budget, walked);
  EXPECT_EQ(alone.w.order_budgets->kept.size(), 1u);
  EXPECT_EQ(kept.kept.size(), 1u);
  // A copy adds to the same list: a crime table of fewer than 16 rows keys
  // the budget with crime value 0.
  City short_table;
  short_table.w = f.w;
  short_table.w.tables.crime_types.resize(15);
  (void)rc::recruit_tiles(short_table.w, 0);
  ASSERT_EQ(kept.kept.size(), 2u);
  EXPECT_EQ(kept.kept[1].key.crime, 0);
}

// The walk keeps which tiles may recruit between walks: offices opened and
// closed since the last walk, and a copy of the city changed apart, are
// found as a first walk on that city finds them.
TEST(RecruitTiles, ChangesSinceTheLastWalkAreSeen) {
  City f;
  f.budget(5);
  EXPECT_TRUE(cells_of(rc::recruit_tiles(f.w, 0).tiles).empty());
  f.office(6, 7);
  EXPECT_EQ(cells_of(rc::recruit_tiles(f.w, 0).tiles), (std::vector<std::pair<int, int>>{{6, 7}}));
  City copy;
  copy.w = f.w;
  copy.office(11, 7);
  f.office(6, 7, 58);
  EXPECT_TRUE(cells_of(rc::recruit_tiles(f.w, 0).tiles).empty());
  EXPECT_EQ(cells_of(rc::recruit_tiles(copy.w, 0).tiles), (std::vector<std::pair<int, int>>{{6, 7}, {11, 7}}));
}

TEST(RecruitTiles, ASlotWithoutAGangIsAnInternalError) {
  City f;
  f.budget(5);
  EXPECT_DEATH(rc::recruit_tiles(f.w, 6), "gang slot holds a gang");
}

}  // namespace
