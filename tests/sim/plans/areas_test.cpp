/*
 * Pins the packed bit grids behind plan areas: storage size, bit order, bounds, centre,
 * intersection and rescaling, then the block and tile areas and the building counts. Cells lie row
 * by row with no gap between rows, the highest bit of a byte first. Hand-worked cases come first;
 * random grids are then compared with a slow walk that reads single cells through gbit, and with a
 * numpy script that gets its cases from a text file.
 */
#include "sim/plans/areas.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

#include "base/text.hpp"
#include "sim/world/map.hpp"
#include "sim/plans/plans_fx.hpp"
#include "support/python.hpp"
#include "support/scoped.hpp"

namespace {

using namespace sim::plans;
using formats::save::objects::GridBytes;

BitGrid with_cells(BitGrid g, std::initializer_list<Cell> cells) {
  for (auto [x, y] : cells) sim::world::gset(g, x, y);
  return g;
}

TEST(AreaGrids, ConstructorsAndByteLengths) {
  // galloc rounds the cells up to whole bytes and grid rounds them down: 9 cells take 2 bytes or
  // 1, and 6 cells in a grid take none.
  EXPECT_EQ(galloc(3, 3).data.size(), 2u);
  EXPECT_EQ(grid(3, 3).data.size(), 1u);
  EXPECT_EQ(grid(2, 3).data.size(), 0u);
  // One side of zero or less empties both, so {4, -2} does not keep its width of 4.
  for (auto [w, h] : {Cell{0, 5}, Cell{-1, 4}, Cell{4, -2}}) {
    const BitGrid g = galloc(w, h);
    EXPECT_EQ(g.w, 0u);
    EXPECT_EQ(g.h, 0u);
    EXPECT_TRUE(g.data.empty());
  }
  // grid's last w * h mod 8 cells have no storage.
  BitGrid g = grid(3, 3);
  // Cell (2, 2) has index 2 * 3 + 2 = 8, the first bit of a second byte that this grid lacks, so
  // the set is dropped. Indexes 0 to 7 below fill the one byte there is.
  sim::world::gset(g, 2, 2);
  EXPECT_FALSE(sim::world::gbit(g, 2, 2));
  EXPECT_EQ(gcount(g), 0);
  for (int i = 0; i < 8; ++i) {
    sim::world::gset(g, i % 3, i / 3);
    EXPECT_TRUE(sim::world::gbit(g, i % 3, i / 3)) << i;
  }
}

TEST(AreaGrids, CellBitsAndOutOfRange) {
  BitGrid g = galloc(4, 3);
  sim::world::gset(g, 0, 0);
  EXPECT_EQ(g.data[0], 0x80);
  sim::world::gset(g, 1, 0);
  EXPECT_EQ(g.data[0], 0xC0);
  // Off the grid nothing changes and shared bytes stay shared.
  const BitGrid shared = g;
  // Each coordinate needs its own range test: in a grid 4 wide, (4, 0) has index 4, which is the
  // valid cell (0, 1).
  for (auto [x, y] : {Cell{-1, 0}, Cell{4, 0}, Cell{0, 3}, Cell{0, -1}}) {
    sim::world::gset(g, x, y);
    sim::world::gclear(g, x, y);
    EXPECT_FALSE(sim::world::gbit(g, x, y));
  }
  // Equal addresses show that the calls off the grid never asked for writable bytes, which would
  // have split the shared buffer. The first real change below does split it, and the other copy
  // keeps 0xC0.
  EXPECT_EQ(&g.data.bytes(), &shared.data.bytes());
  sim::world::gclear(g, 0, 0);
  EXPECT_NE(&g.data.bytes(), &shared.data.bytes());
  EXPECT_EQ(shared.data[0], 0xC0);
  // A width read as negative has no cells.
  BitGrid negative{0xFFFFFFFFu, 4, GridBytes(std::vector<std::uint8_t>(8, 0xFF))};
  EXPECT_FALSE(sim::world::gbit(negative, 0, 0));
  EXPECT_EQ(gbounds(negative), (Bounds{0, 0, -2, 3}));
}

TEST(AreaGrids, BoundsCentreAndAnd) {
  // The scans up find column 0 and row 1. The scan down over columns tries 3, 2 and 1, finds
  // nothing and falls back to the last column, 3, though only column 0 is set; over rows it stops
  // at 1.
  EXPECT_EQ(gbounds(with_cells(galloc(4, 3), {{0, 1}})), (Bounds{0, 1, 3, 1}));
  EXPECT_EQ(gbounds(galloc(4, 3)), (Bounds{0, 0, 3, 2}));
  EXPECT_EQ(gbounds(with_cells(galloc(4, 3), {{2, 0}, {1, 2}})), (Bounds{1, 0, 2, 2}));
  EXPECT_EQ(gbounds(with_cells(galloc(1, 1), {{0, 0}})), (Bounds{0, 0, 0, 0}));
  // The centre is rounded down: columns 0 and 3 give 1, rows 0 and 1 give 0.
  EXPECT_EQ(gcentre(with_cells(galloc(4, 3), {{0, 0}, {3, 1}})), (std::pair<std::uint32_t, std::uint32_t>{1, 0}));
  EXPECT_EQ(gcentre(galloc(4, 3)), std::nullopt);
  EXPECT_EQ(gcentre(BitGrid{0, 3, GridBytes(std::vector<std::uint8_t>{0xFF})}), std::nullopt);

  BitGrid a = with_cells(galloc(4, 3), {{0, 0}, {1, 0}}), b = with_cells(galloc(4, 3), {{1, 0}, {2, 2}});
  BitGrid c = a;
  gand(c, b);
  EXPECT_EQ(gcount(c), 1);
  EXPECT_TRUE(sim::world::gbit(c, 1, 0));
  BitGrid d = a;
  // A 3 by 4 grid has as many cells and bytes as a 4 by 3 one, so this passes only if the sides
  // are compared; on a mismatch the target stays as it was.
  gand(d, galloc(3, 4));
  EXPECT_EQ(d, a);
}

TEST(AreaGrids, Rescaling) {
  BitGrid big = with_cells(galloc(10, 10), {{9, 9}});
  BitGrid small = galloc(5, 5);
  // Shrinking maps source index i to i * 5 / 10, so 9 lands on 4.
  gscale(small, big);
  EXPECT_EQ(gcount(small), 1);
  EXPECT_TRUE(sim::world::gbit(small, 4, 4));

  BitGrid two = with_cells(galloc(2, 2), {{1, 0}});
  BitGrid four = with_cells(galloc(4, 4), {{0, 3}});
  // Enlarging reads source index i * 2 / 4 for target index i, so columns 2 and 3 both read column
  // 1. The old cell (0, 3) must vanish, because the target is cleared first.
  gscale(four, two);
  EXPECT_EQ(gcount(four), 4);
  for (auto [x, y] : {Cell{2, 0}, Cell{3, 0}, Cell{2, 1}, Cell{3, 1}}) EXPECT_TRUE(sim::world::gbit(four, x, y));

  // Shrinking takes source rows only below the source's width.
  BitGrid tall = with_cells(galloc(4, 8), {{0, 2}, {1, 5}});
  BitGrid square = galloc(4, 4);
  // Row 2 maps to 2 * 4 / 8 = 1. Row 5 is not below the source width of 4 and is skipped.
  gscale(square, tall);
  EXPECT_EQ(gcount(square), 1);
  EXPECT_TRUE(sim::world::gbit(square, 0, 1));

  BitGrid empty = galloc(0, 0);
  gscale(square, empty);
  EXPECT_EQ(gcount(square), 0);
}

// The bounds and the rescaling, cell by cell: each bound's own scan (the
// scans down never look at index 0), and each axis mapped through its
// index pairs (shrinking rows only below the source's width).
Bounds bounds_by_cells(const BitGrid& g) {
  const std::int32_t w = sim::world::width_of(g), h = sim::world::height_of(g);
  if (w < 1 || h < 1) return Bounds{0, 0, w - 1, h - 1};
  // Reading through gbit makes cells without storage count as clear, which the grids made by
  // grid() need.
  auto col = [&](std::int32_t x) {
    for (std::int32_t y = 0; y < h; ++y)
      if (sim::world::gbit(g, x, y)) return true;
    return false;
  };
  auto row = [&](std::int32_t y) {
    for (std::int32_t x = 0; x < w; ++x)
      if (sim::world::gbit(g, x, y)) return true;
    return false;
  };
  auto up = [](std::int32_t n, auto&& set) {
    for (std::int32_t i = 0; i < n; ++i)
      if (set(i)) return i;
    return 0;
  };
  auto down = [](std::int32_t n, auto&& set) {
    if (n == 1) return 0;
    for (std::int32_t i = n - 1; i >= 1; --i)
      if (set(i)) return i;
    return n - 1;
  };
  return Bounds{up(w, col), up(h, row), down(w, col), down(h, row)};
}

BitGrid scaled_by_cells(BitGrid dst, const BitGrid& src) {
  auto& out = dst.data.make_mut();
  std::fill(out.begin(), out.end(), 0);
  const std::int64_t dw = dst.w, dh = dst.h, sw = src.w, sh = src.h;
  // Shrinking walks the source, so several source cells can share a target and one set cell is
  // enough to set it. Enlarging walks the target, so no target cell is left out. Equal sizes take
  // the second way, i to i, where taken has no effect.
  auto pairs = [](std::int64_t d, std::int64_t s, std::int64_t taken) {
    std::vector<std::pair<std::int64_t, std::int64_t>> m;
    if (d < s)
      for (std::int64_t i = 0; i < taken; ++i) m.emplace_back(i, i * d / s);
    else
      for (std::int64_t i = 0; i < d; ++i) m.emplace_back(i * s / d, i);
    return m;
  };
  for (auto [sx, dx] : pairs(dw, sw, sw))
    for (auto [sy, dy] : pairs(dh, sh, std::min(sh, sw)))
      if (sim::world::gbit(src, sx, sy)) sim::world::gset(dst, dx, dy);
  return dst;
}

TEST(AreaGrids, BoundsAndRescalingMatchACellByCellWalk) {
  std::mt19937 rng(121);
  for (int n = 0; n < 400; ++n) {
    const auto w = static_cast<std::int32_t>(1 + rng() % 130), h = static_cast<std::int32_t>(1 + rng() % 70);
    // grid() leaves the last cells without bytes; galloc() has spare bits past the cells.
    BitGrid g = n % 3 == 0 ? grid(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)) : galloc(w, h);
    auto& bytes = g.data.make_mut();
    const unsigned kind = rng() % 4;  // empty, one bit, sparse, dense
    if (kind == 1 && !bytes.empty()) bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(0x80u >> (rng() % 8));
    // Random bytes can also set the spare bits of a galloc grid, so the functions under test must
    // not take those for cells.
    for (auto& b : bytes)
      if (kind == 2 ? rng() % 40 == 0 : kind == 3) b = static_cast<std::uint8_t>(rng());
    EXPECT_EQ(gbounds(g), bounds_by_cells(g)) << w << " x " << h << ", kind " << kind;
    for (auto [dw, dh] : {Cell{w / 5, h / 5}, Cell{w * 2, h}, Cell{w, h * 3}, Cell{w / 2 + 1, h + 7}, Cell{w, h}}) {
      // Small sides divide to 0, such as 4 / 5, and give no target to compare.
      if (dw < 1 || dh < 1) continue;
      // Both targets come from the same constructor because the comparison includes the bytes, and
      // grid and galloc can differ in length. Since n % 2 and n % 3 vary independently, both kinds
      // of source meet both kinds of target.
      auto fresh = [&] {
        return n % 2 ? grid(static_cast<std::uint32_t>(dw), static_cast<std::uint32_t>(dh)) : galloc(dw, dh);
      };
      BitGrid dst = fresh();
      gscale(dst, g);
      EXPECT_EQ(dst, scaled_by_cells(fresh(), g)) << w << " x " << h << " to " << dw << " x " << dh;
    }
  }
}

