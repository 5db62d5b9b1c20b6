/*
 * Runs a week's turn on a world and returns its report, either the whole week end, the processing
 * steps alone, or a single step. Each way flushes the object store before a Run starts collecting
 * the report. A step that returns false ends the processing early, and the single-step call hands
 * that flag back so its caller can stop as well.
 */
#include "sim/week/turn.hpp"

#include <iostream>
#include <utility>

#include "sim/news/build.hpp"
#include "sim/week/pair_trace.hpp"
#include "sim/week/processing.hpp"
#include "sim/week/run.hpp"
#include "sim/world/world.hpp"

namespace sim::week {

namespace {

void run_steps(Run& run, const world::WeekOptions& options) {
  const std::uint32_t n = week_processing_steps(run.world());
  for (std::uint32_t i = 0; i < n; ++i)
    if (!week_processing_step(run, options, i)) break;
}

}  // namespace

std::uint32_t week_processing_steps(const world::World& w) { return 2 * static_cast<std::uint32_t>(w.gang_bytes()); }

WeekReport run_week_with_ending(world::World& w, const world::WeekOptions& options, const Ending& ending,
                                Watch* watch) {
  // Taken before the flush, because the trace lines compare the pairs on either side of it. With
  // the trace off, neither snapshot is made.
  std::optional<std::vector<pair_trace::PairEntry>> pairs;
  if (pair_trace::pair_trace_on()) pairs = pair_trace::pair_snapshot(w);
  w.objects.flush_all();
  if (pairs) std::cerr << pair_flush_lines(*pairs, pair_trace::pair_snapshot(w)) << std::flush;
  w.message_releases.clear();
  Run run(w, watch);
  week_end(run, options, ending);
  if (options.organiser_open)
    run.step("News_build (organiser open): tips aged, milestone bits (gang +0x4EC), the week's buildings learnt",
             0x596640, std::nullopt, [&] {
               if (w.index.dirty) w.reindex();
               (void)news::news_build(w, nullptr, options.ge1);
               return Outcome{};
             });
  if (options.run_steps) run_steps(run, options);
  WeekReport report = run.take();
  // The empty step number tells the watch that a whole week has finished; run_week_processing_step
  // passes its step instead.
  if (watch && watch->done) watch->done(w, report, std::nullopt);
  return report;
}

WeekReport run_week(world::World& w, const world::WeekOptions& options) {
  return run_week_with_ending(w, options, [](world::World&, std::optional<std::uint8_t>) {});
}

WeekReport run_week_processing(world::World& w, const world::WeekOptions& options, AiTurnHook hook) {
  w.objects.flush_all();
  Run run(w);
  run.ai_turn_hook = std::move(hook);
  run_steps(run, options);
  return run.take();
}

std::pair<WeekReport, bool> run_week_processing_step(world::World& w, const world::WeekOptions& options,
                                                     std::uint32_t step, Watch* watch) {
  w.objects.flush_all();
  Run run(w, watch);
  const bool go_on = week_processing_step(run, options, step);
  WeekReport report = run.take();
  if (watch && watch->done) watch->done(w, report, step);
  return {std::move(report), go_on};
}

}  // namespace sim::week
