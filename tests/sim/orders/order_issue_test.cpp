/*
 * Covers the path of an order from the player's choice to a lieutenant's plans: which targets an
 * order type accepts, the card built from a target, and giving, confirming or cancelling that
 * card. The lawyer's separate job list is tested first. Target tests ask a generated city about
 * clicks and nearest candidates. The giving tests share a fixture holding a world, its ids and a
 * running plan serial, and compare the plans and bomb stocks before and after. Orders that fail
 * their check must leave no plan behind.
 */
#include "sim/orders/order_issue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.hpp"
#include "formats/tables/exe.hpp"
#include "sim/plans/areas.hpp"
#include "sim/plans/store.hpp"
#include "sim/plans/plans_fx.hpp"

namespace {

using namespace sim::orders::order_issue;
using plans_fx::Class;
using plans_fx::ObjData;
using plans_fx::ObjId;
using plans_fx::Owner;
using plans_fx::World;
namespace p = formats::save::objects::person;

TEST(LawyerType, CrimeTypesToOrderTypes) {
  // Crime types 25 to 30 each have an order type of their own; 24 and 31 lie just outside that
  // range and give 0.
  const std::pair<std::uint8_t, std::uint8_t> cases[] = {{25, 41}, {26, 38}, {27, 39}, {28, 40},
                                                         {29, 43}, {30, 42}, {24, 0},  {31, 0}};
  for (const auto& [crime, order] : cases) EXPECT_EQ(lawyer_type(crime), order) << int{crime};
}

TEST(LawyerJobList, GiveFlagsDuplicatesAndRemoveRenumbersTheLinks) {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  const ObjId lawyer = w.add_object(Class::Lawyer, ObjData(p::Type1B{}), Owner{ids.gang, "t1b"});
  // The next job takes the current serial as its id, so three jobs given from 4 on are numbered 4,
  // 5 and 6.
  w.obj_mut(lawyer).data.get<Class::Lawyer>()->job_serial = 4;
  p::RouteHead bribe;
  bribe.order_type = 41;
  bribe.value = 600;
  EXPECT_EQ(lawyer_give(w, lawyer, bribe, true, ids.rival), (std::pair<std::uint32_t, bool>{4, false}));
  EXPECT_EQ(lawyer_give(w, lawyer, bribe, false, std::nullopt), (std::pair<std::uint32_t, bool>{5, false}));
  // The pair is the job's id and whether the same job was already there. This one matches job 4 in
  // order and person and is flagged, yet it is still added. Job 5 was not flagged, because it
  // names no person.
  EXPECT_EQ(lawyer_give(w, lawyer, bribe, true, ids.rival), (std::pair<std::uint32_t, bool>{6, true}));
  const auto& items = w.obj(lawyer).data.get<Class::Lawyer>()->items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].head.bits_0c[0] & 0x08, 0x08);
  // A hood keeps no such job list, so the answer is id 0 and no duplicate.
  EXPECT_EQ(lawyer_give(w, ids.hoods[0], bribe, false, std::nullopt), (std::pair<std::uint32_t, bool>{0, false}));

  // Job 5 is the second: the third job's link moves from 2 to 1.
  EXPECT_TRUE(lawyer_job_remove(w, lawyer, 5));
  // Jobs are found by id and not by position, so asking again for 5 fails although two jobs
  // remain.
  EXPECT_FALSE(lawyer_job_remove(w, lawyer, 5));
  std::vector<std::string> links;
  // Job 5 had no person and so no link: before the removal the links stood at items 0 and 2, and
  // the last index must drop with its job.
  for (const auto& l : w.obj(lawyer).links) links.push_back(base::cat(l.field, "@", l.at[0]));
  EXPECT_EQ(links, (std::vector<std::string>{"items@0", "items@1"}));
  EXPECT_EQ(w.obj(lawyer).data.get<Class::Lawyer>()->items.size(), 2u);
}

