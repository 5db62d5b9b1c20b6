#include "sim/vehicles/vehicle_route/pool_log.hpp"

#include <gtest/gtest.h>

namespace {

namespace vr = sim::vehicles::vehicle_route;
using sim::world::Waypoint;
using Op = vr::PoolLog::Op;

Waypoint drive(std::int16_t x) { return Waypoint{{x, 1, 48, 48}, 0, 0, 0, 1, 0}; }
Waypoint marker(std::int16_t x) { return Waypoint{{x, 1, 48, 48}, 1, 2, 0, 0, 0}; }

// The ids taken, in order, with the route index each went to.
std::vector<std::uint32_t> taken(const vr::PoolLog& log) {
  std::vector<std::uint32_t> out;
  for (const auto& e : log.ops)
    if (e.op == Op::Take) out.push_back(e.id);
  return out;
}

TEST(PoolLog, NumberingByMethod) {
  struct Case {
    std::int64_t method;
    std::uint64_t aux;
    std::vector<std::uint32_t> ids;  // the id of each new waypoint, in route order
  };
  // Five drive points: method <= 1 in order, 2 reversed, 3 split after aux.
  for (const Case& c : {Case{0, 0, {2, 3, 4, 5, 6}}, Case{1, 0, {2, 3, 4, 5, 6}}, Case{2, 0, {6, 5, 4, 3, 2}},
                        Case{3, 2, {3, 2, 6, 5, 4}}, Case{3, 9, {6, 5, 4, 3, 2}}, Case{3, 0, {6, 5, 4, 3, 2}}}) {
    auto log = vr::PoolLog::make(2);
    const std::vector<Waypoint> old{drive(1), drive(2)};
    const std::vector<Waypoint> now{drive(3), drive(4), drive(5), drive(6), drive(7)};
    log.set_destination(old, now, c.method, c.aux);
    EXPECT_EQ(log.ids, c.ids) << c.method << " " << c.aux;
    // The old ids went back first, with their contents.
    ASSERT_GE(log.ops.size(), 2u);
    EXPECT_EQ(log.ops[0], (vr::PoolLog::Entry{Op::GiveBack, 0}));
    EXPECT_EQ(log.ops[1], (vr::PoolLog::Entry{Op::GiveBack, 1}));
    EXPECT_EQ(log.contents.at(1), drive(2));
  }
}

TEST(PoolLog, MarkersAfterDrivePointsClosingLast) {
  auto log = vr::PoolLog::make(1);
  const std::vector<Waypoint> old{marker(1)};
  Waypoint close = drive(9);
  close.b9 = 1;
  const std::vector<Waypoint> now{marker(1), drive(3), marker(0), drive(4), drive(9), close};
  log.set_destination(old, now, 1, 0);
  // The kept marker keeps id 0; drive points 1, 2, 3 then the marker, the closing one last.
  EXPECT_EQ(log.ids, (std::vector<std::uint32_t>{0, 1, 4, 2, 3, 5}));
  EXPECT_EQ(taken(log), (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
}

TEST(PoolLog, KeepingAllMarkersTakesNothing) {
  auto log = vr::PoolLog::make(3);
  const std::vector<Waypoint> old{marker(1), marker(2), drive(3)};
  log.set_destination(old, std::vector<Waypoint>{marker(1), marker(2)}, 1, 0);
  EXPECT_EQ(log.ids, (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(log.ops, (std::vector<vr::PoolLog::Entry>{{Op::GiveBack, 2}}));
}

TEST(PoolLog, HeadAfter) {
  // Without operations: id 0's contents, if any.
  auto log = vr::PoolLog::make(2);
  EXPECT_FALSE(log.head_after());
  log.contents[0] = drive(7);
  EXPECT_EQ(log.head_after(), drive(7));
  // Give back 0 and 1, take two: the second take gets record 0.
  auto l2 = vr::PoolLog::make(2);
  const std::vector<Waypoint> old{drive(1), drive(2)};
  l2.free_from(old, 0);
  l2.ops.push_back({Op::Take, 2});
  l2.ops.push_back({Op::Take, 3});
  l2.contents[3] = drive(8);
  EXPECT_EQ(l2.head_after(), drive(8));
  // A take from an empty stack gets no record.
  vr::PoolLog l3;
  l3.ops.push_back({Op::Take, 0});
  l3.contents[0] = drive(5);
  EXPECT_EQ(l3.head_after(), drive(5));
}

}  // namespace
