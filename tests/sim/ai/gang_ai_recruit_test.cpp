#include "sim/ai/gang_ai_recruit.hpp"

#include <gtest/gtest.h>

#include "sim/ai/places_near.hpp"
#include "sim/core/rng.hpp"
#include "sim/map/path/street_city.hpp"
#include "sim/map/path/street_fx.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/support/rules_fx.hpp"

namespace {

namespace city = formats::save::city;
namespace o = formats::save::objects;
using namespace sim::ai;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjData;
using sim::world::object::ObjId;
using sim::world::object::Owner;
using sim::world::object::To;

// A 2 x 2-block city of houses: gang objects 0 (slot 0) and 1 (slot 1), a
// hood of gang 1 (2) and an actor (3). Block 0's cell (1, 1) is owned by
// gang 1, block 1's cell (1, 1) is controlled by the hood, block 2's by
// the actor; (1, 1) and (2, 1) of block 0 are one building of kind 3.
struct City {
  World w = city_fx::city_of(2, 2, 10, city::body::Kind10{});
  City() {
    for (std::uint8_t g = 0; g < 2; ++g) w.add_object(Class::Gang, ObjData(rules_fx::gang_record(g, 2, 2)));
    w.add_object(Class::Hood, ObjData(o::person::Hood{}), Owner{1, "hoods_a"});
    w.add_object(Class::Actor, ObjData(o::person::Actor{}));
    w.gang_slots.resize(4);
    w.gang_slots[0].gang = 0;
    w.gang_slots[1].gang = 1;
    for (auto [x, a] : {std::pair{1, -1}, {2, 1}}) {
      auto& t = city_fx::tile(w, static_cast<std::uint32_t>(x), 1);
      t.kind = 3;
      t.a = a;
      t.b = a;
    }
    w.tile_links.push_link({0, 6, {}, To{1}});
    w.tile_links.push_link({1, 6, To{2}, {}});
    w.tile_links.push_link({2, 6, To{3}, {}});
  }
};

TEST(TileOfGang, OwnerControllerAndPartTiles) {
  City c;
  struct Case {
    std::int32_t x, y;
    std::uint8_t g;
    bool want;
  };
  for (const auto& k : {Case{1, 1, 1, true}, Case{1, 1, 0, false}, Case{2, 1, 1, true},  // the part answers for its anchor
                        Case{3, 1, 1, false}, Case{6, 1, 1, true}, Case{6, 1, 0, false}, Case{1, 6, 1, false},
                        Case{-1, 1, 1, false}, Case{10, 1, 1, false}, Case{1, 10, 1, false}})
    EXPECT_EQ(gang_ai_recruit::gang_tile(c.w, k.x, k.y, k.g), k.want) << k.x << "," << k.y << " gang " << int(k.g);
  // A part tile that is not its own anchor's owner tile answers false.
  city_fx::tile(c.w, 1, 1).a = 0;
  EXPECT_FALSE(gang_ai_recruit::gang_tile(c.w, 1, 1, 1));
}

TEST(ControllerGang, BySlotAndByGangByte) {
  City c;
  c.w.obj_mut(0).data.entity()->kind = 30;
  c.w.obj_mut(1).data.entity()->kind = 30;
  c.w.obj_mut(2).data.entity()->kind = 29;
  c.w.obj_mut(2).data.part<o::person::HoodBase>()->flags = 0xE3;
  c.w.obj_mut(3).data.entity()->kind = 29;
  c.w.gang_slots[1].gang = 3;  // gang 1 sits in no slot
  for (auto [id, want] : {std::pair<ObjId, int>{0, 0}, {1, 15}, {2, 3}, {3, 15}})
    EXPECT_EQ(places_near::controller_gang(c.w, To{id}), want) << id;
  EXPECT_EQ(places_near::controller_gang(c.w, {}), 15);
}

TEST(PosRandomNear, PassesWidenTheRadius) {
  auto m = street_fx::street_city({2, 2, -1, {}});
  for (auto& t : m.tiles) t.kind = 0;  // nothing to enter
  gang_ai_recruit::Streets s(m);
  const auto same = [](std::int32_t x, std::int32_t y) { return std::pair{x, y}; };
  for (auto [r, draws] : {std::pair{1000, 100}, {996, 100}, {991, 200}, {1001, 0}}) {
    sim::core::rng::GameRng rng{5};
    auto pos = sim::world::Pos::at(3, 3, 10, 10);
    EXPECT_FALSE(places_near::pos_random_near(rng, s, same, pos, r)) << r;
    EXPECT_EQ(street_fx::draws_between(sim::core::rng::GameRng{5}, rng), draws) << r;
    EXPECT_EQ(pos, sim::world::Pos::at(3, 3, 10, 10));
  }
  // A house found: its position function's answer with offsets 48, 48.
  auto houses = street_fx::street_city({2, 2, -1, {}});
  gang_ai_recruit::Streets hs(houses);
  sim::core::rng::GameRng rng{5};
  auto pos = sim::world::Pos::at(6, 6, 0, 0);
  ASSERT_TRUE(places_near::pos_random_near(rng, hs, [](std::int32_t, std::int32_t) { return std::pair{77, 66}; },
                                                 pos, 1));
  EXPECT_EQ(pos, sim::world::Pos::at(77, 66, 48, 48));
}

TEST(StreetSpot, InFrontOfTheDoorAndWestOfAFailedCentre) {
  City c;
  const auto m = street_fx::street_city({2, 2, -1, {}});
  // A house of the ring: the street tile west of it, the world's generator moved on.
  auto pos = sim::world::Pos::at(1, 2, 0, 0);
  const auto before = c.w.rng;
  ASSERT_TRUE(gang_ai_recruit::street_spot_w(c.w, m, pos, 1));
  EXPECT_EQ(std::pair(pos.x, pos.y), std::pair(std::int16_t{0}, std::int16_t{2}));
  EXPECT_EQ(street_fx::draws_between(before, c.w.rng), 2);
  // A centre whose block holds nothing of the gang: the house west of it.
  auto centre = sim::world::Pos::at(7, 7, 0, 0);
  ASSERT_TRUE(gang_ai_recruit::street_spot_w(c.w, m, centre, 0));
  EXPECT_EQ(std::pair(centre.x, centre.y), std::pair(std::int16_t{5}, std::int16_t{7}));
  // Off the map and on a street: no spot.
  for (auto p : {sim::world::Pos::at(-1, 2, 0, 0), sim::world::Pos::at(0, 2, 0, 0), sim::world::Pos::at(40, 2, 0, 0)})
    EXPECT_FALSE(gang_ai_recruit::street_spot_w(c.w, m, p, 1)) << p.x << "," << p.y;
}

TEST(CentreSearch, TwoDrawsForTheFirstCell) {
  const auto m = street_fx::street_city({2, 2, -1, {}});
  gang_ai_recruit::Streets s(m);
  sim::core::rng::GameRng rng{9};
  std::vector<std::pair<std::int32_t, std::int32_t>> asked;
  const auto test = [&](std::int32_t x, std::int32_t y) {
    asked.emplace_back(x, y);
    return true;
  };
  EXPECT_TRUE(gang_ai_recruit::centre_search(rng, s, test, 7, 7));
  EXPECT_EQ(asked, (std::vector<std::pair<std::int32_t, std::int32_t>>{{6, 6}}));
  EXPECT_EQ(street_fx::draws_between(sim::core::rng::GameRng{9}, rng), 2);
  // A street tile is no building: no draw.
  sim::core::rng::GameRng still{9};
  EXPECT_FALSE(gang_ai_recruit::centre_search(still, s, test, 5, 5));
  EXPECT_EQ(still.state, 9u);
}

}  // namespace
