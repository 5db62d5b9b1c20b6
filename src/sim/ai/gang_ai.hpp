#pragma once
// The computer gangs' planning stages.
#include <array>
#include <cstdint>

#include "formats/save/objects/field_types.hpp"

namespace sim::ai::gang_ai {

// Raises the hostility bytes by the remembered values (saturating at 255)
// and ages the memory by one week.
void apply_hostility_memory(formats::save::objects::GangBytes& hostility, std::array<std::uint8_t, 16>& memory);

}  // namespace sim::ai::gang_ai
