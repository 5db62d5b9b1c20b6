/*
 * Runs a lawyer's orders tick by tick: goals in progress are carried on first, and only when none
 * are left does the order take its next step. Trips are planned by `go`, on foot or by car. The
 * two bribery jobs keep their progress in the order's phase, and the link to the chosen official
 * carries over between phases. The gang-wide jobs, going straight and the mayor's race, finish in
 * one step and share `gang_job`. Routines shared with the accountant are reached through `acc`,
 * with the `LAWYER` settings.
 */
#include "sim/orders/lawyer/lawyer_orders.hpp"

#include <algorithm>

#include <cstdlib>
#include <functional>
#include <iostream>

#include "sim/combat/arrest_marker.hpp"
#include "sim/combat/arrest_marker/spot.hpp"
#include "sim/combat/crime_commit/events.hpp"
#include "sim/core/money_trace.hpp"
#include "sim/core/traces.hpp"
#include "sim/law/event_links.hpp"
#include "sim/law/patrol/officer/officer.hpp"
#include "sim/law/patrol/officer/start_goal.hpp"
#include "sim/law/patrol/points.hpp"
#include "sim/law/patrol/car_pick_door.hpp"
#include "sim/map/spot.hpp"
#include "sim/news/message_log.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/services.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/player_pointer.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/people/sounds.hpp"
#include "sim/ai/event_has_gang.hpp"
#include "sim/ai/event_of_detective.hpp"
#include "sim/law/court_week/linked.hpp"
#include "sim/people/order_chain.hpp"
#include "sim/law/patrol/car_doors.hpp"
#include "sim/map/path/network.hpp"
#include "sim/orders/accountant/accountant_orders.hpp"
#include "sim/orders/business/order_business.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::orders::lawyer {

namespace acc = accountant;
namespace fl = world::order_flags;
namespace os = order_state;
using world::Person;
using world::World;
using world::object::Class;
using world::object::ObjId;

namespace {

// Whether the person's gang is the local player's.
bool local(const World& w, ObjId id) {
  const auto gang = world::person_links::gang_of(w, id);
  // A person without a gang is not local, even when there is no local gang either.
  return gang && gang == world::player_pointer::local_gang(w);
}

constexpr acc::Staff LAWYER{Class::Lawyer, world::link_names::ROUTES_110_AT_1C, false};

void start(Person& p, World& w, people::PeopleRun& run) { acc::start_head(p, w, run, p.head.has_value()); }

// The police job's time limit: the first number of row 38 of the order type table.
std::int32_t police_limit(const World& w) {
  const auto& rows = w.tables.crime_types;
  // A table too short for the row gives 0, and with that limit `police_time` does not count down
  // at all.
  return rows.size() > job::EMPLOY_POLICE ? rows[job::EMPLOY_POLICE].value1 : 0;
}

void police_time(Person& p, World& w) {
  auto& h = *p.head;
  // The clock runs only while it stands strictly between 0 and the limit; a value at or above the
  // limit is left as it is.
  if (h.order_type != job::EMPLOY_POLICE || os::has(h, fl::DONE) || h.countdown <= 0 || h.countdown >= police_limit(w)) return;
  h.countdown = static_cast<std::int16_t>(std::max(0, h.countdown - w.speed));
  if (h.countdown != 0) return;
  // Held at 1 rather than 0, so the test above lets it through again next tick. From 3 at speed 4
  // it drops to 0, is put back to 1, and the job ends as soon as the lawyer is in phase 0 and out
  // of the car.
  h.countdown = 1;
  if (os::phase(h) != 0) return;
  if (!p.goals.empty() && p.goals.front().kind() == world::goals::kind::CAR) return;
  // With the goals gone and the order done, `tick` moves on to the next order in the same call.
  p.goals.clear();
  os::set_done(h);
}

}  // namespace

void tick(Person& p, World& w, people::PeopleRun& run) {
  // Any life state bit other than 0x04 suspends the orders and leaves only the common tick.
  if ((world::life_state(p) & ~0x04) != 0) return people::hoodbase_tick(p, w, run);
  if (!p.head) return acc::idle(p, w, run, LAWYER);
  // Must come before the goals are looked at, since it may clear them.
  police_time(p, w);
  if (!p.goals.empty()) {
    const std::uint8_t k = p.goals.front().kind();
    if (k == world::goals::kind::CAR) return acc::ride(p, w, run);
    // While walking in phase 0 the lawyer looks around on 15 of every 16 counter values. A find
    // replaces his goals, and the common tick below then works on the new ones.
    if (k == world::goals::kind::WALK && (p.tick_counter & 15) != 0 && p.head->order_type == job::EMPLOY_POLICE &&
        os::phase(*p.head) == 0)
      look_for_police(p, w, run);
    return people::hoodbase_tick(p, w, run);
  }
  // Reached only with no goals left, so each order function can take that as the end of its
  // previous step.
  switch (p.head->order_type) {
    case os::type::GOTO:
      if (acc::drop_without_target(p, w)) return;
      return go_step(p, w, run, false);
    case os::type::LIE_LOW: return go_step(p, w, run, false);
    case os::type::RETURN: return go_step(p, w, run, true);
    case job::EMPLOY_POLICE:
      if (os::has(*p.head, fl::DONE)) return next_order(p, w, run);
      return employ_police(p, w, run);
    case job::GO_STRAIGHT: return go_straight(p, w, run);
    case job::RUN_FOR_OFFICE: return run_for_office(p, w, run);
    case job::BRIBE: return bribe_officials(p, w, run);
    case job::BACK_TO_CRIME: return back_to_crime(p, w, run);
    case job::DROP_OUT: return drop_out(p, w, run);
    default: return next_order(p, w, run);
  }
}

