/*
 * Exercises the step that turns a lieutenant's plans into orders queued on squad leaders, from the
 * rules for a single order head up to the start of a whole week. Each world comes from a fixture,
 * is altered directly through object parts, links and the lieutenant's record, then goes through
 * one operation whose effects are read back. A 16-bit serial runs through these operations, passed
 * by reference or kept in the world, so its exact change is checked beside the results. Random
 * draws are counted or replayed from copies of the world's generator. The final test writes
 * serials and draws to a text file and has a python script judge them.
 */
#include "sim/orders/order_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/plans/areas.hpp"
#include "sim/plans/checks.hpp"
#include "sim/plans/store.hpp"
#include "sim/plans/week_copies.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/world.hpp"
#include "sim/plans/plans_fx.hpp"
#include "support/python.hpp"
#include "support/scoped.hpp"

namespace {

using namespace sim::orders::order_run;
using plans_fx::Class;
using plans_fx::ObjData;
using plans_fx::Owner;
using plans_fx::World;
namespace o = formats::save::objects;
namespace p = formats::save::objects::person;

// The countdown of 77 and the default position (3, 4) serve as markers: a test that still finds
// them afterwards knows the operation left those fields alone.
RouteHead head_of(std::uint8_t kind, std::int16_t x = 3, std::int16_t y = 4) {
  RouteHead h;
  h.order_type = kind;
  h.countdown = 77;
  h.pos_14 = o::Pos{x, y, 48, 48};
  return h;
}

// A headquarters position packs x into the low 16 bits and y into the high 16. The shift binds
// tighter than the bitwise or, so this is (7, 8) and the next one is (20, 21).
constexpr HqPos HQ1 = 7 | 8 << 16;
constexpr HqPos HQ2 = 20 | 21 << 16;

TEST(TakeRule, EachKindGroup) {
  struct Case {
    std::uint8_t kind;
    bool taken;
    std::int16_t f_08, x, y;
  };
  // Kinds 4, 22 and 32 are refused and leave the head as it was. Of those taken, 0 and 29 change
  // nothing, 13 moves to the second headquarters and 16 to the first, 2 and 9 zero the countdown,
  // and 7, 18, 27 and 30 store the 500 passed in.
  const Case cases[] = {
      {0, true, 77, 3, 4},   {29, true, 77, 3, 4},  {4, false, 77, 3, 4},  {22, false, 77, 3, 4},
      {32, false, 77, 3, 4}, {13, true, 77, 20, 21}, {16, true, 77, 7, 8},  {2, true, 0, 3, 4},
      {9, true, 0, 3, 4},    {7, true, 500, 3, 4},  {30, true, 500, 3, 4}, {18, true, 500, 3, 4},
      {27, true, 500, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.kind});
    RouteHead h = head_of(c.kind);
    EXPECT_EQ(take_plan_order(h, 500, HQ1, HQ2), c.taken);
    EXPECT_EQ(h.countdown, c.f_08);
    EXPECT_EQ(h.pos_14.x, c.x);
    EXPECT_EQ(h.pos_14.y, c.y);
    // The size half of the position stays at 48 even for kinds 13 and 16, where x and y are
    // replaced.
    EXPECT_EQ(h.pos_14.sx, 48);
  }
  // No headquarters: (-1, -1).
  RouteHead back = head_of(16);
  // As a 32-bit value, -1 has all bits set in both halves, so each half unpacks to a signed 16-bit
  // -1.
  take_plan_order(back, 0, -1, -1);
  EXPECT_EQ(back.pos_14.x, -1);
  EXPECT_EQ(back.pos_14.y, -1);
}

TEST(TakeRule, BombOnACornerAndExtortGrids) {
  // At (7, 12) an order of kind 25 gains bit 0x10. With a negative x the bit stays off, and the
  // 0x08 set beforehand shows that the flag byte is otherwise left alone.
  RouteHead bomb = head_of(25, 7, 12);
  take_plan_order(bomb, 1, HQ1, HQ2);
  EXPECT_EQ(bomb.bits_0c[0] & 0x10, 0x10);
  RouteHead left = head_of(25, -3, 12);
  left.bits_0c[0] = 0x08;
  take_plan_order(left, 1, HQ1, HQ2);
  EXPECT_EQ(left.bits_0c[0], 0x08);

  struct Case {
    std::int32_t w, h;
    std::uint32_t cw, ch;
    std::size_t bytes;
  };
  // Grids have five cells to a city unit and one bit to a cell: 48 x 30 gives 240 x 150 cells, or
  // 36000 / 8 = 4500 bytes. The 30 x 20 city is raised to 40 x 32 first, giving 200 x 160 cells
  // and 4000 bytes.
  for (const Case& c : {Case{48, 30, 240, 150, 4500}, Case{30, 20, 200, 160, 4000}}) {
    World w = plans_fx::city_of(static_cast<std::uint32_t>(c.w), static_cast<std::uint32_t>(c.h));
    // The minimum of 40 x 32 applies only when both sides fit inside it; a city larger in either
    // direction keeps both of its own sides.
    const std::int32_t bw = w.city_width() <= 40 && w.city_height() <= 32 ? 40 : w.city_width();
    const std::int32_t bh = w.city_width() <= 40 && w.city_height() <= 32 ? 32 : w.city_height();
    RouteHead ext = head_of(18);
    ext.grid_28 = sim::plans::grid(c.cw, c.ch);
    sim::world::gset(ext.grid_28, 11, 12);
    // This is a copy by value, taken after one cell is set, so the later comparison would notice a
    // cleared or resized grid.
    const auto planned = ext.grid_28;
    take_plan_order_in(bw, bh, ext, 1, HQ1, HQ2);
    // The businesses planned stay for the step to pick; the visits' grid is
    // new and clear.
    EXPECT_EQ(ext.grid_28, planned);
    EXPECT_EQ(ext.grid_38.w, c.cw);
    EXPECT_EQ(ext.grid_38.h, c.ch);
    EXPECT_EQ(ext.grid_38.data.size(), c.bytes);
    EXPECT_EQ(sim::plans::gcount(ext.grid_38), 0);
  }
}

