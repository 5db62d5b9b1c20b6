// Arrests by squad bosses, the escort to the station and the hand-over into
// custody.
#include <string_view>
#include <vector>

#include "sim/combat/arrest_marker.hpp"
#include "sim/law/force_links.hpp"
#include "sim/law/patrol/answer.hpp"
#include "sim/law/patrol/arrest/custody.hpp"
#include "sim/law/patrol/arrest/raw.hpp"
#include "sim/law/patrol/arrest/steps.hpp"
#include "sim/law/patrol/boss.hpp"
#include "sim/law/patrol/messages.hpp"
#include "sim/law/patrol/movement.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/law/patrol/officer/officer.hpp"
#include "sim/law/patrol/officer/push_stop.hpp"
#include "sim/law/patrol/officer/sight.hpp"
#include "sim/law/patrol/officer/start_goal.hpp"
#include "sim/law/patrol/orders.hpp"
#include "sim/law/police_car/new_car.hpp"
#include "sim/law/police_week/custody.hpp"
#include "sim/orders/gangster_orders.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/orders/order_wait.hpp"
#include "sim/people/goal_rebase.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::law::patrol::arrest {

namespace {

using world::Person;
using world::World;
using world::object::Class;
using world::object::ObjId;
using people::PeopleRun;
namespace rec = formats::save::objects::person;

constexpr std::uint8_t FBI_LEADER = 0x14, HOOD = 0x1D, GANG_BOSS = 0x1E, SQUAD_LEADER = 0x1C, LIEUTENANT = 0x1F;
constexpr std::uint16_t STAND_TICKS = 10000, WATCH_TICKS = 12000;

// Reads the entity record without a check, so the id must belong to an object that has one.
world::Pos entity_pos(const World& w, ObjId id) { return world::Pos::from_saved(w.obj(id).data.entity()->pos); }

bool leader_type(std::uint8_t t) { return t == SQUAD_LEADER || t == LIEUTENANT; }

// The keeper of an officer's prisoners: the FBI for an FBI leader, else the
// police.
std::optional<ObjId> keeper(const World& w, bool fbi) {
  // The list entry may be unset, out of range or dead; the range is tested first because the dead
  // test needs a valid id.
  const auto k = fbi ? w.lists.fbi : w.lists.police;
  if (!k || *k >= w.objects.size() || w.is_dead(*k)) return std::nullopt;
  return k;
}

// Gives Pos::none() when there is no keeper or his record is of another class, so callers always
// get a value but not always a real place.
world::Pos keeper_station(const World& w, bool fbi) {
  const auto k = keeper(w, fbi);
  if (!k) return world::Pos::none();
  if (fbi) {
    const auto* r = w.obj(*k).data.get<Class::FbiHead>();
    return r ? world::Pos::from_saved(r->pos) : world::Pos::none();
  }
  const auto* r = w.obj(*k).data.get<Class::PoliceHead>();
  return r ? world::Pos::from_saved(r->pos) : world::Pos::none();
}

void remove_step_links(World& w, ObjId id) {
  std::erase_if(w.obj_mut(id).links, [](const world::object::Link& l) { return l.field == world::link_names::ROUTE_STEP; });
}

}  // namespace

std::string_view escort_link(std::uint8_t officer_type) { return force_links::target_field(officer_type == FBI_LEADER); }

// The queue is cleared in the world before the person is loaded. Head, goals and the new stop are
// then changed on the loaded person and reach the world only through the final store.
void stand_still(World& w, PeopleRun& run, ObjId id) {
  orders::order_wait::clear_queue_88(w, id);
  auto t = run.load(w, id);
  if (!t) return;
  if (t->head) t->head->order_type = 0;
  t->goals.clear();
  officer::push_stop(t->goals, 0, STAND_TICKS);
  run.store(w, *t);
}

// The order in hand goes onto the queue before the blank escort order takes its place; escort_step
// pops the queue once the escort is done. The prisoner may be none, as with a hood who has no live
// squad leader: the link stays empty and the next escort_step ends the escort at once.
void take_escort(Person& o, World& w, PeopleRun& run, std::optional<ObjId> prisoner) {
  officer::queue_push_front(o, w, run);
  o.head = officer::blank_order(run);
  o.head->order_type = squad::order::ESCORT;
  squad::store_flags(*o.head, 0);
  o.goals.clear();
  squad::copy_order_to_squad(o, w, run);
  officer::start_goal(o, w, run);
  officer::set_link(w, o.id, escort_link(o.kind), prisoner);
}

