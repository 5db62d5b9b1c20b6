#pragma once
// Removal of buildings.
#include <cstdint>

#include "sim/core/switch.hpp"

namespace sim::world::map {
struct Map;
}

namespace sim::map {
}
namespace sim::world {
struct World;
}

namespace sim::economy::building_remove {

inline core::Switch FIX_QZ12;
inline void set_fix_qz12(bool on) { FIX_QZ12.set(on); }
inline bool fix_qz12() { return FIX_QZ12.on(); }

// Whether the tile is its building's anchor tile.
bool is_anchor(const world::World& world, const world::map::Map& map, std::uint32_t block, std::uint32_t tile);

}  // namespace sim::economy::building_remove
