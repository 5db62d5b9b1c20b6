// New games: a scenario or the tutorial of the installed game, and new
// cities over its base scene.
#include <algorithm>
#include <optional>
#include <vector>

#include "base/debug_form.hpp"
#include "base/text.hpp"
#include "formats/people.hpp"
#include "formats/tables/cart.hpp"
#include "formats/tables/economics.hpp"
#include "formats/tables/read.hpp"
#include "formats/tables/tables.hpp"
#include "game/shell/crt.hpp"
#include "game/shell/edition.hpp"
#include "game/shell/names.hpp"
#include "game/session/installed_reads.hpp"
#include "game/session/session.hpp"
#include "sim/world/map.hpp"
#include "sim/city_gen/new_city/streets.hpp"
#include "sim/people/hoods.hpp"
#include "sim/world/game_fields.hpp"

namespace game::session {

namespace {

// Compares the list's heads with `name` in lower case, so ASCII case does not matter, and the
// first match wins when two heads are equal. The entry is returned by value, so it does not depend
// on `tables`. Tables that do not load and a name that is not listed give the same empty result.
std::optional<formats::tables::text::MenuEntry> scenario_entry(const formats::GameDir& dir, std::string_view name) {
  auto tables = installed_reads().tables(dir);
  if (!tables) return std::nullopt;
  const std::string want = base::lower_ascii(name);
  for (const auto& e : tables->scenarios)
    if (base::lower_ascii(e.head) == want) return e;
  return std::nullopt;
}

}  // namespace

// A listed title is swapped for its entry's tail before loading; a name with no entry goes to
// `load` unchanged, so a file name works here too.
std::expected<Session, std::string> Session::new_game_with(const formats::GameDir& dir, std::string_view name,
                                                           const shell::setup::Leader& leader,
                                                           const sim::world::SharedCrtStreams& streams) {
  const auto entry = scenario_entry(dir, name);
  auto loaded = load(dir, entry ? std::string_view(entry->tail) : name);
  if (!loaded) return loaded;
  Session s = std::move(*loaded);
  // A zero record shift is the mark of a scenario here. start_tutorial demands a nonzero one, so
  // no file passes both checks.
  if (s.world.record_shift != 0) return std::unexpected(s.path.string() + ": not a scenario file");
  // One entry, the player's. start_tutorial instead builds one for each gang slot.
  const std::vector<std::optional<sim::city_gen::new_game::LeaderDetails>> leaders{leader.details()};
  // The world gets the streams before the start, and the state handed to start_scenario comes out
  // of those same streams.
  s.world.crt_streams = streams;
  shell::crt::with_main(*streams, [&](std::uint32_t& state) { sim::city_gen::new_game::start_scenario(s.world, leaders, state); });
  // The map is derived from the world, so it is made after start_scenario has worked on that
  // world; made earlier, it could miss what the start changed.
  s.tick.map = sim::world::map::Map::from_world(s.world);
  s.edges_done = true;
  s.keep_milestones = true;
  s.world.crt_word = 1;
  // This assignment replaces the whole launch block, so the scenario's name and path have to be
  // filled in after it.
  s.launch = session_launch::LaunchBlock::after_saved_load_keep(s, leader);
  if (entry) {
    // The world and the launch block get equal texts. A tail of `Town.dat` gives the path
    // `Scenarios\Town.dat`. With no entry, neither is touched here.
    s.world.scenario_name = s.launch.scenario_name = entry->text;
    s.world.scenario_path = s.launch.scenario_path = "Scenarios\\" + entry->tail;
  }
  s.leader = leader.details();
  return s;
}

std::expected<Session, std::string> Session::new_game(const formats::GameDir& dir, std::string_view name,
                                                      const sim::world::SharedCrtStreams& streams) {
  return new_game_with(dir, name, shell::setup::Leader::defaults(), streams);
}

std::expected<Session, std::string> Session::start_tutorial(const formats::GameDir& dir, std::string_view file,
                                                            const shell::setup::Leader& leader) {
  // The command line text is parsed into a save name and looked up before loading, so a tutorial
  // that cannot be found gets its own message instead of a load error.
  const auto name = SaveName::from_command_line(file);
  if (!find_save(dir, name))
    return std::unexpected(base::cat("tutorial ", base::debug_str(file), " not found (Tutorials)"));
  auto loaded = load_named(dir, name);
  if (!loaded) return loaded;
  Session s = std::move(*loaded);
  if (s.world.record_shift == 0) return std::unexpected(s.path.string() + ": a scenario file, not a tutorial");
  std::vector<std::optional<sim::city_gen::new_game::LeaderDetails>> leaders;
  // Each gang's details are worked out from the loaded world by slot number, so `leaders` lines up
  // with the gang slots.
  for (std::uint32_t i = 0; i < s.world.gang_count(); ++i)
    leaders.emplace_back(session_launch::leader_from_gang(s.world, i, leader).details());
  // Slot 0 is the player's, and the chosen leader replaces what the world gave for it. The test
  // keeps a world without gangs from indexing an empty vector.
  if (!leaders.empty()) leaders[0] = leader.details();
  sim::city_gen::new_game::start_tutorial(s.world, leaders);
  // Keeps the text as the caller gave it, not the parsed save name.
  s.world.tutorial_file = std::string(file);
  s.launch = session_launch::LaunchBlock::after_saved_load_keep(s, leader);
  s.leader = leader.details();
  return s;
}

}  // namespace game::session

