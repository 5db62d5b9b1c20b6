#include "sim/ai/officials.hpp"

#include <utility>

namespace sim::ai::officials {

bool add_child(goal_tree::GoalTree& tree, goal_tree::GoalNode& node, goal_tree::GoalNode&& child) {
  if (node.children.size() < goal_tree::MAX_CHILDREN) {
    node.children.push_back(std::move(child));
    return true;
  }
  tree.delete_opt(std::move(child), goal_tree::fix_ga14());
  return false;
}

}  // namespace sim::ai::officials
