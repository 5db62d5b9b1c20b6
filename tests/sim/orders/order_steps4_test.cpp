/*
 * Exercises the order steps that make a squad leader wait, swap his order for a wait, or cancel
 * it. Each test loads the leader as a Person and calls one step. The order and goals are then read
 * from that Person, while links, queued routes and logs are read from the world. The strings in
 * seen list starts and order-done notices in sequence, so an empty list means the step set nothing
 * off.
 */
#include "sim/orders/order_steps4.hpp"

#include <gtest/gtest.h>

#include "squad_fx.hpp"

namespace {

using namespace sim::orders::order_steps4;
using namespace squad_fx;

// The squad on a 2 x 2-block map whose tiles are all buildings of kind 2.
struct MapFx : Fx {
  // Four blocks share 100 tiles, 25 to a block, so the resize has to follow any change to width or
  // height.
  MapFx() {
    t.map.width = 2;
    t.map.height = 2;
    t.map.tiles.resize(100);
    for (auto& tile : t.map.tiles) tile.kind = 2;
  }
  // Names keep the link order and duplicates, so a count of 1 also proves that no second link was
  // added.
  std::vector<std::string_view> fields(ObjId id) {
    std::vector<std::string_view> out;
    for (const auto& l : w.obj(id).links) out.push_back(l.field);
    return out;
  }
};

TEST(WaitStep, ASquadStandingWellWaitsWithoutADraw) {
  MapFx fx;
  const auto before = fx.w.rng;
  Person p = fx.with_order(LEADER, 30);
  wait_step(p, fx.w, fx.run);
  EXPECT_EQ(fl::phase_of(fl::get(*p.head)), 1);
  EXPECT_EQ(p.head->pos_14, p.pos);
  EXPECT_EQ(fx.w.rng, before);
  EXPECT_TRUE(p.goals.empty());
  EXPECT_TRUE(seen.empty());
}

TEST(WaitStep, WaitingGoalsByPlanEnd) {
  for (bool plan_end : {false, true}) {
    MapFx fx;
    auto& o = fx.w.obj_mut(LEADER);
    o.data.part<person::HoodBase>()->routes = {queued(6, 3, {})};
    // A "route." link belongs to the order in hand and a "routes_88." link to the queued one, so
    // emptying the queue may remove only the latter two.
    o.links.push_back(world_fx::link("route.+0x1C", To{2}));
    o.links.push_back(world_fx::link("routes_88.+0x1C", To{1}));
    o.links.push_back(world_fx::link("routes_88.step", To{3}, {0, 1, 0}));
    // The phase sits from bit 10 up, so 1 << 10 starts at phase 1, where a first wait_step leaves
    // the order. From there the step adds a stand.
    Person p = fx.with_order(LEADER, 30, static_cast<std::uint16_t>(1 << 10 | (plan_end ? fl::PLAN_END : 0)));
    wait_step(p, fx.w, fx.run);
    ASSERT_EQ(p.goals.size(), 1u);
    EXPECT_EQ(p.goals[0].kind(), goals::kind::STAND);
    EXPECT_EQ(p.goals[0].u16(8), plan_end ? 32 : 12000);
    EXPECT_EQ(p.goals[0].u8(10), 0);
    EXPECT_EQ(fl::phase_of(fl::get(*p.head)), 1);
    EXPECT_EQ(fx.w.obj(LT).data.get<Class::T1F>()->f_179, plan_end ? 1 : 0);
    EXPECT_EQ(fx.w.obj(LEADER).data.part<person::HoodBase>()->routes.empty(), plan_end);
    const auto f = fx.fields(LEADER);
    EXPECT_EQ(std::count(f.begin(), f.end(), "route.+0x1C"), 1);
    EXPECT_EQ(std::count_if(f.begin(), f.end(), [](auto n) { return n.starts_with("routes_88."); }), plan_end ? 0 : 2);
    EXPECT_EQ(seen, std::vector<std::string>{"start 0"});
  }
}

TEST(WaitOrder, RefusedForMarkedBusyOrWaitingPeople) {
  struct Case {
    const char* what;
    std::uint32_t mark;
    std::uint8_t life;
    std::uint8_t type;
  };
  // Each row sets off one refusal alone: the first two use type 7, so the type 30 of the third
  // cannot be their reason.
  for (const auto& c : std::vector<Case>{{"no-return mark", 0x80, 0, 7}, {"busy", 0, 2, 7}, {"waiting", 0, 0, 30}}) {
    MapFx fx;
    Person p = fx.with_order(LEADER, c.type);
    p.hood_flags |= c.mark;
    p.bits_24b = c.life;
    const Person before = p;
    wait_order(p, fx.w, fx.run);
    EXPECT_EQ(p, before) << c.what;
    EXPECT_TRUE(seen.empty()) << c.what;
  }
}

TEST(WaitOrder, ReplacesTheOrderAndReportsTheOldType) {
  MapFx fx;
  Person p = fx.with_order(LEADER, 18);
  p.goals = {goal(goals::kind::WALK)};
  wait_order(p, fx.w, fx.run);
  ASSERT_TRUE(p.head);
  EXPECT_EQ(p.head->f_10, 30);
  EXPECT_EQ(p.head->pos_14.x, -1);
  EXPECT_TRUE(p.goals.empty());
  const auto& list = fx.w.logs.logs[1].lists;
  std::vector<sim::world::message_log::LogMessage> all;
  for (const auto& l : list) all.insert(all.end(), l.begin(), l.end());
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].kind, 9);
  // The report carries the replaced type 18, so it has to be read before the new order 30
  // overwrites it.
  EXPECT_EQ(all[0].detail, 18);
}

TEST(CancelOrder, SilentPlannedOrdersNotifyWithoutAReport) {
  for (bool silent : {false, true}) {
    MapFx fx;
    Person p = fx.with_order(LEADER, 7, static_cast<std::uint16_t>(fl::PLANNED | fl::PRIORITY | (silent ? fl::SILENT : 0)));
    cancel_order(p, fx.w, fx.run);
    EXPECT_FALSE(p.head);
    std::size_t reports = 0;
    for (const auto& l : fx.w.logs.logs[1].lists) reports += l.size();
    EXPECT_EQ(reports, silent ? 0u : 1u);
    // Silence affects only the log: the notice is the same in both runs and comes before the
    // leader's start.
    EXPECT_EQ(seen, (std::vector<std::string>{"done 0 lt 4 type 7 switch 0", "start 0"}));
  }
}

TEST(CancelOrder, ReturningPeopleAreNotCancelled) {
  MapFx fx;
  // PLANNED would bring a notice if the cancel went through, so the empty seen below shows that
  // type 16 is refused before that.
  Person p = fx.with_order(LEADER, 16, fl::PLANNED);
  cancel_order(p, fx.w, fx.run);
  ASSERT_TRUE(p.head);
  EXPECT_EQ(p.head->f_10, 16);
  EXPECT_TRUE(seen.empty());
}

}  // namespace
