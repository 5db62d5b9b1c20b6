/*
 * Drives the main loop's input routing and drawing: a test prepares the interface and session,
 * sends a press, release, key or organiser result, and then compares the interface state and the
 * calls that arrived. The organiser and most windows are doubles that write to one shared log, so
 * the order of delivery across windows can be checked. take() empties that log, so tests call it
 * just before the step they want to see alone. The lookup tables and placement sums are checked
 * first and last without the fixture. The interface scale is process-wide, so the fixture sets it
 * to 1 before and after each test.
 */
#include "game/loop/routing.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/gfx/art.hpp"
#include "game/loop/org_result.hpp"
#include "game/loop/render.hpp"
#include "game/loop/view/plan.hpp"
#include "game/views/plan/overlays.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "game/views/street/balloons.hpp"
#include "game/ui/uiscale.hpp"
#include "game/loop/views.hpp"
#include "game/loop/wins/popups.hpp"
#include "sim/world/world_fx.hpp"
#include "support/org_double.hpp"
#include "support/street_host.hpp"
#include "support/call_line.hpp"
#include "support/window_double.hpp"

namespace {

using game::loop::Win;
using game::loop::Target;
using sim::world::object::ObjId;
using Place = game::loop::popups::Place;

struct Routing : ::testing::Test {
  game::gfx::Art art;
  game::session::Session s;
  game::loop::Ui ui;
  test_support::CallLog rec;
  test_support::OrgDouble* org = nullptr;

