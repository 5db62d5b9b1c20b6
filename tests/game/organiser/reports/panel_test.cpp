#include "game/organiser/base/reports/panel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <utility>

#include "base/text.hpp"
#include "formats/save/report.hpp"
#include "game/gfx/art.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/reports/clicks.hpp"
#include "game/organiser/base/reports/entries.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/plans/staff_jobs.hpp"

namespace game::organiser::reports {
namespace {

namespace report = formats::save::report;
using plan_fx::ObjId;

report::Entry order(std::uint32_t kind, std::uint32_t code, std::uint8_t crime, std::uint8_t flags = 0,
                    std::size_t items = 0) {
  report::WithObject r;
  r.object.flags_lo = flags;
  r.object.order_type = crime;
  r.object.rec_a = {7, 9, 0, 0};
  r.value = code;
  for (std::size_t i = 0; i < items; ++i) r.items.push_back({static_cast<std::uint8_t>(11 + i), 0, 0, 0, 0, 0, 0, 0});
  return report::Entry{kind, 0, r};
}
report::Entry plain(std::uint32_t kind, report::EntryData d = report::Plain{}) { return report::Entry{kind, 0, d}; }

// The player's gang in slot 0 and a rival in slot 1, a week's report with
// an entry in most tabs, target lists with targets for every verb but the
// first squad verb, and clicks that record the job card they open and what
// they ask of the staff pages.
struct ReportsPanel : ::testing::Test {
  session::Session s;
  Organiser o = Organiser::make();
  ObjId gang = plan_fx::add_gang(s.world, 0);
  ObjId rival = plan_fx::add_gang(s.world, 1);
  std::vector<std::string> log;
  gfx::Frame f{400, 480};
  gfx::Art art;

  ReportsPanel() {
    s.world.player_gang = 0;
    s.world.game.report.entries = {
        order(0, 1, 12, 0, 2),       // 0 results, two people
        order(0, 0, 12, 0x40),       // 1 retries: a failed explore
        order(0, 5, 36, 0x40),       // 2 retries: an audit
        plain(9, report::Value{}),   // 3 prisoners
        plain(9, report::Value{}),   // 4 prisoners
        plain(15, report::Byte{1}),  // 5 the rival's gang news
        order(7, 1, 12),             // 6 the rival's order
        plain(10),                   // 7 city news
    };
    orders::TargetLists lists;
    for (auto& l : lists.lists) l = {rival};
    lists.lists[9].clear();  // squad verb 0 has no targets
    o.orders.targets = std::make_shared<const orders::TargetLists>(lists);
  }

  // The job card the last click opened, by its crime type.
  void note_card() {
    if (std::exchange(o.orders.ord.card_in_use, false))
      log.push_back(base::cat("card_open ", int{o.orders.ord.card_crime}));
  }

  std::string state() const {
    const RepUi& u = o.reports.ui;
    std::string list = "-";
    if (u.list) {
      list.clear();
      for (std::uint32_t e : *u.list) list += base::cat(list.empty() ? "" : ",", e);
    }
    return base::cat("m", u.mode, " t", u.tab_open ? base::cat(u.tab) : "-", " k", u.cat_open ? base::cat(u.cat) : "-",
                     " l", list, " s", u.selection, " x", u.extra, " c", u.card ? 1 : 0, " g",
                     u.gang ? base::cat(*u.gang) : "-", " p", static_cast<int>(o.page.value));
  }

