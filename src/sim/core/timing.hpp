#pragma once
// A phase profiler: the wall time of named phases summed in a process-wide
// table and reported as one line on standard error. On with QZ_TIMING.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sim/core/env_switch.hpp"

namespace sim::core::timing {

inline constinit EnvCell TIMING{"QZ_TIMING", EnvRule::SetNotZero};
// Whether timing is on; the environment is read once.
inline bool enabled() { return TIMING.on(); }

struct Entry {
  std::uint64_t calls = 0;
  std::uint64_t secs = 0;
  std::uint32_t nanos = 0;  // 0..999999999
  bool operator==(const Entry&) const = default;
};

// One call of the phase. Callers ask `enabled` before they measure.
void add(std::string_view name, std::chrono::nanoseconds d);
void add_str(std::string_view name, std::chrono::nanoseconds d);
// Prints the table under the title and empties it (nothing when off or empty).
void report(std::string_view title);

}  // namespace sim::core::timing
