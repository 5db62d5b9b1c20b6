#pragma once
// The per-gang message logs.
#include <cstdint>
#include <optional>

namespace sim::message_log {

// The palette indices of the inks of gang colour slots 4 to 7, slot 4 in the
// lowest byte. Stored once for the process: the first call wins.
void set_fan_inks(std::uint32_t inks);
// What the first set_fan_inks stored, or none before it.
std::optional<std::uint32_t> fan_inks();

}  // namespace sim::message_log
