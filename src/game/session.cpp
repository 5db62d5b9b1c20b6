/*
 * Drives the running game through its weekly cycle. tick_with advances the world until a week is
 * over, end_week then settles the outcome and either ends the game or raises the week box, the
 * processing steps run once for that week, and close_week_box starts the next. The world's larger
 * turns go through the Turns object of the current thread, which TurnsSwap can replace for a
 * while. The rest finds saved games and reads or sets small values.
 */
#include "game/session.hpp"

#include "base/debug_form.hpp"
#include "base/fatal.hpp"
#include "base/text.hpp"
#include "game/crt.hpp"
#include "game/hof.hpp"
#include "sim/tick/run/run_tick.hpp"
#include "sim/week.hpp"

namespace game::session {

namespace fs = std::filesystem;

namespace {

// The calls as the program makes them; the weekly turn's own parts stop
// until they are built.
struct Standard final : Turns {
  bool tick(sim::world::World& w, sim::tick::run::TickState& t) override {
    return sim::tick::run::run_tick(w, t).week_over();
  }
  WeekSummary end_week(sim::world::World&, sim::tick::run::TickState&, const fixes::WeekOptions&,
                       const Ending&) override {
    base::not_built("sim::week::run_week_with_ending");
  }
  void auto_answer(sim::world::World&) override { base::not_built("sim::gang_merger::auto_answer"); }
  void decline_merger(sim::world::World&) override { base::not_built("sim::gang_merger::resolve"); }
  void clear_report_entries(sim::world::World&) override { base::not_built("sim::last_week_report::clear_entries"); }
  bool week_step(sim::world::World&, sim::tick::run::TickState&, const fixes::WeekOptions&, std::uint32_t) override {
    base::not_built("sim::week::run_week_processing_step");
  }
  std::uint32_t week_steps(const sim::world::World&) override { base::not_built("sim::week::week_processing_steps"); }
  std::optional<std::size_t> hof_week_end(sim::world::World& w, std::uint8_t ending) override {
    return hof::week_end(w, ending);
  }
  void territory_edges(sim::world::World&) override { base::not_built("sim::plan_overlay::territory_edges"); }
  void build_news(sim::world::World&, bool, bool) override { base::not_built("sim::news::news_build"); }
};

// The pointer is per thread while the standard object is shared, so a swap affects only the thread
// that made it and must be undone on that same thread.
Turns*& turns_slot() {
  static Standard standard;
  thread_local Turns* t = &standard;
  return t;
}

}  // namespace

Turns& turns() { return *turns_slot(); }
// The old pointer is saved before the new one is stored, so nested swaps unwind correctly when
// destroyed in reverse order.
TurnsSwap::TurnsSwap(Turns& t) : old_(turns_slot()) { turns_slot() = &t; }
TurnsSwap::~TurnsSwap() { turns_slot() = old_; }

std::expected<SaveName, std::string> SaveName::bare(std::string_view text) {
  if (!formats::is_plain_file_name(text))
    return std::unexpected(base::cat("save name ", base::debug_str(text), " is not a plain file name"));
  SaveName n;
  n.text_ = std::string(text);
  return n;
}

SaveName SaveName::from_command_line(std::string_view text) {
  SaveName n;
  n.text_ = std::string(text);
  n.path_ = true;
  return n;
}

std::expected<fs::path, std::string> find_save(const formats::GameDir& dir, const SaveName& name) {
  // With ec, is_regular_file reports trouble as false instead of throwing, so an unreadable place
  // just counts as no match.
  std::error_code ec;
  auto file = [&](const fs::path& p) { return fs::is_regular_file(p, ec); };
  const std::string& n = name.text();
  // A name that may be a path is tried as given first, ahead of a file of the same name in the
  // save folders.
  if (name.may_be_path() && file(n)) return fs::path(n);
  if (formats::is_plain_file_name(n)) {
    if (fs::path p = user_data_path("Saved Games") / n; file(p)) return p;
    // The order decides between equal names: the player's own folder wins, then these from left to
    // right.
    for (std::string_view folder : {"Saved Games/", "Scenarios/", "Tutorials/", "Multiplayer Scenarios/"})
      if (fs::path p = dir.path(std::string(folder) + n); file(p)) return p;
  }
  return std::unexpected(base::cat("save ", base::debug_str(n), " not found (Saved Games, Scenarios, Tutorials)"));
}

std::expected<Session, std::string> Session::new_city_with_clock(const formats::GameDir&, const setup::Setup&,
                                                                 const setup::Leader&, std::uint32_t,
                                                                 std::string_view, std::uint32_t, std::uint32_t,
                                                                 std::uint32_t, std::optional<Clock>) {
  base::not_built("game::session::Session::new_city_with_clock");
}

bool Session::tick_once() {
  // For callers without person popups; the empty set leaves nothing to close at the week's end.
  person_popup::Popups none;
  return tick_with(none);
}

bool Session::tick_with(person_popup::Popups& popups) {
  // A standing week box halts time until close_week_box removes it.
  if (!playing() || week_box) return false;
  const bool over = crt::on_sim(world, [&] { return turns().tick(world, tick); });
  if (!over) return false;
  // Popups close against the world as the last tick left it, before end_week changes it.
  popups.close_all(world);
  end_week();
  return true;
}

void Session::end_week() {
  if (!playing()) return;
  // Changed on a copy, because week_step later passes week_options itself.
  fixes::WeekOptions opts = week_options;
  opts.succession_clock = succession_clock;
  opts.run_steps = false;
  opts.organiser_open = false;
  Ending ending = [this](sim::world::World& w, std::optional<std::uint8_t> code) {
    // Code 1 in a tutorial ends the game by its own route and leaves the ranking out.
    if (code == 1 && w.tutorial) {
      phase = Over{1, 6};
      return;
    }
    if (auto rank = turns().hof_week_end(w, code.value_or(0))) last_hof_rank = rank;
    // No code, or code 0, means the game goes on, so phase is left alone.
    if (!code || *code == 0) return;
    if (last_hof_rank)
      phase = OverRanked{*last_hof_rank, *code, static_cast<std::uint8_t>(*last_hof_rank < 3 ? 2 : 3)};
    else
      phase = Over{*code, 0};
  };
  WeekSummary summary = crt::on_main(world, [&] { return turns().end_week(world, tick, opts, ending); });
  turns().auto_answer(world);
  // Asked afresh, since the ending callback may have changed phase during the call above; a
  // finished game gets neither processing nor a box.
  processing_pending = playing();
  week_box = std::nullopt;
  if (playing())
    week_box = base::cat("Week ", summary.week + 1, " has ended. (", summary.steps, " steps, ", summary.unreproduced,
                         " not reproduced yet)");
  report = summary;
}

// Steps must come in order from 0. Step 0 uses up processing_pending, so processing starts once
// per ended week; a later step runs only if it is the one next_step expects. True means the step
// ran, not that more remain.
bool Session::week_step(std::uint32_t step) {
  if (!playing()) return false;
  if (step == 0) {
    if (!std::exchange(processing_pending, false)) return false;
    world.clear_hot_spots();
    turns().clear_report_entries(world);
    next_step = 0;
  } else if (next_step != step) {
    return false;
  }
  const bool goes_on = crt::on_main(world, [&] { return turns().week_step(world, tick, week_options, step); });
  // With 3 steps, finishing step 2 leaves next_step empty, and so does a step that asks to stop;
  // every later step is then refused.
  if (goes_on && step + 1 < turns().week_steps(world)) next_step = step + 1;
  else next_step = std::nullopt;
  return true;
}

bool Session::hit_the_streets() {
  if (!playing() || !processing_pending) return false;
  const std::uint32_t steps = turns().week_steps(world);
  // Results are ignored: if processing stops early, week_step turns the remaining calls away
  // without effect.
  for (std::uint32_t i = 0; i < steps; ++i) week_step(i);
  return true;
}

void Session::close_week_box() {
  week_box = std::nullopt;
  if (!playing()) return;
  turns().decline_merger(world);
  // The clock must be started before week_start copies it, or the week would be measured from the
  // old time.
  tick.clock.start_week(world.speed);
  world.week_start = tick.clock.clock;
  open_organiser();
}

void Session::open_organiser() {
  if (!playing()) return;
  world.refresh_index();
  // Both flags are used up by one opening: edges already done are skipped this once, and keep
  // holds for this news only.
  if (!std::exchange(edges_done, false)) turns().territory_edges(world);
  const bool keep = std::exchange(keep_milestones, false);
  crt::on_main(world, [&] { turns().build_news(world, week_options.ge1, keep); });
}

std::uint32_t Session::player() const {
  const std::size_t n = world.gang_count();
  if (n == 0) return 0;
  // Clamped to the last gang: player_gang 9 among 4 gangs gives 3.
  return static_cast<std::uint32_t>(std::min<std::size_t>(world.player_gang, n - 1));
}

std::int32_t Session::cash() const { return static_cast<std::int32_t>(sim::week::gang_data(world, player()).cash); }

std::uint8_t Session::set_speed(std::uint32_t s) {
  // 0 becomes 1 and 25 becomes 10. The value goes to both the clock and the world, as
  // close_week_box restarts the clock from world.speed.
  const auto v = static_cast<std::uint8_t>(s == 0 ? 1 : std::min<std::uint32_t>(s, 10));
  tick.clock.speed = v;
  world.speed = v;
  return v;
}

fs::path user_data_path(std::string_view rel) {
  fs::path p;
  std::size_t start = 0;
  // Runs one past the end so the last part is added too. Empty parts are skipped, so "/a//b" gives
  // the relative path a/b.
  for (std::size_t i = 0; i <= rel.size(); ++i) {
    if (i < rel.size() && rel[i] != '/' && rel[i] != '\\') continue;
    if (i > start) p /= std::string(rel.substr(start, i - start));
    start = i + 1;
  }
  return p;
}

}  // namespace game::session
