/*
 * Builds a gang's meetings: lieutenants are grouped by meeting place, and each group's units get
 * meeting goals numbered in steps of 16. The entry points run_with and run_on_world differ in
 * where the tick state and map come from, and both end in gang_ai_meetings through run_on. For
 * each lieutenant, place_unit optionally moves the unit first, then meet gives one person the goal
 * and starts it. Persons are edited as loaded copies that take effect when stored, so a step that
 * follows another's store has to load again. Random draws come from the world's generator, which
 * makes the order of units and draws part of the result.
 */
#include "sim/gangs/meetings.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/ai/places_near.hpp"
#include "sim/core/divergence.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/economy/tile_sale.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/services.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/world/life_state.hpp"

namespace sim::gangs::meetings {

namespace rec = formats::save::objects::person;
using world::object::Class;

namespace {

constexpr std::uint32_t PROBE_LIEUTENANT = 0x49C1A0;
constexpr std::uint32_t PROBE_PLACE = 0x49CA80;
constexpr std::uint32_t PROBE_START = 0x6F65C0;
constexpr std::uint8_t MEETING_GOAL = 1;
constexpr std::uint8_t MEETING_ORDER = 4;
constexpr std::uint16_t UNIT_STEP = 16;
constexpr std::int32_t SPREAD_RADIUS = 12;
constexpr std::uint8_t BUILDING_STREET_KIND = 41;
constexpr std::uint8_t OFF_MAP_STREET_KIND = 54;

// Returns the list by value, so the loops keep walking a fixed set of ids while their bodies store
// persons and place them on the map.
std::vector<ObjId> copy_of(const world::World& w, ObjId owner, std::string_view list) {
  const auto l = w.obj(owner).child_list(list);
  return {l.begin(), l.end()};
}

bool member(Class c) { return c == Class::Gangster || c == Class::Hood || c == Class::Lieutenant; }

// The gang slot from the low five flag bits, 0 to 31; 255 stands for a class outside the range or
// for an object without the hood part.
std::uint8_t slot_byte(const world::World& w, ObjId id) {
  const auto c = w.obj(id).cls;
  if (c < Class::Accountant || c > Class::Lieutenant) return 255;
  const auto* h = w.obj(id).data.part<rec::HoodBase>();
  return h ? static_cast<std::uint8_t>(h->flags & 31) : 255;
}

void meet(world::World& w, people::PeopleRun& run, ObjId x, std::uint16_t v, MeetingLog& log) {
  meet_order(w, run, x, v, log);
  // Loaded after meet_order, which stores its own copy; a copy taken earlier would lack the new
  // goal and would overwrite it at the store below.
  auto p = run.load(w, x);
  if (!p) return;
  // Someone who is no member keeps the goal just given, but it is not started here.
  if (!member(w.obj(x).cls)) {
    if (run.stubs) run.stubs->hit(NOT_A_MEMBER_NOTE);
    return;
  }
  core::draw_probe::mark(PROBE_START, x, w.rng.state);
  people::hood_goals::start_goal(*p, w, run);
  run.store(w, *p);
}

void place_unit(world::World& w, people::PeopleRun& run, ObjId lt) {
  const auto* e = w.obj(lt).data.entity();
  if (!e) return;
  const std::uint8_t g = slot_byte(w, lt);
  // Copied before anything moves. The lieutenant's own set_pos changes his position, and the
  // squads below must still be spread from where he stood at first.
  const auto start = world::Pos::from_saved(e->pos);
  const auto& map = *run.tables.map;
  auto q = start;
  spread(w, map, q, SPREAD_RADIUS, g);
  set_pos(w, run, lt, q);
  for (ObjId h : copy_of(w, lt, world::link_names::HOODS)) set_pos(w, run, h, q);
  for (ObjId s : copy_of(w, lt, world::link_names::TYPE1C)) {
    // Each squad draws its own spot from the shared start, and its hoods stand on their leader's
    // spot rather than drawing one each.
    auto r = start;
    spread(w, map, r, SPREAD_RADIUS, g);
    set_pos(w, run, s, r);
    for (ObjId h : copy_of(w, s, world::link_names::HOODS)) set_pos(w, run, h, r);
  }
}

}  // namespace

world::Pos place_of(const world::World& w, ObjId p) {
  // Lieutenants without an entry all yield the same none() position, so they form one group of
  // their own and count as one place.
  const auto it = w.meeting_places.find(p);
  return it == w.meeting_places.end() ? world::Pos::none() : it->second;
}

std::vector<world::Pos> meeting_places(const world::World& w, std::span<const ObjId> persons) {
  std::vector<world::Pos> out;
  for (ObjId p : persons)
    if (const auto at = place_of(w, p); std::find(out.begin(), out.end(), at) == out.end()) out.push_back(at);
  return out;
}

void spread(world::World& w, const world::map::Map& map, world::Pos& q, std::int32_t radius, std::uint8_t g) {
  const std::int64_t width = w.game.city.width, height = w.game.city.height;
  // Counts 999 down to 0, which makes 1000 draws. On the last one both exits below return with
  // whatever was drawn, even a spot off the map. As q is not reset, each draw is handed the
  // position the one before left.
  for (std::int32_t n = 999;; --n) {
    ai::places_near::pos_random_near_world(w, map, q, radius);
    const std::int64_t x = q.x, y = q.y;
    const auto block = static_cast<std::uint32_t>(world::block_index(x, y, width));
    // The order of the tests matters: the block number is looked up after the coordinates have
    // passed the range checks, since a negative coordinate would give a meaningless index.
    const bool on = x >= 0 && y >= 0 && x < world::tiles_across(width) && y < world::tiles_across(height) && w.game.city.blocks.get(block);
    if (!on) {
      if (n == 0) return;
      continue;
    }
    if (n == 0) return;
    const auto tile = static_cast<std::uint32_t>(world::tile_in_block(x, y));
    // A slot of 255 turns into -1 in this cast, while the comparison with gang_index at the end
    // uses the unsigned byte.
    if (economy::tile_sale::controlled_by_gang(w, block, tile, static_cast<std::int8_t>(g))) return;
    // A tile the gang does not control directly can still pass: its virtual tile must hold a
    // business of kind 1 to 10 whose controller is the gang with this slot.
    const auto [vb, vt] = economy::tile_sale::virtual_tile(w, block, tile);
    if (const std::uint8_t business = w.game.city.blocks.get(vb)->tiles[vt].base.own_kind; business < 1 || business > 10)
      continue;
    const auto* link = w.tile_links.find(vb, vt);
    const auto controller = link ? link->controller.to() : std::nullopt;
    if (!controller) continue;
    const auto* gang = w.obj(*controller).cls == Class::Gang ? w.obj(*controller).data.get<Class::Gang>() : nullptr;
    if (!gang) {
      core::divergence::hit(NOT_A_GANG_NOTE);
      continue;
    }
    if (gang->gang_index == g) return;
  }
}

void set_pos(world::World& w, people::PeopleRun& run, ObjId x, const world::Pos& q) {
  auto p = run.load(w, x);
  // Persons in life state 3 are left wholly untouched.
  if (!p || world::life_state(*p) == 3) return;
  const auto* map = run.tables.map;
  const bool on = map && q.x >= 0 && q.y >= 0 && q.x < world::tiles_across(std::int64_t{map->width}) && q.y < world::tiles_across(std::int64_t{map->height});
  const auto* t = on ? map->tile(q.x, q.y) : nullptr;
  // Off the map, or without a map, the street kind changes but the old position stays, and the
  // person is not placed on the map.
  if (t) {
    p->street_kind = t->kind == 0 ? t->street_kind : BUILDING_STREET_KIND;
    p->pos = q.to_saved();
  } else {
    p->street_kind = OFF_MAP_STREET_KIND;
  }
  run.store(w, *p);
  // Comes after the store, because the call takes the id and so works on the world's person, not
  // on the local copy.
  if (t) w.place_on_map(x);
}

void meet_order(world::World& w, people::PeopleRun& run, ObjId x, std::uint16_t v, MeetingLog& log) {
  auto p = run.load(w, x);
  if (!p) return;
  // An existing order head is kept, so log.orders counts the heads made here and can be lower than
  // the number of goals.
  if (!p->head) {
    auto head = people::fresh_route_head(people::new_order(run));
    head.order_type = MEETING_ORDER;
    p->head = head;
    ++log.orders;
  }
  world::goals::Goal goal;
  goal.raw[5] = MEETING_GOAL;
  goal.set_u16(8, v);
  // Goes to the front, ahead of the goals the person already has.
  p->goals.push_front(std::move(goal));
  log.goals.emplace_back(x, v);
  run.store(w, *p);
}

MeetingLog gang_ai_meetings(world::World& w, people::PeopleRun& run, ObjId gang, bool place) {
  const auto lts = copy_of(w, gang, world::link_names::LIEUTENANTS_A);
  // Holds the place of each lieutenant once, so the loop below reaches each listed lieutenant
  // under exactly one place.
  const auto places = meeting_places(w, lts);
  MeetingLog log;
  log.places = static_cast<std::uint32_t>(places.size());
  for (const auto& at : places) {
    // Values restart at 0 for each place. A lieutenant with two squads uses 0 for himself and his
    // hoods, then 16 and 32 for the squads; the next lieutenant at that place begins at 48.
    std::uint16_t v = 0;
    for (ObjId lt : lts) {
      if (place_of(w, lt) != at) continue;
      core::draw_probe::mark(PROBE_LIEUTENANT, lt, w.rng.state);
      if (place) {
        core::draw_probe::mark(PROBE_PLACE, lt, w.rng.state);
        place_unit(w, run, lt);
      }
      for (ObjId h : copy_of(w, lt, world::link_names::HOODS)) meet(w, run, h, v, log);
      meet(w, run, lt, v, log);
      v = static_cast<std::uint16_t>(v + UNIT_STEP);
      for (ObjId s : copy_of(w, lt, world::link_names::TYPE1C)) {
        for (ObjId h : copy_of(w, s, world::link_names::HOODS)) meet(w, run, h, v, log);
        meet(w, run, s, v, log);
        v = static_cast<std::uint16_t>(v + UNIT_STEP);
      }
    }
  }
  return log;
}

namespace {

MeetingLog run_on(world::World& w, ObjId gang, bool place, people::TickState& state, const world::map::Map& map) {
  w.obj(gang);
  auto run = people::people_run(state);
  // The run keeps a bare pointer, so the caller's map has to outlive it.
  run.tables.map = &map;
  // Set before the run and read back after it, so that order numbers carry on from the world's
  // serial and the world learns how far they went.
  state.last_order_id = w.order_serial;
  auto log = gang_ai_meetings(w, run, gang, place);
  w.order_serial = state.last_order_id;
  return log;
}

}  // namespace

MeetingLog run_with(world::World& w, ObjId gang, bool place, people::TickState&& tick) {
  people::TickState state = std::move(tick);
  return run_on(w, gang, place, state, state.map);
}

MeetingLog run_on_world(world::World& w, ObjId gang, bool place) {
  // The world's shared map, held for the run, in place of the tick's copy.
  const auto map = w.place_map_shared();
  people::TickState state = people::TickState::make_unmapped(w);
  return run_on(w, gang, place, state, *map);
}

}  // namespace sim::gangs::meetings
