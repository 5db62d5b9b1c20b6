// The per-band kernel of the pixel-art filter (plain path and shared steps).
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/fatal.hpp"
#include "platform/pixel_filter.hpp"

namespace platform::pixel_filter {

namespace {

// Enlarges a picture two to four times, cutting the corners of pixel blocks along edges found in
// colour distances. For each output row, the window brings padded source rows, their Y, U and V
// and the distances between neighbours into ring buffers, where tags tell which row a slot holds.
// The distances decide which corners of each pixel to cut, and assembly writes plain blocks or
// blends a neighbour's colour into them. Setup must come before the first row, since it sizes the
// buffers, clears the tags and mirrors the weights. The row steps go through a table of function
// pointers chosen once per process, and a verify mode repeats them in plain form and stops on a
// difference.
constexpr std::int32_t EQUAL = 100;  // distances below this count as equal

// The inputs carry a factor of 256 from yuv_row, which the shift takes out again. Greys differ
// only in Y: two levels apart gives 48 * 512 >> 8 = 96, still equal under EQUAL, while three
// levels give 144. Black against white gives 12240.
inline std::int32_t distance(std::int32_t dy, std::int32_t du, std::int32_t dv) {
  return (48 * std::abs(dy) + 7 * std::abs(du) + 6 * std::abs(dv)) >> 8;
}

// Distances are kept in 16 bits. Values made by yuv_row stay far below the limit, so the clamp
// matters only for larger inputs, where a plain cast would wrap a big distance into a small one.
inline std::uint16_t saturate(std::int32_t d) {
  return static_cast<std::uint16_t>(std::min<std::int32_t>(d, 65535));
}

#if !defined(__SSE2__)
// Per-channel (w * a + (256 - w) * b + 128) >> 8 for all four bytes.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  // Two channels share one multiplication, each with 16 bits of room. The largest sum is 256 * 255
  // + 128 = 65408, so nothing carries into the next channel as long as w is at most 256.
  const std::uint32_t rb =
      ((w * (a & 0x00FF00FF) + (256 - w) * (b & 0x00FF00FF) + 0x00800080) >> 8) & 0x00FF00FF;
  // The products are already one byte higher than in rb, so masking the high bytes does the work
  // of shifting down by 8 and back up.
  const std::uint32_t ag =
      (w * ((a >> 8) & 0x00FF00FF) + (256 - w) * ((b >> 8) & 0x00FF00FF) + 0x00800080) & 0xFF00FF00;
  return rb | ag;
}
#endif

// The test table of the lower-right corner: the two points of each pair.
constexpr int TEST_TABLE[14][4] = {
    {0, 0, 1, 0},  {0, 0, 0, 1},  {0, 0, 1, -1}, {0, 0, -1, 1}, {1, 1, 2, 0},
    {1, 1, 0, 2},  {0, 1, 1, 0},  {0, 1, -1, 0}, {0, 1, 1, 2},  {1, 0, 2, 1},
    {1, 0, 0, -1}, {0, 0, 1, 1},  {-1, 0, -1, 1}, {0, -1, 1, -1},
};

// One output row of nearest-neighbour blocks: each pixel repeated S times.
template <std::size_t S>
void repeat_row(const std::uint32_t* src, std::size_t width, std::uint32_t* out) {
  std::size_t x = 0;
#if defined(__SSE2__)
  // Four source pixels a b c d become S full registers, so a step reads and writes exactly its own
  // pixels and never runs past the row's end.
  for (; x + 4 <= width; x += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
    __m128i* o = reinterpret_cast<__m128i*>(out + x * S);
    if constexpr (S == 2) {
      _mm_storeu_si128(o, _mm_unpacklo_epi32(v, v));
      _mm_storeu_si128(o + 1, _mm_unpackhi_epi32(v, v));
    } else if constexpr (S == 3) {
      // For S = 3 the three registers hold a a a b, b b c c and c d d d.
      _mm_storeu_si128(o, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 0, 0)));
      _mm_storeu_si128(o + 1, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 1, 1)));
      _mm_storeu_si128(o + 2, _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 2)));
    } else {
      _mm_storeu_si128(o, _mm_shuffle_epi32(v, 0x00));
      _mm_storeu_si128(o + 1, _mm_shuffle_epi32(v, 0x55));
      _mm_storeu_si128(o + 2, _mm_shuffle_epi32(v, 0xAA));
      _mm_storeu_si128(o + 3, _mm_shuffle_epi32(v, 0xFF));
    }
  }
