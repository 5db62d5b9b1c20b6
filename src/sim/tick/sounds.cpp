/*
 * Both functions pass their qualified names to base::not_built; gender has no return after it, so
 * control must not come back.
 */
#include "sim/tick/sounds.hpp"

#include "base/fatal.hpp"

namespace sim::tick::sounds {

std::uint8_t gender(const world::World&, world::object::ObjId) { base::not_built("sim::tick::sounds::gender"); }

void play_kind(world::World&, std::int32_t, std::int32_t, std::uint8_t) { base::not_built("sim::tick::sounds::play_kind"); }

}  // namespace sim::tick::sounds
