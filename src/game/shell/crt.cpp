#include "game/shell/crt.hpp"

namespace game::shell::crt {

namespace detail {

State& st() {
  thread_local State s;
  return s;
}

void check_free() {
  if (st().busy) base::fatal("game::shell::crt: a random stream is used while it is taken");
}

}  // namespace detail

using detail::check_free;
using detail::st;

State state() { return st(); }

StateGuard::StateGuard(State s) : old_(st()) { st() = s; }
StateGuard::~StateGuard() { st() = old_; }

void enter_rng(std::uint32_t& word) {
  check_free();
  State& s = st();
  if (s.depth == 0) {
    s.sim = word;
    word = s.main;
  }
  ++s.depth;
}

void leave_rng(std::uint32_t& word) {
  check_free();
  State& s = st();
  if (s.depth == 0) return;
  if (--s.depth == 0) {
    s.main = s.pending_main.value_or(word);
    s.pending_main.reset();
    word = s.sim;
  }
}

void restart_sim_rng(std::uint32_t& word) {
  check_free();
  State& s = st();
  if (s.depth > 0)
    s.sim = 1;
  else
    word = 1;
}

void set_main(std::uint32_t value) {
  check_free();
  State& s = st();
  if (s.depth > 0)
    s.pending_main = value;
  else
    s.main = value;
}

bool in_main() { return st().depth > 0; }

sim::core::rng::CrtRng main_of() {
  check_free();
  return sim::core::rng::CrtRng{st().main};
}

}  // namespace game::shell::crt
