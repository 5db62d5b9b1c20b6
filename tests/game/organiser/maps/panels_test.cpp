#include "game/organiser/base/maps/panels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "game/views/street/balloons.hpp"
#include "sim/week/access.hpp"
#include "sim/world/grid.hpp"
#include "support/street_world.hpp"

namespace game::organiser::maps {
namespace {

using views::plan::View;

formats::save::objects::BitGrid grid(std::uint32_t w, std::uint32_t h, std::vector<Xy> set) {
  formats::save::objects::BitGrid g;
  g.w = w, g.h = h;
  g.data.make_mut().assign((std::size_t{w} * h + 7) / 8, 0);
  for (const auto& [x, y] : set) sim::world::gset(g, x, y);
  return g;
}

std::uint32_t at(const gfx::Frame& f, std::int32_t x, std::int32_t y) {
  if (x < 0 || y < 0 || x >= f.width || y >= f.height) {
    ADD_FAILURE() << "pixel " << x << "," << y << " lies outside the frame";
    return 0;
  }
  return f.pixels[std::size_t(y) * std::size_t(f.width) + std::size_t(x)];
}

// An organiser over a city of 8 by 6 blocks whose gang has its headquarters
// at tile (12, 7); a small frame and art whose palette tells colours apart.
struct Panels : ::testing::Test {
  // The rooftop form's rectangles are those without the accountant page's
  // records: no installation for the organiser.
  const org_art::ScopedInstall none{std::nullopt};
  session::Session s;
  Organiser o = Organiser::make();
  gfx::Frame f{320, 240};
  gfx::Art art;

