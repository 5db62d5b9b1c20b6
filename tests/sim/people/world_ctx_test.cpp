/*
 * Puts walkers and a car into a tiny city and checks what the context from PeopleRun::ctx offers:
 * looking at others, changing their goals, noting virtual calls, changing tiles and reading the
 * map. The context works on the caller's world, so a goal changed through it is checked by loading
 * the person again. Stubs, flags and the map are lent by pointer and have to outlive their use by
 * the run.
 */
#include "sim/people/world_ctx.hpp"

#include <gtest/gtest.h>

#include "sim/support/city_fx.hpp"
#include "sim/world/world_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/world/goal_steps.hpp"
#include "sim/people/stubs.hpp"
#include "sim/world/world.hpp"
#include "sim/people/people_run.hpp"

namespace {

using namespace sim::people;
using sim::world::Person;
using sim::world::goals::Goal;
using sim::world::World;
using sim::world::object::Class;
using world_fx::obj;

sim::world::object::Object walker(std::int16_t x, std::int16_t y, bool goals) {
  auto o = obj(Class::Civilian, 500);
  auto* civ = o.data.civilian();
  civ->base.base.base.pos = {x, y, 10, 20};
  civ->base.base.base.kind = 16;
  civ->base.base.base.heading = 5;
  // Both kinds of walker get a route; goals only decides whether it holds a step, here one goal of
  // kind 1.
  auto& r = civ->base.route.emplace();
  if (goals) r.steps = {sim::world::step_from_goal(Goal::make(1))};
  return o;
}

World world_of(std::vector<sim::world::object::Object> v) {
  World w = city_fx::city_of(4, 4);
  w.objects = sim::world::object_store::ObjectStore(std::move(v));
  w.build_tile_people();
  w.sync_all_tiles();
  return w;
}

TEST(WorldCtxServices, OtherPeopleAndCalls) {
  World w = world_of({walker(3, 4, true), walker(5, 6, false), obj(Class::Car)});
  Stubs notes;
  sim::world::FlagTable flags;
  PeopleRun run;
  run.stubs = &notes;
  run.flags = &flags;
  auto ctx = run.ctx(w);
  // The context counts from 1 and keeps 0 for nobody, while w.obj and Person::load count from 0:
  // other(1) is the walker at index 0, and other(3) is the car at index 2.
  EXPECT_FALSE(ctx.other(0));
  EXPECT_FALSE(ctx.other(3));   // a car
  EXPECT_FALSE(ctx.other(99));  // outside the table
  const auto v = ctx.other(1);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->pos, (formats::save::objects::Pos{3, 4, 10, 20}));
  EXPECT_EQ(v->kind, 16);
  EXPECT_EQ(v->heading, 5);
  EXPECT_TRUE(v->has_route);
  ASSERT_TRUE(v->head);
  EXPECT_EQ(v->head->kind, 1);
  EXPECT_EQ(ctx.hood_melee(1), sim::people::goals::NO_HOOD_MELEE);
  EXPECT_FALSE(ctx.law_weapon(1));
  EXPECT_EQ(ctx.weapon_of(1), 0);
  EXPECT_EQ(ctx.shoot_body_of(0), 0);

  // A head function on a person without goals stores nothing.
  const auto before = w.obj(1);
  ctx.with_other_head(2, 7, [](std::uint32_t, Goal& g) { g.set_u8(12, 9); });
  EXPECT_EQ(w.obj(1), before);
  ctx.with_other_head(1, 7, [](std::uint32_t a, Goal& g) { g.set_u16(8, static_cast<std::uint16_t>(a)); });
  EXPECT_EQ(Person::load(w, 0)->goals.front().u16(8), 7);

  // 0x10058 is noted as +0x58, so its high bits do not count. 0x4A and 0x200 have no note of their
  // own and share the last one, hence 2.
  for (std::uint32_t slot : {0x48u, 0x10058u, 0x4Au, 0x138u, 0x200u}) ctx.call(1, slot, 0);
  EXPECT_EQ(notes.count("person virtual call slot +0x48"), 1u);
  EXPECT_EQ(notes.count("person virtual call slot +0x58"), 1u);
  EXPECT_EQ(notes.count("person virtual call slot +0x138"), 1u);
  EXPECT_EQ(notes.count("person virtual call (other slot)"), 2u);
  ctx.melee_attack();
  EXPECT_EQ(notes.count("Melee_attack 0x465330 without the goal list"), 1u);

  EXPECT_FALSE(ctx.change_tile(0, 1, 1, 2, 1));
  EXPECT_TRUE(ctx.change_tile(0, 1, 1, 1, 1));
  EXPECT_TRUE(ctx.change_tile(1, 1, 1, 2, 1));
  ctx.release_held(0);
  ctx.release_held(1);  // no markers: nothing
}

TEST(WorldCtxServices, TilesOfTheMap) {
  World w = world_of({walker(3, 4, true)});
  const auto map = sim::world::map::Map::from_world(w);
  PeopleRun run;
  run.tables.map = &map;
  auto ctx = run.ctx(w);
  // Off the map the whole word is 0, so its EXISTS bit reads as clear.
  EXPECT_EQ(ctx.tile(-1, 0), 0u);
  EXPECT_EQ(ctx.tile(1000, 0), 0u);
  const auto word = ctx.tile(0, 0);
  EXPECT_EQ(word & sim::people::goals::tile_word::EXISTS, 1u);
  EXPECT_EQ(sim::people::goals::tile_word::kind(word), map.tile(0, 0)->kind);
}

}  // namespace
