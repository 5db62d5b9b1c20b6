// The bottom HUD's follow of a selected person, its bar and the clock
// panel's docking, through a panel double and the loop's street view.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/gfx/art.hpp"
#include "game/shell/mods_glue.hpp"
#include "game/loop/render.hpp"
#include "game/ui/uiscale.hpp"
#include "game/windows/building.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/week/access.hpp"
#include "support/street_host.hpp"

namespace {

using fix_fx::Builder;
using formats::save::objects::person::HoodBase;
using sim::world::object::Class;
using sim::world::object::ObjId;

struct PanelDouble final : game::shell::mods_glue::Hud {
  bool on = true;
  bool active() const override { return on; }
  std::pair<std::int32_t, std::int32_t> portrait_origin(std::int32_t w, std::int32_t h) const override {
    return {w - 182, h - 93};
  }
};

TEST(HudFollow, PlanSteps) {
  struct Case {
    std::int32_t scroll, target, want;
  } cases[] = {{0, 12, 0}, {0, -12, 0}, {0, 13, 1}, {0, -13, -1}, {0, 20, 2}, {0, 25, 4}, {50, 500, 54}, {50, -500, 46}};
  for (const Case& c : cases) EXPECT_EQ(game::loop::follow_plan_step(c.scroll, c.target), c.want) << c.scroll << " " << c.target;
}

TEST(HudFollow, StreetSteps) {
  struct Case {
    std::int32_t origin, target, zoom;
    bool x;
    std::int32_t want;
  } cases[] = {
      {0, 96, 1, true, 0},        // inside the dead zone
      {0, 97, 1, false, 1},       // (1 + 3) / 4
      {0, 97, 1, true, 4},        // at least 4 on x
      {2, 99, 1, true, 4},        // 6 rounded down to a multiple of 4
      {0, 1000, 1, false, 32},    // the largest step at zoom 1
      {0, 1000, 0, false, 32},    // zoom 0 counts as 1
      {0, 1000, 4, false, 8},     // 32 / 4
      {0, 100, 12, false, 2},     // dead zone 8, largest 2
      {0, 100, 12, true, 4},      //
      {102, -200, 1, true, 68},   // 102 - 32, rounded down
      {102, -200, 1, false, 70},  //
      {-2, -200, 1, true, -28},   // -2 - 26 = -28
      {-3, -200, 1, true, -32},   // -29 rounds towards minus infinity
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::loop::follow_street_step(c.origin, c.target, c.zoom, c.x), c.want)
        << c.origin << " " << c.target << " z" << c.zoom << (c.x ? " x" : " y");
}

struct Hud : ::testing::Test {
  game::gfx::Art art;
  game::session::Session s;
  game::loop::Ui ui;
  game::gfx::Frame f{800, 600};
  PanelDouble panel;
  game::shell::mods_glue::Glue glue{nullptr, &panel};
  ObjId gang = 0, own = 0, rival = 0, car = 0;

