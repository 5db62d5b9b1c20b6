/*
 * Checks all plans of one lieutenant together and lays them out. The plans are sorted and
 * expanded, then each is tested against money, weapons and bombs and goes to the whole-week list,
 * a timed list or a group. Groups take cars and men first; the men left over become slots, which
 * the timed lists then fill. Lt is working state throughout: its spot and has_car change between
 * the steps and feed the timing calls, so the order of steps matters.
 */
#include "sim/plans/check_core.hpp"

#include <algorithm>
#include <numeric>

#include "base/text.hpp"
#include "sim/core/rand_sort.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/plans/expand.hpp"
#include "sim/plans/order_time.hpp"
#include "sim/plans/schedule.hpp"
#include "sim/plans/sorts.hpp"
#include "sim/world/order_kind.hpp"

namespace sim::plans::check_core {

namespace {

// The timed list of a plan's flags (PRIORITY 0x02, WAIT 0x100).
std::size_t timed_list(std::uint16_t flags) {
  // The lists are scheduled in index order, so both PRIORITY lists come before the others: flags
  // 0x102 give list 1, flags 0 give list 2.
  const bool a = flags & 0x02, b = flags & 0x100;
  if (a) return b ? 1 : 0;
  return b ? 3 : 2;
}

}  // namespace

// Expects a fresh layout, since whole_week is only appended to. A negative return may come
// halfway, with lt changed and the layout partly filled.
std::int32_t check_core(Lt& lt, Arena& arena, const Env& env, Layout& layout, const ExportFn& on_export,
                        bool recheck) {
  auto& plans = arena.plans;
  // Drops what lies past the base plans, such as parts left by an earlier check of the same arena.
  plans.resize(arena.base);
  lt.bombs_counted = 0;
  if (!recheck) lt.money_own = 0;
  std::uint32_t weapons = 0;
  for (std::uint32_t w : lt.weapons) weapons += w;
  std::uint32_t money = lt.money_others;

  std::vector<std::size_t> order(arena.base);
  std::iota(order.begin(), order.end(), std::size_t{0});
  rand_sort(order, env.rng, plans, [](const std::vector<Plan>& p, std::size_t pivot, std::size_t e) {
    return core::rand_sort::sign_of_difference(p[e].id, p[pivot].id);
  });

  lt.has_car = lt.cars > 0;
  route_start(lt, order, arena, env);
  // Kept because finish() and the group timing move lt.spot; every group starts out from this
  // spot.
  const Pos start = lt.spot;
  expand(lt, order, arena, env);
  layout.order = order;
  layout.start = lt.spot;

  std::uint32_t cars_left = lt.cars;
  std::uint32_t whole_week_men = 0;
  std::array<std::vector<std::size_t>, 4> timed;
  std::vector<std::size_t> deferred;
  for (std::size_t u : order) {
    Plan& plan = plans[u];
    if (plan.men == 0) return -2;
    const world::OrderKindRow* row = world::order_kind_row(plan.kind);
    const world::PlanCheck check = row ? row->check : world::PlanCheck::None;
    switch (check) {
      case world::PlanCheck::Money:
        if (!recheck) {
          money += static_cast<std::uint32_t>(plan.money);
          lt.money_own += static_cast<std::uint32_t>(plan.money);
          // The total runs on from the money of the others. With cash 500, others at 300 and plans
          // of 150 and 100, the first passes at 450 and the second fails at 550.
          if (lt.cash < money) return -7;  // unsigned, as the played game compares
        }
        break;
      case world::PlanCheck::Weapons:
        // Each plan's men are compared with the full weapon count; the plans are not added up.
        if (!recheck && plan.men > weapons && !lt.no_weapon_check) return -12;
        break;
      case world::PlanCheck::Bomb:
        ++lt.bombs_counted;
        // The count is taken back on failure, so bombs_counted ends as the number of bomb plans
        // that were covered.
        if (lt.bombs_held < lt.bombs_counted) {
          --lt.bombs_counted;
          return -6;
        }
        break;
      case world::PlanCheck::Export:
        if (on_export) on_export(plan, env.rng);
        break;
      case world::PlanCheck::None:
      case world::PlanCheck::Untimed:
        break;
    }
    plan.car.reset();
    if (check == world::PlanCheck::Untimed) continue;
    if (plan.group) {
      deferred.push_back(u);
      continue;
    }
    const std::int32_t t = order_time(plan, lt.spot, lt.has_car ? 1 : 0, env);
    // A recheck lets a negative or too long time through to a timed list, where schedule()
    // decides.
    if (!recheck) {
      if (t < 0) return t;
      if (t > WEEK) return -1;
    }
    if (t == WEEK) {
      layout.whole_week.push_back(u);
      whole_week_men += plan.men;
    } else {
      timed[timed_list(plan.flags)].push_back(u);
    }
  }

  // Brings plans with the same key together, which the loop below needs, as it compares a plan
  // only with the last group. The operands are swapped against the id sort, so the direction is
  // the opposite one.
  rand_sort(deferred, env.rng, plans, [](const std::vector<Plan>& p, std::size_t pivot, std::size_t e) {
    return core::rand_sort::sign_of_difference(static_cast<std::int32_t>(p[pivot].group->key),
                                               static_cast<std::int32_t>(p[e].group->key));
  });

  std::vector<Group> groups;
  std::uint32_t group_men = 0;
  std::size_t next_car = 0;
  // Must run once for each group, when its members are complete: it finds the group's start spot,
  // puts lt.spot back and books the men.
  auto finish = [&](Group& g) {
    route_start(lt, g.members, arena, env);
    g.spot = lt.spot;
    lt.spot = start;
    group_men += g.men;
  };
  for (std::size_t u : deferred) {
    Plan& plan = plans[u];
    const GroupKey key = *plan.group;
    if (groups.empty() || groups.back().key != key.key) {
      if (!groups.empty()) finish(groups.back());
      Group g;
      g.spot = start;
      g.key = key.key;
      if (!key.member) return -4;
      // Cars go to groups in key order while they last: with one car and two groups, the first
      // gets car 0 and the second none.
      if (cars_left > 0) {
        --cars_left;
        g.car = next_car++;
      }
      groups.push_back(std::move(g));
    }
    Group& g = groups.back();
    plan.car = g.car;
    if (std::find(g.members.begin(), g.members.end(), u) == g.members.end()) g.members.push_back(u);
    // One squad does all plans of the group, so it needs the largest number, not the sum: plans of
    // 4 and 6 men take 6.
    g.men = std::max<std::uint32_t>(g.men, plan.men);
  }
  if (!groups.empty()) finish(groups.back());

  if (!recheck)
    for (const Group& g : groups) {
      lt.spot = g.spot;
      std::int32_t total = 0;
      for (std::size_t u : g.members) {
        total += order_time(plans[u], lt.spot, lt.has_car ? 1 : 0, env);
        if (total > WEEK) return -1;
      }
    }
  layout.groups.clear();
  for (const Group& g : groups) layout.groups.push_back(g.members);

  const std::uint32_t needed = group_men + whole_week_men;
  // With 10 hoods and 4 men needed there are 7 slots. Taken in 64 bits so that a shortage shows as
  // a negative number.
  const std::int64_t n = std::int64_t{lt.hoods} - needed + 1;
  if (n < 0) return -2;
  lt.slots.assign(static_cast<std::size_t>(n), Slot{});
  // From here on has_car means a car that no group took, as the timed plans are placed with it.
  lt.has_car = cars_left > 0;

  for (auto& list : timed) {
    const std::int32_t r = schedule(lt, list, arena, env);
    if (r >= 0) continue;
    if (!recheck) return r;
    if (core::draw_probe::EVER_ON.load(std::memory_order_relaxed))
      core::draw_probe::note([&] { return base::cat("path dropped list r=", r, " n=", list.size()); });
    list.clear();
  }

  std::int32_t result = 0;
  if (!recheck) {
    std::uint32_t filled = 0;
    for (const Slot& s : lt.slots)
      for (const auto& h : s.hours) filled += h.has_value();
    // Taken hours as a share of (hoods + 1) * 24, where 12000 is full. With 9 hoods, 4 men needed
    // and 24 hours filled: (24 + 96) * 12000 / 240 = 6000.
    const std::uint32_t load = ((filled + needed * 24) * 12000u) / ((lt.hoods + 1) * 24);
    lt.load = load;
    result = static_cast<std::int32_t>(load);
  }
  layout.timed = std::move(timed);
  layout.slots = std::move(lt.slots);
  lt.slots.clear();
  return result;
}

std::int32_t check(Lt& lt, Arena& arena, const Env& env) {
  Layout layout;
  return check_core(lt, arena, env, layout, ExportFn{}, false);
}

std::int32_t check_layout(Lt& lt, Arena& arena, const Env& env, Layout& layout) {
  return check_core(lt, arena, env, layout, ExportFn{}, false);
}

std::int32_t check_layout_with(Lt& lt, Arena& arena, const Env& env, Layout& layout, const ExportFn& on_export) {
  return check_core(lt, arena, env, layout, on_export, true);
}

}  // namespace sim::plans::check_core
