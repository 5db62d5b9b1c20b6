#pragma once
// Area patrols of a new city: the police's first spread of officers over
// cells of four by four blocks.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/law/patrol/alloc.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::city_gen::new_city::patrols {

struct Assignment {
  world::object::ObjId person{};
  std::int32_t column = 0, row = 0;
  bool operator==(const Assignment&) const = default;
};

struct AreaPatrols {
  std::vector<Assignment> assignments;  // persons as made by the set-up
  std::vector<std::uint32_t> states;    // generator state before each start search
  std::vector<law::patrol::alloc::FreeSort> sorts;
  std::uint32_t dismissals = 0;
  std::array<std::uint32_t, 8> wanted{};
  std::uint32_t total = 0;
  std::uint32_t misses = 0;
};

// Per gang slot, (256 + hostility - fear) / 2 of an actor; 0 for anything
// else.
std::array<std::uint8_t, 8> key(const world::World& w, world::object::ObjId id);

// Spreads the free policemen and the police's "grid" officers over the
// cells, makes the posted ones area patrols and the dismissed ones
// policemen, and rewrites "type11" and the "grid" links. None without a
// police object. `skip_used` handles a cell once however many gangs mark it.
std::optional<AreaPatrols> area_patrols(world::World& w, bool skip_used);

}  // namespace sim::city_gen::new_city::patrols
