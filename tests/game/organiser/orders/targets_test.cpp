/*
 * Checks the frame around the verb rules: how the map is split among cache workers, how lot grids
 * are derived, which verbs are greyed, and how cells lead back to targets. Small cases use
 * hand-drawn grids with worked answers. Larger ones build a whole city's lists with different
 * thread counts, or with and without the cached tiles, and demand identical results. The last
 * tests compare the packed grid bytes with numpy's and check that the organiser keeps one shared
 * set of lists until it is reset.
 */
#include "game/organiser/base/orders/targets.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "game/organiser/orders/target_rules.hpp"
#include "game/organiser/orders/targets_fx.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/plans/areas.hpp"
#include "sim/world/grid.hpp"
#include "support/python.hpp"
#include "synth/cities.hpp"

namespace game::organiser::orders {
namespace {

using sim::world::object::Class;
namespace city = formats::save::city;
using Ids = std::vector<Id>;
using Cells = std::vector<Xy>;

BitGrid grid_of(std::int32_t w, std::int32_t h, const Cells& cells) {
  BitGrid g = sim::plans::galloc(w, h);
  for (const auto& [x, y] : cells) sim::world::gset(g, x, y);
  return g;
}

// Ids are compared in order, so a thread merge that listed the same people in another sequence
// would fail. Grids are compared by packed bytes without their width and height, so both sides
// should come from the same world.
bool same(const TargetLists& a, const TargetLists& b) {
  for (std::size_t v = 0; v < VERBS; ++v)
    if (a.lists[v] != b.lists[v] || a.grids[v].data.bytes() != b.grids[v].data.bytes()) return false;
  const auto bytes = [](const Lots& l) {
    return std::vector{l.centres.data.bytes(), l.lots1.data.bytes(), l.lots3.data.bytes(), l.lots8.data.bytes(),
                       l.lots9.data.bytes()};
  };
  return bytes(a.lots) == bytes(b.lots);
}

TEST(TargetFrame, CacheWorkersTakeWholeRows) {
  // Each share is the row count divided by the workers, rounded up, and the last takes the rest:
  // 10 rows for 4 give 3, 3, 3, 1. Rounding up can leave a worker idle, as 5 rows for 4 make three
  // shares.
  EXPECT_EQ(cache_rows(10, 4), (std::vector<std::int32_t>{3, 3, 3, 1}));
  EXPECT_EQ(cache_rows(5, 4), (std::vector<std::int32_t>{2, 2, 1}));
  // Asking for 16 workers still yields four shares of 16 rows, not sixteen of 4. Zero workers,
  // below, count as one.
  EXPECT_EQ(cache_rows(64, 16), (std::vector<std::int32_t>{16, 16, 16, 16}));
  EXPECT_EQ(cache_rows(10, 1), (std::vector<std::int32_t>{10}));
  EXPECT_EQ(cache_rows(10, 0), (std::vector<std::int32_t>{10}));
  EXPECT_TRUE(cache_rows(0, 4).empty());
}

TEST(TargetFrame, AMapWithoutCellsGivesEmptyLists) {
  sim::world::World w = test_support::tile_world(0, 0);
  for (const std::size_t p : {1u, 4u}) {
    const TargetLists t = TargetLists::build_with(w, 0, p);
    for (std::size_t v = 0; v < VERBS; ++v) {
      EXPECT_TRUE(t.lists[v].empty());
      EXPECT_EQ(t.grids[v].w, 0u);
    }
    EXPECT_EQ(Lots::max_size(t.lots), (std::pair<std::uint8_t, bool>{0, false}));
    // With no cells there is nothing to target, so these entries are greyed (2), while entry 30
    // stays 0 even here.
    EXPECT_EQ(t.verb_states()[1], 2);
    EXPECT_EQ(t.verb_states()[0], 2);
    EXPECT_EQ(t.verb_states()[30], 0);
  }
  EXPECT_TRUE(fill_cache(w, Ctx::make(w, 0), 4).cells.empty());
}

TEST(TargetFrame, LotsGrowFromSidesToRingsAndSquares) {
  const std::int32_t W = 15, H = 10;
  Lots l;
  // A side of block (1, 1); the top and bottom rows of block (0, 1).
  l.lots1 = grid_of(W, H, {{6, 6}, {7, 6}, {8, 6}, {1, 6}, {2, 6}, {3, 6}, {1, 8}, {2, 8}, {3, 8}});
  // The three centres differ on purpose: (2, 7) has all four ring corners in lots1, (7, 7) has
  // just its top side, and (12, 2) has nothing around it.
  l.centres = grid_of(W, H, {{2, 7}, {7, 7}, {12, 2}});
  derive_lots(l, grid_of(W, H, {{1, 7}}));
  EXPECT_EQ(cells(l.lots3), (Cells{{1, 6}, {2, 6}, {3, 6}, {6, 6}, {7, 6}, {8, 6}, {1, 8}, {2, 8}, {3, 8}}));
  // The ring test reads only the corners, so the middle of the sides comes too.
  EXPECT_EQ(cells(l.lots8), (Cells{{1, 6}, {2, 6}, {3, 6}, {1, 7}, {3, 7}, {1, 8}, {2, 8}, {3, 8}}));
  EXPECT_EQ(cells(l.lots9), (Cells{{1, 6}, {2, 6}, {3, 6}, {1, 7}, {2, 7}, {3, 7}, {1, 8}, {2, 8}, {3, 8}}));
  // Centres whose ring holds none of the gang's own cells are dropped, even the one with a full ring.
  EXPECT_EQ(cells(l.centres), (Cells{{2, 7}}));
  // Works on a copy, because the max_size checks below still need the centre that survived in l.
  Lots other = l;
  derive_lots(other, grid_of(W, H, {}));
  EXPECT_TRUE(cells(other.centres).empty());
  EXPECT_EQ(Lots::max_size(l), (std::pair<std::uint8_t, bool>{9, true}));
  // Rings and squares must both go before the three-cell sides become the largest lot left.
  l.lots9 = l.lots8 = grid_of(W, H, {});
  l.centres = grid_of(W, H, {});
  EXPECT_EQ(Lots::max_size(l), (std::pair<std::uint8_t, bool>{3, false}));
}

TEST(TargetFrame, VerbStatesGreyVerbsWithoutTargets) {
  TargetLists t;
  for (auto& g : t.grids) g = sim::plans::galloc(15, 10);
  for (BitGrid* g : {&t.lots.centres, &t.lots.lots1, &t.lots.lots3, &t.lots.lots8, &t.lots.lots9})
    *g = sim::plans::galloc(15, 10);
  std::array<std::uint8_t, 32> want{};
  // These positions are not verb numbers: filling list 4 and grid 9 below leaves entries 4 and 9
  // at 2 and clears others.
  for (const std::size_t i : {0, 1, 2, 3, 4, 5, 8, 9, 10, 16, 17}) want[i] = 2;
  EXPECT_EQ(t.verb_states(), want);
  t.lists[4] = {7};               // a list alone is enough
  sim::world::gset(t.grids[9], 3, 3);  // a grid alone too
  t.lists[24] = {7};              // but the export button looks at its grid only
  sim::world::gset(t.lots.lots3, 1, 1);
  want[0] = want[8] = want[1] = 0;
  EXPECT_EQ(t.verb_states(), want);
}

TEST(TargetFrame, TargetTableGivesFootprintsToTheFirstTarget) {
  targets_fx::City c;
  c.build<city::body::Kind3>(1, 1, 3);
  c.part(3, 1, 3, 1, 1);
  // Person a stands on the part tile and b on the main tile of one building. Since a comes first
  // in the list, a keeps (3, 1) although b's building covers it too, and b gets (1, 1).
  const Id a = c.person(Class::Civilian, 3, 1), b = c.person(Class::Civilian, 1, 1);
  // One stands on a cell the grid does not mark, the other is dead on a marked cell; neither may
  // add an entry.
  const Id off = c.person(Class::Civilian, 2, 2), dead = c.person(Class::Civilian, 1, 1);
  c.w.dead.insert(dead);
  const auto t = target_table(c.w, Ids{a, b, off, dead}, grid_of(15, 10, {{1, 1}, {3, 1}}));
  EXPECT_EQ(t.size(), 2u);
  EXPECT_EQ(t.at(cell_key(3, 1)), a);
  EXPECT_EQ(t.at(cell_key(1, 1)), b);
  EXPECT_EQ(obj_pos(c.w, a), (std::pair<std::int16_t, std::int16_t>{3, 1}));
  EXPECT_FALSE(obj_pos(c.w, dead));
  EXPECT_EQ(tile_dims(c.w), (std::pair<std::int32_t, std::int32_t>{15, 10}));
  // 15 x 10 cells are 150 bits, which round up to 19 bytes.
  EXPECT_EQ(tile_grid(c.w).data.size(), 19u);
}

// A bigger city of every building kind, drawn from a fixed sequence, with
// people on its tiles and links to both gangs.
struct Mixed {
  // 16 x 13 blocks of five tiles make 80 x 65 tiles; the loops below stop at row 63, so the last
  // row stays bare.
  sim::world::World w = test_support::tile_world(16, 13);
  Mixed() {
    const Id g0 = plan_fx::add_gang(w, 0), g1 = plan_fx::add_gang(w, 1);
    std::uint32_t r = 12345;
    // Unsigned overflow wraps, so the sequence is the same on every platform. Each draw moves all
    // later ones: adding, dropping or reordering a call below changes the rest of the city.
    const auto next = [&] { return r = r * 1103515245u + 12345u, r >> 16; };
    for (std::int32_t y = 0; y < 64; ++y)
      for (std::int32_t x = 0; x < 80; ++x) {
        // Values 11 to 13 leave the tile untouched, with no link or person.
        const std::uint32_t k = next() % 14;
        auto& t = test_support::tile_at(w, x, y);
        if (k > 10) continue;
        t.kind = static_cast<std::uint8_t>(k);
        t.a = t.b = -1;
        auto body = formats::save::city::body_for(t.kind, 0, 0);
        if (body) t.body = *body;
        // The mask keeps bits 0, 1 and 4 of the draw. A tile without a building takes no draw
        // here.
        if (auto* b = sim::economy::buildings::building_of(t.body)) b->bits_28 = static_cast<std::uint8_t>(next() & 0x13);
        // Turns the tile into a part of whatever lies to its left, in coordinates within the
        // block: (7, 3) gets a = 1, b = 3, naming (6, 3). A block's first column has no left
        // neighbour inside the block, so it keeps its body.
        if (k == 3 && x % 5 > 0) t.a = x % 5 - 1, t.b = y % 5, t.body = formats::save::city::body::Kind0{};
        const std::uint32_t who = next() % 4;
        if (k != 0 && who < 3) {
          sim::world::TileLink l;
          // Blocks count along rows of 16, tiles along rows of five: (7, 3) is block 1, tile 17.
          l.block = static_cast<std::uint32_t>((y / 5) * 16 + x / 5);
          l.tile = static_cast<std::uint8_t>(x % 5 + 5 * (y % 5));
          // Draw 0 gives control to g0 and ownership to g1, 1 gives control to g1 with no owner, 2
          // gives both to g0, and 3 makes no link.
          l.controller = sim::world::object::To{who == 0 ? g0 : who == 1 ? g1 : g0};
          if (who != 1) l.owner = sim::world::object::To{who == 0 ? g1 : g0};
          w.tile_links.push_link(l);
        }
        if (next() % 9 == 0) test_support::put(w, static_cast<Class>(11 + next() % 20), 0, std::int16_t(x), std::int16_t(y));
      }
  }
};

// Three threads are tried as well as four because build_part numbers four parts, which three
// cannot share evenly.
TEST(TargetFrame, ThreadsAndTheCacheDoNotChangeTheLists) {
  Mixed m;
  const TargetLists one = TargetLists::build_with(m.w, 0, 1);
  const TargetLists four = TargetLists::build_with(m.w, 0, 4);
  const TargetLists three = TargetLists::build_with(m.w, 0, 3);
  EXPECT_TRUE(same(one, four));
  EXPECT_TRUE(same(one, three));
  // Guards against a hollow pass, since empty lists would also compare equal.
  std::size_t listed = 0;
  for (const auto& l : one.lists) listed += l.size();
  EXPECT_GT(listed, 20u);
  // The rules without the cache read the same facts.
  const Ctx ctx = Ctx::make(m.w, 0);
  const Tiles tiles = fill_cache(m.w, ctx, 4);
  for (std::uint8_t p = 0; p < 4; ++p) {
    const Part a = build_part(m.w, ctx, &tiles, p);
    const Part b = build_part(m.w, ctx, nullptr, p);
    ASSERT_EQ(a.entries.size(), b.entries.size());
    for (std::size_t e = 0; e < a.entries.size(); ++e) {
      SCOPED_TRACE(testing::Message() << "verb " << int(a.entries[e].verb));
      EXPECT_EQ(a.entries[e].ids, b.entries[e].ids);
      EXPECT_EQ(a.entries[e].grid.data.bytes(), b.entries[e].grid.data.bytes());
    }
  }
}

TEST(TargetFrame, TheFullCityGivesTheSameListsOnOneAndFourThreads) {
  auto save = synth::make_city({synth::CityLevel::Full, synth::CitySize::S80x64});
  ASSERT_TRUE(save);
  auto w = sim::lifecycle::from_save(std::move(*save), {});
  ASSERT_TRUE(w);
  const TargetLists one = TargetLists::build_with(*w, w->player_gang, 1);
  const TargetLists four = TargetLists::build_with(*w, w->player_gang, 4);
  EXPECT_TRUE(same(one, four));
  // The size counts blocks, so 80 of them at five tiles each are 400 cells across.
  EXPECT_EQ(one.grids[7].w, 400u);
  EXPECT_FALSE(cells(one.grids[21]).empty());
}

// The grids' bytes against numpy's packing of the same cells, high bit first.
TEST(TargetFrame, GridBytesMatchNumpysPacking) {
  const std::string py = test_support::python_with("numpy");
  if (py.empty()) GTEST_SKIP() << "no python3 with numpy";
  Mixed m;
  const TargetLists t = TargetLists::build_with(m.w, 0, 4);
  const std::string path = ::testing::TempDir() + "target_grids.txt";
  std::ostringstream want;
  {
    // The inner scope closes the file, so its lines are flushed before Python reads them.
    std::ofstream f(path);
    for (const std::size_t v : {3u, 5u, 21u, 23u}) {
      f << t.grids[v].w << ' ' << t.grids[v].h;
      for (const auto& [x, y] : cells(t.grids[v])) f << ' ' << x << ',' << y;
      f << '\n';
      // Each half byte is printed by itself to keep leading zeros, as Python's hex() does: 5
      // becomes "05". The shift also promotes the byte to int, so it prints as a number and not a
      // character.
      for (const std::uint8_t b : t.grids[v].data.bytes()) want << std::hex << (b >> 4) << (b & 15);
      want << '\n';
    }
  }
  // The rows are flattened without padding between them, and the first cell lands in the top bit:
  // a lone cell (3, 0) makes the first byte 0x10.
  const std::string script =
      "import sys, numpy as np\n"
      "for line in open(sys.argv[1]):\n"
      "  p = line.split(); w, h = int(p[0]), int(p[1]); g = np.zeros((h, w), dtype=np.uint8)\n"
      "  for c in p[2:]:\n"
      "    x, y = map(int, c.split(',')); g[y, x] = 1\n"
      "  print(np.packbits(g.flatten(), bitorder='big').tobytes().hex())\n";
  const std::string spath = ::testing::TempDir() + "target_grids.py";
  std::ofstream(spath) << script;
  const auto [rc, out] = test_support::run_output(py + " " + spath + " " + path);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(out, want.str());
}

TEST(TargetFrame, TheOrganiserBuildsItsListsOnce) {
  session::Session s;
  s.world = test_support::tile_world(2, 2);
  plan_fx::add_gang(s.world, 0);
  Organiser o;
  const auto a = targets_for(o.orders, s);
  const auto b = targets_for(o.orders, s);
  EXPECT_EQ(a, b);
  // The holders are a, b and the organiser's own pointer.
  EXPECT_EQ(a.use_count(), 3);
  o.orders.targets.reset();
  // As a still holds the old lists, their address cannot be reused, so a different pointer proves
  // a rebuild.
  EXPECT_NE(targets_for(o.orders, s), a);
}

}  // namespace
}  // namespace game::organiser::orders
