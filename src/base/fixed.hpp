#pragma once
// Numbers with a fixed count of decimals, for the lines that report times.
#include <string>

namespace base {

// `v` with `decimals` digits after the point, rounded to nearest.
std::string fixed(double v, int decimals);

}  // namespace base
