#pragma once
// The court-cases, attack-enemy and police-chief goals (kinds 34, 26 and
// 38) and the court facts they read: the detectives worth a bribe, a case
// as the gang sees it, the gang's accused in a crime event.
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "sim/ai/goal_tree.hpp"
#include "sim/ai/routines.hpp"
#include "sim/ai/world_services.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::ai::courts {

using goal_tree::GoalNode;
using goal_tree::GoalTree;
using goal_tree::Handlers;
using routines::AttackInput;
using routines::CaseView;
using world::object::ObjId;

// The court access of the court-cases goal: the turn's court services and
// the case entry's handled mark.
class CourtCasesWorld : public world_services::CourtWorld {
 public:
  virtual void court_case_handled(std::size_t index) = 0;
};

// (sum of the ten skills + intelligence / 4) / 11.
std::int32_t hood_skill_average(std::uint8_t intelligence, std::span<const std::uint8_t, 10> skills);

// The event's perpetrators ("+0x10", in list order) that belong to the
// slot's gang, as (record type, skill).
std::vector<std::pair<std::uint8_t, std::int32_t>> event_people_of(const world::World& w, ObjId event,
                                                                    std::uint32_t slot);
// The case entry's accused of the gang, handled mark and stage.
CaseView case_view(const world::World& w, std::size_t index, std::uint32_t slot);
// The living detectives whose crime event has a perpetrator of the gang.
std::vector<ObjId> bribe_targets(const world::World& w, std::uint32_t slot);

// The defence level a case's accused ask for (0 without accused).
std::uint8_t defence_level(const CaseView& view);
// Goal 34: 2 when the node is left without children, else 1.
std::int32_t court_cases(GoalTree& tree, GoalNode& node, CourtCasesWorld& cw, Handlers& h);
// The same against the turn's world.
std::int32_t court_cases_world(GoalTree& tree, GoalNode& node, handlers::WorldHandlers& ctx);

// The pair's strategy kind, the stance and the target's active mark; all
// zero for a target past the gang columns or the slots.
AttackInput attack_enemy_input(const world::World& w, std::uint32_t slot, std::uint8_t target);
// Goal 26 (the node's value is the target slot).
std::int32_t attack_enemy(GoalTree& tree, GoalNode& node, const AttackInput& in, Handlers& h);

// Goal 38: a bribe for the chief, else a donation.
std::int32_t police_chief(GoalTree& tree, GoalNode& node, ObjId chief, Handlers& h);
// The world's police object, 0 without one.
ObjId police_chief_tag(const world::World& w);

}  // namespace sim::ai::courts
