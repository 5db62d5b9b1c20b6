/*
 * Runs a kidnap order from the chase to the delivery of the captive. kidnap_step reads the phase
 * from the order head: 0 sets a follow goal on the victim, 1 holds him up in the street or
 * prepares to enter his building, 2 decides whether he is seized, 3 enters, 4 makes a gesture, 5
 * starts the way home and 6 hands him over. Failed or interrupted attempts go back to phase 0 or
 * end the order. The victim is named by the kidnapper's route target, while the street markers,
 * the captor link and the captive marks in the hood flags carry state from one phase to the next.
 */
#include "sim/orders/fight/kidnap.hpp"

#include <string_view>

#include "base/fatal.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/combat/arrest_marker/spot.hpp"
#include "sim/combat/attack/turf.hpp"
#include "sim/combat/death_report.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/law/patrol/officer/officer.hpp"
#include "sim/map/path/grid.hpp"
#include "sim/map/path/network.hpp"
#include "sim/map/spot.hpp"
#include "sim/news/message_log.hpp"
#include "sim/combat/captive.hpp"
#include "sim/law/patrol/officer/push_stop.hpp"
#include "sim/law/patrol/officer/view.hpp"
#include "sim/map/path/network.hpp"
#include "sim/orders/accountant/accountant_orders.hpp"
#include "sim/orders/gangster_orders.hpp"
#include "sim/orders/gangster_react.hpp"
#include "sim/orders/fight/order_fight.hpp"
#include "sim/orders/fight/melee.hpp"
#include "sim/orders/order_wait.hpp"
#include "sim/orders/squad/squad_enter.hpp"
#include "sim/people/goal_rebase.hpp"
#include "sim/people/hood_goals/sight.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/orders/business/order_business.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/services.hpp"
#include "sim/people/sounds.hpp"
#include "sim/vehicles/leave_car.hpp"
#include "sim/world/person.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/world/person_links.hpp"

