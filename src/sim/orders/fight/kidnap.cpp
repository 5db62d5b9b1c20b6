#include "sim/orders/order_steps4.hpp"

#include <string_view>

#include "base/fatal.hpp"
#include "base/thread_table.hpp"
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
#include "sim/orders/accountant_orders.hpp"
#include "sim/orders/gangster_orders.hpp"
#include "sim/orders/gangster_react.hpp"
#include "sim/orders/order_fight.hpp"
#include "sim/orders/order_steps4_melee.hpp"
#include "sim/orders/squad_enter.hpp"
#include "sim/people/goal_rebase.hpp"
#include "sim/people/hood_goals/sight.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/orders/order_business.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/services.hpp"
#include "sim/people/sounds.hpp"
#include "sim/vehicles/leave_car.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/people/route_steps.hpp"

namespace sim::orders::order_steps4 {

namespace fl = plans::flags;
namespace os = order_state;
namespace person_rec = formats::save::objects::person;
using world::object::Class;

void car_to_game_list(world::World& w, world::object::ObjId owner, std::string_view list, world::object::ObjId car) {
  auto& o = w.obj_mut(owner);
  for (auto& c : o.children)
    if (c.field == list) {
      std::erase(c.ids, car);
      break;
    }
  auto& moved = w.obj_mut(car);
  if (moved.owner && moved.owner->id == owner && moved.owner->field == list) moved.owner.reset();
  w.index.dirty = true;
  w.list_add_unique(11, car);
}

void clear_queue_88(world::World& w, world::object::ObjId id) {
  auto& o = w.obj_mut(id);
  if (auto* hb = o.data.part<formats::save::objects::person::HoodBase>()) hb->routes.clear();
  std::erase_if(o.links, [](const world::object::Link& l) {
    return l.field.size() >= 10 && l.field.starts_with("routes_88.");
  });
}

namespace {

// Takes the person out of the markers' index and his squad out of his
// marker; with `street`, a gangster's street marker state goes back to 0.
void leave_marker(world::object::ObjId id, world::World& w, combat::arrest_marker::Markers& ms, bool street) {
  const auto at = ms.person_marker.find(id);
  if (at == ms.person_marker.end()) return;
  const std::size_t e = at->second;
  ms.person_marker.erase(at);
  if (e < ms.markers.size())
    for (world::object::ObjId m : combat::arrest_marker::marker_squad_members(w, id)) std::erase(ms.markers[e].people, m);
  const Class c = w.obj(id).cls;
  if (street && (c == Class::T1C || c == Class::T1F)) combat::arrest_marker::set_street_state(w, id, 0);
}

bool local_gang(const world::World& w, world::object::ObjId id) {
  const auto gang = os::linked(w, id, "+0x74");
  return gang && w.player_gang < w.gang_slots.size() && w.gang_slots[w.player_gang].gang == *gang;
}

}  // namespace

void give_up(world::World& w, people::PeopleRun& run, world::object::ObjId victim, world::object::ObjId kidnapper) {
  law::patrol::officer::set_link(w, victim, "+0xA4", kidnapper);
  if (auto* hb = w.obj_mut(victim).data.part<person_rec::HoodBase>()) hb->flags |= CAPTIVE_MARKS;
  clear_queue_88(w, victim);
  auto v = run.load(w, victim);
  if (!v) return;
  if (!v->head) v->head = people::fresh_route_head(people::new_order(run));
  v->head->f_10 = 0;
  v->goals.clear();
  if (auto* ms = run.markers) {
    if (const auto at = ms->person_marker.find(victim); at != ms->person_marker.end() && at->second < ms->markers.size()) {
      auto& members = ms->markers[at->second].people;
      for (world::object::ObjId m : combat::arrest_marker::marker_squad_members(w, victim)) std::erase(members, m);
    }
    if (const auto k = ms->person_marker.find(kidnapper); k != ms->person_marker.end() && k->second < ms->markers.size()) {
      const std::size_t m = k->second;
      ms->person_marker[victim] = m;
      ms->markers[m].add_opt(w, victim, 0);
      const world::Pos spot = marker_spot(w, *run.tables.map, *ms, m);
      law::patrol::officer::push_watch(v->goals, 0, 12000, kidnapper);
      people::route_steps().plan_path(*run.tables.map, w.rng, *v, os::pos_of(*v), spot, 0, 0);
    }
  }
  people::route_steps().start_goal(*v, w, run);
  run.store(w, *v);
}

void drop_marker(world::object::ObjId person, world::World& w, combat::arrest_marker::Markers& ms) {
  leave_marker(person, w, ms, true);
}

world::Pos marker_spot(world::World& w, const world::map::Map& map, combat::arrest_marker::Markers& ms,
                       std::size_t place) {
  return map::spot::next_spot(ms.markers.at(place).spot, map, w.rng);
}

void push_watch(world::Person& p, world::object::ObjId target) { law::patrol::officer::push_watch(p.goals, 0, 80, target); }

void kidnap_fail(world::Person& k, world::World& w, people::PeopleRun& run, std::uint64_t phrase) {
  people::sounds::human_say1(w, local_gang(w, k.id), k.id, k.pos, phrase);
  order_business::report_failed(w, k, os::gang_slot(k));
  if (k.head) os::set_done(*k.head);
  (void)run;
}

void add_kidnap_report(world::World& w, world::object::ObjId kidnapper, world::object::ObjId victim) {
  if (!os::linked(w, kidnapper, "+0x74")) return;
  if ((hood_flags(w, kidnapper) & 0x1F) != w.player_gang) return;
  const auto* k = w.obj(kidnapper).data.actor();
  const auto* v = w.obj(victim).data.actor();
  if (!k) return;
  formats::save::report::Entry e;
  e.kind = 3;
  e.v_04 = k->game_id;
  e.data = formats::save::report::ValuePlace{v ? v->game_id : 0,
                                             combat::death_report::low_byte_if_negative(k->base.pos.x),
                                             combat::death_report::low_byte_if_negative(k->base.pos.y)};
  w.game.report.entries.push_back(std::move(e));
}

bool gone(const world::World& w, world::object::ObjId id) {
  if (w.is_dead(id)) return true;
  const auto& o = w.obj(id);
  const auto c = static_cast<int>(o.cls);
  if (c < 10 || c > 30) return true;
  const auto life = o.data.life_state();
  return !life || o.data.actor() == nullptr || *life != 0;
}

std::uint32_t hood_flags(const world::World& w, world::object::ObjId id) {
  const auto* hb = w.obj(id).data.part<person_rec::HoodBase>();
  return hb ? hb->flags : 0;
}

void mask(world::Person& p, std::uint16_t and_mask, std::uint16_t or_mask) {
  const auto f = static_cast<std::uint16_t>(((os::flags(*p.head) & and_mask) | or_mask) & ~0x6000u);
  os::set_flags(*p.head, f);
}

std::uint16_t flags_of(const formats::save::objects::person::RouteHead& order) { return os::flags(order); }

void squad_wait_order(world::Person& p, world::World& w, people::PeopleRun& run, std::uint16_t flags) {
  os::set_flags(*p.head, static_cast<std::uint16_t>(flags & ~fl::WAIT));
  wait_order(p, w, run);
}

namespace {

bool stands_well(const world::map::Map& m, const world::Person& p) {
  if (map::path::on_pavement(m, os::pos_of(p))) return true;
  const auto k = m.kind_at(p.pos.x, p.pos.y);
  return k && *k >= 1 && *k <= 11;
}

// Takes a riding goal out of the goals: the head ride unless at stage 1,
// or the ride heading a follow goal's own list.
std::optional<world::goals::Goal> take_ride(world::Person& p) {
  namespace k = world::goals::kind;
  if (p.goals.empty()) return std::nullopt;
  auto& head = p.goals.front();
  if (head.kind() == k::CAR && head.u8(12) != 1) {
    auto g = std::move(head);
    p.goals.pop_front();
    return g;
  }
  if (head.kind() == k::COMPOUND && !head.sub.empty() && head.sub.front().kind() == k::CAR) {
    auto g = std::move(head.sub.front());
    head.sub.pop_front();
    return g;
  }
  return std::nullopt;
}

world::Pos pavement_place(const world::Person& p, world::World& w, people::PeopleRun& run) {
  world::Pos at = os::pos_of(p);
  gangster_orders::onto_pavement(*run.tables.map, w.rng, at);
  return at;
}

}  // namespace

void wait_step(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (os::has(*p.head, fl::DONE)) return order_steps::next_order(p, w, run);
  const std::uint16_t ph = os::phase(*p.head);
  const auto& m = *run.tables.map;
  if (ph == 0) {
    p.head->pos_14 = p.pos;
    const Class c = w.obj(p.id).cls;
    if (c == Class::T1C || c == Class::T1F)
      if (const auto* r = w.obj(p.id).data.part<person_rec::Type1C>(); r && (r->b_0 & 0x0C) == 4)
        os::set_flags(*p.head, static_cast<std::uint16_t>(os::flags(*p.head) | fl::PATH_MODE));
    const auto members = os::squad(w, p.id);
    bool well = stands_well(m, p);
    for (std::size_t i = 0; well && i < members.size(); ++i)
      if (const auto q = world::Person::load(w, members[i])) well = stands_well(m, *q);
    if (well) return os::set_phase(*p.head, 1);
    combat::arrest_marker::Spot walker;
    walker.sign = (w.rng.next() & 1) != 0 ? -1 : 1;
    world::Pos start = os::pos_of(p);
    if (map::path::on_network(m, start.x, start.y))
      map::path::pavement_sub(m, w.rng, start);
    else
      map::path::spiral_to_street(m, w.rng, start);
    walker.pos = start;
    const world::Pos own = map::spot::next_spot(walker, m, w.rng);
    people::route_steps().plan_path(m, w.rng, p, os::pos_of(p), own, 0, 0);
    people::route_steps().start_goal(p, w, run);
    run.store(w, p);
    for (world::object::ObjId id : members) {
      const world::Pos spot = map::spot::next_spot(walker, m, w.rng);
      auto q = run.load(w, id);
      if (!q) continue;
      if (q->head) {
        q->goals.clear();
        std::erase_if(w.obj_mut(id).links, [](const world::object::Link& l) { return l.field == "route.step"; });
      } else {
        q->head = people::fresh_route_head(people::new_order(run));
      }
      people::route_steps().plan_path(m, w.rng, *q, os::pos_of(*q), spot, 0, 0);
      people::route_steps().start_goal(*q, w, run);
      run.store(w, *q);
    }
    run.load_into(w, p.id, p);
    if (p.head) os::set_phase(*p.head, 1);
    return;
  }
  if (ph != 1) return;
  auto g = world::goals::Goal::make(world::goals::kind::STAND);
  if (os::has(*p.head, fl::PLAN_END)) {
    g.set_u16(8, 32);
    order_steps::ask_reschedule(w, p.id);
    auto& o = w.obj_mut(p.id);
    if (auto* hb = o.data.part<person_rec::HoodBase>()) hb->routes.clear();
    std::erase_if(o.links, [](const world::object::Link& l) { return l.field.starts_with("routes_88."); });
  } else {
    g.set_u16(8, 12000);
  }
  p.goals.push_front(std::move(g));
  people::route_steps().start_goal(p, w, run);
}

void wait_order(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (os::no_return(p) || os::activity(p) != 0 || (p.head && p.head->f_10 == os::type::WAIT)) return;
  auto ride = take_ride(p);
  const std::uint8_t old_type = p.head ? p.head->f_10 : 0;
  gangster_orders::TakenOrder t;
  t.head = people::fresh_route_head(people::new_order(run));
  t.head.f_10 = os::type::WAIT;
  if (ride) {
    ride->set_pos(16, pavement_place(p, w, run).to_saved());
    t.goals.push_back(std::move(*ride));
  }
  gangster_orders::take_order(p, w, run, std::move(t));
  vehicles::leave_car::leave_car(p, w, run);
  if (os::gang_slot(p) != os::NO_GANG)
    news::message_log::order_report(w, 9, p.id, p.hood_flags, os::pos_of(p), old_type);
}

void cancel_order(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (os::no_return(p) || os::activity(p) != 0 || !p.head || p.head->f_10 == os::type::RETURN) return;
  const std::uint16_t f = os::flags(*p.head);
  if ((f & fl::PLANNED) != 0) {
    if ((f & fl::SILENT) == 0 && os::gang_slot(p) != os::NO_GANG && (f & fl::PRIORITY) != 0)
      news::message_log::order_report(w, 11, p.id, p.hood_flags, os::pos_of(p), p.head->f_10);
    if (const auto lt = os::linked(w, p.id, "+0xC0")) {
      const os::RouteHead copy = *p.head;
      gangster_orders::squad_orders().order_done_world_with(w, p.id, *lt, copy, run.opt(people::Opt::EXTRA));
    }
  }
  auto ride = take_ride(p);
  order_steps::drop_order_pop_queue(p, w);
  if (ride) {
    if (!p.head) {
      const world::Pos place = pavement_place(p, w, run);
      p.head = people::fresh_route_head(people::new_order(run));
      p.head->f_10 = os::type::GOTO;
      p.head->pos_14 = place.to_saved();
      ride->set_pos(16, place.to_saved());
    }
    p.goals.push_front(std::move(*ride));
    vehicles::leave_car::leave_car(p, w, run);
  }
  people::route_steps().start_goal(p, w, run);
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

std::uint8_t type_of(const world::World& w, world::object::ObjId id) {
  const auto* e = w.obj(id).data.entity();
  return e ? e->kind : 0;
}

std::optional<world::object::ObjId> live(const world::World& w, world::object::ObjId id, std::string_view field) {
  const auto to = os::linked(w, id, field);
  if (!to || w.is_dead(*to)) return std::nullopt;
  return to;
}

void note(people::PeopleRun& run, std::string_view text) {
  if (run.stubs) run.stubs->hit(text);
}

void say(world::World& w, const world::Person& p, std::uint64_t code) {
  people::sounds::human_say1(w, local_gang(w, p.id), p.id, p.pos, code);
}

world::goals::Goal watch_goal(std::uint16_t ticks, world::object::ObjId watched) {
  world::goals::GoalList one;
  law::patrol::officer::push_watch(one, 0, ticks, watched);
  return std::move(one.front());
}

bool alerted(const world::World& w, world::object::ObjId kidnapper, std::uint8_t g) {
  if (g >= 8) return false;
  const std::uint32_t bit = 1u << (8 + g);
  if (hood_flags(w, kidnapper) & bit) return true;
  for (world::object::ObjId m : w.obj(kidnapper).child_list("hoods"))
    if (m < w.objects.size() && (hood_flags(w, m) & bit)) return true;
  return false;
}

// The victim side S and his squad are held up at the kidnapper's new marker.
void hold_up(world::Person& s, world::World& w, people::PeopleRun& run, ma::Marker& marker, world::object::ObjId k) {
  const auto& map = *run.tables.map;
  s.goals.clear();
  s.goals.push_front(watch_goal(12000, k));
  people::route_steps().plan_path(map, w.rng, s, os::pos_of(s), map::spot::next_spot(marker.spot, map, w.rng), 0, 0);
  for (world::object::ObjId m : os::squad(w, s.id)) {
    auto q = run.load(w, m);
    if (!q) continue;
    q->goals.clear();
    q->goals.push_front(watch_goal(12000, k));
    people::route_steps().plan_path(map, w.rng, *q, os::pos_of(*q), map::spot::next_spot(marker.spot, map, w.rng), 0, 0);
    people::route_steps().start_goal(*q, w, run);
    run.store(w, *q);
  }
  people::route_steps().start_goal(s, w, run);
  run.store(w, s);
}

// Phase 1 without a view of the victim at hand: the hold-up.
void hold_up_phase(world::Person& k, world::World& w, people::PeopleRun& run, world::object::ObjId victim,
                   const std::optional<world::Pos>& seen) {
  auto& ms = *run.markers;
  const auto& map = *run.tables.map;
  if (const auto at = ms.person_marker.find(k.id); at != ms.person_marker.end() && at->second < ms.markers.size()) {
    ms.markers[at->second].remove(w, k.id);
    ms.markers[at->second].closed = true;
  }
  ma::Marker made;
  world::Pos spot = seen.value_or(os::pos_of(k));
  map::path::spiral_to_street(map, w.rng, spot);
  made.spot.pos = spot;
  made.phase = ms.next_phase++;
  ms.markers.push_back(made);
  const std::size_t place = ms.markers.size() - 1;
  ms.person_marker[k.id] = place;

  auto back_to_gather = [&] {
    os::set_phase(*k.head, 0);
    drop_marker(k.id, w, ms);
  };
  world::object::ObjId side = victim;
  switch (type_of(w, victim)) {
    case 0x1D: {
      const auto leader = os::linked(w, victim, "+0xBC");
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
      if (const auto [has, car] = accountant_orders::car_of(w, victim); has) car_to_game_list(w, victim, "vehicle", car);
      goto take_position;
    case 0x1C:
    case 0x1F: break;
    default:
      note(run, NOTE_VICTIM_CLASS);
      return back_to_gather();
  }
  {
    const std::uint8_t g = static_cast<std::uint8_t>(hood_flags(w, side) & 0x1F);
    const bool alert = alerted(w, k.id, g);
    auto s = run.load(w, side);
    if (!s) return back_to_gather();
    if (alert && order_fight::outnumber_ok(w, *s, k.id)) {
      if (people::messages::armed(w, side)) {
        base::thread_table<combat::attack::SquadAttacks>().gangster_attack(*s, w, run, true, k.id);
        run.store(w, *s);
        kidnap_armed_fight(k, w, run, victim);
      } else {
        melee_goals_p(*s, w, run, k.id);
        run.store(w, *s);
        kidnap_melee(k, w, run, victim);
      }
      drop_marker(k.id, w, ms);
      if (k.head) os::set_phase(*k.head, 0);
      return;
    }
    hold_up(*s, w, run, ms.markers[place], k.id);
  }
take_position:
  say(w, k, PH_STRIKE);
  const world::Pos to = marker_spot(w, map, ms, place);
  k.head->pos_14 = to.to_saved();
  k.head->f_10 = 0;
  os::set_flags(*k.head, static_cast<std::uint16_t>(os::flags(*k.head) | fl::PATH_MODE));
  push_watch(k, victim);
  ms.planned.insert({k.id, static_cast<std::int16_t>(k.head->f_04)});
  people::route_steps().plan_path(map, w.rng, k, os::pos_of(k), to, 1, 0);
  k.head->f_10 = os::type::KIDNAP;
  for (world::object::ObjId m : os::squad(w, k.id)) {
    auto q = run.load(w, m);
    if (!q || !q->head) continue;
    const world::Pos spot = map::spot::next_spot(ms.markers[place].spot, map, w.rng);
    q->head->pos_14 = spot.to_saved();
    q->head->f_10 = 0;
    os::set_flags(*q->head, static_cast<std::uint16_t>(os::flags(*q->head) | fl::PATH_MODE));
    push_watch(*q, victim);
    ms.planned.insert({m, static_cast<std::int16_t>(q->head->f_04)});
    people::route_steps().plan_path(map, w.rng, *q, os::pos_of(*q), spot, 1, 0);
    people::route_steps().start_goal(*q, w, run);
    run.store(w, *q);
  }
  os::set_phase(*k.head, 2);
}

void approach(world::Person& k, world::World& w, people::PeopleRun& run, world::object::ObjId victim) {
  if (gone(w, victim)) return kidnap_fail(k, w, run, PH_GONE);
  const auto& map = *run.tables.map;
  const auto v = law::patrol::officer::view(w, victim);
  if (v && w.on_map(v->pos.x, v->pos.y) && os::same_tile(v->pos, k.pos)) {
    const auto kind = map.kind_at(v->pos.x, v->pos.y);
    if (kind && *kind >= 1 && *kind <= 11) {
      k.head->pos_14.x = v->pos.x;
      k.head->pos_14.y = v->pos.y;
      if (!order_steps::squad_ready(w, k.id)) return order_steps::push_stop_wait(k, w, run);
      const auto t = k.head->pos_14;
      if (order_business::street_tile_near(w, run, os::gang_slot(k), t.x, t.y) &&
          order_business::rivals_ok(w, map, k, t.x, t.y) && !officers_near(k, w, run, victim)) {
        if (os::has(*k.head, fl::WAIT)) return squad_wait_order(k, w, run, os::flags(*k.head));
        say(w, k, PH_STRIKE);
        squad_enter::arrival_alarm(k, w, run);
        return mask(k, 0x8FFF, 0x0C00);
      }
      return kidnap_fail(k, w, run, PH_NO_WAY);
    }
  }
  if (static_cast<std::int32_t>(k.head->f_20) <= 0) return os::set_phase(*k.head, 2);
  if (!order_fight::outnumber_ok(w, k, victim)) return kidnap_fail(k, w, run, PH_POLICE);
  if (officers_near(k, w, run, victim)) {
    say(w, k, PH_POLICE);
    law::patrol::officer::push_stop(k.goals, 0, 160);
    world::Pos street = os::pos_of(k);
    map::path::spiral_to_street(map, w.rng, street);
    people::route_steps().plan_path(map, w.rng, k, os::pos_of(k), street, 1, 0);
    people::route_steps().start_goal(k, w, run);
    if (!k.head) return;
    os::set_phase(*k.head, 0);
    gangster_orders::squad_orders().copy_order_to_squad(k, w, run);
    return;
  }
  std::optional<world::Pos> seen;
  if (v) seen = world::Pos::from_saved(v->pos);
  hold_up_phase(k, w, run, victim, seen);
}

enum class Outcome { Failed, Seized, FoughtBack };

Outcome seize_gangster(world::Person& k, world::World& w, people::PeopleRun& run, world::object::ObjId s) {
  law::patrol::officer::set_link(w, s, "+0xA4", k.id);
  if (const auto car = os::linked(w, s, "+0x154")) {
    if (const auto lt = os::linked(w, s, "+0xC0")) {
      car_to_game_list(w, *lt, "vehicles", *car);
    } else {
      note(run, NOTE_CAR);
      w.list_add_unique(11, *car);
    }
    law::patrol::officer::set_link(w, s, "+0x154", std::nullopt);
  }
  for (world::object::ObjId id : [&] {
         auto ids = os::squad(w, s);
         ids.insert(ids.begin(), s);
         return ids;
       }())
    if (auto* hb = w.obj_mut(id).data.part<person_rec::HoodBase>()) hb->flags |= CAPTIVE_MARKS;
  clear_queue_88(w, s);
  auto q = run.load(w, s);
  if (!q) return Outcome::Seized;
  if (!q->head) q->head = people::fresh_route_head(people::new_order(run));
  q->head->f_10 = 4;
  q->goals.clear();
  if (run.markers) run.markers->planned.insert({s, static_cast<std::int16_t>(q->head->f_04)});
  auto g = world::goals::Goal::make(world::goals::kind::STAND);
  g.set_u8(10, 1);
  q->goals.push_front(std::move(g));
  gangster_orders::squad_orders().copy_order_to_squad(*q, w, run);
  people::route_steps().start_goal(*q, w, run);
  run.store(w, *q);
  return Outcome::Seized;
}

void seize(world::Person& k, world::World& w, people::PeopleRun& run, world::object::ObjId victim) {
  if (run.markers) {
    leave_marker(k.id, w, *run.markers, true);
    leave_marker(victim, w, *run.markers, false);
  }
  world::object::ObjId s = victim;
  for (std::size_t hops = 0; hops <= w.objects.size() && type_of(w, s) == 0x1D; ++hops) {
    const auto l = live(w, s, "+0xBC");
    if (!l || *l == s) break;
    s = *l;
  }
  Outcome out = Outcome::Failed;
  const std::uint8_t t = w.obj(s).data.entity() ? type_of(w, s) : 0;
  auto free_person = [&] {
    if (auto* hb = w.obj_mut(s).data.part<person_rec::HoodBase>()) hb->flags |= CAPTIVE_MARKS;
    if (auto q = run.load(w, s)) {
      if (q->head) q->goals.clear();
      people::route_steps().start_goal(*q, w, run);
      run.store(w, *q);
    }
    out = Outcome::Seized;
  };
  switch (t) {
    case 0x1D:
      if (live(w, s, "+0xBC") || live(w, s, "+0xC0") || os::linked(w, s, "+0x74")) {
        note(run, NOTE_PHASE2);
      } else {
        free_person();
      }
      break;
    case 0x1A:
    case 0x1B: free_person(); break;
    case 0x1C:
    case 0x1F: {
      bool wins = people::messages::armed(w, k.id);
      if (!wins) {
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
  w.refresh_index();
  const auto gid = w.obj(victim).game_id;
  const auto found = gid ? w.lookup(*gid) : std::nullopt;
  if (!found || w.is_dead(*found)) {
    law::patrol::officer::set_link(w, k.id, "route.+0x1C", std::nullopt);
    say(w, k, PH_GONE);
    if (k.head) os::set_done(*k.head);
    return;
  }
  law::patrol::officer::set_link(w, k.id, "route.+0x1C", *found);
  if (!k.head) return;
  switch (out) {
    case Outcome::Failed:
      say(w, k, PH_FAILED);
      return mask(k, 0x83FF, 0);
    case Outcome::Seized:
      say(w, k, PH_SEIZED);
      return os::set_phase(*k.head, people::messages::armed(w, k.id) ? 4 : 5);
    case Outcome::FoughtBack:
      say(w, k, PH_FAILED);
      kidnap_melee(k, w, run, victim);
      if (k.head) os::set_phase(*k.head, 0);
      return;
  }
}

void take_home(world::Person& k, world::World& w, people::PeopleRun& run, world::object::ObjId victim) {
  if (gone(w, victim)) {
    say(w, k, PH_GONE);
    order_business::report_failed(w, k, os::gang_slot(k));
    return os::set_done(*k.head);
  }
  if (const auto g = os::linked(w, k.id, "+0x74"))
    if (const auto* r = w.obj(*g).data.get<Class::Gang>()) {
      k.head->pos_14.x = r->pos_2d0.x;
      k.head->pos_14.y = r->pos_2d0.y;
      order_steps::walk_to_target(k, w, run);
      if (!k.head) return;
    }
  world::object::ObjId v = victim;
  if (type_of(w, victim) == 0x1D)
    if (const auto l = live(w, victim, "+0xBC")) {
      law::patrol::officer::set_link(w, k.id, "route.+0x1C", *l);
      v = *l;
    }
  const auto car = live(w, k.id, "+0x154");
  switch (type_of(w, v)) {
    case 0x1A:
    case 0x1B: {
      auto& o = w.obj_mut(v);
      auto it = std::find_if(o.children.begin(), o.children.end(), [](const auto& c) { return c.field == "vehicle"; });
      if (it != o.children.end()) it->ids.clear();
      if (car) {
        if (it == o.children.end()) {
          o.children.push_back({"vehicle", {}});
          it = std::prev(o.children.end());
        }
        it->ids = {*car};
      }
      break;
    }
    case 0x1C:
    case 0x1F: law::patrol::officer::set_link(w, v, "+0x154", car); break;
    case 0x1D: note(run, NOTE_PHASE5); break;
    default: break;
  }
  if (auto q = run.load(w, v)) {
    if (!q->head) q->head = people::fresh_route_head(people::new_order(run));
    const std::int16_t old_serial = static_cast<std::int16_t>(q->head->f_04);
    q->head = *k.head;
    if (run.markers) run.markers->order_copied(v, old_serial, static_cast<std::int16_t>(q->head->f_04));
    law::patrol::officer::set_link(w, v, "route.+0x1C", os::linked(w, k.id, "route.+0x1C"));
    q->goals.clear();
    for (const auto& g : k.goals) q->goals.push_back(g.order_copy());
    q->head->f_10 = 32;
    people::goal_rebase::rebase(q->goals, os::pos_of(*q), *run.tables.map, w.rng, run.stubs);
    people::route_steps().start_goal(*q, w, run);
    const std::uint8_t vt = type_of(w, v);
    if (vt == 0x1C || vt == 0x1F) gangster_orders::squad_orders().copy_order_to_squad(*q, w, run);
    run.store(w, *q);
  }
  os::set_phase(*k.head, 6);
}

void hand_over(world::Person& k, world::World& w, people::PeopleRun&, world::object::ObjId victim) {
  if (!order_steps::squad_ready(w, k.id)) return;
  const auto g = os::linked(w, k.id, "+0x74");
  const auto* r = g ? w.obj(*g).data.get<Class::Gang>() : nullptr;
  if (r && k.pos.x == r->pos_2d0.x && k.pos.y == r->pos_2d0.y && w.obj(victim).data.entity() && !gone(w, victim)) {
    const auto& vp = w.obj(victim).data.entity()->pos;
    const bool marked = (hood_flags(w, victim) & CAPTIVE_MARKS) == CAPTIVE_MARKS;
    if (vp.x == r->pos_2d0.x && vp.y == r->pos_2d0.y && marked && os::linked(w, victim, "+0xA4") == k.id) {
      mask(k, 0x9FFF, 0x1C00);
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
  const auto victim = live(w, k.id, "route.+0x1C");
  if (!victim) os::set_done(*k.head);
  if (os::has(*k.head, fl::DONE)) return order_steps::next_order(k, w, run);
  switch (os::phase(*k.head)) {
    case 0: {
      if (!order_steps::squad_ready(w, k.id)) return order_steps::push_stop_wait(k, w, run);
      os::set_phase(*k.head, 1);
      k.head->f_20 = 0;
      auto g = world::goals::Goal::make(world::goals::kind::COMPOUND);
      g.set_u32(8, *victim + 1);
      g.set_pos(16, k.head->pos_14);
      g.set_u16(24, 0x24);
      k.goals.push_front(std::move(g));
      if (people::hood_goals::search(k, w, run, true, *victim)) {
        auto& head = k.goals.front();
        head.set_u16(24, static_cast<std::uint16_t>(head.u16(24) + 0x40));
        k.head->f_20 = static_cast<std::uint32_t>(w.obj(k.id).child_list("hoods").size() + 1);
      }
      gangster_orders::squad_orders().copy_order_to_squad(k, w, run);
      people::route_steps().start_goal(k, w, run);
      return;
    }
    case 1: return approach(k, w, run, *victim);
    case 2: return seize(k, w, run, *victim);
    case 3:
      os::set_phase(*k.head, 2);
      squad_enter::enter(k, w, run);
      return;
    case 4: {
      auto g = world::goals::Goal::make(world::goals::kind::GESTURE);
      g.set_u32(12, *victim + 1);
      k.goals.push_front(std::move(g));
      gangster_orders::squad_orders().copy_order_to_squad(k, w, run);
      people::route_steps().start_goal(k, w, run);
      return os::set_phase(*k.head, 5);
    }
    case 5: return take_home(k, w, run, *victim);
    case 6: return hand_over(k, w, run, *victim);
    default: return os::set_done(*k.head);
  }
}

}  // namespace sim::orders::order_steps4
