#pragma once
// Officers' attitudes: (hostility + 256 - fear) / 2 per gang column, and the
// reset of a record's attitude bytes from its two rows.
#include <cstddef>
#include <cstdint>

#include "formats/save/objects/person.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::police_week {

// Sets attitude[i] = base + hostility[i] - fear[i] (mod 256) for every used
// gang column (at least four); returns the number of columns written.
std::size_t officer_attitudes(formats::save::objects::person::Actor& actor, std::uint8_t base);

// The attitude of an object towards a gang column; 128 for objects without
// an actor part and for columns the world does not use.
std::uint8_t actor_attitude_in(const world::World& w, world::object::ObjId id, std::uint8_t column);

// The attitude formula on two eight-byte rows; 128 past column 7.
std::uint8_t actor_attitude(const formats::save::objects::GangBytes& hostility,
                            const formats::save::objects::GangBytes& fear, std::uint8_t column);

}  // namespace sim::law::police_week
