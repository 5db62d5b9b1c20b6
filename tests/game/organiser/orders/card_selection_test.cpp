/*
 * Takes a card selection from its opening to the order it produces. Opening a class picks one of
 * the target lists and sets the mode, flags and prompt texts; the tests then fill the area or
 * choose a person, and `changed` or `set_person_with_quote` works out the rows, the amount and
 * whether the card is ready. Writing to the area alone updates none of these. At the end
 * order_card turns the selection into the fields of an order. The small city with its gangs and
 * lists comes from CardWorld, and the last test checks when the organiser shows the business
 * panel.
 */
#include "game/organiser/base/orders/card_selection.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "game/org_art/exe.hpp"
#include "game/organiser/orders/card_fx.hpp"
#include "game/organiser/base/orders/card_state.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/shell/names.hpp"
#include "sim/ai/econ.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/news/location.hpp"

namespace {

using card_fx::CardWorld;
using card_fx::exe;
using card_fx::Xy;
namespace orders = game::organiser::orders;
using orders::CardSel;
using sim::world::gbit;
using sim::world::gset;
using sim::world::object::Class;
using sim::world::object::ObjId;

// A failed read becomes an empty text, so a comparison with it would then expect an empty row.
std::string exe64(std::uint32_t va) { return std::string(game::org_art::exe_text_at(va, 64).value_or("")); }

// Each target list n holds the one cell (n % 15, n / 15), so a card's
// target set tells which list it took.
struct Card : ::testing::Test, CardWorld {
  // CardWorld is built first, so the grids already have the size of its 3 by 2 blocks, which is 15
  // by 10 tiles. List 22 gets cell (7, 1), and 7 + 15 * 1 leads back to 22. Tests that need a list
  // without its marker cell replace the grid.
  Card() {
    for (std::size_t n = 0; n < orders::VERBS; ++n)
      targets(n, {{static_cast<std::int32_t>(n % 15), static_cast<std::int32_t>(n / 15)}});
  }
  // Returns 99, which is no list in the table, when the set doesn't hold exactly one cell.
  static std::size_t list_of(const CardSel& c) {
    const auto at = card_fx::cells(c.target_set);
    return at.size() == 1 ? static_cast<std::size_t>(at[0].first + 15 * at[0].second) : 99;
  }
};

TEST_F(Card, OpensEachClassOnItsListModeAndFlags) {
  struct Row {
    std::uint8_t cls;
    std::size_t list;
    std::uint8_t mode;
    bool location, person, area, no_target, no_person;
    std::string row2;
  };
  const std::string place = exe(0x7A4058), person = exe(0x7A4078), area = exe(0x7A4014);
  // Classes and lists are numbered separately, and several classes can share a list: 18, 20 and 21
  // all take list 3.
  const Row rows[] = {
      {1, 4, 1, true, false, false, true, false, place},    {3, 8, 1, true, false, false, true, false, place},
      {4, 1, 3, false, false, true, true, false, area},     {5, 22, 5, false, false, true, true, false, area},
      {6, 24, 1, true, false, false, true, false, place},   {7, 12, 4, false, true, false, false, true, person},
      {8, 9, 1, true, false, false, true, false, place},    {9, 6, 3, false, false, true, true, false, area},
      {10, 0, 3, false, false, true, true, false, area},    {11, 15, 2, false, true, false, true, true, exe(0x7A3FFC)},
      {12, 7, 1, true, false, false, true, false, place},   {13, 13, 4, false, true, false, false, true, person},
      {14, 11, 2, false, true, false, true, true, exe64(0x7A4028)},
      {15, 2, 2, false, false, false, true, false, area},   {16, 18, 1, true, false, false, true, false, place},
      {17, 19, 4, false, true, false, false, true, person}, {18, 3, 1, true, false, false, true, false, place},
      {19, 10, 4, false, true, false, false, true, person}, {20, 3, 1, true, false, false, true, false, place},
      {21, 3, 1, true, false, false, true, false, place},   {22, 20, 4, false, true, false, false, true, person},
      {23, 5, 3, false, false, true, false, false, area},
  };
  for (const Row& r : rows) {
    const CardSel c = open(r.cls);
    SCOPED_TRACE(int{r.cls});
    EXPECT_EQ(c.order_class, r.cls);
    EXPECT_EQ(list_of(c), r.list);
    EXPECT_EQ(c.list, r.list);
    EXPECT_EQ(c.mode, r.mode);
    EXPECT_EQ(c.location_card, r.location);
    EXPECT_EQ(c.person_card, r.person);
    EXPECT_EQ(c.area_card, r.area);
    EXPECT_EQ(c.no_target, r.no_target);
    EXPECT_EQ(c.no_person, r.no_person);
    EXPECT_EQ(c.rows[1], r.row2);
    EXPECT_EQ(c.level_row, r.cls == 5);
    // No class opens ready: even one that needs neither person nor target flagged waits for a
    // choice.
    EXPECT_FALSE(c.ready);
    EXPECT_TRUE(card_fx::cells(c.area).empty());
  }
  // Calls CardSel::open itself, because the fixture's open() takes the value out of the optional
  // and would throw for these unknown classes.
  for (const std::uint8_t cls : {0, 24, 30, 200}) EXPECT_FALSE(CardSel::open(w(), lists, cls, std::nullopt, std::nullopt));
}

TEST_F(Card, AreaCardTakesTheLieutenantsBlocksAndTheViewedLevel) {
  // The class-5 list covers block (1, 0) but for its centre and one edge tile.
  lists.grids[22] = orders::tile_grid(w());
  for (const Xy& t : block(1, 0))
    if (t != Xy{7, 2}) gset(lists.grids[22], t.first, t.second);
  const ObjId lt = plan_fx::member(w(), Class::Lieutenant, gang, "t1f_a", 0, 0);
  auto& rec = *w().obj_mut(lt).data.get<Class::Lieutenant>();
  // The lieutenant's grid has one bit for each block, not each tile, so it is 3 by 2 and bit (1,
  // 0) stands for tiles x 5 to 9, y 0 to 4.
  rec.grid = sim::plans::galloc(3, 2);
  gset(rec.grid, 1, 0);

  sim::orders::order_issue::PlanLine line;
  // For this class the plan line's money field holds the level.
  line.money = 3;
  const CardSel c = open(5, lt, line);
  // The block's outer ring is in the target list yet stays out of the area, which keeps x 6 to 8
  // and y 1 to 3. The middle tile (7, 2) is missing because the list lacks it.
  EXPECT_EQ(card_fx::cells(c.area),
            (std::vector<Xy>{{6, 1}, {7, 1}, {8, 1}, {6, 2}, {8, 2}, {6, 3}, {7, 3}, {8, 3}}));
  EXPECT_FALSE(c.no_target);
  EXPECT_TRUE(c.ready);
  EXPECT_EQ(c.rows[1], exe(0x7A417C));
  EXPECT_EQ(c.level, 3);
  EXPECT_EQ(c.rows[2], exe(0x7A40B0));
  // A level beyond 3, or below 0, shows the level-4 text; no line: level 2.
  for (const std::int32_t level : {7, -1}) {
    line.money = level;
    // Opened without a lieutenant: the level text depends on the plan line alone.
    EXPECT_EQ(open(5, std::nullopt, line).rows[2], exe(0x7A40BC)) << level;
  }
  EXPECT_EQ(open(5).level, 2);
}

TEST_F(Card, DonationQuotesByTheBlocksValueBits) {
  // The persons stand in different blocks: x 2 falls in block 0 and x 7 in block 1, whose value is
  // set below.
  const ObjId a = person(Class::Hood, 2, 2), b = person(Class::Hood, 7, 2);
  // The upper four bits count and the lower four don't: 0xF3 gives 15, so the quote is 15 * 1250 +
  // 2500 = 21250. Block 0 gives the base of 2500.
  w().game.city.blocks.get_mut(1)->land_value = 0xF3;
  struct Row {
    ObjId who;
    std::int32_t amount;
  };
  for (const Row& r : {Row{a, 2500}, Row{b, 15 * 1250 + 2500}}) {
    CardSel c = open(7);
    // The fourth argument says whether the fifth is a given quote. With false the 0 is ignored and
    // the card works out its own amount.
    c.set_person_with_quote(s, true, r.who, false, 0);
    EXPECT_EQ(c.amount, r.amount);
    EXPECT_EQ(c.rows[2], base::cat("$", r.amount));
    EXPECT_EQ(c.person, r.who);
    EXPECT_EQ(c.rows[1], game::shell::names::person(w(), r.who).value_or(base::cat("person #", r.who)));
    EXPECT_TRUE(c.cost_row);
    // Choosing a person moves the card from mode 4, in which class 7 opens, to mode 2.
    EXPECT_EQ(c.mode, 2);
    EXPECT_TRUE(c.ready);
  }
  // A quote given as 0 keeps the cost row's earlier text.
  CardSel c = open(7);
  c.set_person_with_quote(s, true, b, false, 0);
  // Here the 0 is a given quote, so it does become the amount, while the row still shows the
  // $21250 of the person before.
  c.set_person_with_quote(s, true, a, true, 0);
  EXPECT_EQ(c.amount, 0);
  EXPECT_EQ(c.rows[2], base::cat("$", 15 * 1250 + 2500));
  // A bribe takes a given quote as its price.
  CardSel bribe = open(13);
  bribe.set_person_with_quote(s, true, a, true, 300);
  EXPECT_EQ(bribe.amount, 300);
  EXPECT_EQ(bribe.rows[2], "With $300");
}

TEST_F(Card, NoOrDeadPersonLeavesTheCardWaiting) {
  const ObjId p = person(Class::Hood, 2, 2);
  // The object itself stays in the world; membership of this set is what makes the person dead.
  w().dead.insert(p);
  for (const std::uint8_t cls : {7, 13, 14}) {
    CardSel c = open(cls);
    // The quote of 500 is passed on purpose: without a valid person it must not reach the amount.
    c.set_person_with_quote(s, true, p, true, 500);
    SCOPED_TRACE(int{cls});
    EXPECT_FALSE(c.person);
    EXPECT_TRUE(c.no_person);
    EXPECT_FALSE(c.ready);
    EXPECT_EQ(c.rows[1], exe(0x7A4078));
    EXPECT_EQ(c.amount, 0);
    // Class 14 keeps the no-target flag and the mode 2 it opened with; 7 and 13 stay in mode 4
    // with the flag clear.
    EXPECT_EQ(c.no_target, cls == 14);
    EXPECT_EQ(c.mode, cls == 14 ? 2 : 4);
  }
  // An id beyond the objects is no person either.
  CardSel c = open(7);
  c.set_person_with_quote(s, true, 99999, false, 0);
  EXPECT_TRUE(c.no_person);
}

TEST_F(Card, PersonCardOverTwoBuildings) {
  lot(1, 1);
  lot(3, 3);
  const ObjId p = person(Class::Hood, 1, 1);
  // List 12 serves class 7 and list 11 class 14. Both offer two buildings but one person, who
  // stands in the first.
  for (const std::size_t n : {12u, 11u}) targets(n, {{1, 1}, {3, 3}}, {p});
  struct Row {
    std::uint8_t cls;
    bool no_person;
  };
  // Class 7 needs one certain person, so an area over two buildings leaves it waiting. Class 14 is
  // content with the area and becomes ready with no person set.
  for (const Row& r : {Row{7, true}, Row{14, false}}) {
    CardSel c = open(r.cls);
    CardWorld::set(c.area, {{1, 1}, {3, 3}});
    c.changed(s);
    SCOPED_TRACE(int{r.cls});
    EXPECT_EQ(c.no_person, r.no_person);
    EXPECT_FALSE(c.person);
    EXPECT_FALSE(c.no_target);
    EXPECT_EQ(c.rows[1], exe(0x7A417C));
    EXPECT_EQ(c.ready, !r.no_person);
  }
  // One building: its person from the table; then none for an empty area.
  CardSel c = open(7);
  // With just (1, 1) in the area, the target table leads to the one person there.
  gset(c.area, 1, 1);
  c.changed(s);
  EXPECT_EQ(c.person, p);
  EXPECT_TRUE(c.ready);
  // gset only sets bits, so the area is emptied by giving it a fresh grid.
  c.area = orders::tile_grid(w());
  c.changed(s);
  EXPECT_FALSE(c.person);
  EXPECT_FALSE(c.ready);
}

TEST_F(Card, LocationCardTextsAndQuote) {
  lot(2, 2);
  // A street tile: the location phrase, wrapped.
  CardSel go = open(12);
  // Tile (5, 0) lies in block 1 and was never made a lot, so it counts as street.
  gset(go.area, 5, 0);
  go.changed(s);
  ASSERT_TRUE(go.wrapped);
  EXPECT_TRUE(go.wrapped->starts_with("Go to ")) << *go.wrapped;
  EXPECT_EQ(go.rows[0], "Go to");
  EXPECT_TRUE(go.ready);
  // A free lot: its text; class 1 quotes the tile's value, or takes the given price.
  CardSel buy = open(1);
  gset(buy.area, 2, 2);
  buy.changed(s);
  EXPECT_FALSE(buy.wrapped);
  EXPECT_EQ(buy.rows[1], exe(0x7A41B0));
  EXPECT_TRUE(buy.cost_row);
  // The valuation takes a world it can change, so it runs on a copy and leaves the fixture's world
  // as the card saw it.
  sim::world::World copy = w();
  EXPECT_EQ(buy.amount, sim::ai::econ::tile_value(copy, 2, 2));
  // A given price replaces the computed one, in the amount and in the row's text.
  buy.changed_with_quote(s, true, 900);
  EXPECT_EQ(buy.amount, 900);
  EXPECT_EQ(buy.rows[2], "Cost $900");
  EXPECT_TRUE(buy.ready);
  // Nothing chosen: the prompt again, no cost.
  buy.area = orders::tile_grid(w());
  buy.changed(s);
  EXPECT_TRUE(buy.no_target);
  EXPECT_FALSE(buy.ready);
  EXPECT_EQ(buy.amount, 0);
  EXPECT_EQ(buy.rows[1], exe(0x7A4058));
  EXPECT_EQ(buy.rows[2], "");
}

TEST_F(Card, LocationPhraseLosesItsLeadingOn) {
  // Block 1 an edge street whose corner phrase begins with "on".
  w().game.city.blocks.get_mut(1)->block_type = 34;
  const auto str8 = [](std::string_view t) {
    return formats::save::objects::chunks::Str8{std::vector<std::uint8_t>(t.begin(), t.end())};
  };
  // Three blocks across and two down are bounded by 4 and 3 street lines, hence the counts of
  // names.
  for (int i = 0; i < 4; ++i) w().game.street_names.x_names.push_back(str8(base::cat("C", i)));
  for (int i = 0; i < 3; ++i) w().game.street_names.y_names.push_back(str8(base::cat("R", i, " street")));
  auto& templates = w().tables.exe_texts.templates;
  ASSERT_GT(templates.size(), 148u);
  templates[148] = "on {} by {}";
  const std::vector<std::uint32_t> types = sim::news::block_types(w());
  // The expected phrase is built with the same location code, before the card sees it, so the test
  // checks just what the card adds and removes.
  std::string phrase = sim::news::location(sim::news::LocInput::of(w(), types), 5, 0).value_or("");
  sim::news::title_case(phrase);
  // Stops the test if the phrase lacks the word, since substr(3) would then cut three other
  // characters, and the card would have nothing to drop.
  ASSERT_TRUE(phrase.starts_with("on ")) << phrase;
  CardSel go = open(12);
  gset(go.area, 5, 0);
  go.changed(s);
  EXPECT_EQ(go.wrapped, "Go to " + phrase.substr(3));
}

TEST_F(Card, QuoteLeavesTheBusinessTrendAsItWas) {
  // A business of three tiles: (6, 1) is the main tile and holds the record's data, (7, 1) and (8,
  // 1) merely point to it.
  business({{6, 1}, {7, 1}, {8, 1}}, 5);
  auto* k3 = sim::economy::buildings::business_of(tile(6, 1).body);
  ASSERT_TRUE(k3);
  k3->net = 1234;
  // The valuation itself rewrites it.
  sim::world::World raw = w();
  // Proves on a copy that a plain valuation does change `net`. Without this the check on the
  // card's quote could pass for no reason.
  sim::ai::econ::tile_value(raw, 6, 1);
  EXPECT_NE(sim::economy::buildings::business_of(test_support::tile_at(raw, 6, 1).body)->net, 1234);
  CardSel buy = open(1);
  // Picks a part tile, so the quote has to find its way to the main tile, where the value must be
  // left as it was.
  gset(buy.area, 7, 1);
  buy.changed(s);
  EXPECT_EQ(sim::economy::buildings::business_of(tile(6, 1).body)->net, 1234);
  EXPECT_TRUE(buy.cost_row);
}

TEST_F(Card, RecruitTypeChangesOnlyToAnotherKnownType) {
  CardSel c = open(11);
  EXPECT_EQ(c.recruit_type, 29);
  const auto [one, three] = orders::recruit_labels(29);
  EXPECT_EQ(c.rows[0], one);
  EXPECT_EQ(c.rows[2], three);
  CardSel other = open(7);
  // A card of another class refuses the change, even to a known type.
  EXPECT_FALSE(other.set_recruit(w(), lists, 26));
  // 29 is refused because it is the current type, 28 and 0 because they aren't known types.
  for (const std::uint8_t t : {29, 28, 0}) EXPECT_FALSE(c.set_recruit(w(), lists, t)) << int{t};
  struct Row {
    std::uint8_t type;
    std::size_t list;
  };
  // The order matters: each type has to differ from the one before, so 29 comes last, when the
  // card stands at 27.
  for (const Row& r : {Row{26, 16}, Row{27, 17}, Row{29, 15}}) {
    // A tile is marked first so that the empty area afterwards shows the change of type cleared
    // it.
    gset(c.area, 1, 1);
    ASSERT_TRUE(c.set_recruit(w(), lists, r.type));
    EXPECT_EQ(list_of(c), r.list);
    EXPECT_TRUE(card_fx::cells(c.area).empty());
    EXPECT_TRUE(c.no_person && c.no_target);
    EXPECT_EQ(c.rows[1], exe(r.type == 29 ? 0x7A3FFC : 0x7A4014));
    EXPECT_EQ(c.rows[0], orders::recruit_labels(r.type).first);
  }
  // Labels without an executable text fall back to the plain word.
  EXPECT_EQ(orders::recruit_labels(40), (std::pair<std::string, std::string>{"Recruit", exe(0x7A4230)}));
}

TEST_F(Card, TakenBlocksOfTheFirstEightMembers) {
  // Gives a lieutenant one plan with these blocks in its own block grid. Type 7 is the protection
  // order that the collection looks for.
  const auto protect = [&](ObjId lt, std::vector<Xy> blocks, std::uint8_t crime = 7) {
    formats::save::objects::person::Plan p;
    p.head.order_type = crime;
    p.head.grid_28 = sim::plans::galloc(3, 2);
    CardWorld::set(p.head.grid_28, blocks);
    w().obj_mut(lt).data.get<Class::Lieutenant>()->plans_a.push_back(p);
  };
  std::vector<ObjId> lts;
  for (int i = 0; i < 6; ++i) lts.push_back(plan_fx::member(w(), Class::Lieutenant, gang, "t1f_a", 0, 0));
  plan_fx::member(w(), Class::Hood, gang, "t1f_a", 0, 0);  // not a lieutenant, still one of the eight
  lts.push_back(plan_fx::member(w(), Class::Lieutenant, gang, "t1f_b", 0, 0));
  lts.push_back(plan_fx::member(w(), Class::Lieutenant, gang, "t1f_b", 0, 0));  // the ninth
  protect(lts[0], {{0, 0}});
  protect(lts[1], {{2, 1}, {0, 0}});
  protect(lts[2], {{1, 1}}, 14);  // not protection
  protect(lts[3], {{1, 0}});      // the card's own lieutenant
  protect(lts[6], {{2, 0}});
  protect(lts[7], {{1, 1}});
  // Blocks come out in member order, without repeats: (0, 0) from the first, (2, 1) from the
  // second, whose (0, 0) is known already, and (2, 0) from the eighth member. The ninth member's
  // (1, 1) isn't reached.
  EXPECT_EQ(orders::collect_taken_blocks(w(), gang, lts[3]), (std::vector<Xy>{{0, 0}, {2, 1}, {2, 0}}));
  EXPECT_EQ(orders::collect_taken_blocks(w(), gang, std::nullopt),
            (std::vector<Xy>{{0, 0}, {2, 1}, {1, 0}, {2, 0}}));
}

TEST_F(Card, ExcludeTakenMovesTargetsAndClearsTheArea) {
  const ObjId p = person(Class::Hood, 6, 1), q = person(Class::Hood, 1, 6);
  // The marker cell of list 1 is (1, 0), which lies in block (0, 0) and would turn up among the
  // taken tiles.
  lists.grids[1] = orders::tile_grid(w());
  targets(1, {{6, 1}, {7, 2}, {1, 6}}, {p, q});
  CardSel c = open(4);
  CardWorld::set(c.area, {{6, 1}, {1, 6}, {3, 3}});
  // The blocks are given in block units: (1, 0) covers the targets (6, 1) and (7, 2), and (0, 0)
  // covers (3, 3). Tile (1, 6) is in block (0, 1) and stays.
  c.exclude_taken(w(), {{1, 0}, {0, 0}});
  EXPECT_EQ(c.taken, (std::vector<Xy>{{6, 1}, {7, 2}}));  // (3, 3) is no target: only cleared
  EXPECT_EQ(card_fx::cells(c.target_set), (std::vector<Xy>{{1, 6}}));
  EXPECT_EQ(card_fx::cells(c.area), (std::vector<Xy>{{1, 6}}));
  // The person at (6, 1) leaves the table together with the tile, so a taken target can't be
  // chosen through its person either.
  ASSERT_EQ(c.target_table.size(), 1u);
  EXPECT_EQ(c.target_table.begin()->second, q);
  EXPECT_TRUE(c.ready);
  // The lists' own grid is untouched.
  EXPECT_TRUE(gbit(lists.grids[1], 6, 1));
}

// On a city wider than 40 blocks the order's grids keep the cells beyond
// column 40: they are sized by the city.
TEST(CardOrder, GridsAreSizedByTheCity) {
  // 80 by 64 blocks make 400 by 320 tiles.
  CardWorld big(80, 64);
  big.targets(1, CardWorld::block(45, 3));
  big.targets(2, CardWorld::block(45, 3));
  CardSel area = big.open(4);
  // Tile (227, 17) divided by 5 is block (45, 3). Class 4 orders carry blocks, so this one tile
  // becomes one block in the order's grid.
  gset(area.area, 5 * 45 + 2, 5 * 3 + 2);
  area.changed(big.s);
  const auto card = area.order_card(big.w(), 7, 3, 0x11);
  ASSERT_TRUE(card.area);
  EXPECT_EQ(card.area->w, 80u);
  EXPECT_EQ(card.area->h, 64u);
  EXPECT_EQ(card_fx::cells(*card.area), (std::vector<Xy>{{45, 3}}));
  EXPECT_EQ(card.kind, 7);
  EXPECT_EQ(card.men, 3);
  EXPECT_EQ(card.flags, 0x11);

  CardSel extort = big.open(15);
  // Class 15 orders carry tiles instead: (5 * 45 + 4, 5 * 3 + 1) is (229, 16) and comes out
  // unchanged, in a grid 80 * 5 = 400 wide.
  gset(extort.area, 5 * 45 + 4, 5 * 3 + 1);
  const auto tiles = extort.order_card(big.w(), 18, 1, 0);
  ASSERT_TRUE(tiles.area);
  EXPECT_EQ(tiles.area->w, 400u);
  EXPECT_EQ(card_fx::cells(*tiles.area), (std::vector<Xy>{{229, 16}}));
}

TEST_F(Card, OrderCardFieldsByClass) {
  lot(2, 2);
  const ObjId p = person(Class::Hood, 7, 2);
  CardSel go = open(12);
  CardWorld::set(go.area, {{1, 1}, {3, 3}});
  auto card = go.order_card(w(), 0, 2, 0);
  // With two tiles chosen, the position is the point midway: (1 + 3) / 2 gives 2 on both axes.
  EXPECT_EQ(card.target_pos, sim::world::Pos::at(2, 2, 48, 48));
  EXPECT_FALSE(card.area);

  CardSel buy = open(1);
  gset(buy.area, 2, 2);
  buy.changed_with_quote(s, true, 700);
  card = buy.order_card(w(), 6, 1, 0);
  EXPECT_EQ(card.target_pos, sim::world::Pos::at(2, 2, 48, 48));
  EXPECT_EQ(card.money, 700);

  CardSel kill = open(22);
  kill.set_person_with_quote(s, true, p, false, 0);
  card = kill.order_card(w(), 26, 4, 0);
  EXPECT_EQ(card.target_person, p);
  // The position is taken from the tile the person stands on; no area was chosen.
  EXPECT_EQ(card.target_pos, sim::world::Pos::at(7, 2, 48, 48));

  CardSel recruit = open(11);
  ASSERT_TRUE(recruit.set_recruit(w(), lists, 26));
  gset(recruit.area, 4, 4);
  card = recruit.order_card(w(), 15, 1, 0);
  EXPECT_EQ(card.hire_kind, 26);
  ASSERT_TRUE(card.area);
  // A recruit order of type 26 keeps tiles: as a block, (4, 4) would have become (0, 0).
  EXPECT_EQ(card_fx::cells(*card.area), (std::vector<Xy>{{4, 4}}));

  CardSel level = open(5);
  level.level = 4;
  // The level travels in the order's money field, the same place from which a viewed plan line
  // gives it back.
  EXPECT_EQ(level.order_card(w(), 5, 1, 0).money, 4);
  // Nothing chosen: no position.
  EXPECT_EQ(open(12).order_card(w(), 0, 1, 0).target_pos, sim::world::Pos::at(0xFFFF, 0xFFFF, 0x30, 0x30));
}

// The frame asks whether a card selection is open and whether its business
// panel shows, which it does only on a new order's open card.
TEST(CardCalls, SelectionAndBusinessPanelShown) {
  game::organiser::Organiser o = game::organiser::Organiser::make();
  auto& u = o.orders.ord;
  EXPECT_FALSE(o.orders.ord.job_card.has_value());
  EXPECT_FALSE(orders::biz_panel_shown(o.orders));
  // A default selection has no business part, so opening the card alone doesn't show the panel.
  u.job_card = CardSel{};
  EXPECT_TRUE(o.orders.ord.job_card.has_value());
  o.orders.card_open = true;
  EXPECT_FALSE(orders::biz_panel_shown(o.orders));  // no business panel
  u.job_card->biz = orders::CardBiz{};
  EXPECT_TRUE(orders::biz_panel_shown(o.orders));
  // A business part starts out shown; clearing its own flag hides the panel although the card
  // stays open.
  u.job_card->biz->shown = false;
  EXPECT_FALSE(orders::biz_panel_shown(o.orders));
  u.job_card->biz->shown = true;
  // The flag is back on, so the viewed order alone hides the panel here. Index 0 counts as viewed.
  u.viewed = 0;
  EXPECT_FALSE(orders::biz_panel_shown(o.orders));
  u.viewed.reset();
  o.orders.card_open = false;
  EXPECT_FALSE(orders::biz_panel_shown(o.orders));
}

}  // namespace
