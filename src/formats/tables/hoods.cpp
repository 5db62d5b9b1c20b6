/*
 * Parses the two character tables from whitespace-independent number reads taken strictly in
 * sequence, so a field's place in the reading order alone decides which number it gets.
 */
#include "formats/tables/hoods.hpp"

#include "formats/tables/read.hpp"

namespace formats::tables::hoods {

Result<Hood> Hood::parse(xtx::TextReader& r) {
  Hood h;
  // This list is the column order of a record; moving an entry shifts values silently, since all
  // the fields share one type.
  for (std::uint8_t* v : {&h.t1, &h.t2, &h.t3, &h.t4, &h.t5, &h.t6, &h.t7, &h.t8, &h.t9, &h.t10, &h.t11,
                          &h.t12, &h.t13, &h.t14, &h.t15, &h.t16, &h.t17, &h.t18, &h.t19, &h.t20, &h.t21}) {
    TRY(*v, u8_(r));
  }
  return h;
}

Result<std::vector<Hood>> Hood::parse_all(std::span<const std::uint8_t> bytes) {
  xtx::TextReader r(bytes);
  return counted(r, parse);
}

namespace {
Result<HoodType> hood_type(xtx::TextReader& r) {
  HoodType t;
  TRY(t.weight, r.int_());
  TRY(t.extra_base, r.int_());
  TRY(t.extra_spread, r.int_());
  // Base and spread alternate in the table, so one pass must read both.
  for (std::size_t k = 0; k < 10; ++k) {
    TRY(t.base[k], r.int_());
    TRY(t.spread[k], r.int_());
  }
  return t;
}
}  // namespace

Result<CharacterGeneration> CharacterGeneration::parse(std::span<const std::uint8_t> bytes) {
  xtx::TextReader r(bytes);
  CharacterGeneration g;
  TRY(g.types, counted(r, hood_type));
  // Added as unsigned because signed overflow would be undefined; a weight of -1 still lowers the
  // total by one.
  std::uint32_t total = 0;
  for (const HoodType& t : g.types) total += static_cast<std::uint32_t>(t.weight);
  g.total_weight = static_cast<std::int32_t>(total);
  return g;
}

}  // namespace formats::tables::hoods