void next_order(Person& p, World& w, people::PeopleRun& run) { acc::next_order_of(p, w, run, LAWYER); }

void go_step(Person& p, World& w, people::PeopleRun& run, bool near) {
  // `go` is handed over as the function that plans the lawyer's trips.
  acc::go_step_of(p, w, run, near, LAWYER, &go);
}

void go(Person& p, World& w, people::PeopleRun& run) {
  if (!p.head) return;
  const auto target = world::Pos::from_saved(world::destination(*p.head));
  const world::map::Map& map = *run.tables.map;
  const auto [has_car, car] = acc::car_of(w, p.id);
  // Stays empty when the car has no entity part, and is passed on to the choice between driving
  // and walking in that form.
  std::optional<world::Pos> car_at;
  if (has_car)
    if (const auto* e = w.obj(car).data.entity()) car_at = world::Pos::from_saved(e->pos);
  if (has_car && law::patrol::point::drives(map, os::pos_of(p), car_at, target)) {
    const std::uint8_t door = law::patrol::car_doors::pick_door(w, car, os::pos_of(p));
    auto g = world::goals::Goal::make(world::goals::kind::CAR);
    // The car's id is stored plus one. The goal also keeps the final destination, because the path
    // planned below leads only to the car door.
    g.set_u32(8, car + 1);
    g.set_pos(16, world::destination(*p.head));
    g.set_u8(22, door);
    p.goals.push_front(std::move(g));
    const auto at = law::patrol::car_doors::door_pos(w, car, door).value_or(os::pos_of(p));
    people::plan_path(map, w.rng, p, os::pos_of(p), at, 0, 0, w.faults.gm2);
    // The car goal is searched for by kind, since the walk to the door may now stand before it.
    for (auto& goal : p.goals)
      if (goal.kind() == world::goals::kind::CAR) {
        goal.raw[4] |= 1;
        break;
      }
    return start(p, w, run);
  }
  // Only trips made wholly on foot are noted here, by person and order id.
  if (run.markers) run.markers->planned.insert({p.id, p.head->order_id});
  // The order's path flags apply to the walk to the target; the short walk to a car door uses 0
  // for both.
  const std::uint8_t mode = os::has(*p.head, fl::PATH_MODE) ? 1 : 0, legs = os::has(*p.head, fl::PATH_LEGS) ? 1 : 0;
  people::plan_path(map, w.rng, p, os::pos_of(p), target, mode, legs, w.faults.gm2);
  start(p, w, run);
}

// ---- the police and the officials ----

std::optional<world::Pos> pick_place(const world::map::Map& map, core::rng::GameRng& rng,
                                     const formats::save::objects::BitGrid& grid, std::int32_t tries) {
  const auto cols = static_cast<std::uint32_t>(map.width), rows = static_cast<std::uint32_t>(map.height);
  if (cols == 0 || rows == 0) return std::nullopt;  // no block to draw from
  const std::int64_t n = std::max(tries, 1);
  std::int64_t used = 0;
  while (used < n) {
    ++used;
    const std::uint32_t bx = rng.next() % cols, by = rng.next() % rows;
    if (!people::in_territory(grid, static_cast<std::int32_t>(bx), static_cast<std::int32_t>(by)))
      continue;
    // The first block inside the territory is kept. If no tile of it passes before the budget runs
    // out, the result is empty.
    while (used < n) {
      ++used;
      // A block is sampled over 5 by 5 tiles, offsets 0 to 4 from its start.
      const auto tx = static_cast<std::int32_t>(world::block_start(bx) + rng.next() % 5);
      const auto ty = static_cast<std::int32_t>(world::block_start(by) + rng.next() % 5);
      const auto* t = map.tile(tx, ty);
      if (!t || t->kind != 0 || t->street_kind > 54 || (t->flags28 & 1) == 0) continue;
      auto at = world::Pos::centre(tx, ty);
      map::path::pavement_sub(map, rng, at);
      return at;
    }
  }
  return std::nullopt;
}

// Adds to one gang's hostility and keeps it within a byte: 250 plus 16 stays at 255, and 10 minus
// 20 stops at 0. Slots outside the gang range and objects without an actor part are ignored.
void hostility_add(World& w, ObjId o, std::uint8_t g, std::int32_t amount) {
  if (g >= w.gang_bytes()) return;
  auto* a = w.obj_mut(o).data.actor();
  if (!a) return;
  a->hostility[g] = static_cast<std::uint8_t>(std::clamp<std::int32_t>(a->hostility[g] + amount, 0, 255));
}

namespace {

// Points into the record itself, so a write through it changes the officer. Other classes give
// null.
std::uint8_t* bought_bits(World& w, ObjId o) {
  auto& d = w.obj_mut(o).data;
  if (auto* c = d.get<Class::Policeman>()) return &c->bits_90;
  if (auto* c = d.get<Class::PoliceSquad>()) return &c->base.bits_90;
  return nullptr;
}

}  // namespace

// Slots 0 to 3 live in the officer's own bits, slots 4 to 7 in the wide gang bits, and higher
// slots are never bought.
bool bought(const World& w, ObjId o, std::uint8_t g) {
  const Class c = w.obj(o).cls;
  if (c != Class::Policeman && c != Class::PoliceSquad) return false;
  if (g >= 4) return g < 8 && map::gang_bits::officer_bit(w, o, g);
  const auto& d = w.obj(o).data;
  const std::uint8_t bits = c == Class::Policeman ? d.get<Class::Policeman>()->bits_90 : d.get<Class::PoliceSquad>()->base.bits_90;
  return (bits >> g & 1) != 0;
}

