/*
 * Moves a gang's goal tree between its saved record and its working form, and plays one turn on
 * it. A turn loads and numbers the tree, lifts the root out, expands it against a handler context,
 * puts it back and stores it, then links the new order serials. A node's place in pre-order ties
 * these steps together: the numbering, the key list given to the store and the first index of a
 * serial link all count nodes in that order. The walks here keep their own stacks, so tree depth
 * does not become call depth.
 */
#include "sim/ai/tree_turn.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/ai/gang_intel.hpp"
#include "sim/core/divergence.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::tree_turn {

namespace {

using world::object::Class;
namespace rec = formats::save::objects::person;

// The reader nests one level for each node's children, starting at the
// gang's tree root; no level is entered around it.
constexpr std::uint32_t LEVELS_AROUND_TREE = 0;

// A slot past the table, an object id past the object list and an object of another class all end
// as a null pointer here, so the one fatal check covers all three and callers never test the
// result.
rec::Gang& gang_mut(world::World& w, std::uint32_t slot) {
  auto* g = slot < w.gang_slots.size() && w.gang_slots[slot].gang < w.objects.size()
                ? w.obj_mut(w.gang_slots[slot].gang).data.get<Class::Gang>()
                : nullptr;
  if (!g) base::fatal("internal error: entered unreachable code: gang slot holds a gang");
  return *g;
}

const rec::Gang& gang_of(const world::World& w, std::uint32_t slot) {
  const auto* g = slot < w.gang_slots.size() && w.gang_slots[slot].gang < w.objects.size()
                      ? w.obj(w.gang_slots[slot].gang).data.get<Class::Gang>()
                      : nullptr;
  if (!g) base::fatal("internal error: entered unreachable code: gang slot holds a gang");
  return *g;
}

// Pre-order walk with a stack of its own.
template <class Node, class Visit>
void pre_order(Node& root, Visit&& visit) {
  std::vector<Node*> stack{&root};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    visit(*n);
    // Children go on in reverse so that the first one is popped first: a root with children A and
    // B, where A has child A1, is visited as root, A, A1, B. The stack holds pointers into the
    // children vectors, so a visitor must not resize one that still has nodes waiting.
    for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(&*it);
  }
}

}  // namespace

std::size_t max_tree_depth() { return formats::save::objects::MAX_DEPTH - LEVELS_AROUND_TREE; }

// The root counts as 1, so a lone node gives 1 and a root with a grandchild gives 3. This is the
// same scale the store uses for its limit.
std::size_t depth_of(const GoalNode& root) {
  std::size_t deepest = 0;
  std::vector<std::pair<const GoalNode*, std::size_t>> stack{{&root, 1}};
  while (!stack.empty()) {
    const auto [n, d] = stack.back();
    stack.pop_back();
    deepest = std::max(deepest, d);
    for (const GoalNode& c : n->children) stack.emplace_back(&c, d + 1);
  }
  return deepest;
}

GoalNode goal_node(const rec::TreeNode& saved) {
  GoalNode root;
  std::vector<std::pair<const rec::TreeNode*, GoalNode*>> stack{{&saved, &root}};
  while (!stack.empty()) {
    const auto [from, to] = stack.back();
    stack.pop_back();
    to->data = from->head.params;
    to->serial = static_cast<std::int32_t>(from->head.number);
    // Keys are not part of the saved form; they stay 0 until number_nodes runs over the finished
    // tree.
    to->key = 0;
    to->kind = static_cast<std::uint8_t>(from->head.kind_word & 0xFF);
    to->waiting = from->head.waiting != 0;
    to->always_run = from->head.always_run != 0;
    to->job_tag = from->head.job_tag;
    // The vector gets its full size before any child's address is taken; growing it afterwards
    // would leave the pointers on the stack dangling.
    to->children.resize(from->children.size());
    for (std::size_t i = 0; i < from->children.size(); ++i) stack.emplace_back(&from->children[i], &to->children[i]);
  }
  return root;
}