#endif
  for (; x < width; ++x)
    for (std::size_t i = 0; i < S; ++i) out[x * S + i] = src[x];
}

// The distance between the colours at (x + AX, y + AY) and (x + BX, y + BY).
template <int AX, int AY, int BX, int BY>
std::int32_t distance_of(const RowBlend& nb, std::size_t x) {
  // The row pointers stand at column 0 behind two padding pixels, so x + AX may be -1 or width.
  // The signed cast keeps a negative offset from wrapping.
  const std::int32_t* a = nb.yuv[1 + AY] + static_cast<std::ptrdiff_t>(x) + AX;
  const std::int32_t* b = nb.yuv[1 + BY] + static_cast<std::ptrdiff_t>(x) + BX;
  const std::size_t len = nb.len;
  return distance(a[0] - b[0], a[len] - b[len], a[2 * len] - b[2 * len]);
}

// Weights of the four kinds of cut over a block's sub-pixels, row-major,
// each weight four times over (once a colour channel and the top byte).
using Weights = std::array<std::array<std::uint16_t, 64>, 4>;

// One output block of S x S pixels while the corners blend into it.
template <std::size_t S>
struct Block {
#if defined(__SSE2__)
  // The channels in 16-bit lanes, two pixels a register; the blend
  // (w a + (256 - w) b + 128) >> 8 of every channel stays below 65536.
  static constexpr std::size_t REGS = (S * S + 1) / 2;
  // For S = 3 there are nine pixels in five registers, and the upper half of the last register is
  // a spare pixel that store() drops.
  __m128i lanes[REGS];

  explicit Block(std::uint32_t p) {
    const __m128i two = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(p)), _mm_setzero_si128());
    for (auto& l : lanes) l = two;
  }
  // Reads 8 * REGS weights, which for S = 3 is 40 although only 36 belong to sub-pixels. The table
  // has 64 entries and prepare() zeroes the rest, so the spare pixel just keeps its value.
  void blend(std::uint32_t px, const std::uint16_t* w) {
    const __m128i p = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(px)), _mm_setzero_si128());
    const __m128i full = _mm_set1_epi16(256), half = _mm_set1_epi16(128);
    for (std::size_t r = 0; r < REGS; ++r) {
      const __m128i wr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 8 * r));
      const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(wr, p),
                                        _mm_mullo_epi16(_mm_sub_epi16(full, wr), lanes[r]));
      // The shift must be the logical one: sums reach 65408, which a signed shift would take for
      // negative.
      lanes[r] = _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
    }
  }
  void store(std::uint32_t* o, std::size_t ow) const {
    // Packing goes through a local buffer because registers do not line up with rows of S pixels.
    // Copying exactly S pixels a row keeps the neighbouring blocks in the output untouched.
    alignas(16) std::uint32_t px[REGS * 2];
    for (std::size_t r = 0; r + 1 < REGS; r += 2) {
      _mm_store_si128(reinterpret_cast<__m128i*>(px + 2 * r), _mm_packus_epi16(lanes[r], lanes[r + 1]));
    }
    // With an odd number of registers the pair loop leaves the last one over; only its low 8
    // bytes, two pixels, are stored, which just fills px.
    if constexpr (REGS % 2 == 1) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(px + 2 * (REGS - 1)),
                       _mm_packus_epi16(lanes[REGS - 1], lanes[REGS - 1]));
    }
    for (std::size_t j = 0; j < S; ++j) std::memcpy(o + j * ow, px + j * S, S * sizeof(std::uint32_t));
  }
