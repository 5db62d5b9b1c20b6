/*
 * Decides whether a gang slot can enter a building from the street, whether it controls the
 * building, and whether a failed order is logged. The entry test sorts tiles by kind and position
 * in their 5 by 5 block, then leaves the answer to a door or building scan. Those scans are handed
 * the world's generator, so an extra or skipped call can shift later random results. The control
 * test takes the world as const.
 */
#include "sim/orders/order_business.hpp"

#include "base/fatal.hpp"
#include "sim/ai/gang_ai_handlers7.hpp"
#include "sim/ai/gang_ai_recruit.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/map/behaviour/street_map.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/news/message_log.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/map.hpp"

namespace sim::orders::order_business {

void step(world::Person&, world::World&, people::PeopleRun&, std::uint8_t) { base::not_built("sim::orders::order_business::step"); }
void bribe_step(world::Person&, world::World&, people::PeopleRun&) { base::not_built("sim::orders::order_business::bribe_step"); }
void intimidate_step(world::Person&, world::World&, people::PeopleRun&) { base::not_built("sim::orders::order_business::intimidate_step"); }

}  // namespace sim::orders::order_business

namespace sim::orders::order_business {

namespace os = order_state;

bool street_tile_near(world::World& w, const people::PeopleRun& run, std::uint8_t g, std::int32_t x, std::int32_t y) {
  const world::map::Map& map = *run.tables.map;
  map::behaviour::MapStreets s(map);
  const auto v = s.tile(x, y);
  if (!v || v->low_bits != 0 || v->kind < 1 || v->kind > 10 || (v->bits & 0x480) != 0) return false;
  const auto links = w.tile_links.link_map();
  const auto* t = map.tile(x, y);
  if (v->kind == 1 && (t->flags28 & 0x10) != 0 && !map::path::has_door_street(map, x, y)) {
    // Integer division finds the block's first tile: x = 13 gives bx = 10, to which the ring
    // offsets are added.
    const std::int32_t bx = x / 5 * 5, by = y / 5 * 5;
    for (const auto& d : ai::gang_ai_recruit::INNER_RING) {
      const std::int32_t cx = bx + d[0], cy = by + d[1];
      if (!map::path::has_door_street(map, cx, cy) || !ai::gang_ai_recruit::tile_of_gang(w, *links, cx, cy, g)) continue;
      const auto cv = s.tile(cx, cy);
      // The first ring tile with a street door and the gang's ownership decides; if its scan
      // fails, later ones are not tried.
      return cv && map::behaviour::door_scan(w.rng, s, *cv, cx, cy);
    }
    return false;
  }
  // Remainder 2 on both axes is the block's centre, such as (12, 7).
  if (x % 5 == 2 && y % 5 == 2) {
    if (v->kind != 2)
      return ai::gang_ai_recruit::centre_search(
          w.rng, s, [&](std::int32_t cx, std::int32_t cy) { return ai::gang_ai_recruit::tile_of_gang(w, *links, cx, cy, g); },
          x, y);
    const auto mv = s.tile(v->main.first, v->main.second);
    return mv && map::behaviour::door_scan(w.rng, s, *mv, v->main.first, v->main.second);
  }
  return map::behaviour::building_enterable(w.rng, s, x, y);
}

bool controlled_by(const world::World& w, const world::map::Map& map, std::int32_t x, std::int32_t y, std::uint8_t g) {
  const auto kind = map::tile_virtuals::kind_20(w, x, y);
  if (!kind || *kind < 1 || *kind > 10) return false;
  const auto c = map::tile_virtuals::controller_depth(w, map, x, y, 8);
  // The index must be checked before w.obj uses it.
  if (!c || *c >= w.objects.size()) return false;
  const auto* e = w.obj(*c).data.entity();
  if (!e || (e->kind != 28 && e->kind != 29 && e->kind != 30 && e->kind != 31)) return false;
  return ai::gang_ai_handlers7::controller_gang(w, world::object::To{*c}) == g;
}

void report_failed(world::World& w, const world::Person& p, std::uint8_t g) {
  // A missing head order must return here, because the next lines dereference it.
  if (g == os::NO_GANG || !p.head) return;
  if (!os::has(*p.head, plans::flags::PLANNED | plans::flags::SILENT)) return;
  news::message_log::order_report(w, 8, p.id, g, os::pos_of(p), p.head->f_10);
}

}  // namespace sim::orders::order_business
