#include "sim/law/court_week/cases.hpp"

#include "base/fatal.hpp"

namespace sim::law::court_week {

std::vector<CourtCase> cases_of(const world::World&) { base::not_built("sim::law::court_week::cases_of"); }
std::optional<world::object::ObjId> find_event(const world::World&, bool, std::uint32_t) {
  base::not_built("sim::law::court_week::find_event");
}

}  // namespace sim::law::court_week
