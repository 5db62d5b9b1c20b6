/*
 * Builds a small police force from linked objects and checks the operations that read or rearrange
 * its lists. Force wires up owners and links in a Builder, and world() turns them into a World
 * with the chief registered. The list tests call one operation on that World and compare child
 * lists, owners and link fields. The weekly test builds a one-person world instead and checks the
 * random draws against a copy.
 */
#include "sim/law/police_week/force_lists.hpp"

#include <gtest/gtest.h>

#include "sim/law/police_week.hpp"
#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/gangs/objects_week.hpp"

namespace {

using namespace fix_fx;
namespace pw = sim::law::police_week;
namespace p = formats::save::objects::person;

// A chief, two free policemen, a guard squad of two (the second member
// listed twice) and a detective squad with one member.
struct Force {
  Builder b;
  ObjId police = b.add(Class::PoliceHead, 1);
  ObjId cop = b.add(Class::Policeman, 2);
  ObjId cop2 = b.add(Class::Policeman, 3);
  ObjId guard = b.add(Class::PoliceSquad, 4);
  ObjId g1 = b.add(Class::Policeman, 5);
  ObjId g2 = b.add(Class::Policeman, 6);
  ObjId detective = b.add(Class::PoliceSquad, 7);
  ObjId d1 = b.add(Class::Policeman, 8);
  ObjId outsider = b.add(Class::Policeman, 9);

