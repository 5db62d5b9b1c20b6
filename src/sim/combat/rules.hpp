#pragma once
// The pure rules of street fighting: whether a shot or a blow lands, the
// damage it does, the impact puff, whole-tile distances, the shooting
// range, the front test and the combat values of new officers and agents.
// Each rule draws from the generator in a fixed order and keeps no state.
#include <cstdint>
#include <optional>

#include "formats/tables/combat.hpp"
#include "sim/world/pos.hpp"

namespace sim::core::rng {
struct GameRng;
}

namespace sim::combat::rules {

using formats::tables::combat::Cart;
using formats::tables::combat::WeaponTable;
using Rng = core::rng::GameRng;

// The installed tables hold every row these maps name (checked when read).
// The hit and damage row of a weapon type; none for 0, 6, 7, 8 and 12 up.
std::optional<std::size_t> shot_row(std::uint8_t weapon);
// The hit row of a close-combat attack kind; none for 6, 7, 8 and 12 up.
std::optional<std::size_t> blow_row(std::uint8_t kind);

// The one shot at or struck. Byte 0: 0 an officer (byte 1 grade, byte 2
// dodge), 1 a gangster (byte 1 stealth), other: no combat values.
using DefenceWord = std::uint32_t;
constexpr DefenceWord defence_word(std::uint8_t kind, std::uint8_t b1 = 0, std::uint8_t b2 = 0) {
  return DefenceWord{kind} | DefenceWord{b1} << 8 | DefenceWord{b2} << 16;
}

// An officer's or agent's combat values, as kept in the record.
struct LawStats {
  std::uint8_t grade = 0;
  std::uint8_t aim = 0;
  std::uint8_t dodge = 0;
  std::uint8_t weapon = 0;
  bool operator==(const LawStats&) const = default;
};

struct Puff {
  std::uint8_t frame = 0;  // 0..2
  std::uint8_t sx = 0;     // 0..95
  std::uint8_t sy = 0;
  bool operator==(const Puff&) const = default;
};

struct Shot {
  bool puff = false;
  Puff at;
  std::uint8_t damage = 0;  // the damage kind; 3 and 4 kill
  bool hit = false;
  bool kill = false;
  bool operator==(const Shot&) const = default;
};

// One close-combat result: the chosen entry, its value and limit, the
// damage dealt and the strength left.
struct BlowResult {
  std::uint8_t index = 0;
  std::uint32_t value = 0;
  std::uint8_t limit = 0;
  std::uint8_t damage = 0;
  std::uint8_t strength = 0;
  // Lowest byte first: index, value (4 bytes), limit, damage, strength.
  std::uint64_t packed() const;
  bool operator==(const BlowResult&) const = default;
};

// The table value, 0 past the end of the row. The row must exist.
std::int32_t hit_chance(const WeaponTable& hit, std::size_t row, std::uint8_t distance);
// factor = draw % 40 + 80, then roll = draw % 100 + 1: lands when
// a * b * factor / (defence * 100) > roll. Two draws.
bool hit_roll(std::int32_t a, std::int32_t b, std::int32_t defence, Rng& rng);
// 1..32; one draw only for a word of neither kind 0 nor 1.
std::int32_t shot_defence(DefenceWord d, Rng& rng);
std::int32_t melee_defence(DefenceWord d, Rng& rng);
// The damage kind of group `distance` of the row; one draw where the group exists.
std::uint8_t damage(const WeaponTable& table, std::size_t row, std::uint8_t distance, Rng& rng);
Puff impact_puff(std::uint8_t sx, std::uint8_t sy, Rng& rng);
std::int32_t range_tiles(const world::Pos& a, const world::Pos& b);
// Whether a shooter this far from his target stays and shoots again.
bool keeps_shooting(std::uint8_t weapon, std::int32_t distance);
bool from_front(std::uint8_t a, std::uint8_t b);

Shot shoot(const WeaponTable& hit, const WeaponTable& damage_table, std::uint8_t weapon, std::uint8_t firearms,
           DefenceWord defence, std::uint8_t distance, std::uint8_t sx, std::uint8_t sy, Rng& rng);
bool melee_hit(const WeaponTable& hit, std::uint8_t kind, std::uint8_t fists, std::uint8_t knives, DefenceWord defence,
               std::uint8_t distance, Rng& rng);
// The list chosen by (landed, from front) must not be empty.
BlowResult melee_result(const Cart& cart, std::size_t type, bool landed, bool front, std::uint8_t strength, Rng& rng);
// The list a blow of (landed, from front) picks from: A, B, C, D = 0..3.
constexpr std::size_t cart_list(bool landed, bool front) { return (front ? 2u : 0u) + (landed ? 1u : 0u); }

LawStats policeman_stats(std::uint8_t kind, Rng& rng);
LawStats fbi_agent_stats(std::uint8_t kind, Rng& rng);

}  // namespace sim::combat::rules
