#pragma once
// A lieutenant who loses his rank becomes a gangster leading a squad: the
// squad record made from his, and whether he takes over his tile.
#include <cstdint>

#include "formats/save/objects/person_staff.hpp"

namespace sim::plans::lt_to_gangster {

// The new squad record. `mid_step`: his current route has a step, whose
// kind is `step_kind`; `anim` the animation chosen for him.
formats::save::objects::person::Type1C gangster_from_lieutenant(const formats::save::objects::person::Type1F& lt,
                                                                bool mid_step, std::uint8_t step_kind,
                                                                std::uint8_t anim);

// Whether he takes over the tile he stands on: with a position, the flag,
// and a building tile (kinds 1 to 11).
constexpr bool take_over_tile(bool has_position, bool flag, std::uint8_t tile_kind) {
  return has_position && flag && tile_kind >= 1 && tile_kind <= 11;
}

}  // namespace sim::plans::lt_to_gangster
