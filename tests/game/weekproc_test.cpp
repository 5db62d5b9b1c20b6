/*
 * Checks the text and the placement of the box shown while computer gangs take their turns; the
 * first argument of waiting_text is the progress that shortens the list, and a gang not run by the
 * computer is left out.
 */
#include "game/weekproc.hpp"

#include <gtest/gtest.h>

namespace {

using namespace game::weekproc;

std::vector<std::uint8_t> b(std::string_view s) { return {s.begin(), s.end()}; }

TEST(WeekProcBox, ListsTheComputerGangsStillToCome) {
  const std::vector<WaitingGang> gangs = {
      {b("Player"), true, false}, {b("Reds"), true, true}, {b("Blues"), true, true}, {b("Golds"), true, true}};
  EXPECT_EQ(waiting_text(0, gangs), "Waiting for computer gangsters:\n\nReds\nBlues\nGolds");
  EXPECT_EQ(waiting_text(4, gangs), "Waiting for computer gangsters:\n\nReds\nBlues\nGolds");
  EXPECT_EQ(waiting_text(6, gangs), "Waiting for computer gangsters:\n\nBlues\nGolds");
  EXPECT_EQ(waiting_text(8, gangs), "Waiting for computer gangsters:\n");

  std::vector<WaitingGang> out = gangs;
  // A gang no longer alive is skipped, and a name of 25 letters is cut to 20.
  out[2].alive = false;
  out[3].name = b("ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(waiting_text(0, out), "Waiting for computer gangsters:\n\nReds\nABCDEFGHIJKLMNOPQRST");
}

TEST(WeekProcBox, NamesAndPlacement) {
  // Bytes up to the first zero are turned from Latin-1 into UTF-8.
  EXPECT_EQ(text(std::vector<std::uint8_t>{'C', 'a', 'f', 0xE9, 0, 'x'}), "Caf\xC3\xA9");
  EXPECT_EQ(text({}), "");
  EXPECT_EQ(centred(640, 140), 250);
  EXPECT_EQ(centred(141, 140), 0);
  EXPECT_EQ(centred(100, 141), -21);  // rounds down
}

}  // namespace
