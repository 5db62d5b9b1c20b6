#pragma once
// The first street-plan step of a large city (wider than 40 or taller than
// 32 blocks): the normal layout with its river band scaled to the height,
// six tram avenues each way spread over six bands of the city, and up to
// three secondary centres with their satellites.
#include <cstdint>
#include <utility>

#include "sim/city_gen/new_city/plan/frame.hpp"
#include "sim/city_gen/new_city/plan/layout.hpp"

namespace sim::city_gen::new_city::plan::large {

// The river's band for a height of h blocks.
RiverBand band(std::int32_t h);
// Where avenue i is drawn: (first column or row, number of them).
std::pair<std::int32_t, std::int32_t> avenue_window(bool vertical, std::int32_t i, std::int32_t w, std::int32_t h);

Result layout(CityPlan& plan, GameRng& rng, TileLayer& layer);
// Up to three secondary centres, each with up to two satellites; one
// quadrant, drawn first, is skipped.
void secondary_centres(CityPlan& plan, GameRng& rng, TileLayer& layer);
// The secondary centres' growth seeds: quota 2 * q1 for a centre, q2 / 4
// made even for a satellite.
void secondary_seeds(CityPlan& plan, GameRng& rng, TileLayer& layer, std::int32_t q1, std::int32_t q2);

}  // namespace sim::city_gen::new_city::plan::large
