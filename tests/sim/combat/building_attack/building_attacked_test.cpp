// The attack on one building tile: who burns and who answers, the burning
// passers-by, the controller, the gang marks, the damage, sounds and marker.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "sim/combat/building_attack/attacked_at.hpp"
#include "sim/combat/building_attack/defence.hpp"
#include "sim/combat/building_attack/tile_loss.hpp"
#include "sim/combat/support/gang_street.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/people/hood_goals/member_steps.hpp"
#include "sim/world/person.hpp"

namespace {

namespace ba = sim::combat::building_attack;
namespace city = formats::save::city;
namespace rec = formats::save::objects::person;
using gang_street::Class;
using gang_street::ObjId;
using sim::world::World;

constexpr std::uint32_t B = 5, T = 12;  // tile (7, 7) of the 4 x 4 city
constexpr std::int16_t X = 7, Y = 7;

struct Fx : gang_street::GangStreet {
  Fx() {
    w.sound_switch = 1;
    w.gang_slots.resize(4);
    auto& t = w.game.city.blocks.get_mut(B)->tiles[T];
    t.kind = 1;
    t.body = city::body::Kind1{};
  }
  city::Building& building() { return std::get<city::body::Kind1>(w.game.city.blocks.get_mut(B)->tiles[T].body).building; }
  // A gang person with his skills: stealth `stealth`, explosives and arson `skill`.
  ObjId gangster(Class c, std::uint8_t kind, std::uint32_t gang, std::uint8_t stealth, std::uint8_t skill = 0) {
    const ObjId id = person(c, kind, X, Y, gang);
    w.obj_mut(id).data.actor()->game_id = 1000 + id;
    auto* h = w.obj_mut(id).data.part<rec::Hood>();
    h->skills[4] = stealth;
    h->skills[5] = h->skills[0] = skill;
    return id;
  }
  ObjId other(Class c, std::uint8_t kind) {
    auto o = world_fx::person(c, X, Y);
    o.data.entity()->kind = kind;
    const ObjId id = w.add_object(c, o.data);
    w.obj_mut(id).data.actor()->game_id = 1000 + id;  // one death notice each
    w.tile_people.join(id, X, Y);
    return id;
  }
  void control(ObjId id) { sim::map::tile_controller::set_controller_on(w, nullptr, B, T, true, id); }
  // The people the fire reached (burning, or dying where it found no way
  // out), by id.
  std::vector<ObjId> fired() const {
    std::vector<ObjId> out;
    for (ObjId id = 0; id < w.objects.size(); ++id) {
      const auto p = sim::world::Person::load(w, id);
      if (p && (p->bits_24b == 1 || p->bits_24b == 2 || p->bits_24b == 4)) out.push_back(id);
    }
    return out;
  }
  std::size_t notices() const {
    std::size_t n = 0;
    for (const auto& e : w.game.report.entries) n += e.kind == 6;
    return n;
  }
};

// A generator whose first draw gives `n` burning passers-by.
sim::core::rng::GameRng seed_giving(std::uint32_t n) {
  for (std::uint32_t s = 1;; ++s) {
    sim::core::rng::GameRng r{s};
    if (sim::core::rng::GameRng{s}.next() % 3 == n) return r;
  }
}

// The blast's tile (7, 7): a gangster of gang 1 (explosives 0: strength
// 40) attacks from (2, 2); on the tile people of every kind.
struct BlastTile {
  ObjId attacker, civ, rival, friend_, weak, cop, strong_cop;
  explicit BlastTile(Fx& fx)
      : attacker(fx.gangster(Class::Gangster, 0x1C, 1, 0)),
        civ(fx.other(Class::Civilian, 16)),                   // defence 32: burns
        rival(fx.gangster(Class::Gangster, 0x1C, 2, 200)),    // holds, answers
        friend_(fx.gangster(Class::Gangster, 0x1C, 1, 200)),  // holds, own gang
        weak(fx.gangster(Class::Gangster, 0x1C, 2, 10)),      // burns
        cop(fx.other(Class::Policeman, 0x11)),                // grade 0: burns
        strong_cop(fx.other(Class::Policeman, 0x11)) {        // grade 200: holds, no order
    fx.move(attacker, 2, 2);
    fx.w.obj_mut(strong_cop).data.part<rec::Type11>()->grade = 200;
    fx.other(Class::Policeman, 0x0B);  // a kind below 16: left alone
  }
};

// The blast's tile with the fire set by hand, on a generator of `seed`:
// the newest arrival first, as the tile lists them.
std::unique_ptr<Fx> fired_by_hand(std::uint32_t seed) {
  auto fx = std::make_unique<Fx>();
  const BlastTile t(*fx);
  fx->w.rng = sim::core::rng::GameRng{seed};
  for (ObjId id : {t.cop, t.weak, t.civ}) sim::people::hood_goals::set_on_fire(fx->w, fx->run, id);
  return fx;
}

TEST(BuildingAttacked, SmashOnlyDamagesAndSounds) {
  Fx fx;
  const ObjId civ = fx.other(Class::Civilian, 16);
  fx.control(civ);
  const auto before = fx.w.rng;
  ba::building_attacked(fx.w, fx.run, B, T, 3, false, 0);
  EXPECT_TRUE(fx.fired().empty());
  EXPECT_EQ(fx.w.rng, before);  // no passer-by, the fire rule without a gang object draws nothing
  EXPECT_EQ(fx.building().bits_38_a & 7, 1);
  EXPECT_EQ(fx.building().works_weeks, 2);
  ASSERT_EQ(fx.w.sound_queues.effects.size(), 1u);
  EXPECT_EQ(fx.w.sound_queues.effects[0], (sim::world::SoundEffect{X * 96, Y * 96, 0, 0, 74}));
  EXPECT_TRUE(fx.w.markers.markers.empty());
  EXPECT_EQ(fx.w.game.city.blocks[B].tiles[T].base.hot_spots, 0);
  EXPECT_EQ(fx.notices(), 0u);
}

// A blast on a tile with people of every kind.
TEST(BuildingAttacked, BlastBurnsTheWeakAndCallsOutRivals) {
  // A seed whose draw after the fire gives two passers-by.
  std::uint32_t seed = 1;
  while (fired_by_hand(seed)->w.rng.next() % 3 != 2) ++seed;
  Fx fx;
  const BlastTile b(fx);
  const ObjId rival = b.rival, friend_ = b.friend_;
  fx.w.rng = sim::core::rng::GameRng{seed};
  const std::uint64_t drawn = fx.w.rng.drawn;

  ba::building_attacked(fx.w, fx.run, B, T, 1, true, b.attacker);

  // The weak burn in the tile list's order, the newest arrival first: each
  // as that fire by hand leaves him.
  EXPECT_EQ(fx.fired(), (std::vector<ObjId>{b.civ, b.weak, b.cop}));
  const auto by_hand = fired_by_hand(seed);
  for (ObjId id : {b.cop, b.weak, b.civ}) EXPECT_EQ(fx.load(id), by_hand->load(id)) << id;
  EXPECT_EQ(fx.notices(), 3u);  // one death notice each
  // The passers-by: one draw after the fire, two civilians that cannot be
  // made without tables.
  EXPECT_EQ(fx.notes.counts.at(ba::NOTE_NO_CIVILIAN), 2u);
  EXPECT_GE(fx.w.rng.drawn - drawn, by_hand->w.rng.drawn + 1);
  const auto answered = fx.load(rival);
  ASSERT_TRUE(answered.head);
  EXPECT_EQ(answered.head->order_type, 26);
  EXPECT_EQ(answered.head->pos_14.x, 2);
  EXPECT_EQ(answered.head->pos_14.y, 2);
  ASSERT_TRUE(fx.load(friend_).head);
  EXPECT_EQ(fx.load(friend_).head->order_type, 0);
  // A blast: damage kind 3, level 4 without a gang-object controller.
  EXPECT_EQ(fx.building().bits_38_a & 7, 3);
  EXPECT_EQ(fx.building().works_weeks, 4);
  EXPECT_EQ(fx.w.game.city.blocks[B].tiles[T].base.hot_spots & 1, 1);
  // The blast, then the marker's own sound (39 or 40).
  const auto& sounds = fx.w.sound_queues.effects;
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0], (sim::world::SoundEffect{X * 96, Y * 96, 10000, 0, 46}));
  EXPECT_TRUE(sounds[1].sample == 39 || sounds[1].sample == 40);
  ASSERT_EQ(fx.w.markers.markers.size(), 1u);
}

