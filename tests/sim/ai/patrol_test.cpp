/*
 * Checks how blocks are split into patrol groups and how those groups become jobs. A group starts
 * at the first set cell, searching column by column, and grows through square rings around the
 * cell one step below and to the right until it is full. Robbery attacks group the target's blocks
 * first, then the blocks of the candidate positions. The world version turns the groups into jobs
 * with serial numbers.
 */
#include "sim/ai/patrol.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ai_fx.hpp"
#include "sim/world/grid.hpp"

namespace {

namespace pt = sim::ai::patrol;
using ai_fx::BitGrid;
using Cells = std::vector<std::pair<int, int>>;

// Cells come out by x and then by y, so expected lists must be written in that order for the
// comparisons to hold.
Cells cells_of(const BitGrid& g) {
  Cells out;
  for (int x = 0; x < static_cast<int>(g.w); ++x)
    for (int y = 0; y < static_cast<int>(g.h); ++y)
      if (sim::world::gbit(g, x, y)) out.emplace_back(x, y);
  return out;
}
std::vector<std::size_t> sizes(const std::vector<BitGrid>& groups) {
  std::vector<std::size_t> out;
  for (const auto& g : groups) out.push_back(cells_of(g).size());
  return out;
}

TEST(PatrolOrders, GroupsGrownInRingsAndColumnZero) {
  Cells twenty;
  for (int i = 0; i < 20; ++i) twenty.emplace_back(1 + i % 5, i / 5);
  struct Case {
    const char* name;
    Cells source;
    std::int32_t n;
    bool ga23;
    std::vector<std::size_t> want;
  };
  // Without GA23 the rings pass over column 0, so a cell there can join a group just as its first
  // cell: three cells make three groups. {0, 0} still reaches {1, 1}, which is the centre of its
  // rings and lies in column 1.
  const std::vector<Case> cases = {
      {"20 cells in groups of 8", twenty, 8, false, {8, 8, 4}},
      {"empty source", {}, 8, false, {}},
      {"column 0 only, GA23 off: one group a cell", {{0, 1}, {0, 2}, {0, 5}}, 8, false, {1, 1, 1}},
      {"column 0 only, GA23 on: grown together", {{0, 1}, {0, 2}, {0, 5}}, 8, true, {3}},
      {"group size 2 takes the cell below-right", {{0, 0}, {1, 1}}, 2, false, {2}},
  };
  for (const auto& c : cases) {
    BitGrid g = ai_fx::tiles(10, 8, {});
    for (auto [x, y] : c.source) sim::world::gset(g, x, y);
    const BitGrid before = g;
    const auto groups = pt::patrol_orders_opt(g, c.n, c.ga23);
    EXPECT_EQ(sizes(groups), c.want) << c.name;
    EXPECT_EQ(cells_of(g), cells_of(before)) << c.name;  // the caller's grid stays
    std::size_t total = 0;
    for (const auto& x : groups) total += cells_of(x).size();
    // A single lost or doubled cell would change this sum; the first case gives 8 + 8 + 4 = 20.
    EXPECT_EQ(total, c.source.size()) << c.name;
  }
}

TEST(PatrolFill, TheFirstCellByColumnsThenTheRingsAroundItsDiagonal) {
  BitGrid src = ai_fx::tiles(10, 8, {{3, 0}, {2, 5}, {4, 2}, {9, 7}});
  BitGrid group = ai_fx::tiles(10, 8, {});
  // Filling moves cells: what enters the group leaves the source, so both grids are checked.
  pt::patrol_fill(src, group, 2, false);
  // First by columns: (2, 5); centre (3, 6): ring 1 holds nothing, ring 2 (4, 4)? no; (4, 2) at ring 4 before (3, 0) at ring 6.
  EXPECT_EQ(cells_of(group), (Cells{{2, 5}, {4, 2}}));
  EXPECT_EQ(cells_of(src), (Cells{{3, 0}, {9, 7}}));
}

TEST(AttackRobbery, TargetGroupsOfEightThenCandidateBlocksOfTen) {
  BitGrid target = ai_fx::tiles(10, 8, {});
  for (int i = 0; i < 9; ++i) sim::world::gset(target, 1 + i, 3);
  // Positions are tiles, five to a block: (6, 6) and (8, 7) fall in block (1, 1), and (21, 30) in
  // (4, 6). (2000, 2000) would be block (400, 400), off the grid, and is left out.
  const std::vector<pt::Xy> positions = {{6, 6}, {8, 7}, {21, 30}, {2000, 2000}};
  const auto groups = pt::attack_robbery_with(target, positions, 10, 8, false);
  ASSERT_EQ(sizes(groups), (std::vector<std::size_t>{8, 1, 2}));
  EXPECT_EQ(cells_of(groups[2]), (Cells{{1, 1}, {4, 6}}));  // two candidates of block (1, 1) make one block
  EXPECT_TRUE(pt::attack_robbery(ai_fx::tiles(10, 8, {}), {}, 10, 8).empty());
}

TEST(AttackRobberyWorld, PatrolJobsTwoSerialsEachTheParameterLowered) {
  struct Case {
    const char* name;
    std::uint8_t target;
    Cells presence;
    std::size_t jobs;
  };
  for (const auto& c : {Case{"no target record, no candidates", 15, {}, 0},
                        Case{"the target's blocks", 1, {{1, 1}, {2, 1}, {3, 3}}, 1}}) {
    ai_fx::Gangs f;
    auto ctx = f.context();
    // A target beyond the end of the list is left without a record, which must lead to no jobs
    // rather than a failure.
    if (c.target < ctx.extra.intel.size()) {
      ctx.extra.intel[c.target].presence = ai_fx::tiles(40, 32, {});
      for (auto [x, y] : c.presence) sim::world::gset(ctx.extra.intel[c.target].presence, x, y);
    }
    ai_fx::GoalNode node;
    node.kind = 54;
    node.serial = 9;
    node.data[0] = c.target;
    node.job_tag = 0;
    const auto serial = f.w.order_serial;
    const auto rng = f.w.rng;
    EXPECT_EQ(pt::attack_robbery_world(ctx, node), 2) << c.name;
    EXPECT_EQ(node.job_tag, 255) << c.name;
    EXPECT_FALSE(node.waiting) << c.name;
    EXPECT_EQ(f.w.rng, rng) << c.name;  // no business to test for the street
    ASSERT_EQ(ctx.jobs.size(), c.jobs) << c.name;
    // Each job takes two serials in a row, and the cast keeps the sum within 16 bits should the
    // counter wrap.
    EXPECT_EQ(f.w.order_serial, static_cast<std::uint16_t>(serial + 2 * c.jobs)) << c.name;
    for (const auto& j : ctx.jobs) {
      EXPECT_EQ(j.crime, 14);
      EXPECT_EQ(j.men, 2);
      EXPECT_EQ(j.bonus, -1);
      EXPECT_EQ(j.node, 9);
      // The tile (-1, -1) marks no single place; the blocks to patrol are in the job's area.
      EXPECT_EQ(j.pos, sim::world::Pos::at(-1, -1, 48, 48));
      EXPECT_EQ(j.serial2, static_cast<std::uint16_t>(j.serial + 1));
      ASSERT_TRUE(j.area);
      EXPECT_EQ(cells_of(*j.area), c.presence);
    }
  }
}

}  // namespace
