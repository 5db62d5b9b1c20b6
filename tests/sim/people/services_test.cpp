/*
 * Checks small helpers that the people code shares: packing order flags into a route head, fresh
 * route heads, squad cursors kept per run, note counters, and the direction and frame counts of
 * the animation table. Each test builds its own state, and the edge cases are wrapping, clamping
 * and missing entries.
 */
#include "sim/people/services.hpp"

#include <gtest/gtest.h>

#include <utility>

#include "sim/world/people_anims.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/stubs.hpp"

namespace {

using namespace sim::people;

TEST(Services, OrderFlagsRoundTrip) {
  formats::save::objects::person::RouteHead h;
  // The same head is reused, so each write must also clear the bits left by the one before.
  for (std::uint32_t w = 0; w < 0x10000; w += 37) {
    set_order_flags(h, static_cast<std::uint16_t>(w));
    EXPECT_EQ(order_flags(h), w);
  }
  // Working bit 0 is saved bit 6; bit 4 is saved bit 7.
  EXPECT_EQ(set_order_flags(h, 0x0011), 0x00C0);
  EXPECT_EQ(h.bits_0c[0], 0xC0);
  EXPECT_EQ(set_order_flags(h, 0x8100), 0x8100);
}

TEST(Services, FreshRouteHead) {
  auto h = fresh_route_head(7);
  EXPECT_EQ(h.order_id, 7);
  EXPECT_EQ(h.serial, 7);
  EXPECT_EQ(h.g_79d59c, 8);
  EXPECT_EQ(h.countdown, 0);
  EXPECT_EQ(h.hire_kind, 16);
  EXPECT_EQ(h.f_49, 0);
  EXPECT_EQ(h.setup_kind, 13);
  EXPECT_EQ(h.pos_14, (formats::save::objects::Pos{-1, -1, 48, 48}));
  auto last = fresh_route_head(0xFFFF);
  // The next number is 16 bits wide: 0xFFFF + 1 wraps to 0, and the countdown then starts at 1
  // instead of 0.
  EXPECT_EQ(last.g_79d59c, 0);
  EXPECT_EQ(last.countdown, 1);
}

TEST(Services, SquadCursors) {
  PeopleRun run, other;
  EXPECT_FALSE(squad_cursor_take(run, 4).has_value());
  squad_cursor_set(run, 4, 9);
  squad_cursor_set(run, 5, std::nullopt);
  squad_cursor_set(run, 4, 10);
  EXPECT_EQ(run.squad_cursors.size(), 2u);
  EXPECT_FALSE(squad_cursor_take(other, 4).has_value());  // each run keeps its own
  // The outer optional tells whether a cursor was stored, the inner one whether it names an
  // object. Taking it removes the entry.
  EXPECT_EQ(squad_cursor_take(run, 4), std::optional<std::optional<ObjId>>(10));
  EXPECT_FALSE(squad_cursor_take(run, 4).has_value());
  // in_place is needed: a bare nullopt would build an empty outer optional, which means nothing
  // was stored.
  EXPECT_EQ(squad_cursor_take(run, 5), std::optional<std::optional<ObjId>>(std::in_place, std::nullopt));
}

TEST(Services, StubsCountNotesApart) {
  Stubs s;
  EXPECT_EQ(s.hit("a"), 1u);
  EXPECT_EQ(s.hit("a"), 2u);
  EXPECT_EQ(s.hit("b"), 1u);
  EXPECT_EQ(s.count("a"), 2u);
  EXPECT_EQ(s.count("c"), 0u);
}

TEST(Services, PeopleAnimsCounts) {
  sim::world::PeopleAnims a;
  a.anims = {{}, {{1, 2, 3}, {}}, std::vector<std::vector<std::int8_t>>(300, std::vector<std::int8_t>(2))};
  EXPECT_EQ(a.dirs(0), 1);  // no directions
  EXPECT_EQ(a.dirs(1), 2);
  // 300 directions are capped at 255.
  EXPECT_EQ(a.dirs(2), 255);
  EXPECT_EQ(a.dirs(3), 8);  // beyond the table
  EXPECT_EQ(a.frames(1, 0), 3);
  // An empty or absent direction still counts as one frame.
  EXPECT_EQ(a.frames(1, 1), 1);
  EXPECT_EQ(a.frames(1, 2), 1);
  EXPECT_EQ(a.frames(9, 0), 1);
  auto f = sim::world::PeopleAnims::fallback();
  EXPECT_EQ(f.anims.size(), 64u);
  EXPECT_EQ(f.dirs(63), 8);
  EXPECT_EQ(f.frames(63, 7), 8);
  EXPECT_EQ(f.anims[10][3][5], 2);
}

}  // namespace
