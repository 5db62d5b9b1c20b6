#pragma once
// A computer gang's tree turn: the goal tree loaded from the gang's record
// and numbered, the intelligence brought up to date, the tree expanded once
// through the handler context, stored back, and each node's order serials
// recorded as the gang's links.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/save/objects/person_tree.hpp"
#include "sim/ai/goal_tree.hpp"
#include "sim/ai/handlers.hpp"
#include "sim/ai/jobs.hpp"
#include "sim/ai/turn_options.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::ai::tree_turn {

using goal_tree::GoalNode;
using goal_tree::GoalTree;
using world::object::ObjId;

inline constexpr std::string_view NOTE_TOO_DEEP = "tree store: goal nodes below the save reader's nesting limit dropped";
inline constexpr std::string_view SERIAL_LINK = world::link_names::TREE_NODE_AT_20;

struct TreeTurn {
  std::vector<std::uint8_t> ran;
  std::vector<std::uint8_t> unhandled;
  std::vector<jobs::AiOrder> jobs;
  handlers::Extra extra;
  std::vector<handlers::Further> further;
  bool no_tree = false;
  std::uint8_t root_status = 0;
};

TreeTurn tree_turn_with(world::World& world, std::uint32_t slot, const TurnOptions& options);
TreeTurn tree_turn(world::World& world, std::uint32_t slot);

// The gang's tree, loaded and numbered.
GoalTree goal_tree(const world::World& world, std::uint32_t slot);
// Writes the tree back into the gang's record and brings its links in line;
// nodes deeper than a saved tree may nest are dropped first.
void store_goal_tree(world::World& world, std::uint32_t slot, GoalTree& tree);

GoalNode goal_node(const formats::save::objects::person::TreeNode& saved);
formats::save::objects::person::TreeNode tree_node(const GoalNode& node);
// Numbers a subtree in pre-order from `counter` (key = number + 1) and
// resolves the bribe and court-case words from the gang's links.
void number_nodes(const world::World& world, ObjId gang, GoalNode& node, std::uint32_t& counter);

// The deepest path of nodes a stored tree may hold and still load.
std::size_t max_tree_depth();
// The number of nodes on the deepest path.
std::size_t depth_of(const GoalNode& root);

// The tile mark grid of a turn.
formats::save::objects::BitGrid tile_marks(const world::World& world);

}  // namespace sim::ai::tree_turn
