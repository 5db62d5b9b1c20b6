// The tail goal: the sight check's period, the mark and the messages to the
// leader (a missing leader counts its note), and the replay queue.
#include "sim/people/hood_goals/tail.hpp"

#include <gtest/gtest.h>

#include "sim/people/hood_goals/member_steps.hpp"
#include "sim/people/people_run.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace hg = sim::people::hood_goals;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjId;

struct Fx {
  World w = city_fx::city_of(4, 4);
  sim::world::map::Map map = sim::world::map::Map::from_world(w);
  sim::people::Stubs notes;
  sim::people::PeopleRun run;
  ObjId target = 0;

  Fx() {
    run.tables.map = &map;
    run.stubs = &notes;
    const ObjId g = w.add_object(Class::Gang, world_fx::blank(Class::Gang));
    w.gang_slots.push_back({});
    w.gang_slots.back().gang = g;
    target = hood(0x1A, 1, 7, 5);
  }
  ObjId hood(std::uint8_t kind, std::uint8_t gang, std::int16_t x, std::int16_t y) {
    auto o = world_fx::person(Class::Hood, x, y);
    o.data.entity()->kind = kind;
    o.data.get<Class::Hood>()->base.flags = gang;
    const ObjId id = w.add_object(Class::Hood, o.data);
    w.tile_people.join(id, x, y);
    return id;
  }
  sim::world::Person tailer() {
    // Of the gang in slot 0, which files his sightings in its report.
    const ObjId id = hood(0x1D, 0, 5, 5);
    w.obj_mut(id).links.push_back(world_fx::link("+0x74", sim::world::object::To{w.gang_slots[0].gang}));
    auto p = *sim::world::Person::load(w, id);
    auto g = sim::world::goals::Goal::make(hg::TAIL_KIND);
    g.set_ref(target + 1);
    p.goals.push_front(g);
    return p;
  }
  std::uint64_t null_leader() const {
    const auto i = notes.counts.find(hg::NOTE_NULL_LEADER);
    return i == notes.counts.end() ? 0 : i->second;
  }
};

TEST(Tail, SightCheckPeriodAndMessages) {
  struct Case {
    std::uint8_t speed, counter;
    bool checks;
  };
  for (auto c : {Case{4, 8, true}, Case{4, 9, false}, Case{4, 16, true}, Case{40, 9, true}, Case{1, 16, true},
                 Case{1, 8, false}}) {
    Fx fx;
    fx.w.speed = c.speed;
    auto p = fx.tailer();
    p.tick_counter = c.counter;
    hg::hood_tail_tick(p, fx.w, fx.run);
    const bool marked = (p.goals.front().u16(hg::TAIL_FLAGS) & hg::TARGET_IN_SIGHT) != 0;
    EXPECT_EQ(marked, c.checks) << int(c.speed) << " " << int(c.counter);
    // Found: reported as a new sighting, and the leader (missing) told.
    EXPECT_EQ(fx.w.game.report.entries.size(), c.checks ? 1u : 0u);
    EXPECT_EQ(fx.null_leader(), c.checks ? 1u : 0u);
    // The empty replay queue gets a standing step; the counter moves on.
    ASSERT_EQ(p.goals.front().sub.size(), 1u);
    EXPECT_EQ(p.goals.front().sub.front().kind(), 1);
    EXPECT_EQ(p.goals.front().sub.front().u8(0x0A), 1);
    EXPECT_EQ(p.tick_counter, c.counter + 1);
  }
}

TEST(Tail, LosingTheTargetClearsTheMarkAndTellsTheLeader) {
  Fx fx;
  const ObjId leader = fx.hood(0x1C, 0, 2, 2);
  auto p = fx.tailer();
  fx.w.obj_mut(p.id).links.push_back(world_fx::link("+0xBC", sim::world::object::To{leader}));
  p.goals.front().set_u16(hg::TAIL_FLAGS, hg::TARGET_IN_SIGHT);
  // The leader counts his tails again on the message; 9 stands for "not told".
  const auto tails = [&] { return sim::world::Person::load(fx.w, leader)->head->value; };
  auto l = *sim::world::Person::load(fx.w, leader);
  l.head->value = 9;
  fx.run.store(fx.w, l);
  p.tick_counter = 16;
  hg::hood_tail_tick(p, fx.w, fx.run);  // still in sight: nothing
  EXPECT_EQ(tails(), 9u);
  fx.w.obj_mut(fx.target).data.entity()->pos.x = 19;  // out of sight, 14 tiles away
  p.tick_counter = 48;  // the next check at speed 1
  p.goals.front().sub.clear();
  hg::hood_tail_tick(p, fx.w, fx.run);
  EXPECT_EQ(tails(), 0u) << "told: no member holds a tail";
  EXPECT_EQ(p.goals.front().u16(hg::TAIL_FLAGS) & hg::TARGET_IN_SIGHT, 0);
  EXPECT_EQ(fx.null_leader(), 0u);
}

}  // namespace
