// The session's weekly turn and processing steps between the tick markers'
// hooks, run on the small world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.hpp"
#include "game/shell/crt.hpp"
#include "game/session/session.hpp"
#include "game/session/small_session.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using game::session::Session;
using game::session::summary_of;
using sim::people::TickState;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjId;

// Two hoods in the tick's markers: the first, in a street marker, is dead,
// so the markers' week hook takes him out of the person map; the second is
// in a marker of the week, which the end of the week drops.
struct Marked {
  ObjId dead, alive;
};
Marked mark_two(World& w, TickState& tick) {
  const Marked m{w.objects.push(world_fx::obj(Class::Hood, 950)), w.objects.push(world_fx::obj(Class::Hood, 951))};
  w.dead.insert(m.dead);
  tick.markers.markers.resize(2);
  tick.markers.markers[0].street = true;
  tick.markers.markers[0].people = {m.dead};
  tick.markers.markers[1].people = {m.alive};
  tick.markers.person_marker = {{m.dead, 0}, {m.alive, 1}};
  return m;
}

struct SessionWeek : ::testing::Test {
  Session s = game_fx::small_session();
  game_fx::Reports reports{s};
  Marked m = mark_two(s.world, s.tick);
  // Per report seen: whether the markers' hook had run by then (the dead
  // hood out of the person map) and the markers left.
  std::vector<std::pair<bool, std::size_t>> markers_at;
  SessionWeek() {
    const auto done = reports.watch.done;
    reports.watch.done = [this, done](const World& w, const sim::week::WeekReport& r, std::optional<std::uint32_t> step) {
      markers_at.emplace_back(!s.tick.markers.person_marker.contains(m.dead), s.tick.markers.markers.size());
      done(w, r, step);
    };
  }
};

TEST_F(SessionWeek, TheWeeklyTurnRunsBetweenTheMarkersHooks) {
  s.world.week = 6;
  s.succession_clock = 12;
  s.end_week();
  ASSERT_EQ(reports.seen.size(), 1u);
  EXPECT_TRUE(reports.seen[0].on_main);
  EXPECT_EQ(markers_at, (std::vector<std::pair<bool, std::size_t>>{{false, 2}}));  // the hooks come after
  EXPECT_FALSE(s.tick.markers.person_marker.contains(m.dead));
  ASSERT_EQ(s.tick.markers.markers.size(), 1u);  // the street marker is left
  EXPECT_TRUE(s.tick.markers.markers[0].street);
  EXPECT_EQ(s.report, summary_of(6, reports.seen[0].report));
  EXPECT_EQ(s.week_box, base::cat("Week 7 has ended. (", s.report->steps, " steps, ", s.report->unreproduced,
                                  " not reproduced yet)"));
  EXPECT_TRUE(s.processing_pending);
  EXPECT_FALSE(game::shell::crt::in_main(*s.world.crt_streams));

  // The next week starts from the counter the turn left.
  s.week_box.reset();
  s.end_week();
  EXPECT_EQ(s.report->week, 7u);
  EXPECT_EQ(s.world.week, 8u);
}

// The session's week options reach the turn: the speed bytes kept over the
// week end or set back to 1.
TEST_F(SessionWeek, TheWeekOptionsReachTheTurn) {
  for (const bool keep : {false, true}) {
    Session t = game_fx::small_session();
    t.set_speed(4);
    t.week_options.keep_speed = keep;
    t.end_week();
    EXPECT_EQ(t.world.speed, keep ? 4 : 1) << keep;
  }
}

TEST_F(SessionWeek, ATutorialsEndingStopsThePlay) {
  s.world.tutorial = 1;
  s.end_week();
  EXPECT_EQ(s.phase, (game::session::Phase{game::session::Over{1, 6}}));
  EXPECT_EQ(reports.seen.at(0).report.game_end, 1);
  EXPECT_FALSE(s.week_box);
  EXPECT_FALSE(s.processing_pending);
}

TEST_F(SessionWeek, ProcessingStepsCarryTheMarkersSnapshotToTheLastStep) {
  s.processing_pending = true;
  ASSERT_TRUE(s.week_step(0));
  EXPECT_TRUE(s.week_marks);
  EXPECT_EQ(s.next_step, 1u);
  for (std::uint32_t i = 1; i < 8; ++i) ASSERT_TRUE(s.week_step(i)) << i;
  EXPECT_EQ(reports.steps(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  for (const auto& r : reports.seen) EXPECT_TRUE(r.on_main);
  // The markers' hook runs once the last step is done.
  for (std::size_t i = 0; i < markers_at.size(); ++i) EXPECT_FALSE(markers_at[i].first) << i;
  EXPECT_FALSE(s.tick.markers.person_marker.contains(m.dead));
  EXPECT_EQ(s.tick.markers.person_marker.at(m.alive), 1u);
  EXPECT_FALSE(s.week_marks);
  EXPECT_FALSE(s.next_step);
  EXPECT_FALSE(s.week_step(0));
  // The last step resets the goods ledgers as the session's options ask.
  EXPECT_TRUE(reports.ran("week-processing step 8: GoodsLedger_reset"));
}

TEST_F(SessionWeek, TheWeekOptionsReachTheSteps) {
  s.week_options.goods_ledgers = false;
  s.processing_pending = true;
  ASSERT_TRUE(s.hit_the_streets());
  EXPECT_EQ(reports.steps().size(), 8u);
  EXPECT_FALSE(reports.ran("week-processing step 8: GoodsLedger_reset"));
}

TEST_F(SessionWeek, AllStepsOfTheWorldsGangSlotsRunAtOnce) {
  for (std::size_t slots : {3u, 8u}) {
    SCOPED_TRACE(slots);
    Session t = game_fx::small_session(3, slots);
    game_fx::Reports seen{t};
    const Marked marked = mark_two(t.world, t.tick);
    t.processing_pending = true;
    ASSERT_TRUE(t.hit_the_streets());
    const std::size_t steps = 2 * std::max<std::size_t>(slots, 3);
    ASSERT_EQ(seen.steps().size(), steps);
    EXPECT_EQ(seen.steps().back(), steps - 1);
    EXPECT_FALSE(t.tick.markers.person_marker.contains(marked.dead));
    EXPECT_FALSE(t.hit_the_streets());
    EXPECT_EQ(seen.steps().size(), steps);
  }
}

}  // namespace