void add_bribe(World& w, ObjId lawyer, std::uint8_t g, ObjId o) {
  if (core::traces::PAIRS.on()) {
    const auto id_of = [&](ObjId id) { return w.obj(id).game_id.value_or(id); };
    std::cerr << "ADD_BRIBE lawyer=" << id_of(lawyer) << " target=" << id_of(o) << "\n";
  }
  // An officer already bought is skipped, so he gets no second pair and his hostility is not
  // halved again.
  if (g >= w.gang_bytes() || bought(w, o, g)) return;
  // Read before the hostility is lowered further down, because the pair is worked out from the
  // attitude before the bribe: 101 gives 100.
  const std::int32_t a = attitude(w, o, g);
  auto& l = w.obj_mut(lawyer);
  if (auto* rec = l.data.get<Class::Lawyer>()) {
    // The link refers to the pair by index, so the index is taken before the pair is appended.
    const auto at = static_cast<std::uint32_t>(rec->pairs.size());
    rec->pairs.push_back({static_cast<std::uint32_t>(a / 2 + 50), 0});
    l.links.push_back(world::object::Link{world::link_names::PAIRS_AT_4, {at, 0, 0}, world::object::To{o}});
  }
  const auto* actor = w.obj(o).data.actor();
  const std::int32_t h = actor && g <= 7 ? actor->hostility[g] : 0;
  // Takes off half, rounded down: 101 becomes 51.
  hostility_add(w, o, g, -(h / 2));
  if (g >= 4) {
    map::gang_bits::set_officer_bit(w, o, g, true);
  } else if (auto* bits = bought_bits(w, o)) {
    *bits = static_cast<std::uint8_t>(*bits | 1u << g);
  }
}

// Phase 0 sends the lawyer walking to a random place in the order's territory. `look_for_police`
// sets phase 1 on the way when an officer agrees to talk, and once those goals have run out phase
// 1 settles the bribe and returns to phase 0 for the next search.
void employ_police(Person& p, World& w, people::PeopleRun& run) {
  if (!p.head) return;
  switch (os::phase(*p.head)) {
    case 0: {
      const auto place = pick_place(*run.tables.map, w.rng, p.head->grid_28, 100000);
      if (!place) {
        // No suitable place only records a note; the order stays and draws again on a later tick.
        if (run.stubs) run.stubs->hit(NOTE_NO_PLACE);
        return;
      }
      world::destination(*p.head) = place->to_saved();
      return go(p, w, run);
    }
    case 1: {
      const auto officer = world::person_links::route_target_of(w, p.id);
      if (!officer || w.is_dead(*officer)) return;
      const std::uint8_t g = os::gang_slot(p);
      add_bribe(w, p.id, g, *officer);
      // The bribe covers the officer's living members too. Their ids are copied because
      // `add_bribe` changes the world.
      const auto members = w.obj(*officer).child_list(world::link_names::MEMBERS);
      for (const ObjId m : std::vector<ObjId>(members.begin(), members.end()))
        if (m < w.objects.size() && !w.is_dead(m)) add_bribe(w, p.id, g, m);
      people::messages::send(w, run, *officer, p.id, 1);
      // Back to searching: the job goes on until `police_time` ends it.
      if (p.head) os::set_phase(*p.head, 0);
      people::sounds::human_say1(w, local(w, p.id), p.id, p.pos, people::sounds::phrase_code(49, 3));
      return;
    }
    default: return;
  }
}

namespace {

std::uint8_t intelligence(const World& w, ObjId id) {
  const Class c = w.obj(id).cls;
  // The range test relies on the order of the class values; classes outside it count as
  // intelligence 0.
  if (c < Class::Accountant || c > Class::Lieutenant) return 0;
  const auto* h = w.obj(id).data.part<formats::save::objects::person::HoodBase>();
  return h ? h->intelligence : 0;
}

// The person's (hostility, fear) toward g; 0 above slot 7 or without an actor part.
std::pair<std::int32_t, std::int32_t> bytes_toward(const World& w, ObjId id, std::uint8_t g) {
  const auto* a = w.obj(id).data.actor();
  if (!a || g > 7) return {0, 0};
  return {a->hostility[g], a->fear[g]};
}

bool line_clear(World& w, const people::PeopleRun& run, const formats::save::objects::Pos& from,
                const formats::save::objects::Pos& to) {
  auto ctx = run.ctx(w);
  ctx.set_speed(w.speed);
  return people::goals::line_of_sight(ctx, from, to, false);
}

// A watch goal aimed at the partner, whose id is stored plus one.
world::goals::Goal talk_goal(std::uint16_t time, ObjId partner) {
  auto g = world::goals::Goal::make(world::goals::kind::WATCH);
  g.set_u16(8, time);
  g.set_u8(10, 0);
  g.set_u32(12, partner + 1);
  return g;
}

}  // namespace

