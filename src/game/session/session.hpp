#pragma once
// The running game: the city, the street tick's state, the week-end box and
// the weekly processing steps. Its making (loading a saved game, a new
// city, a new game) is built with the session itself.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "formats/chunks.hpp"
#include "formats/game_dir.hpp"
#include "formats/people.hpp"
#include "formats/tables/economics.hpp"
#include "formats/vehicles.hpp"
#include "game/shell/fixes.hpp"
#include "game/shell/overlay_bits.hpp"
#include "game/session/save_out.hpp"
#include "game/session/session_assets.hpp"
#include "game/session/session_launch.hpp"
#include "game/shell/setup.hpp"
#include "sim/city_gen/new_city/build_city.hpp"
#include "sim/city_gen/new_city/gangs.hpp"
#include "sim/city_gen/new_city/streets.hpp"
#include "sim/city_gen/new_game.hpp"
#include "sim/news/newspaper.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/week/week_turn.hpp"
#include "sim/week/report.hpp"
#include "sim/world/world.hpp"

namespace game::session {

// A millisecond clock; none drives a run without wall time.
using Clock = std::uint32_t (*)();

// The game has ended without a hall-of-fame rank.
struct Over {
  std::uint8_t game_over = 0;
  std::uint8_t menu_page = 0;
  bool operator==(const Over&) const = default;
};
// The game has ended and the player holds rank `hof_rank`.
struct OverRanked {
  std::size_t hof_rank = 0;
  std::uint8_t game_over = 0;
  std::uint8_t menu_page = 0;
  bool operator==(const OverRanked&) const = default;
};
struct Playing {
  bool operator==(const Playing&) const = default;
};
using Phase = std::variant<Over, OverRanked, Playing>;

// What the session keeps of a weekly turn's report.
struct WeekSummary {
  std::uint32_t week = 0;          // the world's week counter before the turn
  std::uint32_t steps = 0;         // steps the turn ran
  std::uint32_t unreproduced = 0;  // steps whose status is 1 or 2
  std::array<std::int32_t, 24> figures{};  // the turn's figure block
  bool operator==(const WeekSummary&) const = default;
};

// Told, once the weekly turn knows, whether the game ended (the end code).
using Ending = std::function<void(sim::world::World&, std::optional<std::uint8_t>)>;

// The report's figures: `week`, its steps and those not reproduced yet.
WeekSummary summary_of(std::uint32_t week, const sim::week::WeekReport& report);

// The hall of fame's recording at the end of a game week (ending 0 while
// the game goes on): the player's new rank when the player entered the
// table. Sessions record through the recorder the program gives once a
// game starts from the menu; none records nothing. `mods`: the run's mod
// glue, asked for backups when the table is written. Returns the recorder
// it replaces.
using HallOfFame = std::optional<std::size_t> (*)(sim::world::World& world, std::uint8_t ending,
                                                  const shell::mods_glue::Glue* mods);
HallOfFame record_weeks_with(HallOfFame recorder);
// One recording through the recorder given; none without one.
std::optional<std::size_t> hof_week_end(sim::world::World& world, std::uint8_t ending,
                                        const shell::mods_glue::Glue* mods);

// The newspaper of the week; `keep_milestones` leaves every gang's
// milestone bits as they were.
std::optional<sim::news::Newspaper> build_news(sim::world::World& world, bool ge1, bool keep_milestones);

// A saved game's name: a bare file name inside the saves folders, or, from
// the command line, also a path.
class SaveName {
 public:
  static std::expected<SaveName, std::string> bare(std::string_view text);
  static SaveName from_command_line(std::string_view text);
  const std::string& text() const { return text_; }
  bool may_be_path() const { return path_; }

