/*
 * Checks the wording of the orders page and the layout of its buttons. The text tests call the
 * label, target and plan line functions directly. The OrdersPanel tests put a lieutenant, plans
 * and a form row into the state, draw the panel at (440, 44) and then read the list of button hits
 * it leaves behind, comparing positions with sums of fixed gaps and measured text widths. The last
 * test covers pricing, which needs no drawing.
 */
#include "game/organiser/orders/panel.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/shell/names.hpp"
#include "sim/plans/plans_fx.hpp"
#include "sim/plans/store.hpp"

namespace {

namespace orders = game::organiser::orders;
namespace oi = sim::orders::order_issue;
namespace store = sim::plans::store;
using game::organiser::Btn;
using game::organiser::Hit;
using game::organiser::Organiser;
using orders::OrdBtn;
using Sess = game::session::Session;

TEST(OrdersText, LabelsOfCrimeTypes) {
  const std::pair<std::uint8_t, std::string> named[] = {{0, "Go to"},   {2, "Own place"}, {12, "Explore"},
                                                        {14, "Patrol"}, {15, "Recruit"},  {17, "Bribe"},
                                                        {18, "Extort"}, {20, "Kidnap"},   {21, "Raid"},
                                                        {24, "Assault"}, {25, "Bomb"},    {26, "Kill"},
                                                        {28, "Torch"},  {3, "Order"},     {23, "Order"},
                                                        {200, "Order"}};
  for (const auto& [crime, text] : named) EXPECT_EQ(orders::label(crime), text) << int{crime};
  // These types have wording of their own that is not pinned here; they only must not fall back to
  // the general label.
  for (const std::uint8_t crime : {1, 6, 7, 9, 19, 27}) EXPECT_NE(orders::label(crime), "Order") << int{crime};
}

TEST(OrdersText, TargetsAndPlanLines) {
  Sess s;
  plans_fx::Ids ids;
  s.world = plans_fx::world(&ids);
  EXPECT_EQ(orders::target_text(s, std::nullopt), "(none)");
  EXPECT_EQ(orders::target_text(s, oi::Target{oi::Block{3, 12}}), "block 3,12");
  EXPECT_EQ(orders::target_text(s, oi::Target{oi::Person{999999}}), "person #999999");
  // A city without economics tables has no phrase for its buildings.
  EXPECT_EQ(orders::target_text(s, oi::Target{oi::Building{6, 7, 1}}), "building kind 1 at 6,7");
  // Without a names table the rival has no name.
  if (!game::shell::names::all()) {
    EXPECT_EQ(orders::target_text(s, oi::Target{oi::Person{ids.rival}}), base::cat("person #", ids.rival));
  }

  struct Row {
    std::uint8_t kind, men;
    std::uint32_t cells;
    std::int16_t x, y;
    std::optional<std::uint32_t> person;
    std::string want;
  };
  const std::optional<std::uint32_t> nobody = 999999;
  // A count of cells takes the place of the position, and x -1 means no position. The space before
  // the place is written even when the place is empty, and a person adds another, so an unknown
  // one leaves "Kill x3" with two trailing spaces.
  for (const Row& r : {Row{0, 2, 5, 6, 6, {}, "Go to x2 5 cells"}, Row{25, 1, 0, 6, 7, {}, "Bomb x1 at 6,7"},
                       Row{26, 3, 0, -1, 0, {}, "Kill x3 "}, Row{26, 3, 0, -1, 0, nobody, "Kill x3  "},
                       Row{5, 4, 0, 10, 11, nobody, "Order x4 at 10,11 "}}) {
    oi::PlanLine l;
    l.kind = r.kind;
    l.men = r.men;
    l.area = r.cells;
    l.x = r.x;
    l.y = r.y;
    l.target = r.person;
    EXPECT_EQ(orders::plan_line_text(s.world, l), r.want);
  }
}

TEST(OrdersText, CardTargetTakesTheLastRowHoldingThePoint) {
  using Row = game::organiser::people::State::ActRow;
  // Each row is x, y, width, height and person. The first two overlap from (15, 12) to (29, 19),
  // where the later one wins. Right and bottom edges are outside: (5, 4) misses the row that is 5
  // wide from 0.
  const std::vector<Row> rows = {{10, 10, 20, 10, 1}, {15, 12, 20, 10, 2}, {0, 0, 5, 5, 3}};
  struct Case {
    std::int32_t x, y;
    std::optional<std::uint32_t> want;
  };
  for (const Case c : {Case{12, 11, 1}, Case{16, 13, 2}, Case{29, 19, 2}, Case{30, 19, 2}, Case{35, 13, std::nullopt},
                       Case{4, 4, 3}, Case{5, 4, std::nullopt}, Case{9, 10, std::nullopt}})
    EXPECT_EQ(orders::card_target(rows, c.x, c.y), c.want) << c.x << "," << c.y;
  EXPECT_EQ(orders::card_target({}, 0, 0), std::nullopt);
}

// Draws the panel into an off-screen frame over the shared plans world. Call draw() after each
// change of state, since the helpers read only the hits of the last drawing.
struct OrdersPanel : ::testing::Test {
  Sess s;
  Organiser o = Organiser::make();
  plans_fx::Ids ids;
  game::gfx::Frame f{800, 600};
  game::gfx::Art art;

