/*
 * Checks the range limits of new-game settings, the layout that the single-player factory
 * produces, and the exact text of build errors.
 */
#include "sim/city_gen/new_city/build.hpp"

#include <gtest/gtest.h>

namespace {

using sim::city_gen::new_city::build::BuildError;
using sim::city_gen::new_city::build::NewGameSettings;
using sim::week::population_week::PopulationError;

TEST(NewGameSettings, AccessorsClamp) {
  // The requested gang count is held to 2 through 8, so 0 becomes 2 and 100 becomes 8.
  const std::pair<std::size_t, std::size_t> slots[] = {{0, 2}, {1, 2}, {2, 2}, {3, 3}, {8, 8}, {9, 8}, {100, 8}};
  for (auto [in, want] : slots) {
    NewGameSettings s;
    s.gang_count = in;
    EXPECT_EQ(s.gang_slots(), want) << in;
  }
  const std::array<std::int32_t, 5> in = {0, 51, -3, 7, 50};
  const std::array<std::int32_t, 5> hoods = {2, 50, 2, 7, 50};
  const std::array<std::int32_t, 5> businesses = {1, 50, 1, 7, 50};
  for (std::size_t i = 0; i < in.size(); ++i) {
    NewGameSettings s;
    // One input feeds both fields because their lower limits differ: 0 gives 2 hoods but 1
    // business, while 51 gives 50 of each.
    s.hoods = s.businesses = in[i];
    EXPECT_EQ(s.hoods_count(), hoods[i]) << in[i];
    EXPECT_EQ(s.business_count(), businesses[i]) << in[i];
  }
}

TEST(NewGameSettings, SinglePlayerHasOneHumanSlot) {
  const auto s = NewGameSettings::single_player(3, 2);
  // The second argument is the index left to the human, here 2; passing 4 matches no index, so all
  // four stay computer-run.
  EXPECT_EQ(s.computer, (std::array<bool, 4>{true, true, false, true}));
  EXPECT_EQ(s.opponents, 3);
  EXPECT_EQ(s.gang_slots(), 4u);
  EXPECT_EQ(s.width, 40u);
  EXPECT_EQ(s.height, 32u);
  EXPECT_EQ(NewGameSettings::single_player(0, 4).computer, (std::array<bool, 4>{true, true, true, true}));
  // Undoing these two fields must restore the defaults, which proves the factory changes nothing
  // else.
  NewGameSettings rest = s;
  rest.computer = {};
  rest.opponents = 0;
  EXPECT_EQ(rest, NewGameSettings{});
}

TEST(NewGameSettings, BuildErrorsInTheirDebugForm) {
  EXPECT_EQ((BuildError{BuildError::NoAssets, {}}.debug()), "NoAssets");
  EXPECT_EQ((BuildError{BuildError::NoPrototype, {}}.debug()), "NoPrototype");
  EXPECT_EQ((BuildError{BuildError::NoHq, {}}.debug()), "NoHq");
  EXPECT_EQ((BuildError{BuildError::Population, {PopulationError::NoTemplate, 7}}.debug()),
            "Population(NoTemplate(7))");
  // The number is printed for NoTemplate but dropped here.
  EXPECT_EQ((BuildError{BuildError::Population, {PopulationError::NoAssets, 0}}.debug()), "Population(NoAssets)");
}

}  // namespace
