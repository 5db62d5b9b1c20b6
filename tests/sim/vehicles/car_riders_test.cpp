/*
 * Checks how a car keeps its riders as "+0x28" links and how arrived riders are told to get out.
 * The second number of a link's key gives the riding order; adding and removing passengers
 * maintain it, and the queries read it. deliver_out builds on that order: it works through the
 * vehicles in w.rider_words and moves the ride goals of their riders from state 2 to 3.
 */
#include "sim/vehicles/car_riders.hpp"

#include <gtest/gtest.h>

#include "sim/vehicles/car_riders/deliver_out.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace world_fx;
using sim::world::ObjId;

// A car (0), three people (1 to 3) of entity kind 18, and a plain object (4).
sim::world::World riders_world() {
  // The place in this list is the object's id, which the links refer to.
  std::vector<Object> objs{obj(Class::Car, 50), obj(Class::Civilian, 1), obj(Class::Civilian, 2),
                           obj(Class::Civilian, 3), obj(Class::Plain)};
  for (int i = 1; i <= 3; ++i) objs[i].data.entity()->kind = 18;
  return world_of(std::move(objs));
}

std::vector<Link> riders(const sim::world::World& w) {
  // Unlike passengers, this keeps links to Null and the stored link order, so it shows the raw
  // numbering.
  std::vector<Link> out;
  for (const Link& l : w.obj(0).links)
    if (l.field == "+0x28") out.push_back(l);
  return out;
}

TEST(CarRiders, KeysAfterAddAndRemove) {
  auto w = riders_world();
  auto& car = w.obj_mut(0);
  car.links = {link("+0x10", To{4}), link("+0x28", To{1}, {0, 0, 0}), link("+0x28", To{2}, {0, 1, 0}),
               link("+0x28", sim::world::object::Null{}, {0, 2, 0}), link("+0x30", To{4})};
  EXPECT_EQ(sim::vehicles::car_riders::passengers(w, 0), (std::vector<ObjId>{1, 2}));
  EXPECT_TRUE(sim::vehicles::car_riders::add_passenger(w, 0, 3));
  EXPECT_FALSE(sim::vehicles::car_riders::add_passenger(w, 0, 3));  // already riding
  // The empty link holds number 2 and counts, so the new rider gets 3.
  EXPECT_EQ(w.obj(0).links.back(), link("+0x28", To{3}, {0, 3, 0}));
  EXPECT_TRUE(sim::vehicles::car_riders::remove_passenger(w, 0, 1));
  // Removal takes out the link, moves the remaining rider links behind the others and closes the
  // gap: rider 2 goes from 1 to 0, the empty link from 2 to 1 and rider 3 from 3 to 2.
  EXPECT_EQ(w.obj(0).links,
            (std::vector<Link>{link("+0x10", To{4}), link("+0x30", To{4}), link("+0x28", To{2}, {0, 0, 0}),
                               link("+0x28", sim::world::object::Null{}, {0, 1, 0}), link("+0x28", To{3}, {0, 2, 0})}));
  EXPECT_EQ(sim::vehicles::car_riders::passengers(w, 0), (std::vector<ObjId>{2, 3}));
  // Removing someone who does not ride renumbers all the same.
  w.obj_mut(0).links[2].at[1] = 7;
  // With rider 2 raised to 7, the order by key is the empty link, 3, 2, and they are numbered 0,
  // 1, 2 although the call returns false.
  EXPECT_FALSE(sim::vehicles::car_riders::remove_passenger(w, 0, 1));
  EXPECT_EQ(riders(w)[0], link("+0x28", sim::world::object::Null{}, {0, 0, 0}));
  EXPECT_EQ(riders(w)[2], link("+0x28", To{2}, {0, 2, 0}));
  EXPECT_EQ(sim::vehicles::car_riders::passengers(w, 9), (std::vector<ObjId>{}));
}

TEST(CarRiders, OrderNextAndGettingOut) {
  auto w = riders_world();
  w.obj_mut(0).links = {link("+0x28", To{3}, {0, 1, 0}), link("+0x28", To{1}, {0, 0, 0}),
                        link("+0x28", To{2}, {0, 1, 0}), link("+0x28", To{4}, {0, 2, 0})};
  EXPECT_EQ(sim::vehicles::car_riders::passengers(w, 0), (std::vector<ObjId>{1, 3, 2, 4}));  // equal keys keep link order
  // Riders 3 and 2 share key 1, so the next one is found by place in the sorted list, not by a
  // greater key. The last rider and someone not aboard both give nullopt.
  EXPECT_EQ(sim::vehicles::car_riders::next_after(w, 0, 3), 2u);
  EXPECT_EQ(sim::vehicles::car_riders::next_after(w, 0, 4), std::nullopt);
  EXPECT_EQ(sim::vehicles::car_riders::next_after(w, 0, 9), std::nullopt);
  w.obj_mut(2).data.entity()->kind = 19;
  w.dead.insert(3);
  // Kind 19 drops rider 2, being dead drops rider 3, and the plain object 4 is no person, which
  // leaves rider 1.
  EXPECT_EQ(sim::vehicles::car_riders::getting_out(w, 0), (std::vector<ObjId>{1}));
}