  Routing() {
    org = test_support::install_organiser(ui, rec.calls);
    // Ten by eight blocks, which the plan draws as 320 by 256 pixels at 32 to a block. Tests count
    // on these sizes for which block a press hits.
    s.world.game.city.width = 10;
    s.world.game.city.height = 8;
    // The view starts at 4,45 with no scroll, so a frame point less 4,45 is the plan point.
    ui.plan_view = game::loop::PlanView{4, 45, 792, 530, 0, 0};
    game::ui::uiscale::set_scale(1);
  }
  ~Routing() override { game::ui::uiscale::set_scale(1); }
  // The result does not say whether the press was taken: the pause button and a row of the tagged
  // list both act on the press and still give false.
  bool click(std::int32_t x, std::int32_t y) { return game::loop::click(s, ui, art, {}, x, y); }
  void release(std::int32_t x, std::int32_t y) { game::loop::release(s, ui, art, x, y); }
  // A real street view, with no art, on a small city of the fixture's size.
  void open_street() {
    // Replaces the whole world, so objects have to be added after this call.
    s.world = test_support::tile_world(10, 8);
    test_support::open_bare_street(ui, s);
  }
  // A real popup for a new hood of a new gang on the street.
  game::loop::wins::PopupsWindow& popup_for_hood() {
    // Puts a new gang in slot 0 and its hood on tile 2,2, so the world must already have streets:
    // call open_street first.
    const ObjId id = plan_fx::member(s.world, plan_fx::Class::Hood, plan_fx::add_gang(s.world, 0), "t1f_a", 2, 2);
    EXPECT_TRUE(game::loop::wins::open_popup(ui.windows, ui.view.street, s, art, id, {}, 800, 600));
    return *game::loop::wins::popups_window(ui.windows);
  }
  // Matches the start of a call, so it finds the name whatever the arguments were.
  bool called(std::string_view name) const {
    return std::any_of(rec.calls.begin(), rec.calls.end(), [&](const std::string& c) { return c.starts_with(name); });
  }
};

TEST(RoutingTables, DragStartByZone) {
  using game::loop::DragStart;
  struct Case {
    std::int32_t zone;
    bool movable, resizable;
    std::optional<DragStart> want;
  };
  // Zone 402 needs a movable window and zones 1 to 8 a resizable one; zone 9 starts nothing even
  // with both. The last number is the pointer shape: the 11 for zone 402 turns up again as
  // ui.cursor when a title bar is pressed below.
  const Case cases[] = {
      {402, true, false, DragStart{2, false, false, false, 11}},
      {402, false, false, std::nullopt},
      {1, true, true, DragStart{1, false, true, false, 14}},
      {2, true, true, DragStart{1, false, false, true, 15}},
      {3, true, true, DragStart{0, true, true, false, 15}},
      {4, true, true, DragStart{0, true, false, true, 14}},
      {5, true, true, DragStart{1, false, false, false, 12}},
      {6, true, true, DragStart{0, true, false, false, 12}},
      {7, true, true, DragStart{0, false, true, false, 13}},
      {8, true, true, DragStart{0, false, false, true, 13}},
      {4, true, false, std::nullopt},
      {9, true, true, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(game::loop::drag_start(c.zone, c.movable, c.resizable), c.want) << c.zone;
}

TEST(RoutingTables, HelpPagesByZone) {
  struct Case {
    // A pointer to the lookup function, so one loop can check the tables of five windows.
    std::int32_t (*table)(std::int32_t);
    std::int32_t zone, page;
  };
  // The same zone means different pages in different windows: 402 is 521 in the lieutenants' list
  // and 506 in a popup, and 101 is 509 in the legend and 2 on the plan. Page 0 is the answer for a
  // zone without help, such as 7 in the log.
  const Case cases[] = {
      {game::loop::log_help, 9, 533},       {game::loop::log_help, 11, 523},     {game::loop::log_help, 100, 89},
      {game::loop::log_help, 102, 91},      {game::loop::log_help, 104, 540},    {game::loop::log_help, 109, 545},
      {game::loop::log_help, 410, 96},      {game::loop::log_help, 413, 98},     {game::loop::log_help, 7, 0},
      {game::loop::lt_list_help, 4499, 504}, {game::loop::lt_list_help, 402, 521}, {game::loop::legend_help, 8201, 503},
      {game::loop::legend_help, 101, 509},  {game::loop::popup_help, 402, 506},  {game::loop::popup_help, 103, 537},
      {game::loop::plan_help, 9, 500},      {game::loop::plan_help, 101, 2},     {game::loop::plan_help, 102, 0},
      {game::loop::plan_help, 117, 18},     {game::loop::plan_help, 410, 86},
  };
  for (const auto& c : cases) EXPECT_EQ(c.table(c.zone), c.page) << c.zone;
}

TEST(RoutingTables, PlanScrollCentresAWideViewAndClampsANarrowOne) {
  // The arguments are the wanted centre, the view's size and the map's size. A view wider than the
  // map ignores the centre: (320 - 800) / 2 = -240.
  EXPECT_EQ(game::loop::plan_scroll_for(100, 800, 320), -240);
  EXPECT_EQ(game::loop::plan_scroll_for(0, 128, 1280), -64);
  // A narrower view takes centre less half its size, kept within 96 pixels beyond either end of
  // the map. Here -500 - 64 = -564 becomes -96, and 5000 on the next line stops at 1248.
  EXPECT_EQ(game::loop::plan_scroll_for(-500, 128, 1280), -96);
  EXPECT_EQ(game::loop::plan_scroll_for(5000, 128, 1280), 1280 - 128 + 96);
  // Inside the limits nothing is clamped: 640 - 64 = 576.
  EXPECT_EQ(game::loop::plan_scroll_for(640, 128, 1280), 576);
}

TEST(RoutingTables, ToolbarHits) {
  game::loop::toolbar::Layout l;  // 800 x 600, a 288 x 24 toolbar
  struct Case {
    std::int32_t u, v, want;
  };
  // Buttons are 24 pixels wide from the left edge at 4, so 28 is the first pixel of 101 and 291
  // the last of 111. Pixel 292 gives 112, and from 293 on the bar has no button and answers 11. On
  // the right, 408 to 412 fill 664 to 783 in the same way. Above the bar the answer is 400, below
  // it 0.
  const Case cases[] = {{4, 22, 100}, {28, 40, 101}, {291, 22, 111}, {292, 22, 112}, {293, 22, 11}, {10, 10, 400},
                        {664, 21, 408}, {783, 45, 412}, {784, 45, 11}, {400, 100, 0}};
  for (const auto& c : cases) EXPECT_EQ(game::loop::toolbar::hit(l, 4, c.u, c.v), c.want) << c.u << "," << c.v;
}

TEST_F(Routing, TheMergerQuestionTakesEveryPressAndClosesWhenAnswered) {
  auto& m = test_support::WindowDouble::push(ui.windows, Win::Merger, Place{100, 100, 50, 50}, &rec.calls);
  // The organiser is open under the box, so a press that slipped past the box would show up as an
  // organiser call.
  ui.organiser->open(s, false);
  rec.take();
  EXPECT_TRUE(click(300, 300));  // outside the box, over the organiser
  EXPECT_EQ(rec.take(), std::vector<std::string>{"merger_press(300,300)"});
  release(300, 300);
  EXPECT_EQ(rec.take(), std::vector<std::string>{"merger_release(300,300)"});
  EXPECT_EQ(ui.windows.count(Win::Merger), 1);
  // The close comes with the release's answer, so the box must survive the press and go away
  // afterwards.
  m.release_answer = game::loop::WinPress{.taken = true, .close = true};
  EXPECT_TRUE(click(120, 120));
  release(120, 120);
  // The full log also shows the order: the window is told it closed after it has handled the
  // release.
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"merger_press(120,120)", "merger_release(120,120)", "merger_closed()"}));
  EXPECT_EQ(ui.windows.count(Win::Merger), 0);
}

