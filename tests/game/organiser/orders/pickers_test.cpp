/*
 * Checks how presses and drags on a job card choose its tiles, and how stored grids and plan lines
 * turn back into tiles. The Pick fixture joins the test base with a CardWorld of three blocks by
 * two, 15 by 10 tiles; a test places buildings, opens a card with a set of targets, acts on it and
 * reads the chosen area. The business tests go further: picking a panel row sets the footprint and
 * targets, a press fills the area, and biz_changed must then run to bring the place, front, price
 * and readiness up to date.
 */
#include "game/organiser/orders/pickers.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "game/organiser/orders/card_fx.hpp"
#include "sim/ai/econ.hpp"

namespace {

using card_fx::CardWorld;
using card_fx::cells;
using card_fx::exe;
using card_fx::Xy;
namespace orders = game::organiser::orders;
using orders::CardSel;
using orders::Press;
using sim::world::gbit;
using sim::world::gset;
using sim::world::object::Class;
using sim::world::object::ObjId;
using Cells = std::vector<Xy>;

// The class given to a card decides its picking mode, so the tests choose classes to reach a mode:
// 12 for single buildings, 15 for tiles and 4 for whole blocks.
struct Pick : ::testing::Test, CardWorld {
  // A card of class `cls` whose target set holds these cells.
  CardSel card(std::uint8_t cls, const Cells& targets) {
    CardSel c = open(cls);
    c.target_set = orders::tile_grid(w());
    set(c.target_set, targets);
    return c;
  }
};

TEST_F(Pick, PlanPressPicksOneBuildingOrZooms) {
  business({{1, 1}, {2, 1}, {3, 1}}, 5);
  // Tiles 5 to 9 form block column 1, so the lots at (6, 1) and (8, 3) share block (1, 0), while
  // (12, 2) is alone in block (2, 0). The zoom expected for the shared block is its centre in fine
  // units: (32 + 16) * 15 = 720 and 16 * 15 = 240.
  lot(6, 1);
  lot(8, 3);
  lot(12, 2);
  CardSel c = card(12, {{1, 1}, {2, 1}, {3, 1}, {6, 1}, {8, 3}, {12, 2}});
  EXPECT_EQ(c.plan_press(w(), 0, 0).kind, Press::Kind::Changed);
  // Three target tiles of one business count as one building, so the press picks instead of
  // zooming.
  EXPECT_EQ(cells(c.area), (Cells{{1, 1}, {2, 1}, {3, 1}}));
  // Two buildings: a zoom to the block's centre, and the earlier pick stays.
  EXPECT_EQ(c.plan_press(w(), 1, 0), (Press{Press::Kind::Zoom, 720, 240}));
  EXPECT_EQ(cells(c.area), (Cells{{1, 1}, {2, 1}, {3, 1}}));
  // A block of one building drops the earlier pick; pressing it again clears it.
  EXPECT_EQ(c.plan_press(w(), 2, 0).kind, Press::Kind::Changed);
  EXPECT_EQ(cells(c.area), (Cells{{12, 2}}));
  EXPECT_EQ(c.plan_press(w(), 2, 0).kind, Press::Kind::Changed);
  EXPECT_TRUE(cells(c.area).empty());
  // Off the map or in an area mode: nothing.
  for (const Xy& b : {Xy{3, 0}, Xy{-1, 0}, Xy{0, 2}}) EXPECT_EQ(c.plan_press(w(), b.first, b.second).kind, Press::Kind::Nothing);
  CardSel area = card(4, {{1, 1}});
  EXPECT_EQ(area.plan_press(w(), 0, 0).kind, Press::Kind::Nothing);
}

TEST_F(Pick, PlanDragTogglesWholeBlocks) {
  CardSel c = card(4, {{1, 1}, {2, 2}, {7, 7}, {12, 1}});
  set(c.area, {{2, 2}, {4, 4}});
  // A block with a chosen target loses all its tiles, even those off the targets.
  EXPECT_TRUE(c.plan_release(w(), 0, 0, 0, 0));
  // (4, 4) is not a target, yet it goes too, because (2, 2) was chosen in the same block. The next
  // release finds nothing chosen and sets the block's two targets.
  EXPECT_TRUE(cells(c.area).empty());
  EXPECT_TRUE(c.plan_release(w(), 0, 0, 0, 0));
  EXPECT_EQ(cells(c.area), (Cells{{1, 1}, {2, 2}}));
  // Corners in any order, clamped to the map.
  EXPECT_TRUE(c.plan_release(w(), 9, -4, 1, 0));
  // The corners become blocks 1 to 2 in row 0. Only (12, 1) is a target there, as (7, 7) is in row
  // 1. The list runs row by row, which puts (12, 1) before (2, 2).
  EXPECT_EQ(cells(c.area), (Cells{{1, 1}, {12, 1}, {2, 2}}));
  EXPECT_TRUE(c.plan_release(w(), 1, 1, 1, 1));
  EXPECT_TRUE(gbit(c.area, 7, 7));
  // A card that takes a single building refuses drags.
  CardSel loc = card(12, {{1, 1}});
  EXPECT_FALSE(loc.plan_release(w(), 0, 0, 0, 0));
}

TEST_F(Pick, RooftopDragByMode) {
  business({{1, 1}, {2, 1}, {3, 1}}, 5);
  // Mode 3: every block the rectangle touches, even by its first tiles only.
  CardSel blocks = card(4, {{1, 1}, {8, 3}, {9, 9}, {12, 2}});
  EXPECT_TRUE(blocks.roof_release(w(), 3, 3, 5, 5));
  // Tiles 3 to 5 reach from block 0 into block 1 both ways, so the targets of four blocks are
  // taken, including (9, 9), which lies outside the rectangle itself.
  EXPECT_EQ(cells(blocks.area), (Cells{{1, 1}, {8, 3}, {9, 9}}));
  EXPECT_TRUE(blocks.roof_release(w(), 0, 0, 5, 0));
  // The second drag touches blocks (0, 0) and (1, 0). Both already have chosen targets, so both
  // are cleared and block (1, 1) is left as it was.
  EXPECT_EQ(cells(blocks.area), (Cells{{9, 9}}));
  // Mode 2: the rectangle's targets toggled, with their whole buildings.
  CardSel tiles = card(15, {{1, 1}, {2, 1}, {3, 1}, {4, 4}});
  EXPECT_TRUE(tiles.roof_release(w(), 2, 1, 2, 1));
  EXPECT_EQ(cells(tiles.area), (Cells{{1, 1}, {2, 1}, {3, 1}}));
  EXPECT_TRUE(tiles.roof_release(w(), -3, -3, 99, 99));  // clamped: toggles all four
  // The three business tiles were chosen and go off, while (4, 4) was not and comes on.
  EXPECT_EQ(cells(tiles.area), (Cells{{4, 4}}));
  CardSel loc = card(12, {{1, 1}});
  EXPECT_FALSE(loc.roof_release(w(), 0, 0, 4, 4));
}

TEST_F(Pick, RooftopPressPicksOneTarget) {
  business({{1, 1}, {2, 1}, {3, 1}}, 5);
  lot(7, 7);
  CardSel c = card(12, {{1, 1}, {2, 1}, {3, 1}, {7, 7}});
  // Any tile of the business stands for the whole building.
  EXPECT_TRUE(c.roof_press(w(), 2, 1));
  EXPECT_EQ(cells(c.area), (Cells{{1, 1}, {2, 1}, {3, 1}}));
  // Picking another target replaces the earlier one; pressing the chosen one again clears it.
  EXPECT_TRUE(c.roof_press(w(), 7, 7));
  EXPECT_EQ(cells(c.area), (Cells{{7, 7}}));
  EXPECT_TRUE(c.roof_press(w(), 7, 7));
  EXPECT_TRUE(cells(c.area).empty());
  EXPECT_FALSE(c.roof_press(w(), 4, 4));   // no target
  EXPECT_FALSE(c.roof_press(w(), -1, 0));  // off the map
  CardSel area = card(4, {{1, 1}});
  EXPECT_FALSE(area.roof_press(w(), 1, 1));
}

TEST_F(Pick, FootprintsOfOneThreeEightAndNineTiles) {
  struct Row {
    std::uint8_t code;
    Xy at;
    bool placed;
    Cells area;
  };
  // Footprints lie in the inner 3 by 3 square of a block, here tiles 6 to 8. Code 3 takes the side
  // whose middle tile was pressed, so the centre and the outer tiles 5 and 9 are refused although
  // they are targets. Code 8 leaves out the centre. Codes 8 and 9 are placed from corners that are
  // not targets themselves.
  const Row rows[] = {
      {1, {7, 7}, true, {{7, 7}}},
      {3, {6, 7}, true, {{6, 6}, {6, 7}, {6, 8}}},
      {3, {8, 7}, true, {{8, 6}, {8, 7}, {8, 8}}},
      {3, {7, 6}, true, {{6, 6}, {7, 6}, {8, 6}}},
      {3, {7, 8}, true, {{6, 8}, {7, 8}, {8, 8}}},
      {3, {5, 7}, false, {}},
      {3, {9, 7}, false, {}},
      {3, {7, 7}, false, {}},
      {3, {6, 6}, false, {}},  // no target there
      {8, {6, 6}, true, {{6, 6}, {7, 6}, {8, 6}, {6, 7}, {8, 7}, {6, 8}, {7, 8}, {8, 8}}},
      {9, {8, 8}, true, {{6, 6}, {7, 6}, {8, 6}, {6, 7}, {7, 7}, {8, 7}, {6, 8}, {7, 8}, {8, 8}}},
      {4, {7, 7}, false, {}},
  };
  for (const Row& r : rows) {
    // A new card for each row, so a refused footprint must show an empty area.
    CardSel c = card(4, {{6, 7}, {8, 7}, {7, 6}, {7, 8}, {5, 7}, {9, 7}, {7, 7}});
    SCOPED_TRACE(testing::Message() << int{r.code} << " at " << r.at.first << "," << r.at.second);
    EXPECT_EQ(c.place_footprint(r.code, r.at.first, r.at.second), r.placed);
    EXPECT_EQ(cells(c.area), r.area);
  }
}

TEST_F(Pick, RooftopHoverAndPressOfAFootprint) {
  struct Row {
    std::uint8_t code;
    Xy at;
    std::optional<std::array<std::int32_t, 4>> rect;
  };
  using R = std::array<std::int32_t, 4>;
  // Rectangles are left, top, right and bottom at 20 pixels a tile, the last two exclusive: tiles
  // (6, 6) to (6, 8) give 120, 120, 140, 180.
  const Row rows[] = {
      {3, {6, 7}, R{120, 120, 140, 180}}, {3, {7, 6}, R{120, 120, 180, 140}}, {3, {7, 7}, std::nullopt},
      {1, {7, 7}, R{140, 140, 160, 160}}, {8, {6, 7}, R{120, 120, 180, 180}}, {9, {7, 6}, R{120, 120, 180, 180}},
      {1, {1, 1}, std::nullopt},          {1, {-1, 7}, std::nullopt},         {5, {7, 7}, std::nullopt},
  };
  for (const Row& r : rows) {
    CardSel c = card(4, {{6, 7}, {7, 6}, {7, 7}});
    c.mode = 6;
    c.footprint = r.code;
    SCOPED_TRACE(testing::Message() << int{r.code} << " at " << r.at.first << "," << r.at.second);
    EXPECT_EQ(c.roof_hover(r.at.first, r.at.second), r.rect);
    // A mark from an earlier pick, well away from the block, shows whether the press replaced the
    // area or left it alone.
    gset(c.area, 12, 2);
    // Hover and press must agree: a footprint is placed exactly where an outline was offered.
    EXPECT_EQ(c.roof_press6(r.at.first, r.at.second), r.rect.has_value());
    EXPECT_EQ(gbit(c.area, 12, 2), !r.rect);  // a placed footprint replaces the earlier one
  }
  CardSel c = card(4, {{6, 7}});
  c.footprint = 3;
  EXPECT_FALSE(c.roof_hover(6, 7));  // not the footprint mode
}

TEST_F(Pick, FootprintByBlock) {
  // One target in the block is enough for the nine-tile footprint, which then covers the inner
  // square.
  CardSel nine = card(4, {{6, 6}});
  nine.mode = 6;
  nine.footprint = 9;
  EXPECT_EQ(nine.plan_press6(w(), 1, 1).kind, Press::Kind::Changed);
  EXPECT_EQ(cells(nine.area).size(), 9u);
  EXPECT_TRUE(gbit(nine.area, 6, 6) && gbit(nine.area, 8, 8));

  // The three targets match the footprint's size exactly, so there is just one way to place it.
  // Block (0, 0) has none, and the press zooms to its centre, 16 * 15 = 240 both ways.
  CardSel three = card(4, {{6, 6}, {6, 7}, {6, 8}});
  three.mode = 6;
  three.footprint = 3;
  EXPECT_EQ(three.plan_press6(w(), 1, 1).kind, Press::Kind::Changed);
  EXPECT_EQ(cells(three.area), (Cells{{6, 6}, {6, 7}, {6, 8}}));
  // A block whose target count is not the footprint's: a zoom.
  EXPECT_EQ(three.plan_press6(w(), 0, 0), (Press{Press::Kind::Zoom, 240, 240}));

  // Tile (9, 5) is a corner of block (1, 1), so a one-tile footprint is not confined to the inner
  // square.
  CardSel one = card(4, {{9, 5}});
  one.mode = 6;
  one.footprint = 1;
  EXPECT_EQ(one.plan_press6(w(), 1, 1).kind, Press::Kind::Changed);
  EXPECT_EQ(cells(one.area), (Cells{{9, 5}}));
  EXPECT_EQ(one.plan_press6(w(), 5, 5).kind, Press::Kind::Nothing);
}

TEST_F(Pick, LevelStepsWithinZeroToFour) {
  struct Row {
    std::int32_t from;
    std::int8_t step;
    std::int32_t to;
    std::uint8_t down, up;
    std::uint32_t text;
  };
  // An arrow gets state 2 when the level reaches its end and 0 otherwise. Steps of 3 are cut at
  // the limits: 4 stays 4 and 0 stays 0, with the arrow now disabled.
  const Row rows[] = {
      {3, 1, 4, 0, 2, 0x7A40BC}, {1, -1, 0, 2, 0, 0x7A4088}, {2, 1, 3, 0, 0, 0x7A40B0},
      {2, -1, 1, 0, 0, 0x7A4094}, {4, 3, 4, 0, 2, 0x7A40BC},  {0, -3, 0, 2, 0, 0x7A4088},
  };
  for (const Row& r : rows) {
    CardSel c = open(5);
    c.level = r.from;
    c.level_step(r.step);
    SCOPED_TRACE(testing::Message() << r.from << " by " << int{r.step});
    EXPECT_EQ(c.level, r.to);
    EXPECT_EQ(c.level_down, r.down);
    EXPECT_EQ(c.level_up, r.up);
    EXPECT_EQ(c.rows[2], exe(r.text));
  }
  // A disabled arrow does nothing; the other one comes back.
  CardSel c = open(5);
  c.level = 4;
  // Disabled by hand, because setting the level directly does not update the arrows.
  c.level_up = 2;
  c.level_step(1);
  EXPECT_EQ(c.level, 4);
  c.level_step(-1);
  EXPECT_EQ(c.level, 3);
  EXPECT_EQ(c.level_up, 0);
  // No level row: nothing.
  CardSel other = open(4);
  other.level_step(1);
  EXPECT_EQ(other.level, 2);
  EXPECT_EQ(orders::level_text(5), std::nullopt);
}

TEST_F(Pick, BuildingSizes) {
  business({{1, 1}, {2, 1}, {3, 1}}, 5);
  lot(6, 6, 1);
  lot(7, 7, 2);
  lot(8, 8, 4);
  auto& eco = w().game.economy;
  // The size comes from record 12, the group's start of 10 plus the business index 2 stored in the
  // tile's body.
  eco.group_starts[6] = 10;
  eco.businesses[12].raw_07[4] = 8;
  auto& t = tile(11, 1);
  t.kind = 8;
  formats::save::city::body::Kind8 k8;
  k8.business = 2;
  t.body = k8;
  auto& bad = tile(12, 1);
  // The kind promises a body that is not there, so the size has to come out as 0 and nothing may
  // be read from it.
  bad.kind = 8;  // without its body
  const std::pair<Xy, int> rows[] = {{{1, 1}, 3}, {{3, 1}, 3}, {{6, 6}, 1}, {{7, 7}, 1}, {{8, 8}, 1},
                                     {{11, 1}, 8}, {{12, 1}, 0}, {{0, 0}, 0}, {{-1, 0}, 0}, {{15, 0}, 0}};
  for (const auto& [at, size] : rows) EXPECT_EQ(orders::building_size(w(), at.first, at.second), size) << at.first << "," << at.second;
}

TEST_F(Pick, ShrunkGridsByTheirWidth) {
  business({{1, 1}, {2, 1}, {3, 1}}, 5);
  // Only (1, 1) of the three business tiles is a target, so a result holding all three proves that
  // the area was grown to whole buildings.
  orders::BitGrid targets = orders::tile_grid(w());
  set(targets, {{1, 1}, {7, 7}, {8, 8}});
  struct Row {
    std::uint32_t w, h;
    Cells set;
    Cells out;
    bool with_targets;
  };
  const Cells inner = {{6, 6}, {7, 6}, {8, 6}, {6, 7}, {7, 7}, {8, 7}, {6, 8}, {7, 8}, {8, 8}};
  // The width tells tiles from blocks. A tile grid keeps its own cells, even those that are not
  // targets, such as (9, 9). A block grid gives the targets in its marked blocks or, without a
  // target set, the inner square of each.
  const Row rows[] = {
      {15, 10, {{2, 1}, {9, 9}}, {{1, 1}, {2, 1}, {3, 1}, {9, 9}}, true},  // the city's tiles, grown to buildings
      {3, 2, {{1, 1}}, {{7, 7}, {8, 8}}, true},                             // the city's blocks
      {3, 2, {{1, 1}}, inner, false},
      {40, 32, {{0, 0}}, {{1, 1}, {2, 1}, {3, 1}}, true},  // the plan store's fixed sizes
      {200, 160, {{9, 9}}, {{9, 9}}, true},
  };
  for (const Row& r : rows) {
    orders::BitGrid g = sim::plans::galloc(static_cast<std::int32_t>(r.w), static_cast<std::int32_t>(r.h));
    set(g, r.set);
    const auto out = orders::shrunk_grid(w(), g, r.with_targets ? &targets : nullptr);
    SCOPED_TRACE(r.w);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->w, 15u);
    EXPECT_EQ(cells(*out), r.out);
  }
  // Widths that fit neither the city nor the fixed sizes are refused, even 16, one more than the
  // city's 15 tiles.
  for (const std::uint32_t width : {100u, 0u, 16u})
    EXPECT_FALSE(orders::shrunk_grid(w(), sim::plans::galloc(static_cast<std::int32_t>(width), 4), &targets)) << width;
}

