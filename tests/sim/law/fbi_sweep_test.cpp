/*
 * Checks a sweep over four lists of people and their runners by replaying its random draws on a
 * second generator with the same seed. The first draw picks the starting list, the people follow
 * in wrapping list order, and the runners draw last. Comparing the two generators at the end
 * proves that the sweep drew exactly as often as the replay, so an added, missing or reordered
 * draw breaks the test.
 */
#include "sim/law/fbi_sweep.hpp"

#include <gtest/gtest.h>

#include "sim/core/rng.hpp"

namespace {

namespace fs = sim::law::fbi_sweep;
using sim::core::rng::GameRng;

TEST(FbiInvestigationsRest, SweepOrderMarksAndDraws) {
  for (std::uint32_t seed : {1u, 77u, 4242u, 99999u}) {
    std::array<std::vector<fs::SweepPerson>, 4> lists;
    // The entries starting with 11 and 31 are passed over: they get 0x20 added to their first flag
    // byte and use no draw. The others draw once each.
    lists[0] = {{0, {}, 300}, {11, {1, 2, 3, 4}, 300}};
    lists[1] = {{31, {}, 0}, {32, {}, 199}};
    lists[2] = {{5, {}, 264}};
    lists[3] = {};
    const std::array<std::vector<fs::Runner>, 4> runners{
        std::vector<fs::Runner>{{9, 1, 28, {40, 20, 40}}, {0, 0, 27, {0, 0, 0}}}, {}, {},
        std::vector<fs::Runner>{{0, 0, 28, {0, 0, 0}}}};
    GameRng g{seed}, r{seed};
    const auto t = fs::fbi_investigations_rest(g, 164, lists, runners, {true, false, false, true});
    // Replay: the first list, then each drawn person in list order.
    const std::uint32_t q = r.next() & 3;
    EXPECT_EQ(t.first_list, q);
    std::uint32_t marked = 0;
    std::array<std::uint8_t, 4> want0{}, want2{};
    std::uint8_t want_r32 = 0;
    for (std::uint32_t k = 0; k < 4; ++k) {
      const std::uint32_t list = (q + k) % 4;
      if (list == 0) {
        // The drawn number lies between 200 and 263. Values of 300 and 264 are therefore always
        // above it and 199 never is, which puts 264 and 199 just outside the range.
        if (r.next() % 64 + 200 < 300) ++marked, want0[0] = 0x40;
      } else if (list == 1) {
        if (static_cast<std::int32_t>(r.next() % 64) + 200 < 199) want_r32 = 0x40;  // never
      } else if (list == 2) {
        if (r.next() % 64 + 200 < 264) ++marked, want2[0] = 0x40;
      }
    }
    const std::uint32_t d1 = r.next(), d2 = r.next();
    EXPECT_EQ(g, r) << seed;
    EXPECT_EQ(t.people, 5u);
    EXPECT_EQ(t.marked, marked);
    EXPECT_EQ(t.runners_tried, 2u);  // kind 27 skipped, list 1 and 2 switched off
    // The first runner starts at 9 and passes when d1 % 10 is 2 or more. The second starts at 0
    // and reaches at most 9, so it never passes.
    EXPECT_EQ(t.runners_passed, (9 + d1 % 10 >= 11 ? 1u : 0u) + (d2 % 10 >= 11 ? 1u : 0u));
    EXPECT_EQ(lists[0][0].flags, want0);
    EXPECT_EQ(lists[0][1].flags, (std::array<std::uint8_t, 4>{0x21, 2, 3, 4}));  // passed over
    EXPECT_EQ(lists[1][0].flags[0], 0x20);
    EXPECT_EQ(lists[1][1].flags[0], want_r32);
    EXPECT_EQ(lists[2][0].flags, want2);
  }
  // Runners whose levels reach the threshold are not tried.
  std::array<std::vector<fs::SweepPerson>, 4> none;
  GameRng g{5}, r{5};
  // The same levels were tried at 164 but are not at 163. Only the starting-list draw is then
  // used, even with all lists empty.
  const std::array<std::vector<fs::Runner>, 4> fixed{std::vector<fs::Runner>{{0, 0, 28, {40, 20, 40}}}, {}, {}, {}};
  EXPECT_EQ(fs::fbi_investigations_rest(g, 163, none, fixed, {true, true, true, true}).runners_tried, 0u);
  r.next();
  EXPECT_EQ(g, r);
}

}  // namespace
