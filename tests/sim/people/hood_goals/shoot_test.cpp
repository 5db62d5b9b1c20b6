// The shooting goal: its phases to a kill, a miss, the keep-shooting test,
// losing the target, and the movement step.
#include "sim/people/hood_goals/shoot.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/core/trig.hpp"
#include "sim/law/patrol/engine.hpp"
#include "sim/law/patrol/officer/seen.hpp"
#include "sim/people/hood_goals/dying.hpp"
#include "sim/people/hood_goals/member_steps.hpp"
#include "sim/people/people_run.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/support/crime_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace hg = sim::people::hood_goals;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjId;
using Pos = sim::world::goals::Pos;

const sim::core::trig::Tables& trig() {
  static const auto t = sim::core::trig::Tables::build();
  return t;
}

struct Fx {
  World w = city_fx::city_of(4, 4);  // 20 x 20 tiles
  sim::world::map::Map map = sim::world::map::Map::from_world(w);
  sim::people::PeopleRun run;
  sim::combat::arrest_marker::Markers markers;
  // Firing (action 7) runs a cycle of six frames: weapon 1 fires on frame
  // 5, weapon 9 on frame 1. Every other action's animation lies beyond the
  // table: one frame, eight directions.
  std::vector<sim::people::AnimRow> anim_rows;
  sim::world::PeopleAnims anims;

  // Weapon 1 shoots from row 2: `chance` at every distance, and damage
  // `kind` in every group.
  Fx(std::int32_t chance, std::int32_t kind) {
    run.tables.map = &map;
    run.markers = &markers;
    run.tables.sin = trig().sine_256();
    sim::people::AnimRow row;
    row.fill(99);
    row[7] = 0;
    anim_rows.assign(1, row);
    anims.anims = {std::vector<std::vector<std::int8_t>>(16, std::vector<std::int8_t>(6, 0))};
    run.tables.anim_index = anim_rows;
    run.tables.anims = &anims;
    w.tables.hit_table.rows.assign(7, std::vector<std::int32_t>(10, 0));
    w.tables.damage_table.rows.assign(7, std::vector<std::int32_t>(80, 0));
    w.tables.hit_table.rows[2].assign(10, chance);
    w.tables.damage_table.rows[2].assign(80, kind);
    for (std::size_t g = 0; g < 2; ++g) {
      const ObjId id = w.add_object(Class::Gang, world_fx::blank(Class::Gang));
      w.gang_slots.push_back({});
      w.gang_slots.back().gang = id;
    }
  }

  ObjId hood(std::uint8_t gang, std::int16_t x, std::int16_t y, std::uint8_t weapon) {
    auto o = world_fx::person(Class::Hood, x, y);
    o.data.entity()->kind = 0x1D;
    auto* h = o.data.get<Class::Hood>();
    h->base.flags = gang;
    h->weapon = weapon;
    h->skills[7] = 80;
    const ObjId id = w.add_object(Class::Hood, o.data);
    w.tile_people.join(id, x, y);
    return id;
  }

  // A shooter of weapon `weapon` at (5, 5) aiming at `target`.
  sim::world::Person shooter(ObjId target, std::uint8_t weapon) {
    const ObjId id = hood(0, 5, 5, weapon);
    auto p = *sim::world::Person::load(w, id);
    auto g = sim::world::goals::Goal::make(hg::SHOOT_KIND);
    g.set_ref(target + 1);
    p.goals.push_front(g);
    run.store(w, p);
    return p;
  }

  std::uint8_t phase(const sim::world::Person& p) const {
    return p.goals.empty() ? 0xFF : p.goals.front().u8(hg::SHOOT_PHASE);
  }
  // The shooter's gang (slot 0) is at war with gang slot 1.
  void hostile_to_shooter(const sim::world::Person& shooter) {
    const ObjId gang = w.gang_slots[0].gang;
    w.obj_mut(gang).data.get<Class::Gang>()->stance[1] = 4;
    w.obj_mut(shooter.id).links.push_back(world_fx::link("+0x74", world_fx::To{gang}));
  }
  // A squad leader of another gang standing at (x, y): the alarms queued
  // for him wait in the squad markers.
  ObjId squad_leader(std::int16_t x, std::int16_t y) {
    auto o = world_fx::person(Class::Gangster, x, y);
    o.data.entity()->kind = o.data.entity()->action = 0x1C;
    o.data.part<formats::save::objects::person::HoodBase>()->flags = 2;
    const ObjId id = w.add_object(Class::Gangster, o.data);
    w.tile_people.join(id, x, y);
    return id;
  }
  std::vector<std::pair<ObjId, std::uint8_t>> heard(ObjId id) const {
    const auto it = markers.gangster_msgs.find(id);
    return it == markers.gangster_msgs.end() ? std::vector<std::pair<ObjId, std::uint8_t>>{} : it->second;
  }
};

