/*
 * Checks that set_body_flags spreads a packed body value and a look value over the bytes of an
 * actor's bits_24, or leaves them alone when an index does not fit.
 */
#include "sim/city_gen/new_city/populate.hpp"

#include <gtest/gtest.h>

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
  // 0x1234 splits from its low end into 6, 2, 3, 1 and 3 bits: 52, 0, 2, 0, 1. Look 5 gives 1 at i
  // and 2 at j. Bytes still 9 were not written.
  const Case cases[] = {
      {"saved layout", 13, 11, 12, 0xFFFF, 0x1F, {63, 3, 7, 1, 7, 0, 9, 0, 9, 9, 9, 1, 15}},
      {"scenario layout", 12, 10, 11, 0x1234, 5, {52, 0, 2, 0, 1, 0, 9, 0, 9, 9, 1, 2}},
      {"j beyond the bytes", 12, 11, 12, 0xFFFF, 0x1F, Bytes(12, 9)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    formats::save::objects::person::Actor a;
    a.bits_24.v.assign(c.length, 9);
    sim::city_gen::new_city::populate::set_body_flags(a, c.i, c.j, c.body, c.look);
    EXPECT_EQ(a.bits_24.v, c.want);
  }
}

}  // namespace
