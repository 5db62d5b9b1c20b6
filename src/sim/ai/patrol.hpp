#pragma once
// Gang patrols: a block grid cut into small groups, each grown in rings
// around its first block; and the attack-robbery goal, which patrols the
// target's blocks and then the blocks of the gang's own robbery candidates.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/ai/goal_tree.hpp"

namespace sim::ai::handlers {
class WorldHandlers;
}

namespace sim::ai::patrol {

using formats::save::objects::BitGrid;
using goal_tree::GoalNode;
using Xy = std::pair<std::int32_t, std::int32_t>;

// Moves at most n set cells of the source into the group.
void patrol_fill(BitGrid& source, BitGrid& group, std::int32_t n, bool ga23);
// The groups of at most n cells of a copy of the source, in the order made.
std::vector<BitGrid> patrol_orders_opt(const BitGrid& source, std::int32_t n, bool ga23);
std::vector<BitGrid> patrol_orders(const BitGrid& source, std::int32_t n);
// Groups of 8 over the target's blocks, then groups of 10 over the blocks
// of the tile positions.
std::vector<BitGrid> attack_robbery_with(const BitGrid& target, std::span<const Xy> positions, std::int32_t w,
                                         std::int32_t h, bool ga23);
std::vector<BitGrid> attack_robbery(const BitGrid& target, std::span<const Xy> positions, std::int32_t w,
                                    std::int32_t h);
// The handler of goal kind 54; always 2.
std::int32_t attack_robbery_world(handlers::WorldHandlers& ctx, GoalNode& node);

}  // namespace sim::ai::patrol
