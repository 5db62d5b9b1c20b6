#include "sim/map/territory.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/scoped.hpp"

namespace {

namespace t = sim::map::territory;
using formats::save::objects::BitGrid;
using formats::save::objects::GridBytes;
using t::Xy;

BitGrid grid(std::uint32_t w, std::uint32_t h, std::initializer_list<Xy> cells = {}) {
  BitGrid g{w, h, GridBytes(std::vector<std::uint8_t>((std::size_t{w} * h + 7) / 8, 0))};
  for (auto [x, y] : cells) t::set_cell(g, x, y);
  return g;
}

BitGrid full(std::uint32_t w, std::uint32_t h) {
  BitGrid g = grid(w, h);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) t::set_cell(g, x, y);
  return g;
}

std::vector<Xy> cells_of(const BitGrid& g) {
  std::vector<Xy> out;
  for (std::int32_t y = 0; y < static_cast<std::int32_t>(g.h); ++y)
    for (std::int32_t x = 0; x < static_cast<std::int32_t>(g.w); ++x)
      if (t::cell(g, x, y)) out.push_back({x, y});
  return out;
}

std::vector<Xy> walk(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::size_t limit = SIZE_MAX) {
  std::vector<Xy> seen;
  t::ring_walk(x, y, w, h, [&](std::int32_t px, std::int32_t py) {
    seen.push_back({px, py});
    return seen.size() < limit;
  });
  return seen;
}

// Positions of rings 0 to r.
std::size_t through_ring(std::size_t r) { return 1 + 4 * r * (r + 1); }

TEST(RingWalk, RingTwoOrder) {
  auto seen = walk(10, 10, 40, 40);
  ASSERT_GE(seen.size(), through_ring(2));
  std::vector<Xy> ring2(seen.begin() + through_ring(1), seen.begin() + through_ring(2));
  EXPECT_EQ(ring2, (std::vector<Xy>{{10, 12}, {10, 8}, {12, 10}, {8, 10}, {11, 12}, {11, 8}, {9, 12}, {9, 8},
                                    {12, 11}, {12, 9}, {8, 11}, {8, 9}, {12, 12}, {12, 8}, {8, 12}, {8, 8}}));
  EXPECT_EQ(seen[0], (Xy{10, 10}));
}

TEST(RingWalk, StopRule) {
  struct Case {
    std::int32_t x, y, w, h;
    std::int32_t stop;
    std::size_t visited;
  };
  for (const Case& c : {
           Case{0, 0, 1, 1, 1, 1},
           Case{2, 2, 5, 5, 3, through_ring(2)},
           Case{-3, 4, 10, 8, 13, through_ring(12)},
           Case{0, 0, 0, 0, 1, 1},
       }) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " in " << c.w << "x" << c.h);
    EXPECT_EQ(t::ring_stop(c.x, c.y, c.w, c.h), c.stop);
    EXPECT_EQ(walk(c.x, c.y, c.w, c.h).size(), c.visited);
  }
  // Positions off the rectangle are offered like any other.
  auto seen = walk(-3, 4, 10, 8);
  EXPECT_EQ(seen[4], (Xy{-4, 4}));
  // A visitor that stops on the centre sees only the centre.
  EXPECT_EQ(walk(5, 5, 10, 10, 1), (std::vector<Xy>{{5, 5}}));
}

TEST(RingWalk, FarCentreIsBounded) {
  // A damaged save's position far off the map walks max(w, h) + 256 rings.
  std::size_t n = 0;
  t::ring_walk(30000, -30000, 200, 160, [&](std::int32_t, std::int32_t) { return ++n, true; });
  EXPECT_EQ(n, through_ring(200 + 256));
  // Within 256 tiles of the map the stop rule alone decides.
  EXPECT_EQ(walk(-250, 10, 40, 32).size(), through_ring(t::ring_stop(-250, 10, 40, 32) - 1));
  EXPECT_FALSE(t::ring_first(grid(200, 160, {{199, 159}}), 30000, -30000, 200, 160));
}