#else
  std::array<std::uint32_t, S * S> px;

  explicit Block(std::uint32_t p) { px.fill(p); }
  void blend(std::uint32_t c, const std::uint16_t* w) {
    // Each weight is stored four times over for the SSE2 lanes; here one of the four is enough,
    // hence the step of 4.
    for (std::size_t i = 0; i < S * S; ++i) px[i] = mix(c, px[i], w[4 * i]);
  }
  void store(std::uint32_t* o, std::size_t ow) const {
    for (std::size_t j = 0; j < S; ++j)
      for (std::size_t i = 0; i < S; ++i) o[j * ow + i] = px[j * S + i];
  }
#endif
};

// Blends the corner of orientation (SX, SY) into the block of pixel x; its
// neighbours F, H, C and G are (SX, 0), (0, SY), (SX, -SY) and (-SX, SY).
template <int SX, int SY, std::size_t S>
inline void blend_corner(const RowBlend& nb, const TestStreams& d, std::size_t x,
                         const Weights& kinds, Block<S>& block) {
  // Takes the colour of whichever side neighbour is closer to the pixel itself; a tie goes to F.
  // The vector forms must break ties the same way to give equal results.
  const std::uint32_t px = d[0][x] <= d[1][x] ? nb.px[1][static_cast<std::ptrdiff_t>(x) + SX]
                                              : nb.px[1 + SY][x];
  // ke is the distance F to G and ki that of H to C. One at most half the other shows an edge
  // flatter or steeper than the diagonal, so the cut is stretched that way.
  const std::int32_t ke = distance_of<SX, 0, -SX, SY>(nb, x), ki = distance_of<0, SY, SX, -SY>(nb, x);
  // left picks kind 1, the flat cut, and up kind 2, the steep one. Both can hold only if ke and ki
  // are both 0, since 2 ke <= ki and 2 ki <= ke leave no other value; that gives kind 3.
  const bool left = 2 * ke <= ki && d[3][x] >= EQUAL && d[12][x] >= EQUAL;
  const bool up = 2 * ki <= ke && d[2][x] >= EQUAL && d[13][x] >= EQUAL;
  // Every sub-pixel is blended: a weight of 0 leaves it and 256 gives px.
  block.blend(px, kinds[std::size_t{left} + 2 * std::size_t{up}].data());
}

// The row steps of the widest form the processor runs, chosen once.
struct Steps {
  // The pointer types come from the plain functions, so a wide form with a different signature
  // will not compile.
  decltype(&yuv_row) yuv;
  decltype(&dist_row) dist;
  decltype(&all_corner_tests) flags;
  decltype(&assemble_row) assemble;
};

// Serves as the fallback, as the choice for windows with plain_steps set, and as the mark by which
// verify() code tells that a step is already plain and needs no second run.
constexpr Steps PLAIN{yuv_row, dist_row, all_corner_tests, assemble_row};

const Steps& steps() {
  // Wide steps are swapped in as a whole set, never singly; row_at relies on this when one
  // comparison of the flags step decides whether assembly is checked too.
  static const Steps S = avx512() ? Steps{yuv_row_avx512, dist_row_avx512, all_corner_tests_avx512, assemble_row_avx512}
                         : avx2() ? Steps{yuv_row_avx2, dist_row_avx2, all_corner_tests_avx2, assemble_row_avx2}
                                  : PLAIN;
  return S;
}

// Under verify(): stops when a wide step's result differs from the plain one's.
template <typename T>
void check_step(const T* wide, const std::vector<T>& plain, const char* step, std::size_t row) {
  // Compares plain.size() elements byte for byte, so the wide buffer must hold at least that many,
  // with every one of them written.
  if (std::memcmp(wide, plain.data(), plain.size() * sizeof(T)) != 0) {
    base::fatal(std::string("QZ_PIXEL_VERIFY: the wide ") + step + " of window row " + std::to_string(row) +
                " differs from the plain one");
  }
}

}  // namespace

