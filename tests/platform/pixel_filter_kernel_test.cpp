#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/pixel_filter.hpp"

namespace pf = platform::pixel_filter;

namespace {

using Px = std::vector<std::uint32_t>;

Px enlarge(const Px& src, std::size_t w, std::size_t h, std::size_t s) {
  Px out;
  pf::upscale(src, w, h, s, out);
  return out;
}

Px nearest_neighbour(const Px& src, std::size_t w, std::size_t h, std::size_t s) {
  Px out(w * s * h * s);
  for (std::size_t y = 0; y < h * s; ++y)
    for (std::size_t x = 0; x < w * s; ++x) out[y * w * s + x] = src[(y / s) * w + x / s];
  return out;
}

// Rows of four: 4 black; 3 black 1 white; 2 black 2 white; 1 black 3 white.
Px staircase(std::uint32_t black, std::uint32_t white) {
  Px px(16, black);
  for (std::size_t y = 1; y < 4; ++y)
    for (std::size_t x = 4 - y; x < 4; ++x) px[y * 4 + x] = white;
  return px;
}

// The s x s output block of source pixel (x, y) of a w-wide image.
Px block(const Px& out, std::size_t w, std::size_t s, std::size_t x, std::size_t y) {
  Px b;
  for (std::size_t j = 0; j < s; ++j)
    for (std::size_t i = 0; i < s; ++i) b.push_back(out[(y * s + j) * w * s + x * s + i]);
  return b;
}

// The wide forms of the row steps, each checked against the plain one where
// the processor runs it.
struct Form {
  const char* name;
  bool (*available)();
  decltype(&pf::yuv_row) yuv;
  decltype(&pf::dist_row) dist;
  decltype(&pf::corner_tests_body) tests;
  decltype(&pf::all_corner_tests) all;
  decltype(&pf::assemble_row) assemble;
};
const Form FORMS[] = {
    {"AVX2", pf::avx2, pf::yuv_row_avx2, pf::dist_row_avx2, pf::corner_tests_avx2, pf::all_corner_tests_avx2,
     pf::assemble_row_avx2},
    {"AVX-512", pf::avx512, pf::yuv_row_avx512, pf::dist_row_avx512, pf::corner_tests_avx512,
     pf::all_corner_tests_avx512, pf::assemble_row_avx512},
};

// The wide forms this processor runs (AVX-512 only beside AVX2).
std::vector<const Form*> forms() {
  std::vector<const Form*> out;
  for (const Form& f : FORMS)
    if (f.available()) out.push_back(&f);
  return out;
}

TEST(PixelFilterKernel, CutWeightTables) {
  using W = std::vector<std::uint16_t>;
  EXPECT_EQ(pf::cut_weights(2, 0), (W{0, 0, 0, 128}));
  EXPECT_EQ(pf::cut_weights(2, 1), (W{0, 0, 64, 192}));
  EXPECT_EQ(pf::cut_weights(2, 2), (W{0, 64, 0, 192}));
  EXPECT_EQ(pf::cut_weights(2, 3), (W{0, 64, 64, 213}));
  EXPECT_EQ(pf::cut_weights(3, 0), (W{0, 0, 0, 0, 0, 32, 0, 32, 224}));
  EXPECT_EQ(pf::cut_weights(4, 0), (W{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 128, 0, 0, 128, 256}));
}

TEST(PixelFilterKernel, CornerTestsAreMirroredNeighbourPairs) {
  const auto cs = pf::corners();
  EXPECT_EQ(cs[0].sx, 1);
  EXPECT_EQ(cs[0].sy, 1);
  EXPECT_EQ(cs[3].sx, -1);
  EXPECT_EQ(cs[3].sy, -1);
  // I-F4 of the lower-right corner: (2, 0) first, one row down and one left.
  EXPECT_EQ(cs[0].tests[4].x, 2);
  EXPECT_EQ(cs[0].tests[4].y, 0);
  EXPECT_EQ(cs[0].tests[4].dir, pf::ANTI_DIAGONAL);
  // E-F of the upper-left corner: F = (-1, 0) comes first, horizontal.
  EXPECT_EQ(cs[3].tests[0].x, -1);
  EXPECT_EQ(cs[3].tests[0].y, 0);
  EXPECT_EQ(cs[3].tests[0].dir, pf::HORIZONTAL);
  // E-I of the upper-right corner: I = (1, -1) first, anti-diagonal.
  EXPECT_EQ(cs[2].tests[11].x, 1);
  EXPECT_EQ(cs[2].tests[11].y, -1);
  EXPECT_EQ(cs[2].tests[11].dir, pf::ANTI_DIAGONAL);
}

// Images with no diagonal edges come out as plain nearest-neighbour blocks.
TEST(PixelFilterKernel, NoDiagonalsGiveNearestNeighbour) {
  const std::size_t w = 9, h = 7;
  Px uniform(w * h, 0x00336699);
  Px columns(w * h, 0x00000000);  // straight boundaries only
  Px rows(w * h, 0x00000000);
  Px dot(w * h, 0x00FFFFFF);  // single dark pixel
  for (std::size_t y = 0; y < h; ++y)
    for (std::size_t x = 0; x < w; ++x) {
      if (x >= 5 || x == 2) columns[y * w + x] = 0x00FFFFFF;
      if (y % 3 == 1) rows[y * w + x] = 0x00FFFFFF;
    }
  dot[3 * w + 4] = 0x00000000;
  for (std::size_t s : {2, 3, 4}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(enlarge(uniform, w, h, s), nearest_neighbour(uniform, w, h, s));
    EXPECT_EQ(enlarge(columns, w, h, s), nearest_neighbour(columns, w, h, s));
    EXPECT_EQ(enlarge(rows, w, h, s), nearest_neighbour(rows, w, h, s));
    EXPECT_EQ(enlarge(dot, w, h, s), nearest_neighbour(dot, w, h, s));
  }
}

TEST(PixelFilterKernel, StaircaseCutsTheDiagonal) {
  const Px out = enlarge(staircase(0x000000, 0xFFFFFF), 4, 4, 2);
  EXPECT_EQ(block(out, 4, 2, 2, 1), (Px{0x000000, 0x000000, 0x000000, 0x808080}));
  EXPECT_EQ(block(out, 4, 2, 2, 2), (Px{0x808080, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}));

  // The fourth channel blends like the others; a weight of 256 copies px.
  const Px a = enlarge(staircase(0x00000000, 0xFFFFFFFF), 4, 4, 2);
  EXPECT_EQ(block(a, 4, 2, 2, 1)[3], 0x80808080u);
  const Px four = enlarge(staircase(0x00000000, 0xFF123456), 4, 4, 4);
  const Px b = block(four, 4, 4, 2, 1);
  EXPECT_EQ(b[15], 0xFF123456u);
  EXPECT_EQ(b[11], b[14]);
  EXPECT_EQ(b[11], 0x80091A2Bu);
  EXPECT_EQ(b[0], 0u);
}

Px mirror(const Px& px, std::size_t w, std::size_t h, bool mx, bool my) {
  Px out(px.size());
  for (std::size_t y = 0; y < h; ++y)
    for (std::size_t x = 0; x < w; ++x)
      out[y * w + x] = px[(my ? h - 1 - y : y) * w + (mx ? w - 1 - x : x)];
  return out;
}

// Each corner orientation cuts its own mirror image of the staircase.
TEST(PixelFilterKernel, CornersAreMirrorImages) {
  const Px stairs = staircase(0x102030, 0xF0E0D0);
  for (std::size_t s : {2, 3, 4}) {
    const Px out = enlarge(stairs, 4, 4, s);
    EXPECT_NE(out, nearest_neighbour(stairs, 4, 4, s));
    for (auto [mx, my] : {std::pair{true, false}, {false, true}, {true, true}}) {
      SCOPED_TRACE(testing::Message() << "scale " << s << " mirror " << mx << my);
      EXPECT_EQ(enlarge(mirror(stairs, 4, 4, mx, my), 4, 4, s), mirror(out, 4 * s, 4 * s, mx, my));
    }
  }
  // A lopsided diamond: shallow, steep and 45-degree edges in all four corners.
  const std::size_t w = 15, h = 11;
  Px diamond(w * h, 0x000000);
  for (std::size_t y = 0; y < h; ++y)
    for (std::size_t x = 0; x < w; ++x) {
      const int dx = std::abs(int(x) - 7), dy = std::abs(int(y) - 5);
      if (dx + 2 * dy <= 8 && x != 3) diamond[y * w + x] = 0xFFFFFF;
    }
  for (std::size_t s : {2, 3, 4}) {
    const Px out = enlarge(diamond, w, h, s);
    EXPECT_EQ(enlarge(mirror(diamond, w, h, false, true), w, h, s), mirror(out, w * s, h * s, false, true));
  }
}

// Distance 96 (greys two levels apart) counts as equal, 144 as different.
TEST(PixelFilterKernel, EqualityThresholdBetweenGreys) {
  EXPECT_EQ(enlarge(staircase(0x000000, 0x020202), 4, 4, 2),
            nearest_neighbour(staircase(0x000000, 0x020202), 4, 4, 2));
  EXPECT_NE(enlarge(staircase(0x000000, 0x030303), 4, 4, 2),
            nearest_neighbour(staircase(0x000000, 0x030303), 4, 4, 2));

  Px row{0x000000, 0x020202, 0x050505, 0xFFFFFF};
  std::vector<std::int32_t> yuv(3 * 4);
  pf::yuv_row(row.data(), 4, yuv.data(), yuv.data() + 4, yuv.data() + 8);
  std::vector<std::uint16_t> d(4 * 4);
  pf::dist_row(yuv.data(), yuv.data(), 4, d.data());
  EXPECT_EQ(d[0], 96);
  EXPECT_EQ(d[1], 144);
  EXPECT_EQ(d[3], 0);  // last horizontal entry
  EXPECT_EQ(d[4], 0);  // vertical against the same row
}

TEST(PixelFilterKernel, BlackAndWhiteDistance) {
  const Px row{0x000000, 0xFFFFFF};
  std::vector<std::int32_t> yuv(6);
  pf::yuv_row(row.data(), 2, yuv.data(), yuv.data() + 2, yuv.data() + 4);
  std::vector<std::uint16_t> d(8);
  pf::dist_row(yuv.data(), yuv.data(), 2, d.data());
  EXPECT_EQ(d[0], 12240);
}

// The wide-register row steps against the plain ones on random data, at
// lengths that leave tails of every size.
TEST(PixelFilterKernel, WidePathsMatchPlainBitForBit) {
  if (!pf::avx2()) GTEST_SKIP() << "the processor has no AVX2";
  for (const Form* form : forms()) {
    SCOPED_TRACE(form->name);
    std::mt19937 rng(42);
    for (std::size_t n : {1, 5, 8, 15, 16, 17, 31, 32, 33, 47, 644}) {
      SCOPED_TRACE(n);
      Px upper(n), lower(n);
      for (auto& p : upper) p = rng();
      for (auto& p : lower) p = rng() & 0xFF0F0F0F;  // some near colours
      std::vector<std::int32_t> a(3 * n), b(3 * n), a2(3 * n), b2(3 * n);
      pf::yuv_row(upper.data(), n, a.data(), a.data() + n, a.data() + 2 * n);
      form->yuv(upper.data(), n, a2.data(), a2.data() + n, a2.data() + 2 * n);
      pf::yuv_row(lower.data(), n, b.data(), b.data() + n, b.data() + 2 * n);
      form->yuv(lower.data(), n, b2.data(), b2.data() + n, b2.data() + 2 * n);
      EXPECT_EQ(a, a2);
      EXPECT_EQ(b, b2);
      std::vector<std::uint16_t> d(4 * n, 7), d2(4 * n, 9);
      pf::dist_row(a.data(), b.data(), n, d.data());
      form->dist(a.data(), b.data(), n, d2.data());
      EXPECT_EQ(d, d2);

      // Distances around the thresholds make every clause of the rule matter.
      std::vector<std::vector<std::uint16_t>> streams(14, std::vector<std::uint16_t>(n));
      pf::TestStreams ts{};
      for (std::size_t t = 0; t < 14; ++t) {
        for (auto& v : streams[t]) v = static_cast<std::uint16_t>(rng() % 4 == 0 ? rng() % 200 : rng() % 20000);
        ts[t] = streams[t].data();
      }
      std::vector<std::uint8_t> f(n, 0x10), f2(n, 0x10);
      pf::corner_tests_body(ts, n, 2, f.data());
      form->tests(ts, n, 2, f2.data());
      EXPECT_EQ(f, f2);
    }
  }
}

// The same on whole random frames: every row's YUV, distance and corner
// steps along the kernel's own window, with the corners' real test offsets.
TEST(PixelFilterKernel, WidePathsMatchPlainOnRandomFrames) {
  if (!pf::avx2()) GTEST_SKIP() << "the processor has no AVX2";
  const std::uint32_t colours[] = {0x000000, 0xFFFFFF, 0x808080, 0x828282, 0x20A040, 0xFF0000};
  const auto cs = pf::corners();
  for (const Form* form : forms()) {
    SCOPED_TRACE(form->name);
    std::mt19937 rng(11);
    for (auto [w, h] : {std::pair<std::size_t, std::size_t>{1, 3}, {7, 5}, {29, 13}, {45, 9}, {640, 16}}) {
      SCOPED_TRACE(testing::Message() << w << "x" << h);
      Px frame(w * h);
      for (auto& p : frame) p = colours[rng() % 6] | (rng() & 0xFF000000u);
      const std::size_t len = w + 4;
      auto padded = [&](std::size_t r) {  // window row r
        const std::size_t sy = std::min(r < 2 ? 0 : r - 2, h - 1);
        Px row(len);
        for (std::size_t c = 0; c < len; ++c) row[c] = frame[sy * w + std::min(c < 2 ? 0 : c - 2, w - 1)];
        return row;
      };
      std::vector<std::vector<std::int32_t>> yuv, yuv2;
      for (std::size_t r = 0; r < h + 5; ++r) {
        const Px row = padded(r);
        yuv.emplace_back(3 * len);
        yuv2.emplace_back(3 * len);
        pf::yuv_row(row.data(), len, yuv.back().data(), yuv.back().data() + len, yuv.back().data() + 2 * len);
        form->yuv(row.data(), len, yuv2.back().data(), yuv2.back().data() + len, yuv2.back().data() + 2 * len);
        ASSERT_EQ(yuv.back(), yuv2.back());
      }
      std::vector<std::vector<std::uint16_t>> dist, dist2;
      for (std::size_t r = 0; r + 1 < yuv.size(); ++r) {
        dist.emplace_back(4 * len);
        dist2.emplace_back(4 * len);
        pf::dist_row(yuv[r].data(), yuv[r + 1].data(), len, dist.back().data());
        form->dist(yuv[r].data(), yuv[r + 1].data(), len, dist2.back().data());
        ASSERT_EQ(dist.back(), dist2.back());
      }
      std::size_t passes = 0;
      for (std::size_t y = 0; y < h; ++y) {
        std::vector<std::uint8_t> f(w, 0), f2(w, 0), all(w, 0xEE), all2(w, 0xEE);
        std::array<pf::TestStreams, 4> streams{};
        for (std::size_t k = 0; k < 4; ++k) {
          pf::TestStreams& ts = streams[k];
          for (std::size_t t = 0; t < 14; ++t) {
            const pf::Test& test = cs[k].tests[t];
            ts[t] = dist[y + 2 + static_cast<std::size_t>(test.y)].data() + test.dir * len +
                    static_cast<std::size_t>(2 + test.x);
          }
          pf::corner_tests_body(ts, w, std::uint8_t(1u << k), f.data());
          form->tests(ts, w, std::uint8_t(1u << k), f2.data());
        }
        EXPECT_EQ(f, f2) << "row " << y;
        // All four corners in one pass: the same marks, set rather than added.
        pf::all_corner_tests(streams, w, all.data());
        form->all(streams, w, all2.data());
        EXPECT_EQ(all, f) << "row " << y;
        EXPECT_EQ(all2, f) << "row " << y;
        for (auto b : f) passes += b != 0;
      }
      if (w > 20) {
        EXPECT_GT(passes, 0u);
      }
    }
  }
}

// Distances up to the top of their 16 bits, where the wide path's sums
// saturate and must fall back to exact ones.
TEST(PixelFilterKernel, WideCornerTestsMatchPlainAtLargeDistances) {
  if (!pf::avx2()) GTEST_SKIP() << "the processor has no AVX2";
  for (const Form* form : forms()) {
    SCOPED_TRACE(form->name);
    std::mt19937 rng(7);
    const std::size_t n = 200;
    std::size_t passes = 0;
    for (int round = 0; round < 50; ++round) {
      std::vector<std::vector<std::uint16_t>> streams(14, std::vector<std::uint16_t>(n));
      pf::TestStreams ts{};
      for (std::size_t t = 0; t < 14; ++t) {
        for (auto& v : streams[t]) {
          const unsigned pick = rng() % 4;
          v = static_cast<std::uint16_t>(pick == 0   ? rng() % 200
                                         : pick == 1 ? 12000 + rng() % 6000
                                         : pick == 2 ? 60000 + rng() % 5536
                                                     : rng() % 65536);
        }
        ts[t] = streams[t].data();
      }
      std::vector<std::uint8_t> f(n, 0), f2(n, 0);
      pf::corner_tests_body(ts, n, 4, f.data());
      form->tests(ts, n, 4, f2.data());
      ASSERT_EQ(f, f2) << "round " << round;
      // Four corners over the same distances, each reading them in its own order.
      std::array<pf::TestStreams, 4> four{};
      for (std::size_t k = 0; k < 4; ++k)
        for (std::size_t t = 0; t < 14; ++t) four[k][t] = ts[(t + 3 * k) % 14];
      std::vector<std::uint8_t> all(n, 0xEE), all2(n, 0x11);
      pf::all_corner_tests(four, n, all.data());
      form->all(four, n, all2.data());
      ASSERT_EQ(all, all2) << "round " << round;
      for (auto b : f) passes += b != 0;
    }
    EXPECT_GT(passes, 50u);
  }
}

// The row assembly on random inputs: any flags, distances, colours and
// weights give the same output rows on both paths, at every factor and for
// widths that leave pixels past the last group of eight or sixteen. At
// factor 2 also with every weight drawn from 0 .. 255, and from 0 .. 256
// (a weight of 256 takes the AVX-512 form's row to the AVX2 one).
TEST(PixelFilterKernel, WideRowAssemblyMatchesPlain) {
  if (!pf::avx2()) GTEST_SKIP() << "the processor has no AVX2";
  const auto cs = pf::corners();
  for (const Form* form : forms()) {
    SCOPED_TRACE(form->name);
    std::mt19937 rng(5);
    for (std::size_t s = 2; s <= 4; ++s) {
      for (int drawn : {0, 255, 256}) {
        if (drawn != 0 && s != 2) continue;
        SCOPED_TRACE(testing::Message() << "weights drawn up to " << drawn);
        pf::CornerWeights weights{};
        for (std::size_t k = 0; k < 4; ++k) {
          const auto& c = cs[k];
          for (std::size_t kind = 0; kind < 4; ++kind) {
            auto table = pf::cut_weights(s, kind);
            if (drawn != 0)
              for (auto& v : table) v = static_cast<std::uint16_t>(rng() % (drawn + 1));
            if (drawn == 256 && k == 3 && kind == 2) table[1] = 256;
            for (std::size_t row = 0; row < s; ++row)
              for (std::size_t col = 0; col < s; ++col) {
                const std::size_t tr = c.sy < 0 ? s - 1 - row : row, tc = c.sx < 0 ? s - 1 - col : col;
                for (std::size_t b = 0; b < 4; ++b) weights[k][kind][4 * (row * s + col) + b] = table[tr * s + tc];
              }
          }
        }
        for (std::size_t w : {1u, 7u, 8u, 13u, 16u, 17u, 40u, 64u, 203u}) {
          SCOPED_TRACE(testing::Message() << "x" << s << ", width " << w);
          const std::size_t len = w + 4;
          Px px(3 * len);
          for (auto& p : px) p = rng() % 3 == 0 ? 0xFF808080u : rng();
          std::vector<std::int32_t> yuv(3 * 3 * len);
          for (std::size_t i = 0; i < 3; ++i)
            pf::yuv_row(px.data() + i * len, len, yuv.data() + i * 3 * len, yuv.data() + i * 3 * len + len,
                        yuv.data() + i * 3 * len + 2 * len);
          std::vector<std::vector<std::uint16_t>> dist(4 * 14, std::vector<std::uint16_t>(len + 8));
          for (auto& d : dist)
            for (auto& v : d) v = static_cast<std::uint16_t>(rng() % 4 == 0 ? rng() % 65536 : 80 + rng() % 40);
          std::vector<std::uint8_t> flags(w + 8, 0);
          for (std::size_t x = 0; x < w; ++x) flags[x] = rng() % 3 == 0 ? 0 : static_cast<std::uint8_t>(rng() % 16);
          pf::RowBlend rb;
          rb.flags = flags.data();
          for (std::size_t k = 0; k < 4; ++k)
            for (std::size_t t = 0; t < 14; ++t) rb.streams[k][t] = dist[k * 14 + t].data() + 2;
          for (std::size_t i = 0; i < 3; ++i) {
            rb.px[i] = px.data() + i * len + 2;
            rb.yuv[i] = yuv.data() + i * 3 * len + 2;
          }
          rb.len = len;
          rb.weights = &weights;
          const std::size_t ow = w * s + 3;  // rows further apart than their pixels
          Px plain(s * ow, 0x12345678), wide(s * ow, 0x12345678);
          pf::assemble_row(rb, s, rb.px[1], 0, w, plain.data(), ow);
          form->assemble(rb, s, rb.px[1], 0, w, wide.data(), ow);
          EXPECT_EQ(plain, wide);
          bool blended = false;
          for (std::size_t j = 0; j < s; ++j) {
            for (std::size_t x = 0; x < w * s; ++x) blended |= wide[j * ow + x] != rb.px[1][x / s];
            for (std::size_t x = w * s; x < ow; ++x) EXPECT_EQ(wide[j * ow + x], 0x12345678u) << "past the row";
          }
          if (w >= 8) { EXPECT_TRUE(blended); }
        }
      }
    }
  }
}

}  // namespace