TEST(RingWalk, PlaceMatchesWalkingOrder) {
  auto seen = walk(0, 0, 5, 5);  // rings 0 to 4
  ASSERT_EQ(seen.size(), through_ring(4));
  for (std::size_t i = 1; i < seen.size(); ++i) {
    auto [dx, dy] = seen[i];
    std::int32_t r = std::max(std::abs(dx), std::abs(dy));
    SCOPED_TRACE(testing::Message() << "(" << dx << ", " << dy << ")");
    EXPECT_EQ(t::ring_place(dx, dy, r), static_cast<std::int32_t>(i - through_ring(r - 1)));
  }
  // The keys ascend along a walk, round a centre off the map too.
  for (auto [cx, cy] : {Xy{0, 0}, Xy{-3, 9}}) {
    std::uint64_t before = 0;
    bool first = true;
    t::ring_walk(cx, cy, 6, 6, [&](std::int32_t x, std::int32_t y) {
      const std::uint64_t key = t::ring_key(cx, cy, x, y);
      EXPECT_TRUE(first ? key == 0 : key > before) << x << "," << y;
      first = false;
      before = key;
      return true;
    });
  }
  for (std::int32_t r : {1, 3, 7}) {
    EXPECT_EQ(t::ring_place(0, r, r), 0);
    EXPECT_EQ(t::ring_place(0, -r, r), 1);
    EXPECT_EQ(t::ring_place(r, 0, r), 2);
    EXPECT_EQ(t::ring_place(-r, 0, r), 3);
    EXPECT_EQ(t::ring_place(r, r, r), 8 * r - 4);
    EXPECT_EQ(t::ring_place(r, -r, r), 8 * r - 3);
    EXPECT_EQ(t::ring_place(-r, r, r), 8 * r - 2);
    EXPECT_EQ(t::ring_place(-r, -r, r), 8 * r - 1);
  }
}

std::optional<Xy> plain_first(const BitGrid& g, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  std::optional<Xy> found;
  t::ring_walk(x, y, w, h, [&](std::int32_t px, std::int32_t py) {
    if (t::cell(g, px, py)) found = Xy{px, py};
    return !found;
  });
  return found;
}

TEST(RingFirst, Cases) {
  EXPECT_FALSE(t::ring_first(grid(40, 32), 10, 10, 40, 32));
  EXPECT_EQ(t::ring_first(grid(40, 32, {{10, 10}, {11, 10}}), 10, 10, 40, 32), (Xy{10, 10}));
  // Only rings 7 and 9 hold cells: the ring-7 cell of least place.
  auto g = grid(40, 32, {{17, 12}, {13, 3}, {10, 17}, {19, 10}});
  EXPECT_EQ(t::ring_first(g, 10, 10, 40, 32), (Xy{10, 17}));
  // The stop rule ends the walk before any cell: none, in either phase.
  EXPECT_FALSE(t::ring_first(grid(40, 32, {{39, 31}}), 1, 1, 3, 3));
  EXPECT_FALSE(t::ring_first(grid(40, 32, {{30, 1}}), 1, 1, 20, 3));
  // Past the walked rings the lesser ring wins whatever its place, also on a
  // grid searched square by square where the two lie on either side of a
  // square's edge (12, 24 and 48 tiles).
  struct Far {
    std::vector<Xy> cells;
    Xy want;
  };
  for (const Far& c : {Far{{{112, 92}, {100, 93}}, {112, 92}}, Far{{{124, 104}, {100, 105}}, {124, 104}},
                       Far{{{100, 55}, {125, 80}}, {100, 55}},
                       Far{{{148, 80}, {100, 129}}, {148, 80}}, Far{{{51, 80}, {100, 31}, {149, 80}}, {100, 31}},
                       Far{{{0, 0}, {199, 159}}, {199, 159}}}) {
    SCOPED_TRACE(testing::Message() << c.want.first << "," << c.want.second);
    for (auto [w, h] : {Xy{200, 160}, Xy{400, 320}}) {
      BitGrid far = grid(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
      for (auto [x, y] : c.cells) t::set_cell(far, x, y);
      EXPECT_EQ(t::ring_first(far, 100, 80, w, h), c.want) << w << "x" << h;
    }
  }
}

TEST(RingFirst, MatchesPlainWalk) {
  std::mt19937 rng(15);
  struct Size {
    std::uint32_t w, h;
  };
  // 400 x 320 is large enough to be searched square by square.
  for (Size s : {Size{40, 32}, Size{200, 160}, Size{400, 320}, Size{41, 33}, Size{7, 3}, Size{1, 50}}) {
    for (int round = 0; round < 40; ++round) {
      BitGrid g = grid(s.w, s.h);
      std::uniform_int_distribution<std::uint32_t> cx(0, s.w - 1), cy(0, s.h - 1);
      std::size_t set = rng() % 6;
      for (std::size_t i = 0; i < set; ++i) t::set_cell(g, cx(rng), cy(rng));
      // Centres on the grid, off it, and walking areas other than the grid's.
      std::int32_t x = static_cast<std::int32_t>(rng() % (s.w + 40)) - 20;
      std::int32_t y = static_cast<std::int32_t>(rng() % (s.h + 40)) - 20;
      // Every other round, cells 7 to 100 rings out from the centre.
      for (std::size_t i = 0; round % 2 == 1 && i < 1 + rng() % 4; ++i) {
        const std::int32_t r = 7 + static_cast<std::int32_t>(rng() % 94);
        const std::int32_t k = static_cast<std::int32_t>(rng() % (2 * r + 1)) - r;
        const bool sides = rng() % 2 == 0;
        const std::int32_t sign = rng() % 2 == 0 ? 1 : -1;
        t::set_cell(g, x + (sides ? sign * r : k), y + (sides ? k : sign * r));
      }
      std::int32_t w = static_cast<std::int32_t>(s.w) + static_cast<std::int32_t>(rng() % 7) - 3;
      std::int32_t h = static_cast<std::int32_t>(s.h) + static_cast<std::int32_t>(rng() % 7) - 3;
      SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " round " << round << " centre " << x << "," << y);
      EXPECT_EQ(t::ring_first(g, x, y, w, h), plain_first(g, x, y, w, h));
    }
  }
}

