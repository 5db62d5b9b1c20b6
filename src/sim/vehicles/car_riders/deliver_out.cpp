/*
 * Drains the world's arrival list and tells the riders of each vehicle about it, looking the
 * riders up again after every message because the handling may change who rides.
 */
#include "sim/vehicles/car_riders/deliver_out.hpp"

#include <algorithm>

#include "sim/vehicles/car_riders.hpp"
#include "sim/world/person.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/world/world.hpp"
#include "sim/people/messages/messages.hpp"

namespace sim::vehicles::car_riders {

using world::object::ObjId;

namespace {
constexpr std::uint8_t CAR_ARRIVED = 6;
}

void deliver_out(world::World& w, people::TickState& tick) {
  if (w.rider_words.empty()) return;
  std::vector<std::uint32_t> arrived;
  // The swap comes before any message, so an arrival added during the handling stays in the
  // world's list for a later call.
  std::swap(arrived, w.rider_words);
  if (w.faults.qz7) std::erase_if(arrived, [&](std::uint32_t v) { return !at_its_stop(w, v); });
  if (arrived.empty()) return;
  auto run = people::people_run(tick);
  for (const std::uint32_t vehicle : arrived) {
    auto riders = passengers(w, vehicle);
    if (riders.empty()) continue;
    ObjId rider = riders.front();
    for (;;) {
      if (gets_out(w, rider))
        if (auto person = world::Person::load(w, rider)) {
          person->flags64 |= tick.person_flags.bits(rider);
          people::messages::on_message(*person, w, run, std::nullopt, CAR_ARRIVED);
          run.store(w, *person);
        }
      // With riders 4, 7, 9 and 7 just told, the walk goes on to 9.
      riders = passengers(w, vehicle);
      auto at = std::find(riders.begin(), riders.end(), rider);
      if (at == riders.end() || at + 1 == riders.end()) break;
      rider = *(at + 1);
    }
  }
}

}  // namespace sim::vehicles::car_riders