// Returns the officer to approach on one tile of kind 0. The first living person who is police,
// not yet bought by this gang, in life state 0 and in clear sight decides the result.
std::optional<ObjId> police_on_tile(Person& p, World& w, people::PeopleRun& run, std::int16_t x, std::int16_t y) {
  const auto* t = run.tables.map->tile(x, y);
  if (x < 0 || y < 0 || !t || t->kind != 0) return std::nullopt;
  const std::uint8_t g = os::gang_slot(p);
  const auto here = w.tile_people.at(x, y);
  for (const ObjId id : std::vector<ObjId>(here.begin(), here.end())) {
    if (id >= w.objects.size() || w.is_dead(id) || id == p.id) continue;
    const Class c = w.obj(id).cls;
    if ((c != Class::Policeman && c != Class::PoliceSquad) || bought(w, id, g)) continue;
    if (w.obj(id).data.life_state() != std::optional<std::uint8_t>{0}) continue;
    const auto* e = w.obj(id).data.entity();
    if (!e || !line_clear(w, run, p.pos, e->pos)) continue;
    // A squad stands for itself, while a policeman is replaced by his boss. Without a live boss
    // the tile yields nobody, and later people on it are not tried.
    if (c == Class::PoliceSquad) return id;
    const auto [live, boss] = law::patrol::officer::boss(w, id);
    return live ? std::optional<ObjId>{boss} : std::nullopt;
  }
  return std::nullopt;
}

// Searches square rings outward from the lawyer up to distance 9, so a nearer ring wins over a
// farther one.
std::optional<ObjId> find_police(Person& p, World& w, people::PeopleRun& run) {
  const std::int32_t x = p.pos.x, y = p.pos.y;
  const auto at = [&](std::int32_t u, std::int32_t v) {
    return police_on_tile(p, w, run, static_cast<std::int16_t>(u), static_cast<std::int16_t>(v));
  };
  if (const auto o = at(x, y)) return o;
  for (std::int32_t r = 1; r <= 9; ++r) {
    for (std::int32_t j = y - r; j <= y + r; ++j) {
      if (const auto o = at(x - r, j)) return o;
      if (const auto o = at(x + r, j)) return o;
    }
    // The side columns already covered the corners, so the rows leave them out: ring 1 checks 6
    // tiles in columns and 2 in rows, 8 in all.
    for (std::int32_t i = x - r + 1; i <= x + r - 1; ++i) {
      if (const auto o = at(i, y - r)) return o;
      if (const auto o = at(i, y + r)) return o;
    }
  }
  return std::nullopt;
}

// Builds the meeting back to front, because later goals go in front of earlier ones: the way back,
// then the talk, then the way there. The cursor is shared between calls, so each participant takes
// the next spot from it.
void meet_plan(Person& p, World& w, const world::map::Map& map, combat::arrest_marker::Spot& cursor, ObjId partner) {
  const world::Pos spot = map::spot::next_spot(cursor, map, w.rng);
  const world::Pos here = os::pos_of(p);
  people::plan_path(map, w.rng, p, spot, here, 0, 0, w.faults.gm2);
  // A talk time of 12000 far outlasts the 160 to 319 that the lawyer draws for himself.
  p.goals.push_front(talk_goal(12000, partner));
  people::plan_path(map, w.rng, p, here, spot, 0, 0, w.faults.gm2);
}

bool detective_bribe(ObjId o, Person& p, World& w, people::PeopleRun& run, combat::arrest_marker::Spot& cursor) {
  const std::uint8_t g = os::gang_slot(p);
  const auto [h, f] = bytes_toward(w, o, g);
  // Refused when hostility less fear exceeds the lawyer's intelligence: 90 less 20 is 70, too much
  // for intelligence 60 but accepted at exactly 70. A refusal also raises hostility by 16.
  if (h - f > intelligence(w, p.id)) {
    hostility_add(w, o, g, 16);
    return false;
  }
  // An officer who agrees also has his police case dropped, but only when it involves this gang.
  if (const auto e = world::person_links::police_case_of(w, o);
      e && !w.is_dead(*e) && w.obj(*e).data.get<Class::CrimeEvent>() && ai::event_has_gang(w, *e, g))
    drop_event(w, *e);
  const world::map::Map& map = *run.tables.map;
  if (auto officer = run.load(w, o)) {
    // The officer gets a fresh order if he has none, whereas members without an order are passed
    // over below.
    if (!officer->head) officer->head = people::fresh_route_head(people::new_order(run));
    meet_plan(*officer, w, map, cursor, p.id);
    run.store(w, *officer);
  }
  const auto members = w.obj(o).child_list(world::link_names::MEMBERS);
  for (const ObjId m : std::vector<ObjId>(members.begin(), members.end())) {
    if (m >= w.objects.size() || w.is_dead(m)) continue;
    auto member = run.load(w, m);
    if (!member || !member->head) continue;
    meet_plan(*member, w, map, cursor, p.id);
    law::patrol::officer::start_goal(*member, w, run);
    run.store(w, *member);
  }
  // Loaded again instead of reusing the earlier copy, because the member loop has written to the
  // world since.
  if (auto officer = run.load(w, o)) {
    law::patrol::officer::start_goal(*officer, w, run);
    run.store(w, *officer);
  }
  return true;
}

