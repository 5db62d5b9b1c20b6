/*
 * Checks the rooftop view's art loading, its layered drawing and the colours of single plots. The
 * art is loaded once from a synthetic installation and shared, while each drawing test has its own
 * session, palette and frame. Expected pixels are taken from the loaded art through the palette,
 * or from a second frame composed by hand, so the tests do not depend on what the tiles look like.
 * Times are passed in as numbers, which makes expiry and blinking exact.
 */
#include <gtest/gtest.h>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/overlays.hpp"
#include "game/views/plan/plan.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "game/views/rooftop/art.hpp"
#include "game/views/rooftop/roof.hpp"
#include "sim/map/plan_overlay.hpp"
#include "support/synth_install.hpp"

namespace {

using namespace game::views::rooftop;

// The synthetic installation's rooftop art, read once for the process.
const RoofArt& roof_art() {
  // The static keeps the installation's directory in place until the process ends. Later calls run
  // init again, which leaves the loaded art as it is.
  static test_support::SuiteInstall in;
  init(formats::GameDir::from_root(in.path()));
  return *art();
}

std::uint32_t at(const game::gfx::Frame& f, std::int32_t x, std::int32_t y) {
  return f.pixels[std::size_t(y) * std::size_t(f.width) + std::size_t(x)];
}

struct RoofDraw : ::testing::Test {
  game::gfx::Art art;
  game::session::Session s;
  game::gfx::Frame f{440, 360};
  void SetUp() override {
    // Gives each palette index a different colour, so a pixel identifies the index it was drawn
    // with.
    for (std::size_t i = 0; i < 256; ++i) art.colours[i] = std::uint32_t(i * 0x010203);
    ASSERT_FALSE(roof_art().roofs.empty());
  }
  // The colour a 20-pixel tile's first pixel takes.
  std::uint32_t piece(const std::vector<std::uint8_t>& px) const { return art.colours[px[0]]; }
};

TEST(RoofArtLoad, PairsOfTheRoofSetAndBothSheets) {
  const RoofArt& a = roof_art();
  EXPECT_EQ(a.roofs.size(), a.keyed_roofs.size());
  EXPECT_EQ(a.roofs.size(), 23u);  // 46 tiles
  EXPECT_EQ(a.borders.size(), 16u);
  // The bounds guarantee that sprite index 38 exists here and index 118 in the vehicle sheet.
  EXPECT_GT(a.hq_sprites.size(), 38u);
  EXPECT_GT(a.vehicle_sprites.size(), 118u);
  EXPECT_FALSE(a.location_roof.empty());
  // A second init changes nothing.
  init(formats::GameDir::from_root("/nonexistent"));
  EXPECT_EQ(art(), &a);
}

TEST(RoofArtLoad, ARoofSetNotOfWholeTilesGivesNoArt) {
  test_support::TempDir dir;
  test_support::SuiteInstall in;
  // Works on a copy, because the files are cut and deleted below. `load` returns its result
  // directly, apart from the shared art.
  std::filesystem::copy(in.path(), dir.path(), std::filesystem::copy_options::recursive);
  const auto roofs = dir.path() / "Graphics/Map Graphics/mediumroofs.tyl";
  // One byte less leaves the last tile incomplete, and the whole load is refused rather than just
  // that tile.
  std::filesystem::resize_file(roofs, std::filesystem::file_size(roofs) - 1);
  EXPECT_FALSE(load(formats::GameDir::from_root(dir.path())));
  // A missing sprite sheet is milder than a broken roof set: its list stays empty and the rest
  // still loads. The roof set has to be restored first for that to show.
  std::filesystem::remove(dir.path() / "Graphics/Headquarters.spr");
  std::filesystem::copy_file(in.path() / "Graphics/Map Graphics/mediumroofs.tyl", roofs,
                             std::filesystem::copy_options::overwrite_existing);
  const auto a = load(formats::GameDir::from_root(dir.path()));
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->hq_sprites.empty());
  EXPECT_FALSE(a->vehicle_sprites.empty());
}

