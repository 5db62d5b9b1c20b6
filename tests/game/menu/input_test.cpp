// Buttons, the list and its scroll bar, typing and editing, keys and click
// scripts.
#include <gtest/gtest.h>

#include "game/menu/draw.hpp"
#include "game/menu/fresh.hpp"

namespace {

namespace mm = game::menu;
using mm::Act;
using mm::Page;

// A list page with n rows.
void rows(mm::Menu& m, std::size_t n) {
  // The page is opened before the lists are replaced, so just the n made-up rows remain. Both
  // lists need the same order, since a row's index picks the scenario to launch.
  m.open(Page::Scenarios);
  m.scenarios.clear();
  m.list.clear();
  for (std::size_t i = 0; i < n; ++i) {
    m.scenarios.emplace_back("S" + std::to_string(i), "D" + std::to_string(i));
    m.list.push_back("S" + std::to_string(i));
  }
}

TEST(MenuInput, AButtonFiresOnItsOwnRelease) {
  menu_fx::Fresh f;
  auto* ng = f.find(Act::NewGame);
  EXPECT_FALSE(f.m.press(ng->x + 1, ng->y + 1));
  // pressed holds an index into the buttons, so 0 is a held button and only an empty value means
  // none.
  EXPECT_EQ(f.m.pressed, 0u);
  EXPECT_TRUE(f.m.click_sound);
  auto* mp = f.find(Act::Multiplayer);
  // A release anywhere lets go of the held button, which is why the later release over New Game
  // does nothing.
  EXPECT_FALSE(f.m.release(mp->x + 1, mp->y + 1));  // over another button: nothing
  EXPECT_EQ(f.m.page, Page::Main);
  EXPECT_FALSE(f.m.pressed);
  EXPECT_FALSE(f.m.release(ng->x + 1, ng->y + 1));  // nothing held any more
  EXPECT_EQ(f.m.page, Page::Main);
  EXPECT_FALSE(f.click(Act::Multiplayer));
  EXPECT_EQ(f.m.message, "Not in this version yet.");
  EXPECT_TRUE(std::holds_alternative<mm::Quit>(*f.click(Act::Exit)));
  EXPECT_TRUE(f.m.exit_fade);
  EXPECT_EQ(f.m.exit_fade_steps, 10u);
}

TEST(MenuInput, TheSecondClickOnARowLaunches) {
  menu_fx::Fresh f;
  rows(f.m, 3);
  // Rows are 16 pixels high from y 38, so y 57 is 19 pixels down and falls in row 1. The launch
  // comes from the second press, not from a release.
  EXPECT_FALSE(f.m.press(100, 38 + 16 + 3));
  EXPECT_EQ(f.m.list_sel, 1u);
  EXPECT_TRUE(f.find(Act::LoadScenario)->enabled);
  EXPECT_FALSE(f.m.save_text);
  auto l = f.m.press(100, 38 + 16 + 3);
  ASSERT_TRUE(l);
  EXPECT_EQ(std::get<mm::Scenario>(*l).title, "S1");
  EXPECT_FALSE(f.m.press(100, 38 + 16 * 5));  // below the last row
}

TEST(MenuInput, RowsAndScrollBarAtElevenAndTwelveRows) {
  menu_fx::Fresh f;
  rows(f.m, 11);
  // Eleven rows fit without a bar. The same point belongs to row 0 here and to the bar's arrow
  // once there are twelve.
  EXPECT_FALSE(f.m.press(570, 45));  // no bar: a row
  EXPECT_EQ(f.m.list_sel, 0u);
  rows(f.m, 12);
  EXPECT_FALSE(f.m.press(570, 45));  // the up arrow
  EXPECT_FALSE(f.m.list_sel);
  EXPECT_FALSE(f.m.press(570, 200));  // down one
  EXPECT_EQ(f.m.list_top, 1u);
  EXPECT_FALSE(f.m.press(570, 200));
  EXPECT_EQ(f.m.list_top, 1u);  // at most rows - 11

  rows(f.m, 40);  // thumb 1584 / 40 = 39 pixels
  // The thumb covers 54 to 93 at the top of its 144-pixel track, so 150 is on the track beneath it
  // and scrolls by a whole view.
  EXPECT_FALSE(f.m.press(570, 150));  // below the thumb: down 11
  EXPECT_EQ(f.m.list_top, 11u);
  // The thumb's travel is 144 - 39 = 105 pixels for 29 positions, so row 11 puts its upper edge at
  // 54 + 39 = 93.
  const std::int32_t top = 54 + (144 - 39) * 11 / 29;
  EXPECT_FALSE(f.m.press(570, top + 5));  // on the thumb: a drag
  EXPECT_TRUE(f.m.thumb_drag);
  EXPECT_EQ(f.m.thumb_grab, 5);
  // The grab offset of 5 is taken off the mouse position, so the thumb doesn't jump under the
  // pointer; 164 - 5 - 54 is the full travel of 105.
  f.m.motion(570, 54 + 5 + 105);  // the thumb at the bottom
  EXPECT_EQ(f.m.list_top, 29u);
  f.m.motion(570, 0);
  EXPECT_EQ(f.m.list_top, 0u);
  // Adding half the travel before dividing rounds to the nearest row: 1589 / 105 gives 15, where
  // 1537 / 105 would give 14.
  f.m.motion(570, 54 + 5 + 53);  // (29 * 53 + 52) / 105 rounds to 15
  EXPECT_EQ(f.m.list_top, 15u);
  f.m.release(570, 0);
  EXPECT_FALSE(f.m.thumb_drag);
}

TEST(MenuInput, UpAndDownKeepTheSelectionInView) {
  menu_fx::Fresh f;
  rows(f.m, 20);
  f.m.key(38);  // Up without a selection: row 0
  EXPECT_EQ(f.m.list_sel, 0u);
  EXPECT_TRUE(f.m.list_focus);
  // Row 11 is the twelfth, so the view scrolls just far enough to show rows 1 to 11.
  for (int i = 0; i < 11; ++i) f.m.key(40);
  EXPECT_EQ(f.m.list_sel, 11u);
  EXPECT_EQ(f.m.list_top, 1u);
  for (int i = 0; i < 20; ++i) f.m.key(40);
  EXPECT_EQ(f.m.list_sel, 19u);
  EXPECT_EQ(f.m.list_top, 9u);
  // Scrolling leaves the selection at 19, out of view. Up then moves it to 18 and brings it in as
  // the last visible row, 18 - 10 = 8.
  f.m.set_list_top(0);
  f.m.key(38);
  EXPECT_EQ(f.m.list_sel, 18u);
  EXPECT_EQ(f.m.list_top, 8u);
  f.m.set_list_top(-4);
  EXPECT_EQ(f.m.list_top, 0u);
  f.m.set_list_top(100);
  EXPECT_EQ(f.m.list_top, 9u);
  auto l = f.m.key(13);
  ASSERT_TRUE(l);
  EXPECT_EQ(std::get<mm::Scenario>(*l).title, "S18");
}

TEST(MenuInput, TypingInANameField) {
  menu_fx::Fresh f;
  f.m.open(Page::ChangeDetails);
  const mm::Edit first = f.m.edits[0];
  f.m.leader.first = "Al";
  // A press to the right of the text puts the caret behind its last character.
  f.m.press(first.x + first.w - 2, first.y + 2);
  EXPECT_EQ(f.m.edit_focus, 0u);
  EXPECT_EQ(f.m.caret, 2u);
  // Of these codes only x and 0xC9 are taken; the digit, space, hyphen and 0x152 are refused. The
  // text is UTF-8 but the caret counts characters, hence 4 and not 5.
  for (std::uint32_t c : {0x31u, 0x20u, 0x2Du, 0x78u, 0xC9u, 0x152u}) f.m.char_(c);
  EXPECT_EQ(f.m.leader.first, "Alx\xC3\x89");
  EXPECT_EQ(f.m.caret, 4u);
  f.m.key(37);      // Left
  f.m.key(8);       // Backspace
  EXPECT_EQ(f.m.leader.first, "Al\xC3\x89");
  f.m.key(36);      // Home
  f.m.key(46);      // Delete
  EXPECT_EQ(f.m.leader.first, "l\xC3\x89");
  // Caret and anchor bound the selection in either order, here both characters, which are three
  // bytes.
  f.m.caret = 0, f.m.anchor = 2;
  f.m.char_('Z');   // replaces the selection
  EXPECT_EQ(f.m.leader.first, "Z");
  EXPECT_EQ(f.m.caret, 1u);
  f.m.leader.first = "Abcdefghijklm";  // 13 characters: full
  // The text was set directly, so End is needed to bring the caret behind it.
  f.m.key(35);
  f.m.char_('n');
  EXPECT_EQ(f.m.leader.first, "Abcdefghijklm");
  // The width limit needs a font to measure with; seven characters are well under the limit of 13,
  // so only the width can refuse the eighth.
  if (mm::gdi(false)) {
    f.m.leader.first = "WWWWWWW";  // too wide for the field
    f.m.key(35);
    f.m.char_('W');
    EXPECT_EQ(f.m.leader.first, "WWWWWWW");
  }
  // Number fields take no focus and no typing.
  f.m.open(Page::Options);
  const mm::Edit money = f.m.edits[0];
  f.m.press(money.x + 2, money.y + 2);
  EXPECT_FALSE(f.m.edit_focus);
}

TEST(MenuInput, CaretFromTheMouse) {
  EXPECT_EQ(mm::edit_char_at(100, "", 300), 0u);
  EXPECT_EQ(mm::edit_char_at(100, "abc", 0), 0u);
  EXPECT_EQ(mm::edit_char_at(100, "abc", 1000), 3u);
  if (!mm::gdi(false)) return;
  const std::int32_t p = mm::edit_padding();
  const std::int32_t a = mm::text_width("a"), ab = mm::text_width("ab");
  // The caret goes to the nearer side of a character: with an "a" 8 pixels wide, offset 3 gives 0
  // and offset 4 gives 1.
  EXPECT_EQ(mm::edit_char_at(100, "ab", 100 + p + a / 2 - 1), 0u);
  EXPECT_EQ(mm::edit_char_at(100, "ab", 100 + p + a / 2), 1u);
  EXPECT_EQ(mm::edit_char_at(100, "ab", 100 + p + a + (ab - a) / 2), 2u);
}

TEST(MenuInput, SlidersStepDragAndClamp) {
  menu_fx::Fresh f;
  f.m.open(Page::Options);
  const mm::Slider s = f.m.sliders[0];  // money, 30 to 100 hundreds
  f.m.press(s.x + 2, s.y + 2);          // the left arrow
  EXPECT_EQ(f.m.setup.money, 5900u);
  f.m.press(s.x + s.w - 2, s.y + 2);
  EXPECT_EQ(f.m.setup.money, 6000u);
  f.m.setup.money = 3000;
  f.m.press(s.x + 2, s.y + 2);
  EXPECT_EQ(f.m.setup.money, 3000u);
  // The two arrows and the thumb are each as wide as the slider is high, which leaves this much
  // travel.
  const std::int32_t track = s.w - 3 * s.h;
  f.m.press(s.x + s.h + 1, s.y + 2);  // on the thumb at the left end
  EXPECT_EQ(f.m.slider_drag, 0u);
  // This is the thumb's centre at its rightmost place, so the value reaches the maximum.
  f.m.motion(s.x + s.h + s.h / 2 + track, s.y);
  EXPECT_EQ(f.m.setup.money, 10000u);
  f.m.motion(s.x - 50, s.y);
  EXPECT_EQ(f.m.setup.money, 3000u);
  // The summary follows every change.
  const auto left = std::find_if(f.m.labels.begin(), f.m.labels.end(), [](const mm::Label& l) { return l.left; });
  EXPECT_EQ(left->text, f.m.setup.summary());
}

TEST(MenuInput, EscapeCancelsButNotOnMainOrADuringNarration) {
  menu_fx::Fresh f;
  EXPECT_FALSE(f.m.key(27));
  EXPECT_EQ(f.m.page, Page::Main);
  f.m.open(Page::Overview);
  f.m.narrating = true;
  f.m.key(27 | 0x20000);  // modifier bits are ignored
  EXPECT_EQ(f.m.page, Page::Overview);
  f.m.narrating = false;
  f.m.key(27);
  EXPECT_EQ(f.m.page, Page::Tutorials);
  f.m.key(27);
  EXPECT_EQ(f.m.page, Page::Main);
}

TEST(MenuInput, CancelRestoresWhatItsPageCopied) {
  menu_fx::Fresh f;
  f.click(Act::NewGame);
  f.click(Act::Options);
  f.click(Act::with_byte(Act::Economy, 2));
  f.click(Act::Advanced);
  f.click(Act::check(0));
  // Each page restores only its own copy: the first Cancel brings back the checks, the second the
  // economy chosen before Advanced was opened.
  EXPECT_FALSE(f.m.checks[0]);
  f.click(Act::Cancel);
  EXPECT_TRUE(f.m.checks[0]);
  EXPECT_EQ(f.m.page, Page::Options);
  f.click(Act::Cancel);
  EXPECT_EQ(f.m.setup.economy, 1);
  EXPECT_EQ(f.m.page, Page::NewGame);
  f.click(Act::Options);
  f.click(Act::RestoreDefaults);
  EXPECT_EQ(f.m.setup.opponents, 3);
  EXPECT_EQ(f.m.setup.territory, 100u);
  f.click(Act::OptionsOk);
  EXPECT_EQ(f.m.setup.opponents, 3);
  auto start = f.click(Act::Start);
  ASSERT_TRUE(start);
  EXPECT_EQ(std::get<mm::NewCity>(*start).setup.opponents, 3);
}

TEST(MenuInput, ScaleAndScreenCyclesWhenInUse) {
  menu_fx::Fresh f;
  f.m.fan_options = true;
  f.m.ui_scale = {0, 1};
  f.m.fan_screen = {0, 5};
  f.m.open(Page::Options);
  std::vector<std::string> texts;
  for (int i = 0; i < 4; ++i) {
    // The first step from an unchosen scale settles on the stored 1x rather than moving on to 2x.
    f.m.act(Act::UiScale);
    texts.push_back(f.find(Act::UiScale)->text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"UI Scale 1x", "UI Scale 2x", "UI Scale 3x", "UI Scale Auto"}));
  f.m.ui_scale = {1, 4};  // as read from the settings
  f.m.act(Act::UiScale);
  EXPECT_EQ(f.m.ui_scale, (mm::UiScaleChoice{1, 1}));

