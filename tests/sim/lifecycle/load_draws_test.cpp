#include "sim/lifecycle/load_draws.hpp"

#include <gtest/gtest.h>

#include <variant>

#include "sim/support/city_fx.hpp"
#include "formats/save/layout.hpp"
#include "sim/support/save_world.hpp"
#include "synth/save.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::world::object;
using sim::lifecycle::load_draws::loader_draws;
using sim::lifecycle::load_draws::scenario_placed_vehicles;
using sim::lifecycle::load_draws::scenario_train_place_draw_index;
using sim::world::World;
using world_fx::obj;
namespace ch = formats::save::objects::chunks;
namespace city = formats::save::city;

World saved_world(std::vector<Object> objects) {
  World w = world_fx::world_of(std::move(objects));
  w.saved_layout = true;
  return w;
}

Object junction(std::size_t a, std::size_t b, std::size_t c) {
  ch::Junction j;
  j.a.v.resize(a);
  j.b.v.resize(b);
  j.c.v.resize(c);
  return make(ObjData(j));
}

Object with_list(Object o, std::string_view field, std::vector<ObjId> ids) {
  o.children.push_back(ChildList{field, std::move(ids)});
  return o;
}

TEST(LoaderDraws, AnEmptySavedCityCostsNothing) { EXPECT_EQ(loader_draws(saved_world({})), 0u); }

TEST(LoaderDraws, EachClassCostsItsDraws) {
  struct Case {
    Class cls;
    std::uint32_t draws;
  };
  const Case cases[] = {{Class::Smoke, 1},   {Class::Tram, 1},  {Class::Vehicle0B, 1}, {Class::Car, 1},
                        {Class::Gang, 1},  {Class::Train, 8}, {Class::Truck, 2},     {Class::Junction, 1},
                        {Class::Plain, 0}, {Class::Hood, 0},  {Class::Accountant, 0},       {Class::TrainCarriage, 0},
                        {Class::Informer, 0},   {Class::CrimeEvent, 0}};
  for (const auto& c : cases) EXPECT_EQ(loader_draws(saved_world({obj(c.cls)})), c.draws) << class_name(c.cls);
}

TEST(LoaderDraws, JunctionsCostOnePlusTheirChainNodes) {
  EXPECT_EQ(loader_draws(saved_world({junction(0, 0, 0)})), 1u);
  EXPECT_EQ(loader_draws(saved_world({junction(2, 0, 1)})), 4u);
  EXPECT_EQ(loader_draws(saved_world({junction(1, 3, 2)})), 7u);
}

TEST(LoaderDraws, DeadSlotsCostNothing) {
  World w = saved_world({obj(Class::Train), obj(Class::Truck)});
  EXPECT_EQ(loader_draws(w), 10u);
  w.dead.insert(0);
  EXPECT_EQ(loader_draws(w), 2u);
}

TEST(LoaderDraws, BlocksKind2AndKind4TilesAndPuffsCount) {
  World w = city_fx::city_of(3, 2);  // 6 blocks of streets
  w.saved_layout = true;
  EXPECT_EQ(loader_draws(w), 6u);
  city_fx::tile(w, 0, 0).body = city::body::Kind2{};
  city_fx::tile(w, 7, 3).body = city::body::Kind4{};
  city_fx::tile(w, 8, 8).body = city::body::Kind3{};  // no draw
  city_fx::tile(w, 9, 9).body = city::body::Kind5{};  // no draw
  w.game.chunk19.type07s.resize(3);
  EXPECT_EQ(loader_draws(w), 6u + 2u + 3u);
}

