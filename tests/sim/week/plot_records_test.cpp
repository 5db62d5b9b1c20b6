// A block pass with the lot-choice records kept across its blocks chooses
// as one that makes them afresh for every lot, and one that keeps the tile
// summary as it goes ends with the summary of its tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>

#include "sim/core/env_switch.hpp"
#include "sim/week/block_week.hpp"
#include "sim/week/full_city_fx.hpp"
#include "sim/world/links.hpp"
#include "sim/world/tile_summary.hpp"
#include "sim/world/world.hpp"

namespace {

using sim::core::EnvCell;
using sim::world::World;

sim::week::Figures block_pass(World& w, sim::week::KeptPlotRecords* kept) {
  sim::week::Figures f{};
  for (std::uint32_t b = 0; b < w.game.city.blocks.size(); ++b) {
    (void)sim::week::block_week_one(w, b, f, kept);
  }
  return f;
}

// Two passes, so that the second meets the lots the first built and
// cleared; the verify switch checks the kept records at every choice.
TEST(KeptPlotRecords, ChoosesAsRecordsMadeAfresh) {
  const EnvCell::Force verify(sim::week::PLOT_RECORDS_VERIFY, true);
  World kept = full_city_fx::full_city_installed();
  World fresh = kept;
  for (int pass = 0; pass < 2; ++pass) {
    sim::week::KeptPlotRecords records;
    const sim::week::Figures with_kept = block_pass(kept, &records);
    const sim::week::Figures afresh = block_pass(fresh, nullptr);
    EXPECT_EQ(with_kept, afresh) << "pass " << pass;
    EXPECT_GT(afresh[5], 0) << "no lot chose a record in pass " << pass;
    EXPECT_EQ(kept.rng.state, fresh.rng.state) << "pass " << pass;
    EXPECT_TRUE(kept.game.city.blocks == fresh.game.city.blocks) << "pass " << pass;
  }
}

// As the week walks: the summary brought up to date after every block. The
// verify switch checks the kinds, links and business counts the block week
// keeps at every block.
TEST(BlockWeek, KeepsTheTileSummaryAsItGoes) {
  const EnvCell::Force verify(sim::week::BLOCK_WEEK_VERIFY, true);
  namespace ts = sim::world::tile_summary;
  World w = full_city_fx::full_city_installed();
  const auto& blocks = w.game.city.blocks;
  for (int pass = 0; pass < 2; ++pass) {
    auto& summary = ts::kept();
    (void)summary.of(blocks);
    sim::week::KeptPlotRecords records;
    sim::week::Figures f{};
    for (std::uint32_t b = 0; b < blocks.size(); ++b) {
      (void)sim::week::block_week_one(w, b, f, &records);
      summary.catch_up(blocks);
    }
    EXPECT_GT(f[0], 0) << "no legal business worked in pass " << pass;
    EXPECT_GT(f[5], 0) << "no lot chose a record in pass " << pass;
    const auto entries = summary.of(blocks);
    std::size_t differ = 0;
    for (std::size_t j = 0; j < blocks.size(); ++j)
      for (std::size_t k = 0; k < blocks[j].tiles.size(); ++k)
        differ += entries[j * 25 + k] == ts::entry_of(blocks[j].tiles[k]) ? 0 : 1;
    EXPECT_EQ(differ, 0u) << "pass " << pass;
  }
}

// A lot built in the block is read with its new kind by the rest of the
// block's week: the business count the week ends with (the figure the
// district is scaled by) is that of the block's tiles after it.
TEST(BlockWeek, TheCountAfterALotIsBuiltHoldsTheNewBusiness) {
  namespace ts = sim::world::tile_summary;
  namespace city = formats::save::city;
  World w = full_city_fx::full_city_installed();
  auto& blocks = w.game.city.blocks;
  for (std::uint32_t b = 0; b < blocks.size(); ++b) blocks.get_mut(b)->b_6e = 0;  // the count, never scaled
  const auto businesses = [&](std::uint32_t b) {
    std::uint32_t n = 0;
    for (const city::Tile& t : blocks[b].tiles) n += (t.kind == 3 || t.kind == 9) && t.a == -1 ? 1 : 0;
    return n;
  };
  std::size_t grew = 0;
  for (int pass = 0; pass < 2; ++pass) {
    auto& summary = ts::kept();
    (void)summary.of(blocks);
    sim::week::KeptPlotRecords records;
    for (std::uint32_t b = 0; b < blocks.size(); ++b) {
      const std::uint32_t before = businesses(b);
      sim::week::Figures f{};
      const std::uint16_t count = sim::week::block_week_one(w, b, f, &records);
      summary.catch_up(blocks);
      EXPECT_EQ(count, businesses(b)) << "block " << b << " pass " << pass;
      if (f[5] > 0 && businesses(b) > before) ++grew;
    }
  }
  EXPECT_GT(grew, 0u) << "no lot became a business";
}

// The first inner tile of a block that `fits`, as (block, tile).
std::optional<std::pair<std::uint32_t, std::uint32_t>> first_tile(
    const World& w, const std::function<bool(std::uint32_t, const formats::save::city::Tile&)>& fits) {
  const auto& blocks = w.game.city.blocks;
  for (std::uint32_t b = 0; b < blocks.size(); ++b)
    for (std::uint32_t t = 0; t < blocks[b].tiles.size(); ++t)
      if (t != 12 && fits(b, blocks[b].tiles[t])) return std::pair{b, t};
  return std::nullopt;
}

// Each check of the block week against a change that reached the tiles or
// the links behind the backs of the summary and the link map: a tile's kind,
// a business the summary does not count, and a link's controller.
TEST(BlockWeekDeathTest, TheSelfCheckStopsOnKeptStateThatDiffersFromTheTiles) {
  namespace ts = sim::world::tile_summary;
  namespace city = formats::save::city;
  const EnvCell::Force verify(sim::week::BLOCK_WEEK_VERIFY, true);
  const World city_world = full_city_fx::full_city_installed();
  struct Case {
    const char* name;
    std::function<std::optional<std::pair<std::uint32_t, std::uint32_t>>(World&)> plant;
    const char* message;
  };
  const auto tile_behind = [](World& w, std::uint32_t b, std::uint32_t t) -> city::Tile& {
    return const_cast<city::Tile&>(w.game.city.blocks[b].tiles[t]);  // no stamp: the summary keeps its entry
  };
  const Case cases[] = {
      {"an illegal business become a lot",
       [&](World& w) {
         const auto at = first_tile(w, [](std::uint32_t, const city::Tile& t) { return t.kind == 2 && t.a == -1; });
         if (at) tile_behind(w, at->first, at->second).kind = 1;
         return at;
       },
       "QZ_BLOCK_WEEK_VERIFY: block [0-9]+ tile [0-9]+: the kept kind 2 differs from the tile's 1"},
      {"a street tile become a business of its own",
       [&](World& w) {
         // In a block without lots, so that no lot built reads its tiles again.
         const auto no_lots = [&](std::uint32_t b) {
           return std::ranges::none_of(w.game.city.blocks[b].tiles, [](const city::Tile& t) { return t.kind == 1; });
         };
         const auto at = first_tile(w, [&](std::uint32_t b, const city::Tile& t) { return t.kind == 0 && no_lots(b); });
         if (at) {
           tile_behind(w, at->first, at->second).kind = 3;
           tile_behind(w, at->first, at->second).a = -1;
         }
         return at;
       },
       "QZ_BLOCK_WEEK_VERIFY: block [0-9]+: the kept business count differs"},
      {"a business's link given another controller",
       [&](World& w) -> std::optional<std::pair<std::uint32_t, std::uint32_t>> {
         const auto& links = w.tile_links.links();
         for (std::size_t i = links.size(); i-- > 0;) {
           const auto& l = links[i];
           if (l.block >= w.game.city.blocks.size() || l.tile >= w.game.city.blocks[l.block].tiles.size()) continue;
           const city::Tile& t = w.game.city.blocks[l.block].tiles[l.tile];
           if (l.tile == 12 || !(t.kind == 2 && t.a == -1) || !l.controller.to()) continue;
           if (w.tile_links.find_last(l.block, l.tile) != &l) continue;
           const_cast<sim::world::TileLink&>(l).controller = sim::world::object::Ref();  // behind the map's back
           return std::pair{l.block, std::uint32_t{l.tile}};
         }
         return std::nullopt;
       },
       "QZ_BLOCK_WEEK_VERIFY: block [0-9]+ tile [0-9]+: the live links differ from the link map's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w = city_world;
    (void)ts::kept().of(w.game.city.blocks);
    (void)w.tile_links.link_map();
    const auto at = c.plant(w);
    ASSERT_TRUE(at) << "the city holds no such tile";
    sim::week::Figures f{};
    EXPECT_DEATH((void)sim::week::block_week_one(w, at->first, f), c.message);
  }
}

// The economy's records changed behind the kept copy's back, after every
// block: the next lot choice that finds the copy still current stops.
TEST(KeptPlotRecordsDeathTest, TheSelfCheckStopsOnRecordsTheEconomyNoLongerHolds) {
  const EnvCell::Force verify(sim::week::PLOT_RECORDS_VERIFY, true);
  World w = full_city_fx::full_city_installed();
  ASSERT_FALSE(w.game.economy.businesses.empty());
  EXPECT_DEATH(
      {
        sim::week::KeptPlotRecords records;
        sim::week::Figures f{};
        for (std::uint32_t b = 0; b < w.game.city.blocks.size(); ++b) {
          (void)sim::week::block_week_one(w, b, f, &records);
          w.game.economy.businesses.back().max_land_value ^= 1;
        }
      },
      "QZ_PLOT_RECORDS_VERIFY: the kept lot-choice records differ from the economy's");
}

}  // namespace
