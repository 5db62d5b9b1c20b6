#include "game/views/street/gather.hpp"

#include <gtest/gtest.h>

#include "sim/world/map_markers.hpp"
#include "support/street_world.hpp"

namespace {

using namespace game::views::street;
using sim::world::object::Class;
using test_support::put;

std::vector<Thing> things(const Objects& o, std::int16_t x, std::int16_t y) {
  std::vector<Thing> out;
  for (auto i : o.at(x, y)) out.push_back(o.items[i].thing);
  return out;
}

TEST(StreetGather, EmptyRectangleGathersNothing) {
  auto w = test_support::tile_world(2, 2);
  put(w, Class::Civilian, 20, 5, 6);
  test_support::tile_at(w, 5, 6).base.subs.resize(1);
  const auto o = objects_in_rect(w, 10, 10, 5, 5, 4, 9);
  EXPECT_TRUE(o.items.empty());
  EXPECT_TRUE(o.by_tile.empty());
}

TEST(StreetGather, PeopleOfATileByStampNewestFirst) {
  auto w = test_support::tile_world(2, 2);
  const auto a = put(w, Class::Civilian, 20, 3, 3);
  const auto b = put(w, Class::Civilian, 20, 3, 3);
  const auto c = put(w, Class::Civilian, 20, 3, 3);
  // a 7, b 9, c 9: b and c keep their tile-list order (c joined last: first).
  w.tile_people.join_stamp.insert(a, 7);
  w.tile_people.join_stamp.insert(b, 9);
  w.tile_people.join_stamp.insert(c, 9);
  EXPECT_EQ(things(objects_by_tile(w), 3, 3), (std::vector<Thing>{Thing::obj(c), Thing::obj(b), Thing::obj(a)}));
  EXPECT_EQ(things(objects_in_rect(w, 10, 10, 3, 3, 3, 3), 3, 3),
            (std::vector<Thing>{Thing::obj(c), Thing::obj(b), Thing::obj(a)}));
  // Outside the rectangle: nothing of them.
  EXPECT_TRUE(objects_in_rect(w, 10, 10, 4, 4, 9, 9).items.empty());
}

TEST(StreetGather, BirdsOfTheirJunctionAndPuffsWithoutStamps) {
  auto w = test_support::tile_world(2, 2);
  const auto j = put(w, Class::Junction, 6, 1, 1, 48, 48, false);
  auto* rec = w.obj_mut(j).data.get_if<sim::world::object::rec::Junction>();
  rec->a.v.resize(2);
  w.tile_people.bird_join(j, 1, 4, 4);
  w.tile_people.bird_join(j, 0, 4, 4);
  w.tile_people.bird_join(j, 2, 4, 4);  // beyond the junction's two markers
  // Two puffs, only the first with a stamp.
  formats::save::objects::chunks::Type07 p;
  p.base.pos = {4, 4, 48, 48};
  w.game.chunk19.type07s = {p, p};
  w.tile_people.puffs = {1};
  const std::vector<Thing> here{Thing::sub(4, 4, 0x4001), Thing::bird(j, 0), Thing::bird(j, 1),
                                Thing::sub(4, 4, 0x4000)};
  EXPECT_EQ(things(objects_by_tile(w), 4, 4), here);
  // A view walks its own tiles: the same order, and nothing from outside.
  EXPECT_EQ(things(objects_in_rect(w, 10, 10, 3, 3, 4, 4), 4, 4), here);
  EXPECT_TRUE(objects_in_rect(w, 10, 10, 5, 0, 9, 9).items.empty());
}

TEST(StreetGather, SubRecordsNumberedAcrossTheCity) {
  auto w = test_support::tile_world(2, 1);
  test_support::tile_at(w, 1, 0).base.subs.resize(2);  // block 0: subs 0, 1
  test_support::tile_at(w, 3, 2).base.subs.resize(1);  // block 0: sub 2
  test_support::tile_at(w, 6, 1).base.subs.resize(3);  // block 1: subs 3 to 5
  w.tile_people.add_sub(6, 1);                          // a stamp for the first of three
  auto uids = [&](const Objects& o, std::int16_t x, std::int16_t y) {
    std::vector<std::uint32_t> v;
    for (auto i : o.at(x, y)) v.push_back(o.items[i].uid);
    return v;
  };
  for (const auto& o : {objects_by_tile(w), objects_in_rect(w, 10, 5, 0, 0, 9, 4)}) {
    EXPECT_EQ(uids(o, 1, 0), (std::vector<std::uint32_t>{1, 0}));
    EXPECT_EQ(uids(o, 3, 2), (std::vector<std::uint32_t>{2}));
    EXPECT_EQ(uids(o, 6, 1), (std::vector<std::uint32_t>{5, 4, 3}));
  }
  // The own position of the tile goes into the drawable.
  test_support::tile_at(w, 3, 2).base.own_x = 33;
  EXPECT_EQ(objects_in_rect(w, 10, 5, 3, 2, 3, 2).items.at(0).x, 33);
  // A new sub record in block 0 moves block 1's numbers once its stamp moves.
  test_support::tile_at(w, 0, 0).base.subs.resize(1);
  const auto o = objects_in_rect(w, 10, 5, 6, 1, 6, 1);
  EXPECT_EQ(uids(o, 6, 1), (std::vector<std::uint32_t>{6, 5, 4}));
  EXPECT_EQ(sub_offsets::current()->prefix, (std::vector<std::uint32_t>{0, 4, 7}));
}

TEST(StreetGather, EffectsWithoutStampsFollowTheLastStampedSubRecord) {
  auto w = test_support::tile_world(1, 1);
  auto& t = test_support::tile_at(w, 2, 2);
  t.base.subs.resize(2);
  w.tile_people.add_sub(2, 2);
  w.tile_people.add_sub(2, 2);  // both stamped
  test_support::tile_at(w, 3, 3).base.subs.resize(1);
  sim::world::map_markers::Effect e;
  e.pos = {2, 2};
  w.markers.effects = {e};
  e.pos = {3, 3};
  w.markers.effects.push_back(e);
  e.pos = {1, 1};
  w.markers.effects.push_back(e);
  put(w, Class::Civilian, 20, 2, 2);
  put(w, Class::Civilian, 20, 1, 1);
  ASSERT_TRUE(w.tile_people.effects.empty());  // out of step
  const auto o = objects_in_rect(w, 5, 5, 0, 0, 4, 4);
  EXPECT_EQ(things(o, 2, 2), (std::vector<Thing>{Thing::obj(0), Thing::sub(2, 2, 0), Thing::sub(2, 2, 1),
                                                 Thing::sub(2, 2, 0x8000)}));
  // A tile whose sub record has no stamp, and one with none: the effect first.
  EXPECT_EQ(things(o, 3, 3), (std::vector<Thing>{Thing::sub(3, 3, 0x8001), Thing::sub(3, 3, 0)}));
  EXPECT_EQ(things(o, 1, 1), (std::vector<Thing>{Thing::sub(1, 1, 0x8002), Thing::obj(1)}));
}

TEST(StreetGather, BodiesAndObjectsOnNoList) {
  auto w = test_support::tile_world(2, 2);
  const auto walker = put(w, Class::Civilian, 20, 2, 2);
  const auto body = put(w, Class::Civilian, 20, 2, 2, 48, 48, false);
  w.tile_people.add_body(body, 2, 2);
  const auto loose = put(w, Class::Car, 12, 5, 5, 48, 48, false);
  const auto kept = put(w, Class::Car, 12, 5, 6, 48, 48, false);
  w.tile_people.until_moved[kept] = {5, 6};
  const auto far = put(w, Class::Car, 12, 9, 9, 48, 48, false);
  (void)walker;
  const auto o = objects_in_rect(w, 10, 10, 0, 0, 6, 6);
  ASSERT_EQ(o.bodies_at(2, 2).size(), 1u);
  EXPECT_EQ(o.items[o.bodies_at(2, 2)[0]].thing, Thing::obj(body));
  EXPECT_EQ(things(o, 5, 5), (std::vector<Thing>{Thing::obj(loose)}));
  EXPECT_TRUE(o.at(5, 6).empty());
  EXPECT_TRUE(o.at(9, 9).empty());
  // The whole map takes the far one too, and each body once.
  const auto all = objects_by_tile(w);
  EXPECT_EQ(things(all, 9, 9), (std::vector<Thing>{Thing::obj(far)}));
  EXPECT_EQ(all.bodies_at(2, 2).size(), 1u);
  EXPECT_TRUE(all.at(2, 2).size() == 1u);
}

}  // namespace
