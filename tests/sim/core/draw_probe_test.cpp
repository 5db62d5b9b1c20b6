/*
 * Exercises the per-thread lists that record where random draws happen, as probes and as text
 * notes, and their link to the draw trace. A list exists from its start call until it is taken.
 * Every test therefore runs on a new thread, so lists left by another test cannot leak in.
 */
#include "sim/core/draw_probe.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "sim/world/probes.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::core::draw_probe;
using sim::world::probes::mark_obj;
using sim::world::probes::trace_obj;
using sim::world::object::Class;

// Runs f on a thread of its own, whose probe and note lists start absent.
template <class F>
void on_fresh_thread(F f) {
  std::thread t(f);
  // Joining here makes the checks finish inside the test that started them.
  t.join();
}

sim::world::World probe_world() {
  // Slot 1 has no game id, so it must show up as 0; the fixed state and serial make the expected
  // records predictable.
  auto w = world_fx::world_of({world_fx::obj(Class::Hood, 0x1234), world_fx::obj(Class::Junction),
                               world_fx::obj(Class::Car, 77)});
  w.rng.state = 0xABCD;
  w.order_serial = 0x2F;
  return w;
}

TEST(DrawProbe, ListsExistOnlyAfterStart) {
  on_fresh_thread([] {
    EXPECT_EQ(take(), std::nullopt);
    EXPECT_EQ(take_notes(), std::nullopt);
    start();
    EXPECT_TRUE(EVER_ON.load());
    EXPECT_EQ(take(), std::vector<Probe>{});
    EXPECT_EQ(take(), std::nullopt);
  });
}

TEST(DrawProbe, MarksRecordTagGameIdAndState) {
  on_fresh_thread([] {
    auto w = probe_world();
    w.dead.insert(2);
    start();
    start_notes();
    mark(0x65FA00, 255, 7);
    mark_obj(1, w, 0);
    mark_obj(2, w, 1);  // no game id
    mark_obj(3, w, 2);  // a freed slot
    // mark stores the values it is given, while mark_obj looks up the game id and takes the state
    // from the world's generator. The dead slot 2 reports 0 instead of 77.
    EXPECT_EQ(take(), (std::vector<Probe>{{0x65FA00, 255, 7}, {1, 0x1234, 0xABCD}, {2, 0, 0xABCD}, {3, 0, 0xABCD}}));
    EXPECT_EQ(take_notes(), (std::vector<std::string>{"QS 1 1234 2f", "QS 2 0 2f", "QS 3 0 2f"}));
  });
}

TEST(DrawProbe, NotesBuildOnlyWhileOn) {
  on_fresh_thread([] {
    int built = 0;
    auto text = [&] {
      ++built;
      return std::string("n");
    };
    note(text);
    EXPECT_FALSE(notes_on());
    start_notes();
    EXPECT_TRUE(notes_on());
    note(text);
    // The first note call came before start_notes, so its text was never built.
    EXPECT_EQ(built, 1);
    EXPECT_EQ(take_notes(), std::vector<std::string>{"n"});
  });
}

TEST(DrawProbe, WithOnlyTheTraceOpenTheTraceGetsTheObject) {
  on_fresh_thread([] {
    auto w = probe_world();
    namespace rng = sim::core::rng;
    rng::draw_trace_set_object(5);  // closed: nothing to set
    EXPECT_FALSE(rng::draw_trace().has_value());
    testing::internal::CaptureStderr();
    rng::draw_trace_begin(1, 2);
    mark_obj(9, w, 2);
    EXPECT_EQ(rng::draw_trace()->object, 77u);
    trace_obj(w, 0);
    EXPECT_EQ(rng::draw_trace()->object, 0x1234u);
    mark(9, 255, 0);
    EXPECT_EQ(rng::draw_trace()->object, 255u);
    rng::draw_trace_end(0);
    testing::internal::GetCapturedStderr();
    // Marks reached the trace, but no probe list was opened by them.
    EXPECT_EQ(take(), std::nullopt);
  });
}

}  // namespace
