#pragma once
// Figures of the building window's view that need only the building's own bytes.
#include <array>
#include <cstdint>

namespace sim::economy::building_window {

// 1..10 from the controller's two guard bytes; 0 when not guarded.
std::uint8_t guard_level(bool guarded, std::uint8_t g1, std::uint8_t g2);

// 255 for ordinary buildings, else the special building's text index.
std::uint8_t window_mode(std::uint8_t kind);

struct ButtonState {
  bool has_building = false;  // the tile has a Building record
  bool viewer_controls = false;
  std::uint8_t kind = 0;      // the clicked tile's kind
  std::uint32_t word = 0;     // the view's building word
  std::uint16_t bits_38_b = 0;
  bool empty = false;         // bit 4 of bits_28
  bool headquarters = false;  // the viewer's headquarters
  bool door = false;          // the block's centre names the anchor
};

// The four button bytes; without control only the first is set (to 2).
std::array<std::uint8_t, 4> buttons(const ButtonState& s);

}  // namespace sim::economy::building_window
