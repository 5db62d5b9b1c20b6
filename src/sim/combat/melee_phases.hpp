#pragma once
// The close-combat checks of a gang person's tick: blows counted at their
// striking frame, idle fighters paired with an opponent, and the end of a
// squad's fight.
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}

namespace sim::combat::melee_phases {

using world::object::ObjId;

// The front goal of a person as the squad checks see it: none when he
// does not load or has no order or no goal.
struct Head {
  std::uint32_t opponent = 0;  // slot + 1
  std::uint8_t kind = 0;
  std::uint32_t word = 0;  // the melee word
};
std::optional<Head> head(const world::World& world, const people::PeopleRun& run, ObjId slot);
std::vector<ObjId> squad(const world::World& world, ObjId slot);

// A fighter of the leader's squad waiting for an opponent, to pair with
// someone already fighting the squad's enemies.
std::optional<ObjId> find_partner(const world::World& world, const people::PeopleRun& run, ObjId leader);
// The person and every member of his squad are worn out in close combat.
bool squad_beaten(const world::World& world, const people::PeopleRun& run, const world::Person& person);
// Neither the person nor a member of his squad fights an opponent.
bool all_unpaired(const world::World& world, const people::PeopleRun& run, const world::Person& person);

void hood_phase7(world::Person& person, world::World& world, people::PeopleRun& run);
void gangster_phase7(world::Person& person, world::World& world, people::PeopleRun& run);

}  // namespace sim::combat::melee_phases
