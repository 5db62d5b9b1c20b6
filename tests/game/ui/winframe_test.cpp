#include "game/ui/winframe.hpp"

#include <gtest/gtest.h>

#include "game/windows/windows_fx.hpp"

namespace {

using game::ui::winframe::Piece;

TEST(WinFrame, PiecesOfSmallAndWideWindows) {
  // 64 x 32: the four corners only.
  EXPECT_EQ(game::ui::winframe::pieces(10, 20, 64, 32, 0),
            (std::vector<Piece>{{false, 0, 16, 10, 20}, {false, 0, 1, 46, 20}, {false, 0, 5, 10, 41},
                                {false, 0, 6, 46, 41}}));
  // 100 x 70: two sides, one top edge piece and two bottom ones, clipped at x + 72.
  EXPECT_EQ(game::ui::winframe::pieces(0, 0, 100, 70, 1),
            (std::vector<Piece>{{false, 0, 0, 0, 0},
                                {false, 0, 1, 72, 0},
                                {false, 0, 5, 0, 59},
                                {false, 0, 6, 72, 59},
                                {false, 0, 3, 0, 21},
                                {false, 0, 4, 104, 21},
                                {false, 0, 3, 0, 53},
                                {false, 0, 4, 104, 53},
                                {true, 72, 7, 36, 91},
                                {true, 72, 2, 68, 0},
                                {true, 72, 7, 68, 91}}));
  const std::uint32_t corner[] = {16, 0, 17, 18, 18};
  const std::int32_t styles[] = {0, 1, 2, 3, -1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(game::ui::winframe::pieces(0, 0, 0, 0, styles[i])[0].sprite, corner[i]);
}

using windows_fx::solid;

game::gfx::Colours identity() {
  game::gfx::Colours c{};
  for (int i = 0; i < 256; ++i) c[std::size_t(i)] = std::uint32_t(i);
  return c;
}

TEST(WinFrame, EdgesNeverCoverTheRightCorners) {
  // Every piece 32 x 32 of value 1 + its number; the corners drawn first.
  std::vector<formats::spr::Sprite> sheet;
  for (int i = 0; i < 19; ++i) sheet.push_back(solid(32, 32, std::uint8_t(i + 1)));
  game::gfx::Frame f(300, 200);
  game::ui::winframe::draw(f, identity(), sheet, 0, 0, 100, 70, 0);
  auto at = [&](int x, int y) { return f.pixels[std::size_t(y) * 300 + std::size_t(x)]; };
  EXPECT_EQ(at(0, 0), 17u);    // style 0's corner
  EXPECT_EQ(at(71, 0), 3u);    // top edge up to x + 72
  EXPECT_EQ(at(72, 0), 2u);    // the top-right corner stays
  EXPECT_EQ(at(71, 91), 8u);   // bottom edge
  EXPECT_EQ(at(72, 91), 0u);   // clipped
  EXPECT_EQ(at(103, 0), 2u);
  EXPECT_EQ(f.clip, (game::gfx::Clip{0, 0, 300, 200}));
  // A short sheet draws nothing.
  game::gfx::Frame g(300, 200);
  sheet.pop_back();
  game::ui::winframe::draw(g, identity(), sheet, 0, 0, 100, 70, 0);
  for (auto px : g.pixels) ASSERT_EQ(px, 0u);
}

TEST(WinFrame, StripHighlights) {
  struct Case {
    std::uint32_t strip;
    std::int32_t selected;
    std::uint32_t want;
  } cases[] = {{82, 100, 50}, {82, 103, 53}, {82, 104, 0}, {8, 100, 73}, {8, 102, 75}, {8, 103, 0},
               {4, 99, 0},    {4, 100, 31},  {4, 103, 34}, {5, 100, 0}};
  for (const auto& c : cases) EXPECT_EQ(game::ui::winframe::strip_highlight(c.strip, c.selected), c.want) << c.strip;
}

TEST(WinFrame, StripFillsTheWidthAndClipsAtTheRight) {
  // Strip 4 is 48 wide (value 4); the filler is sheet sprite 8 (value 9);
  // highlight 32 (value 32, button 101's) is 24 wide.
  std::vector<formats::spr::Sprite> sheet;
  for (int i = 0; i < 40; ++i) sheet.push_back(solid(32, 4, std::uint8_t(i + 1)));
  sheet[3] = solid(48, 4, 4);
  sheet[31] = solid(24, 4, 32);
  game::gfx::Frame f(300, 100);
  // w = 150: c = 4, s = 1: fillers at 36, 68, 100, 132 (clipped at 154).
  game::ui::winframe::draw_strip(f, identity(), sheet, 4, 0, 0, 150, 1, 101);
  auto at = [&](int x) { return f.pixels[std::size_t(22) * 300 + std::size_t(x)]; };
  EXPECT_EQ(at(4), 4u);
  EXPECT_EQ(at(27), 4u);
  EXPECT_EQ(at(28), 32u);  // the highlight of button 101 at x + 28
  EXPECT_EQ(at(51), 32u);
  EXPECT_EQ(at(52), 9u);
  EXPECT_EQ(at(153), 9u);
  EXPECT_EQ(at(154), 0u);
  // No highlight without flags bit 0; nothing for strip 0 or past the sheet.
  game::gfx::Frame g(300, 100);
  game::ui::winframe::draw_strip(g, identity(), sheet, 4, 0, 0, 150, 0, 101);
  EXPECT_EQ(g.pixels[std::size_t(22) * 300 + 30], 4u);
  EXPECT_EQ(g.pixels[std::size_t(22) * 300 + 40], 9u);
  for (std::uint32_t strip : {0u, 41u}) {
    game::gfx::Frame h(300, 100);
    game::ui::winframe::draw_strip(h, identity(), sheet, strip, 0, 0, 150, 1, 101);
    for (auto px : h.pixels) ASSERT_EQ(px, 0u);
  }
}

TEST(WinFrame, TitlePlaces) {
  // Corner sprite 68 wide: the bar's text starts 27 right of x.
  EXPECT_EQ(game::ui::winframe::title_x(100, 200, 68, 50, 1), 127);
  EXPECT_EQ(game::ui::winframe::title_x(100, 200, 68, 50, 2), 100 + 200 + 4 - 50);
  EXPECT_EQ(game::ui::winframe::title_x(100, 200, 68, 50, 0), 127 + ((200 - 50 - 68 + 45) >> 1));
  EXPECT_EQ(game::ui::winframe::title_x(0, 10, 68, 50, 3), 27 + ((10 - 50 - 68 + 45) >> 1));
}

}  // namespace
