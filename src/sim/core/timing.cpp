/*
 * Sums durations by phase name in one mutex-guarded table and hands it over sorted for the report.
 * Taking moves the table out under the lock, so sorting and printing run without it, and the next
 * addition starts a new table.
 */
#include "sim/core/timing.hpp"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <optional>
#include <utility>

#include "base/fixed.hpp"
#include "base/text.hpp"

namespace sim::core::timing {

namespace {

struct Phases {
  std::mutex m;
  std::optional<Table> table;
};

Phases& phases() {
  static Phases p;
  return p;
}

}  // namespace

void add(std::string_view name, std::chrono::nanoseconds d) { add_str(name, d); }

void add_str(std::string_view name, std::chrono::nanoseconds d) {
  // A negative duration still counts as a call, with zero time.
  auto ns = static_cast<std::uint64_t>(std::max<std::int64_t>(d.count(), 0));
  auto& p = phases();
  std::lock_guard lock(p.m);
  if (!p.table) p.table.emplace();
  // New names go to the end, so the table stays in first-seen order, which the stable sort in
  // `take` keeps for equal totals.
  auto it = std::find_if(p.table->begin(), p.table->end(), [&](const auto& e) { return e.first == name; });
  if (it == p.table->end()) {
    p.table->emplace_back(std::string(name), Entry{1, ns / 1000000000, static_cast<std::uint32_t>(ns % 1000000000)});
    return;
  }
  Entry& e = it->second;
  ++e.calls;
  // Both parts are below 10^9, so at most one second carries: 0.7 s plus 0.6 s gives 1 second and
  // 300000000 nanos.
  std::uint64_t nanos = std::uint64_t{e.nanos} + ns % 1000000000;
  e.secs += ns / 1000000000 + nanos / 1000000000;
  e.nanos = static_cast<std::uint32_t>(nanos % 1000000000);
}

Table take() {
  std::optional<Table> table;
  {
    auto& p = phases();
    std::lock_guard lock(p.m);
    table = std::exchange(p.table, std::nullopt);
  }
  if (!table) return {};
  std::stable_sort(table->begin(), table->end(), [](const auto& a, const auto& b) {
    return std::pair(a.second.secs, a.second.nanos) > std::pair(b.second.secs, b.second.nanos);
  });
  return std::move(*table);
}

std::string line(std::string_view title, const Table& table) {
  std::string out = base::cat("timing ", title, ":");
  for (const auto& [name, e] : table) {
    const double ms = e.ms();
    // An entry with no calls divides by 1 rather than 0.
    const double per = ms / static_cast<double>(e.calls == 0 ? 1 : e.calls);
    out += base::cat(" ", name, " ", base::fixed(ms, 1), " ms/", e.calls, " calls (", base::fixed(per, 3), " ms/call);");
  }
  out += '\n';
  return out;
}

void report(std::string_view title) {
  if (!enabled()) return;
  const Table table = take();
  if (table.empty()) return;
  const std::string out = line(title, table);
  std::fwrite(out.data(), 1, out.size(), stderr);
}

}  // namespace sim::core::timing