TEST(PickBig, ShrunkBlockGridBeyondColumnForty) {
  CardWorld big(80, 64);
  orders::BitGrid blocks = sim::plans::galloc(80, 64);
  // Block (45, 3) starts at tile (225, 15), so its inner square runs from (226, 16) to (228, 18).
  gset(blocks, 45, 3);
  const auto out = orders::shrunk_grid(big.w(), blocks, nullptr);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->w, 400u);
  EXPECT_EQ(cells(*out), (Cells{{226, 16}, {227, 16}, {228, 16}, {226, 17}, {227, 17}, {228, 17}, {226, 18},
                                {227, 18}, {228, 18}}));
}

TEST_F(Pick, ViewedOrderCells) {
  lot(7, 7);
  const ObjId p = person(Class::Hood, 7, 7);
  // Both targets lie in block (1, 1), the one marked below, so they all belong in the result.
  targets(5, {{6, 6}, {8, 8}});
  orders::BitGrid blocks = sim::plans::galloc(3, 2);
  gset(blocks, 1, 1);
  sim::orders::order_issue::PlanLine line;
  line.kind = 23;  // an ambush reads the ambush card's list
  line.area = 1;
  line.x = -1;
  EXPECT_EQ(orders::plan_view_sel(w(), lists, line, blocks), (Cells{{6, 6}, {8, 8}}));
  line.kind = 4;  // no list of its own: the whole inner square
  EXPECT_EQ(orders::plan_view_sel(w(), lists, line, blocks).size(), 9u);
  // A person: his tile; a dead one: the line's tile.
  line.target = p;
  // The living person takes precedence over the marked block, although the line still has an area.
  EXPECT_EQ(orders::plan_view_sel(w(), lists, line, blocks), (Cells{{7, 7}}));
  w().dead.insert(p);
  line.area = 0;
  line.x = 2;
  line.y = 3;
  EXPECT_EQ(orders::plan_view_sel(w(), lists, line, std::nullopt), (Cells{{2, 3}}));
  // With the person dead, no area and no position, nothing is left to show.
  line.x = -1;
  EXPECT_TRUE(orders::plan_view_sel(w(), lists, line, std::nullopt).empty());
}

