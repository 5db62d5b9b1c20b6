/*
 * Staffs the city's police stations from the front of the police's free list. allocate_stations
 * walks the entries of station_tiles in order, makes the first person taken a squad with a waiting
 * route, attaches the rest as members, then places the whole group and turns it. Order serials run
 * in a local copy that is written back to the world once at the end. Draws come from the world's
 * generator station by station, so the order of the stations and of the steps decides the outcome.
 */
#include "sim/law/police_week/stations.hpp"

#include <algorithm>
#include <functional>
#include <vector>

#include "formats/save/objects/person_route.hpp"
#include "sim/combat/arrest_marker/spot.hpp"
#include "sim/core/rng.hpp"
#include "sim/law/force_links.hpp"
#include "sim/law/police_week/force_lists.hpp"
#include "sim/law/police_week/guards.hpp"
#include "sim/law/police_week/sweep.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/spot.hpp"
#include "sim/map/person_place.hpp"
#include "sim/map/saved_tile.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::law::police_week {

namespace {

using world::object::Class;
using world::object::ObjId;
namespace city = formats::save::city;
namespace p = formats::save::objects::person;
namespace gf = world::game_fields;

constexpr std::string_view STATION_LIST = world::link_names::TYPE12_4;
constexpr std::size_t KIND3_CLASS = 0, KIND8_CLASS = 6;
// Serves both as the order type of the route and as the index of its countdown in the crime type
// table.
constexpr std::uint8_t WAIT_ORDER = 30;

// Only the low byte of the stored number counts, so 260 would give a quota of 4. A type outside
// the table gives 0, which leaves the station unstaffed.
std::uint8_t quota_of(const world::World& w, std::int64_t type) {
  const auto& e = w.game.economy;
  if (type < 0 || static_cast<std::uint64_t>(type) >= e.businesses.size()) return 0;
  return static_cast<std::uint8_t>(e.businesses[static_cast<std::size_t>(type)].w_46);
}

// Serials are added in 16 bits and wrap, so 65535 + 2 gives 1. The countdown keeps its default
// when the crime type table is too short to hold the wait order.
p::RouteHead station_head(const world::World& w, std::uint16_t serial, const world::Pos& door) {
  p::RouteHead h;
  h.bits_0c = {0x40, 0};
  h.order_id = static_cast<std::int16_t>(serial);
  h.serial = static_cast<std::int16_t>(serial);
  h.g_79d59c = static_cast<std::int16_t>(static_cast<std::uint16_t>(serial + 2));
  if (w.tables.crime_types.size() > WAIT_ORDER)
    h.countdown = static_cast<std::int16_t>(static_cast<std::uint16_t>(w.tables.crime_types[WAIT_ORDER].value1));
  world::destination(h) = door.to_saved();
  h.pos_4a = {-1, -1, 48, 48};
  h.order_type = WAIT_ORDER;
  h.hire_kind = 16;
  h.setup_kind = 13;
  return h;
}

std::int32_t sign(std::int32_t v) { return (v > 0) - (v < 0); }

// Works from the person's stored position, so he must be placed first. The loaded person is a
// working copy, and the new headings reach the world only through the store.
void face(world::World& w, ObjId id, const StationEntry& at) {
  auto person = world::Person::load(w, id);
  if (!person) return;
  // Without loaded animations the eight-direction table is used.
  const bool sixteen = w.assets && w.assets->people_anims && w.assets->people_anims->dirs(person->anim) != 8;
  const auto [f, r] = station_facing(sign(person->pos.x - at.x), sign(person->pos.y - at.y), sixteen);
  person->heading = f;
  person->back_heading = r;
  world::Person::store(*person, w);
}

}  // namespace

void business_tiles(const world::World& w,
                    const std::function<void(std::int32_t, std::int32_t, const formats::save::city::Tile&)>& visit) {
  for (const auto& t : map::saved_tile::business_body_tiles(w)) visit(t.x, t.y, *t.tile);
}

