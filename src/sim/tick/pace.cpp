/*
 * Applies a pace, a halt or a release to a gang leader and then to the people in its "hoods" list,
 * and finds the gang base nearest to a position. The leader is the caller's working Person,
 * changed in place, while each squad member is loaded as a copy, changed and stored back. A
 * release clears the follower state, asks gang_nearest_base for a destination and starts the
 * return order through world::calls().
 */
#include "sim/tick/pace.hpp"

#include <cmath>
#include <string_view>
#include <vector>

#include "base/fatal.hpp"
#include "sim/map.hpp"
#include "sim/patrol/officer/links.hpp"
#include "sim/tick/order_steps4.hpp"
#include "sim/tick/people/gang_ticks.hpp"
#include "sim/tick/people/person.hpp"
#include "sim/tick/people/services.hpp"
#include "sim/world/calls.hpp"
#include "sim/world/world.hpp"

namespace sim::tick::pace {

namespace {

// One axis in fine units, so that differences between positions on two tiles can be taken
// directly.
std::int32_t fine(std::int32_t tile, std::int32_t offset) { return tile * behaviour::FINE + offset; }

constexpr std::uint32_t FOLLOWER = 0x80;
constexpr std::uint8_t ORDER_RETURN = 16;

// The ids are copied because the loops over them load and store people through the world, which
// could change the list being walked.
std::vector<world::object::ObjId> list_copy(const world::World& w, world::object::ObjId id, std::string_view field) {
  const auto l = w.obj(id).child_list(field);
  return {l.begin(), l.end()};
}

void set_pace(people::Person& p, const people::PeopleRun& run, std::uint8_t v) {
  // The animation depends on the pace as well as on f_58, so the two are set together.
  p.f_11 = v;
  p.anim = static_cast<std::uint8_t>(people::anim_index(run.tables.anim_index, p.f_58, v));
}

// A stand of `ticks` ticks with the tag byte.
goals::Goal wait_goal(std::uint16_t ticks, std::uint8_t tag) {
  // The fill wipes everything make wrote, so the kind has to be put back at byte 5 before the
  // ticks and the tag go in.
  goals::Goal g = goals::Goal::make(goals::kind::STAND);
  g.raw.fill(0);
  g.raw[5] = goals::kind::STAND;
  g.set_u16(8, ticks);
  g.set_u8(10, tag);
  return g;
}

}  // namespace

void slot_138(people::Person& p, world::World& w, people::PeopleRun& run) {
  switch (p.kind) {
    case 0x1C:
    case 0x1F: gangster_pace(p, w, run); return;
    case 0x1D: hood_keep_pace(p, w, run); return;
    default:
      // Other kinds have no pacing step; the call is only noted, and only when run.stubs is set.
      if (run.stubs) run.stubs->hit(NOTE_NO_SLOT);
  }
}

void gangster_pace(people::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::tick::pace::gangster_pace");
}
void hood_keep_pace(people::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::tick::pace::hood_keep_pace");
}

void squad_action(people::Person& p, world::World& w, people::PeopleRun& run, std::uint32_t value) {
  // Only the low byte counts: 0x102 sets pace 2.
  const auto v = static_cast<std::uint8_t>(value);
  set_pace(p, run, v);
  for (world::object::ObjId id : list_copy(w, p.id, "hoods")) {
    auto m = run.load(w, id);
    if (!m) continue;
    set_pace(*m, run, v);
    run.store(w, *m);
  }
}

void squad_stop(people::Person& leader, world::World& w, people::PeopleRun& run, std::uint8_t tag,
                std::uint16_t ticks) {
  // The leader's tile decides for the whole squad: when it is off the pavement nobody halts.
  if (!run.tables.map->on_pavement(leader.pos.x, leader.pos.y, leader.pos.f_4, leader.pos.f_5)) return;
  auto halt = [&](people::Person& p) {
    // A person without a route head gets a fresh one, which uses up one route number. The wait
    // goes in front, so the goals already there stay behind it.
    if (!p.head) p.head = people::fresh_route_head(people::new_order(run));
    p.goals.push_front(wait_goal(ticks, tag));
    world::calls().hood_start_goal(p, w, run);
  };
  halt(leader);
  for (world::object::ObjId id : list_copy(w, leader.id, "hoods")) {
    auto m = run.load(w, id);
    if (!m) continue;
    halt(*m);
    run.store(w, *m);
  }
}

void release(people::Person& p, world::World& w, people::PeopleRun& run) {
  // The link and the FOLLOWER bit are cleared first, for leader and squad, so they are gone even
  // if no return order can be given below.
  patrol::officer::set_link(w, p.id, "+0xA4", std::nullopt);
  p.flags64 &= ~FOLLOWER;
  for (world::object::ObjId id : list_copy(w, p.id, "hoods")) {
    auto m = run.load(w, id);
    if (!m) continue;
    m->flags64 &= ~FOLLOWER;
    run.store(w, *m);
  }
  order_steps4::clear_queue_88(w, p.id);
  std::optional<behaviour::Pos> base;
  if (auto gang = w.obj(p.id).link("+0x74"); gang && gang->to())
    base = gang_nearest_base(w, *gang->to(), behaviour::Pos::from_saved(p.pos));
  // Without a route head or a base the release ends here, with the queue cleared but the goals
  // kept.
  if (!p.head || !base) {
    if (run.stubs) run.stubs->hit(NOTE_RELEASE);
    return;
  }
  // The head must hold the new order before copy_order_to_squad runs, since that call gets this
  // person. The goals are emptied so that hood_start_goal begins from the order alone.
  p.head->f_10 = ORDER_RETURN;
  p.head->pos_14 = base->to_saved();
  p.goals.clear();
  world::calls().copy_order_to_squad(p, w, run);
  world::calls().hood_start_goal(p, w, run);
}

std::int32_t fine_distance(std::int32_t dx, std::int32_t dy) {
  // The squares are 32-bit, so dx and dy must stay within 46340 either way; the sum is taken in
  // double and cannot overflow. Offsets 3 and 4 give 5, while 2 and 2 give 2.
  const std::int32_t x2 = dx * dx, y2 = dy * dy;
  return static_cast<std::int32_t>(std::sqrt(static_cast<double>(x2) + static_cast<double>(y2)));
}

std::optional<behaviour::Pos> gang_nearest_base(const world::World& w, world::object::ObjId gang,
                                                const behaviour::Pos& pos) {
  const world::GangSlot* slot = nullptr;
  for (const auto& s : w.gang_slots)
    if (s.gang == gang) {
      slot = &s;
      break;
    }
  if (slot == nullptr || gang >= w.objects.size() || w.obj(gang).cls != world::object::Class::Gang) return std::nullopt;
  const auto* e = w.obj(gang).data.entity();
  // The gang's own position is the first candidate, so a base tile wins only when strictly nearer,
  // and of two equally near tiles the earlier one stays.
  behaviour::Pos best = e ? behaviour::Pos::from_saved(e->pos) : behaviour::Pos::none();
  auto distance = [&](const behaviour::Pos& p) {
    return fine_distance(fine(p.x, p.sx) - fine(pos.x, pos.sx), fine(p.y, p.sy) - fine(pos.y, pos.sy));
  };
  std::int32_t best_d = distance(best);
  const std::int32_t width = w.city_width();
  for (const auto& t : slot->tiles.tiles_1fc) {
    const auto x = static_cast<std::int16_t>(t.x), y = static_cast<std::int16_t>(t.y);
    if (!w.on_map(x, y)) continue;
    // Blocks are 5 by 5 tiles, stored row by row. Tile x = 12, y = 7 lies in block 1 * width + 2,
    // at tile 2 * 5 + 2 = 12 inside it.
    const std::size_t block = static_cast<std::size_t>(y / 5) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x / 5);
    if (block >= w.game.city.blocks.size()) continue;
    const auto& tile = w.game.city.blocks[block].tiles[static_cast<std::size_t>(y % 5 * 5 + x % 5)];
    const auto* k2 = std::get_if<formats::save::city::body::Kind2>(&tile.body);
    if (k2 == nullptr || k2->k2.b_54 != 10) continue;
    const auto here = behaviour::Pos::centre(x, y);
    const std::int32_t d = distance(here);
    if (d < best_d) {
      best = here;
      best_d = d;
    }
  }
  return best;
}

}  // namespace sim::tick::pace
