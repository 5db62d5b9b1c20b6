/*
 * Keeps squads and escorts together on foot by changing a walker's pace, halting him, or making a
 * leader wait. Hoods are measured against their squad leader and gangsters with the follower bit
 * against their captor, both through escort_pace, whose answer 1 sets a pace and 2 halts. A
 * gangster without that bit looks back at his own hoods instead. A follower whose captor is gone
 * is released and sent to a base of his gang. The person passed in is changed but not stored here,
 * while loaded hoods are stored as soon as they change.
 */
#include "sim/people/pace.hpp"

#include <cmath>
#include <string_view>
#include <vector>

#include "sim/orders/gangster_orders.hpp"
#include "sim/orders/order_wait.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/map.hpp"
#include "sim/law/patrol/engine.hpp"
#include "sim/law/patrol/officer/push_stop.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/people/services.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/world/person_links.hpp"

namespace sim::people::pace {

namespace {

std::int32_t fine(std::int32_t tile, std::int32_t offset) { return tile * world::FINE + offset; }

constexpr std::uint32_t FOLLOWER = 0x80;
constexpr std::uint8_t ORDER_RETURN = 16;

// Returns a copy because the callers store hoods into the world while walking the list.
std::vector<world::object::ObjId> list_copy(const world::World& w, world::object::ObjId id, std::string_view field) {
  const auto l = w.obj(id).child_list(field);
  return {l.begin(), l.end()};
}

// Pace and animation must change together, as the animation index is looked up from the look and
// the pace.
void set_pace(world::Person& p, const people::PeopleRun& run, std::uint8_t v) {
  p.action = v;
  p.anim = static_cast<std::uint8_t>(people::anim_index(run.tables.anim_index, p.look, v));
}

// The head goal, or for a compound head the first goal of its list; none
// for an empty list.
const world::goals::Goal* head_after_descent(const world::goals::GoalList& list) {
  const world::goals::GoalList& l = world::goals::drive_list(list);
  return l.empty() ? nullptr : &l.front();
}

const world::goals::Goal* first_goal(const world::goals::GoalList& list) { return list.empty() ? nullptr : &list.front(); }

bool is_walk(const world::goals::Goal* g) { return g != nullptr && g->kind() == world::goals::kind::WALK; }

bool on_pavement(const people::PeopleRun& run, const formats::save::objects::Pos& p) {
  return run.tables.map != nullptr && run.tables.map->on_pavement(p.x, p.y, p.sx, p.sy);
}

// How far a member lags behind its leader along the leader's walk, in fine
// units.
std::int32_t lag(const formats::save::objects::Pos& member, const formats::save::objects::Pos& leader,
                 const world::goals::Goal& walk) {
  // The differences are member minus leader, so the result carries the sign of the direction and
  // not of being late. With a leader stepping +1 in x only, a member 120 units lower in x gives
  // -120, and one 120 units ahead gives 0.
  const std::int32_t dx = fine(member.x, member.sx) - fine(leader.x, leader.sx);
  const std::int32_t dy = fine(member.y, member.sy) - fine(leader.y, leader.sy);
  const std::int8_t step_x = walk.i8(8), step_y = walk.i8(9);
  const std::int32_t f = (step_x > 0 && dx < 0) || (step_x < 0 && dx >= 0) ? dx : 0;
  if (dy < 0) return step_y > 0 && f < -dy ? dy : f;
  return step_y < 0 && dy != 0 && dy >= f ? dy : f;
}

constexpr std::int32_t LAG_LIMIT = 100;
constexpr std::uint16_t LEADER_WAIT = 16;
constexpr std::uint16_t HALT_WAIT = 20;

void gangster_follow(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (world::life_state(p) != world::life::ALIVE) return;
  std::optional<world::Person> leader;
  if (auto id = world::person_links::live_captor_of(w, p.id)) leader = run.load(w, *id);
  if (!leader || world::life_state(*leader) != world::life::ALIVE) {
    // A captor who is missing or no longer alive ends the escort at once, whatever the follower is
    // doing.
    release(p, w, run);
    return;
  }
  const world::goals::Goal* head = first_goal(p.goals);
  // Only a walk at the very front of the list is paced; unlike in hood_keep_pace, a compound goal
  // is not looked into.
  if (!p.head || !is_walk(head)) return;
  const auto answer = escort_pace(true, p.action, p.pos, head, leader->pos, leader->head.has_value(),
                                  first_goal(leader->goals), on_pavement(run, p.pos));
  // The answer is applied to the whole squad, so the hoods keep the same pace as their gangster.
  if (answer.action == 1) squad_action(p, w, run, answer.value);
  if (answer.action == 2) squad_stop(p, w, run, 0, HALT_WAIT);
}

void gangster_lead(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (!p.head || p.goals.empty()) return;
  const world::goals::Goal* walk = head_after_descent(p.goals);
  if (!is_walk(walk)) return;
  const world::goals::Goal leader_walk = *walk;
  for (world::object::ObjId id : list_copy(w, p.id, world::link_names::HOODS)) {
    const auto m = run.load(w, id);
    if (!m) continue;
    const world::goals::Goal* mh = head_after_descent(m->goals);
    // Hoods who are not walking, or whose walk has a path kind above 1, are not waited for.
    if (!is_walk(mh) || mh->u8(0x10) > 1) continue;
    const std::int32_t g = lag(m->pos, p.pos, leader_walk);
    // Both signs are tested because a lag is negative on a walk towards higher coordinates and
    // positive on one towards lower ones. A lag of exactly 100 is still accepted.
    if (g >= -LAG_LIMIT && g <= LAG_LIMIT) continue;
    // This looks at the leader's own place, not the hood's: he waits only while he stands on the
    // pavement himself.
    if (p.pos.x < 0 || p.pos.y < 0 || !on_pavement(run, p.pos)) continue;
    law::patrol::officer::push_stop(p.goals, 0, LEADER_WAIT);
    people::hood_goals::start_goal(p, w, run);
    // One late hood is enough, and returning here keeps several of them from stacking several
    // stops on the leader.
    return;
  }
}

}  // namespace

void pace_person(world::Person& p, world::World& w, people::PeopleRun& run) {
  switch (p.kind) {
    case 0x1C:
    case 0x1F: gangster_pace(p, w, run); return;
    case 0x1D: hood_keep_pace(p, w, run); return;
    default:
      // Other kinds are only noted and keep their pace and goals.
      if (run.stubs) run.stubs->hit(NOTE_NO_SLOT);
  }
}

void gangster_pace(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (p.flags64 & FOLLOWER)
    gangster_follow(p, w, run);
  else
    gangster_lead(p, w, run);
}

void hood_keep_pace(world::Person& p, world::World& w, people::PeopleRun& run) {
  const auto id = world::person_links::live_squad_leader_of(w, p.id);
  if (!id) return;
  const auto gangster = run.load(w, *id);
  if (!gangster) return;
  // A hood without an order or not alive is passed as inactive instead of being left out here.
  // Both walks are looked up through compound goals.
  const auto answer = escort_pace(p.head && world::life_state(p) == world::life::ALIVE, p.action, p.pos, head_after_descent(p.goals), gangster->pos,
                                  gangster->head.has_value(), head_after_descent(gangster->goals),
                                  on_pavement(run, p.pos));
  if (answer.action == 1) set_pace(p, run, static_cast<std::uint8_t>(answer.value));
  if (answer.action == 2) {
    // Halts this hood alone; his leader and the others go on.
    law::patrol::officer::push_stop(p.goals, 0, HALT_WAIT);
    people::hood_goals::start_goal(p, w, run);
  }
}

// Packs both walkers into plain numbers for the patrol engine and returns its answer without
// changing either of them. Without a goal for one side, that side's step and path fields stay as
// PaceInput sets them up.
law::patrol::engine::PaceAnswer escort_pace(bool active, std::uint8_t pace, const formats::save::objects::Pos& pos,
                                       const world::goals::Goal* head, const formats::save::objects::Pos& leader,
                                       bool leader_has_order, const world::goals::Goal* leader_head, bool pavement) {
  law::patrol::engine::PaceInput in;
  in.active = active ? 1 : 0;
  if (head != nullptr) {
    in.step_x = head->i8(8);
    in.step_y = head->i8(9);
    in.path_kind = head->u8(0x10);
  }
  in.x = pos.x;
  in.y = pos.y;
  in.sx = pos.sx;
  in.sy = pos.sy;
  in.leader_x = leader.x;
  in.leader_y = leader.y;
  in.leader_sx = leader.sx;
  in.leader_sy = leader.sy;
  // The step and path bytes above are copied from a goal of any kind, so this field is what tells
  // the engine whether they belong to a walk.
  in.head_walk = is_walk(head) ? 1 : 0;
  in.leader_has_order = leader_has_order ? 1 : 0;
  if (leader_head != nullptr) {
    in.leader_has_head = 1;
    in.leader_head_kind = leader_head->kind();
    in.leader_step_x = leader_head->i8(8);
    in.leader_step_y = leader_head->i8(9);
    in.leader_path_kind = leader_head->u8(0x10);
  }
  in.on_pavement = pavement ? 1 : 0;
  in.pace = pace;
  return law::patrol::engine::keep_pace(in);
}

void squad_action(world::Person& p, world::World& w, people::PeopleRun& run, std::uint32_t value) {
  const auto v = static_cast<std::uint8_t>(value);
  set_pace(p, run, v);
  for (world::object::ObjId id : list_copy(w, p.id, world::link_names::HOODS)) {
    auto m = run.load(w, id);
    if (!m) continue;
    set_pace(*m, run, v);
    run.store(w, *m);
  }
}

void squad_stop(world::Person& leader, world::World& w, people::PeopleRun& run, std::uint8_t tag,
                std::uint16_t ticks) {
  // Only the leader's place is tested; once he passes, his hoods are halted wherever they stand.
  if (!on_pavement(run, leader.pos)) return;
  auto halt = [&](world::Person& p) {
    // Somebody without an order gets a fresh one first, so that the stop is started under an
    // order.
    if (!p.head) p.head = people::fresh_route_head(people::new_order(run));
    law::patrol::officer::push_stop(p.goals, tag, ticks);
    people::hood_goals::start_goal(p, w, run);
  };
  halt(leader);
  for (world::object::ObjId id : list_copy(w, leader.id, world::link_names::HOODS)) {
    auto m = run.load(w, id);
    if (!m) continue;
    halt(*m);
    run.store(w, *m);
  }
}

// Ends an escort: the captor link and the follower bit go from the gangster and the bit from each
// hood, then the squad is ordered to the nearest base. The bit has to be cleared on the hoods one
// by one, as each has his own flag word.
void release(world::Person& p, world::World& w, people::PeopleRun& run) {
  world::person_links::set_captor(w, p.id, std::nullopt);
  p.flags64 &= ~FOLLOWER;
  for (world::object::ObjId id : list_copy(w, p.id, world::link_names::HOODS)) {
    auto m = run.load(w, id);
    if (!m) continue;
    m->flags64 &= ~FOLLOWER;
    run.store(w, *m);
  }
  orders::order_wait::clear_queue_88(w, p.id);
  std::optional<world::Pos> base;
  if (auto gang = world::person_links::gang_link(w.obj(p.id)); gang && gang->to())
    base = gang_nearest_base(w, *gang->to(), world::Pos::from_saved(p.pos));
  // The escort is already over at this point; without an order or a base only the walk home is
  // left out, and the old goals stay.
  if (!p.head || !base) {
    if (run.stubs) run.stubs->hit(NOTE_RELEASE);
    return;
  }
  p.head->order_type = ORDER_RETURN;
  world::destination(*p.head) = base->to_saved();
  p.goals.clear();
  // Must follow the new type and destination, so that the hoods receive the order home and not the
  // old one.
  orders::gangster_orders::copy_order_to_squad(p, w, run);
  people::hood_goals::start_goal(p, w, run);
}

std::int32_t fine_distance(std::int32_t dx, std::int32_t dy) {
  // The squares are formed in 32 bits, so neither difference may exceed 46340 either way; only the
  // sum is made in floating point. The root is cut to a whole number: 10 and 10 give 14.
  const std::int32_t x2 = dx * dx, y2 = dy * dy;
  return static_cast<std::int32_t>(std::sqrt(static_cast<double>(x2) + static_cast<double>(y2)));
}

// Finds the place nearest to `pos` among the gang's own position and those of its listed tiles
// that qualify. The result is none when the gang has no slot or the id is not a gang; a gang
// without any qualifying tile still gives its own position.
std::optional<world::Pos> gang_nearest_base(const world::World& w, world::object::ObjId gang,
                                                const world::Pos& pos) {
  const world::GangSlot* slot = nullptr;
  for (const auto& s : w.gang_slots)
    if (s.gang == gang) {
      slot = &s;
      break;
    }
  if (slot == nullptr || gang >= w.objects.size() || w.obj(gang).cls != world::object::Class::Gang) return std::nullopt;
  const auto* e = w.obj(gang).data.entity();
  world::Pos best = e ? world::Pos::from_saved(e->pos) : world::Pos::none();
  auto distance = [&](const world::Pos& p) {
    return fine_distance(fine(p.x, p.sx) - fine(pos.x, pos.sx), fine(p.y, p.sy) - fine(pos.y, pos.sy));
  };
  std::int32_t best_d = distance(best);
  const std::int32_t width = w.city_width();
  for (const auto& t : slot->tiles.tiles_1fc) {
    const auto x = static_cast<std::int16_t>(t.x), y = static_cast<std::int16_t>(t.y);
    if (!w.on_map(x, y)) continue;
    // Blocks are stored row by row, so the block row times the city width plus the block column is
    // the index.
    const std::size_t block = static_cast<std::size_t>(world::block_of(y)) * static_cast<std::size_t>(width) + static_cast<std::size_t>(world::block_of(x));
    if (block >= w.game.city.blocks.size()) continue;
    const auto& tile = w.game.city.blocks[block].tiles[static_cast<std::size_t>(world::tile_in_block(x, y))];
    const auto* k2 = std::get_if<formats::save::city::body::Kind2>(&tile.body);
    if (k2 == nullptr || k2->k2.business != 10) continue;
    const auto here = world::Pos::centre(x, y);
    const std::int32_t d = distance(here);
    // Only a strictly nearer tile replaces the best, so on a tie the gang's own position or the
    // earlier tile wins.
    if (d < best_d) {
      best = here;
      best_d = d;
    }
  }
  return best;
}

}  // namespace sim::people::pace
