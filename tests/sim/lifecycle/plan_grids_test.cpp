/*
 * Checks how plan grids are measured against the city and how unfit ones are emptied after a load.
 * One test calls fit directly on both sides of each limit. The other plants bad grids in a
 * lieutenant's plans, runs clear_bad_grids, and checks the returned count, the grids and the
 * divergence notes together.
 */
#include "sim/lifecycle/plan_grids.hpp"

#include <gtest/gtest.h>

#include "sim/core/divergence.hpp"
#include "sim/plans/plans_fx.hpp"

namespace {

using namespace sim::lifecycle::plan_grids;
using formats::save::objects::BitGrid;
using formats::save::objects::GridBytes;

BitGrid sized(std::uint32_t w, std::uint32_t h) { return BitGrid{w, h, GridBytes(std::vector<std::uint8_t>(4, 0xFF))}; }

TEST(PlanGridsAtLoad, BoundsOfTileAndBlockGrids) {
  // A tile grid may span five tiles per block: 40 * 5 = 200 by 32 * 5 = 160.
  EXPECT_EQ(fit(sized(200, 160), false, 40, 32), Fit::Fits);
  EXPECT_EQ(fit(sized(201, 160), false, 40, 32), Fit::Oversized);
  EXPECT_EQ(fit(sized(40, 32), true, 40, 32), Fit::Fits);
  EXPECT_EQ(fit(sized(40, 33), true, 40, 32), Fit::Oversized);
  // A size with its top bit set counts as negative, and that verdict wins over Oversized.
  EXPECT_EQ(fit(sized(0xFFFFFFF0u, 3), false, 40, 32), Fit::Negative);
  EXPECT_EQ(fit(sized(3, 0x80000000u), true, 40, 32), Fit::Negative);
}

TEST(PlanGridsAtLoad, OversizedAndNegativeGridsAreClearedWithTheirNotes) {
  plans_fx::Ids ids;
  auto w = plans_fx::world(&ids);
  auto& lt = *w.obj_mut(ids.lt_a).data.get<plans_fx::Class::Lieutenant>();
  lt.plans_a.resize(3);
  lt.plans_a[0].head.order_type = 7;  // a block area
  lt.plans_a[0].head.grid_28 = sized(200, 160);
  lt.plans_a[1].head.order_type = 18;  // a tile area that fits
  lt.plans_a[1].head.grid_28 = sized(200, 160);
  lt.plans_b.resize(1);
  lt.plans_b[0].head.grid_38 = sized(0xFFFFFFFFu, 0xFFFFFFFFu);
  const auto negative = sim::core::divergence::count(NOTE_NEGATIVE);
  const auto oversized = sim::core::divergence::count(NOTE_OVERSIZED);
  EXPECT_EQ(clear_bad_grids(w), 2u);
  const auto& r = *w.obj(ids.lt_a).data.get<plans_fx::Class::Lieutenant>();
  EXPECT_EQ(r.plans_a[0].head.grid_28, BitGrid{});
  EXPECT_EQ(r.plans_a[1].head.grid_28.w, 200u);
  EXPECT_EQ(r.plans_b[0].head.grid_38, BitGrid{});
  EXPECT_EQ(sim::core::divergence::count(NOTE_NEGATIVE), negative + 1);
  EXPECT_EQ(sim::core::divergence::count(NOTE_OVERSIZED), oversized + 1);
  // Cleared grids pass the check, so a second run finds nothing.
  EXPECT_EQ(clear_bad_grids(w), 0u);
}

}  // namespace
