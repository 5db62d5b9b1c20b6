#pragma once
// Divergence counters of the simulation thread: where the played game would
// loop for ever or read past its data, the program takes a defined way out
// and counts the case under a fixed note.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace sim::core::divergence {

namespace detail {
inline std::map<std::string, std::uint64_t, std::less<>>& counts() {
  thread_local std::map<std::string, std::uint64_t, std::less<>> c;
  return c;
}
}  // namespace detail

// One more of the note on this thread.
inline void hit(std::string_view note) {
  auto& c = detail::counts();
  auto it = c.find(note);
  if (it == c.end()) it = c.emplace(std::string(note), 0).first;
  ++it->second;
}

// How often the note was counted on this thread.
inline std::uint64_t count(std::string_view note) {
  const auto& c = detail::counts();
  auto it = c.find(note);
  return it == c.end() ? 0 : it->second;
}

// Every note counted on this thread.
inline const std::map<std::string, std::uint64_t, std::less<>>& all() { return detail::counts(); }

}  // namespace sim::core::divergence
