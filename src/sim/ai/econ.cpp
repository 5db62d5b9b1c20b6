#include "sim/ai/econ.hpp"

#include <algorithm>

namespace sim::ai::econ {

namespace {

// num / den >= 1 without division; a type without a record is 0 / 1.
bool ratio_at_least_one(const Econ& e, std::uint32_t type) {
  if (type >= e.legal.size()) return false;
  const std::int64_t num = e.legal[type].num, den = e.legal[type].den;
  if (den == 0) return num >= 0;
  return den > 0 ? num >= den : num <= den;
}

bool hosts(const Econ& e, std::uint32_t type) {
  if (type >= e.suit_rows.size()) return false;
  const auto& row = e.suit_rows[type];
  return std::any_of(row.begin(), row.end(), [](std::uint8_t b) { return b != 0; });
}

}  // namespace

std::uint8_t Econ::suit(std::uint32_t r, std::uint32_t t) const {
  return r < suit_rows.size() ? suit_rows[r][t % 15] : 0;
}

std::int32_t Econ::adjusted_rank(std::uint32_t type) const {
  if (type >= legal.size()) return 0;
  return std::int32_t{legal[type].rank} - (legal[type].marked ? adjust : 0);
}

std::int32_t legal_type_cmp(const Econ& e, std::uint32_t p, std::uint32_t x) {
  constexpr std::uint32_t FIRST = 139;
  if (x == FIRST && p != FIRST) return 1;
  if (p == FIRST && x != FIRST) return -1;
  if (const bool rx = ratio_at_least_one(e, x); rx != ratio_at_least_one(e, p)) return rx ? 1 : -1;
  if (const bool hx = hosts(e, x); hx != hosts(e, p)) return hx ? 1 : -1;
  return e.adjusted_rank(x) >= e.adjusted_rank(p) ? 1 : -1;
}

}  // namespace sim::ai::econ
