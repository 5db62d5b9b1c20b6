/*
 * Checks how a week's patrol officers are shared out over the city. The total wanted is worked out
 * first, then split over cells of 4 x 4 blocks by score, with the remainder placed by random
 * draws, and at last officers are sorted by a key and moved between the free list and the cells.
 * One generator runs through all of this, so the tests compare its state as well as the results: a
 * step that draws once too often shifts whatever follows. Expected values come from small tables,
 * from replaying the steps by hand, or from a separate Python script.
 */
#include "sim/law/patrol/alloc.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sim/core/divergence.hpp"
#include "sim/core/rng.hpp"
#include "sim/law/patrol/points.hpp"
#include "sim/law/police_week/squad_record.hpp"
#include "sim/world/map.hpp"

namespace {

namespace a = sim::law::patrol::alloc;
using sim::core::rng::GameRng;

// The generator as it stands after a given number of draws, which turns a claim about the number
// of draws into a plain comparison.
GameRng after(std::uint32_t seed, int draws) {
  GameRng r{seed};
  for (int i = 0; i < draws; ++i) (void)r.next();
  return r;
}

TEST(PatrolTotal, CappedThenScaled) {
  struct Case {
    std::int32_t base, extra;
    bool scale;
    std::int32_t divisor;
    std::uint8_t p, m;  // pair 0; the others 0
    std::int32_t total;
  };
  // The cap of 100 applies to base + extra, before scaling: 80 + 70 is cut to 100, yet a scaled
  // total may pass it, as 182 does.
  for (const Case c : {Case{60, 30, false, 0, 0, 0, 90}, Case{80, 70, false, 0, 0, 0, 100},
                       Case{50, 0, true, 355, 0, 0, 50},    // (0 >> 2) + 355 = 355
                       Case{50, 0, true, 100, 40, 0, 182},  // 50 * 365 / 100
                       Case{50, 0, true, 100, 0, 3, 177}})  // (-3 >> 2) = -1: 50 * 354 / 100
  {
    a::Input in;
    in.base = c.base;
    in.extra = c.extra;
    in.scale = c.scale;
    in.divisor = c.divisor;
    in.pairs[0] = {c.p, c.m};
    EXPECT_EQ(a::patrol_total(in), c.total) << c.base << "+" << c.extra << " / " << c.divisor;
  }
  // With scaling on but no divisor set, the total comes back unscaled and a divergence is counted.
  // The counter outlives this test, so the difference is checked and not its value.
  a::Input zero;
  zero.base = 40;
  zero.scale = true;
  const auto before = sim::core::divergence::count(a::NOTE_UNSCALED);
  EXPECT_EQ(a::patrol_total(zero), 40);
  EXPECT_EQ(sim::core::divergence::count(a::NOTE_UNSCALED), before + 1);
}

TEST(Cells, SharesThenTheRemainderTwoDrawsAUnit) {
  struct Case {
    std::int32_t w, h, total;
    std::size_t columns, rows;
    int draws;
    std::int32_t first_wanted_min;
  };
  // 8 x 8 blocks of a = 16, b = 32 and no flag: every cell scores 16 + 32 + 128.
  for (const Case c : {Case{8, 8, 10, 2, 2, 4, 2}, Case{4, 4, 5, 1, 1, 0, 5}, Case{9, 11, 4, 2, 2, 0, 1},
                       Case{3, 8, 7, 0, 0, 0, 0}, Case{8, 3, 7, 0, 0, 0, 0}}) {
    a::Input in;
    in.width = c.w;
    in.height = c.h;
    in.kinds = 4;
    in.blocks.assign(static_cast<std::size_t>(c.w * c.h), a::BlockInfo{{}, 16, 32});
    GameRng rng{77};
    const a::Grid g = a::cells(in, c.total, rng);
    EXPECT_EQ(rng, after(77, c.draws)) << c.w << "x" << c.h;
    ASSERT_EQ(g.size(), c.columns) << c.w << "x" << c.h;
    std::int32_t sum = 0;
    for (const auto& column : g) {
      ASSERT_EQ(column.size(), c.rows);
      for (const auto& cell : column) {
        EXPECT_EQ(cell.score, 176);
        sum += cell.wanted;
      }
    }
    // Without cells nothing can be handed out, so the sum stays 0 whatever the total.
    if (c.columns) {
      EXPECT_EQ(sum, c.total);
      // A lower bound, since the draws may add some of the remainder to the first cell.
      EXPECT_GE(g[0][0].wanted, c.first_wanted_min);
    }
  }
}

TEST(Cells, NoScoreLeavesEverythingToTheDraws) {
  // One cell of flagged blocks weighing 0: every unit still costs two draws.
  a::Input in;
  in.width = in.height = 4;
  in.kinds = 1;
  in.blocks.assign(16, a::BlockInfo{{1, 0, 0, 0, 0, 0, 0, 0}, 0, 0});
  GameRng rng{8};
  const a::Grid g = a::cells(in, 3, rng);
  EXPECT_EQ(g[0][0].score, 0);
  EXPECT_EQ(g[0][0].wanted, 3);
  EXPECT_EQ(rng, after(8, 6));
}

TEST(Cells, WeightsOfTheUsedColumnsAndPresentFlags) {
  a::Input in;
  in.width = in.height = 4;
  in.kinds = 2;
  in.weights = {100, 51, 200, 0, 0, 0, 0, 0};
  in.blocks.assign(16, a::BlockInfo{});
  in.blocks[5].flags = {1, 1, 1, 0, 0, 0, 0, 0};  // (100 + 51) / 2; column 2 is not in use
  GameRng rng{1};
  const a::Grid g = a::cells(in, 0, rng);
  // Block 5 scores 151 / 2 = 75 and the fifteen blocks without flags 128 each, so the cell
  // averages 1995 / 16 = 124, rounding down at both divisions.
  EXPECT_EQ(g[0][0].score, (75 + 15 * 128) / 16);
  // Block 5 also has flag 2 set, but with two kinds in use it must not show up as present.
  EXPECT_EQ(g[0][0].present, (std::array<std::uint8_t, 8>{1, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(rng, GameRng{1});
}

using Off = a::Officer<int>;
Off off(int id, std::uint8_t key) { return Off{id, {key, 0, 0, 0, 0, 0, 0, 0}}; }
std::vector<int> ids(const std::vector<Off>& v) {
  std::vector<int> out;
  for (const auto& o : v) out.push_back(o.id);
  return out;
}

TEST(SortTop, DrawsAndTheOrderOfEqualKeys) {
  GameRng rng{3};
  EXPECT_EQ(ids(a::sort_top(rng, std::vector<Off>{off(1, 9)}, 0)), std::vector<int>{1});
  EXPECT_EQ(rng, GameRng{3});  // one officer: no draw
  // Equal keys come out reversed, one draw.
  EXPECT_EQ(ids(a::sort_top(rng, std::vector<Off>{off(1, 5), off(2, 5), off(3, 5)}, 0)), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(rng, after(3, 1));
  // A top pivot of key 2 leaves [3, 2] (reversed) to the recursive step,
  // whose pivot joins the end of its equal pair.
  for (std::uint32_t seed = 0; seed < 12; ++seed) {
    GameRng r{seed}, copy{seed};
    // copy repeats the draws expected of the sort. A pivot of key 1 settles the equal pair at once
    // and leaves a single officer above it, which costs no further draw; a pivot of key 2 leaves
    // two officers and so one more draw.
    const std::uint32_t top = copy.next() % 3;
    const auto sorted = a::sort_top(r, std::vector<Off>{off(1, 2), off(2, 1), off(3, 1)}, 0);
    if (top == 0) {
      const std::uint32_t sub = copy.next() % 2;  // of [3, 2]
      EXPECT_EQ(ids(sorted), sub == 0 ? (std::vector<int>{2, 3, 1}) : (std::vector<int>{3, 2, 1})) << seed;
    } else {
      EXPECT_EQ(ids(sorted), (std::vector<int>{3, 2, 1})) << seed;  // equal keys reversed, the 2 after them
    }
    EXPECT_EQ(r, copy) << seed;
  }
  // Any list ends ascending.
  std::vector<Off> many;
  // Forty officers share eleven keys, so there are many ties. The check looks at the keys alone,
  // because the order within a tie depends on the draws.
  for (int i = 0; i < 40; ++i) many.push_back(off(i, static_cast<std::uint8_t>((i * 37) % 11)));
  const auto sorted = a::sort_top(rng, many, 0);
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), [](const Off& x, const Off& y) { return x.keys[0] < y.keys[0]; }));
}

}  // namespace

namespace {

// The table of alloc_reference.py.
a::Input reference_input() {
  // These numbers and formulas have to agree with the Python script's own table; a change on one
  // side alone makes the comparison fail.
  a::Input in;
  in.width = in.height = 8;
  in.kinds = 6;
  in.weights = {10, 60, 110, 160, 210, 250, 30, 90};
  in.base = 70;
  in.extra = 20;
  in.divisor = 300;
  in.scale = true;
  // The largest pair, for k = 7, is 145 and 49, so neither cast to a byte loses anything.
  for (std::uint8_t k = 0; k < 8; ++k) in.pairs[k] = {static_cast<std::uint8_t>(20 * k + 5), static_cast<std::uint8_t>(7 * k)};
  for (std::uint32_t i = 0; i < 64; ++i) {
    a::BlockInfo b;
    for (std::uint32_t k = 0; k < 8; ++k) b.flags[k] = (i * 7 + k * 3) % 5 == 0 ? 1 : 0;
    b.a = static_cast<std::uint8_t>((i * 13) % 40);
    b.b = static_cast<std::uint8_t>((i * 29) % 50);
    in.blocks.push_back(b);
  }
  return in;
}

TEST(PatrolAlloc, AgainstAnIndependentTranscription) {
  if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not found";
  for (const std::uint32_t seed : {1u, 12345u, 987654321u}) {
    const std::string cmd = std::string("python3 ") + TOLVANE_SOURCE_DIR + "/tests/sim/law/patrol/alloc_reference.py " +
                            std::to_string(seed);
    std::FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::vector<long long> want;
    long long v = 0;
    while (std::fscanf(p, "%lld", &v) == 1) want.push_back(v);
    ::pclose(p);
    // One total, a score and a wanted count for each of the 2 x 2 cells, the generator's state and
    // draw count, 25 officer ids, then state and count again: 38 numbers. The reads below follow
    // the same order and rely on this length.
    ASSERT_EQ(want.size(), 1u + 2 * 4 + 2 + 25 + 2) << seed;

    const a::Input in = reference_input();
    GameRng rng{seed};
    const std::int32_t total = a::patrol_total(in);
    EXPECT_EQ(total, want[0]);
    const a::Grid g = a::cells(in, total, rng);
    std::size_t at = 1;
    for (const auto& column : g)
      for (const auto& c : column) {
        EXPECT_EQ(c.score, want[at++]) << seed;
        EXPECT_EQ(c.wanted, want[at++]) << seed;
      }
    EXPECT_EQ(rng.state, static_cast<std::uint32_t>(want[at++])) << seed;
    EXPECT_EQ(rng.drawn, static_cast<std::uint64_t>(want[at++])) << seed;
    // The key sits in slot 3, the column that sort_top is given. Taken modulo 9 over 25 officers
    // it must repeat, so the order of equal keys is compared too.
    std::vector<Off> officers;
    for (int i = 0; i < 25; ++i)
      officers.push_back(Off{i, {0, 0, 0, static_cast<std::uint8_t>((i * 53 + 3 * 17) % 9), 0, 0, 0, 0}});
    const auto sorted = a::sort_top(rng, officers, 3);
    for (const auto& o : sorted) EXPECT_EQ(o.id, want[at++]) << seed;
    EXPECT_EQ(rng.state, static_cast<std::uint32_t>(want[at++])) << seed;
    EXPECT_EQ(rng.drawn, static_cast<std::uint64_t>(want[at++])) << seed;

    // The cells that want officers, one pixel each, for a look with netpbm.
    const std::string pbm = std::string(TOLVANE_BINARY_DIR) + "/patrol_cells_" + std::to_string(seed) + ".pbm";
    if (std::FILE* f = std::fopen(pbm.c_str(), "w")) {
      std::fprintf(f, "P1\n%zu %zu\n", g.size(), g.empty() ? std::size_t{0} : g[0].size());
      // The grid is stored column by column but the picture is written row by row, so the row
      // index runs outside. The picture is an extra: if it cannot be opened, the test goes on.
      for (std::size_t k = 0; !g.empty() && k < g[0].size(); ++k) {
        for (const auto& column : g) std::fprintf(f, "%d ", column[k].wanted > 0 ? 1 : 0);
        std::fprintf(f, "\n");
      }
      std::fclose(f);
    }
  }
}

// 4 x 4 blocks of 5 x 5 tiles: streets where x + y is a multiple of 3,
// buildings (kind 5) elsewhere, and a legal business at (7, 7).
sim::world::map::Map patrol_map() {
  sim::world::map::Map m;
  m.width = m.height = 4;
  m.tiles.resize(400);
  for (std::int32_t y = 0; y < 20; ++y)
    for (std::int32_t x = 0; x < 20; ++x) {
      auto& t = m.tiles[static_cast<std::size_t>(x + y * 20)];
      t.kind = (x + y) % 3 == 0 ? 0 : 5;
      t.flags28 = (x + y) % 3 == 0 ? 1 : 0;
    }
  m.pavement = {1, 0, 0, 0};
  m.tiles[7 + 7 * 20].kind = 3;
  // 8 + 7 = 15 made this tile a street. It now belongs to the business through its anchor, while
  // its flags28 stays 1.
  m.tiles[8 + 7 * 20].kind = 12;
  m.tiles[8 + 7 * 20].anchor = sim::world::map::TilePos{7, 7};
  return m;
}

// One cell of flag-0 blocks; weight 0 gives a zero score, so the whole
// total is remainder.
a::Input one_cell(std::uint32_t kinds, std::uint8_t weight, std::int32_t total) {
  a::Input in;
  in.width = in.height = 4;
  in.kinds = kinds;
  in.base = total;
  in.weights = {weight, weight};
  // The second flag is set just when two kinds are in use, which gives the allocation a second
  // pass over the same cell.
  in.blocks.assign(16, a::BlockInfo{{1, kinds > 1 ? std::uint8_t{1} : std::uint8_t{0}}, 0, 0});
  return in;
}

formats::save::objects::BitGrid whole_map() {
  // 4 x 4 blocks need 16 bits, so two full bytes cover the map.
  return {4, 4, formats::save::objects::GridBytes(std::vector<std::uint8_t>{0xFF, 0xFF})};
}

using Idx = a::Officer<std::uint32_t>;
using sim::world::Pos;

TEST(AllocateWith, RemainderSortThenPostsInFreeOrder) {
  // Officer 0's place: a building costs no spot draw, a street or a place
  // off the map a direction draw and a spot walk.
  struct Case {
    const char* name;
    Pos at;
    bool spot_draws;
  };
  const auto map = patrol_map();
  // Tile (1, 0) is a building and (0, 0) a street, because 0 + 0 is a multiple of 3 and 1 + 0 is
  // not.
  for (const Case c : {Case{"building", Pos::centre(1, 0), false}, Case{"street", Pos::centre(0, 0), true},
                       Case{"off the map", Pos::none(), true}}) {
    for (const std::uint32_t seed : {3u, 77u}) {
      const a::Input in = one_cell(1, 0, 2);
      a::Patrols<std::uint32_t> patrols;
      patrols.free = {Idx{0, {9}}, Idx{1, {4}}};
      // Officer 1 is fixed and stands on a building, so his part of the draws is the same in all
      // three cases.
      std::vector<a::OfficerPos> positions = {{c.at, false}, {Pos::centre(1, 0), true}};
      std::vector<sim::world::object::ObjId> table = {500, 501};
      a::Context ctx{positions, map, 4, 4, 0, {}, {}, {}};
      GameRng rng{seed};
      const auto out = a::allocate_with(in, patrols, rng, true, ctx, table);

      // Replayed: the remainder's two units, the free list's sort, then
      // officer 1 (key 4) and officer 0, each with its start search.
      GameRng want{seed};
      const a::Grid g = a::cells(in, 2, want);
      EXPECT_EQ(want.drawn, 4u);
      // The state and the draw count are kept from just before the sort, because the reported
      // FreeSort holds that state and the number of draws the sort used.
      const std::uint32_t before_sort = want.state;
      const std::uint64_t drawn_before = want.drawn;
      const auto sorted = a::sort_top(want, std::vector<Idx>{Idx{0, {9}}, Idx{1, {4}}}, 0);
      ASSERT_EQ(sorted.size(), 2u);
      const std::uint64_t sort_draws = want.drawn - drawn_before;
      std::vector<std::optional<Pos>> starts;
      for (const Idx& o : sorted) {
        if (o.id == 0 && c.spot_draws) (void)sim::law::police_week::copy_draws(map, want, c.at);
        // The start search is replayed for both officers: the fixed one does not move, but his
        // search still draws. Leaving it out would shift the search of officer 0, who comes
        // second.
        starts.push_back(sim::law::patrol::point::start_pos(map, want, whole_map(), a::START_TRIES));
      }
      EXPECT_EQ(rng.state, want.state) << c.name << " " << seed;
      EXPECT_EQ(rng.drawn, want.drawn) << c.name << " " << seed;
      EXPECT_EQ(out.sorts, (std::vector<a::FreeSort>{{0, before_sort, sort_draws}})) << c.name;
      EXPECT_EQ(out.assigned, (std::vector<a::Assignment>{{1, 0, 0}, {0, 0, 0}})) << c.name;
      EXPECT_EQ(out.events, (std::vector<a::AllocEvent<std::uint32_t>>{{false, 1, 0, 0}, {false, 0, 0, 0}}));
      EXPECT_EQ(ctx.starts, starts) << c.name;
      EXPECT_EQ(ctx.no_start, static_cast<std::uint32_t>(std::count(starts.begin(), starts.end(), std::nullopt)));
      // The fixed officer keeps his place; the other takes his start.
      EXPECT_EQ(positions[1].pos, Pos::centre(1, 0));
      // starts follows the sorted order, so entry 1 belongs to officer 0. If his search found
      // nothing he stays where he was.
      EXPECT_EQ(positions[0].pos, starts[1].value_or(c.at)) << c.name;
      EXPECT_EQ(out.wanted_sums[0], 2);
      EXPECT_EQ(g[0][0].wanted, 2);
      // wanted_sums keeps the 2 wanted at the beginning, while the returned grid has been counted
      // down to 0 by the two postings.
      EXPECT_EQ(out.grid[0][0].wanted, 0);
      EXPECT_TRUE(patrols.free.empty());
      ASSERT_EQ(patrols.cells.size(), 1u);
      EXPECT_EQ(patrols.cells[0][0], (std::vector<Idx>{Idx{1, {4}}, Idx{0, {9}}}));
      EXPECT_EQ(table.size(), 2u);
    }
  }
}

TEST(AllocateWith, RevisitGuardAndReleases) {
  // Two flags on every block: posted in pass 0; without the guard pass 1
  // finds the cell again with nothing wanted and releases both, last first.
  const auto map = patrol_map();
  for (const bool guard : {true, false}) {
    const a::Input in = one_cell(2, 0, 2);
    a::Patrols<std::uint32_t> patrols;
    patrols.free = {Idx{0, {1, 5}}, Idx{1, {2, 3}}};
    std::vector<a::OfficerPos> positions = {{Pos::centre(1, 0), true}, {Pos::centre(2, 0), true}};
    std::vector<sim::world::object::ObjId> table = {500, 501};
    a::Context ctx{positions, map, 4, 4, 0, {}, {}, {}};
    GameRng rng{11};
    const auto out = a::allocate_with(in, patrols, rng, guard, ctx, table);
    // The free list is sorted in pass 0 alone, with or without the guard; the sort of the cell in
    // pass 1 is not recorded here.
    EXPECT_EQ(out.sorts.size(), 1u) << guard;
    EXPECT_EQ(out.wanted_sums[0], 2);
    EXPECT_EQ(out.wanted_sums[1], 0);
    if (guard) {
      EXPECT_EQ(patrols.cells[0][0], (std::vector<Idx>{Idx{0, {1, 5}}, Idx{1, {2, 3}}}));
      EXPECT_TRUE(out.released.empty());
      continue;
    }
    // Pass 1 sorts the cell by key 1 (officer 1 first), then takes from the back.
    EXPECT_TRUE(patrols.cells[0][0].empty());
    EXPECT_EQ(out.released, (std::vector<std::uint32_t>{0, 1}));
    // A released officer returns under a new index. His object id and position are appended to the
    // tables as entries 2 and 3, and the old entries stay. released names the old indices, the
    // release events the new ones.
    EXPECT_EQ(patrols.free, (std::vector<Idx>{Idx{2, {1, 5}}, Idx{3, {2, 3}}}));
    EXPECT_EQ(table, (std::vector<sim::world::object::ObjId>{500, 501, 500, 501}));
    ASSERT_EQ(positions.size(), 4u);
    EXPECT_EQ(positions[2], positions[0]);
    EXPECT_EQ(positions[3], positions[1]);
    ASSERT_EQ(out.events.size(), 4u);
    EXPECT_EQ(out.events[2], (a::AllocEvent<std::uint32_t>{true, 2, 0, 0}));
    EXPECT_EQ(out.events[3], (a::AllocEvent<std::uint32_t>{true, 3, 0, 0}));
  }
}

TEST(AllocateWith, NoDrawWithoutCellsOrWithListsOfOne) {
  const auto map = patrol_map();
  struct Case {
    const char* name;
    std::int32_t width;
    std::size_t in_cell;  // officers already in the cell (of one wanted)
  };
  for (const Case c : {Case{"city of 3 blocks", 3, 0}, Case{"cell already full", 4, 1}}) {
    // The flag's weight equals the score of 128, so the whole unit goes out as a share and no
    // remainder is drawn for.
    a::Input in = one_cell(1, 128, 1);  // score 128: one wanted, no remainder
    in.width = c.width;
    in.blocks.resize(static_cast<std::size_t>(4 * c.width));
    a::Patrols<std::uint32_t> patrols;
    patrols.free = {Idx{0, {}}};
    // Officer 1 already fills the one place wanted, so officer 0 must stay free and nobody is
    // released.
    if (c.in_cell) patrols.cells = {{{Idx{1, {}}}}};
    std::vector<a::OfficerPos> positions = {{Pos::centre(1, 0), false}, {Pos::centre(1, 0), false}};
    std::vector<sim::world::object::ObjId> table = {500, 501};
    a::Context ctx{positions, map, 4, 4, 0, {}, {}, {}};
    GameRng rng{5};
    const auto out = a::allocate_with(in, patrols, rng, true, ctx, table);
    EXPECT_EQ(rng.drawn, 0u) << c.name;
    EXPECT_TRUE(out.sorts.empty()) << c.name;
    EXPECT_TRUE(out.events.empty()) << c.name;
    EXPECT_EQ(patrols.free.size(), 1u) << c.name;
  }
}

}  // namespace
