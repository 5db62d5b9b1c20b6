#include "sim/gangs/names.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace nm = sim::gangs::names;
using Gang = nm::Gang;

std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }
std::string text(std::span<const std::uint8_t> b) {
  std::string out;
  for (std::uint8_t c : b) {
    if (c == 0) break;
    out.push_back(static_cast<char>(c));
  }
  return out;
}

TEST(GangNames, DisplayName) {
  // The second name runs on through the nick name's bytes (14 to 45).
  struct Case {
    std::string first, second, nick, want;
    bool pos_changed, pos2_changed;
  };
  const Case cases[] = {
      {"Ted", "Moss", "", "T. Moss", false, false},
      {"", "Moss", "", "", false, false},
      {"Ted", "ABCDEFGHIJKLMN", "OP", "T. ABCDEFGHIJKLMNOP", false, false},  // 19 bytes
      {"Ted", "ABCDEFGHIJKLMN", "OPQ", "T. ABCDEFGHIJKLMNOPQ", true, false},  // its zero on pos_2d0
      {"Ted", "ABCDEFGHIJKLMN", "OPQRSTUVW", "T. ABCDEFGHIJKLMNOPQRSTUVW", true, true},
  };
  for (const Case& c : cases) {
    Gang g;
    g.pos_2d0 = {0x1111, 0x2222, 0x33, 0x44};
    g.pos_2d6 = {0x5555, 0x6666, 0x77, 0x7F};
    g.shown_name.fill('x');
    nm::gang_init_names_from(g, bytes(c.first), bytes(c.second), bytes(c.nick), false);
    nm::gang_set_name(g);
    std::array<std::uint8_t, 32> area{};
    std::ranges::copy(g.shown_name, area.begin());
    area[20] = static_cast<std::uint8_t>(g.pos_2d0.x);
    area[21] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(g.pos_2d0.x) >> 8);
    area[22] = static_cast<std::uint8_t>(g.pos_2d0.y);
    area[23] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(g.pos_2d0.y) >> 8);
    area[24] = g.pos_2d0.sx;
    area[25] = g.pos_2d0.sy;
    area[26] = static_cast<std::uint8_t>(g.pos_2d6.x);
    EXPECT_EQ(text(area), c.want) << c.first << " " << c.second;
    EXPECT_EQ(g.pos_2d0 != (formats::save::objects::Pos{0x1111, 0x2222, 0x33, 0x44}), c.pos_changed) << c.second;
    EXPECT_EQ(g.pos_2d6.x != 0x5555, c.pos2_changed) << c.second;
    if (c.want.size() < 19) { EXPECT_EQ(g.shown_name[c.want.size() + 1], 'x') << "the rest of the area stays"; }
  }
}

TEST(GangNames, LongNamesRunIntoTheNextFields) {
  Gang g;
  g.start_clock = 0xAABBCCDD;
  g.ai_hire_mask = 0x11223344;
  g.diplomacy_hostility.v = {1, 2, 3, 4, 5, 6, 7, 8};
  // A nick name of 20 bytes: its zero byte lands on start_clock's first byte.
  nm::gang_init_names_from(g, bytes("Al"), bytes("Brown"), bytes("ABCDEFGHIJKLMNOPQRST"), false);
  EXPECT_EQ(g.start_clock, 0xAABBCC00u);
  EXPECT_EQ(g.diplomacy_hostility.v, (std::array<std::uint8_t, 8>{'O', 'P', 'Q', 'R', 0, 0, 0, 0}));
  // Kept diplomacy comes back whole.
  g.diplomacy_hostility.v = {1, 2, 3, 4, 5, 6, 7, 8};
  nm::gang_init_names_from(g, bytes("Al"), bytes("Brown"), bytes("ABCDEFGHIJKLMNOPQRST"), true);
  EXPECT_EQ(g.diplomacy_hostility.v, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
  // A long nick name is cut at 31 bytes and reaches f_82c.
  nm::gang_init_names_from(g, bytes("Al"), bytes("Brown"), bytes(std::string(40, 'n')), false);
  EXPECT_EQ(g.start_clock, 0x6E6E6E6Eu);
  EXPECT_EQ(g.ai_hire_mask, 0x6E6E6E6Eu);
  EXPECT_EQ(g.turf_people, 0x006E6E6Eu);  // bytes 56 to 58, and the zero byte at 59
  // A first name of 16 bytes with an empty second name: only the second
  // name's first byte is cleared.
  nm::gang_init_names_from(g, bytes("ABCDEFGHIJKLMNOP"), bytes(""), std::nullopt, false);
  EXPECT_EQ(text(g.first_name), "ABCDEFGHIJKLMN");
  EXPECT_EQ(g.second_name[0], 0);
  EXPECT_EQ(g.second_name[1], 'P');
  nm::gang_set_name(g);
  EXPECT_EQ(text(g.shown_name), "A. ");
  // A display name past 31 bytes is cut there: its zero byte ends pos_2d6.
  nm::gang_init_names_from(g, bytes("Al"), bytes("ABCDEFGHIJKLMN"), bytes("OPQRSTUVWXYZab"), false);
  g.diplomacy_hostility.v = {'c', 'd', 'e', 'f', 0, 0, 0, 0};
  g.pos_2d6.sy = 9;
  nm::gang_set_name(g);
  EXPECT_EQ(g.pos_2d6.sx, 'b');  // byte 30; "cdef" is cut off
  EXPECT_EQ(g.pos_2d6.sy, 0);
}

}  // namespace
