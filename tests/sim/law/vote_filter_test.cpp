/*
 * Checks how the vote filter clears cells in a block grid, and the neutral and held counts and
 * candidate shares built on a small city. The first test runs a table of cases, each on a fresh
 * grid with every cell set, and compares the set of cleared cells. The second builds a four by two
 * city whose avenues and band lie outside it, so only block types and the gang's own grid affect
 * the counts.
 */
#include "sim/law/vote_filter.hpp"

#include <gtest/gtest.h>

#include <set>

#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/support/city_fx.hpp"

namespace {

using namespace fix_fx;
namespace vf = sim::law::vote_filter;
using Cell = std::pair<int, int>;  // column, row

// One bit per cell, rounded up to whole bytes: 4 x 3 cells take (12 + 7) / 8 = 2 bytes, so four
// spare bits are set too.
vf::BlockGrid full(std::uint32_t w, std::uint32_t h) {
  vf::BlockGrid g{w, h, std::vector<std::uint8_t>((w * h + 7) / 8, 0xFF)};
  return g;
}

TEST(VoteFilter, ClearsUncountedBlocksPairsAndTheBandCourse) {
  // The first band holds its starting row shifted left by one. An empty band list clears row 0, so
  // cases about types or pairs pass this one to keep the band out of their result.
  constexpr std::uint32_t off_grid = 3 << 1;  // a band starting at row H
  struct Case {
    const char* what;
    // Row by row, so index 5 in a grid four wide is column 1, row 1. The last case lists 11 types
    // for 12 blocks, which clears (3, 2).
    std::vector<std::uint32_t> types;
    // Column and row; {9, 9} lies outside the grid and clears nothing.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    // One entry per column, the second number being the row change within it. Starting at row 1, a
    // step of 1 in column 1 clears rows 1 and 2, and -2 in column 3 clears rows 2 to 0.
    std::vector<std::pair<std::uint32_t, std::int8_t>> bands;
    std::set<Cell> cleared;
  };
  const std::vector<std::uint32_t> ones(12, 1);
  for (const Case& c : {
           Case{"no bands: row 0", ones, {}, {}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
           Case{"band from row H: nothing", ones, {}, {{off_grid, 0}}, {}},
           Case{"band steps down and up",
                ones,
                {},
                {{1 << 1, 0}, {1, 1}, {0, 0}, {1, -2}},
                {{0, 1}, {1, 1}, {1, 2}, {2, 2}, {3, 2}, {3, 1}, {3, 0}}},
           Case{"a pair: its row and column",
                ones,
                {{1, 2}, {9, 9}},
                {{off_grid, 0}},
                {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {1, 0}, {1, 1}}},
           Case{"types 0, 25 to 33, 62 to 67 and past the list",
                {0, 1, 1, 1, 1, 30, 62, 34, 24, 68, 33},
                {},
                {{off_grid, 0}},
                {{0, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}}},
       }) {
    auto g = full(4, 3);
    vf::FilterMap f{c.types, c.pairs, c.bands, 4, 3};
    vf::election_block_filter(g, f);
    std::set<Cell> got;
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 4; ++k)
        if (!g.get(k, r)) got.insert({k, r});
    EXPECT_EQ(got, c.cleared) << c.what;
    EXPECT_EQ(g.count(), 12 - c.cleared.size()) << c.what;
  }
  // Cells outside a smaller grid are left alone.
  vf::BlockGrid small{2, 1, {0xC0}};
  vf::election_block_filter(small, vf::FilterMap{ones, {}, {{off_grid, 0}}, 4, 3});
  EXPECT_EQ(small.count(), 2u);
}

struct City {
  // These must follow the order of the add calls; the builder already fills slot 0.
  static constexpr ObjId GANG = 1, PLAIN = 2, VOTER = 3;
  World w;
  City() {
    Builder b;
    b.add(Class::Gang);
    b.add(Class::Plain);
    b.add(Class::Civilian);
    w = b.world();
    w.game.city = city_fx::city_of(4, 2).game.city;
    for (std::size_t i = 0; i < 8; ++i) w.game.city.blocks.get_mut(i)->block_type = 1;
    w.game.city.blocks.get_mut(0)->block_type = 0;   // held: still counted for the gang
    w.game.city.blocks.get_mut(7)->block_type = 25;  // neutral, not counting
    auto& c = w.game.city;
    c.avenue0_column = c.avenue0_row = c.avenue1_column = c.avenue1_row = 100;
    c.avenue2_column = c.avenue2_row = c.avenue3_column = c.avenue3_row = 100;
    w.game.chunk0.entries.resize(1);
    // Row 5 is past the city's two rows.
    w.game.chunk0.entries[0].v_0 = 5 << 1;
    w.gang_slots.resize(2);
    w.gang_slots[0].gang = GANG;
    w.gang_slots[1].gang = PLAIN;
    // The two leading bits are blocks 0 and 1 of the top row.
    w.obj_mut(GANG).data.get<Class::Gang>()->grid_b = {4, 2, formats::save::objects::GridBytes({0xC0})};
    auto* a = w.obj_mut(VOTER).data.actor();
    a->fear[0] = 100;
  }
};

// Blocks 2 to 6 are neutral: 0 and 1 are held and 7 does not count. The share is 112400 / 1792 =
// 62.7, cut to 62, leaving 38.
TEST(VoteFilter, NeutralBlocksAndTwoCandidateShares) {
  City c;
  const auto [neutral, held] = vf::neutral_blocks(c.w);
  EXPECT_EQ(neutral, 5);
  EXPECT_EQ(held, (std::array<std::int32_t, 8>{2}));
  EXPECT_FALSE(vf::two_candidate_shares_world(c.w, City::PLAIN));
  // Byte 128 - 50 = 78: (6 x 128 + 2 x 178) x 100 / (7 x 256).
  EXPECT_EQ(vf::two_candidate_shares_world(c.w, City::VOTER), std::make_pair(62, 38));
}

}  // namespace
