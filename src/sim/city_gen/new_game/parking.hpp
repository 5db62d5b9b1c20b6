#pragma once
// The gangs' cars and trucks of a scenario parked as its loader parks them,
// on a temporary generator stream advanced past the loader's earlier draws.
#include <cstdint>

#include "formats/save/objects/field_types.hpp"
#include "sim/world/object.hpp"

namespace formats::save::city {
struct Tile;
}
namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}

namespace sim::city_gen::new_game {

// Draws the loader makes per vehicle of the class (0 for a class off the road).
std::uint32_t class_draws(world::object::Class c);
bool road_class(world::object::Class c);

// The saved tile at tile (x, y), its block stamped as changed; none off the
// city or past the block's tiles.
formats::save::city::Tile* saved_tile(world::World& w, std::int32_t x, std::int32_t y);

// The loader's draws before it reaches the gangs' vehicles.
std::uint32_t scenario_loader_prefix_draws(const world::World& w);
// Scenario layout only: every gang's cars and trucks parked, drawing on a
// temporary stream; the world's generator is put back. The number parked.
std::uint32_t place_gang_vehicles(world::World& w);
// The draws of the gang's lieutenants' and squads' vehicles, on the world's
// generator.
void consume_person_vehicle_draws(world::World& w, world::object::ObjId gang);
// One car or truck parked near the gang's position; 1 when parked.
std::uint32_t place_loaded_vehicle(world::World& w, world::map::Map& map, world::object::ObjId v,
                                   const formats::save::objects::Pos& gang_pos);

// The direction record of angle a (256ths of a turn): step x, step y, the
// signs of x and y, the minor sign.
struct Direction {
  std::int32_t step_x = 0, step_y = 0, sign_x = 0, sign_y = 0, minor = 0;
  bool operator==(const Direction&) const = default;
};
Direction direction_of(std::uint32_t a);

}  // namespace sim::city_gen::new_game
