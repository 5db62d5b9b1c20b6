#pragma once
// The clipboard's four modes with every sub-list empty.
#include <cstdint>

#include "game/organiser/base/orders/clipboard.hpp"

namespace game::organiser::orders::clip_fx {

// Shaped as the row builder shapes them.
inline Modes shape(bool wide = false) {
  Modes m;
  for (std::uint8_t k = 0; k < 4; ++k)
    for (std::size_t t = 0; t < TAB_COUNTS[k]; ++t) m[k].push_back(Tab(subs_of(k, t, wide).size()));
  return m;
}

}  // namespace game::organiser::orders::clip_fx