TEST(SetBits, Cases) {
  auto bits = [](std::vector<std::uint8_t> bytes) {
    std::vector<std::size_t> out;
    for (std::size_t i : t::set_bits(bytes)) out.push_back(i);
    return out;
  };
  EXPECT_EQ(bits({0x80, 0x01}), (std::vector<std::size_t>{0, 15}));
  EXPECT_TRUE(bits({}).empty());
  std::vector<std::uint8_t> nine(9, 0);
  nine[8] = 0xFF;
  EXPECT_EQ(bits(nine), (std::vector<std::size_t>{64, 65, 66, 67, 68, 69, 70, 71}));
  std::vector<std::uint8_t> mixed(19, 0);
  mixed[0] = 0x41;
  mixed[7] = 0x01;
  mixed[15] = 0x80;
  mixed[18] = 0x03;
  EXPECT_EQ(bits(mixed), (std::vector<std::size_t>{1, 7, 63, 120, 150, 151}));
  // Long clear runs are passed over whole: every single bit, alone and
  // beside the last bit of the grid, is found in grids around the run
  // length and its multiples, as a bit-by-bit walk finds it.
  auto plain = [](const std::vector<std::uint8_t>& bytes) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < 8 * bytes.size(); ++i)
      if (bytes[i / 8] >> (7 - i % 8) & 1) out.push_back(i);
    return out;
  };
  for (const std::size_t n : {31u, 32u, 33u, 40u, 63u, 64u, 65u, 96u, 100u, 129u})
    for (std::size_t bit = 0; bit < 8 * n; ++bit) {
      std::vector<std::uint8_t> g(n, 0);
      g[bit / 8] |= static_cast<std::uint8_t>(0x80u >> (bit % 8));
      SCOPED_TRACE(testing::Message() << n << " bytes, bit " << bit);
      EXPECT_EQ(bits(g), plain(g));
      g.back() |= 0x01;
      EXPECT_EQ(bits(g), plain(g));
    }
}

