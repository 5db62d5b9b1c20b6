#pragma once
// The lawyers' order loop.
#include "sim/core/switch.hpp"
#include "sim/people/people_run.hpp"

namespace sim::world {
struct World;
}
namespace sim::world {
struct Person;
}

namespace sim::people {
struct PeopleRun;
}  // namespace sim::people

namespace sim::orders::lawyer_orders {

inline core::Switch FIX_GL5;
inline void set_fix_gl5(bool on) { FIX_GL5.set(on); }
inline bool fix_gl5() { return FIX_GL5.on(); }

// One step of a lawyer.
void tick(world::Person& p, world::World& w, people::PeopleRun& run);

}  // namespace sim::orders::lawyer_orders
