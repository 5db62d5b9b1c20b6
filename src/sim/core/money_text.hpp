#pragma once
// Money as every screen writes it.
#include <cstdint>
#include <string>

namespace sim::economy::building_window::text {

// "$6,000", "-$1,500", "$0"; the most negative amount keeps all its digits.
std::string money(std::int64_t amount);

}  // namespace sim::economy::building_window::text
