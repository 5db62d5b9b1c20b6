/*
 * Checks where a vehicle's doors are, when they count as open, how their movement is requested and
 * which one a walker gets. The vehicle's sprite selects the door records in the table, and those
 * give the offsets and open frames that door_pos, door_open and pick_door work from. Each vehicle
 * holds a frame byte (list_a) and a step byte (list_b) per door, and pick_door also keeps its
 * next-door byte in f_24. Objects that are not vehicles go through the same calls and must come
 * out unchanged.
 */
#include "sim/law/patrol/car_doors.hpp"

#include <gtest/gtest.h>

#include "sim/law/patrol/car_pick_door.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::world::object;
using sim::world::Pos;
using sim::world::World;
namespace doors = sim::law::patrol::car_doors;
using world_fx::obj;

// Door 0 to the car's left and a little behind it, open at frame 3; door 1
// to its right and ahead, open at frame 0 (record kind 13, facing 0 only).
doors::DoorTable table() {
  doors::DoorTable t;
  // A record is x offset, y offset, open frame. The signs decide the sides in pick_door: door 0 is
  // low on x and high on y, door 1 the reverse.
  t.kinds[13] = {{{-20, 10, 3}}, {{20, -60, 0}}};
  return t;
}

// A car (0) of model 2 at (10, 10, 90, 50) with two doors, a truck (1) and
// a person (2).
World world() {
  Object car = obj(Class::Car);
  auto* c = car.data.get_if<formats::save::objects::vehicle::Car>();
  c->kind = 2;
  c->base.base.sprite = 13;
  c->base.base.pos = {10, 10, 90, 50};
  c->base.list_a = {255, 255};
  c->base.list_b = {0, 0};
  Object truck = obj(Class::Truck);
  truck.data.vehicle()->base.sprite = 13;
  truck.data.vehicle()->base.pos = {10, 10, 90, 50};
  truck.data.vehicle()->list_a = {255, 255};
  truck.data.vehicle()->list_b = {0, 0};
  World w = world_fx::world_of({car, truck, obj(Class::Policeman)});
  w.chunk_values.chunk14_head[22] = 8;  // model 2: eight facings
  return w;
}

TEST(CarDoors, PlaceOfADoorCarriedIntoTheNeighbouringTiles) {
  const World w = world();
  const auto t = table();
  EXPECT_EQ(doors::door_pos(w, t, 0, 0), Pos::at(10, 10, 70, 60));
  // A tile is 96 units wide: 90 + 20 = 110 becomes 14 in tile 11, and 50 - 60 = -10 becomes 86 in
  // tile 9.
  EXPECT_EQ(doors::door_pos(w, t, 0, 1), Pos::at(11, 9, 14, 86));  // past 95 and below 0
  EXPECT_EQ(doors::door_pos(w, t, 0, 3), Pos::at(10, 10, 90, 50));  // beyond the doors
  EXPECT_EQ(doors::door_pos(w, t, 2, 0), std::nullopt);
  EXPECT_EQ(doors::door_pos(w, 0, 1), Pos::at(10, 10, 90, 50));  // no door records: no offsets
}

TEST(CarDoors, OpenWhenTheFrameIsOneShortOfTheOpenFrame) {
  struct Case {
    ObjId vehicle;
    std::uint8_t door, frame;
    bool open;
  };
  // The frame is a byte and wraps: 255 + 1 is 0, so door 1 with open frame 0 is open at 255, while
  // door 0 needs frame 2.
  const Case cases[] = {{0, 0, 255, false}, {0, 0, 2, true}, {0, 0, 3, false}, {0, 1, 255, true},
                        {0, 5, 0, true},    {2, 0, 0, true}};
  for (const auto& c : cases) {
    World w = world();
    // Only the car's two doors have a frame byte to set. Door 5 and the policeman go in without
    // one, and both count as open.
    if (c.vehicle == 0 && c.door < 2) w.obj_mut(0).data.vehicle()->list_a[c.door] = c.frame;
    EXPECT_EQ(doors::door_open(w, table(), c.vehicle, c.door), c.open) << c.vehicle << " " << int(c.door) << " "
                                                                       << int(c.frame);
  }
}

