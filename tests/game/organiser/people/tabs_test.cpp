#include "game/organiser/people/tabs.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "formats/save/report.hpp"
#include "game/org_rec/draw.hpp"
#include "game/organiser/base/draw.hpp"
#include "game/organiser/people/card.hpp"
#include "game/organiser/base/people/cards.hpp"
#include "game/organiser/people/team_name.hpp"
#include "game/organiser/reports/clicks.hpp"
#include "game/shell/names.hpp"
#include "people_fx.hpp"
#include "sim/gangs/actions.hpp"

namespace game::organiser::people {
namespace {

using people_fx::Class;
using people_fx::Gang;
using people_fx::ObjId;
using K = Btn::Kind;

TEST(LtSlots, ZeroToNineLieutenants) {
  for (std::size_t n = 0; n <= 9; ++n) {
    SCOPED_TRACE(n);
    Gang g(n);
    const sim::world::World& w = g.s.world;
    EXPECT_EQ(lieutenants(w), g.lts);
    EXPECT_EQ(slotted(w).size(), std::min<std::size_t>(n, 8));
    for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(slot_of(w, g.lts[i]), i < 8 ? i : 0);
    // The tab index beyond the list takes the last slotted lieutenant; a
    // ninth is never reached through it.
    g.o.people.tab_index = 20;
    const std::optional<ObjId> card = card_lt(g.o.people, w);
    if (n == 0)
      EXPECT_FALSE(card);
    else
      EXPECT_EQ(card, g.lts[std::min<std::size_t>(n, 8) - 1]);
    EXPECT_EQ(slot_ix(g.o, w), n == 0 ? 0 : std::min<std::size_t>(n, 8) - 1);
  }
}

TEST(LtSlots, TheCardPersonWhileHeIsALieutenant) {
  // The card person is lieutenant 2 (or a hood); the tab index is 1.
  struct Case {
    const char* name;
    bool hood, tab_matched, detach, dead;
    std::size_t want;
  };
  const std::vector<Case> cases = {
      {"a tab's lieutenant", false, false, false, false, 2},
      {"a hood: the tab", true, false, false, false, 1},
      {"dead: the tab", false, false, false, true, 1},
      {"left the lists, never matched to a tab", false, false, true, false, 2},
      {"left the lists after his tab", false, true, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gang g(3);
    g.o.people.card_lt = c.hood ? g.add(Class::Hood, g.gang, "hoods_a") : g.lts[2];
    if (c.tab_matched) g.o.people.tab_lt = g.lts[2];
    g.o.people.tab_index = 1;
    if (c.detach) sim::gangs::actions::detach(g.s.world, g.lts[2]);
    if (c.dead) g.remove(g.lts[2]);
    EXPECT_EQ(card_lt(g.o.people, g.s.world), g.lts[c.want]);
  }
}

TEST(LtSlots, SyncFollowsTheLieutenantList) {
  Gang g(4);
  sim::world::World& w = g.s.world;
  // In the list: the index and the tab follow him.
  g.o.people.card_lt = g.lts[2];
  lt_sync(g.o.people, w);
  EXPECT_EQ(g.o.people.tab_index, 2u);
  EXPECT_EQ(g.o.people.tab_lt, g.lts[2]);
  // Removing the selected tab's lieutenant keeps the index, clamped.
  sim::gangs::actions::detach(w, g.lts[2]);
  lt_sync(g.o.people, w);
  EXPECT_EQ(g.o.people.tab_index, 2u);
  EXPECT_EQ(g.o.people.card_lt, g.lts[3]);
  sim::gangs::actions::detach(w, g.lts[3]);
  g.remove(g.lts[3]);
  lt_sync(g.o.people, w);
  EXPECT_EQ(g.o.people.tab_index, 1u);
  EXPECT_EQ(g.o.people.card_lt, g.lts[1]);
  // A hood chosen as the card person changes nothing.
  const ObjId hood = g.add(Class::Hood, g.gang, "hoods_a");
  g.o.people.card_lt = hood;
  lt_sync(g.o.people, w);
  EXPECT_EQ(g.o.people.card_lt, hood);
  EXPECT_EQ(g.o.people.tab_index, 1u);
  EXPECT_EQ(card_lt(g.o.people, w), g.lts[1]);
  // Removing the last lieutenant clears the card and the index.
  g.o.people.card_lt = g.lts[0];
  lt_sync(g.o.people, w);
  for (int i : {0, 1}) sim::gangs::actions::detach(w, g.lts[static_cast<std::size_t>(i)]);
  lt_sync(g.o.people, w);
  EXPECT_FALSE(g.o.people.card_lt);
  EXPECT_EQ(g.o.people.tab_index, 0u);
}

TEST(LtSlots, SelectingATabOpensItsPanel) {
  struct Case {
    const char* name;
    Page page;
    bool prefer, rec_flag, gu28;
    bool squad, skills_open, mark;
    std::uint8_t skills;
  };
  const std::vector<Case> cases = {
      {"squad list", Page::Lieutenants, false, false, false, true, false, false, 0},
      {"skills view preferred", Page::Lieutenants, true, false, false, false, true, false, 1},
      {"recruit page, first tab", Page::Recruit, true, false, false, true, true, true, 0},
      {"recruit page, first tab, GU28", Page::Recruit, true, false, true, true, false, false, 0},
      {"recruit page after its tab", Page::Recruit, false, true, false, true, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gang g(3);
    g.o.page = c.page;
    g.o.people.prefer_skills = c.prefer;
    g.o.people.rec_return = c.rec_flag;
    g.o.faults.set("GU28", c.gu28);
    g.o.people.skills = 1;
    g.o.people.tabs[0].panel1 = true;  // the old tab's skills view
    TabView& t = g.o.people.tabs[2];
    t.row = 4;
    t.marks[4] = true;
    t.panel1 = c.page == Page::Recruit;
    TeamEdit& typed = g.o.people.team_editor.emplace(TeamEdit::load(g.s.world, g.lts[0]));
    typed.text = "Bravo";
    lt_select_tab(g.o, g.s, g.lts[2]);
    EXPECT_EQ(g.o.people.card_lt, g.lts[2]);
    EXPECT_EQ(g.o.people.tab_index, 2u);
    EXPECT_EQ(t.panel2, c.squad);
    EXPECT_EQ(t.panel1, c.skills_open);
    EXPECT_EQ(t.marks[4], c.mark);
    EXPECT_EQ(g.o.people.skills, c.skills);
    // The old tab's panel closes unless the recruit page's first tab is taken.
    EXPECT_EQ(g.o.people.tabs[0].panel1, c.page == Page::Recruit && !c.rec_flag);
    EXPECT_EQ(stored(g.s.world, g.lts[0]), "Bravo");  // the team name typed is kept first
  }
}

TEST(LtSlots, BusyFrameOfTheWeeksLoad) {
  Gang g(1);
  const ObjId hood = g.add(Class::Hood, g.lts[0], "hoods");
  for (const auto& [t, frame] : std::vector<std::pair<std::uint32_t, int>>{
           {0, 0}, {1, 1}, {1000, 1}, {1900, 2}, {2000, 2}, {6000, 6}, {11999, 12}, {12000, 12}, {0xFFFFFFFF, 12}}) {
    g.lt_rec(g.lts[0]).load = t;
    EXPECT_EQ(busy_frame(g.s.world, g.lts[0]), frame) << t;
  }
  EXPECT_EQ(busy_frame(g.s.world, hood), 0);
  EXPECT_EQ(busy_frame(g.s.world, 100000), 0);
}

TEST(LtSlots, TabTextsWithTheTeamName) {
  Gang g(9);
  g.lt_rec(g.lts[1]).blob.v = {'C', 'a', 'f', 0xE9, 0, 'x'};
  const std::vector<std::string> texts = lt_tab_texts(g.s.world);
  ASSERT_EQ(texts.size(), 8u);
  EXPECT_TRUE(texts[0].ends_with("\n")) << texts[0];
  EXPECT_TRUE(texts[1].ends_with("\nCaf\xC3\xA9")) << texts[1];
  EXPECT_EQ(team_name(g.s.world, g.gang), "");
  // The names' parts are empty while no test has loaded the names table.
  if (game::shell::names::all()) return;
  EXPECT_EQ(texts[0], " \"\" \n");
  EXPECT_EQ(texts[1], " \"\" \nCaf\xC3\xA9");
}

// The registered buttons' debug forms of kind k.
std::vector<std::string> of_kind(const Gang& g, K k) {
  std::vector<std::string> out;
  for (const auto& h : g.o.buttons)
    if (h.btn.kind == k) out.push_back(debug_form(h.btn));
  return out;
}

TEST(LtTabs, TabsEmptyTabsAndHotKeys) {
  Gang g(3);
  g.with_art();
  const org_rec::LtTabs* recs = g.all_recs.lt_tabs();
  ASSERT_TRUE(recs);
  const std::size_t n = recs->tab_meters.size();
  ASSERT_GE(n, 4u);
  lt_tabs(g.o, g.f, g.s.world, g.lts[1], K::Person);
  EXPECT_EQ(of_kind(g, K::Person).size(), 3u);
  EXPECT_EQ(of_kind(g, K::LtTabEmpty).size(), n - 3);
  EXPECT_EQ(of_kind(g, K::LtTabEmpty).front(), "LtTabEmpty(3)");
  EXPECT_EQ(g.o.tab_zones.size(), n);
  ASSERT_EQ(g.o.tab_keys.size(), 2u);  // all but the shown lieutenant's
  EXPECT_EQ(g.o.tab_keys[1], (std::pair<std::uint8_t, std::optional<Btn>>{2, Btn::person(g.lts[2])}));

  // The resources page: no empty tabs.
  g.o.buttons.clear();
  g.o.page = Page::Resources;
  lt_tabs(g.o, g.f, g.s.world, std::nullopt, K::Person);
  EXPECT_EQ(of_kind(g, K::LtTabEmpty).size(), 0u);
  EXPECT_EQ(of_kind(g, K::Person).size(), 3u);
}

TEST(LtTabs, SwapView) {
  for (bool gu3 : {false, true}) {
    SCOPED_TRACE(gu3);
    Gang g(3);
    g.with_art();
    g.o.people.swap = true;
    g.o.faults.set("GU3", gu3);
    lt_tabs(g.o, g.f, g.s.world, g.lts[0], K::Person);
    // The shown lieutenant's tab pushes nothing; the others their button.
    const K other = gu3 ? K::SwapTo : K::Person;
    EXPECT_EQ(of_kind(g, other).size(), 2u);
    for (const auto& h : g.o.buttons) EXPECT_NE(h.btn.a, g.lts[0]);
    // The recruit page's maker has no swap view.
    g.o.buttons.clear();
    lt_tabs(g.o, g.f, g.s.world, g.lts[0], K::TeamLt);
    EXPECT_EQ(of_kind(g, K::TeamLt).size(), 3u);
  }
}

TEST(LtTabs, NothingWithoutArtOrRecords) {
  Gang g(3);
  lt_tabs(g.o, g.f, g.s.world, g.lts[0], K::Person);
  g.org_art = &people_fx::art800();  // art, but no records
  lt_tabs(g.o, g.f, g.s.world, g.lts[0], K::Person);
  lt_panel_btn(g.o, g.f, true);
  EXPECT_TRUE(g.o.buttons.empty());
  EXPECT_TRUE(g.o.tab_zones.empty());
}

// The buttons pushed after the reports panel's last one.
std::vector<std::string> after_reports(const Gang& g) {
  std::vector<std::string> out;
  for (const auto& h : g.o.buttons) {
    if (h.btn.kind == K::Rep) out.clear();
    else out.push_back(debug_form(h.btn));
  }
  return out;
}

// Whether the skill bars the frame shows at the origin are `p`'s and not
// `other`'s: the pips `p` has and `other` lacks, as drawing his bars alone
// leaves them, are in the frame.
bool bars_of(const Gang& g, ObjId p, ObjId other) {
  Gang ref(0);
  ref.with_art();
  const auto [ox, oy] = g.o.origin;
  gfx::Frame mine{800, 600}, theirs{800, 600}, back{800, 600};
  lt_skills(ref.o, mine, ref.art, g.s.world, ox, oy, p);
  lt_skills(ref.o, theirs, ref.art, g.s.world, ox, oy, other);
  org_rec::draw_spr(back, people_fx::art800(), ref.all_recs.lt_card()->list_back, 0, ox, oy);
  std::size_t pips = 0;
  for (std::size_t i = 0; i < mine.pixels.size(); ++i) {
    if (mine.pixels[i] == theirs.pixels[i] || mine.pixels[i] == back.pixels[i]) continue;
    ++pips;
    if (g.f.pixels[i] != mine.pixels[i]) return false;
  }
  return pips > 0;
}

TEST(LtLeftRest, PanelOfTheShownLieutenant) {
  struct Case {
    const char* name;
    bool member, squad, skills;
    // The member's face on his card, and whose skill bars are shown (M: the
    // member, L: the lieutenant).
    bool face;
    std::optional<char> bars;
    // The panel's buttons: the member card's, the squad's rows (M: the member).
    std::vector<std::string> pushed;
    std::optional<std::string> panel_btn;
  };
  const auto act = [](Act::Kind k) { return debug_form(Btn::act({k, 0})); };
  const std::vector<Case> cases = {
      {"member card", true, true, false, true, 'M',
       {act(Act::Kind::ToPool), act(Act::Kind::Sack), act(Act::Kind::Kill), act(Act::Kind::Promote), "HoodPay",
        "Skills(false)"},
       "Skills(false)"},
      {"squad list", false, true, true, false, std::nullopt, {"Person M", "Skills(true)"}, "Skills(true)"},
      {"skills view", false, false, true, false, 'L', {"Skills(true)"}, "Skills(true)"},
      {"nothing", false, false, false, false, std::nullopt, {}, std::nullopt},
  };
  // The reports panel's mode boxes come first (no tab has entries); then the
  // clipboard's button and the mode group (the pool's greyed: no pool).
  const std::vector<std::string> tabs = {debug_form(Btn::sub(K::Rep, reports::RepBtn::Reports)),
                                         debug_form(Btn::sub(K::Rep, reports::RepBtn::Orders))};
  const std::vector<std::string> head = {debug_form(Btn::sub(K::Clip, clipboard::ClipBtn::Open)),
                                         debug_form(Btn::of(K::Mode, 1)), debug_form(Btn::of(K::Mode, 2))};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gang g(2);
    g.with_art();
    g.install();
    g.faces();
    const ObjId m = g.add(Class::Hood, g.lts[1], "hoods_a");
    // The member's intelligence bar full, the lieutenant's skill bars.
    g.s.world.obj_mut(m).data.part<formats::save::objects::person::HoodBase>()->intelligence = 0xF0;
    std::ranges::fill(g.s.world.obj_mut(g.lts[1]).data.part<formats::save::objects::person::Hood>()->skills, 0x3C);
    // His tab's marked squad row shows the member's card.
    g.o.people.tabs[1].marks[0] = c.member;
    g.o.people.tabs[1].panel2 = c.squad;
    g.o.people.tabs[1].panel1 = c.skills;
    const LeftRest r = lt_left_rest(g.o, g.f, g.art, g.s, g.lts[1], K::Person);
    EXPECT_EQ(r.flag, c.member);
    EXPECT_EQ(r.person, c.member ? std::optional<ObjId>(m) : std::nullopt);
    std::vector<std::string> reps;
    for (const auto& h : g.o.buttons)
      if (h.btn.kind == K::Rep) reps.push_back(debug_form(h.btn));
    EXPECT_EQ(reps, tabs);
    // The member card's face at its record's place.
    const auto& face = g.all_recs.lt_hood()->card.portrait.r800;
    EXPECT_EQ(g.face_at(g.o.origin.first + face.x, g.o.origin.second + face.y), c.face);
    EXPECT_EQ(g.drawn(), c.face ? std::vector<ObjId>{m} : std::vector<ObjId>{});  // no other portrait
    EXPECT_EQ(bars_of(g, m, g.lts[1]), c.bars == 'M');
    EXPECT_EQ(bars_of(g, g.lts[1], m), c.bars == 'L');
    std::vector<std::string> pushed = head;
    for (const std::string& b : c.pushed) pushed.push_back(b == "Person M" ? debug_form(Btn::person(m)) : b);
    EXPECT_EQ(after_reports(g), pushed);
    const std::vector<std::string> skills = of_kind(g, K::Skills);
    EXPECT_EQ(skills.empty() ? std::nullopt : std::optional(skills.back()), c.panel_btn);
  }
}

TEST(LtLeftRest, ACoveringReportsPanelEndsTheLeftSide) {
  Gang g(1);
  g.with_art();
  g.install();
  g.o.people.tabs[0].panel2 = true;
  g.s.world.game.report.entries = {{9, 0, formats::save::report::Value{}}};  // a prisoner, in tab 2
  reports::rep_click(g.o, g.s, reports::RepBtn::Tab, 2);                     // his report card open
  ASSERT_TRUE(g.o.reports.ui.card_open());
  const LeftRest r = lt_left_rest(g.o, g.f, g.art, g.s, g.lts[0], K::Person);
  EXPECT_FALSE(r.flag);
  // The card's buttons after the mode group, and nothing of the squad list.
  const auto& b = g.o.buttons;
  const auto group = std::find_if(b.rbegin(), b.rend(), [](const Hit& h) { return h.btn.kind == K::Mode; });
  ASSERT_NE(group, b.rend());
  ASSERT_NE(group, b.rbegin());
  EXPECT_TRUE(std::all_of(b.rbegin(), group, [](const Hit& h) { return h.btn.kind == K::Rep; }));
  EXPECT_EQ(b.back().btn, Btn::sub(K::Rep, reports::RepBtn::Close));
  EXPECT_FALSE(std::any_of(b.begin(), b.end(), [](const Hit& h) { return h.btn.kind == K::Skills; }));
}

TEST(LtTabs, SpriteButtonOrTextButton) {
  Gang g(0);
  spr_btn(g.o, g.f, g.art, 3, 10, 20, "Go", Btn::of(K::Swap));
  ASSERT_EQ(g.o.buttons.size(), 1u);
  EXPECT_EQ(g.o.buttons[0].btn, Btn::of(K::Swap));
  g.with_art();
  g.o.origin = {100, 0};
  spr_btn(g.o, g.f, g.art, 3, 10, 20, "Go", Btn::of(K::Mode));
  ASSERT_EQ(g.o.buttons.size(), 2u);
  const auto* sp = people_fx::art800().find(16, 3);
  ASSERT_TRUE(sp);
  EXPECT_EQ(g.o.buttons[1].w, sp->width);
}

}  // namespace
}  // namespace game::organiser::people
