/*
 * Checks how finished or failed orders turn into report entries, and what their results do to
 * money, buildings and gang lists. The fixtures build on one another: Reports prepares a leader
 * with a planned order, Area adds a business with an owner at (6, 6), and Premises adds cash and
 * helpers to swap the building there. Tests set up the tile and its owner first, then make the
 * order, call one result function and read the world back. Tables carry most of the cases, with a
 * fresh fixture per row so that marks and entries can't carry over.
 */
#include "sim/orders/order_report/order_report.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "base/entry_swap.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/orders/order_report/premises.hpp"
#include "sim/people/stubs.hpp"
#include "walk_fx.hpp"

namespace {

using namespace sim::orders::order_report;
using namespace walk_fx;
namespace report = formats::save::report;

// The codes of the world's report entries, in order.
std::vector<std::uint32_t> codes(const World& w) {
  // Entries holding other data are skipped, so an empty result means no order code was reported,
  // not that the report is empty.
  std::vector<std::uint32_t> out;
  for (const auto& e : w.game.report.entries)
    if (const auto* r = std::get_if<report::WithObject>(&e.data)) out.push_back(r->value);
  return out;
}

struct Reports : Walk {
  sim::people::Stubs stubs;
  Reports() { w.obj_mut(LT).links.push_back(world_fx::link("+0x74", To{GANG})); }
  // Every order made here is already planned; the flags argument adds to that. The default tile
  // (9, 9) lies inside a block.
  Person order(std::uint8_t type, std::uint16_t flags, Pos at = Pos::at(9, 9, 48, 48)) {
    Person p = leader(type, fl::PLANNED | flags, at);
    p.head->order_id = 40;
    return p;
  }
  // Returns a reference into the tile's own body, so the tile must hold a building, and the
  // reference is dead once that body is replaced.
  sim::economy::buildings::Building& house(std::uint32_t x, std::uint32_t y) {
    return *sim::economy::buildings::building_of(city_fx::tile(w, x, y).body);
  }
};

TEST(OrderReports, CurrentOrderCodesByTypeAndState) {
  struct Case {
    std::uint8_t type;
    std::uint16_t flags;
    std::uint8_t hood_bits;  // 0x80: the no-return mark
    std::uint8_t damage;
    std::int16_t x;
    std::vector<std::uint32_t> want;
  };
  // P3 stores the number 3 in the flags from bit 10 upwards; the plan and premises tests pass 2, 3
  // and 4 the same way.
  const std::uint16_t D = fl::DONE, P3 = 3 << 10;
  // For type 1 the no-return mark gives 7, but a done order reports 1 in spite of it. For type 25
  // damage 3 is a success (1) and damage 2 is not (2), unless P3 is set. Type 28 at x = -1, off
  // the map, gives 0.
  for (const auto& c : {Case{1, 0, 0x80, 0, 9, {7}}, Case{1, D, 0x80, 0, 9, {1}}, Case{1, 0, 0, 0, 9, {2}},
                        Case{0, fl::PLAN_END, 0, 0, 9, {}}, Case{0, 0, 0, 0, 9, {1}}, Case{30, 0, 0, 0, 9, {1}},
                        Case{16, D, 0, 0, 9, {}}, Case{14, 0, 0, 0, 9, {1}}, Case{31, D, 0, 0, 9, {2}},
                        Case{25, 0, 0, 3, 6, {1}}, Case{25, 0, 0, 2, 6, {2}}, Case{25, P3, 0, 2, 6, {1}},
                        Case{28, 0, 0, 2, -1, {0}}}) {
    Reports f;
    // The damage goes to the house at (6, 6) in every row; rows with x = 9 aim their order at
    // another tile.
    f.house(6, 6).bits_38_a = c.damage;
    Person p = f.order(c.type, c.flags, Pos::at(c.x, 6, 48, 48));
    p.hood_flags |= c.hood_bits;
    gangster_report_orders(f.w, f.stubs, p);
    EXPECT_EQ(codes(f.w), c.want) << int(c.type) << " " << std::hex << c.flags;
  }
}

TEST(OrderReports, DeadGangsterReportsEveryOrderButReturnsWithFour) {
  Reports f;
  auto& routes = f.w.obj_mut(LEADER).data.part<person::HoodBase>()->routes;
  // Type 16 gives no code in the other tables here either, which fits three codes: queued 14,
  // queued 7 and the current 7.
  for (std::uint8_t type : {14, 16, 7}) {
    routes.push_back(queued(type, static_cast<std::int16_t>(50 + type), {}));
    fl::set(routes.back().head, fl::PLANNED);
  }
  Person p = f.order(7, 0);
  // The value 2 marks him as dead, as in the dead buyer's row further down.
  p.bits_24b = 2;
  gangster_report_orders(f.w, f.stubs, p);
  EXPECT_EQ(codes(f.w), (std::vector<std::uint32_t>{4, 4, 4}));
}

TEST(OrderReports, PlansByFlagsCountersAndType) {
  struct Case {
    std::uint8_t type;
    std::uint16_t flags;
    std::uint32_t settled, started;
    std::uint8_t lt_flags;
    std::vector<std::uint32_t> want;
  };
  // Type 1 that is settled but never started gives 4, 7 or 2 for lieutenant flags 3, 2 and 0; once
  // started as well it gives 1, and unsettled it is not reported. BIT_40 gives 8 with both
  // counters at 0. Type 12 takes its code from the number at bit 10: 3 gives 0 and 4 gives 1.
  for (const auto& c : {Case{3, fl::BIT_40, 0, 0, 0, {8}}, Case{0, 0, 1, 0, 3, {}}, Case{1, 0, 1, 0, 3, {4}},
                        Case{1, 0, 1, 0, 2, {7}}, Case{1, 0, 1, 0, 0, {2}}, Case{30, 0, 1, 1, 0, {}},
                        Case{16, 0, 1, 1, 0, {}}, Case{1, 0, 0, 1, 0, {}}, Case{1, 0, 1, 1, 0, {1}},
                        Case{12, 3 << 10, 1, 1, 0, {0}}, Case{12, 4 << 10, 1, 1, 0, {1}}, Case{31, 3 << 10, 1, 1, 0, {1}}}) {
    Reports f;
    auto& lt = *f.w.obj_mut(LT).data.get<Class::Lieutenant>();
    person::Plan plan;
    plan.head.order_type = c.type;
    plan.head.order_id = 60;
    fl::set(plan.head, fl::PLANNED | c.flags);
    plan.settled = c.settled;
    plan.started = c.started;
    lt.plans_b.push_back(plan);
    if (c.lt_flags) f.w.lt_flag_set(LT, c.lt_flags);
    lieutenant_report_orders(f.w, f.stubs, LT);
    EXPECT_EQ(codes(f.w), c.want) << int(c.type) << " " << std::hex << c.flags;
  }
}

TEST(OrderReports, RaidMoneyGoesToTheLieutenantAndTheGang) {
  Reports f;
  // A squad leader's takings go to his lieutenant; a lieutenant keeps his own.
  f.w.obj_mut(LEADER).data.part<person::Type1C>()->takings = 300;
  f.w.obj_mut(LT).data.part<person::Type1C>()->takings = 20;
  f.w.obj_mut(LT).data.get<Class::Lieutenant>()->illegal_takings = 5;
  raid_money(f.w, f.load(LEADER));
  // Moves the lieutenant's own 20 and no more. Had the squad leader's 300 gone into his takings
  // instead of his illegal takings, this call would book them a second time.
  move_money(f.w, f.load(LT), 0);
  move_money(f.w, f.load(1), 0);  // a hood: nothing
  EXPECT_EQ(f.w.obj(LEADER).data.part<person::Type1C>()->takings, 0u);
  EXPECT_EQ(f.w.obj(LT).data.part<person::Type1C>()->takings, 0u);
  // The 5 he had, plus 300 from the raid and his own 20.
  EXPECT_EQ(f.w.obj(LT).data.get<Class::Lieutenant>()->illegal_takings, 325u);
  // The raid is booked in column 1 of gang 1, while move_money called with 0 books in column 0.
  EXPECT_EQ(f.w.gang_takings[1][1], 300);
  EXPECT_EQ(f.w.gang_takings[1][0], 20);
}

TEST(OrderReports, AttackMarksOnBuildingsAndPeople) {
  struct Case {
    std::uint8_t gang_index;
    std::uint8_t before, after;
  };
  // Gang 1 first gets bit 0x04 and, when that is already there, 0x08 on top: 0x04 becomes 0x0C.
  // Gang 5 leaves the byte alone.
  for (const auto& c : {Case{1, 0x04, 0x0C}, Case{1, 0x00, 0x04}, Case{5, 0x04, 0x04}}) {
    Reports f;
    f.w.obj_mut(GANG).data.get<Class::Gang>()->gang_index = c.gang_index;
    f.house(6, 6).attack_marks = c.before;
    f.house(6, 6).bits_40_hi = 0xFFFF;
    Person p = f.order(25, 0, Pos::at(6, 6, 48, 48));
    gang_part_tile_target(f.w, *p.head, 0, p, std::nullopt);
    EXPECT_EQ(f.house(6, 6).attack_marks, c.after) << int(c.gang_index);
    // A success makes the building's business note of the gang 0.
    gang_part_tile_target(f.w, *p.head, 1, p, std::nullopt);
    // The word holds one 4-bit note per gang. Gang 1 owns bits 4 to 7, so 0xFFFF becomes 0xFF0F; a
    // note for gang 5 would fall outside the 16 bits.
    EXPECT_EQ(f.house(6, 6).bits_40_hi, c.gang_index == 1 ? 0xFF0F : 0xFFFF) << int(c.gang_index);
    // A failed assault marks a gang person's attack_marks byte.
    f.w.obj_mut(1).data.part<person::HoodBase>()->attack_marks = c.before;
    Person q = f.order(24, 0);
    // Here the target is hood 1, given by id, so the mark goes to him and not to the tile of the
    // order.
    gang_part_tile_target(f.w, *q.head, 4, q, ObjId{1});
    EXPECT_EQ(f.w.obj(1).data.part<person::HoodBase>()->attack_marks, c.after) << int(c.gang_index);
  }
}

using formats::save::objects::BitGrid;
using formats::save::objects::GridBytes;

// A grid of w by h cells with the one cell (x, y) set.
BitGrid one_cell(std::uint32_t w, std::uint32_t h, std::uint32_t x, std::uint32_t y) {
  std::vector<std::uint8_t> bytes((w * h + 7) / 8, 0);
  // Cells run row by row, highest bit first. In a grid 40 wide, cell (6, 6) is number 246: byte
  // 30, bit 6 from the top, 0x02. The cell must lie inside the grid, as nothing checks the index.
  bytes[(y * w + x) / 8] = static_cast<std::uint8_t>(0x80 >> ((y * w + x) % 8));
  return {w, h, GridBytes(bytes)};
}

// The business at (6, 6) of kind byte 3, owned by object OWN.
struct Area : Reports {
  ObjId own = 0;
  Area() {
    auto& t = city_fx::tile(w, 6, 6);
    t.kind = 3, t.a = 1, t.b = 1;
    Object o = world_fx::person(Class::Gangster, 0, 0);
    own = w.add_object(Class::Gangster, o.data);
    // Drops the links of the generated city, so the link that owner() pushes is the one found for
    // this tile.
    w.tile_links = {};
    auto& lead = w.obj_mut(LEADER).data.part<person::HoodBase>()->flags;
    // Puts the leader in gang slot 1 through the low five bits and leaves the higher flags as they
    // were.
    lead = (lead & ~0x1Fu) | 1;
  }
  std::uint32_t bw() const { return static_cast<std::uint32_t>(w.city_width()); }
  std::uint32_t bh() const { return static_cast<std::uint32_t>(w.city_height()); }
  // Call it once per fixture, as each call pushes another link. Block (1, 1) is number bw + 1
  // counted by rows, and tile (6, 6) is cell 1 * 5 + 1 = 6 in it. With held the link refers to the
  // gang as well.
  void owner(std::uint8_t entity, std::uint8_t slot, bool held) {
    w.obj_mut(own).data.entity()->kind = entity;
    w.obj_mut(own).data.part<person::HoodBase>()->flags = slot;
    w.tile_links.push_link({bw() + 1, 6, To{own}, held ? Ref{To{GANG}} : Ref{}});
  }
  // Tests first put 7 in this byte, so that 0 or 1 written by the report can be told from a byte
  // nobody touched.
  std::uint8_t saved() const { return w.obj(own).data.actor()->bits_24.v[10]; }
};

TEST(AreaReports, ExtortCollectAndIntimidateCodes) {
  struct Case {
    std::uint8_t type;
    std::uint8_t entity, slot;
    bool held;
    std::uint16_t flags;
    std::uint32_t code;
    int saved;  // -1: not listed
  };
  // A gangster (28) of slot 1 is the order's own man: code 1, and he is not listed. One of slot 3
  // gives 5 when extorting. For type 18 flag 0x004 turns code 2 into 5, but a business held by the
  // gang still gives 1. For type 19 adding 0x002 to 0x010 turns 1 into 11.
  for (const auto& c : {Case{18, 15, 0, false, 0, 2, 1}, Case{18, 15, 0, false, 0x004, 5, 0},
                        Case{18, 15, 0, true, 0x004, 1, -1}, Case{18, 28, 3, false, 0, 5, 0},
                        Case{18, 28, 1, false, 0, 1, -1}, Case{7, 15, 0, false, 0x001, 1, -1},
                        Case{7, 15, 0, false, 0x009, 5, 0}, Case{7, 15, 0, false, 0, 2, 1},
                        Case{19, 15, 0, false, 0x010, 1, -1}, Case{19, 15, 0, false, 0x012, 11, 0},
                        Case{19, 28, 3, false, 0, 1, -1}}) {
    Area f;
    f.owner(c.entity, c.slot, c.held);
    f.house(6, 6).bits_38_b = c.flags;
    f.w.obj_mut(f.own).data.actor()->bits_24.v[10] = 7;
    Person p = f.order(c.type, 0, Pos::at(6, 6, 48, 48));
    // Type 7 marks whole blocks and the others single tiles, so the grid sizes differ. Block (1,
    // 1) is the one containing tile (6, 6).
    p.head->grid_28 = c.type == 7 ? one_cell(f.bw(), f.bh(), 1, 1) : one_cell(5 * f.bw(), 5 * f.bh(), 6, 6);
    gangster_report_orders(f.w, f.stubs, p);
    EXPECT_EQ(codes(f.w), std::vector<std::uint32_t>{c.code}) << int(c.type) << " " << std::hex << c.flags;
    EXPECT_EQ(f.saved(), c.saved < 0 ? 7 : c.saved) << int(c.type) << " " << std::hex << c.flags;
  }
}

TEST(AreaReports, PlannedExtortRaisesBusinessNoteOncePerTarget) {
  Area f;
  f.owner(15, 0, false);
  auto* a = f.w.obj_mut(f.own).data.actor();
  // The owner's spot has to be the business tile for its note to be found.
  a->spot_x = 6, a->spot_y = 6;
  f.house(6, 6).bits_40_hi = 0x0030;  // slot 1's note is 3
  Person p = f.order(18, 0, Pos::at(6, 6, 48, 48));
  p.head->grid_28 = one_cell(5 * f.bw(), 5 * f.bh(), 6, 6);
  // The same report runs twice: the first raises slot 1's note from 3 to 4, the second must leave
  // it there.
  for (std::uint16_t want : {0x0040, 0x0040}) {
    report_extort(f.w, f.stubs, *p.head, p);
    EXPECT_EQ(f.house(6, 6).bits_40_hi, want);
  }
  // Without the saved bit byte the scan counts the note instead.
  a = f.w.obj_mut(f.own).data.actor();
  // Cuts the saved bytes to indexes 0 to 11, so the byte with the listing bit is gone. The owner
  // is still found as a target, and the stub counts the case once.
  a->bits_24.v.resize(12);
  Scan scan = scan_0x13(f.w, *p.head, f.stubs);
  EXPECT_EQ(scan.targets, std::vector<ObjId>{f.own});
  EXPECT_EQ(f.stubs.count("order report: +0x28 bit 0x80 of a person without the saved bit byte"), 1u);
}

namespace body = formats::save::city::body;
using sim::economy::building_construct::Answer;
using sim::economy::building_construct::ConstructResult;

// The premises at (6, 6) (block 9, cell 6), its own anchor with own_x, own_y =
// (6, 6); the gang has cash 100000 and the leader is of gang slot 1.
struct Premises : Area {
  Premises() {
    city_fx::tile(w, 6, 6).base.own_kind = 3;
    w.obj_mut(GANG).data.get<Class::Gang>()->cash = 100000;
  }
  // The kind byte, the tile's own kind and the body describe the same building, so they change
  // together. References taken from house() before this call no longer hold.
  void body_of(std::uint8_t kind, formats::save::city::TileBody b) {
    auto& t = city_fx::tile(w, 6, 6);
    t.kind = kind;
    t.base.own_kind = kind;
    t.body = std::move(b);
  }
  static body::Kind3 shop(std::uint8_t type) {
    body::Kind3 k;
    k.k3.business = type;
    return k;
  }
  // Set the building and its owner up first, then make the buyer. His price is stored unsigned in
  // the order's value.
  Person buyer(std::int32_t price) {
    Person p = order(6, 4 << 10, Pos::at(6, 6, 48, 48));
    p.head->value.v = static_cast<std::uint32_t>(price);
    return p;
  }
  // Empty both when block 9, cell 6 has no link and when the link has no controller.
  std::optional<ObjId> controller() const {
    const auto* l = w.tile_links.find(9, 6);
    return l ? l->controller.to() : std::nullopt;
  }
  // Gives the whole flag byte; callers that care about the staying mark alone test bit 0.
  std::uint8_t stay(ObjId id) const { return w.obj(id).data.part<person::Type1C>()->squad_flags; }
  // Needs gang slot 1 to exist, and the reference does not survive a resize of gang_slots.
  const sim::world::GangTiles& lists() const { return w.gang_slots[1].tiles; }
  // Picks out the entries of kinds 13 (bought) and 14 (building result) and leaves other entries
  // out, so a test can compare exact lists.
  std::vector<std::uint32_t> entry_kinds() const {
    std::vector<std::uint32_t> out;
    for (const auto& e : w.game.report.entries)
      if (e.kind == 13 || e.kind == 14) out.push_back(e.kind);
    return out;
  }
  std::uint32_t cash() const { return w.obj(GANG).data.get<Class::Gang>()->cash; }
};

using ListPos = sim::orders::order_report::ListPos;
using Lists = std::vector<ListPos>;

TEST(PremisesResults, BoughtChurchIsChargedReportedHandedOverAndCalmsItsGroup) {
  Premises f;
  f.body_of(3, Premises::shop(139));
  Object g = world_fx::obj(Class::DockGroup);
  g.data.get<Class::DockGroup>()->pos = {6, 6, 48, 48};
  g.data.actor()->hostility[1] = 101;
  g.data.actor()->fear[1] = 50;
  const ObjId group = f.w.add_object(Class::DockGroup, g.data);
  // The group is looked for through this list, so adding the object to the world is not enough.
  f.w.lists.rows[3].push_back(group);
  Person p = f.buyer(70000);
  EXPECT_EQ(buy_result(f.w, p, *p.head), 1u);
  // 70000 - 65536 = 4464, as the field has 16 bits; the cash and f_508 below use the full price.
  EXPECT_EQ(p.head->pos_4a.x, 4464);  // the price's low 16 bits
  EXPECT_EQ(f.cash(), 30000u);
  EXPECT_EQ(f.w.obj(GANG).data.get<Class::Gang>()->f_508, 70000u);
  EXPECT_EQ(f.controller(), std::optional<ObjId>(LEADER));
  EXPECT_EQ(f.stay(LEADER) & 1, 1);
  EXPECT_EQ(f.w.obj(LEADER).data.actor()->spot_x, 6);
  EXPECT_EQ(f.w.obj(LEADER).data.actor()->spot_y, 6);
  EXPECT_EQ(f.lists().tiles_1dc, (Lists{{6, 6}}));
  ASSERT_EQ(f.entry_kinds(), std::vector<std::uint32_t>{13});
  const auto& e = std::get<report::PlaceByte>(f.w.game.report.entries.back().data);
  EXPECT_EQ(std::tuple(e.pos_a.v, e.pos_b.v, e.byte), std::tuple(6, 6, 1));
  // Hostility is halved and rounded down, 101 to 50. Fear drops by 64 and stops at 0, so 50
  // becomes 0; the group test below shows 70 becoming 6.
  EXPECT_EQ(f.w.obj(group).data.actor()->hostility[1], 50);
  EXPECT_EQ(f.w.obj(group).data.actor()->fear[1], 0);
}

TEST(PremisesResults, BuyByBuildingKindOwnerAndLife) {
  struct Case {
    const char* name;
    std::uint8_t kind;
    formats::save::city::TileBody body;
    std::uint8_t owner_entity;  // 0: no owner
    std::uint8_t life;
    std::uint32_t code, paid;
    std::int16_t shown;  // pos_4a x after
    // The three lists are named after the building kind whose positions they hold: 3, 6 and 7.
    Lists list_3, list_6, list_7;
    std::vector<std::uint32_t> entries;
    bool handed;
  };
  body::Kind7 sold, unsold;
  // A nonzero first value here takes the business off the market; the default one in sold can be
  // bought.
  unsold.v_44[0] = 1;
  // Code 1 does not prove a purchase: a dead buyer, a vacant building and a business not for sale
  // also give 1 with nothing paid. A gangster of another gang in the building gives 0. A kind-7
  // business is paid for but leaves pos_4a at 0, and of the two shops business 31 is reported
  // while 30 is not.
  const Case cases[] = {
      {"held by a gang person", 3, Premises::shop(31), 28, 0, 0, 0, 0, {}, {}, {}, {}, false},
      {"dead buyer", 3, Premises::shop(31), 0, 2, 1, 0, 0, {}, {}, {}, {}, false},
      {"shop", 3, Premises::shop(31), 15, 0, 1, 900, 900, {{6, 6}}, {}, {}, {13}, true},
      {"unlisted shop", 3, Premises::shop(30), 0, 0, 1, 900, 900, {{6, 6}}, {}, {}, {}, true},
      {"block building", 6, body::Kind6{}, 0, 0, 1, 900, 900, {}, {{6, 6}}, {}, {}, true},
      {"kind-7 business", 7, sold, 0, 0, 1, 900, 0, {}, {}, {{6, 6}}, {}, true},
      {"kind-7 business not for sale", 7, unsold, 0, 0, 1, 0, 0, {}, {}, {}, {}, false},
      {"vacant building", 1, body::Kind1{}, 0, 0, 1, 0, 0, {}, {}, {}, {}, false},
  };
  for (const auto& c : cases) {
    Premises f;
    f.body_of(c.kind, c.body);
    if (c.owner_entity) {
      f.owner(c.owner_entity, 3, false);
      // Keeps the present owner alive, so his life state plays no part in the row's result.
      f.w.obj_mut(f.own).data.actor()->bits_24b = 0;
    }
    Person p = f.buyer(900);
    p.bits_24b = c.life;
    EXPECT_EQ(buy_result(f.w, p, *p.head), c.code) << c.name;
    EXPECT_EQ(100000 - f.cash(), c.paid) << c.name;
    EXPECT_EQ(p.head->pos_4a.x, c.shown) << c.name;
    EXPECT_EQ(f.lists().tiles_1dc, c.list_3) << c.name;
    EXPECT_EQ(f.lists().tiles_23c, c.list_6) << c.name;
    EXPECT_EQ(f.lists().tiles_25c, c.list_7) << c.name;
    EXPECT_EQ(f.entry_kinds(), c.entries) << c.name;
    EXPECT_EQ(f.controller() == std::optional<ObjId>(LEADER), c.handed) << c.name;
    EXPECT_EQ(f.stay(LEADER) & 1, c.handed ? 1 : 0) << c.name;
  }
  // A building waiting for removal is removed, paid for and goes to the
  // gang itself: no report entry, no property list.
  Premises f;
  f.body_of(1, body::Kind1{});
  // Bit 0x10 is the mark for a building waiting for removal, and it is still set after the
  // purchase.
  std::get<body::Kind1>(city_fx::tile(f.w, 6, 6).body).building.bits_28 = 0x10;
  Person p = f.buyer(900);
  EXPECT_EQ(buy_result(f.w, p, *p.head), 1u);
  EXPECT_EQ(f.cash(), 99100u);
  EXPECT_EQ(f.controller(), std::optional<ObjId>(GANG));
  EXPECT_EQ(f.stay(LEADER) & 1, 0);
  EXPECT_EQ(f.lists(), sim::world::GangTiles{});
  EXPECT_TRUE(f.entry_kinds().empty());
  EXPECT_EQ(std::get<body::Kind1>(city_fx::tile(f.w, 6, 6).body).building.bits_28 & 0x10, 0x10);
}

TEST(PremisesResults, ChurchGroupServedBelowTheGangCountLimit) {
  struct Case {
    std::size_t slots;
    std::uint8_t g;
    std::int16_t group_x;
    bool served;
  };
  // A gang is served while its index is below the slot count or below 4, whichever is larger:
  // index 3 passes with one slot and index 4 does not. In the last row the group stands at x = 7,
  // beside the church, and stays as it was.
  for (const auto& c : {Case{5, 4, 6, true}, Case{1, 4, 6, false}, Case{1, 3, 6, true}, Case{8, 7, 6, true},
                        Case{8, 7, 7, false}}) {
    Premises f;
    f.w.gang_slots.resize(c.slots);
    Object g = world_fx::obj(Class::DockGroup);
    g.data.get<Class::DockGroup>()->pos = {c.group_x, 6, 48, 48};
    g.data.actor()->hostility[c.g] = 9;
    g.data.actor()->fear[c.g] = 70;
    const ObjId group = f.w.add_object(Class::DockGroup, g.data);
    f.w.lists.rows[3].push_back(group);
    church_priest(f.w, 6, 6, c.g);
    EXPECT_EQ(f.w.obj(group).data.actor()->hostility[c.g], c.served ? 4 : 9) << c.slots << " " << int(c.g);
    EXPECT_EQ(f.w.obj(group).data.actor()->fear[c.g], c.served ? 6 : 70) << c.slots << " " << int(c.g);
  }
}

TEST(PremisesResults, PropertyListPositionsByMapSize) {
  struct Case {
    std::uint32_t w, h;
    std::int32_t x, y;
    ListPos want;
  };
  // On a map of 40 x 32 blocks a position keeps its low byte, so 300 becomes 44. One block more in
  // either direction keeps both coordinates whole, as x = 300 shows in the row with 33 rows of
  // blocks.
  for (const auto& c : {Case{40, 32, 300, 2, {44, 2}}, Case{41, 32, 300, 2, {300, 2}}, Case{40, 33, 300, 258, {300, 258}}}) {
    World w = city_fx::city_of(c.w, c.h);
    EXPECT_EQ(packed(w, c.x, c.y), c.want) << c.w << "x" << c.h;
  }
  // Each position once; kinds without a list add nothing.
  Premises f;
  // Kind 2 comes twice and must be stored once; kinds 9 and 4 have no list.
  for (std::uint8_t kind : {2, 2, 9, 4})
    list_add(f.w.gang_slots, true, GANG, kind, ListPos{1, 2});
  // With false as the second argument nothing is stored, even though kind 7 has a list.
  list_add(f.w.gang_slots, false, GANG, 7, ListPos{1, 2});
  EXPECT_EQ(f.lists().tiles_1fc, (Lists{{1, 2}}));
  EXPECT_TRUE(f.lists().tiles_1dc.empty() && f.lists().tiles_25c.empty());
}

// Leaves the built tile at (6, 6) as a construction of that kind does.
void build_at_6_6(World& w, std::uint8_t built_kind) {
  // Kinds without a case change the kind bytes but keep the former body, so give it a kind listed
  // in the switch.
  auto& t = city_fx::tile(w, 6, 6);
  t.kind = t.base.own_kind = built_kind;
  t.a = t.b = -1;
  switch (built_kind) {
    case 1: t.body = body::Kind1{}; break;
    case 2: t.body = body::Kind2{}; break;
    case 3: t.body = Premises::shop(31); break;
    case 6: t.body = body::Kind6{}; break;
    default: break;
  }
}

TEST(PremisesResults, SetUpByConstructionAnswer) {
  struct Case {
    const char* name;
    ConstructResult answer;
    std::uint8_t built_kind;
    std::uint32_t code;
    bool handed;
    Lists list_2, list_3, list_6;
    std::size_t notes;
    std::vector<std::uint32_t> entries;
  };
  // Block 9, cell 6 is the tile (6, 6) that build_at_6_6 prepares; the two must name the same
  // place.
  const ConstructResult at{Answer::Built, 9, 6};
  // Nothing built gives code 0 and an entry for the old plot; a diverged answer also leaves a
  // note. A vacant building succeeds but is not handed over. An illegal business joins its list
  // without any entry, while a legal one is listed and reported.
  const Case cases[] = {
      {"refused", {Answer::Refused}, 0, 0, false, {}, {}, {}, 0, {14}},
      {"diverged", {Answer::Diverged}, 0, 0, false, {}, {}, {}, 1, {14}},
      {"vacant", at, 1, 1, false, {}, {}, {}, 0, {}},
      {"illegal business", at, 2, 1, true, {{6, 6}}, {}, {}, 0, {}},
      {"legal business", at, 3, 1, true, {}, {{6, 6}}, {}, 0, {14}},
      {"block building", at, 6, 1, true, {}, {}, {{6, 6}}, 0, {}},
  };
  namespace orep = sim::orders::order_report;
  for (const auto& c : cases) {
    Premises f;
    f.body_of(3, Premises::shop(31));  // a listed plot: reported when nothing was built
    // build_outcome is handed the answer and does not construct, so the tile has to look built
    // beforehand.
    if (c.answer.answer == Answer::Built) build_at_6_6(f.w, c.built_kind);
    Person p = f.order(9, 2 << 10, Pos::at(6, 6, 48, 48));
    p.head->setup_kind = 2, p.head->f_49 = 5;
    p.head->value.v = 1234;
    // Four different numbers, so a swapped field would show: they must arrive in rec_56 in this
    // order, and the value 1234 as the cost of the works.
    p.head->pos_4a = {7, 8, 9, 10};
    EXPECT_EQ(orep::build_outcome(f.w, f.stubs, LEADER, *p.head, c.answer), c.code) << c.name;
    EXPECT_EQ(f.controller() == std::optional<ObjId>(LEADER), c.handed) << c.name;
    EXPECT_EQ(f.stay(LEADER) & 1, c.handed ? 1 : 0) << c.name;
    EXPECT_EQ(f.lists().tiles_1fc, c.list_2) << c.name;
    EXPECT_EQ(f.lists().tiles_1dc, c.list_3) << c.name;
    EXPECT_EQ(f.lists().tiles_23c, c.list_6) << c.name;
    EXPECT_EQ(f.stubs.count(orep::NOTE_BUILD_DIVERGED), c.notes) << c.name;
    EXPECT_EQ(f.entry_kinds(), c.entries) << c.name;
    const auto& t = city_fx::tile(f.w, 6, 6);
    if (const auto* k2 = std::get_if<body::Kind2>(&t.body)) {
      EXPECT_EQ(std::tuple(k2->k2.rec_56.a, k2->k2.rec_56.b, k2->k2.rec_56.c, k2->k2.rec_56.d), std::tuple(7, 8, 9, 10));
      EXPECT_EQ(k2->k2.works_cost, 1234u);
    }
    // The old plot is a kind-3 shop too, so the cost is compared just where a new building was
    // handed over.
    if (const auto* k3 = std::get_if<body::Kind3>(&t.body); k3 && c.handed) { EXPECT_EQ(k3->k3.works_cost, 1234u); }
    if (const auto* k6 = std::get_if<body::Kind6>(&t.body)) { EXPECT_EQ(k6->works_cost, 1234u); }
  }
}

// The whole result with the construction as built: it refuses the small
// world's plot at the order's tile, so nothing is built and the plot is
// reported; a dead builder's order reports done without building.
TEST(PremisesResults, BuildResultConstructsAtTheOrdersTile) {
  {
    Premises f;
    f.body_of(3, Premises::shop(31));
    Person p = f.order(9, 2 << 10, Pos::at(6, 6, 48, 48));
    p.head->setup_kind = 2, p.head->f_49 = 5;
    EXPECT_EQ(build_result(f.w, f.stubs, LEADER, false, *p.head), 0u);
    EXPECT_EQ(f.stubs.count(sim::orders::order_report::NOTE_BUILD_DIVERGED), 0u);
    EXPECT_EQ(f.entry_kinds(), (std::vector<std::uint32_t>{14}));
    EXPECT_FALSE(f.controller() == std::optional<ObjId>(LEADER));
  }
  Premises f;
  f.body_of(3, Premises::shop(31));
  Person p = f.order(9, 2 << 10, Pos::at(6, 6, 48, 48));
  // The flag says that the builder is dead. Code 1 then means the order is finished, with no entry
  // and no new controller.
  EXPECT_EQ(build_result(f.w, f.stubs, LEADER, true, *p.head), 1u);
  EXPECT_TRUE(f.entry_kinds().empty());
  EXPECT_FALSE(f.controller() == std::optional<ObjId>(LEADER));
}

TEST(PremisesResults, TakeOverFromTheGangsGangsterOnly) {
  struct Case {
    const char* name;
    std::uint8_t entity, slot;
    bool taken;
  };
  for (const auto& c : {Case{"the gang's gangster", 28, 1, true}, Case{"another gang's", 28, 3, false},
                        Case{"not a gangster", 29, 1, false}}) {
    Premises f;
    f.owner(c.entity, c.slot, false);
    // Both men start with the staying mark, so each outcome shows a change: a take-over clears it
    // on the former owner, and a failed one clears it on the leader.
    f.w.obj_mut(f.own).data.part<person::Type1C>()->squad_flags = 1;
    f.w.obj_mut(LEADER).data.part<person::Type1C>()->squad_flags = 1;
    take_over(f.w, f.load(LEADER), 6, 6);
    EXPECT_EQ(f.stay(f.own), c.taken ? 0 : 1) << c.name;
    EXPECT_EQ(f.stay(LEADER), c.taken ? 1 : 0) << c.name;
    EXPECT_EQ(f.controller(), std::optional<ObjId>(c.taken ? LEADER : f.own)) << c.name;
    // The spot moves along with the controller, so the leader is tied to the tile he now runs.
    if (c.taken) { EXPECT_EQ(f.w.obj(LEADER).data.actor()->spot_x, 6) << c.name; }
  }
}

}  // namespace
