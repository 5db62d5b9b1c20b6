// The police phases of the week end on the full synthetic city: the drift,
// the force and its new policemen, the guard posts, the detectives' orders
// and the patrol planner, then the processing steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "sim/core/draw_probe.hpp"
#include "sim/core/rng.hpp"
#include "sim/law/police_week/force.hpp"
#include "sim/law/police_week/planner.hpp"
#include "sim/week/full_city_fx.hpp"
#include "sim/week/run.hpp"
#include "sim/week/week_end.hpp"
#include "sim/week/turn.hpp"
#include "sim/week/week_options_fx.hpp"
#include "sim/support/police_fx.hpp"
#include "sim/world/world.hpp"

namespace {

using namespace sim::week;
using sim::world::World;
using sim::world::object::Class;
using week_options_fx::quiet;

// The full city with data-file assets and constants; its force lacks two.
World city() {
  World w = full_city_fx::full_city();
  police_fx::equip(w);
  w.tables.constants.items[8] = sim::law::police_week::force_size(w) + 2;
  return w;
}

const std::vector<std::string> POLICE = {
    "police weekly: hostility drift (0x573BA0 people)",
    "police weekly: police cars +0xD8 deleted",
    "police weekly: detectives' weekly (Detective_week 0x7425E0) and the pool's (0x516230)",
    "police weekly: custody list +0xB8",
    "police weekly: new policemen up to g_const_police",
    "police weekly: dead entries of the tile lists of kinds 3 / 8",
    "police +0x29C weekly (vtable +0x50): crime events",
    "police weekly: 0x74AF90 per detective (last queued order current, goals cleared)",
    "police weekly: guards 0x575330, Police_allocate_stations 0x574DF0, patrols 0x575F40, Police_assign_detectives "
    "0x576B30, area patrols 0x577450"};
const std::string PROCESSING = "week-processing: 0x57A260(police): queued routes' goal lists cleared";

// The police rows of the week end's opening table in their order, then the
// processing steps when asked, on the world alone: the city's other phases
// (the block week's lot builds among them) change the stations under the
// planner. `after` sees each row's label once it has run.
WeekReport police_week(World& w, const sim::world::WeekOptions& o,
                       const std::function<void(std::string_view)>& after = {}) {
  w.objects.flush_all();
  Run run(w);
  WeekEnd e{run, o, {}};
  for (const auto& row : opening_phases()) {
    if (row.when != When::Police) continue;
    run.step(row.label, row.tag, std::nullopt, [&] { return row.body(e, 0); });
    if (after) after(row.label);
  }
  WeekReport r = run.take();
  if (o.run_steps) {
    const WeekReport steps = run_week_processing(w, o);
    r.entries.insert(r.entries.end(), steps.entries.begin(), steps.entries.end());
  }
  return r;
}

std::vector<std::string> police_entries(const WeekReport& r, bool done_only) {
  std::vector<std::string> out;
  for (const auto& e : r.entries)
    if (e.label.starts_with("police") && (!done_only || e.status == PhaseStatus::Done)) out.push_back(e.label);
  return out;
}

TEST(PoliceWeekCity, PolicePhasesRunInOrderAndDrawAlikeTwice) {
  std::uint32_t states[2] = {};
  for (int run = 0; run < 2; ++run) {
    World w = city();
    const auto police = *w.lists.police;
    std::size_t free = 0;
    sim::world::WeekOptions o = quiet();
    o.run_steps = true;
    bool made = false;
    const WeekReport r = police_week(w, o, [&](std::string_view label) {
      // The pool as the new policemen find it (the detectives' week frees some).
      if (label == "police weekly: custody list +0xB8") free = w.obj(police).child_list("type11").size();
      if (label != "police weekly: new policemen up to g_const_police") return;
      // Two new policemen at the station.
      made = true;
      const auto pool = w.obj(police).child_list("type11");
      ASSERT_EQ(pool.size(), free + 2);
      for (std::size_t k = free; k < pool.size(); ++k)
        EXPECT_EQ(w.obj(pool[k]).data.get<Class::Policeman>()->base.base.base.base.pos,
                  w.obj(police).data.get<Class::PoliceHead>()->pos);
    });
    EXPECT_TRUE(made);
    EXPECT_EQ(police_entries(r, true), POLICE);
    bool processed = false;
    for (const auto& e : r.entries)
      if (e.label == PROCESSING) processed = e.status == PhaseStatus::Done;
    EXPECT_TRUE(processed);
    EXPECT_EQ(r.police_shortfall, 2);
    // The force is at its target.
    EXPECT_EQ(sim::law::police_week::force_size(w), w.tables.constants[8]);
    states[run] = w.rng.state;
  }
  EXPECT_EQ(states[0], states[1]);
}

// The patrol planner for real too, two weeks running on a force large
// enough to leave free officers after the car squads: the force keeps its
// size, every "grid" link names an area-patrol squad of "type12.1", and
// the second week starts from the first week's cells.
TEST(PoliceWeekCity, PatrolPlannerRunsTwoWeeksAlike) {
  std::uint32_t states[2] = {};
  for (int run = 0; run < 2; ++run) {
    World w = city();
    const auto police = *w.lists.police;
    w.tables.constants.items[8] = sim::law::police_week::force_size(w) + 120;
    // One policeman a station, so that free ones are left for the car
    // squads and the area patrols.
    for (auto& b : w.game.economy.businesses) b.w_46 = 1;
    sim::world::WeekOptions o = quiet();
    o.run_steps = true;
    for (int week = 0; week < 2; ++week) {
      const WeekReport r = police_week(w, o);
      EXPECT_EQ(police_entries(r, true), POLICE) << week;
      EXPECT_EQ(sim::law::police_week::force_size(w), w.tables.constants[8]) << week;
      std::size_t grid = 0;
      const auto area = w.obj(police).child_list("type12.1");
      for (const auto& l : w.obj(police).links) {
        if (l.field != "grid") continue;
        ++grid;
        ASSERT_TRUE(l.target.to());
        EXPECT_EQ(w.obj(*l.target.to()).cls, Class::PoliceSquad);
        EXPECT_NE(std::find(area.begin(), area.end(), *l.target.to()), area.end());
      }
      EXPECT_GT(grid, 0u) << week;
      EXPECT_GE(w.obj(police).child_list("type12.3").size(), 16u) << week;
      EXPECT_FALSE(w.obj(police).child_list("type12.4").empty()) << week;
    }
    states[run] = w.rng.state;
  }
  EXPECT_EQ(states[0], states[1]);
}

TEST(PoliceWeekCity, TheBareCityHasNoPolicePhases) {
  World w = city();
  w.lists.police.reset();
  const WeekReport r = run_week(w, quiet());
  EXPECT_TRUE(police_entries(r, false).empty());
}

}  // namespace

