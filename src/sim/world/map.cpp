/*
 * Builds the simulation's tile map from the saved game and keeps it current. A full build reads
 * every block; the cached routes re-read what was stamped since the last refresh and give the map
 * out as a shared pointer, a copy or a loan. A loan is a working copy that notes its tile writes,
 * returns to the cache slot when the MapLoan ends, and is brought level with the cached map at the
 * next lend. sync_bits38 lets a map follow later block changes by itself, and the queries at the
 * end read the result.
 */
#include "sim/world/map.hpp"

#include <cstring>

#include <algorithm>
#include <type_traits>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "formats/locations.hpp"
#include "base/debug_form.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/pos.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::world::map {

namespace city = formats::save::city;
namespace body = formats::save::city::body;
using formats::save::game::GameState;

namespace {

constexpr std::size_t TILES = city::TILES_PER_BLOCK;

// The kinds whose tiles refer to an anchor tile; from_saved gives no other kind an anchor.
bool is_part(std::uint8_t kind) { return kind == 3 || kind == 9; }
bool in_block(std::int32_t v) { return v >= 0 && v <= 4; }

// Drops tile r's entry, if any. Most maps hold none: erase(key) on an empty
// map still searches a range and resets the tree, for every tile refreshed.
void drop_own_xy(std::map<std::uint32_t, TilePos>& own_xy, std::uint32_t r) {
  if (own_xy.empty()) return;
  if (const auto it = own_xy.find(r); it != own_xy.end()) own_xy.erase(it);
}

// Records or clears tile r's stored own position against its grid position.
void note_own_xy(std::map<std::uint32_t, TilePos>& own_xy, std::uint32_t r, std::uint64_t gx, std::uint64_t gy,
                 const city::TileBase& base) {
  // Keeps own_xy sparse: an entry exists just where the saved position differs from the grid
  // position. Map equality compares own_xy, so a needless entry would make two equal maps differ.
  if (base.own_x != gx || base.own_y != gy)
    own_xy[r] = TilePos{base.own_x, base.own_y};
  else
    drop_own_xy(own_xy, r);
}

std::vector<Band> bands_of(const GameState& g) {
  std::vector<Band> out;
  out.reserve(g.chunk0.entries.size());
  for (const auto& e : g.chunk0.entries)
    out.push_back(Band{game_fields::band_bits(e), game_fields::band_offset(e)});
  return out;
}

// Compares entry by entry without building a second band list, since every cached update asks
// this.
bool bands_equal(const std::vector<Band>& bands, const GameState& g) {
  const auto& entries = g.chunk0.entries;
  if (bands.size() != entries.size()) return false;
  for (std::size_t i = 0; i < bands.size(); ++i)
    if (bands[i] != Band{game_fields::band_bits(entries[i]), game_fields::band_offset(entries[i])})
      return false;
  return true;
}

bool pavement_equal(const std::vector<std::uint8_t>& pavement, const GameState& g) {
  const auto& raw = g.chunk11.raw;
  // The four-iterator form compares the lengths too, so tables of unequal size are simply
  // different.
  return std::equal(pavement.begin(), pavement.end(), raw.begin(), raw.end());
}

// Saved tile k of block j in a map `width` blocks wide: its grid position.
struct GridSpot {
  // Saved tiles run block by block, map tiles row by row across the whole map. With width 40, tile
  // 7 of block 41 has x = 5 + 2 = 7 and y = 5 + 1 = 6, and its index is 7 + 6 * row.
  std::uint64_t x, y, index;
};
// The grid spots of one block's tiles, its column and row divided out once.
struct BlockSpots {
  std::uint64_t x0, y0, row;
  // The width divides here and must not be 0; callers test that before they build one.
  BlockSpots(std::uint64_t width, std::size_t j) : x0(5 * (j % width)), y0(5 * (j / width)), row(tiles_across(width)) {}
  GridSpot operator()(std::size_t k) const {
    const std::uint64_t gx = x0 + k % 5, gy = y0 + k / 5;
    return {gx, gy, gx + gy * row};
  }
};

GridSpot grid_spot(std::uint64_t width, std::size_t j, std::size_t k) { return BlockSpots(width, j)(k); }

// The tick's update of one block of its private map.
void sync_block(Map& m, const city::Block& block, std::size_t j) {
  auto saved = block_tiles(block);
  // A negative width counts as 0: the tile bytes are still filled, but no map tile is written.
  const std::uint64_t width = m.width > 0 ? static_cast<std::uint64_t>(m.width) : 0;
  for (std::size_t k = 0; k < saved.size() && k < TILES; ++k) {
    const city::Tile& s = saved[k];
    const std::size_t entry = TILES * j + k;
    if (entry < m.bits_sync.tile_bytes.size()) {
      // The anchor's place inside the block, a + 5 * b: a = 3 and b = 2 give 13. 255 stands for a
      // tile that is no part or whose a or b lies outside 0..4.
      std::uint8_t slot = is_part(s.kind) && in_block(s.a) && in_block(s.b) ? static_cast<std::uint8_t>(s.a + 5 * s.b)
                                                                              : std::uint8_t{255};
      m.bits_sync.tile_bytes[entry] = {1, s.kind, s.base.own_kind, slot};
    }
    if (width == 0) continue;
    const GridSpot at = grid_spot(width, j, k);
    if (at.index >= m.tiles.size()) continue;
    Tile t = Tile::from_saved(s);
    Tile& old = m.tiles[at.index];
    // A tile of kind 0 both before and after keeps the flags2c this map already holds, so bits
    // changed here since the last sync survive a re-read of the block. In other cases the saved
    // value replaces them.
    if (old.kind == 0 && t.kind == 0) t.flags2c = old.flags2c;
    old = t;
    // The kind copy follows the tiles it was built from.
    if (m.kinds.entries.size() == m.tiles.size()) m.kinds.entries[at.index] = KindEntry{t.kind, t.street_kind};
    note_own_xy(m.own_xy, static_cast<std::uint32_t>(at.index), at.x, at.y, s.base);
  }
  if (j < m.blocks.size()) m.blocks[j].land_value = block.land_value;
}

// The first block whose cell or tiles differ between the two maps.
std::optional<std::uint32_t> first_block_difference(const Map& a, const Map& b) {
  const std::uint64_t width = a.width > 0 ? static_cast<std::uint64_t>(a.width) : 0;
  std::size_t count = std::max(a.blocks.size(), b.blocks.size());
  // Rounded up, so tiles of an incomplete last block are compared as well: 51 tiles make 3 blocks.
  count = std::max(count, (std::max(a.tiles.size(), b.tiles.size()) + TILES - 1) / TILES);
  for (std::size_t j = 0; j < count; ++j) {
    const BlockCell* ca = j < a.blocks.size() ? &a.blocks[j] : nullptr;
    const BlockCell* cb = j < b.blocks.size() ? &b.blocks[j] : nullptr;
    if (!ca || !cb || *ca != *cb) return static_cast<std::uint32_t>(j);
    if (width == 0) continue;
    for (std::size_t k = 0; k < TILES; ++k) {
      const auto r = grid_spot(width, j, k).index;
      const Tile* ta = r < a.tiles.size() ? &a.tiles[r] : nullptr;
      const Tile* tb = r < b.tiles.size() ? &b.tiles[r] : nullptr;
      // A tile missing from one map is a difference; one missing from both is not.
      if ((ta == nullptr) != (tb == nullptr) || (ta && *ta != *tb)) return static_cast<std::uint32_t>(j);
    }
  }
  return std::nullopt;
}

}  // namespace

