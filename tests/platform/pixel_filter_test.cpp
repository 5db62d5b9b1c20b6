#include "platform/pixel_filter.hpp"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <vector>

namespace pf = platform::pixel_filter;

namespace {

using Px = std::vector<std::uint32_t>;

// Blocks of a few colours, so that the kernel finds plenty of diagonals.
Px random_frame(std::size_t w, std::size_t h, unsigned seed) {
  std::mt19937 rng(seed);
  const std::uint32_t colours[] = {0x000000, 0xFFFFFF, 0x808080, 0x20A040, 0x030303, 0xFF0000};
  Px px(w * h);
  for (auto& p : px) p = colours[rng() % 6] | (rng() % 3 == 0 ? 0x7F000000u : 0);
  return px;
}

std::vector<std::size_t> marked(const std::vector<bool>& rows) {
  std::vector<std::size_t> out;
  for (std::size_t y = 0; y < rows.size(); ++y)
    if (rows[y]) out.push_back(y);
  return out;
}

Px fresh(const Px& src, std::size_t w, std::size_t h, std::size_t s) {
  Px out;
  pf::upscale(src, w, h, s, out);
  return out;
}

TEST(PixelFilter, NoEnlargementAndBadSizes) {
  const Px src = random_frame(5, 4, 1);
  pf::PixelFilter f;
  for (std::size_t s : {0, 1}) {
    const auto out = f.run(src, 5, 4, s);
    EXPECT_EQ(Px(out.begin(), out.end()), src);
    EXPECT_TRUE(f.changed);
    EXPECT_TRUE(f.rows_redrawn.empty());
    EXPECT_EQ(f.scale, 0u);
  }
  EXPECT_EQ(f.run(src, 5, 4, 9).size(), 5u * 4 * 16);
  EXPECT_EQ(f.scale, 4u);
  EXPECT_TRUE(f.run(src, 5, 5, 2).empty());  // source too short
  EXPECT_TRUE(f.run(src, 0, 4, 2).empty());
  EXPECT_TRUE(f.run({}, 5, 4, 2).empty());
  EXPECT_EQ(f.width, 0u);
}

TEST(PixelFilter, UnchangedFrameCostsNothing) {
  const std::size_t w = 40, h = 30;
  const Px src = random_frame(w, h, 2);
  pf::PixelFilter f;
  const Px first = [&] { auto o = f.run(src, w, h, 3); return Px(o.begin(), o.end()); }();
  EXPECT_EQ(first, fresh(src, w, h, 3));
  EXPECT_EQ(marked(f.rows_redrawn).size(), h);
  const auto again = f.run(src, w, h, 3);
  EXPECT_FALSE(f.changed);
  EXPECT_EQ(f.rows_redrawn, std::vector<bool>(h, false));
  EXPECT_EQ(Px(again.begin(), again.end()), first);
}

// A changed row redraws the rows within the kernel's reach of two rows, and
// the result is the same as a fresh run on the new frame.
TEST(PixelFilter, ChangedRowsRedrawTheirReach) {
  const std::size_t w = 64, h = 480;
  Px src = random_frame(w, h, 3);
  struct Case {
    std::vector<std::size_t> rows;
    std::vector<std::size_t> redrawn;
  };
  const Case cases[] = {
      {{10}, {8, 9, 10, 11, 12}},
      {{0}, {0, 1, 2}},
      {{479}, {477, 478, 479}},
      {{100, 104}, {98, 99, 100, 101, 102, 103, 104, 105, 106}},
  };
  for (std::size_t s : {2, 3, 4}) {
    pf::PixelFilter f;
    f.run(src, w, h, s);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "scale " << s << " row " << c.rows[0]);
      for (std::size_t y : c.rows) src[y * w + 7] ^= 0xFFFFFF;
      const auto out = f.run(src, w, h, s);
      EXPECT_TRUE(f.changed);
      EXPECT_EQ(marked(f.rows_redrawn), c.redrawn);
      EXPECT_EQ(Px(out.begin(), out.end()), fresh(src, w, h, s));
    }
  }
}

// The kept frame set to the new one while the output still holds the one
// before: nothing seems changed, and the self-check, enlarging the frame
// afresh, stops.
TEST(PixelFilterDeathTest, TheSelfCheckStopsOnAKeptFrameThatIsNotTheOneShown) {
  const std::size_t w = 40, h = 30;
  const Px before = random_frame(w, h, 2), now = random_frame(w, h, 3);
  pf::PixelFilter f;
  f.run(before, w, h, 2);
  f.previous = now;
  const pf::ForceVerify verify(true);
  EXPECT_DEATH(f.run(now, w, h, 2),
               "QZ_PIXEL_VERIFY: the output rows of source row 0 differ from the frame enlarged afresh");
}

TEST(PixelFilter, NewGeometryRedrawsEverything) {
  const Px src = random_frame(20, 10, 4);
  pf::PixelFilter f;
  f.run(src, 20, 10, 2);
  f.run(src, 20, 10, 3);  // factor change
  EXPECT_EQ(marked(f.rows_redrawn).size(), 10u);
  f.run(src, 10, 20, 3);  // size change
  EXPECT_EQ(marked(f.rows_redrawn).size(), 20u);
  f.run(src, 10, 20, 1);
  const auto out = f.run(src, 10, 20, 3);  // after a plain copy
  EXPECT_EQ(marked(f.rows_redrawn).size(), 20u);
  EXPECT_EQ(Px(out.begin(), out.end()), fresh(src, 10, 20, 3));
}