namespace game::session {

namespace {

namespace nc = sim::city_gen::new_city;

// The installed game's table `name`; nothing when it does not read.
std::optional<base::ByteBuf> data_table(const formats::GameDir& dir, std::string_view name) {
  auto bytes = formats::tables::load(dir, name);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

// A street file that cannot be read gives an empty pool, not an error, so building a city goes on
// without it.
nc::streets::Pool pool(const formats::GameDir& dir, std::string_view rel) {
  auto bytes = dir.read_optional(rel, formats::FileKind::table);
  return bytes ? nc::streets::parse_pool(*bytes) : nc::streets::Pool{};
}

// The fixed part of a saved illegal business: 15 bytes, two gang tables,
// two words and 5 bytes.
std::vector<std::uint8_t> fixed_bytes(const formats::save::economy::IllegalBusiness& b, std::size_t table) {
  // `table` is the byte length of one gang table, so the result is 24 + 2 * `table` bytes long: 40
  // for a table of 8, 56 for 16.
  std::vector<std::uint8_t> out(b.raw_00.begin(), b.raw_00.end());
  out.insert(out.end(), b.gangs_0f.v.begin(), b.gangs_0f.v.begin() + static_cast<std::ptrdiff_t>(table));
  out.insert(out.end(), b.gangs_17.v.begin(), b.gangs_17.v.begin() + static_cast<std::ptrdiff_t>(table));
  for (std::uint16_t w : {b.w_1f, b.market_position}) {
    // Low byte first: 0x1234 is stored as 0x34, 0x12. set_fixed_bytes joins the bytes in the same
    // order.
    out.push_back(static_cast<std::uint8_t>(w));
    out.push_back(static_cast<std::uint8_t>(w >> 8));
  }
  out.insert(out.end(), b.raw_23.begin(), b.raw_23.end());
  return out;
}

// The inverse of fixed_bytes. `in` must hold at least 24 + 2 * `table` bytes, with the same
// `table` it was built with, because lengths are not checked here.
void set_fixed_bytes(formats::save::economy::IllegalBusiness& b, std::span<const std::uint8_t> in, std::size_t table) {
  std::size_t at = 0;
  // Copies as many bytes as the target holds and moves the shared position on, so the calls below
  // must keep the order in which fixed_bytes wrote the fields.
  auto take = [&](std::span<std::uint8_t> to) {
    std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(at), to.size(), to.begin());
    at += to.size();
  };
  take(b.raw_00);
  take(std::span(b.gangs_0f.v).first(table));
  take(std::span(b.gangs_17.v).first(table));
  for (std::uint16_t* w : {&b.w_1f, &b.market_position}) {
    *w = static_cast<std::uint16_t>(in[at] | in[at + 1] << 8);
    at += 2;
  }
  take(b.raw_23);
}

}  // namespace

// The economic values of the installed illegal businesses over the last 24
// bytes of the world's records: the low half of `t15`, a zero word, then
// `t2` to `t14` and `t16` to `t22`.
void apply_illegal_economics(sim::world::World& w, std::span<const formats::tables::economics::IllegalBusiness> table) {
  auto& records = w.game.economy.illegal;
  // Rows and records are paired by index, so a table of another length is ignored as a whole and
  // the world keeps the values it was loaded with.
  if (table.empty() || table.size() != records.size()) return;
  // Up to 4 gangs a gang table has 4 entries, above that 8, at two bytes each. So `gangs` is 8 or
  // 16 bytes.
  const std::size_t width = w.gang_count() > 4 ? 8 : 4;
  const std::size_t gangs = width * 2;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const auto& e = table[i];
    const std::uint8_t values[] = {static_cast<std::uint8_t>(e.t15), static_cast<std::uint8_t>(e.t15 >> 8), 0, 0,
                                   e.t2,  e.t3,  e.t4,  e.t5,  e.t6,  e.t7,  e.t8,  e.t9,  e.t10, e.t11, e.t12,
                                   e.t13, e.t14, e.t16, e.t17, e.t18, e.t19, e.t20, e.t21, e.t22};
    std::vector<std::uint8_t> bytes = fixed_bytes(records[i], gangs);
    // There are 24 values, so they start at offset 16 of 40 bytes or 32 of 56. That is one byte
    // into the first gang table for the narrow form and one byte into the second for the wide
    // form; everything before it keeps its old content.
    std::copy(std::begin(values), std::end(values), bytes.end() - std::ssize(values));
    set_fixed_bytes(records[i], bytes, gangs);
  }
}