namespace {
// verify()'s answer fixed by a ForceVerify: -1 none, else 0 or 1.
std::atomic<int> forced_verify{-1};
}  // namespace

// The environment is read once, at the first call; later changes to it have no effect. Unset,
// empty and "0" mean off, anything else on. A ForceVerify in place overrides it either way.
bool verify() {
  static const bool VERIFY = [] {
    const char* v = std::getenv("QZ_PIXEL_VERIFY");
    return v != nullptr && *v != '\0' && std::string_view(v) != "0";
  }();
  const int forced = forced_verify.load(std::memory_order_relaxed);
  return forced < 0 ? VERIFY : forced != 0;
}

// The setting is shared by the whole process, so it affects windows on other threads too. The
// previous value is kept for the destructor, which lets these objects nest.
ForceVerify::ForceVerify(bool on) : old_(forced_verify.exchange(on ? 1 : 0, std::memory_order_relaxed)) {}
// Puts back what this object found, so nested objects must end in the reverse order of their
// creation.
ForceVerify::~ForceVerify() { forced_verify.store(old_, std::memory_order_relaxed); }

// Gives, for each sub-pixel of an s x s block, the share of its area beyond the cut line, from 0
// to 256, row by row, for the lower-right corner. prepare() mirrors such tables for the other
// corners.
std::vector<std::uint16_t> cut_weights(std::size_t s, std::size_t kind) {
  constexpr int GRID = 48;
  // Many sample points fall exactly on the line; the tolerance keeps rounding in the doubles from
  // pushing them to either side.
  constexpr double EPS = 1e-9;
  std::vector<std::uint16_t> out(s * s);
  const double fs = static_cast<double>(s);
  for (std::size_t j = 0; j < s; ++j) {
    for (std::size_t k = 0; k < s; ++k) {
      int n = 0;
      for (int u = 0; u < GRID; ++u) {
        for (int l = 0; l < GRID; ++l) {
          // Samples sit at the middle of each grid cell, in block coordinates from 0 to 1, with k
          // the column and j the row.
          const double x = ((u + 0.5) / GRID + static_cast<double>(k)) / fs;
          const double y = ((l + 0.5) / GRID + static_cast<double>(j)) / fs;
          double f;
          switch (kind) {
            case 0: f = (x + y) - 1.5; break;
            case 1: f = (x + 2 * y) - 2; break;
            case 2: f = (2 * x + y) - 2; break;
            default: f = std::max((x + 2 * y) - 2, (2 * x + y) - 2); break;
          }
          // A point beyond the line counts 2 and one on it 1, so the line's own points are split
          // evenly and the sum stays an integer.
          n += f > EPS ? 2 : f > -EPS ? 1 : 0;
        }
      }
      // 4608 is 2 * 48 * 48, the count of a fully covered sub-pixel, and 2304 rounds to nearest.
      // For s = 2 and kind 0 the lower-right sub-pixel is cut in half: n = 2304 gives 128, and the
      // other three get 0.
      out[j * s + k] = static_cast<std::uint16_t>((n * 256 + 2304) / 4608);
    }
  }
  return out;
}

std::array<Corner, 4> corners() {
  // Bit k of a pixel's flags stands for entry k here, and the switches that choose blend_corner's
  // template arguments repeat this order; they must change together.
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
      // dist_row stores a distance at its upper point, or the left one within a row, so each pair
      // is turned that way round. Distance is symmetric, so the swap is harmless. Test 6, (0, 1)
      // to (1, 0), becomes (1, 0) to (0, 1), an ANTI_DIAGONAL.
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
        // Reached only if TEST_TABLE gains a pair that is not adjacent, for which no distance is
        // ever computed.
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
    // The Y factors add up to 256 and those of U and V to 0, so greys have U = V = 0. The top byte
    // of the pixel is ignored and has no part in any distance.
    y[i] = 77 * r + 150 * g + 29 * b;
    u[i] = 128 * b - 85 * g - 43 * r;
    v[i] = 128 * r - 107 * g - 21 * b;
  }
}

