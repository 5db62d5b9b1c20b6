/*
 * Checks small behaviour rules that turn random draws into choices. The expected value is worked
 * out from the seed's first draw, or a seed is searched for whose draw leads into the wanted
 * branch. The number of draws matters as much as the result, because one draw too many or too few
 * shifts everything later taken from the same generator. For that reason tests also compare the
 * generator's state or count the draws between two generators.
 */
#include "sim/map/behaviour/rules.hpp"

#include <gtest/gtest.h>

#include <set>

#include "sim/map/path/street_fx.hpp"
#include "sim/core/rng.hpp"

namespace {

using sim::core::rng::GameRng;

// The first draw of a seed.
std::uint32_t first(std::uint32_t seed) { return GameRng{seed}.next(); }

// A seed whose first draw passes the test.
template <class Test>
std::uint32_t seed_where(Test&& test) {
  // There is no upper limit, so the predicate must be one that some first draw satisfies.
  for (std::uint32_t s = 0;; ++s)
    if (test(first(s))) return s;
}

TEST(SmallRules, OneDrawRules) {
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    const std::uint32_t d = first(seed);
    // Every rule gets its own generator with the same seed, so all four see the same draw d. For
    // example, group_moves can give only 8, 10, 12 or 14, and spots_enemy_hood with 10 and 5 is
    // true once d % 63 is at least 6.
    GameRng a{seed}, b{seed}, c{seed}, e{seed};
    EXPECT_EQ(sim::map::behaviour::walks_run(a), (d & 63) == 0);
    EXPECT_EQ(sim::map::behaviour::start_goal_clears_flag(b), (d & 7) == 0);
    EXPECT_EQ(sim::map::behaviour::group_moves(c), (d & 6) + 8);
    EXPECT_EQ(sim::map::behaviour::spots_enemy_hood(e, 10, 5), 10u < 5 + d % 63);
    for (GameRng* r : {&a, &b, &c, &e}) EXPECT_EQ(street_fx::draws_between(GameRng{seed}, *r), 1);
  }
}

TEST(SmallRules, DeathAction) {
  GameRng quiet{3};
  // Action 12 has a fixed answer and must leave the generator untouched; action 0 draws.
  EXPECT_EQ(sim::map::behaviour::death_action(12, quiet), 23);
  EXPECT_EQ(quiet.state, 3u);
  std::set<std::uint8_t> seen;
  for (std::uint32_t seed = 0; seed < 400; ++seed) {
    GameRng r{seed};
    seen.insert(sim::map::behaviour::death_action(0, r));
  }
  EXPECT_EQ(seen, (std::set<std::uint8_t>{23, 24, 25, 26, 28, 29, 30, 31}));  // never 27
}

TEST(SmallRules, GroupSpot) {
  GameRng quiet{3};
  // 56 is neither 24 nor 40, so it is kept without a draw. A spot that clashes is redrawn from the
  // six stripes 8, 24, 40, 56, 72 and 88 until it misses both.
  EXPECT_EQ(sim::map::behaviour::group_spot(quiet, 56, 24, 40), 56);
  EXPECT_EQ(quiet.state, 3u);
  for (std::uint32_t seed = 0; seed < 100; ++seed) {
    GameRng r{seed};
    const std::uint8_t s = sim::map::behaviour::group_spot(r, 24, 24, 40);
    EXPECT_NE(s, 24);
    EXPECT_NE(s, 40);
    EXPECT_EQ((s - 8) % 16, 0);
    // The draws stop at the first free stripe.
    GameRng check{seed};
    int n = 0;
    for (;;) {
      ++n;
      const auto t = static_cast<std::uint8_t>((check.next() % 6) * 16 + 8);
      if (t != 24 && t != 40) break;
    }
    EXPECT_EQ(street_fx::draws_between(GameRng{seed}, r), n);
  }
}

TEST(SmallRules, NearestEnemy) {
  using C = sim::map::behaviour::EnemyCandidate;
  const std::vector<C> list{{5, true, false}, {7, false, true}, {4, true, true}, {4, true, true}, {2, false, true}};
  // Both flags must be set, which rules out index 4 although its 2 is the smallest number. Indexes
  // 2 and 3 tie at 4 and the earlier one wins.
  EXPECT_EQ(sim::map::behaviour::nearest_enemy(list), (std::pair<bool, std::size_t>{true, 2}));
  // A candidate at 10 is already too far, even with both flags set.
  const std::vector<C> far{{10, true, true}, {12, true, true}};
  EXPECT_FALSE(sim::map::behaviour::nearest_enemy(far).first);
  EXPECT_FALSE(sim::map::behaviour::nearest_enemy({}).first);
}

