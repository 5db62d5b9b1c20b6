#pragma once
// Fist fights between two squads: each fighter of the attacking squad gets
// one opponent of the other side, and the kidnappers' answers.
#include <cstdint>
#include <vector>

#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"

namespace sim::orders::fight {

// The attacker and each member of his squad go for the target's squad; the
// attacker is left to the caller to store.
void melee_goals_p(world::Person& attacker, world::World& world, people::PeopleRun& run, world::object::ObjId target);
// melee_goals_p on the loaded person, who is stored.
void melee_goals(world::World& world, people::PeopleRun& run, world::object::ObjId person, world::object::ObjId target);
// Gives the fighter the nearest opponent of the list (taken out of it) and
// a close-combat goal with the fight tag.
void melee_assign(world::Person& fighter, world::World& world, people::PeopleRun& run,
                  std::vector<world::object::ObjId>& targets, std::uint8_t tag);
// The kidnappers answer with their fists, or their guns when armed.
void kidnap_melee(world::Person& kidnapper, world::World& world, people::PeopleRun& run, world::object::ObjId target);
void kidnap_armed_fight(world::Person& kidnapper, world::World& world, people::PeopleRun& run,
                        world::object::ObjId target);
// The close-combat skill of the person and his squad.
std::uint32_t squad_fists(const world::World& world, world::object::ObjId person);

}  // namespace sim::orders::fight
