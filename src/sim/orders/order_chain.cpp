#include "sim/orders/order_chain.hpp"

#include <algorithm>
#include <cstddef>

#include "base/fatal.hpp"
#include "sim/ai/event_has_gang.hpp"
#include "sim/core/rand_sort.hpp"
#include "sim/people/order_chain.hpp"
#include "sim/world/world.hpp"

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
  for (std::size_t r = k; r < k + e.count; ++r)
    for (std::size_t c = j; c < j + static_cast<std::size_t>(e.duration); ++c) {
      if (c >= columns) {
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
  if (active == rows.size()) return;
  if (active == 0) {
    rows.clear();
    return;
  }
  std::vector<PlanEntry> repack;
  for (auto& p : plans) {
    if (p.fixed == 0) {
      if (!free_plan(rows, p.id)) continue;
      if (active < p.count) {
        if (minimum(p.crime_type) > active) continue;
        p.count = static_cast<std::uint8_t>(active);
      }
      repack.push_back(p);
    } else if (p.settled == 0) {
      const bool runs = std::any_of(rows.begin(), rows.end(), [&](const CSlot& r) {
        return r.active != 0 && r.running == 1 && r.running_plan == p.id;
      });
      if (runs) continue;
      free_plan(rows, p.id);
      p.settled = 1;
    }
  }
  const std::size_t columns = rows.front().cells.size();
  std::erase_if(rows, [](const CSlot& r) { return r.active == 0; });
  core::rand_sort::sort(repack, rng, [](const PlanEntry& pivot, const PlanEntry& e) -> std::int32_t {
    if (e.count != pivot.count) return e.count > pivot.count ? 1 : -1;
    if (e.duration != pivot.duration) return e.duration > pivot.duration ? 1 : -1;
    return core::rand_sort::sign_of_difference(pivot.key, e.key);
  });
  for (std::size_t j = 0; j < columns && !repack.empty(); ++j)
    for (std::size_t k = 0; k < rows.size() && !repack.empty(); ++k) {
      if (j < rows[k].cells.size() && rows[k].cells[j].present != 0) continue;
      for (std::size_t i = 0; i < repack.size();) {
        const PlanEntry& e = repack[i];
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

void meet_start(world::Person&, world::World&, people::PeopleRun&, world::object::ObjId) {
  base::not_built("sim::orders::order_chain::meet_start");
}

void meet_step(world::Person&, world::World&, people::PeopleRun&, std::optional<world::object::ObjId>, bool) {
  base::not_built("sim::orders::order_chain::meet_step");
}

void bribe_witness(world::World& w, world::object::ObjId person, std::uint8_t gang) {
  const auto e = people::order_chain::witness_event(w, person);
  if (e && ai::event_has_gang(w, *e, gang)) people::order_chain::remove_witness(w, *e, person);
}

void intimidate_witness(world::World& w, world::object::ObjId other, world::object::ObjId witness, bool through) {
  if (const auto e = people::order_chain::witness_event(w, through ? witness : other))
    people::order_chain::remove_witness(w, *e, witness);
}

}  // namespace sim::orders::order_chain
