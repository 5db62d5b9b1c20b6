#pragma once
// Small rules of the goods and business economy: the security count of a
// tile, the weekly costs of an illegal business, the business sheet's
// order, the goods sale income, the carry-over, the distribution pass and
// the market value of an illegal business kind.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace sim::economy::rules {

// The guards of a tile: its (kind, data) entries of kinds 17 to 20 when the
// owner code is 15, and of kinds 28 to 31 whose data's low five bits are
// the owner code; at most 15.
std::uint8_t security(std::uint8_t owner, std::span<const std::pair<std::uint8_t, std::uint8_t>> entries);

// The weekly cost of an illegal business tile.
std::int64_t illegal_costs(std::uint8_t mode, std::int32_t flag, std::uint32_t base_cost, std::uint32_t extra,
                           std::int32_t check_bits, std::int16_t level, std::span<const std::uint8_t> percent);

// One row of the business sheet as the sort sees it.
struct SheetRow {
  std::int32_t i1 = 0, i2 = 0, i3 = 0;
  std::int32_t c1 = 0, c2 = 0, c3 = 0;
  std::uint8_t status = 0;  // 0 to 9
  std::int16_t x = 0, y = 0;
};
// Whether row a sorts before row b by the column; `ascending` is the
// caller's flag, inverted here for column 0 and every column above 6.
bool sheet_before(const SheetRow& a, const SheetRow& b, std::uint32_t column, bool ascending);

// The price factor of a quantity and the income of selling three quantities.
std::int32_t sale_factor(std::int32_t q);
std::int32_t sale_income(std::int32_t q0, std::int32_t q1, std::int32_t q2);

// Adds the six values into the six totals, wrapping at 32 bits.
void carry_over(const std::array<std::int32_t, 6>& values, std::array<std::int32_t, 6>& totals);

// A distribution pass over marked entries.
struct PassRule {
  std::uint32_t mode = 0;
  std::int32_t numerator = 0;
  std::int32_t denominator = 0;
};
struct PassEntry {
  std::int32_t value = 0;
  std::uint8_t mark = 0;
};
// The (entry index, amount) pairs of the pass; `amount` and `spare` are
// carried in and out. A share with no defined value (a denominator of 0,
// or -2^31 divided by -1) is 0, with a note.
std::vector<std::pair<std::size_t, std::int32_t>> run_pass(const PassRule& rule, std::span<const PassEntry> entries,
                                                           std::int32_t& amount, std::int32_t& spare,
                                                           std::vector<std::string>& notes);

// What the market value of an illegal business kind is read from.
struct MarketInputs {
  std::uint16_t counter = 0;   // the kind's building counter: 64 for each business built
  std::uint8_t multiplier = 0;  // the kind's market multiplier, a row of the table
  std::int32_t count = 0;       // the economy's market count, the table's row length
  std::span<const std::uint32_t> table;
  std::uint32_t width = 0, height = 0;  // the city in blocks
  bool scaled = false;                  // the large-city rule of the business table is on
};
// The table's entry for the kind's building count (at most the last of its
// row); 0 without a count or past the table.
std::uint32_t market_illegal(const MarketInputs& in);
// The table index: min(count - 1, counter / 64, large-city rule) + count x
// multiplier, 0 when below 0; it may lie past the table.
std::size_t market_index(const MarketInputs& in);

}  // namespace sim::economy::rules
