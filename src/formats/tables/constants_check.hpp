#pragma once
// Constants that the simulation divides by and that the file sets to 0.
#include <string>
#include <vector>

#include "formats/tables/constants.hpp"

namespace formats::tables::constants {

inline constexpr const char* NOTE_PATROL_DIVISOR = "constants: patrol divisor, constant 134, is 0";

// One note per such constant; the table itself stays as read.
std::vector<std::string> zero_divisors(const Constants& c);

}  // namespace formats::tables::constants
