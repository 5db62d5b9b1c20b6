/*
 * Answers two questions for a gang slot: whether the building at a tile is the gang's, and where
 * in the street in front of a building its people can stand. Ownership comes from the saved city
 * cell, whose (block, cell) pair is looked up among the tile links for an owner and a controller.
 * The searches take that answer as a test and try the cells of INNER_RING in order. The generator
 * goes through them by reference, so changing the order or number of entry checks can change later
 * draws.
 */
#include "sim/ai/gang_ai_recruit.hpp"

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "formats/save/city.hpp"
#include "sim/ai/link_table.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/core/rng.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/path/grid.hpp"
#include "sim/map/territory.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::gang_ai_recruit {

namespace city = formats::save::city;
using world::object::Class;
using world::object::ObjId;

namespace {

using Cell = map::tile_virtuals::SavedCell;

std::optional<Cell> cell_at(const world::World& w, std::int32_t x, std::int32_t y) {
  return map::tile_virtuals::saved_cell(w, x, y);
}

bool part_kind(std::uint8_t k) { return k == 3 || k == 9; }

// An id out of range or of another class is a plain no, but an object of class Gang without its
// gang record stops the program.
bool gang_is(const world::World& w, ObjId id, std::uint8_t g) {
  if (id >= w.objects.size() || w.obj(id).cls != Class::Gang) return false;
  const auto* gang = w.obj(id).data.get<Class::Gang>();
  if (!gang) base::fatal("not a gang object");
  return gang->gang_index == g;
}

bool may_enter(const map::behaviour::TileView& v) {
  return v.kind >= 1 && v.kind <= 10 && (v.bits & 0x480) == 0 && v.low_bits == 0;
}

// The block scan of a street spot: the first inner cell that passes the
// test and can be entered sets pos to the cell's own position.
bool block_scan(const world::World& w, const TileTest& test, const world::map::Map& map, core::rng::GameRng& rng,
                world::Pos& pos, std::int32_t bx, std::int32_t by) {
  Streets streets(map);
  for (const auto& d : INNER_RING) {
    const std::int32_t x = world::block_start(bx) + d[0], y = world::block_start(by) + d[1];
    const auto c = cell_at(w, x, y);
    if (!c || y >= world::tiles_across(w.city_height())) continue;
    if (!test(x, y)) continue;
    // The test sees the ring cell, while the entry check and pos use the position stored in the
    // tile, read as signed 16 bits (0xFFFF gives -1).
    const std::int32_t px = static_cast<std::int16_t>(c->tile->base.own_x.v), py = static_cast<std::int16_t>(c->tile->base.own_y.v);
    if (map::behaviour::building_enterable(rng, streets, px, py)) {
      pos = world::Pos::at(px, py, pos.sx, pos.sy);
      return true;
    }
  }
  return false;
}

}  // namespace

namespace {

// tile_of_gang with the link of (block, tile) found through `find`; `any`:
// whether there are links at all.
template <class Find>
bool tile_of_gang_by(const world::World& w, bool any, const Find& find, std::int32_t x, std::int32_t y, std::uint8_t g) {
  auto c = cell_at(w, x, y);
  if (!c) return false;
  // A part tile is swapped for the tile at a + 5 * b of the same block, so a = 2, b = 1 gives tile
  // 7, and the link lookup then uses that tile's number.
  if (part_kind(c->tile->kind) && c->tile->a >= 0 && c->tile->a <= 4 && c->tile->b >= 0 && c->tile->b <= 4) {
    const std::size_t at = static_cast<std::size_t>(c->tile->a + 5 * c->tile->b);
    const auto* b = w.game.city.blocks.get(c->block);
    if (at < b->tiles.size()) c = Cell{c->block, at, &b->tiles[at]};
  }
  const std::uint8_t k = c->tile->kind;
  // The kind is read after the swap. A tile of kind 3 or 9 passes only with a = -1, when it stands
  // for itself.
  if (k < 1 || k > 10 || (part_kind(k) && c->tile->a != -1) || !any) return false;
  const auto* l = find(static_cast<std::uint32_t>(c->block), static_cast<std::uint8_t>(c->cell));
  if (!l) return false;
  const auto& [controller_ref, owner_ref] = *l;
  // An owner other than gang g does not end the test; the controller can still make the tile the
  // gang's.
  if (const auto owner = owner_ref.to(); owner && gang_is(w, *owner, g)) return true;
  const auto e = controller_ref.to();
  if (!e || *e >= w.objects.size()) return false;
  switch (w.obj(*e).cls) {
    case Class::Gangster: case Class::Hood: case Class::Lieutenant: {
      const auto gang = map::tile_controller::gang_of(w, *e);
      return gang && gang_is(w, *gang, g);
    }
    case Class::Gang: return gang_is(w, *e, g);
    default: return false;
  }
}

}  // namespace

