#include "game/views/street/input.hpp"

#include <gtest/gtest.h>

#include "game/gfx/art.hpp"
#include "game/views/street/street.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/map.hpp"
#include "sim/plans/street_order.hpp"
#include "sim/week/access.hpp"
#include "support/held_order.hpp"
#include "support/street_world.hpp"
#include "support/synth_install.hpp"
#include "synth/street_art.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace game::views::street;
using sim::world::object::Class;
namespace so = sim::plans::street_order;
namespace person = formats::save::objects::person;

// The synthetic installation's street art, loaded once.
const StreetArt& synth_art() {
  static const StreetArt a = [] {
    test_support::SuiteInstall in;
    auto loaded = StreetArt::load(formats::GameDir::from_root(in.path()));
    if (!loaded) std::abort();
    return std::move(*loaded);
  }();
  return a;
}

// A street of ground tiles with the player's two armed lieutenants (gang
// number 2, each leading himself), a rival hood, two civilians (the second known to the player's gang) and a
// building, drawn once at 1:1 in a 640 x 480 window at (4, 22).
struct Press : ::testing::Test {
  sim::world::World w = test_support::tile_world(4, 4);
  sim::people::PeopleRun run;
  game::gfx::Art art;
  Street s = Street::with_art(synth_art(), w, 640, 480);
  Orders o = Orders::make(art);
  std::optional<sim::world::map::Map> map;
  std::uint16_t serial = 100;
  ObjId gang = 0, a = 0, b = 0, rival = 0, stranger = 0, known = 0;

