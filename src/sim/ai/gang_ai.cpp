#include "sim/ai/gang_ai.hpp"

#include "base/fatal.hpp"

namespace sim::ai::gang_ai {

void apply_hostility_memory(formats::save::objects::GangBytes&, std::array<std::uint8_t, 16>&) {
  base::not_built("sim::ai::gang_ai::apply_hostility_memory");
}

}  // namespace sim::ai::gang_ai
