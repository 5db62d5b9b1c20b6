/*
 * Parses the requested window and writes the draws that fall inside it to a file. The tracer
 * follows the week and tick from its begin calls; when both match, it opens the file once,
 * redirects the thread's trace sink there and starts a trace, which `end` closes. Outside the
 * window the calls only keep the count.
 */
#include "sim/core/draw_trace_window.hpp"

#include <charconv>
#include <cstdlib>

#include "sim/core/rng.hpp"

namespace sim::core::draw_trace_window {

namespace {

std::optional<std::uint32_t> decimal(std::string_view s) {
  std::uint32_t v = 0;
  if (s.empty()) return std::nullopt;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

std::optional<Window> parse(std::string_view text) {
  const std::size_t last = text.rfind(':');
  if (last == std::string_view::npos) return std::nullopt;
  const auto end = decimal(text.substr(last + 1));
  if (!end) return std::nullopt;
  const std::string_view rest = text.substr(0, last);
  // FILE:WEEK:TICK when what stands before the last number ends in ":WEEK".
  if (const std::size_t mid = rest.rfind(':'); mid != std::string_view::npos && mid > 0)
    if (const auto week = decimal(rest.substr(mid + 1)))
      return Window{std::string(rest.substr(0, mid)), *week, end};
  if (rest.empty()) return std::nullopt;
  return Window{std::string(rest), *end, std::nullopt};
}

const std::optional<Window>& configured() {
  static const std::optional<Window> window = [] {
    const char* v = std::getenv("QZ_DRAW_TRACE");
    return v ? parse(v) : std::nullopt;
  }();
  return window;
}

Tracer::~Tracer() {
  // The sink must be restored before the file closes, or the thread's sink would still point at a
  // closed file.
  sink_.reset();
  if (file_) std::fclose(file_);
}

void Tracer::begin(std::uint32_t tick) {
  if (!window_ || failed_ || week_ != window_->week || (window_->tick && *window_->tick != tick)) return;
  if (!file_) {
    file_ = std::fopen(window_->path.c_str(), "w");
    if (!file_) {
      failed_ = true;
      std::fprintf(stderr, "draw trace: cannot write %s\n", window_->path.c_str());
      return;
    }
    std::setvbuf(file_, nullptr, _IOLBF, 1 << 16);
    sink_.emplace(file_);
  }
  rng::draw_trace_begin(week_, tick);
  tracing_ = true;
}

void Tracer::begin_tick(std::uint32_t week) {
  if (week != week_) {
    week_ = week;
    tick_ = 0;
  }
  begin(tick_++);
}

void Tracer::begin_turn(std::uint32_t week) {
  if (week != week_) {
    week_ = week;
    tick_ = 0;
  }
  // The tick is not advanced, so the turn and its steps share a label: after ticks 0 to 9 it is
  // 10.
  begin(tick_);
}

void Tracer::begin_step() { begin(tick_); }

void Tracer::end(std::uint32_t seed) {
  // Does nothing when the matching begin fell outside the window, so callers need not check.
  if (!tracing_) return;
  tracing_ = false;
  rng::draw_trace_end(seed);
  std::fflush(file_);
}

Tracer& tracer() {
  // The draw trace's writer, when one is asked for; never read back.
  thread_local Tracer t(configured());
  return t;
}

}  // namespace sim::core::draw_trace_window
