// The after-load passes: the police station's place, large cities, tile
// sub-entries, lieutenants' hours, id lists, gang tile lists, the scenario's
// street cleanup, the informers' positions and the loader's draws.
#include "sim/lifecycle/after_load.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "formats/save/write.hpp"
#include "load_fx.hpp"
#include "sim/lifecycle/save_out.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/lifecycle/load_draws.hpp"
#include "sim/map/map_size.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::world::object;
using sim::world::World;
namespace city = formats::save::city;
namespace p = formats::save::objects::person;
using Pos = formats::save::objects::Pos;

Link ln(std::string_view f, Ref t, std::uint32_t a = 0, std::uint32_t b = 0, std::uint32_t c = 0) {
  return Link{f, {a, b, c}, t};
}
Ref to(ObjId id) { return Ref(To{id}); }

// ---- the police station ----------------------------------------------------------------

World police_world(std::int16_t first_x, std::int16_t first_y, bool has_places = true) {
  auto police = world_fx::obj(Class::PoliceHead);
  police.data.get<Class::PoliceHead>()->pos = Pos{96, 52, 1, 2};
  auto other = world_fx::obj(Class::PoliceHead);
  other.data.get<Class::PoliceHead>()->pos = Pos{96, 53, 1, 2};
  World w = world_fx::world_of({police, other});
  w.saved_layout = true;
  auto& places = w.game.city.rec6s.v;
  if (!has_places) places.clear();
  else places[0] = {static_cast<std::uint16_t>(first_x), static_cast<std::uint16_t>(first_y), 3, 4};
  return w;
}

TEST(AfterLoad, FirstSpecialPlaceMovesThePoliceStation) {
  World w = sim::lifecycle::after_game_load(police_world(10, 20));
  EXPECT_EQ(w.objects[0].data.get<Class::PoliceHead>()->pos, (Pos{10, 20, 48, 48}));
  EXPECT_EQ(w.objects[1].data.get<Class::PoliceHead>()->pos, (Pos{96, 53, 1, 2}));
}

TEST(AfterLoad, StationStaysWithoutAPlaceElsewhere) {
  struct Case {
    const char* what;
    World w;
    bool visited;
  };
  Case cases[] = {{"no places", police_world(0, 0, false), false},
                  {"negative x", police_world(-1, 20), false},
                  {"already there", police_world(96, 52), true}};
  for (auto& c : cases) {
    // Each pass that visits every object takes the next epoch.
    const auto epoch = sim::world::object_store::NEXT_EPOCH.load() - 1;
    World w = sim::lifecycle::after_game_load(std::move(c.w));
    EXPECT_EQ(w.objects[0].data.get<Class::PoliceHead>()->pos, (Pos{96, 52, 1, 2})) << c.what;
    // The passes of after_game_load_exact visit every object twice.
    EXPECT_EQ(w.objects.epoch() - epoch, c.visited ? 3u : 2u) << c.what;
  }
}

// ---- large cities --------------------------------------------------------------------------

// A city of the size with one gang and two businesses of the tables.
World sized(std::uint32_t w, std::uint32_t h) {
  World world = world_fx::world_of({world_fx::obj(Class::Gang)});
  world.game.city.width = w;
  world.game.city.height = h;
  world.gang_slots.resize(1);
  auto& records = world.game.economy.businesses;
  records.resize(3);
  auto& rows = world.tables.economics.businesses;
  rows.resize(3);
  // Record 0 matches its row; record 1 does not; record 2 is the house
  // business (the first of record class 7), matching its row.
  for (std::size_t i = 0; i < 3; ++i) {
    rows[i].t3 = 100;
    rows[i].t4 = 20;
    rows[i].t5 = 30;
    records[i].capacity = 100;
    records[i].capacity_a = 20;
    records[i].capacity_b = 30;
  }
  records[1].capacity_a = 21;
  world.game.economy.group_starts[7] = 2;
  records[2].held = 64 * 5;
  return world;
}