namespace {
constexpr std::string_view BASE_SCENE = "Scene1.dat";
}  // namespace

// A missing or unloadable scene is an error. The vehicles, street pools and economics are
// optional: each that does not read is left empty or leaves the scene's own values in place.
std::expected<BaseScene, std::string> base_scene(const formats::GameDir& dir) {
  auto scene = find_installed(dir, BASE_SCENE);
  if (!scene)
    return std::unexpected(base::cat("new city: the base scene ", BASE_SCENE, " is not in the installation's Scenarios folder"));
  auto loaded = Session::load_file(dir, *scene);
  if (!loaded) return std::unexpected(loaded.error());
  BaseScene b{std::move(*loaded), installed_reads().vehicles(dir), pool(dir, "Data/Street.ver"), pool(dir, "Data/Street.hor")};
  sim::world::World& world = b.loaded.world;
  // Assets are rebuilt from the old ones, which are moved out and assigned back; a world without
  // assets stays without them.
  if (b.vehicles && world.assets) world.assets = std::move(*world.assets).with_vehicle_dirs(*b.vehicles);
  if (auto bytes = data_table(dir, "Data\\illegal economics.txt"))
    if (auto parsed = formats::tables::economics::IllegalBusiness::parse_all(*bytes))
      apply_illegal_economics(world, *parsed);
  return b;
}

nc::build::NewGameSettings new_city_settings(const shell::setup::Setup& setup, const shell::setup::Leader& leader,
                                             std::span<const std::uint8_t> difficulty, std::uint32_t width,
                                             std::uint32_t height, std::uint32_t gangs,
                                             const nc::streets::Pool& vertical, const nc::streets::Pool& horizontal) {
  const bool large = width > formats::save::city::STANDARD_WIDTH || height > formats::save::city::STANDARD_HEIGHT;
  auto settings = nc::build::NewGameSettings::single_player(setup.opponents, 0);
  // An empty `difficulty` leaves this list empty.
  settings.gang_difficulty.assign(difficulty.begin(), difficulty.end());
  settings.leaders[0] = leader.details();
  settings.goal_kind = setup.objective;
  // The three goal amounts come from fields with other names: territory is the target, wealth the
  // money and power the time.
  settings.goal_target = static_cast<std::int32_t>(setup.territory);
  settings.goal_money = static_cast<std::int32_t>(setup.wealth);
  settings.goal_time = static_cast<std::int32_t>(setup.power);
  settings.level = static_cast<std::int32_t>(setup.res);
  // Economy sits in the low bits and opponents start at bit 8: economy 1 with 3 opponents gives
  // 0x0301, or 769.
  settings.setup_word = setup.economy | std::uint32_t{setup.opponents} << 8;
  settings.start_cash = static_cast<std::int32_t>(setup.money);
  settings.hoods = static_cast<std::int32_t>(setup.hoods);
  settings.businesses = static_cast<std::int32_t>(setup.businesses);
  settings.width = width;
  settings.height = height;
  settings.gang_count = gangs;
  settings.colour = leader.colour;
  // Large cities get their street names through the build. For the standard size
  // new_city_with_clock assigns them afterwards, so exactly one of the two steps applies.
  if (large) settings.extra_street_names = {vertical, horizontal};
  return settings;
}

// Adapts names::get to the callback that gang_names takes. The argument order differs between the
// two, so index, group and kind must be rearranged here.
std::optional<std::string> installed_name(std::uint8_t kind, std::uint8_t index, std::uint8_t group, bool female) {
  if (auto n = shell::names::get(index, group, kind, female)) return std::string(*n);
  return std::nullopt;
}

