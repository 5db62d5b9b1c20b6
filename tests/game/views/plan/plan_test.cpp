#include <gtest/gtest.h>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/views/plan/overlays.hpp"
#include "game/views/plan/plan.hpp"
#include "plan_fx.hpp"

namespace {

using namespace game::views::plan;

// Map tile k all palette k + 1; overlay tiles transparent; border tile i
// all palette 100 + i; colour i is i.
game::gfx::Art plan_art(std::size_t map_tiles = 60, std::size_t borders = 8) {
  game::gfx::Art art;
  for (std::size_t i = 0; i < 256; ++i) art.colours[i] = std::uint32_t(i);
  for (std::size_t k = 0; k < map_tiles; ++k) art.map_tiles.push_back(std::vector<std::uint8_t>(1024, std::uint8_t(k + 1)));
  for (std::size_t k = 0; k < 40; ++k) art.eco_tiles.push_back(std::vector<std::uint8_t>(1024, 0));
  for (std::size_t i = 0; i < borders; ++i) art.border_tiles.push_back(std::vector<std::uint8_t>(1024, std::uint8_t(100 + i)));
  return art;
}

std::uint32_t at(const game::gfx::Frame& f, std::int32_t x, std::int32_t y) {
  return f.pixels[std::size_t(y) * std::size_t(f.width) + std::size_t(x)];
}

struct Plan : ::testing::Test {
  sim::world::World w = test_support::tile_world(3, 2);
  game::gfx::Art art = plan_art();
  game::gfx::Frame f{200, 200};
  // The whole plan with a ring of one cell at (0, 0).
  View v{0, 0, 5 * 32, 4 * 32, -32, -32};
  PlanSwitches switches;
  void SetUp() override {
    for (std::size_t i = 0; i < 6; ++i) w.game.city.blocks.get_mut(i)->block_type = std::uint32_t(i + 1);
  }
  // The colour in the middle of block (bx, by)'s cell.
  std::uint32_t block(std::int32_t bx, std::int32_t by) const { return at(f, 32 * (bx + 1) + 16, 32 * (by + 1) + 16); }
  void draw(std::uint32_t overlays, const Layers* layers = nullptr, const PlanFocus& focus = {}) {
    f = game::gfx::Frame(200, 200);
    draw_all(f, art, w, v, overlays, switches, layers, std::nullopt, focus);
  }
};

TEST_F(Plan, BlocksAndTheirRing) {
  draw(0);
  for (std::int32_t by = 0; by < 2; ++by)
    for (std::int32_t bx = 0; bx < 3; ++bx) EXPECT_EQ(block(bx, by), std::uint32_t(by * 3 + bx + 2));
  EXPECT_EQ(block(-1, 0), 100u);
  EXPECT_EQ(block(3, 1), 101u);
  EXPECT_EQ(block(1, -1), 102u);
  EXPECT_EQ(block(0, 2), 103u);
  EXPECT_EQ(block(-1, -1), 104u);
  EXPECT_EQ(block(3, -1), 105u);
  EXPECT_EQ(block(-1, 2), 106u);
  EXPECT_EQ(block(3, 2), 107u);
  // Beyond the ring, and a block kind without a map tile.
  v.off_x = -64;
  w.game.city.blocks.get_mut(0)->block_type = 500;
  draw(0);
  EXPECT_EQ(at(f, 16, 80), 0u);
  EXPECT_EQ(at(f, 64 + 16, 32 + 16), 0xFF00FFu);
}

TEST_F(Plan, TintsWithAndWithoutLayers) {
  for (std::size_t i = 0; i < 6; ++i) w.game.city.blocks.get_mut(i)->land_value = 70;  // land: 8
  w.game.city.blocks.get_mut(1)->block_type = 35;  // never tinted
  draw(OVERLAY_BITS[1]);
  EXPECT_EQ(block(0, 0), 8u);
  EXPECT_EQ(block(1, 0), 36u);
  Layers l;
  l.selected = {{0, 0}};
  l.highlight = {{5, 0}, {0, 9}};  // blocks (1, 0) and (0, 1)
  l.secondary = {{14, 9}};         // block (2, 1)
  l.area = {{12, 0}};              // block (2, 0)
  draw(OVERLAY_BITS[1], &l);
  EXPECT_EQ(block(0, 0), 8u);    // selected: the chain's colour
  EXPECT_EQ(block(1, 0), 36u);   // kind 35 even when highlighted
  EXPECT_EQ(block(0, 1), 188u);
  EXPECT_EQ(block(2, 1), 174u);
  EXPECT_EQ(block(2, 0), 214u);
  EXPECT_EQ(block(1, 1), 6u);    // not selected: untinted
  // With an empty selection nothing is tinted by default; select_all tints 227.
  Layers empty;
  empty.inner = {{-1, -1}};
  draw(0, &empty);
  EXPECT_EQ(block(0, 0), 2u);
  empty.select_all = true;
  draw(0, &empty);
  EXPECT_EQ(block(0, 0), 227u);
  // Protection colours: level 7 or more gives 0.
  empty.protection = true;
  w.game.city.blocks.get_mut(0)->protection[0] = 7;
  w.game.city.blocks.get_mut(2)->protection[0] = 2;
  draw(0, &empty);
  EXPECT_EQ(block(0, 0), 0u);
  EXPECT_EQ(block(2, 0), 4u);
  EXPECT_EQ(protection_colours(w, CLASS_INKS), (std::vector<std::uint8_t>{0, 124, 4, 124, 124, 124}));
}

TEST_F(Plan, APlaceFocusIsOutlined) {
  draw(0, nullptr, PlanFocus{0, 1, 0, 6, 2});
  EXPECT_EQ(at(f, 64, 32 + 20), 0xFFFF00u);       // the block's left column
  EXPECT_EQ(at(f, 64 + 31, 32 + 20), 0xFFFF00u);  // its right column
  const std::int32_t x = 32 + 6 * 96 / 15, y = 32 + 2 * 96 / 15;
  EXPECT_EQ(at(f, x, y + 3), 0xFFFFFFu);
  EXPECT_EQ(at(f, x + 6, y + 3), 0xFFFFFFu);
  EXPECT_EQ(at(f, x + 3, y + 3), 3u);
  // An object focus without markers draws nothing.
  draw(0, nullptr, PlanFocus{1, 0, 0, 0, 0});
  EXPECT_EQ(at(f, 64, 32 + 20), 3u);
}

TEST_F(Plan, TheViewClips) {
  v = View{40, 40, 50, 50, 0, 0};
  draw(0);
  EXPECT_EQ(at(f, 39, 60), 0u);
  EXPECT_EQ(at(f, 40, 60), 2u);
  EXPECT_EQ(at(f, 89, 89), 6u);  // block (1, 1)
  EXPECT_EQ(at(f, 90, 60), 0u);
  EXPECT_EQ(f.clip, (game::gfx::Clip{0, 0, 200, 200}));
}

TEST(PlanEmpty, AnEmptyCityDrawsItsRingAndNothingElse) {
  sim::world::World w = test_support::tile_world(0, 0);
  const game::gfx::Art art = plan_art();
  game::gfx::Frame f(96, 96);
  std::uint32_t all = 0;
  for (std::uint32_t n : {2, 6, 7, 8, 9}) all |= OVERLAY_BITS[n];  // none that draws the key
  const auto ms = markers(w);
  EXPECT_TRUE(ms.empty());
  draw_all(f, art, w, View{0, 0, 96, 96, -32, -32}, all, {}, nullptr, ms, PlanFocus{});
  EXPECT_EQ(at(f, 16, 16), 104u);
  EXPECT_EQ(at(f, 48, 16), 105u);
  EXPECT_EQ(at(f, 16, 48), 106u);
  EXPECT_EQ(at(f, 48, 48), 107u);
  EXPECT_EQ(at(f, 80, 80), 0u);
  EXPECT_EQ(paint_area(w, 0, 0, 0, 5, 5), 0u);
}

TEST(PlanLabels, BuiltInAndNone) {
  EXPECT_EQ(block_label(5), "Church");
  EXPECT_EQ(block_label(70), "Church");
  EXPECT_EQ(block_label(9), "Docks");
  EXPECT_EQ(block_label(24), "River");
  EXPECT_EQ(block_label(62), "Park");
  EXPECT_EQ(block_label(36), "Tramway");
  EXPECT_EQ(block_label(57), "School");
  EXPECT_EQ(block_label(58), std::nullopt);
  EXPECT_EQ(block_label(71), std::nullopt);
  EXPECT_TRUE(block_label(0));
}

TEST(PlanPick, KeysFromTheTwoViews) {
  const Pick r = Pick::key(true, 100, -20);
  EXPECT_EQ(r.kind, 0);
  EXPECT_EQ(r.a, 32);   // 100 rooftop pixels are 5 tiles
  EXPECT_EQ(r.b, -7);   // arithmetic shift
  const Pick s = Pick::key(false, 192 * 5, 96 * 5);
  EXPECT_EQ(s.a, 32);
  EXPECT_EQ(s.b, 32);
  EXPECT_EQ(Pick::toggle(r, true, 0, 0).kind, 2);
  EXPECT_EQ(Pick::toggle(r, false, 0, 0).kind, 0);
  EXPECT_EQ(Pick::toggle(Pick{}, true, 0, 0).kind, 0);
}

}  // namespace
