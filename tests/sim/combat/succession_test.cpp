/*
 * Tests what becomes of a gang leader's squad, orders, car seat and marker when he dies. The first
 * tests call the steps one by one: successor picks an heir from the life states, promote turns a
 * hood into a gangster, and take_over hands the dead man's things to the heir. The later ones run
 * gangster_die as a whole, with a living successor, with one of the wrong class and with none at
 * all. The world stores many relations on both sides, such as owner and child list or car link and
 * passenger list, so the tests often check both ends.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../orders/squad_fx.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/combat/gangster_die.hpp"
#include "sim/combat/gangster_die/heir.hpp"
#include "sim/vehicles/car_riders.hpp"

namespace {

using namespace squad_fx;
using namespace sim::combat::gangster_die;
namespace am = sim::combat::arrest_marker;

// Ids are positions in the object list, so this holds only while the base fixture has exactly six
// objects, 0 to 5, and the car is the first one pushed after them.
constexpr ObjId CAR = 6;
constexpr std::string_view UNEXPECTED = "Gangster_die: successor of an unexpected class";
constexpr std::string_view KEPT = "Gangster_die: Order_copy keeps the successor's goals";

// The squad of squad_fx with a car 6.
struct DieFx : Fx {
  DieFx() {
    for (auto& slot : w.gang_slots) slot.gang = GANG;
    w.objects.push(world_fx::obj(Class::Car, 90));
    auto& l = w.obj_mut(LEADER);
    l.links.push_back(world_fx::link("+0x154", To{CAR}));
    // The seat is stored twice, as the +0x154 link on the leader and in the car's passenger list.
    // Both are needed, since the code under test changes them at different moments.
    sim::vehicles::car_riders::add_passenger(w, CAR, LEADER);
    w.obj_mut(LT).children.push_back({"type1c", {LEADER}});
    l.owner = Owner{LT, "type1c"};
    for (ObjId m : {1u, 2u, 3u}) {
      w.obj_mut(m).data.part<person::HoodBase>()->flags = 1;  // gang slot 1
      w.obj_mut(m).owner = Owner{LEADER, "hoods"};
      // Each hood points back at his leader through both his owner and his +0xBC link, and a
      // change of leader has to update the two together.
      w.obj_mut(m).links.push_back(world_fx::link("+0xBC", To{LEADER}));
    }
  }
  // Only the life state is changed: the body stays in its squad list, as it would be when
  // gangster_die meets it.
  void kill(ObjId id) { w.obj_mut(id).data.actor()->bits_24b = 2; }
  // Retired off the street: life state 3, once in the graveyard list.
  bool retired(ObjId id) const {
    const auto& grave = w.lists.rows[11];
    // The count must be exactly 1, so being entered twice fails as well as being left out.
    return w.obj(id).data.actor()->bits_24b == 3 && std::count(grave.begin(), grave.end(), id) == 1;
  }
  std::vector<ObjId> list(ObjId id, std::string_view field) {
    const auto l = w.obj(id).child_list(field);
    return {l.begin(), l.end()};
  }
};

TEST(Succession, SuccessorIsTheFirstLivingMember) {
  struct Case {
    std::vector<std::uint8_t> states;
    std::optional<std::size_t> want;
  };
  // Only state 0 counts as living. In {1, 0} the first man is passed over and the answer is index
  // 1; in {2, 255, 0, 0} it is index 2, the earlier of the two zeros.
  for (const auto& c : std::vector<Case>{{{}, std::nullopt},
                                         {{0}, 0},
                                         {{2, 255, 0, 0}, 2},
                                         {{4, 2, 3, 255}, std::nullopt},
                                         {{1, 0}, 1}})
    EXPECT_EQ(successor(c.states), c.want);
}

TEST(Succession, PromotedHoodIsANewGangsterWithoutHisCurrentOrder) {
  DieFx fx;
  auto& h = fx.w.obj_mut(2);
  h.data.part<person::HoodBase>()->routes = {queued(3, 21, {})};
  h.links = {world_fx::link("+0x74", To{GANG}), world_fx::link("+0x78", To{LT}), world_fx::link("+0xC0", To{LT}),
             world_fx::link("+0xBC", To{LEADER})};
  const std::uint16_t counter = *fx.run.route_counter;
  // Nobody starts (the heir copies the hood's mark) and a squad leader on
  // the street beside them hears no alarm.
  ring_city(fx.w);
  const Starts st(fx.w);
  const ObjId near = witness(fx.w, 4, 2);
  // Taken once the world is complete, so the size is also the id the next added object will get.
  const std::size_t slots = fx.w.objects.size();
  const auto made = promote(fx.w, fx.run, 2);
  ASSERT_EQ(made, std::optional<ObjId>(slots));
  EXPECT_EQ(*fx.run.route_counter, counter + 1);  // his current order went
  const auto& g = fx.w.obj(*made);
  EXPECT_EQ(g.cls, Class::Gangster);
  EXPECT_EQ(g.data.entity()->kind, 0x1C);
  EXPECT_FALSE(g.data.part<person::Person>()->route);
  ASSERT_EQ(g.data.part<person::HoodBase>()->routes.size(), 1u);
  // The waiting order moves to the new gangster with its id, while the current one is not passed
  // on.
  EXPECT_EQ(g.data.part<person::HoodBase>()->routes[0].head.order_id, 21);
  std::vector<std::string_view> fields;
  for (const auto& l : g.links) fields.push_back(l.field);
  // The +0xBC link to the old leader is left behind, since the new gangster is no longer a hood of
  // that squad.
  EXPECT_EQ(fields, (std::vector<std::string_view>{"+0x74", "+0x78", "+0xC0"}));
  std::vector<std::string_view> lists;
  for (const auto& c : g.children) lists.push_back(c.field);
  EXPECT_EQ(lists, (std::vector<std::string_view>{"hoods", "cars", "trucks"}));
  EXPECT_EQ(fx.list(LEADER, "hoods"), (std::vector<ObjId>{1, 3}));  // detached
  EXPECT_TRUE(fx.retired(2));
  EXPECT_TRUE(st.ids().empty());
  EXPECT_EQ(g.data.entity()->action, start_fx::UNSTARTED);
  EXPECT_TRUE(heard(fx.run, near).empty());
  // Only a hood is promoted.
  EXPECT_FALSE(promote(fx.w, fx.run, LT));
  // A refused promotion returns nothing and leaves a note, so the caller has to handle an empty
  // result.
  EXPECT_EQ(fx.t.notes.counts[std::string(UNEXPECTED)], 1u);
}

TEST(Succession, HeirTakesCarOrdersLinksSquadAndMarker) {
  DieFx fx;
  // Dead leader: an order with two goals, three queued orders, route links,
  // a marker entry and a street state of 3; the heir is gangster 1.
  auto& d = fx.w.obj_mut(LEADER);
  d.data.part<person::HoodBase>()->routes = {queued(1, 31, {}), queued(2, 32, {}), queued(3, 33, {})};
  d.links.push_back(world_fx::link("route.+0x1C", To{3}));
  d.links.push_back(world_fx::link("routes_88.+0x1C", To{2}, {2, 0, 0}));
  fx.w.obj_mut(1).links.push_back(world_fx::link("route.+0x1C", To{2}));
  am::set_street_state(fx.w, LEADER, 2);
  fx.t.markers.markers.resize(1);
  fx.t.markers.person_marker[LEADER] = 0;
  fx.t.markers.gangster_msgs[LEADER] = {{3, 21}};
  Person dead = fx.with_order(LEADER, 9);
  dead.head->order_id = 50;
  dead.goals = {goal(goals::kind::WALK), goal(goals::kind::STAND)};
  fx.t.markers.planned.insert({LEADER, 50});
  // The heir has no current order.
  auto heir = fx.load(1);
  heir.head.reset();
  fx.store(heir);
  // The heir must be out of the dead man's lists before the call, so that only 2 and 3 are handed
  // over and he does not end up in his own squad.
  for (auto& l : fx.w.obj_mut(LEADER).children) std::erase(l.ids, ObjId{1});
  const std::uint16_t counter = *fx.run.route_counter;

  take_over(fx.w, fx.run, dead, 1, {CAR, LT, true});

  // take_over seats the heir but does not remove the dead man, who is still listed first. Only the
  // tests that run gangster_die see his seat cleared.
  EXPECT_EQ(sim::vehicles::car_riders::passengers(fx.w, CAR), (std::vector<ObjId>{LEADER, 1}));
  EXPECT_EQ(fx.w.obj(1).link("+0x154"), std::optional<Ref>(To{CAR}));
  const Person now = fx.load(1);
  ASSERT_TRUE(now.head);
  EXPECT_EQ(now.head->order_id, 50);
  EXPECT_EQ(now.goals, dead.goals);
  // One step for the current order made for an heir who had none, and one for each of the three
  // queued orders.
  EXPECT_EQ(*fx.run.route_counter, counter + 1 + 3);
  EXPECT_FALSE(fx.t.markers.planned.contains({1, 50}));  // a fresh copy is not planned
  // The heir's own route link to object 2 is replaced by the dead man's link to 3, not kept beside
  // it.
  EXPECT_EQ(links_of(fx.w, 1), (std::vector<Link>{world_fx::link("route.+0x1C", To{3}),
                                                  world_fx::link("routes_88.+0x1C", To{2}, {2, 0, 0})}));
  const auto& queue = fx.w.obj(1).data.part<person::HoodBase>()->routes;
  ASSERT_EQ(queue.size(), 3u);
  EXPECT_EQ(queue[2].head.order_id, 33);
  EXPECT_EQ(fx.list(1, "hoods"), (std::vector<ObjId>{2, 3}));
  EXPECT_EQ(fx.w.obj(2).owner, (std::optional<Owner>(Owner{1, "hoods"})));
  EXPECT_EQ(fx.w.obj(3).link("+0xBC"), std::optional<Ref>(To{1}));
  EXPECT_EQ(fx.t.markers.gangster_msgs.count(LEADER), 0u);
  EXPECT_EQ(fx.t.markers.gangster_msgs.at(1).size(), 1u);
  // The entry changes its key from the leader to the heir and still points at marker 0, whose
  // people list gains the heir.
  EXPECT_EQ(fx.t.markers.person_marker, (std::map<ObjId, std::size_t>{{1, 0}}));
  EXPECT_EQ(fx.t.markers.markers[0].people, (std::vector<ObjId>{1}));
  EXPECT_EQ(am::street_state(fx.w, LEADER), 0);
  EXPECT_EQ(fx.w.obj(LEADER).data.life_state(), 0);  // marked only while the marker changed
  EXPECT_EQ(fx.list(LT, "type1c"), (std::vector<ObjId>{LEADER, 1}));
  EXPECT_EQ(fx.t.notes.counts[std::string(KEPT)], 0u);
}

TEST(Succession, HeirWithAnOrderKeepsHisGoalsAndWithoutALieutenantHisOwner) {
  DieFx fx;
  Person dead = fx.with_order(LEADER, 9);
  dead.head->order_id = 50;
  dead.goals = {goal(goals::kind::WALK)};
  fx.t.markers.planned.insert({LEADER, 50});
  Person heir = fx.with_order(1, 4);
  heir.goals = {goal(goals::kind::STAND)};
  fx.store(heir);
  fx.w.obj_mut(1).owner = Owner{LT, "type1c"};
  fx.w.obj_mut(LT).children.push_back({"type1c", {1}});
  const std::uint16_t counter = *fx.run.route_counter;
  // Neither a car nor a lieutenant is passed, so the heir gets no seat link and loses the owner he
  // had.
  take_over(fx.w, fx.run, dead, 1, {std::nullopt, std::nullopt, true});
  const Person now = fx.load(1);
  EXPECT_EQ(now.head->order_id, 50);
  // An heir who already has an order receives the dead man's head with id 50 but keeps his own
  // STAND goal. The counter stays put, because no new order is made.
  EXPECT_EQ(now.goals, heir.goals);
  EXPECT_EQ(*fx.run.route_counter, counter);
  // Here the planned entry does follow the order to the heir, unlike the case where he had no
  // order and got a fresh copy.
  EXPECT_TRUE(fx.t.markers.planned.contains({1, 50}));
  EXPECT_EQ(fx.t.notes.counts[std::string(KEPT)], 1u);
  EXPECT_FALSE(fx.w.obj(1).link("+0x154"));
  EXPECT_FALSE(fx.w.obj(1).owner);
  EXPECT_EQ(fx.list(LT, "type1c"), (std::vector<ObjId>{LEADER}));
  EXPECT_TRUE(fx.t.markers.person_marker.empty());  // no marker touched
}

TEST(Succession, GangsterShotDeadHandsHisSquadToAPromotedHood) {
  DieFx fx;
  // With 1 dead, the first living member is 2, who is a hood and has to be promoted before he can
  // take over.
  fx.kill(1);
  fx.w.obj_mut(2).links.push_back(world_fx::link("+0x74", To{GANG}));
  Person dead = fx.with_order(LEADER, 9);
  ring_city(fx.w);
  const Starts st(fx.w, {&dead});
  const ObjId near = witness(fx.w, 4, 2);
  const std::size_t slots = fx.w.objects.size();
  gangster_die(dead, fx.w, fx.run);
  const ObjId heir = static_cast<ObjId>(slots);
  EXPECT_EQ(fx.w.obj(heir).cls, Class::Gangster);
  EXPECT_TRUE(fx.retired(2));
  // Nobody starts, the heir neither, and no alarm.
  EXPECT_TRUE(st.ids({&dead}).empty());
  EXPECT_EQ(fx.w.obj(heir).data.entity()->action, start_fx::UNSTARTED);
  EXPECT_TRUE(heard(fx.run, near).empty());
  // The dead hood 1 is handed over with the rest; only 2 is absent, since the heir is his
  // replacement.
  EXPECT_EQ(fx.list(heir, "hoods"), (std::vector<ObjId>{1, 3}));
  EXPECT_TRUE(fx.list(LEADER, "hoods").empty());
  EXPECT_EQ(sim::vehicles::car_riders::passengers(fx.w, CAR), (std::vector<ObjId>{heir}));
  EXPECT_FALSE(fx.w.obj(LEADER).link("+0x154"));
  EXPECT_EQ(fx.list(LT, "type1c"), (std::vector<ObjId>{LEADER, heir}));
  EXPECT_EQ(fx.load(heir).head->order_type, 9);
}

TEST(Succession, UnexpectedSuccessorStopsTheHandling) {
  DieFx fx;
  fx.w.obj_mut(1).data.entity()->kind = 0x1D;
  fx.w.objects.push(world_fx::obj(Class::Civilian));
  const ObjId odd = static_cast<ObjId>(fx.w.objects.size() - 1);
  fx.w.obj_mut(odd).data.entity()->kind = 0x1D;
  // The odd object goes first so that it is the one chosen. It has the kind 0x1D but the class
  // Civilian, and it is refused all the same. This relies on the hoods list being the leader's
  // first child list.
  fx.w.obj_mut(LEADER).children[0].ids = {odd, 1};
  Person dead = fx.load(LEADER);
  gangster_die(dead, fx.w, fx.run);
  EXPECT_EQ(fx.t.notes.counts[std::string(UNEXPECTED)], 1u);
  // The chosen man is detached before his class is refused, so he is gone from the list while hood
  // 1 stays.
  EXPECT_EQ(fx.list(LEADER, "hoods"), (std::vector<ObjId>{1}));
  EXPECT_TRUE(fx.w.obj(LEADER).link("+0x154"));  // the link stays
  // The passenger entry is removed before the successor is dealt with and the leader's link only
  // after, so stopping in between leaves the car empty and the link in place.
  EXPECT_EQ(sim::vehicles::car_riders::passengers(fx.w, CAR), (std::vector<ObjId>{}));
}

TEST(Succession, SquadOfTheDeadGoesBackToTheLieutenantAndHisOrdersAreFiled) {
  DieFx fx;
  // With nobody alive in the squad there is no successor, which sends gangster_die down the path
  // that breaks up the squad.
  for (ObjId m : {1u, 2u, 3u}) fx.kill(m);
  fx.w.obj_mut(3).data.part<person::HoodBase>()->flags = 15;  // no gang
  fx.t.markers.markers.resize(1);
  fx.t.markers.person_marker[LEADER] = 0;
  fx.t.markers.markers[0].people = {LEADER, 2};
  fx.w.player_gang = 1;
  Person dead = fx.with_order(LEADER, 9, fl::PLANNED);
  fx.w.obj_mut(LEADER).data.part<person::HoodBase>()->routes = {queued(3, 40, {})};
  // Clearing the flags makes the queued order an unplanned one, so a single report entry shows
  // that it was skipped.
  fl::set(fx.w.obj_mut(LEADER).data.part<person::HoodBase>()->routes[0].head, 0);
  dead.head->order_id = 61;
  gangster_die(dead, fx.w, fx.run);
  // Hoods 1 and 2 go to the lieutenant even though they are dead. Hood 3 has no gang, so he ends
  // without an owner and in list row 15 instead.
  EXPECT_EQ(fx.list(LT, "hoods_a"), (std::vector<ObjId>{1, 2}));
  EXPECT_EQ(fx.list(LEADER, "hoods"), (std::vector<ObjId>{}));
  EXPECT_FALSE(fx.w.obj(3).owner);
  EXPECT_EQ(fx.w.lists.rows[15], (std::vector<ObjId>{3}));
  // Only the planned current order is filed, with code 4.
  ASSERT_EQ(fx.w.game.report.entries.size(), 1u);
  EXPECT_EQ(fx.w.game.report.entries[0].kind, 0);
  const auto& r = std::get<formats::save::report::WithObject>(fx.w.game.report.entries[0].data);
  EXPECT_EQ(r.value, 4u);
  EXPECT_EQ(r.object.order_id, 61);
  EXPECT_TRUE(fx.t.markers.markers[0].closed);
  // Only the leader is taken out; hood 2, already dead, stays listed in the closed marker.
  EXPECT_EQ(fx.t.markers.markers[0].people, (std::vector<ObjId>{2}));
  EXPECT_FALSE(fx.w.obj(LEADER).link("+0x154"));
  EXPECT_TRUE(sim::vehicles::car_riders::passengers(fx.w, CAR).empty());
}

TEST(Succession, DeadLieutenantLinkMovesNobodyButFilesTheOrders) {
  DieFx fx;
  for (ObjId m : {1u, 2u, 3u}) fx.kill(m);
  // The leader's owner still names the lieutenant, but the id now counts as dead, so there is
  // nobody to receive the squad.
  fx.w.dead.insert(LT);
  fx.w.player_gang = 1;
  fx.w.obj_mut(LEADER).data.part<person::Type1C>()->squad_flags = 0x0D;  // holds a tile off the map
  Person dead = fx.with_order(LEADER, 9, fl::PLANNED);
  gangster_die(dead, fx.w, fx.run);
  // Only the lowest bit is cleared, 0x0D to 0x0C; the other flags must survive.
  EXPECT_EQ(fx.w.obj(LEADER).data.part<person::Type1C>()->squad_flags, 0x0C);
  EXPECT_EQ(fx.list(LEADER, "hoods"), (std::vector<ObjId>{1, 2, 3}));
  EXPECT_EQ(fx.w.game.report.entries.size(), 1u);
}

}  // namespace
