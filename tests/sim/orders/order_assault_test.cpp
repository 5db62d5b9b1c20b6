/*
 * Checks squad assaults and killings, from the bare arithmetic up to the full act on a small
 * world. The first two tests pin how fists add up to one strength and how members are sorted
 * around random pivots. AssaultFx then sets a squad of strength 31 against a victim, and the act
 * tests weigh that number against his defence. The remaining tests read back what an act leaves in
 * the world: the dying state, the crime, the sound, the random draws and the state of an owner and
 * his business.
 */
#include <gtest/gtest.h>

#include "sim/orders/business/order_business.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/support/crime_fx.hpp"
#include "squad_fx.hpp"
#include "sim/people/hood_goals/member_steps.hpp"

namespace {

using namespace sim::orders::business;
using namespace squad_fx;
namespace city = formats::save::city;

// With a leader of 10 and members 30, 20 and 10 the sums run 10, 25, 30, 31: the members add a
// half, a quarter and an eighth, fractions dropped. A fourth adds nothing, even with 90, and as
// the list is taken in the order given, that 90 is not moved up.
TEST(AssaultStrength, TheLeaderCountsDoubleTheBestMember) {
  struct Case {
    std::uint8_t a;
    std::vector<std::uint8_t> v;
    std::size_t n;
    std::uint8_t s;
  };
  for (const auto& c : std::vector<Case>{{10, {}, 0, 10},
                                         {10, {30, 20, 10}, 3, 31},
                                         {10, {30}, 1, 25},
                                         {10, {30, 20}, 2, 30},
                                         {10, {30, 20, 10, 90}, 4, 31},
                                         {7, {0, 0, 0}, 3, 7}})
    EXPECT_EQ(assault_strength(c.a, c.v, c.n), c.s) << c.v.size();
}

// The draw count is pinned along with the result, because an extra draw would shift the numbers
// that later code takes from the same generator. Pivot 20 leaves a single value on either side and
// ends there; 30 or 10 leaves a pair that costs a second draw. Equal values still cost a draw,
// while one value or none costs nothing.
TEST(AssaultSort, LargestFirstWithOnePivotDrawPerStep) {
  struct Case {
    std::uint32_t state;
    std::vector<std::uint8_t> in, out;
    std::uint64_t draws;
  };
  // State 0 draws 38 (pivot 30, then the pair), state 2 draws 45 (pivot
  // 20, no more), state 6 draws 58 (pivot 10, then the pair).
  for (const auto& c : std::vector<Case>{{0, {20, 10, 30}, {30, 20, 10}, 2},
                                         {2, {20, 10, 30}, {30, 20, 10}, 1},
                                         {6, {20, 10, 30}, {30, 20, 10}, 2},
                                         {0, {5, 5}, {5, 5}, 1},
                                         {0, {7}, {7}, 0},
                                         {0, {}, {}, 0}}) {
    sim::core::rng::GameRng rng{c.state};
    auto v = c.in;
    assault_sort(v, rng);
    EXPECT_EQ(v, c.out) << c.state;
    EXPECT_EQ(rng.drawn, c.draws) << c.state;
  }
}

// The squad of four (fists 10 for the leader, 20, 10, 30) against a victim
// at object 6; the kills and crimes recorded.
struct AssaultFx : Fx {
  ObjId victim = 0;
  AssaultFx(Class cls, std::uint8_t kind) {
    // The members' fists are not in falling order, so the strength of 10 + 15 + 5 + 1 = 31 comes
    // out only if the act sorts them first.
    const std::uint8_t f[] = {10, 20, 10, 30};
    for (ObjId id = 0; id < 4; ++id) w.obj_mut(id).data.part<person::Hood>()->skills[1] = f[id];
    auto o = cls == Class::Actor ? world_fx::obj(cls) : world_fx::person(cls, 6, 6);
    o.data.entity()->kind = kind;
    victim = w.add_object(cls, o.data);
    crime_fx::police_head(w);
    // The city is two blocks by two of five tiles a side, which makes tile (7, 7) block 3, tile
    // 12.
    w.game.city = city_fx::city_of(2, 2).game.city;
  }
};

// The squad has to be strictly stronger: 31 beats fists of 30 but not 31.
TEST(AssaultAct, StrengthAgainstTheVictimsDefence) {
  struct Case {
    const char* what;
    Class cls;
    std::uint8_t kind;
    std::uint8_t fists;
    bool beaten;
  };
  // The squad's strength is 31 (three pivot draws at most).
  for (const auto& c : std::vector<Case>{{"civilian", Class::Civilian, 0x10, 0, true},
                                         {"weaker gangster", Class::Gangster, 0x1C, 30, true},
                                         {"equal gangster", Class::Gangster, 0x1C, 31, false},
                                         {"hood", Class::Hood, 0x1D, 40, false}}) {
    AssaultFx fx(c.cls, c.kind);
    if (auto* h = fx.w.obj_mut(fx.victim).data.part<person::Hood>()) h->skills[1] = c.fists;
    Person p = fx.with_order(LEADER, 24);
    EXPECT_EQ(assault_act(p, fx.w, fx.run, fx.victim), c.beaten) << c.what;
    // Sorting three members takes at least one pivot, so a count of zero would mean that the sort
    // was skipped.
    EXPECT_GE(fx.w.rng.drawn, 1u) << c.what;
  }
}

// An officer's defence is his strength byte aim shifted right by 2, in
// each of the four officer classes; the squad (strength 31) beats 0 to 31.
TEST(AssaultAct, AnOfficersStrengthByte) {
  struct Cls {
    Class cls;
    std::uint8_t kind;
  };
  for (const Cls k : {Cls{Class::Policeman, 0x11}, Cls{Class::PoliceSquad, 0x12}, Cls{Class::FbiAgent, 0x13}, Cls{Class::FbiLeader, 0x14}})
    for (const std::uint8_t strength : {0, 3, 4, 124, 127, 128, 255}) {
      AssaultFx fx(k.cls, k.kind);
      auto& d = fx.w.obj_mut(fx.victim).data;
      // The aim byte sits in one of two record parts depending on the class, so both are tried.
      if (auto* r = d.part<person::Type11>()) r->aim = strength;
      if (auto* r = d.part<person::Type13>()) r->aim = strength;
      // 4 gives 1, which is beaten; 124 and 127 both give 31, a tie that the officer survives; 128
      // gives 32.
      const std::uint8_t value = static_cast<std::uint8_t>(strength >> 2);
      EXPECT_EQ(officer_fight_value(fx.w, fx.victim), value) << int(k.kind) << " " << int(strength);
      Person p = fx.with_order(LEADER, 24);
      EXPECT_EQ(assault_act(p, fx.w, fx.run, fx.victim), 31 > value) << int(k.kind) << " " << int(strength);
    }
  // Anyone else has no strength byte.
  AssaultFx fx(Class::Gangster, 0x1C);
  EXPECT_EQ(officer_fight_value(fx.w, fx.victim), 0);
}

TEST(KillAct, TheVictimDiesAndTheCrimeIsCommitted) {
  AssaultFx fx(Class::Civilian, 0x10);
  Person p = fx.with_order(LEADER, 26);
  // The same victim killed alone: the kill draws only his fall.
  AssaultFx alone(Class::Civilian, 0x10);
  // Both fixtures are built alike and their generators start equal, so a draw that kill_act made
  // outside the fall would show when the two are compared.
  sim::people::hood_goals::die(alone.w, alone.run, alone.victim);
  EXPECT_TRUE(kill_act(p, fx.w, fx.run, fx.victim));
  EXPECT_EQ(fx.w.obj(fx.victim).data.actor()->bits_24b, 1);  // dying
  EXPECT_EQ(crime_fx::crimes(fx.w), (std::vector<std::string>{base::cat("crime 0 true ", fx.victim, " type 26")}));
  EXPECT_EQ(fx.w.rng, alone.w.rng);
  // With sound on, the street hears the kill: kind 6, sample 45, where the
  // leader stands.
  AssaultFx loud(Class::Civilian, 0x10);
  loud.w.sound_switch = 1;
  Person q = loud.with_order(LEADER, 26);
  EXPECT_TRUE(kill_act(q, loud.w, loud.run, loud.victim));
  // The place is counted in units of 96 to a tile: offset 48 in tile 6 would be 6 * 96 + 48 = 624.
  const sim::world::SoundEffect heard{q.pos.x * 96 + q.pos.sx, q.pos.y * 96 + q.pos.sy, 0, 6, 45};
  EXPECT_EQ(std::vector<sim::world::SoundEffect>(loud.w.sound_queues.effects.begin(), loud.w.sound_queues.effects.end()),
            std::vector<sim::world::SoundEffect>{heard});
}

// A business owner (kind 15) of the building at (7, 7), beaten up: his
// hostility drops by 32 and his fear rises by 32, each kept to a byte.
TEST(AssaultAct, ABeatenOwnerHandsOverHisBusinessUnlessAnotherGangHoldsIt) {
  struct Case {
    bool other;
    std::uint8_t hostility, fear, hostility_after, fear_after;
  };
  // 20 - 32 stops at 0 and 240 + 32 at 255, while 50 and 100 move freely to 18 and 132. With
  // another holder the assault still succeeds, but both bytes stay as they were.
  for (const Case c : {Case{false, 20, 240, 0, 255}, Case{false, 50, 100, 18, 132}, Case{true, 20, 240, 20, 240}}) {
    const bool other = c.other;
    AssaultFx fx(Class::Actor, 15);
    auto* a = fx.w.obj_mut(fx.victim).data.actor();
    a->spot_x = 7;
    a->spot_y = 7;
    a->hostility[1] = c.hostility;
    a->fear[1] = c.fear;
    auto& t = city_fx::tile(fx.w, 7, 7);
    t.base.own_kind = 3;
    t.body = city::body::Kind3{};
    if (other) {
      // Only the case with another holder gets a link beforehand; in the others the act itself has
      // to record the squad's gang, since the lookup at the end expects a link either way.
      sim::world::TileLink l;
      l.block = 3;
      l.tile = 12;
      l.owner = To{LT};
      fx.w.tile_links.push_link(l);
    }
    Person p = fx.with_order(LEADER, 24);
    ASSERT_TRUE(assault_act(p, fx.w, fx.run, fx.victim));
    a = fx.w.obj_mut(fx.victim).data.actor();
    const auto& b = std::get<city::body::Kind3>(city_fx::tile(fx.w, 7, 7).body).building;
    EXPECT_EQ(b.bits_38_b, other ? 0x004 : 0x010) << other;
    EXPECT_EQ(a->hostility[1], c.hostility_after) << other << " " << int{c.fear};
    EXPECT_EQ(a->fear[1], c.fear_after) << other << " " << int{c.fear};
    const auto* link = fx.w.tile_links.find(3, 12);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->owner.to(), other ? std::optional<ObjId>{LT} : std::optional<ObjId>{GANG}) << other;
  }
}

}  // namespace
