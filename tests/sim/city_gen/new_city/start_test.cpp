/*
 * Checks the start of the gangs: which area each one gets, the headquarters pass with its bosses,
 * looks and attitudes, the drawing of a hood, the marking of headquarters tiles, and the claiming
 * of first businesses. Later steps depend on the exact number and order of random draws. The main
 * test therefore replays the pass call by call on a twin generator with the same seed and compares
 * results and state. The failure tests count draws instead, to show how far the pass got before it
 * stopped.
 */
#include "sim/city_gen/new_city/start.hpp"

#include <gtest/gtest.h>

#include "sim/city_gen/new_city/populate_fx.hpp"
#include "sim/core/rng.hpp"
#include "sim/people/hoods_fx.hpp"
#include "sim/people/person/kit_world.hpp"
#include "sim/support/police_fx.hpp"
#include "sim/world/map.hpp"

namespace {

namespace st = sim::city_gen::new_city::start;
namespace hq = sim::city_gen::new_city::hq;
using sim::core::rng::GameRng;
using namespace populate_fx;

TEST(AreaOf, QuadrantsAndEightCells) {
  struct Case {
    std::size_t n;
    std::uint32_t r;
    std::vector<std::uint64_t> cells;
  };
  // Up to four gangs use quadrants 0 to 3, turned back by r: slot 0 with r 1 gives (0 - 1) mod 4 =
  // 3. Six and eight gangs use cells 16 to 23 in a fixed order, shown by the row with r 0. For six
  // gangs only its first six entries count, and r 2 starts them at entry 4, which is 18.
  const Case cases[] = {
      {4, 1, {3, 0, 1, 2}},
      {4, 4, {0, 1, 2, 3}},
      {2, 3, {1, 2}},
      {6, 2, {18, 21, 16, 23, 19, 20}},
      {8, 0, {16, 23, 19, 20, 18, 21, 17, 22}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.n * 10 + k.r);
    std::vector<std::uint64_t> got;
    for (std::size_t s = 0; s < k.n; ++s) got.push_back(st::area_of(s, k.r, k.n));
    EXPECT_EQ(got, k.cells);
  }
}

// Holds everything a StartInput points to. The input keeps raw pointers to sibling members, so a
// Fixture must outlive its use and must not be copied or moved.
struct Fixture {
  sim::world::assets::GameAssets assets = police_fx::assets();
  sim::world::assets::AssetViews views = assets.views();
  sim::world::assets::PersonKit kit = kit_fx::kit();
  sim::world::assets::KitWorld kw{kit, views};
  std::unique_ptr<sim::people::person::KitPersons> persons = *sim::people::person::KitPersons::make(kw, false);
  formats::tables::hoods::CharacterGeneration hoods = hoods_fx::two_types(3, 5);
  formats::tables::constants::Constants constants;
  st::StartInput in;

