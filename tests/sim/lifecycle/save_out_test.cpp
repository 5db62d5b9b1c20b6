/*
 * Builds small worlds and checks what the save conversion makes of them, from single objects up to
 * a whole object set (to_objects) and a full save (to_save). Each world comes from two_gangs,
 * whose callback adds objects before the test sets lists, removal marks and counters. Ids follow
 * the order of adding: 1 and 2 are the gangs, so the first object a callback adds is 3, and the
 * literal ids below depend on that. Several tests read the world again afterwards, because
 * conversion may change only the copies it returns.
 */
#include <gtest/gtest.h>

#include "sim/lifecycle/save_out.hpp"
#include "save_out_fx.hpp"

namespace {

using namespace sim::world::object;
using namespace sim::lifecycle::save_out;
using save_fx::Maker;
using save_fx::two_gangs;
using sim::world::World;
namespace person = formats::save::objects::person;

// The callback's objects get ids 3 to 7, so the row holds civilian 3, removed civilian 4 and city
// person 5. Removal here is just an entry in w.dead: the row and the gang's child list still name
// both objects, and the conversion has to skip them. That leaves two residents and the one hood
// with game id 5.
TEST(ObjectsOut, RemovedObjectsLeaveEveryListAndChildList) {
  ObjId res_dead = 0, hood_dead = 0;
  World w = two_gangs([&](Maker& m) {
    m.add(Class::Civilian, 1);
    res_dead = m.add(Class::Civilian, 2);
    m.add(Class::CityPerson, 3);
    hood_dead = m.kid(1, "hoods_a", Class::Hood, 4);
    m.kid(1, "hoods_a", Class::Hood, 5);
  });
  w.lists.rows[0] = {3, res_dead, 5};
  w.dead.insert(res_dead);
  w.dead.insert(hood_dead);
  auto o = to_objects(w);
  ASSERT_EQ(o.chunk5.residents.size(), 2u);
  EXPECT_EQ(o.chunk5.residents[0].kind(), formats::save::objects::chunks::Resident::CIVILIAN);
  EXPECT_EQ(o.chunk5.residents[1].kind(), formats::save::objects::chunks::Resident::T18);
  ASSERT_EQ(o.chunk6.gang.gang.hoods_a.size(), 1u);
  EXPECT_EQ(o.chunk6.gang.gang.hoods_a[0].base.base.base.base.game_id, 5u);
}

// The final true on the truck opens a second list that is also called "vehicles", so the gang
// holds {3, 5} and {4}. Joining goes list by list, which gives 3, 5, 4 and not the order of ids.
TEST(ObjectsOut, ChildListsOfOneNameAreJoinedInOrder) {
  World w = two_gangs([&](Maker& m) {
    m.kid(1, "vehicles", Class::Car, 0x101);
    m.kid(1, "vehicles", world_fx::obj(Class::Truck, 0x102), true);
    m.kid(1, "vehicles", Class::Car, 0x103);  // joins the first list
  });
  EXPECT_EQ(out_kids(w, 1, "vehicles"), (std::vector<ObjId>{3, 5, 4}));
  auto g = out_gang(w, 1);
  ASSERT_EQ(g.vehicles.size(), 3u);
  EXPECT_NE(g.vehicles[0].car(), nullptr);
  EXPECT_NE(g.vehicles[1].car(), nullptr);
  EXPECT_NE(g.vehicles[2].truck(), nullptr);
}

TEST(ObjectsOut, AGangWritesItsFirstLiveT1AOnly) {
  World w = two_gangs([&](Maker& m) {
    m.kid(1, "t1a", Class::Accountant, 7);
    m.kid(1, "t1a", Class::Accountant, 8);
    m.kid(1, "t1a", Class::Accountant, 9);
  });
  w.obj_mut(2).data.get<Class::Gang>()->t1a = person::Type1A{};  // stale record is replaced
  // With object 3 (game id 7) removed, object 4 (game id 8) is the first live child and object 5
  // is left out. Gang 2 has no such child, so the record planted in its own data must not come out
  // either.
  w.dead.insert(3);
  auto g = out_gang(w, 1);
  ASSERT_TRUE(g.t1a);
  EXPECT_EQ(g.t1a->base.base.base.base.game_id, 8u);
  EXPECT_FALSE(out_gang(w, 2).t1a);
}

// Each FBI byte leaves with the bits of the bytes before it added: {0x01, 0x02, 0x04} becomes
// 0x01, 0x01 | 0x02 = 0x03, 0x03 | 0x04 = 0x07. The agent nested in the leader's members gets the
// same treatment, while the policeman's single byte passes through.
TEST(ObjectsOut, FbiBitsAreCumulativePoliceBitsUnchanged) {
  World w = two_gangs([&](Maker& m) {
    ObjId lead = m.add(Class::FbiLeader, 20);
    m.at(lead).data.get<Class::FbiLeader>()->base.bits_90 = {0x01, 0x02, 0x04};
    ObjId agent = m.kid(lead, "members", Class::FbiAgent, 21);
    m.at(agent).data.get<Class::FbiAgent>()->bits_90 = {0x10, 0x00, 0x01};
    ObjId cop = m.add(Class::Policeman, 22);
    m.at(cop).data.get<Class::Policeman>()->bits_90 = 0x05;
  });
  auto lead = out_t14(w, 3);
  EXPECT_EQ(lead.base.bits_90, (std::array<std::uint8_t, 3>{0x01, 0x03, 0x07}));
  ASSERT_EQ(lead.members.size(), 1u);
  EXPECT_EQ(lead.members[0].bits_90, (std::array<std::uint8_t, 3>{0x10, 0x10, 0x11}));
  EXPECT_EQ(out_t11(w, 5).bits_90, 0x05);
  // the world's records keep their bytes
  EXPECT_EQ(w.obj(3).data.get<Class::FbiLeader>()->base.bits_90[2], 0x04);
}

TEST(ObjectsOut, LayoutDecidesTheSecondMixedListAndTheHoodFlags) {
  World w = two_gangs([&](Maker& m) {
    ObjId h = m.add(Class::Hood, 30);
    m.at(h).data.get<Class::Hood>()->base.flags = 0xFFFFFFFF;
    m.add(Class::Accountant, 31);
  });
  w.lists.rows[4] = {3};
  w.lists.rows[6] = {4};
  auto saved = to_objects(w);
  // The saved layout clears bits 12 to 17 of a hood's flags, so 0xFFFFFFFF leaves as 0xFFFC0FFF.
  EXPECT_EQ(saved.chunk5.hoods[0].base.flags, 0xFFFC0FFFu);
  ASSERT_TRUE(saved.chunk5.mixed_b.has_value());
  EXPECT_EQ(saved.chunk5.mixed_b->size(), 1u);
  // In the other layout the flags keep all their bits and the second mixed list is absent, which
  // is not the same as present and empty.
  w.saved_layout = false;
  auto scenario = to_objects(w);
  EXPECT_EQ(scenario.chunk5.hoods[0].base.flags, 0xFFFFFFFFu);
  EXPECT_FALSE(scenario.chunk5.mixed_b.has_value());
}

TEST(ObjectsOut, GangCountPlacesTheSlots) {
  struct Case {
    std::size_t gangs;
    bool gang8, gang9;
    std::size_t fans;
  };
  // Slots 0 and 1 go to chunk6 and gang7, slot 2 to gang8, slot 3 to chunk9, and the rest to
  // fan_gangs in order. With 8 gangs that makes 4 fan gangs, the last with game id 100 + 8 - 1 =
  // 107.
  for (Case c : {Case{2, false, false, 0}, Case{3, true, false, 0}, Case{4, true, true, 0}, Case{5, true, true, 1},
                 Case{8, true, true, 4}}) {
    World w = two_gangs([](Maker&) {}, c.gangs);
    auto o = to_objects(w);
    SCOPED_TRACE(c.gangs);
    EXPECT_EQ(o.gang8.has_value(), c.gang8);
    EXPECT_EQ(o.chunk9.gang.has_value(), c.gang9);
    ASSERT_EQ(o.fan_gangs.size(), c.fans);
    EXPECT_EQ(o.chunk6.gang.gang.base.base.base.base.game_id, 100u);
    EXPECT_EQ(o.gang7.gang.base.base.base.base.game_id, 101u);
    if (c.fans) { EXPECT_EQ(o.fan_gangs.back().gang.base.base.base.base.game_id, 100 + c.gangs - 1); }
  }
}

TEST(ObjectsOut, SquadGroupsFollowTheirOwnChildLists) {
  // Groups 4, 5 and 6 share the name "type12.4". Each squad is added with true, so it opens a list
  // of its own, and the conversion must keep these three lists apart instead of joining them as it
  // does a gang's vehicles.
  constexpr std::string_view names[] = {"type12.0", "type12.1", "type12.2", "type12.3",
                                        "type12.4", "type12.4", "type12.4"};
  World w = two_gangs([&](Maker& m) {
    ObjId police = m.add(Class::PoliceHead, 40);
    for (std::uint32_t g = 0; g < 7; ++g) m.kid(police, names[g], world_fx::obj(Class::PoliceSquad, 50 + g), true);
  });
  w.lists.police = 3;
  auto t21 = out_t21(w, 3);
  ASSERT_EQ(t21.type12.v.size(), 7u);
  for (std::uint32_t g = 0; g < 7; ++g) {
    ASSERT_EQ(t21.type12.v[g].size(), 1u) << g;
    EXPECT_EQ(t21.type12.v[g][0].base.base.base.base.game_id, 50 + g);
  }
}

TEST(ObjectsOut, DeliveryOfARemovedVehicleKeepsItsRecord) {
  World w = two_gangs([&](Maker& m) { m.add(Class::Truck, 0x77); });
  // A delivery holds its vehicle by id, and its saved form needs the vehicle's record. The removed
  // truck is therefore still written here, although removed objects drop out of lists; 0x77 shows
  // that it is the same truck.
  w.dead.insert(3);
  w.gang_slots[1].deliveries.push_back(sim::world::Delivery{3, {1, 2, 3, 4}, 0x80, 9});
  auto stats = out_stats(w, 1);
  ASSERT_EQ(stats.deliveries.size(), 1u);
  const auto& d = stats.deliveries[0];
  ASSERT_NE(d.vehicle.truck(), nullptr);
  EXPECT_EQ(d.vehicle.truck()->base.course[7], 0x77u);
  EXPECT_EQ(std::uint16_t(d.coord_3), 4);
  EXPECT_EQ(d.flags, 0x80);
  EXPECT_EQ(d.amount, 9);
}

TEST(ObjectsOut, TrainWithoutLiveCarriagesHasNone) {
  World w = two_gangs([&](Maker& m) { m.kid(0, "carriages", Class::TrainCarriage); });
  EXPECT_EQ(out_train(w, 0).carriages.size(), 1u);
  // The carriage list still names object 3, so the count falls to 0 only because the dead are
  // filtered out.
  w.dead.insert(3);
  EXPECT_EQ(out_train(w, 0).carriages.size(), 0u);
}

// data() returns a copy with the world's order serial written into the head of every order the
// lieutenant holds: the current route, the routes at two base levels and both plan lists. The
// actor's copy must equal its original exactly.
TEST(OrderSerials, StampedIntoCopiesOfPersonRecordsOnly) {
  World w = two_gangs([&](Maker& m) {
    ObjId a = m.add(Class::Actor, 60);
    (void)a;
    ObjId lt = m.add(Class::Lieutenant, 61);
    auto& r = *m.at(lt).data.get<Class::Lieutenant>();
    r.base.base.base.base.base.route = person::Route{};
    r.base.base.base.routes.resize(1);
    r.base.routes.resize(2);
    r.plans_a.resize(1);
    r.plans_b.resize(1);
  });
  w.order_serial = 0x1234;
  ObjData actor = data(w, 3);
  EXPECT_EQ(actor, w.obj(3).data);
  ObjData lt = data(w, 4);
  const auto& r = *lt.get<Class::Lieutenant>();
  EXPECT_EQ(r.base.base.base.base.base.route->head.g_79d59c, 0x1234);
  EXPECT_EQ(r.base.base.base.routes[0].head.g_79d59c, 0x1234);
  EXPECT_EQ(r.base.routes[1].head.g_79d59c, 0x1234);
  EXPECT_EQ(r.plans_a[0].head.g_79d59c, 0x1234);
  EXPECT_EQ(r.plans_b[0].head.g_79d59c, 0x1234);
  // The world's own record still has 0, so the stamp went into the copy alone.
  EXPECT_EQ(w.obj(4).data.get<Class::Lieutenant>()->plans_b[0].head.g_79d59c, 0);
}

using ObjectsOutDeath = ::testing::Test;

TEST(ObjectsOutDeath, WrongClassesStopWithTheirMessages) {
  // The threadsafe style runs each death statement in a freshly started process that repeats the
  // test up to that point, so the world is built again there and the ids in the messages stay
  // valid.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  World w = two_gangs([&](Maker& m) {
    // Each object is of a class its reader must refuse. The ids noted at the line ends reappear in
    // the expected messages, so adding an object in between would break the patterns.
    m.add(Class::Car, 0x9);                           // 3
    m.kid(1, "garage.cars", Class::Truck, 0x10);      // 4
    m.kid(2, "hoods_a", Class::Accountant, 0x11);            // 5
    m.add(Class::Junction);                           // 6
  });
  EXPECT_DEATH(out_t1f(w, 3), "save_out: ObjId\\(3\\) is not type 0x1F");
  EXPECT_DEATH(out_gang(w, 1), "save_out: ObjId\\(4\\) is not a car: Truck");
  EXPECT_DEATH(out_gang(w, 2),
               "save_out: ObjId\\(5\\) in ObjId\\(2\\) \\(Gang\\).hoods_a is not a hood: class T1A, life state "
               "Some\\(0\\), removed false");
  EXPECT_DEATH(out_road(w, 6), "save_out: ObjId\\(6\\) is not a road vehicle: Junction");
  EXPECT_DEATH(out_object(w, 6), "save_out: ObjId\\(6\\) cannot be a chunk-15 object: Junction");
  EXPECT_DEATH(out_any_hood(w, 3), "save_out: ObjId\\(3\\) \\(Car\\(.*\\)\\) is not a hood class");
  World one = two_gangs();
  // Two gang slots are the minimum, since chunk6 and gang7 are not optional.
  one.gang_slots.pop_back();
  EXPECT_DEATH(to_objects(one), "save_out: the world has 1 gang slots");
}

}  // namespace

