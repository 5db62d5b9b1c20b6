#include "sim/tick/sounds.hpp"

#include "base/fatal.hpp"

namespace sim::tick::sounds {

std::uint8_t gender(const world::World&, world::object::ObjId) { base::not_built("sim::tick::sounds::gender"); }

}  // namespace sim::tick::sounds
