/*
 * Finds an id by testing whole blocks for any match, then scanning singly from the block that hit.
 * The block loops only move the start index past blocks without a match, so the scalar loop alone
 * picks the result. Erasing uses the same search twice, for the first copy and for a second one
 * after it.
 */
#include "sim/world/id_search.hpp"

#include <algorithm>

#include "base/cpu.hpp"

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sim::world::id_search {

using object::ObjId;

namespace {

#if defined(__x86_64__)
[[gnu::target("avx2")]] inline __m256i eq_avx2(const ObjId* p, __m256i want) {
  return _mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), want);
}

// The start of the 32-id block that holds the first `id`, or the start of
// the tail shorter than a block when none does.
[[gnu::target("avx2")]] std::size_t skip_blocks_avx2(const ObjId* p, std::size_t n, ObjId id) {
  const __m256i want = _mm256_set1_epi32(static_cast<int>(id));
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i any = _mm256_or_si256(_mm256_or_si256(eq_avx2(p + i, want), eq_avx2(p + i + 8, want)),
                                        _mm256_or_si256(eq_avx2(p + i + 16, want), eq_avx2(p + i + 24, want)));
    if (!_mm256_testz_si256(any, any)) break;
  }
  return i;
}
#endif

}  // namespace

std::size_t find(std::span<const ObjId> ids, ObjId id) {
  const ObjId* p = ids.data();
  const std::size_t n = ids.size();
  std::size_t i = 0;
#if defined(__x86_64__)
  // With 70 ids and no match this returns 64, leaving six ids for the scalar loop.
  if (n >= 64 && base::cpu::avx2()) i = skip_blocks_avx2(p, n, id);
#endif
#if defined(__SSE2__)
  // The 32-bit lane compares and the steps of 4 ids per vector hold only for four-byte ids.
  static_assert(sizeof(ObjId) == 4);
  const __m128i want = _mm_set1_epi32(static_cast<int>(id));
  const auto eq = [&](std::size_t at) {
    return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), want);
  };
  // After a hit in a 32-id block, this narrows the start to the 16 ids that hold it.
  for (; i + 16 <= n; i += 16) {
    const __m128i any = _mm_or_si128(_mm_or_si128(eq(i), eq(i + 4)), _mm_or_si128(eq(i + 8), eq(i + 12)));
    if (_mm_movemask_epi8(any) != 0) break;
  }
#endif
  for (; i < n; ++i)
    if (p[i] == id) return i;
  return n;
}

void erase(std::vector<ObjId>& ids, ObjId id) {
  const std::size_t at = find(ids, id);
  if (at == ids.size()) return;
  // One copy, the usual case: a single shift of the rest.
  if (find(std::span<const ObjId>(ids).subspan(at + 1), id) == ids.size() - at - 1) {
    ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(at));
    return;
  }
  // Several copies go in one compacting pass, not one tail shift per copy.
  std::erase(ids, id);
}

}  // namespace sim::world::id_search
