/*
 * Computes small economy figures from plain arguments, without touching the world. Most sums go
 * through wrap_add and wrap_mul, so overflow wraps at 32 bits instead of being undefined. run_pass
 * is the one with carried state: its amount and spare units pass from call to call, and share uses
 * up the spare. market_illegal guards the table read for the index that market_index works out.
 */
#include "sim/economy/rules.hpp"

#include <algorithm>

#include "sim/core/arith.hpp"

namespace sim::economy::rules {

namespace {

std::int32_t wrap_add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t wrap_mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// value * numerator / denominator in 32 bits, plus a spare unit while any
// is left.
std::int32_t share(std::int32_t value, const PassRule& rule, std::int32_t& spare, std::vector<std::string>& notes) {
  // The product wraps before the division, so a large value can give a share unrelated to its true
  // fraction.
  const std::int32_t p = wrap_mul(value, rule.numerator);
  const auto q = core::arith::checked_div(p, rule.denominator);
  if (!q)
    notes.emplace_back(rule.denominator == 0 ? "goods: pass with a denominator of 0"
                                             : "goods: pass share out of range");
  std::int32_t v = q.value_or(0);
  // The spare unit is added even when the division failed. A value of 7 at 1/2 with one spare
  // gives 3 + 1 = 4 and leaves none.
  if (spare > 0) {
    v = wrap_add(v, 1);
    --spare;
  }
  return v;
}

}  // namespace

std::uint8_t security(std::uint8_t owner, std::span<const std::pair<std::uint8_t, std::uint8_t>> entries) {
  std::uint32_t n = 0;
  for (const auto& [kind, data] : entries) {
    if (kind >= 17 && kind <= 20 && owner == 15) ++n;
    // The upper three data bits are ignored: data 0x63 counts for owner 3.
    if (kind >= 28 && kind <= 31 && (data & 31) == owner) ++n;
  }
  return static_cast<std::uint8_t>(std::min<std::uint32_t>(n, 15));
}

std::int64_t illegal_costs(std::uint8_t mode, std::int32_t flag, std::uint32_t base_cost, std::uint32_t extra,
                           std::int32_t check_bits, std::int16_t level, std::span<const std::uint8_t> percent) {
  const std::int64_t e = (check_bits & 7) == 0 ? (extra & 0xFF) : 0;
  if (mode == 1 || mode == 2) {
    if (percent.empty()) return 0;
    // Levels of 1 and below read the first percentage, and levels past the table its last. Base
    // 200 with extra 50 at 80 % costs 200.
    const std::int64_t l = std::max<std::int64_t>(level, 1);
    const std::size_t at = static_cast<std::size_t>(std::min<std::int64_t>(l - 1, static_cast<std::int64_t>(percent.size()) - 1));
    return (e + static_cast<std::int16_t>(base_cost & 0xFFFF)) * percent[at] / 100;
  }
  if (mode == 0 && (flag & 0xFF) == 0) return 0;
  return static_cast<std::int64_t>(base_cost) + e;
}

bool sheet_before(const SheetRow& a, const SheetRow& b, std::uint32_t column, bool ascending) {
  // Statuses 0, 1 and 7 share rank 2, so such rows fall through to the position order.
  constexpr std::array<std::int32_t, 10> RANK = {2, 2, 0, 3, 4, 5, 1, 2, 6, 7};
  if (column == 0 || column > 6) ascending = !ascending;
  auto key = [&](const SheetRow& r) -> std::int64_t {
    switch (column) {
      case 1: return r.i1;
      case 2: return r.i2;
      case 3: return r.i3;
      case 4: return r.c1;
      case 5: return r.c2;
      case 6:
        return wrap_add(wrap_add(wrap_add(r.i1, r.i2), r.i3), -wrap_add(wrap_add(r.c1, r.c2), r.c3));
      case 7: return r.status < RANK.size() ? RANK[r.status] : 0;
      default: return std::int64_t{r.x} * 1000 + r.y;
    }
  };
  const std::int64_t ka = key(a), kb = key(b);
  if (ka != kb) return ascending ? ka < kb : ka > kb;
  // Ties go by x, then y, whichever way the column sorts. Rows at the same place compare as equal,
  // which a standard sort needs.
  if (a.x != b.x) return a.x < b.x;
  return a.y < b.y;
}

std::int32_t sale_factor(std::int32_t q) {
  if (q < 701) return 90;
  if (q < 1501) return 85;
  if (q < 2301) return 80;
  if (q < 3101) return 75;
  if (q < 3901) return 70;
  if (q < 4701) return 65;
  if (q < 5501) return 60;
  return 50;
}

// The divisions drop remainders before the factor applies: 1000, 800 and 55 give 85 * 10 + 85 * 16
// + 90 * 5 = 2660.
std::int32_t sale_income(std::int32_t q0, std::int32_t q1, std::int32_t q2) {
  return wrap_add(wrap_add(wrap_mul(sale_factor(q0), q0 / 100), wrap_mul(sale_factor(q1), q1 / 50)),
                  wrap_mul(sale_factor(q2), q2 / 10));
}

void carry_over(const std::array<std::int32_t, 6>& values, std::array<std::int32_t, 6>& totals) {
  for (std::size_t i = 0; i < values.size(); ++i) totals[i] = wrap_add(totals[i], values[i]);
}

std::vector<std::pair<std::size_t, std::int32_t>> run_pass(const PassRule& rule, std::span<const PassEntry> entries,
                                                           std::int32_t& amount, std::int32_t& spare,
                                                           std::vector<std::string>& notes) {
  std::vector<std::pair<std::size_t, std::int32_t>> out;
  if (entries.empty()) return out;
  // An odd mode repeats the last marked value over the entries after it. A carried 2 with entries
  // 0 unmarked, 5 marked, 0 unmarked yields 2, 5, 5, and 5 is carried out.
  if (rule.mode & 1) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].mark == 1) amount = entries[i].value;
      if (amount != 0) out.emplace_back(i, amount);
    }
    return out;
  }
  if (rule.mode != 0) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const PassEntry& e = entries[i];
      if (e.mark != 0) {
        // A marked zero ends the run without using a spare unit; entries get nothing until the
        // next marked value.
        if (e.value == 0) {
          amount = 0;
          continue;
        }
        amount = share(e.value, rule, spare, notes);
      }
      if (amount != 0) out.emplace_back(i, amount);
    }
    return out;
  }
  // In mode 0 a share goes to its own entry and is not repeated. An amount carried in lands on
  // entry 0 unless that is marked with 1, and the amount carried out is 0.
  if (entries[0].mark == 1) amount = entries[0].value == 0 ? 0 : share(entries[0].value, rule, spare, notes);
  if (amount != 0) {
    out.emplace_back(0, amount);
    amount = 0;
  }
  for (std::size_t i = 1; i < entries.size(); ++i) {
    if (entries[i].mark != 1 || entries[i].value == 0) continue;
    const std::int32_t v = share(entries[i].value, rule, spare, notes);
    if (v != 0) out.emplace_back(i, v);
    amount = 0;
  }
  return out;
}

std::size_t market_index(const MarketInputs& in) {
  std::int64_t g = in.counter >> 6;
  const std::int64_t area = std::int64_t{in.width} * in.height;
  // The area test makes the divisor at least 2. A 60 by 50 city gives 3000 / 1280 = 2, so a
  // counter of 640 counts as 5 instead of 10; with count 8 and multiplier 2 the index is 5 + 16 =
  // 21.
  if ((in.width > 40 || in.height > 32) && area >= 2560 && in.scaled) g /= area / 1280;
  const std::int64_t index = std::min<std::int64_t>(in.count - 1, g) + std::int64_t{in.count} * in.multiplier;
  return static_cast<std::size_t>(std::max<std::int64_t>(index, 0));
}

std::uint32_t market_illegal(const MarketInputs& in) {
  // Without this test a count of 0 would come out as index 0 and read a real entry.
  if (in.count <= 0) return 0;
  const std::size_t at = market_index(in);
  return at < in.table.size() ? in.table[at] : 0;
}

}  // namespace sim::economy::rules
