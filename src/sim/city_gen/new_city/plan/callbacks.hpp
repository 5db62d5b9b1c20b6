#pragma once
// Small pieces the plan steps share: the border block, the plan's claims
// stride, and the sinks that keep nothing for the finishing passes.
#include <cstdint>

#include "sim/city_gen/new_city/plan/finish.hpp"
#include "sim/city_gen/new_city/plan/frame.hpp"

namespace sim::city_gen::new_city::plan {

// An empty block (x, y) becomes outskirts: one draw for its look
// (67..79), typed as kind 0, its claim fixed with that look. Any other
// block is left alone without a draw.
void border_block(CityPlan& plan, GameRng& rng, TileLayer& layer, std::int32_t x, std::int32_t y);

// The claims stride of the plan: max(height, 32).
inline std::int32_t plan_stride(const CityPlan& plan) { return plan.plan_stride(); }

namespace finish {
// Sinks that keep nothing.
void ignore_furniture(std::uint32_t block, std::uint8_t tile, const Furn& piece);
void ignore_block_furniture(std::uint8_t tile, const Furn& piece);
void ignore_tile(std::uint32_t block, std::uint8_t tile);
}  // namespace finish

}  // namespace sim::city_gen::new_city::plan
