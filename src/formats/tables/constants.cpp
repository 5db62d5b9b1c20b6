/*
 * Loads the constants by position. A zero in one of four court divisors fails the parse, while a
 * zero in constant 134 is let through and reported by zero_divisors.
 */
#include "formats/tables/constants.hpp"

#include "base/text.hpp"
#include "formats/tables/constants_check.hpp"
#include "formats/xtx.hpp"

namespace formats::tables::constants {

Result<Constants> Constants::parse(std::span<const std::uint8_t> bytes) {
  xtx::TextReader r(bytes);
  Constants c;
  for (auto& v : c.items) {
    TRY(v, r.int_());
  }
  // The judges' and the attorneys' hostility and fear ranges are divisors.
  for (const std::size_t i : {26, 28, 52, 54})
    if (c.items[i] == 0) return invalid(base::cat("constants: court-person range, constant ", i, ", is 0"));
  return c;
}

// An empty result means that constant 134 is not zero.
std::vector<std::string> zero_divisors(const Constants& c) {
  std::vector<std::string> notes;
  if (c[134] == 0) notes.emplace_back(NOTE_PATROL_DIVISOR);
  return notes;
}

}  // namespace formats::tables::constants
