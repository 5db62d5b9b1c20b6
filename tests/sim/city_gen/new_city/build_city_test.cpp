/*
 * Checks the driver that builds a new city as a list of named steps, along with the helpers those
 * steps use. A typical driver test begins a build from a hand-made template, runs it up to a named
 * step, and compares the next step with the same work done by hand, often on a copy of the world.
 * The build has a generator of its own, and the world's takes over at the hand-over step, so many
 * tests pin which of the two moved. The build keeps a pointer to its settings, which must
 * therefore outlive it.
 */
#include "sim/city_gen/new_city/build_city.hpp"
#include "sim/city_gen/new_city/colours.hpp"
#include "sim/city_gen/new_city/template.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

#include "sim/core/env_switch.hpp"
#include "sim/economy/drift.hpp"
#include "sim/law/police_week/upkeep.hpp"
#include "sim/city_gen/new_city/template_fx.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/people/spawn.hpp"
#include "sim/map/map_size.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/grid.hpp"
#include "sim/people/hoods_fx.hpp"
#include "sim/support/police_fx.hpp"
#include "synth/lot_bed.hpp"
#include "synth/saved_games.hpp"

namespace {

namespace nb = sim::city_gen::new_city::build;

TEST(NewCitySize, LargeCitiesScaleTheirTablesAndCaps) {
  struct Case {
    std::uint32_t w, h;
    bool large;
    std::uint32_t k;
    std::int32_t factor, cap;
  };
  // The base size is 40 x 32. One longer side is enough to make a city large, so 41 x 1 counts,
  // but the scale is the whole-number ratio of the areas: 60 x 32 is 1920 / 1280, which stays 1,
  // and 80 x 64 gives 4. The vehicle cap is 150 times the factor.
  for (const auto& c : {Case{40, 32, false, 1, 1, 150}, Case{41, 32, true, 1, 1, 150}, Case{40, 33, true, 1, 1, 150},
                        Case{60, 32, true, 1, 1, 150}, Case{80, 32, true, 2, 2, 300}, Case{80, 64, true, 4, 4, 600},
                        Case{41, 1, true, 1, 1, 150}, Case{10, 10, false, 1, 1, 150}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    EXPECT_EQ(nb::is_large(c.w, c.h), c.large);
    EXPECT_EQ(nb::table_scale(c.w, c.h), c.k);
    EXPECT_EQ(nb::size_factor(c.w, c.h), c.factor);
    EXPECT_EQ(nb::vehicle_cap(c.w, c.h), c.cap);
  }
}

TEST(NewCitySize, ScalingSaturatesAndTouchesCapacitiesOnlyWithTheFix) {
  formats::tables::Tables t;
  t.constants.items[0] = 10;
  // Four times 2^30 does not fit in 32 signed bits, so items 8 and 9 must stop at the largest and
  // smallest value instead of wrapping round.
  t.constants.items[8] = 1 << 30;
  t.constants.items[9] = -(1 << 30);
  t.constants.items[120] = 7;
  t.constants.items[1] = 5;
  t.economics.businesses.resize(2);
  for (auto& b : t.economics.businesses) b.t3 = b.t4 = b.t5 = 100;
  for (const bool fix : {false, true}) {
    // Holds the switch at the wanted value while this round runs, whatever the environment says.
    sim::core::EnvCell::Force f(sim::map::map_size::FL2, fix);
    auto s = t;
    // At the base size the tables come back untouched, so the same copy can be scaled again for
    // the large city.
    nb::scale_tables(s, 40, 32);
    EXPECT_EQ(s, t);
    nb::scale_tables(s, 80, 64);
    EXPECT_EQ(s.constants.items[0], 40);
    EXPECT_EQ(s.constants.items[8], 2147483647);
    EXPECT_EQ(s.constants.items[9], -2147483647 - 1);
    EXPECT_EQ(s.constants.items[120], 28);
    // Item 1 is not among the scaled constants and keeps its 5, while items 0 and 120 next to it
    // are multiplied by 4.
    EXPECT_EQ(s.constants.items[1], 5);
    for (const auto& b : s.economics.businesses) {
      // The business columns follow the switch: 100 becomes 400 with it and stays 100 without it.
      EXPECT_EQ(b.t3, fix ? 400 : 100);
      EXPECT_EQ(b.t5, fix ? 400 : 100);
    }
  }
}

TEST(NewCitySettings, GangSlotFlagsAndColours) {
  struct Case {
    std::size_t setting, slots;
    std::array<std::uint8_t, 8> computer, colours;
  };
  // Template colours 5, 6, 7, 4, 3, 2, 1, 0 and computer flags for slots 1
  // to 3 in the settings.
  for (const auto& c : {Case{0, 2, {0, 1, 0, 0, 0, 0, 0, 0}, {5, 6, 0, 0, 3, 2, 1, 0}},
                        Case{1, 2, {0, 1, 0, 0, 0, 0, 0, 0}, {5, 6, 0, 0, 3, 2, 1, 0}},
                        Case{2, 2, {0, 1, 0, 0, 0, 0, 0, 0}, {5, 6, 0, 0, 3, 2, 1, 0}},
                        Case{3, 3, {0, 1, 1, 0, 0, 0, 0, 0}, {5, 6, 7, 0, 3, 2, 1, 0}},
                        Case{4, 4, {0, 1, 1, 1, 0, 0, 0, 0}, {5, 6, 7, 4, 3, 2, 1, 0}},
                        Case{5, 5, {0, 1, 1, 1, 1, 0, 0, 0}, {5, 6, 7, 4, 3, 2, 1, 0}},
                        Case{8, 8, {0, 1, 1, 1, 1, 1, 1, 1}, {5, 6, 7, 4, 3, 2, 1, 0}},
                        Case{9, 8, {0, 1, 1, 1, 1, 1, 1, 1}, {5, 6, 7, 4, 3, 2, 1, 0}}}) {
    SCOPED_TRACE(c.setting);
    auto s = nb::NewGameSettings::single_player(0, 0);
    s.gang_count = c.setting;
    EXPECT_EQ(s.gang_slots(), c.slots);
    sim::world::World w;
    w.game.city.gangs_22.v = {5, 6, 7, 4, 3, 2, 1, 0};
    nb::gang_slot_flags(w, s);
    nb::apply_colours(w, s);
    EXPECT_EQ(w.computer_gangs, c.computer);
    EXPECT_EQ(w.game.city.gangs_22.v, c.colours);
    EXPECT_EQ(w.gang_colours, c.colours);
    // A chosen colour orders every slot's colour afresh.
    s.colour = 2;
    nb::apply_colours(w, s);
    std::array<std::uint8_t, 8> want{};
    const auto order = nb::gang_colours_n(2, c.slots);
    std::copy(order.begin(), order.end(), want.begin());
    EXPECT_EQ(w.gang_colours, want);
  }
}

TEST(NewCitySettings, SetupValues) {
  auto s = nb::NewGameSettings::single_player(3, 0);
  s.goal_kind = 1;
  s.goal_target = 1 << 30;
  s.goal_money = 5000;
  s.goal_time = 52;
  s.level = 800;
  // Of this word only the low byte 02 survives here; the high byte is replaced by the 3 opponents,
  // which gives 0x0302.
  s.setup_word = 0x00000702;
  s.start_cash = 25000;
  // Both counts lie outside their range: 0 hoods are raised to 2, and 51 businesses are lowered to
  // 50.
  s.hoods = 0;
  s.businesses = 51;
  sim::world::World w;
  nb::setup_values(w, s);
  const auto& v = w.game.settings;
  EXPECT_EQ(v.objective, 1u);
  EXPECT_EQ(v.territory_goal, 1u << 30);
  EXPECT_EQ(v.v_08, 5000u);
  EXPECT_EQ(v.power_goal, 52u);
  EXPECT_EQ(v.screen_width, 800u);
  EXPECT_EQ(v.economy_opponents, 0x0302u);
  EXPECT_EQ(v.start_cash, 25000u);
  EXPECT_EQ(v.hoods, 2u);
  EXPECT_EQ(v.businesses, 50u);
  EXPECT_EQ(v.setup_extra, 0u);
  // The target of a large city is multiplied by the size factor, saturating.
  s.width = 80;
  s.height = 64;
  s.goal_target = 100;
  nb::setup_values(w, s);
  EXPECT_EQ(w.game.settings.territory_goal, 400u);
  s.goal_target = 1 << 30;
  nb::setup_values(w, s);
  EXPECT_EQ(w.game.settings.territory_goal, 2147483647u);
}

// The synthetic base scene with the lot bed's look tables and economics.
sim::world::World base_template(bool assets) {
  // Passing false leaves out the game assets, which a build needs from its first step on. The
  // scene is moved out, so each call hands over a world of its own.
  auto w = template_fx::lot_bed_scene(assets);
  EXPECT_TRUE(w);
  return std::move(*w);
}

std::size_t step_index(std::string_view name) {
  // The lookup answers an unknown name with the number of steps. That is recorded as a failure
  // here, because a misspelt step name would otherwise quietly run a different range of steps.
  const std::size_t i = template_fx::step_index(name);
  if (i == nb::steps().size()) ADD_FAILURE() << name;
  return i;
}

TEST(NewCityDriver, NoAssetsBeforeAnyDraw) {
  const nb::NewGameSettings settings;
  auto b = nb::begin(base_template(false), 7, settings, std::nullopt);
  const auto r = nb::run_steps(b, 0, nb::steps().size());
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), nb::BuildError{nb::BuildError::NoAssets});
  // The missing assets must be noticed before the first draw. build_with has to give the same
  // error as the step-by-step run.
  EXPECT_EQ(b.rng.drawn, 0u);
  EXPECT_EQ(nb::build_with(base_template(false), 7, settings).error(), nb::BuildError{nb::BuildError::NoAssets});
}

