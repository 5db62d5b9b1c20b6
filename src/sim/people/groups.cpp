/*
 * Runs a group's tick, which hands noted spots to members and then ticks each one still living,
 * and the tick of walkers. A member's spot sits in a link on its world object, while its progress
 * sits in the counter of a tagged stand goal: even values fire, odd values above 1 move it, and 1
 * ends the visit. Walkers keep their phase in the order flags instead. Ticks change a loaded
 * Person copy, so store and load must bracket work that goes through the world object.
 */
#include "sim/people/groups.hpp"

#include <algorithm>
#include <vector>

#include "sim/law/patrol/engine.hpp"
#include "sim/map/behaviour/street_map.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/map.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/path/network.hpp"
#include "sim/map/path/path.hpp"
#include "sim/core/rng.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/people/goal_rebase.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/civilian.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/people/services.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::people::groups {

namespace {

using world::Pos;
using world::goals::Goal;
using world::Person;
using people::PeopleRun;
using world::object::Class;
using world::object::Link;
using world::object::ObjId;

// The phase fills bytes 8 and 9 of the goal, so the tag at byte 10 does not overlap it. The tag
// tells a spot's stand from other STAND goals, such as the walker's pause.
constexpr std::size_t PHASE = 8, TAG = 10;
constexpr std::string_view SPOTS = world::link_names::NOTED_EVENTS, SPOT = "t19.spot", USED = "t19.used";

// A stored speed of 0 counts as 1; otherwise firing frames would not advance and the group's time
// window would be empty.
std::uint8_t speed_of(const world::World& w) { return w.speed == 0 ? 1 : w.speed; }

void start(Person& p, world::World& w, const PeopleRun& run) {
  auto ctx = run.ctx(w);
  goals::start_goal(p, p.goals, p.head.has_value(), ctx);
}

bool spot_goal(const Goal& g) { return g.kind() == world::goals::kind::STAND && g.u8(TAG) == 1; }

Goal spot_stand() {
  Goal g = Goal::make(world::goals::kind::STAND);
  g.set_u8(TAG, 1);
  return g;
}

// The position kept by a group object; none for anything else.
Pos group_pos(const world::World& w, std::optional<ObjId> group) {
  if (!group || *group >= w.objects.size()) return Pos::none();
  const auto* g = w.obj(*group).data.get<Class::DockGroup>();
  return g ? Pos::from_saved(g->pos) : Pos::none();
}

Pos spot_pos(const world::World& w, ObjId target) {
  if (target >= w.objects.size()) return Pos::none();
  const auto* e = w.obj(target).data.get<Class::CrimeEvent>();
  return e ? Pos::from_saved(e->pos) : Pos::none();
}

// The result points into the object's link container, so adding or erasing links can leave it
// dangling. Null means there is no such link.
const Link* first_link(const world::World& w, ObjId id, std::string_view field) {
  for (const auto& l : w.obj(id).links)
    if (l.field == field) return &l;
  return nullptr;
}

// The spot a member keeps in its "t19.spot" link.
Pos stored_spot(const world::World& w, ObjId id) {
  const Link* l = first_link(w, id, SPOT);
  if (l == nullptr) return Pos::none();
  return Pos::at(static_cast<std::int16_t>(l->at[0]), static_cast<std::int16_t>(l->at[1]),
                 static_cast<std::int8_t>(l->at[2] >> 8 & 0xFF), static_cast<std::int8_t>(l->at[2] & 0xFF));
}

void remove_links(world::World& w, ObjId id, std::string_view field) {
  std::erase_if(w.obj_mut(id).links, [&](const Link& l) { return l.field == field; });
}

// A cell without a tile counts as no building, so callers fall through to their street handling.
bool building_kind(const world::map::Map& map, const Pos& p) {
  const auto* t = map.tile(p.x, p.y);
  return t != nullptr && t->kind >= 1 && t->kind <= 11;
}

std::uint8_t clamp_count(std::uint8_t n, std::uint8_t none) { return n == 0 ? none : n; }

// The frame restarts because the old count belongs to the previous animation and may lie past the
// end of the new one.
void look_up(Person& p, const PeopleRun& run, std::uint8_t action) {
  p.action = action;
  p.anim = static_cast<std::uint8_t>(people::anim_index(run.tables.anim_index, p.look, action));
  p.frame = 0;
}

void plan_to(Person& p, world::World& w, const PeopleRun& run, const Pos& to) {
  people::plan_path(*run.tables.map, w.rng, p, Pos::from_saved(p.pos), to, 0, 0, w.faults.gm2);
}

std::uint16_t next_order(PeopleRun& run) { return people::new_order(run); }

// The firing cycle of a member at its spot (even phase counter e).
void fire_cycle(Person& p, world::World& w, PeopleRun& run, std::uint16_t e) {
  const std::uint8_t s = speed_of(w);
  const std::uint8_t frames = run.tables.anims ? clamp_count(run.tables.anims->frames(p.anim, p.heading), 1) : 1;
  // The actions run from the default case to 5, then 7, then 2. Since 2 lands in the default case
  // again, the next even phase starts by facing the spot anew.
  switch (p.action) {
    case 5:
      p.frame = static_cast<std::uint8_t>(p.frame + s);
      if (p.frame >= frames) look_up(p, run, 7);
      return;
    case 7: {
      const std::uint8_t old = p.frame;
      // Tests the frame held before this tick's advance; testing afterwards would miss frame 0.
      if (law::patrol::engine::fire_frame(p.look, 7, old)) w.count_shot(p.id);
      p.frame = static_cast<std::uint8_t>(old + s);
      if (static_cast<std::uint8_t>(old + s) >= frames) {
        look_up(p, run, 2);
        // An odd counter ends the firing: 8 becomes 7, and the next tick moves the member. The
        // used link must exist by the time the counter reaches 1, because person19_tick then looks
        // for it to choose the way back.
        p.goals.front().set_u16(PHASE, static_cast<std::uint16_t>(e - 1));
        set_used_bit(w, p.id);
      }
      return;
    }
    default: {
      const std::uint8_t dirs = run.tables.anims ? clamp_count(run.tables.anims->dirs(p.anim), 1) : 8;
      // Faces the stored spot and not the end of the walk, which may be a door or a nearby street
      // cell.
      const auto [dir, second] = goals::face_dirs(dirs, p.pos, stored_spot(w, p.id).to_saved());
      p.heading = dir;
      p.back_heading = second;
      look_up(p, run, 5);
      return;
    }
  }
}

bool free_member(const world::World& w, const PeopleRun& run, ObjId id, const Pos& at) {
  const auto m = run.load(w, id);
  if (!m || world::life_state(*m) != world::life::ALIVE) return false;
  // A living member is free with no order, on its way back, or when it shares the group's cell,
  // whatever its order type.
  return !m->head || m->head->order_type == ORDER_RETURN || (m->pos.x == at.x && m->pos.y == at.y);
}

// Sends a member to the spot (a "+0x9C" target).
void send_to_spot(world::World& w, PeopleRun& run, ObjId member, ObjId target) {
  const Pos spot = spot_pos(w, target);
  auto m = run.load(w, member);
  if (!m) return;
  const world::map::Map& map = *run.tables.map;
  // The walk's end may be shifted to a door step or street cell when the spot lies in a building.
  // The link keeps the unshifted spot, which is what the member later aims at.
  Pos walk = spot;
  if (map.on_map(walk.x, walk.y) && building_kind(map, walk) && !map::path::door_step(map, w.rng, walk, 1))
    map::path::spiral_to_street(map, w.rng, walk);
  set_spot(w, member, spot);
  if (m->head) {
    // An existing order is reused with type 0 and loses its old goals; only a member without one
    // draws a new order number.
    m->goals.clear();
    m->head->order_type = 0;
  } else {
    m->head = people::fresh_route_head(next_order(run));
  }
  m->goals.push_front(spot_stand());
  if (!people::plan_path(map, w.rng, *m, Pos::from_saved(m->pos), walk, 0, 0, w.faults.gm2) && run.stubs)
    run.stubs->hit(NOTE_NO_PATH);
  start(*m, w, run);
  run.store(w, *m);
}

}  // namespace

