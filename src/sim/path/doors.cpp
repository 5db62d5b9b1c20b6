/*
 * Hands its own qualified name to base::not_built and reads no argument.
 */
#include "sim/path/doors.hpp"

#include "base/fatal.hpp"

namespace sim::path {

bool door_step(const map::Map&, rng::GameRng&, behaviour::Pos&, std::uint8_t) { base::not_built("sim::path::door_step"); }

}  // namespace sim::path
