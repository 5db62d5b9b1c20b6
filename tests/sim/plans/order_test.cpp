/*
 * Checks how an order is built from a saved route head, with fields packed, sign-extended or
 * remapped on the way.
 */
#include "sim/plans/order.hpp"

#include <gtest/gtest.h>

namespace {

using sim::plans::order::Order;
namespace p = formats::save::objects::person;

TEST(Order, FromHeadAndRoute) {
  p::RouteHead h;
  h.pos_14 = {-2, 7, 1, 2};
  h.value = 0xFFFFFFF0u;
  h.countdown = -3;
  h.order_type = 60;
  h.men = 4;
  h.bits_0c = {0x01, 0x12};
  const Order o = Order::from_head(h);
  // The x of -2 fills the low half as 0xFFFE and the y of 7 the high half.
  EXPECT_EQ(o.target, static_cast<std::int32_t>(0x0007FFFEu));
  EXPECT_EQ(o.value, -16);
  EXPECT_EQ(o.flags, 0x1280);
  EXPECT_EQ(o.extra, 0xFFFD);
  EXPECT_EQ(o.number, 60);
  EXPECT_EQ(o.men, 4);
  // Number 60 is its own class, while 61 gives 255.
  EXPECT_EQ(o.order_class, 60);
  h.order_type = 61;
  EXPECT_EQ(Order::from_head(h).order_class, 255);
  p::Route r;
  r.head = h;
  EXPECT_EQ(Order::from_route(r), Order::from_head(h));
}

// Bits of the low byte change place, as 0x01 to 0x80, while 0x0100 in the high byte stays put.
TEST(Order, LowByteMoves) {
  struct Case {
    std::uint16_t stored, flags;
  };
  for (Case c : {Case{0x0001, 0x0080}, {0x0080, 0x0010}, {0x0100, 0x0100}, {0x0040, 0x0001}}) {
    p::RouteHead h;
    h.bits_0c = {static_cast<std::uint8_t>(c.stored), static_cast<std::uint8_t>(c.stored >> 8)};
    EXPECT_EQ(Order::from_head(h).flags, c.flags) << c.stored;
  }
}

}  // namespace
