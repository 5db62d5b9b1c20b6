/*
 * Drives the lawyer page, the law card on it and the lawyer's job queue through their drawing and
 * button functions, then reads the results from the hits in o.buttons, the pixels of the frame and
 * the state in o.money. The fixtures build on one another: a page, then a small city with a lawyer
 * and a target, then either three queued jobs or an empty queue with a paying gang. A card in mode
 * 0 is being set up; confirming it puts a job in the queue and turns the card to mode 1, which
 * views a queued job. Drawing also corrects state, such as a scroll past the end of a list, so
 * several tests set a bad value, draw and read it back.
 */
#include "game/organiser/money/lawyer.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "formats/save/objects/person_staff.hpp"
#include "formats/save/report.hpp"
#include "game/organiser/compose_fx.hpp"
#include "game/organiser/face_fx.hpp"
#include "game/org_art/exe.hpp"
#include "game/organiser/inks_fx.hpp"
#include "game/organiser/base/orders/clipboard.hpp"
#include "game/organiser/base/orders/job_card.hpp"
#include "game/organiser/base/reports/entries.hpp"
#include "game/shell/names.hpp"
#include "support/org_exe.hpp"
#include "game/organiser/base/orders/commands.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/session/hof_calls.hpp"
#include "game/organiser/money/accountant_page.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "game/organiser/money/law_card.hpp"
#include "game/organiser/money/law_jobs.hpp"
#include "game/organiser/money/lawyer_plain.hpp"
#include "game/organiser/base/money/state.hpp"
#include "game/organiser/money/lawyer_records.hpp"
#include "game/organiser/money/footprints.hpp"
#include "sim/law/election_week.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/plans/areas.hpp"
#include "sim/plans/staff_jobs.hpp"
#include "sim/week/most_wanted.hpp"
#include "sim/world/grid.hpp"

namespace game::organiser::money {
namespace {

namespace person = formats::save::objects::person;
namespace oi = sim::orders::order_issue;
using compose_fx::Class;
using compose_fx::ObjId;
using lawyer::LawBtn;
using Sess = session::Session;

// The sub-button lands in the button's a and v in its b, which is how values() below tells the two
// apart.
Btn law(LawBtn b, std::int64_t v = 0) { return Btn::sub(Btn::Kind::Law, b, v); }

// The world, the organiser, the frame and the gang come from compose_fx::Fixture; this adds the
// lawyer page's records and the helpers that draw it and read back what was drawn. The fixtures
// further down inherit these helpers.
struct LawyerPage : ::testing::Test, compose_fx::Fixture {
  org_art::OrgArt blank;
  // The result is dereferenced unchecked, so the test executable has to hold the page's records or
  // the fixture cannot be built.
  LawPage p = *LawPage::load(test_support::org_exe().bytes);

  LawyerPage() {
    // No pictures, but colours of their own: a planted face shows.
    blank.colours = inks_fx::ramp();
    org_art = &blank;
    use_recs = true;
    o.page = Page::Lawyer;
    // Away from zero on purpose for the lookups: face_at and pixel_at add the origin, so a painter
    // that left it out would miss the pixels they read.
    o.origin = {10, 20};
    // The side whose right half is painted by acc_map. Left at 0 it would count as entering the
    // page afresh, and the first draw would change it to 8.
    o.money.law_side = 2;
  }
  // Adds one more lawyer to the gang per call, so tests keep the returned id instead of calling it
  // again for the same man.
  ObjId lawyer_obj() { return add(Class::Lawyer, gang, "t1b"); }
  // Hits, staff rows and pixels are cleared first, so whatever a test finds afterwards came from
  // this one call and not from an earlier frame.
  void draw() {
    o.buttons.clear();
    o.people.act_rows.clear();
    f.pixels.assign(f.pixels.size(), 0);
    records_page(o, f, art, blank, p, s);
  }
  // Leaves the pixels alone, since the plain layout is checked by its hits and rows. With no_art
  // set the staff card is left out; without it the card is drawn.
  void plain(bool no_art) {
    o.buttons.clear();
    o.people.act_rows.clear();
    plain_page(o, f, art, s, no_art);
  }
  // Collects values in the order of o.buttons. Without sub the value is read from a, as for Scroll
  // with -6 and 6; with sub, a already holds the sub-button and the value is in b, as for Law tabs
  // 0, 2 and 5.
  std::vector<std::int64_t> values(Btn::Kind k, std::optional<LawBtn> sub = std::nullopt) const {
    std::vector<std::int64_t> out;
    for (const Hit& h : o.buttons)
      if (h.btn.kind == k && (!sub || h.btn.a == static_cast<std::int64_t>(*sub))) out.push_back(sub ? h.btn.b : h.btn.a);
    return out;
  }
  // Whether a staff card of `person` was drawn: its Sack button's row.
  bool card_of(ObjId person) const {
    return std::ranges::any_of(o.people.act_rows, [&](const people::State::ActRow& r) { return r.person == person; });
  }
  // The colour of the face planted for the i-th of several people.
  static std::uint8_t face_of(std::size_t i) { return static_cast<std::uint8_t>(200 + i); }
  // Whether the face planted in `index` shows at the layout point, plus the origin.
  template <class Place>
  bool face_at(const Place& place, std::uint8_t index) const {
    const auto at = place.at(f, o.origin.first, o.origin.second);
    return face_fx::at(f, blank.colours, at[0], at[1], index);
  }
};

// Orders, vehicles and pay need a lawyer who is neither out of action nor removed, while his staff
// card stays in both of those cases. Reports and the tabs do not depend on him.
TEST_F(LawyerPage, ButtonsFollowTheLawyer) {
  struct Case {
    const char* name;
    bool has, out, dead;
    bool orders, vehicles, pay, card;
  };
  // The order matters: the lawyer is created at the first row that has one and stays in the world,
  // so the row without a lawyer must come first.
  const std::vector<Case> cases = {
      {"no lawyer", false, false, false, false, false, false, false},
      {"a lawyer", true, false, false, true, true, true, true},
      {"out of action", true, true, false, false, false, false, true},
      {"removed", true, false, true, false, false, false, true},
  };
  // A tab shows where its entry is 0. Entries 1, 3 and 4 hold 2, so of the first six 0, 2 and 5
  // remain, as expected below.
  o.money.law_states = {0, 2, 0, 2, 2, 0, 0, 0, 0, 0};
  std::optional<ObjId> l;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.has && !l) l = lawyer_obj();
    if (l) {
      // The same lawyer serves the later rows, so his flags are assigned whole and the set of the
      // dead is emptied before each one; otherwise the removed row would still be out of action
      // too.
      s.world.obj_mut(*l).data.part<person::HoodBase>()->flags = c.out ? 0x80000 : 0;
      s.world.dead = {};
      if (c.dead) s.world.dead.insert(*l);
    }
    draw();
    EXPECT_TRUE(pushed(law(LawBtn::Reports)));
    EXPECT_EQ(pushed(law(LawBtn::Orders)), c.orders);
    EXPECT_EQ(pushed(law(LawBtn::Vehicles)), c.vehicles);
    EXPECT_EQ(pushed(law(LawBtn::Pay)), c.pay);
    // Before there is a lawyer the id falls back to 0, for which no row is expected.
    EXPECT_EQ(card_of(l.value_or(0)), c.card);
    EXPECT_EQ(values(Btn::Kind::Law, LawBtn::Tab), (std::vector<std::int64_t>{0, 2, 5}));
    EXPECT_TRUE(values(Btn::Kind::Law, LawBtn::Cat).empty());
  }
}