// A gang (slot 0) with vehicles 3, two t1a people, a t1b person and an "any"
// list of a T1A, a T1B and a T1C person.
World scenario_world() {
  std::vector<Object> o;
  o.push_back(with_list(with_list(with_list(with_list(obj(Class::Gang), "vehicles", {9, 9, 9}), "t1a", {1, 2}),
                                  "t1b", {3}),
                        "any", {4, 5, 6}));
  o.push_back(with_list(obj(Class::Accountant), "vehicle", {9}));        // 1
  o.push_back(with_list(obj(Class::Accountant), "vehicle", {9, 9}));     // 2
  o.push_back(with_list(obj(Class::Lawyer), "vehicle", {9}));        // 3
  o.push_back(with_list(obj(Class::Accountant), "vehicle", {9, 9, 9}));  // 4
  o.push_back(with_list(obj(Class::Lawyer), "vehicle", {9}));        // 5
  o.push_back(with_list(obj(Class::Gangster), "vehicle", {9, 9}));     // 6: a T1C in "any" adds nothing
  o.push_back(obj(Class::Lieutenant));                                   // 7: no "vehicle" list
  o.push_back(obj(Class::Hood));
  o.push_back(obj(Class::Plain));
  World w = world_fx::world_of(std::move(o));
  w.gang_slots.resize(1);
  w.gang_slots[0].gang = 0;
  return w;
}

TEST(LoaderDraws, ScenarioGangsAddTheirPlacedVehicles) {
  World w = scenario_world();
  // vehicles 3; t1a 1 + 2; t1b 1; any: T1A 3, T1B 1, T1C nothing
  EXPECT_EQ(scenario_placed_vehicles(w, 0), 3u + 3u + 1u + 4u);
  // the gang's own draw, the scenario's extra draw, the vehicles
  EXPECT_EQ(loader_draws(w), 1u + 1u + 11u);
  w.saved_layout = true;
  EXPECT_EQ(loader_draws(w), 1u);
}

TEST(LoaderDraws, AT1CCountsInTheT1aListButNotInAny) {
  World w = scenario_world();
  w.obj_mut(0).children[1].ids = {6};  // t1a: the T1C with two vehicles
  w.obj_mut(0).children[3].ids = {6};  // any: the same T1C
  EXPECT_EQ(scenario_placed_vehicles(w, 0), 3u + 2u + 1u);
}

TEST(LoaderDraws, WithoutTheSavedLayoutAndNoGangsOneMore) {
  World w = saved_world({obj(Class::Car), junction(1, 0, 0)});
  std::uint32_t saved = loader_draws(w);
  w.saved_layout = false;
  EXPECT_EQ(loader_draws(w), saved + 1);
}

TEST(LoaderDraws, TrainPlaceDrawIndex) {
  World w = world_fx::world_of({obj(Class::Truck), obj(Class::Truck), obj(Class::Car), obj(Class::Tram)});
  w.lists.rows[13] = {0, 1};
  w.lists.rows[14] = {2};
  w.lists.rows[12] = {3};
  // 2 + 2 + 1 + 1 objects, 1 scenario draw; the tail is 2 * 2 + 1 + 1 + 1
  EXPECT_EQ(scenario_train_place_draw_index(w), 7u - 7u);
  w.game.chunk19.type07s.resize(4);
  EXPECT_EQ(scenario_train_place_draw_index(w), 4u);
  w.lists.rows[14] = {2, 2, 2, 2, 2, 2};  // the tail is 12, the count 11
  EXPECT_EQ(scenario_train_place_draw_index(w), std::nullopt);
  w.saved_layout = true;
  w.lists.rows[14] = {2};
  EXPECT_EQ(scenario_train_place_draw_index(w), std::nullopt);
}

TEST(LoaderDraws, MatchesASyntheticSave) {
  auto s = synth::make_save({4, 8, 6, true, 5});
  ASSERT_TRUE(s) << s.error().display();
  std::uint32_t kind24 = 0;
  for (const auto& b : s->game.city.blocks)
    for (const auto& t : b.tiles) kind24 += (t.kind == 2 || t.kind == 4);
  World w = save_world::world_of_save(*s);
  std::uint32_t expected = 8 * 6    // blocks
                           + kind24  // Kind2 and Kind4 tiles
                           + 1 + 3   // the junction and its chain nodes
                           + 4 + 2 + 1  // four gangs, gang 0's truck (2) and car (1)
                           + 8 + 1 + 2 + 1  // chunk 14: train, tram, truck, car
                           // chunk 15: T07, tram, train, Vehicle0B, truck, car, gang
                           + 1 + 1 + 8 + 1 + 2 + 1 + 1
                           + 1;  // the smoke puff
  EXPECT_GT(kind24, 0u);
  EXPECT_EQ(loader_draws(w), expected);
}

}  // namespace
