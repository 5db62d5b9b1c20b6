// The scripted steps on a small session: what each step asks of the
// routing and the windows, in order, and the lines it prints.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "base/text.hpp"
#include "game/loop/clock.hpp"
#include "game/gfx/art.hpp"
#include "game/loop/routing.hpp"
#include "game/loop/scripted.hpp"
#include "game/loop/wins/popups.hpp"
#include "game/session/session.hpp"
#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/week/access.hpp"
#include "support/org_double.hpp"
#include "support/scoped.hpp"
#include "support/street_host.hpp"
#include "support/street_world.hpp"
#include "support/call_line.hpp"
#include "support/window_double.hpp"

namespace {

using fix_fx::Builder;
using sim::world::object::Class;
using sim::world::object::ObjId;
using Place = game::loop::popups::Place;
using Lines = std::vector<std::string>;

struct Steps : ::testing::Test {
  game::session::Session s;
  game::gfx::Art art;
  game::loop::Ui ui;
  game::gfx::Frame frame{800, 600};
  test_support::CallLog rec;
  test_support::OrgDouble* org = nullptr;
  Lines lines;
  std::vector<std::string> args;
  std::optional<game::loop::scripted::Run> current;
  ObjId gang = 0, lt = 0;

  Steps() {
    Builder b;
    gang = b.add(Class::Gang, 11);
    lt = b.add(Class::Lieutenant, 12);
    b.own(gang, "t1f_a", lt);
    s.world = b.world();
    s.world.gang_slots.resize(1);
    s.world.gang_slots[0].gang = gang;
    s.world.game.city.width = 4;
    s.world.game.city.height = 4;
    org = test_support::install_organiser(ui, rec.calls);
    ui.plan_view = game::loop::PlanView{4, 45, 792, 530, 0, 0};
  }
  game::loop::scripted::Run& run(std::vector<std::string> extra) {
    args = {"tolvane"};
    args.insert(args.end(), extra.begin(), extra.end());
    lines.clear();
    rec.take();
    current.emplace(game::loop::scripted::Run{args, s, art, ui, 800, 600, 1,
                                        [this](std::string_view l) { lines.emplace_back(l); }, &frame, {}});
    return *current;
  }
  // The calls recorded, without those of composing a frame.
  Lines recorded() {
    Lines out;
    for (std::string& c : rec.take())
      if (!is_compose(c)) out.push_back(std::move(c));
    return out;
  }
  static bool is_compose(const std::string& c) {
    for (const char* n : {"tooltips_draw(", "draw("})
      if (c.rfind(n, 0) == 0) return true;
    return false;
  }
};

TEST_F(Steps, RooftopAtTheHeadquartersOrAGivenTile) {
  s.world.game.city.width = 40;
  s.world.game.city.height = 32;
  // The calls, then the open rooftop's origin and whether it has a marker.
  auto opened = [&](std::vector<std::string> a) {
    ui.view.roof.take();
    game::loop::scripted::rooftop_step(run(std::move(a)));
    Lines out = recorded();
    if (const game::loop::RoofState* r = ui.view.roof.state())
      out.push_back(base::cat("roof(", r->origin_x, ",", r->origin_y, ",", r->marker ? 1 : 0, ")"));
    return out;
  };
  // Without headquarters the point is (9600, 7680); the rooftop opens
  // without a street frame marker.
  EXPECT_EQ(opened({"--in-rooftop"}), (Lines{"roof(-386,-265,0)"}));
  EXPECT_EQ(opened({"--in-rooftop", "--roof-at", "20,30"}), (Lines{"roof(14,335,0)"}));
  sim::week::gang_data_mut(s.world, 0).pos_2d0.x = 20;
  sim::week::gang_data_mut(s.world, 0).pos_2d0.y = 30;
  EXPECT_EQ(opened({"--in-rooftop", "--roof-at", "x"}), (Lines{"roof(14,335,0)"}));
  EXPECT_EQ(opened({"--roof-at", "20,30"}), Lines{});
}

TEST_F(Steps, StreetCurrentAndCentred) {
  game::loop::scripted::Run* r = &run({"--in-street", "--street-at", "2,3"});
  game::loop::scripted::street_step(*r);  // no street view
  EXPECT_FALSE(ui.in_street);
  EXPECT_TRUE(recorded().empty());

  s.world.game.city = test_support::tile_world(4, 4).game.city;
  test_support::open_bare_street(ui, s);
  r = &run({"--select-lieutenant", "x", "--street-at", "2,3"});
  game::loop::scripted::street_step(*r);
  EXPECT_TRUE(ui.in_street);
  const auto st = ui.view.street.info();
  EXPECT_EQ(std::pair(st.origin_x, st.origin_y), ui.view.street.centred_origin(s, 240, 336));
  EXPECT_TRUE(lines.empty());

  ui.in_street = false;
  r = &run({"--street-at", "2"});
  game::loop::scripted::street_step(*r);
  EXPECT_FALSE(ui.in_street);
  EXPECT_TRUE(recorded().empty());
}

TEST_F(Steps, ClicksPressAndReleaseOnAComposedFrame) {
  constexpr std::uint32_t MARK = 0x123456;
  std::fill(frame.pixels.begin(), frame.pixels.end(), MARK);
  game::loop::scripted::click_step(run({"--click", "10,10!;x;5,5>50,60"}));
  EXPECT_TRUE(rec.take().empty());
  EXPECT_TRUE(std::any_of(frame.pixels.begin(), frame.pixels.end(), [](std::uint32_t p) { return p != MARK; }));
}

// Right presses go to the organiser when it is open, else to the popups
// unless the plan is current; items that do not read are skipped.
TEST_F(Steps, RightClicksGoToTheOrganiserOrThePopups) {
  EXPECT_EQ(game::loop::scripted::right_clicks("10,10;x;;-3,+4;5,5!"),
            (std::vector<game::loop::scripted::Point>{{10, 10}, {-3, 4}}));
  game::loop::scripted::right_click_step(run({"--right-click", "10,10"}));  // the plan
  EXPECT_EQ(recorded(), Lines{});
  EXPECT_EQ(lines, Lines{"right click 10,10: nothing"});
  s.world.game.city = test_support::tile_world(4, 4).game.city;
  test_support::open_bare_street(ui, s);
  ui.in_street = true;
  ASSERT_TRUE(game::loop::wins::open_popup(ui.windows, ui.view.street, s, art, lt, {}, 800, 600));
  const Place at = *ui.windows.place(game::loop::Win::Popup, 0);
  const std::string in = base::cat(at.x + 10, ",", at.y + 10), out = base::cat(at.x > 400 ? 1 : 799, ",", at.y + 10);
  game::loop::scripted::right_click_step(run({"--right-click", in + ";" + out}));
  EXPECT_EQ(recorded(), Lines{});
  EXPECT_EQ(lines, (Lines{"right click " + in + ": a popup", "right click " + out + ": nothing"}));
  org->organiser = true;
  game::loop::scripted::right_click_step(run({"--right-click", "10,10"}));
  EXPECT_EQ(recorded(), (Lines{"org_draw()", "org_right_press(10,10)"}));  // composed with the organiser
  EXPECT_EQ(lines, Lines{"right click 10,10: nothing"});
  org->org_right_press_answer = true;
  game::loop::scripted::right_click_step(run({"--right-click", "10,10"}));
  EXPECT_EQ(lines, Lines{"right click 10,10: the organiser"});
}

// The organiser settles between clicks; the street's glide is stepped
// until it arrives, or as far as the bound when it never does.
TEST_F(Steps, ClicksLetTheOrganiserSettleAndTheGlideFinish) {
  s.world.game.city = test_support::tile_world(4, 4).game.city;
  test_support::open_bare_street(ui, s);
  auto& view = *ui.view.street.window();
  view.view.x = 0, view.view.y = 0;
  // A target off the 4-pixel grid: the glide never stands on it.
  view.glide = game::views::street::Glide{1, 0, 2, 0};
  org->organiser = true;
  org->org_busy_answer = true;
  game::loop::scripted::click_step(run({"--click", "10,10"}));
  Lines got = recorded();
  EXPECT_EQ(std::count(got.begin(), got.end(), "org_update()"), 32);
  EXPECT_TRUE(ui.view.street.info().gliding);  // no arrival: the glide stays under way

  org->organiser = false;
  view.glide = game::views::street::Glide{400, 200, 2, 0};
  game::loop::scripted::click_step(run({"--click", "10,10"}));
  got = recorded();
  EXPECT_EQ(std::count(got.begin(), got.end(), "org_update()"), 0);
  EXPECT_FALSE(ui.view.street.info().gliding);
  EXPECT_EQ(std::pair(view.view.x, view.view.y), std::pair(400, 200));
}

TEST_F(Steps, DragsMoveAWindowAndFollowAHeldEdge) {
  test_support::WindowDouble::push(ui.windows, game::loop::Win::Building, Place{0, 0, 100, 50}, &rec.calls)
      .inner_zone = 402;
  ui.plan_press = game::loop::PlanPress{0, 0, 0, 1, 1};  // building windows stay open
  game::loop::scripted::drag_step(run({"--drag", "10,10:18,10;x;300,300:320,300"}));
  Lines steps;
  for (const std::string& c : recorded())
    if (c.rfind("building_set_geom(", 0) == 0) steps.push_back(c);
  // 0,0:8,0 passes 0, 2, 5 and 8, the window on the 4-pixel grid; the
  // release moves it once more.
  EXPECT_EQ(steps, (Lines{"building_set_geom(0,0,100,50,0)", "building_set_geom(4,0,100,50,0)",
                          "building_set_geom(4,0,100,50,0)", "building_set_geom(8,0,100,50,0)",
                          "building_set_geom(8,0,100,50,0)"}));
  EXPECT_EQ(lines, (Lines{"drag 10,10 -> 18,10: Building(0) frame at 8,0 client 100x50",
                          "drag 300,300 -> 320,300: no window drag"}));
  EXPECT_FALSE(ui.mouse_down);

  // A resize held at its limit (the window is lower than the least height)
  // answers where the pointer keeps the edge: the later points and the
  // release follow that correction.
  ui.windows.close_all(s, game::loop::Win::Building);
  test_support::WindowDouble::push(ui.windows, game::loop::Win::Building, Place{0, 0, 100, 50}, &rec.calls)
      .inner_zone = 6;
  ui.plan_press = game::loop::PlanPress{0, 0, 0, 1, 1};
  game::loop::scripted::drag_step(run({"--drag", "95,10:103,10"}));
  steps.clear();
  for (const std::string& c : recorded())
    if (c.rfind("building_set_geom(", 0) == 0) steps.push_back(c);
  EXPECT_EQ(steps, (Lines(5, "building_set_geom(0,0,96,50,1)")));
  EXPECT_EQ(lines, (Lines{"drag 95,10 -> 92,10: Building(0) frame at 0,0 client 96x50"}));
}

TEST_F(Steps, KeysGoToTheOrganiserThenToTheViews) {
  org->organiser = true;
  game::loop::scripted::Run& r = run({"--keys", "0x10021,0xBF,65,", "--type", "a<"});
  game::loop::scripted::organiser_keys_step(r);
  game::loop::scripted::organiser_type_step(r);
  game::loop::scripted::view_keys_step(r);  // the organiser is open: no view keys
  EXPECT_EQ(recorded(), (Lines{"org_draw()", "org_hot_key(33,1,0)", "org_key(65569)", "org_key(65569)", "org_draw()",
                            "org_hot_key(191,0,0)", "org_draw()", "org_hot_key(65,0,0)", "org_key(65)", "org_key(65)",
                            "org_char(97)", "org_char(97)", "org_char(8)", "org_char(8)"}));
  EXPECT_TRUE(ui.help_mode);

  // A sub-window takes the typing, the edit keys (Home as 0x80) and Enter,
  // as the loop gives them; any other key does nothing and none reaches the
  // hot keys.
  org->org_sub_open_answer = true;
  org->org_edit_focus_answer = true;
  ui.help_mode = false;
  game::loop::scripted::Run& r2 = run({"--keys", "0xBF,0x24,13", "--type", "a<"});
  game::loop::scripted::organiser_keys_step(r2);
  game::loop::scripted::organiser_type_step(r2);
  EXPECT_EQ(recorded(), (Lines{"org_draw()", "org_draw()", "org_key(128)", "org_draw()", "org_key(13)", "org_key(97)",
                               "org_key(8)"}));
  EXPECT_FALSE(ui.help_mode);
}

TEST_F(Steps, AKeyThatClosesTheOrganiserHandsTheWholeListToTheViews) {
  org->organiser = true;
  org->org_hot_key_answer = game::loop::OrgResult{1};
  game::loop::scripted::Run& r = run({"--keys", "0x10021,0x24,0x2D,0x21", "--cursor", "100,100"});
  game::loop::scripted::organiser_keys_step(r);
  game::loop::scripted::view_keys_step(r);
  // One hot key closes it; the rest of step 10 is skipped, and the view
  // keys ignore the code with Control, pick a rooftop, switch (nothing to
  // switch to) and pick a street view.
  EXPECT_EQ(recorded(), (Lines{"org_draw()", "org_hot_key(33,1,0)", "close_organiser()"}));
  ASSERT_TRUE(ui.view_pick);
  EXPECT_FALSE(ui.view_pick->rooftop);
  game::loop::scripted::pointer_step(r);
  EXPECT_EQ(lines, Lines{"plan pick (street): size (26, 35), rectangle at Some((100, 100))"});

  ui.view_pick.reset();
  game::loop::scripted::Run& r2 = run({"--keys", "0x24"});
  game::loop::scripted::view_keys_step(r2);
  ASSERT_TRUE(ui.view_pick);
  EXPECT_TRUE(ui.view_pick->rooftop);
  game::loop::scripted::pointer_step(r2);  // no pointer: no line
  EXPECT_TRUE(lines.empty());

  // The rooftop takes its keys first.
  ui.view.roof.open(game::loop::RoofState{});
  ui.view_pick.reset();
  game::loop::scripted::Run& r3 = run({"--keys", "0x21,0xBF", "--hover", "7,8"});
  game::loop::scripted::view_keys_step(r3);
  EXPECT_FALSE(ui.view_pick);
  EXPECT_TRUE(ui.help_mode);
  game::loop::scripted::pointer_step(r3);
  EXPECT_EQ(lines, Lines{"rooftop pick (street): size Some((0, 0)), rectangle at None"});
}

// The clock's speed keys step the street week's speed as the loop's keys
// do, one level a key, and Backspace goes back to speed 1.
TEST_F(Steps, SpeedKeysStepTheClock) {
  ui.clock.emplace(std::vector<formats::spr::Sprite>{}, std::vector<formats::spr::Sprite>{}, 800, 600);
  s.set_speed(1);
  struct Case {
    const char* keys;
    std::uint8_t speed;
  };
  for (const Case& c : {Case{"107,0xBB,0xBE", 8}, Case{"0xDD,0xDD", 10}, Case{"0x6D,0xBD", 4}, Case{"0xBC,0xDB", 1},
                        Case{"107,107,8", 1}}) {
    SCOPED_TRACE(c.keys);
    game::loop::scripted::view_keys_step(run({"--keys", c.keys}));
    EXPECT_EQ(s.tick.clock.speed, c.speed);
  }
  // With the organiser open its hot keys take them.
  org->organiser = true;
  game::loop::scripted::view_keys_step(run({"--keys", "107"}));
  EXPECT_EQ(s.tick.clock.speed, 1);
}

TEST_F(Steps, HoverFrameAndPointerLines) {
  // The tooltip box without texts shows the organiser's own text.
  test_support::TempDir empty;
  ui.tips.load(formats::GameDir::from_root(empty.path()));
  org->org_tooltip_answer = game::loop::Tip{0, std::string("Hi \"there\""), 5, 6};
  org->organiser = true;
  game::loop::scripted::Run& r = run({"--hover", "5,6", "--bench-frames", "--mod-keys", "65"});
  game::loop::scripted::hover_step(r);
  org->organiser = false;
  game::loop::scripted::frame_step(r);
  game::loop::scripted::cursor_step(r);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "tooltip at 5,6: Some(\"Hi \\\"there\\\"\")");
  EXPECT_EQ(lines[1].rfind("bench first frame: draw ", 0), 0u);
  EXPECT_TRUE(lines[1].ends_with(" ms"));
  EXPECT_EQ(lines[2], base::cat("cursor ", game::loop::cursor_at(s, ui, art, 800, 600, 5, 6), " at 5,6"));
  EXPECT_EQ(recorded(), (Lines{"org_draw()", "org_hover(5,6)", "org_hover(5,6)"}));