// The shot's target reports to his gang (slot 1) that he is under attack.
std::vector<sim::world::message_log::LogMessage> attack_reports(const World& w) {
  std::vector<sim::world::message_log::LogMessage> out;
  for (const auto& m : w.logs.logs[1].lists[0])
    if (m.kind == 0) out.push_back(m);
  return out;
}

std::uint32_t draws_between(sim::core::rng::GameRng from, const sim::core::rng::GameRng& to) {
  for (std::uint32_t n = 0; n < 64; ++n, from.next())
    if (from == to) return n;
  return 99;
}

TEST(Shoot, PhasesToAKill) {
  Fx fx(1000, 3);
  const ObjId target = fx.hood(1, 7, 5, 1);
  // The target's gang holds the kill against the shooter's gang (slot 0).
  const ObjId gang = fx.w.gang_slots[1].gang;
  fx.w.obj_mut(target).links.push_back(world_fx::link("+0x74", world_fx::To{gang}));
  fx.w.obj_mut(gang).data.actor()->hostility[0] = 100;
  auto p = fx.shooter(target, 1);
  // The shooter serves a squad leader far off, in whose name the killing is
  // a crime.
  crime_fx::police_head(fx.w);
  auto boss = world_fx::person(Class::Gangster, 15, 15);
  boss.data.entity()->kind = 0x1C;
  const ObjId leader = fx.w.add_object(Class::Gangster, boss.data);
  fx.w.obj_mut(p.id).links.push_back(world_fx::link("+0xBC", world_fx::To{leader}));
  std::vector<int> phases;
  auto before = fx.w.rng;
  for (int i = 0; i < 20 && !p.goals.empty(); ++i) {
    hg::shoot_tick(p, fx.w, fx.run);
    phases.push_back(fx.phase(p));
  }
  // ready, draw, aim (four turning steps from north to east of sixteen
  // facings), fire (the six frames of its cycle); the kill leaves phase 3
  // for a tick, then the weapon goes away and the goal ends.
  EXPECT_EQ(phases, (std::vector<int>{1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 0xFF}));
  EXPECT_EQ(p.heading, 2);  // back to eight facings
  // The shot tells the target, who reports the attack; nobody else is in
  // sight, so the goal ends.
  const auto reports = attack_reports(fx.w);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].from, target);
  EXPECT_EQ(reports[0].pos, sim::world::Pos::at(7, 5, 48, 48));
  EXPECT_EQ(crime_fx::crimes(fx.w), (std::vector<std::string>{base::cat("crime ", leader, " true ", target, " type 26")}));
  // The target falls: dying, with the dying goal alone.
  const auto fallen = *sim::world::Person::load(fx.w, target);
  EXPECT_EQ(fallen.bits_24b, 1);
  ASSERT_EQ(fallen.goals.size(), 1u);
  EXPECT_EQ(fallen.goals.front().kind(), hg::DYING);
  // The shot: two for the roll and one for the damage, then five for the
  // target's fall; no puff on a kill.
  EXPECT_EQ(draws_between(before, fx.w.rng), 3u + 5u);
  EXPECT_EQ(fx.w.shot_counts[p.id], 1u);
  EXPECT_EQ(p.look, 0);  // the resting look
  EXPECT_EQ(p.action, 2);
  EXPECT_EQ(fx.w.obj(gang).data.actor()->hostility[0], 133);
}

