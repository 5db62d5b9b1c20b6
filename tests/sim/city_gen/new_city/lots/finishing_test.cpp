// The finishing passes' result folded back into the lot layer.
#include "sim/city_gen/new_city/lots/finishing.hpp"

#include <gtest/gtest.h>

#include "lots_fx.hpp"

namespace {

using namespace lots_fx;
using lots::Look;

Look numbered(std::uint16_t n) { return Look{{n}, {0}, n, 0, 0}; }

TEST(StreetTilesFinishing, FoldBack) {
  Tables t;
  t.assets.look_starts[0] = 100;
  auto st = t.tiles(2, 1);
  for (std::uint32_t c : {0u, 1u, 2u, 3u}) {
    st.kinds[0][c] = 5;
    st.pavement[0][c] = 3;
    st.street_looks[0][c] = 105;
  }
  lots::FinishPass pass;
  pass.kinds = st.kinds;
  pass.kinds[0][1] = 6;        // re-kinded
  pass.kinds[0][2].reset();    // kind removed
  pass.kinds[1][9] = 54;       // a kind where there was none
  pass.kinds[0][3] = 7;        // re-kinded, and a piece below
  // Two looks for three marks; the piece takes the look after the marks.
  pass.looks = {numbered(1), numbered(2), numbered(3), numbered(4)};
  pass.marks = {{0, 1}, {1, 9}, {0, 2}};
  pass.pieces = {{0, 3, 49}};
  pass.looks.resize(2);
  lots::fold_back(st, pass);
  // Unchanged: pavement and street look kept.
  EXPECT_EQ(st.pavement[0][0], 3);
  EXPECT_EQ(st.street_looks[0][0], 105);
  EXPECT_EQ(st.kinds[0][1], 6);
  EXPECT_FALSE(st.pavement[0][1]);
  EXPECT_EQ(st.street_looks[0][1], 106);
  // Removed: pavement gone, old street look kept.
  EXPECT_FALSE(st.kinds[0][2]);
  EXPECT_FALSE(st.pavement[0][2]);
  EXPECT_EQ(st.street_looks[0][2], 105);
  EXPECT_EQ(st.street_looks[1][9], 154);
  // The piece's street look is written after the re-kinding.
  EXPECT_EQ(st.street_looks[0][3], 149);
  // Looks: mark i takes look i; the third mark and the piece find none.
  EXPECT_EQ(st.tile_looks[0][1], numbered(1));
  EXPECT_EQ(st.tile_looks[1][9], numbered(2));
  EXPECT_FALSE(st.tile_looks[0][2]);
  EXPECT_FALSE(st.tile_looks[0][3]);
}

TEST(StreetTilesFinishing, PieceTakesTheLookAfterTheMarks) {
  Tables t;
  auto st = t.tiles(1, 1);
  lots::FinishPass pass;
  pass.kinds = st.kinds;
  pass.looks = {numbered(1), numbered(2), numbered(3)};
  pass.marks = {{0, 4}};
  pass.pieces = {{0, 8, 50}, {0, 9, 51}};
  lots::fold_back(st, pass);
  EXPECT_EQ(st.tile_looks[0][4], numbered(1));
  EXPECT_EQ(st.tile_looks[0][8], numbered(2));
  EXPECT_EQ(st.tile_looks[0][9], numbered(3));
  EXPECT_EQ(st.street_looks[0][9], 51);
}

}  // namespace
