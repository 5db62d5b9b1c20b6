#pragma once
// The weekly routine of every person with a civilian part: the current
// path is forgotten, the attitudes towards the gangs drift, the home is
// checked (and a new one looked for) and the person is put back at home.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "sim/behaviour/street_map.hpp"
#include "sim/person/territory.hpp"
#include "sim/world/object.hpp"

namespace formats::save::objects::person {
struct Civilian;
}
namespace sim::map {
struct Map;
}
namespace sim::rng {
struct GameRng;
}
namespace sim::world {
struct World;
}

namespace sim::objects_week {

// The street view of the home test (which notes "B x,y seed=..." when the
// draw notes are on).
using Streets = behaviour::MapStreets;

// The byte an attitude drifts towards: (gang slot, hostility, fear).
using AttitudeTarget = std::function<std::uint8_t(std::size_t, std::uint8_t, std::uint8_t)>;

// (hostility + base + A - fear) mod 256, A 0 when gang i's area holds
// (x, y), else 20. The civilians' target has base 180.
AttitudeTarget hood_squeal(std::int32_t base, const person::Territory& territory, std::int16_t x, std::int16_t y);
// (hostility + b - fear) mod 256.
AttitudeTarget police_target(std::int32_t b);
// 0.
AttitudeTarget new_city_target();

// 1 when the home was not usable (a new one was looked for), else 0.
int civilian_week(formats::save::objects::person::Civilian& c, const map::Map& map,
                  const person::Territory& territory, rng::GameRng& rng);
int civilian_week_with(formats::save::objects::person::Civilian& c, const map::Map& map, rng::GameRng& rng,
                       const AttitudeTarget& target);

// The weekly reset of a hood's own fields before his civilian week.
void hood_week_before(world::World& w, world::object::ObjId id);

}  // namespace sim::objects_week
