#include "sim/orders/order_report.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "sim/economy/buildings.hpp"
#include "sim/people/stubs.hpp"
#include "walk_fx.hpp"

namespace {

using namespace sim::orders::order_report;
using namespace walk_fx;
namespace report = formats::save::report;

// The codes of the world's report entries, in order.
std::vector<std::uint32_t> codes(const World& w) {
  std::vector<std::uint32_t> out;
  for (const auto& e : w.game.report.entries)
    if (const auto* r = std::get_if<report::WithObject>(&e.data)) out.push_back(r->value);
  return out;
}

struct Reports : Walk {
  sim::people::Stubs stubs;
  Reports() { w.obj_mut(LT).links.push_back(world_fx::link("+0x74", To{GANG})); }
  Person order(std::uint8_t type, std::uint16_t flags, Pos at = Pos::at(9, 9, 48, 48)) {
    Person p = leader(type, fl::PLANNED | flags, at);
    p.head->f_04 = 40;
    return p;
  }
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
  const std::uint16_t D = fl::DONE, P3 = 3 << 10;
  for (const auto& c : {Case{1, 0, 0x80, 0, 9, {7}}, Case{1, D, 0x80, 0, 9, {1}}, Case{1, 0, 0, 0, 9, {2}},
                        Case{0, fl::PLAN_END, 0, 0, 9, {}}, Case{0, 0, 0, 0, 9, {1}}, Case{30, 0, 0, 0, 9, {1}},
                        Case{16, D, 0, 0, 9, {}}, Case{14, 0, 0, 0, 9, {1}}, Case{31, D, 0, 0, 9, {2}},
                        Case{25, 0, 0, 3, 6, {1}}, Case{25, 0, 0, 2, 6, {2}}, Case{25, P3, 0, 2, 6, {1}},
                        Case{28, 0, 0, 2, -1, {0}}}) {
    Reports f;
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
  for (std::uint8_t type : {14, 16, 7}) {
    routes.push_back(queued(type, static_cast<std::int16_t>(50 + type), {}));
    fl::set(routes.back().head, fl::PLANNED);
  }
  Person p = f.order(7, 0);
  p.bits_24b = 2;
  gangster_report_orders(f.w, f.stubs, p);
  EXPECT_EQ(codes(f.w), (std::vector<std::uint32_t>{4, 4, 4}));
}

TEST(OrderReports, PlansByFlagsCountersAndType) {
  struct Case {
    std::uint8_t type;
    std::uint16_t flags;
    std::uint32_t f_50, f_54;
    std::uint8_t lt_flags;
    std::vector<std::uint32_t> want;
  };
  for (const auto& c : {Case{3, fl::BIT_40, 0, 0, 0, {8}}, Case{0, 0, 1, 0, 3, {}}, Case{1, 0, 1, 0, 3, {4}},
                        Case{1, 0, 1, 0, 2, {7}}, Case{1, 0, 1, 0, 0, {2}}, Case{30, 0, 1, 1, 0, {}},
                        Case{16, 0, 1, 1, 0, {}}, Case{1, 0, 0, 1, 0, {}}, Case{1, 0, 1, 1, 0, {1}},
                        Case{12, 3 << 10, 1, 1, 0, {0}}, Case{12, 4 << 10, 1, 1, 0, {1}}, Case{31, 3 << 10, 1, 1, 0, {1}}}) {
    Reports f;
    auto& lt = *f.w.obj_mut(LT).data.get<Class::T1F>();
    person::Plan plan;
    plan.head.f_10 = c.type;
    plan.head.f_04 = 60;
    fl::set(plan.head, fl::PLANNED | c.flags);
    plan.f_50 = c.f_50;
    plan.f_54 = c.f_54;
    lt.plans_b.push_back(plan);
    if (c.lt_flags) f.w.lt_flag_set(LT, c.lt_flags);
    lieutenant_report_orders(f.w, f.stubs, LT);
    EXPECT_EQ(codes(f.w), c.want) << int(c.type) << " " << std::hex << c.flags;
  }
}

TEST(OrderReports, RaidMoneyGoesToTheLieutenantAndTheGang) {
  Reports f;
  // A squad leader's takings go to his lieutenant; a lieutenant keeps his own.
  f.w.obj_mut(LEADER).data.part<person::Type1C>()->f_134 = 300;
  f.w.obj_mut(LT).data.part<person::Type1C>()->f_134 = 20;
  f.w.obj_mut(LT).data.get<Class::T1F>()->f_180 = 5;
  raid_money(f.w, f.load(LEADER));
  move_money(f.w, f.load(LT), 0);
  move_money(f.w, f.load(1), 0);  // a hood: nothing
  EXPECT_EQ(f.w.obj(LEADER).data.part<person::Type1C>()->f_134, 0u);
  EXPECT_EQ(f.w.obj(LT).data.part<person::Type1C>()->f_134, 0u);
  EXPECT_EQ(f.w.obj(LT).data.get<Class::T1F>()->f_180, 325u);
  EXPECT_EQ(f.w.gang_takings[1][1], 300);
  EXPECT_EQ(f.w.gang_takings[1][0], 20);
}

TEST(OrderReports, AttackMarksOnBuildingsAndPeople) {
  struct Case {
    std::uint8_t gang_index;
    std::uint8_t before, after;
  };
  for (const auto& c : {Case{1, 0x04, 0x0C}, Case{1, 0x00, 0x04}, Case{5, 0x04, 0x04}}) {
    Reports f;
    f.w.obj_mut(GANG).data.get<Class::Gang>()->gang_index = c.gang_index;
    f.house(6, 6).b_3c = c.before;
    f.house(6, 6).bits_40_hi = 0xFFFF;
    Person p = f.order(25, 0, Pos::at(6, 6, 48, 48));
    gang_part_tile_target(f.w, *p.head, 0, p, std::nullopt);
    EXPECT_EQ(f.house(6, 6).b_3c, c.after) << int(c.gang_index);
    // A success makes the building's business note of the gang 0.
    gang_part_tile_target(f.w, *p.head, 1, p, std::nullopt);
    EXPECT_EQ(f.house(6, 6).bits_40_hi, c.gang_index == 1 ? 0xFF0F : 0xFFFF) << int(c.gang_index);
    // A failed assault marks a gang person's f_a8 byte.
    f.w.obj_mut(1).data.part<person::HoodBase>()->f_a8 = c.before;
    Person q = f.order(24, 0);
    gang_part_tile_target(f.w, *q.head, 4, q, ObjId{1});
    EXPECT_EQ(f.w.obj(1).data.part<person::HoodBase>()->f_a8, c.after) << int(c.gang_index);
  }
}

using formats::save::objects::BitGrid;
using formats::save::objects::GridBytes;

// A grid of w by h cells with the one cell (x, y) set.
BitGrid one_cell(std::uint32_t w, std::uint32_t h, std::uint32_t x, std::uint32_t y) {
  std::vector<std::uint8_t> bytes((w * h + 7) / 8, 0);
  bytes[(y * w + x) / 8] = static_cast<std::uint8_t>(0x80 >> ((y * w + x) % 8));
  return {w, h, GridBytes(bytes)};
}

// The business at (6, 6) of kind byte 3, owned by object OWN.
struct Area : Reports {
  ObjId own = 0;
  Area() {
    auto& t = city_fx::tile(w, 6, 6);
    t.kind = 3, t.a = 1, t.b = 1;
    Object o = world_fx::person(Class::T1C, 0, 0);
    own = w.add_object(Class::T1C, o.data);
    w.tile_links = {};
    auto& lead = w.obj_mut(LEADER).data.part<person::HoodBase>()->flags;
    lead = (lead & ~0x1Fu) | 1;
  }
  std::uint32_t bw() const { return static_cast<std::uint32_t>(w.city_width()); }
  std::uint32_t bh() const { return static_cast<std::uint32_t>(w.city_height()); }
  void owner(std::uint8_t entity, std::uint8_t slot, bool held) {
    w.obj_mut(own).data.entity()->kind = entity;
    w.obj_mut(own).data.part<person::HoodBase>()->flags = slot;
    w.tile_links.push_link({bw() + 1, 6, To{own}, held ? Ref{To{GANG}} : Ref{}});
  }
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
  a->f_3e = 6, a->f_3f = 6;
  f.house(6, 6).bits_40_hi = 0x0030;  // slot 1's note is 3
  Person p = f.order(18, 0, Pos::at(6, 6, 48, 48));
  p.head->grid_28 = one_cell(5 * f.bw(), 5 * f.bh(), 6, 6);
  for (std::uint16_t want : {0x0040, 0x0040}) {
    report_extort(f.w, f.stubs, *p.head, p);
    EXPECT_EQ(f.house(6, 6).bits_40_hi, want);
  }
  // Without the saved bit byte the scan counts the note instead.
  a = f.w.obj_mut(f.own).data.actor();
  a->bits_24.v.resize(12);
  Scan scan = scan_0x13(f.w, *p.head, f.stubs);
  EXPECT_EQ(scan.targets, std::vector<ObjId>{f.own});
  EXPECT_EQ(f.stubs.count("order report: +0x28 bit 0x80 of a person without the saved bit byte"), 1u);
}

}  // namespace
