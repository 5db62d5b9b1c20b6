#pragma once
// Goods deliveries by truck.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/save/objects/vehicle.hpp"

namespace sim::world {
struct World;
}
namespace sim::tick::run {
struct TickState;
}

namespace sim::goods_delivery {

// Steps the deliveries of one gang slot; the notes it took a way out for.
std::vector<std::string> tick_deliveries(world::World& world, tick::run::TickState& tick, std::size_t slot);

// The blank road-vehicle record of a new vehicle: the look in b_0 bits 1
// to 4, base f_0c the sprite kind, entity kind 12, off the map.
formats::save::objects::vehicle::Vehicle new_truck(std::uint8_t look, std::uint16_t sprite_kind);

}  // namespace sim::goods_delivery
