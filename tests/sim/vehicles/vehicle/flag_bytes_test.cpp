#include "sim/vehicles/vehicle/flag_bytes.hpp"

#include <gtest/gtest.h>

#include <array>

namespace {

namespace fb = sim::vehicles::vehicle::flag_bytes;

// The word each record bit becomes, as the record's layout gives the bit
// orders (byte bit 0 first): the flags byte b_0 (word bits 0 to 2 from byte
// bits 7 to 5, 3 to 6 from 1 to 4, 7 from 0), the lane byte bits_140 (0 to
// 1 from 6 to 7, 2 to 3 from 4 to 5, 4 to 5 from 2 to 3, 6 from 1, 7 from
// 0), bits_158 (0 to 2 from 7 to 5, 3 to 4 from 3 to 4, 5 to 6 from 1 to 2,
// 7 from 0) and the state byte (0 to 5 from 2 to 7, 6 from 1, 7 from 0).
// Every byte widens to the bits of its record bits, narrows back from them
// (only the word's low byte is saved), and a copy of an order (no table of
// its own) answers the same.
TEST(FlagBytes, EveryByteMovesByItsOrder) {
  const struct {
    const char* name;
    const fb::Order& order;
    std::array<std::uint32_t, 8> word_of_bit;
  } orders[] = {{"B0", fb::B0, {0x80, 0x08, 0x10, 0x20, 0x40, 0x04, 0x02, 0x01}},
                {"LANE", fb::LANE, {0x80, 0x40, 0x10, 0x20, 0x04, 0x08, 0x01, 0x02}},
                {"B158", fb::B158, {0x80, 0x20, 0x40, 0x08, 0x10, 0x04, 0x02, 0x01}},
                {"B1", fb::B1, {0x80, 0x40, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20}}};
  for (const auto& [name, order, word_of_bit] : orders) {
    const fb::Order copy = order;
    for (unsigned byte = 0; byte < 256; ++byte) {
      std::uint32_t want = 0;
      for (unsigned bit = 0; bit < 8; ++bit)
        if (byte >> bit & 1u) want |= word_of_bit[bit];
      const auto b = static_cast<std::uint8_t>(byte);
      ASSERT_EQ(fb::widen(b, order), want) << name << " byte " << byte;
      ASSERT_EQ(fb::widen(b, copy), want) << name << " byte " << byte;
      ASSERT_EQ(fb::narrow(want | 0xABC00u, order), b) << name << " byte " << byte;
      ASSERT_EQ(fb::narrow(want | 0xABC00u, copy), b) << name << " byte " << byte;
    }
  }
}

}  // namespace
