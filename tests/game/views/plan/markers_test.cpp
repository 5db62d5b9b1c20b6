/*
 * Checks which objects become plan markers, where they sit and in what colour, how an object's
 * gang is found through its owners, and which marker a click picks. The fixture's world is street
 * except for one building tile, so the same class can be placed on either ground. The picking test
 * builds its markers by hand and needs no world.
 */
#include <gtest/gtest.h>

#include "game/views/plan/coords.hpp"
#include "game/views/plan/markers.hpp"
#include "plan_fx.hpp"

namespace {

using namespace game::views::plan;
using plan_fx::Class;
using plan_fx::ObjId;

// Leaves gang and colour at their defaults, since picking is tested on id, position and vehicle
// flag.
Marker mk(std::uint32_t id, std::int32_t x, std::int32_t y, bool vehicle = false) {
  Marker m;
  m.id = id, m.x = x, m.y = y, m.vehicle = vehicle;
  return m;
}

struct Markers : ::testing::Test {
  sim::world::World w = test_support::tile_world(2, 2);
  ObjId gang = 0;
  void SetUp() override {
    gang = plan_fx::add_gang(w, 0);
    // Slot 0 gets colour 2, so a marker showing the slot number instead of the gang's colour would
    // be noticed.
    w.gang_colours = {2, 0, 0, 0, 0, 0, 0, 0};
    // Tile (3, 3) is a building tile, the rest street.
    test_support::tile_at(w, 3, 3).kind = 4;
  }
  // Returns null when the object has no marker, so tests assert the result before reading through
  // it. The pointer goes into `ms` and must not outlive it.
  const Marker* find(const std::vector<Marker>& ms, ObjId id) {
    for (const auto& m : ms)
      if (m.id == id) return &m;
    return nullptr;
  }
};

TEST_F(Markers, ByClassTileKindLifeStateAndGang) {
  const ObjId civ_street = test_support::put(w, Class::Civilian, 0, 1, 1, 0, 0, false);
  const ObjId civ_inside = test_support::put(w, Class::Civilian, 0, 3, 3, 0, 0, false);
  const ObjId hood_inside = plan_fx::member(w, Class::Hood, gang, "t1c", 3, 3);
  const ObjId dead_hood = plan_fx::member(w, Class::Hood, gang, "t1c", 1, 2);
  // Life state 3 is enough to drop the hood, although he stands on a street tile and has a gang.
  w.obj_mut(dead_hood).data.actor()->bits_24b = 3;
  // The sub-position 200 lies beyond a tile's 96 units and is held at 95: y is (3 * 96 + 95) / 15
  // = 25, where an unclamped 200 would give 32.
  const ObjId car = test_support::put(w, Class::Car, 0, 3, 3, 95, 200, false);
  // Two blocks of five tiles end at column 9, so x = 10 is the first column off the map.
  const ObjId off_map = test_support::put(w, Class::Civilian, 0, 10, 1, 0, 0, false);
  const ObjId special = test_support::put(w, Class::FbiHead, 0, 3, 3, 0, 0, false);
  const auto ms = markers(w);
  ASSERT_TRUE(find(ms, civ_street));
  EXPECT_EQ(find(ms, civ_street)->colour, 5);
  EXPECT_FALSE(find(ms, civ_street)->gang);
  EXPECT_FALSE(find(ms, civ_inside));
  ASSERT_TRUE(find(ms, hood_inside));
  EXPECT_EQ(find(ms, hood_inside)->gang, 0u);
  EXPECT_EQ(find(ms, hood_inside)->colour, 2);
  EXPECT_FALSE(find(ms, dead_hood));
  ASSERT_TRUE(find(ms, car));
  EXPECT_TRUE(find(ms, car)->vehicle);
  EXPECT_EQ(find(ms, car)->x, (3 * 96 + 95) / 15);
  EXPECT_EQ(find(ms, car)->y, (3 * 96 + 95) / 15);
  EXPECT_FALSE(find(ms, off_map));
  // Off the street without a gang, still not shown: the class is no pass.
  EXPECT_FALSE(find(ms, special));
  // Strictly rising ids also mean that no object has two markers.
  for (std::size_t i = 1; i < ms.size(); ++i) EXPECT_LT(ms[i - 1].id, ms[i].id);
}

TEST_F(Markers, TheSpecialClassesAndWhatTheyOwnAreColourFour) {
  const ObjId boss = test_support::put(w, Class::PoliceHead, 0, 1, 1, 0, 0, false);
  const ObjId owned = plan_fx::member(w, Class::Civilian, boss, "type10", 1, 1);
  const auto ms = markers(w);
  ASSERT_TRUE(find(ms, boss));
  EXPECT_EQ(find(ms, boss)->colour, 4);
  ASSERT_TRUE(find(ms, owned));
  EXPECT_EQ(find(ms, owned)->colour, 4);
}

TEST_F(Markers, AGangReachedOnlyAtTheTwelfthOwnerIsNone) {
  // A chain of junctions under the gang: the object at depth d has d owners
  // before the gang.
  ObjId top = gang;
  std::vector<ObjId> chain;
  for (int d = 0; d < 12; ++d) {
    // Each junction is owned by the one before it. From chain[10] the owners are chain[9] down to
    // chain[0], ten of them, and the gang is the eleventh.
    top = w.add_object(Class::Junction, world_fx::obj(Class::Junction).data,
                       sim::world::object::Owner{top, "kids"});
    chain.push_back(top);
  }
  EXPECT_EQ(gang_of(w, gang), 0u);
  EXPECT_EQ(gang_of(w, chain[0]), 0u);    // the gang at the first owner
  EXPECT_EQ(gang_of(w, chain[10]), 0u);   // at the eleventh
  EXPECT_EQ(gang_of(w, chain[11]), std::nullopt);  // at the twelfth
  sim::world::World none = test_support::tile_world(1, 1);
  EXPECT_EQ(gang_of(none, 0), std::nullopt);
}

TEST(MarkerPick, PeopleBeforeVehiclesThenTheNearest) {
  const std::vector<Marker> ms = {
      mk(1, 10, 10, true),
      mk(2, 13, 10),
      mk(3, 7, 10),
  };
  // Equal distances: the person, the earlier of two people.
  EXPECT_EQ(pick(ms, 10, 10, 4), 2u);
  // A vehicle at distance 1 loses against a person at distance 4.
  const std::vector<Marker> two = {mk(1, 11, 10, true), mk(2, 14, 10)};
  EXPECT_EQ(pick(two, 10, 10, 4), 2u);
  // The radius is inclusive: 4 still reached the person at distance 4, while 3 leaves the vehicle
  // as the one candidate.
  EXPECT_EQ(pick(two, 10, 10, 3), 1u);
  EXPECT_EQ(pick(two, 30, 30, 4), std::nullopt);
  const std::vector<Marker> cars = {mk(1, 12, 10, true),
                                    mk(2, 11, 10, true)};
  EXPECT_EQ(pick(cars, 10, 10, 4), 2u);
}

}  // namespace
