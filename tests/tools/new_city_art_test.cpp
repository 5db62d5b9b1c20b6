// The synthetic installation's street, plan and rooftop pictures against
// what a new city lays: every ground piece a picture of its street kind,
// every building look a style's floors under its roof, a plan piece for every
// block kind, a roof for every location, and the vehicles and furniture of a
// new city drawn in every direction; read back through the program's readers.
#include <gtest/gtest.h>

#include <algorithm>

#include "formats/locations.hpp"
#include "formats/tyl.hpp"
#include "formats/vehicles.hpp"
#include "sim/core/rng.hpp"
#include "sim/economy/new_business/looks.hpp"
#include "support/synth_assets.hpp"
#include "support/synth_install.hpp"
#include "synth/map_tiles.hpp"
#include "synth/saved_games.hpp"
#include "synth/street_art.hpp"

namespace {

namespace sa = synth::street_art;
namespace nb = sim::economy::new_business;

class NewCityArt : public test_support::InstallSuite<NewCityArt> {
 protected:
  static const formats::locations::LocationsDat& locations() {
    static const auto d = formats::locations::parse_locations(read("Graphics/Map Graphics/locations.dat"));
    EXPECT_TRUE(d);
    return *d;
  }
  static const std::vector<formats::tyl::LocationTile>& tiles() {
    static const auto t = formats::tyl::parse_locations(read("Graphics/Map Graphics/locations.tyl"));
    return t;
  }
  // Whether a location's first variant names a tile that is drawn and holds
  // a pixel.
  static bool draws(std::uint16_t location) {
    if (location >= locations().locations.size()) return false;
    for (const auto& row : locations().locations[location].grids[0].rows)
      for (std::uint32_t t : row)
        if (t < tiles().size() && (tiles()[t].layer == 1 || tiles()[t].layer == 4) &&
            std::any_of(tiles()[t].pixels.begin(), tiles()[t].pixels.end(), [](std::uint8_t p) { return p != 0; }))
          return true;
    return false;
  }
  static nb::Look look(std::uint32_t cls, std::int32_t kind, std::uint8_t mode) {
    static const auto game = formats::GameDir::from_root(dir_->path());
    static const auto assets = test_support::game_assets(game);
    static const auto views = assets.views();
    nb::Look l;
    sim::core::rng::GameRng rng{static_cast<std::uint32_t>(cls * 1000 + static_cast<std::uint32_t>(kind))};
    EXPECT_TRUE(nb::look_generate(views, l, cls, kind, 2, mode, rng)) << cls << " " << kind;
    return l;
  }
};

// A street tile of any kind the lot layer lays shows one flat piece of its
// own: lanes, corners, crossings, yards, lawns, the river and its banks
// (ground codes 0 to 90), with a ground roof on the rooftop.
TEST_F(NewCityArt, GroundLooksAreOnePieceOfTheirStreetKind) {
  for (std::int32_t code = 0; code <= 90; ++code) {
    SCOPED_TRACE(code);
    const nb::Look l = look(0, code, 2);
    ASSERT_EQ(l.words.size(), 1u);
    EXPECT_EQ(l.words[0], sa::GROUND + code);
    EXPECT_EQ(l.steps, std::vector<std::uint8_t>{0});
    EXPECT_TRUE(draws(l.words[0]));
    EXPECT_LT(locations().locations[l.words[0]].kind, sa::R_STYLE);
  }
  // A lane and its block-side twin (33 to 36 lie as 1, 2, 3, 0) look alike.
  for (std::int32_t code = 33; code <= 36; ++code)
    EXPECT_EQ(locations().locations[sa::GROUND + code], locations().locations[sa::GROUND + (code - 32) % 4]) << code;
  // The pavement people walk on is on the block side of each lane.
  const auto scene = synth::base_scene();
  ASSERT_TRUE(scene);
  const auto& pave = scene->game.chunk11.raw;
  const std::uint8_t quarters[4][4] = {{1, 1, 0, 0}, {0, 0, 1, 1}, {1, 0, 1, 0}, {0, 1, 0, 1}};
  for (std::size_t lane = 0; lane < 4; ++lane)
    for (std::size_t q = 0; q < 4; ++q) EXPECT_EQ(pave[4 * lane + q], quarters[lane][q]) << lane << " " << q;
  for (std::size_t code : {20, 41}) EXPECT_EQ(std::count(&pave[4 * code], &pave[4 * code + 4], 1), 4) << code;
}

// A building tile shows its style's ground floor, storeys and roof, one
// over the other, for every class and kind the lot builders ask for; its
// roof on the rooftop is the style's.
TEST_F(NewCityArt, BuildingLooksStackAStylesFloorsUnderItsRoof) {
  struct Range {
    std::uint32_t cls;
    std::int32_t kinds;
  };
  for (const Range r : {Range{3, 153}, Range{6, 32}, Range{7, 32}, Range{8, 32}, Range{9, 32}, Range{10, 32},
                        Range{11, 32}, Range{12, 32}, Range{13, 32}})
    for (std::int32_t kind = 0; kind < r.kinds; ++kind) {
      SCOPED_TRACE(r.cls * 1000 + static_cast<std::uint32_t>(kind));
      const nb::Look l = look(r.cls, kind, 0);
      ASSERT_EQ(l.words.size(), 4u);
      EXPECT_EQ(l.steps, (std::vector<std::uint8_t>{0, 2, 4, 6}));
      const sa::Style style = sa::style_of(r.cls, static_cast<std::uint32_t>(kind));
      EXPECT_EQ(l.words[0], sa::layer(style, sa::FLOOR));
      for (std::size_t i : {1u, 2u})
        EXPECT_TRUE(l.words[i] == sa::layer(style, sa::STOREY_A) || l.words[i] == sa::layer(style, sa::STOREY_B));
      EXPECT_EQ(l.words[3], sa::layer(style, sa::ROOF));
      for (std::uint16_t w : l.words) EXPECT_TRUE(draws(w));
      EXPECT_EQ(locations().locations[l.words[3]].kind, int{sa::R_STYLE} + int{style});
    }
  // A cut building shows a floor where its storeys were, and its base.
  for (std::size_t list : {0u, 1u})
    for (std::uint16_t w : locations().value_lists[list]) EXPECT_TRUE(draws(w)) << list;
}

// The plan has a piece for every block kind a new city's plan gives a
// block (up to 70) and its overlay set the same with a ground to tint; the
// rooftop a roof and a keyed roof for every location's roof.
TEST_F(NewCityArt, PlanPiecesForEveryBlockKindAndRoofsForEveryLocation) {
  const auto plan = formats::tyl::parse_raw(read("Graphics/Map Graphics/maptiles.tyl"), 32);
  const auto overlay = formats::tyl::parse_raw(read("Graphics/Map Graphics/EcoOverlay.tyl"), 32);
  ASSERT_TRUE(plan && overlay);
  ASSERT_GT(plan->size(), 70u);
  ASSERT_EQ(overlay->size(), plan->size());
  for (std::size_t k = 0; k < plan->size(); ++k) {
    const auto& px = (*plan)[k].pixels;
    EXPECT_NE(std::count(px.begin(), px.end(), px[0]), std::ptrdiff_t(px.size())) << k;  // a picture, not a fill
    EXPECT_EQ(std::count(px.begin(), px.end(), 0), 0) << k;
  }
  // Houses, offices and parks are tinted where they stand; streets are not.
  for (std::size_t k : {0u, 15u, 25u}) {
    const auto& o = (*overlay)[k].pixels;
    EXPECT_GT(std::count(o.begin(), o.end(), 0), 100) << k;
    EXPECT_NE(o[0], 0) << k;
  }
  const auto roofs = formats::tyl::parse_raw(read("Graphics/Map Graphics/mediumroofs.tyl"), 20);
  ASSERT_TRUE(roofs);
  EXPECT_EQ(roofs->size(), 2u * sa::ROOF_COUNT);
  for (std::size_t l = 0; l < locations().locations.size(); ++l)
    EXPECT_LT(locations().locations[l].kind, sa::ROOF_COUNT) << l;
}

// A new city's trucks and cars (object types 8, 9 and 14) have a body in
// each of the 8 directions of the vehicle kinds; its street furniture a
// picture in each of 4.
TEST_F(NewCityArt, NewCityVehiclesAndFurnitureInEveryDirection) {
  const auto v = formats::vehicles::parse(read("Graphics/VehicleAndStreetFurnitureSprites.dat"));
  ASSERT_TRUE(v);
  auto every = [&](std::size_t type, std::size_t dirs) {
    ASSERT_LT(type, v->types.size());
    ASSERT_FALSE(v->types[type].anims.empty());
    const auto& d = v->types[type].anims[0].directions;
    ASSERT_EQ(d.size(), dirs);
    for (const auto& frames : d) {
      ASSERT_FALSE(frames.empty());
      for (const auto& f : frames) {
        ASSERT_FALSE(f.sprites.empty());
        for (std::uint16_t s : f.sprites) {
          ASSERT_LT(s, v->sprites.size());
          EXPECT_GT(v->sprites[s].width, 0);
        }
      }
    }
  };
  for (std::size_t type : {8u, 9u, 14u}) {
    SCOPED_TRACE(type);
    every(type, 8);
  }
  for (std::size_t type : {4u, 5u, 21u, 22u, 23u, 24u, 26u, 27u, 28u, 29u, 30u, 37u, 38u, 39u, 40u}) {
    SCOPED_TRACE(type);
    every(type, 4);
  }
}

// What a new city copies of the base scene's vehicles moves and is drawn:
// the vehicle kinds' facing steps are the pictures' 8 and their speeds not 0;
// the tram is of kind 8 (a drawn vehicle), the train an engine and carriages
// (kinds 9 and 10), each in a vehicle picture.
TEST_F(NewCityArt, BaseSceneVehiclesMoveAndAreDrawn) {
  const auto scene = synth::base_scene();
  ASSERT_TRUE(scene);
  const auto& o = scene->objects.chunk14;
  for (std::size_t k = 0; k < 7; ++k) {
    EXPECT_EQ(o.head[11 * k], 8u) << k;
    EXPECT_GT(o.head[11 * k + 4], 0u) << k;
  }
  const auto v = formats::vehicles::parse(read("Graphics/VehicleAndStreetFurnitureSprites.dat"));
  ASSERT_TRUE(v);
  auto pictured = [&](std::uint16_t type) { return type < v->types.size() && v->types[type].anims.size() >= 1; };
  ASSERT_FALSE(o.trams.empty());
  for (const auto& t : o.trams) {
    EXPECT_EQ(t.base.base.kind, 8);
    EXPECT_TRUE(pictured(t.base.base.sprite));
  }
  EXPECT_EQ(o.train.base.base.kind, 9);
  EXPECT_TRUE(pictured(o.train.base.base.sprite));
  for (const auto& c : o.train.carriages) {
    EXPECT_EQ(c.base.base.kind, 10);
    EXPECT_TRUE(pictured(c.base.base.sprite));
  }
}

}  // namespace
