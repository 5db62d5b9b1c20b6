/*
 * Checks the enlarging of palette-indexed sprites, where index 0 is transparent and the result is
 * again made of palette indices. An upscaler is built from a palette, picks a key colour far from
 * its entries, and keeps a cache that later calls reuse. Small hand-made sprites pin down sizes,
 * holes and edges; random ones check that repeated calls agree and that the output stays the same
 * byte for byte.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "platform/pixel_filter.hpp"

namespace pf = platform::pixel_filter;

namespace {

using Palette = std::array<std::uint32_t, 256>;
using Idx = std::vector<std::uint8_t>;

// Entry i is the grey of brightness i, so a test picks a colour simply by its index.
Palette greys() {
  Palette p{};
  for (std::size_t i = 0; i < 256; ++i) {
    const std::uint32_t g = static_cast<std::uint32_t>(i);
    p[i] = 0xFF000000u | g << 16 | g << 8 | g;  // top bytes are cleared
  }
  return p;
}

TEST(SpriteUpscaler, KeyColourIsFarthestFromThePalette) {
  Palette p{};
  p.fill(0x000000);
  p[0] = 0xFFFF00;  // entry 0 is never looked at
  // Entry 0 holds this same yellow, yet the key may still take it, because only entries 1 to 255
  // count as colours in use.
  EXPECT_EQ(pf::SpriteUpscaler(p).key, 0xFFFF00u);
  p.fill(0xFFFFFF);
  EXPECT_EQ(pf::SpriteUpscaler(p).key, 0x0000FFu);
  Palette g = greys();
  g[17] = 0xFF00FF;
  const pf::SpriteUpscaler up(g);
  EXPECT_NE(up.key, 0xFF00FFu);
  EXPECT_EQ(up.palette[255], 0xFFFFFFu);
}

// Entries 0, 9 and 12 hold the same colour. Index 0 means transparent, so an opaque colour must
// not map to it; of the other two the lower wins. Black is in entry 1 and many later ones, which
// gives 1.
TEST(SpriteUpscaler, NearestPrefersLowestIndexAndNeverZero) {
  Palette p{};
  p.fill(0x000000);
  p[0] = 0x123456;
  p[9] = 0x123456;
  p[12] = 0x123456;
  const pf::SpriteUpscaler up(p);
  EXPECT_EQ(up.nearest(0x123456), 9);
  EXPECT_EQ(up.nearest(0x000000), 1);
}

TEST(SpriteUpscaler, SizesAndCopies) {
  pf::SpriteUpscaler up(greys());
  const Idx sprite{0, 1, 2, 3, 4, 5};
  EXPECT_EQ(up.upscale(sprite, 3, 2, 1), sprite);
  EXPECT_EQ(up.upscale(sprite, 3, 2, 0), sprite);
  // Factors 0 and 1 give a plain copy, and 7 is held to 4: 12 x 8 = 96 indices. A size that
  // doesn't match the data, or a zero width, gives an empty result.
  EXPECT_EQ(up.upscale(sprite, 3, 2, 7).size(), 3u * 4 * 2 * 4);
  EXPECT_TRUE(up.upscale(sprite, 3, 3, 2).empty());
  EXPECT_TRUE(up.upscale(sprite, 0, 2, 2).empty());
}

TEST(SpriteUpscaler, SinglePixelStaysASquare) {
  pf::SpriteUpscaler up(greys());
  Idx sprite(5 * 5, 0);
  // Index 12 is row 2, column 2 of the 5 x 5 sprite. At factor 2 it must cover exactly x 4 to 5
  // and y 4 to 5.
  sprite[12] = 200;
  for (std::size_t s : {2, 3, 4}) {
    const Idx out = up.upscale(sprite, 5, 5, s);
    for (std::size_t y = 0; y < 5 * s; ++y)
      for (std::size_t x = 0; x < 5 * s; ++x)
        EXPECT_EQ(out[y * 5 * s + x], (x / s == 2 && y / s == 2) ? 200 : 0) << x << "," << y;
  }
}

// A transparent hole inside the sprite stays a hole; the same gap on the
// outer row is filled where the blend covers it.
TEST(SpriteUpscaler, HolesInsideStayTransparent) {
  pf::SpriteUpscaler up(greys());
  const std::size_t w = 5, h = 5;
  Idx inside(w * h, 90);
  inside[2 * w + 2] = 0;
  for (std::size_t s : {2, 3, 4}) {
    const Idx out = up.upscale(inside, w, h, s);
    for (std::size_t j = 0; j < s; ++j)
      for (std::size_t i = 0; i < s; ++i) EXPECT_EQ(out[(2 * s + j) * w * s + 2 * s + i], 0);
  }

  // Staircase edge of black on white with a notch on the outer row.
  Idx notch{255, 255, 255, 255,  //
            255, 255, 255, 1,    //
            255, 255, 1,   1,    //
            255, 0,   1,   1};
  const Idx out = up.upscale(notch, 4, 4, 2);
  EXPECT_EQ(out[7 * 8 + 2], 0);  // lower-left sub-pixel of the notch: no blend reaches it
  bool filled = false;
  for (std::size_t j = 0; j < 2; ++j)
    for (std::size_t i = 0; i < 2; ++i) filled |= out[(6 + j) * 8 + 2 + i] != 0;
  EXPECT_TRUE(filled);
}

TEST(SpriteUpscaler, BlendsMapToPaletteColoursAndRepeat) {
  Palette p = greys();
  pf::SpriteUpscaler up(p);
  std::mt19937 rng(3);
  Idx sprite(16 * 12);
  // About a third of the pixels are transparent; the others take one of the indices 10, 90, 170
  // and 250, so unlike neighbours are common and blends occur.
  for (auto& i : sprite) i = rng() % 3 == 0 ? 0 : static_cast<std::uint8_t>(rng() % 4 * 80 + 10);
  const Idx first = up.upscale(sprite, 16, 12, 3);
  const std::size_t cached = up.cache.size();
  EXPECT_GT(cached, 0u);
  EXPECT_EQ(up.upscale(sprite, 16, 12, 3), first);
  // An unchanged size shows that the second call found all its blends in the cache.
  EXPECT_EQ(up.cache.size(), cached);
  for (std::size_t y = 0; y < 36; ++y)
    for (std::size_t x = 0; x < 48; ++x) {
      // The check goes one way only: a transparent pixel may be partly filled by a blend, but an
      // opaque one must not gain holes.
      if (sprite[(y / 3) * 16 + x / 3] != 0) {
        EXPECT_NE(first[y * 48 + x], 0) << "opaque stays opaque";
      }
    }
}

// Sprites enlarged by the upscaler as first built: a change of the kernel
// must keep them byte for byte.
TEST(SpriteUpscaler, GoldenSprites) {
  Palette p{};
  // The standard fixes the number sequence of mt19937, so the hashes hold on any platform as long
  // as the palette is drawn before the sprite and no draw is added between.
  std::mt19937 rng(21);
  for (auto& c : p) c = rng() & 0xFFFFFF;
  pf::SpriteUpscaler up(p);
  Idx sprite(29 * 23);
  for (auto& i : sprite) i = rng() % 4 == 0 ? 0 : static_cast<std::uint8_t>(1 + rng() % 12);
  const std::uint64_t expected[] = {10564673756222380515ull, 10313911074084843947ull, 13719696539084706051ull};
  for (std::size_t s = 2; s <= 4; ++s) {
    const Idx out = up.upscale(sprite, 29, 23, s);
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : out) h = (h ^ b) * 1099511628211ull;
    EXPECT_EQ(h, expected[s - 2]) << "factor " << s;
  }
}

}  // namespace
