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

}  // namespace
