#pragma once
// The week's settlement of a gang's money, the campaign values beside it,
// the gang's best-ever figures and whether a gang stands up to the others.
// Pure: the callers write the results into the gang record.
#include <cstdint>
#include <span>
#include <utility>

#include "formats/save/city.hpp"
#include "formats/save/objects/field_types.hpp"

namespace sim::gangs::books {

// Counted when a campaign cost is divided by 0 (taken as 0).
inline constexpr char NOTE_DIVISOR[] = "gang week: campaign cost with divisor 0 or overflow taken as 0";

// The gang record's week values, in record order.
struct GangBooks {
  std::int32_t legal_income = 0, illegal_income = 0, other_income = 0, wages = 0;
  std::int32_t f_500 = 0, f_504 = 0, f_508 = 0, cash = 0;
  bool operator==(const GangBooks&) const = default;
};

struct WeekFacts {
  std::int32_t running = 0;       // 1: runs for mayor this week
  std::int32_t land_value = 0;    // the campaign land value
  std::uint8_t bribes_ran = 0;    // the lawyer's bribes week ran
  std::int32_t bribes_paid = 0;
  std::int32_t divisor = 0;       // the election's cost divisor
  std::uint8_t computer_gang = 0;
  std::uint8_t level = 0;         // 0, 1 or 2
  std::uint8_t accountant_state = 2;  // 2: no accountant; else 1 when held
  std::uint8_t keeps_cut = 0;
  std::uint8_t intelligence = 0;
  bool operator==(const WeekFacts&) const = default;
};

struct Settlement {
  GangBooks books;
  std::int32_t tax = 0, hidden = 0, tax_paid = 0, allowance = 0;
  std::uint8_t left_race = 0;  // the campaign could not be paid
  bool operator==(const Settlement&) const = default;
};

struct CampaignCost {
  std::int32_t quotient = 0, remainder = 0;
  bool operator==(const CampaignCost&) const = default;
};

// Truncating division; a divisor of 0, or the smallest value by -1, gives 0
// and counts NOTE_DIVISOR.
CampaignCost campaign_cost(std::int32_t value, std::int32_t divisor);

// The campaign, the bribes, the tax less what the accountant hides, and the
// next week's allowance.
Settlement close_books(const GangBooks& books, const WeekFacts& facts);

// The sum of `land_value` over the blocks [s, e) whose bit is set in the grid; a
// width of 0 is an internal error.
std::uint32_t campaign_land_value(std::span<const formats::save::city::Block> blocks, std::size_t s, std::size_t e,
                                  std::uint32_t width, const formats::save::objects::BitGrid& grid);

// The gang's best-ever figures.
struct Records {
  std::int32_t blocks = 0, size = 0, net_worth = 0, income = 0;
  // Raises each to the new value where that is greater; the week's income.
  std::int32_t update(std::int32_t blocks, std::int32_t size, std::int32_t net_worth, std::int32_t legal,
                      std::int32_t illegal);
  bool operator==(const Records&) const = default;
};

// A gang's size, holdings (set bits of its `grid_b`) and cash.
struct Standing {
  std::int32_t size = 0, holdings = 0, cash = 0;
  bool operator==(const Standing&) const = default;
};

// Whether the gang stands up to the others, and the largest cash of the
// others divided by 5.
std::pair<bool, std::int32_t> qualifies(const Standing& own, std::span<const Standing> others);

}  // namespace sim::gangs::books