TEST_F(Routing, ToolbarPressesPlayNoClickAndWindowsDo) {
  EXPECT_FALSE(click(10, 30));  // button 100: pause
  EXPECT_TRUE(ui.paused);
  // The toolbar stays marked as held until the release, wherever the press's action led.
  EXPECT_TRUE(ui.toolbar_down);
  release(10, 30);
  EXPECT_FALSE(ui.toolbar_down);
  // The double reports zone 402, a title bar, for points inside it, so the press at 320,310 should
  // start a move of the log.
  test_support::WindowDouble::push(ui.windows, Win::Log, Place{300, 300, 100, 100}, &rec.calls).inner_zone = 402;
  EXPECT_TRUE(click(320, 310));
  EXPECT_EQ(ui.drag.target, Target::Log);
  EXPECT_EQ(ui.cursor, 11);
}

TEST_F(Routing, AWeekBoxStopsPopupDragsButNotTheQuitBox) {
  ui.in_street = true;
  open_street();
  const auto& popup = popup_for_hood();
  // A point of the popup that starts a drag.
  std::optional<std::pair<std::int32_t, std::int32_t>> grip;
  // The scan covers the popup's top 30 rows and takes the first point whose zone starts a drag, so
  // the test does not depend on the popup's exact layout.
  const Place at = *popup.place(0);
  for (std::int32_t y = at.y; y < at.y + 30 && !grip; ++y)
    for (std::int32_t x = at.x; x < at.x + at.w && !grip; ++x)
      if (game::loop::drag_start(popup.zone(0, x, y), true, true)) grip = {x, y};
  ASSERT_TRUE(grip);
  click(grip->first, grip->second);
  EXPECT_EQ(ui.drag.target, Target::Popup);
  release(grip->first, grip->second);
  // Clears what the first press left, so a target seen at the end could only come from the second
  // press.
  ui.drag = {};
  // From here a week box is up. The same press at the same point must no longer start a drag.
  s.week_box = "Week 2 has ended. (3 steps, 0 not reproduced yet)";
  click(grip->first, grip->second);
  EXPECT_FALSE(ui.drag.target.has_value());
}

// A press on the tagged list: a person's row opens his popup, the close
// button closes the list, a press it does not take goes on to the rest.
TEST_F(Routing, TheTaggedListsAnswersOpenAPopupOrCloseTheList) {
  open_street();
  auto& list = test_support::WindowDouble::push(ui.windows, Win::Tagged, Place{90, 90, 100, 100}, &rec.calls);
  list.inner_zone = 100;  // a row, which starts no drag
  const ObjId hood = plan_fx::member(s.world, plan_fx::Class::Hood, plan_fx::add_gang(s.world, 0), "t1f_a", 2, 2);
  // Answer 4 with an object is a person's row: the loop, not the list, opens the popup for that
  // object.
  list.press_answer = {.taken = true, .answer = 4, .object = hood};
  rec.take();
  EXPECT_FALSE(click(100, 100));
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"tagged_press(100,100)"}));
  const auto* popups = game::loop::wins::popups_window(ui.windows);
  ASSERT_TRUE(popups);
  ASSERT_EQ(popups->count(), 1);
  EXPECT_EQ(popups->list().list[0].object, hood);
  release(100, 100);
  // Not taken: the plan under it takes the press (block 3, 1).
  list.press_answer = {};
  // Kind 2 is set beforehand so that a change to 0 proves the press reached the plan. The frame
  // point 100,100 is plan point 96,55, and at 32 pixels to a block that is block 3,1.
  ui.plan_press = game::loop::PlanPress{2, 0, 0, 0, 0};
  click(100, 100);
  EXPECT_EQ(ui.plan_press.kind, 0);
  EXPECT_EQ(ui.plan_press.a, 3);
  EXPECT_EQ(ui.plan_press.b, 1);
  // A press that went through to the plan leaves the list open.
  EXPECT_EQ(ui.windows.count(Win::Tagged), 1);
  release(100, 100);
  list.press_answer = {.taken = true, .close = true, .answer = 2};
  // A fresh PlanPress has kind 2, the value checked at the end of the test.
  ui.plan_press = game::loop::PlanPress{};
  rec.take();
  EXPECT_TRUE(click(100, 100));
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"tagged_press(100,100)", "tagged_closed()"}));
  EXPECT_EQ(ui.windows.count(Win::Tagged), 0);
  EXPECT_EQ(ui.plan_press.kind, 2);  // the press stopped at the list
}

