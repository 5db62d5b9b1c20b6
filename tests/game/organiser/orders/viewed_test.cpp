/*
 * Checks how a lieutenant's filed plans are viewed, taken back into the order form for editing and
 * put back when the edit is given up. The usual path is plan() to file, view_open to pick one by
 * index, then view_edit to cancel it and fill the form from it. view_edit works on the plan that
 * view_open left as viewed, so the view has to come first. Session and organiser carry state
 * between these calls, which is why loops rebuild the world or dirty single fields before each
 * row. PlanTarget needs no organiser and tests the choice of target alone.
 */
#include "game/organiser/orders/viewed.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "game/organiser/base/orders/job_card.hpp"
#include "game/organiser/orders/panel.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/people/panel.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/coords.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/plans/plans_fx.hpp"
#include "sim/plans/store.hpp"

namespace {

namespace orders = game::organiser::orders;
namespace oi = sim::orders::order_issue;
namespace store = sim::plans::store;
using game::organiser::Organiser;
using game::organiser::Page;
using orders::Xy;
using plans_fx::ObjId;
using Sess = game::session::Session;

struct Viewed : ::testing::Test {
  Sess s;
  Organiser o = Organiser::make();
  plans_fx::Ids ids;

  Viewed() {
    // Building the world also fills ids, so no id may be used before this. Loops that need a fresh
    // world repeat the same call.
    s.world = plans_fx::world(&ids);
    o.orders.targets = std::make_shared<const orders::TargetLists>();
    o.reports.ui.mode = 1;  // the reports panel in its orders mode
  }
  // The lieutenant's tab with its squad row `row` marked: the hood it shows.
  ObjId mark_row(ObjId lt, std::size_t row) {
    // The tab is found through the lieutenant's slot in the world, so the world must exist first.
    // The row has to lie inside his squad, since at() throws beyond it.
    game::organiser::people::TabView& t = o.people.tabs[game::organiser::people::slot_of(s.world, lt)];
    t.row = static_cast<std::uint8_t>(row);
    t.marks[row] = true;
    return game::organiser::people::squad_rows(s.world, lt).at(row);
  }

  // Files a plan for the lieutenant; its id.
  std::int32_t plan(ObjId lt, std::uint8_t kind, std::uint8_t men = 2, std::int32_t money = 0,
                    std::uint16_t flags = 0, std::optional<ObjId> group = std::nullopt,
                    std::optional<ObjId> person = std::nullopt, std::int16_t x = 6, std::int16_t y = 6) {
    store::OrderCard c;
    c.kind = kind;
    c.men = men;
    c.money = money;
    c.group_object = group;
    c.target_person = person;
    c.target_pos = sim::world::Pos::at(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), 48, 48);
    // Each call starts its own serial at zero, leaving the world's order_serial out of the filing.
    std::uint16_t serial = 0;
    const store::Added a = store::add_plan(s.world, lt, c, serial);
    // add_plan reports where the plan landed. The flags are then written into that stored record,
    // so a test can set bits directly on the filed plan.
    auto& head = store::t1f_mut(s.world, lt).plans_a[a.index].head;
    sim::world::order_flags::set(head, flags);
    head.men = men;
    return a.id;
  }
  std::vector<oi::PlanLine> lines(ObjId lt) const { return oi::plan_lines(s.world, lt); }
};

