/*
 * Works out how one gang regards the others, on plain records and spans that can be used apart
 * from the saved gang object. `record_of` copies the gang's columns out, the power and weekly
 * passes change the copy, and `store` writes it back. The two passes share the hostility column: a
 * picked enemy's raised value is what the weekly pass later compares with its previous result. The
 * remaining functions are independent rules for pressure, goal kinds, targets, manpower,
 * recruiting and personality.
 */
#include "sim/ai/diplomacy.hpp"

#include <algorithm>

#include "formats/save/objects/gang.hpp"
#include "sim/core/arith.hpp"
#include "sim/core/divergence.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/order_kind.hpp"

namespace sim::ai::diplomacy {

namespace {

using core::arith::wrap_add;
using core::arith::wrap_mul;

// Indexed by stance, 0 to 4.
constexpr std::array<std::uint8_t, 5> WEIGHTS = {2, 7, 12, 17, 22};
// Row is the gang's new stance, column the other's stance toward it. Hostility is drawn toward the
// other side's, and a rise is twice the matching drop: row 1, column 4 gives 64, row 4, column 1
// gives -32.
constexpr std::int32_t ADJUST[5][5] = {
    {0, 0, 0, 0, 0},
    {-8, 0, 16, 32, 64},
    {-16, -8, 0, 16, 32},
    {-32, -16, -8, 0, 8},
    {-64, -32, -16, -8, 0},
};

std::uint8_t clamp_h(std::int32_t v) { return static_cast<std::uint8_t>(std::clamp(v, 106, 255)); }

// A division without an answer yields 0 and leaves a note, so callers need no check of their own.
std::int32_t quot(std::int32_t a, std::int32_t b) { return core::arith::div_or_zero(a, b, NOTE_POWER_DIVISOR); }

std::uint8_t stance_of(std::int32_t v, std::int32_t a, std::int32_t b, std::int32_t c) {
  return v < a ? 1 : v < b ? 2 : v < c ? 3 : 4;
}

}  // namespace

DiplomacyRecord record_of(const formats::save::objects::person::Gang& g, std::uint32_t own, std::uint32_t columns) {
  DiplomacyRecord r;
  r.power = g.ai_power.v;
  r.own = own;
  r.columns = columns;
  r.hostility = g.base.base.base.base.hostility.v;
  r.diplomacy_hostility = g.diplomacy_hostility.v;
  r.stance = g.stance.v;
  r.last_stance = g.last_stance.v;
  r.stance_weight = g.stance_weight.v;
  r.personality = g.personality;
  return r;
}

void store(const DiplomacyRecord& r, formats::save::objects::person::Gang& g) {
  g.ai_power.v = r.power;
  g.base.base.base.base.hostility.v = r.hostility;
  g.diplomacy_hostility.v = r.diplomacy_hostility;
  g.stance.v = r.stance;
  g.last_stance.v = r.last_stance;
  g.stance_weight.v = r.stance_weight;
}

// Rates each present gang's power and picks one as enemy. With `personality[0]` 5, share 47,
// distance 15 and stance 2, the share drops to 45, becomes 450 / 15 = 30, then 21. A gang that is
// not present keeps its former power.
bool power_assessment(DiplomacyRecord& r, std::span<const PowerInput> inputs, const GoalSettings& goals) {
  const PowerInput none;
  const PowerInput& own = r.own < inputs.size() ? inputs[r.own] : none;
  const std::int32_t a0 = own.net_worth, b0 = own.territory, t = std::max(a0, 200000);
  // A rival has to pass 60 percent of the goal before it counts: a territory goal of 50 sets the
  // bar at 30.
  const std::int32_t q0 = wrap_mul(goals.territory, 60) / 100, q1 = wrap_mul(goals.net_worth, 60) / 100;
  std::int32_t max_a = -1, max_b = -1;
  std::optional<std::size_t> picked;
  for (std::size_t i = 0; i < inputs.size() && i < 8; ++i) {
    const PowerInput& in = inputs[i];
    if (!in.present) continue;
    std::int32_t v = in.share;
    const std::uint8_t p0 = r.personality[0];
    if (p0 != 0) v -= v % p0;
    if (in.distance != 0) v = quot(wrap_mul(v, 10), in.distance);
    switch (r.stance[i]) {
      case 1: v = wrap_mul(v, 4) / 10; break;
      case 2: v = wrap_mul(v, 7) / 10; break;
      case 3: break;
      case 4: v = wrap_mul(v, 14) / 10; break;
      default: v = 0; break;
    }
    r.power[i] = v;
    const std::int32_t a = in.net_worth, b = in.territory;
    if (goals.mode == 1 && b0 < b && q0 < b && b >= max_b) picked = i;
    if (goals.mode == 2 && a0 < a && q1 < a && a >= max_a) picked = i;
    // Applies in every mode: a gang richer than both 200000 and this gang is a candidate. The
    // comparison with the running maximum uses >=, so of two equals the later slot wins.
    if (a > t && a >= max_a) picked = i;
    max_a = std::max(max_a, a);
    max_b = std::max(max_b, b);
  }
  if (picked && *picked != r.own)
    r.hostility[*picked] = static_cast<std::uint8_t>(std::min(r.hostility[*picked] + 200, 255));
  return picked.has_value();
}

void diplomacy_week_with(DiplomacyRecord& r, std::span<const std::array<std::uint8_t, 8>> s, core::rng::GameRng& rng,
                         bool fix) {
  // Must come before the loop, which overwrites the stances.
  r.last_stance = r.stance;
  const std::uint8_t p6 = r.personality[6], p5 = r.personality[5];
  std::int32_t adjustment = 0;
  const auto stance_toward = [&](std::size_t i, std::size_t of) -> std::int32_t {
    return i < s.size() && of < 8 ? s[i][of] : 0;
  };
  for (std::size_t i = 0; i < r.columns && i < 8; ++i) {
    if (i == r.own) {
      // The own column takes no part and uses up no random draw.
      r.diplomacy_hostility[i] = r.hostility[i];
      continue;
    }
    const std::int32_t f = r.diplomacy_hostility[i], g = r.hostility[i], d = g - f;
    std::int32_t m = 0;
    if (g > f) {
      // `personality[6]` sets the temper: 0 halves rises and enlarges falls by half, 2 does the
      // reverse. From 150 to 190, temper 0 gives 170 and temper 2 gives 210.
      const std::int32_t step = p6 == 0 ? d / 2 : p6 == 2 ? d * 3 / 2 : d;
      m = std::min(f + step, 255);
    } else {
      const std::int32_t step = p6 == 0 ? d * 3 / 2 : p6 == 2 ? d / 2 : d;
      m = std::max(f + step, 0);
    }
    const std::uint8_t o = clamp_h(m);
    r.hostility[i] = o;
    // Rising hostility sets the stance from this gang's view alone; otherwise the other side's
    // stance counts too.
    if (f < o) {
      r.stance[i] = stance_of(m, 156, 189, 222);
      adjustment = 0;
    } else {
      const std::int32_t t = stance_toward(i, fix ? r.own : i);
      // 33 * t + 106 turns a stance into a typical hostility, and the thresholds are twice the
      // plain ones, so this amounts to an average of both. With o = 160 and t = 4 the sum is 398,
      // stance 3.
      const std::int32_t u = t < 5 ? o + 33 * t + 106 : o;
      r.stance[i] = stance_of(u, 312, 378, 444);
      const std::int32_t w = stance_toward(i, r.own);
      if (w < 5) adjustment = ADJUST[r.stance[i]][w];
    }
    // Centres the trait on 128: a value of 200 adds 9, 128 adds nothing and 0 takes off 16.
    adjustment += static_cast<std::int8_t>(static_cast<std::uint8_t>(r.personality[4] - 128)) / 8;
    if (adjustment > 0) adjustment -= 2 * std::int32_t{r.personality[0]};
    if (p5 != 0) {
      // The draw is taken before the divisor is tested, so the random sequence advances even when
      // the remainder is set to 0. For a trait of 80, a non-negative draw shifts the result by -5
      // to 4.
      const std::int32_t draw = static_cast<std::int32_t>(rng.next());
      const std::int32_t divisor = p5 / 8;
      std::int32_t rem = 0;
      if (divisor == 0)
        core::divergence::hit(NOTE_DRAW_DIVISOR);
      else
        rem = draw % divisor;
      adjustment += rem - p5 / 16;
    }
    const std::uint8_t v = clamp_h(o + static_cast<std::int16_t>(adjustment));
    r.hostility[i] = v;
    // Both columns end equal, so the next pass measures just what changed in between.
    r.diplomacy_hostility[i] = v;
  }
  for (std::size_t i = 0; i < r.columns && i < 8; ++i)
    if (r.stance[i] <= 4) r.stance_weight[i] = WEIGHTS[r.stance[i]];
}

std::uint8_t add_gang_hostility(std::uint8_t h, std::int16_t c) { return clamp_h(std::int32_t{h} + c); }
std::uint8_t set_gang_hostility(std::int32_t v) { return clamp_h(v); }

// Raises hostility toward active gangs far weaker or far stronger than this one, and tells whether
// no other gang is active. With `personality[0]` 5, k is 2: own power 900 against 300 adds
// nothing, against 200 the small step, against 100 the large one.
bool sole_leader_pressure(std::uint32_t own, std::span<const std::int32_t> p, std::span<const std::uint8_t> active,
                          std::span<const std::uint8_t> pers, std::span<std::uint8_t> h) {
  if (active.empty()) return true;
  const std::int32_t v = own < p.size() ? p[own] : 0;
  const std::uint8_t p0 = pers.size() > 0 ? pers[0] : 0, p6 = pers.size() > 6 ? pers[6] : 0;
  const std::int32_t k = p0 / 5 + 1, add1 = 10 * (p6 + 1), add2 = 20 * (p6 + 1);
  bool alone = true;
  for (std::size_t i = 0; i < p.size() && i < active.size(); ++i) {
    if (active[i] != 1) continue;
    if (i != own) alone = false;
    if (i >= h.size()) continue;
    const std::int32_t pi = p[i];
    std::int32_t add = 0;
    if (wrap_mul(k, pi) < v) {
      if (wrap_mul(2 * k, pi) < v) add = wrap_mul(3 * k, pi) < v ? add2 : add1;
    } else if (v < pi / k) {
      if (v < pi / (2 * k)) add = v < pi / (3 * k) ? add2 : add1;
    }
    if (add != 0) h[i] = clamp_h(h[i] + add);
  }
  return alone;
}

std::vector<std::uint8_t> make_me_strong_children(std::int32_t a, std::int32_t b,
                                                  std::span<const std::pair<std::int32_t, std::int32_t>> pairs) {
  // Sums by how much the first values exceed the threshold, in 64 bits so that many large pairs
  // cannot overflow. With threshold 3, values 5 and 6 give 2 + 3 = 5, enough to add kind 30; a
  // second value above 120 percent of the base adds kind 14.
  std::int64_t excess = 0;
  bool high = false;
  for (const auto& [x, y] : pairs) {
    if (x > a) excess += std::int64_t{x} - a;
    if (y > wrap_mul(120, b) / 100) high = true;
  }
  if (high) {
    if (excess <= 4) return {14, 24, 31, 41, 45, 46};
    return {14, 24, 30, 31, 41, 45, 46};
  }
  if (excess >= 5) return {24, 30, 31, 41, 45, 46};
  return {24, 31, 41, 45, 46};
}

std::vector<std::pair<std::uint8_t, std::uint8_t>> make_them_weak_targets_with(
    std::optional<std::uint32_t> own, std::span<const std::uint8_t> stance, std::span<const std::int32_t> power,
    std::span<const std::uint8_t> open, std::span<const std::uint8_t> excluded, bool fix) {
  std::vector<std::uint8_t> ex(excluded.begin(), excluded.end());
  if (fix && own && *own < ex.size()) ex[*own] = 1;
  std::vector<std::pair<std::uint8_t, std::uint8_t>> out;
  // Each round takes the strongest column left and excludes it, which also ends the loop. Equal
  // powers keep column order: 50, 80, 80 gives (1, 0), (2, 4), (0, 8).
  for (;;) {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < ex.size(); ++i) {
      if (ex[i] != 0 || i >= open.size() || open[i] == 0 || i >= stance.size() || stance[i] <= 1) continue;
      const std::int32_t pw = i < power.size() ? power[i] : 0;
      if (!best || pw > (*best < power.size() ? power[*best] : 0)) best = i;
    }
    if (!best) return out;
    ex[*best] = 1;
    out.emplace_back(static_cast<std::uint8_t>(*best), static_cast<std::uint8_t>(4 * out.size()));
  }
}

