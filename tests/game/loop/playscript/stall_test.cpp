// The stall monitor: bounds in ticks and frames, and its message.
#include "game/loop/playscript/stall.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace ps = game::loop::playscript;
namespace world = sim::world;

ps::Step step_at(std::string_view text, std::size_t line) { return **ps::read_line(text, line); }

// Ticks the clock as the street week does, until the week is over.
std::expected<std::uint64_t, std::string> week_on(world::Clock& c, const ps::Step& s) {
  return ps::wait_for(s, ps::week_bound(c), [&] { return c.week_over; }, [&] { c.finish(); });
}

TEST(StallMonitor, WeeksEndInsideTheirBoundAtEverySpeed) {
  for (std::uint8_t speed : {1, 2, 4, 8, 10, 255}) {
    world::Clock c;
    c.start_week(speed);
    c.clock = c.start = 12345;
    const std::uint64_t ticks = ps::week_ticks(c);
    auto got = week_on(c, step_at("week", 1));
    ASSERT_TRUE(got.has_value()) << int(speed) << ": " << got.error();
    EXPECT_LE(*got, ticks) << int(speed);
    EXPECT_GE(2 * *got, ticks) << int(speed);  // the bound is not far off the week
  }
}

TEST(StallMonitor, AWeekThatCannotEndStops) {
  // A length inside the end margin ends the week at once, inside its bound.
  world::Clock c;
  c.start_week(10);
  c.length = 30;
  auto got = week_on(c, step_at("week", 4));
  ASSERT_TRUE(got.has_value()) << got.error();
  EXPECT_LE(*got, ps::week_bound(c).limit);
  EXPECT_TRUE(c.week_over);

  // A stopped clock: ticks run into a week end that never comes.
  world::Clock still;
  still.start_week(1);
  auto ticks = ps::wait_for(step_at("ticks 50000", 9), ps::week_bound(still), [] { return false; }, [] {});
  ASSERT_FALSE(ticks.has_value());
  EXPECT_EQ(ticks.error(), "stalled: ticks 50000 at line 9 (waiting for the week's end, past " +
                               std::to_string(2 * ps::week_ticks(still)) + " ticks)");
}

TEST(StallMonitor, GlidesAndOrganiserUpdatesCountTheirSteps) {
  struct Case {
    ps::Bound bound;
    std::uint64_t settles_after;  // advances before it is done; past the bound it never is
    std::string error;
  } cases[] = {
      {ps::glide_bound(), 0, ""},
      {ps::glide_bound(), 1000, ""},
      {ps::glide_bound(), 1001,
       "stalled: click 10,20 at line 2 (waiting for the street view's glide to settle, past 1000 steps)"},
      {ps::organiser_bound(), 600, ""},
      {ps::organiser_bound(), UINT64_MAX,
       "stalled: click 10,20 at line 2 (waiting for the organiser's update, past 600 frames)"},
  };
  const ps::Step click = step_at("click 10,20", 2);
  for (const Case& c : cases) {
    std::uint64_t n = 0;
    auto got = ps::wait_for(click, c.bound, [&] { return n >= c.settles_after; }, [&] { ++n; });
    if (c.error.empty()) {
      ASSERT_TRUE(got.has_value()) << c.settles_after;
      EXPECT_EQ(*got, c.settles_after);
    } else {
      ASSERT_FALSE(got.has_value());
      EXPECT_EQ(got.error(), c.error);
      EXPECT_EQ(n, c.bound.limit);
    }
  }
}

}  // namespace
