#pragma once
// Goods deliveries by truck.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/save/objects/vehicle.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::tick::run {
struct TickState;
}
namespace sim::core::rng {
struct GameRng;
}

namespace sim::economy::goods_delivery {

// Steps the deliveries of one gang slot; the notes it took a way out for.
std::vector<std::string> tick_deliveries(world::World& world, tick::run::TickState& tick, std::size_t slot);

// The blank road-vehicle record of a new vehicle: the look in b_0 bits 1
// to 4, base f_0c the sprite kind, entity kind 12, off the map.
formats::save::objects::vehicle::Vehicle new_truck(std::uint8_t look, std::uint16_t sprite_kind);

// A truck asked for by a planned delivery: the entry of the slot's delivery
// list that waits for it, its kind and base value.
struct TruckRequest {
  std::uint32_t entry = 0;
  std::uint8_t kind = 0;
  std::uint16_t base = 0;
  bool operator==(const TruckRequest&) const = default;
};

// The deliveries one gang slot plans over the world before its trucks are made.
struct NewLoads {
  world::World* world = nullptr;
  std::uint32_t slot = 0;
  std::vector<TruckRequest> requests;
};

// Plans the export of one goods kind (0 to 2) from the tile; draws.
void export_good_on(NewLoads& loads, core::rng::GameRng& rng, std::int32_t column, std::int32_t row, std::uint8_t kind,
                    std::vector<std::string>& notes);
// Makes the trucks the planned deliveries asked for; their ids.
std::vector<world::object::ObjId> finish_new_trucks(NewLoads& loads, world::World& world, std::uint32_t slot);

}  // namespace sim::economy::goods_delivery
