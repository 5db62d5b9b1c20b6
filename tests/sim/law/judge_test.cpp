/*
 * Checks how judges and attorneys are rolled and then turned into civilians. The roll tests replay
 * the expected draws on a second generator of the same seed and compare both generators
 * afterwards, so a missing, extra or reordered draw fails even where the values agree. The later
 * tests feed a fixed start record into a civilian template and check where its values land, how
 * the order serial advances and when the look bytes are written.
 */
#include "sim/law/judge.hpp"

#include <gtest/gtest.h>

#include "sim/people/spawn.hpp"
#include "sim/people/person/person_fx.hpp"

namespace {

namespace j = sim::law::judge;
using person_fx::after;
using sim::core::rng::GameRng;

TEST(JudgeGangRolls, HostilityWrapsFearClampsBalanceFromBoth) {
  struct Case {
    j::CourtParams params;
  };
  for (const j::CourtParams p : {j::CourtParams{100, 56, 20, 30, 5}, j::CourtParams{250, 20, 250, 20, -3},
                                 j::CourtParams{-40, 7, -300, 5, 0}}) {
    // g is used by the code under test and r by the replay: for each of the four gangs one draw
    // for hostility, then one for fear.
    GameRng g{31337}, r{31337};
    const auto got = j::judge_gang_rolls(p, g);
    for (std::size_t k = 0; k < 4; ++k) {
      const std::int32_t l = static_cast<std::int32_t>(r.next()) % p[1];
      const std::int32_t d = static_cast<std::int32_t>(r.next()) % p[3];
      const std::int32_t fear = std::clamp(p[2] + d, 0, 255);
      EXPECT_EQ(got.hostility[k], static_cast<std::uint8_t>(p[0] + l)) << p[0];
      EXPECT_EQ(got.fear[k], fear) << p[0];
      // The balance subtracts the fear after clamping. With {250, 20, 250, 20, -3} and both
      // remainders 10, fear is 260 held to 255 and the balance is 257 - 255 = 2; the unclamped
      // fear would give -3, stored as 253. Hostility wraps instead: 260 is stored as 4.
      EXPECT_EQ(got.balance[k], static_cast<std::uint8_t>(p[0] + p[4] + l - fear)) << p[0];
    }
    EXPECT_EQ(g, r);
  }
  GameRng g{1};
  const auto base100 = j::judge_gang_rolls({100, 56, 0, 1, 0}, g);
  for (auto h : base100.hostility) EXPECT_TRUE(h >= 100 && h <= 155);
}

TEST(JudgeGangRolls, ZeroRangeIsFatalAfterItsDraw) {
  GameRng g{1};
  // A death test runs its statement in a child process, so g does not advance here and the next
  // call starts from the same state.
  EXPECT_DEATH(j::judge_gang_rolls({1, 0, 1, 1, 0}, g), "hostility range 0");
  EXPECT_DEATH(j::judge_gang_rolls({1, 1, 1, 0, 0}, g), "fear range 0");
}

TEST(AttorneyF70, OneDrawBitSevenSet) {
  for (std::uint32_t s = 0; s < 64; ++s) {
    GameRng g{s}, r{s};
    EXPECT_EQ(j::attorney_f70(g), static_cast<std::uint8_t>(r.next() | 0x80));
    EXPECT_EQ(g, r);
  }
}

TEST(CourtPersonStart, DrawOrderForJudgeAndAttorney) {
  for (const std::uint8_t kind : {21, 22}) {
    person_fx::World fx;
    fx.draws.actor.flags = 2 * 6 + 1;  // look group 6, sex 1
    const auto pw = fx.person_world();
    const j::CourtParams params{100, 56, 20, 30, 5};
    GameRng g{4242};
    const auto s = j::court_person_start(pw, kind, params, g);

    // The replay runs on a twin world so that the face requests recorded in fx, checked at the
    // end, come from the call under test alone.
    person_fx::World twin;
    twin.draws.actor.flags = fx.draws.actor.flags;
    const auto tw = twin.person_world();
    GameRng r{4242};
    const auto civ = sim::people::person::civilian_init(tw, kind, r);
    r = after(r, person_fx::ScriptedDraws::FACE + person_fx::ScriptedDraws::BODY);
    const auto anim = static_cast<std::uint16_t>(fx.list_a[r.next() % 3] * 4);
    const auto rolls = j::judge_gang_rolls(params, r);
    EXPECT_EQ(g, r) << int{kind};
    EXPECT_EQ(s.civilian, civ);
    EXPECT_EQ(s.body_second, anim);
    EXPECT_EQ(s.body, 5u);
    EXPECT_EQ(s.hostility, rolls.hostility);
    EXPECT_EQ(s.fear, rolls.fear);
    EXPECT_EQ(s.balance, rolls.balance);
    // Flags 13 with the lowest bit, the sex, cleared.
    EXPECT_EQ(s.look, 12);
    EXPECT_EQ(s.face, 4);
    EXPECT_EQ(fx.draws.faces, (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{6, 1}}));
  }
}