TEST(OrderTargets, ClassesAndPrompts) {
  const auto texts = formats::tables::exe::ExeTexts::defaults();
  struct Row {
    std::uint8_t type, cls;
    std::size_t prompt;  // 0 none
  };
  // Classes 3 and 4 share prompt 209, so the prompt alone does not tell the class. Class 0 stands
  // for an order without a target to pick, and the number 200 must be answered that way too.
  for (const Row r : {Row{0, 1, 207}, Row{25, 1, 207}, Row{28, 1, 207}, Row{17, 2, 208}, Row{26, 2, 208},
                      Row{7, 3, 209}, Row{14, 3, 209}, Row{15, 4, 209}, Row{19, 4, 209}, Row{23, 0, 0},
                      Row{29, 0, 0}, Row{3, 0, 0}, Row{31, 0, 0}, Row{200, 0, 0}}) {
    SCOPED_TRACE(int{r.type});
    EXPECT_EQ(target_class(r.type), r.cls);
    // Prompt 0 in a row is a marker and not an index: it expects no text at all instead of
    // template 0.
    EXPECT_EQ(pick_prompt(texts, r.type),
              r.prompt ? std::optional<std::string>(texts.templates[r.prompt]) : std::nullopt);
  }
}

TEST(OrderTargets, Clicks) {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  // (6, 6) is a house inside block (1, 1); (5, 6) its street.
  EXPECT_EQ(target_at(w, ids.gang, 25, 6, 6, false, 0), (Target{Building{6, 6, 1}}));
  EXPECT_EQ(target_at(w, ids.gang, 25, 5, 6, false, 0), std::nullopt);
  EXPECT_EQ(target_at(w, ids.gang, 23, 6, 6, false, 0), std::nullopt);  // ambush: no target
  EXPECT_EQ(target_at(w, ids.gang, 29, 6, 6, true, ids.rival), std::nullopt);
  // Order 18 aims at a block, so the tile is divided by 5: column 19 gives block 3. The city is
  // four blocks wide, which puts column 20 already outside.
  EXPECT_EQ(target_at(w, ids.gang, 18, 19, 0, false, 0), (Target{Block{3, 0}}));
  EXPECT_EQ(target_at(w, ids.gang, 18, 20, 0, false, 0), std::nullopt);
  EXPECT_EQ(target_at(w, ids.gang, 12, -1, 0, false, 0), std::nullopt);
  // A person must be a rival's member, or an official for a bribe.
  EXPECT_EQ(target_at(w, ids.gang, 26, 0, 0, true, ids.rival), std::nullopt);
  EXPECT_EQ(target_at(w, ids.gang, 26, 0, 0, true, ids.hoods[0]), std::nullopt);

  // x = 256: none on a standard city, a house on a wider one.
  World wide = plans_fx::world(nullptr, 52, 1);
  // 52 blocks make 260 columns, so 256 exists, and 256 % 5 = 1 puts it inside a block. The narrow
  // city of 40 blocks ends at column 199.
  EXPECT_EQ(target_at(wide, 0, 25, 256, 1, false, 0), (Target{Building{256, 1, 1}}));
  World narrow = plans_fx::world(nullptr, 40, 1);
  EXPECT_EQ(target_at(narrow, 0, 25, 256, 1, false, 0), std::nullopt);
}

