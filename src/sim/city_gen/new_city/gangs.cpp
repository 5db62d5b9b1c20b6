/*
 * Builds the gang objects of a new city and fills the world's gang slots with them. A prototype is
 * copied from the first existing slot, and place_gangs then clears the slots and makes one gang
 * per leader and start from that copy, so proto has to be called first. The headquarters links,
 * member counts and names are later passes over the filled slots; they find each gang through its
 * slot id.
 */
#include "sim/city_gen/new_city/gangs.hpp"

#include <algorithm>

#include "formats/utf8.hpp"
#include "sim/city_gen/new_city/people.hpp"
#include "sim/city_gen/new_city/populate.hpp"
#include "sim/city_gen/new_city/start.hpp"
#include "sim/gangs/attitudes.hpp"
#include "sim/gangs/breakaway.hpp"
#include "sim/gangs/names.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/map/map_size.hpp"
#include "sim/people/person/body_bits.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"
#include "sim/world/life_state.hpp"

namespace sim::city_gen::new_city::gangs {

namespace o = formats::save::objects;
using world::object::Class;

// Returns a copy of the gang record and the length of the slot's statistics, so the result
// outlives the clearing of the slots. Nothing is returned when the first slot does not lead to a
// gang.
std::optional<GangProto> proto(const world::World& w) {
  if (w.gang_slots.empty()) return std::nullopt;
  const ObjId id = w.gang_slots[0].gang;
  if (id >= w.objects.size()) return std::nullopt;
  const auto* g = w.objects[id].data.get_if<Gang>();
  if (!g || w.objects[id].cls != Class::Gang) return std::nullopt;
  return GangProto{*g, w.gang_slots[0].stats.size()};
}

namespace {

// The row is reset first, so entries past the fourth do not keep the prototype's values.
void four(o::GangBytes& row, const std::array<std::uint8_t, 4>& v) {
  row = o::GangBytes{};
  std::copy(v.begin(), v.end(), row.v.begin());
}

// Keeps the grid's size and clears its content.
void zero_grid(o::BitGrid& g) { g.data = o::GridBytes(std::vector<std::uint8_t>(g.data.size(), 0)); }

}  // namespace

Gang gang_object_with(const GangProto& proto, const people::Leader& l, const start::GangStart& s, std::size_t i,
                      std::uint32_t cash, bool personality, std::uint8_t index) {
  // Any member not set below keeps the prototype's value, so a member that must differ between
  // gangs has to be written here or by the caller.
  Gang g = proto.record;
  g.shown_name = {};
  g.first_name = {};
  g.second_name = {};
  g.nick_name = {};
  g.gang_index = static_cast<std::uint8_t>(i);
  // The remainder keeps the index inside the 24 used entries: 25 picks entry 1. With `personality`
  // false the prototype's own stays.
  if (personality) g.personality = ::sim::gangs::breakaway::PERSONALITIES[index % 24];
  g.start_clock = 1000;
  g.cash = cash;
  // Whole-number half: cash 2501 gives 1250.
  g.allowance = cash / 2;
  g.size = 0;
  g.stock_weapon10 = g.stock_weapon9 = g.stock_weapon2 = g.stock_weapon1 = g.stock_weapon3 = 0;
  g.stock_explosives = 0;
  g.running_for_mayor = 0;
  g.out_of_game = 0;
  zero_grid(g.grid_a);
  zero_grid(g.grid_b);
  zero_grid(g.grid_c);
  // References into the nested base records of `g`; writing through them changes the gang itself.
  auto& hb = g.base;
  auto& c = hb.base;
  auto& a = c.base.base;
  auto& e = a.base;
  four(a.hostility, l.hostility);
  four(a.fear, l.fear);
  four(a.attitude, l.attitude);
  a.game_id = l.civilian.actor.game_id;
  e.sprite = 0;
  const auto centre = populate::centre(s.hq.cx, s.hq.cy);
  e.pos = centre;
  e.heading = e.back_heading = e.frame = 0;
  e.kind = 30;
  a.spot_x = populate::coord(s.hq.cx);
  a.spot_y = populate::coord(s.hq.cy);
  a.tick_counter = l.civilian.actor.tick_counter;
  a.face = l.face;
  a.face_part = l.face_part;
  world::set_life_state(a, 0);
  c.seen_by_gang = o::GangBytes{};
  c.street_kind = l.civilian.work ? 41 : 54;
  c.variant = l.civilian.variant;
  // The slot number sits in the low bits beside fixed flags: slot 3 gives 0x20F03.
  hb.flags = static_cast<std::uint32_t>(i) | 0x20F00u;
  hb.nickname = l.nickname;
  hb.intelligence = l.intelligence;
  hb.loyalty = l.loyalty;
  g.pos_2d0 = centre;
  g.pos_2d6 = centre;
  return g;
}

Gang gang_object(const GangProto& proto, const people::Leader& leader, const start::GangStart& start, std::size_t i,
                 std::uint32_t cash) {
  return gang_object_with(proto, leader, start, i, cash, false, 0);
}

// Makes as many gangs as the shortest of `leaders`, `starts` and `n` allows, and returns their ids
// in slot order. `personalities` must hold an entry for each of them, as it is not part of that
// minimum.
std::vector<ObjId> place_gangs(world::World& w, const GangProto& proto, std::span<const people::Leader> leaders,
                               std::span<const start::GangStart> starts, std::size_t n, std::uint32_t cash,
                               std::span<const std::uint8_t> personalities, std::span<const bool> computer,
                               const Clock& clock) {
  w.gang_slots.clear();
  std::vector<ObjId> made;
  const std::size_t count = std::min({leaders.size(), n, starts.size()});
  for (std::size_t i = 0; i < count; ++i) {
    Gang g = gang_object_with(proto, leaders[i], starts[i], i, cash, true, personalities[i]);
    // Replaces the fixed 1000; a given clock is called once per gang, in slot order.
    if (clock) g.start_clock = clock();
    // Either side past 40 by 32 blocks is enough to refit the grids. It has to happen before
    // add_object, which takes `g` over.
    if (w.city_width() > 40 || w.city_height() > 32)
      map::map_size::MapSize::fit_gang_grids(static_cast<std::uint32_t>(w.city_width()),
                                             static_cast<std::uint32_t>(w.city_height()), g);
    g.base.base.base.route = populate::fresh_route(w.order_serial);
    sim::people::person::body_bits::set_body_bits(g, w.record_shift, leaders[i].body, leaders[i].body_flag);
    const ObjId id = w.add_object(Class::Gang, std::move(g));
    world::GangSlot slot;
    slot.stats.assign(proto.words, 0);
    slot.stats_target = world::object::To{id};
    slot.gang = id;
    w.gang_slots.push_back(std::move(slot));
    made.push_back(id);
  }
  // This and the attitudes wait for the loop to end, so that they run with all gangs and slots in
  // place.
  for (const ObjId id : made) map::gang_bits::hood_know_all(w, id);
  sim::gangs::attitudes::init_attitudes(w, computer);
  return made;
}

namespace {

// Finds the link of the tile at x, y, or adds an empty one, so the caller always gets a link to
// write to. The second lookup fetches the entry just pushed.
world::TileLink& link_at(world::World& w, std::int32_t x, std::int32_t y) {
  const auto b = static_cast<std::size_t>(w.city_width()) * static_cast<std::size_t>(world::block_of(y)) +
                 static_cast<std::size_t>(world::block_of(x));
  const auto t = static_cast<std::size_t>(world::tile_in_block(x, y));
  if (auto* l = w.tile_links.find_mut(b, t)) return *l;
  w.tile_links.push_link(world::TileLink{static_cast<std::uint32_t>(b), static_cast<std::uint8_t>(t), {}, {}});
  return *w.tile_links.find_mut(b, t);
}

world::GangTiles::Tile tile(std::int32_t x, std::int32_t y) {
  return {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)};
}

}  // namespace

