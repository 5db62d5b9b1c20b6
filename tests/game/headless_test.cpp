// Headless runs: weeks and ticks through a recording double of the street
// tick and the weekly turn, and the save mode's writing.
#include "game/headless.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/game_dir.hpp"
#include "game/fake_turns.hpp"
#include "game/session.hpp"
#include "support/scoped.hpp"
#include "support/synth_install.hpp"
#include "synth/save.hpp"

namespace {

using game::session::Session;
using game_fx::FakeTurns;

// Member order matters: swap takes fake, so fake is built before it and destroyed after it. The
// print callback holds this, so a copied Rig would still add its lines to the first one.
struct Rig {
  game::crt::StateGuard crt;
  FakeTurns fake;
  game::session::TurnsSwap swap{fake};
  Session s;
  std::vector<std::string> lines;
  game::headless::Print print = [this](std::string_view l) { lines.emplace_back(l); };
};
struct HeadlessRun : ::testing::Test, Rig {};
// The Rig base is built first, then the members in order, so both environment variables are set
// before the test body loads a save.
struct HeadlessSave : test_support::InstallSuite<HeadlessSave>, Rig {
  test_support::ScopedEnv key{"TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT)};
  test_support::ScopedEnv tail{"TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT)};
  formats::GameDir game = formats::GameDir::from_root(dir_->path());
};

TEST_F(HeadlessRun, WeeksPrintTheirBoxesAndStopAtTheGamesEnd) {
  fake.steps = 2;
  game::headless::run_weeks(s, 2, &print);
  EXPECT_EQ(lines, (std::vector<std::string>{"Week 25 has ended. (5 steps, 2 not reproduced yet)",
                                             "Week 25 has ended. (5 steps, 2 not reproduced yet)"}));
  // One call per week run, which makes this the count of weekly turns in all the tests below.
  EXPECT_EQ(fake.hof_calls, 2);
  EXPECT_EQ(fake.declined, 2);  // each box closed
  EXPECT_EQ(fake.ran, (std::vector<std::uint32_t>{0, 1, 0, 1}));  // and processed
  EXPECT_EQ(s.week_box, std::nullopt);
  EXPECT_EQ(fake.ticks, 0);

  lines.clear();
  fake.end_code = 4;
  game::headless::run_weeks(s, 3, &print);
  // Three weeks were asked for, but the first one ends the game: one line is printed and the count
  // rises only from 2 to 3.
  EXPECT_EQ(lines, std::vector<std::string>{"Game over (ending 4)."});
  EXPECT_EQ(fake.hof_calls, 3);
  game::headless::run_weeks(s, 3, nullptr);  // a game that is over runs no turn
  EXPECT_EQ(fake.hof_calls, 3);
}

TEST_F(HeadlessRun, TicksEndTheWeekAndSkipAnOpenBox) {
  fake.week_ticks = 3;
  fake.steps = 1;
  game::headless::run_ticks(s, 2);
  EXPECT_EQ(fake.ticks, 2);
  EXPECT_EQ(fake.hof_calls, 0);
  // The tick count carries over between calls: 2 ticks before and 1 now make the 3 of week_ticks.
  game::headless::run_ticks(s, 1);  // the week's last tick: end, box closed, processed
  EXPECT_EQ(fake.hof_calls, 1);
  EXPECT_EQ(s.week_box, std::nullopt);
  EXPECT_EQ(fake.ran, std::vector<std::uint32_t>{0});

  // An open box holds back all five ticks, so the count stays at 3.
  s.week_box = "left open";
  game::headless::run_ticks(s, 5);
  EXPECT_EQ(fake.ticks, 3);
  // The box is cleared first so that the finished game alone is what stops the next run.
  s.week_box.reset();
  s.phase = game::session::Over{2, 0};
  game::headless::run_ticks(s, 5);
  EXPECT_EQ(fake.ticks, 3);
}

TEST_F(HeadlessSave, SaveModeRunsWeeksThenTicksThenWrites) {
  test_support::TempDir dir;
  // Declared after dir, so the working directory is restored before the temporary folder is
  // removed.
  test_support::ScopedCwd at(dir.path());
  auto bytes = synth::save_bytes({});
  ASSERT_TRUE(bytes) << bytes.error().display();
  dir.write("in.sav", *bytes);
  auto loaded = Session::load(game, (dir.path() / "in.sav").string());
  ASSERT_TRUE(loaded) << loaded.error();

  // The parent folder is never created, which makes the write fail after a valid run.
  const std::string target = (dir.path() / "missing" / "o.sav").string();
  // The number may carry a plus sign: "+2" runs two weeks.
  const std::vector<std::string> args = {"tolvane", "--ticks", "1", "--weeks", "+2", "--save-out", target};
  // The turns double also serves this loaded session, not just the Rig's own s, so the counters
  // still apply.
  auto r = game::headless::save_mode(args, *loaded, target);
  EXPECT_EQ(fake.hof_calls, 2);
  EXPECT_EQ(fake.ticks, 1);
  ASSERT_FALSE(r);  // the folder does not exist: nothing is written
  EXPECT_FALSE(r.error().empty());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));

  // Trailing letters and negative numbers are both refused, so the counters keep their values of 2
  // and 1. The target still lies in the missing folder, so the call fails again.
  const std::vector<std::string> bad = {"tolvane", "--weeks", "2x", "--ticks", "-1", "--save-out", target};
  EXPECT_FALSE(game::headless::save_mode(bad, *loaded, target));
  EXPECT_EQ(fake.hof_calls, 2);  // numbers that do not read count as absent
  EXPECT_EQ(fake.ticks, 1);
  EXPECT_EQ(game::headless::save_target(args), target);
  // The option as last argument has no value after it and so gives no target.
  EXPECT_EQ(game::headless::save_target(std::vector<std::string>{"tolvane", "--save-out"}), std::nullopt);
}

}  // namespace
