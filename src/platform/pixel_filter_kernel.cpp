// The per-band kernel of the pixel-art filter (plain path and shared steps).
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/fatal.hpp"
#include "platform/pixel_filter.hpp"

namespace platform::pixel_filter {

namespace {

constexpr std::int32_t EQUAL = 100;  // distances below this count as equal

inline std::int32_t distance(std::int32_t dy, std::int32_t du, std::int32_t dv) {
  return (48 * std::abs(dy) + 7 * std::abs(du) + 6 * std::abs(dv)) >> 8;
}

inline std::uint16_t saturate(std::int32_t d) {
  return static_cast<std::uint16_t>(std::min<std::int32_t>(d, 65535));
}

// Per-channel (w * a + (256 - w) * b + 128) >> 8 for all four bytes.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  const std::uint32_t rb =
      ((w * (a & 0x00FF00FF) + (256 - w) * (b & 0x00FF00FF) + 0x00800080) >> 8) & 0x00FF00FF;
  const std::uint32_t ag =
      (w * ((a >> 8) & 0x00FF00FF) + (256 - w) * ((b >> 8) & 0x00FF00FF) + 0x00800080) & 0xFF00FF00;
  return rb | ag;
}

// The test table of the lower-right corner: the two points of each pair.
constexpr int TEST_TABLE[14][4] = {
    {0, 0, 1, 0},  {0, 0, 0, 1},  {0, 0, 1, -1}, {0, 0, -1, 1}, {1, 1, 2, 0},
    {1, 1, 0, 2},  {0, 1, 1, 0},  {0, 1, -1, 0}, {0, 1, 1, 2},  {1, 0, 2, 1},
    {1, 0, 0, -1}, {0, 0, 1, 1},  {-1, 0, -1, 1}, {0, -1, 1, -1},
};

// One output row of nearest-neighbour blocks: each pixel repeated S times.
template <std::size_t S>
void repeat_row(const std::uint32_t* src, std::size_t width, std::uint32_t* out) {
  for (std::size_t x = 0; x < width; ++x)
    for (std::size_t i = 0; i < S; ++i) out[x * S + i] = src[x];
}

void repeat_row(const std::uint32_t* src, std::size_t width, std::size_t s, std::uint32_t* out) {
  switch (s) {
    case 2: repeat_row<2>(src, width, out); break;
    case 3: repeat_row<3>(src, width, out); break;
    default: repeat_row<4>(src, width, out); break;
  }
}

}  // namespace

std::vector<std::uint16_t> cut_weights(std::size_t s, std::size_t kind) {
  constexpr int GRID = 48;
  constexpr double EPS = 1e-9;
  std::vector<std::uint16_t> out(s * s);
  const double fs = static_cast<double>(s);
  for (std::size_t j = 0; j < s; ++j) {
    for (std::size_t k = 0; k < s; ++k) {
      int n = 0;
      for (int u = 0; u < GRID; ++u) {
        for (int l = 0; l < GRID; ++l) {
          const double x = ((u + 0.5) / GRID + static_cast<double>(k)) / fs;
          const double y = ((l + 0.5) / GRID + static_cast<double>(j)) / fs;
          double f;
          switch (kind) {
            case 0: f = (x + y) - 1.5; break;
            case 1: f = (x + 2 * y) - 2; break;
            case 2: f = (2 * x + y) - 2; break;
            default: f = std::max((x + 2 * y) - 2, (2 * x + y) - 2); break;
          }
          n += f > EPS ? 2 : f > -EPS ? 1 : 0;
        }
      }
      out[j * s + k] = static_cast<std::uint16_t>((n * 256 + 2304) / 4608);
    }
  }
  return out;
}

std::array<Corner, 4> corners() {
  constexpr int ORIENT[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  std::array<Corner, 4> out{};
  for (std::size_t k = 0; k < 4; ++k) {
    Corner& c = out[k];
    c.sx = ORIENT[k][0];
    c.sy = ORIENT[k][1];
    c.neighbours = {{{c.sx, 0}, {0, c.sy}, {c.sx, -c.sy}, {-c.sx, c.sy}}};
    for (std::size_t t = 0; t < 14; ++t) {
      int ax = TEST_TABLE[t][0] * c.sx, ay = TEST_TABLE[t][1] * c.sy;
      int bx = TEST_TABLE[t][2] * c.sx, by = TEST_TABLE[t][3] * c.sy;
      if (by < ay || (by == ay && bx < ax)) {
        std::swap(ax, bx);
        std::swap(ay, by);
      }
      const int dx = bx - ax, dy = by - ay;
      Dir dir;
      if (dx == 1 && dy == 0) {
        dir = HORIZONTAL;
      } else if (dx == 0 && dy == 1) {
        dir = VERTICAL;
      } else if (dx == 1 && dy == 1) {
        dir = DIAGONAL;
      } else if (dx == -1 && dy == 1) {
        dir = ANTI_DIAGONAL;
      } else {
        base::fatal("neighbouring pixels");
      }
      c.tests[t] = {ax, ay, dir};
    }
  }
  return out;
}

void yuv_row(const std::uint32_t* px, std::size_t n, std::int32_t* y, std::int32_t* u,
             std::int32_t* v) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t r = (px[i] >> 16) & 0xFF, g = (px[i] >> 8) & 0xFF, b = px[i] & 0xFF;
    y[i] = 77 * r + 150 * g + 29 * b;
    u[i] = 128 * b - 85 * g - 43 * r;
    v[i] = 128 * r - 107 * g - 21 * b;
  }
}

