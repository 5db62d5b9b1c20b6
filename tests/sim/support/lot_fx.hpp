#pragma once
// A city of empty lots: every tile of kind 1 with a vacant building.
#include <cstdint>

#include "city_fx.hpp"

namespace lot_fx {

inline sim::world::World lot_city(std::uint32_t w, std::uint32_t h, std::uint8_t group = 0) {
  namespace city = formats::save::city;
  city::body::Kind1 lot;
  lot.building.bits_38_b = 256;
  lot.building.pause = group;
  sim::world::World wd = city_fx::city_of(w, h, 1, lot);
  for (auto& b : wd.game.city.blocks.iter_mut())
    for (auto& t : b.tiles.v) {
      t.base.own_kind = 1;
      t.a = t.b = -1;
    }
  return wd;
}

}  // namespace lot_fx
