#include "sim/plans/street_order.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "sim/combat/arrest_marker.hpp"
#include "sim/people/people_run.hpp"
#include "sim/plans/plans_fx.hpp"

namespace {

namespace so = sim::plans::street_order;
using sim::world::object::ChildList;
using sim::world::object::Link;
using sim::world::object::Ref;
using sim::world::object::To;

std::vector<std::string> link_names(const plans_fx::World& w, plans_fx::ObjId id) {
  std::vector<std::string> out;
  for (const auto& l : w.obj(id).links) out.emplace_back(l.field);
  return out;
}

TEST(StreetOrder, DropOrderClearsRouteAndItsLinksOnly) {
  plans_fx::Ids ids;
  auto w = plans_fx::world(&ids);
  const auto h = ids.hoods[0];
  w.obj_mut(h).data.part<plans_fx::p::Person>()->route.emplace();
  auto& links = w.obj_mut(h).links;
  links.push_back(Link{"route.+0x1C", {}, Ref{To{ids.rival}}});
  links.push_back(Link{"routes_88.+0x1C", {}, Ref{To{ids.rival}}});
  links.push_back(Link{"routes_140.+0x1C", {1}, Ref{To{ids.rival}}});
  links.push_back(Link{"route.+0x20", {}, Ref{To{ids.rival}}});
  const auto before = link_names(w, h);

  so::drop_order(w, h);

  EXPECT_FALSE(w.obj(h).data.part<plans_fx::p::Person>()->route);
  std::vector<std::string> want;
  for (const auto& n : before)
    if (!n.starts_with("route.")) want.push_back(n);
  EXPECT_EQ(link_names(w, h), want);
  EXPECT_EQ(std::ranges::count(want, std::string("routes_88.+0x1C")), 1);
}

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
  ms.markers[1].people = {h, other, h};
  ms.person_marker = {{h, 1}, {other, 1}};
  sim::people::PeopleRun run;
  run.markers = &ms;

  so::retire(w, run, h);
  EXPECT_EQ(ms.markers[1].people, (std::vector<plans_fx::ObjId>{other}));
  EXPECT_EQ((std::map<plans_fx::ObjId, std::size_t>{{other, 1}}), ms.person_marker);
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
  rec.base.base.base.base.route->head.f_04 = 7;
  const auto g = w.add_object(plans_fx::Class::T1C, plans_fx::ObjData(std::move(rec)));
  auto& gl = w.obj_mut(g).links;
  gl.push_back(Link{"route.+0x1C", {}, Ref{To{ids.rival}}});
  gl.push_back(Link{"+0xBC", {}, Ref{To{ids.lt_a}}});
  gl.push_back(Link{"+0xC0", {}, Ref{To{ids.lt_a}}});
  w.obj_mut(g).children.push_back(ChildList{"hoods", {ids.hoods[0]}});
  sim::combat::arrest_marker::Markers ms;
  ms.person_marker[g] = 3;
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
  EXPECT_EQ(person->route->head.f_04, 7);
  EXPECT_EQ(serial, 0);
  EXPECT_EQ(link_names(w, *c), (std::vector<std::string>{"+0xBC", "+0xC0"}));
  EXPECT_TRUE(w.obj(*c).children.empty());
  EXPECT_EQ(ms.person_marker.at(*c), 3u);
  EXPECT_EQ(ms.person_marker.at(g), 3u);
  EXPECT_EQ(w.obj(g).cls, plans_fx::Class::T1C);  // the source stays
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
  for (const Case k : {Case{"no route", false, 0, -1, false}, Case{"go-to, no target", true, 0, -1, false},
                       Case{"go-to with target", true, 0, 5, true}, Case{"kill order", true, 26, -1, true}}) {
    SCOPED_TRACE(k.name);
    plans_fx::Ids ids;
    auto w = plans_fx::world(&ids);
    const auto h = ids.hoods[0];
    if (k.route) {
      auto& r = w.obj_mut(h).data.part<plans_fx::p::Person>()->route.emplace();
      r.head.f_10 = k.type;
      r.head.pos_14.x = k.x;
    }
    auto& links = w.obj_mut(h).links;
    links.insert(links.begin(), Link{"route.+0x1C", {}, Ref{To{ids.rival}}});
    links.push_back(Link{"+0xC0", {}, Ref{To{ids.lt_a}}});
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
    EXPECT_EQ(o.cls, plans_fx::Class::T1C);
    EXPECT_EQ(o.data.entity()->kind, 0x1C);
    EXPECT_EQ(serial, k.route ? 11 : 10);
    EXPECT_EQ(o.data.part<plans_fx::p::Person>()->route.has_value(), k.kept);
    std::vector<std::string> want{"+0xC0"};
    if (k.route) want.emplace_back("route.+0x1C");
    EXPECT_EQ(link_names(w, *g), want);
    std::vector<std::string_view> lists;
    for (const auto& c : o.children) lists.push_back(c.field);
    EXPECT_EQ(lists, (std::vector<std::string_view>{"hoods", "cars", "trucks"}));
    EXPECT_EQ(ms.person_marker.at(*g), 3u);
    EXPECT_EQ(w.obj(h).cls, plans_fx::Class::Hood);  // the source stays
  }
}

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
  const auto objects = w.objects.size();
  for (auto id : {ids.gang, ids.car}) EXPECT_FALSE(so::hood_copy(w, run, id)) << id;
  EXPECT_EQ(w.objects.size(), objects);
}

}  // namespace
