#pragma once
// The gang slot that holds a gang object.
#include <cstdint>
#include <optional>

#include "sim/world/world.hpp"

namespace sim::world {

// The first slot whose gang is `gang`; none when no slot holds it.
inline std::optional<std::uint32_t> gang_slot_of(const World& w, object::ObjId gang) {
  for (std::uint32_t s = 0; s < w.gang_slots.size(); ++s)
    if (w.gang_slots[s].gang == gang) return s;
  return std::nullopt;
}

}  // namespace sim::world
