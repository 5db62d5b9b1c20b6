#pragma once
// The shooting goal of gang people (head goal kind 3): its six phases, the
// shot's resolution and the goal's two movement steps.
#include <cstdint>
#include <span>

#include "sim/world/goal.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}

namespace sim::people::hood_goals {

// The defence word of the one shot at or struck, by its person kind.
std::uint32_t defence_of(const world::World& w, world::object::ObjId id, std::uint8_t kind);

// The shooting goal's record: the target (person + 1) is its reference at 8.
inline constexpr std::uint8_t SHOOT_KIND = 3;
inline constexpr std::size_t SHOOT_PHASE = 0x0C, SHOOT_STEPS = 0x0D;

// Phases: get ready, draw, aim, fire, move, put away.
enum ShootPhase : std::uint8_t { READY, DRAW, AIM, FIRE, MOVE, PUT_AWAY };

// Whether the shooter reaches the point with his weapon (clear line, and a
// hit chance at the distance); an assault's order type only needs 48 fine
// units.
bool can_shoot(const world::Person& shooter, world::World& world, const PeopleRun& run, const world::goals::Pos& at);
// `a` moved `e` fine units in the direction from `from` toward `to`.
world::goals::Pos moved(std::span<const std::int32_t> sin, const world::goals::Pos& a, const world::goals::Pos& from,
                        const world::goals::Pos& to, std::int32_t e);
// One running step onto `at`.
void run_to(world::Person& person, world::World& world, PeopleRun& run, const world::goals::Pos& at,
            std::uint8_t speed);
void set_shoot_phase(world::Person& person, world::World& world, PeopleRun& run, std::uint8_t phase);
// Drops the head goal, plans to the first walk again and starts the next goal.
void end_goal(world::Person& person, world::World& world, PeopleRun& run);

}  // namespace sim::people::hood_goals
