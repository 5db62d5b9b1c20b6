#pragma once
// An officer's shooting goal in the officer's own terms: its phase, a new
// target, opening fire (alone or with the squad), the small steps toward or
// away from a point and keeping pace with the squad boss.
#include <cstdint>

#include "formats/save/objects/field_types.hpp"
#include "sim/combat/rules.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::patrol::officer {

inline constexpr std::uint8_t SHOOT_GOAL = 3;

// The head goal when it is a shooting goal and the officer has an order.
world::goals::Goal* shoot_goal(world::Person& officer);
// The phase setter over the officer's head shooting goal.
void set_phase(world::Person& officer, world::World& world, people::PeopleRun& run, std::uint8_t phase);
// After a new target: aiming and turning start again; past the last phase
// the goal ends (true).
bool retarget_phase(world::Person& officer, world::World& world, people::PeopleRun& run);

// The officer takes a new numbered order; with `fire` 1, when he acts and
// is not already shooting, the order becomes a shooting goal at the target
// and his former order waits at the front of his list.
void open_fire(world::Person& officer, world::World& world, people::PeopleRun& run, std::uint8_t fire,
               world::object::ObjId target);
// The boss and every member of his squad open fire; the squad's step in
// progress stops after the current member.
void squad_open_fire(world::Person& boss, world::World& world, people::PeopleRun& run, std::uint8_t fire,
                     world::object::ObjId target);
void fire_slot(world::Person& officer, world::World& world, people::PeopleRun& run, std::uint8_t fire,
               world::object::ObjId target);

// The position `step` fine units from `from` along the direction from a to b.
formats::save::objects::Pos moved(const people::PeopleRun& run, const formats::save::objects::Pos& from,
                                  const formats::save::objects::Pos& a, const formats::save::objects::Pos& b,
                                  std::int32_t step);
// The officer walks one step onto the position.
void step_to(world::Person& officer, world::World& world, people::PeopleRun& run, const formats::save::objects::Pos& to);

// A squad member walks, stops or halts to stay with his boss.
void keep_pace(world::Person& officer, world::World& world, people::PeopleRun& run);

// The shot an officer fires at the target, resolved by the combat rules
// over the World's weapon tables (no shot when they lack the weapons' rows).
combat::rules::Shot rule_shot(world::World& world, world::object::ObjId officer, world::object::ObjId target,
                              combat::rules::DefenceWord defence, std::uint8_t tiles);

}  // namespace sim::law::patrol::officer
