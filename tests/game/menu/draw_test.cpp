// Menu text layout and the painters of buttons, fields and the scroll bar.
#include "game/menu/draw.hpp"

#include <gtest/gtest.h>

#include "game/gfx/art.hpp"
#include "game/menu/fresh.hpp"

namespace {

namespace mm = game::menu;
using Lines = std::vector<std::string>;

std::uint32_t px(const game::gfx::Frame& f, std::int32_t x, std::int32_t y) {
  return f.pixels[std::size_t(y) * std::size_t(f.width) + std::size_t(x)];
}

// The bounding box of the pixels of one colour, or none.
std::optional<game::gfx::Rect> box_of(const game::gfx::Frame& f, std::uint32_t colour, game::gfx::Rect in) {
  std::int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
  for (std::int32_t y = in.y; y < in.y + in.h; ++y)
    for (std::int32_t x = in.x; x < in.x + in.w; ++x)
      if (px(f, x, y) == colour) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  if (x1 < 0) return std::nullopt;
  return game::gfx::Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

TEST(MenuDraw, Wrapping) {
  EXPECT_EQ(mm::wrap("", 100), Lines{""});
  EXPECT_EQ(mm::wrap("word\n", 100), (Lines{"word", ""}));
  EXPECT_EQ(mm::wrap("  a   b  ", 1000), Lines{"a b"});
  if (!mm::gdi(false)) GTEST_SKIP() << "no menu font";
  EXPECT_EQ(mm::wrap("Extraordinarily", 5), Lines{"Extraordinarily"});  // a wide word stays whole
  const std::int32_t w = mm::text_width("one two");
  EXPECT_EQ(mm::wrap("one two three", w), (Lines{"one two", "three"}));
  EXPECT_EQ(mm::wrap("one two three", w - 1), (Lines{"one", "two", "three"}));
}

TEST(MenuDraw, TabCellsAndLineHeights) {
  if (!mm::gdi(false)) GTEST_SKIP() << "no menu font";
  game::gfx::Frame f(640, 480);
  mm::text_left(f, 100, 10, 400, "\tA\nxx\tB", 0xFF0000);
  auto a = box_of(f, 0xFF0000, {100, 10, 300, 16});
  ASSERT_TRUE(a);
  EXPECT_GE(a->x, 148);  // the first word after a leading tab: x + 48
  EXPECT_LE(a->x, 150);
  // "xx" ends at e; "B" starts at the next multiple of 48 after it.
  auto b = box_of(f, 0xFF0000, {140, 26, 300, 16});
  ASSERT_TRUE(b);
  EXPECT_GE(b->x, 148);
  EXPECT_LE(b->x, 150);
  game::gfx::Frame g(640, 480);
  mm::text_centred(g, 0, 0, 640, "\nsecond", 0x00FF00);  // an empty first line still takes 16 pixels
  auto s = box_of(g, 0x00FF00, {0, 0, 640, 40});
  ASSERT_TRUE(s);
  EXPECT_GE(s->y, 16);
}

TEST(MenuDraw, ScrollBarButtons) {
  game::gfx::Frame f(640, 480);
  mm::sb_button(f, 38, 16, 1);
  EXPECT_EQ(px(f, 560, 40), 0xC0C0C0u);
  EXPECT_EQ(px(f, 561, 39), 0xFFFFFFu);
  EXPECT_EQ(px(f, 575, 40), 0u);
  EXPECT_EQ(px(f, 574, 45), 0x808080u);
  const std::int32_t a = 38 + 6;
  EXPECT_EQ(px(f, 567, a), 0u);        // the up arrow's tip
  EXPECT_EQ(px(f, 566, a), 0xC0C0C0u);
  EXPECT_EQ(px(f, 564, a + 3), 0u);
  mm::sb_button(f, 198, 16, 0);
  EXPECT_EQ(px(f, 564, 198 + 6), 0u);  // the down arrow's wide row first
  EXPECT_EQ(px(f, 567, 198 + 9), 0u);
  EXPECT_EQ(px(f, 566, 198 + 9), 0xC0C0C0u);
}

TEST(MenuDraw, InversionThroughThePalette) {
  mm::Menu m;
  game::gfx::Frame f(4, 1);
  f.pixels = {0x123456, 0, 0, 0};
  m.invert_px(f, 0, 0);  // an all-zero palette: the complement
  EXPECT_EQ(px(f, 0, 0), 0xEDCBA9u);
  m.palette[10] = 0x101010;
  m.palette[245] = 0xABCDEF;
  f.pixels[1] = 0x111111;
  m.invert_px(f, 1, 0);  // nearest is entry 10: entry 245 written
  EXPECT_EQ(px(f, 1, 0), 0xABCDEFu);
  m.invert_px(f, 9, 0);  // outside: nothing
}

TEST(MenuDraw, PressedButtonsAndEditFields) {
  menu_fx::Fresh fx;
  mm::Menu& m = fx.m;
  m.open(mm::Page::ChangeDetails);
  m.leader.first = "Abcd";
  game::gfx::Frame f(640, 480);
  const mm::Button ok = *fx.find(mm::Act::DetailsOk);
  const game::gfx::Rect area{ok.x, ok.y, ok.w, ok.h};
  sim::world::CrtStreams streams;
  m.render(f, game::gfx::Art{}, streams);
  auto up = box_of(f, 0, {ok.x + 3, ok.y + 3, ok.w - 6, ok.h - 6});
  m.pressed = m.focus = std::size_t(fx.find(mm::Act::DetailsOk) - m.buttons.data());
  m.render(f, game::gfx::Art{}, streams);
  auto down = box_of(f, 0, {ok.x + 6, ok.y + 6, ok.w - 12, ok.h - 12});
  if (up && down) {  // the label moves one pixel right and down
    EXPECT_EQ(down->x, up->x + 1);
    EXPECT_EQ(down->y, up->y + 1);
  }
  EXPECT_EQ(px(f, ok.x + 5, ok.y + 5), px(f, ok.x, ok.y));  // the focus ring in the dark ink
  (void)area;

  // The focused field: selected characters on navy, the rest on black,
  // the caret inverted.
  m.pressed.reset();
  m.edit_focus = 0;
  m.caret = 1, m.anchor = 3;
  m.render(f, game::gfx::Art{}, streams);
  const mm::Edit e = m.edits[0];
  EXPECT_TRUE(box_of(f, 0x000080, {e.x, e.y, e.w, e.h}));
  if (mm::gdi(false)) {
    const std::int32_t cx = e.x + mm::edit_padding() + mm::text_width("A");
    auto navy = box_of(f, 0x000080, {e.x, e.y, e.w, e.h});
    EXPECT_EQ(navy->x, cx + 1);  // the caret column is inverted
  }
  m.edit_focus.reset();
  m.render(f, game::gfx::Art{}, streams);
  EXPECT_FALSE(box_of(f, 0x000080, {e.x, e.y, e.w, e.h}));  // unfocused: one segment
}

TEST(MenuDraw, TheTextCachesHaveABound) {
  if (!mm::gdi(false)) GTEST_SKIP() << "no menu font";
  game::gfx::Frame f(64, 16);
  mm::MASKS().clear();
  for (std::size_t i = 0; i <= mm::MASKS_LIMIT; ++i) mm::gdi_text_w(f, true, false, 0, 0, std::to_string(i), 1);
  EXPECT_EQ(mm::MASKS().size(), 1u);

  mm::WIDTHS().clear();
  for (std::size_t i = 0; i <= mm::MASKS_LIMIT; ++i) (void)mm::text_width(std::to_string(i));
  EXPECT_EQ(mm::WIDTHS().size(), 1u);
  // A cached width is the font's own measure.
  const std::string text = "Hall of Fame";
  EXPECT_EQ(mm::text_width(text), mm::gdi(false)->width(text));
  EXPECT_EQ(mm::text_width(text), mm::gdi(false)->width(text));
}

}  // namespace