// ---- tiles --------------------------------------------------------------------

Tile Tile::from_saved(const city::Tile& s) {
  Tile t;
  t.kind = s.kind;
  t.overlay = s.base.overlay;
  t.hot_spots = s.base.hot_spots;
  t.building_type = s.base.path_c;
  // An a of -1 means that the part has no anchor.
  if (is_part(s.kind) && s.a != -1) {
    // Takes the first tile of the block that holds own and adds v. For v outside 0..4, negative
    // values included, just the low byte of the sum is kept: own 303 gives 302 for v = 2, but for
    // v = 6 the sum 306 becomes 50.
    auto offset = [](std::uint16_t own, std::int32_t v) {
      const auto origin = static_cast<std::uint16_t>(own / 5 * 5);
      auto sum = static_cast<std::uint16_t>(origin + static_cast<std::uint32_t>(v));
      if (static_cast<std::uint32_t>(v) > 4) sum &= 0xFF;
      return sum;
    };
    t.anchor = TilePos{offset(s.base.own_x, s.a), offset(s.base.own_y, s.b)};
  }
  // The body type decides which fields are filled; those a body does not supply keep the defaults
  // of Tile.
  std::visit(
      [&](const auto& b) {
        using B = std::decay_t<decltype(b)>;
        if constexpr (std::is_same_v<B, body::Kind0> || std::is_same_v<B, body::Kind0B>) {
          t.street_kind = b.street_kind;
          t.flags28 = b.b_28;
          // The three bytes join lowest first into bits 0..23.
          t.flags2c = std::uint32_t{b.bits_2c[0]} | std::uint32_t{b.bits_2c[1]} << 8 |
                      std::uint32_t{b.bits_2c[2]} << 16;
          if constexpr (std::is_same_v<B, body::Kind0B>) {
            t.flags2c |= 0x10;
            t.bits30 = b.bits_30.v;
          }
        } else if constexpr (requires { b.building; }) {
          const city::Building& bd = b.building;
          t.flags28 = bd.bits_28;
          // Packs a into bits 0..2, b into bits 3..13 and c into bit 14: a = 5, b = 2, c = 1 give
          // 5 + 16 + 16384 = 16405.
          t.bits38 = (std::uint32_t{bd.bits_38_b} & 0x7FF) << 3 | (std::uint32_t{bd.bits_38_a} & 7) |
                     (std::uint32_t{bd.bits_38_c} & 1) << 14;
          t.attack_marks = bd.attack_marks;
          const std::uint32_t lo = bd.bits_40_lo;
          // Rearranges the low byte: bits 0..1 move to 6..7, bit 6 to bit 1 and bit 7 to bit 0,
          // while bits 2..5 are dropped. 0x83 becomes 0xC1. The high part follows from bit 8 up.
          const std::uint32_t l = (lo & 3) << 6 | ((lo >> 6) & 1) << 1 | ((lo >> 7) & 1);
          t.bits40 = std::uint32_t{bd.bits_40_hi} << 8 | l;
          if constexpr (std::is_same_v<B, body::Kind2> || std::is_same_v<B, body::Kind4>)
            t.main = {static_cast<std::int16_t>(b.k2.rec_56.a), static_cast<std::int16_t>(b.k2.rec_56.b)};
          // sub44 has two sources, the first element of v_44 for Kind7 and the business for Kind8.
          if constexpr (std::is_same_v<B, body::Kind7>) t.sub44 = static_cast<std::uint8_t>(b.v_44[0]);
          if constexpr (std::is_same_v<B, body::Kind8>) t.sub44 = b.business;
        }
      },
      s.body);
  return t;
}