  std::vector<Btn> rep_buttons() const {
    std::vector<Btn> out;
    for (const Hit& h : o.buttons)
      if (h.btn.kind == Btn::Kind::Rep) out.push_back(h.btn);
    return out;
  }
};

Btn rep(RepBtn b, std::int64_t v = 0) { return Btn::sub(Btn::Kind::Rep, b, v); }

// Every button of the panel in one session, with the recruit list's stand-in
// category taken (GU27 off) or not (on).
TEST_F(ReportsPanel, ClicksTranscript) {
  using B = RepBtn;
  struct Step {
    B b;
    std::int64_t v;
    const char* want;
    const char* want_gu27 = nullptr;  // where GU27 changes it
  };
  const Step steps[] = {
      {B::Tab, 0, "m0 t0 k- l0 s0 x0 c1 g- p0"},
      {B::Next2, 0, "m0 t0 k- l0 s0 x1 c1 g- p0"},
      {B::Next2, 0, "m0 t0 k- l0 s0 x1 c1 g- p0"},  // two people
      {B::Prev2, 0, "m0 t0 k- l0 s0 x0 c1 g- p0"},
      {B::Prev2, 0, "m0 t0 k- l0 s0 x0 c1 g- p0"},
      {B::Next, 0, "m0 t0 k- l0 s0 x0 c1 g- p0"},  // one entry
      {B::Tab, 0, "m0 t- k- l- s0 x0 c0 g- p0"},   // the open tab again closes it
      {B::Tab, 3, "m0 t3 k- l1,2 s0 x0 c1 g- p0"},
      {B::Next, 0, "m0 t3 k- l1,2 s1 x0 c1 g- p0"},
      {B::Next, 0, "m0 t3 k- l1,2 s1 x0 c1 g- p0"},
      {B::Prev, 0, "m0 t3 k- l1,2 s0 x0 c1 g- p0"},
      {B::Retry, 1, "m0 t3 k- l1,2 s0 x0 c1 g- p0 | card_open 12"},
      {B::Retry, 2, "m0 t3 k- l1,2 s0 x0 c1 g- p0"},  // the accountant's job, without an accountant
      {B::Retry, 6, "m0 t3 k- l1,2 s0 x0 c1 g- p0"},                 // a rival's order
      {B::Retry, 3, "m0 t3 k- l1,2 s0 x0 c1 g- p0"},                 // no order
      {B::Retry, 99, "m0 t3 k- l1,2 s0 x0 c1 g- p0"},
      {B::Retry, -1, "m0 t3 k- l1,2 s0 x0 c1 g- p0"},
      {B::Edit, edit_value(1, 1), "m0 t3 k- l1,2 s0 x0 c1 g- p0 | card_open 12 | edit 1.1 Explore"},
      {B::Edit, edit_value(4, 1), "m0 t3 k- l1,2 s0 x0 c1 g- p0 | edit 1.1 Explore"},  // no such row
      {B::Edit, edit_value(0, 8), "m0 t3 k- l1,2 s0 x0 c1 g- p0 | edit 1.1 Explore"},  // past the report
      {B::Tab, 2, "m0 t2 k- l3,4 s0 x0 c1 g- p0 | edit 1.1 Explore"},
      {B::Prisoner, 1, "m0 t2 k- l3,4 s1 x0 c1 g- p0 | edit 1.1 Explore"},
      {B::Prisoner, 2, "m0 t2 k- l3,4 s1 x0 c1 g- p0 | edit 1.1 Explore"},
      {B::Gang, 1, "m0 t5 k- l5,7 s0 x0 c1 g1 p0 | edit 1.1 Explore"},
      {B::Prisoner, 0, "m0 t5 k- l5,7 s0 x0 c1 g1 p0 | edit 1.1 Explore"},  // not the prisoners tab
      {B::Gang, 1, "m0 t5 k- l7 s0 x0 c1 g- p0 | edit 1.1 Explore"},
      {B::Gang, 2, "m0 t5 k- l7 s0 x0 c1 g- p0 | edit 1.1 Explore"},  // no such slot
      {B::Tab, 6, "m0 t5 k- l7 s0 x0 c1 g- p0 | edit 1.1 Explore"},
      {B::Cat, 0, "m0 t5 k- l7 s0 x0 c1 g- p0 | edit 1.1 Explore"},  // not in reports mode
      {B::Close, 0, "m0 t- k- l- s0 x0 c0 g- p0"},
      {B::Reports, 0, "m0 t- k- l- s0 x0 c0 g- p0"},
      {B::Orders, 0, "m1 t- k- l- s0 x0 c0 g- p0"},
      {B::Tab, 0, "m1 t- k- l- s0 x0 c0 g- p0"},
      {B::Gang, 1, "m1 t- k- l- s0 x0 c0 g- p0"},
      {B::Verb, 1, "m1 t- k- l- s0 x0 c0 g- p0"},  // no category
      {B::Cat, 4, "m1 t- k- l- s0 x0 c0 g- p0"},
      {B::Cat, 1, "m1 t- k1 l- s0 x0 c0 g- p0"},
      {B::Verb, 0, "m1 t- k1 l- s0 x0 c0 g- p0"},  // no targets
      {B::Verb, 5, "m1 t- k1 l- s0 x0 c0 g- p0"},  // past the group
      {B::Verb, 1, "m1 t- k1 l- s0 x0 c0 g- p0 | card_open 14"},
      {B::Verb, 3, "m1 t- k1 l- s0 x0 c0 g- p1 | card_open 15 | rec 2 0", "m1 t- k1 l- s0 x0 c0 g- p1 | card_open 15 | rec 2 -"},
      {B::Cat, 1, "m1 t- k- l- s0 x0 c0 g- p1"},
      {B::Tab, 1, "m1 t- k- l- s0 x0 c0 g- p1"},
      {B::Reports, 0, "m0 t- k- l- s0 x0 c0 g- p1"},
      {B::Prev, 0, "m0 t- k- l- s0 x0 c0 g- p1"},
      {B::Next2, 0, "m0 t- k- l- s0 x0 c0 g- p1"},
  };
  const auto entries = s.world.game.report.entries;
  for (const bool gu27 : {false, true}) {
    s.world.game.report.entries = entries;
    o.reports = {};
    o.faults.set("GU27", gu27);
    o.page = Page::Lieutenants;
    o.people.rec_cat = 0;
    o.people.rec_pay = true;
    o.people.rec_return = true;
    for (const Step& st : steps) {
      log.clear();
      const Page before = o.page;
      rep_click(o, s, st.b, st.v);
      note_card();
      std::string got = state();
      for (const std::string& l : log) got += " | " + l;
      if (o.reports.edit)
        got += base::cat(" | edit ", o.reports.edit_entry, ".", o.reports.edit_field, " ", *o.reports.edit);
      if (o.page == Page::Recruit && before != Page::Recruit)
        got += base::cat(" | rec ", o.people.rec_cat, " ",
                         o.people.rec_preview ? base::cat(*o.people.rec_preview) : std::string("-"),
                         o.people.rec_pay ? " rec_pay" : "");
      EXPECT_EQ(got, gu27 && st.want_gu27 ? st.want_gu27 : st.want)
          << "GU27 " << gu27 << ", button " << static_cast<int>(st.b) << " " << st.v;
    }
    // Nothing was given again: the retried entries keep their marks.
    const auto& e = s.world.game.report.entries;
    EXPECT_EQ(std::get<report::WithObject>(e[1].data).object.flags_lo, 0x40);
    EXPECT_EQ(std::get<report::WithObject>(e[2].data).object.flags_lo, 0x40);
    EXPECT_FALSE(o.people.rec_return);
  }
}

// A staff job is given to its staff member again and the retry box asks;
// its no takes the job back, its yes lets it stand and clears the mark. A
// missing staff member or target refuses at once, without a box.
TEST_F(ReportsPanel, StaffJobsRetriedThroughTheBox) {
  using sim::world::object::Link;
  using sim::world::object::To;
  namespace oi = sim::orders::order_issue;
  s.world.game.city.width = 4;
  s.world.game.city.height = 4;
  s.world.game.city.blocks = formats::save::city::Blocks::from(std::vector<formats::save::city::Block>(16));
  s.world.tables.crime_types.resize(44);
  s.world.order_serial = 40;
  s.world.obj_mut(gang).data.get<plan_fx::Class::Gang>()->cash = 1000;
  const ObjId acc = plan_fx::member(s.world, plan_fx::Class::Accountant, gang, "t1a", 1, 1);
  const ObjId law = plan_fx::member(s.world, plan_fx::Class::Lawyer, gang, "t1b", 1, 2);
  const ObjId target = plan_fx::member(s.world, plan_fx::Class::Civilian, gang, "any", 2, 3);
  report::Entry bribe = order(0, 0, 41, 0x40);
  std::get<report::WithObject>(bribe.data).object.value = 500;
  s.world.game.report.entries = {order(0, 5, 36, 0x40), bribe, order(0, 5, 36, 0x40)};
  for (const std::uint32_t e : {0u, 1u}) s.world.game_links.push(Link{"report.object", {e, 0, 0}, To{target}});
  const auto mark = [&](std::size_t i) {
    return std::get<report::WithObject>(s.world.game.report.entries.at(i).data).object.flags_lo;
  };
  const auto audits = [&] { return sim::plans::staff_jobs::accountant_queue(s.world, acc).size(); };
  const auto jobs = [&] { return oi::lawyer_jobs(s.world, law).size(); };
  struct Step {
    std::string name;
    std::int64_t entry;
    std::optional<std::uint8_t> answer;  // none: no box opens
    std::size_t audits, jobs;
    std::uint8_t mark;
    std::string status;
  };
  const std::vector<Step> steps = {
      {"audit answered no", 0, confirm::REFUSE, 0, 0, 0x40, ""},
      {"audit answered yes", 0, confirm::CONFIRM, 1, 0, 0, "Audit order given."},
      {"bribe answered no", 1, confirm::REFUSE, 1, 0, 0x40, ""},
      {"bribe answered yes", 1, confirm::CONFIRM, 1, 1, 0, "Lawyer order given."},
      {"audit without a target", 2, std::nullopt, 1, 1, 0x40, "The accountant cannot do that."},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.name);
    o.status.clear();
    o.boxes.clear();
    rep_click(o, s, RepBtn::Retry, st.entry);
    EXPECT_EQ(o.page, Page::Lieutenants);
    if (st.answer) {
      ASSERT_EQ(o.boxes.size(), 1u) << o.status;
      const confirm::Ask& ask = o.boxes.back().kind;
      EXPECT_EQ(ask.kind, confirm::Ask::Kind::StaffRetry);
      EXPECT_EQ(ask.person, st.entry == 1 ? law : acc);
      EXPECT_EQ(ask.action, st.entry);
      EXPECT_EQ(ask.flag, st.entry == 1 ? 1 : 0);
      if (st.entry == 1) {
        EXPECT_EQ(jobs(), 1u);
        EXPECT_EQ(ask.plan, oi::lawyer_jobs(s.world, law).at(0).number);
      } else {
        EXPECT_EQ(audits(), 1u);
      }
      o.box_answer(s, o.boxes.back().id, *st.answer);
    } else {
      EXPECT_TRUE(o.boxes.empty());
    }
    EXPECT_EQ(audits(), st.audits);
    EXPECT_EQ(jobs(), st.jobs);
    EXPECT_EQ(mark(static_cast<std::size_t>(st.entry)), st.mark);
    EXPECT_EQ(o.status, st.status);
  }
  // Staff members who have gone.
  s.world.dead.insert(acc);
  s.world.dead.insert(law);
  for (const std::int64_t e : {0, 1}) {
    o.status.clear();
    rep_click(o, s, RepBtn::Retry, e);
    EXPECT_TRUE(o.boxes.empty());
    EXPECT_EQ(o.status, e == 0 ? "The accountant cannot do that." : "The lawyer cannot do that.");
  }
}

// Taking a reported order up opens the staff page of its own staff member
// for an audit and a lawyer's job, each with its own page's first entry,
// and the job card for the rest.
TEST_F(ReportsPanel, TakingUpAStaffJobOpensItsOwnStaffPage) {
  s.world.game.report.entries = {order(0, 5, 36), order(0, 0, 41), order(0, 0, 12)};
  struct Case {
    std::int64_t entry;
    Page page;
    std::string call;
  };
  for (const Case& c : {Case{0, Page::Accountant, ""}, Case{1, Page::Lawyer, ""},
                        Case{2, Page::Lieutenants, "card_open 12"}}) {
    SCOPED_TRACE(c.entry);
    log.clear();
    o.page = Page::Lieutenants;
    o.money.acc_side = o.money.law_side = 5;
    rep_click(o, s, RepBtn::Edit, edit_value(1, static_cast<std::size_t>(c.entry)));
    note_card();
    EXPECT_EQ(o.page, c.page);
    // A staff page is entered afresh: the accountant's finance side, the lawyer's map side.
    EXPECT_EQ(o.money.acc_side, c.page == Page::Accountant ? 7 : 5);
    EXPECT_EQ(o.money.law_side, c.page == Page::Lawyer ? 8 : 5);
    EXPECT_EQ(log, c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call});
  }
}