TEST_F(RoofDraw, TheRingOnFortyAndFortyOneBlocks) {
  const RoofArt& a = roof_art();
  for (std::int32_t bw : {40, 41}) {
    SCOPED_TRACE(bw);
    s.world = test_support::tile_world(bw, 32);
    Roof r = Roof::make(0, 0, 440, 360, bw, 32);
    // A block is five tiles wide, so the ring's right column is 40 * 5 = 200 or 41 * 5 = 205, and
    // its bottom row is 32 * 5 = 160. Starting one tile earlier puts the last map tile at the top
    // left and the ring one tile further on.
    const std::int32_t ring_x = bw == 40 ? 200 : 205, ring_y = 160;
    // The bottom-right corner of the ring in the view's top-left tile.
    r.origin_x = (ring_x - 1) * 20, r.origin_y = (ring_y - 1) * 20;
    f = game::gfx::Frame(440, 360);
    draw_layers(r, f, art, s, 0, game::views::plan::Layers{}, 0);
    EXPECT_EQ(at(f, 20, 0), piece(a.borders[1])) << "right edge";
    EXPECT_EQ(at(f, 0, 20), piece(a.borders[3])) << "bottom edge";
    EXPECT_EQ(at(f, 20, 20), piece(a.borders[7])) << "corner";
    EXPECT_EQ(at(f, 40, 40), art.colours[0]);
    // Left of the map: piece 0 in column -1, fills further left.
    r.origin_x = -40, r.origin_y = 0;
    f = game::gfx::Frame(440, 360);
    draw_layers(r, f, art, s, 0, game::views::plan::Layers{}, 0);
    EXPECT_EQ(at(f, 20, 0), piece(a.borders[0]));
    EXPECT_EQ(at(f, 0, 0), art.colours[0]);
  }
}

TEST_F(RoofDraw, ListColoursAndTimedItems) {
  const RoofArt& a = roof_art();
  s.world = test_support::tile_world(4, 4);
  Roof r = Roof::make(0, 0, 440, 360, 4, 4);
  game::views::plan::Layers l;
  l.highlight = {{0, 0}};
  // Tiles 2 and 3 are each in two lists, to show which list wins.
  l.secondary = {{1, 0}, {2, 0}};
  l.area = {{2, 0}, {3, 0}};
  l.inner = {{3, 0}};
  // The selection is not empty but holds none of the tiles looked at, which keeps the inner colour
  // off tile 3.
  l.selected = {{5, 5}};
  draw_layers(r, f, art, s, 0, l, 0);
  // Finds the first transparent pixel of the keyed roof and compares the frame there. Index i is
  // column i % 20 and row i / 20, so 45 is (5, 2). A roof without transparent pixels hides the
  // list colour, and then its own first pixel is compared.
  auto shown = [&](std::int32_t tx, std::uint8_t c) {
    // Where the keyed roof is transparent the list colour shows.
    const auto& k = a.keyed_roofs[0];
    for (std::size_t i = 0; i < k.size(); ++i)
      if (k[i] == 0) return at(f, tx * 20 + std::int32_t(i % 20), std::int32_t(i / 20)) == art.colours[c];
    return at(f, tx * 20, 0) == art.colours[k[0]];
  };
  EXPECT_TRUE(shown(0, 188));
  EXPECT_TRUE(shown(1, 174));
  EXPECT_TRUE(shown(2, 174));  // secondary before area
  EXPECT_TRUE(shown(3, 214));  // not selected: no inner colour
  EXPECT_EQ(at(f, 4 * 20, 0), piece(a.roofs[0]));
  // A label whose expiry is now is drawn; a mark whose expiry is now is not.
  r.label = Label{"", 1, 1, 100, 40, 40, 20, 18};
  // Label and mark both expire at 100, so one frame at 100 shows the difference between their
  // rules.
  r.mark = Mark{1, 200, 200, 260, 260, 100};
  f = game::gfx::Frame(440, 360);
  draw_layers(r, f, art, s, 0, game::views::plan::Layers{}, 100);
  EXPECT_EQ(at(f, 40, 40), art.colours[213]);
  EXPECT_EQ(at(f, 45, 45), art.colours[253]);
  // 100 / 400 is even as well, so the mark is missing here because it has expired, not because it
  // blinks.
  EXPECT_NE(at(f, 200, 200), art.colours[177]);
  f = game::gfx::Frame(440, 360);
  draw_layers(r, f, art, s, 0, game::views::plan::Layers{}, 99);
  EXPECT_EQ(at(f, 200, 200), art.colours[177]);  // 99 / 400 is even
}

