// The menu's command-line options, the debug notation, the overview slides
// and the menu loop on a headless window.
#include "game/menu/launch.hpp"

#include <gtest/gtest.h>

#include "game/gfx/art.hpp"
#include "game/menu/fresh.hpp"
#include "support/headless_window.hpp"

namespace {

namespace mm = game::menu;
using Args = std::vector<std::string>;
using namespace platform::win32;

// CrtStreams is built anew for each call, so no case sees random state left by another, while the
// Art is built once on the first call and shared.
mm::Outcome outcome(Args a) {
  static const game::gfx::Art art;
  sim::world::CrtStreams streams;
  return mm::launch_outcome(menu_fx::install(), art, a, nullptr, streams, nullptr);
}

// A menu word fills result and leaves exit unset, and the direct options further down leave both
// unset. std::get throws when the launch holds another kind, so the path and file checks also
// prove which kind was picked.
TEST(MenuLaunch, MenuWordsPickALaunchWithoutShowingAnything) {
  test_support::TempDir cwd;
  test_support::ScopedCwd in(cwd.path());
  auto n = outcome({"tolvane", "--menu", "new"});
  ASSERT_TRUE(n.result);
  EXPECT_FALSE(n.exit);
  EXPECT_EQ(std::get<mm::NewCity>(n.result->launch).setup, game::shell::setup::Setup{});
  EXPECT_EQ(n.result->screen, "640");
  EXPECT_EQ(n.result->ui_scale_tag, 2);
  // Without a third word the path is empty; with one, the word is passed on as it stands, and no
  // such file has to exist here.
  EXPECT_EQ(std::get<mm::Save>(outcome({"t", "--menu", "load"}).result->launch).path, "");
  EXPECT_EQ(std::get<mm::Save>(outcome({"t", "--menu", "load", "x.011"}).result->launch).path, "x.011");
  EXPECT_EQ(std::get<mm::Tutorial>(outcome({"t", "--menu", "tutorial", "T"}).result->launch).file, "T");
  // A word that is not known is no error: it picks Quit, with a result like the others.
  EXPECT_TRUE(std::holds_alternative<mm::Quit>(outcome({"t", "--menu", "other"}).result->launch));
  // "--menu" comes before the direct routes; these alone give nothing.
  EXPECT_TRUE(outcome({"t", "--save", "x", "--menu", "new"}).result);
  // Neither a result nor an exit status means the menu has nothing to say about these options, so
  // the caller can tell that apart from a Quit.
  for (const char* o : {"--save", "--new", "--png", "--save-out"}) {
    auto d = outcome({"t", o, "x"});
    EXPECT_FALSE(d.result) << o;
    EXPECT_FALSE(d.exit) << o;
  }
}

// A click script has to end in a launch. The click at 300,98 only opens the New Game page, so the
// script fails and names the page it stopped on; the click at 300,378 hits Exit, which counts as a
// launch of its own kind, Quit.
TEST(MenuLaunch, ClickScriptsEndWithStatusOneWithoutALaunch) {
  test_support::TempDir cwd;
  test_support::ScopedCwd in(cwd.path());
  testing::internal::CaptureStderr();
  auto none = outcome({"t", "--menu-click", "300,98"});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "--menu-click: no launch (page NewGame)\n");
  EXPECT_EQ(none.exit, 1);
  auto quit = outcome({"t", "--menu-click", "300,378"});
  ASSERT_TRUE(quit.result);
  EXPECT_TRUE(std::holds_alternative<mm::Quit>(quit.result->launch));
  EXPECT_EQ(quit.result->screen, "640");
}

// The intro is held back by either switch, or by --game-over with a number that can be read. "+3"
// reads as 3, but "three" and "300" are both refused, and the option then counts for nothing and
// the intro stays.
TEST(MenuLaunch, TheIntroWaitsForNoEndingAndNoSwitches) {
  EXPECT_TRUE(mm::wants_intro(Args{"t"}));
  EXPECT_FALSE(mm::wants_intro(Args{"t", "--no-intro"}));
  EXPECT_FALSE(mm::wants_intro(Args{"t", "--no-video"}));
  EXPECT_FALSE(mm::wants_intro(Args{"t", "--game-over", "3"}));
  EXPECT_FALSE(mm::wants_intro(Args{"t", "--game-over", "+3"}));
  EXPECT_TRUE(mm::wants_intro(Args{"t", "--game-over", "three"}));
  EXPECT_TRUE(mm::wants_intro(Args{"t", "--game-over", "300"}));
}

