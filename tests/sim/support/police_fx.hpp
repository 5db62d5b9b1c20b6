#pragma once
// What new policemen are made from: assets whose look groups have both
// animation lists, numbered constants and free faces.
#include "sim/support/kit_fx.hpp"
#include "sim/support/rules_fx.hpp"
#include "sim/world/world.hpp"

namespace police_fx {

inline sim::world::assets::GameAssets assets() {
  auto a = kit_fx::assets(64);
  for (auto& [first, second] : a.people_looks) second = first;
  return a;
}

// The assets, constants n = 1000 + n and a free face in every slot.
inline void equip(sim::world::World& w) {
  w.assets = assets();
  rules_fx::number_constants(w);
  for (auto& pair : w.names_used.slots.v) {
    pair[0] = kit_fx::face_slot().used[0];
    pair[1] = kit_fx::face_slot().used[1];
  }
}

}  // namespace police_fx
