#include "game/views/street/marks.hpp"

#include <gtest/gtest.h>

#include "game/views/street/art_fx.hpp"

namespace {

using namespace game::views::street;

// The sprites of frame f of mark animation n (the fixture's numbering).
std::uint16_t first(std::size_t n, std::size_t f) { return std::uint16_t(3 + n * 6 + f); }

StreetOpts four_gangs(std::uint8_t player) {
  StreetOpts o;
  o.colour_slots = {0, 1, 2, 3};
  o.player_gang = player;
  return o;
}

Drawable hood(std::uint32_t show, std::uint8_t kind = 29) {
  Drawable d;
  d.thing = Thing::obj(7);
  d.kind = kind;
  d.show = show;
  return d;
}

TEST(StreetMarks, PingPongsThroughTenFrames) {
  std::uint32_t s = 1u << 12;  // F = 1, falling
  std::vector<std::uint32_t> frames;
  for (int i = 0; i < 11; ++i) {
    s = next_mark(s | 0xA5);  // other bits are carried
    EXPECT_EQ(s & 0xFF, 0xA5u);
    frames.push_back(s >> 12 & 31);
  }
  EXPECT_EQ(frames, (std::vector<std::uint32_t>{2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 2}));
}

TEST(StreetMarks, OwnHoodsEnemiesAndRiders) {
  const auto art = street_fx::art();
  const MarkStates none;
  // Own hood of slot 2, F = 0: frame 0 of animation 2; bit 7 adds animation 10.
  EXPECT_EQ(marks(art, hood(2), none, four_gangs(2)).sprites, (std::vector<std::uint16_t>{first(2, 0)}));
  EXPECT_EQ(marks(art, hood(2 | 0x80), none, four_gangs(2)).sprites,
            (std::vector<std::uint16_t>{first(2, 0), first(10, 0)}));
  Drawable routed = hood(2);
  routed.route_flag = 1;
  EXPECT_EQ(marks(art, routed, none, four_gangs(2)).sprites, (std::vector<std::uint16_t>{first(2, 0), first(11, 0)}));
  // F = 6 rising: frame 5 of animation 2 + 6, and the state steps to 5 falling.
  const auto m = marks(art, hood(2 | 6u << 12 | 1u << 17), none, four_gangs(2));
  EXPECT_EQ(m.sprites, (std::vector<std::uint16_t>{first(8, 5)}));
  ASSERT_TRUE(m.state);
  EXPECT_EQ(m.state->second, 2u | 5u << 12);
  // A state of this frame replaces the record's.
  EXPECT_EQ(marks(art, hood(2), MarkStates{{7, 2 | 3u << 12}}, four_gangs(2)).sprites,
            (std::vector<std::uint16_t>{first(8, 2)}));
  // An enemy only when the player's gang has seen him; never a state.
  Drawable enemy = hood(1);
  EXPECT_TRUE(marks(art, enemy, none, four_gangs(2)).sprites.empty());
  enemy.seen = 0x00010000;  // gang 2's byte
  const auto e = marks(art, enemy, none, four_gangs(2));
  EXPECT_EQ(e.sprites, (std::vector<std::uint16_t>{first(1, 0)}));
  EXPECT_FALSE(e.state);
  EXPECT_TRUE(marks(art, enemy, none, four_gangs(5)).sprites.empty());  // no seen byte beyond 3
  // Presence bits set: no mark.
  Drawable lying = hood(2, 26);
  lying.state = 1u << 27;
  EXPECT_TRUE(marks(art, lying, none, four_gangs(2)).sprites.empty());
  // Kinds 19 and 20: animation 4, no colour.
  EXPECT_EQ(marks(art, hood(9, 20), none, four_gangs(2)).sprites, (std::vector<std::uint16_t>{first(4, 0)}));
  // A car with the player's rider at F = 3: all sprites of frame 2 of
  // animation 16 + 2, the rider stepped.
  Drawable car;
  car.thing = Thing::obj(3);
  car.kind = 12;
  car.rider = Rider{9, 2 | 3u << 12, 0};
  const auto c = marks(art, car, none, four_gangs(2));
  EXPECT_EQ(c.sprites, (std::vector<std::uint16_t>{first(18, 2), first(18, 2)}));
  EXPECT_EQ(c.state, (std::pair<ObjId, std::uint32_t>{9, 2 | 2u << 12}));  // falling
  car.rider->show = 2 | 3u << 12 | 1u << 17;
  EXPECT_EQ(marks(art, car, none, four_gangs(2)).state->second, 2 | 4u << 12 | 1u << 17);  // rising
  car.rider.reset();
  EXPECT_TRUE(marks(art, car, none, four_gangs(2)).sprites.empty());
}

TEST(StreetMarks, EightGangsTakeTheirExtraMarks) {
  auto art = street_fx::art();
  art.add_fan_marks();
  ASSERT_EQ(art.marks_base, std::optional<std::size_t>(20));
  StreetOpts o;
  o.eight_present = true;
  o.eight_colours = {0, 1, 2, 3, 4, 5, 6, 7};
  o.player_gang = 6;
  EXPECT_EQ(mark_animation(art, o, 6, 6), 26u);   // 20 + 2 + 4
  EXPECT_EQ(mark_animation(art, o, 6, 16), 34u);  // 20 + 2 + 12
  EXPECT_EQ(mark_animation(art, o, 15, 6), 11u);
  o.eight_present = false;
  EXPECT_EQ(mark_animation(art, o, 6, 6), 12u);
}

}  // namespace