TEST(NewCityDriver, PlanStepsDrawAsTheLotBedRun) {
  for (const std::uint32_t seed : {7u, 1234u}) {
    SCOPED_TRACE(seed);
    const nb::NewGameSettings settings;
    auto b = nb::begin(base_template(true), seed, settings, std::nullopt);
    // The end of a range is exclusive, so + 1 includes the named step itself.
    ASSERT_TRUE(nb::run_steps(b, 0, step_index("take names") + 1));
    // An independent run of the lot layer with the same seed and size. Plan, owner lots, draw
    // count and generator state must match, so an additional draw in a step shows up even when the
    // plan looks the same.
    auto bed = synth::lot_bed::run_lots(seed, 40, 32);
    ASSERT_TRUE(bed);
    EXPECT_EQ(b.plan, bed->plan);
    EXPECT_EQ(b.rng.drawn, bed->rng.drawn);
    EXPECT_EQ(b.rng.state, bed->rng.state);
    EXPECT_EQ(b.layer.owner_lots, bed->layer.owner_lots);
    // The name slots have moved out of the layer into the build, which leaves the layer's faces
    // empty.
    EXPECT_EQ(b.names.size(), b.templ.names_used.slots.size());
    EXPECT_TRUE(b.layer.faces.empty());
  }
}

TEST(NewCityDriver, TramsMapAndStartVehiclesFollowThePlan) {
  const nb::NewGameSettings settings;
  // Door sides of a few building types, as the installation's look records carry them.
  auto t = base_template(true);
  // Without door records the map would have no doors, and the check that the expected doors are
  // not empty would fail.
  t.assets->record_bytes = {{1, -1, 0, 0}, {0, 0, -1, 1}, {-1, 0, 0, 1}, {0, 1, 1, -1}};
  auto b = nb::begin(std::move(t), 7, settings, std::nullopt);
  ASSERT_TRUE(nb::run_steps(b, 0, step_index("take names") + 1));
  // The generator is kept at this point so that the trams and vehicles can be drawn a second time
  // by hand from the same state.
  const auto after_plan = b.rng;
  ASSERT_TRUE(nb::run_steps(b, step_index("trams"), step_index("start vehicles") + 1));
  // One draw per tram; then the start vehicles' own, on the map of the lot
  // layer with the assets' door sides and the base scene's pavement.
  auto r = after_plan;
  // The replay has to keep this order. Both calls share one generator, so drawing the vehicles
  // first would change both results.
  const auto trams = sim::city_gen::new_city::steps::spawn_trams(r, b.plan);
  EXPECT_EQ(b.trams, trams);
  auto city = sim::city_gen::new_city::world_map::map_and_junctions(b.plan, b.layer);
  EXPECT_TRUE(city.map.doors.empty());
  // Doors and pavement are not part of the map that comes from the plan. They have to be filled in
  // before the vehicles are spawned, because spawning gets this map.
  city.map.doors = sim::world::map::doors_of(b.assets->record_bytes);
  city.map.pavement.assign(b.templ.game.chunk11.raw.begin(), b.templ.game.chunk11.raw.end());
  EXPECT_FALSE(city.map.doors.empty());
  EXPECT_EQ(b.city.map.doors, city.map.doors);
  EXPECT_EQ(b.city.map.pavement, city.map.pavement);
  const auto vehicles =
      sim::city_gen::new_city::start_vehicles::spawn_vehicles(r, city.map, nb::vehicle_limit(b.plan, settings), 0x101010);
  EXPECT_EQ(b.vehicles, vehicles);
  EXPECT_EQ(b.rng.state, r.state);
  EXPECT_EQ(b.rng.drawn, r.drawn);
  EXPECT_EQ(b.vehicle_limit, sim::city_gen::new_city::steps::start_vehicle_count(b.plan));
  EXPECT_EQ(b.owner_tiles.size(), b.layer.owner_lots.size());
}

}  // namespace

namespace {

using sim::world::object::Class;

// Every object of the class replaced by a plain one.
void drop_class(sim::world::World& w, bool (*pick)(Class)) {
  // Objects are blanked in place and not erased, because ids are positions in the store and the
  // ids after a removed object would shift.
  for (std::size_t i = 0; i < w.objects.size(); ++i)
    if (pick(w.objects[i].cls)) w.objects.at_mut(i) = sim::world::object::Object{};
}

TEST(NewCityDriver, EachMissingPrototypeEndsTheBuild) {
  struct Case {
    const char* what;
    void (*cut)(sim::world::World&);
    // The step expected to fail, or nothing if the build should get through the whole range.
    std::optional<std::string_view> fails_at;
  };
  const Case cases[] = {
      {"whole base scene", [](sim::world::World&) {}, std::nullopt},
      {"no actor", [](sim::world::World& w) { drop_class(w, [](Class c) { return sim::world::object::is_actor(c); }); },
       "actor template"},
      {"no person of the four kinds", [](sim::world::World& w) { drop_class(w, [](Class c) { return c == Class::Informer; }); },
       "prototypes"},
      {"no gang slot", [](sim::world::World& w) { w.gang_slots.clear(); }, "gang prototype"},
      {"first slot not a gang", [](sim::world::World& w) { w.gang_slots[0].gang = 0; }, "gang prototype"},
      {"no police", [](sim::world::World& w) { w.lists.police.reset(); }, "police prototype"},
      {"no car", [](sim::world::World& w) { drop_class(w, [](Class c) { return c == Class::Car; }); }, "car prototype"},
  };
  const nb::NewGameSettings settings;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto templ = base_template(true);
    c.cut(templ);
    auto b = nb::begin(std::move(templ), 7, settings, std::nullopt);
    std::optional<std::string_view> failed;
    // Steps are run one at a time so that the name of the failing one is known. The planning steps
    // before "actor template" are left out, as the prototypes come from the template alone.
    for (std::size_t i = step_index("actor template"); i <= step_index("population prototypes"); ++i)
      if (auto r = nb::run_steps(b, i, i + 1); !r) {
        EXPECT_EQ(r.error(), nb::BuildError{nb::BuildError::NoPrototype});
        failed = nb::steps()[i].name;
        break;
      }
    EXPECT_EQ(failed, c.fails_at);
    // Looking for prototypes makes no draws, whether the search succeeds or not.
    EXPECT_EQ(b.rng.drawn, 0u);
  }
}

}  // namespace

namespace {

TEST(NewCityDriver, PeopleWithAZeroSpanAnswerNoAssetsBeforeTheirDraws) {
  const nb::NewGameSettings settings;
  // This template has no people looks or face slots. The earlier steps accept that, and the people
  // step is the first to refuse it.
  auto b = nb::begin(base_template(true), 7, settings, std::nullopt);
  ASSERT_TRUE(nb::run_steps(b, 0, step_index("people")));
  const auto before = b.rng;
  const auto names = b.names;
  const auto r = nb::run_steps(b, step_index("people"), step_index("people") + 1);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), nb::BuildError{nb::BuildError::NoAssets});
  // A refused step must leave no trace: the generator and the name slots are as they were.
  EXPECT_EQ(b.rng.state, before.state);
  EXPECT_EQ(b.rng.drawn, before.drawn);
  EXPECT_EQ(b.names, names);
  // Up to here one number has been given to each owner tile, each tram and each start vehicle, and
  // the refused step has added none.
  EXPECT_EQ(b.vehicle_serial, b.owner_tiles.size() + b.trams.size() + b.vehicles.size());
}

}  // namespace

namespace {
// The base scene with people looks, face slots, a nickname count and every
// constant that is 0 set to 10.
sim::world::World people_template() {
  auto t = base_template(true);
  template_fx::add_people(t, false);
  return t;
}

TEST(NewCityDriver, PeopleOfTheSameSeedAreTheSame) {
  const nb::NewGameSettings settings;
  auto a = nb::begin(people_template(), 7, settings, std::nullopt);
  auto b = nb::begin(people_template(), 7, settings, std::nullopt);
  // Both builds go through the same steps from their own copy of the template, so a difference can
  // only come from state that leaks from one build into the other.
  for (auto* x : {&a, &b}) ASSERT_TRUE(nb::run_steps(*x, 0, step_index("people") + 1));
  EXPECT_EQ(a.people, b.people);
  EXPECT_EQ(a.rng.state, b.rng.state);
  EXPECT_EQ(a.rng.drawn, b.rng.drawn);
  EXPECT_EQ(a.vehicle_serial, b.vehicle_serial);
  EXPECT_FALSE(a.people.civilians.empty());
  EXPECT_FALSE(a.people.policemen.empty());
  // The people step borrows the name slots to mark used faces, and the full number of them must be
  // back afterwards.
  EXPECT_EQ(a.names.size(), a.templ.names_used.slots.size());
  // Another seed, other people.
  auto c = nb::begin(people_template(), 8, settings, std::nullopt);
  ASSERT_TRUE(nb::run_steps(c, 0, step_index("people") + 1));
  EXPECT_NE(c.people, a.people);
}

}  // namespace