  f.m.act(Act::FanRes);  // none chosen: chosen on its row
  EXPECT_EQ(f.m.fan_screen, (mm::FanScreenChoice{1, 5}));
  f.m.act(Act::FanRes);
  EXPECT_EQ(f.m.fan_screen.row, 6);
  EXPECT_EQ(f.find(Act::FanRes)->text, "1680x1050");
  // A resolution button is disabled only while it is the current choice, so a chosen screen row
  // leaves them open to click.
  EXPECT_TRUE(f.find(Act::with_value(Act::Res, 640))->enabled);  // a screen row is chosen
  // Row 12 is the last, and the next step wraps to 0.
  f.m.fan_screen.row = 12;
  f.m.act(Act::FanRes);
  EXPECT_EQ(f.m.fan_screen.row, 0);
  f.m.act(Act::with_value(Act::Res, 800));
  EXPECT_EQ(f.m.fan_screen, (mm::FanScreenChoice{0, 0}));
  EXPECT_FALSE(f.find(Act::with_value(Act::Res, 800))->enabled);

  // Not in use: only the focus goes.
  f.m.fan_screen = {2, 3};
  f.m.focus = 1;
  f.m.act(Act::FanRes);
  EXPECT_EQ(f.m.fan_screen, (mm::FanScreenChoice{2, 3}));
  EXPECT_FALSE(f.m.focus);
}