 private:
  std::string text_;
  bool path_ = false;
};

// Where a saved game is found: the name as a path (command line only), the
// user's saves, then the installed game's saves, scenarios, tutorials and
// multiplayer scenarios. None: the not-found text.
std::expected<std::filesystem::path, std::string> find_save(const formats::GameDir& dir, const SaveName& name);
// The installed game's places only.
std::expected<std::filesystem::path, std::string> find_installed(const formats::GameDir& dir, std::string_view name);

// One gang's lieutenant messages as the main loop reads them: per
// lieutenant the places of its messages and a message counter, and one
// new-message bit each (bits 0, 8, 16, 24).
struct NotePlace {
  std::int16_t tile_x = 0, tile_y = 0;
  std::int8_t sub_x = 0, sub_y = 0;
};
struct GangNotes {
  std::array<std::vector<NotePlace>, 4> places;
  std::array<std::uint32_t, 4> counters{};
  std::uint32_t new_bits = 0;
};

struct Session {
  sim::world::World world;
  sim::people::TickState tick;
  std::optional<std::string> week_box;  // open exactly while present
  std::optional<WeekSummary> report;
  std::filesystem::path path;
  std::vector<formats::chunks::Chunk> chunks;  // numbers and kinds, no data
  // Records of the game's additions kept from the saved game.
  save_out::PassThrough fan;
  std::optional<sim::city_gen::new_game::LeaderDetails> leader;
  session_launch::LaunchBlock launch;
  std::optional<std::size_t> last_hof_rank;
  Phase phase = Playing{};
  std::optional<std::uint32_t> next_step;
  // The markers' snapshot taken by processing step 0.
  sim::week::week_turn::Carry week_marks;
  shell::fixes::WeekOptions week_options;
  std::uint64_t succession_clock = 0;
  bool edges_done = false;
  bool keep_milestones = false;
  // The paper built when the organiser last opened; not saved.
  std::optional<sim::news::Newspaper> newspaper;
  bool processing_pending = false;
  // The week counter, the gangs' lieutenant messages and the alert a tick
  // sets when a message reaches the player.
  std::uint32_t week = 0;
  std::array<GangNotes, 8> gang_notes{};
  std::uint8_t note_alert = 0;
  // The city plan's mode, business filter and selected lieutenant.
  shell::overlay_bits::PlanSwitches plan_switches;
  // Looks on at the weekly turn and its steps; none: nobody does.
  sim::week::Watch* week_watch = nullptr;
  // The run's mod glue, asked for backups before a save writes; none: no
  // mod. Not saved; a replacing game keeps the running one's.
  shell::mods_glue::Glue* mods = nullptr;

  // A saved game found by find_save: read, built into a world with the
  // installed game's tables and assets, and a tick state made for it.
  static std::expected<Session, std::string> load_named(const formats::GameDir& dir, const SaveName& name);
  // The same with a name from the command line (a path or a saves' name).
  static std::expected<Session, std::string> load(const formats::GameDir& dir, std::string_view name);
  // A scenario started with `leader`; its world runs on `streams` (the
  // running game's C run-time streams), from which the start draws.
  static std::expected<Session, std::string> new_game_with(const formats::GameDir& dir, std::string_view name,
                                                           const shell::setup::Leader& leader,
                                                           const sim::world::SharedCrtStreams& streams);
  // The same with the executable's default leader.
  static std::expected<Session, std::string> new_game(const formats::GameDir& dir, std::string_view name,
                                                      const sim::world::SharedCrtStreams& streams);
  // The tutorial of `file` (a path in the game folder).
  static std::expected<Session, std::string> start_tutorial(const formats::GameDir& dir, std::string_view file,
                                                            const shell::setup::Leader& leader);
  // A saved game at a path found already.
  static std::expected<Session, std::string> load_file(const formats::GameDir& dir,
                                                       const std::filesystem::path& path);
  // What load_file does once the file is read and the installed game's
  // tables and assets are loaded. `path` names the file in messages; the
  // player's saves (extension ".0" and more) get their lane counters mended.
  static std::expected<Session, std::string> from_save(const formats::GameDir& dir, formats::save::Save save,
                                                       const formats::save::ExtPayload& ext,
                                                       const std::filesystem::path& path,
                                                       formats::tables::Tables tables, LoadedAssets assets);
  // A new city generated over the installed game's base scene with `seed`;
  // `difficulty` holds one byte per gang slot (empty: none); the clock's
  // value goes to the new gangs. `kept`, when given, receives a copy of what
  // the build made, before the session names its streets and gangs.
  static std::expected<Session, std::string> new_city_with_clock(
      const formats::GameDir& dir, const shell::setup::Setup& setup, const shell::setup::Leader& leader,
      std::uint32_t seed, std::span<const std::uint8_t> difficulty, std::uint32_t width, std::uint32_t height,
      std::uint32_t gangs, std::optional<Clock> clock, sim::city_gen::new_city::build::NewCity* kept = nullptr);
  // A standard city of 4 gangs without per-gang difficulty or clock.
  static std::expected<Session, std::string> new_city(const formats::GameDir& dir, const shell::setup::Setup& setup,
                                                      const shell::setup::Leader& leader, std::uint32_t seed);
  // A new city from the running game's launch values, which goes on with its
  // recorded seed, C run-time stream, leader and succession clock.
  static std::expected<Session, std::string> new_city_in_place(const Session& running,
                                                               const formats::GameDir& dir, std::uint32_t seed);

