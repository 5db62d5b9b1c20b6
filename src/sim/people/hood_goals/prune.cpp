/*
 * Lets callers holding a plain span of ids and a tick state use the pruning that works on a Seen
 * list.
 */
#include "sim/people/hood_goals/prune.hpp"

#include <algorithm>

#include "sim/people/hood_goals/sight.hpp"
#include "sim/people/tick_state.hpp"

namespace sim::people::hood_goals {

std::vector<world::object::ObjId> prune(world::World& w, world::Person& p, std::span<const world::object::ObjId> seen,
                                        people::TickState& tick) {
  Seen list;
  // Ids beyond the list's fixed capacity are dropped, so the result can lack them even without
  // pruning.
  list.count = std::min(seen.size(), list.ids.size());
  std::copy_n(seen.begin(), list.count, list.ids.begin());
  auto run = people::people_run(tick);
  prune(p, w, run, list);
  const auto kept = list.list();
  return {kept.begin(), kept.end()};
}

}  // namespace sim::people::hood_goals
