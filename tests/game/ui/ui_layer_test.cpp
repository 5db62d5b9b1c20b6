#include "game/ui/uiscale.hpp"

#include <gtest/gtest.h>

namespace game::ui::uiscale {
namespace {

constexpr std::uint32_t RED = 0xFF0000, GREY = 0x808080;

// The interface's size at a factor, as the main loop asks for it.
void draw_at(gfx::Frame& window, std::int32_t k, bool draw_anything) {
  with_ui_layer(
      window.width / k, window.height / k,
      [&](gfx::Frame& layer) {
        if (draw_anything) layer.fill(0, 0, 1, 1, RED);
      },
      k, window);
}

int first_red(const gfx::Frame& f) {
  for (std::size_t i = 0; i < f.pixels.size(); ++i)
    if (f.pixels[i] == RED) return static_cast<int>(i);
  return -1;
}

TEST(UiLayer, EnlargesTheLayerCentred) {
  gfx::Frame window(1024, 768);
  draw_at(window, 2, true);
  ASSERT_TRUE(LAYER);
  EXPECT_EQ(LAYER->width, 512);
  EXPECT_EQ(LAYER->height, 384);
  EXPECT_EQ(first_red(window), 0);
  EXPECT_EQ(std::count(window.pixels.begin(), window.pixels.end(), RED), 4);

  gfx::Frame w3(1024, 768);
  draw_at(w3, 3, true);
  EXPECT_EQ(LAYER->width, 341);
  EXPECT_EQ(LAYER->height, 256);
  EXPECT_EQ(first_red(w3), 0);  // 1023 wide: half of the spare pixel, rounded down
  EXPECT_EQ(std::count(w3.pixels.begin(), w3.pixels.end(), RED), 9);
}

TEST(UiLayer, NothingDrawnLeavesTheWindowAlone) {
  gfx::Frame window(640, 480);
  std::fill(window.pixels.begin(), window.pixels.end(), GREY);
  draw_at(window, 2, true);   // the layer now holds a drawn pixel
  std::fill(window.pixels.begin(), window.pixels.end(), GREY);
  draw_at(window, 2, false);  // cleared before use: nothing carried over
  EXPECT_EQ(std::count(window.pixels.begin(), window.pixels.end(), GREY), 640 * 480);
}

TEST(UiLayer, RemadeOnlyWhenTheSizeChanges) {
  gfx::Frame window(1024, 768);
  draw_at(window, 2, false);
  const std::uint32_t* first = LAYER->pixels.data();
  draw_at(window, 2, false);
  EXPECT_EQ(LAYER->pixels.data(), first);
  draw_at(window, 3, false);
  EXPECT_EQ(LAYER->width, 341);
  ASSERT_TRUE(LAYER->coverage);
  EXPECT_EQ(LAYER->coverage->size(), 341u * 256u);
}

TEST(UiLayer, TakingItTwiceIsAProgramError) {
  gfx::Frame window(64, 64);
  EXPECT_DEATH(with_ui_layer(
                   32, 32, [&](gfx::Frame&) { draw_at(window, 2, false); }, 2, window),
               "already in use");
}

}  // namespace
}  // namespace game::ui::uiscale