// A rival gang in slot 1 with people in its lists, nearest first; the
// asking gang's own people never appear.
TEST(OrderTargets, CandidatesNearestFirst) {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  p::Gang rival;
  // Must equal the position that the slot gets from push_back below, since the gang is known by
  // both.
  rival.gang_index = 1;
  const ObjId gang2 = w.add_object(Class::Gang, ObjData(rival));
  sim::world::GangSlot slot;
  slot.gang = gang2;
  w.gang_slots.push_back(slot);
  const ObjId far = w.add_object(Class::Hood, ObjData(plans_fx::hood_at(901, 19, 19)), Owner{gang2, "hoods_a"});
  const ObjId near = w.add_object(Class::Hood, ObjData(plans_fx::hood_at(902, 8, 7)), Owner{gang2, "t1c"});
  const ObjId tie = w.add_object(Class::Hood, ObjData(plans_fx::hood_at(903, 7, 8)), Owner{gang2, "hoods_b"});
  // This order follows the gang's lists (t1c, then hoods_a, then hoods_b), not the order of
  // creation and not the distance.
  EXPECT_EQ(rivals(w, ids.gang), (std::vector<ObjId>{near, far, tie}));
  // From the home (7, 7), near at (8, 7) and tie at (7, 8) are both one tile away; near stays
  // first, as in the rivals list. The last argument limits the count after sorting, so a limit of
  // 1 keeps the nearest and 0 keeps nobody.
  EXPECT_EQ(candidates(w, ids.gang, 26, 10), (std::vector<Target>{Person{near}, Person{tie}, Person{far}}));
  EXPECT_EQ(candidates(w, ids.gang, 26, 1), (std::vector<Target>{Person{near}}));
  EXPECT_TRUE(candidates(w, ids.gang, 26, 0).empty());
  EXPECT_TRUE(person_ok(w, ids.gang, 24, far));
  EXPECT_FALSE(person_ok(w, ids.gang, 17, far));  // not an official

  // Buildings: home (7, 7) is nearest to (6, 6), (6, 7)... in (distance, x, y).
  const auto b = candidates(w, ids.gang, 2, 3);
  // The distances are 0, 1 and 1. Between the two equal ones the smaller x wins, so (6, 7)
  // precedes (7, 6).
  EXPECT_EQ(b, (std::vector<Target>{Building{7, 7, 1}, Building{6, 7, 1}, Building{7, 6, 1}}));
  // Blocks: the block whose centre (7, 7) is the home comes first.
  const auto k = candidates(w, ids.gang, 7, 100);
  // The limit of 100 is above the 16 blocks of the 4 x 4 city, so every block is listed.
  ASSERT_EQ(k.size(), 16u);
  EXPECT_EQ(k[0], (Target{Block{1, 1}}));
  // Its centre (2, 7) is 5 tiles from the home, as are those of the other direct neighbours; the
  // smallest x decides.
  EXPECT_EQ(k[1], (Target{Block{0, 1}}));
  // Type 3 has target class 0, so there is nothing to offer.
  EXPECT_TRUE(candidates(w, ids.gang, 3, 10).empty());
}

TEST(OrderCards, AreasMoneyAndTargets) {
  struct Row {
    const char* name;
    std::uint8_t type;
    Block at;
    std::uint8_t radius;
    std::uint32_t w, h, cells;
  };
  // An area is a square of blocks around the target, cut off at the map's edge. At tile resolution
  // a block counts 25 cells: radius 1 at corner (0, 0) leaves 2 x 2 blocks, 100 cells. At block
  // resolution radius 1 gives 3 x 3 = 9, and radius 2 at the far corner (39, 31) is clipped from
  // 25 to 9.
  for (const Row r : {Row{"tile resolution, radius 0", 18, {3, 2}, 0, 200, 160, 25},
                      Row{"tile resolution, corner, radius 1", 15, {0, 0}, 1, 200, 160, 100},
                      Row{"block resolution, radius 1", 7, {5, 5}, 1, 40, 32, 9},
                      Row{"block resolution, clipped", 12, {39, 31}, 2, 40, 32, 9}}) {
    SCOPED_TRACE(r.name);
    const auto c = card(r.type, Target{r.at}, r.radius, 500, 3, 0x200);
    ASSERT_TRUE(c.area);
    EXPECT_EQ(c.area->w, r.w);
    EXPECT_EQ(c.area->h, r.h);
    EXPECT_EQ(sim::plans::area_cells(*c.area), r.cells);
    // The 500 passed in is dropped for these orders, while the purchase of type 6 below keeps it.
    EXPECT_EQ(c.money, 0);
    EXPECT_EQ(c.men, 3);
    EXPECT_EQ(c.flags, 0x200);
    EXPECT_FALSE(c.target_person);
  }
  // A 2 x 2 city has 4 cells, less than one whole byte. The area is present all the same, so
  // callers can't take empty data for a missing area.
  const auto tiny = card_in(2, 2, 7, Target{Block{0, 0}}, 0, 0, 0, 0);
  EXPECT_TRUE(tiny.area->data.empty());  // fewer than 8 cells: no bytes
  const auto buy = card(6, Target{Building{12, 3, 5}}, 0, 500, 0, 0);
  EXPECT_EQ(buy.money, 500);
  EXPECT_EQ(buy.target_pos, sim::world::Pos::at(12, 3, 0x30, 0x30));
  EXPECT_FALSE(buy.area);
  const auto kill = card(26, Target{Person{9}}, 0, 0, 0, 0);
  EXPECT_EQ(kill.target_person, 9u);
  // An order against a person has no place of its own, so both coordinates hold 0xFFFF.
  EXPECT_EQ(kill.target_pos, sim::world::Pos::at(0xFFFF, 0xFFFF, 0x30, 0x30));
}