// The help window over the plan and over the organiser: its title bar
// starts a move, its close button shuts it, its inside takes the press.
TEST_F(Routing, TheHelpWindowMovesClosesAndTakesPresses) {
  // The same steps and results for both: the help window lies above whichever of the two is
  // showing.
  for (const bool organiser : {false, true}) {
    SCOPED_TRACE(organiser);
    org->organiser = organiser;
    ui.plan_press = game::loop::PlanPress{};
    // A new window for each pass. The close at the end of the first pass leaves none behind, so
    // the counts hold in the second.
    auto& help = test_support::WindowDouble::push(ui.windows, Win::Help, Place{90, 90, 100, 100}, &rec.calls);
    help.inner_zone = 402;
    help.press_answer = {.taken = true, .answer = 402};
    EXPECT_TRUE(click(100, 100));
    EXPECT_EQ(ui.drag.target, Target::Help);
    release(100, 100);
    EXPECT_FALSE(ui.drag.target.has_value());
    // A zone that starts no drag: the press is taken and the window stays where it is, still open.
    help.inner_zone = 9;
    help.press_answer = {.taken = true, .answer = 9};
    EXPECT_TRUE(click(100, 100));
    release(100, 100);
    EXPECT_EQ(ui.windows.count(Win::Help), 1);
    help.inner_zone = 400;
    help.press_answer = {.taken = true, .close = true, .answer = 400};
    rec.take();
    EXPECT_TRUE(click(100, 100));
    release(100, 100);
    EXPECT_EQ(ui.windows.count(Win::Help), 0);
    EXPECT_EQ(ui.plan_press.kind, 2);  // no press reached the plan
    // The log was emptied before the closing press, so this covers that press and its release.
    EXPECT_FALSE(called("org_click"));
  }
}

// The press the street view gets is a double click when it follows a
// release quickly, and latches the double click for a while.
TEST_F(Routing, AQuickSecondPressIsADoubleClickAndAThirdIsNot) {
  ui.in_street = true;
  open_street();
  // Sets the interval here, so the result does not hang on the system's own double-click time. The
  // presses below follow each other well within it.
  ui.double_click.interval_ms = 500;
  game::views::street::SKEW += 10;  // the views' clock past its start
  // Presses the street once and reports whether that counted as a double click, seen by the latch
  // time having changed. The press has to reach the street view either way.
  auto dbl = [&] {
    const std::uint64_t latched = ui.double_click.latch_until;
    click(400, 300);
    EXPECT_TRUE(ui.street_press);
    return ui.double_click.latch_until != latched;
  };
  EXPECT_FALSE(dbl());
  release(400, 300);
  EXPECT_TRUE(dbl());
  release(400, 300);
  // The double click uses up the first two presses, so a quick third one starts afresh as a single
  // press.
  EXPECT_FALSE(dbl());
}

