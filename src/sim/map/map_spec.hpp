#pragma once
// Small tile maps written as text, for tests and tools.
#include <expected>
#include <string>
#include <string_view>

#include "sim/world/map.hpp"

namespace sim::map {

// The map a short text describes; the error is the message of the first bad line.
std::expected<world::map::Map, std::string> from_spec(std::string_view text);

}  // namespace sim::map
