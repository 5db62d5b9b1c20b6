#pragma once
// A person's seen list: up to three people, its seen links at (0, k, 0).
#include <array>
#include <cstddef>
#include <span>

#include "sim/world/world.hpp"

namespace sim::law::patrol::officer {

struct Seen {
  std::array<world::ObjId, 3> ids{};
  std::size_t count = 0;

  std::span<const world::ObjId> list() const { return std::span<const world::ObjId>(ids).first(count); }
  bool operator==(const Seen&) const = default;
};

// The resolved seen targets ordered by their place in the list (stable),
// the first three of them.
Seen seen(const world::World& w, world::ObjId id);
// Replaces every seen link of the person by one per entry.
void set_seen(world::World& w, world::ObjId id, std::span<const world::ObjId> entries);

}  // namespace sim::law::patrol::officer
