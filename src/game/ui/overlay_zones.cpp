/*
 * Maps overlay kinds to their bits and lists the zones of those switched on.
 */
#include "game/ui/overlay_zones.hpp"

#include <array>

#include "game/shell/overlay_bits.hpp"

namespace game::ui {

std::uint32_t overlay_bit(std::uint8_t kind) { return shell::overlay_bits::overlay_bit(kind); }

std::vector<std::uint32_t> overlay_zones(std::span<const std::uint8_t> overlays, std::uint32_t bits) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < overlays.size(); ++i) {
    std::uint32_t bit = overlay_bit(overlays[i]);
    // Skipped kinds still count as places: kinds 1, 0, 3 with bits 144 give 108 and 110.
    if (bit != 0 && (bits & bit) != 0) out.push_back(std::uint32_t(i) + 108);
  }
  return out;
}

}  // namespace game::ui