TEST(BuildingAttacked, BurnedBuildingGetsNoPassersBy) {
  for (std::uint8_t damaged : {0, 2}) {
    Fx fx;
    fx.building().bits_38_a = damaged;
    fx.w.rng = seed_giving(1);
    ba::building_attacked(fx.w, fx.run, B, T, 2, false, 0);
    EXPECT_EQ(fx.notes.counts.contains(ba::NOTE_NO_CIVILIAN), damaged == 0) << int(damaged);
  }
}

// The controller: a human gang's squad marks the building; a computer
// gang's does not mark it. A squad leader holding the building burns, and
// his building passes to his gang, which clears the marks of the attack.
TEST(BuildingAttacked, ControllerBurnsAndMarksHumanGang) {
  struct Case {
    std::uint8_t attack;
    bool computer;
    bool marked;
    bool burns;
  };
  for (const auto& c : {Case{2, false, true, true}, Case{2, true, false, true}, Case{1, false, false, true},
                        Case{3, false, true, false}}) {
    Fx fx;
    fx.w.computer_gangs[0] = c.computer ? 1 : 0;
    const ObjId boss = fx.gangster(Class::Gangster, 0x1C, 0, 0);
    fx.move(boss, 1, 1);
    fx.control(boss);
    ba::building_attacked(fx.w, fx.run, B, T, c.attack, false, 0);
    EXPECT_EQ((fx.building().bits_40_lo & 0x40) != 0, c.marked && !c.burns) << int(c.attack) << c.computer;
    // Gang 0's first attack mark, unless the hand-over cleared it.
    EXPECT_EQ(fx.building().attack_marks & 3, c.burns ? 0 : 1) << int(c.attack);
    EXPECT_EQ(fx.fired() == std::vector<ObjId>{boss}, c.burns) << int(c.attack);
    const auto* link = fx.w.tile_links.find(B, T);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->controller.to() == std::optional<ObjId>{boss}, !c.burns) << int(c.attack);
  }
}