namespace {

TEST(NewCityDriver, TheNewWorldTakesTheSettings) {
  auto s = nb::NewGameSettings::single_player(2, 0);
  s.gang_count = 3;
  s.colour = 1;
  s.start_cash = 5000;
  auto b = nb::begin(base_template(true), 7, s, std::nullopt);
  ASSERT_TRUE(nb::run_steps(b, 0, step_index("population prototypes") + 1));
  const auto drawn = b.rng.drawn;
  // The run jumps from the prototypes straight to the new world. This template has no people
  // looks, so the people step in between would end the build.
  ASSERT_TRUE(nb::run_steps(b, step_index("new world"), step_index("keep prototypes") + 1));
  ASSERT_TRUE(b.world);
  const auto& w = *b.world;
  EXPECT_EQ(w.computer_gangs, (std::array<std::uint8_t, 8>{0, 1, 1, 0, 0, 0, 0, 0}));
  // The chosen colour 1 goes to slot 0 and the other gangs take the remaining colours in order, 0
  // and then 2.
  EXPECT_EQ(w.gang_colours, (std::array<std::uint8_t, 8>{1, 0, 2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(w.game.settings.start_cash, 5000u);
  // The second byte holds the number of opponents, the 2 given to single_player.
  EXPECT_EQ(w.game.settings.economy_opponents >> 8 & 0xFF, 2u);
  // The train and its four carriages, then the four prototypes.
  EXPECT_EQ(w.objects.size(), 9u);
  EXPECT_EQ(b.rng.drawn, drawn);
}

}  // namespace

namespace {

TEST(NewCityHq, ContextFromTheTables) {
  formats::tables::Tables t;
  for (std::uint8_t g : {1, 0, 5}) {
    formats::tables::economics::Business row;
    row.group = g;
    t.economics.businesses.push_back(row);
  }
  t.income_groups.rows = {{1, 2}, {15, 16, 17}};
  struct Case {
    std::vector<std::uint32_t> starts;
    std::int32_t first;
  };
  // The first business type is entry 3 of the look starts, here 30. With fewer than four entries
  // it falls back to 0 instead of reading past the end.
  for (const Case& c : {Case{{0, 10, 20, 30, 40}, 30}, Case{{0, 10, 20}, 0}, Case{{}, 0}}) {
    sim::world::assets::GameAssets a;
    a.look_starts = c.starts;
    const auto ctx = nb::hq_context(t, a.views());
    // The groups are copied row by row, so a type number can be used directly as an index.
    EXPECT_EQ(ctx.class_of_type, (std::vector<std::uint8_t>{1, 0, 5}));
    EXPECT_EQ(ctx.first_business_type, c.first);
    EXPECT_EQ(ctx.class_table, t.income_groups.rows);
  }
}

// The people's template with a table of two hood types.
sim::world::World hq_template() {
  auto t = people_template();
  auto& h = t.tables.character_generation;
  // The gang member test relies on the table staying this short: it asks for five hoods and
  // expects the missing types to end the step.
  const auto two = hoods_fx::two_types(3, 5);
  h.types.insert(h.types.end(), two.types.begin(), two.types.end());
  h.total_weight = two.total_weight;
  return t;
}

TEST(NewCityDriver, HeadquartersOfEveryGangSlot) {
  struct Case {
    std::size_t gangs;
    std::uint64_t draws;
    std::uint32_t state;
  };
  // The draw counts and end states are pinned for seed 7. A change in the number or order of draws
  // in this step shows up here even when the starts still look plausible.
  for (const Case& c : {Case{4, 1814076, 4181494058u}, Case{6, 2719425, 1514581112u}}) {
    const std::size_t gangs = c.gangs;
    SCOPED_TRACE(gangs);
    auto s = nb::NewGameSettings::single_player(2, 0);
    s.gang_count = gangs;
    auto b = nb::begin(hq_template(), 7, s, std::nullopt);
    ASSERT_TRUE(nb::run_steps(b, 0, step_index("people") + 1));
    // A copy looks at the next draw without moving the build's own generator. That first draw is
    // the rotation which decides the area of each gang.
    sim::core::rng::GameRng first = b.rng;
    const std::uint32_t r = first.next();
    const auto before = b.rng;
    const auto serial = b.vehicle_serial;
    const auto r21 = nb::run_steps(b, step_index("headquarters"), step_index("headquarters") + 1);
    ASSERT_TRUE(r21) << r21.error().debug();
    ASSERT_EQ(b.gang_starts.size(), gangs);
    EXPECT_GT(b.rng.drawn, before.drawn);
    // The pass draws its rotation first and ends where the last start ends.
    for (std::size_t k = 0; k < gangs; ++k)
      EXPECT_EQ(b.gang_starts[k].cell, sim::city_gen::new_city::start::area_of(k, r, gangs));
    // The starts are worked out one after another on the same generator, so the build must end in
    // the state the last one recorded.
    EXPECT_EQ(b.rng.state, b.gang_starts.back().rng_after);
    EXPECT_EQ(b.rng.drawn - before.drawn, c.draws);
    EXPECT_EQ(b.rng.state, c.state);
    // Each headquarters is marked on the new map: the centre tile points at it.
    for (const auto& g : b.gang_starts) {
      const auto* centre = b.city.map.tile(g.hq.cx, g.hq.cy);
      ASSERT_NE(centre, nullptr);
      EXPECT_EQ(centre->kind, 2);
      // The tile in the middle refers back to the position of the headquarters, not to itself.
      EXPECT_EQ(centre->main, (std::pair<std::int16_t, std::int16_t>{static_cast<std::int16_t>(g.hq.x),
                                                                      static_cast<std::int16_t>(g.hq.y)}));
    }
    EXPECT_FALSE(b.hq_controllers.empty());
    EXPECT_EQ(b.names.size(), b.templ.names_used.slots.size());
    EXPECT_GE(b.vehicle_serial, serial);
    // The same seed gives the same starts and generator.
    auto twin = nb::begin(hq_template(), 7, s, std::nullopt);
    // The twin runs in a single range while the build above was stopped before the headquarters,
    // so this also shows that splitting a run into ranges has no effect.
    ASSERT_TRUE(nb::run_steps(twin, 0, step_index("headquarters") + 1));
    EXPECT_EQ(twin.gang_starts, b.gang_starts);
    EXPECT_EQ(twin.rng.state, b.rng.state);
    EXPECT_EQ(twin.rng.drawn, b.rng.drawn);
  }
}

}  // namespace

namespace {

namespace wo = sim::world::object;

// A train (object 0) with a carriage list of `carriages` objects after it.
sim::world::World train_world(std::size_t carriages) {
  std::vector<wo::Object> objects(1 + carriages);
  wo::ChildList list{"carriages", {}};
  // Carriage ids start at 1 because object 0 is the train itself.
  for (std::size_t k = 1; k <= carriages; ++k) list.ids.push_back(static_cast<wo::ObjId>(k));
  objects[0].children.push_back(list);
  sim::world::World w;
  w.objects = sim::world::object_store::ObjectStore(std::move(objects));
  w.lists.train = 0;
  return w;
}

TEST(NewCityTrain, EngineAndCarriagesWhileListAndRecordsLast) {
  sim::core::rng::GameRng rng{5};
  const auto start = sim::city_gen::new_city::train::ctor(rng, 1, 3, 40);
  // There are four carriage records. A list of 2 ends before the records do, and a list of 6 goes
  // on after them, so both ends of the loop are tried.
  for (const std::size_t n : {2u, 6u}) {
    SCOPED_TRACE(n);
    auto w = train_world(n);
    // Non-zero values in the header, so that records built without it would differ from the
    // expected ones.
    w.chunk_values.chunk14_head[59] = 7;
    w.chunk_values.chunk14_head[70] = 9;
    const auto drawn = w.rng.drawn;
    nb::place_train(w, start, 11);
    const auto rec = sim::city_gen::new_city::train::records(start, 11, w.chunk_values.chunk14_head);
    ASSERT_EQ(w.obj(0).cls, wo::Class::Train);
    EXPECT_EQ(*w.obj(0).data.get<wo::Class::Train>(), rec.engine);
    // The object keeps its own copy of the game id, which must agree with the id in the record
    // just placed.
    EXPECT_EQ(w.obj(0).game_id, w.obj(0).data.game_id());
    for (std::size_t k = 1; k <= n; ++k) {
      if (k <= 4) {
        ASSERT_EQ(w.obj(static_cast<wo::ObjId>(k)).cls, wo::Class::TrainCarriage) << k;
        EXPECT_EQ(*w.obj(static_cast<wo::ObjId>(k)).data.get<wo::Class::TrainCarriage>(), rec.carriages[k - 1]);
        EXPECT_EQ(w.obj(static_cast<wo::ObjId>(k)).game_id, w.obj(static_cast<wo::ObjId>(k)).data.game_id());
      } else {
        // Carriages 5 and 6 have no record left and must still equal those of a freshly made
        // world.
        EXPECT_EQ(w.obj(static_cast<wo::ObjId>(k)), train_world(n).obj(static_cast<wo::ObjId>(k))) << k;
      }
    }
    // The records are worked out from the given start, so placing the train makes no draws.
    EXPECT_EQ(w.rng.drawn, drawn);
  }
  // Without a train start the world is left as it is.
  auto w = train_world(2);
  nb::place_train(w, std::nullopt, 11);
  EXPECT_EQ(w.objects.size(), 3u);
  EXPECT_EQ(w.obj(0), train_world(2).obj(0));
}

}  // namespace

namespace {

TEST(NewCitySetCity, LotRowsColumnByColumnAndNoneOffThePlan) {
  sim::city_gen::new_city::plan::CityPlan plan;
  plan.width = 2;
  plan.height = 1;
  sim::city_gen::new_city::lots::StreetTiles layer;
  layer.business_rows.resize(2);
  // Rows in a block are stored column by column, so column 3, row 2 is entry 17. City tile (8, 2)
  // leads there. Tile (7, 3) is column 2, row 3, and would reach the same entry if the two were
  // swapped, so it is expected to be empty.
  layer.business_rows[1][3 * 5 + 2] = 42;  // block 1, column 3, row 2
  layer.business_rows[0][0] = 7;
  struct Case {
    std::int32_t x, y;
    std::optional<std::uint8_t> row;
  };
  // The plan is 2 x 1 blocks, or 10 x 5 tiles. x = 10, y = 5 and x = -1 all lie just outside it
  // and must give nothing.
  for (const Case& c : {Case{8, 2, 42}, Case{7, 3, std::nullopt}, Case{0, 0, 7}, Case{-1, 0, std::nullopt},
                        Case{10, 0, std::nullopt}, Case{0, 5, std::nullopt}, Case{9, 4, std::nullopt}}) {
    SCOPED_TRACE(c.x * 100 + c.y);
    EXPECT_EQ(nb::lot_row(layer, plan, c.x, c.y), c.row);
  }
}

TEST(NewCityDriver, BlockMapsForEveryGangColumnTheCitySavesWith) {
  for (const std::size_t gangs : {4u, 8u}) {
    SCOPED_TRACE(gangs);
    nb::NewGameSettings s;
    s.gang_count = gangs;
    auto b = nb::begin(base_template(true), 7, s, std::nullopt);
    ASSERT_TRUE(nb::run_steps(b, 0, step_index("population prototypes") + 1));
    ASSERT_TRUE(nb::run_steps(b, step_index("new world"), step_index("set city") + 1));
    const auto& maps = b.world->game.block_maps.maps;
    // Columns in use hold one entry per city block, while the others stay empty.
    for (std::size_t i = 0; i < maps.size(); ++i)
      EXPECT_EQ(maps[i].size(), i < gangs ? b.world->game.city.blocks.size() : 0u) << i;
  }
}

TEST(NewCityDriver, TrainAndCityIntoTheNewWorld) {
  const nb::NewGameSettings s;
  auto b = nb::begin(base_template(true), 7, s, std::nullopt);
  ASSERT_TRUE(nb::run_steps(b, 0, step_index("population prototypes") + 1));
  const auto drawn = b.rng.drawn;
  ASSERT_TRUE(nb::run_steps(b, step_index("new world"), step_index("set city") + 1));
  const auto& w = *b.world;
  // Taken from the same layer again, so the engine in the world can be compared with the record
  // this start leads to.
  const auto start = sim::city_gen::new_city::lots::new_train(b.layer);
  ASSERT_TRUE(start);
  const auto rec = sim::city_gen::new_city::train::records(*start, static_cast<std::uint16_t>(b.plan.rail_col),
                                                            w.chunk_values.chunk14_head);
  EXPECT_EQ(*w.obj(w.lists.train).data.get<wo::Class::Train>(), rec.engine);
  // Both river edges share one word, the top in the low 16 bits and the bottom in the high 16.
  EXPECT_EQ(sim::world::game_fields::river_word(w.game),
            static_cast<std::uint32_t>(b.plan.river_top) | static_cast<std::uint32_t>(b.plan.river_bottom) << 16);
  ASSERT_EQ(w.game.city.blocks.size(), b.city.map.blocks.size());
  // A business tile without an anchor keeps the lot layer's row as its type.
  std::size_t rows = 0;
  for (std::int32_t y = 0; y < 5 * b.plan.height; ++y)
    for (std::int32_t x = 0; x < 5 * b.plan.width; ++x) {
      const auto* t = b.city.map.tile(x, y);
      const auto row = nb::lot_row(b.layer, b.plan, x, y);
      // Only business tiles without an anchor keep the layer's row; the others, and tiles for
      // which the layer has no row, are passed over.
      if (!t || t->kind != 3 || t->anchor || !row) continue;
      // Saved blocks run row by row across the city, and so do the tiles inside a block, unlike
      // the columns of the lot layer. With a width of 2, tile (8, 2) is in block 1 at 3 + 5 * 2 =
      // 13.
      const auto& saved = w.game.city.blocks.get(static_cast<std::uint32_t>(y / 5 * b.plan.width + x / 5))
                              ->tiles[static_cast<std::size_t>(x % 5 + 5 * (y % 5))];
      const auto* k3 = std::get_if<formats::save::city::body::Kind3>(&saved.body);
      ASSERT_NE(k3, nullptr);
      EXPECT_EQ(k3->k3.business, *row);
      ++rows;
    }
  // The loop skips a lot, so this makes sure that at least one tile was really compared.
  EXPECT_GT(rows, 0u);
  EXPECT_EQ(b.rng.drawn, drawn);
}

}  // namespace

namespace {

namespace fsc = formats::save::city;

TEST(NewCityCity, VariantsUpToTheShorterList) {
  // There are three saved blocks against two or four in the plan. With two, the last block keeps
  // 0; with four, the fourth variant is dropped.
  for (const std::size_t plan_blocks : {2u, 4u}) {
    SCOPED_TRACE(plan_blocks);
    fsc::Blocks blocks(std::vector<fsc::Block>(3));
    sim::city_gen::new_city::plan::CityPlan plan;
    plan.blocks.resize(plan_blocks);
    for (std::size_t i = 0; i < plan_blocks; ++i) plan.blocks[i].variant = static_cast<std::uint8_t>(1 + i);
    nb::copy_variants(blocks, plan);
    const std::vector<std::uint8_t> want = plan_blocks == 2 ? std::vector<std::uint8_t>{1, 2, 0}
                                                            : std::vector<std::uint8_t>{1, 2, 3};
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(blocks.get(i)->density, want[i]) << i;
  }
}

TEST(NewCityCity, JunctionSlotsKeepKindPlaceExitsAndMasks) {
  sim::city_gen::new_city::world_map::Junction a;
  a.set = 1;
  a.kind = 5;
  // 300 does not fit in a byte, so a slot that narrowed the position would be caught.
  a.x = 300;
  a.y = 12;
  a.exits = 0x34;
  a.words = {1, 0x0203, 3, 4};
  // The first junction is not set. It becomes an empty slot instead of being left out, so the
  // second keeps index 1.
  const std::vector<sim::city_gen::new_city::world_map::Junction> list = {{}, a};
  const auto slots = nb::junction_slots(list);
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_FALSE(slots[0]);
  ASSERT_TRUE(slots[1]);
  EXPECT_EQ(sim::world::game_fields::junction_kind(*slots[1]), 5);
  EXPECT_EQ(slots[1]->x.v, 300);
  EXPECT_EQ(slots[1]->y.v, 12);
  EXPECT_EQ(slots[1]->exits, 0x34);
  EXPECT_EQ(slots[1]->words[1], 0x0203);
}

TEST(NewCityCity, AvenuesFromThePlan) {
  sim::city_gen::new_city::plan::CityPlan plan;
  plan.avenue_cols = {1, 2, 3, 4, 5};
  plan.avenue_rows = {6, 7, 8, 9, 10};
  sim::world::World w;
  // An old entry that has to vanish: the plan's avenues replace the list and are not added to it.
  w.game.city.pairs = {{99, 99}};
  nb::set_avenues(w, plan);
  const auto base = sim::world::game_fields::avenue_pairs(w.game);
  // Columns and rows are paired by index, and the four base pairs are the first four of the list.
  // The fifth pair is found only in the list itself.
  for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(base[i], (std::pair<std::uint32_t, std::uint32_t>{1 + i, 6 + i}));
  ASSERT_EQ(w.game.city.pairs.size(), 5u);
  EXPECT_EQ(w.game.city.pairs[4].first, 5u);
  EXPECT_EQ(w.game.city.pairs[4].second, 10u);
  // Fewer than four avenues, or fewer rows than columns, is an internal fault.
  plan.avenue_cols = {1, 2, 3};
  // A death test runs its statement in a separate process, so w is still intact for the next one.
  EXPECT_DEATH(nb::set_avenues(w, plan), "fewer than four avenues");
  // Six columns against five rows: the sixth avenue would have no row to pair with.
  plan.avenue_cols = {1, 2, 3, 4, 5, 6};
  EXPECT_DEATH(nb::set_avenues(w, plan), "fewer avenue rows than columns");
}

TEST(NewCityDriver, JunctionsLinksAvenuesAndCivicRecords) {
  const nb::NewGameSettings s;
  auto b = nb::begin(base_template(true), 7, s, std::nullopt);
  ASSERT_TRUE(nb::run_steps(b, 0, step_index("population prototypes") + 1));
  ASSERT_TRUE(nb::run_steps(b, step_index("new world"), step_index("variants and junctions") + 1));
  auto& links = b.world->game_links.links_mut();
  // Three links planted by hand: two belong to junction slots and must go, since the slots have
  // been replaced. The third has another field name and must survive.
  links.push_back({"slots.+0x18", {}, {}});
  links.push_back({"g_1e4", {}, {}});
  links.push_back({"slots.+0x1C", {1, 0, 0}, {}});
  const auto drawn = b.rng.drawn;
  ASSERT_TRUE(nb::run_steps(b, step_index("drop slot links"), step_index("civic records") + 1));
  const auto& w = *b.world;
  // The whole slot list is compared, with the empty slots in their places.
  EXPECT_EQ(w.game.city.slots, nb::junction_slots(b.city.junctions));
  for (const auto& l : w.game_links.links()) {
    EXPECT_NE(l.field, "slots.+0x18");
    EXPECT_NE(l.field, "slots.+0x1C");
  }
  EXPECT_TRUE(std::any_of(w.game_links.links().begin(), w.game_links.links().end(),
                          [](const auto& l) { return l.field == "g_1e4"; }));
  EXPECT_EQ(w.game.city.pairs.size(), b.plan.avenue_cols.size());
  const auto civic = sim::city_gen::new_city::template_world::civic_records(b.plan);
  for (std::size_t i = 0; i < civic.size(); ++i) EXPECT_EQ(w.game.city.rec6s[i], civic[i]) << i;
  EXPECT_EQ(b.rng.drawn, drawn);
}

}  // namespace

namespace {

TEST(NewCityOwners, SetupRecordsByPositionLaterEntriesWin) {
  namespace lots = sim::city_gen::new_city::lots;
  // Entries 0 and 3 share the tile (3, 4), and entry 1 has no tile.
  const std::vector<std::optional<lots::TilePos>> tiles = {lots::TilePos{3, 4}, std::nullopt, lots::TilePos{1, 9},
                                                           lots::TilePos{3, 4}, lots::TilePos{2, 0}};
  const std::map<std::uint32_t, lots::OwnerSetup> setups = {{0, {1, 2, 3, 4}}, {2, {0, 0, 50, 90}}, {3, {1, 30, 60, 100}}};
  const auto at = nb::owner_index_at(tiles);
  // Ordered by tile, with the later entry 3 standing for (3, 4) and the empty entry 1 left out.
  EXPECT_EQ(at, (std::map<lots::TilePos, std::uint32_t>{{{1, 9}, 2}, {{2, 0}, 4}, {{3, 4}, 3}}));
  const auto recs = nb::setup_records(tiles, setups);
  using R = sim::city_gen::new_city::template_world::SetupRecord;
  // The records follow the order of the tiles, not that of the set-ups. (2, 0) has an owner but no
  // set-up and therefore gets no record, and the set-up of entry 0 is lost to entry 3.
  EXPECT_EQ(recs, (std::vector<R>{{1, 9, 0, 0, 50, 90}, {3, 4, 1, 30, 60, 100}}));
}

TEST(NewCityDriver, OwnerSetupsOntoTheSavedBusinessTiles) {
  const nb::NewGameSettings s;
  auto b = nb::begin(base_template(true), 7, s, std::nullopt);
  ASSERT_TRUE(nb::run_steps(b, 0, step_index("population prototypes") + 1));
  ASSERT_TRUE(nb::run_steps(b, step_index("new world"), step_index("owner set-ups") + 1));
  const auto recs = nb::setup_records(b.owner_tiles, sim::city_gen::new_city::lots::owner_setups(b.layer));
  ASSERT_FALSE(recs.empty());
  std::size_t seen = 0;
  for (const auto& r : recs) {
    // The tile coordinates of a record are split into a block and a tile within it, both counted
    // row by row.
    const auto* block = b.world->game.city.blocks.get(static_cast<std::size_t>(r.y / 5 * b.plan.width + r.x / 5));
    ASSERT_NE(block, nullptr);
    const auto& t = block->tiles[static_cast<std::size_t>(r.x % 5 + 5 * (r.y % 5))];
    const auto* k3 = std::get_if<fsc::body::Kind3>(&t.body);
    // Records whose tile is not a plain business tile are passed over. The count at the end makes
    // sure that some were compared.
    if (!k3 || t.a != -1) continue;
    EXPECT_EQ(k3->k3.share, r.share_first);
    EXPECT_EQ(k3->k3.income_factor, r.setup_4c);
    ++seen;
  }
  EXPECT_GT(seen, 0u);
}

}  // namespace

namespace {

TEST(NewCityOwners, OwnerListFromControllersThenTheRestAdded) {
  namespace lots = sim::city_gen::new_city::lots;
  using P = lots::TilePos;
  // The position in this list is the owner's index. (5, 5) has no controller, (9, 9) belongs to a
  // headquarters, and (7, 7) below is a controller that no owner claims.
  const std::vector<std::optional<P>> tiles = {P{5, 5}, P{1, 1}, std::nullopt, P{9, 9}, P{2, 2}};
  const std::vector<P> controllers = {P{2, 2}, P{7, 7}, P{9, 9}, P{1, 1}};
  const std::vector<P> hqs = {P{9, 9}};
  const auto got = nb::owner_list(controllers, hqs, tiles);
  // The controllers (less the headquarters) with their indices, the unnamed
  // one last; entry 0 added at (-1, -1); entry 3 is a headquarters.
  EXPECT_EQ(got, (std::vector<nb::OwnerEntry>{{0, {-1, -1}, true},
                                             {1, {1, 1}, false},
                                             {4, {2, 2}, false},
                                             {nb::NO_OWNER_INDEX, {7, 7}, false}}));
}

}  // namespace

namespace {

TEST(NewCityDriver, OwnersOfTheControllerTilesAndTheRest) {
  auto s = nb::NewGameSettings::single_player(2, 0);
  auto b = nb::begin(hq_template(), 7, s, std::nullopt);
  ASSERT_TRUE(nb::run_steps(b, 0, step_index("owners") + 1));
  const auto& w = *b.world;
  // The two lists run side by side. A place without an object means that this owner could not be
  // put on the map.
  ASSERT_EQ(b.owners_placed.size(), b.owner_list.size());
  ASSERT_FALSE(b.owner_list.empty());
  // The world's generator has not been used up to this step.
  EXPECT_EQ(b.world->rng.drawn, 0u);
  std::size_t on_tiles = 0;
  for (std::size_t i = 0; i < b.owner_list.size(); ++i) {
    const auto& e = b.owner_list[i];
    if (i > 0) {
      // Sorted by index, which puts controllers without an owner at the end, as their index is the
      // largest.
      EXPECT_LE(b.owner_list[i - 1].index, e.index);
    }
    for (const auto& h : b.hq_positions) EXPECT_NE(e.pos, h);
    if (e.added) {
      ASSERT_TRUE(b.owners_placed[i]) << i;
      // Owners that no controller named have no tile, so they must be placed even at (-1, -1).
      EXPECT_EQ(e.pos, (sim::city_gen::new_city::lots::TilePos{-1, -1}));
    }
    if (!b.owners_placed[i]) continue;
    const auto& o = w.obj(*b.owners_placed[i]);
    EXPECT_EQ(o.cls, wo::Class::Actor);
    if (!b.actors.contains(e.index)) {
      // An owner without an entry among the actors gets a number from 1000000 upward by his
      // position in the list.
      EXPECT_EQ(o.data.game_id(), 1000000 + i) << i;
    }
    if (!e.added) ++on_tiles;
  }
  EXPECT_GT(on_tiles, 0u);
}

}  // namespace

namespace {

TEST(NewCityOwners, PositionInBothPairsNegativeKeepsItsLowByte) {
  struct Case {
    std::int32_t x, y;
    std::uint16_t wx, wy;
  };
  // A negative value keeps its low byte: -300 is 0xFED4 in 16 bits and becomes 0xD4, and -2
  // becomes 0xFE. A positive 300 keeps both bytes.
  for (const Case& c : {Case{12, 300, 12, 300}, Case{-1, 7, 0xFF, 7}, Case{-300, -2, 0xD4, 0xFE}}) {
    SCOPED_TRACE(c.x);
    wo::rec::Actor a;
    nb::set_owner_position(a, c.x, c.y);
    EXPECT_EQ(static_cast<std::uint16_t>(a.base.pos.x), c.wx);
    EXPECT_EQ(static_cast<std::uint16_t>(a.base.pos.y), c.wy);
    EXPECT_EQ(a.spot_x, c.wx);
    EXPECT_EQ(a.spot_y, c.wy);
  }
}

TEST(NewCityDriver, OwnerPositionsAndTheHeadquartersOwnersRetired) {
  auto s = nb::NewGameSettings::single_player(2, 0);
  auto b = nb::begin(hq_template(), 7, s, std::nullopt);
  ASSERT_TRUE(nb::run_steps(b, 0, step_index("owner positions") + 1));
  const auto& w = *b.world;
  // Keyed by owner index, so the lookup uses the entry's index and not its place in the list.
  const auto positions = sim::city_gen::new_city::lots::owner_positions(b.layer);
  std::size_t moved = 0;
  for (std::size_t i = 0; i < b.owner_list.size(); ++i) {
    const auto it = positions.find(b.owner_list[i].index);
    // Owners without a tile, without an object or without a known position have nothing to
    // compare.
    if (b.owner_list[i].added || !b.owners_placed[i] || it == positions.end()) continue;
    const auto* a = w.obj(*b.owners_placed[i]).data.get<wo::Class::Actor>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->base.pos.x, it->second.first);
    EXPECT_EQ(a->base.pos.y, it->second.second);
    ++moved;
  }
  EXPECT_GT(moved, 0u);
  // One retired owner per headquarters that stands on an owner's tile.
  const auto at = nb::owner_index_at(b.owner_tiles);
  std::size_t on_owner = 0;
  // contains gives 0 or 1, so the sum counts the headquarters that stand on an owner's tile.
  for (const auto& h : b.hq_positions) on_owner += at.contains(h);
  ASSERT_EQ(b.retired.size(), on_owner);
  for (const auto& [h, id] : b.retired) {
    EXPECT_EQ(w.obj(id).cls, wo::Class::Actor);
    // The value 3 marks the owner as retired, while his object stays in the world.
    EXPECT_EQ(w.obj(id).data.get<wo::Class::Actor>()->bits_24b, 3);
  }
  EXPECT_EQ(w.rng.drawn, 0u);
}

}  // namespace

namespace {

TEST(NewCityOwners, HeadquartersAttitudesOnTheActorsOfTheirTiles) {
  // Object 0 an actor at (1, 1), object 1 a plain object at (2, 2).
  std::vector<wo::Object> objects(2);
  wo::rec::Actor a;
  // Column 1 belongs to the second gang, whose start carries the attitudes below. Column 0 must
  // stay at 0.
  a.hostility[1] = 200;
  a.fear[1] = 9;
  objects[0].cls = wo::Class::Actor;
  objects[0].data = wo::ObjData(a);
  sim::world::World w;
  w.objects = sim::world::object_store::ObjectStore(std::move(objects));
  const std::map<sim::city_gen::new_city::lots::TilePos, wo::ObjId> people = {{{1, 1}, 0}, {{2, 2}, 1}};
  struct Case {
    std::int32_t value, weight;
    std::uint8_t hostility, fear;
  };
  // A negative value is added twice over to the hostility: 200 + 20 = 220, and 200 + 200 stops at
  // 255. A positive one replaces it by its low byte, so 300 becomes 44, and fear is that plus the
  // weight: 44 + 10 = 54, while 250 + 10 stops at 255.
  for (const Case& c : {Case{-10, 0, 220, 9}, Case{-100, 0, 255, 9}, Case{300, 10, 44, 54}, Case{250, 10, 250, 255}}) {
    SCOPED_TRACE(c.value);
    // Every case starts from the untouched world, since the hostility left by one case would alter
    // the next.
    auto copy = w;
    std::vector<sim::city_gen::new_city::start::GangStart> starts(2);
    // The last two entries must have no effect: on (2, 2) stands a plain object, and on (3, 3)
    // nobody.
    starts[1].attitudes = {{1, 1, c.value, c.weight}, {2, 2, 5, 5}, {3, 3, 5, 5}};
    nb::apply_hq_attitudes(copy, people, starts);
    const auto* got = copy.obj(0).data.get<wo::Class::Actor>();
    EXPECT_EQ(got->hostility[1], c.hostility);
    EXPECT_EQ(got->fear[1], c.fear);
    EXPECT_EQ(got->hostility[0], 0);
    EXPECT_EQ(copy.obj(1), w.obj(1));
  }
}

}  // namespace

namespace {

TEST(NewCityDriver, ClaimsReachThePlacedAndTheRetiredOwners) {
  // Every headquarters attitude lands on the person standing on its tile:
  // the placed owners first, the retired owners of the headquarters tiles
  // over them.
  for (const std::size_t gangs : {2u, 4u}) {
    SCOPED_TRACE(gangs);
    auto s = nb::NewGameSettings::single_player(2, 0);
    s.gang_count = gangs;
    auto b = nb::begin(hq_template(), 7, s, std::nullopt);
    ASSERT_TRUE(nb::run_steps(b, 0, step_index("person map and claims")));
    std::map<sim::city_gen::new_city::lots::TilePos, wo::ObjId> people;
    for (std::size_t i = 0; i < b.owner_list.size() && i < b.owners_placed.size(); ++i)
      if (!b.owner_list[i].added && b.owners_placed[i]) people[b.owner_list[i].pos] = *b.owners_placed[i];
    std::set<wo::ObjId> retired;
    for (const auto& [h, id] : b.retired) {
      // Written after the placed owners, so a retired owner replaces whoever was entered for his
      // headquarters tile.
      people[h] = id;
      retired.insert(id);
    }
    // The bytes the attitudes should leave, from those before the step.
    std::map<std::pair<wo::ObjId, std::size_t>, std::pair<int, int>> want;
    std::size_t on_retired = 0;
    for (std::size_t g = 0; g < b.gang_starts.size() && g < 8; ++g)
      for (const auto& at : b.gang_starts[g].attitudes) {
        const auto p = people.find({at.x, at.y});
        if (p == people.end()) continue;
        const auto* a = b.world->obj(p->second).data.get<wo::Class::Actor>();
        if (!a) continue;
        // The bytes are read from the world just once per person and gang. A second attitude for
        // the same pair continues from the result of the first, as the step itself must.
        auto [it, fresh] = want.try_emplace({p->second, g}, a->hostility[g], a->fear[g]);
        auto& [hostility, fear] = it->second;
        if (at.value < 0) {
          hostility = std::clamp(hostility - 2 * at.value, 0, 255);
        } else {
          // The low byte is stored first, and the fear is then worked out from it, not from the
          // full value.
          hostility = at.value & 0xFF;
          fear = std::clamp(hostility + at.weight, 0, 255);
        }
        on_retired += retired.contains(p->second);
      }
    // Without such a case the test could pass although retired owners were never reached.
    ASSERT_GT(on_retired, 0u) << "no attitude reaches a retired owner";
    ASSERT_TRUE(nb::run_steps(b, step_index("person map and claims"), step_index("person map and claims") + 1));
    for (const auto& [key, bytes] : want) {
      const auto* a = b.world->obj(key.first).data.get<wo::Class::Actor>();
      EXPECT_EQ(a->hostility[key.second], bytes.first) << key.first << " gang " << key.second;
      EXPECT_EQ(a->fear[key.second], bytes.second) << key.first << " gang " << key.second;
    }
  }
}

TEST(NewCityGangs, ComputerFlagsFromTheSettingsThenComputerGangs) {
  nb::NewGameSettings s;
  // Four flags are given for eight slots, and the four places that follow are filled with true.
  s.computer = {false, true, false, true};
  EXPECT_EQ(nb::computer_flags(s), (std::array<bool, 8>{false, true, false, true, true, true, true, true}));
}

TEST(NewCityDriver, GangsOfEveryStartWithTheSettingsDifficulty) {
  auto s = nb::NewGameSettings::single_player(2, 0);
  s.gang_count = 6;
  // One value per gang, all the way to the sixth, so that a step which handled only four gangs
  // would be noticed.
  s.gang_difficulty = {0, 1, 2, 3, 1, 2};
  s.start_cash = 7000;
  auto b = nb::begin(hq_template(), 7, s, std::nullopt);
  ASSERT_TRUE(nb::run_steps(b, 0, step_index("gangs") + 1));
  const auto& w = *b.world;
  ASSERT_EQ(b.gangs.size(), 6u);
  ASSERT_EQ(w.gang_slots.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    // The slot must point at the object made for the same start, since later steps go from slot
    // number to gang.
    EXPECT_EQ(w.gang_slots[i].gang, b.gangs[i]) << i;
    EXPECT_EQ(w.obj(b.gangs[i]).cls, wo::Class::Gang) << i;
  }
  EXPECT_EQ(w.difficulty_bytes, s.gang_difficulty);
  EXPECT_EQ(w.rng.drawn, 0u);
}

}  // namespace

namespace {

TEST(NewCityGangs, HeadquartersTileBecomesTheHeadquarters) {
  sim::world::World w;
  w.game.city.width = 2;
  w.game.city.height = 1;
  std::vector<fsc::Block> blocks(2);
  // Column 2, row 3 of the second block, which is city tile (7, 3).
  blocks[1].tiles[2 + 5 * 3].body = fsc::body::Kind2{};
  w.game.city.blocks = fsc::Blocks(std::move(blocks));
  auto& market = sim::world::game_fields::illegal_market_position_mut(w.game.economy.illegal[10]);
  market = 100;
  // Gang 0's second grid: 2 x 1 blocks.
  wo::rec::Gang gang;
  gang.grid_b.w = 2;
  gang.grid_b.h = 1;
  // Two blocks need two bits, so one byte holds the whole grid.
  gang.grid_b.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>{0});
  std::vector<wo::Object> objects(1);
  objects[0].cls = wo::Class::Gang;
  objects[0].data = wo::ObjData(gang);
  w.objects = sim::world::object_store::ObjectStore(std::move(objects));
  w.gang_slots.resize(1);
  std::vector<sim::city_gen::new_city::start::GangStart> starts(3);
  // Only this start has a usable tile. The other two must be passed over without harm, although
  // neither has a gang slot.
  starts[0].hq = {7, 3, 7, 2};  // block 1, tile (2, 3): the Kind2 tile
  starts[0].hq_value = 99;
  starts[1].hq = {1, 1, 2, 2};  // block 0: no Kind2 body there
  starts[2].hq = {12, 1, 12, 2};  // off the city
  // Kept by value before the call, because the stamp is what shows that a block was written to.
  const auto stamp = w.game.city.blocks.stamps()[1];
  nb::mark_headquarters(w, starts);
  const auto* k2 = std::get_if<fsc::body::Kind2>(&w.game.city.blocks.get(1)->tiles[2 + 5 * 3].body);
  ASSERT_NE(k2, nullptr);
  EXPECT_EQ(k2->k2.business, 10);
  EXPECT_EQ(k2->k2.v_48, 1u);
  EXPECT_EQ(k2->k2.income_factor, 99);
  EXPECT_EQ(k2->k2.trend, 8);
  EXPECT_EQ(k2->k2.rec_56.c, '0');
  EXPECT_EQ(k2->k2.rec_56.d, '0');
  EXPECT_EQ(sim::world::game_fields::illegal_market_position(w.game.economy.illegal[10]), 164);
  const auto* g = w.obj(0).data.get<wo::Class::Gang>();
  // Block 0 stays unmarked although the second start lies in it, and the bit of block 1 is set for
  // the gang that has its headquarters there.
  EXPECT_FALSE(sim::world::gbit(g->grid_b, 0, 0));
  EXPECT_TRUE(sim::world::gbit(g->grid_b, 1, 0));
  // The headquarters block is stamped.
  EXPECT_NE(w.game.city.blocks.stamps()[1], stamp);
}

}  // namespace

namespace {

TEST(NewCityDriver, HeadquartersMarksAndBusinessClaims) {
  auto s = nb::NewGameSettings::single_player(2, 0);
  s.businesses = 3;
  auto b = nb::begin(hq_template(), 7, s, std::nullopt);
  ASSERT_TRUE(nb::run_steps(b, 0, step_index("headquarters marks") + 1));
  const auto& w = *b.world;
  for (std::size_t i = 0; i < b.gang_starts.size(); ++i) {
    const auto* g = w.obj(w.gang_slots[i].gang).data.get<wo::Class::Gang>();
    ASSERT_NE(g, nullptr);
    // A position in tiles divided by five gives the block, which is what the gang's grid is
    // counted in.
    const std::int32_t bx = b.gang_starts[i].hq.x / 5, by = b.gang_starts[i].hq.y / 5;
    if (bx < static_cast<std::int32_t>(g->grid_b.w) && by < static_cast<std::int32_t>(g->grid_b.h)) {
      EXPECT_TRUE(sim::world::gbit(g->grid_b, bx, by)) << i;
    }
  }
  ASSERT_GE(b.business_claims.size(), 4u);
  // With the setting at 3, no gang claims more than two businesses here.
  for (const auto& claims : b.business_claims) EXPECT_LE(claims.size(), 2u);
  EXPECT_EQ(w.rng.drawn, 0u);
}

}  // namespace

namespace {

TEST(NewCityDriver, FourRouteSerialsAndTheNameSlotsHandedOver) {
  auto s = nb::NewGameSettings::single_player(2, 0);
  auto b = nb::begin(hq_template(), 7, s, std::nullopt);
  ASSERT_TRUE(nb::run_steps(b, 0, step_index("headquarters marks") + 1));
  // Set just before the wrap so that the four serials run across it: 0xFFFE, 0xFFFF, 0, 1. The
  // next free serial is then 2.
  b.world->order_serial = 0xFFFE;
  ASSERT_TRUE(nb::run_steps(b, step_index("serials and names"), step_index("serials and names") + 1));
  EXPECT_EQ(b.route_serials, (std::array<std::uint16_t, 4>{0xFFFE, 0xFFFF, 0, 1}));
  EXPECT_EQ(b.world->order_serial, 2);
  // The people marked their faces in the name slots; the world now holds them.
  ASSERT_EQ(b.world->names_used.slots.size(), b.names.size());
  bool marked = false;
  for (std::size_t i = 0; i < b.names.size(); ++i)
    for (std::size_t sex = 0; sex < 2; ++sex) {
      EXPECT_EQ(b.world->names_used.slots[i][sex].data, b.names[i].used[sex].data);
      // An empty set of slots would also compare equal, so at least one marked face is required.
      for (auto byte : b.names[i].used[sex].data) marked |= byte != 0;
    }
  EXPECT_TRUE(marked);
}

}  // namespace

namespace {

TEST(NewCityDriver, HandOverThenThePopulationWeekOnTheWorldsGenerator) {
  auto s = nb::NewGameSettings::single_player(2, 0);
  auto b = nb::begin(hq_template(), 7, s, std::nullopt);
  ASSERT_TRUE(nb::run_steps(b, 0, step_index("serials and names") + 1));
  const std::size_t at = step_index("hand-over and population week");
  // The long way: the local generator's state and the serial start into a
  // copy of the world, then its population week.
  auto twin = *b.world;
  const auto drawn_before = b.world->rng.drawn;
  // Only the state is handed over. The world's own draw counter goes on from where it was, which
  // is why the count below is a difference.
  twin.rng.state = b.rng.state;
  // New people are numbered from where the build's vehicle serial stopped, so their game ids do
  // not repeat earlier ones.
  twin.next_game_id = b.vehicle_serial;
  const auto want = sim::week::population_week::population_week_with(twin, false);
  ASSERT_TRUE(want);
  ASSERT_TRUE(nb::run_steps(b, at, at + 1));
  ASSERT_TRUE(b.out.population);
  EXPECT_EQ(*b.out.population, *want);
  EXPECT_EQ(b.world->rng.state, twin.rng.state);
  EXPECT_EQ(b.world->rng.drawn, twin.rng.drawn);
  EXPECT_EQ(b.world->next_game_id, twin.next_game_id);
  EXPECT_EQ(b.world->objects.size(), twin.objects.size());
  // Pinned for seed 7. The comparison with the twin would not notice a change that affects both
  // runs alike.
  EXPECT_EQ(b.world->rng.drawn - drawn_before, 12217u);
  EXPECT_EQ(b.world->rng.state, 1004626461u);
  // A world whose population week fails ends the build with its error.
  auto bad = nb::begin(hq_template(), 7, s, std::nullopt);
  ASSERT_TRUE(nb::run_steps(bad, 0, step_index("serials and names") + 1));
  // Without its assets the world cannot run the week, and the build must pass this on as its own
  // kind of error.
  bad.world->assets.reset();
  const auto r = nb::run_steps(bad, at, at + 1);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, nb::BuildError::Population);
}

// Kept at file level because a build made from it holds a pointer to it and is returned from the
// helper below.
const nb::NewGameSettings TWO_GANGS = nb::NewGameSettings::single_player(2, 0);

// A build of the hand-made template run through the first population week
// (the build keeps a pointer to `s`).
nb::Build after_population_week(const nb::NewGameSettings& s) {
  // Takes the settings by reference and passes them on, so the caller's object must live as long
  // as the returned build.
  auto b = nb::begin(hq_template(), 7, s, std::nullopt);
  EXPECT_TRUE(nb::run_steps(b, 0, step_index("hand-over and population week") + 1));
  return b;
}

TEST(NewCityDriver, GangMembersDrawOnACopyOfTheWorldsGeneratorWithTheirStartCars) {
  // Two and three hoods lead to the same draws and the same end state. Only the stock of weapon 9
  // differs, as it is the hood count less one.
  for (const std::int32_t hoods : {2, 3}) {
    SCOPED_TRACE(hoods);
    auto s = nb::NewGameSettings::single_player(2, 0);
    s.hoods = hoods;
    auto b = after_population_week(s);
    const auto before = b.world->rng;
    const auto objects_before = b.world->objects.size();
    ASSERT_TRUE(nb::run_steps(b, step_index("person kit"), step_index("gang members") + 1));
    const auto& c = b.tables.constants;
    ASSERT_EQ(b.gang_members.size(), b.gang_starts.size());
    for (const auto& m : b.gang_members) {
      EXPECT_TRUE(m.hoods.empty());
      // One start car colour is drawn for each car, and constant 6 gives the number per gang.
      EXPECT_EQ(m.car_colours.size(), static_cast<std::size_t>(c[6]));
    }
    // The copy's draws, the start cars' among them, are the world's.
    EXPECT_EQ(b.world->rng.state, b.gang_members.back().rng_after);
    for (const auto id : b.gangs) {
      const auto* g = b.world->obj(id).data.get<sim::world::object::Class::Gang>();
      ASSERT_NE(g, nullptr);
      EXPECT_EQ(g->stock_weapon9, static_cast<std::uint32_t>(hoods - 1));
      EXPECT_EQ(g->stock_explosives, static_cast<std::uint32_t>(c[4]));
    }
    EXPECT_FALSE(b.members_placed.empty());
    EXPECT_GT(b.world->objects.size(), objects_before);
    for (const auto car : b.out.start_cars) EXPECT_EQ(b.world->obj(car).cls, sim::world::object::Class::Car);
    EXPECT_EQ(b.world->rng.drawn - before.drawn, 3467313u);
    EXPECT_EQ(b.world->rng.state, 734070044u);
    EXPECT_EQ(b.out.start_cars.size(), 40u);
    EXPECT_EQ(b.members_placed.size(), 12u);
  }
  // Further hoods of types the two-type table lacks: no draw at all.
  auto s = nb::NewGameSettings::single_player(2, 0);
  // A build made from these settings reaches the member step without trouble, and only there are
  // more hood types needed than the table has.
  s.hoods = 5;
  auto short_table = after_population_week(s);
  const auto rng = short_table.world->rng;
  const auto r44 = nb::run_steps(short_table, step_index("person kit"), step_index("gang members") + 1);
  ASSERT_FALSE(r44);
  EXPECT_EQ(r44.error().kind, nb::BuildError::NoAssets);
  // The check comes before the first draw and before the first car, so the world is left as it
  // was.
  EXPECT_EQ(short_table.world->rng.state, rng.state);
  EXPECT_EQ(short_table.world->rng.drawn, rng.drawn);
  EXPECT_TRUE(short_table.out.start_cars.empty());
  // A world without assets has no person kit.
  s.hoods = 2;
  auto bad = after_population_week(s);
  bad.world->assets.reset();
  const std::size_t at = step_index("person kit");
  const auto r = nb::run_steps(bad, at, at + 1);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, nb::BuildError::NoAssets);
}

