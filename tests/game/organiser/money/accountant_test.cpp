/*
 * Checks the accountant's page from its figures to its buttons. One base fixture holds a session
 * with a single gang, and tests write income, suspicion and staff straight into that world before
 * calling the code. Two derived fixtures add a frame and the page records: one draws the finance
 * panel and reads pixels back, the other draws the accountant's clipboard panel. Drawing pushes
 * hits onto the organiser's button list, so most drawing tests compare that list, order included.
 * The last tests need no gang and check kept tooltips and the repeat question on a bare organiser.
 */
#include "game/organiser/money/accountant.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "formats/save/objects/heads.hpp"
#include "game/org_rec/holders.hpp"
#include "game/org_rec/tips.hpp"
#include "game/gfx/art.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/inks_fx.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "sim/plans/areas.hpp"
#include "sim/week/access.hpp"
#include "sim/world/grid.hpp"
#include "support/org_exe.hpp"
#include "support/org_install.hpp"

namespace game::organiser::money {
namespace {

namespace person = formats::save::objects::person;
using plan_fx::Class;
using plan_fx::ObjId;

// The session comes first because the gang's initialiser adds to its world, and members are built
// in declaration order.
struct Finance : ::testing::Test {
  session::Session s;
  ObjId gang = plan_fx::add_gang(s.world, 0);
  // Empty until suspect is first called, so a test can also see a world that has no FBI head.
  std::optional<ObjId> fbi;

  person::Gang& g() { return sim::week::gang_data_mut(s.world, 0); }
  ObjId add(Class c, std::string_view field) { return plan_fx::member(s.world, c, gang, field, 3, 4); }
  // The FBI's suspicion of gang slot 0.
  void suspect(std::int32_t v) {
    // Only the first call creates the head and enters it in the world's list; later calls
    // overwrite the figure on the same object.
    if (!fbi) {
      fbi = s.world.add_object(Class::FbiHead, world_fx::blank(Class::FbiHead));
      s.world.lists.fbi = *fbi;
    }
    auto& t = *s.world.obj_mut(*fbi).data.get<Class::FbiHead>();
    // The figure is stored as four bytes, lowest first: 45 becomes 45, 0, 0, 0. The cast to
    // unsigned before the shift lets a negative figure split into its two's complement bytes.
    for (std::size_t b = 0; b < 4; ++b) t.gang_suspicion.v[b] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * b));
  }
  void own_suspicion(std::int16_t v) {
    // The field is unsigned, so a negative value wraps: -300 is stored as 65236 and only reads as
    // negative again when taken as a signed word.
    s.world.obj_mut(gang).data.part<person::HoodBase>()->suspicion = static_cast<std::uint16_t>(v);
  }
};

TEST_F(Finance, RiskWordsByBothSuspicions) {
  struct Case {
    std::int32_t fbi, gang;
    std::uint8_t want;
  };
  // The gang's own suspicion has a floor: at 49 the index is 0 even against an FBI figure of 90,
  // while at 50 it is 1. Above the floor either figure can raise it: with the gang at 50, an FBI
  // figure of 61 gives 4, and with the FBI at 0, a gang figure of 200 also gives 4.
  const std::vector<Case> cases = {{90, 49, 0},  {0, 200, 4},  {45, 60, 3},  {0, 120, 2}, {0, 50, 1},
                                   {10, 99, 1},  {61, 50, 4},  {-5, 150, 3}, {21, 100, 2}, {20, 190, 3}};
  for (const Case& c : cases) EXPECT_EQ(risk_index(c.fbi, c.gang), c.want) << c.fbi << " " << c.gang;
  EXPECT_EQ(RISK()[0], "None");
  EXPECT_EQ(RISK()[3], "High");
  // The sheet takes the gang's own suspicion as a signed word.
  suspect(45);
  own_suspicion(60);
  EXPECT_EQ(sheet(s.world, 0).risk, "High");
  // Read as unsigned, 65236 would lie far above the 200 that already gives the highest index
  // tested, so "None" here shows that the sign is kept.
  own_suspicion(-300);
  EXPECT_EQ(sheet(s.world, 0).risk, "None");
  EXPECT_EQ(sheet(s.world, 0).fbi, 45);
}

