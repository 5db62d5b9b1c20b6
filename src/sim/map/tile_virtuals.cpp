#include "sim/map/tile_virtuals.hpp"

#include "base/fatal.hpp"

namespace sim::map::tile_virtuals {

std::optional<std::uint8_t> kind_20_world(const world::World&, std::int16_t, std::int16_t) {
  base::not_built("sim::map::tile_virtuals::kind_20_world");
}

}  // namespace sim::map::tile_virtuals
