/*
 * Carries out a squad's dealings with businesses and people: extorting, collecting protection,
 * bribing, intimidating, beating and killing, with the fear and hostility that follow a hit. The
 * step machines read phase, flags and countdown in the order head, walk the squad to a place, test
 * the way in and call an act function that decides the outcome. Results go to a building's flags
 * and per-gang notes at its anchor cell, and to the hostility and fear bytes of people. The tile
 * search reads those flags to pass over buildings already dealt with, which lets the repeating
 * orders come to an end.
 */
#include "sim/orders/business/order_business.hpp"

#include "base/fatal.hpp"
#include "sim/ai/event_has_gang.hpp"
#include "sim/ai/places_near.hpp"
#include "sim/ai/gang_ai_recruit.hpp"
#include "sim/combat/crime_commit.hpp"
#include "sim/combat/crime_commit/events.hpp"
#include "sim/combat/gang_fight.hpp"
#include "sim/core/money_trace.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/player_pointer.hpp"
#include "sim/law/police_week/force_lists.hpp"
#include "sim/map/behaviour/street_map.hpp"
#include "sim/map/block_owner.hpp"
#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/map/gang_bits/tiles.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/territory.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/news/message_log.hpp"
#include "sim/orders/gangster_orders.hpp"
#include "sim/orders/gangster_react.hpp"
#include "sim/orders/order_chain.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/orders/fight/strike.hpp"
#include "sim/orders/order_wait.hpp"
#include "sim/orders/plan_finish.hpp"
#include "sim/orders/squad/squad_enter.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/order_chain.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/sounds.hpp"
#include "sim/plans/sorts.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/people/hood_goals/member_steps.hpp"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <functional>
#include "sim/world/person_links.hpp"

namespace sim::orders::business {

namespace os = order_state;

// Time of an act from the crime type table; a type past its end gives 0. The step machines compare
// the countdown with this value to find the pass on which to act.
std::uint16_t act_duration(const world::World& w, std::uint8_t type) {
  const auto& rows = w.tables.crime_types;
  return type < rows.size() ? static_cast<std::uint16_t>(rows[type].value1) : 0;
}

// Tells whether gang slot g's people can get in from the street at (x, y). A kind 1 tile with the
// 0x10 flag and no door street borrows one from a tile of the same gang in the block; the centre
// cell of a block goes to centre_search or to the door scan of its main tile; other tiles are
// tested directly. The scans are handed the game's random generator, so an added or dropped call
// can shift later draws.
bool street_tile_near(world::World& w, const people::PeopleRun& run, std::uint8_t g, std::int32_t x, std::int32_t y) {
  const world::map::Map& map = *run.tables.map;
  map::behaviour::MapStreets s(map);
  const auto v = s.tile(x, y);
  if (!v || v->low_bits != 0 || v->kind < 1 || v->kind > 10 || (v->bits & 0x480) != 0) return false;
  const auto links = w.tile_links.link_map();
  const auto* t = map.tile(x, y);
  if (v->kind == 1 && (t->flags28 & 0x10) != 0 && !map::path::has_door_street(map, x, y)) {
    const std::int32_t bx = world::block_corner(x), by = world::block_corner(y);
    for (const auto& d : ai::gang_ai_recruit::INNER_RING) {
      const std::int32_t cx = bx + d[0], cy = by + d[1];
      if (!map::path::has_door_street(map, cx, cy) || !ai::gang_ai_recruit::tile_of_gang(w, *links, cx, cy, g)) continue;
      const auto cv = s.tile(cx, cy);
      // The first ring tile that has a door street and is of this gang settles the answer; if its
      // scan fails, the rest of the ring is not tried.
      return cv && map::behaviour::door_scan(w.rng, s, *cv, cx, cy);
    }
    return false;
  }
  if (world::in_block(x) == 2 && world::in_block(y) == 2) {
    if (v->kind != 2)
      return ai::gang_ai_recruit::centre_search(
          w.rng, s, [&](std::int32_t cx, std::int32_t cy) { return ai::gang_ai_recruit::tile_of_gang(w, *links, cx, cy, g); },
          x, y);
    const auto mv = s.tile(v->main.first, v->main.second);
    return mv && map::behaviour::door_scan(w.rng, s, *mv, v->main.first, v->main.second);
  }
  return map::behaviour::building_enterable(w.rng, s, x, y);
}

// True when the one in control of a kind 1 to 10 tile is an entity of kind 28 to 31 whose gang is
// slot g. A business run by a kind 15 owner is therefore not controlled by a gang, even while that
// gang holds it for protection; that tie is the separate owner field of the tile link.
bool controlled_by(const world::World& w, const world::map::Map& map, std::int32_t x, std::int32_t y, std::uint8_t g) {
  const auto kind = map::tile_virtuals::kind_20(w, x, y);
  if (!kind || *kind < 1 || *kind > 10) return false;
  const auto c = map::tile_virtuals::controller_depth(w, map, x, y, 8);
  if (!c || *c >= w.objects.size()) return false;
  const auto* e = w.obj(*c).data.entity();
  if (!e || (e->kind != 28 && e->kind != 29 && e->kind != 30 && e->kind != 31)) return false;
  return ai::places_near::controller_gang(w, world::object::To{*c}) == g;
}

// The trace is written even without an order, with type 0 for its name. The message needs a real
// gang slot, a present order and a pass of the PLANNED and SILENT flag test, so call this while
// the order head is still there.
void report_failed(world::World& w, const world::Person& p, std::uint8_t g) {
  os::trace(p, core::order_trace::Event::Failed, order_steps::step_name(p.head ? p.head->order_type : 0));
  if (g == os::NO_GANG || !p.head) return;
  if (!os::has(*p.head, world::order_flags::PLANNED | world::order_flags::SILENT)) return;
  news::message_log::order_report(w, 8, p.id, g, os::pos_of(p), p.head->order_type);
}

}  // namespace sim::orders::business

