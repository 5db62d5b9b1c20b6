/*
 * Turns an attack's kind and skill into a damage state, a damage level and a loss. Plain buildings
 * need only damage, while for a business valued_first returns a factor that the caller passes on
 * to the loss. Random amounts come from the caller's generator, so the number of draws matters.
 */
#include "sim/combat/building_attack/damage.hpp"

#include <algorithm>

#include "sim/core/rng.hpp"

namespace sim::combat::building_attack {

namespace {

// Clears bits 0x100 and 0x40, then sets 0x40: 0x0140 becomes 0x0040.
void mark_damaged(Building& b) { b.bits_38_b = static_cast<std::uint16_t>((b.bits_38_b & 0xFEBF) | 0x40); }

// A percentage from 80 to 100.
std::int32_t spread(core::rng::GameRng& rng) { return static_cast<std::int32_t>(rng.next() % 21 + 80); }

}  // namespace

std::uint32_t damage(Building& b, std::uint8_t kind, bool has_skill, std::uint8_t skill, bool drawn,
                     core::rng::GameRng& rng) {
  const std::int32_t s = skill_of(has_skill, skill);
  std::uint8_t least = 1;
  std::int32_t base = 630, factor = 1;
  if (kind == 1) least = 3, base = 1890, factor = 4;
  else if (kind == 2) least = 2, base = 1260, factor = 2;
  // The state only rises: a fire leaves a blasted building at 3.
  if ((b.bits_38_a & 7) < least) b.bits_38_a = static_cast<std::uint8_t>((b.bits_38_a & ~7u) | least);
  mark_damaged(b);
  // The fixed form is a division by about 630, giving 1, 2 or 3 for smash, fire and blast. With
  // skill 32 a blast gives 1922 * 3329 >> 21 = 3.
  const std::int32_t r = drawn ? spread(rng) * factor * (s + 63) / 10240 : ((base + s) * 3329) >> 21;
  const std::int32_t old = b.works_weeks;
  b.works_weeks = static_cast<std::uint8_t>(std::min(5, old + r + 1));
  // The sum is not capped: old level 4 and amount 3 return 8, though the level stays at 5.
  return static_cast<std::uint32_t>(r + old + 1);
}

std::uint32_t valued_first(Building& b, bool a, std::uint8_t kind, std::int32_t s, std::uint8_t c, bool drawn,
                           core::rng::GameRng& rng) {
  std::uint8_t k = 1;
  std::int32_t m = 1;
  if (kind == 2) k = 2, m = 2;
  else if (kind == 1) k = 3, m = a ? 3 : 4;
  b.bits_38_a = k;
  mark_damaged(b);
  static constexpr std::int32_t OFFSET[4] = {10, 10, 15, 15}, CAP[4] = {8, 5, 8, 8};
  const std::int32_t o = c < 4 ? OFFSET[c] : 20, u = c < 4 ? CAP[c] : 10;
  std::int64_t r;
  if (!a) r = std::int64_t{m} * o * (s + 63) * spread(rng) / 102400;
  else if (drawn) r = std::int64_t{o} * (s + 63) * (kind == 1 ? 4 : m) * spread(rng) / 102400;
  else r = (s + 63 * m * o) / 630;
  b.works_weeks = static_cast<std::uint8_t>(std::min<std::int64_t>(u, b.works_weeks + r + 1));
  if (m == 1) return a ? 1 : 3;
  if (m == 2) return a ? 3 : 6;
  return 10;
}

void valued_second(std::int32_t& field, std::int32_t s, std::uint32_t f, std::int64_t p, core::rng::GameRng& rng) {
  const std::int64_t v = std::int64_t{s} * f * p * spread(rng) / 63000;
  // Only a larger loss replaces the old one. Skill 32, factor 6, price 1000 and a draw of 90 give
  // 274.
  if (field < v) field = static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace sim::combat::building_attack