TEST_F(Finance, UncoveredIncomeOnlyUnderFbiSuspicion) {
  g().illegal_income = 2500;
  // There is no FBI head yet, so nothing counts as uncovered, whatever the illegal income.
  EXPECT_EQ(uncovered(s.world, 0), 0);
  suspect(5);
  // Income is counted in units and the allowance taken off: 2500 / 100 = 25, less 10 leaves 15,
  // times 100 is 1500.
  EXPECT_EQ(uncovered(s.world, 0), 1500);  // unit 100, allowance 10
  // Just under ten units of 100, so the allowance swallows it and the result stops at 0 instead of
  // going negative.
  g().illegal_income = 999;
  EXPECT_EQ(uncovered(s.world, 0), 0);
  // The income field is unsigned but is meant as a signed amount; a negative income leaves nothing
  // uncovered.
  g().illegal_income = static_cast<std::uint32_t>(-2500);
  EXPECT_EQ(uncovered(s.world, 0), 0);
  // Legal income 1000 at level 1: unit 1000; a human gang.
  s.world.level = 1;
  g().illegal_income = 30000;
  g().legal_income = 1000;
  // 30000 / 1000 = 30 units, less the allowance of 10, gives 20 x 1000.
  EXPECT_EQ(uncovered(s.world, 0), 20000);
  // Level 0 raises the human gang's unit to 1600: (18 - 10) x 1600.
  s.world.level = 0;
  // Only whole units count: 30000 / 1600 is 18.75 and is taken as 18.
  EXPECT_EQ(uncovered(s.world, 0), 12800);
  // A computer gang at level 2: unit 1400, (21 - 10) x 1400.
  s.world.level = 2;
  // The mark is taken off again below, so that the accountant case runs for a human gang.
  s.world.computer_gangs[0] = 1;
  EXPECT_EQ(uncovered(s.world, 0), 15400);
  s.world.computer_gangs[0] = 0;
  // An accountant of intelligence 3: k = 2, allowance 10.12.
  s.world.level = 1;
  const ObjId a = add(Class::Accountant, "t1a");
  s.world.obj_mut(a).data.part<person::HoodBase>()->intelligence = 3;
  // The fraction of the allowance is kept: 30 - 10.12 = 19.88 units, times 1000.
  EXPECT_EQ(uncovered(s.world, 0), 19880);
  // An FBI head with a suspicion of 0 counts the same as no head at all.
  suspect(0);
  EXPECT_EQ(uncovered(s.world, 0), 0);
}

TEST_F(Finance, SheetAmountsWeekAndWageMode) {
  // Each input is a different number, so a figure that lands in the wrong place of the sheet shows
  // up.
  g().legal_income = 100;
  g().illegal_income = 50;
  g().other_income = 7;
  g().wages = 40;
  g().f_500 = 30;
  g().f_508 = 20;
  g().f_504 = 10;
  g().tax = 11;
  g().tax_paid = 9;
  g().cash = 1000;
  g().wage_mode = std::uint8_t{1};
  s.world.week = 4;
  const Sheet sh = sheet(s.world, 0);
  // The valuation is read from the sheet itself, so the test does not fix its size, only that
  // entry 13 is this worth less the cash of 1000.
  const std::int32_t worth = sh.amounts[14];
  // The sums run in order: 100 + 50 + 7 = 157 in entry 3, the costs 40 + 30 + 20 + 10 = 100 in
  // entry 4, the difference 57 in entry 5. Entry 8 takes off the tax paid, not the tax due: 57 - 9
  // = 48.
  EXPECT_EQ(sh.amounts, (std::array<std::int32_t, 17>{100, 50, 7, 157, 100, 57, 11, 9, 48, 1000, 40, 30, 20,
                                                      worth - 1000, worth, 10, 0}));
  // The world counts weeks from 0 and the sheet from 1. The total is added only for some values of
  // the pair's first number: 3 shows it below, 2 does not.
  EXPECT_EQ(sh.week, "Week 5");
  EXPECT_EQ(sh.wage_mode, (std::array<std::uint8_t, 2>{1, 1}));
  EXPECT_EQ(sheet(s.world, 0, {3, 40}).week, "Week 5 of 40");
  EXPECT_EQ(sheet(s.world, 0, {2, 40}).week, "Week 5");
  // The valuation leaves the world as it was.
  const sim::world::World before = s.world;
  (void)sheet(s.world, 0);
  EXPECT_TRUE(s.world.objects == before.objects);
}