TEST_F(LawyerPage, OrdersModeShowsTheCategories) {
  lawyer_obj();
  o.money.orders_view = true;
  // The categories use the entries from 6 on: the 2 at entry 7 hides category 7 - 6 = 1 and leaves
  // 0, 2 and 3.
  o.money.law_states = {0, 0, 0, 0, 0, 0, 0, 2, 0, 0};
  draw();
  EXPECT_EQ(values(Btn::Kind::Law, LawBtn::Cat), (std::vector<std::int64_t>{0, 2, 3}));
  EXPECT_TRUE(values(Btn::Kind::Law, LawBtn::Tab).empty());
  // The crimes view hides the vehicles button.
  o.money.orders_view = false;
  o.money.crimes_view = true;
  draw();
  EXPECT_FALSE(pushed(law(LawBtn::Vehicles)));
}

TEST_F(LawyerPage, CostPanelOnceTheBribeHasATarget) {
  lawyer_obj();
  // The panel's records and pictures of an installation.
  install();
  org_art = &numbered;
  o.money.orders_view = true;
  const Btn panel = Btn::sub(Btn::Kind::Biz, bizcard::BizBtn::PanelBg);
  o.money.law_card = LawCard{};
  o.money.law_card->money = 300;
  draw();
  EXPECT_FALSE(pushed(panel));
  o.money.law_card->target = gang;
  // Returns a copy of the pixels, because the next draw overwrites f.pixels and the two frames
  // must be compared side by side.
  auto frame = [&] {
    f.pixels.assign(f.pixels.size(), 0);
    draw();
    return f.pixels;
  };
  const std::vector<std::uint32_t> at300 = frame();
  EXPECT_TRUE(pushed(panel));
  // The panel shows the card's amount.
  o.money.law_card->money = 301;
  // Nothing but the amount changed between the two frames, so a difference of 300 against 301 must
  // come from the amount being drawn.
  EXPECT_NE(frame(), at300);
  // A card that views a queued job has no cost panel, even with its target and money still set.
  o.money.law_card->mode = 1;
  draw();
  EXPECT_FALSE(pushed(panel));
}

TEST_F(LawyerPage, RightHalfBySide) {
  lawyer_obj();
  s.world.game.city.width = 20;
  s.world.game.city.height = 30;
  // The accountant page's records for the officer's card, an official on
  // the payroll and the clipboard open.
  install();
  const AccPage& acc = *page_recs();
  constexpr std::uint8_t OFFICIAL = 250;  // his face's colour
  const ObjId official = add(Class::Judge, gang, "any");
  face_fx::plant(o, official, OFFICIAL);
  o.orders.clip.is_open = true;
  struct Case {
    std::uint8_t side;
    std::uint8_t tab;
    bool panel;
    std::vector<std::string> want;  // the painters, in order
  };
  // The open clipboard is painted last in each row, so it lies over whatever filled the right
  // half. Side 8 adds no painter of its own to the list, with or without its panel.
  const std::vector<Case> cases = {
      {4, 2, false, {"clip_button", "roof_page", "clip_draw"}},
      {2, 2, false, {"clip_button", "acc_map", "clip_draw"}},
      {8, 0, false, {"clip_button", "clip_draw"}},
      {8, 0, true, {"clip_button", "clip_draw"}},
      {0, 2, false, {"clip_button", "clip_draw"}},  // entered afresh: the map side
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.side});
    // All four values are set again for each row, since draw() writes back to them: side 0 becomes
    // 8 and the official's card is closed with it.
    o.money.law_side = c.side;
    o.money.staff_tab = c.tab;
    o.money.tab_panel = c.panel;
    o.money.payroll = official;
    draw();
    EXPECT_EQ(painted(), c.want);
    if (c.side == 4) {
      EXPECT_EQ(o.lt_map.mode, 0);  // the rooftop in the page's half
    }
    // The official's card; entering the page afresh closes it.
    EXPECT_EQ(face_at(acc.off_portrait, OFFICIAL), c.side != 0);
    // face_at shows that the face is in its place; the count over the whole frame shows that it is
    // nowhere else, as a second copy would raise it above 4.
    EXPECT_EQ(face_fx::count(f, blank.colours, OFFICIAL), c.side != 0 ? 4u : 0u);
    EXPECT_EQ(o.money.law_side, c.side == 0 ? 8 : c.side);
    EXPECT_EQ(pushed(law(LawBtn::CloseTab)), c.panel);
  }
}

// A box belongs to a place in the list and not to the next man alive. With man 2 removed, box 2
// gets no face, man 3 stays in box 3, and the seventh man does not move up to fill the gap.
TEST_F(LawyerPage, MostWantedFillSixBoxesSkippingTheRemoved) {
  std::vector<ObjId> ids;
  for (int i = 0; i < 7; ++i) ids.push_back(add(Class::Hood, gang, "hoods"));
  sim::week::most_wanted::set_most_wanted(s.world, ids);
  s.world.dead.insert(ids[2]);
  // Each man gets a colour of his own, so a face in the wrong box is told apart from the right
  // one.
  for (std::size_t i = 0; i < ids.size(); ++i) face_fx::plant(o, ids[i], face_of(i));
  o.money.law_side = 8;
  o.money.staff_tab = 0;
  o.money.tab_panel = true;
  draw();
  // Each box its own man's face; the removed one and the seventh none.
  for (const std::size_t i : {0, 1, 3, 4, 5}) EXPECT_TRUE(face_at(p.wanted[i].face, face_of(i))) << i;
  for (const std::size_t i : {2, 6}) EXPECT_EQ(face_fx::count(f, blank.colours, face_of(i)), 0u) << i;
}

// A candidate's slot decides his box and the race's count decides how many slots are read. The
// race is stored in the world before drawing, as the page gets only the session.
TEST_F(LawyerPage, RaceShowsLaterCandidatesInThePanelAndTheFirstTwoLate) {
  std::vector<ObjId> judges;
  sim::law::election_week::RaceState race;
  for (std::size_t i = 0; i < 6; ++i) {
    judges.push_back(add(Class::Judge, gang, "any"));
    race.slots[i] = judges.back();
  }
  race.week = 2;
  race.count = 6;
  sim::law::election_week::store(s.world, race);
  for (std::size_t i = 0; i < judges.size(); ++i) face_fx::plant(o, judges[i], face_of(i));
  const auto shown = [&](std::size_t i) { return face_fx::count(f, blank.colours, face_of(i)) != 0; };
  o.money.law_side = 8;
  o.money.staff_tab = 3;
  o.money.tab_panel = true;
  draw();
  // Every candidate in the box of his slot: the later four in the panel,
  // the first two in the late boxes.
  for (std::size_t i = 0; i < judges.size(); ++i) EXPECT_TRUE(face_at(p.cands[i].face, face_of(i))) << i;
  // Two candidates: only the late pair.
  race.count = 2;
  // The slots still name all six judges, so the lower count alone hides 2 to 5. The change was
  // made to the local race and has to be stored again before the page can see it.
  sim::law::election_week::store(s.world, race);
  draw();
  for (std::size_t i = 0; i < judges.size(); ++i) EXPECT_EQ(shown(i), i < 2) << i;
  // The late pair needs the race's panel open.
  o.money.tab_panel = false;
  draw();
  EXPECT_FALSE(shown(0) || shown(1));
}

