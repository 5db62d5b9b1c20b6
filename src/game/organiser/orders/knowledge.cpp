/*
 * Answers questions about one map tile or one object: the building on it, its display group and
 * name, who owns or controls it, whether a gang knows it, and which marks a person carries.
 * Ctx::make gathers one gang's facts, the gang numbers and the place map up front, and the queries
 * combine these with the world. The Ctx keeps a pointer to that world, so the world must outlive
 * it. Tile queries first send their coordinates through fwd, so several tiles can answer for one
 * building. Absent data yields an empty result, false or a fallback value.
 */
#include "game/organiser/base/orders/knowledge.hpp"

#include <array>
#include <variant>

#include "formats/save/city.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/people/order_chain.hpp"
#include "sim/week/access.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::orders {

namespace {

namespace city = formats::save::city;
using sim::world::object::Class;

// The result can be null for a tile whose body has no building record, so callers test it before
// reading bits_28.
const city::Building* record_of(const TileAt& at) { return sim::economy::buildings::building_of(at.t->body); }

std::uint8_t cls_num(Class c) { return static_cast<std::uint8_t>(c); }

// Names of the buildings: the economics records' first text.
std::string named(const auto& rows, std::uint64_t i) {
  // The range test runs on the full 64-bit index, before the cast, so a sum such as first(5) plus
  // an offset cannot wrap into a valid row.
  if (i >= rows.size()) return "Unknown";
  return rows[static_cast<std::size_t>(i)].name;
}

}  // namespace

// Drops an id past the end of the objects, so that controlled_by and owned_by can hand the result
// straight to w.obj.
std::optional<Id> existing(const sim::world::World& w, std::optional<Id> id) {
  if (!id || *id >= w.objects.size()) return std::nullopt;
  return id;
}

// Gives the gang's own number, which is not its slot. An object of another class, or a gang
// without data, has none.
std::optional<std::uint8_t> gang_number(const sim::world::World& w, Id id) {
  const auto& o = w.obj(id);
  if (o.cls != Class::Gang) return std::nullopt;
  const auto* g = o.data.get<Class::Gang>();
  if (!g) return std::nullopt;
  return g->gang_index;
}

Ctx Ctx::make(const sim::world::World& w, std::uint32_t slot) {
  Ctx c;
  c.world = &w;
  // A slot past the end leaves gang, wide and known_mask at their defaults, while numbers, place
  // and local are still filled below.
  if (slot < w.gang_slots.size()) {
    const std::uint8_t n = sim::week::gang_data(w, slot).gang_index;
    if (sim::map::gang_bits::is_wide(w, n)) c.wide = n;
    c.gang = w.gang_slots[slot].gang;
    // One bit per gang number from 0 to 3: number 2 gives mask 4. A higher number gets no bit.
    if (n <= 3) c.known_mask = 1u << n;
  }
  // The index in numbers is the slot and the value is the gang number; group uses it to turn the
  // local slot into a number.
  for (std::uint32_t s = 0; s < w.gang_count(); ++s) c.numbers.push_back(sim::week::gang_data(w, s).gang_index);
  c.place = w.place_map();
  c.local = w.player_gang;
  return c;
}

// Follows a single step inside the block. With the block's corner at (10, 5), a = 1 and b = 3 lead
// to (11, 8). Offsets outside 0 to 4, other kinds and tiles off the map return the coordinates
// unchanged.
Xy Ctx::fwd(std::int32_t x, std::int32_t y) const {
  const auto at = tile_at(*world, x, y);
  if (!at) return {x, y};
  const city::Tile& t = *at->t;
  if ((t.kind == 3 || t.kind == 9) && t.a >= 0 && t.a <= 4 && t.b >= 0 && t.b <= 4)
    return {sim::world::block_corner(x) + t.a, sim::world::block_corner(y) + t.b};
  return {x, y};
}

bool Ctx::building(std::int32_t x, std::int32_t y) const {
  const auto [fx, fy] = fwd(x, y);
  const auto at = tile_at(*world, fx, fy);
  return at && at->t->kind >= 1 && at->t->kind <= 10;
}

