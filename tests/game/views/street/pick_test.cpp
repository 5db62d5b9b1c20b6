#include <gtest/gtest.h>

#include "game/gfx/art.hpp"
#include "game/views/street/art_fx.hpp"
#include "game/views/street/street.hpp"
#include "support/street_world.hpp"

namespace {

using namespace game::views::street;
using sim::world::object::Class;

// A city of ground with two people, drawn in a window of w x h.
struct Picked {
  sim::world::World w = test_support::tile_world(8, 8);
  ObjId first = 0, second = 0;
  Street s;
  Picked(std::int32_t width, std::int32_t height) : s(Street::with_art(street_fx::art(), w, width, height)) {
    for (std::int32_t y = 0; y < 40; ++y)
      for (std::int32_t x = 0; x < 40; ++x) test_support::tile_at(w, x, y).base.path_words = {0};
    first = test_support::put(w, Class::Civilian, 20, 23, 7, 40, 48);
    second = test_support::put(w, Class::Civilian, 20, 23, 7, 44, 50);
    s.view.centre_on(23 * 96 + 48, 7 * 96 + 48, w);
    game::gfx::Frame f(width, height);
    s.render(f, game::gfx::Art{}, w);
  }
  // A point of the person's drawn box.
  std::pair<std::int32_t, std::int32_t> box(ObjId p) const {
    for (const auto& r : s.canvas.rects) {
      const Item& i = s.last.items[r.pick - 1];
      if (i.kind == 0 && s.last.objects.items[i.drawable].thing == Thing::obj(p)) return {r.x0 + 1, r.y0 + 1};
    }
    return {-1, -1};
  }
};

TEST(StreetPicking, ObjectsTilesAndTheFrontPerson) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1100, 800}}) {
    Picked p(w, h);
    EXPECT_EQ(p.s.canvas.pick_ids.empty(), w * h > 786432);
    const auto b = p.box(p.second);
    ASSERT_GE(b.first, 0);
    // The person drawn last of two overlapping boxes.
    EXPECT_EQ(p.s.person_at(b.first + 1, b.second + 1), p.second);
    const StreetPick o = p.s.pick(b.first + 1, b.second + 1);
    EXPECT_EQ(o.kind, StreetPick::Kind::Thing);
    EXPECT_EQ(p.s.pick(-1, 3), StreetPick{});
    // Right after a zoom change nothing answers until a frame is drawn.
    p.s.zoom_at(8, {}, w, h, w / 2, h / 2, p.w);
    EXPECT_FALSE(p.s.person_at(b.first + 1, b.second + 1));
    EXPECT_EQ(p.s.pick(b.first + 1, b.second + 1), StreetPick{});
  }
}

TEST(StreetPicking, ATileAnswersItsBlock) {
  Picked p(640, 480);
  Street& s = p.s;
  // Find the pixel drawn for tile (23, 7)'s ground in the last frame.
  for (std::int32_t y = 0; y < s.canvas.height; y += 3)
    for (std::int32_t x = 0; x < s.canvas.width; x += 3) {
      const StreetPick t = s.pick(x, y);
      if (t.kind == StreetPick::Kind::Tile && t.tx == 23 && t.ty == 7) {
        EXPECT_EQ(t.bx, 4);
        EXPECT_EQ(t.by, 1);
        return;
      }
    }
  ADD_FAILURE() << "tile (23, 7) not drawn";
}

TEST(StreetPicking, TransparentPixelsPassToWhatLiesBelow) {
  // A sprite with a hole over a tile: through the pick ids and through the
  // kept operations the hole answers the tile.
  for (bool ids : {true, false}) {
    Street s = Street::with_art(street_fx::art(), test_support::tile_world(1, 1), 64, 64);
    s.art.vehicles.sprites[0].pixels = {5, 0, 5, 5};
    s.art.vehicles.sprites[0].width = 2, s.art.vehicles.sprites[0].height = 2;
    s.canvas = Canvas::new_picture(64, 64, ids);
    s.last.items = {Item{}, Item{}};
    s.last.items[0].thing = Thing::tile(2, 3);
    s.last.items[1].thing = Thing::obj(9);
    s.last.items[1].drawable = 0;
    Drawable d;
    d.thing = Thing::obj(9);
    s.last.objects.items = {d};
    s.canvas.pick = 1;
    s.canvas.blit(1024, 32, 32, 0, 0, Src::piece(1));
    s.canvas.pick = 2;
    s.canvas.blit(4, 2, 2, 10, 10, Src::vehicle(0));
    s.canvas.flush(s.art);
    EXPECT_EQ(s.pick(10, 10).thing, Thing::obj(9)) << ids;
    EXPECT_EQ(s.pick(11, 10).kind, StreetPick::Kind::Tile) << ids;
    EXPECT_EQ(s.pick(11, 10).tx, 2);
  }
}

}  // namespace