namespace sim::orders::fight {

namespace fl = world::order_flags;
namespace os = order_state;
namespace person_rec = formats::save::objects::person;
using world::object::Class;

namespace {

// Takes the person out of the markers' index and his squad out of his
// marker; with `street`, a gangster's street marker state goes back to 0.
void leave_marker(world::object::ObjId id, world::World& w, combat::arrest_marker::Markers& ms, bool street) {
  // A person who is not in the index is left alone entirely, his street state included.
  const auto at = ms.person_marker.find(id);
  if (at == ms.person_marker.end()) return;
  // The index is copied out first, because erasing the entry invalidates the iterator.
  const std::size_t e = at->second;
  ms.person_marker.erase(at);
  if (e < ms.markers.size())
    for (world::object::ObjId m : combat::arrest_marker::marker_squad_members(w, id)) std::erase(ms.markers[e].people, m);
  const Class c = w.obj(id).cls;
  if (street && (c == Class::Gangster || c == Class::Lieutenant)) combat::arrest_marker::set_street_state(w, id, 0);
}

// True when the person belongs to the player's gang; it decides whether his speech counts as
// local.
bool local_gang(const world::World& w, world::object::ObjId id) {
  const auto gang = world::person_links::gang_of(w, id);
  return gang && w.player_gang < w.gang_slots.size() && w.gang_slots[w.player_gang].gang == *gang;
}

}  // namespace

// Makes the victim a captive without a fight. He loses his order type and goals, leaves his own
// marker and, when the kidnapper has one, joins that marker and walks to a spot there while
// watching the kidnapper.
void give_up(world::World& w, people::PeopleRun& run, world::object::ObjId victim, world::object::ObjId kidnapper) {
  world::person_links::set_captor(w, victim, kidnapper);
  if (auto* hb = w.obj_mut(victim).data.part<person_rec::HoodBase>()) hb->flags |= CAPTIVE_MARKS;
  order_wait::clear_queue_88(w, victim);
  // Loaded after the captor link and the marks are written, so the copy stored at the end starts
  // from the marked record.
  auto v = run.load(w, victim);
  if (!v) return;
  // A victim without an order gets a fresh one, since the code below needs a head to write to.
  if (!v->head) v->head = people::fresh_route_head(people::new_order(run));
  v->head->order_type = 0;
  v->goals.clear();
  if (auto* ms = run.markers) {
    if (const auto at = ms->person_marker.find(victim); at != ms->person_marker.end() && at->second < ms->markers.size()) {
      auto& members = ms->markers[at->second].people;
      for (world::object::ObjId m : combat::arrest_marker::marker_squad_members(w, victim)) std::erase(members, m);
    }
    if (const auto k = ms->person_marker.find(kidnapper); k != ms->person_marker.end() && k->second < ms->markers.size()) {
      const std::size_t m = k->second;
      // From here the index places the victim at the kidnapper's marker, so a later drop finds him
      // there and not at his old one.
      ms->person_marker[victim] = m;
      ms->markers[m].add_opt(w, victim, 0);
      const world::Pos spot = marker_spot(w, *run.tables.map, *ms, m);
      law::patrol::officer::push_watch(v->goals, 0, 12000, kidnapper);
      people::plan_path(*run.tables.map, w.rng, *v, os::pos_of(*v), spot, 0, 0, w.faults.gm2);
    }
  }
  people::hood_goals::start_goal(*v, w, run);
  run.store(w, *v);
}

void drop_marker(world::object::ObjId person, world::World& w, combat::arrest_marker::Markers& ms) {
  leave_marker(person, w, ms, true);
}

// `place` must be a valid marker index; at() throws otherwise. Each call asks for a new spot with
// the world's generator, so its place among other draws matters.
world::Pos marker_spot(world::World& w, const world::map::Map& map, combat::arrest_marker::Markers& ms,
                       std::size_t place) {
  return map::spot::next_spot(ms.markers.at(place).spot, map, w.rng);
}

void push_watch(world::Person& p, world::object::ObjId target) { law::patrol::officer::push_watch(p.goals, 0, 80, target); }

// The order is just marked done here; the next kidnap step sees the mark and moves on to the next
// order.
void kidnap_fail(world::Person& k, world::World& w, people::PeopleRun& run, std::uint64_t phrase) {
  people::sounds::human_say1(w, local_gang(w, k.id), k.id, k.pos, phrase);
  business::report_failed(w, k, os::gang_slot(k));
  if (k.head) os::set_done(*k.head);
  (void)run;
}

void add_kidnap_report(world::World& w, world::object::ObjId kidnapper, world::object::ObjId victim) {
  if (!world::person_links::gang_of(w, kidnapper)) return;
  // The low five bits of the hood flags hold the gang slot: flags of 0x302 give slot 2. Kidnaps by
  // gangs other than the player's are not reported.
  if ((order_wait::hood_flags(w, kidnapper) & 0x1F) != w.player_gang) return;
  const auto* k = w.obj(kidnapper).data.actor();
  const auto* v = w.obj(victim).data.actor();
  if (!k) return;
  formats::save::report::Entry e;
  e.kind = 3;
  e.v_04 = k->game_id;
  // A victim without an actor part is reported with id 0; the place is the kidnapper's tile.
  e.data = formats::save::report::ValuePlace{v ? v->game_id : 0,
                                             combat::death_report::low_byte_if_negative(k->base.pos.x),
                                             combat::death_report::low_byte_if_negative(k->base.pos.y)};
  w.game.report.entries.push_back(std::move(e));
}

// Police officers near the kidnapper, the victim not counted; declared here
// until the fight counts over the world are built.
bool officers_near(world::Person& kidnapper, world::World& world, people::PeopleRun& run, world::object::ObjId victim);

namespace {

namespace ma = combat::arrest_marker;

constexpr std::uint64_t PH_STRIKE = 0x300001D01, PH_GONE = 0x200004A01, PH_NO_WAY = 0x200000401, PH_POLICE = 0x200000201,
                        PH_SEIZED = 0x3E00, PH_FAILED = 0x4500;
constexpr std::string_view NOTE_LEADER_CLASS = "kidnap 0x6F9B70: leader of another class";
constexpr std::string_view NOTE_VICTIM_CLASS = "kidnap: victim slot +0x130 of another class";
constexpr std::string_view NOTE_PHASE2 = "kidnap phase 2: victim slot +0x134 (0x4E1790 / 0x6F9BA0)";
constexpr std::string_view NOTE_CAR = "kidnap 0x4E1790: car +0x154 without a lieutenant +0xC0 (the original crashes)";
constexpr std::string_view NOTE_PHASE5 = "kidnap phase 5: 0x1D victim without a leader +0xBC (the original crashes)";

// An object without an entity part gives 0, which matches none of the record types tested below
// and falls to the default cases.
std::uint8_t type_of(const world::World& w, world::object::ObjId id) {
  const auto* e = w.obj(id).data.entity();
  return e ? e->kind : 0;
}

// A link to a dead object counts as no link, so callers have one case to handle for both.
std::optional<world::object::ObjId> live(const world::World& w, world::object::ObjId id, std::string_view field) {
  const auto to = os::linked(w, id, field);
  if (!to || w.is_dead(*to)) return std::nullopt;
  return to;
}

// Counts a case the step does not handle, when a counter is attached; control flow is left to the
// caller.
void note(people::PeopleRun& run, std::string_view text) {
  if (run.stubs) run.stubs->hit(text);
}

void say(world::World& w, const world::Person& p, std::uint64_t code) {
  people::sounds::human_say1(w, local_gang(w, p.id), p.id, p.pos, code);
}

// Built through push_watch in a throwaway list, so the goal has the same layout as those pushed
// directly.
world::goals::Goal watch_goal(std::uint16_t ticks, world::object::ObjId watched) {
  world::goals::GoalList one;
  law::patrol::officer::push_watch(one, 0, ticks, watched);
  return std::move(one.front());
}

// Whether the victim's gang slot g has its mark on the kidnapper or one of his hoods. The marks
// fill bits 8 to 15, slot 3 being 0x800. The slot comes from five bits and can be as high as 31,
// so values from 8 up are refused before the shift.
bool alerted(const world::World& w, world::object::ObjId kidnapper, std::uint8_t g) {
  if (g >= 8) return false;
  const std::uint32_t bit = 1u << (8 + g);
  if (order_wait::hood_flags(w, kidnapper) & bit) return true;
  for (world::object::ObjId m : w.obj(kidnapper).child_list(world::link_names::HOODS))
    if (m < w.objects.size() && (order_wait::hood_flags(w, m) & bit)) return true;
  return false;
}

// The victim side S and his squad are held up at the kidnapper's new marker.
void hold_up(world::Person& s, world::World& w, people::PeopleRun& run, ma::Marker& marker, world::object::ObjId k) {
  const auto& map = *run.tables.map;
  s.goals.clear();
  s.goals.push_front(watch_goal(12000, k));
  people::plan_path(map, w.rng, s, os::pos_of(s), map::spot::next_spot(marker.spot, map, w.rng), 0, 0, w.faults.gm2);
  // The squad list leaves out the leader, who is handled through s itself. Members are loaded,
  // given their own spot and stored one at a time.
  for (world::object::ObjId m : os::squad(w, s.id)) {
    auto q = run.load(w, m);
    if (!q) continue;
    q->goals.clear();
    q->goals.push_front(watch_goal(12000, k));
    people::plan_path(map, w.rng, *q, os::pos_of(*q), map::spot::next_spot(marker.spot, map, w.rng), 0, 0, w.faults.gm2);
    people::hood_goals::start_goal(*q, w, run);
    run.store(w, *q);
  }
  // The leader is started and stored here, so the caller has nothing left to write back.
  people::hood_goals::start_goal(s, w, run);
  run.store(w, s);
}

// Phase 1 without a view of the victim at hand: the hold-up.
void hold_up_phase(world::Person& k, world::World& w, people::PeopleRun& run, world::object::ObjId victim,
                   const std::optional<world::Pos>& seen) {
  auto& ms = *run.markers;
  const auto& map = *run.tables.map;
  // The kidnapper leaves and closes his earlier marker before a new one is made, so he belongs to
  // one marker at a time.
  if (const auto at = ms.person_marker.find(k.id); at != ms.person_marker.end() && at->second < ms.markers.size()) {
    ms.markers[at->second].remove(w, k.id);
    ms.markers[at->second].closed = true;
  }
  ma::Marker made;
  // The marker goes where the victim was seen, or at the kidnapper's own position without a view,
  // and is then moved to a street.
  world::Pos spot = seen.value_or(os::pos_of(k));
  map::path::spiral_to_street(map, w.rng, spot);
  made.spot.pos = spot;
  made.phase = ms.next_phase++;
  ms.markers.push_back(made);
  // The new marker is the last in the list; its index is what person_marker keeps.
  const std::size_t place = ms.markers.size() - 1;
  ms.person_marker[k.id] = place;

  // Gives the hold-up up and returns to phase 0, which sets the follow goal again on the next
  // step.
  auto back_to_gather = [&] {
    os::set_phase(*k.head, 0);
    drop_marker(k.id, w, ms);
  };
  world::object::ObjId side = victim;
  // Chooses who answers for the victim. A squad member (0x1D) is represented by his leader, or
  // gives up at once without one; types 0x1A and 0x1B give up at once; 0x1C and 0x1F answer for
  // their own squad.
  switch (type_of(w, victim)) {
    case 0x1D: {
      const auto leader = world::person_links::squad_leader_of(w, victim);
      if (!leader) {
        give_up(w, run, victim, k.id);
        goto take_position;
      }
      const std::uint8_t lt = type_of(w, *leader);
      if (*leader == victim || (lt != 0x1C && lt != 0x1F)) {
        note(run, NOTE_LEADER_CLASS);
        return back_to_gather();
      }
      side = *leader;
      break;
    }
    case 0x1A:
    case 0x1B:
      give_up(w, run, victim, k.id);
      // The captive's car goes to the game's list.
      if (const auto [has, car] = accountant::car_of(w, victim); has) order_wait::car_to_game_list(w, victim, world::link_names::VEHICLE, car);
      goto take_position;
    case 0x1C:
    case 0x1F: break;
    default:
      note(run, NOTE_VICTIM_CLASS);
      return back_to_gather();
  }
  {
    // The block keeps these variables out of scope at take_position, because a goto may not jump
    // over their initialisation.
    const std::uint8_t g = static_cast<std::uint8_t>(order_wait::hood_flags(w, side) & 0x1F);
    const bool alert = alerted(w, k.id, g);
    auto s = run.load(w, side);
    if (!s) return back_to_gather();
    // The victim's side resists when it has already marked the kidnapper's squad and passes the
    // numbers check; otherwise it is held up without a fight.
    if (alert && fight::outnumber_ok(w, *s, k.id)) {
      if (people::messages::armed(w, side)) {
        combat::attack::gangster_attack(*s, w, run, true, k.id);
        // The victim's side is stored before the kidnapper's side of the fight is set up, so that
        // code finds its new state in the world.
        run.store(w, *s);
        kidnap_armed_fight(k, w, run, victim);
      } else {
        melee_goals_p(*s, w, run, k.id);
        run.store(w, *s);
        kidnap_melee(k, w, run, victim);
      }
      drop_marker(k.id, w, ms);
      // The fight setup may have taken the order away, so the head is tested before going back to
      // phase 0.
      if (k.head) os::set_phase(*k.head, 0);
      return;
    }
    hold_up(*s, w, run, ms.markers[place], k.id);
  }
take_position:
  say(w, k, PH_STRIKE);
  const world::Pos to = marker_spot(w, map, ms, place);
  world::destination(*k.head) = to.to_saved();
  // The type is 0 just while the path is planned and returns to KIDNAP below, so the following
  // steps still belong to this order. Squad members keep type 0.
  k.head->order_type = 0;
  os::set_flags(*k.head, static_cast<std::uint16_t>(os::flags(*k.head) | fl::PATH_MODE));
  push_watch(k, victim);
  // Planned walks are keyed by person and order id, so a different order of the same person is a
  // different entry.
  ms.planned.insert({k.id, static_cast<std::int16_t>(k.head->order_id)});
  people::plan_path(map, w.rng, k, os::pos_of(k), to, 1, 0, w.faults.gm2);
  k.head->order_type = os::type::KIDNAP;
  for (world::object::ObjId m : os::squad(w, k.id)) {
    auto q = run.load(w, m);
    if (!q || !q->head) continue;
    // A new spot is drawn for each member, so the squad does not share the kidnapper's.
    const world::Pos spot = map::spot::next_spot(ms.markers[place].spot, map, w.rng);
    world::destination(*q->head) = spot.to_saved();
    q->head->order_type = 0;
    os::set_flags(*q->head, static_cast<std::uint16_t>(os::flags(*q->head) | fl::PATH_MODE));
    push_watch(*q, victim);
    ms.planned.insert({m, static_cast<std::int16_t>(q->head->order_id)});
    people::plan_path(map, w.rng, *q, os::pos_of(*q), spot, 1, 0, w.faults.gm2);
    people::hood_goals::start_goal(*q, w, run);
    run.store(w, *q);
  }
  // The next step tries the seizure. The kidnapper is the caller's copy, so unlike his men he is
  // not stored here.
  os::set_phase(*k.head, 2);
}

// Phase 1, once the follow goal has run. A victim on the kidnapper's own tile inside a building is
// reached by entering; otherwise the numbers and the police are checked before a hold-up in the
// street.
void approach(world::Person& k, world::World& w, people::PeopleRun& run, world::object::ObjId victim) {
  if (order_wait::gone(w, victim)) return kidnap_fail(k, w, run, PH_GONE);
  const auto& map = *run.tables.map;
  const auto v = law::patrol::officer::view(w, victim);
  if (v && w.on_map(v->pos.x, v->pos.y) && os::same_tile(v->pos, k.pos)) {
    const auto kind = map.kind_at(v->pos.x, v->pos.y);
    if (kind && *kind >= 1 && *kind <= 11) {
      // Just the tile is replaced; the position within the tile stays as it was.
      world::destination(*k.head).x = v->pos.x;
      world::destination(*k.head).y = v->pos.y;
      if (!order_steps::squad_ready(w, k.id)) return order_steps::push_stop_wait(k, w, run);
      const auto t = world::destination(*k.head);
      // The order of the tests matters: the street check may draw from the generator, and
      // rivals_ok marks the tile as known.
      if (business::street_tile_near(w, run, os::gang_slot(k), t.x, t.y) &&
          business::rivals_ok(w, map, k, t.x, t.y) && !officers_near(k, w, run, victim)) {
        if (os::has(*k.head, fl::WAIT)) return order_wait::squad_wait_order(k, w, run, os::flags(*k.head));
        say(w, k, PH_STRIKE);
        squad::arrival_alarm(k, w, run);
        // 0x0C00 is 3 << 10, the bits of phase 3, where the squad enters the building.
        return order_wait::mask(k, 0x8FFF, 0x0C00);
      }
      return kidnap_fail(k, w, run, PH_NO_WAY);
    }
  }
  // Phase 0 leaves value at 0 when its search does not find the victim. In that case the hold-up
  // is skipped and the seizure is tried directly.
  if (static_cast<std::int32_t>(k.head->value) <= 0) return os::set_phase(*k.head, 2);
  if (!fight::outnumber_ok(w, k, victim)) return kidnap_fail(k, w, run, PH_POLICE);
  // Police nearby do not end the order. The kidnapper stops, heads for a street and starts again
  // from phase 0, with his squad given the same order.
  if (officers_near(k, w, run, victim)) {
    say(w, k, PH_POLICE);
    law::patrol::officer::push_stop(k.goals, 0, 160);
    world::Pos street = os::pos_of(k);
    map::path::spiral_to_street(map, w.rng, street);
    people::plan_path(map, w.rng, k, os::pos_of(k), street, 1, 0, w.faults.gm2);
    people::hood_goals::start_goal(k, w, run);
    if (!k.head) return;
    os::set_phase(*k.head, 0);
    gangster_orders::copy_order_to_squad(k, w, run);
    return;
  }
  std::optional<world::Pos> seen;
  if (v) seen = world::Pos::from_saved(v->pos);
  hold_up_phase(k, w, run, victim, seen);
}

// How a seizure went. Failed returns to phase 0, Seized goes on to the gesture or the way home,
// and FoughtBack starts a melee and then returns to phase 0.
enum class Outcome { Failed, Seized, FoughtBack };

// Takes a squad leader together with his whole squad. The result is Seized even if he cannot be
// loaded, since the captor link and the marks are already in place by then.
Outcome seize_gangster(world::Person& k, world::World& w, people::PeopleRun& run, world::object::ObjId s) {
  world::person_links::set_captor(w, s, k.id);
  // The car is put on the lieutenant's list, or on a game list without one, before the leader's
  // link to it is cut, so it stays listed somewhere.
  if (const auto car = world::person_links::car_of(w, s)) {
    if (const auto lt = world::person_links::lieutenant_of(w, s)) {
      order_wait::car_to_game_list(w, *lt, world::link_names::VEHICLES, *car);
    } else {
      note(run, NOTE_CAR);
      w.list_add_unique(11, *car);
    }
    world::person_links::set_car(w, s, std::nullopt);
  }
  // squad() leaves out the leader, so he is put in front and the marks reach him as well as his
  // men.
  for (world::object::ObjId id : [&] {
         auto ids = os::squad(w, s);
         ids.insert(ids.begin(), s);
         return ids;
       }())
    if (auto* hb = w.obj_mut(id).data.part<person_rec::HoodBase>()) hb->flags |= CAPTIVE_MARKS;
  order_wait::clear_queue_88(w, s);
  auto q = run.load(w, s);
  if (!q) return Outcome::Seized;
  if (!q->head) q->head = people::fresh_route_head(people::new_order(run));
  q->head->order_type = 4;
  q->goals.clear();
  if (run.markers) run.markers->planned.insert({s, static_cast<std::int16_t>(q->head->order_id)});
  auto g = world::goals::Goal::make(world::goals::kind::STAND);
  g.set_u8(10, 1);
  // The stand goal is in front before the order is copied, so the squad receives it too.
  q->goals.push_front(std::move(g));
  gangster_orders::copy_order_to_squad(*q, w, run);
  people::hood_goals::start_goal(*q, w, run);
  run.store(w, *q);
  return Outcome::Seized;
}

void seize(world::Person& k, world::World& w, people::PeopleRun& run, world::object::ObjId victim) {
  if (run.markers) {
    // Both leave their markers, but just the kidnapper's street state is reset.
    leave_marker(k.id, w, *run.markers, true);
    leave_marker(victim, w, *run.markers, false);
  }
  world::object::ObjId s = victim;
  // Climbs from a squad member to his leader. The hop limit stops a ring of links from looping
  // forever, and a dead leader or a link to oneself ends the climb.
  for (std::size_t hops = 0; hops <= w.objects.size() && type_of(w, s) == 0x1D; ++hops) {
    const auto l = live(w, s, world::link_names::AT_BC);
    if (!l || *l == s) break;
    s = *l;
  }
  Outcome out = Outcome::Failed;
  const std::uint8_t t = w.obj(s).data.entity() ? type_of(w, s) : 0;
  // Marks the person as a captive and clears his goals; the marks are written before loading, so
  // the stored copy has them.
  auto free_person = [&] {
    if (auto* hb = w.obj_mut(s).data.part<person_rec::HoodBase>()) hb->flags |= CAPTIVE_MARKS;
    if (auto q = run.load(w, s)) {
      if (q->head) q->goals.clear();
      people::hood_goals::start_goal(*q, w, run);
      run.store(w, *q);
    }
    out = Outcome::Seized;
  };
  switch (t) {
    case 0x1D:
      // A member still here after the climb has no usable leader. He is seized if he has no other
      // tie either; otherwise the case is counted and the outcome stays Failed.
      if (live(w, s, world::link_names::AT_BC) || live(w, s, world::link_names::AT_C0) || world::person_links::gang_of(w, s)) {
        note(run, NOTE_PHASE2);
      } else {
        free_person();
      }
      break;
    case 0x1A:
    case 0x1B: free_person(); break;
    case 0x1C:
    case 0x1F: {
      // An armed kidnapper wins outright, and no random numbers are drawn.
      bool wins = people::messages::armed(w, k.id);
      if (!wins) {
        // Unarmed, each side adds 0 to 15 to its fists, and a tie goes to the kidnapper: 20 + 5
        // against 15 + 10 succeeds. The victim's number is drawn first; swapping the two draws
        // would change results for the same generator state.
        const std::uint32_t v = squad_fists(w, s) + (w.rng.next() & 15);
        const std::uint32_t mine = squad_fists(w, k.id) + (w.rng.next() & 15);
        wins = mine >= v;
      }
      if (wins) {
        out = seize_gangster(k, w, run, s);
      } else {
        if (auto q = run.load(w, s)) {
          melee_goals_p(*q, w, run, k.id);
          run.store(w, *q);
        }
        out = Outcome::FoughtBack;
      }
      break;
    }
    default: note(run, NOTE_PHASE2); break;
  }
  // The victim is looked up again by his game id, because the steps above may have changed the
  // world. If he is gone or dead the target is cleared and the order ends.
  w.refresh_index();
  const auto gid = w.obj(victim).game_id;
  const auto found = gid ? w.lookup(*gid) : std::nullopt;
  if (!found || w.is_dead(*found)) {
    world::person_links::set_route_target(w, k.id, std::nullopt);
    say(w, k, PH_GONE);
    if (k.head) os::set_done(*k.head);
    return;
  }
  world::person_links::set_route_target(w, k.id, *found);
  if (!k.head) return;
  switch (out) {
    case Outcome::Failed:
      say(w, k, PH_FAILED);
      // The mask 0x83FF clears bits 10 to 14, the phase among them, so the order starts again at
      // phase 0.
      return order_wait::mask(k, 0x83FF, 0);
    case Outcome::Seized:
      say(w, k, PH_SEIZED);
      // An armed kidnapper first makes the gesture of phase 4; an unarmed one goes straight to
      // phase 5.
      return os::set_phase(*k.head, people::messages::armed(w, k.id) ? 4 : 5);
    case Outcome::FoughtBack:
      say(w, k, PH_FAILED);
      kidnap_melee(k, w, run, victim);
      if (k.head) os::set_phase(*k.head, 0);
      return;
  }
}

void take_home(world::Person& k, world::World& w, people::PeopleRun& run, world::object::ObjId victim) {
  if (order_wait::gone(w, victim)) {
    say(w, k, PH_GONE);
    business::report_failed(w, k, os::gang_slot(k));
    return os::set_done(*k.head);
  }
  // The way home leads to the place held in the gang's record. Without a gang the destination
  // stays unchanged and no walk is started here.
  if (const auto g = world::person_links::gang_of(w, k.id))
    if (const auto* r = w.obj(*g).data.get<Class::Gang>()) {
      world::destination(*k.head).x = r->pos_2d0.x;
      world::destination(*k.head).y = r->pos_2d0.y;
      order_steps::walk_to_target(k, w, run);
      if (!k.head) return;
    }
  world::object::ObjId v = victim;
  if (type_of(w, victim) == 0x1D)
    if (const auto l = live(w, victim, world::link_names::AT_BC)) {
      // A captive squad member is replaced by his living leader as the order's target, so phase 6
      // checks the leader.
      world::person_links::set_route_target(w, k.id, *l);
      v = *l;
    }
  // The captive is given the kidnapper's car. With none, his own car link is emptied, so he does
  // not go on using an earlier one.
  const auto car = live(w, k.id, world::link_names::AT_154);
  switch (type_of(w, v)) {
    case 0x1A:
    case 0x1B: {
      auto& o = w.obj_mut(v);
      auto it = std::find_if(o.children.begin(), o.children.end(), [](const auto& c) { return c.field == world::link_names::VEHICLE; });
      if (it != o.children.end()) it->ids.clear();
      if (car) {
        if (it == o.children.end()) {
          o.children.push_back({world::link_names::VEHICLE, {}});
          // push_back may invalidate iterators, so the position of the new entry is taken again.
          it = std::prev(o.children.end());
        }
        it->ids = {*car};
      }
      break;
    }
    case 0x1C:
    case 0x1F: world::person_links::set_car(w, v, car); break;
    case 0x1D: note(run, NOTE_PHASE5); break;
    default: break;
  }
  if (auto q = run.load(w, v)) {
    if (!q->head) q->head = people::fresh_route_head(people::new_order(run));
    // Read before the head is overwritten, because the markers need both the old and the new order
    // id.
    const std::int16_t old_serial = static_cast<std::int16_t>(q->head->order_id);
    q->head = *k.head;
    if (run.markers) run.markers->order_copied(v, old_serial, static_cast<std::int16_t>(q->head->order_id));
    world::person_links::set_route_target(w, v, world::person_links::route_target_of(w, k.id));
    q->goals.clear();
    for (const auto& g : k.goals) q->goals.push_back(g.order_copy());
    // Set after the head is copied, which would otherwise leave the captive with the kidnapper's
    // order type.
    q->head->order_type = 32;
    // The copied goals were planned from the kidnapper's position, so they are fitted to where the
    // captive stands.
    people::goal_rebase::rebase(q->goals, os::pos_of(*q), *run.tables.map, w.rng, w.faults.gm2, run.stubs);
    people::hood_goals::start_goal(*q, w, run);
    const std::uint8_t vt = type_of(w, v);
    if (vt == 0x1C || vt == 0x1F) gangster_orders::copy_order_to_squad(*q, w, run);
    run.store(w, *q);
  }
  os::set_phase(*k.head, 6);
}

void hand_over(world::Person& k, world::World& w, people::PeopleRun&, world::object::ObjId victim) {
  // Nothing changes until the squad is ready; the phase stays 6 and the next step asks again.
  if (!order_steps::squad_ready(w, k.id)) return;
  const auto g = world::person_links::gang_of(w, k.id);
  const auto* r = g ? w.obj(*g).data.get<Class::Gang>() : nullptr;
  // The hand-over counts when kidnapper and victim both stand on the gang's tile, all captive
  // marks are set and this kidnapper is the captor. If one of these fails, the order still ends,
  // but without a report or a captive for the gang.
  if (r && k.pos.x == r->pos_2d0.x && k.pos.y == r->pos_2d0.y && w.obj(victim).data.entity() && !order_wait::gone(w, victim)) {
    const auto& vp = w.obj(victim).data.entity()->pos;
    const bool marked = (order_wait::hood_flags(w, victim) & CAPTIVE_MARKS) == CAPTIVE_MARKS;
    if (vp.x == r->pos_2d0.x && vp.y == r->pos_2d0.y && marked && world::person_links::captor_of(w, victim) == k.id) {
      // 0x1C00 is 7 << 10, a phase without a case of its own in kidnap_step.
      order_wait::mask(k, 0x9FFF, 0x1C00);
      add_kidnap_report(w, k.id, victim);
      combat::captive::kidnapped(w, *g, victim, os::gang_slot(k));
    }
  }
  os::set_done(*k.head);
}

}  // namespace

bool officers_near(world::Person& k, world::World& w, people::PeopleRun& run, world::object::ObjId victim) {
  return gangster_orders::officers_near(w, run, k, k.pos, victim);
}

void kidnap_step(world::Person& k, world::World& w, people::PeopleRun& run) {
  if (!k.head) return;
  const auto victim = live(w, k.id, world::link_names::ROUTE_AT_1C);
  // Without a living victim the order is marked done, so the test below leaves the function and
  // the phases can rely on a victim.
  if (!victim) os::set_done(*k.head);
  if (os::has(*k.head, fl::DONE)) return order_steps::next_order(k, w, run);
  switch (os::phase(*k.head)) {
    case 0: {
      if (!order_steps::squad_ready(w, k.id)) return order_steps::push_stop_wait(k, w, run);
      os::set_phase(*k.head, 1);
      k.head->value = 0;
      auto g = world::goals::Goal::make(world::goals::kind::COMPOUND);
      // Stored as the id plus one, so object 0 is written as 1.
      g.set_u32(8, *victim + 1);
      g.set_pos(16, world::destination(*k.head));
      g.set_u16(24, 0x24);
      k.goals.push_front(std::move(g));
      if (people::hood_goals::search(k, w, run, true, *victim)) {
        auto& head = k.goals.front();
        // A victim found by the search raises the word from 0x24 to 0x64.
        head.set_u16(24, static_cast<std::uint16_t>(head.u16(24) + 0x40));
        // The squad size with the kidnapper himself: three hoods give 4. approach needs a value
        // above 0 for the street hold-up.
        k.head->value = static_cast<std::uint32_t>(w.obj(k.id).child_list(world::link_names::HOODS).size() + 1);
      }
      // Copied once the goal's word is final, so the squad follows with the same goal.
      gangster_orders::copy_order_to_squad(k, w, run);
      people::hood_goals::start_goal(k, w, run);
      return;
    }
    case 1: return approach(k, w, run, *victim);
    case 2: return seize(k, w, run, *victim);
    case 3:
      // The phase is set before entering, so the seizure comes next once the squad is in.
      os::set_phase(*k.head, 2);
      squad::enter(k, w, run);
      return;
    case 4: {
      auto g = world::goals::Goal::make(world::goals::kind::GESTURE);
      g.set_u32(12, *victim + 1);
      k.goals.push_front(std::move(g));
      gangster_orders::copy_order_to_squad(k, w, run);
      people::hood_goals::start_goal(k, w, run);
      return os::set_phase(*k.head, 5);
    }
    case 5: return take_home(k, w, run, *victim);
    case 6: return hand_over(k, w, run, *victim);
    default: return os::set_done(*k.head);
  }
}

}  // namespace sim::orders::fight
