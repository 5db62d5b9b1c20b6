/*
 * Pins down a sort that picks its pivots with the game's generator, so both the resulting order
 * and the number of draws matter. Helpers search for seeds whose first draws steer the pivot
 * choice, and count the draws between two generator states. The later tests check that the sorts
 * of sim::plans built on this core give the same order, and for two of them the same final
 * generator.
 */
#include "sim/core/rand_sort.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sim/plans/sorts.hpp"

namespace {

using sim::core::rng::GameRng;
namespace rs = sim::core::rand_sort;

// A generator whose next draws are the given values (found by search).
GameRng giving(std::vector<std::uint32_t> draws) {
  // Tries seeds one by one and returns a fresh generator, not the one already advanced. It never
  // ends if no seed gives the wanted draws, so keep the list short and the values below 32768.
  for (std::uint32_t s = 0;; ++s) {
    GameRng r{s};
    bool ok = true;
    for (std::uint32_t d : draws) ok = ok && r.next() == d;
    if (ok) return GameRng{s};
  }
}

// A generator whose next draws meet the given tests.
template <class... Tests>
GameRng drawing(Tests... tests) {
  for (std::uint32_t s = 1;; ++s) {
    GameRng r{s};
    // The fold runs left to right, so the first test sees the first draw, and it stops at the
    // first that fails.
    if ((tests(r.next()) && ...)) return GameRng{s};
  }
}

// Steps its own copy of the earlier generator until the states meet; -1 means they did not within
// 1000 draws.
int draws(GameRng before, const GameRng& after) {
  for (int n = 0; n < 1000; ++n, before.next())
    if (before.state == after.state) return n;
  return -1;
}

// The pivot comes first, the element second; a negative result sorts the pivot ahead.
auto ascending = [](int p, int e) { return p - e; };

TEST(RandSort, ShortListsAreLeftAloneWithoutADraw) {
  for (std::vector<int> list : {std::vector<int>{}, std::vector<int>{7}}) {
    GameRng r{99};
    const auto before = list;
    rs::sort(list, r, ascending);
    EXPECT_EQ(list, before);
    EXPECT_EQ(r.state, 99u);
  }
}

TEST(RandSort, EqualElementsComeOutReversedAfterOneDraw) {
  struct E {
    int key, tag;
  };
  // The tags reveal the order among equal keys. The sort is not stable, so callers with ties
  // depend on this exact reversal.
  std::vector<E> list{{5, 0}, {5, 1}, {5, 2}};
  GameRng r{7};
  const GameRng start = r;
  rs::sort(list, r, [](const E& p, const E& e) { return p.key - e.key; });
  EXPECT_EQ(list[0].tag, 2);
  EXPECT_EQ(list[1].tag, 1);
  EXPECT_EQ(list[2].tag, 0);
  EXPECT_EQ(draws(start, r), 1);
}

TEST(RandSort, TwoElementsTakeOneDrawWhicheverIsPicked) {
  for (std::uint32_t pick : {0u, 1u}) {
    std::vector<int> list{9, 4};
    // The draw modulo the list length picks the pivot: an even draw takes 9, an odd one 4.
    GameRng r = drawing([pick](std::uint32_t d) { return d % 2 == pick; });
    const GameRng start = r;
    rs::sort(list, r, ascending);
    EXPECT_EQ(list, (std::vector<int>{4, 9})) << pick;
    EXPECT_EQ(draws(start, r), 1) << pick;
  }
}

TEST(RandSort, ThreeOneTwoSortsInTwoDraws) {
  // The first draw picks 3 (a multiple of 3), the second an even one.
  std::vector<int> list{3, 1, 2};
  // With 3 as pivot, 1 and 2 both fall below it and form a group of two that needs a draw of its
  // own: 1 + 1 = 2.
  GameRng r = drawing([](std::uint32_t d) { return d % 3 == 0; }, [](std::uint32_t d) { return d % 2 == 0; });
  const GameRng start = r;
  rs::sort(list, r, ascending);
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(draws(start, r), 2);
}

TEST(RandSort, SubStepPutsThePivotBeforeTheLastGroupOnEqualSides) {
  // Two equal keys in a sub-step: both sides empty, the pivot goes to the
  // front of the last group, after the middle element.
  struct E {
    int key, tag;
  };
  std::vector<E> group{{1, 0}, {1, 1}};
  // A draw of 0 leaves remainder 0, which is the element with tag 0.
  GameRng r = giving({0});  // pivot: the first
  auto cmp = [](const E& p, const E& e) { return p.key - e.key; };
  rs::sub(group, r, cmp);
  EXPECT_EQ(group[0].tag, 1);
  EXPECT_EQ(group[1].tag, 0);
}

TEST(RandSort, DrawsOfTheComparisonFallBetweenThePivotDraws) {
  // Each comparison draws once: the entry's draw, three comparisons, then
  // the sub-step's pivot draw and its comparison.
  std::vector<std::uint32_t> seen;
  // Seed 4242 first draws 13891, and 13891 % 3 = 1 picks the value 1; 2 and 3 then remain for the
  // sub-step.
  GameRng r{4242};
  GameRng copy = r;
  std::vector<std::uint32_t> expected;
  for (int k = 0; k < 6; ++k) expected.push_back(copy.next());
  std::vector<int> list{2, 1, 3};
  std::uint32_t entry = 0;
  auto cmp = [&](GameRng& g, int p, int e) {
    seen.push_back(g.next());
    return p - e;
  };
  GameRng probe = r;
  entry = probe.next();
  rs::sort(list, r, cmp);
  ASSERT_GE(seen.size(), 3u);
  // Index 0 went to the pivot draw, so the first comparison sees the second value of the stream.
  EXPECT_EQ(seen[0], expected[1]);
  EXPECT_EQ(seen[1], expected[2]);
  EXPECT_EQ(seen[2], expected[3]);
  EXPECT_EQ(entry, expected[0]);
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
}

TEST(RandSort, SortsLongListsInKeyOrder) {
  std::vector<int> list;
  // The values repeat after 101 entries, so 99 of them occur twice and the list tests ties too.
  for (int k = 0; k < 200; ++k) list.push_back((k * 7919) % 101);
  GameRng r{1};
  rs::sort(list, r, ascending);
  EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
  EXPECT_EQ(list.size(), 200u);
}

struct Place {
  std::uint8_t kind = 0;
};

TEST(PlaceSort, KindsDescendingAndRanksWithinKindsOneAndFour) {
  // Kinds 4, 2, 4 with ranks 5 and 7 for the kind-4 places.
  std::vector<std::pair<Place, std::uint8_t>> places{{{4}, 0}, {{2}, 1}, {{4}, 2}};
  // Ranks are looked up by the number paired with a place: places 0 and 2 have ranks 5 and 7, so 2
  // comes before 0. With no ties, the seed cannot change the result.
  const std::vector<std::uint8_t> ranks{5, 0, 7};
  for (std::uint32_t s : {1u, 2u, 3u, 77u}) {
    auto group = places;
    GameRng r{s};
    sim::plans::list_sort_places(group, r, ranks);
    EXPECT_EQ(group[0].second, 2) << s;
    EXPECT_EQ(group[1].second, 0) << s;
    EXPECT_EQ(group[2].second, 1) << s;
  }
}

TEST(FamilySorts, EveryMemberIsTheOneCore) {
  // The key 3 occurs twice, so the sorts must also agree on the order of ties.
  const std::vector<int> keys{5, 3, 9, 1, 3};
  auto by_key = [](const std::vector<int>& k, std::size_t p, std::size_t e) { return k[p] - k[e]; };
  sim::plans::Indexes a{0, 1, 2, 3, 4}, b = a, c = a;
  GameRng ra{5}, rb{5}, rc{5};
  sim::plans::rand_sort(a, ra, keys, by_key);
  sim::plans::list_sort_4ba140(b, rb, keys, by_key);
  std::vector<std::size_t> core{0, 1, 2, 3, 4};
  GameRng rcore{5};
  rs::sort(core, rcore, [&](std::size_t p, std::size_t e) { return keys[p] - keys[e]; });
  sim::plans::rand_sort_rng(c, rc, keys,
                            [&](const std::vector<int>& k, GameRng&, std::size_t p, std::size_t e) { return k[p] - k[e]; });
  EXPECT_EQ(a, core);
  EXPECT_EQ(b, core);
  EXPECT_EQ(c, core);
  EXPECT_EQ(ra, rcore);
  EXPECT_EQ(rc, rcore);
}

}  // namespace
