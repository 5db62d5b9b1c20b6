#pragma once
// The read model of the city grid: every tile decoded from the saved city,
// the block cells, pavement, river bands and door table; the world's shared
// map cache that rereads only stamped blocks, with a private copy it lends
// to code that marks tiles; and the tick's private map kept in step block by
// block.
//
// Tiles lie row by row (index x + y * 5 * width), blocks likewise
// (bx + by * width); saved tile k of block (bx, by) lies at
// (5 * bx + k % 5, 5 * by + k / 5). Queries answer nothing off the map.
#include <array>
#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/save/city.hpp"
#include "formats/save/game.hpp"
#include "sim/core/env_switch.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/block_stamps.hpp"

namespace formats::locations {
struct LocationsDat;
}
namespace sim::world {
struct World;
}

namespace sim::world::map {

// Self-checks, each read once at first use.
inline constinit core::EnvCell KINDS_VERIFY{"QZ_KINDS_VERIFY", core::EnvRule::SetNotZero};
inline constinit core::EnvCell MAPCACHE_VERIFY{"QZ_MAPCACHE_VERIFY", core::EnvRule::ExactlyOne};
inline constinit core::EnvCell BITS38_VERIFY{"QZ_BITS38_VERIFY", core::EnvRule::SetNotZero};

using TilePos = std::pair<std::uint16_t, std::uint16_t>;

// One tile, a decoded copy of the saved tile. Most field names give the byte
// offset of the field in the played game's tile record.
struct Tile {
  std::uint8_t kind = 0;  // 0 street; 1 to 10 buildings (3, 9 parts); 12, 13 plain
  std::uint8_t overlay = 0;
  std::uint8_t hot_spots = 0;
  std::uint16_t building_type = 0;  // index into the door table
  std::uint8_t flags28 = 0;
  std::uint8_t street_kind = 0;  // index into the pavement table
  std::uint32_t flags2c = 0;     // bit 4: the street tile is a junction
  std::uint32_t bits30 = 0;      // junction bits: which sides carry street
  std::uint32_t bits38 = 0;
  std::uint8_t attack_marks = 0;
  std::uint32_t bits40 = 0;
  std::pair<std::int16_t, std::int16_t> main{};  // main (door) position of the building
  std::optional<TilePos> anchor;                 // the anchor tile of a building part
  std::uint8_t sub44 = 0;

