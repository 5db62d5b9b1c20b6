/*
 * Turns owner entries into actor objects and ties them to city lots through the world's tile
 * links. Placement first rebuilds the link table, then adds one actor per usable entry, and a tile
 * counts as a lot only if that table holds it. The controller setter for single persons reads the
 * same table, so it has to run after placement. Retired owners share the record builder but get no
 * tile.
 */
#include "sim/city_gen/new_city/owners.hpp"

#include <algorithm>
#include <variant>

#include "sim/city_gen/new_city/plan/frame.hpp"
#include "sim/city_gen/new_city/populate.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/people/person/body_bits.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"
#include "sim/world/life_state.hpp"

namespace sim::city_gen::new_city::owners {

namespace city = formats::save::city;
using world::object::Class;

// The outer loop runs over x, so a block's tiles come out as 0, 5, 10, 15, 20, 1, 6 and so on.
// Tiles with one of the three body kinds tested below get no link.
std::vector<world::TileLink> links(const world::World& w) {
  std::vector<world::TileLink> out;
  const auto& blocks = w.game.city.blocks;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const auto& tiles = blocks[b].tiles;
    for (std::size_t x = 0; x < 5; ++x)
      for (std::size_t y = 0; y < 5; ++y) {
        const std::size_t t = x + 5 * y;
        // A block may hold fewer than 25 tiles.
        if (t >= tiles.size()) continue;
        const auto& body = tiles[t].body;
        if (std::holds_alternative<city::body::Kind0>(body) || std::holds_alternative<city::body::Kind0B>(body) ||
            std::holds_alternative<city::body::Plain>(body))
          continue;
        out.push_back(world::TileLink{static_cast<std::uint32_t>(b), static_cast<std::uint8_t>(t), {}, {}});
      }
  }
  return out;
}

// The template gives only the length of the bit bytes, the sprite and the sx and sy of the
// position. Other fields come from init or keep their defaults.
rec::Actor owner_actor(const world::World& w, const rec::Actor& tmpl,
                       const std::optional<economy::new_business::ActorInit>& init, std::uint32_t game_id,
                       std::int32_t x, std::int32_t y) {
  rec::Actor a;
  const std::size_t o = w.record_shift;
  a.bits_24.v.assign(tmpl.bits_24.v.size(), 0);
  // The highest byte written directly here is o + 11, so a shorter record stays all zero.
  if (init && a.bits_24.v.size() > o + 11) {
    sim::people::person::body_bits::pack_body(a.bits_24.v, init->body);
    a.bits_24.v[o + 10] = init->flags & 1;
    // Bit 0 of the flags goes to the byte before, bits 1 to 4 go here: flags 13 store 1 and 6.
    a.bits_24.v[o + 11] = static_cast<std::uint8_t>(init->flags >> 1 & 0xF);
  }
  if (init) {
    for (std::size_t i = 0; i < 4; ++i) {
      a.hostility[i] = init->hostility[i];
      a.fear[i] = init->fear[i];
      a.attitude[i] = init->attitude[i];
    }
    a.game_id = init->game_id;
    a.tick_counter = init->tick_counter;
    a.face = init->face;
    a.face_part = init->face_part;
  } else {
    // The game_id argument counts only without init; otherwise the drawn id wins.
    a.game_id = game_id;
  }
  a.base.sprite = tmpl.base.sprite;
  a.base.pos = formats::save::objects::Pos{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                           tmpl.base.pos.sx, tmpl.base.pos.sy};
  a.base.kind = 15;
  const bool large = w.city_width() >= 41 || w.city_height() >= 33;
  // On a smaller city just the low byte is kept, so x = 300 gives 44.
  a.spot_x = large ? static_cast<std::uint16_t>(x) : static_cast<std::uint16_t>(x & 0xFF);
  a.spot_y = large ? static_cast<std::uint16_t>(y) : static_cast<std::uint16_t>(y & 0xFF);
  return a;
}

