/*
 * Lists payloads in pre-order by pushing each node's children last to first, so the first child is
 * popped before its siblings.
 */
#include "sim/world/tree_links.hpp"

namespace sim::world::tree_links {

void data_bytes(const TreeNode& root, std::vector<Payload>& out) {
  std::vector<const TreeNode*> stack{&root};
  while (!stack.empty()) {
    const TreeNode* n = stack.back();
    stack.pop_back();
    out.push_back(n->head.params);
    for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(&*it);
  }
}

}  // namespace sim::world::tree_links