// The set-up card with a business panel of these entries.
CardSel biz_card(CardWorld& cw, std::vector<game::organiser::money::BizEntry> entries) {
  // Built by hand, since the card needs a panel holding just these entries. Readiness is worked
  // out last, when the other fields are in place.
  CardSel c;
  c.order_class = 2;
  c.form = 0;
  c.target_set = orders::tile_grid(cw.w());
  c.area = orders::tile_grid(cw.w());
  orders::CardBiz b;
  std::array<std::vector<game::organiser::money::BizEntry>, game::organiser::money::BIZ_TABS> tabs;
  tabs[0] = std::move(entries);
  b.panel = game::organiser::money::BizPanel::make(std::move(tabs));
  c.biz = std::move(b);
  c.rows = {std::nullopt, exe(0x7A4058), std::string()};
  c.recompute_ready();
  return c;
}

using Biz = Pick;

TEST_F(Biz, NineTileBusinessPlacedAndPriced) {
  set(lists.lots.lots9, {{6, 6}});
  // After its name, the entry holds type 4, group 6 and a footprint of nine tiles, as the checks
  // below show.
  CardSel c = biz_card(*this, {{"Hall", 4, 6, 9}});
  EXPECT_FALSE(c.ready);
  c.biz_pick_row(s, lists);
  EXPECT_EQ(c.mode, 6);
  EXPECT_EQ(c.footprint, 9);
  EXPECT_EQ(cells(c.target_set), (Cells{{6, 6}}));
  // Picking the row sets the mode, footprint and targets but no place, so the card still waits for
  // a press.
  EXPECT_TRUE(c.biz->place_missing);
  EXPECT_TRUE(c.roof_press6(6, 6));
  // Row 1 names the chosen type from the economics rows (group 6 from its
  // record class's first record), not by the panel entry's text.
  w().game.economy.group_starts[3] = 2;
  // The list needs seven entries because the name is read at index 6, the start of 2 plus type 4.
  w().tables.economics.businesses.resize(7);
  w().tables.economics.businesses[6].name = "Town Hall";
  c.biz_changed(s);
  EXPECT_FALSE(c.biz->place_missing);
  EXPECT_EQ(c.biz->type, 4);
  EXPECT_EQ(c.rows[0], "Town Hall");
  // Pricing a copy keeps this call from changing the world that the card is checked against.
  sim::world::World copy = w();
  EXPECT_EQ(c.amount, sim::ai::econ::setup_price(copy, 7, 7, 6, 4));
  EXPECT_EQ(c.rows[2], base::cat("Cost $", c.amount));
  EXPECT_TRUE(c.ready);
  const auto card = c.order_card(w(), 9, 1, 0);
  // The order aims at the middle of the footprint, (7, 7), not at the pressed tile (6, 6).
  EXPECT_EQ(card.target_pos, sim::world::Pos::at(7, 7, 48, 48));
  EXPECT_EQ(card.setup_kind, 6);
  EXPECT_EQ(card.f_49, 4);
  // Emptied: the place is missing again.
  c.area = orders::tile_grid(w());
  // The place and the readiness are only refreshed by this call, so it has to follow a change of
  // the area.
  c.biz_changed(s);
  EXPECT_TRUE(c.biz->place_missing);
  EXPECT_FALSE(c.ready);
  EXPECT_EQ(c.rows[0], exe(0x7A3EC8));
}

