/*
 * Decides shots, blows and the starting values of officers from tables and random draws. shoot and
 * melee_hit work alike: a defence divisor is taken from the packed word, the weapon picks a table
 * row, and hit_roll compares the chance with a roll. melee_result then picks the outcome of a blow
 * that landed or missed. The number and order of draws are part of the result, since all functions
 * share the caller's generator.
 */
#include "sim/combat/rules.hpp"

#include <algorithm>

#include "sim/core/arith.hpp"
#include "sim/core/rng.hpp"

namespace sim::combat::rules {

namespace {

constexpr std::uint8_t NO_ROW = 0xFF;
// Indexed by weapon - 1 (as a byte): weapons 1..11.
constexpr std::uint8_t SHOT_ROWS[11] = {2, 3, 1, 5, 5, NO_ROW, NO_ROW, NO_ROW, 0, 0, 6};
// Indexed by attack kind 0..11.
constexpr std::uint8_t BLOW_ROWS[12] = {4, 2, 3, 1, 5, 5, NO_ROW, NO_ROW, NO_ROW, 0, 0, 6};

// Byte 0 is the lowest; it selects how the defence functions read the others.
std::uint8_t byte_of(DefenceWord d, int k) { return static_cast<std::uint8_t>(d >> (8 * k)); }

std::int32_t drawn_defence(Rng& rng) { return static_cast<std::int32_t>(rng.next() & 3) + 1; }

}  // namespace

std::optional<std::size_t> shot_row(std::uint8_t weapon) {
  // Weapon 0 wraps to 255 and so has no row; weapon 9 reads index 8, which is row 0.
  const std::uint8_t k = static_cast<std::uint8_t>(weapon - 1);
  if (k >= 11 || SHOT_ROWS[k] == NO_ROW) return std::nullopt;
  return SHOT_ROWS[k];
}

std::optional<std::size_t> blow_row(std::uint8_t kind) {
  if (kind >= 12 || BLOW_ROWS[kind] == NO_ROW) return std::nullopt;
  return BLOW_ROWS[kind];
}

std::uint64_t BlowResult::packed() const {
  // From the low end: index 8 bits, value 32, then limit, damage and strength 8 each.
  return std::uint64_t{index} | std::uint64_t{value} << 8 | std::uint64_t{limit} << 40 | std::uint64_t{damage} << 48 |
         std::uint64_t{strength} << 56;
}

std::int32_t hit_chance(const WeaponTable& hit, std::size_t row, std::uint8_t distance) {
  const auto& r = hit.rows[row];
  return distance < r.size() ? r[distance] : 0;
}

// Requires a defence other than 0. With a 50, b 1, defence 2 and a factor of 100 out of 80 to 119,
// the threshold is 5000 / 200 = 25 and rolls 1 to 24 hit. A product of 0 never hits but still
// takes both draws.
bool hit_roll(std::int32_t a, std::int32_t b, std::int32_t defence, Rng& rng) {
  const std::int32_t factor = static_cast<std::int32_t>(rng.next() % 40) + 80;
  // 32-bit signed in the played game; wrapped here without undefined overflow.
  const auto threshold = static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b) *
                                                   static_cast<std::uint32_t>(factor)) /
                         (defence * 100);
  const std::int32_t roll = static_cast<std::int32_t>(rng.next() % 100) + 1;
  return threshold > roll;
}

// The + 1 keeps the divisor for hit_roll above 0: a byte of 40 gives 40 / 8 + 1 = 6. Only a
// selector other than 0 or 1 costs a draw.
std::int32_t shot_defence(DefenceWord d, Rng& rng) {
  switch (byte_of(d, 0)) {
    case 0: return byte_of(d, 2) / 8 + 1;
    case 1: return byte_of(d, 1) / 8 + 1;
    default: return drawn_defence(rng);
  }
}

std::int32_t melee_defence(DefenceWord d, Rng& rng) {
  switch (byte_of(d, 0)) {
    case 0: return byte_of(d, 1) / 32 + 1;
    case 1: return byte_of(d, 1) / 8 + 1;
    default: return drawn_defence(rng);
  }
}

std::uint8_t damage(const WeaponTable& table, std::size_t row, std::uint8_t distance, Rng& rng) {
  const auto& r = table.rows[row];
  const std::uint8_t g = static_cast<std::uint8_t>(distance * 8);
  if (r.size() <= g) return 0;
  // Each distance owns eight entries: distance 2 starts at 16 and picks from 16 to 23. A row that
  // ends before its group returns 0 above without a draw.
  const std::size_t index = (rng.next() & 7) | g;
  return index < r.size() ? static_cast<std::uint8_t>(r[index]) : 0;
}

Puff impact_puff(std::uint8_t sx, std::uint8_t sy, Rng& rng) {
  const auto shift = [&](std::uint8_t at) {
    // Moves by -24 to 23. The signed byte keeps a step below 0 negative, so 10 - 24 = -14 clamps
    // to 0; from offsets up to 95 the sum is at most 118 and still fits.
    const std::int32_t moved = static_cast<std::int8_t>(static_cast<std::uint8_t>(at + rng.next() % 48 - 24));
    return static_cast<std::uint8_t>(std::clamp(moved, 0, 95));
  };
  Puff p;
  p.frame = static_cast<std::uint8_t>(rng.next() % 3);
  p.sx = shift(sx);
  p.sy = shift(sy);
  return p;
}

