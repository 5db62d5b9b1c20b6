/*
 * Settles how a gang person answers an arrest: he fights, breaks off to lie low, or gives up and
 * is led away. answer first finds who speaks for him, passing from a hood to his leader or
 * promoting the hood if he has none, then compares the result of answer_value with two limits.
 * Accountants, lawyers and the gang boss skip that and go straight to hoodbase_arrest. Giving up
 * marks the man and his hoods arrested and ends in follow_arrester, which brings them to the
 * arrester's marker. Person records are loaded, changed and stored back, and answer loads them
 * again after steps that change them in the world.
 */
#include "sim/law/patrol/answer.hpp"

#include <algorithm>

#include "sim/combat/arrest_marker.hpp"
#include "sim/combat/attack/turf.hpp"
#include "sim/combat/gangster_die.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/law/patrol/arrest/raw.hpp"
#include "sim/law/patrol/boss.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/law/patrol/officer/officer.hpp"
#include "sim/law/patrol/officer/sight.hpp"
#include "sim/law/patrol/officer/start_goal.hpp"
#include "sim/law/patrol/orders.hpp"
#include "sim/law/patrol/squad.hpp"
#include "sim/map/spot.hpp"
#include "sim/orders/gangster_orders.hpp"
#include "sim/orders/order_report/order_report.hpp"
#include "sim/orders/order_wait.hpp"
#include "sim/orders/squad/squad_enter.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/people/services.hpp"
#include "sim/people/sounds.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/gangs/squad_lists.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/news/message_log.hpp"
#include "sim/world/person_links.hpp"