TEST(BizFront, FrontOfABusinessThatNeedsOne) {
  // Each row lists the gang's own lots beside the place at (7, 7). None refuses the place, one is
  // taken as the front without asking, and two open a chooser.
  struct Row {
    Cells ours;
    bool ready, missing, pending, chooser;
    // The bit is 1 shifted by the direction: (7, 6), straight above, is direction 0 and gives 1.
    // 255 means that no front has been chosen.
    std::uint8_t bit;
  };
  const Row rows[] = {
      {{}, false, true, false, false, 255},  // no front: the place is refused
      {{{7, 6}}, true, false, false, false, 1},
      {{{7, 6}, {8, 7}}, false, false, true, true, 255},
  };
  for (const Row& r : rows) {
    CardWorld cw;
    CardWorld::set(cw.lists.lots.centres, {{7, 7}});
    for (const auto& [x, y] : r.ours) {
      cw.lot(x, y);
      cw.control(x, y, cw.gang);
    }
    auto& s = cw.s;
    const auto& lists = cw.lists;
    CardSel c = biz_card(cw, {{"Den", 2, 2, 1}});
    c.biz_pick_row(s, lists);
    ASSERT_TRUE(c.roof_press6(7, 7));
    c.biz_changed(s);
    SCOPED_TRACE(r.ours.size());
    EXPECT_EQ(c.ready, r.ready);
    EXPECT_EQ(c.biz->place_missing, r.missing);
    EXPECT_EQ(c.biz->front_pending, r.pending);
    EXPECT_EQ(c.biz->front.shown, r.chooser);
    EXPECT_EQ(c.biz->front_bit, r.bit);
    // A refused place is also taken out of the area.
    EXPECT_EQ(cells(c.area).empty(), r.missing);
    if (r.missing) {
      EXPECT_EQ(c.rows[1], exe(0x7A4058));
    }
    if (r.ready) {
      EXPECT_TRUE(c.rows[1]->starts_with("Behind ")) << *c.rows[1];
    }
    if (!r.chooser) continue;
    EXPECT_EQ(c.biz->front.row_texts.size(), 2u);
    // Entries 0 and 2, above and to the right, can be chosen; the value 2 marks the directions
    // that cannot.
    EXPECT_EQ(c.biz->front.dirs, (std::array<std::uint8_t, 8>{0, 2, 0, 2, 2, 2, 2, 2}));
    // Cancelling is tried on a copy, so the original still has its open chooser for the
    // confirmation below.
    CardSel cancelled = c;
    cancelled.front_cancel(s);
    EXPECT_TRUE(cancelled.biz->front_pending);
    EXPECT_TRUE(cells(cancelled.area).empty());
    EXPECT_FALSE(cancelled.ready);
    // Direction 2 is the lot to the right, (8, 7), so the bit becomes 1 << 2 = 4 and the card is
    // complete.
    c.biz->front.current = 2;
    c.front_ok(s);
    EXPECT_EQ(c.biz->front_bit, 1 << 2);
    EXPECT_EQ(std::pair(c.biz->front_x, c.biz->front_y), std::pair(8, 7));
    EXPECT_TRUE(c.ready);
    EXPECT_FALSE(c.biz->front.shown);
  }
}

}  // namespace