// ids has to be declared before w: members are initialised in that order, and building w fills ids
// through the pointer. The helpers look their object up on every call, so no reference is kept
// across a change of the world.
struct Giving {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  std::uint16_t serial = 300;
  p::Type1F& lt() { return sim::plans::store::t1f_mut(w, ids.lt_a); }
  std::uint32_t& stock() { return w.obj_mut(ids.gang).data.get<Class::Gang>()->stock_explosives; }
  std::size_t plans() { return sim::plans::store::t1f(w, ids.lt_a).plans_a.size(); }
};

TEST(OrderGiving, SameCardTwice) {
  Giving g;
  const auto c = plans_fx::card(2, 11, 11);
  const auto first = issue(g.w, g.ids.gang, g.ids.lt_a, c, g.serial);
  ASSERT_TRUE(std::holds_alternative<Accepted>(first));
  const auto second = issue(g.w, g.ids.gang, g.ids.lt_a, c, g.serial);
  ASSERT_TRUE(std::holds_alternative<AlreadyHeld>(second));
  // A card that is already held is still added as a second plan with a higher id; the answer
  // merely tells the caller so.
  EXPECT_GT(std::get<AlreadyHeld>(second).id, std::get<Accepted>(first).id);
  EXPECT_EQ(g.plans(), 2u);
  const auto lines = plan_lines(g.w, g.ids.lt_a);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].id, std::get<AlreadyHeld>(second).id);
  EXPECT_EQ((std::pair{lines[0].x, lines[0].y}), (std::pair<std::int16_t, std::int16_t>{11, 11}));
  EXPECT_EQ(lines[0].kind, 2);
  EXPECT_TRUE(plan_lines(g.w, g.ids.hoods[0]).empty());
}

// The bomb stock: taken on confirming while the lieutenant holds no more
// than his plans need and at most 199, given back on cancelling while the
// gang holds fewer than 200.
TEST(OrderGiving, BombStock) {
  struct Row {
    const char* name;
    // held and counted are the lieutenant's bombs and what his plans need, and stock is the
    // gang's. With held 200 and counted 200 the need would allow another bomb, but the cap of 199
    // does not.
    std::uint32_t held, counted, stock;
    std::uint8_t mode;
    std::uint8_t type;
    std::uint32_t held_after, stock_after;
  };
  for (const Row r : {Row{"taken", 0, 0, 5, TAKE_FOR_BOMB, 25, 1, 4},
                      Row{"held 200", 200, 200, 5, TAKE_FOR_BOMB, 25, 200, 5},
                      Row{"held beyond need", 2, 0, 5, TAKE_FOR_BOMB, 25, 2, 5},
                      Row{"empty stock", 0, 0, 0, TAKE_FOR_BOMB, 25, 0, 0},
                      Row{"not a bomb plan", 0, 0, 5, TAKE_FOR_BOMB, 2, 0, 5},
                      Row{"always", 0, 0, 5, TAKE_ALWAYS, 2, 1, 4},
                      Row{"never", 0, 0, 5, TAKE_NONE, 25, 0, 5}}) {
    SCOPED_TRACE(r.name);
    Giving g;
    g.lt().stock_explosives = r.held;
    g.lt().bombs_counted = r.counted;
    g.stock() = r.stock;
    // Adding the plan takes no bomb by itself: the row with TAKE_NONE ends with 0 held and 5 in
    // stock. The mode given on confirming decides.
    const auto added = sim::plans::store::add_plan(g.w, g.ids.lt_a, plans_fx::card(r.type, 6, 6), g.serial);
    (void)confirm_plan_with(g.w, g.ids.gang, g.ids.lt_a, added.id, g.serial, r.mode);
    EXPECT_EQ(g.lt().stock_explosives, r.held_after);
    EXPECT_EQ(g.stock(), r.stock_after);
  }
}

