#pragma once
// Issuing orders.
#include <cstdint>
#include <optional>
#include <utility>

#include "formats/save/objects/person_route.hpp"
#include "sim/core/switch.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::orders::order_issue {

// Several lawyer jobs at once.
inline core::Switch LAWYER_MULTI;
inline void set_lawyer_multi(bool on) { LAWYER_MULTI.set(on); }
inline bool lawyer_multi() { return LAWYER_MULTI.on(); }

// The lawyer order type of a job's crime type 25 to 30; 0 for others.
std::uint8_t lawyer_type(std::uint8_t crime_type);
// Adds the job to the lawyer's list: (job number, whether an equal job was
// there already); (0, false) for an object that is no lawyer.
std::pair<std::uint32_t, bool> lawyer_give(world::World& world, world::object::ObjId lawyer,
                                           formats::save::objects::person::RouteHead head, bool with_target,
                                           std::optional<world::object::ObjId> target);
// Removes the job of that number and its target link; whether there was one.
bool lawyer_job_remove(world::World& world, world::object::ObjId lawyer, std::uint32_t job);

}  // namespace sim::orders::order_issue