TEST(SmallRules, ResidentIdle) {
  using I = sim::map::behaviour::IdleStep;
  const std::uint32_t stay = seed_where([](std::uint32_t d) { return (d & 7) == 0; });
  const std::uint32_t go = seed_where([](std::uint32_t d) { return (d & 7) != 0; });
  // Step 1 stays when the low three bits of its draw are 0 and otherwise moves to 2. Step 2 draws
  // a wait of 16 to 47 and moves to 3. Step 3 and the unknown step 9, which falls back to 0, share
  // q to show that they draw nothing.
  GameRng a{stay}, b{go}, c{go}, q{1};
  EXPECT_EQ(sim::map::behaviour::resident_idle_step(1, a), (I{1, 0}));
  EXPECT_EQ(sim::map::behaviour::resident_idle_step(1, b), (I{2, 0}));
  EXPECT_EQ(sim::map::behaviour::resident_idle_step(2, c), (I{3, static_cast<std::uint16_t>(16 + (first(go) & 31))}));
  EXPECT_EQ(sim::map::behaviour::resident_idle_step(3, q), (I{4, 0}));
  EXPECT_EQ(sim::map::behaviour::resident_idle_step(9, q), (I{0, 0}));
  EXPECT_EQ(q.state, 1u);
}

TEST(SmallRules, StopIdleAction) {
  using R = std::pair<std::uint8_t, std::uint8_t>;
  GameRng quiet{5};
  EXPECT_EQ(sim::map::behaviour::stop_idle_action(20, 3, 0, 0, false, quiet), (R{20, 3}));
  EXPECT_EQ(sim::map::behaviour::stop_idle_action(19, 8, 0, 0, false, quiet), (R{19, 8}));
  EXPECT_EQ(sim::map::behaviour::stop_idle_action(6, 8, 0, 0, false, quiet), (R{7, 8}));
  EXPECT_EQ(sim::map::behaviour::stop_idle_action(4, 2, 3, 0, true, quiet), (R{2, 2}));
  EXPECT_EQ(sim::map::behaviour::stop_idle_action(4, 2, 3, 0, false, quiet), (R{6, 8}));
  EXPECT_EQ(quiet.state, 5u);
  struct Case {
    std::uint8_t action, set, cls;
    std::uint32_t word;
    std::uint32_t seed;
    R want;
  };
  // A draw with its low six bits clear also has its low three clear, so the two ranges are kept
  // apart: zero8 must not pass as zero64, and high must avoid both.
  const std::uint32_t zero8 = seed_where([](std::uint32_t d) { return (d & 7) == 0 && (d & 63) != 0; });
  const std::uint32_t zero64 = seed_where([](std::uint32_t d) { return (d & 63) == 0; });
  const std::uint32_t low = seed_where([](std::uint32_t d) { return (d & 63) >= 1 && (d & 63) <= 9; });
  const std::uint32_t high = seed_where([](std::uint32_t d) { return (d & 63) > 9 && (d & 7) != 0; });
  // In set 8, zero8 keeps action 3, while high moves 3 to 7 and 7 to 8. In set 2 with class 0,
  // zero64 gives 4 or 5 depending on the word, low gives 5 and high gives 2. Class 5 narrows the
  // chance of 5: low now gives 2.
  const Case cases[] = {
      {3, 8, 0, 0, zero8, {3, 8}},  {7, 8, 0, 0, high, {8, 8}},   {3, 8, 0, 0, high, {7, 8}},
      {1, 2, 0, 0, zero64, {4, 2}}, {1, 2, 0, 1, zero64, {5, 2}}, {1, 2, 0, 0, low, {5, 2}},
      {1, 2, 0, 0, high, {2, 2}},   {1, 2, 5, 0, zero64, {5, 2}}, {1, 2, 5, 0, low, {2, 2}},
  };
  for (const Case& c : cases) {
    GameRng r{c.seed};
    EXPECT_EQ(sim::map::behaviour::stop_idle_action(c.action, c.set, c.cls, c.word, false, r), c.want)
        << int{c.action} << " " << int{c.set} << " " << int{c.cls};
    EXPECT_EQ(street_fx::draws_between(GameRng{c.seed}, r), 1);
  }
}

}  // namespace
