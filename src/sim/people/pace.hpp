#pragma once
// Squad members keeping pace with their leader, and the nearest base of a
// gang.
#include <cstdint>
#include <optional>

#include "sim/world/pos.hpp"
#include "sim/law/patrol/engine.hpp"
#include "sim/world/goal.hpp"
#include "sim/world/object.hpp"
#include "sim/people/people_run.hpp"

namespace sim::world {
struct World;
}
namespace sim::world {
struct Person;
}

namespace sim::people {
struct PeopleRun;
}  // namespace sim::people

namespace sim::people::pace {

inline constexpr const char* NOTE_NO_SLOT = "person virtual call slot +0x138";
inline constexpr const char* NOTE_RELEASE =
    "Gangster_pace release without an order +0x54 or a gang +0x74 (the original crashes)";

// The pacing step of a walking or tailing gang person, by its record type.
void pace_person(world::Person& person, world::World& world, people::PeopleRun& run);
// A gangster or lieutenant following its "+0xA4" leader keeps pace with it
// (released when the leader is gone); as a leader it waits 16 ticks for a
// walking hood that lags more than 100 fine units behind.
void gangster_pace(world::Person& person, world::World& world, people::PeopleRun& run);
// A hood keeps pace with its "+0xBC" gangster; the hood is not stored.
void hood_keep_pace(world::Person& person, world::World& world, people::PeopleRun& run);
// The pace answer for a person (its pace state, position and head goal)
// behind a leader (its position, whether it has an order, its head goal);
// a head goal may be none.
law::patrol::engine::PaceAnswer escort_pace(bool active, std::uint8_t pace, const formats::save::objects::Pos& pos,
                                       const world::goals::Goal* head, const formats::save::objects::Pos& leader,
                                       bool leader_has_order, const world::goals::Goal* leader_head, bool on_pavement);
// The pace state (the action) of the person and of its hoods becomes the
// value's low byte, each with the animation of that action.
void squad_action(world::Person& person, world::World& world, people::PeopleRun& run, std::uint32_t value);
// Halts the leader and its hoods with a stand of `ticks` ticks and the tag;
// nothing off the pavement.
void squad_stop(world::Person& leader, world::World& world, people::PeopleRun& run, std::uint8_t tag,
                std::uint16_t ticks);
// Ends following and sends the person back to its gang's nearest base.
void release(world::Person& person, world::World& world, people::PeopleRun& run);

// The truncated distance between two fine positions (the square root of
// the sum of the squares, in double precision, truncated).
std::int32_t fine_distance(std::int32_t dx, std::int32_t dy);
// The base of the gang nearest to the position: its kind-2 tiles of
// building type 10, else the gang's own position; none for an object that
// no gang slot names or that is not a gang.
std::optional<world::Pos> gang_nearest_base(const world::World& world, world::object::ObjId gang,
                                                const world::Pos& pos);

}  // namespace sim::people::pace
