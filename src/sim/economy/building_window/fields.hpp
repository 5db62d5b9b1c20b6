#pragma once
// The figures of the building window's body, from its view.
#include <cstdint>
#include <optional>

#include "sim/economy/building_window/view.hpp"

namespace sim::world {
struct World;
}

namespace sim::economy::building_window {

struct WindowController {
  std::int16_t x = 0, y = 0;
  bool far = false;  // y exceeds x by more than 20
  std::uint8_t slot = 0;
  std::uint8_t colour = 0;
  bool operator==(const WindowController&) const = default;
};

// The owner of a legal business named by its owner link.
struct WindowOwner {
  std::uint8_t slot = 15;
  std::uint8_t colour = 0;
  bool operator==(const WindowOwner&) const = default;
};

struct WindowWorks {
  std::int32_t cost = 0;  // the remaining cost
  std::uint8_t weeks = 0;
  bool operator==(const WindowWorks&) const = default;
};

struct BuildingFields {
  bool mode0 = false, mode1 = false, mode2 = false;
  std::uint8_t kind = 0;
  bool viewer_controls = false;
  std::int64_t value = 0;
  // Ordinary buildings only (window mode 255).
  std::uint8_t side = 15;  // the owning side's gang slot, 15 for civilians
  std::uint8_t present = 0;
  bool known = false, bankrupt = false, empty = false, empty_unknown = false, setting_up = false,
       not_closed = false;
  std::optional<WindowController> controller;
  bool flag = false;
  std::int32_t money = 0;
  std::uint8_t business = 0;
  std::int32_t rate = 0;
  std::int32_t second = 0, third = 0;  // further values of an illegal business
  std::optional<std::int32_t> cash;    // the viewer's, at his headquarters
  std::uint8_t share = 0;              // a legal business's share byte
  std::int16_t protection = 0, protection_b = 0;
  std::optional<WindowOwner> owner;
  std::optional<WindowWorks> works;
  bool operator==(const BuildingFields&) const = default;
};

// The ink of gang slot s for the window: 0 for wide slots outside the
// considered ones and for colour bytes past the wide colours.
std::uint8_t slot_colour(const world::World& world, std::uint32_t slot);

BuildingFields fields(const world::World& world, const BuildingView& view, std::uint32_t viewer);

}  // namespace sim::economy::building_window
