#include "sim/law/patrol/arrest/custody.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using sim::law::patrol::arrest::lowest_state_named;
using Entries = std::vector<std::pair<std::uint32_t, bool>>;

// Only named entries count, by the low five bits of their word; the first
// of equals wins.
TEST(Custody, LowestStateAmongNamedEvents) {
  struct Case {
    Entries entries;
    std::optional<std::size_t> index;
  };
  const Case cases[] = {
      {{}, std::nullopt},
      {{{1, false}, {0, false}}, std::nullopt},
      {{{7, true}, {3, false}, {5, true}}, 2},
      {{{0x25, true}, {0x05, true}}, 0},  // equal low bits: the first
      {{{0x3F, true}, {0x40, true}}, 1},  // 31 against 0
  };
  for (const auto& c : cases) EXPECT_EQ(lowest_state_named(c.entries), c.index);
}

}  // namespace
