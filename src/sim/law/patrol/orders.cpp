/*
 * Moves orders between an officer's current slot and his queue, and from a boss to his squad. An
 * order is split in two: head and goals sit on the Person, while its references to objects are
 * links on the world object. Queued links carry their entry's index in at[0], so inserting or
 * erasing an entry must be matched by renumbering the links. next_order ties it together by
 * popping, copying to the members and then starting the boss's goal.
 */
#include "sim/law/patrol/orders.hpp"

#include <algorithm>
#include <type_traits>

#include "sim/combat/arrest_marker.hpp"
#include "sim/law/force_links.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/law/patrol/officer/start_goal.hpp"
#include "sim/law/patrol/squad.hpp"
#include "sim/people/goal_pool.hpp"
#include "sim/people/goal_rebase.hpp"
#include "sim/people/kept_copies.hpp"
#include "sim/people/services.hpp"
#include "sim/world/goal_steps.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::law::patrol::officer {

namespace {

using world::object::Class;
using world::object::Link;
namespace rec = formats::save::objects::person;

constexpr std::string_view ENTRY_TARGET = force_links::QUEUED_TARGET, ENTRY_STEP = world::link_names::ROUTES_78_STEP,
                           ORDER_TARGET = world::person_links::ROUTE_TARGET, ORDER_STEP = world::link_names::ROUTE_STEP;

bool entry_link(const Link& l) { return l.field == ENTRY_TARGET || l.field == ENTRY_STEP; }

// One body serves const and mutable data, the list type following the constness of Data. The
// result is null for other classes and when the record for the class is absent.
template <class Data>
auto* routes_of(Class c, Data& d) {
  using List = std::conditional_t<std::is_const_v<Data>, const std::vector<rec::Route>, std::vector<rec::Route>>;
  switch (c) {
    case Class::Policeman: return d.template get<Class::Policeman>() ? &d.template get<Class::Policeman>()->routes : static_cast<List*>(nullptr);
    case Class::PoliceSquad:
      return d.template get<Class::PoliceSquad>() ? &d.template get<Class::PoliceSquad>()->base.routes : static_cast<List*>(nullptr);
    case Class::FbiAgent: return d.template get<Class::FbiAgent>() ? &d.template get<Class::FbiAgent>()->routes : static_cast<List*>(nullptr);
    case Class::FbiLeader:
      return d.template get<Class::FbiLeader>() ? &d.template get<Class::FbiLeader>()->base.routes : static_cast<List*>(nullptr);
    default: return static_cast<List*>(nullptr);
  }
}

// Whether a pop would change nothing of the object: no goals pending, no
// current order's links and nothing queued.
bool nothing_to_pop(const world::World& w, world::object::ObjId id) {
  if (w.objects.goal_cache().pending(id)) return false;
  const auto& o = w.obj(id);
  for (const auto& l : o.links)
    if (l.field == ORDER_STEP || l.field == ORDER_TARGET) return false;
  const auto* list = routes_of(o.cls, o.data);
  return !list || list->empty();
}

}  // namespace

std::vector<rec::Route>* order_list(world::World& w, world::object::ObjId id) {
  auto& d = w.obj_mut(id).data;
  return routes_of(w.obj(id).cls, d);
}

void queue_pop(world::Person& p, world::World& w) {
  p.head.reset();
  p.goals.clear();
  // Leaving here spares a request for mutable access when links and queue would stay as they are.
  if (nothing_to_pop(w, p.id)) return;
  auto& links = w.obj_mut(p.id).links;
  // The old order's links go even when the queue is empty, and before entry 0's target takes over
  // the ORDER_TARGET name.
  std::erase_if(links, [](const Link& l) { return l.field == ORDER_STEP || l.field == ORDER_TARGET; });
  auto* list = order_list(w, p.id);
  if (!list || list->empty()) return;
  rec::Route next = std::move(list->front());
  list->erase(list->begin());
  world::goals::GoalList goals;
  for (const auto& s : next.steps) goals.push_back(world::goal_from_step(s));
  auto& ls = w.obj_mut(p.id).links;
  for (const auto& l : ls) {
    // A step link is (entry, step). Its target becomes the goal's reference, stored as id plus
    // one, so object 7 is written as 8; a step past the goals is ignored.
    if (l.field != ENTRY_STEP || l.at[0] != 0) continue;
    const auto to = l.target.to();
    if (to && l.at[1] < goals.size()) goals[l.at[1]].set_ref(*to + 1);
  }
  // Entry 0's links must be erased or renamed before the rest move down, or entry 1's links would
  // become 0 and be taken for them.
  std::erase_if(ls, [](const Link& l) { return l.field == ENTRY_STEP && l.at[0] == 0; });
  for (auto& l : ls)
    if (l.field == ENTRY_TARGET && l.at[0] == 0) l.field = ORDER_TARGET;
  for (auto& l : ls)
    if (entry_link(l) && l.at[0] > 0) --l.at[0];
  p.head = next.head;
  p.goals = std::move(goals);
}

void queue_push_front(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (!p.head) return;
  rec::RouteHead order = *p.head;
  p.head.reset();
  // The goals are released from the watch while the list still holds them, hence before the clear.
  people::goal_pool::free_list(run.goal_watch, p.id, p.goals);
  p.goals.clear();
  auto* list = order_list(w, p.id);
  if (!list) return;
  // The entry goes back without steps, so popping it again gives a head with an empty goal list.
  list->insert(list->begin(), rec::Route{order, {}});
  auto& links = w.obj_mut(p.id).links;
  // The else matters: a current target renamed in this pass is not also counted up, while links of
  // the old entry 0 move to 1.
  for (auto& l : links) {
    if (entry_link(l))
      ++l.at[0];
    else if (l.field == ORDER_TARGET)
      l.field = ENTRY_TARGET;
  }
  std::erase_if(links, [](const Link& l) { return l.field == ORDER_STEP; });
}

