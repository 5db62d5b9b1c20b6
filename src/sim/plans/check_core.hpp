#pragma once
// Whether one lieutenant can carry out all his plans in the coming week,
// and their layout: the checking order, the start spot, the money, bombs,
// weapons, men and cars they take, the time of each plan and group, and
// the timed plans placed into his slots.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/plans/model.hpp"

namespace sim::plans::check_core {

// The plans of one group and where its squad starts.
struct Group {
  std::vector<std::size_t> members;
  Pos spot;
  std::uint32_t key = 0;
  std::optional<std::size_t> car;
  std::uint32_t men = 0;
};

// The check: the week load (a full check) or 0 (a recheck), else a
// negative code: -1 time, -2 men, -4 person, -6 bombs, -7 money,
// -12 weapons, or the code of a plan's time or of the scheduling. A recheck
// skips what only matters when accepting a plan and empties a timed list
// that cannot be scheduled.
std::int32_t check_core(Lt& lt, Arena& arena, const Env& env, Layout& layout, const ExportFn& on_export,
                        bool recheck);
// A full check into a layout that is dropped.
std::int32_t check(Lt& lt, Arena& arena, const Env& env);
// A full check into the given layout.
std::int32_t check_layout(Lt& lt, Arena& arena, const Env& env, Layout& layout);
// A recheck into the given layout, with the export callback.
std::int32_t check_layout_with(Lt& lt, Arena& arena, const Env& env, Layout& layout, const ExportFn& on_export);

}  // namespace sim::plans::check_core
