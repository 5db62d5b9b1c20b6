/*
 * Runs a gang's hiring pass: ai_hire trims the candidate list, takes on those who pass the wage
 * and skill tests, then makes lieutenants until LIEUTENANTS_B is long enough. The small functions
 * without a world decide how many to keep, who suits and who ranks best, while take_on makes the
 * changes. Hiring has to come before promotion, because both the number of lieutenants wanted and
 * the pool they come from are read from HOODS_A after the hires.
 */
#include "sim/ai/hire.hpp"

#include <algorithm>
#include <bit>
#include <initializer_list>

#include "base/fatal.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/ai/gang_ai_turn.hpp"
#include "sim/core/arith.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/people/hoods.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/order_kind.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::ai::hire {

namespace {

using world::object::Class;
namespace rec = formats::save::objects::person;

bool skilled(Class c) { return c == Class::Hood || c == Class::Gangster || c == Class::Lieutenant; }

std::vector<ObjId> copy(const world::World& w, ObjId holder, std::string_view list) {
  const auto ids = w.obj(holder).child_list(list);
  return {ids.begin(), ids.end()};
}

rec::Gang& gang_mut(world::World& w, ObjId g) {
  auto* r = w.obj_mut(g).data.get<Class::Gang>();
  if (!r) base::fatal("internal error: entered unreachable code: gang object");
  return *r;
}

std::int32_t wage_paid(const world::World& w, ObjId p) {
  const auto* hb = w.obj(p).data.part<rec::HoodBase>();
  return hb ? static_cast<std::int16_t>(hb->wage_paid) : 0;
}

// Charges m's wage_paid to the allowance and moves him into HOODS_A. He is detached before he is
// attached, and his squad leader and lieutenant links are cleared so that none from an earlier
// post goes along.
void take_on(world::World& w, ObjId g, ObjId m, HireTally& tally) {
  auto& r = gang_mut(w, g);
  r.allowance = static_cast<std::uint32_t>(static_cast<std::int32_t>(r.allowance) - wage_paid(w, m));
  gangs::actions::detach(w, m);
  gangs::roster::add_member(w, g, m);
  gangs::actions::clear_links(w, m, {world::person_links::SQUAD_LEADER, world::person_links::LIEUTENANT});
  gangs::actions::attach(w, m, g, world::link_names::HOODS_A);
  gang_mut(w, g).size += 1;
  tally.hired += 1;
}

std::int32_t demand_of(const world::World& w, ObjId m, std::uint32_t slot) {
  const auto in = gangs::roster::wage_inputs(w, m, slot);
  if (!in || in->kind == people::hoods::GANG) return 0;
  return people::hoods::wage_demand(*in);
}

}  // namespace

// A person without a HoodBase part gets the default view, which counts as free with intelligence
// and skills 0.
HoodView hood_view(const world::World& w, ObjId p) {
  HoodView v;
  const auto& o = w.obj(p);
  const auto* hb = o.data.part<rec::HoodBase>();
  if (!hb) return v;
  v.busy = (hb->flags >> 18 & 1) != 0;
  v.intelligence = hb->intelligence;
  if (skilled(o.cls))
    if (const auto* h = o.data.part<rec::Hood>()) v.skills = h->skills;
  return v;
}

// The mean is a whole-number division: intelligence 40 with masked skills 30 and 51 gives 121 / 3
// = 40, which does not displace an earlier 40. The result is empty only when no view is free.
std::optional<std::size_t> best_hood(std::uint32_t mask, std::span<const HoodView> views) {
  const auto bits = static_cast<std::uint32_t>(std::popcount(mask & 0x3FF));
  std::optional<std::size_t> best;
  std::uint32_t top = 0;
  for (std::size_t i = 0; i < views.size(); ++i) {
    const HoodView& v = views[i];
    if (v.busy) continue;
    std::uint32_t s = v.intelligence;
    for (std::uint32_t k = 0; k < 10; ++k)
      if (mask >> k & 1) s += v.skills[k];
    const std::uint32_t value = s / (1 + bits);
    if (!best || value > top) {
      best = i;
      top = value;
    }
  }
  return best;
}

