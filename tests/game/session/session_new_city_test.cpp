// New cities generated over the installed game's base scene.
#include <gtest/gtest.h>

#include <fstream>

#include "base/text.hpp"
#include "formats/tables/cart.hpp"
#include "formats/tables/read.hpp"
#include "game/shell/crt.hpp"
#include "game/shell/edition.hpp"
#include "game/shell/fixes.hpp"
#include "game/shell/names.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/overlays.hpp"
#include "sim/city_gen/new_city/streets.hpp"
#include "sim/world/game_fields.hpp"
#include "support/scoped.hpp"
#include "support/synth_install.hpp"
#include "synth/saved_games.hpp"

namespace {

namespace nc = sim::city_gen::new_city;
using game::session::Session;

std::uint32_t clock_ms() { return 5; }

void write_file(const std::filesystem::path& p, std::string_view text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

struct NewCity : ::testing::Test {
  test_support::SynthInstall in;
  test_support::TempDir cwd;
  test_support::ScopedCwd at{cwd.path()};
  // What the last build made, before the session's own steps.
  nc::build::NewCity built;
  game::shell::setup::Leader leader = [] {
    auto l = game::shell::setup::Leader::defaults();
    l.first = "Ada";
    l.colour = 2;
    return l;
  }();
  game::shell::setup::Setup setup = [] {
    game::shell::setup::Setup s;
    s.objective = 2;
    s.territory = 11;
    s.wealth = 22;
    s.power = 33;
    s.res = 800;
    s.economy = 2;
    s.opponents = 3;
    s.money = 44;
    s.hoods = 55;
    s.businesses = 66;
    return s;
  }();
  NewCity() {
    auto added = synth::add_saved_games(in.dir.path());
    EXPECT_TRUE(added) << (added ? "" : added.error());
  }
  nc::streets::Pool pool(std::string_view rel) { return nc::streets::parse_pool(*in.game.read(rel, formats::FileKind::table)); }
};

TEST_F(NewCity, TheCityIsBuiltOverTheInstalledBaseScene) {
  // Copies in the working folder and the user's saves are not base scenes.
  write_file(cwd.path() / "Scene1.dat", "not a save");
  write_file(game::session::user_data_path("Saved Games") / "Scene1.dat", "not a save");
  const std::uint8_t difficulty[] = {3, 255, 1, 0};
  // The new world takes the run's rules.
  const sim::world::Rules kept = game::shell::edition::rules();
  const sim::world::Rules rules{.gang_difficulty = true, .lawyer_multi = true, .merger_answer = 0};
  game::shell::edition::set_rules(rules);
  auto s = Session::new_city_with_clock(in.game, setup, leader, 4242, difficulty, 40, 32, 4, &clock_ms, &built);
  game::shell::edition::set_rules(kept);
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->world.rules, rules);
  EXPECT_EQ(s->path, in.game.path("Scenarios/Scene1.dat"));
  EXPECT_FALSE(s->chunks.empty());
  EXPECT_EQ(s->world.gang_count(), 4u);
  // The clock's value went to the new gangs.
  const auto* gang = s->world.obj(s->world.gang_slots.at(0).gang).data.get<sim::world::object::Class::Gang>();
  ASSERT_TRUE(gang);
  EXPECT_EQ(gang->start_clock, 5u);

  // Street names are drawn from the built world's generator and the
  // avenues' neighbours are copied.
  const auto& city = s->world.game.city;
  sim::core::rng::GameRng rng = built.world.rng;
  auto x = nc::streets::pick(city.width + 1, pool("Data/Street.ver"), rng);
  auto y = nc::streets::pick(city.height + 1, pool("Data/Street.hor"), rng);
  EXPECT_NE(rng, built.world.rng);
  formats::save::misc::StreetNames expect;
  for (auto& n : x) expect.x_names.push_back({n});
  for (auto& n : y) expect.y_names.push_back({n});
  const auto avenues = sim::world::game_fields::avenue_pairs(s->world.game);
  nc::streets::copy_avenue_names(expect, avenues);
  EXPECT_EQ(s->world.game.street_names, expect);
  ASSERT_EQ(expect.x_names.size(), city.width + 1);
  // Naming the gangs draws nothing more.
  EXPECT_EQ(s->world.rng, rng);
  // The setup's money is the player's start cash.
  EXPECT_EQ(s->cash(), 44);

  // The installed cart table replaces the base scene's.
  const auto cart = formats::tables::cart::parse(*formats::tables::load(in.game, "Data\\Cart.txt"));
  ASSERT_TRUE(cart);
  EXPECT_EQ(city.cart_attacks, *cart);

  EXPECT_TRUE(s->playing());
  EXPECT_TRUE(s->processing_pending);
  EXPECT_TRUE(s->edges_done);
  EXPECT_FALSE(s->keep_milestones);
  EXPECT_FALSE(s->week_box || s->report || s->next_step || s->leader || s->last_hof_rank);
  EXPECT_EQ(s->world.city_seed, 4242u);
  EXPECT_EQ(s->succession_clock, 0u);
  EXPECT_EQ(s->launch.leader, leader);
  EXPECT_EQ(s->launch.setup, setup);
  EXPECT_EQ(s->launch.setup_extra, 0u);
  EXPECT_FALSE(s->launch.scenario_name || s->launch.scenario_path);
  EXPECT_EQ(s->week_options, game::shell::fixes::global().week_options());
  // New cities draw nothing from the C run-time streams.
  EXPECT_EQ(*s->world.crt_streams, game::shell::crt::State{});
}

// The builder's settings: one human gang in slot 0 with the leader, the
// setup's values and the size asked for; the pools only for a city larger
// than the standard size.
TEST_F(NewCity, TheSettingsTakeTheSetupAndTheLeader) {
  const std::uint8_t difficulty[] = {3, 255, 1, 0};
  const nc::streets::Pool vertical = pool("Data/Street.ver"), horizontal = pool("Data/Street.hor");
  auto want = nc::build::NewGameSettings::single_player(3, 0);
  want.gang_difficulty = {3, 255, 1, 0};
  want.leaders[0] = leader.details();
  want.goal_kind = 2;
  want.goal_target = 11;
  want.goal_money = 22;
  want.goal_time = 33;
  want.level = 800;
  want.setup_word = 0x0302;
  want.start_cash = 44;
  want.hoods = 55;
  want.businesses = 66;
  want.colour = 2;
  EXPECT_EQ(game::session::new_city_settings(setup, leader, difficulty, 40, 32, 4, vertical, horizontal), want);

  struct Size {
    std::uint32_t w, h, gangs;
    bool pools;
  };
  for (const Size z : {Size{41, 32, 4, true}, Size{40, 33, 8, true}, Size{40, 32, 2, false}}) {
    SCOPED_TRACE(base::cat(z.w, "x", z.h));
    const auto got = game::session::new_city_settings(setup, leader, {}, z.w, z.h, z.gangs, vertical, horizontal);
    EXPECT_EQ(got.width, z.w);
    EXPECT_EQ(got.height, z.h);
    EXPECT_EQ(got.gang_count, z.gangs);
    EXPECT_TRUE(got.gang_difficulty.empty());
    EXPECT_EQ(got.extra_street_names[0], z.pools ? vertical : nc::streets::Pool{});
    EXPECT_EQ(got.extra_street_names[1], z.pools ? horizontal : nc::streets::Pool{});
  }
}

// The gangs' names come from the installed names table.
TEST_F(NewCity, TheNameSourceAnswersFromTheNamesTable) {
  game::shell::names::init(in.game);
  const auto nick = game::shell::names::get(0, 0, 3, false);
  EXPECT_EQ(game::session::installed_name(3, 0, 0, false),
            nick ? std::optional<std::string>(std::string(*nick)) : std::nullopt);
}

TEST_F(NewCity, TheOverlaySwitchesStartAfreshWithEachSession) {
  namespace vp = game::views::plan;
  auto base = Session::load(in.game, (in.dir.path() / "Scenarios/Scene1.dat").string());
  ASSERT_TRUE(base) << base.error();
  EXPECT_EQ(base->plan_switches.filter, -1);
  EXPECT_EQ(vp::mode(base->plan_switches), 0);
  EXPECT_EQ(base->plan_switches.lieutenant, 0u);
  vp::set_filter(base->plan_switches, 3), vp::set_mode(base->plan_switches, 2), vp::set_lieutenant(base->plan_switches, 5);
  auto s = Session::new_city(in.game, setup, leader, 1);
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->plan_switches, vp::PlanSwitches{});
  // The session that set them keeps its own.
  EXPECT_EQ(base->plan_switches, (vp::PlanSwitches{2, 3, 5}));
}

