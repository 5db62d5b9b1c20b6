// AVX-512 forms of the kernel's row steps, sixteen pixels at a time; they
// give the same results as the plain forms bit for bit. Built for AVX-512
// function by function and called only when the processor has it; the last
// pixels of a row take the narrower forms.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/pixel_filter.hpp"

#if defined(__x86_64__) || defined(__i386__)
// g++ 12's AVX-512 intrinsics pass an undefined register as the unused
// source of their masked forms, which it then reports as maybe uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#define TOLVANE_X86 1
#else
#define TOLVANE_X86 0
#endif

namespace platform::pixel_filter {

bool avx512() {
#if TOLVANE_X86
  static const bool AVX512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                             __builtin_cpu_supports("avx512vl") && avx2();
  return AVX512;
#else
  return false;
#endif
}

#if TOLVANE_X86

#define AVX512_FN __attribute__((target("avx2,avx512f,avx512bw,avx512vl")))

namespace {

AVX512_FN inline __m512i load(const std::int32_t* p) { return _mm512_loadu_si512(p); }

AVX512_FN inline __m512i lin(__m512i a, int ka, __m512i b, int kb, __m512i c, int kc) {
  return _mm512_add_epi32(_mm512_add_epi32(_mm512_mullo_epi32(a, _mm512_set1_epi32(ka)),
                                           _mm512_mullo_epi32(b, _mm512_set1_epi32(kb))),
                          _mm512_mullo_epi32(c, _mm512_set1_epi32(kc)));
}

AVX512_FN inline __m512i distance16(const std::int32_t* ay, const std::int32_t* au,
                                    const std::int32_t* av, const std::int32_t* by,
                                    const std::int32_t* bu, const std::int32_t* bv) {
  const __m512i dy = _mm512_abs_epi32(_mm512_sub_epi32(load(ay), load(by)));
  const __m512i du = _mm512_abs_epi32(_mm512_sub_epi32(load(au), load(bu)));
  const __m512i dv = _mm512_abs_epi32(_mm512_sub_epi32(load(av), load(bv)));
  return _mm512_srai_epi32(lin(dy, 48, du, 7, dv, 6), 8);
}

// Distances of pairs (a[j], b[j + shift]) for j in [from, to), saturated to u16.
AVX512_FN void dist_span(const std::int32_t* a, const std::int32_t* b, std::size_t n, int shift,
                         std::size_t from, std::size_t to, std::uint16_t* out) {
  std::size_t j = from;
  for (; j + 16 <= to; j += 16) {
    const std::int32_t* pb = b + static_cast<std::ptrdiff_t>(j) + shift;
    const __m512i d = distance16(a + j, a + n + j, a + 2 * n + j, pb, pb + n, pb + 2 * n);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j), _mm512_cvtusepi32_epi16(d));
  }
  for (; j < to; ++j) {
    const std::size_t k = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(j) + shift);
    const std::int32_t d = (48 * std::abs(a[j] - b[k]) + 7 * std::abs(a[n + j] - b[n + k]) +
                            6 * std::abs(a[2 * n + j] - b[2 * n + k])) >>
                           8;
    out[j] = static_cast<std::uint16_t>(d < 65535 ? d : 65535);
  }
}

}  // namespace

AVX512_FN void yuv_row_avx512(const std::uint32_t* px, std::size_t n, std::int32_t* y,
                              std::int32_t* u, std::int32_t* v) {
  const __m512i m = _mm512_set1_epi32(0xFF);
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m512i p = _mm512_loadu_si512(px + i);
    const __m512i r = _mm512_and_si512(_mm512_srli_epi32(p, 16), m);
    const __m512i g = _mm512_and_si512(_mm512_srli_epi32(p, 8), m);
    const __m512i b = _mm512_and_si512(p, m);
    _mm512_storeu_si512(y + i, lin(r, 77, g, 150, b, 29));
    _mm512_storeu_si512(u + i, lin(b, 128, g, -85, r, -43));
    _mm512_storeu_si512(v + i, lin(r, 128, g, -107, b, -21));
  }
  if (i < n) yuv_row_avx2(px + i, n - i, y + i, u + i, v + i);
}

