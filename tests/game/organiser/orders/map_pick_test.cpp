/*
 * Checks how a click on the map turns into an order target or a card cell, and the arithmetic
 * between screen pixels, plan pixels, tiles and blocks. The MapPick fixture holds a session and an
 * organiser over a small city; its tests set up order, card or view state, call one function and
 * read the outcome from the return value or from that same state. Other tests pass views and cell
 * lists in directly, and one compares random cases with a Python script. A block is five tiles or
 * 32 plan pixels across, and many of the expected numbers rest on that.
 */
#include "game/organiser/base/orders/map_pick.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "formats/tables/exe.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/organiser/orders/panel.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/world/grid.hpp"
#include "support/python.hpp"
#include "support/scoped.hpp"
#include "targets_fx.hpp"

namespace game::organiser::orders {
namespace {

namespace oi = sim::orders::order_issue;
using sim::world::object::Class;

// The first row of the form whose crime type has target class `cls`.
// Blocks come as class 3 or 4.
std::size_t row_of_class(std::uint8_t cls) {
  // Searching by class keeps the tests independent of the order of the form's rows. The match is
  // one-sided: asking for 3 accepts a row of class 4, asking for 4 does not accept one of class 3.
  for (std::size_t i = 0; i < ORDER_KINDS.size(); ++i)
    if (const std::uint8_t c = oi::target_class(ORDER_KINDS[i].crime); c == cls || (cls == 3 && c == 4)) return i;
  // This marks the test as failed without stopping it, so a valid index must still be returned.
  ADD_FAILURE() << "no row of class " << int{cls};
  return 0;
}

struct MapPick : ::testing::Test {
  session::Session s;
  Organiser o = Organiser::make();
  targets_fx::City city;
  Id shop = 0;