TEST(OrderGiving, CancelGivesABombBack) {
  for (std::uint32_t stock : {4u, 200u}) {
    SCOPED_TRACE(stock);
    Giving g;
    g.lt().stock_explosives = 0;
    g.lt().bombs_counted = 0;
    const auto given = give_order(g.w, g.ids.gang, g.ids.lt_a, plans_fx::card(25, 6, 6), g.serial);
    ASSERT_TRUE(std::holds_alternative<Accepted>(given));
    ASSERT_EQ(g.lt().stock_explosives, 1u);
    // Overwritten after the order took its bomb, so that cancelling starts from a chosen stock: 4
    // rises to 5, while 200 is full and the lieutenant keeps his bomb.
    g.stock() = stock;
    const auto checked = cancel(g.w, g.ids.gang, g.ids.lt_a, std::get<Accepted>(given).id, g.serial);
    EXPECT_TRUE(checked.has_value());
    EXPECT_EQ(g.plans(), 0u);
    EXPECT_EQ(g.lt().stock_explosives, stock < 200 ? 0u : 1u);
    EXPECT_EQ(g.stock(), stock < 200 ? stock + 1 : stock);
  }
  // A plan id that is not there: nothing is removed, nothing given back.
  Giving g;
  g.lt().stock_explosives = 1;
  // The call still returns a check result for an unknown id, so a returned value does not mean
  // that a plan was cancelled.
  EXPECT_TRUE(cancel(g.w, g.ids.gang, g.ids.lt_a, 12345, g.serial).has_value());
  EXPECT_EQ(g.stock(), 5u);
}

// A refused order is taken out again; only an area order short of men or
// time is offered a smaller area.
TEST(OrderGiving, RefusedAndReduced) {
  Giving g;
  // This order names one building and has no area that could shrink, so running out of time
  // refuses it outright.
  auto men = plans_fx::card(2, 11, 11, 40);
  const auto refused = give_order(g.w, g.ids.gang, g.ids.lt_a, men, g.serial);
  ASSERT_TRUE(std::holds_alternative<Refused>(refused));
  EXPECT_EQ(std::get<Refused>(refused).error.kind, sim::plans::CheckError::Kind::Time);
  EXPECT_EQ(g.plans(), 0u);

  // Every block of a 40 x 32 city, 1280 cells, which is more than the lieutenant's men can do in
  // the time.
  std::vector<sim::plans::Cell> all;
  for (std::int32_t y = 0; y < 32; ++y)
    for (std::int32_t x = 0; x < 40; ++x) all.emplace_back(x, y);
  auto wide = plans_fx::card(12);
  wide.area = sim::plans::block_area(all);
  const auto got = give_order(g.w, g.ids.gang, g.ids.lt_a, wide, g.serial);
  EXPECT_EQ(g.plans(), 0u);
  // The smaller area is an offer: no plan is held for it, so whoever accepts it must give the
  // order again.
  ASSERT_TRUE(std::holds_alternative<Reduced>(got)) << got.index();
  const auto& r = std::get<Reduced>(got);
  EXPECT_EQ(r.error.kind, sim::plans::CheckError::Kind::Time);
  EXPECT_LT(sim::plans::area_cells(r.area), 40u * 32u);
}

}  // namespace