void set_spot(world::World& w, ObjId member, const Pos& spot) {
  remove_links(w, member, SPOT);
  // The position travels in the three index words, so the link simply targets its own member. The
  // last word packs both sub-cell parts: 24 and 40 give 24 * 256 + 40 = 6184, which stored_spot
  // splits again. An x of -1 is sign-extended and narrows back to -1.
  w.obj_mut(member).links.push_back(
      {SPOT,
       {static_cast<std::uint32_t>(std::int32_t{spot.x}), static_cast<std::uint32_t>(std::int32_t{spot.y}),
        static_cast<std::uint32_t>(static_cast<std::uint8_t>(spot.sx) * 256 + static_cast<std::uint8_t>(spot.sy))},
       world::object::To{member}});
}

void set_used_bit(world::World& w, ObjId member) {
  remove_links(w, member, USED);
  w.obj_mut(member).links.push_back({USED, {0, 0, 0}, world::object::To{member}});
}

void set_phase(Person& p) {
  if (!p.head) return;
  const std::uint16_t f = people::order_flags(*p.head);
  // Only the five phase bits change. Flags 0x0884 hold phase 2; clearing the mask leaves 0x0084,
  // and setting phase 1 gives 0x0484, with bits 7 and 2 kept for order_plan_path.
  people::set_order_flags(*p.head, static_cast<std::uint16_t>((f & ~(PHASE_MASK << PHASE_SHIFT)) | 1u << PHASE_SHIFT));
}