void look_for_police(Person& p, World& w, people::PeopleRun& run) {
  const auto o = find_police(p, w, run);
  if (!o) return;
  const auto* e = w.obj(*o).data.entity();
  if (!e) return;
  const world::map::Map& map = *run.tables.map;
  // One random bit sets the sign the spot cursor starts with.
  const std::int32_t side = (w.rng.next() & 1) != 0 ? -1 : 1;
  auto centre = world::Pos::from_saved(e->pos);
  map::path::spiral_to_street(map, w.rng, centre);
  combat::arrest_marker::Spot cursor;
  cursor.sign = side;
  cursor.pos = centre;
  // The lawyer takes the first spot, and the same cursor then serves the officers. It is drawn
  // before the answer is known, so a refusal uses up these random draws too.
  const world::Pos spot = map::spot::next_spot(cursor, map, w.rng);
  const bool speak = local(w, p.id);
  // On a refusal the lawyer's goals stay untouched and he walks on.
  if (!detective_bribe(*o, p, w, run, cursor)) {
    people::sounds::human_say(
        w, speak, p.id, p.pos, [](const auto&) { return std::pair<std::uint8_t, std::uint8_t>{13, 66}; }, 0);
    combat::crime_commit::tip_simple(p, w, run, *o);
    return;
  }
  // The link and phase 1 are what `employ_police` reads once the talk is over, so both are set
  // before the new goals start.
  world::person_links::set_route_target(w, p.id, *o);
  os::set_phase(*p.head, 1);
  p.goals.clear();
  // From 160 to 319. The talk goes in first and the path is planned after it, so that the walk
  // comes before the talk.
  const auto time = static_cast<std::uint16_t>(160 + w.rng.next() % 160);
  p.goals.push_front(talk_goal(time, *o));
  people::plan_path(map, w.rng, p, os::pos_of(p), spot, 1, 0, w.faults.gm2);
  start(p, w, run);
  people::sounds::human_say1(w, speak, p.id, p.pos, people::sounds::phrase_code(13));
}
namespace {

using Event = std::optional<ObjId>;

// The first live event of the holder whose first id under the key is o
// (any of them with `any`).
Event event_search(const World& w, std::optional<ObjId> holder, std::string_view key, ObjId o, bool any) {
  if (!holder || *holder >= w.objects.size()) return std::nullopt;
  for (const ObjId e : w.obj(*holder).child_list(world::link_names::EVENTS)) {
    if (e >= w.objects.size() || w.is_dead(e)) continue;
    const auto ids = law::court_week::linked(w, e, key);
    // An event without ids under the key is skipped, which also keeps `front` below off an empty
    // list.
    if (ids.empty()) continue;
    if (any ? std::find(ids.begin(), ids.end(), o) != ids.end() : ids.front() == o) return e;
  }
  return std::nullopt;
}

// Police events take precedence; the FBI list is searched only when they give nothing.
Event police_then_fbi(const World& w, std::string_view key, ObjId o, bool any) {
  if (const auto e = event_search(w, w.lists.police, key, o, any)) return e;
  return event_search(w, w.lists.fbi, key, o, any);
}

const formats::save::objects::person::CrimeEvent* crime_event(const World& w, ObjId e) {
  return w.obj(e).data.get<Class::CrimeEvent>();
}

// No range check: `bribe_price` reads up to index 119, so the table must reach that far.
std::int32_t k(const World& w, std::size_t n) { return w.tables.constants[n]; }

// The attitude, 0 to 255, scales the second constant on top of the first. With base 100, factor
// 510 and attitude 128 the price is 100 + 256 = 356.
std::int32_t plain(const World& w, std::int32_t a, std::size_t b, std::size_t f) { return k(w, b) + a * k(w, f) / 255; }

std::int32_t evidence(const World& w, ObjId e) {
  const auto* c = crime_event(w, e);
  return c ? static_cast<std::int32_t>(c->evidence) : 0;
}

// Evidence and attitude weigh equally, hence twice 255 as the divisor: evidence 200 and attitude
// 55 with factor 1020 add 510 to the base.
std::int32_t with_case(const World& w, std::int32_t a, ObjId e, std::size_t b, std::size_t f) {
  return k(w, b) + (evidence(w, e) + a) * k(w, f) / 510;
}

std::int32_t court(const World& w, std::int32_t a, ObjId e, std::size_t b, std::size_t f) {
  const auto* c = crime_event(w, e);
  const std::size_t type = c ? c->crime_type : 0;
  const auto& rows = w.tables.crime_types;
  const std::int32_t fifth = type < rows.size() ? rows[type].bribe_factor : 0;
  // Three parts share a divisor of three times 255, and the crime's factor is scaled by 17, so 15
  // gives a full 255. Factor 5, attitude 100 and evidence 70 sum to 255; with a constant of 900
  // that adds 300. An unknown crime type adds nothing.
  return k(w, b) + (17 * fifth + a + evidence(w, e)) * k(w, f) / 765;
}

// True only for an event that exists and involves the gang, so callers may read `*e` after it.
bool case_for(const World& w, Event e, std::uint8_t g) { return e && ai::event_has_gang(w, *e, g); }

bool juror_bit(const World& w, ObjId o) {
  const auto* a = w.obj(o).data.actor();
  return a && a->bits_24.v.size() > 5 && (a->bits_24.v[5] & 1) != 0;
}

}  // namespace

std::optional<ObjId> juror_event(const World& w, ObjId o, std::optional<ObjId> holder) {
  return event_search(w, holder, world::link_names::JURORS, o, true);
}

// The price depends on the class of the person and on whether he has a case involving this gang.
// With such a case the evidence counts and another pair of constants applies; otherwise the
// attitude alone sets it.
std::int32_t bribe_price(const World& w, ObjId o, std::uint8_t g) {
  const std::int32_t a = attitude(w, o, g);
  Event e;
  switch (w.obj(o).cls) {
    case Class::Actor:
      if (juror_bit(w, o)) {
        e = juror_event(w, o, w.lists.police);
        if (!e) e = juror_event(w, o, w.lists.fbi);
      }
      return case_for(w, e, g) ? with_case(w, a, *e, 90, 91) : plain(w, a, 92, 93);
    case Class::Policeman: return plain(w, a, 112, 113);
    case Class::PoliceSquad:
      e = ai::event_of_detective(w, o);
      return case_for(w, e, g) ? with_case(w, a, *e, 110, 111) : plain(w, a, 112, 113);
    case Class::Judge:
      e = police_then_fbi(w, law::event_links::JUDGE, o, false);
      return case_for(w, e, g) ? court(w, a, *e, 100, 101) : plain(w, a, 102, 103);
    case Class::Attorney:
      e = police_then_fbi(w, law::event_links::ATTORNEY, o, false);
      return case_for(w, e, g) ? court(w, a, *e, 96, 97) : plain(w, a, 98, 99);
    case Class::CityPerson: return plain(w, a, 114, 115);
    case Class::DockPerson:
    case Class::DockGroup: return plain(w, a, 116, 117);
    case Class::Mayor: return plain(w, a, 104, 105);
    case Class::PoliceHead: return plain(w, a, 118, 119);
    default:
      // The remaining classes are looked up as witnesses, and only if their witness bit is set.
      if ((people::order_chain::flags64(w, o) & people::order_chain::WITNESS_BIT) != 0)
        e = people::order_chain::witness_event(w, o);
      return case_for(w, e, g) ? with_case(w, a, *e, 106, 107) : plain(w, a, 108, 109);
  }
}

