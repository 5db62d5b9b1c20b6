#include "game/loop/view_host.hpp"

#include <gtest/gtest.h>

#include "game/gfx/art.hpp"
#include "game/session/session.hpp"
#include "support/view_double.hpp"

namespace {

TEST(ViewHost, StandardHostHasNothingOpen) {
  auto v = game::loop::standard_views();
  EXPECT_FALSE(v->street_present());
  EXPECT_EQ(v->roof(), nullptr);
  for (auto w : {game::loop::Win::Log, game::loop::Win::LtList, game::loop::Win::Legend, game::loop::Win::Tagged, game::loop::Win::Popup,
                 game::loop::Win::Building})
    EXPECT_EQ(v->count(w), 0);
}

TEST(ViewHost, StandardHostStopsAtUnbuiltWindows) {
  auto v = game::loop::standard_views();
  // No rooftop view is open: its calls do nothing.
  v->roof_area_drag(1, 2);
  EXPECT_FALSE(v->roof_area_tiles());
  game::session::Session s;
  const game::gfx::Art art;
  // The message log is closed: its update and hit test do nothing.
  v->log_update(s, art, 0);
  EXPECT_EQ(v->count(game::loop::Win::Log), 0);
  EXPECT_EQ(v->zone(game::loop::Win::Log, 0, 10, 10), 0);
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
