/*
 * Checks the link and goal list helpers on small hand-built inputs. Each test makes its own lists,
 * so no world is loaded and nothing passes from one test to the next.
 */
#include "sim/people/goal_links.hpp"

#include <gtest/gtest.h>

#include "sim/world/world.hpp"

namespace {

using namespace sim::people;
using sim::world::object::Link;
using sim::world::object::To;
using sim::world::object::Unresolved;

Link to(std::string_view name, std::uint32_t p0, sim::world::object::ObjId id) {
  return Link{name, {p0, 0, 0}, To{id}};
}

TEST(GoalLinks, SlotListSortsBySlotThenMember) {
  // Members 40 and 39 of slot 2 go in reversed to show the second sort key; the slot 1 links, with
  // a default or unresolved target, give no pair.
  std::vector<Link> links{to(SLOT_LINK, 2, 40), to(SLOT_LINK, 0, 41), to("other", 0, 7), to(SLOT_LINK, 2, 39),
                          Link{SLOT_LINK, {1, 0, 0}, {}}, Link{SLOT_LINK, {1, 0, 0}, Unresolved{}}};
  using P = std::pair<std::uint32_t, sim::world::object::ObjId>;
  EXPECT_EQ(slot_list(links), (std::vector<P>{{0, 41}, {2, 39}, {2, 40}}));
}

TEST(GoalLinks, PendingLinksAllGoAndOthersKeepOrder) {
  std::vector<Link> links{to("a", 0, 1), to(PENDING_LINK, 0, 5), to("b", 0, 2), to(PENDING_LINK, 0, 6)};
  EXPECT_EQ(first_link(links, PENDING_LINK)->target.to(), 5u);
  remove_pending(links);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].field, "a");
  EXPECT_EQ(links[1].field, "b");
  EXPECT_EQ(first_link(links, PENDING_LINK), nullptr);
}

TEST(GoalLinks, GangListAndFlightLookup) {
  std::vector<sim::world::GangSlot> slots(10);
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i].gang = static_cast<sim::world::object::ObjId>(100 + i);
  EXPECT_EQ(gang_list(std::span(slots).first(3)).size(), 3u);
  auto all = gang_list(slots);
  // Ten slots go in but the list stops at eight, so gangs 108 and 109 drop out; the assert also
  // guards the index 7 below.
  ASSERT_EQ(all.size(), 8u);
  EXPECT_EQ(all[7], 107u);

  using sim::world::goals::Goal;
  Goal flight = Goal::make(sim::world::goals::kind::FLEE);
  flight.set_u32(8, 4);
  Goal other = flight;
  other.set_u32(8, 5);
  Goal nested = Goal::make(sim::world::goals::kind::COMPOUND);
  nested.sub.push_back(flight);
  // The search skips the flight inside the compound goal and the one whose value at 8 is 5, not 4,
  // then takes the first of two equal matches, index 2.
  sim::world::goals::GoalList l{nested, other, flight, flight};
  EXPECT_EQ(find_flight(l, flight), &l[2]);
  sim::world::goals::GoalList none{nested};
  EXPECT_EQ(find_flight(none, flight), nullptr);
}

}  // namespace
