#pragma once
// The last order id of a loaded world.
#include <cstdint>

namespace sim::world {
struct World;
}

namespace sim::lifecycle {

// The order id seen last in store order (not the largest); 0 for none.
std::uint16_t last_order_id(const world::World& world);

}  // namespace sim::lifecycle