// Every glyph a 2 x 2 block; the art's inks a grey ramp.
struct Panel : Finance {
  Organiser o = Organiser::make();
  gfx::Frame f{800, 600};
  gfx::Art art;
  org_art::OrgArt oa;
  AccPage p = *AccPage::load(test_support::org_exe().bytes);

  Panel() {
    inks_fx::block_font(art);
    oa.colours = inks_fx::ramp();
    // The hook captures this fixture and hands out a pointer to its own art, so it holds only
    // while the fixture lives at this address.
    o.installed.org_art = [this](const game::organiser::Organiser&) { return &oa; };
  }
  std::uint32_t at(std::int32_t x, std::int32_t y) const { return f.pixels[static_cast<std::size_t>(y * 800 + x)]; }
  // Reads the pixel at the text's own corner. This works because the block font fills that corner;
  // a real glyph could leave it blank.
  std::uint32_t drawn(const TextPair& t) const { return at(t.r800.x, t.r800.y); }
  std::uint32_t ink(const TextPair& t, std::uint8_t row) const { return oa.colours[row_colour(t.r800, row)]; }
  std::vector<Btn> btns() const {
    std::vector<Btn> out;
    for (const Hit& h : o.buttons) out.push_back(h.btn);
    return out;
  }
};

const Btn CLOSE = Btn::sub(Btn::Kind::Acc, accountant::AccBtn::CloseTab);
// The business sheet's buttons travel as the value of one accountant button, so two of them differ
// only in that value.
Btn biz(bizsheet::BizBtn b) { return Btn::sub(Btn::Kind::Acc, accountant::AccBtn::Biz, static_cast<std::int64_t>(b)); }

TEST_F(Panel, ClosedShowsOnlyThePanelAndItsCloseButton) {
  finance_panel(o, f, art, oa, p, s);
  EXPECT_EQ(btns(), std::vector<Btn>{CLOSE});
  EXPECT_FALSE(o.money.sheet);
}

TEST_F(Panel, SheetLinesInTheirInksAndFiguresKeptUntilTheNextEntry) {
  o.money.tab_panel = true;
  g().legal_income = 5;
  // Stored wrapped in the unsigned field and read back as -3, so it lowers the costs.
  g().wages = static_cast<std::uint32_t>(-3);  // negative wages: row 0
  g().f_500 = 100;                             // a loss: amounts 5 and 8 in row 2
  g().tax_paid = 0;                            // no tax paid: row 2
  g().cash = 77;
  finance_panel(o, f, art, oa, p, s);
  EXPECT_EQ(btns(), std::vector<Btn>{CLOSE});
  // Asserted, not expected, because the lines below dereference the sheet.
  ASSERT_TRUE(o.money.sheet);
  const auto& v = p.fin_values;
  // The costs come to 97, so this is 5 - 97 = -92, and with no tax paid entry 8 is a loss too.
  EXPECT_EQ(o.money.sheet->amounts[5], 5 - (-3 + 100));
  EXPECT_EQ(drawn(v[5]), ink(v[5], 2));
  EXPECT_EQ(drawn(v[8]), ink(v[8], 2));
  EXPECT_EQ(drawn(v[7]), ink(v[7], 2));
  EXPECT_EQ(drawn(v[10]), ink(v[10], 0));
  EXPECT_EQ(drawn(v[0]), ink(v[0], 0));
  EXPECT_EQ(drawn(v[9]), ink(v[9], 0));
  for (std::size_t c = 0; c < 19; ++c) EXPECT_EQ(drawn(p.fin_labels[c].text), ink(p.fin_labels[c].text, 0)) << c;
  EXPECT_EQ(drawn(p.fin_week), ink(p.fin_week, 0));
  EXPECT_EQ(drawn(p.risk), ink(p.risk, 0));
  // The cache stays while the page is shown.
  g().cash = 1;
  finance_panel(o, f, art, oa, p, s);
  EXPECT_EQ(o.money.sheet->amounts[9], 77);
}

