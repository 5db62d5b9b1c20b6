/*
 * Tests how a gang deals with the owners of its protected businesses, first through plain
 * functions and then on a whole world. The table cases feed racket_upkeep with lambdas for tile
 * facts, controllers and spots, and read back who is content, who is not, and whether strikes or
 * an area follow. A middle group checks the random choice of a marked cell against a simple model.
 * The world cases look at side effects instead: marks on the building, jobs in the context and
 * order serials used. Several tests also compare generators, because one draw too many would shift
 * later random results.
 */
#include "sim/ai/racket.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "ai_fx.hpp"
#include "sim/core/rng.hpp"
#include "sim/map/path/street_fx.hpp"
#include "sim/world/grid.hpp"

namespace {

namespace rk = sim::ai::racket;
using ai_fx::BitGrid;
using sim::core::rng::GameRng;
using Xy = rk::Xy;

// Protected businesses of the gang at the given tiles with an owner mood
// offset d = hostility - fear (hostility 128 + d / 2 ... as two bytes).
struct Shops {
  std::map<Xy, rk::Facts> tiles;
  void add(std::int32_t x, std::int32_t y, std::uint8_t hostility, std::uint8_t fear) {
    // An existing entry for the tile is replaced. The anchor is the tile itself; the building part
    // case changes ax afterwards to break that equality.
    tiles[{x, y}] = rk::Facts{x, y, 3, 15, hostility, fear, false, true};
  }
  rk::FactsFn fn() const {
    // The lambda keeps a pointer to this Shops, so the object must outlive the returned function.
    // Lookups happen at call time, which means later edits to tiles are seen.
    return [this](std::int32_t x, std::int32_t y) -> std::optional<rk::Facts> {
      const auto it = tiles.find({x, y});
      // A tile that was not added still gets facts, with 1 in place of 3 and both flags false, so
      // it counts neither as content nor as unhappy.
      if (it == tiles.end()) return rk::Facts{x, y, 1, 0, 0, 0, false, false};
      return it->second;
    };
  }
};

// With 15 as the controller everywhere, the first spot tried is accepted.
const rk::ControllerFn nobody = [](std::int32_t, std::int32_t) { return std::optional<std::uint8_t>(15); };
// With 2 as the controller everywhere, no spot is accepted and the search runs to its limit.
const rk::ControllerFn everyone = [](std::int32_t, std::int32_t) { return std::optional<std::uint8_t>(2); };
// Moves one tile east and leaves the generator alone, so the draws counted in the table are those
// of racket_upkeep itself.
const rk::SpotFn east = [](sim::world::Pos& p, std::int32_t, GameRng&) { p.x = static_cast<std::int16_t>(p.x + 1); };

// Each row runs on fresh shops and a fresh generator. The first two rows fix the threshold for
// temper 0: a difference of 24 halves to 12 and is content, 26 halves to 13 and is not. The rows
// with two shops show that count follows the unhappy owners while strikes follow their grouping:
// shops at x 6 and 11 share one strike, those at 6 and 12 get two.
TEST(RacketUpkeep, TheThresholdTheAnswerAndTheStrikes) {
  struct Case {
    const char* name;
    std::uint8_t temper, answer;
    std::function<void(Shops&)> set;
    std::int32_t count;
    std::size_t content, strikes;
    bool area;
    int draws;
  };
  const std::vector<Case> cases = {
      {"a mood of T is content", 0, 1, [](Shops& s) { s.add(6, 6, 24, 0); }, 0, 1, 0, false, 0},
      {"a mood above T is not", 0, 1, [](Shops& s) { s.add(6, 6, 26, 0); }, 1, 0, 1, false, 1},
      {"temper 39: nobody above T", 39, 1, [](Shops& s) { s.add(6, 6, 255, 0); }, 0, 1, 0, false, 0},
      {"the mood's halving is arithmetic", 0, 1, [](Shops& s) { s.add(6, 6, 0, 255); }, 0, 1, 0, false, 0},
      {"answer 3: counted, nothing done", 0, 3, [](Shops& s) { s.add(6, 6, 255, 0); }, 1, 0, 0, false, 0},
      {"intimidation: the area", 0, 0, [](Shops& s) { s.add(6, 6, 255, 0); }, 1, 0, 0, true, 0},
      {"two within 5 tiles: one strike", 0, 2,
       [](Shops& s) {
         s.add(6, 6, 255, 0);
         s.add(11, 6, 255, 0);
       },
       2, 0, 1, false, 1},
      {"two 6 tiles apart: two strikes", 0, 2,
       [](Shops& s) {
         s.add(6, 6, 255, 0);
         s.add(12, 6, 255, 0);
       },
       2, 0, 2, false, 2},
      {"a part of a building does not count", 0, 1,
       [](Shops& s) {
         s.add(6, 6, 255, 0);
         s.tiles[{6, 6}].ax = 7;
       },
       0, 0, 0, false, 0},
      {"the border rows are not looked at", 0, 1, [](Shops& s) { s.add(5, 6, 255, 0); }, 0, 0, 0, false, 0},
  };
  // A block is 5 tiles wide, so these two cover x 5 to 14 and y 5 to 9. The second shop at x 11 or
  // 12 lies in the second block, which must be marked too for it to be found.
  const BitGrid blocks = ai_fx::tiles(4, 4, {{1, 1}, {2, 1}});
  for (const auto& c : cases) {
    Shops s;
    c.set(s);
    rk::RacketOut out;
    GameRng rng{31};
    rk::racket_upkeep(out, blocks, 4, 4, c.temper, c.answer, s.fn(), nobody, rng, east);
    EXPECT_EQ(out.count, c.count) << c.name;
    EXPECT_EQ(out.unhappy.size(), static_cast<std::size_t>(c.count)) << c.name;
    EXPECT_EQ(out.content.size(), c.content) << c.name;
    EXPECT_EQ(out.strikes.size(), c.strikes) << c.name;
    EXPECT_EQ(out.area.has_value(), c.area) << c.name;
    // One draw per strike; content owners, answer 3 and the area use none.
    EXPECT_EQ(street_fx::draws_between(GameRng{31}, rng), c.draws) << c.name;
    EXPECT_EQ(out.tries, static_cast<std::int32_t>(c.strikes)) << c.name;  // the first spot is free
    for (const auto& k : out.strikes) {
      // Answer 1 strikes with crime 28 and answer 2 with 25.
      EXPECT_EQ(k.crime, c.answer == 1 ? 28 : 25) << c.name;
      EXPECT_EQ(k.spot.sy, 48) << c.name;
    }
    if (out.area) {
      // The area is 200 tiles wide even though this grid has 4 blocks, or 20 tiles, across.
      EXPECT_EQ(out.area->w, 200u);
      EXPECT_TRUE(sim::world::gbit(*out.area, 6, 6));
    }
  }
}

TEST(RacketUpkeep, AThousandFailedSpotsStrikeTheChosenTile) {
  Shops s;
  s.add(7, 8, 255, 0);
  rk::RacketOut out;
  GameRng rng{5};
  std::vector<std::int32_t> radii;
  const rk::SpotFn spot = [&](sim::world::Pos& p, std::int32_t r, GameRng&) {
    radii.push_back(r);
    // Each call moves the spot, so finding the shop's own tile (7, 8) in the strike shows that the
    // failed positions were dropped.
    p.x = static_cast<std::int16_t>(p.x + r);
  };
  rk::racket_upkeep(out, ai_fx::tiles(4, 4, {{1, 1}}), 4, 4, 0, 1, s.fn(), everyone, rng, spot);
  ASSERT_EQ(out.strikes.size(), 1u);
  EXPECT_EQ(out.strikes[0].spot, sim::world::Pos::at(7, 8, 48, 48));
  EXPECT_EQ(out.tries, 1000);
  // The radius is n / 5 + 1 with n counted from 1: try 4 gives 1, try 5 gives 2 and try 1000 gives
  // 201.
  ASSERT_EQ(radii.size(), 1000u);
  EXPECT_EQ(radii.front(), 1);  // 1 / 5 + 1
  EXPECT_EQ(radii[3], 1);
  EXPECT_EQ(radii[4], 2);      // try 5
  EXPECT_EQ(radii.back(), 201);
}

TEST(GridRandomCell, ColumnByColumnAfterTheDraw) {
  const BitGrid g = ai_fx::tiles(10, 10, {{3, 1}, {1, 5}, {1, 2}});
  for (std::uint32_t seed = 1; seed < 20; ++seed) {
    GameRng rng{seed};
    GameRng m{seed};
    const auto k = m.next() % 3;
    // Sorted by x first and then by y, unlike the order in which the cells were marked.
    const std::vector<Xy> order = {{1, 2}, {1, 5}, {3, 1}};
    EXPECT_EQ(rk::grid_random_cell(g, rng), order[k]);
    EXPECT_EQ(rng, m);
  }
  GameRng rng{1};
  EXPECT_FALSE(rk::grid_random_cell(ai_fx::tiles(10, 10, {}), rng));
  // An empty grid returns nothing and must not use a draw.
  EXPECT_EQ(rng, GameRng{1});
  // Bits past the last cell count for nothing, nor do cells past the bytes.
  BitGrid spare = ai_fx::tiles(10, 10, {});
  // 100 cells fill 12 bytes and half of a 13th, so the low four bits of the last byte belong to no
  // cell.
  spare.data.make_mut().back() |= 0x0F;
  EXPECT_FALSE(rk::grid_random_cell(spare, rng));
  BitGrid short_bytes = ai_fx::tiles(10, 10, {{2, 0}, {9, 9}});
  // Removes the byte that holds (9, 9), which leaves (2, 0) as the one cell to choose from.
  short_bytes.data.make_mut().pop_back();
  EXPECT_EQ(rk::grid_random_cell(short_bytes, rng), (Xy{2, 0}));
  // Random grids against a walk column by column.
  GameRng fill{99};
  for (int round = 0; round < 30; ++round) {
    // Sizes run from 1 to 60, so many widths are not a multiple of 8 and rows start in the middle
    // of a byte.
    const std::int32_t w = 1 + static_cast<std::int32_t>(fill.next() % 60), h = 1 + static_cast<std::int32_t>(fill.next() % 60);
    BitGrid g = ai_fx::tiles(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), {});
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x)
        if (fill.next() % 7 == 0) sim::world::gset(g, x, y);
    std::vector<Xy> order;
    for (std::int32_t x = 0; x < w; ++x)
      for (std::int32_t y = 0; y < h; ++y)
        if (sim::world::gbit(g, x, y)) order.push_back({x, y});
    GameRng r{static_cast<std::uint32_t>(round + 1)};
    GameRng m = r;
    const auto got = rk::grid_random_cell(g, r);
    // Small grids can end up with no marked cell; this also keeps the modulo below from dividing
    // by zero.
    if (order.empty()) {
      EXPECT_FALSE(got);
      continue;
    }
    EXPECT_EQ(got, order[m.next() % order.size()]) << w << "x" << h;
  }
}

