// The frame benchmark's view of a running game: the street scroll, the
// pointer, the organiser's tab and region, the clocks and the composition.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/gfx/art.hpp"
#include "game/loop/headless.hpp"
#include "game/loop/render.hpp"
#include "game/views/street/balloons.hpp"
#include "game/ui/uiscale.hpp"
#include "support/org_double.hpp"
#include "support/street_host.hpp"
#include "support/street_world.hpp"
#include "support/call_line.hpp"

namespace {

struct Hooks : ::testing::Test {
  game::gfx::Art art;
  game::session::Session s;
  game::loop::Ui ui;
  game::gfx::Frame f{800, 600};
  test_support::CallLog rec;
  test_support::OrgDouble* org = nullptr;

  Hooks() {
    org = test_support::install_organiser(ui, rec.calls);
    s.world = test_support::tile_world(10, 8);  // 4800 x 3840 street units
    ui.plan_view = game::loop::PlanView{4, 45, 792, 530, 0, 0};
    game::ui::uiscale::set_scale(1);
  }
  // A real street of 800 x 600 at an origin.
  void street(std::int32_t ox, std::int32_t oy, bool mirrored) {
    test_support::open_bare_street(ui, s, 800, 600);
    if (mirrored) ui.view.street.toggle_flip();
    ui.view.street.set_origin(ox, oy);
    ui.in_street = true;
  }
};

TEST_F(Hooks, TheStreetScrollsTurnsEverySixtyFramesAndStaysOnTheMap) {
  struct Case {
    std::int32_t ox, oy;
    bool mirrored;
    std::uint32_t i;
    std::int32_t want_x, want_y;
  } cases[] = {
      // Centre (3409 / 2, 105 + 348) -> (1251, 2157): on the map.
      {3001, 101, false, 0, 3008, 105},
      {3001, 101, false, 59, 3008, 105},
      {3001, 101, false, 60, 2992, 97},
      {3000, 100, true, 0, 2992, 96},
      {3000, 100, true, 120, 2992, 96},
      // Centre (704 - 852, ...): off the map, centred back on (-148, 1556),
      // which the view clamps to (0, 1556).
      {1000, 500, false, 0, 1156, 430},
      // Past the map's far edge: (4252, 5156), clamped to (4252, 3840).
      {9000, 100, false, 0, 7692, -554},
  };
  for (const Case& c : cases) {
    street(c.ox, c.oy, c.mirrored);
    game::loop::bench_scroll(s, ui, c.i);
    const auto st = ui.view.street.info();
    EXPECT_EQ(st.mirrored, c.mirrored);
    EXPECT_EQ(std::pair(st.origin_x, st.origin_y), std::pair(c.want_x, c.want_y)) << c.ox << " " << c.i;
  }
  ui.in_street = false;
  ui.view.street.set_origin(1, 2);
  game::loop::bench_scroll(s, ui, 0);  // the plan does not scroll
  EXPECT_EQ(ui.view.street.info().origin_x, 1);
}

TEST_F(Hooks, TheBenchmarkComposesAsTheLoopDoes) {
  const std::uint64_t skew = game::views::street::SKEW.load();
  std::vector<game::loop::plan::Marker> markers(1);
  markers[0].id = 5, markers[0].x = 10, markers[0].y = 10;
  const auto hooks = game::loop::frame_hooks(f, art, s, ui, markers);
  std::vector<std::string> lines;
  const game::loop::headless::Print print = [&](std::string_view l) { lines.emplace_back(l); };
  const std::vector<std::string> cursor{"tolvane", "--bench-cursor"};
  ASSERT_TRUE(game::loop::headless::bench_frames(cursor, f, 3, std::nullopt, hooks, print));
  EXPECT_EQ(game::views::street::SKEW.load() - skew, 45u);
  EXPECT_EQ(ui.ui_ms, 45u);
  EXPECT_FALSE(hooks.region());

  // With the organiser open: the tab pressed halfway through twice the frames,
  // and the region is where the window would show it.
  org->organiser = true;
  rec.take();
  lines.clear();
  const std::vector<std::string> to_page{"tolvane", "--bench-switch", "nowhere"};
  ASSERT_TRUE(game::loop::headless::bench_frames(to_page, f, 2, std::nullopt, hooks, print));
  EXPECT_EQ(std::count(rec.calls.begin(), rec.calls.end(), "org_draw()"), 4);
  EXPECT_EQ(std::count_if(rec.calls.begin(), rec.calls.end(), [](auto& c) { return c.starts_with("org_fire_tab("); }),
            1);
  EXPECT_EQ(lines.size(), 3u);
  const auto region = hooks.region();
  const auto shown = game::loop::presented_view(ui, f);
  EXPECT_EQ(region.has_value(), shown.has_value());
  if (region && shown) {
    EXPECT_EQ(*region, (game::loop::headless::ViewRect{shown->x, shown->y, shown->w, shown->h}));
  }
}

}  // namespace