  game::loop::scripted::Run& r2 = run({"--hover", "5", "--cursor", "1,2"});
  game::loop::scripted::hover_step(r2);  // a hover that does not read probes nothing
  game::loop::scripted::frame_step(r2);
  game::loop::scripted::cursor_step(r2);
  EXPECT_EQ(lines, Lines{base::cat("cursor ", game::loop::cursor_at(s, ui, art, 800, 600, 1, 2), " at 1,2")});
}

TEST_F(Steps, ClockLine) {
  game::loop::scripted::clock_step(run({}));  // no clock panel
  EXPECT_TRUE(lines.empty());
  ui.clock.emplace(std::vector<formats::spr::Sprite>{}, std::vector<formats::spr::Sprite>{}, 800, 600);
  ui.clock->place_at(700, 12);
  ui.title_text = "Weekly turn done";
  struct Case {
    std::uint32_t speed;
    int index, slower, faster;
  } cases[] = {{1, 0, 2, 3}, {2, 1, 0, 3}, {3, 1, 0, 3}, {4, 2, 0, 3}, {7, 2, 0, 3}, {8, 3, 0, 3}, {9, 3, 0, 3},
               {10, 4, 0, 5}};
  for (const Case& c : cases) {
    s.set_speed(c.speed);
    game::loop::scripted::clock_step(run({}));
    EXPECT_EQ(lines, Lines{base::cat("clock speed index ", c.index, " at 700,12, title \"Weekly turn done\"")});
    EXPECT_EQ(ui.clock->slower(), c.slower) << c.speed;
    EXPECT_EQ(ui.clock->faster(), c.faster) << c.speed;
  }
}

