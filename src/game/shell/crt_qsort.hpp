#pragma once
// The old C run-time's quicksort, step for step: short runs of up to eight
// by selection of the maximum, the middle element as the pivot, the larger
// part kept on a stack. It is not stable, and where the comparison is not a
// consistent order the outcome is exactly what these steps make of it, so
// lists sorted with it keep the played game's order of equal keys.
#include <cstddef>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

namespace game::shell::crt_qsort {

// Sorts `v` in place; cmp(a, b) < 0 puts a before b. Elements move only by
// whole swaps, every index stays inside the span for any comparison, and
// the work stack grows as needed.
template <class T, class Cmp>
void sort(std::span<T> v, Cmp&& cmp) {
  if (v.size() < 2) return;
  using std::swap;
  auto less_eq = [&](std::size_t a, std::size_t b) { return cmp(v[a], v[b]) <= 0; };
  std::vector<std::pair<std::size_t, std::size_t>> stack;
  std::size_t lo = 0, hi = v.size() - 1;
  for (;;) {
    const std::size_t size = hi - lo + 1;
    bool pop = false;
    if (size <= 8) {
      while (hi > lo) {
        std::size_t m = lo;
        for (std::size_t p = lo + 1; p <= hi; ++p)
          if (cmp(v[p], v[m]) > 0) m = p;
        if (m != hi) swap(v[m], v[hi]);
        --hi;
      }
      pop = true;
    } else {
      const std::size_t mid = lo + size / 2;
      if (mid != lo) swap(v[mid], v[lo]);
      std::size_t loguy = lo, higuy = hi + 1;
      for (;;) {
        do ++loguy;
        while (loguy <= hi && less_eq(loguy, lo));
        do --higuy;
        while (higuy > lo && cmp(v[higuy], v[lo]) >= 0);
        if (higuy < loguy) break;
        swap(v[loguy], v[higuy]);
      }
      if (higuy != lo) swap(v[lo], v[higuy]);
      // higuy >= lo and loguy <= hi + 1 always; the part sizes are compared
      // as the signed differences they are.
      const auto left = static_cast<std::ptrdiff_t>(higuy) - 1 - static_cast<std::ptrdiff_t>(lo);
      const auto right = static_cast<std::ptrdiff_t>(hi) - static_cast<std::ptrdiff_t>(loguy);
      if (left >= right) {
        if (lo + 1 < higuy) stack.emplace_back(lo, higuy - 1);
        if (loguy < hi) lo = loguy;
        else pop = true;
      } else {
        if (loguy < hi) stack.emplace_back(loguy, hi);
        if (lo + 1 < higuy) hi = higuy - 1;
        else pop = true;
      }
    }
    if (pop) {
      if (stack.empty()) return;
      std::tie(lo, hi) = stack.back();
      stack.pop_back();
    }
  }
}

template <class T, class Cmp>
void sort(std::vector<T>& v, Cmp&& cmp) {
  sort(std::span<T>(v), std::forward<Cmp>(cmp));
}

}  // namespace game::shell::crt_qsort
