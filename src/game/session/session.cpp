/*
 * Carries a session through its weeks and finds saved games by name. The tick that ends a week
 * runs end_week, which does the turn, notes an ending and sets week_box while play goes on; ticks
 * are refused until the box is closed. close_week_box then starts the next week's clock and opens
 * the organiser with a new newspaper. The week's processing steps run separately through
 * week_step, in strict order. Ticks, turns and steps work on the one world, each enclosed by a
 * draw tracer that is given the random state at the end.
 */
#include "game/session/session.hpp"

#include <atomic>

#include "base/debug_form.hpp"
#include "base/fatal.hpp"
#include "base/text.hpp"
#include "game/shell/crt.hpp"
#include "formats/utf8.hpp"
#include "sim/gangs/gang_merger.hpp"
#include "sim/core/draw_trace_window.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/map/plan_overlay.hpp"
#include "sim/news/build.hpp"
#include "sim/tick/run/run_tick.hpp"
#include "sim/lifecycle/last_week_report.hpp"
#include "sim/week/turn.hpp"
#include "sim/week/access.hpp"

namespace game::session {

namespace fs = std::filesystem;

namespace {

// The person-name table the paper names people from, as the assets hold it.
formats::names::Names news_names(const sim::world::assets::GameAssets& a) {
  const auto texts = [](const std::vector<sim::world::assets::ByteText>& list) {
    std::vector<std::string> out;
    for (const auto& t : list) out.push_back(formats::utf8::from_latin1(t));
    return out;
  };
  formats::names::Names n;
  for (std::size_t g = 0; g < a.first_names.size(); ++g) {
    formats::names::NameGroup group;
    group.first_names = {texts(a.first_names[g].first), texts(a.first_names[g].second)};
    if (g < a.last_names.size()) group.last_names = texts(a.last_names[g]);
    n.groups.push_back(std::move(group));
  }
  n.nicknames = texts(a.nicknames);
  return n;
}

std::atomic<HallOfFame>& hall_of_fame() {
  static std::atomic<HallOfFame> recorder{nullptr};
  return recorder;
}

}  // namespace

WeekSummary summary_of(std::uint32_t week, const sim::week::WeekReport& report) {
  WeekSummary s{week, static_cast<std::uint32_t>(report.entries.size()), 0, report.figures};
  for (const auto& e : report.entries)
    if (sim::week::unreproduced(e)) ++s.unreproduced;
  return s;
}

std::optional<sim::news::Newspaper> build_news(sim::world::World& w, bool ge1, bool keep_milestones) {
  // Holds the milestone bits of each gang so that changes the newspaper's build makes to them are
  // undone after it. Slots that hold no gang are left out, which is why the restoring loop can use
  // the pointer unchecked.
  std::vector<std::pair<sim::world::ObjId, std::uint32_t>> kept;
  if (keep_milestones)
    for (const auto& slot : w.gang_slots)
      if (const auto* g = w.obj(slot.gang).data.get<sim::world::object::Class::Gang>()) kept.emplace_back(slot.gang, g->milestones);
  const auto names = w.assets ? std::optional(news_names(*w.assets)) : std::nullopt;
  auto paper = sim::news::news_build(w, names ? &*names : nullptr, ge1);
  for (const auto& [id, bits] : kept) w.obj_mut(id).data.get<sim::world::object::Class::Gang>()->milestones = bits;
  return paper;
}

HallOfFame record_weeks_with(HallOfFame recorder) { return hall_of_fame().exchange(recorder); }

std::optional<std::size_t> hof_week_end(sim::world::World& w, std::uint8_t ending,
                                        const shell::mods_glue::Glue* mods) {
  // Read once, so the test and the call see the same pointer even if another thread swaps it.
  const HallOfFame r = hall_of_fame().load();
  return r ? r(w, ending, mods) : std::nullopt;
}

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
  // Lets find_save try the text as a path first. It is not checked here; find_save tests it before
  // joining it to a folder.
  n.path_ = true;
  return n;
}