// The controller is stored with the door tile, so kinds 6, 7 and 8 are first moved to their anchor
// tile. Other kinds, or a place map without doors, use the forwarded tile itself.
std::optional<Id> Ctx::controller(std::int32_t x, std::int32_t y) const {
  auto [fx, fy] = fwd(x, y);
  const auto at = tile_at(*world, fx, fy);
  if (!at) return std::nullopt;
  const auto* mt = place.tile(fx, fy);
  const std::uint8_t n = mt ? mt->sub44 : 0;
  const std::uint8_t kind = at->t->kind;
  // The door table is what links a building to its door tile.
  const bool linked = !place.doors.empty();
  if (linked && (kind == 6 || kind == 7)) std::tie(fx, fy) = sim::map::path::kind67_anchor(place, fx, fy, kind, n);
  else if (linked && kind == 8) std::tie(fx, fy) = sim::map::path::kind8_anchor(place, fx, fy, n);
  // Looked up afresh, because the anchor may lie in another block than the tile asked about.
  const auto door = tile_at(*world, fx, fy);
  if (!door) return std::nullopt;
  const auto* link = world->tile_links.find(door->block, door->tile);
  return link ? existing(*world, link->controller.to()) : std::nullopt;
}

// Reads the link at the forwarded tile itself, without the anchor step of controller.
std::optional<Id> Ctx::owner(std::int32_t x, std::int32_t y) const {
  const auto [fx, fy] = fwd(x, y);
  const auto at = tile_at(*world, fx, fy);
  if (!at) return std::nullopt;
  const auto* link = world->tile_links.find(at->block, at->tile);
  return link ? existing(*world, link->owner.to()) : std::nullopt;
}

// Gangs 0 to 3 have a bit each in the building's record: 0x5 means gangs 0 and 2 know it. Higher
// numbers go to knows_at, whose coordinates are 16 bits wide, hence the range test before the
// casts.
bool Ctx::tile_known(std::int32_t x, std::int32_t y, std::uint32_t g) const {
  const auto [fx, fy] = fwd(x, y);
  if (g > 3) {
    if (fx < 0 || fy < 0 || fx > 0x7FFF || fy > 0x7FFF) return false;
    return sim::map::gang_bits::knows_at(*world, static_cast<std::int16_t>(fx), static_cast<std::int16_t>(fy), g);
  }
  const auto at = tile_at(*world, fx, fy);
  const auto* b = at ? record_of(*at) : nullptr;
  return b && (b->bits_28 >> g & 1);
}

std::uint8_t Ctx::group(std::int32_t x, std::int32_t y) const {
  const auto [fx, fy] = fwd(x, y);
  const auto at = tile_at(*world, fx, fy);
  if (!at) return 8;
  const auto* b = record_of(*at);
  // A tile without a record counts as plain; bit 0x10 is what moves kinds 1 to 7 into group 2.
  const bool plain = !b || (b->bits_28 & 0x10) == 0;
  const std::uint32_t local_gang = local < numbers.size() ? numbers[local] : 255;
  switch (at->t->kind) {
    case 1:
      if (sim::world::in_block(fx) == 2 && sim::world::in_block(fy) == 2 && !tile_known(fx, fy, local)) return 8;
      return plain ? 8 : 2;
    case 2:
    case 4:
      if (!tile_known(fx, fy, local_gang)) return 8;
      return plain ? 9 : 2;
    case 3:
    case 5: {
      if (!plain) return 2;
      const auto& body = at->t->body;
      const city::Kind3* k3 = nullptr;
      if (const auto* k = std::get_if<city::body::Kind3>(&body)) k3 = &k->k3;
      else if (const auto* k9 = std::get_if<city::body::Kind9>(&body)) k3 = &k9->k3;
      // The business may sit in either of two body types. Business 117 gives group 1, 116 gives
      // group 0, and a body of neither type also gives 0.
      return k3 && k3->business >= 117 ? 1 : 0;
    }
    case 6: return plain ? 1 : 2;
    case 7: return plain ? 5 : 2;
    case 8: return 6;
    case 9: return 7;
    case 10: return 3;
    default: return 8;
  }
}

