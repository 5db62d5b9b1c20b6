#pragma once
// The goal handlers the goal turn's dispatch runs itself: money, blocks,
// information, purchases, the rivals, the court cases and the root.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "sim/ai/handlers.hpp"

namespace sim::ai::inline_goals {

using goal_tree::GoalNode;
using goal_tree::GoalTree;
using handlers::WorldHandlers;

inline constexpr std::string_view NOTE_A_CASE_GA9 = "path GA9 a_case: juror after the last one";
// The price list of the weapon purchase.
inline constexpr std::array<std::int32_t, 5> WEAPON_PRICES = {3000, 2000, 750, 750, 100};

// A person of classes 10 to 30 belongs to gang slot g.
bool person_of_gang(const world::World& world, world::object::ObjId person, std::uint32_t g);
// The person's hostility toward slot g; 0 above 7 or without an actor part.
std::uint8_t hostility_toward(const world::World& world, world::object::ObjId person, std::uint32_t g);

std::int32_t gain_money(WorldHandlers& ctx, GoalTree& tree, GoalNode& node);       // 1
std::int32_t rob_business(WorldHandlers& ctx, GoalTree& tree, GoalNode& node);     // 12
std::int32_t more_blocks(WorldHandlers& ctx, GoalTree& tree, GoalNode& node);      // 14
std::int32_t extortion(WorldHandlers& ctx, GoalTree& tree, GoalNode& node);        // 15
std::int32_t obtain_info(WorldHandlers& ctx, GoalTree& tree, GoalNode& node);      // 29
std::int32_t bribe(WorldHandlers& ctx, GoalTree& tree, GoalNode& node);            // 36
std::int32_t donate(WorldHandlers& ctx, GoalTree& tree, GoalNode& node);           // 37
std::int32_t buy_weapons(WorldHandlers& ctx, GoalTree& tree, GoalNode& node);      // 45
std::int32_t make_me_strong(WorldHandlers& ctx, GoalTree& tree, GoalNode& node);   // 22
std::int32_t make_them_weak(WorldHandlers& ctx, GoalTree& tree, GoalNode& node);   // 23
std::int32_t consolidate(WorldHandlers& ctx, GoalTree& tree, GoalNode& node);      // 24
std::int32_t sole_leader(WorldHandlers& ctx, GoalTree& tree, GoalNode& node);      // 25
std::int32_t a_case(WorldHandlers& ctx, GoalTree& tree, GoalNode& node);           // 40
// What a court case's goal reads of its open case: the case's phase, the
// people linked as "+0x30" and "+0x34" (when alive) and the jurors.
struct CaseFacts {
  std::uint8_t phase = 0;
  std::optional<world::object::ObjId> x, y;
  std::vector<world::object::ObjId> jurors;
};
std::int32_t a_case_open(WorldHandlers& ctx, GoalTree& tree, GoalNode& node, const CaseFacts& facts);
std::int32_t root(WorldHandlers& ctx, GoalTree& tree, GoalNode& node);             // 49
std::int32_t attack_business(WorldHandlers& ctx, GoalTree& tree, GoalNode& node);  // 55, 57
std::int32_t attack_accounts(WorldHandlers& ctx, GoalTree& tree, GoalNode& node);  // 58
std::int32_t hit_boss(WorldHandlers& ctx, GoalTree& tree, GoalNode& node);         // 60

}  // namespace sim::ai::inline_goals
