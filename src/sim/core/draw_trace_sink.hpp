#pragma once
// Where this thread's draw-trace lines go: standard error, or the file
// given while a DrawTraceSink lives.
#include <cstdio>

namespace sim::core::rng {

// The thread's sink; null for standard error.
std::FILE*& draw_trace_sink();

class DrawTraceSink {
 public:
  explicit DrawTraceSink(std::FILE* file) : old_(draw_trace_sink()) { draw_trace_sink() = file; }
  ~DrawTraceSink() { draw_trace_sink() = old_; }
  DrawTraceSink(const DrawTraceSink&) = delete;
  DrawTraceSink& operator=(const DrawTraceSink&) = delete;

 private:
  std::FILE* old_;
};

}  // namespace sim::core::rng
