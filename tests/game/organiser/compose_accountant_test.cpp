#include <gtest/gtest.h>

#include "compose_fx.hpp"
#include "face_fx.hpp"
#include "formats/save/objects/person_staff.hpp"
#include "game/org_rec/staff.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/maps/maps_page.hpp"
#include "game/organiser/base/maps/panels.hpp"
#include "game/organiser/money/accountant_page.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "game/organiser/money/lawyer.hpp"
#include "game/organiser/money/lawyer_page.hpp"
#include "sim/week/access.hpp"

namespace game::organiser {
namespace {

using compose_fx::Class;
using compose_fx::ObjId;

struct Money : ::testing::Test, compose_fx::Fixture {
  org_art::OrgArt blank_art;
  static Btn acc_btn(accountant::AccBtn b) { return Btn::sub(Btn::Kind::Acc, b); }
  // Where a button was first registered; the count of buttons when never.
  std::size_t place(const Btn& b) const {
    return static_cast<std::size_t>(std::ranges::find(o.buttons, b, &Hit::btn) - o.buttons.begin());
  }
  // Whether the staff card shows with its evade-tax button in `evade`'s state.
  bool card_shows(std::uint8_t evade) const {
    const org_rec::StaffCard* c = o.installed.records().accountant_card();
    if (!c || c->actions.size() < 4 || !shows(c->back)) return false;
    const org_rec::BtnRec& b = c->actions[3].r800;
    return pixel(b.x, b.y) == numbered.colours[(b.sprite_for(evade) + 1) & 0xFF];
  }
};

const Btn SACK = Btn::act({Act::Kind::Sack, 0});
const Btn FIRST_STEP = Btn::act({Act::Kind::Pay, -10});  // the details card's first button
const Btn CLIP_OPEN = Btn::sub(Btn::Kind::Clip, clipboard::ClipBtn::Open);
const Btn REPORTS = Btn::sub(Btn::Kind::Clip, clipboard::ClipBtn::AccReports);
const Btn BOARD = Btn::sub(Btn::Kind::Clip, clipboard::ClipBtn::Bg);

TEST_F(Money, LawyerPageIsItsPainter) {
  // The plain layout of a lawyer without art: his details card's buttons.
  const ObjId law = add(Class::Lawyer, gang, "t1b");
  money::LawyerPage::draw(o, f, art, s);
  EXPECT_EQ(o.people.chosen, law);
  const std::vector<std::string> paged = buttons();
  EXPECT_TRUE(pushed(FIRST_STEP));
  o.buttons.clear();
  o.people.chosen.reset();
  money::lawyer_page(o, f, art, s);
  EXPECT_EQ(buttons(), paged);
}

TEST_F(Money, AccountantTextPageNamesTheMissingAccountant) {
  money::AccountantPage::draw(o, f, art, s);
  EXPECT_FALSE(o.people.chosen);
  EXPECT_TRUE(o.buttons.empty());  // no details card
  const ObjId acc = add(Class::Accountant, gang, "t1a");
  money::AccountantPage::draw(o, f, art, s);
  EXPECT_EQ(o.people.chosen, acc);
  // The details card at the right column's top: its buttons start there.
  ASSERT_FALSE(o.buttons.empty());
  EXPECT_EQ(o.buttons.front().btn, FIRST_STEP);
  EXPECT_EQ(o.buttons.front().x, 440);
  EXPECT_GT(o.buttons.front().y, 44);
  // With art, the staff card's and the panel's records, but not the page's
  // own: the card above the money lines, the details card, and the panel
  // (its clipboard button, its reports button) before the clipboard.
  install(money::ACC_C - 5);  // the map rectangles cut: no page records
  ASSERT_FALSE(money::page_recs());
  org_art = &numbered;
  use_recs = true;
  o.orders.clip.is_open = true;
  o.buttons.clear();
  money::AccountantPage::draw(o, f, art, s);
  EXPECT_TRUE(card_shows(0));
  EXPECT_LT(place(SACK), place(FIRST_STEP));
  ASSERT_TRUE(pushed(FIRST_STEP));
  EXPECT_EQ(o.buttons[place(FIRST_STEP)].x, 440);
  EXPECT_EQ(painted(), (std::vector<std::string>{"clip_button", "clip_draw"}));
  EXPECT_LT(place(FIRST_STEP), place(CLIP_OPEN));
  EXPECT_LT(place(CLIP_OPEN), place(REPORTS));
  EXPECT_LT(place(REPORTS), place(BOARD));
  // The card follows the accountant's evade-tax switch.
  s.world.obj_mut(acc).data.part<formats::save::objects::person::Type1A>()->keeps_cut = 1;
  money::AccountantPage::draw(o, f, art, s);
  EXPECT_TRUE(card_shows(1));
}

TEST_F(Money, MoneyLinesLeaveAnEmptyLineAfterTheCash) {
  auto& g = sim::week::gang_data_mut(s.world, 0);
  g.cash = static_cast<std::uint32_t>(-25);
  g.legal_income = 7;
  g.size = 12;
  const std::vector<std::string> l = compose::money_lines(s.world);
  ASSERT_EQ(l.size(), 13u);
  EXPECT_EQ(l[0], "Cash (+0x514): $-25");
  EXPECT_EQ(l[1], "");
  EXPECT_EQ(l[2], "Legal income (+0x4F0): $7");
  EXPECT_EQ(l[12], "Gang size (+0x528): 12");
  s.world.gang_slots.clear();
  EXPECT_TRUE(compose::money_lines(s.world).empty());
}

TEST_F(Money, AccountantRecordsPageByTabAndPanels) {
  install();
  const money::AccPage& p = *money::page_recs();
  org_art = &numbered;
  use_recs = true;
  s.world.game.city.width = 20;
  s.world.game.city.height = 30;
  // An official on the lawyer's payroll (the page's entry closes his card,
  // so he is opened after it), for the officer's card, and the clipboard open.
  constexpr std::uint8_t OFFICIAL = 250, TARGET = 251;  // their faces' colours
  const ObjId official = add(Class::Judge, gang, "any");
  face_fx::plant(o, official, OFFICIAL);
  o.orders.clip.is_open = true;
  const auto officer_shown = [&] {
    return face_fx::at(f, numbered.colours, p.off_portrait.r800.x, p.off_portrait.r800.y, OFFICIAL);
  };
  // No accountant: the empty card, the page entered for its side (the
  // finance panel and its close button), the panel, no tax panel or officer.
  o.money.tax_open = true;
  money::AccountantPage::draw(o, f, art, s);
  EXPECT_EQ(o.money.acc_side, 7);
  EXPECT_FALSE(o.money.tax_open);
  EXPECT_EQ(painted(), (std::vector<std::string>{"clip_button", "clip_draw"}));
  EXPECT_TRUE(shows(p.no_accountant));
  EXPECT_TRUE(pushed(acc_btn(accountant::AccBtn::CloseTab)));
  EXPECT_FALSE(shows(p.tax_front));
  EXPECT_FALSE(pushed(SACK));
  o.money.payroll = official;
  money::AccountantPage::draw(o, f, art, s);
  EXPECT_FALSE(officer_shown());
  const ObjId acc = add(Class::Accountant, gang, "t1a");
  // A live audit target, for the audit panel.
  const ObjId target = add(Class::Gangster, gang, "t1c");
  s.world.obj_mut(acc).links.push_back({"+0xF4", {}, sim::world::object::To{target}});
  face_fx::plant(o, target, TARGET);
  struct Case {
    std::uint8_t tab;
    bool audit, pay, from_acc;
    const char* side;  // the right half's painter
  };
  const std::vector<Case> cases = {
      {4, false, false, false, "roof_page"},
      {1, true, true, true, "acc_map"},
      {1, false, true, false, "acc_map"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.tab));
    o.buttons.clear();
    f.pixels.assign(f.pixels.size(), 0);
    o.money.acc_side = c.tab;
    o.money.tax_open = true;
    o.money.audit_open = c.audit;
    o.people.pay = c.pay ? std::optional(people::PayEditor{acc, 0, false}) : std::nullopt;
    o.money.acc_pay = c.from_acc;
    o.money.payroll = official;
    money::AccountantPage::draw(o, f, art, s);
    // The staff card first, then the right half, the panel, the clipboard.
    EXPECT_TRUE(card_shows(0));
    EXPECT_EQ(painted(), (std::vector<std::string>{c.side, "clip_button", "clip_draw"}));
    EXPECT_LT(place(SACK), place(CLIP_OPEN));
    EXPECT_TRUE(officer_shown());
    EXPECT_FALSE(shows(p.no_accountant));
    EXPECT_EQ(shows(p.audit_front), c.audit);
    // The audit window shows the target's face.
    EXPECT_EQ(face_fx::at(f, numbered.colours, p.audit_portrait.r800.x, p.audit_portrait.r800.y, TARGET), c.audit);
    EXPECT_EQ(face_fx::count(f, numbered.colours, TARGET), c.audit ? 4u : 0u);
    if (!c.audit) {
      EXPECT_TRUE(shows(p.tax_front));
    }
    EXPECT_EQ(pushed(Btn::of(Btn::Kind::PayStep, 1)), c.pay && c.from_acc);
  }
  // The audit card being set up shows on the page.
  o.buttons.clear();
  o.money.audit_card.emplace().accountant = acc;
  money::AccountantPage::draw(o, f, art, s);
  EXPECT_TRUE(pushed(acc_btn(accountant::AccBtn::CardCancel)));
}

struct MapWorld : compose_fx::Fixture {
  org_art::OrgArt blank_art;
  MapWorld() {
    s.world.game.city.width = 20;
    s.world.game.city.height = 30;
  }
};
struct Maps : ::testing::Test, MapWorld {};

TEST(MapsView, PlanViewIsCentredOrClampedPerAxis) {
  // 20 blocks wide (640 pixels) is centred; 30 high scrolls to the centre.
  const views::plan::View v = compose::maps_view({20 * 240, 30 * 240}, 640, 960);
  EXPECT_EQ(v.off_x, -24);
  EXPECT_EQ(v.off_y, 30 * 240 * 32 / 480 - 261);
  EXPECT_EQ((std::array{v.w, v.h}), (std::array{689, 523}));
  // Clamped to the scroll limits on a wide plan.
  EXPECT_EQ(compose::maps_view({0, 0}, 1280, 960).off_x, -344);
  EXPECT_EQ(compose::maps_view({-1000, 0}, 1280, 960).off_x, -352);
  EXPECT_EQ(compose::maps_view({100000, 100000}, 1280, 960).off_x, 1280 - 337);
  EXPECT_EQ(compose::maps_view({100000, 100000}, 1280, 960).off_y, 960 - 235);
}

TEST_F(Maps, LargeRooftopPushesNothingOfItsOwn) {
  o.pages.roof_large = true;
  maps::MapsPage::draw(o, f, art, s);
  EXPECT_EQ(painted(), std::vector<std::string>{"roof_page"});
  EXPECT_EQ(o.lt_map.mode, 1);  // the enlarged rooftop
  for (const Hit& h : o.buttons) EXPECT_EQ(h.btn.kind, Btn::Kind::LtMap) << debug_form(h.btn);
  EXPECT_FALSE(o.maps_drawn);
  // The card beside it: the audit card of a map opened from the accountant.
  install();
  org_art = &blank_art;
  o.map_return_page = Page::Accountant;
  o.money.audit_card.emplace();
  maps::MapsPage::draw(o, f, art, s);
  EXPECT_TRUE(pushed(Btn::sub(Btn::Kind::Acc, accountant::AccBtn::CardCancel)));
}

TEST_F(Maps, PlanCentresOnTheHeadquartersOrTheMapAndPushesItsColumns) {
  sim::week::gang_data_mut(s.world, 0).pos_2d0.x = -1;
  o.origin = {10, 0};
  maps::MapsPage::draw(o, f, art, s);
  EXPECT_EQ(o.pages.map_centre, (std::pair{20 * 240, 30 * 240}));
  ASSERT_TRUE(o.pages.map_view);
  EXPECT_EQ((std::array{o.pages.map_view->x, o.pages.map_view->y}), (std::array{66, 51}));
  EXPECT_TRUE(o.maps_drawn);
  EXPECT_FALSE(o.roof_drawn);
  // The plan, three tools, nine overlays (no lieutenants: no list button), close.
  std::vector<std::string> want = {"Pg(MapClick)", "Pg(MapTool(0))", "Pg(MapTool(1))", "Pg(MapTool(2))"};
  for (int k = 0; k < 10; ++k)
    if (k != 1) want.push_back(base::cat("Pg(MapOverlay(", k, "))"));
  want.push_back("Pg(ClosePage)");
  EXPECT_EQ(buttons(), want);
  EXPECT_EQ((std::array{o.buttons[2].x, o.buttons[2].y, o.buttons[2].w}), (std::array{760, 98, 30}));
  // A later frame keeps the scroll and moves the view with the origin.
  o.pages.map_view->off_x = 5;
  o.origin = {0, 0};
  maps::MapsPage::draw(o, f, art, s);
  EXPECT_EQ(o.pages.map_view->off_x, 5);
  EXPECT_EQ(o.pages.map_view->x, 56);
  // A headquarters centres the first view on its tile.
  MapWorld fx;
  auto& hq = sim::week::gang_data_mut(fx.s.world, 0).pos_2d0;
  hq.x = 3;
  hq.y = 4;
  maps::MapsPage::draw(fx.o, fx.f, fx.art, fx.s);
  EXPECT_EQ(fx.o.pages.map_centre, (std::pair{3 * 96 + 48, 4 * 96 + 48}));
}

TEST_F(Maps, ListButtonNeedsLieutenantsAndNoCardInSetUp) {
  add(Class::Lieutenant, gang, "t1f_a");
  org_art = &blank_art;  // with the records' places: tooltips and the greyed look
  use_recs = true;
  o.map_return_page = Page::Lawyer;
  auto list_button = [&] {
    o.buttons.clear();
    maps::MapsPage::draw(o, f, art, s);
    const auto b = buttons();
    return std::find(b.begin(), b.end(), "Pg(MapOverlay(1))") != b.end();
  };
  EXPECT_TRUE(list_button());
  // Entered from the lawyer's page: his card being set up locks it, the
  // accountant's does not, nor his card showing a queued job.
  o.money.audit_card.emplace();
  EXPECT_TRUE(list_button());
  o.money.law_card.emplace();
  EXPECT_FALSE(list_button());
  o.money.law_card->mode = 1;
  EXPECT_TRUE(list_button());
}

TEST_F(Maps, PlanDrawsItsPickAndLabel) {
  for (std::size_t i = 0; i < art.colours.size(); ++i) art.colours[i] = 0x10000u + static_cast<std::uint32_t>(i);
  auto frame = [&] {
    f.pixels.assign(f.pixels.size(), 0);
    o.buttons.clear();
    maps::MapsPage::draw(o, f, art, s);
    return f.pixels;
  };
  const std::vector<std::uint32_t> plain = frame();
  // A rectangle pick is outlined on it.
  const std::uint32_t outline = art.colours[188];
  o.pages.plan_pick = views::plan::Pick{1, 100, 100, 40, 40};
  EXPECT_GT(std::ranges::count(frame(), outline), std::ranges::count(plain, outline));
  o.pages.plan_pick.reset();
  // The label asked on this plan is taken up; one asked on the pages' panel waits.
  o.lt_map.label_ask = maps::LabelAsk{false, 10, 10, 0};
  frame();
  EXPECT_TRUE(o.lt_map.label_ask);
  o.lt_map.label_ask = maps::LabelAsk{true, 10, 10, 0};
  frame();
  EXPECT_FALSE(o.lt_map.label_ask);
}

TEST_F(Maps, The640LayoutDrawsTheSmallViewWithoutPickMarkers) {
  o.scaled = true;
  for (std::size_t i = 0; i < art.colours.size(); ++i) art.colours[i] = 0x10000u + static_cast<std::uint32_t>(i);
  auto frame = [&] {
    f = gfx::Frame(640, 480);
    f.scaled640 = true;
    maps::MapsPage::draw(o, f, art, s);
    EXPECT_TRUE(f.scaled640);
    return f.pixels;
  };
  const std::vector<std::uint32_t> plain = frame();
  o.pages.plan_pick = views::plan::Pick{1, 100, 100, 40, 40};
  o.lt_map.label_ask = maps::LabelAsk{true, 10, 10, 0};
  EXPECT_EQ(frame(), plain);
  EXPECT_FALSE(o.lt_map.label_ask);  // the label is taken up in this layout too
  EXPECT_TRUE(painted().empty());
  EXPECT_FALSE(o.roof_drawn);
}

}  // namespace
}  // namespace game::organiser