  OrdersPanel() {
    s.world = plans_fx::world(&ids);
  }
  void draw() {
    // The hits of an earlier drawing would otherwise be counted again.
    o.buttons.clear();
    orders::orders_panel(o, f, art, s, 440, 44);
  }
  // Hits come back in the order they were drawn, which is why the tests can take index 0 as the
  // first button of its kind.
  std::vector<Hit> of(OrdBtn b) const {
    std::vector<Hit> out;
    for (const Hit& h : o.buttons)
      if (h.btn.kind == Btn::Kind::Ord && h.btn.a == static_cast<std::int64_t>(b)) out.push_back(h);
    return out;
  }
  std::int32_t width(std::string_view t) const { return game::gfx::Frame::text_width(art, t); }
  void plan(std::uint8_t kind) {
    store::OrderCard c;
    c.kind = kind;
    c.men = 2;
    std::uint16_t serial = 0;
    store::add_plan(s.world, ids.lt_a, c, serial);
  }
};

TEST_F(OrdersPanel, WithoutALieutenantOnlyThePromptAndBack) {
  // Taking these children off the gang leaves the panel without a lieutenant to show.
  std::erase_if(s.world.obj_mut(ids.gang).children, [](const auto& l) { return l.field == "t1f_a"; });
  draw();
  ASSERT_EQ(o.buttons.size(), 1u);
  EXPECT_EQ(o.buttons[0].btn, Btn::sub(Btn::Kind::Ord, OrdBtn::Open, 0));
  EXPECT_EQ(std::pair(o.buttons[0].x, o.buttons[0].y), std::pair(440, 64));
}

TEST_F(OrdersPanel, PlanLinesWithCancelThenTheForm) {
  o.people.card_lt = ids.lt_b;
  draw();
  EXPECT_TRUE(of(OrdBtn::Cancel).empty());
  // With no plans the form starts 30 below the panel's top, and its first buttons are 19 lower.
  EXPECT_EQ(of(OrdBtn::Kind).at(0).y, 44 + 30 + 19);

  o.people.card_lt = ids.lt_a;
  plan(0);
  plan(12);
  draw();
  const std::vector<Hit> cancel = of(OrdBtn::Cancel);
  ASSERT_EQ(cancel.size(), 2u);
  const auto lines = oi::plan_lines(s.world, ids.lt_a);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(cancel[i].x + cancel[i].w, 780);  // ends at the page's edge
    // Plan lines are 20 apart from y 60, and a button sits 3 above its text.
    EXPECT_EQ(cancel[i].y, 44 + 16 + 20 * static_cast<std::int32_t>(i) - 3);
    EXPECT_EQ(cancel[i].btn.b, lines[i].id);
  }
  // Two plan lines push the form down to 44 + 16 + 2 * 20 = 100.
  const std::int32_t form = 44 + 16 + 40;
  const std::vector<Hit> kind = of(OrdBtn::Kind);
  ASSERT_EQ(kind.size(), 2u);
  EXPECT_EQ(kind[0].y, form + 19);
  // The two buttons step the crime type back and forward, with its label between them.
  EXPECT_EQ(kind[0].btn.b, -1);
  EXPECT_EQ(kind[1].btn.b, 1);
  EXPECT_EQ(kind[1].x, 440 + kind[0].w + 12 + width("Go to"));
  EXPECT_EQ(of(OrdBtn::Target).at(0).y, form + 41);
  const std::string target = orders::target_text(s, orders::shown_target(o.orders, s));
  // The button follows the target's text, so its place has to be measured and not fixed.
  EXPECT_EQ(of(OrdBtn::Pick).at(0).x, 440 + width(target) + 60);
  EXPECT_EQ(of(OrdBtn::Men).at(0).y, form + 63);
}

