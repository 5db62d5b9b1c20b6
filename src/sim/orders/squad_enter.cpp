/*
 * Spreads an alarm over one tile or a square of tiles and delivers it to the people found there.
 * alarm_tile_mode is the centre: it decides whether the tile suits the mode, collects receivers,
 * and sends each message through handle_now or post_message. The area functions and arrival_alarm
 * only choose tiles, kind and mode for it.
 */
#include "sim/orders/squad_enter.hpp"

#include <algorithm>
#include <vector>

#include "base/fatal.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/law/patrol/officer/queue.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/people/actor_message.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/people/people_run.hpp"
#include "sim/vehicles/car_riders.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"

namespace sim::orders::squad_enter {

using world::World;
using world::object::Class;
using world::object::ObjId;

namespace {

// The record type byte of the object's common head; 0 without one.
std::uint8_t type_of(const World& w, ObjId id) {
  const auto* e = w.obj(id).data.entity();
  return e ? e->f_11 : 0;
}

bool person_class(const World& w, ObjId id) {
  const auto c = w.obj(id).cls;
  return c >= Class::Actor && c <= Class::T24;
}

// bits_24b must be 0 as well, so a person can fail this test without being dead to the world.
bool alive(const World& w, ObjId id) {
  if (id >= w.objects.size() || w.is_dead(id) || !person_class(w, id)) return false;
  const auto* a = w.obj(id).data.actor();
  return a && a->bits_24b == 0;
}

void add_unique(std::vector<ObjId>& list, ObjId id) {
  if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

}  // namespace

// Order matters: types 0x12 and 0x14 are handed on before the tests for self and alive. Types 0x1C
// and 0x1F collect messages in run.markers and get none when it is absent.
void post_message(World& w, people::PeopleRun& run, ObjId receiver, ObjId source, std::uint8_t kind) {
  const std::uint8_t t = type_of(w, receiver);
  if (t == 0x12 || t == 0x14) return law::patrol::officer::queue_message(w, receiver, source, kind);
  if (receiver == source || !alive(w, receiver)) return;
  if (t == 0x1C || t == 0x1F) {
    if (run.markers) run.markers->gangster_msgs[receiver].emplace_back(source, kind);
    return;
  }
  auto& o = w.obj_mut(receiver);
  // Only the link at index 0 is replaced, and f_4c is overwritten with it, so sender and kind
  // always belong to the same, latest message.
  std::erase_if(o.links, [](const world::object::Link& l) { return l.field == "+0x48" && l.at[0] == 0; });
  o.links.push_back(world::object::Link{"+0x48", {0, 0, 0}, world::object::To{source}});
  if (auto* a = o.data.actor()) a->f_4c = kind;
}

void handle_now(World& w, people::PeopleRun& run, ObjId receiver, ObjId source, std::uint8_t kind) {
  if (receiver == source || receiver >= w.objects.size() || w.is_dead(receiver)) return;
  // Type 0x0F has a message handler of its own; other types share the general one.
  if (type_of(w, receiver) == 0x0F) return people::actor_message::on_message_world(w, run, receiver, source, kind);
  people::messages::send(w, run, receiver, source, kind);
}

void alarm_tile_mode(World& w, people::PeopleRun& run, ObjId source, std::int16_t x, std::int16_t y, std::uint8_t kind,
                     std::uint8_t mode, bool immediately) {
  if (!w.on_map(x, y)) return;
  const auto k = run.tables.map ? map::tile_virtuals::kind_20_world(w, *run.tables.map, x, y)
                                : map::tile_virtuals::kind_20_world(w, x, y);
  // A missing kind becomes 255, which fits neither the building range nor street kind 0, so such a
  // tile raises nothing.
  const std::uint8_t kv = k.value_or(255);
  const bool building = kv >= 1 && kv <= 11;
  if (building ? (mode & BUILDING) == 0 : ((mode & STREET) == 0 || kv != 0)) return;
  const auto here = w.tile_people.at(x, y);
  if (!building && here.empty()) return;
  std::vector<ObjId> to;
  // In a building, types above 0x0F are taken. In the street the source is left out, and cars are
  // opened up to reach their passengers.
  for (ObjId id : std::vector<ObjId>(here.begin(), here.end())) {
    if (id >= w.objects.size() || w.is_dead(id) || !w.obj(id).data.entity()) continue;
    const std::uint8_t t = type_of(w, id);
    if (building) {
      if (t > 0x0F) to.push_back(id);
      continue;
    }
    if (id == source) continue;
    if (t > 0x0F) {
      to.push_back(id);
    } else if (t == 0x0C || t == 0x0D) {
      for (ObjId r : vehicles::car_riders::passengers(w, id))
        if (type_of(w, r) > 0x10) to.push_back(r);
    }
  }
  // The controller hears of an alarm in the building even when not found on the tile. This needs
  // the map table.
  if (building && run.tables.map)
    if (const auto c = map::tile_virtuals::controller_xy(w, *run.tables.map, x, y)) to.push_back(*c);
  for (ObjId r : to) {
    if (immediately) handle_now(w, run, r, source, kind);
    else post_message(w, run, r, source, kind);
  }
}

void alarm_area_mode(World& w, people::PeopleRun& run, ObjId source, const world::Pos& centre, std::int16_t radius,
                     std::uint8_t mode, std::uint8_t kind, bool immediately) {
  // The counters are 32 bits wide and the sums are narrowed only for the call. Radius 1 gives nine
  // tiles, column by column.
  for (std::int32_t dx = -radius; dx <= radius; ++dx)
    for (std::int32_t dy = -radius; dy <= radius; ++dy)
      alarm_tile_mode(w, run, source, static_cast<std::int16_t>(centre.x + dx), static_cast<std::int16_t>(centre.y + dy),
                      kind, mode, immediately);
}

void alarm_area(World& w, people::PeopleRun& run, ObjId source, const world::Pos& centre, std::int16_t radius,
                std::uint8_t mode, std::uint8_t kind) {
  // The false means queued: receivers are not made to react during the sweep.
  alarm_area_mode(w, run, source, centre, radius, mode, kind, false);
}

void arrival_alarm(const world::Person& p, World& w, people::PeopleRun& run) {
  // Kind 11 with both mode bits set, sent to the tile in pos_14; p.head must exist.
  alarm_tile_mode(w, run, p.id, p.head->pos_14.x, p.head->pos_14.y, 11, 3, false);
}

std::uint32_t enter(world::Person&, World&, people::PeopleRun&) { base::not_built("sim::orders::squad_enter::enter"); }

}  // namespace sim::orders::squad_enter
