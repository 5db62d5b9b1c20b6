#pragma once
// The second street-plan step: six buildings on the inside edge of the
// central block, a kind-16, a kind-4 and a kind-7 block near each outer
// avenue crossing, and in each quarter a lot of two blocks, one of which
// becomes a kind 68, 69 or 70 block.
#include <array>
#include <cstdint>

#include "sim/city_gen/new_city/plan/frame.hpp"

namespace sim::city_gen::new_city::plan {

// The kind of a block of a lot of several blocks, by its edge code (1 north
// side on the lot's edge, 2 west, 4 south, 8 east).
inline constexpr std::array<std::uint32_t, 16> EDGE_KIND{26, 33, 25, 28, 29, 66, 31, 62,
                                                         32, 27, 67, 64, 30, 63, 65, 26};

// Edge code of the block at offsets (c, r) of a lot w by h blocks.
std::int32_t edge_code(std::int32_t c, std::int32_t r, std::int32_t w, std::int32_t h);

// The outer crossings in their order: north-west, north-east, south-east,
// south-west.
std::array<Pos, 4> outer_crossings(const CityPlan& plan);

// Earlier site i as the distance tests see it: divided by 5 when its search
// ran out and the plan's correction of NC1 is off.
Pos core_site_seen(const CityPlan& plan, std::size_t i);

// The core and crossing sites and their paired lots.
Result place_sites(CityPlan& plan, GameRng& rng, TileLayer& layer);
// Its three parts, in order.
Result core_sites(CityPlan& plan, GameRng& rng, TileLayer& layer);
Result crossing_sites(CityPlan& plan, GameRng& rng, TileLayer& layer);
void pair_lots(CityPlan& plan, GameRng& rng, TileLayer& layer);

}  // namespace sim::city_gen::new_city::plan
