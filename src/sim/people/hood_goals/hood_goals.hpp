#pragma once
// Goals of gang people: starting the head goal and the periodic pruning
// and looking around.
#include <cstdint>
#include <optional>

#include "formats/save/objects/person_route.hpp"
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
struct PeopleTables;
}  // namespace sim::people

namespace sim::people::hood_goals {

// Starts a gang person's head goal (facing, first animation step, draws).
// A shooting goal of someone who cannot shoot (no shooting record, or a
// weapon other than 1, 2, 3, 9 and 10) is dropped first; a weapon put away
// shows the resting sprites.
void start_goal(world::Person& person, world::World& world, people::PeopleRun& run);
// Prunes the person's seen list, looks by his head goal and stores it.
void prune_and_look(world::Person& person, world::World& world, people::PeopleRun& run);

// The nearest hostile person of the seen list, under 10 tiles (|dx| + |dy|)
// away, after pruning and looking; `extra` nonzero (a person + 1) first
// takes the visible ones of that person's group into the list.
std::optional<world::object::ObjId> find_enemy(world::Person& person, world::World& world, people::PeopleRun& run,
                                               std::uint32_t extra);
// Reports a sighting of `seen` (with its route head, if any) to the gang.
void report_spotted(world::World& world, people::PeopleRun& run, world::object::ObjId person,
                    world::object::ObjId seen, const std::optional<formats::save::objects::person::RouteHead>& head);

}  // namespace sim::people::hood_goals
