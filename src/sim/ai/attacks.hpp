#pragma once
// The attacks on a rival's income: its businesses and their legal fronts
// (goals 55 and 57), and its protection area (goal 56).
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/ai/biz_order.hpp"
#include "sim/ai/gang_intel.hpp"
#include "sim/ai/goal_tree.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/pos.hpp"

namespace sim::ai::handlers {
class WorldHandlers;
}

namespace sim::ai::attacks {

using biz_order::BizOrder;
using formats::save::objects::BitGrid;
using gang_intel::BizIntel;
using goal_tree::GoalNode;
using goal_tree::GoalTree;
using goal_tree::Handlers;

inline constexpr std::size_t MAX_STRIKES = 27;

// The uncontrolled building anchors the gang knows in a block.
using BlockLookup = std::function<std::vector<gang_intel::TilePos>(std::int32_t, std::int32_t)>;

struct AttackResult {
  std::int32_t status = 0;
  std::optional<std::vector<BizOrder>> orders;  // none: a strategy it does not know
};
AttackResult attack_business(std::uint8_t kind, GoalTree& tree, GoalNode& node, std::uint8_t stance,
                             std::vector<BizIntel>& businesses, core::rng::GameRng& rng, bool flag,
                             const BlockLookup& lookup, Handlers& handlers);

// One strike on the rival's protection.
struct ProtStrike {
  std::uint8_t form = 0;  // 0 a strike, 1 a raid, 2 patrols, 3 extortion
  std::uint8_t crime = 0;
  std::uint32_t pos = 0;  // x | y << 16
  std::uint16_t extra = 0;
  bool operator==(const ProtStrike&) const = default;
};
struct ProtInput {
  BitGrid area;
  std::uint32_t rival_blocks = 0;
  std::uint8_t stance = 0;
  std::uint8_t personality = 0;  // byte 6
};
using AnchorFn = std::function<std::pair<std::int32_t, std::int32_t>(std::int32_t, std::int32_t)>;
// Moves the position onto a free building spot near it (draws).
using FreeSpot = std::function<void(world::Pos&, core::rng::GameRng&)>;

std::vector<ProtStrike> protection_orders(GoalNode& node, const ProtInput& in, std::vector<std::uint32_t>& known,
                                          core::rng::GameRng& rng, bool flag, const AnchorFn& anchor,
                                          const FreeSpot& free_spot);
std::int32_t protection_finish(GoalTree& tree, GoalNode& node, const ProtInput& in, Handlers& handlers);
std::pair<std::int32_t, std::vector<ProtStrike>> attack_protection(GoalTree& tree, GoalNode& node, const ProtInput& in,
                                                                   std::vector<std::uint32_t>& known,
                                                                   core::rng::GameRng& rng, bool flag,
                                                                   const AnchorFn& anchor, const FreeSpot& free_spot,
                                                                   Handlers& handlers);
std::int32_t attack_protection_world(handlers::WorldHandlers& ctx, GoalTree& tree, GoalNode& node);

}  // namespace sim::ai::attacks
