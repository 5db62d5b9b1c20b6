#include "sim/patrol/officer/push_stop.hpp"

namespace sim::patrol::officer {

void push_stop(tick::goals::GoalList& goals, std::uint8_t tag, std::uint16_t ticks) {
  tick::goals::Goal g;
  g.raw[5] = tick::goals::kind::STAND;
  g.set_u16(8, ticks);
  g.set_u8(10, tag);
  goals.push_front(std::move(g));
}

}  // namespace sim::patrol::officer
