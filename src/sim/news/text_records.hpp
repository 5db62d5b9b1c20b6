#pragma once
// The economics names of the building at a tile, the world's text records
// that keep them after the building is gone, and the week's buildings the
// gangs learn from the report.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace formats::save::city {
struct Block;
struct Tile;
}  // namespace formats::save::city

namespace sim::world {
struct World;
}

namespace sim::news {

// A business row's name and its five phrases, borrowed from the tables.
struct EconStrings {
  std::string_view name;
  std::array<std::string_view, 5> phrases;
};

// A tile of the saved city by position: its block, its cell and the tile.
struct TileAt {
  std::size_t block = 0, cell = 0;
  const formats::save::city::Tile* tile = nullptr;
};
// None off the map or beyond the blocks; `to_anchor` moves a part tile of
// kind 3 or 9 to its anchor cell.
std::optional<TileAt> tile_at(const world::World& w, std::int64_t x, std::int64_t y, bool to_anchor);

// The economics row behind tile (x, y), or none.
std::optional<EconStrings> econ_strings(const world::World& w, std::int32_t x, std::int32_t y);
// Keeps the tile's name and phrases as the tile's one text record.
void add_text_record(world::World& w, std::int32_t x, std::int32_t y);

}  // namespace sim::news
