#include "game/ui/windrag.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "game/gfx/art.hpp"

namespace {

namespace wd = game::ui::windrag;
using Point = std::optional<std::pair<std::int32_t, std::int32_t>>;

const wd::Borders B{4, 4, 21, 4};

TEST(WinDrag, HitTestAtEveryEdgeAndTitleButton) {
  // Frame from (100, 50) to (308, 175) inclusive.
  const wd::Place p{100, 50, 200, 100};
  struct Case {
    std::uint32_t style;
    std::int32_t x, y;
    std::uint32_t want;
  } cases[] = {
      {2, 99, 100, 0},   {2, 100, 49, 0},   {2, 309, 100, 0},  {2, 200, 176, 0},   // outside
      {2, 308, 100, 6},  {2, 200, 175, 8},                                         // outer bounds are the frame
      {2, 100, 50, 1},   {2, 100, 175, 2},  {2, 308, 50, 3},   {2, 308, 175, 4},   // corners
      {2, 103, 100, 5},  {2, 104, 100, 9},  {2, 301, 100, 6},  {2, 300, 100, 9},   // side bands
      {2, 200, 53, 7},   {2, 200, 54, 402}, {2, 200, 168, 8},  {2, 200, 167, 9},   // top and bottom bands
      {2, 103, 53, 1},   {2, 301, 168, 4},  {2, 200, 71, 9},   {2, 200, 70, 402},  // band corners, title's end
      {2, 128, 60, 400}, {2, 129, 60, 402}, {3, 104, 60, 402}, {7, 104, 60, 400},  // style 2, 3, other
      {0, 129, 60, 401}, {0, 153, 60, 401}, {0, 154, 60, 402}, {1, 140, 60, 401},  // styles 0 and 1
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wd::hit_test(p, B, c.style, c.x, c.y), c.want) << c.style << " " << c.x << "," << c.y;
    const wd::Geom g{0, 0, 0, 0, p.x, p.y, p.w, p.h};
    EXPECT_EQ(g.hit(B, c.style, c.x, c.y), c.want);
  }
}

