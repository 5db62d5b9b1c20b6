/*
 * Checks that the id set grows on insert, reports repeats and iterates in ascending order, and
 * that the hash gives exact values and works as an unordered_map hasher.
 */
#include "sim/world/id_set.hpp"

#include <gtest/gtest.h>

#include <unordered_map>

#include "sim/world/fast_hash.hpp"

namespace {

using sim::world::fast_hash::FastHash;
using sim::world::fast_hash::K;
using sim::world::id_set::IdSet;

TEST(IdSet, InsertGrowsTheWordsAndCountsMembers) {
  IdSet s;
  EXPECT_TRUE(s.words().empty());
  EXPECT_TRUE(s.insert(130));
  // Id 130 is bit 2 of word 2 (130 = 2 * 64 + 2), so words 0 to 2 must exist.
  EXPECT_EQ(s.words().size(), 3u);
  EXPECT_FALSE(s.insert(130));
  EXPECT_EQ(s.size(), 1u);
  EXPECT_TRUE(s.contains(130));
  EXPECT_FALSE(s.contains(129));
  // Three words end at id 191; a larger id must read as absent, not index past them.
  EXPECT_FALSE(s.contains(1000));
  EXPECT_FALSE(s.contains(0xFFFFFFFFu));
}

TEST(IdSet, IteratesInAscendingOrder) {
  IdSet s;
  EXPECT_EQ(s.begin(), s.end());
  // Out of order on purpose, with 63 and 64 on either side of a word boundary.
  for (std::uint32_t id : {70u, 3u, 64u, 63u, 0u, 200u}) s.insert(id);
  std::vector<std::uint32_t> got(s.begin(), s.end());
  EXPECT_EQ(got, (std::vector<std::uint32_t>{0, 3, 63, 64, 70, 200}));
  EXPECT_EQ(s.debug(), "{0, 3, 63, 64, 70, 200}");
}

TEST(FastHash, MultipliesByTheConstant) {
  FastHash h;
  EXPECT_EQ(h(std::uint32_t{1}), K);
  EXPECT_EQ(h(std::uint32_t{0}), 0u);
  EXPECT_EQ(h(std::uint64_t{2}), 2 * K);
  std::uint64_t a = 7;
  // The fields chain: 7 hashes to 7 * K, which is rotated by 5 and xored with 3 before the second
  // multiply, so field order matters.
  EXPECT_EQ(h(std::pair<std::uint32_t, std::uint8_t>{7, 3}), (std::rotl(a * K, 5) ^ 3) * K);
  std::unordered_map<std::uint32_t, int, FastHash> m{{1, 2}, {5, 6}};
  EXPECT_EQ(m.at(5), 6);
}

}  // namespace
