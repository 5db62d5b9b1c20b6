#pragma once
// What the player's gang knows of the city: a read-only view that answers,
// for a tile or a person, which building it belongs to, who controls and
// owns it, whether the gang knows it, its clipboard group and name, and the
// marks a person carries for the gang. Built once per list or target build;
// its queries write nothing, so several threads may share one.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/save/city.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"
#include "sim/world/object.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::orders {

using Id = sim::world::object::ObjId;
using Xy = std::pair<std::int32_t, std::int32_t>;

// The map's tile grid: 5 tiles a block each way. A height of 0 blocks is
// read as the number of blocks over the width (a width below 2 counted as 1).
struct Dims {
  std::int32_t w = 0, h = 0;
  std::uint32_t blocks_w = 0, blocks_h = 0;
};
inline Dims dims_of(const sim::world::World& w) {
  Dims d;
  d.blocks_w = w.game.city.width;
  d.blocks_h = w.game.city.height;
  if (d.blocks_h == 0) d.blocks_h = static_cast<std::uint32_t>(w.game.city.blocks.size() / std::max(d.blocks_w, 1u));
  const std::int64_t tw = sim::world::tiles_across(std::int64_t{d.blocks_w}), th = sim::world::tiles_across(std::int64_t{d.blocks_h});
  if (tw > 0 && th > 0 && tw <= 0x7FFFFFFF && th <= 0x7FFFFFFF) {
    d.w = static_cast<std::int32_t>(tw);
    d.h = static_cast<std::int32_t>(th);
  }
  return d;
}

// A tile position on the map: its block index, tile number and tile.
struct TileAt {
  std::uint32_t block = 0, tile = 0;
  const formats::save::city::Tile* t = nullptr;
};
// The tile at (x, y); none off the map, past the blocks or the block's tiles.
inline std::optional<TileAt> tile_at(const sim::world::World& w, std::int64_t x, std::int64_t y) {
  const Dims d = dims_of(w);
  if (x < 0 || y < 0 || x >= d.w || y >= d.h) return std::nullopt;
  const std::uint64_t block = std::uint64_t(sim::world::block_of(y)) * d.blocks_w + std::uint64_t(sim::world::block_of(x));
  const auto tile = static_cast<std::uint32_t>(sim::world::tile_in_block(x, y));
  const auto* b = w.game.city.blocks.get(static_cast<std::size_t>(block));
  if (block > 0xFFFFFFFFu || !b || tile >= b->tiles.size()) return std::nullopt;
  return TileAt{static_cast<std::uint32_t>(block), tile, &b->tiles[tile]};
}

struct Ctx {
  std::optional<std::uint8_t> wide;   // the gang's number when it is a wide one
  std::vector<std::uint8_t> numbers;  // each gang slot's gang number
  sim::world::map::Map place;         // for the door anchors
  std::optional<Id> gang;             // the slot's gang object
  std::uint32_t known_mask = 0;
  const sim::world::World* world = nullptr;
  std::uint8_t local = 0;  // the player's gang byte: the number all queries use
  bool use640 = false;     // the 640 organiser art is in force (the gang inks)

  // The view for gang slot `slot`; a slot whose object is not a gang stops
  // the program.
  static Ctx make(const sim::world::World& w, std::uint32_t slot);

  // ---- tiles (a link to an object beyond the store is no link) ----
  // A part tile (kinds 3 and 9) answers for its building's main tile.
  Xy fwd(std::int32_t x, std::int32_t y) const;
  bool building(std::int32_t x, std::int32_t y) const;
  std::optional<Id> controller(std::int32_t x, std::int32_t y) const;
  std::optional<Id> owner(std::int32_t x, std::int32_t y) const;
  bool tile_known(std::int32_t x, std::int32_t y, std::uint32_t g) const;
  // The clipboard group 0 to 9; 8 off the map.
  std::uint8_t group(std::int32_t x, std::int32_t y) const;
  // "Unknown" where no name applies.
  std::string building_name(std::int32_t x, std::int32_t y) const;
  bool controlled_by(std::int32_t x, std::int32_t y, std::uint32_t g) const;
  bool owned_by(std::int32_t x, std::int32_t y, std::uint32_t g) const;

  // ---- people (an id beyond the object store stops the program) ----
  std::uint8_t ty(Id id) const;
  std::uint32_t f84(Id id) const;
  bool juror(Id id) const;
  bool bribed(Id id) const;
  bool squealer(Id id) const;
  bool witness(Id id) const;
};

// The id when it names an object of the store; a reference to none is
// read as no reference.
std::optional<Id> existing(const sim::world::World& w, std::optional<Id> id);
// The gang number a gang record keeps, none for another object.
std::optional<std::uint8_t> gang_number(const sim::world::World& w, Id id);

}  // namespace game::organiser::orders