TEST_F(Viewed, OpenClampsToTheLastPlanOrClosesWithoutPlans) {
  // The card starts open so that the check below proves the view closed it. Even without plans the
  // lieutenant still becomes the card's lieutenant.
  o.orders.card_open = true;
  mark_row(ids.lt_b, 0);
  orders::view_open(o, s, ids.lt_b, 0);
  EXPECT_FALSE(o.orders.card_open);
  EXPECT_FALSE(o.orders.ord.viewed);
  EXPECT_EQ(o.orders.ord.message, "No orders this week.");
  EXPECT_EQ(o.people.card_lt, ids.lt_b);
  EXPECT_FALSE(o.orders.ord.prefer);  // no plans: his shown hood is not preferred
  const ObjId shown = mark_row(ids.lt_a, 1);

  plan(ids.lt_a, 0);
  // For this kind the money field comes back as the level, here 3. The extra 0x10 is there to be
  // filtered out: 0x316 is stored and the view must show 0x306.
  const std::int32_t last = plan(ids.lt_a, 5, 1, 3, 0x306 | 0x10, std::nullopt, std::nullopt, 11, 7);
  struct Row {
    std::size_t wanted, at;
    Xy cell;
  };
  // With two plans filed, a wanted index of 7 lands on 1, the last one, while 0 and 1 are taken as
  // they are.
  for (const Row& r : {Row{0, 0, {6, 6}}, Row{1, 1, {11, 7}}, Row{7, 1, {11, 7}}}) {
    SCOPED_TRACE(r.wanted);
    o.orders.ord.prefer.reset();
    // A 32-pixel view on the accountant's plan, centred on the viewed cell.
    o.money.acc_view = game::views::plan::View{0, 0, 32, 32, 0, 0};
    // Stale values go in before each view, so the empty message, change, job card and clip
    // afterwards can only come from view_open itself.
    o.orders.ord.message = "old";
    o.orders.ord.change = 9;
    o.orders.ord.job_card = orders::CardSel{};
    o.orders.clip.is_open = o.orders.clip_open = true;
    orders::view_open(o, s, ids.lt_a, r.wanted);
    const orders::OrdUi& u = o.orders.ord;
    EXPECT_TRUE(o.orders.card_open);
    EXPECT_EQ(u.viewed, r.at);
    EXPECT_EQ(u.view_at, r.at);
    EXPECT_TRUE(u.message.empty());
    EXPECT_FALSE(u.change);
    EXPECT_FALSE(u.job_card);
    EXPECT_FALSE(o.orders.clip.is_open || o.orders.clip_open);
    EXPECT_EQ(u.view_cells, std::vector<Xy>{r.cell});
    // The middle of the cell, a tile being 32/5 plan pixels, less half the view.
    const auto centred = [](std::int32_t t) { return (t * 32 + 16) / 5 - 16; };
    ASSERT_TRUE(o.money.acc_view);
    // Integer division drops the rest: tile 6 gives 208 / 5 = 41, less 16 is 25. Tile 11 gives 368
    // / 5 = 73, so 57, and tile 7 gives 48, so 32.
    EXPECT_EQ(o.money.acc_view->off_x, centred(r.cell.first));
    EXPECT_EQ(o.money.acc_view->off_y, centred(r.cell.second));
    EXPECT_EQ(o.orders.ord.prefer, shown);  // the hood his tab shows
  }
  // The crime type 5 plan: its class and level, and only the four option flags.
  EXPECT_EQ(lines(ids.lt_a)[1].id, last);
  EXPECT_EQ(o.orders.ord.card_class, 5);
  EXPECT_EQ(o.orders.ord.level, 3);
  EXPECT_EQ(o.orders.ord.view_options, 0x306);
  orders::view_open(o, s, ids.lt_a, 0);
  EXPECT_EQ(o.orders.ord.card_class, orders::class_of(0));
  // The level is still the 3 of the plan viewed before: a plan of kind 0 does not reset it, though
  // class and options do change.
  EXPECT_EQ(o.orders.ord.level, 3);
  EXPECT_EQ(o.orders.ord.view_options, 0);
}

