#pragma once
// The window zones of the plan overlays that are switched on.
#include <cstdint>
#include <span>
#include <vector>

namespace game::ui {

// The overlay bit of a kind: 1 land 16, 2 territory 2048, 3 security 128,
// 4 hostility 512, 5 crime 1024, 6 lieutenant 8, 7 controlled 32, 8 types
// 256, 9 events 64; 0 for kind 0 and unknown kinds.
std::uint32_t overlay_bit(std::uint8_t kind);
// For each overlay of the list whose bit is set: its place in the list
// plus 108.
std::vector<std::uint32_t> overlay_zones(std::span<const std::uint8_t> overlays, std::uint32_t bits);

}  // namespace game::ui
