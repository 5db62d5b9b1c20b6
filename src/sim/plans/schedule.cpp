/*
 * Fills the table of slots and hours greedily from a list of plan indexes. At each free cell it
 * works out where the men stand, refreshes the distance, travel and hours of the waiting plans,
 * sorts them, and places the first one that still leaves room for the others. Cells hold arena
 * indexes, and a placed index leaves the list. Sorting and position lookups share one random
 * generator, so adding, dropping or reordering such calls can change later results.
 */
#include "sim/plans/schedule.hpp"

#include <algorithm>

#include "sim/core/rand_sort.hpp"
#include "sim/plans/expand.hpp"
#include "sim/plans/order_time.hpp"
#include "sim/plans/sorts.hpp"

namespace sim::plans {

namespace {

using Slots = std::vector<Slot>;

// Looks for one free cell where v could start. Only that cell has to be free; the rest of the
// plan's block is tested against the table's edges alone. With 5 slots, a plan of 3 men can start
// at slots 0 to 2.
bool has_place(const Slots& slots, const Plan& v) {
  const std::size_t n = slots.size();
  for (std::size_t k = 0; k < n; ++k)
    for (std::size_t x = 0; x < HOURS; ++x) {
      if (slots[k].hours[x]) continue;
      if (v.men == 0) return true;
      if (k + v.men - 1 >= n) continue;
      if (v.hours < 1 || x + static_cast<std::size_t>(v.hours) - 1 < HOURS) return true;
    }
  return false;
}

// Clears the cells of the block that hold u.
void unfill(Slots& slots, std::size_t u, std::size_t s, std::size_t m, std::size_t h, std::size_t hours) {
  for (std::size_t k = s; k < s + m; ++k)
    for (std::size_t x = h; x < h + hours && x < HOURS; ++x)
      if (slots[k].hours[x] == u) slots[k].hours[x].reset();
}

}  // namespace

std::int32_t schedule(Lt& lt, std::vector<std::size_t>& list, Arena& arena, const Env& env) {
  auto& plans = arena.plans;
  rand_sort(list, env.rng, plans, [](const std::vector<Plan>& p, std::size_t pivot, std::size_t e) {
    return core::rand_sort::sign_of_difference(p[e].id, p[pivot].id);
  });
  Slots& slots = lt.slots;
  const std::size_t n = slots.size();
  if (n == 0) return list.empty() ? 0 : -2;
  Centres centres;
  auto end_of = [&](std::size_t u) { return centres.end_pos(plans, u, env.map, env.rng); };
  const std::uint8_t car = lt.has_car ? 1 : 0;

  for (std::size_t h = 0; h < HOURS && !list.empty(); ++h) {
    for (std::size_t s = 0; s < n && !list.empty();) {
      if (slots[s].hours[h]) {
        ++s;
        continue;
      }
      // Where each slot from s on stands at this hour.
      for (std::size_t k = 0; k + s < n; ++k) {
        Pos at = lt.spot;
        // At hour 0 the men stand at lt.spot. At hour 1 the lookup is made but its answer is not
        // used; it is handed the generator, so leaving it out could shift later draws.
        if (h >= 1) {
          if (const auto before = slots[s + k].hours[h - 1]) {
            Pos e = end_of(*before);
            // Asks again while there is no position, up to h lookups in all.
            for (std::size_t asks = 1; e.x == -1 && asks < h; ++asks) e = end_of(*before);
            if (h >= 2 && e.x != -1) at = e;
          }
        }
        // Stored from index 0 on, so slots[0].pos is where slot s stands.
        slots[k].pos = at;
      }
      for (std::size_t u : list) {
        Plan& plan = plans[u];
        const Pos p = end_of(u);
        Pos taken = lt.spot;
        // The plan is measured from the farthest of its men: distances 3, 9 and 6 pick the second
        // position, and a tie keeps the earlier one.
        if (p.x != -1 && plan.men < n) {
          taken = slots[0].pos;
          std::int32_t far = -1;
          for (std::size_t k = 0; k < plan.men; ++k) {
            const std::int32_t d = fine_distance(p, slots[k].pos);
            if (d > far) {
              far = d;
              taken = slots[k].pos;
            }
          }
        }
        // Carried over to the next plan, which starts from here if it has no position of its own
        // or needs at least as many men as there are slots.
        lt.spot = taken;
        const Pos again = end_of(u);
        const std::int32_t e = again.x != -1 ? fine_distance(again, taken) : 0;
        plan.distance = e;
        // The division drops the remainder first, so a distance of 12 gives 2 * 480 = 960.
        plan.travel = e / 5 * 480;
        plan.hours = order_time(plan, taken, car, env) / HOUR + 1;
      }
      const std::size_t free = n - s;
      // A result of 1 puts the element ahead of the pivot: plans that fit the free slots come
      // first, then more men, longer hours and shorter distance.
      rand_sort(list, env.rng, plans, [free](const std::vector<Plan>& p, std::size_t pivot, std::size_t e) {
        const Plan &a = p[pivot], &b = p[e];
        const bool a_fits = a.men <= free, b_fits = b.men <= free;
        if (a_fits && !b_fits) return -1;
        if (b_fits && !a_fits) return 1;
        if (b.men != a.men) return b.men > a.men ? 1 : -1;
        if (b.hours != a.hours) return b.hours > a.hours ? 1 : -1;
        if (b.distance != a.distance) return b.distance < a.distance ? 1 : -1;
        return 0;
      });
      bool placed = false, too_wide = false;
      for (std::size_t i = 0; i < list.size() && !placed; ++i) {
        const std::size_t u = list[i];
        const std::size_t m = plans[u].men;
        const std::size_t hours = static_cast<std::size_t>(std::max(plans[u].hours, 0));
        if (s + m > n) {
          // Such a plan may still fit from slot 0 at a later hour, so the cell is passed over
          // below instead of failing the schedule.
          if (s > 0) too_wide = true;
          continue;
        }
        for (std::size_t k = s; k < s + m; ++k)
          for (std::size_t x = h; x < h + hours; ++x) {
            // Cells already written for this plan stay filled, and the plan stays in the list.
            if (x >= HOURS) return -1;
            slots[k].hours[x] = u;
          }
        // The plan is entered on trial, and taken out again if another waiting plan would have no
        // place left.
        bool fits = true;
        for (std::size_t v : list)
          if (v != u && !has_place(slots, plans[v])) {
            fits = false;
            break;
          }
        if (!fits) {
          unfill(slots, u, s, m, h, hours);
          continue;
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        // A plan of no men fills no cells; at slot 0 the step to slot 1 is still made.
        s = s + m == 0 ? 1 : s + m;
        placed = true;
      }
      if (placed) continue;
      if (!too_wide) return -1;
      ++s;
    }
  }
  return list.empty() ? 0 : -2;
}

}  // namespace sim::plans