TEST_F(Routing, AReleaseReachesTheWindowsTheOrganiserAndTheAreasInTurn) {
  // The windows lie in the top corner, away from the release at 300,200. They must still hear of
  // it, since a drag may end outside the window it began in.
  test_support::WindowDouble::push(ui.windows, Win::Log, Place{0, 0, 10, 10}, &rec.calls);
  test_support::WindowDouble::push(ui.windows, Win::Tagged, Place{0, 0, 10, 10}, &rec.calls);
  test_support::WindowDouble::push(ui.windows, Win::Building, Place{0, 0, 10, 10}, &rec.calls);
  test_support::WindowDouble::push(ui.windows, Win::Building, Place{20, 0, 10, 10}, &rec.calls);
  org->organiser = true;
  // A rooftop area from tile (10, 5) to (24, 19), away from the release.
  game::loop::RoofState roof;
  roof.screen = Place{400, 300, 400, 300};
  roof.map_tx = roof.map_ty = 50;
  ui.view.roof.open(roof);
  // The first call fixes one corner and the second moves the other. At 20 pixels to a tile and 5
  // tiles to a block, tiles 10,5 to 24,19 are blocks 2,1 to 4,3.
  ui.view.roof.area_drag(400 + 10 * 20, 300 + 5 * 20);
  ui.view.roof.area_drag(400 + 24 * 20, 300 + 19 * 20);
  // The player's lieutenant, selected, may paint every block.
  s.world = test_support::tile_world(10, 8);
  const auto gang = plan_fx::add_gang(s.world, 0);
  const auto lt = plan_fx::member(s.world, plan_fx::Class::Lieutenant, gang, "t1f_a", 0, 0);
  auto& grid = s.world.obj_mut(lt).data.get<plan_fx::Class::Lieutenant>()->grid;
  // Ten by eight blocks at one bit each make the 10 bytes set below.
  grid.w = 10, grid.h = 8;
  grid.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>(10, 0));
  for (auto& b : s.world.game.city.blocks.iter_mut()) b.presence[0] = 1;
  game::views::plan::set_lieutenant(s.plan_switches, 0);
  // Index 0 has to lead to this lieutenant, because the release paints into the selected one's
  // grid.
  ASSERT_EQ(game::loop::view::selected_lieutenant(s), lt);
  // Bit 3 is the lieutenant overlay, without which a release paints nothing, as the last part of
  // the test shows.
  ui.view_flags = 1u << 3;
  // Starts at block 3,4. The release at 300,200 is plan point 296,155, so the other corner becomes
  // 296 / 32 = 9 and 155 / 32 = 4, replacing the 1,2 given here.
  ui.plan_area = {true, 3, 4, 1, 2};
  release(300, 200);
  // Two building windows are open but the log has a single building_release: the loop sends one
  // for the kind, not one for each window.
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"log_release(300,200)",
                                                 "tagged_release(300,200)", "building_release(300,200)",
                                                 "org_release(300,200)"}));
  // The rooftop's blocks (2, 1) to (4, 3), then the plan's (3, 4) to (9, 4):
  // the view drag moved the second corner to (9, 4).
  EXPECT_EQ(ui.title_text, "Lieutenant's Area: 7 block(s) toggled");
  // Goes over the whole city, so a block painted by mistake fails the test as surely as one left
  // out.
  for (std::int32_t y = 0; y < 8; ++y)
    for (std::int32_t x = 0; x < 10; ++x)
      EXPECT_EQ(game::views::plan::area_cell(s.world, lt, x, y),
                (x >= 2 && x <= 4 && y >= 1 && y <= 3) || (x >= 3 && y == 4))
          << x << "," << y;
  EXPECT_FALSE(ui.plan_area.on);
  // Without the lieutenant overlay the areas are not painted.
  ui.view_flags = 0;
  ui.title_text.clear();
  ui.plan_area.on = true;
  ui.windows.close_all(s, Win::Tagged);
  ui.windows.close_all(s, Win::Log);
  ui.windows.close_all(s, Win::Building);
  // Drops the lines that closing the windows wrote, so the check below sees the release alone.
  rec.take();
  org->organiser = false;
  release(300, 200);
  EXPECT_TRUE(rec.take().empty());
  // The rooftop drag is over although nothing was painted this time.
  EXPECT_FALSE(ui.view.roof.state()->area_dragging);
  EXPECT_EQ(ui.title_text, "");
}