// A world without the player's gang shows the open panel without a sheet.
TEST_F(Panel, NoSheetWithoutThePlayersGang) {
  o.money.tab_panel = true;
  // The gang object stays in the world; only its slot is gone, and that is enough to leave no
  // sheet.
  s.world.gang_slots.clear();
  finance_panel(o, f, art, oa, p, s);
  EXPECT_EQ(btns(), std::vector<Btn>{CLOSE});
  EXPECT_FALSE(o.money.sheet);
}

TEST_F(Panel, BusinessSheetTakesThePanelsPlace) {
  // The sheet's table reads the installation's page records.
  const test_support::OrgInstall inst;
  // Declared after the installation, so it is destroyed first and never outlasts the data it puts
  // in force.
  const org_art::ScopedInstall in(inst.game);
  o.money.tab_panel = o.money.tab_panel2 = true;
  finance_panel(o, f, art, oa, p, s);
  const std::vector<Btn> b = btns();
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(b[0], CLOSE);
  EXPECT_NE(std::ranges::find(b, biz(bizsheet::BizBtn::Close)), b.end());
  EXPECT_NE(std::ranges::find(b, biz(bizsheet::BizBtn::Filter)), b.end());
  // The finance figures are not even worked out while the business sheet covers them.
  EXPECT_FALSE(o.money.sheet);
}

TEST_F(Panel, BusinessSheetButtonOnlyInTheExtendedEditionAndWithAFreeAccountant) {
  o.money.tab_panel = true;
  finance_panel(o, f, art, oa, p, s);
  EXPECT_EQ(btns(), std::vector<Btn>{CLOSE});
  o.fan = true;
  struct Case {
    bool acc, held;
    bizsheet::BizBtn want;
    std::uint32_t fill;
  };
  // Zero stands for no accountant hired yet. The accountant stays once added, so the case without
  // one has to come first.
  ObjId a = 0;
  // The sheet's colours nearest in the grey ramp: a free accountant's fill,
  // the busy fill, the frame.
  constexpr std::uint32_t free_fill = 0xB9BAB9, busy_fill = 0xC1C2C1, frame = 0x939493;
  for (const Case& c : {Case{false, false, bizsheet::BizBtn::Off, busy_fill}, {true, false, bizsheet::BizBtn::Open, free_fill},
                        {true, true, bizsheet::BizBtn::Off, busy_fill}}) {
    if (c.acc && !a) a = add(Class::Accountant, "t1a");
    if (a) s.world.obj_mut(a).data.part<person::HoodBase>()->flags = c.held ? 0x80000 : 0;
    // Drawing adds to the list, so it is emptied to compare this pass alone.
    o.buttons.clear();
    finance_panel(o, f, art, oa, p, s);
    EXPECT_EQ(btns(), (std::vector<Btn>{CLOSE, biz(c.want)}));
    EXPECT_EQ(o.buttons.back().x, 584);
    EXPECT_EQ(o.buttons.back().w, 140);
    // The left edge of the button shows the frame colour; a point six pixels further in shows the
    // fill.
    EXPECT_EQ(at(584, 60), frame);
    EXPECT_EQ(at(590, 62), c.fill);
  }
}

struct AccPanel : Finance {
  Organiser o = Organiser::make();
  gfx::Frame f{800, 600};
  org_art::OrgArt oa;
  AccPage p = *AccPage::load(test_support::org_exe().bytes);
  PanelRecs r;
  // No installation in force, whatever a test before left: the clipboard's
  // open button needs one.
  std::optional<org_art::ScopedInstall> scope{std::in_place, std::nullopt};
  // The static inside the lambda is set up at the first call and shared by every later fixture, so
  // the bytes are prepared once.
  org_rec::Holders recs{[] {
    static const org_art::ExeBytes bytes = test_support::shared(test_support::org_exe());
    return bytes;
  }};

