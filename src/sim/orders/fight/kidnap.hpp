#pragma once
// The step of the kidnap order and what it does to the victim and the markers.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "formats/save/objects/person_route.hpp"
#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::combat::arrest_marker {
struct Markers;
struct Spot;
}

namespace sim::orders::fight {

// The step of the kidnap order (20).
void kidnap_step(world::Person& person, world::World& world, people::PeopleRun& run);

// The captive marks of a hood base's flags: no return, and seized.
inline constexpr std::uint32_t CAPTIVE_MARKS = 0x80 | 0x80000;

// The victim surrenders to the kidnapper: marked, his queue emptied, his
// order stopped and, when the kidnapper stands in a marker, sent to watch
// him from its next spot.
void give_up(world::World& world, people::PeopleRun& run, world::object::ObjId victim, world::object::ObjId kidnapper);
// Takes the person and his squad out of his marker; a gangster's street
// marker state goes back to 0.
void drop_marker(world::object::ObjId person, world::World& world, combat::arrest_marker::Markers& markers);
// The next spot of the marker, kept in the marker.
world::Pos marker_spot(world::World& world, const world::map::Map& map, combat::arrest_marker::Markers& markers,
                       std::size_t place);
// Pushes a short watch goal on the target at the head of the goals.
void push_watch(world::Person& person, world::object::ObjId target);
// The order fails: the phrase, a failure report, `done`.
void kidnap_fail(world::Person& kidnapper, world::World& world, people::PeopleRun& run, std::uint64_t phrase);
// Appends a kidnapping entry for the local player's kidnapper.
void add_kidnap_report(world::World& world, world::object::ObjId kidnapper, world::object::ObjId victim);

}  // namespace sim::orders::fight
