/*
 * Exercises the weekly reference repair, both as a whole through week_fix_references and step by
 * step through the functions for id lists, gangs, police, FBI and crime events. Tests fill a
 * Builder, turn it into a World, and then set what lives outside the objects, such as lists, gang
 * slots, court cases and the police pool, before running a repair. A reference to someone gone is
 * moved to the holder of the same game id, cleared or dropped, depending on the field. The
 * returned counters are checked beside the world, and write counts or random draws where doing
 * nothing is part of the rule.
 */
#include "sim/lifecycle/fix_refs.hpp"

#include <gtest/gtest.h>

#include "fix_refs_fx.hpp"
#include "sim/law/court_week/case_verdict.hpp"
#include "sim/people/order_chain.hpp"

namespace {

using namespace fix_fx;
using sim::lifecycle::fix_refs::FixCounts;

// ---- driver ----

TEST(WeekFixReferences, MostWantedKeepsItsPlacesUntilOneEntryIsGone) {
  Builder b;
  ObjId a = b.add(Class::Hood, 1), c = b.add(Class::Hood, 2), d = b.add(Class::Hood, 3);
  World w = b.world();
  // Positions 5, 9 and 12 leave gaps on purpose. As long as everyone is there, the list is not
  // rebuilt and the gaps stay.
  w.game_links.push(Link{"g_1e4", {5, 0, 0}, To{a}});
  w.game_links.push(Link{"other", {0, 0, 0}, Null{}});
  w.game_links.push(Link{"g_1e4", {9, 0, 0}, To{c}});
  w.game_links.push(Link{"g_1e4", {12, 0, 0}, To{d}});
  auto before = w.game_links.links();
  sim::lifecycle::fix_refs::week_fix_references(w);
  EXPECT_EQ(w.game_links.links(), before);

  // This is enough to make the entry for c count as gone, which triggers the rebuild.
  w.obj_mut(c).data.actor()->bits_24b = 1;
  sim::lifecycle::fix_refs::week_fix_references(w);
  // A rebuild takes out all "g_1e4" links and appends the survivors behind the other names,
  // numbered from 0. Positions 5 and 12 become 0 and 1.
  std::vector<Link> want = {Link{"other", {0, 0, 0}, Null{}}, Link{"g_1e4", {0, 0, 0}, To{a}},
                            Link{"g_1e4", {1, 0, 0}, To{d}}};
  EXPECT_EQ(w.game_links.links(), want);
}

TEST(WeekFixReferences, ADeadMayorIsClearedALivingOneRepaired) {
  for (std::uint8_t life : {0, 1}) {
    Builder b;
    ObjId mayor = b.add(Class::Mayor, 7, life);
    World w = b.world();
    w.lists.mayor = mayor;
    auto c = sim::lifecycle::fix_refs::week_fix_references(w);
    // A dead mayor is taken off the list before the repair of people, so he adds no visit; a
    // living one stays and is visited once.
    EXPECT_EQ(c.mayor_cleared, life != 0);
    EXPECT_EQ(w.lists.mayor.has_value(), life == 0);
    EXPECT_EQ(c.people.visited, life == 0 ? 1u : 0u);
  }
}

TEST(WeekFixReferences, WorldListsAreRepairedInTheirOrderTwiceWhereListedTwice) {
  Builder b;
  ObjId x = b.add(Class::Civilian, 1);
  ObjId y = b.add(Class::Civilian, 2);
  ObjId car = b.add(Class::Car, 3);
  World w = b.world();
  w.lists.rows[8] = {x};
  w.lists.rows[1] = {y, x};
  w.lists.rows[5] = {car};
  w.lists.rows[0] = {y};  // not a repaired row
  auto c = sim::lifecycle::fix_refs::week_fix_references(w);
  // Rows 1 and 8 give three visits, with x counted in both. The car in row 5 adds none, and y in
  // row 0 would make it four if that row were repaired.
  EXPECT_EQ(c.people.visited, 3u);
  EXPECT_EQ(w.lists.rows[1], (std::vector<ObjId>{y, x}));
}

// A city of every repaired holder with dead, replaced and removed people:
// the first run repairs each list, a second one finds nothing left to do.
TEST(WeekFixReferences, AHandMadeCityIsRepairedOnceAndThenLeftAlone) {
  Builder b;
  ObjId gang = b.add(Class::Gang, 1000);
  ObjId lt = b.add(Class::Lieutenant, 1), hood = b.add(Class::Hood, 2), dead_hood = b.add(Class::Hood, 3, 1);
  ObjId replaced = b.add(Class::Hood, 4, 3), heir = b.add(Class::Hood, 4);
  ObjId removed = b.add(Class::Hood, 5);
  b.own(gang, "t1f_a", lt);
  b.own(lt, "hoods_a", hood);
  b.own(gang, "any", replaced);
  b.own(gang, "any", dead_hood);
  b.link(hood, "+0x78", To{replaced});
  // Points at the same dead hood as other links do, but this field keeps a dead target, as the
  // check after the first run shows.
  b.link(hood, "+0xC0", To{dead_hood});
  b.link(lt, "+0xA4", To{removed});
  ObjId police = b.add(Class::PoliceHead, 2000), fbi = b.add(Class::FbiHead, 2001);
  ObjId cop = b.add(Class::Policeman, 6), dead_cop = b.add(Class::Policeman, 7, 1);
  b.own(police, "type11", cop);
  b.own(police, "type11", dead_cop);
  // The removed person sits in front of the living hood, so the repair has to drop the first entry
  // and move the second down to position 0.
  b.link(cop, "+0x2C", To{removed}, {0, 0, 0});
  b.link(cop, "+0x2C", To{hood}, {0, 1, 0});
  ObjId event = b.add(Class::CrimeEvent, 50);
  b.own(fbi, "events", event);
  b.link(event, "+0x10", To{replaced});
  b.link(event, "+0x1C", To{dead_hood});
  // The dead policeman is reachable from two places: the police list, where he counts as a removed
  // person, and this list, where he counts as a removed FBI id.
  b.link(fbi, "+0xB0", To{dead_cop});
  ObjId informer = b.add(Class::Informer, 8);
  b.link(informer, "+0x48", To{replaced});
  World w = b.world({removed});
  w.lists.police = police;
  w.lists.fbi = fbi;
  // The heir has to be findable for id 4, or the links to the replaced hood would have nowhere to
  // go.
  w.lists.rows[0] = {heir};  // found before the replaced hood of the "any" list
  w.lists.rows[1] = {informer};
  w.gang_slots.resize(1);
  w.gang_slots[0].gang = gang;

  auto first = sim::lifecycle::fix_refs::week_fix_references(w);
  EXPECT_EQ(list(w, gang, "any"), std::vector<ObjId>{heir});
  EXPECT_EQ(targets(w, hood, "+0x78"), std::vector<ObjId>{heir});
  EXPECT_EQ(targets(w, hood, "+0xC0"), std::vector<ObjId>{dead_hood});
  EXPECT_TRUE(named(w, lt, "+0xA4").empty());
  EXPECT_EQ(list(w, police, "type11"), std::vector<ObjId>{cop});
  EXPECT_EQ(named(w, cop, "+0x2C"), (std::vector<Entry>{{{0, 0, 0}, To{hood}}}));
  EXPECT_EQ(targets(w, event, "+0x10"), std::vector<ObjId>{heir});
  EXPECT_TRUE(named(w, event, "+0x1C").empty());
  EXPECT_TRUE(named(w, fbi, "+0xB0").empty());
  EXPECT_EQ(targets(w, informer, "+0x48"), std::vector<ObjId>{heir});
  // Both the replaced and the dead hood leave the "any" list, while just the heir of the first is
  // attached in return.
  EXPECT_EQ(first.any_dropped, 2u);
  EXPECT_EQ(first.any_attached, 1u);
  EXPECT_EQ(first.perps_moved, 1u);
  EXPECT_EQ(first.witnesses_dropped, 1u);
  EXPECT_EQ(first.fbi_ids_removed, 1u);
  EXPECT_EQ(first.people.seen_dropped, 1u);
  EXPECT_EQ(first.people.ids_removed, 1u);
  EXPECT_EQ(first.events_visited, 1u);

  // A full copy of the objects, so that the second run is compared on everything they hold and not
  // just on the links checked above.
  std::vector<Object> repaired(w.objects.begin(), w.objects.end());
  auto second = sim::lifecycle::fix_refs::week_fix_references(w);
  EXPECT_TRUE(std::vector<Object>(w.objects.begin(), w.objects.end()) == repaired);
  // A run with nothing to repair still counts its visits. All other counters must equal those of a
  // fresh FixCounts, so a repair that keeps redoing the same work is caught.
  FixCounts visits;
  visits.people.visited = second.people.visited;
  visits.events_visited = 1;
  EXPECT_EQ(second, visits);
  EXPECT_EQ(sim::lifecycle::fix_refs::week_fix_references(w), second);
}

// ---- id lists ----

struct IdListCase {
  const char* name;
  std::uint8_t life;  // of the listed person p
  bool removed;       // p's slot
  // Extends following to the dead. A replaced person is followed without it.
  bool follow;
  // Also removes Null entries, which otherwise stay and keep their place in the order.
  bool drop_others;
  bool successor_listed;
  std::vector<Entry> want;
  // Entries removed, then successors added. A replaced person who is followed counts in both.
  std::pair<std::uint32_t, std::uint32_t> counts;
};

// Under key 4 the list reads kept at 2, p at 7, Null at 8 and, in one case, the heir at 9.
// Survivors are renumbered from 0 in that order and a new successor goes last, so "replaced
// follows to the end" gives kept 0, Null 1, heir 2.
TEST(IdListFix, Cases) {
  // 1 holder, 2 kept, 3 p (game id 9), 4 the live holder of 9.
  const std::vector<IdListCase> cases = {
      {"replaced follows to the end", 3, false, false, false, false,
       {{{4, 0, 0}, To{2}}, {{4, 1, 0}, Null{}}, {{4, 2, 0}, To{4}}}, {1, 1}},
      {"dead stays dropped without follow", 1, false, false, false, false,
       {{{4, 0, 0}, To{2}}, {{4, 1, 0}, Null{}}}, {1, 0}},
      {"dead follows with follow", 1, false, true, false, false,
       {{{4, 0, 0}, To{2}}, {{4, 1, 0}, Null{}}, {{4, 2, 0}, To{4}}}, {1, 1}},
      {"a listed successor is not added again", 3, false, false, false, true,
       {{{4, 0, 0}, To{2}}, {{4, 1, 0}, Null{}}, {{4, 2, 0}, To{4}}}, {1, 0}},
      {"null entries go with drop_others", 0, false, false, true, false,
       {{{4, 0, 0}, To{2}}, {{4, 1, 0}, To{3}}}, {1, 0}},
      {"a removed slot is never followed", 3, true, true, false, false,
       {{{4, 0, 0}, To{2}}, {{4, 1, 0}, Null{}}}, {1, 0}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Builder b;
    ObjId h = b.add(Class::PoliceHead, 100);
    ObjId kept = b.add(Class::Hood, 1);
    ObjId p = b.add(Class::Hood, 9, k.life);
    ObjId heir = b.add(Class::Hood, 9);
    // Positions out of order and with gaps; another key and name stay.
    b.link(h, "+0x70", To{p}, {4, 7, 0});
    // Linked after p but with the lower position, so it must come first in the repaired list.
    b.link(h, "+0x70", To{kept}, {4, 2, 0});
    b.link(h, "+0x70", To{kept}, {5, 0, 0});
    b.link(h, "+0x70", Null{}, {4, 8, 0});
    // Has the same key and the same target under another name; a repair that matched by key alone
    // would take it.
    b.link(h, "grid", To{p}, {4, 0, 0});
    if (k.successor_listed) b.link(h, "+0x70", To{heir}, {4, 9, 0});
    World w = b.world(k.removed ? std::initializer_list<ObjId>{p} : std::initializer_list<ObjId>{});
    // The fourth argument picks the list by the first position number, here 4. The entry under key
    // 5 has to come through unchanged.
    auto got = sim::lifecycle::fix_refs::id_list_fix(w, h, "+0x70", 4, k.follow, k.drop_others);
    EXPECT_EQ(got, k.counts);
    std::vector<Entry> list;
    for (const auto& e : named(w, h, "+0x70"))
      if (e.first[0] == 4) list.push_back(e);
    EXPECT_EQ(list, k.want);
    // The repaired entries are put behind the links that were left alone, so the key 5 entry is
    // now the first of this name.
    EXPECT_EQ(named(w, h, "+0x70").front(), (Entry{{5, 0, 0}, To{kept}}));
    EXPECT_EQ(named(w, h, "grid").size(), 1u);
  }
}

// The name exists under key 1 but not under key 0. With no entry to work on, the object must not
// even be opened for writing, since the write count would show it.
TEST(IdListFix, AnObjectWithoutTheListIsNotWritten) {
  Builder b;
  ObjId h = b.add(Class::PoliceHead, 100);
  b.link(h, "+0x70", To{h}, {1, 0, 0});
  World w = b.world();
  auto writes = w.objects.write_count(h);
  EXPECT_EQ(sim::lifecycle::fix_refs::id_list_fix(w, h, "+0x70", 0, true, true), (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
  EXPECT_EQ(w.objects.write_count(h), writes);
}

TEST(Unown, ClearsTheOwnerOnlyWhenItIsThatObjectWhateverTheListName) {
  Builder b;
  ObjId g = b.add(Class::Gang, 1), other = b.add(Class::Gang, 2), m = b.add(Class::Hood, 3), n = b.add(Class::Hood, 4);
  b.own(g, "any", m);
  // Lists m twice; one unown call has to remove both entries.
  b[g].children[0].ids.push_back(m);
  b.own(g, "any", n);
  // The owner names g but a different list. Only the object is compared, so this owner is cleared,
  // whereas n leaves the list and keeps his owner because that is another gang.
  b[m].owner = Owner{g, "t1c"};
  b[n].owner = Owner{other, "any"};
  World w = b.world();
  sim::lifecycle::fix_refs::unown(w, g, "any", m);
  sim::lifecycle::fix_refs::unown(w, g, "any", n);
  EXPECT_TRUE(list(w, g, "any").empty());
  EXPECT_FALSE(w.obj(m).owner);
  EXPECT_EQ(w.obj(n).owner, (Owner{other, "any"}));
}

// ---- gangs ----

struct GangWorld {
  Builder b;
  // Must stay below b: members are initialised in the order they are declared, and this
  // initializer already calls b.add.
  ObjId gang = b.add(Class::Gang, 1000);
  // The slot is added after the build because gang slots belong to the World and not to the
  // objects. The gang ends up in slot 0.
  World world(std::initializer_list<ObjId> removed = {}) {
    sim::world::GangSlot s;
    s.gang = gang;
    World w = b.world(removed);
    w.gang_slots.push_back(s);
    return w;
  }
};

TEST(GangFix, ADeadHeadRemovesItsPathAndLaterPathsCloseUp) {
  GangWorld g;
  ObjId h0 = g.b.add(Class::Hood, 1), h1 = g.b.add(Class::Hood, 2, 1), h2 = g.b.add(Class::Hood, 3);
  auto& rec = *g.b[g.gang].data.get<Class::Gang>();
  rec.paths.resize(3);
  // Marks the paths 10, 11 and 12, so that the records left over can be told apart.
  for (std::uint32_t k = 0; k < 3; ++k) rec.paths[k].wounds = 10 + k;
  g.b.link(g.gang, "paths.+0x4", To{h0}, {0, 0, 0});
  // "+0x4" names the head of the path given by the first number. This head is dead, so path 1 goes
  // with its step, although the step itself is alive.
  g.b.link(g.gang, "paths.+0x4", To{h1}, {1, 0, 0});
  g.b.link(g.gang, "paths.+0xC", To{h0}, {1, 0, 0});
  g.b.link(g.gang, "paths.+0x4", To{h2}, {2, 0, 0});
  g.b.link(g.gang, "paths.+0xC", To{h0}, {2, 3, 0});
  g.b.link(g.gang, "paths.+0x8", Null{}, {2, 0, 0});
  World w = g.world();
  auto c = sim::lifecycle::fix_refs::gang_fix(w, g.gang);
  EXPECT_EQ(c.paths_removed, 1u);
  const auto& paths = w.obj(g.gang).data.get<Class::Gang>()->paths;
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[0].wounds, 10u);
  EXPECT_EQ(paths[1].wounds, 12u);
  // Path 2 becomes path 1 in all its links, the Null one included. Its step is also renumbered
  // within the path, from 3 to 0.
  std::vector<Link> want = {Link{"paths.+0x4", {0, 0, 0}, To{h0}}, Link{"paths.+0x4", {1, 0, 0}, To{h2}},
                            Link{"paths.+0xC", {1, 0, 0}, To{h0}}, Link{"paths.+0x8", {1, 0, 0}, Null{}}};
  EXPECT_EQ(w.obj(g.gang).links, want);
}

TEST(GangFix, AReplacedHeadIsFollowedItsReplacedStepsAreDropped) {
  GangWorld g;
  ObjId old = g.b.add(Class::Hood, 5, 3), now = g.b.add(Class::Hood, 5);
  ObjId step_old = g.b.add(Class::Hood, 6, 3), step_new = g.b.add(Class::Hood, 6);
  ObjId keeper = g.b.add(Class::Hood, 7);
  g.b[g.gang].data.get<Class::Gang>()->paths.resize(2);
  g.b.link(g.gang, "paths.+0x4", To{old}, {0, 0, 0});
  // The step has a living successor under id 6 and is dropped all the same; following is for
  // heads. The next step then moves from 8 to 0.
  g.b.link(g.gang, "paths.+0xC", To{step_old}, {0, 4, 0});
  g.b.link(g.gang, "paths.+0xC", To{keeper}, {0, 8, 0});
  // Path 1 has no head.
  g.b.link(g.gang, "paths.+0xC", To{keeper}, {1, 0, 0});
  World w = g.world();
  auto c = sim::lifecycle::fix_refs::gang_fix(w, g.gang);
  EXPECT_EQ(c.path_heads_moved, 1u);
  EXPECT_EQ(c.path_steps_dropped, 1u);
  // This is path 1: without a head it is removed together with its step, even though the step
  // names a living hood.
  EXPECT_EQ(c.paths_removed, 1u);
  std::vector<Link> want = {Link{"paths.+0x4", {0, 0, 0}, To{now}}, Link{"paths.+0xC", {0, 0, 0}, To{keeper}}};
  EXPECT_EQ(w.obj(g.gang).links, want);
  (void)step_new;
}

TEST(GangFix, StaffAnyListAndTreeLinks) {
  GangWorld g;
  ObjId dead_lawyer = g.b.add(Class::Lawyer, 1, 1);
  // Dead as well, but his slot is removed. Staff in removed slots are left on the list, which is
  // why just one lawyer is taken off.
  ObjId gone_lawyer = g.b.add(Class::Lawyer, 2, 1);
  ObjId accountant = g.b.add(Class::Accountant, 3);
  g.b.own(g.gang, "t1b", dead_lawyer);
  g.b.own(g.gang, "t1b", gone_lawyer);
  g.b.own(g.gang, "t1a", accountant);
  // Two replaced hoods share one successor. Both are dropped, yet he is attached a single time, at
  // the end after the car.
  ObjId a1 = g.b.add(Class::Hood, 8, 3), a2 = g.b.add(Class::Hood, 8, 3), succ = g.b.add(Class::Hood, 8);
  ObjId car = g.b.add(Class::Car, 20);
  for (ObjId m : {a1, a2, car}) g.b.own(g.gang, "any", m);
  ObjId removed = g.b.add(Class::Hood, 30);
  g.b.link(g.gang, "tree.node.+0x8", To{removed});
  // Same target as the link before, but under a name that is not repaired: "tree.node.+0x8"
  // becomes Null while this one still names the removed hood.
  g.b.link(g.gang, "tree.+0x4", To{removed});
  g.b.link(g.gang, "tree.node.+0x10", To{a1});
  World w = g.world({gone_lawyer, removed});
  auto c = sim::lifecycle::fix_refs::gang_fix(w, g.gang);
  EXPECT_EQ(c.staff_removed, 1u);
  EXPECT_EQ(list(w, g.gang, "t1b"), (std::vector<ObjId>{gone_lawyer}));
  EXPECT_FALSE(w.obj(dead_lawyer).owner);
  EXPECT_EQ(c.any_dropped, 2u);
  EXPECT_EQ(c.any_attached, 1u);
  EXPECT_EQ(list(w, g.gang, "any"), (std::vector<ObjId>{car, succ}));
  EXPECT_EQ(w.obj(succ).owner, (Owner{g.gang, "any"}));
  EXPECT_EQ(c.tree_cleared, 1u);
  EXPECT_EQ(c.tree_repointed, 1u);
  // The cleared node link stays in place as a Null entry instead of being erased.
  EXPECT_EQ(named(w, g.gang, "tree.node.+0x8").front().second, Ref(Null{}));
  EXPECT_EQ(named(w, g.gang, "tree.+0x4").front().second, Ref(To{removed}));
  EXPECT_EQ(named(w, g.gang, "tree.node.+0x10").front().second, Ref(To{succ}));
  // The accountant was repaired: the gang, two lawyers' repair, one accountant.
  EXPECT_EQ(c.people.visited, 1u);
}

// Counts how many draws lie between two states by stepping a copy forward, so the generator of the
// caller is not advanced. The result 99 means that the state was not met within 64 steps, and it
// matches no expected count.
std::uint32_t draws_between(sim::core::rng::GameRng from, const sim::core::rng::GameRng& to) {
  for (std::uint32_t n = 0; n < 64; ++n, from.next())
    if (from == to) return n;
  return 99;
}

// Verdict 2: the FBI's events of both cases, each with a held hood of
// slot 0 and a juror at 255 before one judge, convict whatever the roll
// (two draws without a lawyer). Verdict 1: no event, no draw.
TEST(GangTreeFix, CourtCasesCloseWithoutDrawingOrStayOpenOnVerdictTwo) {
  for (std::uint8_t v : {1, 2}) {
    SCOPED_TRACE(int(v));
    GangWorld g;
    // The links are checked by index below: 0 is case 77, 1 is case 55, and 2 has no case behind
    // it.
    g.b.link(g.gang, "tree.node.+0xC", Unresolved{77, Lookup::CourtCase}, {3, 0, 0});
    g.b.link(g.gang, "tree.node.+0xC", Unresolved{55, Lookup::CourtCase}, {1, 0, 0});
    g.b.link(g.gang, "tree.node.+0xC", Unresolved{99, Lookup::CourtCase}, {2, 0, 0});  // no such case
    ObjId fbi = 0, judge = 0;
    if (v == 2) {
      fbi = g.b.add(Class::FbiHead, 2);
      judge = g.b.add(Class::Attorney, 3);
      g.b[fbi].children.push_back(ChildList{"events", {}});
      // The settled case 55 gets the same evidence as case 77. If it were judged again, two more
      // draws would show up in the count.
      for (std::uint32_t id : {77u, 55u}) {
        // The event takes the case number as its game id, which ties it to the case entry and to
        // the unresolved tree link.
        const ObjId e = g.b.add(Class::CrimeEvent, id);
        g.b[e].data.get<Class::CrimeEvent>()->bits_14a = 5;
        g.b[fbi].children[0].ids.push_back(e);
        const ObjId held = g.b.add(Class::Hood, 100 + id);
        g.b[held].data.part<formats::save::objects::person::HoodBase>()->flags = 0x80;
        g.b.link(e, "+0x10", To{held}, {0, 0, 0});
        const ObjId juror = g.b.add(Class::Civilian, 900 + id);
        g.b[juror].data.actor()->hostility[0] = 255;
        g.b.link(e, "+0x3C", To{juror});
      }
    }
    World w = g.world();
    if (v == 2) {
      w.lists.fbi = fbi;
      w.lists.rows[10] = {judge};
    }
    // This entry already has verdict 3 stored, so it closes without a draw in both rounds. The
    // other stores 1 and is judged during the repair; that outcome is what v stands for.
    formats::save::misc::Chunk16Entry closed{.verdict = 3, .b_4 = 9, .event = 55};
    formats::save::misc::Chunk16Entry open{.verdict = 1, .b_4 = 9, .event = 77};
    w.game.chunk16.cases = {open, closed};
    const auto before = w.rng;
    auto [repointed, cleared, cases] = sim::lifecycle::fix_refs::gang_tree_fix(w, g.gang);
    EXPECT_EQ(draws_between(before, w.rng), v == 2 ? 2u : 0u);  // only the open case is drawn
    // At verdict 2 just case 55 closes; at verdict 1 both do. Closing resets b_4 from 9 to 0 and
    // turns the tree link into Null.
    EXPECT_EQ(cases, v == 2 ? 1u : 2u);
    EXPECT_EQ(w.game.chunk16.cases[1].b_4, 0);
    EXPECT_EQ(w.game.chunk16.cases[0].b_4, v == 2 ? 9 : 0);
    EXPECT_EQ(w.obj(g.gang).links[1].target, Ref(Null{}));
    EXPECT_EQ(w.obj(g.gang).links[0].target.unresolved() != nullptr, v == 2);
    // No case has number 99, so its link stays unresolved and is not cleared.
    EXPECT_NE(w.obj(g.gang).links[2].target.unresolved(), nullptr);
    (void)repointed;
    (void)cleared;
  }
}

// ---- police and FBI ----

TEST(PoliceWeekFix, PoolGridAndLists) {
  Builder b;
  ObjId police = b.add(Class::PoliceHead, 500);
  ObjId fbi = b.add(Class::FbiHead, 501);
  ObjId live = b.add(Class::Policeman, 1);
  ObjId dead = b.add(Class::Policeman, 2, 1);
  ObjId stale = b.add(Class::Policeman, 3);
  ObjId gone = b.add(Class::Civilian, 4, 1), gone_succ = b.add(Class::Civilian, 4);
  ObjId squad = b.add(Class::PoliceSquad, 5);
  b.own(police, "type11", live);
  b.own(police, "type11", dead);
  b.own(police, "type12.0", squad);
  b.own(police, "type12.3", squad);
  // In the grid the first number is the cell and the second the place within it, so cell 7 holds
  // two people here.
  b.link(police, "grid", To{gone}, {7, 0, 0});
  b.link(police, "grid", To{live}, {7, 1, 0});
  b.link(police, "+0x70", To{gone});
  b.link(police, "+0x70", Null{}, {0, 1, 0});
  b.link(fbi, "+0xB0", Null{});
  b.link(fbi, "+0xB0", To{gone}, {0, 1, 0});
  World w = b.world();
  w.lists.police = police;
  w.lists.fbi = fbi;
  // This policeman is in the pool but on no list of the head. The repair empties the pool and
  // counts him as removed.
  w.police_pool = {{1, stale}};
  auto writes = w.objects.write_count(police);
  FixCounts c;
  sim::lifecycle::fix_refs::police_week_fix(w, police, c);
  EXPECT_TRUE(w.police_pool.empty());
  EXPECT_EQ(list(w, police, "type11"), (std::vector<ObjId>{live}));
  EXPECT_FALSE(w.obj(dead).owner);
  EXPECT_EQ(c.people.ids_removed, 2u);  // the stale one and the dead one
  // two squad entries and the pool of three
  EXPECT_EQ(c.people.visited, 5u);
  // The grid follows a dead person to the holder of his id: the living policeman moves up to place
  // 0 and the successor goes behind him.
  EXPECT_EQ(named(w, police, "grid"), (std::vector<Entry>{{{7, 0, 0}, To{live}}, {{7, 1, 0}, To{gone_succ}}}));
  // The same dead person is not followed here, and the Null entry is dropped too. With the one
  // from the grid that makes three removals and one addition.
  EXPECT_EQ(named(w, police, "+0x70"), std::vector<Entry>{});
  EXPECT_EQ(c.police_ids_removed, 3u);
  EXPECT_EQ(c.police_ids_added, 1u);
  // Three lists written: +0x70, cell 7 and the pool; empty cells are not.
  EXPECT_LT(w.objects.write_count(police) - writes, 8u);

  FixCounts f;
  sim::lifecycle::fix_refs::fbi_week_fix(w, fbi, f);
  // The FBI list does not follow the dead either, but it keeps its Null entry, unlike the police
  // list "+0x70".
  EXPECT_EQ(named(w, fbi, "+0xB0"), (std::vector<Entry>{{{0, 0, 0}, Null{}}}));
  EXPECT_EQ(f.fbi_ids_removed, 1u);
  EXPECT_EQ(f.fbi_ids_added, 0u);
}

// ---- crime events ----

struct EventWorld {
  Builder b;
  ObjId police = b.add(Class::PoliceHead, 500);
  ObjId event = b.add(Class::CrimeEvent, 40);
  EventWorld() { b.own(police, "events", event); }
  formats::save::objects::person::CrimeEvent& rec() { return *b[event].data.get<Class::CrimeEvent>(); }
};

TEST(CrimeEventCleanup, WitnessScoreFallsByAFifthPerLostWitness) {
  struct Case {
    std::int32_t score;
    int lost;
    std::int32_t want;
  };
  // Each loss takes off a fifth of what is left, truncated toward zero. 100 falls to 80 and then
  // to 64; 4 loses 4 / 5 = 0 and stays; -10 loses -2 and rises to -8.
  for (auto k : {Case{100, 2, 64}, Case{4, 1, 4}, Case{-10, 1, -8}, Case{100, 0, 100}}) {
    EventWorld e;
    // The field is unsigned but carries a signed score. Dividing it as unsigned would turn -10
    // into a huge number, hence the casts here and in the check.
    e.rec().evidence = static_cast<std::uint32_t>(k.score);
    for (int i = 0; i < k.lost; ++i)
      e.b.link(e.event, "+0x1C", To{e.b.add(Class::Civilian, 10 + i, 1)}, {static_cast<std::uint32_t>(i), 0, 0});
    World w = e.b.world();
    auto c = sim::lifecycle::fix_refs::crime_event_cleanup(w, e.event);
    EXPECT_EQ(c.witnesses_dropped, static_cast<std::uint32_t>(k.lost));
    EXPECT_EQ(static_cast<std::int32_t>(w.obj(e.event).data.get<Class::CrimeEvent>()->evidence), k.want);
  }
}

TEST(CrimeEventCleanup, Perpetrators) {
  EventWorld e;
  // The kind sits in the low bits; the bits above it are set so that a comparison of the whole
  // value would fail.
  e.rec().bits_14a = 0xE7;  // kind 7
  // The copied object just makes a slot. The next two lines overwrite it with a hood that has no
  // game id.
  ObjId no_id = e.b.add(e.b.objects.back());
  e.b[no_id] = world_fx::obj(Class::Hood);
  e.b[no_id].game_id.reset();
  ObjId to_cop = e.b.add(Class::Hood, 11, 3), cop = e.b.add(Class::Policeman, 11);
  ObjId to_hood = e.b.add(Class::Hood, 12, 3), hood = e.b.add(Class::Hood, 12, 1);  // a dead successor
  ObjId live = e.b.add(Class::Gangster, 13);
  e.b.link(e.event, "+0x10", To{live}, {0, 9, 0});
  e.b.link(e.event, "+0x10", To{to_hood}, {0, 5, 0});
  e.b.link(e.event, "+0x10", To{no_id}, {0, 1, 0});
  e.b.link(e.event, "+0x10", To{to_cop}, {0, 2, 0});
  e.b.link(e.event, "+0x10", Null{}, {0, 3, 0});
  // Leaves out the replaced hoods, so that ids 11 and 12 lead to the policeman and to the dead
  // hood.
  e.b.searched = {cop, hood, live};
  World w = e.b.world();
  auto c = sim::lifecycle::fix_refs::crime_event_cleanup(w, e.event);
  EXPECT_EQ(c.perps_dropped, 2u);
  EXPECT_EQ(c.perps_moved, 1u);
  // By position: the hood without an id goes, the one whose id now belongs to a policeman goes,
  // Null stays as 0, the dead successor is taken as 1 for kind 7, and the living gangster moves
  // from 9 to 2.
  EXPECT_EQ(named(w, e.event, "+0x10"),
            (std::vector<Entry>{{{0, 0, 0}, Null{}}, {{0, 1, 0}, To{hood}}, {{0, 2, 0}, To{live}}}));

  // Not of kind 7, the dead successor is not taken.
  e.rec().bits_14a = 1;
  // Built from the same builder, so the links start out unrepaired again and just the kind
  // differs.
  World w2 = e.b.world();
  EXPECT_EQ(sim::lifecycle::fix_refs::crime_event_cleanup(w2, e.event).perps_moved, 0u);
}

TEST(CrimeEventCleanup, WitnessesJurorsVictimAndSingles) {
  EventWorld e;
  e.rec().bits_14a = 0xA2;  // kind 2
  ObjId w_live = e.b.add(Class::Civilian, 1);
  ObjId w_replaced = e.b.add(Class::Civilian, 2, 3);
  e.b.add(Class::Civilian, 2);
  ObjId j_dead = e.b.add(Class::Civilian, 3, 1);
  ObjId j_replaced = e.b.add(Class::Civilian, 4, 3), j_succ = e.b.add(Class::Civilian, 4);
  ObjId v_replaced = e.b.add(Class::Civilian, 5, 3), v_succ = e.b.add(Class::Civilian, 5);
  ObjId detective = e.b.add(Class::Policeman, 6, 1);
  // Sets all marks on the two people who will be let go, so that exactly the cleared bits stand
  // out afterwards.
  for (ObjId p : {w_replaced, j_dead}) {
    auto& a = *e.b[p].data.actor();
    a.bits_24.v = std::vector<std::uint8_t>(13, 0xFF);
    e.b[p].data.civilian()->bits_64.fill(0xFF);
  }
  // This witness has a living successor under id 2, yet he is dropped: witnesses are not followed,
  // unlike jurors and the victim.
  e.b.link(e.event, "+0x1C", To{w_replaced}, {3, 4, 0});
  e.b.link(e.event, "+0x1C", To{w_live}, {8, 6, 0});
  e.b.link(e.event, "+0x3C", To{j_replaced}, {5, 2, 0});
  e.b.link(e.event, "+0x3C", To{j_dead}, {2, 1, 0});
  e.b.link(e.event, "+0x44", To{v_replaced});
  e.b.link(e.event, "+0x2C", To{detective});
  e.b.link(e.event, "+0x30", To{w_live});
  World w = e.b.world();
  auto c = sim::lifecycle::fix_refs::crime_event_cleanup(w, e.event);
  // The first number is counted anew from 0 while the second is carried along, so {8, 6, 0}
  // becomes {0, 6, 0}. The juror goes from {5, 2, 0} to {0, 2, 0} in the same way.
  EXPECT_EQ(named(w, e.event, "+0x1C"), (std::vector<Entry>{{{0, 6, 0}, To{w_live}}}));
  EXPECT_EQ(named(w, e.event, "+0x3C"), (std::vector<Entry>{{{0, 2, 0}, To{j_succ}}}));
  EXPECT_EQ(named(w, e.event, "+0x44"), (std::vector<Entry>{{{0, 0, 0}, To{v_succ}}}));
  EXPECT_TRUE(named(w, e.event, "+0x2C").empty());
  EXPECT_EQ(named(w, e.event, "+0x30").size(), 1u);
  EXPECT_EQ(c.jurors_dropped, 1u);
  EXPECT_EQ(c.jurors_moved, 1u);
  EXPECT_EQ(c.victims_moved, 1u);
  EXPECT_EQ(c.singles_dropped, 1u);
  EXPECT_TRUE(c.kind_lowered);
  // The kind falls from 2 to 1, and the upper bits must survive the write.
  EXPECT_EQ(w.obj(e.event).data.get<Class::CrimeEvent>()->bits_14a, 0xA1);
  // The dropped witness loses his marks, the released juror his juror bytes.
  EXPECT_EQ(sim::people::order_chain::flags64(w, w_replaced), 0x3F1FFFu & ~(0xFu << 13) & ~(1u << 7));
  const auto& bits = w.obj(j_dead).data.actor()->bits_24.v;
  EXPECT_EQ(bits[5], 0);
  EXPECT_EQ(bits[6], 0);
  // The byte after the two cleared ones keeps its marks, which fixes where the clearing ends.
  EXPECT_EQ(bits[7], 0xFF);
  EXPECT_EQ(w.obj(j_replaced).data.actor()->bits_24.v[5], 0);  // never set
}

TEST(CrimeEventCleanup, VictimStaysWhenDeadGoesWithoutSuccessorAndKindThreeStays) {
  EventWorld e;
  e.rec().bits_14a = 3;
  ObjId dead = e.b.add(Class::Civilian, 1, 1);
  e.b.link(e.event, "+0x44", To{dead});
  World w = e.b.world();
  sim::lifecycle::fix_refs::crime_event_cleanup(w, e.event);
  EXPECT_EQ(targets(w, e.event, "+0x44"), std::vector<ObjId>{dead});
  EXPECT_EQ(w.obj(e.event).data.get<Class::CrimeEvent>()->bits_14a, 3);

  EventWorld f;
  ObjId replaced = f.b.add(Class::Civilian, 1, 3);
  f.b.link(f.event, "+0x44", To{replaced});
  // A second link of the same name and position; both have to go when there is no successor.
  f.b.link(f.event, "+0x44", To{replaced});
  World w2 = f.b.world();
  // Changed after the build, so the index must be rebuilt before id lookups can notice it.
  w2.obj_mut(replaced).game_id = 77;  // no holder any more
  w2.reindex();
  auto c = sim::lifecycle::fix_refs::crime_event_cleanup(w2, f.event);
  EXPECT_TRUE(named(w2, f.event, "+0x44").empty());
  // The counter goes up although the link was cleared and not moved, and by one for both links
  // together.
  EXPECT_EQ(c.victims_moved, 1u);
}

TEST(VictimCounts, CountTheFirstVictimLinkOfLiveEventsWhateverTheVictim) {
  Builder b;
  ObjId v = b.add(Class::Civilian, 1);
  ObjId e1 = b.add(Class::CrimeEvent, 2), e2 = b.add(Class::CrimeEvent, 3), e3 = b.add(Class::CrimeEvent, 4);
  b.link(e1, "+0x44", To{v});
  // The second victim link of the event is ignored, so e1 itself gets no count.
  b.link(e1, "+0x44", To{e1});
  b.link(e2, "+0x44", To{v});
  b.link(e3, "+0x44", To{v});
  // Removing the victim changes nothing, but removing e3 takes its event out of the count: of
  // three links to v, two remain.
  World w = b.world({v, e3});
  // Five places for four added objects, with the count of v at index 1: index 0 is not one of
  // those added here. The map form below leaves out everyone with a count of zero.
  EXPECT_EQ(sim::world::victim_counts_by_index(w), (std::vector<std::uint32_t>{0, 2, 0, 0, 0}));
  EXPECT_EQ(sim::world::victim_counts(w), (std::map<ObjId, std::uint32_t>{{v, 2}}));
  EXPECT_EQ(sim::world::victim_count(w, v), 2);
  EXPECT_EQ(sim::world::victim_count(w, e1), 0);
}

}  // namespace
