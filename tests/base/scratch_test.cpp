#include "base/scratch.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A buffer is handed back to the next call at its depth as it was left; a
// call nested inside another gets a buffer of its own.
TEST(Scratch, ReusedPerDepthAndApartWhenNested) {
  const int* first = nullptr;
  {
    base::Scratch<std::vector<int>> a;
    a->assign(100, 7);
    first = a->data();
    base::Scratch<std::vector<int>> nested;
    EXPECT_NE(&*nested, &*a);
    EXPECT_TRUE(nested->empty());
    nested->push_back(1);
  }
  base::Scratch<std::vector<int>> again;
  EXPECT_EQ(again->data(), first);  // the storage is kept
  EXPECT_EQ(again->size(), 100u);
  base::Scratch<std::vector<int>> inner;
  EXPECT_EQ(inner->size(), 1u);
}

}  // namespace
