/*
 * Works the log as an optional list: present means keeping, and taking leaves an empty list there.
 */
#include "sim/core/money_trace.hpp"

#include <utility>

namespace sim::core::money_trace {

void start() { detail::log().emplace(); }

std::vector<Entry> take() {
  auto& log = detail::log();
  if (!log) return {};
  return std::exchange(*log, {});
}

void stop() { detail::log().reset(); }

}  // namespace sim::core::money_trace