TEST_F(Viewed, LinkedPersonIsPreferredOnlyWhenHisHoodAndShowsTheOrdersTab) {
  struct Row {
    std::optional<ObjId> group;
    std::optional<ObjId> prefer;
  };
  // A copy, because the loop below has the fixture write ids again with every new world.
  plans_fx::Ids i = ids;
  // The card lieutenant's tab (his slot 0) shows his second squad member.
  const ObjId shown = game::organiser::people::squad_rows(plans_fx::world(nullptr), i.lt_a).at(1);
  // The first linked object is preferred; the third hood and the other lieutenant are not, and
  // they do not fall back to the tab's hood either. Only the row without a link does that.
  for (const Row r : {Row{i.hoods[0], i.hoods[0]}, Row{i.hoods[2], std::nullopt}, Row{i.lt_b, std::nullopt},
                      Row{std::nullopt, shown}}) {
    SCOPED_TRACE(r.group.value_or(0));
    s.world = plans_fx::world(&ids);
    plan(ids.lt_a, 0, 2, 0, 0, r.group);
    game::organiser::people::TabView& t = o.people.tabs[0];
    // The tab is reset for each row because a linked view changes it. Mark 4 is set beside mark 1
    // to show that only the mark of the current row is taken off.
    t = {};
    t.row = 1;
    t.marks[1] = t.marks[4] = true;
    t.panel1 = true;
    o.people.skills = 1;
    o.people.card_lt = ids.lt_a;
    orders::view_open(o, s, ids.lt_a, 0);
    // Nothing clears the preference between rows, so the empty results also prove that a view
    // drops the one left by the row before.
    EXPECT_EQ(o.orders.ord.prefer, r.prefer);
    if (r.group) {
      EXPECT_FALSE(t.marks[1]);
      EXPECT_TRUE(t.marks[4]);
      EXPECT_FALSE(t.panel1);
      EXPECT_TRUE(t.panel2);
      EXPECT_EQ(o.people.skills, 0);
    } else {
      EXPECT_TRUE(t.marks[1] && t.panel1 && !t.panel2);
    }
  }
}

// A refusal must come before anything is changed: the plan stays filed and viewed, no change id is
// set, and the form gets neither a job card nor its in-use mark.
TEST_F(Viewed, EditRefusesCrimeTypesTheFormCannotTake) {
  for (const std::uint8_t kind : {3, 4, 10, 11, 13, 16, 22, 29, 30, 32, 40}) {
    SCOPED_TRACE(int{kind});
    s.world = plans_fx::world(&ids);
    const ObjId shown = mark_row(ids.lt_a, 1);
    plan(ids.lt_a, kind);
    orders::view_open(o, s, ids.lt_a, 0);
    const auto before = lines(ids.lt_a);
    orders::view_edit(o, s);
    EXPECT_EQ(o.orders.ord.message, "This order cannot be edited here.");
    EXPECT_EQ(o.orders.ord.viewed, 0u);
    EXPECT_FALSE(o.orders.ord.change);
    EXPECT_EQ(lines(ids.lt_a), before);
    EXPECT_EQ(o.orders.ord.prefer, shown);  // as the view left it
    EXPECT_FALSE(o.orders.ord.card_in_use);
    EXPECT_FALSE(o.orders.ord.job_card);
  }
}

TEST_F(Viewed, EditFillsTheFormCancelsThePlanAndOpensTheCard) {
  struct Row {
    std::uint8_t kind, men;
    std::int32_t money;
    std::optional<std::size_t> form_row;  // none: the form's kind kept
    bool priced;
    bool filled;  // the job card takes the plan's building
  };
  // A person card keeps no cell without a target on it: the plan's house
  // is not taken.
  for (const Row r : {Row{0, 3, 0, 0, false, true}, Row{28, 0, 0, 18, false, true},
                      Row{17, 2, 0, 11, false, false}, Row{17, 2, 250, 11, true, false},
                      Row{6, 1, 0, 3, false, true}, Row{6, 1, 900, 3, true, true},
                      Row{5, 1, 2, std::nullopt, false, true}, Row{8, 1, 0, std::nullopt, false, false},
                      Row{23, 1, 0, std::nullopt, false, true}, Row{31, 4, 0, std::nullopt, false, true}}) {
    SCOPED_TRACE(int{r.kind});
    s.world = plans_fx::world(&ids);
    o.orders.ord.job_card.reset();
    o.orders.ord.kind = 7;
    // This plan sits at index 0 and must survive, which shows that the edit cancels only the
    // viewed plan at index 1.
    plan(ids.lt_a, 12);
    const std::int32_t id = plan(ids.lt_a, r.kind, r.men, r.money, 0x100 | 0x40);
    const ObjId shown = mark_row(ids.lt_a, 1);
    orders::view_open(o, s, ids.lt_a, 1);
    // Options changed while viewing win over the stored ones. The plan holds 0x140 and the view
    // 0x006; the form gets 0x046, so 0x100 is dropped as an option switched off, while 0x40, not
    // being an option, is carried over.
    o.orders.ord.view_options = 0x006;
    const std::uint16_t serial = s.world.order_serial;
    orders::view_edit(o, s);
    const orders::OrdUi& u = o.orders.ord;
    EXPECT_FALSE(u.viewed);
    EXPECT_EQ(u.kind, r.form_row.value_or(7));
    // Rows without a form row keep kind 7, whose crime is 14. The plan's real kind then survives
    // only in card_crime, checked below.
    EXPECT_EQ(orders::ORDER_KINDS[u.kind].crime, r.form_row ? r.kind : 14);
    // The form never takes a crew of zero from these plans: kind 28 is filed with 0 men and shows
    // 1.
    EXPECT_EQ(u.men, r.men == 0 ? 1 : r.men);
    EXPECT_EQ(u.options, 0x40 | 0x006);
    EXPECT_EQ(u.money, r.money);
    // Money alone does not make an order priced. Kinds 17 and 6 are priced once it is above zero,
    // but the 2 on kind 5 is a level and leaves the mark off.
    EXPECT_EQ(u.priced, r.priced);
    EXPECT_EQ(u.change, id);
    EXPECT_TRUE(u.message.empty());
    ASSERT_EQ(lines(ids.lt_a).size(), 1u);
    EXPECT_EQ(lines(ids.lt_a)[0].kind, 12);
    EXPECT_EQ(s.tick.last_order_id, s.world.order_serial);
    (void)serial;
    EXPECT_EQ(u.prefer, shown);  // as the view left it
    EXPECT_TRUE(u.card_in_use);
    EXPECT_EQ(u.card_crime, r.kind);
    ASSERT_TRUE(u.job_card);
    EXPECT_EQ(sim::world::gbit(u.job_card->area, 6, 6), r.filled);
  }
}

