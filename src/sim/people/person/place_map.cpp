/*
 * Passes person code's questions on to one tile map and, for random placings, keeps the answers in
 * a table with one 16-bit entry per tile. The table is made on the first request. Its entries
 * start at 0 and gain their kind, then their door bits, when a tile is first asked for. Both
 * classes hold the map by reference, so it must outlive them.
 */
#include "sim/people/person/place_map.hpp"

#include "sim/world/map.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/world/block_grid.hpp"

namespace sim::people::person {

std::pair<std::uint32_t, std::uint32_t> MapPlaces::size_in_blocks() const { return map_.size_in_blocks(); }

std::optional<std::uint8_t> MapPlaces::tile_kind(std::int32_t x, std::int32_t y) const { return map_.tile_kind(x, y); }

std::optional<std::uint8_t> MapPlaces::land_value(std::int32_t x, std::int32_t y) const {
  return map_.land_value(x, y);
}

std::unique_ptr<PlaceTable> PlaceTable::make(const world::map::Map& map) {
  const auto [w, h] = map.size_in_blocks();
  const std::uint64_t cols = world::tiles_across(std::uint64_t{w}), rows = world::tiles_across(std::uint64_t{h});
  // Tile indices are 32-bit, and a zero size would make the remainders below divide by zero.
  if (cols == 0 || rows == 0 || cols * rows > 0xFFFFFFFFull) return nullptr;
  std::unique_ptr<PlaceTable> t(new PlaceTable(map));
  t->cols_ = static_cast<std::uint32_t>(cols);
  t->rows_ = static_cast<std::uint32_t>(rows);
  t->col_of_.resize(0x8000);
  t->row_start_.resize(0x8000);
  // With 100 columns and 50 rows, v = 257 gives column 57 and row 7, whose first tile is 700.
  for (std::uint32_t v = 0; v < 0x8000; ++v) {
    t->col_of_[v] = static_cast<std::uint16_t>(v % cols);
    t->row_start_[v] = static_cast<std::uint32_t>(v % rows * cols);
  }
  t->entries_.assign(static_cast<std::size_t>(cols * rows), 0);
  return t;
}

std::uint16_t PlaceTable::kind_now(std::uint32_t i) const {
  const auto k = map_.tile_kind(static_cast<std::int32_t>(i % cols_), static_cast<std::int32_t>(i / cols_));
  // A tile off the map is marked as known too, so the map is not asked about it again.
  return k ? static_cast<std::uint16_t>(KIND_KNOWN | *k) : static_cast<std::uint16_t>(KIND_KNOWN | OFF_MAP);
}

std::uint16_t PlaceTable::door_now(std::uint32_t i) const {
  const world::Pos centre{static_cast<std::int16_t>(i % cols_), static_cast<std::int16_t>(i / cols_), 48, 48};
  // The shift binds before the or: two draws give 0x400 | 0x200 = 0x600.
  return static_cast<std::uint16_t>(DOOR_KNOWN | map::path::door_step_draws(map_, centre, 1) << DRAWS_SHIFT);
}

MapPlaces::~MapPlaces() = default;

PlaceTable* MapPlaces::place_table() const {
  // The flag also remembers a refusal, so a map that yields no table is not tried again.
  if (!tried_) {
    tried_ = true;
    table_ = PlaceTable::make(map_);
  }
  return table_.get();
}

bool MapPlaces::street_door(std::int32_t x, std::int32_t y, core::rng::GameRng& rng) const {
  world::Pos centre{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 48, 48};
  return map::path::door_step(map_, rng, centre, 1);
}

}  // namespace sim::people::person
