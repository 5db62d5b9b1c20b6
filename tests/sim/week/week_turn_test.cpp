#include "sim/week/week_turn.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/orders/order_run.hpp"
#include "sim/plans/plans_fx.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace wt = sim::week::week_turn;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjId;

World with_slots(std::size_t n) {
  World w;
  w.gang_slots.resize(n);
  return w;
}

// Two hoods after the world's objects, each in a marker of the tick: the
// first (in a street marker) is dead, so the markers' week hook takes him
// out of the person map; the second (in a marker of the week) stays.
struct Marked {
  ObjId dead = 0, alive = 0;
};
Marked mark_two(World& w, sim::people::TickState& tick) {
  Marked m;
  m.dead = w.objects.push(world_fx::obj(Class::Hood, 950));
  m.alive = w.objects.push(world_fx::obj(Class::Hood, 951));
  w.dead.insert(m.dead);
  tick.markers.markers.resize(2);
  tick.markers.markers[0].street = true;
  tick.markers.markers[0].people = {m.dead};
  tick.markers.markers[1].people = {m.alive};
  tick.markers.person_marker = {{m.dead, 0}, {m.alive, 1}};
  return m;
}

bool hooked(const sim::people::TickState& tick, const Marked& m) {
  return !tick.markers.person_marker.contains(m.dead);
}

TEST(WeekTurn, ProcessingStepsByGangSlots) {
  for (auto [slots, steps] : {std::pair<std::size_t, std::uint32_t>{0, 8}, {1, 8}, {2, 4}, {3, 6}, {4, 8}, {6, 12},
                              {8, 16}, {9, 16}}) {
    const World w = with_slots(slots);
    EXPECT_EQ(wt::processing_steps(w), steps) << slots;
  }
}

// The markers' hook runs once, after the last step or the first that stops.
TEST(WeekTurn, HookAfterTheLastStep) {
  struct Case {
    std::size_t slots;
    std::uint32_t stop_at;  // the step that reports false; beyond the steps for none
    std::vector<std::uint32_t> hook_after;
  };
  for (const Case& c : {Case{1, 99, {7}}, Case{3, 99, {5}}, Case{8, 99, {15}}, Case{3, 2, {2}}}) {
    World w = with_slots(c.slots);
    auto tick = sim::people::TickState::make(w);
    const Marked m = mark_two(w, tick);
    wt::Carry carry;
    std::vector<std::uint32_t> hooks;
    for (std::uint32_t i = 0; i < wt::processing_steps(w); ++i) {
      auto [report, goes_on] = wt::week_processing_step(
          w, tick, [&](World&, std::uint32_t s) { return std::pair{sim::week::WeekReport{}, s != c.stop_at}; }, i,
          carry);
      if (hooked(tick, m)) {
        hooks.push_back(i);
        tick.markers.person_marker[m.dead] = 0;  // a second hook would take him out again
      }
      EXPECT_EQ(goes_on, i != c.stop_at);
    }
    EXPECT_EQ(hooks, c.hook_after) << c.slots;
    EXPECT_EQ(tick.markers.person_marker.at(m.alive), 1u);
    EXPECT_FALSE(carry);
  }
}

// The week runs after the tick map is synced, the tick's clock halved and
// the messages repaired; after it the released gangsters' messages are
// freed, the markers follow the week's dead, only the street markers stay
// and the releases are emptied.
TEST(WeekTurn, EndOfWeekAroundTheWeeklyTurn) {
  World w = with_slots(4);
  auto tick = sim::people::TickState::make(w);
  const Marked m = mark_two(w, tick);
  const ObjId kept = w.objects.push(world_fx::obj(Class::Hood, 952));
  tick.markers.gangster_msgs = {{m.alive, {{kept, 1}}}, {kept, {{m.alive, 2}}}, {m.dead, {}}};
  w.message_releases = {m.alive};
  tick.clock.half = 1;
  bool ran = false;
  testing::internal::CaptureStderr();
  const auto report = wt::end_week_with_ending(w, tick, [&](World& in) {
    ran = true;
    EXPECT_EQ(tick.clock.half, 0);
    EXPECT_FALSE(tick.markers.gangster_msgs.contains(m.dead));  // repaired: the empty stack dropped
    EXPECT_TRUE(tick.markers.gangster_msgs.contains(m.alive));
    EXPECT_EQ(tick.markers.markers.size(), 2u);
    EXPECT_EQ(in.message_releases, std::vector<ObjId>{m.alive});
    return sim::week::WeekReport{.entries = {{std::nullopt, sim::week::PhaseStatus::Done, "", "step", 0, 3}},
                                 .game_end = {}};
  });
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(ran);
  EXPECT_EQ(report.entries.size(), 1u);
  EXPECT_EQ(tick.clock.half, 0);
  EXPECT_TRUE(w.message_releases.empty());
  EXPECT_FALSE(tick.markers.gangster_msgs.contains(m.alive));
  EXPECT_TRUE(tick.markers.gangster_msgs.contains(kept));
  // The week marker is gone; the street one is kept without the dead.
  ASSERT_EQ(tick.markers.markers.size(), 1u);
  EXPECT_TRUE(tick.markers.markers[0].street);
  EXPECT_TRUE(tick.markers.person_marker.empty());
}

// The lieutenant's week start writes its serial back into the world, then
// the markers' hook follows the people it remade.
TEST(WeekTurn, StartWeekCarriesTheSerial) {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  w.order_serial = 40;
  World alone = w;
  auto tick = sim::people::TickState::make(w);
  const Marked m = mark_two(w, tick);
  (void)sim::orders::order_run::start_week(alone, ids.lt_a);
  ASSERT_NE(alone.order_serial, 40);
  wt::start_week(w, tick, ids.lt_a);
  EXPECT_EQ(w.order_serial, alone.order_serial);
  EXPECT_TRUE(hooked(tick, m));
}

}  // namespace