std::int32_t range_tiles(const world::Pos& a, const world::Pos& b) {
  const double dx = (static_cast<double>(b.x) - a.x) * world::FINE + (b.sx - a.sx);
  const double dy = (static_cast<double>(b.y) - a.y) * world::FINE + (b.sy - a.sy);
  // The division cuts off the fraction, so anything short of a full tile is range 0.
  return core::arith::hypot_i32(dx, dy) / world::FINE;
}

bool keeps_shooting(std::uint8_t weapon, std::int32_t distance) {
  switch (weapon) {
    case 1:
    case 3: return distance < 5;
    case 2: return distance < 3;
    case 9: return distance < 2;
    case 10: return distance < 4;
    default: return false;
  }
}

bool from_front(std::uint8_t a, std::uint8_t b) {
  // The difference wraps as a signed byte and its size alone counts, so swapping a and b changes
  // nothing: 1 and 5 differ by 4 and pass, 0 and 7 do not.
  const auto d = static_cast<std::int8_t>(static_cast<std::uint8_t>(a - b));
  const std::int32_t abs = d < 0 ? -std::int32_t{d} : d;
  return abs >= 2 && abs <= 6;
}

Shot shoot(const WeaponTable& hit, const WeaponTable& damage_table, std::uint8_t weapon, std::uint8_t firearms,
           DefenceWord defence, std::uint8_t distance, std::uint8_t sx, std::uint8_t sy, Rng& rng) {
  Shot s;
  const std::int32_t d = shot_defence(defence, rng);
  const auto row = shot_row(weapon);
  // A weapon without a row gets product 0 and always misses, with the draws of hit_roll still
  // made.
  const std::int32_t product = row ? (firearms / 8 + 1) * hit_chance(hit, *row, distance) : 0;
  if (hit_roll(product, 1, d, rng)) {
    s.hit = true;
    if (row) s.damage = damage(damage_table, *row, distance, rng);
    // Damage 3 or 4 kills and leaves no puff; any other hit goes on to make one, as a miss does.
    if (s.damage == 3 || s.damage == 4) {
      s.kill = true;
      return s;
    }
  }
  s.puff = true;
  s.at = impact_puff(sx, sy, rng);
  return s;
}

bool melee_hit(const WeaponTable& hit, std::uint8_t kind, std::uint8_t fists, std::uint8_t knives, DefenceWord defence,
               std::uint8_t distance, Rng& rng) {
  // Fists count for kinds 0, 4 and 5, knives for 11; the other kinds have skill 1.
  const std::int32_t skill = kind == 0 || kind == 4 || kind == 5 ? fists / 8 + 1 : kind == 11 ? knives / 8 + 1 : 1;
  const std::int32_t d = melee_defence(defence, rng);
  const auto row = blow_row(kind);
  const std::int32_t chance = row ? hit_chance(hit, *row, distance) : 0;
  return hit_roll(skill * chance, 1, d, rng);
}

BlowResult melee_result(const Cart& cart, std::size_t type, bool landed, bool front, std::uint8_t strength, Rng& rng) {
  const auto& list = cart.types[type].lists[cart_list(landed, front)];
  BlowResult r;
  // The chosen list must not be empty, as its size is the divisor.
  r.index = static_cast<std::uint8_t>(rng.next() % list.size());
  const auto& e = list[r.index];
  r.value = std::uint32_t{e.r1} | std::uint32_t{e.r2} << 8 | std::uint32_t{e.r3} << 16 | std::uint32_t{e.r4} << 24;
  r.limit = e.r5;
  // Limit 5 gives damage 1 to 5; limit 0 gives none and saves the draw. A missed blow may draw
  // damage too, but strength drops only when it landed, and never below 0.
  if (r.limit != 0) r.damage = static_cast<std::uint8_t>(rng.next() % r.limit + 1);
  r.strength = landed ? static_cast<std::uint8_t>(strength > r.damage ? strength - r.damage : 0) : strength;
  return r;
}

LawStats policeman_stats(std::uint8_t kind, Rng& rng) {
  // Grades run to 219 and aim and dodge from 5 to 40, unless the kind is 0 (191, 5 to 30) or 2
  // (255, 15 to 55). The grade then picks the weapon.
  std::uint32_t range = 220, base = 5, spread = 36;
  if (kind == 0) range = 192, spread = 26;
  if (kind == 2) range = 256, base = 15, spread = 41;
  LawStats s;
  s.grade = static_cast<std::uint8_t>(rng.next() % range);
  s.aim = static_cast<std::uint8_t>(base + rng.next() % spread);
  s.dodge = static_cast<std::uint8_t>(base + rng.next() % spread);
  s.weapon = s.grade < 63 ? 9 : s.grade < 159 ? 2 : 1;
  return s;
}

LawStats fbi_agent_stats(std::uint8_t kind, Rng& rng) {
  const std::uint32_t base = kind == 0 ? 80 : kind == 2 ? 128 : 100;
  LawStats s;
  // The highest sum is 127 + 128 = 255, which just fits the byte. Kind 0 ends at 207 and so never
  // gets weapon 3.
  s.grade = static_cast<std::uint8_t>((rng.next() & 127) + base);
  s.aim = static_cast<std::uint8_t>(20 + rng.next() % 36);
  s.dodge = static_cast<std::uint8_t>(20 + rng.next() % 36);
  s.weapon = s.grade < 170 ? 9 : s.grade < 210 ? 2 : 3;
  return s;
}

}  // namespace sim::combat::rules
