// Loading a saved game into a session.
#include <cstdio>
#include <utility>

#include "base/text.hpp"
#include "formats/save/save.hpp"
#include "formats/tables/constants_check.hpp"
#include "formats/tables/tables.hpp"
#include "formats/vehicles.hpp"
#include "formats/vehscript.hpp"
#include "game/session/session.hpp"
#include "game/session/installed_reads.hpp"
#include "game/session/session_assets.hpp"
#include "game/shell/edition.hpp"
#include "sim/ai/computer_flags.hpp"
#include "sim/gangs/gang_merger.hpp"
#include "sim/gangs/gang_difficulty.hpp"
#include "sim/map/gang_bits/records.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/vehicles/vehicle_leave/trims.hpp"
#include "sim/core/divergence.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/lifecycle/after_load.hpp"
#include "sim/lifecycle/game_record.hpp"
#include "sim/news/message_log.hpp"
#include "sim/people/hoods.hpp"
#include "sim/week/hold_city.hpp"

namespace game::session {

namespace fs = std::filesystem;

namespace {

// Turns the named switches into the tick's options by position. The order of `in_order` is
// therefore the meaning of each index, and an entry moved here switches a different option. The
// loop runs to TICK_OPTIONS, which must not exceed the sixteen entries listed.
std::array<std::uint8_t, sim::people::TICK_OPTIONS> tick_flags(const shell::fixes::TickOptions& o) {
  const bool in_order[] = {o.gk1, o.gs1, o.gt1, o.gb2, o.gb3, o.gb4, o.gb7, o.gb8,
                           o.go5, o.gp6, o.gp4, o.od1, o.gy1, o.gq10, o.gq4, o.gc1};
  std::array<std::uint8_t, sim::people::TICK_OPTIONS> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = in_order[i] ? 1 : 0;
  return out;
}

// A saved game that does not read: what is wrong with the file, then the
// reader's own words.
std::string damaged(const std::string& shown, std::string_view detail) {
  return base::cat(shown, ": the saved game is damaged or cut short (", detail, ")");
}

}  // namespace

std::expected<Session, std::string> Session::load_named(const formats::GameDir& dir, const SaveName& name) {
  auto found = find_save(dir, name);
  if (!found) return std::unexpected(found.error());
  return load_file(dir, *found);
}

void Session::make_tick(const formats::GameDir& dir, const formats::people::PeopleSprites& people,
                        const std::optional<formats::vehicles::VehicleSprites>& vehicles) {
  // The whole tick state is replaced, made from the world as it stands now. Changes to the world
  // belong before this call, and values set on the tick by hand belong after it.
  tick = sim::people::TickState::make(world).with_people_sprites(people);
  if (vehicles) tick = std::move(tick).with_vehicle_sprites(*vehicles);
  // Scripts that do not read leave the tick without them and do not fail the load.
  if (auto scripts = formats::parse_optional(dir, "Graphics/VehicleScript.vs", formats::FileKind::table,
                                              formats::vehscript::parse))
    tick = std::move(tick).with_vehicle_scripts(*scripts);
  const shell::fixes::FixSet& faults = shell::fixes::global();
  tick.options = tick_flags(faults.tick_options());
  week_options = faults.week_options();
}

std::optional<formats::vehicles::VehicleSprites> vehicle_sprites(const formats::GameDir& dir) {
  return formats::parse_optional(dir, "Graphics/VehicleAndStreetFurnitureSprites.dat", formats::FileKind::picture,
                                 formats::vehicles::parse);
}

// The saved game is read and parsed before the installed tables and assets, so a bad save is
// reported as such before those are touched. A file that cannot be read gives the reader's error;
// one that reads but does not parse gives the damaged text.
std::expected<Session, std::string> Session::load_file(const formats::GameDir& dir, const fs::path& path) {
  const std::string shown = path.string();
  auto bytes = formats::read_file(path, formats::FileKind::save);
  if (!bytes) return std::unexpected(shown + ": " + bytes.error().display());
  auto parsed = formats::save::parse_fan(*bytes);
  if (!parsed) return std::unexpected(damaged(shown, parsed.error().display()));
  const InstalledReads& reads = installed_reads();
  auto tables = reads.tables(dir);
  if (!tables) return std::unexpected("tables: " + tables.error().display());
  // A zero divisor among the constants is recorded as a divergence and the load goes on.
  for (const auto& note : formats::tables::constants::zero_divisors(tables->constants))
    sim::core::divergence::hit(note);
  auto assets = reads.assets(dir);
  if (!assets) return std::unexpected(assets.error());
  // The parsed pair holds the save, which is moved on, and the extension payload, which is lent by
  // reference for the length of the call.
  return from_save(dir, std::move(parsed->first), parsed->second, path, std::move(*tables), std::move(*assets));
}

// Works in stages: build the world, lay the extension block's records over it, mend lane counters,
// make the tick, then fill the session's own fields. A refusal at any stage returns an error and
// drops the half-built session.
std::expected<Session, std::string> Session::from_save(const formats::GameDir& dir, formats::save::Save save,
                                                       const formats::save::ExtPayload& ext, const fs::path& path,
                                                       formats::tables::Tables tables, LoadedAssets assets) {
  const std::string shown = path.string();
  std::vector<formats::chunks::Chunk> chunks;
  chunks.reserve(save.raw.size());
  // Copied now because `save` is moved into the world builder below; the data part of each chunk
  // is left empty.
  for (const auto& c : save.raw) chunks.push_back({c.id, c.word, {}});

  // Also taken before the move, and held until the tick exists to receive it.
  const auto saved_markers = save.game.chunk20.entries;
  auto built = sim::lifecycle::from_save(std::move(save), std::move(tables), shell::fixes::global().sim_faults());
  if (!built) return std::unexpected(damaged(shown, built.error().display()));
  Session s;
  // Just the `assets` member is moved out here; `assets.people` stays whole for make_tick further
  // down.
  s.world = sim::lifecycle::with_assets(sim::lifecycle::after_game_load(std::move(*built)),
                                        std::move(assets.assets));
  s.world.rules = shell::edition::rules();
  sim::people::hoods::settle_recruit_terms(s.world);
  s.fan = save_out::PassThrough::read(ext);
  // A refusal of the extension block's records names that layer, as the
  // world's refusals name theirs.
  const auto refused = [&](const std::string& why) { return std::unexpected(damaged(shown, "extension block: " + why)); };
  if (ext) sim::news::message_log::load_fan_records(s.world, *ext);
  if (ext)
    if (auto held = sim::week::hold_city::load_fan_records(s.world, *ext); !held)
      return refused(held.error());
  if (ext)
    if (auto levels = sim::gangs::gang_difficulty::load_fan_records(s.world, *ext); !levels)
      return refused(levels.error());
  // Runs with or without an extension block, after the gang difficulty records and before the gang
  // bits.
  sim::lifecycle::new_gang_values(s.world);
  if (ext)
    if (auto wide = sim::map::gang_bits::load_fan_records(s.world, *ext); !wide)
      return refused(wide.error());
  if (ext)
    if (auto merger = sim::gangs::gang_merger::load_fan_records(s.world, *ext); !merger)
      return refused(merger.error());
  {
    // There are three outcomes: an error refuses the save, true keeps the flags as loaded, and
    // false sets the defaults. A save without an extension block counts as false.
    auto flags = ext ? sim::ai::computer_flags::load_fan_records(s.world, *ext) : std::expected<bool, std::string>(false);
    if (!flags) return refused(flags.error());
    if (!*flags) sim::ai::computer_flags::set_default(s.world);
  }
  if (ext)
    if (auto game = sim::lifecycle::game_record::load_fan_records(s.world, *ext); !game)
      return refused(game.error());

  const std::string ext_name = path.extension().string();
  // The extension includes its dot, so index 1 is its first character: "town.012" passes,
  // "town.dat" does not, and a name without an extension is stopped by the size check.
  if (ext_name.size() > 1 && ext_name[1] == '0') {
    // Tiles without a vehicle are cleared first, then the remaining counts are lowered. Both
    // change the world, so they come before the tick is made from it.
    if (std::size_t n = sim::vehicles::vehicle_leave::clear_orphan_lanes(s.world))
      std::fprintf(stderr, "%s: lane counters of %zu tiles without a vehicle cleared\n", shown.c_str(), n);
    if (std::size_t m = sim::vehicles::vehicle_leave::trim_lane_counts(s.world))
      std::fprintf(stderr, "%s: lane counters of %zu tiles lowered to their vehicles' slots\n", shown.c_str(), m);
  }

  s.make_tick(dir, assets.people, installed_reads().vehicles(dir));
  // Has to follow make_tick, which would otherwise overwrite the markers with those of a fresh
  // tick.
  s.tick.markers = sim::combat::arrest_marker::Markers::from_saved(saved_markers);

  // Reads the scenario texts and settings out of `s.world`, so the world must be in place by now.
  // The default leader stands unless the world has a record shift.
  s.launch = session_launch::LaunchBlock::after_saved_load(s, shell::setup::Leader::defaults());
  s.path = path;
  // The session keeps its own week counter, which starts level with the world's.
  s.week = s.world.week;
  s.chunks = std::move(chunks);
  s.processing_pending = true;
  return s;
}

std::expected<Session, std::string> Session::load(const formats::GameDir& dir, std::string_view name) {
  // Differs from load_named in how the name is made: this one may also be taken as a path.
  return load_named(dir, SaveName::from_command_line(name));
}

}  // namespace game::session
