#include "sim/gangs/member_links.hpp"

#include <gtest/gtest.h>

#include "sim/gangs/roster_fx.hpp"

namespace {

using namespace roster_fx;
namespace ml = sim::gangs::member_links;
using Counts = ml::RepairCounts;

// The roster world after one repair: every back link in place.
World repaired() {
  World w = gang_world();
  ml::gang_fix_member_links(w, GANG);
  return w;
}

TEST(MemberLinks, TheFirstRepairSetsEveryBackLink) {
  World w = gang_world();
  // LT, GANGSTER, SQUAD_A, SQUAD_B, LED, POOL_A, POOL_B: gang links; the
  // lieutenant's people and gangster: lieutenant links.
  EXPECT_EQ(ml::gang_fix_member_links(w, GANG), (Counts{7, 4, 0, 0}));
  EXPECT_EQ(named(w, LED, "+0xC0"), (std::vector<Entry>{{At{0, 0, 0}, To{LT}}}));
  EXPECT_EQ(named(w, POOL_A, "+0x74"), (std::vector<Entry>{{At{0, 0, 0}, To{GANG}}}));
  EXPECT_TRUE(named(w, ACCOUNTANT, "+0x74").empty());  // the staff are not walked
  EXPECT_EQ(ml::gang_fix_member_links(w, GANG), Counts{});
}

TEST(MemberLinks, WrongAndMisplacedLinks) {
  World w = repaired();
  auto& links = w.obj_mut(POOL_A).links;
  links.clear();
  links.push_back(Link{"+0x74", {1, 0, 0}, To{GANG}});  // not at (0, 0, 0): does not count
  links.push_back(Link{"+0x74", {0, 0, 0}, To{LT}});     // the wrong target
  w.obj_mut(POOL_B).links.push_back(Link{"+0x74", {0, 0, 0}, To{LT}});  // behind a correct one: left
  EXPECT_EQ(ml::gang_fix_member_links(w, GANG), (Counts{1, 0, 0, 0}));
  EXPECT_EQ(named(w, POOL_A, "+0x74"), (std::vector<Entry>{{At{1, 0, 0}, To{GANG}}, {At{0, 0, 0}, To{GANG}}}));
  EXPECT_EQ(named(w, POOL_B, "+0x74").size(), 2u);
}

TEST(MemberLinks, OnlyTheFirstListsLieutenantsGetTheirLinks) {
  Builder b = gang_builder();
  ObjId second = b.add(Class::Lieutenant, 3000);
  ObjId hood = b.add(Class::Hood, 3001);
  b.own(GANG, "t1f_b", second);
  b.own(second, "hoods", hood);
  World w = b.world();
  ml::gang_fix_member_links(w, GANG);
  EXPECT_TRUE(named(w, hood, "+0xC0").empty());
  EXPECT_EQ(named(w, hood, "+0x74"), (std::vector<Entry>{{At{0, 0, 0}, To{GANG}}}));
}

TEST(MemberLinks, InactivePeopleAreRetired) {
  World w = repaired();
  w.obj_mut(GANGSTER).data.actor()->bits_24b = 3;
  w.obj_mut(POOL_B).data.actor()->bits_24b = 1;
  w.obj_mut(GANG).children.push_back(ChildList{"any", {FREE}});
  w.obj_mut(FREE).data.actor()->bits_24b = 2;
  EXPECT_EQ(ml::gang_fix_member_links(w, GANG), (Counts{0, 0, 3, 1}));
  // The gangster's hood went to the pool's end before he was retired.
  EXPECT_EQ(list(w, GANG, "hoods_a"), (std::vector<ObjId>{POOL_A, LED}));
  EXPECT_TRUE(list(w, LT, "type1c").empty());
  EXPECT_TRUE(named(w, LED, "+0xC0").empty());
  EXPECT_TRUE(named(w, FREE, "+0x74").empty());  // offers get no links
  EXPECT_EQ(w.lists.rows[11], (std::vector<ObjId>{GANGSTER, FREE, POOL_B}));
}

TEST(MemberLinks, AnInactiveLieutenantReleasesHisSquad) {
  World w = repaired();
  w.obj_mut(LT).data.actor()->bits_24b = 3;
  const std::size_t before = w.objects.size();
  EXPECT_EQ(ml::gang_fix_member_links(w, GANG), (Counts{0, 0, 1, 1}));
  const ObjId converted = static_cast<ObjId>(before);
  EXPECT_EQ(list(w, GANG, "hoods_a"), (std::vector<ObjId>{POOL_A, POOL_B, SQUAD_A, SQUAD_B, LED, converted}));
  EXPECT_TRUE(list(w, GANG, "t1f_a").empty());
}

TEST(MemberLinks, RemovedObjectsInAListAreSkipped) {
  World w = gang_world();
  w.dead.insert(POOL_A);
  ml::gang_fix_member_links(w, GANG);
  EXPECT_TRUE(named(w, POOL_A, "+0x74").empty());
}

}  // namespace
