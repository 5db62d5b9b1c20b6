#include "sim/orders/fight/strike.hpp"

#include <gtest/gtest.h>

#include "sim/combat/building_attack/attacked_at.hpp"
#include "sim/combat/projectile.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/support/crime_fx.hpp"
#include "squad_fx.hpp"

namespace {

using namespace sim::orders::fight;
using namespace squad_fx;
namespace city = formats::save::city;

// The squad on a 2 x 2-block map and city; the target tile (9, 9) is of
// `kind` (0: a street).
struct GuardFx : Fx {
  explicit GuardFx(std::uint8_t kind = 0) {
    t.map.width = 2;
    t.map.height = 2;
    t.map.tiles.resize(100);
    for (auto& tile : t.map.tiles) tile.kind = kind;
    w.game.city = city_fx::city_of(2, 2).game.city;
  }
};

TEST(GuardStep, AGuardOnItsTargetStandsThereWithoutADraw) {
  GuardFx fx;
  Person p = fx.with_order(LEADER, 1, fl::DONE);
  p.head->pos_14 = p.pos;
  auto rng = fx.w.rng;
  const Starts st(fx.w, {&p});
  for (int round = 0; round < 2; ++round) {
    p.goals.clear();
    guard_step(p, fx.w, fx.run);
    ASSERT_EQ(p.goals.size(), 1u);
    EXPECT_EQ(p.goals[0].kind(), goals::kind::STAND);
    EXPECT_EQ(p.goals[0].u16(8), 12000);
  }
  // Each round starts his stand; the starts' draws are the only ones.
  rng.next();
  rng.next();
  EXPECT_EQ(fx.w.rng, rng);
  EXPECT_EQ(st.ids({&p}), std::vector<ObjId>{0});
  EXPECT_EQ(st.draws(), 2u);
}

TEST(GuardStep, PhasesEndInDoneOnTheTarget) {
  struct Case {
    const char* what;
    std::uint16_t phase;
    bool on_target;
  };
  for (const auto& c : std::vector<Case>{{"phase 0 on target", 0, true}, {"phase 2", 2, false}, {"phase 3", 3, false},
                                         {"phase 9", 9, false}}) {
    GuardFx fx;
    fx.w.obj_mut(LEADER).children.front().ids.clear();  // a squad of one is always together
    Person p = fx.with_order(LEADER, 1, static_cast<std::uint16_t>(c.phase << 10 | fl::PLANNED));
    if (c.on_target) p.head->pos_14 = p.pos;
    guard_step(p, fx.w, fx.run);
    EXPECT_TRUE(fl::get(*p.head) & fl::DONE) << c.what;
    EXPECT_TRUE(fl::get(*p.head) & fl::PLANNED) << c.what;
    EXPECT_TRUE(p.goals.empty()) << c.what;
  }
}

TEST(GuardStep, PushedOffATargetNoStreetReachesTheGuardTakesTheNextOrder) {
  GuardFx fx;  // streets only: the target is no building
  Person p = fx.with_order(LEADER, 1, fl::DONE);
  guard_step(p, fx.w, fx.run);
  EXPECT_FALSE(p.head);
}

TEST(RaidTake, BusinessSkillAndMoney) {
  struct Case {
    std::uint8_t skill;
    std::int16_t money;
    std::uint32_t take;
  };
  for (const auto& c : std::vector<Case>{{60, 200, 195}, {60, 1, 0}, {60, 0, 0}, {60, -5, 0}, {0, 3, 1},
                                         {255, 32767, 82697}})
    EXPECT_EQ(raid_take(c.skill, c.money), c.take) << int{c.skill} << " " << c.money;
}

Occupant occ(std::uint8_t type, std::uint8_t officer, std::uint8_t gang, std::uint8_t stealth) {
  return Occupant{type | std::uint32_t{officer} << 8 | std::uint32_t{gang} << 16 | std::uint32_t{stealth} << 24};
}

TEST(AttackTest, TheBestDefenderOfTheTile) {
  struct Case {
    const char* what;
    bool bomb;
    std::uint8_t skill;
    std::vector<Occupant> on_tile;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"empty tile", false, 0, {}, true},
      {"policeman stops a torch", false, 39, {occ(0x11, 40, 0, 0)}, false},
      {"bomb against a quarter", true, 10, {occ(0x11, 40, 0, 0)}, true},
      {"bomb one short", true, 9, {occ(0x14, 43, 0, 0)}, false},
      {"own gang does not defend", false, 0, {occ(0x1C, 0, 1, 90)}, true},
      {"own slot in the low bits", false, 0, {occ(0x1D, 0, 0x21, 90)}, true},
      {"rival stealth", false, 19, {occ(0x1F, 0, 2, 20), occ(0x1D, 0, 3, 5)}, false},
      {"rival stealth equal", false, 20, {occ(0x1F, 0, 2, 20)}, true},
      {"civilians do not defend", false, 0, {occ(0x10, 200, 2, 200)}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(attack_test(c.bomb, 1, c.skill, c.on_tile), c.ok) << c.what;
}

TEST(AttackOk, OffTheMapFailsAndOccupantsComeFromTheTile) {
  GuardFx fx;
  Person p = fx.load(LEADER);
  EXPECT_FALSE(attack_ok(p, fx.w, fx.run, false, {-1, 3, 48, 48}));
  EXPECT_TRUE(attack_ok(p, fx.w, fx.run, false, {9, 9, 48, 48}));
  // The squad's own members on their tile are of its gang slot.
  auto& h = fx.w.obj_mut(1);
  h.data.part<person::HoodBase>()->flags = 1;
  h.data.part<person::Hood>()->skills[4] = 77;
  const Occupant o = Occupant::of(fx.w, 1);
  EXPECT_EQ(o.type(), 0x1D);
  EXPECT_EQ(o.gang(), 1);
  EXPECT_EQ(o.stealth(), 77);
}

TEST(UseBomb, TheLieutenantsCountCanGoNegative) {
  struct Case {
    const char* what;
    std::uint32_t bombs;
    std::uint32_t stock;
    bool lieutenant;
    std::int32_t after;
  };
  for (const auto& c : std::vector<Case>{{"bombs", 2, 0, true, 1},
                                         {"stock only", 0, 5, true, -1},
                                         {"neither", 0, 0, true, 0},
                                         {"no lieutenant", 2, 5, false, 2}}) {
    GuardFx fx;
    fx.w.obj_mut(LT).data.get<Class::Lieutenant>()->stock_explosives = c.bombs;
    fx.w.obj_mut(GANG).data.get<Class::Gang>()->stock_explosives = c.stock;
    if (!c.lieutenant) std::erase_if(fx.w.obj_mut(LEADER).links, [](const Link& l) { return l.field == "+0xC0"; });
    use_bomb(LEADER, fx.w);
    EXPECT_EQ(static_cast<std::int32_t>(fx.w.obj(LT).data.get<Class::Lieutenant>()->stock_explosives), c.after) << c.what;
  }
}

// A gang with its headquarters at (0, 0) of illegal type 10 (capacity c)
// and two stores at (5, 0) and (0, 5) of the house type's size h.
struct StoreFx : GuardFx {
  StoreFx(std::uint8_t c, std::uint8_t h, std::array<std::uint8_t, 5> flags) {
    auto& row = w.game.economy.illegal[10];
    row.raw_00[14] = c;
    row.raw_23 = flags;
    w.game.economy.businesses.resize(1);
    w.game.economy.businesses[0].raw_07[16] = h;
    w.obj_mut(GANG).data.get<Class::Gang>()->pos_2d0 = {0, 0, 48, 48};
    city::body::Kind2 hq;
    hq.k2.business = 10;
    city_fx::tile(w, 0, 0).body = hq;
    city_fx::tile(w, 5, 0).body = city::body::Kind6{};
    city_fx::tile(w, 0, 5).body = city::body::Kind6{};
    w.gang_slots[1].tiles.tiles_23c = {{5, 0}, {0, 5}};
  }
  std::uint16_t hq(std::size_t kind) { return std::get<city::body::Kind2>(city_fx::tile(w, 0, 0).body).k2.w_62[3 + kind]; }
  std::uint16_t store(std::uint32_t x, std::uint32_t y, std::size_t kind) {
    return std::get<city::body::Kind6>(city_fx::tile(w, x, y).body).stocks[kind];
  }
};

TEST(GangStoreGoods, HeadquartersFirstThenTheStoresInOrder) {
  StoreFx fx(2, 1, {1, 1, 1, 0, 1});
  // Headquarters room for stolen goods: 10 x 2 - 0 - 0 = 20; the stores 10 each.
  EXPECT_EQ(gang_store_goods(fx.w, GANG, 1, 35), 35);
  EXPECT_EQ(fx.hq(1), 2000);
  EXPECT_EQ(fx.store(5, 0, 1), 1000);
  EXPECT_EQ(fx.store(0, 5, 1), 500);
  // Counterfeit: headquarters room 2 - 0, then the stores' 1 - 0 each.
  EXPECT_EQ(gang_store_goods(fx.w, GANG, 2, 9), 4);
  EXPECT_EQ(fx.hq(2), 200);
  // Liquor: the headquarters is full of stolen goods (10 x 2 - 0 - 20 = 0),
  // the first store too (10 - 10), the second has 5 crates left.
  EXPECT_EQ(gang_store_goods(fx.w, GANG, 0, 9), 5);
  EXPECT_EQ(fx.hq(0), 0);
  EXPECT_EQ(fx.store(0, 5, 0), 500);
  EXPECT_EQ(gang_store_goods(fx.w, GANG, 1, 0), 0);
}

TEST(GangStoreGoods, TheHeadquartersNeedsItsFlagsAndFullStoresTakeNothing) {
  struct Case {
    const char* what;
    std::array<std::uint8_t, 5> flags;
    std::int32_t stored;
  };
  for (const auto& c : std::vector<Case>{{"no store switch", {1, 1, 1, 0, 0}, 0},
                                         {"kind not storable", {1, 0, 1, 0, 1}, 0},
                                         {"stored", {1, 1, 1, 0, 1}, 5}}) {
    StoreFx fx(1, 0, c.flags);
    // A store of size 0 holding 9 crates has no room.
    std::get<city::body::Kind6>(city_fx::tile(fx.w, 5, 0).body).stocks[1] = 900;
    EXPECT_EQ(gang_store_goods(fx.w, GANG, 1, 5), c.stored) << c.what;
    EXPECT_EQ(fx.store(5, 0, 1), 900) << c.what;
  }
}

TEST(ChiefHostility, TheGangsOfTheBlockUpToTheColumns) {
  GuardFx fx;
  const ObjId id = fx.w.add_object(Class::PoliceHead, world_fx::obj(Class::PoliceHead).data);
  fx.w.lists.police = id;
  auto* a = fx.w.obj_mut(id).data.actor();
  a->hostility[0] = 250;
  a->hostility[3] = 1;
  fx.w.game.city.blocks.get_mut(1)->presence[0] = 1;
  fx.w.game.city.blocks.get_mut(1)->presence[2] = 9;
  fx.w.game.city.blocks.get_mut(1)->presence[6] = 9;  // beyond the chief's four columns
  chief_hostility(fx.w, 1, 12);
  EXPECT_EQ(a->hostility[0], 255);
  EXPECT_EQ(a->hostility[2], 12);
  EXPECT_EQ(a->hostility[3], 1);
  EXPECT_EQ(a->hostility[6], 0);
}

TEST(OwnerHit, AControllerWithoutItsGangIsNoted) {
  GuardFx fx;
  sim::people::Stubs notes;
  // The leader himself as the controller, his gang link gone.
  std::erase_if(fx.w.obj_mut(LEADER).links, [](const Link& l) { return l.field == "+0x74"; });
  owner_hit(fx.w, &notes, 2, LEADER, 100);
  EXPECT_EQ(notes.count(NOTE_NULL_GANG), 1u);
  owner_hit(fx.w, &notes, 2, std::nullopt, 100);
  owner_hit(fx.w, &notes, 2, 1, 100);  // a hood: nothing
  EXPECT_EQ(notes.count(NOTE_NULL_GANG), 1u);
}

// The acts inside a building at (9, 9) of a 4 x 4-block city (its block 5);
// building attacks are told by their sounds, crimes and projectiles are put
// into the world.
struct ActFx : GuardFx {
  ActFx() {
    w.game.city = city_fx::city_of(4, 4).game.city;
    crime_fx::police_head(w);
    w.sound_switch = 1;
  }
  // The smash sounds (by tile), then the crimes made.
  std::vector<std::string> calls() const {
    std::vector<std::string> out;
    for (const auto& e : w.sound_queues.effects)
      if (e.sample == 74) out.push_back(base::cat("smash ", e.x / 96, ",", e.y / 96));
    for (const auto& c : crime_fx::crimes(w)) out.push_back(c);
    return out;
  }
  // A civilian standing on the street at (x, y), who runs from whoever
  // alarms him at once.
  ObjId bystander(std::int16_t x, std::int16_t y) {
    Object o = world_fx::person(Class::Civilian, x, y);
    o.data.entity()->kind = o.data.entity()->action = 0x10;
    const ObjId id = w.add_object(Class::Civilian, o.data);
    w.tile_people.join(id, x, y);
    return id;
  }
  bool flees_from(ObjId id, ObjId from) const {
    const auto q = Person::load(w, id);
    return q && !q->goals.empty() && q->goals.front().kind() == goals::kind::FLEE && q->goals.front().ref() == from + 1;
  }
  std::vector<sim::combat::projectile::State> projectiles() const {
    std::vector<sim::combat::projectile::State> out;
    for (const ObjId id : w.lists.rows[7])
      if (const auto s = sim::combat::projectile::load(w, id)) out.push_back(*s);
    return out;
  }
};

TEST(InsideAct, BombSmashAndTorch) {
  struct Case {
    std::uint8_t type;
    std::vector<std::string> calls;
    std::uint8_t thrown;  // the projectile's kind, thrown from the actor at (9, 9)
    std::int32_t radius;  // of the square of kind-10 street alarms around the actor (0: none)
    std::uint8_t land;
    std::int32_t bombs;
  };
  const std::vector<Case> cases = {
      {27, {"smash 9,9", "crime 0 false 0 type 27"}, 1, 0, 92, 1},
      {25, {"crime 0 false 0 type 25"}, 3, 15, 100, 0},
      {28, {"crime 0 false 0 type 28"}, 0, 10, 84, 1},
  };
  // Bystanders at the corners of the squares of 10 and 15 around the actor
  // at (2, 2), and just past their edges.
  const std::pair<std::int16_t, std::int16_t> spots[] = {{12, 12}, {13, 2}, {17, 17}, {18, 2}};
  for (const auto& c : cases) {
    ActFx fx;
    fx.w.game.city.blocks.get_mut(5)->land_value = 100;
    city_fx::tile(fx.w, 9, 9).kind = 1;  // the building: a lot with its record
    city_fx::tile(fx.w, 9, 9).body = city::body::Kind1{};
    fx.w.obj_mut(LT).data.get<Class::Lieutenant>()->stock_explosives = 1;
    Person p = fx.with_order(LEADER, c.type, fl::REPEAT | 3 << 10);
    const auto from = p.pos, to = p.head->pos_14;
    ASSERT_EQ(from.x, 2);
    ASSERT_EQ(from.y, 2);
    ASSERT_EQ(to.x, 9);
    ASSERT_EQ(to.y, 9);
    const Starts st(fx.w, {&p});
    // Placed after the marks: a civilian's action routes the alarm to him.
    std::vector<ObjId> by;
    for (const auto& [x, y] : spots) by.push_back(fx.bystander(x, y));
    auto draws = fx.w.rng;  // a throw at a spot draws nothing
    inside_act(p, fx.w, fx.run, c.type, p.head->pos_14);
    EXPECT_EQ(fx.calls(), c.calls) << int{c.type};
    EXPECT_TRUE(st.ids({&p}).empty()) << int{c.type};
    const auto want = sim::combat::projectile::setup(c.thrown, from, to, true, p.id, 1, fx.run.tables.sin,
                                                     sim::combat::projectile::no_frames(), draws);
    EXPECT_EQ(fx.projectiles(), std::vector<sim::combat::projectile::State>{want}) << int{c.type};
    for (std::size_t i = 0; i < by.size(); ++i) {
      const auto [x, y] = spots[i];
      EXPECT_EQ(fx.flees_from(by[i], LEADER), std::max(x - 2, y - 2) <= c.radius) << int{c.type} << " " << x << "," << y;
    }
    EXPECT_EQ(fl::phase_of(fl::get(*p.head)), 4) << int{c.type};
    EXPECT_EQ(fx.w.game.city.blocks[5].land_value, c.land) << int{c.type};
    EXPECT_EQ(static_cast<std::int32_t>(fx.w.obj(LT).data.get<Class::Lieutenant>()->stock_explosives), c.bombs) << int{c.type};
  }
}

// A raid on the business at (9, 9) whose squad leader's "+0x154" names a
// car, a truck, a hood or nothing: a vehicle's capacity has no known
// place, so no goods reach the headquarters' store; a car or truck is
// noted; the take, the phase and every other act are the same.
TEST(RaidAct, ACarLoadsNoGoodsAndIsNoted) {
  struct Case {
    const char* what;
    std::optional<Class> vehicle;
    std::size_t notes;
  };
  std::optional<std::vector<std::string>> first_calls;
  std::optional<std::vector<ObjId>> first_starts;
  for (const auto& c : std::vector<Case>{{"no car", std::nullopt, 0},
                                         {"a car", Class::Car, 1},
                                         {"a truck", Class::Truck, 1},
                                         {"a hood", Class::Hood, 0}}) {
    ActFx fx;
    sim::people::Stubs notes;
    fx.run.stubs = &notes;
    auto& row = fx.w.game.economy.illegal[10];
    row.raw_00[14] = 5;
    row.raw_23 = {1, 1, 1, 0, 1};
    fx.w.obj_mut(GANG).data.get<Class::Gang>()->pos_2d0 = {0, 0, 48, 48};
    city::body::Kind2 hq;
    hq.k2.business = 10;
    city_fx::tile(fx.w, 0, 0).body = hq;
    city::body::Kind3 biz;
    biz.k3.business = 4;
    biz.k3.net = 300;
    for (auto& s : biz.k3.stocks.v) s = 500;
    biz.k3.w_58[0] = 4000;
    city_fx::tile(fx.w, 9, 9).body = biz;
    if (c.vehicle) {
      const ObjId v = fx.w.add_object(*c.vehicle, world_fx::obj(*c.vehicle).data);
      fx.w.obj_mut(LEADER).links.push_back(world_fx::link("+0x154", To{v}));
    }
    Person p = fx.with_order(LEADER, 12, 0);
    const Starts st(fx.w, {&p});
    raid_act(p, fx.w, fx.run, {9, 9, 48, 48});
    EXPECT_EQ(notes.count(NOTE_RAID_NO_CAPACITY), c.notes) << c.what;
    EXPECT_EQ(p.head->value, raid_take(skill(fx.w, LEADER, 3), 300)) << c.what;
    EXPECT_EQ(fl::phase_of(fl::get(*p.head)), 4) << c.what;
    const auto& k2 = std::get<city::body::Kind2>(city_fx::tile(fx.w, 0, 0).body).k2;
    EXPECT_EQ(k2.w_62[3] + k2.w_62[4] + k2.w_62[5], 0) << c.what;
    if (!first_calls) first_calls = fx.calls();
    EXPECT_EQ(fx.calls(), *first_calls) << c.what;
    if (!first_starts) first_starts = st.ids({&p});
    EXPECT_EQ(st.ids({&p}), *first_starts) << c.what;
  }
}

TEST(InsideAct, AWithstoodTorchEndsTheOrderWithAReport) {
  ActFx fx;
  auto cop = world_fx::person(Class::Policeman, 9, 9);
  cop.data.entity()->kind = 0x11;
  cop.data.part<person::Type11>()->grade = 40;
  const ObjId id = fx.w.add_object(Class::Policeman, cop.data);
  fx.w.tile_people.join(id, 9, 9);
  const ObjId near = fx.bystander(3, 2);
  Person p = fx.with_order(LEADER, 28, fl::REPEAT | fl::PLANNED | 3 << 10);
  inside_act(p, fx.w, fx.run, 28, p.head->pos_14);
  EXPECT_TRUE(fl::get(*p.head) & fl::DONE);
  EXPECT_EQ(fl::phase_of(fl::get(*p.head)), 3);
  EXPECT_FALSE(fx.flees_from(near, LEADER));  // no alarm
  std::size_t reports = 0;
  for (const auto& l : fx.w.logs.logs[1].lists) reports += l.size();
  EXPECT_EQ(reports, 1u);
}

TEST(AttackStep, ADoneBombWaitsForItsSquadTheOthersMoveOn) {
  for (std::uint8_t type : {25, 27}) {
    ActFx fx;
    fx.w.obj_mut(1).data.entity()->pos = {40, 40, 48, 48};  // a member far away
    Person p = fx.with_order(LEADER, type, fl::DONE);
    p.goals = {goal(goals::kind::STAND)};
    const Starts st(fx.w, {&p});
    attack_step(p, fx.w, fx.run, type);
    EXPECT_EQ(p.head.has_value(), type == 25) << int{type};
    // The bomb's leader starts his goal again: its action and one draw.
    if (type == 25) {
      EXPECT_EQ(st.ids({&p}), std::vector<ObjId>{0});
      EXPECT_EQ(p.action, 2);
      EXPECT_EQ(st.draws(), 1u);
    }
  }
}

}  // namespace