void drop_event(World& w, ObjId e) {
  auto* c = w.obj_mut(e).data.get<Class::CrimeEvent>();
  if (!c) return;
  // Keeps the top three bits and sets the low five to 3, so 0xE5 becomes 0xE3.
  c->bits_14a = static_cast<std::uint8_t>((c->bits_14a & 0xE0) | 3);
  c->weeks_left = 1;
}

namespace {

// Byte 6 of the person part's bits, or of an actor's bits_24 for kind 10.
std::uint8_t case_mark(const World& w, ObjId o) {
  const auto& d = w.obj(o).data;
  if (const auto* c = world::person_part(d)) return c->bits_64[6];
  if (w.obj(o).cls == Class::Actor)
    if (const auto* a = d.actor(); a && a->bits_24.v.size() > 6) return a->bits_24.v[6];
  return 0;
}

// The mark holds the slot plus one, and only slots 0 to 3 can be marked.
bool marked_for(const World& w, ObjId o, std::uint8_t g) { return g <= 3 && case_mark(w, o) == g + 1; }

std::uint8_t kind_of(const World& w, ObjId o) { return static_cast<std::uint8_t>(w.obj(o).cls); }

}  // namespace

// Marks the witnesses and jurors of an event with the lowest gang slot among its perpetrators.
// People already marked for `g` keep their mark. Perpetrators in slots 2 and 0 give mark 1.
void reveal_case_people(World& w, ObjId e, std::uint8_t g) {
  std::optional<std::uint8_t> k;
  for (const ObjId p : law::court_week::linked(w, e, world::link_names::PERPETRATORS)) {
    // The starting value 15 keeps perpetrators without a hood part out of the choice.
    std::uint8_t s = 15;
    if (const std::uint8_t c = kind_of(w, p); c >= 20 && c <= 25)
      if (const auto* h = w.obj(p).data.part<formats::save::objects::person::HoodBase>()) s = h->flags & 31;
    if (s <= 3 && (!k || s < *k)) k = s;
  }
  // With no perpetrator from slots 0 to 3 there is nothing to mark.
  if (!k) return;
  const auto mark = static_cast<std::uint8_t>(*k + 1);
  for (const ObjId p : law::court_week::linked(w, e, world::link_names::WITNESSES)) {
    if (marked_for(w, p, g)) continue;
    if (auto* c = world::person_part(w.obj_mut(p).data)) c->bits_64[6] = mark;
  }
  for (const ObjId p : law::court_week::linked(w, e, world::link_names::JURORS)) {
    if (marked_for(w, p, g)) continue;
    const std::uint8_t c = kind_of(w, p);
    if (c < 10 || c > 30) continue;
    if (auto* a = w.obj_mut(p).data.actor(); a && a->bits_24.v.size() > 6) a->bits_24.v[6] = mark;
  }
}

std::uint8_t attitude(const World& w, ObjId id, std::uint8_t g) { return business::attitude(w, id, g); }

// ---- going straight and the race ----

void add_gang_entry(World& w, std::uint32_t kind, std::uint8_t slot) {
  formats::save::report::Entry e;
  e.kind = kind;
  e.data = formats::save::report::Byte{slot};
  w.game.report.entries.push_back(std::move(e));
}

namespace {

// The gang the "+0x74" link names, and its record when it is a gang.
std::optional<ObjId> gang_id(const World& w, ObjId lawyer) { return world::person_links::gang_of(w, lawyer); }
// Null both without a gang and when the id is not a gang's. The `decltype` gives the empty pointer
// the same type as the found one.
auto* gang_rec(World& w, std::optional<ObjId> id) {
  return id ? w.obj_mut(*id).data.get<Class::Gang>() : decltype(w.obj_mut(0).data.get<Class::Gang>()){};
}

std::optional<std::uint8_t> slot_of(const World& w, ObjId gang) {
  for (std::size_t i = 0; i < w.gang_slots.size(); ++i)
    if (w.gang_slots[i].gang == gang) return static_cast<std::uint8_t>(i);
  return std::nullopt;
}

// The common end of the gang-wide jobs: `done`, the job's change, the
// report entry, the next order.
template <class Change>
void gang_job(Person& p, World& w, people::PeopleRun& run, std::uint32_t entry, Change change) {
  // A `return` inside `change` leaves only that change: the report entry is still added and the
  // next order still taken, even if the job altered nothing.
  if (p.head) os::set_done(*p.head);
  change();
  add_gang_entry(w, entry, os::gang_slot(p));
  next_order(p, w, run);
}

bool candidate(const Election& e, ObjId gang) {
  // The gangs' places in the race are slots 2 to 5; `election_of` and `store_race` shift by the
  // same 2.
  for (std::size_t i = 2; i < 6; ++i)
    if (e.race.slots[i] == gang) return true;
  return false;
}

// The race's count, with more than four candidates read as four.
std::uint8_t race_count(const Election& e, const people::PeopleRun& run) {
  // The cap at 6 keeps the end of the used places, 6 - 2 = 4, within the four-element array that
  // callers step through.
  if (e.race.count <= 6) return e.race.count;
  if (run.stubs) run.stubs->hit(NOTE_RACE_COUNT);
  return 6;
}

// The candidate places in use at count n.
std::size_t in_use(std::uint8_t n) { return n < 3 ? 0 : n - 2u; }

// Turns slot numbers back into gang ids. Empty or out-of-range places clear their race slot, so no
// old candidate remains.
void store_race(World& w, Election e, std::uint8_t n) {
  for (std::size_t i = 0; i < 4; ++i) {
    const auto s = e.places[i];
    e.race.slots[i + 2] = s && *s < w.gang_slots.size() ? std::optional<ObjId>{w.gang_slots[*s].gang} : std::nullopt;
  }
  e.race.count = n;
  law::election_week::store(w, e.race);
}

}  // namespace

