/*
 * Checks what retiring an object takes out of the world: the sightings gangs have counted, an
 * accountant's vehicle, and the object's links, routes and list entries. The sighting tests start
 * from sighting_world, where each count is 10, and read the losses back through counts. Retired
 * objects are added with their data first and given their links afterwards, because the expected
 * results depend on those links being in place when retire runs.
 */
#include <gtest/gtest.h>

#include "sim/gangs/actions.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::world::object;
using sim::world::World;
namespace rec = formats::save::objects::person;

// Slots 0 to 2: gangs 1 to 3; then three gangsters (4 to 6) of slots 0, 1
// and 2, each counted as seen by every gang.
World sighting_world() {
  // The plain object takes id 0, so the gangs get ids 1 to 3 and the gangsters 4 to 6. The links
  // and expected counts below rely on this order.
  std::vector<Object> objects = {world_fx::obj(Class::Plain)};
  for (int g = 0; g < 3; ++g) {
    auto gang = world_fx::obj(Class::Gang);
    gang.data.get<Class::Gang>()->sightings = 10;
    gang.data.get<Class::Gang>()->turf_sightings = 10;
    objects.push_back(gang);
  }
  for (std::uint8_t g = 0; g < 3; ++g) {
    auto s = world_fx::obj(Class::Gangster, 40 + g);
    s.data.actor()->base.kind = 0x1C;
    s.data.part<rec::HoodBase>()->turf_slot = g;
    objects.push_back(s);
  }
  World w = world_fx::world_of(std::move(objects));
  w.gang_slots.resize(3);
  // Slot numbers count from 0 and gang ids from 1, so slot g holds object 1 + g.
  for (std::size_t g = 0; g < 3; ++g) w.gang_slots[g].gang = static_cast<ObjId>(1 + g);
  return w;
}

// Gives one count per gang in slot order: turf_sightings when own is true, sightings otherwise.
std::array<std::uint32_t, 3> counts(const World& w, bool own) {
  std::array<std::uint32_t, 3> out{};
  for (std::size_t g = 0; g < 3; ++g) {
    const auto* gang = w.obj(static_cast<ObjId>(1 + g)).data.get<Class::Gang>();
    out[g] = own ? gang->turf_sightings : gang->sightings;
  }
  return out;
}

TEST(Retire, SightingsOfAHoodAndOfAnActorGoFromTheGangsThatHeldThem) {
  {
    // A hood of slot 1 who saw the gangsters of slots 0 and 2.
    World w = sighting_world();
    auto hood = world_fx::obj(Class::Hood, 50);
    hood.data.part<rec::HoodBase>()->flags = 0x21;  // slot 1
    hood.links = {world_fx::link("+0x2C", Ref(To{4}), {0, 0, 0}), world_fx::link("+0x2C", Ref(To{6}), {0, 1, 0})};
    // Only the data is moved out, so hood.links is still whole for the next line.
    const ObjId h = w.add_object(Class::Hood, std::move(hood.data));
    w.obj_mut(h).links = hood.links;
    sim::gangs::actions::retire(w, h);
    // Both links count against the gang of slot 1, 10 - 2 = 8. Neither gangster has turf slot 1,
    // so the turf counts stay at 10.
    EXPECT_EQ(counts(w, false), (std::array<std::uint32_t, 3>{10, 8, 10}));
    EXPECT_EQ(counts(w, true), (std::array<std::uint32_t, 3>{10, 10, 10}));
    EXPECT_TRUE(w.obj(h).links.empty());
  }
  {
    // An actor whose tag byte 0b100100 ties his three entries to gangs 0, 1, 2.
    World w = sighting_world();
    const ObjId a = w.add_object(Class::Actor, world_fx::blank(Class::Actor));
    w.obj_mut(a).links = {world_fx::link("+0x2C", Ref(To{4}), {0, 0, 0}),
                          world_fx::link("+0x2C", Ref(To{5}), {0, 1, 0}),
                          world_fx::link("+0x2C", Ref(To{6}), {0, 2, 0})};
    // Two bits for each entry, lowest first: 00, 01 and 10 give gangs 0, 1 and 2 for the links at
    // places 0, 1 and 2.
    w.message_marks[a] = 0b100100;
    w.wide_bits.seen_tags_high[a] = 3;
    sim::gangs::actions::retire(w, a);
    // Gang 0 saw its own gangster (4), gang 1 that of slot 1 (5), gang 2 that of slot 2 (6).
    EXPECT_EQ(counts(w, false), (std::array<std::uint32_t, 3>{9, 9, 9}));
    // Here each gangster's turf slot is that of the gang that saw him, so the turf counts drop
    // too, 10 - 1 = 9.
    EXPECT_EQ(counts(w, true), (std::array<std::uint32_t, 3>{9, 9, 9}));
    EXPECT_FALSE(w.message_marks.contains(a));
    EXPECT_FALSE(w.wide_bits.seen_tags_high.contains(a));
    EXPECT_EQ(w.obj(a).data.actor()->bits_24b, 3);
  }
}

