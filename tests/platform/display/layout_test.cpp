/*
 * Pins the geometry that places a scaled frame in a client area, using exact integers. layout and
 * view_layout turn the client size, frame size and mode into a Rect; to_frame, inside,
 * frame_to_client and view_to_frame then map points through such a Rect. The tests share no state.
 * The last one checks that shown paints its pixels at the offset the Integer rule gives.
 */
#include "platform/display/layout.hpp"

#include <gtest/gtest.h>

namespace {

using namespace platform::display;

TEST(Layout, ModesAndMargins) {
  EXPECT_EQ(layout(1920, 1080, 640, 480, ScaleMode::Integer), (Rect{320, 60, 1280, 960}));
  EXPECT_EQ(layout(1920, 1080, 640, 480, ScaleMode::Fit), (Rect{240, 0, 1440, 1080}));
  EXPECT_EQ(layout(1920, 1080, 640, 480, ScaleMode::Stretch), (Rect{0, 0, 1920, 1080}));
  // The client is smaller than the frame, so no whole factor fits and Integer gives the Fit size:
  // 400 * 640 / 480 = 533 wide, with (600 - 533) / 2 = 33 on the left.
  EXPECT_EQ(layout(600, 400, 640, 480, ScaleMode::Integer), (Rect{33, 0, 533, 400}));
  EXPECT_EQ(view_layout(500, 400, 320, 240, ScaleMode::Integer), (Rect{0, 12, 500, 375}));
  EXPECT_EQ(layout(500, 400, 320, 240, ScaleMode::Integer), (Rect{90, 80, 320, 240}));
  EXPECT_EQ(view_layout(1000, 800, 320, 240, ScaleMode::Integer), (Rect{20, 40, 960, 720}));
  EXPECT_EQ(layout(641, 480, 640, 480, ScaleMode::Integer).x, 0);
  // Width 0 behaves as 1.
  EXPECT_EQ(layout(0, 480, 640, 480, ScaleMode::Fit), layout(1, 480, 640, 480, ScaleMode::Fit));
  EXPECT_EQ(layout(640, 480, 0, 480, ScaleMode::Stretch), layout(640, 480, 1, 480, ScaleMode::Stretch));
  EXPECT_EQ(layout(0, 0, 640, 480, ScaleMode::Fit), (Rect{0, 0, 1, 1}));
}

TEST(Layout, PointMapping) {
  Rect r{320, 60, 1280, 960};
  // The factor is 2, so client x 319 maps to (319 - 320) / 2 = -0.5, which must floor to -1.
  // Truncation would give 0 and merge the margin with the first frame column.
  EXPECT_EQ(to_frame(r, 640, 480, 319, 60), (Point{-1, 0}));
  EXPECT_EQ(to_frame(r, 640, 480, 321, 61), (Point{0, 0}));
  EXPECT_EQ(to_frame(r, 640, 480, 317, 57), (Point{-2, -2}));  // floor of -1.5
  EXPECT_EQ(to_frame(r, 640, 480, 1600, 1020), (Point{640, 480}));
  EXPECT_TRUE(inside(r, 320, 60));
  EXPECT_FALSE(inside(r, 1600, 100));
  EXPECT_EQ(frame_to_client(r, 640, 480, 1, 1), (Point{322, 62}));
  EXPECT_EQ(frame_to_client_last(r, 640, 480, 1, 1), (Point{323, 63}));
  EXPECT_EQ(frame_to_client(r, 640, 480, -1, -1), (Point{318, 58}));
  // Shrunk: a frame pixel may cover no whole client pixel; last never precedes first.
  Rect small{0, 0, 320, 240};
  EXPECT_EQ(frame_to_client(small, 640, 480, 1, 1), (Point{1, 1}));
  EXPECT_EQ(frame_to_client_last(small, 640, 480, 1, 1), (Point{1, 1}));
  EXPECT_EQ(view_to_frame(Rect{0, 12, 500, 375}, 320, 240, 100, 50, 0, 12), (Point{100, 50}));
  // 499 * 320 / 500 floors to 319 and (386 - 12) * 240 / 375 to 239; adding the origin (100, 50)
  // gives (419, 289).
  EXPECT_EQ(view_to_frame(Rect{0, 12, 500, 375}, 320, 240, 100, 50, 499, 386), (Point{419, 289}));
}

TEST(Layout, InitialClient) {
  EXPECT_EQ(initial_client(640, 480, 144, 1900, 1000, false), (Point{1280, 960}));
  EXPECT_EQ(initial_client(640, 480, 144, 1900, 1000, true), (Point{960, 720}));
  EXPECT_EQ(initial_client(640, 480, 144, 1000, 700, false), (Point{640, 480}));
  // 144 / 96 asks for 1.5 times, or 960 x 720. That is too tall for 700, so the height becomes 700
  // and the width 700 * 640 / 480 = 933.
  EXPECT_EQ(initial_client(640, 480, 144, 1000, 700, true), (Point{933, 700}));
  EXPECT_EQ(initial_client(640, 480, 96, 100, 100, false), (Point{640, 480}));
  EXPECT_EQ(initial_client(640, 480, 96, 100, 100, true), (Point{640, 480}));  // never below the frame
  EXPECT_EQ(initial_client(640, 480, 0, 2000, 2000, true), (Point{640, 480}));
  EXPECT_EQ(initial_client(640, 480, 288, 3000, 2000, false), (Point{1920, 1440}));
}

TEST(Layout, ShownMatchesLayoutAndBands) {
  std::vector<std::uint32_t> px{0x111111, 0x222222, 0x333333, 0x444444};
  Settings s;
  s.mode = ScaleMode::Integer;
  s.smooth = false;
  auto img = shown(px, 2, 2, 7, 5, s, false);
  ASSERT_EQ(img.size(), 35u);
  // 2x factor centred at (1, 0) in 7 x 5; the rest is black.
  std::vector<std::uint32_t> want(35, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) want[y * 7 + 1 + x] = px[(y / 2) * 2 + x / 2];
  EXPECT_EQ(img, want);
  EXPECT_EQ(shown(px, 2, 3, 7, 5, s, false), std::vector<std::uint32_t>(35, 0));  // too few pixels
}

}  // namespace
