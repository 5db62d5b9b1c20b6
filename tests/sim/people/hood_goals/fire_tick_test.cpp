// The burning goal: the burn time, read as a signed byte, runs to death by
// the speed; the run keeps its heading and dies where it leaves the street.
#include "sim/people/hood_goals/civilian_goals.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "sim/core/rng.hpp"
#include "sim/people/hood_goals/dying.hpp"
#include "sim/people/hood_goals/member_steps.hpp"
#include "sim/people/people_run.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/world/people_anims.hpp"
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
  sim::world::PeopleAnims anims = sim::world::PeopleAnims::fallback();  // every step 2
  sim::people::PeopleRun run;
  Fx() {
    run.tables.map = &map;
    run.tables.anims = &anims;
  }

  sim::world::Person burner(std::uint8_t burn, std::int8_t dx, std::int8_t dy) {
    auto o = world_fx::person(Class::Hood, 5, 5);
    const ObjId id = w.add_object(Class::Hood, o.data);
    w.tile_people.join(id, 5, 5);
    auto p = *sim::world::Person::load(w, id);
    p.pos.sx = p.pos.sy = 48;
    auto g = sim::world::goals::Goal::make(9);
    g.set_u8(0x0C, static_cast<std::uint8_t>(dx));
    g.set_u8(0x0D, static_cast<std::uint8_t>(dy));
    g.set_u8(0x0E, burn);
    p.goals.push_front(g);
    run.store(w, p);
    return p;
  }
};

// Burned to death: he falls, dying, with the dying goal in place of the
// burning one.
bool fallen(const sim::world::Person& p) {
  return p.bits_24b == 1 && p.goals.size() == 1 && p.goals.front().kind() == hg::DYING;
}

TEST(FireTick, BurnTimeBySpeed) {
  struct Case {
    std::uint8_t burn, speed;
    int dies_on;
  };
  // At speed 40: 97, -119, -79, -39, 1, 41, 81, 121: the eighth tick.
  for (auto c : {Case{97, 4, 2}, Case{97, 40, 8}, Case{0, 0, 101}, Case{100, 1, 1}}) {
    Fx fx;
    fx.w.speed = c.speed;
    auto p = fx.burner(c.burn, 0, 0);  // no heading: stays on his tile
    int tick = 0;
    while (!fallen(p) && tick < 200) {
      ++tick;
      hg::fire_tick(p, fx.w, fx.run);
    }
    EXPECT_EQ(tick, c.dies_on) << int(c.burn) << " at speed " << int(c.speed);
    EXPECT_TRUE(fallen(p));
    EXPECT_TRUE(fallen(*sim::world::Person::load(fx.w, p.id)));
  }
}

TEST(FireTick, RunsAlongTheStreetAndDiesOffIt) {
  Fx fx;
  fx.w.speed = 4;
  auto p = fx.burner(0, 1, 0);
  // 4 * 2 fine units a tick east.
  hg::fire_tick(p, fx.w, fx.run);
  EXPECT_EQ(p.pos.x, 5);
  EXPECT_EQ(p.pos.sx, 56);
  EXPECT_EQ(p.frame, 4);
  for (int i = 0; i < 6; ++i) hg::fire_tick(p, fx.w, fx.run);
  EXPECT_EQ(p.pos.x, 6);  // carried into the next street tile
  EXPECT_EQ(p.bits_24b, 0);
  // The tile beyond is not a street the burner may enter.
  fx.map.tile_mut(7, 5).tile->street_kind = 55;
  for (int i = 0; i < 12 && !fallen(p); ++i) hg::fire_tick(p, fx.w, fx.run);
  EXPECT_TRUE(fallen(p));
  EXPECT_EQ(p.pos.x, 6);
}

// Set on fire in the open: life state 4, a route of his own tile when he
// had none, and a burning goal from three draws; one already burning or
// not alive draws nothing; a gang boss dies at once.
TEST(FireTick, SetOnFire) {
  Fx fx;
  std::uint16_t serial = 30;
  fx.run.route_counter = &serial;
  auto o = world_fx::person(Class::Hood, 6, 7);
  o.data.entity()->kind = 0x1D;
  o.data.civilian()->base.route.reset();
  const ObjId id = fx.w.add_object(Class::Hood, o.data);
  fx.w.tile_people.join(id, 6, 7);
  fx.w.rng = sim::core::rng::GameRng{1};
  auto want = sim::core::rng::GameRng{1};
  const std::uint32_t a = want.next(), b = want.next(), t = want.next();
  want.next();  // the goal start's own draw
  hg::set_on_fire(fx.w, fx.run, id);
  const auto p = *sim::world::Person::load(fx.w, id);
  EXPECT_EQ(p.bits_24b, 4);
  ASSERT_TRUE(p.head);
  EXPECT_EQ(p.head->order_id, 30);
  EXPECT_EQ(p.head->pos_14.x, 6);
  EXPECT_EQ(p.head->pos_14.y, 7);
  EXPECT_EQ(serial, 31);
  ASSERT_FALSE(p.goals.empty());
  const auto& g = p.goals.front();
  EXPECT_EQ(g.kind(), 9);
  std::int8_t dx = static_cast<std::int8_t>(a % 3 - 1), dy = static_cast<std::int8_t>(b % 3 - 1);
  if (dx == 0 && dy == 0) dx = 1;
  EXPECT_EQ(g.i8(0x0C), dx);
  EXPECT_EQ(g.i8(0x0D), dy);
  EXPECT_EQ(g.u8(0x0E), t % 100);
  EXPECT_EQ(fx.w.rng.drawn, want.drawn);

  const auto drawn = fx.w.rng.drawn;
  hg::set_on_fire(fx.w, fx.run, id);  // not alive any more
  EXPECT_EQ(fx.w.rng.drawn, drawn);
  EXPECT_EQ(sim::world::Person::load(fx.w, id)->bits_24b, 4);  // still burning, not killed
}

}  // namespace