AVX512_FN void dist_row_avx512(const std::int32_t* upper, const std::int32_t* lower, std::size_t n,
                               std::uint16_t* out) {
  if (n == 0) return;
  dist_span(upper, upper, n, 1, 0, n - 1, out);
  dist_span(upper, lower, n, 0, 0, n, out + n);
  dist_span(upper, lower, n, 1, 0, n - 1, out + 2 * n);
  dist_span(upper, lower, n, -1, 1, n, out + 3 * n);
  out[n - 1] = 0;
  out[2 * n + n - 1] = 0;
  out[3 * n] = 0;
}

namespace {

// The whole rule in 32-bit lanes for the sixteen pixels from x; bit i set
// where pixel x + i passes.
AVX512_FN inline __mmask16 corner_mask16(const TestStreams& d, std::size_t x) {
  const __m512i equal = _mm512_set1_epi32(100);
  __m512i v[14];
  for (int t = 0; t < 14; ++t) {
    v[t] = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(d[t] + x)));
  }
#define ge(t) _mm512_cmpge_epi32_mask(v[t], equal)
  const __m512i lhs = _mm512_add_epi32(_mm512_add_epi32(_mm512_add_epi32(v[2], v[3]), _mm512_add_epi32(v[4], v[5])),
                                       _mm512_slli_epi32(v[6], 2));
  const __m512i rhs = _mm512_add_epi32(_mm512_add_epi32(_mm512_add_epi32(v[7], v[8]), _mm512_add_epi32(v[9], v[10])),
                                       _mm512_slli_epi32(v[11], 2));
  const __mmask16 first = ge(0) & ge(1) &
                          _mm512_cmplt_epi32_mask(_mm512_slli_epi32(v[6], 1), _mm512_min_epi32(v[0], v[1])) &
                          _mm512_cmplt_epi32_mask(lhs, rhs);
  const __mmask16 alt = (ge(10) & ge(7)) | static_cast<__mmask16>(~(ge(2) & ge(3))) |
                        (ge(9) & ge(8) & static_cast<__mmask16>(~ge(11)));
#undef ge
  return first & alt;
}

// The first clause for the sixteen pixels from x: d0 and d1 at least EQUAL,
// and 2 d6 below both (d6 < ceil(min / 2)).
AVX512_FN inline __mmask16 first_clause16(const TestStreams& d, std::size_t x) {
  const __m256i m = _mm256_min_epu16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(d[0] + x)),
                                     _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d[1] + x)));
  return _mm256_cmpge_epu16_mask(m, _mm256_set1_epi16(100)) &
         _mm256_cmplt_epu16_mask(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(d[6] + x)),
                                 _mm256_avg_epu16(m, _mm256_setzero_si256()));
}

// The rest of the rule where the first clause holds (`first`); bit i set
// where pixel x + i passes. In 16-bit lanes, the sums added with
// saturation: exact whenever the right-hand sum stays below 65535, and the
// rare group where it does not takes the 32-bit form.
AVX512_FN inline __mmask16 other_clauses16(const TestStreams& d, std::size_t x, __mmask16 first) {
  const __m256i equal = _mm256_set1_epi16(100);
#define v(t) _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d[t] + x))
#define ge(t) _mm256_cmpge_epu16_mask(v(t), equal)
  // (d10, d7 >= EQUAL) or d3 < EQUAL or (d9, d8 >= EQUAL and d11 < EQUAL) or d2 < EQUAL.
  const __mmask16 last = (ge(10) & ge(7)) | static_cast<__mmask16>(~(ge(2) & ge(3))) |
                         (ge(9) & ge(8) & static_cast<__mmask16>(~ge(11)));
#undef ge
  const __mmask16 candidates = first & last;
  if (candidates == 0) return 0;
  // d2 + d3 + d4 + d5 + 4 d6 < d7 + d8 + d9 + d10 + 4 d11.
  const __m256i six = v(6), eleven = v(11);
  const __m256i lhs = _mm256_adds_epu16(
      _mm256_adds_epu16(_mm256_adds_epu16(v(2), v(3)), _mm256_adds_epu16(v(4), v(5))),
      _mm256_adds_epu16(_mm256_adds_epu16(six, six), _mm256_adds_epu16(six, six)));
  const __m256i rhs = _mm256_adds_epu16(
      _mm256_adds_epu16(_mm256_adds_epu16(v(7), v(8)), _mm256_adds_epu16(v(9), v(10))),
      _mm256_adds_epu16(_mm256_adds_epu16(eleven, eleven), _mm256_adds_epu16(eleven, eleven)));
#undef v
  if ((_mm256_cmpeq_epi16_mask(rhs, _mm256_set1_epi16(-1)) & candidates) != 0) return corner_mask16(d, x);
  return candidates & _mm256_cmplt_epu16_mask(lhs, rhs);
}

}  // namespace