  Fixture() {
    // Items 42 and 16 are spans and 43 and 17 their bases: hostility is 100 plus up to 29, fear
    // 240 plus up to 19.
    constants.items[42] = 30;
    constants.items[43] = 100;
    constants.items[16] = 20;
    constants.items[17] = 240;
    in.hoods = &hoods;
    in.constants = &constants;
    // Three pairs of base and span, for hostility, fear and loyalty.
    in.leader = {10, 5, 20, 6, 30, 7};
    in.nicknames = 9;
    in.views = &views;
  }
};

TEST(HqPass, ASpanOf0AnswersNoAssetsBeforeAnyDraw) {
  struct Case {
    const char* name;
    std::function<void(Fixture&)> zero;
  };
  // Each case sets one number to 0 that a draw would use as its range. All of them have to be
  // checked up front, since a failure halfway would leave the generator advanced.
  const Case cases[] = {
      {"C[42]", [](Fixture& f) { f.constants.items[42] = 0; }},
      {"C[16]", [](Fixture& f) { f.constants.items[16] = 0; }},
      {"hostility span", [](Fixture& f) { f.in.leader[1] = 0; }},
      {"fear span", [](Fixture& f) { f.in.leader[3] = 0; }},
      {"loyalty span", [](Fixture& f) { f.in.leader[5] = 0; }},
      {"nickname count", [](Fixture& f) { f.in.nicknames = 0; }},
      {"hood weights", [](Fixture& f) { f.hoods.total_weight = 0; }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Fixture f;
    k.zero(f);
    GameRng rng{42};
    const sim::world::map::Map map;
    const auto got = st::hq_pass_n(map, f.in, f.persons->world(), {}, 4, rng);
    ASSERT_FALSE(got);
    // The map is empty and there are no presets, so getting NoAssets and not NoHq shows that the
    // input is checked first.
    EXPECT_EQ(got.error().kind, sim::city_gen::new_city::build::BuildError::NoAssets);
    EXPECT_EQ(rng.drawn, 0u);
  }
}

TEST(HqPass, PresetsDrawTheBossTheLookAndTheAttitudes) {
  // The second fixture gives the replay its own person world, so that both runs start from the
  // same state.
  Fixture f, g;
  sim::world::map::Map map;
  map.width = 2;
  map.height = 2;
  map.blocks.assign(4, {});
  map.tiles.assign(100, {});
  map.tiles[3].kind = 3;  // one controller tile at (3, 0)
  // With presets the search for a spot is skipped, and the trace stays at its default. The last
  // number is the business class, 16 for the first gang.
  const std::vector<std::optional<hq::HqSpot>> presets{hq::HqSpot{1, 1, 2, 2, 16}, hq::HqSpot{6, 1, 7, 2, 0}};
  GameRng rng{7}, twin{7};
  const auto got = st::hq_pass_n(map, f.in, f.persons->world(), presets, 2, rng);
  ASSERT_TRUE(got);
  ASSERT_EQ(got->size(), 2u);
  // The same draws one by one.
  const std::uint32_t r = twin.next();
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const auto& s = (*got)[k];
    EXPECT_EQ(s.cell, st::area_of(k, r, 2));
    EXPECT_EQ(s.boss, st::lieutenant_init(g.persons->world(), g.in, k, twin));
    sim::economy::new_business::Look look;
    EXPECT_EQ(s.hq_value, st::hq_tile(look, g.views, twin));
    EXPECT_EQ(s.look, look);
    EXPECT_GE(s.hq_value, 80);
    EXPECT_LE(s.hq_value, 120);
    const std::vector<hq::Xy> tiles{{3, 0}};
    EXPECT_EQ(s.attitudes, hq::attitude_pass(tiles, static_cast<std::int16_t>(s.hq.cx),
                                             static_cast<std::int16_t>(s.hq.cy), 2, 2, twin));
    EXPECT_EQ(s.rng_after, twin.state);
    EXPECT_EQ(s.trace, hq::StartMove{});
  }
  EXPECT_EQ((*got)[0].business_class, 16u);
  EXPECT_EQ((*got)[0].boss.skills, (std::array<std::uint8_t, 10>{4, 8, 0, 40, 20, 8, 16, 4, 8, 40}));
  // A boss's entry for his own gang is 128: index 0 for the first, index 1 for the second.
  EXPECT_EQ((*got)[0].boss.hostility[0], 128);
  EXPECT_EQ((*got)[1].boss.fear[1], 128);
  EXPECT_EQ((*got)[1].boss.intelligence, 128);
  EXPECT_EQ((*got)[1].boss.body_flag & 1, 0);
  // Equal generators prove that the pass made no draw beyond the ones replayed above.
  EXPECT_EQ(rng, twin);
}

TEST(HqPass, NoHeadquartersFailsAfterTheQuadrants) {
  for (const std::size_t n : {4u, 6u}) {
    SCOPED_TRACE(n);
    Fixture f;
    sim::world::map::Map map;
    map.width = 2;
    map.height = 2;
    map.blocks.assign(4, {});
    map.tiles.assign(100, {});
    GameRng rng{7};
    const auto got = st::hq_pass_n(map, f.in, f.persons->world(), {}, n, rng);
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().kind, sim::city_gen::new_city::build::BuildError::NoHq);
    // The single draw is the one that turns the areas. No boss may be drawn for a gang that has no
    // spot.
    EXPECT_EQ(rng.drawn, 1u);
  }
}

