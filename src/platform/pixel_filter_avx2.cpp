// Wide-register (AVX2) forms of the kernel's row steps; they give the same
// results as the plain forms bit for bit. Built for AVX2 function by function
// and called only when the processor has it.
#include <cstdlib>
#include <cstring>

#include "base/cpu.hpp"
#include "platform/pixel_filter.hpp"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TOLVANE_X86 1
#else
#define TOLVANE_X86 0
#endif

namespace platform::pixel_filter {

bool avx2() { return TOLVANE_X86 && base::cpu::avx2(); }

#if TOLVANE_X86

#define AVX2_FN __attribute__((target("avx2")))

namespace {

AVX2_FN inline __m256i load(const std::int32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

AVX2_FN inline __m256i lin(__m256i a, int ka, __m256i b, int kb, __m256i c, int kc) {
  return _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(a, _mm256_set1_epi32(ka)),
                                           _mm256_mullo_epi32(b, _mm256_set1_epi32(kb))),
                          _mm256_mullo_epi32(c, _mm256_set1_epi32(kc)));
}

AVX2_FN inline __m256i distance8(const std::int32_t* ay, const std::int32_t* au,
                                 const std::int32_t* av, const std::int32_t* by,
                                 const std::int32_t* bu, const std::int32_t* bv) {
  const __m256i dy = _mm256_abs_epi32(_mm256_sub_epi32(load(ay), load(by)));
  const __m256i du = _mm256_abs_epi32(_mm256_sub_epi32(load(au), load(bu)));
  const __m256i dv = _mm256_abs_epi32(_mm256_sub_epi32(load(av), load(bv)));
  return _mm256_srai_epi32(lin(dy, 48, du, 7, dv, 6), 8);
}

// Distances of pairs (a[j], b[j + shift]) for j in [from, to), saturated to u16.
AVX2_FN void dist_span(const std::int32_t* a, const std::int32_t* b, std::size_t n, int shift,
                       std::size_t from, std::size_t to, std::uint16_t* out) {
  std::size_t j = from;
  for (; j + 16 <= to; j += 16) {
    const std::int32_t* pb = b + static_cast<std::ptrdiff_t>(j) + shift;
    const __m256i lo = distance8(a + j, a + n + j, a + 2 * n + j, pb, pb + n, pb + 2 * n);
    const __m256i hi =
        distance8(a + j + 8, a + n + j + 8, a + 2 * n + j + 8, pb + 8, pb + n + 8, pb + 2 * n + 8);
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(lo, hi), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j), packed);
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

AVX2_FN void yuv_row_avx2(const std::uint32_t* px, std::size_t n, std::int32_t* y,
                          std::int32_t* u, std::int32_t* v) {
  const __m256i m = _mm256_set1_epi32(0xFF);
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(px + i));
    const __m256i r = _mm256_and_si256(_mm256_srli_epi32(p, 16), m);
    const __m256i g = _mm256_and_si256(_mm256_srli_epi32(p, 8), m);
    const __m256i b = _mm256_and_si256(p, m);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(y + i), lin(r, 77, g, 150, b, 29));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(u + i), lin(b, 128, g, -85, r, -43));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(v + i), lin(r, 128, g, -107, b, -21));
  }
  if (i < n) yuv_row(px + i, n - i, y + i, u + i, v + i);
}

AVX2_FN void dist_row_avx2(const std::int32_t* upper, const std::int32_t* lower, std::size_t n,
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

// The whole rule for the eight pixels from x; bit i set where pixel x + i passes.
AVX2_FN inline unsigned corner_mask8(const TestStreams& d, std::size_t x) {
  const __m256i limit = _mm256_set1_epi32(99), equal = _mm256_set1_epi32(100);
  __m256i v[14];
  for (int t = 0; t < 14; ++t) {
    v[t] = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d[t] + x)));
  }