// After a kill the shooter looks over the victim's squad: its visible
// members join his sight without a spotting roll. With nobody found he
// looks around on every tick after, keeping whom he has in sight. The enemy
// at (7, 7) hides too well to be spotted by looking around.
TEST(Shoot, AfterAKillTheVictimsSquadThenWhoeverIsInSight) {
  for (const bool squad_mate : {true, false}) {
    SCOPED_TRACE(squad_mate ? "the victim's squad-mate" : "in sight after the kill");
    Fx fx(1000, 3);
    crime_fx::police_head(fx.w);
    const ObjId target = fx.hood(1, 7, 5, 1), enemy = fx.hood(1, 7, 7, 1);
    fx.w.obj_mut(enemy).data.get<Class::Hood>()->skills[4] = 200;
    if (squad_mate) {
      auto o = world_fx::person(Class::Gangster, 18, 18);
      o.data.entity()->kind = 0x1C;
      o.data.part<formats::save::objects::person::HoodBase>()->flags = 1;
      const ObjId lead = fx.w.add_object(Class::Gangster, o.data);
      fx.w.obj_mut(lead).children.push_back({"hoods", {target, enemy}});
      for (ObjId m : {target, enemy}) fx.w.obj_mut(m).links.push_back(world_fx::link("+0xBC", world_fx::To{lead}));
    }
    auto p = fx.shooter(target, 1);
    fx.hostile_to_shooter(p);
    p.goals.front().set_u8(hg::SHOOT_PHASE, hg::FIRE);
    p.goals.front().set_u8(hg::SHOOT_STEPS, 0);
    p.tick_counter = 1;
    for (int i = 0; i < 10 && fx.w.obj(target).data.actor()->bits_24b == 0; ++i) hg::shoot_tick(p, fx.w, fx.run);
    ASSERT_EQ(fx.w.obj(target).data.actor()->bits_24b, 1);
    ASSERT_FALSE(p.goals.empty());
    if (!squad_mate) {
      EXPECT_EQ(p.goals.front().ref(), 0u);  // not of the victim's squad: not found at the kill
      sim::law::patrol::officer::set_seen(fx.w, p.id, std::vector<ObjId>{enemy});
      hg::shoot_tick(p, fx.w, fx.run);
      ASSERT_FALSE(p.goals.empty());
    }
    EXPECT_EQ(p.goals.front().ref(), enemy + 1);
  }
}

// A member standing within 15 fine units of his leader first steps away
// from him, 4 fine units for each step of the speed, and stays ready.
TEST(Shoot, AMemberOnHisLeaderStepsOffFirst) {
  for (const std::uint8_t speed : {1, 3}) {
    Fx fx(1000, 3);
      fx.map.pavement.assign(376, 1);
    fx.w.speed = speed;
    const ObjId target = fx.hood(1, 9, 5, 1);
    auto p = fx.shooter(target, 1);
    const ObjId leader = fx.hood(0, 5, 5, 1);
    fx.w.obj_mut(leader).data.entity()->pos = {5, 5, 38, 48};
    fx.w.obj_mut(p.id).links.push_back(world_fx::link("+0xBC", world_fx::To{leader}));
    hg::shoot_tick(p, fx.w, fx.run);
    EXPECT_EQ(fx.phase(p), 0) << int{speed};
    EXPECT_EQ(p.pos.x * 96 + p.pos.sx, 5 * 96 + 48 + 4 * speed) << int{speed};
    EXPECT_EQ(p.pos.y * 96 + p.pos.sy, 5 * 96 + 48) << int{speed};
  }
}

TEST(Shoot, MissesByWeaponAndRange) {
  // weapon 1 stays within 5 tiles; weapon 9 (hit row 0) only within 2.
  struct Case {
    std::uint8_t weapon;
    std::int16_t target_x;
    int after_shot;
  };
  for (auto c : {Case{1, 7, hg::AIM}, Case{1, 10, hg::MOVE}, Case{9, 6, hg::AIM}, Case{9, 7, hg::MOVE}}) {
    Fx fx(0, 0);
    fx.w.tables.hit_table.rows[0].assign(10, 0);
    fx.w.tables.hit_table.rows[0][0] = 1;  // weapon 9 reaches within the first tile only
    fx.w.tables.hit_table.rows[2].assign(10, 1);
      const ObjId target = fx.hood(1, c.target_x, 5, 1);
    auto p = fx.shooter(target, c.weapon);
    p.goals.front().set_u8(hg::SHOOT_PHASE, hg::FIRE);
    p.goals.front().set_u8(hg::SHOOT_STEPS, 0);
    p.tick_counter = 1;
    const auto before = fx.w.rng;
    // The firing cycle runs to its end before the shot is settled.
    int ticks = 0;
    while (ticks < 10 && fx.phase(p) == hg::FIRE) {
      hg::shoot_tick(p, fx.w, fx.run);
      ++ticks;
    }
    EXPECT_EQ(ticks, 6);
    EXPECT_EQ(fx.phase(p), c.after_shot) << int(c.weapon) << " at " << c.target_x;
    // Defence, roll and the puff's frame and offsets.
    EXPECT_EQ(draws_between(before, fx.w.rng), 5u);
    EXPECT_EQ(fx.w.game.chunk19.type07s.size(), 1u);
    EXPECT_EQ(p.throws, 0);  // restarted by the phase change
  }
}

