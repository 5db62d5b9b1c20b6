/*
 * Steps an explore order through phases kept in the order head. Phase 0 picks a tile and starts
 * the walk, phase 1 checks that the squad can get in, phase 2 enters, and phase 3 runs out a
 * countdown and records the building and its controller before going back to 0. When the picked
 * tile is the leader's own position there is nothing left to do, and the order ends through phase
 * 4. The helpers write what was learned into the world, and into the leader's working copy when he
 * is the controller himself.
 */
#include "sim/orders/explore/order_explore.hpp"

#include "sim/map/gang_bits/wide.hpp"
#include "sim/map/territory.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/orders/business/order_business.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/orders/order_wait.hpp"
#include "sim/orders/squad/squad_enter.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/sounds.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::orders::explore {

namespace {

namespace fl = world::order_flags;
namespace os = order_state;
namespace ob = business;
using world::object::Class;
using world::object::ObjId;

constexpr std::uint8_t EXPLORE = 12;

// (block, cell) of an on-map tile whose kind byte is in lo..hi.
std::optional<std::pair<std::uint32_t, std::uint32_t>> tile_in(const world::World& w, std::int32_t x, std::int32_t y,
                                                               std::uint8_t lo, std::uint8_t hi) {
  // An off-map tile gives no result, so the block and cell are worked out just for tiles that
  // exist.
  if (!w.on_map(x, y)) return std::nullopt;
  const std::uint8_t k = ob::kind(w, x, y);
  if (k < lo || k > hi) return std::nullopt;
  return std::pair{static_cast<std::uint32_t>(world::block_index(x, y, w.city_width())), static_cast<std::uint32_t>(world::tile_in_block(x, y))};
}

// The fifth skill byte of a squad leader, lieutenant or hood; other classes count as 0.
std::uint8_t stealth(const world::World& w, ObjId id) {
  const Class c = w.obj(id).cls;
  if (c != Class::Gangster && c != Class::Lieutenant && c != Class::Hood) return 0;
  const auto* h = w.obj(id).data.part<formats::save::objects::person::Hood>();
  return h ? h->skills[4] : 0;
}

}  // namespace

void mark_controller(world::Person& p, world::World& w, bool is_object, ObjId c, std::uint8_t g) {
  // Callers without a controller pass is_object false with id 0, so object 0 is not marked by
  // mistake.
  if (!is_object || c >= w.objects.size()) return;
  const auto* e = w.obj(c).data.entity();
  if (!e || (e->kind != 0x1C && e->kind != 0x1E)) return;
  // Slots 0 to 3 have their bits in the hood flags, handled below; higher slots go through the
  // wide marks.
  if (g > 3) return map::gang_bits::hood_mark(w, c, g);
  const Class k = w.obj(c).cls;
  if (k < Class::Accountant || k > Class::Lieutenant) return;
  // Slot 2, for example, sets bit 10 (0x400).
  if (auto* hb = w.obj_mut(c).data.part<formats::save::objects::person::HoodBase>()) hb->flags |= 1u << (8 + g);
  // The explorer may be the controller himself, so his working copy gets the same bit as the
  // world's record.
  if (c == p.id) p.hood_flags |= 1u << (8 + g);
}

void big_building(world::Person& p, world::World& w, std::uint8_t g) {
  // The middle of the 5 by 5 block: two tiles from its corner both ways, which is cell 2 + 5 * 2 =
  // 12.
  const std::int32_t cx = world::block_corner(p.pos.x) + 2, cy = world::block_corner(p.pos.y) + 2;
  if (!w.on_map(cx, cy)) return;
  const auto block = static_cast<std::uint32_t>(w.city_width() * (cy / 5) + world::block_of(cx));
  constexpr std::uint32_t CENTRE = 12;
  const auto* b = w.game.city.blocks.get(block);
  if (!b) return;
  const auto& t = b->tiles[CENTRE];
  const auto* k2 = std::get_if<formats::save::city::body::Kind2>(&t.body);
  if (!k2 || t.base.own_kind != 2) return;
  // The leader has to stand on the exact tile the building's record names; being in the same block
  // is not enough.
  if (p.pos.x != static_cast<std::int16_t>(k2->k2.rec_56.a) || p.pos.y != static_cast<std::int16_t>(k2->k2.rec_56.b))
    return;
  // Stealth and suspicion are added and must reach 61: 40 + 20 fails, 40 + 21 passes.
  if (stealth(w, p.id) + k2->k2.suspicion < 61) return;
  ob::set_gang_bit(w, block, CENTRE, g);
  std::uint32_t anchor = CENTRE;
  // For kinds 3 and 9 the tile names its anchor by column a and row b: a = 1, b = 3 gives cell 16.
  // Values outside 0 to 4 leave the centre as the anchor.
  if ((t.kind == 3 || t.kind == 9) && t.a >= 0 && t.a <= 4 && t.b >= 0 && t.b <= 4) anchor = static_cast<std::uint32_t>(t.a + 5 * t.b);
  const auto* link = w.tile_links.find(block, anchor);
  const auto owner = link ? link->controller.to() : std::nullopt;
  mark_controller(p, w, owner && *owner < w.objects.size(), owner.value_or(0), g);
}