#define ge(t) _mm256_cmpgt_epi32(v[t], limit)
#define lt(t) _mm256_cmpgt_epi32(equal, v[t])
  const __m256i four6 = _mm256_slli_epi32(v[6], 2), four11 = _mm256_slli_epi32(v[11], 2);
  const __m256i lhs = _mm256_add_epi32(
      _mm256_add_epi32(_mm256_add_epi32(v[2], v[3]), _mm256_add_epi32(v[4], v[5])), four6);
  const __m256i rhs = _mm256_add_epi32(
      _mm256_add_epi32(_mm256_add_epi32(v[7], v[8]), _mm256_add_epi32(v[9], v[10])), four11);
  __m256i pass = _mm256_and_si256(ge(0), ge(1));
  pass = _mm256_and_si256(
      pass, _mm256_cmpgt_epi32(_mm256_min_epi32(v[0], v[1]), _mm256_slli_epi32(v[6], 1)));
  pass = _mm256_and_si256(pass, _mm256_cmpgt_epi32(rhs, lhs));
  const __m256i alt = _mm256_or_si256(
      _mm256_or_si256(_mm256_and_si256(ge(10), ge(7)), lt(3)),
      _mm256_or_si256(_mm256_and_si256(_mm256_and_si256(ge(9), ge(8)), lt(11)), lt(2)));
  pass = _mm256_and_si256(pass, alt);
#undef ge
#undef lt
  return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(pass)));
}

// Lanes of v at least those of limit, as unsigned 16-bit numbers.
AVX2_FN inline __m256i at_least(__m256i v, __m256i limit) {
  return _mm256_cmpeq_epi16(_mm256_max_epu16(v, limit), v);
}

// 4 v in saturating unsigned 16-bit lanes.
AVX2_FN inline __m256i times4(__m256i v) {
  const __m256i two = _mm256_adds_epu16(v, v);
  return _mm256_adds_epu16(two, two);
}

AVX2_FN inline void set_bits(unsigned mask, std::uint8_t bit, std::uint8_t* flags) {
  for (; mask != 0; mask &= mask - 1) flags[__builtin_ctz(mask)] |= bit;
}

}  // namespace

AVX2_FN void corner_tests_avx2(const TestStreams& streams, std::size_t width, std::uint8_t bit,
                               std::uint8_t* flags) {
  // A copy of the stream pointers: the byte stores to flags could otherwise
  // change them as far as the compiler knows, and it would load them again.
  const TestStreams d = streams;
  // Sixteen pixels at a time in 16-bit lanes. The sums of the rule are added
  // with saturation: exact whenever the right-hand sum stays below 65535, and
  // the rare group where it does not takes the 32-bit form.
  const __m256i equal = _mm256_set1_epi16(100), zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi16(-1);
  const __m128i bits = _mm_set1_epi8(static_cast<char>(bit));
  std::size_t x = 0;
  for (; x + 16 <= width; x += 16) {
#define v(t) _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d[t] + x))
#define ge(t) at_least(v(t), equal)
    // d0 and d1 at least EQUAL, and 2 d6 below both (d6 < ceil(min / 2)).
    const __m256i m = _mm256_min_epu16(v(0), v(1));
    const __m256i both = _mm256_cmpeq_epi16(_mm256_max_epu16(m, equal), m);
    const __m256i half = _mm256_avg_epu16(m, zero);
    const __m256i not_below = _mm256_cmpeq_epi16(_mm256_max_epu16(v(6), half), v(6));
    const __m256i first = _mm256_andnot_si256(not_below, both);
    if (_mm256_testz_si256(first, first)) continue;
    // (d10, d7 >= EQUAL) or d3 < EQUAL or (d9, d8 >= EQUAL and d11 < EQUAL) or d2 < EQUAL.
    const __m256i either_below = _mm256_cmpeq_epi16(_mm256_and_si256(ge(2), ge(3)), zero);
    const __m256i last = _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(ge(10), ge(7)), either_below),
                                         _mm256_andnot_si256(ge(11), _mm256_and_si256(ge(9), ge(8))));
#undef ge
    const __m256i candidates = _mm256_and_si256(first, last);
    if (_mm256_testz_si256(candidates, candidates)) continue;
    // d2 + d3 + d4 + d5 + 4 d6 < d7 + d8 + d9 + d10 + 4 d11.
    const __m256i lhs = _mm256_adds_epu16(
        _mm256_adds_epu16(_mm256_adds_epu16(v(2), v(3)), _mm256_adds_epu16(v(4), v(5))), times4(v(6)));
    const __m256i rhs = _mm256_adds_epu16(
        _mm256_adds_epu16(_mm256_adds_epu16(v(7), v(8)), _mm256_adds_epu16(v(9), v(10))), times4(v(11)));
