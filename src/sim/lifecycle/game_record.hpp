#pragma once
// The game's own state that no saved chunk holds, kept in an extension
// record of the program's own (older readers skip it): the week counter,
// the tutorial flag, the scenario's name and file and the tutorial's file.
// A save without the record starts at week 0 with none of them.
//
// Payload, little-endian: u32 week counter, u8 tutorial flag, then the
// three texts in that order, each a u16 byte count (0xFFFF: absent) and its
// bytes. A shorter record of 5 bytes carries no texts; bytes past the last
// text are left for later additions.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sim::world {
struct World;
}

namespace sim::lifecycle::game_record {

inline constexpr std::uint8_t TAG = 0x26;
// The longest text the record takes.
inline constexpr std::size_t MAX_TEXT = 4096;

// The payload; none when the world is at week 0 with no flag and no text,
// so that such a save carries no record.
std::optional<std::vector<std::uint8_t>> payload(const world::World& world);
// Reads the last record of the extension area into the world; false when
// there is none. A record that runs past the area or whose texts run past
// the record is refused with a message naming its offset.
std::expected<bool, std::string> load_fan_records(world::World& world, std::span<const std::uint8_t> area);

}  // namespace sim::lifecycle::game_record
