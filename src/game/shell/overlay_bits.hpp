#pragma once
// The plan overlays' bits in the view's flag word, as the start-up options,
// the overlay zones and the city plan read them, and the plan's switches a
// session holds.
#include <array>
#include <cstdint>

namespace game::shell::overlay_bits {

// Overlay n's bit: 1 land, 2 territory, 3 security, 4 hostility, 5 crime,
// 6 lieutenant, 7 controlled, 8 types, 9 events; 0 has none.
inline constexpr std::array<std::uint32_t, 10> OVERLAY_BITS = {0, 0x10, 0x800, 0x80, 0x200, 0x400, 0x08, 0x20, 0x100, 0x40};
inline constexpr std::uint32_t OVERLAY_MASK = 0xFF8;  // bits 3 to 11

constexpr std::uint32_t overlay_bit(std::uint32_t n) { return n < OVERLAY_BITS.size() ? OVERLAY_BITS[n] : 0; }
constexpr bool is_on(std::uint32_t set, std::uint32_t n) { return n >= 1 && n <= 9 && (set & OVERLAY_BITS[n]) != 0; }

// The city plan's switches: the mode and business type filter of the
// controlled and types overlays, and the index of the lieutenant whose area
// overlay 6 shows. The session holds them; a new session starts with these.
struct PlanSwitches {
  std::int32_t mode = 0;
  std::int32_t filter = -1;
  std::uint32_t lieutenant = 0;
  bool operator==(const PlanSwitches&) const = default;
};

}  // namespace game::shell::overlay_bits