TEST(QueueOrder, SerialDeltasAndRefusals) {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  const ObjId hood = ids.hoods[0];
  // Starting at the largest 16-bit value makes the first counted call land on 0, so wrapping is
  // covered along with counting.
  std::uint16_t serial = 65535;
  RouteHead h = head_of(1);
  // The order id and serial words identify a queued order. Queueing the same head twice therefore
  // collides on them, which is what the second attempt below relies on.
  h.order_id = 5;
  h.serial = 6;
  // Not taken: no serial.
  EXPECT_FALSE(queue_order(w, ids.gang, hood, head_of(4), false, std::nullopt, serial));
  EXPECT_EQ(serial, 65535);
  // Queued with its target link; the serial wraps.
  EXPECT_TRUE(queue_order(w, ids.gang, hood, h, true, ids.rival, serial));
  EXPECT_EQ(serial, 0);
  // The same serial words again: refused, counted.
  EXPECT_FALSE(queue_order(w, ids.gang, hood, h, true, ids.rival, serial));
  EXPECT_EQ(serial, 1);
  // A car is no squad: refused, counted.
  EXPECT_FALSE(queue_order(w, ids.gang, ids.car, h, false, std::nullopt, serial));
  EXPECT_EQ(serial, 2);
  const auto& routes = w.obj(hood).data.part<p::HoodBase>()->routes;
  // Four attempts leave a single route and a single link: neither the refused duplicate nor the
  // order given to the car may add anything.
  ASSERT_EQ(routes.size(), 1u);
  EXPECT_EQ(routes[0].head.countdown, 77);  // kind 1 keeps its value
  const auto& links = w.obj(hood).links;
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].field, "routes_88.+0x1C");
  EXPECT_EQ(links[0].target.to(), ids.rival);
}

TEST(ReturnOrder, TakesOneSerialAndAimsAtHome) {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  std::uint16_t serial = 65535;
  const RouteHead h = return_order(w, ids.lt_a, serial);
  EXPECT_EQ(serial, 0);
  EXPECT_EQ(h.order_id, -1);
  // The counter has moved from 65535 to 0, yet the head's own serial word is -1, so the number
  // taken is not stored there.
  EXPECT_EQ(h.serial, -1);
  EXPECT_EQ(h.g_79d59c, 0);
  EXPECT_EQ(h.order_type, 16);
  EXPECT_EQ(h.hire_kind, 16);
  EXPECT_EQ(h.setup_kind, 13);
  EXPECT_EQ(h.pos_14.x, 7);
  EXPECT_EQ(h.pos_14.y, 7);
  EXPECT_EQ(h.pos_4a.x, -1);
  // A lieutenant whose owner is no gang record: no position.
  w.obj_mut(ids.lt_a).owner = Owner{ids.hoods[3], "x"};
  EXPECT_EQ(return_order(w, ids.lt_a, serial).pos_14.x, -1);
}

// Gives write access to the person fields of an object. The part pointer is dereferenced without a
// check, so the id must belong to someone with a Hood part, such as a hood or the lieutenant, and
// not to a car.
p::Hood& hood(World& w, ObjId id) { return *w.obj_mut(id).data.part<p::Hood>(); }