// The tabs push a button for each tab with entries; a tab whose entries
// went is closed; orders mode shows the categories instead.
TEST_F(ReportsPanel, TabsAndModeButtons) {
  rep_click(o, s, RepBtn::Tab, 1);  // no deaths: nothing opens
  EXPECT_FALSE(o.reports.ui.tab_open);
  rep_tabs(o, f, art, s);
  EXPECT_EQ(rep_buttons(), (std::vector<Btn>{rep(RepBtn::Tab, 0), rep(RepBtn::Tab, 2), rep(RepBtn::Tab, 3),
                                             rep(RepBtn::Tab, 5), rep(RepBtn::Reports), rep(RepBtn::Orders)}));

  rep_click(o, s, RepBtn::Tab, 2);
  s.world.game.report.entries.resize(3);  // the prisoners are gone
  o.buttons.clear();
  rep_tabs(o, f, art, s);
  EXPECT_FALSE(o.reports.ui.tab_open);
  EXPECT_FALSE(o.reports.ui.card_open());
  EXPECT_EQ(rep_buttons(), (std::vector<Btn>{rep(RepBtn::Tab, 0), rep(RepBtn::Tab, 3), rep(RepBtn::Reports),
                                             rep(RepBtn::Orders)}));

  rep_click(o, s, RepBtn::Orders, 0);
  o.buttons.clear();
  rep_tabs(o, f, art, s);
  EXPECT_EQ(rep_buttons(), (std::vector<Btn>{rep(RepBtn::Cat, 0), rep(RepBtn::Cat, 1), rep(RepBtn::Cat, 2),
                                             rep(RepBtn::Cat, 3), rep(RepBtn::Reports), rep(RepBtn::Orders)}));
}

