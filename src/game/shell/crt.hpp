#pragma once
// The C run-time's random streams: the main stream (weekly turn, newspaper,
// interface), the sim stream (street ticks) and the timer stream (music).
// One 32-bit word, the world's, holds the stream in use; the others are
// parked in a per-thread record.
#include <cstdint>
#include <optional>
#include <utility>

#include "base/fatal.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/world.hpp"

namespace game::shell::crt {

inline constexpr std::uint32_t MUL = sim::core::rng::MUL;
inline constexpr std::uint32_t ADD = sim::core::rng::ADD;

// One step of the generator: advances the state, gives bits 16 to 30.
inline std::uint32_t draw(std::uint32_t& state) {
  sim::core::rng::CrtRng r{state};
  const std::uint32_t v = r.next();
  state = r.state;
  return v;
}

struct State {
  std::optional<std::uint32_t> pending_main;  // takes over when the outermost main section closes
  std::uint32_t main = 1;   // parked while no main section is open
  std::uint32_t sim = 1;    // parked while a main section is open
  std::uint32_t timer = 1;  // always parked
  std::uint32_t depth = 0;  // open main sections
  bool busy = false;        // inside with_main / with_timer
  bool operator==(const State&) const = default;
};

namespace detail {
State& st();
void check_free();
}  // namespace detail

// A copy of this thread's record.
State state();
// Replaces this thread's record while it lives (tests).
class StateGuard {
 public:
  explicit StateGuard(State s = {});
  ~StateGuard();
  StateGuard(const StateGuard&) = delete;
  StateGuard& operator=(const StateGuard&) = delete;

 private:
  State old_;
};

// `word` is the world's C run-time stream word.
void enter_rng(std::uint32_t& word);
void leave_rng(std::uint32_t& word);
void restart_sim_rng(std::uint32_t& word);
void set_main(std::uint32_t value);
bool in_main();

template <class F>
decltype(auto) on_main_rng(std::uint32_t& word, F&& f) {
  enter_rng(word);
  struct Leave {
    std::uint32_t& w;
    ~Leave() { leave_rng(w); }
  } leave{word};
  return std::forward<F>(f)();
}

template <class F>
decltype(auto) on_sim_rng(std::uint32_t& word, F&& f) {
  detail::check_free();
  if (detail::st().depth == 0) return std::forward<F>(f)();
  struct Swap {
    std::uint32_t& w;
    std::uint32_t main;
    explicit Swap(std::uint32_t& word) : w(word), main(word) { w = detail::st().sim; }
    ~Swap() {
      detail::st().sim = w;
      w = main;
    }
  } swap{word};
  return std::forward<F>(f)();
}

namespace detail {
template <class F>
decltype(auto) with_parked(std::uint32_t State::*stream, F&& f) {
  check_free();
  State& s = st();
  s.busy = true;
  struct Free {
    State& s;
    ~Free() { s.busy = false; }
  } free{s};
  return std::forward<F>(f)(s.*stream);
}
}  // namespace detail

// Runs f(std::uint32_t& state) on the parked main stream; f calls nothing
// else of this module.
template <class F>
decltype(auto) with_main(F&& f) {
  return detail::with_parked(&State::main, std::forward<F>(f));
}
template <class F>
decltype(auto) with_timer(F&& f) {
  return detail::with_parked(&State::timer, std::forward<F>(f));
}

// The same on the world's C run-time stream word.
inline void enter(sim::world::World& w) { enter_rng(w.crt_word); }
inline void leave(sim::world::World& w) { leave_rng(w.crt_word); }
inline void restart_sim(sim::world::World& w) { restart_sim_rng(w.crt_word); }
template <class F>
decltype(auto) on_main(sim::world::World& w, F&& f) {
  return on_main_rng(w.crt_word, std::forward<F>(f));
}
template <class F>
decltype(auto) on_sim(sim::world::World& w, F&& f) {
  return on_sim_rng(w.crt_word, std::forward<F>(f));
}

// A generator holding a copy of the parked main stream.
sim::core::rng::CrtRng main_of();

// One draw of the parked main stream, or of the timer stream.
inline std::uint32_t main_draw() {
  return with_main([](std::uint32_t& s) { return draw(s); });
}
inline std::uint32_t timer_draw() {
  return with_timer([](std::uint32_t& s) { return draw(s); });
}

}  // namespace game::shell::crt
