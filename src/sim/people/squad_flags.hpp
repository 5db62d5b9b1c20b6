#pragma once
// The order flag bytes of a person who becomes a squad's leader.
#include <array>
#include <cstdint>

namespace sim::people {

// Clears the flags a squad leader starts without, keeping the low bits that
// carry over and setting the squad's own.
inline void reset_squad_flags(std::array<std::uint8_t, 12>& b) {
  b[0] &= 1;
  b[1] = 0;
  b[2] = 6;
  b[3] = 0;
  b[4] = 0;
  b[5] = 0;
  b[6] &= 7;
  b[7] &= 1;
  b[8] = 0;
  b[9] = 0;
  b[10] = 1;
  b[11] = 0;
}

}  // namespace sim::people
