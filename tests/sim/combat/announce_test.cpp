/*
 * Checks which crime events count as worth noting and how a group keeps them. A priority is looked
 * up from crime type and state, and no value means the event is not noted. Two groups over the
 * same block then note events, and the links read back are sorted by priority, not by call order.
 */
#include <gtest/gtest.h>

#include "sim/combat/crime_commit/announce.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace world_fx;
using namespace sim::combat::crime_commit;

TEST(Announce, PriorityByCrimeTypeAndState) {
  struct Case {
    std::uint8_t type, state;
    std::optional<std::uint8_t> want;
  };
  for (const auto& c : std::vector<Case>{{17, 4, 10}, {17, 1, std::nullopt}, {18, 4, 9}, {19, 4, 11}, {21, 4, 5},
                                         {21, 2, std::nullopt}, {20, 2, 6}, {20, 4, std::nullopt}, {23, 1, 1},
                                         {24, 0, 7}, {25, 1, 3}, {26, 1, 2}, {27, 1, 8}, {28, 1, 4}, {45, 4, 0},
                                         {57, 4, 0}, {50, 1, std::nullopt}, {22, 4, std::nullopt}, {0, 4, std::nullopt}}) {
    SCOPED_TRACE(int{c.type});
    EXPECT_EQ(announce_priority(c.type, c.state), c.want);
  }
}

// Groups 0 and 1 cover block (1, 0) of a 2 x 1 grid; events 2 (an ambush),
// 3 (a bombing) and 4 (a kill) lie there, 5 (a kill) in block (0, 0).
TEST(Announce, OneGroupNotesAnEventInOrderOfGravity) {
  auto event = [](std::uint8_t type, std::int16_t x) {
    Object o = obj(Class::CrimeEvent);
    auto* e = o.data.get<Class::CrimeEvent>();
    e->crime_type = type;
    e->bits_14a = 1;
    e->pos = {x, 2, 48, 48};
    return o;
  };
  auto group = [] {
    Object o = obj(Class::DockGroup);
    // 0x40 sets the second bit from the top, block (1, 0); blocks are five tiles wide, so x 7 to 9
    // lie in it.
    o.data.get<Class::DockGroup>()->grid = {2, 1, formats::save::objects::GridBytes({0x40})};
    return o;
  };
  auto w = world_of({group(), group(), event(23, 7), event(25, 8), event(26, 9), event(26, 2), event(17, 9)});
  ASSERT_TRUE(announce(w, 0, 2));
  ASSERT_TRUE(announce(w, 0, 3));
  EXPECT_FALSE(announce(w, 1, 3));  // noted already
  EXPECT_FALSE(announce(w, 0, 5));  // outside the area
  EXPECT_FALSE(announce(w, 0, 6));  // a new bribe is not noted
  ASSERT_TRUE(announce(w, 0, 4));
  // In state 1 the types 23, 26 and 25 have priorities 1, 2 and 3, so event 4, noted last, pushes
  // event 3 to index 2.
  EXPECT_EQ(w.obj(0).links, (std::vector<Link>{link("+0x9C", To{2}, {0, 0, 0}), link("+0x9C", To{4}, {1, 0, 0}),
                                               link("+0x9C", To{3}, {2, 0, 0})}));
  EXPECT_TRUE(w.obj(1).links.empty());
  EXPECT_EQ(w.obj(4).data.get<Class::CrimeEvent>()->bits_14c, 1);
  EXPECT_FALSE(announce(w, 2, 4));  // not a group
}

}  // namespace
