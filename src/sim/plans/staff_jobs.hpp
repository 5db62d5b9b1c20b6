#pragma once
// The checks and lists of the gang's staff jobs: the lawyer's job check,
// the accountant's queue, the campaign cost and a bribe's price.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::plans::staff_jobs {

using world::object::ObjId;

// The week's time a lawyer's jobs may take.
inline constexpr std::int32_t WEEK_TIME = 12000;

// The total time of the lawyer's jobs for the gang of `slot`, or a negative
// check code; with `several`, bribes add up and timed jobs count once.
std::int32_t lawyer_check_with(world::World& world, std::uint32_t slot, ObjId lawyer, bool several);
std::int32_t lawyer_check(world::World& world, std::uint32_t slot, ObjId lawyer);
// With the world's several-jobs rule.
std::int32_t lawyer_check_player(world::World& world, std::uint32_t slot, ObjId lawyer);

// The accountant's queued orders: (order type, target).
std::vector<std::pair<std::uint8_t, std::optional<ObjId>>> accountant_queue(const world::World& world, ObjId person);
// The campaign cost of the gang of `slot`: the campaign values of its
// blocks over 4.
std::int32_t campaign_cost(const world::World& world, std::uint32_t slot);
// The price of bribing the official for the gang of `slot`.
std::int32_t bribe_price(const world::World& world, ObjId official, std::uint8_t slot);

}  // namespace sim::plans::staff_jobs
