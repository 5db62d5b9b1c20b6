// A block pass with the lot-choice records kept across its blocks chooses
// as one that makes them afresh for every lot, and one that keeps the tile
// summary as it goes ends with the summary of its tiles.
#include <gtest/gtest.h>

#include <cstdint>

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

}  // namespace
