/*
 * Checks how a gang's goal to obtain information is carried out, first on hand-built inputs and
 * then on a small world. The exploring half turns a target into a centre tile, walks blocks
 * outward from it under a budget, and marks what it takes in a grid that the caller keeps. The
 * informer half picks an offer the gang can pay for, or hangs a money goal under the node. Random
 * draws are compared with a copied or equally seeded generator, so the number of draws is part of
 * what is fixed here, not just the result.
 */
#include "sim/ai/info.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai_fx.hpp"
#include "sim/core/rng.hpp"
#include "sim/map/path/street_fx.hpp"
#include "sim/world/grid.hpp"

namespace {

namespace in = sim::ai::info;
using ai_fx::BitGrid;
using ai_fx::GoalNode;
using ai_fx::GoalTree;
using Cells = std::vector<std::pair<int, int>>;
using sim::core::rng::GameRng;

// Rows are the outer loop, so the list comes out sorted by y and then x; expected lists have to be
// written in that order to compare equal.
Cells cells_of(const BitGrid& g) {
  Cells out;
  for (int y = 0; y < static_cast<int>(g.h); ++y)
    for (int x = 0; x < static_cast<int>(g.w); ++x)
      if (sim::world::gbit(g, x, y)) out.emplace_back(x, y);
  return out;
}

// Every tile a house of its own, unknown, except the listed blocks whose
// tiles the gang knows.
struct Houses : in::InfoMap {
  Cells known_blocks;
  in::InfoTile tile(std::int32_t x, std::int32_t y) override {
    // A block is 5 by 5 tiles, so integer division finds it: tile (7, 2) lies in block (1, 0). The
    // last field of the returned tile is what marks it as known.
    for (auto [bx, by] : known_blocks)
      if (x / 5 == bx && y / 5 == by) return {x, y, 1, 1};
    return {x, y, 1, 0};
  }
};

// Four position slots, of which 2 and 3 hold none, let the cases tell an empty slot from an index
// past the end. City sizes count blocks, while positions count tiles.
in::InfoInput input(std::int32_t w = 10, std::int32_t h = 8) {
  in::InfoInput i;
  i.positions = {sim::world::Pos::at(22, 22, 48, 48), sim::world::Pos::at(1, 1, 48, 48), std::nullopt, std::nullopt};
  i.city_w = w;
  i.city_h = h;
  i.crime = 1000;  // a budget of 9 blocks
  i.home = sim::world::Pos::at(27, 12, 48, 48);
  return i;
}

// Leaves the position as drawn, for tests that do not depend on where the search ends.
const in::Search stay = [](sim::world::Pos&, std::int32_t) {};

// The budget falls as the value rises, from 45 at 0 to 27 at 200, and does not drop below 9 for
// the large values: 1000 and 100000 give the same.
TEST(InfoBudget, ByTheCrimeValueOfExploring) {
  for (auto [crime, budget] : {std::pair{1000, 9}, {200, 27}, {0, 45}, {100000, 9}})
    EXPECT_EQ(in::explore_budget(crime), budget) << crime;
}

TEST(InfoAreaCentre, TheMeanCellAsATileOrItsBlockCentre) {
  BitGrid a = ai_fx::tiles(40, 32, {{5, 1}});  // cell index 45
  EXPECT_EQ(in::area_centre(a, false), (std::pair{5, 1}));
  // With the flag set the cell is read as a block and its middle tile is returned: 5 * 5 + 2 = 27
  // and 1 * 5 + 2 = 7.
  EXPECT_EQ(in::area_centre(a, true), (std::pair{27, 7}));
  BitGrid b = ai_fx::tiles(40, 32, {{1, 1}, {4, 2}, {2, 6}});
  EXPECT_EQ(in::area_centre(b, false), (std::pair{2, 3}));  // 7 / 3, 9 / 3
}

// Two kinds of empty outcome are kept apart: no result at all, and a result with code 0 and no
// grid. Code 2 means blocks were found, and only then is the node left waiting.
TEST(ObtainInfo, TargetsCentresAndDraws) {
  struct Case {
    const char* name;
    std::uint8_t target;
    bool area;
    bool ga22;
    bool fails;
    std::int32_t code;
    int draws;
  };
  // In the target byte 0x80 selects informer mode and 0x40 the supplied area; the plain values
  // name a gang slot, with 15 for the gang itself. Only centres taken from a headquarters cost
  // draws.
  const std::vector<Case> cases = {
      {"informer mode is no exploring", 0x81, false, false, true, 0, 0},
      {"target 9: nothing to search", 9, false, false, false, 0, 0},
      {"a slot beyond the positions", 6, false, false, false, 0, 0},
      {"a slot without a position", 2, false, false, true, 0, 0},
      {"a rival's headquarters", 0, false, false, false, 2, 2},
      {"the gang itself", 15, false, false, false, 2, 2},
      {"a target area: no draws", 0x40, true, false, false, 2, 0},
      {"a target area in blocks", 0x40, true, true, false, 2, 0},
  };
  for (const auto& c : cases) {
    GoalNode node;
    node.kind = 29;
    node.data[0] = c.target;
    auto i = input();
    if (c.area) i.area = ai_fx::tiles(10, 8, {{4, 3}});
    i.ga22 = c.ga22;
    Houses map;
    BitGrid visited = ai_fx::tiles(10, 8, {});
    GameRng rng{77};
    const auto r = in::obtain_info(node, i, map, visited, 0, rng, stay);
    // Checked before the cases without a result are skipped, so those too must leave the generator
    // untouched.
    EXPECT_EQ(street_fx::draws_between(GameRng{77}, rng), c.draws) << c.name;
    ASSERT_EQ(r.has_value(), !c.fails) << c.name;
    if (!r) continue;
    EXPECT_EQ(r->code, c.code) << c.name;
    EXPECT_EQ(r->grid.has_value(), c.code == 2) << c.name;
    EXPECT_EQ(node.waiting, c.code == 2) << c.name;
    if (r->grid) {
      // The visited grid started empty, so equality shows that each block handed back was also
      // marked as visited.
      EXPECT_EQ(cells_of(*r->grid), cells_of(visited)) << c.name;
    }
    if (c.area) {
      // With ga22 the area cell (4, 3) is a block, whose middle tile is (4 * 5 + 2, 3 * 5 + 2) =
      // (22, 17).
      EXPECT_EQ(r->centre, c.ga22 ? (std::pair{22, 17}) : (std::pair{4, 3})) << c.name;
    }
  }
}

TEST(ObtainInfo, RingsOfBlocksWithinTheBudgetNeverColumnZero) {
  GoalNode node;
  node.data[0] = 0x40;
  auto i = input();
  i.area = ai_fx::tiles(10, 8, {{2, 2}});  // centre tile (2, 2): block (0, 0)
  Houses map;
  BitGrid visited = ai_fx::tiles(10, 8, {{1, 1}});  // visited before: not marked again
  GameRng rng{1};
  // Ring 1 yields one block, ring 2 four more, and ring 3 only four before the budget of 9 is
  // spent, which is why (3, 2) and (3, 3) are absent from the list below.
  auto r = in::obtain_info(node, i, map, visited, 0, rng, stay);
  ASSERT_TRUE(r && r->grid);
  // Ring 1 of (0, 0): (0, 1) column 0, (1, 0); (1, 1) visited; ring 2 ... nine blocks in all.
  EXPECT_EQ(cells_of(*r->grid), (Cells{{1, 0}, {2, 0}, {3, 0}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}}));
  for (auto [x, y] : cells_of(*r->grid)) EXPECT_NE(x, 0);
  EXPECT_TRUE(sim::world::gbit(visited, 1, 1));
  // Nine new blocks plus the one marked beforehand.
  EXPECT_EQ(cells_of(visited).size(), 10u);
  // Known blocks are passed over; the walk goes on round them.
  GoalNode again;
  again.data[0] = 0x40;
  Houses some;
  some.known_blocks = {{1, 0}, {2, 0}};
  BitGrid v2 = ai_fx::tiles(10, 8, {});
  r = in::obtain_info(again, i, some, v2, 0, rng, stay);
  ASSERT_TRUE(r && r->grid);
  EXPECT_FALSE(sim::world::gbit(*r->grid, 1, 0));
  // Still nine: a known block costs nothing from the budget, so others further out take its place.
  EXPECT_EQ(cells_of(*r->grid).size(), 9u);
}