TEST(CarDoors, RequestAndCloseWriteTheStepBytesOfExistingDoors) {
  World w = world();
  doors::request(w, 0, 3);
  // Door 3 does not exist, so the step bytes stay as they were. A request writes 1 and a close
  // writes 255.
  EXPECT_EQ(w.obj(0).data.vehicle()->list_b, (std::vector<std::uint8_t>{0, 0}));
  doors::request(w, 0, 0);
  EXPECT_EQ(w.obj(0).data.vehicle()->list_b, (std::vector<std::uint8_t>{1, 0}));
  doors::close(w, 0, 0);
  EXPECT_EQ(w.obj(0).data.vehicle()->list_b, (std::vector<std::uint8_t>{255, 0}));
  doors::close_all(w, 0);
  EXPECT_EQ(w.obj(0).data.vehicle()->list_b, (std::vector<std::uint8_t>{255, 255}));
  // Closing sets only the step bytes; the frames are not touched here.
  EXPECT_EQ(w.obj(0).data.vehicle()->list_a, (std::vector<std::uint8_t>{255, 255}));
  const auto person = w.obj(2);
  doors::request(w, 2, 0);
  doors::close_all(w, 2);
  EXPECT_EQ(w.obj(2), person);
}

TEST(CarDoors, PickTheFirstDoorOnTheWalkersSide) {
  struct Case {
    const char* name;
    ObjId vehicle;
    std::uint8_t heading, next;
    std::uint8_t facings;  // model 2's direction count
    bool table;
    Pos walker;
    std::uint8_t door, next_after;
  };
  // The walker's x or y is compared with the car's, tile first and then offset, and the search
  // takes the first door on that side, wrapping past the last. The byte then points after the
  // chosen door: starting at 1 with a walker on the low side, door 1 fails, door 0 is taken and
  // the byte becomes 1.
  const Case cases[] = {
      {"facing 0, walker behind on x", 0, 0, 0, 8, true, Pos::at(9, 10, 50, 48), 0, 1},
      {"exactly at the car's offset counts as the high side", 0, 0, 0, 8, true, Pos::at(10, 10, 90, 0), 1, 0},
      {"search starts at the next-door byte", 0, 0, 1, 8, true, Pos::at(9, 10, 50, 48), 0, 1},
      {"half turn compares on x", 0, 4, 0, 8, true, Pos::at(9, 10, 50, 48), 0, 1},
      {"other headings on y", 0, 4, 0, 16, true, Pos::at(10, 10, 0, 20), 1, 0},
      {"a truck's half turn is 8", 1, 4, 0, 8, true, Pos::at(10, 10, 0, 20), 1, 0},
      {"no records of the kind: the door after the byte", 0, 0, 1, 8, false, Pos::at(9, 10, 50, 48), 0, 0},
  };
  for (const auto& c : cases) {
    World w = world();
    // Heading 4 is a half turn with 8 facings but a quarter turn with 16, which switches the
    // comparison from x to y. The truck ignores this count.
    w.chunk_values.chunk14_head[22] = c.facings;
    auto& v = *w.obj_mut(c.vehicle).data.vehicle();
    v.motion[2] = c.heading;
    v.f_24 = c.next;
    const auto t = c.table ? table() : doors::DoorTable{};
    EXPECT_EQ(doors::pick_door(w, t, c.vehicle, c.walker), c.door) << c.name;
    EXPECT_EQ(w.obj(c.vehicle).data.vehicle()->f_24, c.next_after) << c.name;
  }
  World w = world();
  // With no doors, or no vehicle at all, the answer is door 0.
  w.obj_mut(0).data.vehicle()->list_a.clear();
  EXPECT_EQ(doors::pick_door(w, table(), 0, Pos::at(0, 0, 0, 0)), 0);
  EXPECT_EQ(doors::pick_door(w, table(), 2, Pos::at(0, 0, 0, 0)), 0);
}

}  // namespace
