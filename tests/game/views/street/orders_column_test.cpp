/*
 * Takes the street's order column from the mouse down to the orders people hold. The fixture
 * builds a gang and a few people; tests select with toggle, press a button with press_column, hand
 * over a target or place with give, then read marks, held orders and route targets back from the
 * world. Placement, wording and double-click timing are checked apart from that path.
 */
#include "game/views/street/orders_column.hpp"

#include <gtest/gtest.h>

#include "game/gfx/art.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/map.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/plans/street_order.hpp"
#include "sim/week/access.hpp"
#include "support/held_order.hpp"
#include "support/street_world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace game::views::street;
using sim::world::object::Class;
namespace so = sim::plans::street_order;
namespace person = formats::save::objects::person;

// The player's gang (number 2) with two armed lieutenants, a hood, a rival
// and a civilian; the lieutenants lead themselves, so each one given an
// order forms his own squad.
struct Column_ : ::testing::Test {
  sim::world::World w = test_support::tile_world(4, 4);
  sim::people::PeopleRun run;
  std::optional<sim::world::map::Map> map;
  std::uint16_t serial = 100;
  Orders o = Orders::make(game::gfx::Art{});
  ObjId gang = 0, a = 0, b = 0, c = 0, rival = 0, civ = 0;

  // The order matters: the gang must be in its slot before gang_data_mut reaches it through slot
  // 0, and the map is built once everybody is placed. run keeps pointers to map and serial, so
  // both must stay where they are while run is used.
  Column_() {
    auto g = world_fx::obj(Class::Gang);
    gang = w.add_object(Class::Gang, std::move(g.data));
    w.gang_slots.resize(1);
    w.gang_slots[0].gang = gang;
    sim::week::gang_data_mut(w, 0).gang_index = 2;
    for (ObjId* id : {&a, &b, &c, &rival}) {
      *id = id == &a || id == &b ? test_support::put(w, Class::Lieutenant, 31, 3, 3)
                                 : test_support::put(w, Class::Hood, 29, 3, 3);
      w.obj_mut(*id).data.part<person::HoodBase>()->flags = id == &rival ? 1 : 2;
    }
    for (ObjId id : {a, b}) w.obj_mut(id).data.part<person::Hood>()->weapon = 1;
    civ = test_support::put(w, Class::Civilian, 20, 5, 6, 10, 20);
    map = sim::world::map::Map::from_world(w);
    run.tables.map = &*map;
    run.route_counter = &serial;
  }
  // Keeps bits 12 to 16 (0x1F000) and drops the rest: flags of 0x1002 give 0x1000, so neither the
  // gang number nor the 0x80 flag disturbs a comparison.
  std::uint32_t mark(ObjId p) const { return w.obj(p).data.part<person::HoodBase>()->flags & (31u << 12); }
  std::optional<so::Order> head(ObjId p) const { return test_support::held_order(run, w, p); }
  std::optional<ObjId> target(ObjId p) const { return test_support::route_target(w, p); }
};

TEST_F(Column_, StartsHiddenAndHitsItsButtons) {
  EXPECT_FALSE(o.column.shown());
  EXPECT_EQ(o.column.w, 30);
  EXPECT_EQ(o.column.h, 140);
  EXPECT_EQ(o.column.mode, NO_MODE);
  EXPECT_FALSE(o.column.hit(10, 10, false));
  o.column.open_at(100, 50, 0, 0, 640, 480);
  EXPECT_EQ(o.column.x, 100);
  struct Case {
    std::int32_t x, y;
    std::optional<std::int32_t> button;
  };
  // Opened at (100, 50), the buttons take x 104 to 126 and start at y 54, each 22 high. So y 75 is
  // still 413, 76 is 414, and 185 is the last row of 418 (54 + 6 x 22 = 186).
  for (const Case k : {Case{104, 54, 413}, {126, 54, 413}, {127, 54, std::nullopt}, {103, 54, std::nullopt},
                       {110, 53, std::nullopt}, {110, 75, 413}, {110, 76, 414}, {110, 185, 418},
                       {110, 186, std::nullopt}})
    EXPECT_EQ(o.column.hit(k.x, k.y, false), k.button) << k.x << "," << k.y;
  EXPECT_EQ(o.column.tooltip(110, 80), (std::array<std::int32_t, 3>{51, 134, 76}));
  // Near the area's end the column moves in; left of it, to its start.
  o.column.open_at(630, 470, 0, 0, 640, 480);
  EXPECT_EQ(o.column.x, 610);
  EXPECT_EQ(o.column.y, 340);
  o.column.open_at(-5, -5, 4, 22, 640, 480);
  EXPECT_EQ(o.column.x, 4);
  EXPECT_EQ(o.column.y, 22);
}

