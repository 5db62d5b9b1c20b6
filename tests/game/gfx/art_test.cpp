/*
 * Loads the shared art from temporary game folders and checks which files are needed, what a
 * broken one does and how the data is cut up. MinimalArt writes just the required files, filled so
 * that a byte tells which tile or palette entry it came from; the tests then remove, shorten or
 * add files and load again. A required file that fails ends the load with an error text, while a
 * broken optional sheet is left empty. The last test loads a complete synthetic installation
 * instead.
 */
#include "game/gfx/art.hpp"

#include <gtest/gtest.h>

#include "game/gfx/gang_colour.hpp"
#include "sim/news/message_log.hpp"
#include "support/bytes.hpp"
#include "support/scoped.hpp"
#include "support/synth_install.hpp"
#include "synth/art.hpp"

namespace game::gfx {
namespace {

// Entry i is (i, 2i mod 256, 7), so a colour can be checked from its index alone: entry 200 is
// 200, 400 - 256 = 144 and 7, or 0xC89007.
std::string palette_text(int n) {
  std::string t = "JASC-PAL\r\n0100\r\n" + std::to_string(n) + "\r\n";
  for (int i = 0; i < n; ++i) t += std::to_string(i) + " " + std::to_string(2 * i % 256) + " 7\r\n";
  return t;
}

// Tile t is 1024 bytes of the value t, which shows whether tiles were cut at the right places and
// kept in order. With counted set, a 32-bit little-endian count stands in front, as the border
// tiles need it.
fx::Bytes tiles(std::size_t count, bool counted) {
  fx::LeBytes b;
  if (counted) b.u32(static_cast<std::uint32_t>(count));
  for (std::size_t t = 0; t < count; ++t) b.fill(1024, static_cast<std::uint8_t>(t));
  return b;
}

// The required files of the shared art and nothing else.
struct MinimalArt {
  // The folder is declared before game because from_root takes its path, and members are set up in
  // the order of declaration. The files are written after both, and Art::load reads them later
  // still.
  test_support::TempDir dir;
  formats::GameDir game = formats::GameDir::from_root(dir.path());
  MinimalArt() {
    dir.write("Graphics/game.pal", palette_text(256));
    dir.write("Graphics/Map Graphics/maptiles.tyl", tiles(100, false));
    dir.write("Graphics/Map Graphics/EcoOverlay.tyl", tiles(50, false));
    dir.write("Graphics/Map Graphics/lowborders.tyl", tiles(3, true));
    dir.write("Graphics/Dots.spr", synth::art::spr_file(synth::art::text_font()));
    dir.write("Graphics/TextFont.spr", synth::art::spr_file(synth::art::text_font()));
  }
};

TEST(ArtLoad, RequiredFilesAloneAreEnough) {
  MinimalArt m;
  auto art = Art::load(m.game);
  ASSERT_TRUE(art) << art.error();
  // The file holds 100 tiles, of which the first 71 are kept; tile 70, checked below, is the last
  // of them.
  EXPECT_EQ(art->map_tiles.size(), 71u);
  EXPECT_EQ(art->eco_tiles.size(), 50u);
  EXPECT_EQ(art->border_tiles.size(), 3u);
  EXPECT_EQ(art->map_tiles[70], std::vector<std::uint8_t>(1024, 70));
  EXPECT_EQ(art->text_font.size(), 256u);
  EXPECT_TRUE(art->window_icons.empty());
  EXPECT_TRUE(art->font800.empty());
  EXPECT_TRUE(art->sp_fonts[2].empty());
  EXPECT_EQ(art->colours[3], 0x030607u);
  EXPECT_EQ(art->colours[200], 0xC89007u);
  EXPECT_FALSE(art->ink);
  // The larger font is not among the required files, so the switch to it must stay off.
  EXPECT_FALSE(art->use_font800);
}

TEST(ArtLoad, ShortPaletteLeavesTheRestBlack) {
  MinimalArt m;
  // Replaces the full palette of the fixture with one of 16 entries, numbered 0 to 15.
  m.dir.write("Graphics/game.pal", palette_text(16));
  auto art = Art::load(m.game);
  ASSERT_TRUE(art) << art.error();
  EXPECT_EQ(art->colours[15], 0x0F1E07u);
  for (std::size_t i = 16; i < 256; ++i) EXPECT_EQ(art->colours[i], 0u);
}

TEST(ArtLoad, FailuresNameTheFile) {
  struct Case {
    const char* rel;
    std::string content;  // empty: the file is removed
    std::string starts;
  };
  // The length is given because the bytes contain zeros, at which a plain literal would end.
  const std::string broken_spr("\x05\x00\x00\x00", 4);  // five sprites, no table
  for (const Case& c : std::vector<Case>{
           {"Graphics/Dots.spr", "", "Graphics/Dots.spr: "},
           {"Graphics/game.pal", "", "Graphics/game.pal: "},
           {"Graphics/game.pal", "not a palette", "Graphics/game.pal: invalid data: palette"},
           {"Graphics/Map Graphics/lowborders.tyl", "", "Graphics/Map Graphics/lowborders.tyl: "},
           {"Graphics/Map Graphics/maptiles.tyl", "abc", "Graphics/Map Graphics/maptiles.tyl: invalid data: tyl"},
           {"Graphics/Map Graphics/lowborders.tyl", "ab", "Graphics/Map Graphics/lowborders.tyl: tyl: need 4"},
           {"Graphics/Dots.spr", "xy", "Graphics/Dots.spr: spr: need 4 bytes, have 2"},
           {"Graphics/TextFont.spr", broken_spr, "Graphics/TextFont.spr: spr table: need"},
       }) {
    MinimalArt m;
    // The fixture has already written a good file at this place, so a missing file has to be made
    // by removing it.
    if (c.content.empty()) std::filesystem::remove(m.dir / c.rel);
    else m.dir.write(c.rel, c.content);
    auto art = Art::load(m.game);
    ASSERT_FALSE(art) << c.rel;
    // rfind from position 0 can only match at the start, which makes this a test of the prefix;
    // the rest of the text may vary.
    EXPECT_EQ(art.error().rfind(c.starts, 0), 0u) << art.error();
    if (c.content.empty()) {
      // For a missing file the text also has the full path, so that the user sees which folder was
      // searched.
      EXPECT_NE(art.error().find((m.dir / c.rel).string()), std::string::npos) << art.error();
    }
  }
}

TEST(ArtLoad, BrokenOptionalSheetsAreEmpty) {
  MinimalArt m;
  // A count of nine sprites with no table after it. The same damage in a required sheet fails the
  // load.
  m.dir.write("Graphics/Buttons.spr", std::string("\x09\x00\x00\x00", 4));
  // A good optional sheet next to the broken one: the failure of one must not empty the other.
  m.dir.write("Graphics/TooltipFont.spr", synth::art::spr_file(synth::art::text_font()));
  auto art = Art::load(m.game);
  ASSERT_TRUE(art) << art.error();
  EXPECT_TRUE(art->buttons.empty());
  EXPECT_EQ(art->tooltip_font.size(), 256u);
}

TEST(ArtLoad, PublishesTheFanInksOnceEvenWhenLoadingFails) {
  // In a process of its own: the inks are set once per process, so the
  // child starts afresh rather than from a copy of this one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The first load fails on Dots.spr but has read the palette, so the inks must be out already.
  // The expected value packs the ink indices for 4 to 7 into four bytes, 4 in the lowest, from the
  // same colours as palette_text(256). The second load meets a different palette and must not
  // change them. The child reports through its exit status, and want != 0 keeps an empty value
  // from passing.
  EXPECT_EXIT(
      {
        MinimalArt m;
        std::filesystem::remove(m.dir / "Graphics/Dots.spr");
        const bool failed = !Art::load(m.game);
        Colours c{};
        for (std::size_t i = 0; i < c.size(); ++i) c[i] = static_cast<std::uint32_t>(i) << 16 | (2 * i % 256) << 8 | 7;
        std::uint32_t want = 0;
        for (std::uint8_t s = 4; s <= 7; ++s)
          want |= std::uint32_t{*gfx::gang_colour::ink_index(c, gfx::gang_colour::BASE_INKS, s)} << (8 * (s - 4));
        m.dir.write("Graphics/game.pal", palette_text(4));
        const bool second = Art::load(m.game).has_value() == false;  // Dots.spr is still missing
        std::exit(failed && second && sim::news::message_log::fan_inks() == want && want != 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

using SynthArt = test_support::InstallSuite<struct SynthArtTag>;

TEST_F(SynthArt, LoadsEveryFile) {
  auto art = Art::load(formats::GameDir::from_root(dir_->path()));
  ASSERT_TRUE(art) << art.error();
  EXPECT_EQ(art->map_tiles.size(), 71u);  // a plan piece for every block kind a city uses
  EXPECT_EQ(art->text_font, synth::art::text_font());
  // Includes the sheets that MinimalArt goes without, so a wrong path for an optional file, which
  // would only leave it empty, shows up here.
  for (const Sprites* s : {&art->dots, &art->font800, &art->tooltip_font, &art->sp_fonts[0], &art->sp_fonts[1],
                           &art->sp_fonts[2], &art->building_window, &art->sprites, &art->buttons, &art->window_icons})
    EXPECT_FALSE(s->empty());
  EXPECT_EQ(art->colours[1], 0x101018u);
}

}  // namespace
}  // namespace game::gfx
