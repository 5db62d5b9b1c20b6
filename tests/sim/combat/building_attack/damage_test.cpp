// The damage and loss rules of attacks on buildings.
#include "sim/combat/building_attack/damage.hpp"

#include <gtest/gtest.h>

#include "sim/core/rng.hpp"

namespace {

namespace ba = sim::combat::building_attack;
using formats::save::city::Building;
using sim::core::rng::GameRng;

// The damage kind and the level move separately here. A weaker attack does not lower the kind, so
// kind 3 on a building already at 2 leaves 2, and skill 255 in the second case changes nothing.
TEST(BuildingDamage, FireRuleWithoutDrawAddsByKindToFive) {
  struct Case {
    std::uint8_t kind, old_kind, old_level, skill;
    bool has_skill;
    std::uint8_t new_kind, level;
    std::uint32_t result;
  };
  // The result is the uncapped sum, while the stored level stops at 5: old level 4 plus 4 for a
  // blast returns 8 and stores 5.
  for (auto c : {Case{1, 0, 0, 0, false, 3, 4, 4}, Case{2, 0, 0, 255, true, 2, 3, 3}, Case{3, 0, 0, 0, true, 1, 2, 2},
                 Case{9, 0, 0, 0, false, 1, 2, 2}, Case{3, 2, 0, 0, false, 2, 2, 2}, Case{1, 0, 4, 0, false, 3, 5, 8}}) {
    Building b;
    b.bits_38_a = static_cast<std::uint8_t>(0x10 | c.old_kind);
    // Set beforehand so that the check for exactly 0x40 also proves this bit is cleared.
    b.bits_38_b = 0x0100;
    b.works_weeks = c.old_level;
    GameRng rng{7};
    const GameRng before = rng;
    EXPECT_EQ(ba::damage(b, c.kind, c.has_skill, c.skill, false, rng), c.result) << int(c.kind);
    EXPECT_EQ(b.bits_38_a, 0x10 | c.new_kind) << int(c.kind);  // only the low bits change
    EXPECT_EQ(b.works_weeks, c.level) << int(c.kind);
    EXPECT_EQ(b.bits_38_b, 0x40);
    EXPECT_EQ(rng, before);
  }
}

TEST(BuildingDamage, FireRuleDrawn) {
  Building b;
  GameRng rng{7};
  GameRng copy = rng;
  // With no skill given, 32 takes its place. A roll of 80 gives 80 * 4 * 95 / 10240 = 2, and 81 to
  // 100 give 3.
  const std::int32_t r = static_cast<std::int32_t>(copy.next() % 21 + 80) * 4 * (32 + 63) / 10240;
  EXPECT_EQ(ba::damage(b, 1, false, 0, true, rng), static_cast<std::uint32_t>(r + 1));
  EXPECT_EQ(rng, copy);
}

TEST(BuildingDamage, BusinessRuleCapsAndLossFactors) {
  // The level stops at the value class's cap; one draw for the first form.
  for (std::uint8_t c : {0, 1, 2, 3, 4, 9}) {
    Building b;
    b.works_weeks = 4;
    GameRng rng{3};
    ba::valued_first(b, false, 1, 255, c, false, rng);
    const std::uint8_t cap = c == 1 ? 5 : c < 4 ? 8 : 10;
    EXPECT_EQ(b.works_weeks, cap) << int(c);
    EXPECT_EQ(b.bits_38_a, 3);
  }
  struct Case {
    std::uint8_t kind;
    bool a;
    std::uint32_t factor;
    std::uint8_t new_kind;
  };
  for (auto c : {Case{3, false, 3, 1}, Case{3, true, 1, 1}, Case{2, false, 6, 2}, Case{2, true, 3, 2},
                 Case{1, false, 10, 3}, Case{1, true, 10, 3}}) {
    Building b;
    // Unlike the fire rule, this one overwrites: a smash turns 0x13 into 1, losing both the higher
    // kind and the upper bits.
    b.bits_38_a = 0x13;
    GameRng rng{3};
    const GameRng before = rng;
    EXPECT_EQ(ba::valued_first(b, c.a, c.kind, 32, 0, false, rng), c.factor) << int(c.kind) << c.a;
    EXPECT_EQ(b.bits_38_a, c.new_kind);  // the whole byte
    // The second form without a gang controller draws nothing: (32 + 63 m o) / 630.
    if (c.a) { EXPECT_EQ(rng, before); }
  }
  Building b;
  GameRng rng{3};
  ba::valued_first(b, true, 2, 32, 0, false, rng);
  // Integer division: 1292 / 630 = 2, plus 1 makes level 3.
  EXPECT_EQ(b.works_weeks, (32 + 63 * 2 * 10) / 630 + 1);
}

TEST(BuildingDamage, LossRaiseKeepsTheHigherValue) {
  GameRng rng{11};
  GameRng copy = rng;
  // Between 3047 (roll 80) and 3809 (roll 100), so it replaces the 5 but not the million below.
  const std::int64_t v = std::int64_t{100} * 6 * 4000 * (copy.next() % 21 + 80) / 63000;
  std::int32_t field = 5;
  ba::valued_second(field, 100, 6, 4000, rng);
  EXPECT_EQ(field, v);
  std::int32_t high = 1'000'000;
  ba::valued_second(high, 100, 6, 4000, rng);
  EXPECT_EQ(high, 1'000'000);
}

}  // namespace
