#include "sim/law/court_week/case_verdict.hpp"

#include "base/fatal.hpp"

namespace sim::law::court_week {

std::uint8_t case_verdict(world::World&, std::size_t) { base::not_built("sim::law::court_week::case_verdict"); }

}  // namespace sim::law::court_week