  Force() {
    b.own(police, "type11", cop);
    b.own(police, "type11", cop2);
    b.own(police, "type12.0", guard);
    b.own(guard, "members", g1);
    b.own(guard, "members", g2);
    b.own(guard, "members", g2);
    b.own(police, "type12.2", detective);
    b.own(detective, "members", d1);
    // The back link from member to squad is set by hand, so that the removal tests can see it cut.
    // Free policemen get none.
    for (const ObjId m : {g1, g2}) b.link(m, "+0x88", To{guard});
    b.link(d1, "+0x88", To{detective});
    // All bits start set so that clearing the high four shows as 0x0F.
    b[detective].data.get<Class::PoliceSquad>()->base.bits_90 = 0xFF;
    b[guard].data.get<Class::PoliceSquad>()->base.bits_90 = 0xFF;
  }
  World world() {
    World w = b.world();
    w.lists.police = police;
    return w;
  }
};

std::vector<ObjId> ids(std::span<const ObjId> s) { return {s.begin(), s.end()}; }

TEST(ForcePeople, SquadsWithMembersThenThePoolWithStaleEntries) {
  Force f;
  World w = f.world();
  // The first number is the place in the free list: 30 enters at index 1, between cop and cop2,
  // while 9 lies past the end and puts 31 last.
  w.police_pool = {{1, 30}, {9, 31}};
  EXPECT_EQ(pw::force_people(w), (std::vector<ObjId>{f.guard, f.g1, f.g2, f.g2, f.detective, f.d1, f.cop, 30, f.cop2,
                                                     31}));
  w.lists.police.reset();
  EXPECT_TRUE(pw::force_people(w).empty());
}

TEST(PoliceForceRemove, SquadsMembersAndThePool) {
  struct Case {
    const char* what;
    bool removed;
  };
  for (const Case c : {Case{"detective", true}, Case{"guard squad", true}, Case{"twice-listed member", true},
                       Case{"free policeman", true}, Case{"outsider", false}}) {
    Force f;
    World w = f.world();
    const std::string_view what = c.what;
    const ObjId who = what == "detective"             ? f.detective
                      : what == "guard squad"         ? f.guard
                      : what == "twice-listed member" ? f.g2
                      : what == "free policeman"      ? f.cop
                                                      : f.outsider;
    EXPECT_EQ(pw::police_force_remove(w, who), c.removed) << what;
    const auto& police = w.obj(f.police);
    if (what == "detective") {
      EXPECT_TRUE(police.child_list("type12.2").empty());
      EXPECT_EQ(w.obj(f.detective).data.get<Class::PoliceSquad>()->base.bits_90, 0x0F);
      // A released member is appended after the free policemen already there, and its owner and
      // back link must change with it.
      EXPECT_EQ(ids(police.child_list("type11")), (std::vector<ObjId>{f.cop, f.cop2, f.d1}));
      EXPECT_TRUE(named(w, f.d1, "+0x88").empty());
      EXPECT_EQ(w.obj(f.d1).owner, (Owner{f.police, "type11"}));
    }
    if (what == "guard squad") {
      // Only the detectives' list clears the detective bits.
      EXPECT_EQ(w.obj(f.guard).data.get<Class::PoliceSquad>()->base.bits_90, 0xFF);
      // g2 stood twice among the members but arrives once, so the free list grows from two to four
      // and not to five.
      EXPECT_EQ(ids(police.child_list("type11")), (std::vector<ObjId>{f.cop, f.cop2, f.g1, f.g2}));
      EXPECT_TRUE(police.child_list("type12.0").empty());
      EXPECT_EQ(w.objects.size(), f.b.objects.size());  // the squad object stays
    }
    if (what == "twice-listed member") {
      EXPECT_EQ(ids(w.obj(f.guard).child_list("members")), (std::vector<ObjId>{f.g1}));
      EXPECT_TRUE(named(w, f.g2, "+0x88").empty());
    }
    if (what == "free policeman") { EXPECT_EQ(ids(police.child_list("type11")), (std::vector<ObjId>{f.cop2})); }
  }
}

TEST(MoveChild, IntoItsOwnListStaysOnceAtTheEnd) {
  Force f;
  World w = f.world();
  // The old entry must go when the new one is appended: {cop, cop2} becomes {cop2, cop}, with no
  // second cop.
  EXPECT_EQ(pw::move_child(w, f.cop, f.police, "type11"), f.cop);
  EXPECT_EQ(ids(w.obj(f.police).child_list("type11")), (std::vector<ObjId>{f.cop2, f.cop}));
  pw::move_child(w, f.cop, f.guard, "members");
  EXPECT_EQ(ids(w.obj(f.guard).child_list("members")), (std::vector<ObjId>{f.g1, f.g2, f.g2, f.cop}));
  EXPECT_EQ(w.obj(f.cop).owner, (Owner{f.guard, "members"}));
}

TEST(RetirePoliceman, RoutesAndTheirLinksGo) {
  Force f;
  auto* rec = f.b[f.cop].data.get<Class::Policeman>();
  rec->routes.resize(2);
  rec->base.base.route = p::Route{};
  // The first three of these fields must be cut; the last two must survive in this order.
  for (const std::string_view name : {"+0x88", "route.step", "routes_78.step", "routes_78", "+0x8C"})
    f.b.link(f.cop, name, To{f.police});
  World w = f.world();
  pw::retire_policeman(w, f.cop);
  const auto* after = w.obj(f.cop).data.get<Class::Policeman>();
  EXPECT_TRUE(after->routes.empty());
  EXPECT_FALSE(after->base.base.route);
  std::vector<std::string_view> left;
  for (const auto& l : w.obj(f.cop).links) left.push_back(l.field);
  EXPECT_EQ(left, (std::vector<std::string_view>{"routes_78", "+0x8C"}));
  // The low three bits hold the life state, and 3 is the value the weekly test treats as retired.
  EXPECT_EQ(after->base.base.base.bits_24b & 7, 3);
}

TEST(PolicemanWeekly, PolicemenStepRetiredOnesStayOffTheTiles) {
  struct Case {
    Class cls;
    std::uint8_t life;
    bool stepped, placed;
  };
  // The two flags are independent: life 3 still takes its weekly step but is left off the tiles,
  // and a civilian is placed without being stepped.
  for (const Case c : {Case{Class::Policeman, 0, true, true}, Case{Class::Policeman, 3, true, false},
                       Case{Class::PoliceSquad, 0, true, true}, Case{Class::Civilian, 0, false, true}}) {
    Builder b;
    const ObjId id = b.add(c.cls, 5, c.life);
    b[id].data.actor()->base.pos = {6, 7, 48, 48};
    b[id].data.part<p::Person>()->look = 0;
    b.link(id, "route.step", To{id});
    b.link(id, "route.+0x1C", To{id});
    World w = b.world();
    const World city = city_fx::city_of(4, 3);
    w.game.city = city.game.city;
    w.tables.constants.items[71] = 20;
    w.rng.state = 99;
    w.tile_people = {};
    const auto map = w.place_map();
    std::int32_t stepped = 0;
    // The civilian week's draws come from the world's generator.
    World twin = w;
    // For a civilian the twin stays untouched, so the comparison below shows that policeman_weekly
    // drew nothing; for the others it shows the same draws. The target is 20 for a policeman,
    // equal to constant 71 above, and -6 for a squad.
    if (c.stepped)
      (void)sim::gangs::objects_week::civilian_week_with(*twin.obj_mut(id).data.civilian(), map, twin.rng,
                                          sim::gangs::objects_week::police_target(c.cls == Class::Policeman ? 20 : -6));
    pw::policeman_weekly(w, id, map, stepped);
    EXPECT_EQ(stepped, c.stepped ? 1 : 0) << int(c.cls);
    EXPECT_EQ(w.rng, twin.rng) << int(c.cls);
    // The step link goes in all four cases, even for the civilian, while the +0x1C link stays.
    EXPECT_EQ(named(w, id, "route.step").size(), 0u);
    EXPECT_EQ(named(w, id, "route.+0x1C").size(), 1u);
    const bool listed = w.tile_people.listed_at.has(id);
    EXPECT_EQ(listed, c.placed) << int(c.cls) << " life " << int{c.life};
  }
}

}  // namespace
