/*
 * Calls base::not_built before any tile is looked up, so the map pointer is not dereferenced, null
 * or not.
 */
#include "sim/tile_controller.hpp"

#include "base/fatal.hpp"

namespace sim::tile_controller {

std::int32_t set_controller_on(world::World&, std::shared_ptr<const map::Map>, std::size_t, std::size_t, bool,
                               world::object::ObjId) {
  base::not_built("sim::tile_controller::set_controller_on");
}

}  // namespace sim::tile_controller
