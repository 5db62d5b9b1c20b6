#include "sim/economy/legal_week.hpp"

#include "base/fatal.hpp"

namespace sim::economy::legal_week {

void week_tile(world::World&, std::size_t, std::size_t, std::uint8_t, LegalWeekTally&) {
  base::not_built("sim::economy::legal_week::week_tile");
}

void generic(world::World&, std::size_t, std::size_t, std::uint8_t, bool, std::optional<world::object::ObjId>,
             const world::object::Ref&, bool, std::uint32_t, LegalWeekTally&) {
  base::not_built("sim::economy::legal_week::generic");
}
std::uint32_t cleanup(world::World&, std::size_t, std::size_t, LegalWeekTally&) {
  base::not_built("sim::economy::legal_week::cleanup");
}
void redraw(world::World&, std::size_t, std::size_t) { base::not_built("sim::economy::legal_week::redraw"); }

}  // namespace sim::economy::legal_week