TEST(AreaGrids, CellsCountsAndSetsAgreeWithNumpyBitPacking) {
  const std::string py = test_support::python_with("numpy");
  if (py.empty()) GTEST_SKIP() << "python3 with numpy is not installed (Debian package python3-numpy)";
  test_support::TempDir dir;
  const auto cases = dir / "grids.txt";
  {
    std::ofstream out(cases);
    std::mt19937 rng(2024);
    for (int n = 0; n < 300; ++n) {
      const auto w = static_cast<std::int32_t>(1 + rng() % 40), h = static_cast<std::int32_t>(1 + rng() % 30);
      BitGrid g = galloc(w, h);
      auto& bytes = g.data.make_mut();
      // Combining two draws leaves about a quarter of the bits set.
      for (auto& b : bytes) b = static_cast<std::uint8_t>(rng() & rng());
      // Clear the spare bits, as gset never sets them.
      const std::size_t cells = static_cast<std::size_t>(w) * h;
      for (std::size_t i = cells; i < bytes.size() * 8; ++i) bytes[i / 8] &= static_cast<std::uint8_t>(~(0x80u >> (i % 8)));
      std::string before, bits, sets, after;
      for (auto b : g.data) before += base::hex(b, 2);
      for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) bits += sim::world::gbit(g, x, y) ? '1' : '0';
      // The count belongs to the bytes in before, so it is taken ahead of the sets below.
      const std::int32_t count = gcount(g);
      for (int k = 0; k < 6; ++k) {
        // The range is -1 to w and -1 to h, so some sets fall just outside the grid and must
        // change nothing.
        const auto x = static_cast<std::int32_t>(rng() % (w + 2)) - 1, y = static_cast<std::int32_t>(rng() % (h + 2)) - 1;
        sim::world::gset(g, x, y);
        sets += std::to_string(x) + "," + std::to_string(y) + ";";
      }
      for (auto b : g.data) after += base::hex(b, 2);
      out << w << ' ' << h << ' ' << before << ' ' << bits << ' ' << count << ' ' << sets << ' ' << after << '\n';
    }
  }
  const std::string cmd = py + " " TOLVANE_SOURCE_DIR "/tests/sim/plans/grids_ref.py " + cases.string() + " 2>&1";
  const auto [status, out] = test_support::run_output(cmd);
  EXPECT_EQ(status, 0) << out;
  // This tests only the start of the output; the 300 has to match the number of grids written
  // above.
  EXPECT_EQ(out.rfind("ok 300", 0), 0u) << out;
}

