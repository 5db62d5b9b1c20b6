#pragma once
// Road vehicles made while a game runs: police and FBI cars, the FBI arrest
// team's truck and the gangs' cars. Each is placed at a street stop near the
// wanted place, faces along the street and, bound somewhere, gets its first
// drive leg at once.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/save/objects/vehicle.hpp"
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"
#include "sim/world/tile_mark.hpp"

namespace sim::core::rng {
struct GameRng;
}
namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}

namespace sim::law::police_car {

using world::object::ObjId;

// A stop found for a new vehicle: the stop, where the vehicle stands and its
// heading.
struct StopPlace {
  world::Pos stop;
  world::Pos start;
  std::uint8_t heading = 0;
  bool operator==(const StopPlace&) const = default;
};
StopPlace place_stop(const world::map::Map& map, core::rng::GameRng& rng, std::uint8_t dirs, const world::Pos& at);

// The stop near the destination for a vehicle standing at `from`.
world::Pos go_to_stop(const world::map::Map& map, core::rng::GameRng& rng, const world::Pos& from,
                      std::uint8_t heading, std::uint8_t dirs, const world::Pos& destination);

// What placing a vehicle answers: the look and state words to write into its
// flag bytes and the tile marks, in the order they were made.
struct Placed {
  std::uint32_t look = 0;
  std::uint32_t state = 0;
  std::vector<world::TileMark> marks;
};
// Fills a fresh record at a stop near `at`; `row` is the model's 11-byte row.
Placed place_new_vehicle(world::World& world, const world::map::Map& map, formats::save::objects::vehicle::Vehicle& v,
                         std::uint32_t look, std::span<const std::uint8_t> row, std::size_t doors,
                         const world::Pos& at, const std::optional<world::Pos>& destination);

// The number of doors of a new vehicle of record kind `kind`.
std::size_t door_count(const world::World& world, std::uint16_t kind, bool truck);

// The line NG_TRACE_CARS writes for each call of new_car.
std::string new_car_trace(const world::World& world, std::string_view list, std::uint8_t model, ObjId owner,
                          const world::Pos& at, bool destination);

// A car of `model` owned by `owner` under its child list `list` ("vehicle" or
// "vehicles"); none for a model above 6.
std::optional<ObjId> new_car(world::World& world, const world::map::Map& map, ObjId owner, std::string_view list,
                             const world::Pos& at, const std::optional<world::Pos>& destination, std::uint8_t model);
std::optional<ObjId> new_police_car(world::World& world, const world::map::Map& map, ObjId owner,
                                    const world::Pos& at, const std::optional<world::Pos>& destination);
std::optional<ObjId> new_station_car(world::World& world, const world::map::Map& map, ObjId owner,
                                     const world::Pos& at);
std::optional<ObjId> new_gang_car(world::World& world, const world::map::Map& map, ObjId owner, const world::Pos& at,
                                  std::uint8_t model);
// An FBI car at the FBI building, bound for the destination; none without
// the FBI object.
std::optional<ObjId> new_fbi_car(world::World& world, const world::map::Map& map, ObjId owner,
                                 const world::Pos& destination);
// The owner's own car sent to the destination, or a new one.
std::optional<ObjId> escort_car(world::World& world, const world::map::Map& map, ObjId owner,
                                const world::Pos& destination, const world::Pos& at);
// The FBI arrest team's truck at the FBI building; none without the FBI object.
std::optional<ObjId> new_fbi_truck(world::World& world, const world::map::Map& map, ObjId owner);
// A truck bought for `holder`, listed at the end of its child list `list` and
// put on the map: the goods truck's two draws (the first gives its goods kind
// and look), then the placement from `at`.
ObjId new_bought_truck(world::World& world, const world::map::Map& map, ObjId holder, std::string_view list,
                       const world::Pos& at);

}  // namespace sim::law::police_car
