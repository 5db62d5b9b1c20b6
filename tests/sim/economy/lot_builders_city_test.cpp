// The block week's lot builds on the full synthetic city with the synthetic
// installation's tables and assets: the lot builders run for real.
#include <gtest/gtest.h>

#include "sim/economy/building_construct.hpp"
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
  for (std::uint32_t b = 0; b < w.game.city.blocks.size(); ++b) sim::week::block_week_one(w, b, figures);
  EXPECT_EQ(figures[sim::week::figure::LOT_BUILDS_NOT_DONE], 0);
  // Lots were chosen (block figure 1) and not all of them came to nothing
  // (figure 2).
  EXPECT_GT(figures[sim::week::figure::BLOCK + 1], figures[sim::week::figure::BLOCK + 2]);
}

// A dock at block (3, 1) while a group covers that block: the fixed cover
// test sees it and sends the new group to quadrant 3; the played game's
// test looks at block (3, 3), free, and keeps quadrant 0.
TEST_F(LotBuildersCity, DockGroupCoversTheQuadrantTheCoverTestChooses) {
  namespace o = formats::save::objects;
  using sim::world::object::Class;
  for (bool fixed : {false, true}) {
    World w = city();
    const std::uint32_t width = w.game.city.width, height = w.game.city.height;
    const std::uint32_t block = width + 3;
    w.game.city.blocks.get_mut(block)->block_type = 7;
    std::vector<std::uint8_t> bits(width * height / 8, 0);
    bits[(width + 3) / 8] |= static_cast<std::uint8_t>(0x80 >> ((width + 3) % 8));
    o::person::Type23 old;
    old.grid = o::BitGrid{width, height, o::GridBytes(bits)};
    w.lists.rows[3] = {w.add_object(Class::DockGroup, sim::world::object::ObjData(old))};
    ASSERT_TRUE(sim::economy::building_construct::dock_group_opt(w, block, 17, 7, fixed));
    ASSERT_EQ(w.lists.rows[3].size(), 2u);
    const auto* g = w.obj(w.lists.rows[3][1]).data.get<Class::DockGroup>();
    ASSERT_NE(g, nullptr);
    const auto bit = [&](std::uint32_t x, std::uint32_t y) {
      const std::size_t i = std::size_t{y} * width + x;
      return (g->grid.data[i / 8] >> (7 - i % 8)) & 1;
    };
    EXPECT_EQ(bit(0, 0), fixed ? 0 : 1);
    EXPECT_EQ(bit(19, 15), fixed ? 0 : 1);
    EXPECT_EQ(bit(0, 16), fixed ? 1 : 0);
    EXPECT_EQ(bit(20, 0), 0);
  }
}

}  // namespace
