/*
 * Reduces draws to a range, builds the 15-bit remainder helper and writes the draw trace.
 * Beginning a trace stores this thread's record before raising the flag; traced draws print a line
 * and raise the record's count, and the end prints the total. The flag is shared by all threads
 * while the record belongs to one, so the tracing steps also look for the record.
 */
#include "sim/core/rng.hpp"

#include <cstdio>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/core/draw_trace_sink.hpp"

namespace sim::core::rng {

std::FILE*& draw_trace_sink() {
  // Where the draw trace goes, when one is asked for; never read back.
  thread_local std::FILE* sink = nullptr;
  return sink;
}

namespace {
void put_line(const std::string& line) {
  std::FILE* out = draw_trace_sink();
  std::fwrite(line.data(), 1, line.size(), out ? out : stderr);
}
}  // namespace

std::int32_t GameRng::below(std::int32_t n, const std::source_location& at) {
  auto draw = static_cast<std::int32_t>(next(at));
  if (n == 0) base::fatal("GameRng::below: count 0");
  return draw % n;  // draw < 2^15, so no overflow for any n
}

Rem15 Rem15::make(std::uint32_t d) {
  if (d < 1 || d > 32767) base::fatal("assertion failed: (1..32768).contains(&d)");
  // This is 2^32 / d rounded up: d = 10 gives 429496730, and rem(23) then yields 3.
  return Rem15{0xFFFFFFFFull / d + 1, d};
}

std::string site_text(std::string_view path) {
  std::string p(path);
  for (char& c : p)
    if (c == '\\') c = '/';
  // The last marker counts: "/x/crates/sim/core/a.cpp" becomes "crates\sim\core\a.cpp". A path
  // without it comes back whole, with forward slashes.
  static constexpr std::string_view MARK = "/crates/sim/";
  auto at = p.rfind(MARK);
  if (at == std::string::npos) return p;
  std::string site = "crates/sim/";
  site += p.substr(at + MARK.size());
  for (char& c : site)
    if (c == '/') c = '\\';
  return site;
}

void trace_draw(std::uint32_t old_state, std::uint32_t value, const std::source_location& at) {
  auto& trace = detail::draw_trace();
  if (!trace) return;
  put_line(base::cat("PORTDR week=", trace->week, " tick=", trace->tick, " n=", trace->n,
                     " seed=", base::hex(old_state, 8), " value=", value, " arg=- object=", trace->object,
                     " site=", site_text(at.file_name()), ":", at.line(), "\n"));
  ++trace->n;
}

void draw_trace_begin(std::uint32_t week, std::uint32_t tick) {
  detail::draw_trace() = DrawTrace{week, tick, 0, 0};
  DRAW_TRACE_ON.store(true, std::memory_order_relaxed);
}

void draw_trace_end(std::uint32_t seed) {
  DRAW_TRACE_ON.store(false, std::memory_order_relaxed);
  // Copied out, since the summary is printed after the record is dropped.
  auto trace = detail::draw_trace();
  detail::draw_trace().reset();
  if (!trace) return;
  put_line(base::cat("PORTDR_END week=", trace->week, " tick=", trace->tick, " draws=", trace->n,
                     " seed=", base::hex(seed, 8), "\n"));
}

void draw_trace_set_object(std::uint32_t object) {
  if (!DRAW_TRACE_ON.load(std::memory_order_relaxed)) return;
  if (auto& trace = detail::draw_trace()) trace->object = object;
}

}  // namespace sim::core::rng
