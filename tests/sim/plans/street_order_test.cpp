/*
 * Exercises the street-squad functions of sim::plans::street_order on a small fixture world:
 * dropping and copying orders, remaking hoods as gangsters and back, splitting squads and giving
 * them orders. Membership is spread over the leader's "hoods" child list, the member's owner and
 * the member's "+0xBC" link, so the tests look at more than one of them. The index person_marker
 * decides which members stay together when a squad is regrouped. A person remade in another role
 * becomes a new object and the old one ends with life state 3, so replacements are found through
 * lists, markers, the selection or game ids. Later tests share Street, which ties one world, map,
 * marker set, note counter and order serial to a PeopleRun.
 */
#include "sim/plans/street_order.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "sim/combat/arrest_marker.hpp"
#include "sim/people/stubs.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"
#include "sim/people/people_run.hpp"
#include "sim/plans/plans_fx.hpp"

namespace {

namespace so = sim::plans::street_order;
using sim::world::object::ChildList;
using sim::world::object::Link;
using sim::world::object::Ref;
using sim::world::object::To;

// Keeps the stored order and any duplicates, so comparing two results checks which links remain
// and also that their order was not disturbed.
std::vector<std::string> link_names(const plans_fx::World& w, plans_fx::ObjId id) {
  std::vector<std::string> out;
  for (const auto& l : w.obj(id).links) out.emplace_back(l.field);
  return out;
}

// The dot in "route." carries the rule. "routes_88.+0x1C" and "routes_140.+0x1C" share the first
// five letters but belong to other fields, so a looser prefix match on "route" would wrongly
// remove them too.
TEST(StreetOrder, DropOrderClearsRouteAndItsLinksOnly) {
  plans_fx::Ids ids;
  auto w = plans_fx::world(&ids);
  const auto h = ids.hoods[0];
  // The route is set first, so that finding it empty after the call shows it was cleared and not
  // merely absent from the start.
  w.obj_mut(h).data.part<plans_fx::p::Person>()->route.emplace();
  auto& links = w.obj_mut(h).links;
  links.push_back(Link{"route.+0x1C", {}, Ref{To{ids.rival}}});
  links.push_back(Link{"routes_88.+0x1C", {}, Ref{To{ids.rival}}});
  links.push_back(Link{"routes_140.+0x1C", {1}, Ref{To{ids.rival}}});
  links.push_back(Link{"route.+0x20", {}, Ref{To{ids.rival}}});
  // Taken after the four links are added, so it also holds whatever links the fixture gave the
  // hood; those must survive as well.
  const auto before = link_names(w, h);

  so::drop_order(w, h);

  EXPECT_FALSE(w.obj(h).data.part<plans_fx::p::Person>()->route);
  std::vector<std::string> want;
  for (const auto& n : before)
    if (!n.starts_with("route.")) want.push_back(n);
  EXPECT_EQ(link_names(w, h), want);
  // Checks the expectation itself: if the filter above had swallowed the similar name, both sides
  // could agree on a wrong list.
  EXPECT_EQ(std::ranges::count(want, std::string("routes_88.+0x1C")), 1);
}

// A person with no "hoods" child list gives an empty result, not a failure. With a list, the ids
// come back in stored order, here hoods[2] before hoods[0], and are not sorted.
TEST(StreetOrder, HoodsCopiesTheListOrNothing) {
  plans_fx::Ids ids;
  auto w = plans_fx::world(&ids);
  EXPECT_TRUE(so::hoods(w, ids.rival).empty());
  w.obj_mut(ids.rival).children.push_back(ChildList{"hoods", {ids.hoods[2], ids.hoods[0]}});
  EXPECT_EQ(so::hoods(w, ids.rival), (std::vector<plans_fx::ObjId>{ids.hoods[2], ids.hoods[0]}));
}

TEST(StreetOrder, RetireLeavesTheMarkers) {
  plans_fx::Ids ids;
  auto w = plans_fx::world(&ids);
  const auto h = ids.hoods[0], other = ids.hoods[1];
  sim::combat::arrest_marker::Markers ms;
  ms.markers.resize(2);
  // h is listed twice on purpose: retiring has to remove each occurrence, which leaves just
  // {other}, and not stop at the first.
  ms.markers[1].people = {h, other, h};
  // Maps a person to an index into ms.markers. It has to agree with the people lists, so retire
  // must erase h's entry here as well as in markers[1].
  ms.person_marker = {{h, 1}, {other, 1}};
  sim::people::PeopleRun run;
  run.markers = &ms;

  so::retire(w, run, h);
  EXPECT_EQ(ms.markers[1].people, (std::vector<plans_fx::ObjId>{other}));
  EXPECT_EQ((std::map<plans_fx::ObjId, std::size_t>{{other, 1}}), ms.person_marker);
  // A retired person is entered in row 11 exactly once. The second call below shows this happens
  // even for a person who has no marker.
  EXPECT_TRUE(std::ranges::count(w.lists.rows[11], h) == 1);

  // Not listed: the markers stay as they are.
  const auto before = ms;
  so::retire(w, run, ids.hoods[2]);
  EXPECT_EQ(ms, before);
  EXPECT_TRUE(std::ranges::count(w.lists.rows[11], ids.hoods[2]) == 1);
}

// A gangster with a current route, a squad link, a route link and one
// hood, listed under marker 3.
TEST(StreetOrder, HoodCopyOfAGangster) {
  plans_fx::Ids ids;
  auto w = plans_fx::world(&ids);
  plans_fx::p::Type1C rec;
  rec.base = plans_fx::hood_at(900, 3, 3);
  rec.base.base.base.base.route.emplace();
  // The copy must keep order id 7. Copying a route takes a fresh serial from the counter, but that
  // number does not replace the id in the head.
  rec.base.base.base.base.route->head.order_id = 7;
  const auto g = w.add_object(plans_fx::Class::Gangster, plans_fx::ObjData(std::move(rec)));
  auto& gl = w.obj_mut(g).links;
  gl.push_back(Link{"route.+0x1C", {}, Ref{To{ids.rival}}});
  gl.push_back(Link{"+0xBC", {}, Ref{To{ids.lt_a}}});
  gl.push_back(Link{"+0xC0", {}, Ref{To{ids.lt_a}}});
  w.obj_mut(g).children.push_back(ChildList{"hoods", {ids.hoods[0]}});
  sim::combat::arrest_marker::Markers ms;
  // Only the index entry exists; ms.markers stays empty. The copy is therefore expected to take
  // over the number 3 without needing a markers[3] to be there.
  ms.person_marker[g] = 3;
  // The highest 16-bit value, so the one serial taken for the copied route wraps the counter:
  // 65535 + 1 becomes 0, as checked below.
  std::uint16_t serial = 65535;
  sim::people::PeopleRun run;
  run.markers = &ms;
  run.route_counter = &serial;
  const auto objects = w.objects.size();

  const auto c = so::hood_copy(w, run, g);
  ASSERT_TRUE(c);
  EXPECT_EQ(w.objects.size(), objects + 1);
  EXPECT_EQ(w.obj(*c).cls, plans_fx::Class::Hood);
  EXPECT_EQ(w.obj(*c).data.entity()->kind, 0x1D);
  const auto* person = w.obj(*c).data.part<plans_fx::p::Person>();
  ASSERT_TRUE(person->route);
  EXPECT_EQ(person->route->head.order_id, 7);
  EXPECT_EQ(serial, 0);
  // The squad link and the "+0xC0" link are carried over in their order, while the "route." link
  // is left behind although the route itself is copied.
  EXPECT_EQ(link_names(w, *c), (std::vector<std::string>{"+0xBC", "+0xC0"}));
  // The gangster's hoods are not handed to the copy. They remain in the source's list, so no hood
  // ends up in two squads.
  EXPECT_TRUE(w.obj(*c).children.empty());
  EXPECT_EQ(ms.person_marker.at(*c), 3u);
  EXPECT_EQ(ms.person_marker.at(g), 3u);
  EXPECT_EQ(w.obj(g).cls, plans_fx::Class::Gangster);  // the source stays
  EXPECT_EQ(so::hoods(w, g), (std::vector<plans_fx::ObjId>{ids.hoods[0]}));

  // A hood without a route and no marker: no serial, no index entry.
  const auto h = so::hood_copy(w, run, ids.hoods[1]);
  ASSERT_TRUE(h);
  EXPECT_EQ(serial, 0);
  EXPECT_FALSE(ms.person_marker.contains(*h));
}

// The route rule: a go-to without a target is dropped, any other route stays;
// the route links come along whenever the hood had a route.
TEST(StreetOrder, FromHoodRoutes) {
  struct Case {
    const char* name;
    bool route;
    std::uint8_t type;
    std::int16_t x;
    bool kept;
  };
  // A route counts as a go-to when its type is 0 and as having no target when x is -1. The kill
  // order also has x -1 but is kept, which shows that the missing target matters for type 0 alone.
  for (const Case k : {Case{"no route", false, 0, -1, false}, Case{"go-to, no target", true, 0, -1, false},
                       Case{"go-to with target", true, 0, 5, true}, Case{"kill order", true, 26, -1, true}}) {
    SCOPED_TRACE(k.name);
    plans_fx::Ids ids;
    auto w = plans_fx::world(&ids);
    const auto h = ids.hoods[0];
    if (k.route) {
      auto& r = w.obj_mut(h).data.part<plans_fx::p::Person>()->route.emplace();
      r.head.order_type = k.type;
      r.head.pos_14.x = k.x;
    }
    auto& links = w.obj_mut(h).links;
    // Added in every case, even without a route, and put in front. The result must hold it only if
    // the hood had a route, and then behind "+0xC0", so the source's link order is not simply
    // copied.
    links.insert(links.begin(), Link{"route.+0x1C", {}, Ref{To{ids.rival}}});
    links.push_back(Link{"+0xC0", {}, Ref{To{ids.lt_a}}});
    // The link to a squad leader must not reach the new gangster, who leads a squad of his own; it
    // is missing from the expected names.
    links.push_back(Link{"+0xBC", {}, Ref{To{ids.lt_a}}});
    sim::combat::arrest_marker::Markers ms;
    ms.person_marker[h] = 3;
    std::uint16_t serial = 10;
    sim::people::PeopleRun run;
    run.markers = &ms;
    run.route_counter = &serial;

    const auto g = so::from_hood(w, run, h);
    ASSERT_TRUE(g);
    const auto& o = w.obj(*g);
    EXPECT_EQ(o.cls, plans_fx::Class::Gangster);
    EXPECT_EQ(o.data.entity()->kind, 0x1C);
    // The serial is taken whenever the hood had a route, even if that route is then dropped. The
    // go-to without a target moves the counter from 10 to 11 although nothing is kept.
    EXPECT_EQ(serial, k.route ? 11 : 10);
    EXPECT_EQ(o.data.part<plans_fx::p::Person>()->route.has_value(), k.kept);
    std::vector<std::string> want{"+0xC0"};
    if (k.route) want.emplace_back("route.+0x1C");
    EXPECT_EQ(link_names(w, *g), want);
    std::vector<std::string_view> lists;
    for (const auto& c : o.children) lists.push_back(c.field);
    // A new gangster starts with these three child lists in this order, present from the beginning
    // even though the hood had nothing to put in them.
    EXPECT_EQ(lists, (std::vector<std::string_view>{"hoods", "cars", "trucks"}));
    EXPECT_EQ(ms.person_marker.at(*g), 3u);
    EXPECT_EQ(w.obj(h).cls, plans_fx::Class::Hood);  // the source stays
  }
}

// A hood outside the index gives a gangster outside it too: no entry is invented. An object that
// is no hood, here the car, gives an empty result.
TEST(StreetOrder, FromHoodWithoutMarker) {
  plans_fx::Ids ids;
  auto w = plans_fx::world(&ids);
  sim::combat::arrest_marker::Markers ms;
  sim::people::PeopleRun run;
  run.markers = &ms;
  EXPECT_TRUE(so::from_hood(w, run, ids.hoods[1]));
  EXPECT_TRUE(ms.person_marker.empty());
  EXPECT_FALSE(so::from_hood(w, run, ids.car));
}

TEST(StreetOrder, HoodCopyRefusesOtherClasses) {
  plans_fx::Ids ids;
  auto w = plans_fx::world(&ids);
  sim::people::PeopleRun run;
  // A refusal must come before anything is added to the world, so the object count has to be the
  // same after both calls.
  const auto objects = w.objects.size();
  for (auto id : {ids.gang, ids.car}) EXPECT_FALSE(so::hood_copy(w, run, id)) << id;
  EXPECT_EQ(w.objects.size(), objects);
}

// The small world with a map, markers, notes and an order serial, and
// street squads built on it.
struct Street {
  // Declared before w because members are initialised in declaration order: the world's
  // construction fills ids, and the map is then built from the finished world.
  plans_fx::Ids ids;
  plans_fx::World w;
  sim::world::map::Map map;
  sim::combat::arrest_marker::Markers ms;
  sim::people::Stubs notes;
  std::uint16_t serial = 100;
  sim::people::PeopleRun run;