  AccPanel() {
    const auto exe = test_support::org_exe();
    r.reports = p.buttons[0].btn;
    r.orders = p.buttons[1].btn;
    r.tabs = *org_rec::Group::load(exe.bytes, 0x7AAE10, 0);  // six elements, five used
    r.audit = *org_rec::Group::load(exe.bytes, 0x7AEF28, 0);
    o.orders.clip.raw_cache = std::make_shared<orders::Raw>(orders::RAW_LISTS);  // the visit's lists: no one
    targets_held(false);
    o.installed.records = [this]() -> org_rec::Holders& { return recs; };
  }
  // Target lists holding a person to audit at (1, 1), or none.
  void targets_held(bool held) {
    // Each call puts a new set of lists in place, so a mark from an earlier call cannot linger.
    auto lists = std::make_shared<orders::TargetLists>();
    lists->grids[23] = sim::plans::galloc(4, 4);
    if (held) sim::world::gset(lists->grids[23], 1, 1);
    o.orders.targets = lists;
  }
  // Returns the buttons of one fresh drawing in the order they were pushed, which the tests
  // compare exactly.
  std::vector<Btn> draw() {
    o.buttons.clear();
    panel(o, f, oa, r, &p, s);
    std::vector<Btn> out;
    for (const Hit& h : o.buttons) out.push_back(h.btn);
    return out;
  }
};

Btn tab(std::int64_t k) { return Btn::sub(Btn::Kind::Clip, clipboard::ClipBtn::AccTab, k); }
const Btn REPORTS = Btn::sub(Btn::Kind::Clip, clipboard::ClipBtn::AccReports);
const Btn ORDERS = Btn::sub(Btn::Kind::Clip, clipboard::ClipBtn::AccOrders);
const Btn AUDIT = Btn::sub(Btn::Kind::Acc, accountant::AccBtn::AuditOrder);
const Btn VEHICLES = Btn::sub(Btn::Kind::Acc, accountant::AccBtn::Vehicles);

TEST_F(AccPanel, WithoutAnAccountantOnlyTheFirstTabAndTheReportsButton) {
  o.money.acc_refused = true;
  EXPECT_EQ(draw(), (std::vector<Btn>{tab(0), REPORTS}));
  o.money.orders_view = true;
  EXPECT_EQ(draw(), std::vector<Btn>{REPORTS});
  // With the clipboard's records in force its open button comes between
  // the tabs and the reports button.
  const test_support::OrgInstall inst;
  scope.reset();
  scope.emplace(inst.game);
  o.installed.org_art = [this](const Organiser&) { return &oa; };
  o.money.orders_view = false;
  EXPECT_EQ(draw(), (std::vector<Btn>{tab(0), Btn::sub(Btn::Kind::Clip, clipboard::ClipBtn::Open), REPORTS}));
  // The installation is a local of this test and dies before the fixture's members, so the scope
  // on it must end here.
  scope.reset();
}

TEST_F(AccPanel, TabsFollowTheListsTheLawyerAndTheAuditTarget) {
  const ObjId a = add(Class::Accountant, "t1a");
  // Someone bribed and a squealer on the visit's lists.
  (*o.orders.clip.raw_cache)[33] = {sim::orders::order_issue::Person{a}};
  (*o.orders.clip.raw_cache)[8] = {sim::orders::order_issue::Person{a}};
  EXPECT_EQ(draw(), (std::vector<Btn>{tab(0), tab(1), tab(3), VEHICLES, REPORTS, ORDERS}));
  add(Class::Lawyer, "t1b");
  const ObjId t = add(Class::Gangster, "t1c");
  s.world.obj_mut(a).links.push_back({"+0xF4", {}, sim::world::object::To{t}});
  // Selecting tab 4 matters for the next step: a selected tab stays listed after its own condition
  // fails.
  o.money.staff_tab = 4;
  EXPECT_EQ(draw(), (std::vector<Btn>{tab(0), tab(1), tab(2), tab(3), tab(4), VEHICLES, REPORTS, ORDERS}));
  // Held: no tax or audit tab, no vehicles; the orders button follows the
  // refusal flag alone.
  s.world.obj_mut(a).data.part<person::HoodBase>()->flags = 0x80;
  EXPECT_EQ(draw(), (std::vector<Btn>{tab(0), tab(1), tab(2), tab(4), REPORTS, ORDERS}));  // the selected tab stays
  o.money.staff_tab.reset();
  EXPECT_EQ(draw(), (std::vector<Btn>{tab(0), tab(1), tab(2), REPORTS, ORDERS}));
  o.money.acc_refused = true;
  EXPECT_EQ(draw(), (std::vector<Btn>{tab(0), tab(1), tab(2), REPORTS}));
}

