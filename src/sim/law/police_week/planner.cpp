/*
 * Plans the police's week in two passes over the same records, guards first and single patrols
 * second, then hands over to the area patrols. The records are rebuilt from the police object's
 * item lists and guard links, changed in memory by both passes, and stored back once. The pool of
 * free policemen is also a working copy, so it is written to the world before each hook and read
 * again after it. `Pass` holds references to all of this shared state, and the order of its steps
 * matters because each pass continues from the order serial the last one left.
 */
#include "sim/law/police_week/planner.hpp"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "sim/core/divergence.hpp"
#include "sim/core/rng.hpp"
#include "sim/law/police_week/area.hpp"
#include "sim/law/police_week/detectives.hpp"
#include "sim/law/police_week/force.hpp"
#include "sim/law/police_week/force_lists.hpp"
#include "sim/law/police_week/squad_record.hpp"
#include "sim/law/police_week/stations.hpp"
#include "sim/law/police_week/sweep.hpp"
#include "sim/map/person_place.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::law::police_week {

namespace {

using world::object::Class;
using world::object::ObjId;
namespace o = formats::save::objects;
namespace p = formats::save::objects::person;
namespace biz = patrol::business;

constexpr std::string_view GUARD_LINK = world::link_names::GUARDS;

bool contains(const std::vector<ObjId>& ids, ObjId id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

std::vector<ObjId> free_list(const world::World& w, ObjId police) {
  const auto s = w.obj(police).child_list(world::link_names::TYPE11);
  return {s.begin(), s.end()};
}

void set_free_list(world::World& w, ObjId police, const std::vector<ObjId>& pool) {
  child_list_mut(w, police, world::link_names::TYPE11).ids = pool;
}

// For a guard record the first one assigned is the leader, and the rest of the pass relies on that
// place.
bool leads(const biz::Record<ObjId>& r) { return r.order == biz::GUARD_ORDER && !r.assigned.empty(); }

struct Pass {
  world::World& w;
  ObjId police;
  std::vector<Records>& rows;
  std::vector<ObjId>& pool;
  PlanCounts& counts;
  const world::map::Map& map;
  bool patrols;

  using Opened = std::vector<std::pair<ObjId, std::vector<ObjId>>>;

  // Spreads each leader's members out behind him, so that the weekly rule can take and release
  // them one by one: {S} with members A and B becomes {S, A, B}. The answer keeps each squad's old
  // members, which `run` needs to find those dismissed and `close_squads` to tell newcomers from
  // old hands.
  Opened open_squads() {
    Opened opened;
    for (auto& row : rows)
      for (auto& r : row) {
        if (!leads(r)) continue;
        const ObjId squad = r.assigned.front();
        const auto m = w.obj(squad).child_list(world::link_names::MEMBERS);
        std::vector<ObjId> members(m.begin(), m.end());
        r.assigned.assign(1, squad);
        r.assigned.insert(r.assigned.end(), members.begin(), members.end());
        opened.emplace_back(squad, std::move(members));
      }
    return opened;
  }

  void run() {
    std::vector<biz::Change<ObjId>> changes;
    bool exhausted = false;
    Opened opened;
    if (!patrols) opened = open_squads();
    for (const auto& entry : buildings(w, patrols ? 1 : 0)) {
      ++counts[0];
      // An entry without a row is noted and skipped, but it has already been counted as handled.
      if (entry.row >= rows.size()) {
        core::divergence::hit(NOTE_NO_ROW);
        continue;
      }
      biz::week(patrols, entry, rows[entry.row], pool, exhausted, changes);
    }
    for (const auto& c : changes) ++counts[c.released ? 3 : 2];

    std::vector<ObjId> leaders;
    if (!patrols)
      for (const auto& row : rows)
        for (const auto& r : row)
          if (leads(r)) leaders.push_back(r.assigned.front());
    const std::vector<ObjId> again = retaken(changes);
    std::uint16_t serial = w.order_serial;
    std::unordered_map<ObjId, std::uint16_t> serials;
    // Gives an officer the serial after his routes and leaves a step of 2 behind it: from 100, an
    // officer with 3 routes gets 103 and the next one starts from 105. All sums wrap at 16 bits.
    const auto note = [&](ObjId id, std::size_t routes) {
      serial = static_cast<std::uint16_t>(serial + routes);
      serials[id] = serial;
      serial = static_cast<std::uint16_t>(serial + 2);
    };
    for (const auto& c : changes) {
      if (c.released) {
        // A released squad gets no serial of its own, but its routes still move the count on, so
        // later officers' numbers depend on the order of `changes`.
        if (w.obj(c.id).cls == Class::PoliceSquad) serial = static_cast<std::uint16_t>(serial + routes_of(w, c.id));
      } else if (patrols) {
        note(c.id, routes_of(w, c.id));
      } else if (contains(leaders, c.id)) {
        // In the guard pass only leaders are numbered, and of those only free policemen and
        // officers released earlier in the pass; a member who was taken leaves the serial alone.
        if (w.obj(c.id).cls == Class::Policeman || (!again.empty() && contains(again, c.id))) note(c.id, routes_of(w, c.id));
      }
    }

    // Postings point straight into the `assigned` lists, so those lists must not grow or shrink
    // until `renew` is done.
    std::vector<Posting> postings;
    for (auto& row : rows)
      for (auto& r : row) {
        const o::Pos at{r.x, r.y, 48, 48};
        if (patrols) {
          for (auto& id : r.assigned) postings.push_back({&id, at});
        } else if (leads(r)) {
          postings.push_back({&r.assigned.front(), at});
        }
      }
    const auto taken_at = [&](ObjId id) {
      for (std::size_t i = 0; i < changes.size(); ++i)
        if (!changes[i].released && changes[i].id == id) return i;
      return changes.size();
    };
    // Puts the postings in the order their officers were taken. With changes take B, release X,
    // take A, the postings A, C, B become B, A, C: C was not taken this pass, so he sorts last.
    // The stable sort keeps such officers in row order.
    std::stable_sort(postings.begin(), postings.end(),
                     [&](const Posting& a, const Posting& b) { return taken_at(*a.slot) < taken_at(*b.slot); });
    // Former squad members who ended the pass in the free pool.
    std::vector<ObjId> dismissed;
    for (const auto& [squad, members] : opened)
      for (const ObjId m : members)
        if (contains(pool, m)) dismissed.push_back(m);
    renew(w, police, pool, postings, patrols ? world::link_names::TYPE12_1 : world::link_names::TYPE12_0, map,
          patrols ? biz::PATROL_ORDER : biz::GUARD_ORDER, serials, dismissed, again);
    // Stored after `renew`, so this count stands whatever the call left in the world's serial.
    w.order_serial = serial;
    if (!patrols) close_squads(opened, again);
  }

  void close_squads(const Opened& opened, const std::vector<ObjId>& again) {
    // Every opened squad is emptied first, including one that lost its post; only squads still
    // leading a record with members are filled again below.
    for (const auto& [squad, members] : opened)
      for (auto& c : w.obj_mut(squad).children)
        if (c.field == world::link_names::MEMBERS) c.ids.clear();
    const o::Pos station = police_pos(w);
    for (auto& row : rows)
      for (auto& r : row) {
        if (r.order != biz::GUARD_ORDER || r.assigned.size() < 2) continue;
        const ObjId squad = r.assigned.front();
        for (std::size_t i = 1; i < r.assigned.size(); ++i) {
          const ObjId id = r.assigned[i];
          // An officer released and retaken in this pass may still be a squad. He is made a
          // policeman at the police's position before he joins, and his new id replaces the old
          // one in the record.
          if (!contains(again, id)) continue;
          if (const auto* s = w.obj(id).data.get<Class::PoliceSquad>())
            r.assigned[i] = policeman_from(w, police, id, s->base, &map, station);
        }
        const std::vector<ObjId> members(r.assigned.begin() + 1, r.assigned.end());
        // Back to the leader alone, the shape `open_squads` starts from; the members live on in
        // the squad's own list.
        r.assigned.resize(1);
        for (const ObjId m : members) attach_member(w, squad, m);
        const auto& sq = w.obj(squad);
        std::optional<o::Pos> at;
        if (const auto* a = sq.data.actor(); a && static_cast<std::uint8_t>(sq.cls) >= 11 && world::object::is_actor(sq.cls))
          at = a->base.pos;
        const std::vector<ObjId>* old = nullptr;
        for (const auto& [s, m] : opened)
          if (s == squad) old = &m;
        // Only newcomers are moved to the squad's position; those who were members before stay
        // where they are. A squad that was not opened has no old list, so all its members are
        // moved.
        if (at)
          for (const ObjId m : members)
            if (!old || !contains(*old, m)) map::person_place::person_set_pos(w, map, m, packed_pos(*at));
        // Set last, so the list holds exactly these members in the record's order, whatever
        // `attach_member` did to it.
        child_list_mut(w, squad, world::link_names::MEMBERS).ids = members;
      }
  }
};

}  // namespace

std::vector<Records> make_records(const p::Type21& police) {
  std::vector<Records> rows;
  for (std::size_t g = 0; g < police.items.size(); ++g) {
    Records row;
    for (const auto& item : police.items[g])
      row.push_back({{}, static_cast<std::int32_t>(item.officers_wanted), static_cast<std::int32_t>(item.alert_weeks), item.pos.x,
                     item.pos.y, item.watch_kind});
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::size_t> group_sizes(const std::vector<Records>& rows) {
  std::vector<std::size_t> out;
  for (const auto& row : rows) out.push_back(row.size());
  return out;
}

std::optional<PlanCounts> patrols_week_hooks(world::World& w, bool flag, const PlanHook& stations,
                                             const PlanHook& detectives) {
  if (!w.assets) return std::nullopt;
  const auto police = police_object(w);
  if (!police || w.obj(*police).cls != Class::PoliceHead) return std::nullopt;
  const auto* chief = w.obj(*police).data.get<Class::PoliceHead>();
  if (!chief) return std::nullopt;
  std::vector<Records> rows = make_records(*chief);
  for (const auto& l : w.obj(*police).links) {
    const auto to = l.target.to();
    if (l.field != GUARD_LINK || !to) continue;
    // A link to someone outside the police is noted and dropped. It is not written back either,
    // since the guard links are rebuilt from `rows` at the end.
    if (!police_person(w, *to)) {
      core::divergence::hit(NOTE_GUARD_NOT_OFFICER);
      continue;
    }
    if (l.at[0] < rows.size() && l.at[1] < rows[l.at[0]].size()) rows[l.at[0]][l.at[1]].assigned.push_back(*to);
  }
  // Measured before the passes, so that the growth of each row afterwards gives the number of
  // records added.
  const std::vector<std::size_t> sizes = group_sizes(rows);
  std::vector<ObjId> pool = free_list(w, *police);
  PlanCounts counts{};
  // Held here for both passes, because `Pass` keeps only a reference to the map.
  const auto map = w.place_map_shared();
  for (const bool patrols : {false, true}) {
    if (patrols) {
      // The hook sees the pool as the guard pass left it, and reading it again afterwards keeps
      // the hook's own changes from being overwritten later.
      set_free_list(w, *police, pool);
      if (stations) stations(w);
      pool = free_list(w, *police);
    }
    Pass{w, *police, rows, pool, counts, *map, patrols}.run();
  }
  for (std::size_t g = 0; g < sizes.size(); ++g) counts[1] += static_cast<std::uint32_t>(rows[g].size() - sizes[g]);
  // Records and pool must be in the world before the detectives are handled, as that hook is given
  // nothing but the world.
  store_business_records(w, *police, rows);
  set_free_list(w, *police, pool);
  if (detectives) detectives(w);
  pool = free_list(w, *police);
  const AreaCounts area = area_patrols_phase(w, *police, pool, rows, flag);
  counts[4] = area.placed;
  counts[5] = area.dismissed;
  counts[6] = area.no_start;
  return counts;
}

std::optional<PlanCounts> patrols_week(world::World& w, bool flag) { return patrols_week_with(w, flag, {}); }

std::optional<PlanCounts> patrols_week_with(world::World& w, bool flag, const PlanHook& detectives) {
  return patrols_week_hooks(w, flag, {}, detectives);
}

// Both hooks write through references to locals here, which is sound because they are called
// before `patrols_week_hooks` returns. When the planner gives none, neither hook has run; when
// `assign_detectives` gives none, the answer is 0.
std::optional<std::int32_t> patrols_week_turn(world::World& w, bool gp5, const std::function<void(std::uint32_t)>& probe) {
  std::int32_t assigned = 0;
  const auto mark = [&](std::uint32_t tag) {
    core::rng::draw_trace_set_object(0);
    if (probe) probe(tag);
  };
  const auto stations = [&](world::World& world) {
    mark(PROBE_STATIONS_IN);
    (void)allocate_stations(world);
    mark(PROBE_STATIONS_OUT);
  };
  const auto detectives = [&](world::World& world) {
    mark(PROBE_DETECTIVES_IN);
    if (const auto r = assign_detectives(world)) assigned = static_cast<std::int32_t>(r->assigned);
    mark(PROBE_SWEEP_IN);
    (void)sweep_squads(world);
    mark(PROBE_SWEEP_OUT);
  };
  if (!patrols_week_hooks(w, gp5, stations, detectives)) return std::nullopt;
  return assigned;
}

}  // namespace sim::law::police_week
