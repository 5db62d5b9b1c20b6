/*
 * Goes directly to base::not_built, so nothing is drawn from the world's generator here.
 */
#include "sim/tile_sale.hpp"

#include "base/fatal.hpp"

namespace sim::tile_sale {

std::pair<bool, std::int32_t> gang_sell_property(world::World&, world::object::ObjId, std::size_t, std::size_t) {
  base::not_built("sim::tile_sale::gang_sell_property");
}

}  // namespace sim::tile_sale
