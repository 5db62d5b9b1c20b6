/*
 * Turns grids of blocks into patrol orders. patrol_orders_opt peels groups off a working copy,
 * each by one patrol_fill call that clears the cells it takes, so no cell lands in two groups of
 * the same grid. attack_robbery_world gathers the target's blocks and the robbery candidates, has
 * both cut into groups, and queues one order per group.
 */
#include "sim/ai/patrol.hpp"

#include <algorithm>

#include "sim/ai/block_orders.hpp"
#include "sim/ai/handlers.hpp"
#include "sim/ai/rob.hpp"
#include "sim/map/territory.hpp"
#include "sim/plans/areas.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::patrol {

namespace {

constexpr std::uint8_t PATROL = 14;

bool any_cell(const BitGrid& g) {
  const std::uint64_t n = std::uint64_t{g.w} * g.h;
  for (const std::size_t k : map::territory::set_bits(g)) return k < n;
  return false;
}

BitGrid empty_like(const BitGrid& g) {
  BitGrid e = g;
  e.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>(g.data.size(), 0));
  return e;
}

}  // namespace

void patrol_fill(BitGrid& source, BitGrid& group, std::int32_t n, bool ga23) {
  const std::int32_t w = world::width_of(source), h = world::height_of(source);
  std::int32_t cx = w, cy = h;
  bool found = false;
  // Columns are scanned from x = 0, each from y = 0. The first set cell opens the group, and the
  // centre handed to the ring walk is one past it on both axes: cell (4, 2) gives (5, 3).
  for (std::int32_t x = 0; x < w && !found; ++x)
    for (std::int32_t y = 0; y < h; ++y)
      if (world::gbit(source, x, y)) {
        world::gclear(source, x, y);
        world::gset(group, x, y);
        --n;
        cx = x + 1;
        cy = y + 1;
        found = true;
        break;
      }
  // Without ga23 the rings pass over column 0, so a cell there enters a group only as its opening
  // cell.
  const std::int32_t left = ga23 ? 0 : 1;
  map::territory::ring_walk(cx, cy, std::max(w, 0), std::max(h, 0), [&](std::int32_t x, std::int32_t y) {
    // Positions off the grid are skipped without ending the walk, and must be caught before gbit
    // reads them.
    if (x < left || y < 0 || x >= w || y >= h) return true;
    if (n < 1) return false;
    if (world::gbit(source, x, y)) {
      --n;
      world::gclear(source, x, y);
      world::gset(group, x, y);
    }
    return true;
  });
}

std::vector<BitGrid> patrol_orders_opt(const BitGrid& source, std::int32_t n, bool ga23) {
  BitGrid copy = source;
  std::vector<BitGrid> out;
  // Each pass takes at least the opening cell, so the copy empties and the loop ends; 20 cells
  // with n = 8 make three groups or more.
  while (any_cell(copy)) {
    BitGrid group = empty_like(copy);
    patrol_fill(copy, group, n, ga23);
    if (!any_cell(group)) break;
    out.push_back(std::move(group));
  }
  return out;
}

std::vector<BitGrid> patrol_orders(const BitGrid& source, std::int32_t n) { return patrol_orders_opt(source, n, false); }

std::vector<BitGrid> attack_robbery_with(const BitGrid& target, std::span<const Xy> positions, std::int32_t w,
                                         std::int32_t h, bool ga23) {
  std::vector<BitGrid> groups = patrol_orders_opt(target, 8, ga23);
  if (positions.empty()) return groups;
  BitGrid blocks = plans::galloc(w, h);
  // Positions in the same block set the same bit, so that block is entered once however many
  // candidates it has.
  for (const auto& [x, y] : positions) world::gset(blocks, world::block_of(x), world::block_of(y));
  for (auto& g : patrol_orders_opt(blocks, 10, ga23)) groups.push_back(std::move(g));
  return groups;
}

std::vector<BitGrid> attack_robbery(const BitGrid& target, std::span<const Xy> positions, std::int32_t w,
                                    std::int32_t h) {
  return attack_robbery_with(target, positions, w, h, false);
}

std::int32_t attack_robbery_world(handlers::WorldHandlers& ctx, GoalNode& node) {
  // The tag drops by one on each call; 0 wraps to 255, which reaches the orders as bonus -1.
  node.job_tag = static_cast<std::uint8_t>(node.job_tag - 1);
  const std::uint8_t t = node.data[0];
  BitGrid target;
  // An index without intel gets an empty grid: it yields no target groups, but the candidates'
  // blocks are still patrolled.
  if (t < ctx.extra.intel.size()) {
    target = ctx.extra.intel[t].presence;
  } else {
    const auto [bw, bh] = block_orders::rule_blocks(ctx.world);
    target = plans::galloc(bw, bh);
  }
  const auto candidates = rob::rob_candidates_world_with(ctx.world, ctx.slot, ctx.options.ga16, false);
  std::vector<Xy> positions;
  positions.reserve(candidates.size());
  for (const auto& c : candidates) positions.emplace_back(c.x, c.y);
  const auto groups =
      attack_robbery_with(target, positions, ctx.world.city_width(), ctx.world.city_height(), ctx.options.ga23);
  for (const BitGrid& g : groups) {
    jobs::AiOrder o;
    o.area = g;
    o.node = node.serial;
    o.bonus = static_cast<std::int8_t>(node.job_tag);
    o.pos = world::Pos::at(-1, -1, 48, 48);
    o.crime = PATROL;
    o.men = 2;
    ctx.push_block_order(std::move(o));
  }
  return goal_tree::DONE;
}

}  // namespace sim::ai::patrol
