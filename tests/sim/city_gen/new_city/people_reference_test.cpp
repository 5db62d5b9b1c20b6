// The program's tram starts, cell start points, start attitudes, further
// hoods and start wage bills against people_reference.py, written by hand from the rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "reference_fx.hpp"
#include "sim/city_gen/new_city/hq.hpp"
#include "sim/city_gen/new_city/people.hpp"
#include "sim/city_gen/new_city/plan/frame.hpp"
#include "sim/city_gen/new_city/start.hpp"
#include "sim/city_gen/new_city/steps.hpp"
#include "sim/core/rng.hpp"
#include "sim/people/person/kit_world.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/support/police_fx.hpp"
#include "sim/world/map.hpp"

namespace {

namespace hq = sim::city_gen::new_city::hq;
namespace steps = sim::city_gen::new_city::steps;
using sim::core::rng::GameRng;

// Each test prints the program's result in the script's own format and compares whole strings, so
// the order of the fields, the blanks and the final line break all count.
std::string reference(const std::string& args) { return reference_fx::output("people_reference.py", args); }

// The dash keeps an empty list visible as an argument. An empty string would leave only blanks,
// and the lists after it would move up one place: rows {5} without columns is passed as "5 -".
std::string list(const std::vector<std::int32_t>& v) {
  if (v.empty()) return "-";
  std::string s;
  for (const auto x : v) s += (s.empty() ? "" : ",") + std::to_string(x);
  return s;
}

class PeopleReference : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failing exit status means the interpreter cannot be run. The tests are then skipped, since
    // there is nothing to compare with.
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not found";
  }
};

TEST_F(PeopleReference, TramStarts) {
  struct Case {
    std::int32_t w, h;
    std::vector<std::int32_t> rows, cols;
  };
  // The last two cases have avenues in one direction only, so either list may be empty.
  const Case cases[] = {{40, 32, {1, 9, 17, 25}, {3, 13, 23, 33}},
                        {80, 64, {2, 12, 22, 32, 42, 52}, {4, 16, 28, 40, 52, 64}},
                        {80, 32, {5}, {}},
                        {30, 20, {}, {7}}};
  // The largest seed does not fit a signed 32-bit number, so both sides must treat it as unsigned.
  for (const std::uint32_t seed : {1u, 77u, 4000000000u})
    for (const auto& c : cases) {
      SCOPED_TRACE(base::cat(seed, " ", c.w, "x", c.h));
      sim::city_gen::new_city::plan::CityPlan plan;
      plan.width = c.w;
      plan.height = c.h;
      plan.avenue_rows = c.rows;
      plan.avenue_cols = c.cols;
      GameRng rng{seed};
      std::string got;
      for (const auto& t : steps::spawn_trams(rng, plan))
        got += base::cat(t.start.x, " ", t.start.y, " ", int{t.start.sx}, " ", int{t.start.sy}, " ", t.end.x, " ",
                         t.end.y, " ", int{t.end.sx}, " ", int{t.end.sy}, " ", int{t.line}, " ", int{t.line2}, " ",
                         int{t.dx}, " ", int{t.dy}, " ", int{t.phase}, "\n");
      // State and draw count close the text, so a draw too many or too few fails even when all the
      // trams agree.
      got += base::cat("state ", rng.state, " drawn ", rng.drawn, "\n");
      EXPECT_EQ(got, reference(base::cat("trams ", seed, " ", c.w, " ", c.h, " ", list(c.rows), " ", list(c.cols))));
    }
}

TEST_F(PeopleReference, EightCellsStartInTheirMiddleWithoutLandmarks) {
  for (const auto& [w, h] : {std::pair{40u, 32u}, {20u, 16u}, {80u, 64u}, {60u, 40u}}) {
    SCOPED_TRACE(base::cat(w, "x", h));
    auto world = city_fx::city_of(w, h);
    const auto map = sim::world::map::Map::from_game(world.game);
    std::string got;
    // Only cells 16 to 23 are asked for, and the empty second argument stands for a city without
    // landmarks.
    for (std::uint64_t c = 16; c < 24; ++c) {
      const auto p = hq::start_cell(map, {}, c);
      ASSERT_TRUE(p);
      got += base::cat(c, " ", p->first, " ", p->second, "\n");
    }
    EXPECT_EQ(got, reference(base::cat("cells ", w, " ", h)));
  }
}

