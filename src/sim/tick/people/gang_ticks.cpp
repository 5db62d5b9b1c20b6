#include "sim/tick/people/gang_ticks.hpp"

#include "sim/tick/people/person.hpp"

namespace sim::tick::people {

std::uint16_t new_order(PeopleRun& run) {
  const std::uint16_t n = *run.route_counter;
  *run.route_counter = static_cast<std::uint16_t>(n + 1);
  return n;
}

}  // namespace sim::tick::people