// Higher intelligence narrows the search, from 92 at 0 to 50 at 255.
TEST(ObtainInfo, TheSearchRadiusFromTheIntelligence) {
  for (auto [intel, radius] : {std::pair{0, 92}, {255, 50}, {128, 71}}) {
    GoalNode node;
    node.data[0] = 15;
    Houses map;
    BitGrid visited = ai_fx::tiles(10, 8, {});
    GameRng rng{3};
    std::int32_t seen = 0;
    sim::world::Pos at;
    // Records the start and radius it is given, then moves the position, so the final check can
    // tell that the centre is read after the search and not from the draws.
    const in::Search s = [&](sim::world::Pos& p, std::int32_t r) {
      seen = r;
      at = p;
      p = sim::world::Pos::at(33, 21, 48, 48);
    };
    const auto r = in::obtain_info(node, input(), map, visited, static_cast<std::uint8_t>(intel), rng, s);
    EXPECT_EQ(seen, radius) << intel;
    // The centre near the headquarters (27, 12) from two draws mod 100, capped to the 40 x 32 tiles.
    GameRng copy{3};
    const auto r1 = static_cast<std::int32_t>(copy.next() % 100), r2 = static_cast<std::int32_t>(copy.next() % 100);
    EXPECT_EQ(std::pair(std::int32_t{at.x}, std::int32_t{at.y}),
              std::pair(std::clamp(27 + r1 - 50, 0, 199), std::clamp(12 + r2 - 50, 0, 159)));
    // Equal generators after two draws on the copy prove that the routine made exactly two itself.
    EXPECT_EQ(rng, copy);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->centre, (std::pair{33, 21}));
  }
}

