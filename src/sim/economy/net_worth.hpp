#pragma once
// A gang's net worth in parts. Valuing a legal business rewrites its tile's
// trend word, so the valuations that take a writable world change it.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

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

// What the valuation needs of a tile's controller.
struct Controller {
  std::uint8_t kind = 0;  // 0 none, 1 a squad, 2 a gang, 3 any other object
  std::uint8_t skill_a = 0, skill_b = 0;  // a squad's two skill bytes
  bool has_owner = false;                 // the tile link's second reference names an object
  std::int16_t per_gang = 0;              // the business's per-gang value for the controller
  bool operator==(const Controller&) const = default;
};
using ControllerSource = std::function<Controller(const world::World&, std::uint32_t block, std::uint32_t cell)>;

// The controller facts of a tile from the link map.
Controller controller_of(const world::World& world, const world::fast_hash::LinkMap& links, std::uint32_t block,
                         std::uint32_t cell);

// The gang's net worth; rewrites the trend words of the legal businesses.
NetWorthParts gang_net_worth(world::World& world, std::uint32_t slot, const world::fast_hash::LinkMap& links);
NetWorthParts gang_net_worth_with(world::World& world, std::uint32_t slot, const ControllerSource& source);
// The same figures with the world left as it is.
NetWorthParts gang_net_worth(const world::World& world, std::uint32_t slot, const world::fast_hash::LinkMap& links);

// A legal business tile's value; the Kind5 flag values kind-5 bodies too.
std::int32_t legal_tile_value_with(world::World& world, std::uint32_t block, std::uint32_t cell, const Controller& c,
                                   NetWorthParts& parts, bool kind5);
// Its earning value; none for a tile without a business record.
std::optional<std::int32_t> legal_earning_value(world::World& world, std::uint32_t block, std::uint32_t cell,
                                                const Controller& c, NetWorthParts& parts);
std::int32_t legal_value(std::int32_t land, std::int16_t trend, std::uint16_t income, std::uint16_t cost,
                         std::uint8_t business, std::uint8_t land_factor);
// A property not valued as a legal business.
std::int32_t other_value(const world::World& world, std::uint32_t block, std::uint32_t cell, NetWorthParts& parts);
std::int32_t weapons_value(const std::array<std::uint32_t, 6>& counts);
// The land value of a land class.
std::int32_t land_value(const world::World& world, std::uint32_t land_class);

// The average loyalty over the gang's people.
std::int32_t gang_avg_9c(const world::World& world, world::object::ObjId gang);

}  // namespace sim::economy::net_worth