TEST(NewCityDriver, InformersUpToThreeThenTheFirstDrawMark) {
  const std::size_t at = step_index("informers");
  struct Case {
    std::size_t present;
    std::uint64_t draws;
    std::uint32_t state;
  };
  // The first three cases end in the same state: informers spawned beforehand use the same draws
  // that the step would have used, so three informers come to the same total. The fourth one of
  // the last case draws more and ends elsewhere.
  for (const auto& [present, draws, state] : {Case{0, 1300191, 3324676034u}, Case{1, 866706, 3324676034u},
                                               Case{3, 0, 3324676034u}, Case{4, 0, 2781744820u}}) {
    SCOPED_TRACE(present);
    auto b = after_population_week(TWO_GANGS);
    // Spawned on the build's own world before the copy is taken, so both begin the step with the
    // same number.
    for (std::size_t i = 0; i < present; ++i) ASSERT_TRUE(sim::people::spawn::spawn_informer(*b.world));
    // The long way: the missing informers spawned on a copy.
    auto twin = *b.world;
    std::vector<sim::world::object::ObjId> want;
    for (std::size_t i = present; i < 3; ++i) want.push_back(*sim::people::spawn::spawn_informer(twin));
    const auto before = b.world->rng;
    ASSERT_TRUE(nb::run_steps(b, at, at + 1));
    EXPECT_EQ(b.out.informers, want);
    // The step fills up to three and removes nobody, so four stay four.
    EXPECT_EQ(b.world->lists.rows[1].size(), std::max<std::size_t>(present, 3));
    EXPECT_EQ(b.world->rng.state, twin.rng.state);
    EXPECT_EQ(b.world->rng.drawn, twin.rng.drawn);
    // The mark is the state after the spawning, and it is set even when nobody was missing.
    EXPECT_EQ(b.out.draw_marks[0], b.world->rng.state);
    if (present >= 3) {
      EXPECT_EQ(b.world->rng.drawn, before.drawn);
    }
    EXPECT_EQ(b.world->rng.drawn - before.drawn, draws);
    EXPECT_EQ(b.world->rng.state, state);
  }
}