#undef v
    const __m256i saturated = _mm256_and_si256(_mm256_cmpeq_epi16(rhs, full), candidates);
    if (!_mm256_testz_si256(saturated, saturated)) {
      set_bits(corner_mask8(d, x), bit, flags + x);
      set_bits(corner_mask8(d, x + 8), bit, flags + x + 8);
      continue;
    }
    const __m256i not_less = _mm256_cmpeq_epi16(_mm256_max_epu16(lhs, rhs), lhs);
    const __m256i pass = _mm256_andnot_si256(not_less, candidates);
    const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packs_epi16(pass, zero), 0xD8);
    __m128i* at = reinterpret_cast<__m128i*>(flags + x);
    _mm_storeu_si128(at, _mm_or_si128(_mm_loadu_si128(at),
                                      _mm_and_si128(_mm256_castsi256_si128(bytes), bits)));
  }
  for (; x + 8 <= width; x += 8) set_bits(corner_mask8(d, x), bit, flags + x);
  if (x < width) {
    TestStreams rest;
    for (int t = 0; t < 14; ++t) rest[t] = d[t] + x;
    corner_tests_body(rest, width - x, bit, flags + x);
  }
}

namespace {

// The distances between the colours at x + AX .. x + AX + 7 of row AY and
// those at x + BX .. of row BY.
template <int AX, int AY, int BX, int BY>
AVX2_FN inline __m256i distance_of8(const RowBlend& rb, std::size_t x) {
  const std::int32_t* a = rb.yuv[1 + AY] + static_cast<std::ptrdiff_t>(x) + AX;
  const std::int32_t* b = rb.yuv[1 + BY] + static_cast<std::ptrdiff_t>(x) + BX;
  const std::size_t n = rb.len;
  return distance8(a, a + n, a + 2 * n, b, b + n, b + 2 * n);
}

AVX2_FN inline __m256i load_px(const std::uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

AVX2_FN inline __m256i load_u16(const std::uint16_t* p) {
  return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// Per channel (w a + (256 - w) b + 128) >> 8 of eight pixels, w in both
// 16-bit halves of each lane, as the plain path's blend. It is worked out as
// 256 b + w (a - b) + 128 in wrapping 16-bit lanes: exact, since the true
// value lies in 0 .. 65408.
AVX2_FN inline __m256i mix8(__m256i a, __m256i b, __m256i w) {
  const __m256i low = _mm256_set1_epi32(0x00FF00FF), half = _mm256_set1_epi16(128);
  const __m256i b_rb = _mm256_and_si256(b, low), b_ag = _mm256_srli_epi16(b, 8);
  const __m256i rb = _mm256_add_epi16(
      _mm256_add_epi16(_mm256_slli_epi16(b_rb, 8),
                       _mm256_mullo_epi16(w, _mm256_sub_epi16(_mm256_and_si256(a, low), b_rb))),
      half);
  const __m256i ag = _mm256_add_epi16(
      _mm256_add_epi16(_mm256_andnot_si256(low, b),
                       _mm256_mullo_epi16(w, _mm256_sub_epi16(_mm256_srli_epi16(a, 8), b_ag))),
      half);
  return _mm256_or_si256(_mm256_srli_epi16(rb, 8), _mm256_andnot_si256(low, ag));
}

// Blends the corner of orientation (SX, SY) into the 2 x 2 blocks of pixels
// x .. x + 7 where `mask` is set; as blend_corner of the plain path. A
// weight of 0 leaves a sub-pixel as it is, so the other lanes blend with 0.
template <int SX, int SY>
AVX2_FN inline void blend_corner8(const RowBlend& rb, const TestStreams& d, const __m256i (&kinds)[4], std::size_t x,
                                  __m256i mask, __m256i (&block)[4]) {
  const __m256i equal_less = _mm256_set1_epi32(99);
  const __m256i side = load_px(rb.px[1] + static_cast<std::ptrdiff_t>(x) + SX);
  const __m256i across = load_px(rb.px[1 + SY] + x);
  const __m256i px = _mm256_blendv_epi8(side, across, _mm256_cmpgt_epi32(load_u16(d[0] + x), load_u16(d[1] + x)));
  const __m256i ke = distance_of8<SX, 0, -SX, SY>(rb, x), ki = distance_of8<0, SY, SX, -SY>(rb, x);
  const __m256i left = _mm256_andnot_si256(
      _mm256_cmpgt_epi32(_mm256_add_epi32(ke, ke), ki),
      _mm256_and_si256(_mm256_cmpgt_epi32(load_u16(d[3] + x), equal_less),
                       _mm256_cmpgt_epi32(load_u16(d[12] + x), equal_less)));
  const __m256i up = _mm256_andnot_si256(
      _mm256_cmpgt_epi32(_mm256_add_epi32(ki, ki), ke),
      _mm256_and_si256(_mm256_cmpgt_epi32(load_u16(d[2] + x), equal_less),
                       _mm256_cmpgt_epi32(load_u16(d[13] + x), equal_less)));
  const __m256i kind = _mm256_sub_epi32(_mm256_setzero_si256(),
                                        _mm256_add_epi32(left, _mm256_add_epi32(up, up)));  // 0 .. 3
  for (std::size_t i = 0; i < 4; ++i) {
    const __m256i w = _mm256_and_si256(_mm256_permutevar8x32_epi32(kinds[i], kind), mask);
    block[i] = mix8(px, block[i], w);
  }
}

}  // namespace

AVX2_FN void assemble_row_avx2(const RowBlend& row, std::size_t scale, const std::uint32_t* src, std::size_t from,
                               std::size_t width, std::uint32_t* out, std::size_t ow) {
  std::size_t x = from;
  if (scale == 2) {
    // A copy of the row's pointers: the wide stores to out could otherwise
    // change them as far as the compiler knows, and it would load them again.
    const RowBlend rb = row;
    // The weights of each corner and sub-pixel for kinds 0 to 3 in lanes 0
    // to 3, each in both 16-bit halves.
    __m256i weights[4][4];
    for (std::size_t k = 0; k < 4; ++k) {
      for (std::size_t i = 0; i < 4; ++i) {
        alignas(32) std::uint32_t lanes[8] = {};
        for (std::size_t kind = 0; kind < 4; ++kind) {
          const std::uint32_t w = (*rb.weights)[k][kind][4 * i];
          lanes[kind] = w | w << 16;
        }
        weights[k][i] = _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes));
      }
    }
    for (; x + 8 <= width; x += 8) {
      const __m256i p = load_px(src + x);
      __m256i block[4] = {p, p, p, p};  // sub-pixels (0, 0), (0, 1), (1, 0), (1, 1)
      std::uint64_t eight;
      std::memcpy(&eight, rb.flags + x, 8);
      if (eight != 0) {
        const __m256i flags =
            _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(rb.flags + x)));
        for (int k = 0; k < 4; ++k) {
          const __m256i bit = _mm256_set1_epi32(1 << k);
          const __m256i mask = _mm256_cmpeq_epi32(_mm256_and_si256(flags, bit), bit);
          if (_mm256_testz_si256(mask, mask)) continue;
          switch (k) {  // the orientations of corners()
            case 0: blend_corner8<1, 1>(rb, rb.streams[0], weights[0], x, mask, block); break;
            case 1: blend_corner8<-1, 1>(rb, rb.streams[1], weights[1], x, mask, block); break;
            case 2: blend_corner8<1, -1>(rb, rb.streams[2], weights[2], x, mask, block); break;
            default: blend_corner8<-1, -1>(rb, rb.streams[3], weights[3], x, mask, block); break;
          }
        }
      }
      for (std::size_t j = 0; j < 2; ++j) {
        const __m256i lo = _mm256_unpacklo_epi32(block[2 * j], block[2 * j + 1]);
        const __m256i hi = _mm256_unpackhi_epi32(block[2 * j], block[2 * j + 1]);
        __m256i* o = reinterpret_cast<__m256i*>(out + j * ow + 2 * x);
        _mm256_storeu_si256(o, _mm256_permute2x128_si256(lo, hi, 0x20));
        _mm256_storeu_si256(o + 1, _mm256_permute2x128_si256(lo, hi, 0x31));
      }
    }
  }
  if (x < width) assemble_row(row, scale, src, x, width, out, ow);
}

#else

void yuv_row_avx2(const std::uint32_t* px, std::size_t n, std::int32_t* y, std::int32_t* u,
                  std::int32_t* v) {
  yuv_row(px, n, y, u, v);
}
void dist_row_avx2(const std::int32_t* upper, const std::int32_t* lower, std::size_t n,
                   std::uint16_t* out) {
  dist_row(upper, lower, n, out);
}
void corner_tests_avx2(const TestStreams& d, std::size_t width, std::uint8_t bit,
                       std::uint8_t* flags) {
  corner_tests_body(d, width, bit, flags);
}
void assemble_row_avx2(const RowBlend& rb, std::size_t scale, const std::uint32_t* src, std::size_t from,
                       std::size_t width, std::uint32_t* out, std::size_t ow) {
  assemble_row(rb, scale, src, from, width, out, ow);
}

#endif

}  // namespace platform::pixel_filter