TEST_F(NewCity, ALargeCityHandsThePoolsToTheBuilder) {
  auto base = Session::load(in.game, (in.dir.path() / "Scenarios/Scene1.dat").string());
  ASSERT_TRUE(base) << base.error();
  auto s = Session::new_city_with_clock(in.game, setup, leader, 0, {}, 60, 48, 4, std::nullopt, &built);
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->world.game.city.width, 60u);
  // The session leaves the names to the builder and draws nothing.
  EXPECT_EQ(s->world.game.street_names, built.world.game.street_names);
  EXPECT_NE(s->world.game.street_names, base->world.game.street_names);
  EXPECT_EQ(s->world.rng, built.world.rng);
}

TEST_F(NewCity, FailuresOfTheBaseSceneAndTheBuild) {
  // A size the street plan cannot lay out fails the build.
  auto failed = Session::new_city_with_clock(in.game, setup, leader, 1, {}, 30, 20, 4, std::nullopt);
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().starts_with("new city: Layout(city size 30 x 20")) << failed.error();

  std::filesystem::remove(in.game.path("Scenarios/Scene1.dat"));
  write_file(cwd.path() / "Scene1.dat", "");
  auto missing = Session::new_city(in.game, setup, leader, 1);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "new city: the base scene Scene1.dat is not in the installation's Scenarios folder");
}

