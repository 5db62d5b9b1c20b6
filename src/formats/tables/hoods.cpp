#include "formats/tables/hoods.hpp"

#include "formats/tables/read.hpp"

namespace formats::tables::hoods {

Result<Hood> Hood::parse(xtx::TextReader& r) {
  Hood h;
  for (std::uint8_t* v : {&h.t1, &h.t2, &h.t3, &h.t4, &h.t5, &h.t6, &h.t7, &h.t8, &h.t9, &h.t10, &h.t11,
                          &h.t12, &h.t13, &h.t14, &h.t15, &h.t16, &h.t17, &h.t18, &h.t19, &h.t20, &h.t21}) {
    TRY(*v, u8_(r));
  }
  return h;
}

Result<std::vector<Hood>> Hood::parse_all(std::span<const std::uint8_t> bytes) {
  xtx::TextReader r(bytes);
  TRY(std::int32_t n, r.int_());
  std::vector<Hood> out;
  for (std::int32_t i = 0; i < n; ++i) {
    TRY(auto h, parse(r));
    out.push_back(h);
  }
  return out;
}

Result<CharacterGeneration> CharacterGeneration::parse(std::span<const std::uint8_t> bytes) {
  xtx::TextReader r(bytes);
  CharacterGeneration g;
  TRY(std::int32_t n, r.int_());
  std::uint32_t total = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    HoodType t;
    TRY(t.weight, r.int_());
    TRY(t.extra_base, r.int_());
    TRY(t.extra_spread, r.int_());
    for (std::size_t k = 0; k < 10; ++k) {
      TRY(t.base[k], r.int_());
      TRY(t.spread[k], r.int_());
    }
    total += static_cast<std::uint32_t>(t.weight);
    g.types.push_back(t);
  }
  g.total_weight = static_cast<std::int32_t>(total);
  return g;
}

}  // namespace formats::tables::hoods
