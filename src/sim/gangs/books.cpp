/*
 * Works out a gang's money for the week and compares gangs by their figures. close_books takes the
 * record's values and the week's facts, pays the campaign through campaign_cost, then derives
 * profit, tax, hidden tax and allowance in that order, each from the one before. Sums and products
 * wrap at 32 bits instead of overflowing. The remaining functions add up land values, keep
 * best-ever figures and test a gang against its rivals.
 */
#include "sim/gangs/books.hpp"

#include <algorithm>
#include <limits>

#include "base/fatal.hpp"
#include "sim/core/arith.hpp"
#include "sim/core/divergence.hpp"

namespace sim::gangs::books {

namespace {

using core::arith::wrap_add;
using core::arith::wrap_mul;

// Subtracts as unsigned, because signed overflow would be undefined behaviour.
std::int32_t wrap_sub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// The highest bit of a byte comes first: i = 10 tests 0x20 in byte 1. A bit past the data reads as
// clear.
bool grid_bit(const formats::save::objects::BitGrid& g, std::uint64_t i) {
  return i / 8 < g.data.size() && (g.data[i / 8] & (0x80u >> (i % 8))) != 0;
}

}  // namespace

CampaignCost campaign_cost(std::int32_t value, std::int32_t divisor) {
  // A zero divisor, or the one quotient that does not fit, costs nothing.
  if (divisor == 0 || (value == std::numeric_limits<std::int32_t>::min() && divisor == -1)) {
    core::divergence::hit(NOTE_DIVISOR);
    return {};
  }
  // Both follow C++ truncation: -7 by 2 gives -3 with remainder -1.
  return {value / divisor, value % divisor};
}

Settlement close_books(const GangBooks& in, const WeekFacts& f) {
  Settlement s;
  GangBooks& b = s.books;
  b = in;
  // The campaign is settled before the profit, so its cost, added to f_504, lowers the tax. If
  // cash would fall below 0, nothing is paid and left_race is set: cash 100 with cost 150 stays
  // 100.
  if (f.running == 1) {
    const std::int32_t cost = campaign_cost(f.land_value, f.divisor).quotient;
    if (wrap_sub(b.cash, cost) >= 0) {
      b.cash = wrap_sub(b.cash, cost);
      b.f_504 = wrap_add(b.f_504, cost);
    } else {
      s.left_race = 1;
    }
  }
  if (f.bribes_ran != 0) b.wages = wrap_add(b.wages, f.bribes_paid);
  std::int32_t profit = wrap_add(wrap_add(b.legal_income, b.illegal_income), b.other_income);
  for (std::int32_t e : {b.wages, b.f_500, b.f_504, b.f_508}) profit = wrap_sub(profit, e);
  // A loss is not taxed. A profit of 999 gives 19980 / 100 = 199; above 107374182 the product
  // wraps.
  s.tax = profit < 0 ? 0 : wrap_mul(profit, 20) / 100;
  const bool hides = f.accountant_state == 0 && (f.computer_gang == 0 || f.keeps_cut != 0);
  // Intelligence 128 hides half the tax; even 255 hides 199 of 200, not all of it.
  s.hidden = hides ? wrap_mul(f.intelligence, s.tax) / 256 : 0;
  s.tax_paid = wrap_sub(s.tax, s.hidden);
  b.cash = wrap_sub(b.cash, s.tax_paid);
  const std::int32_t r = wrap_sub(b.cash, wrap_add(b.f_500, b.wages));
  // For r = 1000 this gives 800, or 500 at level 0. A negative r is not raised to 0: -1000 gives
  // -800 or -500.
  s.allowance = f.level != 0 ? wrap_mul(4, r) / 5 : r / 2;
  return s;
}

std::uint32_t campaign_land_value(std::span<const formats::save::city::Block> blocks, std::size_t s, std::size_t e,
                                  std::uint32_t width, const formats::save::objects::BitGrid& grid) {
  if (width == 0) base::fatal("campaign land value: map width 0");
  std::uint32_t sum = 0;
  for (std::size_t a = s; a < e && a < blocks.size(); ++a) {
    // The block number is split by the map's width, but the bit index uses the grid's own, which
    // may differ. A block outside the grid adds nothing.
    const std::uint64_t x = a % width, y = a / width;
    if (x < grid.w && y < grid.h && grid_bit(grid, x + std::uint64_t{grid.w} * y)) sum += blocks[a].land_value;
  }
  return sum;
}

std::int32_t Records::update(std::int32_t new_blocks, std::int32_t new_size, std::int32_t worth, std::int32_t legal,
                             std::int32_t illegal) {
  const std::int32_t income = wrap_add(legal, illegal);
  blocks = std::max(blocks, new_blocks);
  size = std::max(size, new_size);
  net_worth = std::max(net_worth, worth);
  this->income = std::max(this->income, income);
  return income;
}

std::pair<bool, std::int32_t> qualifies(const Standing& own, std::span<const Standing> others) {
  // With no others these start values are the bar: 10000 for size and holdings, 100000000 for
  // cash. They also cap the minimum when every rival is above them.
  std::int32_t min_size = 10000, min_hold = 10000, min_cash = 100000000;
  std::int32_t max_size = 0, max_hold = 0, max_cash = 0;
  for (const Standing& o : others) {
    min_size = std::min(min_size, o.size);
    min_hold = std::min(min_hold, o.holdings);
    min_cash = std::min(min_cash, o.cash);
    max_size = std::max(max_size, o.size);
    max_hold = std::max(max_hold, o.holdings);
    max_cash = std::max(max_cash, o.cash);
  }
  const auto fifth = [](std::int32_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) / 5); };
  // Both tests must hold: rivals of size 12 and 100 ask for 20, a fifth of the largest, while 12
  // and 40 ask for 12, the smallest.
  const std::int32_t size5 = fifth(max_size), hold5 = fifth(max_hold), cash5 = fifth(max_cash);
  const bool ok = own.size >= min_size && own.size >= size5 && own.holdings >= min_hold && own.holdings >= hold5 &&
                  own.cash >= 2000 && own.cash >= min_cash &&
                  static_cast<std::uint32_t>(own.cash) >= static_cast<std::uint32_t>(cash5);
  return {ok, cash5};
}

}  // namespace sim::gangs::books
