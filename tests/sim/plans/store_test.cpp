/*
 * Files order cards as plan records on lieutenants and follows them through numbering, lookup,
 * removal and the working view that planning uses. A plan is spread over two places: its record in
 * the lieutenant's list, and links that name the list index, so removing a record has to move the
 * links with it. Ids come from a counter that the living lieutenants hold in step. A view copies
 * gang, lieutenant and plans into separate structures, and changes made there reach the world only
 * through the write-back.
 */
#include "sim/plans/store.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "sim/core/divergence.hpp"
#include "sim/gangs/remove_object.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/plans/areas.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/plans/plans_fx.hpp"

namespace {

using namespace sim::plans;
using namespace sim::plans::store;
using plans_fx::card;
using plans_fx::plan_links;
using StringList = std::vector<std::string>;

struct Fx {
  plans_fx::Ids ids;
  plans_fx::World w = plans_fx::world(&ids);
  std::uint16_t serial = 500;
};

TEST(AddPlan, FilesTheRecordAndItsLinks) {
  Fx fx;
  // Zero men on the card asks for the crime table's default, which is 2 for type 25.
  OrderCard c = card(25, 6, 6, 0);
  c.target_person = fx.ids.rival;
  c.group_object = fx.ids.hoods[0];
  c.flags = 0x0213;
  c.money = 77;
  const Added a = add_plan(fx.w, fx.ids.lt_a, c, fx.serial);
  EXPECT_EQ(a, (Added{0, 0, false}));
  EXPECT_EQ(fx.serial, 502);  // no serial pair: two numbers
  EXPECT_EQ(t1f(fx.w, fx.ids.lt_a).g_79be28, 1u);
  // B received no plan, yet his copy of the counter moves too; otherwise his next plan would
  // repeat an id.
  EXPECT_EQ(t1f(fx.w, fx.ids.lt_b).g_79be28, 1u);
  const auto& rec = t1f(fx.w, fx.ids.lt_a).plans_a[0];
  // The numbers 500 and 501 are used up here, the first of them in two fields.
  EXPECT_EQ(rec.head.order_id, 500);
  EXPECT_EQ(rec.head.serial, 500);
  EXPECT_EQ(rec.head.g_79d59c, 501);
  EXPECT_EQ(rec.head.men, 1 + 25 % 3);  // the table's default men
  EXPECT_EQ(rec.head.value.v, 77u);
  EXPECT_EQ(rec.head.hire_kind, 16);
  EXPECT_EQ(rec.head.setup_kind, 13);
  EXPECT_EQ(sim::world::order_flags::stored(rec.head), sim::world::order_flags::card_to_stored(0x0213));
  // The flags do not come back as given: 0x0213 reads as 0x0223, with 0x10 gone and 0x20 set.
  EXPECT_EQ(plan_flags(rec), 0x0223);
  EXPECT_EQ(rec.plan_id, 0u);
  EXPECT_EQ(plan_links(fx.w, fx.ids.lt_a),
            (StringList{"plans_a.head@0->" + std::to_string(fx.ids.rival),
                        "plans_a.+0x58@0->" + std::to_string(fx.ids.hoods[0])}));

  // With a serial pair one number; the same card again is already held.
  c.serials = std::pair<std::uint16_t, std::uint16_t>{7, 8};
  const Added b = add_plan(fx.w, fx.ids.lt_a, c, fx.serial);
  EXPECT_EQ(b, (Added{1, 1, true}));
  EXPECT_EQ(fx.serial, 503);
  EXPECT_EQ(t1f(fx.w, fx.ids.lt_a).plans_a[1].head.order_id, 7);
  EXPECT_EQ(t1f(fx.w, fx.ids.lt_a).plans_a[1].head.g_79d59c, 503);
  // Another target person, or none, is another plan.
  c.target_person = fx.ids.hoods[3];
  // Each of these cards matches the earlier ones in kind and place, so the target person alone
  // makes the difference.
  EXPECT_FALSE(add_plan(fx.w, fx.ids.lt_a, c, fx.serial).already_held);
  c.target_person.reset();
  EXPECT_FALSE(add_plan(fx.w, fx.ids.lt_a, c, fx.serial).already_held);
  EXPECT_TRUE(add_plan(fx.w, fx.ids.lt_a, c, fx.serial).already_held);
  // A card that is already held is filed all the same and gets its own id; already_held only
  // reports it. Hence five records for five calls, and 5 as the next id.
  EXPECT_EQ(t1f(fx.w, fx.ids.lt_a).plans_a.size(), 5u);
  EXPECT_EQ(next_plan_id(fx.w), 5);
}

TEST(AddPlan, TheCounterAtTheLimitWrapsWithANote) {
  Fx fx;
  set_next_plan_id(fx.w, std::numeric_limits<std::int32_t>::max());
  // The count is taken first and compared as a difference, so notes from earlier tests do not
  // matter.
  const auto notes = sim::core::divergence::count(NOTE_ID_WRAPPED);
  EXPECT_EQ(add_plan(fx.w, fx.ids.lt_a, card(25, 6, 6), fx.serial).id, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(next_plan_id(fx.w), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(sim::core::divergence::count(NOTE_ID_WRAPPED), notes + 1);
  // With no lieutenant there is no copy of the counter to read.
  plans_fx::World empty = plans_fx::city_of(1, 1);
  EXPECT_EQ(next_plan_id(empty), std::nullopt);
}

// Dead lieutenants are not written by a setting of the counter; the
// counter, and a new lieutenant's copy of it, read as if they were.
TEST(PlanIds, DeadLieutenantsCountAsHoldingTheLastSetting) {
  struct Case {
    // The deaths are set by when they happen: before the first setting, or between the first and
    // the second.
    const char* name;
    bool a_dies, b_dies_before, b_dies_after;
    // A negative second value means that the counter is set only once.
    std::int32_t first, second;  // settings; the second after b's later death
    std::int32_t next;
  };
  // In the fourth row B holds 9 when he dies and nobody is alive to take the 4, yet 4 must be
  // read. The last row has no second setting, so the 9 remains.
  const std::vector<Case> cases = {
      {"b dies before the settings", false, true, false, 9, 4, 4},
      {"both die before the settings", true, true, false, 9, 4, 4},
      {"b dies between the settings", false, false, true, 9, 4, 4},
      {"all dead, b between the settings", true, false, true, 9, 4, 4},
      {"no second setting: b keeps its copy", true, false, true, 9, -1, 9},
  };
  for (const auto& c : cases) {
    Fx fx;
    if (c.a_dies) sim::gangs::remove_object(fx.w, fx.ids.lt_a);
    if (c.b_dies_before) sim::gangs::remove_object(fx.w, fx.ids.lt_b);
    set_next_plan_id(fx.w, c.first);
    EXPECT_EQ(next_plan_id(fx.w), c.first) << c.name;
    if (c.b_dies_after) sim::gangs::remove_object(fx.w, fx.ids.lt_b);
    if (c.second >= 0) set_next_plan_id(fx.w, c.second);
    EXPECT_EQ(next_plan_id(fx.w), c.next) << c.name;
    // A's own copy can be compared only in the rows where he lives.
    if (!c.a_dies) {
      EXPECT_EQ(t1f(fx.w, fx.ids.lt_a).g_79be28, static_cast<std::uint32_t>(c.next)) << c.name;
    }
    const auto hood = fx.w.add_object(sim::world::object::Class::Hood,
                                      sim::world::object::ObjData(plans_fx::hood_at(700, 3, 3)));
    // A lieutenant made later has to start from the same counter, or his plans would get ids
    // already given out.
    const auto made = sim::gangs::roster::new_lieutenant(fx.w, hood, true);
    ASSERT_TRUE(made) << c.name;
    EXPECT_EQ(t1f(fx.w, *made).g_79be28, static_cast<std::uint32_t>(c.next)) << c.name;
  }
}

TEST(RemoveFrom, RenumbersTheLaterLinksOnly) {
  Fx fx;
  // The three plans get ids 0, 1 and 2 and differ by column, so the survivor at the end can be
  // told by its x.
  for (std::int16_t x : {6, 7, 8}) {
    OrderCard c = card(25, x, 6);
    c.target_person = fx.ids.rival;
    add_plan(fx.w, fx.ids.lt_a, c, fx.serial);
  }
  set_plan_link(fx.w, fx.ids.lt_a, "plans_a.+0x6C", 2, fx.ids.car);
  // The index of this link counts slots, not plans. It stays at 1 below, while the plan link at
  // index 2 moves down to 1.
  set_plan_link(fx.w, fx.ids.lt_a, "slots.+0", 1, fx.ids.hoods[0]);
  const std::string r = std::to_string(fx.ids.rival);
  // The result is the removed plan's kind, not its id or index.
  EXPECT_EQ(remove_plan(fx.w, fx.ids.lt_a, 0), 25);
  EXPECT_EQ(plan_links(fx.w, fx.ids.lt_a),
            (StringList{"plans_a.head@0->" + r, "plans_a.head@1->" + r,
                        "plans_a.+0x6C@1->" + std::to_string(fx.ids.car),
                        "slots.+0@1->" + std::to_string(fx.ids.hoods[0])}));
  EXPECT_EQ(t1f(fx.w, fx.ids.lt_a).plans_a[0].plan_id, 1u);
  EXPECT_EQ(remove_plan(fx.w, fx.ids.lt_a, 9), std::nullopt);
  // Plan 1 is in the lieutenant's main list but not among the week copies, which are searched
  // separately.
  EXPECT_EQ(remove_week_copy(fx.w, fx.ids.lt_a, 1), std::nullopt);
  // Id 2 now sits at index 1: ids stay with their plans while the indices close up.
  EXPECT_EQ(find_plan(fx.w, fx.ids.lt_a, 2), 1u);
  // Two plans of one id: the first goes, with a note.
  t1f_mut(fx.w, fx.ids.lt_a).plans_a[1].plan_id = 1;
  const auto notes = sim::core::divergence::count(NOTE_DUPLICATE_ID);
  EXPECT_EQ(remove_plan(fx.w, fx.ids.lt_a, 1), 25);
  EXPECT_EQ(sim::core::divergence::count(NOTE_DUPLICATE_ID), notes + 1);
  EXPECT_EQ(t1f(fx.w, fx.ids.lt_a).plans_a.size(), 1u);
  // Both plans had id 1, at columns 7 and 8; the one at 8 is left, so the earlier was taken.
  EXPECT_EQ(t1f(fx.w, fx.ids.lt_a).plans_a[0].head.pos_14.x, 8);
}

TEST(PlanStore, LinksMembersAndPositions) {
  Fx fx;
  const ObjId lt = fx.ids.lt_a;
  auto& links = fx.w.obj_mut(lt).links;
  links.push_back({"plans_a.head", {0, 0, 0}, sim::world::object::Unresolved{801}});
  links.push_back({"plans_a.+0x58", {0, 0, 0}, sim::world::object::Null{}});
  // An unresolved link gives no object, even though a person with game id 801 exists in this
  // world.
  EXPECT_EQ(plan_link(fx.w, lt, "plans_a.head", 0), std::nullopt);
  EXPECT_EQ(plan_link(fx.w, lt, "plans_a.+0x58", 0), std::nullopt);
  EXPECT_TRUE(has_member(fx.w, lt, lt));
  // Members are the lieutenant himself and his own hoods. Hood 2 belongs to B, and hood 3 is in
  // the gang's pool until the squad below takes him in.
  EXPECT_TRUE(has_member(fx.w, lt, fx.ids.hoods[1]));
  EXPECT_FALSE(has_member(fx.w, lt, fx.ids.hoods[2]));
  EXPECT_FALSE(has_member(fx.w, lt, fx.ids.hoods[3]));
  {
    // A squad of his and the squad's own hoods.
    plans_fx::p::Type1C squad;
    const ObjId g = fx.w.add_object(plans_fx::Class::Gangster, plans_fx::ObjData(squad), plans_fx::Owner{lt, "type1c"});
    fx.w.obj_mut(g).children.push_back({"hoods", {fx.ids.hoods[3]}});
    EXPECT_TRUE(has_member(fx.w, lt, g));
    EXPECT_TRUE(has_member(fx.w, lt, fx.ids.hoods[3]));
  }
  EXPECT_EQ(obj_pos(fx.w, fx.ids.rival), Pos::centre(13, 2));
}

TEST(PlanStore, AnchorTilesOfAFullMapArea) {
  Fx fx;
  // A 2 by 2 business at (6..7, 6..7) anchored at (6, 6).
  for (std::uint32_t x = 6; x <= 7; ++x)
    for (std::uint32_t y = 6; y <= 7; ++y) {
      auto& t = plans_fx::tile(fx.w, x, y);
      t.kind = 3;
      // The other three tiles point to column 1, row 1 of their block, which is map tile (6, 6).
      t.a = (x == 6 && y == 6) ? -1 : 1;
      t.b = 1;
      t.body = *formats::save::city::body_for(3, t.a, t.b);
    }
  // The grid's size decides how it is read: 200 by 160 has one cell per tile, and 40 by 32 one per
  // block. The small city does not matter here.
  BitGrid full = galloc(200, 160);
  for (auto [x, y] : {Cell{5, 5}, Cell{6, 6}, Cell{7, 6}, Cell{7, 7}, Cell{8, 8}, Cell{9, 6}}) sim::world::gset(full, x, y);
  keep_anchor_tiles(fx.w, full);
  EXPECT_EQ(gcount(full), 4);  // the ring (5, 5) and (9, 6), the anchor, and the house (8, 8)
  EXPECT_TRUE(sim::world::gbit(full, 6, 6));
  EXPECT_FALSE(sim::world::gbit(full, 7, 6));
  BitGrid small = galloc(40, 32);
  sim::world::gset(small, 7, 6);
  // In this grid (7, 6) is a block, so it stays, although the tile of that number was dropped
  // above.
  keep_anchor_tiles(fx.w, small);
  EXPECT_EQ(gcount(small), 1);
  // add_plan thins the card's area, leaving the card's own grid alone.
  OrderCard c = card(18);
  c.area = galloc(200, 160);
  sim::world::gset(*c.area, 7, 7);
  sim::world::gset(*c.area, 6, 6);
  add_plan(fx.w, fx.ids.lt_a, c, fx.serial);
  EXPECT_EQ(gcount(t1f(fx.w, fx.ids.lt_a).plans_a[0].head.grid_28), 1);
  EXPECT_EQ(gcount(*c.area), 2);
}

TEST(PlanStore, ViewAndWriteBack) {
  Fx fx;
  const ObjId lt = fx.ids.lt_a;
  // The gang's tiles: one kind-2 building of type 10, one of another type.
  for (auto [x, y, type] : {std::tuple{11, 11, 10}, {12, 11, 9}}) {
    auto& t = plans_fx::tile(fx.w, x, y);
    t = plans_fx::tile_of(2, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
    std::get<formats::save::city::body::Kind2>(t.body).k2.business = static_cast<std::uint8_t>(type);
    fx.w.gang_slots[0].tiles.tiles_1fc.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)});
  }
  // Column 400 lies outside the 20 by 20 city, so the view has to leave it out rather than look it
  // up.
  fx.w.gang_slots[0].tiles.tiles_1fc.push_back({400, 3});
  // The setting holds one byte per gang, the lowest for index 0. This value therefore leaves our
  // gang's weapon check on, and 0x00000001 further down turns it off.
  fx.w.game.settings.v_08 = 0x00000100;  // gang 1's byte
  // B's money plans count for A.
  OrderCard buy = card(6);
  buy.money = 300;
  add_plan(fx.w, fx.ids.lt_b, buy, fx.serial);
  buy.kind = 7;
  add_plan(fx.w, fx.ids.lt_b, buy, fx.serial);
  OrderCard kill = card(26, 3, 4, 2);
  kill.target_person = fx.ids.rival;
  kill.group_object = fx.ids.hoods[2];  // B's man
  add_plan(fx.w, lt, kill, fx.serial);
  set_plan_link(fx.w, lt, "plans_a.+0x6C", 0, fx.ids.car);

  View v = view(fx.w, fx.ids.gang, lt);
  EXPECT_EQ(v.lt.gang_tiles, (std::vector<TilePos>{{11, 11}}));
  // B has two plans of 300 each, of kinds 6 and 7, but only 300 is counted, so not both kinds
  // spend money in advance.
  EXPECT_EQ(v.lt.money_others, 300u);
  EXPECT_EQ(v.lt.hoods, 2u);
  EXPECT_EQ(v.lt.cars, 1u);
  EXPECT_EQ(v.lt.cash, 1000u);
  EXPECT_EQ(v.lt.bombs_held, 2u);
  EXPECT_EQ(v.lt.weapons[0], 1u);
  EXPECT_FALSE(v.lt.no_weapon_check);
  EXPECT_EQ(v.lt.start, Pos::centre(7, 7));
  ASSERT_EQ(v.arena.plans.size(), 1u);
  const Plan& p = v.arena.plans[0];
  EXPECT_EQ(p.kind, 26);
  EXPECT_EQ(p.men, 2);
  EXPECT_EQ(p.target, Pos::centre(3, 4));
  // The group is known by the man's game id, 603, not by his object id, and he may belong to
  // another lieutenant.
  EXPECT_EQ(p.group, (GroupKey{603, false}));
  // An index into the lieutenant's own cars, not an object id.
  EXPECT_EQ(p.car, 0u);
  EXPECT_EQ(p.head_spot, Pos::centre(13, 2));
  EXPECT_EQ(p.flags, 0x20);
  EXPECT_EQ(v.arena.base, 1u);

  v.lt.spot = Pos::centre(9, 9);
  v.lt.bombs_counted = 1;
  v.lt.money_own = 5;
  v.lt.load = 4000;
  v.arena.plans[0].hours = 3;
  v.arena.plans[0].target = Pos::centre(4, 4);
  v.arena.plans[0].car.reset();
  Plan scratch = p;
  scratch.id = 77;
  // Adding a plan may move the arena's storage, so the reference p must not be used from here on.
  // The copy was taken before for that reason.
  v.arena.plans.push_back(scratch);
  v.lt.slots.assign(2, Slot{});
  // In the view an hour cell holds an arena index. The write-back turns it into the plan's id, so
  // index 1 is stored as 77, and an empty cell stays empty.
  v.lt.slots[1].hours[5] = 1;
  v.lt.slots[1].pos = Pos::centre(2, 2);
  write_back_of(fx.w, lt, v.lt, v.arena, List::A);
  const auto& r = t1f(fx.w, lt);
  // The meeting place is kept in a map of the world, not in the lieutenant's record.
  EXPECT_EQ(fx.w.meeting_places.at(lt), Pos::centre(9, 9));
  EXPECT_EQ(r.bombs_counted, 1u);
  EXPECT_EQ(r.money_own, 5u);
  EXPECT_EQ(r.load, 4000u);
  EXPECT_EQ(r.plans_a[0].hours, 3u);
  EXPECT_EQ(r.plans_a[0].head.pos_14.x, 4);
  // Clearing the car in the view has to remove the link as well, or the car would come back with
  // the next view.
  EXPECT_EQ(plan_link(fx.w, lt, "plans_a.+0x6C", 0), std::nullopt);
  ASSERT_EQ(r.slots.size(), 2u);
  EXPECT_EQ(r.slots[1].hours.v[5], 77u);
  EXPECT_FALSE(r.slots[0].hours.v[5]);
  EXPECT_EQ(r.slots[1].pos.x, 2);

  fx.w.gang_slots.clear();
  fx.w.game.settings.v_08 = 0x00000001;
  View no_slot = view(fx.w, fx.ids.gang, lt);
  EXPECT_TRUE(no_slot.lt.gang_tiles.empty());
  EXPECT_TRUE(no_slot.lt.no_weapon_check);
}

TEST(PlanStoreDeathTest, NotALieutenant) {
  Fx fx;
  // Each call gets a live object of the wrong class. A death test runs its statement in a child
  // process, so this world is unchanged for the next one.
  EXPECT_DEATH(t1f(fx.w, fx.ids.gang), "not a lieutenant");
  EXPECT_DEATH(has_member(fx.w, fx.ids.hoods[0], fx.ids.hoods[0]), "not a lieutenant");
  EXPECT_DEATH(remove_plan(fx.w, fx.ids.car, 0), "not a lieutenant");
  EXPECT_DEATH(view(fx.w, fx.ids.lt_b, fx.ids.lt_a), "not a gang");
}

}  // namespace
