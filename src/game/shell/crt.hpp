#pragma once
// The C run-time's random streams: the main stream (weekly turn, newspaper,
// interface), the sim stream (street ticks) and the timer stream (music).
// One 32-bit word, the world's, holds the stream in use; the others are
// parked in a `State` its owner passes in (the world's `crt_streams`).
#include <cstdint>
#include <optional>
#include <utility>

#include "base/fatal.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/crt_streams.hpp"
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

using State = sim::world::CrtStreams;
using Shared = sim::world::SharedCrtStreams;

namespace detail {
void check_free(const State& s);
}  // namespace detail

// `word` is the world's C run-time stream word.
void enter_rng(State& s, std::uint32_t& word);
void leave_rng(State& s, std::uint32_t& word);
void restart_sim_rng(State& s, std::uint32_t& word);
void set_main(State& s, std::uint32_t value);
bool in_main(const State& s);

template <class F>
decltype(auto) on_main_rng(State& s, std::uint32_t& word, F&& f) {
  enter_rng(s, word);
  struct Leave {
    State& s;
    std::uint32_t& w;
    ~Leave() { leave_rng(s, w); }
  } leave{s, word};
  return std::forward<F>(f)();
}

template <class F>
decltype(auto) on_sim_rng(State& s, std::uint32_t& word, F&& f) {
  detail::check_free(s);
  if (s.depth == 0) return std::forward<F>(f)();
  struct Swap {
    State& s;
    std::uint32_t& w;
    std::uint32_t main;
    Swap(State& st, std::uint32_t& word) : s(st), w(word), main(word) { w = s.sim; }
    ~Swap() {
      s.sim = w;
      w = main;
    }
  } swap{s, word};
  return std::forward<F>(f)();
}

namespace detail {
template <class F>
decltype(auto) with_parked(State& s, std::uint32_t State::*stream, F&& f) {
  check_free(s);
  s.busy = true;
  struct Free {
    State& s;
    ~Free() { s.busy = false; }
  } free{s};
  return std::forward<F>(f)(s.*stream);
}
}  // namespace detail

// Runs f(std::uint32_t& state) on the parked main stream; f calls nothing
// else of this module on `s`.
template <class F>
decltype(auto) with_main(State& s, F&& f) {
  return detail::with_parked(s, &State::main, std::forward<F>(f));
}
template <class F>
decltype(auto) with_timer(State& s, F&& f) {
  return detail::with_parked(s, &State::timer, std::forward<F>(f));
}

// The same on the world's stream word and parked streams.
inline void enter(sim::world::World& w) { enter_rng(*w.crt_streams, w.crt_word); }
inline void leave(sim::world::World& w) { leave_rng(*w.crt_streams, w.crt_word); }
inline void restart_sim(sim::world::World& w) { restart_sim_rng(*w.crt_streams, w.crt_word); }
template <class F>
decltype(auto) on_main(sim::world::World& w, F&& f) {
  return on_main_rng(*w.crt_streams, w.crt_word, std::forward<F>(f));
}
template <class F>
decltype(auto) on_sim(sim::world::World& w, F&& f) {
  return on_sim_rng(*w.crt_streams, w.crt_word, std::forward<F>(f));
}

// A generator holding a copy of the parked main stream.
sim::core::rng::CrtRng main_of(const State& s);

// One draw of the parked main stream, or of the timer stream.
inline std::uint32_t main_draw(State& s) {
  return with_main(s, [](std::uint32_t& v) { return draw(v); });
}
inline std::uint32_t timer_draw(State& s) {
  return with_timer(s, [](std::uint32_t& v) { return draw(v); });
}

}  // namespace game::shell::crt