TEST(NewCityDriver, FreshBusinessRecordsFromTheLotSupplyWithoutADraw) {
  for (const bool no_docks : {false, true}) {
    SCOPED_TRACE(no_docks);
    auto b = after_population_week(TWO_GANGS);
    // Set by hand after the layer has been built, so both values are tried on the same city.
    b.layer.no_docks_set = no_docks;
    // The counts may be missing, and the function being compared accepts that. The step must
    // arrive at the same supply from its layer.
    std::optional<std::vector<std::uint32_t>> supply;
    if (const auto counts = sim::city_gen::new_city::lots::supply(b.layer))
      supply.emplace(counts->begin(), counts->end());
    auto twin = *b.world;
    sim::city_gen::new_city::template_world::fresh_business_records(twin, b.tables, supply, no_docks);
    const auto before = b.world->rng;
    const std::size_t at = step_index("fresh business records");
    ASSERT_TRUE(nb::run_steps(b, at, at + 1));
    EXPECT_EQ(b.world->game.economy.businesses, twin.game.economy.businesses);
    EXPECT_EQ(b.world->rng.drawn, before.drawn);
    ASSERT_TRUE(supply);
    const auto& records = b.world->game.economy.businesses;
    for (std::size_t i = 0; i < std::min(records.size(), supply->size()); ++i) {
      // Record 124 is the exception without docks: it is held at 0, whatever the supply says.
      if (no_docks && i == 124) continue;
      EXPECT_EQ(records[i].held, (*supply)[i]) << i;
    }
    if (no_docks && records.size() >= 125) {
      EXPECT_EQ(records[124].held, 0u);
    }
  }
}

