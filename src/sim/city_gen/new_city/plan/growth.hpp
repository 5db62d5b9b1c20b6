#pragma once
// Growth of the built-up area: every seed claims blocks in filled circles
// of growing radius, with a claim level that falls by a factor of
// 0.7071067811865476 per whole unit of distance; a stronger claim takes a
// block from a weaker seed; then the claims are shuffled in 4 by 4 windows,
// and build_grown types the claimed blocks ring by ring from the centre.
#include <cstdint>
#include <string_view>
#include <vector>

#include "sim/city_gen/new_city/plan/frame.hpp"

namespace sim::city_gen::new_city::plan {

// Per seed while grow_seeds runs.
struct GrowthState {
  std::int32_t radius = 1;
  std::int32_t ox = 0;
  std::int32_t oy = 1;
  std::int32_t inc = 1;
  std::int32_t limit = 1;
  std::int32_t err = 0;
  std::int32_t held = 0;
  bool operator==(const GrowthState&) const = default;
};

// The claim level factor: the 64-bit float with the bits 0x3FE6A09E667F3BCD.
inline constexpr double CLAIM_FACTOR = 0.7071067811865476;

// Divergence note of a growth that cannot end.
inline constexpr std::string_view NOTE_GROWTH_STUCK = "growth: a seed below its quota can take no block, growth ended";

// The claim level of a seed of `look`, `spread` and `floor` at squared
// distance d2 for the draw r.
std::int32_t claim_level(std::uint8_t look, std::int32_t spread, std::int32_t floor, std::int64_t d2, std::uint32_t r);
// CLAIM_FACTOR multiplied n times in sequence, starting from 1.0.
double claim_factor(std::int64_t n);

// Offers block (x, y) to seed j at `level`; with `mirrored` the owner test
// looks at element other_row + x * stride of the claims instead.
void offer_block(CityPlan& plan, std::vector<GrowthState>& states, bool& idle, std::size_t j, std::int32_t x,
                 std::int32_t y, std::uint8_t level, bool mirrored, std::int32_t other_row);
// One claim level (one draw) offered to up to four blocks.
void claim_kernel(CityPlan& plan, GameRng& rng, std::vector<GrowthState>& states, bool& idle, std::size_t j,
                  std::int32_t y1, std::int32_t y2, std::int32_t x1, std::int32_t x2, std::int64_t d2);
// Types a claimed block with its seed's grown kind; skips blocks off the
// plan, fixed or free.
void type_grown_block(CityPlan& plan, GameRng& rng, TileLayer& layer, std::int32_t x, std::int32_t y);

void grow_seeds(CityPlan& plan, GameRng& rng);
void build_grown(CityPlan& plan, GameRng& rng, TileLayer& layer);

}  // namespace sim::city_gen::new_city::plan
