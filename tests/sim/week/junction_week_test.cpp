/*
 * Runs the weekly junction step on small worlds and compares position, direction and birds with
 * place_junction_in called on a second generator of the same seed. The final generator states must
 * match too, so a draw added, dropped or moved in the step shows up here.
 */
#include "sim/week/junction_week.hpp"

#include <gtest/gtest.h>

#include "sim/week/population_week.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using sim::world::World;
using sim::world::object::Class;

// Junction 0 with one marker chained on it and two birds; a civilian 1
// wrongly in the junction list.
World birds_city(std::uint32_t width, std::uint32_t height) {
  std::vector<sim::world::object::Object> objs{world_fx::obj(Class::Junction), world_fx::obj(Class::Civilian)};
  auto* j = objs[0].data.get<Class::Junction>();
  j->a.v.resize(1);
  j->b.v.resize(2);
  j->c.v.resize(1);
  World w = world_fx::world_of(std::move(objs));
  w.lists.rows[2] = {1, 0};
  w.game.city.width = width;
  w.game.city.height = height;
  return w;
}

TEST(JunctionWeek, PlacesTheFlockAndItsBirdsAnew) {
  struct Case {
    std::uint32_t width, height, rule_w, rule_h;
  };
  // A 10 by 8 city is still placed by the 40 by 32 rule, so its flock can land outside its 50 by
  // 40 tiles, where no birds are listed; 80 by 64 uses its own size.
  for (const Case& c : {Case{40, 32, 40, 32}, Case{10, 8, 40, 32}, Case{80, 64, 80, 64}}) {
    for (std::uint32_t seed : {1u, 99u, 4242u}) {
      World w = birds_city(c.width, c.height);
      w.rng.state = seed;
      // The list is {1, 0}: the civilian comes first and uses up one placement's draws without
      // being placed, so the first replayed result is thrown away.
      sim::core::rng::GameRng replay{seed};
      (void)sim::week::population_week::place_junction_in(c.rule_w, c.rule_h, replay);
      const auto want = sim::week::population_week::place_junction_in(c.rule_w, c.rule_h, replay);
      sim::week::Figures f{};
      sim::week::junction_week(w, f);
      EXPECT_EQ(w.rng.state, replay.state);
      EXPECT_EQ(f[sim::week::figure::JUNCTIONS_PLACED], 1);
      const auto& j = *w.obj(0).data.get<Class::Junction>();
      EXPECT_EQ(j.base.pos.x, static_cast<std::int16_t>(want.x));
      EXPECT_EQ(j.base.pos.y, static_cast<std::int16_t>(want.y));
      EXPECT_EQ(static_cast<std::int32_t>(j.dx), want.dx);
      EXPECT_EQ(static_cast<std::int32_t>(j.dy), want.dy);
      EXPECT_EQ(j.b.v.front().base.pos.sx, want.first_x);
      EXPECT_EQ(j.c.v.front().base.pos.sy, want.second_y);
      // The birds are numbered after the chains: 1 and 1 + 2; they join
      // their tile only on the real map.
      const bool on = want.x < 5 * c.width && want.y < 5 * c.height;
      const auto at = w.tile_people.birds_at(static_cast<std::int16_t>(want.x), static_cast<std::int16_t>(want.y));
      EXPECT_EQ(at.size(), on ? 2u : 0u) << seed;
      if (on) {
        EXPECT_EQ(at[0].second, 1);
        EXPECT_EQ(at[1].second, 3);
      }
    }
  }
}

}  // namespace