namespace sim::law::patrol::answer {

namespace {
using world::object::Class;
namespace rec = formats::save::objects::person;
constexpr std::string_view ROUTES = world::link_names::ROUTES_140_PREFIX;

using world::Person;
using world::World;
using world::object::ObjId;
using people::PeopleRun;

constexpr std::uint8_t ACCOUNTANT = 0x1A, LAWYER = 0x1B, SQUAD_LEADER = 0x1C, HOOD = 0x1D, GANG_BOSS = 0x1E,
                       LIEUTENANT = 0x1F;
constexpr std::uint8_t NO_GANG = 15, SHOOT = 3, LIE_LOW = 13;
constexpr std::uint8_t MSG_ARRESTED = 6, MSG_GANG_ARREST = 3, ALARM_LAW = 24, ALARM_GANG = 25;
constexpr std::uint64_t PHRASE_FIGHT = 0x4000, PHRASE_BREAK_OFF = 0x3000;
constexpr std::uint16_t WATCH_TICKS = 12000;
constexpr std::uint32_t MAX_HOPS = 8;

void remove_step_links(World& w, ObjId id) {
  std::erase_if(w.obj_mut(id).links, [](const world::object::Link& l) { return l.field == world::link_names::ROUTE_STEP; });
}

std::uint8_t gang_slot(const World& w, ObjId id) {
  return static_cast<std::uint8_t>(officer::status_word(w, id) & 0x1F);
}

void arrest_message(World& w, std::uint8_t kind, ObjId person) {
  const std::uint32_t status = officer::status_word(w, person);
  if ((status & 0x1F) == NO_GANG) return;
  news::message_log::simple(w, kind, person, status,
                                           world::Pos::from_saved(w.obj(person).data.entity()->pos));
}

// Gives nothing when the run has no markers, the person no entry, or his entry points past the
// marker list, so a returned index can be used at once.
std::optional<std::size_t> marker_of(const PeopleRun& run, ObjId id) {
  if (!run.markers) return std::nullopt;
  const auto it = run.markers->person_marker.find(id);
  if (it == run.markers->person_marker.end() || it->second >= run.markers->markers.size()) return std::nullopt;
  return it->second;
}

// Walks the person to the next spot of the marker and makes him watch the
// arrester.
void to_marker(Person& p, World& w, PeopleRun& run, std::size_t index, ObjId arrester) {
  // The run must have markers here. Without a map the person still gets the watch goal, but no
  // path is planned.
  auto& spot = run.markers->markers[index].spot;
  const world::Pos at = run.tables.map ? map::spot::next_spot(spot, *run.tables.map, w.rng) : spot.pos;
  officer::push_watch(p.goals, 0, WATCH_TICKS, arrester);
  if (run.tables.map)
    people::plan_path(*run.tables.map, w.rng, p, world::Pos::from_saved(p.pos), at, 0, 0, w.faults.gm2);
}

// A gang person's fresh order, numbered from the run's counter.
rec::RouteHead fresh_order(PeopleRun& run) { return people::fresh_route_head(people::new_order(run)); }

// A fresh order of kind 0 in place of the current one's kind, goals and steps.
void stop_order(Person& p, World& w, PeopleRun& run) {
  // An order he already has keeps its other fields. The step links sit on the world object, so
  // they go at once, while the changes to p wait for the caller's store.
  if (!p.head) p.head = fresh_order(run);
  p.head->order_type = 0;
  p.goals.clear();
  remove_step_links(w, p.id);
}

bool safe_tile(const World&, ObjId) { return false; }  // the tile byte is not kept

}  // namespace

void start_head_goal(Person& p, World& w, PeopleRun& run) {
  const std::uint8_t t = officer::record_type(w, p.id);
  if (t == SQUAD_LEADER || t == HOOD || t == LIEUTENANT) return people::hood_goals::start_goal(p, w, run);
  if (t >= 0x11 && t <= 0x14) return officer::start_goal(p, w, run);
  auto ctx = run.ctx(w);
  people::goals::start_goal(p, p.goals, p.head.has_value(), ctx);
}

// The lieutenant's stock pays first and the gang's only if his has none: with 0 and 3 the gang is
// left with 2. The test for more than 0 keeps the unsigned count from wrapping, and the weapon is
// cleared even when neither can pay.
void drop_weapon_stock(World& w, ObjId p) {
  const auto weapon = arrest::raw::weapon(w, p);
  if (!weapon) return;
  std::uint32_t* from = nullptr;
  if (const auto lt = world::person_links::live_lieutenant_of(w, p); lt && w.obj(*lt).cls == Class::Lieutenant)
    if (auto* s = arrest::raw::stock(w, *lt, *weapon); s && *s > 0) from = s;
  if (!from)
    if (const auto gang = world::person_links::live_gang_of(w, p))
      if (auto* s = arrest::raw::stock(w, *gang, *weapon); s && *s > 0) from = s;
  if (from) --*from;
  arrest::raw::set_weapon(w, p, 0);
}

// The caller stores p afterwards, while each hood is loaded and stored here. stop_order clears the
// goals, so it must run before to_marker pushes the watch, and the goal is started last.
void follow_arrester(Person& p, ObjId arrester, World& w, PeopleRun& run, std::span<const ObjId> hoods) {
  stop_order(p, w, run);
  if (const auto own = marker_of(run, p.id)) {
    auto& ms = *run.markers;
    if (ms.markers[*own].squad) {
      gangs::squad_lists::keep(w, [&](World& ww) { ms.squad_remove_lists(ww, *own, p.id); });
    } else {
      ms.markers[*own].remove_opt(w, p.id, 0);
    }
  }
  // If the arrester has no marker, this returns before the loop, so the hoods keep their orders.
  const auto index = marker_of(run, arrester);
  if (!index) {
    if (run.stubs) run.stubs->hit(NOTE_NO_MARKER);
    return start_head_goal(p, w, run);
  }
  auto& ms = *run.markers;
  ms.person_marker[p.id] = *index;
  if (ms.markers[*index].squad)
    ms.squad_add(w, *index, p.id);
  else
    ms.markers[*index].add_opt(w, p.id, 0);
  to_marker(p, w, run, *index, arrester);
  for (const ObjId id : hoods) {
    auto h = run.load(w, id);
    if (!h) continue;
    ms.person_marker[id] = *index;
    // Counted before stop_order, which would give the hood an order and hide that he had none.
    if (!h->head && run.stubs) run.stubs->hit(NOTE_MEMBER_NO_ORDER);
    stop_order(*h, w, run);
    to_marker(*h, w, run, *index, arrester);
    start_head_goal(*h, w, run);
    run.store(w, *h);
  }
  start_head_goal(p, w, run);
}

// Arrests without a draw; false means the target was not live or already arrested. A gang boss
// gets the captor, the mark and the message but keeps his orders. For others the record is loaded
// after the mark is set, so that the store does not write an older state over it.
bool hoodbase_arrest(ObjId arrester, World& w, PeopleRun& run, ObjId target) {
  if (!officer::live(w, target) || arrest::raw::arrested(w, target)) return false;
  world::person_links::set_captor(w, target, arrester);
  arrest::raw::set_arrested(w, target);
  arrest_message(w, MSG_ARRESTED, target);
  if (officer::record_type(w, target) == GANG_BOSS) return true;
  orders::order_wait::clear_queue_88(w, target);
  auto p = run.load(w, target);
  if (!p) return true;
  follow_arrester(*p, arrester, w, run, {});
  run.store(w, *p);
  return true;
}

// Mode 1 makes the hood a squad leader under lt, mode 0 a lieutenant of his gang. The result is a
// new object, so the caller must go on with the returned id. Nothing has changed yet when mode 1
// lacks a lieutenant or a hood record, or mode 0 a live gang.
std::optional<ObjId> promote(World& w, PeopleRun& run, ObjId hood, std::uint8_t mode, std::optional<ObjId> lt) {
  // Copied first because detaching and retiring the hood can change his links.
  std::vector<world::object::Link> kept;
  for (const auto& l : w.obj(hood).links)
    if (l.field != world::person_links::SQUAD_LEADER) kept.push_back(l);
  std::optional<ObjId> made;
  if (mode == 1 && w.obj(hood).cls == Class::Hood && w.obj(hood).data.get<Class::Hood>() && lt) {
    rec::Type1C leader;
    leader.base = *w.obj(hood).data.get<Class::Hood>();
    auto& route = leader.base.base.base.base.route;
    if (route && route->head.order_type == 0 && static_cast<std::uint16_t>(world::destination(route->head).x) == 0xFFFF) route.reset();
    world::object::ObjData data(leader);
    data.entity()->kind = SQUAD_LEADER;
    const auto links = gangs::actions::copied_links(w, hood, {world::person_links::GANG, world::person_links::FORMER_GANG, world::person_links::LIEUTENANT});
    gangs::actions::detach(w, hood);
    gangs::actions::retire(w, hood);
    made = w.add_object(Class::Gangster, std::move(data));
    auto& own = w.obj_mut(*made).links;
    own.insert(own.end(), links.begin(), links.end());
    w.reindex();
    gangs::roster::refresh_attitudes(w, *made);
    gangs::actions::attach(w, *made, *lt, world::link_names::TYPE1C);
  } else if (mode == 0) {
    const auto gang = world::person_links::live_gang_of(w, hood);
    if (!gang) return std::nullopt;
    made = gangs::roster::new_lieutenant(w, hood, false);
    if (!made) return std::nullopt;
    gangs::actions::attach(w, *made, *gang, world::link_names::LIEUTENANTS_B);
  } else {
    return std::nullopt;
  }
  auto& links = w.obj_mut(*made).links;
  // attach and the copied links may have supplied some of these already, so a link with the same
  // field and target is not added twice.
  for (const auto& l : kept)
    if (std::none_of(links.begin(), links.end(),
                     [&](const world::object::Link& o) { return o.field == l.field && o.at == l.at; }))
      links.push_back(l);
  w.sync_tile(*made);
  // Without this the entry would stay under the old id, and follow_arrester could not find the
  // marker the new leader has to leave.
  if (const auto index = marker_of(run, hood)) {
    auto& ms = *run.markers;
    ms.person_marker.erase(hood);
    std::erase(ms.markers[*index].people, hood);
    ms.person_marker[*made] = *index;
  }
  if (run.stubs) run.stubs->hit(NOTE_PROMOTION);
  return made;
}

bool answer(ObjId arrester, World& w, PeopleRun& run, ObjId v) {
  // A hood passes the answer up at most to his squad leader, and a promoted
  // hood answers as the leader he became; a longer chain is a damaged save.
  for (std::uint32_t hops = 0;; ++hops) {
    if (hops > MAX_HOPS) {
      if (run.stubs) run.stubs->hit(NOTE_HOOD_CHAIN);
      return false;
    }
    const std::uint8_t type = officer::record_type(w, v);
    switch (type) {
      case ACCOUNTANT:
      case LAWYER: {
        if (!hoodbase_arrest(arrester, w, run, v)) return false;
        if (const auto cars = w.obj(v).child_list(world::link_names::VEHICLE); !cars.empty())
          orders::order_wait::car_to_game_list(w, v, world::link_names::VEHICLE, cars.front());
        return true;
      }
      case GANG_BOSS: return hoodbase_arrest(arrester, w, run, v);
      case HOOD: {
        // A hood with a lieutenant but no squad leader becomes a squad leader here, and the next
        // round answers with his new id.
        std::optional<ObjId> next;
        if (const auto leader = world::person_links::live_squad_leader_of(w, v)) {
          next = leader;
        } else if (const auto lt = world::person_links::live_lieutenant_of(w, v)) {
          next = promote(w, run, v, 1, lt);
        } else if (world::person_links::live_gang_of(w, v)) {
          next = promote(w, run, v, 0, std::nullopt);
        }
        if (!next) return false;
        v = *next;
        continue;
      }
      case SQUAD_LEADER:
      case LIEUTENANT: break;
      default: return false;
    }
    const auto force = their_count(w, arrester);
    if (!force) return false;
    auto p = run.load(w, v);
    if (!p) return false;
    // Copied because the steps below change the object's links, which could leave the view from
    // child_list dangling.
    const auto hoods_span = w.obj(v).child_list(world::link_names::HOODS);
    const std::vector<ObjId> hoods(hoods_span.begin(), hoods_span.end());
    arrest::AnswerInput in;
    in.force = static_cast<std::int32_t>(*force);
    in.defenders = static_cast<std::int32_t>(hoods.size());
    in.bias = arrest::raw::bias(w, v);
    // A man whose first goal is already to shoot draws nothing, and his value starts at 0 without
    // bias or odds.
    in.no_draw = p->head && !p->goals.empty() && p->goals.front().kind() == SHOOT;
    in.safe_tile = safe_tile(w, v);
    in.armed = people::messages::armed(w, v);
    const std::int32_t value = arrest::answer_value(w.rng, in);
    const formats::save::objects::Pos at = p->pos;
    if (value < arrest::FIGHTS_BELOW) {
      combat::attack::gangster_attack(*p, w, run, true, arrester);
      run.store(w, *p);
      people::sounds::human_say1(w, people::sounds::is_local(w, v), v, at, PHRASE_FIGHT);
      return false;
    }
    // The squad's building bit is not kept, so a squad leader gives no
    // building back here.
    if (value < arrest::GIVES_UP) {
      // The queues are cleared in the world and the record is then loaded again, since storing the
      // earlier copy could bring the cleared routes back.
      orders::order_wait::clear_queue_88(w, v);
      clear_queue_140(w, v);
      p = run.load(w, v);
      if (!p) return false;
      auto order = fresh_order(run);
      order.order_type = LIE_LOW;
      squad::store_flags(order, 0x80);
      if (const auto gang = world::person_links::live_gang_of(w, v))
        if (const auto hide = arrest::raw::lie_low_pos(w, *gang)) world::destination(order) = hide->to_saved();
      p->head = order;
      p->goals.clear();
      std::erase_if(w.obj_mut(v).links,
                    [](const world::object::Link& l) { return l.field.size() > 5 && l.field.starts_with(world::link_names::ROUTE_PREFIX); });
      orders::gangster_orders::copy_order_to_squad(*p, w, run);
      people::hood_goals::start_goal(*p, w, run);
      run.store(w, *p);
      people::sounds::human_say1(w, people::sounds::is_local(w, v), v, at, PHRASE_BREAK_OFF);
      return false;
    }
    if (type == SQUAD_LEADER) {
      // The orders are reported while the stored record carries the arrested bit. It is taken off
      // again afterwards, and set_arrested sets it for good once captor and car are settled.
      p->hood_flags |= arrest::raw::ARRESTED;
      run.store(w, *p);
      combat::gangster_die::report_serial_to_tick(
          w, *run.route_counter, [&] { orders::order_report::gangster_report_orders(w, *p); });
      p = run.load(w, v);
      if (!p) return true;
      p->hood_flags &= ~arrest::raw::ARRESTED;
      run.store(w, *p);
    }
    const std::uint8_t by = officer::record_type(w, arrester);
    const bool law = by == 0x12 || by == 0x14, gang = by == SQUAD_LEADER || by == LIEUTENANT;
    if (law || gang) {
      arrest_message(w, law ? MSG_ARRESTED : MSG_GANG_ARREST, v);
      orders::squad::alarm_area(w, run, v, world::Pos::from_saved(at), 5, 2,
                                law ? ALARM_LAW : ALARM_GANG);
    }
    world::person_links::set_captor(w, v, arrester);
    // A lieutenant's car leaves through his own vehicle list, a squad leader's through his
    // lieutenant's. With no live lieutenant it goes straight onto list 11, and in each case the
    // man's own link to it is cleared.
    if (const auto car = world::person_links::live_car_of(w, v)) {
      if (type == LIEUTENANT) {
        orders::order_wait::car_to_game_list(w, v, world::link_names::VEHICLES, *car);
      } else if (const auto lt = world::person_links::live_lieutenant_of(w, v)) {
        orders::order_wait::car_to_game_list(w, *lt, world::link_names::VEHICLES, *car);
      } else {
        if (run.stubs) run.stubs->hit(NOTE_CAR_NO_LT);
        w.list_add_unique(11, *car);
      }
      world::person_links::set_car(w, v, std::nullopt);
    }
    arrest::raw::set_arrested(w, v);
    if (type == SQUAD_LEADER) {
      drop_weapon_stock(w, v);
      w.lt_flag_from_hood(v);
    }
    for (const ObjId h : hoods) {
      if (!officer::live(w, h)) continue;
      arrest::raw::set_arrested(w, h);
      drop_weapon_stock(w, h);
    }
    if (gang_slot(w, v) != NO_GANG && type != LIEUTENANT) arrest_message(w, MSG_ARRESTED, v);
    // Loaded again so that the arrested mark is in the copy the final store writes back.
    p = run.load(w, v);
    if (!p) return true;
    orders::order_wait::clear_queue_88(w, v);
    follow_arrester(*p, arrester, w, run, hoods);
    run.store(w, *p);
    return true;
  }
}

// The queue lives in two places, the record's route list and the links named after it. Both must
// go together, or links would remain for routes that no longer exist.
void clear_queue_140(world::World& w, world::object::ObjId id) {
  auto& o = w.obj_mut(id);
  if (o.cls == Class::Gangster || o.cls == Class::Lieutenant)
    if (auto* r = o.data.part<rec::Type1C>()) r->routes.clear();
  std::erase_if(o.links, [](const world::object::Link& l) { return l.field.size() > 10 && l.field.starts_with(ROUTES); });
}

// A gang leader's count is his hoods without himself. A dead person, an index out of range or
// another kind gives nothing, which answer treats as no arrest.
std::optional<std::uint32_t> their_count(const world::World& w, world::object::ObjId who) {
  if (who >= w.objects.size() || w.is_dead(who)) return std::nullopt;
  const auto* e = w.obj(who).data.entity();
  if (!e) return std::nullopt;
  switch (e->kind) {
    case 0x12:
    case 0x14: return static_cast<std::uint32_t>(squad::members(w, who).size());
    case 0x1C:
    case 0x1F: return static_cast<std::uint32_t>(w.obj(who).child_list(world::link_names::HOODS).size());
    default: return std::nullopt;
  }
}

}  // namespace sim::law::patrol::answer

