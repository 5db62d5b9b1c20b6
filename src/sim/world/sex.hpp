#pragma once
// A person's sex as his actor record keeps it.
#include <cstddef>

#include "sim/world/world.hpp"

namespace sim::world {

// Bit 0 of the actor's bits_24[record_shift + 10]; false without the
// object, an actor part or that byte.
inline bool female(const World& w, object::ObjId id) {
  if (id >= w.objects.size()) return false;
  const auto* a = w.obj(id).data.actor();
  if (!a) return false;
  const std::size_t at = std::size_t{w.record_shift} + 10;
  return at < a->bits_24.v.size() && (a->bits_24.v[at] & 1) != 0;
}

}  // namespace sim::world
