#include "sim/economy/legal_business.hpp"

#include <algorithm>

namespace sim::economy::legal_business {

std::int32_t profit_kind7(std::uint8_t ck, bool has_owner, const formats::save::economy::Table16& values,
                          std::uint32_t land_class, std::uint8_t column, std::uint8_t extra, std::uint8_t state,
                          std::int16_t per_gang, std::span<const std::uint8_t> percent) {
  if (ck == 0 && !has_owner) return 0;
  std::int32_t v = 0;
  if (land_class < values.rows.size() && column < values.rows[land_class].size()) v = values.rows[land_class][column];
  if ((state & 7) == 0) v += extra;
  std::int32_t pct = 100;
  if ((ck == 1 || ck == 2) && !percent.empty()) {
    const std::int32_t last = static_cast<std::int32_t>(percent.size()) - 1;
    pct = percent[static_cast<std::size_t>(std::clamp<std::int32_t>(per_gang - 1, 0, last))];
  }
  return -(pct * v / 100);
}

}  // namespace sim::economy::legal_business