namespace sim::law::patrol::arrest {

// The defender counts himself, so d is his hoods plus one. Against a force of 4, d of 2 or less
// adds 48, 3 to 7 takes off 16, and 8 or more takes off 80: bias 10, a draw of 5 and one hood give
// 63. Being unarmed replaces the value only after the draw, so it does not shift the generator's
// sequence.
std::int32_t answer_value(core::rng::GameRng& rng, const AnswerInput& in) {
  std::int32_t value = 0;
  if (in.no_draw == 0) {
    const std::int32_t r = static_cast<std::int32_t>(rng.next() & 31);
    const std::int32_t d = in.defenders + 1, f = in.force;
    const std::int32_t adjust = d < f - 1 ? 48 : d <= f + 3 ? -16 : -80;
    value = in.bias + r + adjust;
  }
  if (in.safe_tile != 0) value += SAFE_TILE_BONUS;
  return in.armed != 0 ? value : UNARMED_ANSWER;
}

// The first test that fits decides, so a distance over 192 gives 0 whatever the status says. The
// last one compares sums: officer_bit 2 and second 10 set the limit at 64 * 2 + 10 = 138, so
// wanted 100 with first 40 gives 2, and with first 30 gives 0.
std::uint8_t stops(const StopInput& in) {
  if (in.distance > 192 || in.has_leader != 0 || (in.has_order != 0 && in.order_kind != 14)) return 0;
  if (in.type < 0x1A || in.type > 0x1F || (in.status & 0x80) != 0) return 1;
  if ((in.status & 0x1F) == 15) return 2;
  return in.wanted + in.first >= 64 * in.officer_bit + in.second ? 2 : 0;
}

}  // namespace sim::law::patrol::arrest