// The base scene is the installed scene loaded as a saved game, with the
// installed pools; without their files the pools are empty.
TEST_F(NewCity, TheBaseSceneBringsTheInstalledPools) {
  auto b = game::session::base_scene(in.game);
  ASSERT_TRUE(b) << b.error();
  EXPECT_EQ(b->loaded.path, in.game.path("Scenarios/Scene1.dat"));
  EXPECT_EQ(b->vertical, pool("Data/Street.ver"));
  EXPECT_EQ(b->horizontal, pool("Data/Street.hor"));
  EXPECT_TRUE(b->vehicles);
  std::filesystem::remove(in.game.path("Data/Street.hor"));
  auto without = game::session::base_scene(in.game);
  ASSERT_TRUE(without) << without.error();
  EXPECT_EQ(without->vertical, b->vertical);
  EXPECT_TRUE(without->horizontal.empty());
}

TEST_F(NewCity, MissingOptionalFilesAreNoFailure) {
  for (const char* rel : {"Data/Street.ver", "Data/Street.hor", "Graphics/VehicleScript.vs",
                          "Graphics/VehicleAndStreetFurnitureSprites.dat"})
    std::filesystem::remove(in.game.path(rel));
  auto base = Session::load(in.game, (in.dir.path() / "Scenarios/Scene1.dat").string());
  ASSERT_TRUE(base) << base.error();
  auto s = Session::new_city_with_clock(in.game, setup, leader, 1, {}, 40, 32, 4, std::nullopt, &built);
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->world.game.street_names, base->world.game.street_names);
  EXPECT_EQ(s->world.rng, built.world.rng);
}

