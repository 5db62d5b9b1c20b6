// The glue's snapshot of a hand-made session and its carrying out of the
// mods' requests, through a layer double.
#include "mods/glue/requests.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "formats/save/city.hpp"
#include "game/gfx/art.hpp"
#include "game/loop/main_loop.hpp"
#include "game/shell/edition.hpp"
#include "game/shell/mods_glue/glue.hpp"
#include "mods/glue/snapshot.hpp"
#include "sim/gangs/gang_merger.hpp"
#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/week/access.hpp"
#include "support/layer_double.hpp"
#include "support/street_host.hpp"
#include "support/street_world.hpp"

namespace {

namespace glue = game::shell::mods_glue;
using fix_fx::Builder;
using sim::world::object::Class;
using sim::world::object::ObjId;

// Hands the glue what a test asks and records what the glue answers.
struct LayerDouble final : test_support::QuietLayer {
  std::vector<glue::Asked> asked;
  std::vector<std::string> refusals, answers;
  std::vector<std::pair<std::int32_t, std::string>> zooms;
  std::vector<glue::Asked> take_requests() override { return std::exchange(asked, {}); }
  void refused(const glue::Asked& a, std::string_view why) override {
    refusals.push_back(a.mod + ": " + std::string(why));
  }
  void answer(const glue::Asked& a, std::string_view text) override {
    answers.push_back(a.mod + ": " + std::string(text));
  }
  void street_zoom(std::int32_t z, std::string_view name) override { zooms.emplace_back(z, std::string(name)); }
};

struct ModsGlueSession : ::testing::Test {
  game::gfx::Art art;
  game::session::Session s;
  game::loop::Ui ui;
  LayerDouble layer;
  ObjId gang = 0, own = 0, rival_gang = 0, rival = 0;

