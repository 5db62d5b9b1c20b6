#include "sim/news/inputs.hpp"

#include "sim/world/world.hpp"

namespace sim::news {

Elections elections_of(const world::World& w) {
  const auto b = law::election_week::bytes(w);
  return {b.week, b.count_byte};
}

// The leader's shares go over the race's stored shares.
void store_leader_of(world::World& w, const law::election_week::Leader& l) {
  law::election_week::store_leader_shares(w, l.shares);
}

Inputs Inputs::standard() {
  Inputs in;
  in.history = [](const world::World& w) -> History {
    const auto& r = w.game.report;
    return History{r.gang_history, r.tail_a, r.tail_b};
  };
  return in;
}

namespace detail {
Inputs& inputs_slot() {
  thread_local Inputs table = Inputs::standard();
  return table;
}
}  // namespace detail

}  // namespace sim::news