TEST(CarRiders, AtItsStop) {
  auto w = riders_world();
  auto* v = w.obj_mut(0).data.vehicle();
  v->base.pos.x = 3;
  v->base.pos.y = 4;
  v->pos.x = 3;
  v->pos.y = 4;
  v->pos.sx = 20;  // offsets are not compared
  EXPECT_TRUE(sim::vehicles::car_riders::at_its_stop(w, 0));
  v->pos.y = 5;
  EXPECT_FALSE(sim::vehicles::car_riders::at_its_stop(w, 0));
  // True is also the answer for a non-vehicle and for a slot past the end, so it doesn't prove
  // that there is a vehicle.
  EXPECT_TRUE(sim::vehicles::car_riders::at_its_stop(w, 1));  // not a vehicle
  EXPECT_TRUE(sim::vehicles::car_riders::at_its_stop(w, 40));
}

// ---- letting riders out --------------------------------------------------------

// The riders' state of the ride: 3 once told the car has arrived.
std::uint8_t ride_state(const sim::world::World& w, ObjId id) {
  const auto p = sim::world::Person::load(w, id);
  // 0xFF stands for no person or no goals, which can't be confused with the states 2 and 3 used
  // here.
  return p && !p->goals.empty() ? p->goals.front().u8(0x0C) : 0xFF;
}

// Two cars (0, 5) and riders 1 to 3 (0) and 6 (5), lawyers riding with an
// order; person 4 is no getting-out kind. `leaves` rides as a gangster, who
// gets out of the car on the message.
sim::world::World arrivals(std::optional<ObjId> leaves = std::nullopt) {
  std::vector<Object> objs{obj(Class::Car, 50), obj(Class::Civilian, 1), obj(Class::Civilian, 2),
                           obj(Class::Civilian, 3), obj(Class::Civilian, 4), obj(Class::Car, 55),
                           obj(Class::Civilian, 6)};
  for (int i : {1, 2, 3, 4, 6}) {
    objs[i].data.entity()->kind = i == 4 ? 0x10 : 27;
    objs[i].data.civilian()->base.route.emplace().head.order_id = 7;
  }
  if (leaves) {
    // Kind 28 together with the link back to car 0 makes this rider leave the car when told; the
    // others only change state.
    objs[*leaves].data.entity()->kind = 28;
    objs[*leaves].links.push_back(link("+0x154", To{0}));
  }
  auto w = world_of(std::move(objs));
  for (ObjId id : {1u, 2u, 3u, 4u, 6u}) {
    auto p = *sim::world::Person::load(w, id);
    auto ride = sim::world::goals::Goal::make(sim::world::goals::kind::CAR);
    ride.set_u8(0x0C, 2);
    p.goals = {ride};
    sim::world::Person::store(p, w);
  }
  // Keys are given out in the order of adding, so the riding order is 1, 4, 2, 3 and differs from
  // the order of ids.
  for (ObjId p : {1u, 4u, 2u, 3u}) sim::vehicles::car_riders::add_passenger(w, 0, p);
  sim::vehicles::car_riders::add_passenger(w, 5, 6);
  w.obj_mut(5).data.vehicle()->pos.x = 9;  // short of its stop
  w.rider_words = {5, 0};
  return w;
}

// The result is in order of id, so it says who was told but not when.
std::vector<int> told(const sim::world::World& w) {
  std::vector<int> out;
  for (ObjId id : {1u, 2u, 3u, 4u, 6u})
    if (ride_state(w, id) == 3) out.push_back(static_cast<int>(id));
  return out;
}

TEST(DeliverOut, TellsTheRidersOfEveryArrivedVehicleInOrder) {
  for (bool fix : {false, true}) {
    auto w = arrivals();
    w.faults.set("QZ7", fix);
    sim::people::TickState tick;
    sim::vehicles::car_riders::deliver_out(w, tick);
    // Car 5 has not reached its stop. With the switch on it is passed over and rider 6 stays in
    // state 2; with it off, being listed in rider_words is enough.
    EXPECT_EQ(told(w), fix ? (std::vector<int>{1, 2, 3}) : (std::vector<int>{1, 2, 3, 6})) << fix;
    EXPECT_EQ(ride_state(w, 4), 2) << "no getting-out kind";
    // The list is used up either way, including the entry of the car that was passed over.
    EXPECT_TRUE(w.rider_words.empty());
  }
}

// Riders are told in the car's order (1, 4, 2, 3): the one who gets out
// ends the walk, so 3 is never told.
TEST(DeliverOut, ARiderWhoLeavesEndsTheWalkOverItsVehicle) {
  auto w = arrivals(2);
  // Only car 0 is listed, so rider 6 plays no part.
  w.rider_words = {0};
  sim::people::TickState tick;
  sim::vehicles::car_riders::deliver_out(w, tick);
  // Rider 4 is passed over without ending the walk; it ends at rider 2, who leaves.
  EXPECT_EQ(told(w), (std::vector<int>{1, 2}));
  // The one who left is off the car's list, and the rest keep their order.
  EXPECT_EQ(sim::vehicles::car_riders::passengers(w, 0), (std::vector<ObjId>{1, 4, 3}));
}

}  // namespace
