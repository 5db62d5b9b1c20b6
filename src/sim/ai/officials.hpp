#pragma once
// The officials, FBI and vehicles goals (kinds 31, 32 and 46) and the small
// goal-tree operations the officials', courts', bribes' and election goals
// attach their expanded children with.
#include <cstdint>
#include <optional>
#include <utility>

#include "sim/ai/goal_tree.hpp"
#include "sim/ai/routines.hpp"

namespace sim::world {
struct World;
}

namespace sim::ai::officials {

using goal_tree::GoalNode;
using goal_tree::GoalTree;
using goal_tree::Handlers;
using routines::OfficialsInput;

// The car purchase's answer when no car is wanted.
inline constexpr std::uint64_t NO_CAR = 2;

// Appends the child when the node has at most 19 children; otherwise
// deletes it under the current deletion rule. Whether it was appended.
bool add_child(GoalTree& tree, GoalNode& node, GoalNode&& child);
// A child of the kind, expanded at once; kept unless done or the node is full.
std::int32_t make_child_unless_done(GoalTree& tree, GoalNode& node, std::uint8_t kind, Handlers& h);

// The police chief's attitude (hostility less fear) toward each slot.
OfficialsInput officials_input(const world::World& w, std::uint32_t slot);
// Goal 31: always 1.
std::int32_t officials(GoalTree& tree, GoalNode& node, const OfficialsInput& in, Handlers& h);

// The FBI head's suspicion of the gang; none without an FBI head.
std::optional<std::int32_t> fbi_suspicion(const world::World& w, std::uint32_t slot);
bool has_accountant(const world::World& w, std::uint32_t slot);
// Goal 32.
std::int32_t fbi(GoalTree& tree, GoalNode& node, bool known, std::int32_t suspicion, bool accountant, Handlers& h);

// Buys the car the planning asked for: NO_CAR, or bit 0 short of money,
// bits 8 to 15 the car kind, bits 32 to 63 the price.
std::uint64_t buy_vehicles_world(world::World& w, std::uint32_t slot);
// Goal 46.
std::int32_t buy_vehicles(GoalTree& tree, GoalNode& node, std::uint64_t purchase, Handlers& h);

// No race running: the node stops running for office, (true, its result);
// else (false, value).
std::pair<bool, std::uint8_t> elections_no_race(world::World& w, std::uint32_t slot, GoalNode& node,
                                                std::uint8_t value);

}  // namespace sim::ai::officials
