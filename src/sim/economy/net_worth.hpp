#pragma once
// A gang's net worth in parts.
#include <array>
#include <cstdint>

#include "sim/world/fast_hash.hpp"

namespace sim::world {
struct World;
}

namespace sim::economy::net_worth {

// Cash, legal properties, kind 6, kind 7, land, lieutenants' arms and
// vehicles, the gang's arms and vehicles, squad vehicles; then three counts
// of entries left unvalued.
struct NetWorthParts {
  std::array<std::int32_t, 8> parts{};
  std::array<std::int32_t, 3> counters{};

  // The eight parts added with 32-bit wrapping.
  std::int32_t total() const {
    std::uint32_t s = 0;
    for (std::int32_t p : parts) s += static_cast<std::uint32_t>(p);
    return static_cast<std::int32_t>(s);
  }
  bool operator==(const NetWorthParts&) const = default;
};

// The gang's net worth over the world's tile-link map.
NetWorthParts gang_net_worth(const world::World& world, std::uint32_t slot, const world::fast_hash::LinkMap& links);

// The average of one per-member value over the gang's lieutenant lists.
std::int32_t gang_avg_9c(const world::World& world, world::object::ObjId gang);

}  // namespace sim::economy::net_worth