TEST(PlanAreas, BlockAndTileAreas) {
  const std::vector<Cell> cells{{39, 31}, {40, 0}, {-1, 2}, {3, 3}};
  const BitGrid b = block_area(cells);
  EXPECT_EQ(b.w, 40u);
  EXPECT_EQ(b.h, 32u);
  // 40 * 32 cells are 1280 bits, or 160 bytes. (40, 0) and (-1, 2) fall outside and are dropped;
  // the larger tile area still has room for (40, 0), hence 3 there.
  EXPECT_EQ(b.data.size(), 160u);
  EXPECT_EQ(area_cells(b), 2u);
  EXPECT_TRUE(sim::world::gbit(b, 39, 31));
  const BitGrid t = tile_area(cells);
  EXPECT_EQ(t.data.size(), 4000u);
  EXPECT_EQ(area_cells(t), 3u);
  BitGrid spare{3, 1, GridBytes(std::vector<std::uint8_t>{0xFF})};
  // area_cells counts every set bit of the bytes, the five spare ones included.
  EXPECT_EQ(area_cells(spare), 8u);
}

TEST(PlanAreas, BuildingsOfABlock) {
  auto w = plans_fx::city_of(4, 4);
  // Block (1, 1): a 2 by 2 building of kind 3 anchored inside, the rest plain.
  for (std::uint32_t x = 6; x <= 8; ++x)
    for (std::uint32_t y = 6; y <= 8; ++y) plans_fx::tile(w, x, y) = plans_fx::tile_of(12, x, y);
  for (std::uint32_t x = 6; x <= 7; ++x)
    for (std::uint32_t y = 6; y <= 7; ++y) {
      auto& t = plans_fx::tile(w, x, y);
      t.kind = 3;
      // Only the tile with -1 is the anchor. The building covers four tiles but counts once, and
      // the tiles of kind 12 around it add nothing.
      t.a = (x == 6 && y == 6) ? -1 : 1;
      t.b = 1;
      t.body = *formats::save::city::body_for(3, t.a, t.b);
    }
  // Block (2, 1): one building whose anchor (offset 4, 4) lies outside the inner square.
  for (std::uint32_t x = 11; x <= 13; ++x)
    for (std::uint32_t y = 6; y <= 8; ++y) plans_fx::tile(w, x, y) = plans_fx::tile_of(12, x, y);
  auto& outside = plans_fx::tile(w, 12, 7);
  outside.kind = 9;
  outside.a = 4;
  outside.b = 4;
  outside.body = *formats::save::city::body_for(9, 4, 4);
  const auto map = w.place_map_shared();
  EXPECT_EQ(block_buildings(*map, 0, 0), 9u);  // nine houses
  EXPECT_EQ(block_buildings(*map, 1, 1), 1u);
  EXPECT_EQ(block_buildings(*map, 2, 1), 0u);
  EXPECT_EQ(block_buildings(*map, 3, 3), 9u);  // the last row and column
  // The city has blocks 0 to 3 each way; outside them the count is 0 and not an error.
  EXPECT_EQ(block_buildings(*map, 4, 0), 0u);
  EXPECT_EQ(block_buildings(*map, -1, 0), 0u);
}

}  // namespace