// The result tells arrest_at_tile whether to stop scanning the tile: true after a street arrest or
// for types from 0x1C up, whether the target gave up or is chased. Type 0x1A off the street gives
// false, so the scan goes on to the next person.
bool arrest_impl(Person& o, World& w, PeopleRun& run, std::uint8_t&, ObjId t, bool street, bool fbi_stop) {
  const bool was_live = officer::live(w, t);
  // The marker has to exist before the answer is asked for, because a target who gives up walks to
  // the arrester's marker.
  if (was_live && run.markers && run.tables.map) run.markers->arrest(w, *run.tables.map, o.id, entity_pos(w, t));
  // A promoted hood is a different object after the answer, so his game identifier is kept here
  // and looked up again once the index is refreshed. The type is read after that: a hood promoted
  // to squad leader counts as 0x1C below.
  const auto gid = was_live ? w.obj(t).data.game_id() : std::nullopt;
  const bool gave_up = answer::answer(o.id, w, run, t);
  w.refresh_index();
  if (was_live && gid)
    if (const auto again = w.lookup_live(*gid)) t = *again;
  if (!officer::live(w, t)) return false;
  if (fbi_stop && (officer::status_word(w, t) & 0x80) != 0) return false;
  const std::uint8_t type = officer::record_type(w, t);
  // Off the street a gang boss needs no escort. He goes straight into police custody, and false
  // lets the scan continue.
  if (type == GANG_BOSS && !street) {
    raw::set_arrested(w, t);
    if (const auto police = keeper(w, false)) police_week::custody_add(w, *police, false, t);
    return false;
  }
  if (!officer::gang_type(type) || officer::life_state(w, t) != 0) return false;
  if (gave_up) {
    // A hood is held through his squad leader, so one link on the officer stands for the whole
    // squad. Other types are linked themselves.
    const auto prisoner = type == HOOD ? world::person_links::live_squad_leader_of(w, t) : std::optional<ObjId>{t};
    // Must precede take_escort, which puts a new order at the head; afterwards the phase would be
    // reset on the escort order instead.
    if (street) squad::set_phase(o, 0);
    take_escort(o, w, run, prisoner);
    if (type == 0x1A || type == 0x1B || (type == GANG_BOSS && street)) stand_still(w, run, t);
  } else {
    messages::chase(o, w, run, t, 0);
  }
  return street || type >= SQUAD_LEADER;
}

