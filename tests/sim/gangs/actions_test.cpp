/*
 * Exercises the moves that put a person under a gang or squad and take him off again, the lookups
 * that answer where he belongs, and the copying and clearing of links and flags. Membership is
 * held twice, in the parent's child lists and in the person's owner, with free persons in the
 * world's list rows, and the tests check that the moves treat these together. Lookup results
 * depend on search order, so several tests place one person in two lists at once. Most tests start
 * from the world of gang_world or gang_builder and then bend it into the state they need.
 */
#include "sim/gangs/actions.hpp"

#include <gtest/gtest.h>

#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/people/order_chain.hpp"
#include "sim/gangs/roster_fx.hpp"

namespace {

using namespace roster_fx;
namespace actions = sim::gangs::actions;
using Place = actions::SquadPlace;

// The second attach finds him already in the target list and must not enter him twice.
TEST(Attach, MovesTheMemberOnceAndRecordsTheOwner) {
  Builder b;
  ObjId from = b.add(Class::Gang, 1), to = b.add(Class::Gang, 2), m = b.add(Class::Hood, 3);
  b.own(from, "t1c", m);
  World w = b.world();
  actions::attach(w, m, to, "any");
  actions::attach(w, m, to, "any");
  EXPECT_TRUE(list(w, from, "t1c").empty());
  EXPECT_EQ(list(w, to, "any"), std::vector<ObjId>{m});
  EXPECT_EQ(w.obj(m).owner, (Owner{to, "any"}));
}

// Each case attaches one member and reads the lists it touched, in order.
TEST(Attach, KeepsTheOrderOfTheLists) {
  struct Case {
    const char* what;
    ObjId member;
    std::string_view list;
    std::vector<ObjId> pool, squad;
  };
  const Case cases[] = {
      {"to the end of the list his owner names", POOL_A, "hoods_a", {POOL_B, POOL_A}, {SQUAD_A, SQUAD_B}},
      {"from a squad to the pool's end", SQUAD_A, "hoods_a", {POOL_A, POOL_B, SQUAD_A}, {SQUAD_B}},
      {"a free hood leaves row 5", FREE, "hoods_a", {POOL_A, POOL_B, FREE}, {SQUAD_A, SQUAD_B}},
  };
  for (const auto& c : cases) {
    World w = gang_world();
    actions::attach(w, c.member, GANG, c.list);
    EXPECT_EQ(list(w, GANG, "hoods_a"), c.pool) << c.what;
    EXPECT_EQ(list(w, LT, "hoods_a"), c.squad) << c.what;
    // Row 5 has to be empty only in the case that moves the free hood; the other cases leave him
    // there.
    EXPECT_TRUE(w.lists.rows[5].empty() || c.member != FREE) << c.what;
    // A move changes the lists, so the index has to be marked for rebuilding.
    EXPECT_TRUE(w.index.dirty) << c.what;
  }
}

// Attaching creates the named list when the parent has none. When the list already holds him, he
// keeps his place, other entries stay as they are, even the second SQUAD_A, and he still leaves
// the list his owner named.
TEST(Attach, ANewListGoesAtTheEndAndAListHoldingHimKeepsItsOrder) {
  World w = gang_world();
  actions::attach(w, POOL_B, LT, "vehicles");
  ASSERT_EQ(w.obj(LT).children.back().field, "vehicles");
  EXPECT_EQ(list(w, GANG, "hoods_a"), std::vector<ObjId>{POOL_A});
  // The squad list holds him while his owner names another list.
  World v = gang_world();
  v.obj_mut(LT).children[1].ids.push_back(POOL_A);  // hoods_a: SQUAD_A, SQUAD_B, POOL_A
  v.obj_mut(LT).children[1].ids.push_back(SQUAD_A);
  actions::attach(v, POOL_A, LT, "hoods_a");
  EXPECT_EQ(list(v, LT, "hoods_a"), (std::vector<ObjId>{SQUAD_A, SQUAD_B, POOL_A, SQUAD_A}));
  EXPECT_EQ(list(v, GANG, "hoods_a"), std::vector<ObjId>{POOL_B});
}

TEST(Detach, TakesEveryOccurrenceAndTheFreeRows) {
  World w = gang_world();
  w.obj_mut(GANG).children[2].ids = {POOL_A, POOL_B, POOL_A};  // hoods_a listed twice (a loaded game)
  // The free rows are treated differently from the owner's list: only the first occurrence goes,
  // so the later POOL_A stays in row 4, while the gang's list loses both.
  w.lists.rows[4] = {POOL_A, FREE, POOL_A};
  w.lists.rows[6] = {POOL_A};
  actions::detach(w, POOL_A);
  EXPECT_EQ(list(w, GANG, "hoods_a"), std::vector<ObjId>{POOL_B});
  EXPECT_EQ(w.lists.rows[4], (std::vector<ObjId>{FREE, POOL_A}));
  EXPECT_TRUE(w.lists.rows[6].empty());
  EXPECT_FALSE(w.obj(POOL_A).owner);
  // Without an owner the rows still go.
  actions::detach(w, FREE);
  EXPECT_TRUE(w.lists.rows[5].empty());
}

// With GW12 set he leaves the offers of both gangs, otherwise only those of the gang passed in.
// His owner is cleared either way, although it named the other gang.
TEST(Unlist, TakesTheCandidateOffTheOffersOfOneGangOrAll) {
  for (bool fix : {false, true}) {
    Builder b = gang_builder();
    ObjId other = b.add(Class::Gang, 2000);
    b[other].data.get<Class::Gang>()->gang_index = 1;
    b.own(GANG, "any", FREE);
    b.own(other, "any", FREE);  // his owner names the other gang's offers
    World w = b.world();
    w.faults.set("GW12", fix);
    w.gang_slots.resize(2);
    w.gang_slots[0].gang = GANG;
    w.gang_slots[1].gang = other;
    actions::unlist(w, GANG, FREE);
    EXPECT_TRUE(list(w, GANG, "any").empty());
    EXPECT_EQ(list(w, other, "any").empty(), fix);
    EXPECT_FALSE(w.obj(FREE).owner);
  }
}

TEST(Lookups, GangOfSquadOfAndLieutenants) {
  World w = gang_world();
  // squad_of answers Pool for him, so the gang's own pool is searched before the squads.
  w.obj_mut(LT).children[1].ids.push_back(POOL_A);  // in the pool and in the squad
  struct Case {
    ObjId person;
    std::optional<ObjId> gang;
    Place place;
    bool lieutenant;
  };
  const Case cases[] = {
      {LT, GANG, {}, true},
      {SQUAD_A, GANG, {Place::Kind::Team, LT}, false},
      {LED, GANG, {}, false},  // a gangster's hoods are not searched
      {POOL_A, GANG, {Place::Kind::Pool, 0}, false},
      {FREE, std::nullopt, {}, false},
      {GANG, std::nullopt, {}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(actions::gang_of(w, c.person), c.gang) << c.person;
    // The overload that takes the object list must agree with the one that takes the world.
    EXPECT_EQ(actions::gang_of(w.objects.all(), c.person), c.gang) << c.person;
    EXPECT_EQ(actions::squad_of(w, GANG, c.person), c.place) << c.person;
    EXPECT_EQ(actions::is_lieutenant(w, GANG, c.person), c.lieutenant) << c.person;
  }
  // A second lieutenant in "t1f_b" is searched after those of "t1f_a".
  Builder b = gang_builder();
  ObjId second = b.add(Class::Lieutenant, 3000);
  b.own(GANG, "t1f_b", second);
  b[second].children.push_back(ChildList{"hoods", {SQUAD_A}});
  World v = b.world();
  EXPECT_EQ(actions::squad_of(v, GANG, SQUAD_A), (Place{Place::Kind::Team, LT}));
  EXPECT_TRUE(actions::is_lieutenant(v, GANG, second));
  EXPECT_EQ(actions::gang_index(v, GANG), 0u);
}

TEST(Lookups, GangIndexOfAnotherObjectStops) {
  World w = gang_world();
  EXPECT_DEATH(actions::gang_index(w, LT), "not a gang object");
}

TEST(Links, CopiedAndCleared) {
  World w = gang_world();
  w.obj_mut(SQUAD_A).links = {Link{"+0x2C", {1, 0, 0}, To{LT}}, Link{"+0x48", {0, 0, 0}, To{GANG}},
                              Link{"+0x48", {0, 1, 0}, To{GANG}}, Link{"+0xC0", {0, 0, 0}, To{LT}},
                              Link{"+0xC0", {2, 0, 0}, To{LT}}, Link{"+0x74", {0, 0, 0}, To{GANG}}};
  // The names passed in add to what is copied: +0xC0 comes along, but only its link at index 0,
  // just as +0x48 leaves the one at {0, 1, 0} behind. +0x74 is not asked for and stays out. The
  // source keeps its links.
  EXPECT_EQ(actions::copied_links(w, SQUAD_A, {"+0xC0"}),
            (std::vector<Link>{Link{"+0x2C", {1, 0, 0}, To{LT}}, Link{"+0x48", {0, 0, 0}, To{GANG}},
                               Link{"+0xC0", {0, 0, 0}, To{LT}}}));
  // Clearing goes by name alone, so +0xC0 goes at both of its indices.
  actions::clear_links(w, SQUAD_A, {"+0xC0", "+0x2C"});
  EXPECT_EQ(w.obj(SQUAD_A).links,
            (std::vector<Link>{Link{"+0x48", {0, 0, 0}, To{GANG}}, Link{"+0x48", {0, 1, 0}, To{GANG}},
                               Link{"+0x74", {0, 0, 0}, To{GANG}}}));
}

TEST(ClearLinks, RemovesEveryLinkOfTheNames) {
  std::vector<Link> links = {Link{"+0x70", {}, Null{}}, Link{"+0x9C", {1, 0, 0}, Null{}}, Link{"+0x70", {}, To{3}},
                             Link{"items", {}, Null{}}};
  // This overload works on a bare vector, without a world; the link that is left keeps its index.
  actions::clear_links(links, {"+0x70", "items"});
  EXPECT_EQ(links, (std::vector<Link>{Link{"+0x9C", {1, 0, 0}, Null{}}}));
}

// Bit 0 and bits 13 to 16 are carried over, bits 3, 4 and 19 are set whatever was there, and the
// rest are cleared. From all 22 bits set the result is 0x9E019; from 0 it is 0x80018.
TEST(CopyFlags64, KeepsTheRightBitsOfPersonsOnly) {
  World w = gang_world();
  const std::uint32_t all = 0x3FFFFF;
  sim::people::order_chain::set_flags64(w, SQUAD_A, all);
  actions::copy_flags64(w, SQUAD_A);
  EXPECT_EQ(sim::people::order_chain::flags64(w, SQUAD_A), 1u | (6u << 2) | ((0x1Fu << 13) & 0x1E000u) | (1u << 19));
  sim::people::order_chain::set_flags64(w, POOL_A, 0);
  actions::copy_flags64(w, POOL_A);
  EXPECT_EQ(sim::people::order_chain::flags64(w, POOL_A), 6u << 2 | 1u << 19);
}

}  // namespace