// A handler double for the money child: every handler run answers `status`.
struct MoneyRun : sim::ai::goal_tree::Handlers {
  // 0 fails, 1 is still running and 2 is done.
  std::int32_t status = 1;
  int runs = 0;
  std::int32_t run(GoalTree&, GoalNode&) override {
    ++runs;
    return status;
  }
  std::int32_t biz_orders(GoalNode&, std::vector<sim::ai::biz_order::BizOrder>&) override { return 0; }
  void swap_rng(sim::core::rng::GameRng&) override {}
  void on_expand(const GoalNode&) override {}
  bool fix_ga13() override { return false; }
};

// Offers without knowledge are passed over however cheap, the lowest price wins, and the price
// must be strictly below the allowance. With offers (0, 1), (3, 40), (2, 30) the third is picked
// at 30; a price of 100 against an allowance of 100 asks for money instead.
TEST(ObtainInfoInformer, CheapestAffordableOfferOrMoneyFirst) {
  using O = in::InformerOffer;
  struct Case {
    const char* name;
    std::vector<O> offers;
    std::int32_t allowance;
    std::int32_t child;  // the money child's expansion
    std::int32_t code;
    // Index into the offers, and the price.
    std::optional<std::pair<std::size_t, std::int32_t>> pick;
    bool acted;
    std::size_t children;
  };
  const std::vector<Case> cases = {
      {"no offer knows anything", {{0, 5}, {0, 1}}, 100, 1, 0, std::nullopt, false, 0},
      {"the cheapest with knowledge", {{0, 1}, {3, 40}, {2, 30}}, 100, 1, 2, std::pair{std::size_t{2}, 30}, true, 0},
      {"equal prices: the first", {{1, 30}, {4, 30}}, 100, 1, 2, std::pair{std::size_t{0}, 30}, true, 0},
      {"a price equal to the allowance: money first", {{1, 100}}, 100, 1, 1, std::nullopt, false, 1},
      {"a money child that is done is attached too", {{1, 150}}, 100, 2, 1, std::nullopt, false, 1},
      {"a money child that fails", {{1, 150}}, 100, 0, 0, std::nullopt, false, 0},
  };
  for (const auto& c : cases) {
    GoalTree tree;
    GoalNode node = tree.new_node(29);
    // Set beforehand so that the money path is seen to clear it.
    node.waiting = true;
    MoneyRun h;
    h.status = c.child;
    const auto r = in::obtain_info_informer(tree, node, c.offers, c.allowance, h);
    EXPECT_EQ(r.status, c.code) << c.name;
    EXPECT_EQ(r.offer, c.pick) << c.name;
    EXPECT_EQ(node.children.size(), c.children) << c.name;
    if (c.code == 2) {
      EXPECT_TRUE(node.waiting) << c.name;
    }
    if (c.code == 1) {
      EXPECT_FALSE(node.waiting) << c.name;
      EXPECT_EQ(node.children[0].kind, 1) << c.name;
      // The child asks for the whole price, not the shortfall: 150 where the allowance is 100. The
      // cases with code 1 have a single offer, hence index 0.
      EXPECT_EQ(node.children[0].word(0), c.offers[0].price) << c.name;
    }
    EXPECT_EQ(tree.counts[1], static_cast<std::int32_t>(c.children)) << c.name;  // a failed child is deleted
  }
}

// Informers in the world's list (the second one dead) with their knowledge.
struct Informers : ai_fx::Gangs {
  std::vector<sim::world::object::ObjId> ids;
  Informers() {
    for (int i = 0; i < 3; ++i) {
      ids.push_back(w.add_object(sim::world::object::Class::Informer,
                                 sim::world::object::ObjData(formats::save::objects::person::Type24{})));
      w.lists.rows[1].push_back(ids.back());
      // The living informers get {1, 0, 2, 0, 5} and {3, 0, 4, 0, 7}; the different numbers show
      // which column and which informer an offer was read from.
      w.informer_knowledge[ids.back()] = {1 + i, 0, 2 + i, 0, 5 + i};
    }
    w.dead.insert(ids[1]);
  }
};

