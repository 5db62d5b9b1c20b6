/*
 * Checks the rules by which a gang trims its candidates, hires the rest and makes lieutenants. The
 * first three tests feed the small rule functions plain values; the others run ai_hire on a world
 * whose candidates hang on the gang's "any" list, and read the result from the tally, the gang
 * record and the child lists. Each of those tests builds its own world and tally, while the
 * divergence counter is shared.
 */
#include "sim/ai/hire.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ai_fx.hpp"
#include "sim/core/divergence.hpp"

namespace {

namespace h = sim::ai::hire;
using ai_fx::Class;
using ai_fx::ObjId;

TEST(Hire, CandidatesKeptAndLieutenantsWanted) {
  struct Row {
    std::uint32_t n;
    std::uint8_t difficulty;
    std::uint32_t hoods;
    h::Kept out;
  };
  // At difficulty 0 half the candidates are kept, rounded down but not to zero: 5 gives 2 and 1
  // still gives 1. The flag turns false at 60 hoods on difficulty 0, while 79 hoods still pass on
  // difficulty 3.
  const Row rows[] = {
      {5, 0, 10, {2, true}}, {5, 1, 10, {3, true}}, {1, 0, 10, {1, true}}, {2, 0, 10, {1, true}},
      {0, 1, 10, {0, true}}, {5, 0, 59, {2, true}}, {5, 0, 60, {2, false}}, {5, 3, 79, {3, true}},
      {5, 2, 80, {3, false}},
  };
  for (const Row& r : rows) EXPECT_EQ(h::candidates_kept(r.n, r.difficulty, r.hoods), r.out) << r.n << " " << r.hoods;
  const std::uint32_t wanted[] = {1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3};
  for (std::uint32_t n = 0; n < std::size(wanted); ++n) EXPECT_EQ(h::lieutenants_wanted(n), wanted[n]) << n;
  EXPECT_EQ(h::lieutenants_wanted(1000), 3u);
}

TEST(Hire, FailedOrderTest) {
  std::array<std::uint8_t, 10> s{};
  EXPECT_TRUE(h::suits_failed_orders(32, s, 1u << 0));  // bit 0 has no test
  EXPECT_FALSE(h::suits_failed_orders(31, s, 1u << 0));
  EXPECT_FALSE(h::suits_failed_orders(50, s, 0));
  EXPECT_FALSE(h::suits_failed_orders(50, s, 1u << 1));
  s[8] = 20;
  EXPECT_TRUE(h::suits_failed_orders(50, s, 1u << 1));
  // Clearing the skills first makes sure that bit 26 passes on skills 4, 6 and 7 alone, without
  // the 20 left in skill 8.
  s = {};
  s[4] = s[6] = s[7] = 20;
  EXPECT_TRUE(h::suits_failed_orders(50, s, 1u << 26));
  EXPECT_FALSE(h::suits_failed_orders(50, s, 1u << 24));  // needs skills 1, 4, 6 and 8
  // One passing bit is enough: bit 24 still fails here, and bit 30 carries the result.
  EXPECT_TRUE(h::suits_failed_orders(50, s, 1u << 24 | 1u << 30));  // bit 30 untested
}

TEST(Hire, BestHoodIsTheFirstStrictlyHighest) {
  std::vector<h::HoodView> v(4);
  // The busy hood has the highest score, so picking index 0 would show that busy hoods are not
  // skipped.
  v[0] = {true, 99, {}};
  v[1] = {false, 40, {}};
  v[2] = {false, 40, {}};
  v[3] = {false, 30, {}};
  v[3].skills[2] = 60;
  EXPECT_EQ(h::best_hood(0, v), 1u);
  EXPECT_EQ(h::best_hood(1u << 2, v), 3u);  // (30 + 60) / 2 = 45 > 40 / 2
  v[1].busy = v[2].busy = v[3].busy = true;
  EXPECT_EQ(h::best_hood(0, v), std::nullopt);
  EXPECT_EQ(h::best_hood(0, std::vector<h::HoodView>{}), std::nullopt);
}

// A gang world with candidates added on request; their ids are kept in order so that a test can
// tell the kept from the dropped.
struct HireWorld : ai_fx::Gangs {
  std::vector<ObjId> offered;
  void offer(std::size_t n, std::uint8_t intelligence = 50) {
    for (std::size_t i = 0; i < n; ++i) {
      auto hood = plans_fx::hood_at(950 + static_cast<std::uint32_t>(i), 3, 3);
      hood.base.intelligence = intelligence;
      hood.base.flags = 15;
      offered.push_back(w.add_object(Class::Hood, ai_fx::ObjData(hood), ai_fx::Owner{ids.gang, "any"}));
    }
    w.reindex();
  }
};

TEST(Hire, TrimsHiresAndMakesLieutenants) {
  HireWorld hw;
  hw.offer(5);
  hw.gang().ai_hire_mask = 1;
  h::HireTally tally;
  h::ai_hire(hw.w, hw.ids.gang, 0, 0, tally);
  EXPECT_EQ(tally.dropped, 3u);
  EXPECT_EQ(tally.hired, 2u);
  EXPECT_EQ(tally.lieutenants, 3u);  // 15 hoods want 3
  EXPECT_TRUE(tally.notes.empty());
  EXPECT_EQ(hw.gang().ai_hire_mask, 0u);
  EXPECT_EQ(hw.gang().size, 2u);
  EXPECT_TRUE(ai_fx::list(hw.w, hw.ids.gang, "any").empty());
  EXPECT_EQ(ai_fx::list(hw.w, hw.ids.gang, "t1f_b").size(), 3u);
  // The cut falls on the end of the list: the first two offered are hired and the last three land
  // in row 5.
  for (std::size_t i = 2; i < 5; ++i) EXPECT_NE(std::ranges::find(hw.w.lists.rows[5], hw.offered[i]), hw.w.lists.rows[5].end());
}

TEST(Hire, AFullGangStillTrimsAndPromotes) {
  HireWorld hw;
  // Sixty hoods is the limit at difficulty 0, so the two candidates that survive the trim are not
  // hired either.
  while (hw.w.obj(hw.ids.gang).child_list("hoods_a").size() < 60) {
    auto hood = plans_fx::hood_at(2000 + static_cast<std::uint32_t>(hw.w.objects.size()), 7, 8);
    hw.w.add_object(Class::Hood, ai_fx::ObjData(hood), ai_fx::Owner{hw.ids.gang, "hoods_a"});
  }
  hw.offer(4);
  hw.gang().ai_hire_mask = 1;
  h::HireTally tally;
  h::ai_hire(hw.w, hw.ids.gang, 0, 0, tally);
  EXPECT_EQ(tally.dropped, 2u);
  EXPECT_EQ(tally.hired, 0u);
  EXPECT_EQ(tally.lieutenants, 3u);
  EXPECT_EQ(hw.gang().ai_hire_mask, 0u);
}

TEST(Hire, EveryPoolHoodBusy) {
  HireWorld hw;
  for (const ObjId id : ai_fx::list(hw.w, hw.ids.gang, "hoods_a"))
    hw.w.obj_mut(id).data.part<ai_fx::p::HoodBase>()->flags |= 1u << 18;
  h::HireTally tally;
  h::ai_hire(hw.w, hw.ids.gang, 0, 1, tally);
  EXPECT_EQ(tally.notes, (std::vector<std::string>{std::string(h::NOTE_ALL_BUSY)}));
  EXPECT_EQ(tally.lieutenants, 0u);
}

TEST(Hire, WageTestDivisorOfZeroIsCountedNotFatal) {
  HireWorld hw;
  hw.offer(1);
  hw.gang().personality[1] = 22;
  hw.gang().size = 50;
  // The counter outlives a single test, so only its growth is compared.
  const auto before = sim::core::divergence::count(h::NOTE_WAGE_DIVISOR);
  h::HireTally tally;
  h::ai_hire(hw.w, hw.ids.gang, 0, 1, tally);
  EXPECT_EQ(sim::core::divergence::count(h::NOTE_WAGE_DIVISOR) - before, 1u);
  EXPECT_EQ(tally.hired, 0u);  // 50 >= 41, 0 >= 0 and wages 0 >= 0: skipped
}

}  // namespace
