/*
 * Checks the exact order in which crt_qsort::sort leaves elements, ties included, and not just
 * that keys ascend. Each element carries its starting index, so of_keys sets up a slice and places
 * reads back the permutation the sort made. Fixed cases pin short slices and the choice of pivot,
 * broken comparisons test the bounds, and random cases are compared with a separate Python script.
 */
#include "game/shell/crt_qsort.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "support/python.hpp"
#include "support/scoped.hpp"

namespace {

using game::shell::crt_qsort::sort;

// An element: its key and where it stood before the sort.
struct E {
  int key = 0;
  int at = 0;
};
// Gives 1, 0 or -1 by key alone. The starting index stays out of it, so ties are real ties.
int three_way(const E& a, const E& b) { return (a.key > b.key) - (a.key < b.key); }

std::vector<E> of_keys(const std::vector<int>& keys) {
  std::vector<E> v;
  for (int i = 0; i < int(keys.size()); ++i) v.push_back({keys[std::size_t(i)], i});
  return v;
}
std::vector<int> places(const std::vector<E>& v) {
  std::vector<int> p;
  for (const E& e : v) p.push_back(e.at);
  return p;
}

TEST(CrtQsort, ShortSlicesMoveTheFirstMaximumToTheEnd) {
  int calls = 0;
  auto counting = [&](const E& a, const E& b) { return ++calls, three_way(a, b); };
  std::vector<E> none;
  sort(none, counting);
  std::vector<E> one = of_keys({5});
  sort(one, counting);
  EXPECT_EQ(calls, 0);
  struct Case {
    std::vector<int> keys;
    std::vector<int> places;
  };
  // Each pass swaps the first of the largest keys with the last element of the range, then
  // shortens the range by one. For {1, 1, 1}, a, b, c becomes c, b, a and then b, c, a, which is
  // places 1, 2, 0.
  for (const Case& c : {Case{{1, 1}, {1, 0}},  // a, b end as b, a
                        Case{{1, 1, 1}, {1, 2, 0}},  // a, b, c end as b, c, a
                        Case{{3, 1, 2, 1, 3, 2, 1, 3}, {1, 3, 6, 5, 2, 4, 7, 0}}}) {
    auto v = of_keys(c.keys);
    sort(v, three_way);
    EXPECT_EQ(places(v), c.places);
  }
}

TEST(CrtQsort, NineElementsPartitionAroundTheFifth) {
  auto v = of_keys({9, 8, 7, 6, 5, 4, 3, 2, 1});
  std::vector<std::pair<int, int>> first;
  sort(v, [&](const E& a, const E& b) {
    // The first two calls are enough to identify the pivot, which stands on the right in both.
    if (first.size() < 2) first.emplace_back(a.at, b.at);
    return three_way(a, b);
  });
  // The pivot (the element at index 4) was swapped to the front.
  EXPECT_EQ(first[0], (std::pair<int, int>{1, 4}));
  EXPECT_EQ(first[1].second, 4);
  for (std::size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i].key, int(i) + 1);
}

TEST(CrtQsort, OrdersSortedAndReversedSlicesAndIsNotStable) {
  for (bool reversed : {false, true}) {
    std::vector<int> keys(100);
    std::iota(keys.begin(), keys.end(), 0);
    if (reversed) std::reverse(keys.begin(), keys.end());
    auto v = of_keys(keys);
    sort(v, three_way);
    for (std::size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i].key, int(i));
  }
  // Twenty equal keys do not keep their order, as a stable sort would.
  auto v = of_keys(std::vector<int>(20, 7));
  sort(v, three_way);
  std::vector<int> kept(20);
  std::iota(kept.begin(), kept.end(), 0);
  EXPECT_NE(places(v), kept);
}

TEST(CrtQsort, StaysInsideTheSliceForAnyComparison) {
  std::mt19937 rng(7);
  for (int mode = 0; mode < 3; ++mode)
    for (std::size_t n : {9u, 10u, 17u, 64u, 1000u, 4095u}) {
      auto v = of_keys(std::vector<int>(n, 0));
      std::vector<E> spare = v;
      // Sorting a sub-span: the elements around it are never touched.
      std::vector<E> wide(n + 2, E{-1, -1});
      // Copying from index 1 leaves an element marked -1 at each end as a guard.
      std::copy(v.begin(), v.end(), wide.begin() + 1);
      // None of these is a valid ordering: mode 0 calls every pair greater, mode 1 less, and mode
      // 2 answers at random. A scan that relied on the comparison to stop it would leave the
      // slice.
      auto cmp = [&](const E&, const E&) {
        return mode == 0 ? 1 : mode == 1 ? -1 : static_cast<int>(rng() % 3) - 1;
      };
      sort(std::span<E>(wide).subspan(1, n), cmp);
      EXPECT_EQ(wide.front().at, -1);
      EXPECT_EQ(wide.back().at, -1);
      std::vector<int> got;
      for (std::size_t i = 1; i <= n; ++i) got.push_back(wide[i].at);
      // Once sorted, the places must be exactly 0 to n - 1, so no element was lost or doubled.
      std::sort(got.begin(), got.end());
      for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(got[i], int(i)) << "mode " << mode << " n " << n;
    }
}

TEST(CrtQsort, AgreesWithAnIndependentTranscriptionOnManyEqualKeys) {
  const std::string py = test_support::python_with("sys");
  if (py.empty()) GTEST_SKIP() << "python3 is not installed";
  test_support::TempDir dir;
  const auto cases = dir / "cases.txt";
  {
    // The stream closes with this block, so the file is complete before the script reads it.
    std::ofstream out(cases);
    std::mt19937 rng(20240611);
    for (int a = 0; a < 400; ++a) {
      const std::size_t n = rng() % 120;
      // One to six different keys among up to 119 elements make many ties, and ties are where two
      // sorting methods differ.
      const int spread = 1 + int(rng() % 6);
      std::vector<int> keys;
      for (std::size_t i = 0; i < n; ++i) keys.push_back(int(rng() % std::uint32_t(spread)));
      auto v = of_keys(keys);
      sort(v, three_way);
      // A case takes two lines: keys {1, 1} are written as "1 1" and then "= 1 0" for the places
      // after sorting.
      for (int k : keys) out << k << ' ';
      out << "\n=";
      for (const E& e : v) out << ' ' << e.at;
      out << '\n';
    }
  }
  const std::string cmd = py + " " TOLVANE_SOURCE_DIR "/tests/game/shell/crt_qsort_ref.py " + cases.string() + " 2>&1";
  const auto [status, out] = test_support::run_output(cmd);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out.rfind("ok ", 0), 0u) << out;
}

}  // namespace