std::vector<StationEntry> station_tiles(const world::World& w) {
  std::vector<StationEntry> out;
  const auto map = w.place_map_shared();
  const auto& e = w.game.economy;
  business_tiles(w, [&](std::int32_t x, std::int32_t y, const city::Tile& t) {
    std::int64_t type = -1;
    if (const auto* k8 = std::get_if<city::body::Kind8>(&t.body)) {
      // A kind-8 business counts only at its anchor tile, so its other tiles add no further
      // station.
      if (map::path::kind8_anchor(*map, x, y, k8->business) != map::path::Xy{x, y}) return;
      type = std::int64_t{k8->business} + gf::class_first(e, KIND8_CLASS);
    } else if (const auto* k3 = std::get_if<city::body::Kind3>(&t.body)) {
      if (t.a != -1) return;
      // The business number on the tile counts within its class; adding the first index of the
      // class gives the index into the whole business table. Number 2 in a class that starts at 30
      // is type 32.
      type = std::int64_t{k3->k3.business} + gf::class_first(e, KIND3_CLASS);
    } else {
      return;
    }
    out.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), quota_of(w, type)});
  });
  return out;
}

// Both signs must be -1, 0 or 1, since they index the tables after adding 1. The reverse is half a
// turn away: for (-1, -1) the result is 2 and 6 with eight directions, 4 and 12 with sixteen.
std::pair<std::uint8_t, std::uint8_t> station_facing(std::int32_t dx, std::int32_t dy, bool sixteen) {
  static constexpr std::uint8_t EIGHT[3][3] = {{2, 1, 0}, {3, 0, 7}, {4, 5, 6}};
  static constexpr std::uint8_t SIXTEEN[3][3] = {{4, 2, 0}, {6, 14, 14}, {8, 10, 12}};
  const auto f = (sixteen ? SIXTEEN : EIGHT)[dx + 1][dy + 1];
  return {f, static_cast<std::uint8_t>(sixteen ? (f + 8) % 16 : (f + 4) % 8)};
}

std::optional<StationCounts> allocate_stations(world::World& w) {
  const auto police = police_object(w);
  if (!police) return std::nullopt;
  StationCounts n;
  const auto stations = station_tiles(w);
  n.listed = static_cast<std::uint32_t>(stations.size());
  const auto map = w.place_map_shared();
  std::uint16_t serial = w.order_serial;
  for (const StationEntry& at : stations) {
    // The door search receives the generator and runs before the quota test; moving it below the
    // test could change the draws of later stations.
    world::Pos door = world::Pos::centre(at.x, at.y);
    (void)map::path::street_door(*map, w.rng, door);
    if (at.quota == 0) continue;
    std::optional<ObjId> squad;
    // The body runs at most twice: the first pass makes the squad, the second attaches everyone
    // else at once. With a quota of 4 the second pass asks for 3 members, and gets fewer if the
    // free list runs out.
    for (std::uint32_t taken = 0; taken < at.quota; ++taken) {
      const auto free_list = w.obj(*police).child_list(world::link_names::TYPE11);
      if (free_list.empty()) break;
      const ObjId id = free_list.front();
      if (squad) {
        n.members += attach_from_free(w, *police, *squad, at.quota - taken);
        break;
      }
      // Counted before the conversion, which retires the old object.
      const std::size_t routes = routes_of(w, id);
      if (policeman_part(w.obj(id).data)) {
        squad = listed_squad_from(w, *police, id, STATION_LIST).squad;
      } else {
        std::erase_if(w.obj_mut(id).links, [](const world::object::Link& l) { return l.field == force_links::SQUAD; });
        squad = move_child(w, id, *police, STATION_LIST);
      }
      // The serial skips one number for each route the leader had. From 100 with 3 routes the new
      // route gets 103, and both its follow-up number and the next free serial are 105.
      const auto start = static_cast<std::uint16_t>(serial + routes);
      serial = static_cast<std::uint16_t>(start + 2);
      if (auto* s = w.obj_mut(*squad).data.get<Class::PoliceSquad>())
        s->base.routes.push_back(p::Route{station_head(w, start, door), {}});
      ++n.squads;
      ++n.squads_too;
    }
    if (!squad) continue;
    // One spot serves the whole group, and each next_spot call carries on from the last, which
    // spreads the people out. The squad's boss is placed first, then the members in list order.
    combat::arrest_marker::Spot spot;
    const auto direction = static_cast<std::int32_t>(w.rng.next() % 4);
    spot.reset(door, direction, w.rng);
    const auto members = w.obj(*squad).child_list(world::link_names::MEMBERS);
    std::vector<ObjId> group{*squad};
    group.insert(group.end(), members.begin(), members.end());
    for (const ObjId id : group)
      map::person_place::person_set_pos(w, *map, id, packed_pos(map::spot::next_spot(spot, *map, w.rng).to_saved()));
    for (const ObjId id : group) face(w, id, at);
  }
  w.order_serial = serial;
  return n;
}

}  // namespace sim::law::police_week
