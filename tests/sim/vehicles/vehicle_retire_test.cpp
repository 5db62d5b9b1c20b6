#include "sim/vehicles/vehicle_retire.hpp"

#include <gtest/gtest.h>

#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"

namespace {

using namespace world_fx;
using sim::world::ObjId;

// A gang (0) owning a car (1); a truck (2), a tram (3) and a person (4).
sim::world::World fleet() {
  auto w = world_of({obj(Class::Gang), obj(Class::Car, 11), obj(Class::Truck, 12), obj(Class::Tram, 13),
                     obj(Class::Civilian, 14)});
  w.lists.rows[13] = {2, 1, 2};
  w.lists.rows[14] = {1};
  w.lists.rows[12] = {3};
  w.gang_slots.resize(2);
  w.gang_slots[0].deliveries = {{1}, {2}, {1}};
  w.gang_slots[1].deliveries = {{1}};
  w.obj_mut(1).links = {link("+0x28", To{4}), link("+0x10", To{0})};
  w.obj_mut(0).children.push_back({"vehicles", {1}});
  w.obj_mut(1).owner = Owner{0, "vehicles"};
  return w;
}

TEST(RetireVehicle, TakesItOutOfEverything) {
  auto w = fleet();
  sim::vehicles::vehicle_retire::retire_vehicle(w, 1, false);
  EXPECT_TRUE(w.obj(0).child_list("vehicles").empty());  // it leaves its owner
  EXPECT_FALSE(w.obj(1).owner);
  EXPECT_EQ(w.lists.rows[13], (std::vector<ObjId>{2, 2}));
  EXPECT_TRUE(w.lists.rows[14].empty());
  EXPECT_EQ(w.gang_slots[0].deliveries, (std::vector<sim::world::Delivery>{{2}}));
  EXPECT_TRUE(w.gang_slots[1].deliveries.empty());
  EXPECT_EQ(w.retired_vehicles, (std::vector<ObjId>{1}));
  EXPECT_EQ(w.lists.rows[11], (std::vector<ObjId>{1}));
  EXPECT_EQ(w.obj(1).links.size(), 2u);  // riders kept without drop_passengers
  EXPECT_TRUE(w.tile_people.off_map.contains(1) || !w.on_map(0, 0));
  EXPECT_TRUE(w.index.dirty);
  // Twice: nothing more (listed again, it is not detached again).
  w.obj_mut(0).children.front().ids = {1};
  w.obj_mut(1).owner = Owner{0, "vehicles"};
  sim::vehicles::vehicle_retire::retire_vehicle(w, 1, true);
  EXPECT_EQ(w.retired_vehicles, (std::vector<ObjId>{1}));
  EXPECT_EQ(w.lists.rows[11], (std::vector<ObjId>{1}));
  EXPECT_EQ(w.obj(0).child_list("vehicles").size(), 1u);
  EXPECT_TRUE(w.obj(1).owner);
  EXPECT_EQ(w.obj(1).links.size(), 2u);
  EXPECT_TRUE(sim::vehicles::vehicle_retire::is_retired_vehicle(w, 1));
}

TEST(RetireVehicle, DropsRidersDeadSlotsAndOtherObjects) {
  // The riders dropped are not told: the rider, a lawyer on his way, would
  // end his ride (state 3) on the car's arrival.
  auto w = fleet();
  w.obj_mut(4).data.entity()->kind = 27;
  w.obj_mut(4).data.civilian()->base.route.emplace().head.order_id = 7;
  auto rider = *sim::world::Person::load(w, 4);
  auto ride = sim::world::goals::Goal::make(sim::world::goals::kind::CAR);
  ride.set_u8(0x0C, 2);
  rider.goals = {ride};
  sim::world::Person::store(rider, w);
  sim::vehicles::vehicle_retire::retire_vehicle(w, 1, true);
  EXPECT_EQ(w.obj(1).links, (std::vector<Link>{link("+0x10", To{0})}));
  EXPECT_EQ(sim::world::Person::load(w, 4)->goals.front().u8(0x0C), 2);
  sim::vehicles::vehicle_retire::retire_vehicle(w, 3, false);
  EXPECT_TRUE(w.lists.rows[12].empty());
  EXPECT_TRUE(sim::vehicles::vehicle_retire::is_retired_vehicle(w, 3));
  // A retired person is no retired vehicle; neither is a dead slot.
  w.lists.rows[11].push_back(4);
  EXPECT_FALSE(sim::vehicles::vehicle_retire::is_retired_vehicle(w, 4));
  w.dead.insert(3);
  EXPECT_FALSE(sim::vehicles::vehicle_retire::is_retired_vehicle(w, 3));
  EXPECT_FALSE(sim::vehicles::vehicle_retire::is_retired_vehicle(w, 40));
  w.dead.insert(2);
  sim::vehicles::vehicle_retire::retire_vehicle(w, 2, false);
  EXPECT_EQ(w.lists.rows[13], (std::vector<ObjId>{2, 2}));  // a dead slot is left alone
  sim::vehicles::vehicle_retire::retire_vehicle(w, 77, false);          // beyond the store
}

}  // namespace