  ModsGlueSession() {
    Builder b;
    gang = b.add(Class::Gang);
    rival_gang = b.add(Class::Gang);
    own = b.add(Class::Hood);
    rival = b.add(Class::Hood);
    b.own(gang, "hoods_a", own);
    b.own(rival_gang, "hoods_a", rival);
    s.world = b.world();
    s.world.gang_slots.resize(2);
    s.world.gang_slots[0].gang = gang;
    s.world.gang_slots[1].gang = rival_gang;
    s.world.game.city.width = 8;
    s.world.game.city.height = 6;
    s.world.tables.hit_table.rows = {{1, 2}, {3}, {4, 5, 6}};
    s.week = 7;
    sim::week::gang_data_mut(s.world, 0).gang_index = 2;
    auto& log = s.world.logs.logs[0].lists;
    log[0].push_back({std::nullopt, 1, own, sim::world::Pos{3, 4, 0, 0}, 5, 0});
    log[2].push_back({std::nullopt, 2, own, sim::world::Pos{-1, -1, 48, 48}, 6, 0});
  }
  // A real street view with no art over the city's blocks.
  void street() {
    if (s.world.game.city.blocks.size() == 0) s.world.game.city.blocks = test_support::tile_world(8, 6).game.city.blocks;
    test_support::open_bare_street(ui, s);
    ui.in_street = true;
  }
  void no_street() {
    ui.in_street = false;
    ui.view = {};
  }
  void ask(glue::Request r) { layer.asked.push_back({"probe", std::move(r)}); }
  void dispatch() { mods::glue::carry_out(layer, s, ui, art, 800, 600, 0, 0); }
};

// The minimap's blocks: the colour of the first gang in slot order that
// holds the block (a gang merely present does not count).
TEST_F(ModsGlueSession, SnapshotBlocksInTheColourOfTheGangHoldingThem) {
  std::vector<formats::save::city::Block> blocks(48);
  blocks[1].presence[1] = 2;
  blocks[2].presence[0] = 1;
  blocks[3].presence[0] = 2;
  blocks[3].presence[1] = 2;
  s.world.game.city.blocks = formats::save::city::Blocks(std::move(blocks));
  s.world.gang_colours = {2, 0, 0, 0, 0, 0, 0, 0};  // the first gang blue, the second red
  const glue::Snapshot snap = mods::glue::snapshot(s, ui, 800, 600);
  ASSERT_EQ(snap.blocks.size(), 48u);
  EXPECT_EQ((std::vector<std::uint8_t>(snap.blocks.begin(), snap.blocks.begin() + 4)),
            (std::vector<std::uint8_t>{0, 2, 0, 1}));
}

TEST_F(ModsGlueSession, SnapshotOfAHandMadeSession) {
  street();
  ui.plan_press = game::loop::PlanPress{1, static_cast<std::int32_t>(own), 0, 0, 0};
  const glue::Snapshot snap = mods::glue::snapshot(s, ui, 800, 600);
  EXPECT_EQ(snap.view, glue::View::street);
  EXPECT_EQ(snap.zoom, 4);
  EXPECT_EQ(snap.map_w, 8);
  EXPECT_EQ(snap.map_h, 6);
  EXPECT_EQ(snap.gang, 0);
  EXPECT_EQ(snap.cash, sim::gangs::gang_merger::cash(s.world, 0));
  EXPECT_EQ(snap.week, 8);  // counter 7: the eighth week, as the organiser names it
  EXPECT_EQ(snap.weapons, 3);
  ASSERT_TRUE(snap.focus);
  EXPECT_EQ(snap.focus->id, own);
  ASSERT_EQ(snap.focus->controls.size(), 3u);
  EXPECT_EQ(snap.focus->controls[0].name, "Cancel");
  // The rectangle stays on the map.
  EXPECT_GE(snap.rect.x, 0);
  EXPECT_GE(snap.rect.y, 0);
  EXPECT_LE(snap.rect.x + snap.rect.w, 40);
  EXPECT_LE(snap.rect.y + snap.rect.h, 30);
  // Newest first; a message without a place has none.
  ASSERT_EQ(snap.log.size(), 2u);
  EXPECT_EQ(snap.log[0].place, std::nullopt);
  EXPECT_EQ(snap.log[1].place, (std::pair<std::int32_t, std::int32_t>{3, 4}));
  // Off the street: no zoom, no focus.
  no_street();
  const glue::Snapshot off = mods::glue::snapshot(s, ui, 800, 600);
  EXPECT_EQ(off.zoom, 0);
  EXPECT_FALSE(off.focus);
  EXPECT_TRUE(off.drawables.empty());
}

// A building clicked in the street goes to the bar as the loop last read
// it; a person clicked since, or another view, shows none.
TEST_F(ModsGlueSession, SnapshotOfAClickedBuilding) {
  street();
  ui.plan_press = game::loop::PlanPress{0, 0, 0, 3, 2};
  ui.hud_building = glue::Building{3, 2, "Shop", {"Gain: $5"}};
  EXPECT_EQ(mods::glue::snapshot(s, ui, 800, 600).building, ui.hud_building);
  ui.plan_press = game::loop::PlanPress{1, static_cast<std::int32_t>(own), 0, 0, 0};
  const glue::Snapshot person = mods::glue::snapshot(s, ui, 800, 600);
  EXPECT_TRUE(person.focus);
  EXPECT_FALSE(person.building);
  ui.plan_press = game::loop::PlanPress{0, 0, 0, 3, 2};
  no_street();
  EXPECT_FALSE(mods::glue::snapshot(s, ui, 800, 600).building);
}

TEST_F(ModsGlueSession, EveryRequestIsCarriedOutOrRefused) {
  street();
  auto centred_on = [&](std::int32_t x, std::int32_t y) {
    return [&, x, y] {
      const auto st = ui.view.street.info();
      return std::pair(st.origin_x, st.origin_y) == ui.view.street.centred_origin(s, x, y);
    };
  };
  auto zoomed = [&](std::int32_t z) { return [&, z] { return ui.view.street.zoom() == z; }; };
  const std::function<bool()> none;
  struct Case {
    glue::Request request;
    std::function<bool()> done;  // what the street shows once carried out, none to check
    const char* refusal;         // "" when carried out
  };
  const Case cases[] = {
      {glue::BackupRequest{3}, none, "a backup is asked only before a save"},
      {glue::CentreView{2, 3}, centred_on(240, 336), ""},
      {glue::CentreView{40, 0}, none, "the point is off the map"},
      {glue::CentreView{0, -1}, none, "the point is off the map"},
      {glue::StreetZoom{5, 10, 20}, zoomed(5), ""},
      {glue::StreetZoom{0, 0, 0}, none, "the zoom is outside 1 to 12"},
      {glue::StreetZoom{13, 0, 0}, none, "the zoom is outside 1 to 12"},
      {glue::FocusPerson{own}, none, ""},
      {glue::FocusPerson{rival}, none, "the object is no person of the player's gang"},
      {glue::FocusPerson{gang}, none, "the object is no person of the player's gang"},
      {glue::FocusPerson{9999}, none, "the object is no person of the player's gang"},
      {glue::ControlPress{rival, 0}, none, "the object is no person of the player's gang"},
      {glue::ControlPress{own, 3}, none, "there is no such control"},
      {glue::ColumnPress{413}, [&] { return ui.view.street.column_describe().has_value(); }, ""},
      {glue::ColumnPress{419}, none, "there is no such column button"},
      {glue::Popup{"Hello", 10, 10}, none, ""},
      {glue::Popup{"", 10, 10}, none, "the popup text is empty or too long"},
      {glue::Popup{"Hello", 800, 10}, none, "the popup is off the frame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    layer.refusals.clear();
    ask(c.request);
    dispatch();
    const std::vector<std::string> refusals =
        *c.refusal ? std::vector<std::string>{std::string("probe: ") + c.refusal} : std::vector<std::string>{};
    EXPECT_EQ(layer.refusals, refusals);
    if (c.done) {
      EXPECT_TRUE(c.done());
    }
  }
  EXPECT_EQ(ui.plan_press.a, static_cast<std::int32_t>(own));
  ASSERT_TRUE(ui.plan_label);
  EXPECT_EQ(ui.plan_label->text, "Hello");
  ASSERT_EQ(layer.answers.size(), 1u);  // the column press's words
  EXPECT_EQ(layer.answers[0], "probe: " + ui.view.street.column_describe().value_or("?"));
  // The edition's street zoom is handed over at each dispatch.
  ASSERT_FALSE(layer.zooms.empty());
  const std::uint32_t z = game::shell::edition::street_zoom_now();
  EXPECT_EQ(layer.zooms.back(), (std::pair<std::int32_t, std::string>{static_cast<std::int32_t>(z),
                                                                      game::shell::edition::street_zoom_name(z)}));
  // Without a street view the view requests are refused.
  no_street();
  layer.refusals.clear();
  ask(glue::CentreView{1, 1});
  dispatch();
  EXPECT_EQ(layer.refusals, std::vector<std::string>{"probe: there is no street view"});
}

}  // namespace
