// A block pass with the lot-choice records kept across its blocks chooses
// as one that makes them afresh for every lot.
#include <gtest/gtest.h>

#include <cstdint>

#include "sim/core/env_switch.hpp"
#include "sim/week/block_week.hpp"
#include "sim/week/full_city_fx.hpp"
#include "sim/world/links.hpp"
#include "sim/world/world.hpp"

namespace {

using sim::core::EnvCell;
using sim::world::World;

sim::week::Figures block_pass(World& w, sim::week::KeptPlotRecords* kept) {
  sim::week::Figures f{};
  for (std::uint32_t b = 0; b < w.game.city.blocks.size(); ++b) {
    sim::week::LinkMapHandle links = w.tile_links.link_map();
    (void)sim::week::block_week_one(w, b, links, f, kept);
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

}  // namespace