namespace sim::orders::business {

namespace {

namespace city = formats::save::city;
using world::object::Class;
using world::object::ObjId;

bool gang_person(const world::World& w, ObjId id) {
  const Class c = w.obj(id).cls;
  return c >= Class::Accountant && c <= Class::Lieutenant;
}

// The block and cell of a tile position; none off the map.
std::optional<std::pair<std::uint32_t, std::uint32_t>> idx(const world::World& w, std::int32_t x, std::int32_t y) {
  if (!w.on_map(x, y)) return std::nullopt;
  return std::pair{static_cast<std::uint32_t>(world::block_index(x, y, w.city_width())), static_cast<std::uint32_t>(world::tile_in_block(x, y))};
}

const city::Building* building_of(const city::Block& b, std::uint32_t cell) {
  return cell < b.tiles.size() ? economy::buildings::building_of(b.tiles[cell].body) : nullptr;
}

}  // namespace

std::uint8_t kind(const world::World& w, std::int32_t x, std::int32_t y) { return map::tile_virtuals::own_kind(w, x, y); }

// Marks the building as known to slot g. The mark goes to the anchor cell, so the cells of one
// building share it. Slots 0 to 3 are the low bits of bits_28, slot 2 being 0x04; higher slots are
// kept by gang_bits.
void set_gang_bit(world::World& w, std::uint32_t block, std::uint32_t tile, std::uint8_t g) {
  const auto* b = w.game.city.blocks.get(block);
  if (!b) return;
  const std::uint32_t a = map::block_owner::anchor_cell(*b, tile);
  if (g <= 3) {
    auto* mb = w.game.city.blocks.get_mut(block);  // stamps the block
    if (a < mb->tiles.size())
      if (auto* bld = economy::buildings::building_of(mb->tiles[a].body))
        bld->bits_28 = static_cast<std::uint8_t>(bld->bits_28 | (1u << g));
    return;
  }
  if (building_of(*b, a)) map::gang_bits::tile_mark(w, block, a, g);
}

// The note slot g holds about a building, 0 when there is no building or g is above 7. Slots 0 to
// 3 have four bits apiece in bits_40_hi: with 0x0300 stored, slot 2 shifts by 8 and reads 3.
std::uint8_t known(const world::World& w, std::uint32_t block, std::uint32_t tile, std::uint8_t g) {
  const auto* b = w.game.city.blocks.get(block);
  if (!b) return 0;
  const std::uint32_t a = map::block_owner::anchor_cell(*b, tile);
  const auto* bld = building_of(*b, a);
  if (!bld || g > 7) return 0;
  if (g <= 3) return static_cast<std::uint8_t>((bld->bits_40_hi >> (4 * g)) & 0xF);
  return map::gang_bits::tile_nibble(w, block, a, g);
}

// Replaces slot g's note and leaves the others alone: for slot 1 and value 2 the bits 0x00F0 are
// cleared and 0x0020 is put in. In this word a value over 4 is stored as 4.
void set_known(world::World& w, std::uint32_t block, std::uint32_t tile, std::uint8_t g, std::uint8_t value) {
  const auto* b = w.game.city.blocks.get(block);
  if (!b) return;
  const std::uint32_t a = map::block_owner::anchor_cell(*b, tile);
  if (g <= 3) {
    auto* mb = w.game.city.blocks.get_mut(block);  // stamps the block
    if (a >= mb->tiles.size()) return;
    if (auto* bld = economy::buildings::building_of(mb->tiles[a].body)) {
      const auto note = static_cast<std::uint16_t>(std::min<std::uint8_t>(value, 4)) << (4 * g);
      bld->bits_40_hi = static_cast<std::uint16_t>((bld->bits_40_hi & ~(0xFu << (4 * g))) | note);
    }
    return;
  }
  if (g <= 7 && building_of(*b, a))
    map::gang_bits::set_tile_nibble(w, block, a, g, value);
}

// Looks for hostile rivals on the tile and, whatever the answer, marks the building and its
// controller as known to this gang. A caller that tests it after another condition thereby also
// decides whether those marks are made. A rival counts when the squad knows his gang, he knows
// ours, and our gang's stance toward his is 2 or more.
bool rivals_ok(world::World& w, const world::map::Map& map, world::Person& p, std::int32_t x, std::int32_t y) {
  const std::uint8_t g = os::gang_slot(p);
  // The squad's seen tags: the gangs that know the leader or a member.
  std::uint8_t seen = static_cast<std::uint8_t>(((p.hood_flags >> 8) & 15) |
                                                (map::gang_bits::hood_known_mask(w, p.id) & 0xF0));
  for (ObjId id : os::squad(w, p.id))
    if (id < w.objects.size() && gang_person(w, id)) seen |= map::gang_bits::hood_known_mask(w, id);
  const formats::save::objects::person::Gang* gang = nullptr;
  if (const auto gid = world::person_links::gang_of(w, p.id); gid && w.obj(*gid).cls == Class::Gang)
    gang = w.obj(*gid).data.get<Class::Gang>();
  const std::size_t limit = people::gang_slot_width(w);
  bool hostile = false;
  if (w.on_map(x, y)) {
    const auto here = w.tile_people.at(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    for (ObjId id : here) {
      if (id >= w.objects.size() || !gang_person(w, id)) continue;
      const auto* e = w.obj(id).data.entity();
      if (!e || (e->kind != 28 && e->kind != 29 && e->kind != 31)) continue;
      const auto* hb = w.obj(id).data.part<formats::save::objects::person::HoodBase>();
      if (!hb) continue;
      const std::uint32_t h = hb->flags & 0x1F;
      // People without a gang, of the own gang or in a slot past the width in use are passed over,
      // as are gangs the squad does not know.
      if (h == os::NO_GANG || h == g || h >= limit || ((seen >> (h % 8)) & 1) == 0) continue;
      const bool knows_us = g <= 7 && ((map::gang_bits::hood_known_mask(w, id) >> g) & 1) != 0;
      if (knows_us && gang && gang->stance[h] >= 2) hostile = true;
    }
  }
  if (const auto at = idx(w, x, y)) set_gang_bit(w, at->first, at->second, g);
  if (const auto c = map::tile_virtuals::controller_depth(w, map, x, y, 8); c && *c < w.objects.size()) {
    const auto* e = w.obj(*c).data.entity();
    if (e && (e->kind == 28 || e->kind == 30)) {
      if (g > 3) {
        map::gang_bits::hood_mark(w, *c, g);
      } else if (gang_person(w, *c)) {
        // The bits from 8 up are the known tags of slots 0 to 3. When the controller is the acting
        // person himself, his separate copy in p gets the bit as well, so that the two agree on
        // it.
        if (auto* hb = w.obj_mut(*c).data.part<formats::save::objects::person::HoodBase>()) hb->flags |= 1u << (8 + g);
        if (*c == p.id) p.hood_flags |= 1u << (8 + g);
      }
    }
  }
  // Tested after the marks, so orders of fight type 2 and PRIORITY orders leave them too before
  // going ahead despite rivals.
  if (p.head && (combat::gang_fight::order_fight(w.tables.exe_texts, p.head->order_type) == 2 ||
                 os::has(*p.head, world::order_flags::PRIORITY)))
    return true;
  return !hostile;
}

namespace {

// The area grid's bounding box of set cells.
struct Box {
  std::int32_t c0, c1, r0, r1;
};

// Reads one bit of the grid; positions outside it or past the data count as clear. Bits run row by
// row from the high end of a byte: with a width of 10, column 3 of row 2 is bit 23, the lowest bit
// of byte 2.
bool grid_cell(const formats::save::objects::BitGrid& g, std::int32_t c, std::int32_t r) {
  if (c < 0 || r < 0 || static_cast<std::uint32_t>(c) >= g.w || static_cast<std::uint32_t>(r) >= g.h) return false;
  const std::uint64_t i = std::uint64_t(static_cast<std::uint32_t>(r)) * g.w + static_cast<std::uint32_t>(c);
  return i / 8 < g.data.size() && ((g.data[i / 8] >> (7 - i % 8)) & 1) != 0;
}

// Scans the grid once for the extent of its set bits and returns nothing when none is set. The
// count is held to the smaller of the stored bits and the grid's area, so padding bits at the end
// are not taken for cells.
std::optional<Box> set_box(const formats::save::objects::BitGrid& g) {
  if (g.data.empty() || g.w == 0) return std::nullopt;
  const std::uint64_t n = std::min<std::uint64_t>(8 * std::uint64_t{g.data.size()}, std::uint64_t{g.w} * g.h);
  std::optional<Box> box;
  for (std::uint64_t i = 0; i < n; ++i) {
    if (((g.data[i / 8] >> (7 - i % 8)) & 1) == 0) continue;
    const auto c = static_cast<std::int32_t>(i % g.w), r = static_cast<std::int32_t>(i / g.w);
    if (!box) box = Box{c, c, r, r};
    box->c0 = std::min(box->c0, c);
    box->c1 = std::max(box->c1, c);
    box->r0 = std::min(box->r0, r);
    box->r1 = std::max(box->r1, r);
  }
  return box;
}

// The candidate test of (u, v) for the kind, at the building's anchor.
bool passes(world::World& w, map::behaviour::MapStreets& streets, const world::Person& p, std::uint8_t k,
            const formats::save::objects::BitGrid& grid, const Box& cells, std::int32_t u, std::int32_t v) {
  // For kinds 7 and 12 a grid cell is a block of 5 by 5 tiles, for the others a single tile.
  // Division rounds toward zero, so u = -3 lands in column 0 and it is the map test below that
  // turns it down.
  const bool blocks = k == 7 || k == 12;
  const std::int32_t c = blocks ? u / 5 : u, r = blocks ? v / 5 : v;
  if (c < cells.c0 || c > cells.c1 || r < cells.r0 || r > cells.r1 || !grid_cell(grid, c, r)) return false;
  const auto at = idx(w, u, v);
  if (!at) return false;
  const auto* b = w.game.city.blocks.get(at->first);
  if (!b || at->second >= b->tiles.size()) return false;
  const std::uint8_t own_kind = b->tiles[at->second].base.own_kind;
  if (k == 12 ? (own_kind < 1 || own_kind > 11) : (own_kind != 3 && own_kind != 9)) return false;
  // This test is handed the random generator, so it has to stay after the cheap tests: a call for
  // a tile they reject could change the draws.
  if (!map::behaviour::building_enterable(w.rng, streets, u, v)) return false;
  const std::uint32_t a = map::block_owner::anchor_cell(*b, at->second);
  const auto* bld = building_of(*b, a);
  const std::uint16_t f = bld ? bld->bits_38_b : 0;
  const auto* link = w.tile_links.find(at->first, a);
  const auto gang = world::person_links::gang_of(w, p.id);
  switch (k) {
    // A business to collect from: the own gang holds it, its controller is of kind 15, and bits 0,
    // 1 and 3 are clear. One that has paid or failed to pay in collect_act is thus not visited
    // again while its bit stands.
    case 7: {
      if (!link || !gang) return false;
      const auto owner = link->controller.to(), holder = link->owner.to();
      if (!owner || !holder || *owner >= w.objects.size() || *holder >= w.objects.size() || *holder != *gang) return false;
      const auto* e = w.obj(*owner).data.entity();
      if (!e || e->kind != 15) return false;
      return (f & 0x00B) == 0;
    }
    case 12:
      // Kind 12 looks for buildings the gang does not know yet; a pass through rivals_ok marks the
      // building and so takes it out of this search.
      if (bld && map::gang_bits::knows(w, at->first, a, bld->bits_28, os::gang_slot(p))) return false;
      return (f & 0x002) == 0;
    case 18: {
      const auto holder = link ? link->owner.to() : std::nullopt;
      if (holder && *holder < w.objects.size() && gang && *holder == *gang) {
        // A building the gang already holds is no target. The search writes bit 2 to it in
        // passing, and the 0x006 test below would still reject it for that bit after the gang had
        // lost it.
        auto* mb = w.game.city.blocks.get_mut(at->first);  // stamps the block
        if (auto* mbld = economy::buildings::building_of(mb->tiles[a].body))
          mbld->bits_38_b = static_cast<std::uint16_t>((f | 0x004) & 0x7FF);
        return false;
      }
      return (f & 0x006) == 0;
    }
    // Kind 19 passes over bits 1, 2 and 4: bit 4 is the mark of a successful intimidation, bit 2
    // of a refusal or a rival's hold.
    default: return (f & 0x016) == 0;
  }
}

}  // namespace

// Finds the nearest fitting tile by walking square rings outward from the person, within the
// order's area grid. The own tile is not on a ring, so getting the own position back tells the
// caller that nothing was found; a hit comes back with 48, 48 as its place within the tile.
formats::save::objects::Pos pick_tile(world::World& w, const world::map::Map& map, const world::Person& p,
                                      std::uint8_t k) {
  const formats::save::objects::Pos own = p.pos;
  if ((k != 7 && k != 12 && k != 18 && k != 19) || !p.head) return own;
  const auto& grid = p.head->grid_28;
  const auto cells = set_box(grid);
  if (!cells) return own;
  const bool blocks = k == 7 || k == 12;
  // Turns the box into tile limits; with blocks in columns 2 to 3 it spans tiles 10 to 19.
  const std::int32_t left = blocks ? 5 * cells->c0 : cells->c0, right = blocks ? 5 * cells->c1 + 4 : cells->c1;
  const std::int32_t top = blocks ? 5 * cells->r0 : cells->r0, bottom = blocks ? 5 * cells->r1 + 4 : cells->r1;
  const std::int32_t x = own.x, y = own.y;
  // The farthest side of the box sets the last ring. From x = 4 with limits 10 and 19 the x part
  // gives 15, the radius at which the ring reaches the far column.
  const std::int32_t d = std::max({std::abs(x - left), std::abs(x - right), std::abs(y - top), std::abs(y - bottom)});
  const std::int64_t mw = world::tiles_across(std::int64_t{w.city_width()}), mh = world::tiles_across(std::int64_t{w.city_height()});
  map::behaviour::MapStreets streets(map);
  std::vector<std::pair<std::int16_t, std::int16_t>> ring;
  for (std::int32_t k2 = 1; k2 <= d; ++k2) {
    // Stops once the ring lies outside the map on four sides at once; while one side is still on
    // it, the search goes on.
    if (x - k2 < 0 && x + k2 >= mw && y - k2 < 0 && y + k2 >= mh) break;
    // A ring that misses the box holds no candidate.
    if (x + k2 < left || x - k2 > right || y + k2 < top || y - k2 > bottom ||
        (left > x - k2 && right < x + k2 && top > y - k2 && bottom < y + k2))
      continue;
    ring.clear();
    const auto put = [&](std::int32_t u, std::int32_t v) {
      ring.emplace_back(static_cast<std::int16_t>(u), static_cast<std::int16_t>(v));
    };
    // Only the j whose positions can lie in the box: the others are passed
    // over at the first test, so leaving them out keeps the order and the draws.
    std::int32_t jl = k2, jh = 0;
    const auto span = [&](std::int32_t lo, std::int32_t hi) { jl = std::min(jl, lo), jh = std::max(jh, hi); };
    const auto in = [](std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; };
    // The span limits j by the box. With x = 20 and box columns 25 to 27, a ring whose top or
    // bottom row crosses the box gets jh = 7, so at radius 30 j runs from 1 to 7 in place of 1 to
    // 29.
    if (in(y + k2, top, bottom) || in(y - k2, top, bottom)) span(left - x, right - x), span(x - right, x - left);
    if (in(x + k2, left, right) || in(x - k2, left, right)) span(top - y, bottom - y), span(y - bottom, y - top);
    // The order of these points decides which of several fitting tiles on a ring wins: the four
    // straight ahead, then those further along the sides, then the corners. The corners stand
    // apart because j stops at k2 - 1, which keeps a position from entering the ring twice.
    put(x, y + k2), put(x, y - k2), put(x + k2, y), put(x - k2, y);
    for (std::int32_t j = std::max(jl, 1); j <= std::min(jh, k2 - 1); ++j) {
      put(x + j, y + k2), put(x + j, y - k2), put(x - j, y + k2), put(x - j, y - k2);
      put(x + k2, y + j), put(x + k2, y - j), put(x - k2, y + j), put(x - k2, y - j);
    }
    put(x + k2, y + k2), put(x + k2, y - k2), put(x - k2, y + k2), put(x - k2, y - k2);
    for (const auto& [u, v] : ring)
      if (passes(w, streets, p, k, grid, *cells, u, v)) return {u, v, 48, 48};
  }
  return own;
}

}  // namespace sim::orders::business

namespace sim::orders::business {

namespace {

using world::object::Class;
using world::object::ObjId;
namespace pf = plan_finish;

formats::save::objects::person::Actor* actor_mut(world::World& w, ObjId id) {
  if (id >= w.objects.size()) return nullptr;
  auto& o = w.obj_mut(id);
  return o.cls >= Class::Actor && o.cls <= Class::Informer ? o.data.actor() : nullptr;
}

std::uint8_t clamp_byte(std::int64_t v) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255)); }