// The planner phase's probes: the wrapper's 0x575330 for object 255, then
// the phase's 0x56E725 for object 0, then the planner's own around the
// stations, the detectives and the squads' sweep.
TEST(PoliceWeekCity, PlannerPhaseProbesInOrder) {
  namespace pw = sim::law::police_week;
  World w = city();
  sim::core::draw_probe::start();
  (void)run_week(w, quiet());
  const auto probes = sim::core::draw_probe::take().value_or(std::vector<sim::core::draw_probe::Probe>{});
  const auto at = std::find_if(probes.begin(), probes.end(), [](const auto& p) { return p.tag == 0x575330; });
  ASSERT_NE(at, probes.end());
  ASSERT_GE(probes.end() - at, 7);
  EXPECT_EQ(at->id, 255u);
  EXPECT_EQ(at[1].tag, 0x56E725u);
  EXPECT_EQ(at[1].id, 0u);
  EXPECT_EQ(at[1].rng, at->rng);
  const std::vector<std::uint32_t> planner = {pw::PROBE_STATIONS_IN, pw::PROBE_STATIONS_OUT, pw::PROBE_DETECTIVES_IN,
                                              pw::PROBE_SWEEP_IN, pw::PROBE_SWEEP_OUT};
  for (std::size_t k = 0; k < planner.size(); ++k) {
    EXPECT_EQ(at[2 + k].tag, planner[k]) << k;
    EXPECT_EQ(at[2 + k].id, 0u) << k;
  }
  // The planner draws nothing before its first probe, and draws after it.
  EXPECT_EQ(at[2].rng, at->rng);
  EXPECT_NE(at[6].rng, at->rng);
}
