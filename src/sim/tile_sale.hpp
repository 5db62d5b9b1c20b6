#pragma once
// Sales of the buildings of the city.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::tile_sale {

// Sells the building of the tile for the seller: (sold, proceeds). Draws
// from the world's generator.
std::pair<bool, std::int32_t> gang_sell_property(world::World& w, world::object::ObjId seller, std::size_t block,
                                                 std::size_t tile);

}  // namespace sim::tile_sale