namespace {
void put_tile_at(std::vector<Tile>& tiles, std::map<std::uint32_t, TilePos>& own_xy, const BlockSpots& spots,
                 std::size_t k, const city::Tile& s) {
  Tile t = Tile::from_saved(s);
  // from_saved derives the anchor from the tile's saved own position. When a and b lie inside the
  // block, it is derived again from the block's grid position, so a tile with a differing own
  // position still points into its own block. Other anchors stay as from_saved made them.
  if (t.anchor && in_block(s.a) && in_block(s.b))
    t.anchor = TilePos{static_cast<std::uint16_t>(spots.x0 + static_cast<std::uint64_t>(s.a)),
                       static_cast<std::uint16_t>(spots.y0 + static_cast<std::uint64_t>(s.b))};
  const GridSpot at = spots(k);
  // A block beyond the map's tile list is skipped, and leaves no own_xy entry either.
  if (at.index >= tiles.size()) return;
  note_own_xy(own_xy, static_cast<std::uint32_t>(at.index), at.x, at.y, s.base);
  tiles[at.index] = t;
}
}  // namespace

void put_block_tiles(std::vector<Tile>& tiles, std::map<std::uint32_t, TilePos>& own_xy, std::uint32_t width,
                     std::size_t index, std::span<const city::Tile> saved) {
  if (width == 0) return;  // a world never holds blocks without a width
  const BlockSpots spots(width, index);
  // A block with fewer than 25 saved tiles leaves the rest of its map tiles as they were; surplus
  // ones are ignored.
  for (std::size_t k = 0; k < saved.size() && k < TILES; ++k) put_tile_at(tiles, own_xy, spots, k, saved[k]);
}

void put_block_tile(std::vector<Tile>& tiles, std::map<std::uint32_t, TilePos>& own_xy, std::uint32_t width,
                    std::size_t index, std::size_t k, const city::Tile& saved) {
  // The single-tile form of put_block_tiles, for refreshes that know which tiles changed.
  if (width == 0 || k >= TILES) return;
  put_tile_at(tiles, own_xy, BlockSpots(width, index), k, saved);
}

namespace {
// The tiles of block j, as put_block_tiles wrote them into `from`.
void copy_block_tiles(const Map& from, Map& to, std::uint32_t width, std::size_t j) {
  if (width == 0) return;
  const BlockSpots spots(width, j);
  // A block's row of five tiles lies together in the tile list: copied whole
  // while neither map records own positions.
  if (from.own_xy.empty() && to.own_xy.empty()) {
    // The shorter of the two lists bounds the row copies.
    const std::size_t n = std::min(from.tiles.size(), to.tiles.size());
    bool whole = true;
    for (std::size_t row = 0; row < 5 && whole; ++row) {
      const std::uint64_t first = spots(5 * row).index;
      // A row that would run past the end stops the fast way. Rows already copied do no harm, as
      // the tile loop below writes the same values again and skips what does not fit.
      whole = first + 5 <= n;
      if (whole)
        std::copy_n(from.tiles.begin() + static_cast<std::ptrdiff_t>(first), 5,
                    to.tiles.begin() + static_cast<std::ptrdiff_t>(first));
    }
    if (whole) return;
  }
  for (std::size_t k = 0; k < TILES; ++k) {
    const GridSpot at = spots(k);
    if (at.index >= to.tiles.size() || at.index >= from.tiles.size()) continue;
    const auto r = static_cast<std::uint32_t>(at.index);
    to.tiles[r] = from.tiles[r];
    // The own position travels with its tile: an entry is copied, and a stale one in the target is
    // dropped when the source has none.
    if (const auto it = from.own_xy.find(r); it != from.own_xy.end())
      to.own_xy[r] = it->second;
    else
      drop_own_xy(to.own_xy, r);
  }
}
}  // namespace

