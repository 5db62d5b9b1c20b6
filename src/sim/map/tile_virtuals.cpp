#include "sim/tick/tile_virtuals.hpp"

#include "base/fatal.hpp"

namespace sim::tick::tile_virtuals {

std::optional<std::uint8_t> kind_20_world(const world::World&, std::int16_t, std::int16_t) {
  base::not_built("sim::tick::tile_virtuals::kind_20_world");
}

}  // namespace sim::tick::tile_virtuals