// Mirrors goal_node, but key and order_serials have no field to go to: the store passes the keys
// separately, and the turn turns the serials into links.
rec::TreeNode tree_node(const GoalNode& node) {
  rec::TreeNode root;
  std::vector<std::pair<const GoalNode*, rec::TreeNode*>> stack{{&node, &root}};
  while (!stack.empty()) {
    const auto [from, to] = stack.back();
    stack.pop_back();
    to->head.params = from->data;
    to->head.number = static_cast<std::uint32_t>(from->serial);
    to->head.f_18 = 0;
    to->head.kind_word = from->kind;
    to->head.waiting = from->waiting ? 1 : 0;
    to->head.always_run = from->always_run ? 1 : 0;
    to->head.job_tag = from->job_tag;
    to->children.resize(from->children.size());
    for (std::size_t i = 0; i < from->children.size(); ++i) stack.emplace_back(&from->children[i], &to->children[i]);
  }
  return root;
}

void number_nodes(const world::World& w, ObjId gang, GoalNode& node, std::uint32_t& counter) {
  pre_order(node, [&](GoalNode& n) {
    // The links are looked up under the node's number before the counter moves. Starting from 0,
    // the root is looked up as 0 and gets key 1, and its first child is looked up as 1 and gets
    // key 2.
    if (n.kind == 40) n.set_word(1, static_cast<std::int32_t>(w.a_case_node_tag(gang, counter)));
    if (n.kind == 36) n.set_word(0, static_cast<std::int32_t>(w.bribe_node_tag(gang, counter)));
    counter += 1;
    n.key = static_cast<std::int32_t>(counter);
  });
}

GoalTree goal_tree(const world::World& w, std::uint32_t slot) {
  const rec::Gang& g = gang_of(w, slot);
  GoalTree t;
  t.present = g.tree.kind_flags;
  for (std::size_t k = 0; k < goal_tree::KINDS; ++k) {
    std::uint32_t v = 0;
    // The counts are saved as four bytes each, lowest first: bytes 44, 1, 0, 0 give 44 + 256 =
    // 300.
    for (std::size_t b = 0; b < 4; ++b) v |= std::uint32_t{g.node_counts[4 * k + b]} << (8 * b);
    t.counts[k] = static_cast<std::int32_t>(v);
  }
  t.serial = static_cast<std::int32_t>(g.tree.next_number);
  if (g.tree.root) {
    t.root = goal_node(*g.tree.root);
    std::uint32_t counter = 0;
    number_nodes(w, w.gang_slots[slot].gang, *t.root, counter);
  }
  return t;
}

void store_goal_tree(world::World& w, std::uint32_t slot, GoalTree& tree) {
  const ObjId gang = w.gang_slots.at(slot).gang;
  (void)gang_of(w, slot);
  if (!tree.root) {
    w.store_tree(gang, std::nullopt, {});
  } else {
    // Drop what a saved tree may not nest.
    const std::size_t room = max_tree_depth();
    std::vector<std::pair<GoalNode*, std::size_t>> stack{{&*tree.root, 1}};
    while (!stack.empty()) {
      const auto [n, d] = stack.back();
      stack.pop_back();
      // Nodes at the limit stay and lose their children. With room for 3, the root is at 1, its
      // child at 2 and its grandchild at 3, and whatever hangs below the grandchild goes.
      if (d >= room) {
        // The children are moved to a local list first, so the node is already childless while
        // delete_node works on the tree. The note is hit once for each child removed here, not for
        // each node beneath it.
        std::vector<GoalNode> gone = std::move(n->children);
        n->children.clear();
        for (GoalNode& c : gone) {
          core::divergence::hit(NOTE_TOO_DEEP);
          tree.delete_node(std::move(c));
        }
        continue;
      }
      for (GoalNode& c : n->children) stack.emplace_back(&c, d + 1);
    }
    // The keys run in pre-order over the trimmed tree, so the list matches the nodes handed over
    // beside it. A loaded node still carries the key of its old place, even if it now stands
    // elsewhere.
    std::vector<std::uint32_t> keys;
    pre_order(std::as_const(*tree.root), [&](const GoalNode& n) { keys.push_back(static_cast<std::uint32_t>(n.key)); });
    w.store_tree(gang, tree_node(*tree.root), keys);
  }
  // These fields are written even when no root is left. The counts are taken last, after any
  // trimming.
  auto& g = gang_mut(w, slot);
  g.tree.kind_flags = tree.present;
  g.tree.next_number = static_cast<std::uint32_t>(tree.serial);
  g.node_counts = goal_tree::saved_counts(tree);
}