// With skill 9 at 32 and intelligence at 128 the lieutenant's noise range shrinks to 1. Any draw
// modulo 1 is 0, so the scores expected here are exact integer averages.
TEST(PickHood, ScoresNoiseAndTies) {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  // The lieutenant's noise range: (32 - 32) / 4 + (128 - 128) / 16 + 0, raised to 1.
  hood(w, ids.lt_a).skills[9] = 32;
  hood(w, ids.lt_a).base.intelligence = 128;
  const ObjId a = ids.hoods[0], b = ids.hoods[1], c = ids.hoods[2];
  hood(w, a).base.intelligence = 100;
  hood(w, a).skills[3] = 50;
  hood(w, a).skills[9] = 70;
  hood(w, b).base.intelligence = 100;
  hood(w, b).skills[6] = 10;
  hood(w, c).base.intelligence = 100;
  hood(w, c).skills[6] = 10;

  struct Case {
    std::uint8_t profile;
    std::vector<ObjId> list;
    Pick want;
  };
  // Profile 1 averages intelligence and skill 6, so b and c both reach (100 + 10) / 2 = 55 and the
  // earlier one in the list wins. An empty list gives no pick with score -1. A car scores 0, which
  // still beats -1, so it is picked although it is no hood.
  const Case cases[] = {
      {0, {}, {false, 0, -1}},
      {0, {b, a}, {true, a, 73}},       // (100 + 50 + 70) / 3
      {1, {a, b, c}, {true, b, 55}},    // the tie keeps b
      {2, {a}, {true, a, 12}},          // 100 / 8: the last row counts neither 3 nor 9
      {9, {a}, {true, a, 12}},          // profiles above 2 use the last row
      {0, {ids.car}, {true, ids.car, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::PrintToString(k.list));
    const auto before = w.rng;
    EXPECT_EQ(pick_hood(w, ids.lt_a, k.profile, k.list), k.want);
    // One draw is spent per call whatever the list holds, even when it is empty. Skipping the draw
    // for an empty list would shift all later random results.
    EXPECT_EQ(plans_fx::draws_between(before, w.rng), 1);
  }
}

TEST(PickHood, TheNoiseRangeOfAPlainLieutenant) {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  // R = 8 + 8 + 0 = 16: n - half = d mod 16 - 8 on each counted skill.
  hood(w, ids.hoods[0]).base.intelligence = 60;
  // The draw is made on a copy of the generator, so the world's own state does not advance and
  // pick_hood sees the same number.
  const std::uint32_t d = sim::core::rng::GameRng{w.rng}.next();
  // The remainder is converted to signed before 8 is subtracted, since an unsigned subtraction
  // would wrap for remainders below 8. A remainder of 3 gives noise -5 and a score of (60 - 5) / 2
  // = 27.
  const std::int32_t noise = static_cast<std::int32_t>(d % 16) - 8;
  const ObjId list[] = {ids.hoods[0]};
  EXPECT_EQ(pick_hood(w, ids.lt_a, 1, list).best, (60 + noise) / 2);
}

// The objects a list holds, as text.
std::vector<ObjId> list_of(const World& w, ObjId owner, std::string_view name) {
  const auto l = w.obj(owner).child_list(name);
  return {l.begin(), l.end()};
}
// Returns the target of the first link with this field name and ignores its index, so it suits
// fields with one link, or a slot field when only one slot is linked. A missing link gives an
// empty result.
std::optional<ObjId> link_of(const World& w, ObjId id, std::string_view name) {
  for (const auto& l : w.obj(id).links)
    if (l.field == name) return l.target.to();
  return std::nullopt;
}

// Adds a gangster object under the lieutenant's "type1c" list, the place where squad leaders are
// kept, without going through the promotion that form_squad_cars performs.
ObjId add_squad_leader(World& w, ObjId lt, std::uint32_t gid) {
  p::Type1C s;
  s.base = plans_fx::hood_at(gid, 9, 9);
  return w.add_object(Class::Gangster, ObjData(s), Owner{lt, "type1c"});
}

// Promotion makes a new gangster object and retires the hood: the caller's list entry and the
// lieutenant's slot link are moved to the new id, and the hood leaves "hoods_a" with life state 3.
// Code that still holds the old id after the call points at the retired man.
TEST(FormSquad, AHoodIsPromoted) {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  const ObjId h = ids.hoods[0];
  w.obj_mut(ids.lt_a).links.push_back({"slots.+0", {0, 0, 0}, sim::world::object::To{h}});
  struct Case {
    bool route;
    std::uint16_t delta;
  };
  // The serial moves only when the promoted hood already had a route, from 9 to 10; without one it
  // stays at 9. Either way the new leader starts with no route.
  for (const Case c : {Case{false, 0}, Case{true, 1}}) {
    // Each case works on its own copy of the world, because the promotion changes lists, links and
    // objects for good.
    World x = w;
    if (c.route) hood(x, h).base.base.base.route = p::Route{};
    std::vector<ObjId> list{h};
    std::uint16_t serial = 9;
    const auto squad = form_squad_cars(x, ids.lt_a, list, std::nullopt, serial);
    ASSERT_TRUE(squad);
    EXPECT_EQ(serial, 9 + c.delta);
    EXPECT_EQ(x.obj(*squad).cls, Class::Gangster);
    EXPECT_EQ(list, std::vector<ObjId>{*squad});
    EXPECT_EQ(list_of(x, ids.lt_a, "type1c"), std::vector<ObjId>{*squad});
    EXPECT_EQ(list_of(x, ids.lt_a, "hoods_a"), std::vector<ObjId>{ids.hoods[1]});
    EXPECT_EQ(link_of(x, *squad, "+0xC0"), ids.lt_a);
    EXPECT_EQ(link_of(x, ids.lt_a, "slots.+0"), *squad);
    EXPECT_EQ(x.obj(h).data.life_state(), 3);
    const auto& r = *x.obj(*squad).data.get<Class::Gangster>();
    EXPECT_FALSE(r.base.base.base.base.route);
    EXPECT_EQ(r.base.base.base.base.base.base.kind, 28);
    EXPECT_EQ(r.base.base.base.bits_64[2], 0x06);
    EXPECT_EQ(r.base.base.base.bits_64[10], 0x01);
    EXPECT_TRUE(list_of(x, *squad, "hoods").empty());
  }
}

// The leader is chosen by what the listed people are, not by who comes first: the lieutenant leads
// from the middle of the list, and an existing squad leader goes before a plain hood.
TEST(FormSquad, LeadersAndMembers) {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  const ObjId lt = ids.lt_a, h0 = ids.hoods[0], h1 = ids.hoods[1];
  std::uint16_t serial = 0;
  {  // The lieutenant leads: his hoods join him, his "+0xC0" names himself.
    World x = w;
    std::vector<ObjId> list{h0, lt, h1};
    EXPECT_EQ(form_squad_cars(x, lt, list, std::nullopt, serial), lt);
    EXPECT_EQ(list_of(x, lt, "hoods"), (std::vector<ObjId>{h0, h1}));
    EXPECT_TRUE(list_of(x, lt, "hoods_a").empty());
    EXPECT_EQ(link_of(x, h0, "+0xBC"), lt);
    EXPECT_EQ(link_of(x, lt, "+0xC0"), lt);
  }
  {  // Two squad leaders: the first leads, the second is dissolved and joins as a hood.
    World x = w;
    const ObjId s1 = add_squad_leader(x, lt, 901), s2 = add_squad_leader(x, lt, 902);
    // The second leader's own follower checks what becomes of a dissolved squad: he ends with no
    // owner instead of moving over to the first squad.
    const ObjId old = x.add_object(Class::Hood, ObjData(plans_fx::hood_at(903, 9, 9)), Owner{s2, "hoods"});
    std::vector<ObjId> list{h0, s1, s2};
    EXPECT_EQ(form_squad_cars(x, lt, list, std::nullopt, serial), s1);
    // Dissolving the second leader replaces him with a new hood object, and the list passed in is
    // rewritten in place, so list[2] must be read again after the call.
    EXPECT_NE(list[2], s2);
    EXPECT_EQ(x.obj(list[2]).cls, Class::Hood);
    EXPECT_EQ(list_of(x, s1, "hoods"), (std::vector<ObjId>{h0, list[2]}));
    EXPECT_FALSE(x.obj(old).owner);
  }
  {  // A hood twice in "hoods_a" loses both copies; a car list too short drops the car link.
    World x = w;
    // The extra id is pushed straight into the child list to make a duplicate. Removal has to drop
    // every copy, or the hood would be in the squad and still count as free.
    for (auto& c : x.obj_mut(lt).children)
      if (c.field == "hoods_a") c.ids.push_back(h1);
    const ObjId s1 = add_squad_leader(x, lt, 901);
    x.obj_mut(s1).links.push_back({"+0x154", {0, 0, 0}, sim::world::object::To{ids.car}});
    std::vector<ObjId> list{h1, s1};
    // Cars are matched to people by index. The leader stands at index 1 while this list has only
    // index 0, so he loses his earlier car; in the second call he stands at index 0 and gets it.
    const std::vector<std::optional<ObjId>> cars{ids.car};
    EXPECT_EQ(form_squad_cars(x, lt, list, cars, serial), s1);
    EXPECT_EQ(list_of(x, lt, "hoods_a"), std::vector<ObjId>{h0});
    EXPECT_FALSE(link_of(x, s1, "+0x154"));
    // The car at the leader's place is his.
    std::vector<ObjId> again{s1};
    form_squad_cars(x, lt, again, cars, serial);
    EXPECT_EQ(link_of(x, s1, "+0x154"), ids.car);
  }
  {  // Nothing, or a leader who is no hood: no squad.
    World x = w;
    std::vector<ObjId> none;
    EXPECT_FALSE(form_squad_cars(x, lt, none, std::nullopt, serial));
    // The car comes first and no squad results, but the hood after it has already been taken out
    // of "hoods_a". A caller cannot treat an empty result as an untouched world.
    std::vector<ObjId> car{ids.car, h0};
    EXPECT_FALSE(form_squad_cars(x, lt, car, std::nullopt, serial));
    EXPECT_EQ(list_of(x, lt, "hoods_a"), std::vector<ObjId>{h1});  // the removal stays
  }
  // None of the squads formed above moves the serial, since no hood with a route is promoted in
  // them.
  EXPECT_EQ(serial, 0);
}

// Appends a slot whose first hour holds the given plan id. With no value the slot counts as one
// without a plan, and its index is the number of slots present before the call.
void add_slot(World& w, ObjId lt, std::optional<std::uint32_t> first) {
  p::Type1FSlot s;
  s.hours[0] = first;
  sim::plans::store::t1f_mut(w, lt).slots.push_back(s);
}

ObjId add_car(World& w, ObjId lt, std::uint32_t gid) {
  o::vehicle::Car car;
  car.base.course[7] = gid;
  return w.add_object(Class::Car, ObjData(car), Owner{lt, "vehicles"});
}

// Slots 0 and 1 share plan 5 and so share the first car, slot 2 has no plan and keeps the link it
// had, and slot 3 with plan 6 gets the second car. No car remains for the lieutenant or the squad
// leader. The result of 2 matches the number of cars, not the three slots served.
TEST(HandOutCars, SlotsShareTheirFirstPlansCar) {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  const ObjId lt = ids.lt_a, car1 = ids.car, car2 = add_car(w, lt, 702);
  for (auto plan : {std::optional<std::uint32_t>{5}, std::optional<std::uint32_t>{5}, std::optional<std::uint32_t>{},
                    std::optional<std::uint32_t>{6}})
    add_slot(w, lt, plan);
  const ObjId squad = add_squad_leader(w, lt, 901);
  // The first number of a link's index is the slot it belongs to, here slot 2.
  w.obj_mut(lt).links.push_back({"slots.+0x14", {2, 0, 0}, sim::world::object::To{car2}});
  EXPECT_EQ(hand_out_cars(w, lt), 2u);
  EXPECT_EQ(slot_car(w, lt, 0), car1);
  EXPECT_EQ(slot_car(w, lt, 1), car1);
  EXPECT_EQ(slot_car(w, lt, 2), car2);  // an empty slot keeps its link
  EXPECT_EQ(slot_car(w, lt, 3), car2);
  EXPECT_FALSE(link_of(w, lt, "+0x154"));
  EXPECT_FALSE(link_of(w, squad, "+0x154"));
}

// The single car goes to the lieutenant while he holds no slot. Once a slot link names him, he is
// passed over and the first squad leader gets it.
TEST(HandOutCars, ALieutenantWorkingASlotLeavesHisCarToHisSquads) {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  const ObjId lt = ids.lt_a;
  const ObjId s1 = add_squad_leader(w, lt, 901), s2 = add_squad_leader(w, lt, 902);
  {
    World x = w;
    EXPECT_EQ(hand_out_cars(x, lt), 1u);
    EXPECT_EQ(link_of(x, lt, "+0x154"), ids.car);
    EXPECT_FALSE(link_of(x, s1, "+0x154"));
  }
  w.obj_mut(lt).links.push_back({"slots.+0", {0, 0, 0}, sim::world::object::To{lt}});
  EXPECT_EQ(hand_out_cars(w, lt), 1u);
  EXPECT_FALSE(link_of(w, lt, "+0x154"));
  EXPECT_EQ(link_of(w, s1, "+0x154"), ids.car);
  EXPECT_FALSE(link_of(w, s2, "+0x154"));
  // A plain hood has no slots or cars to share out, so the call returns 0.
  EXPECT_EQ(hand_out_cars(w, ids.hoods[0]), 0u);
}

// One id fills the order id, the order serial and the plan id, which keeps different plans from
// colliding as duplicates. The first two are 16-bit signed, so ids must stay below 32768. Bit 0x08
// in the first flag byte marks the plan as active.
p::Plan plan_of(std::uint8_t kind, std::uint32_t id, bool active, std::uint8_t men = 1) {
  p::Plan plan;
  plan.head = head_of(kind, 11, 12);
  plan.head.men = men;
  plan.head.order_id = static_cast<std::int16_t>(id);
  plan.head.serial = static_cast<std::int16_t>(id);
  plan.head.bits_0c[0] = active ? 0x08 : 0;
  plan.plan_id = id;
  return plan;
}

TEST(StartPlan, ActivePlansOnlyAndTheExploreArea) {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  auto& plans = sim::plans::store::t1f_mut(w, ids.lt_a).plans_b;
  plans.push_back(plan_of(1, 40, false));
  plans.push_back(plan_of(12, 41, true));
  // A tiny 2 x 2 grid is easy to tell from the full map. After the start the queued order holds
  // this area, while the stored plan has been given a fresh grid 200 cells wide.
  o::BitGrid area{2, 2, o::GridBytes(std::vector<std::uint8_t>{0xC0})};
  plans[1].head.grid_28 = area;
  sim::plans::store::set_plan_link(w, ids.lt_a, "plans_b.head", 1, ids.rival);
  Started st;
  std::uint16_t serial = 3;
  // Plan 0 is inactive, so the call does nothing and takes no serial. Plan 1 below is active and
  // costs one.
  start_plan(w, ids.gang, ids.lt_a, ids.hoods[0], 0, st, serial, true);
  EXPECT_EQ(serial, 3);
  start_plan(w, ids.gang, ids.lt_a, ids.hoods[0], 1, st, serial, true);
  EXPECT_EQ(serial, 4);
  EXPECT_EQ(st.plan_ids, std::vector<std::int32_t>{41});
  const auto& stored = sim::plans::store::t1f(w, ids.lt_a).plans_b;
  EXPECT_EQ(stored[0].started, 0u);
  EXPECT_EQ(stored[1].started, 1u);
  EXPECT_EQ(stored[1].head.grid_28.w, 200u);  // cleared to the full map
  EXPECT_EQ(stored[1].head.countdown, 1200);
  const auto& routes = w.obj(ids.hoods[0]).data.part<p::HoodBase>()->routes;
  ASSERT_EQ(routes.size(), 1u);
  EXPECT_EQ(routes[0].head.grid_28, area);
  // The target link of the plan is carried over to the queued route; the head alone would not say
  // whom the order is aimed at.
  EXPECT_EQ(link_of(w, ids.hoods[0], "routes_88.+0x1C"), ids.rival);
}

TEST(StartPlans, OneSquadLedByTheLieutenant) {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  auto& a = sim::plans::store::t1f_mut(w, ids.lt_a).plans_a;
  a.push_back(plan_of(2, 40, true, 2));
  a.push_back(plan_of(1, 41, false, 3));
  const std::uint16_t serial = w.order_serial;
  const Started st = start_plans(w, ids.lt_a);
  EXPECT_EQ(st.plan_ids, std::vector<std::int32_t>{40});
  EXPECT_EQ(st.members, (std::vector<ObjId>{ids.hoods[0], ids.hoods[1]}));
  EXPECT_EQ(st.done, 0);
  // The world's serial does not move, and the route's countdown is still 77 although
  // take_plan_order would zero it for kind 2. These plans reach the route as they are, without
  // that rule and without queue_order's counting.
  EXPECT_EQ(w.order_serial, serial);
  EXPECT_EQ(link_of(w, ids.lt_a, "+0xC0"), ids.lt_a);
  EXPECT_EQ(link_of(w, ids.hoods[1], "+0xBC"), ids.lt_a);
  const auto& routes = w.obj(ids.lt_a).data.part<p::HoodBase>()->routes;
  ASSERT_EQ(routes.size(), 1u);
  EXPECT_EQ(routes[0].head.countdown, 77);
  // Someone who is no lieutenant gives an empty result instead of a failure.
  EXPECT_EQ(start_plans(w, ids.hoods[0]), Started{});
}

// The lieutenant is scored with the men of his slots (slots without plans)
// by their skill 7, he with 20 more: hood 1 (50) before him (20) before
// hood 0 (0).
TEST(ArmLieutenant, StocksInHandOutOrderBestScoreFirst) {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  const ObjId people[3] = {ids.hoods[0], ids.hoods[1], ids.lt_a};
  for (std::uint32_t j = 0; j < 2; ++j) {
    add_slot(w, ids.lt_a, std::nullopt);
    w.obj_mut(ids.lt_a).links.push_back({"slots.+0", {j, 0, 0}, sim::world::object::To{people[j]}});
  }
  hood(w, ids.hoods[0]).skills[7] = 0;
  hood(w, ids.hoods[1]).skills[7] = 50;
  hood(w, ids.lt_a).skills[7] = 0;
  auto& r = sim::plans::store::t1f_mut(w, ids.lt_a);
  r.stock_weapon10 = 1;
  r.stock_weapon9 = 1;
  // Everyone starts with weapon 2, of which nothing is said to be handed out here, so each man's
  // final weapon shows that the call wrote it, including the 0 for the one left without.
  for (const ObjId id : people) hood(w, id).weapon = 2;
  const auto got = arm_lieutenant(w, 0, ids.lt_a);
  using Entry = std::pair<ObjId, std::uint8_t>;
  EXPECT_EQ(got, (std::vector<Entry>{{people[1], 10}, {people[2], 9}, {people[0], 0}}));
  EXPECT_EQ(hood(w, people[1]).weapon, 10);
  EXPECT_EQ(hood(w, people[2]).weapon, 9);
  EXPECT_EQ(hood(w, people[0]).weapon, 0);
  EXPECT_EQ(sim::plans::store::t1f_mut(w, ids.lt_a).stock_weapon10, 1u);  // the record keeps its stocks
  // Marking the gang as run by the computer makes the same call return nobody, even though the
  // stocks are still in the record.
  w.computer_gangs[0] = 1;
  EXPECT_TRUE(arm_lieutenant(w, 0, ids.lt_a).empty());
}

// A lieutenant with one kind of weapon in stock hands out that kind, as
// many as the stock holds, and the men past it get none; with every stock
// at one, the kinds go out 10, 3, 1, 2, 9.
TEST(ArmLieutenant, EachKindComesFromItsOwnStock) {
  using Stock = std::uint32_t formats::save::objects::person::Type1F::*;
  namespace pr = formats::save::objects::person;
  // The pairs are listed in hand-out order, and the cases below pick stocks by position: kinds[3]
  // is weapon 2 and kinds[4] is weapon 9.
  const std::pair<Stock, std::uint8_t> kinds[] = {{&pr::Type1F::stock_weapon10, 10}, {&pr::Type1F::stock_weapon3, 3},
                                                  {&pr::Type1F::stock_weapon1, 1}, {&pr::Type1F::stock_weapon2, 2},
                                                  {&pr::Type1F::stock_weapon9, 9}};
  // Builds a new world for each call, clears all five stocks and then sets the ones named, so no
  // stock from the fixture or an earlier case leaks in. The weapons come back in the order of the
  // men's scores, best first.
  const auto armed = [&](std::initializer_list<std::pair<Stock, std::uint32_t>> stocks) {
    plans_fx::Ids ids;
    World w = plans_fx::world(&ids);
    const ObjId people[3] = {ids.hoods[0], ids.hoods[1], ids.lt_a};
    for (std::uint32_t j = 0; j < 2; ++j) {
      add_slot(w, ids.lt_a, std::nullopt);
      w.obj_mut(ids.lt_a).links.push_back({"slots.+0", {j, 0, 0}, sim::world::object::To{people[j]}});
    }
    hood(w, ids.hoods[0]).skills[7] = 0;
    hood(w, ids.hoods[1]).skills[7] = 50;
    hood(w, ids.lt_a).skills[7] = 0;
    auto& r = sim::plans::store::t1f_mut(w, ids.lt_a);
    for (const auto& [stock, kind] : kinds) r.*stock = 0;
    for (const auto& [stock, n] : stocks) r.*stock = n;
    std::vector<std::uint8_t> out;
    for (const auto& [person, weapon] : arm_lieutenant(w, 0, ids.lt_a)) out.push_back(weapon);
    return out;
  };
  for (const auto& [stock, kind] : kinds)
    EXPECT_EQ(armed({{stock, 2}}), (std::vector<std::uint8_t>{kind, kind, 0})) << "weapon " << int{kind};
  // Three men take the first three kinds, so the single weapons 2 and 9 stay in stock. In the next
  // case one weapon 2 runs out after the first man, and the other two draw from the five of kind
  // 9.
  EXPECT_EQ(armed({{kinds[0].first, 1}, {kinds[1].first, 1}, {kinds[2].first, 1}, {kinds[3].first, 1},
                   {kinds[4].first, 1}}),
            (std::vector<std::uint8_t>{10, 3, 1}));
  EXPECT_EQ(armed({{kinds[3].first, 1}, {kinds[4].first, 5}}), (std::vector<std::uint8_t>{2, 9, 9}));
}

// Hoods who score above -1 whatever the noise.
World witty_world(plans_fx::Ids& ids) {
  World w = plans_fx::world(&ids);
  // The plain lieutenant's noise goes no lower than -8 on a counted skill, so with intelligence 40
  // a profile 1 score is at least (40 - 8) / 2 = 16.
  for (ObjId h : ids.hoods) hood(w, h).base.intelligence = 40;
  return w;
}

// The lieutenant holds weapon 2 before his week starts: arming him (he is
// scored with his men, and his one stock of weapon 10 goes to the best of
// them) takes it or hands him the 10.
void hold_weapon_2(World& w, const plans_fx::Ids& ids) { hood(w, ids.lt_a).weapon = 2; }
bool armed(World& w, const plans_fx::Ids& ids) { return hood(w, ids.lt_a).weapon != 2; }

// The owner is needed before anything else is done: without one no serial is taken, the result is
// empty and even the arming is skipped.
TEST(StartWeek, WithoutAnOwnerNothingHappens) {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  w.obj_mut(ids.lt_a).owner.reset();
  hold_weapon_2(w, ids);
  std::uint16_t serial = 4;
  EXPECT_EQ(start_week_with(w, ids.lt_a, serial), Started{});
  EXPECT_EQ(serial, 4);
  EXPECT_FALSE(armed(w, ids));
}

TEST(StartWeek, ALieutenantWithoutPlans) {
  plans_fx::Ids ids;
  World w = witty_world(ids);
  hold_weapon_2(w, ids);
  // This slot, with a plan id that no plan was added for and a hood who should not hold it, is
  // leftover state. The week's start must replace it with its own layout, which the checks on the
  // holders confirm.
  add_slot(w, ids.lt_a, 3);
  sim::plans::store::t1f_mut(w, ids.lt_a).slots_none = true;
  w.obj_mut(ids.lt_a).links.push_back({"slots.+0", {0, 0, 0}, sim::world::object::To{ids.hoods[2]}});
  w.order_serial = 65535;
  const auto rng = w.rng;
  const Started st = start_week(w, ids.lt_a);
  EXPECT_EQ(st.done, 1);
  EXPECT_TRUE(st.plan_ids.empty());
  // The return order's serial and the reschedule's one group without a
  // plan, whose people all stand at the week position: no squad.
  EXPECT_EQ(w.order_serial, 1);
  EXPECT_TRUE(list_of(w, ids.lt_a, "type1c").empty());
  EXPECT_GE(plans_fx::draws_between(rng, w.rng), 3);  // a pick per slot
  // The layout's three slots, without plans: his two hoods, then himself.
  const auto& r = sim::plans::store::t1f(w, ids.lt_a);
  ASSERT_EQ(r.slots.size(), 3u);
  for (const auto& slot : r.slots) EXPECT_FALSE(slot.hours[0]);
  EXPECT_FALSE(r.slots_none);
  std::vector<ObjId> holders;
  for (const auto& l : w.obj(ids.lt_a).links)
    if (l.field == "slots.+0") holders.push_back(*l.target.to());
  ASSERT_EQ(holders.size(), 3u);
  EXPECT_EQ(holders[2], ids.lt_a);
  EXPECT_EQ(std::count(holders.begin(), holders.end(), ids.hoods[2]), 0);
  // He works a slot: no car of his own.
  EXPECT_FALSE(link_of(w, ids.lt_a, "+0x154"));
  EXPECT_TRUE(armed(w, ids));
}

// A computer gang's week runs as usual and takes the same two serials; only the arming is left
// out.
TEST(StartWeek, AComputerGangsLieutenantIsNotArmedHere) {
  plans_fx::Ids ids;
  World w = witty_world(ids);
  w.computer_gangs[0] = 1;
  hold_weapon_2(w, ids);
  std::uint16_t serial = 0;
  EXPECT_EQ(start_week_with(w, ids.lt_a, serial).done, 1);
  EXPECT_EQ(serial, 2);  // the return order and the reschedule's group
  EXPECT_FALSE(armed(w, ids));
  // Both lieutenants of the gang, the serial carried from one to the next.
  w.order_serial = 10;
  EXPECT_EQ(start_ai_gangs(w), 0u);
  // Two lieutenants at two serials each take the counter from 10 to 14.
  EXPECT_EQ(w.order_serial, 14);
}

// A lieutenant's slot: its holder, its plan in the first hour, its state.
struct SlotRow {
  ObjId holder;
  std::optional<std::uint32_t> plan;
  std::uint8_t state = 0;
  bool busy = false;  // the holder has an order queued
};

// Replaces the slots but only appends the holder links, and adds one more route to each busy
// holder. It therefore expects a lieutenant with no slot links yet; a second call would leave two
// holders on the same index.
void set_slots(World& w, ObjId lt, const std::vector<SlotRow>& rows) {
  auto& r = sim::plans::store::t1f_mut(w, lt);
  r.slots.clear();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    p::Type1FSlot s;
    s.hours[0] = rows[i].plan;
    s.state = rows[i].state;
    r.slots.push_back(s);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    w.obj_mut(lt).links.push_back(
        {"slots.+0", {static_cast<std::uint32_t>(i), 0, 0}, sim::world::object::To{rows[i].holder}});
    if (rows[i].busy) w.obj_mut(rows[i].holder).data.part<p::HoodBase>()->routes.emplace_back();
  }
}