// The first half goes through the command line, the second calls after_game directly to see the
// state behind it. The click at 5,5 launches nothing, yet the status is 0: with --menu-png the
// written picture decides, unlike a bare click script, which would end with 1.
TEST(MenuLaunch, AnEndingOpensItsVideoAndThePage) {
  test_support::TempDir cwd;
  test_support::ScopedCwd in(cwd.path());
  testing::internal::CaptureStdout();
  auto o = outcome({"t", "--game-over", "8", "--menu-page", "3", "--hof-rank", "4", "--menu-png",
                    (cwd / "x.png").string(), "--menu-click", "5,5"});
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(o.exit, 0);
  EXPECT_EQ(out, "menu -> " + (cwd / "x.png").string() + ": launch None\n");
  EXPECT_TRUE(std::filesystem::exists(cwd / "x.png"));

  // The arguments are the ending, the number of the page to return to and the rank. Ending 8 shows
  // its video first and keeps page 3, TopGangsters, in video_return; ending 1 further down has no
  // video, so page 1, Scenarios, opens at once.
  mm::Menu m = mm::Menu::after_game(menu_fx::install(), 8, 3, 4);
  EXPECT_EQ(m.page, mm::Page::Video);
  EXPECT_EQ(m.video_name, "Killed");
  EXPECT_EQ(m.video_return, mm::Page::TopGangsters);
  EXPECT_EQ(m.hof_mark, 4u);
  m = mm::Menu::after_game(menu_fx::install(), 17, 6, std::nullopt);
  EXPECT_EQ(m.video_ending, 17);
  EXPECT_EQ(m.video_return, mm::Page::Tutorials);
  m = mm::Menu::after_game(menu_fx::install(), 1, 1, std::nullopt);
  EXPECT_EQ(m.page, mm::Page::Scenarios);
  // A failed PNG write ends with status 1.
  testing::internal::CaptureStderr();
  // The folder no/such does not exist, so the write fails. The message on stderr is captured only
  // to keep it out of the test's output; its text is not compared.
  auto bad = outcome({"t", "--menu-png", (cwd / "no/such/x.png").string()});
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(bad.exit, 1);
}

// The notation is that of Rust's Debug output: an empty launch is None, a set one is wrapped in
// Some, and strings are quoted with their special characters escaped.
TEST(MenuLaunch, DebugNotation) {
  EXPECT_EQ(mm::debug_launch(std::nullopt), "None");
  EXPECT_EQ(mm::debug_launch(mm::Quit{}), "Some(Quit)");
  // The path is a "b"\c, and each quote and backslash in it gains one backslash in the output.
  EXPECT_EQ(mm::debug_launch(mm::Save{"a \"b\"\\c"}), "Some(Save(\"a \\\"b\\\"\\\\c\"))");
  game::shell::setup::Leader l;
  l.first = "P", l.last = "O", l.nick = "B", l.female_face = 33;
  // The whole text is compared, so it fixes the order of the fields and the default setup as well.
  // A field added, moved or given another default changes this string.
  EXPECT_EQ(mm::debug_launch(mm::NewCity{{}, l}),
            "Some(NewCity { setup: Setup { objective: 0, territory: 100, wealth: 100000, power: 20, res: 640, "
            "economy: 1, opponents: 1, money: 6000, hoods: 6, businesses: 1 }, leader: Leader { female: false, "
            "face_bits: 0, colour: 0, name_group: 0, first: \"P\", last: \"O\", nick: \"B\", male_face: 0, "
            "female_face: 33, look: [0, 0] } })");
  // The 28 characters end with the comma after the file name, where the newline has become a
  // backslash and an n. The leader's text is left to the check above.
  EXPECT_EQ(mm::debug_launch(mm::Tutorial{"t\n", l}).substr(0, 28), "Some(Tutorial { file: \"t\\n\",");
  EXPECT_EQ(mm::Act::rival(2, 1).debug(), "Rival(2, 1)");
  EXPECT_EQ(mm::Act::with_value(mm::Act::Res, 800).debug(), "Res(800)");
  EXPECT_EQ(mm::Act::check(3).debug(), "Check(3)");
}

// An empty folder, a count of 0 and a list that stops before its count is filled all give no value
// at all, so a caller never gets an empty or partial list in these cases.
TEST(MenuLaunch, OverviewSlides) {
  auto s = mm::overview_slides(menu_fx::install());
  ASSERT_TRUE(s);
  ASSERT_EQ(s->size(), 2u);
  EXPECT_EQ((*s)[1].first, "Tutorials\\Slide2.bmp");
  test_support::TempDir d;
  EXPECT_FALSE(mm::overview_slides(formats::GameDir::from_root(d.path())));
  d.write("Tutorials/Tutorial1.txt", "0\n");
  EXPECT_FALSE(mm::overview_slides(formats::GameDir::from_root(d.path())));
  d.write("Tutorials/Tutorial1.txt", "3\na\nb\nc\n");  // a pair short
  EXPECT_FALSE(mm::overview_slides(formats::GameDir::from_root(d.path())));
}

