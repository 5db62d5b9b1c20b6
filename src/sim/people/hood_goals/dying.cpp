/*
 * Turns a killing into a fall, then a body on the ground and the reports that go with it. die
 * sorts the victim by kind and class: some go to handlers of their own, the rest to person_die,
 * which puts a dying goal in place of the old goals. hood_die_tick and civilian_die_tick then
 * advance the fall through die_slide and finish the death in the call where it returns true. The
 * person passed around is a loaded copy of the world's record, so it is stored before several
 * calls that find him by id, and loaded again where such a call may have changed the record.
 */
#include "sim/people/hood_goals/dying.hpp"

#include "sim/combat/arrest_marker.hpp"
#include "sim/combat/death_report.hpp"
#include "sim/combat/gangster_die.hpp"
#include "sim/combat/lt_die.hpp"
#include "sim/combat/officer_die/die.hpp"
#include "sim/law/chief_die.hpp"
#include "sim/law/patrol/officer/seen.hpp"
#include "sim/news/message_log.hpp"
#include "sim/orders/squad/squad_enter.hpp"
#include "sim/people/hood_goals/civilian_goals.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/core/rng.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/vehicles/car_riders.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/map.hpp"
#include "sim/law/patrol/officer/start_goal.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/hood_goals/member_steps.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/world/person.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/people/hood_goals/seen_marks.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/world/person_links.hpp"

