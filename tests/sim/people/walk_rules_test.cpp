#include "sim/people/walk_rules.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "sim/support/recording_ctx.hpp"
#include "sim/world/map.hpp"
#include "sim/people/goals/list.hpp"

namespace {

using namespace sim::people;
using sim::world::Person;
using tick_fx::pos;

// Two blocks wide: row 2 is a straight street of kind 0 (pavement in
// quarters 0 and 1); every tile to its right a road of kind 5 without
// pavement.
sim::world::map::Map kerb_map() {
  sim::world::map::Map m;
  m.width = 2;
  m.height = 1;
  m.blocks.resize(2);
  m.tiles.resize(10 * 5);
  for (auto& t : m.tiles) t.kind = 12;
  for (int x = 0; x < 10; ++x) {
    auto& t = m.tiles[static_cast<std::size_t>(x + 2 * 10)];
    t.kind = 0;
    t.street_kind = x == 0 ? 0 : 5;
  }
  m.pavement.assign(6 * 4, 0);
  m.pavement[0] = m.pavement[1] = 1;
  return m;
}

Person walker() {
  Person p;
  p.kind = walk_rules::WALKER;
  p.pos = pos(0, 2, 40, 60);
  p.street_kind = 0;
  auto g = sim::world::goals::Goal::make(sim::world::goals::kind::WALK);
  g.set_u8(sim::people::goals::list::STEP_X, 1);
  g.set_pos(sim::people::goals::list::TARGET, pos(9, 2));
  p.goals.push_back(g);
  return p;
}

TEST(WalkRules, KerbWaitWhileTrafficAhead) {
  struct Case {
    int vehicle_x;  // tile with a vehicle bit in the lane, -1 none
    std::uint8_t answer;
  };
  for (auto c : {Case{2, walk_rules::WAITS}, Case{8, walk_rules::NOTHING}, Case{-1, walk_rules::NOTHING},
                 Case{0, walk_rules::WAITS}}) {
    auto map = kerb_map();
    if (c.vehicle_x >= 0) map.tiles[static_cast<std::size_t>(c.vehicle_x + 20)].flags2c = 0x010000;
    auto p = walker();
    tick_fx::RecordingCtx ctx;
    const auto before = ctx.gen;
    auto goals = p.goals;
    EXPECT_EQ(walk_rules::quarter_rules(p, goals, map, 1, 0, pos(0, 2, 50, 60), ctx, true), c.answer) << c.vehicle_x;
    if (c.answer == walk_rules::WAITS) {
      EXPECT_EQ(goals.front().kind(), sim::world::goals::kind::STAND);
      EXPECT_EQ(goals.front().u16(8), 16);
      EXPECT_EQ(p.flags64 & walk_rules::KERB_WAIT, walk_rules::KERB_WAIT);
    } else {
      EXPECT_EQ(goals.size(), 1u);
      EXPECT_EQ(ctx.gen, before);
    }
  }
  // The other lane's bits are not looked at; the head walk's target tile ends the look.
  auto map = kerb_map();
  map.tiles[22].flags2c = 0x00FF00;
  map.tiles[23].flags2c = 0x000100;
  auto p = walker();
  EXPECT_FALSE(walk_rules::kerb_busy(map, {}, 1, p.pos, {9, 2}));
  map.tiles[22].flags2c = 0x010000;
  EXPECT_FALSE(walk_rules::kerb_busy(map, {}, 1, p.pos, {2, 2}));
  const sim::world::TileMark clear{0x010000, 0, 2, 2};
  EXPECT_FALSE(walk_rules::kerb_busy(map, std::span(&clear, 1), 1, p.pos, {9, 2}) &&
               walk_rules::kerb_busy(map, {}, 1, p.pos, {3, 3}) == false);
}

TEST(WalkRules, StayingInTheQuarter) {
  auto map = kerb_map();
  tick_fx::RecordingCtx ctx;
  auto p = walker();
  auto goals = p.goals;
  EXPECT_EQ(walk_rules::quarter_rules(p, goals, map, 1, 0, pos(0, 2, 44, 60), ctx, true),
            walk_rules::STAYS_ON_PAVEMENT);
  p.street_kind = 22;
  EXPECT_EQ(walk_rules::quarter_rules(p, goals, map, 1, 0, pos(0, 2, 44, 60), ctx, true), walk_rules::NOTHING);
  // Order type 0 with bit 8 of the route flags: nothing at all.
  p.street_kind = 0;
  EXPECT_EQ(walk_rules::quarter_rules(p, goals, map, 0, 0x100, pos(0, 2, 44, 60), ctx, true), walk_rules::NOTHING);
}

// A seed whose first draw passes maybe_act's one-in-eight and whose second
// draw, masked to five bits, satisfies `want`.
std::uint32_t seed_for(bool (*want)(std::uint32_t)) {
  for (std::uint32_t s = 1;; ++s) {
    sim::core::rng::GameRng r{s};
    if ((r.next() & 7) == 0 && want(r.next() & 31)) return s;
  }
}

TEST(WalkRules, CornerWalkOnlyForLookGroupEight) {
  const auto seed = seed_for([](std::uint32_t v) { return v >= 7 && v <= 13; });
  auto map = kerb_map();
  for (std::uint8_t look : {8, 0}) {
    auto p = walker();
    p.look = look;
    p.pos = pos(1, 2, 30, 30);
    auto goals = p.goals;
    tick_fx::RecordingCtx ctx;
    ctx.gen = sim::core::rng::GameRng{seed};
    walk_rules::maybe_act(p, goals, true, map, ctx);
    EXPECT_EQ(p.flags64 & walk_rules::ACTED, walk_rules::ACTED);
    if (look == 8) {
      // Draws: gate, v, sx (cx 1), then two lengths; cy 2 draws for sy too.
      sim::core::rng::GameRng r{seed};
      for (int i = 0; i < 2; ++i) r.next();
      const std::uint8_t sx = (r.next() & 1) ? 84 : 12;
      const std::uint8_t sy = (r.next() & 1) ? 84 : 12;
      const auto act =
          std::find_if(goals.begin(), goals.end(), [](const auto& g) { return g.kind() == sim::world::goals::kind::ACT; });
      ASSERT_NE(act, goals.end());
      EXPECT_EQ(act->u8(8), 3);
      // Walks to the spot come first.
      EXPECT_EQ(goals.front().kind(), sim::world::goals::kind::WALK);
      auto before_act = std::prev(act);
      EXPECT_EQ(before_act->pos(sim::people::goals::list::TARGET), pos(1, 2, sx, sy));
    } else {
      // Other looks draw v again; no corner walk.
      const auto act =
          std::find_if(goals.begin(), goals.end(), [](const auto& g) { return g.kind() == sim::world::goals::kind::ACT; });
      if (act != goals.end()) {
        EXPECT_NE(act->u8(8), 3);
      }
    }
  }
  // Acted once: no second act or step aside.
  auto p = walker();
  p.flags64 |= walk_rules::ACTED;
  auto goals = p.goals;
  tick_fx::RecordingCtx ctx;
  const auto before = ctx.gen;
  walk_rules::maybe_act(p, goals, true, map, ctx);
  walk_rules::step_aside(p, goals, true, ctx);
  EXPECT_EQ(ctx.gen, before);
}

TEST(WalkRules, ParkActOutsideAParkKeepsItsDraws) {
  const auto seed = seed_for([](std::uint32_t v) { return v == 4; });
  auto map = kerb_map();
  auto p = walker();
  auto goals = p.goals;
  tick_fx::RecordingCtx ctx;
  ctx.gen = sim::core::rng::GameRng{seed};
  walk_rules::maybe_act(p, goals, true, map, ctx);
  sim::core::rng::GameRng r{seed};
  r.next();
  r.next();
  EXPECT_EQ(ctx.gen, r);
  EXPECT_EQ(goals.size(), 1u);
  EXPECT_EQ(p.flags64 & walk_rules::ACTED, walk_rules::ACTED);
}

TEST(WalkRules, SearchOrder) {
  for (std::uint32_t seed = 1; seed < 9; ++seed) {
    sim::core::rng::GameRng rng{seed}, r{seed};
    const auto cells = walk_rules::search_order_1(rng, 10, 20);
    const bool x_up = r.next() & 1, y_up = r.next() & 1, y_outer = r.next() & 1;
    EXPECT_EQ(rng, r);
    EXPECT_EQ(cells[4], (std::pair<std::int32_t, std::int32_t>{10, 20}));
    EXPECT_EQ(cells[0], (std::pair<std::int32_t, std::int32_t>{x_up ? 9 : 11, y_up ? 19 : 21}));
    // The second cell moves along the inner coordinate.
    EXPECT_EQ(cells[1].first == cells[0].first, !y_outer);
  }
  sim::core::rng::GameRng rng{3};
  EXPECT_EQ(walk_rules::search_order(rng, 0, 0, 2).size(), 25u);
  EXPECT_TRUE(walk_rules::search_order(rng, 0, 0, -1).empty());
}

}  // namespace
