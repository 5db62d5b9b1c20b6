#include "sim/city_gen/new_city/gangs.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "formats/save/objects/gang.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(NewCityGangs, BodyBitsOfTheLeader) {
  // Body 0x5AC5: bytes 5, 3, 2, 1, 5. Flag 0x1B: bit 0 set, group 13.
  struct Case {
    std::uint8_t offset;
    Bytes in, want;
  };
  const Bytes f(12, 0xFF);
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
    sim::city_gen::new_city::gangs::set_body_bits(g, c.offset, 0x5AC5, 0x1B);
    EXPECT_EQ(g.base.base.base.base.bits_24.v, c.want) << int{c.offset} << " " << c.in.size();
  }
}

}  // namespace