TEST(AfterLoad, StandardCityIsNotHealed) {
  World w = sized(40, 32);
  EXPECT_EQ(sim::lifecycle::heal_large_city(w), 0u);
  EXPECT_EQ(w.objects[0].data.get<Class::Gang>()->grid_a.w, 0u);
  EXPECT_EQ(w.game.economy.businesses[0].capacity, 100u);
}

TEST(AfterLoad, LargeCityGrowsGridsAndScalesFromTwiceTheArea) {
  {
    World w = sized(41, 32);  // factor 1: grids only, and the house business fitted
    EXPECT_EQ(sim::lifecycle::heal_large_city(w), 1u);
    const auto& g = *w.objects[0].data.get<Class::Gang>();
    EXPECT_EQ(std::pair(g.grid_a.w, g.grid_a.h), std::pair(41u, 32u));
    EXPECT_EQ(std::pair(g.grid_c.w, g.grid_c.h), std::pair(205u, 160u));
    const auto& b = w.game.economy.businesses;
    EXPECT_EQ(std::tuple(b[0].capacity, b[0].capacity_a, b[0].capacity_b), std::tuple(100u, 20u, 30u));
    EXPECT_EQ(std::tuple(b[2].capacity, b[2].capacity_a, b[2].capacity_b), std::tuple(320u, 64u, 96u));
  }
  {
    World w = sized(80, 64);  // factor 4
    w.tables.economics.businesses[0].t3 = 0;  // the first value is not scaled
    w.game.economy.businesses[0].capacity = 7;
    EXPECT_EQ(sim::lifecycle::heal_large_city(w), 1u);
    const auto& b = w.game.economy.businesses;
    EXPECT_EQ(std::tuple(b[0].capacity, b[0].capacity_a, b[0].capacity_b), std::tuple(7u, 80u, 120u));
    EXPECT_EQ(std::tuple(b[1].capacity, b[1].capacity_a, b[1].capacity_b), std::tuple(100u, 21u, 30u));
    // House: 400 x 320 / 400, 80 x 320 / 400, 120 x 320 / 400.
    EXPECT_EQ(std::tuple(b[2].capacity, b[2].capacity_a, b[2].capacity_b), std::tuple(320u, 64u, 96u));
  }
  {
    sim::core::EnvCell::Force off(sim::map::map_size::FL1, false);
    World w = sized(41, 32);
    EXPECT_EQ(sim::lifecycle::heal_large_city(w), 0u);
  }
}

// ---- the exact passes ---------------------------------------------------------------------

TEST(AfterLoad, SubEntriesReversedAndPlacedOnTheirTile) {
  World w = city_fx::city_of(2, 1);
  w.saved_layout = true;
  auto& tile = city_fx::tile(w, 7, 3);
  tile.base.subs = {city::TileSub{}, city::TileSub{}, city::TileSub{}};
  for (std::uint16_t i = 0; i < 3; ++i) tile.base.subs[i].sprite = i;
  tile.base.subs[0].pos.c = 9;
  w.person_counter = 10;
  w = sim::lifecycle::after_game_load_exact(std::move(w));
  const auto& subs = w.game.city.blocks[1].tiles[3 * 5 + 2].base.subs;
  ASSERT_EQ(subs.size(), 3u);
  EXPECT_EQ(std::vector<std::uint16_t>({subs[0].sprite, subs[1].sprite, subs[2].sprite}), (std::vector<std::uint16_t>{2, 1, 0}));
  for (const auto& s : subs) EXPECT_EQ(std::pair(s.pos.a, s.pos.b), (std::pair<std::uint16_t, std::uint16_t>(7, 3)));
  EXPECT_EQ(subs[2].pos.c, 9);
  EXPECT_EQ(w.person_counter, 15u);
}

