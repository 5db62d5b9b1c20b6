#pragma once
// The assault and kill step, and the strength tests of a squad against its
// target's side.
#include <cstdint>
#include <utility>

#include "formats/save/objects/field_types.hpp"
#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"

namespace sim::orders::fight {

// Assault (kill false) and kill (true).
void step(world::Person& person, world::World& world, people::PeopleRun& run, bool kill);

// Whether the leader's squad is strong enough against the target's side.
bool outnumber_ok(const world::World& world, const world::Person& leader, world::object::ObjId target);
// The same on given sizes: hoods + 1 against count + 1 (1 when not found).
bool outnumber_calc(std::uint32_t hoods, bool found, std::int32_t count, bool priority, bool armed);
// The squad leader of a gangster target: (found, leader).
std::pair<bool, world::object::ObjId> leader(const world::World& world, world::object::ObjId target);
// Writes the phase, keeping the flag bits 0 to 9 and 15.
void set_phase(world::Person& leader, std::uint8_t phase);
// The decision in the street once the squad has closed in: the shot of a
// kill, the target's reaction to an assault.
void strike(world::Person& leader, world::World& world, people::PeopleRun& run, bool kill, world::object::ObjId target);
// The target's answer to an assault: 0 it holds its ground or does not
// react, 1 it closes in, 2 it shoots or its police squad answers.
std::uint8_t reaction(world::World& world, people::PeopleRun& run, world::Person& attacker, world::object::ObjId target);
// Stops the person where he stands, and a squad leader's whole squad.
void hold_ground(world::Person& person, people::PeopleRun& run);
void hold_squad_ground(world::Person& person, world::World& world, people::PeopleRun& run);
// Ends the squad's order and sends it home unarmed.
void unarmed_switch(world::Person& leader, world::World& world, people::PeopleRun& run);
// Whether most of the squad can hit the place (officers: their weapon
// reaches it; gangsters: the armed ones can shoot it), the leader first.
bool strong_c4(world::Person& leader, world::World& world, people::PeopleRun& run,
               const formats::save::objects::Pos& place);
// Whether most of the squad stands within 95 fine units of the place with a
// clear line to it.
bool strong_d8(world::Person& leader, world::World& world, people::PeopleRun& run,
               const formats::save::objects::Pos& place);
// Ends the order as failed: the phrase and, unless the target checked is
// dying or dead, the failure report of a planned or silent order.
void fail(world::Person& leader, world::World& world, bool check_target, std::uint64_t phrase);

}  // namespace sim::orders::fight
