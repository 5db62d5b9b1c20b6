/*
 * Checks that flags64 packs the twelve bytes of a hood's bits_64 into one word and that
 * set_flags64 unpacks them again, dropping bits that belong to no field.
 */
#include "sim/people/order_chain.hpp"

#include <gtest/gtest.h>

#include "sim/lifecycle/fix_refs_fx.hpp"

namespace {

using namespace fix_fx;
using sim::people::order_chain::flags64;
using sim::people::order_chain::set_flags64;

TEST(Flags64, PacksTheTwelveBytesAndMasksEachToItsField) {
  Builder b;
  ObjId p = b.add(Class::Hood, 1);
  ObjId actor = b.add(Class::Actor, 2);
  b[p].data.civilian()->bits_64 = {1, 1, 31, 7, 1, 1, 7, 1, 1, 1, 1, 3};
  World w = b.world();
  EXPECT_EQ(flags64(w, p), 0x3FFF7Fu);
  auto before = w.obj(p).data.civilian()->bits_64;
  set_flags64(w, p, flags64(w, p));
  EXPECT_EQ(w.obj(p).data.civilian()->bits_64, before);
  set_flags64(w, p, 0xFFFFFFFFu);  // bit 7 and bits 22 to 31 have no field
  EXPECT_EQ(flags64(w, p), 0x3FFF7Fu);
  // Bit 13 starts the three-bit field of byte 6 and bit 16 is the single bit of byte 7, so both
  // read back as 1.
  set_flags64(w, p, 1u << 16 | 1u << 13);
  EXPECT_EQ(w.obj(p).data.civilian()->bits_64, (std::array<std::uint8_t, 12>{0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(flags64(w, actor), 0u);
}

}  // namespace