// An open entry's card covers the left side with its buttons; GU10 rebuilds
// a list the report outran, without it the stale place shows no order.
TEST_F(ReportsPanel, DrawsTheOpenEntry) {
  const std::vector<Btn> card = {rep(RepBtn::Retry, 1), rep(RepBtn::Edit, edit_value(1, 1)), rep(RepBtn::Prev),
                                 rep(RepBtn::Next), rep(RepBtn::Close)};
  rep_click(o, s, RepBtn::Tab, 3);
  rep_draw(o, f, art, s);
  EXPECT_TRUE(o.reports.ui.card_open());
  EXPECT_EQ(rep_buttons(), card);

  struct Case {
    bool gu10;
    std::vector<std::uint32_t> list;
    std::uint32_t selection;
    std::vector<Btn> buttons;
  };
  const Case cases[] = {
      {false, {1, 2}, 1, {rep(RepBtn::Prev), rep(RepBtn::Next), rep(RepBtn::Close)}},
      {true, {1}, 0, card},
  };
  const auto entries = s.world.game.report.entries;
  for (const Case& c : cases) {
    s.world.game.report.entries = entries;
    o.faults.set("GU10", c.gu10);
    rep_click(o, s, RepBtn::Tab, 0);
    rep_click(o, s, RepBtn::Tab, 3);
    rep_click(o, s, RepBtn::Next, 0);
    s.world.game.report.entries.resize(2);
    o.buttons.clear();
    rep_draw(o, f, art, s);
    EXPECT_EQ(*o.reports.ui.list, c.list) << c.gu10;
    EXPECT_EQ(o.reports.ui.selection, c.selection) << c.gu10;
    EXPECT_EQ(rep_buttons(), c.buttons) << c.gu10;
  }
}

