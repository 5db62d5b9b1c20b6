#include "game/views/street/balloons.hpp"

#include <gtest/gtest.h>

#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/views/street/art_fx.hpp"
#include "game/views/street/street.hpp"
#include "game/shell/names.hpp"
#include "sim/week/access.hpp"
#include "support/synth_install.hpp"
#include "support/street_world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace game::views::street;
using sim::world::object::Class;
namespace city = formats::save::city;

// An art set whose text font has glyphs of width 5 and 7 high for the
// codes used, so that texts have widths.
game::gfx::Art font_art() {
  game::gfx::Art a;
  a.text_font.resize(256);
  for (auto& g : a.text_font) g = street_fx::sprite(5, 7, 1, 0, 0);
  return a;
}

TEST(StreetBalloons, SizesFramesAndTheEightBitWrap) {
  const auto img = boxed(6, 5, BALLOON_FRAME);
  for (std::int32_t y = 0; y < 5; ++y)
    for (std::int32_t x = 0; x < 6; ++x) {
      const bool inside = y == 2 && (x == 2 || x == 3);
      EXPECT_EQ(img[std::size_t(y * 6 + x)], inside ? BALLOON_BACK : BALLOON_FRAME) << x << "," << y;
    }
  EXPECT_TRUE(boxed(0, 4, 1).empty());
  // Without names: only the frame, 6 x (2f + 6); without glyphs f is 12.
  auto w = test_support::tile_world(2, 2);
  const auto p = test_support::put(w, Class::Civilian, 20, 2, 2);
  const game::gfx::Art none;
  const Balloon b = make(none, w, p);
  EXPECT_EQ(b.w, 6);
  EXPECT_EQ(b.h, 30);
  EXPECT_EQ(line_height(font_art()), 7);
  const auto art = font_art();
  std::vector<std::uint8_t> image(256 * 20, BALLOON_BACK);
  text_into(image, 256, 20, art, 3, 3, "ab");
  EXPECT_EQ(image[3 * 256 + 3], BALLOON_TEXT);
}

TEST(StreetBalloons, ALineOf250PixelsOrMoreWrapsTheWidth) {
  // The installation's names in a font of glyphs 40 pixels wide: the
  // given name "First0_0" is 8 x 41 = 328 pixels.
  test_support::SuiteInstall in;
  game::shell::names::init(formats::GameDir::from_root(in.path()));
  ASSERT_TRUE(game::shell::names::all());
  auto w = test_support::tile_world(2, 2);
  const auto p = test_support::put(w, Class::Civilian, 20, 2, 2);
  auto* a = w.obj_mut(p).data.actor();
  a->face = 0, a->face_part = 0;
  a->bits_24.v[10] = 0, a->bits_24.v[11] = 0;
  EXPECT_EQ(names(w, p).first, "First0_0");
  game::gfx::Art wide;
  wide.text_font.resize(256);
  for (auto& g : wide.text_font) g = street_fx::sprite(40, 7, 1);
  const std::int32_t t = game::gfx::Frame::ctext_width(wide.current_font(), "First0_0");
  ASSERT_GE(t, 250);
  const Balloon b = make(wide, w, p);
  EXPECT_EQ(b.w, (t + 6) % 256);
  EXPECT_EQ(b.h, 2 * 7 + 6);
  EXPECT_EQ(b.pixels.size(), std::size_t(b.w) * std::size_t(b.h));
}

struct Labels : ::testing::Test {
  sim::world::World w = test_support::tile_world(2, 2);
  Labels() {
    for (std::string n : {"Bakery", "Bar", "Docks", "Casino", "Club", "Garage", "Hotel", "Mill", "Yard", "Bank"}) {
      formats::tables::economics::Business b;
      b.name = n;
      w.tables.economics.businesses.push_back(std::move(b));
    }
    w.game.economy.group_starts = {};
    w.game.economy.group_starts[1] = 2;  // kind 1
    w.game.economy.group_starts[3] = 4;  // kind 6
    auto g = world_fx::obj(Class::Gang);
    const auto gang = w.add_object(Class::Gang, std::move(g.data));
    w.gang_slots.resize(1);
    w.gang_slots[0].gang = gang;
    sim::week::gang_data_mut(w, 0).gang_index = 1;
    for (std::int32_t x = 5; x < 10; ++x)
      for (std::int32_t y = 0; y < 5; ++y) {
        auto& t = test_support::tile_at(w, x, y);
        t.kind = 1;
        t.body = city::body::Kind1{};
      }
  }
};

TEST_F(Labels, NamesLocationsTheGangKnows) {
  // The centre tile of a block whose building the gang does not know.
  EXPECT_EQ(label_text(w, 7, 2), "Unknown");
  EXPECT_EQ(label_text(w, 6, 2), "Docks");
  auto& centre = std::get<city::body::Kind1>(test_support::tile_at(w, 7, 2).body);
  centre.building.bits_28 = 1 << 1;  // gang 1 knows it
  EXPECT_EQ(label_text(w, 7, 2), "Docks");
  test_support::tile_at(w, 1, 1).kind = 12;
  EXPECT_EQ(label_text(w, 1, 1), "Alley");
  for (std::uint8_t k : {0, 4, 5, 11}) {
    test_support::tile_at(w, 1, 1).kind = k;
    EXPECT_EQ(label_text(w, 1, 1), "Unknown") << int(k);
  }
  test_support::tile_at(w, 1, 1).kind = 6;
  EXPECT_EQ(label_text(w, 1, 1), "Club");
  EXPECT_EQ(label_text(w, -1, 0), "Unknown");
  EXPECT_EQ(label_text(w, 10, 0), "Unknown");
}

