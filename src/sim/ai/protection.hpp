#pragma once
// The protection goals of a computer gang: collecting protection over its
// blocks, pricing it from the attitude of the businesses' controllers,
// selling businesses that lose money and closed empty land, and the goal
// that adds the selling goals.
#include <cstdint>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/ai/goal_tree.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::ai::handlers {
class WorldHandlers;
}

namespace sim::ai::protection {

using formats::save::objects::BitGrid;
using goal_tree::GoalNode;
using goal_tree::GoalTree;
using handlers::WorldHandlers;

// The handler of goal kinds 7, 8, 13, 18, 19 and 21; 0 for any other kind.
std::int32_t run(WorldHandlers& ctx, GoalTree& tree, GoalNode& node);
std::int32_t protection(WorldHandlers& ctx, GoalTree& tree, GoalNode& node);
std::int32_t collect_protection(WorldHandlers& ctx, GoalNode& node);
// The gang's own blocks on a grid of the city's size.
BitGrid collect_grid(const world::World& world, std::uint32_t slot);
std::int32_t increase_protection(WorldHandlers& ctx, GoalNode& node);
std::int32_t sell_business(WorldHandlers& ctx, GoalNode& node);
// The packed positions (x | y << 16) of the gang's businesses that lose money.
std::vector<std::uint32_t> businesses_to_sell(const world::World& world, std::uint32_t slot);
std::int32_t sell_empty_land(WorldHandlers& ctx, GoalNode& node);
// (block, tile) of the closed empty land the gang controls, column by column.
std::vector<std::pair<std::uint32_t, std::uint32_t>> empty_land_for_sale(const world::World& world, std::uint32_t slot);
std::int32_t dump_assets(WorldHandlers& ctx, GoalTree& tree, GoalNode& node);

// 128 + floor((hostility - fear) / 2) of an actor towards gang g; 128 otherwise.
std::uint8_t attitude(const world::World& world, world::object::ObjId object, std::uint32_t g);

}  // namespace sim::ai::protection