  Panels() {
    s.world = test_support::tile_world(8, 6);
    plan_fx::add_gang(s.world, 0);
    auto& hq = sim::week::gang_data_mut(s.world, 0).pos_2d0;
    hq.x = 12, hq.y = 7;
    for (std::size_t i = 0; i < art.colours.size(); ++i) art.colours[i] = 0x10000u + static_cast<std::uint32_t>(i);
  }
  // The pages' panel: a 100 by 80 view at (20, 30).
  View& panel(std::int32_t off_x = 0, std::int32_t off_y = 0) {
    o.money.acc_view = View{20, 30, 100, 80, off_x, off_y};
    return *o.money.acc_view;
  }
  void block_kind(std::int32_t bx, std::int32_t by, std::uint32_t kind) {
    s.world.game.city.blocks.get_mut(std::size_t(by * 8 + bx))->block_type = kind;
  }
  void later(std::uint64_t ms) { views::street::SKEW.fetch_add(ms); }
};

// ---- the rooftop form ----

TEST_F(Panels, RooftopFormDrawsInsideItsRectAndHandsItsViewToPicking) {
  o.page_box = {16, 44, 100, 40, 200, 260};  // no page records: the right half of the page box
  f = gfx::Frame(320, 240);
  const Box r = roof_rect(o, 0);
  ASSERT_GT(r.w, 40);
  ASSERT_GT(r.h, 40);
  roof_page(o, f, art, s, 0);
  EXPECT_TRUE(o.roof_drawn);
  ASSERT_TRUE(o.lt_map.roof);
  // Centred on the headquarters tile's middle at 20 pixels a tile.
  const auto [cx, cy] = o.lt_map.roof->centre();
  EXPECT_NEAR(cx, 12 * 96 + 48, 96);
  EXPECT_NEAR(cy, 7 * 96 + 48, 96);
  ASSERT_TRUE(o.orders.roof_view);
  EXPECT_EQ((std::array{o.orders.roof_view->x, o.orders.roof_view->y, o.orders.roof_view->w, o.orders.roof_view->h}),
            (std::array{r.x, r.y, r.w, r.h}));
  EXPECT_EQ(o.orders.roof_view->scroll_x, o.lt_map.roof->origin_x);
  EXPECT_EQ(o.orders.roof_view->extent_w, 40);
  // Its area is the client button, its tools are on top of it.
  ASSERT_GE(o.buttons.size(), 4u);
  EXPECT_EQ(o.buttons[0].btn, Btn::sub(Btn::Kind::LtMap, ltmap::MapBtn::Client));
  EXPECT_EQ((std::array{o.buttons[0].x, o.buttons[0].y, o.buttons[0].w, o.buttons[0].h}),
            (std::array{r.x, r.y, r.w, r.h}));
  EXPECT_EQ(o.hit(r.x + r.w / 2, r.y + r.h - 2), Btn::sub(Btn::Kind::LtMap, ltmap::MapBtn::Client));
  EXPECT_EQ(o.hit(r.x + 6, r.y + 6), Btn::sub(Btn::Kind::LtMap, ltmap::MapBtn::Tool, 0));
  // Pixels inside changed; outside the panel they stay.
  bool changed = false;
  for (std::int32_t y = std::max(r.y + 30, 0); y < std::min(r.y + r.h, f.height); ++y)
    for (std::int32_t x = std::max(r.x, 0); x < std::min(r.x + r.w, f.width); ++x) changed |= at(f, x, y) != 0;
  EXPECT_TRUE(changed);
  for (const auto& [x, y] : std::vector<Xy>{{r.x - 1, r.y + 40}, {r.x + 10, r.y - 1}, {0, 0}, {r.x + r.w, r.y + r.h}})
    if (x >= 0 && y >= 0 && x < f.width && y < f.height) {
      EXPECT_EQ(at(f, x, y), 0u) << x << "," << y;
    }
}

TEST_F(Panels, RooftopFormDrawsAtFourFifthsInThe640Layout) {
  o.page_box = {16, 44, 100, 40, 200, 260};
  o.scaled = true;
  const Box r = roof_rect(o, 0);
  roof_page(o, f, art, s, 0);
  const auto& v = *o.orders.roof_view;
  EXPECT_EQ((std::array{v.x, v.y, v.x + v.w, v.y + v.h}),
            (std::array{r.x * 4 / 5, r.y * 4 / 5, (r.x + r.w) * 4 / 5, (r.y + r.h) * 4 / 5}));
  EXPECT_EQ((std::array{o.buttons[0].x, o.buttons[0].y, o.buttons[0].w, o.buttons[0].h}),
            (std::array{r.x, r.y, r.w, r.h}));
  EXPECT_EQ(map_help(o, v.x + 1, v.y + 1), ROOF_HELP);
  EXPECT_EQ(map_help(o, v.x + v.w, v.y + 1), std::nullopt);
}

TEST_F(Panels, RooftopFormTakesBackTheScrollPickingWroteAndShowsTheHover) {
  o.page_box = {16, 44, 100, 40, 200, 260};
  roof_page(o, f, art, s, 0);
  const Box r = roof_rect(o, 0);
  o.orders.roof_view->scroll_x = 0, o.orders.roof_view->scroll_y = 0;
  f = gfx::Frame(320, 240);
  roof_page(o, f, art, s, 0);
  EXPECT_EQ((std::array{o.lt_map.roof->origin_x, o.lt_map.roof->origin_y}), (std::array{0, 0}));
  // The hovered tile (1, 1) is outlined; a second frame long after shows none.
  map_hover(o, r.x + 25, r.y + 25);
  ASSERT_TRUE(o.lt_map.hover);
  EXPECT_EQ((std::array{o.lt_map.hover->tx, o.lt_map.hover->ty}), (std::array{1, 1}));
  f = gfx::Frame(320, 240);
  roof_page(o, f, art, s, 0);
  EXPECT_EQ(at(f, r.x + 20, r.y + 30), art.colours[255]);
  later(HOVER_MS + 1);
  f = gfx::Frame(320, 240);
  roof_page(o, f, art, s, 0);
  EXPECT_FALSE(o.lt_map.hover);
  EXPECT_NE(at(f, r.x + 20, r.y + 30), art.colours[255]);
}

TEST_F(Panels, TailClosesWhatWasNotDrawn) {
  o.page_box = {16, 44, 100, 40, 200, 260};
  roof_page(o, f, art, s, 0);
  o.lt_map.held = 2;
  o.lt_map.pending = RoofDrag{1, 2, 3, 4};
  roof_close(o.lt_map, o.orders);
  EXPECT_FALSE(o.lt_map.roof);
  EXPECT_FALSE(o.lt_map.held);
  EXPECT_FALSE(o.lt_map.pending);
  EXPECT_FALSE(o.orders.roof_view);
  // The maps page's view goes, its middle kept as the centre for the next visit.
  o.pages.map_view = View{56, 51, 689, 523, 100, 40};
  maps_plan_off(o);
  EXPECT_FALSE(o.pages.map_view);
  EXPECT_EQ(o.pages.map_centre, (Xy{(100 + 344) * 15, (40 + 261) * 15}));
  o.pages.plan_pick = views::plan::Pick{};
  pick_drop(o);
  EXPECT_FALSE(o.pages.plan_pick);
}

// ---- layers ----

TEST_F(Panels, LayersPerPageAndOpenCard) {
  EXPECT_FALSE(map_layers(o, s.world));
  o.money.law_marks = {{3, 4}};
  o.money.law_card = money::LawCard{};
  o.money.law_card->kind = 26;
  o.money.law_card->area = grid(40, 30, {{5, 6}});
  o.money.police_grids = {grid(40, 30, {}), grid(40, 30, {{7, 8}})};
  o.money.police_kind = 1;
  struct Case {
    Page page, from;
    std::uint8_t card_mode;
    std::vector<views::plan::TilePos> selected, area, secondary;
  };
  const std::vector<Case> cases = {
      {Page::Lieutenants, Page::Lieutenants, 0, {}, {}, {}},
      {Page::Lawyer, Page::Lieutenants, 0, {{3, 4}}, {{5, 6}}, {{7, 8}}},
      {Page::Lawyer, Page::Lieutenants, 1, {{3, 4}}, {}, {}},
      {Page::Maps, Page::Lawyer, 0, {{3, 4}}, {{5, 6}}, {{7, 8}}},
      {Page::Maps, Page::Accountant, 0, {}, {}, {}},
  };
  for (const Case& c : cases) {
    o.page = c.page, o.map_return_page = c.from;
    o.money.law_card->mode = c.card_mode;
    const auto l = map_layers(o, s.world);
    EXPECT_EQ(l.has_value(), !c.selected.empty()) << int(c.page);
    if (!l) continue;
    EXPECT_EQ(l->selected, c.selected);
    EXPECT_EQ(l->area, c.area);
    EXPECT_EQ(l->secondary, c.secondary);
  }
  // The job card's target cells while it sets up an order; the viewed
  // order's cells; the clipboard's marked tiles on every page.
  o.page = Page::Lieutenants;
  o.orders.card_open = true;
  o.orders.ord.job_card.emplace();
  o.orders.ord.job_card->target_set = grid(40, 30, {{1, 2}, {9, 2}});
  o.orders.marked = {{11, 12}};
  auto l = map_layers(o, s.world);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->highlight, (std::vector<views::plan::TilePos>{{1, 2}, {9, 2}}));
  EXPECT_EQ(l->selected, (std::vector<views::plan::TilePos>{{11, 12}}));
  o.orders.ord.viewed = 0;
  o.orders.ord.view_cells = {{4, 4}};
  l = map_layers(o, s.world);
  EXPECT_EQ(l->highlight, (std::vector<views::plan::TilePos>{{4, 4}}));
  // The open report entry's object, through its link; a selection past the
  // list shows nothing.
  const auto lt = plan_fx::member(s.world, plan_fx::Class::Lieutenant, 1, "t1f_a", 6, 7);
  s.world.game.report.entries.resize(1);
  s.world.game_links.push(sim::world::object::Link{"report.object", {0, 0, 0}, sim::world::object::To{lt}});
  o.reports.ui.card = true;
  o.reports.ui.list = std::vector<std::uint32_t>{0};
  EXPECT_EQ(map_layers(o, s.world)->inner, (std::vector<views::plan::TilePos>{{6, 7}}));
  o.reports.ui.selection = 1;
  EXPECT_TRUE(map_layers(o, s.world)->inner.empty());
}

// ---- the plan label ----

TEST_F(Panels, PlanLabelHoldsFourSecondsAndKeepsItsPlan) {
  block_kind(1, 1, 5);  // a church
  View& v = panel();
  // A press outside the view or on a block without a name asks nothing new.
  plan_label_at(o, 5, 5, false);
  EXPECT_FALSE(o.lt_map.label_ask);
  plan_label_at(o, v.x + 48, v.y + 48, false);
  ASSERT_TRUE(o.lt_map.label_ask);
  plan_label_draw(o, f, art, s.world, 0);
  ASSERT_TRUE(o.lt_map.label);
  EXPECT_EQ(o.lt_map.label->text, "Church");
  const PlanLabel l = *o.lt_map.label;
  const std::int32_t lx = v.x + l.x - v.off_x, ly = v.y + l.y - v.off_y;
  EXPECT_EQ(at(f, lx, ly), art.colours[213]);
  EXPECT_EQ(at(f, lx + 2, ly + 2), art.colours[253]);
  EXPECT_GE(lx, v.x);
  EXPECT_LE(lx + l.w, v.x + v.w);
  // The maps page's plan does not show it.
  gfx::Frame g(320, 240);
  o.pages.map_view = View{0, 0, 200, 200, 0, 0};
  o.page = Page::Maps;
  plan_label_draw(o, g, art, s.world, 1);
  EXPECT_EQ(at(g, lx, ly), 0u);
  // A press on a nameless block keeps the label; it is gone after four seconds.
  block_kind(2, 0, 500);
  ASSERT_FALSE(views::plan::block_label(500));
  plan_label_at(o, v.x + 80, v.y + 10, false);
  g = gfx::Frame(320, 240);
  o.page = Page::Lieutenants;
  later(LABEL_MS - 100);
  plan_label_draw(o, g, art, s.world, 0);
  EXPECT_EQ(o.lt_map.label, l);
  EXPECT_EQ(at(g, lx, ly), art.colours[213]);
  later(200);
  g = gfx::Frame(320, 240);
  plan_label_draw(o, g, art, s.world, 0);
  EXPECT_FALSE(o.lt_map.label);
  EXPECT_EQ(at(g, lx, ly), 0u);
}

// ---- the pointer ----

TEST_F(Panels, HoverRecordsThePointerAndTheZoomBoxPoint) {
  panel();
  struct Case {
    bool zoom;
    Xy point;
    std::optional<Xy> zoom_at;
  };
  for (const Case& c : std::vector<Case>{{false, {30, 40}, {}}, {true, {30, 40}, Xy{30, 40}}, {true, {5, 5}, {}},
                                         {true, {119, 109}, Xy{119, 109}}, {true, {120, 40}, {}}}) {
    map_hover(o, c.point.first, c.point.second);
    o.reports.zoom = c.zoom;
    map_hover(o, c.point.first, c.point.second);
    EXPECT_EQ(o.lt_map.pointer, c.point);
    EXPECT_EQ(o.lt_map.zoom_at, c.zoom_at) << c.point.first << "," << c.point.second;
  }
}

TEST_F(Panels, HelpOfThePanelUnderThePoint) {
  panel();
  o.page_box = {16, 44, 100, 130, 230, 300};
  roof_page(o, f, art, s, 0);
  const Box r = roof_rect(o, 0);
  struct Case {
    Page page;
    Xy point;
    std::optional<std::int32_t> help;
  };
  for (const Case& c : std::vector<Case>{{Page::Lieutenants, {25, 35}, PLAN_HELP},
                                         {Page::Lieutenants, {r.x + 2, r.y + 2}, ROOF_HELP},
                                         {Page::Lieutenants, {5, 5}, std::nullopt},
                                         {Page::Maps, {25, 35}, std::nullopt}}) {
    o.page = c.page;
    EXPECT_EQ(map_help(o, c.point.first, c.point.second), c.help) << c.point.first << "," << c.point.second;
  }
  o.pages.map_view = View{0, 0, 50, 50, 0, 0};
  EXPECT_EQ(map_help(o, 25, 35), PLAN_HELP);
  o.pages.roof_large = true;
  EXPECT_EQ(map_help(o, 25, 35), std::nullopt);
}

TEST_F(Panels, OverlayDragStartsAMapDrag) {
  overlay_drag(o.lt_map, o.reports, 40, 50, true);
  EXPECT_EQ(o.lt_map.overlay_drag, (OverlayDrag{true, 40, 50}));
  EXPECT_TRUE(o.reports.map_drag);
}

// ---- centring ----

TEST_F(Panels, CentreCellsOnTheirMeanClampedAtTheMapEdges) {
  // The plan is 256 by 192 pixels; a 100 by 80 view scrolls from -64 to
  // 220 across and from -64 to 176 down; a view wider than the plan stays
  // centred across.
  struct Case {
    std::int32_t view_w;
    std::vector<Xy> cells;
    Xy scroll;
  };
  const std::vector<Case> cases = {
      {100, {}, {7, 9}},
      {100, {{20, 15}}, {(20 * 32 + 16) / 5 - 50, (15 * 32 + 16) / 5 - 40}},
      {100, {{10, 10}, {20, 14}, {30, 12}}, {(20 * 32 + 16) / 5 - 50, (12 * 32 + 16) / 5 - 40}},
      {100, {{-200, -200}}, {-64, -64}},
      {100, {{400, 300}}, {220, 176}},
      {300, {{39, 29}}, {(256 - 300) / 2, (29 * 32 + 16) / 5 - 40}},
  };
  for (const Case& c : cases) {
    o.money.acc_view = View{20, 30, c.view_w, 80, 7, 9};
    centre_cells(o, s.world, c.cells);
    EXPECT_EQ((Xy{o.money.acc_view->off_x, o.money.acc_view->off_y}), c.scroll) << c.cells.size();
    // Map picking reads the same view.
    if (!c.cells.empty()) {
      EXPECT_EQ(o.orders.lt_panel, o.money.acc_view);
    }
  }
  // Without a plan shown nothing moves.
  o.money.acc_view.reset();
  o.orders.lt_panel.reset();
  centre_cells(o, s.world, std::vector<Xy>{{5, 5}});
  EXPECT_FALSE(o.orders.lt_panel);
}

TEST_F(Panels, CentreTileOnThePlanElseGlidesTheRooftop) {
  panel();
  centre_tile(o, s.world, {22, 13});
  EXPECT_EQ((Xy{o.money.acc_view->off_x, o.money.acc_view->off_y}), (Xy{4 * 32 - 50, 2 * 32 - 40}));
  o.money.acc_view.reset();
  o.page_box = {16, 44, 100, 40, 200, 260};
  roof_page(o, f, art, s, 0);
  centre_tile(o, s.world, {3, 2});
  EXPECT_EQ(o.lt_map.roof->centre(), (Xy{3 * 96, 2 * 96}));
  EXPECT_FALSE(o.lt_map.roof->mark.active);
}

TEST_F(Panels, HeadquartersToolCentresThePlan) {
  panel();
  plan_centre_hq(o, s);
  EXPECT_EQ((Xy{o.money.acc_view->off_x, o.money.acc_view->off_y}), (Xy{(12 * 96 + 48) / 15 - 50, (7 * 96 + 48) / 15 - 40}));
  panel(3, 4);
  sim::week::gang_data_mut(s.world, 0).pos_2d0.x = -1;
  plan_centre_hq(o, s);
  EXPECT_EQ((Xy{o.money.acc_view->off_x, o.money.acc_view->off_y}), (Xy{3, 4}));
}

// A press on the pages' plan: its label first, then the click, which zooms
// with the zoom box, centres with the fan and else leaves the plan.
TEST_F(Panels, PressesOnThePagesPlanThroughTheOrganiser) {
  block_kind(1, 1, 5);
  struct Case {
    bool zoom, fan;
    bool label;
    Xy scroll;
  };
  const std::vector<Case> cases = {
      {false, false, true, {0, 0}},
      {false, true, true, {48 - 50, 48 - 40}},
      {true, false, false, {48 - 50, 48 - 40}},  // the zoom centres the panel at the pointer
  };
  for (const Case& c : cases) {
    const View& v = panel();
    o.lt_map = {};
    o.lt_map.press_at = Xy{1, 1};
    o.orders.lt_panel.reset();  // the zoom's view: the lieutenant's panel when it is set
    o.buttons = {{v.x, v.y, v.w, v.h, Btn::sub(Btn::Kind::Acc, accountant::AccBtn::MapClick)}};
    o.reports.zoom = c.zoom;
    o.fan = c.fan;
    o.click(s, v.x + 48, v.y + 48);
    EXPECT_EQ(o.lt_map.label_ask.has_value(), c.label) << c.zoom << c.fan;
    EXPECT_EQ((Xy{o.money.acc_view->off_x, o.money.acc_view->off_y}), c.scroll) << c.zoom << c.fan;
    EXPECT_FALSE(o.reports.zoom);
    EXPECT_FALSE(o.lt_map.press_at);
  }
}

TEST_F(Panels, HoverThroughTheOrganiserReachesTheRooftopForm) {
  o.page_box = {16, 44, 100, 40, 200, 260};
  roof_page(o, f, art, s, 0);
  const views::rooftop::Roof& r = *o.lt_map.roof;
  struct Case {
    Xy point;
    std::optional<Xy> tile;
  };
  for (const Case& c : std::vector<Case>{{{r.view_x, r.view_y}, Xy{r.origin_x / 20, r.origin_y / 20}},
                                         {{r.view_x - 1, r.view_y}, std::nullopt},
                                         {{r.view_x + r.view_w - 1, r.view_y + 45},
                                          Xy{(r.origin_x + r.view_w - 1) / 20, (r.origin_y + 45) / 20}}}) {
    o.lt_map.hover.reset();
    o.hover(c.point.first, c.point.second);
    EXPECT_EQ(o.lt_map.pointer, c.point);
    ASSERT_EQ(o.lt_map.hover.has_value(), c.tile.has_value()) << c.point.first;
    if (c.tile) {
      EXPECT_EQ((Xy{o.lt_map.hover->tx, o.lt_map.hover->ty}), *c.tile);
    }
  }
}

TEST_F(Panels, PickingScrollIsTakenIntoThePanelOnTheNextFrame) {
  // The two steps around a frame's drawing, which drew a map panel or not.
  auto frame = [&](bool drawn = true) {
    take_picked_scroll(o);
    o.acc_map_drawn = drawn;
    hand_panel_to_picking(o);
    o.acc_map_drawn = false;
  };
  panel(10, 20);
  frame();
  ASSERT_TRUE(o.orders.lt_panel);
  EXPECT_FALSE(picked_scroll(o.orders, o.lt_map, o.page));
  o.orders.lt_panel->off_x = 60;
  ASSERT_TRUE(picked_scroll(o.orders, o.lt_map, o.page));
  EXPECT_EQ(picked_scroll(o.orders, o.lt_map, o.page)->off_x, 60);
  frame();
  EXPECT_EQ(o.money.acc_view->off_x, 60);
  EXPECT_FALSE(picked_scroll(o.orders, o.lt_map, o.page));
  // A panel made again after it was closed keeps its own scroll.
  o.money.acc_view = View{20, 30, 100, 80, 0, 0};
  frame();
  EXPECT_EQ(o.money.acc_view->off_x, 0);
  EXPECT_EQ(o.orders.lt_panel, o.money.acc_view);
  // A frame without a map panel hands picking nothing: its scroll waits.
  o.orders.lt_panel->off_x = 70;
  frame(false);
  EXPECT_EQ(o.money.acc_view->off_x, 70);
  EXPECT_EQ(o.orders.lt_panel->off_x, 70);
  ASSERT_TRUE(picked_scroll(o.orders, o.lt_map, o.page));
  // On the maps page neither step touches the pages' panel.
  o.orders.lt_panel->off_x = 80;
  o.page = Page::Maps;
  EXPECT_FALSE(picked_scroll(o.orders, o.lt_map, o.page));
  frame();
  EXPECT_EQ(o.money.acc_view->off_x, 70);
  EXPECT_EQ(o.orders.lt_panel->off_x, 80);
}

TEST_F(Panels, LayersAreReadWithoutTouchingThePanels) {
  panel(10, 20);
  o.orders.lt_panel = View{20, 30, 100, 80, 60, 0};
  o.orders.marked = {{2, 3}};
  const Organiser& seen = o;
  const auto l = map_layers(seen, s.world);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->selected, (std::vector<views::plan::TilePos>{{2, 3}}));
  EXPECT_EQ(o.money.acc_view->off_x, 10);
  EXPECT_EQ(o.orders.lt_panel->off_x, 60);
  EXPECT_FALSE(o.lt_map.plan_seen);
}

}  // namespace
}  // namespace game::organiser::maps
