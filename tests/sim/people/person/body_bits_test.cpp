/*
 * Checks how a body value and a flag byte are spread over bits_24, by set_body_flags at two given
 * indices and by set_body_bits at an offset. The bytes are filled beforehand, so a stray write
 * shows.
 */
#include "sim/people/person/body_bits.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(SetBodyFlags, BodyFieldsAndTheTwoFlagBytes) {
  struct Case {
    const char* name;
    std::size_t length;
    std::uint8_t i, j;
    std::uint32_t body;
    std::uint8_t look;
    Bytes want;
  };
  // From the low end 0x1234 splits into 6, 2, 3, 1 and 3 bits: 52, 0, 2, 0, 1. Look 5 puts its bit
  // 0 at i and 5 >> 1 = 2 at j.
  const Case cases[] = {
      {"saved layout", 13, 11, 12, 0xFFFF, 0x1F, {63, 3, 7, 1, 7, 0, 9, 0, 9, 9, 9, 1, 15}},
      {"scenario layout", 12, 10, 11, 0x1234, 5, {52, 0, 2, 0, 1, 0, 9, 0, 9, 9, 1, 2}},
      {"j beyond the bytes", 12, 11, 12, 0xFFFF, 0x1F, Bytes(12, 9)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    formats::save::objects::person::Actor a;
    a.bits_24.v.assign(c.length, 9);
    sim::people::person::body_bits::set_body_flags(a, c.i, c.j, c.body, c.look);
    EXPECT_EQ(a.bits_24.v, c.want);
  }
}

TEST(SetBodyBits, TheLeadersBodyInTheGangRecord) {
  // Body 0x5AC5: bytes 5, 3, 2, 1, 5. Flag 0x1B: bit 0 set, group 13.
  struct Case {
    std::uint8_t offset;
    Bytes in, want;
  };
  const Bytes f(12, 0xFF);
  // At offset 1 twelve bytes grow to thirteen by a zero inserted at index 10, while eleven stay
  // untouched. The group replaces just the low four bits: 0xFF becomes 0xFD.
  for (const Case& c : {
           Case{0, f, {5, 3, 2, 1, 5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFD}},
           Case{0, Bytes(12, 0), {5, 3, 2, 1, 5, 0, 0, 0, 0, 0, 1, 13}},
           Case{1, f, {5, 3, 2, 1, 5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFD}},
           Case{1, Bytes(13, 0xF0), {5, 3, 2, 1, 5, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF1, 0xFD}},
           Case{0, Bytes(11, 7), Bytes(11, 7)},
           Case{1, Bytes(11, 7), Bytes(11, 7)},
       }) {
    formats::save::objects::person::Gang g;
    g.base.base.base.base.bits_24.v = c.in;
    sim::people::person::body_bits::set_body_bits(g, c.offset, 0x5AC5, 0x1B);
    EXPECT_EQ(g.base.base.base.base.bits_24.v, c.want) << int{c.offset} << " " << c.in.size();
  }
}

}  // namespace