TEST_F(Steps, PlayScriptErrorsEndTheRun) {
  static int ran;
  ran = 0;  // also when the test is repeated in one process
  game::loop::scripted::Run& r = run({"--script", "steps.txt"});
  game::loop::scripted::Run copy = r;
  formats::GameDir dir;
  copy.dir = &dir;
  copy.play_script = [](const formats::GameDir&, const game::gfx::Art&, game::session::Session&, game::loop::Ui&,
                        game::gfx::Frame&, std::vector<game::loop::plan::Marker>,
                        const std::filesystem::path& p) -> std::expected<void, std::string> {
    ++ran;
    return std::unexpected(p.string() + ": line 3: no such step");
  };
  auto done = game::loop::scripted::run_all(copy);
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error(), "steps.txt: line 3: no such step");
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(lines.empty());  // nothing after the script ran
}

TEST_F(Steps, StartOptionsNameEntriesWithinTheirLists) {
  s.plan_switches.lieutenant = 7;
  game::loop::scripted::start_options(std::vector<std::string>{"tolvane", "--log", "3", "--lieutenant", "0"}, s, art, ui,
                                800, 600);
  EXPECT_TRUE(rec.take().empty());
  ASSERT_NE(game::loop::wins::log_window(ui.windows), nullptr);
  EXPECT_EQ(game::loop::wins::log_window(ui.windows)->log().category, 3u);
  EXPECT_EQ(s.plan_switches.lieutenant, 0u);
  s.plan_switches.lieutenant = 7;
  game::loop::scripted::start_options(std::vector<std::string>{"tolvane", "--log", "4", "--lieutenant", "1"}, s, art, ui,
                                800, 600);
  EXPECT_TRUE(rec.take().empty());  // four logs, one lieutenant
  EXPECT_EQ(s.plan_switches.lieutenant, 7u);
  EXPECT_EQ(game::loop::wins::log_window(ui.windows)->log().category, 3u);
}

}  // namespace