TEST(NewCityDriver, HouseCapacityFittedOnlyForALargeCity) {
  auto b = after_population_week(TWO_GANGS);
  const std::size_t records = step_index("fresh business records");
  ASSERT_TRUE(nb::run_steps(b, records, records + 1));
  const std::size_t at = step_index("house capacity");
  const auto fresh = b.world->game.economy;
  // Refers to the settings object itself and not to the build's pointer, so it still names the
  // right one after the pointer is changed below.
  const auto& held = *b.settings;
  for (const auto& [w, h] : {std::pair{40u, 32u}, std::pair{41u, 32u}}) {
    SCOPED_TRACE(w);
    auto s = held;
    s.width = w;
    s.height = h;
    // The step reads the size through this pointer, so changing it is enough to make the same
    // build look like a larger city.
    b.settings = &s;
    // The economy is put back for each size, as a fitted one would otherwise be the start of the
    // next round.
    b.world->game.economy = fresh;
    auto want = fresh;
    const bool fitted = sim::map::map_size::MapSize::fit_house_capacity(w, h, want, b.tables);
    // 40 x 32 is the base size and is left alone, and one more column is enough for the fitting.
    EXPECT_EQ(fitted, w > 40);
    const auto drawn = b.world->rng.drawn;
    ASSERT_TRUE(nb::run_steps(b, at, at + 1));
    EXPECT_EQ(b.world->game.economy, want);
    EXPECT_EQ(b.world->game.economy == fresh, !fitted);
    EXPECT_EQ(b.world->rng.drawn, drawn);
  }
  // s ends with each round, so the pointer must go back to the lasting settings before the build
  // is used or destroyed.
  b.settings = &held;
}

