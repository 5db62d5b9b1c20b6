/*
 * Checks the combat rules one function at a time: table rows, hit chances, defences, damage,
 * puffs, blows and the stats of policemen and agents. Many tests run a second generator from the
 * same seed and repeat the expected draws by hand, so both the result and the number and order of
 * draws are fixed. That matters because the generator is passed from call to call, and one draw
 * more or less shifts whatever follows. shoot() and melee_hit() are tested as chains of the
 * smaller rules, with small tables whose rows are short or empty on purpose.
 */
#include "sim/combat/rules.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim/core/rng.hpp"

namespace {

using namespace sim::combat::rules;
using sim::core::rng::GameRng;
using sim::world::Pos;

// Hit rows 0..6 (row 6 short), damage rows 0..6 (row 4 empty).
WeaponTable hit_table() {
  // The first index is the row from shot_row() or blow_row(), the second the distance in tiles.
  // The uneven lengths give distances that run past a row.
  WeaponTable t;
  t.rows = {{90, 80}, {70, 60, 50}, {100, 100, 100}, {40}, {60, 50}, {30, 30}, {}};
  return t;
}

WeaponTable damage_table(std::int32_t kind) {
  WeaponTable t;
  // With the same value in all places the drawn entry does not matter, only whether a draw is
  // made. Sixteen entries make two groups of 8, for distances 0 and 1.
  t.rows.assign(7, std::vector<std::int32_t>(16, kind));
  t.rows[4].clear();
  return t;
}

TEST(CombatRules, RowMaps) {
  const std::optional<std::size_t> none;
  const std::optional<std::size_t> shots[] = {none, 2, 3, 1, 5, 5, none, none, none, 0, 0, 6, none, none};
  for (std::size_t w = 0; w < std::size(shots); ++w) EXPECT_EQ(shot_row(static_cast<std::uint8_t>(w)), shots[w]) << w;
  EXPECT_EQ(shot_row(255), none);
  // The two maps differ at 0, where a shot has no row but a blow uses row 4.
  const std::optional<std::size_t> blows[] = {4, 2, 3, 1, 5, 5, none, none, none, 0, 0, 6, none};
  for (std::size_t k = 0; k < std::size(blows); ++k) EXPECT_EQ(blow_row(static_cast<std::uint8_t>(k)), blows[k]) << k;
}

TEST(CombatRules, HitChancePastTheRowIsZero) {
  const WeaponTable t = hit_table();
  EXPECT_EQ(hit_chance(t, 1, 2), 50);
  // Row 1 has three entries, so distance 3 is the first one past its end.
  EXPECT_EQ(hit_chance(t, 1, 3), 0);
  EXPECT_EQ(hit_chance(t, 6, 0), 0);
}

TEST(CombatRules, DefencesAndTheirDraws) {
  struct Case {
    DefenceWord word;
    std::int32_t shot, blow;  // 0: drawn
  };
  // Full stats of 255 give 32 and 0 gives 1, in line with v / 8 + 1; 7 still gives 1. An officer's
  // grade against blows is coarser: 255 gives 8, as 255 / 32 + 1 does.
  const Case cases[] = {
      {defence_word(0, 255, 0), 1, 8},    // officer: dodge for shots, grade for blows
      {defence_word(0, 0, 255), 32, 1},
      {defence_word(1, 255, 0), 32, 32},  // gangster: stealth both times
      {defence_word(1, 7, 200), 1, 1},
      {defence_word(5, 255, 255), 0, 0},
  };
  for (const Case& c : cases) {
    GameRng rng{1234};
    GameRng ref = rng;
    const std::int32_t s = shot_defence(c.word, rng);
    const std::int32_t b = melee_defence(c.word, rng);
    if (c.shot != 0) {
      EXPECT_EQ(s, c.shot);
      EXPECT_EQ(b, c.blow);
      EXPECT_EQ(rng.drawn, 0u);
    } else {
      // Class 5 has no stat to go by: its defence is drawn from 1 to 4, and anew for each call, so
      // the shot and the blow may differ.
      EXPECT_EQ(s, static_cast<std::int32_t>(ref.next() & 3) + 1);
      EXPECT_EQ(b, static_cast<std::int32_t>(ref.next() & 3) + 1);
      EXPECT_EQ(rng.drawn, 2u);
    }
  }
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    GameRng rng{seed};
    const std::int32_t v = shot_defence(defence_word(9), rng);
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 4);
  }
}

