#include "game/loop/view_host.hpp"

#include <gtest/gtest.h>

#include "game/gfx/art.hpp"
#include "game/session/session.hpp"
#include "support/view_double.hpp"

namespace {

TEST(ViewHost, StandardHostHasNothingOpen) {
  auto v = game::loop::standard_views();
  EXPECT_FALSE(v->street_present());
  EXPECT_EQ(v->count(game::loop::Win::Popup), 0);
}

TEST(ViewHost, StandardHostStopsAtUnbuiltWindows) {
  auto v = game::loop::standard_views();
  game::session::Session s;
  const game::gfx::Art art;
  // No street is made yet: its calls do nothing.
  v->street_scroll(1, 2);
  EXPECT_FALSE(v->street_present());
}

TEST(ViewHost, DoubleRecordsCallsAndKeepsWindows) {
  test_support::ViewDouble d;
  d.wins[std::size_t(game::loop::Win::Popup)] = {game::loop::popups::Place{10, 10, 50, 40}};
  EXPECT_EQ(d.zone(game::loop::Win::Popup, 0, 20, 20), 9);
  EXPECT_EQ(d.zone(game::loop::Win::Popup, 0, 70, 20), 0);
  d.street_scroll(-96, 0);
  d.close_popups();
  EXPECT_EQ(d.take(), (std::vector<std::string>{"street_scroll(-96,0)", "close_popups()"}));
  EXPECT_EQ(d.count(game::loop::Win::Popup), 0);
}

}  // namespace
