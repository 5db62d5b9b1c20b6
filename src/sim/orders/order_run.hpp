#pragma once
// Start of a lieutenant's week.
#include <cstdint>

#include "sim/core/switch.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::orders::order_run {

// The leader pick correction.
inline core::Switch FIX_GA27;
inline void set_fix_ga27(bool on) { FIX_GA27.set(on); }
inline bool fix_ga27() { return FIX_GA27.on(); }

// What starting a lieutenant's week started; filled by the week start.
struct Started {
  bool operator==(const Started&) const = default;
};

// Starts the lieutenant's week; `serial` is the world's order serial,
// carried through.
Started start_week_with(world::World& world, world::object::ObjId lieutenant, std::uint16_t& serial);
// The in-week reschedule of a lieutenant's orders.
void reschedule(world::World& world, world::object::ObjId lieutenant, std::uint16_t& serial, Started& started);

// Cleans the lieutenant's order schedule: finished or failed plans and slots.
void schedule_cleanup(world::World& world, world::object::ObjId lieutenant);

}  // namespace sim::orders::order_run
