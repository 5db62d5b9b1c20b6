#pragma once
// Small computations of the lot layer: the rows a block may take, the
// removal of the rows its neighbours already hold, and the plan's extracts
// for the finishing passes.
#include <cstdint>
#include <vector>

#include "sim/city_gen/new_city/lots/street_tiles.hpp"

namespace sim::city_gen::new_city::lots {

// Whether the row's supply plus 64 is within `limit`.
bool room(const Econ& e, std::uint32_t row, std::int32_t limit);
// room under need, or under need_alt when need is 0.
bool admitted(const Econ& e, std::uint32_t row);
// The value lies in the row's band.
bool in_band(const EconRec& r, std::uint8_t value);
// The rows of group slot `slot` (a negative count counts as 0), ascending.
std::vector<std::uint32_t> group_rows(const Econ& e, std::size_t slot);

// The corner-shop candidates: admitted, in the band, not 102, lot size
// below 4.
std::vector<std::uint8_t> corner_shop_rows(const StreetTiles& st, std::uint8_t value);
// Industrial candidates, first pass (need) and second pass (need 0 and
// need_alt).
std::vector<std::uint8_t> industry_rows(const StreetTiles& st, std::uint8_t value, bool second);

// Calls f(row) for every business row standing on an inner cell of the
// blocks round (x, y) (this one included, outside blocks skipped), block
// row by block row, cells 6, 11, 16, 7, 12, 17, 8, 13, 18; f returns false
// to stop.
template <class F>
void neighbour_rows(const StreetTiles& st, std::int32_t x, std::int32_t y, F&& f);

// The plan's block kinds and looks, in plan order.
std::vector<std::uint32_t> plan_kinds(const plan::CityPlan& plan);
std::vector<std::uint8_t> plan_looks(const plan::CityPlan& plan);

}  // namespace sim::city_gen::new_city::lots

#include "sim/city_gen/new_city/lots/frame.hpp"

namespace sim::city_gen::new_city::lots {

template <class F>
void neighbour_rows(const StreetTiles& st, std::int32_t x, std::int32_t y, F&& f) {
  const std::int64_t w = st.cols, h = st.rows();
  for (std::int64_t by = std::int64_t{y} - 1; by <= y + 1; ++by)
    for (std::int64_t bx = std::int64_t{x} - 1; bx <= x + 1; ++bx) {
      if (bx < 0 || by < 0 || bx >= w || by >= h) continue;
      const auto& rows = st.business_rows[st.at(static_cast<std::uint64_t>(by * w + bx))];
      for (std::uint8_t c : INNER_CELLS)
        if (rows[c] && !f(*rows[c])) return;
    }
}

}  // namespace sim::city_gen::new_city::lots
