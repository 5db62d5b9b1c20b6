#include "game/ui/msgbox.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "game/gfx/art.hpp"
#include "game/ui/windrag.hpp"

namespace {

using game::ui::msgbox::Button;
using game::ui::msgbox::Hit;
using game::ui::msgbox::MsgBox;

formats::spr::Sprite solid(std::uint16_t w, std::uint16_t h, std::uint8_t v, std::int16_t dy = 0) {
  formats::spr::Sprite s;
  s.width = w;
  s.height = h;
  s.y_offset = dy;
  s.pixels.assign(std::size_t(w) * h, v);
  return s;
}

// Glyphs 6 wide and 8 high, raised 2: lines 10 high. Buttons 40 x 20 of
// value 100 + index, with a hole in the top-left pixel.
game::gfx::Art art() {
  game::gfx::Art a;
  a.text_font.assign(256, formats::spr::Sprite{});
  for (int c = 'a'; c <= 'z'; ++c) a.text_font[std::size_t(c)] = solid(6, 8, 1, 2);
  for (int i = 0; i < 16; ++i) {
    a.buttons.push_back(solid(40, 20, std::uint8_t(100 + i)));
    a.buttons.back().pixels[0] = 0;
  }
  for (int i = 0; i < 256; ++i) a.colours[std::size_t(i)] = std::uint32_t(i);
  return a;
}

TEST(MsgBox, LayoutOfEachKind) {
  const game::gfx::Art a = art();
  struct Case {
    std::int32_t width, kind;
    std::string_view text;
    std::int32_t w, h, button_y;
    std::vector<Button> buttons;
  };
  const Case cases[] = {
      // One button centred: 4 + (200 - 8 - 40) / 2.
      {200, 0, "ok", 200, 20 + 52, 48, {{10, 80}}},
      {203, 0, "ok", 200, 72, 48, {{10, 80}}},
      // Too narrow: 32, then widened to the buttons and their gaps.
      {0, 4, "yes", 8 + 80 + 8, 72, 48, {{6, 4}, {8, 52}}},
      {0, 9000, "", 48, 72, 48, {{4, 4}}},
      // Three buttons: the spare width spread, the last ending at w - 4.
      {150, 3, "q", 148, 72, 48, {{6, 4}, {8, 54}, {4, 104}}},
      {151, 5, "q", 148, 72, 48, {{12, 4}, {4, 104}}},
      // No buttons: the text alone.
      {140, 9003, "wait", 140, 20, 48, {}},
      {140, 2, "wait", 140, 20, 48, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const MsgBox b = MsgBox::make(a, 7, 9, c.width, 3, c.text, c.kind);
    EXPECT_EQ(b.w, c.w);
    EXPECT_EQ(b.h, c.h);
    EXPECT_EQ(b.button_y, c.button_y);
    EXPECT_EQ(b.buttons, c.buttons);
    EXPECT_EQ(b.x, 7);
    EXPECT_EQ(b.y, 9);
    EXPECT_FALSE(b.pressed);
  }
  // N lines are (N + 1) lines high; each word of 5 letters takes a line.
  const MsgBox tall = MsgBox::make(a, 0, 0, 40, 3, "abcde abcde abcde", 9003);
  EXPECT_EQ(tall.lines, (std::vector<std::string>{"abcde", "abcde", "abcde"}));
  EXPECT_EQ(tall.h, 40);
  EXPECT_EQ(MsgBox::week_end(a, "ok"), MsgBox::make(a, 0, 0, 200, 3, "ok", 0));
}

TEST(MsgBox, LineHeightOfFonts) {
  EXPECT_EQ(game::ui::msgbox::line_height({}), 12);
  std::vector<formats::spr::Sprite> flat(3);
  EXPECT_EQ(game::ui::msgbox::line_height(flat), 1);
  flat[1] = solid(2, 9, 1, 3);
  flat[2] = solid(2, 11, 1, -1);
  EXPECT_EQ(game::ui::msgbox::line_height(flat), 12);
}

TEST(MsgBox, ButtonsAndZonesUnderThePointer) {
  const game::gfx::Art a = art();  // no frame sheet: borders 4, 4, 21, 4
  MsgBox b = MsgBox::make(a, 100, 50, 0, 2, "yes", 4);
  // Buttons at x 100 + 4 + 4 and + 52, row at y 50 + 21 + 48.
  EXPECT_EQ(b.hit(a, 108 + 5, 119 + 5), (Hit{true, 0}));
  EXPECT_EQ(b.hit(a, 156 + 39, 119 + 19), (Hit{true, 1}));
  EXPECT_EQ(b.hit(a, 156, 119), (Hit{false, 2}));      // the hole
  EXPECT_EQ(b.hit(a, 148 + 2, 125), (Hit{false, 2}));  // between them
  struct Case {
    std::int32_t px, py;
    std::optional<std::int32_t> zone;
  };
  const std::int32_t right = 100 + 4 + b.w + 4, bottom = 50 + 21 + b.h + 4;
  const Case cases[] = {
      {99, 60, std::nullopt},
      {right + 1, 60, std::nullopt},
      {right, bottom, 4},
      {100, 50, 1},
      {100, bottom, 2},
      {101, 80, 5},
      {right - 4, 51, 3},
      {right - 4, 80, 6},
      {150, 52, 7},
      {150, bottom - 3, 8},
      {100 + 4 + 24, 60, 400},
      {100 + 4 + 25, 60, 402},
      {113, 124, 408},
      {160, 124, 409},
      {150, 100, 9},
  };
  for (const Case& c : cases) EXPECT_EQ(b.zone(a, c.px, c.py), c.zone) << c.px << "," << c.py;
  // The title buttons of the other styles.
  b.style = 1;
  EXPECT_EQ(b.zone(a, 100 + 4 + 25, 60), 401);
  EXPECT_EQ(b.zone(a, 100 + 4 + 50, 60), 402);
  b.style = 3;
  EXPECT_EQ(b.zone(a, 100 + 4 + 10, 60), 402);
}

TEST(MsgBox, DrawsItsBackgroundTextAndPressedButton) {
  game::gfx::Art a = art();
  a.ink = 77;
  MsgBox b = MsgBox::make(a, 10, 10, 100, 3, "ab", 1);
  b.pressed = 1;
  game::gfx::Frame f(300, 200);
  ::setenv("TVN_MSGBOX", "", 1);
  testing::internal::CaptureStdout();
  b.draw(f, a);
  const std::string out = testing::internal::GetCapturedStdout();
  ::unsetenv("TVN_MSGBOX");
  EXPECT_EQ(out, "msgbox x=10 y=10 w=100 h=72 style=3 button_y=48 buttons=10:4,4:56\n");
  EXPECT_EQ(out, b.trace() + "\n");
  auto at = [&](int x, int y) { return f.pixels[std::size_t(y) * 300 + std::size_t(x)]; };
  EXPECT_EQ(at(14, 31), game::ui::msgbox::BACKGROUND);
  EXPECT_EQ(at(18, 37), game::ui::msgbox::TEXT_INK);  // the first glyph, raised 2
  EXPECT_EQ(at(14 + 4 + 1, 31 + 48 + 1), 110u);   // button 0 as it is
  EXPECT_EQ(at(14 + 56 + 1, 31 + 48 + 1), 105u);  // button 1 pressed
  EXPECT_EQ(a.ink, 77u);
  EXPECT_EQ(f.clip, (game::gfx::Clip{0, 0, 300, 200}));

  // In the 640-wide mode the inner area (14, 31) to (114, 103) is filled
  // and clipped at four fifths: (11, 24) to (91, 82).
  game::gfx::Frame small(300, 200);
  small.scaled640 = true;
  b.draw(small, a);
  auto in = [&](int x, int y) { return small.pixels[std::size_t(y) * 300 + std::size_t(x)]; };
  EXPECT_EQ(in(11, 24), game::ui::msgbox::BACKGROUND);
  EXPECT_EQ(in(90, 50), game::ui::msgbox::BACKGROUND);
  EXPECT_EQ(in(91, 50), 0u);
  EXPECT_NE(in(50, 82), game::ui::msgbox::BACKGROUND);
  EXPECT_EQ(small.clip, (game::gfx::Clip{0, 0, 300, 200}));

  // A button beyond the sheet is skipped; no trace without the variable.
  b.buttons.push_back({99, 0});
  testing::internal::CaptureStdout();
  b.draw(f, a);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(Borders, FromTheFrameSheet) {
  game::gfx::Art a;
  using game::ui::windrag::Borders;
  EXPECT_EQ(Borders::of(a), (Borders{4, 4, 21, 4}));
  for (int i = 0; i < 8; ++i) a.sprites.push_back(solid(std::uint16_t(10 + i), std::uint16_t(20 + i), 1));
  EXPECT_EQ(Borders::of(a), (Borders{13, 14, 22, 27}));
  a.sprites.resize(5);
  EXPECT_EQ(Borders::of(a), (Borders{13, 14, 22, 4}));
  a.sprites.resize(4);
  EXPECT_EQ(Borders::of(a), (Borders{13, 4, 22, 4}));
  a.sprites.resize(3);
  EXPECT_EQ(Borders::of(a), (Borders{4, 4, 22, 4}));
  a.sprites.resize(2);
  EXPECT_EQ(Borders::of(a), (Borders{4, 4, 21, 4}));
}

}  // namespace