// ---- construction --------------------------------------------------------------

Map Map::from_game(const GameState& g) {
  // Doors stay empty here because they come from the assets and not from the saved game; set_doors
  // or the cached routes supply them.
  Map m;
  m.width = static_cast<std::int32_t>(g.city.width);
  m.height = static_cast<std::int32_t>(g.city.height);
  // Widened to size_t before multiplying. The list must have its full size before the blocks are
  // put, since tiles beyond its end are skipped.
  m.tiles.resize(std::size_t{g.city.width} * g.city.height * TILES);
  m.blocks.reserve(g.city.blocks.size());
  for (std::size_t i = 0; i < g.city.blocks.size(); ++i) {
    const city::Block& b = g.city.blocks[i];
    m.blocks.push_back(BlockCell{b.block_type, b.land_value});
    put_block_tiles(m.tiles, m.own_xy, g.city.width, i, block_tiles(b));
  }
  m.bands = bands_of(g);
  m.pavement.assign(g.chunk11.raw.begin(), g.chunk11.raw.end());
  m.city_value = game_fields::city_value(g);
  return m;
}

Map Map::from_world(const world::World& w) {
  // The caller gets a copy of its own. Without assets the door list asked for is the empty one.
  return from_game_cached(w.game, w.map_cache, w.assets ? &w.assets->record_bytes : nullptr);
}

namespace {
// The casts keep the bits, so -1 becomes 255; same_doors relies on this.
std::array<std::uint8_t, 4> door_bytes(const std::array<std::int8_t, 4>& d) {
  return {static_cast<std::uint8_t>(d[0]), static_cast<std::uint8_t>(d[1]), static_cast<std::uint8_t>(d[2]),
          static_cast<std::uint8_t>(d[3])};
}
}  // namespace

Doors doors_of(const AssetDoors& doors) {
  Doors out;
  out.reserve(doors.size());
  for (const auto& d : doors) out.push_back(door_bytes(d));
  return out;
}

// A door byte holds the signed byte's bits, so the tables compare as bytes:
// one compare for the whole table, which every request for the shared map makes.
bool same_doors(const Doors& a, const AssetDoors& b) {
  // Four bytes an element on both sides is what makes the compared length of 4 * size right.
  static_assert(sizeof(Doors::value_type) == 4 && sizeof(AssetDoors::value_type) == 4);
  if (a.size() != b.size()) return false;
  // Empty tables are settled first, as data() of an empty vector may be null and memcmp must not
  // be given that.
  return a.empty() || std::memcmp(a.data(), b.data(), 4 * a.size()) == 0;
}

void Map::set_doors(const formats::locations::LocationsDat& locations) {
  doors.clear();
  doors.reserve(locations.records.size());
  for (const auto& r : locations.records) doors.push_back(door_bytes(r.signed_bytes));
}

bool Map::from_world_inputs_equal(const Map& m, const world::World& w) {
  // Checks the inputs that come from outside the blocks: doors, bands, pavement and city value.
  // Tiles and block cells are not looked at, so a true result says nothing about them.
  const bool doors_equal = w.assets ? same_doors(m.doors, w.assets->record_bytes) : m.doors.empty();
  return doors_equal && bands_equal(m.bands, w.game) && pavement_equal(m.pavement, w.game) &&
         m.city_value == game_fields::city_value(w.game);
}

// ---- shared cache --------------------------------------------------------------