void add_fear(world::World& w, ObjId id, std::uint8_t g, std::size_t limit, std::int32_t d) {
  if (g >= limit) return;
  if (auto* a = actor_mut(w, id)) a->fear[g] = clamp_byte(std::int64_t{a->fear[g]} + d);
}

// hostility[g] scaled by p per cent, in its low eight bits.
std::uint8_t scaled_hostility(const world::World& w, ObjId id, std::uint8_t g, std::int32_t p) {
  if (g > 7 || id >= w.objects.size()) return 0;
  return static_cast<std::uint8_t>(std::int64_t{p} * pf::hostility(w.obj(id), g) / 100);
}

// Adds the amount to each listed object's hostility toward g.
struct Adder {
  world::World& w;
  std::uint8_t g;
  void operator()(std::optional<ObjId> id, std::int32_t a) const {
    if (id && *id < w.objects.size()) pf::hostility_add(w.obj_mut(*id), g, a);
  }
  // The except argument keeps the victim out of his group's share, since his own change was
  // already made by the first switch of hit_effects_map.
  void each(const std::vector<ObjId>& ids, std::int32_t a, std::optional<ObjId> except = std::nullopt) const {
    for (ObjId id : ids)
      if (id != except) (*this)(id, a);
  }
};

// Returns a copy, so the list being walked is not the one held by the object while people are
// changed on the way.
std::vector<ObjId> child_ids(const world::World& w, ObjId id, std::string_view list) {
  const auto ids = w.obj(id).child_list(list);
  return {ids.begin(), ids.end()};
}

// Spreads the effect of a hit round the victim's block. Mayor and police turn against the gangs
// present in that block, whichever gang struck, and owners of kind 15 in the blocks around come to
// fear the attacker's gang. u is a percentage: at 50, a4 is 2, a8 is 4, and the fear of an owner
// under the attacker's own gang rises by 24.
void neighbourhood(const world::Person& attacker, world::World& w, map::tile_virtuals::LazyAnchors& anchors,
                   std::int32_t u, ObjId victim, std::size_t limit) {
  const std::uint8_t g = os::gang_slot(attacker);
  const auto& pos = w.obj(victim).data.entity()->pos;
  const std::int32_t bx = world::block_of(pos.x), by = world::block_of(pos.y), cols = w.city_width(), rows = w.city_height();
  if (pos.x < 0 || pos.y < 0 || bx >= cols || by >= rows) return;
  const auto* vb = w.game.city.blocks.get(static_cast<std::size_t>(bx + by * cols));
  if (!vb) return;
  const std::int32_t a4 = 4 * u / 100, a8 = 8 * u / 100;
  for (std::size_t s = 0; s < limit && s < 8; ++s)
    if (vb->presence[s] != 0)
      for (const auto& official : {w.lists.mayor, w.lists.police})
        if (official && *official < w.objects.size())
          pf::hostility_add(w.obj_mut(*official), static_cast<std::uint8_t>(s), a4);
  // An order without the REPEAT flag reaches 5 blocks each way, up to 121 blocks; with the flag,
  // or with no order, it is 2 blocks and up to 25.
  const bool repeat_free = attacker.head && !os::has(*attacker.head, world::order_flags::REPEAT);
  const std::int32_t r = repeat_free ? 5 : 2;
  const auto gang = world::person_links::gang_of(w, attacker.id);
  for (const auto& [X, Y] : hit_blocks(bx, by, r, cols, rows)) {
    const auto index = static_cast<std::size_t>(X + Y * cols);
    // Rows and columns 1 to 3 are the inner nine of a block's 25 cells. The amounts are per cell,
    // so an owner met at two cells gets them twice.
    for (std::int32_t row = 1; row <= 3; ++row)
      for (std::int32_t col = 1; col <= 3; ++col) {
        const auto* b = w.game.city.blocks.get(index);
        const auto cell = static_cast<std::uint32_t>(row * 5 + col);
        if (!b || cell >= b->tiles.size() || b->tiles[cell].base.own_kind < 1 || b->tiles[cell].base.own_kind > 10) continue;
        const auto c = anchors.controller(w, static_cast<std::int16_t>(5 * X + col), static_cast<std::int16_t>(5 * Y + row));
        if (!c || *c >= w.objects.size()) continue;
        const auto* link = w.tile_links.find(index, map::block_owner::anchor_cell(*b, cell));
        const auto holder = link ? link->owner.to() : std::nullopt;
        const bool ours = gang && holder && *holder == *gang;
        const auto* e = w.obj(*c).data.entity();
        if (!e || e->kind != 15) continue;
        add_fear(w, *c, g, limit, ours ? 48 * u / 100 : a8);
        auto* a = actor_mut(w, *c);
        if (!a) continue;
        const std::size_t used = formats::save::objects::GangBytes::used({a->hostility, a->fear, a->attitude});
        // Owners also turn against those of slots 0 to 3 that are present in their own block,
        // within the slots the three byte arrays cover.
        for (std::size_t s = 0; s < 4; ++s)
          if (b->presence[s] != 0 && s < used) a->hostility[s] = clamp_byte(std::int64_t{a->hostility[s]} + a8);
      }
  }
}

}  // namespace

// Sets the fear of g to p per cent of its value, cut off at 255: 100 at 105 gives 105, 200 at 150
// gives 255. A fear of 0 stays 0, unlike with add_fear.
void scale_fear(world::World& w, ObjId id, std::uint8_t g, std::int32_t p) {
  if (g >= people::gang_slot_width(w)) return;
  if (auto* a = actor_mut(w, id)) a->fear[g] = clamp_byte(std::int64_t{p} * a->fear[g] / 100);
}

void scale_hostility(world::World& w, ObjId id, std::uint8_t g, std::int32_t p) {
  if (id >= w.objects.size()) return;
  pf::set_hostility(w.obj_mut(id), g, scaled_hostility(w, id, g, p));
}

// Lists the people under the FBI head, without the head himself: the TYPE14 children, each
// followed by his members, then the TYPE13 children. The list is empty when there is no head.
std::vector<ObjId> fbi_people(const world::World& w) {
  std::vector<ObjId> out;
  const auto head = w.lists.fbi;
  if (!head || *head >= w.objects.size()) return out;
  for (ObjId id : child_ids(w, *head, world::link_names::TYPE14)) {
    out.push_back(id);
    if (id < w.objects.size())
      for (ObjId m : child_ids(w, id, world::link_names::MEMBERS)) out.push_back(m);
  }
  for (ObjId id : child_ids(w, *head, world::link_names::TYPE13)) out.push_back(id);
  return out;
}

// The square of blocks within r of the centre, cut at the city's edge, row by row. At corner block
// 0, 0 with r = 2 it has 9 blocks in a city of at least 3 by 3.
std::vector<std::pair<std::int32_t, std::int32_t>> hit_blocks(std::int32_t cx, std::int32_t cy, std::int32_t r,
                                                              std::int32_t columns, std::int32_t rows) {
  std::vector<std::pair<std::int32_t, std::int32_t>> out;
  for (std::int32_t y = cy - r; y <= cy + r; ++y)
    for (std::int32_t x = cx - r; x <= cx + r; ++x)
      if (x >= 0 && x < columns && y >= 0 && y < rows) out.emplace_back(x, y);
  return out;
}

void hit_effects(const world::Person& attacker, world::World& w, const people::PeopleRun& run, std::int32_t u,
                 bool has_victim, ObjId victim) {
  hit_effects_map(attacker, w, run.tables.map, u, has_victim, victim);
}

