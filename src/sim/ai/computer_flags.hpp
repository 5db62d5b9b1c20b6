#pragma once
// Which gang slots the computer plays, as a saved game keeps them: an
// extension record of the program's own, one byte per gang slot (non-zero:
// the computer plays it). A save without the record lets the computer play
// every live slot but the player's gang.
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace sim::world {
struct World;
}

namespace sim::ai::computer_flags {

inline constexpr std::uint8_t TAG = 0x25;

// The record's payload: one byte per gang slot, at most 8.
std::vector<std::uint8_t> payload(const world::World& world);
// The whole record: tag, length and payload.
std::vector<std::uint8_t> fan_record(const world::World& world);
// Reads the last record of the extension area into the world's flags;
// false when there is none. A record of more than 8 bytes, or one that
// runs past the area, is refused with a message naming its offset.
std::expected<bool, std::string> load_fan_records(world::World& world, std::span<const std::uint8_t> area);
// The rule of a save without the record.
void set_default(world::World& world);

}  // namespace sim::ai::computer_flags
