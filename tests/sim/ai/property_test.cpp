/*
 * Runs the illegal set-up, new headquarters and legal purchase goals against in-memory worlds,
 * with no real city behind them. Each world hands the goal its place lists, prices and budget, and
 * records what the goal pushes back, so a test compares the return value, the node's waiting flag
 * and data, the recorded orders and the money left. Child goals go through a recorder that notes
 * the kinds run. Random draws are part of the contract: several tests replay the expected draws on
 * a second generator with the same seed and compare the states, so an extra or missing draw fails.
 */
#include "sim/ai/property.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "ai_fx.hpp"
#include "sim/core/rng.hpp"

namespace {

namespace pr = sim::ai::property;
namespace ec = sim::ai::econ;
using sim::ai::goal_tree::GoalNode;
using sim::ai::goal_tree::GoalTree;
using sim::ai::places::Place;
using sim::core::rng::GameRng;

// With this default answer a child goal stays under its node and the node can wait on it; a test
// sets `status` to 0 to make the child fail instead.
struct Seen : ai_fx::KindsSeen {
  Seen() : KindsSeen(1) {}
};

// Places by pass; grades by (position, type); prices by position.
struct Fake : pr::NewHqWorld {
  ec::Econ e;
  // Read with `operator[]`, so a pass that a test does not fill is an empty list, not an error.
  std::map<std::uint32_t, std::vector<Place>> lists;
  std::map<std::pair<std::uint32_t, std::uint8_t>, std::uint8_t> grades;
  std::map<std::uint32_t, ec::PlacePrice> prices;
  std::int32_t allowance = 1000;
  std::vector<ec::PlacePrice> pushed;
  // One entry per grading call, so its size is the number of types tried, summed over the passes
  // that had places.
  std::vector<std::uint8_t> graded;
  GameRng r{4242};
  ec::Econ econ() override { return e; }
  std::vector<Place> places(std::uint32_t pass) override { return lists[pass]; }
  void filter_places(std::vector<Place>& list, std::uint8_t t) override {
    graded.push_back(t);
    // A grade is only raised, and the spot moves with it. A pair missing from `grades` leaves the
    // place as an earlier type left it.
    for (Place& p : list)
      if (const auto it = grades.find({p.pos, t}); it != grades.end() && it->second > p.grade) {
        p.grade = it->second;
        // x sits in the low 16 bits of a position, so this is the tile one column further on.
        p.spot = p.pos + 1;
      }
  }
  std::uint8_t tile_business(std::uint32_t) override { return 0; }
  std::int32_t budget() override { return allowance; }
  void set_budget(std::int32_t b) override { allowance = b; }
  ec::PlacePrice price(const ec::Econ&, const Place& p, std::uint32_t, std::uint8_t, std::int32_t) override {
    // Must come before the lookup: a place graded 0 usually has no entry in `prices`, and `at`
    // would throw. The result stands for a place that cannot be priced.
    if (p.grade == 0) return {-1, 2};
    return prices.at(p.pos);
  }
  void push_order(const ec::PlacePrice& pp) override { pushed.push_back(pp); }
  GameRng& rng() override { return r; }
  std::map<std::uint32_t, std::vector<Place>> hq_lists;
  std::vector<Place> hq_places(std::uint32_t pass) override { return hq_lists[pass]; }
};

// Types 3 and 7 have a market value; 7 ranks higher.
ec::Econ ranked() {
  ec::Econ e;
  // Value and rank disagree between types 3 and 7: 3 has the larger value, 10 against 1, and 7 the
  // higher rank, 9 against 2. Expecting 7 first shows that value only admits a type to the leading
  // group.
  e.illegal[3].value = 10;
  e.illegal[7].value = 1;
  e.illegal[7].rank = 9;
  e.illegal[3].rank = 2;
  // The highest rank of all but no value, so type 5 still has to follow both 7 and 3.
  e.illegal[5].rank = 50;
  return e;
}

TEST(SetUpIllegal, TypeOrder) {
  GameRng r{9};
  const auto types = pr::type_order(ranked(), r);
  ASSERT_EQ(types.size(), 9u);
  // Market value first, the adjusted rank among them, then the rest.
  EXPECT_EQ(types[0], 7);
  EXPECT_EQ(types[1], 3);
  EXPECT_EQ(types[2], 5);
  // The order uses up draws, which is why later tests replay `type_order` to work out the expected
  // generator state.
  EXPECT_NE(r.state, 9u);
}

TEST(SetUpIllegal, PlaceOrder) {
  ec::Econ e;
  e.suit_rows.resize(4);
  // Indexed by business, then illegal type: for type 2, business 2 suits better than business 1,
  // and business 3 is left without a figure.
  e.suit_rows[1][2] = 1;
  e.suit_rows[2][2] = 2;
  const auto at = [](std::uint8_t grade, std::uint8_t business) { return std::pair{Place{0, 0, grade}, business}; };
  struct Row {
    std::pair<Place, std::uint8_t> pivot, x;
    std::int32_t want;
  };
  // 1 means that x beats the pivot, -1 that it loses, 0 that they tie. The grade decides first.
  // Suitability breaks a tie at grades 4 and 1, as in 4 with business 1 against 4 with business 2,
  // but at grades 2 and 3 different businesses still compare equal.
  for (const Row& r : {Row{at(2, 0), at(3, 0), 1}, Row{at(3, 0), at(2, 0), -1}, Row{at(4, 1), at(4, 2), 1},
                       Row{at(4, 2), at(4, 1), -1}, Row{at(1, 1), at(1, 1), 0}, Row{at(1, 3), at(1, 2), 1},
                       Row{at(2, 1), at(2, 2), 0}, Row{at(3, 2), at(3, 0), 0}})
    EXPECT_EQ(pr::place_cmp(e, 2, r.pivot, r.x), r.want);
}

TEST(SetUpIllegal, NoPlacesAsksForMoreBlocks) {
  Fake f;
  Seen seen;
  GoalTree tree;
  GoalNode node = tree.new_node(6);
  // Both passes return empty lists, so no type is graded and the goal goes straight to a child of
  // kind 14.
  EXPECT_EQ(pr::set_up_illegal(tree, node, f, seen), 1);
  EXPECT_EQ(seen.ran, std::vector<std::uint8_t>{14});
  ASSERT_EQ(node.children.size(), 1u);
  EXPECT_EQ(node.children[0].data[0], 4);
  EXPECT_TRUE(node.waiting);
  EXPECT_TRUE(f.graded.empty());
  // The type sort's draws only.
  GameRng want{4242};
  (void)pr::type_order(f.e, want);
  EXPECT_EQ(f.r.state, want.state);
  // A child that does not stay: failed.
  Fake g;
  Seen fails;
  fails.status = 0;
  GoalNode other = tree.new_node(6);
  EXPECT_EQ(pr::set_up_illegal(tree, other, g, fails), 0);
  EXPECT_FALSE(other.waiting);
}

TEST(SetUpIllegal, OrdersAndBudgets) {
  // Centre tiles of two neighbouring blocks: a is (7, 7) in block (1, 1), b is (12, 7) in block
  // (2, 1).
  const std::uint32_t a = 7 | 7u << 16, b = 12 | 7u << 16;
  struct Row {
    const char* name;
    std::int32_t allowance;
    bool convert;
    std::int32_t result;
    std::size_t pushed;
    std::int32_t left;
  };
  for (const Row& row : {Row{"a conversion", 500, true, 2, 1, 0}, Row{"a purchase at exactly the price", 500, false, 1, 1, 0},
                         Row{"one short: nothing, no goal 14", 499, false, 0, 0, 499}}) {
    SCOPED_TRACE(row.name);
    Fake f;
    f.e = ranked();
    f.allowance = row.allowance;
    f.lists[1] = {{a, 0, 0}, {b, 0, 0}};
    // Type 7 leads the order from `ranked`, so a usable place turns up on the first grading call.
    // Place b gets no grade and stays unpriceable.
    f.grades[{a, 7}] = 4;  // the first type tried
    ec::PlacePrice pp;
    pp.price = 500;
    pp.convert = row.convert;
    pp.status = row.convert ? 1 : 0;
    pp.order_type = 9;
    f.prices[a] = pp;
    Seen seen;
    GoalTree tree;
    GoalNode node = tree.new_node(6);
    EXPECT_EQ(pr::set_up_illegal(tree, node, f, seen), row.result);
    EXPECT_EQ(f.pushed.size(), row.pushed);
    // The price is 500: a budget of 500 buys and leaves 0, while 499 buys nothing and stays whole.
    EXPECT_EQ(f.allowance, row.left);
    EXPECT_EQ(node.waiting, row.convert);
    // A place that was graded but is too dear does not count as having no places, so kind 14 is
    // not run even when nothing is bought.
    EXPECT_TRUE(seen.ran.empty());
    // An order stops at the first type; an unaffordable place tries them all, both passes.
    EXPECT_EQ(f.graded.size(), row.pushed ? 1u : 9u);
    // The node's first data byte keeps the type last tried: 7 when that one led to an order,
    // otherwise the last of the nine.
    EXPECT_EQ(node.data[0], row.pushed ? 7 : f.graded.back());
  }
  // Every place grades 0: no order and goal 14.
  Fake f;
  // No grades are set, so nothing ends the search early: nine types over two filled passes make
  // the 18 calls below.
  f.lists[1] = {{a, 0, 0}};
  f.lists[2] = {{b, 0, 0}};
  Seen seen;
  GoalTree tree;
  GoalNode node = tree.new_node(6);
  EXPECT_EQ(pr::set_up_illegal(tree, node, f, seen), 1);
  EXPECT_EQ(f.graded.size(), 18u);
  EXPECT_EQ(seen.ran, std::vector<std::uint8_t>{14});
}

TEST(NewHq, SortKeepsThePivotAndReversesTheEqualGroup) {
  const ec::Econ e;
  // In each place the first number is the position and the third the grade. All three tie, so only
  // the handling of equal places can set the order.
  std::vector<std::pair<Place, std::uint8_t>> three = {{{1, 0, 2}, 0}, {{2, 0, 2}, 0}, {{3, 0, 2}, 0}};
  GameRng r{5};
  const auto sorted = pr::hq_sort(three, e, r);
  ASSERT_EQ(sorted.size(), 3u);
  EXPECT_EQ(sorted[0].first.pos, 3u);
  EXPECT_EQ(sorted[1].first.pos, 2u);
  EXPECT_EQ(sorted[2].first.pos, 1u);
  GameRng one_draw{5};
  (void)one_draw.next();
  // Three equal places cost a single draw, for the pivot; the equal group is not sorted again.
  EXPECT_EQ(r.state, one_draw.state);
  // One place: no draw.
  GameRng none{5};
  EXPECT_EQ(pr::hq_sort({{{1, 0, 4}, 0}}, e, none).size(), 1u);
  EXPECT_EQ(none.state, 5u);
  // Grades: higher first, lower last, around an equal pivot group.
  std::vector<std::pair<Place, std::uint8_t>> mixed = {{{1, 0, 2}, 0}, {{2, 0, 3}, 0}, {{3, 0, 0}, 0}};
  GameRng m{5};
  const auto graded = pr::hq_sort(mixed, e, m);
  EXPECT_EQ(graded[0].first.grade, 3);
  EXPECT_EQ(graded[1].first.grade, 2);
  EXPECT_EQ(graded[2].first.grade, 0);
}

TEST(NewHq, MoneyOrBlocks) {
  const std::uint32_t a = 7 | 7u << 16, b = 12 | 7u << 16;
  // Nothing near the headquarters and no own block: goal 14, value byte 4.
  {
    Fake f;
    Seen seen;
    GoalTree tree;
    GoalNode node = tree.new_node(43);
    EXPECT_EQ(pr::new_hq(tree, node, f, seen), 1);
    EXPECT_EQ(seen.ran, std::vector<std::uint8_t>{14});
    EXPECT_EQ(node.children.at(0).data[0], 4);
    // With no place to sort, the generator still holds its seed.
    EXPECT_EQ(f.r.state, 4242u);
  }
  // One place too dear, one unpriceable: goal 1 for the dear price.
  {
    Fake f;
    f.allowance = 500;
    f.hq_lists[1] = {{a, 0, 0}, {b, 0, 0}};
    // The headquarters is graded as type 10, so only a becomes usable; b keeps grade 0 and comes
    // back unpriceable.
    f.grades[{a, 10}] = 2;
    ec::PlacePrice pp;
    pp.price = 900;
    pp.order_type = 6;
    f.prices[a] = pp;
    Seen seen;
    GoalTree tree;
    GoalNode node = tree.new_node(43);
    EXPECT_EQ(pr::new_hq(tree, node, f, seen), 1);
    EXPECT_EQ(seen.ran, std::vector<std::uint8_t>{1});
    // The child carries the full price of 900, not the 400 that the budget of 500 falls short by.
    EXPECT_EQ(node.children.at(0).word(0), 900);
    EXPECT_EQ(node.data[0], 10);
    EXPECT_TRUE(node.waiting);
    EXPECT_TRUE(f.pushed.empty());
    // Affordable: the order, the allowance lowered.
    f.allowance = 900;
    GoalNode again = tree.new_node(43);
    EXPECT_EQ(pr::new_hq(tree, again, f, seen), 1);
    ASSERT_EQ(f.pushed.size(), 1u);
    EXPECT_EQ(f.allowance, 0);
    // The return value is 1 here as well as when money is short; the waiting flag and the pushed
    // order tell the two apart.
    EXPECT_FALSE(again.waiting);
  }
}

// Tiles by position for the legal scans; every kind-3 tile is reachable and draws.
struct Tiles : sim::ai::places::ScanMap {
  std::set<std::pair<std::int32_t, std::int32_t>> own;
  std::map<std::pair<std::int32_t, std::int32_t>, std::uint8_t> legal;  // tile -> controlling gang
  std::size_t asked = 0;
  std::pair<std::int32_t, std::int32_t> blocks() override { return {6, 6}; }
  bool ours(std::int32_t bx, std::int32_t by) override { return own.contains({bx, by}); }
  // A tile is a legal business exactly when it is listed in `legal`; the rest of the map is kind
  // 1.
  std::uint8_t kind(std::int32_t x, std::int32_t y) override { return legal.contains({x, y}) ? 3 : 1; }
  bool ctrl(std::int32_t x, std::int32_t y, std::uint8_t g) override {
    const auto it = legal.find({x, y});
    return it != legal.end() && it->second == g;
  }
  bool closed(std::int32_t, std::int32_t) override { return false; }
  std::uint8_t business(std::int32_t, std::int32_t) override { return 0; }
  bool street(std::int32_t, std::int32_t) override {
    ++asked;
    return true;
  }
  std::pair<bool, std::uint8_t> ctrl_gang_at(std::int32_t x, std::int32_t y) override {
    const auto it = legal.find({x, y});
    // Every tile reports a controller, and unlisted ones give 15, the value the tests use for land
    // held by no gang.
    return {true, it == legal.end() ? std::uint8_t{15} : it->second};
  }
};

TEST(BuyLegal, OwnsMostAndFreeTiles) {
  struct Row {
    int held, others;
    bool most;
  };
  for (const Row r : {Row{5, 4, true}, Row{4, 5, false}, Row{0, 0, false}}) {
    Tiles t;
    t.own = {{2, 2}};
    int k = 0;
    // Fills the nine inner tiles of block (2, 2), the first `held` of them for gang 0 and the rest
    // for nobody. 5 of 9 is a majority and 4 of 9 is not; with no legal business at all the answer
    // is also no.
    for (std::int32_t x = 11; x <= 13; ++x)
      for (std::int32_t y = 11; y <= 13; ++y, ++k)
        if (k < r.held + r.others) t.legal[{x, y}] = k < r.held ? 0 : 15;
    EXPECT_EQ(pr::owns_most_legal_scan(t, 0), r.most) << r.held;
  }
  // Slot 5's business is free, slot 1's is not; the own block's first row counts.
  Tiles t;
  t.own = {{2, 2}};
  t.legal[{11, 10}] = 5;
  t.legal[{12, 10}] = 1;
  t.legal[{6, 5}] = 15;  // block (1, 1): column 6, the block's first row
  const std::vector<std::pair<std::int32_t, std::int32_t>> both = {{6, 5}, {11, 10}};
  EXPECT_EQ(pr::free_legal_scan(t, false, false), both);
  // Two questions for three listed tiles: the one held by slot 1 is ruled out before the street is
  // asked, which matters because a street question can cost a draw.
  EXPECT_EQ(t.asked, 2u);
  // With the first flag set, the tile of slot 5 drops out and only the one with 15 remains.
  EXPECT_EQ(pr::free_legal_scan(t, true, false), (std::vector<std::pair<std::int32_t, std::int32_t>>{{6, 5}}));
}

struct Legal : pr::BuyLegalWorld {
  bool most = false, nearby = true;
  std::vector<pr::LegalCandidate> list;
  std::map<std::uint16_t, std::int32_t> values;  // by x
  std::int32_t allowance = 300;
  std::vector<std::pair<std::uint16_t, std::int32_t>> bought;  // x, the order's money
  GameRng r{3};
  bool owns_most_legal() override { return most; }
  bool free_legal_nearby() override { return nearby; }
  std::vector<pr::LegalCandidate> legal_candidates() override { return list; }
  // Throws for a candidate without a value, so each test has to price every candidate the goal may
  // ask about.
  std::int32_t candidate_price(const pr::LegalCandidate& c) override { return values.at(c.x); }
  ec::Econ econ() override { return {}; }
  std::int32_t budget() override { return allowance; }
  void set_budget(std::int32_t b) override { allowance = b; }
  void push_buy(std::uint16_t x, std::uint16_t, std::int32_t price) override { bought.emplace_back(x, price); }
  GameRng& rng() override { return r; }
};

TEST(BuyLegal, BudgetAndMoreBlocks) {
  Seen seen;
  GoalTree tree;
  {
    Legal l;
    // Owning most of the legal businesses already ends the goal with 0.
    l.most = true;
    GoalNode node = tree.new_node(3);
    EXPECT_EQ(pr::buy_legal(tree, node, l, seen), 0);
  }
  // A value equal to the budget is skipped; the next below it is bought,
  // and its order carries what the allowance was lowered by.
  Legal l;
  // The budget is 300 and the comparison is strict, unlike the illegal set-up, which buys at
  // exactly its price. The value 300 is passed over, 299 is bought and 1 is left.
  l.list = {{1, 0, 0, 0}, {2, 0, 0, 0}};
  l.values = {{1, 300}, {2, 299}};
  GoalNode node = tree.new_node(3);
  EXPECT_EQ(pr::buy_legal(tree, node, l, seen), 2);
  ASSERT_EQ(l.bought, (std::vector<std::pair<std::uint16_t, std::int32_t>>{{2, 299}}));
  EXPECT_EQ(l.allowance, 1);
  // Nothing in reach: goal 14 below, and the first affordable candidate
  // lowers the allowance without a job.
  Legal far;
  far.nearby = false;
  far.list = {{4, 0, 0, 0}};
  far.values = {{4, 100}};
  GoalNode other = tree.new_node(3);
  EXPECT_EQ(pr::buy_legal(tree, other, far, seen), 1);
  // `seen` is shared by the whole test, so a single entry also proves that the two earlier goals
  // ran no child.
  EXPECT_EQ(seen.ran, std::vector<std::uint8_t>{14});
  EXPECT_TRUE(far.bought.empty());
  EXPECT_EQ(far.allowance, 200);
  EXPECT_TRUE(other.waiting);
}

}  // namespace