TEST_F(PeopleReference, StartAttitudesByDistance) {
  for (const std::int32_t wb : {40, 30, 80}) {
    SCOPED_TRACE(wb);
    std::vector<hq::Xy> tiles;
    std::string args;
    for (std::int32_t i = 0; i < 60; ++i) {
      // 37 shares no factor with 200 or 400, so the 60 tiles all have a different x. For a width
      // of 30 blocks the x values still run up to 199, past the city's 150 tiles, which also tests
      // tiles beyond the edge.
      const hq::Xy t{(i * 37) % (5 * std::max(wb, 40)), (i * 53) % 160};
      tiles.push_back(t);
      args += base::cat(" ", t.first, ",", t.second);
    }
    GameRng rng{wb * 1000u + 7};
    std::string got;
    for (const auto& a : hq::attitude_pass(tiles, 102, 77, wb, 32, rng))
      got += base::cat(a.x, " ", a.y, " ", a.value, " ", a.weight, "\n");
    // The pass draws from the generator too, so its end state is compared along with the
    // attitudes.
    got += base::cat("state ", rng.state, " drawn ", rng.drawn, "\n");
    EXPECT_EQ(got, reference(base::cat("attitudes ", wb * 1000u + 7, " 102 77 ", wb, args)));
  }
}

TEST_F(PeopleReference, FurtherHoodsByMemberCount) {
  const auto assets = police_fx::assets();
  const auto views = assets.views();
  formats::tables::hoods::CharacterGeneration table;
  // Every type has the same numbers, because only the choice of type is compared here. Seventeen
  // are needed since the fixed types go up to 16.
  for (int i = 0; i < 17; ++i) {
    formats::tables::hoods::HoodType e;
    e.weight = 1;
    e.extra_base = 10;
    e.extra_spread = 5;
    e.base.fill(10);
    e.spread.fill(4);
    table.types.push_back(e);
  }
  table.total_weight = 17;
  formats::tables::constants::Constants c;
  // Items 42 and 16 are spans and must not be 0, or the members are refused before any draw.
  c.items[42] = 30, c.items[43] = 100, c.items[16] = 20, c.items[17] = 40, c.items[6] = 1;
  sim::city_gen::new_city::start::StartInput in;
  in.hoods = &table;
  in.constants = &c;
  in.leader = {10, 5, 20, 6, 30, 7};
  in.nicknames = 9;
  // The lieutenant and the first hood are two of the k members. Further hoods therefore start at k
  // = 3 and reach seven at k = 9, which uses each of the fixed types in turn.
  for (std::int32_t k = 1; k <= 9; ++k) {
    SCOPED_TRACE(k);
    // A new kit and a generator seeded with k make every round independent of the ones before it.
    auto kit = kit_fx::kit();
    sim::world::assets::KitWorld kw{kit, views};
    auto persons = *sim::people::person::KitPersons::make(kw, true);
    GameRng rng{static_cast<std::uint32_t>(k)};
    const auto m = sim::city_gen::new_city::people::gang_members_n(persons->world(), in, k, 1, rng, {});
    ASSERT_TRUE(m);
    const auto& hoods = (*m)[0].hoods;
    std::string got = base::cat("further ", hoods.size(), "\ntypes");
    for (std::size_t i = 0; i < hoods.size(); ++i) got += i < 7 ? base::cat(" ", hoods[i].roll_head) : " drawn";
    EXPECT_EQ(got + "\n", reference(base::cat("members ", k)));

    // The start wage bill of slots 0 to 5 from the boss and these members.
    const auto& g = (*m)[0];
    // The boss is a copy of the first hood, so intelligence and hostility come from the draws. The
    // four fear values differ widely, so a bill that reads the wrong column is likely to show.
    hq::HoodInit boss = g.first_hood;
    boss.skills = {60, 10, 53, 52, 0, 90, 1, 2, 3, 4};
    boss.fear = {250, 0, 30, 200};
    // The script gets bare numbers without labels: category, intelligence, then all of skills,
    // hostility and fear. This order is the agreement between both sides and has to change in both
    // together.
    const auto args = [](std::uint8_t category, const hq::HoodInit& h) {
      std::string s = base::cat(" ", int{category}, " ", int{h.intelligence});
      for (const auto v : h.skills) s += base::cat(" ", int{v});
      for (const auto v : h.hostility) s += base::cat(" ", int{v});
      for (const auto v : h.fear) s += base::cat(" ", int{v});
      return s;
    };
    // The boss goes in as category 2, the lieutenant as 5 and every hood as 3.
    std::string members = args(2, boss) + args(5, g.lieutenant) + args(3, g.first_hood);
    for (const auto& h : g.hoods) members += args(3, h);
    // There are four columns of hostility and fear, so slots 4 and 5 read columns 0 and 1 again.
    for (std::size_t slot = 0; slot < 6; ++slot)
      EXPECT_EQ(base::cat("bill ", sim::city_gen::new_city::people::start_wage_bill(g, boss, slot), "\n"),
                reference(base::cat("wages ", slot, members)))
          << slot;
  }
}

}  // namespace