void dist_row(const std::int32_t* upper, const std::int32_t* lower, std::size_t n,
              std::uint16_t* out) {
  const std::int32_t *ay = upper, *au = upper + n, *av = upper + 2 * n;
  const std::int32_t *by = lower, *bu = lower + n, *bv = lower + 2 * n;
  std::uint16_t *h = out, *vt = out + n, *dg = out + 2 * n, *ad = out + 3 * n;
  auto d = [](std::int32_t y0, std::int32_t u0, std::int32_t v0, std::int32_t y1, std::int32_t u1,
              std::int32_t v1) { return saturate(distance(y0 - y1, u0 - u1, v0 - v1)); };
  for (std::size_t j = 0; j + 1 < n; ++j) h[j] = d(ay[j], au[j], av[j], ay[j + 1], au[j + 1], av[j + 1]);
  for (std::size_t j = 0; j < n; ++j) vt[j] = d(ay[j], au[j], av[j], by[j], bu[j], bv[j]);
  for (std::size_t j = 0; j + 1 < n; ++j) dg[j] = d(ay[j], au[j], av[j], by[j + 1], bu[j + 1], bv[j + 1]);
  for (std::size_t j = 1; j < n; ++j) ad[j] = d(ay[j], au[j], av[j], by[j - 1], bu[j - 1], bv[j - 1]);
  if (n > 0) {
    h[n - 1] = 0;
    dg[n - 1] = 0;
    ad[0] = 0;
  }
}

void corner_tests_body(const TestStreams& d, std::size_t width, std::uint8_t bit,
                       std::uint8_t* flags) {
  for (std::size_t x = 0; x < width; ++x) {
    const std::int32_t d0 = d[0][x], d1 = d[1][x], d2 = d[2][x], d3 = d[3][x], d6 = d[6][x],
                       d7 = d[7][x], d8 = d[8][x], d9 = d[9][x], d10 = d[10][x], d11 = d[11][x];
    const bool pass =
        d0 >= EQUAL && d1 >= EQUAL && 2 * d6 < std::min(d0, d1) &&
        d2 + d3 + d[4][x] + d[5][x] + 4 * d6 < d7 + d8 + d9 + d10 + 4 * d11 &&
        ((d10 >= EQUAL && d7 >= EQUAL) || d3 < EQUAL ||
         (d9 >= EQUAL && d8 >= EQUAL && d11 < EQUAL) || d2 < EQUAL);
    if (pass) flags[x] |= bit;
  }
}

void Window::need_yuv(std::span<const std::uint32_t> decision,
                      std::span<const std::uint32_t> blend, std::size_t width,
                      std::size_t height, std::size_t r) {
  const std::size_t slot = r % RING, len = row_length;
  if (source_tags[slot] != r) {
    const std::size_t sy = std::min(r < 2 ? 0 : r - 2, height - 1);
    auto pad = [&](std::span<const std::uint32_t> img, std::uint32_t* dst) {
      const std::uint32_t* src = img.data() + sy * width;
      dst[0] = dst[1] = src[0];
      std::memcpy(dst + 2, src, width * sizeof(std::uint32_t));
      std::fill(dst + 2 + width, dst + len, src[width - 1]);
    };
    pad(decision, decision_rows.data() + slot * len);
    if (separate_blend_) pad(blend, blend_rows.data() + slot * len);
    source_tags[slot] = r;
  }
  if (yuv_tags[slot] != r) {
    std::int32_t* yuv = yuv_rows.data() + slot * 3 * len;
    (avx2() ? yuv_row_avx2 : yuv_row)(decision_rows.data() + slot * len, len, yuv, yuv + len,
                                      yuv + 2 * len);
    yuv_tags[slot] = r;
  }
}

void Window::distance_row(std::size_t r) {
  const std::size_t len = row_length;
  (avx2() ? dist_row_avx2 : dist_row)(yuv_rows.data() + (r % RING) * 3 * len,
                                      yuv_rows.data() + ((r + 1) % RING) * 3 * len, len,
                                      distance_rows.data() + (r % RING) * 4 * len);
  distance_tags[r % RING] = r;
}

