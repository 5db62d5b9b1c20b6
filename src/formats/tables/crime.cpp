/*
 * Reads crime types and the suspicion grid from text tokens in strict file order; the first token
 * that fails ends the parse.
 */
#include "formats/tables/crime.hpp"

#include "formats/tables/read.hpp"

namespace formats::tables::crime {

// The reads follow the file's column order, so moving one shifts every later field.
Result<CrimeType> CrimeType::parse(xtx::TextReader& r) {
  CrimeType c;
  TRY(c.value1, r.int_());
  TRY(c.manpower, r.int_());
  TRY(c.manpower_max, r.int_());
  for (std::uint8_t* b : {&c.suspicion, &c.bribe_factor, &c.byte6, &c.byte7, &c.byte8, &c.byte9}) {
    TRY(*b, u8_(r));
  }
  TRY(c.name, r.string());
  TRY(c.text2, r.string());
  return c;
}

Result<std::vector<CrimeType>> CrimeType::parse_all(std::span<const std::uint8_t> bytes) {
  return records<CrimeType>(bytes, COUNT);
}

// The grid has no counts in the file: 150 rows of 15 make 2,250 numbers.
Result<BusinessSuspicion> BusinessSuspicion::parse(std::span<const std::uint8_t> bytes) {
  xtx::TextReader r(bytes);
  BusinessSuspicion s;
  s.rows.reserve(ROWS);
  for (std::size_t i = 0; i < ROWS; ++i) {
    std::array<std::uint8_t, COLUMNS> row{};
    for (auto& cell : row) {
      TRY(cell, u8_(r));
    }
    s.rows.push_back(row);
  }
  return s;
}

}  // namespace formats::tables::crime
