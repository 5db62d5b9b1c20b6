#pragma once
// The bribe, hit-boss and attack-accounts goals (kinds 36, 60 and 58),
// each an input read from the world and a decision on it.
#include <cstdint>

#include "sim/ai/goal_tree.hpp"
#include "sim/ai/routines.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::ai::bribes {

using goal_tree::GoalNode;
using goal_tree::GoalTree;
using goal_tree::Handlers;
using routines::AccountsInput;
using routines::AccountsResult;
using routines::BribeInput;
using routines::HitBossInput;
using world::object::ObjId;

// Policemen, squad officers, judges, attorneys, the mayor and the police chief.
bool bribable(std::uint8_t type);

// The target's type and price; not valid for 0, a dead object or one past the store.
BribeInput bribe_input(const world::World& w, std::uint32_t slot, ObjId target);
// Goal 36: pays from `allowance` (setting `paid`) or asks for money or a lawyer.
std::int32_t bribe(GoalTree& tree, GoalNode& node, const BribeInput& in, std::int32_t& allowance, bool& paid,
                   Handlers& h);
// Expands the child and keeps it while it runs; false when its result is
// neither running nor done.
bool bribe_child(GoalTree& tree, GoalNode& node, GoalNode&& child, Handlers& h);

// The rival's headquarters, the stance toward it and whether the gang knows the building.
HitBossInput hit_boss_input(const world::World& w, std::uint32_t slot, std::uint8_t rival);
// Goal 60's decision: a kill order on the rival's gang object, or none.
AccountsResult hit_boss(const HitBossInput& in, ObjId rival_gang);

// The rival's accountant and whether the world has an FBI head.
AccountsInput attack_accounts_input(const world::World& w, std::uint8_t rival);
// Goal 58 (the node's value is the rival slot).
AccountsResult attack_accounts(GoalTree& tree, GoalNode& node, const AccountsInput& in, Handlers& h);

}  // namespace sim::ai::bribes