TEST_F(LawyerPage, CrimesListShowsItsEntryAndMarksIt) {
  namespace report = formats::save::report;
  lawyer_obj();
  // An entry of order type 28, which the page lists under crime kind 10, with its tile in the
  // first two numbers of rec_a.
  const auto arson = [](std::uint16_t x, std::uint16_t y) {
    report::WithObject r;
    r.object.order_type = 28;
    r.object.rec_a = {x, y, 0, 0};
    return report::Entry{0, 0, r};
  };
  // The middle entry is no crime, so the list has two lines and position 1 of it is entry 2 of the
  // report. That is why the marks are compared with those of entry 2 below.
  s.world.game.report.entries = {arson(1, 1), report::Entry{9, 0, report::Value{}}, arson(3, 2)};
  o.money.staff_tab = 2;
  o.money.crimes_view = true;
  o.money.crime_kind = 10;
  o.money.crime_pos = 1;
  // A stale mark that draw() must replace with those of the shown crime.
  o.money.law_marks = {{9, 9}};
  draw();
  EXPECT_TRUE(pushed(law(LawBtn::Prev)));
  EXPECT_FALSE(pushed(law(LawBtn::Next)));
  EXPECT_EQ(o.money.law_marks, crime_marks(s.world, 0, 2));
  EXPECT_FALSE(o.money.law_marks.empty());
}

TEST_F(LawyerPage, CrimeKeysAndAnEmptyCrimesList) {
  lawyer_obj();
  o.money.staff_tab = 2;
  o.money.crimes_view = true;
  o.money.crime_kind = 14;  // counts as the last category
  // Past the end of a list with one crime; draw() must bring it back to 0.
  o.money.crime_pos = 4;
  // Three crimes of the second category, one of the last, at (2, 2).
  namespace report = formats::save::report;
  const auto crime = [](std::uint8_t type) {
    report::WithObject r;
    r.object.order_type = type;
    r.object.rec_a = {2, 2, 0, 0};
    return report::Entry{0, 0, r};
  };
  s.world.game.report.entries = {crime(18), crime(18), crime(18), crime(28)};
  draw();
  // One key for each kind present, however many crimes it has: the three of type 18 give key 1 and
  // the one of type 28 gives key 10.
  EXPECT_EQ(values(Btn::Kind::Law, LawBtn::Crime), (std::vector<std::int64_t>{1, 10}));
  EXPECT_EQ(o.money.crime_pos, 0);  // the only one
  // The single crime of the chosen kind is entry 3 of the report, behind the three of the other
  // kind.
  EXPECT_EQ(o.money.law_marks, crime_marks(s.world, 0, 3));
  EXPECT_FALSE(o.money.law_marks.empty());
  EXPECT_FALSE(pushed(law(LawBtn::Prev)) || pushed(law(LawBtn::Next)));
  // A kind without crimes: an empty list.
  o.money.crime_kind = 0;
  o.money.crime_pos = 4;
  draw();
  EXPECT_EQ(o.money.crime_pos, 0);
  EXPECT_FALSE(pushed(law(LawBtn::Prev)) || pushed(law(LawBtn::Next)));
  // Without crimes left, the keys drawn next can only come from the police kinds.
  s.world.game.report.entries.clear();
  // The area card being set up shows the police kinds instead, and its
  // keys pick among those present.
  o.money.crimes_view = false;
  o.money.law_card = LawCard{};
  o.money.law_card->kind = 26;
  // As with the tabs, 0 means present: entries 1, 2 and 10 are 0 and become the three keys.
  o.money.police_present = {2, 0, 0, 2, 2, 2, 2, 2, 2, 2, 0};
  o.money.police_kind = 1;
  draw();
  EXPECT_EQ(values(Btn::Kind::Law, LawBtn::Crime), (std::vector<std::int64_t>{1, 2, 10}));
  // The presses build on one another. Key 3 is absent and leaves kind 1, key 2 is taken, key 0 is
  // absent and leaves 2, key 10 is taken.
  for (const auto& [key, want] : {std::pair{3, 1}, {2, 2}, {0, 2}, {10, 10}}) {
    law_btn(o.money, s, LawBtn::Crime, key);
    EXPECT_EQ(o.money.police_kind, want) << key;
  }
}

// The paging is done by law_btn on the state alone, so nothing is drawn until the empty list at
// the end. Turning to another entry resets legal_who and the marks; a press that cannot move
// leaves legal_who as it was.
TEST_F(LawyerPage, LegalListPagesWithinItself) {
  o.money.legal_view = true;
  o.money.legal.resize(3);
  o.money.law_marks = {{1, 1}};
  o.money.legal_who = 2;
  law_btn(o.money, s, LawBtn::Prev, 0);  // at the start: nothing
  EXPECT_EQ(o.money.law_scroll, 0);
  EXPECT_EQ(o.money.legal_who, 2u);
  law_btn(o.money, s, LawBtn::Next, 0);
  EXPECT_EQ(o.money.law_scroll, 1);
  EXPECT_EQ(o.money.legal_who, 0u);
  EXPECT_TRUE(o.money.law_marks.empty());  // the entry's marks, here none
  law_btn(o.money, s, LawBtn::Next, 0);
  // The first of these two presses goes from 1 to 2, the last of three entries; this one has
  // nowhere to go and stays there.
  law_btn(o.money, s, LawBtn::Next, 0);
  EXPECT_EQ(o.money.law_scroll, 2);
  law_btn(o.money, s, LawBtn::WhoNext, 0);  // the case links nobody
  EXPECT_EQ(o.money.legal_who, 0u);
  // An empty list pages nowhere and draws neither button.
  o.money.legal.clear();
  // A scroll left over from a longer list. Drawing sets it back to 0, so the empty list is not
  // read at entry 3.
  o.money.law_scroll = 3;
  draw();
  EXPECT_EQ(o.money.law_scroll, 0);
  EXPECT_FALSE(pushed(law(LawBtn::Prev)) || pushed(law(LawBtn::Next)));
}

TEST_F(LawyerPage, WageEditorStepsWhileOpen) {
  const ObjId l = lawyer_obj();
  o.money.law_pay = true;
  o.people.pay = people::PayEditor{l, 40, false};
  o.held = Btn::of(Btn::Kind::PayStep, 1);
  draw();
  EXPECT_EQ(values(Btn::Kind::PayStep), (std::vector<std::int64_t>{0, 1, -1}));
  // The editor in o.people.pay stays set; the page's own switch is enough to hide the steps.
  o.money.law_pay = false;
  draw();
  EXPECT_TRUE(values(Btn::Kind::PayStep).empty());
}