TEST(Shoot, FiringRaisesTheWideAlarmEverySixteenTicks) {
  // Radius 10 around the shooter at (5, 5), kind 0 on houses and street,
  // queued: squad leaders at the square's corner and just past its edge.
  Fx fx(0, 0);
  const ObjId target = fx.hood(1, 7, 5, 1);
  auto p = fx.shooter(target, 1);
  const ObjId corner = fx.squad_leader(15, 15), past = fx.squad_leader(16, 5);
  p.goals.front().set_u8(hg::SHOOT_PHASE, hg::FIRE);
  std::vector<int> alarm_ticks;
  for (int i = 0; i < 32; ++i) {
    p.goals.front().set_u8(hg::SHOOT_PHASE, hg::FIRE);
    p.goals.front().set_ref(target + 1);
    p.frame = 1;  // not yet at the end of the cycle
    const auto before = fx.heard(corner).size();
    hg::shoot_tick(p, fx.w, fx.run);
    if (fx.heard(corner).size() != before) alarm_ticks.push_back(p.tick_counter);
  }
  EXPECT_EQ(alarm_ticks, (std::vector<int>{16, 32}));
  EXPECT_EQ(fx.heard(corner), (std::vector<std::pair<ObjId, std::uint8_t>>{{p.id, 0}, {p.id, 0}}));
  EXPECT_TRUE(fx.heard(past).empty());
}

TEST(Shoot, LostTargetAndWeaponPutAway) {
  Fx fx(1000, 0);
  const ObjId target = fx.hood(1, 7, 5, 1);
  auto p = fx.shooter(target, 1);
  p.goals.front().set_u8(hg::SHOOT_PHASE, hg::AIM);
  // Target checks come every eighth tick: the dead target has no live
  // successor, so the target is cleared.
  fx.w.obj_mut(target).data.actor()->bits_24b = 2;
  fx.hostile_to_shooter(p);
  const ObjId enemy = fx.hood(1, 8, 6, 1);
  sim::law::patrol::officer::set_seen(fx.w, p.id, std::vector<ObjId>{enemy});
  p.tick_counter = 6;
  hg::shoot_tick(p, fx.w, fx.run);
  EXPECT_EQ(p.goals.front().ref(), target + 1);
  hg::shoot_tick(p, fx.w, fx.run);
  // no target: aim becomes put away, which with one frame ends the goal;
  // no search, or he would have turned to the enemy he has in sight.
  EXPECT_TRUE(p.goals.empty());
  EXPECT_TRUE(attack_reports(fx.w).empty()) << "no shot, no message";
}

TEST(Shoot, MovedAndRunTo) {
  const auto& sin = trig().sine_256();
  const Pos a{5, 5, 48, 48};
  struct Case {
    Pos to;
    std::int32_t dx, dy;
  };
  for (auto c : {Case{{8, 5, 48, 48}, 8, 0}, Case{{5, 2, 48, 48}, 0, -8}, Case{{2, 5, 48, 48}, -8, 0},
                 Case{{5, 9, 48, 48}, 0, 8}, Case{{8, 8, 48, 48}, 5, 5}}) {
    const Pos m = hg::moved(sin, a, a, c.to, 8);
    EXPECT_EQ(m.x * 96 + m.sx - (5 * 96 + 48), c.dx) << c.to.x << "," << c.to.y;
    EXPECT_EQ(m.y * 96 + m.sy - (5 * 96 + 48), c.dy) << c.to.x << "," << c.to.y;
  }
  // Carries into the next tile.
  const Pos edge{5, 5, 94, 48};
  const Pos m = hg::moved(sin, edge, edge, Pos{9, 5, 48, 48}, 4);
  EXPECT_EQ(m.x, 6);
  EXPECT_EQ(m.sx, 2);
}

TEST(Shoot, CanShootByWeaponOrder) {
  Fx fx(0, 0);
  fx.w.tables.hit_table.rows[2] = {5, 5, 5, 0};
  const ObjId target = fx.hood(1, 9, 5, 1);
  struct Case {
    std::uint8_t weapon, order;
    std::int16_t x;
    bool can;
  };
  for (auto c : {Case{1, 0, 7, true}, Case{1, 0, 8, false}, Case{4, 0, 6, false}, Case{1, 24, 5, true},
                 Case{1, 24, 6, false}}) {
    auto p = fx.shooter(target, c.weapon);
    if (c.order) {
      p.head.emplace();
      p.head->order_type = c.order;
    }
    const Pos at{c.x, 5, static_cast<std::uint8_t>(c.order ? 90 : 48), 48};
    EXPECT_EQ(hg::can_shoot(p, fx.w, fx.run, at), c.can) << int(c.weapon) << " " << int(c.order) << " " << c.x;
  }
}

}  // namespace
