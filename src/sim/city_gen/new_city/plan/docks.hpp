#pragma once
// The fourth street-plan step: the docks on the river beside the railway
// (or an outer avenue), two blocks beside them and the dock seed, the
// layout edit's parks, the growth of the built-up area, a fenced lot in each
// quarter, the fill of the unclaimed blocks and the lot layer's finishing
// passes.
#include <cstdint>
#include <vector>

#include "sim/city_gen/new_city/plan/frame.hpp"

namespace sim::city_gen::new_city::plan {

// The dock block of the spiral search (no draws after its start).
Pos dock_spiral(const CityPlan& plan, Pos start, std::int32_t dx, std::int32_t dy);

// Its parts, in order (growth between the parks and the fenced lots).
Result docks(CityPlan& plan, GameRng& rng, TileLayer& layer);
void edit_parks(CityPlan& plan, GameRng& rng, TileLayer& layer);
void fenced_lots(CityPlan& plan, GameRng& rng, TileLayer& layer);
void fill_unclaimed(CityPlan& plan, GameRng& rng, TileLayer& layer);

// The docks and parks, the grown seeds, the fenced and unclaimed lots, then
// the lot layer's finish (what it returns).
std::expected<std::vector<FinishLook>, build::BuildError> finish_plan(CityPlan& plan, GameRng& rng, TileLayer& layer);

}  // namespace sim::city_gen::new_city::plan