TEST(CombatRules, HitRollMakesBothDraws) {
  // threshold = a * b * (80..119) / (d * 100) against 1..100.
  for (std::uint32_t seed = 0; seed < 300; ++seed) {
    GameRng rng{seed}, ref{seed};
    const std::int32_t factor = static_cast<std::int32_t>(ref.next() % 40) + 80;
    const std::int32_t roll = static_cast<std::int32_t>(ref.next() % 100) + 1;
    // With factor 80 the threshold is 50 * 3 * 80 / 200 = 60. The comparison is strict, so rolls 1
    // to 59 land and 60 misses.
    EXPECT_EQ(hit_roll(50, 3, 2, rng), 50 * 3 * factor / 200 > roll) << seed;
    EXPECT_EQ(rng.state, ref.state);
  }
  GameRng rng{7};
  EXPECT_FALSE(hit_roll(0, 100, 1, rng));  // a chance of 0 never lands
  EXPECT_TRUE(hit_roll(100, 100, 1, rng));  // 80 * 100 > 100
  // The hopeless roll made its two draws as well; skipping them would shift later results.
  EXPECT_EQ(rng.drawn, 4u);
}

TEST(CombatRules, ShootDrawOrder) {
  struct Case {
    std::uint8_t weapon;
    DefenceWord defence;
    std::uint8_t distance;
    std::int32_t kind;  // every damage entry
    std::uint64_t draws;
    bool hit, kill;
  };
  // Weapon 2 (row 3) at distance 0: chance 40, firearms 255 gives 32 * 40 =
  // 1280 against defence 1: always lands. Weapon 0 never lands.
  const Case cases[] = {
      {0, defence_word(1), 0, 1, 5, false, false},       // no row: factor, roll, puff
      {0, defence_word(5), 0, 1, 6, false, false},       // drawn defence first
      {2, defence_word(1), 0, 1, 6, true, false},        // landed, damage draw, puff
      {2, defence_word(1), 0, 3, 3, true, true},         // a kill: no puff
      {2, defence_word(5), 0, 4, 4, true, true},
      {3, defence_word(1), 2, 3, 5, true, false},        // row 1 past its group: no damage draw
  };
  for (const Case& c : cases) {
    WeaponTable hit = hit_table();
    hit.rows[1] = {1000, 1000, 1000};
    GameRng rng{99};
    const Shot s = shoot(hit, damage_table(c.kind), c.weapon, 255, c.defence, c.distance, 48, 48, rng);
    EXPECT_EQ(rng.drawn, c.draws) << int(c.weapon) << " " << c.kind;
    EXPECT_EQ(s.hit, c.hit);
    EXPECT_EQ(s.kill, c.kill);
    // A shot that does not kill leaves a puff, whether it missed or landed.
    EXPECT_NE(s.puff, s.kill);
  }
}

TEST(CombatRules, DamageGroupsWrapAt32Tiles) {
  WeaponTable t;
  t.rows.assign(1, std::vector<std::int32_t>(256));
  // Entry i holds the number of its group of 8, so the value returned tells which group was used,
  // whatever the draw. 256 entries make 32 groups: distance 32 falls back to group 0 and 33 to
  // group 1.
  for (std::size_t i = 0; i < 256; ++i) t.rows[0][i] = static_cast<std::int32_t>(i / 8);
  for (std::uint8_t d : {std::uint8_t{0}, std::uint8_t{31}, std::uint8_t{32}, std::uint8_t{33}}) {
    GameRng rng{5};
    EXPECT_EQ(damage(t, 0, d, rng), d % 32) << int(d);
    EXPECT_EQ(rng.drawn, 1u);
  }
  GameRng rng{5};
  t.rows[0].resize(20);  // group 2 starts at 16: the draw may land past the end
  // Entries 16 to 19 still hold 2, while 20 to 23 are gone; a draw landing there must not read
  // past the row.
  for (int k = 0; k < 50; ++k) EXPECT_LE(damage(t, 0, 2, rng), 2);
  EXPECT_EQ(rng.drawn, 50u);
  EXPECT_EQ(damage(t, 0, 3, rng), 0);  // no group: no draw
  EXPECT_EQ(rng.drawn, 50u);
}

TEST(CombatRules, ImpactPuffStaysOnTheTile) {
  for (std::uint32_t seed = 0; seed < 500; ++seed) {
    for (std::uint8_t at : {std::uint8_t{0}, std::uint8_t{48}, std::uint8_t{90}}) {
      GameRng rng{seed}, ref{seed};
      const Puff p = impact_puff(at, at, rng);
      // The frame is drawn first, then x, then y.
      EXPECT_EQ(p.frame, ref.next() % 3);
      // The shift runs from -24 to 23. From 90 it could reach 113, which is held at 95, the last
      // position on the tile; from 0 the negative shifts end at 0.
      const int sx = std::clamp(at + static_cast<int>(ref.next() % 48) - 24, 0, 95);
      const int sy = std::clamp(at + static_cast<int>(ref.next() % 48) - 24, 0, 95);
      EXPECT_EQ(p.sx, sx);
      EXPECT_EQ(p.sy, sy);
    }
  }
}

