/*
 * Checks the new-game setup values: the leader's head and looks, the details handed to city
 * generation, and the texts shown for money and the game summary. The steppers change a plain
 * index and then rebuild face_bits from it, so the tests compare both.
 */
#include "game/shell/setup.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "game/menu/menu_install.hpp"

namespace {

using game::shell::setup::Leader;
using game::shell::setup::Setup;

TEST(Setup, MoneyTexts) {
  struct Case {
    std::int32_t v;
    const char* text;
  };
  // INT32_MIN has no positive counterpart in 32 bits, so its digits cannot come from a plain
  // negation.
  const Case cases[] = {{0, "$0"},        {999, "$999"},       {1000, "$1,000"},      {-1500, "-$1,500"},
                        {6000, "$6,000"}, {1000000, "$1,000,000"}, {INT32_MIN, "-$2,147,483,648"}};
  for (const Case& c : cases) EXPECT_EQ(game::shell::setup::money(c.v), c.text) << c.v;
}

TEST(Setup, ManStepsOverTheHeadsNotOffered) {
  Leader l;
  std::vector<std::uint32_t> seen;
  for (int i = 0; i < 16; ++i) {
    seen.push_back(l.male_face);
    l.step_face(1);
  }
  // Fifteen heads are offered, so the sixteenth entry is the wrap from 24 back to 0.
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{0, 1, 3, 4, 6, 7, 9, 10, 12, 15, 16, 18, 19, 21, 24, 0}));
  l.male_face = 0;
  l.step_face(-1);
  EXPECT_EQ(l.male_face, 24u);
  l.male_face = 15;
  l.step_face(-1);
  EXPECT_EQ(l.male_face, 12u);
  // The low six bits of face_bits hold the head.
  EXPECT_EQ(l.face_bits & 63, 12u);
}

TEST(Setup, WomanStepsWrapAtHerFirstHeadAndFifty) {
  Leader l;
  l.female = true;
  const std::uint32_t first = game::shell::setup::first_female_face();
  l.female_face = first;
  l.step_face(-1);
  // Stepping back from the first head lands on 49, while stepping forward goes through 50 before
  // it wraps.
  EXPECT_EQ(l.female_face, 49u);
  l.step_face(1);
  EXPECT_EQ(l.female_face, 50u);
  l.step_face(1);
  EXPECT_EQ(l.female_face, first);
  EXPECT_EQ(l.face_bits & 63, first & 63);
}

TEST(Setup, LooksCountAndClamp) {
  Leader l;
  l.face_bits = 0xFFFF0005;  // head 5, stray high bits
  l.look = {999, 0};
  l.step_look(1, {4, 6, 2, 4});
  // The counter stops at 999 and does not wrap. Each part takes the remainder by its count and
  // passes the quotient on to the next.
  EXPECT_EQ(l.look[0], 999u);
  // 999 mod 256 = 231: hair 3, then 57: eyes 3, then 9: nose 1, then 4: mouth 0.
  EXPECT_EQ(l.face_bits, 5u | 3u << 6 | 3u << 8 | 1u << 11);
  l.look = {0, 0};
  l.step_look(-1, {0, 0, 0, 0});  // a count of 0 counts as 1
  EXPECT_EQ(l.look[0], 0u);
  EXPECT_EQ(l.face_bits, 5u);
  l.female = true;
  l.step_look(1, {4, 6, 2, 4});
  // The woman has her own counter, the second entry, so the man's stays as it was.
  EXPECT_EQ(l.look, (std::array<std::uint32_t, 2>{0, 1}));
  EXPECT_EQ(l.face_bits, 5u | 1u << 6);
}

TEST(Setup, DetailsMaskTheFaceAndKeepTheNames) {
  Leader l;
  l.first = "Ann";
  l.last = "Bee";
  l.nick = "Cee";
  l.face_bits = 0x18001;
  l.female = true;
  l.name_group = 7;
  l.colour = 3;
  const auto d = l.details();
  // 0x18001 loses bits 15 and 16 and leaves 0x0001. The colour is not part of the details.
  EXPECT_EQ(d, (sim::city_gen::new_game::LeaderDetails{"Ann", "Bee", "Cee", 0x0001, 1, 7}));
  EXPECT_EQ(l.full_name(), "Ann \"Cee\" Bee");
}

TEST(Setup, SummaryLinesAndOutOfRangeValues) {
  const menu_fx::Texts texts;
  game::shell::setup::Setup s;
  EXPECT_EQ(s.summary(), "Game: Normal\n\nScreen: 640x480\nEconomy: Normal\nOpponents: Normal");
  s.objective = 2;
  s.wealth = 250000;
  s.res = 1280;
  s.economy = 7;
  s.opponents = 9;
  // Out-of-range values still give a text: economy 7 reads as Strong, opponents 9 as Random and
  // width 1280 as 1024x768.
  EXPECT_EQ(s.summary(), "Game: Make $250,000\n\nScreen: 1024x768\nEconomy: Strong\nOpponents: Random");
  s.objective = 1;
  s.res = 800;
  EXPECT_EQ(s.summary().substr(0, 21), "Game: Hold 100 blocks");
  s.objective = 9;
  EXPECT_EQ(s.summary().substr(0, 13), "Game: Normal\n");
}

}  // namespace
