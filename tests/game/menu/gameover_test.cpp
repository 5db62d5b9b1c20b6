/*
 * Checks the three steps from a finished week to the restarted menu. week_end turns the world and
 * an ending number into a GameOver of rank, ending and menu page, restart_args turns that into the
 * next run's arguments, and the name lookups supply the texts of an ending. The rank slot called
 * kept belongs to the caller and must outlive the single week, since a later week may have to fall
 * back on it.
 */
#include "game/menu/gameover.hpp"

#include <gtest/gtest.h>

#include "game/menu/hof.hpp"
#include "game/menu/menu_install.hpp"
#include "sim/world/world_fx.hpp"
#include "support/scoped.hpp"

namespace {

using game::menu::gameover::GameOver;
using Args = std::vector<std::string>;

TEST(GameOver, RestartArguments) {
  const Args a = {"tolvane", "--res", "800x600", "--save", "file", "--menu", "load", "file", "--mute"};
  // The program name goes, and so do --save and --menu with their values; --res and --mute stay in
  // their order. GameOver{5, 8, 3} is rank 5, ending 8, page 3.
  EXPECT_EQ(game::menu::gameover::restart_args(a, GameOver{5, 8, 3}),
            (Args{"--res", "800x600", "--mute", "--no-intro", "--game-over", "8", "--menu-page", "3", "--hof-rank",
                  "5"}));
  // How many words go with --menu depends on its first value: "new" stands alone, "scenario" also
  // takes the title after it.
  EXPECT_EQ(game::menu::gameover::restart_args(Args{"t", "--menu", "new", "--x"}, std::nullopt), (Args{"--x", "--no-intro"}));
  EXPECT_EQ(game::menu::gameover::restart_args(Args{"t", "--menu", "scenario", "Title", "--x"}, std::nullopt),
            (Args{"--x", "--no-intro"}));
  // An option at the very end with its value missing is dropped too, without reading past the
  // arguments.
  EXPECT_EQ(game::menu::gameover::restart_args(Args{"t", "--x", "--save"}, std::nullopt), (Args{"--x", "--no-intro"}));
  // Results of an earlier game over are stripped, so they can't pile up over restarts; without a
  // rank no --hof-rank is added.
  EXPECT_EQ(game::menu::gameover::restart_args(Args{"t", "--menu-click", "1,1", "--hof-rank", "2", "--menu-page"},
                                         GameOver{std::nullopt, 3, 0}),
            (Args{"--no-intro", "--game-over", "3", "--menu-page", "0"}));
}

TEST(GameOver, EndingNamesAndTheExtendedEndings) {
  const menu_fx::Texts texts;
  EXPECT_EQ(game::menu::gameover::ending_name(2), "Victory");
  EXPECT_EQ(game::menu::gameover::ending_name(8), "Killed");
  EXPECT_EQ(game::menu::gameover::ending_name(10), "Prison");
  EXPECT_EQ(game::menu::gameover::ending_name(11), "Chair");
  EXPECT_EQ(game::menu::gameover::ending_name(15), "Fled");
  for (std::uint8_t e : {0, 1, 16, 17, 18}) EXPECT_FALSE(game::menu::gameover::ending_name(e)) << int(e);
  // The two lookups don't overlap: the endings 2 to 15 have a name and no extended text.
  for (std::uint8_t e = 2; e <= 15; ++e) EXPECT_FALSE(game::menu::gameover::fan_ending(e)) << int(e);
  auto held = game::menu::gameover::fan_ending(16);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->line1, "Your gang has held at least 60% of the city's businesses for 4 weeks in a row.");
  EXPECT_EQ(held->title, "You Hold the City");
  EXPECT_EQ(held->video, "HoldCity");
  auto lost = game::menu::gameover::fan_ending(17);
  ASSERT_TRUE(lost);
  EXPECT_EQ(lost->line2, "Your gang is finished in this city.");
  EXPECT_EQ(lost->video, "Overrun");
}

// Recording on, the player alone in the game, ranks set by the gang's
// recorded figures; the installation's own table scores 95 down to 15.
// Each full band of blocks, size, net worth and income scores 20, and
// the endings of a win 20 more.
void record(sim::world::World& w, std::uint32_t blocks_and_size, std::uint32_t worth, std::uint32_t income) {
  auto* g = w.obj_mut(0).data.get<sim::world::object::Class::Gang>();
  g->record_blocks = g->record_size = blocks_and_size;
  g->record_net_worth = worth;
  g->record_income = income;
}

TEST(GameOver, PagesAndTheRememberedRank) {
  const game::menu::hof::ScopedRecording on(menu_fx::install().root);
  test_support::TempDir user;
  test_support::ScopedCwd cwd(user.path());
  auto w = world_fx::world_of({world_fx::obj(sim::world::object::Class::Gang, 1)});
  w.gang_slots.emplace_back();
  w.objective_kind = 1;

  std::optional<std::size_t> kept;
  record(w, 2'000'000, 2'000'000, 2'000'000);  // 80: third place
  EXPECT_EQ(sim::week::game_end::hof_score(game::menu::hof::figures_of(w, 0, 0)->in), 80);
  EXPECT_FALSE(game::menu::gameover::week_end(w, false, 0, kept, nullptr));
  // Ranks count from 0, so third place is 2.
  EXPECT_EQ(kept, 2u);
  record(w, 0, 0, 0);  // enters no more
  auto over = game::menu::gameover::week_end(w, true, 8, kept, nullptr);
  // This week made no entry, so the rank 2 comes from kept.
  EXPECT_EQ(over, (GameOver{2, 8, 2}));

  record(w, 2'000'000, 0, 0);  // 40 and the ending's 20: sixth place once its old entry is out
  // With kept emptied, the 5 below can only come from this week's entry. Were the gang's old 80
  // still counted above its new 60, the place would be seventh.
  kept.reset();
  EXPECT_EQ(game::menu::gameover::week_end(w, true, 5, kept, nullptr), (GameOver{5, 5, 3}));
  // Ending 0 leaves the game going.
  EXPECT_FALSE(game::menu::gameover::week_end(w, true, 0, kept, nullptr));
}

TEST(GameOver, PageZeroWithoutARankAndTheTutorialsEnding) {
  auto w = world_fx::world_of({});
  std::optional<std::size_t> kept;
  w.tutorial = 1;
  // A world without gangs yields no rank. Ending 1 still ends the game, though it has no name, and
  // the tutorial flag alone moves the page from 0 to 6.
  EXPECT_EQ(game::menu::gameover::week_end(w, true, 1, kept, nullptr), (GameOver{std::nullopt, 1, 6}));
  w.tutorial = 0;
  EXPECT_EQ(game::menu::gameover::week_end(w, true, 1, kept, nullptr), (GameOver{std::nullopt, 1, 0}));
}

}  // namespace