TEST(HoodInit, FieldsAndTheColumnDraws) {
  Fixture f;
  GameRng rng{3};
  const auto h = st::hood_init(f.persons->world(), f.in, 0x1D, rng);
  EXPECT_GE(h.variant, 1);
  EXPECT_LE(h.variant, 3);
  // Sprite and variant agree modulo 4, so one cannot be changed without the other.
  EXPECT_EQ(h.sprite % 4, h.variant % 4);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_GE(h.hostility[i], 100);
    EXPECT_LT(h.hostility[i], 130);
    EXPECT_GE(h.fear[i], 240);  // 240 + up to 19, clamped to 255
  }
  EXPECT_EQ(h.skills[0] >= 20 && h.skills[0] < 23, true);
  EXPECT_GE(h.intelligence, 10);
  EXPECT_LT(h.intelligence, 17);
}

TEST(ApplyHq, MarksTheCentreAndTheHeadquarters) {
  sim::world::map::Map map;
  map.width = 2;
  map.height = 2;
  map.blocks.assign(4, {});
  map.tiles.assign(100, {});
  map.index_kinds();
  map.tile_mut(6, 1).tile->kind = 9;
  // The first pair is the centre tile and the second the headquarters tile, which becomes kind 2
  // and points back to the centre as its main tile.
  st::apply_hq(map, 1, st::HqTiles{6, 1, 7, 2});
  EXPECT_EQ(map.tile(7, 2)->kind, 2);
  EXPECT_EQ(map.tile(7, 2)->main, (std::pair<std::int16_t, std::int16_t>{6, 1}));
  EXPECT_EQ(map.tile(7, 2)->flags28, 2);
  EXPECT_EQ(map.tile(6, 1)->flags28, 2);
  EXPECT_EQ(map.kind_at(7, 2), 2);
  // Index 1 gave the flag value 2, while index 5 gives 0, which also replaces the 2 left by the
  // first call.
  st::apply_hq(map, 5, st::HqTiles{6, 1, 7, 2});
  EXPECT_EQ(map.tile(6, 1)->flags28, 0);
  st::apply_hq(map, 0, st::HqTiles{-1, 90, -3, 99});  // off the map: nothing
}

TEST(ClaimBusinesses, NearestFreeMainTilesPerGang) {
  struct Case {
    const char* name;
    std::int32_t count;
    std::size_t first, second;
  };
  // Gangs are served one after another, not in turns. With 49 asked for, the first takes all 8 - 2
  // = 6 free tiles and the second gets none.
  const Case cases[] = {{"businesses 1 claims nothing", 0, 0, 0},
                        {"two each", 2, 2, 2},
                        {"49: as many as there are", 49, 6, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    auto w = city(2, 2);
    // Eight business tiles in a row at y = 3, x = 0..7; the headquarters
    // at (1, 3) and (6, 3).
    for (std::uint32_t x = 0; x < 8; ++x) business(w, x, 3);
    w.gang_slots.resize(2);
    for (auto& slot : w.gang_slots) {
      rec::Gang g;
      g.grid_b.w = 2;
      g.grid_b.h = 2;
      // Four cells at one bit each fit in a single byte.
      g.grid_b.data = o::GridBytes(std::vector<std::uint8_t>(1, 0));
      slot.gang = w.add_object(Class::Gang, g);
    }
    std::vector<st::GangStart> starts(2);
    starts[0].hq = {1, 3, 0, 3};
    starts[1].hq = {6, 3, 7, 3};
    const auto got = st::claim_businesses(w, starts, k.count);
    // The result has four lists even though only two gangs start.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].size(), k.first);
    EXPECT_EQ(got[1].size(), k.second);
    for (const auto& list : got)
      for (const auto& p : list) {
        EXPECT_NE(p, (std::pair{1, 3}));
        EXPECT_NE(p, (std::pair{6, 3}));
      }
    if (k.count == 2) {
      // All four tiles are one step from their gang's centre at x = 1 or x = 6. The pairs are
      // compared in order, so the way ties are broken matters too.
      EXPECT_EQ(got[0], (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 3}, {2, 3}}));
      EXPECT_EQ(got[1], (std::vector<std::pair<std::int32_t, std::int32_t>>{{7, 3}, {5, 3}}));
      const auto* l = w.tile_links.find(block_of(w, 2, 3), tile_of(2, 3));
      ASSERT_TRUE(l);
      // A claim is also written to the world: the tile's owner link leads to the gang object.
      EXPECT_EQ(l->owner.to(), w.gang_slots[0].gang);
    }
  }
}

}  // namespace