void hq_links(world::World& w, std::span<const start::GangStart> starts) {
  for (std::size_t i = 0; i < starts.size() && i < w.gang_slots.size(); ++i) {
    const ObjId g = w.gang_slots[i].gang;
    const auto [x, y, cx, cy] = starts[i].hq;
    auto& centre = link_at(w, cx, cy);
    // Both writes are finished before the next link_at call, which may push another link. The
    // centre tile gets controller and owner, the other tile only an owner.
    centre.controller = world::object::To{g};
    centre.owner = world::object::To{g};
    link_at(w, x, y).owner = world::object::To{g};
    auto& tiles = w.gang_slots[i].tiles;
    // The three lists are replaced, not extended, so each ends with exactly one tile.
    tiles.tiles_1dc = {tile(x, y)};
    tiles.tiles_1fc = {tile(cx, cy)};
    tiles.tiles_21c = {tile(x, y)};
  }
}

// Sets the stocks and sizes that gang creation left at 0, so it has to run after place_gangs.
// Slots that do not lead to a gang are passed over.
void apply_members(world::World& w, std::uint32_t k, std::uint32_t explosives) {
  for (std::size_t i = 0; i < w.gang_slots.size(); ++i) {
    const ObjId id = w.gang_slots[i].gang;
    if (id >= w.objects.size() || w.objects[id].cls != Class::Gang) continue;
    auto* g = w.obj_mut(id).data.get_if<Gang>();
    if (!g) continue;
    g->stock_weapon9 = k;
    // At least 2 is counted, plus 2 more: k 0 gives 4 and k 5 gives 7.
    g->size = std::max<std::uint32_t>(k, 2) + 2;
    g->stock_explosives = explosives;
    // A gang's entry for its own slot; slots from 8 on are left alone.
    if (i < 8) g->base.base.base.base.hostility[i] = 106;
  }
}