TEST_F(LawyerPage, PlainLayoutPagesTheBribes) {
  plain(true);  // no lawyer: one line only
  EXPECT_TRUE(o.buttons.empty());
  const ObjId l = lawyer_obj();
  // A reference into the lawyer's own data, so each assign below changes the world that the page
  // draws. No object is added while it is in use.
  auto& pairs = s.world.obj_mut(l).data.get<Class::Lawyer>()->pairs;
  struct Case {
    std::size_t bribes;
    std::int32_t scroll_in, scroll_out;
    std::vector<std::int64_t> shown, scroll_btns;
  };
  // A page holds six bribes and the scroll is held to the count less six, but not below 0: 7
  // bribes with scroll 6 give 7 - 6 = 1 and show 1 to 6. The scroll buttons appear in pairs once
  // there are more than six, even at the start of the list.
  const std::vector<Case> cases = {
      {7, 0, 0, {0, 1, 2, 3, 4, 5}, {-6, 6}},
      {7, 6, 1, {1, 2, 3, 4, 5, 6}, {-6, 6}},
      {6, 3, 0, {0, 1, 2, 3, 4, 5}, {}},
      {0, 2, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bribes);
    pairs.assign(c.bribes, {});
    o.people.scroll = c.scroll_in;
    plain(true);
    EXPECT_EQ(o.people.scroll, c.scroll_out);
    EXPECT_EQ(values(Btn::Kind::CancelBribe), c.shown);
    EXPECT_EQ(values(Btn::Kind::Scroll), c.scroll_btns);
    EXPECT_EQ(o.people.chosen, l);
  }
  // The details card without art, its buttons from the page's top left;
  // the staff card and the page's wage steps with it.
  const auto steps = [&] {
    std::vector<std::array<std::int64_t, 2>> out;  // value, y
    for (const Hit& h : o.buttons)
      if (h.btn.kind == Btn::Kind::Act && h.btn.a == static_cast<std::int64_t>(Act::Kind::Pay))
        out.push_back({h.btn.b, h.y});
    return out;
  };
  // These are still the hits of the last row above, which had no bribes.
  ASSERT_FALSE(o.buttons.empty());
  const Hit* first = nullptr;
  for (const Hit& h : o.buttons)
    if (h.btn.kind == Btn::Kind::Act && !first) first = &h;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->btn, Btn::act({Act::Kind::Pay, -10}));
  EXPECT_EQ(first->x, 16);
  EXPECT_GT(first->y, 44);
  EXPECT_FALSE(card_of(l));
  plain(false);
  EXPECT_TRUE(card_of(l));
  // With the origin's 20 this is y 250. The comparison covers the whole list, so it also shows
  // that the steps are drawn once, not by both the staff card and the page.
  const std::int64_t row = o.origin.second + 230;
  EXPECT_EQ(steps(), (std::vector<std::array<std::int64_t, 2>>{{-10, row}, {-1, row}, {1, row}, {10, row}}));
}

// A city of 4 by 4 blocks, a lawyer and a civilian to target.
struct LawCity : LawyerPage {
  ObjId l = 0, target = 0;

  LawCity() {
    s.world.game.city.width = 4;
    s.world.game.city.height = 4;
    // Sixteen blocks, to match the 4 by 4 size set just above.
    s.world.game.city.blocks = formats::save::city::Blocks::from(std::vector<formats::save::city::Block>(16));
    s.world.tables.crime_types.resize(44);
    l = lawyer_obj();
    target = plan_fx::member(s.world, Class::Civilian, gang, "any", 2, 3);
  }
};

// The queue holds a bribe (kind 25), an area job (26) and a job of kind 27, in that order.
// Positions 0, 1 and 2 therefore stand for these kinds and serials[i] is the number of the job at
// position i, until a test takes one back.
struct LawJobs : LawCity {
  std::vector<std::uint32_t> serials;
  BitGrid blocks;

  LawJobs() {
    // The three heads share this counter so that the jobs can be told apart by number, which the
    // tests use to see which one was removed.
    std::uint16_t serial = 10;
    blocks = sim::plans::galloc(20, 20);
    // The grid is indexed by block here and not by tile; viewing the job turns this one bit into
    // the tiles to mark.
    sim::world::gset(blocks, 1, 1);  // block (1, 1)
    serials.push_back(oi::lawyer_give(s.world, l, oi::lawyer_head(s.world, 25, 600, std::nullopt, 0x106, serial), true, target).first);
    serials.push_back(oi::lawyer_give(s.world, l, oi::lawyer_head(s.world, 26, 0, blocks, 0, serial), false, std::nullopt).first);
    serials.push_back(oi::lawyer_give(s.world, l, oi::lawyer_head(s.world, 27, 0, std::nullopt, 0, serial), false, std::nullopt).first);
  }
  // The lawyer's law card of a job kind, fresh for setting up.
  bool fresh_card(std::uint8_t kind) const {
    const auto& c = o.money.law_card;
    return c && c->mode == 0 && c->kind == kind && c->lawyer == l;
  }
};

TEST_F(LawJobs, ViewPicksAQueuedJob) {
  ASSERT_EQ(oi::lawyer_jobs(s.world, l).size(), 3u);
  struct Case {
    bool by_serial;
    std::uint32_t serial, position, shown;
    std::uint8_t kind;
  };
  // A position past the end is held to the last job, so 7 shows 2. A known serial wins over the
  // position, so serials[0] shows 0 although 2 was asked for. An unknown serial such as 999 falls
  // back to the position.
  for (const Case c : {Case{false, 0, 7, 2, 27}, {true, serials[0], 2, 0, 25}, {true, 999, 1, 1, 26}}) {
    law_view(o.money, o.orders, s.world, c.by_serial, c.serial, c.position);
    ASSERT_TRUE(o.money.law_card);
    EXPECT_EQ(o.money.law_card->position, c.shown);
    EXPECT_EQ(o.money.law_job_pos, c.shown);
    EXPECT_EQ(o.money.law_card->kind, c.kind);
    EXPECT_EQ(o.money.law_card->mode, 1);
  }
  // The bribe: its target's tile marked, its money, two option bits kept.
  law_view(o.money, o.orders, s.world, false, 0, 0);
  const auto* e = s.world.obj(target).data.entity();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(o.money.law_marks, (std::vector<std::pair<std::int32_t, std::int32_t>>{{e->pos.x, e->pos.y}}));
  EXPECT_EQ(o.money.law_card->money, 600);
  EXPECT_EQ(o.money.law_card->target, target);
  // Of flags 0x106 this keeps 0x102; the bit 4 does not reach the card's options.
  EXPECT_EQ(o.money.law_card->options, oi::lawyer_jobs(s.world, l)[0].flags & 0x102);
  // The area job marks the inner tiles of its block.
  law_view(o.money, o.orders, s.world, false, 0, 1);
  EXPECT_EQ(o.money.law_marks, grid_tiles(blocks_to_tiles(s.world, oi::lawyer_jobs(s.world, l)[1].area)));
  // Nine is 3 by 3: the outer ring of the block's tiles is not marked.
  EXPECT_EQ(o.money.law_marks.size(), 9u);
  // A dead lawyer shows nothing; an empty queue closes the card.
  s.world.dead.insert(l);
  law_view(o.money, o.orders, s.world, false, 0, 0);
  // The 1 is left from the area job viewed before, although position 0 was asked for.
  EXPECT_EQ(o.money.law_card->position, 1u);
  // The lawyer has to be alive again here, or the call would stop at the dead lawyer and the empty
  // queue would go untested.
  s.world.dead = {};
  s.world.obj_mut(l).data.get<Class::Lawyer>()->items.clear();
  o.orders.clip_open = true;
  law_view(o.money, o.orders, s.world, false, 0, 0);
  EXPECT_FALSE(o.money.law_card);
  EXPECT_TRUE(o.money.law_marks.empty());
  EXPECT_FALSE(o.orders.clip_open);
}

