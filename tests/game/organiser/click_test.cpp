#include <optional>
#include <utility>

#include <gtest/gtest.h>

#include "../views/plan/plan_fx.hpp"
#include "base/text.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/holders.hpp"
#include "game/organiser/base/maps/lt_map.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/base/people/state.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/overlays.hpp"
#include "game/views/rooftop/roof.hpp"
#include "support/org_exe.hpp"
#include "support/org_install.hpp"

namespace game::organiser {
namespace {

using B = Btn::Kind;

// Presses on the organiser's pages, with the resources page's records at hand.
struct ClickTest : ::testing::Test {
  session::Session s;
  Organiser o = Organiser::make();
  org_art::OrgArt art;
  org_rec::Holders recs{[] {
    static const org_art::ExeBytes bytes = test_support::shared(test_support::org_exe());
    return bytes;
  }};

  void SetUp() override {
    o.faults.set("GU5", false);
    o.faults.set("GU16", false);
  }
  // The resources page with its records' lists, out of the market.
  void res_lists() {
    o.installed.org_art = [this](const Organiser&) { return &art; };
    o.installed.records = [this]() -> org_rec::Holders& { return recs; };
    o.people.holder = 1;
  }
  // A team-name editor of no card's lieutenant: the press's team sync drops it.
  void stale_editor() { o.people.team_editor.emplace().lt = 9999; }
  // A new order's card open on the orders panel in map-pick mode `mode`.
  void live_card(std::uint8_t mode) {
    o.orders.card_open = true;
    o.orders.ord.card_in_use = true;
    o.orders.ord.viewed.reset();
    o.orders.ord.job_card.emplace().mode = mode;
  }
  // The lawyer's area card, in its first mode or a later one.
  void law_area_card(std::uint8_t mode) {
    o.money.law_card.emplace();
    o.money.law_card->kind = 26;
    o.money.law_card->mode = mode;
  }
  // The label the press asked for on a plan panel: on the maps page's
  // panel, and the plan point.
  std::optional<std::tuple<bool, std::int32_t, std::int32_t>> label() {
    const auto a = std::exchange(o.lt_map.label_ask, std::nullopt);
    if (!a) return std::nullopt;
    return std::tuple{a->maps, a->px, a->py};
  }
  // The overlay drag the press started: on the maps page's panel, and the point.
  std::optional<maps::OverlayDrag> overlay() { return std::exchange(o.lt_map.overlay_drag, std::nullopt); }
  // Where the press started an area drag, if it did.
  std::optional<std::pair<std::int32_t, std::int32_t>> area() { return std::exchange(o.lt_map.press_at, std::nullopt); }
  // One button over the whole frame.
  void only(const Btn& b) {
    o.buttons.clear();
    o.buttons.push_back({0, 0, 800, 600, b});
  }
};

TEST_F(ClickTest, APressNotesItselfAndTheTeamFieldComesFirst) {
  // The lieutenants page with its card's records: the field of the card's
  // lieutenant stays through the press's team sync.
  const test_support::OrgInstall inst;
  const org_art::ScopedInstall in(inst.game);
  const auto g = plan_fx::add_gang(s.world, 0);
  const auto lt = plan_fx::member(s.world, plan_fx::Class::Lieutenant, g, "t1f_a", 0, 0);
  o.page = Page::Lieutenants;
  o.people.card_lt = lt;
  o.pages.options.knob_drag = 2;
  o.drag.started = true;
  o.res_drag.started = true;
  only(Btn::of(B::Law, 5));
  people::TeamEdit& e = o.people.team_editor.emplace();
  e.lt = lt;
  e.box = people::TeamEdit::Box{0, 0, 800, 600};  // the team-name field
  EXPECT_EQ(o.click(s, 30, 40), OrgOutcome::stay());
  EXPECT_TRUE(o.press.down);
  EXPECT_EQ(std::pair(o.press.x, o.press.y), std::pair(30, 40));
  EXPECT_EQ(o.mouse, (std::pair<std::int32_t, std::int32_t>{30, 40}));
  EXPECT_FALSE(o.pages.options.knob_drag || o.drag.started || o.res_drag.started);
  EXPECT_EQ(o.held, std::nullopt);  // the field took it
  EXPECT_TRUE(o.people.team_editor->active);
}

TEST_F(ClickTest, AModalBoxTakesOnlyItsOwnButtons) {
  o.open_box(confirm::Ask::of(confirm::Ask::Kind::Quit), "q", 200, 200, 4);
  confirm::OrgBox& box = o.boxes.back();
  box.x = 100, box.y = 100, box.w = 208, box.h = 80, box.placed = true;
  o.buttons.push_back({0, 0, 800, 600, Btn::of(B::Law, 5)});
  o.buttons.push_back({100, 100, 208, 80, Btn::box_frame(box.id)});
  o.buttons.push_back({150, 150, 40, 20, Btn::box_btn(box.id, 1)});
  o.click(s, 10, 10);  // under the box: nothing
  EXPECT_EQ(o.held, std::nullopt);
  EXPECT_EQ(box.armed, confirm::OrgBox::Armed::None);
  o.click(s, 160, 160);
  EXPECT_EQ(box.armed, confirm::OrgBox::Armed::Button);
  EXPECT_EQ(box.armed_index, 1u);
  o.click(s, 200, 110);  // its title bar starts a move
  EXPECT_EQ(box.armed, confirm::OrgBox::Armed::Frame);
  EXPECT_EQ(std::tie(o.box_drag.id, o.box_drag.mode, o.box_drag.x, o.box_drag.y),
            std::make_tuple(box.id, std::uint8_t{2}, 200, 110));
  o.click(s, 200, 170);  // its body does not
  EXPECT_EQ(o.box_drag.mode, 255);
  o.buttons.push_back({104, 104, 25, 17, Btn::box_close(box.id)});
  o.click(s, 110, 110);
  EXPECT_TRUE(o.boxes.empty());
}

TEST_F(ClickTest, ButtonsThatActOnTheReleaseAreArmed) {
  struct Case {
    Page page;
    Btn b;
  };
  const Case cases[] = {
      {Page::Lawyer, Btn::of(B::Law, 5)},        {Page::Lawyer, Btn::of(B::Law, 9)},
      {Page::Accountant, Btn::of(B::Acc, 13)},   {Page::Recruit, Btn::of(B::Act, 7, 0)},
      {Page::Recruit, Btn::of(B::Act, 8)},       {Page::Recruit, Btn::of(B::RecScroll, -1)},
      {Page::Resources, Btn::of(B::Res, 2, 0)},  {Page::Resources, Btn::of(B::Res, 0, 1)},
      {Page::Resources, Btn::of(B::Res, 6)},     {Page::Resources, Btn::of(B::Market, 1)},
      {Page::Maps, Btn::of(B::LtMap, 0, 2)},     {Page::Gangs, Btn::of(B::GangScroll, 1)},
      {Page::Lieutenants, Btn::of(B::MoveHood, 9)}, {Page::Lieutenants, Btn::of(B::Send, 9)},
      {Page::Lieutenants, Btn::of(B::PromoteHood)},  {Page::Lieutenants, Btn::of(B::LtDemote)},
  };
  res_lists();
  for (const Case& c : cases) {
    o.page = c.page;
    only(c.b);
    o.held.reset();
    EXPECT_EQ(o.click(s, 5, 5), OrgOutcome::stay());
    EXPECT_EQ(o.held, c.b) << int(c.b.kind) << " " << c.b.a;
  }
  EXPECT_FALSE(o.people.hire_pending);
  // A squad hire marks the recruit page's pending hire, unless GU16.
  const Btn team = Btn::act(Act{Act::Kind::Hire, hire_value(1, 4u)});
  o.page = Page::Recruit;
  only(team);
  o.faults.set("GU16", true);
  o.click(s, 5, 5);
  EXPECT_FALSE(o.people.hire_pending);
  o.faults.set("GU16", false);
  o.click(s, 5, 5);
  EXPECT_TRUE(o.people.hire_pending);
  EXPECT_EQ(o.held, team);
}

TEST_F(ClickTest, ACardsPopupTakesOnlyItsYesAndNo) {
  o.money.law_card.emplace();
  o.money.law_card->again = true;  // the box asking about a repeated job
  o.page = Page::Lawyer;
  only(Btn::of(B::Law, 5));
  EXPECT_EQ(o.click(s, 5, 5), OrgOutcome::stay());
  EXPECT_EQ(o.held, std::nullopt);  // not even armed
  o.page = Page::Gangs;  // the popup belongs to its page only
  o.click(s, 5, 5);
  EXPECT_EQ(o.held, Btn::of(B::Law, 5));
}

TEST_F(ClickTest, AMapPressPicksALabelThenDragsAnOverlayOrAnArea) {
  const Btn pg_map = Btn::pg({pages::PgBtn::Kind::MapClick, 0});
  const Btn acc_map = Btn::of(B::Acc, ACC_MAP_CLICK);
  o.page = Page::Maps;
  o.scaled = true;
  only(pg_map);
  // Both plans over the whole frame, at no offset: plan points are screen points.
  o.pages.map_view = views::plan::View{0, 0, 800, 600};
  o.money.acc_view = views::plan::View{0, 0, 800, 600};
  law_area_card(0);  // the police map in drag mode, entered from the lawyer
  o.map_return_page = Page::Lawyer;
  stale_editor();
  o.click(s, 400, 300);
  EXPECT_FALSE(o.people.team_editor);
  EXPECT_EQ(label(), (std::tuple{true, 500, 375}));
  EXPECT_EQ(overlay(), std::nullopt);
  EXPECT_EQ(area(), (std::pair{500, 375}));
  EXPECT_EQ(o.held, pg_map);
  // With the lieutenant overlay and a chosen lieutenant: an overlay drag.
  s.world = test_support::tile_world(2, 2);
  const auto g = plan_fx::add_gang(s.world, 0);
  plan_fx::member(s.world, plan_fx::Class::Lieutenant, g, "t1f_a", 0, 0);
  views::plan::set_lieutenant(s.plan_switches, 0);
  o.overlay_bits = 0x8;
  o.money.law_card.reset();
  stale_editor();
  o.held.reset();
  o.click(s, 4, 4);
  EXPECT_FALSE(o.people.team_editor);
  EXPECT_EQ(label(), (std::tuple{true, 5, 5}));
  EXPECT_EQ(overlay(), (maps::OverlayDrag{true, 5, 5}));
  EXPECT_TRUE(o.reports.map_drag);
  EXPECT_EQ(area(), std::nullopt);
  EXPECT_EQ(o.held, std::nullopt);
  // A job card placing its target: the overlay drag and the area drag both.
  live_card(3);
  stale_editor();
  o.scaled = false;
  o.page = Page::Accountant;
  only(acc_map);
  o.click(s, 4, 4);
  EXPECT_FALSE(o.people.team_editor);
  EXPECT_EQ(label(), (std::tuple{false, 4, 4}));
  EXPECT_EQ(overlay(), (maps::OverlayDrag{false, 4, 4}));
  EXPECT_EQ(area(), (std::pair{4, 4}));
  EXPECT_EQ(o.held, acc_map);
  // The lawyer's area card on the lawyer page.
  o.overlay_bits = 0;
  o.orders.card_open = false;
  law_area_card(1);
  o.page = Page::Lawyer;
  stale_editor();
  o.click(s, 4, 4);
  EXPECT_FALSE(o.people.team_editor);
  EXPECT_EQ(label(), (std::tuple{false, 4, 4}));
  EXPECT_EQ(overlay(), std::nullopt);
  EXPECT_EQ(area(), (std::pair{4, 4}));
}

TEST_F(ClickTest, TheRightButtonLowersTheMenButNotBelowOne) {
  only(Btn::of(B::Ord, 4));
  live_card(0);
  std::uint8_t& men = o.orders.ord.men;
  for (const auto& [before, after] : {std::pair{1, 1}, {0, 1}, {5, 4}}) {
    men = static_cast<std::uint8_t>(before);
    EXPECT_TRUE(o.right_click(5, 5));
    EXPECT_EQ(men, after) << before;
  }
  o.orders.card_open = false;  // no card shows its men
  EXPECT_FALSE(o.right_click(5, 5));
  o.orders.card_open = true;
  only(Btn::of(B::Ord, 3));
  men = 5;
  EXPECT_FALSE(o.right_click(5, 5));
  EXPECT_EQ(men, 5);
}

TEST_F(ClickTest, TheRightDragAndTheSpaceBar) {
  o.lt_map.roof = views::rooftop::Roof::make(0, 0, 200, 100, 3, 2);
  const auto& dragging = o.lt_map.roof->rdrag.active;
  o.right_drag(true, 6, 7);
  EXPECT_TRUE(dragging);
  o.open_box(confirm::Ask::of(confirm::Ask::Kind::Quit), "q", 200, 200, 4);
  o.right_drag(false, 5, 5);  // the release still ends the drag
  EXPECT_FALSE(dragging);
  o.right_drag(true, 5, 5);  // a modal box and nothing of it under the point
  EXPECT_FALSE(dragging);
  o.boxes.clear();
  o.right_drag(true, 6, 7);
  EXPECT_TRUE(dragging);
  // The space bar flips the maps page's enlarged rooftop and the gangs' plan.
  o.people.gangs_map = true;
  for (Page p : {Page::News, Page::Graphs, Page::Options, Page::Recruit, Page::Resources, Page::Maps, Page::Gangs}) {
    o.page = p;
    o.space();
  }
  EXPECT_TRUE(o.reports.enlarged && o.pages.roof_large);
  EXPECT_TRUE(o.people.gangs_plan);
}

}  // namespace
}  // namespace game::organiser
