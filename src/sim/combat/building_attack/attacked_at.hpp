#pragma once
// The entry of every attack on a city tile and its building.
#include <cstdint>

namespace sim::world {
struct World;
}
namespace sim::people {
struct PeopleRun;
}

namespace sim::combat::building_attack {

// An attack of kind `kind` (1 blast, 2 fire, 3 charge or smash) on tile
// `tile` of block `block`, by the attacker when there is one.
void attacked_at(world::World& world, people::PeopleRun& run, std::uint32_t block, std::uint32_t tile,
                 std::uint8_t kind, bool has_attacker, std::uint32_t attacker);

}  // namespace sim::combat::building_attack
