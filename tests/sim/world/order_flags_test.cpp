#include "sim/world/order_flags.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "sim/plans/order.hpp"
#include "sim/plans/store.hpp"
#include "sim/people/services.hpp"

namespace {

namespace flags = sim::world::order_flags;
using formats::save::objects::person::RouteHead;

// The stored position of program bit i, from the table of the record layout.
constexpr int STORED[8] = {6, 5, 4, 2, 7, 3, 1, 0};

TEST(OrderFlags, EveryWordConvertsBothWaysAndBack) {
  for (std::uint32_t v = 0; v < 0x10000; ++v) {
    const auto f = static_cast<std::uint16_t>(v);
    std::uint16_t by_table = f & 0xFF00;
    for (int i = 0; i < 8; ++i)
      if (f & (1u << i)) by_table |= static_cast<std::uint16_t>(1u << STORED[i]);
    ASSERT_EQ(flags::to_stored(f), by_table) << v;
    ASSERT_EQ(flags::from_stored(flags::to_stored(f)), f) << v;
    ASSERT_EQ(flags::to_stored(flags::from_stored(f)), f) << v;
    // A card as a plan files it reads back with bit 4 cleared and bit 5 set.
    ASSERT_EQ(flags::from_stored(flags::card_to_stored(f)), (f & ~0x10) | 0x20) << v;
    // Lawyer jobs and audits keep 0x100 and move bit 1 to stored bit 5.
    ASSERT_EQ(flags::job_to_stored(f), (f & 0x100) | ((f << 4) & 0x20)) << v;
    RouteHead h;
    flags::set_stored(h, f);
    ASSERT_EQ(flags::stored(h), f);
    ASSERT_EQ(h.bits_0c[0], f & 0xFF);
    ASSERT_EQ(sim::people::order_flags(h), flags::get(h)) << v;
    formats::save::objects::person::Plan plan;
    plan.head = h;
    ASSERT_EQ(sim::plans::store::plan_flags(plan), flags::from_stored(f)) << v;
    ASSERT_EQ(sim::plans::order::Order::from_head(h).flags, flags::from_stored(f)) << v;
  }
}

TEST(OrderFlags, StoredValuesOfNamedFlags) {
  EXPECT_EQ(flags::to_stored(flags::DONE), 0x40);
  EXPECT_EQ(flags::to_stored(flags::PLANNED), 0x08);
  EXPECT_EQ(flags::to_stored(flags::PATH_MODE), 0x80);
  EXPECT_EQ(flags::to_stored(flags::PUBLIC), 0x200);
  EXPECT_EQ(flags::card_to_stored(0) & 0x08, 0x08);
}

}  // namespace
