/*
 * Checks three weekly upkeep steps: officers' hostility drifting towards the chief's, guard posts
 * freed of officers out of action, and queued orders cleared of their steps. The steps change the
 * world in place, starting from w.lists.police, and return false when that is not set. The objects
 * cover squads, their members and the free list, as the steps must reach people at different
 * depths.
 */
#include "sim/law/police_week/upkeep.hpp"

#include <gtest/gtest.h>

#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/support/city_fx.hpp"

namespace {

using namespace fix_fx;
namespace pw = sim::law::police_week;
namespace p = formats::save::objects::person;

TEST(HostilityDrift, AQuarterTowardsTheChiefForTheUsedColumns) {
  struct Case {
    std::size_t gangs;
    std::size_t moved;  // columns 0 to moved - 1 drift
  };
  // One gang is a case of its own and moves four columns. From two gangs on, the number of columns
  // equals the number of gangs.
  for (const Case c : {Case{1, 4}, Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{5, 5}, Case{8, 8}}) {
    Builder b;
    const ObjId police = b.add(Class::PoliceHead, 1);
    const ObjId squad = b.add(Class::PoliceSquad, 2);
    const ObjId member = b.add(Class::Policeman, 3);
    const ObjId cop = b.add(Class::Policeman, 4);
    const ObjId odd = b.add(Class::Civilian, 5);
    b.own(police, "type12.1", squad);
    b.own(squad, "members", member);
    b.own(police, "type11", cop);
    b.own(police, "type11", odd);
    // The gap of 240 between 250 and 10 closes by a quarter: 10 + 240 / 4 = 70. Columns past the
    // used ones stay at 10.
    b[police].data.actor()->hostility.v.fill(250);
    b[police].data.get<Class::PoliceHead>()->pos = {7, 8, 48, 48};
    for (const ObjId id : {squad, member, cop, odd}) b[id].data.actor()->hostility.v.fill(10);
    World w = b.world();
    const World city = city_fx::city_of(4, 3);
    w.game.city = city.game.city;
    w.gang_slots.resize(c.gangs);
    w.lists.police = police;
    ASSERT_TRUE(pw::police_hostility_drift(w));
    for (const ObjId id : {squad, member, cop})
      for (std::size_t g = 0; g < 8; ++g)
        EXPECT_EQ(w.obj(id).data.actor()->hostility[g], g < c.moved ? 70 : 10) << c.gangs << " gangs, column " << g;
    // He stands in the free list like the policeman, but a civilian does not drift.
    EXPECT_EQ(w.obj(odd).data.actor()->hostility[0], 10);
    EXPECT_EQ(w.obj(police).data.actor()->base.pos, (formats::save::objects::Pos{7, 8, 48, 48}));
  }
  World empty;
  EXPECT_FALSE(pw::police_hostility_drift(empty));
}

// A link's place reads as guard list, record and position within the record. Dropping a dead
// officer closes the gap: the one at {12, 3, 2} moves up to {12, 3, 1}, while the living officer
// in front keeps his place.
TEST(DeadTileEntries, OfficersOutOfActionLeaveTheirPostsInGuardLists) {
  Builder b;
  const ObjId police = b.add(Class::PoliceHead, 1);
  const ObjId alive = b.add(Class::Policeman, 2);
  const ObjId dead = b.add(Class::Policeman, 3, 2);
  const ObjId removed = b.add(Class::Policeman, 4, 2);
  const ObjId later = b.add(Class::Policeman, 5);
  b.link(police, "items.+8", To{dead}, {11, 0, 0});     // list 11 is no guard list
  b.link(police, "items.+8", To{alive}, {12, 3, 0});
  b.link(police, "items.+8", To{dead}, {12, 3, 1});
  b.link(police, "items.+8", To{later}, {12, 3, 2});
  b.link(police, "items.+8", To{removed}, {13, 0, 0});  // its store slot is marked dead
  // The same dead officer under another field. The cleaning is limited to guard list links, so
  // this one has to survive.
  b.link(police, "+0x70", To{dead});
  World w = b.world({removed});
  w.lists.police = police;
  ASSERT_TRUE(pw::drop_dead_tile_entries(w));
  std::vector<std::pair<std::array<std::uint32_t, 3>, ObjId>> left;
  for (const auto& l : w.obj(police).links) left.emplace_back(l.at, *l.target.to());
  // The dead officer is gone from list 12 alone. List 11, the removed officer in list 13 and the
  // +0x70 link, whose place is all zeros, are left as they were, and the links keep their order.
  EXPECT_EQ(left, (std::vector<std::pair<std::array<std::uint32_t, 3>, ObjId>>{{{11, 0, 0}, dead},
                                                                              {{12, 3, 0}, alive},
                                                                              {{12, 3, 1}, later},
                                                                              {{13, 0, 0}, removed},
                                                                              {{0, 0, 0}, dead}}));
  World none;
  EXPECT_FALSE(pw::drop_dead_tile_entries(none));
}

// The orders themselves stay in the queue, three before and three after, and just their steps are
// emptied. The same goes for a policeman on the free list, who has a single order.
TEST(PoliceProcessing, QueuedOrdersLoseTheirSteps) {
  Builder b;
  const ObjId police = b.add(Class::PoliceHead, 1);
  const ObjId busy = b.add(Class::PoliceSquad, 2);
  const ObjId idle = b.add(Class::PoliceSquad, 3);
  const ObjId cop = b.add(Class::Policeman, 4);
  b.own(police, "type12.3", busy);
  b.own(police, "type12.4", idle);
  b.own(police, "type11", cop);
  auto& queue = b[busy].data.get<Class::PoliceSquad>()->base.routes;
  queue.resize(3);
  for (auto& r : queue) r.steps.resize(2);
  b[busy].data.part<p::Person>()->route = p::Route{};
  b[busy].data.part<p::Person>()->route->steps.resize(4);
  b[cop].data.get<Class::Policeman>()->routes.resize(1);
  b[cop].data.get<Class::Policeman>()->routes[0].steps.resize(1);
  World w = b.world();
  w.lists.police = police;
  // A full copy to compare with, since the step works on w itself. The squad without orders must
  // come out equal to it.
  const World before = w;
  ASSERT_TRUE(pw::police_week_processing(w));
  const auto& after = w.obj(busy).data.get<Class::PoliceSquad>()->base;
  ASSERT_EQ(after.routes.size(), 3u);
  for (const auto& r : after.routes) EXPECT_TRUE(r.steps.empty());
  EXPECT_EQ(after.base.base.route->steps.size(), 4u);  // the current order keeps them
  EXPECT_EQ(w.obj(idle), before.obj(idle));
  EXPECT_TRUE(w.obj(cop).data.get<Class::Policeman>()->routes[0].steps.empty());
  World none;
  EXPECT_FALSE(pw::police_week_processing(none));
}

}  // namespace
