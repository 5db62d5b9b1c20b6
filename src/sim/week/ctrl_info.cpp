/*
 * Defines ctrl_info as a call to base::not_built that ignores both arguments.
 */
#include "sim/week/ctrl_info.hpp"

#include "base/fatal.hpp"

namespace sim::week {

CtrlInfo ctrl_info(const world::World&, const world::object::Ref&) { base::not_built("sim::week::ctrl_info"); }

}  // namespace sim::week