namespace {

// Fills the shared map's kind bytes from its tiles.
void index_shared_kinds(Map& m) {
  auto& bytes = m.shared_kinds.bytes;
  // One byte per tile, in tile order; this equal length is what refresh_block and verify test for.
  bytes.resize(m.tiles.size());
  for (std::size_t i = 0; i < m.tiles.size(); ++i) bytes[i] = m.tiles[i].kind;
}

// Brings block j of `m` up to the saved block, with its kind bytes: the
// block's cell and the tiles named in `tiles` (bit k for tile k).
void refresh_block(Map& m, const city::Block& b, std::uint32_t width, std::size_t j, std::uint32_t tiles) {
  if (j < m.blocks.size()) m.blocks[j] = BlockCell{b.block_type, b.land_value};
  // The usual bulk case writes the whole block; otherwise each set bit k rewrites saved tile k
  // alone.
  if (tiles == city::Blocks::ALL_TILES) {
    put_block_tiles(m.tiles, m.own_xy, width, j, block_tiles(b));
  } else {
    for (std::size_t k = 0; k < TILES && k < b.tiles.size(); ++k)
      if (tiles >> k & 1) put_block_tile(m.tiles, m.own_xy, width, j, k, b.tiles[k]);
  }
  auto& bytes = m.shared_kinds.bytes;
  // Kind bytes that do not cover the tiles are left alone, and a width of 0 must stop here before
  // BlockSpots divides by it.
  if (width == 0 || bytes.size() != m.tiles.size()) return;
  const BlockSpots spots(width, j);
  for (std::size_t k = 0; k < TILES; ++k) {
    if (!(tiles >> k & 1)) continue;
    // The byte is read back from the map tile just written, not from the saved one, so both agree
    // even where a tile was skipped.
    const std::uint64_t r = spots(k).index;
    if (r < bytes.size()) bytes[r] = m.tiles[r].kind;
  }
}

// The map `held` points at, copied first when another holder shares it.
Map& sole(std::shared_ptr<Map>& held) {
  // A count of 1 means the cache slot is the sole holder, and the map may change in place.
  // Otherwise a snapshot handed out earlier would change under its reader; that reader keeps the
  // old map while the slot goes on with the copy.
  if (held.use_count() != 1) {
    auto copy = std::make_shared<Map>(*held);
    // Carried over explicitly, so that the copy can go on answering from its kind bytes.
    copy->shared_kinds.bytes = held->shared_kinds.bytes;
    held = std::move(copy);
  }
  return *held;
}

// Whether the map has the door list asked for: the assets' table, or none.
bool doors_fit(const Map& m, const AssetDoors* doors) { return doors ? same_doors(m.doors, *doors) : m.doors.empty(); }

void set_doors_of(Map& m, const AssetDoors* doors) {
  if (doors)
    m.doors = doors_of(*doors);
  else
    m.doors.clear();
}

void verify(const Map& m, const GameState& g, const AssetDoors* doors, const char* what) {
  // Rebuilds everything from the saved game, which costs a full read on each request while the
  // switch is on.
  Map full = Map::from_game(g);
  set_doors_of(full, doors);
  if (!(m == full)) base::fatal(base::cat("QZ_MAPCACHE_VERIFY: the ", what, " differs from Map::from_game"));
  const auto& bytes = m.shared_kinds.bytes;
  // No kind bytes at all is accepted; bytes that cover just some of the tiles are not.
  if (!bytes.empty() && bytes.size() != m.tiles.size())
    base::fatal(base::cat("QZ_MAPCACHE_VERIFY: the ", what, "'s kind bytes do not cover its tiles"));
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] != m.tiles[i].kind)
      base::fatal(base::cat("QZ_MAPCACHE_VERIFY: the ", what, "'s kind byte of tile ", i, " differs from the tile"));
}

// Whether the private copy can follow the cached map by blocks and tiles.
bool follows(const WorkCopy& c, const Map& m, const city::Blocks& blocks) {
  // Equal sizes matter as much as the stamps: catch_up indexes the cached map's tiles and blocks
  // by positions valid in the copy.
  return c.stamps.follows(blocks) && c.map.width == m.width && c.map.height == m.height &&
         c.map.tiles.size() == m.tiles.size() && c.map.blocks.size() == m.blocks.size();
}

// Brings the private copy back to the cached map: the tiles the last loan
// wrote, the blocks stamped since, and the loose inputs.
void catch_up(WorkCopy& c, const Map& m, const city::Blocks& blocks) {
  Map& to = c.map;
  // Undoes the last loan's writes by taking those tiles from the cached map again. A tile listed
  // twice is merely copied twice. The list must still be intact here, so lend clears it
  // afterwards.
  for (const auto& [i, flags] : to.writes.tiles) to.tiles[i] = m.tiles[i];
  const auto width = static_cast<std::uint32_t>(m.width);
  c.stamps.catch_up(blocks, [&](std::size_t j) {
    if (j < to.blocks.size()) to.blocks[j] = m.blocks[j];
    copy_block_tiles(m, to, width, j);
  });
  // These inputs carry no stamps and are compared as a whole; the assignment happens just when
  // they differ.
  if (to.pavement != m.pavement) to.pavement = m.pavement;
  if (to.bands != m.bands) to.bands = m.bands;
  to.city_value = m.city_value;
  // set_own_xy makes no entry in writes, so own positions changed during a loan are put back here.
  if (to.own_xy != m.own_xy) to.own_xy = m.own_xy;
  if (!(to.bits_sync == m.bits_sync)) to.bits_sync = m.bits_sync;
  // Writers also reach the kind copy through tile_mut, so it has to be restored along with the
  // tiles.
  if (!(to.kinds == m.kinds)) to.kinds = m.kinds;
}

}  // namespace

