/*
 * Checks that the standard host starts without a popup, and that its test double hit-tests the
 * windows it is given, logs closings as text and drops closed windows.
 */
#include "game/loop/view_host.hpp"

#include <gtest/gtest.h>

#include "game/gfx/art.hpp"
#include "game/session/session.hpp"
#include "support/view_double.hpp"

namespace {

TEST(ViewHost, StandardHostHasNothingOpen) {
  auto v = game::loop::standard_views();
  EXPECT_EQ(v->count(game::loop::Win::Popup), 0);
}

TEST(ViewHost, DoubleRecordsCallsAndKeepsWindows) {
  test_support::ViewDouble d;
  d.wins[std::size_t(game::loop::Win::Popup)] = {game::loop::popups::Place{10, 10, 50, 40}};
  // The popup spans x 10 to 60, so 70 misses it.
  EXPECT_EQ(d.zone(game::loop::Win::Popup, 0, 20, 20), 9);
  EXPECT_EQ(d.zone(game::loop::Win::Popup, 0, 70, 20), 0);
  d.close(game::loop::Win::Popup, 0);
  d.close_popups();
  EXPECT_EQ(d.take(), (std::vector<std::string>{"close(4,0)", "close_popups()"}));
  EXPECT_EQ(d.count(game::loop::Win::Popup), 0);
}

}  // namespace
