/*
 * Parses three text tables with the same token reader. WeaponTable and Cart hand small element
 * readers to counted, while Actions has a fixed shape and reads no counts.
 */
#include "formats/tables/combat.hpp"

#include "formats/tables/read.hpp"

namespace formats::tables::combat {

namespace {
// Wraps the member function so that it can be passed to counted as an element reader.
Result<std::int32_t> number(xtx::TextReader& r) { return r.int_(); }
Result<std::vector<std::int32_t>> row(xtx::TextReader& r) { return counted(r, number); }

Result<CartResult> cart_result(xtx::TextReader& r) {
  CartResult e;
  for (std::uint8_t* v : {&e.r1, &e.r2, &e.r3, &e.r4, &e.r5}) {
    TRY(*v, u8_(r));
  }
  return e;
}

// An id, then four lists, each led by its own one-byte count; a count of 0 leaves that list empty.
Result<AttackType> attack_type(xtx::TextReader& r) {
  AttackType t;
  TRY(t.id, r.int_());
  for (auto& list : t.lists) {
    TRY(std::uint8_t count, u8_(r));
    for (std::size_t k = 0; k < count; ++k) {
      TRY(auto e, cart_result(r));
      list.push_back(e);
    }
  }
  return t;
}
}  // namespace

Result<WeaponTable> WeaponTable::parse(std::span<const std::uint8_t> bytes) {
  xtx::TextReader r(bytes);
  WeaponTable t;
  TRY(t.rows, counted(r, row));
  return t;
}

Result<Actions> Actions::parse(std::span<const std::uint8_t> bytes) {
  xtx::TextReader r(bytes);
  Actions a;
  a.rows.reserve(ROWS);
  // Always 13 x 51 = 663 numbers, so a file with fewer is an error.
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
  TRY(c.types, counted(r, attack_type));
  return c;
}

}  // namespace formats::tables::combat
