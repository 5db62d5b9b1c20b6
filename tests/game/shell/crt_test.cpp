/*
 * Checks the random streams that share one working word. Outside a section the word holds the sim
 * stream; entering parks it in State::sim and loads the main stream, and leaving swaps them back.
 * The timer stream stays in State. Later tests repeat this through a World, which reaches its
 * State by a shared pointer.
 */
#include "game/shell/crt.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace game::shell::crt;

TEST(Crt, PublishedSequenceFromOne) {
  std::uint32_t s = 1;
  std::vector<std::uint32_t> got;
  for (int i = 0; i < 8; ++i) got.push_back(draw(s));
  EXPECT_EQ(got, (std::vector<std::uint32_t>{41, 18467, 6334, 26500, 19169, 15724, 11478, 29358}));
}

TEST(Crt, MainAndTimerStreamsAreApart) {
  State st;
  EXPECT_EQ(main_draw(st), 41u);
  EXPECT_EQ(timer_draw(st), 41u);
  EXPECT_EQ(main_draw(st), 18467u);
  EXPECT_EQ(st.timer, 1u * MUL + ADD);
  EXPECT_EQ(st.sim, 1u);
}

TEST(Crt, TicksOutsideASectionDrawFromTheWord) {
  State st;
  std::uint32_t word = 5;
  // At depth 0 the word already is the sim stream, so the body runs on it and State stays
  // untouched.
  on_sim_rng(st, word, [&] { draw(word); });
  EXPECT_EQ(word, 5u * MUL + ADD);
  EXPECT_EQ(st, State{});
}

TEST(Crt, TickInsideASectionUsesTheParkedSimStream) {
  State st;
  std::uint32_t word = 9;  // the sim stream
  enter_rng(st, word);
  EXPECT_EQ(word, 1u);  // the main stream
  EXPECT_EQ(st.sim, 9u);
  on_sim_rng(st, word, [&] {
    EXPECT_EQ(word, 9u);
    draw(word);
  });
  EXPECT_EQ(word, 1u);
  EXPECT_EQ(st.sim, 9u * MUL + ADD);
  // The word gets back the parked stream with the tick's draw in it, while main returns as 1
  // because nothing drew from it.
  leave_rng(st, word);
  EXPECT_EQ(word, 9u * MUL + ADD);
  EXPECT_EQ(st.main, 1u);
}

TEST(Crt, NestedSectionsSwapOnceAndSetMainWaits) {
  State st;
  std::uint32_t word = 3;
  on_main_rng(st, word, [&] {
    // Only the depth rises here; a second swap would put the sim stream back in the word.
    on_main_rng(st, word, [&] { EXPECT_EQ(st.depth, 2u); });
    EXPECT_EQ(word, 1u);
    // The main stream is live in the word, so 77 waits until the outermost leave and then replaces
    // the drawn state.
    set_main(st, 77);
    draw(word);  // still the old main stream
    EXPECT_EQ(word, 1u * MUL + ADD);
    EXPECT_TRUE(in_main(st));
  });
  EXPECT_FALSE(in_main(st));
  EXPECT_EQ(word, 3u);
  EXPECT_EQ(st.main, 77u);
  EXPECT_FALSE(st.pending_main);
  set_main(st, 12);
  EXPECT_EQ(st.main, 12u);
  leave_rng(st, word);  // an unpaired leave changes nothing
  EXPECT_EQ(word, 3u);
  EXPECT_EQ(st.depth, 0u);
}

TEST(Crt, RestartSim) {
  State st;
  std::uint32_t word = 40;
  enter_rng(st, word);
  // Inside a section the restart must reach the parked stream; outside, it sets the word itself.
  restart_sim_rng(st, word);
  EXPECT_EQ(st.sim, 1u);
  EXPECT_EQ(word, 1u);
  leave_rng(st, word);
  EXPECT_EQ(word, 1u);
  word = 8;
  restart_sim_rng(st, word);
  EXPECT_EQ(word, 1u);
}

TEST(Crt, WorldFormsUseTheWorldsWordAndStreams) {
  sim::world::World w;
  EXPECT_EQ(w.crt_word, 1u);
  w.crt_word = 6;
  on_main(w, [&] {
    EXPECT_EQ(w.crt_word, 1u);
    on_sim(w, [&] { EXPECT_EQ(w.crt_word, 6u); });
    restart_sim(w);
  });
  EXPECT_EQ(w.crt_word, 1u);
  set_main(*w.crt_streams, 41);
  EXPECT_EQ(main_of(*w.crt_streams).state, 41u);
  enter(w);
  EXPECT_EQ(w.crt_word, 41u);
  leave(w);
}

TEST(Crt, CopiesOfAWorldShareItsStreamsAndAnotherWorldHasItsOwn) {
  sim::world::World w;
  sim::world::World copy = w;
  sim::world::World other;
  // The copy enters, yet the section shows through the original's pointer too.
  enter(copy);
  EXPECT_TRUE(in_main(*w.crt_streams));
  EXPECT_FALSE(in_main(*other.crt_streams));
  set_main(*w.crt_streams, 9);
  leave(copy);
  EXPECT_EQ(w.crt_streams->main, 9u);
  EXPECT_EQ(*other.crt_streams, State{});
}

TEST(CrtDeathTest, UseInsideWithMainStops) {
  // with_main holds the record while its body runs, so a second use of the same State stops the
  // program.
  State st;
  EXPECT_DEATH(with_main(st, [&](std::uint32_t&) { return main_draw(st); }), "random stream");
}

TEST(Crt, ARecordTakenLeavesAnotherFree) {
  State a, b;
  EXPECT_EQ(with_main(a, [&](std::uint32_t& s) { return draw(s) + main_draw(b); }), 41u + 41u);
  EXPECT_FALSE(a.busy);
  EXPECT_EQ(a.main, b.main);
}

}  // namespace
