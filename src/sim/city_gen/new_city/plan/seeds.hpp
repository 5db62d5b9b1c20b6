#pragma once
// The third street-plan step: a kind-57 block near each outer crossing, a
// kind-56 block inside the avenue grid with the lot layer's actor, four
// buildings inside the central block, the growth values and the growth
// seeds (centre, landmarks, kind-16 blocks; a large city's secondary
// centres).
#include <array>
#include <cstdint>

#include "sim/city_gen/new_city/plan/frame.hpp"

namespace sim::city_gen::new_city::plan {

// What the three growth values make of the seeds' quotas.
struct Growth {
  std::int32_t r = 0;          // A + B + 136
  std::int32_t base = 0;       // r - 6 * (r / 8): the centre's quota
  std::int32_t landmark = 0;   // r / 8
  std::array<std::int32_t, 4> corner{};  // the four parts of 64 - B
  std::uint8_t centre_look = 0;          // C + 195
  bool operator==(const Growth&) const = default;
};
Growth growth_of(std::int32_t a, std::int32_t b, std::int32_t c);

// Offers a seed at (x, y): the lot layer's seed routine, then, while the
// list has room, the seed (and the block's claim when it is free).
void offer_seed(CityPlan& plan, GameRng& rng, TileLayer& layer, Pos at, std::uint8_t look, std::int32_t quota,
                std::int32_t floor, std::int32_t grown_kind);

// The crossing, kind 5/6 and inner blocks, then the seeds.
Result seed_blocks(CityPlan& plan, GameRng& rng, TileLayer& layer);
// Its first three parts, in order; then come the growth values and seeds.
Result crossing_blocks(CityPlan& plan, GameRng& rng, TileLayer& layer);
Result kind56_block(CityPlan& plan, GameRng& rng, TileLayer& layer);
Result inner_buildings(CityPlan& plan, GameRng& rng, TileLayer& layer);

}  // namespace sim::city_gen::new_city::plan