AVX512_FN void corner_tests_avx512(const TestStreams& streams, std::size_t width, std::uint8_t bit,
                                   std::uint8_t* flags) {
  // A copy of the stream pointers: the byte stores to flags could otherwise
  // change them as far as the compiler knows, and it would load them again.
  const TestStreams d = streams;
  const __m128i bits = _mm_set1_epi8(static_cast<char>(bit));
  std::size_t x = 0;
  for (; x + 16 <= width; x += 16) {
    const __mmask16 first = first_clause16(d, x);
    if (first == 0) continue;
    const __mmask16 pass = other_clauses16(d, x, first);
    __m128i* at = reinterpret_cast<__m128i*>(flags + x);
    _mm_storeu_si128(at, _mm_or_si128(_mm_loadu_si128(at), _mm_maskz_mov_epi8(pass, bits)));
  }
  if (x < width) {
    TestStreams rest;
    for (int t = 0; t < 14; ++t) rest[t] = d[t] + x;
    corner_tests_body(rest, width - x, bit, flags + x);
  }
}

AVX512_FN void all_corner_tests_avx512(const std::array<TestStreams, 4>& streams, std::size_t width,
                                   std::uint8_t* flags) {
  const std::array<TestStreams, 4> d = streams;
  std::size_t x = 0;
  for (; x + 16 <= width; x += 16) {
    // The first clause of all four corners, and one branch for the groups
    // (most of a frame) where none holds.
    const __mmask16 first[4] = {first_clause16(d[0], x), first_clause16(d[1], x), first_clause16(d[2], x),
                                first_clause16(d[3], x)};
    __m128i marks = _mm_setzero_si128();
    if ((first[0] | first[1] | first[2] | first[3]) != 0) {
      for (int k = 0; k < 4; ++k) {
        if (first[k] == 0) continue;
        marks = _mm_mask_mov_epi8(marks, other_clauses16(d[k], x, first[k]),
                                  _mm_or_si128(marks, _mm_set1_epi8(static_cast<char>(1 << k))));
      }
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(flags + x), marks);
  }
  if (x < width) {
    std::fill(flags + x, flags + width, std::uint8_t{0});
    for (std::size_t k = 0; k < 4; ++k) {
      TestStreams rest;
      for (int t = 0; t < 14; ++t) rest[t] = d[k][t] + x;
      corner_tests_body(rest, width - x, static_cast<std::uint8_t>(1u << k), flags + x);
    }
  }
}

