#include "sim/vehicles/vehicle/junction.hpp"

#include <gtest/gtest.h>

#include <map>

#include "sim/vehicles/vehicle/slots.hpp"

namespace {

namespace jn = sim::vehicles::vehicle::junction;
namespace lane = sim::vehicles::vehicle::slots::lane;
using sim::world::object::ObjId;

class MapLanes : public jn::LaneBits {
 public:
  std::map<ObjId, std::uint32_t> words;
  std::uint32_t get(ObjId v) override { return words[v]; }
  void set(ObjId v, std::uint32_t w) override { words[v] = w; }
};

constexpr std::uint32_t word(std::uint32_t way, std::uint32_t side, std::uint32_t stage = 0) {
  return way | side << 2 | stage << 4;
}

TEST(Junction, ConflictTableEntryByEntry) {
  // Same-side masks of classes 0 and 1, by way and stage.
  const std::uint16_t same01[4][4] = {{0xEEEF, 0xEEF0, 0xEF00, 0xF000},
                                      {0xEEEF, 0xEEF3, 0xEF33, 0xF333},
                                      {0x000F, 0x00F3, 0x0F33, 0xF333},
                                      {0x0000, 0x0000, 0x0000, 0x0000}};
  // class, way: same (classes 2, 3), next, opposite, previous, grant.
  const std::uint16_t rows[4][4][5] = {
      {{0, 0x1111, 0x3333, 0xFFFF, 1}, {0, 0x1111, 0x3333, 0x0000, 1}, {0, 0x1111, 0x0000, 0x0000, 1},
       {0, 0xEEEE, 0xDDDD, 0x3333, 0}},
      {{0, 0xFFF1, 0x3333, 0xFFFF, 1}, {0, 0xFFF1, 0x3333, 0xFFF0, 1}, {0, 0xFFF1, 0x0000, 0xFFF0, 1},
       {0, 0xFFF0, 0x0000, 0xFFF0, 0}},
      {{0xFFFF, 0x1111, 0xFFF3, 0xFFFF, 1}, {0xFFFF, 0x1111, 0xFFF3, 0x0000, 1},
       {0xFFFF, 0x1111, 0xFFF0, 0x0000, 1}, {0xFFF0, 0x0000, 0xFFF0, 0x0000, 0}},
      {{0xFFFF, 0xFFF1, 0xFFF3, 0xFFFF, 1}, {0xFFFF, 0xFFF1, 0xFFF3, 0xFFF0, 1},
       {0xFFFF, 0xFFF1, 0xFFF0, 0xFFF0, 1}, {0xFFF0, 0xFFF0, 0xFFF0, 0xFFF0, 0}}};
  for (std::uint8_t cls = 0; cls < 4; ++cls)
    for (std::uint8_t stage = 0; stage < 4; ++stage)
      for (std::uint8_t way = 0; way < 4; ++way) {
        const auto& r = rows[cls][way];
        const jn::Conflict want{{cls <= 1 ? same01[way][stage] : r[0], r[1], r[2], r[3]},
                                static_cast<std::uint8_t>(r[4])};
        EXPECT_EQ(jn::conflict(cls, stage, way), want) << int(cls) << " " << int(stage) << " " << int(way);
      }
}

TEST(Junction, ClaimClosesTheFourSidesInTheirOrder) {
  // Class 1, way 1, stage 0: same side EEEF, next FFF1, opposite 3333, previous FFF0.
  for (std::uint32_t side = 0; side < 4; ++side) {
    jn::Junction j;
    j.kind = side % 2 == 0 ? 2 : 5;
    j.masks.fill(0x1234FFFF);
    std::uint32_t w = word(1, side);
    jn::claim(j, w);
    EXPECT_EQ(w, word(1, side) | lane::GRANTED) << side;
    EXPECT_EQ(j.masks[side], 0x1234EEEFu) << side;
    EXPECT_EQ(j.masks[(side + 1) % 4], 0x1234FFF1u) << side;
    EXPECT_EQ(j.masks[side ^ 2], 0x12343333u) << side;
    EXPECT_EQ(j.masks[(side + 3) % 4], 0x1234FFF0u) << side;
  }
}

TEST(Junction, ClaimTestReadsTheStagesNibbleOnlyForClassesZeroAndOne) {
  struct Case {
    std::uint8_t kind;
    std::uint32_t stage;
    std::uint32_t mask;  // of side 0
    bool claims;
  };
  // Way 1 from side 0: bit 1, or bit 5 (shifted by 4) for classes 0 and 1 past stage 0.
  for (const Case& c : {Case{0, 0, 0x0002, true}, Case{0, 0, 0x0020, false}, Case{0, 1, 0x0020, true},
                        Case{0, 3, 0x0002, false}, Case{2, 2, 0x0020, true}, Case{5, 1, 0x0020, false},
                        Case{5, 1, 0x0002, true}, Case{9, 3, 0x0002, true}, Case{9, 3, 0x0020, false},
                        Case{16, 0, 0xFFFF, false}}) {
    jn::Junction j;
    j.kind = c.kind;
    j.masks = {c.mask, 0xFFFF, 0xFFFF, 0xFFFF};
    std::uint32_t w = word(1, 0, c.stage);
    jn::claim(j, w);
    EXPECT_EQ((w & lane::GRANTED) != 0, c.claims) << int(c.kind) << " stage " << c.stage;
    EXPECT_EQ(j.masks[1] != 0xFFFF, c.claims) << "the masks change only with a claim";
  }
}

TEST(Junction, ClassByKindAndSide) {
  struct Case {
    std::uint8_t kind;
    std::optional<std::uint8_t> even, odd;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 2}, Case{3, 1, 2}, Case{4, 2, 1}, Case{6, 2, 1}, Case{7, 3, 3},
                        Case{15, 3, 3}, Case{16, std::nullopt, std::nullopt}, Case{255, std::nullopt, std::nullopt}}) {
    EXPECT_EQ(jn::junction_class(c.kind, 0), c.even) << int(c.kind);
    EXPECT_EQ(jn::junction_class(c.kind, 2), c.even) << int(c.kind);
    EXPECT_EQ(jn::junction_class(c.kind, 1), c.odd) << int(c.kind);
    EXPECT_EQ(jn::junction_class(c.kind, 3), c.odd) << int(c.kind);
  }
}