  // The anchor comes from the tile's stored own position; put_block_tiles
  // replaces it by the block-grid rule where that applies.
  static Tile from_saved(const formats::save::city::Tile& saved);
  bool is_building() const { return kind != 0 && kind < 12; }
  bool operator==(const Tile&) const = default;
};

struct BlockCell {
  std::uint32_t block_type = 0;  // the saved block's block_type
  std::uint8_t land_value = 0;   // the saved block's land_value
  bool operator==(const BlockCell&) const = default;
};

// The river in one block column. Bit 0 of `bits`: the river turns within
// the column; bits 1 to 7: the block row it lies at (127: no river).
// `offset`: block rows the river moves within the column.
struct Band {
  std::uint32_t bits = 0;
  std::int8_t offset = 0;
  bool operator==(const Band&) const = default;
};

// State of the tick's per-block sync of its private map.
struct BitsSync {
  std::vector<std::uint64_t> versions;  // block stamps seen at the last sync
  // Per saved tile (entry 25 * block + k): 1, kind, own_kind, anchor slot
  // (a + 5 * b for a part whose a and b lie in 0..4, else 255).
  std::vector<std::array<std::uint8_t, 4>> tile_bytes;
  std::uint64_t source = 0;  // block-list identity synced from; 0: never (ids start at 1)
  bool operator==(const BitsSync&) const = default;
};

struct KindEntry {
  std::uint8_t kind = 0;
  std::uint8_t street_kind = 0;
  bool operator==(const KindEntry&) const = default;
};

// (kind, street kind) of every tile in tile order; valid only while it has
// one entry per tile.
struct KindCache {
  std::vector<KindEntry> entries;
  bool operator==(const KindCache&) const = default;
};

// The kind of every tile in tile order, kept only by the world's shared map
// (the cache fills and refreshes it): a copy of a map starts without it, as
// copies are changed tile by tile. Valid only while it has one byte a tile.
struct SharedKinds {
  std::vector<std::uint8_t> bytes;
  SharedKinds() = default;
  SharedKinds(const SharedKinds&) {}
  SharedKinds& operator=(const SharedKinds&) {
    bytes.clear();
    return *this;
  }
  SharedKinds(SharedKinds&&) noexcept = default;
  SharedKinds& operator=(SharedKinds&&) noexcept = default;
};

using Flags2c = std::uint32_t;
using Doors = std::vector<std::array<std::uint8_t, 4>>;
// The game assets' door table (one signed byte per side, -1: none).
using AssetDoors = std::vector<std::array<std::int8_t, 4>>;
Doors doors_of(const AssetDoors& doors);
bool same_doors(const Doors& a, const AssetDoors& b);

// A tile given for change, with its kind-copy entry while the copy is valid.
struct TileMut {
  Tile* tile = nullptr;
  KindEntry* kind = nullptr;
  explicit operator bool() const { return tile != nullptr; }
};

// The tiles given out by tile_mut while `on`, each with the flags it held
// then, in the order given.
struct TileWrites {
  bool on = false;
  std::vector<std::pair<std::uint32_t, Flags2c>> tiles;
};

struct CachedMap;
class MapCache;
class MapLoan;

struct Map {
  std::int32_t width = 0;   // blocks
  std::int32_t height = 0;  // blocks
  std::int32_t city_value = 0;
  std::vector<BlockCell> blocks;
  std::vector<Tile> tiles;
  // Four bytes per street kind; entry kind * 4 + q is non-zero when
  // quadrant q = (sy >= 48) + 2 * (sx >= 48) of such a street is pavement.
  std::vector<std::uint8_t> pavement;
  std::vector<Band> bands;  // one per block column
  // Per building type, the door of each side (255: none). Side 0 faces
  // x - 1, side 1 y + 1, side 2 y - 1, side 3 x + 1.
  Doors doors;
  BitsSync bits_sync;
  KindCache kinds;
  SharedKinds shared_kinds;
  // Tiles whose stored own position differs from their grid position.
  std::map<std::uint32_t, TilePos> own_xy;
  TileWrites writes;

  // ---- construction ----
  static Map from_game(const formats::save::game::GameState& game);
  // The world's cached map, with the game assets' door table when it holds one.
  static Map from_world(const world::World& world);
  // One door entry per location record.
  void set_doors(const formats::locations::LocationsDat& locations);

  // ---- shared cache ----
  // The shared snapshot. Door list: the assets' table, or none.
  static std::shared_ptr<const Map> from_game_shared(const formats::save::game::GameState& game, MapCache& cache,
                                                     const AssetDoors* doors);
  // A copy of the refreshed cached map with that door list (none: no doors).
  static Map from_game_cached(const formats::save::game::GameState& game, MapCache& cache,
                              const AssetDoors* doors = nullptr);
  // The cache's private copy with that door list, lent until the loan ends.
  // Its tile writes are noted (`writes`), so that the next loan needs to
  // copy only those tiles and the blocks stamped since.
  static MapLoan lend(const formats::save::game::GameState& game, MapCache& cache, const AssetDoors* doors);
  // Refreshes the slot: stamped blocks only while the block list is the
  // same, else a full rebuild.
  static void cached_update(const formats::save::game::GameState& game, std::optional<CachedMap>& slot);
  // Whether the bands, doors, pavement and city value equal those a map of
  // the world would get now (tiles and blocks are not compared).
  static bool from_world_inputs_equal(const Map& map, const world::World& world);
  // Brings this private map up to date with the saved city, block by block.
  void sync_bits38(const formats::save::game::GameState& game);

