// New games: a scenario or the tutorial of the installed game.
#include <algorithm>
#include <optional>
#include <vector>

#include "base/text.hpp"
#include "formats/tables/tables.hpp"
#include "game/crt.hpp"
#include "game/session.hpp"
#include "sim/map.hpp"

namespace game::session {

namespace {

// Loads the tables anew on each call and returns a copy of the first entry whose head matches
// without regard to ASCII case.
std::optional<formats::tables::text::MenuEntry> scenario_entry(const formats::GameDir& dir, std::string_view name) {
  auto tables = formats::tables::Tables::load(dir);
  if (!tables) return std::nullopt;
  const std::string want = base::lower_ascii(name);
  for (const auto& e : tables->scenarios)
    if (base::lower_ascii(e.head) == want) return e;
  return std::nullopt;
}

}  // namespace

// Each thread gets its own table, made on its first call and kept until the thread ends. Both
// starts below share it when they run on one thread; a reference must not outlive that thread.
Starts& starts() {
  thread_local Starts table;
  return table;
}

std::expected<Session, std::string> Session::new_game_with(const formats::GameDir& dir, std::string_view name,
                                                           const setup::Leader& leader) {
  const auto entry = scenario_entry(dir, name);
  // An unlisted name is tried as a file name.
  auto loaded = load(dir, entry ? std::string_view(entry->tail) : name);
  if (!loaded) return loaded;
  Session s = std::move(*loaded);
  // Scenarios have a zero record shift and tutorials a nonzero one, so each start refuses the
  // other's files.
  if (s.world.record_shift != 0) return std::unexpected(s.path.string() + ": not a scenario file");
  const std::vector<std::optional<sim::new_game::LeaderDetails>> leaders{leader.details()};
  crt::with_main([&](std::uint32_t& state) { starts().start_scenario(s.world, leaders, state); });
  // Made after the start, so that the map reflects the started world.
  s.tick.map = sim::map::Map::from_world(s.world);
  s.edges_done = true;
  s.keep_milestones = true;
  s.world.crt_word = 1;
  // Replaces the whole block, so the scenario's name and path are set after it.
  s.launch = session_launch::LaunchBlock::after_saved_load_keep(s, leader);
  if (entry) {
    s.launch.scenario_name = entry->text;
    s.launch.scenario_path = "Scenarios\\" + entry->tail;
  }
  s.leader = leader.details();
  return s;
}

std::expected<Session, std::string> Session::start_tutorial(const formats::GameDir& dir, std::string_view file,
                                                            const setup::Leader& leader) {
  auto loaded = load(dir, file);
  if (!loaded) return loaded;
  Session s = std::move(*loaded);
  if (s.world.record_shift == 0) return std::unexpected(s.path.string() + ": a scenario file, not a tutorial");
  std::vector<std::optional<sim::new_game::LeaderDetails>> leaders;
  for (std::uint32_t i = 0; i < s.world.gang_count(); ++i)
    leaders.emplace_back(session_launch::leader_from_gang(s.world, i, leader).details());
  // The player's leader takes slot 0 over the one derived from the world; a world with no gangs
  // has no slot to replace.
  if (!leaders.empty()) leaders[0] = leader.details();
  starts().start_tutorial(s.world, leaders);
  s.launch = session_launch::LaunchBlock::after_saved_load_keep(s, leader);
  s.leader = leader.details();
  return s;
}

}  // namespace game::session
