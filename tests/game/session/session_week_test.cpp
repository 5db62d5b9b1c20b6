// The session's weekly turn and processing steps through the week seam.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.hpp"
#include "game/shell/crt.hpp"
#include "game/session/session.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace wt = sim::week::week_turn;
using game::session::Ending;
using game::session::Session;
using game::session::WeekSummary;
using game::session::WeekTurns;
using sim::tick::run::TickState;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjId;

std::vector<std::string> seen;

// Two hoods in the tick's markers: the first, in a street marker, is dead,
// so the markers' week hook takes him out of the person map; the second is
// in a marker of the week, which the end of the week drops.
constexpr ObjId DEAD = 0, ALIVE = 1;
void mark_two(World& w, TickState& tick) {
  w.objects.push(world_fx::obj(Class::Hood, 950));
  w.objects.push(world_fx::obj(Class::Hood, 951));
  w.dead.insert(DEAD);
  tick.markers.markers.resize(2);
  tick.markers.markers[0].street = true;
  tick.markers.markers[0].people = {DEAD};
  tick.markers.markers[1].people = {ALIVE};
  tick.markers.person_marker = {{DEAD, 0}, {ALIVE, 1}};
}

// Notes the hooks the last call ran: "week_after" once the dead hood left
// the person map (put back for the next hook), "week_cleanup" once only the
// street marker is left (made again).
void note_hooks(TickState& tick) {
  if (!tick.markers.person_marker.contains(DEAD)) {
    seen.emplace_back("week_after");
    tick.markers.person_marker[DEAD] = 0;
  }
  if (tick.markers.markers.size() == 1) {
    seen.emplace_back("week_cleanup");
    tick.markers.markers.resize(2);
    tick.markers.markers[1].people = {ALIVE};
    tick.markers.person_marker[ALIVE] = 1;
  }
}

sim::week::WeekReport report_of(std::initializer_list<std::uint8_t> statuses) {
  sim::week::WeekReport r;
  for (std::uint8_t s : statuses) r.entries.push_back({std::nullopt, static_cast<sim::week::PhaseStatus>(s), "", "step"});
  return r;
}

// The production turns for the week and its steps; the parts of the turn
// that are not built yet answer as an empty subsystem.
struct SeamTurns final : game::session::Turns {
  WeekTurns real;
  explicit SeamTurns(game::session::WeekRuns runs) : real(std::move(runs)) {}
  bool tick(World&, TickState&) override { return false; }
  WeekSummary end_week(World& w, TickState& t, const game::shell::fixes::WeekOptions& o, const Ending& e) override {
    const WeekSummary summary = real.end_week(w, t, o, e);
    note_hooks(t);
    return summary;
  }
  bool week_step(World& w, TickState& t, const game::shell::fixes::WeekOptions& o, std::uint32_t i,
                 wt::Carry& marks) override {
    const bool go_on = real.week_step(w, t, o, i, marks);
    note_hooks(t);
    return go_on;
  }
  void territory_edges(World&) override {}
  std::optional<sim::news::Newspaper> build_news(World&, bool, bool) override { return std::nullopt; }
};

struct SessionWeek : ::testing::Test {
  game::shell::crt::StateGuard crt;
  Session s;
  std::optional<std::uint8_t> end_code;
  game::shell::fixes::WeekOptions options_seen;
  std::uint32_t stop_at = 99;
  std::vector<std::string> runs;
  game::session::WeekRuns week_runs() {
    game::session::WeekRuns r;
    r.run_week = [this](World& w, const game::shell::fixes::WeekOptions& o, const Ending& ending) {
      seen.push_back(base::cat("run_week ", w.week, game::shell::crt::in_main() ? " main" : " sim"));
      options_seen = o;
      ending(w, end_code);
      ++w.week;
      return report_of({0, 1, 2, 3});
    };
    r.run_step = [this](World&, const game::shell::fixes::WeekOptions& o, std::uint32_t i) {
      seen.push_back(base::cat("step ", i, game::shell::crt::in_main() ? " main" : " sim", o.gp1 ? " gp1" : ""));
      return std::pair{report_of({1}), i != stop_at};
    };
    return r;
  }
  SessionWeek() {
    seen.clear();
    s.world.gang_slots.resize(4);
    s.tick = TickState::make(s.world);
    mark_two(s.world, s.tick);
  }
};

