/*
 * Reports which lawyers' job serial or bribe count changed from stage to stage of the week turn.
 * PairTrace takes a snapshot at construction when switched on; each stage takes a new one, prints
 * the differences and keeps it as the base for the next.
 */
#include "sim/week/pair_trace.hpp"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "base/text.hpp"
#include "sim/core/traces.hpp"
#include "sim/world/world.hpp"

namespace sim::week::pair_trace {

using world::object::Class;

std::vector<PairEntry> pair_snapshot(const world::World& w) {
  std::vector<PairEntry> out;
  world::object::ObjId slot = 0;
  for (const auto& o : w.objects) {
    if (const auto* lawyer = o.data.get<Class::Lawyer>()) {
      PairEntry e;
      e.has_id = o.game_id.has_value();
      e.id = o.game_id.value_or(slot);
      e.slot = slot;
      e.serial = lawyer->job_serial;
      e.len = static_cast<std::uint32_t>(lawyer->pairs.size());
      out.push_back(e);
    }
    // Counted for objects of all classes, so `slot` is the position in the store and the entries
    // come out sorted by it, which the binary search in pair_changes needs.
    ++slot;
  }
  return out;
}

std::string pair_changes(std::string_view stage, std::span<const PairEntry> before, std::span<const PairEntry> after) {
  std::string out;
  for (const auto& old : before) {
    // Both lists are in slot order.
    auto it = std::lower_bound(after.begin(), after.end(), old.slot,
                               [](const PairEntry& e, world::object::ObjId s) { return e.slot < s; });
    // A lawyer missing from the later snapshot gives no line, and one new in it is not looked for.
    if (it == after.end() || it->slot != old.slot) continue;
    if (it->serial == old.serial && it->len == old.len) continue;
    out += base::cat("PAIR_WRAPPER stage=", stage, " id=", it->id, " serial=", old.serial, "->", it->serial,
                     " len=", old.len, "->", it->len, "\n");
  }
  return out;
}

bool pair_trace_on() { return core::traces::PAIRS.on(); }

PairTrace::PairTrace(const world::World& w, bool on) {
  if (on) last_ = pair_snapshot(w);
}

void PairTrace::stage(const world::World& w, std::string_view name, std::ostream& out) {
  if (!last_) return;
  auto now = pair_snapshot(w);
  out << pair_changes(name, *last_, now);
  last_ = std::move(now);
}

void PairTrace::stage(const world::World& w, std::string_view name) { stage(w, name, std::cerr); }

}  // namespace sim::week::pair_trace