TEST_F(RoofDraw, EventsOverlayMarksByTheTilesFlagBits) {
  const RoofArt& a = roof_art();
  ASSERT_GT(a.hq_sprites.size(), 7u);
  s.world = test_support::tile_world(4, 4);
  const Roof r = Roof::make(0, 0, 440, 360, 4, 4);
  // The frame with tile (1, 1)'s flag byte set, events overlay on.
  const auto drawn = [&](std::uint8_t hot_spots) {
    test_support::tile_at(s.world, 1, 1).base.hot_spots = hot_spots;
    game::gfx::Frame g(440, 360);
    draw_layers(r, g, art, s, 0x40, game::views::plan::Layers{}, 0);
    return g.pixels;
  };
  // The plain frame with hq sprite n drawn over the tile's corner.
  const auto marked = [&](std::int64_t n) {
    test_support::tile_at(s.world, 1, 1).base.hot_spots = 0;
    game::gfx::Frame g(440, 360);
    draw_layers(r, g, art, s, 0x40, game::views::plan::Layers{}, 0);
    // Tiles are 20 pixels wide, so tile (1, 1) starts at (20, 20). A negative n keeps the frame
    // plain, for flags that draw nothing.
    if (n >= 0) g.sprite(art.colours, a.hq_sprites[std::size_t(n)], 20, 20);
    return g.pixels;
  };
  // Neighbouring sprites must look different, or drawing the wrong one would still compare equal.
  for (std::int64_t n = 4; n <= 7; ++n) ASSERT_NE(marked(n), marked(n == 7 ? 4 : n + 1)) << n;
  ASSERT_NE(marked(4), marked(-1));
  struct Case {
    std::uint8_t hot_spots;
    std::int64_t sprite;
  };
  // When several flags are set, 0x02 wins, then 0x01, 0x04 and 0x40. 0x47 holds all four and gives
  // sprite 7, while 0x44 gives 5. The bits 0x08 and 0x80 draw nothing.
  for (const Case& c : {Case{2, 7}, Case{3, 7}, Case{0x47, 7}, Case{1, 6}, Case{5, 6}, Case{0x41, 6}, Case{4, 5},
                        Case{0x44, 5}, Case{0x40, 4}, Case{0, -1}, Case{8, -1}, Case{0x88, -1}}) {
    // The cast makes the byte print as a number, as a stream would write it as a character.
    EXPECT_EQ(drawn(c.hot_spots), marked(c.sprite)) << "hot_spots 0x" << std::hex << int(c.hot_spots);
  }
}

TEST(RoofPlots, SecurityAndHostilityNeedAGangIndexBelowFour) {
  using game::views::plan::CLASS_INKS;
  sim::map::plan_overlay::LotOverlay lot;
  // Guards are halved and attitude is divided by 32: 6 gives ink 3 and 64 gives ink 2.
  lot.kind = 3, lot.known_by = 0xFF, lot.guards = 6, lot.attitude = 64, lot.controlled = true;
  lot.true_type = 5, lot.shown_type = 5, lot.viewer_controls = true;
  EXPECT_EQ(plot_colour(3, lot, 2, 0, -1), CLASS_INKS[3]);
  EXPECT_EQ(plot_colour(4, lot, 2, 0, -1), CLASS_INKS[2]);
  // known_by is 0xFF, so bits 4 and 7 are set too and the missing colour comes from the index
  // limit, not from lack of knowledge.
  for (std::uint32_t b : {4u, 7u}) {
    SCOPED_TRACE(b);
    EXPECT_EQ(plot_colour(3, lot, b, 0, -1), std::nullopt);
    EXPECT_EQ(plot_colour(4, lot, b, 0, -1), std::nullopt);
    EXPECT_EQ(plot_colour(7, lot, b, 0, -1), 8);  // controlled and types still colour
    EXPECT_EQ(plot_colour(8, lot, b, 0, 5), 8);
  }
  // 0xFB is 1111 1011 in binary, with bit 2 clear.
  lot.known_by = 0xFB;  // gang 2 does not know it
  EXPECT_EQ(plot_colour(3, lot, 2, 0, -1), std::nullopt);
  lot.kind = 0;  // an empty plot
  EXPECT_EQ(plot_colour(7, lot, 2, 0, -1), std::nullopt);
}

}  // namespace
