#pragma once
// The gangs' money, rule by rule: per thread, after `start`, every change of
// a gang's cash is kept with the gang's slot and the rule that made it, for
// the reports of a run. Without `start` nothing is kept.
#include <cstdint>
#include <string_view>
#include <vector>

#include "sim/core/thread_log.hpp"

namespace sim::core::money_trace {

struct Entry {
  std::uint32_t slot = 0;
  std::string_view rule;  // a static text
  std::int64_t amount = 0;  // credit above 0, debit below
  bool operator==(const Entry&) const = default;
};

using Log = ThreadLog<Entry>;

// Keeps the changes from now on (what was kept is dropped).
inline void start() { Log::start(); }
// The changes kept since `start` or the last `take`; keeping goes on.
inline std::vector<Entry> take() { return Log::take(); }
// Keeps nothing more.
inline void stop() { Log::stop(); }

// A change of `amount` to the cash of the gang of `slot`, by `rule`.
inline void book(std::uint32_t slot, std::string_view rule, std::int64_t amount) {
  if (amount != 0 && Log::on()) Log::add(Entry{slot, rule, amount});
}

}  // namespace sim::core::money_trace
