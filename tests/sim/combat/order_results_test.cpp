/*
 * Files a gangster's orders in the game report and compares the entries with known results.
 * street() builds the small world, order() the order to be filed and working() the person who
 * carries it. report_result_items files one order with a result code and items, while
 * report_orders goes through a person's orders. A first filing appends an entry and a link to the
 * target; a repeat of the same order goes to the entry already there. The tests read entries back
 * through result_of() and follow order_serial. Object numbers 0 to 3 are positions in the world
 * that street() lists.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "sim/combat/gangster_die.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::combat::gangster_die;
using sim::world::object::Class;
namespace report = formats::save::report;
namespace flags = sim::world::order_flags;
namespace person = formats::save::objects::person;

constexpr std::uint32_t GRID = 0x51;

// 0 a gangster of gang 2 at (300, -3) whose employer is 1, current order
// target 2 and queued order 1 target 3; 1 his gang; 2, 3 targets.
sim::world::World street() {
  auto g = world_fx::obj(Class::Gangster, 77);
  g.data.actor()->base.pos = {300, -3, 48, 48};
  auto* hb = g.data.part<person::HoodBase>();
  hb->flags = 2;
  hb->routes.resize(2);
  hb->routes[0].head.order_id = 40;
  // Type 16 sets order 40 apart from order 41: report_orders passes over 40 and files 41.
  hb->routes[0].head.order_type = 16;
  hb->routes[1].head.order_id = 41;
  for (auto& r : hb->routes) flags::set(r.head, flags::PLANNED);
  g.links = {world_fx::link("+0x74", world_fx::To{1}), world_fx::link("route.+0x1C", world_fx::To{2}),
             world_fx::link("routes_88.+0x1C", world_fx::To{3}, {1, 0, 0})};
  auto w = world_fx::world_of({g, world_fx::obj(Class::Gang, 78), world_fx::obj(Class::Civilian, 79),
                               world_fx::obj(Class::Civilian, 80)});
  // Equal to the gang set in hb->flags, so the gangster starts as the player's own man.
  w.player_gang = 2;
  w.tables.crime_types.resize(30);
  // Row 5 is the default type of order(). The two bytes differ so that b_13 of a filed entry shows
  // which one was taken.
  w.tables.crime_types[5].byte7 = 70;
  w.tables.crime_types[5].byte8 = 80;
  return w;
}

person::RouteHead order(std::uint16_t program_flags, std::uint8_t type = 5) {
  person::RouteHead h;
  flags::set(h, program_flags);
  h.order_id = 33;
  h.order_type = type;
  h.men = 2;
  h.pos_14 = {7, 8, 1, 2};
  h.grid_28 = {GRID, 1, formats::save::objects::GridBytes({0x01, 0x10})};
  h.grid_38 = {9, 1, formats::save::objects::GridBytes({0x02})};
  return h;
}

// Puts the given head on the loaded Person and leaves w as it was. The dereference relies on
// object 0 being a person, as it is in street().
sim::world::Person working(const sim::world::World& w, std::optional<person::RouteHead> head) {
  auto p = sim::world::Person::load(w, 0);
  p->head = std::move(head);
  return *p;
}

// The first four bytes hold the id and the fifth the tag; the rest stay zero, so whole items can
// be compared with ==.
report::Item item(std::uint32_t id, std::uint8_t tag) {
  report::Item i{};
  std::memcpy(i.data(), &id, 4);
  i[4] = tag;
  return i;
}

// Both at() and std::get throw, so a missing entry or one of another alternative fails the test at
// once.
const report::WithObject& result_of(const sim::world::World& w, std::size_t i) {
  return std::get<report::WithObject>(w.game.report.entries.at(i).data);
}

TEST(OrderResults, OnlyPlannedOrdersOfAnEmployedPersonAreFiled) {
  struct Case {
    const char* name;
    std::uint16_t flags;
    bool dead_employer;
    std::size_t entries;
  };
  // REPEAT alone does not count as planned. The employer is object 1, reached through the
  // gangster's first link, so marking 1 dead stops a filing that would otherwise go through.
  for (const Case& c : {Case{"planned", flags::PLANNED, false, 1}, Case{"unplanned", flags::REPEAT, false, 0},
                        Case{"employer dead", flags::PLANNED, true, 0}}) {
    auto w = street();
    if (c.dead_employer) w.dead.insert(1);
    const auto h = order(c.flags);
    std::vector<report::Item> items;
    report_result_items(w, h, 3, working(w, h), items);
    EXPECT_EQ(w.game.report.entries.size(), c.entries) << c.name;
    // order_serial starts at 0 and moves by one per filing, so a refused order must leave it alone
    // too.
    EXPECT_EQ(w.order_serial, c.entries) << c.name;
  }
}

TEST(OrderResults, NewEntryCopiesTheHeadAndLinksTheTarget) {
  struct Case {
    std::uint8_t player;
    std::uint16_t flags;
    std::uint32_t kind;
    std::uint8_t f_12;
  };
  // The first case is the player's own gangster: kind 0 and byte7. In the second the player has
  // another gang: kind 7 and byte8.
  for (const Case& c : {Case{2, flags::PLANNED, 0, 70}, Case{1, flags::PLANNED | flags::REPEAT, 7, 80}}) {
    auto w = street();
    w.player_gang = c.player;
    const auto h = order(c.flags);
    std::vector<report::Item> items = {item(5, 1)};
    report_result_items(w, h, 3, working(w, h), items);
    const auto& e = w.game.report.entries.at(0);
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.v_04, 77u);
    const auto& r = result_of(w, 0);
    EXPECT_EQ(r.value, 3u);
    EXPECT_EQ(r.items, items);
    EXPECT_EQ(r.pos_a.v, 300);
    // y is kept in one byte: -3 becomes 256 - 3 = 253 = 0xFD, while x = 300 is stored whole.
    EXPECT_EQ(r.pos_b.v, 0xFD);
    EXPECT_EQ(r.object.order_id, 33);
    EXPECT_EQ(r.object.order_type, 5);
    EXPECT_EQ(r.object.b_13, c.f_12);
    // Filing adds DONE, and the entry holds the flags in stored form, split into a low and a high
    // byte.
    EXPECT_EQ(std::uint16_t(r.object.flags_lo | r.object.flags_hi << 8), flags::to_stored(c.flags | flags::DONE));
    EXPECT_EQ(r.object.bitmaps[0].w, GRID);
    EXPECT_EQ(r.object.bitmaps[0].data, (std::vector<std::uint8_t>{0x01, 0x10}));
    EXPECT_EQ(r.object.rec_a.a, 7);
    EXPECT_EQ(r.object.rec_a.d, 2);
    ASSERT_EQ(w.game_links.links().size(), 1u);
    // Target 2 comes from the person's current order link, since h is also the head that working()
    // gave him.
    EXPECT_EQ(w.game_links.links()[0], world_fx::link("report.object", world_fx::To{2}));
  }
}

TEST(OrderResults, RefilingMergesCodesItemsGridsAndCounts) {
  struct Case {
    std::uint32_t first, then, kept;
  };
  // A later code does not simply win: 3 replaces 0 and 1 but not 5, and 1 does not replace 0.
  for (const Case& c : {Case{0, 1, 0}, Case{0, 3, 3}, Case{1, 3, 3}, Case{5, 3, 5}}) {
    auto w = street();
    auto h = order(flags::PLANNED);
    std::vector<report::Item> first = {item(5, 1), item(6, 1)};
    report_result_items(w, h, c.first, working(w, h), first);
    h.grid_28 = {GRID, 1, formats::save::objects::GridBytes({0x80, 0x01, 0xFF})};
    h.grid_38 = {9, 1, formats::save::objects::GridBytes({0x40})};
    std::vector<report::Item> then = {item(6, 2), item(7, 2), item(7, 3)};
    report_result_items(w, h, c.then, working(w, h), then);
    ASSERT_EQ(w.game.report.entries.size(), 1u);
    const auto& r = result_of(w, 0);
    EXPECT_EQ(r.value, c.kept) << c.first << " then " << c.then;
    // Items merge by id. 6 is already filed, so its old tag 1 stays; 7 comes twice in the new list
    // and its first tag, 2, is kept.
    EXPECT_EQ(r.items, (std::vector<report::Item>{item(5, 1), item(6, 1), item(7, 2)}));
    // The caller's list is changed as well: it loses the id that was already in the entry but
    // keeps its own repeat of 7.
    EXPECT_EQ(then, (std::vector<report::Item>{item(7, 2), item(7, 3)}));
    // Grids are ORed byte by byte over the length already filed: 01|80 = 81 and 10|01 = 11, and
    // the extra FF is dropped.
    EXPECT_EQ(r.object.bitmaps[0].data, (std::vector<std::uint8_t>{0x81, 0x11}));
    EXPECT_EQ(r.object.bitmaps[1].data, (std::vector<std::uint8_t>{0x42}));
    EXPECT_EQ(r.object.men, 4);
    // A merge counts as a filing, so the serial reaches 2 with a single entry.
    EXPECT_EQ(w.order_serial, 2);
  }
}

TEST(OrderResults, FirstMatchingEntryDecidesEvenWithAnotherGrid) {
  auto w = street();
  auto h = order(flags::PLANNED);
  std::vector<report::Item> none;
  h.grid_28.w = 0x99;
  report_result_items(w, h, 3, working(w, h), none);
  h.grid_28.w = GRID;
  report_result_items(w, h, 3, working(w, h), none);
  ASSERT_EQ(w.game.report.entries.size(), 1u);
  // The order finds its entry despite the other grid word, but nothing is merged: men stays 2
  // instead of 4, and no second entry is added. The serial still moves.
  EXPECT_EQ(result_of(w, 0).object.men, 2);
  EXPECT_EQ(w.order_serial, 2);
}

TEST(OrderResults, PersonsOrdersSkipReturnToBaseAndCreditTheCounter) {
  auto w = street();
  // A start value other than 0 shows that report_orders puts the serial back; the two filings are
  // credited to counter instead.
  w.order_serial = 500;
  std::uint16_t counter = 0xFFFF;
  report_orders(w, counter, working(w, order(flags::PLANNED)), 4);
  ASSERT_EQ(w.game.report.entries.size(), 2u);
  EXPECT_EQ(result_of(w, 0).object.order_id, 33);
  EXPECT_EQ(result_of(w, 1).object.order_id, 41);
  EXPECT_EQ(result_of(w, 1).value, 4u);
  EXPECT_EQ(counter, 1);  // two filings, wrapped
  EXPECT_EQ(w.order_serial, 500);
  // The leading 1 is the index of the report entry, and target 3 is the one linked to queued order
  // 41.
  EXPECT_EQ(w.game_links.links().at(1), world_fx::link("report.object", world_fx::To{3}, {1, 0, 0}));
}

TEST(OrderResults, OrderTargetByList) {
  auto w = street();
  auto& lt_obj = w.obj_mut(3);
  lt_obj = world_fx::obj(Class::Lieutenant, 81);
  auto* lt = lt_obj.data.get<Class::Lieutenant>();
  lt->plans_b.resize(2);
  lt->plans_b[1].head.order_id = 60;
  lt_obj.links = {world_fx::link("plans_b.head", world_fx::To{2}, {1, 0, 0})};
  // Target 2 is shared by the gangster's current order and the lieutenant's plan, so one death
  // tests both paths.
  w.dead.insert(2);
  const auto current = order(flags::PLANNED);
  const auto queued = w.obj(0).data.part<person::HoodBase>()->routes[1].head;
  person::RouteHead plan;
  // The id alone is enough to find the plan; the rest of the head stays at its defaults.
  plan.order_id = 60;
  struct Case {
    const char* name;
    sim::world::ObjId who;
    person::RouteHead head;
    std::optional<sim::world::ObjId> target;
  };
  // A dead target is dropped for the current order but still returned for a lieutenant's plan. Id
  // 60 asked of the gangster matches none of his orders and gives no target.
  for (const Case& c : {Case{"current, dead target", 0, current, std::nullopt}, Case{"queued", 0, queued, 3},
                        Case{"lieutenant's plan, dead target", 3, plan, 2}, Case{"unknown", 0, plan, std::nullopt}}) {
    auto p = *sim::world::Person::load(w, c.who);
    p.head = current;
    EXPECT_EQ(order_target(w, p, c.head), c.target) << c.name;
  }
}

// A planned attack is filed and marks its target: a failed attack on a
// building marks the tile at the order's spot, a failed hit marks the
// person it named; other orders and unplanned ones mark nothing.
TEST(OrderResults, AttacksMarkTheirTarget) {
  struct Case {
    std::uint8_t type;
    std::uint16_t flags;
    bool building, person;  // marked
  };
  // Types 20 and 29 lie just outside 21 and 28, so they would show a range taken too wide.
  for (const Case& c : {Case{21, flags::PLANNED, true, false}, Case{28, flags::PLANNED, true, false},
                        Case{24, flags::PLANNED, false, true}, Case{20, flags::PLANNED, false, false},
                        Case{29, flags::PLANNED, false, false}, Case{24, 0, false, false}}) {
    auto w = street();
    // The order's spot (7, 8) holds a building; target 2 is a hood of the street.
    w.game.city = city_fx::city_of(2, 2, 10, formats::save::city::body::Kind10{}).game.city;
    // The marks are read from HoodBase below, so a Hood takes the place of the Civilian from
    // street().
    w.obj_mut(2) = world_fx::obj(Class::Hood, 79);
    w.obj_mut(2).data.entity()->kind = 28;
    const auto h = order(c.flags, c.type);
    std::vector<report::Item> none;
    report_result_items(w, h, 0, working(w, h), none);
    // Planned orders that mark nothing must still be filed, which tells them apart from the
    // unplanned one.
    EXPECT_EQ(w.game.report.entries.size(), c.flags != 0 ? 1u : 0u) << int{c.type};
    const auto* b = sim::economy::buildings::building_of(city_fx::tile(w, 7, 8).body);
    EXPECT_EQ(b->attack_marks, c.building ? 1 : 0) << int{c.type};
    EXPECT_EQ(w.obj(2).data.part<person::HoodBase>()->attack_marks, c.person ? 1 : 0) << int{c.type};
  }
}

}  // namespace
