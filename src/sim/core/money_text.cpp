/*
 * Writes the sign, the dollar mark and then the digits of the magnitude, grouped in threes from
 * the right.
 */
#include "sim/core/money_text.hpp"

namespace sim::core::money_text {

std::string money(std::int64_t amount) {
  // Negating in unsigned arithmetic gives the most negative amount a magnitude too.
  const std::uint64_t mag = amount < 0 ? 0u - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
  const std::string digits = std::to_string(mag);
  std::string out = amount < 0 ? "-$" : "$";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // With 1234567 the commas go before indexes 1 and 4.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace sim::core::money_text
