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
  StateGuard g;
  EXPECT_EQ(main_draw(), 41u);
  EXPECT_EQ(timer_draw(), 41u);
  EXPECT_EQ(main_draw(), 18467u);
  EXPECT_EQ(state().timer, 1u * MUL + ADD);
  EXPECT_EQ(state().sim, 1u);
}

TEST(Crt, TicksOutsideASectionDrawFromTheWord) {
  StateGuard g;
  std::uint32_t word = 5;
  on_sim_rng(word, [&] { draw(word); });
  EXPECT_EQ(word, 5u * MUL + ADD);
  EXPECT_EQ(state(), State{});
}

TEST(Crt, TickInsideASectionUsesTheParkedSimStream) {
  StateGuard g;
  std::uint32_t word = 9;  // the sim stream
  enter_rng(word);
  EXPECT_EQ(word, 1u);  // the main stream
  EXPECT_EQ(state().sim, 9u);
  on_sim_rng(word, [&] {
    EXPECT_EQ(word, 9u);
    draw(word);
  });
  EXPECT_EQ(word, 1u);
  EXPECT_EQ(state().sim, 9u * MUL + ADD);
  leave_rng(word);
  EXPECT_EQ(word, 9u * MUL + ADD);
  EXPECT_EQ(state().main, 1u);
}

TEST(Crt, NestedSectionsSwapOnceAndSetMainWaits) {
  StateGuard g;
  std::uint32_t word = 3;
  on_main_rng(word, [&] {
    on_main_rng(word, [&] { EXPECT_EQ(state().depth, 2u); });
    EXPECT_EQ(word, 1u);
    set_main(77);
    draw(word);  // still the old main stream
    EXPECT_EQ(word, 1u * MUL + ADD);
    EXPECT_TRUE(in_main());
  });
  EXPECT_FALSE(in_main());
  EXPECT_EQ(word, 3u);
  EXPECT_EQ(state().main, 77u);
  EXPECT_FALSE(state().pending_main);
  set_main(12);
  EXPECT_EQ(state().main, 12u);
  leave_rng(word);  // an unpaired leave changes nothing
  EXPECT_EQ(word, 3u);
  EXPECT_EQ(state().depth, 0u);
}

TEST(Crt, RestartSim) {
  StateGuard g;
  std::uint32_t word = 40;
  enter_rng(word);
  restart_sim_rng(word);
  EXPECT_EQ(state().sim, 1u);
  EXPECT_EQ(word, 1u);
  leave_rng(word);
  EXPECT_EQ(word, 1u);
  word = 8;
  restart_sim_rng(word);
  EXPECT_EQ(word, 1u);
}

TEST(Crt, WorldFormsUseTheWorldsWord) {
  StateGuard g;
  sim::world::World w;
  EXPECT_EQ(w.crt_word, 1u);
  w.crt_word = 6;
  on_main(w, [&] {
    EXPECT_EQ(w.crt_word, 1u);
    on_sim(w, [&] { EXPECT_EQ(w.crt_word, 6u); });
    restart_sim(w);
  });
  EXPECT_EQ(w.crt_word, 1u);
  set_main(41);
  EXPECT_EQ(main_of().state, 41u);
  enter(w);
  EXPECT_EQ(w.crt_word, 41u);
  leave(w);
}

TEST(CrtDeathTest, UseInsideWithMainStops) {
  StateGuard g;
  EXPECT_DEATH(with_main([](std::uint32_t&) { return main_draw(); }), "random stream");
}

}  // namespace