TEST(RacketUpkeepWorld, TheJobParameterIsTwoAndNothingWithoutTerritory) {
  ai_fx::Gangs f;
  auto ctx = f.context();
  ai_fx::GoalNode node;
  // Starts at a value other than 2, so the check below proves that the tag is written even when
  // there is no work.
  node.job_tag = 9;
  const auto rng = f.w.rng;
  EXPECT_EQ(rk::racket_upkeep_world(ctx, node), 0);
  EXPECT_EQ(node.job_tag, 2);
  EXPECT_TRUE(ctx.jobs.empty());
  EXPECT_EQ(f.w.rng, rng);
}

// The gang protects a shop at (6, 7) (block 5, cell 11) of block (1, 1) of
// its territory, whose keeper has the given attitude; every gang's four
// marks on the building are set.
struct Protected : ai_fx::Gangs {
  // The tile must become kind 3 before building() is called, since std::get throws on another
  // body. The link's numbers follow from the tile: block 1 * 4 + 1 = 5, and cell 7 % 5 * 5 + 6 % 5
  // = 11.
  explicit Protected(std::uint8_t hostility, std::uint8_t answer) {
    auto& t = plans_fx::tile(w, 6, 7);
    t = plans_fx::tile_of(3, 6, 7);
    t.base.own_kind = 3;
    building().bits_40_hi = 0xFFFF;
    const auto keeper = w.add_object(ai_fx::Class::Actor, ai_fx::ObjData(formats::save::objects::person::Actor{}));
    auto* a = w.obj_mut(keeper).data.actor();
    a->hostility.v.fill(hostility);
    a->fear.v.fill(0);
    w.tile_links.push_link({5, 11, sim::world::object::To{keeper}, sim::world::object::To{ids.gang}});
    gang().grid_b = ai_fx::tiles(4, 4, {{1, 1}});
    gang().personality[0] = 0;
    gang().personality[6] = answer;
  }
  formats::save::city::Building& building() {
    return std::get<formats::save::city::body::Kind3>(plans_fx::tile(w, 6, 7).body).building;
  }
};