// Editing takes the viewed job out of the queue and opens a card of the same kind in setup mode.
// The job to remove is found by the card's position, which is why the test can forge one past the
// end.
TEST_F(LawJobs, EditTakesBackOnlyTheShownJob) {
  law_edit(o, s);  // no card: nothing
  EXPECT_FALSE(o.money.law_card);
  EXPECT_EQ(oi::lawyer_jobs(s.world, l).size(), 3u);
  law_view(o.money, o.orders, s.world, false, 0, 1);
  law_edit(o, s);
  // The area job's card set up afresh, with the police kinds loaded.
  EXPECT_TRUE(fresh_card(26));
  // Eleven grids, as many as the police kinds that the crime keys choose among.
  EXPECT_EQ(o.money.police_grids.size(), 11u);
  const auto left = oi::lawyer_jobs(s.world, l);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].number, serials[0]);
  EXPECT_EQ(left[1].number, serials[2]);
  // A position past the queue removes nothing and still opens the card.
  o.money.law_card->mode = 1;
  o.money.law_card->position = 5;
  o.money.law_card->kind = 27;
  // Emptied so that a second load would be noticed.
  o.money.police_grids.clear();
  law_edit(o, s);
  EXPECT_EQ(oi::lawyer_jobs(s.world, l).size(), 2u);
  EXPECT_TRUE(fresh_card(27));
  EXPECT_TRUE(o.money.police_grids.empty());  // only the area card loads them
}

TEST_F(LawJobs, CardButtons) {
  using accountant::AccBtn;
  law_view(o.money, o.orders, s.world, false, 0, 0);
  // The value is a step from the current position: 0 + 1 shows 1, then 1 - 5 would be -4 and is
  // held at 0.
  law_card_btn(o, s, AccBtn::CardView, 1);
  EXPECT_EQ(o.money.law_card->position, 1u);
  law_card_btn(o, s, AccBtn::CardView, -5);  // clamped to the start
  EXPECT_EQ(o.money.law_card->position, 0u);
  const std::uint16_t before = o.money.law_card->options;
  law_card_btn(o, s, AccBtn::CardOption, 0x100);
  // The button toggles its bit, so the same press works in both directions.
  EXPECT_EQ(o.money.law_card->options, before ^ 0x100);
  // While the repeat box shows only its answers act; No takes back the job
  // queued for the question.
  o.money.law_card->again = true;
  o.money.law_card->serial = serials[2];
  law_card_btn(o, s, AccBtn::CardOption, 0x100);
  law_card_btn(o, s, AccBtn::CardCancel, 0);
  // The card is still there, so the cancel pressed while the question stood was ignored, as was
  // the option.
  ASSERT_TRUE(o.money.law_card);
  EXPECT_EQ(o.money.law_card->options, before ^ 0x100);
  law_card_btn(o, s, AccBtn::BoxNo, 0);
  EXPECT_FALSE(o.money.law_card->again);
  const auto left = oi::lawyer_jobs(s.world, l);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left.back().number, serials[1]);
  // Picking again opens a fresh bribe card that keeps the options.
  o.money.law_card->mode = 0;
  o.money.law_card->target = target;
  law_card_btn(o, s, AccBtn::CardPick, 0);
  EXPECT_TRUE(fresh_card(25));
  EXPECT_EQ(o.money.law_card->options, before ^ 0x100);
  EXPECT_FALSE(o.money.law_card->target);
  o.money.law_marks = {{1, 1}};
  o.orders.clip_open = true;
  law_card_btn(o, s, AccBtn::CardCancel, 0);
  EXPECT_FALSE(o.money.law_card);
  EXPECT_TRUE(o.money.law_marks.empty());
  EXPECT_FALSE(o.orders.clip_open);
  // The frame sends the card's buttons to the lawyer's card on his page only.
  o.money.law_card = LawCard{};
  o.page = Page::Accountant;
  // The same press on the accountant's page must leave the lawyer's card alone, as both pages
  // share these button codes.
  job_card_btn(o, s, AccBtn::CardCancel, 0);
  EXPECT_TRUE(o.money.law_card);
  o.page = Page::Lawyer;
  job_card_btn(o, s, AccBtn::CardCancel, 0);
  EXPECT_FALSE(o.money.law_card);
  // The maps page asks whether the lawyer's card is being set up.
  EXPECT_FALSE(orders::card_in_setup(o.orders, o.money, Page::Lawyer));
  o.money.law_card = LawCard{};
  EXPECT_TRUE(orders::card_in_setup(o.orders, o.money, Page::Lawyer));
  EXPECT_FALSE(orders::card_in_setup(o.orders, o.money, Page::Accountant));
  o.money.law_card->mode = 1;
  EXPECT_FALSE(orders::card_in_setup(o.orders, o.money, Page::Lawyer));
}

TEST_F(LawJobs, OpeningACardOfAKind) {
  for (const std::uint8_t kind : {27, 28, 29, 30}) {
    o.money.law_marks = {{1, 1}};
    o.orders.clip_open = true;
    // Views the bribe first, so that its target, money and mode are in the old card and would show
    // if the new one took any of them over.
    law_view(o.money, o.orders, s.world, false, 0, 0);
    law_card_open(o.money, o.orders, s, l, kind);
    ASSERT_TRUE(o.money.law_card);
    const LawCard& c = *o.money.law_card;
    EXPECT_EQ(c.mode, 0);
    EXPECT_EQ(c.kind, kind);
    EXPECT_EQ(c.lawyer, l);
    EXPECT_FALSE(c.target);
    EXPECT_EQ(c.area, tiles_grid(s.world));
    // Only a campaign (kind 28) opens with its cost filled in; the others begin at 0.
    EXPECT_EQ(c.money, kind == 28 ? sim::plans::staff_jobs::campaign_cost(s.world, 0) : 0);
    EXPECT_TRUE(o.money.law_marks.empty());
    EXPECT_FALSE(o.orders.clip_open);
  }
}

