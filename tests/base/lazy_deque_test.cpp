#include "base/lazy_deque.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

using base::LazyDeque;
using L = LazyDeque<int>;

std::vector<int> items(const L& l) { return {l.begin(), l.end()}; }

// Every insert into a list that has made no deque yet lands at its start,
// whichever of begin() or end() names the place.
TEST(LazyDeque, InsertsIntoAnUnmadeList) {
  {
    L l;
    EXPECT_EQ(*l.insert(l.cbegin(), 4), 4);
    EXPECT_EQ(items(l), (std::vector<int>{4}));
  }
  {
    L l;
    l.insert(l.cend(), 2, 7);
    EXPECT_EQ(items(l), (std::vector<int>{7, 7}));
  }
  {
    L l;
    const std::vector<int> v = {1, 2, 3};
    l.insert(l.cbegin(), v.begin(), v.end());
    EXPECT_EQ(*l.emplace(l.cend(), 9), 9);
    EXPECT_EQ(items(l), (std::vector<int>{1, 2, 3, 9}));
  }
}

// An unmade list behaves as an empty one: equal to a made and emptied
// list, its iterators equal, erasing and clearing it change nothing, and
// copies of it are unmade again.
TEST(LazyDeque, UnmadeIsEmpty) {
  L unmade;
  EXPECT_TRUE(unmade.empty());
  EXPECT_EQ(unmade.begin(), unmade.end());
  EXPECT_EQ(unmade.erase(unmade.cbegin(), unmade.cend()), unmade.end());
  EXPECT_EQ(erase_if(unmade, [](int) { return true; }), 0u);
  unmade.clear();
  unmade.resize(0);
  L emptied = {1, 2};
  emptied.erase(emptied.cbegin(), emptied.cend());
  EXPECT_EQ(unmade, emptied);
  const L copy = emptied;
  EXPECT_EQ(copy, unmade);
  EXPECT_EQ(copy.size(), 0u);
}

// Against std::deque over one mixed run of operations at both ends.
TEST(LazyDeque, FollowsStdDeque) {
  L l;
  std::deque<int> d;
  for (int i = 0; i < 40; ++i) {
    if (i % 3 == 0) {
      l.push_front(i);
      d.push_front(i);
    } else {
      l.push_back(i);
      d.push_back(i);
    }
    if (i % 7 == 6) {
      l.pop_front();
      d.pop_front();
    }
  }
  erase_if(l, [](int v) { return v % 5 == 0; });
  std::erase_if(d, [](int v) { return v % 5 == 0; });
  ASSERT_EQ(l.size(), d.size());
  EXPECT_TRUE(std::equal(l.begin(), l.end(), d.begin()));
  L moved = std::move(l);
  EXPECT_EQ(moved.size(), d.size());
}

}  // namespace
