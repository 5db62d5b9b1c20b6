#include <gtest/gtest.h>

#include "game/views/street/art_fx.hpp"
#include "game/views/street/street.hpp"
#include "game/views/street/zoom.hpp"
#include "sim/week/access.hpp"
#include "support/street_world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace game::views::street;

struct Nav : ::testing::Test {
  sim::world::World w = test_support::tile_world(40, 32);
  game::gfx::Colours pal{};
  Street s = Street::with_art(street_fx::art(), w, 640, 480);
};

TEST(StreetZoomLadder, SizesAndSteps) {
  EXPECT_EQ(view_size(4, 640, 480), (std::pair{640, 480}));
  EXPECT_EQ(view_size(8, 640, 480), (std::pair{327, 243}));
  EXPECT_EQ(view_size(2, 640, 480), (std::pair{1287, 963}));
  EXPECT_EQ(view_size(1, 640, 480), (std::pair{2567, 1923}));
  struct Case {
    std::int32_t z, d, want;
  };
  for (const Case c : {Case{4, 1, 5}, {8, 1, 10}, {9, 1, 10}, {9, -1, 8}, {11, 1, 12}, {12, 1, 12}, {4, -1, 4},
                       {5, -1, 4}, {1, 1, 4}, {10, 1, 12}})
    EXPECT_EQ(zoom_step_fan(c.z, c.d), c.want) << c.z << " " << c.d;
}

TEST_F(Nav, ZoomKeepsThePointUnderTheMouse) {
  s.view.x = 1000;
  s.view.y = 0;  // its centre lies inside the city: no re-centring
  s.zoom_at(8, pal, 640, 480, 320, 240, w);
  EXPECT_EQ(s.view.x, 1160);
  EXPECT_EQ(s.anchor_x, 1);
  EXPECT_EQ(s.frame_offsets().ox, 2321);
  EXPECT_EQ(s.view.w, 327);
  ASSERT_TRUE(s.canvas.zoom);
  EXPECT_EQ(s.canvas.width, 327);
  EXPECT_EQ(s.canvas.zoom->width, 640);
  EXPECT_TRUE(s.last.items.empty());
  s.zoom_at(4, pal, 640, 480, 320, 240, w);
  EXPECT_EQ(s.view.x, 1000);
  EXPECT_FALSE(s.canvas.zoom);
  EXPECT_EQ(s.anchor_x, 0);
  // Levels are clamped; not-a-number and far points stay in range.
  s.zoom_at(40, pal, 640, 480, 0, 0, w);
  EXPECT_EQ(s.zoom, 12);
  s.zoom_at(-3, pal, 640, 480, 0x7FFFFFFF, 0x7FFFFFFF, w);
  EXPECT_EQ(s.zoom, 1);
  EXPECT_EQ(s.canvas.width, 2567);
  EXPECT_TRUE(s.canvas.pick_ids.empty());  // above 1024 x 768: picked by rectangles
}

TEST_F(Nav, RightDragCarriesWhatIsNotYetApplied) {
  s.area_x = 10, s.area_y = 20;
  s.zoom_at(8, pal, 640, 480, 320, 240, w);
  s.right_drag(true, 5, 30, w);  // outside: no drag
  EXPECT_FALSE(s.drag);
  s.right_drag(true, 100, 100, w);
  ASSERT_TRUE(s.drag);
  const auto x0 = s.view.x;
  s.right_drag(true, 101, 100, w);  // one window pixel at 2:1: nothing yet
  EXPECT_EQ(s.view.x, x0);
  s.right_drag(true, 102, 100, w);
  EXPECT_EQ(s.view.x, (x0 + 1) & ~3);  // moved by one, then rounded by the clamp
  s.right_drag(true, 2000, 100, w);    // outside, still dragging
  EXPECT_TRUE(s.drag);
  s.right_drag(false, 0, 0, w);
  EXPECT_FALSE(s.drag);
}

TEST_F(Nav, CentringClampingAndTheMirroredView) {
  StreetView v{0, 0, 640, 480, false};
  v.centre_on(-500, 100, w);
  EXPECT_EQ(v.centre_world().first, 0);
  EXPECT_EQ(v.x % 4, 0);
  v.x = 4001;
  const auto y = v.y;
  v.clamp(w);
  EXPECT_EQ(v.x, 4000);
  EXPECT_EQ(v.y, y);
  // No headquarters: the middle of the played game's city.
  s.centre_on_hq(w);
  EXPECT_EQ(s.view.centre_world(), (std::pair{9600, 7680}));
  // The flip keeps the centre.
  s.view.centre_on(3000, 5000, w);
  s.toggle_flip(w);
  EXPECT_TRUE(s.view.mirrored);
  EXPECT_EQ(s.view.centre_world(), (std::pair{3000, 5000}));
  s.toggle_flip(w);
  // The glide to a block, mirroring once it stands there.
  s.flip_click(320, 240);
  EXPECT_EQ(s.glide.state, 1);
  int steps = 0;
  while (s.auto_step()) ASSERT_LT(++steps, 200);
  EXPECT_TRUE(s.view.mirrored);
  EXPECT_EQ(s.glide.state, 2);
  const auto [a, b] = s.view.centre_world();
  EXPECT_EQ((a - 240) % 480, 0);
  EXPECT_EQ((b - 240) % 480, 0);
}

TEST_F(Nav, ConversionsToTheWindowThePlanAndTheEar) {
  s.area_x = 4, s.area_y = 45;
  s.update_offsets();
  EXPECT_EQ(s.to_screen(100, 50), (std::pair{104, 95}));
  EXPECT_EQ(s.client(104, 95), (std::pair{100, 50}));
  s.view.centre_on(9600, 7680, w);
  const auto [ox, oy] = s.to_plan(600, 400, w);
  EXPECT_EQ(ox, 9600 / 15 - 300);
  EXPECT_EQ(oy, 7680 / 15 - 200);
  // A small map is centred on the plan.
  auto tiny = test_support::tile_world(4, 4);
  EXPECT_EQ(s.to_plan(600, 400, tiny).first, (128 - 600) / 2);
  EXPECT_EQ(s.ear(), s.view);
  Street big = Street::with_art(street_fx::art(), w, 1280, 1024);
  const auto e = big.ear();
  EXPECT_EQ(e.w, 792);
  EXPECT_EQ(e.h, 551);
  EXPECT_EQ(e.x, big.view.x + (1280 - 792) / 2);
}

TEST(StreetHeadquarters, CentresOnTheGangOrTheMiddle) {
  auto w = test_support::tile_world(20, 10);
  // No gang slots at all: the middle of this city.
  Street s = Street::with_art(street_fx::art(), w, 640, 480);
  EXPECT_EQ(s.view.centre_world(), (std::pair{20 * 240, 10 * 240}));
  auto gang = world_fx::obj(sim::world::object::Class::Gang);
  const auto id = w.add_object(sim::world::object::Class::Gang, std::move(gang.data));
  w.gang_slots.resize(1);
  w.gang_slots[0].gang = id;
  w.player_gang = 3;  // clamped to the last slot
  auto& g = sim::week::gang_data_mut(w, 0);
  g.pos_2d0 = {12, 7, 10, static_cast<std::uint8_t>(-6)};
  s.centre_on_hq(w);
  EXPECT_EQ(s.view.centre_world(), (std::pair{12 * 96 + 10, 7 * 96 - 6}));
}

}  // namespace
