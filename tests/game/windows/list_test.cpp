#include "game/windows/list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/windows/tagged.hpp"
#include "windows_fx.hpp"

namespace {

using game::windows::List;

using windows_fx::solid;

// Glyphs 5 wide and 12 high (row height 14); colours 0x1000 + index.
game::gfx::Art small_art() { return windows_fx::text_art(128, 5, 12, 0x1000u); }

// 12 x 12 arrows of pixel values 11 to 14.
const std::vector<formats::spr::Sprite> ARROWS{solid(12, 12, 11), solid(12, 12, 12), solid(12, 12, 13),
                                               solid(12, 12, 14)};

std::vector<std::string> numbered(int n) {
  std::vector<std::string> r;
  for (int i = 0; i < n; ++i) r.push_back("r" + std::to_string(i));
  return r;
}

TEST(ListWidget, LayoutOfColumnsTabsSpacesAndGlyphs) {
  const auto art = small_art();
  namespace t = game::windows::tagged;
  // Glyphs advance by width + 1; a space is 4; a tab goes to 15 - x mod 16
  // (16 when that is 0); code 1 to the next 16-pixel column.
  EXPECT_EQ(t::layout(art, "a b\t\x01" "c"),
            (std::vector<t::Placed>{{'a', 0, 6}, {' ', 6, 4}, {'b', 10, 6}, {9, 16, 15}, {1, 31, 0}, {'c', 31, 6}}));
  EXPECT_EQ(t::layout(art, "\x01\x01x"), (std::vector<t::Placed>{{1, 0, 16}, {1, 16, 16}, {'x', 32, 6}}));
  EXPECT_EQ(t::layout(art, "abc\t")[3], (t::Placed{9, 18, 13}));
  EXPECT_EQ(t::layout(art, "\t")[0], (t::Placed{9, 0, 15}));
  EXPECT_EQ(t::layout(art, "\xc3\xa9")[0].code, 0xE9u);  // Latin-1 from UTF-8
  EXPECT_EQ(t::text_width(art, ""), 0);
  EXPECT_EQ(t::text_width(art, "ab c"), 22);
}

TEST(ListWidget, ThumbMeasures) {
  const auto art = small_art();
  List l;
  l.set_rows(art, numbered(10));
  EXPECT_EQ(l.shown, 6u);
  struct Case {
    std::size_t top;
    std::int32_t thumb_at;
  } cases[] = {{0, 0}, {3, 18}, {4, 24}, {1, 6}};
  for (const auto& c : cases) {
    l.top = c.top;
    const auto m = l.measures(art, ARROWS);
    EXPECT_EQ((std::vector{m.row_h, m.arrow_w, m.arrow_h, m.track, m.step, m.thumb}),
              (std::vector{14, 12, 12, 60, 1536, 36}));
    EXPECT_EQ(m.thumb_at, c.thumb_at) << c.top;
  }
  // No arrows and no font: the fallback measures.
  const game::gfx::Art bare;
  const auto m = l.measures(bare, {});
  EXPECT_EQ((std::vector{m.row_h, m.arrow_w, m.arrow_h}), (std::vector{14, 12, 12}));
}

TEST(ListWidget, SetRowsOnlyWidens) {
  const auto art = small_art();
  List l;
  l.hover = 5;
  l.set_rows(art, {"abcdef", "ab"});
  EXPECT_EQ(l.width, 40);  // 6 glyphs of 6 + 4
  EXPECT_EQ(l.shown, 2u);
  l.selected = 1, l.top = 1, l.open = true;
  l.set_rows(art, {"a"});
  EXPECT_EQ(l.width, 40);
  EXPECT_EQ((std::vector<std::size_t>{l.shown, l.selected, l.top, l.hover}), (std::vector<std::size_t>{1, 0, 0, 5}));
  EXPECT_FALSE(l.open);
}

TEST(ListWidget, Zones) {
  const auto art = small_art();
  List l;
  l.set_rows(art, numbered(10));  // width 16: "r0" 6 + 6 + 4
  l.open = true;
  l.top = 3;  // thumb from 12 + 18 to 12 + 54
  struct Case {
    std::int32_t rx, ry;
    std::uint32_t want;
  } cases[] = {{15, 50, 9},   {16, 0, 403},  {16, 11, 403}, {16, 12, 405}, {16, 29, 405}, {16, 30, 407},
               {16, 66, 407}, {16, 67, 406}, {16, 72, 406}, {16, 73, 404}, {16, 90, 404}};
  for (const auto& c : cases) EXPECT_EQ(l.zone(art, ARROWS, c.rx, c.ry), c.want) << c.rx << "," << c.ry;
  // Closed: the arrow column is one row high, its last rows part 404.
  l.open = false;
  EXPECT_EQ(l.zone(art, ARROWS, 16, 11), 403u);
  EXPECT_EQ(l.zone(art, ARROWS, 16, 12), 404u);
}

TEST(ListWidget, Presses) {
  const auto art = small_art();
  struct Case {
    const char* what;
    bool open;
    std::size_t selected, top;
    std::uint32_t part;
    std::int32_t py;  // the list drawn at y 100
    bool picked;
    bool open_after;
    std::size_t selected_after, top_after;
  } cases[] = {
      {"closed rows open on the selection", false, 8, 0, 9, 0, false, true, 8, 4},
      {"closed drop arrow opens too", false, 2, 3, 403, 0, false, true, 2, 2},
      {"closed lower arrow scrolls only", false, 2, 3, 404, 0, false, false, 2, 4},
      {"open row picked", true, 0, 2, 9, 103 + 14 * 3 + 5, true, false, 5, 2},
      {"open below the rows", true, 0, 5, 9, 103 + 14 * 5 + 1, false, false, 0, 5},
      {"open up arrow", true, 0, 2, 403, 0, false, true, 0, 1},
      {"up arrow at the top", true, 0, 0, 403, 0, false, true, 0, 0},
      {"down arrow at the end", true, 0, 4, 404, 0, false, true, 0, 4},
      {"page up", true, 0, 5, 405, 0, false, true, 0, 0},
      {"page up far", true, 0, 4, 405, 0, false, true, 0, 0},
      {"page down", true, 0, 1, 406, 0, false, true, 0, 4},
      {"other part", true, 0, 1, 11, 0, false, true, 0, 1},
  };
  for (const auto& c : cases) {
    List l;
    l.set_rows(art, numbered(10));
    l.open = c.open, l.selected = c.selected, l.top = c.top;
    EXPECT_EQ(l.press_at(art, ARROWS, 100, c.part, c.py), c.picked) << c.what;
    EXPECT_EQ(l.open, c.open_after) << c.what;
    EXPECT_EQ(l.selected, c.selected_after) << c.what;
    EXPECT_EQ(l.top, c.top_after) << c.what;
    EXPECT_TRUE(l.held) << c.what;
    EXPECT_EQ(l.held_part, c.part) << c.what;
  }
  // No rows: a press never opens the list.
  List empty;
  EXPECT_FALSE(empty.press_at(art, ARROWS, 0, 9, 5));
  EXPECT_FALSE(empty.open);
  EXPECT_TRUE(empty.held);
  // The owner's close scrolls to the selection as far as the rows allow.
  List l;
  l.set_rows(art, numbered(10));
  l.open = true, l.selected = 9;
  l.close();
  EXPECT_EQ(l.top, 4u);
  EXPECT_FALSE(l.open);
}

TEST(ListWidget, ThumbDragAndHover) {
  const auto art = small_art();
  List l;
  l.set_rows(art, numbered(10));
  l.open = true;
  l.top = 1;  // thumb offset 6
  l.press_at(art, ARROWS, 0, List::THUMB, 200);
  EXPECT_EQ(l.thumb_drag, (std::pair{200, 6}));
  l.held_at(art, ARROWS, 212);  // (12 + 6) * 256 / 1536 = 3
  EXPECT_EQ(l.top, 3u);
  l.held_at(art, ARROWS, -500);
  EXPECT_EQ(l.top, 0u);
  l.release(art, ARROWS, 900);
  EXPECT_EQ(l.top, 4u);
  EXPECT_FALSE(l.held);
  EXPECT_FALSE(l.thumb_drag);
  l.held_at(art, ARROWS, 0);  // no drag: nothing moves
  EXPECT_EQ(l.top, 4u);
  // Hover within the box (16 + 12 + 6 wide, 90 high at (50, 60)).
  l.hover_at(art, ARROWS, 50, 60, 60, 63 + 14 * 2);
  EXPECT_EQ(l.hover, 2u);
  l.hover_at(art, ARROWS, 50, 60, 60, 149);
  EXPECT_EQ(l.hover, 5u);
  l.hover_at(art, ARROWS, 50, 60, 84, 60);  // leaves: the highlight stays
  EXPECT_EQ(l.hover, 5u);
  l.hover_at(art, ARROWS, 50, 60, 60, 150);
  EXPECT_EQ(l.hover, 5u);
  l.hover_at(art, ARROWS, 50, 60, 60, 60);
  EXPECT_EQ(l.hover, 0u);
  l.open = false;
  l.hover_at(art, ARROWS, 50, 60, 60, 63 + 14 * 3);
  EXPECT_EQ(l.hover, 0u);
}

TEST(ListWidget, DrawsClosedAndOpen) {
  const auto art = small_art();
  auto at = [](const game::gfx::Frame& f, int x, int y) { return f.pixels[std::size_t(y) * 120 + std::size_t(x)]; };
  List l;
  l.set_rows(art, {"ab", "cd"});  // width 16
  l.selected = 1;
  {
    // Closed: one row box 34 x 20, the selected row's glyphs from x 5 + 2,
    // the drop arrow at (3 + 16, 3).
    game::gfx::Frame f(120, 100);
    l.draw_at(f, art, ARROWS, 0, 0);
    EXPECT_EQ(at(f, 0, 0), 0x1000u + 168);
    EXPECT_EQ(at(f, 33, 19), 0x1000u + 168);
    EXPECT_EQ(at(f, 34, 0), 0u);
    EXPECT_EQ(at(f, 5, 5), 0x1000u + 136);  // 'c' at 3 + 0 + 2
    EXPECT_EQ(at(f, 10, 5), 0x1000u + 168); // the gap between glyphs
    EXPECT_EQ(at(f, 11, 5), 0x1000u + 136); // 'd' at 3 + 6 + 2
    EXPECT_EQ(at(f, 16, 5), 0x1000u + 168); // after the last glyph
    EXPECT_EQ(at(f, 19, 3), 0x1000u + 12);  // drop arrow
    EXPECT_EQ(f.clip, (game::gfx::Clip{0, 0, 120, 100}));
  }
  {
    // Open with two rows, the second hovered: rows in 136 and 251, both
    // arrows, then the track (28 - 24 = 4 high, over the down arrow's top)
    // and the thumb filling it.
    l.open = true;
    l.hover = 1;
    game::gfx::Frame f(120, 100);
    l.draw_at(f, art, ARROWS, 10, 10);
    EXPECT_EQ(at(f, 15, 15), 0x1000u + 136);
    EXPECT_EQ(at(f, 15, 29), 0x1000u + 251);
    EXPECT_EQ(at(f, 29, 13), 0x1000u + 11);  // up arrow at (13 + 16, 13)
    EXPECT_EQ(at(f, 29, 29), 0x1000u + 12);  // down arrow at the last row's top
    EXPECT_EQ(at(f, 29, 27), 0x1000u + 168); // the track over it
    EXPECT_EQ(at(f, 30, 25), 0x1000u + 102); // the thumb
    EXPECT_EQ(at(f, 30, 29), 0x1000u + 12);
    l.held = true, l.held_part = List::UP;
    l.draw_at(f, art, ARROWS, 10, 10);
    EXPECT_EQ(at(f, 29, 13), 0x1000u + 13);
  }
  {
    // Open with one row: drawn like a closed list.
    List one;
    one.set_rows(art, {"ab"});
    one.open = true;
    game::gfx::Frame f(120, 100);
    one.draw_at(f, art, ARROWS, 0, 0);
    EXPECT_EQ(at(f, 5, 5), 0x1000u + 136);
    EXPECT_EQ(at(f, 19, 3), 0x1000u + 12);
    EXPECT_EQ(at(f, 0, 19), 0x1000u + 168);
    EXPECT_EQ(at(f, 0, 20), 0u);
  }
}

}  // namespace