Manpower job_manpower_with(std::uint16_t so_far, std::span<const std::pair<std::uint8_t, std::uint8_t>> jobs,
                           bool fix) {
  Manpower r{so_far, 0};
  for (const auto& [type, n] : jobs) {
    const world::OrderKindRow* row = world::order_kind_row(type);
    const bool add = row && row->men_add;
    std::uint32_t bits = row ? row->skills : 0u;
    // Uncorrected, guarding a business asks the skill one place below its own.
    if (type == static_cast<std::uint8_t>(world::OrderKind::GuardBusiness) && !fix) bits = 1u << 7;
    // Some kinds need their men on top of the others, the rest can share them: starting from 2, an
    // adding job of 3 makes 5, and a sharing job of 4 leaves it at 5. An unknown kind shares and
    // asks no skill.
    r.men = add ? static_cast<std::uint16_t>(r.men + n) : std::max<std::uint16_t>(r.men, n);
    r.mask |= bits;
  }
  return r;
}

std::uint32_t recruit_orders_kept(std::uint32_t n, std::uint8_t difficulty) {
  if (difficulty == 2) return n;
  // Reduced counts never fall below 1, even from 0. Of 5 orders, difficulty 0 keeps 2, difficulty
  // 2 all 5, and any other 3.
  if (difficulty == 0) return std::max<std::uint32_t>(n / 2, 1);
  return std::max<std::uint32_t>(3 * n / 4, 1);
}

std::uint8_t pick_personality(std::uint8_t type, core::rng::GameRng& rng) {
  // One draw is used whatever the type. Types 0 to 2 each own a block of eight: a draw of 21 gives
  // 5, 13 or 21; other types choose among all 24.
  const std::uint32_t r = rng.next();
  switch (type) {
    case 0: return static_cast<std::uint8_t>(r % 8);
    case 1: return static_cast<std::uint8_t>(r % 8 + 8);
    case 2: return static_cast<std::uint8_t>(r % 8 + 16);
    default: return static_cast<std::uint8_t>(r % 24);
  }
}

}  // namespace sim::ai::diplomacy
