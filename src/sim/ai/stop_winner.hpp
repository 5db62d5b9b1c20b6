#pragma once
// The stop-the-winner goal: strikes at a rival close to winning the game
// by territory, by wealth, by the mayoral race or through its lawyer, and
// an information goal while what the gang knows of it is incomplete.
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/ai/gang_intel.hpp"
#include "sim/ai/goal_tree.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::ai::handlers {
class WorldHandlers;
}

namespace sim::ai::stop_winner {

using gang_intel::TilePos;
using goal_tree::GoalNode;
using goal_tree::GoalTree;
using goal_tree::Handlers;

inline constexpr std::size_t MAX_STRIKES = 27;

struct StopWinnerInput {
  std::vector<TilePos> legal_known;
  std::vector<TilePos> illegal_known;
  std::uint32_t lawyer = 2;
  TilePos lawyer_pos{};
  std::uint16_t lawyer_sub = 0;
  world::object::ObjId lawyer_obj = 0;
  std::int32_t territory = 0;
  std::int32_t net_worth = 0;
  std::int32_t lawyer_weeks = 0;
  std::int32_t slot_list1_len = 0, slot_list2_len = 0;
  bool in_play = false;
  bool running = false;
  std::int32_t territory_goal = 0, wealth_goal = 0;
  std::int32_t intel_blocks = 0;
  std::uint8_t objective = 0;
  std::uint8_t stance = 0;
};

struct StopOrder {
  std::uint8_t kind = 0;  // 0 block order, 1 patrol, 2 a strike at a position, 3 the lawyer
  std::uint8_t crime = 0;
  std::uint8_t flag = 0;  // kind 0: scale the intel grid onto the tiles
  TilePos pos{};
  bool operator==(const StopOrder&) const = default;
};

StopWinnerInput stop_winner_input(const world::World& world, std::uint32_t slot, std::uint8_t target,
                                  const gang_intel::IntelRecord* intel);
std::vector<StopOrder> stop_winner_orders(GoalNode& node, const StopWinnerInput& in, core::rng::GameRng& rng);
void list_orders(std::uint8_t crime, const StopWinnerInput& in, std::vector<StopOrder>& out);
std::int32_t stop_winner_finish(GoalTree& tree, GoalNode& node, const StopWinnerInput& in, Handlers& handlers);
std::pair<std::int32_t, std::vector<StopOrder>> stop_winner(GoalTree& tree, GoalNode& node, const StopWinnerInput& in,
                                                            core::rng::GameRng& rng, Handlers& handlers);
std::int32_t stop_winner_world(handlers::WorldHandlers& ctx, GoalTree& tree, GoalNode& node);

}  // namespace sim::ai::stop_winner