void dist_row(const std::int32_t* upper, const std::int32_t* lower, std::size_t n,
              std::uint16_t* out) {
  const std::int32_t *ay = upper, *au = upper + n, *av = upper + 2 * n;
  const std::int32_t *by = lower, *bu = lower + n, *bv = lower + 2 * n;
  // Four planes of n entries in the order horizontal, vertical, diagonal, anti-diagonal. row_at
  // finds a plane as dir * len, so the values of Dir must follow this order.
  std::uint16_t *h = out, *vt = out + n, *dg = out + 2 * n, *ad = out + 3 * n;
  auto d = [](std::int32_t y0, std::int32_t u0, std::int32_t v0, std::int32_t y1, std::int32_t u1,
              std::int32_t v1) { return saturate(distance(y0 - y1, u0 - u1, v0 - v1)); };
  for (std::size_t j = 0; j + 1 < n; ++j) h[j] = d(ay[j], au[j], av[j], ay[j + 1], au[j + 1], av[j + 1]);
  for (std::size_t j = 0; j < n; ++j) vt[j] = d(ay[j], au[j], av[j], by[j], bu[j], bv[j]);
  for (std::size_t j = 0; j + 1 < n; ++j) dg[j] = d(ay[j], au[j], av[j], by[j + 1], bu[j + 1], bv[j + 1]);
  for (std::size_t j = 1; j < n; ++j) ad[j] = d(ay[j], au[j], av[j], by[j - 1], bu[j - 1], bv[j - 1]);
  // These places have no partner inside the row. They are still written because verify() compares
  // all four planes whole, and a ring slot would otherwise keep an older row's values there.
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
    // The edge must run along H to F: those two are alike, and changes along that direction sum to
    // less than across it. The last group spares small details: a single white pixel on black has
    // d2 = d3 = 12240 and d7 to d10 all 0, so every alternative fails and the dot stays square.
    const bool pass =
        d0 >= EQUAL && d1 >= EQUAL && 2 * d6 < std::min(d0, d1) &&
        d2 + d3 + d[4][x] + d[5][x] + 4 * d6 < d7 + d8 + d9 + d10 + 4 * d11 &&
        ((d10 >= EQUAL && d7 >= EQUAL) || d3 < EQUAL ||
         (d9 >= EQUAL && d8 >= EQUAL && d11 < EQUAL) || d2 < EQUAL);
    // Bits are only ever added, so the caller clears the flags before the first corner.
    if (pass) flags[x] |= bit;
  }
}

void all_corner_tests(const std::array<TestStreams, 4>& d, std::size_t width, std::uint8_t* flags) {
  std::fill(flags, flags + width, std::uint8_t{0});
  for (std::size_t k = 0; k < 4; ++k) corner_tests_body(d[k], width, static_cast<std::uint8_t>(1u << k), flags);
}

void all_corner_tests_avx2(const std::array<TestStreams, 4>& d, std::size_t width, std::uint8_t* flags) {
  std::fill(flags, flags + width, std::uint8_t{0});
  for (std::size_t k = 0; k < 4; ++k) corner_tests_avx2(d[k], width, static_cast<std::uint8_t>(1u << k), flags);
}