void gang_names(world::World& w, const build::NewGameSettings& settings, const NameSource& names) {
  // The offset at which this world's records place the bytes read below.
  const std::size_t o = w.record_shift;
  for (std::size_t i = 0; i < std::min<std::size_t>(w.gang_count(), 8); ++i) {
    const ObjId id = w.gang_slots[i].gang;
    if (id >= w.objects.size() || w.objects[id].cls != Class::Gang) continue;
    auto* g = w.obj_mut(id).data.get_if<Gang>();
    if (!g) continue;
    // Only the first four slots can have a chosen leader, and one with an empty first name counts
    // as not chosen. Such a gang keeps the names it has and goes straight to gang_set_name.
    const bool chosen = i < 4 && settings.leaders[i] && !settings.leaders[i]->first.empty();
    if (!chosen && names) {
      const auto& bits = g->base.base.base.base.bits_24.v;
      // Covers both bytes used below; a shorter row gives group 0 and not female. The group is the
      // low four bits, so 0x35 gives 5.
      const bool long_enough = bits.size() > o + 11;
      const auto group = long_enough ? static_cast<std::uint8_t>(bits[o + 11] & 0xF) : std::uint8_t{0};
      const bool female = long_enough && (bits[o + 10] & 1) != 0;
      const auto first = names(1, g->base.base.base.base.face, group, female);
      const auto second = names(2, g->base.base.base.base.face_part, group, female);
      const auto nick = names(3, g->base.nickname, group, female);
      // All three names or none: if one lookup fails, the record's names are left as they were.
      if (first && second && nick) {
        // The name table gives UTF-8; gang records hold Latin-1, as saved names do.
        const auto a = formats::utf8::to_latin1(*first), b = formats::utf8::to_latin1(*second),
                   c = formats::utf8::to_latin1(*nick);
        ::sim::gangs::names::gang_init_names_from(*g, a, b, c, false);
      }
    }
    ::sim::gangs::names::gang_set_name(*g);
  }
}

}  // namespace sim::city_gen::new_city::gangs
