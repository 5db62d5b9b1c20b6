/*
 * Picks the rows a block may take by testing a group's records against supply, need and band, and
 * copies the plan's block kinds and looks into flat lists. The candidate functions keep the
 * ascending order of group_rows, so a random pick by position depends on it, and they read the
 * economics view without checking that it is present.
 */
#include "sim/city_gen/new_city/lots/computations.hpp"

#include <algorithm>

namespace sim::city_gen::new_city::lots {

bool room(const Econ& e, std::uint32_t row, std::int32_t limit) {
  // A row past the supply table counts as 0, and the 64-bit sum cannot overflow. A supply of 128
  // fits a limit of 192, 129 does not.
  const std::int64_t s = row < e.supply.size() ? e.supply[row] : 0;
  return s + 64 <= limit;
}

bool admitted(const Econ& e, std::uint32_t row) {
  const EconRec& r = e.recs[row];
  // A row whose nonzero need is used up is not let in by need_alt, which counts only when need is
  // 0.
  return room(e, row, r.need) || (r.need == 0 && room(e, row, r.need_alt));
}

bool in_band(const EconRec& r, std::uint8_t value) { return r.band_low <= value && value <= r.band_high; }

std::vector<std::uint32_t> group_rows(const Econ& e, std::size_t slot) {
  std::vector<std::uint32_t> out;
  const std::int64_t n = std::max<std::int32_t>(e.group_count[slot], 0);
  for (std::int64_t i = 0; i < n; ++i) {
    const std::uint64_t k = std::uint64_t{e.group_first[slot]} + static_cast<std::uint64_t>(i);
    // A row beyond the table has no record to test: the group ends there.
    if (k >= e.recs.size()) break;
    out.push_back(static_cast<std::uint32_t>(k));
  }
  return out;
}

std::vector<std::uint8_t> corner_shop_rows(const StreetTiles& st, std::uint8_t value) {
  std::vector<std::uint8_t> out;
  const Econ& e = *st.econ;
  for (std::uint32_t k : group_rows(e, 0)) {
    const EconRec& r = e.recs[k];
    if (admitted(e, k) && in_band(r, value) && k != 102 && r.rank < 4) out.push_back(static_cast<std::uint8_t>(k));
  }
  return out;
}

std::vector<std::uint8_t> industry_rows(const StreetTiles& st, std::uint8_t value, bool second) {
  std::vector<std::uint8_t> out;
  const Econ& e = *st.econ;
  for (std::uint32_t k : group_rows(e, 1)) {
    const EconRec& r = e.recs[k];
    // The two passes split the test of admitted, so a row with need 0 and room under need_alt
    // waits for the second.
    const bool pass = second ? r.need == 0 && room(e, k, r.need_alt) : room(e, k, r.need);
    if (pass && in_band(r, value)) out.push_back(static_cast<std::uint8_t>(k));
  }
  return out;
}

std::vector<std::uint32_t> plan_kinds(const plan::CityPlan& plan) {
  std::vector<std::uint32_t> out;
  out.reserve(plan.blocks.size());
  for (const auto& b : plan.blocks) out.push_back(b.kind);
  return out;
}

std::vector<std::uint8_t> plan_looks(const plan::CityPlan& plan) {
  std::vector<std::uint8_t> out;
  out.reserve(plan.blocks.size());
  for (const auto& b : plan.blocks) out.push_back(b.look);
  return out;
}

}  // namespace sim::city_gen::new_city::lots