// Makes window row r ready: the padded pixels first, then Y, U and V from them. A row already in
// its slot costs only the tag checks. Width and height must be at least 1, as edge pixels are
// repeated.
void Window::need_yuv(std::span<const std::uint32_t> decision,
                      std::span<const std::uint32_t> blend, std::size_t width,
                      std::size_t height, std::size_t r) {
  const std::size_t slot = r % RING, len = row_length;
  if (source_tags[slot] != r) {
    // Window row r is source row r - 2, clamped to the picture. With height 10, window rows 0 to 2
    // all hold source row 0 and rows 11 to 13 all hold row 9.
    const std::size_t sy = std::min(r < 2 ? 0 : r - 2, height - 1);
    auto pad = [&](std::span<const std::uint32_t> img, std::uint32_t* dst) {
      const std::uint32_t* src = img.data() + sy * width;
      // Two copies of the edge pixel on each side, as the corner tests reach two columns out.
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
    const Steps& st = plain_steps ? PLAIN : steps();
    st.yuv(decision_rows.data() + slot * len, len, yuv, yuv + len, yuv + 2 * len);
    if (verify() && st.yuv != PLAIN.yuv) {
      std::vector<std::int32_t> plain(3 * len);
      yuv_row(decision_rows.data() + slot * len, len, plain.data(), plain.data() + len, plain.data() + 2 * len);
      check_step(yuv, plain, "colour transform", r);
    }
    yuv_tags[slot] = r;
  }
}

// Needs Y, U and V of window rows r and r + 1 already in the ring; it does not check their tags.
void Window::distance_row(std::size_t r) {
  const std::size_t len = row_length;
  const std::int32_t* upper = yuv_rows.data() + (r % RING) * 3 * len;
  const std::int32_t* lower = yuv_rows.data() + ((r + 1) % RING) * 3 * len;
  std::uint16_t* out = distance_rows.data() + (r % RING) * 4 * len;
  const Steps& st = plain_steps ? PLAIN : steps();
  st.dist(upper, lower, len, out);
  if (verify() && st.dist != PLAIN.dist) {
    std::vector<std::uint16_t> plain(4 * len);
    dist_row(upper, lower, len, plain.data());
    check_step(out, plain, "distance row", r);
  }
  distance_tags[r % RING] = r;
}

// Must run before row() and again for any new picture, width or factor. It sets every buffer size
// and throws away all cached rows.
void Window::prepare(std::size_t width, std::size_t s, const Tables& tables, bool separate_blend) {
  if (s < 2 || s > 4) base::fatal("pixel filter window: factor out of range");
  const std::size_t len = width + 4;
  row_length = len;
  scale_ = s;
  separate_blend_ = separate_blend;
  decision_rows.resize(RING * len);
  if (separate_blend_) blend_rows.resize(RING * len);
  yuv_rows.resize(RING * 3 * len);
  distance_rows.resize(RING * 4 * len);
  // The 8 extra bytes let assemble() load eight flags at once from any pixel of the row. They must
  // stay 0, or its search for a set flag could stop beyond the row.
  corner_flags.assign(width + 8, 0);  // the row steps write the first width
  // Tags hold only row numbers, not which picture they came from, so rows left by an earlier band
  // would pass for current ones without this.
  source_tags.fill(NONE);
  yuv_tags.fill(NONE);
  distance_tags.fill(NONE);

  corners_ = corners();
  for (std::size_t k = 0; k < 4; ++k) {
    const Corner& c = corners_[k];
    for (std::size_t kind = 0; kind < 4; ++kind) {
      auto& w = weights_[k][kind];
      w.fill(0);
      for (std::size_t row = 0; row < s; ++row) {
        for (std::size_t col = 0; col < s; ++col) {
          // Mirrors the lower-right table. For s = 2 and kind 0, the corner with sx = -1 reads
          // table column 1 for col 0, so the weight of 128 lands in the lower-left sub-pixel.
          const std::size_t tr = c.sy < 0 ? s - 1 - row : row;
          const std::size_t tc = c.sx < 0 ? s - 1 - col : col;
          for (std::size_t c = 0; c < 4; ++c) w[4 * (row * s + col) + c] = tables[kind][tr * s + tc];
        }
      }
    }
  }
}

void Window::row(std::span<const std::uint32_t> decision, std::span<const std::uint32_t> blend,
                 std::size_t width, std::size_t height, std::size_t y, std::uint32_t* out) {
  switch (scale_) {
    case 2: row_at<2>(decision, blend, width, height, y, out); break;
    case 3: row_at<3>(decision, blend, width, height, y, out); break;
    default: row_at<4>(decision, blend, width, height, y, out); break;
  }
}

template <std::size_t S>
void Window::row_at(std::span<const std::uint32_t> decision, std::span<const std::uint32_t> blend,
                    std::size_t width, std::size_t height, std::size_t y, std::uint32_t* o) {
  const std::size_t len = row_length, ow = width * S;
  const std::uint32_t* src = blend.data() + y * width;
  // In a row of one colour d0 is 0 for each corner, so no corner could pass and the blocks are
  // plain anyway. With a separate decision picture this does not follow, so the shortcut is off.
  if (!separate_blend_ && std::all_of(src, src + width, [&](std::uint32_t p) { return p == src[0]; })) {
    std::fill(o, o + S * ow, src[0]);
    return;
  }

  // The corner tests reach from two rows above to two below, which takes distance rows y to y + 3.
  // When rows follow one another only the last is new; after a skipped row the tags show what else
  // is lacking.
  for (std::size_t r = y; r < y + 4; ++r) {
    if (distance_tags[r % RING] == r) continue;
    need_yuv(decision, blend, width, height, r);
    need_yuv(decision, blend, width, height, r + 1);
    distance_row(r);
  }
  need_yuv(decision, blend, width, height, y + 4);
#if defined(__SSE2__)
  // The next row's new source row, on its way into the cache while this one
  // is worked out.
  if (y + 3 < height) {
    // Row y + 1 will reach window row y + 5, which is source row y + 3.
    const auto* next = reinterpret_cast<const char*>(decision.data() + (y + 3) * width);
    for (std::size_t b = 0; b < width * sizeof(std::uint32_t); b += 64) _mm_prefetch(next + b, _MM_HINT_T0);
  }
#endif

  const Steps& wide = plain_steps ? PLAIN : steps();
  std::uint8_t* flags = corner_flags.data();
  std::array<TestStreams, 4> streams{};
  for (std::size_t k = 0; k < 4; ++k) {
    for (std::size_t t = 0; t < 14; ++t) {
      const Test& test = corners_[k].tests[t];
      // test.y runs from -2 to 1, so a negative one wraps in the cast but the sum comes out right.
      // The slots lie between window rows y and y + 3, which must all be in the ring together.
      const std::size_t slot = (y + 2 + static_cast<std::size_t>(test.y)) % RING;
      // The offset of 2 skips the padding, so entry x of each stream belongs to pixel x and the
      // tests need no index arithmetic of their own.
      streams[k][t] = distance_rows.data() + slot * 4 * len + test.dir * len +
                      static_cast<std::size_t>(2 + test.x);
    }
  }
  wide.flags(streams, width, flags);
  const bool check = verify() && wide.flags != PLAIN.flags;
  if (check) {
    std::vector<std::uint8_t> plain(width);
    all_corner_tests(streams, width, plain.data());
    check_step(flags, plain, "corner tests", y + 2);
  }

  // Rows y - 1, y and y + 1 of the blend pixels and of Y, U and V.
  const std::uint32_t* brows = separate_blend_ ? blend_rows.data() : decision_rows.data();
  RowBlend nb;
  nb.flags = flags;
  nb.streams = streams;
  nb.len = len;
  nb.weights = &weights_;
  for (std::size_t i = 0; i < 3; ++i) {
    // Window rows y + 1 to y + 3 are source rows y - 1 to y + 1, so index 1 + SY picks the row
    // above or below, and the 2 added makes columns -1 and width readable.
    const std::size_t slot = (y + 1 + i) % RING;
    nb.px[i] = brows + slot * len + 2;
    nb.yuv[i] = yuv_rows.data() + slot * 3 * len + 2;
  }
  wide.assemble(nb, S, src, 0, width, o, ow);
  if (check) {
    std::vector<std::uint32_t> plain(S * ow);
    assemble_row(nb, S, src, 0, width, plain.data(), ow);
    check_step(o, plain, "row assembly", y + 2);
  }
}

namespace {

// Every output pixel is written once: runs of pixels no corner touches as
// plain S x S blocks, the others from their blended block.
template <std::size_t S>
void assemble(const RowBlend& nb, const std::uint32_t* src, std::size_t x, std::size_t width, std::uint32_t* o,
              std::size_t ow) {
  const std::uint8_t* flags = nb.flags;
  const CornerWeights& weights = *nb.weights;
  while (x < width) {
    std::size_t next = x;
    while (next < width) {
      std::uint64_t eight;
      // Skips eight unmarked pixels at a time; memcpy allows any alignment.
      std::memcpy(&eight, flags + next, 8);
      if (eight != 0) {
        while (flags[next] == 0) ++next;
        break;
      }
      next += 8;
    }
    // The steps of eight can overshoot the row's end.
    next = std::min(next, width);
    if (next > x) {
      for (std::size_t j = 0; j < S; ++j) repeat_row<S>(src + x, next - x, o + j * ow + x * S);
      x = next;
      if (x == width) break;
    }
    // Every corner blends into the same block, so where cuts overlap the later one mixes with the
    // earlier one's result. Going from the lowest bit up fixes that order, and the wide forms keep
    // it.
    Block<S> block(src[x]);
    // f & (f - 1) clears the lowest set bit: flags of 5 give corner 0, then corner 2.
    for (unsigned f = flags[x]; f != 0; f &= f - 1) {
      const std::size_t k = static_cast<std::size_t>(std::countr_zero(f));
      switch (k) {  // the orientations of corners()
        case 0: blend_corner<1, 1, S>(nb, nb.streams[0], x, weights[0], block); break;
        case 1: blend_corner<-1, 1, S>(nb, nb.streams[1], x, weights[1], block); break;
        case 2: blend_corner<1, -1, S>(nb, nb.streams[2], x, weights[2], block); break;
        default: blend_corner<-1, -1, S>(nb, nb.streams[3], x, weights[3], block); break;
      }
    }
    block.store(o + x * S, ow);
    ++x;
  }
}

}  // namespace

// src and out point to the start of the row, not to pixel from; this lets a wide form do the first
// pixels and hand over the rest with the same pointers.
void assemble_row(const RowBlend& rb, std::size_t scale, const std::uint32_t* src, std::size_t from,
                  std::size_t width, std::uint32_t* out, std::size_t ow) {
  switch (scale) {
    case 2: assemble<2>(rb, src, from, width, out, ow); break;
    case 3: assemble<3>(rb, src, from, width, out, ow); break;
    default: assemble<4>(rb, src, from, width, out, ow); break;
  }
}

void Window::band(std::span<const std::uint32_t> decision, std::span<const std::uint32_t> blend,
                  std::size_t width, std::size_t height, std::size_t s, const Tables& tables,
                  std::size_t row_from, std::size_t row_to, std::span<std::uint32_t> out,
                  const std::vector<bool>& rows) {
  // Two spans on the same data count as one picture, which saves the second set of padded rows and
  // allows the one-colour shortcut.
  prepare(width, s, tables, decision.data() != blend.data());
  for (std::size_t y = row_from; y < row_to; ++y) {
    // rows is indexed by picture row but out starts at row_from. Each source row takes s output
    // rows of s * width pixels, so 900 for s = 3 and width 100. Rows not marked leave their part
    // of out as it was.
    if (rows[y]) row(decision, blend, width, height, y, out.data() + (y - row_from) * s * s * width);
  }
}

}  // namespace platform::pixel_filter
