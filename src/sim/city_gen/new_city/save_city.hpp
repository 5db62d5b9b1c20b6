#pragma once
// The new city's map written as the played game's saved city blocks and
// tiles: the inverse of reading saved tiles into map tiles, with fixed
// values in the record fields the map does not keep.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <array>
#include <vector>

#include "formats/save/city.hpp"
#include "sim/economy/new_business/looks.hpp"
#include "sim/world/map.hpp"

namespace sim::city_gen::new_city::save_city {

// The lot kind byte of tile (x, y), if the caller has one.
using LotKind = std::function<std::optional<std::uint8_t>(std::int32_t x, std::int32_t y)>;
// Whether tile (x, y) is marked (its kind-7 body then takes 999).
using Mark = std::function<bool(std::int32_t x, std::int32_t y)>;

// One saved tile of a map tile stored at (x, y).
formats::save::city::Tile to_saved(const world::map::Tile& tile, std::uint16_t x, std::uint16_t y,
                                   std::optional<std::uint8_t> lot_kind);
// The saved blocks of the map, in map order.
std::vector<formats::save::city::Block> to_saved_blocks_with(const world::map::Map& map, const LotKind& lot_kind,
                                                             const Mark& mark);
std::vector<formats::save::city::Block> to_saved_blocks(const world::map::Map& map, const LotKind& lot_kind);
// The same blocks as the city's block list (fresh identity and stamps).
formats::save::city::Blocks saved_blocks(const world::map::Map& map, const LotKind& lot_kind, const Mark& mark);

// A headquarters tile's look.
struct HqLook {
  std::int32_t x = 0, y = 0;
  economy::new_business::Look look;
};
// The looks of every saved tile without one: a headquarters look on the
// tile, else the lot layer's when its number is the tile's building type,
// else one generated from the look group of that type on a private stream
// seeded from `seed`. Every block is stamped.
void fill_looks(formats::save::city::City& city, const world::assets::AssetViews& views,
                std::span<const HqLook> hq_looks,
                std::span<const std::array<std::optional<economy::new_business::Look>, 25>> tile_looks,
                std::uint32_t seed);

}  // namespace sim::city_gen::new_city::save_city
