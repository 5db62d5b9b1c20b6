/*
 * Draws into small frames and checks pixels, clip, coverage and row marks after each operation. In
 * the 640 mode coordinates are scaled by 4/5 and rounded down, while sprites and tiles keep their
 * size. A frame made by Frame::ui also records which pixels were covered and which rows were
 * marked; blit_scaled reads both to lay that frame, enlarged and centred, over another. The fast
 * drawing paths are finally compared with plain loops on pseudo-random input.
 */
#include "game/gfx/frame.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>

namespace game::gfx {
namespace {

constexpr std::uint32_t RED = 0xFF0000, BLUE = 0x0000FF;

// Index i becomes the grey 0x010101 * i, so a pixel's colour tells which index was drawn. Index 0
// gives 0, the same as an empty frame, and only the coverage can tell the two apart.
Colours ramp() {
  Colours c{};
  for (std::size_t i = 0; i < c.size(); ++i) c[i] = 0x010101u * static_cast<std::uint32_t>(i);
  return c;
}

formats::spr::Sprite sprite(std::uint16_t w, std::uint16_t h, std::int16_t dx, std::int16_t dy,
                            std::vector<std::uint8_t> px) {
  formats::spr::Sprite s;
  s.width = w;
  s.height = h;
  s.x_offset = dx;
  s.y_offset = dy;
  s.pixels = std::move(px);
  return s;
}

// Neither this nor cov checks its range, so x and y must lie in the frame; cov also needs a frame
// that has coverage, as Frame::ui makes it.
std::uint32_t at(const Frame& f, int x, int y) { return f.pixels[static_cast<std::size_t>(y * f.width + x)]; }
std::uint8_t cov(const Frame& f, int x, int y) { return (*f.coverage)[static_cast<std::size_t>(y * f.width + x)]; }

// Columns of row y that hold `colour`, as [first, last+1).
std::pair<int, int> span_of(const Frame& f, int y, std::uint32_t colour) {
  // Both stay -1 when the colour is not in the row. Gaps are not noticed: the result runs from the
  // first match to the last.
  int a = -1, b = -1;
  for (int x = 0; x < f.width; ++x)
    if (at(f, x, y) == colour) {
      if (a < 0) a = x;
      b = x + 1;
    }
  return {a, b};
}

TEST(ScaleFunctions, RoundTowardMinusInfinity) {
  struct Case {
    std::int64_t v, s, u;
  };
  // Down is v * 4 / 5 and up is v * 5 / 4, both rounded down: -1 gives -0.8 and so -1, and -1.25
  // and so -2. Plain integer division would give 0 and -1, shifting everything left of or above
  // the origin.
  for (Case c : {Case{-1, -1, -2}, {4, 3, 5}, {5, 4, 6}, {3, 2, 3}, {0, 0, 0}, {1, 0, 1}, {-5, -4, -7}}) {
    EXPECT_EQ(scale_down(c.v), c.s) << c.v;
    EXPECT_EQ(scale_up(c.v), c.u) << c.v;
  }
  // The two are not inverses: 1 goes down to 0 and comes back as 0.
  EXPECT_EQ(scale_up(scale_down(1)), 0);
  EXPECT_EQ((Frame::unmap(4, -1)), (std::array<std::int32_t, 2>{5, -2}));
}

TEST(Fill, In640ModeScalesTheFarEdges) {
  Frame f(640, 480);
  f.scaled640 = true;
  f.fill(10, 10, 1, 1, RED);  // S(11) - S(10) = 0, raised to 1
  EXPECT_EQ(at(f, 8, 8), RED);
  EXPECT_EQ(std::count(f.pixels.begin(), f.pixels.end(), RED), 1);

  Frame g(640, 480);
  g.scaled640 = true;
  g.fill(0, 0, 101, 1, RED);
  // The far edge is scaled, not the width: 0 + 101 becomes 80, where the next one starts, and 101
  // + 99 = 200 becomes 160. Scaling the width 99 by itself would give 79 and leave column 159
  // empty between neighbours.
  g.fill(101, 0, 99, 1, BLUE);
  EXPECT_EQ(span_of(g, 0, RED), (std::pair{0, 80}));
  EXPECT_EQ(span_of(g, 0, BLUE), (std::pair{80, 160}));
  EXPECT_EQ((g.map(100, 50)), (std::array<std::int32_t, 2>{80, 40}));
}

TEST(Fill, ClipsAndIgnoresEmptySizes) {
  Frame f(10, 10);
  // The clip's far edges are exclusive: columns 2 to 5 and rows 3 and 4 remain, 8 pixels.
  f.set_clip(2, 3, 6, 5);
  f.fill(-100, -100, 1000, 1000, RED);
  EXPECT_EQ(std::count(f.pixels.begin(), f.pixels.end(), RED), 4 * 2);
  EXPECT_EQ(at(f, 2, 3), RED);
  EXPECT_EQ(at(f, 5, 4), RED);
  EXPECT_EQ(at(f, 6, 4), 0u);
  f.fill(2, 3, 0, 5, BLUE);
  f.fill(2, 3, 5, -1, BLUE);
  // x + w does not fit into 32 bits here, so the far edge must be worked out in a wider type; a
  // sum wrapped to a negative value would be wrong for the clipping.
  f.fill(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, BLUE);
  EXPECT_EQ(std::count(f.pixels.begin(), f.pixels.end(), BLUE), 0);
}

TEST(Fill, MarksRowsBeforeTheColumnTest) {
  Frame f = Frame::ui(10, 10);
  f.set_clip(0, 0, 5, 10);
  f.fill(7, 2, 2, 3, RED);  // rows 2..4 lie in the clip, the columns do not
  EXPECT_EQ(std::count(f.pixels.begin(), f.pixels.end(), RED), 0);
  // A marked row therefore does not mean that a pixel was written in it, and readers of the marks
  // have to look at the coverage too.
  std::vector<std::uint8_t> rows(10, 0);
  rows[2] = rows[3] = rows[4] = 1;
  EXPECT_EQ(*f.drawn_rows, rows);
}

TEST(Rect, OneColumnWhenOneWide) {
  Frame f(10, 10);
  // The left and right edges fall on the same column, which must not spill into a neighbour: 4
  // pixels, not 8.
  f.rect(3, 2, 1, 4, RED);
  EXPECT_EQ(std::count(f.pixels.begin(), f.pixels.end(), RED), 4);
  for (int y = 2; y < 6; ++y) EXPECT_EQ(at(f, 3, y), RED);
  Frame g(10, 10);
  g.rect(1, 1, 4, 3, RED);
  // The outline of 4 by 3 is two rows of 4 and one pixel on each side between them, 10 in all,
  // with the inside left alone.
  EXPECT_EQ(std::count(g.pixels.begin(), g.pixels.end(), RED), 10);
  EXPECT_EQ(at(g, 2, 2), 0u);
}

TEST(SetClip, ClampsToTheFrameAndScalesIn640Mode) {
  Frame f(800, 600);
  f.set_clip(-5, -5, 5000, 5000);
  EXPECT_EQ(f.clip, (Clip{0, 0, 800, 600}));
  Frame g(640, 480);
  g.scaled640 = true;
  g.set_clip(100, 50, 101, 5000);
  // 100 and 101 both scale to 80, so this clip has no width. The far y, 5000, scales to 4000 and
  // is then held to the frame's 480.
  EXPECT_EQ(g.clip, (Clip{80, 40, 80, 480}));
  // Writing the field goes round set_clip and its limits, so fill has to hold itself to the frame
  // or it would write outside the pixels.
  g.clip = {-20, -20, 9000, 9000};  // set directly
  g.scaled640 = false;
  g.fill(0, 0, 640, 480, RED);
  EXPECT_EQ(std::count(g.pixels.begin(), g.pixels.end(), RED), 640 * 480);
  // Clearing also puts the clip back to the whole frame; a caller that wants a clip has to set it
  // again afterwards.
  g.clear();
  EXPECT_EQ(g.clip, (Clip{0, 0, 640, 480}));
  EXPECT_EQ(std::count(g.pixels.begin(), g.pixels.end(), RED), 0);
}

TEST(Sprite, OffsetsAreAddedAfterScaling) {
  Frame f(640, 480);
  f.scaled640 = true;
  f.sprite(ramp(), sprite(2, 2, -3, 2, {7, 0, 0, 9}), 100, 50);
  // (100, 50) scales to (80, 40) and the offsets then give (77, 42). Adding them first would give
  // 52 * 4 / 5 = 41 for the row.
  EXPECT_EQ(at(f, 77, 42), 0x070707u);
  EXPECT_EQ(at(f, 78, 42), 0u);  // index 0 is transparent
  EXPECT_EQ(at(f, 78, 43), 0x090909u);
}

TEST(Sprite, MarksOnlyRowsWithWrittenPixels) {
  Frame f = Frame::ui(8, 8);
  f.pixels[2 * 8 + 3] = BLUE;
  // The sprite spans rows 1 to 3, but its first and last rows are all index 0. Unlike fill, sprite
  // marks a row only when it writes in it, so row 2 alone is marked.
  f.sprite(ramp(), sprite(3, 3, 0, 0, {0, 0, 0, 5, 0, 6, 0, 0, 0}), 2, 1);
  EXPECT_EQ(at(f, 2, 2), 0x050505u);
  EXPECT_EQ(at(f, 3, 2), BLUE);  // transparent: the old pixel stays
  EXPECT_EQ(cov(f, 3, 2), 0);
  EXPECT_EQ(cov(f, 4, 2), 1);
  EXPECT_EQ((*f.drawn_rows), (std::vector<std::uint8_t>{0, 0, 1, 0, 0, 0, 0, 0}));
}

TEST(Sprite, ClipsAndSkipsShortOrEmptyData) {
  Frame f = Frame::ui(4, 4);
  std::vector<std::uint8_t> ones(9, 1);
  // Just the sprite's last pixel falls into the frame, at (0, 0).
  f.sprite(ramp(), sprite(3, 3, 0, 0, ones), -2, -2);
  EXPECT_EQ(at(f, 0, 0), 0x010101u);
  EXPECT_EQ(std::count(f.pixels.begin(), f.pixels.end(), 0x010101u), 1);
  f.clear();
  // Nine pixels are needed and eight given. The sprite is skipped as a whole, not drawn up to the
  // point where the data ends.
  f.sprite(ramp(), sprite(3, 3, 0, 0, std::vector<std::uint8_t>(8, 1)), 0, 0);  // one pixel short
  f.sprite(ramp(), sprite(0, 3, 0, 0, ones), 0, 0);
  EXPECT_EQ(std::count(f.pixels.begin(), f.pixels.end(), 0u), 16);
  EXPECT_EQ(std::count(f.drawn_rows->begin(), f.drawn_rows->end(), 1), 0);
}

TEST(Tile, KeyedZerosMarkRowsButWriteNothing) {
  Frame f = Frame::ui(8, 8);
  f.tile_keyed(ramp(), std::vector<std::uint8_t>(16, 0), 4, 1, 6);
  // The tile covers rows 6 to 9, of which 6 and 7 exist. They are marked although each pixel is
  // transparent, which is where tile_keyed differs from sprite.
  EXPECT_EQ((*f.drawn_rows), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(std::count(f.coverage->begin(), f.coverage->end(), 1), 0);
  EXPECT_EQ(std::count(f.pixels.begin(), f.pixels.end(), 0u), 64);

  std::vector<std::uint8_t> px(16);
  std::iota(px.begin(), px.end(), 0);
  f.tile(ramp(), px, 4, 6, 0);  // columns 6, 7 in the frame; 0 is drawn too
  EXPECT_EQ(at(f, 6, 0), 0u);
  EXPECT_EQ(cov(f, 6, 0), 1);
  // Column 7 is the tile's column 1, and 3 * 4 + 1 = 13 is 0x0D.
  EXPECT_EQ(at(f, 7, 3), 0x0D0D0Du);
  EXPECT_EQ(std::count(f.coverage->begin(), f.coverage->end(), 1), 8);

  Frame g = Frame::ui(8, 8);
  // As with fill, the rows are marked even though no column of the tile is in the frame.
  g.tile(ramp(), px, 4, 20, 2);  // rows in the clip, columns outside
  EXPECT_EQ((*g.drawn_rows), (std::vector<std::uint8_t>{0, 0, 1, 1, 1, 1, 0, 0}));
  g.scaled640 = true;
  g.tile(ramp(), px, 4, 5, 5);  // at (4, 4), unscaled size
  // The corner moves from (5, 5) to (4, 4) but the tile stays 4 by 4, so its last index, 15, is at
  // (7, 7).
  EXPECT_EQ(at(g, 7, 7), 0x0F0F0Fu);
  EXPECT_EQ(at(g, 4, 4), 0u);
  EXPECT_EQ(cov(g, 4, 4), 1);
}

TEST(BlitScaled, CentresTheEnlargedLayer) {
  struct Case {
    int sw, sh, g, dw, dh, x, y;
  };
  // x and y are where the enlarged layer starts: (641 - 2 * 320) / 2 rounds down to 0, and (800 -
  // 3 * 266) / 2 is 1. A scale of 0 counts as 1. In the last case the layer is larger than the
  // target and starts at -10, so both of its marked corners fall outside.
  for (Case c : {Case{320, 240, 2, 641, 481, 0, 0}, {266, 200, 3, 800, 600, 1, 0}, {10, 10, 0, 20, 20, 5, 5},
                 {10, 10, 4, 20, 20, -10, -10}}) {
    Frame layer = Frame::ui(c.sw, c.sh);
    layer.fill(0, 0, 1, 1, RED);
    layer.fill(c.sw - 1, c.sh - 1, 1, 1, BLUE);
    Frame dst(c.dw, c.dh);
    dst.blit_scaled(layer, c.g);
    const int g = std::max(c.g, 1);
    int first = -1;
    for (int i = 0; i < dst.width * dst.height; ++i)
      if (dst.pixels[static_cast<std::size_t>(i)] == RED) {
        first = i;
        break;
      }
    const int fx = std::max(c.x, 0), fy = std::max(c.y, 0);
    // The first corner is a block of g by g pixels and shows if at least its last row and column
    // reach into the target.
    if (c.x + g > 0 && c.y + g > 0) {
      EXPECT_EQ(first, fy * c.dw + fx) << c.sw << "x" << c.sh << " at " << c.g;
    } else {
      EXPECT_EQ(first, -1);
    }
    // The block of the layer's last pixel: for 320 at scale 2 it starts at column 2 * 319 = 638
    // and ends at 639.
    const int bx = c.x + g * (c.sw - 1), by = c.y + g * (c.sh - 1);
    if (bx < c.dw && by < c.dh) {
      EXPECT_EQ(at(dst, bx, by), BLUE);
      if (bx + g - 1 < c.dw && by + g - 1 < c.dh) {
        EXPECT_EQ(at(dst, bx + g - 1, by + g - 1), BLUE);
      }
    }
    // Black, red and blue must add up to the whole target, so no other colour was written; the
    // layer's untouched pixels leave the target as it was.
    EXPECT_EQ(std::count(dst.pixels.begin(), dst.pixels.end(), 0u),
              std::int64_t{c.dw} * c.dh - std::count(dst.pixels.begin(), dst.pixels.end(), RED) -
                  std::count(dst.pixels.begin(), dst.pixels.end(), BLUE));
  }
}

TEST(BlitScaled, CopiesOnlyCoveredPixelsOfDrawnRows) {
  Frame layer = Frame::ui(4, 3);
  layer.fill(0, 0, 4, 3, RED);  // the whole clip: every row marked, every pixel covered
  EXPECT_EQ(std::count(layer.drawn_rows->begin(), layer.drawn_rows->end(), 1), 3);
  EXPECT_EQ(std::count(layer.coverage->begin(), layer.coverage->end(), 1), 12);
  Frame dst(8, 6);
  std::fill(dst.pixels.begin(), dst.pixels.end(), BLUE);
  dst.set_clip(0, 0, 1, 1);  // the destination's clip is not used
  dst.blit_scaled(layer, 2);
  // 4 by 3 at scale 2 is 8 by 6, the whole target, in spite of its clip of one pixel.
  EXPECT_EQ(std::count(dst.pixels.begin(), dst.pixels.end(), RED), 48);
  EXPECT_EQ(dst.clip, (Clip{0, 0, 1, 1}));

  layer.clear();
  layer.pixels.assign(12, RED);  // drawn on, but neither covered nor marked
  // The one pixel that is both covered and in a marked row. It becomes the four pixels from (2, 2)
  // to (3, 3), and the other 44 keep the target's blue.
  layer.fill(1, 1, 1, 1, 0x00FF00);
  std::fill(dst.pixels.begin(), dst.pixels.end(), BLUE);
  dst.blit_scaled(layer, 2);
  EXPECT_EQ(std::count(dst.pixels.begin(), dst.pixels.end(), 0x00FF00u), 4);
  EXPECT_EQ(at(dst, 2, 2), 0x00FF00u);
  EXPECT_EQ(at(dst, 3, 3), 0x00FF00u);
  EXPECT_EQ(std::count(dst.pixels.begin(), dst.pixels.end(), BLUE), 44);
}

// The rules written out pixel by pixel, for comparing with the fast paths.
void naive_sprite(Frame& f, const Colours& t, const formats::spr::Sprite& s, int x, int y) {
  for (int i = 0; i < s.height; ++i)
    for (int j = 0; j < s.width; ++j) {
      // No scaling is done here, so this only stands in for a frame outside the 640 mode. The
      // frame must come from Frame::ui, since coverage and marks are written without a check.
      const int fx = x + s.x_offset + j, fy = y + s.y_offset + i;
      const std::uint8_t p = s.pixels[static_cast<std::size_t>(i * s.width + j)];
      if (p == 0 || fx < f.clip.x0 || fx >= f.clip.x1 || fy < f.clip.y0 || fy >= f.clip.y1) continue;
      f.pixels[static_cast<std::size_t>(fy * f.width + fx)] = t[p];
      (*f.coverage)[static_cast<std::size_t>(fy * f.width + fx)] = 1;
      (*f.drawn_rows)[static_cast<std::size_t>(fy)] = 1;
    }
}

void naive_blit(Frame& d, const Frame& s, int scale) {
  const int g = std::max(scale, 1);
  // Halved as a double and then floored, because integer division rounds toward zero: a height of
  // 20 against 3 * 9 = 27 gives -3.5, which must become -4 and not -3.
  const int oy = static_cast<int>(std::floor((d.height - g * s.height) / 2.0));
  const int ox = static_cast<int>(std::floor((d.width - g * s.width) / 2.0));
  for (int sy = 0; sy < s.height; ++sy) {
    if ((*s.drawn_rows)[static_cast<std::size_t>(sy)] != 1) continue;
    for (int sx = 0; sx < s.width; ++sx) {
      if ((*s.coverage)[static_cast<std::size_t>(sy * s.width + sx)] != 1) continue;
      for (int a = 0; a < g; ++a)
        for (int b = 0; b < g; ++b) {
          const int x = ox + g * sx + b, y = oy + g * sy + a;
          if (x >= 0 && x < d.width && y >= 0 && y < d.height)
            d.pixels[static_cast<std::size_t>(y * d.width + x)] = s.pixels[static_cast<std::size_t>(sy * s.width + sx)];
        }
    }
  }
}

TEST(FastPaths, MatchThePixelRules) {
  // A fixed seed, so that a failing n can be run again.
  std::mt19937 rng(11);
  const Colours t = ramp();
  for (int n = 0; n < 40; ++n) {
    // Runs of transparent, opaque and mixed pixels, wider than eight.
    const auto w = static_cast<std::uint16_t>(1 + rng() % 40), h = static_cast<std::uint16_t>(1 + rng() % 9);
    std::vector<std::uint8_t> px;
    for (int i = 0; i < w * h; ++i) {
      // The kind changes every eight pixels, and n shifts which kind comes first. The count runs
      // on across the rows, so for most widths the runs begin at different columns from row to
      // row.
      const int run = (i / 8 + n) % 3;
      px.push_back(run == 0 ? 0 : run == 1 ? static_cast<std::uint8_t>(1 + rng() % 255)
                                           : static_cast<std::uint8_t>(rng() % 2 ? 0 : 1 + rng() % 255));
    }
    const auto s = sprite(w, h, static_cast<std::int16_t>(rng() % 9) - 4, 0, px);
    // Both frames get the same clip, smaller than the frame. Positions from -10 to 49 and -4 to 15
    // let sprites cross it on each side or miss it.
    Frame a = Frame::ui(48, 16), b = Frame::ui(48, 16);
    a.set_clip(2, 1, 45, 14);
    b.set_clip(2, 1, 45, 14);
    const int x = static_cast<int>(rng() % 60) - 10, y = static_cast<int>(rng() % 20) - 4;
    a.sprite(t, s, x, y);
    naive_sprite(b, t, s, x, y);
    ASSERT_EQ(a.pixels, b.pixels) << n;
    ASSERT_EQ(*a.coverage, *b.coverage) << n;
    ASSERT_EQ(*a.drawn_rows, *b.drawn_rows) << n;

    // Layers smaller than some of the rectangles, which may also be empty or lie outside, leave a
    // mix of covered pixels and of rows marked without one.
    Frame layer = Frame::ui(1 + static_cast<int>(rng() % 30), 1 + static_cast<int>(rng() % 20));
    for (int k = 0; k < 6; ++k)
      layer.fill(static_cast<int>(rng() % 30), static_cast<int>(rng() % 20), static_cast<int>(rng() % 12),
                 static_cast<int>(rng() % 5), 0x100 * static_cast<std::uint32_t>(k + 1));
    // 0 to 3, so the rule that raises 0 to 1 is compared as well.
    const int g = static_cast<int>(rng() % 4);
    // db starts as a copy of da, so the two can differ only by what the two blits write.
    Frame da(static_cast<int>(20 + rng() % 70), static_cast<int>(10 + rng() % 50)), db = da;
    da.blit_scaled(layer, g);
    naive_blit(db, layer, g);
    ASSERT_EQ(da.pixels, db.pixels) << n << " at scale " << g;
  }
}

}  // namespace
}  // namespace game::gfx
