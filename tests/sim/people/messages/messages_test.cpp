#include "sim/people/messages/messages.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "sim/support/city_fx.hpp"
#include "sim/world/world_fx.hpp"
#include "sim/vehicles/car_riders.hpp"
#include "sim/world/map.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/people/services.hpp"
#include "sim/law/patrol/officer/seen.hpp"
#include "sim/people/tick_object.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/people/stand_up.hpp"
#include "sim/world/world.hpp"

namespace {

namespace msg = sim::people::messages;
namespace gk = sim::world::goals::kind;
using formats::save::objects::person::HoodBase;
using formats::save::objects::person::Hood;
using sim::world::goals::Goal;
using sim::world::goals::GoalList;
using sim::people::PeopleRun;
using sim::world::Person;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjId;
using sim::world::object::To;
using world_fx::obj;


// A person of the class with a record kind, at a tile, with a route head
// when `order`, of gang `gang` (15: none) for gang people.
sim::world::object::Object person(Class c, std::uint8_t kind, std::int16_t x, std::int16_t y, bool order = true,
                                  std::uint32_t gang = 15) {
  auto o = obj(c, 100 + x);
  auto* civ = o.data.civilian();
  civ->base.base.base.pos = {x, y, 48, 48};
  civ->base.base.base.kind = kind;
  if (order) civ->base.route.emplace().head.order_id = 7;
  if (auto* hb = o.data.part<HoodBase>()) hb->flags = gang;
  return o;
}

Goal goal(std::uint8_t k, std::uint8_t state = 0) {
  Goal g = Goal::make(k);
  g.set_u8(0x0C, state);
  return g;
}

struct Fx {
  World w;
  sim::world::map::Map map;
  sim::people::Stubs stubs;
  sim::combat::arrest_marker::Markers markers;
  sim::world::FlagTable flags;
  std::uint16_t counter = 0;
  PeopleRun run;