TEST_F(NewCity, InPlaceGoesOnWithTheRunningGamesStreamsAndLaunch) {
  auto running = Session::new_city(in.game, setup, leader, 1);
  ASSERT_TRUE(running) << running.error();
  running->world.city_seed = 99;
  running->world.crt_word = 0x1234;
  running->world.difficulty_bytes = {2, 2, 0, 1};
  running->launch.setup.money = 777;
  running->launch.scenario_name = "Old";
  running->leader = leader.details();
  running->succession_clock = 5;
  const auto launch_before = running->launch;

  auto s = Session::new_city_in_place(*running, in.game, 42);
  ASSERT_TRUE(s) << s.error();
  // The city is the one the seed, the running game's difficulty bytes and
  // set-up make, without a clock.
  auto setup_777 = setup;
  setup_777.money = 777;
  const std::uint8_t difficulty[] = {2, 2, 0, 1};
  auto fresh = Session::new_city_with_clock(in.game, setup_777, leader, 42, difficulty, 40, 32, 4, std::nullopt);
  ASSERT_TRUE(fresh) << fresh.error();
  EXPECT_EQ(s->world.rng, fresh->world.rng);
  EXPECT_EQ(s->world.game.street_names, fresh->world.game.street_names);
  EXPECT_EQ(s->world.difficulty_bytes, fresh->world.difficulty_bytes);
  EXPECT_EQ(s->cash(), 777);
  EXPECT_EQ(s->world.city_seed, 99u);
  EXPECT_EQ(s->world.crt_word, 0x1234u);
  EXPECT_EQ(s->launch, running->launch);
  EXPECT_EQ(s->leader, running->leader);
  EXPECT_EQ(s->succession_clock, 5u);
  EXPECT_EQ(running->world.city_seed, 99u);
  EXPECT_EQ(running->launch, launch_before);
}

TEST(NewCityEconomics, TheInstalledValuesOverTheRecordsLastBytes) {
  sim::world::World w;
  for (std::size_t i = 0; i < w.game.economy.illegal.size(); ++i) {
    auto& r = w.game.economy.illegal[i];
    for (std::size_t b = 0; b < 15; ++b) r.raw_00[b] = static_cast<std::uint8_t>(b);
    for (std::size_t b = 0; b < 16; ++b) r.gangs_0f.v[b] = r.gangs_17.v[b] = 0xEE;
    r.w_1f = r.market_position = 0xEEEE;
    r.raw_23.fill(0xEE);
  }
  std::vector<formats::tables::economics::IllegalBusiness> table(15);
  for (std::size_t i = 0; i < table.size(); ++i) {
    auto& e = table[i];
    e.t15 = 0x12345 + static_cast<std::int32_t>(i);
    std::uint8_t v = 1;
    for (auto* f : {&e.t2, &e.t3, &e.t4, &e.t5, &e.t6, &e.t7, &e.t8, &e.t9, &e.t10, &e.t11, &e.t12, &e.t13, &e.t14,
                    &e.t16, &e.t17, &e.t18, &e.t19, &e.t20, &e.t21, &e.t22})
      *f = v++;
  }
  const auto unchanged = w.game.economy.illegal;
  game::session::apply_illegal_economics(w, std::span(table).first(14));
  EXPECT_EQ(w.game.economy.illegal, unchanged);

  game::session::apply_illegal_economics(w, table);
  const auto& r = w.game.economy.illegal[3];
  for (std::size_t b = 0; b < 15; ++b) EXPECT_EQ(r.raw_00[b], b);
  // Four gangs: the record's fixed part is 40 bytes, the last 24 begin at
  // the second byte of the first gang table.
  EXPECT_EQ(r.gangs_0f.v[0], 0xEE);
  EXPECT_EQ(r.gangs_0f.v[1], 0x48);  // 0x12348, low byte
  EXPECT_EQ(r.gangs_0f.v[2], 0x23);
  EXPECT_EQ(r.gangs_0f.v[3], 0);
  EXPECT_EQ(r.gangs_0f.v[4], 0);
  EXPECT_EQ(r.gangs_0f.v[5], 1);  // t2
  EXPECT_EQ(r.gangs_0f.v[7], 3);  // t4
  EXPECT_EQ(r.gangs_0f.v[8], 0xEE);  // beyond four gangs
  EXPECT_EQ(r.gangs_17.v[0], 4);  // t5
  EXPECT_EQ(r.gangs_17.v[7], 11);  // t12
  EXPECT_EQ(r.gangs_17.v[8], 0xEE);
  EXPECT_EQ(r.w_1f, 12 | 13 << 8);  // t13, t14
  EXPECT_EQ(r.market_position, 14 | 15 << 8);  // t16, t17
  EXPECT_EQ(r.raw_23, (std::array<std::uint8_t, 5>{16, 17, 18, 19, 20}));
}

}  // namespace