// Applies a hit in two stages by the victim's kind: first to the victim's own feelings toward the
// attacker's gang, then to the officials, groups or neighbours tied to that kind. u is the force
// as a percentage. Without a victim, or for kinds outside 15 to 35 and for 23, nothing happens.
void hit_effects_map(const world::Person& attacker, world::World& w, const world::map::Map* map, std::int32_t u,
                     bool has_victim, ObjId v) {
  if (!has_victim || v >= w.objects.size()) return;
  const auto* e = w.obj(v).data.entity();
  if (!e) return;
  const std::uint8_t t = e->kind;
  if (t < 15 || t > 35 || t == 23) return;
  const std::uint8_t g = os::gang_slot(attacker);
  const std::size_t limit = people::gang_slot_width(w);
  const std::int32_t a8 = 8 * u / 100, a16 = 16 * u / 100, a32 = 32 * u / 100, a64 = 64 * u / 100;
  const std::int32_t p = 100 + 10 * u / 100;
  switch (t) {
    case 15: add_fear(w, v, g, limit, 48 * u / 100); break;
    case 16:
      // A witness is taken off his event and frightened by a fixed amount; another kind 16 person
      // has the fear he already holds scaled.
      if ((people::order_chain::flags64(w, v) & people::order_chain::WITNESS_BIT) != 0) {
        if (const auto ev = people::order_chain::witness_event(w, v)) people::order_chain::remove_witness(w, *ev, v);
        add_fear(w, v, g, limit, a32);
      } else {
        scale_fear(w, v, g, p);
      }
      break;
    case 19: case 20: case 34:
      pf::set_hostility(w.obj_mut(v), g, scaled_hostility(w, v, g, 100 + 20 * u / 100));
      break;
    case 26: case 27: {
      const auto c = w.obj(v).cls;
      const auto* hb = w.obj(v).data.part<formats::save::objects::person::HoodBase>();
      if (c >= Class::Accountant && c <= Class::Lieutenant && hb && (hb->flags & 0x1F) == os::NO_GANG) scale_fear(w, v, g, p);
      else scale_hostility(w, v, g, p);
      break;
    }
    case 28: case 29: case 30: case 31: scale_hostility(w, v, g, p); break;
    default: scale_fear(w, v, g, p); break;
  }
  const Adder add{w, g};
  const auto mayor = w.lists.mayor, chief = w.lists.police, fbi = w.lists.fbi;
  const auto& judges = w.lists.rows[9];
  const auto& attorneys = w.lists.rows[10];
  const std::vector<ObjId> groups = w.lists.rows[3];
  switch (t) {
    case 15: case 16: case 26: case 27: case 28: case 29: case 30: case 31: {
      map::tile_virtuals::LazyAnchors anchors(map);
      neighbourhood(attacker, w, anchors, u, v, limit);
      break;
    }
    case 17: case 18:
      add(mayor, a8);
      if (chief) {
        add(chief, a16);
        add.each(law::police_week::force_people(w), a8);
      }
      break;
    case 19: case 20:
      add(mayor, a8);
      if (fbi) {
        add(fbi, a16);
        add.each(fbi_people(w), a8);
      }
      break;
    case 21: case 22: {
      add(mayor, a16), add(chief, a16), add(fbi, a16);
      // The victim's own list takes a32 and leaves him out, while the other list takes a16.
      const std::vector<ObjId> js = judges, as = attorneys;
      if (t == 21) add.each(js, a32, v); else add.each(js, a16);
      if (t == 22) add.each(as, a32, v); else add.each(as, a16);
      break;
    }
    case 24: {
      add(mayor, a64), add(chief, a64), add(fbi, a32);
      add.each(std::vector<ObjId>(judges), a32);
      add.each(std::vector<ObjId>(attorneys), a32);
      for (ObjId id : std::vector<ObjId>(w.lists.rows[0])) {
        if (id == v || id >= w.objects.size()) continue;
        const auto* pe = w.obj(id).data.entity();
        if (pe && pe->kind == 24) add(id, a64);
      }
      for (ObjId grp : groups) {
        if (grp >= w.objects.size()) continue;
        add(grp, a16);
        add.each(child_ids(w, grp, world::link_names::MEMBERS), a16);
      }
      break;
    }
    case 25: case 35:
      for (ObjId grp : groups) {
        if (grp >= w.objects.size()) continue;
        // The victim may be the group's own object or one of its members, so both calls leave him
        // out.
        if (grp != v) add(grp, a64);
        add.each(child_ids(w, grp, world::link_names::MEMBERS), a64, v);
      }
      break;
    case 32:
      if (chief) {
        add(chief, a64);
        add.each(law::police_week::force_people(w), a8);
      }
      if (fbi) {
        add(fbi, a64);
        add.each(fbi_people(w), a8);
      }
      add.each(std::vector<ObjId>(judges), a32);
      add.each(std::vector<ObjId>(attorneys), a32);
      break;
    case 33: case 34:
      add(mayor, a64), add(fbi, a64);
      add.each(t == 33 ? law::police_week::force_people(w) : fbi_people(w), a8);
      add.each(std::vector<ObjId>(judges), a16);
      add.each(std::vector<ObjId>(attorneys), a16);
      break;
    default: break;
  }
}

}  // namespace sim::orders::business

// Extortion, protection collection and the block accessors they share.
namespace sim::orders::business {

namespace {

namespace city = formats::save::city;
namespace person_rec = formats::save::objects::person;
using world::object::Class;
using world::object::ObjId;

std::uint8_t byte_of(std::int64_t v) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255)); }

const city::Tile* tile_at(const world::World& w, std::uint32_t block, std::uint32_t cell) {
  const auto* b = w.game.city.blocks.get(block);
  return b && cell < b->tiles.size() ? &b->tiles[cell] : nullptr;
}

bool business_kind(std::uint8_t own_kind) { return own_kind >= 1 && own_kind <= 10; }

// The business data of a body of the kinds that pay protection (3 and 9).
template <class Body>
auto* paying(Body& body) {
  using K = std::conditional_t<std::is_const_v<Body>, const city::Kind3, city::Kind3>;
  if (auto* k = std::get_if<city::body::Kind3>(&body)) return static_cast<K*>(&k->k3);
  if (auto* k = std::get_if<city::body::Kind9>(&body)) return static_cast<K*>(&k->k3);
  return static_cast<K*>(nullptr);
}
bool pays_protection(std::uint8_t own_kind) { return own_kind == 3 || own_kind == 9; }

bool is_local(const world::World& w, std::optional<ObjId> gang) {
  return gang && gang == world::player_pointer::local_gang(w);
}

// The block and cell of (x, y) as the city's tile position of (block, cell).
std::pair<std::int32_t, std::int32_t> xy_of(const world::World& w, std::uint32_t block, std::uint32_t cell) {
  // The reverse of idx. In a city 10 blocks wide, block 23 and cell 7 give x = 2 + 15 = 17 and y =
  // 1 + 10 = 11.
  const auto cols = static_cast<std::uint32_t>(w.city_width());
  return {static_cast<std::int32_t>(cell % 5 + block % cols * 5), static_cast<std::int32_t>(cell / 5 + block / cols * 5)};
}

bool controlled(const world::World& w, const world::map::Map& map, std::uint32_t block, std::uint32_t cell,
                std::uint8_t g) {
  const auto [x, y] = xy_of(w, block, cell);
  return controlled_by(w, map, x, y, g);
}

person_rec::Actor* actor_of(world::World& w, ObjId id) {
  return id < w.objects.size() ? w.obj_mut(id).data.actor() : nullptr;
}

// Adds money to the squad takings of a squad leader or lieutenant.
void add_takings(world::World& w, ObjId id, std::int32_t amount) {
  if (id >= w.objects.size()) return;
  const Class c = w.obj(id).cls;
  if (c != Class::Gangster && c != Class::Lieutenant) return;
  if (auto* r = w.obj_mut(id).data.part<person_rec::Type1C>())
    r->takings = static_cast<std::uint32_t>(r->takings + static_cast<std::uint32_t>(amount));
}

// The note of g goes from 0 to 1.
void note_refusal(world::World& w, std::uint32_t block, std::uint32_t tile, std::uint8_t g) {
  // A higher note is left as it is, so a refusal does not wipe out a 2 set by an intimidation.
  if (known(w, block, tile, g) == 0) set_known(w, block, tile, g, 1);
}

void mark_flags(world::World& w, std::uint32_t block, std::uint32_t tile, std::uint16_t keep, std::uint16_t set) {
  set_flags(w, block, tile, static_cast<std::uint16_t>((flags(w, block, tile) & keep) | set));
}

// Speech pairs drawn d1 then d2: the squad's line by d2, the answer by d1.
people::sounds::Chooser pair_of(std::uint8_t line, std::uint32_t line_n, std::uint8_t answer, std::uint32_t answer_n) {
  return [=](const std::function<std::uint32_t()>& draw) {
    const std::uint32_t d1 = draw(), d2 = draw();
    return std::pair{static_cast<std::uint8_t>(line + d2 % line_n), static_cast<std::uint8_t>(answer + d1 % answer_n)};
  };
}

}  // namespace

// The state bits of a building, read at its anchor; 0 without one. In the code here bit 0 records
// a collected fee, bit 1 a closed way in for an intimidation, bit 2 a refusal or a building in
// other hands, bit 3 a failed collection and bit 4 a successful intimidation or beating. The tile
// search reads them in passes.
std::uint16_t flags(const world::World& w, std::uint32_t block, std::uint32_t tile) {
  const auto a = map::block_owner::anchor_of(w, block, tile);
  if (!a) return 0;
  const auto* bld = building_of(*w.game.city.blocks.get(block), *a);
  return bld ? bld->bits_38_b : 0;
}

// Replaces the whole word, so to change one bit callers combine it with flags() or go through
// mark_flags. Values are cut to eleven bits.
void set_flags(world::World& w, std::uint32_t block, std::uint32_t tile, std::uint16_t value) {
  const auto a = map::block_owner::anchor_of(w, block, tile);
  if (!a) return;
  auto* mb = w.game.city.blocks.get_mut(block);  // stamps the block
  if (auto* bld = economy::buildings::building_of(mb->tiles[*a].body))
    bld->bits_38_b = static_cast<std::uint16_t>(value & 0x7FF);
}

std::optional<ObjId> my_gang(const world::World& w, ObjId person) { return world::person_links::gang_of(w, person); }

// How a person feels toward slot g: 128 is neutral, higher is hostile, lower is afraid. It is 128
// plus half of hostility minus fear, rounded down: a difference of 3 gives 129, of -3 gives 126.
// The extremes of 255 and -255 give 255 and 0, so the result fits a byte. Unknown slots and people
// count as neutral.
std::uint8_t attitude(const world::World& w, ObjId id, std::uint8_t g) {
  if (g >= 8 || id >= w.objects.size()) return 128;
  const auto* a = w.obj(id).data.actor();
  if (!a) return 128;
  const std::int32_t d = std::int32_t{a->hostility[g]} - std::int32_t{a->fear[g]};
  return static_cast<std::uint8_t>(128 + (d >= 0 ? d / 2 : -((-d + 1) / 2)));
}

std::uint8_t intimidation(const world::World& w, ObjId id) {
  if (id >= w.objects.size()) return 0;
  const Class c = w.obj(id).cls;
  if (c != Class::Gangster && c != Class::Lieutenant && c != Class::Hood) return 0;
  const auto* h = w.obj(id).data.part<person_rec::Hood>();
  return h ? h->skills[6] : 0;
}

// The gang's strength is the number of set bits in its grid_b, 0 without a gang.
std::int32_t strength(const world::World& w, std::optional<ObjId> gang) {
  if (!gang || *gang >= w.objects.size()) return 0;
  const auto* g = w.obj(*gang).data.get<Class::Gang>();
  if (!g) return 0;
  std::int32_t n = 0;
  for (std::uint8_t b : g->grid_b.data.bytes()) n += std::popcount(b);
  return n;
}

