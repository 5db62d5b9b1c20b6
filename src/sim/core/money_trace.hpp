#pragma once
// The gangs' money, rule by rule: per thread, after `start`, every change of
// a gang's cash is kept with the gang's slot and the rule that made it, for
// the reports of a run. Without `start` nothing is kept.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sim::core::money_trace {

struct Entry {
  std::uint32_t slot = 0;
  std::string_view rule;  // a static text
  std::int64_t amount = 0;  // credit above 0, debit below
  bool operator==(const Entry&) const = default;
};

namespace detail {
inline std::optional<std::vector<Entry>>& log() {
  thread_local std::optional<std::vector<Entry>> v;
  return v;
}
}  // namespace detail

// Keeps the changes from now on (what was kept is dropped).
void start();
// The changes kept since `start` or the last `take`; keeping goes on.
std::vector<Entry> take();
// Keeps nothing more.
void stop();

// A change of `amount` to the cash of the gang of `slot`, by `rule`.
inline void book(std::uint32_t slot, std::string_view rule, std::int64_t amount) {
  if (auto& log = detail::log(); log && amount != 0) log->push_back(Entry{slot, rule, amount});
}

}  // namespace sim::core::money_trace