std::expected<Session, std::string> Session::new_city_with_clock(
    const formats::GameDir& dir, const shell::setup::Setup& setup, const shell::setup::Leader& leader,
    std::uint32_t seed, std::span<const std::uint8_t> difficulty, std::uint32_t width, std::uint32_t height,
    std::uint32_t gangs, std::optional<Clock> clock, nc::build::NewCity* kept) {
  // `base` has to live to the end of the function: the vehicles and pools below are references
  // into it, and its path and chunks are taken last.
  auto base = base_scene(dir);
  if (!base) return std::unexpected(base.error());
  sim::world::World world = std::move(base->loaded.world);
  const auto& vehicles = base->vehicles;
  const nc::streets::Pool& vertical = base->vertical;
  const nc::streets::Pool& horizontal = base->horizontal;

  const bool large = width > formats::save::city::STANDARD_WIDTH || height > formats::save::city::STANDARD_HEIGHT;
  const auto settings = new_city_settings(setup, leader, difficulty, width, height, gangs, vertical, horizontal);
  auto built = nc::build::build_with_clock(std::move(world), seed, settings, clock);
  if (!built) return std::unexpected("new city: " + built.error().debug());
  // Copied before the world is moved out of `built`. The caller's copy is thus the bare build,
  // without the rules, names and tick added below.
  if (kept) *kept = *built;
  Session s;
  s.world = std::move(built->world);
  s.world.rules = shell::edition::rules();
  sim::people::hoods::settle_recruit_terms(s.world);
  if (auto bytes = data_table(dir, "Data\\Cart.txt"))
    if (auto attacks = formats::tables::cart::parse(*bytes)) s.world.game.city.cart_attacks = std::move(*attacks);
  if (!large) {
    const auto& city = s.world.game.city;
    nc::streets::assign(s.world.game.street_names, city.width, city.height, s.world.rng, vertical, horizontal);
    // Runs after assign, since it copies names within the table that assign has just filled.
    const auto avenues = sim::world::game_fields::avenue_pairs(s.world.game);
    nc::streets::copy_avenue_names(s.world.game.street_names, avenues);
  }
  // Comes before gang_names, which looks names up through installed_name.
  shell::names::init(dir);
  nc::gangs::gang_names(s.world, settings, installed_name);

  // Without a readable sprite file the tick is made with a default, empty set.
  formats::people::PeopleSprites people;
  if (auto parsed = formats::parse_optional(dir, "Graphics/PeopleSprites.dat", formats::FileKind::picture,
                                            formats::people::parse))
    people = std::move(*parsed);
  s.make_tick(dir, people, vehicles);
  s.world.city_seed = seed;

  s.launch.leader = leader;
  s.launch.setup = setup;
  s.launch.setup_extra = 0;
  // The new session carries the path and chunks of the base scene it was built over.
  s.path = std::move(base->loaded.path);
  s.chunks = std::move(base->loaded.chunks);
  s.edges_done = true;
  s.processing_pending = true;
  return s;
}

// Fixes the size at 40 by 32 blocks with 4 gangs, and passes no difficulty bytes and no clock.
std::expected<Session, std::string> Session::new_city(const formats::GameDir& dir, const shell::setup::Setup& setup,
                                                      const shell::setup::Leader& leader, std::uint32_t seed) {
  return new_city_with_clock(dir, setup, leader, seed, {}, 40, 32, 4, std::nullopt);
}

// Builds a fresh city from the running game's setup, leader and difficulty, then copies over what
// belongs to the running game. `running` itself is not changed, so a failed build leaves it as it
// was.
std::expected<Session, std::string> Session::new_city_in_place(const Session& running, const formats::GameDir& dir,
                                                               std::uint32_t seed) {
  auto made = new_city_with_clock(dir, running.launch.setup, running.launch.leader, seed,
                                  running.world.difficulty_bytes, 40, 32, 4, std::nullopt);
  if (!made) return made;
  // `seed` shapes the new city, but the recorded seed stays the running game's: with 7 recorded
  // and 9 passed, the city is built on 9 and city_seed reads 7.
  made->world.city_seed = running.world.city_seed;
  made->world.crt_word = running.world.crt_word;
  made->launch = running.launch;
  made->leader = running.leader;
  made->succession_clock = running.succession_clock;
  return made;
}

}  // namespace game::session