// The pager of an entry's people, the prisoners' rows and the gangs' rows.
TEST_F(ReportsPanel, DrawsPagersAndRows) {
  struct Case {
    std::uint8_t tab;
    std::vector<Btn> buttons;
  };
  const Case cases[] = {
      {0, {rep(RepBtn::Prev2), rep(RepBtn::Next2), rep(RepBtn::Edit, edit_value(1, 0)), rep(RepBtn::Prev),
           rep(RepBtn::Next), rep(RepBtn::Close)}},
      {2, {rep(RepBtn::Prisoner, 0), rep(RepBtn::Prisoner, 1), rep(RepBtn::Prev), rep(RepBtn::Next),
           rep(RepBtn::Close)}},
      {5, {rep(RepBtn::Gang, 0), rep(RepBtn::Gang, 1), rep(RepBtn::Prev), rep(RepBtn::Next), rep(RepBtn::Close)}},
  };
  for (const Case& c : cases) {
    rep_click(o, s, RepBtn::Tab, c.tab);
    o.buttons.clear();
    rep_draw(o, f, art, s);
    EXPECT_EQ(rep_buttons(), c.buttons) << int(c.tab);
    rep_click(o, s, RepBtn::Close, 0);
  }
  // Orders mode lists the category's verbs, those without targets greyed.
  rep_click(o, s, RepBtn::Orders, 0);
  rep_click(o, s, RepBtn::Cat, 1);
  o.buttons.clear();
  rep_draw(o, f, art, s);
  EXPECT_EQ(rep_buttons(), (std::vector<Btn>{rep(RepBtn::Verb, 1), rep(RepBtn::Verb, 2), rep(RepBtn::Verb, 3),
                                             rep(RepBtn::Verb, 4)}));
}

