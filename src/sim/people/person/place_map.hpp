#pragma once
// What person code asks of the tile map.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace sim::core::rng {
struct GameRng;
}

namespace sim::world::map {
struct Map;
}

namespace sim::map {
}

namespace sim::people::person {

class PlaceTable;

class PlaceMap {
 public:
  virtual ~PlaceMap() = default;

  // Width and height in blocks (`blocks` is the map's field of block cells).
  virtual std::pair<std::uint32_t, std::uint32_t> size_in_blocks() const = 0;
  // The tile's kind; for a building part (kind 3 or 9) whose anchor lies
  // on the map, the anchor's kind. Nothing off the map.
  virtual std::optional<std::uint8_t> tile_kind(std::int32_t x, std::int32_t y) const = 0;
  // The land value of the tile's block; nothing off the map.
  virtual std::optional<std::uint8_t> land_value(std::int32_t x, std::int32_t y) const = 0;
  // Whether a street spot in front of a door of the building at the tile
  // exists. Draws from the generator.
  virtual bool street_door(std::int32_t x, std::int32_t y, core::rng::GameRng& rng) const = 0;
  // The same answers kept per tile, for a map that keeps them (made on the
  // first call); none by default.
  virtual PlaceTable* place_table() const { return nullptr; }
  // The table when an earlier call made it; none otherwise.
  virtual PlaceTable* made_table() const { return nullptr; }
  // The plain tries the placings on this map made so far, and their count
  // going up by n.
  virtual std::uint64_t plain_tries() const { return 0; }
  virtual void add_plain_tries(std::uint32_t /*n*/) const {}

 protected:
  PlaceMap() = default;
  PlaceMap(const PlaceMap&) = default;
  PlaceMap& operator=(const PlaceMap&) = default;
};

// A random placing's reads of one map, worked out per tile on first use:
// the tile's kind (the anchor's for a part) and how the door search from
// its centre goes; and the tile column and row of each draw value.
class PlaceTable {
 public:
  // None for a map with no tiles or more than 2^32.
  static std::unique_ptr<PlaceTable> make(const world::map::Map& map);

  // A tile's entry: its kind, what the door search from its centre draws
  // (0 nothing and no door, 1 one draw and no door, 2 two draws and a
  // door), and which of the two are known yet.
  static constexpr std::uint16_t KIND = 0xFF, DRAWS = 0x300, DOOR_KNOWN = 0x400, KIND_KNOWN = 0x800,
                                 OFF_MAP = 0x1000;
  static constexpr unsigned DRAWS_SHIFT = 8;
  std::uint32_t cols() const { return cols_; }
  std::uint32_t rows() const { return rows_; }
  // Draw value v (below 2^15) as a column, and as the row's first tile.
  std::uint32_t col_of(std::uint32_t v) const { return col_of_[v]; }
  std::uint32_t row_start(std::uint32_t v) const { return row_start_[v]; }
  // The entry of the tile at index i = x + y * cols as far as it is known.
  std::uint16_t entry(std::uint32_t i) const { return entries_[i]; }
  // The entry with its kind known.
  std::uint16_t with_kind(std::uint32_t i) {
    if (!(entries_[i] & KIND_KNOWN)) entries_[i] = kind_now(i);
    return entries_[i];
  }
  // The entry with its kind and door known.
  std::uint16_t with_door(std::uint32_t i) {
    if (!(with_kind(i) & DOOR_KNOWN)) entries_[i] |= door_now(i);
    return entries_[i];
  }

 private:
  explicit PlaceTable(const world::map::Map& map) : map_(map) {}
  std::uint16_t kind_now(std::uint32_t i) const;
  std::uint16_t door_now(std::uint32_t i) const;

  const world::map::Map& map_;
  std::uint32_t cols_ = 0, rows_ = 0;
  std::vector<std::uint16_t> col_of_;
  std::vector<std::uint32_t> row_start_;
  std::vector<std::uint16_t> entries_;
};

// The city's tile map as person code asks it. The map must not change
// while this lives (the table keeps its answers).
class MapPlaces final : public PlaceMap {
 public:
  explicit MapPlaces(const world::map::Map& map) : map_(map) {}
  MapPlaces(const MapPlaces& o) : PlaceMap(o), map_(o.map_) {}
  MapPlaces& operator=(const MapPlaces&) = delete;
  ~MapPlaces() override;
  std::pair<std::uint32_t, std::uint32_t> size_in_blocks() const override;
  std::optional<std::uint8_t> tile_kind(std::int32_t x, std::int32_t y) const override;
  std::optional<std::uint8_t> land_value(std::int32_t x, std::int32_t y) const override;
  // A street spot before a door of the building at the tile centre.
  bool street_door(std::int32_t x, std::int32_t y, core::rng::GameRng& rng) const override;
  PlaceTable* place_table() const override;
  PlaceTable* made_table() const override { return table_.get(); }
  std::uint64_t plain_tries() const override { return plain_tries_; }
  void add_plain_tries(std::uint32_t n) const override { plain_tries_ += n; }
  const world::map::Map& map() const { return map_; }

 private:
  const world::map::Map& map_;
  mutable std::unique_ptr<PlaceTable> table_;
  mutable bool tried_ = false;
  mutable std::uint64_t plain_tries_ = 0;
};

}  // namespace sim::people::person