// Any number of worker bands gives the output of one band, also when only a
// few rows are redrawn and when there are more workers than marked rows.
TEST(PixelFilter, WorkerBandsMatchOneBand) {
  const std::size_t w = 37, h = 50;
  const Px src = random_frame(w, h, 5);
  for (std::size_t s : {2, 4}) {
    const Px one = fresh(src, w, h, s);
    for (std::size_t threads : {2, 3, 7, 50, 64}) {
      SCOPED_TRACE(testing::Message() << "scale " << s << " threads " << threads);
      pf::PixelFilter f;
      f.threads = threads;
      auto out = f.run(src, w, h, s);
      EXPECT_EQ(Px(out.begin(), out.end()), one);
      Px next = src;
      next[3 * w] ^= 0x00FF00;
      next[40 * w + 36] ^= 0x00FF00;
      out = f.run(next, w, h, s);
      EXPECT_EQ(marked(f.rows_redrawn).size(), 5u + 5u);
      EXPECT_EQ(Px(out.begin(), out.end()), fresh(next, w, h, s));
    }
  }
  // Automatic workers on a frame large enough to be split.
  const Px big = random_frame(640, 480, 6);
  pf::PixelFilter one_thread;
  one_thread.threads = 1;
  pf::PixelFilter automatic;
  const auto a = one_thread.run(big, 640, 480, 2);
  const auto b = automatic.run(big, 640, 480, 2);
  EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
}

TEST(PixelFilter, AutomaticWorkerCount) {
  EXPECT_EQ(pf::auto_threads(0), 1u);
  EXPECT_EQ(pf::auto_threads(99999), 1u);
  EXPECT_LE(pf::auto_threads(100000), 2u);
  EXPECT_GE(pf::auto_threads(614400), 1u);
  EXPECT_LE(pf::auto_threads(614400), 8u);
  EXPECT_EQ(pf::auto_threads(614400), pf::auto_threads(100000000));  // 8 or fewer cores
}

TEST(PixelFilter, FactorForTargetSize) {
  struct Case {
    std::size_t sw, sh, tw, th, factor;
  };
  const Case cases[] = {
      {640, 480, 1920, 1080, 3}, {640, 480, 1280, 1000, 3}, {640, 480, 640, 480, 1},
      {640, 480, 6000, 4000, 4}, {640, 480, 320, 200, 1},   {640, 480, 600, 500, 2},
      {0, 480, 1920, 1080, 1},   {640, 480, 1280, 960, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pf::factor(c.sw, c.sh, c.tw, c.th), c.factor) << c.tw << "x" << c.th;
  }
}

TEST(PixelFilter, TablesAreCachedPerFactor) {
  pf::PixelFilter f;
  const auto t3 = f.tables(3);
  EXPECT_EQ(f.weight_tables.size(), 4u);
  EXPECT_TRUE(f.weight_tables[2][0].empty());
  EXPECT_EQ(t3[0], pf::cut_weights(3, 0));
  EXPECT_EQ(t3[3], pf::cut_weights(3, 3));
}

}  // namespace

namespace {

std::uint64_t digest(std::span<const std::uint32_t> px) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint32_t p : px) {
    for (int i = 0; i < 4; ++i) {
      h ^= (p >> (8 * i)) & 0xFF;
      h *= 1099511628211ull;
    }
  }
  return h;
}

// A screen-like frame: diamond tiles, diagonal streets, a panel, dots.
Px screen_frame(std::size_t w, std::size_t h, unsigned phase) {
  static constexpr std::uint32_t COLOURS[] = {0x3A5F2B, 0x6B8E23, 0x808080, 0x5A5A5A,
                                              0xC8B48C, 0x2B3A5F, 0xE0E0E0, 0x101010};
  Px px(w * h);
  for (std::size_t y = 0; y < h; ++y) {
    for (std::size_t x = 0; x < w; ++x) {
      const std::size_t u = (x + 2 * y + phase) / 32, v = (x + 2 * (h - y) + phase) / 32;
      std::uint32_t c = COLOURS[(u * 7 + v * 3) % 8];
      if ((x + 2 * y + phase) % 97 < 3) c = 0xFFD700;
      if (y > h * 5 / 6 && x < w / 3) c = 0x303040 + static_cast<std::uint32_t>(x / 40) * 0x101010;
      if ((x * 31 + y * 17 + phase) % 211 == 0) c = 0xFF2020;
      px[y * w + x] = c;
    }
  }
  return px;
}

// Outputs recorded from the filter as first built: any later change of the
// kernel or of the worker split must keep them bit for bit.
TEST(PixelFilter, GoldenFrames) {
  struct Case {
    const char* what;
    Px src;
    std::size_t w, h;
    std::uint64_t digests[3];  // factors 2, 3, 4
  };
  const Case cases[] = {
      {"random 40x30", random_frame(40, 30, 11), 40, 30, {5920473324659527930ull, 5563027038196615705ull, 2409654197178657648ull}},
      {"random 37x50", random_frame(37, 50, 12), 37, 50, {7446053751904804706ull, 7116810410477364798ull, 17653268375819146743ull}},
      {"screen 640x480", screen_frame(640, 480, 5), 640, 480, {10492370804892417200ull, 3190747460792174223ull, 7047493009059457566ull}},
  };
  for (const Case& c : cases) {
    for (std::size_t s = 2; s <= 4; ++s) {
      for (std::size_t threads : {1, 0, 5}) {
        pf::PixelFilter f;
        f.threads = threads;
        const auto out = f.run(c.src, c.w, c.h, s);
        EXPECT_EQ(digest(out), c.digests[s - 2]) << c.what << " factor " << s << " threads " << threads;
      }
    }
  }
}

}  // namespace