TEST_F(Column_, TheBottomHudTakesTheColumnsPlace) {
  o.column.open_at(100, 50, 0, 0, 640, 480);
  EXPECT_EQ(o.column.hit(110, 60, false), 413);
  EXPECT_FALSE(o.column.hit(110, 60, true));  // docked in the bottom HUD's bar
  EXPECT_TRUE(o.column.tooltip(110, 60));
  const auto [ox, oy] = docked_origin(800, 600);
  EXPECT_EQ(ox, 474);
  EXPECT_EQ(oy, 574);
  // Docked, the buttons lie side by side, 22 wide: 45 falls in the third, which starts at 44, and
  // 132 = 6 x 22 is the first point past the last.
  EXPECT_EQ(o.column.docked_tooltip(ox + 45, oy + 3, 800, 600), (std::array<std::int32_t, 3>{52, ox + 44, oy}));
  EXPECT_FALSE(o.column.docked_tooltip(ox + 132, oy, 800, 600));
}

TEST_F(Column_, SelectionMarksAndTheButtons) {
  EXPECT_EQ(o.toggle(w, a), 1);
  EXPECT_EQ(mark(a), 0x1000u);
  EXPECT_EQ(o.toggle(w, a), 0);
  EXPECT_EQ(mark(a), 0u);
  EXPECT_EQ(o.toggle(w, civ), 2);
  o.toggle(w, a);
  o.column.open_at(0, 0, 0, 0, 640, 480);
  EXPECT_EQ(describe(press_column(o, w, run, 413)), "Kill: pick a target");
  press_column(o, w, run, 414);
  EXPECT_EQ(o.column.states, (std::array<std::uint8_t, 6>{0, 1, 0, 0, 0, 0}));
  const Act cancel = press_column(o, w, run, 418);
  EXPECT_EQ(describe(cancel), "Cancelled");
  EXPECT_FALSE(o.column.shown());
  EXPECT_TRUE(o.selected.empty());
  EXPECT_EQ(mark(a), 0u);
  EXPECT_EQ(describe(Act{Act::Button{412}}), "");
  EXPECT_EQ(describe(Act{Act::Selection{a, 1}}), "Hood selected (Ctrl adds more)");
  EXPECT_EQ(describe(Act{Act::Selection{a, 0}}), "Hood deselected");
}

TEST(ColumnWords, GivenOrdersByKind) {
  const std::pair<std::uint8_t, const char*> words[] = {
      {24, "Assault"}, {26, "Kill"}, {29, "Tail"}, {0, "Go to / Flee"}, {25, "Go to / Flee"}, {200, "Go to / Flee"}};
  for (const auto& [kind, word] : words) {
    // The first list holds those who got the order, the second those turned away for want of a
    // gun; with the first empty the text reports the refusal. Kinds 25 and 200 fall back to the
    // words of kind 0.
    EXPECT_EQ(describe(Act{Act::Given{{1}, {}, kind}}), std::string(word) + " order given to 1 squad(s)") << int{kind};
    EXPECT_EQ(describe(Act{Act::Given{{}, {2}, kind}}), std::string(word) + ": no gun") << int{kind};
  }
}

