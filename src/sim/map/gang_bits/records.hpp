#pragma once
// The wide gangs' tables in the saved game's extension record '!': nine
// sections of a u32 count and 5- or 6-byte entries, objects named by their
// game identifiers.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sim::world {
struct World;
}

namespace sim::map::gang_bits {

inline constexpr std::uint8_t TAG = 0x21;

// The whole record, or nothing when the nine saved tables are empty.
std::optional<std::vector<std::uint8_t>> fan_records(const world::World& world);
// The tables of the last '!' record, replacing all of the world's. A damaged
// record is refused with its offset and the world is left as it was.
std::expected<void, std::string> load_fan_records(world::World& world, std::span<const std::uint8_t> area);

}  // namespace sim::map::gang_bits
