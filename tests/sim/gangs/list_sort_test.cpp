/*
 * Pins the list sort to reference results: the order, the number of draws and the final generator
 * state. The sort picks a pivot by a random draw, splits the rest with a ranking function and
 * recurses, so the way ties are ranked changes both the draws and the order of equal keys. One
 * test runs whole sorts, the other checks the split and a single recursive step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "sim/core/rng.hpp"
#include "sim/gangs/succession.hpp"

namespace {

namespace su = sim::gangs::succession;
using Item = std::pair<int, int>;  // key, id

su::Rank three_way(const Item& x, const Item& p) {
  return x.first < p.first ? su::Rank::Before : x.first == p.first ? su::Rank::With : su::Rank::After;
}
// Never answers With, so equal keys fall before the pivot and are sorted again: six equal keys
// cost 6 draws, where the three-way ranking needs one for 5000.
su::Rank two_way(const Item& x, const Item& p) { return x.first > p.first ? su::Rank::After : su::Rank::Before; }

// The end is left out in both directions, so range(19, -1, -1) runs from 19 down to 0. The step
// must not be 0.
std::vector<int> range(int from, int to, int step) {
  std::vector<int> v;
  for (int k = from; step > 0 ? k < to : k > to; k += step) v.push_back(k);
  return v;
}

// Gives repeating keys in a fixed order: modular(12, 31, 5) is 0, 1, 2, 3, 4, 0 and so on.
std::vector<int> modular(int n, int mul, int mod) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(i * mul % mod);
  return v;
}

// Expected draws, final states and orders from tests/sim/gangs/list_sort_reference.py
// (seed 12345); an empty id list stands for "the input reversed".
TEST(ListSort, DrawsAndOrderAsTheReference) {
  struct Case {
    std::string name;
    std::vector<int> keys;
    bool three;
    std::uint64_t draws;
    std::uint32_t state;
    std::vector<int> ids;
  };
  const std::vector<Case> cases = {
      {"empty", {}, true, 0, 12345, {}},
      {"one", {5}, true, 0, 12345, {0}},
      {"two equal", {3, 3}, true, 1, 2644521496u, {1, 0}},
      {"sorted", range(0, 20, 1), true, 18, 669570763u, range(0, 20, 1)},
      {"reversed", range(20, 0, -1), true, 18, 669570763u, range(19, -1, -1)},
      {"mixed", modular(40, 7919, 13), true, 15, 2772357694u,
       {26, 39, 13, 0, 20, 33, 7, 1, 27, 14, 21, 8, 34, 2, 28, 15, 35, 9, 22, 3,
        29, 16, 36, 23, 10, 17, 4, 30, 37, 24, 11, 5, 31, 18, 12, 25, 38, 6, 32, 19}},
      {"equal 5000", std::vector<int>(5000, 7), true, 1, 2644521496u, range(4999, -1, -1)},
      {"two-way equal", std::vector<int>(6, 1), false, 6, 3681394607u, {2, 1, 4, 3, 0, 5}},
      {"two-way mixed", modular(12, 31, 5), false, 11, 980411738u, {0, 5, 10, 11, 6, 1, 2, 7, 3, 8, 4, 9}},
  };
  for (const auto& c : cases) {
    std::vector<Item> in;
    // The id is the input position, which tells equal keys apart in the result.
    for (std::size_t i = 0; i < c.keys.size(); ++i) in.emplace_back(c.keys[i], static_cast<int>(i));
    sim::core::rng::GameRng rng{12345};
    const auto out = c.three ? su::list_sort(in, three_way, rng) : su::list_sort(in, two_way, rng);
    EXPECT_EQ(rng.drawn, c.draws) << c.name;
    EXPECT_EQ(rng.state, c.state) << c.name;
    std::vector<int> ids, keys;
    for (const auto& [k, id] : out) {
      ids.push_back(id);
      keys.push_back(k);
    }
    EXPECT_EQ(ids, c.ids) << c.name;
    auto sorted = c.keys;
    std::sort(sorted.begin(), sorted.end());
    // Checks the order of the keys without relying on the reference ids.
    EXPECT_EQ(keys, sorted) << c.name;
  }
}

TEST(ListSort, PartitionAndTheRecursiveStep) {
  const std::vector<Item> in = {{1, 0}, {5, 1}, {3, 2}, {1, 3}, {3, 4}, {9, 5}};
  // Each part comes out in reverse input order, and the pivot, id 9, is in none of them.
  const auto parts = su::partition(std::span<const Item>(in), Item{3, 9}, three_way);
  EXPECT_EQ(parts.before, (std::vector<Item>{{1, 3}, {1, 0}}));
  EXPECT_EQ(parts.after, (std::vector<Item>{{9, 5}, {5, 1}}));
  EXPECT_EQ(parts.with, (std::vector<Item>{{3, 4}, {3, 2}}));
  // n = 3 and a draw of 32767 take the second element as the pivot; with
  // Before and After both empty it goes to the front of After.
  sim::core::rng::GameRng rng{0};
  while (sim::core::rng::GameRng{rng.state}.next() != 32767) rng.next();
  // The loop tries each draw on a copy, so this is the state just before the 32767. Building the
  // generator anew also restarts its draw count.
  const std::uint32_t at = rng.state;
  rng = sim::core::rng::GameRng{at};
  const auto out = su::sort_rec(std::vector<Item>{{2, 0}, {2, 1}, {2, 2}}, three_way, rng);
  // Ids 2 and 0 tie with the pivot and come reversed; the pivot, id 1, follows them from After.
  EXPECT_EQ(out, (std::vector<Item>{{2, 2}, {2, 0}, {2, 1}}));
  EXPECT_EQ(rng.drawn, 1u);
}

}  // namespace