TEST(NewCityDriver, EightEconomyDriftsThenTheSecondDrawMark) {
  auto b = after_population_week(TWO_GANGS);
  auto twin = *b.world;
  // Each drift builds on the economy and the generator left by the last, so the count of eight is
  // part of the result.
  for (int i = 0; i < 8; ++i) sim::economy::economy_week_drift(twin);
  const auto before = b.world->rng;
  const std::size_t at = step_index("economy drifts");
  ASSERT_TRUE(nb::run_steps(b, at, at + 1));
  EXPECT_EQ(b.world->game.economy, twin.game.economy);
  // The build keeps an economy of its own, and it must match the world's after the step.
  EXPECT_EQ(b.economy, twin.game.economy);
  EXPECT_EQ(b.world->rng.state, twin.rng.state);
  EXPECT_EQ(b.out.draw_marks[1], b.world->rng.state);
  EXPECT_EQ(b.world->rng.drawn - before.drawn, 1176u);
  EXPECT_EQ(b.world->rng.state, 1856182613u);
}

TEST(NewCityDriver, PoliceHostilityDriftOnTheNewWorld) {
  auto b = after_population_week(TWO_GANGS);
  auto twin = *b.world;
  const bool drifted = sim::law::police_week::police_hostility_drift(twin);
  const auto before = b.world->rng;
  // The drift overwrites the hostility, so the old bytes have to be kept for the formula below.
  const auto before_step = *b.world;
  const std::size_t at = step_index("police hostility drift");
  ASSERT_TRUE(nb::run_steps(b, at, at + 1));
  for (std::size_t i = 0; i < twin.objects.size(); ++i) EXPECT_EQ(b.world->objects[i], twin.objects[i]) << i;
  EXPECT_EQ(b.world->rng.drawn, before.drawn);
  // The policemen of the site people step move a quarter of the way toward
  // their chief's hostility in every gang column in use.
  EXPECT_TRUE(drifted);
  const auto& w = *b.world;
  ASSERT_TRUE(w.lists.police);
  const auto chief = w.obj(*w.lists.police).data.actor()->hostility;
  const auto policemen = w.obj(*w.lists.police).child_list("type11");
  ASSERT_FALSE(policemen.empty());
  // Only the columns the city uses take part, and there are at most eight bytes to a person.
  const std::size_t used = std::min<std::size_t>(w.gang_bytes(), 8);
  ASSERT_GT(used, 0u);
  for (const auto id : policemen) {
    const auto& was = before_step.obj(id).data.actor()->hostility;
    const auto& now = w.obj(id).data.actor()->hostility;
    // Whole-number division: from 100 toward a chief's 200 the result is (300 + 200) / 4 = 125.
    // Unused columns must keep their old byte.
    for (std::size_t g = 0; g < 8; ++g)
      EXPECT_EQ(now[g], g < used ? (3 * was[g] + chief[g]) / 4 : was[g]) << id << " " << g;
  }
  // Without a police object the step does nothing and goes on.
  auto none = after_population_week(TWO_GANGS);
  // No chief means nothing to drift toward, which is not an error: the step succeeds and leaves
  // the objects alone.
  none.world->lists.police.reset();
  const auto objects = none.world->objects.size();
  const auto copy = *none.world;
  ASSERT_TRUE(nb::run_steps(none, at, at + 1));
  ASSERT_EQ(none.world->objects.size(), objects);
  for (std::size_t i = 0; i < objects; ++i) EXPECT_EQ(none.world->objects[i], copy.objects[i]) << i;
}

}  // namespace