  // The tick state for `world`, with the sprites and the installed vehicle
  // scripts, and the tick and week options of the fault set.
  void make_tick(const formats::GameDir& dir, const formats::people::PeopleSprites& people,
                 const std::optional<formats::vehicles::VehicleSprites>& vehicles);

  bool playing() const { return std::holds_alternative<Playing>(phase); }
  // One tick of the street week unless the game is over or the box is open;
  // true when it ended the week.
  bool tick_once();
  // The same; `closing` runs on the world after the week's last tick,
  // before the week ends (the open person popups close there).
  bool tick_with(const std::function<void(sim::world::World&)>& closing);
  void end_week();
  // What an ending code of the weekly turn (none while the game goes on)
  // makes of the game: the tutorial's win, or the hall of fame's recording
  // and, with a code past 0, the end with the rank the player holds.
  void take_ending(std::optional<std::uint8_t> code);
  bool week_step(std::uint32_t step);
  // The weekly processing steps of the world: twice its gang width.
  std::uint32_t week_steps() const;
  // Every processing step at once.
  bool hit_the_streets();
  void close_week_box();
  // Prepares the session for the organiser.
  void open_organiser();
  std::uint32_t player() const;
  // The cash of the player's gang.
  std::int32_t cash() const;
  // 0 is read as 1, more than 10 as 10.
  std::uint8_t set_speed(std::uint32_t s);
  // The player's per-gang settings: one byte of the saved settings for each
  // player p, shared by slots p and p + 4 (the bytes the plan check reads
  // through game_fields::gang_setting). The message log switch is kept there.
  std::uint8_t gang_settings(std::uint32_t p) const;
  void set_gang_settings(std::uint32_t p, std::uint8_t v);
  // Runs one plan operation with a local copy of the order counter and
  // keeps the world's counter and the tick's copy in step.
  template <class F>
  decltype(auto) with_serial(F&& f) {
    const std::uint16_t before = world.order_serial;
    std::uint16_t local = before;
    struct Join {
      Session& s;
      std::uint16_t before;
      std::uint16_t& local;
      ~Join() {
        s.world.order_serial = static_cast<std::uint16_t>(s.world.order_serial - before + local);
        s.tick.last_order_id = s.world.order_serial;
      }
    } join{*this, before, local};
    return std::forward<F>(f)(world, local);
  }
};

// What a new city is made over: the installed game's "Scene1.dat" loaded
// as a saved game, its world given the vehicle sprites' directions and the
// installed illegal businesses' economic values, and the street-name pools
// ("Data/Street.ver", "Data/Street.hor"; empty when they do not read).
struct BaseScene {
  Session loaded;
  std::optional<formats::vehicles::VehicleSprites> vehicles;
  sim::city_gen::new_city::streets::Pool vertical;
  sim::city_gen::new_city::streets::Pool horizontal;
};
std::expected<BaseScene, std::string> base_scene(const formats::GameDir& dir);

// The builder's settings for a new city: one human gang in slot 0 with the
// leader, the setup's values, one difficulty byte per gang slot (empty:
// none), the size in blocks and the gangs; a city larger than the standard
// size takes the street-name pools.
sim::city_gen::new_city::build::NewGameSettings new_city_settings(
    const shell::setup::Setup& setup, const shell::setup::Leader& leader, std::span<const std::uint8_t> difficulty,
    std::uint32_t width, std::uint32_t height, std::uint32_t gangs,
    const sim::city_gen::new_city::streets::Pool& vertical, const sim::city_gen::new_city::streets::Pool& horizontal);

// A new gang member's name from the names table read by shell::names::init.
std::optional<std::string> installed_name(std::uint8_t kind, std::uint8_t index, std::uint8_t group, bool female);

// The installed game's vehicle sprites; nothing when they do not read.
std::optional<formats::vehicles::VehicleSprites> vehicle_sprites(const formats::GameDir& dir);

// The economic values of the installed illegal businesses (one entry per
// record of the world's economy, else nothing changes) over the last 24
// bytes of each record.
void apply_illegal_economics(sim::world::World& w,
                             std::span<const formats::tables::economics::IllegalBusiness> table);

// `rel` with '/' or '\\' between its parts, as a path relative to the
// working folder ("Saved Games" holds the player's saved games).
std::filesystem::path user_data_path(std::string_view rel);

}  // namespace game::session
