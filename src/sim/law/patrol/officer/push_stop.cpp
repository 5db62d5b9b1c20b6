/*
 * Builds a stand goal and moves it ahead of the goals already listed, which stay behind it.
 */
#include "sim/law/patrol/officer/push_stop.hpp"

namespace sim::law::patrol::officer {

void push_stop(world::goals::GoalList& goals, std::uint8_t tag, std::uint16_t ticks) {
  world::goals::Goal g;
  g.raw[5] = world::goals::kind::STAND;
  g.set_u16(8, ticks);
  g.set_u8(10, tag);
  goals.push_front(std::move(g));
}

}  // namespace sim::law::patrol::officer