TEST_F(Column_, EachButtonGivesItsOrderThroughThePlanStore) {
  struct Case {
    std::int32_t button;
    std::uint8_t kind;
    bool target;
  };
  for (const Case k : {Case{413, 26, true}, {414, 24, true}, {415, 29, true}, {416, 0, false}, {417, 0, false}}) {
    o.toggle(w, a);
    o.toggle(w, b);
    const std::uint16_t serial_before = w.order_serial;
    // For 417 the press itself hands on the order. The others still need a target or a place,
    // which give supplies together with the button's index: 415 - 413 = 2 for Tail.
    Act got = press_column(o, w, run, k.button);
    if (k.button == 416) got = give(w, run, o, 3, std::nullopt, sim::world::Pos{6, 7, 10, 20});
    else if (k.target) got = give(w, run, o, std::uint8_t(k.button - 413), rival, std::nullopt);
    ASSERT_TRUE(std::holds_alternative<Act::Given>(got.v)) << k.button;
    EXPECT_EQ(std::get<Act::Given>(got.v).given, (std::vector<ObjId>{a, b})) << k.button;
    // One serial covers the whole order: both squads hold the number from before the call, and the
    // counter moves by one, not two.
    EXPECT_EQ(w.order_serial, serial_before + 1);
    for (ObjId l : {a, b}) {
      const auto h = head(l);
      ASSERT_TRUE(h) << k.button;
      EXPECT_EQ(h->order_id, static_cast<std::int16_t>(serial_before)) << k.button;
      EXPECT_EQ(h->order_type, k.kind);
      // The leader's copy carries the given flag (1) besides the column's.
      EXPECT_EQ(sim::world::order_flags::get(*h), k.button == 417 ? 32u | 274 | 1 : 32u | 2 | 1) << k.button;
      // Go-to and Flee leave no route target, although the round before set one on the same men.
      EXPECT_EQ(target(l), k.target ? std::optional<ObjId>(rival) : std::nullopt);
      if (k.target) {
        EXPECT_EQ(h->pos_14.x, 3);  // the target's place
      }
      if (k.button == 416) {
        EXPECT_EQ(h->pos_14.x, 6);
        EXPECT_EQ(h->pos_14.sy, 20);
      }
    }
    EXPECT_TRUE(o.selected.empty());
  }
}

TEST_F(Column_, OutcomesAndPeopleOutOfPlay) {
  // No selection, Flee: nothing to hand on.
  EXPECT_EQ(describe(press_column(o, w, run, 417)), "No hood selected");
  EXPECT_FALSE(head(a));
  EXPECT_FALSE(head(b));
  // Only unarmed people for a kill.
  w.obj_mut(a).data.part<person::Hood>()->weapon = 0;
  o.toggle(w, a);
  EXPECT_EQ(describe(give(w, run, o, 0, rival, std::nullopt)), "Kill: no gun");
  EXPECT_FALSE(head(a));
  // The refused kill has emptied the selection: were a still in it, this toggle would take him out
  // and only b's squad would get the order. Assault reaches a although his weapon is 0.
  o.toggle(w, a);
  o.toggle(w, b);
  EXPECT_EQ(describe(give(w, run, o, 1, rival, std::nullopt)), "Assault order given to 2 squad(s)");
  EXPECT_EQ(head(a)->order_type, 24);
  EXPECT_EQ(head(b)->order_type, 24);
  // Without a target a person order hands nothing on.
  const std::uint16_t serial_before = w.order_serial;
  o.toggle(w, a);
  // The same words as for an empty selection, though a is selected. He stays selected, so the Flee
  // below reaches him without another toggle.
  EXPECT_EQ(describe(give(w, run, o, 2, std::nullopt, std::nullopt)), "No hood selected");
  EXPECT_EQ(w.order_serial, serial_before);
  EXPECT_EQ(head(a)->order_type, 24);
  // A selected man who goes out of play is dropped and his mark cleared.
  o.toggle(w, b);
  w.obj_mut(b).data.part<person::HoodBase>()->flags |= 0x80;
  const Act flee = give(w, run, o, 4, std::nullopt, std::nullopt);
  EXPECT_EQ(mark(b), 0u);
  EXPECT_EQ(std::get<Act::Given>(flee.v).given, (std::vector<ObjId>{a}));
  EXPECT_EQ(head(a)->order_type, 0);
  EXPECT_EQ(head(b)->order_type, 24);
}

TEST(StreetDoubleClick, TimesPressesByTheLastRelease) {
  DoubleClick d;
  EXPECT_FALSE(d.press(1000));
  d.release(1010);
  EXPECT_TRUE(d.press(1400));  // within 500 ms of the release
  d.release(1450);             // before 4 x 500 ms after the double click: still armed
  // The release at 1450 comes before 1400 + 2000 = 3400, so this press is no second double click
  // though only 50 ms have passed. The release at 3500 is late enough, but the press at 4100
  // follows it by 600 ms.
  EXPECT_FALSE(d.press(1500));
  d.release(3500);
  EXPECT_FALSE(d.press(4100));
}

}  // namespace
