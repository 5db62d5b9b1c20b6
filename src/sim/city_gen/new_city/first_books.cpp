/*
 * Writes the opening accounts of each gang and then runs the shared weekly code on them. That code
 * reads a gang's cash from its record, so the passes put a different sum there for the call and
 * restore the noted one afterwards: `money` for paying the hoods, `closing` for power shares and
 * net worth. Start i, member set i and gang slot i belong together throughout. The order matters,
 * as the later passes use the wages, incomes and closing cash set by the first.
 */
#include "sim/city_gen/new_city/first_books.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/fatal.hpp"
#include "sim/gangs/attitudes.hpp"
#include "sim/gangs/gang_week_update.hpp"
#include "sim/people/hoods.hpp"
#include "sim/week/power.hpp"
#include "sim/week/tallies.hpp"
#include "sim/world/world.hpp"

namespace sim::city_gen::new_city::first_books {

namespace {

using world::object::Class;
using Gang = formats::save::objects::person::Gang;

// Gives null for a slot that is missing or whose object is no gang. The passes call it again after
// handing the world to other code, so as not to rely on an old pointer.
Gang* gang_at(world::World& w, std::size_t slot) {
  if (slot >= w.gang_slots.size()) return nullptr;
  const auto id = w.gang_slots[slot].gang;
  if (id >= w.objects.size() || w.obj(id).cls != Class::Gang) return nullptr;
  return w.obj_mut(id).data.get<Class::Gang>();
}

std::uint32_t floored(std::int32_t v) { return static_cast<std::uint32_t>(std::max(v, 0)); }

}  // namespace

void close_first_books(world::World& w, std::span<const start::GangStart> starts,
                       std::span<const people::GangMembers> members, const week_tail::BlockWeek& block_week,
                       const formats::save::economy::Economy& economy, std::int32_t start_cash,
                       std::uint8_t opponents) {
  if (members.size() < starts.size()) base::fatal("first books: fewer gang member sets than gang starts");
  const std::size_t n = starts.size();
  const std::uint8_t flag = allowance_flag(opponents);
  std::vector<std::int32_t> money(n), closing(n);
  // 1. The closed books.
  for (std::size_t i = 0; i < n; ++i) {
    // The takings move into the total, replacing what it held, and restart at 0.
    if (i < block_week.first_gangsters.size() && block_week.first_gangsters[i]) {
      const auto id = *block_week.first_gangsters[i];
      if (id < w.objects.size() && w.obj(id).cls == Class::Gangster)
        if (auto* g = w.obj_mut(id).data.get<Class::Gangster>()) g->takings_total = std::exchange(g->takings, 0);
    }
    const auto [legal, illegal] = i < block_week.takings.size() ? block_week.takings[i] : std::pair{0, 0};
    // Added as unsigned numbers so that an overflow wraps instead of being undefined. Cash 2000
    // with takings of 300 and 500 gives 2800.
    money[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(start_cash) + static_cast<std::uint32_t>(legal) +
                                         static_cast<std::uint32_t>(illegal));
    const auto bill = people::start_wage_bill(members[i], starts[i].boss, i);
    const auto s = week_tail::start_books(start_cash, legal, illegal, bill, flag);
    closing[i] = s.books.cash;
    if (auto* g = gang_at(w, i)) {
      // The record keeps the starting cash; the closing cash stays in `closing` until a pass needs
      // it.
      g->cash = static_cast<std::uint32_t>(start_cash);
      g->legal_income = static_cast<std::uint32_t>(s.books.legal_income);
      g->illegal_income = static_cast<std::uint32_t>(s.books.illegal_income);
      g->wages = static_cast<std::uint32_t>(s.books.wages);
      g->tax = static_cast<std::uint32_t>(s.tax);
      g->tax_paid = static_cast<std::uint32_t>(s.tax_paid);
      g->allowance = static_cast<std::uint32_t>(s.allowance);
    }
  }
  // 2. The hoods paid from the slot's money.
  for (std::size_t i = 0; i < n; ++i) {
    auto* g = gang_at(w, i);
    if (!g) continue;
    // Saved because the payment works on the gang's own record; both are put back below, so the
    // wage pass leaves them as the first pass set them.
    const auto cash = g->cash, wages = g->wages;
    g->cash = static_cast<std::uint32_t>(money[i]);
    // The hoods' hostility rises by what a short payment costs, as in
    // every later week; the amount paid is no hostility.
    const auto paid = sim::people::hoods::gang_pay_wages(w, w.gang_slots[i].gang);
    sim::gangs::gang_week_update::wage_hostility(w, static_cast<std::uint32_t>(i), paid.hostility_rise);
    g = gang_at(w, i);
    g->cash = cash;
    g->wages = wages;
  }
  // 3. Attitudes, power shares on the closing cash, the business tally.
  sim::gangs::attitudes::week_tail_attitudes(w);
  // All gangs get their closing cash before the single power_share call, since it covers the whole
  // world at once; swapping one gang at a time would mix starting and closing sums.
  std::vector<std::uint32_t> noted(n);
  for (std::size_t i = 0; i < n; ++i)
    if (auto* g = gang_at(w, i)) {
      noted[i] = g->cash;
      g->cash = static_cast<std::uint32_t>(closing[i]);
    }
  week::power_share(w);
  for (std::size_t i = 0; i < n; ++i)
    if (auto* g = gang_at(w, i)) g->cash = noted[i];
  week::business_tally(w);
  // 4. The best figures.
  const std::size_t wrap = w.gang_slots.size() <= 4 ? 4 : 8;
  for (std::size_t i = 0; i < n; ++i) {
    if (!gang_at(w, i)) continue;
    std::int32_t blocks = 0;
    for (const auto& b : w.game.city.blocks) blocks += b.presence[i % wrap] != 0;
    auto* g = gang_at(w, i);
    const auto cash = g->cash;
    g->cash = static_cast<std::uint32_t>(closing[i]);
    // The caller's economy stands in for the world's own only while the worth is computed.
    auto own = std::exchange(w.game.economy, economy);
    const auto worth = sim::gangs::gang_week_update::gang_worth(w, static_cast<std::uint32_t>(i)).total();
    w.game.economy = std::move(own);
    g = gang_at(w, i);
    g->cash = cash;
    g->f_4d0 = 0;
    g->record_blocks = floored(blocks);
    g->record_size = floored(static_cast<std::int32_t>(g->size));
    g->record_net_worth = floored(worth);
    // The unsigned incomes may hold negative sums; the sum is read back as signed, so 100 and -300
    // give -200 and are recorded as 0.
    g->record_income = floored(static_cast<std::int32_t>(g->legal_income + g->illegal_income));
  }
}

}  // namespace sim::city_gen::new_city::first_books
