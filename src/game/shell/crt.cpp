/*
 * Exchanges the one live stream word between the sim and main streams, counting nested entries so
 * that only the outermost enter and leave swap values.
 */
#include "game/shell/crt.hpp"

namespace game::shell::crt {

namespace detail {

void check_free(const State& s) {
  if (s.busy) base::fatal("game::shell::crt: a random stream is used while it is taken");
}

}  // namespace detail

using detail::check_free;

void enter_rng(State& s, std::uint32_t& word) {
  check_free(s);
  if (s.depth == 0) {
    s.sim = word;
    word = s.main;
  }
  ++s.depth;
}

void leave_rng(State& s, std::uint32_t& word) {
  check_free(s);
  if (s.depth == 0) return;
  if (--s.depth == 0) {
    // A main value set while inside waits in pending_main and wins here; otherwise the word,
    // advanced by the draws made inside, becomes the parked main state.
    s.main = s.pending_main.value_or(word);
    s.pending_main.reset();
    word = s.sim;
  }
}

void restart_sim_rng(State& s, std::uint32_t& word) {
  check_free(s);
  if (s.depth > 0)
    s.sim = 1;
  else
    word = 1;
}

void set_main(State& s, std::uint32_t value) {
  check_free(s);
  if (s.depth > 0)
    s.pending_main = value;
  else
    s.main = value;
}

bool in_main(const State& s) { return s.depth > 0; }

sim::core::rng::CrtRng main_of(const State& s) {
  check_free(s);
  return sim::core::rng::CrtRng{s.main};
}

}  // namespace game::shell::crt
