#pragma once
// The tooltip zones and texts a frame of the organiser registered.
#include <string>
#include <vector>

#include "game/org_rec/tips.hpp"

namespace game::organiser {

// The tooltip zones and texts of the last drawn frame.
struct FrameTips {
  std::vector<org_rec::RecTip> zones;
  std::vector<std::string> texts;      // registered texts, 0xF000 up
  std::vector<std::string> tab_texts;  // the lieutenant tabs', slot order
  bool operator==(const FrameTips&) const = default;
};

}  // namespace game::organiser
