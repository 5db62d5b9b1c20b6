#include "formats/tables/combat.hpp"

#include "formats/tables/read.hpp"

namespace formats::tables::combat {

Result<WeaponTable> WeaponTable::parse(std::span<const std::uint8_t> bytes) {
  xtx::TextReader r(bytes);
  WeaponTable t;
  TRY(std::int32_t n, r.int_());
  for (std::int32_t i = 0; i < n; ++i) {
    TRY(std::int32_t len, r.int_());
    std::vector<std::int32_t> row;
    for (std::int32_t k = 0; k < len; ++k) {
      TRY(auto v, r.int_());
      row.push_back(v);
    }
    t.rows.push_back(std::move(row));
  }
  return t;
}

Result<Actions> Actions::parse(std::span<const std::uint8_t> bytes) {
  xtx::TextReader r(bytes);
  Actions a;
  a.rows.reserve(ROWS);
  for (std::size_t i = 0; i < ROWS; ++i) {
    std::array<std::int16_t, COLUMNS> row{};
    for (auto& v : row) {
      TRY(v, i16_(r));
    }
    a.rows.push_back(row);
  }
  return a;
}

Result<Cart> Cart::parse(std::span<const std::uint8_t> bytes) {
  xtx::TextReader r(bytes);
  Cart c;
  TRY(std::int32_t n, r.int_());
  for (std::int32_t i = 0; i < n; ++i) {
    AttackType t;
    TRY(t.id, r.int_());
    for (auto& list : t.lists) {
      TRY(std::uint8_t count, u8_(r));
      for (std::size_t k = 0; k < count; ++k) {
        CartResult e;
        for (std::uint8_t* v : {&e.r1, &e.r2, &e.r3, &e.r4, &e.r5}) {
          TRY(*v, u8_(r));
        }
        list.push_back(e);
      }
    }
    c.types.push_back(std::move(t));
  }
  return c;
}

}  // namespace formats::tables::combat