namespace {

// Saving looks at the next draw without taking it. Two saves in a row therefore store the same
// number, and the world's generator goes on as if no save had happened.
TEST(ToSave, StoredRandomIsTheNextDrawAndTheGeneratorStays) {
  World w = two_gangs();
  w.rng.state = 0xDEADBEEF;
  auto a = to_save(w, {});
  auto b = to_save(w, {});
  EXPECT_EQ(w.rng.state, 0xDEADBEEFu);
  EXPECT_EQ(a.game.city.stored_random, b.game.city.stored_random);
  sim::core::rng::GameRng probe{0xDEADBEEF};
  EXPECT_EQ(a.game.city.stored_random, probe.next());
  EXPECT_EQ(peek_random(28910), 28910u);  // the one value a load and a save keep
}

TEST(ToSave, PendingGoalsAreWrittenIntoACopyOnly) {
  World w = two_gangs([](Maker& m) {
    ObjId c = m.add(Class::Civilian, 9);
    m.at(c).data.civilian()->base.route = person::Route{};
  });
  w.lists.rows[0] = {3};
  auto& cache = w.objects.goal_cache();
  cache.slots.resize(4);
  // Goal slots are indexed by object id, so slot 3 belongs to the civilian. The live count has to
  // be kept in step with the slot flags by hand here.
  cache.slots[3].live = 1;
  cache.live = 1;
  std::vector<formats::chunks::Chunk> raw(1);
  raw[0].id = 3;
  auto pending = to_save(w, raw);
  EXPECT_EQ(w.objects.goal_cache().live, 1u);
  EXPECT_TRUE(w.objects.goal_cache().pending(3));
  // Copying a world settles its pending goals: the copy starts with a live count of 0. Saving the
  // world with the goal still pending must give the same objects and refs as saving this settled
  // copy, and must leave the original pending.
  World flushed = w;
  EXPECT_EQ(flushed.objects.goal_cache().live, 0u);
  auto done = to_save(flushed, raw);
  EXPECT_EQ(pending.objects, done.objects);
  EXPECT_EQ(pending.refs, done.refs);
  EXPECT_EQ(pending.raw, raw);
}

}  // namespace

