#pragma once
// The tooltip areas a frame's drawing registers while a registry is
// attached to it: later areas lie above earlier ones.
#include <cstdint>
#include <string>
#include <vector>

namespace game::gfx {

struct TipArea {
  std::int32_t x = 0, y = 0, w = 0, h = 0;  // 800 drawing space
  std::int32_t anchor_x = 0, anchor_y = 0;  // where the tooltip box goes
  std::uint16_t tip = 0;   // 0: none; 0xF000 + n: text n of the frame
  std::uint16_t help = 0;  // 0: none

  bool operator==(const TipArea&) const = default;
};

struct TipAreas {
  std::vector<TipArea> areas;
  std::vector<std::string> texts;  // the frame's own tooltip texts
};

}  // namespace game::gfx