Election election_of(const World& w) {
  Election e{law::election_week::load(w), {}};
  for (std::size_t i = 0; i < 4; ++i)
    if (const auto id = e.race.slots[i + 2]) e.places[i] = slot_of(w, *id);
  return e;
}

void go_straight(Person& p, World& w, people::PeopleRun& run) {
  gang_job(p, w, run, ENTRY_STRAIGHT, [&] {
    auto* gang = gang_rec(w, gang_id(w, p.id));
    // A gang that is already going straight is left as it is, and the other gangs' stances are not
    // set again.
    if (!gang || gang->lawyer_weeks != 0) return;
    gang->lawyer_weeks = 1;
    const std::uint8_t s = os::gang_slot(p);
    if (w.gang_slots.empty() || s >= w.gang_bytes()) return;
    for (std::size_t k = 0; k < w.gang_count(); ++k) {
      if (w.computer_gangs[k] == 0) continue;
      // Every computer gang takes stance 3 toward this slot. `fight_gang_with` treats a stance of
      // 2 or more as hostile.
      if (auto* other = w.obj_mut(w.gang_slots[k].gang).data.get<Class::Gang>()) other->stance[s] = 3;
    }
  });
}

void back_to_crime(Person& p, World& w, people::PeopleRun& run) {
  gang_job(p, w, run, ENTRY_BACK, [&] {
    // Only the week counter is cleared; the stances set by `go_straight` are not taken back.
    if (auto* gang = gang_rec(w, gang_id(w, p.id))) gang->lawyer_weeks = 0;
  });
}

void run_for_office(Person& p, World& w, people::PeopleRun& run) {
  gang_job(p, w, run, ENTRY_RUN, [&] {
    const auto id = gang_id(w, p.id);
    if (!id) return;
    Election e = election_of(w);
    // A gang already in the race changes nothing, so it cannot take two places.
    if (candidate(e, *id)) return;
    if (auto* gang = gang_rec(w, id)) gang->running_for_mayor = 1;
    const auto s = slot_of(w, *id);
    if (!s) return;
    std::uint8_t n = race_count(e, run);
    // `used` marks the first free place. At count 3 one place is filled, so the new candidate goes
    // into the second and the count becomes 4.
    const auto used = e.places.begin() + static_cast<std::ptrdiff_t>(in_use(n));
    if (n < 6 && std::find(e.places.begin(), used, s) == used) {
      *used = s;
      ++n;
    }
    store_race(w, e, n);
  });
}

void drop_out(Person& p, World& w, people::PeopleRun& run) {
  gang_job(p, w, run, ENTRY_DROP_OUT, [&] {
    const auto id = gang_id(w, p.id);
    if (!id) return;
    Election e = election_of(w);
    if (!candidate(e, *id)) return;
    if (auto* gang = gang_rec(w, id)) gang->running_for_mayor = 0;
    const auto s = slot_of(w, *id);
    if (!s) return;
    std::uint8_t n = race_count(e, run);
    const auto used = e.places.begin() + static_cast<std::ptrdiff_t>(in_use(n));
    if (const auto at = std::find(e.places.begin(), used, s); at != used) {
      // Closes the gap so the used places stay contiguous: with 2, 0 and 3 in the race, dropping 0
      // leaves 2 and 3, clears the third place and takes the count from 5 to 4.
      std::copy(at + 1, used, at);
      (used - 1)->reset();
      --n;
    }
    store_race(w, e, n);
  });
}

}  // namespace sim::orders::lawyer

