// The week end's city passes on the full synthetic city: block, tally,
// suspicion, junctions, clean-up, power, history, most-wanted and game-end.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "formats/save/save.hpp"
#include "formats/save/write.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/lifecycle/save_out.hpp"
#include "sim/week/full_city_fx.hpp"
#include "sim/week/population_week.hpp"
#include "sim/week/power.hpp"
#include "sim/week/turn.hpp"
#include "sim/week/week_options_fx.hpp"
#include "sim/world/world.hpp"

namespace {

using namespace sim::week;
using sim::world::World;
using week_options_fx::quiet;

using full_city_fx::full_city;
using full_city_fx::full_city_installed;

const std::vector<std::string> REAL = {"Week_end: most-wanted +0x1E4 / +0x2EE4 cleared",
                                       "Block_week (every block)",
                                       "FbiSuspicion_week",
                                       "Business_tally_week",
                                       "Junction_week (list +0xC4)",
                                       "Junction_clear_week (1353 slots)",
                                       "World_cleanup_week",
                                       "PowerShare_week",
                                       "MostWanted_week",
                                       "History_week",
                                       "GameEnd_check"};

TEST(WeekCity, CityPassesRunDoneAndDrawAlikeTwice) {
  std::vector<std::int32_t> draws[2];
  std::uint32_t states[2] = {};
  for (int run = 0; run < 2; ++run) {
    World w = full_city();
    const WeekReport r = run_week(w, quiet());
    for (const std::string& label : REAL) {
      bool seen = false;
      for (const auto& e : r.entries) {
        if (e.label != label) continue;
        seen = true;
        // Without the data-file tables some lot builds are not carried out.
        if (e.status == PhaseStatus::Partial && label == "Block_week (every block)") {
          EXPECT_GT(r.figures[figure::LOT_BUILDS_NOT_DONE], 0);
          continue;
        }
        EXPECT_EQ(e.status, PhaseStatus::Done) << label << ": " << e.note;
      }
      EXPECT_TRUE(seen) << label;
    }
    // The blocks' lot choices draw; every junction is placed anew.
    EXPECT_GT(r.figures[figure::BLOCK + 1], 0);
    EXPECT_EQ(r.figures[figure::JUNCTIONS_PLACED], static_cast<std::int32_t>(w.lists.rows[2].size()));
    for (const auto& e : r.entries) draws[run].push_back(e.draws);
    states[run] = w.rng.state;
  }
  EXPECT_EQ(draws[0], draws[1]);
  EXPECT_EQ(states[0], states[1]);
}

TEST(WeekCity, NineWeeksKeepTheLastEightInTheHistory) {
  World w = full_city();
  std::vector<std::int32_t> worth;  // slot 0's net worth of each week
  for (int week = 0; week < 9; ++week) {
    (void)run_week(w, quiet());
    worth.push_back(last_history_row(w, 0)[0]);
  }
  EXPECT_EQ(w.game.report.tail_a, 8u);
  // The first week's row rolled out; the other eight stand in order.
  const auto block = std::span<const std::uint8_t>(w.game.report.gang_history);
  for (std::size_t k = 0; k < 8; ++k)
    EXPECT_EQ(weekly_report::read_row(block, w.gang_bytes(), k, 0).net_worth, worth[k + 1]) << k;
}

// With the installation's tables and assets the population top-up runs for
// real inside the week end, alike in two runs.
TEST(WeekCity, PopulationRunsInTheWeekEndOfTheInstalledCity) {
  std::vector<std::int32_t> draws[2];
  std::uint32_t states[2] = {};
  std::size_t mixed[2] = {};
  for (int run = 0; run < 2; ++run) {
    World w = full_city_installed();
    const WeekReport r = run_week(w, quiet());
    bool seen = false;
    for (const auto& e : r.entries) {
      if (e.label != "Population_week") continue;
      seen = true;
      EXPECT_EQ(e.status, PhaseStatus::Done) << e.note;
      EXPECT_GT(e.draws, 0);
    }
    EXPECT_TRUE(seen);
    EXPECT_GE(w.lists.rows[4].size(), 1u);
    for (const auto& e : r.entries) draws[run].push_back(e.draws);
    states[run] = w.rng.state;
    mixed[run] = w.lists.rows[5].size();
  }
  EXPECT_EQ(draws[0], draws[1]);
  EXPECT_EQ(states[0], states[1]);
  EXPECT_EQ(mixed[0], mixed[1]);
}

TEST(WeekCity, PopulationTopUpOfTheInstalledCityIsRepeatable) {
  namespace pw = sim::week::population_week;
  std::optional<pw::PopulationReport> first;
  for (int run = 0; run < 2; ++run) {
    World w = full_city_installed();
    const auto r = pw::population_week_with(w, false);
    ASSERT_TRUE(r) << r.error().debug();
    // The installation's three predefined hoods join the pool of two.
    EXPECT_EQ(r->pool_hoods, 3u);
    EXPECT_EQ(w.lists.rows[4].size(), 5u);
    EXPECT_GT(r->sites_visited, 0u);
    EXPECT_GT(r->created[0] + r->created[1] + r->created[2] + r->reused, 0u);
    // Every site entry follows the scan order: x outer, y inner.
    for (std::size_t i = 1; i < r->sites.size(); ++i)
      EXPECT_LT(std::pair(r->sites[i - 1].x, r->sites[i - 1].y), std::pair(r->sites[i].x, r->sites[i].y));
    if (first) { EXPECT_EQ(*r, *first); }
    first = *r;
  }
  // The bare city has no sites; its pool takes the predefined hoods, a
  // gang hood serving as the template.
  World w = full_city_installed(synth::CitySize::S40x32, synth::CityLevel::Bare);
  const auto r = pw::population_week_with(w, false);
  ASSERT_TRUE(r) << r.error().debug();
  EXPECT_TRUE(r->sites.empty());
  EXPECT_EQ(r->pool_hoods, 3u);
  EXPECT_EQ(w.lists.rows[4].size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(w.names_used.tail[i], 1) << i;
}

// A destroyed business of several tiles is removed in the week end's
// building pass: the save written after the week holds vacant lots there.
TEST(WeekCity, ADestroyedBuildingLeavesVacantLotsInTheSaveOfTheWeek) {
  namespace city = formats::save::city;
  World w = full_city();
  std::optional<std::pair<std::uint32_t, std::uint32_t>> anchor;
  std::vector<std::uint32_t> cells;
  std::optional<std::pair<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::uint32_t>>> single;
  for (std::uint32_t k = 0; k < w.game.city.blocks.size() && !anchor; ++k) {
    const auto& b = w.game.city.blocks[k];
    for (std::uint32_t c = 0; c < b.tiles.size() && !anchor; ++c) {
      const auto& t = b.tiles[c];
      if (t.kind != 3 || t.a != -1 || !std::holds_alternative<city::body::Kind3>(t.body)) continue;
      std::vector<std::uint32_t> parts = {c};
      for (std::uint32_t p = 0; p < b.tiles.size(); ++p)
        if (b.tiles[p].kind == 3 && b.tiles[p].a == static_cast<std::int32_t>(c % 5) &&
            b.tiles[p].b == static_cast<std::int32_t>(c / 5))
          parts.push_back(p);
      if (!single) single = std::pair{std::pair{k, c}, parts};
      if (parts.size() < 2) continue;
      anchor = std::pair{k, c};
      cells = parts;
    }
  }
  if (!anchor && single) std::tie(anchor, cells) = *single;
  ASSERT_TRUE(anchor) << "the full city has a legal business";
  {
    auto& t = w.game.city.blocks.get_mut(anchor->first)->tiles[anchor->second];
    sim::economy::buildings::building_of(t.body)->bits_38_b |= 0x80;
  }
  const WeekReport r = run_week(w, quiet());
  for (const auto& e : r.entries) {
    if (e.label.starts_with("Block_tiles_week")) {
      EXPECT_EQ(e.status, PhaseStatus::Done) << e.note;
    }
  }

  auto again = synth::make_city({synth::CityLevel::Full, synth::CitySize::S40x32});
  ASSERT_TRUE(again);
  auto file = formats::save::write::save_file(sim::lifecycle::save_out::to_save(w, again->raw), std::nullopt);
  ASSERT_TRUE(file) << file.error().display();
  auto back = formats::save::parse_fan(*file);
  ASSERT_TRUE(back) << back.error().display();
  const auto& block = back->first.game.city.blocks[anchor->first];
  for (std::uint32_t c : cells) {
    const auto& t = block.tiles[c];
    EXPECT_EQ(t.kind, 1) << c;
    EXPECT_EQ(t.a, -1) << c;
    ASSERT_TRUE(std::holds_alternative<city::body::Kind1>(t.body)) << c;
    EXPECT_TRUE(std::get<city::body::Kind1>(t.body).building.bits_28 & 0x10) << c;
  }
}

}  // namespace