namespace {

bool is_file(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

std::string not_found(std::string_view n) {
  return base::cat("save ", base::debug_str(n), " not found (Saved Games, Scenarios, Tutorials)");
}

std::optional<fs::path> installed(const formats::GameDir& dir, std::string_view n) {
  if (!formats::is_plain_file_name(n)) return std::nullopt;
  for (std::string_view folder : {"Saved Games/", "Scenarios/", "Tutorials/", "Multiplayer Scenarios/"})
    if (fs::path p = dir.path(base::cat(folder, n)); is_file(p)) return p;
  return std::nullopt;
}

}  // namespace

std::expected<fs::path, std::string> find_save(const formats::GameDir& dir, const SaveName& name) {
  const std::string& n = name.text();
  // A path from the command line comes first, then the player's own saves, then the installed
  // folders, so a player's save hides an installed one of the same name.
  if (name.may_be_path() && is_file(n)) return fs::path(n);
  if (formats::is_plain_file_name(n))
    if (fs::path p = user_data_path("Saved Games") / n; is_file(p)) return p;
  if (auto p = installed(dir, n)) return *p;
  // Something of that name that is no file is named for what it is.
  std::error_code ec;
  // Reached when no regular file was found. An empty path stands for a place that does not apply
  // to this name.
  for (const fs::path& p : {name.may_be_path() ? fs::path(n) : fs::path(),
                            formats::is_plain_file_name(n) ? user_data_path("Saved Games") / n : fs::path()})
    if (!p.empty() && fs::exists(p, ec))
      return std::unexpected(base::cat(base::debug_str(p.string()), fs::is_directory(p, ec) ? " is a folder" : " is not a file",
                                       ", not a saved game"));
  return std::unexpected(not_found(n));
}

std::expected<fs::path, std::string> find_installed(const formats::GameDir& dir, std::string_view name) {
  if (auto p = installed(dir, name)) return *p;
  return std::unexpected(not_found(name));
}

bool Session::tick_once() { return tick_with({}); }

// True only when this tick ended the week and end_week was called. closing sees the world before
// the turn changes it.
bool Session::tick_with(const std::function<void(sim::world::World&)>& closing) {
  if (!playing() || week_box) return false;
  auto& trace = sim::core::draw_trace_window::tracer();
  trace.begin_tick(world.week + 1);
  const bool over = shell::crt::on_sim(world, [&] { return sim::tick::run::run_tick(world, tick).week_over(); });
  trace.end(world.rng.state);
  if (!over) return false;
  if (closing) closing(world);
  end_week();
  return true;
}

void Session::end_week() {
  if (!playing()) return;
  // Changed on a copy, as week_step and open_organiser go on reading week_options.
  shell::fixes::WeekOptions opts = week_options;
  opts.succession_clock = succession_clock;
  opts.run_steps = false;
  opts.organiser_open = false;
  const Ending ending = [this](sim::world::World&, std::optional<std::uint8_t> code) { take_ending(code); };
  auto& trace = sim::core::draw_trace_window::tracer();
  trace.begin_turn(world.week + 1);
  // Taken before the turn, which may move world.week on. The box adds 1, so 4 is shown as week 5.
  const std::uint32_t week_before = world.week;
  const WeekSummary summary = shell::crt::on_main(world, [&] {
    const auto run = [&](sim::world::World& in) { return sim::week::run_week_with_ending(in, opts, ending, week_watch); };
    return summary_of(week_before, sim::week::week_turn::end_week_with_ending(world, tick, run));
  });
  trace.end(world.rng.state);
  // A waiting merger offer is answered here when the answer is preset.
  sim::gangs::gang_merger::auto_answer(world);
  // The turn may have ended the game through take_ending, so playing() is asked again: after an
  // ending there are no steps to run and no box.
  processing_pending = playing();
  week_box = std::nullopt;
  if (playing())
    week_box = base::cat("Week ", summary.week + 1, " has ended. (", summary.steps, " steps, ", summary.unreproduced,
                         " not reproduced yet)");
  report = summary;
}

void Session::take_ending(std::optional<std::uint8_t> code) {
  if (code == 1 && world.tutorial) {
    phase = Over{1, 6};
    return;
  }
  // Also asked when the week brings no ending, passed as 0. A rank from an earlier week stays when
  // none comes back now, and the ending below uses it: rank 2 gives a last value of 2, rank 3
  // gives 3.
  if (auto rank = hof_week_end(world, code.value_or(0), mods)) last_hof_rank = rank;
  if (!code || *code == 0) return;
  if (last_hof_rank)
    phase = OverRanked{*last_hof_rank, *code, static_cast<std::uint8_t>(*last_hof_rank < 3 ? 2 : 3)};
  else
    phase = Over{*code, 0};
}

bool Session::week_step(std::uint32_t step) {
  if (!playing()) return false;
  if (step == 0) {
    // Step 0 uses up the flag, so the steps can start once for each ended week.
    if (!std::exchange(processing_pending, false)) return false;
    world.clear_hot_spots();
    sim::lifecycle::last_week_report::clear_entries(world);
    next_step = 0;
  } else if (next_step != step) {
    return false;
  }
  auto& trace = sim::core::draw_trace_window::tracer();
  trace.begin_step();
  const bool goes_on = shell::crt::on_main(world, [&] {
    const auto run = [&](sim::world::World& in, std::uint32_t i) {
      return sim::week::run_week_processing_step(in, week_options, i, week_watch);
    };
    return sim::week::week_turn::week_processing_step(world, tick, run, step, week_marks).second;
  });
  trace.end(world.rng.state);
  // With 5 steps, step 4 leaves next_step empty, and so does a step that reports no more to do;
  // later steps are then refused.
  if (goes_on && step + 1 < week_steps()) next_step = step + 1;
  else next_step = std::nullopt;
  return true;
}

bool Session::hit_the_streets() {
  if (!playing() || !processing_pending) return false;
  const std::uint32_t steps = week_steps();
  for (std::uint32_t i = 0; i < steps; ++i) week_step(i);
  return true;
}

std::uint32_t Session::week_steps() const { return sim::week::week_turn::processing_steps(world); }

void Session::close_week_box() {
  week_box = std::nullopt;
  if (!playing()) return;
  sim::gangs::gang_merger::resolve(world, false);
  tick.clock.start_week(world.speed);
  // Must follow start_week, so that the world gets the new week's clock value.
  world.week_start = tick.clock.clock;
  open_organiser();
}

void Session::open_organiser() {
  if (!playing()) return;
  world.refresh_index();
  // edges_done and keep_milestones serve a single opening: exchange resets them, so the next one
  // works out the edges again and keeps no milestones.
  if (!std::exchange(edges_done, false)) sim::map::plan_overlay::territory_edges(world);
  const bool keep = std::exchange(keep_milestones, false);
  shell::crt::on_main(world, [&] { newspaper = build_news(world, week_options.ge1, keep); });
}

std::uint32_t Session::player() const {
  const std::size_t n = world.gang_count();
  // Also keeps n - 1 below from wrapping around. A player number past the end becomes the last
  // gang: 9 with 4 gangs gives 3.
  if (n == 0) return 0;
  return static_cast<std::uint32_t>(std::min<std::size_t>(world.player_gang, n - 1));
}

std::int32_t Session::cash() const { return static_cast<std::int32_t>(sim::week::gang_data(world, player()).cash); }

std::uint8_t Session::set_speed(std::uint32_t s) {
  // Kept within 1 to 10: 0 becomes 1 and 25 becomes 10. Both copies are set, because
  // close_week_box restarts the clock from world.speed.
  const auto v = static_cast<std::uint8_t>(s == 0 ? 1 : std::min<std::uint32_t>(s, 10));
  tick.clock.speed = v;
  world.speed = v;
  return v;
}

std::uint8_t Session::gang_settings(std::uint32_t p) const {
  return sim::world::game_fields::gang_setting(world.game, static_cast<std::uint8_t>(p));
}

void Session::set_gang_settings(std::uint32_t p, std::uint8_t v) {
  // The word holds four settings of one byte each: p = 2 gives a shift of 16, and the mask clears
  // just that byte.
  const unsigned shift = 8 * (p & 3u);
  auto& word = world.game.settings.v_08;
  word = (word & ~(0xFFu << shift)) | (std::uint32_t{v} << shift);
}

fs::path user_data_path(std::string_view rel) {
  fs::path p;
  std::size_t start = 0;
  // Runs one past the end so that the last piece is added too. Empty pieces are dropped, so a
  // leading separator does not make the path absolute: /Saved Games//a gives Saved Games/a.
  for (std::size_t i = 0; i <= rel.size(); ++i) {
    if (i < rel.size() && rel[i] != '/' && rel[i] != '\\') continue;
    if (i > start) p /= std::string(rel.substr(start, i - start));
    start = i + 1;
  }
  return p;
}

}  // namespace game::session