TEST_F(Routing, HeadquartersCentreTakesTheLastGangForAPlayerPastThem) {
  using sim::world::object::Class;
  s.world.objects = sim::world::object_store::ObjectStore({world_fx::obj(Class::Gang, 1), world_fx::obj(Class::Gang, 2)});
  // The second gang's headquarters, at tile 10,20; the first gang's are left for the last part of
  // the test.
  s.world.objects.get_mut(1)->data.get<Class::Gang>()->pos_2d0 = {10, 20, 0, 0};
  for (sim::world::object::ObjId g : {0u, 1u}) {
    sim::world::GangSlot slot;
    slot.gang = g;
    s.world.gang_slots.push_back(slot);
  }
  ui.plan_view.w = ui.plan_view.h = 128;  // narrower than the map: the scroll follows the centre
  // With two gangs the valid slots are 0 and 1, so players 2 and 7 fall back to slot 1 and must
  // give the same centre as player 1.
  for (std::uint8_t player : {1, 2, 7}) {
    s.world.player_gang = player;
    // The result is the vertical centre in plan pixels: (1920 + 48) / 15 = 131, the middle of tile
    // 20. The offsets below are the centre less half the 128-pixel view, so 67 - 64 = 3 across and
    // 131 - 64 = 67 down.
    EXPECT_EQ(game::loop::hq_centre(s, ui), (96 * 20 + 48) / 15) << int(player);
    EXPECT_EQ(ui.plan_view.off_x, (96 * 10 + 48) / 15 - 64) << int(player);
    EXPECT_EQ(ui.plan_view.off_y, (96 * 20 + 48) / 15 - 64) << int(player);
  }
  s.world.player_gang = 0;  // a gang without headquarters
  // A negative x means no headquarters. The position is then not used and the answer is a fixed
  // 512.
  s.world.objects.get_mut(0)->data.get<Class::Gang>()->pos_2d0.x = -1;
  EXPECT_EQ(game::loop::hq_centre(s, ui), 512);
}

TEST_F(Routing, PlanPressesOnAndOffTheMap) {
  ui.view_flags = 1u << 3;
  click(4 + 40, 45 + 70);  // plan point (40, 70): block (1, 2)
  // Kind 0 is a press on the map. It holds the block and then the tile: 40 * 15 / 96 = 6 and 70 *
  // 15 / 96 = 10, rounded down.
  EXPECT_EQ(ui.plan_press, (game::loop::PlanPress{0, 1, 2, 40 * 15 / 96, 70 * 15 / 96}));
  EXPECT_TRUE(ui.plan_area.on);
  // Cleared so that the next press would have to start an area itself for the last check to fail.
  ui.plan_area = {};
  click(4 + 400, 45 + 70);  // block 12 lies beyond the 10 blocks
  // Kind 2 is a press that hit nothing, and it starts no area even with the overlay on.
  EXPECT_EQ(ui.plan_press.kind, 2);
  EXPECT_FALSE(ui.plan_area.on);
}

TEST_F(Routing, EscapeEndsAPickBeforeTouchingTheColumn) {
  ui.organiser->open(s, false);
  // Result 4 begins a pick on the map and keeps its last two numbers in ui.picked.
  game::loop::org_result(s, ui, game::loop::OrgResult{4, 0, 7, 9});
  ASSERT_TRUE(ui.picking.has_value());
  EXPECT_EQ(ui.picked, (std::array<std::uint64_t, 2>{7, 9}));
  rec.take();
  game::loop::esc(s, ui);
  EXPECT_FALSE(ui.picking.has_value());
  EXPECT_TRUE(org->organiser);
  // Escape brings the organiser back from where the pick had parked it and does nothing else to
  // it.
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"unpark_organiser(0,0,0,0,1)"}));
}

TEST_F(Routing, OrganiserResults) {
  game::loop::org_result(s, ui, game::loop::OrgResult{4, 0, 1, 2});  // nothing open: nothing changes
  EXPECT_FALSE(ui.picking.has_value());
  ui.organiser->open(s, false);
  s.processing_pending = false;
  // Result 1 closes the organiser, and the week starts only if processing is pending: here it is
  // not, and further down the same result with the flag set starts the run.
  game::loop::org_result(s, ui, game::loop::OrgResult{1});
  EXPECT_FALSE(org->organiser);
  EXPECT_FALSE(ui.week_run);
  EXPECT_EQ(ui.layer_switch, 0);
  ui.organiser->open(s, false);
  s.processing_pending = true;
  game::loop::org_result(s, ui, game::loop::OrgResult{1});
  EXPECT_TRUE(ui.week_run);
  game::loop::org_result(s, ui, game::loop::OrgResult{5});
  game::loop::org_result(s, ui, game::loop::OrgResult{5});
  EXPECT_FALSE(ui.help_mode);
  ui.organiser->open(s, false);
  game::loop::org_result(s, ui, game::loop::OrgResult{2});
  // Result 2 just files a request, so the organiser stays open, unlike with result 3 below.
  EXPECT_EQ(ui.game_end_request, (game::loop::GameEnd{2, 0, 0}));
  EXPECT_TRUE(org->organiser);
  rec.take();
  game::loop::org_result(s, ui, game::loop::OrgResult{6});
  EXPECT_EQ(rec.take(), std::vector<std::string>{"org_autosave_done(1)"});
  // With png_run set, result 3 ends the session at once and carries its second number, 4, into the
  // Over phase.
  ui.png_run = true;
  game::loop::org_result(s, ui, game::loop::OrgResult{3, 4});
  EXPECT_EQ(s.phase, (game::session::Phase{game::session::Over{1, 4}}));
  EXPECT_FALSE(org->organiser);
}