TEST(Border, Cases) {
  auto b = t::border(full(3, 3));
  EXPECT_FALSE(t::cell(b, 1, 1));
  EXPECT_EQ(cells_of(b).size(), 8u);
  EXPECT_EQ(t::border(full(2, 5)), full(2, 5));
  // A set cell with one clear neighbour is border; the outer rows always are.
  auto g = full(5, 4);
  g.data.make_mut()[0] &= 0x7F;  // clears (0, 0)
  auto e = t::border(g);
  EXPECT_FALSE(t::cell(e, 0, 0));
  EXPECT_TRUE(t::cell(e, 1, 1));
  EXPECT_TRUE(t::cell(e, 4, 2));
  EXPECT_EQ(cells_of(e), (std::vector<Xy>{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {1, 1}, {4, 1}, {0, 2}, {4, 2},
                                          {0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}));
}

// The border against a cell-by-cell reading of its rule, on random grids of
// widths around the word and byte sizes, dense and sparse, with buffers cut
// short or holding spare bytes (kept as they are).
TEST(Border, MatchesCellByCell) {
  std::mt19937 rng(11);
  for (std::uint32_t w : {3u, 5u, 8u, 9u, 40u, 63u, 64u, 65u, 66u, 130u})
    for (std::uint32_t h : {3u, 4u, 7u, 33u})
      for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(testing::Message() << w << "x" << h << " round " << round);
        const std::size_t need = (std::size_t{w} * h + 7) / 8;
        std::size_t size = need;
        if (round == 4) size = need / 2;
        if (round == 5) size = need + 9;
        std::vector<std::uint8_t> bytes(size);
        const unsigned dense = round < 2 ? 1 : 3;  // most cells set, or some
        for (auto& b : bytes) {
          std::uint8_t v = 0;
          for (int k = 0; k < 8; ++k) v = static_cast<std::uint8_t>(v << 1 | (rng() % 4 < dense ? 1 : 0));
          b = v;
        }
        const BitGrid g{w, h, GridBytes(bytes)};
        std::vector<std::uint8_t> want = bytes;
        for (std::int64_t y = 1; y + 1 < h; ++y)
          for (std::int64_t x = 1; x + 1 < w; ++x) {
            bool interior = true;
            for (std::int64_t dy = -1; dy <= 1; ++dy)
              for (std::int64_t dx = -1; dx <= 1; ++dx) interior = interior && t::cell(g, x + dx, y + dy);
            const auto i = static_cast<std::size_t>(x + y * std::int64_t{w});
            if (interior) want[i / 8] &= static_cast<std::uint8_t>(~(0x80u >> (i % 8)));
          }
        EXPECT_EQ(t::border(g).data.bytes(), want);
      }
}

TEST(Overlaps, Cases) {
  EXPECT_FALSE(t::overlaps(grid(0, 4), full(4, 4)));
  EXPECT_FALSE(t::overlaps(full(4, 4), grid(4, 0)));
  EXPECT_TRUE(t::overlaps(grid(5, 5, {{2, 3}}), grid(5, 5, {{2, 3}, {0, 0}})));
  EXPECT_FALSE(t::overlaps(grid(5, 5, {{2, 3}}), grid(5, 5, {{3, 2}})));
  // Different sizes: always scanned from the wider grid into the other.
  auto small = grid(4, 4, {{3, 3}});
  auto large = grid(8, 8, {{7, 7}});
  EXPECT_TRUE(t::overlaps(small, large));
  EXPECT_TRUE(t::overlaps(large, small));
  auto near = grid(8, 8, {{5, 5}});
  EXPECT_FALSE(t::overlaps(small, near));
  EXPECT_FALSE(t::overlaps(near, small));
}

TEST(Distance, Cases) {
  for (bool exhaustive : {false, true}) {
    SCOPED_TRACE(exhaustive);
    EXPECT_EQ(t::distance(full(3, 3), grid(3, 3, {{1, 1}}), exhaustive), 0);
    EXPECT_EQ(t::distance(grid(5, 5), grid(5, 5, {{1, 1}}), exhaustive), -1);
    EXPECT_EQ(t::distance(grid(5, 5, {{0, 0}}), grid(5, 5, {{3, 1}}), exhaustive), 3);
    EXPECT_EQ(t::distance(grid(5, 5, {{3, 1}}), grid(5, 5, {{0, 0}}), exhaustive), 3);
  }
  // The quick mode walks around b's middle and can end before the nearer cell.
  auto a = grid(6, 6, {{1, 0}});
  auto b = grid(6, 6, {{2, 3}, {3, 0}});
  EXPECT_EQ(t::distance(a, b, true), 2);
  EXPECT_EQ(t::distance(a, b, false), 3);
}

