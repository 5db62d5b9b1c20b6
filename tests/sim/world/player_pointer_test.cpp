#include "sim/world/player_pointer.hpp"

#include <gtest/gtest.h>

#include "formats/save/objects/gang.hpp"
#include "sim/gangs/roster_fx.hpp"

namespace {

namespace pp = sim::world::player_pointer;
using formats::save::objects::person::Gang;

// Every byte of the table: a gang whose mapped fields hold distinct bytes
// reads each back, and a write reaches exactly the writable ones.
TEST(PlayerPointer, EveryOffsetOfTheTable) {
  struct Range {
    std::uint32_t first, last;
    bool read, write;
  };
  const Range ranges[] = {
      {0x490, 0x493, true, true},   {0x4B4, 0x4BA, true, true},  {0x4BB, 0x4BE, true, true},
      {0x4BF, 0x4C2, true, true},   {0x4C3, 0x4C6, true, true},  {0x4C7, 0x4CA, true, true},
      {0x4CB, 0x4CD, true, true},   {0x4CE, 0x4CF, false, false}, {0x4D0, 0x4E3, true, true},
      {0x4E8, 0x4EF, true, true},   {0x4F0, 0x513, true, false}, {0x514, 0x517, true, true},
      {0x518, 0x51B, true, false},  {0x4A4, 0x4B3, false, false}, {0x48F, 0x48F, false, false},
      {0x51C, 0x51C, false, false},
  };
  for (const auto& r : ranges)
    for (std::uint32_t off = r.first; off <= r.last; ++off) {
      Gang g;
      EXPECT_EQ(pp::read_byte(g, off).has_value(), r.read) << std::hex << off;
      pp::write_byte(g, off, 0xA5);
      EXPECT_EQ(pp::read_byte(g, off) == std::optional<std::uint8_t>(0xA5), r.read && r.write) << std::hex << off;
      EXPECT_EQ(g == Gang{}, !r.write) << std::hex << off;
    }
  // The fixed reads: the pairs' bytes 0 while the list is empty, then none;
  // 0x4E4 to 0x4E7 always 0.
  Gang g;
  g.out_of_game = 7;
  g.legal_income = 0x11223344;
  EXPECT_EQ(pp::read_byte(g, 0x4CD), 7);
  EXPECT_EQ(pp::read_byte(g, 0x4F0), 0x44);
  EXPECT_EQ(pp::read_byte(g, 0x49A), 0);
  g.pairs.push_back({});
  EXPECT_EQ(pp::read_byte(g, 0x49A), std::nullopt);
  EXPECT_EQ(pp::read_byte(g, 0x4E5), 0);
}

TEST(PlayerPointer, WordsThroughTheDisplacedPointer) {
  Gang g;
  g.record_income = 0xAABBCCDD;
  g.lawyer_weeks = 0x55;
  EXPECT_EQ(pp::read_u32(g, 0, 0x4E2), 0x0000AABBu);
  pp::write_u32(g, 0, 0x514, 500);
  EXPECT_EQ(g.cash, 500u);
  pp::write_u32(g, 0, 0x4E4, 9);
  EXPECT_EQ(g.cash, 500u);
  // The game-end check's read of cash with the offset byte 1.
  EXPECT_EQ(pp::read_u32(g, 48 - 1, 0x514), 0x55000000u);
  EXPECT_EQ(pp::read_u8(g, 0, 0x4CE), 0);
}

TEST(PlayerPointer, LocalGang) {
  using namespace roster_fx;
  World w = gang_world();
  w.gang_slots.resize(3);
  w.gang_slots[2].gang = FREE;
  struct Case {
    std::uint8_t mode, offset, player;
    std::optional<ObjId> gang;
  };
  for (const Case c : {Case{0, 1, 0, GANG}, Case{1, 48, 0, GANG}, Case{1, 1, 0, std::nullopt}, Case{0, 48, 5, FREE}}) {
    w.player_pointer = {c.mode, c.offset};
    w.player_gang = c.player;
    EXPECT_EQ(pp::local_gang(w), c.gang) << int(c.mode) << " " << int(c.offset);
  }
  w.gang_slots.clear();
  w.player_pointer = {};
  EXPECT_EQ(pp::local_gang(w), std::nullopt);
}

}  // namespace