TEST_F(AccPanel, AuditOrderNeedsAFreeAccountantAndSomeoneToAudit) {
  const ObjId a = add(Class::Accountant, "t1a");
  o.money.orders_view = true;
  // A free accountant alone brings the vehicles button, but with no one to audit there is no audit
  // button.
  EXPECT_EQ(draw(), (std::vector<Btn>{VEHICLES, REPORTS, ORDERS}));
  targets_held(true);
  EXPECT_EQ(draw(), (std::vector<Btn>{AUDIT, VEHICLES, REPORTS, ORDERS}));
  targets_held(false);
  // With the target grid empty again, a lieutenant in the gang is enough to bring the audit button
  // back.
  add(Class::Lieutenant, "t1f_a");
  EXPECT_EQ(draw(), (std::vector<Btn>{AUDIT, VEHICLES, REPORTS, ORDERS}));
  // This flag makes the accountant busy, which removes both staff actions though there is still
  // someone to audit.
  s.world.obj_mut(a).data.part<person::HoodBase>()->flags = 0x80000;
  EXPECT_EQ(draw(), (std::vector<Btn>{REPORTS, ORDERS}));
}

TEST_F(AccPanel, PageButtonTooltipsNeedTheAccountantForTheStaffActions) {
  // Draws with tooltips collected into a local list and counts the areas that sit on a page
  // button: same corner and tip, 24 wide, anchored 5 right of and 10 above the corner.
  auto zones = [&] {
    gfx::TipAreas tips;
    const org_rec::TipsOn on(f, tips);
    draw();
    std::size_t n = 0;
    for (const org_rec::RecTip& z : tips.areas)
      for (std::size_t i = 0; i < p.buttons.size(); ++i)
        if (z.x == p.buttons[i].btn.r800.x && z.y == p.buttons[i].btn.r800.y && z.tip == p.buttons[i].tip &&
            z.w == 24 && z.anchor_x == z.x + 5 && z.anchor_y == z.y - 10)
          ++n;
    return n;
  };
  // Compared as a difference, since some page buttons may have tips without an accountant; hiring
  // one must add exactly four.
  const std::size_t without = zones();
  add(Class::Accountant, "t1a");
  EXPECT_EQ(zones(), without + 4);
}

// The frame's tooltips are kept with the money pages' state until the next
// frame replaces them; the pointer's tests read them back.
TEST(MoneyCalls, FrameTipsKeptAndReadBack) {
  Organiser o = Organiser::make();
  const org_rec::RecTip shown{50, 50, 10, 10, 7, 8, 0xF001, 31}, hidden{10, 10, 10, 10, 0, 0, 0, 32};
  o.money.tips = FrameTips{{shown, hidden}, {"a", "b"}, {}};
  // Both areas are listed, yet only the first gives a text: (15, 15) lies inside the second one's
  // square from 10 to 20 and still finds nothing.
  EXPECT_EQ(o.tip_zones().size(), 2u);
  EXPECT_EQ(o.org_tooltip(55, 55), (OrgTip{"b", 0xF001, 7, 8}));
  EXPECT_EQ(o.org_tooltip(15, 15), std::nullopt);
  o.money.tips = FrameTips{};
  EXPECT_EQ(o.org_tooltip(55, 55), std::nullopt);
  EXPECT_TRUE(o.tip_zones().empty());
}

// Only the box asking about a repeated job or audit covers its page.
TEST(MoneyCalls, CardPopupIsTheRepeatBoxOfThePagesCard) {
  Organiser o = Organiser::make();
  const auto popup = [&](Page p) {
    o.page = p;
    return o.keys_covered(gfx::Art{}, 700, 500);
  };
  EXPECT_FALSE(popup(Page::Lawyer));
  // A card merely being open does not cover the page; only its repeat question does.
  o.money.law_card.emplace();
  o.money.audit_card.emplace();
  EXPECT_FALSE(popup(Page::Lawyer));
  EXPECT_FALSE(popup(Page::Accountant));
  o.money.law_card->again = true;
  EXPECT_TRUE(popup(Page::Lawyer));
  EXPECT_FALSE(popup(Page::Accountant));
  o.money.audit_card->again = true;
  EXPECT_TRUE(popup(Page::Accountant));
  // Both questions are open here, but this page has neither card, so nothing covers it.
  EXPECT_FALSE(popup(Page::Maps));
}

}  // namespace
}  // namespace game::organiser::money