// Both modes against their rules read directly: every border cell of a (by
// x, then y) walks the rings around b's middle, cell by cell, until a place
// farther than the best so far on both axes; the exhaustive mode takes the
// least over all pairs. Random areas of mixed sizes, blobs and lone cells.
TEST(Distance, MatchesTheWalkCellByCell) {
  std::mt19937 rng(23);
  const auto random_grid = [&](std::uint32_t w, std::uint32_t h) {
    BitGrid g = grid(w, h);
    const int blobs = static_cast<int>(rng() % 4);
    for (int k = 0; k < blobs; ++k) {
      const std::int64_t x0 = rng() % w, y0 = rng() % h, x1 = x0 + rng() % 12, y1 = y0 + rng() % 12;
      for (std::int64_t y = y0; y <= y1; ++y)
        for (std::int64_t x = x0; x <= x1; ++x) t::set_cell(g, x, y);
    }
    for (int k = static_cast<int>(rng() % 4); k > 0; --k) t::set_cell(g, rng() % w, rng() % h);
    return g;
  };
  for (int round = 0; round < 400; ++round) {
    const std::uint32_t w = 1 + rng() % 40, h = 1 + rng() % 30;
    const BitGrid a = random_grid(w, h);
    const BitGrid b = rng() % 3 == 0 ? random_grid(1 + rng() % 40, 1 + rng() % 30) : random_grid(w, h);
    SCOPED_TRACE(testing::Message() << "round " << round);
    std::int64_t quick = -1, all = -1;
    if (t::overlaps(a, b)) {
      quick = all = 0;
    } else {
      const BitGrid ea = t::border(a), eb = t::border(b);
      const auto ew = static_cast<std::int32_t>(eb.w), eh = static_cast<std::int32_t>(eb.h);
      for (std::int64_t px = 0; px < ea.w; ++px)
        for (std::int64_t py = 0; py < ea.h; ++py) {
          if (!t::cell(ea, px, py)) continue;
          t::ring_walk(ew / 2, eh / 2, ew, eh, [&](std::int32_t tx, std::int32_t ty) {
            const std::int64_t dx = std::llabs(tx - px), dy = std::llabs(ty - py);
            if (quick != -1 && quick < dx && quick < dy) return false;
            if (t::cell(eb, tx, ty) && (quick == -1 || std::max(dx, dy) < quick)) quick = std::max(dx, dy);
            return true;
          });
          for (const auto& [qx, qy] : cells_of(eb)) {
            const std::int64_t d = std::max(std::llabs(qx - px), std::llabs(qy - py));
            if (all == -1 || d < all) all = d;
          }
        }
    }
    EXPECT_EQ(t::distance(a, b, false), quick);
    EXPECT_EQ(t::distance(a, b, true), all);
  }
}

// An independent reading of the cell layout: a grid of width 40 is a PBM P4
// raster as it stands (rows of five bytes, first pixel in the top bit).
TEST(BitGridLayout, MatchesPil) {
  if (std::system("/usr/bin/python3 -c 'import PIL.Image' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "needs /usr/bin/python3 with PIL (Debian package python3-pil)";
  std::mt19937 rng(40);
  BitGrid g = grid(40, 32);
  for (int i = 0; i < 300; ++i) t::set_cell(g, rng() % 40, rng() % 32);
  test_support::TempDir dir;
  {
    std::ofstream out(dir / "grid.pbm", std::ios::binary);
    out << "P4\n40 32\n";
    out.write(reinterpret_cast<const char*>(g.data.bytes().data()), static_cast<std::streamsize>(g.data.size()));
  }
  const std::string script = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
w, h = im.size
px = im.load()
with open(sys.argv[2], 'w') as out:
    for y in range(h):
        for x in range(w):
            if px[x, y] == 0:
                out.write('%d %d\n' % (x, y))
)";
  std::ofstream(dir / "read.py") << script;
  std::string cmd = "/usr/bin/python3 '" + (dir / "read.py").string() + "' '" + (dir / "grid.pbm").string() + "' '" +
                    (dir / "cells.txt").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(dir / "cells.txt");
  std::vector<Xy> pil;
  for (std::int32_t x, y; in >> x >> y;) pil.push_back({x, y});
  EXPECT_EQ(pil, cells_of(g));
  EXPECT_GT(pil.size(), 200u);
}

}  // namespace