// Takes protection money from a business the gang holds and returns the amount, or -1 when it
// can't be had. Part 1 is the running fee, other values the arrears, and callers ask for 1 first
// and then 2. With cash 120, fee 50 and arrears 40 the two calls return 50 and 40 and leave 30.
std::int32_t take_fee(world::World& w, std::uint32_t block, std::uint32_t tile, std::optional<ObjId> gang,
                      std::int32_t part) {
  const auto a = map::block_owner::anchor_of(w, block, tile);
  if (!a || !gang) return -1;
  const auto* link = w.tile_links.find(block, *a);
  if (!link || link->owner.to() != gang) return -1;
  auto* mb = w.game.city.blocks.get_mut(block);  // stamps the block, paid or not
  auto* k3 = paying(mb->tiles[*a].body);
  if (!k3) return -1;
  const auto cash = static_cast<std::int32_t>(k3->cash);
  const auto fee = static_cast<std::int16_t>(k3->protection_fee), arrears = static_cast<std::int16_t>(k3->fee_arrears);
  if (part == 1) {
    // An unpaid fee is moved to the arrears, so the second call then asks for a sum the cash can't
    // meet either: cash 30 and fee 50 with no arrears gives -1 twice.
    if (cash < fee) {
      k3->fee_arrears = static_cast<std::uint16_t>(k3->fee_arrears + k3->protection_fee);
      return -1;
    }
    k3->cash = static_cast<std::uint32_t>(cash - fee);
    return fee;
  }
  // With no arrears and cash of 0 or more this passes and returns 0, which callers do not take for
  // a failure.
  if (cash < arrears) return -1;
  k3->cash = static_cast<std::uint32_t>(cash - arrears);
  k3->fee_arrears = 0;
  return arrears;
}

// Puts the business under the gang's protection: its owner loses 16 hostility and gains 16 fear,
// the gang becomes holder, the fee is set, and the first payment is taken at once.
void take_over(world::World& w, ObjId squad, ObjId owner, std::uint32_t block, std::uint32_t tile,
               std::optional<ObjId> gang, std::uint8_t g) {
  const auto a = map::block_owner::anchor_of(w, block, tile);
  if (!a) return;
  if (is_local(w, gang)) set_known(w, block, *a, g, 0);
  if (g < people::gang_slot_width(w))
    if (auto* act = actor_of(w, owner)) {
      act->hostility[g] = byte_of(std::int32_t{act->hostility[g]} - 16);
      act->fear[g] = byte_of(std::int32_t{act->fear[g]} + 16);
    }
  // Has to come before take_fee, which pays out only to the gang stored as the holder.
  map::tile_controller::set_owner(w, block, *a, gang.has_value(), gang.value_or(0));
  if (paying(tile_at(w, block, *a)->body)) {
    // The level is the block's protection value for the slot, 0 above slot 7. Level 3 with a base
    // rate of 25 gives a fee of 75 / 2 = 37.
    const std::int32_t level = g <= 7 ? w.game.city.blocks.get(block)->protection[g] : 0;
    auto* k3 = paying(w.game.city.blocks.get_mut(block)->tiles[*a].body);
    const auto& types = w.tables.economics.businesses;
    const std::int32_t rate = k3->business < types.size() ? world::game_fields::base_protection(types[k3->business]) : 0;
    k3->protection_fee = static_cast<std::uint16_t>(level * rate / 2);
  }
  const std::int32_t f1 = take_fee(w, block, *a, gang, 1), f2 = take_fee(w, block, *a, gang, 2);
  if (f1 + f2 > 0) add_takings(w, squad, f1 + f2);
}

// Records a turned down extortion. Bit 2 keeps the tile search from offering the building again
// while it is set, and tip hands the owner to the crime code.
void refused(world::World& w, people::PeopleRun& run, world::Person& p, std::uint32_t block, std::uint32_t tile,
             ObjId owner, std::optional<ObjId> gang, std::uint8_t g) {
  if (is_local(w, gang)) note_refusal(w, block, tile, g);
  mark_flags(w, block, tile, 0x7FB, 0x004);
  report_failed(w, p, g);
  combat::crime_commit::tip(p, w, run, owner);
}

// Tries to bring the business at (x, y) under protection; 1 means it was taken over. An owner
// whose life state is not 0, a place that pays no protection and one the gang controls or holds
// already give 0 without a mark or report.
std::uint8_t extort_act(world::Person& p, world::World& w, people::PeopleRun& run, std::int32_t x, std::int32_t y) {
  const auto at = idx(w, x, y);
  if (!at) return 0;
  const auto [block, cell] = *at;
  const auto* t = tile_at(w, block, cell);
  if (!t || !pays_protection(t->base.own_kind)) return 0;
  const std::uint32_t a = map::block_owner::anchor_cell(*w.game.city.blocks.get(block), cell);
  const auto* link = w.tile_links.find(block, a);
  const auto owner = link ? link->controller.to() : std::nullopt;
  if (!owner || *owner >= w.objects.size()) return 0;
  const ObjId o = *owner;
  if (const auto* act = w.obj(o).data.actor(); act && world::life_state(*act) != 0) return 0;
  const std::uint8_t g = os::gang_slot(p);
  const auto gang = my_gang(w, p.id);
  const world::map::Map& map = *run.tables.map;
  // A building controlled by another gang can't be extorted, however strong the squad is; it gets
  // bit 2 and a report.
  for (std::uint8_t s = 0; s < 4; ++s) {
    if (!controlled(w, map, block, cell, s)) continue;
    if (s == g) return 0;
    mark_flags(w, block, cell, 0x7FB, 0x004);
    report_failed(w, p, g);
    return 0;
  }
  const std::int32_t power = 108 + intimidation(w, p.id);
  for (std::uint8_t s = 0; s < 4; ++s) {
    if (!map::block_owner::owned_by(w, block, cell, s)) continue;
    if (s == g) return 0;
    const auto holder = w.tile_links.find(block, a)->owner.to();
    const auto hs = static_cast<std::uint8_t>(gangs::actions::gang_index(w, *holder));
    // The holder's grip is weighed against ours. The owner's attitude to the holder counts for us,
    // since a high value means he dislikes them, and the holder has 20 on top. With strengths 10
    // and 15 and attitudes 140 and 128 it is 150 against 163 and the squad is refused; a tie is
    // lost too.
    const std::int32_t us = strength(w, gang) + attitude(w, o, hs);
    const std::int32_t them = strength(w, holder) + attitude(w, o, g) + 20;
    if (them >= us) {
      if (is_local(w, gang) && known(w, block, cell, g) == 0) set_known(w, block, cell, g, 1);
      set_flags(w, block, cell, static_cast<std::uint16_t>(flags(w, block, cell) | 0x004));
      report_failed(w, p, g);
      return 0;
    }
    // The search ends with the first foreign holder; once past him, the owner himself still has to
    // give in below.
    break;
  }
  // A neutral owner stands at 128, so the leader needs an intimidation of at least 21: 108 + 21 =
  // 129.
  if (power > attitude(w, o, g)) {
    take_over(w, p.id, o, block, cell, gang, g);
    return 1;
  }
  refused(w, run, p, block, cell, o, gang, g);
  return 0;
}

// Collects from the whole block of the given position in one go, trying its nine inner cells. A
// business that is asked ends with bit 0 for paid or bit 3 for not paid, and one closing speech
// covers the round.
void collect_act(world::Person& p, world::World& w, people::PeopleRun& run, const formats::save::objects::Pos& at) {
  const auto gang = my_gang(w, p.id);
  const bool local = is_local(w, gang);
  if (at.x < 0 || at.y < 0) return;
  const std::int64_t bx = world::block_of(at.x), by = world::block_of(at.y);
  if (bx >= w.city_width() || by >= w.city_height()) return;
  const auto block = static_cast<std::uint32_t>(w.city_width() * by + bx);
  if (!w.game.city.blocks.get(block)) return;
  const std::uint8_t g = os::gang_slot(p);
  const std::size_t limit = people::gang_slot_width(w);
  const world::map::Map& map = *run.tables.map;
  bool paid_all = true;
  for (std::uint32_t c = 1; c <= 3; ++c)
    for (std::uint32_t r = 1; r <= 3; ++r) {
      const std::uint32_t cell = c + 5 * r;
      const auto* t = tile_at(w, block, cell);
      if (!t || !pays_protection(t->base.own_kind)) continue;
      // Handles a building at its anchor cell only, so one that covers several cells is asked
      // once.
      if (map::block_owner::anchor_cell(*w.game.city.blocks.get(block), cell) != cell || !business_kind(t->base.own_kind)) continue;
      const auto* link = w.tile_links.find(block, cell);
      const auto holder = link ? link->owner.to() : std::nullopt;
      if (!holder || *holder >= w.objects.size()) continue;
      const auto* hg = w.obj(*holder).data.get<Class::Gang>();
      if (!hg) {
        if (run.stubs) run.stubs->hit(NOTE_NOT_A_GANG);
        continue;
      }
      // Businesses held by other gangs are passed over, and so are those the gang controls itself,
      // which pay it nothing here.
      if (hg->gang_index != g || controlled(w, map, block, cell, g)) continue;
      // Bit 0 says the fee was collected already, so a second visit does not charge again while it
      // is set.
      if ((flags(w, block, cell) & 0x001) != 0) continue;
      const auto owner = link->controller.to();
      if (!owner || *owner >= w.objects.size()) continue;
      const ObjId o = *owner;
      const auto* e = w.obj(o).data.entity();
      const auto* act = w.obj(o).data.actor();
      const bool hostile = g <= 7 && act && attitude(w, o, g) >= 180;
      // rivals_ok stands last because it leaves marks: for an owner of the wrong kind or at
      // attitude 180 or more it is not run.
      if (!e || e->kind != 15 || hostile || !rivals_ok(w, map, p, static_cast<std::int16_t>(t->base.own_x.v), static_cast<std::int16_t>(t->base.own_y.v))) {
        if (g < limit)
          if (auto* ma = actor_of(w, o)) ma->hostility[g] = byte_of(std::int32_t{ma->hostility[g]} + 16);
        if (local) note_refusal(w, block, cell, g);
        mark_flags(w, block, cell, 0x7F7, 0x008);
        continue;
      }
      // A sum of 0 counts as paid. When neither part can be had the sum is -2 and the branch for a
      // failed payment follows.
      const std::int32_t s = take_fee(w, block, cell, gang, 1) + take_fee(w, block, cell, gang, 2);
      if (s >= 0) {
        if (local) set_known(w, block, cell, g, 0);
        mark_flags(w, block, cell, 0x7FE, 0x001);
        add_takings(w, p.id, s);
      } else {
        mark_flags(w, block, cell, 0x7F7, 0x008);
        if (local) note_refusal(w, block, cell, g);
        combat::crime_commit::tip(p, w, run, o);
        paid_all = false;
      }
    }
  people::sounds::human_say(w, local, p.id, p.pos, pair_of(16, 3, paid_all ? 52 : 56, paid_all ? 4 : 3), 0);
}

}  // namespace sim::orders::business

