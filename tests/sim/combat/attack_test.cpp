// Gang attacks over a small street: the target groups, one person opening
// fire, a squad spread over its targets, the answer to an attack on the
// gang's turf, and the counted facts of the people in the street.
#include "sim/combat/attack/turf.hpp"

#include <gtest/gtest.h>

#include "sim/combat/attack/targets.hpp"
#include "sim/combat/fight_counts/world_counts.hpp"
#include "sim/combat/support/gang_street.hpp"
#include "sim/people/services.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/person.hpp"

namespace {

namespace attack = sim::combat::attack;
namespace fc = sim::combat::fight_counts;
namespace gk = sim::world::goals::kind;
namespace rec = formats::save::objects::person;
namespace fl = sim::world::order_flags;
using sim::world::Person;
using sim::world::goals::Goal;
using sim::world::object::Class;
using sim::world::object::ObjId;

using gang_street::HOOD;
using gang_street::SQUAD;

struct Fx : gang_street::GangStreet {};

// Whom a shooter at (5, 8) takes aim at: the visible people of the target's
// group, at most ten of them, with the member after the tenth as cursor.
TEST(Attack, TargetGroups) {
  Fx fx;
  const auto s = fx.squad(5, 5, 2, 13);
  fx.move(s[3], 18, 18);  // out of sight
  const ObjId boss = fx.person(Class::Lawyer, 0x1E, 6, 6, 2);
  const ObjId loose = fx.person(Class::Hood, HOOD, 6, 6, 2);
  const Person looker = fx.load(fx.person(Class::Hood, HOOD, 5, 8, 1));

  const std::vector<ObjId> ten{s[0], s[1], s[2], s[4], s[5], s[6], s[7], s[8], s[9], s[10]};
  for (ObjId at : {s[0], s[6]}) {
    const auto t = attack::targets_and_cursor(looker, fx.w, fx.run, at);
    EXPECT_EQ(t.targets, ten) << at;
    EXPECT_EQ(t.leader, s[0]) << at;
    EXPECT_EQ(t.cursor, s[11]) << at;
  }
  for (ObjId alone : {boss, loose}) {
    const auto t = attack::targets_and_cursor(looker, fx.w, fx.run, alone);
    EXPECT_EQ(t.targets, std::vector<ObjId>{alone});
    EXPECT_FALSE(t.leader);
    EXPECT_FALSE(t.cursor);
  }
  // Nobody left after the tenth: no cursor.
  fx.w.obj_mut(s[0]).children.front().ids.resize(10);
  const auto t = attack::targets_and_cursor(looker, fx.w, fx.run, s[0]);
  EXPECT_EQ(t.targets.size(), 10u);
  EXPECT_FALSE(t.cursor);
}

// An armed person who can act puts a weapon goal in front, aimed from the
// spot of his first walk; the others, and one already shooting, do nothing.
TEST(Attack, HoodAttackOpensFire) {
  struct Case {
    const char* name;
    std::uint8_t weapon;
    std::uint32_t flags;
    std::optional<std::uint8_t> front;  // the front goal's kind
    bool fires;
  };
  const Case cases[] = {
      {"pistol", 1, 1, gk::STAND, true},   {"rifle", 10, 1, std::nullopt, true},
      {"knife", 11, 1, gk::STAND, false},  {"fists 4", 4, 1, gk::STAND, false},
      {"fists 5", 5, 1, gk::STAND, false}, {"cannot act", 1, 0x81, gk::STAND, false},
      {"shooting", 1, 1, 3, false},        {"in a car", 1, 1, gk::CAR, false},
  };
  for (const auto& c : cases) {
    Fx fx;
    const ObjId target = fx.person(Class::Hood, HOOD, 6, 5, 2);
    const ObjId id = fx.person(Class::Hood, HOOD, 5, 5, c.flags, c.weapon);
    Person p = fx.load(id);
    if (c.front) {
      p.goals.push_back(Goal::make(*c.front));
      Goal walk = Goal::make(gk::WALK);
      walk.set_pos(0x0A, {7, 6, 10, 20});
      p.goals.push_back(walk);
    } else {
      p.head.reset();
    }
    const auto orders = fx.orders;
    attack::hood_attack(p, fx.w, fx.run, true, target);
    if (!c.fires) {
      EXPECT_TRUE(p.goals.empty() || p.goals.front().kind() == *c.front) << c.name;
      continue;
    }
    ASSERT_FALSE(p.goals.empty()) << c.name;
    const Goal& g = p.goals.front();
    EXPECT_EQ(g.kind(), 3) << c.name;
    EXPECT_EQ(g.u32(0x08), target + 1) << c.name;
    ASSERT_TRUE(p.head) << c.name;
    if (c.front) {
      EXPECT_EQ(g.i16(0x0E), 7) << c.name;
      EXPECT_EQ(g.i16(0x10), 6) << c.name;
      EXPECT_EQ(g.u8(0x12), 10) << c.name;
      EXPECT_EQ(g.u8(0x13), 20) << c.name;
      EXPECT_EQ(fx.orders, orders) << c.name;
    } else {
      EXPECT_EQ(p.head->order_id, orders) << c.name;  // a fresh head, numbered by the run
      EXPECT_EQ(fx.orders, orders + 1) << c.name;
    }
  }
  Fx fx;
  Person p = fx.load(fx.person(Class::Hood, HOOD, 5, 5, 1));
  attack::hood_attack(p, fx.w, fx.run, false, 1);
  EXPECT_TRUE(p.goals.empty());
}

// Three visible targets for a leader and four hoods: the leader fires at
// the first, his hoods at targets 1, 2, 0 and 1.
TEST(Attack, GangsterAttackSpreadsTheSquad) {
  Fx fx;
  const auto them = fx.squad(5, 4, 2, 2);
  const auto us = fx.squad(5, 8, 1, 4);
  sim::people::squad_cursor_set(fx.run, us[0], them[1]);
  Person lead = fx.load(us[0]);
  attack::gangster_attack(lead, fx.w, fx.run, true, them[1]);
  fx.run.store(fx.w, lead);
  const std::vector<ObjId> want{them[0], them[1], them[2], them[0], them[1]};
  for (std::size_t i = 0; i < us.size(); ++i) {
    const Person p = fx.load(us[i]);
    ASSERT_FALSE(p.goals.empty()) << i;
    EXPECT_EQ(p.goals.front().kind(), 3) << i;
    EXPECT_EQ(p.goals.front().u32(0x08), want[i] + 1) << i;
  }
  EXPECT_EQ(sim::people::squad_cursor_take(fx.run, them[0]), std::make_optional(std::optional<ObjId>{}));
  EXPECT_EQ(sim::people::squad_cursor_take(fx.run, us[0]), std::make_optional(std::optional<ObjId>{}));

  // A leader who cannot act starts nothing.
  Fx fy;
  const auto t2 = fy.squad(5, 4, 2, 1);
  const auto u2 = fy.squad(5, 8, 0x81, 1);
  Person l2 = fy.load(u2[0]);
  attack::gangster_attack(l2, fy.w, fy.run, true, t2[0]);
  EXPECT_TRUE(l2.goals.empty());
  EXPECT_TRUE(fy.load(u2[1]).goals.empty());
}

// A hood guarding the turf leaves when the attacker stands in the open; in
// a building full of the attacker's gang he fights when armed.
TEST(Attack, TurfAnswer) {
  struct Case {
    const char* name;
    std::uint8_t order, attacker_kind;
    std::uint32_t attacker_gang;
    bool in_building;
    std::uint8_t weapon;
    const char* want;  // "leave", "fight" or "none"
  };
  const Case cases[] = {
      {"open ground", 12, SQUAD, 2, false, 1, "leave"},
      {"inside, armed", 26, SQUAD, 2, true, 1, "fight"},
      {"inside, unarmed", 26, SQUAD, 2, true, 0, "none"},
      {"another order", 13, SQUAD, 2, false, 1, "none"},
      {"a plain hood attacks", 12, HOOD, 2, false, 1, "none"},
      {"the same gang", 12, SQUAD, 1, false, 1, "none"},
  };
  for (const auto& c : cases) {
    Fx fx;
    const ObjId gang = fx.w.add_object(Class::Gang, world_fx::blank(Class::Gang));
    const ObjId attacker = fx.person(c.attacker_kind == SQUAD ? Class::Gangster : Class::Hood, c.attacker_kind, 9, 9,
                                     c.attacker_gang);
    fx.w.obj_mut(attacker).owner = sim::world::object::Owner{gang, "hoods_a"};
    if (c.in_building) city_fx::tile(fx.w, 9, 9).kind = 3;
    const ObjId id = fx.person(Class::Hood, HOOD, 7, 10, 1, c.weapon);
    Person p = fx.load(id);
    p.head->order_type = c.order;
    const auto before = *p.head;
    attack::turf_answer(p, fx.w, fx.run, attacker);
    const std::string want = c.want;
    ASSERT_TRUE(p.head) << c.name;
    if (want == "none") {
      EXPECT_TRUE(sim::world::head_eq(*p.head, before)) << c.name;
      continue;
    }
    const auto link = fx.w.obj(id).link("route.+0x1C");
    if (want == "leave") {
      EXPECT_EQ(fl::get(*p.head) & (fl::PATH_MODE | fl::PRIORITY), fl::PATH_MODE) << c.name;
      EXPECT_EQ(p.head->order_type, 0) << c.name;
      EXPECT_LT(p.head->pos_14.x, 7) << c.name;  // away from the attacker
      EXPECT_FALSE(link && link->to()) << c.name;
    } else {
      EXPECT_EQ(fl::get(*p.head) & (fl::PATH_MODE | fl::PRIORITY), fl::PRIORITY) << c.name;
      EXPECT_EQ(p.head->order_type, 26) << c.name;
      EXPECT_EQ(p.head->pos_14.x, 9) << c.name;
      EXPECT_EQ(p.head->pos_14.y, 9) << c.name;
      ASSERT_TRUE(link && link->to()) << c.name;
      EXPECT_EQ(*link->to(), attacker) << c.name;
    }
  }
}

// The counted facts of people in the street, and a count over them.
TEST(Attack, CountedFactsOfTheStreet) {
  Fx fx;
  const ObjId gang = fx.w.add_object(Class::Gang, world_fx::blank(Class::Gang));
  const auto s = fx.squad(5, 5, 2, 2);
  for (ObjId id : s) fx.w.obj_mut(id).owner = sim::world::object::Owner{gang, "hoods_a"};
  const ObjId boss = fx.person(Class::PoliceSquad, 0x12, 6, 6, 0);
  const ObjId cop = fx.person(Class::Policeman, 0x11, 6, 6, 0);
  fx.w.obj_mut(cop).links.push_back(world_fx::link("+0x88", world_fx::To{boss}));
  fx.w.obj_mut(cop).data.part<rec::Type11>()->bits_90 = 0x05;
  fx.w.wide_bits.payroll_this_week[cop] = 0x02;  // gang 5
  const ObjId agent = fx.person(Class::FbiAgent, 0x13, 6, 6, 0);
  fx.w.obj_mut(agent).data.part<rec::Type13>()->bits_90 = {1, 2, 3};

  const fc::Ent h = fc::ent(fx.w, s[1]);
  EXPECT_EQ(h.type_code, HOOD);
  EXPECT_TRUE(h.has_gang);
  EXPECT_EQ(h.gang, gang);
  EXPECT_EQ(h.hood_flags, 2u);
  const fc::Ent c = fc::ent(fx.w, cop);
  EXPECT_EQ(c.has_boss, 1u);
  EXPECT_EQ(c.boss, boss);
  EXPECT_EQ(c.law_bits, 0x05u | 0x02u << 24);
  EXPECT_EQ(fc::ent(fx.w, agent).law_bits, 0x030201u);
  EXPECT_EQ(fc::ent(fx.w, agent).has_boss, 0u);
  fx.w.dead.insert(boss);
  EXPECT_EQ(fc::ent(fx.w, cop).has_boss, 0u);

  // Gang 2's three people on open ground see the point; the one moved
  // beyond ten tiles and the one inside a building are not counted.
  fc::WorldCounts counts(fx.w, fx.run, {5, 7, 48, 48});
  EXPECT_EQ(fc::gang_strength_near(counts, 5, 7, 2), 3u);
  fx.move(s[2], 17, 17);
  EXPECT_EQ(fc::gang_strength_near(counts, 5, 7, 2), 2u);
  EXPECT_TRUE(counts.tile_ents(-1, 3).empty());
  EXPECT_FALSE(counts.tile_kind(20, 3));
  city_fx::tile(fx.w, 5, 5).kind = 3;
  EXPECT_EQ(fc::gang_strength_near(counts, 5, 7, 2), 0u);
  EXPECT_EQ(fc::gang_strength_near(counts, 5, 5, 2), 2u);  // inside, no sight needed
}

}  // namespace
