#include "sim/world/id_search.hpp"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sim::world::id_search {

using object::ObjId;

std::size_t find(std::span<const ObjId> ids, ObjId id) {
  const ObjId* p = ids.data();
  const std::size_t n = ids.size();
  std::size_t i = 0;
#if defined(__SSE2__)
  static_assert(sizeof(ObjId) == 4);
  const __m128i want = _mm_set1_epi32(static_cast<int>(id));
  const auto eq = [&](std::size_t at) {
    return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), want);
  };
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
  std::erase(ids, id);
}

}  // namespace sim::world::id_search
