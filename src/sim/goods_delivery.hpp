#pragma once
// Goods deliveries by truck.
#include <cstddef>
#include <string>
#include <vector>

namespace sim::world {
struct World;
}
namespace sim::tick::run {
struct TickState;
}

namespace sim::goods_delivery {

// Steps the deliveries of one gang slot; the notes it took a way out for.
std::vector<std::string> tick_deliveries(world::World& world, tick::run::TickState& tick, std::size_t slot);

}  // namespace sim::goods_delivery
