/*
 * Blits are queued on a Canvas and drawn by flush, and these cases check the resulting pixels and
 * pick ids byte by byte. Each blit is clipped as it is queued and takes the pick value set at that
 * moment, so pick has to be set before the blit it belongs to. The art comes from street_fx, where
 * tile t is filled with 10 + t, which lets one pixel tell which piece covered it. The last case
 * compares one scene drawn with different thread counts.
 */
#include "game/views/street/canvas.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <random>

#include "game/views/street/art_fx.hpp"
#include "game/views/street/zoom.hpp"

namespace {

using namespace game::views::street;

TEST(StreetCanvas, ClipsBlitsAndRefusesShortSources) {
  const auto art = street_fx::art();
  auto c = Canvas::new_picture(64, 40, true);
  c.pick = 7;
  c.blit(1024, 32, 32, -10, 4, Src::piece(2));
  ASSERT_EQ(c.rects.size(), 1u);
  // Ten columns fall off the left edge, so 32 - 10 = 22 remain at x 0, and the rows run from 4 up
  // to but not including 36.
  EXPECT_EQ(c.rects[0], (PickRect{7, 0, 4, 22, 36}));
  c.blit(1023, 32, 32, 0, 0, Src::piece(2));   // shorter than 32 x 32
  c.blit(1024, 32, 32, 64, 0, Src::piece(2));  // wholly outside
  // With y at -32 the tile's last row is -1, so it lies just above the picture and nothing is
  // queued.
  c.blit(1024, 32, 32, 0, -32, Src::piece(2));
  EXPECT_EQ(c.ops.size(), 1u);
  c.flush(art);
  EXPECT_EQ(c.pixels[4 * 64 + 0], 12);  // source column 10 of a tile of one value
  EXPECT_EQ(c.pixels[4 * 64 + 21], 12);
  EXPECT_EQ(c.pixels[4 * 64 + 22], 0);
  EXPECT_EQ(c.pick_ids[35 * 64 + 5], 7u);
  EXPECT_EQ(c.pick_ids[36 * 64 + 5], 0u);
  // A source that no longer resolves is passed over.
  c.blit(4, 2, 2, 0, 0, Src::piece(99));
  c.flush(art);
  EXPECT_EQ(c.pixels[0], 0);
  auto none = Canvas::new_picture(0, 0, true);
  EXPECT_TRUE(none.pixels.empty());
  EXPECT_TRUE(none.pick_ids.empty());
  none.flush(art);
}

TEST(StreetCanvas, LaterOperationsCoverWhereTheyAreOpaque) {
  auto art = street_fx::art();
  art.vehicles.sprites[0].pixels = {5, 0, 5, 0};
  art.vehicles.sprites[0].width = 2, art.vehicles.sprites[0].height = 2;
  auto c = Canvas::make(8, 8);
  c.pick = 1;
  c.blit(1024, 32, 32, 0, 0, Src::piece(3));
  c.pick = 2;
  c.blit(4, 2, 2, 1, 1, Src::vehicle(0));
  c.flush(art);
  EXPECT_EQ(c.pixels[1 * 8 + 1], 5);
  EXPECT_EQ(c.pick_ids[1 * 8 + 1], 2u);
  // Column 2 falls on the sprite's second column, whose value 0 is the transparent one.
  EXPECT_EQ(c.pixels[1 * 8 + 2], 13);  // transparent: the tile and its pick stay
  EXPECT_EQ(c.pick_ids[1 * 8 + 2], 1u);
  EXPECT_TRUE(c.ops.empty());  // pick ids: the list goes
  auto plain = Canvas::new_picture(8, 8, false);
  plain.blit(4, 2, 2, 1, 1, Src::vehicle(0));
  plain.flush(art);
  // A picture without pick ids keeps its operations after the flush.
  EXPECT_EQ(plain.ops.size(), 1u);
}

TEST(StreetCanvas, AnyThreadCountDrawsTheSameBytes) {
  EXPECT_EQ(band_threads(399999), 1u);
  EXPECT_EQ(band_threads(400000), machine_threads());
  EXPECT_LE(machine_threads(), 8u);
  auto art = street_fx::art();
  auto scene = [&](Canvas& c) {
    // Seeding anew in each call gives every canvas the same blits, so differing bytes can only
    // come from the drawing.
    std::mt19937 r(11);
    for (int i = 0; i < 3000; ++i) {
      c.pick = std::uint32_t(i + 1);
      c.blit(1024, 32, 32, int(r() % 1100) - 50, int(r() % 700) - 50, Src::piece(r() % 8));
      c.blit(24, 4, 6, int(r() % 1024), int(r() % 640), Src::person(r() % 4));
    }
  };
  std::vector<std::uint8_t> first;
  std::vector<std::uint32_t> first_ids;
  for (std::size_t threads : {1u, 2u, 8u}) {
    auto c = Canvas::make(1024, 640);
    c.threads = threads;
    scene(c);
    c.flush(art);
    if (first.empty()) {
      first = c.pixels, first_ids = c.pick_ids;
      continue;
    }
    EXPECT_EQ(c.pixels, first) << threads;
    EXPECT_EQ(c.pick_ids, first_ids) << threads;
  }
  // Each band is handed on once it is drawn: the rows seen then are the
  // picture's, and the bands cover it once.
  for (std::size_t threads : {1u, 8u}) {
    auto c = Canvas::make(1024, 640);
    c.threads = threads;
    scene(c);
    std::vector<std::uint8_t> seen(c.pixels.size(), 0);
    std::vector<int> covered(640, 0);
    std::mutex m;
    c.after_band = [&](std::int32_t r0, std::int32_t rows) {
      // Bands may finish on several threads at once, and the lock guards the shared counters.
      std::lock_guard lock(m);
      for (std::int32_t y = r0; y < r0 + rows; ++y) ++covered[std::size_t(y)];
      std::copy_n(c.pixels.begin() + std::ptrdiff_t(r0) * 1024, std::size_t(rows) * 1024,
                  seen.begin() + std::ptrdiff_t(r0) * 1024);
    };
    c.flush(art);
    EXPECT_EQ(seen, first) << threads;
    EXPECT_EQ(covered, std::vector<int>(640, 1)) << threads;
  }
  // Three rows on eight threads: bands of one row.
  auto small = Canvas::make(40, 3);
  small.threads = 8;
  // From y -20 the tile reaches row 11, so it fills all three rows, the last one included.
  small.blit(1024, 32, 32, 4, -20, Src::piece(1));
  small.flush(art);
  EXPECT_EQ(small.pixels[2 * 40 + 4], 11);
}

}  // namespace
