#include "sim/economy/building_window/view.hpp"

namespace sim::economy::building_window {

std::uint8_t guard_level(bool guarded, std::uint8_t g1, std::uint8_t g2) {
  static constexpr std::uint8_t LEVELS[16] = {1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 8, 8, 8, 9, 10, 10};
  if (!guarded) return 0;
  const unsigned sum = unsigned{g1} + g2;
  return sum > 127 ? 10 : LEVELS[sum / 8];
}

std::uint8_t window_mode(std::uint8_t kind) {
  switch (kind) {
    case 8: return 1;
    case 10: return 0;
    case 12: return 2;
    default: return 255;
  }
}

std::array<std::uint8_t, 4> buttons(const ButtonState& s) {
  const bool checked = s.kind != 8 && s.kind != 10 && s.kind != 12;
  if (!s.has_building || !checked || !s.viewer_controls) return {2, 0, 0, 0};
  const bool shut_or_sale = (s.bits_38_b & 0x280u) != 0;
  const std::uint8_t a = !shut_or_sale && !s.door ? 1 : 0;
  const std::uint32_t works = (s.word >> 16) & 0xFFu;
  std::array<std::uint8_t, 4> b{};
  b[0] = s.empty || s.headquarters ? 0 : a;
  b[1] = s.kind == 2 ? 0 : a;
  b[2] = shut_or_sale || works != 0 || s.empty || s.headquarters ? 2 : static_cast<std::uint8_t>((s.bits_38_b >> 8) & 1u);
  b[3] = works == 0 ? 2 : static_cast<std::uint8_t>((s.word >> 24) & 1u);
  return b;
}

}  // namespace sim::economy::building_window
