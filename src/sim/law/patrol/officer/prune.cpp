/*
 * Applies the officer's pruning to a list of seen objects for callers that hold a tick state; it
 * works on a copy, so the caller's list stays unchanged.
 */
#include "sim/law/patrol/officer/prune.hpp"

#include "sim/law/patrol/officer/sight.hpp"
#include "sim/people/tick_state.hpp"

namespace sim::law::patrol::officer {

std::vector<world::object::ObjId> prune(world::World& w, world::Person& p, std::span<const world::object::ObjId> seen,
                                        people::TickState& tick) {
  std::vector<world::object::ObjId> list(seen.begin(), seen.end());
  prune_list(p, w, people::people_run(tick), list, false);
  return list;
}

}  // namespace sim::law::patrol::officer
