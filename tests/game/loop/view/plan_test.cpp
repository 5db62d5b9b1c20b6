// What the loop reads of the plan from the session: the labels of blocks on
// and off the map, and the overlays' mode and lieutenant stepping round.
#include "game/loop/view/plan.hpp"

#include <gtest/gtest.h>

#include "game/session/session.hpp"
#include "game/views/plan/overlays.hpp"
#include "game/views/plan/plan_fx.hpp"

namespace {

namespace vp = game::views::plan;

TEST(PlanReads, BlockLabelsOnTheMapOnly) {
  game::session::Session s;
  s.world = test_support::tile_world(3, 2);
  s.world.game.city.blocks.get_mut(1 * 3 + 2)->block_type = 9;  // docks at block (2, 1)
  s.world.game.city.blocks.get_mut(0)->block_type = 58;         // no label
  struct Case {
    std::int32_t bx, by;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {2, 1, "Docks"}, {0, 0, std::nullopt}, {-1, 0, std::nullopt},
      {0, -1, std::nullopt}, {3, 0, std::nullopt}, {0, 2, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(game::loop::view::block_label(s, c.bx, c.by), c.want) << c.bx << "," << c.by;
}

TEST(PlanReads, OverlaysStepTheModeAndTheLieutenantRound) {
  game::session::Session s;
  s.world = test_support::tile_world(2, 2);
  const auto gang = plan_fx::add_gang(s.world, 0);
  const auto a = plan_fx::member(s.world, plan_fx::Class::Lieutenant, gang, "t1f_a", 0, 0);
  const auto b = plan_fx::member(s.world, plan_fx::Class::Lieutenant, gang, "t1f_a", 0, 0);
  EXPECT_EQ(game::loop::view::living_lieutenants(s), 2);
  EXPECT_EQ(game::loop::view::selected_lieutenant(s), a);
  game::loop::view::overlays_step(s, false);
  EXPECT_EQ(game::loop::view::selected_lieutenant(s), b);
  game::loop::view::overlays_step(s, false);
  EXPECT_EQ(game::loop::view::selected_lieutenant(s), a);
  game::loop::view::overlays_set_lieutenant(s, 1);
  EXPECT_EQ(game::loop::view::selected_lieutenant(s), b);
  const std::int32_t m = vp::mode(s.plan_switches);
  game::loop::view::overlays_step(s, true);
  EXPECT_EQ(vp::mode(s.plan_switches), (m + 1) % 3);
  EXPECT_EQ(game::loop::view::selected_lieutenant(s), b);  // the mode leaves the lieutenant
}

}  // namespace