TEST_F(OrdersPanel, RowsAndOptionsFollowTheKind) {
  o.people.card_lt = ids.lt_b;
  const std::int32_t form = 44 + 30;
  for (std::size_t row = 0; row < orders::ORDER_KINDS.size(); ++row) {
    const std::uint8_t crime = orders::ORDER_KINDS[row].crime;
    SCOPED_TRACE(int{crime});
    o.orders.ord.kind = row;
    o.orders.ord.options = 0x004;
    draw();
    const bool area = row >= 5 && row <= 10, money = crime == 6 || crime == 9 || crime == 17;
    // The radius line takes 22 pixels, which moves what follows from 88 to 110. A money line moves
    // it by another 22, so a row with both would have its options at 132.
    std::int32_t line = area ? form + 110 : form + 88;
    EXPECT_EQ(of(OrdBtn::Radius).size(), area ? 2u : 0u);
    if (area) {
      EXPECT_EQ(of(OrdBtn::Radius)[0].y, form + 85);
    }
    EXPECT_EQ(of(OrdBtn::Money).size(), money ? 2u : 0u);
    if (money) {
      EXPECT_EQ(of(OrdBtn::Money)[0].y, line - 3);
      line += 22;
    }
    std::uint16_t offered = 0;
    for (const Hit& h : of(OrdBtn::Option)) {
      EXPECT_EQ(h.y, line);
      // Gathering the flags and comparing them as one mask catches a missing option as well as an
      // extra one.
      offered |= orders::ORDER_OPTIONS[static_cast<std::size_t>(h.btn.b)].flag;
    }
    EXPECT_EQ(offered, orders::option_mask(crime));
    EXPECT_EQ(of(OrdBtn::Give).at(0).y, line + 26);
    const Hit give = of(OrdBtn::Give).at(0);
    EXPECT_EQ(of(OrdBtn::Open).at(0).x, give.x + give.w + 4);  // Back clear of Give
  }
}

TEST_F(OrdersPanel, AnOptionPastTheRightEdgeStartsANewLine) {
  o.people.card_lt = ids.lt_b;
  // The limit allows the second option 13 pixels beside its text where the first has 14. It is one
  // pixel short, so the option must wrap.
  o.page_box[5] = 440 + 14 + width("Priority: off") + 4 + 13 + width("Wait: off");
  draw();
  const std::vector<Hit> opts = of(OrdBtn::Option);
  ASSERT_EQ(opts.size(), 2u);
  const std::int32_t line = 44 + 30 + 88;
  EXPECT_EQ(std::pair(opts[0].x, opts[0].y), std::pair(440, line));
  EXPECT_EQ(std::pair(opts[1].x, opts[1].y), std::pair(440, line + 22));
  EXPECT_EQ(of(OrdBtn::Give).at(0).y, line + 22 + 26);
}

TEST_F(OrdersPanel, PriceLeavesTheMoneyWithoutAPricedTarget) {
  o.orders.ord.money = 321;
  // Starts as true so that the check below shows the call clearing it. The amount itself has to
  // survive.
  o.orders.ord.priced = true;
  o.orders.ord.kind = 0;  // go to: never priced
  o.orders.ord.target = oi::Target{oi::Building{6, 6, 1}};
  orders::price_target(o.orders, s);
  EXPECT_EQ(o.orders.ord.money, 321);
  EXPECT_FALSE(o.orders.ord.priced);
  // This crime type does have a money line, so here it is the person as target that prevents a
  // price.
  o.orders.ord.kind = 3;  // crime type 6 with a person: no price
  o.orders.ord.target = oi::Target{oi::Person{ids.rival}};
  orders::price_target(o.orders, s);
  EXPECT_EQ(o.orders.ord.money, 321);
  EXPECT_FALSE(o.orders.ord.priced);
}

}  // namespace
