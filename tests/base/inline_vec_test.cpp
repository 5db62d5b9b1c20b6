#include "base/inline_vec.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using base::InlineVec;
// Strings long enough to own heap memory, so that the sanitizers see a value
// left alive, freed twice or never built.
using V = InlineVec<std::string, 4>;

std::string s(int i) { return std::string(40, static_cast<char>('a' + i)); }

TEST(InlineVec, HoldsValuesInsideAndRefusesMoreThanItsRoom) {
  V v(3);
  EXPECT_EQ(v.size(), 3u);
  for (int i = 0; i < 3; ++i) v[static_cast<std::size_t>(i)] = s(i);
  v.push_back(s(3));
  EXPECT_EQ(v, (std::vector<std::string>{s(0), s(1), s(2), s(3)}));
  EXPECT_THROW(v.push_back(s(4)), std::length_error);
  EXPECT_THROW(v.resize(5), std::length_error);
  EXPECT_THROW(v.at(4), std::out_of_range);
  EXPECT_EQ(v.size(), 4u);

  V copy = v, moved = std::move(copy);
  EXPECT_EQ(moved, v);
  copy = moved;  // into a list emptied by the move
  EXPECT_EQ(copy, v);
  V shorter{s(9)};
  shorter = v;
  EXPECT_EQ(shorter, v);
  v = V{s(7)};
  EXPECT_EQ(v, (std::vector<std::string>{s(7)}));

  moved.erase(moved.begin() + 1);
  EXPECT_EQ(moved, (std::vector<std::string>{s(0), s(2), s(3)}));
  moved.resize(1);
  moved.resize(2, s(5));
  EXPECT_EQ(moved, (std::vector<std::string>{s(0), s(5)}));
  moved.assign(4, s(6));
  EXPECT_EQ(moved.size(), 4u);
  EXPECT_EQ(moved.back(), s(6));
}

}  // namespace