bool tile_of_gang(const world::World& w, const world::fast_hash::LinkMap& links, std::int32_t x, std::int32_t y,
                  std::uint8_t g) {
  const auto find = [&](std::uint32_t block, std::uint8_t tile) {
    const auto it = links.find({block, tile});
    return it == links.end() ? nullptr : &it->second;
  };
  return tile_of_gang_by(w, !links.empty(), find, x, y, g);
}

bool tile_of_gang(const world::World& w, const link_table::LinkTable& links, std::int32_t x, std::int32_t y,
                  std::uint8_t g) {
  const auto find = [&](std::uint32_t block, std::uint8_t tile) { return links.find(block, tile); };
  return tile_of_gang_by(w, !links.map()->empty(), find, x, y, g);
}

bool gang_tile(const world::World& w, std::int32_t x, std::int32_t y, std::uint8_t g) {
  return tile_of_gang(w, *w.tile_links.link_map(), x, y, g);
}

bool street_spot_by(const world::World& w, const TileTest& test, const world::map::Map& map, core::rng::GameRng& rng,
                    world::Pos& pos) {
  if (pos.x < 0 || pos.y < 0) return false;
  if (const auto* t = map.tile(pos.x, pos.y); t && t->kind == city::tile_kind::EMPTY_LOT) {
    const auto [aw, ah] = map::path::search_area(map);
    // The callback writes each visited tile into pos before testing it, so pos stays where the
    // walk ended, even if the function then returns false.
    map::territory::ring_walk(pos.x, pos.y, aw, ah, [&](std::int32_t x, std::int32_t y) {
      pos.x = static_cast<std::int16_t>(x);
      pos.y = static_cast<std::int16_t>(y);
      return !map::path::has_door_street(map, x, y);
    });
    if (pos.x < 0 || pos.y < 0) return false;
  }
  const auto* t = map.tile(pos.x, pos.y);
  if (!t || t->kind < 1 || t->kind > 10) return false;
  std::uint16_t door = t->building_type;
  // Only the block's centre tile (2, 2) needs a search for a building around it; other tiles keep
  // their own building_type as the door.
  if (world::in_block(pos.x) == 2 && world::in_block(pos.y) == 2) {
    if (t->kind == city::tile_kind::ILLEGAL) {
      pos.x = t->main.first;
      pos.y = t->main.second;
      if (!map.on_map(pos.x, pos.y) && !block_scan(w, test, map, rng, pos, world::block_of(pos.x), world::block_of(pos.y))) return false;
    } else if (!block_scan(w, test, map, rng, pos, world::block_of(pos.x), world::block_of(pos.y))) {
      // A failed block_scan leaves pos alone, so this steps from column 2 to column 1 and the
      // anchor is taken from there.
      --pos.x;
    }
    const auto [ax, ay] = map::path::tile_anchor(map, pos.x, pos.y);
    pos.x = static_cast<std::int16_t>(ax);
    pos.y = static_cast<std::int16_t>(ay);
    const auto* at = map.tile(pos.x, pos.y);
    if (!at) return false;
    // pos has moved, so the type read before the search no longer fits and is read again from the
    // anchor tile.
    door = at->building_type;
  }
  return map::path::door_scan(map, rng, pos, door, 1);
}

