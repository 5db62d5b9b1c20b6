#pragma once
// The draw trace of one window of a run, asked for by QZ_DRAW_TRACE: the
// draws of one week (its ticks and its weekly turn), or of one tick of it,
// written to a file.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "sim/core/draw_trace_sink.hpp"

namespace sim::core::draw_trace_window {

struct Window {
  std::string path;
  std::uint32_t week = 0;             // the week as the game counts it, from 1
  std::optional<std::uint32_t> tick;  // the tick of that week, from 0
  bool operator==(const Window&) const = default;
};

// "FILE:WEEK" or "FILE:WEEK:TICK", the numbers decimal and taken from the
// end (FILE may hold colons); none for anything else.
std::optional<Window> parse(std::string_view text);

// QZ_DRAW_TRACE, read once for the run.
const std::optional<Window>& configured();

// Follows a run tick by tick and traces what falls inside its window. Each
// tick (and each part of a weekly turn) inside the window is one trace,
// labelled with its week and tick, in the window's file; a weekly turn is
// labelled with the tick after the week's last. The file is opened at the
// window's first trace and written line by line, so that a run that stops
// keeps every line traced before.
class Tracer {
 public:
  explicit Tracer(std::optional<Window> window) : window_(std::move(window)) {}
  ~Tracer();
  Tracer(const Tracer&) = delete;
  Tracer& operator=(const Tracer&) = delete;

  // A tick of week `week` is about to run.
  void begin_tick(std::uint32_t week);
  // The weekly turn at the end of week `week` is about to run.
  void begin_turn(std::uint32_t week);
  // A processing step of that turn is about to run.
  void begin_step();
  // What began ended with the generator at `seed`.
  void end(std::uint32_t seed);

 private:
  void begin(std::uint32_t tick);
  std::optional<Window> window_;
  std::uint32_t week_ = 0;  // the week being run
  std::uint32_t tick_ = 0;  // its next tick
  bool tracing_ = false;
  bool failed_ = false;     // the file could not be made
  std::FILE* file_ = nullptr;
  std::optional<rng::DrawTraceSink> sink_;
};

// This thread's tracer over the configured window.
Tracer& tracer();

}  // namespace sim::core::draw_trace_window
