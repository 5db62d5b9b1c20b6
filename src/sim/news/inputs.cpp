/*
 * Carries data between the world and the paper; the race bytes are copied, while the returned
 * history views the stored block and must not outlive it.
 */
#include "sim/news/inputs.hpp"

#include "sim/world/world.hpp"

namespace sim::news {

History history_of(const world::World& w) {
  const auto& r = w.game.report;
  return History{r.gang_history, r.tail_a, r.tail_b};
}

Elections elections_of(const world::World& w) {
  const auto b = law::election_week::bytes(w);
  return {b.week, b.count_byte};
}

void store_leader_of(world::World& w, const law::election_week::Leader& l) {
  law::election_week::store_leader_shares(w, l.shares);
}

}  // namespace sim::news
