/*
 * Turns economy tables and business records into money figures without changing the world. The two
 * market figures share market_inputs, so both look up the market table with the same position,
 * step and city size. For a kind-7 business the results chain: considered gives the slot count G,
 * per_gang uses it to pick the value for a controller, and profit_kind7 turns that value into a
 * percentage of the base amount.
 */
#include "sim/economy/legal_business.hpp"

#include <algorithm>

#include "sim/economy/rules.hpp"
#include "sim/map/map_size.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::economy::legal_business {

namespace {

namespace gf = world::game_fields;

rules::MarketInputs market_inputs(const world::World& w, const formats::save::economy::IllegalBusiness& r) {
  const auto& e = w.game.economy;
  rules::MarketInputs in;
  in.counter = gf::illegal_market_position(r);
  in.multiplier = gf::illegal_market_step(r);
  in.count = gf::market_count(e);
  in.table = gf::market_table(e);
  in.width = static_cast<std::uint32_t>(w.city_width());
  in.height = static_cast<std::uint32_t>(w.city_height());
  // This setting comes from map_size, not from the world passed in, so the market figures depend
  // on it as well.
  in.scaled = map::map_size::fan_fix_fl2();
  return in;
}

}  // namespace

std::uint32_t market_illegal(const world::World& w, std::uint32_t type) {
  const auto& e = w.game.economy;
  if (type >= e.illegal.size()) return 0;
  return rules::market_illegal(market_inputs(w, e.illegal[type]));
}

std::int32_t illegal_income(const world::World& w, std::uint32_t type, std::uint8_t district) {
  const auto& e = w.game.economy;
  if (type >= e.illegal.size()) return 0;
  const auto& rows = gf::income_table(e).rows;
  // Sixteen district values share one row: district 53 reads row 3.
  const std::size_t row = district / 16, column = gf::illegal_income_column(e.illegal[type]);
  if (row >= rows.size() || column >= rows[row].size()) return 0;
  return rows[row][column];
}

std::int32_t market_income(const world::World& w, std::uint32_t type, std::uint8_t district) {
  const auto& e = w.game.economy;
  if (type >= e.illegal.size()) return 0;
  const auto in = market_inputs(w, e.illegal[type]);
  const auto at = rules::market_index(in);
  const std::uint32_t entry = at < in.table.size() ? in.table[at] : 0;
  // Multiplied as unsigned because signed overflow would be undefined; the low 32 bits are the
  // same for a negative income.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(illegal_income(w, type, district)) * entry);
}

// Counts of 0, 1 and 4 give 4; 2, 3 and 5 to 8 stay as they are; larger counts give 8.
std::uint32_t considered(std::size_t slots) {
  const std::size_t m = std::min<std::size_t>(slots, 8);
  return (m >= 5 || m == 2 || m == 3) ? static_cast<std::uint32_t>(m) : 4;
}

std::int16_t per_gang(const formats::save::economy::Business& r, std::optional<std::uint32_t> column, std::uint32_t G) {
  if (!column) return 0;
  const std::uint32_t col = *column;
  std::uint32_t at = 0;
  // Columns 4 to 7 move up by four unless G covers them: column 5 reads entry 5 when G is 6, but
  // entry 9 when G is 4.
  if (G >= 5 && col < G)
    at = col;
  else if (col <= 3)
    at = col;
  else if (col <= 7)
    at = col + 4;
  else
    return 0;
  return static_cast<std::int16_t>(world::game_fields::business_protection(r, at));
}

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
  // With v at 250 and pct at 30 this gives -75; a fraction is dropped towards zero.
  return -(pct * v / 100);
}

}  // namespace sim::economy::legal_business
