// The bottom HUD's follow of a selected person, its bar and the clock
// panel's docking, through a panel double and the views' double.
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
#include "support/view_double.hpp"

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
  test_support::ViewDouble* v = nullptr;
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
    v = test_support::install_views(ui);
    ui.mods = &glue;
    ui.plan_view = game::loop::PlanView{4, 45, 792, 530, 0, 0};
    game::ui::uiscale::set_scale(1);
  }
  void street() {
    v->street_state = game::loop::StreetInfo{};
    v->street_state->origin_x = 1000, v->street_state->origin_y = 500;
    ui.in_street = true;
  }
  void follow(ObjId o) { ui.follow = true, ui.follow_object = o; }
  std::vector<std::string> named(std::string_view prefix) {
    std::vector<std::string> out;
    for (auto& c : v->calls)
      if (c.starts_with(prefix)) out.push_back(c);
    return out;
  }
};

TEST_F(Hud, AnOwnPickedHoodIsFollowedOnTheStreet) {
  street();
  follow(own);
  v->picked_answer = {own};
  v->centred_origin_answer = {2000, 400};
  game::loop::render(f, art, s, ui, {});
  // 10 * 96 + 30, 20 * 96 + 40.
  EXPECT_EQ(named("street_centred_origin"), std::vector<std::string>{"street_centred_origin(990,1960)"});
  EXPECT_EQ(named("street_set_origin"), std::vector<std::string>{"street_set_origin(1032,499)"});
  EXPECT_TRUE(ui.follow);
  // No longer picked: the follow stops.
  v->picked_answer.clear();
  v->take();
  game::loop::render(f, art, s, ui, {});
  EXPECT_FALSE(ui.follow);
  EXPECT_TRUE(named("street_set_origin").empty());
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
  EXPECT_EQ(named("column_draw_docked").size(), 1u);
  EXPECT_EQ(named("hud_portrait_draw"), std::vector<std::string>{"hud_portrait_draw(3,618,507)"});
  EXPECT_EQ(f.pixels[std::size_t(560 * 800 + 10)], 0xD0BC8Cu);
  EXPECT_EQ(f.pixels[std::size_t(500 * 800 + 10)], 0x604020u);
  EXPECT_EQ(f.pixels[std::size_t(505 * 800 + 616)], 0x604020u);
  // Nobody clicked: the first picked person; a car is no person, and a
  // clicked building drops the portrait.
  for (auto [press, picked, want] : {std::tuple{game::loop::PlanPress{}, std::vector<std::uint32_t>{own}, "draw(2"},
                                     std::tuple{game::loop::PlanPress{1, std::int32_t(car), 0, 0, 0},
                                                std::vector<std::uint32_t>{}, "drop"},
                                     std::tuple{game::loop::PlanPress{0, 1, 1, 5, 5}, std::vector<std::uint32_t>{own},
                                                "drop"}}) {
    ui.plan_press = press;
    v->picked_answer = picked;
    if (!ui.hud_portrait) {
      ui.plan_press = game::loop::PlanPress{1, std::int32_t(rival), 0, 0, 0};
      game::loop::render(f, art, s, ui, {});
      ui.plan_press = press;
    }
    v->take();
    game::loop::render(f, art, s, ui, {});
    EXPECT_EQ(named(std::string("hud_portrait_") + want).size(), 1u) << want;
  }
  // Switched off: the portrait goes once.
  panel.on = false;
  game::loop::render(f, art, s, ui, {});
  v->take();
  game::loop::render(f, art, s, ui, {});
  EXPECT_TRUE(named("hud_portrait").empty());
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