TEST(AfterLoad, LieutenantHoursKeepOnlyTheirOwnPlans) {
  auto lieutenant = [] {
    auto o = world_fx::obj(Class::Lieutenant);
    auto& lt = *o.data.get<Class::Lieutenant>();
    lt.plans_b.resize(2);
    lt.plans_b[0].plan_id = 5;
    lt.plans_b[1].plan_id = 0;
    lt.slots.resize(1);
    lt.slots[0].plan_id = 3;
    lt.slots[0].hours[1] = 5;
    lt.slots[0].hours[2] = 7;
    return o;
  };
  for (bool saved : {true, false}) {
    World w = world_fx::world_of({lieutenant()});
    w.saved_layout = saved;
    w = sim::lifecycle::after_game_load_exact(std::move(w));
    const auto& slot = w.objects[0].data.get<Class::Lieutenant>()->slots[0];
    EXPECT_FALSE(slot.plan_id);
    if (saved) {
      EXPECT_EQ(slot.hours[0], 0u);  // an empty hour holds plan 0, which the lieutenant has
      EXPECT_EQ(slot.hours[1], 5u);
      EXPECT_FALSE(slot.hours[2]);
    } else {
      EXPECT_FALSE(slot.hours[0]);
      EXPECT_EQ(slot.hours[2], 7u);
    }
  }
}

TEST(UniqueIdLists, BothExamples) {
  const Ref x = to(1), y = to(2), a = to(3), b = to(4);
  std::vector<Link> grid{ln("+0x70", x), ln("grid", x, 5, 9), ln("grid", y, 5, 2), ln("grid", y, 5, 2),
                         ln("grid", x, 6, 1), ln("+0x48", y)};
  sim::lifecycle::unique_id_lists(grid, "grid", 1);
  EXPECT_EQ(grid, (std::vector<Link>{ln("+0x70", x), ln("+0x48", y), ln("grid", y, 5, 0), ln("grid", x, 5, 1),
                                     ln("grid", x, 6, 0)}));
  std::vector<Link> other{ln("grid", a, 0, 0), ln("grid", b, 0, 1), ln("grid", a, 0, 2), ln("grid", a, 1, 0),
                          ln("grid", Ref(Null{}), 1, 1)};
  sim::lifecycle::unique_id_lists(other, "grid", 1);
  EXPECT_EQ(other, (std::vector<Link>{ln("grid", a, 0, 0), ln("grid", b, 0, 1), ln("grid", a, 1, 0)}));
  std::vector<Link> items{ln("items.+8", a, 2, 1, 7), ln("items.+8", a, 2, 1, 3), ln("items.+8", b, 2, 0, 4),
                          ln("items.+8", Ref(Unresolved{5, Lookup::ById}), 2, 0, 0)};
  sim::lifecycle::unique_id_lists(items, "items.+8", 2);
  EXPECT_EQ(items, (std::vector<Link>{ln("items.+8", b, 2, 0, 0), ln("items.+8", a, 2, 1, 0)}));
  std::vector<Link> none{ln("+0x48", a), ln("+0x2C", b)};
  auto before = none;
  sim::lifecycle::unique_id_lists(none, "grid", 1);
  EXPECT_EQ(none, before);
}

TEST(AfterLoad, PoliceIdListsMadeUnique) {
  auto police = world_fx::obj(Class::PoliceHead);
  police.links = {ln("grid", to(1), 0, 1), ln("grid", to(1), 0, 0), ln("items.+8", to(1), 3, 0, 2)};
  World w = world_fx::world_of({police, world_fx::obj(Class::Civilian, 9)});
  w.saved_layout = true;
  w = sim::lifecycle::after_game_load_exact(std::move(w));
  EXPECT_EQ(w.objects[0].links, (std::vector<Link>{ln("grid", to(1), 0, 0), ln("items.+8", to(1), 3, 0, 0)}));
}

