#pragma once
// People whose head goal is the in-vehicle goal (kind 10): getting in at
// the car's door, riding off the street with the car, and getting out at
// the door again. Goal bytes: +0x08 the car's id plus 1 (0 none), +0x0C
// the phase (1 getting in, 2 riding, 3 getting out), +0x10 the ride's
// destination, +0x16 the seat.
#include <cstddef>
#include <cstdint>

#include "sim/world/pos.hpp"
#include "sim/people/people_run.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}

namespace sim::map {
}
namespace sim::world {
struct Person;
}

namespace sim::people {
struct PeopleRun;
}  // namespace sim::people

namespace sim::people::hood_goals {

// The goal's fields.
inline constexpr std::size_t CAR_REF = 0x08, CAR_PHASE = 0x0C, CAR_DEST = 0x10, CAR_SEAT = 0x16;

// Gangsters in a squad: the driver waits for the whole squad, sends the car
// and, on arrival, hands the order to the squad.
void gangster_vehicle_tick(world::Person& person, world::World& world, people::PeopleRun& run);
// Single hoods.
void hood_vehicle_tick(world::Person& person, world::World& world, people::PeopleRun& run);
// Gang staff.
void hoodbase_vehicle_tick(world::Person& person, world::World& world, people::PeopleRun& run);
// Civilians do not ride: they get out at once.
void civilian_vehicle_tick(world::Person& person, world::World& world, people::PeopleRun& run);

// The passenger bit of the person's seat flags (bit 7 of the route head's
// `f_49`): clear for the driver and for a person without a route.
bool rides_as_passenger(const world::Person& person);

// The street kind under a point: the tile's on a street, 41 on another
// tile, 54 off the map.
std::uint8_t street_kind_at(const world::map::Map& map, const world::Pos& pos);

}  // namespace sim::people::hood_goals
