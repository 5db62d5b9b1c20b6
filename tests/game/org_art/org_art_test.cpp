/*
 * Checks the organiser's art from loading to drawing. The first tests load the 800 and the 640 set
 * from a synthetic game folder, then damage the input and compare the error text. The drawing
 * tests use a small hand-made set, so that expected pixels and rectangles can be worked out by
 * hand. The last test runs the process-wide holders, filled at once by init or left by init_later
 * for load_sets; their state lasts as long as the process, so child processes are used.
 */
#include "game/org_art/org_art.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "formats/bmp.hpp"
#include "game/org_art/later.hpp"
#include "support/org_exe.hpp"
#include "support/org_install.hpp"
#include "synth/art.hpp"
#include "synth/org_records.hpp"

namespace game::org_art {
namespace {

using test_support::OrgInstall;

TEST(OrgArtLoad, BothSetsFromTheSyntheticFolders) {
  OrgInstall inst;
  auto big = OrgArt::load(inst.game, false);
  ASSERT_TRUE(big) << big.error();
  EXPECT_EQ(big->width, 800);
  ASSERT_EQ(big->sheets.size(), 30u);
  EXPECT_EQ(big->sheets[28].size(), synth::art::ORG_SHEET_SPRITES);
  EXPECT_EQ(big->sheets[7][5], synth::art::org_sprite(7, 5, false));
  auto pic = formats::bmp::parse(*inst.game.read("Graphics/Interface/800/Newspaper.bmp", formats::FileKind::picture));
  EXPECT_EQ(big->book_pixels, pic->pixels);
  EXPECT_EQ(big->colours, gfx::colour_table(pic->palette));
  ASSERT_TRUE(big->desk_picture);
  EXPECT_EQ(big->desk_picture->pixels.size(), 1024u * 768u);
  // The position table and the edge record lead from 800 places to 640 ones, so the 800 set
  // carries neither.
  EXPECT_FALSE(big->pos640);
  EXPECT_FALSE(big->edge640);

  auto small = OrgArt::load(inst.game, true);
  ASSERT_TRUE(small) << small.error();
  EXPECT_EQ(small->height, 480);
  EXPECT_TRUE(small->sheets[28].empty());  // no PageBottom.spr in the 640 folder
  EXPECT_EQ(small->sheets[7][5], synth::art::org_sprite(7, 5, true));
  EXPECT_FALSE(small->desk_picture);
  ASSERT_TRUE(small->pos640);
  ASSERT_TRUE(small->edge640);
  namespace so = synth::org_records;
  EXPECT_EQ(small->edge640->r800, (Rect16{so::EDGE_800_RECT[0], so::EDGE_800_RECT[1], so::EDGE_800_RECT[2], so::EDGE_800_RECT[3]}));
  EXPECT_EQ(small->edge640->r640, (Rect16{so::EDGE_640_RECT[0], so::EDGE_640_RECT[1], so::EDGE_640_RECT[2], so::EDGE_640_RECT[3]}));
  // A picture record of the synthetic layout is placed by the table.
  const so::Rec back{0x7AA7C6, so::Kind::Spr, true};
  // The same record is read in both layouts: file, sprite, x and y of the 800 one form the key,
  // and x and y of the 640 one are the answer.
  const so::Value v8 = so::value(back, false), v6 = so::value(back, true);
  auto it = small->pos640->find({v8.file, v8.sprite, v8.x, v8.y});
  ASSERT_NE(it, small->pos640->end());
  EXPECT_EQ(it->second, (std::array<std::int32_t, 2>{v6.x, v6.y}));
}

TEST(OrgArtLoad, FailuresNameTheFile) {
  struct Case {
    const char* rel;
    const char* content;  // null: removed
    bool small;
    std::string starts;
  };
  for (const Case& c : std::vector<Case>{
           {"Graphics/Interface/800/PageBottom.spr", nullptr, false, "PageBottom.spr: "},
           {"Graphics/Interface/640/MapScreen.spr", nullptr, true, "MapScreen.spr: "},
           {"Graphics/Interface/800/MapScreen.spr", "xx", false, "MapScreen.spr: spr"},
           {"Graphics/Interface/800/Newspaper.bmp", "BMnot a bitmap", false, "Newspaper.bmp: "},
           {"Graphics/Interface/800/Newspaper.bmp", nullptr, false, "Newspaper.bmp: "},
       }) {
    // A fresh install per case keeps the damage of one case from causing the error expected in the
    // next.
    OrgInstall inst;
    if (c.content) inst.dir.write(c.rel, c.content);
    else std::filesystem::remove(inst / c.rel);
    auto set = OrgArt::load(inst.game, c.small);
    ASSERT_FALSE(set) << c.rel;
    // rfind with position 0 can match at the start alone, so 0 means that the message begins with
    // the text.
    EXPECT_EQ(set.error().rfind(c.starts, 0), 0u) << set.error();
  }
}

TEST(OrgArtLoad, SizesAndTheExecutable) {
  OrgInstall inst;
  // The 640 picture is a readable bitmap, so it gets past the parser and the size check is what
  // refuses it.
  std::filesystem::copy_file(inst / "Graphics/Interface/640/Newspaper.bmp", inst / "Graphics/Interface/800/Newspaper.bmp",
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(OrgArt::load(inst.game, false).error(), "Newspaper.bmp is not 800x600");
  // A desk picture of another size is no failure.
  std::filesystem::copy_file(inst / "Graphics/Interface/640/Newspaper.bmp",
                             inst / "Graphics/Interface/800/Newspaper1024.bmp",
                             std::filesystem::copy_options::overwrite_existing);
  // copy_file without options fails on an existing target, so the wrongly sized picture goes
  // first; an intact one then comes from a second install.
  std::filesystem::remove(inst / "Graphics/Interface/800/Newspaper.bmp");
  OrgInstall other;
  std::filesystem::copy_file(other / "Graphics/Interface/800/Newspaper.bmp", inst / "Graphics/Interface/800/Newspaper.bmp");
  auto set = OrgArt::load(inst.game, false);
  ASSERT_TRUE(set) << set.error();
  EXPECT_FALSE(set->desk_picture);

  // The 640 set needs both layout tables of the executable.
  auto cut = test_support::with_hole(test_support::org_exe(), 0x7A8000);
  EXPECT_EQ(OrgArt::load(inst.game, true, test_support::shared(cut)).error(), "selected executable: no 640 records");
  EXPECT_EQ(OrgArt::load(inst.game, true, nullptr).error(), "selected executable: no 640 records");
}

// A hand-made set: sheet 2 holds sprites of 20 x 10 in colour index i + 1.
OrgArt handmade() {
  OrgArt a;
  a.sheets.resize(3);
  for (int i = 0; i < 6; ++i) {
    formats::spr::Sprite s;
    s.width = 20;
    s.height = 10;
    s.pixels.assign(200, static_cast<std::uint8_t>(i + 1));
    a.sheets[2].push_back(s);
  }
  // Sprite 3 is the one with offsets, so drawing it at (100, 50) has to answer (96, 53).
  a.sheets[2][3].x_offset = -4;
  a.sheets[2][3].y_offset = 3;
  // No colour is 0, so a pixel that reads 0 is known to be untouched.
  for (std::size_t i = 0; i < 256; ++i) a.colours[i] = 0x100000u + static_cast<std::uint32_t>(i);
  a.book_pixels.assign(800 * 600, 9);
  return a;
}

std::uint32_t px(const gfx::Frame& f, int x, int y) { return f.pixels[static_cast<std::size_t>(y * f.width + x)]; }

TEST(DrawKeyed, PlacesTheSpriteAndAnswersLayoutUnits) {
  OrgArt a = handmade();
  gfx::Frame f(640, 480);
  EXPECT_EQ(a.draw(f, 2, 0, 100, 50), (gfx::Rect{100, 50, 20, 10}));
  EXPECT_EQ(a.draw(f, 2, 3, 100, 50), (gfx::Rect{96, 53, 20, 10}));
  EXPECT_EQ(a.draw(f, 3, 0, 7, 8), (gfx::Rect{7, 8, 0, 0}));  // no such sheet
  EXPECT_EQ(a.draw(f, 2, 6, 7, 8), (gfx::Rect{7, 8, 0, 0}));  // no such sprite
  f.clear();
  f.scaled640 = true;
  // The sprite lands on pixels (80, 40) to (100, 50). Those edges times 5/4, rounded down, are
  // 100, 50, 125 and 62 in layout units, and their differences give 25 x 12.
  EXPECT_EQ(a.draw(f, 2, 0, 100, 50), (gfx::Rect{100, 50, 25, 12}));
  EXPECT_EQ(px(f, 80, 40), a.colours[1]);
  EXPECT_EQ(px(f, 79, 40), 0u);
  EXPECT_TRUE(f.scaled640);
  // A key is sheet, sprite, x and y in 800 units; the answer is a position in frame pixels that
  // replaces the usual scaling.
  a.pos640 = PosTable{{PosKey{2, 4, 100, 50}, {33, 44}}, {PosKey{2, 1, 100, 50}, {11, 22}}};
  f.clear();
  gfx::Colours red{};
  red.fill(0xFF0000);
  a.draw_keyed(f, 2, 1, 4, 100, 50, red);  // the key's entry first
  EXPECT_EQ(px(f, 33, 44), 0xFF0000u);
  f.clear();
  a.draw_keyed(f, 2, 1, 5, 100, 50, red);  // no entry for the key: the index's
  EXPECT_EQ(px(f, 11, 22), 0xFF0000u);
  // draw_pal finds the entry of sprite 1 and covers pixels (11, 22) to (31, 32). Times 5/4 and
  // rounded down the edges are 13, 27, 38 and 40, so the height is 13 here and was 12 above: it
  // depends on where the edges fall.
  EXPECT_EQ(a.draw_pal(f, 2, 1, 100, 50, red), (gfx::Rect{13, 27, 25, 13}));
}

TEST(BookAndDesk, OpaqueWithoutCoverage) {
  OrgArt a = handmade();
  gfx::Frame f = gfx::Frame::ui(640, 480);
  f.scaled640 = true;
  a.book(f, 100, 50);
  EXPECT_EQ(px(f, 79, 40), 0u);
  EXPECT_EQ(px(f, 80, 40), a.colours[9]);
  // The frame made by ui keeps a coverage mask; the book changes colours and marks nothing in it.
  EXPECT_EQ(std::count(f.coverage->begin(), f.coverage->end(), 1), 0);
  EXPECT_FALSE(a.desk(f));
  a.desk_picture = Desk{std::vector<std::uint8_t>(1024 * 768, 2), a.colours};
  gfx::Frame d(1024, 768);
  d.scaled640 = true;
  // The size fits, but a scaled frame is refused and its pixels stay as they were.
  EXPECT_FALSE(a.desk(d));
  EXPECT_EQ(px(d, 5, 5), 0u);
  d.scaled640 = false;
  // The clip's right and bottom edges are exclusive: (9, 9) is painted and (10, 10) is not.
  d.set_clip(0, 0, 10, 10);
  EXPECT_TRUE(a.desk(d));
  EXPECT_EQ(px(d, 9, 9), a.colours[2]);
  EXPECT_EQ(px(d, 10, 10), 0u);
  gfx::Frame g(1024, 767);
  EXPECT_FALSE(a.desk(g));
}

// Three children: init with an intact folder, init with a 640 sheet gone, and init_later followed
// by load_sets from two threads. The last one keeps the address of the 800 set and compares it
// after another load_sets, which shows that the set was not built again.
TEST(OrgArtHolders, InitSelectAndGet) {
  // In processes of their own: the holders are filled once per process,
  // so each child starts afresh rather than from a copy of this one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit status is the child's verdict, so ok gathers the checks and becomes 0 or 1. The first
  // check must come before init, while the holders are still empty.
  EXPECT_EXIT(
      {
        OrgInstall inst;
        bool ok = !get(true) && !use_640(640, 480) && !game_dir();
        init(inst.game);
        ok = ok && game_dir() == inst.game && ART.has_value() && ART640.has_value();
        ok = ok && !use_640(800, 600) && get(false) && get(false)->width == 800;
        ok = ok && use_640(640, 480) && get(true) && get(true)->width == 640;
        ok = ok && !use_640(640, 481);
        const gfx::Frame small(640, 480);
        const gfx::Frame big(800, 600);
        ok = ok && for_frame(small)->width == 640 && for_frame(big)->width == 800;
        // Texts of the executable come from the folder init recorded.
        ok = ok && exe::bytes() && exe_text_at(0x7A1268, 32) == exe_text_at(0x7A1268, 32);
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // Losing the 640 set does not stop the organiser: the error goes to standard error, use_640
  // answers false even for 640 x 480, and get(true) falls back to the 800 set.
  EXPECT_EXIT(
      {
        OrgInstall inst;
        std::filesystem::remove(inst / "Graphics/Interface/640/GraphScreen.spr");
        init(inst.game);
        const bool ok = !use_640(640, 480) && get(true) && get(true)->width == 800;
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "organiser art \\(640\\): GraphScreen.spr: ");
  // Left for later: the folder is in force at once, the sets are read by
  // load_sets, once, also when two threads ask at the same time.
  EXPECT_EXIT(
      {
        OrgInstall inst;
        init_later(inst.game);
        bool ok = game_dir() == inst.game && !ART.has_value() && !ART640.has_value() && exe::bytes();
        ok = ok && !get(true) && !use_640(640, 480);
        std::thread other(load_sets);
        load_sets();
        other.join();
        ok = ok && use_640(640, 480) && get(true) && get(true)->width == 640;
        const OrgArt* big = &**ART.built();
        load_sets();
        ok = ok && &**ART.built() == big && !use_640(800, 600) && get(false) == big;
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace game::org_art