// The right-hand close box while a card is open; without a lieutenant no
// orders mode and a bar per tab with entries.
TEST_F(ReportsPanel, RightColumnAndNoLieutenant) {
  rep_draw_right(o, f, s);
  EXPECT_TRUE(rep_buttons().empty());
  rep_click(o, s, RepBtn::Tab, 2);
  rep_draw_right(o, f, s);
  EXPECT_EQ(rep_buttons(), (std::vector<Btn>{rep(RepBtn::Close)}));

  rep_click(o, s, RepBtn::Close, 0);
  rep_click(o, s, RepBtn::Orders, 0);
  rep_click(o, s, RepBtn::Cat, 2);
  o.buttons.clear();
  rep_draw_column_none(o, f, s, 0);
  EXPECT_EQ(o.reports.ui.mode, 0);
  EXPECT_FALSE(o.reports.ui.cat_open);
  rep_draw_column_none(o, f, s, 1);
  EXPECT_EQ(rep_buttons(), (std::vector<Btn>{rep(RepBtn::Tab, 0), rep(RepBtn::Tab, 2), rep(RepBtn::Tab, 3),
                                             rep(RepBtn::Tab, 5)}));
}

// The organiser's button firing reaches the panel through its standard
// entry, an Edit with its packed row and entry.
TEST_F(ReportsPanel, FiredButtonsReachThePanel) {
  o.fire_btn(s, rep(RepBtn::Tab, 3), 0, 0);
  EXPECT_EQ(state(), "m0 t3 k- l1,2 s0 x0 c1 g- p0");
  o.fire_btn(s, rep(RepBtn::Edit, edit_value(2, 1)), 0, 0);
  note_card();
  EXPECT_EQ(o.reports.edit, "at 7,9");
  EXPECT_EQ(o.reports.edit_field, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"card_open 12"}));
  // The card is opened on the entry's order as a stored order line.
  const std::optional<sim::orders::order_issue::PlanLine> line = entry_line(s.world, 1);
  ASSERT_TRUE(line);
  EXPECT_EQ(std::tuple(int{line->kind}, line->x, line->y, int{line->flags}), std::tuple(12, 7, 9, 0x40));
}

TEST(PrisonerSample, PleasAndCaughtWords) {
  const std::tuple<std::uint8_t, std::uint8_t, bool, std::string> cases[] = {
      {0, 1, false, "Samples/Male/NoPlease1.wav"}, {0, 1, true, "Samples/Female/NoPlease1.wav"},
      {0, 3, false, "Samples/Male/NoPlease3.wav"}, {1, 0, true, "Samples/Female/GotMe.wav"},
      {0, 0, false, ""},                           {0, 4, false, ""},
      {2, 1, false, ""},
  };
  for (const auto& [g, v, female, want] : cases) EXPECT_EQ(prisoner_sample(g, v, female), want) << int(g) << int(v);
}

}  // namespace
}  // namespace game::organiser::reports
