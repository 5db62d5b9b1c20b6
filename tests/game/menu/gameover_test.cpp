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
  EXPECT_EQ(game::menu::gameover::restart_args(a, GameOver{5, 8, 3}),
            (Args{"--res", "800x600", "--mute", "--no-intro", "--game-over", "8", "--menu-page", "3", "--hof-rank",
                  "5"}));
  EXPECT_EQ(game::menu::gameover::restart_args(Args{"t", "--menu", "new", "--x"}, std::nullopt), (Args{"--x", "--no-intro"}));
  EXPECT_EQ(game::menu::gameover::restart_args(Args{"t", "--menu", "scenario", "Title", "--x"}, std::nullopt),
            (Args{"--x", "--no-intro"}));
  EXPECT_EQ(game::menu::gameover::restart_args(Args{"t", "--x", "--save"}, std::nullopt), (Args{"--x", "--no-intro"}));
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

// Recording on, the player alone in the game, ranks set by the score
// double; the installation's own table scores 95 down to 15.
std::int32_t fixed_score = 0;
std::int32_t score(const sim::week::game_end::HofInputs&, bool) { return fixed_score; }
std::int32_t none(const sim::world::World&, std::uint32_t) { return 0; }
sim::economy::net_worth::NetWorthParts nothing(sim::world::World&, std::uint32_t) { return {}; }

TEST(GameOver, PagesAndTheRememberedRank) {
  const game::menu::hof::ScopedRecording on(menu_fx::install().root);
  test_support::TempDir user;
  test_support::ScopedCwd cwd(user.path());
  using Figures = game::menu::hof::RecordFigures;
  base::TableSwap<Figures, decltype(Figures::score)> a{&Figures::score, score};
  base::TableSwap<Figures, decltype(Figures::gang_size)> b{&Figures::gang_size, none};
  base::TableSwap<Figures, decltype(Figures::net_worth)> c{&Figures::net_worth, nothing};
  auto w = world_fx::world_of({world_fx::obj(sim::world::object::Class::Gang, 1)});
  w.gang_slots.emplace_back();

  std::optional<std::size_t> kept;
  fixed_score = 90;  // second place
  EXPECT_FALSE(game::menu::gameover::week_end(w, false, 0, kept));
  EXPECT_EQ(kept, 1u);
  fixed_score = 0;  // enters no more
  auto over = game::menu::gameover::week_end(w, true, 8, kept);
  EXPECT_EQ(over, (GameOver{1, 8, 2}));

  fixed_score = 60;  // sixth place, once its old entry is out
  kept.reset();
  EXPECT_EQ(game::menu::gameover::week_end(w, true, 5, kept), (GameOver{5, 5, 3}));
  // Ending 0 leaves the game going.
  EXPECT_FALSE(game::menu::gameover::week_end(w, true, 0, kept));
}

TEST(GameOver, PageZeroWithoutARankAndTheTutorialsEnding) {
  auto w = world_fx::world_of({});
  std::optional<std::size_t> kept;
  w.tutorial = 1;
  EXPECT_EQ(game::menu::gameover::week_end(w, true, 1, kept), (GameOver{std::nullopt, 1, 6}));
  w.tutorial = 0;
  EXPECT_EQ(game::menu::gameover::week_end(w, true, 1, kept), (GameOver{std::nullopt, 1, 0}));
}

}  // namespace