// The states are widened to int so that they compare with plain number lists and print as numbers,
// not characters, when a check fails.
std::vector<int> states(const World& w, ObjId lt) {
  std::vector<int> out;
  for (const auto& s : sim::plans::store::t1f(w, lt).slots) out.push_back(s.state);
  return out;
}

TEST(Reschedule, GroupsRunGatherOrWait) {
  plans_fx::Ids ids;
  World base_world = plans_fx::world(&ids);
  const ObjId lt = ids.lt_a, h0 = ids.hoods[0], h1 = ids.hoods[1], h3 = ids.hoods[3];
  struct Case {
    const char* name;
    std::uint8_t men;
    std::vector<SlotRow> rows;
    std::vector<int> states;
    std::uint16_t serials;
    std::size_t started;
    std::optional<int> first_kind;  // of the first squad's first order
  };
  // A group that runs or gathers costs two serials, one for itself and one for its queued order.
  // In the split case the busy middle slot leaves two groups of one man, so the serial moves by 4
  // and the plan is recorded twice. Waiting costs nothing, and a group without a plan costs 1 at
  // home or 2 when it must be sent back with an order of kind 16.
  const Case cases[] = {
      {"three men run", 3, {{h0, 50}, {h1, 50}, {h3, 50}}, {3, 3, 3}, 2, 1, 1},
      {"four needed: gather", 4, {{h0, 50}, {h1, 50}, {h3, 50}}, {1, 1, 1}, 2, 0, 0},
      {"state 2 short of men waits", 4, {{h0, 50, 2, true}, {h1, 50, 2, true}, {h3, 50, 2, true}}, {2, 2, 2}, 0, 0,
       std::nullopt},
      {"a busy slot splits the group", 1, {{h0, 50}, {h1, 50, 1, true}, {h3, 50}}, {3, 1, 3}, 4, 2, 1},
      {"no plan: home", 1, {{lt, std::nullopt}}, {0}, 1, 0, std::nullopt},
      {"no plan: away", 1, {{h0, std::nullopt}}, {3}, 2, 0, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w = base_world;
    auto plan = plan_of(1, 50, true, c.men);
    sim::plans::store::t1f_mut(w, lt).plans_b.push_back(plan);
    set_slots(w, lt, c.rows);
    std::uint16_t serial = 100;
    Started st;
    reschedule(w, lt, serial, st);
    EXPECT_EQ(states(w, lt), c.states);
    EXPECT_EQ(serial, 100 + c.serials);
    EXPECT_EQ(st.plan_ids.size(), c.started);
    const auto squads = list_of(w, lt, "type1c");
    EXPECT_EQ(squads.empty(), !c.first_kind);
    if (c.first_kind && !squads.empty()) {
      const auto& routes = w.obj(squads[0]).data.part<p::HoodBase>()->routes;
      ASSERT_FALSE(routes.empty());
      EXPECT_EQ(routes[0].head.order_type, *c.first_kind);
      if (*c.first_kind == 0) {
        EXPECT_EQ(routes[0].head.bits_0c, (std::array<std::uint8_t, 2>{0x09, 0x80}));
      }
    }
  }
}

TEST(Reschedule, GroupsShareOneCar) {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  const ObjId lt = ids.lt_a, h0 = ids.hoods[0], h1 = ids.hoods[1], h3 = ids.hoods[3];
  // Plan 50 on slots 0 and 1 (slot 1 has no car), plan 51 on slot 2 with
  // slot 0's car: slot 1 takes the group's car, slot 2 loses its link.
  set_slots(w, lt, {{h0, 50, 3, true}, {h1, 50, 3, true}, {h3, 51, 3, true}});
  set_slot_car(w, lt, 0, ids.car);
  // Slots 0 and 2 start with the same car under different plans. The earlier group keeps it, and
  // the later one must lose its link, or two squads would drive one car.
  set_slot_car(w, lt, 2, ids.car);
  for (std::size_t i = 0; i < 3; ++i) sim::plans::store::t1f_mut(w, lt).slots[i].state = 0;
  std::uint16_t serial = 0;
  Started st;
  // Every holder busy and in state 0: the groups form but plans are missing,
  // so only the car links change.
  reschedule(w, lt, serial, st);
  EXPECT_EQ(slot_car(w, lt, 0), ids.car);
  EXPECT_EQ(slot_car(w, lt, 1), ids.car);
  EXPECT_FALSE(slot_car(w, lt, 2));
  EXPECT_EQ(serial, 0);
}

TEST(ScheduleCleanup, AReleasedHolderLeavesAndTheSlotsCloseUp) {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  const ObjId lt = ids.lt_a, h0 = ids.hoods[0], h1 = ids.hoods[1], h3 = ids.hoods[3];
  set_slots(w, lt, {{h0, std::nullopt}, {h1, std::nullopt}, {h3, std::nullopt}});
  set_slot_car(w, lt, 2, ids.car);
  {  // Everybody present: the same links, no draw.
    World x = w;
    const auto rng = x.rng;
    schedule_cleanup(x, lt);
    // Cleanup may rebuild the links in another order, so both lists are sorted and only their
    // contents are compared.
    auto before = plans_fx::plan_links(w, lt), after = plans_fx::plan_links(x, lt);
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    EXPECT_EQ(x.rng, rng);
    EXPECT_FALSE(x.lt_flag(lt, 3));
  }
  // Bit 0x80 in the person's flags marks h1 as released, which is what makes the next cleanup drop
  // his slot.
  hood(w, h1).base.flags |= 0x80;
  schedule_cleanup(w, lt);
  EXPECT_EQ(sim::plans::store::t1f(w, lt).slots.size(), 2u);
  // When slot 1 goes, slot 2 becomes slot 1, and both of its links must be renumbered with it: h3
  // and the car move from index 2 to index 1. An index left behind would point past the two
  // remaining slots.
  EXPECT_EQ(plans_fx::plan_links(w, lt),
            (std::vector<std::string>{base::cat("slots.+0@0->", h0), base::cat("slots.+0@1->", h3),
                                      base::cat("slots.+0x14@1->", ids.car)}));
  EXPECT_TRUE(w.lt_flag(lt, 2));
  EXPECT_FALSE(w.lt_flag(lt, 1));
}

TEST(ScheduleCleanup, APlanWhoseTargetDiedGoesWithItsHours) {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  const ObjId lt = ids.lt_a;
  auto& r = sim::plans::store::t1f_mut(w, lt);
  r.plans_b.push_back(plan_of(1, 60, true));
  r.plans_b.push_back(plan_of(1, 61, true));
  sim::plans::store::set_plan_link(w, lt, "plans_b.head", 0, ids.rival);
  sim::plans::store::set_plan_link(w, lt, "plans_b.head", 1, ids.hoods[3]);
  set_slots(w, lt, {{ids.hoods[0], 60}});
  // The slot holds the doomed plan 60 in its first hour and the surviving plan 61 in its second,
  // so the checks can tell clearing one hour from clearing the whole slot.
  sim::plans::store::t1f_mut(w, lt).slots[0].hours[1] = 61;
  w.dead.insert(ids.rival);
  schedule_cleanup(w, lt);
  const auto& after = sim::plans::store::t1f(w, lt);
  ASSERT_EQ(after.plans_b.size(), 1u);
  EXPECT_EQ(after.plans_b[0].plan_id, 61u);
  EXPECT_FALSE(after.slots[0].hours[0]);
  EXPECT_EQ(after.slots[0].hours[1], 61u);
  // Removing plan 60 moves plan 61 from index 1 to index 0, and its target link has to follow.
  // Otherwise the plan would lose its target or take over the dead one's.
  EXPECT_EQ(sim::plans::store::plan_link(w, lt, "plans_b.head", 0), ids.hoods[3]);
}

TEST(StartWeek, PlansBecomeSquadsWithQueuedOrders) {
  plans_fx::Ids ids;
  World w = witty_world(ids);
  // Adding plans uses a counter of its own, so the serial checked below counts only what the
  // week's start takes.
  std::uint16_t filing = 0;
  sim::plans::store::add_plan(w, ids.lt_a, plans_fx::card(2, 11, 11, 2), filing);
  sim::plans::store::add_plan(w, ids.lt_a, plans_fx::card(1, 12, 2, 1), filing);
  std::uint16_t serial = 100;
  const Started st = start_week_with(w, ids.lt_a, serial);
  EXPECT_EQ(st.done, 1);
  // Both plans run from slots: 1 for the return order, 2 week copies, and
  // per slot group one serial and one for its queued order.
  EXPECT_EQ(serial, 107);
  EXPECT_EQ(st.plan_ids.size(), 2u);
  const auto squads = list_of(w, ids.lt_a, "type1c");
  ASSERT_EQ(squads.size(), 1u);  // a promoted hood; the lieutenant leads the other himself
  // The three people are used up: the plan of kind 2 needs two men and gets the promoted hood with
  // the other hood as his member, while the lieutenant takes the one-man plan alone.
  EXPECT_EQ(st.members.size(), 1u);
  const auto& routes = w.obj(squads[0]).data.part<p::HoodBase>()->routes;
  ASSERT_EQ(routes.size(), 1u);
  EXPECT_EQ(routes[0].head.order_type, 2);
  EXPECT_EQ(w.obj(ids.lt_a).data.part<p::HoodBase>()->routes.size(), 1u);
  for (const auto& p : sim::plans::store::t1f(w, ids.lt_a).plans_b) EXPECT_EQ(p.started, 1u);
  EXPECT_EQ(w.meeting_places.count(ids.lt_a), 1u);
}

// A whole-week plan puts the lieutenant in first only when his pool holds
// fewer men than it needs: with two hoods, a plan for two is led by a
// promoted hood, a plan for three by the lieutenant himself.
TEST(StartWeek, AWholeWeekPlanTakesTheLieutenantOnlyForMoreMenThanThePool) {
  for (const std::uint8_t men : {2, 3}) {
      plans_fx::Ids ids;
    World w = witty_world(ids);
    std::uint16_t filing = 0;
    sim::plans::store::add_plan(w, ids.lt_a, plans_fx::card(0, 17, 7, men), filing);
    std::uint16_t serial = 100;
    const Started st = start_week_with(w, ids.lt_a, serial);
    ASSERT_EQ(st.plan_ids.size(), 1u) << int{men};
    EXPECT_EQ(list_of(w, ids.lt_a, "type1c").size(), men == 2 ? 1u : 0u) << int{men};
  }
}

// Every operation's serial delta against the rules as a python script
// writes them, and its draws against a replay of the generator.
TEST(SerialDeltas, AgreeWithTheRulesAndTheGenerator) {
  const std::string py = test_support::python_with("sys");
  if (py.empty()) GTEST_SKIP() << "python3 is not installed";
  test_support::TempDir dir;
  const auto rows = dir / "serials.txt";
  std::ofstream out(rows);
  // Writes one line per operation: name, facts, serial before and after, generator state before
  // and after, and the number of draws. Empty facts are written as a dash so that the number of
  // columns stays the same for the script.
  const auto row = [&](const char* name, const std::string& facts, std::uint16_t s0, std::uint16_t s1,
                       const sim::core::rng::GameRng& r0, const sim::core::rng::GameRng& r1) {
    out << name << ' ' << (facts.empty() ? "-" : facts) << ' ' << s0 << ' ' << s1 << ' ' << r0.state << ' ' << r1.state << ' '
        << (r1.drawn - r0.drawn) << '\n';
  };
  // The start at 7 counts plainly, while 65535 wraps on the very first serial.
  for (std::uint16_t start : {std::uint16_t{7}, std::uint16_t{65535}}) {
    plans_fx::Ids ids;
    World w = witty_world(ids);
    std::uint16_t serial = start;
    auto r0 = w.rng;
    return_order(w, ids.lt_a, serial);
    row("return_order", "", start, serial, r0, w.rng);

    RouteHead h = head_of(1);
    h.order_id = 5;
    struct Queue {
      RouteHead head;
      ObjId person;
      bool refused;
    };
    // The second and third entries are the same order on the same hood, so the third is refused as
    // a duplicate, and the last goes to a car. Those three each take a serial; only the refused
    // kind takes none, so it is the one fact the script is told. From 7, the return order gives 8,
    // and the four rows end at 8, 9, 10 and 11.
    for (const Queue& q : {Queue{head_of(4), ids.hoods[0], true}, Queue{h, ids.hoods[0], false},
                           Queue{h, ids.hoods[0], false}, Queue{h, ids.car, false}}) {
      const std::uint16_t s0 = serial;
      r0 = w.rng;
      queue_order(w, ids.gang, q.person, q.head, false, std::nullopt, serial);
      row("queue_order", base::cat("kind_refused=", q.refused ? 1 : 0), s0, serial, r0, w.rng);
    }
  }
  // These counts are the facts the script needs for the expected change: one for the return order
  // if there is an owner, plus copies, groups and queued orders. Two plans give 1 + 2 + 2 + 2 = 7,
  // which from 65533 wraps to 4.
  struct Week {
    const char* name;
    bool computer, owner;
    int plans, groups, queued;
  };
  for (const Week k : {Week{"computer gang, no plans", true, true, 0, 1, 0}, Week{"no owner", false, false, 0, 0, 0},
                       Week{"two plans", false, true, 2, 2, 2}}) {
    for (std::uint16_t start : {std::uint16_t{100}, std::uint16_t{65533}}) {
      plans_fx::Ids ids;
      World w = witty_world(ids);
      if (k.computer) w.computer_gangs[0] = 1;
      if (!k.owner) w.obj_mut(ids.lt_a).owner.reset();
      std::uint16_t filing = 0;
      if (k.plans > 0) sim::plans::store::add_plan(w, ids.lt_a, plans_fx::card(2, 11, 11, 2), filing);
      if (k.plans > 1) sim::plans::store::add_plan(w, ids.lt_a, plans_fx::card(1, 12, 2, 1), filing);
      std::uint16_t serial = start;
      const auto r0 = w.rng;
      start_week_with(w, ids.lt_a, serial);
      row("start_week",
          base::cat("owner=", k.owner ? 1 : 0, ",copies=", k.plans, ",groups=", k.groups, ",queued=", k.queued), start,
          serial, r0, w.rng);
    }
  }
  // Closing flushes the rows to disk; the script runs as a separate process and could otherwise
  // read an incomplete file.
  out.close();
  // The script's error output is merged into its normal output, so a python failure shows up in
  // the text printed by the checks below.
  const std::string cmd = py + " " TOLVANE_SOURCE_DIR "/tests/sim/orders/serial_ref.py " + rows.string() + " 2>&1";
  const auto [status, text] = test_support::run_output(cmd);
  EXPECT_EQ(status, 0) << text;
  // The script must have seen all rows: two starts of five rows each and three weeks of two starts
  // each make 10 + 6 = 16. Searching backwards from position 0 matches only at the beginning of
  // the text, so this is a prefix check. Adding or removing a case means changing the number.
  EXPECT_EQ(text.rfind("ok 16", 0), 0u) << text;
}

}  // namespace
