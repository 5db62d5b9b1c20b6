#pragma once
// A computer gang's tree of goals in memory: nodes by value, per-kind
// counts and marks, expansion through the handlers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/save/objects/person_tree.hpp"
#include "sim/ai/biz_order.hpp"

namespace sim::core::rng {
struct GameRng;
}

namespace sim::ai::goal_tree {

inline constexpr std::size_t KINDS = 61;
inline constexpr std::size_t MAX_CHILDREN = 20;

// Expansion results.
inline constexpr std::int32_t FAILED = 0;
inline constexpr std::int32_t RUNNING = 1;
inline constexpr std::int32_t DONE = 2;

// Kinds whose new nodes take a fresh serial.
bool serial_numbered(std::uint8_t kind);

struct GoalNode {
  std::vector<GoalNode> children;
  std::vector<std::uint16_t> order_serials;
  std::array<std::uint8_t, 8> data{};
  std::int32_t serial = 0;
  std::int32_t key = 0;
  bool waiting = false;
  bool always_run = false;
  std::uint8_t kind = 0;
  std::uint8_t job_tag = 0;

  // The two data words.
  std::int32_t word(std::size_t i) const;
  void set_word(std::size_t i, std::int32_t v);
};

struct GoalTree {
  std::optional<GoalNode> root;
  std::int32_t serial = 0;
  std::array<std::int32_t, KINDS> counts{};
  std::array<std::uint8_t, KINDS> present{};
  // The deletion rule (the correction of GA14): off, deleting a node clears
  // its kind's mark at once; on, only when no node of the kind is left.
  // The turn's own, never saved.
  bool ga14 = false;

  // A new unattached node of the kind, counted and marked.
  GoalNode new_node(std::uint8_t kind);
  // Deletes the node and its subtree; `fix` is the deletion rule.
  void delete_opt(GoalNode&& node, bool fix);
  // The same under the tree's own rule.
  void delete_node(GoalNode&& node);
  // Replaces the root with a new node of the kind (at most 60).
  void set_root(std::uint8_t kind);
};

class Handlers {
 public:
  virtual ~Handlers() = default;
  virtual std::int32_t run(GoalTree& tree, GoalNode& node) = 0;
  virtual std::int32_t biz_orders(GoalNode& node, std::vector<biz_order::BizOrder>& orders) = 0;
  // Swaps the world's generator with a working copy (state and draw count).
  virtual void swap_rng(core::rng::GameRng& rng) = 0;
  virtual void on_expand(const GoalNode& node) = 0;
  virtual bool fix_ga13() = 0;
};

using Init = std::function<void(GoalNode&)>;

std::int32_t expand(GoalTree& tree, GoalNode& node, Handlers& h);
// Makes, initialises and expands a child; keeps it only while running.
std::int32_t make_child(GoalTree& tree, GoalNode& parent, std::uint8_t kind, const Init& init, Handlers& h);
// The same, keeping a child that is done as well.
std::int32_t make_child_keep(GoalTree& tree, GoalNode& parent, std::uint8_t kind, const Init& init, Handlers& h);
// Whether any descendant (not the node itself) has the kind.
bool subtree_has(const GoalNode& node, std::uint8_t kind);
// The game-winning goal's handler.
bool win_game(GoalTree& tree, GoalNode& node, Handlers& h);

// The expansion note of the draw probe for a node.
std::string expand_note(const GoalNode& node, std::uint32_t seed);

// The 61 kind names.
std::span<const std::string> goal_names();

// The saved form: the tree's head fields and the node counts as the gang
// record's 61 words.
formats::save::objects::person::GangTree saved(const GoalTree& tree);
std::array<std::uint8_t, KINDS * 4> saved_counts(const GoalTree& tree);

}  // namespace sim::ai::goal_tree
