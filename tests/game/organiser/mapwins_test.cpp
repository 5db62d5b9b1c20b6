#include "game/organiser/base/mapwins.hpp"

#include <gtest/gtest.h>

#include "../views/plan/plan_fx.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/organiser/base/maps/panels.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/overlays.hpp"

namespace game::organiser {
namespace {

using mapwins::LtList;
using mapwins::Win;
namespace wd = ui::windrag;

// No art: the frame measures 21, 4, 4, 4 and rows are 14 high.
struct MapWinsTest : ::testing::Test {
  gfx::Art art;
  windows::Arrows arr;
  session::Session s;
  Organiser o = Organiser::make();
  std::vector<plan_fx::ObjId> lts;

  void SetUp() override {
    s.world = test_support::tile_world(2, 2);
    const auto g = plan_fx::add_gang(s.world, 0);
    for (int i = 0; i < 3; ++i) lts.push_back(plan_fx::member(s.world, plan_fx::Class::Lieutenant, g, "t1f_a", 0, 0));
  }

  LtList list_at(std::int32_t x, std::int32_t y) {
    LtList l = LtList::open(art, arr, s.world, s.plan_switches, 800, 600);
    l.geom.x = x, l.geom.y = y;
    return l;
  }
  // A legend window of 200 x 200 at (x, y).
  windows::legend::Legend legend_at(std::int32_t x, std::int32_t y) {
    windows::legend::Legend l;
    l.geom = wd::Geom::make(x, y, 200, 200, 800, 600);
    return l;
  }
  // The y of list row `row` while the list is dropped down.
  std::int32_t row_y(const LtList& l, std::size_t row) const {
    return l.list_at(art).second + 3 + std::int32_t(row) * 14 + 5;
  }
};

TEST_F(MapWinsTest, OpeningPutsAWindowOnTopAndClosingKeepsTheOthersOrder) {
  mapwins::MapWins& m = o.windows;
  m.legend = legend_at(300, 50);
  m.sync_order();
  m.lt_list = list_at(350, 60);
  m.building.emplace();
  m.sync_order();
  EXPECT_EQ(m.order, (std::vector<Win>{Win::Legend, Win::LtList, Win::Building}));
  m.drag_win = std::uint8_t(Win::LtList);
  m.lt_list.reset();
  m.sync_order();
  EXPECT_EQ(m.order, (std::vector<Win>{Win::Legend, Win::Building}));
  EXPECT_EQ(m.drag_win, mapwins::NO_DRAG);  // the closed window's drag ends
  m.lt_list = list_at(350, 60);
  m.sync_order();
  EXPECT_EQ(m.order, (std::vector<Win>{Win::Legend, Win::Building, Win::LtList}));
}

TEST_F(MapWinsTest, APressWhereWindowsOverlapGoesToTheTopOne) {
  mapwins::MapWins& m = o.windows;
  m.legend = legend_at(300, 50);
  m.sync_order();
  m.lt_list = list_at(300, 50);
  o.overlay_bits = 0x8 | 0x100;
  // The list's body, inside the legend too.
  const std::int32_t bx = 300 + 4 + 60, by = 50 + 21 + 30;
  ASSERT_EQ(m.lt_list->zone(art, arr, bx, by), wd::INNER);
  ASSERT_TRUE(m.legend->zone(art, arr, bx, by));
  EXPECT_TRUE(o.wins_press(art, s, bx, by));
  EXPECT_EQ(m.drag_win, mapwins::NO_DRAG);
  // Its left border: taken, no drag of a list.
  EXPECT_TRUE(o.wins_press(art, s, 301, by));
  EXPECT_EQ(m.drag_win, mapwins::NO_DRAG);
  // Its close box drops it and its overlay; it reopens on top.
  EXPECT_TRUE(o.wins_press(art, s, 300 + 4 + 10, 50 + 10));
  EXPECT_FALSE(m.lt_list);
  EXPECT_EQ(o.overlay_bits, 0x100u);
  m.lt_list = list_at(300, 50);
  EXPECT_TRUE(o.wins_press(art, s, 300 + 4 + 40, 50 + 10));  // its title bar
  EXPECT_EQ(m.drag_win, std::uint8_t(Win::LtList));
  // Outside every window nothing takes the press.
  EXPECT_FALSE(o.wins_press(art, s, 10, 500));
}

TEST_F(MapWinsTest, TheListMovesByItsTitleWithinItsLimits) {
  mapwins::MapWins& m = o.windows;
  m.lt_list = LtList::open(art, arr, s.world, s.plan_switches, 800, 600);
  const wd::Geom g = m.lt_list->geom;
  EXPECT_EQ(std::tie(g.x, g.y, g.w, g.h), std::make_tuple(400, 70, 78, 14 + 78));
  EXPECT_EQ(std::tie(g.top, g.bottom, g.left, g.right), std::make_tuple(0, 600 + 96, -96, 800 + 96));
  m.sync_order();
  ASSERT_TRUE(m.drag_begin(art, arr, Win::LtList, 440, 75));
  m.drag_step(art, 440 - 1000, 75 - 500, false);
  EXPECT_EQ(m.lt_list->geom.x, -96);
  EXPECT_EQ(m.lt_list->geom.y, 0);
  EXPECT_EQ(m.drag_win, std::uint8_t(Win::LtList));
  m.drag_step(art, 440 - 1000 + 41, 75 - 500 + 30, true);
  EXPECT_EQ(m.lt_list->geom.x, -56);  // kept on a multiple of 4
  EXPECT_EQ(m.lt_list->geom.y, 30);
  EXPECT_EQ(m.drag_win, mapwins::NO_DRAG);
  // A narrow screen lets it go less far.
  const LtList narrow = LtList::open(art, arr, s.world, s.plan_switches, 80, 60);
  EXPECT_EQ(std::tie(narrow.geom.left, narrow.geom.right, narrow.geom.bottom), std::make_tuple(-48, 128, 88));
}

TEST_F(MapWinsTest, TheBuildingWindowResizesByItsCornerAndAClosedWindowEndsItsDrag) {
  mapwins::MapWins& m = o.windows;
  m.screen_size = {800, 600};
  auto& b = m.building.emplace();
  b.placed = true;
  b.geom = wd::Geom::make(100, 100, 200, 150, 800, 600);
  const std::int32_t rx = 100 + 4 + 200 + 4, ry = 100 + 21 + 150 + 4;  // its bottom-right corner
  ASSERT_TRUE(m.drag_begin(art, arr, Win::Building, rx, ry));
  EXPECT_TRUE(m.drag.right && m.drag.bottom && !m.drag.top && m.drag.mode == 0);
  m.drag_step(art, rx + 40, ry + 20, false);
  EXPECT_GT(m.building->geom.w, 200);
  EXPECT_GT(m.building->geom.h, 150);
  EXPECT_TRUE(m.building->user_sized);
  // The list's border begins nothing.
  m.lt_list = list_at(500, 300);
  EXPECT_FALSE(m.drag_begin(art, arr, Win::LtList, 501, 350));
  m.building.reset();
  m.drag_step(art, rx, ry, false);
  EXPECT_EQ(m.drag_win, mapwins::NO_DRAG);
}

TEST_F(MapWinsTest, TheListSelectsTheOverlaysLieutenant) {
  views::plan::set_lieutenant(s.plan_switches, 1);
  LtList l = LtList::open(art, arr, s.world, s.plan_switches, 800, 600);
  EXPECT_EQ(l.lieutenants, lts);
  // One row per lieutenant; their texts come from the process-wide names
  // table, which an earlier test may have loaded.
  EXPECT_EQ(l.list.rows.size(), 3u);
  EXPECT_EQ(l.list.selected, 1u);
  const auto [lx, ly] = l.list_at(art);
  EXPECT_EQ(std::pair(lx, ly), std::pair(400 + 8, 70 + 21 + 70));
  // The first press drops the list down, the second picks the third row.
  EXPECT_EQ(l.press(art, arr, s.plan_switches, lx + 3, ly + 5), (LtList::Pressed{true, false}));
  ASSERT_TRUE(l.list.open);
  EXPECT_EQ(l.zone(art, arr, lx + 3, row_y(l, 2)), mapwins::LIST + windows::List::ROWS);
  EXPECT_EQ(l.press(art, arr, s.plan_switches, lx + 3, row_y(l, 2)), (LtList::Pressed{true, false}));
  EXPECT_EQ(s.plan_switches.lieutenant, 2u);
  // A press elsewhere in the window folds a dropped list.
  l.press(art, arr, s.plan_switches, lx + 3, ly + 5);
  EXPECT_TRUE(l.list.open);
  EXPECT_EQ(l.press(art, arr, s.plan_switches, 402, 150), (LtList::Pressed{true, false}));  // its left border
  EXPECT_FALSE(l.list.open);
  EXPECT_EQ(l.press(art, arr, s.plan_switches, 10, 10), (LtList::Pressed{}));
}

TEST_F(MapWinsTest, APlayerWithoutLieutenantsGetsTheNoneRow) {
  session::Session empty;
  empty.world = test_support::tile_world(2, 2);
  plan_fx::add_gang(empty.world, 0);
  views::plan::set_lieutenant(empty.plan_switches, 5);
  LtList l = LtList::open(art, arr, empty.world, empty.plan_switches, 800, 600);
  EXPECT_EQ(l.list.rows, std::vector<std::string>{"None"});
  const auto [lx, ly] = l.list_at(art);
  l.press(art, arr, empty.plan_switches, lx + 3, ly + 5);
  l.press(art, arr, empty.plan_switches, lx + 3, ly + 5);
  EXPECT_EQ(empty.plan_switches.lieutenant, 5u);
}

TEST_F(MapWinsTest, HelpTooltipsAndTheMouseFollowTheWindows) {
  mapwins::MapWins& m = o.windows;
  m.lt_list = list_at(400, 70);
  m.sync_order();
  const auto [lx, ly] = m.lt_list->list_at(art);
  EXPECT_EQ(o.wins_help(art, s, lx + 3, ly + 5), 504);     // a row
  EXPECT_EQ(o.wins_help(art, s, 400 + 40, 75), 521);       // the title bar
  EXPECT_EQ(o.wins_help(art, s, 400 + 10, 75), 0);         // the close box: found, no page
  EXPECT_EQ(o.wins_help(art, s, 10, 10), std::nullopt);
  EXPECT_EQ(o.help_at(art, s, lx + 3, ly + 5), 504);
  EXPECT_EQ(o.wins_tooltip(art, s, lx + 3, ly + 5), Organiser::WinsTip{0});
  EXPECT_EQ(o.wins_tooltip(art, s, 10, 10), Organiser::WinsTip{});
  EXPECT_TRUE(o.takes_mouse(art, s, lx + 3, ly + 5));
  EXPECT_TRUE(o.wins_at(art, lx + 3, ly + 5));
  // Elsewhere: the plan panel, then the frame's tooltip zones, last first.
  o.money.acc_view = views::plan::View{0, 0, 50, 600};  // the accountant's plan at the left
  o.money.tips.zones = {{100, 500, 100, 50, 0, 0, 3, 31}, {150, 500, 100, 50, 0, 0, 4, 32}};
  EXPECT_EQ(o.help_at(art, s, 10, 10), maps::PLAN_HELP);
  EXPECT_EQ(o.help_at(art, s, 160, 510), 32);
  EXPECT_EQ(o.help_at(art, s, 110, 510), 31);
  EXPECT_EQ(o.help_at(art, s, 110, 300), 0);
  o.scaled = true;  // the zones are in the 800 layout
  EXPECT_EQ(o.help_at(art, s, 100, 410), 31);
  o.scaled = false;
  EXPECT_TRUE(o.takes_mouse(art, s, 10, 10));
  EXPECT_FALSE(o.takes_mouse(art, s, 110, 300));
  o.buttons.push_back({100, 300, 20, 20, Btn::nav(1)});
  EXPECT_TRUE(o.takes_mouse(art, s, 110, 310));
}

TEST_F(MapWinsTest, TheBuildingWindowAnswersOnlyWithoutTheWeekBox) {
  mapwins::MapWins& m = o.windows;
  auto& b = m.building.emplace();
  b.placed = true;
  b.geom = wd::Geom::make(100, 100, 200, 150, 800, 600);
  m.sync_order();
  EXPECT_EQ(o.wins_help(art, s, 200, 200), 507);  // its body
  EXPECT_EQ(o.wins_tooltip(art, s, 200, 200), Organiser::WinsTip{0});
  s.week_box = "week";
  EXPECT_EQ(o.wins_help(art, s, 200, 200), std::nullopt);
  EXPECT_EQ(o.wins_tooltip(art, s, 200, 200), Organiser::WinsTip{});
  EXPECT_TRUE(o.wins_at(art, 200, 200));  // it still covers the pointer
}

TEST_F(MapWinsTest, KeysGoToTheTeamNameThenTheSaveNameThenTheLegend) {
  // The team-name field while it is being edited takes the key, before the save name.
  people::TeamEdit& team = o.people.team_editor.emplace();
  team.active = true;
  o.pages.options.edit = pages::SaveEdit{"Nigh", 4};
  o.wins_key(s, 'a');
  EXPECT_EQ(team.text, "a");
  EXPECT_EQ(o.pages.options.edit->text, "Nigh");
  team.active = false;
  o.wins_key(s, 't');
  EXPECT_EQ(o.pages.options.save_name, pages::SaveEdit::buffer("Night"));
  EXPECT_EQ(team.text, "a");
  o.pages.options.edit.reset();
  o.windows.legend = legend_at(0, 0);
  o.windows.legend->focus = true;
  o.wins_key(s, 13);  // Enter leaves the legend's search field
  EXPECT_FALSE(o.windows.legend->focus);
  EXPECT_EQ(team.text, "a");
}

// The save name open on the options page but no longer typed in (Enter
// ended the typing): letters do not reach it, and F1 to F8 change the page.
// While it is typed in, the keys are its letters.
TEST_F(MapWinsTest, ASaveNameNotTypedInTakesNoKeys) {
  for (const bool typing : {true, false}) {
    SCOPED_TRACE(typing ? "typing" : "open, not typing");
    o.page = Page::Options;
    o.pages.options.save_name = pages::SaveEdit::buffer("Nigh");
    o.pages.options.edit = pages::SaveEdit{"Nigh", 4, typing};
    // The legend's search field, in focus: a key the name does not take
    // reaches it.
    o.windows.legend = legend_at(0, 0);
    o.windows.legend->focus = true;
    o.wins_key(s, 't');
    EXPECT_EQ(o.pages.options.edit->text, typing ? "Night" : "Nigh");
    EXPECT_EQ(o.pages.options.save_name, pages::SaveEdit::buffer(typing ? "Night" : "Nigh"));
    EXPECT_EQ(o.windows.legend->typed, typing ? "" : "T");
    o.windows.legend.reset();
    for (std::uint32_t f = 0; f < 8; ++f) {
      o.page = Page::Options;
      const auto r = o.hot_key(s, 0x70 + f, false, false);
      EXPECT_EQ(r.has_value(), !typing) << "F" << f + 1;
      if (!typing) {
        EXPECT_EQ(o.page, NAV_PAGES[f]) << "F" << f + 1;
      }
    }
  }
}

TEST_F(MapWinsTest, DrawingOpensWhatIsAskedAndRecordsTheScreen) {
  mapwins::MapWins& m = o.windows;
  gfx::Frame f(640, 480);
  m.lt_list_wanted = true;  // without the lieutenant overlay: dropped
  o.wins_draw(f, art, s);
  EXPECT_FALSE(m.lt_list_wanted);
  EXPECT_FALSE(m.lt_list);
  o.overlay_bits = 0x8;
  m.lt_list_wanted = true;
  m.legend_next = 1;
  o.wins_draw(f, art, s);
  ASSERT_TRUE(m.lt_list && m.legend);
  EXPECT_EQ(m.legend->variant, windows::legend::Variant::Controlled);
  EXPECT_EQ(m.legend_next, mapwins::NO_LEGEND);
  EXPECT_EQ(m.order, (std::vector<Win>{Win::Legend, Win::LtList}));
  EXPECT_EQ(m.screen_size, (std::pair<std::int32_t, std::int32_t>{640, 480}));
  EXPECT_EQ(m.lt_list->geom.right, 640 + 96);
}

}  // namespace
}  // namespace game::organiser