TEST(AfterLoad, GangTileListsKeepTilesOfTheirBuildingTypes) {
  World w = city_fx::city_of(2, 2);
  w.saved_layout = true;
  w.gang_slots.resize(1);
  w.objects = sim::world::object_store::ObjectStore({world_fx::obj(Class::Gang)});
  city_fx::tile(w, 1, 1).base.own_kind = 3;
  city_fx::tile(w, 6, 2).base.own_kind = 9;
  city_fx::tile(w, 2, 7).base.own_kind = 2;
  using P = formats::save::refs::TilePos;
  auto& t = w.gang_slots[0].tiles;
  t.tiles_1dc = {{1, 1}, {6, 2}, {1, 1}, {2, 7}, {0x8001, 1}, {10, 1}, {1, 10}};
  t.tiles_1fc = {{2, 7}, {1, 1}};
  t.tiles_25c = {{1, 1}};
  w = sim::lifecycle::after_game_load_exact(std::move(w));
  const auto& kept = w.gang_slots[0].tiles;
  EXPECT_EQ(kept.tiles_1dc, (std::vector<P>{{1, 1}, {6, 2}}));
  EXPECT_EQ(kept.tiles_1fc, (std::vector<P>{{2, 7}}));
  EXPECT_TRUE(kept.tiles_25c.empty());
}

// ---- the scenario's street cleanup -------------------------------------------------------

// Every tile of a city carries a centre-line entry (38) and a kerb entry (41).
World furnished(std::uint32_t w, std::uint32_t h) {
  World world = city_fx::city_of(w, h);
  for (auto& b : world.game.city.blocks.iter_mut())
    for (auto& t : b.tiles) {
      t.base.subs = {city::TileSub{}, city::TileSub{}};
      t.base.subs[0].sprite = 38;
      t.base.subs[1].sprite = 41;
      t.base.sub_count = 2;
    }
  return world;
}

void set_code(World& w, std::uint32_t row, std::uint32_t col, std::uint32_t code) {
  w.game.city.blocks.get_mut(row * w.game.city.width + col)->block_type = code;
}

std::size_t subs_at(World& w, std::uint32_t x, std::uint32_t y) { return city_fx::tile(w, x, y).base.subs.size(); }

TEST(StreetCleanup, RoadDownToItsEnd) {
  World w = furnished(2, 4);
  set_code(w, 0, 1, 64);
  set_code(w, 2, 1, 65);
  w.game.city.blocks.get_mut(0)->tiles[0].base.own_kind = 0;
  city_fx::tile(w, 6, 5).base.own_kind = 4;  // a building keeps its furniture
  const auto generation = w.game.city.blocks.generation();
  // Stripped: x 6 and 8 for y 1 to 13, and (7, 1) and (7, 13); 28 tiles, one a building.
  EXPECT_EQ(sim::lifecycle::scenario_street_cleanup(w.game.city.blocks, 2), 27u * 2);
  EXPECT_GT(w.game.city.blocks.generation(), generation);
  for (std::uint32_t y = 1; y <= 13; ++y) {
    EXPECT_EQ(subs_at(w, 8, y), 0u) << y;
    EXPECT_EQ(subs_at(w, 6, y), y == 5 ? 2u : 0u) << y;
  }
  EXPECT_EQ(subs_at(w, 7, 1), 0u);
  EXPECT_EQ(subs_at(w, 7, 13), 0u);
  // The centre line keeps only its kerb entries.
  for (std::uint32_t y = 2; y <= 12; ++y) {
    EXPECT_EQ(subs_at(w, 7, y), 1u) << y;
    EXPECT_EQ(city_fx::tile(w, 7, y).base.sub_count, 1);
  }
  EXPECT_EQ(subs_at(w, 7, 14), 2u);
  EXPECT_EQ(subs_at(w, 9, 5), 2u);
  EXPECT_EQ(subs_at(w, 1, 1), 2u);
}

