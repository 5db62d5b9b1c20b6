// Headless runs: weeks and ticks of the real street tick and weekly turn on
// small worlds and synthetic saves, and the save mode's writing.
#include "game/loop/headless.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "formats/game_dir.hpp"
#include "game/session/hof_calls.hpp"
#include "game/session/session.hpp"
#include "game/session/small_session.hpp"
#include "sim/gangs/gang_merger.hpp"
#include "support/scoped.hpp"
#include "support/synth_install.hpp"
#include "synth/save.hpp"

namespace {

using game::session::Session;

// A loaded game that goes on: every gang at odds with every other and with
// cash to spare.
void goes_on(sim::world::World& w) {
  // Two causes that end a game are kept away here: the tests below provoke them with zeroed
  // stances (ending 2) and with a cash of -1 (ending 9). With both ruled out at the start, a test
  // can count on getting the number of weeks it asks for.
  game_fx::at_odds(w);
  for (std::uint32_t i = 0; i < w.gang_slots.size(); ++i) game_fx::gang(w, i).cash = 100000;
}

// The ticks the session's clock has counted since its counter read `from`.
std::uint32_t ticks_since(const Session& s, std::uint8_t from) {
  // The subtraction is done in int, so after the counter wraps the difference is negative and the
  // cast brings it back: from 250 to 4 gives -246, which becomes 10. The result holds only for
  // spans under 256 ticks.
  return static_cast<std::uint8_t>(s.tick.clock.tick_counter - from);
}

// The order of the members matters: reports is built on s and has to come after it. print captures
// this, so a copied Rig would still write to the lines of the one it was copied from. lines only
// grows, so a test that runs twice clears it in between.
struct Rig {
  game_fx::HofCalls hof;
  Session s = game_fx::small_session();
  game_fx::Reports reports{s};
  std::vector<std::string> lines;
  game::loop::headless::Print print = [this](std::string_view l) { lines.emplace_back(l); };
};
struct HeadlessRun : ::testing::Test, Rig {};
// Members are set up in the order they stand, so both environment variables hold the synthetic
// texts before the game folder is opened and before a test loads a save. Rig's own session s is
// not played here; the tests use one loaded from a file.
struct HeadlessSave : test_support::InstallSuite<HeadlessSave>, Rig {
  test_support::ScopedEnv key{"TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT)};
  test_support::ScopedEnv tail{"TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT)};
  formats::GameDir game = formats::GameDir::from_root(dir_->path());
};

TEST_F(HeadlessRun, WeeksPrintTheirBoxesAndStopAtTheGamesEnd) {
  s.world.rules.merger_answer = sim::gangs::gang_merger::ANSWER_ASK;
  // The offer is still waiting for an answer when the first week ends. The run has to get past it
  // without a player, which the check on pending_offer below confirms.
  s.world.week_state.pending_offer = sim::world::MergerOffer{7, 6, 100};
  const std::uint32_t clock = s.tick.clock.clock;
  game::loop::headless::run_weeks(s, 2, &print);
  EXPECT_EQ(lines, (std::vector<std::string>{"Week 1 has ended. (80 steps, 11 not reproduced yet)",
                                             "Week 2 has ended. (80 steps, 11 not reproduced yet)"}));
  EXPECT_EQ(hof.calls, 2);
  EXPECT_FALSE(s.world.week_state.pending_offer);  // the box closed declines it
  const std::vector<std::uint32_t> eight = {0, 1, 2, 3, 4, 5, 6, 7};  // the steps of four gang slots or fewer
  std::vector<std::uint32_t> twice = eight;
  twice.insert(twice.end(), eight.begin(), eight.end());
  // steps() joins the step numbers of all turns in one list, so two weeks of eight steps give 0 to
  // 7 twice. A week that ended without being processed would leave one set out.
  EXPECT_EQ(reports.steps(), twice);  // and processed
  EXPECT_EQ(reports.turns(), 2);
  EXPECT_EQ(s.week_box, std::nullopt);
  EXPECT_EQ(s.tick.clock.clock, clock);  // no tick

  // No rival in a stance toward the player: the game ends.
  lines.clear();
  // All 16 stances of the four gangs go to zero, so no rival is left at odds with the player
  // whichever slot the player holds.
  for (std::uint32_t i = 0; i < 4; ++i)
    for (std::uint32_t j = 0; j < 4; ++j) game_fx::gang(s.world, i).stance[j] = 0;
  // Three weeks are asked for, but the first turn ends the game. The ending is printed in place of
  // that week's line, and hof.calls goes up by one only, from 2 to 3.
  game::loop::headless::run_weeks(s, 3, &print);
  EXPECT_EQ(lines, std::vector<std::string>{"Game over (ending 2)."});
  EXPECT_EQ(hof.calls, 3);
  game::loop::headless::run_weeks(s, 3, nullptr);  // a game that is over runs no turn
  EXPECT_EQ(hof.calls, 3);
  EXPECT_EQ(reports.turns(), 3);
}

TEST_F(HeadlessRun, TicksEndTheWeekAndSkipAnOpenBox) {
  const std::uint8_t clock = s.tick.clock.tick_counter;
  // The small session stands three ticks before the end of its week, so two ticks leave the week
  // open and hof.calls at 0.
  game::loop::headless::run_ticks(s, 2);
  EXPECT_EQ(ticks_since(s, clock), 2u);
  EXPECT_EQ(hof.calls, 0);
  game::loop::headless::run_ticks(s, 1);  // the week's last tick: end, box closed, processed
  EXPECT_EQ(hof.calls, 1);
  EXPECT_EQ(s.week_box, std::nullopt);
  EXPECT_EQ(reports.steps(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));

  // An open box holds back the ticks altogether: five are asked for and the count stays at the 3
  // reached above. The box is put away before the phase changes, so the second half shows that
  // Over stops them by itself.
  s.week_box = "left open";
  game::loop::headless::run_ticks(s, 5);
  EXPECT_EQ(ticks_since(s, clock), 3u);
  s.week_box.reset();
  s.phase = game::session::Over{2, 0};
  game::loop::headless::run_ticks(s, 5);
  EXPECT_EQ(ticks_since(s, clock), 3u);
}

TEST_F(HeadlessSave, SaveModeRunsWeeksThenTicksThenWrites) {
  test_support::TempDir dir;
  test_support::ScopedCwd at(dir.path());
  auto bytes = synth::save_bytes({});
  ASSERT_TRUE(bytes) << bytes.error().display();
  dir.write("in.sav", *bytes);
  auto loaded = Session::load(game, (dir.path() / "in.sav").string());
  ASSERT_TRUE(loaded) << loaded.error();
  goes_on(loaded->world);
  // Rig's reports watches s, so the loaded session needs a watcher of its own, made before the run
  // so that it sees both turns.
  game_fx::Reports seen{*loaded};
  const std::uint8_t clock = loaded->tick.clock.tick_counter;

  const std::string target = (dir.path() / "missing" / "o.sav").string();
  // A plus sign is accepted, so +2 reads as 2. The two turns and the one tick are counted below
  // although the write fails: the game is played first, and a failed write does not take the play
  // back.
  const std::vector<std::string> args = {"tolvane", "--ticks", "1", "--weeks", "+2", "--save-out", target};
  auto r = game::loop::headless::save_mode(args, *loaded, target);
  EXPECT_EQ(hof.calls, 2);
  EXPECT_EQ(seen.turns(), 2);
  EXPECT_EQ(ticks_since(*loaded, clock), 1u);
  ASSERT_FALSE(r);  // the folder does not exist: nothing is written
  EXPECT_FALSE(r.error().empty());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));

