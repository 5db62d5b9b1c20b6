#pragma once
// Where a gang's squad stands in the street in front of one of its
// buildings, and whether an enterable building of the gang lies at or
// around a tile.
#include <cstdint>
#include <functional>

#include "sim/map/behaviour/street_map.hpp"
#include "sim/world/fast_hash.hpp"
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

namespace sim::ai::link_table {
class LinkTable;
}

namespace sim::ai::gang_ai_recruit {

// The street map the recruit search, the robbery scan and the random
// position search look through.
using Streets = map::behaviour::MapStreets;
// A test of a tile (x, y), mostly `tile_of_gang` bound to one gang.
using TileTest = std::function<bool(std::int32_t, std::int32_t)>;

// The building at the tile (its anchor for a part tile) belongs to gang slot g.
bool tile_of_gang(const world::World& world, const world::fast_hash::LinkMap& links, std::int32_t x, std::int32_t y,
                  std::uint8_t g);
bool tile_of_gang(const world::World& world, const link_table::LinkTable& links, std::int32_t x, std::int32_t y,
                  std::uint8_t g);
// `tile_of_gang` over the world's own link map.
bool gang_tile(const world::World& world, std::int32_t x, std::int32_t y, std::uint8_t g);

// Moves pos onto the street spot in front of a door of the building at
// it (or of a building of the block that passes the test).
bool street_spot_by(const world::World& world, const TileTest& test, const world::map::Map& map,
                    core::rng::GameRng& rng, world::Pos& pos);
bool street_spot(const world::World& world, const world::fast_hash::LinkMap& links, const world::map::Map& map,
                 core::rng::GameRng& rng, world::Pos& pos, std::uint8_t g);
// `street_spot` for gang g & 0x1F on the world's links and generator.
bool street_spot_w(world::World& world, const world::map::Map& map, world::Pos& pos, std::uint8_t g);

// An inner cell of the block of (x, y) passes the test and can be entered.
bool centre_search(core::rng::GameRng& rng, map::behaviour::StreetMap& streets, const TileTest& test, std::int32_t x,
                   std::int32_t y);
// The building at (x, y), or a building of gang g in its block, can be
// entered from the street.
bool street_tile_near(const world::World& world, const world::fast_hash::LinkMap& links, const world::map::Map& map,
                      map::behaviour::StreetMap& streets, core::rng::GameRng& rng, std::int32_t x, std::int32_t y,
                      std::uint8_t g);
bool centre_search_world(world::World& world, std::int32_t x, std::int32_t y, std::uint8_t g);

// The inner ring of the block whose corner is (bx, by), in search order.
inline constexpr std::int32_t INNER_RING[8][2] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}, {3, 3}};

}  // namespace sim::ai::gang_ai_recruit
