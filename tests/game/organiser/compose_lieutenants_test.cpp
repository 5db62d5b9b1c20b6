#include <gtest/gtest.h>

#include <algorithm>

#include "compose_fx.hpp"
#include "formats/save/report.hpp"
#include "game/organiser/draw.hpp"
#include "game/organiser/people/lieutenants_page.hpp"
#include "game/organiser/reports/clicks.hpp"

namespace game::organiser {
namespace {

using compose_fx::Class;
using compose_fx::ObjId;

// A reports panel button's recorded form.
std::string rep(reports::RepBtn b, std::int64_t v = 0) { return debug_form(Btn::sub(Btn::Kind::Rep, b, v)); }

struct LtWorld : compose_fx::Fixture {
  ObjId acc = 0, lt1 = 0, lt2 = 0, h1 = 0, h2 = 0, p1 = 0;
  org_art::OrgArt blank_art;
  LtWorld() {
    acc = add(Class::Accountant, gang, "t1a");
    lt1 = add(Class::Lieutenant, gang, "t1f_a");
    lt2 = add(Class::Lieutenant, gang, "t1f_b");
    h1 = add(Class::Hood, lt1, "hoods");
    h2 = add(Class::Hood, lt1, "type1c");
    p1 = add(Class::Hood, gang, "hoods_a");
  }
  // The gang without its lieutenants' lists: no card lieutenant.
  void no_lieutenants() {
    std::erase_if(s.world.obj_mut(gang).children,
                  [](const sim::world::object::ChildList& l) { return l.field == "t1f_a" || l.field == "t1f_b"; });
  }
};
struct Lieutenants : ::testing::Test, LtWorld {};

TEST_F(Lieutenants, TextViewWithoutArtListsStaffLieutenantsAndThePool) {
  o.page_box = {16, 44, 200, 440, 560, 780};
  o.people.chosen = acc;
  people::LieutenantsPage::draw(o, f, art, s);
  // The orders button is the card lieutenant's, the first.
  EXPECT_EQ(buttons(), (std::vector<std::string>{base::cat("Person(ObjId(", acc, "))"),
                                                 base::cat("Person(ObjId(", lt1, "))"),
                                                 base::cat("Person(ObjId(", lt2, "))"), "Group(0, 0)", "Ord(0, 1)"}));
  // Rows of the column's width; the lieutenants from 50 below the top, the
  // pool one row after the last.
  EXPECT_EQ((std::array{o.buttons[1].x, o.buttons[1].y, o.buttons[1].w}), (std::array{14, 44 + 50 - 1, 200}));
  EXPECT_EQ(o.buttons[2].y, 44 + 64 - 1);
  EXPECT_EQ(o.buttons[3].y, 44 + 78 + 3);
  // The pool is shown: its people in the second column, the details beside.
  EXPECT_EQ(calls, (std::vector<std::string>{base::cat("people_list 224,62 w200 [ ", p1, " ]"),
                                             "details 440,44"}));
  EXPECT_EQ(f.pixels[static_cast<std::size_t>(61 * 800 + 15)] & 0xFFFFFF, FILL_LIT);  // the shown accountant
}

TEST_F(Lieutenants, TextViewShowsASquadAndTheOrdersButtonOfTheSelected) {
  o.people.shown = lt1;
  o.people.card_lt = lt1;
  people::LieutenantsPage::draw(o, f, art, s);
  EXPECT_EQ(calls, (std::vector<std::string>{base::cat("people_list 224,62 w200 [ ", h1, " ", h2, " ]"),
                                             "details 440,44"}));
  EXPECT_EQ(buttons().back(), "Ord(0, 1)");
  EXPECT_EQ(o.buttons.back().y, 560 - 24);
  // The job card open: the orders panel instead of the details and button.
  calls.clear();
  o.buttons.clear();
  o.orders.card_open = true;
  people::LieutenantsPage::draw(o, f, art, s);
  EXPECT_EQ(calls.back(), "orders_panel 440,44");
  EXPECT_NE(buttons().back(), "Ord(0, 1)");
}

TEST_F(Lieutenants, TextViewWithArtStacksTheColumnAndShowsTheMapPanel) {
  org_art = &blank_art;  // art, but no lieutenant records: the card cannot draw
  lt_card = false;
  o.page_box = {64, 60, 160, 440, 548, 740};
  o.people.side_panel = 2;
  people::LieutenantsPage::draw(o, f, art, s);
  // Rows twice the column wide plus 8; the group heading 40 below the pool.
  EXPECT_EQ(o.buttons[0].w, 2 * 160 + 8);
  const std::int32_t r = 60 + 50 + 2 * 14;
  EXPECT_EQ(calls, (std::vector<std::string>{base::cat("lt_card ", lt1, " 0"),
                                             base::cat("people_list 64,", r + 58, " w328 [ ", p1, " ]"), "acc_map"}));
  calls.clear();
  o.people.side_panel = 0;
  people::LieutenantsPage::draw(o, f, art, s);
  EXPECT_EQ(calls.back(), "roof_page 0");
}

TEST_F(Lieutenants, CardViewOrdersItsPanelsByTheJobCard) {
  org_art = &blank_art;
  o.people.card_lt = lt1;
  const std::string head = base::cat("lt_card ", lt1, " 0");
  const std::string left = base::cat("lt_left_rest ", lt1, " ", static_cast<int>(Btn::Kind::Person));
  const std::string pay = base::cat("lt_pay_draw ", lt1, " true 77");
  const std::string close = rep(reports::RepBtn::Close);  // the report card's close box on the right
  o.reports.ui.card = true;
  struct Case {
    bool card_open, jobcard, pool, hoods_right;
    std::vector<std::string> middle;
  };
  const std::vector<Case> cases = {
      {false, false, false, false, {"acc_map", close}},
      {true, false, false, false, {"jobcard_draw", "orders_panel 440,60", close}},
      {true, true, false, false, {"jobcard_draw", "acc_map", close, "card_panels_draw"}},
      {false, false, true, true, {"hoods_right_rec"}},
      {false, false, true, false, {"hoods_right_rec", "acc_map", close}},
      {true, true, true, true, {"jobcard_draw", "acc_map", close, "card_panels_draw"}},
  };
  o.page_box = {64, 60, 160, 440, 548, 740};
  for (const Case& c : cases) {
    calls.clear();
    o.orders.card_open = c.card_open;
    jobcard = c.jobcard;
    o.people.pool = c.pool;
    hoods_right = c.hoods_right;
    people::LieutenantsPage::draw(o, f, art, s);
    std::vector<std::string> want = {head, left, "clip_draw"};
    want.insert(want.end(), c.middle.begin(), c.middle.end());
    want.push_back(pay);
    EXPECT_EQ(calls, want) << c.card_open << c.jobcard << c.pool << c.hoods_right;
  }
  // The open card's business panel is drawn beside the clipboard.
  open_biz_card();
  people::LieutenantsPage::draw(o, f, art, s);
  EXPECT_TRUE(pushed(Btn::sub(Btn::Kind::Biz, bizcard::BizBtn::Bg)));
}

TEST_F(Lieutenants, TabViewWithoutASelectedLieutenantClosesTheReportEdit) {
  org_art = &blank_art;
  use_recs = true;
  no_lieutenants();
  o.reports.edit = "draft";
  o.reports.edit_entry = 2;
  s.world.game.report.entries = {{9, 0, formats::save::report::Value{}}};  // a prisoner, in tab 2
  // The orders mode ends before the middle column: its tab bars are drawn.
  o.reports.ui.mode = 1;
  people::LieutenantsPage::draw(o, f, art, s);
  EXPECT_EQ(calls, (std::vector<std::string>{"clip_button", "mode_group", rep(reports::RepBtn::Tab, 2),
                                             "clip_draw", "acc_map"}));
  EXPECT_EQ(o.reports.ui.mode, 0);
  EXPECT_FALSE(o.reports.edit);
  EXPECT_EQ(o.reports.edit_entry, -1);
  // The tab's card open: drawn after the mode group, in place of the bars,
  // and closed from the right-hand page.
  calls.clear();
  o.buttons.clear();
  reports::rep_click(o, s, reports::RepBtn::Tab, 2);
  people::LieutenantsPage::draw(o, f, art, s);
  take_reports();
  const std::vector<std::string> card = {"clip_button", "mode_group"};
  ASSERT_GT(calls.size(), card.size() + 2);
  EXPECT_EQ(std::vector(calls.begin(), calls.begin() + 2), card);
  EXPECT_TRUE(calls[2].starts_with("Rep(")) << calls[2];
  const auto draw = std::find(calls.begin(), calls.end(), "clip_draw");
  ASSERT_NE(draw, calls.end());
  EXPECT_EQ(std::vector(draw, calls.end()), (std::vector<std::string>{"clip_draw", "acc_map", rep(reports::RepBtn::Close)}));
  // The hood list over the right-hand page ends it.
  calls.clear();
  o.people.pool = true;
  hoods_right = true;
  people::LieutenantsPage::draw(o, f, art, s);
  EXPECT_EQ(calls.back(), "hoods_right_rec");
}

TEST_F(Lieutenants, ACardThatCannotDrawFallsBackToTheTextView) {
  org_art = &blank_art;
  o.people.card_lt = lt1;
  lt_card = false;
  people::LieutenantsPage::draw(o, f, art, s);
  EXPECT_EQ(calls.front(), base::cat("lt_card ", lt1, " 0"));
  EXPECT_EQ(calls.back(), "acc_map");
  EXPECT_EQ(buttons().size(), 4u);
}

TEST_F(Lieutenants, SwapAndMoveRowsNeedTheFixTwoLieutenantsAndAFreeBottom) {
  struct Case {
    bool fix;
    bool second_lt;
    bool card_open, clip_open, biz;
    std::vector<std::string> rows;
  };
  const std::string mv = "move";
  const std::vector<Case> cases = {
      {true, true, false, false, false, {"Swap", mv}},
      {false, true, false, false, false, {}},
      {true, false, false, false, false, {}},
      {true, true, true, false, false, {}},
      {true, true, false, true, false, {}},
      {true, true, false, false, true, {}},
  };
  for (const Case& c : cases) {
    LtWorld fx;
    fx.org_art = &fx.blank_art;
    // Swap mode towards the second lieutenant, a hood of the card's squad
    // chosen: the move row sends him there.
    fx.o.people.card_lt = fx.lt1;
    fx.o.people.swap = true;
    fx.o.people.swap_target = fx.lt2;
    fx.o.people.chosen = fx.h1;
    if (!c.second_lt) fx.s.world.obj_mut(fx.gang).children.erase(fx.s.world.obj_mut(fx.gang).children.begin() + 1);
    fx.o.faults.set("GU3", c.fix);
    fx.o.orders.card_open = c.card_open;
    fx.o.orders.clip_open = c.clip_open;
    if (c.biz) {  // a new order's card with its business panel shown
      fx.o.orders.card_open = true;
      fx.o.orders.ord.job_card.emplace().biz.emplace().shown = true;
    }
    people::LieutenantsPage::draw(fx.o, fx.f, fx.art, fx.s);
    const std::string fmv = base::cat("MoveHood(ObjId(", fx.lt2, "))");
    std::vector<std::string> want;
    for (const std::string& r : c.rows) want.push_back(r == mv ? fmv : r);
    EXPECT_EQ(fx.buttons(), want) << c.fix << c.second_lt << c.card_open << c.clip_open << c.biz;
  }
  // The rows stand right of the title, on the bottom line.
  LtWorld fx;
  fx.org_art = &fx.blank_art;
  fx.o.people.card_lt = fx.lt1;
  fx.o.faults.set("GU3", true);
  fx.o.origin = {10, 20};
  people::LieutenantsPage::draw(fx.o, fx.f, fx.art, fx.s);
  ASSERT_EQ(fx.o.buttons.size(), 1u);
  EXPECT_EQ((std::array{fx.o.buttons[0].x, fx.o.buttons[0].y}), (std::array{10 + gfx::Frame::text_width(fx.art, "Week 1 - cash $0") + 78 - 2, 20 + 558 - 1}));
}

TEST_F(Lieutenants, SharedEndShowsTheTeamFieldAndADraggedGangPerson) {
  o.people.team_request = lt1;
  o.drag = {true, 0, h1};
  o.mouse = {100, 200};
  people::LieutenantsPage::draw(o, f, art, s);  // no art: neither
  EXPECT_FALSE(o.people.team_request);
  EXPECT_FALSE(o.people.team_shown);
  org_art = &blank_art;
  use_recs = true;  // the team field's place
  struct Case {
    Class cls;
    bool dead;
    bool shown;
  };
  for (const Case& c : {Case{Class::Hood, false, true}, Case{Class::Lieutenant, false, true}, Case{Class::Accountant, false, true},
                        Case{Class::Car, false, false}, Case{Class::Hood, true, false}}) {
    calls.clear();
    o.people.team_shown.reset();
    o.people.team_request = lt1;
    const ObjId p = add(c.cls, gang, "other");
    if (c.dead) s.world.dead.insert(p);
    o.drag.person = p;
    f.set_clip(0, 0, 10, 10);
    people::LieutenantsPage::draw(o, f, art, s);
    // The team field shows a display copy of the lieutenant's team name.
    ASSERT_TRUE(o.people.team_shown);
    EXPECT_EQ(o.people.team_shown->lt, lt1);
    EXPECT_EQ(!calls.empty() && calls.back() == base::cat("portrait ", p, " 60,160"), c.shown) << static_cast<int>(c.cls);
    if (c.shown) {
      EXPECT_EQ(f.clip, (gfx::Clip{0, 0, 800, 600}));
    }
  }
  // In the 640 layout the pointer is taken to layout units first.
  calls.clear();
  o.scaled = true;
  o.drag.person = h1;
  people::LieutenantsPage::draw(o, f, art, s);
  EXPECT_EQ(calls.back(), base::cat("portrait ", h1, " 85,210"));
}

}  // namespace
}  // namespace game::organiser
