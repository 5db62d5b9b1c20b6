/*
 * Checks how the street view turns a city into its ordered list of items to draw. The walk over
 * the visible cells comes first, then the pairwise comparison, then collect, which gathers items
 * along the walk and sorts them with the frontmost first. The Collect fixture holds a small city
 * that a test changes before it asks for a list, and each request gathers the list afresh. The
 * last tests cover the item cap on a large view and the text dump of the walk, which lists items
 * in walk order, not in sorted order.
 */
#include "game/views/street/items.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include "game/views/street/env.hpp"
#include "game/views/street/gather.hpp"
#include "game/views/street/tile_index.hpp"
#include "sim/people/stubs.hpp"
#include "support/scoped.hpp"
#include "support/street_world.hpp"

namespace {

using namespace game::views::street;
using sim::world::object::Class;
using test_support::put;

struct Cell {
  std::int64_t x, y, col, row;
  bool operator==(const Cell&) const = default;
};

// A walk goes in row steps, each moving one tile down-left in the world: x falls by 1, y rises by
// 1 and the row rises by 3. From (-1, 0) at row 2, six further steps end at (-7, 6) at row 20.
// collect_rect gives the inclusive bounds of the same cells.
TEST(StreetWalk, VisitsTheCellsOfTheView) {
  std::vector<Cell> cells;
  walk(0, 0, 0, 5, false, [&](auto x, auto y, auto c, auto r) { cells.push_back({x, y, c, r}); });
  // No columns: one cell at column -3 per row step, seven steps.
  ASSERT_EQ(cells.size(), 7u);
  EXPECT_EQ(cells[0], (Cell{-1, 0, -3, 2}));
  EXPECT_EQ(cells[6], (Cell{-7, 6, -3, 20}));
  EXPECT_EQ(collect_rect(0, 0, 0, 5, false), (TileRect{-7, 0, -1, 6}));
  // With -3 columns both terms of the cell count are zero, so nothing is visited. The bounds keep
  // their starting values, the minimum above the maximum, which a loop from x0 to x1 takes as
  // empty.
  const auto none = collect_rect(0, 0, -3, 5, false);
  EXPECT_EQ(none, (TileRect{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(),
                            std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()}));
  // Columns: ceil(c / 6) + ceil((c + 3) / 6) cells a row step; the mirrored
  // walk starts a step later and goes the other way.
  cells.clear();
  walk(1000, 500, 39, 29, false, [&](auto x, auto y, auto c, auto r) { cells.push_back({x, y, c, r}); });
  EXPECT_EQ(cells.size(), walk_cells(39, 29, false));
  // 39 columns give ceil(39 / 6) + ceil(42 / 6) = 7 + 7 = 14 cells in each row step. The plain
  // walk takes 15 row steps and the mirrored one 14.
  EXPECT_EQ(walk_cells(39, 29, false), 15u * 14u);
  EXPECT_EQ(walk_cells(39, 29, true), 14u * 14u);
  EXPECT_EQ(cells[0], (Cell{0, 10, 0, 0}));  // picture point (1000, 500) is world (0, 1000)
  EXPECT_EQ(cells[1], (Cell{1, 11, 6, 0}));
  // The first 7 cells stand at columns 0 to 36, six apart; the eighth begins the second half of
  // the row step, three columns to the left and two rows down.
  EXPECT_EQ(cells[7], (Cell{-1, 10, -3, 2}));
  cells.clear();
  walk(-1000, -500, 6, 1, true, [&](auto x, auto y, auto c, auto r) { cells.push_back({x, y, c, r}); });
  EXPECT_EQ(cells[0].row, 3);
  EXPECT_EQ(cells[1].x, cells[0].x + 1);  // the second cell of a row lies one tile the other way
}

// The default horizon of 10000 lies right of every mx in the table, so the horizon rule stays out
// of a case unless the case sets it. The argument order matters when reading the table: kind,
// depth, mx, uid, state, sub, game id, horizon.
Item it(std::uint8_t kind, std::int32_t depth, std::int16_t mx = 0, std::uint32_t uid = 0, std::int32_t state = 0,
        std::uint8_t sub = 0, std::int32_t game_id = 0, std::int32_t horizon = 10000) {
  Item i;
  i.kind = kind, i.depth = depth, i.mx = mx, i.uid = uid, i.state = state, i.sub = sub, i.game_id = game_id;
  i.horizon = horizon;
  return i;
}

TEST(StreetCompare, OrdersItemPairsAsThePlayedGame) {
  struct Case {
    const char* what;
    Item a, b;
    int sign;
  };
  // A sign of -1 puts a before b in the list, +1 puts it after, and 0 leaves the pair undecided.
  // In the horizon cases a's horizon is 12: mx 10 is left of it and mx 12 already counts as right,
  // so a goes first although its depth of -5 is greater than -9. Kind 0 against 7 uses >= and 7
  // against 0 uses >, so at equal mx the 7 comes first whichever way the two are passed.
  const Case cases[] = {
      {"0 vs 0 by depth", it(0, 5), it(0, 9), -1},
      {"0 vs 0 equal depth by unsigned uid", it(0, 5, 0, 1), it(0, 5, 0, 0x80000000u), -1},
      {"0 vs 0 the other way", it(0, 5, 0, 0x80000000u), it(0, 5, 0, 1), 1},
      {"0 vs 1 equal depth undecided", it(0, 5, 0, 1), it(1, 5, 0, 2), 0},
      {"0 vs 2 equal depth undecided", it(0, 5), it(2, 5), 0},
      {"0 vs 3 equal depth undecided", it(0, 5), it(3, 5), 0},
      {"3 vs 3 equal depth undecided", it(3, 5, 0, 1), it(3, 5, 0, 2), 0},
      {"1 vs 1 larger state in front", it(1, 5, 0, 0, 9), it(1, 5, 0, 0, 3), -1},
      {"horizon: a left of it, b right", it(0, -5, 10, 0, 0, 0, 0, 12), it(0, -9, 12), -1},
      {"horizon: b left of it, a right", it(0, -9, 12, 0, 0, 0, 0, 12), it(0, -5, 10), 1},
      {"0 vs 4", it(0, 50), it(4, 0), -1},
      {"0 vs 5", it(0, 50), it(5, 0), -1},
      {"0 vs 6", it(0, 50), it(6, 0), -1},
      {"0 vs 7 by mx >=", it(0, 0, 3), it(7, 0, 3), 1},
      {"0 vs 8 by mx >=", it(0, 0, 2), it(8, 0, 3), -1},
      {"0 vs 9", it(0, -50), it(9, 0), 1},
      {"4 vs 0", it(4, -50), it(0, 0), 1},
      {"4 vs 5", it(4, 50), it(5, 0), -1},
      {"4 vs 7", it(4, 50), it(7, 0), 1},
      {"shadow of 15 or more first", it(4, 50, 0, 0, 0, 15), it(4, -50, 0, 0, 0, 14), -1},
      {"shadow below 15 after", it(4, -50, 0, 0, 0, 3), it(4, 50, 0, 0, 0, 20), 1},
      {"two shadows of 20 by uid", it(4, 5, 0, 1, 0, 20), it(4, 5, 0, 2, 0, 20), -1},
      {"two shadows by depth", it(4, 5, 0, 1, 0, 20), it(4, 3, 0, 2, 0, 20), 1},
      {"5 vs 5 by depth", it(5, 1), it(5, 2), -1},
      {"5 vs 5 undecided", it(5, 1), it(5, 1), 0},
      {"5 vs 6", it(5, -50), it(6, 0), 1},
      {"6 vs 5", it(6, 50), it(5, 0), -1},
      {"6 vs 6 by depth", it(6, 1, 0, 0, 0, 3), it(6, 2, 0, 0, 0, 3), -1},
      {"6 vs 6 both below 15: +1 each way", it(6, 1, 0, 0, 0, 3), it(6, 1, 0, 0, 0, 3), 1},
      {"6 vs 6 a below 15", it(6, 1, 0, 0, 0, 3), it(6, 1, 0, 0, 0, 20), 1},
      {"6 vs 6 b below 15", it(6, 1, 0, 0, 0, 20), it(6, 1, 0, 0, 0, 3), -1},
      {"6 vs 6 signed game ids", it(6, 1, 0, 0, 0, 20, -5), it(6, 1, 0, 0, 0, 20, 4), -1},
      {"7 vs 0 by mx >", it(7, 0, 3), it(0, 0, 3), -1},
      {"7 vs 4", it(7, 0), it(4, 0), -1},
      {"7 vs 7 by depth", it(7, 9), it(7, 2), 1},
      {"7 vs 8", it(7, 0), it(8, 0), 1},
      {"8 vs 7", it(8, 0), it(7, 0), -1},
      {"8 vs 2 by mx >", it(8, 0, 4), it(2, 0, 3), 1},
      {"8 vs 9", it(8, 0), it(9, 0), 1},
      {"9 vs 0", it(9, 50), it(0, 0), -1},
      {"9 vs 9 by depth", it(9, 5), it(9, 1), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(compare(c.a, c.b), c.sign) << c.what;
}

// A 2 x 2 block city with what the case puts on it.
struct Collect : ::testing::Test {
  // Two blocks each way make 10 x 10 tiles. The world must be declared before the index, since
  // members are initialised in that order and the index is made from it.
  sim::world::World w = test_support::tile_world(2, 2);
  TileIndex index = TileIndex::make(w);

  // The objects are gathered for the rectangle of the very view that is then walked, so both calls
  // must get the same numbers. Unsorted, the list comes back in walk order, which the overlay test
  // needs.
  std::vector<Item> items(bool mirrored = false, bool sorted = true) {
    // A view that covers the whole city in either direction.
    const std::int32_t vx = mirrored ? 2400 : -480, vy = mirrored ? 1300 : -800;
    // In the normal direction the city spans 0 to 1920 across and -480 to 480 down in picture
    // points. At 32 points a column or row, 97 columns from -480 reach 2624 and 55 rows from -800
    // reach 960, which leaves room on every side.
    const auto r = collect_rect(vx, vy, 97, 55, mirrored);
    const auto objects = objects_in_rect(w, index.width, index.height, r.x0, r.y0, r.x1, r.y1);
    if (!sorted) return collect_unsorted(w, index, objects, vx, vy, 97, 55, mirrored, ITEM_CAP);
    return collect(w, index, objects, vx, vy, 97, 55, mirrored);
  }
  static std::vector<Item> of(const std::vector<Item>& v, std::uint8_t kind) {
    std::vector<Item> out;
    std::copy_if(v.begin(), v.end(), std::back_inserter(out), [&](const Item& i) { return i.kind == kind; });
    return out;
  }
  // Finds the first item equal in all compared fields; an item that is absent gives the size of
  // the list.
  static std::ptrdiff_t place(const std::vector<Item>& v, const Item& i) {
    return std::find(v.begin(), v.end(), i) - v.begin();
  }
};

TEST_F(Collect, EveryGroundTileOnceAndPeopleWithTheirShadows) {
  const auto person = put(w, Class::Civilian, 20, 4, 4);
  const auto bird = put(w, Class::Junction, 6, 4, 4);
  const auto v = items();
  EXPECT_EQ(of(v, 5).size(), 100u);  // every tile of the 10 x 10 city
  const auto zero = of(v, 0), shadow = of(v, 4), nine = of(v, 9);
  ASSERT_EQ(zero.size(), 1u);
  ASSERT_EQ(shadow.size(), 2u);  // the person's and the bird's
  ASSERT_EQ(nine.size(), 1u);
  EXPECT_EQ(zero[0].thing, Thing::obj(person));
  EXPECT_EQ(zero[0].sub, 20);
  EXPECT_EQ(nine[0].thing, Thing::obj(bird));
  // Birds before everything, the person before the shadows, shadows before
  // the ground of kind 5.
  EXPECT_LT(place(v, nine[0]), place(v, zero[0]));
  for (const Item& s : shadow) {
    EXPECT_LT(place(v, zero[0]), place(v, s));
    for (const Item& g : of(v, 5)) EXPECT_LT(place(v, s), place(v, g));
  }
}

TEST_F(Collect, ItemKindsAndShiftsOfDrawableKinds) {
  put(w, Class::Car, 12, 2, 2);
  const auto train = put(w, Class::Train, 9, 3, 3);
  // On a building tile only kinds 4, 6, 9 and 10 count, wherever they stand.
  test_support::tile_at(w, 6, 6).kind = 3;
  put(w, Class::Car, 12, 6, 6);
  const auto train2 = put(w, Class::Train, 9, 6, 6);
  // Listed on a ground tile but standing elsewhere: nothing there.
  const auto away = put(w, Class::Train, 9, 8, 8, 48, 48, false);
  // The train is entered in the list of (7, 7) while its position says (8, 8). The count of two
  // kind 8 items below shows that it yields none.
  w.tile_people.join(away, 7, 7);
  const auto v = items();
  EXPECT_EQ(of(v, 3).size(), 1u);
  // The trains at (3, 3) and (6, 6) remain. The car on the building tile is dropped, which is why
  // kind 3 is counted once above.
  const auto eight = of(v, 8);
  ASSERT_EQ(eight.size(), 2u);
  for (const Item& i : eight) {
    const bool first = i.thing == Thing::obj(train);
    EXPECT_TRUE(first || i.thing == Thing::obj(train2));
    const std::int16_t y = first ? 3 : 6;
    EXPECT_EQ(i.my, y + 1);
    // For the train at (3, 3) my is 4 and the depth (3 - 4) * 96 = -96, so it sorts as if it stood
    // one tile further along y.
    EXPECT_EQ(i.depth, (std::int32_t{y} - (y + 1)) * 96);  // 96 less than the unshifted depth of 0
  }
  EXPECT_EQ(of(v, 4).size(), 2u);  // the ground tile's car and train
  EXPECT_EQ(of(v, 2).size(), 1u);  // the building tile
  // Mirrored: depth and positions turn round.
  const auto m = items(true);
  const auto m8 = of(m, 8);
  ASSERT_EQ(m8.size(), 2u);
  // Mirroring negates the shifted value, 4 to -4 and 7 to -7. Which train comes first is left
  // open, so the expected value is chosen by its thing.
  EXPECT_EQ(m8[0].my, -(m8[0].thing == Thing::obj(train) ? 4 : 7));
}

TEST_F(Collect, EffectsShowOnTheirSide) {
  sim::world::map_markers::Effect e;
  e.pos = {2, 2};
  // The loops append effects 0 to 3 as (side, own) = (0, 0), (0, 1), (1, 0), (1, 1). An effect's
  // thing carries 0x8000 plus its index, so the normal view must show 0x8001 and the mirrored one
  // 0x8003.
  for (std::uint8_t side : {0, 1}) {
    for (std::uint8_t own : {0, 1}) {
      e.from_b = side, e.variant = own;
      w.markers.effects.push_back(e);
      // Each effect added to the markers is matched by one entry here, so the two stay in step.
      w.tile_people.add_effect();
    }
  }
  // Shown: the own byte set, and the side byte 0 in the normal view, not 0
  // in the mirrored one.
  const auto normal = of(items(), 1), mirrored = of(items(true), 1);
  ASSERT_EQ(normal.size(), 1u);
  ASSERT_EQ(mirrored.size(), 1u);
  EXPECT_EQ(normal[0].thing, Thing::sub(2, 2, 0x8001));
  EXPECT_EQ(mirrored[0].thing, Thing::sub(2, 2, 0x8003));
}

TEST_F(Collect, OverlaysAndPlainTiles) {
  test_support::tile_at(w, 1, 1).base.overlay = 4;  // ground with an overlay
  test_support::tile_at(w, 2, 1).kind = 14;     // no tile item of its own
  test_support::tile_at(w, 3, 1).kind = 14;
  // Overlay 0 is a real overlay, not the lack of one: this tile gets a kind 7 item, while (2, 1),
  // of the same kind but with its overlay untouched, gets none. The two tiles of kind 14 also
  // bring the ground items from 100 down to 98.
  test_support::tile_at(w, 3, 1).base.overlay = 0;
  const auto v = items();
  const auto seven = of(v, 7);
  ASSERT_EQ(seven.size(), 2u);
  EXPECT_EQ(of(v, 5).size(), 98u);
  for (const Item& i : seven) EXPECT_TRUE(i.thing == Thing::tile(1, 1) || i.thing == Thing::tile(3, 1));
  const auto un = items(false, false);
  // The overlay item follows its tile's item in the walk.
  const auto at = std::find_if(un.begin(), un.end(), [](const Item& i) { return i.kind == 7 && i.thing == Thing::tile(1, 1); });
  ASSERT_NE(at, un.begin());
  EXPECT_EQ((at - 1)->thing, Thing::tile(1, 1));
  EXPECT_EQ((at - 1)->kind, 5);
}

TEST_F(Collect, BodiesOfEqualDepthKeepTheSortsOwnOrder) {
  // Two bodies below kind 15 each compare +1 against the other: the sort
  // decides, and its answer is reproducible.
  const auto a = put(w, Class::Civilian, 3, 5, 5, 48, 48, false);
  const auto b = put(w, Class::Civilian, 3, 5, 5, 48, 48, false);
  w.tile_people.add_body(a, 5, 5);
  w.tile_people.add_body(b, 5, 5);
  const auto holder = put(w, Class::Civilian, 20, 5, 5);
  (void)holder;
  // Each call gathers and sorts anew, so elements 0 and 1 come from separate lists. They are the
  // two different bodies just because the order repeats from run to run.
  EXPECT_EQ(compare(of(items(), 6)[0], of(items(), 6)[1]), 1);
  EXPECT_EQ(compare(of(items(), 6)[1], of(items(), 6)[0]), 1);
  const auto first = of(items(), 6);
  EXPECT_EQ(of(items(), 6), first);
}

TEST(StreetItems, ALargeViewHoldsEveryTile) {
  // 7680 x 4320 pixels of the 80 x 64 city at 1:1: far more cells than
  // 4095 items hold.
  auto w = test_support::tile_world(80, 64);
  const auto index = TileIndex::make(w);
  // This gives 240 + 7 = 247 columns and 135 + 5 = 140 rows, the same sum that the 1024 x 768
  // check below makes for 39 and 29.
  const std::int32_t cols = (7680 >> 5) + 7, rows = (4320 >> 5) + 5;
  const std::int32_t vx = 16000, vy = -2500;
  const Objects none;
  // A cap of 2^24 is far above the number of items here, so this is the full count to measure the
  // other calls against. With no objects, the items come from tiles alone.
  const auto all = collect_unsorted(w, index, none, vx, vy - 1, cols, rows, false, std::size_t{1} << 24);
  ASSERT_GT(all.size(), ITEM_CAP);
  sim::people::Stubs notes;
  // Without an explicit cap the limit follows the size of the view, so nothing is lost and no note
  // is made.
  const auto capped = collect(w, index, none, vx, vy - 1, cols, rows, false, std::nullopt, &notes);
  EXPECT_EQ(capped.size(), all.size());
  EXPECT_EQ(notes.count(NOTE_CAPPED), 0u);
  // The played game's own cap at 1024 x 768.
  EXPECT_EQ(item_cap((1024 >> 5) + 7, (768 >> 5) + 5, false), ITEM_CAP);
  // An explicit cap overrides that limit: the list stops at exactly ITEM_CAP items. The notes held
  // no such entry before, so the one counted next comes from this call.
  EXPECT_EQ(collect(w, index, none, vx, vy - 1, cols, rows, false, ITEM_CAP, &notes).size(), ITEM_CAP);
  EXPECT_EQ(notes.count(NOTE_CAPPED), 1u);
}

TEST(StreetItems, SortSpecDumpsTheWalkWithRanks) {
  auto w = test_support::tile_world(1, 1);
  put(w, Class::Civilian, 20, 2, 2);
  const auto index = TileIndex::make(w);
  const auto objects = objects_by_tile(w);
  test_support::TempDir dir;
  const auto path = dir / "spec.txt";
  {
    // The setting is in force until the closing brace, so the later collect_unsorted call runs
    // without it.
    EnvText::Force f(STREET_SORT_SPEC, path.string());
    collect(w, index, objects, -480, -800, 97, 55, false);
  }
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  const auto un = collect_unsorted(w, index, objects, -480, -800, 97, 55, false, ITEM_CAP);
  // One line for each item of the walk, in walk order, lets line i be compared with item i.
  ASSERT_EQ(lines.size(), un.size());
  ASSERT_EQ(std::count_if(un.begin(), un.end(), [](const Item& i) { return i.drawable != NO_DRAWABLE; }), 2);
  // The person's shadow and figure share the one uid: rank 0; tiles count
  // on from 2.
  std::size_t tiles = 0;
  for (std::size_t i = 0; i < un.size(); ++i) {
    std::istringstream s(lines[i]);
    int kind, depth, mx, my, horizon, sub, state, gid;
    std::size_t rank;
    s >> kind >> depth >> mx >> my >> horizon >> sub >> state >> gid >> rank;
    EXPECT_EQ(kind, un[i].kind);
    EXPECT_EQ(depth, un[i].depth);
    // The counter advances only at tiles, since the other branch leaves it alone: the first tile
    // expects 1 + 1 = 2, the next 3. The start at 2 rests on the two items with a drawable that
    // were counted above.
    EXPECT_EQ(rank, un[i].drawable == NO_DRAWABLE ? 1 + ++tiles : 0u);
  }
}

}  // namespace
