/*
 * Turns drawn start records into court staff, a mayor, an FBI office with its agents, and persons
 * of kind 0x18. The placers share one path: copy a prototype, let court_person write the drawn
 * values over it, set what the class needs besides, then add the object and list it or hang it
 * under its owner. The route serial is read from the world into a local, rises with each person
 * built and is written back at the end; without that, later routes would repeat numbers. The
 * closing reindex comes after the last object is added.
 */
#include <algorithm>

#include "sim/city_gen/new_city/populate.hpp"
#include "sim/city_gen/new_city/steps.hpp"
#include "sim/law/judge.hpp"
#include "sim/people/person/body_bits.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"
#include "sim/world/life_state.hpp"

namespace sim::city_gen::new_city::populate {

namespace o = formats::save::objects;
using ::sim::law::judge::CourtStart;
using world::object::Class;

namespace {

// Clears the whole row first, so entries past the fourth end up zero instead of keeping the
// prototype's values.
void four(o::GangBytes& row, const std::array<std::uint8_t, 4>& v) {
  row = o::GangBytes{};
  std::copy(v.begin(), v.end(), row.v.begin());
}

// Blocks are stored row by row: with a city 10 blocks wide, block (3, 2) has index 2 * 10 + 3 =
// 23. The map test comes before the casts to unsigned, and both indexes are then held against the
// real list lengths.
bool on_city_tile(const world::World& w, std::int32_t x, std::int32_t y) {
  if (!w.on_map(x, y)) return false;
  const auto b = static_cast<std::size_t>(world::block_of(y)) * w.game.city.width + static_cast<std::size_t>(world::block_of(x));
  const auto t = static_cast<std::size_t>(world::tile_in_block(x, y));
  return b < w.game.city.blocks.size() && t < w.game.city.blocks[b].tiles.size();
}

}  // namespace

rec::Civilian court_person(const rec::Civilian& proto, const CourtStart& s, std::uint8_t kind, std::uint8_t off,
                           std::uint16_t& serial, const o::Pos& pos, bool on_map) {
  // Whatever is not overwritten below stays as the prototype had it, so a field that must not
  // carry over has to be reset here or by the caller.
  rec::Civilian c = proto;
  auto& a = c.base.base;
  auto& e = a.base;
  e.sprite = s.body_second;
  a.tick_counter = s.civilian.actor.tick_counter;
  four(a.hostility, s.hostility);
  four(a.fear, s.fear);
  four(a.attitude, s.balance);
  a.face = s.face;
  a.face_part = s.face_part;
  a.game_id = s.civilian.actor.game_id;
  c.variant = s.civilian.variant;
  c.seen_by_gang = o::GangBytes{};
  c.base.anim = 0;
  c.base.look = 0;
  a.message_kind = 0;
  e.back_heading = e.heading = e.frame = e.action = 0;
  world::set_life_state(a, 0);
  e.kind = kind;
  e.pos = pos;
  a.spot_x = coord(pos.x);
  a.spot_y = coord(pos.y);
  c.bits_64 = {0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  c.street_kind = on_map ? 41 : 54;
  c.base.route = fresh_route(serial);
  auto& bits = a.bits_24.v;
  std::fill(bits.begin(), bits.end(), 0);
  // The row is zeroed in either case. With a shift of 0 the body flags use entries 10 and 11, so
  // at least 12 entries are needed; a shorter row just stays zero.
  if (bits.size() > static_cast<std::size_t>(off) + 11)
    sim::people::person::body_bits::set_body_flags(a, static_cast<std::uint8_t>(off + 10),
                                                   static_cast<std::uint8_t>(off + 11), s.body, s.look);
  return c;
}

std::vector<ObjId> place_court_staff(world::World& w, const Protos& protos, std::span<const CourtStart> judges,
                                     std::span<const std::pair<CourtStart, std::uint8_t>> attorneys) {
  std::vector<ObjId> made;
  const auto& places = w.game.city.rec6s;
  o::Pos court{};
  // The court is the fourth entry of the list. With fewer entries the default position stands, and
  // the on-map test below is made on that.
  if (places.size() >= 4)
    court = o::Pos{static_cast<std::int16_t>(places[3].a), static_cast<std::int16_t>(places[3].b), places[3].c,
                   places[3].d};
  const bool on = on_city_tile(w, court.x, court.y);
  const std::uint8_t off = w.record_shift;
  std::uint16_t serial = w.order_serial;
  // Without a judge in the template world a plain civilian serves as the pattern; with neither, no
  // judge is placed. Attorneys choose their prototype separately in the same way.
  if (const auto& proto = protos.judge ? protos.judge : protos.civilian) {
    for (const auto& j : judges) {
      rec::Type15 r;
      r.base = court_person(*proto, j, 0x15, off, serial, court, on);
      r.bribes = {};
      r.candidate = 0;
      const ObjId id = w.add_object(Class::Judge, std::move(r));
      w.lists.rows[9].push_back(id);
      made.push_back(id);
    }
  }
  if (const auto& proto = protos.attorney ? protos.attorney : protos.civilian) {
    for (const auto& [start, extra] : attorneys) {
      rec::Type16 r;
      r.base = court_person(*proto, start, 0x16, off, serial, court, on);
      r.bribes = {};
      r.rank = extra;
      const ObjId id = w.add_object(Class::Attorney, std::move(r));
      w.lists.rows[10].push_back(id);
      made.push_back(id);
    }
  }
  // Judges and attorneys share one run of serials: three judges starting at 100 take 100 to 102,
  // and the first attorney gets 103.
  w.order_serial = serial;
  w.reindex();
  return made;
}

bool place_mayor(world::World& w, const Protos& protos, std::int32_t x, std::int32_t y, const CourtStart& mayor) {
  if (!protos.mayor) return false;
  std::uint16_t serial = w.order_serial;
  rec::Type20 r;
  // The garage is copied for its remaining fields, then emptied of the prototype's cars and
  // trucks.
  r.garage = protos.mayor->garage;
  r.garage.cars.clear();
  r.garage.trucks.clear();
  r.garage.f_4 = 0;
  // The map flag is a fixed true, so street kind 41 is set without a test; the caller must pass a
  // tile on the map.
  r.base = court_person(protos.mayor->base, mayor, 0x20, w.record_shift, serial, centre(x, y), true);
  r.term_weeks = 4;
  const ObjId id = w.add_object(Class::Mayor, std::move(r));
  w.order_serial = serial;
  w.lists.mayor = id;
  control_tile(w, x, y, id);
  w.reindex();
  return true;
}

namespace {

// The animation of an agent with that weapon: value 2 of its row of the
// combat actions, else of the first row that has one.
std::uint8_t agent_anim(const formats::tables::combat::Actions& actions, std::uint8_t weapon) {
  // A value of -1 means the row has no such animation. The size test guards the index, so a weapon
  // number beyond the table goes to the search below.
  if (weapon < actions.rows.size() && actions.rows[weapon][2] != -1)
    return static_cast<std::uint8_t>(actions.rows[weapon][2]);
  for (const auto& row : actions.rows)
    if (row[2] != -1) return static_cast<std::uint8_t>(row[2]);
  // Reached when no row has a value, an empty table included.
  return 0;
}

}  // namespace

bool place_fbi(world::World& w, const Protos& protos, std::int32_t x, std::int32_t y, const steps::FbiHeadInit& fbi) {
  if (!protos.fbi) return false;
  const std::uint8_t off = w.record_shift;
  std::uint16_t serial = w.order_serial;
  const auto& [proto, names] = *protos.fbi;
  const auto at = centre(x, y);
  // Starts from the whole prototype office; its lists and per-gang records are emptied below so
  // that nothing the template office had gathered comes along.
  rec::Type22 r = proto;
  r.garage.cars.clear();
  r.garage.trucks.clear();
  r.garage.f_4 = fbi.mark;
  r.base = court_person(proto.base, fbi.head, 0x22, off, serial, at, true);
  r.events.clear();
  r.type14.clear();
  r.type13.clear();
  r.vehicles.clear();
  r.f_15e = r.f_162 = r.gang_alert = o::GangBytes{};
  r.gang_suspicion = {};
  r.gang_evidence = {};
  r.pos = at;
  // The office has to exist before its agents, because each agent is added with the office's id as
  // owner.
  const ObjId office = w.add_object(Class::FbiHead, std::move(r));
  auto& obj = w.obj_mut(office);
  obj.children.clear();
  // Recreates the child lists empty, with the prototype's names in the prototype's order, before
  // any agent is attached.
  for (const auto name : names) obj.children.push_back(world::object::ChildList{name, {}});
  if (protos.agent) {
    for (const auto& [start, stats] : fbi.agents) {
      rec::Type13 agent = *protos.agent;
      agent.routes.clear();
      agent.base = court_person(protos.agent->base, start, 0x13, off, serial, at, true);
      // court_person has just set the variant from the record and zeroed look, action and
      // animation, so these agent values must be written after that call.
      agent.base.variant = 0;
      agent.grade = stats.grade;
      agent.aim = stats.aim;
      agent.dodge = stats.dodge;
      agent.weapon = stats.weapon;
      agent.bits_90 = {};
      agent.base.base.look = agent.weapon;
      agent.base.base.base.base.action = 2;
      agent.base.base.anim = agent_anim(w.tables.actions, agent.weapon);
      w.add_object(Class::FbiAgent, std::move(agent), world::object::Owner{office, world::link_names::TYPE13});
    }
  }
  w.order_serial = serial;
  w.lists.fbi = office;
  // The office, not one of its agents, becomes the controller of the tile.
  control_tile(w, x, y, office);
  w.reindex();
  return true;
}

std::vector<ObjId> place_person18(world::World& w, const Protos& protos,
                                  std::span<const std::pair<std::int32_t, std::int32_t>> positions,
                                  std::span<const CourtStart> records) {
  std::vector<ObjId> made;
  if (!protos.person18) return made;
  const std::uint8_t off = w.record_shift;
  std::uint16_t serial = w.order_serial;
  // Both sides must fit for the fixed size: a 30 by 20 city gets a 40 by 32 grid, while 60 by 50
  // keeps its own size. A negative side counts as 0, so the cast to unsigned cannot make it huge.
  const bool small = w.city_width() <= 40 && w.city_height() <= 32;
  const auto gw = static_cast<std::uint32_t>(small ? 40 : std::max(0, w.city_width()));
  const auto gh = static_cast<std::uint32_t>(small ? 32 : std::max(0, w.city_height()));
  const std::size_t n = std::min<std::size_t>({records.size(), positions.size(), 4});
  for (std::size_t k = 0; k < n; ++k) {
    const auto [x, y] = positions[k];
    rec::Type18 r = *protos.person18;
    r.base = court_person(protos.person18->base, records[k], 0x18, off, serial, centre(x, y), true);
    r.grid_78.w = gw;
    r.grid_78.h = gh;
    // One byte holds eight cells: 40 * 32 / 8 = 160 zero bytes. The product is taken in size_t.
    r.grid_78.data = o::GridBytes(std::vector<std::uint8_t>(std::size_t{gw} * gh / 8, 0));
    r.f_88 = 0;
    r.pos_70 = centre(x, y);
    const ObjId id = w.add_object(Class::CityPerson, std::move(r));
    // Row 0 is shared with place_civilians, which lists its people ahead of the first person of
    // class 18.
    w.lists.rows[0].push_back(id);
    made.push_back(id);
    control_tile(w, x, y, id);
  }
  w.order_serial = serial;
  w.reindex();
  return made;
}

}  // namespace sim::city_gen::new_city::populate
