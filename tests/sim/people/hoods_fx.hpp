#pragma once
// A hood table of two types that differ only in their weights.
#include <cstdint>

#include "formats/tables/hoods.hpp"

namespace hoods_fx {

// Types of weight w0 and w1, each with extras 10 + up to 7 and every skill
// 20 + up to 3.
inline formats::tables::hoods::CharacterGeneration two_types(std::int32_t w0, std::int32_t w1) {
  formats::tables::hoods::CharacterGeneration t;
  for (std::int32_t w : {w0, w1}) {
    formats::tables::hoods::HoodType e;
    e.weight = w;
    e.extra_base = 10;
    e.extra_spread = 7;
    e.base.fill(20);
    e.spread.fill(3);
    t.types.push_back(e);
  }
  t.total_weight = w0 + w1;
  return t;
}

}  // namespace hoods_fx