// Bribes and intimidation.
namespace sim::orders::business {

namespace {

namespace person_rec = formats::save::objects::person;
using world::object::Class;
using world::object::ObjId;


std::uint8_t entity_kind(const world::World& w, ObjId id) {
  const auto* e = id < w.objects.size() ? w.obj(id).data.entity() : nullptr;
  return e ? e->kind : 0;
}

std::uint8_t voice_of(const world::World& w, bool known_target, ObjId target) {
  return known_target && target < w.objects.size() && w.obj(target).data.actor() ? people::sounds::gender(w, target) : 0;
}

std::uint8_t intelligence(const world::World& w, ObjId id) {
  const Class c = w.obj(id).cls;
  if (c < Class::Accountant || c > Class::Lieutenant) return 0;
  const auto* h = w.obj(id).data.part<person_rec::HoodBase>();
  return h ? h->intelligence : 0;
}

// (block, cell) of the tile the person stands on.
std::optional<std::pair<std::uint32_t, std::uint32_t>> standing(const world::World& w, ObjId id) {
  const auto* a = w.obj(id).data.actor();
  if (!a) return std::nullopt;
  return idx(w, static_cast<std::int16_t>(a->spot_x), static_cast<std::int16_t>(a->spot_y));
}

}  // namespace

// Needs a present order, as the destination is read from the head without a test.
bool officers_at_order(world::World& w, const world::Person& p, people::PeopleRun& run, bool with_target, ObjId target) {
  const bool known = with_target && target < w.objects.size();
  return gangster_orders::officers_near(w, run, p, world::destination(*p.head), known ? std::optional{target} : std::nullopt);
}

void change_attitude(world::World& w, ObjId id, std::uint8_t g, std::int32_t dh, std::int32_t df) {
  if (g >= people::gang_slot_width(w) || id >= w.objects.size()) return;
  auto* a = w.obj_mut(id).data.actor();
  if (!a) return;
  a->hostility[g] = static_cast<std::uint8_t>(std::clamp<std::int32_t>(a->hostility[g] + dh, 0, 255));
  a->fear[g] = static_cast<std::uint8_t>(std::clamp<std::int32_t>(a->fear[g] + df, 0, 255));
}

// Offers the target the order's amount. He accepts when his attitude is below the sum of the
// briber's intimidation and intelligence: 128 against 60 + 70 = 130 is a yes, against 128 a no. A
// refusal costs no money but passes the target to tip.
bool bribe_act(world::Person& p, world::World& w, people::PeopleRun& run, ObjId target) {
  const std::uint8_t g = os::gang_slot(p);
  const std::int32_t b = intimidation(w, p.id), c = intelligence(w, p.id);
  if (attitude(w, target, g) >= b + c) {
    combat::crime_commit::tip(p, w, run, target);
    return false;
  }
  const std::uint32_t amount = p.head ? static_cast<std::uint32_t>(p.head->value) : 0;
  if (const auto gang = my_gang(w, p.id))
    if (auto* rec = w.obj_mut(*gang).data.get<Class::Gang>()) {
      rec->cash -= amount;
      rec->f_500 += amount;
      core::money_trace::book(rec->gang_index, "bribes on the street", -std::int64_t{static_cast<std::int32_t>(amount)});
    }
  // Byte 7 of bits_24 keeps one bit for each of slots 0 to 3, slot 2 being 0x04; a higher slot
  // sets nothing here.
  if (auto* a = w.obj_mut(target).data.actor(); a && g <= 3 && a->bits_24.v.size() > 7)
    a->bits_24.v[7] = static_cast<std::uint8_t>(a->bits_24.v[7] | (1u << g));
  const std::uint8_t t = entity_kind(w, target);
  if (t != 15 && t != 16 && t != 24 && t != 25 && t != 35) return true;
  if (t == 16 && (people::order_chain::flags64(w, target) & people::order_chain::WITNESS_BIT) != 0) {
    // A bribed witness is dropped from his event only when that event involves this gang. The
    // lookup with 1 has precedence over the one with 0.
    auto e = people::order_chain::event_with_witness(w, 1, target);
    if (!e) e = people::order_chain::event_with_witness(w, 0, target);
    if (e && ai::event_has_gang(w, *e, g)) people::order_chain::remove_witness(w, *e, target);
    return true;
  }
  if (g < people::gang_slot_width(w))
    if (auto* a = w.obj_mut(target).data.actor()) {
      // Fixed point factors of 0.8 and 1.1: 100 hostility becomes 80 and 100 fear becomes 110.
      // From 232 on the fear would pass 255, so it is set to 255 there; 231 still gives 254.
      a->hostility[g] = static_cast<std::uint8_t>(std::uint32_t{a->hostility[g]} * 419440u >> 19);
      a->fear[g] = a->fear[g] >= 232 ? 255 : static_cast<std::uint8_t>(std::uint32_t{a->fear[g]} * 576730u >> 19);
    }
  return true;
}

void bribe_speech(world::World& w, const world::Person& p, bool speak, bool known_target, ObjId target, bool accepted) {
  const std::uint8_t voice = voice_of(w, known_target, target);
  people::sounds::human_say(
      w, speak, p.id, p.pos,
      [accepted](const std::function<std::uint32_t()>& draw) {
        if (!accepted) return std::pair<std::uint8_t, std::uint8_t>{13, 65};
        return std::pair<std::uint8_t, std::uint8_t>{13, static_cast<std::uint8_t>(49 + draw() % 3)};
      },
      voice);
}

// Threatens the target with the intimidation of the person and his squad added together. The
// threat works when the attitude is below that sum plus 120, so a neutral target at 128 gives in
// from a sum of 9. What follows depends on the target's kind, and a few kinds do not give in at
// all.
bool intimidate_act(world::Person& p, world::World& w, people::PeopleRun& run, ObjId target) {
  if (target >= w.objects.size() || w.is_dead(target)) return false;
  const auto* ta = w.obj(target).data.actor();
  if (!ta || world::life_state(*ta) != 0) return false;
  const auto gang = my_gang(w, p.id);
  const bool local = is_local(w, gang);
  const std::uint8_t g = os::gang_slot(p);
  std::int32_t d = intimidation(w, p.id);
  for (ObjId id : os::squad(w, p.id)) d += intimidation(w, id);
  const std::uint8_t t = entity_kind(w, target);
  const auto at = standing(w, target);
  const std::uint8_t own_kind = at ? tile_at(w, at->first, at->second)->base.own_kind : 0;
  // A kind 15 target counts as at his business when the tile under him is of kind 1 to 10;
  // elsewhere no building changes hands.
  const bool busy = at && t == 15 && business_kind(own_kind);
  if (attitude(w, target, g) < d + 120) {
    switch (t) {
      case 15:
        if (busy) {
          const auto [block, cell] = *at;
          const auto a = map::block_owner::anchor_cell(*w.game.city.blocks.get(block), cell);
          const auto* link = w.tile_links.find(block, a);
          const auto holder = link ? link->owner.to() : std::nullopt;
          // A business without a holder, or one the gang holds already, comes under the gang.
          // Another gang's business stays with it and gets bit 2, though the threat still counts
          // as a success.
          if (!holder || (gang && holder == gang)) {
            change_attitude(w, target, g, -32, 32);
            set_flags(w, block, cell, static_cast<std::uint16_t>(flags(w, block, cell) | 0x010));
            map::tile_controller::set_owner(w, block, a, gang.has_value(), gang.value_or(0));
            set_known(w, block, cell, g, 0);
          } else {
            set_flags(w, block, cell, static_cast<std::uint16_t>(flags(w, block, cell) | 0x004));
            if (local) set_known(w, block, cell, g, 2);
          }
        }
        return true;
      case 16:
        if ((people::order_chain::flags64(w, target) & people::order_chain::WITNESS_BIT) != 0)
          order_chain::intimidate_witness(w, p.id, target, true);
        else
          change_attitude(w, target, g, 0, 10);
        return true;
      case 24: case 25: case 35:
        if (g < people::gang_slot_width(w)) {
          auto* a = w.obj_mut(target).data.actor();
          a->fear[g] = static_cast<std::uint8_t>(std::min<std::int32_t>(a->fear[g] + 10, 255));
        }
        return true;
      // For other kinds the threat fails even past the threshold, without a tip or report; a
      // business they stand at gets bit 2.
      default:
        if (at && business_kind(own_kind))
          set_flags(w, at->first, at->second, static_cast<std::uint16_t>(flags(w, at->first, at->second) | 0x004));
        return false;
    }
  }
  combat::crime_commit::tip(p, w, run, target);
  report_failed(w, p, g);
  if (busy) {
    mark_flags(w, at->first, at->second, 0x7FB, 0x004);
    if (local) set_known(w, at->first, at->second, g, 2);
  }
  return false;
}

void intimidate_speech(world::World& w, const world::Person& p, bool speak, bool known_target, ObjId target,
                       bool worked) {
  people::sounds::human_say(w, speak, p.id, p.pos, pair_of(29, 3, worked ? 52 : 70, 4),
                            voice_of(w, known_target, target));
}

}  // namespace sim::orders::business

