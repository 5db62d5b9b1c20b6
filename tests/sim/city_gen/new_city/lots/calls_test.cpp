// The plan's routine keys, the train, decorations, park furniture, fences,
// the closing of double lots and the docks' removal.
#include "sim/city_gen/new_city/lots/calls.hpp"

#include <gtest/gtest.h>

#include "lots_fx.hpp"
#include "sim/core/divergence.hpp"

namespace {

using namespace lots_fx;
using lots::Furn;

// The first value of a furniture piece is signed, so the bit pattern is cast once here to compare
// without a sign mismatch.
constexpr std::int32_t BIT31 = static_cast<std::int32_t>(0x80000000u);

// At 0 percent a cell costs one draw, its test; a cell that passes costs three more. Code 27
// covers 4 cells, so it draws 4 at 0 percent and 4 * (1 + 3) = 16 at 100. Codes 64, 34 and 24 draw
// nothing even at 100 percent.
TEST(StreetTilesCalls, DecorateDrawsPerCellOfItsRectangle) {
  Tables t;
  struct Case {
    std::uint32_t code;
    std::int32_t percent;
    std::uint64_t draws;
    std::size_t pieces;
  };
  for (const Case& c : {Case{64, 100, 0, 0}, Case{34, 100, 0, 0}, Case{24, 100, 0, 0}, Case{26, 0, 25, 0},
                        Case{27, 0, 4, 0}, Case{27, 100, 16, 4}, Case{25, 100, 40, 10}}) {
    auto st = t.tiles(2, 2);
    GameRng rng{6};
    lots::decorate_lot(st, rng, 1, 1, c.percent, c.code);
    EXPECT_EQ(rng.drawn, c.draws) << c.code << " " << c.percent;
    // Block (1, 1) of a map two blocks wide has index 1 * 2 + 1 = 3.
    std::size_t n = 0;
    for (const auto& cell : st.furniture[3]) n += cell.size();
    EXPECT_EQ(n, c.pieces) << c.code;
  }
  // Code 27 is x offsets 0..1 and y offsets 3..4, y the outer loop: cells
  // 3, 8, 4, 9. Each piece takes g, h, l after its q.
  auto st = t.tiles(1, 1);
  GameRng rng{6};
  lots::decorate_lot(st, rng, 0, 0, 100, 27);
  // Draw 0 is the first cell's test, so its piece takes draws 1 to 3. Their order is fixed: h sets
  // the fourth value and g the fifth, both within 32 to 64.
  const std::uint32_t g = draw_at(6, 1), h = draw_at(6, 2), l = draw_at(6, 3);
  ASSERT_EQ(st.furniture[0][3].size(), 1u);
  EXPECT_EQ(st.furniture[0][3][0], (Furn{BIT31, static_cast<std::uint16_t>(38 + l % 3), 1,
                                         static_cast<std::uint8_t>(32 + h % 33), static_cast<std::uint8_t>(32 + g % 33)}));
  EXPECT_EQ(st.furniture[0][4].size(), 1u);
  EXPECT_EQ(st.furniture[0][9].size(), 1u);
}

TEST(StreetTilesCalls, ParkFurniture) {
  Tables t;
  // No open ground: two draws per x offset.
  auto st = t.tiles(2, 1);
  GameRng rng{3};
  ASSERT_TRUE(lots::builder(st, rng, 0x548BB0, std::vector<std::int32_t>{1, 0}, 2));
  // Five x offsets at two draws make 10, spent even where nothing can be placed.
  EXPECT_EQ(rng.drawn, 10u);
  // Group values of 9 for the second x offset: its cell still draws its
  // four tests and gets nothing.
  const std::uint32_t seed = [] {
    // Draws 0 and 1 belong to the first x offset and draws 2 and 3 to the second, so the seed must
    // make the latter pair 9. The loop has no upper limit and relies on such a seed existing.
    for (std::uint32_t s = 1;; ++s)
      if (draw_at(s, 2) % 10 == 9 && draw_at(s, 3) % 10 == 9) return s;
  }();
  auto park = t.tiles(1, 1);
  // Cells are numbered 5 * x + y, so bit 7 is x offset 1, y offset 2, inside the column whose
  // group values were forced.
  park.green_mask[0] = 1u << 7;
  GameRng r{seed};
  lots::park_furniture(park, r, 0, 0);
  // The 10 group draws plus four place tests for the one open cell.
  EXPECT_EQ(r.drawn, 14u);
  EXPECT_TRUE(park.furniture[0][7].empty());
  // Every open-ground cell tests four places.
  auto all = t.tiles(1, 1);
  // The low 25 bits, one for each cell of the block.
  all.green_mask[0] = 0x1FFFFFF;
  GameRng a{11};
  lots::park_furniture(all, a, 0, 0);
  std::size_t pieces = 0;
  for (const auto& cell : all.furniture[0])
    for (const Furn& f : cell) {
      ++pieces;
      EXPECT_GE(f.kind, 21);
      EXPECT_LE(f.kind, 23);
      EXPECT_EQ(f.cls, 3);
      EXPECT_TRUE((f.across == 16 || f.across == 64) && (f.down == 16 || f.down == 64));
    }
  // Ten group draws, four tests in each of the 25 cells, and one further draw for every piece
  // placed.
  EXPECT_EQ(a.drawn, 10 + 25 * 4 + pieces);
}

TEST(StreetTilesCalls, FencePosts) {
  Tables t;
  auto with_ground = [&](std::int32_t w, std::int32_t h) {
    auto st = t.tiles(w, h);
    // Posts need a ground kind under them, so the whole area gets one; a case below takes it away
    // from a single tile.
    for (auto& b : st.kinds) b.fill(std::uint8_t{41});
    return st;
  };
  {
    auto st = with_ground(1, 1);
    GameRng rng{1};
    lots::fence_lines(st, rng, 0, 0, 1, 1);
    // A line has one segment fewer than its tiles, so a single block has no segment to draw for.
    EXPECT_EQ(rng.drawn, 0u);
  }
  {
    auto st = with_ground(3, 2);
    GameRng rng{1};
    lots::fence_lines(st, rng, 0, 0, 3, 2);
    EXPECT_EQ(rng.drawn, 6u);  // top 2, bottom 2, left 1, right 1
  }
  struct Case {
    std::uint32_t t;
    // Only the listed tiles are checked. The empty list for pattern 0 leaves just the draw count
    // to test.
    std::vector<std::pair<std::int32_t, std::uint8_t>> posts;  // (tile x, fine offset)
  };
  for (const Case& c : {Case{0, {}}, Case{1, {{4, 0}, {6, 0}}}, Case{2, {{4, 0}, {6, 0}}},
                        Case{3, {{3, 64}, {5, 0}, {6, 32}}}}) {
    // A 2 by 1 area: one segment on the top line (y = 2), the first draw.
    auto st = with_ground(2, 1);
    st.kinds[1][5 * 1 + 2].reset();  // tile (6, 2): no ground kind
    // The low two bits of a segment's draw choose its pattern, so the seed is searched for the
    // wanted one.
    const std::uint32_t seed = seed_where(0, [&](std::uint32_t d) { return (d & 3) == c.t; });
    GameRng rng{seed};
    lots::fence_lines(st, rng, 0, 0, 2, 1);
    // One draw for the top segment and one for the bottom; an area one block high has no side
    // segments.
    EXPECT_EQ(rng.drawn, 2u) << c.t;
    for (const auto& [x, f] : c.posts) {
      // Turns tile x at y = 2 into a block and a cell: x = 5 is block 1, cell 2, while x = 4 is
      // block 0, cell 22.
      const auto& list = st.furniture[static_cast<std::size_t>(x / 5)][static_cast<std::size_t>(5 * (x % 5) + 2)];
      if (x == 6) {
        EXPECT_TRUE(list.empty()) << c.t;  // drawn for, not placed
        continue;
      }
      ASSERT_FALSE(list.empty()) << c.t << " x " << x;
      EXPECT_EQ(list[0], (Furn{static_cast<std::int32_t>(0x80000301u), 5, 3, f, 3})) << c.t << " x " << x;
    }
  }
}

TEST(StreetTilesCalls, CloseLotStreets) {
  Tables t;
  auto closed = [](const StreetTiles& st, std::size_t b) {
    std::vector<std::uint32_t> out;
    // The pavement starts at 1 throughout, so a 0 marks a cell that the call closed.
    for (std::uint32_t c = 0; c < lots::CELLS; ++c)
      if (st.pavement[b][c] == 0) out.push_back(c);
    return out;
  };
  auto tiles = [&] {
    auto st = t.tiles(2, 2);
    for (auto& b : st.kinds) b.fill(std::uint8_t{41});
    for (auto& b : st.pavement) b.fill(std::uint8_t{1});
    // Without a ground kind, cell 7 must stay open, which is why it is absent from both lists for
    // block 0.
    st.kinds[0][7].reset();
    return st;
  };
  auto down = tiles();
  lots::close_streets(down, 0, 0, false);
  // The closed strip is x offsets 1 to 3. It runs through y offset 4 of block 0 and y offset 0 of
  // block 2 below, so the street between the two disappears.
  EXPECT_EQ(closed(down, 0), (std::vector<std::uint32_t>{6, 8, 9, 11, 12, 13, 14, 16, 17, 18, 19}));
  EXPECT_EQ(closed(down, 2), (std::vector<std::uint32_t>{5, 6, 7, 8, 10, 11, 12, 13, 15, 16, 17, 18}));
  EXPECT_TRUE(closed(down, 1).empty());
  auto across = tiles();
  lots::close_streets(across, 0, 0, true);
  // Here the strip is y offsets 1 to 3 and crosses from x offset 4 of block 0 to x offset 0 of
  // block 1.
  EXPECT_EQ(closed(across, 0), (std::vector<std::uint32_t>{6, 8, 11, 12, 13, 16, 17, 18, 21, 22, 23}));
  EXPECT_EQ(closed(across, 1), (std::vector<std::uint32_t>{1, 2, 3, 6, 7, 8, 11, 12, 13, 16, 17, 18}));
  // On the last row the second block is left out, with a note.
  const auto notes = sim::core::divergence::count(lots::NOTE_CLOSE_EDGE);
  auto edge = tiles();
  lots::close_streets(edge, 1, 1, false);
  // The last column behaves the same for a lot running across, which accounts for the second note.
  lots::close_streets(edge, 1, 0, true);
  // The first block is still closed in full: 3 by 4 cells, with no ground kind missing.
  EXPECT_EQ(closed(edge, 3).size(), 12u);
  EXPECT_EQ(sim::core::divergence::count(lots::NOTE_CLOSE_EDGE), notes + 2);
}

TEST(StreetTilesCalls, NoDocks) {
  Tables t;
  // The docks are row 124, which exists only from 125 rows on. With 124 rows the last row is 123
  // and must keep its need of 640, its alternative need of 320 and its supply of 64, though the
  // flag is set either way.
  for (const std::size_t rows : {124u, 125u}) {
    auto st = lots::with_economics(t.tiles(1, 1), economics(rows, {}, Row{640, 320, 0, 255, 1}));
    st.econ->supply.back() = 64;
    lots::remove_docks(st);
    EXPECT_TRUE(st.no_docks_set);
    const bool docks = rows > 124;
    EXPECT_EQ(st.econ->recs.back().need, docks ? 0 : 640) << rows;
    EXPECT_EQ(st.econ->recs.back().need_alt, docks ? 0 : 320) << rows;
    EXPECT_EQ(st.econ->supply.back(), docks ? 0 : 64) << rows;
  }
}

// A call is handled only if the key, the argument count, the argument range and the economics all
// fit. A refused call must return false without a draw or a used cell, so later draws do not
// shift.
TEST(StreetTilesCalls, RoutineKeys) {
  Tables t;
  auto econ = [&] {
    return lots::with_economics(t.tiles(2, 2), economics(60, {{10, 1, 10}, {30, 6, 16}}, Row{640, 0, 0, 255, 1}));
  };
  struct Case {
    const char* what;
    std::uint32_t key;
    std::vector<std::int32_t> args;
    std::uint32_t count;
    bool econ, handled, draws;
  };
  // The seed key shows that handled and draws are separate: it is accepted yet takes nothing from
  // the generator.
  for (const Case& c : {Case{"unknown", 0x123456, {0, 0}, 2, true, false, false},
                        Case{"seed", 0x5370B0, {0, 0, 1}, 3, true, true, false},
                        Case{"park, three arguments", 0x548BB0, {0, 0, 1}, 3, true, false, false},
                        Case{"docks without economics", 0x552170, {0, 0, 124}, 3, false, false, false},
                        Case{"docks, two arguments", 0x552170, {0, 0}, 2, true, false, false},
                        Case{"docks", 0x552170, {1, 0, 124}, 3, true, true, true},
                        Case{"inner building above 13", 0x553840, {1, 0, 14}, 3, true, false, false},
                        Case{"inner building", 0x553840, {1, 0, 7}, 3, true, true, true}}) {
    auto st = c.econ ? econ() : t.tiles(2, 2);
    GameRng rng{2};
    EXPECT_EQ(lots::builder(st, rng, c.key, c.args, c.count), c.handled) << c.what;
    EXPECT_EQ(rng.drawn != 0, c.draws) << c.what;
    // The two drawing cases pass x = 1, y = 0, which is block 1, so their used cells must appear
    // there.
    EXPECT_EQ(!used_cells(st.used[1]).empty(), c.draws) << c.what;
  }
}

TEST(StreetTilesCalls, TrainAndItsReentry) {
  Tables t;
  auto st = t.tiles(2, 2);
  GameRng rng{2};
  // The key without a train: two draws, five owner entries.
  ASSERT_TRUE(lots::builder(st, rng, 0x52B680, std::vector<std::int32_t>{0}, 1));
  EXPECT_EQ(rng.drawn, 2u);
  EXPECT_EQ(st.owner_lots.size(), 5u);
  EXPECT_FALSE(st.train_rec);
  lots::make_train(st, rng, 1, 3);
  ASSERT_TRUE(st.train_rec);
  // Building the train costs nine draws on top of the two already made.
  EXPECT_EQ(rng.drawn, 2u + 9u);
  // The engine's id is the index of its first owner entry: five entries stood before it, so it is
  // 5.
  EXPECT_EQ(st.train_rec->engine.game_id, 5u);
  EXPECT_EQ(st.owner_lots.size(), 10u);
  ASSERT_TRUE(lots::builder(st, rng, 0x52B680, std::vector<std::int32_t>{0}, 1));
  EXPECT_TRUE(st.train_rec->reentered);
  // Running the key again with a train present adds five more owner entries and moves the engine's
  // id to the first of them, 10. It costs two draws, as it did without a train.
  EXPECT_EQ(st.train_rec->engine.game_id, 10u);
  EXPECT_EQ(st.owner_lots.size(), 15u);
  EXPECT_EQ(rng.drawn, 2u + 9u + 2u);
  EXPECT_EQ(lots::new_train(st), st.train_rec);
}

}  // namespace
