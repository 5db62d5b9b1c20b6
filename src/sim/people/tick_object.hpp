#pragma once
// The per-object steps of the people pass.
#include <cstdint>
#include <span>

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

inline constexpr const char* NOTE_POLICE_TICK = "police / FBI person tick (helper patrol)";

// Steps one person by its kind.
void tick_object(world::World& world, world::object::ObjId id, PeopleRun& run);
// tick_object's answer: whether the object was handled (stepped, or passed
// over as one the police squads step).
bool step_object(world::World& world, world::object::ObjId id, PeopleRun& run);
// A gang member's goal-driven tick: enemies, tails, scans, throws, fights.
void hood_tick(world::Person& person, world::World& world, PeopleRun& run);
// The look and message cadence of a gang person: looks around every
// 32 / speed ticks, takes its messages every 16 / speed ticks (at a phase of
// 8 / speed in sixteen when `fast`); true when it still has an order whose
// head goal is a search and the messages left its goals as many.
bool scan_looks(world::Person& person, world::World& world, PeopleRun& run, bool fast);
// Steps one building actor.
void actor_tick(world::World& world, world::object::ObjId id, PeopleRun& run);
// Steps the building actors of `ids` in order, each after its probe point
// `probe_tag`; the same steps as actor_tick on each.
void actor_ticks(world::World& world, std::span<const world::object::ObjId> ids, PeopleRun& run,
                 std::uint32_t probe_tag);
// Steps one gang and its lists.
void gang_tick(world::World& world, world::object::ObjId gang, PeopleRun& run);
// Warm the records of the people after `index`; they change nothing.
inline void prefetch_people(const world::World&, std::span<const world::object::ObjId>, std::size_t) {}
inline void prefetch_walk(const world::World&, std::span<const world::object::ObjId>, std::size_t) {}

}  // namespace sim::people