TEST(RacketUpkeepWorld, AContentOwnerLosesTheGangsMarksOnly) {
  // Each gang owns four bits, starting at 4 * index. For index 2 that is 0x0F00, and clearing it
  // from 0xFFFF leaves 0xF0FF.
  for (const auto& [index, marks] : {std::pair{0u, 0xFFF0}, std::pair{2u, 0xF0FF}}) {
    Protected f(0, 1);
    f.gang().gang_index = index;
    auto ctx = f.context();
    ai_fx::GoalNode node;
    EXPECT_EQ(rk::racket_upkeep_world(ctx, node), 0);
    EXPECT_EQ(f.building().bits_40_hi, marks) << index;  // the gang's four bits, no other gang's
    EXPECT_TRUE(ctx.jobs.empty());
  }
}

TEST(RacketUpkeepWorld, AStrikeIsAJobOfTheNodeOnAFreeSpotNearTheShop) {
  Protected f(255, 1);  // arson
  auto ctx = f.context();
  ai_fx::GoalNode node;
  node.serial = 41;
  const auto serial = f.w.order_serial;
  EXPECT_EQ(rk::racket_upkeep_world(ctx, node), 1);
  EXPECT_EQ(f.building().bits_40_hi, 0xFFFF);  // a discontented owner keeps the marks
  ASSERT_EQ(ctx.jobs.size(), 1u);
  const auto& j = ctx.jobs[0];
  EXPECT_EQ(j.crime, 28);
  EXPECT_EQ(j.node, 41);
  EXPECT_EQ(j.bonus, 2);
  EXPECT_EQ(j.men, f.w.tables.crime_types[28].manpower);
  // The job carries the serial as it stood before the call, and the world's counter then moves on
  // by one.
  EXPECT_EQ(j.serial, serial);
  EXPECT_EQ(f.w.order_serial, static_cast<std::uint16_t>(serial + 1));
  EXPECT_LE(std::abs(j.pos.x - 6), 2);  // the first spot tried is free: radius 1
  EXPECT_LE(std::abs(j.pos.y - 7), 2);
}

