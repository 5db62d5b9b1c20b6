/*
 * Checks how birds, trams and start vehicles become world objects. Each placing function takes
 * start data, fills a record, adds it to the world and to its list row, and returns the new ids in
 * order. Birds and trams are built on a scenario prototype and yield nothing without one, while
 * trucks and cars draw on the world's model rows. Trams and vehicles also take consecutive numbers
 * from a counter that the caller passes by reference. The generator state is set before and
 * compared after each placing, because none of them may draw from it.
 */
#include <gtest/gtest.h>

#include "sim/city_gen/new_city/populate.hpp"
#include "sim/city_gen/new_city/populate_fx.hpp"
#include "sim/city_gen/new_city/steps.hpp"
#include "sim/people/birds.hpp"
#include "sim/vehicles/vehicle_start.hpp"

namespace {

namespace pop = sim::city_gen::new_city::populate;
namespace birds = sim::people::birds;
using namespace populate_fx;
using sim::city_gen::new_city::steps::TramStart;
using sim::vehicles::vehicle_start::VehicleStart;

birds::Bird bird(std::int16_t x) {
  birds::Bird b;
  b.altitude = 300;
  b.climb = -1;
  b.x = x;
  b.y = 4;
  b.sx = 10;
  b.sy = 20;
  b.sprite = 0x33;
  b.heading = 1;
  b.frame = 2;
  b.back = 3;
  b.anim = 4;
  return b;
}

// The kinds 0x41, 0x51 and 0x52 mark which prototype a placed record came from. The dx of 9 and
// the altitude of 77 are there to be overwritten by the flock's own values.
pop::Protos bird_protos(bool marker) {
  pop::Protos p;
  rec::Junction j;
  j.base.kind = 0x41;
  o::chunks::Marker a;
  a.base.kind = 0x51;
  j.a.v = {a};
  j.dx = 9;
  p.junction = j;
  if (marker) {
    o::chunks::Marker m;
    m.base.kind = 0x52;
    m.altitude = 77;
    p.marker = m;
  }
  return p;
}

TEST(PlaceBirds, TheLeaderInTheJunctionTheFollowersAsMarkers) {
  struct Case {
    const char* name;
    bool marker, first, second;
    std::size_t b, c;
  };
  // The last two columns are the expected sizes of lists b and c. The first follower goes to b and
  // the second to c, and without a marker prototype neither can be made, though the leader is
  // still placed.
  const Case cases[] = {
      {"both followers", true, true, true, 1, 1},
      {"no second follower", true, true, false, 1, 0},
      {"no marker prototype", false, true, true, 0, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    auto w = city();
    w.rng.state = 5;
    birds::Flock f;
    f.leader = bird(7);
    if (k.first) f.follower_1 = bird(8);
    if (k.second) f.follower_2 = bird(9);
    f.dx = -1;
    f.dy = 1;
    // The same flock is passed twice, so two junctions with separate ids must come out.
    const auto ids = pop::place_birds(w, bird_protos(k.marker), std::vector<birds::Flock>{f, f});
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(w.lists.rows[2], ids);
    const auto& j = *w.obj(ids[0]).data.get_if<rec::Junction>();
    EXPECT_EQ(j.base.kind, 0x41);
    EXPECT_EQ(j.base.pos, (o::Pos{7, 4, 10, 20}));
    EXPECT_EQ(j.base.sprite, 0x33);
    EXPECT_EQ(j.base.heading, 1);
    EXPECT_EQ(j.base.frame, 2);
    EXPECT_EQ(j.base.back_heading, 3);
    EXPECT_EQ(j.base.action, 4);
    EXPECT_EQ(j.altitude, 300u);
    // Climb and direction are signed in the flock but unsigned words in the record, so -1 is
    // stored as 0xFFFFFFFF.
    EXPECT_EQ(j.climb, 0xFFFFFFFFu);
    EXPECT_EQ(j.dx, 0xFFFFFFFFu);
    EXPECT_EQ(j.dy, 1u);
    // List a is kept from the prototype, not emptied or taken from the flock.
    ASSERT_EQ(j.a.v.size(), 1u);
    EXPECT_EQ(j.a.v[0].base.kind, 0x51);
    ASSERT_EQ(j.b.v.size(), k.b);
    ASSERT_EQ(j.c.v.size(), k.c);
    if (k.b) {
      EXPECT_EQ(j.b.v[0].base.kind, 0x52);
      EXPECT_EQ(j.b.v[0].base.pos.x, 8);
      // The follower's marker gets the bird's altitude of 300 in place of the prototype's 77.
      EXPECT_EQ(j.b.v[0].altitude, 300u);
    }
    if (k.c) {
      EXPECT_EQ(j.c.v[0].base.pos.x, 9);
    }
    EXPECT_EQ(w.rng.state, 5u);
  }
  auto w = city();
  // Without a junction prototype the flocks are dropped and no id is returned.
  EXPECT_TRUE(pop::place_birds(w, pop::Protos{}, std::vector<birds::Flock>(2)).empty());
}

TramStart tram(std::uint8_t line, std::int8_t dx, std::int8_t dy) {
  TramStart t;
  t.start = o::Pos{3, 4, 48, 10};
  t.end = o::Pos{3, 40, 48, 90};
  t.line = line;
  t.dx = dx;
  t.dy = dy;
  t.phase = 0x1F;
  return t;
}

TEST(PlaceTrams, NumbersWordsWaypointsAndPlayersLinks) {
  auto w = city();
  w.rng.state = 5;
  pop::Protos protos;
  rec::Tram proto;
  proto.base.base.kind = 0x0B;
  proto.base.base.sprite = 0x90;
  proto.base.base.heading = 7;
  // Heading 7, course words of 1 and a drive plan are leftovers that placing must clear, while
  // kind and sprite must survive.
  proto.base.course.v.assign(8, 1);
  proto.base.drive_plan = o::vehicle::DrivePlan{};
  protos.tram = proto;
  std::uint32_t number = 40;
  const std::vector<TramStart> starts{tram(5, 1, 0), tram(5, 1, 0), tram(5, -1, 0), tram(2, 0, -1),
                                      tram(2, 0, 0)};
  const auto ids = pop::place_trams(w, protos, starts, number);
  ASSERT_EQ(ids.size(), 5u);
  EXPECT_EQ(number, 45u);
  EXPECT_EQ(w.lists.rows[12], ids);
  std::vector<std::array<std::uint32_t, 3>> players;
  for (const auto& l : w.game_links) {
    EXPECT_EQ(l.field, "players");
    players.push_back(l.at);
  }
  EXPECT_EQ(players, (std::vector<std::array<std::uint32_t, 3>>{{5, 2, 0}, {5, 2, 1}, {5, 3, 0}, {2, 0, 0},
                                                                 {2, 1, 0}}));
  const auto& t = *w.obj(ids[2]).data.get_if<rec::Tram>();
  EXPECT_EQ(t.line, 5);
  const auto& v = t.base;
  EXPECT_EQ(v.base.pos, (o::Pos{3, 4, 48, 10}));
  EXPECT_EQ(v.base.kind, 0x0B);
  EXPECT_EQ(v.base.sprite, 0x90);
  EXPECT_EQ(v.base.heading, 0);
  EXPECT_EQ(v.motion, (std::array<std::uint8_t, 9>{3, 3, 0, 0, 0, 0, 0, 0, 3}));
  EXPECT_EQ(v.flags, 0x1E);
  EXPECT_EQ(v.pos, (o::Pos{-1, -1, 0x30, 0x30}));
  EXPECT_FALSE(v.drive_plan);
  // With dx -1, word 0 holds 0x10000 and word 2 the sign-extended direction; words 1 and 3 do the
  // same for dy. Word 7 is the tram's number, 40 + 2 = 42 for the third one, and lookup finds the
  // tram by it.
  EXPECT_EQ(std::vector<std::uint32_t>(v.course.begin(), v.course.end()),
            (std::vector<std::uint32_t>{0x10000, 0, 0xFFFFFFFF, 0, 0, 0, 0, 42}));
  EXPECT_EQ(w.lookup(42), ids[2]);
  ASSERT_EQ(v.waypoints.size(), 2u);
  // The first waypoint is the end of the run, with the direction stored as a byte, so -1 reads
  // 0xFF.
  EXPECT_EQ(v.waypoints[0].head.pos, (o::Pos{3, 40, 48, 90}));
  EXPECT_EQ(v.waypoints[0].head.dx, 0xFF);
  EXPECT_EQ(v.waypoints[0].f_08, (std::array<std::uint8_t, 2>{0, 0}));
  EXPECT_EQ(v.waypoints[1].head.kind, 3);
  EXPECT_FALSE(v.waypoints[1].f_08);
  const auto& up = w.obj(ids[3]).data.get_if<rec::Tram>()->base;
  EXPECT_EQ(std::vector<std::uint32_t>(up.course.begin(), up.course.end()),
            (std::vector<std::uint32_t>{0, 0x10000, 0, 0xFFFFFFFF, 0, 0, 0, 43}));
  EXPECT_EQ(w.rng.state, 5u);
  // When nothing is placed the counter must not move, or later numbers would have gaps.
  std::uint32_t n = 0;
  EXPECT_TRUE(pop::place_trams(w, pop::Protos{}, starts, n).empty());
  EXPECT_EQ(n, 0u);
}

VehicleStart start(std::uint8_t truck, std::uint8_t kind) {
  VehicleStart s;
  s.type = 0x70;
  s.x = 6;
  s.y = 1;
  s.sx = 30;
  s.sy = 60;
  s.truck = truck;
  s.state_bits = 1;
  s.car_kind = kind;
  s.nibble = 5;
  s.heading = 0;
  return s;
}

TEST(PlaceStartVehicles, TrucksCarsAndTheCarOfKind7) {
  auto w = city();
  w.rng.state = 5;
  // Model rows 0 to 6, eleven bytes each: byte 4 of row r is 10 + r.
  for (std::size_t r = 0; r < 7; ++r) w.chunk_values.chunk14_head[r * 11 + 4] = static_cast<std::uint8_t>(10 + r);
  std::uint32_t number = 3;
  std::vector<std::uint16_t> asked;
  // The car of kind 7 has no model row among 0 to 6. It is skipped whole: it gets no id, uses up
  // no number and does not reach the callback, so the counter goes from 3 to 5 and not 6.
  const auto ids = pop::place_start_vehicles(w, std::vector<VehicleStart>{start(1, 0), start(0, 7), start(0, 2)},
                                             number, [&](std::uint16_t t) {
                                               asked.push_back(t);
                                               return std::size_t{2};
                                             });
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(number, 5u);
  EXPECT_EQ(asked, (std::vector<std::uint16_t>{0x70, 0x70}));
  EXPECT_EQ(w.lists.rows[13], std::vector<ObjId>{ids[0]});
  EXPECT_EQ(w.lists.rows[14], std::vector<ObjId>{ids[1]});
  const auto& truck = w.obj(ids[0]).data.get_if<rec::Truck>()->base;
  EXPECT_EQ(truck.base.kind, 12);
  // Byte 4 of the model row becomes motion[0]. Trucks use row 3, so byte 3 * 11 + 4 = 37 gives 13;
  // a car uses the row of its own kind.
  EXPECT_EQ(truck.motion[0], 13);  // model row 3
  EXPECT_EQ(truck.motion[1], 3);
  EXPECT_EQ(truck.course[7], 3u);
  // The length of list_a is whatever the callback answers for the sprite type, here 2.
  EXPECT_EQ(truck.list_a.size(), 2u);
  const auto& car = *w.obj(ids[1]).data.get_if<rec::Car>();
  EXPECT_EQ(car.kind, 2);
  EXPECT_EQ(car.base.base.kind, 13);
  EXPECT_EQ(car.base.motion[0], 12);  // model row 2
  EXPECT_EQ(car.base.course[7], 4u);
  EXPECT_EQ(car.base.base.pos, (o::Pos{6, 1, 30, 60}));
  EXPECT_EQ(car.base.base.sprite, 0x70);
  EXPECT_EQ(car.base.state_bits, 1);
  EXPECT_EQ(w.rng.state, 5u);
}

}  // namespace
