#pragma once
// Placing a list of timed plans into the lieutenant's time slots, hour by
// hour from the first, choosing at each free cell which plan goes there.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/plans/model.hpp"

namespace sim::plans {

// 0 when every plan was placed; -1 when a plan runs past the last hour or
// none fits at a free cell; -2 when plans are left after the last hour or
// there are no slots for them. Placed plans leave the list.
std::int32_t schedule(Lt& lt, std::vector<std::size_t>& list, Arena& arena, const Env& env);

}  // namespace sim::plans