#include "formats/save/objects/person.hpp"
#include "game/views/street/orders_column.hpp"
#include "game/ui/uiscale.hpp"

namespace {

using formats::save::objects::person::HoodBase;

// The player's gang (number 2) with a lieutenant and a hood, and a rival
// hood of gang 3, all on tile (2, 3) of a street view that shows nobody
// (the lines of people found are the synthetic city's, street_host_test).
struct StreetSteps : Steps {
  ObjId hood = 0, rival = 0;
  StreetSteps() {
    Builder b;
    gang = b.add(Class::Gang, 11);
    lt = b.add(Class::Lieutenant, 12);
    hood = b.add(Class::Hood, 13);
    rival = b.add(Class::Hood, 14);
    b.own(gang, "t1f_a", lt);
    b.own(lt, "hoods", hood);
    for (ObjId h : {lt, hood, rival}) {
      b[h].data.part<HoodBase>()->flags = h == rival ? 3 : 2;
      auto& pos = b[h].data.entity()->pos;
      pos.x = 2, pos.y = 3;
    }
    s.world = b.world();
    s.world.gang_slots.resize(1);
    s.world.gang_slots[0].gang = gang;
    s.world.game.city = test_support::tile_world(10, 8).game.city;
    s.world.tile_people = sim::world::tile_people::TilePeople::fresh(10, 8);
    sim::week::gang_data_mut(s.world, 0).gang_index = 2;
    // A real street with no art: it shows nobody.
    test_support::open_bare_street(ui, s);
    ui.in_street = true;
    game::ui::uiscale::set_scale(1);
  }
};

TEST_F(StreetSteps, LieutenantLines) {
  struct Case {
    std::string_view n;
    Lines want;
  } cases[] = {
      {"1", {"lieutenant 1: no own hood to select"}},  // not shown on the street
      {"+1", {"lieutenant 1: no own hood to select"}},
      {"9", {"lieutenant 9: no own hood to select"}},
      {"18446744073709551617", {}},  // past the word: does not read
      {"18446744073709551615", {"lieutenant 18446744073709551615: no own hood to select"}},
      {"x", {}},
  };
  for (const Case& c : cases) {
    game::loop::scripted::lieutenant_step(run({"--select-lieutenant", std::string(c.n)}));
    EXPECT_EQ(lines, c.want) << c.n;
  }
}

TEST_F(StreetSteps, TargetLines) {
  game::loop::scripted::target_step(run({"--target-hood", base::cat(rival)}));
  EXPECT_EQ(lines, Lines{base::cat("target hood ", rival, ": none on the street")});
  game::loop::scripted::target_step(run({"--target-hood", "999"}));
  EXPECT_EQ(lines, Lines{"target hood 999: none on the street"});
  EXPECT_EQ(game::views::street::kind(s.world, lt), 31);
  EXPECT_EQ(game::views::street::kind(s.world, gang), 30);
  EXPECT_EQ(game::views::street::kind(s.world, 0), 0);  // the plain object of slot 0
  EXPECT_EQ(game::views::street::kind(s.world, 999), 0);
}

}  // namespace
