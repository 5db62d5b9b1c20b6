/*
 * Checks how the menu's texts are read out of the executable, and what state a menu has when made
 * from a full installation or from none. The first tests build an executable image in memory,
 * spoil one text or one byte of code, and read it again to see which groups of texts survive. The
 * later ones make a menu, open pages on it and follow the background and palette from one page to
 * the next. The last makes, opens and draws a menu without any files.
 */
#include "game/menu/menu.hpp"

#include <gtest/gtest.h>

#include "game/gfx/art.hpp"
#include "game/menu/fresh.hpp"
#include "synth/menu_files.hpp"

namespace {

namespace mm = game::menu;
using mm::Act;
using mm::Page;

// Each call returns an image of its own, so a case can spoil it without touching the others. The
// check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
// value.
synth::PeImage menu_exe() {
  auto img = synth::PeImage::standard();
  EXPECT_TRUE(synth::menu::write_exe(img));
  return img;
}

TEST(MainTexts, ReadFromTheMenuCode) {
  auto img = menu_exe();
  auto t = mm::read_main_texts(img.bytes);
  ASSERT_TRUE(t.main);
  EXPECT_EQ((*t.main)[0], "v1.0");
  EXPECT_EQ((*t.main)[8], "Quit");
  ASSERT_TRUE(t.advanced);
  EXPECT_EQ((*t.advanced)[2], "Wait for the screen");
  ASSERT_TRUE(t.short_game);
  EXPECT_EQ((*t.short_game)[0], "Be the first to hold the blocks below.");
}

TEST(MainTexts, OneBadTextLosesAllNine) {
  {  // 40 characters; the other groups stay
    auto img = menu_exe();
    // Index 8 is the last of the nine main texts. 40 characters is one too many, as the last block
    // shows by passing 39 in the same place.
    img.put_text(synth::menu::MAIN_VAS[8], std::string(40, 'x'));
    auto t = mm::read_main_texts(img.bytes);
    EXPECT_FALSE(t.main);
    EXPECT_TRUE(t.advanced);
    EXPECT_TRUE(t.short_game);
  }
  {  // a byte outside 32 to 126
    auto img = menu_exe();
    // The literal is split because a hex escape takes in every hex digit after it: a and d are hex
    // digits, so unsplit they would become part of the escape.
    img.put_text(synth::menu::MAIN_VAS[3], "Lo\x01" "ad");
    EXPECT_FALSE(mm::read_main_texts(img.bytes).main);
  }
  {  // code of another build: a push missing
    auto img = menu_exe();
    auto code = synth::menu::code();
    // This is byte 16 + 64 * 4 = 272 of the menu code. 0x90 is the one-byte no-op of x86, so the
    // bytes after it keep their places and only the expected pattern is broken.
    code[16 + 64 * 4] = 0x90;
    img.put(synth::menu::CODE_VA, code);
    auto t = mm::read_main_texts(img.bytes);
    EXPECT_FALSE(t.main);
    EXPECT_TRUE(t.advanced);
  }
  {  // 39 characters pass; the groups are read apart
    auto img = menu_exe();
    img.put_text(synth::menu::MAIN_VAS[8], std::string(39, 'x'));
    // The second write spoils a text of the short-game group only, so main and advanced have to
    // stay.
    img.put_text(0x7B4B58, "");
    auto t = mm::read_main_texts(img.bytes);
    ASSERT_TRUE(t.main);
    EXPECT_EQ((*t.main)[8], std::string(39, 'x'));
    EXPECT_TRUE(t.advanced);
    EXPECT_FALSE(t.short_game);
  }
}

TEST(Menu, MadeWithItsDefaults) {
  menu_fx::Fresh f;
  const mm::Menu& m = f.m;
  EXPECT_EQ(m.page, Page::Main);
  EXPECT_EQ(m.button_sprites.size(), synth::menu::BUTTON_SPRITES);
  EXPECT_EQ(m.flag_sprites.size(), synth::menu::FLAG_SPRITES);
  EXPECT_EQ(m.scenarios.size(), 2u);
  ASSERT_EQ(m.tutorials.size(), 2u);
  EXPECT_EQ(m.tutorials[1].file, "Tutorial1.tut");
  EXPECT_EQ(m.setup, game::shell::setup::Setup{});
  EXPECT_EQ(m.rivals.size(), 3u);
  EXPECT_EQ(m.checks, (std::array<bool, 5>{true, true, true, true, false}));
  EXPECT_FALSE(m.fan_options);
  EXPECT_EQ(m.fan_screen.tag, 2);
  EXPECT_EQ(m.ui_scale.tag, 2);
  EXPECT_EQ(m.hof.entries.size(), 11u);
  EXPECT_EQ(m.hof.entries[0].first(), "Vera");  // the installed table
  // Heads are numbered with the men first: 0 to 32 are the 33 men, which makes 33 the first woman.
  EXPECT_EQ(m.leader.female_face, 33u);        // the synthetic heads have 33 men
}

TEST(Menu, BackgroundPalettes) {
  menu_fx::Fresh f;
  mm::Menu& m = f.m;
  ASSERT_TRUE(m.background);
  // The video page has no picture, so the palette goes back to that of a menu built with no files.
  m.open(Page::Video);
  EXPECT_FALSE(m.background);
  EXPECT_EQ(m.background_file, "");
  EXPECT_EQ(m.palette, mm::Menu().palette);
  m.open(Page::Load);  // a 16-colour picture sets entries 0 to 15 only
  ASSERT_TRUE(m.background);
  // The synthetic picture's entry i is red 5i, green i, blue 255 - i.
  for (std::uint32_t i : {0u, 3u, 15u}) EXPECT_EQ(m.palette[i], (5 * i) << 16 | i << 8 | (255 - i)) << i;
  EXPECT_EQ(m.palette[16], 0u);
  // Entry 200 is a marker. Had the failed load below reset or replaced the palette, the value
  // would be gone.
  m.palette[200] = 0x123456;
  m.background_path("Graphics/Menu/None.bmp");  // missing: no picture, palette kept
  EXPECT_FALSE(m.background);
  EXPECT_EQ(m.palette[200], 0x123456u);
  // A path that climbs out of the game folder gives no picture either.
  m.background_path("../outside.bmp");
  EXPECT_FALSE(m.background);
}

TEST(Menu, WithoutItsFilesNothingFails) {
  test_support::TempDir empty;
  // The working directory is moved to an empty folder too, so that no saved games lying in the
  // current one end up in the list.
  test_support::ScopedCwd cwd(empty.path());
  mm::Menu m = mm::Menu::make(formats::GameDir::from_root(empty / "none"));
  EXPECT_TRUE(m.button_sprites.empty());
  EXPECT_TRUE(m.scenarios.empty());
  EXPECT_TRUE(m.saves.empty());
  // A missing hall of fame is a blank table of full size, not an empty one, so code that walks its
  // entries still works.
  EXPECT_EQ(m.hof.bytes(), std::vector<std::uint8_t>(1144, 0));
  m.open(Page::Advanced);
  for (const auto& b : m.buttons) {
    if (b.act.kind != Act::Check) continue;
    // With no sprites loaded the check boxes still get a size, 16 by 16.
    EXPECT_EQ(b.w, 16);
    EXPECT_EQ(b.h, 16);
  }
  game::gfx::Frame frame(640, 480);
  sim::world::CrtStreams streams;
  // Nothing is compared after this: the test passes if drawing without art, sprites or a
  // background comes to its end.
  m.render(frame, game::gfx::Art{}, streams);
}

}  // namespace
