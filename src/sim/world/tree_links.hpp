#pragma once
// Walks of a gang's goal tree in node-number order (pre-order: a node, then
// its children in order). The walks keep their own stack, so a deep tree
// does not deepen the call stack.
#include <array>
#include <cstdint>
#include <vector>

#include "formats/save/objects/person_tree.hpp"

namespace sim::world::tree_links {

using formats::save::objects::person::TreeNode;

// A node's two payload words: +0x8 and +0xC of its record.
using Payload = std::array<std::uint8_t, 8>;
inline std::uint32_t word1(const Payload& p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
inline std::uint32_t word2(const Payload& p) {
  return std::uint32_t{p[4]} | std::uint32_t{p[5]} << 8 | std::uint32_t{p[6]} << 16 | std::uint32_t{p[7]} << 24;
}
inline void set_word1(Payload& p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void set_word2(Payload& p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[4 + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline std::uint8_t kind(const TreeNode& n) { return static_cast<std::uint8_t>(n.head.kind_word & 0xFF); }

// Calls visit(number, node) for every node in node-number order, numbering
// from `counter` (left one past the last number). The visitor may change the
// node; the children it leaves are walked next.
template <class Visit>
void each_node_mut(TreeNode& root, std::uint32_t& counter, Visit&& visit) {
  std::vector<TreeNode*> stack{&root};
  while (!stack.empty()) {
    TreeNode* n = stack.back();
    stack.pop_back();
    visit(counter++, *n);
    for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(&*it);
  }
}

// Appends every node's payload in node-number order.
void data_bytes(const TreeNode& root, std::vector<Payload>& out);

}  // namespace sim::world::tree_links