void Map::cached_update(const GameState& g, std::optional<CachedMap>& slot) {
  const auto& blocks = g.city.blocks;
  // The slot can be refreshed in place only if its map was read from this same block list and has
  // the city's present size.
  const bool reuse = slot && slot->map && slot->stamps.follows(blocks) &&
                     slot->map->width == static_cast<std::int32_t>(g.city.width) &&
                     slot->map->height == static_cast<std::int32_t>(g.city.height);
  if (!reuse) {
    // Starting the slot afresh also drops the working copy kept there, which belonged to the old
    // map.
    slot.emplace();
    slot->map = std::make_shared<Map>(from_game(g));
    index_shared_kinds(*slot->map);
    slot->stamps.take(blocks);
    return;
  }
  CachedMap& s = *slot;
  // Only the blocks stamped since the last refresh are read again; a map
  // another holder shares is copied first.
  s.stamps.catch_up_tiles(blocks, [&](std::size_t j, std::uint32_t tiles) {
    // sole is called inside the callback so that an update without changed blocks copies nothing.
    // The first changed block may cause a copy; later ones then find a map with one holder.
    refresh_block(sole(s.map), blocks[j], g.city.width, j, tiles);
  });
  // Pavement, bands and city value have no stamps, so each is compared on every update and written
  // on a difference.
  if (!pavement_equal(s.map->pavement, g)) sole(s.map).pavement.assign(g.chunk11.raw.begin(), g.chunk11.raw.end());
  if (!bands_equal(s.map->bands, g)) sole(s.map).bands = bands_of(g);
  if (s.map->city_value != game_fields::city_value(g)) sole(s.map).city_value = game_fields::city_value(g);
}

std::shared_ptr<const Map> Map::from_game_shared(const GameState& g, MapCache& cache, const AssetDoors* doors) {
  return cache.with_slot([&](std::optional<CachedMap>& slot) {
    cached_update(g, slot);
    CachedMap& s = *slot;
    if (!doors_fit(*s.map, doors)) set_doors_of(sole(s.map), doors);
    // This reference raises the use count, so the next update that has something to write copies
    // the map first and leaves this snapshot alone.
    std::shared_ptr<const Map> ref = s.map;
    if (MAPCACHE_VERIFY.on()) verify(*ref, g, doors, "shared map");
    return ref;
  });
}

Map Map::from_game_cached(const GameState& g, MapCache& cache, const AssetDoors* doors) {
  return cache.with_slot([&](std::optional<CachedMap>& slot) {
    cached_update(g, slot);
    Map out = *slot->map;
    // The doors are set on the caller's copy, and the map in the slot keeps its own list.
    if (!doors_fit(out, doors)) set_doors_of(out, doors);
    if (MAPCACHE_VERIFY.on()) verify(out, g, doors, "cached map");
    return out;
  });
}

MapLoan Map::lend(const GameState& g, MapCache& cache, const AssetDoors* doors) {
  return cache.with_slot([&](std::optional<CachedMap>& slot) {
    cached_update(g, slot);
    CachedMap& s = *slot;
    // Taken out of the slot for the length of the loan: a second loan in the meantime finds none
    // and makes its own copy.
    std::unique_ptr<WorkCopy> c = std::move(s.work);
    if (c && follows(*c, *s.map, g.city.blocks)) {
      catch_up(*c, *s.map, g.city.blocks);
    } else {
      // A fresh copy is level with the cached map, so it takes the present stamps.
      c = std::make_unique<WorkCopy>(WorkCopy{*s.map, {}});
      c->stamps.take(g.city.blocks);
    }
    Map& m = c->map;
    if (!doors_fit(m, doors)) set_doors_of(m, doors);
    // Cleared only now, after catch_up has read the list. With the switch on, tile_mut notes each
    // tile it hands out.
    m.writes.tiles.clear();
    m.writes.on = true;
    if (MAPCACHE_VERIFY.on()) verify(m, g, doors, "lent map");
    return MapLoan(cache, std::move(c));
  });
}

MapLoan::~MapLoan() {
  // A loan that was moved from holds no copy and has nothing to return.
  if (!work_) return;
  cache_->with_slot([&](std::optional<CachedMap>& slot) {
    // The first copy to come back is kept. One that finds the place taken, or the slot empty, is
    // freed with its loan.
    if (slot && !slot->work) slot->work = std::move(work_);
  });
}

