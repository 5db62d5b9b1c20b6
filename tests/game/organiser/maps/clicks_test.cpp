#include "game/organiser/base/maps/clicks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "game/organiser/base/maps/panels.hpp"
#include "game/organiser/money/law_card.hpp"
#include "game/organiser/orders/card_fx.hpp"
#include "game/organiser/base/orders/map_pick.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/pages/small_view.hpp"
#include "game/views/plan/overlays.hpp"
#include "game/views/rooftop/roof.hpp"
#include "game/views/street/balloons.hpp"
#include "sim/week/access.hpp"

namespace game::organiser::maps {
namespace {

using card_fx::Xy;
using Cells = std::vector<Xy>;
using Class = sim::world::object::Class;
using views::plan::View;
using views::rooftop::Roof;

Cells sorted(Cells c) {
  std::sort(c.begin(), c.end());
  return c;
}
Cells blocks(std::initializer_list<Xy> bs) {
  Cells out;
  for (const auto& [bx, by] : bs)
    for (const Xy& t : card_fx::CardWorld::block(bx, by)) out.push_back(t);
  return sorted(out);
}

// The player's gang on a 4 x 3 block city (20 x 15 tiles) with one
// lieutenant whose area grid covers the map, every block his gang's to
// paint; the pages' plan panel is 100 x 80 at (20, 30), the maps page's
// plan 60 x 40 at (40, 60), the rooftop form 200 x 100 at (100, 50).
struct MapClicks : ::testing::Test, card_fx::CardWorld {
  Organiser o = Organiser::make();
  std::uint32_t lt = 0;

  MapClicks() : card_fx::CardWorld(4, 3) {}
  void SetUp() override {
    lt = area_lieutenant();
    auto& hq = sim::week::gang_data_mut(w(), 0).pos_2d0;
    hq.x = 12, hq.y = 7;
    fresh();
  }
  // A new organiser with the two plans; the lieutenant's area empty.
  void fresh() {
    o = Organiser::make();
    w().obj_mut(lt).data.get<Class::Lieutenant>()->grid.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>(2, 0));
    o.money.acc_view = View{20, 30, 100, 80, 0, 0};
    o.pages.map_view = View{40, 60, 60, 40, 0, 0};
  }
  Cells painted() const {
    Cells out;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x)
        if (views::plan::area_cell(s.world, lt, x, y)) out.emplace_back(x, y);
    return out;
  }
  void law_card(std::uint8_t kind = 26, std::uint8_t mode = 0) {
    money::LawCard c;
    c.kind = kind, c.mode = mode, c.message = "Not enough time.";
    c.area = orders::tile_grid(w());
    o.money.law_card = c;
  }
  Cells law_area() const { return sorted(card_fx::cells(o.money.law_card->area)); }
  Roof& roof() {
    o.lt_map.roof = Roof::make(100, 50, 200, 100, 4, 3);
    return *o.lt_map.roof;
  }
  // A point inside tile (tx, ty) of the rooftop form, its origin at 0.
  static Xy roof_at(std::int32_t tx, std::int32_t ty) { return {100 + 20 * tx + 5, 50 + 20 * ty + 5}; }
  // A point inside block (bx, by) of a plan view, at its scroll.
  static Xy plan_at(const View& v, std::int32_t bx, std::int32_t by) {
    return {v.x - v.off_x + 32 * bx + 10, v.y - v.off_y + 32 * by + 10};
  }
};

// ---- the lawyer's area card ----

