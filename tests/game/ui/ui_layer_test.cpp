/*
 * Checks the interface layer that is drawn at a fraction of the window's size and then enlarged
 * into it. The layer is held between calls, so the tests look at its size, at what is left over
 * from an earlier drawing, at when its buffer is replaced and at nested use.
 */
#include "game/ui/uiscale.hpp"

#include <gtest/gtest.h>

namespace game::ui::uiscale {
namespace {

constexpr std::uint32_t RED = 0xFF0000, GREY = 0x808080;

// The interface's size at a factor, as the main loop asks for it.
void draw_at(UiLayer& held, gfx::Frame& window, std::int32_t k, bool draw_anything) {
  // The division drops the remainder: 1024 x 768 at factor 3 gives a layer of 341 x 256.
  with_ui_layer(
      held, window.width / k, window.height / k,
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
  UiLayer held;
  gfx::Frame window(1024, 768);
  draw_at(held, window, 2, true);
  ASSERT_TRUE(held.frame);
  EXPECT_EQ(held.frame->width, 512);
  EXPECT_EQ(held.frame->height, 384);
  EXPECT_EQ(first_red(window), 0);
  // One layer pixel becomes a block of k by k, so 4 red pixels here and 9 at factor 3.
  EXPECT_EQ(std::count(window.pixels.begin(), window.pixels.end(), RED), 4);

  gfx::Frame w3(1024, 768);
  draw_at(held, w3, 3, true);
  EXPECT_EQ(held.frame->width, 341);
  EXPECT_EQ(held.frame->height, 256);
  EXPECT_EQ(first_red(w3), 0);  // 1023 wide: half of the spare pixel, rounded down
  EXPECT_EQ(std::count(w3.pixels.begin(), w3.pixels.end(), RED), 9);
}

TEST(UiLayer, NothingDrawnLeavesTheWindowAlone) {
  UiLayer held;
  gfx::Frame window(640, 480);
  std::fill(window.pixels.begin(), window.pixels.end(), GREY);
  draw_at(held, window, 2, true);   // the layer now holds a drawn pixel
  std::fill(window.pixels.begin(), window.pixels.end(), GREY);
  draw_at(held, window, 2, false);  // cleared before use: nothing carried over
  EXPECT_EQ(std::count(window.pixels.begin(), window.pixels.end(), GREY), 640 * 480);
}

TEST(UiLayer, RemadeOnlyWhenTheSizeChanges) {
  UiLayer held;
  gfx::Frame window(1024, 768);
  draw_at(held, window, 2, false);
  // Comparing the buffer's address shows whether the layer was made anew. The pointer is not used
  // after the factor changes, when that buffer may be gone.
  const std::uint32_t* first = held.frame->pixels.data();
  draw_at(held, window, 2, false);
  EXPECT_EQ(held.frame->pixels.data(), first);
  draw_at(held, window, 3, false);
  EXPECT_EQ(held.frame->width, 341);
  ASSERT_TRUE(held.frame->coverage);
  EXPECT_EQ(held.frame->coverage->size(), 341u * 256u);
}

TEST(UiLayer, TakingItTwiceIsAProgramError) {
  UiLayer held;
  gfx::Frame window(64, 64);
  // The callback takes the same layer while the outer call still holds it. The death test runs
  // this in a child process, so the abort does not end the test run.
  EXPECT_DEATH(with_ui_layer(
                   held, 32, 32, [&](gfx::Frame&) { draw_at(held, window, 2, false); }, 2, window),
               "already in use");
}

}  // namespace
}  // namespace game::ui::uiscale
