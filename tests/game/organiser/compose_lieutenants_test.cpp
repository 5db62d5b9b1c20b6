#include <gtest/gtest.h>

#include <algorithm>

#include "compose_fx.hpp"
#include "formats/save/report.hpp"
#include "game/organiser/base/draw.hpp"
#include "game/organiser/people/lieutenants_page.hpp"
#include "game/organiser/reports/clicks.hpp"

namespace game::organiser {
namespace {

using compose_fx::Class;
using compose_fx::ObjId;

// A reports panel button's recorded form.
std::string rep(reports::RepBtn b, std::int64_t v = 0) { return debug_form(Btn::sub(Btn::Kind::Rep, b, v)); }

// Where the first button whose form starts with `form` was registered; the
// count of buttons when there is none.
std::size_t first(const std::vector<std::string>& b, std::string_view form) {
  return static_cast<std::size_t>(std::ranges::find_if(b, [&](const std::string& x) { return x.starts_with(form); }) -
                                  b.begin());
}
bool any(const std::vector<std::string>& b, std::string_view form) { return first(b, form) < b.size(); }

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
  const std::vector<std::string> b = buttons();
  // The staff, the lieutenants and the pool's row, then the pool's people
  // in the second column.
  ASSERT_GT(b.size(), 6u) << ::testing::PrintToString(b);
  EXPECT_EQ(std::vector(b.begin(), b.begin() + 5),
            (std::vector<std::string>{base::cat("Person(ObjId(", acc, "))"), base::cat("Person(ObjId(", lt1, "))"),
                                      base::cat("Person(ObjId(", lt2, "))"), "Group(0, 0)",
                                      base::cat("Person(ObjId(", p1, "))")}));
  // Rows of the column's width; the lieutenants from 50 below the top, the
  // pool one row after the last, its people from 18 below the top.
  EXPECT_EQ((std::array{o.buttons[1].x, o.buttons[1].y, o.buttons[1].w}), (std::array{14, 44 + 50 - 1, 200}));
  EXPECT_EQ(o.buttons[2].y, 44 + 64 - 1);
  EXPECT_EQ(o.buttons[3].y, 44 + 78 + 3);
  EXPECT_EQ((std::array{o.buttons[4].x, o.buttons[4].y, o.buttons[4].w}), (std::array{224 - 2, 62 - 1, 200}));
  // The chosen accountant's details beside: his pay steps from the third
  // column, below his lines; the card lieutenant's Orders button last.
  EXPECT_EQ(b[5], debug_form(Btn::act({Act::Kind::Pay, -10})));
  EXPECT_EQ(o.buttons[5].x, 440);
  EXPECT_GT(o.buttons[5].y, 44);
  EXPECT_EQ(b.back(), "Ord(0, 1)");
  EXPECT_EQ(f.pixels[static_cast<std::size_t>(61 * 800 + 15)] & 0xFFFFFF, FILL_LIT);  // the shown accountant
}

TEST_F(Lieutenants, TextViewShowsASquadAndTheOrdersButtonOfTheSelected) {
  o.people.shown = lt1;
  o.people.card_lt = lt1;
  people::LieutenantsPage::draw(o, f, art, s);
  // The squad in the second column; with no one chosen the details have no
  // buttons, so the Orders button follows.
  std::vector<std::string> b = buttons();
  const std::size_t at = first(b, base::cat("Person(ObjId(", h1, "))"));
  ASSERT_EQ(at + 3, b.size()) << ::testing::PrintToString(b);
  EXPECT_EQ(b[at + 1], base::cat("Person(ObjId(", h2, "))"));
  EXPECT_EQ((std::array{o.buttons[at].x, o.buttons[at].y, o.buttons[at + 1].y}), (std::array{222, 61, 75}));
  EXPECT_EQ(b.back(), "Ord(0, 1)");
  EXPECT_EQ(o.buttons.back().y, 560 - 24);
  // The job card open: the lieutenant's orders panel in the third column
  // instead of the details and the button.
  o.buttons.clear();
  o.orders.card_open = true;
  people::LieutenantsPage::draw(o, f, art, s);
  b = buttons();
  EXPECT_FALSE(any(b, "Ord(0, 1)"));
  // Its new order's first arrow starts the column, below the heading.
  const std::size_t kind = first(b, debug_form(Btn::sub(Btn::Kind::Ord, orders::OrdBtn::Kind, -1)));
  ASSERT_LT(kind, b.size()) << ::testing::PrintToString(b);
  EXPECT_EQ(o.buttons[kind].x, 440);
  EXPECT_GT(o.buttons[kind].y, 44);
  EXPECT_TRUE(any(b, debug_form(Btn::sub(Btn::Kind::Ord, orders::OrdBtn::Pick))));
  EXPECT_EQ(first(b, "Ord("), first(b, base::cat("Person(ObjId(", h2, "))")) + 1);
}

TEST_F(Lieutenants, TextViewWithArtStacksTheColumnAndShowsTheMapPanel) {
  install();
  org_art = &blank_art;  // art, but no lieutenant records: the card cannot draw
  o.page_box = {64, 60, 160, 440, 548, 740};
  o.people.side_panel = 2;
  people::LieutenantsPage::draw(o, f, art, s);
  // Rows twice the column wide plus 8; the group heading 40 below the pool,
  // its people 18 below that.
  EXPECT_EQ(o.buttons[0].w, 2 * 160 + 8);
  const std::int32_t r = 60 + 50 + 2 * 14;
  std::vector<std::string> b = buttons();
  const std::size_t pool = first(b, base::cat("Person(ObjId(", p1, "))"));
  ASSERT_LT(pool, b.size()) << ::testing::PrintToString(b);
  EXPECT_EQ((std::array{o.buttons[pool].x, o.buttons[pool].y, o.buttons[pool].w}), (std::array{62, r + 57, 328}));
  // The accountant's map beside, after the list; no details or orders.
  EXPECT_TRUE(o.acc_map_drawn);
  EXPECT_FALSE(o.roof_drawn);
  EXPECT_GT(first(b, debug_form(Btn::sub(Btn::Kind::Acc, accountant::AccBtn::MapClick))), pool);
  EXPECT_FALSE(any(b, "Ord("));
  EXPECT_FALSE(any(b, "Act("));
  // The other side panel is the rooftop map.
  o.acc_map_drawn = false;
  o.buttons.clear();
  o.people.side_panel = 0;
  people::LieutenantsPage::draw(o, f, art, s);
  b = buttons();
  EXPECT_FALSE(o.acc_map_drawn);
  EXPECT_TRUE(o.roof_drawn);
  EXPECT_EQ(o.lt_map.mode, 0);
  EXPECT_GT(first(b, debug_form(Btn::sub(Btn::Kind::LtMap, ltmap::MapBtn::Client))),
            first(b, base::cat("Person(ObjId(", p1, "))")));
}

std::string clip(clipboard::ClipBtn b) { return debug_form(Btn::sub(Btn::Kind::Clip, b)); }
const std::string MAP = debug_form(Btn::sub(Btn::Kind::Acc, accountant::AccBtn::MapClick));

TEST_F(Lieutenants, CardViewOrdersItsPanelsByTheJobCard) {
  // The painters, each known by a button only it registers: the card, the
  // left side (the clipboard's button), the new order's card, the orders
  // panel, the pool's hood list, the map, the report card's close box on the
  // right, the card's level row and the pay editor.
  const std::vector<std::pair<std::string, std::string>> marks = {
      {"card", "LtDemote"},
      {"left", clip(clipboard::ClipBtn::Open)},
      {"job", debug_form(Btn::sub(Btn::Kind::Ord, orders::OrdBtn::Men))},
      {"panel", debug_form(Btn::sub(Btn::Kind::Ord, orders::OrdBtn::Kind, -1))},
      {"hoods", "GangSkill(0)"},
      {"map", MAP},
      {"close", rep(reports::RepBtn::Close)},
      {"level", debug_form(Btn::sub(Btn::Kind::Biz, bizcard::BizBtn::PanelBg))},
      {"pay", "PayStep(0)"},
  };
  struct Case {
    bool card_open, viewed, pool, pool_people;
    std::vector<std::string> painted;
  };
  const std::vector<Case> cases = {
      {false, false, false, true, {"card", "left", "map", "close", "pay"}},
      // A viewed card with no orders to show does not draw (and closes).
      {true, true, false, true, {"card", "left", "panel", "close", "pay"}},
      {true, false, false, true, {"card", "left", "job", "map", "close", "level", "pay"}},
      {false, false, true, true, {"card", "left", "hoods", "pay"}},
      // An empty pool: no hood list, and the pool view ends.
      {false, false, true, false, {"card", "left", "map", "close", "pay"}},
      {true, false, true, true, {"card", "left", "job", "map", "close", "level", "pay"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(base::cat(c.card_open, c.viewed, c.pool, c.pool_people));
    LtWorld fx;
    fx.install();
    fx.org_art = &fx.blank_art;
    fx.use_recs = true;
    fx.o.people.card_lt = fx.lt1;
    fx.o.reports.ui.card = true;
    fx.o.page_box = {64, 60, 160, 440, 548, 740};
    fx.o.people.pay = people::PayEditor{fx.lt1, 30, false};
    fx.o.orders.card_open = c.card_open;
    if (c.card_open) fx.o.orders.ord.job_card.emplace().level_row = true;
    if (c.viewed) fx.o.orders.ord.viewed = 0;
    fx.o.people.pool = c.pool;
    if (!c.pool_people)
      std::erase_if(fx.s.world.obj_mut(fx.gang).children,
                    [](const sim::world::object::ChildList& l) { return l.field == "hoods_a"; });
    people::LieutenantsPage::draw(fx.o, fx.f, fx.art, fx.s);
    const std::vector<std::string> b = fx.buttons();
    std::vector<std::pair<std::size_t, std::string>> seen;
    for (const auto& [name, form] : marks)
      if (any(b, form)) seen.emplace_back(first(b, form), name);
    std::ranges::sort(seen);
    std::vector<std::string> painted;
    for (const auto& m : seen) painted.push_back(m.second);
    EXPECT_EQ(painted, c.painted) << ::testing::PrintToString(b);
    EXPECT_EQ(fx.o.people.pool, c.pool && c.pool_people);
    EXPECT_EQ(fx.o.acc_map_drawn, std::ranges::find(c.painted, "map") != c.painted.end());
  }
  // The open card's business panel is drawn beside the clipboard.
  org_art = &blank_art;
  use_recs = true;
  o.people.card_lt = lt1;
  open_biz_card();
  people::LieutenantsPage::draw(o, f, art, s);
  EXPECT_TRUE(pushed(Btn::sub(Btn::Kind::Biz, bizcard::BizBtn::Bg)));
}

TEST_F(Lieutenants, TabViewWithoutASelectedLieutenantClosesTheReportEdit) {
  install();
  org_art = &blank_art;
  use_recs = true;
  no_lieutenants();
  o.orders.clip.is_open = true;
  o.reports.edit = "draft";
  o.reports.edit_entry = 2;
  s.world.game.report.entries = {{9, 0, formats::save::report::Value{}}};  // a prisoner, in tab 2
  // The orders mode ends before the middle column: its tab bars are drawn.
  o.reports.ui.mode = 1;
  people::LieutenantsPage::draw(o, f, art, s);
  // The clipboard's button, the mode group, the tab bar, the clipboard, the map.
  std::vector<std::string> b = buttons();
  const std::vector<std::size_t> order = {first(b, clip(clipboard::ClipBtn::Open)), first(b, "Mode("),
                                          first(b, rep(reports::RepBtn::Tab, 2)), first(b, clip(clipboard::ClipBtn::Bg)),
                                          first(b, MAP)};
  EXPECT_TRUE(std::ranges::is_sorted(order) && order.back() < b.size()) << ::testing::PrintToString(b);
  EXPECT_EQ(o.reports.ui.mode, 0);
  EXPECT_FALSE(o.reports.edit);
  EXPECT_EQ(o.reports.edit_entry, -1);
  // The tab's card open: drawn after the mode group, in place of the bars,
  // and closed from the right-hand page.
  o.buttons.clear();
  reports::rep_click(o, s, reports::RepBtn::Tab, 2);
  people::LieutenantsPage::draw(o, f, art, s);
  b = buttons();
  const std::size_t group = first(b, "Mode("), board = first(b, clip(clipboard::ClipBtn::Bg));
  ASSERT_LT(board, b.size()) << ::testing::PrintToString(b);
  EXPECT_LT(first(b, clip(clipboard::ClipBtn::Open)), group);
  std::size_t reps = 0;
  for (std::size_t k = group; k < board; ++k) reps += b[k].starts_with("Rep(");
  EXPECT_GT(reps, 0u);
  EXPECT_FALSE(any(b, rep(reports::RepBtn::Tab, 2)));
  EXPECT_LT(board, first(b, MAP));
  EXPECT_EQ(b.back(), rep(reports::RepBtn::Close));
  // The hood list over the right-hand page ends it: no map, no close box.
  o.buttons.clear();
  o.people.pool = true;
  people::LieutenantsPage::draw(o, f, art, s);
  b = buttons();
  EXPECT_TRUE(o.people.pool);
  EXPECT_GT(first(b, base::cat("Person(ObjId(", p1, "))")), first(b, clip(clipboard::ClipBtn::Bg)));
  EXPECT_FALSE(any(b, MAP));
  EXPECT_EQ(std::ranges::count(b, rep(reports::RepBtn::Close)), 1) << ::testing::PrintToString(b);  // the card's own
  EXPECT_EQ(b.back(), "Mode(0)");
}

TEST_F(Lieutenants, ACardThatCannotDrawFallsBackToTheTextView) {
  install();
  org_art = &blank_art;  // no lieutenant records
  o.people.card_lt = lt1;
  people::LieutenantsPage::draw(o, f, art, s);
  const std::vector<std::string> b = buttons();
  ASSERT_GT(b.size(), 5u);
  EXPECT_EQ(std::vector(b.begin(), b.begin() + 5),
            (std::vector<std::string>{base::cat("Person(ObjId(", acc, "))"), base::cat("Person(ObjId(", lt1, "))"),
                                      base::cat("Person(ObjId(", lt2, "))"), "Group(0, 0)",
                                      base::cat("Person(ObjId(", p1, "))")}));
  EXPECT_TRUE(o.acc_map_drawn);
  EXPECT_FALSE(any(b, "Act("));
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
  const auto rows = [](const LtWorld& fx) {
    std::vector<std::string> out;
    for (const auto& h : fx.o.buttons)
      if (h.btn.kind == Btn::Kind::Swap || h.btn.kind == Btn::Kind::MoveHood) out.push_back(debug_form(h.btn));
    return out;
  };
  for (const Case& c : cases) {
    LtWorld fx;
    fx.org_art = &fx.blank_art;
    fx.use_recs = true;  // the card draws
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
    EXPECT_EQ(rows(fx), want) << c.fix << c.second_lt << c.card_open << c.clip_open << c.biz;
    // The card's own buttons are there either way.
    EXPECT_TRUE(std::ranges::find(fx.o.buttons, Btn::of(Btn::Kind::LtDemote), &Hit::btn) != fx.o.buttons.end());
  }
  // The rows stand right of the title, on the bottom line.
  LtWorld fx;
  fx.org_art = &fx.blank_art;
  fx.use_recs = true;
  fx.o.people.card_lt = fx.lt1;
  fx.o.faults.set("GU3", true);
  fx.o.origin = {10, 20};
  people::LieutenantsPage::draw(fx.o, fx.f, fx.art, fx.s);
  const auto swap = std::ranges::find(fx.o.buttons, Btn::of(Btn::Kind::Swap), &Hit::btn);
  ASSERT_NE(swap, fx.o.buttons.end());
  EXPECT_EQ(rows(fx).size(), 1u);
  EXPECT_EQ((std::array{swap->x, swap->y}), (std::array{10 + gfx::Frame::text_width(fx.art, "Week 1 - cash $0") + 78 - 2, 20 + 558 - 1}));
}

TEST_F(Lieutenants, SharedEndShowsTheTeamFieldAndADraggedGangPerson) {
  o.people.team_request = lt1;
  o.drag = {true, 0, h1};
  o.mouse = {100, 200};
  people::LieutenantsPage::draw(o, f, art, s);  // no art: neither
  EXPECT_FALSE(o.people.team_request);
  EXPECT_FALSE(o.people.team_shown);
  EXPECT_TRUE(o.portraits.faces.empty());
  faces();
  org_art = &numbered;
  use_recs = true;  // the team field's place
  struct Case {
    Class cls;
    bool dead;
    bool shown;
  };
  for (const Case& c : {Case{Class::Hood, false, true}, Case{Class::Lieutenant, false, true}, Case{Class::Accountant, false, true},
                        Case{Class::Car, false, false}, Case{Class::Hood, true, false}}) {
    SCOPED_TRACE(static_cast<int>(c.cls));
    o.people.team_shown.reset();
    o.people.team_request = lt1;
    const ObjId p = add(c.cls, gang, "other");
    if (c.dead) s.world.dead.insert(p);
    o.drag.person = p;
    f.pixels.assign(f.pixels.size(), 0);
    f.set_clip(0, 0, 10, 10);
    people::LieutenantsPage::draw(o, f, art, s);
    // The team field shows a display copy of the lieutenant's team name.
    ASSERT_TRUE(o.people.team_shown);
    EXPECT_EQ(o.people.team_shown->lt, lt1);
    // The dragged person's face, its corner 40 up and left of the pointer,
    // over the whole frame, and no face anywhere else.
    EXPECT_EQ(o.portraits.faces.contains({false, p}), c.shown);
    EXPECT_EQ(face_at(60, 160), c.shown);
    EXPECT_EQ(face_pixels(), c.shown ? faces_fx::Faces::area() : 0u);
    if (c.shown) {
      EXPECT_EQ(f.clip, (gfx::Clip{0, 0, 800, 600}));
    }
  }
  // In the 640 layout the pointer is taken to layout units first, and the
  // small face drawn.
  o.scaled = true;
  o.drag.person = h1;
  f.pixels.assign(f.pixels.size(), 0);
  people::LieutenantsPage::draw(o, f, art, s);
  EXPECT_TRUE(o.portraits.faces.contains({true, h1}));
  EXPECT_TRUE(face_at(85, 210, true));
  EXPECT_EQ(face_pixels(true), faces_fx::Faces::area(true));
}

}  // namespace
}  // namespace game::organiser