void Window::band(std::span<const std::uint32_t> decision, std::span<const std::uint32_t> blend,
                  std::size_t width, std::size_t height, std::size_t s, const Tables& tables,
                  std::size_t row_from, std::size_t row_to, std::span<std::uint32_t> out,
                  const std::vector<bool>& rows) {
  const std::size_t len = width + 4, ow = width * s;
  row_length = len;
  separate_blend_ = decision.data() != blend.data();
  decision_rows.resize(RING * len);
  if (separate_blend_) blend_rows.resize(RING * len);
  yuv_rows.resize(RING * 3 * len);
  distance_rows.resize(RING * 4 * len);
  corner_flags.resize(width + 8);
  source_tags.fill(NONE);
  yuv_tags.fill(NONE);
  distance_tags.fill(NONE);

  corners_ = corners();
  for (std::size_t k = 0; k < 4; ++k) {
    const Corner& c = corners_[k];
    for (std::size_t kind = 0; kind < 4; ++kind) {
      auto& list = cuts_[k][kind];
      list.clear();
      for (std::size_t row = 0; row < s; ++row) {
        for (std::size_t col = 0; col < s; ++col) {
          const std::size_t tr = c.sy < 0 ? s - 1 - row : row;
          const std::size_t tc = c.sx < 0 ? s - 1 - col : col;
          const std::uint16_t w = tables[kind][tr * s + tc];
          if (w != 0) list.push_back({static_cast<std::uint8_t>(col + s * row), w});
        }
      }
    }
  }

  const bool wide = avx2();
  for (std::size_t y = row_from; y < row_to; ++y) {
    if (!rows[y]) continue;
    std::uint32_t* o = out.data() + (y - row_from) * s * ow;
    const std::uint32_t* src = blend.data() + y * width;

    if (!separate_blend_ && std::all_of(src, src + width, [&](std::uint32_t p) { return p == src[0]; })) {
      std::fill(o, o + s * ow, src[0]);
      continue;
    }
    repeat_row(src, width, s, o);
    for (std::size_t j = 1; j < s; ++j) std::memcpy(o + j * ow, o, ow * sizeof(std::uint32_t));

    for (std::size_t r = y; r < y + 4; ++r) {
      if (distance_tags[r % RING] == r) continue;
      need_yuv(decision, blend, width, height, r);
      need_yuv(decision, blend, width, height, r + 1);
      distance_row(r);
    }
    need_yuv(decision, blend, width, height, y + 4);

    std::uint8_t* flags = corner_flags.data();
    std::fill(corner_flags.begin(), corner_flags.end(), 0);
    std::array<TestStreams, 4> streams{};
    for (std::size_t k = 0; k < 4; ++k) {
      for (std::size_t t = 0; t < 14; ++t) {
        const Test& test = corners_[k].tests[t];
        const std::size_t slot = (y + 2 + static_cast<std::size_t>(test.y)) % RING;
        streams[k][t] = distance_rows.data() + slot * 4 * len + test.dir * len +
                        static_cast<std::size_t>(2 + test.x);
      }
      (wide ? corner_tests_avx2 : corner_tests_body)(streams[k], width, std::uint8_t(1u << k), flags);
    }

    // Pixel (dx, dy) of the neighbourhood in the padded rings.
    const std::uint32_t* brows = separate_blend_ ? blend_rows.data() : decision_rows.data();
    auto at = [&](const auto* ring, std::size_t stride, std::size_t x, int dx, int dy) {
      return ring + ((y + 2 + static_cast<std::size_t>(dy)) % RING) * stride + x + 2 +
             static_cast<std::size_t>(dx);
    };
    auto yuv_d = [&](std::size_t x, std::array<int, 2> a, std::array<int, 2> b) {
      const std::int32_t* pa = at(yuv_rows.data(), 3 * len, x, a[0], a[1]);
      const std::int32_t* pb = at(yuv_rows.data(), 3 * len, x, b[0], b[1]);
      return distance(pa[0] - pb[0], pa[len] - pb[len], pa[2 * len] - pb[2 * len]);
    };

    for (std::size_t x0 = 0; x0 < width; x0 += 8) {
      std::uint64_t eight;
      std::memcpy(&eight, flags + x0, 8);
      if (eight == 0) continue;
      for (std::size_t x = x0; x < std::min(width, x0 + 8); ++x) {
        if (flags[x] == 0) continue;
        std::uint32_t block[16];
        std::fill(block, block + s * s, src[x]);
        for (std::size_t k = 0; k < 4; ++k) {
          if (!(flags[x] & (1u << k))) continue;
          const Corner& c = corners_[k];
          const TestStreams& d = streams[k];
          const auto [f, h, cc, g] = c.neighbours;
          const std::uint32_t px =
              d[0][x] <= d[1][x] ? *at(brows, len, x, f[0], f[1]) : *at(brows, len, x, h[0], h[1]);
          const std::int32_t ke = yuv_d(x, f, g), ki = yuv_d(x, h, cc);
          const bool left = 2 * ke <= ki && d[3][x] >= EQUAL && d[12][x] >= EQUAL;
          const bool up = 2 * ki <= ke && d[2][x] >= EQUAL && d[13][x] >= EQUAL;
          for (const Cut& cut : cuts_[k][std::size_t{left} + 2 * std::size_t{up}]) {
            block[cut.index] = cut.weight == 256 ? px : mix(px, block[cut.index], cut.weight);
          }
        }
        for (std::size_t j = 0; j < s; ++j) {
          std::memcpy(o + j * ow + x * s, block + j * s, s * sizeof(std::uint32_t));
        }
      }
    }
  }
}

}  // namespace platform::pixel_filter