TEST(StreetCleanup, RoadEndingEarlyOrNeverLeavesTheTiles) {
  for (std::uint32_t stop : {68u, 0u}) {
    World w = furnished(2, 4);
    set_code(w, 0, 0, 64);
    set_code(w, 1, 0, stop);
    set_code(w, 3, 0, 65);
    set_code(w, 1, 1, 62);
    // Without the 68: x 1 and 3 for y 1 to 18, and (2, 1) and (2, 18).
    EXPECT_EQ(sim::lifecycle::scenario_street_cleanup(w.game.city.blocks, 2), stop == 68 ? 0u : 38u * 2);
    EXPECT_EQ(subs_at(w, 1, 1), stop == 68 ? 2u : 0u);
    EXPECT_EQ(subs_at(w, 6, 6), 2u);  // the road right has no end
  }
}

TEST(StreetCleanup, RoadRightToItsEnd) {
  World w = furnished(3, 2);
  set_code(w, 1, 0, 62);
  set_code(w, 1, 2, 63);
  // Stripped: y 6 and 8 for x 1 to 13, and (1, 7) and (13, 7).
  EXPECT_EQ(sim::lifecycle::scenario_street_cleanup(w.game.city.blocks, 3), 28u * 2);
  EXPECT_EQ(subs_at(w, 13, 8), 0u);
  EXPECT_EQ(subs_at(w, 13, 7), 0u);
  EXPECT_EQ(subs_at(w, 7, 7), 1u);
  EXPECT_EQ(subs_at(w, 1, 7), 0u);
  EXPECT_EQ(subs_at(w, 14, 7), 2u);
  World early = furnished(3, 2);
  set_code(early, 1, 0, 62);
  set_code(early, 1, 1, 70);
  set_code(early, 1, 2, 63);
  EXPECT_EQ(sim::lifecycle::scenario_street_cleanup(early.game.city.blocks, 3), 0u);
}

TEST(StreetCleanup, RingRoad) {
  World w = furnished(3, 3);
  set_code(w, 0, 0, 28);
  set_code(w, 0, 2, 27);
  set_code(w, 2, 2, 30);
  // The ring's sides run from 1 to 13 on both axes: 4 x 13 tiles, corners twice.
  EXPECT_EQ(sim::lifecycle::scenario_street_cleanup(w.game.city.blocks, 3), 48u * 2);
  EXPECT_EQ(subs_at(w, 1, 7), 0u);
  EXPECT_EQ(subs_at(w, 13, 13), 0u);
  EXPECT_EQ(subs_at(w, 7, 2), 1u);
  EXPECT_EQ(subs_at(w, 12, 7), 1u);
  EXPECT_EQ(subs_at(w, 7, 7), 2u);
  World open = furnished(3, 3);
  set_code(open, 0, 0, 28);
  set_code(open, 0, 2, 27);
  EXPECT_EQ(sim::lifecycle::scenario_street_cleanup(open.game.city.blocks, 3), 0u);
  EXPECT_EQ(sim::lifecycle::scenario_street_cleanup(open.game.city.blocks, 0), 0u);
}

// ---- layouts and draws ----------------------------------------------------------------------

TEST(AfterLoad, ScenarioInformersTakeTheirPersonsPosition) {
  for (bool saved : {false, true}) {
    World w = furnished(2, 2);
    set_code(w, 0, 0, 64);
    set_code(w, 1, 0, 65);
    auto t18 = world_fx::obj(Class::CityPerson);
    t18.data.entity()->pos = Pos{3, 4, 5, 6};
    w.objects = sim::world::object_store::ObjectStore({t18});
    w.lists.rows[0] = {0};
    w.saved_layout = saved;
    w = sim::lifecycle::after_game_load_exact(std::move(w));
    EXPECT_EQ(w.objects[0].data.get<Class::CityPerson>()->pos_70, (saved ? Pos{} : Pos{3, 4, 5, 6}));
    EXPECT_EQ(subs_at(w, 1, 1), saved ? 2u : 0u);
  }
}

