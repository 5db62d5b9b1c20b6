/*
 * Works out purchases, targets, search areas and attempt lists from plain arguments, without
 * keeping state between calls. Random choices come from the caller's generator, and several
 * functions draw only on some paths, so moving a test across a draw changes the results of later
 * draws too. Money and stock sums wrap at 32 bits instead of overflowing. Where a fix flag is
 * taken, both settings are kept as separate behaviours.
 */
#include "sim/ai/goals.hpp"

#include <algorithm>

#include "sim/ai/goal_tree.hpp"
#include "sim/core/arith.hpp"
#include "sim/core/rng.hpp"
#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/map/saved_tile.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::goals {

namespace {

using core::arith::wrap_add;
using core::arith::wrap_mul;

constexpr std::string_view NOTE_PRICE_ZERO = "goals: weapon unit price 0 taken as no unit";

// Subtracting as unsigned makes an overflow wrap, where signed subtraction would be undefined.
std::int32_t sub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Pays a price below the first money from both; false when it is not below.
bool pay(std::int32_t price, std::int32_t& money, std::int32_t& money2) {
  // An equal price is refused: with money 100, a price of 100 fails and 99 leaves 1. money2 has no
  // check of its own and can go negative.
  if (price >= money) return false;
  money = sub(money, price);
  money2 = sub(money2, price);
  return true;
}

// A kind is offered only when its threshold is below the limit passed to gain_money_attempts.
struct Attempt {
  std::uint8_t kind;
  std::int32_t threshold;
};
constexpr Attempt ATTEMPTS[4][6] = {
    {{15, 0}, {12, 0}, {4, 0}, {6, 2000}, {9, 0}, {10, 0}},
    {{6, 2000}, {4, 0}, {15, 0}, {12, 0}, {9, 0}, {10, 0}},
    {{6, 2000}, {15, 0}, {12, 0}, {4, 0}, {9, 0}, {10, 0}},
    {{15, 0}, {4, 0}, {6, 2000}, {12, 0}, {9, 0}, {10, 0}},
};

// The value is cut to 16 bits before the range test, so 32768 turns negative and gives 0, not the
// limit.
std::int32_t clamp_to(std::int32_t v, std::int32_t limit) {
  const auto s = static_cast<std::int16_t>(v);
  if (s <= 0) return 0;
  return std::min<std::int32_t>(s, limit);
}

}  // namespace

// No draw is made when p2 is above a; otherwise one draw picks between the two prices. With a 100
// and p2 200, a p0 of 150 gives first and price 200, while a p0 of 80 gives price 80.
VehicleChoice buy_vehicle(std::int32_t a, std::int32_t p0, std::int32_t, std::int32_t p2, GameRng& rng) {
  if (p2 > a) {
    const bool first = p0 > a;
    return {first, false, first ? p2 : p0};
  }
  const bool odd = (rng.next() & 1) != 0;
  return {false, odd, odd ? p2 : p0};
}

// A shortfall against wanted is handled first and always returns from its branch; the balancing
// step below is reached only when the total is already enough.
WeaponBuy buy_weapons(Stocks& s, std::int32_t wanted, std::int32_t& m, std::int32_t& n, const Prices& q, bool fix) {
  std::int32_t total = 0;
  for (const std::int32_t v : s) total = wrap_add(total, v);
  const std::int32_t shortfall = sub(wanted, total);
  if (shortfall > 0) {
    const std::int32_t units = core::arith::div_or_zero(m, q[4], NOTE_PRICE_ZERO);
    const std::int32_t cost = wrap_mul(shortfall, q[4]);
    // The test is strict. With a shortfall of 3, a unit price of 10 and money 30, units is 3, so
    // the lower path runs: money drops to 0 and the outcome is 2.
    if (shortfall < units) {
      n = sub(n, cost);
      m = sub(m, cost);
      // s[3] takes up the whole gap: stocks 2, 1, 0, 3, 0 with 10 wanted set it to 7, which brings
      // the total to 10.
      if (fix) s[3] = sub(sub(sub(sub(wanted, s[0]), s[1]), s[2]), s[4]);
      return {1, cost};
    }
    m = q[4] == 0 ? m : m % q[4];
    n = sub(n, wrap_mul(q[4], units));
    if (fix) s[3] = wrap_add(s[3], units);
    return {2, cost};
  }
  // This holds when s[1] is more than a third of the total. Two units of another stock are then
  // bought, chosen by its share of the rest. Stocks 1, 6, 2, 3, 2 total 14, below 18; the rest is
  // 8, s[3] has 37 percent and s[4] 25, so stock 4 is the target.
  if (total < wrap_mul(3, s[1])) {
    const std::int32_t rest = sub(total, s[1]);
    const auto percent = [&](std::int32_t v) { return wrap_mul(v, 100) / rest; };
    std::size_t target = 3;
    std::int32_t price = 0;
    // rest is tested first because percent divides by it.
    if (rest <= 0 || percent(s[3]) < 25) {
      price = wrap_mul(2, q[2]);
    } else if (percent(s[4]) < 40) {
      price = wrap_mul(2, q[1]);
      target = 4;
    } else if (percent(s[0]) > 14) {
      price = wrap_mul(2, q[3]);
      target = 2;
    } else {
      price = wrap_mul(2, q[0]);
      target = 0;
    }
    if (pay(price, m, n)) {
      std::int32_t& stock = fix ? s[target] : s[3];
      stock = wrap_add(stock, 2);
      return {1, std::nullopt};
    }
  }
  return {0, std::nullopt};
}