// A lawyer without jobs, a civilian to bribe and a gang with $1000.
struct LawConfirm : LawCity {
  LawConfirm() {
    g().cash = 1000;
    // A known start for the numbers: the first job given gets 41, and 40 afterwards means that no
    // number was used.
    s.world.order_serial = 40;
    other = plan_fx::member(s.world, Class::Civilian, gang, "any", 4, 4);
    auto lists = std::make_shared<orders::TargetLists>();
    // The raw lists below offer two people and two buildings, while this list allows just the one
    // person and the grid just the building at (3, 3). What is missing from the clipboard later
    // was filtered out by these.
    lists->lists[14] = {target};
    lists->grids[21] = sim::plans::galloc(20, 20);
    sim::world::gset(lists->grids[21], 3, 3);
    o.orders.targets = lists;
    // Bribe candidates in two tabs of the people, two buildings.
    auto raw = std::make_shared<orders::Raw>(orders::RAW_LISTS);
    (*raw)[orders::subs_of(0, 0, false)[0]] = {oi::Person{target}, oi::Person{other}};
    (*raw)[orders::subs_of(0, 2, false)[0]] = {oi::Person{target}};
    (*raw)[orders::subs_of(1, 0, false)[0]] = {oi::Building{3, 3, 1}, oi::Building{4, 4, 1}};
    o.orders.clip.raw_cache = raw;
  }
  // Strips the rows to their targets, so the tests compare who is listed and not how a row looks.
  static std::vector<oi::Target> targets(const std::vector<orders::Item>& rows) {
    std::vector<oi::Target> out;
    for (const auto& r : rows) out.push_back(r.target);
    return out;
  }
  ObjId other = 0;
  person::Gang& g() { return *s.world.obj_mut(gang).data.get<Class::Gang>(); }
  // Skips the picking and sets target and money directly. Money is overwritten even when left out,
  // so the cost that a kind 28 card opens with is lost here.
  void open(std::uint8_t kind, std::optional<ObjId> who = std::nullopt, std::int32_t money = 0) {
    law_card_open(o.money, o.orders, s, l, kind);
    o.money.law_card->target = who;
    o.money.law_card->money = money;
  }
  std::vector<oi::LawyerJob> jobs() const { return oi::lawyer_jobs(s.world, l); }
};

TEST_F(LawConfirm, BribeAndAreaCardsPrimeTheClipboardWithTheirTargets) {
  const auto& lists = o.orders.clip.lists;
  law_card_open(o.money, o.orders, s, l, 25);
  EXPECT_EQ(targets(lists[0][0][0]), std::vector<oi::Target>{oi::Person{target}});
  // This tab's raw list holds the target too, yet it is still empty after the card opens.
  EXPECT_TRUE(lists[0][2][0].empty());
  EXPECT_TRUE(lists[1][0][0].empty());
  // Not shown before, the clipboard waits for its Open button.
  EXPECT_FALSE(o.orders.clip.is_open);
  EXPECT_TRUE(o.orders.clip.pending);
  EXPECT_FALSE(o.orders.clip_open);

  // As if the clipboard had been shown before. The area card then goes straight to it with nothing
  // pending, switches it to the buildings (mode 1) and empties the list of people left by the
  // bribe.
  o.orders.clip.is_open = true;
  o.orders.clip.pending = false;
  law_card_open(o.money, o.orders, s, l, 26);
  EXPECT_TRUE(lists[0][0][0].empty());
  EXPECT_EQ(targets(lists[1][0][0]), (std::vector<oi::Target>{oi::Building{3, 3, 1}}));
  EXPECT_EQ(o.orders.clip.mode, 1);
  EXPECT_TRUE(o.orders.clip.is_open);
  EXPECT_FALSE(o.orders.clip.pending);
  EXPECT_TRUE(o.orders.clip_open);
}

// A bribe needs a target, an area card a marked tile, and a card in view mode has nothing to give.
// The serial still at 40 shows that the refusal came before a job was numbered.
TEST_F(LawConfirm, NothingToGiveWithoutTargetAreaOrInViewMode) {
  law_confirm(o, s);  // no card
  open(25);
  law_card_btn(o, s, accountant::AccBtn::CardConfirm, 0);
  open(26);
  law_confirm(o, s);
  open(29);
  o.money.law_card->mode = 1;
  law_confirm(o, s);
  EXPECT_TRUE(jobs().empty());
  EXPECT_EQ(s.world.order_serial, 40u);
  EXPECT_TRUE(o.status.empty());
}

TEST_F(LawConfirm, GivenJobIsShownAndARepeatAnsweredNoIsTakenBack) {
  open(25, target, 500);
  o.money.law_card->options = 0x100;
  o.orders.clip_open = true;
  law_card_btn(o, s, accountant::AccBtn::CardConfirm, 0);
  ASSERT_EQ(jobs().size(), 1u);
  // The card's kind is not the job's type: 25 becomes 41, and the area card's 26 becomes 38
  // further down.
  EXPECT_EQ(jobs()[0].type, 41);
  EXPECT_EQ(jobs()[0].target, target);
  EXPECT_EQ(jobs()[0].value, 500);
  EXPECT_EQ(s.world.order_serial, 41u);
  EXPECT_EQ(s.tick.last_order_id, 41u);
  EXPECT_EQ(o.status, "Lawyer order given.");
  EXPECT_FALSE(o.orders.clip_open);
  ASSERT_TRUE(o.money.law_card);
  EXPECT_EQ(o.money.law_card->mode, 1);
  EXPECT_EQ(o.money.law_card->target, target);
  EXPECT_EQ(o.money.law_card->options, 0x100);

  // The same bribe again is queued and asked about; No takes it back.
  open(25, target, 500);
  o.money.law_card->options = 0x100;
  law_confirm(o, s);
  ASSERT_TRUE(o.money.law_card->again);
  // The repeat is queued before the question is asked, so there are two jobs while the card is
  // still in setup. No therefore has to remove one, and Yes just checks it and keeps it.
  EXPECT_EQ(jobs().size(), 2u);
  EXPECT_EQ(o.money.law_card->mode, 0);
  law_card_btn(o, s, accountant::AccBtn::BoxNo, 0);
  EXPECT_EQ(jobs().size(), 1u);
  // Asked again and answered Yes, it is checked and kept.
  law_confirm(o, s);
  ASSERT_TRUE(o.money.law_card->again);
  law_card_btn(o, s, accountant::AccBtn::BoxYes, 0);
  ASSERT_EQ(jobs().size(), 2u);
  EXPECT_EQ(o.money.law_card->mode, 1);
  EXPECT_EQ(o.money.law_card->position, 1u);
  EXPECT_FALSE(o.money.law_card->again);

  // An area card gives its marked tiles as blocks.
  open(26);
  // The city has 20 tiles for 4 blocks, so a block is 5 tiles wide and tile (6, 7) lies in block
  // (6 / 5, 7 / 5) = (1, 1).
  sim::world::gset(o.money.law_card->area, 6, 7);
  law_confirm(o, s);
  ASSERT_EQ(jobs().size(), 3u);
  EXPECT_EQ(jobs()[2].type, 38);
  EXPECT_EQ(grid_tiles(jobs()[2].area), (std::vector<Xy>{{1, 1}}));
}