  Press() {
    auto g = world_fx::obj(Class::Gang);
    gang = w.add_object(Class::Gang, std::move(g.data));
    w.gang_slots.resize(1);
    w.gang_slots[0].gang = gang;
    sim::week::gang_data_mut(w, 0).gang_index = 2;
    a = hood(8, 10, 2, Class::Lieutenant);
    b = hood(12, 10, 2, Class::Lieutenant);
    rival = hood(10, 12, 1);
    stranger = test_support::put(w, Class::Civilian, 20, 10, 8);
    known = test_support::put(w, Class::Civilian, 20, 11, 11);
    // Ground of the synthetic street look everywhere, a house at (14, 9).
    for (std::int32_t y = 0; y < 20; ++y)
      for (std::int32_t x = 0; x < 20; ++x) test_support::tile_at(w, x, y).base.path_words = {synth::street_art::STREET + 9};
    w.obj_mut(known).data.actor()->bits_24.v[8] = 1 << 2;  // gang 2's tip-off bit
    test_support::tile_at(w, 14, 9).kind = 1;             // a building
    test_support::tile_at(w, 14, 9).body = formats::save::city::body::Kind1{};
    test_support::tile_at(w, 14, 9).base.path_words = {synth::street_art::HOUSE};
    map = sim::world::map::Map::from_world(w);
    run.tables.map = &*map;
    run.route_counter = &serial;
    s.area_x = 4, s.area_y = 22;
    s.view.centre_on(10 * 96 + 48, 10 * 96 + 48, w);
    draw();
  }
  ObjId hood(std::int16_t x, std::int16_t y, std::uint32_t number, Class c = Class::Hood) {
    const auto id = test_support::put(w, c, c == Class::Hood ? 29 : 31, x, y);
    w.obj_mut(id).data.part<person::HoodBase>()->flags = number;
    w.obj_mut(id).data.part<person::Hood>()->weapon = 1;
    return id;
  }
  std::optional<so::Order> head(ObjId p) const { return test_support::held_order(run, w, p); }
  std::optional<ObjId> target(ObjId p) const { return test_support::route_target(w, p); }
  void draw() {
    game::gfx::Frame f(648, 502);
    s.render(f, art, w);
  }
  // The window point in the middle of the person's drawn box.
  std::pair<std::int32_t, std::int32_t> at(ObjId p) const {
    for (const auto& r : s.canvas.rects) {
      const Item& i = s.last.items[r.pick - 1];
      if (i.kind == 0 && s.last.objects.items[i.drawable].thing == Thing::obj(p))
        return s.to_screen((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
    }
    ADD_FAILURE() << "person " << p << " not drawn";
    return {0, 0};
  }
  // The window point showing the middle of a tile.
  std::pair<std::int32_t, std::int32_t> tile(std::int32_t x, std::int32_t y) const {
    const std::int32_t a = x * 96 + 48, b = y * 96 + 48;
    return s.to_screen(a + b - s.view.x, (b - a) / 2 - s.view.y - 48);
  }
  Click press(std::pair<std::int32_t, std::int32_t> p, bool dbl = false, bool ctrl = false) {
    const PressCtx ctx{o, w, run, s, art};
    Click c = map_click(ctx, p.first, p.second, ctrl, dbl, now);
    o.fresh_press = true;  // the release
    o.press_used = false;
    return c;
  }
  std::uint64_t now = 1000;
};

TEST_F(Press, FollowsThePrecedenceOfTheStreetsPresses) {
  // An own gangster: selected alone, the column opens at the press, and his
  // balloon shows.
  const auto pa = at(a);
  EXPECT_EQ(press(pa), (Click{Click::Order{Act{Act::Selection{a, 1}}}}));
  EXPECT_EQ(o.selected, (std::vector<ObjId>{a}));
  EXPECT_TRUE(o.column.shown());
  EXPECT_EQ(o.balloons.list.size(), 1u);
  EXPECT_EQ(press(at(b), false, true), (Click{Click::Order{Act{Act::Selection{b, 1}}}}));
  EXPECT_EQ(o.selected, (std::vector<ObjId>{a, b}));
  // The column's button wins over anything under it.
  const std::pair<std::int32_t, std::int32_t> kill{o.column.x + 10, o.column.y + 10};
  EXPECT_EQ(press(kill), (Click{Click::Order{Act{Act::Button{413}}}}));
  // A single press on a rival only names him; a double press gives the kill.
  EXPECT_EQ(press(at(rival)), (Click{Click::NameShown{rival}}));
  const Click k = press(at(rival), true);
  ASSERT_TRUE(std::holds_alternative<Click::Order>(k.v));
  EXPECT_EQ(describe(std::get<Click::Order>(k.v).act), "Kill order given to 2 squad(s)");
  for (ObjId l : {a, b}) {
    ASSERT_TRUE(head(l));
    EXPECT_EQ(head(l)->order_type, so::ORDER_KILL);
    EXPECT_EQ(target(l), rival);
  }
  EXPECT_FALSE(o.column.shown());
  // A civilian the gang does not know is refused with the not-valid sound;
  // one it knows takes the order.
  o.toggle(w, a);
  o.column.open_at(0, 0, 4, 22, 640, 480);
  o.column.mode = 0;
  EXPECT_EQ(press(at(stranger), true), (Click{Click::Refused{}}));
  EXPECT_TRUE(o.not_valid);
  const Click kk = press(at(known), true);
  EXPECT_TRUE(std::holds_alternative<Click::Order>(kk.v));
  EXPECT_EQ(target(a), known);
  EXPECT_EQ(target(b), rival);
}

TEST_F(Press, GoToPlacesLabelsAndTheMapsEdge) {
  o.toggle(w, a);
  o.column.open_at(0, 0, 4, 22, 640, 480);
  o.column.mode = 3;
  // A named location shows its label instead of taking the order.
  const Click l = press(tile(14, 9));
  EXPECT_EQ(l, (Click{Click::LabelShown{14, 9}}));
  ASSERT_TRUE(o.balloons.label);
  EXPECT_FALSE(head(a));
  // A plain street tile: the order goes to that exact place.
  const Click g = press(tile(9, 9));
  ASSERT_TRUE(std::holds_alternative<Click::Order>(g.v)) << g.v.index();
  ASSERT_TRUE(head(a));
  EXPECT_EQ(head(a)->order_type, 0);
  EXPECT_EQ(head(a)->pos_14.x, 9);
  EXPECT_EQ(head(a)->pos_14.y, 9);
  const std::uint16_t given = w.order_serial;
  EXPECT_FALSE(o.column.shown());
  EXPECT_EQ(o.column.mode, NO_MODE);
  // Beyond the map's edge nothing happens.
  o.toggle(w, a);
  o.column.open_at(0, 0, 4, 22, 640, 480);
  o.column.mode = 3;
  s.view.centre_on(0, 0, w);
  draw();
  EXPECT_EQ(press({600, 40}), (Click{}));  // north of the map's top corner
  EXPECT_EQ(w.order_serial, given);
}

TEST_F(Press, LabelsBalloonsAndHeldPresses) {
  // A label opens its building with a fresh press only.
  EXPECT_EQ(press(tile(14, 9)), (Click{Click::LabelShown{14, 9}}));
  game::gfx::Frame f(648, 502);
  o.balloons.draw(f, art, w, s, now);
  const auto& r = o.balloons.label->window_rect;
  const std::pair<std::int32_t, std::int32_t> in_label{r[0] + 1, r[1] + 1};
  o.fresh_press = false;
  const PressCtx ctx{o, w, run, s, art};
  EXPECT_FALSE(std::holds_alternative<Click::OpenBuilding>(map_click(ctx, in_label.first, in_label.second, false, false, now).v));
  o.fresh_press = true;
  EXPECT_EQ(press(in_label), (Click{Click::OpenBuilding{14, 9}}));
  EXPECT_FALSE(o.balloons.label);
  // A press that selected a gangster is used: holding it does nothing more.
  const auto pa = at(a);
  EXPECT_EQ(map_click(ctx, pa.first, pa.second, false, false, now), (Click{Click::Order{Act{Act::Selection{a, 1}}}}));
  EXPECT_TRUE(o.press_used);
  EXPECT_EQ(map_hold(ctx, pa.first, pa.second, false, now), Click{});
  // A double press on the only selected gangster deselects him, hides the
  // column and opens him.
  o.press_used = false;
  o.fresh_press = true;
  o.clicks = DoubleClick{};
  EXPECT_EQ(press(pa, true), (Click{Click::OpenPerson{a}}));
  EXPECT_TRUE(o.selected.empty());
  EXPECT_FALSE(o.column.shown());
}

TEST_F(Press, LieutenantKeysCycleTheCrew) {
  // Lieutenant 0 of the gang, on an order, with a crew of two.
  auto lt = world_fx::obj(Class::Lieutenant);
  const auto l = w.add_object(Class::Lieutenant, std::move(lt.data), sim::world::object::Owner{gang, "t1f_a"});
  w.obj_mut(gang).children.push_back({"t1f_a", {l}});
  w.obj_mut(l).children.push_back({"type1c", {a, b}});
  w.obj_mut(l).data.part<person::Person>()->route.emplace();
  w.obj_mut(l).data.entity()->pos = {5, 5, 48, 48};
  std::vector<ObjId> seen;
  for (int i = 0; i < 4; ++i) seen.push_back(*lt_key(o, w, s, art, 0, now));
  EXPECT_EQ(seen, (std::vector<ObjId>{l, a, b, l}));
  EXPECT_EQ(o.balloons.list.size(), 4u);
  EXPECT_EQ(s.view.centre_world(), (std::pair{5 * 96 + 48, 5 * 96 + 48}));
  EXPECT_FALSE(lt_key(o, w, s, art, 1, now));
}

}  // namespace