TEST_F(Viewed, EditTakesTheBuildingOrPersonTarget) {
  plan(ids.lt_a, 25, 1, 0, 0, std::nullopt, std::nullopt, 6, 6);
  plan(ids.lt_a, 26, 1, 0, 0, std::nullopt, ids.rival);
  orders::view_open(o, s, ids.lt_a, 0);
  orders::view_edit(o, s);
  // The third number of a building target is the kind of its tile, 1 for the house at (6, 6).
  EXPECT_EQ(o.orders.ord.target, (oi::Target{oi::Building{6, 6, 1}}));
  // Viewing again gives the first edit up: the bomb plan is back in front.
  orders::view_open(o, s, ids.lt_a, 1);
  orders::view_edit(o, s);
  EXPECT_EQ(o.orders.ord.target, (oi::Target{oi::Person{ids.rival}}));
}

TEST(PlanTarget, PersonCellsAndTileLimits) {
  const sim::world::World small = plans_fx::world(nullptr, 4, 4);
  const sim::world::World wide = plans_fx::world(nullptr, 60, 2);
  struct Row {
    const sim::world::World* w;
    std::optional<ObjId> person;
    std::uint32_t cells;
    std::int16_t x, y;
    std::optional<oi::Target> want;
  };
  const oi::Target house{oi::Building{6, 6, 1}}, far{oi::Building{281, 7, 1}}, street{oi::Building{5, 6, 0}};
  // A person wins even with cells set and a position of -1. Without one, any cell count gives no
  // target. Otherwise the tile must be on the map, at five tiles to a block: 4 blocks end before
  // tile 20, 2 before 10 and 60 before 300. Tile 281 also shows that x may exceed 255.
  for (const Row r : {Row{&small, 77, 3, -1, 0, oi::Target{oi::Person{77}}}, Row{&small, {}, 0, 6, 6, house},
                      Row{&small, {}, 0, 5, 6, street}, Row{&small, {}, 2, 6, 6, std::nullopt},
                      Row{&small, {}, 0, -1, 6, std::nullopt}, Row{&small, {}, 0, 6, -1, std::nullopt},
                      Row{&small, {}, 0, 6, 20, std::nullopt}, Row{&small, {}, 0, 20, 6, std::nullopt},
                      Row{&wide, {}, 0, 281, 7, far}, Row{&wide, {}, 0, 300, 7, std::nullopt},
                      Row{&wide, {}, 0, 6, 10, std::nullopt}}) {
    SCOPED_TRACE(base::cat(r.x, ",", r.y));
    oi::PlanLine l;
    l.target = r.person;
    l.area = r.cells;
    l.x = r.x;
    l.y = r.y;
    EXPECT_EQ(orders::plan_target(*r.w, l), r.want);
  }
  // The target's kind is the tile's kind, not the second kind byte the tile
  // keeps, where the two differ.
  sim::world::World odd = plans_fx::world(nullptr, 4, 4);
  plans_fx::tile(odd, 6, 6).base.own_kind = 9;
  oi::PlanLine l;
  l.x = 6;
  l.y = 6;
  EXPECT_EQ(orders::plan_target(odd, l), house);
}