// The number of jobs is left open, so the checks run over whatever was made. Job k takes serial +
// 2k and the one after it; with two jobs the counter moves on by 4. The casts keep the sums in 16
// bits, where the counter wraps.
TEST(RacketUpkeepWorld, IntimidationJobsCoverTheDiscontentedWithTwoSerialsEach) {
  Protected f(255, 0);
  auto ctx = f.context();
  ai_fx::GoalNode node;
  node.serial = 41;
  const auto serial = f.w.order_serial;
  EXPECT_EQ(rk::racket_upkeep_world(ctx, node), 1);
  ASSERT_FALSE(ctx.jobs.empty());
  bool covered = false;
  for (std::size_t k = 0; k < ctx.jobs.size(); ++k) {
    const auto& j = ctx.jobs[k];
    EXPECT_EQ(j.crime, 19);
    EXPECT_EQ(j.node, 41);
    EXPECT_EQ(j.bonus, 2);
    EXPECT_EQ(j.men, 1);
    // The work is given by the area, so the position is off the map.
    EXPECT_EQ(j.pos, sim::world::Pos::at(-1, -1, 48, 48));
    EXPECT_EQ(j.serial, static_cast<std::uint16_t>(serial + 2 * k));
    EXPECT_EQ(j.serial2, static_cast<std::uint16_t>(j.serial + 1));
    ASSERT_TRUE(j.area);
    // One area containing the shop is enough; the others may cover different tiles.
    covered |= sim::world::gbit(*j.area, 6, 7);
  }
  EXPECT_TRUE(covered);
  EXPECT_EQ(f.w.order_serial, static_cast<std::uint16_t>(serial + 2 * ctx.jobs.size()));
}

}  // namespace
