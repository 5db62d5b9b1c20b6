#pragma once
// Squad members keeping pace with their leader, and the nearest base of a
// gang.
#include <cstdint>
#include <optional>

#include "sim/behaviour/pos.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::tick::people {
struct Person;
struct PeopleRun;
}  // namespace sim::tick::people

namespace sim::tick::pace {

inline constexpr const char* NOTE_NO_SLOT = "person virtual call slot +0x138";
inline constexpr const char* NOTE_RELEASE =
    "Gangster_pace release without an order +0x54 or a gang +0x74 (the original crashes)";

// The pacing step of a walking or tailing gang person, by its record type.
void slot_138(people::Person& person, world::World& world, people::PeopleRun& run);
// A gangster or lieutenant, as leader or follower; a hood behind its
// gangster.
void gangster_pace(people::Person& person, world::World& world, people::PeopleRun& run);
void hood_keep_pace(people::Person& person, world::World& world, people::PeopleRun& run);
// Releases the person's pace slot.
void release(people::Person& person, world::World& world, people::PeopleRun& run);

// The truncated distance between two fine positions (the square root of
// the sum of the squares, in double precision, truncated).
std::int32_t fine_distance(std::int32_t dx, std::int32_t dy);
// The base of the gang nearest to the position: its kind-2 tiles of
// building type 10, else the gang's own position; none for an object that
// no gang slot names or that is not a gang.
std::optional<behaviour::Pos> gang_nearest_base(const world::World& world, world::object::ObjId gang,
                                                const behaviour::Pos& pos);

}  // namespace sim::tick::pace
