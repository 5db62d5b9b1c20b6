#include "sim/economy/tile_refs.hpp"

#include "sim/world/links.hpp"
#include "sim/world/world.hpp"

namespace sim::economy::tile_refs {

void clear(world::World& w, std::uint32_t block, std::span<const std::uint32_t> tiles) {
  for (const std::uint32_t t : tiles)
    if (t < 256) w.tile_links.clear_refs(block, t);
}

}  // namespace sim::economy::tile_refs
