#include "sim/people/hoods.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "formats/tables/hoods.hpp"
#include "sim/core/divergence.hpp"
#include "sim/core/money_trace.hpp"
#include "sim/core/rng.hpp"
#include "sim/gangs/roster_fx.hpp"
#include "sim/people/hoods_fx.hpp"

namespace {

using namespace roster_fx;
namespace hoods = sim::people::hoods;

hoods::Abilities skilled(std::uint8_t skill, std::uint8_t intelligence) {
  hoods::Abilities a{1, {}, intelligence};
  a.skills.fill(skill);
  return a;
}

TEST(Hoods, AbilitiesAndWageDemand) {
  struct Case {
    hoods::WageInputs in;
    std::int32_t average, highest, strong, demand;
  };
  const Case cases[] = {
      {{skilled(53, 0), hoods::HOOD, 0, 0}, 48, 53, 10, 175},
      {{{0, {}, 200}, hoods::ACCOUNTANT, 0, 0}, 50, 50, 0, 175},
      {{{0, {}, 4}, hoods::HOOD, 0, 10}, 1, 1, 0, 50 + (-7 / 4)},  // a negative quarter truncates toward zero
      {{skilled(0, 0), hoods::GANG, 0, 0}, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.in.abilities.average(), c.average);
    EXPECT_EQ(c.in.abilities.highest(), c.highest);
    EXPECT_EQ(c.in.abilities.strong_skills(), c.strong);
    EXPECT_EQ(hoods::wage_demand(c.in), c.demand);
  }
}

TEST(Hoods, WeeklyWageRule) {
  struct Case {
    std::int16_t paid, demanded;
    std::uint8_t loyalty;
    std::int32_t fresh;
    std::int16_t demand;
    std::uint8_t loyalty_after;
    bool underpaid;
  };
  const Case cases[] = {
      {100, 110, 50, 125, 110, 50, false},  // not more than 20 above: demand kept, short by 10
      {100, 100, 50, 150, 150, 42, true},   // pct 66
      {0, 30, 20, 0, 30, 0, true},          // pct 0: -64 floored
      {100, 90, 253, 0, 100, 255, false},   // paid in full: +4 capped
      {-30, -40, 9, -60, -30, 13, false},   // a negative wage paid in full
  };
  for (const auto& c : cases) {
    const std::uint64_t packed = std::uint64_t{static_cast<std::uint16_t>(c.paid)} |
                                 std::uint64_t{static_cast<std::uint16_t>(c.demanded)} << 16 | std::uint64_t{c.loyalty} << 32;
    const std::uint64_t r = hoods::wage_week(packed, c.fresh);
    EXPECT_EQ(static_cast<std::int16_t>(r & 0xFFFF), c.paid);
    EXPECT_EQ(static_cast<std::int16_t>(r >> 16 & 0xFFFF), c.demand) << c.paid << " " << c.fresh;
    EXPECT_EQ(r >> 32 & 0xFF, c.loyalty_after) << c.paid << " " << c.fresh;
    EXPECT_EQ(r >> 48 & 1, c.underpaid ? 1u : 0u);
  }
}

TEST(Hoods, AZeroDemandKeepsLoyaltyAndIsNoted) {
  const auto before = sim::core::divergence::count(hoods::ZERO_DEMAND_NOTE);
  const std::uint64_t packed = std::uint64_t{static_cast<std::uint16_t>(-30)} | std::uint64_t{77} << 32;
  const std::uint64_t r = hoods::wage_week(packed, 0);  // demand max(0, -30) = 0, gap 30
  EXPECT_EQ(r >> 32 & 0xFF, 77u);
  EXPECT_EQ(sim::core::divergence::count(hoods::ZERO_DEMAND_NOTE), before + 1);
}

TEST(Hoods, MemberWeekSuspicionAndLeaving) {
  hoods::MemberWeekState m{100, 100, 20, 10, 255, {skilled(53, 0), hoods::HOOD, 254, 0}, 0, 0};
  auto r = hoods::member_week(m);  // demand 175 + 254 / 4 = 238, pct 42: -16
  EXPECT_EQ(r, (hoods::MemberWeekResult{9, 100, 238, 4, 0, 1, 0, 255, 255, 1}));
  m.held = 1;
  EXPECT_EQ(hoods::member_week(m).leaves, 0);
  for (auto [in, out] : {std::pair<std::int16_t, std::int16_t>{9, 9}, {10, 9}, {1, 1}, {-5, 0}})
    EXPECT_EQ(hoods::decay_suspicion(in), out) << in;
}

TEST(Hoods, RecruitAndSkim) {
  const hoods::RecruitTerms t{100, 45, 50};
  const auto a = skilled(50, 0);  // average 45, highest 50
  EXPECT_TRUE(hoods::recruit_accepts(t, 100, hoods::HOOD, a, 178, 0));
  EXPECT_FALSE(hoods::recruit_accepts(t, 100, hoods::HOOD, a, 179, 0));  // too hostile
  EXPECT_FALSE(hoods::recruit_accepts(t, 99, hoods::HOOD, a, 0, 0));     // (100 + 99) / 4 < 50
  EXPECT_TRUE(hoods::recruit_accepts(t, 0, hoods::LAWYER, a, 0, 0));     // no skill test for staff
  EXPECT_FALSE(hoods::recruit_accepts(t, 0, hoods::LAWYER, a, 0, -1));   // T1 + bonus below the average
  EXPECT_FALSE(hoods::recruit_accepts({100, 60, 40}, 0, hoods::LAWYER, a, 0, 9));  // T2 + bonus below the highest
  EXPECT_TRUE(hoods::recruit_accepts({100, 60, 40}, 0, hoods::LAWYER, a, 0, 10));
  EXPECT_EQ(hoods::gangster_takings(100, 36, 10, 20, 1000, 7, false), (hoods::Takings{1000, 0, 1000}));
  EXPECT_EQ(hoods::gangster_takings(100, 30, 10, 20, 1000, 7, false), (hoods::Takings{1000, 636, 364}));
  EXPECT_EQ(hoods::gangster_takings(100, 30, 20, 20, 1000, 7, false), (hoods::Takings{1000, 7, 993}));
  EXPECT_EQ(hoods::gangster_takings(100, 30, 20, 20, 1000, 7, true), (hoods::Takings{1000, 0, 1000}));
}

// The terms let at least half of the people given accept a recruiter of
// intelligence 0 from a gang of size 0: the lowest rank of the best
// abilities and averages at which half pass both.
TEST(Hoods, HalfAcceptTerms) {
  const auto one = [](std::uint8_t v) {
    hoods::Abilities a{1, {}, 0};
    a.skills[0] = v;
    return a;
  };
  const auto staff = [](std::uint8_t intelligence) { return hoods::Abilities{0, {}, intelligence}; };
  struct Case {
    std::vector<hoods::Abilities> people;
    std::optional<hoods::RecruitTerms> terms;
  };
  const Case cases[] = {
      {{}, std::nullopt},
      {{staff(100)}, hoods::RecruitTerms{100, 25, 25}},
      {{staff(120), staff(40), staff(80)}, hoods::RecruitTerms{80, 20, 20}},  // two of three
      // Best 30, 40, 50, 60 and averages 27, 3, 45, 5: at rank 2 (40 and 5)
      // only the one of 40 passes, at rank 3 (50 and 27) two do.
      {{skilled(30, 0), one(40), skilled(50, 0), one(60)}, hoods::RecruitTerms{200, 27, 50}},
  };
  for (const auto& c : cases) {
    const auto terms = hoods::half_accept_terms(c.people);
    EXPECT_EQ(terms, c.terms) << c.people.size();
    if (!terms) continue;
    const auto accept = std::ranges::count_if(c.people, [&](const hoods::Abilities& a) {
      return hoods::recruit_accepts(*terms, 0, a.tag == 1 ? hoods::HOOD : hoods::LAWYER, a, 0, 0);
    });
    EXPECT_GE(2 * static_cast<std::size_t>(accept), c.people.size()) << c.people.size();
  }
}

// The week's terms come from the free accountants, lawyers and hoods of the
// city (not the gang's members, not a removed slot), each term the rules set
// in its place; without a free person only a full set of terms stands.
TEST(Hoods, WeekRecruitTermsFromTheFreePeopleOrTheRules) {
  World w = gang_world();
  for (ObjId id = GANG; id <= FREE; ++id) w.obj_mut(id).data.entity()->kind = 0x1D;
  hood_part(w.obj_mut(FREE)).intelligence = 0;
  w.obj_mut(FREE).data.part<formats::save::objects::person::Hood>()->skills.fill(30);  // best 30, average 27
  const ObjData copy = w.obj(FREE).data;
  const ObjId gone = w.add_object(Class::Hood, copy);
  w.obj_mut(gone).data.part<formats::save::objects::person::Hood>()->skills.fill(200);
  w.dead.insert(gone);
  hoods::settle_recruit_terms(w);
  EXPECT_EQ(w.recruit_terms, (hoods::RecruitTerms{120, 27, 30}));
  w.rules.recruit_t1 = 5;
  hoods::settle_recruit_terms(w);
  EXPECT_EQ(w.recruit_terms, (hoods::RecruitTerms{120, 5, 30}));
  hood_part(w.obj_mut(FREE)).flags = 3;
  hoods::settle_recruit_terms(w);
  EXPECT_EQ(w.recruit_terms, std::nullopt);
  w.rules.recruit_t0 = -1;
  w.rules.recruit_t2 = 9999;
  hoods::settle_recruit_terms(w);
  EXPECT_EQ(w.recruit_terms, (hoods::RecruitTerms{-1, 5, 9999}));
}

formats::tables::hoods::CharacterGeneration table(std::int32_t w0, std::int32_t w1) {
  return hoods_fx::two_types(w0, w1);
}

TEST(Hoods, RollDrawsInOrder) {
  const auto t = table(5, 5);
  sim::core::rng::GameRng rng{12345};
  sim::core::rng::GameRng copy = rng;
  const auto r = hoods::roll(t, std::nullopt, true, rng);
  std::uint32_t v = copy.next();
  std::int32_t left = static_cast<std::int32_t>(v) % 10;
  EXPECT_EQ(r.index, left >= 5 ? 1u : 0u);
  EXPECT_EQ(r.abilities.intelligence, 10 + copy.next() % 7);
  for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(r.abilities.skills[k], 20 + copy.next() % 3) << k;
  EXPECT_EQ(rng.state, copy.state);
  // A remainder equal to the first weight picks the second entry; with an
  // index and no skills only the intelligence is drawn.
  sim::core::rng::GameRng one{0};
  const std::uint32_t first = sim::core::rng::GameRng{0}.next();
  EXPECT_EQ(hoods::roll_kind(table(static_cast<std::int32_t>(first % 1000), 1000 - static_cast<std::int32_t>(first % 1000)), one), 1u);
  sim::core::rng::GameRng two{0};
  EXPECT_EQ(hoods::roll(t, 0, false, two).abilities.tag, 0);
  EXPECT_EQ(two.drawn, 1u);
}

TEST(Hoods, TableFaultsNameTheEntry) {
  auto bad = table(5, 5);
  bad.types[1].spread[3] = 0;
  EXPECT_EQ(hoods::table_fault(bad), "hood type 1: range of skill 3 is 0");
  bad = table(5, 5);
  bad.total_weight = 11;
  EXPECT_EQ(hoods::table_fault(bad), "the hood table's weights add up to 10, not 11");
  EXPECT_TRUE(hoods::table_fault(table(0, 0)));
  EXPECT_FALSE(hoods::table_fault(table(0, 3)));
  sim::core::rng::GameRng rng;
  EXPECT_DEATH(hoods::roll_kind(table(0, 0), rng), "total weight 0");
}

// Wages of 10, 20, 30, ... by id over the roster world.
World paid_world() {
  World w = gang_world();
  for (ObjId id = GANG; id <= FREE; ++id) hood_part(w.obj_mut(id).data).wage_paid = static_cast<std::uint16_t>(10 * id);
  return w;
}

TEST(Hoods, GangSizeAndWageBill) {
  World w = paid_world();
  EXPECT_EQ(hoods::gang_size(w, GANG), 9u);
  EXPECT_EQ(hoods::slot_size(w, 0), 9);
  EXPECT_EQ(hoods::slot_size(w, 1), 0);
  EXPECT_EQ(hoods::gang_size(w, FREE), 1u);
  // The bill leaves out the gang itself and the gangster's lieutenant's "hoods" list.
  w.obj_mut(LT).children.push_back(ChildList{"hoods", {FREE}});
  EXPECT_EQ(hoods::gang_size(w, GANG), 10u);
  EXPECT_EQ(hoods::wage_bill(w, GANG), 10 * (ACCOUNTANT + LT + SQUAD_A + SQUAD_B + GANGSTER + LED + POOL_A + POOL_B));
}

TEST(Hoods, PayingTheWages) {
  const std::int32_t bill = 10 * (ACCOUNTANT + LT + SQUAD_A + SQUAD_B + GANGSTER + LED + POOL_A + POOL_B);
  struct Case {
    std::int32_t cash;
    hoods::WagePayment pay;
    std::uint8_t mode, loyalty;
  };
  const Case cases[] = {
      {bill, {bill, 0, 0, 0}, 2, 100},
      {bill / 2, {bill / 2, 8, -16, 1}, 1, 84},
      {bill / 2 - 1, {0, 32, -48, 2}, 0, 52},
  };
  for (const auto& c : cases) {
    World w = paid_world();
    auto& g = *w.obj_mut(GANG).data.get<Class::Gang>();
    g.cash = static_cast<std::uint32_t>(c.cash);
    g.wages = 5;
    for (ObjId id = GANG; id <= FREE; ++id) hood_part(w.obj_mut(id).data).loyalty = 100;
    sim::core::money_trace::start();
    EXPECT_EQ(hoods::gang_pay_wages(w, GANG), c.pay) << c.cash;
    // The money trace books what was paid as wages; nothing when nothing was.
    using Entries = std::vector<sim::core::money_trace::Entry>;
    const Entries booked = c.pay.paid ? Entries{{0, "wages", -std::int64_t{c.pay.paid}}} : Entries{};
    EXPECT_EQ(sim::core::money_trace::take(), booked) << c.cash;
    sim::core::money_trace::stop();
    const auto& after = *w.obj(GANG).data.get<Class::Gang>();
    EXPECT_EQ(after.cash, static_cast<std::uint32_t>(c.cash - c.pay.paid));
    EXPECT_EQ(after.wages, static_cast<std::uint32_t>(5 + c.pay.paid));
    EXPECT_EQ(after.wage_mode.v, std::optional<std::uint8_t>(c.mode));
    EXPECT_EQ(hood_part(w, LED).loyalty, c.loyalty);
    EXPECT_EQ(hood_part(w, FREE).loyalty, 100);  // not on the wage list
    EXPECT_EQ(hood_part(w, GANG).loyalty, 100);
  }
  World w = paid_world();
  EXPECT_EQ(hoods::gang_pay_wages(w, LT), hoods::WagePayment{});
  // Without the trace nothing is kept.
  w.obj_mut(GANG).data.get<Class::Gang>()->cash = static_cast<std::uint32_t>(bill);
  EXPECT_EQ(hoods::gang_pay_wages(w, GANG).paid, bill);
  EXPECT_TRUE(sim::core::money_trace::take().empty());
  World empty = gang_builder().world();  // wages 0, cash 0: paid in full
  EXPECT_EQ(hoods::gang_pay_wages(empty, GANG).level, 0);
}

}  // namespace