TEST(AfterLoad, LoaderDrawsAreConsumed) {
  for (bool saved : {true, false}) {
    World w = load_fx::load(load_fx::save_of({4, 6, 4, saved, 9}));
    auto rng = w.rng;
    const auto n = sim::lifecycle::load_draws::loader_draws(w);
    ASSERT_GT(n, 0u);
    for (std::uint32_t i = 0; i < n; ++i) rng.next();
    w = sim::lifecycle::after_game_load_exact(std::move(w));
    EXPECT_EQ(w.rng, rng);
  }
}

// ---- game ids after a load -----------------------------------------------------------------

// People and vehicles made after a load take their game ids from the
// counters: none of them may take an id a loaded object holds, as a save
// names objects by their ids and the next load would find the loaded one.
// The synthetic save numbers its objects from 1 (its gangs among the first
// ids); new hoods go to the hood list, which the load searches before the
// gangs, then a new car and more hoods. Saved and loaded again, every
// tile's gang is a gang.
TEST(AfterLoad, IdsMadeAfterALoadAreNotHeldAndTheSaveLoadsAgain) {
  auto save = load_fx::save_of({4, 8, 6, true, 1});
  const auto raw = save.raw;
  World w = sim::lifecycle::after_game_load(load_fx::load(std::move(save)));
  std::set<std::uint32_t> held;
  for (const auto& o : w.objects)
    if (o.game_id) held.insert(*o.game_id);
  ASSERT_FALSE(held.empty());
  EXPECT_GT(w.person_counter, *held.rbegin());

  std::vector<std::uint32_t> made;
  const auto hood = [&] {
    p::Hood h;
    h.base.base.base.base.game_id = w.person_counter++;
    made.push_back(h.base.base.base.base.game_id);
    const ObjId id = w.add_object(Class::Hood, ObjData(std::move(h)));
    w.list_add_unique(4, id);
  };
  for (int i = 0; i < 3; ++i) hood();
  const std::uint32_t car = w.take_vehicle_ids();
  made.push_back(car);
  hood();
  for (std::uint32_t id : made) EXPECT_FALSE(held.contains(id)) << id;
  EXPECT_EQ(std::set<std::uint32_t>(made.begin(), made.end()).size(), made.size());
  EXPECT_GT(made.back(), car);  // the person counter moved past the car

  auto file = formats::save::write::save_file(sim::lifecycle::save_out::game_save_with(w, raw, nullptr), std::nullopt);
  ASSERT_TRUE(file) << file.error().display();
  auto parsed = formats::save::parse_fan(*file);
  ASSERT_TRUE(parsed) << parsed.error().display();
  World again = load_fx::load(std::move(parsed->first));
  std::size_t gangs = 0;
  for (const auto& t : again.tile_links.links())
    if (const auto to = t.owner.to()) {
      EXPECT_EQ(again.objects[*to].cls, Class::Gang) << "tile " << int{t.tile} << " of block " << t.block;
      ++gangs;
    }
  EXPECT_GT(gangs, 0u);
}

// A vehicle's ids follow both counters: the next vehicle id, but never one
// below the person counter, which then moves past all it took.
TEST(AfterLoad, VehicleIdsNeverFallBelowThePersonCounter) {
  struct Case {
    std::uint32_t vehicles, people, n, first, vehicles_after, people_after;
  };
  for (const Case& c : {Case{10, 3, 1, 10, 11, 11}, Case{3, 10, 1, 10, 11, 11}, Case{3, 10, 5, 10, 15, 15},
                        Case{20, 20, 0, 20, 20, 20}}) {
    World w;
    w.next_game_id = c.vehicles;
    w.person_counter = c.people;
    EXPECT_EQ(w.take_vehicle_ids(c.n), c.first);
    EXPECT_EQ(std::pair(w.next_game_id, w.person_counter), std::pair(c.vehicles_after, c.people_after));
  }
}

}  // namespace