// A draw is made only when a and b are 0 and c is 1, with a 1 in 20 chance.
bool hq_compromised(std::uint8_t a, std::uint8_t b, std::uint8_t c, GameRng& rng) {
  if (a != 0 || b != 0) return true;
  if (c == 1) return rng.next() % 20 == 0;
  return false;
}

std::optional<std::uint32_t> take_over_target(std::uint32_t own, std::span<const std::uint8_t> a,
                                              std::span<const std::uint8_t> b, std::span<const std::uint8_t> c,
                                              std::uint32_t n) {
  std::optional<std::uint32_t> best;
  for (std::uint32_t i = 0; i < n && i < a.size() && i < b.size() && i < c.size(); ++i) {
    if (i == own || a[i] == 1 || c[i] != 1) continue;
    // The comparison is strict, so the lowest index wins a tie.
    if (!best || b[i] > b[*best]) best = i;
  }
  return best;
}

// A target type outside 2 to 4 gives 4 - c without a draw. For c 1 and e 2 the table reads 1, 1,
// 2, 2, 2, 3, 3, 3, 3, 3, so a draw of 14 picks entry 4, strategy 2.
std::vector<std::uint8_t> attack_strategies(std::uint8_t c, std::uint8_t e, GameRng& rng, bool fix) {
  const auto f = static_cast<std::uint8_t>(c ^ 1), g = static_cast<std::uint8_t>(2 - c),
             h = static_cast<std::uint8_t>(c ^ 3), l = static_cast<std::uint8_t>(4 - c);
  const std::array<std::uint8_t, 10> t1 = {0, 0, 0, f, f, 1, g, g, h, l};
  const std::array<std::uint8_t, 10> t2 = {1, g, 2, h, h, 3, l, l, l, l};
  const std::array<std::uint8_t, 10> t3 = {0, f, f, g, g, g, g, h, h, l};
  std::uint8_t strategy = l;
  if (e >= 2 && e <= 4) {
    const std::array<std::uint8_t, 10>* table = &t2;
    if (fix) {
      table = e == 3 ? &t3 : e == 4 ? &t1 : &t2;
    } else {
      // Without the fix, e - 2 draws are thrown away before the one that counts, and t2 serves all
      // three types.
      for (std::uint8_t i = 2; i < e; ++i) (void)rng.next();
    }
    strategy = (*table)[rng.next() % 10];
  }
  std::vector<std::uint8_t> out{strategy};
  if (e == 4) out.push_back(strategy == 0 ? 1 : static_cast<std::uint8_t>(strategy - 1));
  return out;
}

std::uint8_t tile_gang_bits_at(const world::World& w, std::int32_t x, std::int32_t y, std::uint8_t bits,
                               std::uint32_t g, bool shift) {
  if (g < 4) {
    // For g 2 the mask is 48; bits of 48 give 48 unshifted and 3 shifted. From g 4 on, bits and
    // shift are not used.
    const auto v = static_cast<std::uint8_t>(bits & (3u << (2 * g)));
    return shift ? static_cast<std::uint8_t>(v >> (2 * g)) : v;
  }
  if (g > 7 || !map::saved_tile::at(w, x, y)) return 0;
  const auto block = static_cast<std::uint32_t>(world::block_index(x, y, w.city_width()));
  const auto tile = static_cast<std::uint32_t>(world::tile_in_block(x, y));
  return map::gang_bits::tile_attack(w, block, tile, g);
}

