#include "sim/ai/assets_goal.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ai_fx.hpp"
#include "sim/world/grid.hpp"

namespace {

namespace ag = sim::ai::assets_goal;
namespace r = sim::ai::routines;
namespace city = formats::save::city;
using ai_fx::GoalNode;
using ai_fx::GoalTree;
using ai_fx::kinds;

// Goals it ran are not left waiting.
struct Seen : ai_fx::StatusSeen {
  Seen() : StatusSeen(false) {}
};

// The assets world's steps as a log, with a scripted input.
struct Steps : sim::ai::world_services::AssetsWorld {
  r::AssetsInput in;
  std::int32_t allowance = 0;
  std::int32_t unhappy = 0;
  std::vector<std::string> log;
  std::vector<r::Bribe> orders;
  r::AssetsInput assets_input() override {
    log.push_back("input");
    return in;
  }
  void assets_wages() override { log.push_back("wages"); }
  std::int32_t assets_allowance() override { return allowance; }
  void assets_set_allowance(std::int32_t v) override { allowance = v; }
  void assets_hq_safety(GoalTree&, GoalNode&) override { log.push_back("hq"); }
  void assets_bribe_order(const GoalNode&, const r::Bribe& b) override { orders.push_back(b); }
  void assets_lawyer_upkeep(GoalNode&) override { log.push_back("lawyer"); }
  std::int32_t assets_racket_upkeep(GoalNode&) override {
    log.push_back("racket");
    return unhappy;
  }
  void assets_run_businesses(const GoalNode&) override { log.push_back("businesses"); }
};

TEST(AssetsGoal, TerritoryCounts) {
  const auto small = ai_fx::tiles(4, 4, {{0, 0}});
  struct Has {
    std::int32_t x, y;
    bool want;
  };
  for (const Has& h : std::vector<Has>{{-3, 2, true}, {-4, -4, true}, {-5, 0, false}, {4, 4, true}, {5, 0, false},
                                       {0, 25, false}}) {
    SCOPED_TRACE(std::to_string(h.x) + "," + std::to_string(h.y));
    EXPECT_EQ(ag::territory_has_tile(small, h.x, h.y), h.want);
  }
  // A standard grid is read as 200 x 160 tiles: block (0, 0) spans 50 x 40.
  EXPECT_EQ(ag::territory_tiles_in_rect(small, -10, -10, 10, 10), 11 * 11);
  EXPECT_EQ(ag::territory_tiles_in_rect(small, 40, 30, 60, 50), 10 * 10);
  EXPECT_EQ(ag::territory_tiles_in_rect(small, 10, 10, 9, 20), 0);
  // A larger one at five tiles per block.
  const auto large = ai_fx::tiles(50, 40, {{0, 0}, {49, 39}});
  EXPECT_EQ(ag::territory_tiles_in_rect(large, -5, -5, 300, 300), 2 * 25);
}

r::AssetsPerson person(std::uint32_t id, std::int32_t price, std::uint16_t x, std::uint8_t type, std::uint8_t hostility) {
  return {id, price, x, 20, 1, 2, type, hostility};
}

TEST(AssetsGoal, BribeChoice) {
  r::AssetsInput in;
  in.territory = ai_fx::tiles(4, 4, {{0, 0}});  // tiles x 0-49, y 0-39
  in.people = {person(1, 10, 100, 35, 160), person(2, 10, 90, 24, 255), person(3, 10, 90, 35, 161),
               person(4, 10, 95, 35, 200)};
  // 2 is too far for 25 tiles; 3 and 4 reach 50 tiles: 3 sees x 40-49, 4 only 45-49.
  EXPECT_EQ(ag::bribe_choice(in), std::optional<std::size_t>(2));
  in.people.push_back(person(5, 10, 90, 35, 250));  // the same count as 3: the first stays
  EXPECT_EQ(ag::bribe_choice(in), std::optional<std::size_t>(2));
  in.level = 3;  // 161 + 96 is above any byte
  EXPECT_EQ(ag::bribe_choice(in), std::nullopt);
}

TEST(AssetsGoal, StepsProtectionAndMoney) {
  struct Row {
    const char* name;
    bool ga21, ga7;
    bool has_protection;  // the tree holds goal 18 already
    bool has_money;       // a child asks for money already
    std::int32_t wages, legal, illegal;
    std::vector<std::uint8_t> children;
  };
  const std::vector<Row> rows = {
      {"protection every turn with GA21 off", false, false, true, false, 100, 100, 0, {18, 18}},
      {"GA21 on: no second protection", true, false, true, false, 100, 100, 0, {18}},
      {"GA7 off: 256 short, low bytes equal", false, false, false, false, 356, 50, 50, {18}},
      {"GA7 off: low bytes differ", false, false, false, false, 357, 50, 50, {18, 1}},
      {"GA7 off: one asking is enough", false, false, false, true, 357, 50, 50, {1, 18}},
      {"GA7 on: 256 short", false, true, false, false, 356, 50, 50, {18, 1}},
      {"GA7 on: 600 short asks again", false, true, false, true, 700, 50, 50, {1, 18, 1}},
      {"GA7 on: 400 short, one asking", false, true, false, true, 500, 50, 50, {1, 18}},
      {"GA7 on: no shortfall", false, true, false, false, 100, 50, 50, {18}},
      // The sums wrap in 32 bits: INT_MAX + 1 has the low byte 0, as 256 has;
      // INT_MIN - 1 short is INT_MAX short.
      {"GA7 off: a wrapping income", false, false, false, false, 256, 2147483647, 1, {18}},
      {"GA7 on: a wrapping shortfall", false, true, false, false, -2147483647 - 1, 1, 0, {18, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GoalTree tree;
    GoalNode node = tree.new_node(41);
    if (row.has_money) node.children.push_back(tree.new_node(1));
    if (row.has_protection) node.children.push_back(tree.new_node(18));
    Steps w;
    w.in.wages = row.wages;
    w.in.legal_income = row.legal;
    w.in.illegal_income = row.illegal;
    Seen h;
    EXPECT_EQ(ag::assets(w, tree, node, h, row.ga21, row.ga7), 1);
    EXPECT_EQ(kinds(node), row.children);
    EXPECT_EQ(w.log, (std::vector<std::string>{"lawyer", "wages", "businesses", "hq", "racket", "input"}));
    EXPECT_TRUE(node.always_run);
    for (const auto& c : node.children)
      if (c.kind == 1 && !row.has_money) {
        EXPECT_EQ(c.word(0), ag::MONEY_WANTED);
      }
  }
  // A protection goal that is done is dropped and clears the acted flag; one
  // that fails leaves it cleared too.
  for (const std::int32_t st : {0, 2}) {
    GoalTree tree;
    GoalNode node = tree.new_node(41);
    node.waiting = true;
    Steps w;
    Seen h;
    h.status[18] = st;
    ag::assets(w, tree, node, h, false, true);
    EXPECT_TRUE(node.children.empty());
    EXPECT_FALSE(node.waiting);
  }
}

TEST(AssetsGoal, Bribe) {
  struct Row {
    const char* name;
    std::int32_t allowance, price;
    std::int32_t money_status;  // what a money goal answers
    std::int32_t want_allowance;
    std::size_t orders;
    std::vector<std::uint8_t> children;  // goal 18 done, so only the asks stay
  };
  const std::vector<Row> rows = {
      {"price below the allowance", 301, 300, 1, 1, 1, {}},
      {"price equal: ask for it", 300, 300, 1, 300, 0, {1}},
      {"the ask is done: end", 300, 300, 2, 300, 0, {}},
      // A failed ask goes on to the money step, whose own ask fails as well.
      {"the ask fails", 300, 300, 0, 300, 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GoalTree tree;
    GoalNode node = tree.new_node(41);
    Steps w;
    w.allowance = row.allowance;
    w.unhappy = 1;
    w.in.territory = ai_fx::tiles(4, 4, {{0, 0}});
    w.in.people = {person(9, row.price, 10, 24, 200)};
    w.in.wages = 1;  // the money step asks when it is reached
    Seen h;
    h.status[18] = 2;
    h.status[1] = row.money_status;
    ag::assets(w, tree, node, h, false, false);
    EXPECT_EQ(w.allowance, row.want_allowance);
    ASSERT_EQ(w.orders.size(), row.orders);
    if (row.orders == 1) {
      EXPECT_EQ(w.orders[0].target, 9u);
      EXPECT_EQ(w.orders[0].amount, row.price);
      EXPECT_EQ(std::pair(w.orders[0].x, w.orders[0].y), (std::pair<std::int16_t, std::int16_t>(10, 20)));
      // It went on to the money step.
      EXPECT_EQ(kinds(node), std::vector<std::uint8_t>{1});
      EXPECT_EQ(node.children[0].word(0), ag::MONEY_WANTED);
    } else {
      EXPECT_EQ(kinds(node), row.children);
      if (!node.children.empty()) {
        EXPECT_EQ(node.children[0].word(0), row.price);
      }
    }
  }
  // No unhappy business: no bribe.
  GoalTree tree;
  GoalNode node = tree.new_node(41);
  Steps w;
  w.allowance = 1000;
  w.in.territory = ai_fx::tiles(4, 4, {{0, 0}});
  w.in.people = {person(9, 1, 10, 24, 200)};
  Seen h;
  ag::assets(w, tree, node, h, false, false);
  EXPECT_TRUE(w.orders.empty());
}

TEST(AssetsGoal, HeadquartersInput) {
  ai_fx::Gangs f;
  auto& t = plans_fx::tile(f.w, 12, 7);
  t.kind = 2;
  t.body = *city::body_for(2, 0, 0);
  auto& body = std::get<city::body::Kind2>(t.body);
  body.k2.business = 10;
  body.building.bits_28 = 0x2;  // slot 1 knows it
  body.building.bits_38_b = 0x20;
  body.building.bits_38_a = 0xF3;
  f.w.gang_slots[0].tiles.tiles_1fc = {{12, 7}, {40, 7}, {3, 3}};
  f.gang().pos_2d0 = {12, 7, 0, 0};
  f.gang().pos_2d6 = {12, 7, 0, 0};
  const auto in = ag::hq_safety_input(f.w, 0);
  ASSERT_EQ(in.candidates.size(), 2u);  // (40, 7) lies off the city
  r::HqTile want;
  want.known[1] = true;
  want.word = 0x20;
  want.kind = 2;
  want.extra = 10;
  want.grade = 3;
  EXPECT_EQ(in.candidates[0].tile, want);
  EXPECT_EQ(in.candidates[1].tile, r::HqTile{.kind = 1});  // a house: its kind only
  EXPECT_EQ(in.hq, want);
  EXPECT_TRUE(in.same);
  EXPECT_TRUE(ag::known_by_other(want.known, 0));
  EXPECT_FALSE(ag::known_by_other(want.known, 1));
  EXPECT_EQ(ag::hq_tile_at(f.w, -1, 0), std::nullopt);
  EXPECT_EQ(ag::hq_tile_at(f.w, 0, 20), std::nullopt);
  const std::vector<std::pair<std::int16_t, std::int16_t>> list = {{-1, 0}, {3, 3}, {12, 7}};
  EXPECT_EQ(ag::hq_list_positions(f.w, list), (std::vector<std::pair<std::int16_t, std::int16_t>>{{3, 3}, {12, 7}}));
  EXPECT_EQ(ag::hq_first_position(f.w, list), (std::pair<std::int16_t, std::int16_t>(3, 3)));
  ag::move_hideaway(f.w, 0, 3, 4);
  EXPECT_EQ(std::pair(f.gang().pos_2d6.x, f.gang().pos_2d6.y), (std::pair<std::int16_t, std::int16_t>(3, 4)));
  EXPECT_FALSE(ag::hq_safety_input(f.w, 0).same);
}

}  // namespace