namespace {

// Gives block and tile index, or nothing off the map, past the stored blocks or tiles, or without
// a tile link. Blocks are numbered row by row: with width 10, column 2 of row 1 is block 12.
std::optional<std::pair<std::size_t, std::size_t>> lot_of(const world::World& w, std::int32_t x, std::int32_t y) {
  if (!w.on_map(x, y)) return std::nullopt;
  const auto b = static_cast<std::size_t>(world::block_of(y)) * w.game.city.width + static_cast<std::size_t>(world::block_of(x));
  const auto t = static_cast<std::size_t>(world::tile_in_block(x, y));
  if (b >= w.game.city.blocks.size() || t >= w.game.city.blocks[b].tiles.size()) return std::nullopt;
  if (!w.tile_links.find(b, t)) return std::nullopt;
  return std::pair{b, t};
}

}  // namespace

std::vector<std::optional<ObjId>> place_owners_with(world::World& w, const rec::Actor& tmpl,
                                                    std::span<const OwnerInit> inits,
                                                    const std::function<std::uint32_t(std::size_t)>& game_id) {
  // This replaces the whole table, so controllers written into the old links are lost.
  w.tile_links = world::TileLinks(links(w));
  std::vector<std::optional<ObjId>> out;
  out.reserve(inits.size());
  for (std::size_t i = 0; i < inits.size(); ++i) {
    const auto& e = inits[i];
    std::optional<std::pair<std::size_t, std::size_t>> lot;
    if (!e.added) {
      lot = lot_of(w, e.x, e.y);
      if (!lot) {
        // The empty result keeps the output parallel to inits. No id is drawn for a skipped entry.
        out.emplace_back();
        continue;
      }
    }
    // Added entries stand at (0, 0) and control no tile.
    const std::int32_t x = e.added ? 0 : e.x, y = e.added ? 0 : e.y;
    const std::uint32_t id = e.init ? e.init->game_id : game_id(i);
    const ObjId obj = w.add_object(Class::Actor, owner_actor(w, tmpl, e.init, id, x, y));
    w.index.dirty = true;
    w.list_add_unique(8, obj);
    // If two entries name the same tile, both actors exist and the later one is the controller.
    if (lot) w.tile_links.find_mut(lot->first, lot->second)->controller = world::object::To{obj};
    out.emplace_back(obj);
  }
  w.reindex();
  return out;
}

std::vector<std::optional<ObjId>> place_owners(world::World& w, const rec::Actor& tmpl,
                                               std::span<const OwnerInit> inits, std::uint32_t start) {
  // With start 100 and three entries without init, the second off the map, the ids are 100, none,
  // 101.
  std::uint32_t next = start;
  return place_owners_with(w, tmpl, inits, [&](std::size_t) { return next++; });
}

ObjId retire_owner(world::World& w, const rec::Actor& tmpl,
                   const std::optional<economy::new_business::ActorInit>& init, std::uint32_t game_id, std::int32_t x,
                   std::int32_t y) {
  rec::Actor a = owner_actor(w, tmpl, init, game_id, x, y);
  // The state is set before the record is moved into the world. This actor goes on list 11 instead
  // of list 8.
  world::set_life_state(a, 3);
  const ObjId obj = w.add_object(Class::Actor, std::move(a));
  w.index.dirty = true;
  w.list_add_unique(11, obj);
  w.reindex();
  return obj;
}

bool set_person_controller(world::World& w, std::int16_t x, std::int16_t y, ObjId person) {
  if (x < 0 || y < 0) return false;
  const auto lot = lot_of(w, x, y);
  if (!lot) return false;
  map::tile_controller::set_controller_on(w, nullptr, lot->first, lot->second, true, person);
  return true;
}

std::array<Xy, 7> people_sites(const plan::CityPlan& plan) {
  std::array<Xy, 7> s{};
  for (std::size_t i = 0; i < 4; ++i) s[i] = {5 * plan.pair_sites[i].x + 3, 5 * plan.pair_sites[i].y + 2};
  // Block (4, 6) becomes tile (21, 32) here and (23, 32) for a pair site. Core sites are taken in
  // the order 0, 3, 2, and place_site_people relies on it for entries 5 and 6.
  s[4] = {5 * plan.core_sites[0].x + 1, 5 * plan.core_sites[0].y + 2};
  s[5] = {5 * plan.core_sites[3].x + 1, 5 * plan.core_sites[3].y + 2};
  s[6] = {5 * plan.core_sites[2].x + 1, 5 * plan.core_sites[2].y + 2};
  return s;
}

}  // namespace sim::city_gen::new_city::owners
