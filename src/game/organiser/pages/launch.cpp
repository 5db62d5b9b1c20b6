/*
 * Builds the session that is to replace the running game, then swaps it in. The loading and
 * restarting functions take the running session as const and return either a new session or an
 * error text, so a failure leaves the game as it was. restart and load_fallback choose among them
 * through a Way. take_over then moves the result into the live session, and new_world rebuilds the
 * organiser around it, which is why new_world has to come after take_over.
 */
#include "game/organiser/pages/launch.hpp"

#include <algorithm>
#include <system_error>

#include "formats/utf8.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "sim/week/access.hpp"

namespace game::organiser::pages {

namespace fs = std::filesystem;

namespace {

using session::Session;

// A path as text, invalid sequences replaced.
std::string path_text(const fs::path& p) {
  const std::string s = p.string();
  return formats::utf8::decode_lossy(std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
}

// Only a relative name without ".." is looked up in the game folder.
bool plain_relative(const fs::path& p) {
  // A rooted name does not depend on the game folder, and ".." could lead out of it, so
  // launch_path hands both back as text without looking for a file.
  if (p.empty() || p.has_root_path()) return false;
  return std::ranges::none_of(p, [](const fs::path& c) { return c == ".."; });
}

// What every replacing session takes from the running one.
Made handed_on(Made made, const Session& running) {
  // An error passes through unchanged. Without a running leader the new session keeps the one it
  // came with, while crt_word is copied in either case.
  if (!made) return made;
  if (running.leader) made->leader = running.leader;
  made->world.crt_word = running.world.crt_word;
  return made;
}

Made new_city(const formats::GameDir& dir, const Session& running, std::uint32_t seed) {
  return Session::new_city_in_place(running, dir, seed);
}

// The path is required as well because tutorial_again falls back on it when the world holds no
// tutorial file.
bool is_tutorial(const Session& s) { return s.world.tutorial != 0 && !s.path.empty(); }

}  // namespace

std::string launch_path(const formats::GameDir& dir, std::string_view file) {
  std::string rel(file);
  std::ranges::replace(rel, '\\', '/');
  if (!plain_relative(fs::path(rel))) return rel;
  const fs::path full = dir.path(rel);
  std::error_code ec;
  // The error_code form makes a missing or unreadable file count as not regular instead of
  // throwing. The name then goes back still relative, with '/' separators.
  if (fs::is_regular_file(full, ec)) return path_text(full);
  return rel;
}

Made load_slot(const formats::GameDir& dir, const Session& running, const fs::path& file) {
  Made loaded = Session::load(dir, path_text(file));
  if (!loaded) return loaded;
  // restart_way and fallback_way read this block once the loaded session is the running one, so it
  // has to be set before the session is handed back.
  loaded->launch = session::session_launch::LaunchBlock::after_saved_load(*loaded, running.launch.leader);
  return handed_on(std::move(loaded), running);
}

Made launch_saved(const formats::GameDir& dir, const Session& running) {
  if (!running.launch.scenario_path) return std::unexpected(std::string(NO_LAUNCH_FILE));
  Made loaded = Session::load(dir, launch_path(dir, *running.launch.scenario_path));
  if (!loaded) return loaded;
  loaded->launch = session::session_launch::LaunchBlock::after_saved_load(*loaded, running.launch.leader);
  return handed_on(std::move(loaded), running);
}

Made launch_scenario(const formats::GameDir& dir, const Session& running) {
  if (!running.launch.scenario_path) return std::unexpected(std::string(NO_LAUNCH_FILE));
  Made made = Session::new_game_with(dir, launch_path(dir, *running.launch.scenario_path), running.launch.leader,
                                     running.world.crt_streams);
  if (!made) return made;
  // The whole launch block is carried over, so that another restart finds the same launch file and
  // scenario name.
  made->launch = running.launch;
  // Without a launch name the one set by new_game_with stays. The path is copied unconditionally,
  // since the function has already returned if there was none.
  if (running.launch.scenario_name) made->world.scenario_name = running.launch.scenario_name;
  made->world.scenario_path = running.launch.scenario_path;
  return handed_on(std::move(made), running);
}

// From the tutorial's own file: a game saved in the tutorial keeps it in its
// game record, so that the tutorial starts again from its beginning.
Made tutorial_again(const formats::GameDir& dir, const Session& running) {
  const std::string file = running.world.tutorial_file.value_or(path_text(running.path));
  return handed_on(Session::start_tutorial(dir, file, running.launch.leader), running);
}

// The order of the tests is the precedence: a game without a leader becomes a new city even in the
// tutorial, and the tutorial wins over a launch file. A launch file with a scenario name starts as
// a scenario, one without is loaded as a saved game.
Way restart_way(const Session& running) {
  const auto& l = running.launch;
  if (!running.leader) return Way::NewCity;
  if (is_tutorial(running)) return Way::Tutorial;
  if (!l.scenario_path) return Way::NewCity;
  return l.scenario_name ? Way::Scenario : Way::Saved;
}

// Unlike restart_way this does not look at the leader, and the tutorial starts again only when the
// slot's file is missing. If the file exists but failed to load, a tutorial game goes on to the
// launch file, or to a new city without one.
Way fallback_way(const Session& running, bool exists) {
  const auto& l = running.launch;
  if (is_tutorial(running) && !exists) return Way::Tutorial;
  if (!l.scenario_path) return Way::NewCity;
  return l.scenario_name ? Way::Scenario : Way::Saved;
}

namespace {

// The seed reaches new_city alone: restart passes the world's city_seed, load_fallback the current
// state of the world's generator.
Made by_way(const formats::GameDir& dir, const Session& running, Way way, std::uint32_t seed) {
  switch (way) {
    case Way::Saved: return launch_saved(dir, running);
    case Way::Scenario: return launch_scenario(dir, running);
    case Way::Tutorial: return tutorial_again(dir, running);
    case Way::NewCity: break;
  }
  return new_city(dir, running, seed);
}

}  // namespace

Made restart(const formats::GameDir& dir, const Session& running) {
  return by_way(dir, running, restart_way(running), running.world.city_seed);
}

Made load_fallback(const formats::GameDir& dir, const Session& running, bool exists) {
  return by_way(dir, running, fallback_way(running, exists), running.world.rng.state);
}

void take_over(session::Session& s, session::Session next) {
  // These four are taken out first because the assignment below overwrites the whole of s. They
  // are put back afterwards over whatever next brought along.
  const std::uint32_t saved = s.world.crt_word;
  sim::world::SharedBudgets budgets = std::move(s.world.order_budgets);
  sim::world::SharedCrtStreams streams = std::move(s.world.crt_streams);
  shell::mods_glue::Glue* mods = s.mods;
  s = std::move(next);
  s.world.crt_word = saved;
  s.world.order_budgets = std::move(budgets);
  s.world.crt_streams = std::move(streams);
  s.mods = mods;
}

void new_world(Organiser& o, session::Session& s) {
  s.open_organiser();
  // The new organiser starts from what make gives and takes over just what is listed here. State
  // left off the list, such as pages.news and pages.slot_list, is not carried across, so a field
  // that must survive a change of world needs its own line. Members moved out of o are not read
  // again before o is replaced at the end.
  Organiser n = Organiser::make();
  n.installed = std::move(o.installed);
  n.saves = std::move(o.saves);
  n.page = o.page;
  n.pages.options = std::move(o.pages.options);
  n.boxes = std::move(o.boxes);
  n.box_serial = o.box_serial;
  n.box_drag = o.box_drag;
  n.frame_size = o.frame_size;
  n.box_frame = o.box_frame;
  n.small_faces = o.small_faces;
  n.pages.options_action = o.pages.options_action;
  n.pages.options_action_shown = o.pages.options_action_shown;
  n.save_on_end = o.save_on_end;
  n.end_turn = o.end_turn;
  n.faults.gu3 = o.faults.gu3;
  n.faults.gu28 = o.faults.gu28;
  n.faults.gu4 = o.faults.gu4;
  n.faults.gu5 = o.faults.gu5;
  n.scaled = o.scaled;
  n.origin = o.origin;
  n.page_box = o.page_box;
  n.pages.graph_state = std::move(o.pages.graph_state);
  n.pages.graph_cat = o.pages.graph_cat;
  n.pages.graph_bars = o.pages.graph_bars;
  n.pages.graph_all = o.pages.graph_all;
  n.overlay_bits = o.overlay_bits;
  n.pages.roof_large = o.pages.roof_large;
  n.pages.map_centre = o.pages.map_centre;
  n.people.ticks = o.people.ticks;
  n.asked_act = o.asked_act;
  n.world_replaced = true;
  o = std::move(n);
}

std::optional<std::pair<std::int32_t, std::int32_t>> hq(const session::Session& s) {
  const auto& g = sim::week::gang_data(s.world, s.player());
  // A negative x means there is no headquarters; y is not tested. The result is the middle of a
  // 96-unit cell divided by 15, so x = 10 gives (960 + 48) / 15 = 67, the fraction dropped.
  if (g.pos_2d0.x < 0) return std::nullopt;
  return std::pair{(96 * std::int32_t{g.pos_2d0.x} + 48) / 15, (96 * std::int32_t{g.pos_2d0.y} + 48) / 15};
}

}  // namespace game::organiser::pages
