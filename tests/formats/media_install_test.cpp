// Every media reader on the synthetic installation's files, found through
// the game folder in any letter case.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "formats/bmp.hpp"
#include "formats/game_dir.hpp"
#include "formats/heads.hpp"
#include "formats/locations.hpp"
#include "formats/names.hpp"
#include "formats/pack.hpp"
#include "formats/pal.hpp"
#include "formats/people.hpp"
#include "formats/spr.hpp"
#include "formats/tyl.hpp"
#include "formats/vehicles.hpp"
#include "formats/vehscript.hpp"
#include "support/synth_install.hpp"
#include "synth/install.hpp"
#include "synth/map_tiles.hpp"
#include "synth/media.hpp"
#include "synth/street_art.hpp"

namespace {

using namespace synth::media;

class MediaInstall : public test_support::InstallSuite<MediaInstall> {};

TEST_F(MediaInstall, NamesPaletteAndBitmaps) {
  auto packed = read("data/names/NAMES.DAT");
  auto plain = formats::pack::unpack(packed);
  ASSERT_TRUE(plain) << plain.error().display();
  auto names = formats::names::parse(*plain);
  ASSERT_TRUE(names) << names.error().display();
  ASSERT_EQ(names->groups.size(), NAME_GROUPS);
  EXPECT_EQ(names->groups[0].last_names[0], "Caf\xC3\xA9");
  EXPECT_EQ(names->groups[15].last_names[1], std::string(32, 'P'));
  EXPECT_TRUE(names->groups[0].first_names.second.empty());
  EXPECT_EQ(names->nicknames.size(), NICKNAMES);
  // What the gang roster's naming meets: a last name ending in "s" and a
  // nick name of 20 bytes or more.
  EXPECT_EQ(names->groups[4].last_names[0], "Jones");
  EXPECT_EQ(names->nicknames[9], "The-Twenty-Four-Byte-Kid");

  auto pal = formats::pal::Palette::parse_jasc(read("Graphics/game.pal"));
  ASSERT_TRUE(pal) << pal.error().display();
  EXPECT_EQ(pal->colours.size(), 256u);

  auto up = formats::bmp::parse(read("Graphics/Loading640.bmp"));
  ASSERT_TRUE(up) << up.error().display();
  EXPECT_EQ(up->palette.size(), 256u);
  auto down = formats::bmp::parse(read("Graphics/Menu/Load Game.bmp"));
  ASSERT_TRUE(down) << down.error().display();
  EXPECT_EQ(down->width, 641u);
  EXPECT_EQ(down->palette.size(), 16u);
  // Both files hold pixel (x, y) = (x + 3y) mod the colour count.
  EXPECT_EQ(up->pixels[479 * 640 + 5], (5 + 479 * 3) % 256);
  EXPECT_EQ(down->pixels[479 * 641 + 5], (5 + 479 * 3) % 16);
}

TEST_F(MediaInstall, TileSetsAndSheets) {
  struct Tyl {
    const char* rel;
    std::size_t side;
    bool counted;
    std::size_t tiles;
  };
  const Tyl tyls[] = {{"Graphics/Map Graphics/maptiles.tyl", 32, false, synth::map_tiles::PLAN_KINDS},
                      {"Graphics/Map Graphics/EcoOverlay.tyl", 32, false, synth::map_tiles::PLAN_KINDS},
                      {"Graphics/Map Graphics/mediumroofs.tyl", 20, false, 2 * synth::street_art::ROOF_COUNT},
                      {"Graphics/Map Graphics/lowborders.tyl", 32, true, 16},
                      {"Graphics/Map Graphics/medborders.tyl", 20, true, 16}};
  for (const auto& t : tyls) {
    auto bytes = read(t.rel);
    auto tiles = t.counted ? formats::tyl::parse_counted(bytes, t.side) : formats::tyl::parse_raw(bytes, t.side);
    ASSERT_TRUE(tiles) << t.rel << ": " << tiles.error().display();
    EXPECT_EQ(tiles->size(), t.tiles) << t.rel;
  }
  EXPECT_EQ(formats::tyl::parse_locations(read("Graphics/Map Graphics/locations.tyl")).size(),
            synth::street_art::art().tiles.size());
  {
    // The shadows hold an empty sprite and two sprites of shared pixels.
    auto s = formats::spr::parse(read("Graphics/shadow.spr"));
    ASSERT_TRUE(s) << s.error().display();
    ASSERT_GT(s->size(), 3u);
    EXPECT_TRUE((*s)[1].pixels.empty());
    EXPECT_EQ((*s)[3], (*s)[2]);
    // The boxes' buttons: each word beside its pressed look, of one size.
    auto b = formats::spr::parse(read("Graphics/Buttons.spr"));
    ASSERT_TRUE(b) << b.error().display();
    ASSERT_GT(b->size(), 15u);
    for (std::size_t i = 0; i < 16; ++i) {
      EXPECT_EQ((*b)[i].width, 64) << i;
      EXPECT_EQ((*b)[i].height, 20) << i;
    }
    EXPECT_NE((*b)[10].pixels, (*b)[11].pixels);
  }
  // The frame sheet's pieces fit the windows' fixed 4-pixel borders and
  // 21-pixel title bar; the pointers keep their own shapes. The windows'
  // strips are 24 high, as their filler, in 24-pixel slots.
  {
    auto f = formats::spr::parse(read("Graphics/Sprites.spr"));
    ASSERT_TRUE(f) << f.error().display();
    ASSERT_EQ(f->size(), 60u);
    EXPECT_EQ((*f)[2].height, 21);
    EXPECT_EQ((*f)[3].width, 4);
    EXPECT_EQ((*f)[4].width, 4);
    EXPECT_EQ((*f)[4].height, 32);
    EXPECT_EQ((*f)[7].height, 4);
    for (std::size_t c : {0u, 16u, 17u, 18u}) EXPECT_EQ((*f)[c].height, 21) << c;
    for (std::size_t i = 9; i < 16; ++i) EXPECT_EQ((*f)[i].width, 1 + (i * 7) % 40) << i;
    auto icons = formats::spr::parse(read("Graphics/WindowIcons.spr"));
    ASSERT_TRUE(icons) << icons.error().display();
    ASSERT_GT(icons->size(), 87u);
    const std::pair<std::size_t, unsigned> strips[] = {{3, 128}, {6, 96}, {7, 96}, {8, 32}, {81, 256}};
    for (auto [i, w] : strips) {
      EXPECT_EQ((*icons)[i].width, w) << i;
      EXPECT_EQ((*icons)[i].height, 24) << i;
    }
    for (std::size_t i : {31u, 64u, 72u, 77u, 82u, 87u}) EXPECT_EQ((*icons)[i].height, 24) << i;
    // The street's order column: six 22-pixel buttons at (4, 4 + 22 i), each
    // its own look, which the bottom bar cuts out for its docked strip.
    const auto& column = (*icons)[4];
    ASSERT_EQ(column.width, 30);
    ASSERT_EQ(column.height, 140);
    std::vector<std::vector<std::uint8_t>> buttons;
    for (std::size_t b = 0; b < 6; ++b) {
      std::vector<std::uint8_t> cut;
      for (std::size_t r = 0; r < 22; ++r)
        for (std::size_t c = 0; c < 22; ++c) cut.push_back(column.pixels[(4 + 22 * b + r) * 30 + 4 + c]);
      EXPECT_EQ(std::count(buttons.begin(), buttons.end(), cut), 0) << b;
      buttons.push_back(std::move(cut));
    }
  }
  // The rooftop's marks and vehicles: every index it draws, each its own picture.
  for (auto [rel, count] : {std::pair{"Graphics/Headquarters.spr", 39u}, std::pair{"Graphics/MEDMAP_VEHICLES.spr", 119u}}) {
    auto s = formats::spr::parse(read(rel));
    ASSERT_TRUE(s) << rel << ": " << s.error().display();
    ASSERT_EQ(s->size(), std::size_t(count)) << rel;
    for (std::size_t i = 1; i < s->size(); ++i) EXPECT_NE((*s)[i], (*s)[i - 1]) << rel << " " << i;
  }
}

TEST_F(MediaInstall, SpritesScriptsLocationsDamageHeads) {
  auto people = formats::people::parse(read("Graphics/PeopleSprites.dat"));
  ASSERT_TRUE(people) << people.error().display();
  EXPECT_EQ(people->looks.size(), PEOPLE_LOOKS);
  EXPECT_EQ(people->look_groups.size(), LOOK_GROUPS);
  EXPECT_EQ(people->anims.size(), PEOPLE_ANIMS);
  // Every part of every frame of the last look leads to a sprite but the
  // one whose slot is out of range.
  EXPECT_EQ(people->compose(PEOPLE_LOOKS - 1, 9, 7, 3).size(), 5u);
  EXPECT_EQ(people->compose(PEOPLE_LOOKS - 1, 0, 7, 3).size(), 6u);
  EXPECT_TRUE(people->compose(0, 8, 0, 0).empty());

  auto vehicles = formats::vehicles::parse(read("Graphics/VehicleAndStreetFurnitureSprites.dat"));
  ASSERT_TRUE(vehicles) << vehicles.error().display();
  ASSERT_EQ(vehicles->types.size(), VEHICLE_TYPES);
  EXPECT_EQ(vehicles->types.back().parts.size(), 255u);

  auto scripts = formats::vehscript::parse(read("Graphics/VehicleScript.vs"));
  ASSERT_TRUE(scripts) << scripts.error().display();
  ASSERT_EQ(scripts->size(), VEHICLE_SCRIPTS);
  EXPECT_EQ((*scripts)[3].name, "D\xC3\xA9part");
  EXPECT_TRUE((*scripts)[0].steps.empty());

  auto loc = formats::locations::parse_locations(read("Graphics/Map Graphics/locations.dat"));
  ASSERT_TRUE(loc) << loc.error().display();
  EXPECT_EQ(loc->locations.size(), std::size_t{synth::street_art::LOCATION_COUNT});
  EXPECT_EQ(loc->records.size(), LOOK_RECORDS);
  EXPECT_EQ(loc->sequences.size(), LOOK_SEQUENCES);
  EXPECT_TRUE(loc->damage_tables[1].empty());
  EXPECT_EQ(loc->locations[1].grids[0].rows.at(0).at(0),
            synth::street_art::art().tiles.size());  // one past the tile set: not drawn

  auto dmg = formats::locations::parse_damage(read("Graphics/Damage.dat"));
  ASSERT_TRUE(dmg) << dmg.error().display();
  EXPECT_EQ(dmg->sets.size(), DAMAGE_SETS);
  EXPECT_EQ(dmg->groups.size(), DAMAGE_GROUPS);
  EXPECT_TRUE(dmg->groups[1].empty());

  for (const char* rel : {"Graphics/Interface/640/Heads.dat", "Graphics/Interface/640/Hatless Heads.dat",
                          "Graphics/Interface/800/Heads.dat", "Graphics/Interface/800/Hatless Heads.dat",
                          "Graphics/Menu/Heads.dat"}) {
    auto h = formats::heads::parse(read(rel));
    ASSERT_TRUE(h) << rel << ": " << h.error().display();
    EXPECT_EQ(h->faces.size(), FACES) << rel;
    EXPECT_EQ(h->pairs.size(), FACE_PAIRS) << rel;
    EXPECT_EQ(h->names[3], "Visages\xC3\xA9") << rel;
  }
}

}  // namespace
