// Starting a gang person's head goal: a shooting goal needs a shooter, and a
// weapon put away shows the resting sprites.
#include <gtest/gtest.h>

#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/people/people_run.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace hg = sim::people::hood_goals;
using sim::world::World;
using sim::world::goals::Goal;
using sim::world::object::Class;
using sim::world::object::ObjId;

// The map is built from `w`, so `w` has to be declared first. `run` keeps a pointer to this
// object's own `map`, so a copied `Fx` would still point at the map of the one it was copied from.
struct Fx {
  World w = city_fx::city_of(4, 4);
  sim::world::map::Map map = sim::world::map::Map::from_world(w);
  sim::people::PeopleRun run;
  Fx() { run.tables.map = &map; }

  // Returns a loaded copy whose route head and goals are set only on that copy, not stored back to
  // the world. `kinds` is in queue order, so its first entry becomes the head goal.
  sim::world::Person shooter(Class c, std::uint8_t weapon, std::initializer_list<std::uint8_t> kinds) {
    auto o = world_fx::person(c, 5, 5);
    if (auto* h = o.data.part<formats::save::objects::person::Hood>()) h->weapon = weapon;
    const ObjId id = w.add_object(c, o.data);
    w.tile_people.join(id, 5, 5);
    auto p = *sim::world::Person::load(w, id);
    p.head.emplace();
    p.goals.clear();
    for (std::uint8_t k : kinds) p.goals.push_back(Goal::make(k));
    return p;
  }
};

// Goal 1 queued behind shooting goal 3 makes the outcome readable: a front of 3 means the goal was
// kept, a front of 1 that it was dropped and the next moved up. A hood with weapon 9 keeps it, one
// with weapon 4 does not.
TEST(StartGoal, ShootingGoalNeedsAShooter) {
  struct Case {
    Class cls;
    std::uint8_t weapon;
    bool kept;
  };
  for (const Case c : {Case{Class::Hood, 9, true}, Case{Class::Hood, 4, false}, Case{Class::Gangster, 1, true},
                       Case{Class::Lieutenant, 10, true}, Case{Class::Hood, 0, false}, Case{Class::Hood, 11, false}}) {
    Fx fx;
    auto p = fx.shooter(c.cls, c.weapon, {3, 1});
    hg::start_goal(p, fx.w, fx.run);
    ASSERT_FALSE(p.goals.empty());
    EXPECT_EQ(p.goals.front().kind(), c.kept ? 3 : 1) << int(c.weapon);
  }
  // The shooting goal alone: dropped, and nothing is started.
  Fx fx;
  auto p = fx.shooter(Class::Hood, 5, {3});
  // Starting a goal draws from the generator, so an unchanged state shows that none was started.
  const auto before = fx.w.rng.state;
  hg::start_goal(p, fx.w, fx.run);
  EXPECT_TRUE(p.goals.empty());
  EXPECT_EQ(fx.w.rng.state, before);
  // No route: nothing at all.
  auto q = fx.shooter(Class::Hood, 5, {3});
  // `shooter` always fills the head, so it is emptied here. The same hood and goal lost the goal
  // above; now it stays queued.
  q.head.reset();
  hg::start_goal(q, fx.w, fx.run);
  EXPECT_EQ(q.goals.size(), 1u);
}

TEST(StartGoal, AWeaponPutAwayShowsTheRestingSprites) {
  struct Case {
    std::uint32_t flags;
    std::uint8_t sprites, want;
  };
  // Look 9 gives way to 0, or to 7 when bit 18 (0x40000) is set, while look 4 is left as it was.
  for (const Case c : {Case{0, 9, 0}, Case{0x40000, 9, 7}, Case{0, 4, 4}}) {
    Fx fx;
    auto p = fx.shooter(Class::Hood, 9, {1});
    p.flags64 = c.flags;
    p.look = c.sprites;
    hg::start_goal(p, fx.w, fx.run);
    EXPECT_EQ(p.look, c.want) << c.flags << " " << int(c.sprites);
  }
}

}  // namespace
