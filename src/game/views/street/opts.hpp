#pragma once
// The options one street frame is drawn with: the gang colours, the centre
// line along which buildings are cut away, and the player's gang.
#include <array>
#include <cstdint>

namespace game::views::street {

struct Point {
  std::int32_t a = 0, b = 0;  // world units
  bool operator==(const Point&) const = default;
};

struct StreetOpts {
  std::array<std::uint8_t, 4> colour_slots{};
  Point top, bottom, three_quarter, seven_eighths;
  bool extended = false;
  std::uint8_t centre_mode = 2;  // 0 normal view, 1 mirrored view, 2 no centre line
  std::uint8_t player_gang = 0;
  bool eight_present = false;
  std::array<std::uint8_t, 8> eight_colours{};
  bool centre_draw = true;  // off: every building drawn in full
  bool operator==(const StreetOpts&) const = default;
};

}  // namespace game::views::street