namespace {

// The distances between the colours at x + AX .. x + AX + 15 of row AY and
// those at x + BX .. of row BY.
template <int AX, int AY, int BX, int BY>
AVX512_FN inline __m512i distance_of16(const RowBlend& rb, std::size_t x) {
  const std::int32_t* a = rb.yuv[1 + AY] + static_cast<std::ptrdiff_t>(x) + AX;
  const std::int32_t* b = rb.yuv[1 + BY] + static_cast<std::ptrdiff_t>(x) + BX;
  const std::size_t n = rb.len;
  return distance16(a, a + n, a + 2 * n, b, b + n, b + 2 * n);
}

AVX512_FN inline __m512i load_px(const std::uint32_t* p) { return _mm512_loadu_si512(p); }

AVX512_FN inline __m256i load_u16(const std::uint16_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Per channel (w a + (256 - w) b + 128) >> 8 of sixteen pixels, as the
// plain path's blend, for weights w below 256. That is b + floor((w (a - b)
// + 128) / 256), and the rounding high multiply of a - b by 128 w gives
// floor((128 w (a - b) + 16384) / 32768), the same floor. The channels are
// in 16-bit lanes, red and blue (rb) and alpha and green (ag) apart; `w`
// holds 128 w in both halves of each pixel, a_rb and a_ag the channels of a.
// The new channels stay within 0 .. 255, so the changes add into b's lanes
// without carries between channels.
AVX512_FN inline __m512i mix16(__m512i a_rb, __m512i a_ag, __m512i b, __m512i w) {
  const __m512i low = _mm512_set1_epi32(0x00FF00FF);
  const __m512i rb = _mm512_mulhrs_epi16(_mm512_sub_epi16(a_rb, _mm512_and_si512(b, low)), w);
  const __m512i ag = _mm512_mulhrs_epi16(_mm512_sub_epi16(a_ag, _mm512_srli_epi16(b, 8)), w);
  return _mm512_add_epi16(_mm512_add_epi16(b, rb), _mm512_slli_epi16(ag, 8));
}

// Blends the corner of orientation (SX, SY) into the 2 x 2 blocks of pixels
// x .. x + 15 where `mask` is set; as blend_corner of the plain path.
// Sub-pixels whose weights are 0 for every kind (bit i of `zero` set) stay
// as they are, and so do the lanes outside the mask.
template <int SX, int SY>
AVX512_FN inline void blend_corner16(const RowBlend& rb, const TestStreams& d, const __m512i (&kinds)[4],
                                     unsigned zero, std::size_t x, __mmask16 mask, __m512i (&block)[4]) {
  const __m256i equal = _mm256_set1_epi16(100);
  const __m512i side = load_px(rb.px[1] + static_cast<std::ptrdiff_t>(x) + SX);
  const __m512i across = load_px(rb.px[1 + SY] + x);
  const __m512i px = _mm512_mask_blend_epi32(_mm256_cmpgt_epu16_mask(load_u16(d[0] + x), load_u16(d[1] + x)),
                                             side, across);
  const __m512i ke = distance_of16<SX, 0, -SX, SY>(rb, x), ki = distance_of16<0, SY, SX, -SY>(rb, x);
  const __mmask16 left = _mm512_cmple_epi32_mask(_mm512_add_epi32(ke, ke), ki) &
                         _mm256_cmpge_epu16_mask(load_u16(d[3] + x), equal) &
                         _mm256_cmpge_epu16_mask(load_u16(d[12] + x), equal);
  const __mmask16 up = _mm512_cmple_epi32_mask(_mm512_add_epi32(ki, ki), ke) &
                       _mm256_cmpge_epu16_mask(load_u16(d[2] + x), equal) &
                       _mm256_cmpge_epu16_mask(load_u16(d[13] + x), equal);
  const __m512i one = _mm512_maskz_mov_epi32(left, _mm512_set1_epi32(1));
  const __m512i kind = _mm512_mask_add_epi32(one, up, one, _mm512_set1_epi32(2));  // 0 .. 3
  const __m512i px_rb = _mm512_and_si512(px, _mm512_set1_epi32(0x00FF00FF)), px_ag = _mm512_srli_epi16(px, 8);
  for (std::size_t i = 0; i < 4; ++i) {
    if (zero >> i & 1) continue;
    const __m512i w = _mm512_maskz_permutexvar_epi32(mask, kind, kinds[i]);
    block[i] = mix16(px_rb, px_ag, block[i], w);
  }
}

}  // namespace

AVX512_FN void assemble_row_avx512(const RowBlend& row, std::size_t scale, const std::uint32_t* src,
                                   std::size_t from, std::size_t width, std::uint32_t* out, std::size_t ow) {
  std::size_t x = from;
  if (scale == 2) {
    // A copy of the row's pointers: the wide stores to out could otherwise
    // change them as far as the compiler knows, and it would load them again.
    const RowBlend rb = row;
    // 128 times the weights of each corner and sub-pixel for kinds 0 to 3
    // in lanes 0 to 3, each in both 16-bit halves; bit i of zero[k] where
    // sub-pixel i of corner k has weight 0 for every kind. A weight of 256
    // leaves the row to the AVX2 form.
    __m512i weights[4][4];
    unsigned zero[4] = {};
    bool whole = false;
    for (std::size_t k = 0; k < 4; ++k) {
      for (std::size_t i = 0; i < 4; ++i) {
        const auto& kinds = (*rb.weights)[k];
        const std::uint32_t w0 = kinds[0][4 * i], w1 = kinds[1][4 * i], w2 = kinds[2][4 * i], w3 = kinds[3][4 * i];
        auto lane = [](std::uint32_t w) { return static_cast<int>((w << 7) | (w << 23)); };
        // Set from registers: a vector loaded from lanes just stored would
        // wait for the stores.
        weights[k][i] = _mm512_zextsi128_si512(_mm_setr_epi32(lane(w0), lane(w1), lane(w2), lane(w3)));
        zero[k] |= unsigned{(w0 | w1 | w2 | w3) == 0} << i;
        whole = whole || w0 > 255 || w1 > 255 || w2 > 255 || w3 > 255;
      }
    }
    // Output row j holds sub-pixels (j, 0) and (j, 1) of each pixel in turn.
    const __m512i first_half = _mm512_set_epi32(23, 7, 22, 6, 21, 5, 20, 4, 19, 3, 18, 2, 17, 1, 16, 0);
    const __m512i second_half =
        _mm512_set_epi32(31, 15, 30, 14, 29, 13, 28, 12, 27, 11, 26, 10, 25, 9, 24, 8);
    for (; !whole && x + 16 <= width; x += 16) {
      const __m512i p = load_px(src + x);
      __m512i block[4] = {p, p, p, p};  // sub-pixels (0, 0), (0, 1), (1, 0), (1, 1)
      const __m128i marks = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rb.flags + x));
      if (!_mm_testz_si128(marks, marks)) {
        const __m512i flags = _mm512_cvtepu8_epi32(marks);
        for (int k = 0; k < 4; ++k) {
          const __mmask16 mask = _mm512_test_epi32_mask(flags, _mm512_set1_epi32(1 << k));
          if (mask == 0) continue;
          switch (k) {  // the orientations of corners()
            case 0: blend_corner16<1, 1>(rb, rb.streams[0], weights[0], zero[0], x, mask, block); break;
            case 1: blend_corner16<-1, 1>(rb, rb.streams[1], weights[1], zero[1], x, mask, block); break;
            case 2: blend_corner16<1, -1>(rb, rb.streams[2], weights[2], zero[2], x, mask, block); break;
            default: blend_corner16<-1, -1>(rb, rb.streams[3], weights[3], zero[3], x, mask, block); break;
          }
        }
      }
      for (std::size_t j = 0; j < 2; ++j) {
        std::uint32_t* o = out + j * ow + 2 * x;
        _mm512_storeu_si512(o, _mm512_permutex2var_epi32(block[2 * j], first_half, block[2 * j + 1]));
        _mm512_storeu_si512(o + 16, _mm512_permutex2var_epi32(block[2 * j], second_half, block[2 * j + 1]));
      }
    }
  }
  if (x < width) assemble_row_avx2(row, scale, src, x, width, out, ow);
}

#else

void yuv_row_avx512(const std::uint32_t* px, std::size_t n, std::int32_t* y, std::int32_t* u,
                    std::int32_t* v) {
  yuv_row(px, n, y, u, v);
}
void dist_row_avx512(const std::int32_t* upper, const std::int32_t* lower, std::size_t n,
                     std::uint16_t* out) {
  dist_row(upper, lower, n, out);
}
void corner_tests_avx512(const TestStreams& d, std::size_t width, std::uint8_t bit,
                         std::uint8_t* flags) {
  corner_tests_body(d, width, bit, flags);
}
void all_corner_tests_avx512(const std::array<TestStreams, 4>& d, std::size_t width, std::uint8_t* flags) {
  all_corner_tests(d, width, flags);
}
void assemble_row_avx512(const RowBlend& rb, std::size_t scale, const std::uint32_t* src, std::size_t from,
                         std::size_t width, std::uint32_t* out, std::size_t ow) {
  assemble_row(rb, scale, src, from, width, out, ow);
}

#endif

}  // namespace platform::pixel_filter
