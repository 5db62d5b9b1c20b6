#pragma once
// The weekly turn's summary of a tile's controller.
#include <cstdint>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::week {

struct CtrlInfo {
  bool present = false;
  world::object::ObjId id = 0;
  std::uint8_t kind = 0;  // 0 none, 1 a squad member, 2 a gang, 3 any other object
  // For a squad member, the two bytes of his record that add up to his
  // production skill.
  std::uint8_t byte_a = 0;
  std::uint8_t byte_b = 0;
  bool operator==(const CtrlInfo&) const = default;
};

// The controller named by a tile's controller reference.
CtrlInfo ctrl_info(const world::World& w, const world::object::Ref& controller);

}  // namespace sim::week
