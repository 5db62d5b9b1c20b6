/*
 * Holds back trams that wait off the map to enter, and turns trams round at the end of their line.
 * Both jobs share one queue per line and direction, kept as links of the world. Before the drive,
 * pre finds the tram ahead in that queue and measures the gap to it; after the drive, post moves a
 * reversing tram's entry to the queue of its new direction. Queue order is the order of the links,
 * not that of the place numbers.
 */
#include "sim/vehicles/tram/tram.hpp"

#include <algorithm>

#include "sim/people/tick_state.hpp"
#include "sim/world/world.hpp"
#include "sim/world/block_grid.hpp"

namespace sim::vehicles::tram {

using world::object::Class;
using world::object::Link;
using world::object::ObjId;

namespace {

constexpr std::string_view QUEUE_LINK = world::link_names::PLAYERS;

// Queue key of a facing: vertical 0 and 1, horizontal 2 and 3.
std::uint32_t key_of(std::uint8_t facing) {
  // Swaps the two middle facings so that key < 2 means vertical: facing 0 gives 0, 2 gives 1, 1
  // gives 2 and 3 gives 3.
  static constexpr std::uint32_t KEYS[4] = {0, 2, 1, 3};
  return KEYS[facing & 3];
}

bool queue_link(const Link& l, std::uint32_t line, std::uint32_t key) {
  return l.field == QUEUE_LINK && l.at[0] == line && l.at[1] == key;
}

// The far edge tiles: 200 and 160 for cities up to 40 by 32 blocks.
std::pair<std::int32_t, std::int32_t> far_edges(const world::map::Map& m) {
  auto [w, h] = m.rule_size();
  return {world::tiles_across(w), world::tiles_across(h)};
}

// The step along one axis that leads back onto the map. With a far edge of 200, x = -1 gives 1, x
// = 200 gives -1 and x = 57 gives 0.
std::int32_t inward(std::int32_t v, std::int32_t far) { return v == -1 ? 1 : v == far ? -1 : 0; }

}  // namespace

std::vector<ObjId> queue(const world::World& w, std::uint32_t line, std::uint32_t key) {
  std::vector<ObjId> out;
  for (const Link& l : w.game_links)
    if (queue_link(l, line, key))
      if (auto to = l.target.to()) out.push_back(*to);
  return out;
}

std::uint32_t queue_place(const world::World& w, std::uint32_t line, std::uint32_t key) {
  // The optional tells an empty queue from one whose largest place is 0: the first answers 0, the
  // second 1. Places freed in the middle are not reused, so 0, 1 and 4 give 5.
  std::optional<std::uint32_t> top;
  for (const Link& l : w.game_links)
    if (queue_link(l, line, key) && l.target.to()) top = std::max(top.value_or(0), l.at[2]);
  return top ? *top + 1 : 0;
}

bool pre(world::World& w, ObjId id, people::TickState& tick) {
  const auto* o = w.objects.get(id);
  if (!o || o->cls != Class::Tram) return true;
  const auto* tram = o->data.get<Class::Tram>();
  if (!tram) return true;
  const auto& v = tram->base;
  if (tick.map.on_map(v.base.pos.x, v.base.pos.y) || v.waypoints.empty()) return true;
  auto [fx, fy] = far_edges(tick.map);
  const auto& first = v.waypoints.front().head;
  // Only a tram about to drive inward is held. One on its way out has a first waypoint with
  // another direction and drives on.
  if (static_cast<std::int8_t>(first.dx) != inward(v.base.pos.x, fx) ||
      static_cast<std::int8_t>(first.dy) != inward(v.base.pos.y, fy))
    return true;
  const std::uint8_t facing = v.motion[2];
  if (facing > 3) return true;
  const std::uint32_t key = key_of(facing);
  const auto q = queue(w, tram->line, key);
  if (q.size() <= 1 || q.front() == id) return true;
  auto at = std::find(q.begin(), q.end(), id);
  // The queue has two entries or more here and another tram at its front, so both lookups stay in
  // range. A tram without an entry is measured against the last entry but one.
  const ObjId ahead = at == q.end() ? q[q.size() - 2] : *(at - 1);
  const auto* a = w.objects.get(ahead);
  if (!a || a->cls < Class::Tram || a->cls > Class::Car || !a->data.vehicle()) return true;
  const auto& own = v.base.pos;
  const auto& other = a->data.vehicle()->base.pos;
  auto diff = [](std::int16_t a, std::int16_t b) { return static_cast<std::int16_t>(a - b); };
  std::int16_t gap = 0;
  // The gap is positive when the other tram is ahead. Key 0 drives towards smaller y: at y 160
  // with the other at 130 the gap is 30 and the tram waits; at 128 it is 32 and it goes.
  // Horizontal keys need 40.
  switch (key) {
    case 0: gap = diff(own.y, other.y); break;
    case 1: gap = diff(other.y, own.y); break;
    case 2: gap = diff(other.x, own.x); break;
    default: gap = diff(own.x, other.x); break;
  }
  return gap >= (key < 2 ? 32 : 40);
}

void post(world::World& w, ObjId id, people::TickState& tick) {
  const auto* o = w.objects.get(id);
  if (!o || o->cls != Class::Tram || !o->data.get<Class::Tram>()) return;
  auto& tram = *w.obj_mut(id).data.get<Class::Tram>();
  auto& v = tram.base;
  const std::uint8_t facing = v.motion[2];
  // Facings 0 to 3 give 1, 2, 3 and 0. The facing is read before a reversal below, so the new
  // direction shows from the next call on.
  const auto anim = static_cast<std::uint8_t>(facing <= 3 ? (facing + 1) % 4 : facing == 255 ? 0 : facing - 3);
  v.base.heading = anim;
  v.base.back_heading = static_cast<std::uint8_t>(anim >= 2 ? anim - 2 : anim + 2);
  v.base.frame = 0;
  if (v.waypoints.empty() || v.waypoints.front().head.kind != 3 || facing > 3) return;
  // Reverse at the line's end off the map.
  auto& pos = v.base.pos;
  formats::save::objects::vehicle::Waypoint turn;
  turn.head.kind = 0;
  turn.f_08 = std::array<std::uint8_t, 2>{0, 0};
  std::uint8_t now = 0;
  // Copies pos.sx and pos.sy as they stand, so each case shifts the tram to its other lane (24 or
  // 72) before calling this.
  auto set = [&](std::int32_t x, std::int32_t y, std::int8_t dx, std::int8_t dy) {
    turn.head.pos = formats::save::objects::Pos{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), pos.sx, pos.sy};
    turn.head.dx = static_cast<std::uint8_t>(dx);
    turn.head.dy = static_cast<std::uint8_t>(dy);
  };
  switch (facing) {
    case 0:
      now = 2;
      pos.sx = 24;
      // Course words 2 and 3 are the signs of x and y travel; all ones is -1. Only the sign on the
      // driving axis changes.
      v.course.v[3] = 1;
      set(pos.x, world::tiles_across(tick.map.height), 0, 1);
      break;
    case 2:
      now = 0;
      pos.sx = 72;
      v.course.v[3] = 0xFFFFFFFFu;
      set(pos.x, -1, 0, -1);
      break;
    case 1:
      now = 3;
      pos.sy = 24;
      v.course.v[2] = 0xFFFFFFFFu;
      set(-1, pos.y, -1, 0);
      break;
    default:
      now = 1;
      pos.sy = 72;
      v.course.v[2] = 1;
      set(world::tiles_across(tick.map.width), pos.y, 1, 0);
      break;
  }
  v.motion[2] = now;
  // Goes in front of the kind 3 waypoint, which stays in the route. The front is then of kind 0,
  // so the next call does not turn the tram back.
  v.waypoints.insert(v.waypoints.begin(), turn);
  // Move its queue entry to the queue of the new direction.
  const std::uint32_t line = tram.line, old_key = key_of(facing), new_key = key_of(now);
  auto& links = w.game_links;
  for (std::size_t i = 0; i < links.size(); ++i) {
    const Link& l = links.links()[i];
    if (queue_link(l, line, old_key) && l.target.to() == std::optional<ObjId>(id)) {
      // Removal shifts the later links, so the loop ends here and the reference l is not used
      // again.
      links.remove(i);
      break;
    }
  }
  const auto q = queue(w, line, new_key);
  if (std::find(q.begin(), q.end(), id) != q.end()) return;
  links.push(Link{QUEUE_LINK, {line, new_key, queue_place(w, line, new_key)}, world::object::To{id}});
}

}  // namespace sim::vehicles::tram
