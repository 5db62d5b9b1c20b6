#include "sim/law/patrol/movement.hpp"

#include "base/fatal.hpp"
#include "sim/law/patrol/boss.hpp"
#include "sim/law/patrol/officer/push_stop.hpp"
#include "sim/law/patrol/officer/start_goal.hpp"
#include "sim/law/patrol/orders.hpp"
#include "sim/law/patrol/points.hpp"
#include "sim/law/patrol/squad.hpp"
#include "sim/lifecycle/calls.hpp"
#include "sim/world/world.hpp"

namespace sim::law::patrol::squad {

namespace {

namespace kind = world::goals::kind;

constexpr std::uint8_t ESCORTED = 4;  // a member on this order kind is not waited for

// A member ready for the next move: a watch, or a stand waiting for the
// squad (also as the first goal of a tail).
bool waits(const world::Person& m) {
  if (m.goals.empty()) return false;
  const auto& g = m.goals.front();
  if (g.kind() == kind::WATCH) return true;
  if (g.kind() == kind::STAND) return g.u8(10) != 0;
  if (g.kind() == kind::COMPOUND)
    return !g.sub.empty() && g.sub.front().kind() == kind::STAND && g.sub.front().u8(10) != 0;
  return false;
}

void push_wait(world::Person& boss, world::World& w, people::PeopleRun& run) {
  officer::push_stop(boss.goals, 1, 0);
  officer::start_goal(boss, w, run);
}

}  // namespace

bool squad_ready(const world::World& w, world::object::ObjId boss) {
  for (const auto id : members(w, boss)) {
    const auto m = world::Person::load(w, id);
    if (!m || !m->head || m->head->f_10 == ESCORTED) continue;
    if (!waits(*m)) return false;
  }
  return true;
}

void wait_for_squad(world::Person& boss, world::World& w, people::PeopleRun& run) { push_wait(boss, w, run); }

void goto_step(world::Person& boss, world::World& w, people::PeopleRun& run) {
  if (done(boss)) return next_order(boss, w, run);
  switch (phase(boss)) {
    case 0:
      if (!boss_steps().squad_ready(w, boss.id)) return push_wait(boss, w, run);
      set_phase(boss, 1);
      return boss_steps().go(boss, w, run);
    case 1:
      if (!boss_steps().squad_ready(w, boss.id)) return push_wait(boss, w, run);
      return set_done(boss);
    default: return;
  }
}

void go(world::Person& boss, world::World& w, people::PeopleRun& run) {
  const world::Pos to = target(boss);
  const world::Pos from = world::Pos::from_saved(boss.pos);
  std::optional<world::object::ObjId> car;
  std::optional<world::Pos> car_at;
  if (const auto cars = w.obj(boss.id).child_list("vehicle"); !cars.empty() && cars.front() < w.objects.size()) {
    car = cars.front();
    if (const auto* v = w.obj(*car).data.vehicle()) car_at = world::Pos::from_saved(v->base.pos);
  }
  if (run.tables.map && car && point::drives(*run.tables.map, from, car_at, to)) return drive(boss, w, run, *car, to);
  const std::uint16_t f = boss.head ? flags(*boss.head) : 0;
  if (run.tables.map)
    lifecycle::calls().plan_path(*run.tables.map, w.rng, boss, from, to, (f >> 7) & 1, (f >> 2) & 1);
  copy_order_to_squad(boss, w, run);
  officer::start_goal(boss, w, run);
}

void drive(world::Person&, world::World&, people::PeopleRun&, world::object::ObjId, const world::Pos&) {
  base::not_built("sim::law::patrol::squad::drive");
}
void board_wait(world::Person&, world::World&, people::PeopleRun&, std::uint8_t) {
  base::not_built("sim::law::patrol::squad::board_wait");
}
void leave_car(world::Person&, world::World&, people::PeopleRun&, const world::goals::Goal&) {
  base::not_built("sim::law::patrol::squad::leave_car");
}

}  // namespace sim::law::patrol::squad