  // Neither value is cut down to something usable: 2x is not taken as 2, and -1 is not taken as 1
  // or 0. The call still fails, as the target's folder is still missing.
  const std::vector<std::string> bad = {"tolvane", "--weeks", "2x", "--ticks", "-1", "--save-out", target};
  EXPECT_FALSE(game::loop::headless::save_mode(bad, *loaded, target));
  EXPECT_EQ(hof.calls, 2);  // numbers that do not read count as absent
  EXPECT_EQ(seen.turns(), 2);
  EXPECT_EQ(game::loop::headless::save_target(args), target);
  // An option at the end of the line, with no value after it, gives no target.
  EXPECT_EQ(game::loop::headless::save_target(std::vector<std::string>{"tolvane", "--save-out"}), std::nullopt);
}

struct HeadlessPlay : HeadlessSave {
  test_support::TempDir dir;
  test_support::ScopedCwd at{dir.path()};
  std::optional<Session> played;
  // A failed ASSERT in SetUp keeps the test body from running, so the tests can use played without
  // checking that it holds a session.
  void SetUp() override {
    auto bytes = synth::save_bytes({});
    ASSERT_TRUE(bytes) << bytes.error().display();
    dir.write("in.sav", *bytes);
    auto loaded = Session::load(game, (dir.path() / "in.sav").string());
    ASSERT_TRUE(loaded) << loaded.error();
    played = std::move(*loaded);
    goes_on(played->world);
    // Weeks three ticks long at speed 1 (two at speed 10), from now.
    played->tick.clock.start = played->tick.clock.clock;
    game_fx::week_of(played->tick, 3);
  }
  // timed_run has three outcomes: nothing at all when no timed option reads, a success, or an
  // error. ran tells the first from the other two, and an error is added as a last line, so
  // comparing the lines also catches a failed run. lines is cleared on each call, but frames goes
  // on counting through the whole test.
  std::vector<std::string> run(std::vector<std::string> extra) {
    std::vector<std::string> args = {"tolvane"};
    args.insert(args.end(), extra.begin(), extra.end());
    lines.clear();
    auto r = game::loop::headless::timed_run(args, *played, [this] { ++frames; }, print);
    ran = r.has_value();
    if (r && !*r) lines.push_back("error: " + r->error());
    return lines;
  }
  int frames = 0;
  bool ran = false;
};

TEST_F(HeadlessPlay, PlayWeeksReportEachWeekAndWriteTheLast) {
  const std::string out = (dir.path() / "last.sav").string();
  game_fx::Reports seen{*played};
  auto got = run({"--play-weeks", "3", "--speed", "200", "--play-out", out});
  ASSERT_EQ(got.size(), 3u);
  // The groups are the play-week number, the week counter, the hash, the ticks and the last
  // figure. A repeated group keeps only its last match, so the 24 figures cannot be taken from m
  // and are compared as text below.
  const std::regex line(R"(play-week ([123]): week (\d+) hash ([0-9a-f]{16}) ticks (\d+) \d+\.\d\d s \d+\.\d{3} )"
                        R"(ms CPU/tick, seed 0x[0-9a-f]+, figures( -?\d+){24})");
  std::smatch m;
  std::vector<std::array<std::int32_t, 24>> turn_figures;
  // Step reports and turn reports arrive in one list. The entries without a step are the turns,
  // one for each week.
  for (const auto& r : seen.seen)
    if (!r.step) turn_figures.push_back(r.report.figures);
  ASSERT_EQ(turn_figures.size(), 3u);
  for (int w = 0; w < 3; ++w) {
    ASSERT_TRUE(std::regex_match(got[w], m, line)) << got[w];
    EXPECT_EQ(m[1], std::to_string(w + 1));
    EXPECT_EQ(m[2], std::to_string(1 + w));  // a load starts the counter at 0
    EXPECT_EQ(m[4], "1");  // 200 plays at 10: the week ends on its second tick, not counted
    // Each line ends with its turn's figures.
    std::string figures;
    for (const std::int32_t f : turn_figures[std::size_t(w)]) figures += base::cat(" ", f);
    EXPECT_TRUE(got[w].ends_with("figures" + figures)) << got[w];
  }
  auto bytes = formats::read_file(out, formats::FileKind::save);
  ASSERT_TRUE(bytes);
  // An smatch points into the string it matched, so m has to be read before got is assigned again
  // further down.
  ASSERT_TRUE(std::regex_match(got[2], m, line));
  EXPECT_EQ(base::hex(game::loop::week_hash(*bytes), 16), m[3].str());  // the third week's bytes
  EXPECT_EQ(hof.calls, 3);

  got = run({"--play-weeks", "1", "--speed", "0"});
  ASSERT_EQ(got.size(), 1u);
  ASSERT_TRUE(std::regex_match(got[0], m, line)) << got[0];
  EXPECT_EQ(m[4], "2");  // 0 plays at 1: the third tick ends the week
  EXPECT_EQ(played->world.speed, 1);
  // Zero weeks is still a request that reads: nothing is printed, yet ran is true.
  run({"--play-weeks", "0"});
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(ran);
}

TEST_F(HeadlessPlay, PlayWeeksStopAtTheGamesEnd) {
  // The player in debt ends the game.
  game_fx::gang(played->world, played->player()).cash = static_cast<std::uint32_t>(-1);
  const std::string out = (dir.path() / "last.sav").string();
  // cash is unsigned, so the -1 stored above is its largest value and counts as debt. The week
  // that ends the game still gets its line and its save; then the ending is printed and the other
  // two weeks are not played.
  auto got = run({"--play-weeks", "3", "--play-out", out});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(got[0].starts_with("play-week 1: week 1 hash ")) << got[0];
  EXPECT_EQ(got[1], "Game over (ending 9).");
  EXPECT_TRUE(std::filesystem::exists(out));
  EXPECT_FALSE(played->playing());
}

TEST_F(HeadlessPlay, BenchTurnSaysWhenTheGameEndsFirst) {
  game_fx::gang(played->world, played->player()).cash = static_cast<std::uint32_t>(-1);
  auto got = run({"--bench-turn", "3"});
  // One turn gives three lines: its own times, the early end, and a median taken over the one turn
  // that ran, not over the three asked for.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_TRUE(got[0].starts_with("bench-turn 0: ")) << got[0];
  EXPECT_EQ(got[1], "bench-turn: the game ended after 1 of 3 turns (ending 9)");
  EXPECT_TRUE(std::regex_match(got[2], std::regex(R"(bench-turn median \d+\.\d ms over 1 turns, seed 0x[0-9a-f]+)")))
      << got[2];
}

// Save mode runs what picture mode would time, without a view, and writes
// the game: after --play-weeks the bytes of the last week's line; --bench,
// which draws frames, is refused before anything is played or written.
TEST_F(HeadlessPlay, SaveModeTakesTheTimedRuns) {
  const std::string target = (dir.path() / "out.sav").string();
  const auto save = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = {"tolvane"};
    args.insert(args.end(), extra.begin(), extra.end());
    lines.clear();
    return game::loop::headless::save_mode_with(args, *played, target, print);
  };
  // The play weeks go on from where --weeks stopped: 1 + 2 = 3 turns in all, so play-week 2 ends
  // week 3. That makes one Week line and two play-week lines.
  ASSERT_TRUE(save({"--weeks", "1", "--play-weeks", "2", "--save-out", target}));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Week 1 has ended. (77 steps, 6 not reproduced yet)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(lines[2], m, std::regex("^play-week 2: week 3 hash ([0-9a-f]{16}) "))) << lines[2];
  auto bytes = formats::read_file(target, formats::FileKind::save);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(base::hex(game::loop::week_hash(*bytes), 16), m[1].str());
  EXPECT_EQ(hof.calls, 3);

  // The file from the first call has to go, or the check that the refused call wrote nothing would
  // find it.
  std::filesystem::remove(target);
  const auto refused = save({"--bench", "1", "--weeks", "1", "--save-out", target});
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("--png"), std::string::npos) << refused.error();
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(hof.calls, 3);
  EXPECT_FALSE(std::filesystem::exists(target));

  ASSERT_TRUE(save({"--bench-turn", "1", "--save-out", target}));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("bench-turn 0: ")) << lines[0];
  EXPECT_TRUE(std::filesystem::exists(target));
}

