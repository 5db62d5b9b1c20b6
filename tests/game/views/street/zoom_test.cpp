/*
 * Tests the enlarged drawing of the street view: sprites are registered once per source, enlarged
 * by a whole factor into a cache, and sampled from there into the picture. frame_start comes
 * first, sizing the picture and emptying an overfull cache; blit then queues sprites, and flush
 * makes the pending copies before it draws. The factor is 2 at level 8 and 3 at levels 9 and 12,
 * while a sprite appears at level / 4 of its own size.
 */
#include "game/views/street/zoom.hpp"

#include <gtest/gtest.h>

#include "game/views/street/art_fx.hpp"

namespace {

using namespace game::views::street;

game::gfx::Colours palette() {
  game::gfx::Colours c{};
  for (std::size_t i = 0; i < c.size(); ++i) c[i] = std::uint32_t(i * 0x010203u) & 0xFFFFFF;
  return c;
}

TEST(StreetZoom, RepeatEnlargesByPixels) {
  const std::vector<std::uint8_t> px = {1, 2};
  const auto big = repeat(px, 2, 2, 1, 3);
  EXPECT_EQ(big, (std::vector<std::uint8_t>{1, 1, 1, 2, 2, 2, 1, 1, 1, 2, 2, 2, 1, 1, 1, 2, 2, 2}));
  // One pixel cannot fill a 2 x 1 source, so the result is empty rather than partly filled.
  EXPECT_TRUE(repeat(px, 1, 2, 1, 3).empty());
  EXPECT_EQ(zoom_factor(8), 2);
  EXPECT_EQ(zoom_factor(9), 3);
}

TEST(StreetZoom, OneSlotPerSourceAndEvictionPastTheLimit) {
  Zoom z(8, 16, 16, palette());
  EXPECT_EQ(z.register_src(Src::piece(1), 32, 32), 0u);
  EXPECT_EQ(z.register_src(Src::piece(1), 32, 32), 0u);
  EXPECT_EQ(z.register_src(Src::damage(0, 1), 2, 2), 1u);
  EXPECT_EQ(z.pending.size(), 2u);
  // A cache exactly at the limit is kept; one byte more drops the whole of it, not just some
  // copies.
  z.cache_bytes = ZOOM_CACHE_LIMIT;
  z.frame_start();
  EXPECT_EQ(z.cache.size(), 2u);
  z.cache_bytes = ZOOM_CACHE_LIMIT + 1;
  z.frame_start();
  EXPECT_TRUE(z.cache.empty());
  EXPECT_EQ(z.cache_bytes, 0u);
  EXPECT_EQ(z.picture.size(), 256u);
}

TEST(StreetZoom, FewJobsOnOneWorkerManyOnSeveral) {
  const auto art = street_fx::art();
  // 15 jobs stay on one upscaler, 16 bring in one per machine thread. Each 8 x 4 sprite at factor
  // 2 becomes a copy of 16 x 8 bytes.
  for (std::size_t jobs : {15u, 16u}) {
    Zoom z(8, 16, 16, palette());
    for (std::uint32_t i = 0; i < jobs; ++i) z.register_src(Src::vehicle(3 + i), 8, 4);
    z.upscale_pending(art);
    EXPECT_EQ(z.upscalers.size(), jobs < 16 ? 1u : machine_threads());
    EXPECT_EQ(z.upscaled, jobs);
    for (const auto& copy : z.cache) EXPECT_EQ(copy.size(), 16u * 8u);
    EXPECT_TRUE(z.pending.empty());
  }
}

// One operation of a sprite drawn through the zoom at a level.
std::vector<std::uint8_t> zoomed(std::int32_t level, bool plain, std::int32_t w, std::int32_t h) {
  auto art = street_fx::art();
  auto& s = art.vehicles.sprites[0];
  for (std::size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = static_cast<std::uint8_t>(1 + i);
  Canvas c = Canvas::make(40, 40);
  c.zoom = std::make_unique<Zoom>(level, w, h, palette());
  c.zoom->plain = plain;
  c.zoom->frame_start();
  c.blit(s.pixels.size(), s.width, s.height, 0, 0, Src::vehicle(0));
  c.flush(art);
  return c.zoom->picture;
}

TEST(StreetZoom, LevelsTwiceAndThriceCopyTheEnlargementOneToOne) {
  // 8 x 4 pixels 1 .. 32: enlarged by repetition, level 8 is the copy itself.
  const auto at8 = zoomed(8, true, 16, 8);
  std::vector<std::uint8_t> src(32);
  for (std::size_t i = 0; i < 32; ++i) src[i] = std::uint8_t(1 + i);
  EXPECT_EQ(at8, repeat(src, 32, 8, 4, 2));
  EXPECT_EQ(zoomed(12, true, 24, 12), repeat(src, 32, 8, 4, 3));
  // Level 9 samples the threefold copy at 9/12: 18 x 9 pixels.
  const auto at9 = zoomed(9, true, 18, 9);
  // Column 17 reads copy column 17 * 12 / 9 = 22, which is source column 7 and holds 8. Row 8
  // reads copy row 10, which is source row 3 and starts with 25.
  EXPECT_EQ(at9[0], 1);
  EXPECT_EQ(at9[17], 8);
  EXPECT_EQ(at9[8 * 18], 25);
}

TEST(StreetZoom, AnEmptyCopyIsNotDrawn) {
  auto art = street_fx::art();
  Canvas c = Canvas::make(40, 40);
  c.zoom = std::make_unique<Zoom>(8, 16, 8, palette());
  c.zoom->frame_start();
  c.blit(32, 8, 4, 0, 0, Src::vehicle(0));
  art.vehicles.sprites[0].pixels.clear();  // gone before the flush: the copy stays empty
  c.flush(art);
  for (auto b : c.zoom->picture) EXPECT_EQ(b, 0);
  EXPECT_TRUE(c.zoom->cache[0].empty());
}

}  // namespace
