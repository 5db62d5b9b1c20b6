/*
 * Checks how organiser records become pixels and tip areas, in 800 mode and in 640 mode. art()
 * builds sprites whose width and colour both tell their number, so drawn() and left_of() can read
 * from the frame which sprite was painted and where. Drawing buttons and groups also records tip
 * areas in the registry the frame points to, and the Tips tests cover its nesting, marks and
 * numbering. The last test compares the trace lines of a child process.
 */
#include "game/org_rec/draw.hpp"

#include <gtest/gtest.h>

#include <set>

#include "game/org_rec/tips.hpp"
#include "support/scoped.hpp"

namespace game::gfx {
// GoogleTest finds PrintTo through the argument's namespace, so it stands here and not in the
// unnamed namespace below; a failure then shows the numbers.
void PrintTo(const Rect& r, std::ostream* os) { *os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")"; }
}  // namespace game::gfx

namespace game::org_rec {
void PrintTo(const RecTip& t, std::ostream* os) {
  *os << "(" << t.x << ", " << t.y << ", " << t.w << ", " << t.h << " at " << t.anchor_x << ", " << t.anchor_y
      << " tip " << t.tip << " help " << t.help << ")";
}

namespace {

// Sheet 1: sprite i is (2 + i) x 4 with offsets (1, -1), every pixel i + 1;
// colour of index p is 0x010000 * p. Sheet 2 holds ten glyphs only.
org_art::OrgArt art() {
  org_art::OrgArt a;
  a.sheets.resize(3);
  for (int i = 0; i < 40; ++i) {
    formats::spr::Sprite s;
    s.width = static_cast<std::uint16_t>(2 + i);
    s.height = 4;
    s.x_offset = 1;
    s.y_offset = -1;
    s.pixels.assign(static_cast<std::size_t>(s.width) * 4, static_cast<std::uint8_t>(i + 1));
    a.sheets[1].push_back(s);
    if (i < 10) a.sheets[2].push_back(s);
  }
  for (std::uint32_t p = 0; p < 256; ++p) a.colours[p] = 0x010000 * p;
  return a;
}

// Sprites of sheet 1 seen on the frame, by their colours.
std::set<int> drawn(const gfx::Frame& f) {
  // Colour 0x050000 has index 5 and so means sprite 4. A sprite wholly painted over by another is
  // not seen.
  std::set<int> s;
  for (auto c : f.pixels)
    if (c) s.insert(static_cast<int>(c >> 16) - 1);
  return s;
}

// The left-most column holding sprite i's colour, or -1.
int left_of(const gfx::Frame& f, int i) {
  // Columns are the outer loop, so the first hit is the left-most. Sprites have x offset 1, hence
  // the + 1 in the expected columns below.
  for (int x = 0; x < f.width; ++x)
    for (int y = 0; y < f.height; ++y)
      if (f.pixels[static_cast<std::size_t>(y * f.width + x)] == 0x010000u * static_cast<std::uint32_t>(i + 1)) return x;
  return -1;
}

// The 800 and 640 records name different sprites, which shows when the twin is in use. In the
// record help comes before tip, the reverse of the parameters.
Pair<BtnRec> button(std::uint16_t tip, std::uint16_t help) {
  return {{100, 50, 1, {3, 4, 5}, 0, help, tip}, {80, 40, 1, {6, 7, 8}, 0, help, tip}};
}

TEST(DrawSpr, DeltaWrapsAndTheOriginAppliesIn800Mode) {
  const auto a = art();
  gfx::Frame f(800, 600);
  // The sprite number wraps at eight bits: 10 + 250 = 260 becomes 4. With the origin and the
  // offsets (1, -1) it lies at 10 + 5 + 1 = 16 and 20 + 6 - 1 = 25.
  const Pair<SprRec> p{{10, 20, 1, 10}, {8, 16, 1, 10}};
  EXPECT_EQ(draw_spr(f, a, p, 250, 5, 6), (gfx::Rect{16, 25, 6, 4}));  // sprite 4
  EXPECT_EQ(drawn(f), std::set<int>{4});
  gfx::Frame s(640, 480);
  s.scaled640 = true;
  // The origin is ignored: the twin's (8, 16) becomes (10, 20) and is drawn at (8, 16).
  EXPECT_EQ(draw_spr(s, a, p, 0, 300, 300), (gfx::Rect{11, 18, 15, 5}));
  // The sprite covers pixels (9, 15) to (21, 19); times 5/4 and rounded down the edges are 11, 18,
  // 26 and 23, which is the rectangle above.
  EXPECT_EQ(left_of(s, 10), 9);
  gfx::Colours grey{};
  grey.fill(0x777777);
  draw_spr_pal(f, a, p, 0, 0, 0, grey);
  EXPECT_EQ(f.pixels[19 * 800 + 11], 0x777777u);
}

TEST(DrawBtn, StatesAboveTwoUseTheStateTwoSprite) {
  const auto a = art();
  gfx::Frame f(800, 600);
  gfx::TipAreas tips;
  f.tips = &tips;
  EXPECT_EQ(draw_btn(f, a, button(9, 0), 7, 0, 0), (gfx::Rect{101, 49, 7, 4}));
  EXPECT_EQ(drawn(f), std::set<int>{5});
  draw_btn_b4(f, a, button(0, 0), 1, 0, 0);  // no area: neither tip nor help
  draw_btn_b4(f, a, button(0, 3), 0, 20, 30);
  f.scaled640 = true;
  draw_btn(f, a, button(4, 0), 0, 20, 30);
  // A button's tip anchor is its position plus (5, -10), without the sprite's offsets. In 640 mode
  // the rectangle is in layout units, but the anchor stays in the twin's own numbers: 80 + 5 and
  // 40 - 10.
  EXPECT_EQ(tips.areas, (std::vector<RecTip>{{101, 49, 7, 4, 105, 40, 9, 0},
                                             {121, 79, 5, 4, 125, 70, 0, 3},
                                             {101, 48, 10, 5, 85, 30, 4, 0}}));
}

TEST(DrawGroup, MembersInTheirStatesAndRectanglesWhereStateOneWouldLie) {
  const auto a = art();
  Group g;
  // Member i uses sprite 10 + i in state 1 and 20 + i in state 2, and its tip is 100 + i. The twin
  // below has two members, not three.
  g.h800 = {100, 50, 3, 1, 0, 10, 20, 3, 0, 0, 100};
  g.l800 = {{0, 10}, {30, 10}, {60, 15}};
  g.h640 = {80, 40, 3, 1, 0, 10, 20, 2, 0, 0, 100};
  g.l640 = {{0, 10}, {24, 10}};
  gfx::Frame f(800, 600);
  gfx::TipAreas tips;
  f.tips = &tips;
  const std::vector<std::uint8_t> none;
  auto r = draw_group(f, a, g, none, 5, 5);
  EXPECT_EQ(drawn(f), std::set<int>{0});  // the background only
  EXPECT_EQ(r, (std::vector<gfx::Rect>{{106, 64, 12, 4}, {136, 64, 13, 4}, {166, 69, 14, 4}}));
  // State 0 leaves the member undrawn but still gives its rectangle; the fourth state has no
  // member and is ignored.
  const std::vector<std::uint8_t> states = {1, 2, 0, 1};
  f.clear();
  r = draw_group(f, a, g, states, 5, 5);
  EXPECT_EQ(drawn(f), (std::set<int>{0, 10, 21}));
  EXPECT_EQ(r[1], (gfx::Rect{136, 64, 23, 4}));
  const std::vector<RecTip>& areas = tips.areas;
  // Clearing the frame leaves the registry alone, so the three areas of both draws are there.
  ASSERT_EQ(areas.size(), 6u);
  EXPECT_EQ(areas[0].tip, 100);
  EXPECT_EQ(areas[1].tip, 101);
  EXPECT_EQ(areas[2].tip, 102);
  EXPECT_EQ(areas[2].help, 0);
  // Row 3: anchor at a + px + w + 5, b + py with the state-1 sprite's width.
  EXPECT_EQ(areas[2].anchor_x, 105 + 60 + 12 + 5);
  EXPECT_EQ(areas[2].anchor_y, 55 + 15);

  gfx::Frame s(640, 480);
  s.scaled640 = true;
  r = draw_group(s, a, g, none, 5, 5);
  ASSERT_EQ(r.size(), 2u);
  // (mx, my) = (80 + 24 + 1, 40 + 10 - 1) in the twin's numbers, carried up.
  EXPECT_EQ(r[1], (gfx::Rect{virt_640(105), virt_640(49), virt_640(105 + 13) - virt_640(105), virt_640(53) - virt_640(49)}));
}

TEST(DrawMoney, CentredDigitsOfAnAmount) {
  const auto a = art();
  gfx::Frame f(800, 600);
  const Pair<SprRec> font{{0, 0, 1, 0}, {0, 0, 1, 0}};
  const Pair<Xy> pos{{100, 100}, {80, 80}}, size{{60, 20}, {48, 16}};
  // Sprites 0 to 9 are the digits and sprite 10 is the money sign. A negative amount is drawn as
  // 0, while draw_number below shows the digits without a minus.
  draw_money(f, a, font, pos, size, 0, 0, -5);
  EXPECT_EQ(drawn(f), (std::set<int>{10, 0}));
  // Widths 12 and 2, each + 2: 18 in all; X = 100 + (60 - 18 + 2) / 2.
  EXPECT_EQ(left_of(f, 10), 122 + 1);
  EXPECT_EQ(left_of(f, 0), 122 + 14 + 1);
  f.clear();
  draw_number(f, a, font, pos, size, 0, 0, -42);
  EXPECT_EQ(drawn(f), (std::set<int>{4, 2}));
  EXPECT_EQ(left_of(f, 4), 100 + (60 - 14 + 2) / 2 + 1);
  f.clear();
  // The magnitude 2147483648 does not fit in 32 signed bits, so a plain negation would overflow.
  draw_number(f, a, font, pos, size, 0, 0, INT32_MIN);
  EXPECT_EQ(drawn(f), (std::set<int>{2, 1, 4, 7, 3, 6, 8}));
  // A sheet without the money sign: it counts 2 but takes no room.
  f.clear();
  const Pair<SprRec> short_font{{0, 0, 2, 0}, {0, 0, 2, 0}};
  draw_money(f, a, short_font, pos, size, 0, 0, 7);
  EXPECT_EQ(drawn(f), std::set<int>{7});
  // The absent sign adds 0 + 2 to the width, so 2 + 11 = 13 is centred, yet the digit starts at
  // the left end of that span: 100 + 49 / 2 = 124, plus the offset.
  EXPECT_EQ(left_of(f, 7), 100 + (60 - (2 + 11) + 2) / 2 + 1);
  // 640 mode: the twin's box, the origin ignored.
  gfx::Frame s(640, 480);
  s.scaled640 = true;
  draw_number(s, a, font, pos, size, 500, 500, 3);
  EXPECT_EQ(left_of(s, 3), gfx::scale_down(virt_640(80 + (48 - 7 + 2) / 2)) + 1);
  // The explicit box always adds the origin.
  f.clear();
  draw_money_at(f, a, font.r800, 10, 10, 40, 10, 100, 0, 1);
  EXPECT_EQ(left_of(f, 10), 100 + 10 + (40 - 19 + 2) / 2 + 1);
}

TEST(Tips, WithAndWithoutARegistry) {
  gfx::Frame f(800, 600);
  // Without a registry every call drops its area.
  tip_block(f, {1, 2, 3, 4});
  tip_push_text(f, {0, 0, 1, 1}, 0, 0, "lost");
  EXPECT_EQ(tips_mark(f), 0u);
  tips_drop_since(f, 0);
  gfx::TipAreas tips;
  {
    // TipsOn attaches the registry for this scope and puts the earlier pointer back at its end,
    // here null.
    const TipsOn on(f, tips);
    tip_push(f, {0, 0, 1, 1, 0, 0, 0, 0});  // neither tip nor help
    // A block is recorded although its tip and help are 0; a pushed area with neither is dropped.
    tip_block(f, {1, 2, 3, 4});
    tip_push(f, {5, 6, 7, 8, 9, 10, 11, 0});
    EXPECT_EQ(tips_mark(f), 2u);
    // A mark beyond the end drops nothing; mark 1 then cuts the list back to the block.
    tips_drop_since(f, 5);
    EXPECT_EQ(tips_mark(f), 2u);
    tips_drop_since(f, 1);
  }
  EXPECT_EQ(f.tips, nullptr);
  EXPECT_EQ(tips.areas, (std::vector<RecTip>{{1, 2, 3, 4, 0, 0, 0, 0}}));
  EXPECT_TRUE(tips.texts.empty());
  // A registry attached inside another's scope gives the outer one back.
  gfx::TipAreas outer, inner;
  const TipsOn a(f, outer);
  {
    const TipsOn b(f, inner);
    for (int i = 0; i < 8; ++i) tip_block(f, {i, 0, 1, 1});
    tips_drop_since(f, 5);
  }
  tip_block(f, {9, 9, 1, 1});
  EXPECT_EQ(inner.areas.size(), 5u);
  EXPECT_EQ(outer.areas, (std::vector<RecTip>{{9, 9, 1, 1, 0, 0, 0, 0}}));
}

TEST(Tips, TextAreasTakeNumbersFrom0xF000) {
  gfx::Frame f(800, 600);
  gfx::TipAreas tips;
  f.tips = &tips;
  // Numbers 0xF000 to 0xFFFF serve 4096 texts; the last two are kept as texts but get no area.
  for (int n = 0; n < 4098; ++n) tip_push_text(f, {n, 0, 1, 1}, 2, 3, "t" + std::to_string(n));
  ASSERT_EQ(tips.areas.size(), 4096u);
  EXPECT_EQ(tips.areas[0], (RecTip{0, 0, 1, 1, 2, 3, 0xF000, 0}));
  EXPECT_EQ(tips.areas[4095].tip, 0xFFFF);
  EXPECT_EQ(tips.texts.size(), 4098u);
  EXPECT_EQ(tips.texts[4097], "t4097");
  // A fresh registry numbers from 0xF000 again.
  gfx::TipAreas again;
  f.tips = &again;
  tip_push_text(f, {0, 0, 1, 1}, 0, 0, "again");
  EXPECT_EQ(again.areas[0].tip, 0xF000);
}

TEST(Tips, TextBoxesAndGroupAnchors) {
  gfx::Frame f(800, 600);
  gfx::TipAreas tips;
  f.tips = &tips;
  const Pair<TextRec> box{{10, 20, 30, 12, 0, {}, 0, 0, 7, 0}, {8, 16, 24, 10, 0, {}, 0, 0, 7, 0}};
  tip_text(f, box, 0, 0);
  f.scaled640 = true;
  tip_text(f, box, 50, 50);
  tip_text(f, Pair<TextRec>{}, 0, 0);  // no tip, no help
  const std::vector<RecTip>& t = tips.areas;
  ASSERT_EQ(t.size(), 2u);
  // The box counts its last column and row, hence 31 x 13 for 30 x 12, and the anchor lies at y +
  // 12 + 5 = 37.
  EXPECT_EQ(t[0], (RecTip{10, 20, 31, 13, 10, 37, 0, 7}));
  // The right edge 8 + 24 = 32 becomes (160 + 8) >> 2 = 42, and 42 - 10 gives width 32. The anchor
  // (8, 16 + 10 + 5) is not scaled, and the origin is ignored.
  EXPECT_EQ(t[1], (RecTip{10, 20, ((5 * 32 + 8) >> 2) - 10, ((5 * 26 + 8) >> 2) - 20, 8, 31, 0, 7}));

  const auto a = art();
  struct Case {
    std::uint8_t list;
    std::int32_t ax, ay;  // member 1 at offset (30, 7); a = 105, b = 55, state-1 sprite 12 x 4
  };
  // The list number also picks the anchor rule. List 0 ignores the member's offset, 3 puts the
  // anchor to the right of the member, and 4 puts it below.
  for (Case c : {Case{0, 105 + 12 + 10, 55 + 2 + 7}, {10, 127, 64}, {3, 105 + 30 + 12 + 5, 62}, {9, 152, 62},
                 {4, 135, 55 + 4 + 5}, {5, 60, 62}, {1, 50, 62}, {8, 50, 62}, {11, 105, 55}}) {
    Group g;
    g.h800 = {100, 50, c.list, 1, 0, 10, 20, 2, 0, 0, 0xFFFF};
    g.l800 = {{30, 7}, {0, 0}};
    gfx::Frame fr(800, 600);
    gfx::TipAreas group_tips;
    fr.tips = &group_tips;
    const std::vector<gfx::Rect> rects = {{0, 0, 1, 1}, {2, 2, 1, 1}};
    tip_group(fr, a, g, rects, 5, 5);
    const std::vector<RecTip>& areas = group_tips.areas;
    ASSERT_EQ(areas.size(), 1u) << int(c.list);  // tip 0xFFFF + 1 wraps to 0
    EXPECT_EQ(areas[0], (RecTip{0, 0, 1, 1, c.ax, c.ay, 0xFFFF, 0})) << int(c.list);
  }
}

// Draws a picture, a button and a group with the trace switched on.
[[noreturn]] void traced_draws() {
  ::setenv("TVN_ORG_DRAWS", "", 1);
  const auto a = art();
  gfx::Frame f(640, 480);
  draw_spr(f, a, Pair<SprRec>{{10, 20, 1, 10}, {8, 16, 1, 10}}, 250, 5, 6);
  f.scaled640 = true;
  draw_btn(f, a, button(1, 1), 2, 5, 6);
  Group g;
  g.h800 = g.h640 = {100, 50, 3, 1, 7, 10, 20, 2, 0, 0, 0};
  const std::vector<std::uint8_t> states = {1, 0};
  draw_group(f, a, g, states, 5, 6);
  std::exit(0);
}

// A variable that is set but empty is enough to switch the trace on. The picture's place leaves
// out the sprite offsets: 10 + 5 and 20 + 6. The button's 85,46 is the twin's unscaled place plus
// the origin, while the group's 125,63 is (100, 50) carried up by virt_640.
TEST(DrawTrace, LinesOnStandardErrorWhenAsked) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(traced_draws(), ::testing::ExitedWithCode(0),
              "SPR file 1 sprite 4 at 15,26\nBTN b4 1 sprite \\[6, 7, 8\\] state 2 at 85,46\n"
              "GRP file 1 bg 7 count 2 at 125,63 states \\[1, 0\\]\n");
  EXPECT_EQ(log_draws::btn_line(button(0, 0).r800, 0, -1, 2), "BTN b4 1 sprite [3, 4, 5] state 0 at -1,2");
}

}  // namespace
}  // namespace game::org_rec