void arrest_at_tile(Person& o, World& w, PeopleRun& run, std::uint8_t& scratch, std::int32_t x, std::int32_t y) {
  // The tile lookup takes 16-bit coordinates. Without this test 65536 would wrap to 0 and people
  // on the wrong tile would be arrested.
  if (x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX) return;
  const auto span = w.tile_people.at(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
  // The people are copied because an arrest can replace or move them while the loop runs; for the
  // same reason each id is tested for life again.
  const std::vector<ObjId> people(span.begin(), span.end());
  for (const ObjId id : people) {
    if (!officer::live(w, id)) continue;
    const std::uint32_t status = officer::status_word(w, id);
    if ((status & 0x1F) == 15 || !officer::gang_type(officer::record_type(w, id)) || (status & 0x80) != 0) continue;
    if (arrest_impl(o, w, run, scratch, id, false, false)) return;
  }
}

// Gives the prisoner the officer's own head order, goals and route target, so the caller must set
// the destination and call squad::go first.
void prisoner_follows(Person& o, World& w, PeopleRun& run) {
  const auto who = officer::link_obj(w, o.id, escort_link(o.kind));
  if (!who) return;
  auto p = run.load(w, *who);
  if (!p) return;
  if (!p->head) p->head = officer::blank_order(run);
  p->head = o.head ? *o.head : officer::blank_order(run);
  p->goals = o.goals;
  // These links belong to the goals just replaced and would otherwise point into a route that is
  // gone.
  remove_step_links(w, p->id);
  world::person_links::set_route_target(w, p->id, world::person_links::live_route_target_of(w, o.id));
  // The copied goals were planned from the officer's place; they are rebased to start where the
  // prisoner stands.
  if (run.tables.map)
    people::goal_rebase::rebase(p->goals, world::Pos::from_saved(p->pos), *run.tables.map, w.rng, w.faults.gm2, run.stubs);
  answer::start_head_goal(*p, w, run);
  if (leader_type(officer::record_type(w, p->id))) orders::gangster_orders::copy_order_to_squad(*p, w, run);
  run.store(w, *p);
}

// Runs one step of the escort per call, by the order's phase: 0 finds a car, 1 boards or sets off
// on foot, 2 sends officer and prisoner to the station, 3 checks arrival and hands over.
void escort_step(Person& o, World& w, PeopleRun& run) {
  const std::string_view link = escort_link(o.kind);
  const auto held = officer::link_obj(w, o.id, link);
  // A lost or no longer living prisoner ends the escort. The done test below then takes up the
  // queued order in this same call.
  if (!held || !officer::live(w, *held) || officer::life_state(w, *held) != 0) {
    squad::set_done(o);
    officer::set_link(w, o.id, link, std::nullopt);
  }
  if (squad::done(o)) {
    officer::queue_pop(o, w);
    squad::copy_order_to_squad(o, w, run);
    return officer::start_goal(o, w, run);
  }
  if (!held || !officer::live(w, *held)) return;
  const bool fbi = o.kind == FBI_LEADER;
  const world::Pos station = keeper_station(w, fbi);
  const ObjId p = *held;
  switch (squad::phase(o)) {
    case 0: {
      std::optional<ObjId> car;
      if (run.tables.map && w.obj(p).data.entity())
        car = police_car::escort_car(w, *run.tables.map, o.id, entity_pos(w, p), station);
      // Having no car is not a failure: boarding goes on with none, and phase 1 then finds no
      // vehicle and walks.
      if (!car && run.stubs) run.stubs->hit(NOTE_NO_ESCORT_CAR);
      squad::board_and_wait(o, w, run, car);
      if (o.head) squad::set_phase(o, 1);
      return;
    }
    case 1:
      // While the officer has a vehicle he only watches the prisoner, and the phase stays at 1.
      if (!w.obj(o.id).child_list(world::link_names::VEHICLE).empty()) {
        officer::push_watch(o.goals, 0, WATCH_TICKS, p);
        return officer::start_goal(o, w, run);
      }
      if (o.head) world::destination(*o.head) = station.to_saved();
      squad::go(o, w, run);
      prisoner_follows(o, w, run);
      if (o.head) squad::set_phase(o, 3);
      return;
    case 2: {
      if (o.head) world::destination(*o.head) = station.to_saved();
      squad::go(o, w, run);
      const auto cars = w.obj(o.id).child_list(world::link_names::VEHICLE);
      // The first vehicle is also set as the car of a captive leader; with no vehicle his car is
      // set to none.
      const std::optional<ObjId> car = cars.empty() ? std::nullopt : std::optional<ObjId>{cars.front()};
      const std::uint8_t type = officer::record_type(w, p);
      if (type == 0x1A || type == 0x1B) {
        if (run.stubs) run.stubs->hit(NOTE_STAFF_CAR);
      } else if (leader_type(type)) {
        world::person_links::set_car(w, p, car);
      }
      prisoner_follows(o, w, run);
      if (o.head) squad::set_phase(o, 3);
      return;
    }
    case 3: {
      // Only the tile counts for the officer. If he is elsewhere, phase 2 sends both off again on
      // the next call.
      if (o.pos.x != station.x || o.pos.y != station.y) {
        if (o.head) squad::set_phase(o, 2);
        return;
      }
      const world::Pos at = entity_pos(w, p);
      const bool on_station =
          at.x == station.x && at.y == station.y && at.sx == station.sx && at.sy == station.sy;
      // The prisoner must match in sx and sy too. On the right tile but at another sx, he makes
      // the officer stop and stay in phase 3 until a later call finds everybody ready.
      if (!on_station || !squad::squad_ready(w, o.id)) {
        officer::push_stop(o.goals, 1, 0);
        return officer::start_goal(o, w, run);
      }
      const std::uint8_t type = officer::record_type(w, p);
      if (leader_type(type) && !orders::order_steps::squad_ready(w, p)) return;
      std::vector<ObjId> prisoners;
      if (leader_type(type)) {
        // The hoods are copied before custody_add runs, so the loop does not depend on the
        // leader's list staying unchanged. A leader with three hoods gives four hand-overs, his
        // own last.
        const auto hoods = w.obj(p).child_list(world::link_names::HOODS);
        prisoners.assign(hoods.begin(), hoods.end());
      }
      prisoners.push_back(p);
      if (const auto k = keeper(w, fbi)) {
        for (const ObjId id : prisoners) police_week::custody_add(w, *k, fbi, id);
        if (leader_type(type)) world::person_links::set_captor(w, p, std::nullopt);
        const std::uint32_t gid = w.obj(p).data.game_id().value_or(0);
        // One report is made for the held person, none for his hoods, and only if an event of this
        // keeper names him.
        if (const auto e = event_of_person(w, *k, gid)) add_custody_report(w, gid, true, *e);
      }
      // Done even without a keeper, so the escort cannot hang; the next call finds no prisoner and
      // pops the queue.
      officer::set_link(w, o.id, link, std::nullopt);
      return squad::set_done(o);
    }
    default: return;
  }
}

}  // namespace sim::law::patrol::arrest