TEST_F(MapClicks, AreaCardMarksAndClearsWholeBlocksFromThePressToTheClick) {
  o.page = Page::Lawyer;
  const View v = *o.money.acc_view;
  struct Case {
    std::string name;
    Cells before;
    std::optional<Xy> press;
    Xy click;
    Cells after;
  };
  const Xy outside{v.x - 5, v.y + 10};
  const std::vector<Case> cases = {
      {"one block marked whole", {}, std::nullopt, plan_at(v, 1, 0), blocks({{1, 0}})},
      {"a block with one tile clears whole", {{7, 2}, {0, 0}}, std::nullopt, plan_at(v, 1, 0), {{0, 0}}},
      {"a marked block clears", blocks({{2, 1}}), std::nullopt, plan_at(v, 2, 1), {}},
      // Each block of the rectangle goes its own way.
      {"a drag", {{5, 0}}, plan_at(v, 0, 0), plan_at(v, 1, 1), blocks({{0, 0}, {0, 1}, {1, 1}})},
      {"a drag backwards", {}, plan_at(v, 2, 1), plan_at(v, 1, 0), blocks({{1, 0}, {2, 0}, {1, 1}, {2, 1}})},
      {"a drag from off the panel", {}, outside, plan_at(v, 2, 0), blocks({{2, 0}})},
      {"a click off the panel", {{3, 3}}, std::nullopt, outside, {{3, 3}}},
      {"the panel's right edge is off it", {}, std::nullopt, {v.x + v.w, v.y + 5}, {}},
  };
  for (const Case& c : cases) {
    law_card();
    card_fx::CardWorld::set(o.money.law_card->area, c.before);
    o.lt_map.press_at = c.press;
    plan_click(o, s, c.click.first, c.click.second);
    EXPECT_EQ(law_area(), sorted(c.after)) << c.name;
    EXPECT_FALSE(o.lt_map.press_at) << c.name;
    // A click on the panel takes the refusal line away.
    EXPECT_EQ(o.money.law_card->message.empty(), c.click != outside && c.click.first < v.x + v.w) << c.name;
  }
}

TEST_F(MapClicks, AreaCardClampsToTheMapAndTakesOnlyANewAreaCardOnTheLawyersPages) {
  // Scrolled into the margins: left of the map counts as its first block,
  // below the last row as the last.
  o.page = Page::Lawyer;
  o.money.acc_view = View{20, 30, 100, 80, -40, 60};
  law_card();
  money::law_plan_click(o, s, 21, 31, std::nullopt, false);
  o.money.acc_view = View{20, 30, 100, 80, 100, 60};
  money::law_plan_click(o, s, 119, 109, Xy{119, 100}, false);
  EXPECT_EQ(law_area(), blocks({{0, 1}, {3, 2}}));

  struct Case {
    std::string name;
    Page page, back;
    std::uint8_t kind, mode;
    bool marks;
  };
  for (const Case& c : std::vector<Case>{{"the lawyer page", Page::Lawyer, Page::Lieutenants, 26, 0, true},
                                         {"a bribe card", Page::Lawyer, Page::Lieutenants, 25, 0, false},
                                         {"a viewed job", Page::Lawyer, Page::Lieutenants, 26, 1, false},
                                         {"another page", Page::Accountant, Page::Lawyer, 26, 0, false},
                                         {"the maps page from the lawyer's", Page::Maps, Page::Lawyer, 26, 0, true},
                                         {"the maps page from another", Page::Maps, Page::Gangs, 26, 0, false}}) {
    o.page = c.page, o.map_return_page = c.back;
    law_card(c.kind, c.mode);
    const bool maps = c.page == Page::Maps;
    const View v = maps ? *o.pages.map_view : View{20, 30, 100, 80, 0, 0};
    o.money.acc_view = View{20, 30, 100, 80, 0, 0};
    const Xy at = plan_at(v, 1, 0);
    money::law_plan_click(o, s, at.first, at.second, std::nullopt, maps);
    EXPECT_EQ(law_area(), c.marks ? blocks({{1, 0}}) : Cells{}) << c.name;
  }
  // Without its plan nothing is marked.
  o.page = Page::Lawyer;
  law_card();
  o.money.acc_view.reset();
  money::law_plan_click(o, s, 30, 40, std::nullopt, false);
  EXPECT_EQ(law_area(), Cells{});
}

// ---- the maps page's plan ----

