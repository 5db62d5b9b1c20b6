/*
 * Checks what the end of an order does to the city: how far hostility and fear move, how land
 * value changes, and when wages are demanded or the order serial advances. Each test builds a
 * fresh City, sets the bytes that matter, calls one function of plan_finish or business and
 * compares exact results in the same World. Hostility and fear are indexed by gang slot, so column
 * 1 is the attacker's gang throughout.
 */
#include "sim/orders/plan_finish.hpp"

#include <gtest/gtest.h>

#include "../world/world_fx.hpp"
#include "sim/orders/business/order_business.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/person.hpp"

namespace {

using namespace sim::orders;
using namespace world_fx;
using sim::world::Person;
using sim::world::World;
namespace rec = formats::save::objects::person;

// A city of 7 x 1 blocks with houses (kind byte 5) on the inner tiles and
// the people the effects reach: attacker 0 of gang slot 1 (gang 1), the
// mayor 2, the police chief 3, the FBI head 4, judges 5 and 6, attorney 7,
// business owners 8 (the victim), 9 and 10, group 11.
constexpr ObjId ATTACKER = 0, GANG = 1, MAYOR = 2, CHIEF = 3, FBI = 4, JUDGE = 5, JUDGE2 = 6, ATTORNEY = 7, OWNER = 8,
                NEAR = 9, FAR = 10, GROUP = 11;

// Object ids come from the push order, so this sequence must stay in step with the ObjId constants
// above; inserting a person in the middle would shift every later id.
World city_people() {
  std::vector<Object> objs;
  objs.push_back(person(Class::Gangster, 2, 2));
  objs.push_back(obj(Class::Gang));
  for (Class c : {Class::Mayor, Class::PoliceHead, Class::FbiHead, Class::Judge, Class::Judge, Class::Attorney, Class::Civilian,
                  Class::Civilian, Class::Civilian, Class::DockGroup})
    objs.push_back(obj(c));
  return world_of(std::move(objs));
}

struct City {
  World w = city_people();
  City() {
    // Indexed by ObjId, in the same order as city_people; a person added there needs an entry here
    // and a higher loop bound.
    const std::uint8_t kinds[] = {28, 30, 32, 33, 34, 21, 21, 22, 15, 15, 15, 35};
    for (ObjId id = 0; id < 12; ++id) w.obj_mut(id).data.entity()->kind = kinds[id];
    w.obj_mut(ATTACKER).data.part<rec::HoodBase>()->flags = 1;
    w.obj_mut(ATTACKER).links.push_back(link("+0x74", To{GANG}));
    w.obj_mut(OWNER).data.entity()->pos = {12, 2, 48, 48};  // block 2
    w.gang_slots.resize(4);
    w.gang_slots[1].gang = GANG;
    w.lists.mayor = MAYOR, w.lists.police = CHIEF, w.lists.fbi = FBI;
    w.lists.rows[9] = {JUDGE, JUDGE2};
    w.lists.rows[10] = {ATTORNEY};
    w.lists.rows[3] = {GROUP};
    w.game.city = city_fx::city_of(7, 1, 5, formats::save::city::body::Kind5{}).game.city;
    // Columns and rows 1 to 3 of each 5 x 5 block become houses and the outer ring becomes 0. Tile
    // (16, 1) has x % 5 = 1 and is a house, while (15, 1) is on the ring.
    for (std::uint32_t x = 0; x < 35; ++x)
      for (std::uint32_t y = 0; y < 5; ++y) city_fx::tile(w, x, y).base.own_kind = x % 5 && y % 5 && x % 5 < 4 && y % 5 < 4 ? 5 : 0;
    // (16, 1) in block 3 is held by the gang, (31, 1) in block 6 by nobody.
    w.tile_links.push_link({3, 1 + 5, To{NEAR}, To{GANG}});
    // The second number is the cell within the block: 1 + 5 = 6 stands for cell (1, 1). Block 6
    // begins at column 30, hence tile (31, 1).
    w.tile_links.push_link({6, 1 + 5, To{FAR}, {}});
  }
  rec::Actor& a(ObjId id) { return *w.obj_mut(id).data.actor(); }
  // Returns a copy loaded from the world, so changes to the world must come before the call. No
  // argument means no order at all, which differs from an order whose flags are 0: the
  // neighbourhood test expects a wider reach only for the latter.
  Person attacker(std::optional<std::uint16_t> order_flags = std::nullopt) {
    Person p = *Person::load(w, ATTACKER);
    p.head.reset();
    if (order_flags) {
      p.head.emplace();
      sim::world::order_flags::set(*p.head, *order_flags);
    }
    return p;
  }
};

TEST(Hostility, AttitudeHitSetAndScale) {
  struct Case {
    std::uint8_t before;
    std::uint8_t hit12, scaled105;
  };
  // 262 is kept in its low eight bits.
  for (const auto& c : {Case{0, 106, 0}, Case{100, 112, 105}, Case{200, 212, 210}, Case{250, 255, 6}}) {
    // A hit of 12 on 0 gives 106 rather than 12, so small results are lifted to a floor, while 250
    // + 12 stops at 255. Scaling has no such floor: 0 stays 0.
    City f;
    f.a(JUDGE).hostility[1] = c.before;
    plan_finish::attitude_hit(f.w, JUDGE, 1, 12);
    EXPECT_EQ(f.a(JUDGE).hostility[1], c.hit12) << int(c.before);
    f.a(JUDGE).hostility[1] = c.before;
    business::scale_hostility(f.w, JUDGE, 1, 105);
    EXPECT_EQ(f.a(JUDGE).hostility[1], c.scaled105) << int(c.before);
  }
  City f;
  // The same 250 * 105 / 100 = 262 that wraps to 6 for hostility stops at 255 for fear.
  f.a(JUDGE).fear[1] = 250;
  business::scale_fear(f.w, JUDGE, 1, 105);
  EXPECT_EQ(f.a(JUDGE).fear[1], 255);
  // Slot 5 is written only once a row uses a column from 5 up.
  plan_finish::attitude_hit(f.w, JUDGE, 5, 12);
  EXPECT_EQ(f.a(JUDGE).hostility[5], 0);
  // A nonzero fear in column 6 is enough to open the upper columns for hostility too, so repeating
  // the call now writes slot 5.
  f.a(JUDGE).fear[6] = 1;
  plan_finish::attitude_hit(f.w, JUDGE, 5, 12);
  EXPECT_EQ(f.a(JUDGE).hostility[5], 106);
  // A gang object never goes below 106 this way.
  plan_finish::set_hostility(f.w.obj_mut(GANG), 1, 50);
  plan_finish::set_hostility(f.w.obj_mut(JUDGE), 1, 50);
  EXPECT_EQ(f.a(GANG).hostility[1], 106);
  EXPECT_EQ(f.a(JUDGE).hostility[1], 50);
}

TEST(HitEffects, NoVictimOrAnUntouchedTypeChangesNothing) {
  for (std::uint8_t kind : {23, 14, 36}) {
    City f;
    f.w.obj_mut(OWNER).data.entity()->kind = kind;
    // Copied after the kind is changed, so that only the two calls can cause a difference. The
    // second call names a judge, whose kind does react elsewhere, and relies on the false argument
    // alone to do nothing.
    const auto before = f.w.objects;
    business::hit_effects_map(f.attacker(), f.w, nullptr, 400, true, OWNER);
    business::hit_effects_map(f.attacker(), f.w, nullptr, 400, false, JUDGE);
    EXPECT_TRUE(f.w.objects == before) << int(kind);
  }
}

TEST(HitEffects, BusinessOwnerFrightensTheNeighbourhoodBySquareSize) {
  struct Case {
    std::optional<std::uint16_t> order;
    bool far_reached;  // 4 blocks away
  };
  for (const auto& c : {Case{std::nullopt, false}, Case{0, true}, Case{sim::world::order_flags::REPEAT, false}}) {
    City f;
    f.w.game.city.blocks.get_mut(2)->presence[2] = 1;  // gang slot 2 is present in the victim's block
    // Presence is set for a different slot in each block, which separates the two results below:
    // the officials turn on slot 2 from the victim's block, the neighbour on slot 0 from his own.
    f.w.game.city.blocks.get_mut(3)->presence[0] = 1;
    business::hit_effects_map(f.attacker(c.order), f.w, nullptr, 50, true, OWNER);
    EXPECT_EQ(f.a(OWNER).fear[1], 24);
    EXPECT_EQ(f.a(NEAR).fear[1], 24);  // held by the attacker's gang
    EXPECT_EQ(f.a(NEAR).hostility[0], 4);
    EXPECT_EQ(f.a(FAR).fear[1], c.far_reached ? 4 : 0);
    EXPECT_EQ(f.a(MAYOR).hostility[2], 2);
    EXPECT_EQ(f.a(CHIEF).hostility[2], 2);
    EXPECT_EQ(f.a(MAYOR).hostility[1], 0);
  }
}

TEST(HitEffects, JudgeTurnsTheOfficialsAndTheCourt) {
  City f;
  f.a(JUDGE).fear[1] = 100;
  business::hit_effects_map(f.attacker(), f.w, nullptr, 400, true, JUDGE);
  EXPECT_EQ(f.a(JUDGE).fear[1], 140);
  for (ObjId id : {MAYOR, CHIEF, FBI, ATTORNEY}) EXPECT_EQ(f.a(id).hostility[1], 64) << id;
  // The other judge takes twice the 64 given to the officials and the attorney; the victim himself
  // gains fear but no hostility.
  EXPECT_EQ(f.a(JUDGE2).hostility[1], 128);
  EXPECT_EQ(f.a(JUDGE).hostility[1], 0);
}

TEST(HitEffects, FbiPeopleAndBlockSquare) {
  City f;
  f.w.obj_mut(FBI).children.push_back({"type14", {JUDGE, NEAR}});
  f.w.obj_mut(JUDGE).children.push_back({"members", {FAR}});
  f.w.obj_mut(FBI).children.push_back({"type13", {JUDGE}});
  // The type14 judge is followed at once by his own member FAR, then comes NEAR. The type13 judge
  // is added last without his members, and his second appearance is kept.
  EXPECT_EQ(business::fbi_people(f.w), (std::vector<ObjId>{JUDGE, FAR, NEAR, JUDGE}));
  // Block (0, 1) with radius 1 on a 3 x 2 map: column -1 and row 2 are cut off, and x runs fastest
  // in the result.
  EXPECT_EQ(business::hit_blocks(0, 1, 1, 3, 2),
            (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
}

TEST(BribeAttitudes, OfficialsGroupsBlocksAndOwners) {
  City f;
  f.a(CHIEF).hostility[1] = 200;
  f.a(MAYOR).hostility[1] = 255;
  f.a(GROUP).hostility[1] = 200;
  auto& member = f.w.obj_mut(GROUP).data.get<Class::DockGroup>()->members.emplace_back();
  member.base.base.base.hostility[1] = 106;
  f.a(NEAR).hostility[1] = 20;
  // The record type is the kind byte; the animation action beside it is not read.
  f.w.obj_mut(NEAR).data.entity()->kind = 0x0F;
  f.w.obj_mut(NEAR).data.entity()->action = 1;
  f.a(FAR).hostility[1] = 60;
  f.w.obj_mut(FAR).data.entity()->kind = 0x18;
  f.w.game.city.blocks.get_mut(5)->land_value = 250;
  plan_finish::bribe_attitudes(f.w, 1, 2, 2);  // block 0: blocks 0 to 5 are reached
  // Officials keep 95 percent, rounded down: 200 gives 190 and 255 gives 242. Dock groups and
  // their members keep 90 percent, so 106 gives 95.
  EXPECT_EQ(f.a(CHIEF).hostility[1], 190);
  EXPECT_EQ(f.a(MAYOR).hostility[1], 242);
  EXPECT_EQ(f.a(GROUP).hostility[1], 180);
  EXPECT_EQ(f.w.obj(GROUP).data.get<Class::DockGroup>()->members[0].base.base.base.hostility[1], 95);
  EXPECT_EQ(f.a(NEAR).hostility[1], 0);
  EXPECT_EQ(f.a(FAR).hostility[1], 60);  // block 6 lies outside the square
  // Block 5 is the last one reached, and 250 + 16 stops at 255 instead of wrapping.
  EXPECT_EQ(f.w.game.city.blocks[5].land_value, 255);
  EXPECT_EQ(f.w.game.city.blocks[0].land_value, 16);
  EXPECT_EQ(f.w.game.city.blocks[6].land_value, 0);
}

TEST(PlanFinish, WageDemandAfterPhaseTwoDoneAndTheOrderSerial) {
  struct Case {
    std::uint16_t flags;
    bool raised;
  };
  // The demand needs bit 0x0001 and is blocked by bit 0x0400; the second and third cases each
  // change just one of these.
  for (const auto& c : {Case{0x0801, true}, Case{0x0800, false}, Case{0x0C01, false}}) {
    City f;
    f.w.obj_mut(ATTACKER).data.entity()->kind = 0x1C;
    f.w.obj_mut(ATTACKER).data.entity()->action = 2;
    EXPECT_EQ(plan_finish::raise_wage_demand(f.w, c.flags, true, ATTACKER), c.raised) << std::hex << c.flags;
    EXPECT_EQ(f.w.obj(ATTACKER).data.part<rec::HoodBase>()->wage_demanded, c.raised ? 50 : 0);
  }
  City f;
  const auto serial = f.w.order_serial;
  EXPECT_FALSE(plan_finish::hit_finish(f.w, f.attacker(), {}, false, OWNER));
  // The serial advances even though the call returns false. The cast keeps the comparison right
  // when a serial of 65535 wraps to 0.
  EXPECT_EQ(f.w.order_serial, static_cast<std::uint16_t>(serial + 1));
  EXPECT_TRUE(plan_finish::hit_finish(f.w, f.attacker(), {}, true, OWNER));
  EXPECT_EQ(f.a(OWNER).fear[1], 24);
}

}  // namespace