TEST(MenuLaunch, RectangleListing) {
  menu_fx::Fresh f;
  f.m.open(mm::Page::Options);
  const std::string l = mm::rect_listing(f.m);
  // rfind with position 0 can match only at the start, so this checks that the listing begins with
  // the page and its background.
  EXPECT_EQ(l.rfind("page Options\nbg Graphics/Menu/Game Options.bmp\n", 0), 0u);
  EXPECT_NE(l.find("rect 133 239 67 19 button Res(800)\n"), std::string::npos);
  EXPECT_NE(l.find("rect 389 239 130 18 scroll\n"), std::string::npos);
  EXPECT_NE(l.find("rect 524 239 66 18 edit\n"), std::string::npos);
  // The message is set before the page opens and has to survive that, since it is what puts the
  // note into the listing. The note runs from x -1 for 642 pixels, one past each edge of the
  // 640-wide screen.
  f.m.message = "x";
  f.m.open(mm::Page::Load);
  EXPECT_NE(mm::rect_listing(f.m).find("rect 63 37 514 178 list\nrect -1 419 642 34 note\n"), std::string::npos);
}

// The menu loop on a headless window with staged messages: a WM_QUIT
// message ends one poll's batch.
struct Loop : test_support::HeadlessWindow {
  // The order of these members matters: home comes first because config and cwd are built from its
  // path. They are destroyed in reverse, so the working directory and the variable are put back
  // before the folder goes.
  test_support::TempDir home;
  test_support::ScopedEnv config{"XDG_CONFIG_HOME", (home / "config").string()};
  test_support::ScopedCwd cwd{home.path()};
  sim::world::CrtStreams streams;
};

TEST(MenuLoop, ClosingTheWindowQuits) {
  for (bool intro : {false, true}) {  // in the loop, and during the opening video
    Loop l;
    mm::Menu m = mm::Menu::make(menu_fx::install());
    m.intro = intro;
    // Messages have to be staged before run is called, because run returns only when the menu is
    // over.
    l.sys->post(WM_CLOSE, 0, 0);
    EXPECT_TRUE(std::holds_alternative<mm::Quit>(mm::run(m, game::gfx::Art{}, true, &*l.w, l.streams))) << intro;
    EXPECT_FALSE(l.w->open);
  }
}

// Four batches: focus lost, a click on New Game, focus regained, a click on Exit. Separate batches
// let each change of focus take effect before the next click is read. If the first click got
// through, the page would no longer be Main at the end.
TEST(MenuLoop, InputIsDroppedWhileInactive) {
  Loop l;
  mm::Menu m = mm::Menu::make(menu_fx::install());
  m.videos = false;
  l.sys->post(WM_KILLFOCUS, 0, 0);
  l.batch_end();
  l.click(300, 98);  // New Game, dropped
  l.batch_end();
  l.sys->post(WM_SETFOCUS, 0, 0);
  l.batch_end();
  l.click(300, 378);  // Exit
  auto r = mm::run(m, game::gfx::Art{}, true, &*l.w, l.streams);
  EXPECT_TRUE(std::holds_alternative<mm::Quit>(r));
  EXPECT_EQ(m.page, mm::Page::Main);
  EXPECT_FALSE(m.exit_fade);
  EXPECT_GT(l.sys->paints, 0u);
}

// Once the menu is shown the loop waits for input; a click that arrives
// then is painted at once, before any later input.
TEST(MenuLoop, AClickOnTheIdleMenuIsPainted) {
  Loop l;
  mm::Menu m = mm::Menu::make(menu_fx::install());
  m.videos = false;
  l.batch_end();      // the first frame, then the wait
  l.click(300, 98);   // New Game
  l.batch_end();
  l.sys->post(WM_CLOSE, 0, 0);
  // The callback below captures nothing, so what it reads and writes has to be static. The pointer
  // and the saved picture are set again here, as statics would otherwise carry over when the test
  // is repeated in one process.
  static platform::headless::System* sys = nullptr;
  static std::vector<std::uint32_t> first;
  static std::uint32_t first_paints = 0;
  sys = l.sys;
  first.clear();
  // It has to be registered before run, and it keeps a copy of the screen and the paint count from
  // before the click is handled.
  mm::after_first_frame([] {
    first = sys->screen;
    first_paints = sys->paints;
  });
  EXPECT_TRUE(std::holds_alternative<mm::Quit>(mm::run(m, game::gfx::Art{}, true, &*l.w, l.streams)));
  EXPECT_NE(m.page, mm::Page::Main);
  ASSERT_FALSE(first.empty());
  // A higher paint count alone could come from the old page being drawn again, so the pixels are
  // compared as well.
  EXPECT_GT(l.sys->paints, first_paints);
  EXPECT_NE(l.sys->screen, first) << "the frame after the click is the menu before it";
}

}  // namespace