TEST_F(Routing, PointerShapeHidesAtSpeedAndUsesUiUnitsAtScaleTwo) {
  s.set_speed(5);
  // At speed 5 the pointer is hidden, shown as -1. Pausing brings it back although the speed is
  // unchanged.
  EXPECT_EQ(game::loop::cursor_at(s, ui, art, 800, 600, 400, 300), -1);
  ui.paused = true;
  EXPECT_EQ(game::loop::cursor_at(s, ui, art, 800, 600, 400, 300), 10);
  test_support::WindowDouble::push(ui.windows, Win::Log, Place{100, 100, 50, 50}, nullptr).inner_zone = 402;
  EXPECT_EQ(game::loop::cursor_at(s, ui, art, 800, 600, 210, 210), 10);  // scale 1: no window there
  game::ui::uiscale::set_scale(2);
  // The same frame point as before: halved to 105,105 it falls inside the log's box at 100 to 150,
  // while at scale 1 the point 210,210 lay outside.
  EXPECT_EQ(game::loop::cursor_at(s, ui, art, 1600, 1200, 210, 210), 11);  // (105, 105): the log's title bar
}

TEST_F(Routing, ToolbarPicksAndOverlays) {
  // Button 104 pressed twice ends with no pick. After 103, however, 104 leaves a pick that is not
  // a rooftop one, so a different button takes over the pick instead of cancelling it.
  game::loop::toolbar_act(s, ui, 1, 104, art, 800, 600);
  game::loop::toolbar_act(s, ui, 1, 104, art, 800, 600);
  EXPECT_FALSE(ui.view_pick.has_value());
  game::loop::toolbar_act(s, ui, 1, 103, art, 800, 600);
  game::loop::toolbar_act(s, ui, 1, 104, art, 800, 600);
  ASSERT_TRUE(ui.view_pick.has_value());
  EXPECT_FALSE(ui.view_pick->rooftop);
  // The street view's width turned into plan pixels in 12-bit fixed point: 792 * 4096 / 192 =
  // 16896, times 32 / 5 is 108134, and shifted down that is 26. The 32 / 5 is a block's pixels
  // over its tiles.
  EXPECT_EQ(ui.view_pick->w, ((792 * 4096 / 192) * 32 / 5) >> 12);
  // With 0 in place of 1 as the third argument, the overlay buttons leave the flags at 0.
  for (std::int32_t b = 110; b <= 117; ++b) game::loop::toolbar_act(s, ui, 0, b, art, 800, 600);
  EXPECT_EQ(ui.view_flags, 0u);
  game::loop::toolbar_act(s, ui, 1, 110, art, 800, 600);  // overlay 7: controlled areas
  EXPECT_EQ(ui.view_flags, 1u << 5);
  s.world.player_gang = 8;
  const std::uint32_t v_08 = s.world.game.settings.v_08;
  game::loop::toolbar_act(s, ui, 0, 412, art, 800, 600);
  EXPECT_TRUE(ui.log_switch);
  EXPECT_EQ(s.world.game.settings.v_08, v_08);  // no player: no settings byte
}

