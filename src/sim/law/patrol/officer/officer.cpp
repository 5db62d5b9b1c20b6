/*
 * Wraps the engine for one officer's tick and gives the other patrol code small helpers for his
 * goals and record. A tick works on a kept copy of the person, which is stored into the world
 * afterwards. Ending a goal always runs in the same order: drop it, plan the next walk, start what
 * is now in front.
 */
#include "sim/law/patrol/officer/officer.hpp"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "sim/law/force_links.hpp"
#include "sim/law/patrol/messages.hpp"
#include "sim/law/patrol/officer/engine.hpp"
#include "sim/law/patrol/officer/start_goal.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/kept_copies.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/world.hpp"
#include "sim/people/services.hpp"

namespace sim::law::patrol::officer {

namespace {

using world::object::Class;
namespace rec = formats::save::objects::person;
namespace kind = world::goals::kind;

constexpr std::uint8_t SHOOT = 3;

// The first walk goal, looking into a tail goal's list before the next goal.
const world::goals::Goal* first_walk(const world::goals::GoalList& goals) {
  for (const auto& g : goals) {
    if (g.kind() == kind::WALK) return &g;
    if (g.kind() == kind::COMPOUND)
      for (const auto& s : g.sub)
        if (s.kind() == kind::WALK) return &s;
  }
  return nullptr;
}

}  // namespace

// The record part that is present decides, not the kind byte; policemen and detectives share one
// part, FBI agents and leaders the other.
std::uint8_t record_weapon(const world::World& w, world::object::ObjId id) {
  const auto& d = w.obj(id).data;
  if (const auto* a = d.part<rec::Type11>()) return a->weapon;
  if (const auto* b = d.part<rec::Type13>()) return b->weapon;
  return 0;
}

std::uint8_t record_aim(const world::World& w, world::object::ObjId id) {
  const auto& d = w.obj(id).data;
  if (const auto* a = d.part<rec::Type11>()) return a->aim;
  if (const auto* b = d.part<rec::Type13>()) return b->aim;
  return 0;
}

void tick(world::World& w, people::PeopleRun& run, std::uint8_t& scratch, world::object::ObjId id,
          std::uint32_t options) {
  world::Person* p = people::kept::take(w, id);
  if (!p) return;
  // Flags are only added to the copy here, before the engine reads them.
  if (run.flags) p->flags64 |= run.flags->bits(id);
  engine(*p, w, run, scratch, options);
  // Storing comes before the copy is given back, because giving it back needs the value that store
  // returns.
  const std::uint64_t back = people::kept::store(w, run, *p);
  people::kept::give(id, *p, back);
}

void start_goal(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (!p.head || p.goals.empty()) return;
  // The look must match the recorded weapon before the shooting goal is started.
  if (p.goals.front().kind() == SHOOT) p.look = record_weapon(w, p.id);
  auto ctx = run.ctx(w);
  people::goals::start_goal(p, p.goals, true, ctx);
}

void replan_to_first_walk(world::Person& p, world::World& w, people::PeopleRun& run) {
  const world::goals::Goal* walk = first_walk(p.goals);
  // With no walk ahead or no map, the present path is left as it is.
  if (!walk || !run.tables.map) return;
  const world::Pos to = world::Pos::from_saved(walk->pos(0x0A));
  const std::uint8_t path_switch = walk->u8(0x10);
  people::plan_path(*run.tables.map, w.rng, p, world::Pos::from_saved(p.pos), to, path_switch, 0, w.faults.gm2);
}

void finish_goal(world::Person& p, world::World& w, people::PeopleRun& run) {
  // Dropped first, so that a finished walk is not found again as the next one to plan.
  if (!p.goals.empty()) p.goals.pop_front();
  replan_to_first_walk(p, w, run);
  start_goal(p, w, run);
}

void push_watch(world::goals::GoalList& goals, std::uint8_t flag, std::uint16_t ticks, world::object::ObjId watched) {
  world::goals::Goal g;
  g.raw[5] = kind::WATCH;
  g.set_u16(8, ticks);
  g.set_u8(10, flag);
  // Stored plus one, as in the other goals: object 0 becomes 1.
  g.set_u32(12, watched + 1);
  goals.push_front(std::move(g));
}

std::pair<bool, world::object::ObjId> boss(const world::World& w, world::object::ObjId id) {
  const auto link = force_links::squad_link(w.obj(id));
  const auto to = link ? link->to() : std::nullopt;
  if (!to) return {false, 0};
  // A dead boss gives false but still returns his id, so callers must test the flag before using
  // it.
  return {*to < w.objects.size() && !w.is_dead(*to), *to};
}

std::pair<std::uint8_t, std::uint8_t> attitude(const world::World& w, world::object::ObjId id, std::uint8_t slot) {
  const auto* a = w.obj(id).data.actor();
  // The slot indexes both arrays, so it is tested before they are read.
  if (slot > 7 || !a) return {0, 0};
  return {a->hostility[slot], a->fear[slot]};
}

void set_bits_90(world::World& w, world::object::ObjId id, std::uint32_t bits) {
  auto& d = w.obj_mut(id).data;
  switch (w.obj(id).cls) {
    case Class::Policeman:
    case Class::PoliceSquad:
      // Only eight bits fit here: 0x105 is kept as 0x05.
      if (auto* r = d.part<rec::Type11>()) r->bits_90 = static_cast<std::uint8_t>(bits);
      break;
    case Class::FbiAgent:
    case Class::FbiLeader:
      if (auto* r = d.part<rec::Type13>())
        for (std::size_t k = 0; k < 3; ++k) r->bits_90[k] = static_cast<std::uint8_t>(bits >> (8 * k));
      break;
    default: break;
  }
}

void week_clears_seen_links(std::vector<world::object::Link>& links) {
  std::erase_if(links, [](const world::object::Link& l) { return l.field == world::person_links::SEEN; });
}

}  // namespace sim::law::patrol::officer
