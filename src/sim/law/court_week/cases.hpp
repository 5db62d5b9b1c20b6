#pragma once
// The court cases and the crime events they are about.
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::court_week {

struct CourtCase {
  std::uint32_t event = 0;  // the crime event's number
  std::uint8_t state = 0;   // 3: decided this week
  std::uint8_t verdict = 0;  // 1 cleared, 2 convicted, 3 dropped
  bool police = false;       // the event is in the police's list, else the FBI's
  bool operator==(const CourtCase&) const = default;
};

std::vector<CourtCase> cases_of(const world::World& w);
// The live crime event of that number in the police's or the FBI's "events".
std::optional<world::object::ObjId> find_event(const world::World& w, bool police, std::uint32_t event);

}  // namespace sim::law::court_week
