#pragma once
// The lawyers' order loop.
#include "sim/switch.hpp"

namespace sim::world {
struct World;
}
namespace sim::tick::people {
struct Person;
struct PeopleRun;
}  // namespace sim::tick::people

namespace sim::tick::lawyer_orders {

inline Switch FIX_GL5;
inline void set_fix_gl5(bool on) { FIX_GL5.set(on); }
inline bool fix_gl5() { return FIX_GL5.on(); }

// One step of a lawyer.
void tick(people::Person& p, world::World& w, people::PeopleRun& run);

}  // namespace sim::tick::lawyer_orders
