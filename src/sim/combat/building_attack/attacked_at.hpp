#pragma once
// The entry of every attack on a city tile and its building.
#include <cstdint>
#include <vector>

namespace sim::world {
struct World;
}
namespace sim::people {
struct PeopleRun;
}

namespace sim::combat::building_attack {

inline constexpr const char* NOTE_NO_BUILDING = "tile slot +0xD0 on a tile without a building";
inline constexpr const char* NOTE_LONG_CHAIN = "attacked_at: part chain longer than 8";

// An attack of kind `kind` (1 blast, 2 fire, 3 charge or smash) on tile
// `tile` of block `block`, by the attacker when there is one. A part passes
// the attack to its main tile (at most 8 steps); a main tile passes it on
// to its parts, and a kind-8 tile to the rest of its group.
void attacked_at(world::World& world, people::PeopleRun& run, std::uint32_t block, std::uint32_t tile,
                 std::uint8_t kind, bool has_attacker, std::uint32_t attacker);
// The same by map position; nothing off the map or without the tile.
void attacked(world::World& world, people::PeopleRun& run, std::int16_t x, std::int16_t y, std::uint8_t kind,
              bool has_attacker, std::uint32_t attacker);
// The attack on one tile.
void building_attacked(world::World& world, people::PeopleRun& run, std::uint32_t block, std::uint32_t tile,
                       std::uint8_t kind, bool has_attacker, std::uint32_t attacker);
// The block's tile indices column by column, each from top to bottom; none
// for a missing block.
std::vector<std::uint32_t> block_slot_order(const world::World& world, std::uint32_t block);

}  // namespace sim::combat::building_attack
