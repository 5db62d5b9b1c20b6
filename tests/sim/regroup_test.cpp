/*
 * Checks the gang rolls and the set-up of person kind 0x19 by replaying their random draws on a
 * second generator with the same seed. The expected values are rebuilt from those draws in the
 * order the code must make them. Comparing the two generators at the end also catches a draw too
 * many or too few.
 */
#include "sim/regroup.hpp"

#include <gtest/gtest.h>

#include "sim/person/person_fx.hpp"

namespace {

using person_fx::after;
using sim::rng::GameRng;

TEST(Person19GangRolls, RowsByLevelAndTheDefaultForComputerGangs) {
  struct Case {
    std::uint8_t level;
    std::array<bool, 4> computer;
    std::array<std::uint8_t, 4> hostility_base, fear_base;
  };
  const Case cases[] = {
      {2, {false, true, false, false}, {180, 118, 180, 180}, {40, 86, 40, 40}},
      {0, {false, false, false, true}, {70, 70, 70, 118}, {100, 100, 100, 86}},
      {1, {}, {120, 120, 120, 120}, {86, 86, 86, 86}},
      {3, {}, {120, 120, 120, 120}, {86, 86, 86, 86}},
      {4, {}, {118, 118, 118, 118}, {86, 86, 86, 86}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(int(k.level));
    GameRng g{2024};
    auto got = sim::regroup::person19_gang_rolls(k.computer, k.level, g);
    GameRng r{2024};
    std::array<std::uint8_t, 8> want{};
    // Draws alternate hostility and fear per gang, while the result holds four hostilities and
    // then four fears. For gang 1, draws 2 and 3 fill entries 1 and 5.
    for (std::size_t i = 0; i < 4; ++i) {
      want[i] = static_cast<std::uint8_t>(k.hostility_base[i] + (r.next() & 31));
      want[4 + i] = static_cast<std::uint8_t>(k.fear_base[i] + (r.next() & 63));
      EXPECT_GE(want[i], k.hostility_base[i]);
      EXPECT_LE(want[i], k.hostility_base[i] + 31);
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(g, r);
  }
}

TEST(Person19Init, DrawOrderAndAttitudesAtMinusOneWithoutWork) {
  person_fx::World fx;
  fx.draws.actor.flags = 2 * 5 + 1;  // look group 5, sex 1
  fx.areas.in = {false, true, false, false};
  auto pw = fx.person_world();
  const std::array<bool, 4> computer = {false, true, false, false};
  GameRng g{99};
  auto p = sim::regroup::person19_init(pw, computer, 2, 150, g);

  // The same civilian description on a twin world gives its draws.
  person_fx::World twin;
  twin.draws.actor.flags = fx.draws.actor.flags;
  twin.areas.in = fx.areas.in;
  auto tw = twin.person_world();
  GameRng r{99};
  auto civ = sim::person::civilian_init(tw, 0x19, r);
  // Skips the face and body draws that follow the civilian part; the animation pick takes the next
  // one and the gang rolls come last, so this order must hold.
  r = after(r, person_fx::ScriptedDraws::FACE + person_fx::ScriptedDraws::BODY);
  std::uint16_t anim = static_cast<std::uint16_t>(fx.list_a[r.next() % 3] * 4);
  auto rolls = sim::regroup::person19_gang_rolls(computer, 2, r);
  EXPECT_EQ(g, r);
  EXPECT_EQ(p.civilian, civ);
  EXPECT_EQ(p.anim, anim);
  EXPECT_EQ(p.body, 5u);
  EXPECT_EQ(p.look, 10);
  EXPECT_EQ(p.sprite_set, 6);
  EXPECT_EQ(p.face, 4);
  EXPECT_EQ(fx.draws.faces, (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{5, 0}}));
  ASSERT_EQ(fx.draws.bodies.size(), 2u);
  EXPECT_EQ(fx.draws.bodies[1], (std::pair<std::uint8_t, std::uint8_t>{5, 0}));
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(p.hostility4[i], rolls[i]);
    EXPECT_EQ(p.fear4[i], rolls[4 + i]);
    // The sum wraps to a byte: for gang 0, hostility 200 and fear 50 give 150 + 200 + 20 - 50 =
    // 320, stored as 64.
    EXPECT_EQ(p.attitude4[i], static_cast<std::uint8_t>(150 + rolls[i] + (i == 1 ? 0 : 20) - rolls[4 + i]));
  }
  // The civilian's own four area tests at (0, 0), then four at (-1, -1).
  ASSERT_EQ(fx.areas.asked.size(), 8u);
  EXPECT_EQ(fx.areas.asked[4], (std::pair<std::int16_t, std::int16_t>{-1, -1}));
}

}  // namespace
