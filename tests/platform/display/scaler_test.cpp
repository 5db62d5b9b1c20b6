/*
 * Checks the resampler from its smallest part upwards. TapMode::table gives, for one axis, a
 * source index and a weight per destination pixel, and blend mixes two neighbours by that weight.
 * The Scaler runs are compared with a plain per-pixel reference built from the same two parts, so
 * TapTables and BlendsAndCopies pin those parts with literal values. Presenter is then checked
 * against resample, including what it keeps from one frame to the next.
 */
#include "platform/display/scaler.hpp"

#include <gtest/gtest.h>

#include <random>

#include "platform/display/presenter.hpp"

namespace {

using namespace platform::display;

// A given seed yields the same pixels on every run, because the standard fixes the mt19937
// sequence. The mask clears the top byte, which blend drops but an unblended copy keeps.
std::vector<std::uint32_t> noise(std::size_t n, std::uint32_t seed) {
  std::mt19937 g(seed);
  std::vector<std::uint32_t> v(n);
  for (auto& p : v) p = g() & 0xFFFFFF;
  return v;
}

TEST(Scaler, TapTables) {
  auto s = TapMode::table(Sampling::Smooth, 640, 1000);
  EXPECT_EQ(s[0], (Tap{0, 256}));
  // The weight is the share of the pixel at index, out of 256. Destination pixel 1 covers source
  // 0.64 to 1.28, of which 0.36 / 0.64 lies in pixel 0: 0.5625 * 256 = 144.
  EXPECT_EQ(s[1], (Tap{0, 144}));
  EXPECT_EQ(s[999], (Tap{639, 256}));
  auto l = TapMode::table(Sampling::Linear, 4, 8);
  // Linear samples at pixel centres: destination 1 sits at 1.5 / 2 - 0.5 = 0.25, so pixel 0 weighs
  // 192. The two ends fall outside the outer centres and are clamped to a single pixel.
  EXPECT_EQ(l, (std::vector<Tap>{{0, 256}, {0, 192}, {0, 64}, {1, 192}, {1, 64}, {2, 192}, {2, 64}, {3, 256}}));
  auto sh = TapMode::table(Sampling::Sharp, 3, 7);
  EXPECT_EQ(sh, (std::vector<Tap>{{0, 256}, {0, 256}, {0, 256}, {1, 256}, {1, 256}, {2, 256}, {2, 256}}));
  for (Tap t : TapMode::table(Sampling::Linear, 1, 5)) EXPECT_EQ(t, (Tap{0, 256}));
  for (Tap t : TapMode::table(Sampling::Smooth, 640, 1280)) EXPECT_EQ(t.weight, 256u);
  // Shrinking and odd sizes keep every index inside the source.
  for (Sampling m : {Sampling::Sharp, Sampling::Smooth, Sampling::Linear})
    for (auto [S, D] : {std::pair{7u, 3u}, {3u, 1000u}, {1000u, 3u}, {2u, 2u}})
      for (Tap t : TapMode::table(m, S, D)) {
        EXPECT_LT(t.index, S);
        // A weight of 256 means that the neighbour is not read, so index + 1 needs to exist only
        // for smaller weights.
        if (t.weight != 256) {
          EXPECT_LT(t.index + 1, S);
        }
      }
}

TEST(Scaler, BlendsAndCopies) {
  EXPECT_EQ(blend(0xFF00FF00, 0x00FFFFFF, 128), 0x80FF80u);  // top byte dropped
  auto src = noise(640 * 480, 1);
  std::vector<std::uint32_t> out;
  Scaler sc;
  sc.run(src, 640, 480, 1280, 960, true, out);
  ASSERT_EQ(out.size(), 1280u * 960u);
  bool blocks = true;
  for (std::size_t y = 0; y < 960 && blocks; ++y)
    for (std::size_t x = 0; x < 1280; ++x)
      if (out[y * 1280 + x] != src[(y / 2) * 640 + x / 2]) {
        blocks = false;
        break;
      }
  EXPECT_TRUE(blocks);
  std::vector<std::uint32_t> two{0x000000, 0xFFFFFF};
  sc.run_linear(two, 2, 1, 4, 1, out);
  // The middle pixels round to nearest: 255 * 64 / 256 = 63.75 becomes 0x40, and 255 * 192 / 256 =
  // 191.25 becomes 0xBF.
  EXPECT_EQ(out, (std::vector<std::uint32_t>{0x000000, 0x404040, 0xBFBFBF, 0xFFFFFF}));
  // A one-row source repeats that row under Linear.
  sc.run_linear(two, 2, 1, 2, 3, out);
  EXPECT_EQ(out, (std::vector<std::uint32_t>{0, 0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF}));
  // Sharp copies whole pixels, top byte included.
  std::vector<std::uint32_t> top{0xAA123456, 0xBB654321};
  sc.run_mode(top, 1, 2, 2, 5, Sampling::Sharp, out);
  EXPECT_EQ(out, (std::vector<std::uint32_t>{0xAA123456, 0xAA123456, 0xAA123456, 0xAA123456, 0xAA123456,
                                             0xAA123456, 0xBB654321, 0xBB654321, 0xBB654321, 0xBB654321}));
  sc.run_mode(top, 1, 2, 0, 5, Sampling::Smooth, out);
  EXPECT_TRUE(out.empty());
  sc.run_mode(top, 2, 2, 4, 4, Sampling::Smooth, out);
  EXPECT_TRUE(out.empty());  // fewer pixels than the size says
}

// Reference: every destination pixel blended straight from the taps.
std::vector<std::uint32_t> reference(const std::vector<std::uint32_t>& src, std::uint32_t sw, std::uint32_t sh,
                                     std::uint32_t dw, std::uint32_t dh, Sampling s) {
  auto xt = TapMode::table(s, sw, dw), yt = TapMode::table(s, sh, dh);
  // Blends across a source row first; the loop below then blends two such results down the column.
  // Each blend rounds to bytes, so swapping the two passes could change the low bits and break the
  // exact comparison.
  auto h = [&](std::uint32_t r, std::uint32_t c) {
    Tap t = xt[c];
    const std::uint32_t* row = &src[std::size_t(r) * sw];
    return t.weight == 256 ? row[t.index] : blend(row[t.index], row[t.index + 1], t.weight);
  };
  std::vector<std::uint32_t> out;
  for (std::uint32_t j = 0; j < dh; ++j)
    for (std::uint32_t c = 0; c < dw; ++c) {
      Tap t = yt[j];
      out.push_back(t.weight == 256 ? h(t.index, c) : blend(h(t.index, c), h(t.index + 1, c), t.weight));
    }
  return out;
}

TEST(Scaler, BandsAndKernelsAgreeWithReference) {
  auto src = noise(640 * 480, 2);
  std::vector<std::uint32_t> out;
  Scaler sc;
  for (Sampling m : {Sampling::Smooth, Sampling::Linear}) {
    sc.run_mode(src, 640, 480, 1917, 1083, m, out);  // threaded: work far above 100000
    EXPECT_EQ(out, reference(src, 640, 480, 1917, 1083, m)) << int(m);
    // Shrinks both axes with the Scaler and output buffer just used for a larger size, so anything
    // left over from that run would show as a mismatch.
    sc.run_mode(src, 640, 480, 333, 101, m, out);
    EXPECT_EQ(out, reference(src, 640, 480, 333, 101, m)) << int(m);
  }
  // 91 is 11 * 8 + 3, so a kernel that takes eight pixels at a time also has a tail of three to
  // get right.
  std::vector<Tap> xt = TapMode::table(Sampling::Smooth, 37, 91);
  std::vector<std::uint32_t> a(91), b(91);
  h_row(std::span(src).first(37), xt, a);
  h_row_avx2(std::span(src).first(37), xt, b);
  EXPECT_EQ(a, b);
  v_row(std::span(src).first(91), std::span(src).subspan(100, 91), 77, a);
  v_row_avx2(std::span(src).first(91), std::span(src).subspan(100, 91), 77, b);
  EXPECT_EQ(a, b);
}

TEST(Scaler, DirtyRowsOnly) {
  auto src = noise(64 * 48, 3);
  std::vector<std::uint32_t> out;
  Scaler sc;
  sc.run(src, 64, 48, 100, 75, true, out);
  auto before = out;
  src[10 * 64 + 5] ^= 0xFFFFFF;
  std::vector<bool> changed(48);
  changed[10] = true;
  sc.run_dirty(src, 64, 48, 100, 75, changed, out);
  EXPECT_EQ(out, reference(src, 64, 48, 100, 75, Sampling::Smooth));
  std::size_t rows_changed = 0;
  for (std::size_t y = 0; y < 75; ++y)
    rows_changed += !std::equal(out.begin() + y * 100, out.begin() + (y + 1) * 100, before.begin() + y * 100);
  EXPECT_GT(rows_changed, 0u);
  // Each output row covers 48 / 75 = 0.64 source rows. Source row 10 therefore touches only output
  // rows 15 (9.60 to 10.24), 16 (10.24 to 10.88) and 17 (10.88 to 11.52).
  EXPECT_LE(rows_changed, 3u);
  // Other geometry: falls back to a full run.
  std::vector<std::uint32_t> other;
  sc.run_dirty(src, 64, 48, 50, 30, std::vector<bool>(48), other);
  EXPECT_EQ(other, reference(src, 64, 48, 50, 30, Sampling::Smooth));
}

TEST(Presenter, SamplingsAndPixelArt) {
  auto src = noise(64 * 48, 4);
  Presenter p;
  // PixelArt at the frame size falls back to Sharp.
  auto same = p.present(src, 64, 48, 64, 48, Sampling::PixelArt);
  EXPECT_EQ(std::vector(same.begin(), same.end()), src);
  // last tells the paths apart: 0 here, 2 when the filter's output is resampled, and 1 when that
  // output already has the destination size.
  EXPECT_EQ(p.last, 0);
  // At 1.5 times: the filter at factor 2, then Smooth down to the destination.
  auto r = p.present(src, 64, 48, 96, 72, Sampling::PixelArt);
  EXPECT_EQ(p.last, 2);
  EXPECT_EQ(p.filter.scale, 2u);
  std::vector<std::uint32_t> want;
  // Must come after present, which fills filter.output for this frame.
  resample(p.filter.output, 128, 96, 96, 72, Sampling::Smooth, want);
  EXPECT_EQ(std::vector(r.begin(), r.end()), want);
  // An unchanged frame gives the same pixels with nothing redrawn.
  auto again = p.present(src, 64, 48, 96, 72, Sampling::PixelArt);
  EXPECT_FALSE(p.filter.changed);
  EXPECT_EQ(std::vector(again.begin(), again.end()), want);
  // A changed row reaches only the resampled rows it covers.
  src[20 * 64 + 3] ^= 0x00FF00;
  auto changed = p.present(src, 64, 48, 96, 72, Sampling::PixelArt);
  resample(p.filter.output, 128, 96, 96, 72, Sampling::Smooth, want);
  EXPECT_EQ(std::vector(changed.begin(), changed.end()), want);
  // Exactly the filter's size gives the filter's output.
  auto exact = p.present(src, 64, 48, 128, 96, Sampling::PixelArt);
  EXPECT_EQ(p.last, 1);
  EXPECT_EQ(exact.size(), 128u * 96u);
  EXPECT_TRUE(p.present(src, 0, 48, 128, 96, Sampling::Smooth).empty());
  std::vector<std::uint32_t> run_out{1, 2, 3};
  p.run(src, 64, 48, 32, 24, Sampling::Linear, run_out);
  std::vector<std::uint32_t> lin;
  resample(src, 64, 48, 32, 24, Sampling::Linear, lin);
  EXPECT_EQ(run_out, lin);
}

}  // namespace
