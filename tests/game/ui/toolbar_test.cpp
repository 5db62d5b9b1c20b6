/*
 * Draws the toolbar into a small frame with one-pixel icons and reads single pixels back, so a
 * pixel's value tells which sprite was put there. The drawing tests go through Drawn, which builds
 * the icons and the layout and calls toolbar::draw once. Hit testing, layout, greyed buttons and
 * the window cursors are checked directly, mostly as tables of cases around their boundaries.
 */
#include <gtest/gtest.h>

#include "game/gfx/art.hpp"
#include "game/ui/cursor.hpp"
#include "game/ui/toolbar.hpp"
#include "game/views/plan/plan_fx.hpp"

namespace {

using namespace game::ui;

// Window icons of one pixel each, sprite i drawing colour i + 1.
game::gfx::Art icons(std::size_t n) {
  game::gfx::Art art;
  // The palette maps each value to itself, so a drawn pixel reads as sprite number plus one and 0
  // means nothing was drawn. The pixel is a byte, so n must stay below 256.
  for (std::size_t i = 0; i < 256; ++i) art.colours[i] = std::uint32_t(i);
  for (std::size_t i = 0; i < n; ++i) {
    formats::spr::Sprite s;
    s.width = s.height = 1;
    s.pixels = {std::uint8_t(i + 1)};
    art.window_icons.push_back(s);
  }
  return art;
}

std::uint32_t at(const game::gfx::Frame& f, std::int32_t x, std::int32_t y) {
  return f.pixels[std::size_t(y) * std::size_t(f.width) + std::size_t(x)];
}

struct Drawn {
  game::gfx::Frame f{640, 480};
  // The default of 88 sprites is enough for the greyed mask, sprite 78; tests of shorter sheets
  // pass their own n.
  Drawn(std::uint8_t kind, std::vector<std::int32_t> pressed, std::vector<std::int32_t> greyed = {},
        toolbar::LogState log = {}, std::size_t n = 88) {
    const auto art = icons(n);
    toolbar::Layout l;
    l.kind = kind, l.screen_w = 640, l.screen_h = 480;
    toolbar::draw(f, art, kind, l, "", pressed, false, 0, greyed, log);
  }
};

TEST(Toolbar, FillerTilesRightOfTheToolbarSprite) {
  Drawn d(0, {});
  EXPECT_EQ(at(d.f, 4, 21), 1u);  // the street's toolbar sprite
  // The layout's default sprite is 288 wide and starts at 4, so the filler begins at 292 and
  // repeats every 32 pixels. Column 260, one step earlier, must stay empty.
  for (std::int32_t x = 292; x <= 612; x += 32) EXPECT_EQ(at(d.f, x, 21), 9u) << x;
  EXPECT_EQ(at(d.f, 260, 21), 0u);
  // The sprite order differs from the kinds: kind 1 takes sprite 2 and kind 2 takes sprite 1.
  Drawn plan(1, {});
  EXPECT_EQ(at(plan.f, 4, 21), 3u);
  Drawn roof(2, {});
  EXPECT_EQ(at(roof.f, 4, 21), 2u);
}

TEST(Toolbar, PressedLooksPerView) {
  struct Case {
    std::uint8_t kind;
    std::int32_t id;
    std::uint32_t want;  // sprite + 1, 0 nothing
  };
  const Case cases[] = {
      {2, 103, 0},        // the rooftop's own button
      {1, 103, 12 + 1},   // in the plan: sprite 12
      {1, 102, 0},        // the plan's own button
      {0, 104, 0},        // the street's own button
      {0, 108, 17 + 1},   // the street's 108 and 109 take id - 91
      {1, 108, 20 + 1},   // overlay buttons take id - 88
      {2, 117, 29 + 1},
      {0, 110, 0},        // no overlay buttons in the street
      {1, 118, 0},
  };
  for (const Case& c : cases) {
    Drawn d(c.kind, {c.id});
    // Buttons are 24 pixels apart, so 117 is looked up at 24 * 17 + 4 = 412. None of the tested
    // columns is the left edge of a filler tile, so the pixel belongs to the button alone.
    EXPECT_EQ(at(d.f, 24 * (c.id - 100) + 4, 21), c.want) << int(c.kind) << " " << c.id;
  }
}

TEST(Toolbar, GreyedMasksNeedTheFullSheet) {
  Drawn d(1, {}, {109, 106});
  EXPECT_EQ(at(d.f, 24 * 9 + 4, 21), 79u);
  EXPECT_EQ(at(d.f, 24 * 6 + 4, 21), 79u);
  // With 78 sprites the last one is 77, so the mask is absent and the button is left without it.
  Drawn short_sheet(1, {}, {109}, {}, 78);
  EXPECT_EQ(at(short_sheet.f, 24 * 9 + 4, 21), 0u);
  Drawn tiny(1, {105}, {109}, {}, 61);  // fewer than 62: no row at all
  EXPECT_EQ(at(tiny.f, 4, 21), 0u);
  EXPECT_EQ(at(tiny.f, 24 * 5 + 4, 21), 0u);
}

TEST(Toolbar, MessageLogGroup) {
  toolbar::LogState log;
  // Slot 1 is both held and lit, and the held look has to win. Held and flashing slots take sprite
  // 49 + slot, lit ones 57 + slot.
  log.held = true, log.held_index = 1;
  log.blink = true, log.flash = {false, false, true, false};
  log.lit = {true, true, false, true};
  log.setting = 1;
  Drawn d(0, {}, {}, log);
  const std::int32_t x = 640 - 136, y = 24 - 3;
  EXPECT_EQ(at(d.f, x, y), 57u + 1);         // lit
  EXPECT_EQ(at(d.f, x + 24, y), 50u + 1);    // held
  EXPECT_EQ(at(d.f, x + 48, y), 51u + 1);    // flashing while blinking
  EXPECT_EQ(at(d.f, x + 72, y), 60u + 1);    // lit
  EXPECT_EQ(at(d.f, 640 - 40, y), 61u + 1);  // 53 + 8 * setting
  // The flash of slot 2 remains set, but without the blink it must not show.
  log.blink = false, log.lit = {}, log.held = false, log.setting = 0;
  Drawn off(0, {}, {}, log);
  EXPECT_EQ(at(off.f, x, y), 5u + 1);  // the group's background only
  EXPECT_EQ(at(off.f, x + 48, y), 0u);
  EXPECT_EQ(at(off.f, 640 - 40, y), 53u + 1);
}

TEST(Toolbar, HitsOnTheirBoundaries) {
  toolbar::Layout l;  // 800 x 600, a 288 x 24 toolbar
  struct Case {
    std::int32_t x, y, want;
  };
  // Row buttons start at x = 4 and are 24 wide: 291 gives 287 / 24 = 11, so 111, and 292 still
  // gives 112, while 293 is plain bar. The log group starts at 800 - 136 = 664 with 408, so 688 is
  // the first column of 409.
  const Case cases[] = {
      {4, 22, 100},   {28, 40, 101}, {291, 22, 111}, {292, 22, 112}, {293, 22, 11},  {795, 22, 11},
      {796, 22, 0},   {3, 22, 0},    {4, 45, 100},   {4, 46, 0},     {10, 10, 400},  {4, 21, 0},
      {4, 20, 400},   {28, 20, 400}, {29, 20, 0},    {10, 3, 0},     {10, 4, 400},   {664, 21, 408},
      {664, 20, 0},   {687, 45, 408}, {688, 45, 409}, {783, 45, 412}, {784, 45, 11}, {783, 46, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(toolbar::hit(l, 4, c.x, c.y), c.want) << c.x << "," << c.y;
  // The log group wins over the row where they overlap.
  EXPECT_EQ(toolbar::hit(l, 4, 700, 30), 409);
}

TEST(Toolbar, LayoutTakesTheKindsSprite) {
  auto art = icons(3);
  art.window_icons[2].width = 300, art.window_icons[2].height = 30;
  const auto plan = toolbar::Layout::make(art, 1, 1024, 768);
  EXPECT_EQ(plan.sprite_w, 300);
  EXPECT_EQ(plan.sprite_h, 30);
  // Without any icons there is no sprite to measure, and the default of 288 x 24 remains.
  const auto none = toolbar::Layout::make(game::gfx::Art{}, 2, 640, 480);
  EXPECT_EQ(none.sprite_w, 288);
  EXPECT_EQ(none.sprite_h, 24);
}

TEST(Toolbar, GreyedButtonsByStaff) {
  using plan_fx::Class;
  struct Case {
    bool lt, acc, law;
    std::vector<std::int32_t> street, plan;
  };
  // In the plan and on the roof 109 is greyed unless there is a living lieutenant. 106 is greyed
  // in all views, but only when none of the three is there.
  const std::vector<Case> cases = {
      {true, false, false, {}, {}},
      {false, true, false, {}, {109}},
      {false, false, true, {}, {109}},
      {false, false, false, {106}, {109, 106}},
  };
  for (const Case& c : cases) {
    auto w = test_support::tile_world(1, 1);
    EXPECT_TRUE(toolbar::greyed(w, 1).empty());  // no gang
    const auto g = plan_fx::add_gang(w, 0);
    // A dead lieutenant never counts.
    w.dead.insert(plan_fx::member(w, Class::Lieutenant, g, "t1f_a", 0, 0));
    if (c.lt) plan_fx::member(w, Class::Lieutenant, g, "t1f_a", 0, 0);
    if (c.acc) plan_fx::member(w, Class::Accountant, g, "t1a", 0, 0);
    if (c.law) plan_fx::member(w, Class::Lawyer, g, "t1b", 0, 0);
    EXPECT_EQ(toolbar::greyed(w, 0), c.street);
    EXPECT_EQ(toolbar::greyed(w, 1), c.plan);
    EXPECT_EQ(toolbar::greyed(w, 2), c.plan);
  }
}

TEST(Cursor, WindowParts) {
  struct Case {
    std::int32_t part;
    bool movable, resizable;
    std::int32_t want;
  };
  // Parts 3, 4, 6 and 8 fall back to cursor 9 when the window cannot be resized. Part 402 depends
  // on movable instead, and part 9 gives 10 even with neither.
  const Case cases[] = {
      {0, true, true, 9},     {11, true, true, 9},   {1, true, true, 14},  {4, true, false, 9},
      {2, true, true, 15},    {3, false, false, 9},  {5, true, true, 12},  {6, true, false, 9},
      {7, true, true, 13},    {8, true, false, 9},   {9, false, false, 10}, {402, true, false, 11},
      {402, false, true, 9},  {10, true, true, 8},   {100, true, true, 8}, {400, true, true, 8},
  };
  for (const Case& c : cases) EXPECT_EQ(cursor::window(c.part, c.movable, c.resizable), c.want) << c.part;
}

}  // namespace