namespace {

TEST(ToSave, ReportObjectsCarryTheOrderNumber) {
  namespace rep = formats::save::report;
  World w = two_gangs();
  w.order_serial = 77;
  auto entry = [](std::uint32_t kind, rep::EntryData d) { return rep::Entry{kind, 0, std::move(d)}; };
  // The entry kind decides about the stamp, not the data type: kinds 0 and 7 both carry
  // WithObject, yet only kind 0 gets the 77. The first kind 2 entry has no object, and the save
  // must not create one for it.
  w.game.report.entries = {entry(0, rep::WithObject{}), entry(4, rep::ObjectPlace{}), entry(2, rep::MaybeObject{}),
                           entry(2, rep::MaybeObject{rep::ReportObject{}, 0, {}, {}}), entry(7, rep::WithObject{})};
  auto s = to_save(w, {});
  const auto& e = s.game.report.entries;
  EXPECT_EQ(std::get<rep::WithObject>(e[0].data).object.w_06, 77);
  EXPECT_EQ(std::get<rep::ObjectPlace>(e[1].data).object.w_06, 77);
  EXPECT_FALSE(std::get<rep::MaybeObject>(e[2].data).object);
  EXPECT_EQ(std::get<rep::MaybeObject>(e[3].data).object->w_06, 77);
  EXPECT_EQ(std::get<rep::WithObject>(e[4].data).object.w_06, 0);
  EXPECT_EQ(std::get<rep::WithObject>(w.game.report.entries[0].data).object.w_06, 0);
}

}  // namespace