TEST(BuildingAttacked, KindFifteenControllerIsReplacedByABurningCivilian) {
  Fx fx;
  auto o = world_fx::obj(Class::Actor);
  o.data.entity()->kind = 0x0F;
  o.data.entity()->pos = {3, 3, 48, 48};
  o.data.actor()->game_id = 4242;
  o.data.actor()->bits_24.v.assign(13, 0xFF);
  const ObjId owner = fx.w.add_object(Class::Actor, o.data);
  fx.control(owner);
  const std::size_t count = fx.w.objects.size();
  ba::building_attacked(fx.w, fx.run, B, T, 1, false, 0);
  ASSERT_EQ(fx.w.objects.size(), count + 1);
  const ObjId made = static_cast<ObjId>(count);
  EXPECT_EQ(fx.w.obj(made).cls, Class::Civilian);
  const auto* a = fx.w.obj(made).data.actor();
  EXPECT_EQ(a->base.kind, 16);
  EXPECT_EQ(a->game_id, 4242u);
  EXPECT_EQ(a->base.pos.x, X);
  EXPECT_EQ(a->bits_24.v[9], 0);
  EXPECT_EQ(a->bits_24.v[8], 0xFF);
  EXPECT_EQ(fx.fired(), (std::vector<ObjId>{made}));
  EXPECT_EQ(fx.w.obj(owner).data.actor()->bits_24b, 3);  // the old controller is retired
  EXPECT_EQ(std::ranges::count(fx.w.lists.rows[11], owner), 1);
  EXPECT_TRUE(std::ranges::count(fx.w.lists.rows[0], made) == 1);
  // A weak fire (strength 42) beats 32: the same; a smash never reaches the controller.
  Fx smash;
  const ObjId o2 = smash.w.add_object(Class::Actor, o.data);
  smash.control(o2);
  ba::building_attacked(smash.w, smash.run, B, T, 3, false, 0);
  EXPECT_TRUE(smash.fired().empty());
}

TEST(BuildingAttacked, Defence) {
  Fx fx;
  const ObjId civ = fx.other(Class::Civilian, 16);
  const ObjId cop = fx.other(Class::Policeman, 0x11);
  fx.w.obj_mut(cop).data.part<rec::Type11>()->grade = 77;
  const ObjId odd_cop = fx.other(Class::Civilian, 0x11);  // an officer's kind outside the officers' classes
  const ObjId sly = fx.gangster(Class::Hood, 0x1D, 1, 99);
  const ObjId odd_hood = fx.other(Class::Accountant, 0x1D);  // a gangster's kind in class 20: no stealth
  EXPECT_EQ(ba::defence(fx.w, civ), 32);
  EXPECT_EQ(ba::defence(fx.w, cop), 77);
  EXPECT_EQ(ba::defence(fx.w, odd_cop), 0);
  EXPECT_EQ(ba::defence(fx.w, sly), 99);
  EXPECT_EQ(ba::defence(fx.w, odd_hood), 0);
  const ObjId gang = fx.w.add_object(Class::Gang, world_fx::blank(Class::Gang));
  EXPECT_EQ(ba::defence(fx.w, gang), 32);
  // The attack's skill by kind: explosives, arson, fists.
  auto* h = fx.w.obj_mut(sly).data.part<rec::Hood>();
  h->skills = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(ba::attack_skill(fx.w, 1, true, sly).skill, 6);
  EXPECT_EQ(ba::attack_skill(fx.w, 2, true, sly).skill, 1);
  EXPECT_EQ(ba::attack_skill(fx.w, 3, true, sly).skill, 2);
  EXPECT_FALSE(ba::attack_skill(fx.w, 1, true, civ).has);
  EXPECT_FALSE(ba::attack_skill(fx.w, 1, false, sly).has);
}

}  // namespace
