#pragma once
// Per-gang difficulty: each rival may play at a level of its own, kept as
// one byte per gang slot (0 to 3; anything else is the game's level) and
// saved in the extension record ' '.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sim::world {
struct World;
}

namespace sim::gangs::gang_difficulty {

inline constexpr std::uint8_t TAG = 0x20;

// The slot's level: its byte when below 4, else the game's.
std::uint8_t effective(const world::World& world, std::uint32_t slot);

// The whole record, or nothing when no byte is below 4.
std::optional<std::vector<std::uint8_t>> fan_records(const world::World& world);
// With the world's gang difficulty rule on, the last ' ' record's bytes (4 and up read as 255).
std::expected<void, std::string> load_fan_records(world::World& world, std::span<const std::uint8_t> area);

using Rivals = std::vector<std::optional<std::uint8_t>>;
Rivals rivals_from_slots(std::span<const std::uint8_t> slots, std::uint32_t excluded, std::uint32_t count,
                         std::size_t min_len);
std::vector<std::uint8_t> slots_from_rivals(const Rivals& rivals, std::uint32_t excluded, std::uint32_t count);

}  // namespace sim::gangs::gang_difficulty