  Hud() {
    Builder b;
    gang = b.add(Class::Gang);
    own = b.add(Class::Hood);
    rival = b.add(Class::Hood);
    car = b.add(Class::Car);
    b[own].data.part<HoodBase>()->flags = 2;
    b[rival].data.part<HoodBase>()->flags = 3;
    for (ObjId o : {own, rival}) {
      auto* e = b[o].data.entity();
      e->kind = 29, e->pos.x = 10, e->pos.y = 20, e->pos.sx = 30, e->pos.sy = 40;
    }
    s.world = b.world();
    s.world.gang_slots.resize(1);
    s.world.gang_slots[0].gang = gang;
    s.world.game.city.width = 40;
    s.world.game.city.height = 40;
    sim::week::gang_data_mut(s.world, 0).gang_index = 2;
    ui.mods = &glue;
    ui.plan_view = game::loop::PlanView{4, 45, 792, 530, 0, 0};
    game::ui::uiscale::set_scale(1);
  }
  // A real street view of 792 x 530 at origin (1000, 500).
  void street() {
    test_support::open_bare_street(ui, s);
    ui.view.street.set_origin(1000, 500);
    ui.in_street = true;
  }
  void pick(std::vector<ObjId> people) { ui.view.street.orders()->selected = std::move(people); }
  std::pair<std::int32_t, std::int32_t> origin() const {
    const auto st = ui.view.street.info();
    return {st.origin_x, st.origin_y};
  }
  void follow(ObjId o) { ui.follow = true, ui.follow_object = o; }
};

TEST_F(Hud, AnOwnPickedHoodIsFollowedOnTheStreet) {
  street();
  follow(own);
  pick({own});
  // The view centred on him, at 10 * 96 + 30, 20 * 96 + 40, stands at
  // (2552, 172): a step of 8 towards it on each axis (zoom 4).
  EXPECT_EQ(ui.view.street.centred_origin(s, 990, 1960), (std::pair<std::int32_t, std::int32_t>{2552, 172}));
  game::loop::render(f, art, s, ui, {});
  EXPECT_EQ(origin(), (std::pair<std::int32_t, std::int32_t>{1008, 492}));
  EXPECT_TRUE(ui.follow);
  // No longer picked: the follow stops.
  pick({});
  game::loop::render(f, art, s, ui, {});
  EXPECT_FALSE(ui.follow);
  EXPECT_EQ(origin(), (std::pair<std::int32_t, std::int32_t>{1008, 492}));
}

TEST_F(Hud, AnotherPersonIsFollowedWhileItIsTheClickedOne) {
  follow(rival);
  ui.plan_press = game::loop::PlanPress{1, std::int32_t(rival), 0, 0, 0};
  ui.plan_view.off_x = 100, ui.plan_view.off_y = 100;
  game::loop::render(f, art, s, ui, {});
  // The target scroll is (66 - 396, 130 - 265) clamped: both far below.
  EXPECT_EQ(ui.plan_view.off_x, 96);
  EXPECT_EQ(ui.plan_view.off_y, 96);
  EXPECT_TRUE(ui.follow);
  ui.plan_press = game::loop::PlanPress{};
  game::loop::render(f, art, s, ui, {});
  EXPECT_FALSE(ui.follow);
}

TEST_F(Hud, ADeadOrVanishedTargetStopsTheFollowAtOnce) {
  ui.plan_press = game::loop::PlanPress{1, std::int32_t(rival), 0, 0, 0};
  struct Case {
    const char* what;
    void (*change)(sim::world::object::Object&);
  } cases[] = {
      {"dead", [](sim::world::object::Object& o) { o.data.actor()->bits_24b = 1; }},
      {"off the map", [](sim::world::object::Object& o) { o.data.entity()->pos.x = -1; }},
      {"not a person's kind", [](sim::world::object::Object& o) { o.data.entity()->kind = 30; }},
  };
  for (const Case& c : cases) {
    const auto kept = s.world.objects;
    c.change(s.world.obj_mut(rival));
    follow(rival);
    game::loop::render(f, art, s, ui, {});
    EXPECT_FALSE(ui.follow) << c.what;
    s.world.objects = kept;
  }
  follow(999);
  ui.plan_press = game::loop::PlanPress{1, 999, 0, 0, 0};
  game::loop::render(f, art, s, ui, {});
  EXPECT_FALSE(ui.follow);
  follow(rival);
  panel.on = false;
  game::loop::render(f, art, s, ui, {});
  EXPECT_FALSE(ui.follow);
}

TEST_F(Hud, TheClockPanelDocksAndReturnsHome) {
  ui.clock.emplace(std::vector<formats::spr::Sprite>{}, std::vector<formats::spr::Sprite>{}, 800, 600);
  ui.clock->place_at(30, 40);
  game::loop::render(f, art, s, ui, {});
  EXPECT_TRUE(ui.clock_docked);
  EXPECT_EQ(ui.clock->x(), 800 - ui.clock->width() - 12);
  EXPECT_EQ(ui.clock->y(), 600 - ui.clock->height() - 10);
  game::loop::render(f, art, s, ui, {});
  panel.on = false;
  game::loop::render(f, art, s, ui, {});
  EXPECT_FALSE(ui.clock_docked);
  EXPECT_EQ(ui.clock->x(), 30);
  EXPECT_EQ(ui.clock->y(), 40);
}

TEST_F(Hud, TheBottomBarShowsTheClickedPersonsPortrait) {
  street();
  ui.plan_press = game::loop::PlanPress{1, std::int32_t(rival), 0, 0, 0};
  game::loop::render(f, art, s, ui, {});
  EXPECT_EQ(ui.view.street.hud_portrait(), rival);
  EXPECT_TRUE(ui.hud_portrait);
  EXPECT_EQ(f.pixels[std::size_t(560 * 800 + 10)], 0xD0BC8Cu);
  EXPECT_EQ(f.pixels[std::size_t(500 * 800 + 10)], 0x604020u);
  // The portrait's frame at (618, 507) less 2.
  EXPECT_EQ(f.pixels[std::size_t(505 * 800 + 616)], 0x604020u);
  // Nobody clicked: the first picked person; a car is no person, and a
  // clicked building drops the portrait.
  struct Case {
    game::loop::PlanPress press;
    std::vector<ObjId> picked;
    std::optional<std::uint32_t> shown;
  };
  for (const Case& c : {Case{game::loop::PlanPress{}, {own}, own},
                        Case{game::loop::PlanPress{1, std::int32_t(car), 0, 0, 0}, {}, std::nullopt},
                        Case{game::loop::PlanPress{0, 1, 1, 5, 5}, {own}, std::nullopt}}) {
    ui.plan_press = game::loop::PlanPress{1, std::int32_t(rival), 0, 0, 0};
    game::loop::render(f, art, s, ui, {});
    ui.plan_press = c.press;
    pick(c.picked);
    game::loop::render(f, art, s, ui, {});
    EXPECT_EQ(ui.view.street.hud_portrait(), c.shown);
    EXPECT_EQ(ui.hud_portrait, c.shown.has_value());
  }
  // Switched off: the portrait goes.
  ui.plan_press = game::loop::PlanPress{1, std::int32_t(rival), 0, 0, 0};
  game::loop::render(f, art, s, ui, {});
  panel.on = false;
  game::loop::render(f, art, s, ui, {});
  EXPECT_FALSE(ui.view.street.hud_portrait());
  EXPECT_FALSE(ui.hud_portrait);
}

// A building clicked in the street: the bar reads its window's title and
// lines each frame it is drawn; off the map, off the street or with the bar
// switched off it holds none.
TEST_F(Hud, TheBottomBarReadsTheClickedBuilding) {
  s.world = city_fx::city_of(2, 2);  // every tile a plain street tile
  street();
  ui.plan_press = game::loop::PlanPress{0, 0, 0, 3, 2};
  game::loop::render(f, art, s, ui, {});
  const auto win = game::windows::building_win::BuildingWin::open(s.world, 3, 2, {});
  ASSERT_TRUE(win);
  ASSERT_TRUE(ui.hud_building);
  EXPECT_EQ(*ui.hud_building, (game::shell::mods_glue::Building{3, 2, win->title, {"Nothing here to run, boss."}}));
  ui.plan_press = game::loop::PlanPress{0, 2, 0, 12, 2};  // off the 10-tile-wide map
  game::loop::render(f, art, s, ui, {});
  EXPECT_FALSE(ui.hud_building);
  ui.plan_press = game::loop::PlanPress{0, 0, 0, 3, 2};
  game::loop::render(f, art, s, ui, {});
  ASSERT_TRUE(ui.hud_building);
  ui.in_street = false;  // the plan: a block clicked there is not shown in the bar
  game::loop::render(f, art, s, ui, {});
  EXPECT_FALSE(ui.hud_building);
  ui.in_street = true;
  game::loop::render(f, art, s, ui, {});
  panel.on = false;
  game::loop::render(f, art, s, ui, {});
  EXPECT_FALSE(ui.hud_building);
}

}  // namespace
