#pragma once
// The finishing passes over the blocks' build tiles once every block has its
// kind and lots: rekind_at joins the tram avenues to their neighbours
// (pavements, kerbs, bridge ends), then block_extras_with places each
// block's street furniture and one optional extra look on a park tile.
//
// Tile t of a block lies at tile column t / 5 and tile row t % 5. Every
// tile change is three moves: the look sink with the new kind, the tile sink
// with (block, tile), then the kind written (only into a tile with a value).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "sim/city_gen/new_city/plan/frame.hpp"

namespace sim::city_gen::new_city::plan::finish {

// One piece of street furniture of a tile; positions in the tile's 96 steps.
struct Furn {
  std::int32_t value = 0;
  std::uint16_t kind = 0;
  std::uint8_t cls = 0;
  std::uint8_t across = 0;
  std::uint8_t down = 0;
  bool operator==(const Furn&) const = default;
};

using Tiles = std::array<std::optional<std::uint8_t>, 25>;

// What the finishing passes work on: per block (row by row) its kind, its
// look and its build tiles.
struct Grid {
  std::vector<std::uint32_t> kinds;
  std::vector<std::uint8_t> looks;
  std::vector<Tiles> tiles;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const Grid&) const = default;
};

// Generates and keeps a look of the tile kind (draws).
using LookSink = std::function<void(GameRng&, std::int32_t tile_kind)>;
// The tile the last look belongs to.
using TileSink = std::function<void(std::uint32_t block, std::uint8_t tile)>;
using FurnSink = std::function<void(std::uint32_t block, std::uint8_t tile, const Furn&)>;
// The furniture of the one block block_extras_with works on.
using BlockFurnSink = std::function<void(std::uint8_t tile, const Furn&)>;

// The avenue pass, then block_extras_with for every block in row order;
// the park tiles' extra looks, in block order.
std::vector<FinishLook> finish_with(GameRng& rng, Grid& grid, std::span<const std::int32_t> avenue_cols,
                                    std::span<const std::int32_t> avenue_rows, std::span<const RiverColumn> river,
                                    const LookSink& look, const FurnSink& furniture, const TileSink& tile);
void rekind_at(GameRng& rng, Grid& grid, std::span<const std::int32_t> avenue_cols,
               std::span<const std::int32_t> avenue_rows, const LookSink& look, const TileSink& tile);
// One block (x, y) of kind k and look v: its furniture, and the park tile's
// extra look (tile, look kind) if any.
std::optional<std::pair<std::uint8_t, std::int32_t>> block_extras_with(
    GameRng& rng, std::uint32_t k, std::uint8_t v, std::int32_t x, std::int32_t y, Tiles tiles,
    std::span<const RiverColumn> river, std::int32_t width, const LookSink& look, const BlockFurnSink& furniture);

// The same with sinks that keep nothing but the looks' draws.
std::vector<FinishLook> finish(GameRng& rng, Grid& grid, std::span<const std::int32_t> avenue_cols,
                               std::span<const std::int32_t> avenue_rows, std::span<const RiverColumn> river,
                               const LookSink& look);
void rekind(GameRng& rng, Grid& grid, std::span<const std::int32_t> avenue_cols,
            std::span<const std::int32_t> avenue_rows, const LookSink& look);
std::optional<std::pair<std::uint8_t, std::int32_t>> block_extras(GameRng& rng, std::uint32_t k, std::uint8_t v,
                                                                  std::int32_t x, std::int32_t y, Tiles tiles,
                                                                  std::span<const RiverColumn> river,
                                                                  std::int32_t width, const LookSink& look);

}  // namespace sim::city_gen::new_city::plan::finish
