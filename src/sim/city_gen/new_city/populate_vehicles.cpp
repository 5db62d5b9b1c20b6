/*
 * Turns bird flocks, tram starts and start vehicles into world objects. Each place function
 * prepares a record, overwrites the fields that the start decides, adds it to the world, lists its
 * id in a row of w.lists and returns the new ids in input order. The world is reindexed once after
 * each loop, not per object. Trams and start vehicles take their numbers from a counter owned by
 * the caller, so handing the same counter on keeps the numbers distinct.
 */
#include "base/fatal.hpp"
#include "sim/city_gen/new_city/populate.hpp"
#include "sim/city_gen/new_city/steps.hpp"
#include "sim/core/trig.hpp"
#include "sim/people/birds.hpp"
#include "sim/vehicles/vehicle_start.hpp"
#include "sim/world/world.hpp"

namespace sim::city_gen::new_city::populate {

namespace o = formats::save::objects;
using world::object::Class;

// ---- birds ----

namespace {

// Fills the fields that leaders and followers share. The kind is left to the callers, which take
// it from their prototype.
void bird_head(o::Entity& e, const ::sim::people::birds::Bird& b) {
  e.sprite = b.sprite;
  e.pos = o::Pos{b.x, b.y, b.sx, b.sy};
  e.heading = b.heading;
  e.frame = b.frame;
  e.back_heading = b.back;
  e.action = b.anim;
}

o::chunks::MarkerChain follower(const std::optional<::sim::people::birds::Bird>& b,
                                const std::optional<o::chunks::Marker>& proto) {
  o::chunks::MarkerChain chain;
  // A missing bird or prototype gives an empty chain, which is how a flock with fewer than two
  // followers is stored.
  if (!b || !proto) return chain;
  o::chunks::Marker m;
  bird_head(m.base, *b);
  m.base.kind = proto->base.kind;
  m.altitude = static_cast<std::uint32_t>(b->altitude);
  m.climb = static_cast<std::uint32_t>(b->climb);
  chain.v.push_back(m);
  return chain;
}

}  // namespace

std::vector<ObjId> place_birds(world::World& w, const Protos& protos,
                               std::span<const ::sim::people::birds::Flock> flocks) {
  std::vector<ObjId> made;
  if (!protos.junction) return made;
  for (const auto& f : flocks) {
    rec::Junction j = *protos.junction;
    const std::uint8_t kind = j.base.kind;
    bird_head(j.base, f.leader);
    j.base.kind = kind;
    j.altitude = static_cast<std::uint32_t>(f.leader.altitude);
    j.climb = static_cast<std::uint32_t>(f.leader.climb);
    j.dx = static_cast<std::uint32_t>(f.dx);
    j.dy = static_cast<std::uint32_t>(f.dy);
    j.b = follower(f.follower_1, protos.marker);
    j.c = follower(f.follower_2, protos.marker);
    const ObjId id = w.add_object(Class::Junction, std::move(j));
    w.lists.rows[2].push_back(id);
    made.push_back(id);
  }
  w.reindex();
  return made;
}

// ---- trams ----

std::vector<ObjId> place_trams(world::World& w, const Protos& protos, std::span<const steps::TramStart> starts,
                               std::uint32_t& number) {
  std::vector<ObjId> made;
  if (!protos.tram) return made;
  for (const auto& s : starts) {
    const std::uint32_t n = number++;
    rec::Tram t = *protos.tram;
    t.line = s.line;
    auto& v = t.base;
    v.base.pos = s.start;
    v.base.heading = v.base.back_heading = v.base.frame = v.base.action = 0;
    v.motion = {3, 3, 0, 0, 0, 0, 0, 0, 3};
    // The low four bits of the phase land in bits 1 to 4: phase 9 gives 18, and phase 17 wraps to
    // 2.
    v.flags = static_cast<std::uint8_t>((s.phase * 2) & 0x1E);
    v.state_bits = 0;
    v.pos = o::Pos{-1, -1, 0x30, 0x30};
    v.drive_plan.reset();
    // Going through a signed 32-bit value extends the sign, so a step of -1 becomes 0xFFFFFFFF in
    // the course words, while the waypoint below keeps it as the byte 0xFF.
    const auto dx = static_cast<std::uint32_t>(static_cast<std::int32_t>(s.dx));
    const auto dy = static_cast<std::uint32_t>(static_cast<std::int32_t>(s.dy));
    // A tram moves along one axis: 0x10000 goes in word 0 or 1 and the step in word 2 or 3, x
    // first. The last word holds the tram's number.
    const std::array<std::uint32_t, 8> words =
        s.dx != 0 ? std::array<std::uint32_t, 8>{0x10000, 0, dx, 0, 0, 0, 0, n}
                  : std::array<std::uint32_t, 8>{0, 0x10000, 0, dy, 0, 0, 0, n};
    v.course.v.assign(words.begin(), words.end());
    v.waypoints.clear();
    o::vehicle::Waypoint first;
    first.head.pos = s.end;
    first.head.dx = static_cast<std::uint8_t>(s.dx);
    first.head.dy = static_cast<std::uint8_t>(s.dy);
    first.f_08 = std::array<std::uint8_t, 2>{0, 0};
    o::vehicle::Waypoint last;
    last.head.pos = o::Pos{-1, -1, 0x30, 0x30};
    last.head.kind = 3;
    v.waypoints = {first, last};
    const ObjId id = w.add_object(Class::Tram, std::move(t));
    w.lists.rows[12].push_back(id);
    // The direction picks the slot: 2 for positive x, 3 for negative x, 1 for positive or zero y,
    // 0 for negative y.
    const std::uint32_t slot = s.dx != 0 ? (s.dx > 0 ? 2u : 3u) : (s.dy >= 0 ? 1u : 0u);
    // The new link's last index is the number of links already present for this line and slot.
    // Since each link is pushed inside the loop, a third tram on the same pair counts two and gets
    // index 2.
    std::uint32_t count = 0;
    for (const auto& l : w.game_links)
      if (l.field == world::link_names::PLAYERS && l.at[0] == s.line && l.at[1] == slot) ++count;
    w.game_links.push(world::object::Link{world::link_names::PLAYERS, {s.line, slot, count}, world::object::To{id}});
    made.push_back(id);
  }
  w.reindex();
  return made;
}

// ---- start vehicles ----

std::vector<ObjId> place_start_vehicles(world::World& w, std::span<const vehicles::vehicle_start::VehicleStart> starts,
                                        std::uint32_t& number,
                                        const std::function<std::size_t(std::uint16_t)>& doors) {
  std::vector<ObjId> made;
  const auto map = w.place_map_shared();
  const auto tables = core::trig::Tables::build();
  const std::span<const std::uint8_t> specs(w.chunk_values.chunk14_head);
  for (const auto& s : starts) {
    // Trucks read spec row 3, the same row as car kind 3. Rows are 11 bytes long, so car kind 6,
    // the highest accepted, needs chunk14_head to hold at least 6 * 11 + 11 = 77 bytes.
    std::size_t row = 3;
    if (s.truck == 0) {
      // A car kind above 6 is dropped before it uses up a number, so the result can be shorter
      // than starts.
      if (s.car_kind > 6) continue;
      row = s.car_kind;
    }
    o::vehicle::Vehicle v = vehicles::vehicle_start::new_truck(s.nibble, s.type);
    // The XOR gives kind 13 when truck is 0 and kind 12 when it is 1.
    v.base.kind = static_cast<std::uint8_t>(s.truck ^ 0x0D);
    const std::size_t len = doors ? doors(s.type) : 0;
    vehicles::vehicle_start::place_new_base(v, *map, tables, specs.subspan(row * 11, 11), s, number, len);
    ++number;
    ObjId id = 0;
    if (s.truck != 0) {
      id = w.add_object(Class::Truck, o::vehicle::Truck{std::move(v)});
      w.lists.rows[13].push_back(id);
    } else {
      id = w.add_object(Class::Car, o::vehicle::Car{s.car_kind, std::move(v)});
      w.lists.rows[14].push_back(id);
    }
    made.push_back(id);
  }
  w.reindex();
  return made;
}

}  // namespace sim::city_gen::new_city::populate
