#pragma once
// A random enterable building position near a point, the anchor tile of a
// building, and the gang a tile link names.
#include <cstdint>
#include <functional>
#include <utility>

#include "sim/map/behaviour/street_map.hpp"
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}
namespace sim::core::rng {
struct GameRng;
}

namespace sim::ai::places_near {

using Xy = std::pair<std::int32_t, std::int32_t>;
using PosFn = std::function<Xy(std::int32_t, std::int32_t)>;

// Moves pos onto a random enterable building within r of it (r widening
// by 5 after each 50 failed tries), at the position function's answer.
bool pos_random_near(core::rng::GameRng& rng, map::behaviour::StreetMap& streets, const PosFn& position,
                     world::Pos& pos, std::int32_t r);
// `pos_random_near` over the map's streets with `world_anchor` and the
// world's generator.
bool pos_random_near_world(world::World& world, const world::map::Map& map, world::Pos& pos, std::int32_t r);
// As `pos_random_near_world` with the anchors of the given map.
bool pos_random_near_k8(world::World& world, const world::map::Map& map, const world::map::Map& anchors,
                        world::Pos& pos, std::int32_t r);
// The anchor tile of the building at (x, y), else (x, y).
Xy world_anchor(const world::World& world, const world::map::Map& map, std::int32_t x, std::int32_t y);
// The gang slot a tile link names, 15 for none.
std::uint8_t controller_gang(const world::World& world, const world::object::Ref& link);

}  // namespace sim::ai::places_near