TEST_F(Routing, RooftopOpensAndMovesWithinItsMargins) {
  ui.screen_w = 800, ui.screen_h = 600;
  game::loop::open_rooftop(s, ui, art, 0, 0, 4);
  ASSERT_NE(ui.view.roof.state(), nullptr);
  // A copy, taken before the keys below move the view's own state.
  const game::loop::RoofState r = *ui.view.roof.state();
  EXPECT_FALSE(r.marker.has_value());
  EXPECT_EQ(r.screen, (Place{4, 45, 792, 551}));
  EXPECT_EQ(r.map_tx, 50);
  EXPECT_EQ(r.margin_x, 20);  // ((792 / 20) >> 1) + 1, a multiple of 5
  // The height goes the same way as the width: ((551 / 20) >> 1) + 1 = 14, rounded up to 15.
  EXPECT_EQ(r.margin_y, 15);
  // Block 0 is centred, so the origin lies half the view's 792 pixels to the left of the map.
  EXPECT_EQ(r.origin_x, -396);
  // More right-arrow presses than the way needs. The key counts as used even once the view has
  // stopped at its limit.
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(game::loop::rooftop_key(s, ui, 0x27));
  // The limit is the map and its margin less the view: 20 * 70 - 792 = 608.
  EXPECT_EQ(ui.view.roof.state()->origin_x, 20 * (50 + 20) - 792);
  EXPECT_TRUE(game::loop::rooftop_key(s, ui, 'H'));  // no headquarters: used, nothing moves
  EXPECT_FALSE(game::loop::rooftop_key(s, ui, 'Q'));
  // Switching the view drops the rooftop's state and comes back to the plan.
  game::loop::switch_view(s, ui);
  EXPECT_EQ(ui.view.roof.state(), nullptr);
  EXPECT_EQ(game::loop::current_view(ui), game::loop::ViewKind::plan);
}

// The plan's frame is drawn by the loop itself; with the organiser open
// the organiser alone draws.
TEST_F(Routing, FrameOrderOnThePlanAndWithTheOrganiser) {
  // A marker colour put in every pixel before a frame, so the test can tell whether the loop drew
  // anything.
  constexpr std::uint32_t MARK = 0x123456;
  game::gfx::Frame f(800, 600);
  std::fill(f.pixels.begin(), f.pixels.end(), MARK);
  rec.take();
  game::loop::render(f, art, s, ui, {});
  EXPECT_TRUE(rec.take().empty());
  EXPECT_TRUE(std::any_of(f.pixels.begin(), f.pixels.end(), [](std::uint32_t p) { return p != MARK; }));
  ui.organiser->open(s, false);
  std::fill(f.pixels.begin(), f.pixels.end(), MARK);
  rec.take();
  game::loop::render(f, art, s, ui, {});
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"org_draw()"}));
  // The double draws no pixels, so an untouched frame proves the loop did not paint the plan
  // beneath the organiser.
  EXPECT_TRUE(std::all_of(f.pixels.begin(), f.pixels.end(), [](std::uint32_t p) { return p == MARK; }));
}

TEST_F(Routing, TitleShowsANewTextForFourSeconds) {
  ui.title_text = "Go to: pick a place";
  // stamp notes when the text changed. Stamped at 1000 it shows until 4999 and is gone at 5000.
  game::loop::stamp(ui, 1000);
  EXPECT_EQ(game::loop::title(ui, 4999), "Go to: pick a place");
  EXPECT_EQ(game::loop::title(ui, 5000), "");
  ui.paused = true;
  game::loop::stamp(ui, 6000);
  // The old text is still stored but unchanged, so this stamp does not start it again and "Paused"
  // shows.
  EXPECT_EQ(game::loop::title(ui, 6001), "Paused");
  ui.title_text = "Lieutenant's Area: 3 block(s) toggled";
  game::loop::stamp(ui, 7000);
  // A new text goes before "Paused" for its own four seconds.
  EXPECT_EQ(game::loop::title(ui, 7001), "Lieutenant's Area: 3 block(s) toggled");
}

TEST(PlanLabel, StaysInsideTheView) {
  const game::loop::PlanView p{0, 0, 200, 100, 0, 0};
  // A label 40 wide at 190 would run past the view's right edge at 200, so it is moved left until
  // it ends there.
  const auto right = game::loop::plan_label_place("Bank", 40, 12, p, 190, 50, 0);
  EXPECT_EQ(right.x + right.w, 200);
  // At height 5 there is no room above the point, so the label stops at the view's top.
  const auto top = game::loop::plan_label_place("Bank", 40, 12, p, 50, 5, 0);
  EXPECT_EQ(top.y, 0);
  // Shown for 4000 ms from the time passed in, here 0.
  EXPECT_EQ(top.until, 4000u);
}

}  // namespace