TEST_F(Viewed, AnEditGivenUpPutsThePlanBackUnchanged) {
  plan(ids.lt_a, 0, 2, 0, 0, ids.hoods[1]);
  plan(ids.lt_a, 26, 3, 0, 0x100, ids.hoods[0], ids.rival);
  plan(ids.lt_a, 12);
  // Both are copies taken before the edit. The middle of three plans is edited, so comparing the
  // whole list proves that the plan returns to its old place, and the links that the lieutenant's
  // object gets them back too.
  const auto record = store::t1f(s.world, ids.lt_a).plans_a;
  const auto links = s.world.obj(ids.lt_a).links;
  orders::view_open(o, s, ids.lt_a, 1);
  orders::view_edit(o, s);
  ASSERT_EQ(lines(ids.lt_a).size(), 2u);
  EXPECT_TRUE(o.orders.ord.kept);
  // Choosing the lieutenant again views his plans: the edit is given up.
  orders::view_open(o, s, ids.lt_a, 1);
  EXPECT_FALSE(o.orders.ord.kept);
  EXPECT_FALSE(o.orders.ord.change);
  EXPECT_EQ(store::t1f(s.world, ids.lt_a).plans_a, record);
  EXPECT_EQ(s.world.obj(ids.lt_a).links, links);
  // An edit that went through leaves nothing to put back.
  orders::view_edit(o, s);
  // Finishing drops the kept plan, so the restore reports false and the two remaining plans stay
  // as they are.
  orders::edit_done(o.orders);
  EXPECT_FALSE(orders::edit_restore(o.orders, s));
  EXPECT_EQ(lines(ids.lt_a).size(), 2u);
}

// The tail views only when it is pending, the page is Lieutenants or Recruit, the reports panel is
// in orders mode, the card is closed and the lieutenant has plans. Each later row breaks one of
// these. The pending mark is used up in every case, even when nothing is viewed.
TEST_F(Viewed, PagesTailViewsTheCardLieutenantOnceAsked) {
  plan(ids.lt_a, 0);
  plan(ids.lt_a, 12);
  struct Row {
    bool pending;
    Page page;
    bool shown, panel_open;
    bool lt_has_plans;
    bool views;
  };
  for (const Row r : {Row{true, Page::Lieutenants, true, false, true, true},
                      Row{true, Page::Recruit, true, false, true, true},
                      Row{false, Page::Lieutenants, true, false, true, false},
                      Row{true, Page::Accountant, true, false, true, false},
                      Row{true, Page::Lieutenants, false, false, true, false},
                      Row{true, Page::Lieutenants, true, true, true, false},
                      Row{true, Page::Lieutenants, true, false, false, false}}) {
    SCOPED_TRACE(base::cat(r.pending, r.page.name(), r.shown, r.panel_open, r.lt_has_plans));
    o.tail_pending = r.pending;
    o.page = r.page;
    o.reports.ui.mode = r.shown ? 1 : 0;
    o.orders.card_open = r.panel_open;
    o.orders.ord.viewed.reset();
    // The tail asks for the remembered index; 5 is past the two plans and so ends at 1.
    o.orders.ord.view_at = 5;
    o.people.card_lt = r.lt_has_plans ? ids.lt_a : ids.lt_b;
    orders::lt_pages_tail(o, s);
    EXPECT_FALSE(o.tail_pending);
    EXPECT_EQ(o.orders.ord.viewed, r.views ? std::optional<std::size_t>(1) : std::nullopt);
  }
}

}  // namespace
