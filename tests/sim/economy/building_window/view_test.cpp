/*
 * Checks the small rules behind the view one at a time: the guard level, the window mode for a
 * kind, the four button bytes and the edition switch. They work on plain values or a bare World,
 * so the tests are tables of inputs and results and need no city.
 */
#include "sim/economy/building_window/view.hpp"

#include <gtest/gtest.h>

#include "sim/world/world.hpp"

namespace {

namespace bw = sim::economy::building_window;
using Bytes = std::array<std::uint8_t, 4>;

TEST(BuildingWindowView, GuardLevels) {
  struct Case {
    bool guarded;
    std::uint8_t g1, g2, level;
  };
  // Without guards the level is 0 whatever the numbers are, and with guards it is at least 1 and
  // stops at 10. 3 + 4 and 4 + 4 sit on either side of the first step, from 1 to 2.
  const Case cases[] = {
      {false, 100, 100, 0}, {true, 0, 0, 1},    {true, 3, 4, 1},    {true, 4, 4, 2},   {true, 60, 4, 6},
      {true, 60, 7, 6}, {true, 100, 4, 9},     {true, 100, 27, 10}, {true, 100, 28, 10}, {true, 255, 255, 10}, {true, 56, 0, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(bw::guard_level(c.guarded, c.g1, c.g2), c.level) << int(c.g1) << "+" << int(c.g2);
}

TEST(BuildingWindowView, WindowModes) {
  EXPECT_EQ(bw::window_mode(8), 1);
  EXPECT_EQ(bw::window_mode(10), 0);
  EXPECT_EQ(bw::window_mode(12), 2);
  for (std::uint8_t k : {0, 1, 2, 3, 7, 9, 11, 13}) EXPECT_EQ(bw::window_mode(k), 255) << int(k);
}

TEST(BuildingWindowView, Buttons) {
  bw::ButtonState open;
  open.has_building = true;
  open.viewer_controls = true;
  open.kind = 3;
  // The open bit must be set in the base state, or the third byte would not be 1 in the cases that
  // leave it alone.
  open.bits_38_b = 0x100;  // open
  struct Case {
    const char* what;
    bw::ButtonState s;
    Bytes bytes;
  };
  // The base state is copied before it is edited, so no case affects another.
  auto with = [&](auto f) {
    bw::ButtonState s = open;
    f(s);
    return s;
  };
  // The third byte follows the open bit unless something overrides it with 2, such as a sale or
  // works. The fourth is 2 without works, 0 while they are unpaid and 1 once paid: 0x01030000 has
  // works state 3 from bit 16 up and the paid bit 24. That bit alone changes nothing.
  const Case cases[] = {
      {"open", open, {1, 1, 1, 2}},
      {"closed", with([](auto& s) { s.bits_38_b = 0; }), {1, 1, 0, 2}},
      {"kind 2", with([](auto& s) { s.kind = 2; }), {1, 0, 1, 2}},
      {"shut down", with([](auto& s) { s.bits_38_b |= 0x80; }), {0, 0, 2, 2}},
      {"for sale", with([](auto& s) { s.bits_38_b |= 0x200; }), {0, 0, 2, 2}},
      {"door", with([](auto& s) { s.door = true; }), {0, 0, 1, 2}},
      {"empty", with([](auto& s) { s.empty = true; }), {0, 1, 2, 2}},
      {"headquarters", with([](auto& s) { s.headquarters = true; }), {0, 1, 2, 2}},
      {"works unpaid", with([](auto& s) { s.word = 0x00030000; }), {1, 1, 2, 0}},
      {"works paid", with([](auto& s) { s.word = 0x01030000; }), {1, 1, 2, 1}},
      {"paid bit without works", with([](auto& s) { s.word = 0x01000000; }), {1, 1, 1, 2}},
      {"not controlled", with([](auto& s) { s.viewer_controls = false; }), {2, 0, 0, 0}},
      {"no building", with([](auto& s) { s.has_building = false; }), {2, 0, 0, 0}},
      {"kind 8", with([](auto& s) { s.kind = 8; }), {2, 0, 0, 0}},
      {"kind 10", with([](auto& s) { s.kind = 10; }), {2, 0, 0, 0}},
      {"kind 12", with([](auto& s) { s.kind = 12; }), {2, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(bw::buttons(c.s), c.bytes) << c.what;
}

TEST(BuildingWindowView, EditionSwitch) {
  // (mode byte, offset byte): off only for mode 1 with an offset other than '0'.
  struct Case {
    std::uint8_t mode, offset;
    bool on;
  };
  // An offset of 0 is not the character '0', which is 48, so {1, 0} is off too.
  const Case cases[] = {{0, 48, true}, {0, 1, true}, {1, 48, true}, {1, 1, false}, {2, 7, true}, {1, 0, false}};
  for (const auto& c : cases) {
    sim::world::World wd;
    wd.player_pointer = {c.mode, c.offset};
    EXPECT_EQ(bw::edition_switch(wd), c.on) << int(c.mode) << " " << int(c.offset);
  }
}

}  // namespace
