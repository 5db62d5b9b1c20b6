#pragma once
// A squad on the move: waiting for its members, walking or driving to the
// order's target, boarding and leaving the boss's car.
#include <cstdint>
#include <optional>

#include "sim/people/people_run.hpp"
#include "sim/world/goal.hpp"
#include "sim/world/person.hpp"
#include "sim/world/pos.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::patrol::squad {

// Every member of the boss's squad stands ready for the next move.
bool squad_ready(const world::World& world, world::object::ObjId boss);
void wait_for_squad(world::Person& boss, world::World& world, people::PeopleRun& run);
// Carries a go-to order on; a done order takes the next one.
void goto_step(world::Person& boss, world::World& world, people::PeopleRun& run);
// Sets off for the order's target, on foot or by car.
void go(world::Person& boss, world::World& world, people::PeopleRun& run);
// Drives the boss's car to the target: sends it on when the squad rides,
// else the squad boards.
void drive(world::Person& boss, world::World& world, people::PeopleRun& run, world::object::ObjId car,
           const world::Pos& target);
// Puts the person's walk to the car's door and its vehicle goal in front;
// the first boarder whose walk is not empty marks the goal before his
// vehicle goal (`marked`).
void board(world::Person& person, world::World& world, people::PeopleRun& run, world::object::ObjId car,
           const world::Pos& destination, const world::Pos& reference, bool& marked);
// The boss waits at his door until the squad (and his prisoner) are in,
// then rides off.
void board_wait(world::Person& boss, world::World& world, people::PeopleRun& run, std::uint8_t door);
// Sends the car to the destination of the person's vehicle goal (in a tail
// goal's list with `in_tail`), which takes the adjusted destination.
void go_to_goal(world::World& world, people::PeopleRun& run, world::Person& person, world::object::ObjId car,
                bool in_tail);
inline constexpr const char* NOTE_ESCORT_NO_MARKER =
    "escort wait spot: no arrest marker at +0x68 (the original reads a null marker)";
// An escort squad gathers at the boss's arrest marker: each takes the next
// spot of its search, the boss first; a car that came takes the boss on.
void board_and_wait(world::Person& boss, world::World& world, people::PeopleRun& run,
                    std::optional<world::object::ObjId> car);
void leave_car(world::Person& boss, world::World& world, people::PeopleRun& run, const world::goals::Goal& vehicle);

}  // namespace sim::law::patrol::squad