formats::save::objects::BitGrid tile_marks(const world::World& w) {
  std::uint32_t tw = 200, th = 160;
  // Up to 40 by 32 blocks the grid has a fixed size of 200 by 160; beyond either limit both sides
  // follow the city at 5 tiles a block, so 45 by 20 blocks give 225 by 100. Negative sizes are
  // held at 0 before they can wrap.
  if (!(w.city_width() < 41 && w.city_height() < 33)) {
    tw = 5 * static_cast<std::uint32_t>(std::max(w.city_width(), 0));
    th = 5 * static_cast<std::uint32_t>(std::max(w.city_height(), 0));
  }
  formats::save::objects::BitGrid g;
  g.w = tw;
  g.h = th;
  g.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>(std::uint64_t{tw} * th / 8, 0));
  return g;
}

TreeTurn tree_turn_with(world::World& w, std::uint32_t slot, const TurnOptions& options) {
  TreeTurn out;
  GoalTree tree = goal_tree(w, slot);
  tree.ga14 = options.ga14;
  // Without a root the turn ends before the intelligence update, and nothing is written back.
  if (!tree.root) {
    out.no_tree = true;
    return out;
  }
  auto intel = gang_intel::intel_update_world(w, slot);
  handlers::WorldHandlers ctx(w, slot, std::move(intel), tile_marks(w), options);
  // The root is held apart from the tree during the expansion, since expand takes both. A
  // moved-from optional still counts as filled, hence the reset. The root must be back in place
  // before the store, which would otherwise save an empty tree.
  GoalNode root = std::move(*tree.root);
  tree.root.reset();
  out.root_status = static_cast<std::uint8_t>(goal_tree::expand(tree, root, ctx));
  out.ran = std::move(ctx.ran);
  out.unhandled = std::move(ctx.unhandled);
  out.jobs = std::move(ctx.jobs);
  out.extra = std::move(ctx.extra);
  out.further = std::move(ctx.further);
  tree.root = std::move(root);
  store_goal_tree(w, slot, tree);
  // The order serials of each node, after the highest place already used.
  const ObjId gang = w.gang_slots[slot].gang;
  std::size_t nodes = 0;
  pre_order(std::as_const(*tree.root), [&](const GoalNode&) { ++nodes; });
  std::vector<std::uint32_t> next(nodes, 0);
  // Read after the store, when the links are in line with the new places. If a node's links hold
  // second indices 0 to 2, its next is 3 and new serials take 3, 4 and so on; a node with none
  // starts at 0.
  for (const auto& l : w.obj(gang).links)
    if (l.field == SERIAL_LINK && l.at[0] < nodes) next[l.at[0]] = std::max(next[l.at[0]], l.at[1] + 1);
  std::vector<world::object::Link> added;
  std::uint32_t n = 0;
  pre_order(std::as_const(*tree.root), [&](const GoalNode& node) {
    const std::uint32_t first = next[n];
    for (std::size_t k = 0; k < node.order_serials.size(); ++k)
      added.push_back(world::object::Link{SERIAL_LINK,
                                          {n, first + static_cast<std::uint32_t>(k), 0},
                                          world::object::Unresolved{node.order_serials[k], world::object::Lookup::Ignored}});
    ++n;
  });
  if (!added.empty()) {
    auto& links = w.obj_mut(gang).links;
    links.insert(links.end(), added.begin(), added.end());
  }
  return out;
}

TreeTurn tree_turn(world::World& w, std::uint32_t slot) { return tree_turn_with(w, slot, TurnOptions{}); }

}  // namespace sim::ai::tree_turn