TEST_F(HeadlessPlay, BenchmarksAndTheirPrecedence) {
  // This run ends a week and moves the week counter to 1, which is why the two bench turns below
  // end in weeks 2 and 3. Speed 0 is played as 1, where the third tick ends the week and two are
  // reported.
  auto got = run({"--bench-week", "0"});
  ASSERT_EQ(got.size(), 3u);
  EXPECT_TRUE(std::regex_match(got[0], std::regex(R"(bench-week speed 0: 2 ticks, \d+\.\d{3} s, \d+\.\d{3} ms/tick, )"
                                                  R"(seed 0x[0-9a-f]+)")))
      << got[0];
  EXPECT_TRUE(std::regex_match(got[1], std::regex(R"(bench-week ticks only: \d+\.\d{3} ms/tick, week end \d+\.\d ms)")))
      << got[1];
  EXPECT_TRUE(std::regex_match(got[2], std::regex(R"(bench-week ticks only: \d+\.\d{3} ms CPU/tick)"))) << got[2];
  EXPECT_EQ(played->world.speed, 1);

  // 256 is one more than eight bits can hold and x is no number. Both options count as absent, and
  // that lets --bench-turn run.
  got = run({"--play-weeks", "x", "--bench-week", "256", "--bench-turn", "2"});  // the first two do not read
  ASSERT_EQ(got.size(), 3u);
  ASSERT_EQ(played->week_steps(), 8u);  // one time per step
  // Eight step times are one followed by seven more behind slashes. The character class lets e and
  // - through, so a very small time may be printed as 1e-05.
  const std::regex turn(R"(bench-turn [01]: \d+\.\d ms \(week end \d+\.\d, organiser \d+\.\d, processing \d+\.\d = )"
                        R"(steps [0-9.e-]+(/[0-9.e-]+){7}\), week [23])");
  EXPECT_TRUE(std::regex_match(got[0], turn)) << got[0];
  EXPECT_TRUE(std::regex_match(got[1], turn)) << got[1];
  EXPECT_TRUE(got[0].ends_with("week 2") && got[1].ends_with("week 3")) << got[0] << "\n" << got[1];
  EXPECT_TRUE(std::regex_match(got[2], std::regex(R"(bench-turn median \d+\.\d ms over 2 turns, seed 0x[0-9a-f]+)")))
      << got[2];
  EXPECT_TRUE(run({"--bench-turn", "0"}).empty());
  EXPECT_TRUE(ran);

  // Zero frames still give a line for each speed, with averages of 0 and no division by the frame
  // count going wrong.
  got = run({"--bench", "0"});
  EXPECT_EQ(got, (std::vector<std::string>{"speed  1: tick 0.000 ms (worst 0.0 ms, 0 week ends), frame 0.00 ms",
                                           "speed  2: tick 0.000 ms (worst 0.0 ms, 0 week ends), frame 0.00 ms",
                                           "speed  4: tick 0.000 ms (worst 0.0 ms, 0 week ends), frame 0.00 ms",
                                           "speed  8: tick 0.000 ms (worst 0.0 ms, 0 week ends), frame 0.00 ms",
                                           "speed 10: tick 0.000 ms (worst 0.0 ms, 0 week ends), frame 0.00 ms"}));
  EXPECT_EQ(frames, 0);
  got = run({"--bench", "3"});
  // Three frames at each of five speeds make 15 calls, counted from the 0 left by the run before.
  EXPECT_EQ(frames, 15);
  EXPECT_TRUE(got[4].starts_with("speed 10: tick ")) << got[4];

  // -1 does not read, and --speed is no run of its own, so timed_run has nothing to do and returns
  // nothing.
  EXPECT_TRUE(run({"--bench", "-1", "--speed", "3"}).empty());
  EXPECT_FALSE(ran);
}

}  // namespace

