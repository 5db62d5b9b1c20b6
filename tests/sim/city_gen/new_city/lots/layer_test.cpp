// The street plan over the real lot layer: every cell ends with a ground
// kind or a building part, and the same seed gives the same city.
#include <gtest/gtest.h>

#include "sim/city_gen/new_city/world_map.hpp"
#include "synth/lot_bed.hpp"

namespace {

namespace lots = sim::city_gen::new_city::lots;
namespace wm = sim::city_gen::new_city::world_map;

TEST(StreetTilesLayer, PlanOverTheRealLayer) {
  for (const auto& [w, h] : {std::pair{40, 32}, {80, 64}}) {
    auto run = synth::lot_bed::run_lots(7, w, h);
    ASSERT_TRUE(run) << run.error().debug();
    const auto& st = run->layer;
    ASSERT_EQ(st.block_count, static_cast<std::uint32_t>(w * h));
    std::size_t empty = 0;
    for (std::size_t b = 0; b < st.block_count; ++b)
      for (std::size_t c = 0; c < lots::CELLS; ++c) empty += !st.kinds[b][c] && !st.buildings[b][c];
    EXPECT_EQ(empty, 0u) << w;
    EXPECT_FALSE(st.owner_lots.empty());
    EXPECT_FALSE(st.owner_setups.empty());
    EXPECT_EQ(st.owner_inits.size(), st.owner_lots.size() - 10);  // all but the train's
    const auto cm = wm::map_and_junctions(run->plan, st);
    std::size_t set = 0;
    for (const auto& j : cm.junctions) set += j.set;
    EXPECT_GT(set, 0u);
    // The same seed again: the same generator state and tables.
    auto again = synth::lot_bed::run_lots(7, w, h);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->rng.state, run->rng.state);
    EXPECT_EQ(again->layer.kinds, st.kinds);
    EXPECT_EQ(again->layer.buildings, st.buildings);
    EXPECT_EQ(wm::map_and_junctions(again->plan, again->layer).map, cm.map);
  }
}

}  // namespace
