// The pages' widgets, their enabled flags and the new-game values' texts.
#include <gtest/gtest.h>

#include "game/menu/fresh.hpp"

namespace {

namespace mm = game::menu;
using mm::Act;
using mm::Page;


// A button that is not on the page is reported here as a failure, with the act's name. Returning
// false alone would let a check for a disabled button pass when the button is missing.
bool enabled(menu_fx::Fresh& f, const Act& a) {
  auto* b = f.find(a);
  EXPECT_TRUE(b) << a.debug();
  return b && b->enabled;
}

// Any save in the list enables Load, but Continue needs slot 12: slots 1 and 11 give Load alone, 3
// and 12 give both. The page has to be opened after the list changes, as the buttons get their
// flags then.
TEST(MenuPages, MainEnablesContinueForSlotTwelveOnly) {
  menu_fx::Fresh f;
  struct Case {
    std::vector<std::uint32_t> slots;
    bool cont, load;
  };
  const Case cases[] = {{{}, false, false}, {{1, 11}, false, true}, {{3, 12}, true, true}};
  for (const Case& c : cases) {
    f.m.saves.clear();
    for (auto s : c.slots) f.m.saves.push_back({"s", "s", 0, s});
    f.m.open(Page::Main);
    EXPECT_EQ(enabled(f, Act::Continue), c.cont) << c.slots.size();
    EXPECT_EQ(enabled(f, Act::LoadPage), c.load) << c.slots.size();
    EXPECT_TRUE(enabled(f, Act::Exit));
  }
}

// The button of the value in force is disabled and the other choices stay enabled. A new menu
// stands at 640, economy 1, opponents 1 and the normal game, so just those four are off.
TEST(MenuPages, OptionsMarkTheChosenValues) {
  menu_fx::Fresh f;
  f.m.open(Page::Options);
  for (const Act& a : {Act::with_value(Act::Res, 640), Act::with_byte(Act::Economy, 1), Act::with_byte(Act::Opponents, 1),
                       Act(Act::TypeNormal)})
    EXPECT_FALSE(enabled(f, a)) << a.debug();
  for (const Act& a : {Act::with_value(Act::Res, 800), Act::with_value(Act::Res, 1024), Act::with_byte(Act::Economy, 0),
                       Act::with_byte(Act::Opponents, 3), Act(Act::TypeShort), Act(Act::RestoreDefaults)})
    EXPECT_TRUE(enabled(f, a)) << a.debug();
  // These two belong to the extended options, which are off in a new menu; they are left out of
  // the page rather than disabled.
  EXPECT_FALSE(f.find(Act::FanRes));
  EXPECT_FALSE(f.find(Act::CitySize));
  const auto left = std::find_if(f.m.labels.begin(), f.m.labels.end(), [](const mm::Label& l) { return l.left; });
  ASSERT_NE(left, f.m.labels.end());
  EXPECT_EQ(left->text, f.m.setup.summary());
  EXPECT_EQ(left->y, 78);
}

// Until an objective is chosen all three can be picked, no slider works and there is no
// description, which is the label marked left.
TEST(MenuPages, ShortGameSlidersFollowTheObjective) {
  menu_fx::Fresh f;
  f.m.open(Page::ShortGame);
  for (std::uint8_t v : {1, 2, 3}) EXPECT_TRUE(enabled(f, Act::with_byte(Act::Short, v)));
  for (const auto& s : f.m.sliders) EXPECT_FALSE(s.enabled) << int(s.kind);
  EXPECT_TRUE(std::none_of(f.m.labels.begin(), f.m.labels.end(), [](const mm::Label& l) { return l.left; }));

  // The act refreshes the page by itself, with no call to open. Objective 2 then becomes the
  // disabled button and frees only the slider of kind 4.
  f.m.act(Act::with_byte(Act::Short, 2));
  EXPECT_FALSE(enabled(f, Act::with_byte(Act::Short, 2)));
  for (const auto& s : f.m.sliders) EXPECT_EQ(s.enabled, s.kind == 4) << int(s.kind);
  // The description comes from the executable's texts, so it is looked for only if those could be
  // read.
  if (const auto& mt = mm::main_texts(menu_fx::install()); mt && mt->short_game) {
    auto d = std::find_if(f.m.labels.begin(), f.m.labels.end(), [](const mm::Label& l) { return l.left; });
    ASSERT_NE(d, f.m.labels.end());
    EXPECT_EQ(d->y, 225);
  }
}

TEST(MenuPages, ExtendedOptionsWhenSwitchedOn) {
  menu_fx::Fresh f;
  f.m.fan_options = true;
  f.m.ui_scale = {1, 4};
  // 9 is above the largest count the page offers, and the button shows it as 8.
  f.m.gang_count = 9;
  f.m.open(Page::Options);
  EXPECT_EQ(f.find(Act::UiScale)->text, "UI Scale 4x");
  EXPECT_EQ(f.find(Act::FanGangs)->text, "Gangs: 8");
  EXPECT_EQ(f.find(Act::CitySize)->text, "City: Original");
  EXPECT_FALSE(f.find(Act::Rivals));  // only with the rivals offered

  f.m.gang_count = 4;
  f.m.open(Page::FanGangs);
  // The buttons run from 2 to 8, and only the current count, 4, is disabled.
  for (std::uint8_t n = 2; n <= 8; ++n) EXPECT_EQ(enabled(f, Act::with_byte(Act::GangCount, n)), n != 4) << int(n);

  struct Rows {
    std::size_t rivals;
    std::vector<std::int32_t> ys;
  };
  // Three rivals stand 42 pixels apart and five stand 24 apart. Nine stop at seven rows, which is
  // the most that eight gangs allow once the player's own is taken off.
  const Rows rows[] = {{3, {224, 266, 308}}, {5, {224, 248, 272, 296, 320}}, {9, {224, 248, 272, 296, 320, 344, 368}}};
  for (const Rows& r : rows) {
    f.m.rivals.assign(r.rivals, std::nullopt);
    f.m.open(Page::Rivals);
    // Counting only the buttons for level 4 gives one y for each row, whatever other levels the
    // row has.
    std::vector<std::int32_t> ys;
    for (const auto& b : f.m.buttons)
      if (b.act.kind == Act::Rival && b.act.b == 4) ys.push_back(b.y);
    EXPECT_EQ(ys, r.ys) << r.rivals;
  }
  // The current level of a slot is the unlit button.
  f.m.rivals = {std::nullopt, 2, std::nullopt};
  // A slot without a value counts as level 4, so slot 0 has that button disabled. Slot 1 holds 2,
  // so there level 4 is enabled and level 2 is not.
  f.m.open(Page::Rivals);
  EXPECT_FALSE(enabled(f, Act::rival(0, 4)));
  EXPECT_TRUE(enabled(f, Act::rival(1, 4)));
  EXPECT_FALSE(enabled(f, Act::rival(1, 2)));
}

// The mark is an index from 0, so 1 means the second entry. Its first name, quoted nickname and
// last name are red and all other labels white.
TEST(MenuPages, HallOfFameMarksTheRankInRed) {
  menu_fx::Fresh f;
  f.m.hof_mark = 1;
  f.m.open(Page::HallOfFame);
  const auto& e = f.m.hof.entries;
  std::size_t red = 0;
  for (const auto& l : f.m.labels) {
    const bool name = l.text == e[1].first() || l.text == "\"" + e[1].nick() + "\"" || l.text == e[1].last();
    EXPECT_EQ(l.ink, name ? 0xFF0000u : 0xFFFFFFu) << l.text;
    red += l.ink == 0xFF0000u;
  }
  // The loop would also pass if the marked entry had no labels at all; the count rules that out.
  EXPECT_EQ(red, 3u);
  EXPECT_EQ(f.m.portraits.size(), 3u);
  EXPECT_TRUE(enabled(f, Act::HofClear));
  f.m.open(Page::TopGangsters);
  // The two pages share one table of 11 entries: 3 portraits on the first and 8 on this one.
  EXPECT_EQ(f.m.portraits.size(), 8u);
  EXPECT_EQ(f.m.portraits[1].x, 328);
  EXPECT_EQ(f.m.portraits[2].y, 132);
}

// Ending 9 has no text of its own, so the page shows the video's name and builds the file's path
// from it. Ending 16 has one, which takes the place of the name and makes five labels out of
// three.
TEST(MenuPages, VideoPageTexts) {
  menu_fx::Fresh f;
  f.m.video_name = "Credits";
  f.m.video_ending = 9;  // no extended ending
  f.m.open(Page::Video);
  ASSERT_EQ(f.m.labels.size(), 3u);
  EXPECT_EQ(f.m.labels[0].text, "Credits");
  EXPECT_EQ(f.m.labels[0].y, 208);
  EXPECT_EQ(f.m.labels[1].text, "(Video\\Cut\\Credits.smk is not played in this version)");
  EXPECT_EQ(f.m.labels[2].y, 272);
  f.m.video_ending = 16;
  f.m.open(Page::Video);
  ASSERT_EQ(f.m.labels.size(), 5u);
  EXPECT_EQ(f.m.labels[0].text, "You Hold the City");
  EXPECT_EQ(f.m.labels[2].y, 192);
}

// Choosing a colour builds the page again. The focused field, the caret at 2 and the selection's
// other end at 4 must come through that, or a click on a colour would disturb a name being typed.
TEST(MenuPages, DetailsReopenKeepTheEdit) {
  menu_fx::Fresh f;
  f.m.open(Page::ChangeDetails);
  f.m.edit_focus = 1;
  f.m.caret = 2, f.m.anchor = 4;
  f.m.act(Act::with_byte(Act::Colour, 2));
  EXPECT_EQ(f.m.edit_focus, 1u);
  EXPECT_EQ(f.m.caret, 2u);
  EXPECT_EQ(f.m.anchor, 4u);
  EXPECT_EQ(f.m.leader.colour, 2);
  EXPECT_EQ(f.find(Act::with_byte(Act::Colour, 2))->swatch, 0xC8C8C8u);
  EXPECT_EQ(f.find(Act::with_byte(Act::Colour, 3))->swatch, 0xD79601u);
  EXPECT_EQ(f.m.pics[2].sprite, 4u);  // flag set 0, colour 2
}

TEST(MenuPages, RivalNamesAndItems) {
  // The names are looked up in the installation's texts, so this has to stay alive for the whole
  // test.
  const menu_fx::Texts texts;
  menu_fx::Fresh f;
  // Rivals take the colours from 0 to 3 in order and pass over the leader's. With the leader on 1
  // they get 0, 2 and 3: Red, Blue and Gold. A rival beyond those gets a number, its index plus
  // one.
  f.m.leader.colour = 1;
  EXPECT_EQ(f.m.rival_name(0), "Red Gang");
  EXPECT_EQ(f.m.rival_name(1), "Blue Gang");
  EXPECT_EQ(f.m.rival_name(2), "Gold Gang");
  EXPECT_EQ(f.m.rival_name(3), "Rival Gang 4");
  f.m.fan_options = true;
  // Six gangs leave five rivals, so indices 3 and 4 now have colour names and index 5 falls back
  // to a number.
  f.m.gang_count = 6;
  EXPECT_EQ(f.m.rival_name(3), "Purple Gang");
  EXPECT_EQ(f.m.rival_name(4), "Copper Gang");
  EXPECT_EQ(f.m.rival_name(5), "Rival Gang 6");
  f.m.leader.colour = 0;
  // Leader colour 0 leaves 1, 2 and 3, so rivals 1 and 2 are Blue and Gold. Rival 0 has no level
  // set and is left out of the text.
  f.m.rivals = {std::nullopt, 1, 3};
  EXPECT_EQ(f.m.rivals_text(), (std::vector<std::string>{"Blue: Normal", "Gold: Random"}));
}

// With the extended options on, the rivals are the gangs less one, after the count is held between
// 2 and 8: 0 and 1 give one rival, 12 gives seven. With them off there are three, whatever the
// count says.
TEST(MenuPages, FittingTheRivals) {
  menu_fx::Fresh f;
  struct Case {
    bool fan;
    std::size_t gangs, rivals;
  };
  for (const Case& c : {Case{false, 8, 3}, Case{true, 8, 7}, Case{true, 0, 1}, Case{true, 1, 1}, Case{true, 12, 7}}) {
    f.m.fan_options = c.fan;
    f.m.gang_count = c.gangs;
    // Starting from two rivals makes the cases both shrink and grow the list; the level of the
    // first has to survive either way.
    f.m.rivals = {0, std::nullopt};
    f.m.fit_rivals();
    ASSERT_EQ(f.m.rivals.size(), c.rivals) << c.gangs;
    EXPECT_EQ(f.m.rivals[0], 0);
  }
  EXPECT_EQ(mm::min_gangs(), 2u);
}

// Switching the extended options on adds nothing by itself; a line appears only for a value that
// differs from its default.
TEST(MenuPages, SummaryWithTheExtendedLines) {
  menu_fx::Fresh f;
  EXPECT_EQ(f.m.summary(), f.m.setup.summary());
  f.m.fan_options = true;
  EXPECT_EQ(f.m.summary(), f.m.setup.summary());
  f.m.hold_city_loss = true;
  f.m.merger = false;
  EXPECT_EQ(f.m.summary(), f.m.setup.summary() + "\nHold the City=Loss\nGang Merger=Off");
  // Winning and losing by holding the city share one line, so setting both gives "Win and Loss".
  // The lines keep a fixed order: size and gangs come first although they were set last.
  f.m.hold_city = true;
  f.m.city_huge = true;
  f.m.gang_count = 6;
  EXPECT_EQ(f.m.summary(), f.m.setup.summary() +
                               "\nCity Size=Huge (80x64 blocks)\nGangs=6\nHold the City=Win and Loss\nGang Merger=Off");
}

}  // namespace