// With a 5000 and b 0, d is 1900 and rest 4000, giving count 18 and remainder 200. A quotient of 0
// still gives a count of 9.
SearchBudget info_search_budget(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t d = 8 * b + 1900, rest = a - 1000;
  const std::uint32_t q = d == 0 ? 0 : rest / d;
  return {q == 0 ? 9 : 9 * q, d == 0 ? rest : rest % d};
}

std::pair<std::int32_t, std::int32_t> info_search_centre(std::int32_t x, std::int32_t y, GameRng& rng) {
  return info_search_centre_in(40, 32, x, y, rng);
}

std::pair<std::int32_t, std::int32_t> info_search_centre_in(std::int32_t width, std::int32_t height, std::int32_t x,
                                                            std::int32_t y, GameRng& rng) {
  // The x draw must come before the y draw. Each shifts its coordinate by -50 to 49, and the
  // result is held to the city's tiles, 5 to a block: 0 to 199 for a width of 40.
  const auto r1 = static_cast<std::int32_t>(rng.next() % 100);
  const auto r2 = static_cast<std::int32_t>(rng.next() % 100);
  const std::int32_t lx = std::max(5 * width - 1, 0), ly = std::max(5 * height - 1, 0);
  return {clamp_to(x + r1 - 50, lx), clamp_to(y + r2 - 50, ly)};
}

// With b 2 the bar is 20: an a of 20 fails without a draw, 21 draws for a 1 in 8 chance.
bool recruit_known_runs(std::int32_t a, std::uint8_t b, GameRng& rng) {
  if (a <= 5 * (6 - std::int32_t{b})) return false;
  return rng.next() % 8 == 0;
}

std::optional<std::vector<std::uint32_t>> rob_business_picks(std::uint32_t items, std::int32_t n, GameRng& rng,
                                                            bool fix) {
  std::vector<std::uint32_t> out;
  if (n < 2) return out;
  std::vector<std::uint32_t> rest(items);
  for (std::uint32_t i = 0; i < items; ++i) rest[i] = i;
  for (std::int32_t k = 0; k < n / 2; ++k) {
    if (rest.empty()) {
      if (fix) return out;
      return std::nullopt;
    }
    const std::uint32_t r = rng.next();
    const auto count = static_cast<std::uint32_t>(rest.size());
    // Only the first 100 remaining items can be picked. With 5 items and two draws of 7, the first
    // takes index 2, leaving 0, 1, 3, 4, and the second takes 4.
    const std::uint32_t at = r % (count < 100 ? count : 100);
    if (at >= rest.size()) continue;
    out.push_back(rest[at]);
    rest.erase(rest.begin() + at);
  }
  return out;
}

// The list holds kinds not yet present first, then the row again whether present or not but
// without kind 6, then 19, so a kind can occur twice. Level 0, limit 1500, value 0 and only 12
// present give 15, 4, 9, 10, 15, 12, 4, 9, 10, 19.
std::optional<std::vector<std::uint8_t>> gain_money_attempts(std::uint32_t level, std::int32_t limit,
                                                             std::int32_t value,
                                                             std::span<const std::uint8_t> present) {
  if (limit <= value) return std::nullopt;
  const auto& row = ATTEMPTS[level % 4];
  std::vector<std::uint8_t> out;
  for (const Attempt& a : row) {
    const bool here = a.kind < present.size() && present[a.kind] != 0;
    if (!here && a.threshold < limit) out.push_back(a.kind);
  }
  for (const Attempt& a : row)
    if (a.kind != 6 && a.threshold < limit) out.push_back(a.kind);
  out.push_back(19);
  return out;
}

// A sum of 193 is enough alone; from 65 to 192 at least three other values must be lower than the
// gang's own.
bool officials_wants_police_chief(std::span<const std::int32_t> v, std::uint32_t own, std::uint8_t level) {
  if (own >= v.size()) return false;
  const std::int32_t s = wrap_add(v[own], 64 * std::int32_t{level});
  const auto lower = std::ranges::count_if(v, [&](std::int32_t x) { return x < v[own]; });
  return s >= 193 || (s >= 65 && lower > 2);
}

std::span<const std::string> GoalNames::all() { return goal_tree::goal_names(); }

const std::string& GoalNames::of(std::uint8_t kind) {
  // Static, because the function returns a reference to it.
  static const std::string unknown = "?";
  const auto names = all();
  return kind < names.size() ? names[kind] : unknown;
}

}  // namespace sim::ai::goals