TEST_F(LawConfirm, RefusalTakesTheJobBackWithTheLawyersComplaint) {
  open(25, target, 1500);  // more than the gang has
  law_confirm(o, s);
  EXPECT_TRUE(jobs().empty());
  ASSERT_TRUE(o.money.law_card);
  // The card stays in setup mode with its complaint, so the amount can be changed and tried again.
  EXPECT_EQ(o.money.law_card->mode, 0);
  EXPECT_EQ(o.money.law_card->message, "Not enough money.");
  EXPECT_EQ(o.orders.ord.voice_req, (orders::VoiceReq{"NotEnoughMoney", 0}));
  EXPECT_TRUE(o.status.empty());

  struct Case {
    std::int32_t code;
    std::string_view text, voice;
  };
  const std::string_view cannot = "The lawyer cannot do that.";
  // Text and voice are chosen separately from the same code: -2 and -3 share the general text but
  // differ in voice. An empty voice here is what value_or gives for a code that has none.
  for (const Case c : {Case{-1, "Not enough time.", "NotEnoughTime"}, {-2, cannot, "NotEnoughPeople"},
                       {-3, cannot, "NotEnoughCars"}, {-4, cannot, ""}, {-5, cannot, "NotEnoughCars"},
                       {-6, cannot, "NotEnoughBombs"}, {-7, "Not enough money.", "NotEnoughMoney"},
                       {-8, "Not enough land.", "NotEnoughLand"}, {-9, cannot, ""}, {-10, cannot, "OnlyThisMuch"},
                       {-11, "Crimes pending.", "CrimesPending"}, {-12, cannot, "NotEnoughGuns"}, {-13, cannot, ""}}) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(law_refusal(c.code), c.text);
    EXPECT_EQ(orders::refusal_voice(c.code).value_or(""), c.voice);
  }
}

TEST_F(LawConfirm, GoingStraightEndsTheGame) {
  namespace gs = game::session;
  struct Case {
    std::optional<std::size_t> rank;
    gs::Phase phase;
  };
  for (const Case c : {Case{std::nullopt, gs::Over{4, 0}}, {1, gs::OverRanked{1, 4, 2}}, {3, gs::OverRanked{3, 4, 3}}}) {
    // Made anew for each row, so its count of calls begins at 0.
    game_fx::HofCalls hof;
    hof.rank = c.rank;
    // The row before ended the game, so the phase and the last rank are put back before the next
    // confirm.
    s.phase = gs::Playing{};
    s.last_hof_rank.reset();
    g().lawyer_weeks = 1;
    open(27);
    law_confirm(o, s);
    EXPECT_EQ(hof.calls, 1);
    EXPECT_EQ(s.phase, c.phase);
    EXPECT_FALSE(o.money.law_card);
    EXPECT_EQ(o.status, "Your gang goes straight.");
    // Going straight leaves its job in the queue. It is removed by hand so that the next row
    // starts with an empty queue; at(0) would throw if the job had not been kept.
    sim::orders::order_issue::lawyer_job_remove(s.world, l, jobs().at(0).number);
  }
  // Refused, the game goes on.
  game_fx::HofCalls hof;
  s.phase = gs::Playing{};
  // With lawyer_weeks at 0 the job is refused with the money complaint although the gang has its
  // $1000; at 1 it went through above.
  g().lawyer_weeks = 0;
  open(27);
  law_confirm(o, s);
  EXPECT_EQ(hof.calls, 0);
  EXPECT_TRUE(s.playing());
  EXPECT_TRUE(jobs().empty());
  EXPECT_EQ(o.money.law_card->message, "Not enough money.");
}