void Map::sync_bits38(const GameState& g) {
  const auto& blocks = g.city.blocks;
  const auto& stamps = blocks.stamps();
  // Versions from another block list, or of another count, cannot be compared one by one, so every
  // block is read.
  const bool full = blocks.id() != bits_sync.source || bits_sync.versions.size() != blocks.size();
  std::optional<Map> check;
  if (BITS38_VERIFY.on()) {
    // The check copy must be taken before the sync below, because sync_block carries flags2c over
    // from the old tiles and both ways have to start alike.
    check = *this;
    check->bits_sync.tile_bytes.resize(TILES * blocks.size());
    for (std::size_t j = 0; j < blocks.size(); ++j) sync_block(*check, blocks[j], j);
  }
  bits_sync.tile_bytes.resize(TILES * blocks.size());
  // Most ticks stamp no block: one compare of the stamp lists finds that.
  if (full || bits_sync.versions != stamps) {
    for (std::size_t j = 0; j < blocks.size(); ++j)
      if (full || bits_sync.versions[j] != stamps[j]) sync_block(*this, blocks[j], j);
    bits_sync.source = blocks.id();
    bits_sync.versions = stamps;
  }
  // Builds the kind copy on the first sync; later ones find it complete, since sync_block updates
  // it with the tiles.
  index_kinds();
  if (check && !(this->blocks == check->blocks && tiles == check->tiles)) {
    base::fatal(base::cat("QZ_BITS38_VERIFY: block-version sync differs from the full re-read (block ",
                          base::debug_opt(first_block_difference(*this, *check)), ")"));
  }
}

// ---- queries ---------------------------------------------------------------------

TileMut Map::tile_mut(std::int32_t x, std::int32_t y) {
  auto i = index(x, y);
  if (!i) return {};
  // Noted before the caller can write, with the flags2c the tile holds at that moment. Asking for
  // a tile twice adds two entries.
  if (writes.on) writes.tiles.emplace_back(*i, tiles[*i].flags2c);
  // Null until the kind copy covers the tiles; after that a writer gets the tile and its copy
  // together.
  KindEntry* k = kinds.entries.size() == tiles.size() ? &kinds.entries[*i] : nullptr;
  return {&tiles[*i], k};
}

void Map::kind_copy_differs(std::int32_t x, std::int32_t y) {
  base::fatal(base::cat("QZ_KINDS_VERIFY: kind copy of tile (", x, ", ", y, ") differs from the tile"));
}


bool Map::on_pavement(std::int16_t x, std::int16_t y, std::uint8_t sx, std::uint8_t sy) const {
  auto kind = street_kind_of(x, y);
  if (!kind) return false;
  // Each street kind has four pavement bytes, one per quarter of the tile. Kind 5 with sx = 60 and
  // sy = 10 reads byte 5 * 4 + 2 = 22. A byte beyond the table counts as no pavement.
  const std::size_t q = (sy >= 48 ? 1u : 0u) + (sx >= 48 ? 2u : 0u);
  const std::size_t at = std::size_t{*kind} * 4 + q;
  return at < pavement.size() && pavement[at] != 0;
}

bool Map::kind_has_pavement(std::uint8_t street_kind) const {
  for (std::size_t q = 0; q < 4; ++q) {
    const std::size_t at = std::size_t{street_kind} * 4 + q;
    if (at < pavement.size() && pavement[at] != 0) return true;
  }
  return false;
}

std::optional<TilePos> Map::linked_anchor_bytes(std::int32_t x, std::int32_t y) const {
  const Tile* t = tile(x, y);
  if (!t || !t->anchor) return std::nullopt;
  // The lookup is by the anchor tile's index, so the own position returned is the anchor's and not
  // that of the tile asked about.
  auto r = index(t->anchor->first, t->anchor->second);
  if (!r) return std::nullopt;
  // An override whose target lies off the map counts as none.
  if (auto it = own_xy.find(*r); it != own_xy.end() && on_map(it->second.first, it->second.second))
    return it->second;
  return t->anchor;
}

namespace {
// The block of tile (x, y); coordinates are divided before they are tested.
const BlockCell* block_at(const Map& m, std::int32_t x, std::int32_t y) {
  const std::int32_t bx = world::block_of(x), by = world::block_of(y);
  if (bx < 0 || by < 0 || bx >= m.width || by >= m.height) return nullptr;
  // Multiplied in 64 bits so that a large map cannot overflow; a block list shorter than the map
  // gives null.
  const auto i = static_cast<std::size_t>(bx + std::int64_t{by} * m.width);
  return i < m.blocks.size() ? &m.blocks[i] : nullptr;
}
}  // namespace

const BlockCell* Map::block_of(std::int16_t x, std::int16_t y) const { return block_at(*this, x, y); }

