/*
 * Tests the pictures shown while goods are dragged, from the records in a synthetic program image
 * to the pixels. Loading yields the whole table or nothing; a drag code is turned into a picture
 * number, the number into a record, and the record of the current layout into a sprite. The last
 * test fills in a table by hand, so that drawing is checked apart from loading.
 */
#include "game/organiser/people/drag_pictures.hpp"

#include <gtest/gtest.h>

#include "game/gfx/frame.hpp"
#include "game/organiser/base/compose.hpp"
#include "people_fx.hpp"
#include "support/org_exe.hpp"
#include "synth/org_records.hpp"

namespace game::organiser::people {
namespace {

// Gives the x the synthetic image holds for the record at `va`; `twin` picks the 640 layout's
// value.
std::int32_t synth_x(std::uint32_t va, bool twin) {
  return synth::org_records::value({va, synth::org_records::Kind::Btn, true}, twin).x;
}

TEST(DragPictures, ReadsNumbersAndZoneColumns) {
  const synth::PeImage img = test_support::org_exe();
  const std::optional<Pics> p = Pics::load(img.bytes);
  ASSERT_TRUE(p);
  // Numbers go up by 2 and the two sides follow on: the holder's weapons run from 233 to 243, the
  // stock's from 245 to 255.
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(Pics::number(p->lt_weapons[k]), 233 + 2 * k);
    EXPECT_EQ(Pics::number(p->stock_weapons[k]), 245 + 2 * k);
  }
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(Pics::number(p->lt_vehicles[k]), 233 + 2 * k);
    EXPECT_EQ(Pics::number(p->stock_vehicles[k]), 245 + 2 * k);
  }
  // Sheet and first sprite are the picture records' own.
  const auto pic = synth::org_records::value({0x7AE6E0 + 0x3E, synth::org_records::Kind::Spr, true}, false);
  EXPECT_EQ(p->lt_weapons[2].r800.file, pic.file);
  EXPECT_EQ(p->lt_weapons[2].r800.sprites[0], pic.sprite);
  const std::array<std::uint32_t, 3> cols = {0x7AA7B0 + 0x660, 0x7AB000, 0x7AB000 + 0xEE};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(p->zones800[i], synth_x(cols[i], false));
    EXPECT_EQ(p->zones640[i], synth_x(cols[i], true));
  }
}

// A caller can thus rely on a loaded table having each picture and column, with no check per
// record. An empty image gives no table either.
TEST(DragPictures, OneUnreadableRecordDropsTheWholeTable) {
  const synth::PeImage img = test_support::org_exe();
  // The last holder-side weapon picture, the first stock vehicle picture,
  // the last column: each alone leaves the table absent.
  for (std::uint32_t va : {0x7AE6E0u + 0x92, 0x7AE410u + 0x1F2, 0x7AB000u + 0xEE}) {
    SCOPED_TRACE(va);
    EXPECT_FALSE(Pics::load(test_support::with_hole(img, va).bytes));
  }
  EXPECT_FALSE(Pics::load({}));
}

TEST(DragPictures, EachDragCodeShowsItsPicture) {
  const std::optional<Pics> p = Pics::load(test_support::org_exe().bytes);
  ASSERT_TRUE(p);
  struct Case {
    std::uint8_t code;
    const Pics::Rec* rec;
  };
  // Two ranges of codes share the stock pictures: 13 and 19 both lead to the first stock weapon,
  // 28 and 31 to the first stock vehicle.
  const Case cases[] = {
      {7, &p->lt_weapons[0]},     {12, &p->lt_weapons[5]},     {13, &p->stock_weapons[0]},
      {19, &p->stock_weapons[0]}, {24, &p->stock_weapons[5]},  {25, &p->lt_vehicles[0]},
      {28, &p->stock_vehicles[0]}, {31, &p->stock_vehicles[0]}, {33, &p->stock_vehicles[2]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.code));
    const std::optional<std::size_t> n = compose::res_picture(c.code);
    ASSERT_TRUE(n);
    // Compares addresses, so a different record with equal contents would not pass.
    EXPECT_EQ(p->picture(*n), c.rec);
  }
  EXPECT_FALSE(compose::res_picture(6));
  EXPECT_FALSE(compose::res_picture(34));
  // Six and six weapons with three and three vehicles make 18 pictures, numbered from 0, so 18 is
  // one past the end.
  EXPECT_EQ(p->picture(18), nullptr);
}

TEST(DragPictures, DrawsTheLayoutsRecordsNextSpriteAtThePoint) {
  const org_art::OrgArt& art = people_fx::art800();
  // Two sprites of one sheet that both draw something.
  std::uint8_t sheet = 0;
  std::vector<std::uint16_t> found;
  for (std::uint8_t sh = 0; sh < art.sheets.size() && found.size() < 2; ++sh) {
    // Starting over for each sheet keeps both sprites on the same one.
    found.clear();
    sheet = sh;
    for (std::uint16_t i = 1; i < 200 && found.size() < 2; ++i)
      if (const auto* sp = art.find(sh, i); sp && sp->width > 0 && art.find(sh, i - 1)) found.push_back(i);
  }
  ASSERT_EQ(found.size(), 2u);
  Pics p{};
  p.lt_weapons[1].r800.file = sheet;
  // The record names the sprite before the one drawn, hence the minus 1. Since the search stops
  // below 200, the number fits in a byte.
  p.lt_weapons[1].r800.sprites = {static_cast<std::uint8_t>(found[0] - 1), 0, 0};
  // The 640 record gets the other sprite, so using the wrong layout's record would change the
  // pixels.
  p.lt_weapons[1].r640.file = sheet;
  p.lt_weapons[1].r640.sprites = {static_cast<std::uint8_t>(found[1] - 1), 0, 0};
  auto drawn = [&](std::uint16_t sprite) {
    gfx::Frame f(800, 600);
    art.draw_keyed(f, sheet, sprite, sprite, 120, 80, art.colours);
    return f.pixels;
  };
  for (bool small : {false, true}) {
    gfx::Frame f(800, 600);
    draw_picture(f, art, p, 1, small, 120, 80);
    EXPECT_EQ(f.pixels, drawn(found[small ? 1 : 0])) << small;
    EXPECT_NE(f.pixels, drawn(found[small ? 0 : 1])) << small;
  }
  gfx::Frame f(800, 600);
  draw_picture(f, art, p, 40, false, 120, 80);  // no such picture: nothing
  EXPECT_EQ(f.pixels, gfx::Frame(800, 600).pixels);
}

}  // namespace
}  // namespace game::organiser::people
