#include "sim/map/gang_bits/tiles.hpp"

#include "base/fatal.hpp"

namespace sim::map::gang_bits {

void set_tile_nibble(world::World&, std::uint32_t, std::uint32_t, std::uint32_t, std::uint8_t) {
  base::not_built("sim::map::gang_bits::set_tile_nibble");
}
void tile_forget(world::World&, std::uint32_t, std::uint32_t, std::uint32_t) {
  base::not_built("sim::map::gang_bits::tile_forget");
}
void tile_know_all(world::World&, std::uint32_t, std::uint32_t) { base::not_built("sim::map::gang_bits::tile_know_all"); }
void tile_mark(world::World&, std::uint32_t, std::uint32_t, std::uint32_t) {
  base::not_built("sim::map::gang_bits::tile_mark");
}

}  // namespace sim::map::gang_bits