TEST(WinDrag, StripHitTest) {
  // A 256-wide strip of 24 rows right below the title bar.
  const wd::Place p{0, 0, 300, 200};
  struct Case {
    std::int32_t x, y;
    std::uint32_t want;
  } cases[] = {{30, 21, 402}, {28, 21, 400}, {4, 22, 100},  {27, 30, 100}, {28, 30, 101}, {4 + 255, 30, 110},
               {4 + 256, 30, 110}, {4 + 257, 30, 11}, {30, 45, 101}, {30, 46, 9}, {2, 30, 5}, {30, 2, 7}};
  for (const auto& c : cases)
    EXPECT_EQ(wd::hit_test_strip(p, B, 2, 256, 24, c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST(WinDrag, TopBandStaysInsideTheTitleBar) {
  // A bottom border thicker than the title bar: the top band ends with the
  // title bar, so the body and a strip below it are no top edge.
  const wd::Borders thick{4, 4, 11, 36};
  const wd::Place p{100, 50, 200, 100};
  EXPECT_EQ(wd::hit_test(p, thick, 2, 200, 60), 7u);
  EXPECT_EQ(wd::hit_test(p, thick, 2, 200, 61), 9u);
  EXPECT_EQ(wd::hit_test(p, thick, 2, 100, 60), 1u);
  EXPECT_EQ(wd::hit_test(p, thick, 2, 100, 61), 5u);
  EXPECT_EQ(wd::hit_test_strip(p, thick, 2, 96, 9, 110, 62), 100u);
}

TEST(WinDrag, BordersFallBackPieceByPiece) {
  auto art_with = [](std::size_t n) {
    game::gfx::Art a;
    for (std::size_t i = 0; i < n; ++i) {
      formats::spr::Sprite s;
      s.width = std::uint16_t(10 + i);
      s.height = std::uint16_t(20 + i);
      a.sprites.push_back(s);
    }
    return a;
  };
  EXPECT_EQ(wd::Borders::of(art_with(2)), (wd::Borders{4, 4, 21, 4}));
  EXPECT_EQ(wd::Borders::of(art_with(3)), (wd::Borders{4, 4, 22, 4}));
  EXPECT_EQ(wd::Borders::of(art_with(4)), (wd::Borders{13, 4, 22, 4}));
  EXPECT_EQ(wd::Borders::of(art_with(7)), (wd::Borders{13, 14, 22, 4}));
  EXPECT_EQ(wd::Borders::of(art_with(8)), (wd::Borders{13, 14, 22, 27}));
  const auto m = wd::PlaceMeasures::of(art_with(8));
  EXPECT_EQ((std::vector{m.left, m.right, m.title, m.edge, m.bottom}), (std::vector{13, 14, 22, 24, 27}));
  const auto d = wd::PlaceMeasures::of(art_with(7));
  EXPECT_EQ((std::vector{d.left, d.right, d.title, d.edge, d.bottom}), (std::vector{4, 4, 21, 32, 4}));
}

TEST(WinDrag, GeomDefaults) {
  EXPECT_EQ(wd::Geom::make(-5, -7, 10, 700, 800, 600), (wd::Geom{0, 600 + 568, -32, 832, 0, 0, 32, 568}));
  EXPECT_EQ(wd::Geom::make(40, 30, 900, 32, 800, 600), (wd::Geom{0, 632, -768, 1568, 40, 30, 768, 32}));
  EXPECT_EQ(wd::Geom::make(40, 30, 800, 600, 800, 600), (wd::Geom{0, 1200, -800, 1600, 40, 30, 800, 600}));
}

TEST(WinDrag, BeginAndZone) {
  struct Case {
    std::uint32_t part;
    std::uint8_t mode;
    bool right, top, bottom;
  } cases[] = {{1, 1, false, true, false}, {2, 1, false, false, true}, {3, 0, true, true, false},
               {4, 0, true, false, true},  {5, 1, false, false, false}, {6, 0, true, false, false},
               {7, 0, false, true, false}, {8, 0, false, false, true},  {402, 2, false, false, false}};
  for (const auto& c : cases) {
    auto d = wd::Drag::begin(c.part, true, true, 17, 33);
    ASSERT_TRUE(d) << c.part;
    EXPECT_EQ(*d, (wd::Drag{c.mode, c.right, c.top, c.bottom, 17, 33})) << c.part;
    EXPECT_EQ(d->zone(), c.part);
  }
  EXPECT_FALSE(wd::Drag::begin(402, false, true, 0, 0));
  EXPECT_FALSE(wd::Drag::begin(4, true, false, 0, 0));
  for (std::uint32_t part : {0u, 9u, 11u, 100u, 400u, 401u}) EXPECT_FALSE(wd::Drag::begin(part, true, true, 0, 0));
  EXPECT_EQ((wd::Drag{0, false, false, false, 0, 0}).zone(), 0u);
}

TEST(WinDrag, MovingKeepsXOnMultiplesOfFourAndInsideTheLimits) {
  wd::Geom g = wd::Geom::make(100, 100, 150, 80, 800, 600);
  wd::Drag d = *wd::Drag::begin(402, true, false, 201, 150);
  // Odd pointer positions: x stays a multiple of 4, y follows exactly.
  for (std::int32_t px : {203, 207, 210, 215, 216, 221}) {
    EXPECT_EQ(d.step(g, B, 800, 600, px, 150 + (px - 201)), Point{});
    EXPECT_EQ(g.x % 4, 0) << px;
    EXPECT_EQ(g.y, 100 + (px - 201));
    EXPECT_EQ(std::pair(d.x, d.y), std::pair(px, 150 + (px - 201)));
  }
  EXPECT_EQ(g.x, 120);
  // Never above the top; off the bottom by at most the window's height.
  d.step(g, B, 800, 600, 221, -500);
  EXPECT_EQ(g.y, 0);
  d.step(g, B, 800, 600, 221, 5000);
  EXPECT_EQ(g.y, 600);
  // Far to the left: stops at the left limit, a small negative multiple of 4.
  d.step(g, B, 800, 600, -3000, 5000);
  EXPECT_EQ(g.x, -152);
  d.step(g, B, 800, 600, -2999, 5000);
  EXPECT_EQ(g.x, -152);
}

TEST(WinDrag, ResizeRefusesSmallAndOversizedWindows) {
  struct Case {
    std::uint32_t part;
    std::int32_t px, py;
    std::int32_t x, y, w, h;
    Point at;
    std::int32_t ax, ay;
  } cases[] = {
      // Right edge: grows to a multiple of 4; below 96 is refused and the pointer sent back.
      {6, 263 + 21, 150, 100, 100, 172, 100, {}, 284, 150},
      {6, 263 - 70, 150, 100, 100, 148, 100, Point{{260, 150}}, 260, 150},
      {6, 263 + 700, 150, 100, 100, 148, 100, Point{{260, 150}}, 260, 150},
      // Bottom edge: below 96 refused, the pointer back on y; above screen - 24 too.
      {8, 200, 225 + 30, 100, 100, 148, 130, {}, 200, 255},
      {8, 200, 225 - 20, 100, 100, 148, 100, Point{{200, 225}}, 200, 225},
      {8, 200, 225 + 480, 100, 100, 148, 100, Point{{200, 225}}, 200, 225},
      // Left edge: x follows, x and w kept on multiples of 4.
      {5, 101 - 9, 150, 88, 100, 156, 100, {}, 92, 150},
      // Top edge: y follows.
      {7, 200, 102 - 10, 100, 90, 148, 110, {}, 200, 92},
      // Bottom-right corner: both refused.
      {4, 263 - 80, 225 - 30, 100, 100, 148, 100, Point{{260, 225}}, 260, 225},
  };
  for (const auto& c : cases) {
    wd::Geom g = wd::Geom::make(100, 100, 148, 100, 800, 600);
    const std::int32_t sx = c.part == 5 ? 101 : c.part == 7 || c.part == 8 ? 200 : 260;
    const std::int32_t sy = c.part == 7 ? 102 : c.part == 8 || c.part == 4 ? 225 : 150;
    wd::Drag d = *wd::Drag::begin(c.part, true, true, sx, sy);
    EXPECT_EQ(d.step(g, B, 800, 600, c.px, c.py), c.at) << c.part << " " << c.px << "," << c.py;
    EXPECT_EQ((std::vector{g.x, g.y, g.w, g.h}), (std::vector{c.x, c.y, c.w, c.h})) << c.part << " " << c.px;
    EXPECT_EQ(std::pair(d.x, d.y), std::pair(c.ax, c.ay)) << c.part << " " << c.px;
  }
}

TEST(WinDrag, EdgeDragsTurnIntoCornerDrags) {
  // Window at (100, 100), 148 x 100: outer right X = 256, outer bottom Y = 225.
  struct Case {
    std::uint32_t part;
    std::int32_t px, py;
    std::uint32_t zone;
    std::pair<std::int32_t, std::int32_t> at;
  } cases[] = {{5, 90, 230, 2, {100, 225}},  {5, 90, 100, 1, {100, 100}}, {6, 300, 225, 4, {256, 225}},
               {6, 300, 90, 3, {256, 100}},  {7, 103, 90, 1, {100, 100}}, {7, 258, 90, 3, {256, 100}},
               {8, 99, 240, 2, {100, 225}},  {8, 260, 240, 4, {256, 225}}};
  for (const auto& c : cases) {
    wd::Geom g = wd::Geom::make(100, 100, 148, 100, 800, 600);
    const wd::Geom before = g;
    wd::Drag d = *wd::Drag::begin(c.part, true, true, 150, 150);
    EXPECT_EQ(d.step(g, B, 800, 600, c.px, c.py), Point{c.at}) << c.part << " " << c.px << "," << c.py;
    EXPECT_EQ(d.zone(), c.zone) << c.part;
    EXPECT_EQ(std::pair(d.x, d.y), c.at);
    EXPECT_EQ(g, before);
  }
}

TEST(WinDrag, PlaceFindsTheFirstFreeSpot) {
  const wd::PlaceMeasures m{};  // 4, 4, 21, 32, 4
  const std::vector<std::optional<wd::Place>> none;
  EXPECT_EQ(wd::place(false, none, 800, 600, m), (wd::Place{4, 47, 124, 155}));
  EXPECT_EQ(wd::place(true, none, 800, 600, m), (wd::Place{4, 47, 224, 259}));
  EXPECT_EQ(wd::place(false, none, 800, 201, m), std::nullopt);
  EXPECT_EQ(wd::place(false, none, 800, 202, m), (wd::Place{4, 47, 124, 155}));
  // An empty entry takes no room; a taken start moves the window right of it.
  const std::vector<std::optional<wd::Place>> one{std::nullopt, wd::Place{4, 47, 124, 155}};
  EXPECT_EQ(wd::place(false, one, 800, 600, m), (wd::Place{137, 47, 120, 155}));
  // No room to the right: ten pixels lower at a time, back in the first
  // column, until clear of the window's bottom (y + h + title + bottom).
  EXPECT_EQ(wd::place(false, one, 256, 600, m), (wd::Place{4, 237, 124, 155}));
  // A screen full of windows has no room; the thousandth move gives up.
  const std::vector<std::optional<wd::Place>> full{wd::Place{0, 0, 800, 600}};
  EXPECT_EQ(wd::place(false, full, 800, 600, m), std::nullopt);
  EXPECT_EQ(wd::place(false, full, 800, 782, m), (wd::Place{4, 627, 124, 155}));
  const std::vector<std::optional<wd::Place>> tall{wd::Place{0, 0, 800, 10011}};
  EXPECT_EQ(wd::place(false, tall, 800, 200000, m), (wd::Place{4, 10037, 124, 155}));
  const std::vector<std::optional<wd::Place>> taller{wd::Place{0, 0, 800, 10012}};
  EXPECT_EQ(wd::place(false, taller, 800, 200000, m), std::nullopt);
}

}  // namespace