  // ---- queries ----
  bool on_map(std::int64_t x, std::int64_t y) const {
    return x >= 0 && y >= 0 && x < tiles_across(std::int64_t{width}) && y < tiles_across(std::int64_t{height});
  }
  std::optional<std::uint32_t> index(std::int64_t x, std::int64_t y) const {
    if (!on_map(x, y)) return std::nullopt;
    auto i = static_cast<std::size_t>(x + y * std::int64_t{width} * 5);
    if (i >= tiles.size()) return std::nullopt;
    return static_cast<std::uint32_t>(i);
  }
  const Tile* tile(std::int32_t x, std::int32_t y) const {
    auto i = index(x, y);
    return i ? &tiles[*i] : nullptr;
  }
  TileMut tile_mut(std::int32_t x, std::int32_t y);
  std::optional<std::uint8_t> kind_at(std::int32_t x, std::int32_t y) const {
    auto i = index(x, y);
    if (!i) return std::nullopt;
    if (kinds.entries.size() == tiles.size()) {
      const std::uint8_t k = kinds.entries[*i].kind;
      if (KINDS_VERIFY.on() && k != tiles[*i].kind) [[unlikely]]
        kind_copy_differs(x, y);
      return k;
    }
    if (const auto k = shared_kind(*i)) return k;
    return tiles[*i].kind;
  }
  // The shared map's kind byte of tile index i; none for any other map.
  std::optional<std::uint8_t> shared_kind(std::size_t i) const {
    if (shared_kinds.bytes.size() != tiles.size() || i >= tiles.size()) return std::nullopt;
    return shared_kinds.bytes[i];
  }
  [[noreturn]] static void kind_copy_differs(std::int32_t x, std::int32_t y);
  // Only street tiles (kind 0) have one.
  std::optional<std::uint8_t> street_kind_of(std::int32_t x, std::int32_t y) const {
    auto i = index(x, y);
    if (!i) return std::nullopt;
    KindEntry e{tiles[*i].kind, tiles[*i].street_kind};
    if (kinds.entries.size() == tiles.size()) {
      if (KINDS_VERIFY.on() && kinds.entries[*i] != e) [[unlikely]]
        kind_copy_differs(x, y);
      e = kinds.entries[*i];
    }
    if (e.kind != 0) return std::nullopt;
    return e.street_kind;
  }
  // Whether the sub-tile position lies on the pavement of a street tile.
  bool on_pavement(std::int16_t x, std::int16_t y, std::uint8_t sx, std::uint8_t sy) const;
  bool kind_has_pavement(std::uint8_t street_kind) const;
  // The tile, or for a part whose anchor lies on the map, the anchor tile.
  const Tile* virtual_tile(std::int32_t x, std::int32_t y) const {
    const Tile* t = tile(x, y);
    if (!t || !t->anchor) return t;
    const Tile* a = tile(t->anchor->first, t->anchor->second);
    return a ? a : t;
  }
  // For a part whose anchor lies on the map: the anchor's own position when
  // recorded, else the anchor position.
  std::optional<TilePos> linked_anchor_bytes(std::int32_t x, std::int32_t y) const;
  // The block of the tile; tile coordinates -4 to -1 fall into block 0.
  const BlockCell* block_of(std::int16_t x, std::int16_t y) const;
  // -1 the side of smaller y, +1 of larger y, 0 the river itself.
  std::int32_t side(std::int16_t x, std::int16_t y) const;
  std::pair<std::int32_t, std::int32_t> size() const;
  // (40, 32) for any map no larger than the standard city, else size().
  std::pair<std::int32_t, std::int32_t> rule_size() const;
  // Records the tile's own position, or clears it when it equals the grid position.
  void set_own_xy(std::int32_t x, std::int32_t y, std::uint16_t own_x, std::uint16_t own_y);
  // Builds the kind copy, or checks it (KINDS_VERIFY) when it has the right length.
  void index_kinds();
  std::pair<std::vector<Flags2c>, std::int32_t> flags2c_copy() const;

