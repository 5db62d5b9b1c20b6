#pragma once
// The small goal-tree operation the officials', courts', bribes' and
// election goals attach their expanded children with.
#include "sim/ai/goal_tree.hpp"

namespace sim::ai::officials {

// Appends the child when the node has at most 19 children; otherwise
// deletes it under the current deletion rule. Whether it was appended.
bool add_child(goal_tree::GoalTree& tree, goal_tree::GoalNode& node, goal_tree::GoalNode&& child);

}  // namespace sim::ai::officials
