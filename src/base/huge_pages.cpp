/*
 * Rounds a buffer inward to 2 MiB boundaries and passes what remains to madvise as a hint.
 */
#include "base/huge_pages.hpp"

#include <cstdint>

#include "base/build.hpp"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace base {

void prefer_huge_pages(void* p, std::size_t n) {
#if defined(MADV_HUGEPAGE)
  if constexpr (FUZZ_BUILD) return;
  constexpr std::uintptr_t HUGE = std::uintptr_t{1} << 21;
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  if (p == nullptr || n < HUGE || at > UINTPTR_MAX - n) return;
  // Rounding inward leaves neighbouring memory out: 4 MiB starting at 3 MiB gives 4 to 6 MiB, one
  // page.
  const std::uintptr_t from = (at + HUGE - 1) & ~(HUGE - 1);
  const std::uintptr_t to = (at + n) & ~(HUGE - 1);
  if (to > from) (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)p;
  (void)n;
#endif
}

}  // namespace base