// Of 5 candidates, difficulty 0 keeps 5 / 2 = 2 and any other keeps 15 / 4 = 3; a single candidate
// is kept. The hire flag goes false at 60 hoods, or at 80 when difficulty is not 0.
Kept candidates_kept(std::uint32_t n, std::uint8_t difficulty, std::uint32_t hoods) {
  const std::uint32_t k = difficulty != 0 ? 3 * n / 4 : n / 2;
  const std::uint32_t kept = n < 2 ? n : std::min(std::max<std::uint32_t>(k, 1), n);
  return {kept, difficulty != 0 ? hoods <= 79 : hoods <= 59};
}

// Three lieutenants for every ten hoods, rounded down and held between 1 and 3: 6 hoods give 180 /
// 100 = 1, 7 give 2, and 10 or more give 3.
std::uint32_t lieutenants_wanted(std::uint32_t hoods) {
  const std::uint64_t v = std::uint64_t{30} * hoods;
  if (v < 100) return 1;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(v / 100, 3));
}

// One order kind in the mask is enough: either all its skills are 20 or more, or it names no
// skill. An empty mask suits nobody.
bool suits_failed_orders(std::uint8_t intelligence, const std::array<std::uint8_t, 10>& s, std::uint32_t mask) {
  if (intelligence < 32) return false;
  // Each skill of the mask 20 or more.
  const auto at_least = [&](std::uint16_t skills) {
    for (std::size_t k = 0; k < s.size(); ++k)
      if ((skills >> k & 1u) != 0 && s[k] < 20) return false;
    return true;
  };
  bool untested = false;
  for (std::uint32_t k = 0; k < 32; ++k) {
    if (!(mask >> k & 1)) continue;
    const std::uint16_t skills = world::ORDER_KIND_ROWS[k].skills;
    if (skills == 0)
      untested = true;
    else if (at_least(skills))
      return true;
  }
  return untested;
}

