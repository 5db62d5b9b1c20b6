/*
 * Runs the plan checks against the stored world. Each check takes a view of a lieutenant's plan
 * list, builds a CheckEnv around the map, generator and id counter, calls check_core on the view,
 * then writes the counter and the view back. List A serves the plain checks and the shrinking,
 * list B the layout, which also turns split plans into records. The retry loops call the same
 * check again after removing plans or shrinking an area, so each round sees what the last one
 * stored.
 */
#include "sim/plans/checks.hpp"

#include <algorithm>
#include <string>

#include "sim/core/draw_probe.hpp"
#include "sim/world/probes.hpp"
#include "sim/economy/goods_delivery.hpp"
#include "sim/world/map.hpp"
#include "sim/plans/areas.hpp"
#include "sim/plans/check_core.hpp"
#include "sim/plans/expand.hpp"
#include "sim/plans/store.hpp"
#include "sim/plans/week_copies.hpp"
#include "sim/world/world.hpp"
#include "sim/world/route_fields.hpp"

namespace sim::plans::checks {

using store::List;

namespace {

// The probe tag of a check.
constexpr std::uint32_t CHECK_TAG = 0x4917D0;
constexpr std::size_t MAX_ATTEMPTS = 64;

std::vector<std::int32_t> base_times_of(const world::World& w) {
  std::vector<std::int32_t> t;
  t.reserve(w.tables.crime_types.size());
  for (const auto& row : w.tables.crime_types) t.push_back(row.value1);
  return t;
}

}  // namespace

// env_ is built from the other members, so the class must declare them ahead of it, whatever the
// order written here. The lambda keeps a plain pointer to the map, which map_ holds alive. Without
// a next plan id the counter starts at 0.
CheckEnv::CheckEnv(world::World& w, std::uint16_t& serial)
    : map_(w.place_map_shared()),
      base_times_(base_times_of(w)),
      plan_id_(store::next_plan_id(w).value_or(0)),
      env_{*map_, w.rng, base_times_,
           [m = map_.get()](std::int32_t x, std::int32_t y) { return static_cast<std::int32_t>(block_buildings(*m, x, y)); },
           plan_id_, serial} {}

Checked run_check(world::World& w, ObjId gang, ObjId lt, std::uint16_t& serial) {
  auto v = store::view_of(w, gang, lt, List::A);
  CheckEnv ce(w, serial);
  const std::int32_t code = check_core::check(v.lt, v.arena, ce.env());
  // The counter and the view are written back whatever the code, so a failed check leaves its
  // traces in the world too.
  store::set_next_plan_id(w, ce.plan_id());
  store::write_back_of(w, lt, v.lt, v.arena, List::A);
  return Checked{check_result(code), v.lt.spot};
}

LayoutResult check_lieutenant_layout(world::World& w, ObjId gang, ObjId lt, std::uint16_t& serial) {
  auto v = store::view_of(w, gang, lt, List::B);
  CheckEnv ce(w, serial);
  // The gang number is the low five bits of the flags, 0 to 31: flags 0x63 give gang 3. It may
  // exceed the number of slots, hence has_slot below.
  const std::uint32_t gang_number = store::t1f(w, lt).base.base.base.flags & 0x1F;
  const bool has_slot = gang_number < w.gang_slots.size();
  economy::goods_delivery::NewLoads loads{&w, gang_number, {}};
  std::vector<std::string> notes;
  // Runs inside the check and draws from the generator it is handed, so the order of plans and of
  // the three goods decides which draws each export gets. It only gathers into `loads`; the trucks
  // are finished after the check.
  const ExportFn on_export = [&](Plan& p, core::rng::GameRng& rng) {
    if (!has_slot || !w.on_map(p.target.x, p.target.y)) return;
    for (std::uint8_t good = 0; good < 3; ++good)
      economy::goods_delivery::export_good_on(loads, rng, p.target.x, p.target.y, good, notes);
  };
  LayoutResult out;
  out.code = check_core::check_layout_with(v.lt, v.arena, ce.env(), out.layout, on_export);
  if (has_slot) economy::goods_delivery::finish_new_trucks(loads, w, gang_number);
  store::set_next_plan_id(w, ce.plan_id());
  store::write_back_of(w, lt, v.lt, v.arena, List::B);

  // Split week copies become records of their own.
  const auto& names = store::links_of(List::B);
  // A list of its own, so that setting links below cannot disturb it; a part's car is an index
  // into it.
  const std::vector<ObjId> vehicles(w.obj(lt).child_list(world::link_names::VEHICLES).begin(), w.obj(lt).child_list(world::link_names::VEHICLES).end());
  std::vector<std::int32_t> replaced;
  // Entries from base on were added during the check. Those that do not stem from a stored plan
  // are passed over.
  for (std::size_t k = v.arena.base; k < v.arena.plans.size(); ++k) {
    const Plan& part = v.arena.plans[k];
    if (!part.origin || *part.origin >= v.arena.base) continue;
    const std::size_t from = *part.origin;
    const auto head = store::plan_link(w, lt, names.head, from);
    const auto group = store::plan_link(w, lt, names.group, from);
    std::size_t n = 0;
    {
      auto& records = store::t1f_mut(w, lt).plans_b;
      if (from >= records.size()) continue;
      // A full copy of the original record, so fields not set below keep the original's values. It
      // is taken before push_back, which may move the records.
      formats::save::objects::person::Plan rec = records[from];
      rec.head.grid_28 = part.area;
      world::destination(rec.head) = part.target.to_saved();
      rec.head.serial = static_cast<std::int16_t>(part.serial);
      rec.head.men = part.men;
      rec.hours = static_cast<std::uint32_t>(part.hours);
      rec.travel = static_cast<std::uint32_t>(part.travel);
      rec.distance = static_cast<std::uint32_t>(part.distance);
      rec.plan_id = static_cast<std::uint32_t>(part.id);
      // The new record's index is the size before the push; the links are set under it once the
      // reference to the records is out of scope.
      n = records.size();
      records.push_back(std::move(rec));
    }
    store::set_plan_link(w, lt, names.head, n, head);
    store::set_plan_link(w, lt, names.group, n, group);
    std::optional<ObjId> car;
    // A car index past the vehicles leaves the part without a car.
    if (part.car && *part.car < vehicles.size()) car = vehicles[*part.car];
    store::set_plan_link(w, lt, names.car, n, car);
    const Plan& base_plan = v.arena.plans[from];
    // An original split into several parts is listed once.
    if (base_plan.list != 0 && std::find(replaced.begin(), replaced.end(), base_plan.id) == replaced.end())
      replaced.push_back(base_plan.id);
  }
  // Removal waits until all parts are stored, because parts name their originals by position and a
  // removal would shift the positions.
  for (std::int32_t id : replaced) store::remove_from(w, lt, List::B, id);
  // Needs the arena, so it comes before the move below.
  week_copies::reorder_week_copies(w, lt, out.layout.order, v.arena);
  out.arena = std::move(v.arena);
  return out;
}

// Returns the code of the first run and the code at the end. If the first run gives -7 and the
// second passes, the pair is -7 and the passing code; if the first passes, both are the same.
std::pair<std::int32_t, std::int32_t> recheck_plans_first(world::World& w, ObjId gang, ObjId lt,
                                                          std::uint16_t& serial) {
  std::optional<std::int32_t> first;
  for (std::size_t attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
    const CheckResult r = run_check(w, gang, lt, serial).result;
    const std::int32_t code = check_code(r);
    if (r) return {first.value_or(code), code};
    if (!first) first = code;
    const auto& plans = store::t1f(w, lt).plans_a;
    if (r.error().kind == CheckError::Kind::Person) {
      // Ids are gathered first and removed afterwards, since removing changes the list being
      // walked.
      std::vector<std::int32_t> foreign;
      for (std::size_t i = 0; i < plans.size(); ++i)
        if (const auto x = store::plan_link(w, lt, store::LINKS[0].group, i); x && !store::has_member(w, lt, *x))
          foreign.push_back(static_cast<std::int32_t>(plans[i].plan_id));
      // With no foreign group to remove, another run would meet the same plans, so the loop gives
      // up.
      if (foreign.empty()) return {*first, -4};
      for (std::int32_t id : foreign) store::remove_from(w, lt, List::A, id);
      continue;
    }
    if (plans.empty()) return {*first, 0};
    // The highest plan id goes first, compared as signed numbers, so older plans are kept the
    // longest.
    const auto newest = std::max_element(plans.begin(), plans.end(), [](const auto& a, const auto& b) {
      return static_cast<std::int32_t>(a.plan_id) < static_cast<std::int32_t>(b.plan_id);
    });
    store::remove_from(w, lt, List::A, static_cast<std::int32_t>(newest->plan_id));
  }
  return {first.value_or(-1), -1};
}

std::pair<std::int32_t, std::optional<BitGrid>> shrink_plan(world::World& w, ObjId gang, ObjId lt, std::int32_t id,
                                                            const Pos& start, std::uint16_t& serial) {
  // The position found here is used for both the view's plans and the stored list, so the two must
  // keep the same order. An unknown id gives the same -1 as a plan that takes too long.
  const auto j = store::find_plan(w, lt, id);
  if (!j) return {-1, std::nullopt};
  auto v = store::view_of(w, gang, lt, List::A);
  CheckEnv ce(w, serial);
  BitGrid area = v.arena.plans[*j].area;
  const std::uint8_t kind = v.arena.plans[*j].kind;
  const auto [bw, bh] = ce.env().map.rule_size();
  const std::int32_t code = shrink_area(static_cast<std::uint32_t>(bw), static_cast<std::uint32_t>(bh), kind, area,
                                        start, [&](const BitGrid& candidate) {
                                          // Each try puts its candidate into the same view and
                                          // runs a full check; nothing reaches the world until the
                                          // shrinking ends.
                                          v.arena.plans[*j].area = candidate;
                                          Layout layout;
                                          return check_core::check_core(v.lt, v.arena, ce.env(), layout, ExportFn{},
                                                                        false);
                                        });
  // The view may still hold the last candidate tried, so the final area is put in before the
  // write-back.
  v.arena.plans[*j].area = area;
  store::set_next_plan_id(w, ce.plan_id());
  store::write_back_of(w, lt, v.lt, v.arena, List::A);
  store::t1f_mut(w, lt).plans_a[*j].head.grid_28 = area;
  // Comes after the writes, so the stored plan has the final area even when the caller gets none.
  if (code == -1) return {code, std::nullopt};
  return {code, area};
}

Checked ai_shrink_retry(world::World& w, ObjId gang, ObjId lt, std::uint8_t kind, BitGrid& area, const Pos& start,
                        std::uint16_t& serial) {
  const auto [bw, bh] = w.place_map_shared()->rule_size();
  shrink_area(static_cast<std::uint32_t>(bw), static_cast<std::uint32_t>(bh), kind, area, start, [&](const BitGrid&) {
    world::probes::mark_obj(CHECK_TAG, w, lt);
    return check_code(run_check(w, gang, lt, serial).result);
  });
  world::probes::mark_obj(CHECK_TAG, w, lt);
  // A further run after the shrinking supplies the full result, spot included, where the tries
  // gave only codes.
  return run_check(w, gang, lt, serial);
}

}  // namespace sim::plans::checks
