#pragma once
// The street plan's random layout choices: each is drawn by the plan first
// and then handed to its chooser here, which may replace it by an override
// of the plan's layout edit (checked against the draw's own window) and
// records the value used in the plan's layout report. The choosers never
// draw. Nothing in the program fills the edit; tests and tools do.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/city_gen/new_city/plan/frame.hpp"

namespace sim::city_gen::new_city::plan {

// ---- the choosers, in the order the plan asks them ----

// Start of layout: the plan's size; notes overrides that do not fit it.
void record_size(CityPlan& plan);
std::pair<bool, bool> chosen_kind(CityPlan& plan, bool rail, bool river);
// One river draw (already masked) and its mask.
std::int32_t river_draw(CityPlan& plan, std::int32_t value, std::int32_t mask);
std::optional<std::int32_t> chosen_rail_col(CityPlan& plan);
std::optional<std::int32_t> chosen_station(CityPlan& plan);
std::optional<std::int32_t> chosen_avenue(bool vertical, std::size_t index, CityPlan& plan);
Pos chosen_centre(Pos drawn, CityPlan& plan);
std::array<std::int32_t, 3> chosen_growth(CityPlan& plan, std::array<std::int32_t, 3> drawn);
std::vector<Pos> chosen_parks(const CityPlan& plan);
void park_refused(CityPlan& plan, Pos at, std::string_view reason);
void park_placed(CityPlan& plan, Pos at);
// After the avenues of a normal city.
void record_standard(CityPlan& plan);
// After the avenues of a large city.
void record_large(CityPlan& plan);

namespace large {
std::optional<std::int32_t> chosen_avenue(bool vertical, std::size_t index, CityPlan& plan);
// `quadrants_before` counts the calls of this city (0..2).
std::optional<Pos> chosen_secondary(std::optional<Pos> drawn, std::uint32_t quadrant, std::size_t quadrants_before,
                                    CityPlan& plan);
}  // namespace large

// "0x3a": a block kind as the notes write it.
std::string kind_hex(std::uint32_t kind);

}  // namespace sim::city_gen::new_city::plan
