// The lot tiles of a block's sides and corners and the builders' shared
// steps.
#include "sim/city_gen/new_city/lots/frame.hpp"

#include <gtest/gtest.h>

#include "lots_fx.hpp"
#include "sim/city_gen/new_city/lots/owners.hpp"

namespace {

using namespace lots_fx;

// Checks the steps the block builders share: the ground along sides and corners, setting up a
// business, the inner buildings and the slot order round the centre. Lot cases give a side mask
// and cells taken beforehand, then compare looks, ground kinds and used cells. The builders work
// on the layer's current block, which lot_tiles sets itself but the business test sets by hand. A
// business first registers its owner without a cell, and attach fills that in later.
struct LotCase {
  const char* what;
  // Bits 0 to 3 pick the four sides, so 15 means all of them; 0x10 picks the outer corner at cell
  // 0.
  std::uint32_t mask;
  bool gaps;
  std::vector<std::uint32_t> taken;    // taken before the call
  std::uint64_t looks;                 // looks drawn
  std::vector<std::uint32_t> kinds;    // cells with a ground kind after it
};

// In every case the looks equal the cells laid. With all sides and gaps that is 16 border cells
// and 4 inner corners, 20 looks, although neighbouring sides share cells.
TEST(StreetTilesLot, MasksGapsAndTakenCells) {
  Tables t;
  const std::vector<LotCase> cases = {
      {"nothing", 0, false, {}, 0, {}},
      // The low-y side: its border, then its lot edge.
      {"low y", 1, false, {}, 10, {0, 1, 5, 6, 10, 11, 15, 16, 20, 21}},
      // A taken border cell gets no edge piece; the lot edge is laid on
      // taken cells all the same.
      {"low y, taken", 1, false, {5, 6}, 9, {0, 1, 6, 10, 11, 15, 16, 20, 21}},
      {"low y with gaps", 1, true, {}, 9, {0, 1, 5, 6, 10, 15, 16, 20, 21}},
      // Outer corner 0x10: its corner piece and three lot-edge cells.
      {"corner 0", 0x10, false, {}, 4, {0, 1, 5, 6}},
      // A taken corner still lays the corner's free lot-edge cells.
      {"corner 0, taken", 0x10, false, {0, 5}, 2, {1, 6}},
      {"all sides with gaps", 15, true, {}, 20, {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 14, 15, 16, 18, 19, 20, 21, 22, 23, 24}},
  };
  for (const LotCase& c : cases) {
    auto st = t.tiles(3, 2);
    for (auto cell : c.taken) st.used[4][cell] = true;
    GameRng rng{2};
    lots::lot_tiles(st, rng, 1, 1, c.mask, c.gaps);
    // Block (1, 1) of three columns is 1 * 3 + 1 = 4.
    EXPECT_EQ(st.current_block, 4u) << c.what;
    EXPECT_EQ(rng.drawn, c.looks * LOOK) << c.what;
    EXPECT_EQ(kind_cells(st, 4), c.kinds) << c.what;
    // The used cells are those laid plus those taken before. Cell 6 of the taken low-y case is in
    // both lists, so it must not be added twice; sorting matches the ascending order of
    // used_cells.
    std::vector<std::uint32_t> used = c.kinds;
    for (auto cell : c.taken)
      if (std::find(used.begin(), used.end(), cell) == used.end()) used.push_back(cell);
    std::sort(used.begin(), used.end());
    EXPECT_EQ(used_cells(st.used[4]), used) << c.what;
  }
}

TEST(StreetTilesLot, GapsLeaveTheMiddleCellsFree) {
  Tables t;
  auto st = t.tiles(1, 1);
  GameRng rng{2};
  lots::lot_tiles(st, rng, 0, 0, 15, true);
  for (std::uint32_t c : {7u, 11u, 13u, 17u, 12u}) EXPECT_FALSE(st.used[0][c]) << c;
  EXPECT_EQ(st.kinds[0][6], 60);
  EXPECT_EQ(st.kinds[0][18], 62);
}

TEST(StreetTilesFrame, BusinessRegistersItsOwnerEvenWithoutEconomics) {
  Tables t;
  auto st = t.tiles(2, 1);
  // The owner's lot is recorded under this block, so it must be set before the call.
  st.current_block = 1;
  GameRng rng{6};
  const auto look = lots::business(st, rng, 12, 2, 2);
  // Look, 18 owner draws, two set-up draws.
  EXPECT_EQ(rng.drawn, LOOK + 18 + 2);
  EXPECT_EQ(look.number, 312);
  // The two set-up draws come after the look and the owner, 3 + 18 = 21 draws in. They give 10 to
  // 90 and 80 to 120; d1 = 85 makes 10 + 4 = 14.
  const auto d = after(6, LOOK + 18);
  GameRng r = d;
  const std::uint32_t d1 = r.next(), d2 = r.next();
  EXPECT_EQ(st.owner_setups.at(0), (lots::OwnerSetup{0, 0, static_cast<std::uint8_t>(10 + d1 % 81),
                                                      static_cast<std::uint8_t>(80 + d2 % 41)}));
  // The cell is -1 until attach places the building, so attach must follow its own business call.
  EXPECT_EQ(st.owner_lots, (std::vector<lots::OwnerLot>{{1, -1}}));
  lots::attach(st, 17, look);
  EXPECT_EQ(st.owner_lots, (std::vector<lots::OwnerLot>{{1, 17}}));
  EXPECT_EQ(st.buildings[1][17]->kind, 3);
  EXPECT_EQ(st.tile_looks[1][17], look);
}

TEST(StreetTilesFrame, BusinessWithOwnerSettingsDrawsTheSameAndRaisesItsRow) {
  Tables t;
  auto plain = t.tiles(1, 1);
  auto st = lots::with_economics(
      lots::with_owner_init(t.tiles(1, 1), lots::OwnerInitArgs{}, std::vector<sim::world::FaceSlot>(14)),
      economics(20, {{0, 0, 20}}));
  GameRng a{6}, b{6};
  (void)lots::business(plain, a, 12, 2, 2);
  (void)lots::business(st, b, 12, 2, 2);
  // Owner settings and economics must not cost draws, or the same seed would give another city
  // with them than without.
  EXPECT_EQ(a.state, b.state);
  EXPECT_EQ(plain.owner_setups, st.owner_setups);
  EXPECT_EQ(st.econ->supply[12], 64);
  ASSERT_EQ(st.owner_inits.size(), 1u);
  EXPECT_EQ(st.owner_inits.at(0).game_id, 0u);
}

TEST(StreetTilesFrame, InnerBuildingsAndCentre) {
  Tables t;
  auto st = t.tiles(1, 1);
  lots::Used used{};
  GameRng rng{1};
  lots::inner_buildings(st, used, rng);
  EXPECT_EQ(used_cells(used), (std::vector<std::uint32_t>{6, 7, 8, 11, 13, 16, 17, 18}));
  EXPECT_EQ(rng.drawn, 8 * LOOK);
  // The eight cells are marked and their looks drawn, but no part is stored. The centre building
  // is the reverse: it stores its part, and marking cell 12 is left to the caller.
  EXPECT_TRUE(part_cells(st, 0).empty());
  lots::centre_building(st, rng);
  EXPECT_EQ(st.buildings[0][12], (lots::BuildTile{0x800, 0x10, 0, 1300, 1, 0x10, 0, 0, std::nullopt}));
  EXPECT_FALSE(used[12]);
}

TEST(StreetTilesFrame, SlotsRunRoundTheCentre) {
  const std::vector<std::uint8_t> want = {6, 11, 16, 17, 18, 13, 8, 7, 6, 7, 11};
  // Slots wrap every eight in both directions: 8 is slot 0 again, 9 is slot 1 and -1 is slot 7. A
  // plain remainder would leave -1 negative.
  const std::vector<std::int64_t> slots = {0, 1, 2, 3, 4, 5, 6, 7, 8, -1, 9};
  for (std::size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(lots::slot_cell(slots[i]), want[i]) << slots[i];
}

}  // namespace
