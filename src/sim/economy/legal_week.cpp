#include "sim/economy/legal_week.hpp"

#include "base/fatal.hpp"
#include "sim/economy/tile_sale.hpp"

namespace sim::economy::legal_week {

void week_tile(world::World&, std::size_t, std::size_t, std::uint8_t, LegalWeekTally&) {
  base::not_built("sim::economy::legal_week::week_tile");
}

void generic(world::World&, std::size_t, std::size_t, std::uint8_t, bool, std::optional<world::object::ObjId>,
             const world::object::Ref&, bool, std::uint32_t, LegalWeekTally&) {
  base::not_built("sim::economy::legal_week::generic");
}
std::uint32_t cleanup(world::World& w, std::size_t block, std::size_t tile, LegalWeekTally& tally) {
  const auto c = tile_sale::people_cleanup_tile(w, static_cast<std::uint32_t>(block), static_cast<std::uint32_t>(tile));
  tally.people_cleared += static_cast<std::int32_t>(c.bodies + c.sent_off);
  return c.bodies;
}
void redraw(world::World&, std::size_t, std::size_t) { base::not_built("sim::economy::legal_week::redraw"); }

}  // namespace sim::economy::legal_week
