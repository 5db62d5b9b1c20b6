#pragma once
// The floating windows that follow one person of the street each.
#include <cstdint>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace game::ui::person_popup {

// Bit of a person's flags set while a popup shows a rival's person.
inline constexpr std::uint32_t POPUP_MARK = 1u << 23;

struct PersonPopup {
  sim::world::object::ObjId object = 0;  // the person shown
  bool operator==(const PersonPopup&) const = default;
};

// The open popups, oldest first.
struct Popups {
  std::vector<PersonPopup> list;

  // Removes every popup, oldest first, clearing each person's popup mark.
  void close_all(sim::world::World& w);
};

}  // namespace game::ui::person_popup
