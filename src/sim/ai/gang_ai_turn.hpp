#pragma once
// A computer gang's weekly turn: its eleven phases, the planning pipeline
// from the goal tree to started weeks and armed men, and the lieutenants'
// weekly coming and going.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "sim/ai/tree_turn.hpp"
#include "sim/ai/turn_options.hpp"
#include "sim/ai/jobs.hpp"
#include "sim/plans/model.hpp"
#include "sim/world/object.hpp"
#include "sim/world/phase_outcome.hpp"
#include "sim/world/week_options.hpp"

namespace sim::world {
struct World;
}

namespace sim::ai::gang_ai_turn {

inline constexpr std::string_view NOTE_RETRY_CUT = "Gang_ai_plan: order retry loop cut at 1000 (not reachable in the original)";

// Turns every lieutenant of "t1f_a" and then "t1f_b" back into a hood of
// the pool and clears the pool's routes; the number turned.
std::uint32_t dissolve_lieutenants(world::World& world, world::object::ObjId gang);

// Takes a recruit candidate off his list; one who names no gang becomes free.
void drop_candidate(world::World& world, world::object::ObjId person);
// Drops every candidate of the gang's "any" list; their number.
std::uint32_t release_candidates(world::World& world, world::object::ObjId gang);

// What a planning did.
struct AiPlan {
  tree_turn::TreeTurn tree;
  std::vector<std::string_view> notes;
  std::size_t jobs = 0;  // groups after grouping
  std::size_t lieutenants = 0;
  std::size_t attached = 0;
  std::size_t placed = 0;
  std::size_t failed = 0;
  std::size_t shrinks = 0;
  std::size_t armed = 0;
  std::size_t recruit_orders = 0;
  std::size_t recruit_placed = 0;
  bool short_of_men = false;
};

AiPlan ai_plan_with(world::World& world, std::uint32_t slot, const TurnOptions& options);
AiPlan ai_plan(world::World& world, std::uint32_t slot);
// The planning after the tree turn: the tree's jobs grouped, manned, filed
// as plans, the weeks started and the men armed.
// A refused plan that a car from the gang may let pass: too few men, or the code -3.
bool car_may_help(const plans::CheckError& error);
AiPlan plan_jobs(world::World& world, std::uint32_t slot, const TurnOptions& options, tree_turn::TreeTurn tree);

// Phase `phase` (1 to 11) of the slot's turn.
world::Outcome ai_turn_phase(world::World& world, std::uint32_t slot, std::uint32_t phase,
                            const world::WeekOptions& options);
// The planning phase's note when a goal of the kind was left to run
// without its handler (the first such of the turn).
std::string_view unhandled_note(std::uint8_t kind);

// The planning report of one gang's turn.
struct PlanReport {
  std::uint32_t slot = 0;
  std::size_t jobs = 0, lieutenants = 0, placed = 0, failed = 0, shrinks = 0, armed = 0, recruit_orders = 0,
              recruit_placed = 0;
  std::vector<std::string> notes;
  bool operator==(const PlanReport&) const = default;
};
// "ai plan slot S: jobs J, lieutenants L, plans P placed / F failed, shrinks A, armed W, recruits R/Q"
std::string report_line(const PlanReport& r);
// The reports of this thread's turns since the last take, in turn order.
std::vector<PlanReport> take_plan_reports();

}  // namespace sim::ai::gang_ai_turn