// Kind 2 reads the illegal businesses, the other named kinds the legal ones. Kinds 6 to 10 and 1
// start from the first row of a record class; if first(5) is 40, a kind 7 tile with v_44[0] = 2
// takes row 42. Kinds 4 and 5 fall to "Unknown".
std::string Ctx::building_name(std::int32_t x, std::int32_t y) const {
  const auto [fx, fy] = fwd(x, y);
  const auto at = tile_at(*world, fx, fy);
  if (!at) return "Unknown";
  const auto& legal = world->tables.economics.businesses;
  const auto& eco = world->game.economy;
  const auto first = [&](std::size_t record_class) -> std::uint64_t {
    return sim::world::game_fields::record_class_first(eco, record_class);
  };
  const auto& body = at->t->body;
  switch (at->t->kind) {
    case 1: return named(legal, first(1));
    case 2:
      if (const auto* k = std::get_if<city::body::Kind2>(&body)) return named(world->tables.illegal_businesses, k->k2.business);
      return "Unknown";
    case 3:
      if (const auto* k = std::get_if<city::body::Kind3>(&body)) return named(legal, k->k3.business);
      return "Unknown";
    case 6: return named(legal, first(3));
    case 7:
      if (const auto* k = std::get_if<city::body::Kind7>(&body)) return named(legal, first(5) + k->v_44[0]);
      return "Unknown";
    case 8:
      if (const auto* k = std::get_if<city::body::Kind8>(&body)) return named(legal, first(6) + k->business);
      return "Unknown";
    case 9: return named(legal, first(7));
    case 10: return named(legal, first(4));
    default: return "Unknown";
  }
}

bool Ctx::controlled_by(std::int32_t x, std::int32_t y, std::uint32_t g) const {
  if (!building(x, y)) return false;
  const auto c = controller(x, y);
  if (!c) return false;
  const std::uint8_t cls = cls_num(world->obj(*c).cls);
  // The class is tested before the flags because f84 returns 0 for other classes, which would read
  // as gang 0. The low five bits hold the gang number.
  return cls >= 22 && cls <= 25 && (f84(*c) & 31) == g;
}

bool Ctx::owned_by(std::int32_t x, std::int32_t y, std::uint32_t g) const {
  if (!building(x, y)) return false;
  const auto o = owner(x, y);
  if (!o) return false;
  const auto n = gang_number(*world, *o);
  return n && *n == g;
}

std::uint8_t Ctx::ty(Id id) const {
  static constexpr std::array<std::uint8_t, 32> TYPES = {0,  7,  0,  0,  8,  9,  10, 11, 12, 13, 15,
                                                         16, 17, 18, 19, 20, 21, 22, 24, 25, 26, 27,
                                                         28, 29, 30, 31, 32, 33, 34, 35, 36, 0};
  // The mask keeps the index inside the 32 entries; class 4, for example, gives 8.
  return TYPES[cls_num(world->obj(id).cls) & 31];
}

std::uint32_t Ctx::f84(Id id) const {
  const auto& o = world->obj(id);
  const std::uint8_t cls = cls_num(o.cls);
  if (cls < 20 || cls > 25) return 0;
  const auto* h = o.data.part<formats::save::objects::person::HoodBase>();
  return h ? h->flags : 0;
}

// Three bits hold the gang plus one, so 0 means no gang: local 2 matches the value 3. The size
// test must come before the byte is read.
bool Ctx::juror(Id id) const {
  const auto* a = world->obj(id).data.actor();
  return local <= 3 && a && a->bits_24.v.size() > 6 && (a->bits_24.v[6] & 7) == local + 1;
}

// One bit per gang, so several gangs can be marked at once, unlike the single number that juror
// compares.
bool Ctx::bribed(Id id) const {
  const auto* a = world->obj(id).data.actor();
  return local <= 3 && a && a->bits_24.v.size() > 7 && (a->bits_24.v[7] >> local & 1);
}

bool Ctx::squealer(Id id) const {
  const auto* a = world->obj(id).data.actor();
  return local <= 3 && a && a->bits_24.v.size() > 8 && (a->bits_24.v[8] >> local & 1);
}

// Bits 13 to 15 hold the gang plus one; for local 0 they must read 1, which is 0x2000 in the
// flags.
bool Ctx::witness(Id id) const {
  if (local > 3) return false;
  return (sim::people::order_chain::flags64(*world, id) >> 13 & 7) == std::uint32_t{local} + 1u;
}

}  // namespace game::organiser::orders
