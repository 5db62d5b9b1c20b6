/*
 * Checks how a lieutenant's standing plans (plans_a) become the copies worked on during a week
 * (plans_b), how those copies are put in checking order, and where people gather after each. Plan
 * links are stored on the lieutenant and name their plan by list and index, so an operation that
 * moves plans has to renumber the links with them. Copies must be made before gathering positions
 * are asked for, since those are looked up in plans_b. The random generator is compared
 * throughout, because an extra draw would shift later results.
 */
#include "sim/plans/week_copies.hpp"

#include <gtest/gtest.h>

#include <string>

#include "sim/map/path/doors.hpp"
#include "sim/plans/areas.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/plans/plans_fx.hpp"
#include "sim/plans/store.hpp"

namespace {

using namespace sim::plans;
using namespace sim::plans::week_copies;
using plans_fx::card;
using plans_fx::draws_between;
using plans_fx::plan_links;
using store::OrderCard;
using StringList = std::vector<std::string>;

// Works on lieutenant A throughout; add returns the new plan's id, and ids_of gives the ids of one
// list in stored order. to builds the "->id" ending that plan_links prints after "field@index".
struct Fx {
  plans_fx::Ids ids;
  plans_fx::World w = plans_fx::world(&ids);
  std::uint16_t serial = 0;
  std::int32_t add(const OrderCard& c) { return store::add_plan(w, ids.lt_a, c, serial).id; }
  std::vector<std::uint32_t> ids_of(store::List list) const {
    std::vector<std::uint32_t> out;
    for (const auto& p : store::plans_of(store::t1f(w, ids.lt_a), list)) out.push_back(p.plan_id);
    return out;
  }
  std::string to(ObjId id) const { return "->" + std::to_string(id); }
};

TEST(WeekCopies, StandingOrdersStayOnlyWithTheirFlag) {
  Fx fx;
  OrderCard once = card(2, 11, 11);
  once.target_person = fx.ids.rival;
  const std::int32_t a = fx.add(once);
  OrderCard standing = card(25, 6, 6);
  // This flag keeps an order in plans_a after copying. The order without it moves to plans_b and
  // is gone from the standing list.
  standing.flags = sim::world::order_flags::PUBLIC;
  standing.group_object = fx.ids.hoods[0];
  const std::int32_t b = fx.add(standing);
  store::set_plan_link(fx.w, fx.ids.lt_a, "plans_a.+0x6C", 1, fx.ids.car);
  OrderCard protect = card(5);
  protect.area = block_area(std::vector<Cell>{{1, 1}});
  protect.money = 0x10007;  // the rate is the low 16 bits: 7
  fx.add(protect);
  // Week copies from an earlier week, with links of their own.
  store::t1f_mut(fx.w, fx.ids.lt_a).plans_b.resize(4);
  store::set_plan_link(fx.w, fx.ids.lt_a, "plans_b.head", 3, fx.ids.hoods[3]);
  store::set_plan_link(fx.w, fx.ids.lt_a, "plans_b.+0x6C", 0, fx.ids.car);
  // The start mark stays on the standing order, while its copy begins at 0, so each week starts
  // fresh.
  store::t1f_mut(fx.w, fx.ids.lt_a).plans_a[1].started = 9;

  const auto before = fx.w.rng;
  // The result counts the protection orders, which are applied at once and end up in neither list.
  EXPECT_EQ(make_week_copies(fx.w, fx.ids.lt_a), 1u);
  EXPECT_EQ(fx.w.rng, before);
  EXPECT_EQ(fx.ids_of(store::List::B), (std::vector<std::uint32_t>{std::uint32_t(a), std::uint32_t(b)}));
  EXPECT_EQ(fx.ids_of(store::List::A), std::vector<std::uint32_t>{std::uint32_t(b)});
  EXPECT_EQ(store::t1f(fx.w, fx.ids.lt_a).plans_b[1].started, 0u);
  EXPECT_EQ(store::t1f(fx.w, fx.ids.lt_a).plans_a[0].started, 9u);
  EXPECT_EQ(fx.w.game.city.blocks[5].protection[0], 7);  // the protection order was applied
  // The standing order was at index 1 and moves to 0 once the first order leaves, so its plans_a
  // links change from @1 to @0. Its copy sits at index 1 of plans_b behind the first order, with
  // links of its own.
  EXPECT_EQ(plan_links(fx.w, fx.ids.lt_a),
            (StringList{"plans_a.+0x58@0" + fx.to(fx.ids.hoods[0]), "plans_a.+0x6C@0" + fx.to(fx.ids.car),
                        "plans_b.head@0" + fx.to(fx.ids.rival), "plans_b.+0x58@1" + fx.to(fx.ids.hoods[0]),
                        "plans_b.+0x6C@1" + fx.to(fx.ids.car)}));

  // Next week the standing order is copied again; nothing is left to apply.
  fx.w.game.city.blocks.get_mut(5)->protection[0] = 0;
  EXPECT_EQ(make_week_copies(fx.w, fx.ids.lt_a), 0u);
  EXPECT_EQ(fx.ids_of(store::List::B), std::vector<std::uint32_t>{std::uint32_t(b)});
  EXPECT_EQ(fx.ids_of(store::List::A), std::vector<std::uint32_t>{std::uint32_t(b)});
  EXPECT_EQ(fx.w.game.city.blocks[5].protection[0], 0);
}

TEST(WeekCopies, WithoutPlansNothingIsCopied) {
  Fx fx;
  EXPECT_EQ(make_week_copies(fx.w, fx.ids.lt_b), 0u);
  EXPECT_TRUE(store::t1f(fx.w, fx.ids.lt_b).plans_b.empty());
}

TEST(WeekCopies, ReorderFollowsTheCheckingOrderWithTheLinks) {
  Fx fx;
  auto& copies = store::t1f_mut(fx.w, fx.ids.lt_a).plans_b;
  copies.resize(4);
  for (std::size_t i = 0; i < 4; ++i) copies[i].plan_id = static_cast<std::uint32_t>(i == 3 ? 5u : 4u + (i % 2));  // ids 4, 5, 4, 5
  for (std::uint32_t i = 0; i < 4; ++i) store::set_plan_link(fx.w, fx.ids.lt_a, "plans_b.head", i, fx.ids.hoods[i]);
  // Belongs to the other list, so the reordering must leave its index alone.
  store::set_plan_link(fx.w, fx.ids.lt_a, "plans_a.head", 1, fx.ids.rival);
  Arena arena;
  for (std::int32_t id : {4, 5}) {
    Plan p = Plan::make(2, Pos::none());
    p.id = id;
    arena.plans.push_back(p);
  }
  arena.base = 2;
  // Plan 1 (id 5) first, then id 4 twice; index 7 is not a plan of the arena.
  reorder_week_copies(fx.w, fx.ids.lt_a, {1, 7, 0, 0}, arena);
  const auto& now = store::t1f(fx.w, fx.ids.lt_a).plans_b;
  std::vector<std::uint32_t> ids;
  for (const auto& p : now) ids.push_back(p.plan_id);
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{5, 4, 4, 5}));
  EXPECT_EQ(plan_links(fx.w, fx.ids.lt_a),
            (StringList{"plans_b.head@1" + fx.to(fx.ids.hoods[0]), "plans_b.head@0" + fx.to(fx.ids.hoods[1]),
                        "plans_b.head@2" + fx.to(fx.ids.hoods[2]), "plans_b.head@3" + fx.to(fx.ids.hoods[3]),
                        "plans_a.head@1" + fx.to(fx.ids.rival)}));
  // An order that keeps every place changes nothing.
  const auto links = fx.w.obj(fx.ids.lt_a).links;
  // The first copies with ids 5 and 4 already stand at places 0 and 1, and the two left over keep
  // their order behind them.
  reorder_week_copies(fx.w, fx.ids.lt_a, {1, 0}, arena);
  EXPECT_EQ(fx.w.obj(fx.ids.lt_a).links, links);
}