bool street_spot(const world::World& w, const world::fast_hash::LinkMap& links, const world::map::Map& map,
                 core::rng::GameRng& rng, world::Pos& pos, std::uint8_t g) {
  return street_spot_by(
      w, [&](std::int32_t x, std::int32_t y) { return tile_of_gang(w, links, x, y, g); }, map, rng, pos);
}

bool street_spot_w(world::World& w, const world::map::Map& map, world::Pos& pos, std::uint8_t g) {
  core::draw_probe::note([&] { return base::cat("street_spot_w ", pos.x, ",", pos.y, " seed=", base::hex(w.rng.state)); });
  core::rng::GameRng rng = w.rng;
  const auto links = w.tile_links.link_map();
  // The mask keeps the low five bits of g, so 34 becomes slot 2.
  const bool found = street_spot(w, *links, map, rng, pos, static_cast<std::uint8_t>(g & 0x1F));
  // The search draws from a copy that is stored back on failure too, so an unsuccessful search can
  // still advance the world's generator.
  w.rng = rng;
  return found;
}

bool centre_search(core::rng::GameRng& rng, map::behaviour::StreetMap& s, const TileTest& test, std::int32_t x,
                   std::int32_t y) {
  const auto v = s.tile(x, y);
  if (!v || !may_enter(*v)) return false;
  const std::int32_t bx = world::block_corner(x), by = world::block_corner(y);
  for (const auto& d : INNER_RING) {
    const std::int32_t cx = bx + d[0], cy = by + d[1];
    // The first cell that passes is asked twice and the second answer is returned. Both calls get
    // the generator, so merging them could shift later draws.
    if (test(cx, cy) && map::behaviour::building_enterable(rng, s, cx, cy))
      return map::behaviour::building_enterable(rng, s, cx, cy);
  }
  return false;
}

bool street_tile_near(const world::World& w, const world::fast_hash::LinkMap& links, const world::map::Map& map,
                      map::behaviour::StreetMap& s, core::rng::GameRng& rng, std::int32_t x, std::int32_t y,
                      std::uint8_t g) {
  const auto v = s.tile(x, y);
  if (!v || !may_enter(*v)) return false;
  const auto* t = map.tile(x, y);
  if (t && v->kind == city::tile_kind::EMPTY_LOT && (t->flags28 & 0x10) != 0 && !map::path::has_door_street(map, x, y)) {
    const std::int32_t bx = world::block_corner(x), by = world::block_corner(y);
    for (const auto& d : INNER_RING) {
      const std::int32_t cx = bx + d[0], cy = by + d[1];
      // The first ring cell with a door street and a building of the gang settles the answer, even
      // when it cannot be entered.
      if (map::path::has_door_street(map, cx, cy) && tile_of_gang(w, links, cx, cy, g))
        return map::behaviour::building_enterable(rng, s, cx, cy);
    }
    return false;
  }
  // Away from the centre, and for an ILLEGAL centre, only the tile itself is checked and g is not
  // consulted, so true does not prove ownership here.
  if (world::in_block(x) != 2 || world::in_block(y) != 2 || v->kind == city::tile_kind::ILLEGAL) return map::behaviour::building_enterable(rng, s, x, y);
  return centre_search(
      rng, s, [&](std::int32_t cx, std::int32_t cy) { return tile_of_gang(w, links, cx, cy, g); }, x, y);
}

bool centre_search_world(world::World& w, std::int32_t x, std::int32_t y, std::uint8_t g) {
  const auto map = w.place_map_shared();
  Streets s(*map);
  const auto links = w.tile_links.link_map();
  return street_tile_near(w, *links, *map, s, w.rng, x, y, g);
}

}  // namespace sim::ai::gang_ai_recruit