TEST_F(Labels, EachKindsNameFromItsIndexAndItsBase) {
  // Rows named by their index; every base a different index.
  w.tables.economics.businesses.clear();
  for (int i = 0; i < 30; ++i) {
    formats::tables::economics::Business b;
    b.name = base::cat("R", i);
    w.tables.economics.businesses.push_back(std::move(b));
  }
  for (const char* n : {"I0", "I1", "I2"}) {
    formats::tables::economics::IllegalBusiness b;
    b.name = n;
    w.tables.illegal_businesses.push_back(std::move(b));
  }
  const std::uint32_t starts[8] = {0, 3, 0, 5, 7, 9, 12, 15};
  for (std::size_t i = 0; i < 8; ++i) w.game.economy.group_starts[i] = starts[i];
  city::body::Kind2 k2;
  k2.k2.business = 1;
  k2.building.bits_28 = 1 << 1;  // known to gang 1
  city::body::Kind3 k3;
  k3.k3.business = 6;
  city::body::Kind7 k7;
  k7.v_44[0] = 0x102;  // its byte is 2
  city::body::Kind8 k8;
  k8.business = 2;
  struct Case {
    std::uint8_t kind;
    city::TileBody body;
    std::string name;
  };
  const Case cases[] = {
      {1, city::body::Kind1{}, "R3"},  // the kind-1 base
      {2, k2, "I1"},                   // the illegal row of its index
      {3, k3, "R6"},                   // the row of its index byte
      {6, city::body::Kind0{}, "R5"},  // the kind-6 base
      {7, k7, "R11"},                  // the kind-7 base plus the byte
      {8, k8, "R14"},                  // the kind-8 base plus its byte
      {9, city::body::Kind0{}, "R15"},  // the kind-9 base
      {10, city::body::Kind0{}, "R7"},  // the kind-10 base
  };
  for (const Case& c : cases) {
    auto& t = test_support::tile_at(w, 1, 1);
    t.kind = c.kind;
    t.a = t.b = 1;  // a kind 3 or 9 tile is its own anchor
    t.body = c.body;
    EXPECT_EQ(label_text(w, 1, 1), c.name) << int(c.kind);
  }
}

TEST_F(Labels, BalloonsFollowTheirPeopleAndGoTogether) {
  auto art = font_art();
  Street s = Street::with_art(street_fx::art(), w, 640, 480);
  s.view.centre_on(5 * 96, 5 * 96, w);
  s.update_offsets();
  const auto front = test_support::put(w, Class::Civilian, 20, 3, 6);  // lower on the screen
  const auto back = test_support::put(w, Class::Civilian, 20, 3, 3);
  const auto same = test_support::put(w, Class::Civilian, 20, 3, 3);
  Balloons bs;
  const std::uint64_t now = SKEW.load() + 100000;
  bs.add(make(art, w, front), now);
  bs.add(make(art, w, back), now);
  bs.add(make(art, w, same), now);
  EXPECT_EQ(bs.until, now + 4000);
  game::gfx::Frame f(640, 480);
  bs.draw(f, art, w, s, now);
  ASSERT_EQ(bs.list.size(), 3u);
  // Ordered by height: the one lower on the screen is drawn last.
  EXPECT_EQ(bs.list[2].person, front);
  EXPECT_LE(bs.list[0].py, bs.list[2].py);
  // It hangs centred over the person, its bottom 40 pixels above his feet.
  const auto [fx, fy] = *feet(w, front);
  EXPECT_EQ(bs.list[2].py + bs.list[2].h, (fy - fx) / 2 - s.view.y - 88);
  // Dead people lose theirs; at 4000 ms past the last, all go.
  w.dead.insert(back);
  bs.draw(f, art, w, s, now + 4000);
  EXPECT_EQ(bs.list.size(), 2u);
  bs.show_label(art, w, s, 6, 2, 100, 100, now + 10);
  ASSERT_TRUE(bs.label);
  EXPECT_EQ(bs.label->h, 7 + 6);
  bs.draw(f, art, w, s, now + 4011);
  EXPECT_TRUE(bs.list.empty());
  EXPECT_FALSE(bs.label);
}

TEST_F(Labels, TheClockMovesWithTheSkew) {
  const std::uint64_t t0 = now_ms();
  SKEW.fetch_add(4001);
  EXPECT_GE(now_ms(), t0 + 4001);
}

TEST_F(Labels, MirroredBalloonsStillHangAbovePeople) {
  auto art = font_art();
  Street s = Street::with_art(street_fx::art(), w, 640, 480);
  s.toggle_flip(w);
  s.view.centre_on(5 * 96, 5 * 96, w);
  s.update_offsets();
  const auto p = test_support::put(w, Class::Civilian, 20, 5, 5);
  Balloons bs;
  const std::uint64_t now = now_ms();
  bs.add(make(art, w, p), now);
  game::gfx::Frame f(640, 480);
  bs.draw(f, art, w, s, now);
  const auto [fx, fy] = *feet(w, p);
  // The person's feet lie at view y - (fy - fx) / 2 - 144 in the mirrored picture.
  EXPECT_EQ(bs.list[0].py + bs.list[0].h, (fx - fy) / 2 + s.view.y - 184);
  EXPECT_LT(bs.list[0].py + bs.list[0].h, s.view.y - (fy - fx) / 2 - 144);
}

}  // namespace