TEST(MenuInput, OverviewSlidesAndTheirButtons) {
  menu_fx::Fresh f;
  f.click(Act::Tutorial);
  f.click(Act::Overview);
  EXPECT_EQ(f.m.page, Page::Overview);
  ASSERT_EQ(f.m.slides.size(), 2u);
  EXPECT_TRUE(f.m.narrating);
  EXPECT_EQ(f.m.narration, "Tutorials\\Narration1.wav");
  EXPECT_TRUE(f.m.background);
  EXPECT_TRUE(f.m.buttons.empty());
  // Buttons are missing while the narration runs, so it has to end before Next can be clicked;
  // "wait" ends it.
  f.m.script("wait");
  EXPECT_FALSE(f.m.narrating);
  EXPECT_FALSE(f.m.narration);
  ASSERT_EQ(f.m.buttons.size(), 2u);  // no Previous on the first slide
  f.click(Act::Next);
  f.m.narration_done();
  EXPECT_EQ(f.m.buttons.size(), 3u);
  f.click(Act::Next);
  EXPECT_EQ(f.m.page, Page::Tutorials);
}

TEST(MenuInput, ClickScripts) {
  menu_fx::Fresh f;
  EXPECT_FALSE(f.m.script("300,98"));  // New Game
  EXPECT_EQ(f.m.page, Page::NewGame);
  // Spaces around the numbers are ignored, and "!" leaves out the release, so the button stays
  // held.
  EXPECT_FALSE(f.m.script(" 300 , 156 !"));  // only pressed
  EXPECT_EQ(f.m.page, Page::NewGame);
  EXPECT_TRUE(f.m.pressed);
  EXPECT_FALSE(f.m.script("300,156>10,10"));  // released elsewhere
  EXPECT_EQ(f.m.page, Page::NewGame);
  // Steps run in order, each on the page the one before left open.
  f.m.script("300,156;300,236");  // Change Details, then the first-name field
  EXPECT_EQ(f.m.page, Page::ChangeDetails);
  f.m.leader.first.clear();
  // Clearing the text directly doesn't move the caret, so both ends are reset before typing.
  f.m.caret = f.m.anchor = 0;
  f.m.script("\"abc 1\"");
  EXPECT_EQ(f.m.leader.first, "abc");
  // Malformed and empty steps are passed over and launch nothing.
  EXPECT_FALSE(f.m.script("bad;1,x;;"));
  auto l = f.m.script("100,428;100,452");  // OK, then Start Game
  ASSERT_TRUE(l);
  EXPECT_EQ(std::get<mm::NewCity>(*l).leader.first, "abc");
}

}  // namespace