namespace {

// The frame benchmark with hooks that draw a row on chosen frames.
struct FrameBench : ::testing::Test {
  game::gfx::Frame frame{64, 48};
  std::vector<std::string> lines, calls;
  game::loop::headless::Print print = [this](std::string_view l) { lines.emplace_back(l); };
  game::loop::headless::FrameHooks hooks;
  FrameBench() {
    hooks.switch_page = [this](std::uint8_t p) { calls.push_back(base::cat("page ", p)); };
    hooks.cursor = [this](std::int32_t x, std::int32_t y) { calls.push_back(base::cat("cursor ", x, ",", y)); };
    hooks.scroll = [this](std::uint32_t i) { calls.push_back(base::cat("scroll ", i)); };
  }
  // A failed ASSERT_TRUE leaves only this helper and the caller goes on, so a test should check
  // the number of lines before it indexes them.
  void bench(std::vector<std::string> extra, std::uint32_t n, std::optional<game::loop::headless::ViewRect> view = {}) {
    std::vector<std::string> args = {"tolvane"};
    args.insert(args.end(), extra.begin(), extra.end());
    lines.clear();
    calls.clear();
    ASSERT_TRUE(game::loop::headless::bench_frames(args, frame, n, view, hooks, print));
  }
};

TEST_F(FrameBench, NoFramesGiveTheSummaryAlone) {
  // With nothing timed, the first line has no figures after its colon, and the second gives its
  // count as 1, not 0.
  bench({}, 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"bench frame 0: ; worst frame 0.00 ms",
                                             "bench-frames 1: draw 0.00 ms per frame, loop 0.00 ms, 0 frames changed "
                                             "(0.0 rows each on average), present 0.00 ms per frame"}));
  EXPECT_TRUE(calls.empty());
}

