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
#include "support/view_double.hpp"

namespace {

struct Hooks : ::testing::Test {
  game::gfx::Art art;
  game::session::Session s;
  game::loop::Ui ui;
  game::gfx::Frame f{800, 600};
  test_support::ViewDouble* v = nullptr;
  test_support::OrgDouble* org = nullptr;

  Hooks() {
    v = test_support::install_views(ui);
    org = test_support::install_organiser(ui, v->calls);
    s.world.game.city.width = 10;  // 4800 x 3840 street units
    s.world.game.city.height = 8;
    ui.plan_view = game::loop::PlanView{4, 45, 792, 530, 0, 0};
    game::ui::uiscale::set_scale(1);
  }
  void street(std::int32_t ox, std::int32_t oy, bool mirrored) {
    v->street_state = game::loop::StreetInfo{};
    v->street_state->origin_x = ox, v->street_state->origin_y = oy;
    v->street_state->size_w = 800, v->street_state->size_h = 600;
    v->street_state->mirrored = mirrored;
    ui.in_street = true;
  }
};

TEST_F(Hooks, TheStreetScrollsTurnsEverySixtyFramesAndStaysOnTheMap) {
  struct Case {
    std::int32_t ox, oy;
    bool mirrored;
    std::uint32_t i;
    std::string want;
  } cases[] = {
      // Centre (3409 / 2, 105 + 348) -> (1251, 2157): on the map.
      {3001, 101, false, 0, "street_set_origin(3008,105)"},
      {3001, 101, false, 59, "street_set_origin(3008,105)"},
      {3001, 101, false, 60, "street_set_origin(2992,97)"},
      {3000, 100, true, 0, "street_set_origin(2992,96)"},
      {3000, 100, true, 120, "street_set_origin(2992,96)"},
      // Centre (704 - 852, ...): off the map, centred back.
      {1000, 500, false, 0, "street_centre_on(-148,1556)"},
      // Past the map's far edge.
      {9000, 100, false, 0, "street_centre_on(4252,5156)"},
  };
  for (const Case& c : cases) {
    street(c.ox, c.oy, c.mirrored);
    v->take();
    game::loop::bench_scroll(s, ui, c.i);
    EXPECT_EQ(v->take(), std::vector<std::string>{c.want}) << c.ox << " " << c.i;
  }
  v->street_state.reset();
  game::loop::bench_scroll(s, ui, 0);  // the plan does not scroll
  EXPECT_TRUE(v->take().empty());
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
  v->take();
  lines.clear();
  const std::vector<std::string> to_page{"tolvane", "--bench-switch", "nowhere"};
  ASSERT_TRUE(game::loop::headless::bench_frames(to_page, f, 2, std::nullopt, hooks, print));
  EXPECT_EQ(std::count(v->calls.begin(), v->calls.end(), "org_draw()"), 4);
  EXPECT_EQ(std::count_if(v->calls.begin(), v->calls.end(), [](auto& c) { return c.starts_with("org_fire_tab("); }),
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