// A lawyer job given again from the reports panel: the box's yes checks it
// like a confirmed card, no takes the job back and leaves the mark.
TEST_F(LawConfirm, RetriedLawyerJobs) {
  namespace gs = game::session;
  namespace report = formats::save::report;
  report::WithObject retried;
  // The mark on the report entry: it stays while the job has not been given again and is cleared
  // once it has.
  retried.object.flags_lo = 0x40;
  const auto mark = [&] {
    return std::get<report::WithObject>(s.world.game.report.entries.at(0).data).object.flags_lo;
  };
  // Queues the job first and then builds the question about it, holding the job's number in plan
  // so that the answer can find it. A bribe gets the target; kind 27 goes without one.
  const auto give = [&](std::uint8_t kind, std::int32_t money) {
    const auto [job, again] = s.with_serial([&](sim::world::World& in, std::uint16_t& counter) {
      const auto head = oi::lawyer_head(in, kind, money, std::nullopt, 0, counter);
      return oi::lawyer_give(in, l, head, kind == 25, kind == 25 ? std::optional<ObjId>(target) : std::nullopt);
    });
    confirm::Ask ask = confirm::Ask::of(confirm::Ask::Kind::StaffRetry);
    ask.action = 0;
    ask.flag = 1;
    ask.person = l;
    ask.plan = job;
    return ask;
  };
  const auto answer = [&](const confirm::Ask& ask, std::uint8_t a) {
    o.open_box(ask, "again?", 300, 300, 4);
    // The answer names the box just opened by its serial.
    o.box_answer(s, o.box_serial, a);
  };
  struct Case {
    std::string name;
    std::uint8_t kind;
    std::int32_t money;
    std::uint8_t answer;
    std::size_t jobs;
    std::uint8_t mark;
    std::string status;
    orders::VoiceReq voice;
  };
  // A bribe of 1500 is more than the gang's 1000. The status then shows the general text, where
  // the card would have said that the money is short; the voice still names the money.
  const std::vector<Case> cases = {
      {"answered no", 25, 500, confirm::REFUSE, 0, 0x40, "", {}},
      {"given", 25, 500, confirm::CONFIRM, 1, 0, "Lawyer order given.", {}},
      {"refused", 25, 1500, confirm::CONFIRM, 0, 0x40, "The lawyer cannot do that.", {"NotEnoughMoney", 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh entry per row, since a job that is given clears the mark.
    s.world.game.report.entries = {report::Entry{0, 0, retried}};
    o.status.clear();
    o.orders.ord.voice_req = {};
    answer(give(c.kind, c.money), c.answer);
    EXPECT_EQ(jobs().size(), c.jobs);
    EXPECT_EQ(mark(), c.mark);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.orders.ord.voice_req, c.voice);
    // jobs() returns a copy that lives for the whole loop, so removing from the real queue does
    // not disturb the iteration.
    for (const auto& j : jobs()) oi::lawyer_job_remove(s.world, l, j.number);
  }

  // Going straight ends the game; a lawyer who is gone is not asked.
  game_fx::HofCalls hof;
  g().lawyer_weeks = 1;
  const confirm::Ask straight = give(27, 0);
  // He is removed only after the job was queued, so the question is valid when asked and loses its
  // lawyer before the answer. The same question is answered again once he is back.
  s.world.dead.insert(l);
  answer(straight, confirm::CONFIRM);
  EXPECT_TRUE(s.playing());
  s.world.dead = {};
  answer(straight, confirm::CONFIRM);
  // One call for the two answers: the first one did nothing.
  EXPECT_EQ(hof.calls, 1);
  EXPECT_EQ(s.phase, (gs::Phase{gs::Over{4, 0}}));
  EXPECT_EQ(o.status, "Your gang goes straight.");
}

// The card over the synthetic records; glyphs are 2 x 2 blocks.
struct LawCardDraw : LawConfirm {
  CardRecs first = *CardRecs::load(test_support::org_exe().bytes, false);
  CardRecs second = *CardRecs::load(test_support::org_exe().bytes, true);

  LawCardDraw() {
    inks_fx::block_font(art);
    blank.colours = inks_fx::ramp();
  }
  // Hides the page's draw() and paints the card alone, so the returned hits are the card's own, in
  // drawing order. in_second selects the matching records as well as the argument.
  std::vector<Btn> draw(bool in_second = false) {
    o.buttons.clear();
    f.pixels.assign(f.pixels.size(), 0);
    law_card(o, f, art, blank, in_second ? second : first, s, in_second);
    std::vector<Btn> out;
    for (const Hit& h : o.buttons) out.push_back(h.btn);
    return out;
  }
  // The pixel at a text's own point, which the solid glyphs fill with the text's ink. The frame is
  // 800 pixels wide, so with origin (10, 20) the index is (20 + y + dy) * 800 + 10 + x.
  std::uint32_t pixel_at(const TextPair& r, std::int32_t dy = 0) const {
    return f.pixels[static_cast<std::size_t>((o.origin.second + r.r800.y + dy) * 800 + o.origin.first + r.r800.x)];
  }
};

// The law card uses the accountant's button kind, so its hits are compared through this and not
// through law().
Btn acc(accountant::AccBtn b, std::int64_t v = 0) { return Btn::sub(Btn::Kind::Acc, b, v); }

TEST_F(LawCardDraw, TablesReadAtTheirOffsets) {
  // One gap in the card's records makes the whole load fail instead of giving a partly filled
  // result.
  EXPECT_FALSE(CardRecs::load(test_support::with_hole(test_support::org_exe(), CARD_BASE + 226).bytes, false));
  EXPECT_TRUE(first.top);
  EXPECT_FALSE(second.top);
  EXPECT_NE(first.back, second.back);
}

TEST_F(LawCardDraw, NewCardButtonsFollowTheCard) {
  using accountant::AccBtn;
  EXPECT_TRUE(draw().empty());
  const Btn card = acc(AccBtn::Card), cancel = acc(AccBtn::CardCancel), opt2 = acc(AccBtn::CardOption, 2),
            opt100 = acc(AccBtn::CardOption, 0x100), give = acc(AccBtn::CardConfirm), pick = acc(AccBtn::CardPick);
  struct Case {
    bool target, fan, in_second;
    std::vector<Btn> pushed;
  };
  // The give button appears once there is a target, just before the card's own hit. The third
  // row's fan adds a card hit in front and the pick button at the end; the fourth, with a target
  // and the second records, has the same hits as the second row.
  for (const Case& c : {Case{false, false, false, {cancel, opt2, opt100, card}},
                        Case{true, false, false, {cancel, opt2, opt100, give, card}},
                        Case{false, true, false, {card, cancel, opt2, opt100, card, pick}},
                        Case{true, true, true, {cancel, opt2, opt100, give, card}}}) {
    open(25, c.target ? std::optional<ObjId>(target) : std::nullopt);
    o.fan = c.fan;
    EXPECT_EQ(draw(c.in_second), c.pushed) << c.target << c.fan << c.in_second;
  }
  // An area card is given once a tile is marked.
  o.fan = false;
  open(26);
  EXPECT_EQ(draw(), (std::vector<Btn>{cancel, opt2, opt100, card}));
  sim::world::gset(o.money.law_card->area, 2, 2);
  EXPECT_EQ(draw(), (std::vector<Btn>{cancel, opt2, opt100, give, card}));
}

TEST_F(LawCardDraw, ViewedJobPagesThroughTheQueue) {
  using accountant::AccBtn;
  for (const std::uint8_t kind : {29, 30, 29}) {
    open(kind);
    law_confirm(o, s);
  }
  ASSERT_EQ(jobs().size(), 3u);
  const Btn edit = acc(AccBtn::CardEdit), card = acc(AccBtn::Card), next = acc(AccBtn::CardView, 1),
            prev = acc(AccBtn::CardView, -1);
  struct Case {
    std::uint32_t position;
    bool fan;
    std::vector<Btn> pushed;
  };
  // Next is offered unless the job is the last and prev unless it is the first, so of three jobs
  // the middle one has both. The fan adds card hits around the same buttons.
  for (const Case& c : {Case{0, false, {edit, next}}, Case{1, false, {edit, next, prev}}, Case{2, false, {edit, prev}},
                        Case{2, true, {card, edit, card, card, prev, card}}}) {
    law_view(o.money, o.orders, s.world, false, 0, c.position);
    o.fan = c.fan;
    EXPECT_EQ(draw(), c.pushed) << c.position << c.fan;
  }
}

TEST_F(LawCardDraw, RowsAndTheRefusalLine) {
  struct Case {
    std::uint8_t kind;
    bool with_target;
    std::int32_t money;
    std::string third, fourth;
  };
  const std::string pick(org_art::exe_text_at(0x7A4078, 128).value_or(""));
  const std::string mark(org_art::exe_text_at(0x7A4014, 128).value_or(""));
  const std::string name = shell::names::person(s.world, target).value_or("");
  // The third row holds the target's name, or the prompt to pick or to mark while there is none.
  // The fourth shows the money as a gift for a bribe and as a cost for a campaign, and stays empty
  // at 0.
  for (const Case& c : {Case{25, false, 0, pick, ""}, Case{25, true, 500, name, "With $500"}, Case{26, false, 0, mark, ""},
                        Case{28, false, 70, "", "Cost $70"}, Case{29, false, 0, "", ""}}) {
    LawCard card;
    card.kind = c.kind;
    card.lawyer = l;
    card.area = tiles_grid(s.world);
    if (c.with_target) card.target = target;
    card.money = c.money;
    const auto rows = law_card_rows(s.world, card);
    EXPECT_EQ(rows[1], reports::class_name(c.kind));
    EXPECT_EQ(rows[2], c.third);
    EXPECT_EQ(rows[3], c.fourth);
  }
  // The rows in their records' own inks; a refusal 40 pixels below the last
  // row in the current ink.
  o.origin = {10, 20};
  open(25, target, 1500);
  law_confirm(o, s);
  // A value to recognise, set before drawing: the complaint has to take it up, and the rows with
  // inks of their own must leave it as it was.
  art.ink = 0x123456;
  draw();
  EXPECT_EQ(pixel_at(first.rows[1]), blank.colours[first.rows[1].r800.ink]);
  EXPECT_EQ(pixel_at(first.rows[3]), blank.colours[first.rows[3].r800.ink]);
  EXPECT_EQ(pixel_at(first.rows[3], 40), 0x123456u);
  EXPECT_EQ(art.ink, 0x123456u);
}

}  // namespace
}  // namespace game::organiser::money
