#include "base/small_vec.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using base::SmallVec;
using V = SmallVec<std::uint16_t, 3>;

// Values move between the inline room and the heap without changing, and
// copies and moves of either form keep them.
TEST(SmallVec, GrowsPastItsRoomAndKeepsValues) {
  V v;
  EXPECT_TRUE(v.empty());
  EXPECT_EQ(v.capacity(), 3u);
  for (std::uint16_t i = 0; i < 3; ++i) v.push_back(i);
  EXPECT_EQ(v.capacity(), 3u);  // still inside
  const V inside = v;
  for (std::uint16_t i = 3; i < 40; ++i) v.push_back(i);
  EXPECT_GE(v.capacity(), 40u);
  std::vector<std::uint16_t> want(40);
  for (std::uint16_t i = 0; i < 40; ++i) want[i] = i;
  EXPECT_EQ(v, want);
  EXPECT_EQ(inside, (std::vector<std::uint16_t>{0, 1, 2}));

  V copy = v, moved = std::move(copy);
  EXPECT_EQ(moved, want);
  EXPECT_TRUE(copy.empty());
  V small = inside, taken = std::move(small);
  EXPECT_EQ(taken, inside);
  taken = moved;
  EXPECT_EQ(taken, want);
  taken = inside;
  EXPECT_EQ(taken, inside);
  v.push_back(v[5]);  // a value of the list itself, while it grows
  EXPECT_EQ(v.back(), 5);
}

// Appending one value at a time doubles the room, so that a long list is
// made in a few allocations rather than one per value.
TEST(SmallVec, GrowsByDoubling) {
  V v;
  std::size_t changes = 0, room = v.capacity();
  for (std::uint32_t i = 0; i < 100000; ++i) {
    v.push_back(static_cast<std::uint16_t>(i));
    if (v.capacity() != room) ++changes, room = v.capacity();
  }
  EXPECT_EQ(v.size(), 100000u);
  EXPECT_LE(changes, 16u);
  EXPECT_LT(v.capacity(), 2 * 100000u + 3);
}

TEST(SmallVec, EditsLikeAVector) {
  V v{1, 2, 3};
  v.resize(5, 9);
  EXPECT_EQ(v, (std::vector<std::uint16_t>{1, 2, 3, 9, 9}));
  v.resize(2);
  EXPECT_EQ(v, (std::vector<std::uint16_t>{1, 2}));
  const std::vector<std::uint16_t> more{7, 8};
  v.insert(v.end(), more.begin(), more.end());
  v.insert(v.begin() + 1, more.begin(), more.end());
  EXPECT_EQ(v, (std::vector<std::uint16_t>{1, 7, 8, 2, 7, 8}));
  v.erase(v.begin(), v.begin() + 2);
  v.erase(v.begin() + 1);
  EXPECT_EQ(v, (std::vector<std::uint16_t>{8, 7, 8}));
  v.assign(4, 6);
  EXPECT_EQ(v.to_vector(), (std::vector<std::uint16_t>(4, 6)));
  v.clear();
  EXPECT_TRUE(v.empty());
  EXPECT_NE(V{1}, V{2});
  EXPECT_EQ(V(std::vector<std::uint16_t>{4, 5}), (V{4, 5}));
}

#if defined(__SANITIZE_ADDRESS__)
// Grown lists inside records of 4-byte alignment keep their heap blocks
// where the leak checker sees them: the lists of live records are no leak.
TEST(SmallVec, TheLeakCheckerSeesTheHeapBlocks) {
  struct Record {
    std::uint32_t before = 0;
    SmallVec<std::uint16_t, 4> list;
  };
  std::vector<Record> records(64);
  for (Record& r : records) r.list.resize(100, 7);
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
  EXPECT_EQ(records[63].list[99], 7);
}
#endif

}  // namespace