namespace sim::orders::lawyer {

namespace {

bool official(Class c) {
  return c == Class::Policeman || c == Class::PoliceSquad || c == Class::Judge || c == Class::Attorney || c == Class::Mayor ||
         c == Class::PoliceHead;
}

// The official's answer: one draw; with the GL5 flag off the answers are swapped.
void offer_speech(World& w, const Person& p, ObjId official, bool accepted) {
  const bool accepting = w.faults.gl5 ? accepted : !accepted;
  people::sounds::human_say(
      w, local(w, p.id), p.id, p.pos,
      [accepting](const std::function<std::uint32_t()>& draw) {
        const std::uint32_t v = draw();
        // Accepting picks one of 49 to 51, so a draw of 7 gives 50. Refusing goes by the draw's
        // second bit, and 7 gives 70.
        const std::uint8_t answer = accepting ? static_cast<std::uint8_t>(49 + v % 3) : (v & 2) != 0 ? 70 : 65;
        return std::pair<std::uint8_t, std::uint8_t>{13, answer};
      },
      people::sounds::gender(w, official));
}

void soften(World& w, ObjId o, std::uint8_t g) {
  if (g >= w.gang_bytes()) return;
  auto* a = w.obj_mut(o).data.actor();
  if (!a) return;
  // Hostility falls to 80 percent, 100 to 80. Fear grows by about a tenth in whole-number
  // arithmetic, 100 to 110, and 240 would reach 264 but stops at 255.
  a->hostility[g] = static_cast<std::uint8_t>(a->hostility[g] * 80 / 100);
  a->fear[g] = static_cast<std::uint8_t>(std::min<std::uint32_t>(std::uint32_t{a->fear[g]} * 576730u / 524288u, 255));
}

// Carries out what the bribe buys. An attorney's event has its people marked, while a judge's or
// squad's event is dropped. Only when no such event is found does the official soften toward the
// gang instead.
void accepted(Person& p, World& w, ObjId o, std::uint8_t g) {
  std::optional<ObjId> e;
  switch (w.obj(o).cls) {
    case Class::Attorney:
      if ((e = police_then_fbi(w, law::event_links::ATTORNEY, o, false))) reveal_case_people(w, *e, g);
      break;
    case Class::Judge:
      if ((e = police_then_fbi(w, law::event_links::JUDGE, o, false))) drop_event(w, *e);
      break;
    case Class::PoliceSquad:
      if ((e = ai::event_of_detective(w, o))) drop_event(w, *e);
      break;
    default: break;
  }
  if (!e) soften(w, o, g);
  // Worked out after the effects above, so the price reflects the state they leave behind.
  const std::int32_t price = bribe_price(w, o, g);
  if (const auto gang = gang_id(w, p.id))
    if (auto* rec = w.obj_mut(*gang).data.get<Class::Gang>()) {
      rec->cash = static_cast<std::uint32_t>(rec->cash - static_cast<std::uint32_t>(price));
      core::money_trace::book(rec->gang_index, "lawyers' bribes", -std::int64_t{price});
      // The same amount that leaves the cash is added to this total.
      rec->f_500 = static_cast<std::uint32_t>(rec->f_500 + static_cast<std::uint32_t>(price));
    }
  // One bit per gang, kept only for slots 0 to 3.
  if (auto* a = w.obj_mut(o).data.actor(); a && g <= 3 && a->bits_24.v.size() >= 8)
    a->bits_24.v[7] = static_cast<std::uint8_t>(a->bits_24.v[7] | 1u << g);
}

}  // namespace

// Phase 0 checks the official and sets out, phase 1 makes the offer on arrival, and phase 2 waits
// out the countdown. Once the order is done, later calls only push the stop and wait step.
void bribe_officials(Person& p, World& w, people::PeopleRun& run) {
  if (!p.head) return;
  if (os::has(*p.head, fl::DONE)) return order_steps::push_stop_wait(p, w, run);
  const auto linked = world::person_links::route_target_of(w, p.id);
  const bool there = linked && !w.is_dead(*linked);
  // The 0 is a filler; `target` is used only after `there` has been checked.
  const ObjId target = linked.value_or(0);
  auto& h = *p.head;
  switch (os::phase(h)) {
    case 0: {
      if (!there || !official(w.obj(target).cls)) return os::set_done(h);
      const auto* a = w.obj(target).data.actor();
      world::destination(h) = a ? formats::save::objects::Pos{static_cast<std::int16_t>(a->spot_x), static_cast<std::int16_t>(a->spot_y), 48, 48}
                   : formats::save::objects::Pos{0, 0, 48, 48};
      // Set before the trip starts, so that the next call, once the travel goals are gone, makes
      // the offer.
      os::set_phase(h, 1);
      return go(p, w, run);
    }
    case 1: {
      const auto* a = there ? w.obj(target).data.actor() : nullptr;
      // The official may have died or changed state during the trip, so he is checked again.
      if (!there || (a && world::life_state(*a) != 0)) return os::set_done(h);
      const auto* t = run.tables.map->tile(world::destination(h).x, world::destination(h).y);
      // The meeting place must be a tile of kind 1 to 10; anywhere else ends the order without an
      // offer.
      if (world::destination(h).x < 0 || world::destination(h).y < 0 || !t || t->kind < 1 || t->kind > 10) return os::set_done(h);
      const std::uint8_t g = os::gang_slot(p);
      const ObjId o = target;
      // The limit is the lawyer's intelligence plus 48: with 40 an attitude of 88 is still
      // accepted and 89 is refused. A refusal costs 16 more hostility and leads to a tip.
      if (attitude(w, o, g) > intelligence(w, p.id) + 48) {
        offer_speech(w, p, o, false);
        os::set_done(h);
        hostility_add(w, o, g, 16);
        combat::crime_commit::tip_simple(p, w, run, o);
        if (g != os::NO_GANG && p.head) news::message_log::order_report(w, 8, p.id, g, os::pos_of(p), p.head->order_type);
        return;
      }
      os::set_phase(h, 2);
      offer_speech(w, p, o, true);
      return accepted(p, w, o, g);
    }
    case 2:
      // Drops by the game speed each tick, and the order is done on the first tick that finds it
      // at 0 or below: 6 at speed 4 goes to 2, then -2, and ends on the third tick.
      if (h.countdown > 0) h.countdown = static_cast<std::int16_t>(h.countdown - w.speed);
      else os::set_done(h);
      return;
    default: return;
  }
}

}  // namespace sim::orders::lawyer
