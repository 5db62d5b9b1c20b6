/*
 * Tests how routes, links and the street state move between a squad leader and his marker. Two
 * tests act on the leader himself, through street_no_order and street_done_with_order; the other
 * two fill marker 0 and run squad_tick on it. They share one world, in which a leader's link names
 * a route by its position in a list, so moving a route also means rewriting its links. Where a
 * leader is released, his state and his person_marker entry are checked together, because both
 * have to go.
 */
#include <gtest/gtest.h>

#include "../orders/squad_fx.hpp"
#include "sim/combat/arrest_marker.hpp"

namespace {

using namespace squad_fx;
using namespace sim::combat::arrest_marker;

// The leader's street squad is hoods 2 and 3.
struct StreetFx : Fx {
  // One marker exists from the start but has no people and no squad until a test fills it.
  StreetFx() {
    w.obj_mut(LEADER).children = {{"hoods", {2, 3}}};
    t.markers.markers.resize(1);
    w.tables.crime_types.resize(8);
    // Manpower repeats 0, 1, 2, 3 over the eight types, so a test chooses a route's need through
    // its type: type 6 needs 6 mod 4 = 2 people.
    for (std::size_t i = 0; i < 8; ++i) w.tables.crime_types[i].manpower = static_cast<std::int32_t>(i % 4);
  }
  Marker& marker() { return t.markers.markers[0]; }
};

person::Route route(std::uint8_t type, std::int16_t serial) { return queued(type, serial, {goals::kind::WALK}); }

TEST(StreetMarkers, ReturningLeaderWithoutAMarkerGoesBackOnTheOrder) {
  StreetFx fx;
  set_street_state(fx.w, LEADER, 2);
  Person p = fx.load(LEADER);
  // Read before the call, because the new order takes the counter's value at that moment as its
  // id.
  const std::uint16_t serial = *fx.run.route_counter;
  const Starts st(fx.w, {&p});
  street_no_order(p, fx.w, fx.run);
  EXPECT_EQ(fx.t.notes.counts["Hood1C_tick state 2 without a marker (+0x68 null: the original calls through 0)"], 1u);
  EXPECT_EQ(street_state(fx.w, LEADER), 3);
  ASSERT_TRUE(p.head);
  EXPECT_EQ(p.head->order_id, static_cast<std::int16_t>(serial));
  EXPECT_EQ(p.head->order_type, 4);
  EXPECT_TRUE(fx.t.markers.planned.contains({LEADER, p.head->order_id}));
  ASSERT_EQ(p.goals.size(), 1u);
  EXPECT_EQ(p.goals.front().kind(), goals::kind::STAND);
  // His squad (2 and 3) takes the order, then he starts.
  EXPECT_EQ(st.ids({&p}), (std::vector<ObjId>{0, 2, 3}));
  EXPECT_TRUE(squad_follows(fx.w, p));
  // Only leaders carry the state.
  set_street_state(fx.w, 1, 3);
  EXPECT_EQ(street_state(fx.w, 1), 0);
}

TEST(StreetMarkers, DoneLeaderTakesHisRoutesBackAsPlans) {
  StreetFx fx;
  auto& o = fx.w.obj_mut(LEADER);
  o.data.part<person::HoodBase>()->routes = {route(3, 11), route(5, 12)};
  o.data.part<person::Type1C>()->routes = {route(6, 10)};
  // The first index is the route's place in the queue: 0 for route 11, 1 for route 12. Only the
  // +0x1C and step links of queued routes are carried over; routes_88.other and route.step are
  // here to be dropped.
  o.links.push_back(world_fx::link("routes_88.+0x1C", To{4}, {0, 0, 0}));
  o.links.push_back(world_fx::link("routes_88.step", To{2}, {1, 1, 0}));
  o.links.push_back(world_fx::link("routes_88.other", To{2}, {0, 0, 0}));
  o.links.push_back(world_fx::link("route.step", To{2}, {0, 0, 0}));
  set_street_state(fx.w, LEADER, 3);
  fx.t.markers.person_marker[LEADER] = 0;
  Person p = fx.with_order(LEADER, 7);
  EXPECT_FALSE(street_done_with_order(p, fx.w, fx.run));  // the marker is still open
  fx.marker().closed = true;
  ASSERT_TRUE(street_done_with_order(p, fx.w, fx.run));
  const auto& after = fx.w.obj(LEADER);
  EXPECT_TRUE(after.data.part<person::HoodBase>()->routes.empty());
  const auto& plans = after.data.part<person::Type1C>()->routes;
  ASSERT_EQ(plans.size(), 3u);
  EXPECT_EQ(plans[1].head.order_id, 11);
  // The value 2 is set on a route that was moved and stays clear on plan 10, which was there
  // before.
  EXPECT_EQ(fl::stored(plans[1].head) & 2, 2);
  EXPECT_EQ(fl::stored(plans[0].head) & 2, 0);
  // Plan 10 keeps index 0, so the moved routes land one place later: {0, 0, 0} becomes {1, 0, 0}
  // and {1, 1, 0} becomes {2, 1, 0}.
  EXPECT_EQ(links_of(fx.w, LEADER), (std::vector<Link>{world_fx::link("routes_140.+0x1C", To{4}, {1, 0, 0}),
                                                       world_fx::link("routes_140.step", To{2}, {2, 1, 0})}));
  EXPECT_EQ(p.head->order_type, 16);
  EXPECT_EQ(street_state(fx.w, LEADER), 0);
  EXPECT_FALSE(fx.t.markers.person_marker.contains(LEADER));
}

TEST(StreetMarkers, SquadTickThinsTheRoutesToTheSquad) {
  StreetFx fx;
  auto& m = fx.marker();
  m.people = {1, 2};
  m.squad.emplace();
  // manpower 1, 3 and 2 (type mod 4)
  m.squad->routes_a = {route(1, 1), route(3, 2), route(6, 3)};
  // Links run parallel to the routes, and nullopt keeps the place of a route that has none.
  m.squad->links_a = {ObjId{4}, std::nullopt, ObjId{5}};
  m.squad->manpower_needed = 3;
  fx.t.markers.squad_tick(fx.w, fx.run, 0);
  // Two people cannot meet a need of 3, so route 2 goes together with its empty link. Links 4 and
  // 5 then still match routes 1 and 3, and the needed manpower falls from 3 to 2, the largest need
  // left.
  ASSERT_EQ(m.squad->routes_a.size(), 2u);
  EXPECT_EQ(m.squad->routes_a[1].head.order_id, 3);
  EXPECT_EQ(m.squad->links_a, (std::vector<std::optional<ObjId>>{4, 5}));
  EXPECT_EQ(m.squad->manpower_needed, 2);
  EXPECT_FALSE(m.closed);
}

TEST(StreetMarkers, EmptySquadMarkerReleasesItsLeader) {
  StreetFx fx;
  auto& m = fx.marker();
  fx.w.obj_mut(1).data.actor()->bits_24b = 2;
  m.people = {1};
  m.squad.emplace();
  m.squad->leader = LEADER;
  m.squad->routes_a = {route(1, 21), route(2, 22)};
  m.squad->routes_b = {route(6, 23)};
  // The empty first entry makes no link but still counts as a position, so object 4 comes back at
  // routes_88 index 1.
  m.squad->links_a = {std::nullopt, ObjId{4}};
  m.squad->links_b = {ObjId{1}};
  m.squad->link_154 = ObjId{5};
  // Hoods 2 and 3 lose their entries along with their leader. Person 4 is not in his squad, so his
  // entry must survive although it points at the same marker.
  fx.t.markers.person_marker = {{LEADER, 0}, {2, 0}, {3, 0}, {4, 0}};
  set_street_state(fx.w, LEADER, 3);
  // The street order he drops, with its link.
  Person leader = fx.with_order(LEADER, 7);
  fx.store(leader);
  fx.w.obj_mut(LEADER).links.push_back(world_fx::link("route.+0x1C", To{4}, {0, 0, 0}));
  const std::uint16_t counter = *fx.run.route_counter;
  fx.t.markers.squad_tick(fx.w, fx.run, 0);
  EXPECT_TRUE(m.closed);
  EXPECT_TRUE(m.people.empty());
  EXPECT_FALSE(m.squad->leader);
  EXPECT_EQ(*fx.run.route_counter, counter + 3);
  EXPECT_FALSE(fx.load(LEADER).head);
  const auto& o = fx.w.obj(LEADER);
  // routes_a returns to the HoodBase queue and routes_b to the Type1C plans, with their links
  // under routes_88 and routes_140.
  const auto& queue = o.data.part<person::HoodBase>()->routes;
  ASSERT_EQ(queue.size(), 2u);
  EXPECT_EQ(queue[1].head.order_id, 22);
  EXPECT_TRUE(queue[1].steps.empty());
  EXPECT_EQ(o.data.part<person::Type1C>()->routes.size(), 1u);
  EXPECT_EQ(links_of(fx.w, LEADER), (std::vector<Link>{world_fx::link("routes_88.+0x1C", To{4}, {1, 0, 0}),
                                                       world_fx::link("routes_140.+0x1C", To{1}, {0, 0, 0})}));
  EXPECT_EQ(o.link("+0x154"), std::optional<Ref>(To{5}));
  EXPECT_EQ(fx.t.markers.person_marker, (std::map<ObjId, std::size_t>{{4, 0}}));
  EXPECT_EQ(street_state(fx.w, LEADER), 0);
}

}  // namespace
