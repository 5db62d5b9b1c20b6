// The block week's lot builds on the full synthetic city with the synthetic
// installation's tables and assets: the lot builders run for real.
#include <gtest/gtest.h>

#include "sim/lifecycle/after_load.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/week/block_week.hpp"
#include "sim/week/full_city_fx.hpp"
#include "support/synth_assets.hpp"
#include "support/synth_install.hpp"

namespace {

using sim::world::World;

class LotBuildersCity : public test_support::InstallSuite<LotBuildersCity> {
 protected:
  static World city() {
    const auto game = formats::GameDir::from_root(dir_->path());
    test_support::ScopedEnv key{"TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT)};
    test_support::ScopedEnv tail{"TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT)};
    World w = full_city_fx::full_city();
    w.tables = test_support::ok_or_fail(formats::tables::Tables::load(game), "tables");
    return sim::lifecycle::with_assets(std::move(w), test_support::game_assets(game));
  }
};

TEST_F(LotBuildersCity, BlockWeekBuildsEveryChosenLot) {
  World w = city();
  ASSERT_TRUE(w.assets.has_value());
  sim::week::Figures figures{};
  sim::week::LinkMapHandle links = w.tile_links.link_map();
  for (std::uint32_t b = 0; b < w.game.city.blocks.size(); ++b) sim::week::block_week_one(w, b, links, figures);
  EXPECT_EQ(figures[sim::week::figure::LOT_BUILDS_NOT_DONE], 0);
  // Lots were chosen (block figure 1) and not all of them came to nothing
  // (figure 2).
  EXPECT_GT(figures[sim::week::figure::BLOCK + 1], figures[sim::week::figure::BLOCK + 2]);
}

}  // namespace
