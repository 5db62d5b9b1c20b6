/*
 * Repacks a schedule grid when rows go inactive, and runs the meetings in which a leader's squad
 * bribes or intimidates someone. A repack lifts the movable plans, removes inactive rows and lays
 * the plans back by column, then row. For a meeting, meet_start makes a marker, summon calls the
 * other person to it and go_and_back sends the squad; meet_step acts once he waits there. They
 * share run.markers, whose person_marker holds indices into markers, so meet_start has to come
 * before meet_step. The last two functions take a witness off an event.
 */
#include "sim/orders/order_chain.hpp"

#include <algorithm>
#include <cstddef>

#include "sim/ai/event_has_gang.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/player_pointer.hpp"
#include "sim/law/patrol/answer.hpp"
#include "sim/law/patrol/officer/view.hpp"
#include "sim/map/path/network.hpp"
#include "sim/map/spot.hpp"
#include "sim/orders/gangster_orders.hpp"
#include "sim/orders/business/order_business.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/sounds.hpp"
#include "sim/world/goal.hpp"
#include "sim/world/person.hpp"
#include "sim/core/rand_sort.hpp"
#include "sim/people/order_chain.hpp"
#include "sim/world/world.hpp"
#include "sim/people/services.hpp"
#include "sim/world/person_links.hpp"