TEST(Retire, AnAccountantsVehicleGoesToALiveEmployerOnly) {
  for (bool dead : {false, true}) {
    SCOPED_TRACE(dead ? "dead employer" : "live employer");
    World w = world_fx::world_of({world_fx::obj(Class::Plain), world_fx::obj(Class::Gang)});
    const ObjId acc = w.add_object(Class::Accountant, world_fx::blank(Class::Accountant));
    const ObjId car = w.add_object(Class::Car, world_fx::blank(Class::Car), Owner{acc, "vehicle"});
    // The +0x74 link names the employer, object 1, whose place in the dead set decides where the
    // car ends up.
    w.obj_mut(acc).links = {world_fx::link("+0x74", Ref(To{1}))};
    if (dead) w.dead.insert(1);
    sim::gangs::actions::retire(w, acc);
    EXPECT_EQ(w.obj(acc).child_list("vehicle").size(), dead ? 1u : 0u);
    EXPECT_EQ(w.obj(1).child_list("vehicles").size(), dead ? 0u : 1u);
    // The car has an owner in both runs: the gang, under vehicles, or still the accountant, under
    // vehicle.
    EXPECT_EQ(w.obj(car).owner.has_value(), true);
  }
}

TEST(Retire, LinksRoutesAndListsGoAndTheGraveyardHoldsItOnce) {
  World w = world_fx::world_of({world_fx::obj(Class::Plain)});
  auto lt = world_fx::blank(Class::Lieutenant);
  auto& r = *lt.get<Class::Lieutenant>();
  // These parts are filled first so that finding them empty at the end shows that retire cleared
  // them.
  r.slots.resize(2);
  r.money_own = 5;
  r.base.base.base.routes.resize(3);
  r.base.base.base.base.base.route = rec::Route{};
  const ObjId l = w.add_object(Class::Lieutenant, std::move(lt), Owner{0, "t1f_a"});
  w.obj_mut(l).links = {world_fx::link("slots.+0x14", Ref{}), world_fx::link("+0x74", Ref{}),
                        world_fx::link("route.step", Ref{}), world_fx::link("+0x48", Ref{}),
                        world_fx::link("+0xC0", Ref{}), world_fx::link("+0x68", Ref{})};
  w.lists.rows[8] = {l, l};
  w.lists.rows[4] = {l};
  sim::gangs::actions::retire(w, l);
  // Each call takes one entry of l out of list 8, so the two entries need both calls, yet list 11
  // must not gain l a second time.
  sim::gangs::actions::retire(w, l);
  // Detached: out of its owner's list and the world's lists 4 to 6.
  EXPECT_TRUE(w.obj(0).child_list("t1f_a").empty());
  EXPECT_FALSE(w.obj(l).owner);
  EXPECT_TRUE(w.lists.rows[4].empty());
  // Of the six links only +0x48 outlives retiring, the field set_message_sender writes.
  EXPECT_EQ(w.obj(l).links, (std::vector<Link>{world_fx::link("+0x48", Ref{})}));
  const auto& got = *w.obj(l).data.get<Class::Lieutenant>();
  EXPECT_TRUE(got.slots.empty());
  EXPECT_EQ(got.money_own, 0u);
  EXPECT_TRUE(got.base.base.base.routes.empty());
  EXPECT_FALSE(got.base.base.base.base.base.route);
  EXPECT_EQ(got.base.base.base.base.base.base.bits_24b, 3);
  EXPECT_TRUE(w.lists.rows[8].empty());  // once per retiring
  EXPECT_EQ(w.lists.rows[11], std::vector<ObjId>{l});
  EXPECT_TRUE(w.index.dirty);
}

}  // namespace
