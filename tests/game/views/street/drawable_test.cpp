/*
 * World objects, birds, effects and puffs are each turned into a drawable record, and these cases
 * check which objects get one and what its fields hold. Objects go through object_drawable, which
 * gives nothing for those that are not shown, while the other kinds have a function of their own.
 * The uids are built from fixed bases plus an id or serial, and the cases spell out that
 * arithmetic. Worlds are made by tile_world(2, 2), ten tiles on a side, hence the 10, 10 passed
 * along.
 */
#include "game/views/street/drawable.hpp"

#include <gtest/gtest.h>

#include "sim/vehicles/car_riders.hpp"
#include "sim/world/map_markers.hpp"
#include "support/street_world.hpp"

namespace {

using namespace game::views::street;
using sim::world::object::Class;
using test_support::put;

TEST(StreetDrawable, DecidesWhichObjectsAreDrawn) {
  auto w = test_support::tile_world(2, 2);
  struct Case {
    Class cls;
    std::uint8_t kind;
    std::int16_t x, y;
    std::uint8_t life;  // the actor's life byte
    bool dead;
    bool drawn;
  };
  const Case cases[] = {
      {Class::Junction, 3, 1, 1, 0, false, true},  // junctions always
      {Class::Plain, 7, 1, 1, 0, false, false},    // no actor, kind outside 8 to 14
      {Class::Plain, 8, 1, 1, 0, false, true},
      {Class::Plain, 14, 1, 1, 0, false, true},
      {Class::Plain, 15, 1, 1, 0, false, false},
      {Class::T7219, 5, 1, 1, 0, false, true},
      {Class::Civilian, 20, 1, 1, 0, false, true},
      {Class::Civilian, 20, 1, 1, 3, false, false},  // presence bits 3: not shown
      {Class::Civilian, 20, 1, 1, 0x0B, false, false},
      {Class::Civilian, 20, 1, 1, 1, false, true},  // lying dead is still drawn
      {Class::Civilian, 20, 1, 1, 0, true, false},  // a dead slot
      {Class::Civilian, 20, -1, 1, 0, false, false},
      {Class::Civilian, 20, 1, -1, 0, false, false},
      {Class::Civilian, 20, 10, 1, 0, false, false},  // x at the map width
      {Class::Civilian, 20, 9, 9, 0, false, true},
      {Class::Civilian, 20, 9, 10, 0, false, false},
      {Class::CrimeEvent, 20, 1, 1, 0, false, false},  // no entity head
  };
  for (const Case& c : cases) {
    const auto id = put(w, c.cls, c.kind, c.x, c.y, 48, 48, false);
    // Junctions, plain objects and the like have no actor, so the life byte is set only where
    // there is one.
    if (auto* a = w.obj_mut(id).data.actor()) a->bits_24b = c.life;
    if (c.dead) w.dead.insert(id);
    const auto d = object_drawable(w, 10, 10, id);
    EXPECT_EQ(d.has_value(), c.drawn) << sim::world::object::class_name(c.cls) << " kind " << int(c.kind) << " at "
                                       << c.x << "," << c.y << " life " << int(c.life);
    if (d && c.life == 1) {
      // The life byte's bit 0 turns up as bit 27 of the state.
      EXPECT_EQ(d->state, 1u << 27);
    }
  }
}

TEST(StreetDrawable, CopiesTheRecordsFields) {
  auto w = test_support::tile_world(2, 2);
  const auto hood = put(w, Class::Hood, 29, 3, 4, 10, 200);
  {
    auto& o = w.obj_mut(hood);
    // The flags reach show whole, high bits included.
    o.data.part<formats::save::objects::person::HoodBase>()->flags = 0x21003;
    o.data.part<formats::save::objects::person::Hood>()->weapon = 9;
    auto& seen = o.data.civilian()->seen_by_gang;
    // The first four gangs are packed into seen with gang 0 in the lowest byte, giving 0x04030201;
    // the fifth value does not appear in it.
    seen[0] = 1, seen[1] = 2, seen[2] = 3, seen[3] = 4, seen[4] = 5;
    o.data.part<formats::save::objects::person::Person>()->anim = 7;
    auto* e = o.data.entity();
    e->sprite = 300, e->heading = 1, e->frame = 2, e->back_heading = 3, e->action = 4;
  }
  const auto d = *object_drawable(w, 10, 10, hood);
  EXPECT_EQ(d.thing, Thing::obj(hood));
  // Each object id owns a run of eight uids from 0x10000000, which leaves room for a junction's
  // birds between its own uid and the next object's.
  EXPECT_EQ(d.uid, hood * 8 + 0x10000000u);
  EXPECT_EQ(d.show, 0x21003u);
  EXPECT_EQ(d.seen, 0x04030201u);
  EXPECT_EQ(d.weapon, 9);
  EXPECT_EQ(d.anim, 7);
  EXPECT_EQ(d.game_id, 1000u + hood);
  EXPECT_EQ(d.sub_x, 10);
  EXPECT_EQ(d.sub_y, -56);  // a signed byte
  EXPECT_EQ(d.sprite, 300);
  EXPECT_EQ(d.heading, 1);
  EXPECT_EQ(d.frame, 2);
  EXPECT_EQ(d.back_heading, 3);
  EXPECT_EQ(d.action, 4);
  EXPECT_EQ(d.has_goal, 0);

  // A civilian has no hood flags and no weapon; a car's vehicle byte is
  // moved bit by bit.
  const auto civ = put(w, Class::Civilian, 20, 3, 4);
  EXPECT_EQ(object_drawable(w, 10, 10, civ)->show, 0u);
  const auto car = put(w, Class::Car, 13, 3, 4);
  // The two moved bits add up to 0x80 + 0x04 = 0x84.
  w.obj_mut(car).data.vehicle()->flags = 0x01 | 0x20;  // bit 0 to 7, bit 5 to 2
  EXPECT_EQ(object_drawable(w, 10, 10, car)->vehicle_bits, 0x84);
}

TEST(StreetDrawable, TakesTheFirstLivingDriverOrHoodAsRider) {
  auto w = test_support::tile_world(2, 2);
  const auto car = put(w, Class::Car, 12, 2, 2);
  const auto walker = put(w, Class::Civilian, 20, 2, 2);
  const auto dead_hood = put(w, Class::Lieutenant, 31, 2, 2);
  const auto hood = put(w, Class::Hood, 28, 2, 2);
  w.obj_mut(hood).data.part<formats::save::objects::person::HoodBase>()->flags = 0x1003;
  w.dead.insert(dead_hood);
  // The passengers are added in this order, so the search has to pass over a civilian and then a
  // dead lieutenant before it reaches the hood.
  for (auto p : {walker, dead_hood, hood}) ASSERT_TRUE(sim::vehicles::car_riders::add_passenger(w, car, p));
  const auto d = *object_drawable(w, 10, 10, car);
  ASSERT_TRUE(d.rider);
  EXPECT_EQ(d.rider->id, hood);
  EXPECT_EQ(d.rider->show, 0x1003u);
  // Only kinds 12 and 13 carry riders.
  w.obj_mut(car).data.entity()->kind = 11;
  EXPECT_FALSE(object_drawable(w, 10, 10, car)->rider);
  w.obj_mut(car).data.entity()->kind = 13;
  // With the hood dead too, only the civilian is left alive in the car, and he does not count as a
  // rider.
  w.dead.insert(hood);
  EXPECT_FALSE(object_drawable(w, 10, 10, car)->rider);
}

TEST(StreetDrawable, BirdsAndEffectsAndPuffsGetTheirIdentities) {
  formats::save::objects::chunks::Marker m;
  m.base.kind = 6;
  m.base.pos = {4, 5, 1, 2};
  m.altitude = 0xFFFFFFF0u;
  // Junction 5 starts at 5 * 8 = 40, and bird n takes 40 + 1 + n, so bird 0 gets 41.
  EXPECT_EQ(bird_drawable(5, 0, m).uid, 0x10000000u + 41);
  // Birds 6 and up of one junction share a uid.
  EXPECT_EQ(bird_drawable(5, 6, m).uid, 0x10000000u + 47);
  // The bird number stops at 6 here, as 40 + 1 + 9 = 50 would run into the uids of object 6, which
  // start at 48. The thing still holds the true number 9.
  EXPECT_EQ(bird_drawable(5, 9, m).uid, 0x10000000u + 47);
  EXPECT_EQ(bird_drawable(5, 9, m).aux, 0xFFFFFFF0u);
  EXPECT_EQ(bird_drawable(5, 9, m).thing, Thing::bird(5, 9));
  auto w = test_support::tile_world(2, 2);
  // Ids count up from 0, so the sixth object put is the junction with id 5, the one the bird uids
  // above were reckoned from.
  for (int i = 0; i < 6; ++i) put(w, i == 5 ? Class::Junction : Class::Plain, 3, 1, 1, 48, 48, false);
  EXPECT_EQ(object_drawable(w, 10, 10, 5)->uid, 0x10000000u + 40);

  sim::world::map_markers::Effect e;
  e.dx = -3, e.dy = 7, e.serial = 12, e.pos = {6, 7}, e.sprite = 2, e.depth_a = 44, e.depth_b = 52, e.frame = 1;
  e.from_b = 1, e.variant = 1;
  const auto ed = effect_drawable(3, e);
  // An effect's sub number is 0x8000 plus its index, here 3, which keeps it apart from a tile's
  // own sub records.
  EXPECT_EQ(ed.thing, Thing::sub(6, 7, 0x8003));
  // The serial 12 is added to the base 0x40000000, and the state carries it as well.
  EXPECT_EQ(ed.uid, 0x4000000Cu);
  EXPECT_EQ(ed.state, 12u);
  // from_b and variant take a byte each, and both are 1 here.
  EXPECT_EQ(ed.show, 0x0101u);
  // dy fills the upper 32 bits and dx the lower 32, where -3 becomes 0xFFFFFFFD. The sign must not
  // spill into the upper half, or the 7 would be lost.
  EXPECT_EQ(ed.payload, 0x00000007FFFFFFFDull);
  EXPECT_EQ(ed.kind, 4);
  EXPECT_EQ(ed.sub_x, 44);
  EXPECT_EQ(ed.frame, 1);

  formats::save::objects::Entity p;
  p.pos = {2, 3, 10, 20};
  p.kind = 7;
  EXPECT_EQ(puff_drawable(1, p, 5).uid, 0x50000005u);
  // Without a number the uid is one below the puffs' base 0x50000000, as if the number were -1.
  EXPECT_EQ(puff_drawable(1, p, std::nullopt).uid, 0x4FFFFFFFu);
  // Puffs count from 0x4000 by index, so index 1 gives 0x4001 whatever the uid is.
  EXPECT_EQ(puff_drawable(1, p, 5).thing, Thing::sub(2, 3, 0x4001));
}

TEST(StreetDrawable, DebugFormsNameTheirVariants) {
  EXPECT_EQ(debug(Thing::tile(3, -4)), "Tile(3, -4)");
  EXPECT_EQ(debug(Thing::obj(7)), "Obj(ObjId(7))");
  // The sub number is printed in decimal, so 0x8000 reads 32768.
  EXPECT_EQ(debug(Thing::sub(1, 2, 0x8000)), "Sub(1, 2, 32768)");
  EXPECT_EQ(debug(Thing::bird(5, 1)), "Bird(ObjId(5), 1)");
}

}  // namespace
