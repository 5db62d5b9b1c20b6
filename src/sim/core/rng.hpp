#pragma once
// The simulation's random generator (the C run-time's linear congruential
// `rand`), the 15-bit remainder helper and the per-thread draw trace.
#include <atomic>
#include <cstdint>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

namespace sim::core::rng {

inline constexpr std::uint32_t MUL = 0x343FD;  // 214013
inline constexpr std::uint32_t ADD = 0x269EC3;  // 2531011

// True exactly while a draw trace is open on some thread.
inline std::atomic<bool> DRAW_TRACE_ON{false};

// Prints one traced draw; called by GameRng::next only while the flag is set.
void trace_draw(std::uint32_t old_state, std::uint32_t value, const std::source_location& at);

// The world's generator: its whole state is one word, set by its owner.
// `drawn` counts the draws made through it; it is not part of the state
// (not saved, not compared).
struct GameRng {
  std::uint32_t state = 0;
  std::uint64_t drawn = 0;

  std::uint32_t next(const std::source_location& at = std::source_location::current()) {
    std::uint32_t old = state;
    std::uint32_t now = old * MUL + ADD;
    std::uint32_t value = (now >> 16) & 0x7FFF;
    if (DRAW_TRACE_ON.load(std::memory_order_relaxed)) [[unlikely]]
      trace_draw(old, value, at);
    state = now;
    ++drawn;
    return value;
  }

  // One draw reduced modulo n (truncating, so 0 to |n| - 1). The draw is
  // made before n is looked at; n = 0 stops the program.
  std::int32_t below(std::int32_t n, const std::source_location& at = std::source_location::current());

  bool operator==(const GameRng& o) const { return state == o.state; }
};

// A C run-time generator value of its own (the speech and portrait streams).
struct CrtRng {
  std::uint32_t state = 1;

  std::uint32_t next() {
    state = state * MUL + ADD;
    return (state >> 16) & 0x7FFF;
  }
  bool operator==(const CrtRng&) const = default;
};

// x mod d for x below 2^15 without a division.
struct Rem15 {
  std::uint64_t multiplier = 0;
  std::uint32_t divisor = 1;

  // d must lie in 1..32767.
  static Rem15 make(std::uint32_t d);
  std::uint32_t rem(std::uint32_t x) const {
    std::uint64_t low = (multiplier * x) & 0xFFFFFFFFull;
    return static_cast<std::uint32_t>((low * divisor) >> 32);
  }
};

// The open trace of this thread.
struct DrawTrace {
  std::uint32_t week = 0;
  std::uint32_t tick = 0;
  std::uint32_t n = 0;
  std::uint32_t object = 0;
  bool operator==(const DrawTrace&) const = default;
};

namespace detail {
inline std::optional<DrawTrace>& draw_trace() {
  thread_local std::optional<DrawTrace> trace;
  return trace;
}
}  // namespace detail

void draw_trace_begin(std::uint32_t week, std::uint32_t tick);
// Closes the trace and prints its summary with `seed` (the generator's state
// at the end of the traced window).
void draw_trace_end(std::uint32_t seed);
inline bool draw_trace_active() { return DRAW_TRACE_ON.load(std::memory_order_relaxed); }
void draw_trace_set_object(std::uint32_t object);
// This thread's open trace, if any.
inline const std::optional<DrawTrace>& draw_trace() { return detail::draw_trace(); }

// The site text of a caller's file path.
std::string site_text(std::string_view path);

}  // namespace sim::core::rng
