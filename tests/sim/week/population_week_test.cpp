/*
 * Pins the week's population code to exact results: packed attribute words, junction placements
 * and counts of people to create. The random parts run on a GameRng with a known state, so the
 * tests can check how many numbers a call draws as well as what it returns. Where one generator
 * passes through several calls, each result depends on the calls before it. The last test gives
 * the same random inputs to the C++ code and to a Python script and compares the two printouts.
 */
#include "sim/week/population_week.hpp"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "sim/core/rng.hpp"
#include "support/python.hpp"

namespace {

namespace pw = sim::week::population_week;
using sim::core::rng::GameRng;

// Byte 0 is the lowest. Bytes 0 to 3 hold hostility and 4 to 7 fear, so index 4 + k is the fear
// beside hostility k.
std::uint8_t byte(pw::Attributes a, int k) { return static_cast<std::uint8_t>(a >> (8 * k)); }

// The first state from which the first two draws meet the wish.
std::uint32_t state_where(bool (*wish)(std::uint32_t, std::uint32_t)) {
  // The loop has no end of its own, so a wish has to be one that some state can meet.
  for (std::uint32_t s = 0;; ++s) {
    GameRng r{s};
    const std::uint32_t a = r.next(), b = r.next();
    if (wish(a, b)) return s;
  }
}

TEST(PopulationAttributes, BasesOfAKnownOwnerDrawNothing) {
  struct Case {
    bool fix;
    pw::Attributes want;
  };
  const pw::Owner owner{0x04030201, 0x44332211};
  // With fix false the owner's first word fills both halves; with it true the second word,
  // 0x44332211, becomes the upper half. The arguments 50, 10, 20 and 5 have no effect once there
  // is an owner.
  for (const Case& c : {Case{false, 0x0403020104030201}, Case{true, 0x4433221104030201}}) {
    GameRng r{77};
    EXPECT_EQ(pw::attribute_bases_with(r, owner, 50, 10, 20, 5, c.fix), c.want) << c.fix;
    EXPECT_EQ(r.state, 77u);
  }
  GameRng r{77};
  EXPECT_EQ(pw::attribute_bases(r, 0x0A0B0C0D, 1, 2, 3, 4), 0x0A0B0C0D0A0B0C0Du);
  EXPECT_EQ(r.drawn, 0u);
}

TEST(PopulationAttributes, RangesOfZeroAndMinusOneGiveTheBaseAfterTheirDraws) {
  for (std::int32_t range : {0, -1}) {
    GameRng r{5};
    // A remainder by 0 is undefined in C++, so such a range has to be handled apart. The eight
    // draws still happen, which keeps later draws from the same generator in step.
    const auto a = pw::attribute_bases_with(r, std::nullopt, 300, range, 7, range, false);
    EXPECT_EQ(r.drawn, 8u) << range;
    for (int k = 0; k < 4; ++k) {
      // The base is cut to its low byte: 300 - 256 = 44.
      EXPECT_EQ(byte(a, k), 300 % 256) << range;
      EXPECT_EQ(byte(a, 4 + k), 7) << range;
    }
  }
}

TEST(PopulationAttributes, RollsWrapHostilityAndClampFear) {
  struct Case {
    const char* what;
    bool (*wish)(std::uint32_t, std::uint32_t);
    std::uint8_t hostility_base, fear_base, hostility, fear;
  };
  // A roll adds j - 8, with j from 0 to 15. Hostility wraps within its byte: 3 - 8 = -5 is stored
  // as 251, and 250 + 7 = 257 as 1. Fear stops at 0 and 255 instead. Hostility takes the first
  // draw and fear the second.
  const Case cases[] = {
      {"j = 0 on 3 and 3", [](std::uint32_t a, std::uint32_t b) { return a % 16 == 0 && b % 16 == 0; }, 3, 3, 251, 0},
      {"j = 15 on 250", [](std::uint32_t a, std::uint32_t b) { return a % 16 == 15 && b % 16 == 15; }, 250, 250, 1,
       255},
  };
  for (const Case& c : cases) {
    GameRng r{state_where(c.wish)};
    // Only the first pair gets a base, because state_where settles no more than the first two
    // draws.
    const pw::Attributes bases = pw::Attributes{c.hostility_base} | pw::Attributes{c.fear_base} << 32;
    const auto a = pw::roll_attributes(r, bases);
    EXPECT_EQ(byte(a, 0), c.hostility) << c.what;
    EXPECT_EQ(byte(a, 4), c.fear) << c.what;
    EXPECT_EQ(r.drawn, 8u) << c.what;
  }
}

TEST(PopulationJunctions, PlacementsStayOnTheMap) {
  struct Case {
    std::uint32_t w, h, max_x, max_y;
  };
  // The limits are five times the width and height: 40 x 32 gives 200 x 160. A width of 0 has a
  // limit of 1, which leaves x only the value 0.
  for (const Case& c : {Case{40, 32, 200, 160}, Case{30, 20, 150, 100}, Case{0, 3, 1, 15}}) {
    GameRng r{1234};
    for (int i = 0; i < 500; ++i) {
      const auto p = pw::place_junction_in(c.w, c.h, r);
      ASSERT_LT(p.x, c.max_x) << c.w;
      ASSERT_LT(p.y, c.max_y) << c.w;
      ASSERT_TRUE((p.dx == 1 || p.dx == -1) && (p.dy == 1 || p.dy == -1));
    }
    EXPECT_EQ(r.drawn, 8u * 500) << c.w;
  }
  GameRng a{9}, b{9};
  EXPECT_EQ(pw::place_junction(a), pw::place_junction_in(40, 32, b));
}

TEST(PopulationCounts, InformersAndCivilians) {
  std::int32_t pending = 0, step = 0;
  // All calls share pending and step, so their order matters. A count of 1 leaves 2 pending at
  // step 0, the next call only moves the step, and the one after that gives 1 and leaves 1
  // pending.
  EXPECT_EQ(pw::type24_week(4, false, pending, step), 0);
  EXPECT_EQ(pw::type24_week(3, true, pending, step), 0);
  EXPECT_EQ(pw::type24_week(1, true, pending, step), 0);
  EXPECT_EQ(std::pair(pending, step), std::pair(2, 0));
  EXPECT_EQ(pw::type24_week(2, true, pending, step), 0);
  EXPECT_EQ(std::pair(pending, step), std::pair(2, 1));
  EXPECT_EQ(pw::type24_week(2, true, pending, step), 1);
  EXPECT_EQ(std::pair(pending, step), std::pair(1, 2));
  // With the flag false the whole gap up to 3 comes back at once, even with 1 still pending.
  EXPECT_EQ(pw::type24_week(0, false, pending, step), 3);
  EXPECT_EQ(pw::civilians_to_create(10, 4), 6);
  EXPECT_EQ(pw::civilians_to_create(4, 10), 0);
}

// The draws against python3's replay of the generator.
TEST(PopulationDraws, MatchAnLcgReplay) {
  const std::string py = test_support::python_with("sys");
  if (py.empty()) GTEST_SKIP() << "needs python3";
  std::mt19937 seeds(44);
  std::ostringstream script, ours;
  // The replay draws 8 numbers for the junction, 8 for the bases and 8 for the rolls, with
  // hostility and fear taking turns in the last two groups. The C++ calls below have to keep that
  // order.
  script << "import sys\n"
            "def run(s, w, h, hb, hr, fb, fr, bases):\n"
            "    st = [s]\n"
            "    def nx():\n"
            "        st[0] = (st[0] * 214013 + 2531011) & 0xFFFFFFFF\n"
            "        return (st[0] >> 16) & 0x7FFF\n"
            "    d = [nx() for _ in range(8)]\n"
            "    x, y = d[0] % (5 * w), d[1] % (5 * h)\n"
            "    dx, dy = (1 if d[2] & 1 else -1), (1 if d[3] & 1 else -1)\n"
            "    a = lambda v: 44 + v % 8\n    b = lambda v: 40 - v % 14\n    c = lambda v: 56 + v % 14\n"
            "    f = {(-1, -1): (a, c, c, a), (1, -1): (a, b, b, a), (-1, 1): (c, a, a, b), (1, 1): (b, a, a, c)}"
            "[(dx, dy)]\n"
            "    out = [dx, dy, x, y] + [f[i](d[4 + i]) for i in range(4)]\n"
            "    hs, fs = [], []\n"
            "    for k in range(4):\n"
            "        hs.append((hb + nx() % hr) & 255)\n        fs.append((fb + nx() % fr) & 255)\n"
            "    for k in range(4):\n"
            "        j = nx() % 16\n        hs.append((bases[k] + j - 8) & 255)\n"
            "        j = nx() % 16\n        fs.append(min(255, max(0, bases[4 + k] + j - 8)))\n"
            "    print(' '.join(str(v) for v in out + hs + fs + [st[0]]))\n";
  for (int k = 0; k < 30; ++k) {
    // Adding 1 keeps sizes and ranges above 0, where Python's % would raise an error.
    const std::uint32_t s = seeds(), w = 1 + seeds() % 80, h = 1 + seeds() % 64;
    const std::int32_t hb = static_cast<std::int32_t>(seeds() % 100), hr = 1 + static_cast<std::int32_t>(seeds() % 90);
    const std::int32_t fb = static_cast<std::int32_t>(seeds() % 100), fr = 1 + static_cast<std::int32_t>(seeds() % 90);
    std::uint8_t bases[8];
    pw::Attributes packed = 0;
    for (int i = 0; i < 8; ++i) {
      bases[i] = static_cast<std::uint8_t>(seeds());
      // Widening before the shift matters, since bytes 4 to 7 land at bit 32 and above.
      packed |= pw::Attributes{bases[i]} << (i < 4 ? 8 * i : 32 + 8 * (i - 4));
    }
    script << "run(" << s << "," << w << "," << h << "," << hb << "," << hr << "," << fb << "," << fr << ",[";
    for (auto v : bases) script << int{v} << ",";
    script << "])\n";
    GameRng r{s};
    const auto p = pw::place_junction_in(w, h, r);
    ours << p.dx << ' ' << p.dy << ' ' << p.x << ' ' << p.y << ' ' << int{p.first_x} << ' ' << int{p.first_y} << ' '
         << int{p.second_x} << ' ' << int{p.second_y};
    const auto drawn = pw::attribute_bases_with(r, std::nullopt, hb, hr, fb, fr, false);
    const auto rolled = pw::roll_attributes(r, packed);
    // The script gathers all hostility before all fear, so the two results are interleaved here
    // rather than printed one after the other.
    for (int i = 0; i < 4; ++i) ours << ' ' << int{byte(drawn, i)};
    for (int i = 0; i < 4; ++i) ours << ' ' << int{byte(rolled, i)};
    for (int i = 0; i < 4; ++i) ours << ' ' << int{byte(drawn, 4 + i)};
    for (int i = 0; i < 4; ++i) ours << ' ' << int{byte(rolled, 4 + i)};
    // The final state shows up a missing or extra draw even when the printed values agree.
    ours << ' ' << r.state << '\n';
  }
  const auto [rc, out] = test_support::run_output(py + " -c \"" + script.str() + "\"");
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(out, ours.str());
}

}  // namespace
