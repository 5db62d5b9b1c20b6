/*
 * Checks how a window text of file, week and optional tick is parsed, and that a Tracer writes
 * draws to the file only inside that window. The caller brackets each piece of work with a begin
 * call and end, which gets the generator's state. The tracer is told just the week and counts the
 * ticks itself, starting again from 0 in a new week.
 */
#include "sim/core/draw_trace_window.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "sim/core/rng.hpp"
#include "support/scoped.hpp"

namespace {

namespace dtw = sim::core::draw_trace_window;

TEST(DrawTraceWindow, ParsesAFileAWeekAndATick) {
  struct Case {
    std::string_view text;
    std::optional<dtw::Window> want;
  };
  // Colons inside the path survive because the numbers are taken from the end:
  // "/tmp/a:b/t.txt:2:0" is week 2, tick 0. An empty path, a missing number or a negative one
  // gives no window.
  const Case cases[] = {
      {"trace.txt:3", dtw::Window{"trace.txt", 3, std::nullopt}},
      {"trace.txt:3:120", dtw::Window{"trace.txt", 3, 120}},
      {"/tmp/a:b/t.txt:2:0", dtw::Window{"/tmp/a:b/t.txt", 2, 0}},
      {"c:\\t.txt:7", dtw::Window{"c:\\t.txt", 7, std::nullopt}},
      {"trace.txt", std::nullopt},
      {"trace.txt:", std::nullopt},
      {":3", std::nullopt},
      {"trace.txt:x", std::nullopt},
      {"trace.txt:3:x", std::nullopt},
      {"trace.txt:-1", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(dtw::parse(c.text), c.want) << c.text;
}

// A file that cannot be opened reads as empty text, which then fails the checks for expected
// lines.
std::string contents(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Draws of one tick of one week are traced, labelled with their week and
// tick, and nothing before or after it.
TEST(DrawTraceWindow, TracesTheTickOfItsWindowOnly) {
  test_support::TempDir t;
  const auto file = t / "trace.txt";
  sim::core::rng::GameRng rng{0};
  {
    // The inner scope destroys the tracer before the file is read, so the checks do not depend on
    // when it flushes.
    dtw::Tracer tr(dtw::Window{file.string(), 2, 1});
    // Week 2 begins at the third pass, so its tick 1 is the fourth.
    for (std::uint32_t week : {1u, 1u, 2u, 2u, 2u}) {
      tr.begin_tick(week);
      rng.next();
      rng.next();
      tr.end(rng.state);
    }
    EXPECT_TRUE(std::filesystem::exists(file));
    tr.begin_turn(2);
    rng.next();
    tr.end(rng.state);
  }
  const std::string text = contents(file);
  EXPECT_EQ(text.find("week=1"), std::string::npos) << text;
  EXPECT_EQ(text.find("tick=0"), std::string::npos) << text;
  EXPECT_EQ(text.find("tick=2"), std::string::npos) << text;
  // rfind from position 0 tests that the text starts with this line.
  EXPECT_EQ(text.rfind("PORTDR week=2 tick=1 n=0 seed=", 0), 0u) << text;
  EXPECT_NE(text.find("\nPORTDR week=2 tick=1 n=1 "), std::string::npos) << text;
  EXPECT_NE(text.find("\nPORTDR_END week=2 tick=1 draws=2 seed="), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
}

// A week's window holds all its ticks and its weekly turn, labelled with
// the tick after the week's last; a tracer without a window writes nothing.
TEST(DrawTraceWindow, AWeeksWindowHoldsItsTicksAndItsTurn) {
  test_support::TempDir t;
  const auto file = t / "week.txt";
  sim::core::rng::GameRng rng{5};
  {
    dtw::Tracer tr(dtw::Window{file.string(), 1, std::nullopt});
    for (int i = 0; i < 3; ++i) {
      tr.begin_tick(1);
      rng.next();
      tr.end(rng.state);
    }
    tr.begin_turn(1);
    rng.next();
    tr.end(rng.state);
    // A step names no week, yet its draw still falls into week 1's window.
    tr.begin_step();
    rng.next();
    tr.end(rng.state);
    tr.begin_tick(2);
    rng.next();
    tr.end(rng.state);
  }
  const std::string text = contents(file);
  for (const char* want : {"PORTDR week=1 tick=0 n=0 ", "PORTDR week=1 tick=2 n=0 ", "PORTDR_END week=1 tick=3 draws=1"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);  // five draws, five closing lines
  EXPECT_EQ(text.find("week=2"), std::string::npos);

  dtw::Tracer none(std::nullopt);
  none.begin_tick(1);
  rng.next();
  none.end(rng.state);
  EXPECT_FALSE(sim::core::rng::draw_trace_active());
}

}  // namespace