TEST(CombatRules, KeepsShootingAndFront) {
  struct Range {
    std::uint8_t weapon;
    std::int32_t closer_than;  // 0: never
  };
  for (const Range r : {Range{1, 5}, Range{3, 5}, Range{2, 3}, Range{9, 2}, Range{10, 4}, Range{4, 0}, Range{0, 0},
                        Range{11, 0}}) {
    // The limit itself is outside: weapon 1 goes on at distance 4 and stops at 5.
    for (std::int32_t d = 0; d < 8; ++d) EXPECT_EQ(keeps_shooting(r.weapon, d), d < r.closer_than) << int(r.weapon);
  }
  EXPECT_FALSE(keeps_shooting(1, INT32_MAX));
  struct Facing {
    std::uint8_t a, b;
    bool front;
  };
  // Directions form a ring of 8, so 0 and 7 are neighbours. The front begins two steps apart: 6
  // and 0 count, 7 and 0 do not.
  for (const Facing f : {Facing{0, 7, false}, Facing{7, 0, false}, Facing{0, 4, true}, Facing{3, 3, false},
                         Facing{0, 1, false}, Facing{0, 2, true}, Facing{6, 0, true}, Facing{1, 0, false}}) {
    EXPECT_EQ(from_front(f.a, f.b), f.front) << int(f.a) << " " << int(f.b);
  }
}

TEST(CombatRules, MeleeHitSkillAndDraws) {
  // Kind 0 (row 4, 60 at distance 0) with fists 255: 32 * 60 lands on any
  // defence; kind 6 has no row and never lands; kind 3 (row 1) uses no skill.
  WeaponTable t = hit_table();
  GameRng rng{3};
  EXPECT_TRUE(melee_hit(t, 0, 255, 0, defence_word(1, 0), 0, rng));
  EXPECT_EQ(rng.drawn, 2u);
  EXPECT_FALSE(melee_hit(t, 6, 255, 255, defence_word(7), 0, rng));
  // Three draws on top of the first two: class 7 draws its defence, and the hit roll is made even
  // though kind 6 has no row.
  EXPECT_EQ(rng.drawn, 5u);
  EXPECT_FALSE(melee_hit(t, 11, 0, 255, defence_word(0), 0, rng));  // row 6 empty: never lands
  EXPECT_EQ(rng.drawn, 7u);
  t.rows[6] = {100};
  GameRng a{11}, b{11};
  // Kind 11 takes the second skill: 255 gives 32, times the 100 just put in row 6. Fists are 0
  // here, so using them would give a factor of 1.
  EXPECT_EQ(melee_hit(t, 11, 0, 255, defence_word(0, 0), 0, a), hit_roll(32 * 100, 1, 1, b));
  // Both skills are 255, yet the factor stays 1. The generators carry on from the call above, so
  // this also fails if that one drew a different number of times.
  EXPECT_EQ(melee_hit(t, 3, 255, 255, defence_word(0, 0), 0, a), hit_roll(1 * 70, 1, 1, b));
}