j::CourtStart start() {
  j::CourtStart s;
  // From the low end the fields are 6, 2, 3, 1 and 3 bits wide.
  s.body = 0b101'1'011'10'110101;  // 53, 2, 3, 1, 5
  s.hostility = {1, 2, 3, 4};
  s.fear = {5, 6, 7, 8};
  s.balance = {9, 10, 11, 12};
  s.face = 13;
  s.face_part = 2;
  s.body_second = 300;
  s.look = 2 * 9;
  s.civilian.actor.game_id = 777;
  s.civilian.actor.tick_counter = 3;
  s.civilian.variant = 2;
  return s;
}

TEST(CourtCivilian, FieldsSerialsAndLookBytes) {
  auto tmpl = sim::people::spawn::ctor_civilian(1);
  // Values left in the template's unused slots must be gone from the result, as the zeros expected
  // below show.
  tmpl.base.base.hostility[6] = tmpl.base.base.fear[7] = 99;
  tmpl.base.base.bits_24.v[6] = 0xEE;
  // The serial is used first and then raised, in 16 bits: 0xFFFF goes out as -1 and wraps to 0,
  // which the second civilian takes, leaving 1.
  std::uint16_t serial = 0xFFFF;
  const formats::save::objects::Pos home{12, 7, 30, 40};
  const auto a = j::court_civilian(tmpl, start(), 21, 1, serial, home, true);
  const auto b = j::court_civilian(tmpl, start(), 22, 1, serial, home, false);
  EXPECT_EQ(serial, 1);
  ASSERT_TRUE(a.base.route && b.base.route);
  EXPECT_EQ(a.base.route->head.order_id, -1);  // serial 0xFFFF
  EXPECT_EQ(b.base.route->head.order_id, 0);
  EXPECT_EQ(b.base.route->head.g_79d59c, 1);
  const auto& actor = a.base.base;
  EXPECT_EQ(actor.hostility.v, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 0, 0, 0, 0}));
  EXPECT_EQ(actor.fear.v, (std::array<std::uint8_t, 8>{5, 6, 7, 8, 0, 0, 0, 0}));
  EXPECT_EQ(actor.attitude.v[3], 12);
  EXPECT_EQ(actor.face, 13);
  EXPECT_EQ(actor.face_part, 2);
  EXPECT_EQ(actor.base.sprite, 300);
  EXPECT_EQ(actor.game_id, 777u);
  EXPECT_EQ(actor.tick_counter, 3);
  EXPECT_EQ(a.variant, 2);
  EXPECT_EQ(actor.base.kind, 21);
  EXPECT_EQ(actor.base.pos, home);
  EXPECT_EQ(a.street_kind, 41);
  EXPECT_EQ(b.street_kind, 54);
  EXPECT_EQ(b.base.base.base.kind, 22);
  // 13 bytes with look flag 1: the two look values at 11 and 12.
  EXPECT_EQ(actor.bits_24.v, (std::vector<std::uint8_t>{53, 2, 3, 1, 5, 0, 0, 0, 0, 0, 0, 0, 9}));

  struct Case {
    std::size_t length;
    std::uint8_t flag;
    std::vector<std::uint8_t> want;
  };
  // Look flag 1 needs 13 bytes. With 12 nothing is written, not even the body values, though the
  // old 0xAB bytes are still cleared. Flag 0 fits in 12 and puts 18 / 2 = 9 in the last one.
  for (const auto& k : {Case{12, 1, std::vector<std::uint8_t>(12, 0)},
                        Case{12, 0, {53, 2, 3, 1, 5, 0, 0, 0, 0, 0, 0, 9}}}) {
    auto t = sim::people::spawn::ctor_civilian(0);
    t.base.base.bits_24.v.assign(k.length, 0xAB);
    std::uint16_t s = 5;
    EXPECT_EQ(j::court_civilian(t, start(), 21, k.flag, s, home, true).base.base.bits_24.v, k.want)
        << k.length << " " << int{k.flag};
  }
}

}  // namespace
