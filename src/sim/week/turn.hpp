#pragma once
// The entry points of the weekly turn: the week end with the newspaper and
// the processing steps, or the steps one at a time.
#include <cstdint>
#include <utility>

#include "sim/world/week_options.hpp"
#include "sim/week/report.hpp"
#include "sim/week/run.hpp"
#include "sim/week/week_end.hpp"

namespace sim::world {
struct World;
}

namespace sim::week {

// The number of processing steps: twice the gang width.
std::uint32_t week_processing_steps(const world::World& world);

// `watch`, when given, names each run's report while it records and is
// told of the finished report.
WeekReport run_week_with_ending(world::World& world, const world::WeekOptions& options, const Ending& ending,
                                Watch* watch = nullptr);
WeekReport run_week(world::World& world, const world::WeekOptions& options);
// Every processing step, stopping after one that returns false; `hook` is
// asked before each computer gang's turn.
WeekReport run_week_processing(world::World& world, const world::WeekOptions& options, AiTurnHook hook = {});
std::pair<WeekReport, bool> run_week_processing_step(world::World& world, const world::WeekOptions& options,
                                                     std::uint32_t step, Watch* watch = nullptr);

}  // namespace sim::week
