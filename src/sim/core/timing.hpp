#pragma once
// A phase profiler: the wall time of named phases summed in a process-wide
// table and reported as one line on standard error. On with QZ_TIMING.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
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
  double ms() const { return (static_cast<double>(secs) + static_cast<double>(nanos) / 1e9) * 1000.0; }
};
using Table = std::vector<std::pair<std::string, Entry>>;

// One call of the phase. Callers ask `enabled` before they measure.
void add(std::string_view name, std::chrono::nanoseconds d);
void add_str(std::string_view name, std::chrono::nanoseconds d);
// Takes the table, largest total first (equal totals in their first order),
// and empties it.
Table take();
// The report line of the table under the title, ending in a new line.
std::string line(std::string_view title, const Table& table);
// Prints the table under the title and empties it (nothing when off or empty).
void report(std::string_view title);

}  // namespace sim::core::timing