TEST_F(SessionWeek, TheWeeklyTurnRunsBetweenTheSeamsHooks) {
  SeamTurns turns(week_runs());
  game::session::TurnsSwap swap(turns);
  s.world.week = 6;
  s.succession_clock = 12;
  s.end_week();
  EXPECT_EQ(seen, (std::vector<std::string>{"run_week 6 main", "week_after", "week_cleanup"}));
  EXPECT_EQ(s.report, (WeekSummary{6, 4, 2}));
  EXPECT_EQ(s.week_box, "Week 7 has ended. (4 steps, 2 not reproduced yet)");
  EXPECT_EQ(options_seen.succession_clock, 12u);
  EXPECT_FALSE(options_seen.run_steps);
  EXPECT_TRUE(s.processing_pending);
  EXPECT_FALSE(game::shell::crt::in_main());

  // The next week starts from the counter the turn left.
  seen.clear();
  s.week_box.reset();
  s.end_week();
  EXPECT_EQ(s.report->week, 7u);
}

TEST_F(SessionWeek, ATutorialsEndingStopsThePlay) {
  SeamTurns turns(week_runs());
  game::session::TurnsSwap swap(turns);
  s.world.tutorial = 1;
  end_code = 1;
  s.end_week();
  EXPECT_EQ(s.phase, (game::session::Phase{game::session::Over{1, 6}}));
  EXPECT_FALSE(s.week_box);
  EXPECT_FALSE(s.processing_pending);
}

TEST_F(SessionWeek, ProcessingStepsCarryTheMarkersSnapshotToTheLastStep) {
  SeamTurns turns(week_runs());
  game::session::TurnsSwap swap(turns);
  s.week_options.gp1 = true;
  s.processing_pending = true;
  ASSERT_TRUE(s.week_step(0));
  EXPECT_TRUE(s.week_marks);
  EXPECT_EQ(s.next_step, 1u);
  for (std::uint32_t i = 1; i < 8; ++i) ASSERT_TRUE(s.week_step(i)) << i;
  std::vector<std::string> want;
  for (std::uint32_t i = 0; i < 8; ++i) want.push_back(base::cat("step ", i, " main gp1"));
  want.push_back("week_after");
  EXPECT_EQ(seen, want);
  EXPECT_FALSE(s.week_marks);
  EXPECT_FALSE(s.next_step);
  EXPECT_FALSE(s.week_step(0));
}

TEST_F(SessionWeek, AllStepsOfTheWorldsGangSlotsRunAtOnce) {
  for (std::size_t slots : {3u, 8u}) {
    SeamTurns turns(week_runs());
    game::session::TurnsSwap swap(turns);
    seen.clear();
    s.world.gang_slots.resize(slots);
    s.processing_pending = true;
    ASSERT_TRUE(s.hit_the_streets());
    const std::size_t steps = 2 * std::max<std::size_t>(slots, 3);
    ASSERT_EQ(seen.size(), steps + 1) << slots;
    EXPECT_EQ(seen[steps - 1], base::cat("step ", steps - 1, " main"));
    EXPECT_EQ(seen.back(), "week_after");
    EXPECT_FALSE(s.hit_the_streets());
  }
}

TEST_F(SessionWeek, AStepThatStopsEndsTheProcessing) {
  SeamTurns turns(week_runs());
  game::session::TurnsSwap swap(turns);
  stop_at = 2;
  s.processing_pending = true;
  for (std::uint32_t i = 0; i < 3; ++i) ASSERT_TRUE(s.week_step(i));
  EXPECT_EQ(seen, (std::vector<std::string>{"step 0 main", "step 1 main", "step 2 main", "week_after"}));
  EXPECT_FALSE(s.next_step);
  EXPECT_FALSE(s.week_marks);
  EXPECT_FALSE(s.week_step(3));
}

}  // namespace