void explore_step(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (!p.head) return;
  if (os::has(*p.head, fl::DONE)) return order_steps::next_order(p, w, run);
  const world::map::Map& map = *run.tables.map;
  const std::uint8_t g = os::gang_slot(p);
  switch (os::phase(*p.head)) {
    case 0: {
      // The phase stays as it is, so the same check is made again after the stop.
      if (!order_steps::squad_ready(w, p.id)) return order_steps::push_stop_wait(p, w, run);
      const auto t = ob::pick_tile(w, map, p, EXPLORE);
      world::destination(*p.head) = t;
      // pick_tile answers with the person's own position when no tile needs exploring; phase 4
      // then marks the order done and the following step moves to the next one.
      if (t.x == p.pos.x && t.y == p.pos.y && t.sx == p.pos.sx && t.sy == p.pos.sy) return os::set_phase(*p.head, 4);
      ob::walk_to_business(p, w, run, t);
      if (p.head) os::set_phase(*p.head, 1);
      return;
    }
    case 1: {
      if (!order_steps::squad_ready(w, p.id)) return order_steps::push_stop_wait(p, w, run);
      const auto at = world::destination(*p.head);
      // rivals_ok also marks the tile and its controller as known, so it runs just when the street
      // check has passed.
      if (ob::street_tile_near(w, run, g, at.x, at.y) && ob::rivals_ok(w, map, p, at.x, at.y)) {
        if (os::has(*p.head, fl::WAIT)) {
          // Cleared before waiting, so that a later pass through phase 1 goes on to the entry.
          os::set_flags(*p.head, static_cast<std::uint16_t>(os::flags(*p.head) & ~fl::WAIT));
          return order_wait::wait_order(p, w, run);
        }
        order_steps::walk_squad_n(p, w, run, -1);
        squad::arrival_alarm(p, w, run);
        if (p.head) os::set_phase(*p.head, 2);
        return;
      }
      people::sounds::human_say1(w, people::sounds::is_local(w, p.id), p.id, p.pos, people::sounds::phrase_code(4, 2));
      // The mark goes on the building where the leader stands, not on the order's destination.
      // Phase 0 then picks again.
      if (const auto here = tile_in(w, p.pos.x, p.pos.y, 1, 11))
        ob::set_flags(w, here->first, here->second,
                      static_cast<std::uint16_t>(ob::flags(w, here->first, here->second) | 0x002));
      return os::set_phase(*p.head, 0);
    }
    case 2:
      // Phase 3 is set before entering, so the order already points at the learning step while the
      // squad goes in.
      os::set_flags(*p.head, static_cast<std::uint16_t>((os::flags(*p.head) & ~(fl::PHASE | fl::DONE)) | (3u << 10)));
      squad::enter(p, w, run);
      return;
    case 3: {
      // The count drops by the game speed and may pass below 0: from 5 at speed 3 it goes to 2,
      // then -1, and the step after that learns the building.
      if (p.head->countdown > 0) {
        p.head->countdown = static_cast<std::int16_t>(p.head->countdown - w.speed);
        return;
      }
      if (const auto here = tile_in(w, p.pos.x, p.pos.y, 1, 11)) {
        ob::set_gang_bit(w, here->first, here->second, g);
        const auto c = map::tile_virtuals::controller_depth(w, map, p.pos.x, p.pos.y, 8);
        mark_controller(p, w, c && *c < w.objects.size(), c.value_or(0), g);
        big_building(p, w, g);
      }
      // Set after the learning, so this duration is for the next pass through phase 3, not this
      // one.
      p.head->countdown = static_cast<std::int16_t>(ob::act_duration(w, p.head->order_type));
      // Marks the leader's tile in the order's own grid; negative coordinates are ruled out before
      // the unsigned comparison.
      auto& grid = p.head->grid_38;
      if (p.pos.x >= 0 && p.pos.y >= 0 && static_cast<std::uint32_t>(p.pos.x) < grid.w &&
          static_cast<std::uint32_t>(p.pos.y) < grid.h)
        map::territory::set_cell(grid, p.pos.x, p.pos.y);
      return os::set_phase(*p.head, 0);
    }
    default: return os::set_done(*p.head);
  }
}

}  // namespace sim::orders::explore
