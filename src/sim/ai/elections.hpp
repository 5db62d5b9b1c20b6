#pragma once
// The election goal: a computer gang joins the mayoral race, pays its
// campaign, withdraws, or fights the candidate who leads; and the gang's
// view of the race it plans on, loaded fresh and stored back around every
// child goal.
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "sim/ai/goal_tree.hpp"
#include "sim/ai/routines.hpp"
#include "sim/ai/world_services.hpp"
#include "sim/law/election/election.hpp"

namespace sim::world {
struct World;
}
namespace sim::ai::handlers {
class WorldHandlers;
}

namespace sim::ai::elections {

using goal_tree::GoalNode;
using goal_tree::GoalTree;
using goal_tree::Handlers;
using routines::CandidateObj;
using routines::GangElection;

inline constexpr std::string_view NOTE_COST_DIVISOR = "elections: campaign cost divisor 0; cost 0 taken";

inline constexpr std::uint8_t KIND = 50;
inline constexpr std::uint8_t GANG_TYPE = 30;

// Rows of `GangElection::stances`.
inline constexpr std::size_t STANCE = 0, OFFER = 1, LAST_STANCE = 2, WEIGHT = 3;

GangElection election_load(const world::World& w, std::uint32_t slot);
void election_store(world::World& w, std::uint32_t slot, const GangElection& e);
// War toward gang slot g, then the stance row put back from the offers.
void war_stance(GangElection& e, std::uint8_t g);

// The leading place (1 to 6, 0 none) and its share among the first
// `count` places.
std::pair<std::uint8_t, std::int32_t> leader_of(const law::election::Election& race);
// The same with fresh shares from `shares` when two or more run, zeros
// otherwise.
using SharesFn = std::function<void(law::election::Election&)>;
std::pair<std::uint8_t, std::int32_t> election_leader(law::election::Election& race, const SharesFn& shares);
// The gang's own place (3 to 6), 0 without an entry.
std::uint8_t own_place(const law::election::Election& race, std::uint8_t slot);

// Goal 50. Result 2 when the node has no children left, else 1.
std::int32_t elections(world_services::ElectionsWorld& world, GoalTree& tree, GoalNode& node, Handlers& h);
std::int32_t elections_world(handlers::WorldHandlers& ctx, GoalTree& tree, GoalNode& node);

}  // namespace sim::ai::elections