TEST_F(FrameBench, ChangedFramesAndRowsAreCounted) {
  // Frames 0 and 2 change three rows and one; 1 and 3 repeat the picture.
  hooks.draw = [this](std::uint32_t i) {
    // Three rows here and one in frame 2 make 4 rows over 2 changed frames, hence the average of
    // 2.0 below. Taken over all 4 frames it would be 1.0.
    if (i == 0) frame.fill(0, 0, 64, 3, 0xFFFFFF);
    if (i == 2) frame.fill(0, 40, 64, 1, 0x123456);
  };
  bench({"--shown", "128x96"}, 4);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(bench frame 0: \d+\.\d\d ms \(draw \d+\.\d\d, present )"
                                                    R"(\d+\.\d\d\); worst frame \d+\.\d\d ms)")))
      << lines[0];
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(bench-frames 4: draw \d+\.\d\d ms per frame, loop \d+\.\d\d )"
                                                    R"(ms, 2 frames changed \(2\.0 rows each on average\), present )"
                                                    R"(\d+\.\d\d ms per frame)")))
      << lines[1];
  // The frame keeps its pixels between calls, so frame 0 fills the same three rows with the colour
  // they already have.
  bench({}, 2);  // nothing changes now; without --shown nothing is presented
  EXPECT_TRUE(lines[1].find(", 0 frames changed (0.0 rows each on average), present 0.00 ms per frame") !=
              std::string::npos)
      << lines[1];
}

TEST_F(FrameBench, SwitchScrollAndPointer) {
  // The pointer starts 25 right and 20 down from the view's corner (10, 20), at (35, 40), and in
  // three frames moves 12 right and 4 down to (47, 44). In each frame the scroll comes before the
  // pointer, and the page switch comes before both, at frame 2 of 4.
  bench({"--bench-switch", "nowhere", "--bench-cursor", "--bench-scroll"}, 2, game::loop::headless::ViewRect{10, 20, 100, 60});
  EXPECT_EQ(calls, (std::vector<std::string>{"scroll 0", "cursor 35,40", "scroll 1", "cursor 39,41", "page 0",
                                             "scroll 2", "cursor 43,42", "scroll 3", "cursor 47,44"}));
  ASSERT_EQ(lines.size(), 3u);  // twice the frames, and the switch frame's line
  EXPECT_TRUE(lines[1].starts_with("bench switch frame: ")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("bench-frames 4: ")) << lines[2];
}

}  // namespace