rec::RouteHead blank_order(people::PeopleRun& run) {
  // The counter is 16 bits wide and wraps from 65535 to 0; route_counter must not be null.
  const std::uint16_t n = *run.route_counter;
  *run.route_counter = static_cast<std::uint16_t>(n + 1);
  rec::RouteHead h = people::fresh_route_head(n);
  h.countdown = 0;
  h.hire_kind = 1;
  return h;
}

}  // namespace sim::law::patrol::officer

namespace sim::law::patrol::squad {

namespace {

using world::object::Class;
using world::object::Link;

constexpr std::uint8_t ESCORT = 32;

bool long_entry_link(const Link& l) { return l.field.size() > 8 && l.field.starts_with("routes_78"); }

// A marker's done byte. The markers keep none yet, so it reads 0 and no
// boss's marker counts as done.
std::uint8_t done_byte(const combat::arrest_marker::Marker&) { return 0; }

}  // namespace

void copy_order_to_squad(world::Person& boss, world::World& w, people::PeopleRun& run) {
  if (!boss.head) return;
  const auto order = *boss.head;
  const auto target = world::person_links::live_route_target_of(w, boss.id);
  // Each member through his kept copy, as his own step takes and stores it.
  for (const auto id : members(w, boss.id)) {
    // Each successful take is matched by one give, on the early way out as well as at the end.
    world::Person* m = people::kept::take(w, id);
    if (!m) continue;
    if (run.flags) m->flags64 |= run.flags->bits(id);
    if (world::life_state(*m) != 0) {
      people::kept::give(id, *m, 0);
      continue;
    }
    // The blank order is overwritten at once, but making it still moves the run's counter: three
    // members without an order advance it by three.
    if (!m->head) m->head = officer::blank_order(run);
    m->head = order;
    // The member's old goals are freed before the boss's list is registered under his id and
    // copied.
    people::goal_pool::free_list(run.goal_watch, id, m->goals);
    people::goal_pool::alloc_list(run.goal_watch, id, boss.goals);
    m->goals = boss.goals;
    world::person_links::set_route_target_before_store(w, id, target);
    // Rebasing works from the member's own position, so it comes after the copy and before his
    // goal is started.
    if (run.tables.map)
      people::goal_rebase::rebase(m->goals, world::Pos::from_saved(m->pos), *run.tables.map, w.rng, w.faults.gm2, run.stubs);
    officer::start_goal(*m, w, run);
    people::kept::give(id, *m, people::kept::store(w, run, *m));
  }
}

void drop_escorts(world::Person& boss, world::World& w) {
  const bool detective = w.obj(boss.id).cls == Class::PoliceSquad;
  if (boss.head && boss.head->order_type == ESCORT) {
    boss.head.reset();
    boss.goals.clear();
    auto& links = w.obj_mut(boss.id).links;
    std::erase_if(links, [](const Link& l) { return l.field.starts_with(world::link_names::ROUTE_PREFIX); });
    if (detective) force_links::set_target(w, boss.id, false, std::nullopt);
  }
  auto* list = officer::order_list(w, boss.id);
  if (!list) return;
  std::vector<std::uint32_t> escorts;
  for (std::size_t k = 0; k < list->size(); ++k)
    if ((*list)[k].head.order_type == ESCORT) escorts.push_back(static_cast<std::uint32_t>(k));
  if (escorts.empty()) return;
  // Erasing from the back keeps the smaller indexes still to be erased valid.
  for (auto k = escorts.rbegin(); k != escorts.rend(); ++k) list->erase(list->begin() + *k);
  auto& links = w.obj_mut(boss.id).links;
  // Links are matched by their old entry numbers, so this runs before the renumbering; the search
  // relies on escorts being ascending, as the loop above builds it.
  std::erase_if(links, [&](const Link& l) {
    return long_entry_link(l) && std::binary_search(escorts.begin(), escorts.end(), l.at[0]);
  });
  // Each link drops by the number of erased entries before its own: with entries 1 and 3 gone, a
  // link at 4 becomes 2 and one at 2 becomes 1.
  for (auto& l : links)
    if (long_entry_link(l))
      l.at[0] -= static_cast<std::uint32_t>(std::lower_bound(escorts.begin(), escorts.end(), l.at[0]) - escorts.begin());
  if (detective) force_links::set_target(w, boss.id, false, std::nullopt);
}

void drop_done_marker(world::Person& boss, world::World& w, people::PeopleRun& run) {
  if (!run.markers) return;
  const auto it = run.markers->person_marker.find(boss.id);
  // A recorded index past the marker list is treated as no marker, which keeps the subscript below
  // in range.
  if (it == run.markers->person_marker.end() || it->second >= run.markers->markers.size()) return;
  if (done_byte(run.markers->markers[it->second]) != 1) return;
  run.markers->remove_from_marker(w, it->second, boss.id);
  run.markers->person_marker.erase(boss.id);
  drop_escorts(boss, w);
}

// The copy needs the popped head and goals, and it runs before start_goal is given the boss as a
// mutable Person. With an empty queue the copy returns at once, yet start_goal is still called.
void next_order(world::Person& boss, world::World& w, people::PeopleRun& run) {
  officer::queue_pop(boss, w);
  copy_order_to_squad(boss, w, run);
  officer::start_goal(boss, w, run);
}

}  // namespace sim::law::patrol::squad