TEST(InformerOffers, KnowledgeByColumnDeadInformersSkipped) {
  Informers f;
  struct Case {
    std::uint8_t target;
    std::vector<std::int32_t> knowledge;
  };
  // Targets 0 to 2 read the column of the same number, 8 reads the last one, and 5 has no
  // knowledge to show. Informers who know nothing are still listed, at price 0.
  for (const auto& c : {Case{0, {1, 3}}, Case{1, {0, 0}}, Case{2, {2, 4}}, Case{8, {5, 7}}, Case{5, {0, 0}}}) {
    const auto offers = in::informer_offers(f.w, 0, c.target);
    ASSERT_EQ(offers.size(), 2u) << int(c.target);
    EXPECT_EQ(offers[0].first, f.ids[0]);
    EXPECT_EQ(offers[1].first, f.ids[2]);
    for (std::size_t k = 0; k < 2; ++k) {
      EXPECT_EQ(offers[k].second.knowledge, c.knowledge[k]) << int(c.target);
      if (c.knowledge[k] == 0) {
        EXPECT_EQ(offers[k].second.price, 0) << int(c.target);
      }
    }
  }
}

TEST(InformerPay, CashAndAllowanceGoDownByThePrice) {
  Informers f;
  // Less than the price, so the subtraction has to pass below zero.
  f.gang().allowance = 50;
  in::informer_pay(f.w, 0, 1, 0, 70);
  EXPECT_EQ(f.gang().cash, 930u);
  EXPECT_EQ(f.gang().allowance, static_cast<std::uint32_t>(-20));  // wraps as the record's u32
}

TEST(ObtainInfoWorld, TargetAreaToExploreOrdersWithoutDraws) {
  ai_fx::Gangs f;
  const BitGrid area = ai_fx::tiles(4, 4, {{2, 2}});
  // Both are compared after the two area searches: neither may draw or spend an order serial on
  // the world.
  const auto before = f.w.rng;
  const auto serial = f.w.order_serial;
  {
    // Nine blocks of nine houses each: one block alone passes the order time, an empty block order.
    GoalNode node;
    node.data[0] = 0x41;
    BitGrid visited = ai_fx::tiles(4, 4, {});
    const auto r = in::obtain_info_world(f.w, 0, node, visited, &area, false);
    ASSERT_TRUE(r.areas);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.areas->empty());
    // The serials of the empty order are reported to the caller, not spent here. The blocks count
    // as visited even though no area came of them.
    EXPECT_EQ(r.extra, 2);
    // Centre tile (2, 2) is block (0, 0), column 0: its neighbours within the budget of 9.
    EXPECT_EQ(cells_of(visited), (Cells{{1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {1, 3}}));
  }
  f.w.tables.crime_types[12].value1 = 0;  // budget 45, cheap blocks
  GoalNode node;
  node.data[0] = 0x41;
  BitGrid visited = ai_fx::tiles(4, 4, {});
  const auto r = in::obtain_info_world(f.w, 0, node, visited, &area, false);
  EXPECT_EQ(f.w.rng, before);
  EXPECT_EQ(f.w.order_serial, serial);
  ASSERT_TRUE(r.areas);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.extra, 0);
  // A budget of 45 exceeds the 4 by 4 city, so the walk ends when the blocks run out: 16 less the
  // 4 of column 0 leaves 12.
  Cells all;
  for (const auto& a : *r.areas)
    for (auto c : cells_of(a)) all.push_back(c);
  EXPECT_EQ(all.size(), 12u);  // every block but column 0, each in one area
  // Sorting brings equal cells together, which adjacent_find needs to detect a block placed in two
  // areas.
  std::ranges::sort(all);
  EXPECT_EQ(std::ranges::adjacent_find(all), all.end());
  // An empty area counts as none: the rival's headquarters with two draws and a position search.
  GoalNode other;
  other.data[0] = 1;
  BitGrid v2 = ai_fx::tiles(4, 4, {});
  const BitGrid empty = ai_fx::tiles(4, 4, {});
  (void)in::obtain_info_world(f.w, 0, other, v2, &empty, false);
  // A lower bound, because the position search may draw more after the two for the centre.
  EXPECT_GE(street_fx::draws_between(before, f.w.rng), 2);
}

}  // namespace
