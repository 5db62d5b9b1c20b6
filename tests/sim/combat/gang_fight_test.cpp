/*
 * Checks the decisions behind a fight between gangs: whether and how an order leads to one, the
 * base odds, how targets are shared out, and the goal record for shooting. No world is built;
 * plain values go in and a small code, list or record comes out, so the tables of cases are the
 * rules to keep. The class of an order type comes from texts.order_fight, which the test fills
 * itself.
 */
#include "sim/combat/gang_fight.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "formats/tables/exe.hpp"
#include "sim/combat/attack/targets.hpp"

namespace {

using namespace sim::combat;
using gang_fight::NO_FIGHT;
using gang_fight::SAME_GANG;

TEST(GangFight, OrderFightClassesAndChoice) {
  formats::tables::exe::ExeTexts texts;
  for (std::size_t h = 0; h < 64; ++h) texts.order_fight[h] = static_cast<std::uint8_t>(h % 4);
  EXPECT_EQ(gang_fight::order_fight(texts, 6), 2);
  EXPECT_EQ(gang_fight::order_fight(texts, 63), 3);
  EXPECT_EQ(gang_fight::order_fight(texts, 64), 0);
  struct Case {
    std::uint32_t a, b, c;
    bool e, f;
    std::uint8_t l;
    bool g;
    std::uint8_t k, h, want;
  };
  // Hood flags 1 and 2 are gangs 1 and 2; order type h has class h % 4.
  const Case cases[] = {
      {1, 2, 2, true, false, 2, false, 0, 4, NO_FIGHT},  // officers near, c another gang
      {1, 2, 15, true, false, 2, false, 0, 4, NO_FIGHT},
      {1, 2, 1, true, false, 2, false, 0, 4, 3},          // officers near but c is a's own gang
      {1, 1, 1, false, false, 0, false, 0, 4, NO_FIGHT},  // the same gang
      {1, 0x21, 1, false, false, 2, false, 0, 4, SAME_GANG},
      {1, 2, 1, false, false, 0, true, 3, 4, 0},          // l 0: r 0 and 1 pass
      {1, 2, 1, false, false, 0, true, 5, 4, 1},
      {1, 2, 1, false, false, 0, false, 0, 0, NO_FIGHT},  // r 2
      {1, 2, 1, false, false, 2, false, 0, 0, 2},
      {1, 2, 1, false, false, 2, true, 3, 9, 0},
      {1, 2, 1, false, false, 2, true, 5, 9, NO_FIGHT},
      {1, 2, 1, false, false, 2, false, 0, 4, 3},         // class 0
      {1, 2, 1, false, false, 2, false, 0, 5, 3},         // class 1
      {1, 2, 1, false, false, 2, false, 0, 6, 0},         // class 2
      {1, 2, 1, false, false, 2, false, 0, 7, NO_FIGHT},  // class 3
      {1, 2, 1, false, false, 3, true, 3, 4, 0},
      {1, 2, 1, false, true, 3, true, 3, 4, NO_FIGHT},
      {1, 2, 1, false, true, 3, false, 0, 5, 4},
      {1, 2, 1, false, true, 3, false, 0, 6, 0},
      {1, 2, 1, false, true, 3, false, 0, 7, NO_FIGHT},
      {1, 2, 1, false, false, 3, false, 0, 5, NO_FIGHT},
      {1, 2, 1, false, true, 1, false, 0, 5, NO_FIGHT},
  };
  // The rows are best read in pairs. 0x21 differs from 1 but counts as gang 1 too, hence
  // SAME_GANG. With g set, at l 0 and 2, k decides: 3 gives 0 where 5 gives 1 or no fight. Without
  // g, at l 2, the class of h decides, except that h 0 gives 2 while h 4, also of class 0, gives
  // 3.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(gang_fight::gang_choice(texts, c.a, c.b, c.c, c.e, c.f, c.l, c.g, c.k, c.h), c.want) << "case " << i;
  }
}

TEST(GangFight, OddsBase) {
  struct Case {
    std::uint8_t a, b, c, d, want;
  };
  // The fourth and fifth rows differ in b alone: raising it from 0 to 2 takes the result from 1 to
  // 0.
  for (const Case c : {Case{0, 0, 0, 0, 2}, Case{5, 1, 0, 40, 3}, Case{14, 0, 200, 0, 3}, Case{3, 0, 200, 40, 1},
                       Case{3, 2, 200, 40, 0}, Case{3, 2, 0, 0, 0}, Case{0, 1, 129, 33, 1}, Case{0, 9, 0, 0, 3}}) {
    EXPECT_EQ(gang_fight::odds_base(c.a, c.b, c.c, c.d), c.want) << int(c.a) << " " << int(c.b);
  }
}

TEST(AttackTargets, DistributeSelectAndTheWeaponGoal) {
  // Entry i is (i + 1) % the first number, so 3 and 4 give 1, 2, 0, 1; a first number of zero
  // gives an empty list.
  EXPECT_EQ(attack::distribute(1, 3), (std::vector<std::size_t>{0, 0, 0}));
  EXPECT_EQ(attack::distribute(3, 4), (std::vector<std::size_t>{1, 2, 0, 1}));
  EXPECT_EQ(attack::distribute(2, 3), (std::vector<std::size_t>{1, 0, 1}));
  EXPECT_TRUE(attack::distribute(0, 3).empty());
  bool flags[14];
  std::fill(std::begin(flags), std::end(flags), true);
  flags[2] = false;
  // Thirteen flags are set but ten indices come back: the list is full at 10, so 11 to 13 are left
  // out.
  EXPECT_EQ(attack::select_targets(flags), (std::vector<std::size_t>{0, 1, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_TRUE(attack::select_targets(std::span<const bool>{}).empty());

  const auto plain = attack::shoot_goal(8, std::nullopt);
  EXPECT_EQ(plain.kind(), 3);
  EXPECT_EQ(plain.u32(0x08), 8u);
  EXPECT_EQ(plain.u16(0x0C), 0);
  const auto aimed = attack::shoot_goal(8, sim::world::goals::Pos{12, -3, 40, 95});
  // The position is packed from 0x0E on: two signed 16-bit values, so -3 keeps its sign, then two
  // single bytes.
  EXPECT_EQ(aimed.i16(0x0E), 12);
  EXPECT_EQ(aimed.i16(0x10), -3);
  EXPECT_EQ(aimed.u8(0x12), 40);
  EXPECT_EQ(aimed.u8(0x13), 95);
  EXPECT_EQ(aimed.u32(0x08), 8u);
}

}  // namespace