TEST(WeekGatherPos, PastTheEndAndByTheEndsKind) {
  Fx fx;
  const auto before = fx.w.rng;
  // No copies exist yet, so index 0 is already past the end: the result is a position off the map,
  // and nothing is drawn.
  EXPECT_EQ(week_gather_pos(fx.w, fx.ids.lt_a, 0), Pos::at(0xFFFF, 0xFFFF, 0x30, 0x30));
  EXPECT_EQ(fx.w.rng, before);
  // A bomb ends at its target, a street tile: no draw for the end, two onto the pavement.
  fx.add(card(25, 5, 6));
  // A kill ends where its target person stands, in a house: the door step.
  OrderCard kill = card(26, 0, 0);
  kill.target_person = fx.ids.rival;  // at (13, 2)
  fx.add(kill);
  make_week_copies(fx.w, fx.ids.lt_a);
  const auto start = fx.w.rng;
  const Pos bomb = week_gather_pos(fx.w, fx.ids.lt_a, 0);
  EXPECT_EQ(bomb.x, 5);
  EXPECT_EQ(bomb.y, 6);
  EXPECT_EQ(draws_between(start, fx.w.rng), 2);
  const auto mid = fx.w.rng;
  // A copy of the generator replays the door step from the same state. Comparing both the position
  // and the final state shows that the same draws were made, no more and no fewer.
  sim::core::rng::GameRng door = mid;
  Pos want = Pos::centre(13, 2);
  sim::map::path::door_step(*fx.w.place_map_shared(), door, want, 1);
  EXPECT_EQ(week_gather_pos(fx.w, fx.ids.lt_a, 1), want);
  EXPECT_EQ(fx.w.rng, door);
}

}  // namespace
