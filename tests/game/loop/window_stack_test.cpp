#include "game/loop/window_stack.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/session/session.hpp"
#include "support/window_double.hpp"

namespace {

using game::loop::Win;
using Place = game::loop::popups::Place;
using Lines = std::vector<std::string>;
using test_support::WindowDouble;

// Building windows at x 0, 10, 20 with a popup and a log between them.
struct Stack : ::testing::Test {
  game::loop::WindowStack st;
  game::session::Session s;
  Lines calls;
  Stack() {
    WindowDouble::push(st, Win::Building, Place{0, 0, 5, 5}, &calls);
    WindowDouble::push(st, Win::Popup, Place{100, 0, 5, 5}, &calls);
    WindowDouble::push(st, Win::Building, Place{10, 0, 5, 5}, &calls);
    WindowDouble::push(st, Win::Log, std::nullopt, &calls);
    WindowDouble::push(st, Win::Building, Place{20, 0, 5, 5}, &calls);
  }
  std::vector<std::int32_t> building_xs() const {
    std::vector<std::int32_t> out;
    for (std::int32_t i = 0; i < st.count(Win::Building); ++i) out.push_back(st.place(Win::Building, i)->x);
    return out;
  }
};

TEST_F(Stack, AKindsWindowsAreNumberedBottomFirstAmongThemselves) {
  EXPECT_EQ(st.count(Win::Building), 3);
  EXPECT_EQ(st.count(Win::Popup), 1);
  EXPECT_EQ(st.count(Win::Tagged), 0);
  EXPECT_EQ(building_xs(), (std::vector<std::int32_t>{0, 10, 20}));
  EXPECT_EQ(st.top(Win::Building)->place()->x, 20);
  // Past either end, or a kind with none: no window and no answers.
  for (const std::int32_t i : {-1, 3}) {
    EXPECT_EQ(st.at(Win::Building, i), nullptr) << i;
    EXPECT_EQ(st.place(Win::Building, i), std::nullopt) << i;
    EXPECT_EQ(st.geom(Win::Building, i), std::nullopt) << i;
    EXPECT_EQ(st.zone(Win::Building, i, 1, 1), 0) << i;
  }
  EXPECT_EQ(st.top(Win::Tagged), nullptr);
  // A window not placed yet has no place; the zones are the window's own.
  EXPECT_EQ(st.place(Win::Log, 0), std::nullopt);
  EXPECT_EQ(st.zone(Win::Building, 1, 12, 2), 9);
  EXPECT_EQ(st.zone(Win::Building, 1, 2, 2), 0);
}

TEST_F(Stack, RaiseCloseAndDrawKeepTheOrder) {
  st.raise(Win::Building, 0);
  st.raise(Win::Building, 7);  // none such: nothing moves
  EXPECT_EQ(building_xs(), (std::vector<std::int32_t>{10, 20, 0}));
  st.set_geom(Win::Building, 2, game::loop::WinGeom{0, 600, 0, 800, Place{30, 40, 5, 5}}, true);
  EXPECT_EQ(building_xs(), (std::vector<std::int32_t>{10, 20, 30}));
  st.close(s, Win::Building, 1);
  st.close(s, Win::Building, 5);
  EXPECT_EQ(building_xs(), (std::vector<std::int32_t>{10, 30}));
  game::gfx::Frame f(10, 10);
  const game::gfx::Art art;
  st.draw(Win::Building, f, art, s);
  st.close_all(s, Win::Building);
  EXPECT_EQ(st.count(Win::Building), 0);
  EXPECT_EQ(st.count(Win::Popup), 1);
  EXPECT_EQ(calls, (Lines{"building_set_geom(30,40,5,5,1)", "building_closed()", "building_draw()",
                          "building_draw()", "building_closed()", "building_closed()"}));
}

// The pointer's moves reach every window, of every kind, bottom first.
TEST_F(Stack, PointerMovesReachEveryWindowBottomFirst) {
  st.hover(1, 2);
  st.held(3, 4);
  EXPECT_EQ(calls, (Lines{"building_hover(1,2)", "popup_hover(1,2)", "building_hover(1,2)", "log_hover(1,2)",
                          "building_hover(1,2)", "building_held(3,4)", "popup_held(3,4)", "building_held(3,4)",
                          "log_held(3,4)", "building_held(3,4)"}));
}

// A window hears of its closing once it is out of the stack: what it asks
// of the stack then no longer finds it.
TEST(WindowStack, AClosedWindowIsOutBeforeItHears) {
  struct Asking : WindowDouble {
    game::loop::WindowStack* st;
    std::int32_t* seen;
    Asking(game::loop::WindowStack* stack, std::int32_t* out)
        : WindowDouble(Win::Tagged, Place{0, 0, 1, 1}, nullptr), st(stack), seen(out) {}
    void closed(game::session::Session&) override { *seen = st->count(Win::Tagged); }
  };
  game::loop::WindowStack st;
  game::session::Session s;
  std::int32_t seen = -1;
  st.push(std::make_unique<Asking>(&st, &seen));
  st.close(s, Win::Tagged, 0);
  EXPECT_EQ(seen, 0);
}

}  // namespace
