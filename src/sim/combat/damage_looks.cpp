#include "sim/combat/damage_looks.hpp"

#include "base/fatal.hpp"

namespace sim::combat::damage_looks {

void refresh_block(world::World&, std::int32_t, std::int32_t) { base::not_built("sim::combat::damage_looks::refresh_block"); }

}  // namespace sim::combat::damage_looks
