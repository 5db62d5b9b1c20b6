#pragma once
// Hand-made chunk bytes for the world-chunk tests.
#include <ostream>

#include "formats/error.hpp"
#include "support/bytes.hpp"

namespace tests {

using fx::LeBytes;
using fx::Bytes;

}  // namespace tests

namespace formats {
inline void PrintTo(const Error& e, std::ostream* os) { *os << e.display(); }
}  // namespace formats