  Street() : w(plans_fx::world(&ids)), map(sim::world::map::Map::from_world(w)) {
    run.tables.map = &map;
    run.markers = &ms;
    run.stubs = &notes;
    run.route_counter = &serial;
  }
  // run holds pointers to map, ms, notes and serial of this very object. A copied Street would
  // have a run still pointing into the one it was copied from.
  Street(const Street&) = delete;
  Street& operator=(const Street&) = delete;

  // The hood is linked to lieutenant A through "+0xC0" but has no leader yet. Its "+0xBC" link and
  // its owner are set by join.
  plans_fx::ObjId hood(std::uint32_t gid, std::int16_t x, std::int16_t y, std::uint8_t weapon = 0) {
    auto h = plans_fx::hood_at(gid, x, y);
    h.weapon = weapon;
    const auto id = w.add_object(plans_fx::Class::Hood, plans_fx::ObjData(h));
    w.obj_mut(id).links.push_back(Link{"+0xC0", {}, Ref{To{ids.lt_a}}});
    return id;
  }
  // A gangster of lieutenant A leading the given hoods.
  plans_fx::ObjId gangster(std::uint32_t gid, const std::vector<plans_fx::ObjId>& members, std::uint8_t weapon = 0) {
    plans_fx::p::Type1C rec;
    rec.base = plans_fx::hood_at(gid, 7, 9);
    rec.base.base.base.base.base.base.kind = 0x1C;
    rec.base.weapon = weapon;
    const auto g = w.add_object(plans_fx::Class::Gangster, plans_fx::ObjData(std::move(rec)),
                                plans_fx::Owner{ids.lt_a, "type1c"});
    w.obj_mut(g).links.push_back(Link{"+0xC0", {}, Ref{To{ids.lt_a}}});
    for (auto m : members) join(m, g);
    return g;
  }
  // Sets list, owner and "+0xBC" together, as the code under test expects them to agree. An older
  // "+0xBC" link is erased first, so a member points to one leader. The member is not taken out of
  // a previous leader's list, so pass people who are not yet in a squad.
  void join(plans_fx::ObjId member, plans_fx::ObjId leader) {
    auto& o = w.obj_mut(leader);
    // An empty result from child_list can mean a missing list or one without members. The second
    // condition tells them apart and avoids adding a second "hoods" list.
    if (o.child_list("hoods").empty() && std::ranges::none_of(o.children, [](const ChildList& c) { return c.field == "hoods"; }))
      o.children.push_back(ChildList{"hoods", {}});
    for (auto& c : o.children)
      if (c.field == "hoods") c.ids.push_back(member);
    w.obj_mut(member).owner = plans_fx::Owner{leader, "hoods"};
    std::erase_if(w.obj_mut(member).links, [](const Link& l) { return l.field == "+0xBC"; });
    w.obj_mut(member).links.push_back(Link{"+0xBC", {}, Ref{To{leader}}});
  }
  // A missing link gives an empty optional, so tests can check with one call that a link was
  // removed or that it points to the right object.
  std::optional<plans_fx::ObjId> link(plans_fx::ObjId id, std::string_view field) const {
    const auto r = w.obj(id).link(field);
    if (!r) return std::nullopt;
    return r->to();
  }
  std::uint64_t note(const char* text) const { return notes.count(text); }
  // Someone without a life state reads as 0, the same as a person still in play. The tests look
  // for 3 to see that an object was replaced or retired.
  std::uint8_t life(plans_fx::ObjId id) const { return w.obj(id).data.life_state().value_or(0); }
};

TEST(StreetOrder, BlankOrderAndKinds) {
  struct Case {
    bool flag;
    std::optional<sim::world::Pos> at;
    std::uint16_t serial, flags;
  };
  // The second case covers the wrap: serial 65535 is stored as -1 in the signed fields, while the
  // next serial is 0 both in the counter and in g_79d59c. Its flags are the plain 32 plus 128 and
  // 256, with the flag argument and a target both given.
  for (const Case k : {Case{false, std::nullopt, 7, 32}, Case{true, sim::world::Pos{3, 4, 10, 20}, 65535, 416}}) {
    std::uint16_t serial = k.serial;
    const auto h = so::order_template(serial, 26, k.flag, k.at);
    EXPECT_EQ(serial, static_cast<std::uint16_t>(k.serial + 1));
    EXPECT_EQ(sim::world::order_flags::get(h), k.flags);
    EXPECT_EQ(h.order_id, static_cast<std::int16_t>(k.serial));
    EXPECT_EQ(h.serial, static_cast<std::int16_t>(k.serial));
    EXPECT_EQ(h.g_79d59c, static_cast<std::int16_t>(k.serial + 1));
    EXPECT_EQ(h.countdown, 0);
    EXPECT_EQ(sim::world::Pos::from_saved(h.pos_14), k.at.value_or(sim::world::Pos::none()));
    // The target goes into pos_14 alone; pos_4a stays at "none" even when a target is given.
    EXPECT_EQ(sim::world::Pos::from_saved(h.pos_4a), sim::world::Pos::none());
    EXPECT_EQ((std::array<int, 6>{h.order_type, h.men, h.hire_kind, h.f_49, h.setup_kind, h.f_12}),
              (std::array<int, 6>{26, 0, 16, 0, 13, 0}));
    EXPECT_EQ(h.grid_28, plans_fx::o::BitGrid{});
  }
  Street s;
  const auto g = s.gangster(900, {});
  EXPECT_EQ(so::kind(s.w, g), 0x1C);
  EXPECT_EQ(so::kind(s.w, s.ids.hoods[0]), 0x1D);
  EXPECT_EQ(so::kind(s.w, s.ids.lt_a), 0x1F);
  EXPECT_EQ(so::kind(s.w, s.ids.gang), 0x1E);
  EXPECT_EQ(so::kind(s.w, s.ids.car), 13);  // class 9
}

TEST(StreetOrder, LieutenantRemoval) {
  Street s;
  const auto g = s.gangster(900, {});
  so::lt_remove(s.w, s.run.stubs, g);
  EXPECT_FALSE(s.w.obj(g).owner);
  EXPECT_TRUE(s.w.obj(s.ids.lt_a).child_list("type1c").empty());
  EXPECT_EQ(s.note(so::NOTE_LT_NONE), 0u);

  // Owned elsewhere: nothing, no note.
  const auto h = s.gangster(901, {});
  // Only the owner is changed, so the "+0xC0" link still names lieutenant A while lieutenant B
  // owns the gangster. lt_remove must leave such a mismatch untouched.
  s.w.obj_mut(h).owner = plans_fx::Owner{s.ids.lt_b, "type1c"};
  so::lt_remove(s.w, s.run.stubs, h);
  EXPECT_EQ(s.w.obj(h).owner, (plans_fx::Owner{s.ids.lt_b, "type1c"}));
  EXPECT_EQ(s.note(so::NOTE_LT_NONE), 0u);

  // No lieutenant link: the note.
  std::erase_if(s.w.obj_mut(h).links, [](const Link& l) { return l.field == "+0xC0"; });
  so::lt_remove(s.w, s.run.stubs, h);
  EXPECT_EQ(s.note(so::NOTE_LT_NONE), 1u);
}

TEST(StreetOrder, RegroupWithinOneGroup) {
  Street s;
  const auto lone = s.gangster(900, {});
  // A full copy of the objects, so the comparison catches any change to any object, not just a
  // changed count.
  const auto before = s.w.objects;
  EXPECT_TRUE(so::regroup_lists(s.w, s.run, lone));
  EXPECT_EQ(s.w.objects, before);

  // Members of the leader's own marker are only linked back to him.
  const auto a = s.hood(910, 7, 9), b = s.hood(911, 7, 9);
  const auto g = s.gangster(901, {a, b});
  s.ms.markers.resize(1);
  for (auto id : {g, a, b}) s.ms.person_marker[id] = 0;
  // Removing the link makes the repair visible: b is still in the "hoods" list, and regroup has to
  // restore his link to the leader.
  std::erase_if(s.w.obj_mut(b).links, [](const Link& l) { return l.field == "+0xBC"; });
  EXPECT_TRUE(so::regroup(s.w, s.run, g));
  EXPECT_EQ(s.link(b, "+0xBC"), g);
  EXPECT_EQ(so::hoods(s.w, g), (std::vector<plans_fx::ObjId>{a, b}));
}

// Two markers: the leader's group keeps him, the other group's hood is
// made its gangster and leads the rest of it.
TEST(StreetOrder, RegroupSplitsByMarker) {
  Street s;
  const auto a = s.hood(910, 7, 9), b = s.hood(911, 7, 9), c = s.hood(912, 7, 9);
  const auto g = s.gangster(901, {a, b, c});
  s.ms.markers.resize(2);
  // The index splits the squad into {g, a} and {b, c}. b comes first in the second group, so he is
  // the one made a gangster, and c moves to his list.
  s.ms.person_marker = {{g, 0}, {a, 0}, {b, 1}, {c, 1}};
  s.ms.markers[1].people = {b, c};

  EXPECT_TRUE(so::regroup(s.w, s.run, g));
  EXPECT_EQ(so::hoods(s.w, g), (std::vector<plans_fx::ObjId>{a}));
  // The new gangster is appended where b was removed, turning {b, c} into {c, lead}. That is how
  // the test finds an object whose id it cannot know beforehand.
  const auto lead = s.ms.markers[1].people.back();
  EXPECT_EQ(s.w.obj(lead).cls, plans_fx::Class::Gangster);
  EXPECT_EQ(s.life(b), 3);
  EXPECT_EQ(so::hoods(s.w, lead), (std::vector<plans_fx::ObjId>{c}));
  EXPECT_EQ(s.link(c, "+0xBC"), lead);
  EXPECT_EQ(s.ms.person_marker.at(lead), 1u);
  EXPECT_FALSE(s.ms.person_marker.contains(b));
  EXPECT_EQ(s.w.obj(lead).owner, (plans_fx::Owner{s.ids.lt_a, "type1c"}));
  EXPECT_EQ(sim::combat::arrest_marker::street_state(s.w, lead), 1);
}

// The leader's own group holds a lieutenant: he leads it and the gangster
// becomes his hood; the result is false.
TEST(StreetOrder, RegroupLieutenantTakesOver) {
  Street s;
  const auto a = s.hood(910, 7, 9), b = s.hood(911, 7, 9);
  const auto g = s.gangster(901, {s.ids.lt_b, a, b});
  s.ms.markers.resize(2);
  // Only b is indexed. The gangster, lt_b and a have no marker and so form the leader's group
  // together, which puts the lieutenant in it.
  s.ms.person_marker = {{b, 1}};

  EXPECT_FALSE(so::regroup_lists(s.w, s.run, g));
  EXPECT_EQ(s.life(g), 3);
  EXPECT_FALSE(s.w.obj(g).owner && s.w.obj(g).owner->field == "type1c");
  const auto squad = so::hoods(s.w, s.ids.lt_b);
  // The remade gangster comes first and a second. squad[0] is a new object of class Hood, which is
  // why it is checked by class and link and not by id.
  ASSERT_EQ(squad.size(), 2u);
  EXPECT_EQ(squad[1], a);
  EXPECT_EQ(s.w.obj(squad[0]).cls, plans_fx::Class::Hood);
  EXPECT_EQ(s.link(squad[0], "+0xBC"), s.ids.lt_b);
  // A lieutenant who leads a street squad carries a "+0xC0" link to himself.
  EXPECT_EQ(s.link(s.ids.lt_b, "+0xC0"), s.ids.lt_b);
  EXPECT_EQ(s.note(so::NOTE_REMADE_NO_MARKER), 1u);
}

// A later group led by a person of another class: noted once, the groups
// before it are formed and its members stay detached.
TEST(StreetOrder, RegroupStopsAtAnotherKind) {
  Street s;
  const auto a = s.hood(910, 7, 9);
  const auto odd = s.w.add_object(plans_fx::Class::Lawyer, plans_fx::ObjData(plans_fx::p::Type1B{}));
  const auto g = s.gangster(901, {a, odd});
  s.ms.markers.resize(2);
  // The gangster and a share the group without a marker, and the lawyer is alone in a later one.
  // That later group cannot be formed, yet the result is still true because the first leader kept
  // his place.
  s.ms.person_marker = {{odd, 1}};
  EXPECT_TRUE(so::regroup_lists(s.w, s.run, g));
  EXPECT_EQ(s.note(so::NOTE_OTHER_KIND), 1u);
  EXPECT_EQ(so::hoods(s.w, g), (std::vector<plans_fx::ObjId>{a}));
  EXPECT_FALSE(s.w.obj(odd).owner);
}

plans_fx::p::Route route(std::uint8_t type) {
  plans_fx::p::Route r;
  r.head.order_type = type;
  return r;
}

// A leader without a marker: a new marker keeps his two queued routes (two
// serials), his lists are empty and his members are listed under it.
TEST(StreetOrder, TakeApartParksTheQueue) {
  Street s;
  const auto a = s.hood(910, 7, 9), b = s.hood(911, 7, 9);
  const auto g = s.gangster(901, {a, b});
  // These are the routes parked on the marker. Copying them takes a serial each, so the counter
  // goes from 100 to 102.
  s.w.obj_mut(g).data.part<plans_fx::p::HoodBase>()->routes = {route(2), route(5)};
  // The first index, 1, names the second queued route. The parked links line up with the routes,
  // so links_a gets an empty slot for route 0 and the rival for route 1.
  s.w.obj_mut(g).links.push_back(Link{"routes_88.+0x1C", {1, 0, 0}, Ref{To{s.ids.rival}}});
  std::vector<plans_fx::ObjId> selection{a};
  const auto phase = s.ms.next_phase;

  so::take_apart(s.w, s.run, selection, g, true);
  ASSERT_EQ(s.ms.markers.size(), 1u);
  const auto& m = s.ms.markers[0];
  EXPECT_EQ(m.phase, phase);
  EXPECT_EQ(s.ms.next_phase, phase + 1);
  ASSERT_TRUE(m.squad);
  EXPECT_EQ(m.squad->routes_a.size(), 2u);
  EXPECT_TRUE(m.squad->routes_b.empty());
  EXPECT_EQ(m.squad->links_a, (std::vector<std::optional<plans_fx::ObjId>>{std::nullopt, s.ids.rival}));
  // The marker asks for the largest manpower of its parked routes, not for their sum.
  EXPECT_EQ(m.squad->manpower_needed,
            std::max(sim::combat::arrest_marker::manpower(s.w, 2), sim::combat::arrest_marker::manpower(s.w, 5)));
  EXPECT_EQ(s.serial, 102);
  EXPECT_TRUE(s.w.obj(g).data.part<plans_fx::p::HoodBase>()->routes.empty());
  EXPECT_TRUE(s.w.obj(g).data.part<plans_fx::p::Type1C>()->routes.empty());
  // The members come first and the leader last. a is listed too, although he is selected and
  // leaves the squad.
  EXPECT_EQ(m.people, (std::vector<plans_fx::ObjId>{a, b, g}));
  EXPECT_EQ(so::hoods(s.w, g), (std::vector<plans_fx::ObjId>{b}));
  EXPECT_FALSE(s.link(a, "+0xBC"));
  EXPECT_EQ(s.ms.person_marker.at(g), 0u);
  EXPECT_EQ(sim::combat::arrest_marker::street_state(s.w, g), 1);

  // Without a marker and not asked for one: nothing changes.
  const auto other = s.gangster(902, {});
  const auto before = s.w.objects;
  so::take_apart(s.w, s.run, selection, other, false);
  EXPECT_EQ(s.w.objects, before);
}

// The selected leader: his first unselected hood leads the others; a
// gangster is remade as a hood that takes his place in the selection.
TEST(StreetOrder, TakeApartSelectedLeader) {
  struct Case {
    const char* name;
    bool members;
  };
  for (const Case k : {Case{"with members", true}, Case{"alone", false}}) {
    SCOPED_TRACE(k.name);
    Street s;
    const auto a = s.hood(910, 7, 9), b = s.hood(911, 7, 9), c = s.hood(912, 7, 9);
    const auto g = k.members ? s.gangster(901, {a, b, c}) : s.gangster(901, {});
    // g is taken out and his hood copy is added at the end, so {g, a} becomes {a, copy}. Code that
    // goes on using the selection must not rely on the old id or position.
    std::vector<plans_fx::ObjId> selection{g, a};
    const auto objects = s.w.objects.size();
    so::take_apart(s.w, s.run, selection, g, true);
    EXPECT_EQ(s.life(g), 3);
    ASSERT_EQ(selection.size(), 2u);
    const auto copy = selection.back();
    EXPECT_EQ(s.w.obj(copy).cls, plans_fx::Class::Hood);
    EXPECT_EQ(s.ms.person_marker.at(copy), 0u);
    if (k.members) {
      EXPECT_EQ(selection.front(), a);
      EXPECT_EQ(s.life(b), 3);
      // Object ids follow the object count, so the next object made gets the count taken before
      // the call. a is selected, which leaves b as the first unselected hood to be promoted; the
      // copy of g is made after him.
      const auto lead = objects;  // the promoted hood is made first
      EXPECT_EQ(s.w.obj(lead).cls, plans_fx::Class::Gangster);
      EXPECT_EQ(so::hoods(s.w, lead), (std::vector<plans_fx::ObjId>{c}));
      EXPECT_EQ(s.w.obj(lead).owner, (plans_fx::Owner{s.ids.lt_a, "type1c"}));
      EXPECT_EQ(s.note(so::NOTE_PROMOTED_NO_MARKER), 0u);
    } else {
      EXPECT_EQ(selection.front(), a);
      EXPECT_EQ(s.w.objects.size(), objects + 1);
    }
  }
}

TEST(StreetOrder, TakeNoOrderDropsAVehicleHead) {
  struct Case {
    bool order;
    std::uint64_t noted;
  };
  for (const Case k : {Case{true, 1}, Case{false, 0}}) {
    Street s;
    const auto g = s.gangster(901, {});
    // load returns a working copy: the head and goals set here reach the world only through the
    // store below.
    auto p = s.run.load(s.w, g);
    if (k.order) p->head = so::order_template(s.serial, 0, false, std::nullopt);
    // The vehicle goal has to stand in front. The note is counted only when an order is there as
    // well; without one the goals are still cleared, but silently.
    p->goals.push_back(sim::world::goals::Goal::make(sim::world::goals::kind::CAR));
    p->goals.push_back(sim::world::goals::Goal::make(sim::world::goals::kind::STAND));
    s.run.store(s.w, *p);
    so::take_no_order(s.w, s.run, g);
    EXPECT_EQ(s.note(so::NOTE_VEHICLE_HEAD), k.noted);
    EXPECT_TRUE(s.run.load(s.w, g)->goals.empty());  // requeued; without an order no goal is kept
  }
}

// A kill order for the hood of an unarmed gangster: refused with speech 9,
// nothing else changes and no speech draw is made.
TEST(StreetOrder, KillOrderRefusesAnUnarmedLeader) {
  Street s;
  // The selected hood carries a weapon and his gangster does not, so the refusal must come from
  // checking the leader. Accordingly the result names g and not a.
  const auto a = s.hood(910, 7, 9, 1);
  const auto g = s.gangster(901, {a});
  const auto order = so::order_template(s.serial, so::ORDER_KILL, false, std::nullopt);
  const auto before = s.w.objects;
  // Compared afterwards to show that the refusal returns its fixed speech without drawing a random
  // number.
  const auto crt = s.w.crt_word;
  const auto got = so::give(s.w, s.run, true, {a}, order, std::nullopt);
  EXPECT_EQ(got, (so::Given{{}, {g}, {so::SAY_REFUSED}}));
  EXPECT_EQ(s.w.objects, before);
  EXPECT_EQ(s.w.crt_word, crt);
}

// Repeats the generator and the choice of the acknowledging speech, advancing crt just as the
// world's word should move. One draw in four gives 8 and stops; otherwise a second draw picks 49,
// 50 or 51. From 77 the first draw is 290, and 290 % 4 is 2, so a second follows: 16146 % 3 is 0
// and the speech is 49.
std::uint8_t ack(std::uint32_t& crt) {
  auto draw = [&] {
    crt = crt * 214013u + 2531011u;
    return (crt >> 16) & 0x7FFF;
  };
  if (draw() % 4 == 0) return 8;
  return static_cast<std::uint8_t>(draw() % 3 + 49);
}

// Hoods of one gangster selected without him: he is taken apart, a hood of
// the selection becomes the new gangster leader, the other selected hood
// joins him (remade on the way), and he keeps the unselected one.
TEST(StreetOrder, GiveToHoodsOfAGangster) {
  Street s;
  const auto a = s.hood(910, 7, 9), b = s.hood(911, 7, 9), c = s.hood(912, 7, 9);
  const auto g = s.gangster(901, {a, b, c});
  const auto order = so::order_template(s.serial, 0, false, sim::world::Pos{8, 9, 48, 48});
  // The same seed goes to the world and to the local replay. Equal words after the call prove that
  // give made exactly the expected number of draws.
  std::uint32_t crt = s.w.crt_word = 77;
  // The order of the selection decides the leader: b is named first, so the new gangster has b's
  // game id 911, although a comes first in the old squad.
  const auto got = so::give(s.w, s.run, true, {b, a}, order, std::nullopt);
  ASSERT_EQ(got.formed.size(), 1u);
  const auto lead = got.formed[0];
  EXPECT_TRUE(got.refused.empty());
  EXPECT_EQ(got.voices, (std::vector<std::uint8_t>{ack(crt)}));
  EXPECT_EQ(s.w.crt_word, crt);
  EXPECT_EQ(s.w.obj(lead).cls, plans_fx::Class::Gangster);
  EXPECT_EQ(s.w.obj(lead).data.game_id(), 911u);
  EXPECT_EQ(s.life(a), 3);
  EXPECT_EQ(s.life(b), 3);
  const auto members = so::hoods(s.w, lead);
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(s.w.obj(members[0]).cls, plans_fx::Class::Hood);
  // Remade people get new object ids but keep their game ids, so 910 is what identifies a's
  // replacement.
  EXPECT_EQ(s.w.obj(members[0]).data.game_id(), 910u);
  EXPECT_EQ(s.link(members[0], "+0xBC"), lead);
  EXPECT_EQ(so::hoods(s.w, g), (std::vector<plans_fx::ObjId>{c}));
  // The old leader was not selected, so he is not remade: he stays a gangster and goes on leading
  // c.
  EXPECT_EQ(s.life(g), 0);
  EXPECT_EQ(s.ms.person_marker.at(g), 0u);  // his queue is parked
  EXPECT_EQ(s.ms.person_marker.at(c), 0u);
  EXPECT_TRUE(s.run.load(s.w, lead)->head);
  EXPECT_EQ(sim::combat::arrest_marker::street_state(s.w, lead), 1);
}

// A lieutenant leading a street squad, selected with his hood: he leads
// the new squad himself and no gangster is made.
TEST(StreetOrder, GiveToALieutenant) {
  Street s;
  const auto a = s.hood(910, 7, 9);
  s.join(a, s.ids.lt_a);
  const auto order = so::order_template(s.serial, 0, false, std::nullopt);
  const auto objects = s.w.objects.size();
  // With false as the third argument no speech is returned, unlike in the test before, which
  // passes true.
  const auto got = so::give(s.w, s.run, false, {s.ids.lt_a, a}, order, std::nullopt);
  EXPECT_EQ(got.formed, (std::vector<plans_fx::ObjId>{s.ids.lt_a}));
  EXPECT_TRUE(got.voices.empty());
  // The count, together with a's unchanged id in the list, shows that he rejoins as the same
  // object instead of being remade as a copy.
  EXPECT_EQ(s.w.objects.size(), objects);
  EXPECT_EQ(so::hoods(s.w, s.ids.lt_a), (std::vector<plans_fx::ObjId>{a}));
  EXPECT_EQ(s.link(a, "+0xBC"), s.ids.lt_a);
  EXPECT_TRUE(s.run.load(s.w, s.ids.lt_a)->head);
  EXPECT_EQ(sim::combat::arrest_marker::street_state(s.w, s.ids.lt_a), 1);
}

// give_copy without gathering leaves the marker state alone; with it, a
// go-to's target is moved onto the street before the leader takes it.
TEST(StreetOrder, GiveCopy) {
  for (bool gather : {false, true}) {
    SCOPED_TRACE(gather);
    Street s;
    const auto g = s.gangster(901, {});
    const auto order = so::order_template(s.serial, 0, false, sim::world::Pos{6, 6, 10, 10});
    // Read after the order was made, so the difference at the end counts just the serials
    // give_copy took itself. The cast there keeps it right if the 16-bit counter wraps.
    const auto serial = s.serial;
    so::give_copy(s.w, s.run, g, order, std::nullopt, gather);
    const auto p = s.run.load(s.w, g);
    ASSERT_TRUE(p->head);
    EXPECT_EQ(sim::combat::arrest_marker::street_state(s.w, g), gather ? 1 : 0);
    const auto want = sim::world::Pos{6, 6, 10, 10};
    if (gather) {
      EXPECT_TRUE(s.map.on_pavement(p->head->pos_14.x, p->head->pos_14.y, p->head->pos_14.sx, p->head->pos_14.sy));
    } else {
      EXPECT_EQ(sim::world::Pos::from_saved(p->head->pos_14), want);
    }
    EXPECT_GE(static_cast<std::uint16_t>(s.serial - serial), 1);
  }
}

}  // namespace
