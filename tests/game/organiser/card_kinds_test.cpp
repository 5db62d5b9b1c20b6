/*
 * Checks card_kind_of against a table of job types and the card kinds they open, where kind 0
 * means no card.
 */
#include "game/organiser/base/card_kinds.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace game::organiser {
namespace {

TEST(CardKinds, EachJobTypeOpensItsCard) {
  // Kinds 1 to 30 all appear, and only 12 is reached from two types, 0 and 30.
  const std::vector<std::pair<int, int>> rows = {
      {38, 26}, {39, 27}, {40, 28}, {41, 25}, {42, 30}, {43, 29}, {0, 12},  {30, 12}, {1, 8},   {2, 3},   {5, 5},
      {6, 1},   {7, 4},   {8, 7},   {9, 2},   {12, 10}, {14, 9},  {15, 11}, {17, 13}, {18, 15}, {19, 14}, {20, 17},
      {21, 16}, {23, 23}, {24, 19}, {25, 21}, {26, 22}, {27, 18}, {28, 20}, {31, 6},  {36, 24},
      // Types no card shows.
      {3, 0}, {4, 0}, {10, 0}, {11, 0}, {13, 0}, {16, 0}, {22, 0}, {29, 0}, {32, 0}, {35, 0}, {37, 0}, {44, 0},
      {255, 0}};
  for (const auto& [type, kind] : rows) EXPECT_EQ(card_kind_of(static_cast<std::uint8_t>(type)), kind) << type;
}

}  // namespace
}  // namespace game::organiser
