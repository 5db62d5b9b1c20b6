/*
 * Grows, runs and tears down a tree of goals held by value. expand walks a node's children depth
 * first, removes finished ones, empties the list on a failure, and may then hand the node to
 * Handlers::run, which can add children through make_child and so re-enter expand. Nodes are
 * counted in new_node and uncounted in delete_opt, so a node dropped any other way would leave its
 * kind counted.
 */
#include "sim/ai/goal_tree.hpp"

#include <cstring>
#include <utility>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "formats/tables/exe.hpp"

namespace sim::ai::goal_tree {

namespace {

bool counted(std::uint8_t kind) { return kind < KINDS; }

// The child is moved out, expanded and put back in the same slot, so index i must still be valid
// when expand returns; until then the slot holds a moved-from node.
std::int32_t expand_at(GoalTree& tree, GoalNode& parent, std::size_t i, Handlers& h) {
  GoalNode child = std::move(parent.children[i]);
  const std::int32_t st = expand(tree, child, h);
  parent.children[i] = std::move(child);
  return st;
}

void drop_at(GoalTree& tree, GoalNode& parent, std::size_t i) {
  GoalNode child = std::move(parent.children[i]);
  parent.children.erase(parent.children.begin() + static_cast<std::ptrdiff_t>(i));
  tree.delete_node(std::move(child));
}

// The child is expanded before it is attached, so during that first run it is not yet in
// parent.children. When 20 children are already there a running child is deleted, yet the caller
// still gets RUNNING.
std::int32_t make(GoalTree& tree, GoalNode& parent, std::uint8_t kind, const Init& init, Handlers& h, bool keep_done) {
  GoalNode node = tree.new_node(kind);
  if (init) init(node);
  const std::int32_t st = expand(tree, node, h);
  const bool keep = st == RUNNING || (keep_done && st == DONE);
  if (keep && parent.children.size() < MAX_CHILDREN)
    parent.children.push_back(std::move(node));
  else
    tree.delete_node(std::move(node));
  return st;
}

void put_head(const GoalNode& n, formats::save::objects::person::TreeNode& out) {
  out.head.number = static_cast<std::uint32_t>(n.serial);
  out.head.f_18 = 0;
  out.head.kind_word = n.kind;
  out.head.waiting = n.waiting ? 1 : 0;
  out.head.always_run = n.always_run ? 1 : 0;
  out.head.job_tag = n.job_tag;
  out.head.params = n.data;
  out.children.resize(n.children.size());
  for (std::size_t i = 0; i < n.children.size(); ++i) put_head(n.children[i], out.children[i]);
}

}  // namespace

// A kind outside this list shares the latest serial: with the tree at 5, a new kind 1 takes 6 and
// a kind 3 made next is also 6.
bool serial_numbered(std::uint8_t kind) {
  switch (kind) {
    case 1: case 22: case 23: case 24: case 29: case 31: case 40: case 47:
    case 49: case 53: case 54: case 55: case 56: case 57: case 58: case 59:
      return true;
    default:
      return false;
  }
}

std::int32_t GoalNode::word(std::size_t i) const {
  std::int32_t v = 0;
  std::memcpy(&v, data.data() + 4 * (i & 1), 4);
  return v;
}

void GoalNode::set_word(std::size_t i, std::int32_t v) { std::memcpy(data.data() + 4 * (i & 1), &v, 4); }

GoalNode GoalTree::new_node(std::uint8_t kind) {
  if (counted(kind)) {
    present[kind] = 1;
    counts[kind] += 1;
  }
  GoalNode n;
  n.kind = kind;
  if (kind >= 26 && kind <= 29) n.data[0] = 15;
  if (serial_numbered(kind)) serial += 1;
  n.serial = serial;
  return n;
}

// With two nodes of a kind, deleting one leaves count 1, and the mark 0 without fix but 1 with it.
void GoalTree::delete_opt(GoalNode&& node, bool fix) {
  if (counted(node.kind)) {
    counts[node.kind] -= 1;
    if (!fix || counts[node.kind] <= 0) present[node.kind] = 0;
  }
  for (GoalNode& c : node.children) delete_opt(std::move(c), fix);
  node.children.clear();
  node.order_serials.clear();
}

void GoalTree::delete_node(GoalNode&& node) { delete_opt(std::move(node), ga14); }

void GoalTree::set_root(std::uint8_t kind) {
  if (!counted(kind)) base::fatal(base::cat("goal tree: root kind ", kind, " out of range"));
  if (root) {
    GoalNode old = std::move(*root);
    root.reset();
    delete_opt(std::move(old), ga14);
  }
  // counts needs no reset because deleting the old tree has already lowered it; serial runs on
  // from the old tree.
  present.fill(0);
  GoalNode n = new_node(kind);
  if (kind == 1) n.set_word(0, 1000000);
  root = std::move(n);
}

// The node itself runs in this pass when no child finished and waiting is off, which covers a leaf
// and a node whose children were just cleared by a failure; always_run skips that test. Otherwise
// the result is DONE with no children left, else RUNNING.
std::int32_t expand(GoalTree& tree, GoalNode& node, Handlers& h) {
  h.on_expand(node);
  bool all_running = true;
  bool failed = false;
  std::size_t i = 0;
  while (i < node.children.size()) {
    std::int32_t st = expand_at(tree, node, i, h);
    for (;;) {
      if (st == RUNNING) {
        ++i;
        break;
      }
      if (st == FAILED) {
        failed = true;
        break;
      }
      drop_at(tree, node, i);
      node.waiting = false;
      all_running = false;
      // Dropping slot i moves the next child into it. With children A, B, C and A done, the fix
      // expands B now; without it the walk goes on at C and B waits for a later pass.
      if (!h.fix_ga13()) {
        ++i;
        break;
      }
      if (i >= node.children.size()) break;
      st = expand_at(tree, node, i, h);
    }
    if (failed) break;
  }
  if (failed) {
    std::vector<GoalNode> gone = std::move(node.children);
    node.children.clear();
    for (GoalNode& c : gone) tree.delete_node(std::move(c));
    node.waiting = false;
  }
  if ((all_running && !node.waiting) || node.always_run) return h.run(tree, node);
  return node.children.empty() ? DONE : RUNNING;
}

std::int32_t make_child(GoalTree& tree, GoalNode& parent, std::uint8_t kind, const Init& init, Handlers& h) {
  return make(tree, parent, kind, init, h, false);
}

std::int32_t make_child_keep(GoalTree& tree, GoalNode& parent, std::uint8_t kind, const Init& init, Handlers& h) {
  return make(tree, parent, kind, init, h, true);
}

bool subtree_has(const GoalNode& node, std::uint8_t kind) {
  for (const GoalNode& c : node.children)
    if (c.kind == kind || subtree_has(c, kind)) return true;
  return false;
}

// A child that is DONE is not kept but still counts as success. always_run makes expand run this
// node even while its children are running.
bool win_game(GoalTree& tree, GoalNode& node, Handlers& h) {
  node.waiting = false;
  node.always_run = true;
  bool made = false;
  for (const std::uint8_t kind : {std::uint8_t{50}, std::uint8_t{25}}) {
    if (subtree_has(node, kind)) continue;
    const std::int32_t st = make_child(tree, node, kind, {}, h);
    if (st == RUNNING || st == DONE) made = true;
  }
  return made || !node.children.empty();
}

std::string expand_note(const GoalNode& node, std::uint32_t seed) {
  return base::cat("E kind=", node.kind, " id=", node.serial, " data=[", base::hex(node.data[0], 2), ", ",
                   base::hex(node.data[1], 2), "] seed=", base::hex(seed));
}

std::span<const std::string> goal_names() {
  static const std::vector<std::string> names = [] {
    // The installed list is cut or padded to 57 names, so the four added ones land on kinds 57 to
    // 60.
    std::vector<std::string> v = formats::tables::exe::ExeTexts::install().goal_names;
    v.resize(57, "?");
    for (const char* s : {"(Attack LBusiness)", "(Attack Accounts)", "(Stop Winner)", "(Hit Boss)"}) v.emplace_back(s);
    return v;
  }();
  return names;
}

formats::save::objects::person::GangTree saved(const GoalTree& tree) {
  formats::save::objects::person::GangTree out;
  if (tree.root) {
    out.root.emplace();
    put_head(*tree.root, *out.root);
  }
  out.kind_flags = tree.present;
  out.next_number = static_cast<std::uint32_t>(tree.serial);
  return out;
}

// The low byte comes first: a count of 258 for kind 2 gives 2, 1, 0, 0 from offset 8.
std::array<std::uint8_t, KINDS * 4> saved_counts(const GoalTree& tree) {
  std::array<std::uint8_t, KINDS * 4> out{};
  for (std::size_t k = 0; k < KINDS; ++k) {
    const auto v = static_cast<std::uint32_t>(tree.counts[k]);
    for (std::size_t b = 0; b < 4; ++b) out[4 * k + b] = static_cast<std::uint8_t>(v >> (8 * b));
  }
  return out;
}

}  // namespace sim::ai::goal_tree