void ai_hire(world::World& w, ObjId g, std::uint32_t slot, std::uint8_t difficulty, HireTally& tally) {
  if (!w.obj(g).data.get<Class::Gang>()) base::fatal("internal error: entered unreachable code: gang object");
  // 1. Trim the candidates from the end.
  const auto any = copy(w, g, world::link_names::ANY);
  const auto kept = candidates_kept(static_cast<std::uint32_t>(any.size()), difficulty,
                                    static_cast<std::uint32_t>(w.obj(g).child_list(world::link_names::HOODS_A).size()));
  for (std::size_t i = any.size(); i > kept.kept; --i) {
    gang_ai_turn::drop_candidate(w, any[i - 1]);
    tally.dropped += 1;
  }
  // 2. Hire.
  const std::vector<ObjId> candidates(any.begin(), any.begin() + std::min<std::size_t>(kept.kept, any.size()));
  if (kept.hire && !candidates.empty()) {
    const std::uint8_t p1 = gang_mut(w, g).personality[1];
    const std::int32_t t = p1 / 2 + 30, d = 22 - std::int32_t{p1};
    for (const ObjId m : candidates) {
      {
        const auto& r = *w.obj(g).data.get<Class::Gang>();
        const std::int32_t demand = demand_of(w, m, slot), bill = people::hoods::wage_bill(w, g);
        const std::int32_t income = static_cast<std::int32_t>(r.legal_income + r.illegal_income);
        const std::int32_t limit =
            core::arith::div_or_zero(static_cast<std::int32_t>(r.cash), d, NOTE_WAGE_DIVISOR);
        // A candidate is passed over only when all three tests hold: size at the threshold, wages
        // with his demand reaching income, and wages at the cash limit. With personality[1] = 10
        // the threshold is 35 and the limit is cash / 12. At 22 the divisor is 0 and the limit
        // becomes 0.
        if (static_cast<std::int32_t>(r.size) >= t && core::arith::wrap_add(demand, bill) >= income &&
            static_cast<std::int32_t>(r.wages) >= limit)
          continue;
      }
      const auto holder = world::person_links::gang_link(w.obj(m));
      if (holder && holder->to()) {
        // A candidate who still has a gang is sacked from it first, then found again by game id in
        // a refreshed index instead of through the old ObjId. If he is gone, dead or no longer a
        // plain Hood, he is not hired. This path skips the skill test below.
        const auto id = w.obj(m).data.game_id();
        if (!id) continue;
        gangs::roster::sack(w, *holder->to(), m);
        w.refresh_index();
        const auto found = w.lookup_live(*id);
        if (!found || w.is_dead(*found) || w.obj(*found).cls != Class::Hood) continue;
        const auto* a = w.obj(*found).data.actor();
        if (a && world::life_state(*a) != 0) continue;
        w.list_remove(4, *found);
        w.list_remove(5, *found);
        take_on(w, g, *found, tally);
        continue;
      }
      if (w.obj(m).cls != Class::Hood) continue;
      const HoodView v = hood_view(w, m);
      // While HOODS_A holds fewer than four, skills don't matter. The count is read anew for each
      // candidate, since every hire lengthens the list.
      if (w.obj(g).child_list(world::link_names::HOODS_A).size() >= 4 &&
          !suits_failed_orders(v.intelligence, v.skills, gang_mut(w, g).ai_hire_mask))
        continue;
      take_on(w, g, m, tally);
    }
  }
  // 3.
  gang_mut(w, g).ai_hire_mask = 0;
  // 4. Lieutenants.
  const std::uint32_t wanted = lieutenants_wanted(static_cast<std::uint32_t>(w.obj(g).child_list(world::link_names::HOODS_A).size()));
  // Each pass adds one lieutenant or returns, so the loop ends. The target was fixed beforehand
  // and does not move as hoods are promoted.
  while (w.obj(g).child_list(world::link_names::LIEUTENANTS_B).size() < wanted) {
    const auto hoods = copy(w, g, world::link_names::HOODS_A);
    ObjId pick = 0;
    if (!hoods.empty()) {
      std::vector<HoodView> views;
      views.reserve(hoods.size());
      for (const ObjId h : hoods) views.push_back(hood_view(w, h));
      // With mask 0 the ranking rests on intelligence alone.
      const auto best = best_hood(0, views);
      if (!best) {
        core::draw_probe::note([] { return std::string("path GA28 hire: every pool hood busy"); });
        tally.notes.emplace_back(NOTE_ALL_BUSY);
        return;
      }
      pick = hoods[*best];
    } else {
      // With no hoods left, a candidate is promoted directly, but only if LIEUTENANTS_A is empty
      // too.
      if (!w.obj(g).child_list(world::link_names::LIEUTENANTS_A).empty()) {
        tally.notes.emplace_back(NOTE_SQUAD_LIEUTENANT);
        return;
      }
      std::optional<ObjId> first;
      for (const ObjId p : copy(w, g, world::link_names::ANY)) {
        auto& r = gang_mut(w, g);
        r.allowance = static_cast<std::uint32_t>(static_cast<std::int32_t>(r.allowance) - wage_paid(w, p));
        if (w.obj(p).cls == Class::Hood) {
          first = p;
          break;
        }
      }
      if (!first) return;
      gangs::actions::detach(w, *first);
      gangs::roster::add_member(w, g, *first);
      pick = *first;
    }
    const auto lt = gangs::roster::new_lieutenant(w, pick, false);
    if (!lt) return;
    gangs::actions::attach(w, *lt, g, world::link_names::LIEUTENANTS_B);
    tally.lieutenants += 1;
  }
}

}  // namespace sim::ai::hire