namespace sim::people::hood_goals {

// Inverse of FALL_HEADINGS: (1, -1) gives index 2 * 3 + 0 = 6 and so direction 4, whose heading is
// (1, -1) again. Both parts must lie in -1..1, or the index leaves the nine entries.
std::uint8_t direction_of(Heading h) {
  // By (dx + 1) * 3 + (dy + 1).
  static constexpr std::array<std::uint8_t, 9> DIRS = {2, 1, 0, 3, 0, 7, 4, 5, 6};
  return DIRS[static_cast<std::size_t>((h.dx + 1) * 3 + (h.dy + 1))];
}

// Draws twice if no heading is known, once for the turn, and at most once more for the edge. The
// order and number of draws matter, since they decide what later users of the same generator get.
Heading fall_direction(core::rng::GameRng& rng, std::optional<Heading> known, bool edge_known, std::uint8_t edge) {
  Heading h;
  if (known) {
    h = *known;
  } else {
    h.dx = static_cast<std::int8_t>(rng.next() % 3 - 1);
    h.dy = static_cast<std::int8_t>(rng.next() % 3 - 1);
  }
  const std::int32_t turn = static_cast<std::int32_t>(rng.next() % 3) - 1;
  // The + 8 keeps the sum from going negative before the remainder: direction 0 turned by -1 gives
  // 7.
  const std::uint8_t g = static_cast<std::uint8_t>((direction_of(h) + turn + 8) % 8);
  h = FALL_HEADINGS[g];
  if (!edge_known) return h;
  auto odd = [&] { return (rng.next() & 1) != 0; };
  auto pick = [&](Heading if_odd, Heading if_even) { h = odd() ? if_odd : if_even; };
  // Edges 0 to 3 each bar one side: the three directions pointing there get that part redrawn as 0
  // or the opposite sign. On edge 0, direction 1 is (-1, 0) and becomes (0, 0) or (1, 0), so a
  // body may also drop on the spot. Edges 4 to 7 each bar one diagonal, and the draw decides which
  // of its two parts stays.
  switch (edge) {
    case 0:
      if (g < 3) h.dx = static_cast<std::int8_t>(rng.next() & 1);
      break;
    case 1:
      if (g >= 4 && g <= 6) h.dx = odd() ? 0 : -1;
      break;
    case 2:
      if (g >= 2 && g <= 4) h.dy = static_cast<std::int8_t>(rng.next() & 1);
      break;
    case 3:
      if (g == 0 || g == 6 || g == 7) h.dy = odd() ? 0 : -1;
      break;
    case 4:
      if (g == 2) pick({-1, 0}, {0, -1});
      break;
    case 5:
      if (g == 4) pick({1, 0}, {0, -1});
      break;
    case 6:
      if (g == 6) pick({1, 0}, {0, 1});
      break;
    case 7:
      if (g == 0) pick({-1, 0}, {0, 1});
      break;
    default: break;
  }
  return h;
}

// The signed parts are kept as raw bytes, -1 as 0xFF, so readers must take them back with i8, as
// die_slide does.
world::goals::Goal dying_goal(Heading h) {
  auto g = world::goals::Goal::make(DYING);
  g.set_u8(8, static_cast<std::uint8_t>(h.dx));
  g.set_u8(9, static_cast<std::uint8_t>(h.dy));
  g.set_u8(LYING, 0);
  return g;
}

formats::save::objects::person::RouteHead dying_route(std::uint16_t n, const world::goals::Pos& dest) {
  formats::save::objects::person::RouteHead h;
  h.order_id = static_cast<std::int16_t>(n);
  h.serial = static_cast<std::int16_t>(n);
  // The sum is cut to 16 bits, so n = 65535 gives 0 here.
  h.g_79d59c = static_cast<std::int16_t>(static_cast<std::uint16_t>(n + 1));
  world::destination(h) = dest;
  h.pos_4a = {-1, -1, 48, 48};
  h.hire_kind = 1;
  h.f_49 = 0xD0;
  return h;
}

// The person needs a route head and the goal must already be at the front: for gang kinds,
// start_goal returns without doing anything if either is missing.
void start_dying_goal(world::Person& p, world::World& w, people::PeopleRun& run) {
  const std::uint8_t k = p.kind;
  if (k == 0x1C || k == 0x1D || k == 0x1F) return people::hood_goals::start_goal(p, w, run);
  if (k >= 0x11 && k <= 0x14) return law::patrol::officer::start_goal(p, w, run);
  auto ctx = run.ctx(w);
  goals::start_goal(p, p.goals, p.head.has_value(), ctx);
}

// Unlike person_die, this keeps the older goals beneath the dying one and takes the fall from the
// person's facing, not from his goal.
void begin_dying(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (!p.head) p.head = dying_route(people::new_order(run), {-1, -1, 48, 48});
  const std::uint32_t a = w.rng.next();
  // Adding 7 is a step of -1 modulo 8, so the draw turns the heading by -1, 0 or +1. Heading 0
  // with a % 3 = 0 gives 7.
  const std::uint8_t dir = static_cast<std::uint8_t>((p.heading + a % 3 + 7) % 8);
  world::set_life_state(p, world::life::DYING);
  p.goals.push_front(dying_goal(FALL_HEADINGS[dir]));
  start_dying_goal(p, w, run);
}

// The old head goal has to be read before the goals are cleared, as it supplies the fall's heading
// and the car to leave. Changes to p stay in the caller's copy until that is stored, while links
// and markers change in the world at once.
void person_die(world::Person& p, world::World& w, people::PeopleRun& run) {
  namespace officer = law::patrol::officer;
  if (officer::link_obj(w, p.id, world::link_names::AT_68)) {
    run.stubs->hit("Person_die: held object +0x68 released (slot +4)");
    officer::set_link(w, p.id, world::link_names::AT_68, std::nullopt);
  }
  if (run.markers)
    if (const auto it = run.markers->person_marker.find(p.id); it != run.markers->person_marker.end()) {
      // Copied out because erasing the entry invalidates the iterator.
      const std::size_t index = it->second;
      run.markers->person_marker.erase(it);
      run.markers->remove_from_marker(w, index, p.id);
      if (p.kind == 0x10) run.markers->markers[index].closed = true;
    }
  if (!p.head) p.head = dying_route(people::new_order(run), {0, 0, 48, 48});
  std::optional<Heading> known;
  if (!p.goals.empty()) {
    const world::goals::Goal& head = p.goals.front();
    // Someone walking or fleeing falls roughly the way he was going. The two goals keep their
    // heading at different bytes; for other goals it stays unknown and is drawn.
    if (head.kind() == world::goals::kind::WALK) {
      known = Heading{head.i8(8), head.i8(9)};
    } else if (head.kind() == world::goals::kind::FLEE) {
      known = Heading{head.i8(0x0C), head.i8(0x0D)};
    } else if (head.kind() == world::goals::kind::CAR) {
      // The goal holds the car's id plus 1, so that 0 can mean no car and 1 means object 0.
      const std::uint32_t car = head.u32(8);
      if (car != 0 && car - 1 < w.objects.size()) vehicles::car_riders::remove_passenger(w, car - 1, p.id);
    }
  }
  bool edge_known = false;
  std::uint8_t edge = 0;
  // The edge counts only on tiles of kind 0; without a map or tile there, the fall is not limited.
  if (run.tables.map)
    if (const auto* t = run.tables.map->tile(p.pos.x, p.pos.y); t && t->kind == 0) {
      edge_known = true;
      edge = t->street_kind;
    }
  const Heading h = fall_direction(w.rng, known, edge_known, edge);
  for (std::int32_t x = p.pos.x - 5; x <= p.pos.x + 5; ++x)
    for (std::int32_t y = p.pos.y - 5; y <= p.pos.y + 5; ++y)
      orders::squad::alarm_tile_mode(w, run, p.id, static_cast<std::int16_t>(x),
                                     static_cast<std::int16_t>(y), 21, 2, false);
  world::set_life_state(p, world::life::DYING);
  p.goals.clear();
  p.goals.push_back(dying_goal(h));
  std::erase_if(w.obj_mut(p.id).links, [](const world::object::Link& l) { return l.field == world::link_names::ROUTE_AT_1C; });
  start_dying_goal(p, w, run);
}

// Runs in two phases, falling and then lying, with the goal's LYING byte telling them apart. The
// end of the first returns false and sets up the second; look 12 has no second phase. The goal
// list must not be empty, as the front goal is read unchecked.
bool die_slide(world::Person& p, const people::PeopleRun& run, std::uint8_t speed) {
  world::goals::Goal& g = p.goals.front();
  p.frame = static_cast<std::uint8_t>(p.frame + speed);
  std::int32_t step = 0;
  // A frame beyond the table moves the body by nothing. With 8 frames, frame 6 and speed 2, the
  // frame becomes 8, the step stays 0, and the frame is then set back to 7, the last one.
  if (run.tables.anims) {
    const auto& a = run.tables.anims->anims;
    if (p.anim < a.size() && p.heading < a[p.anim].size() && p.frame < a[p.anim][p.heading].size())
      step = a[p.anim][p.heading][p.frame];
  }
  const std::int32_t move = step * speed;
  p.pos = world::Pos::from_saved(p.pos).moved(move * g.i8(8), move * g.i8(9)).to_saved();
  // Without animation tables there is one frame, so each phase ends in a single call.
  const std::uint8_t frames = run.tables.anims ? run.tables.anims->frames(p.anim, p.heading) : 1;
  if (p.frame + 1 < frames) return false;
  p.frame = static_cast<std::uint8_t>(frames - 1);
  if (p.look == 12 || g.u8(LYING) != 0) return true;
  g.set_u8(LYING, 1);
  // The lying heading is forced odd, except after actions 23 to 26, where it is forced even:
  // heading 4 becomes 5 in the first case and stays 4 in the second.
  if (p.action < 23 || p.action > 26) p.heading = static_cast<std::uint8_t>(p.heading | 1);
  else p.heading = static_cast<std::uint8_t>(p.heading & ~1);
  // Flipping bit 2 gives the opposite of eight directions: 5 becomes 1.
  p.back_heading = static_cast<std::uint8_t>((p.heading % 8) ^ 4);
  p.action = 13;
  p.anim = static_cast<std::uint8_t>(anim_index(run.tables.anim_index, p.look, p.action));
  p.frame = 0;
  return false;
}

namespace {

// Speed 0 counts as 1; otherwise die_slide would not advance the frame and a fall could stay
// unfinished.
std::uint8_t world_speed(const world::World& w) { return w.speed == 0 ? 1 : w.speed; }

// The fall's common start: the countdowns run down, the tick counts, and
// whether this is the special body set's first lying frame.
bool fall_start(world::Person& p) {
  for (auto& c : p.seen_by_gang) c = c > 0 ? static_cast<std::uint8_t>(c - 1) : 0;
  p.tick_counter = static_cast<std::uint8_t>(p.tick_counter + 1);
  // die_slide leaves LYING at 0 for look 12, so this still holds in the call that ends such a
  // fall.
  return !p.goals.empty() && p.goals.front().u8(LYING) == 0 && p.look == 12;
}

// Takes every person off the dead man's gang's sightings and empties his list.
void forget_seen(world::World& w, world::Person& p) {
  // The gang's marks have to go before the list is emptied, since the list is what tells whose
  // marks to take back.
  const auto seen = law::patrol::officer::seen(w, p.id);
  for (ObjId id : seen.list()) people::hood_goals::unseen_by_gang(w, id, static_cast<std::uint8_t>(p.hood_flags & 0x1F));
  law::patrol::officer::set_seen(w, p.id, {});
}

}  // namespace

// Everything after die_slide belongs to the single finishing call. Gang and position are taken
// first and used for both the reports and the body.
void hood_die_tick(world::Person& p, world::World& w, people::PeopleRun& run) {
  const bool set12 = fall_start(p);
  if (!die_slide(p, run, world_speed(w))) return;
  const std::uint32_t gang = p.hood_flags;
  const auto x = p.pos.x, y = p.pos.y;
  const world::Pos at = world::Pos::from_saved(p.pos);
  auto filed = [&] {
    combat::death_report::report_dead(w, p.id, p.game_id, gang, static_cast<std::uint16_t>(x),
                                      static_cast<std::uint16_t>(y));
  };
  // Look 12 files its report before the message and gets no kind 6 report; the others do it the
  // other way round, and someone still in the burning state skips the kind 6 report too. The life
  // state must therefore be tested before it becomes DEAD.
  if (set12) {
    filed();
    news::message_log::dead(w, p.id, gang, at);
  } else {
    news::message_log::dead(w, p.id, gang, at);
    filed();
    if (world::life_state(p) != world::life::BURNING) {
      run.store(w, p);
      combat::death_report::report_kind6(w, p.id, 2);
    }
  }
  forget_seen(w, p);
  world::set_life_state(p, world::life::DEAD);
  namespace pl = world::person_links;
  // The owners are looked up while the links to them still stand, because the next step clears
  // those links.
  for (const auto owner : {pl::live_gang_of(w, p.id), pl::live_squad_leader_of(w, p.id), pl::live_lieutenant_of(w, p.id)})
    if (owner)
      for (auto& list : w.obj_mut(*owner).children) std::erase(list.ids, p.id);
  for (std::string_view field : {pl::GANG, pl::FORMER_GANG, pl::SQUAD_LEADER, pl::LIEUTENANT}) law::patrol::officer::set_link(w, p.id, field, std::nullopt);
  for (std::uint8_t row : {15, 4, 5, 6}) w.list_remove(row, p.id);
  run.store(w, p);
  w.lay_body(p.id, x, y);
  w.list_add_unique(11, p.id);
  p.goals.clear();
  // Routes and the links named after them go together, so that no link is left pointing from a
  // route that is gone.
  auto& o = w.obj_mut(p.id);
  if (auto* hb = o.data.part<formats::save::objects::person::HoodBase>()) hb->routes.clear();
  std::erase_if(o.links, [](const world::object::Link& l) { return l.field.starts_with("routes"); });
}

// Shares the fall with hood_die_tick but files no death message or dead report itself. Kinds 0x1A
// to 0x1F get an extra step first, while their life state and lists are still unchanged.
void civilian_die_tick(world::Person& p, world::World& w, people::PeopleRun& run) {
  const bool set12 = fall_start(p);
  if (!die_slide(p, run, world_speed(w))) return;
  if (p.kind >= 0x1A && p.kind <= 0x1F) combat::lt_die::civilian_die_hood(p, w, run);
  if (!set12 && world::life_state(p) != world::life::BURNING) {
    run.store(w, p);
    combat::death_report::report_kind6(w, p.id, 2);
  }
  law::patrol::officer::set_seen(w, p.id, {});
  p.flags64 &= ~(0x20000u | 0x40000u);
  world::set_life_state(p, world::life::DEAD);
  run.store(w, p);
  w.lay_body(p.id, p.pos.x, p.pos.y);
  w.list_remove(5, p.id);
  w.list_add_unique(11, p.id);
  for (std::uint8_t row : {0, 9, 10, 1}) w.list_remove(row, p.id);
  p.goals.clear();
  law::patrol::officer::set_link(w, p.id, world::link_names::AT_68, std::nullopt);
  if (run.markers) run.markers->body(w, p.id, world::Pos::from_saved(p.pos));
}

// The slot numbers index the counter arrays in drop_weapon, so both must keep the order 10, 9, 2,
// 1, 3.
std::optional<std::size_t> stock_slot(std::uint8_t weapon) {
  switch (weapon) {
    case 10: return 0;
    case 9: return 1;
    case 2: return 2;
    case 1: return 3;
    case 3: return 4;
    default: return std::nullopt;
  }
}

void hood_drop_weapon(world::World& w, ObjId h) { drop_weapon(w, h, world::person_links::live_lieutenant_of(w, h)); }

// Takes one off a stock counter and clears the person's weapon. The lieutenant's counter is used
// if above 0, otherwise the gang's: for weapon 9 with 0 at the lieutenant and 3 at the gang, the
// gang goes to 2. With a gang the weapon is cleared even if its counter is 0 or it has no slot;
// with neither source it stays.
void drop_weapon(world::World& w, ObjId h, std::optional<ObjId> lt) {
  namespace rec = formats::save::objects::person;
  using world::object::Class;
  auto* hood = w.obj_mut(h).data.part<rec::Hood>();
  std::uint8_t weapon = hood ? hood->weapon : 0;
  const auto slot = stock_slot(weapon);
  const auto gang = world::person_links::live_gang_of(w, h);
  auto* l = lt && w.obj(*lt).cls == Class::Lieutenant ? w.obj_mut(*lt).data.get<Class::Lieutenant>() : nullptr;
  auto* g = gang && w.obj(*gang).cls == Class::Gang ? w.obj_mut(*gang).data.get<Class::Gang>() : nullptr;
  std::uint32_t* carried = nullptr;
  if (l && slot) carried = std::array{&l->stock_weapon10, &l->stock_weapon9, &l->stock_weapon2, &l->stock_weapon1, &l->stock_weapon3}[*slot];
  if (carried && *carried > 0) {
    --*carried;
    weapon = 0;
  } else if (g) {
    if (slot) {
      std::uint32_t* stock = std::array{&g->stock_weapon10, &g->stock_weapon9, &g->stock_weapon2, &g->stock_weapon1,
                                        &g->stock_weapon3}[*slot];
      if (*stock > 0) --*stock;
    }
    weapon = 0;
  }
  if (hood) w.obj_mut(h).data.part<rec::Hood>()->weapon = weapon;
}

void boss_die(world::World& w, ObjId b) {
  const auto life = w.obj(b).data.life_state();
  // Only life states 0 and 4 (burning), or none recorded, go on to the reports; in other states
  // the boss is just taken off the map.
  if (life && *life != 0 && *life != 4) return w.unlink_from_map(b);
  const auto* hb = w.obj(b).data.part<formats::save::objects::person::HoodBase>();
  const std::uint32_t gang = hb ? hb->flags : 15;
  combat::death_report::report_dead_obj(w, b, gang);
  if (life.value_or(0) != 4) combat::death_report::report_kind6(w, b, 2);
  if (const auto at = news::message_log::pos_of(w, b)) news::message_log::dead(w, b, gang, *at);
  if (auto* a = w.obj_mut(b).data.actor()) world::set_life_state(*a, world::life::DEAD);
  w.unlink_from_map(b);
}

// The kinds with handlers of their own leave before the life state is checked here, so those
// handlers have to deal with repeated calls themselves.
void die(world::World& w, people::PeopleRun& run, std::uint32_t id) {
  using world::object::Class;
  const auto& o = w.obj(id);
  const auto* ent = o.data.entity();
  const std::uint8_t kind = ent ? ent->kind : 0;
  if (kind >= 0x11 && kind <= 0x14) return combat::officer_die::die(w, run, id);
  if (o.cls == Class::PoliceHead) return law::chief_die::police_chief_die(w, id);
  if (o.cls == Class::FbiHead) return law::chief_die::fbi_head_die(w, id);
  if (kind == 0x1A || kind == 0x1B) return combat::lt_die::staff_die(w, run, id);
  if (kind == 0x1E) return boss_die(w, id);
  auto p = run.load(w, id);
  // Someone already dying or dead is left alone, so a second killing does not restart the fall.
  if (!p || (world::life_state(*p) != world::life::ALIVE && world::life_state(*p) != world::life::BURNING)) return;
  if (kind == 0x1C) {
    combat::gangster_die::gangster_die(*p, w, run);
    // The reload picks up what the world's record now holds, so the final store does not write
    // stale data over it.
    run.store(w, *p);
    if (!run.load_into(w, id, *p)) return;
  }
  if (kind == 0x1F) return combat::lt_die::lt_die(*p, w, run);
  if (kind == 0x1D && std::find(w.late_ids.begin(), w.late_ids.end(), id) == w.late_ids.end()) w.late_ids.push_back(id);
  if (kind == 0x1C || kind == 0x1D) {
    w.lt_flag_from_hood(id);
    hood_drop_weapon(w, id);
    forget_seen(w, *p);
    if (const auto leader = world::person_links::live_squad_leader_of(w, id)) {
      // The message works on the world's record: storing first lets it see the current person, and
      // loading afterwards keeps its changes from being overwritten.
      run.store(w, *p);
      people::messages::send(w, run, *leader, id, 21);
      if (!run.load_into(w, id, *p)) return;
    }
    world::person_links::set_captor(w, id, std::nullopt);
  }
  person_die(*p, w, run);
  run.store(w, *p);
}

}  // namespace sim::people::hood_goals
