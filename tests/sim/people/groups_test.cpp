/*
 * Checks how a dock group's tick hands numbered spots to its members, and what a member's and a
 * walker's own ticks leave behind. Each test builds a fresh fixture: a small street city, a group
 * with members a and b, and three spots linked to the group. A test loads a person, may alter it,
 * runs one tick and then reads the result from the world's links and random state or from the
 * loaded person. Handing out a spot shows up twice: the member gains a spot link and the group
 * loses one of its own.
 */
#include "sim/people/groups.hpp"

#include <gtest/gtest.h>

#include "sim/world/world_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/people/services.hpp"
#include "sim/tick/run/run_tick.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/world/world.hpp"
#include "support/street_world.hpp"

namespace {

namespace g = sim::people::groups;
using namespace sim::people;
using sim::world::Person;
using sim::world::World;
using namespace sim::world::object;

// The street city of 6 x 5 blocks with a group, its two members and three
// spots (crime events) on street tiles.
struct Fx {
  // Must stay declared before t: members are initialised in declaration order, and t is built from
  // w.
  World w;
  sim::people::TickState t;
  PeopleRun run;
  ObjId group = 0, a = 0, b = 0;
  std::vector<ObjId> spots;

  Fx() : w(make()), t(sim::people::TickState::make(w)) {
    run = sim::people::people_run(t);
    std::vector<formats::save::objects::Pos> streets;
    // Stops at four street tiles: the first holds the group and both members, the other three take
    // one spot each.
    for (std::int16_t y = 0; y < t.map.height * 5 && streets.size() < 4; y += 3)
      for (std::int16_t x = 0; x < t.map.width * 5 && streets.size() < 4; x += 7)
        if (t.map.tile(x, y)->kind == 0) streets.push_back({x, y, 48, 48});
    Object grp = world_fx::obj(Class::DockGroup);
    grp.data.get<Class::DockGroup>()->pos = streets[0];
    grp.data.entity()->pos = streets[0];
    group = w.add_object(Class::DockGroup, std::move(grp.data));
    for (ObjId* m : {&a, &b}) {
      ObjData d = world_fx::blank(Class::DockPerson);
      d.entity()->pos = streets[0];
      *m = w.add_object(Class::DockPerson, std::move(d));
      // Membership is recorded from both sides, here from member to group and below in the group's
      // list of children.
      w.obj_mut(*m).links.push_back({"+0x70", {}, To{group}});
    }
    w.obj_mut(group).children.push_back({"members", {a, b}});
    for (std::uint32_t k = 0; k < 3; ++k) {
      ObjData e = world_fx::blank(Class::CrimeEvent);
      e.get<Class::CrimeEvent>()->pos = streets[1 + k];
      spots.push_back(w.add_object(Class::CrimeEvent, std::move(e)));
      // Listed in reverse order of their numbers.
      w.obj_mut(group).links.push_back({"+0x9C", {2 - k, 0, 0}, To{spots.back()}});
    }
  }
  static World make() {
    synth::StreetSpec spec;
    spec.save.width = 6;
    spec.save.height = 5;
    spec.population = {0, 0, 0, 0, false};
    return test_support::street_world(spec);
  }
  // Member b busy elsewhere on an order of type 5.
  void busy_b() {
    // Changes to the loaded person reach the world through the store call at the end.
    auto p = Person::load(w, b);
    p->head = fresh_route_head(90);
    p->head->order_type = 5;
    p->pos.x = static_cast<std::int16_t>(p->pos.x + 1);
    run.store(w, *p);
  }
  // An empty result means the member was not sent to a spot.
  std::optional<Link> spot_link(ObjId m) {
    for (const auto& l : w.obj(m).links)
      if (l.field == "t19.spot") return l;
    return std::nullopt;
  }
  // Keeps the order in which the links are listed, so the tests check the numbering and the
  // listing together.
  std::vector<std::pair<std::uint32_t, ObjId>> left() {
    std::vector<std::pair<std::uint32_t, ObjId>> out;
    for (const auto& l : w.obj(group).links)
      if (l.field == "+0x9C") out.emplace_back(l.at[0], *l.target.to());
    return out;
  }
};

TEST(Groups, DispatchWithAndWithoutGY1) {
  for (bool gy1 : {false, true}) {
    Fx f;
    f.busy_b();
    f.run.options[static_cast<std::size_t>(Opt::GY1)] = gy1;
    auto grp = Person::load(f.w, f.group);
    g::group23_tick(*grp, f.w, f.run);
    // The lowest-numbered spot (the last listed) goes first, to member a.
    const auto la = f.spot_link(f.a);
    ASSERT_TRUE(la) << gy1;
    const auto* e = f.w.obj(f.spots[2]).data.get<Class::CrimeEvent>();
    EXPECT_EQ(static_cast<std::int16_t>(la->at[0]), e->pos.x);
    // Both offsets within the tile share one word: 48 * 256 + 48 = 12336.
    EXPECT_EQ(la->at[2], 48u * 256 + 48);
    if (gy1) {
      EXPECT_FALSE(f.spot_link(f.b));
      // The remaining spots are renumbered in listing order: spots[0] goes from 2 to 0, while
      // spots[1] stays 1.
      EXPECT_EQ(f.left(), (std::vector<std::pair<std::uint32_t, ObjId>>{{0, f.spots[0]}, {1, f.spots[1]}}));
      EXPECT_EQ(Person::load(f.w, f.b)->head->order_type, 5);
    } else {
      // The busy member is sent all the same, to the spot now numbered 0.
      EXPECT_TRUE(f.spot_link(f.b));
      EXPECT_EQ(f.left(), (std::vector<std::pair<std::uint32_t, ObjId>>{{0, f.spots[1]}}));
    }
  }
}

TEST(Groups, BusyGroupDispatchesNobody) {
  Fx f;
  auto grp = Person::load(f.w, f.group);
  grp->tick_counter = 0x81;  // low seven bits 1, at the speed
  g::group23_tick(*grp, f.w, f.run);
  EXPECT_FALSE(f.spot_link(f.a));
  EXPECT_EQ(f.left().size(), 3u);
}

TEST(Groups, MemberDrawsItsPhaseOnce) {
  Fx f;
  auto p = Person::load(f.w, f.a);
  p->head = fresh_route_head(3);
  auto stand = sim::world::goals::Goal::make(1);
  stand.set_u8(10, 1);
  p->goals = {stand};
  // A copy taken before the tick, so that drawing from it predicts the tick's draw without
  // advancing the world's generator.
  auto rng = f.w.rng;
  const std::uint32_t d = rng.next();
  g::person19_tick(*p, f.w, f.run, f.group);
  EXPECT_EQ(f.w.rng.state, rng.state);
  // Gives 8, 10, 12 or 14: a draw ending in binary 111 leaves 6, and 6 | 8 = 14.
  EXPECT_EQ(p->goals.front().u16(8), (d & 6) | 8);
  EXPECT_EQ(p->head->order_type, g::ORDER_AT_SPOT);
  EXPECT_EQ(p->action, 5);  // turned to its spot and aiming
  EXPECT_EQ(p->look, 6);
}

TEST(Groups, WalkerWithoutOrderGetsOne) {
  Fx f;
  ObjData d = world_fx::blank(Class::Informer);
  const ObjId walker = f.w.add_object(Class::Informer, std::move(d));
  auto p = Person::load(f.w, walker);
  // Read before the tick, because the new order carries the counter's value from before it.
  const std::uint16_t before = *f.run.route_counter;
  g::walker24_tick(*p, f.w, f.run);
  ASSERT_TRUE(p->head);
  EXPECT_EQ(p->head->order_id, before);
  EXPECT_TRUE(p->goals.empty());
}

}  // namespace