TEST_F(MapClicks, MapsPagePlanClickZoomsMovesThePickCentresOrLeavesThePlan) {
  o.page = Page::Maps;
  const View v = *o.pages.map_view;
  const Xy at = plan_at(v, 1, 0);
  struct Case {
    std::string name;
    bool zoom, picking, fan;
    std::optional<views::plan::Pick> pick;
    Xy scroll;
    std::optional<Xy> centre;  // the maps page's remembered centre, in fine units
  };
  views::plan::Pick moved, old;
  moved.kind = 0, moved.a = 42, moved.b = 10;
  old.kind = 0, old.a = 5, old.b = 5;
  const std::vector<Case> cases = {
      {"the zoom box centres at the pointer", true, true, true, old, {42 - 30, 10 - 20}, Xy{42 * 15, 10 * 15}},
      {"the pick tool", false, true, true, moved, {0, 0}, std::nullopt},
      {"the fan centres", false, false, true, std::nullopt, {42 - 30, 10 - 20}, Xy{42 * 15, 10 * 15}},
      {"else nothing", false, false, false, std::nullopt, {0, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    o.pages.map_view = v;
    o.pages.plan_pick = c.picking ? std::optional(old) : std::nullopt;
    o.reports.zoom = c.zoom;
    o.fan = c.fan;
    o.lt_map.press_at = Xy{1, 1};
    o.pages.map_centre.reset();
    map_click(o, s, at.first, at.second);
    EXPECT_EQ(o.pages.map_centre, c.centre) << c.name;
    EXPECT_EQ(o.pages.plan_pick, c.pick) << c.name;
    EXPECT_EQ((Xy{o.pages.map_view->off_x, o.pages.map_view->off_y}), c.scroll) << c.name;
    EXPECT_FALSE(o.reports.zoom) << c.name;
    EXPECT_FALSE(o.lt_map.press_at) << c.name;
  }
}

// Through the organiser: a press and release on the maps page's plan in the
// 640 layout drags the lawyer's area over the plan as drawn.
TEST_F(MapClicks, MapsPageAreaDragThroughTheOrganiserIn640) {
  o.page = Page::Maps;
  o.map_return_page = Page::Lawyer;
  o.scaled = true;
  o.pages.map_view = View{40, 60, 200, 120, 0, 0};
  law_card();
  const pages::ViewRect r = pages::small_view({40, 60, 200, 120, 0});
  const View drawn{r.x, r.y, r.w, r.h, 0, 0};
  // The button is pushed in layout units over the plan.
  o.buttons = {{40, 60, 200, 120, Btn::pg({pages::PgBtn::Kind::MapClick, 0})}};
  const Xy from = plan_at(drawn, 0, 0), to = plan_at(drawn, 1, 1);
  ASSERT_LT(to.second, drawn.y + drawn.h);
  o.click(s, from.first, from.second);
  EXPECT_EQ(law_area(), Cells{});  // nothing before the release
  o.hold(s, to.first, to.second);
  o.release(s, to.first, to.second);
  EXPECT_EQ(law_area(), blocks({{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
  EXPECT_FALSE(o.lt_map.press_at);
}

TEST_F(MapClicks, PickToolMarksThePlansMiddleBlockAndDropsIt) {
  plan_pick_toggle(o, false);
  ASSERT_TRUE(o.pages.plan_pick);
  EXPECT_EQ((std::array{o.pages.plan_pick->kind, o.pages.plan_pick->a, o.pages.plan_pick->b}),
            (std::array{0, 50, 40}));
  plan_pick_toggle(o, false);
  EXPECT_FALSE(o.pages.plan_pick);
  o.pages.map_view->off_x = 32;
  plan_pick_toggle(o, true);
  EXPECT_EQ((std::array{o.pages.plan_pick->a, o.pages.plan_pick->b}), (std::array{62, 20}));
  // An empty pick counts as none; without the plan nothing is marked.
  o.pages.plan_pick = views::plan::Pick{};
  o.pages.roof_large = true;
  plan_pick_toggle(o, true);
  EXPECT_EQ(o.pages.plan_pick, views::plan::Pick{});
}

// ---- the overlay buttons and drags ----

TEST_F(MapClicks, OverlayButtonsSwitchTheirOverlays) {
  struct Case {
    std::uint8_t button;
    std::uint32_t before, after;
    bool list;
  };
  const std::vector<Case> cases = {
      {1, 0x1000, 0x1008, true},  // the lieutenants: the list is asked for, other bits kept
      {1, 0x8, 0x0, false},
      {0, 0x0, 0x800, false},
      {3, 0x80, 0x10, false},  // land, security, hostility and crime exclude each other
      {6, 0x20, 0x100, false},  // so do control and types
      {8, 0x40, 0x0, false},
      {9, 0x1818, 0x1000, false},  // the last button clears them all
      {10, 0x18, 0x18, false},
  };
  for (const Case& c : cases) {
    o.overlay_bits = c.before;
    o.windows.lt_list_wanted = false;
    views::plan::set_lieutenant(s.plan_switches, 2);
    overlay_press(o, s, c.button, true);
    EXPECT_EQ(o.overlay_bits, c.after) << int(c.button);
    EXPECT_EQ(o.windows.lt_list_wanted, c.list) << int(c.button);
    EXPECT_EQ(s.plan_switches.lieutenant, c.list ? 0u : 2u) << int(c.button);
  }
}

TEST_F(MapClicks, OverlayDragPaintsTheLieutenantsBlocksAtTheRelease) {
  const View v = *o.money.acc_view;
  const Btn map = Btn::sub(Btn::Kind::Acc, accountant::AccBtn::MapClick);
  struct Case {
    std::string name;
    std::uint32_t bits_at_release;
    Xy from, to;
    Cells after;
  };
  const std::vector<Case> cases = {
      {"one block", 0x8, plan_at(v, 1, 1), plan_at(v, 1, 1), {{1, 1}}},
      {"a rectangle backwards", 0x8, plan_at(v, 2, 1), plan_at(v, 1, 0), {{1, 0}, {2, 0}, {1, 1}, {2, 1}}},
      {"kept inside the panel",
       0x8,
       plan_at(v, 1, 0),
       {500, 500},
       {{1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}},
      {"the overlay went off", 0x0, plan_at(v, 1, 1), plan_at(v, 1, 1), {}},
  };
  for (const Case& c : cases) {
    fresh();
    o.page = Page::Accountant;
    o.overlay_bits = 0x8;
    o.buttons = {{v.x, v.y, v.w, v.h, map}};
    o.click(s, c.from.first, c.from.second);
    EXPECT_EQ(o.lt_map.overlay_drag.has_value(), true) << c.name;
    o.overlay_bits = c.bits_at_release;
    o.hold(s, c.to.first, c.to.second);
    o.release(s, c.to.first, c.to.second);
    EXPECT_EQ(painted(), c.after) << c.name;
    EXPECT_FALSE(o.lt_map.overlay_drag) << c.name;
    EXPECT_FALSE(o.reports.map_drag) << c.name;
  }
  // A release without an overlay drag did not run one.
  EXPECT_FALSE(overlay_release(o, s));
}

// ---- the rooftop form ----

TEST_F(MapClicks, RooftopClickStartsTheAreaDragOfItsPurpose) {
  struct Case {
    std::string name;
    Page page;
    bool law, lieutenant_overlay;
    std::uint8_t card_mode;  // 0 no card
    std::optional<std::uint8_t> purpose;
  };
  const std::vector<Case> cases = {
      {"the lawyer's area", Page::Lawyer, true, true, 2, 1},
      {"the lieutenant's area", Page::Lieutenants, false, true, 0, 0},
      {"the job card's area", Page::Lieutenants, false, true, 3, 2},
      {"a job card picking one place", Page::Lieutenants, false, false, 1, std::nullopt},
      {"nothing to mark", Page::Lieutenants, false, false, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    fresh();
    o.page = c.page;
    roof();
    if (c.law) law_card();
    o.overlay_bits = c.lieutenant_overlay ? 0x8 : 0;
    o.reports.roof_area = 9;
    if (c.card_mode) {
      o.orders.card_open = true;
      o.orders.ord.job_card = orders::CardSel{};
      o.orders.ord.job_card->mode = c.card_mode;
    }
    const Xy at = roof_at(2, 1);
    roof_click(o, s, at.first, at.second);
    EXPECT_EQ(o.lt_map.roof->area.active != 0, c.purpose.has_value()) << c.name;
    EXPECT_EQ(o.reports.map_drag, c.purpose.has_value()) << c.name;
    EXPECT_EQ(o.reports.roof_area, c.purpose.value_or(9)) << c.name;
  }
}

// Through the organiser: a press on the rooftop form, held over another
// tile and released, marks what the press chose.
TEST_F(MapClicks, RooftopAreaDragThroughTheOrganiser) {
  struct Case {
    std::string name;
    bool law;
    Cells law_tiles, blocks;
  };
  const std::vector<Case> cases = {
      {"the lawyer's tiles", true, {{3, 1}, {4, 1}, {5, 1}, {3, 2}, {4, 2}, {5, 2}}, {}},
      {"the lieutenant's blocks", false, {}, {{0, 0}, {1, 0}}},
  };
  for (const Case& c : cases) {
    fresh();
    o.page = c.law ? Page::Lawyer : Page::Lieutenants;
    o.overlay_bits = 0x8;
    if (c.law) law_card();
    roof();
    o.buttons = {{100, 50, 200, 100, Btn::sub(Btn::Kind::LtMap, ltmap::MapBtn::Client)}};
    const Xy from = roof_at(3, 1), to = roof_at(5, 2);
    o.click(s, from.first, from.second);
    EXPECT_TRUE(o.reports.map_drag) << c.name;
    o.hold(s, to.first, to.second);
    o.release(s, to.first, to.second);
    if (c.law) {
      EXPECT_EQ(law_area(), sorted(c.law_tiles)) << c.name;
    }
    EXPECT_EQ(painted(), c.blocks) << c.name;
    EXPECT_FALSE(o.lt_map.roof->area.active) << c.name;
  }
}

TEST_F(MapClicks, RooftopClickPicksForTheCardOrTheFormAndOpensABuildingOnADoubleClick) {
  lot(3, 2);
  roof();
  const Xy at = roof_at(3, 2);
  // A job card picking one place takes the tile.
  o.orders.card_open = true;
  orders::CardSel card;
  card.mode = 1;
  card.target_set = card.area = orders::tile_grid(w());
  sim::world::gset(card.target_set, 3, 2);
  o.orders.ord.job_card = card;
  roof_click(o, s, at.first, at.second);
  EXPECT_EQ(card_fx::cells(o.orders.ord.job_card->area), (Cells{{3, 2}}));
  EXPECT_TRUE(o.orders.ord.message.empty());
  // Without a card the form's target is picked there (a kind row that picks).
  o.orders.ord.job_card.reset();
  o.orders.ord.kind = 0;
  roof_click(o, s, at.first, at.second);
  EXPECT_FALSE(o.orders.ord.message.empty());
  // An area row picks nothing.
  o.orders.ord.message.clear();
  o.orders.ord.kind = 6;
  roof_click(o, s, at.first, at.second);
  EXPECT_TRUE(o.orders.ord.message.empty());
  EXPECT_FALSE(o.windows.building);
  // The building's window opens on a second press of its selected tile
  // that came as a double click, and the flag is taken.
  o.lt_map.pending = RoofDrag{1, 2, 3, 4};
  o.lt_map.dbl = true;
  roof_click(o, s, at.first, at.second);
  ASSERT_TRUE(o.windows.building);
  EXPECT_TRUE(o.windows.building->in_organiser);
  EXPECT_FALSE(o.lt_map.pending);
  EXPECT_FALSE(o.lt_map.dbl);
  // Without the rooftop form nothing happens.
  o.windows.building.reset();
  o.lt_map.roof.reset();
  o.lt_map.dbl = true;
  roof_click(o, s, at.first, at.second);
  EXPECT_FALSE(o.windows.building);
}

TEST_F(MapClicks, RooftopHeadquartersToolCentresAndFlashes) {
  struct Case {
    std::string name;
    std::int16_t hq_x;
    Xy centre;
  };
  for (const Case& c : std::vector<Case>{{"the headquarters", 12, {12 * 96 + 48, 7 * 96 + 48}},
                                         {"none: the map's middle", -1, {4 * 240, 3 * 240}}}) {
    sim::week::gang_data_mut(w(), 0).pos_2d0.x = c.hq_x;
    Roof& r = roof();
    o.lt_map.pending = RoofDrag{};
    const std::uint64_t now = views::street::now_ms();
    roof_centre_hq(o, s);
    const std::int32_t px = c.centre.first * 20 / 96, py = c.centre.second * 20 / 96;
    EXPECT_EQ((Xy{r.origin_x, r.origin_y}), (Xy{px - 100, py - 50})) << c.name;
    EXPECT_TRUE(r.mark.active) << c.name;
    EXPECT_EQ((Xy{r.mark.x0 + r.mark_w / 2, r.mark.y0 + r.mark_h / 2}), (Xy{px, py})) << c.name;
    EXPECT_GE(r.mark.expiry, now + 2000) << c.name;
    EXPECT_FALSE(o.lt_map.pending) << c.name;
  }
  o.lt_map.roof.reset();
  roof_centre_hq(o, s);
  EXPECT_FALSE(o.lt_map.roof);
}

}  // namespace
}  // namespace game::organiser::maps
