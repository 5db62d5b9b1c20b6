#pragma once
// The lawyers' pair trace of the week turn: a snapshot of every lawyer's job
// serial and bribe count, and one line per lawyer whose values a stage
// changed, while WF_TRACE_PAIRS is set.
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::week::pair_trace {

struct PairEntry {
  bool has_id = false;
  std::uint32_t id = 0;  // the game id, or the slot when there is none
  world::object::ObjId slot = 0;
  std::uint32_t serial = 0;  // `job_serial`
  std::uint32_t len = 0;     // the number of bribes
  bool operator==(const PairEntry&) const = default;
};

// One entry per lawyer record of the store, in store order.
std::vector<PairEntry> pair_snapshot(const world::World& world);

// The lines of a stage: for each lawyer in both snapshots whose serial or
// count differs, "PAIR_WRAPPER stage=... id=... serial=a->b len=a->b".
std::string pair_changes(std::string_view stage, std::span<const PairEntry> before, std::span<const PairEntry> after);

// Whether WF_TRACE_PAIRS is set (whatever its value), read at each call.
bool pair_trace_on();

// A trace over the stages of one week turn: it snapshots at its start when
// the switch is set, and each stage writes the changes since the last one.
class PairTrace {
 public:
  explicit PairTrace(const world::World& world, bool on = pair_trace_on());
  void stage(const world::World& world, std::string_view name, std::ostream& out);
  // The same to standard error.
  void stage(const world::World& world, std::string_view name);
  bool on() const { return last_.has_value(); }

 private:
  std::optional<std::vector<PairEntry>> last_;
};

}  // namespace sim::week::pair_trace
