#include "formats/tables/constants.hpp"

#include "formats/xtx.hpp"

namespace formats::tables::constants {

Result<Constants> Constants::parse(std::span<const std::uint8_t> bytes) {
  xtx::TextReader r(bytes);
  Constants c;
  for (auto& v : c.items) {
    TRY(v, r.int_());
  }
  return c;
}

}  // namespace formats::tables::constants