  // Width and height in blocks.
  std::pair<std::uint32_t, std::uint32_t> size_in_blocks() const;
  // The tile's kind; for a building part (kind 3 or 9) whose anchor lies
  // on the map, the anchor's kind. Nothing off the map.
  std::optional<std::uint8_t> tile_kind(std::int32_t x, std::int32_t y) const;
  // The land value of the tile's block; nothing off the map.
  std::optional<std::uint8_t> land_value(std::int32_t x, std::int32_t y) const;

  // Compares everything but the caches and the noted writes.
  bool operator==(const Map& o) const;
};

// Writes saved block `index` (its 25 tiles) into a tile list of a map
// `width` blocks wide; `width` must not be 0. A part whose saved a and b
// lie in 0..4 gets its anchor in this block's grid.
void put_block_tiles(std::vector<Tile>& tiles, std::map<std::uint32_t, TilePos>& own_xy, std::uint32_t width,
                     std::size_t index, std::span<const formats::save::city::Tile> saved);
// The same for tile k of the block alone.
void put_block_tile(std::vector<Tile>& tiles, std::map<std::uint32_t, TilePos>& own_xy, std::uint32_t width,
                    std::size_t index, std::size_t k, const formats::save::city::Tile& saved);

// The 25 saved tiles of a block.
inline std::span<const formats::save::city::Tile> block_tiles(const formats::save::city::Block& b) {
  return {b.tiles.begin(), b.tiles.end()};
}

// The cache's private copy for loans and the blocks it holds.
struct WorkCopy {
  Map map;
  BlockStamps stamps;
};

// The world's cached map. A copy of it shares the map and leaves the
// private copy behind.
struct CachedMap {
  // The map, with the door list asked for last. Changed in place only while
  // nobody else holds it; no weak references are ever made, so
  // use_count() == 1 means sole.
  std::shared_ptr<Map> map;
  BlockStamps stamps;  // the blocks `map` holds
  std::unique_ptr<WorkCopy> work;  // none while lent

  CachedMap() = default;
  CachedMap(const CachedMap& o) : map(o.map), stamps(o.stamps) {}
  CachedMap& operator=(const CachedMap& o) {
    map = o.map;
    stamps = o.stamps;
    work.reset();
    return *this;
  }
  CachedMap(CachedMap&&) noexcept = default;
  CachedMap& operator=(CachedMap&&) noexcept = default;
};

// A lock around the cached map; empty until the first request. Copying a
// cache copies its slot (the map handle is shared, never changed while
// another holder exists).
class MapCache {
 public:
  MapCache() = default;
  MapCache(const MapCache& o) : slot_(o.copy_slot()) {}
  MapCache& operator=(const MapCache& o) {
    if (this != &o) {
      auto s = o.copy_slot();
      std::lock_guard lock(lock_);
      slot_ = std::move(s);
    }
    return *this;
  }

  // Runs f on the slot under the lock.
  template <class F>
  decltype(auto) with_slot(F&& f) {
    std::lock_guard lock(lock_);
    return f(slot_);
  }

 private:
  std::optional<CachedMap> copy_slot() const {
    std::lock_guard lock(lock_);
    return slot_;
  }
  mutable std::mutex lock_;
  std::optional<CachedMap> slot_;
};

// The cache's private copy while lent (Map::lend); given back when the loan
// ends, unless the cache has taken another copy meanwhile.
class MapLoan {
 public:
  MapLoan(MapCache& cache, std::unique_ptr<WorkCopy> work) : cache_(&cache), work_(std::move(work)) {}
  MapLoan(MapLoan&& o) noexcept : cache_(o.cache_), work_(std::move(o.work_)) {}
  MapLoan& operator=(MapLoan&&) = delete;
  MapLoan(const MapLoan&) = delete;
  ~MapLoan();

  Map& operator*() const { return work_->map; }
  Map* operator->() const { return &work_->map; }

 private:
  MapCache* cache_;
  std::unique_ptr<WorkCopy> work_;
};

}  // namespace sim::world::map
