#include "formats/tables/constants.hpp"

#include "base/text.hpp"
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

}  // namespace formats::tables::constants
