// The value forms of scripted input, as tables.
#include "game/loop/scripted.hpp"
#include "game/loop/wins/legend.hpp"

#include <gtest/gtest.h>

#include "base/text.hpp"

#include <string>
#include <vector>

namespace {

namespace sc = game::loop::scripted;
using sc::Click;
using sc::Point;

// Items are parted by ";" and read as a press point, an optional "!", then optionally ">" and a
// release point. Without a release part the release equals the press, so a plain click is a drag
// of no length. An item that does not read as a whole is dropped and the rest still count: "x;5,5"
// gives one click. Blanks around numbers and a leading "+" are accepted.
TEST(ScriptedForms, ClickLists) {
  struct Case {
    std::string_view list;
    std::vector<Click> want;
  } cases[] = {
      {"10,10", {{{10, 10}, {10, 10}, false}}},
      {"10,10!", {{{10, 10}, {10, 10}, true}}},
      {"10,10>50,60", {{{10, 10}, {50, 60}, false}}},
      {"10,10!>50,60!!", {{{10, 10}, {50, 60}, true}}},
      {"10,10>50,60!", {{{10, 10}, {50, 60}, false}}},  // only the press part makes it double
      {"x;5,5", {{{5, 5}, {5, 5}, false}}},
      {";; 1 , 2 ;3,4>x;3,4>5,6>7,8", {{{1, 2}, {1, 2}, false}}},  // the release "5,6>7,8" does not read
      {"", {}},
      {"-3,+4>0,0", {{{-3, 4}, {0, 0}, false}}},
  };
  for (const Case& c : cases) EXPECT_EQ(sc::clicks(c.list), c.want) << c.list;
}

// Of the five items in the first list only the first and last survive. "1,1" has no end point,
// "2,2:x" has an unreadable one and "3,3:4,4:5,5" has one point too many; each is dropped without
// touching its neighbours.
TEST(ScriptedForms, DragListsAndTheirSteps) {
  EXPECT_EQ(sc::drags("0,0:8,0;1,1;2,2:x;3,3:4,4:5,5;-1,-2:7,9"),
            (std::vector<sc::Drag>{{{0, 0}, {8, 0}}, {{-1, -2}, {7, 9}}}));
  // Each result starts at "from" and ends exactly at "to". Points between are the start plus i/m
  // of the distance, truncated: 8 * 1 / 3 gives 2 and 8 * 2 / 3 gives 5. With a negative distance,
  // -10 * 1 / 3 is -3, so x goes from 10 to 7; rounding down would give 6. A drag of no length
  // still has two points, one for each end.
  struct Case {
    Point from, to;
    std::vector<Point> want;
  } cases[] = {
      {{0, 0}, {8, 0}, {{0, 0}, {2, 0}, {5, 0}, {8, 0}}},  // n = 2, m = 3
      {{5, 5}, {5, 5}, {{5, 5}, {5, 5}}},
      {{0, 0}, {-3, 1}, {{0, 0}, {-3, 1}}},  // towards zero
      {{10, 0}, {0, -9}, {{10, 0}, {7, -3}, {4, -6}, {0, -9}}},
  };
  for (const Case& c : cases) EXPECT_EQ(sc::drag_points(c.from, c.to), c.want);
  // The widest drag: the step count stays bounded and the end exact.
  const Point lo{INT32_MIN, INT32_MIN}, hi{INT32_MAX, INT32_MAX};
  // The distance on each axis is 4294967295, which a signed 32-bit integer cannot hold, so the
  // steps between have to be worked out in something wider.
  auto far = sc::drag_points(lo, hi);
  // One point more than there are steps, since both ends are in the list.
  EXPECT_EQ(far.size(), std::size_t(sc::MAX_DRAG_STEPS) + 1);
  EXPECT_EQ(far.front(), lo);
  EXPECT_EQ(far.back(), hi);
  // A wrapped product in the middle of the path would show up here as a jump back to the left,
  // which the checks on the two ends would miss.
  for (std::size_t i = 1; i < far.size(); ++i) EXPECT_GE(far[i].first, far[i - 1].first);
}

// A key is decimal, or hexadecimal after a lower-case "0x"; a "+" may stand before the digits, and
// in the hexadecimal form it comes after the prefix. The whole item must be read and fit 32 bits
// unsigned, so 4294967295 passes and 4294967296 does not. Blanks are not trimmed here, unlike in
// click lists.
TEST(ScriptedForms, KeyListsAndTypedText) {
  struct Case {
    std::string_view item;
    // An empty {} in the table is nullopt, which is not the same as key 0.
    std::optional<std::uint32_t> want;
  } cases[] = {
      {"33", 33},      {"+33", 33},          {"0x21", 0x21},  {"0x+1fF", 0x1FF}, {"0x10021", 0x10021},
      {"0x", {}},      {"+", {}},            {"", {}},        {"0X21", {}},      {"-1", {}},
      {"0x-1", {}},    {"4294967296", {}},   {"0x100000000", {}}, {" 33", {}},   {"0x2g", {}},
      {"4294967295", 0xFFFFFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(sc::key_code(c.item), c.want) << c.item;
  // Unreadable and empty items between the commas vanish without leaving a zero: five items come
  // in, two keys go out.
  EXPECT_EQ(sc::keys("0x10021,0x,+,,191"), (std::vector<std::uint32_t>{0x10021, 191}));
  EXPECT_EQ(sc::keys(""), std::vector<std::uint32_t>{});

  // "<" turns into 8, the backspace control character, so a script can delete what it typed.
  EXPECT_EQ(sc::typed("ab<"), (std::vector<std::uint32_t>{'a', 'b', 8}));
  // The two UTF-8 bytes become one entry, 0xE9: the list holds characters and not bytes. Each "<"
  // is an entry of its own.
  EXPECT_EQ(sc::typed("\xc3\xa9<<"), (std::vector<std::uint32_t>{0xE9, 8, 8}));
  EXPECT_EQ(sc::typed(""), std::vector<std::uint32_t>{});
}

// Reading a popup spec cannot fail: whatever is not "mw" or "civ" with a number, or a bare number,
// becomes the first lieutenant with index 0. That covers a prefix without digits and a number
// above 32 bits. Building specs differ, as an unknown one gives nullopt and the caller has to deal
// with it.
TEST(ScriptedForms, PopupBuildingAndPageSpecs) {
  using K = sc::PopupSpec::Kind;
  struct Case {
    std::string_view spec;
    sc::PopupSpec want;
  } cases[] = {
      {"mw7", {K::MostWanted, 7}},  {"mw+0", {K::MostWanted, 0}}, {"civ12", {K::Civilian, 12}},
      {"mw", {K::FirstLieutenant, 0}}, {"civ", {K::FirstLieutenant, 0}}, {"civx", {K::FirstLieutenant, 0}},
      {"42", {K::Object, 42}},      {"+42", {K::Object, 42}},     {"abc", {K::FirstLieutenant, 0}},
      {"4294967296", {K::FirstLieutenant, 0}}, {"", {K::FirstLieutenant, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(sc::popup_spec(c.spec), c.want) << c.spec;
  // The fallback is the first lieutenant even for a spec that reads well; the index 7 is not
  // carried over.
  EXPECT_EQ(sc::popup_fallback("mw7"), (sc::PopupSpec{K::FirstLieutenant, 0}));

  using B = sc::BuildingSpec::Kind;
  EXPECT_EQ(sc::building_spec("auto-plain"), (sc::BuildingSpec{B::AutoPlain, {}}));
  EXPECT_EQ(sc::building_spec("auto-controlled"), (sc::BuildingSpec{B::AutoControlled, {}}));
  // Tile numbers may have blanks around them, while the two "auto-" words must match exactly,
  // including their case.
  EXPECT_EQ(sc::building_spec(" 3 , 4"), (sc::BuildingSpec{B::Tile, {3, 4}}));
  EXPECT_EQ(sc::building_spec("auto"), std::nullopt);
  EXPECT_EQ(sc::building_spec("Auto-Plain"), std::nullopt);

  std::vector<std::string> args = {"tolvane", "--log", "3", "--lieutenant", "+1", "--select-lieutenant", "x"};
  // The last argument is a count, so the value after the flag must be below it: 3 is good for a
  // list of 4 and refused for a list of 3.
  EXPECT_EQ(sc::index_in(args, "--log", 4), 3u);
  EXPECT_EQ(sc::index_in(args, "--log", 3), std::nullopt);  // past the list: nothing there
  EXPECT_EQ(sc::index_in(args, "--lieutenant", 4), 1u);
  // A value that is no number and a flag that is absent both come back as nullopt, so the caller
  // cannot tell them apart.
  EXPECT_EQ(sc::index_in(args, "--select-lieutenant", 4), std::nullopt);
  EXPECT_EQ(sc::index_in(args, "--building", 4), std::nullopt);
}

}  // namespace


#include "game/gfx/art.hpp"
#include "game/org_art/org_art.hpp"
#include "game/session/session.hpp"
#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/support/city_fx.hpp"
#include "support/org_double.hpp"
#include "support/scoped.hpp"
#include "support/street_host.hpp"
#include "support/call_line.hpp"

namespace {

using fix_fx::Builder;
using sim::world::object::Class;
using sim::world::object::ObjId;
using Place = game::loop::popups::Place;


// Fixture for the step functions. The constructor builds a small world, run() wraps it with a
// command line in a Run, and a step then changes "ui" and prints into "lines". GoogleTest makes a
// new fixture for each test, but within one test the session and windows carry over from one run()
// to the next.
struct ScriptedRun : ::testing::Test {
  game::session::Session s;
  game::gfx::Art art;
  game::loop::Ui ui;
  test_support::CallLog rec;
  // Set by the constructor; a test switches its "organiser" flag to choose which window the typing
  // goes to.
  test_support::OrgDouble* org = nullptr;
  std::vector<std::string> lines;
  std::vector<std::string> args = {"tolvane"};
  ObjId gang = 0, lt = 0, civ_a = 0, civ_b = 0;

  ScriptedRun() {
    Builder b;
    // The order of these add calls fixes the ids the tests spell out: the lieutenant is #3 and the
    // second civilian #4. The object specs "4" and "5" sit on either side of the table's end, so
    // another object added here would shift those expectations.
    civ_a = b.add(Class::Civilian, 10);
    gang = b.add(Class::Gang, 11);
    lt = b.add(Class::Lieutenant, 12);
    civ_b = b.add(Class::Civilian, 13);
    b.own(gang, "t1f_a", lt);
    // This assignment replaces the whole world, so the gang slot and the link have to be put in
    // after it.
    s.world = b.world();
    s.world.gang_slots.resize(1);
    s.world.gang_slots[0].gang = gang;
    s.world.game_links.push(sim::world::object::Link{"g_1e4", {0, 0, 0}, sim::world::object::To{civ_b}});
    org = test_support::install_organiser(ui, rec.calls);
  }
  // Keeps the latest Run alive so that run() can hand out a reference to it.
  std::optional<game::loop::scripted::Run> current;
  // Starts a new command line with the program name in front. The Run of the call before is
  // destroyed, so its reference must not be used again. Printed lines and recorded calls are
  // emptied, which lets a test compare them with the output of the next step alone; open windows
  // stay.
  game::loop::scripted::Run& run(std::vector<std::string> extra) {
    std::vector<std::string> a = {"tolvane"};
    a.insert(a.end(), extra.begin(), extra.end());
    // Has to happen before the Run is built below, which is given this member.
    args = std::move(a);
    lines.clear();
    rec.take();
    current.emplace(game::loop::scripted::Run{args, s, art, ui, 800, 600, 1,
                                        [this](std::string_view l) { lines.emplace_back(l); }, nullptr, {}});
    return *current;
  }
};

TEST_F(ScriptedRun, PopupsPickTheirPersonWithinTheLists) {
  const auto& w = s.world;
  struct Case {
    std::string_view spec;
    std::optional<std::uint32_t> who;
  } cases[] = {{"mw0", civ_b},   {"mw1", lt},     {"civ0", civ_a}, {"civ1", civ_b}, {"civ2", lt},
               {"civ+1", civ_b}, {"0", 0},        {"4", 4},        {"5", {}},       {"4294967295", {}},
               {"abc", lt},      {"mw", lt},      {"", lt}};
  // An index past the "mw" or "civ" list falls back to the lieutenant, as "civ2" shows with two
  // civilians. A bare object number past the table has no such fallback and gives nobody.
  for (const Case& c : cases) EXPECT_EQ(game::loop::scripted::popup_object(w, c.spec), c.who) << c.spec;

  // A pointer and not a reference, because each later run() call has to re-seat it.
  game::loop::scripted::Run* r = &run({"--popup", "mw0"});
  game::loop::scripted::popup_step(*r);  // no street view: nothing opens
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(ui.in_street);

  // The real popups on a bare street: the line names the topmost popup's frame.
  test_support::open_bare_street(ui, s);
  // Builds the expected line from where the topmost popup really is, so the test does not depend
  // on the layout's pixel positions. Call it after the step, when the window is in place.
  auto shown = [&](std::uint32_t who, bool opened) {
    const auto at = ui.windows.place(game::loop::Win::Popup, 0);
    if (!at) return base::cat("popup for #", who, ": ", opened, ", frame / client None");
    return base::cat("popup for #", who, ": ", opened, ", frame / client Some((", at->x, ", ", at->y, ", ", at->w,
                     ", ", at->h, "))");
  };
  r = &run({"--popup", "mw0"});
  game::loop::scripted::popup_step(*r);
  EXPECT_TRUE(ui.in_street);
  ASSERT_EQ(ui.windows.count(game::loop::Win::Popup), 1);
  EXPECT_EQ(lines, std::vector<std::string>{shown(4, true)});
  // "civ1" and "mw0" both lead to #4. The line says false for opened but still gives the frame of
  // the popup that is already there.
  r = &run({"--popup", "civ1"});  // the same person: nothing more opens
  game::loop::scripted::popup_step(*r);
  EXPECT_EQ(lines, std::vector<std::string>{shown(4, false)});

  // Without this the popup of #4 would still be open, and the next line would show its frame
  // instead of None.
  ui.windows.close_all(s, game::loop::Win::Popup);
  r = &run({"--popup", "9999"});  // past the object table: nobody
  game::loop::scripted::popup_step(*r);
  EXPECT_EQ(lines, std::vector<std::string>{"popup for #9999: false, frame / client None"});
  EXPECT_EQ(ui.windows.count(game::loop::Win::Popup), 0);
  r = &run({"--popup", "mw7"});  // past the list: the first lieutenant
  game::loop::scripted::popup_step(*r);
  EXPECT_EQ(lines, std::vector<std::string>{shown(3, true)});
}

// Covers the ways a building step can end: off the map, an empty tile, a measured window, an
// automatic search without a match, and a spec that does not read. Only the failed search is an
// error; the others return success.
TEST_F(ScriptedRun, BuildingWindowsAndTheirMeasures) {
  s.world.game.city.width = 2;
  s.world.game.city.height = 2;
  game::loop::scripted::Run* r = &run({"--building", "10,10"});  // off the 10 x 10 tile map
  ASSERT_TRUE(game::loop::scripted::building_step(*r));
  EXPECT_EQ(lines, std::vector<std::string>{"building for tile 10,10: no building window (empty tile?)"});
  // A tile off the map leaves the press at its default, whereas the empty tile below does store
  // one.
  EXPECT_EQ(ui.plan_press, game::loop::PlanPress{});
  EXPECT_TRUE(rec.take().empty());

  r = &run({"--building", "7,3"});
  ASSERT_TRUE(game::loop::scripted::building_step(*r));
  EXPECT_EQ(lines, std::vector<std::string>{"building for tile 7,3: no building window (empty tile?)"});
  // Two blocks span ten tiles, so five to a block: 7 / 5 = 1 and 3 / 5 = 0 match the 1, 0 in front
  // of the tile 7, 3.
  EXPECT_EQ(ui.plan_press, (game::loop::PlanPress{0, 1, 0, 7, 3}));  // set all the same

  // A building's window opens on the stack and is drawn once to be measured,
  // with the texts of no installation.
  const test_support::ScopedEnv no_game_dir("TOLVANE_GAME_DIR", std::nullopt);
  const game::org_art::ScopedInstall none(std::nullopt);
  // Set aside so that it can be put back below, where the search for a controlled building needs a
  // map that has none.
  const sim::world::World plain = std::move(s.world);
  s.world = city_fx::city_of(2, 2, 1, city_fx::city::body::Kind1{});
  r = &run({"--building", "2,1"});
  ASSERT_TRUE(game::loop::scripted::building_step(*r));
  EXPECT_EQ(ui.windows.count(game::loop::Win::Building), 1);
  // The drawn count is the full client area, 224 * 105 = 23520, so no pixel of the window is left
  // out. The frame around it is 8 wider and 25 taller.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "building for tile 2,1: frame / client 4, 47, 224x105, title \"Unknown\"",
                       "  at 1x  4,47  224x105  drawn 23520 px of the UI layer 800x600",
                       "  drawn in the frame at 1x: 4,47 232x130",
                       "  body \"The business looks weak.\"",
                       "  header \"The controller is unknown.\""}));
  s.world = plain;

  r = &run({"--building", "auto-controlled"});  // a map without buildings
  auto missing = game::loop::scripted::building_step(*r);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "no matching building tile for --building auto-controlled");
  // A spec that does not read is passed over: success, and nothing printed.
  r = &run({"--building", "nowhere"});
  EXPECT_TRUE(game::loop::scripted::building_step(*r));
  EXPECT_TRUE(lines.empty());
}

TEST_F(ScriptedRun, OrganiserPageAndLegendTyping) {
  org->organiser = true;
  game::loop::scripted::Run* r = &run({"--organiser", "lawyer", "--type", "ab<"});
  game::loop::scripted::organiser_step(*r);
  game::loop::scripted::legend_type_step(*r);  // the organiser takes the typing
  // The organiser is closed before it is opened, and the page is set last, with "lawyer" turned
  // into 4. The list spans both steps, so the typing adds no recorded call.
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"close_organiser()", "open_organiser()", "org_set_page(4)"}));

  // Without a legend neither step prints; with one the typing reaches its
  // focused search field.
  org->organiser = false;
  r = &run({"--type", "ab<"});
  game::loop::scripted::legend_type_step(*r);
  game::loop::scripted::legend_summary_step(*r);
  EXPECT_TRUE(lines.empty());
  std::optional<std::uint32_t> pending;
  // Must be an ASSERT, since the legend pointer is dereferenced right after it.
  ASSERT_TRUE(game::loop::wins::sync_legend(ui.windows, s, art, 0x100, true, 800, 600, pending));
  game::loop::wins::LegendWin& legend = *game::loop::wins::legend(ui.windows);
  // Typing lands in the search field only while it has the focus, so this comes before the step.
  legend.legend().focus = true;
  r = &run({"--type", "ab<"});
  game::loop::scripted::legend_type_step(*r);
  game::loop::scripted::legend_summary_step(*r);
  // "a" and "b" go in, the backspace takes the "b" out, and the field shows the remaining letter
  // as a capital.
  EXPECT_NE(legend.summary(s).find("edit \"A\" (focus)"), std::string::npos);
  // The first line repeats the argument as given, "<" included. Type, mode and summary are read
  // from the legend after the step, so the test does not fix their values.
  EXPECT_EQ(lines, (std::vector<std::string>{"legend: typed \"ab<\", selected type " +
                                                 std::to_string(legend.selected_type()) + " (mode " +
                                                 std::to_string(legend.mode()) + ")",
                                             legend.summary(s)}));
}

}  // namespace
