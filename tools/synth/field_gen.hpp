#pragma once
// A small deterministic generator for the synthetic files' field values.
#include <cstdint>

namespace synth {

struct FieldGen {
  std::uint32_t s;
  std::uint32_t next() {
    s = s * 1103515245u + 12345u;
    return s >> 8;
  }
  std::uint8_t byte() { return static_cast<std::uint8_t>(next()); }
  // 0 to n - 1; 0 for n = 0.
  std::uint32_t below(std::uint32_t n) { return n == 0 ? 0 : next() % n; }
};

}  // namespace synth