void group23_tick(Person& g, world::World& w, PeopleRun& run) {
  const ObjId gid = g.id;
  const auto list = w.obj(gid).child_list(world::link_names::MEMBERS);
  // A copy, because handing out spots and ticking members change the world while this list is
  // still being walked.
  const std::vector<ObjId> members(list.begin(), list.end());
  const std::uint8_t speed = speed_of(w);
  // Spots are handed out only in a short window of the counter's low seven bits. At speed 2 the
  // values 0 and 1 pass, so a counter advancing by 2 enters it once in 128.
  if ((g.tick_counter & 0x7F) < speed) {
    std::size_t i = 0;
    bool first_pass = true;
    for (;;) {
      std::vector<std::pair<std::uint32_t, ObjId>> spots;
      for (const auto& l : w.obj(gid).links)
        if (l.field == SPOTS)
          if (auto t = l.target.to()) spots.emplace_back(l.at[0], *t);
      if (spots.empty()) break;
      std::stable_sort(spots.begin(), spots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      const ObjId target = spots.front().second;
      const Pos at = group_pos(w, gid);
      std::optional<ObjId> member;
      for (std::size_t k = i; k < members.size() && !member; ++k)
        if (free_member(w, run, members[k], at)) member = members[k];
      if (!member) {
        // With nobody free on the first pass the spots wait for a later window. On later passes
        // the last member is taken even if busy, unless GY1 is set.
        if (members.empty() || first_pass || run.opt(people::Opt::GY1) != 0) break;
        member = members.back();
      }
      auto& links = w.obj_mut(gid).links;
      const auto it = std::find_if(links.begin(), links.end(),
                                   [&](const Link& l) { return l.field == SPOTS && l.target.to() == target; });
      if (it != links.end()) links.erase(it);
      std::uint32_t n = 0;
      for (auto& l : links)
        if (l.field == SPOTS) l.at[0] = n++;
      send_to_spot(w, run, *member, target);
      ++i;
      if (i >= members.size()) break;
      first_pass = false;
    }
  }
  people::civilian_tick(g, w, run);
  // Members read the group's position from the world object, so the group is written back before
  // they run.
  run.store(w, g);
  for (ObjId m : members) {
    if (w.is_dead(m)) continue;
    auto p = run.load(w, m);
    if (!p) continue;
    person19_tick(*p, w, run, gid);
    run.store(w, *p);
  }
  // Member ticks may have changed the group's object; reloading keeps the caller's copy in step
  // with it.
  run.load_into(w, gid, g);
}

void member_moves(Person& p, world::World& w, PeopleRun& run, std::uint16_t e) {
  const world::map::Map& map = *run.tables.map;
  const Pos spot = stored_spot(w, p.id);
  Pos target = spot;
  // Type 0 holds during the walk; person19_tick sets ORDER_AT_SPOT again once the stand goal is
  // back in front.
  p.head->order_type = 0;
  // A street or off-map cell must lie on the network and a building needs a door step; when that
  // fails, the target spirals out to a street.
  const bool ok = !map.on_map(target.x, target.y) || !building_kind(map, target)
                      ? map::path::on_network(map, target.x, target.y)
                      : map::path::door_step(map, w.rng, target, 1);
  if (!ok) map::path::spiral_to_street(map, w.rng, target);
  // Each sub-cell part is redrawn until it differs from both the spot's and the member's own. A
  // draw of 9 gives 9 % 6 * 16 + 8 = 56. Six values are possible and at most two are barred, so
  // the loops can end.
  const Pos own = Pos::from_saved(p.pos);
  while (target.sx == spot.sx || target.sx == own.sx) target.sx = static_cast<std::int8_t>(w.rng.next() % 6 * 16 + 8);
  while (target.sy == spot.sy || target.sy == own.sy) target.sy = static_cast<std::int8_t>(w.rng.next() % 6 * 16 + 8);
  map::path::pavement_sub(map, w.rng, target);
  map::path::PathSteps path;
  path.base = static_cast<std::uint16_t>(std::min<std::size_t>(p.goals.size(), 32767));
  map::path::straight(path, map, own, target, 0, 0);
  auto walks = goal_rebase::to_goals(path);
  // The walks go in front of the stand goal, which stays in the list and resumes when they are
  // done.
  p.goals.insert(p.goals.begin(), std::make_move_iterator(walks.begin()), std::make_move_iterator(walks.end()));
  start(p, w, run);
  for (auto& g : p.goals)
    if (spot_goal(g)) {
      // The counter drops to the next even value, so 7 becomes 6 and the member fires again on
      // arrival.
      g.set_u16(PHASE, static_cast<std::uint16_t>(e - 1));
      break;
    }
}

void person19_tick(Person& p, world::World& w, PeopleRun& run, std::optional<ObjId> group) {
  if (world::life_state(p) == world::life::DEAD) return;
  if (p.head) {
    if (p.goals.empty()) {
      world::destination(*p.head) = group_pos(w, group).to_saved();
      plan_to(p, w, run, group_pos(w, group));
      start(p, w, run);
      people::civilian_tick(p, w, run);
    } else if (spot_goal(p.goals.front())) {
      p.head->order_type = ORDER_AT_SPOT;
      std::uint16_t e = p.goals.front().u16(PHASE);
      // This must come before the odd test below, or 1 would start another move instead of ending
      // the visit.
      if (e == 1) {
        if (first_link(w, p.id, USED) != nullptr) {
          remove_links(w, p.id, USED);
          p.head->order_type = ORDER_RETURN;
          world::destination(*p.head) = group_pos(w, group).to_saved();
          plan_to(p, w, run, group_pos(w, group));
          start(p, w, run);
        } else {
          p.goals.clear();
        }
      } else {
        if (e == 0) {
          // Draws 8, 10, 12 or 14, so the cycle starts with firing. From 8 the member fires at 8,
          // 6, 4 and 2 and moves at 7, 5 and 3.
          e = static_cast<std::uint16_t>((w.rng.next() & 6) | 8);
          p.goals.front().set_u16(PHASE, e);
        }
        if (e % 2 == 1)
          member_moves(p, w, run, e);
        else
          fire_cycle(p, w, run, e);
      }
    } else {
      people::civilian_tick(p, w, run);
    }
  }
  p.look = 6;
}

void order_plan_path(Person& p, world::World& w, PeopleRun& run) {
  if (!p.head) return;
  if (p.head->order_type != 0 && run.stubs) run.stubs->hit(NOTE_ORDER_TYPE);
  if (run.markers) run.markers->planned.insert({p.id, static_cast<std::int16_t>(p.head->order_id)});
  // Old goals go first, so the new path is planned into an empty list. Bits 7 and 2 of the order
  // flags become the planner's last two options.
  p.goals.clear();
  const std::uint16_t f = people::order_flags(*p.head);
  people::plan_path(*run.tables.map, w.rng, p, Pos::from_saved(p.pos), Pos::from_saved(world::destination(*p.head)),
                           static_cast<std::uint8_t>(f >> 7 & 1), static_cast<std::uint8_t>(f >> 2 & 1), w.faults.gm2);
}

void walker24_tick(Person& p, world::World& w, PeopleRun& run) {
  if (world::life_state(p) == world::life::DEAD) return;
  // A new order only gets its head here; choosing a place waits for the next tick.
  if (!p.head) {
    p.head = people::fresh_route_head(next_order(run));
    return;
  }
  if (!p.goals.empty()) {
    people::civilian_tick(p, w, run);
    return;
  }
  const std::uint16_t f = people::order_flags(*p.head);
  const std::uint16_t phase = f >> PHASE_SHIFT & PHASE_MASK;
  const world::map::Map& map = *run.tables.map;
  // Phase 1 follows arrival at the door: if the building can be entered, the walk inside is
  // planned. Both phases then put a pause in front of any such walk and return to phase 0.
  if (phase == 1 || phase == 2) {
    if (phase == 1) {
      map::behaviour::MapStreets streets(map);
      if (map::behaviour::building_enterable(w.rng, streets, world::destination(*p.head).x, world::destination(*p.head).y)) order_plan_path(p, w, run);
    }
    Goal stand = Goal::make(world::goals::kind::STAND);
    stand.set_u16(PHASE, 32);
    p.goals.push_front(stand);
    // Read again, because order_plan_path may have run since the flags were first read.
    const std::uint16_t now = people::order_flags(*p.head);
    people::set_order_flags(*p.head, static_cast<std::uint16_t>(now & ~(PHASE_MASK << PHASE_SHIFT)));
    return;
  }
  if (phase != 0) return;
  auto* rec = w.obj_mut(p.id).data.get<Class::Informer>();
  if (rec == nullptr) return;
  const std::array<formats::save::objects::Pos, 4> places{rec->pos_a, rec->pos_b, rec->pos_c, rec->pos_d};
  const std::uint32_t h = rec->f_90 & 0xFFFF;
  std::uint32_t looked = h;
  std::optional<std::size_t> found_at;  // 1, 2, 3 or 4 (h itself)
  // The search starts after the current place and tries that one last: from 2 it looks at 3, 0, 1
  // and 2. An x of -1 marks an empty place.
  for (std::uint32_t k = 1; k <= 4 && !found_at; ++k) {
    looked = (h + k) % 4;
    if (places[looked].x != -1) found_at = k;
  }
  if (!found_at) looked = h % 4;
  rec->f_90 = (rec->f_90 & 0xFFFF0000u) | looked;
  const auto* actor = w.obj(p.id).data.actor();
  Pos point = found_at ? Pos::from_saved(places[looked])
                       : Pos::at(static_cast<std::int16_t>(actor->spot_x.v), static_cast<std::int16_t>(actor->spot_y.v), 0, 0);
  point.sx = static_cast<std::int8_t>(places[looked].sx);
  point.sy = static_cast<std::int8_t>(places[looked].sy);
  // A find at step 4 is the place the walker already had, so it is swapped for a random
  // destination unless GK1 is set.
  const bool again = found_at == 4 && run.opt(people::Opt::GK1) != 0;
  if ((!found_at || *found_at == 4) && !again) {
    if (auto d = people::pick_destination(map, w.rng, point, 100000))
      point = *d;
    else if (run.stubs)
      run.stubs->hit(NOTE_NO_DESTINATION);
  }
  Pos door = point;
  // The destination is the door only while the path is planned, then becomes the place itself,
  // which phase 1 reads to go inside. Without a door step nothing is planned and the phase stays
  // 0, so the next tick looks for another place.
  if (map::path::door_step(map, w.rng, door, 1)) {
    world::destination(*p.head) = door.to_saved();
    order_plan_path(p, w, run);
    set_phase(p);
    world::destination(*p.head) = point.to_saved();
  } else {
    world::destination(*p.head) = point.to_saved();
  }
}

}  // namespace sim::people::groups
