/*
 * Fixes the game's random stream and the tools around it: reference draws, a long comparison with
 * a Python script, the range rule of below, the fast 15-bit remainder and the text of the draw
 * trace. A draw advances the 32-bit state and returns bits 16 to 30 of the new one. The trace
 * tests build on the same reference values, starting again from state 0.
 */
#include "sim/core/rng.hpp"

#include <gtest/gtest.h>

#include "base/text.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using sim::core::rng::CrtRng;
using sim::core::rng::GameRng;
using sim::core::rng::Rem15;

std::vector<std::uint32_t> draws(std::uint32_t state, int n) {
  GameRng r{state};
  std::vector<std::uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(r.next());
  return out;
}

TEST(GameRng, ReferenceDraws) {
  EXPECT_EQ(draws(0, 5), (std::vector<std::uint32_t>{38, 7719, 21238, 2437, 8855}));
  GameRng r{0};
  r.next();
  // State 0 leaves just the added constant; 2531011 >> 16 is 38, the first reference draw.
  EXPECT_EQ(r.state, 2531011u);
  EXPECT_EQ(draws(1, 3), (std::vector<std::uint32_t>{41, 18467, 6334}));
  // The C run-time stream of its own runs the same recurrence.
  CrtRng c{1};
  EXPECT_EQ(c.next(), 41u);
  EXPECT_EQ(c.next(), 18467u);
}

// An independent implementation of the recurrence checks long runs.
TEST(GameRng, MatchesAnOutsideImplementation) {
  if (std::system("python3 -c 'pass' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not found";
  for (std::uint32_t seed : {0u, 1u, 12345u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    std::string cmd = "python3 -c 's=" + std::to_string(seed) +
                      "\nfor _ in range(10000):\n s=(s*214013+2531011)%4294967296\n print((s>>16)&32767)'";
    std::FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    GameRng r{seed};
    int lines = 0;
    unsigned v = 0;
    while (std::fscanf(p, "%u", &v) == 1) {
      ASSERT_EQ(r.next(), v) << "seed " << seed << " draw " << lines;
      ++lines;
    }
    ::pclose(p);
    // Without this count a script that stopped early would pass, since the loop ends at the first
    // failed read.
    EXPECT_EQ(lines, 10000);
  }
}

TEST(GameRng, BelowDrawsFirstAndKeepsTheSignRule) {
  GameRng r{0};
  EXPECT_EQ(r.below(1), 0);
  // Even a count of 1, with one possible answer, uses up a draw; skipping it would shift what
  // follows.
  EXPECT_EQ(r.state, 2531011u);
  GameRng a{77}, b{77};
  for (int i = 0; i < 200; ++i) {
    std::int32_t v = a.below(-5);
    // A remainder takes the sign of the draw, which is never negative, so -5 behaves like 5: a
    // draw of 38 gives 3.
    EXPECT_EQ(v, static_cast<std::int32_t>(b.next()) % 5);
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 4);
  }
  GameRng z{5};
  EXPECT_DEATH(z.below(0), "GameRng::below: count 0");
}

TEST(Rem15, MatchesTheRemainderForEveryFifteenBitValue) {
  for (std::uint32_t d : {1u, 2u, 3u, 7u, 255u, 256u, 32767u}) {
    Rem15 r = Rem15::make(d);
    for (std::uint32_t x = 0; x < 32768; ++x) ASSERT_EQ(r.rem(x), x % d) << "x " << x << " d " << d;
  }
  // The multiplier is 2^32 divided by d; for 1 that needs 33 bits, so a 32-bit field would lose
  // it.
  EXPECT_EQ(Rem15::make(1).multiplier, 1ull << 32);
  EXPECT_EQ(Rem15::make(2).multiplier, 1ull << 31);
}

// Every divisor against a sample of values: both ends, the values around
// each multiple's edge and a stride through the range.
TEST(Rem15, MatchesTheRemainderForEveryDivisor) {
  for (std::uint32_t d = 1; d < 32768; ++d) {
    const Rem15 r = Rem15::make(d);
    for (std::uint32_t v : {0u, 1u, d - 1, d, d + 1, 2 * d - 1, 32767u - d, 32766u, 32767u}) {
      // 2 * d - 1 leaves the 15-bit range once d is above 16384, where rem makes no promise.
      if (v > 32767) continue;
      ASSERT_EQ(r.rem(v), v % d) << "v " << v << " d " << d;
    }
    // The start shifts with the divisor, so neighbouring divisors are tried on different values,
    // 32 or 33 each.
    for (std::uint32_t v = d % 97; v < 32768; v += 1021) ASSERT_EQ(r.rem(v), v % d) << "v " << v << " d " << d;
  }
}

TEST(Rem15DeathTest, DivisorOutOfRangeStops) {
  EXPECT_DEATH(Rem15::make(0), "assertion failed: \\(1\\.\\.32768\\)\\.contains\\(&d\\)");
  EXPECT_DEATH(Rem15::make(32768), "assertion failed");
}

TEST(DrawTrace, SiteText) {
  using sim::core::rng::site_text;
  EXPECT_EQ(site_text("/home/a/crates/sim/src/tick/run.rs"), "crates\\sim\\src\\tick\\run.rs");
  // The last "crates" wins, and the separators after it turn into backslashes. Paths without that
  // folder get forward slashes instead.
  EXPECT_EQ(site_text("C:\\b\\crates\\sim\\crates\\sim\\x.rs"), "crates\\sim\\x.rs");
  EXPECT_EQ(site_text("crates/sim/src/a.rs"), "crates/sim/src/a.rs");
  EXPECT_EQ(site_text("src\\sim\\rng.cpp"), "src/sim/rng.cpp");
  EXPECT_EQ(site_text("/srv/tree/src/sim/core/rng.cpp"), "/srv/tree/src/sim/core/rng.cpp");
}

TEST(DrawTrace, LinesAndSummary) {
  using namespace sim::core::rng;
  GameRng r{0};
  r.next();  // closed: prints nothing
  testing::internal::CaptureStderr();
  draw_trace_begin(3, 120);
  EXPECT_TRUE(draw_trace_active());
  draw_trace_set_object(42);
  // Undoes the untraced draw above, so the trace starts at the reference stream.
  r.state = 0;
  // The draw and its __LINE__ must stay on one source line, because the trace reports the line of
  // the call.
  r.next(); const int l1 = __LINE__;
  r.below(10); const int l2 = __LINE__;
  r.next(); const int l3 = __LINE__;
  draw_trace_end(r.state);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(draw_trace_active());
  EXPECT_FALSE(draw_trace().has_value());

  std::string at = " arg=- object=42 site=" + site_text(__FILE__) + ":";
  std::string expected = "PORTDR week=3 tick=120 n=0 seed=00000000 value=38" + at + std::to_string(l1) + "\n" +
                         "PORTDR week=3 tick=120 n=1 seed=00269ec3 value=7719" + at + std::to_string(l2) + "\n" +
                         "PORTDR week=3 tick=120 n=2 seed=1e278e7a value=21238" + at + std::to_string(l3) + "\n" +
                         "PORTDR_END week=3 tick=120 draws=3 seed=d2f65b55\n";
  EXPECT_EQ(err, expected);
}

}  // namespace
