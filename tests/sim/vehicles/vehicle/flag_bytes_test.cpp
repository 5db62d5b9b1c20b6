#include "sim/vehicles/vehicle/flag_bytes.hpp"

#include <gtest/gtest.h>

namespace {

namespace fb = sim::vehicles::vehicle::flag_bytes;

// Word bit i is byte bit from[i], for every byte and each of the orders the
// records use, and a copy of an order (no table of its own) answers the same.
TEST(FlagBytes, EveryByteMovesByItsOrder) {
  const struct {
    const char* name;
    const fb::Order& order;
  } orders[] = {{"B0", fb::B0}, {"LANE", fb::LANE}, {"B158", fb::B158}, {"B1", fb::B1}};
  for (const auto& [name, order] : orders) {
    const fb::Order copy = order;
    for (unsigned byte = 0; byte < 256; ++byte) {
      std::uint32_t want = 0;
      for (unsigned i = 0; i < 8; ++i) want |= ((byte >> order[i]) & 1u) << i;
      const auto b = static_cast<std::uint8_t>(byte);
      ASSERT_EQ(fb::widen(b, order), want) << name << " byte " << byte;
      ASSERT_EQ(fb::widen(b, copy), want) << name << " byte " << byte;
      // Only the word's low byte is saved.
      ASSERT_EQ(fb::narrow(want | 0xABC00u, order), b) << name << " byte " << byte;
      ASSERT_EQ(fb::narrow(want | 0xABC00u, copy), b) << name << " byte " << byte;
    }
  }
}

}  // namespace