// The step machines of the business, bribe and intimidate orders.
namespace sim::orders::business {

namespace {

namespace fl = world::order_flags;
using world::object::ObjId;

constexpr std::uint64_t PHRASE_NO = people::sounds::phrase_code(4, 2);

// Compares the place within the tile as well. pick_tile hands back p.pos unchanged when it finds
// nothing, so equality is the sign of an empty search.
bool same_place(const formats::save::objects::Pos& a, const formats::save::objects::Pos& b) {
  return a.x == b.x && a.y == b.y && a.sx == b.sx && a.sy == b.sy;
}

bool face_to_face(std::uint8_t t) { return t == 15 || t == 24 || t == 25 || t == 35; }

// The target of the order's "route.+0x1C" link, and whether it lives.
struct Target {
  // id stays set for a dead target and present goes false, so the bribe step can still tell his
  // kind and end the order with a refusal.
  std::optional<ObjId> id;
  bool present = false;
  std::uint8_t kind = 0;
};

Target target_of(const world::World& w, ObjId person) {
  Target t;
  t.id = world::person_links::route_target_of(w, person);
  if (t.id) {
    t.present = !w.is_dead(*t.id);
    t.kind = entity_kind(w, *t.id);
  }
  return t;
}

formats::save::objects::Pos actor_place(const world::World& w, ObjId id) {
  const auto* a = w.obj(id).data.actor();
  if (!a) return {0, 0, 48, 48};
  return {static_cast<std::int16_t>(a->spot_x), static_cast<std::int16_t>(a->spot_y), 48, 48};
}

void clear_bits(world::Person& p, std::uint16_t bits) {
  os::set_flags(*p.head, static_cast<std::uint16_t>(os::flags(*p.head) & ~bits));
}

// The way in is clear: walk the members in and raise the alarm, or wait at
// the door with `Wait`.
void go_in(world::Person& p, world::World& w, people::PeopleRun& run, std::int32_t members) {
  // The flag is cleared with the phase left at 1, so after the wait the way in is tested anew
  // before the squad goes in.
  if (os::has(*p.head, fl::WAIT)) {
    clear_bits(p, fl::WAIT | fl::DONE);
    return order_wait::wait_order(p, w, run);
  }
  order_steps::walk_squad_n(p, w, run, members);
  if (!p.head) return;
  clear_bits(p, fl::WAIT | fl::DONE);
  os::set_phase(*p.head, 2);
  squad::arrival_alarm(p, w, run);
}

// Street access, rivals and police at the order's target, asked in that order.
bool way_clear(world::Person& p, world::World& w, people::PeopleRun& run, bool with_target, ObjId target) {
  // The order matters: the first test can use random draws, rivals_ok leaves marks, and officers
  // are looked for only once both have passed.
  const auto at = world::destination(*p.head);
  return street_tile_near(w, run, os::gang_slot(p), at.x, at.y) && rivals_ok(w, *run.tables.map, p, at.x, at.y) &&
         !officers_at_order(w, p, run, with_target, target);
}

// The clock runs by the game speed and can step over 0, which is why the steps test for values
// above 0 and not for 0 itself.
void count_down(world::World& w, world::Person& p) {
  p.head->countdown = static_cast<std::int16_t>(p.head->countdown - w.speed);
}

}  // namespace

// Walks the squad to a street spot near the building while the order keeps the building as its
// target. The order's destination holds the spot during walk_to_target and is put back afterwards,
// because later phases read it to find the building. The order head must be present on entry.
void walk_to_business(world::Person& p, world::World& w, people::PeopleRun& run, formats::save::objects::Pos to) {
  world::destination(*p.head) = to;
  const std::uint8_t k = kind(w, to.x, to.y);
  if (w.on_map(to.x, to.y) && business_kind(k)) {
    auto spot = world::Pos::from_saved(to);
    if (ai::gang_ai_recruit::street_spot_w(w, *run.tables.map, spot, os::gang_slot(p))) world::destination(*p.head) = spot.to_saved();
  }
  order_steps::walk_to_target(p, w, run);
  if (p.head) world::destination(*p.head) = to;
}

namespace {
void walk_to(world::Person& p, world::World& w, people::PeopleRun& run, const formats::save::objects::Pos& to) {
  walk_to_business(p, w, run, to);
}
}  // namespace

// Runs the collect and extort orders as a loop over businesses: pick a tile, walk there, go in,
// act, wait out the countdown, and back to phase 0. The loop ends when pick_tile finds nothing,
// which leads through phase 4 to a done order. It relies on the acts and refusals setting flags
// that take a building out of the search.
void step(world::Person& p, world::World& w, people::PeopleRun& run, std::uint8_t kind7_18) {
  if (!p.head) return;
  if (os::has(*p.head, fl::DONE)) return order_steps::next_order(p, w, run);
  const std::uint16_t d = act_duration(w, kind7_18);
  const bool extort = kind7_18 == os::type::EXTORT;
  std::uint16_t ph = os::phase(*p.head);
  switch (ph) {
    case 0: {
      if (!order_steps::squad_ready(w, p.id)) return order_steps::push_stop_wait(p, w, run);
      const auto t = pick_tile(w, *run.tables.map, p, kind7_18);
      world::destination(*p.head) = t;
      if (same_place(t, p.pos)) return os::set_phase(*p.head, 4);
      walk_to(p, w, run, t);
      if (p.head) os::set_phase(*p.head, 1);
      return;
    }
    case 1: {
      if (!order_steps::squad_ready(w, p.id)) return order_steps::push_stop_wait(p, w, run);
      const auto at = world::destination(*p.head);
      map::behaviour::MapStreets streets(*run.tables.map);
      const bool open = map::behaviour::building_enterable(w.rng, streets, at.x, at.y);
      // Rivals stop an extortion at the door but not a collection; collect_act tests them per
      // business.
      if (open && (!extort || rivals_ok(w, *run.tables.map, p, at.x, at.y))) {
        if (os::has(*p.head, fl::WAIT)) {
          clear_bits(p, fl::WAIT);
          return order_wait::wait_order(p, w, run);
        }
        order_steps::walk_squad_n(p, w, run, -1);
        if (!p.head) return;
        clear_bits(p, fl::WAIT);
        os::set_phase(*p.head, 2);
        return squad::arrival_alarm(p, w, run);
      }
      if (!open && !extort) {
        os::set_phase(*p.head, 0);
        map::territory::set_cell(p.head->grid_28, world::block_of(at.x), world::block_of(at.y));
        return;
      }
      // Bit 2 on the tile makes the search pass it over, so going back to phase 0 leads to another
      // building.
      people::sounds::human_say1(w, people::sounds::is_local(w, p.id), p.id, p.pos, PHRASE_NO);
      if (const auto cell = idx(w, at.x, at.y); cell && business_kind(kind(w, at.x, at.y)))
        set_flags(w, cell->first, cell->second, static_cast<std::uint16_t>(flags(w, cell->first, cell->second) | 0x004));
      return os::set_phase(*p.head, 0);
    }
    case 2:
      // Sets phase 3 in the bits from 10 up. An extortion goes on to act in the same pass, while a
      // collection acts on a later one.
      os::set_flags(*p.head, static_cast<std::uint16_t>((os::flags(*p.head) & ~(fl::PHASE | fl::DONE)) | (3u << 10)));
      squad::enter(p, w, run);
      if (!extort || !p.head) return;
      ph = 3;
      [[fallthrough]];
    case 3:
      // The act runs on the pass where the countdown still shows its full time. With a time of 100
      // and speed 30 it goes 70, 40, 10, -20, and the pass after that leaves the phase.
      if (p.head->countdown == static_cast<std::int16_t>(d)) {
        if (extort) {
          if (p.head->grid_38.w != 0) map::territory::set_cell(p.head->grid_38, p.pos.x, p.pos.y);
          const auto at = world::destination(*p.head);
          const auto c = map::tile_virtuals::controller_depth(w, *run.tables.map, at.x, at.y, 8);
          const std::uint8_t r = extort_act(p, w, run, at.x, at.y);
          const std::uint8_t voice = c && *c < w.objects.size() ? people::sounds::gender(w, *c) : 0;
          people::sounds::human_say(w, is_local(w, my_gang(w, p.id)), p.id, p.pos,
                                    pair_of(25, 4, r != 0 ? 52 : 56, r != 0 ? 4 : 3), voice);
        } else {
          collect_act(p, w, run, world::destination(*p.head));
        }
      }
      if (p.head->countdown > 0) return count_down(w, p);
      // Wound up again for the next business, whose act waits for the full value.
      p.head->countdown = static_cast<std::int16_t>(d);
      return os::set_phase(*p.head, 0);
    case 4: return os::set_done(*p.head);
    default:
      if (!extort) os::set_done(*p.head);
      return;
  }
}

// Takes the squad to the order's target and makes one bribe. Kinds 15, 24, 25 and 35 are visited
// by phases 0 to 3 here; kind 16 is handed to the meeting functions, and for other kinds the order
// is skipped.
void bribe_step(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (!p.head) return;
  if (os::has(*p.head, fl::DONE)) {
    if (order_steps::squad_ready(w, p.id)) order_steps::next_order(p, w, run);
    return;
  }
  const Target t = target_of(w, p.id);
  const std::uint16_t d = act_duration(w, 17);
  const bool speak = is_local(w, my_gang(w, p.id));
  switch (os::phase(*p.head)) {
    case 0:
      if (!order_steps::squad_ready(w, p.id)) return order_steps::push_stop_wait(p, w, run);
      if (t.present && face_to_face(t.kind)) {
        walk_to(p, w, run, actor_place(w, *t.id));
        if (p.head) os::set_phase(*p.head, 1);
        return;
      }
      if (t.present && t.kind == 16) return order_chain::meet_start(p, w, run, *t.id);
      return order_steps::next_order(p, w, run);
    case 1:
      // Tested by id and not by presence, so a meeting already under way learns of a dead target
      // through an empty one.
      if (t.id && t.kind == 16) {
        if (!order_steps::squad_ready(w, p.id)) return order_steps::push_stop_wait(p, w, run);
        return order_chain::meet_step(p, w, run, t.present ? t.id : std::nullopt, false);
      }
      if (!t.id || !face_to_face(t.kind)) return order_steps::next_order(p, w, run);
      if (!order_steps::squad_ready(w, p.id)) return order_steps::push_stop_wait(p, w, run);
      if (way_clear(p, w, run, t.present, *t.id)) return go_in(p, w, run, 10);
      people::sounds::human_say1(w, speak, p.id, p.pos, PHRASE_NO);
      report_failed(w, p, os::gang_slot(p));
      return os::set_done(*p.head);
    case 2:
      os::set_flags(*p.head, static_cast<std::uint16_t>((os::flags(*p.head) & ~(fl::PHASE | fl::DONE)) | (3u << 10)));
      squad::enter(p, w, run);
      return;
    case 3: {
      if (p.head->countdown == static_cast<std::int16_t>(d)) {
        bool a = false;
        if (t.present) {
          a = bribe_act(p, w, run, *t.id);
          bribe_speech(w, p, speak, true, *t.id, a);
        } else {
          bribe_speech(w, p, speak, false, 0, false);
        }
        // After a refusal the done flag is set with the countdown still running; the next pass
        // leaves by the test at the top.
        if (!a) {
          report_failed(w, p, os::gang_slot(p));
          os::set_done(*p.head);
        }
      }
      if (p.head->countdown > 0) return count_down(w, p);
      return os::set_flags(*p.head, static_cast<std::uint16_t>((os::flags(*p.head) & ~fl::PHASE) | (4u << 10) | fl::DONE));
    }
    default: return os::set_done(*p.head);
  }
}

// Has two forms that share phase 2. With a living target it works like the bribe, one visit and
// one act; without one it goes round the area grid with pick_tile. A target that dies on the way
// is dropped here, which moves the order over to the second form.
void intimidate_step(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (!p.head) return;
  std::optional<ObjId> target = world::person_links::route_target_of(w, p.id);
  if (target && w.is_dead(*target)) target.reset();
  if (os::has(*p.head, fl::DONE)) {
    if (order_steps::squad_ready(w, p.id)) order_steps::next_order(p, w, run);
    return;
  }
  const std::uint16_t time = act_duration(w, 19);
  const bool speak = is_local(w, my_gang(w, p.id));
  const std::uint8_t tk = target ? entity_kind(w, *target) : 0;
  const std::uint16_t ph = os::phase(*p.head);
  const auto done_in_phase = [&](std::uint16_t phase) {
    os::set_flags(*p.head, static_cast<std::uint16_t>((os::flags(*p.head) & ~fl::PHASE) | (phase << 10) | fl::DONE));
  };
  if (ph == 2) {
    os::keep_with_phase(*p.head, 0x003F | fl::SILENT | fl::WAIT | fl::PUBLIC | fl::PLAN_END, 3);
    squad::enter(p, w, run);
    return;
  }
  if (ph > 3) return os::set_done(*p.head);
  if (target) {
    switch (ph) {
      case 0:
        if (!order_steps::squad_ready(w, p.id)) return order_steps::push_stop_wait(p, w, run);
        if (face_to_face(tk)) {
          walk_to(p, w, run, actor_place(w, *target));
          if (p.head) os::set_phase(*p.head, 1);
          return;
        }
        if (tk == 16) return order_chain::meet_start(p, w, run, *target);
        return order_steps::next_order(p, w, run);
      case 1:
        if (tk == 16) {
          if (!order_steps::squad_ready(w, p.id)) return order_steps::push_stop_wait(p, w, run);
          return order_chain::meet_step(p, w, run, target, true);
        }
        if (!face_to_face(tk)) return order_steps::next_order(p, w, run);
        if (!order_steps::squad_ready(w, p.id)) return order_steps::push_stop_wait(p, w, run);
        if (way_clear(p, w, run, true, *target)) return go_in(p, w, run, 10);
        people::sounds::human_say1(w, speak, p.id, p.pos, PHRASE_NO);
        report_failed(w, p, os::gang_slot(p));
        return os::set_done(*p.head);
      // Phase 3, since 2 and values above 3 have left already.
      default:
        if (p.head->countdown == static_cast<std::int16_t>(time)) {
          const bool a = intimidate_act(p, w, run, *target);
          intimidate_speech(w, p, speak, true, *target, a);
          if (!a) os::set_done(*p.head);
        }
        if (p.head->countdown <= 0) return done_in_phase(4);
        return count_down(w, p);
    }
  }
  switch (ph) {
    case 0: {
      if (!order_steps::squad_ready(w, p.id)) return order_steps::push_stop_wait(p, w, run);
      const auto t = pick_tile(w, *run.tables.map, p, 19);
      world::destination(*p.head) = t;
      if (same_place(t, p.pos)) return done_in_phase(3);
      walk_to(p, w, run, t);
      if (p.head) os::set_phase(*p.head, 1);
      return;
    }
    case 1: {
      if (!order_steps::squad_ready(w, p.id)) return order_steps::push_stop_wait(p, w, run);
      if (way_clear(p, w, run, false, 0)) return go_in(p, w, run, 10);
      people::sounds::human_say1(w, speak, p.id, p.pos, PHRASE_NO);
      const std::uint8_t k = kind(w, p.pos.x, p.pos.y);
      if (const auto cell = idx(w, p.pos.x, p.pos.y); cell && k >= 1 && k <= 11)
        set_flags(w, cell->first, cell->second, static_cast<std::uint16_t>(flags(w, cell->first, cell->second) | 0x002));
      os::set_flags(*p.head, static_cast<std::uint16_t>(os::flags(*p.head) & ~(fl::PHASE | fl::DONE)));
      return;
    }
    default: {
      // Here the time runs out first and the act follows, the reverse of the form with a target.
      // The countdown is then wound up and phase 0 looks for the next building.
      if (p.head->countdown > 0) return count_down(w, p);
      const auto at = world::destination(*p.head);
      if (w.on_map(at.x, at.y) && business_kind(kind(w, at.x, at.y)))
        if (const auto c = map::tile_virtuals::controller_depth(w, *run.tables.map, at.x, at.y, 8); c && *c < w.objects.size()) {
          const bool a = intimidate_act(p, w, run, *c);
          intimidate_speech(w, p, speak, true, *c, a);
        }
      os::set_phase(*p.head, 0);
      p.head->countdown = static_cast<std::int16_t>(time);
      return;
    }
  }
}

}  // namespace sim::orders::business