namespace sim::orders::order_chain {

namespace {

// Frees every cell holding the plan; whether one was freed.
bool free_plan(std::vector<CSlot>& rows, std::uint32_t id) {
  bool freed = false;
  for (auto& r : rows)
    for (auto& c : r.cells)
      if (c.present != 0 && c.plan == id) {
        c = Cell{};
        freed = true;
      }
  return freed;
}

// Writes the plan into rows k.. and columns j..; undoes the attempt when
// it runs past column `columns`.
bool place(std::vector<CSlot>& rows, const PlanEntry& e, std::size_t k, std::size_t j, std::size_t columns) {
  // The caller makes sure that k + e.count rows exist. With count 2 and duration 3 at k 1, j 4,
  // the plan takes rows 1 and 2 in columns 4 to 6; if `columns` is 6, column 6 is out of range and
  // the attempt fails.
  for (std::size_t r = k; r < k + e.count; ++r)
    for (std::size_t c = j; c < j + static_cast<std::size_t>(e.duration); ++c) {
      if (c >= columns) {
        // Clearing by plan id is enough: the plan's old cells were freed before it entered the
        // repack list, so those found here come from this attempt.
        for (std::size_t ur = k; ur < k + e.count; ++ur)
          for (auto& cell : rows[ur].cells)
            if (cell.present != 0 && cell.plan == e.id) cell = Cell{};
        return false;
      }
      auto& cells = rows[r].cells;
      if (c >= cells.size()) cells.resize(c + 1);
      cells[c] = Cell{1, e.id};
    }
  return true;
}

}  // namespace

void cleanup_rest(std::vector<CSlot>& rows, std::vector<PlanEntry>& plans, const Minimum& minimum,
                  core::rng::GameRng& rng) {
  const auto active = static_cast<std::uint32_t>(std::count_if(rows.begin(), rows.end(), [](const CSlot& r) { return r.active != 0; }));
  // Also catches an empty grid (0 == 0), so rows.front() further down has a row to read.
  if (active == rows.size()) return;
  if (active == 0) {
    rows.clear();
    return;
  }
  std::vector<PlanEntry> repack;
  for (auto& p : plans) {
    if (p.fixed == 0) {
      // A movable plan without a cell in the grid is passed over: it is neither shrunk nor packed
      // in.
      if (!free_plan(rows, p.id)) continue;
      if (active < p.count) {
        // The cells are already free here, so a plan that can't run with the men left vanishes
        // from the grid while its entry stays in `plans`. With 3 active rows, a plan of 4 and
        // minimum 2 shrinks to 3; with minimum 4 it is dropped.
        if (minimum(p.crime_type) > active) continue;
        p.count = static_cast<std::uint8_t>(active);
      }
      repack.push_back(p);
    } else if (p.settled == 0) {
      const bool runs = std::any_of(rows.begin(), rows.end(), [&](const CSlot& r) {
        return r.active != 0 && r.running == 1 && r.running_plan == p.id;
      });
      // A fixed plan under way in an active row keeps its cells. Otherwise it is freed and marked
      // settled, and it isn't repacked.
      if (runs) continue;
      free_plan(rows, p.id);
      p.settled = 1;
    }
  }
  // Read before the erase, because the first row may itself be inactive.
  const std::size_t columns = rows.front().cells.size();
  std::erase_if(rows, [](const CSlot& r) { return r.active == 0; });
  core::rand_sort::sort(repack, rng, [](const PlanEntry& pivot, const PlanEntry& e) -> std::int32_t {
    if (e.count != pivot.count) return e.count > pivot.count ? 1 : -1;
    if (e.duration != pivot.duration) return e.duration > pivot.duration ? 1 : -1;
    return core::rand_sort::sign_of_difference(pivot.key, e.key);
  });
  // Columns form the outer loop, so early columns fill up before later ones are tried. A plan that
  // fits nowhere stays in the local list and ends without cells.
  for (std::size_t j = 0; j < columns && !repack.empty(); ++j)
    for (std::size_t k = 0; k < rows.size() && !repack.empty(); ++k) {
      // A row shorter than j counts as free there; place() lengthens it.
      if (j < rows[k].cells.size() && rows[k].cells[j].present != 0) continue;
      for (std::size_t i = 0; i < repack.size();) {
        const PlanEntry& e = repack[i];
        // Too many rows for a start at k. It stays listed and can still start from a higher row in
        // a later column.
        if (k + e.count > rows.size()) {
          ++i;
          continue;
        }
        if (e.count == 0 || e.duration <= 0) {
          repack.erase(repack.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        }
        if (place(rows, e, k, j, columns)) {
          repack.erase(repack.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        }
        ++i;
      }
    }
}

}  // namespace sim::orders::order_chain

namespace sim::orders::order_chain {

namespace {

namespace os = order_state;
using world::object::ObjId;

constexpr std::uint16_t SUMMONED_WAIT = 12000, SQUAD_WAIT = 166;

world::goals::Goal meeting_wait(std::uint16_t time, ObjId partner) {
  // The partner is stored as id + 1, so that id 0 differs from a zero field.
  auto g = world::goals::Goal::make(world::goals::kind::WATCH);
  g.set_u16(8, time);
  g.set_u32(12, partner + 1);
  return g;
}

world::Pos marker_spot(world::World& w, people::PeopleRun& run, std::size_t marker) {
  return map::spot::next_spot(run.markers->markers[marker].spot, *run.tables.map, w.rng);
}

// Leaves the marker he belongs to, if any; gives its index.
std::optional<std::size_t> leave_marker(world::World& w, combat::arrest_marker::Markers& m, ObjId id) {
  // The person_marker entry itself stays, and both callers overwrite it with the new marker. The
  // marker isn't erased either, since that would shift the indices stored for other people.
  const auto it = m.person_marker.find(id);
  if (it == m.person_marker.end() || it->second >= m.markers.size()) return std::nullopt;
  m.markers[it->second].remove(w, id);
  return it->second;
}

}  // namespace

void meet_start(world::Person& leader, world::World& w, people::PeopleRun& run, ObjId other) {
  auto& m = *run.markers;
  leave_marker(w, m, leader.id);
  combat::arrest_marker::Marker mk;
  mk.spot.sign = 0;
  // Off-map start value, kept only when the other person has no view to take a position from.
  mk.spot.pos = world::Pos::from_saved({-1, -1, 48, 48});
  if (const auto v = law::patrol::officer::view(w, other)) mk.spot.pos = world::Pos::from_saved(v->pos);
  map::path::spiral_to_street(*run.tables.map, w.rng, mk.spot.pos);
  mk.phase = m.next_phase++;
  m.markers.push_back(std::move(mk));
  // An index is passed on instead of a reference, which a later push_back could leave dangling.
  const std::size_t at = m.markers.size() - 1;
  m.person_marker[leader.id] = at;
  summon(w, run, other, at, leader.id);
  go_and_back(leader, w, run, at);
  for (ObjId id : os::squad(w, leader.id)) {
    // Squad lists may name people who are gone; they are skipped before anything is loaded.
    if (id >= w.objects.size() || w.is_dead(id)) continue;
    auto member = run.load(w, id);
    if (!member) continue;
    go_and_back(*member, w, run, at);
    // Members are worked on as loaded values and need storing. The leader belongs to the caller
    // and isn't stored here.
    run.store(w, *member);
  }
  if (leader.head) os::set_phase(*leader.head, 1);
}

void summon(world::World& w, people::PeopleRun& run, ObjId other, std::size_t marker, ObjId leader) {
  auto& m = *run.markers;
  // Closing his earlier marker makes meet_step fail for the leader who was to meet him there.
  if (const auto old = leave_marker(w, m, other)) m.markers[*old].closed = true;
  m.person_marker[other] = marker;
  m.markers[marker].add(w, other);
  const world::Pos spot = marker_spot(w, run, marker);
  auto o = run.load(w, other);
  if (!o) return;
  if (!o->head) {
    if (run.stubs) run.stubs->hit(NOTE_SUMMON_NO_ORDER);
    return;
  }
  os::set_phase(*o->head, 0);
  o->goals.clear();
  // The wait goes in before the path is planned, after the old goals are cleared, so that he walks
  // first and waits on arrival.
  o->goals.push_front(meeting_wait(SUMMONED_WAIT, leader));
  people::plan_path(*run.tables.map, w.rng, *o, os::pos_of(*o), spot, 1, 0, w.faults.gm2);
  law::patrol::answer::start_head_goal(*o, w, run);
  run.store(w, *o);
}

void go_and_back(world::Person& walker, world::World& w, people::PeopleRun& run, std::size_t marker) {
  // Someone without an order gets a fight order first, so that there is a head to work with.
  if (!walker.head) walker.head = gangster_orders::fight_order(run, 0, std::nullopt);
  const world::Pos spot = marker_spot(w, run, marker);
  const world::Pos here = os::pos_of(walker);
  // The legs are planned in reverse, the way back first, because the one planned last is walked
  // first.
  people::plan_path(*run.tables.map, w.rng, walker, spot, here, 0, 0, w.faults.gm2);
  people::plan_path(*run.tables.map, w.rng, walker, here, spot, 0, 0, w.faults.gm2);
  law::patrol::answer::start_head_goal(walker, w, run);
}

void meet_step(world::Person& leader, world::World& w, people::PeopleRun& run, std::optional<ObjId> other,
               bool intimidate) {
  const auto gang = world::person_links::gang_of(w, leader.id);
  // Speech is meant for the local player's gang; an unknown gang gives false.
  const bool speak = gang && gang == world::player_pointer::local_gang(w);
  auto& m = *run.markers;
  const auto it = m.person_marker.find(leader.id);
  bool ok = it != m.person_marker.end() && it->second < m.markers.size();
  if (!ok && run.stubs) run.stubs->hit(NOTE_MEET_NO_MARKER);
  // The order of these tests matters: the id is range-checked before the object is read, and the
  // iterator is used only after the marker was found.
  ok = ok && other && *other < w.objects.size() && !w.is_dead(*other) && w.obj(*other).data.actor() &&
       !m.markers[it->second].closed && world::life_state(*w.obj(*other).data.actor()) == 0;
  std::optional<world::Person> o;
  if (ok) o = run.load(w, *other);
  // Reached for a missing marker or person, a closed marker, a life state other than 0, or a
  // failed load. Only a bribe reports the failure, then the leader moves to his next order.
  if (!o) {
    people::sounds::human_say1(w, speak, leader.id, leader.pos, people::sounds::phrase_code(74, 2));
    if (!intimidate) business::report_failed(w, leader, os::gang_slot(leader));
    return order_steps::next_order(leader, w, run);
  }
  // summon put WATCH behind the walk, so seeing it in front means that he has arrived. Until then
  // the squad just gets another wait below.
  if (o->head && !o->goals.empty() && o->goals.front().kind() == world::goals::kind::WATCH) {
    bool a = false;
    if (intimidate) {
      a = business::intimidate_act(leader, w, run, *other);
      business::intimidate_speech(w, leader, speak, true, *other, a);
    } else {
      a = business::bribe_act(leader, w, run, *other);
      business::bribe_speech(w, leader, speak, true, *other, a);
      if (!a) business::report_failed(w, leader, os::gang_slot(leader));
    }
    if (leader.head) {
      // The order is done whether the act worked or not; phase 4 marks success.
      os::set_done(*leader.head);
      if (a) os::set_phase(*leader.head, 4);
    }
  }
  leader.goals.push_front(meeting_wait(SQUAD_WAIT, *other));
  for (ObjId id : os::squad(w, leader.id)) {
    if (id >= w.objects.size() || w.is_dead(id)) continue;
    auto member = run.load(w, id);
    if (!member) continue;
    member->goals.push_front(meeting_wait(SQUAD_WAIT, *other));
    run.store(w, *member);
  }
}

void bribe_witness(world::World& w, world::object::ObjId person, std::uint8_t gang) {
  const auto e = people::order_chain::witness_event(w, person);
  // Without an event, or with one that doesn't involve the gang, the witness stays.
  if (e && ai::event_has_gang(w, *e, gang)) people::order_chain::remove_witness(w, *e, person);
}

void intimidate_witness(world::World& w, world::object::ObjId other, world::object::ObjId witness, bool through) {
  // `through` only chooses whose event is looked up; the person removed is `witness` either way.
  if (const auto e = people::order_chain::witness_event(w, through ? witness : other))
    people::order_chain::remove_witness(w, *e, witness);
}

}  // namespace sim::orders::order_chain
