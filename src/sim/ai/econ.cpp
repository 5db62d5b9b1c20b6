#include "sim/ai/econ.hpp"

#include <algorithm>

#include "sim/world/world.hpp"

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

std::uint8_t bits_8_15(std::int64_t v) { return static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> 8 & 0xFF); }

// Number n (1 to 9, in column order) of a crime table row.
std::int64_t crime_number(const formats::tables::crime::CrimeType& r, int n) {
  switch (n) {
    case 1: return r.value1;
    case 2: return r.manpower;
    case 3: return r.manpower_max;
    case 4: return r.suspicion;
    case 5: return r.bribe_factor;
    case 6: return r.byte6;
    case 7: return r.byte7;
    case 8: return r.byte8;
    default: return r.byte9;
  }
}

// The five crime-table reads from the rows starting at `first`, four apart.
std::uint8_t crime_read(const world::World& w, std::uint32_t first, std::uint32_t k) {
  const std::uint32_t row = first + 4 * k;
  const auto& rows = w.tables.crime_types;
  if (row >= rows.size()) return 0;
  static constexpr int NUMBER[5] = {1, 2, 3, 5, 8};
  const std::int64_t v = crime_number(rows[row], NUMBER[k]);
  return k < 3 ? bits_8_15(v) : static_cast<std::uint8_t>(v & 0xFF);
}

std::uint8_t if_crime_row(const world::World& w, std::uint32_t row, std::uint8_t value) {
  return row < w.tables.crime_types.size() ? value : 0;
}

}  // namespace

std::uint8_t illegal_b49(const world::World& w, std::uint32_t e) {
  const auto& illegal = w.game.economy.illegal;
  if (e < illegal.size()) return illegal[e].raw_00[8];
  if (e < 15 || e > 70) return 0;
  if (e <= 17) return w.game.chunk11.raw[17 + 132 * (e - 15)];
  if (e <= 20) {
    static constexpr std::pair<std::size_t, bool> AT[3] = {{4, true}, {21, false}, {37, true}};  // (entry, second)
    const auto [entry, second] = AT[e - 18];
    const auto& h = w.game.chunk0.entries;
    if (entry >= h.size()) return 0;
    return bits_8_15(second ? std::int64_t{h[entry].v_4} : std::int64_t{h[entry].v_0});
  }
  if (e <= 23) return 0;
  if (e == 24) return 255;
  if (e <= 29) return crime_read(w, 3, e - 25);
  if (e <= 32) return if_crime_row(w, 23 + 4 * (e - 30), static_cast<std::uint8_t>(e == 30 ? 11 : e == 31 ? 13 : 0));
  if (e <= 37) return crime_read(w, 36, e - 33);
  if (e <= 39) return if_crime_row(w, 56 + 4 * (e - 38), static_cast<std::uint8_t>(e == 38 ? 20 : 22));
  if (e <= 49) {
    static constexpr std::pair<std::size_t, std::size_t> RC[10] = {{1, 9},  {2, 24}, {3, 39},  {5, 3},   {6, 18},
                                                                   {7, 33}, {8, 48}, {10, 12}, {11, 27}, {12, 42}};
    const auto [r, c] = RC[e - 40];
    const auto& rows = w.tables.actions.rows;
    return r < rows.size() ? bits_8_15(rows[r][c]) : 0;
  }
  if (e <= 51) return 48;
  if (e == 52) return 7;
  if (e == 53) return 0;
  const std::size_t at = 85 + 132 * std::size_t{e - 54};
  const auto& suit = w.tables.business_suspicion.rows;
  return at / 15 < suit.size() ? suit[at / 15][at % 15] : 0;
}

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
