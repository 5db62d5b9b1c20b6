// The blend kernels on 8 pixels at a time; identical results to the plain ones.
#include <immintrin.h>

#include <algorithm>

#include "platform/display/scaler.hpp"

namespace platform::display {
namespace {

// Must match blend bit for bit, because the loops below finish with it and the plain kernels use
// it. The two bytes under 0xFF00FF share a lane: the weights add up to 256, so each sum is at most
// 256 * 255 + 128 = 65408 and cannot spill into its neighbour. The added 128 rounds to nearest:
// 255 and 0 at weight 128 give 32768 >> 8 = 128.
__attribute__((target("avx2"))) inline __m256i blend8(__m256i a, __m256i b, __m256i w) {
  const __m256i rb_mask = _mm256_set1_epi32(0xFF00FF);
  const __m256i g_mask = _mm256_set1_epi32(0xFF00);
  const __m256i w2 = _mm256_sub_epi32(_mm256_set1_epi32(256), w);
  __m256i rb = _mm256_add_epi32(_mm256_mullo_epi32(w, _mm256_and_si256(a, rb_mask)),
                                _mm256_mullo_epi32(w2, _mm256_and_si256(b, rb_mask)));
  rb = _mm256_and_si256(_mm256_srli_epi32(_mm256_add_epi32(rb, _mm256_set1_epi32(0x800080)), 8), rb_mask);
  __m256i g = _mm256_add_epi32(_mm256_mullo_epi32(w, _mm256_and_si256(a, g_mask)),
                               _mm256_mullo_epi32(w2, _mm256_and_si256(b, g_mask)));
  g = _mm256_and_si256(_mm256_srli_epi32(_mm256_add_epi32(g, _mm256_set1_epi32(0x8000)), 8), g_mask);
  return _mm256_or_si256(rb, g);
}

}  // namespace

// The target attribute enables AVX2 for this function whatever the build flags, so callers must
// check the processor first, as use_avx2 does.
__attribute__((target("avx2"))) void h_row_avx2(std::span<const std::uint32_t> src,
                                                std::span<const Tap> x_taps,
                                                std::span<std::uint32_t> dst) {
  std::size_t n = std::min(x_taps.size(), dst.size());
  std::size_t c = 0;
  const int* base = reinterpret_cast<const int*>(src.data());
  // Pixel pairs are gathered only where both lie inside the row.
  for (; c + 8 <= n; c += 8) {
    // The aligned loads below fault on storage that is not 32-byte aligned.
    alignas(32) std::int32_t idx[8], wt[8], nxt[8];
    bool all_full = true;
    for (int k = 0; k < 8; ++k) {
      Tap t = x_taps[c + k];
      idx[k] = std::int32_t(t.index);
      wt[k] = std::int32_t(t.weight);
      // A gather reads all eight lanes, including those whose result is dropped, so a full-weight
      // lane repeats its own index instead of reaching past the last pixel.
      nxt[k] = t.weight == 256 ? std::int32_t(t.index) : std::int32_t(t.index + 1);
      all_full = all_full && t.weight == 256;
    }
    __m256i vi = _mm256_load_si256(reinterpret_cast<const __m256i*>(idx));
    __m256i a = _mm256_i32gather_epi32(base, vi, 4);
    // Typical of unblended stretches: the pixels are copied whole and the second gather is saved.
    if (all_full) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst.data() + c), a);
      continue;
    }
    __m256i vn = _mm256_load_si256(reinterpret_cast<const __m256i*>(nxt));
    __m256i b = _mm256_i32gather_epi32(base, vn, 4);
    __m256i w = _mm256_load_si256(reinterpret_cast<const __m256i*>(wt));
    __m256i mixed = blend8(a, b, w);
    // Weight 256 keeps the source pixel's whole 32 bits.
    __m256i full = _mm256_cmpeq_epi32(w, _mm256_set1_epi32(256));
    // blend8 clears the top byte even at weight 256, turning 0xFF102030 into 0x00102030, so those
    // lanes take a instead.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst.data() + c), _mm256_blendv_epi8(mixed, a, full));
  }
  for (; c < n; ++c) {
    Tap t = x_taps[c];
    dst[c] = t.weight == 256 ? src[t.index] : blend(src[t.index], src[t.index + 1], t.weight);
  }
}

// One weight serves the whole row. The top byte comes out as 0 even at weight 256; smooth_row
// copies such rows without calling this.
__attribute__((target("avx2"))) void v_row_avx2(std::span<const std::uint32_t> upper,
                                                std::span<const std::uint32_t> lower, std::uint32_t w,
                                                std::span<std::uint32_t> dst) {
  std::size_t n = std::min({upper.size(), lower.size(), dst.size()});
  std::size_t c = 0;
  __m256i vw = _mm256_set1_epi32(std::int32_t(w));
  for (; c + 8 <= n; c += 8) {
    __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper.data() + c));
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower.data() + c));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst.data() + c), blend8(a, b, vw));
  }
  // The last n % 8 pixels: with 20, two rounds of eight leave four.
  for (; c < n; ++c) dst[c] = blend(upper[c], lower[c], w);
}

}  // namespace platform::display