// ---- assault and kill ----

namespace sim::orders::business {

namespace {

constexpr std::uint64_t PHRASE_NO_PLEASE = 0x300002D01, PHRASE_NO_WAY = 0x400004601;

std::uint8_t fists(const world::World& w, ObjId id) { return fight::skill(w, id, 1); }

bool local_squad(const world::World& w, ObjId id) {
  const auto gang = world::person_links::gang_of(w, id);
  return gang && gang == world::player_pointer::local_gang(w);
}

void sound(world::World& w, const world::Person& p, std::uint8_t kind) {
  people::sounds::play_kind(w, people::goals::fine_x(p.pos), people::goals::fine_y(p.pos), kind);
}

// A business owner beaten up at his business: it changes hands as after an
// intimidation, unless another gang holds the building.
void owner_beaten(world::World& w, const world::Person& p, ObjId victim, std::optional<ObjId> gang) {
  const auto& v = w.obj(victim);
  const auto* a = v.data.actor();
  const auto* e = v.data.entity();
  if (!a || !e || e->kind != 15) return;
  // The building is found from where the victim stands, so a beating away from a kind 1 to 10 tile
  // changes no business and leaves his feelings alone.
  const std::int32_t x = static_cast<std::int16_t>(a->spot_x.v), y = static_cast<std::int16_t>(a->spot_y.v);
  const auto at = idx(w, x, y);
  if (!at) return;
  const auto* b = w.game.city.blocks.get(at->first);
  if (!b || at->second >= b->tiles.size()) return;
  const std::uint8_t k = b->tiles[at->second].base.own_kind;
  if (k < 1 || k > 10) return;
  const std::uint32_t anchor = map::block_owner::anchor_cell(*b, at->second);
  const std::uint8_t g = os::gang_slot(p);
  const auto owner = map::tile_controller::owner_of(w, at->first, anchor);
  // Writes the word at the anchor and keeps the other bits: 0x7EF leaves out bit 4 and 0x7FB bit
  // 2, which the second argument then sets.
  auto flags = [&](std::uint16_t keep, std::uint16_t set) {
    auto& t = w.game.city.blocks.get_mut(at->first)->tiles[anchor];
    if (auto* bld = economy::buildings::building_of(t.body))
      bld->bits_38_b = static_cast<std::uint16_t>((bld->bits_38_b & keep) | set);
  };
  if (!owner || (gang && owner == gang)) {
    if (g < people::gang_slot_width(w)) {
      auto* va = w.obj_mut(victim).data.actor();
      va->hostility[g] = static_cast<std::uint8_t>(std::max(0, va->hostility[g] - 32));
      va->fear[g] = static_cast<std::uint8_t>(std::min(255, va->fear[g] + 32));
    }
    flags(0x7EF, 0x010);
    map::tile_controller::set_owner(w, at->first, anchor, gang.has_value(), gang.value_or(0));
    set_known(w, at->first, anchor, g, 0);
  } else {
    flags(0x7FB, 0x004);
    if (local_squad(w, p.id)) set_known(w, at->first, anchor, g, 2);
  }
}

}  // namespace

// The order matters to assault_strength, which weighs the first three values by position. The
// generator is passed along, so the number of values can affect later draws.
void assault_sort(std::vector<std::uint8_t>& values, core::rng::GameRng& rng) {
  plans::arm_sort(values, rng, 0, [](int, std::uint8_t pivot, std::uint8_t e) { return e > pivot ? 1 : e < pivot ? -1 : 0; });
}

// The leader counts in full and the first three members for a half, a quarter and an eighth. With
// 80 and members at 60, 40 and 20 the sum is 640 + 240 + 80 + 20 = 980, giving 122. Without
// members it is the leader's value alone.
std::uint8_t assault_strength(std::uint8_t a, const std::vector<std::uint8_t>& v, std::size_t n) {
  if (n == 0) return a;
  std::uint32_t sum = 8u * a;
  const std::uint32_t weights[] = {4, 2, 1};
  for (std::size_t i = 0; i < 3 && i < n && i < v.size(); ++i) sum += weights[i] * v[i];
  return static_cast<std::uint8_t>(sum / 8);
}

// A quarter of the aim of police and FBI people, so 100 counts as 25; other classes give 0.
std::uint8_t officer_fight_value(const world::World& w, world::object::ObjId officer) {
  namespace rec = formats::save::objects::person;
  using world::object::Class;
  const auto& o = w.obj(officer);
  const rec::Type11* police = nullptr;
  const rec::Type13* fbi = nullptr;
  if (o.cls == Class::Policeman || o.cls == Class::PoliceSquad) police = o.data.part<rec::Type11>();
  if (o.cls == Class::FbiAgent || o.cls == Class::FbiLeader) fbi = o.data.part<rec::Type13>();
  if (police) return static_cast<std::uint8_t>(police->aim >> 2);
  if (fbi) return static_cast<std::uint8_t>(fbi->aim >> 2);
  return 0;
}

// Weighs the squad's fists against the victim's defence; the squad has to be strictly stronger.
// Winning can change the hold on an owner's business through owner_beaten, losing passes the
// victim to tip.
bool assault_act(world::Person& p, world::World& w, people::PeopleRun& run, ObjId victim) {
  std::optional<ObjId> gang;
  // A dead gang counts as none, so no business is put in its name.
  if (const auto g = world::person_links::gang_of(w, p.id); g && !w.is_dead(*g)) gang = g;
  const auto members = os::squad(w, p.id);
  std::vector<std::uint8_t> v;
  for (ObjId m : members) v.push_back(m < w.objects.size() ? fists(w, m) : 0);
  assault_sort(v, w.rng);
  const std::uint8_t strength = assault_strength(fists(w, p.id), v, members.size());
  const auto* e = w.obj(victim).data.entity();
  const std::uint8_t type = e ? e->kind : 0;
  // Officers of kinds 17 to 20 defend by aim, kinds 28, 29 and 31 by fists, and others by this
  // fixed 16.
  std::uint8_t defence = 16;
  if (type >= 17 && type <= 20) defence = officer_fight_value(w, victim);
  else if (type == 28 || type == 29 || type == 31) defence = fists(w, victim);
  const bool local = local_squad(w, p.id);
  if (strength > defence) {
    owner_beaten(w, p, victim, gang);
    sound(w, p, 3);
    people::sounds::human_say1(w, local, p.id, p.pos, PHRASE_NO_PLEASE);
    return true;
  }
  combat::crime_commit::tip(p, w, run, victim);
  people::sounds::human_say1(w, local, p.id, p.pos, PHRASE_NO_WAY);
  return false;
}

// Kills without a test of strength, so the result is true. The death comes before commit_crime, so
// the crime code works on a victim for whom die has already run.
bool kill_act(world::Person& p, world::World& w, people::PeopleRun& run, ObjId victim) {
  people::sounds::human_say1(w, local_squad(w, p.id), p.id, p.pos, PHRASE_NO_PLEASE);
  people::hood_goals::die(w, run, victim);
  combat::crime_commit::commit_crime(p, w, run, true, victim);
  sound(w, p, 6);
  return true;
}

}  // namespace sim::orders::business