namespace {

// The site people, the groups, civilians, court, mayor, police, FBI and the
// persons of kind 0x18 of the hand-made template, placed without a draw.
TEST(NewCityDriver, SitePeopleStandInForThePoliceAndTheFbiUntilTheyArePlaced) {
  namespace ow = sim::city_gen::new_city::owners;
  struct Case {
    const char* name;
    bool police_off_the_city;  // site 5 off the map: no controller tile
    bool fbi;                  // the FBI prototype kept
  };
  for (const auto& [name, off, fbi] : {Case{"all", false, true}, Case{"police off", true, true},
                                       Case{"no FBI", false, false}}) {
    SCOPED_TRACE(name);
    auto b = nb::begin(hq_template(), 7, TWO_GANGS, std::nullopt);
    ASSERT_TRUE(nb::run_steps(b, 0, step_index("person map and claims") + 1));
    // Core site 3 is what becomes entry 5 of the people's sites, the one for the police.
    if (off) b.plan.core_sites[3] = {-1, -1};
    if (!fbi) b.protos.fbi.reset();
    const auto local = b.rng;
    const auto drawn = b.world->rng.drawn;
    const auto serial = b.world->order_serial;
    // Objects from this index on were made by the step, which tells them apart from those that
    // were there before.
    const std::size_t first_new = b.world->objects.size();
    const std::size_t at = step_index("site people");
    ASSERT_TRUE(nb::run_steps(b, at, at + 1));
    const auto& w = *b.world;
    const auto& p = b.people;
    EXPECT_EQ(b.rng.state, local.state);
    EXPECT_EQ(b.rng.drawn, local.drawn);
    EXPECT_EQ(w.rng.drawn, drawn);
    EXPECT_EQ(b.sites, ow::people_sites(b.plan));
    // The two counts number the stand-ins as the chief and the FBI head.
    EXPECT_EQ(p.policemen_count, p.policemen.size());
    EXPECT_EQ(p.before_chief + 1, p.police_chief.civilian.actor.game_id);
    EXPECT_EQ(p.policemen_count + p.before_chief + 2, p.fbi_head.head.civilian.actor.game_id);
    const auto [first, second] = b.site_people;
    for (const auto& [id, kind, game_id] :
         {std::tuple{first, 33, p.before_chief + 1}, std::tuple{second, 34, p.policemen_count + p.before_chief + 2}}) {
      const auto* a = w.obj(id).data.get<wo::Class::Actor>();
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->base.kind, kind);
      EXPECT_EQ(a->game_id, game_id);
    }
    // The police at site 5 with the chief's number and his policemen.
    ASSERT_TRUE(w.lists.police);
    const auto& police = w.obj(*w.lists.police);
    const auto* r = police.data.get<wo::Class::PoliceHead>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->base.base.base.game_id, p.before_chief + 1);
    // The police object stands at site 5 even when that lies off the map at (-1, -1).
    EXPECT_EQ(r->pos.x, b.sites[5].first);
    EXPECT_EQ(r->pos.y, b.sites[5].second);
    EXPECT_EQ(police.child_list("type11").size(), p.policemen.size());
    // The first site person makes way for the police unless site 5 is off the city. The second
    // makes way only when an FBI object is placed, so he stays alive without the prototype.
    EXPECT_EQ(w.is_dead(first), !off);
    EXPECT_EQ(w.is_dead(second), fbi);
    EXPECT_EQ(w.lists.fbi.has_value(), fbi);
    if (fbi) {
      EXPECT_EQ(w.obj(*w.lists.fbi).child_list("type13").size(), p.agents.size());
    }
    // The groups in the kind-7 blocks, the court, the mayor at site 4 and the
    // persons of kind 0x18 at sites 0 to 3.
    const auto at_tile = [&](wo::ObjId id) {
      const auto* a = w.obj(id).data.actor();
      // An object without actor data gives (-9, -9), which matches no site, so the comparison
      // fails instead of reading a null pointer.
      return a ? std::pair<std::int32_t, std::int32_t>{a->base.pos.x, a->base.pos.y} : std::pair{-9, -9};
    };
    ASSERT_EQ(w.lists.rows[3].size(), 4u);
    for (std::size_t g = 0; g < 4; ++g) {
      const auto [x, y] = at_tile(w.lists.rows[3][g]);
      // The plan gives these sites in blocks and the people stand on tiles, hence the division by
      // five.
      EXPECT_EQ(x / 5, b.plan.kind7_sites[g].x) << g;
      EXPECT_EQ(y / 5, b.plan.kind7_sites[g].y) << g;
    }
    EXPECT_EQ(w.lists.rows[9].size(), p.judges.size());
    EXPECT_EQ(w.lists.rows[10].size(), p.attorneys.size());
    ASSERT_TRUE(w.lists.mayor);
    EXPECT_EQ(at_tile(*w.lists.mayor), b.sites[4]);
    std::vector<std::pair<std::int32_t, std::int32_t>> persons18;
    // The row also holds people from before the step, so it is narrowed to new ones of the right
    // class. Their order has to follow sites 0 to 3.
    for (const auto id : w.lists.rows[0])
      if (id >= first_new && w.obj(id).cls == wo::Class::CityPerson) persons18.push_back(at_tile(id));
    EXPECT_EQ(persons18, (std::vector<std::pair<std::int32_t, std::int32_t>>(b.sites.begin(), b.sites.begin() + 4)));
    // Every person placed took one serial; the stand-ins take none.
    const std::size_t made = w.objects.size() - first_new;
    // The difference is cut to 16 bits because the serial can wrap. Two is taken off for the two
    // site people, who are made without a serial.
    EXPECT_EQ(static_cast<std::uint16_t>(w.order_serial - serial), made - 2);
  }
}

}  // namespace
