/*
 * Checks the repair of what people point at by building tiny worlds, running one repair function
 * on them and comparing both the surviving links and the counters. A Builder first collects
 * objects, links and child lists; world() then turns them into a World, and the ids passed to
 * world() become removed slots. The life value given to add is 0 for alive, 1 for dead and 3 for
 * replaced, and a replaced person is followed through his game id to whoever holds it now. Links
 * are compared by field name and position, so a list that closes its gaps and one that keeps them
 * are different results.
 */
#include "sim/lifecycle/fix_refs_people.hpp"

#include <gtest/gtest.h>

#include "fix_refs_fx.hpp"
#include "sim/map/gang_bits/seen_tags.hpp"
#include "sim/people/actor_message.hpp"

namespace {

using namespace fix_fx;
using sim::lifecycle::fix_refs_people::PersonFixCounts;
namespace people = sim::lifecycle::fix_refs_people;

// A dropped entry lets the next one slide into its place, and the walk then moves on without
// testing that one. The expectations pin this down, so a loop that looks at the same position
// again would fail here.
TEST(ActorFix, SeenListStepsPastTheEntryThatMovesIntoPlace) {
  // A and B dead; C dead in the first case, alive in the second.
  for (std::uint8_t c_life : {1, 0}) {
    SCOPED_TRACE(int(c_life));
    Builder b;
    ObjId p = b.add(Class::Civilian, 1);
    ObjId a = b.add(Class::Civilian, 2, 1), bb = b.add(Class::Civilian, 3, 1), c = b.add(Class::Civilian, 4, c_life);
    // Pushed as C, A, B but numbered 2, 0, 1: the walk goes by the position number. In push order
    // the survivor of the first case would be A instead of B.
    b.link(p, "+0x2C", To{c}, {0, 2, 0});
    b.link(p, "+0x2C", To{a}, {0, 0, 0});
    b.link(p, "+0x2C", To{bb}, {0, 1, 0});
    World w = b.world();
    // Entry tags 1, 2, 3 in the low bits; high bits 1, 0, 1.
    sim::people::actor_message::set_tag(w, p, 0b11'10'01);
    sim::map::gang_bits::set_seen_tags_hi(w, p, 0b101);
    PersonFixCounts k;
    people::actor_fix(w, p, k);
    if (c_life == 1) {
      // Position 0 drops A and B slides in; position 1 is now C, who is dropped too. B is dead yet
      // stays, and his tag 2 and high bit 0 move down to place 0 with him.
      EXPECT_EQ(targets(w, p, "+0x2C"), std::vector<ObjId>{bb});
      EXPECT_EQ(sim::people::actor_message::tag(w, p), 0b10);
      EXPECT_EQ(sim::map::gang_bits::seen_tags_hi(w, p), 0);
      EXPECT_EQ(k.seen_dropped, 2u);
    } else {
      // C is alive at position 1, so A is the single loss. B keeps tag 2 and C tag 3, packed as 11
      // 10, while C's high bit moves from bit 2 to bit 1.
      EXPECT_EQ(named(w, p, "+0x2C"), (std::vector<Entry>{{{0, 0, 0}, To{bb}}, {{0, 1, 0}, To{c}}}));
      EXPECT_EQ(sim::people::actor_message::tag(w, p), 0b11'10);
      EXPECT_EQ(sim::map::gang_bits::seen_tags_hi(w, p), 0b10);
      EXPECT_EQ(k.seen_dropped, 1u);
    }
  }
}

// A replaced person who still holds his game id is his own successor: his
// seen entry goes (the successor is not alive), his "+0x48" link stays.
TEST(ActorFix, AReplacedPersonStillHoldingHisIdIsDroppedFromSeenButKeptAsAlarm) {
  Builder b;
  ObjId p = b.add(Class::Civilian, 1);
  ObjId t = b.add(Class::Civilian, 2, 3);  // replaced, but still the holder of 2
  // searched limits whom a game id lookup can find. With t in it, id 2 leads back to t himself.
  b.searched = {p, t};
  b.link(p, "+0x2C", To{t}, {0, 0, 0});
  b.link(p, "+0x48", To{t});
  // A nonzero start value, so that the reset to 0 is visible. The kind is cleared even though the
  // "+0x48" link stays.
  b[p].data.actor()->message_kind = 9;
  World w = b.world();
  PersonFixCounts k;
  people::actor_fix(w, p, k);
  EXPECT_EQ(k.seen_dropped, 1u);
  EXPECT_TRUE(targets(w, p, "+0x2C").empty());
  EXPECT_EQ(targets(w, p, "+0x48"), std::vector<ObjId>{t});
  // The successor is the same object the link already names, so this counts neither as a move nor
  // as a clearing.
  EXPECT_EQ(k.links_moved + k.links_cleared, 0u);
  EXPECT_EQ(w.obj(p).data.actor()->message_kind, 0);
}

// The three rules on one link, by the target's state.
TEST(SingleLinkRules, Table) {
  // Strict and Forced are the same function, fix_strict, with its flag off and on. The flag makes
  // a living target count only if his game id leads back to him.
  enum Rule { Strict, Forced, Lenient, Follow };
  // Who owns id 5 decides most states. Dead and ReplacedNoHeir get id 50, which nobody else has,
  // while the others share id 5 with the heir.
  enum Target { Live, LiveNotHolder, LiveNoId, Dead, DeadWithHeir, Replaced, ReplacedNoHeir, Removed };
  struct Case {
    Rule rule;
    Target target;
    const char* want;  // "keep", "heir" or "clear"
  };
  // The rules differ mainly on the dead: Strict moves on to an heir, Lenient clears even when
  // there is one, and Follow leaves the link alone. Removed has an heir under id 5 as well, yet no
  // rule moves the link to him.
  const Case cases[] = {
      {Strict, Live, "keep"},      {Strict, Dead, "clear"},          {Strict, DeadWithHeir, "heir"},
      {Strict, Replaced, "heir"},  {Strict, Removed, "clear"},       {Forced, LiveNotHolder, "heir"},
      {Forced, LiveNoId, "clear"}, {Forced, Live, "keep"},           {Lenient, Live, "keep"},
      {Lenient, Dead, "clear"},    {Lenient, DeadWithHeir, "clear"}, {Lenient, Replaced, "heir"},
      {Lenient, Removed, "clear"}, {Lenient, ReplacedNoHeir, "clear"}, {Follow, Dead, "keep"},
      {Follow, Removed, "keep"},   {Follow, Replaced, "heir"},       {Follow, ReplacedNoHeir, "clear"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "rule " << k.rule << " target " << k.target);
    Builder b;
    ObjId p = b.add(Class::Hood, 1);
    std::uint8_t life = k.target == Dead || k.target == DeadWithHeir ? 1
                        : k.target == Replaced || k.target == ReplacedNoHeir ? 3 : 0;
    ObjId t = b.add(Class::Hood, k.target == ReplacedNoHeir || k.target == Dead ? 50 : 5, life);
    ObjId heir = b.add(Class::Hood, 5);
    if (k.target == LiveNoId) b[t].game_id.reset();
    // Leaving t out makes the lookup of id 5 find the heir. LiveNotHolder depends on this: t is
    // alive, but his number belongs to someone else.
    b.searched = std::vector<ObjId>{p, heir};
    if (k.target == Live || k.target == LiveNoId) b.searched->push_back(t);
    b.link(p, "+0x78", To{t});
    World w = b.world(k.target == Removed ? std::initializer_list<ObjId>{t} : std::initializer_list<ObjId>{});
    if (k.target == Live) {
      // Both t and the heir carry id 5, and t must be the one found. With the heir found first,
      // the Forced row for Live would move the link instead of keeping it. The index has to be
      // rebuilt after the row is changed.
      w.lists.rows[15] = {p, t, heir};
      w.reindex();
    }
    PersonFixCounts c;
    switch (k.rule) {
      case Strict: people::fix_strict(w, p, "+0x78", false, c); break;
      case Forced: people::fix_strict(w, p, "+0x78", true, c); break;
      case Lenient: people::fix_lenient(w, p, "+0x78", c); break;
      case Follow: people::fix_follow_replaced(w, p, "+0x78", c); break;
    }
    std::string want = k.want;
    auto now = targets(w, p, "+0x78");
    if (want == "keep") { EXPECT_EQ(now, std::vector<ObjId>{t}); }
    if (want == "heir") { EXPECT_EQ(now, std::vector<ObjId>{heir}); }
    // Looks at named rather than targets, because a cleared link must be gone altogether and not
    // left behind as a Null entry.
    if (want == "clear") { EXPECT_TRUE(named(w, p, "+0x78").empty()); }
    EXPECT_EQ(c.links_moved, want == "heir" ? 1u : 0u);
    EXPECT_EQ(c.links_cleared, want == "clear" ? 1u : 0u);
  }
}

// The dead person's pair goes and the replaced person's pair is taken out and appended for his
// heir. Payments 10, 11, 12 therefore end as 12, 11.
TEST(PairsFix, AMovedPairGoesToTheEnd) {
  Builder b;
  ObjId lawyer = b.add(Class::Lawyer, 1);
  ObjId dead = b.add(Class::Civilian, 2, 1);
  ObjId replaced = b.add(Class::Civilian, 3, 3), heir = b.add(Class::Civilian, 3);
  ObjId live = b.add(Class::Civilian, 4);
  auto& pairs = b[lawyer].data.get<Class::Lawyer>()->pairs;
  pairs = {{10, 0}, {11, 0}, {12, 0}};
  // The first position number of a link is the index into pairs, so records and links have to be
  // shifted together or a payment would end up with the wrong person.
  b.link(lawyer, "pairs.+4", To{dead}, {0, 0, 0});
  b.link(lawyer, "pairs.+4", To{replaced}, {1, 0, 0});
  b.link(lawyer, "pairs.+4", To{live}, {2, 0, 0});
  World w = b.world();
  PersonFixCounts c;
  people::pairs_fix(w, lawyer, c);
  const auto& now = w.obj(lawyer).data.get<Class::Lawyer>()->pairs;
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(now[0].payment, 12u);
  EXPECT_EQ(now[1].payment, 11u);
  EXPECT_EQ(named(w, lawyer, "pairs.+4"), (std::vector<Entry>{{{0, 0, 0}, To{live}}, {{1, 0, 0}, To{heir}}}));
  EXPECT_EQ(c.ids_removed, 1u);
  EXPECT_EQ(c.ids_added, 1u);
}

TEST(LeaderFix, CaseLinkMovesToTheHeldEventOfTheSameNumberOrGoes) {
  for (bool with_lead : {true, false}) {
    SCOPED_TRACE(with_lead);
    Builder b;
    ObjId police = b.add(Class::PoliceHead, 1);
    ObjId leader = b.add(Class::PoliceSquad, 2);
    // Two events with the same number 70, of which the police head's list holds just one. The
    // leader starts out pointing at the other.
    ObjId old_event = b.add(Class::CrimeEvent, 70), held = b.add(Class::CrimeEvent, 70);
    b.own(police, "events", held);
    b.link(leader, "+0xC0", To{old_event});
    // This link is what leads the repair to the head whose events are searched. Without it the
    // case link is cleared, although the police head still holds event 70.
    if (with_lead) b.link(leader, "+0x8C", To{police});
    World w = b.world();
    w.lists.police = police;
    PersonFixCounts c;
    people::leader_fix(w, leader, "+0xBC", "+0xC0", c);
    if (with_lead) {
      EXPECT_EQ(targets(w, leader, "+0xC0"), std::vector<ObjId>{held});
      EXPECT_EQ(c.links_moved, 1u);
    } else {
      EXPECT_TRUE(named(w, leader, "+0xC0").empty());
      EXPECT_EQ(c.links_cleared, 1u);
    }
  }
}

TEST(CivilianFix, ARouteToARemovedPersonGoesWithEveryRouteLink) {
  Builder b;
  ObjId p = b.add(Class::Civilian, 1);
  ObjId t = b.add(Class::Civilian, 2);
  b[p].data.part<formats::save::objects::person::Person>()->route.emplace();
  b.link(p, "route.step", To{t}, {0, 3, 0});
  b.link(p, "+0x48", Null{});
  // Links whose names start with "route." go together with the route record. "routes_88.step"
  // shares the first letters but belongs to another list, so a prefix test without the dot would
  // take it too.
  b.link(p, "route.+0x1C", To{t});
  b.link(p, "routes_88.step", Null{});  // not a link of the current route
  World w = b.world({t});
  PersonFixCounts c;
  people::civilian_fix(w, p, c);
  EXPECT_FALSE(w.obj(p).data.part<formats::save::objects::person::Person>()->route);
  std::vector<Link> want = {Link{"+0x48", {0, 0, 0}, Null{}}, Link{"routes_88.step", {0, 0, 0}, Null{}}};
  EXPECT_EQ(w.obj(p).links, want);
  EXPECT_EQ(c.routes_dropped, 1u);
}

TEST(Slot54, LeavesVehiclesEventsAndRemovedSlotsUncounted) {
  Builder b;
  ObjId car = b.add(Class::Car, 1), event = b.add(Class::CrimeEvent, 2), gone = b.add(Class::Hood, 3);
  World w = b.world({gone});
  PersonFixCounts c;
  // Id 99 lies past the end of the objects, so slot54 must check the range before it looks at the
  // slot.
  for (ObjId id : {car, event, gone, ObjId{99}}) people::slot54(w, id, c);
  EXPECT_EQ(c, PersonFixCounts{});
}

// A person who is already finished counts again when another list names him, so the hood is
// visited twice. A person still being walked is not entered again, which is what ends the cycle.
TEST(Slot54, AnOwnershipCycleIsWalkedOnceAroundAndPeopleInTwoListsTwice) {
  Builder b;
  ObjId lt = b.add(Class::Lieutenant, 1), gangster = b.add(Class::Gangster, 2), hood = b.add(Class::Hood, 3);
  b.own(lt, "type1c", gangster);
  b.own(gangster, "hoods", hood);
  b.own(lt, "hoods_a", hood);
  b[gangster].children.push_back(ChildList{"hoods", {lt}});  // back to the lieutenant
  // The shortest cycle, a lieutenant listed under himself, next to the longer one through the
  // gangster.
  b[lt].children.push_back(ChildList{"hoods_b", {lt}});
  World w = b.world();
  PersonFixCounts c;
  people::slot54(w, lt, c);
  // lt; its hood (hoods_a); gangster and his hood; lt is not entered again.
  EXPECT_EQ(c.visited, 4u);
}

// ---- routes and messages ----

TEST(RouteListDropDead, ADroppedRouteTakesItsLinksAndLaterRoutesCloseUp) {
  Builder b;
  ObjId h = b.add(Class::Hood, 1);
  ObjId live = b.add(Class::Hood, 2), gone = b.add(Class::Hood, 3);
  ObjId replaced = b.add(Class::Hood, 4, 3), heir = b.add(Class::Hood, 4);
  auto& routes = b[h].data.part<formats::save::objects::person::HoodBase>()->routes;
  routes.resize(4);
  // Numbers the records 0 to 3, so that the survivors can be told apart after the list closes up.
  for (std::size_t i = 0; i < 4; ++i) routes[i].head.order_id = static_cast<std::int16_t>(i);
  b.link(h, "routes_88.+0x1C", To{live}, {0, 0, 0});
  b.link(h, "routes_88.step", To{gone}, {0, 0, 0});  // steps are not looked at
  // Route 0 survives because its "+0x1C" target is alive; route 1 is the reverse case and goes in
  // spite of its living step.
  b.link(h, "routes_88.+0x1C", To{gone}, {1, 0, 0});
  b.link(h, "routes_88.step", To{live}, {1, 0, 0});
  b.link(h, "routes_88.step", To{live}, {2, 1, 0});
  b.link(h, "routes_88.+0x1C", To{replaced}, {3, 0, 0});
  // Route 2 has no target link.
  World w = b.world({gone});
  PersonFixCounts c;
  people::route_list_drop_dead(w, h, people::ROUTES_88, c);
  const auto& now = w.obj(h).data.part<formats::save::objects::person::HoodBase>()->routes;
  ASSERT_EQ(now.size(), 3u);
  EXPECT_EQ(now[1].head.order_id, 2);
  // Just the first number, the route index, moves down: the step at {2, 1, 0} becomes {1, 1, 0}.
  // Route 3 becomes route 2 and its target is now the heir.
  std::vector<Link> want = {Link{"routes_88.+0x1C", {0, 0, 0}, To{live}}, Link{"routes_88.step", {0, 0, 0}, To{gone}},
                            Link{"routes_88.step", {1, 1, 0}, To{live}},
                            Link{"routes_88.+0x1C", {2, 0, 0}, To{heir}}};
  EXPECT_EQ(w.obj(h).links, want);
  EXPECT_EQ(c.routes_dropped, 1u);
  EXPECT_EQ(c.route_targets_moved, 1u);
}

TEST(RouteListDropDead, ACivilianIsOnlyMarkedWritten) {
  Builder b;
  ObjId p = b.add(Class::Civilian, 1);
  World w = b.world();
  auto before = w.obj(p);
  auto writes = w.objects.write_count(p);
  PersonFixCounts c;
  people::route_list_drop_dead(w, p, people::ROUTES_88, c);
  EXPECT_EQ(w.obj(p), before);
  // The object compares equal, but the write itself is part of the expected behaviour, so an early
  // return before touching the object would fail here.
  EXPECT_EQ(w.objects.write_count(p), writes + 1);
}

TEST(Messages, QueueAndStacks) {
  Builder b;
  ObjId cop = b.add(Class::PoliceSquad, 1);
  ObjId live = b.add(Class::Civilian, 2), dead = b.add(Class::Civilian, 3, 1);
  ObjId replaced = b.add(Class::Civilian, 4, 3), heir = b.add(Class::Civilian, 4);
  ObjId removed = b.add(Class::Gangster, 5);
  b.link(cop, "patrol.msgq", Null{}, {0, 0, 0});
  b.link(cop, "patrol.msgq", To{replaced}, {1, 0, 0});
  b.link(cop, "patrol.msgq", To{live}, {2, 0, 0});
  b.link(cop, "patrol.msgq", To{dead}, {3, 0, 0});
  World w = b.world({removed});
  PersonFixCounts c;
  people::msgq_drop_dead(w, cop, c);
  // Unlike the seen list, the queue keeps its gaps: the survivors stay at 1 and 2. The Null entry
  // counts as dropped along with the dead sender.
  EXPECT_EQ(named(w, cop, "patrol.msgq"), (std::vector<Entry>{{{1, 0, 0}, To{heir}}, {{2, 0, 0}, To{live}}}));
  EXPECT_EQ(c.messages_dropped, 2u);
  EXPECT_EQ(c.messages_moved, 1u);

  people::MessageStacks stacks = {
      {cop, {{replaced, 7}, {dead, 8}}}, {live, {{dead, 1}}}, {removed, {{dead, 2}}}, {dead, {}}};
  auto k = people::gangster_msgs_week_fix(w, stacks);
  // An owner whose stack is or becomes empty loses his entry, as live and dead do here. The stack
  // of a removed owner is left as it is and its message is not counted.
  EXPECT_EQ(stacks, (people::MessageStacks{{cop, {{heir, 7}}}, {removed, {{dead, 2}}}}));
  EXPECT_EQ(k.messages_dropped, 2u);
  EXPECT_EQ(k.messages_moved, 1u);
  // Counts stacks actually freed: live lost his in the step before, so three owners give 2.
  EXPECT_EQ(people::gangster_msgs_week_free({removed, live, cop}, stacks), 2u);
  EXPECT_TRUE(stacks.empty());
}

TEST(Messages, OwnersWhoseStacksAreFreed) {
  Builder b;
  ObjId gang = b.add(Class::Gang, 1), other = b.add(Class::Gang, 2);
  ObjId lt = b.add(Class::Lieutenant, 3), stray = b.add(Class::Lieutenant, 4);
  ObjId member = b.add(Class::Gangster, 5), due = b.add(Class::Gangster, 6), not_due = b.add(Class::Gangster, 7);
  ObjId gone = b.add(Class::Gangster, 8, 2);
  b.own(gang, "t1f_a", lt);
  b.own(lt, "type1c", member);
  b.own(gang, "t1f_b", stray);
  // The stray is listed under the first gang but names the other as owner. That mismatch keeps him
  // out, and the slot of the other gang does not pick him up either, since its own lists do not
  // name him.
  b[stray].owner = Owner{other, "t1f_b"};
  b.own(stray, "type1c", not_due);
  for (ObjId g : {due, not_due, gone}) b.own(gang, "t1c", g);
  b[not_due].owner = Owner{gang, "t1c"};
  // A gangster directly under the gang needs this flag, while member gets in through his
  // lieutenant without it. The flag does not help gone, whose life value is 2.
  b[due].data.get<Class::Gangster>()->squad_flags = 1;
  b[gone].data.get<Class::Gangster>()->squad_flags = 1;
  World w = b.world();
  w.gang_slots.resize(2);
  w.gang_slots[0].gang = gang;
  w.gang_slots[1].gang = other;
  EXPECT_EQ(people::gangster_msgs_week_owners_of(w, 0), (std::vector<ObjId>{lt, member, due}));
  EXPECT_EQ(people::gangster_msgs_week_owners(w), (std::vector<ObjId>{lt, member, due}));
  w.obj_mut(gang).data.get<Class::Gang>()->out_of_game = 1;
  EXPECT_TRUE(people::gangster_msgs_week_owners_of(w, 0).empty());
  // A slot that names something other than a gang breaks an invariant, and the process is expected
  // to abort instead of returning an empty list.
  w.gang_slots[1].gang = lt;
  EXPECT_DEATH(people::gangster_msgs_week_owners_of(w, 1),
               "internal error: entered unreachable code: gang slot holds a gang");
}

}  // namespace
