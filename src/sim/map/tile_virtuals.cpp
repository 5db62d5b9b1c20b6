/*
 * Finds the building a city tile belongs to and reads its kind or controller, going from a part
 * tile to the tile that stands for the whole. Queries turn map coordinates into a block and cell
 * through saved_cell. Some kinds store the anchor as an offset in their own block; others need the
 * loaded map and its doors. Kinds come from the saved tiles or from the map's copy of them,
 * controllers from the world's tile links. LazyAnchors fetches a map only once a tile needs one.
 */
#include "sim/map/tile_virtuals.hpp"

#include "base/fatal.hpp"
#include "base/debug_form.hpp"
#include "base/text.hpp"
#include <tuple>
#include "formats/save/city.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::map::tile_virtuals {

namespace city = formats::save::city;
using world::object::ObjId;

namespace {

using At = SavedCell;

// For these two kinds a and b are the anchor's offset within the tile's own block; outside 0 to 4
// the tile answers for itself.
bool in_block_anchor(const city::Tile& t) {
  return (t.kind == city::tile_kind::LEGAL || t.kind == city::tile_kind::HOUSES) && t.a >= 0 && t.a <= 4 && t.b >= 0 && t.b <= 4;
}

std::optional<ObjId> own_link(const world::World& w, const At& at) {
  const auto* l = w.tile_links.find(at.block, at.cell);
  if (!l) return std::nullopt;
  return l->controller.to();
}

}  // namespace

std::pair<std::int32_t, std::int32_t> anchor(const world::World& w, const world::map::Map& m, std::int32_t x,
                                             std::int32_t y) {
  const auto at = saved_cell(w, x, y);
  // Callers read an unchanged position as "no other anchor", so a tile without a record gives its
  // own position back.
  if (!at) return {x, y};
  const auto* mt = m.tile(x, y);
  const std::uint8_t b = mt ? mt->sub44 : 0;
  switch (at->tile->kind) {
    case 3: case 9:
      if (const auto a = m.linked_anchor_bytes(x, y))
        return {static_cast<std::int16_t>(a->first), static_cast<std::int16_t>(a->second)};
      return {x, y};
    case 6: case 7:
      if (m.doors.empty()) return {x, y};
      return path::kind67_anchor(m, x, y, at->tile->kind, b);
    case 8: return path::kind8_anchor(m, x, y, b);
    default: return {x, y};
  }
}

std::optional<SavedCell> saved_cell(const world::World& w, std::int32_t x, std::int32_t y) {
  if (!w.on_map(x, y)) return std::nullopt;
  // Blocks are numbered row by row: in a city 40 blocks wide, block column 3 of row 2 is 83.
  const std::size_t block = static_cast<std::size_t>(w.city_width()) * static_cast<std::size_t>(world::block_of(y)) +
                            static_cast<std::size_t>(world::block_of(x));
  const auto* b = w.game.city.blocks.get(block);
  const std::size_t cell = static_cast<std::size_t>(world::tile_in_block(x, y));
  if (!b || cell >= b->tiles.size()) return std::nullopt;
  return SavedCell{block, cell, &b->tiles[cell]};
}

std::uint8_t own_kind(const world::World& w, std::int32_t x, std::int32_t y) {
  const auto at = saved_cell(w, x, y);
  return at ? at->tile->base.own_kind : 0;
}

std::optional<std::uint8_t> kind_20(const world::World& w, std::int32_t x, std::int32_t y) {
  const auto at = saved_cell(w, x, y);
  if (!at) return std::nullopt;
  if (in_block_anchor(*at->tile)) {
    const auto a = saved_cell(w, world::block_corner(x) + at->tile->a, world::block_corner(y) + at->tile->b);
    // A part whose anchor has no saved tile gives none, not the part's own kind.
    if (!a) return std::nullopt;
    return a->tile->base.own_kind;
  }
  return at->tile->base.own_kind;
}

