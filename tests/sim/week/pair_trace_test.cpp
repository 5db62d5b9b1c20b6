/*
 * Edits lawyers in small hand-built worlds and checks the text that reports changed job serials
 * and pair list lengths. The first test compares two snapshots directly. The second goes through
 * the tracer object, which carries its baseline from stage to stage and writes to a stream.
 */
#include "sim/week/pair_trace.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "sim/world/world_fx.hpp"
#include "sim/world/world.hpp"

namespace {

using namespace sim::week::pair_trace;
using sim::world::object::Class;

// The id must belong to a Lawyer object, because the typed pointer is dereferenced directly.
formats::save::objects::person::Type1B& lawyer(sim::world::World& w, sim::world::object::ObjId id) {
  return *w.objects.at_mut(id).data.get<Class::Lawyer>();
}

TEST(PairTrace, LawyersWhoseSerialOrBribesChanged) {
  auto w = world_fx::world_of({world_fx::obj(Class::Lawyer, 700), world_fx::obj(Class::Civilian, 5),
                               world_fx::obj(Class::Lawyer), world_fx::obj(Class::Lawyer, 702)});
  lawyer(w, 0).job_serial = 3;
  w.objects.at_mut(2).game_id.reset();
  const auto before = sim::week::pair_trace::pair_snapshot(w);
  // The civilian in slot 1 gets no entry, so before[1] is the lawyer in slot 2.
  ASSERT_EQ(before.size(), 3u);
  EXPECT_EQ(before[0], (sim::week::pair_trace::PairEntry{true, 700, 0, 3, 0}));
  EXPECT_EQ(before[1], (sim::week::pair_trace::PairEntry{false, 2, 2, 0, 0}));  // no game id: the slot
  lawyer(w, 0).job_serial = 4;
  lawyer(w, 2).pairs.resize(2);
  auto after = sim::week::pair_trace::pair_snapshot(w);
  EXPECT_EQ(sim::week::pair_trace::pair_changes("run_week", before, after),
            "PAIR_WRAPPER stage=run_week id=700 serial=3->4 len=0->0\n"
            "PAIR_WRAPPER stage=run_week id=2 serial=0->0 len=0->2\n");
  // A lawyer missing from either snapshot is not reported.
  lawyer(w, 3).job_serial = 9;
  after.pop_back();
  EXPECT_EQ(sim::week::pair_trace::pair_changes("x", sim::week::pair_trace::pair_snapshot(w), after).find("702"), std::string::npos);
  EXPECT_EQ(sim::week::pair_trace::pair_changes("x", after, after), "");
}

TEST(PairTrace, StagesReportSinceTheLastOneAndNothingWhenOff) {
  auto w = world_fx::world_of({world_fx::obj(Class::Lawyer, 700)});
  std::ostringstream out;
  sim::week::pair_trace::PairTrace off(w, false);
  lawyer(w, 0).job_serial = 1;
  off.stage(w, "sync_tick_map", out);
  EXPECT_FALSE(off.on());
  EXPECT_EQ(out.str(), "");
  // The serial is already 1 here, so the baseline holds 1 and the first stage writes nothing.
  sim::week::pair_trace::PairTrace on(w, true);
  on.stage(w, "sync_tick_map", out);
  lawyer(w, 0).job_serial = 2;
  on.stage(w, "week_before", out);
  // The previous stage moved the baseline to serial 2, so this one adds no line.
  on.stage(w, "run_week", out);
  EXPECT_EQ(out.str(), "PAIR_WRAPPER stage=week_before id=700 serial=1->2 len=0->0\n");
}

}  // namespace

