#pragma once
// The controller of a tile link as the turn reads it: none, a squad, a gang
// or another object, with the gang it belongs to and a squad member's skill.
#include <cstdint>
#include <optional>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::map {

// What the turn knows of a tile's controller.
struct CtrlInfo {
  bool present = false;
  world::object::ObjId id = 0;
  std::uint8_t kind = 0;    // 0 none, 1 squad (T1C), 2 gang, 3 any other object
  bool gang_held = false;   // a squad or a gang
  std::uint8_t gang = 0;    // gang number (low five bits of its flags)
  std::optional<std::uint32_t> slot;  // the gang slot of that gang, when it holds one
  // For a squad member, the two bytes of his record that add up to his
  // production skill: skill byte 3 and the last ability byte.
  std::uint8_t byte_a = 0;
  std::uint8_t byte_b = 0;
  std::uint16_t wage_paid = 0;
  bool operator==(const CtrlInfo&) const = default;
};

// The controller record of a tile's controller reference.
CtrlInfo ctrl_info(const world::World& world, const world::object::Ref& controller);

}  // namespace sim::map