TEST(CombatRules, MeleeResult) {
  using formats::tables::combat::CartResult;
  Cart cart;
  cart.types.resize(2);
  cart.types[1].lists[cart_list(true, false)] = {CartResult{0x11, 0x22, 0x33, 0x44, 5}};
  cart.types[1].lists[cart_list(false, true)] = {CartResult{1, 0, 0, 0, 0}, CartResult{2, 0, 0, 0, 0}};
  for (std::uint32_t seed = 0; seed < 50; ++seed) {
    GameRng rng{seed}, ref{seed};
    const BlowResult r = melee_result(cart, 1, true, false, 2, rng);
    EXPECT_EQ(rng.drawn, 2u);
    // The choice of a result takes a draw even from a list of one.
    ref.next();
    const std::uint8_t dealt = static_cast<std::uint8_t>(ref.next() % 5 + 1);
    // Starting at strength 2, a blow of 1 leaves 1 and blows of 2 to 5 leave 0; without the floor
    // the byte would wrap.
    const std::uint8_t left = dealt >= 2 ? 0 : static_cast<std::uint8_t>(2 - dealt);  // floored at 0
    // From the low byte up: 0, then the five CartResult fields, then the damage dealt in byte 6
    // and the strength left in byte 7.
    EXPECT_EQ(r.packed(), 0x05'4433'2211'00ull | std::uint64_t{dealt} << 48 | std::uint64_t{left} << 56);
    EXPECT_EQ(r.strength, left);

    GameRng m{seed}, mref{seed};
    const BlowResult n = melee_result(cart, 1, false, true, 9, m);
    EXPECT_EQ(m.drawn, 1u);  // limit 0: one draw, no damage
    EXPECT_EQ(n.index, mref.next() % 2);
    EXPECT_EQ(n.value, n.index + 1u);
    EXPECT_EQ(n.damage, 0);
    EXPECT_EQ(n.strength, 9);
  }
}

TEST(CombatRules, OfficerAndAgentStats) {
  struct Case {
    bool fbi;
    std::uint8_t kind;
    int lo, hi;  // grades
  };
  // The policemen's ranges start at 0 and differ in width; the agents' are all 128 wide with
  // different starts, such as 80 to 207.
  for (const Case c : {Case{false, 0, 0, 191}, Case{false, 2, 0, 255}, Case{false, 1, 0, 219}, Case{true, 0, 80, 207},
                       Case{true, 2, 128, 255}, Case{true, 1, 100, 227}}) {
    int seen_lo = 255, seen_hi = 0;
    for (std::uint32_t seed = 0; seed < 3000; ++seed) {
      GameRng rng{seed * 7919u};
      const LawStats s = c.fbi ? fbi_agent_stats(c.kind, rng) : policeman_stats(c.kind, rng);
      EXPECT_EQ(rng.drawn, 3u);
      seen_lo = std::min<int>(seen_lo, s.grade);
      seen_hi = std::max<int>(seen_hi, s.grade);
      // The weapon follows from the grade without a draw of its own. An agent of kind 0 ends at
      // grade 207, below 210, so he gets 9 or 2 but not 3.
      const std::uint8_t weapon = c.fbi ? (s.grade < 170 ? 9 : s.grade < 210 ? 2 : 3)
                                        : (s.grade < 63 ? 9 : s.grade < 159 ? 2 : 1);
      EXPECT_EQ(s.weapon, weapon);
      if (c.fbi) {
        EXPECT_GE(s.aim, 20);
        EXPECT_LE(s.aim, 55);
      }
    }
    EXPECT_GE(seen_lo, c.lo);
    EXPECT_LE(seen_hi, c.hi);
    // Staying inside the range is not enough: the 3000 seeds must also come within 3 of both ends,
    // which catches a range that is too narrow.
    EXPECT_LE(seen_lo, c.lo + 3);
    EXPECT_GE(seen_hi, c.hi - 3);
  }
  GameRng rng{42}, ref{42};
  const LawStats s = policeman_stats(2, rng);
  // The draws go to grade, aim and dodge in this order. Aim and dodge lie between 15 and 55.
  EXPECT_EQ(s.grade, ref.next() % 256);
  EXPECT_EQ(s.aim, 15 + ref.next() % 41);
  EXPECT_EQ(s.dodge, 15 + ref.next() % 41);
}

// Whole-tile distances against an exact integer square root.
TEST(CombatRules, RangeTilesAgainstIsqrt) {
  if (std::system("python3 -c 'import math; math.isqrt' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not found";
  // Distance counts positions, not tile borders: opposite corners of one tile are about 134 units
  // apart and give 1, while the third pair lies on neighbouring tiles 95 units apart and gives 0.
  const std::vector<std::pair<Pos, Pos>> pairs = {
      {Pos::at(0, 0, 0, 0), Pos::at(0, 0, 95, 95)},     {Pos::at(3, 4, 48, 48), Pos::at(0, 0, 48, 48)},
      {Pos::at(0, 0, 48, 48), Pos::at(1, 0, 47, 48)},   {Pos::at(-5, 7, 10, 90), Pos::at(12, -3, 80, 2)},
      {Pos::at(0, 0, 0, 0), Pos::at(200, 150, 95, 0)},  {Pos::at(10, 10, 0, 0), Pos::at(10, 11, 0, 0)},
      {Pos::at(0, 0, 0, 0), Pos::at(31, 0, 95, 0)},     {Pos::at(7, 2, 33, 66), Pos::at(2, 9, 66, 33)},
  };
  std::string script = "python3 -c 'import math\nfor a,b in [";
  for (const auto& [a, b] : pairs) {
    // A position becomes one number per axis with 96 units to a tile, so tile -5 with offset 10 is
    // -470.
    script += "((" + std::to_string(a.x * 96 + a.sx) + "," + std::to_string(a.y * 96 + a.sy) + "),(" +
              std::to_string(b.x * 96 + b.sx) + "," + std::to_string(b.y * 96 + b.sy) + ")),";
  }
  script += "]: print(math.isqrt((a[0]-b[0])**2+(a[1]-b[1])**2)//96)'";
  std::FILE* p = ::popen(script.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::vector<int> want;
  int v = 0;
  while (std::fscanf(p, "%d", &v) == 1) want.push_back(v);
  ::pclose(p);
  // Must stop the test here: with fewer lines read, want[i] below would run past its end.
  ASSERT_EQ(want.size(), pairs.size());
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_EQ(range_tiles(pairs[i].first, pairs[i].second), want[i]) << i;
    // Swapping the ends must not change the distance.
    EXPECT_EQ(range_tiles(pairs[i].second, pairs[i].first), want[i]) << i;
  }
}

}  // namespace
