#pragma once
// The first street-plan step: the city's kind, river, railway and station,
// tram avenues, border, centre and landmarks. A plan wider than 40 or taller
// than 32 blocks goes to large::layout.
#include <cstdint>
#include <string_view>

#include "sim/city_gen/new_city/plan/frame.hpp"

namespace sim::city_gen::new_city::plan {

// The river's start row base + (draw & mask) and the rows it may turn
// above (upper) and below (lower).
struct RiverBand {
  std::int32_t base = 16;
  std::int32_t mask = 3;
  std::int32_t upper = 15;
  std::int32_t lower = 20;
  bool operator==(const RiverBand&) const = default;
};

inline constexpr RiverBand NORMAL_RIVER{16, 3, 15, 20};

// The most attempts of a retry loop that has an acceptable block.
inline constexpr std::uint64_t MAX_TRIES = 10'000'000;

// Divergence notes of the step.
inline constexpr std::string_view NOTE_NO_CENTRE = "layout: no empty block in the centre's window";
inline constexpr std::string_view NOTE_NO_LANDMARK = "layout: landmark with no acceptable block left out";

Result layout(CityPlan& plan, GameRng& rng, TileLayer& layer);

// The city's kind: one draw, through chosen_kind.
void city_kind(CityPlan& plan, GameRng& rng);
void river_with(CityPlan& plan, GameRng& rng, TileLayer& layer, const RiverBand& band);
void rail(CityPlan& plan, GameRng& rng, TileLayer& layer);
// Types the vertical then the horizontal avenue i, for every i.
void draw_avenues(CityPlan& plan, GameRng& rng, TileLayer& layer);
void border(CityPlan& plan, GameRng& rng, TileLayer& layer);
void centre(CityPlan& plan, GameRng& rng, TileLayer& layer);
void landmarks(CityPlan& plan, GameRng& rng, TileLayer& layer);

}  // namespace sim::city_gen::new_city::plan