std::optional<std::uint8_t> kind_20_world(const world::World& w, const world::map::Map& m, std::int16_t x,
                                          std::int16_t y) {
  const auto at = saved_cell(w, x, y);
  if (!at) return std::nullopt;
  const auto& sync = m.bits_sync;
  const auto& blocks = w.game.city.blocks;
  const auto& stamps = blocks.stamps();
  const std::size_t b = at->block;
  // A changed block gets a new stamp, which makes its copy stale. A block that neither list covers
  // counts as current.
  const bool stamp_ok = (b >= sync.versions.size() && b >= stamps.size()) ||
                        (b < sync.versions.size() && b < stamps.size() && sync.versions[b] == stamps[b]);
  std::optional<std::uint8_t> k;
  // The copy must stem from this very block store and hold all 25 entries of the block: block 3
  // needs 100, and its cell 7 is entry 82.
  if (sync.source == blocks.id() && stamp_ok && sync.tile_bytes.size() >= b * 25 + 25) {
    const auto& e = sync.tile_bytes[b * 25 + at->cell];
    if (e[0] != 0) {
      // Byte 3 is 255 for a tile that answers for itself, else the anchor's cell in the same
      // block; 25 to 254 gives none.
      if (e[3] == 255) {
        k = e[2];
      } else if (e[3] < 25) {
        const auto& a = sync.tile_bytes[b * 25 + e[3]];
        if (a[0] != 0) k = a[2];
      }
    }
  } else {
    return kind_20(w, x, y);
  }
  // Reached only when the copy answered, since the other branch has already returned.
  if (world::map::KINDS_VERIFY.on()) {
    const auto check = kind_20(w, x, y);
    if (check != k)
      base::fatal(base::cat("QZ_KINDS_VERIFY: saved kind copy of tile (", x, ", ", y, ") differs (copy ",
                            base::debug_opt(k), ", tiles ", base::debug_opt(check), ")"));
  }
  return k;
}

std::optional<std::uint8_t> kind_20_world(const world::World& w, std::int16_t x, std::int16_t y) { return kind_20(w, x, y); }

std::optional<ObjId> controller_depth(const world::World& w, const world::map::Map& m, std::int32_t x, std::int32_t y,
                                      std::uint8_t depth) {
  // The depth bounds the walk, so anchors that point at each other end in none instead of looping.
  for (; depth > 0; --depth) {
    const auto at = saved_cell(w, x, y);
    if (!at) return std::nullopt;
    const city::Tile& t = *at->tile;
    switch (t.kind) {
      case 1: case 2: case 4: case 5: case 10: return own_link(w, *at);
      case 3: case 9:
        if (!in_block_anchor(t)) return own_link(w, *at);
        x = world::block_corner(x) + t.a;
        y = world::block_corner(y) + t.b;
        continue;
      case 6: case 7: case 8: {
        const std::int32_t px = static_cast<std::int16_t>(t.base.own_x.v), py = static_cast<std::int16_t>(t.base.own_y.v);
        const auto q = anchor(w, m, px, py);
        // The walk starts from the position stored in the tile, not from (x, y). A stored 65535
        // becomes -1, which is off the map, so anchor returns it unchanged and the current tile's
        // link answers.
        if (q == std::pair{px, py}) return own_link(w, *at);
        std::tie(x, y) = q;
        continue;
      }
      default: return std::nullopt;
    }
  }
  return std::nullopt;
}

namespace {
bool needs_map(const city::Tile& t) {
  return t.kind == city::tile_kind::STORE || t.kind == city::tile_kind::FAMILY || t.kind == city::tile_kind::GROUP;
}
}  // namespace

void LazyAnchors::load_for(const world::World& w, std::int16_t x, std::int16_t y) {
  if (given_ || shared_) return;
  if (const auto at = saved_cell(w, x, y); at && needs_map(*at->tile)) shared_ = w.place_map_shared();
}

std::optional<ObjId> LazyAnchors::controller(const world::World& w, std::int16_t x, std::int16_t y) {
  if (given_) return controller_depth(w, *given_, x, y, 8);
  const auto at = saved_cell(w, x, y);
  if (!at) return std::nullopt;
  const city::Tile& t = *at->tile;
  if (needs_map(t)) {
    if (!shared_) shared_ = w.place_map_shared();
    return controller_depth(w, *shared_, x, y, 8);
  }
  if (in_block_anchor(t)) {
    const auto a = saved_cell(w, world::block_corner(x) + t.a, world::block_corner(y) + t.b);
    // If the anchor has no saved tile, the part's own link answers below.
    if (a) return own_link(w, *a);
  }
  return own_link(w, *at);
}

}  // namespace sim::map::tile_virtuals
