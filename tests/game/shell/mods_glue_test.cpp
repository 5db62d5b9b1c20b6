#include "game/shell/mods_glue.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/loop/main_loop.hpp"
#include "game/session/session.hpp"
#include "support/layer_double.hpp"

namespace {

namespace glue = game::shell::mods_glue;
using Origin = std::pair<std::int32_t, std::int32_t>;

// No glue and a glue without a layer run alike: no mod takes part.
TEST(ModsGlue, WithoutAModLayerNoModTakesPartInAnything) {
  glue::Glue empty;
  for (glue::Glue* g : {static_cast<glue::Glue*>(nullptr), &empty}) {
    SCOPED_TRACE(g ? "glue without a layer" : "no glue");
    EXPECT_FALSE(glue::wants_wheel(g));
    EXPECT_FALSE(glue::hud_active(g));
    EXPECT_EQ(glue::hud_portrait_origin(g, 800, 600), (Origin{0, 0}));
    EXPECT_TRUE(glue::before_save(g).empty());
    EXPECT_EQ(glue::stored_street_zoom(g), std::nullopt);
    EXPECT_EQ(glue::street_zoom_smooth(g), std::nullopt);
    EXPECT_FALSE(glue::street_zoom_sharp(g));
    EXPECT_TRUE(glue::floating_places(g, 800, 600).empty());
    EXPECT_FALSE(glue::key(g, 0x41, false, false));
    EXPECT_FALSE(glue::pointer_click(g, 1, 2) || glue::pointer_right(g, 1, 2) || glue::pointer_release(g, 1, 2));
    EXPECT_FALSE(glue::middle_button(g, 1, 2, true) || glue::pointer_move(g, 1, 2, true) ||
                 glue::wheel(g, 1, 2, 120));
    const std::uint32_t codes[] = {0x41, 0x42 | glue::KEY_CONTROL};
    EXPECT_EQ(glue::mod_keys(g, codes), 0u);
  }
}

// A layer that takes every input and shows the week it was drawn in.
struct Recording final : test_support::QuietLayer {
  std::int32_t week = 0;
  std::vector<std::int32_t> seen;  // the snapshot's week at each input
  bool input(const glue::Input&, const glue::Snapshot& snap) override {
    seen.push_back(snap.week);
    return true;
  }
  glue::Snapshot snapshot(const game::session::Session&, const game::loop::Ui&,
                          const game::gfx::Frame&) const override {
    glue::Snapshot s;
    s.week = week;
    return s;
  }
};

// Input goes to the layer with the snapshot of the glue's last drawing, and
// each glue keeps its own.
TEST(ModsGlue, InputSeesTheSnapshotItsGlueDrewLast) {
  Recording layer;
  glue::Glue a{&layer}, b{&layer};
  game::gfx::Frame f(8, 8);
  const game::gfx::Art art;
  const game::session::Session s;
  const game::loop::Ui ui;
  EXPECT_TRUE(glue::key(&a, 0x41, false, false));  // nothing drawn yet
  layer.week = 5;
  glue::draw(&a, f, art, s, ui, 0, 0);
  layer.week = 9;
  glue::draw_over_street(&b, f, art, s, ui, std::nullopt);
  EXPECT_TRUE(glue::pointer_click(&a, 1, 1));
  EXPECT_TRUE(glue::wheel(&b, 1, 1, 120));
  const std::uint32_t codes[] = {0x41, 0x41 | glue::KEY_CONTROL};
  EXPECT_EQ(glue::mod_keys(&a, codes), 2u);
  EXPECT_EQ(layer.seen, (std::vector<std::int32_t>{0, 5, 9, 5, 5}));
}

// A bottom HUD panel in the glue answers in place of the layer's.
TEST(ModsGlue, APanelInTheGlueStandsForTheLayersBottomHud) {
  struct Off final : glue::Hud {
    bool active() const override { return false; }
    Origin portrait_origin(std::int32_t w, std::int32_t h) const override { return {w - 1, h - 2}; }
  } off;
  test_support::QuietLayer layer;  // every mod active
  glue::Glue g{&layer};
  EXPECT_TRUE(glue::hud_active(&g));
  g.hud = &off;
  EXPECT_FALSE(glue::hud_active(&g));
  EXPECT_EQ(glue::hud_portrait_origin(&g, 800, 600), (Origin{799, 598}));
  g.layer = nullptr;
  EXPECT_EQ(glue::hud_portrait_origin(&g, 800, 600), (Origin{799, 598}));
}

}  // namespace
