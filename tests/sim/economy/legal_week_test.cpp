#include "sim/economy/legal_week.hpp"

#include <gtest/gtest.h>

#include "sim/map/tile_controller.hpp"
#include "sim/support/rules_fx.hpp"

namespace {

using namespace rules_fx;

// Block 3 of a 2 x 2 city holds map tile (7, 8) at cell 2 + 5 * 3.
TEST(LegalWeek, CleanupCountsBothAndAnswersTheBodies) {
  World wd = city_fx::city_of(2, 2);
  wd.tile_people = sim::world::tile_people::TilePeople::fresh(2, 2);
  wd.tile_people.sync.all_dirty = false;
  const ObjId body = wd.add_object(Class::Civilian, person_of_kind(16, 7, 8));
  const ObjId away = wd.add_object(Class::Civilian, person_of_kind(20, 7, 8));
  const ObjId stays = wd.add_object(Class::Civilian, person_of_kind(5, 7, 8));
  wd.tile_people.add_body(body, 7, 8);
  wd.tile_people.join(away, 7, 8);
  wd.tile_people.join(stays, 7, 8);
  sim::economy::legal_week::LegalWeekTally tally;
  tally.people_cleared = 10;
  EXPECT_EQ(sim::economy::legal_week::cleanup(wd, 3, 17, tally), 1u);
  EXPECT_EQ(tally.people_cleared, 12);
  const auto left = wd.tile_people.at(7, 8);
  EXPECT_EQ(std::vector<ObjId>(left.begin(), left.end()), (std::vector<ObjId>{stays}));
}

// A shop row in block 0: anchor cell 5, parts 6 and 7 (anchor column 0,
// row 1), business type 4; cell 8 is a shop of its own.
World row_world(std::uint8_t state) {
  World wd = city_fx::city_of(1, 1);
  for (std::uint32_t c : {5u, 6u, 7u, 8u}) {
    auto& t = sim::map::tile_controller::tile_mut(wd, 0, c);
    city::body::Kind3 body;
    body.k3.b_44 = 4;
    body.building.bits_38_a = state;
    t.kind = 3;
    t.body = body;
    t.a = c == 5 || c == 8 ? -1 : 0;
    t.b = c == 5 || c == 8 ? -1 : 1;
    t.base.path_12 = 0xFF;
    t.base.path_words.assign(3, 1);
    t.base.path_bytes.assign(3, 1);
  }
  return wd;
}

TEST(LegalWeek, RedrawHidesTheLayersOfEveryTileOfTheBuilding) {
  struct Case {
    std::uint8_t state;
    bool assets;
    std::uint64_t draws;  // per tile
  };
  for (const Case& c : {Case{3, false, 0}, Case{2, true, 0}, Case{3, true, 2}}) {
    World wd = row_world(c.state);
    if (c.assets) {
      wd.assets.emplace();
      wd.assets->values_a = {0, 7};
      wd.assets->values_b = {0, 9};
    }
    sim::economy::legal_week::redraw(wd, 0, 6);
    for (std::uint32_t cell : {5u, 6u, 7u}) {
      const auto& base = wd.game.city.blocks[0].tiles[cell].base;
      EXPECT_EQ(base.path_12, 0) << cell;
      EXPECT_EQ(base.path_e, c.draws ? 7 : 0) << cell;
      EXPECT_EQ(base.path_10, c.draws ? 9 : 0) << cell;
    }
    EXPECT_EQ(wd.game.city.blocks[0].tiles[8].base.path_12, 0xFF);
    EXPECT_EQ(wd.rng.drawn, 3 * c.draws) << +c.state;
  }
}

}  // namespace