TEST(Junction, EmptyJunctionGrantsAtOnceUnlessTheWayNeverGrants) {
  for (std::uint8_t kind : {0, 2, 5, 9, 15}) {
    jn::Junction j;
    j.kind = kind;
    MapLanes lanes;
    lanes.words[1] = word(1, 0);
    EXPECT_TRUE(jn::enter(j, 1, lanes)) << int(kind);
    EXPECT_EQ(j.queue, std::vector<ObjId>{1});
    EXPECT_EQ(lanes.words[1], word(1, 0) | lane::QUEUED | lane::GRANTED);

    jn::Junction k;
    k.kind = kind;
    lanes.words[2] = word(3, 0);
    EXPECT_FALSE(jn::enter(k, 2, lanes)) << int(kind);
    EXPECT_EQ(k.queue, std::vector<ObjId>{2});
    EXPECT_EQ(lanes.words[2], word(3, 0) | lane::QUEUED);
  }
}

TEST(Junction, KindSixteenQueuesButNeverGrants) {
  jn::Junction j;
  j.kind = 16;
  MapLanes lanes;
  lanes.words[1] = word(1, 0);
  lanes.words[2] = word(1, 1);
  EXPECT_FALSE(jn::enter(j, 1, lanes));
  EXPECT_FALSE(jn::enter(j, 2, lanes));
  EXPECT_EQ(j.queue, (std::vector<ObjId>{1, 2}));
  EXPECT_EQ(j.masks, (std::array<std::uint32_t, 4>{}));
  jn::leave(j, 1, lanes);
  EXPECT_EQ(j.masks, (std::array<std::uint32_t, 4>{}));
  EXPECT_EQ(lanes.words[2] & lane::GRANTED, 0u);
}

TEST(Junction, CrossingTrafficWaitsAndIsGrantedWhenTheWayClears) {
  jn::Junction j;
  j.kind = 0;
  MapLanes lanes;
  lanes.words[1] = word(1, 0);  // straight on from side 0
  lanes.words[2] = word(1, 1);  // straight on from side 1: crosses it
  lanes.words[3] = word(2, 1);  // the turn of code 1 from side 1
  EXPECT_TRUE(jn::enter(j, 1, lanes));
  // Side 0's claim closed side 1 (its next side) down to 1111.
  EXPECT_EQ(j.masks[1] & 0xFFFF, 0x1111u);
  EXPECT_FALSE(jn::enter(j, 2, lanes));
  EXPECT_FALSE(jn::enter(j, 3, lanes));
  EXPECT_EQ(j.queue, (std::vector<ObjId>{1, 2, 3}));
  // Calling enter again on a waiting vehicle changes nothing.
  const jn::Junction before = j;
  EXPECT_FALSE(jn::enter(j, 3, lanes));
  EXPECT_EQ(j, before);
  // The head leaves: its queued bit goes, its grant stays; the next is granted.
  jn::leave(j, 1, lanes);
  EXPECT_EQ(lanes.words[1], word(1, 0) | lane::GRANTED);
  EXPECT_EQ(j.queue, (std::vector<ObjId>{2, 3}));
  EXPECT_NE(lanes.words[2] & lane::GRANTED, 0u);
  // Leaving a second time is no change.
  const jn::Junction after = j;
  jn::leave(j, 1, lanes);
  EXPECT_EQ(j, after);
}

TEST(Junction, RegrantMovesOpenedWaysForwardInOrder) {
  jn::Junction j;
  j.kind = 0;
  MapLanes lanes;
  j.queue = {10, 11, 12, 13};
  lanes.words[10] = word(1, 0) | lane::QUEUED;
  lanes.words[11] = word(1, 1) | lane::QUEUED;  // blocked by 10
  lanes.words[12] = word(1, 2) | lane::QUEUED;  // opposite straight on: free
  lanes.words[13] = word(0, 0) | lane::QUEUED;  // same side, the other turn: free
  jn::regrant(j, lanes);
  EXPECT_EQ(j.queue, (std::vector<ObjId>{10, 12, 13, 11}));
  EXPECT_NE(lanes.words[13] & lane::GRANTED, 0u);
  EXPECT_NE(lanes.words[10] & lane::GRANTED, 0u);
  EXPECT_EQ(lanes.words[11] & lane::GRANTED, 0u);
  // Requeue puts a vehicle last, and the regrant moves it up again behind
  // the ways opened before it while 11 still waits.
  jn::requeue(j, 10, lanes);
  EXPECT_EQ(j.queue, (std::vector<ObjId>{12, 13, 10, 11}));
}

TEST(Junction, ArrivalWithAFreeWayGoesToTheHead) {
  jn::Junction j;
  j.kind = 0;
  MapLanes lanes;
  lanes.words[1] = word(1, 0);
  lanes.words[2] = word(1, 2);  // opposite side, straight on: does not cross
  EXPECT_TRUE(jn::enter(j, 1, lanes));
  EXPECT_TRUE(jn::enter(j, 2, lanes));
  EXPECT_EQ(j.queue, (std::vector<ObjId>{2, 1}));
}

}  // namespace