  explicit Fx(std::vector<sim::world::object::Object> objects) : w(city_fx::city_of(4, 4)) {
    w.objects = sim::world::object_store::ObjectStore(std::move(objects));
    w.build_tile_people();
    w.sync_all_tiles();
    map = w.place_map();
    run.tables.map = &map;
    run.stubs = &stubs;
    run.markers = &markers;
    run.flags = &flags;
    run.route_counter = &counter;
  }
  Person load(ObjId id) { return *run.load(w, id); }
  void give(ObjId id, GoalList goals) {
    Person p = load(id);
    p.goals = std::move(goals);
    run.store(w, p);
  }
  GoalList goals(ObjId id) { return load(id).goals; }
};

TEST(Messages, PendingDelivery) {
  Fx fx({person(Class::Civilian, 0x10, 1, 1), person(Class::Gangster, 0x1C, 2, 2, true, 1),
         person(Class::Civilian, 0x10, 3, 3)});
  // The plain person's one slot: the last post wins, and the link goes. Its
  // code 6 (car arrived) ends the head goal.
  auto& civ = fx.w.obj_mut(0);
  civ.links.push_back({"+0x48", {0, 0, 0}, To{2}});
  civ.data.actor()->message_kind = 6;
  Person p0 = fx.load(0);
  p0.goals = {goal(gk::WALK)};
  msg::deliver_pending(p0, fx.w, fx.run);
  EXPECT_EQ(p0.goals.front().u8(0x0C), 3);
  EXPECT_FALSE(fx.w.obj(0).link("+0x48"));
  // An unresolved sender delivers nothing and the link stays.
  p0.goals = {goal(gk::WALK)};
  fx.w.obj_mut(0).links.push_back(
      {"+0x48", {0, 0, 0}, sim::world::object::Unresolved{77, sim::world::object::Lookup::ById}});
  msg::deliver_pending(p0, fx.w, fx.run);
  EXPECT_EQ(p0.goals.front().u8(0x0C), 0);
  EXPECT_TRUE(fx.w.obj(0).link("+0x48"));

  // A gangster's list: newest first; out of play keeps it. In close combat
  // code 13 makes the sender the opponent and 18 clears the state: newest
  // first ends with sender 2 as the opponent and state 0.
  fx.markers.gangster_msgs[1] = {{0, 18}, {2, 13}, {0, 13}};
  Person g = fx.load(1);
  g.goals = {goal(gk::MELEE)};
  g.bits_24b = 1;
  msg::deliver_pending(g, fx.w, fx.run);
  EXPECT_EQ(g.goals.front().u32(8), 0u);
  EXPECT_EQ(fx.markers.gangster_msgs.at(1).size(), 3u);
  g.bits_24b = 0;
  msg::deliver_pending(g, fx.w, fx.run);
  EXPECT_EQ(g.goals.front().u32(8), 2u + 1u);
  EXPECT_EQ(g.goals.front().u8(0x0C), 0);
  EXPECT_FALSE(fx.markers.gangster_msgs.contains(1));
}

TEST(Messages, SendAndSendHolding) {
  Fx fx({person(Class::Civilian, 0x10, 1, 1), person(Class::Civilian, 0x10, 2, 2)});
  fx.give(1, {goal(gk::WALK)});
  // The plain person's car-arrived code: its head goal's state becomes 3;
  // bit 17 of its flags makes it ignore it.
  Person deaf = fx.load(1);
  deaf.flags64 |= 1u << 17;
  fx.run.store(fx.w, deaf);
  msg::send(fx.w, fx.run, 1, std::nullopt, 6);
  EXPECT_EQ(fx.goals(1).front().u8(0x0C), 0);
  deaf.flags64 &= ~(1u << 17);
  fx.run.store(fx.w, deaf);
  msg::send(fx.w, fx.run, 1, std::nullopt, 6);
  EXPECT_EQ(fx.goals(1).front().u8(0x0C), 3);
  // Outside the table or dead: nothing.
  msg::send(fx.w, fx.run, 9, std::nullopt, 6);
  fx.w.dead.insert(1);
  fx.give(1, {goal(gk::WALK)});
  msg::send(fx.w, fx.run, 1, std::nullopt, 6);
  EXPECT_EQ(fx.goals(1).front().u8(0x0C), 0);
  fx.w.dead.erase(1);

  // Holding: the holder's changes reach the receiver (code 13 copies the
  // sender's close-combat bytes), and the receiver's come back (a blow, code
  // 17, hands the receiver's byte 0x0E to the sender's head goal).
  fx.give(1, {goal(gk::MELEE)});
  Person holder = fx.load(0);
  Goal own = goal(gk::MELEE);
  for (std::size_t at : {0x0Du, 0x0Eu, 0x0Fu}) own.set_u8(at, static_cast<std::uint8_t>(at));
  holder.goals = {own};
  msg::send_holding(holder, fx.w, fx.run, 1, 0, 13);
  const Goal told = fx.goals(1).front();
  EXPECT_EQ(told.u32(8), 1u);
  EXPECT_EQ(told.u8(0x0D), 0x0D);
  EXPECT_EQ(told.u8(0x0F), 0x0F);
  holder.goals.front().set_u8(0x0E, 0);
  msg::send_holding(holder, fx.w, fx.run, 1, 0, 17);
  EXPECT_EQ(fx.goals(1).front().u8(0x0C), 4);
  EXPECT_EQ(holder.goals.front().u8(0x0E), 0x0E);
}

TEST(Messages, CodesByKind) {
  // 0 civilian, 1 accountant, 2 hood, 3 gangster, 4 policeman, 5 hood with no gang
  Fx fx({person(Class::Civilian, 0x10, 1, 1), person(Class::Accountant, 0x1A, 2, 2, true, 1),
         person(Class::Hood, 0x1D, 3, 3, true, 1), person(Class::Gangster, 0x1C, 4, 4, true, 1),
         person(Class::Policeman, 0x11, 5, 5), person(Class::Hood, 0x1D, 6, 6, true, 15)});
  struct Case {
    ObjId to;
    std::optional<ObjId> from;
    std::uint8_t code;
    std::uint8_t head_kind;
    std::uint8_t state_after;  // of the head goal
    std::uint16_t target_after;
  };
  const Case cases[] = {
      {0, 1, 6, gk::WALK, 3, 0},     // a plain person: the head goal is done, whatever its kind
      {0, 1, 1, gk::WALK, 0, 0},     // ignored
      {0, 0, 6, gk::WALK, 0, 0},     // from itself: dropped
      {1, 0, 6, gk::CAR, 3, 1},      // staff, car goal: done
      {1, 0, 6, gk::WALK, 0, 0},     // staff, other head: nothing
      {2, 0, 1, gk::WATCH, 0, 1},    // a hood watching gets target 1
      {2, 0, 1, 1, 0, 1},            // ... and a stand goal too
      {2, 0, 6, gk::WALK, 0, 0},     // hoods ignore 6
      {3, 0, 7, gk::WALK, 0, 0},     // gangsters ignore 7
      {3, 0, 10, gk::WALK, 0, 0},    // and 10
  };
  for (const auto& c : cases) {
    Goal g = goal(c.head_kind);
    if (c.head_kind == gk::CAR) g.set_u32(8, 1);
    fx.give(c.to, {g});
    msg::send(fx.w, fx.run, c.to, c.from, c.code);
    const auto after = fx.goals(c.to).front();
    EXPECT_EQ(after.u8(0x0C), c.state_after) << c.to << " " << int(c.code);
    EXPECT_EQ(after.u16(0x08), c.target_after ? c.target_after : g.u16(0x08)) << c.to << " " << int(c.code);
  }
  // A law officer without a sender: counted and dropped.
  msg::send(fx.w, fx.run, 4, std::nullopt, 7);
  EXPECT_EQ(fx.stubs.count(msg::NOTE_OFFICER_NO_SENDER), 1u);
  // A plain person told to flee without a sender.
  msg::send(fx.w, fx.run, 0, std::nullopt, 4);
  EXPECT_EQ(fx.stubs.count(msg::NOTE_FLEE_NO_SENDER), 1u);
  // A hood without a gang reacts like a plain person: it flees the sender,
  // and the flight starts at once (its running action).
  fx.give(5, {goal(gk::WALK)});
  ASSERT_NE(fx.load(5).action, 3);
  msg::send(fx.w, fx.run, 5, 0, 4);
  const auto fled = fx.goals(5);
  ASSERT_EQ(fled.size(), 1u);
  EXPECT_EQ(fled.front().kind(), gk::FLEE);
  EXPECT_EQ(fled.front().u32(8), 1u);
  EXPECT_EQ(fx.load(5).action, 3);
}

TEST(Messages, GangsterTailsAndBusyHood) {
  Fx fx({person(Class::Gangster, 0x1C, 1, 1, true, 2), person(Class::Hood, 0x1D, 2, 2, true, 2),
         person(Class::Hood, 0x1D, 3, 3, true, 2)});
  fx.w.obj_mut(0).children.push_back({"hoods", {1, 2}});
  Goal tail = goal(gk::COMPOUND);
  tail.set_u16(0x18, 0x40);
  fx.give(0, {tail});
  fx.give(1, {goal(gk::WALK), tail});
  fx.give(2, {goal(gk::WALK)});
  // A gangster recounts its tails on its own code 5.
  msg::send(fx.w, fx.run, 0, 0, 5);
  EXPECT_EQ(std::uint32_t{fx.load(0).head->value}, 2u);
  // ... but not on any other code from itself, nor when busy.
  Person g = fx.load(0);
  g.head->value = 0u;
  fx.run.store(fx.w, g);
  msg::send(fx.w, fx.run, 0, 0, 9);
  EXPECT_EQ(std::uint32_t{fx.load(0).head->value}, 0u);
  g = fx.load(0);
  g.head->value = 0u;
  sim::people::set_order_flags(*g.head, 0x100);
  fx.run.store(fx.w, g);
  msg::send(fx.w, fx.run, 0, 0, 5);
  EXPECT_EQ(std::uint32_t{fx.load(0).head->value}, 0u);

  // A busy hood drops a close-combat code too.
  Person h = fx.load(2);
  h.goals = {goal(gk::MELEE)};
  sim::people::set_order_flags(*h.head, 0x100);
  fx.run.store(fx.w, h);
  msg::send(fx.w, fx.run, 2, 1, 17);
  EXPECT_EQ(fx.goals(2).front().u8(0x0C), 0);
  h = fx.load(2);
  sim::people::set_order_flags(*h.head, 0);
  fx.run.store(fx.w, h);
  msg::send(fx.w, fx.run, 2, 1, 18);
  EXPECT_EQ(fx.goals(2).front().u8(0x0C), 0);
  // Not busy: code 13 engages the sender.
  msg::send(fx.w, fx.run, 2, 1, 13);
  EXPECT_EQ(fx.goals(2).front().u8(0x0C), 3);
  EXPECT_EQ(fx.goals(2).front().u32(8), 2u);
}

TEST(Messages, MeleeCodes) {
  Goal melee = goal(gk::MELEE);
  melee.set_u16(0x10, 0xC000 | 0x00F0);
  Goal from = goal(gk::MELEE);
  from.set_u8(0x0D, 7);
  from.set_u8(0x0E, 8);
  from.set_u8(0x0F, 9);
  from.set_u16(0x10, 0xFFFF);
  struct Case {
    bool order;
    GoalList list;
    std::uint8_t code;
    std::uint8_t result;
    std::size_t left;
  };
  const Case cases[] = {
      {false, {melee}, 17, 0, 1},                                        // no order
      {true, {goal(gk::WALK)}, 17, 0, 1},                                // head not close combat
      {true, {melee}, 17, 1, 1},                                         // a blow
      {true, {melee}, 18, 0, 1},                                         // ends
      {true, {}, 19, 3, 0},                                              // nothing to break off
      {true, {goal(gk::WALK), goal(1), melee, goal(gk::WALK)}, 19, 2, 1},  // three goals go
      {true, {goal(gk::WALK), goal(1)}, 19, 3, 0},                       // no close combat: all go
      {true, {melee}, 9, 0, 1},
  };
  for (const auto& c : cases) {
    GoalList list = c.list;
    std::uint32_t flags = 0;
    EXPECT_EQ(msg::melee_codes(c.order, flags, list, &from, 5, c.code), c.result) << int(c.code);
    EXPECT_EQ(list.size(), c.left) << int(c.code);
    if (c.result == 2) {
      EXPECT_EQ(flags, sim::people::stand_up::MODE_BITS);
    }
    if (c.code == 17 && c.result == 1) {
      EXPECT_EQ(list.front().u8(0x0C), 4);
    }
  }
  GoalList list{melee};
  std::uint32_t flags = 0;
  EXPECT_EQ(msg::melee_codes(true, flags, list, &from, 5, 13), 0);
  const auto& g = list.front();
  EXPECT_EQ(g.u32(8), 5u);
  EXPECT_EQ(g.u8(0x0C), 3);
  EXPECT_EQ(g.u8(0x0D), 7);
  EXPECT_EQ(g.u8(0x0F), 9);
  EXPECT_EQ(g.u16(0x10), 0xC000 | 0x00F0 | 0x305);
}

TEST(Messages, GoalEngineMessages) {
  Fx fx({person(Class::Civilian, 0x10, 1, 1), person(Class::Civilian, 0x10, 2, 2),
         person(Class::Policeman, 0x11, 3, 3)});
  fx.give(0, {goal(gk::WALK)});
  auto ctx = fx.run.ctx(fx.w);
  msg::ctx_message(ctx, 1, 2, 18);  // no close-combat head: stored unchanged
  EXPECT_EQ(fx.goals(0).front().u8(0x0C), 0);
  msg::ctx_message(ctx, 1, 2, 9);
  EXPECT_EQ(fx.stubs.count(msg::NOTE_NOT_MELEE_CODE), 1u);
  msg::ctx_message(ctx, 1, 2, 13);
  EXPECT_EQ(fx.stubs.count(msg::NOTE_MELEE_NEEDS_HEAD), 1u);
  msg::ctx_message(ctx, 0, 2, 18);
  msg::ctx_message(ctx, 99, 2, 18);
  // Engaging through the engine: the head goal takes the sender.
  fx.give(0, {goal(gk::MELEE)});
  Goal head = goal(gk::MELEE);
  ctx.melee_message(1, 2, 13, head);
  EXPECT_EQ(fx.goals(0).front().u32(8), 2u);
  EXPECT_EQ(fx.goals(0).front().u8(0x0C), 3);
  // From itself, or to a law officer: dropped.
  fx.give(0, {goal(gk::MELEE)});
  ctx.melee_message(1, 1, 13, head);
  ctx.melee_message(3, 2, 13, head);
  EXPECT_EQ(fx.goals(0).front().u8(0x0C), 0);
}

TEST(Messages, ArmedGroups) {
  struct Case {
    std::uint8_t own;
    std::vector<std::uint8_t> members;
    bool armed;
  };
  const Case cases[] = {
      {0, {}, false},         {0, {1, 2, 0}, false}, {0, {1, 2, 3}, true}, {0, {9}, false},
      {10, {}, true},         {4, {5, 6, 7, 8}, false}, {0, {1, 9, 10, 0}, true}, {0, {1, 1}, true}, {0, {1, 0}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(msg::armed_group(c.own, c.members), c.armed) << c.members.size();
  // The gangster's own weapon and its hoods'.
  auto boss = person(Class::Gangster, 0x1C, 1, 1, true, 1);
  boss.children.push_back({"hoods", {1, 2, 3}});
  std::vector<sim::world::object::Object> v{boss};
  for (std::uint8_t weapon : {1, 2, 3}) {
    auto h = person(Class::Hood, 0x1D, 2, 2, true, 1);
    h.data.part<Hood>()->weapon = weapon;
    v.push_back(h);
  }
  Fx fx(v);
  EXPECT_TRUE(msg::armed(fx.w, 0));
  fx.w.obj_mut(3).data.part<Hood>()->weapon = 4;
  EXPECT_FALSE(msg::armed(fx.w, 0));
  EXPECT_TRUE(msg::armed(fx.w, 1));
  EXPECT_FALSE(msg::armed(fx.w, 3));
  EXPECT_EQ(msg::record_class(Class::FbiAgent), 0x13);
  EXPECT_EQ(msg::record_class(Class::Actor), 0x0F);
  EXPECT_FALSE(msg::record_class(Class::Junction));
}

TEST(Messages, SpottingRollDrawsOnce) {
  // Sender 1 hides better than anyone can spot: the roll fails, after one draw.
  auto spotter = person(Class::Gangster, 0x1C, 1, 1, true, 1);
  auto rival = person(Class::Gangster, 0x1C, 2, 2, true, 2);
  rival.data.part<Hood>()->skills[4] = 63;
  Fx fx({spotter, rival});
  Person p = fx.load(0);
  auto r = fx.w.rng;
  msg::gangster_spotted(p, fx.w, fx.run, 1, 20);
  r.next();
  EXPECT_EQ(fx.w.rng, r);
  // Code 9 with an order whose f_10 is not 1: no roll at all.
  msg::gangster_spotted(p, fx.w, fx.run, 1, 9);
  EXPECT_EQ(fx.w.rng, r);
  // Same gang: nothing.
  fx.w.obj_mut(1).data.part<HoodBase>()->flags = 1;
  msg::gangster_spotted(p, fx.w, fx.run, 1, 20);
  EXPECT_EQ(fx.w.rng, r);
}

TEST(Messages, FleeFrom) {
  Fx fx({person(Class::Civilian, 0x10, 1, 1), obj(Class::Car), person(Class::Civilian, 0x10, 3, 1, false),
         person(Class::Civilian, 0x10, 4, 3)});
  // A sender without a view: both signs 0.
  fx.give(0, {goal(gk::WALK)});
  Person p = fx.load(0);
  msg::flee_from(p, fx.w, fx.run, 1);
  ASSERT_EQ(p.goals.size(), 1u);
  EXPECT_EQ(p.goals.front().kind(), gk::FLEE);
  EXPECT_EQ(p.goals.front().u32(8), 2u);
  EXPECT_EQ(p.goals.front().i8(0x0C), 0);
  EXPECT_EQ(p.goals.front().i8(0x0D), 0);
  EXPECT_EQ(p.goals.front().u8(0x0E), 1);
  // Away from a sender down and to the right.
  p.goals = {goal(gk::WALK)};
  msg::flee_from(p, fx.w, fx.run, 3);
  EXPECT_EQ(p.goals.front().i8(0x0C), -1);
  EXPECT_EQ(p.goals.front().i8(0x0D), -1);
  // Already fleeing: unchanged; without an order: counted.
  p.goals.front().set_u8(0x0C, 9);
  msg::flee_from(p, fx.w, fx.run, 3);
  EXPECT_EQ(p.goals.front().u8(0x0C), 9);
  Person q = fx.load(2);
  msg::flee_from(q, fx.w, fx.run, 0);
  EXPECT_EQ(fx.stubs.count(msg::NOTE_FLEE_NO_ORDER), 1u);
  EXPECT_TRUE(q.goals.empty());
}

TEST(Messages, CarArrivalRenumbersPassengers) {
  auto boss = person(Class::Gangster, 0x1C, 1, 1, true, 1);
  boss.links.push_back({"+0x154", {0, 0, 0}, To{3}});
  boss.children.push_back({"hoods", {1, 2}});
  Fx fx({boss, person(Class::Hood, 0x1D, 1, 1, true, 1), person(Class::Hood, 0x1D, 1, 1, false, 1), obj(Class::Car)});
  auto& car = fx.w.obj_mut(3);
  car.links.push_back({"+0x28", {0, 2, 0}, To{1}});
  car.links.push_back({"+0x28", {0, 0, 0}, To{0}});
  car.links.push_back({"+0x28", {0, 1, 0}, To{2}});
  Goal ride = goal(gk::CAR);
  ride.set_u32(8, 4);
  fx.give(0, {ride});
  fx.give(1, {ride});
  fx.give(2, {ride});
  msg::send(fx.w, fx.run, 0, std::nullopt, 6);
  EXPECT_EQ(fx.goals(0).front().u8(0x0C), 3);
  EXPECT_EQ(fx.goals(1).front().u8(0x0C), 3);
  const auto other = fx.goals(2);  // no route head: not stored
  EXPECT_TRUE(other.empty() || other.front().u8(0x0C) == 0);
  EXPECT_EQ(sim::vehicles::car_riders::passengers(fx.w, 3), (std::vector<ObjId>{2, 1}));
  std::vector<std::uint32_t> keys;
  for (const auto& l : fx.w.obj(3).links)
    if (l.field == "+0x28") keys.push_back(l.at[1]);
  EXPECT_EQ(keys, (std::vector<std::uint32_t>{0, 1}));
}

}  // namespace

namespace {

TEST(Messages, ScanLooksCadence) {
  // 2 is a dead man the hood remembers, whom looking around ("L") forgets;
  // a message waits from 1, whose taking is "M".
  Fx fx({person(Class::Hood, 0x1D, 1, 1, true, 1), person(Class::Civilian, 0x10, 2, 2),
         person(Class::Civilian, 0x10, 3, 3)});
  fx.w.dead.insert(2);
  auto run_at = [&](std::uint8_t speed, bool fast, std::uint8_t counter) {
    fx.w.speed = speed;
    sim::law::patrol::officer::set_seen(fx.w, 0, std::vector<ObjId>{2});
    auto& o = fx.w.obj_mut(0);
    std::erase_if(o.links, [](const auto& l) { return l.field == "+0x48"; });
    o.links.push_back({"+0x48", {0, 0, 0}, To{1}});
    Person p = fx.load(0);
    p.tick_counter = counter;
    sim::people::scan_looks(p, fx.w, fx.run, fast);
    std::string out;
    const auto memory = sim::law::patrol::officer::seen(fx.w, 0);
    const auto ids = memory.list();
    if (std::find(ids.begin(), ids.end(), ObjId{2}) == ids.end()) out += "L";
    if (!fx.w.obj(0).link("+0x48")) out += "M";
    return out;
  };
  // Speed 0 counts as 1: messages at 8 mod 16, looks at multiples of 32.
  EXPECT_EQ(run_at(0, false, 8), "M");
  EXPECT_EQ(run_at(0, false, 24), "M");
  EXPECT_EQ(run_at(0, false, 32), "L");
  EXPECT_EQ(run_at(0, false, 9), "");
  EXPECT_EQ(run_at(1, true, 8), "M");  // fast: (8 + c) mod 16
  EXPECT_EQ(run_at(4, false, 4), "M");  // period 4: (4 + 8) mod 4
  // Above speed 16 both run every tick.
  EXPECT_EQ(run_at(200, false, 3), "LM");
  EXPECT_EQ(run_at(17, false, 5), "LM");
}

}  // namespace

namespace {

TEST(Messages, FightReport) {
  // 0 a gangster of gang 1, 1 a hood of gang 2 shooting at 2, a hood of gang 3.
  Fx fx({person(Class::Gangster, 0x1C, 1, 1, true, 1), person(Class::Hood, 0x1D, 2, 1, true, 2),
         person(Class::Hood, 0x1D, 3, 1, true, 3)});
  Goal shoot = goal(3);
  shoot.set_u32(8, 3);
  fx.give(1, {shoot});
  Person p = fx.load(0);
  EXPECT_TRUE(msg::code0_fight_report(p, fx.w, fx.run, 1));
  // Shooting at the gangster's own gang: no report.
  fx.w.obj_mut(2).data.part<HoodBase>()->flags = 1;
  EXPECT_FALSE(msg::code0_fight_report(p, fx.w, fx.run, 1));
  fx.w.obj_mut(2).data.part<HoodBase>()->flags = 3;
  // A shooter of the gangster's own gang: no report.
  fx.w.obj_mut(1).data.part<HoodBase>()->flags = 1;
  EXPECT_FALSE(msg::code0_fight_report(p, fx.w, fx.run, 1));
  // A target without a gang counts as gang 15: reported.
  fx.w.obj_mut(1).data.part<HoodBase>()->flags = 2;
  fx.w.obj_mut(2).data.civilian()->base.base.base.kind = 0x10;
  EXPECT_TRUE(msg::code0_fight_report(p, fx.w, fx.run, 1));
  // Nobody shot at, or no gang of its own: no report.
  fx.give(1, {goal(gk::WALK)});
  EXPECT_FALSE(msg::code0_fight_report(p, fx.w, fx.run, 1));
  p.hood_flags = 15;
  EXPECT_FALSE(msg::code0_fight_report(p, fx.w, fx.run, 1));
}

}  // namespace