std::int32_t Map::side(std::int16_t x, std::int16_t y) const {
  const std::int32_t c = world::block_of(x);
  // A column without a band gets m = 127 with bit 0 clear, so rows up to 635 give -1.
  Band band{127u << 1, 0};
  if (c >= 0 && static_cast<std::size_t>(c) < bands.size()) band = bands[static_cast<std::size_t>(c)];
  const std::int32_t m = static_cast<std::int32_t>((band.bits >> 1) & 0x7F);
  const std::int32_t k = band.offset;
  // With bit 0 clear the band is level: for m = 4, rows up to 20 give -1, rows 21..23 give 0 and
  // rows from 24 give 1.
  if ((band.bits & 1) == 0) {
    if (y <= 5 * m) return -1;
    if (y > 5 * m + 3) return 1;
    return 0;
  }
  const std::int32_t d = x - 5 * c;
  // Here the band spans several blocks: m = 4 and k = 2 give rows 21..33. Inside it the outer tile
  // columns of the block decide, the first giving 1 and the last -1.
  if (k >= 0) {
    if (y <= 5 * m) return -1;
    if (y > 5 * (m + k) + 3) return 1;
    return d == 0 ? 1 : d == 4 ? -1 : 0;
  }
  // With a negative k the band reaches towards smaller rows, 11..23 for m = 4 and k = -2, and the
  // two outer columns swap signs.
  if (y <= 5 * (m + k)) return -1;
  if (y > 5 * m + 3) return 1;
  return d == 0 ? -1 : d == 4 ? 1 : 0;
}

std::pair<std::int32_t, std::int32_t> Map::size() const { return {std::max(width, 0), std::max(height, 0)}; }

std::pair<std::int32_t, std::int32_t> Map::rule_size() const {
  // Both sides must fit for the fixed size to apply: 30 by 20 gives 40 by 32, while 41 by 20 stays
  // as it is.
  if (width <= 40 && height <= 32) return {40, 32};
  return size();
}

void Map::set_own_xy(std::int32_t x, std::int32_t y, std::uint16_t own_x, std::uint16_t own_y) {
  auto r = index(x, y);
  if (!r) return;
  // Follows the same rule as note_own_xy: a position equal to the grid's is stored as no entry.
  if (own_x == x && own_y == y)
    own_xy.erase(*r);
  else
    own_xy[*r] = TilePos{own_x, own_y};
}

void Map::index_kinds() {
  // A copy of the right length is taken as current and not rebuilt, so code that changes a tile's
  // kind must change its entry too. The verify switch checks this.
  if (kinds.entries.size() == tiles.size()) {
    if (KINDS_VERIFY.on()) {
      for (std::size_t i = 0; i < tiles.size(); ++i)
        if (kinds.entries[i] != KindEntry{tiles[i].kind, tiles[i].street_kind})
          base::fatal(base::cat("QZ_KINDS_VERIFY: kind copy differs from tile ",
                                base::debug_opt(std::optional<std::size_t>(i))));
    }
    return;
  }
  kinds.entries.clear();
  kinds.entries.reserve(tiles.size());
  for (const Tile& t : tiles) kinds.entries.push_back(KindEntry{t.kind, t.street_kind});
}

std::pair<std::vector<Flags2c>, std::int32_t> Map::flags2c_copy() const {
  std::vector<Flags2c> out;
  out.reserve(tiles.size());
  for (const Tile& t : tiles) out.push_back(t.flags2c);
  return {std::move(out), width};
}

// ---- places for person code ---------------------------------------------------

std::pair<std::uint32_t, std::uint32_t> Map::size_in_blocks() const {
  // size() has raised negative sides to 0, so the casts cannot wrap.
  auto [w, h] = size();
  return {static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
}

std::optional<std::uint8_t> Map::tile_kind(std::int32_t x, std::int32_t y) const {
  // The shared map answers all but parts from its kind bytes.
  if (const auto i = index(x, y))
    if (const auto k = shared_kind(*i); k && !is_part(*k)) return k;
  const Tile* t = tile(x, y);
  if (!t) return std::nullopt;
  // A part answers with the kind of its anchor tile, or with its own when it has no anchor or the
  // anchor lies off the map.
  if (is_part(t->kind) && t->anchor)
    if (const Tile* a = tile(t->anchor->first, t->anchor->second)) return a->kind;
  return t->kind;
}

std::optional<std::uint8_t> Map::land_value(std::int32_t x, std::int32_t y) const {
  const BlockCell* b = block_at(*this, x, y);
  if (!b) return std::nullopt;
  return b->land_value;
}

bool Map::operator==(const Map& o) const {
  // The kind copies, sync state and write list do not take part, which is why verify checks the
  // kind bytes separately.
  return width == o.width && height == o.height && city_value == o.city_value && blocks == o.blocks &&
         tiles == o.tiles && pavement == o.pavement && bands == o.bands && doors == o.doors && own_xy == o.own_xy;
}

}  // namespace sim::world::map
