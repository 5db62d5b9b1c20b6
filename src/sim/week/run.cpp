/*
 * Wraps each phase of the weekly turn and turns what it did into a report entry. begin records the
 * generator's state and, when switched on, a pair snapshot and a start time; the body runs; end
 * measures the differences and appends the entry. Entries therefore stand in the order in which
 * phases finish. The free functions at the end format the differences between two pair snapshots
 * as trace lines.
 */
#include "sim/week/run.hpp"

#include <algorithm>
#include <iostream>
#include <utility>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/core/env_switch.hpp"
#include "sim/core/timing.hpp"
#include "sim/world/world.hpp"

namespace sim::week {

namespace {

// Walks the generator's recurrence from one state until it meets the other, and returns -1 on the
// step that reaches the cap, just as capped_draws does, so that the two results can be compared
// directly.
std::int32_t restep_count(std::uint32_t from, std::uint32_t to) {
  std::uint32_t s = from;
  std::uint64_t n = 0;
  while (s != to) {
    s = s * core::rng::MUL + core::rng::ADD;
    if (++n == DRAW_CAP) return -1;
  }
  return static_cast<std::int32_t>(n);
}

std::string upper_hex(std::uint32_t v) {
  std::string h = base::hex(v);
  // The cast matters because toupper is undefined for negative char values.
  for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return h;
}

// A binary search, so the snapshot must be sorted by slot. The result points into the snapshot and
// lasts no longer than it does.
const pair_trace::PairEntry* find_slot(std::span<const pair_trace::PairEntry> in, world::object::ObjId slot) {
  auto it = std::lower_bound(in.begin(), in.end(), slot,
                             [](const pair_trace::PairEntry& e, world::object::ObjId s) { return e.slot < s; });
  return it != in.end() && it->slot == slot ? &*it : nullptr;
}

}  // namespace

// The cap itself is already too many: 4,999,999 is returned as it is, 5,000,000 gives -1.
std::int32_t capped_draws(std::uint64_t n) { return n >= DRAW_CAP ? -1 : static_cast<std::int32_t>(n); }

// The previous report pointer is kept and put back by the destructor, so runs sharing a watch may
// nest but must end in reverse order.
Run::Run(world::World& world, Watch* watch) : trace_out(&std::cerr), world_(world), watch_(watch) {
  if (watch_) watched_before_ = std::exchange(watch_->recording, &report_);
}

Run::~Run() {
  if (watch_) watch_->recording = watched_before_;
}

Run::Started Run::begin(std::uint32_t tag, std::optional<std::uint32_t> gang) {
  Started s;
  // Taken before the clock starts, as end stops the clock before its own snapshot; the tracing
  // cost thus stays out of the phase's time.
  if (pair_trace::pair_trace_on()) s.pairs = pair_trace::pair_snapshot(world_);
  s.state = world_.rng.state;
  s.drawn = world_.rng.drawn;
  // 255 marks a phase that belongs to no gang.
  core::draw_probe::mark(tag, gang.value_or(255), s.state);
  if (core::timing::enabled()) s.began = std::chrono::steady_clock::now();
  return s;
}

// Reached only when the body returns; a body that throws leaves no entry.
void Run::end(Started& s, std::string_view label, std::uint32_t tag, std::optional<std::uint32_t> gang,
              Outcome out) {
  if (s.began) core::timing::add(label, std::chrono::steady_clock::now() - *s.began);
  if (s.pairs) {
    const std::string lines = pair_step_lines(label, tag, *s.pairs, pair_trace::pair_snapshot(world_));
    if (!lines.empty()) *trace_out << lines << std::flush;
  }
  const std::int32_t draws = capped_draws(world_.rng.drawn - s.drawn);
  // Compares the counter with the states themselves, which catches a draw that moved one without
  // the other; a mismatch ends the program.
  if (DRAW_VERIFY.on()) {
    const std::int32_t again = restep_count(s.state, world_.rng.state);
    if (again != draws)
      base::fatal(base::cat("week draw count of ", label, gang ? base::cat(" (gang slot ", *gang, ")") : std::string(),
                            ": counted ", draws, ", re-stepped ", again));
  }
  report_.entries.push_back(
      PhaseEntry{gang, out.status, std::move(out.note), std::string(label), tag, draws, world_.order_serial});
}

void Run::label_only(std::string_view label, std::uint32_t tag, std::optional<std::uint32_t> gang,
                     PhaseStatus status) {
  step(label, tag, gang, [&] { return Outcome{status, {}}; });
}

// Bypasses begin and end, so there is no draw mark, timing or pair trace, and the draws are fixed
// at 0.
void Run::no_counterpart(std::string_view label, std::uint32_t tag, std::optional<std::uint32_t> gang) {
  report_.entries.push_back(
      PhaseEntry{gang, PhaseStatus::NoCounterpart, {}, std::string(label), tag, 0, world_.order_serial});
}

std::string pair_step_lines(std::string_view label, std::uint32_t tag, std::span<const pair_trace::PairEntry> before,
                            std::span<const pair_trace::PairEntry> after) {
  std::string out;
  for (const auto& old : before) {
    const auto* now = find_slot(after, old.slot);
    // Slots that have vanished or kept both serial and length give no line; a change in either one
    // is enough.
    if (!now || (now->serial == old.serial && now->len == old.len)) continue;
    out += base::cat("PAIR_STEP addr=0x", upper_hex(tag), " name=", label, " id=", now->id, " serial=", old.serial,
                     "->", now->serial, " len=", old.len, "->", now->len, "\n");
  }
  for (const auto& now : after) {
    // A new slot is reported only once it holds something: serial 0 with length 0 is passed over.
    if (find_slot(before, now.slot) || (now.serial == 0 && now.len == 0)) continue;
    out += base::cat("PAIR_NEW addr=0x", upper_hex(tag), " name=", label, " ix=", now.slot, " id=",
                     now.has_id ? base::cat("Some(", now.id, ")") : std::string("None"), " serial=", now.serial,
                     " len=", now.len, "\n");
  }
  return out;
}

// Compares as the first pass of pair_step_lines does, but slots that are new in the second
// snapshot are left out.
std::string pair_flush_lines(std::span<const pair_trace::PairEntry> before,
                             std::span<const pair_trace::PairEntry> after) {
  std::string out;
  for (const auto& old : before) {
    const auto* now = find_slot(after, old.slot);
    if (!now || (now->serial == old.serial && now->len == old.len)) continue;
    out += base::cat("PAIR_FLUSH id=", now->id, " serial=", old.serial, "->", now->serial, " len=", old.len, "->",
                     now->len, "\n");
  }
  return out;
}

}  // namespace sim::week