  void SetUp() override {
    // Clicks on tile (6, 2) should find this building. It stands in block (1, 0), as 6 / 5 = 1 and
    // 2 / 5 = 0.
    city.build<formats::save::city::body::Kind1>(6, 2, 1);
    s.world = city.w;
    o.orders.card_open = true;
  }
  // An open new-order card whose target cells are `cells`, in map-pick mode `mode`.
  CardSel& card(std::vector<Xy> cells, std::uint8_t mode) {
    CardSel c;
    c.mode = mode;
    c.target_set = tile_grid(s.world);
    for (const auto& [x, y] : cells) sim::world::gset(c.target_set, x, y);
    // The card is copied into the order state and the reference points at the stored copy, so what
    // a test changes through it is what the tested functions read. A second call replaces the
    // whole card.
    o.orders.ord.job_card = c;
    return *o.orders.ord.job_card;
  }
};

TEST_F(MapPick, PickedPointsByTargetClass) {
  const std::size_t building = row_of_class(1), person = row_of_class(2), block = row_of_class(3);
  struct Case {
    std::size_t row;
    std::int32_t x, y;
    bool tag;
    std::optional<Target> want;  // none: refused, the earlier target kept
  };
  // Tile 7 lies in block column 7 / 5 = 1. Tile -1 needs its own refusal, since -1 / 5 truncates
  // to 0 and would pass for the first column. Tile 15 gives column 3, one past the last.
  const std::vector<Case> cases = {
      {building, 6, 2, false, Target{oi::Building{6, 2, 1}}},
      {building, 7, 2, false, std::nullopt},  // no building there
      {person, 6, 2, false, std::nullopt},    // nobody under the pointer
      {block, -1, 3, false, std::nullopt},
      {block, 7, 3, false, Target{oi::Block{1, 0}}},
      {block, 15, 3, false, std::nullopt},  // beyond the map's three blocks
  };
  for (const Case& k : cases) {
    // Block (9, 9) lies outside the city, so no case can pick it by chance and finding it
    // afterwards proves that the target was left alone.
    const Target earlier = oi::Block{9, 9};
    o.orders.ord.kind = k.row;
    o.orders.ord.target = earlier;
    picked(o.orders, s.world, k.x, k.y, k.tag, 0);
    EXPECT_EQ(*o.orders.ord.target, k.want.value_or(earlier)) << k.row << " " << k.x << "," << k.y;
    EXPECT_EQ(o.orders.ord.message, k.want ? PICKED_ON_MAP : NOT_A_TARGET) << k.row;
  }
}

TEST_F(MapPick, PickRequestCarriesTheCrimeTypeAndItsPrompt) {
  formats::tables::exe::ExeTexts texts;
  // The prompt for target class n is read from template 206 + n, so the list must reach at least
  // index 209.
  texts.templates.resize(216);
  texts.templates[207] = "building";
  texts.templates[208] = "person";
  texts.templates[209] = "area";
  for (const auto& [cls, prompt] : {std::pair<std::uint8_t, std::string>{1, "building"}, {2, "person"}, {3, "area"}}) {
    o.orders.ord.kind = row_of_class(cls);
    const auto ask = pick_request_with(o.orders, texts);
    ASSERT_TRUE(ask) << int{cls};
    EXPECT_EQ(ask->kind, ORDER_KINDS[o.orders.ord.kind].crime);
    EXPECT_EQ(ask->prompt, prompt);
  }
}

TEST_F(MapPick, LieutenantMapPanelPicksOnlyOnThePanelRows) {
  struct Case {
    Page page;
    std::size_t row;
    bool viewed, taken;
  };
  // Rows 0 and 4, 5 and 14, and 15 sit on the edges of the accepted and refused ranges. The last
  // two cases repeat row 0, refused once for a viewed order and once for another page.
  const std::vector<Case> cases = {{Page::Lieutenants, 0, false, true}, {Page::Lieutenants, 4, false, true},
                                   {Page::Lieutenants, 5, false, false}, {Page::Lieutenants, 14, false, false},
                                   {Page::Lieutenants, 15, false, true}, {Page::Lieutenants, 0, true, false},
                                   {Page::Accountant, 0, false, false}};
  for (const Case& k : cases) {
    o.page = k.page;
    // Without this reset the message of an earlier case would still be there, and the viewed order
    // of the sixth case would carry over into the seventh.
    o.orders.ord = {};
    o.orders.ord.kind = k.row;
    if (k.viewed) o.orders.ord.viewed = 0;
    EXPECT_EQ(card_map_pick(o.orders, o.page, s.world, 6, 2), k.taken) << k.row;
    EXPECT_EQ(!o.orders.ord.message.empty(), k.taken) << k.row;
  }
}

TEST(PickCells, PanelRoofAndBlockCells) {
  // The offset is added after taking off the view's corner: x 131 gives 131 - 100 + 10 = 41, which
  // is tile 41 * 5 / 32 = 6 and block 41 / 32 = 1. At x 89 the result is -1, so the tile is 0 but
  // the block is -1.
  const views::plan::View v{100, 50, 200, 160, 10, 0};
  struct Case {
    std::int32_t x, y;
    Xy tile, block;
  };
  // The tile truncates towards zero, the block cell rounds down.
  for (const Case& k : {Case{100, 50, {1, 0}, {0, 0}}, Case{131, 81, {6, 4}, {1, 0}}, Case{80, 40, {-1, -1}, {-1, -1}},
                       Case{89, 50, {0, 0}, {-1, 0}}, Case{60, 18, {-4, -5}, {-1, -1}}}) {
    EXPECT_EQ(panel_tile(v, k.x, k.y), k.tile) << k.x << "," << k.y;
    EXPECT_EQ(block_cell(v, k.x, k.y), k.block) << k.x << "," << k.y;
  }
  const RoofView r{40, 30, 300, 200, 5, -20, 60, 50, 2, false};
  EXPECT_EQ(roof_tile(r, 40, 48), (Xy{0, 0}));
  // Across, 75 - 40 + 5 = 40 is tile 2. Down, 69 - 30 - 20 = 19 would still be tile 0; the
  // expected 1 needs the 2 pixels that are added as well, making 21.
  EXPECT_EQ(roof_tile(r, 75, 69), (Xy{2, 1}));
  EXPECT_EQ(roof_tile(r, 20, 30), (Xy{0, 0}));  // -15 / 20 and -18 / 20 towards zero
}

TEST(PickCells, NearestByChebyshevAndTheMeanCentre) {
  // The distance is the larger of the two axis differences. From (9, 5) the cell (9, 4) is 1 away;
  // from (-100, 3) the cell (4, 7) is 104 away and beats (6, 3) at 106. Without a starting point
  // the first cell is taken.
  const std::vector<Xy> cells = {{10, 10}, {4, 7}, {6, 3}, {9, 4}};
  struct Case {
    std::optional<Xy> from;
    std::optional<std::size_t> want;
  };
  for (const Case& k : {Case{Xy{5, 5}, 1},         // (4,7) and (6,3) both at 2: the first listed
                        Case{Xy{9, 9}, 0}, Case{Xy{9, 5}, 3}, Case{std::nullopt, 0}, Case{Xy{-100, 3}, 1}})
    EXPECT_EQ(nearest_cell(cells, k.from), k.want) << (k.from ? k.from->first : -1);
  EXPECT_FALSE(nearest_cell({}, Xy{1, 1}));
  EXPECT_FALSE(nearest_cell({}, std::nullopt));
  // The sums are 29 and 24 over four cells, so 7.25 drops to 7 and 6 is exact.
  EXPECT_EQ(cells_centre(cells), (Xy{7, 6}));
  EXPECT_EQ(cells_centre(std::vector<Xy>{{1, 1}, {2, 2}}), (Xy{1, 1}));
  EXPECT_FALSE(cells_centre({}));
}

TEST(PickCells, AgreeWithAnIndependentReference) {
  const std::string py = test_support::python_with("sys");
  if (py.empty()) GTEST_SKIP() << "python3 is not installed";
  test_support::TempDir dir;
  const auto file = dir / "cases.txt";
  {
    // The stream lives in its own block so that it is flushed and closed before the script opens
    // the file.
    std::ofstream out(file);
    std::uint32_t seed = 2024;
    // Unsigned arithmetic wraps, so the sequence is the same on each run. The low eight bits are
    // shifted out because they repeat after short periods in this kind of generator.
    auto next = [&](std::uint32_t mod) { return (seed = seed * 1103515245u + 12345u, (seed >> 8) % mod); };
    for (int n = 0; n < 3000; ++n) {
      // Zero to six cells, so empty lists are among the cases.
      std::vector<Xy> cells(next(7));
      // Small coordinates make ties common.
      const std::uint32_t span = n % 2 ? 6 : 400;
      for (Xy& c : cells) c = {static_cast<std::int32_t>(next(span)), static_cast<std::int32_t>(next(span))};
      std::optional<Xy> from;
      // About one case in five has no starting point. Taking off 2 lets the point fall left of or
      // above the cells, even below zero. Braces evaluate their values left to right, which keeps
      // the order of draws fixed.
      if (next(5) != 0) from = Xy{static_cast<std::int32_t>(next(span)) - 2, static_cast<std::int32_t>(next(span)) - 2};
      out << (from ? std::to_string(from->first) + " " + std::to_string(from->second) : std::string("- -")) << ' '
          << cells.size();
      for (const auto& [x, y] : cells) out << ' ' << x << ' ' << y;
      const auto near = nearest_cell(cells, from);
      const auto centre = cells_centre(cells);
      if (near && centre)
        out << ' ' << *near << ' ' << centre->first << ' ' << centre->second << '\n';
      else
        out << " - - -\n";
    }
  }
  const std::string cmd =
      py + " " TOLVANE_SOURCE_DIR "/tests/game/organiser/orders/map_pick_ref.py " + file.string() + " 2>&1";
  // The command joins the error stream to the output, so a Python traceback shows up in the
  // failure text.
  const auto [status, out] = test_support::run_output(cmd);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out.rfind("ok ", 0), 0u) << out;
}

TEST_F(MapPick, NearestCardCellToTheLieutenant) {
  card({{2, 2}, {12, 3}, {13, 8}}, 1);
  EXPECT_EQ(card_pick_near(o.orders, o.people, s.world), std::optional<std::size_t>(0));  // no lieutenant
  o.people.card_lt = test_support::put(s.world, Class::Lieutenant, 0, 12, 7);
  EXPECT_EQ(card_pick_near(o.orders, o.people, s.world), std::optional<std::size_t>(2));  // (12,3) at 4, (13,8) at 1
  card({}, 1);
  EXPECT_FALSE(card_pick_near(o.orders, o.people, s.world));
  // Viewing an order rules out a pick by itself. The card is given a cell again below, or its
  // empty set would explain the missing result.
  o.orders.ord.viewed = 0;
  card({{2, 2}}, 1);
  EXPECT_FALSE(card_pick_near(o.orders, o.people, s.world));
}

TEST_F(MapPick, PickPointsOnTheMapPanelAndTheRooftopWindow) {
  EXPECT_FALSE(card_pick_points(o, 0));  // no card
  card({{2, 2}, {12, 3}}, 1);
  EXPECT_FALSE(card_pick_points(o, 0));  // no view shown
  o.orders.lt_panel = views::plan::View{100, 50, 200, 160, 0, 0};
  // Past the last cell: the last, block (2, 0) centred.
  EXPECT_EQ(card_pick_points(o, 9), (PickPoints{200, 130, 200, 130}));
  // The offset puts the middle of block (2, 0), plan pixel (80, 16), at the middle of the 200 by
  // 160 view.
  EXPECT_EQ(o.orders.lt_panel->off_x, 2 * 32 + 16 - 100);
  EXPECT_EQ(o.orders.lt_panel->off_y, 16 - 80);
  // The map panel is still set, so the points expected below also show that the rooftop window
  // comes first when both are there.
  o.orders.roof_view = RoofView{40, 30, 300, 200, 0, 0, 15, 10, 1, true};
  struct Case {
    std::uint8_t mode;
    std::size_t index;
    // Cell (12, 3) is clicked at x 12 * 20 + 10 - 20 + 40 = 270. In mode 1 both points agree; in
    // modes 3 and 5 the second lies one tile, 20 pixels, further right and down.
    PickPoints want;
    std::int32_t sx, sy;
  };
  // Scroll runs from -20 to 16 * 20 - 300 = 20 across, 11 * 20 - 200 = 20
  // down. Cell (12, 3): x 12*20+10-150 = 100 kept at 20, y 3*20+10-100 = -30
  // at -20; cell (2, 2): x -100 at -20.
  for (const Case& k : {Case{1, 1, {270, 117, 270, 117}, 20, -20}, Case{3, 1, {270, 117, 290, 137}, 20, -20},
                        Case{5, 0, {110, 97, 130, 117}, -20, -20}}) {
    card({{2, 2}, {12, 3}}, k.mode);
    // Set again for each case, because centring the window has to clear it.
    o.orders.roof_view->drag_pending = true;
    EXPECT_EQ(card_pick_points(o, k.index), k.want) << int{k.mode};
    EXPECT_EQ(o.orders.roof_view->scroll_x, k.sx);
    EXPECT_EQ(o.orders.roof_view->scroll_y, k.sy);
    EXPECT_FALSE(o.orders.roof_view->drag_pending);
  }
  // A window smaller than its range takes the lower limit.
  o.orders.roof_view = RoofView{0, 0, 900, 900, 0, 0, 15, 10, 1, false};
  // Here the upper limit, 16 * 20 - 900 = -580, is below the lower one of -20, so the order in
  // which the limits are applied decides the result.
  card({{12, 3}}, 1);
  card_pick_points(o, 0);
  EXPECT_EQ(o.orders.roof_view->scroll_x, -20);
}

TEST_F(MapPick, PlanClicksOutsideTheViewBelongToTheCardUnchanged) {
  card({{2, 2}}, 3);
  EXPECT_FALSE(card_plan_click(o, s, 150, 100, std::nullopt, false));  // no panel
  o.orders.lt_panel = views::plan::View{100, 50, 200, 160, 0, 0};
  const CardSel before = *o.orders.ord.job_card;
  for (const std::uint8_t mode : {1, 2, 3, 4, 5}) {
    o.orders.ord.job_card->mode = mode;
    // x 99 is one pixel left of the view, and y 210 below is the first row under it (50 + 160).
    // The optional point lies inside the view and makes no difference.
    EXPECT_TRUE(card_plan_click(o, s, 99, 100, Xy{150, 100}, false)) << int{mode};
    EXPECT_TRUE(card_plan_click(o, s, 150, 210, std::nullopt, false)) << int{mode};
  }
  o.orders.ord.job_card->mode = before.mode;
  EXPECT_EQ(*o.orders.ord.job_card, before);
  // Mode 0 declines the click even inside the view.
  o.orders.ord.job_card->mode = 0;
  EXPECT_FALSE(card_plan_click(o, s, 150, 100, std::nullopt, false));
  o.orders.ord.job_card->mode = 3;
  EXPECT_FALSE(card_plan_click(o, s, 150, 100, std::nullopt, true));  // no maps page view
}

// A zoom centres the panel on the fine point (15 a plan pixel) within its
// scrolling limits; the maps page's view, else the lieutenant map panel's,
// else the page's own panel.
TEST_F(MapPick, PlanZoomCentresWithinTheScrollLimits) {
  ASSERT_EQ(std::pair(s.world.city_width(), s.world.city_height()), std::pair(3, 2));  // a plan of 96 x 64
  plan_zoom(o, s, {720, 240}, false);  // no view: nothing
  const views::plan::View panel{10, 20, 64, 32, 0, 0};
  o.money.acc_view = panel;
  struct Case {
    std::pair<std::int32_t, std::int32_t> fine;
    std::int32_t off_x, off_y;
  };
  // Across the plan scrolls from -64 to 96, down from -32 to 64.
  for (const Case& k : {Case{{720, 240}, 16, 0}, Case{{15000, 15000}, 96, 64}, Case{{-3000, -3000}, -64, -32},
                        Case{{0, 0}, -32, -16}}) {
    // Fine point (720, 240) is plan pixel (48, 16). Less half the 64 by 32 view, that gives
    // offsets 16 and 0.
    plan_zoom(o, s, k.fine, false);
    EXPECT_EQ(std::pair(o.money.acc_view->off_x, o.money.acc_view->off_y), std::pair(k.off_x, k.off_y))
        << k.fine.first << "," << k.fine.second;
    EXPECT_EQ(std::pair(o.money.acc_view->x, o.money.acc_view->w), std::pair(10, 64));
  }
  o.orders.lt_panel = panel;
  // The offset is put back to 0 so that an untouched view can be told from one that was zoomed.
  o.money.acc_view = panel;
  plan_zoom(o, s, {720, 240}, false);
  EXPECT_EQ(o.orders.lt_panel->off_x, 16);
  EXPECT_EQ(o.money.acc_view->off_x, 0);

  plan_zoom(o, s, {720, 240}, true);  // no maps page view
  EXPECT_FALSE(o.pages.map_centre);
  o.pages.map_view = panel;
  plan_zoom(o, s, {720, 240}, true);
  EXPECT_EQ(o.pages.map_view->off_x, 16);
  // The centre is kept in fine units as it was passed in, not in plan pixels.
  EXPECT_EQ(o.pages.map_centre, (std::pair<std::int32_t, std::int32_t>{720, 240}));
}

TEST(PlanPick, AKeyMarksItsBlockARectangleStaysAsItIs) {
  const views::plan::View v{4, 2, 40, 36, 16, -8};
  struct Case {
    views::plan::Pick pick;
    std::optional<std::array<std::int32_t, 4>> want;
  };
  const auto key = [](std::int32_t a, std::int32_t b) {
    views::plan::Pick p;
    p.kind = 0, p.a = a, p.b = b;
    return p;
  };
  views::plan::Pick rect;
  rect.kind = 1, rect.a = 6, rect.b = 4, rect.c = 5, rect.d = 7;
  // Key (40, 10) is in block (1, 0), so its left edge is 32 - 16 + 4 = 20 and its top 0 + 8 + 2 =
  // 10. Key (-1, -33) has to round down to block (-1, -2).
  for (const Case& k : {Case{key(40, 10), std::array{20, 10, 32, 32}}, Case{key(31, 31), std::array{-12, 10, 32, 32}},
                        Case{key(-1, -33), std::array{-44, -54, 32, 32}}, Case{rect, std::array{6, 4, 5, 7}},
                        Case{views::plan::Pick{}, std::nullopt}}) {
    const std::optional<views::plan::Pick> r = pick_rect(k.pick, v);
    ASSERT_EQ(r.has_value(), k.want.has_value()) << k.pick.a;
    if (r) {
      EXPECT_EQ((std::array{r->a, r->b, r->c, r->d}), *k.want) << k.pick.a << "," << k.pick.b;
    }
  }
}

// The picked block outlined in ink 188 on a small frame, cut at the view's
// edges; the maps page's view for mode 1.
TEST(PlanPick, DrawsOnlyInsideItsView) {
  session::Session s;
  Organiser o = Organiser::make();
  gfx::Art art;
  art.colours[188] = 0xFF00FF;
  gfx::Frame f(48, 40);
  const auto lit = [&](std::int32_t x, std::int32_t y) {
    return f.pixels[static_cast<std::size_t>(y * 48 + x)] == 0xFF00FFu;
  };
  const auto count = [&] { return std::count(f.pixels.begin(), f.pixels.end(), 0xFF00FFu); };
  views::plan::Pick p;
  p.kind = 0, p.a = 40, p.b = 10;  // block (1, 0): (20, 10) to (51, 41) on the frame
  o.pages.plan_pick = p;
  plan_pick_draw(o, f, art, s, 0);  // no view
  EXPECT_EQ(count(), 0);
  o.money.acc_view = views::plan::View{4, 2, 40, 36, 16, -8};
  plan_pick_draw(o, f, art, s, 1);  // the maps page has none
  EXPECT_EQ(count(), 0);
  plan_pick_draw(o, f, art, s, 0);
  EXPECT_TRUE(lit(20, 10) && lit(43, 10) && lit(20, 37));
  // Column 44 and row 38 are on the frame but just past the view. (25, 20) is inside the block,
  // which must stay unfilled.
  EXPECT_FALSE(lit(44, 10) || lit(20, 38) || lit(25, 20));
  EXPECT_EQ(count(), 24 + 28 - 1);  // the top row to x 43, the left column to y 37
  // Drawing narrows the clip to the view and has to restore the full frame, or later drawing would
  // be cut.
  EXPECT_EQ(f.clip, (gfx::Clip{0, 0, 48, 40}));

  f.clear();
  o.pages.map_view = views::plan::View{0, 0, 48, 40, 0, 0};
  plan_pick_draw(o, f, art, s, 1);
  EXPECT_TRUE(lit(32, 0) && lit(32, 31) && lit(47, 0));
  o.pages.plan_pick.reset();
  f.clear();
  plan_pick_draw(o, f, art, s, 1);
  EXPECT_EQ(count(), 0);
}

}  // namespace
}  // namespace game::organiser::orders
