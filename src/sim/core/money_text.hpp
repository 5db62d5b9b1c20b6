#pragma once
// Money as every screen writes it.
#include <cstdint>
#include <string>

namespace sim::core::money_text {

// "$6,000", "-$1,500", "$0"; the most negative amount keeps all its digits.
std::string money(std::int64_t amount);

}  // namespace sim::core::money_text
