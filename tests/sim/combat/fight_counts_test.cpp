#include "sim/combat/fight_counts.hpp"

#include <gtest/gtest.h>

#include "sim/combat/support/count_grid.hpp"

namespace {

using namespace sim::combat::fight_counts;
using count_fx::gangster;
using count_fx::Grid;
using count_fx::officer;

TEST(FightCounts, GangStrengthInsideAndAround) {
  Grid g(40, 40);
  g.kinds[{5, 5}] = 3;  // a building
  g.put(5, 5, gangster(1, 0x1D, 2));
  g.put(5, 5, gangster(2, 0x1C, 2));
  g.put(5, 5, gangster(3, 0x1D, 1));
  g.put(5, 5, gangster(4, 0x1A, 2));  // not a fighter
  EXPECT_EQ(gang_strength_near(g, 5, 5, 2), 2u);
  EXPECT_TRUE(g.asked.empty());  // no sight inside

  g.kinds[{20, 20}] = 0;
  g.put(20, 20, gangster(10, 0x1D, 2));
  g.put(25, 30, gangster(11, 0x1F, 1));  // another gang: tested anyway
  g.put(30, 30, gangster(12, 0x1D, 2));  // the corner of the square
  g.put(31, 20, gangster(13, 0x1D, 2));  // outside it
  g.put(21, 21, gangster(14, 0x1D, 2));  // does not see
  g.kinds[{22, 22}] = 4;
  g.put(22, 22, gangster(15, 0x1D, 2));  // in a building: not counted around
  g.seeing = {10, 11, 12, 13, 15};
  g.asked.clear();
  EXPECT_EQ(gang_strength_near(g, 20, 20, 2), 2u);
  EXPECT_EQ(g.asked, (std::vector<std::uint32_t>{10, 14, 11, 12}));

  g.tiles_read = 0;
  EXPECT_EQ(gang_strength_near(g, 20, 20, 15), 0u);
  EXPECT_EQ(gang_strength_near(g, -1, 20, 2), 0u);
  EXPECT_EQ(gang_strength_near(g, 40, 20, 2), 0u);
  EXPECT_EQ(g.tiles_read, 0u);
}

TEST(FightCounts, OfficersInABuilding) {
  // Bribed by gang 1 (bit 1) or gang 5 (bit 25).
  const std::uint32_t b1 = 1u << 1, b5 = 1u << 25;
  const std::optional<Asker> none;
  Asker own_squad;  // linked to a policeman of squad 50
  own_squad.linked = officer(60, 0x11, 50);
  struct Case {
    Ent officer;
    bool bribe_test;
    std::uint8_t gang;
    bool excluded_asker;
    bool counts;
  };
  const Case cases[] = {
      {officer(50, 0x12), false, 1, false, true},          // a squad counts
      {officer(50, 0x12), false, 1, true, false},          // ... unless it is the asker's
      {officer(51, 0x12), true, 1, true, true},
      {officer(51, 0x12, std::nullopt, b1), true, 1, false, false},  // bribed
      {officer(51, 0x12, std::nullopt, b1), true, 2, false, true},
      {officer(51, 0x12, std::nullopt, b5), true, 5, false, false},
      {officer(52, 0x11), false, 1, false, false},         // no boss, nothing excluded
      {officer(52, 0x11), false, 1, true, true},           // no boss, with an exclusion
      {officer(52, 0x11), true, 1, false, false},
      {officer(52, 0x11, std::nullopt, b1), true, 1, true, false},
      {officer(53, 0x11, 50), false, 1, false, true},
      {officer(53, 0x11, 50), false, 1, true, false},      // the asker's squad
      {officer(53, 0x11, 50), true, 1, true, false},
      {officer(53, 0x11, 51, b1), true, 1, false, false},
      {officer(54, 0x13), true, 1, false, false},
      {officer(54, 0x13), true, 1, true, true},
      {officer(54, 0x13, 50, b1), true, 1, false, true},   // agents are never bribed here
      {officer(54, 0x13, 50), true, 1, true, false},
      {officer(55, 0x14), false, 1, false, true},
      {officer(55, 0x14, std::nullopt, b1), true, 1, false, true},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    Grid g(20, 20);
    g.kinds[{4, 4}] = 2;
    g.put(4, 4, gangster(1, 0x1D, 1));
    g.put(4, 4, c.officer);
    EXPECT_EQ(other_officers_near(g, 4, 4, c.bribe_test, c.gang, c.excluded_asker ? std::optional(own_squad) : none),
              c.counts)
        << "case " << i;
    EXPECT_TRUE(g.asked.empty());
  }
}

TEST(FightCounts, OfficersAroundNeedSightAndAskersCanStopTheCount) {
  Grid g(40, 40);
  g.put(12, 12, officer(70, 0x11));      // no boss, nothing excluded: skipped
  g.put(13, 12, officer(71, 0x11, 80));  // sees
  g.put(14, 12, officer(72, 0x12));
  g.seeing = {70};
  EXPECT_FALSE(other_officers_near(g, 10, 10, false, 1, std::nullopt));
  EXPECT_EQ(g.asked, (std::vector<std::uint32_t>{71, 72}));
  g.seeing = {71};
  EXPECT_TRUE(other_officers_near(g, 10, 10, false, 1, std::nullopt));
  Asker squad80;
  squad80.linked = officer(80, 0x12);
  EXPECT_FALSE(other_officers_near(g, 10, 10, false, 1, squad80));  // 71 is of the asker's squad
  Asker stop;
  stop.head_bits = 2;
  g.tiles_read = 0;
  EXPECT_FALSE(other_officers_near(g, 10, 10, false, 1, stop));
  EXPECT_FALSE(other_officers_near(g, -3, 10, false, 1, std::nullopt));
  EXPECT_EQ(g.tiles_read, 0u);
}

TEST(FightCounts, TurfOdds) {
  Grid g(20, 20);
  g.kinds[{3, 3}] = 5;
  for (std::uint32_t k = 0; k < 4; ++k) g.put(3, 3, gangster(k, 0x1D, 2, true, 7));  // gang 7's
  g.put(3, 3, gangster(9, 0x1D, 2, false));   // without a gang
  g.put(3, 3, gangster(10, 0x1F, 2, true, 8));  // a lieutenant is not counted
  struct Case {
    bool has_gang;
    std::uint32_t slot, own;
    bool holds;
  };
  // Against gang 8: five counted (5 * 5 = 25 <= 4e + 4 from e = 6 on).
  for (const Case c : {Case{true, 8, 5, false}, Case{true, 8, 6, true}, Case{true, 7, 0, false}, Case{true, 7, 1, true},
                       Case{false, 0, 3, false}, Case{false, 0, 4, true}}) {
    EXPECT_EQ(turf_odds(g, 3, 3, c.has_gang, c.slot, c.own), c.holds) << c.slot << " " << c.own;
  }
  EXPECT_TRUE(turf_odds(g, 4, 3, true, 8, 0));  // open ground: nobody counted
  EXPECT_TRUE(turf_odds(g, 40000, 3, true, 8, 0));
}

}  // namespace
