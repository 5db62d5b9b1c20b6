/*
 * Checks what a squad leader does when he meets a rival gang or officers: keep his order, attack,
 * take a kill order, tail or flee. Instead of counting people in the world, fight_gang_with and
 * fight_officers_with are handed a fake street whose fighters, officers and sight each test sets
 * by hand. The gang tests fold everything the leader ends with into one string, so an unexpected
 * alarm or search fails a row too. The flee tests need no counts; they read the leader from the
 * Person passed in and his men back from the world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "sim/law/patrol/officer/seen.hpp"
#include "sim/orders/gangster_react.hpp"
#include "sim/support/city_fx.hpp"
#include "squad_fx.hpp"
#include "sim/people/hood_goals/shoot.hpp"

namespace {

using namespace sim::orders::gangster_orders;
using namespace squad_fx;
namespace fc = sim::combat::fight_counts;

constexpr std::uint32_t HIDDEN = 99;  // `slot` of an entry nobody sees

// The counts of a tiny street: tile kinds (0 by default on a 40 x 40 map)
// and the entries on each tile.
struct FakeCounts : ReactCounts {
  std::map<std::pair<int, int>, std::vector<fc::Ent>> ents;
  std::map<std::pair<int, int>, std::uint8_t> kinds;
  bool sight = true;

  bool sees(const fc::Ent& e) override { return e.slot != HIDDEN; }
  std::span<const fc::Ent> tile_ents(std::int32_t x, std::int32_t y) override {
    const auto it = ents.find({x, y});
    // A lookup never adds a tile, and one without entries gives an empty span. The span points
    // into the stored vector, so nothing may be pushed onto that tile while a caller still holds
    // it.
    return it == ents.end() ? std::span<const fc::Ent>{} : std::span<const fc::Ent>{it->second};
  }
  std::optional<std::uint8_t> tile_kind(std::int32_t x, std::int32_t y) override {
    // Off the map there is no kind at all, which differs from kind 0, the answer for a tile on the
    // map that no test has set.
    if (x < 0 || y < 0 || x >= 40 || y >= 40) return std::nullopt;
    const auto it = kinds.find({x, y});
    return it == kinds.end() ? 0 : it->second;
  }
  fc::Ent ent_of(ObjId) override { return fc::Ent{fc::NO_PERSON}; }
  // One answer for every pair of points; whether a single entry is noticed is decided separately,
  // in sees.
  bool line_of_sight(const sim::world::Pos&, const sim::world::Pos&) override { return sight; }

  // n gang fighters of the slot on the leader's tile.
  void fighters(std::uint8_t slot, int n) {
    for (int i = 0; i < n; ++i) ents[{2, 2}].push_back(fc::Ent{.hood_flags = slot, .type_code = 0x1C});
  }
};

// The leader remembers a dead man, whom the enemy search (looking around
// first) makes him forget: the search shows as "find".
struct Attacks {
  ObjId dead;
  explicit Attacks(Fx& fx) : dead(fx.w.add_object(Class::Civilian, world_fx::person(Class::Civilian, 1, 1).data)) {
    fx.w.dead.insert(dead);
    remember(fx);
  }
  // Replaces the whole memory with the dead man alone. A search uses the marker up, so it has to
  // be set again before the next call whose search is to be told.
  void remember(Fx& fx) const { sim::law::patrol::officer::set_seen(fx.w, LEADER, std::vector<ObjId>{dead}); }
  bool searched(const Fx& fx) const {
    const auto memory = sim::law::patrol::officer::seen(fx.w, LEADER);
    const auto ids = memory.list();
    return std::find(ids.begin(), ids.end(), dead) == ids.end();
  }
};

// The squad on open streets, 10 x 10 tiles, where the leader sees the rival.
void on_streets(Fx& fx) {
  fx.w.game.city = city_fx::city_of(2, 2).game.city;
  // The tick state is made from the world and the run from the tick state, so both are rebuilt
  // after the city is replaced, in this order.
  fx.t = sim::people::TickState::make(fx.w);
  fx.run = sim::people::people_run(fx.t);
}

void arm(World& w, ObjId id) { w.obj_mut(id).data.part<person::Hood>()->weapon = 1; }

// A rival gangster of gang slot `slot` at (8, 8), with a head goal of `goal` (0: none).
ObjId add_rival(Fx& fx, std::uint8_t slot, std::uint8_t goal = 0) {
  auto o = world_fx::person(Class::Gangster, 8, 8);
  o.data.entity()->kind = 0x1C;
  o.data.part<person::HoodBase>()->flags = slot;
  const ObjId r = fx.w.add_object(Class::Gangster, o.data);
  if (goal != 0) {
    // The goal goes in through a loaded Person and a store, which need the id, so the rival must
    // be in the world first.
    Person p = fx.load(r);
    p.goals.push_back(goals::Goal::make(goal));
    fx.store(p);
  }
  return r;
}

// A squad leader of the leader's own gang on the street beside him, to
// hear any alarm raised there.
ObjId ear(Fx& fx) {
  const ObjId id = witness(fx.w, 3, 2);
  fx.w.obj_mut(id).data.part<person::HoodBase>()->flags = 1;
  return id;
}

// What the leader ends with: his order type, the alarms heard beside him,
// whether he searched for an enemy, and the target of the weapon goal an
// attack put in front.
std::string outcome(const Fx& fx, const Person& p, ObjId ear, bool searched) {
  std::string s = p.head ? base::cat("type ", p.head->order_type) : "none";
  for (const auto& [from, kind] : heard(fx.run, ear)) s += base::cat("; alarm ", from, " ", kind);
  if (searched) s += "; find";
  // Only the front goal counts, as an attack puts its weapon goal there. The goal holds its target
  // as id + 1, so a stored 7 prints as 6.
  if (!p.goals.empty() && p.goals.front().kind() == sim::people::hood_goals::SHOOT_KIND)
    s += base::cat("; shoots at ", p.goals.front().u32(0x08) - 1);
  return s;
}

// The rows pair up around the limits of a: at a = 3 a shooting rival of kind 0 leaves the leader
// as he was, while kind 3 makes him attack; at a = 2 kind 3 makes him flee. Being unarmed does the
// same even at a = 8.
TEST(FightGang, ReactionByStateActivityAndStrength) {
  struct Case {
    const char* what;
    std::uint8_t leader_type;  // 255: no order
    std::uint8_t rival_goal, rival_type, kind;
    int own, theirs;
    bool armed;
    const char* expect;
  };
  // The leader's order is of type 14 (m = 2 + 0 + 0 with no cleverness or
  // attitude): a = 2 + J - I + 1.
  for (const auto& c : std::vector<Case>{
           {"shooting rival, kind 0, a = 4", 14, 3, 0, 0, 1, 0, true, "type 14; shoots at 6"},
           {"shooting rival, kind 0, a = 3", 14, 3, 0, 0, 1, 1, true, "type 14"},
           {"shooting rival, kind 3, a = 3", 14, 3, 0, 3, 1, 1, true, "type 14; shoots at 6"},
           {"shooting rival, kind 3, a = 2: flee", 14, 3, 0, 3, 0, 1, true, "type 0"},
           {"shooting rival, kind 3, unarmed: flee", 14, 3, 0, 3, 5, 0, false, "type 0"},
           {"shooting rival, kind 9", 14, 3, 0, 9, 0, 0, true, "type 26"},
           {"shooting rival, kind 7", 14, 3, 0, 7, 9, 0, true, "type 14"},
           {"a stronger side wraps past 255", 14, 3, 0, 0, 0, 9, true, "type 14; shoots at 6"},
           {"rival with an order, a = 4: kill", 14, 0, 5, 0, 1, 0, true, "type 26"},
           {"rival with an order, a = 3", 14, 0, 5, 0, 1, 1, true, "type 14"},
           {"kill order against a shooter, kind 0", 26, 3, 0, 0, 9, 0, true, "type 26; shoots at 6"},
           {"kill order against an idle rival", 26, 0, 5, 0, 9, 0, true, "type 26"},
           {"kill order against a fleeing rival: tail", 26, 5, 0, 0, 3, 0, true, "type 29"},
           {"fleeing rival, idle leader", 14, 5, 0, 0, 9, 0, true, "type 14"},
       }) {
    Fx fx;
    on_streets(fx);
    // The table spells the target as the literal id 6, so the order of adding objects matters: one
    // added before the rival could shift his id.
    const ObjId r = add_rival(fx, 2, c.rival_goal);
    const ObjId by = ear(fx);
    const Attacks at(fx);
    if (c.armed) arm(fx.w, LEADER);
    Person p = fx.with_order(LEADER, c.leader_type);
    if (c.leader_type == 26) fl::set(*p.head, fl::PRIORITY);
    FakeCounts counts;
    counts.kinds[{2, 2}] = 1;
    counts.fighters(1, c.own);
    counts.fighters(2, c.theirs);
    fight_gang_with(p, fx.w, fx.run, counts, r, c.rival_type, c.kind);
    EXPECT_EQ(outcome(fx, p, by, at.searched(fx)), c.expect) << c.what;
  }
}

TEST(FightGang, OwnGangAndOfficersNearGiveNoOrder) {
  Fx fx;
  on_streets(fx);
  Attacks at(fx);
  arm(fx.w, LEADER);
  // Slot 1 is the leader's own gang, so this man is no enemy although he is passed as the rival.
  const ObjId r = add_rival(fx, 1, 0);
  const ObjId by = ear(fx);
  Person idle = fx.with_order(LEADER, 14);
  FakeCounts counts;
  fight_gang_with(idle, fx.w, fx.run, counts, r, 5, 9);
  EXPECT_EQ(outcome(fx, idle, by, at.searched(fx)), "type 14; find");  // nobody found: no attack

  // The first call made the leader forget the dead man; without this the next outcome would show
  // "find" whether or not a search ran.
  at.remember(fx);
  Person busy = fx.with_order(LEADER, 26);
  fight_gang_with(busy, fx.w, fx.run, counts, r, 5, 9);
  EXPECT_EQ(outcome(fx, busy, by, at.searched(fx)), "type 26");

  // An officer in sight, and the rival shoots at nobody.
  at.remember(fx);
  const ObjId rival = add_rival(fx, 2, 3);
  // In the table above, kind 9 against a shooting rival ends in type 26; with this officer near,
  // the order stays at 14.
  counts.ents[{3, 3}].push_back(fc::Ent{.type_code = 0x14});
  Person p = fx.with_order(LEADER, 14);
  fight_gang_with(p, fx.w, fx.run, counts, rival, 0, 9);
  EXPECT_EQ(outcome(fx, p, by, at.searched(fx)), "type 14");
}

// For strength 4 the rows close in on the threshold: four counted officers are still fought, a
// fifth makes the leader flee. The result is 0 even when a kill order is newly given; the row that
// keeps one returns 10.
TEST(FightOfficers, ThresholdAgainstOfficersInSight) {
  // The two policemen differ in has_boss alone, and that decides whether they count. The squad and
  // fbi entries count without it.
  const fc::Ent lone_police{.type_code = 0x11}, partnered_police{.has_boss = 1, .type_code = 0x11},
      lone_agent{.type_code = 0x13}, squad{.type_code = 0x12}, fbi{.type_code = 0x14},
      bribed_squad{.law_bits = 1u << 1, .type_code = 0x12}, unseen_fbi{.slot = HIDDEN, .type_code = 0x14};
  struct Case {
    const char* what;
    int strength;
    std::vector<fc::Ent> officers;
    bool lawyer;
    std::uint8_t type_before;
    std::uint8_t type_after;
    std::uint32_t result;
  };
  for (const auto& c : std::vector<Case>{
           {"strength 3: threshold 0, flee", 3, {}, false, 14, 0, 0},
           {"strength 4, 4 officers: fight", 4, {fbi, fbi, squad, partnered_police}, false, 14, 26, 0},
           {"strength 4, 5 officers: flee", 4, {fbi, fbi, squad, squad, partnered_police}, false, 14, 0, 0},
           {"lone police and agents do not count", 4, {fbi, fbi, squad, lone_police, lone_agent}, false, 14, 26, 0},
           {"an unseen officer does not count", 4, {fbi, fbi, squad, squad, unseen_fbi}, false, 14, 26, 0},
           {"a bribed squad counts without a lawyer", 4, {fbi, fbi, squad, squad, bribed_squad}, false, 14, 0, 0},
           {"a kept kill order gives the threshold", 8, {fbi}, false, 26, 26, 10},
       }) {
    Fx fx;
    arm(fx.w, LEADER);
    Person p = fx.with_order(LEADER, c.type_before);
    FakeCounts counts;
    counts.fighters(1, c.strength);
    int x = 0;
    // Spreads the officers over (4, 5), (5, 5) and (6, 5), the fourth landing on the first tile
    // again, so the count has to add up several tiles.
    for (const auto& e : c.officers) counts.ents[{4 + x++ % 3, 5}].push_back(e);
    // This object only supplies an id. It is not among the fake's entries, so it does not add to
    // the officers counted.
    const ObjId officer = fx.w.add_object(Class::Gangster, world_fx::person(Class::Gangster, 5, 5).data);
    EXPECT_EQ(fight_officers_with(p, fx.w, fx.run, counts, officer), c.result) << c.what;
    // The order is read through an optional below, so a missing one must stop the test here.
    ASSERT_TRUE(p.head) << c.what;
    EXPECT_EQ(p.head->order_type, c.type_after) << c.what;
  }
}

TEST(FightOfficers, UnarmedFleesAndNoSightDoesNothing) {
  Fx fx;
  const ObjId officer = fx.w.add_object(Class::Gangster, world_fx::person(Class::Gangster, 5, 5).data);
  FakeCounts counts;
  // The blocked call comes first because it must leave the order alone, so the same leader can be
  // used again. Both calls return 0; only the order type tells them apart.
  counts.sight = false;
  Person p = fx.with_order(LEADER, 14);
  EXPECT_EQ(fight_officers_with(p, fx.w, fx.run, counts, officer), 0u);
  EXPECT_EQ(p.head->order_type, 14);
  counts.sight = true;
  EXPECT_EQ(fight_officers_with(p, fx.w, fx.run, counts, officer), 0u);
  EXPECT_EQ(p.head->order_type, 0);
  EXPECT_NE(fl::get(*p.head) & fl::WAIT, 0);
}

TEST(FleeGroup, SerialTakenEvenWhenFleeingAndCarStopsTheRun) {
  Fx fx;
  for (ObjId m : {1, 2, 3}) {
    Person h = fx.with_order(m, 14);
    // The men are stored because flee_group gets only the leader as a Person and has to find them
    // in the world.
    fx.store(h);
  }
  const ObjId from = fx.w.add_object(Class::Gangster, world_fx::person(Class::Gangster, 9, 9).data);
  Person p = fx.with_order(LEADER, 14);
  flee_group(p, fx.w, fx.run, from);
  // Read after the first call, so the check further down measures what the second call alone
  // takes.
  const std::uint16_t s1 = *fx.run.route_counter;
  ASSERT_TRUE(p.head);
  EXPECT_EQ(p.head->order_type, 0);
  EXPECT_EQ(sim::world::order_flags::get(*p.head), fl::WAIT | fl::PATH_MODE);
  ASSERT_FALSE(p.goals.empty());
  EXPECT_EQ(p.goals.front().kind(), goals::kind::FLEE);
  for (ObjId m : {1, 2, 3}) {
    const Person h = fx.load(m);
    ASSERT_FALSE(h.goals.empty()) << m;
    EXPECT_EQ(h.goals.front().kind(), goals::kind::FLEE) << m;
    EXPECT_EQ(h.goals.front().u32(0x08), from + 1) << m;
  }

  // Already fleeing: the serial is spent, nothing else changes.
  const auto before = *p.head;
  flee_group(p, fx.w, fx.run, from);
  EXPECT_EQ(*fx.run.route_counter, s1 + 1);
  // The counter moved on but the order kept its id, so the spent serial did not go into a new
  // order.
  EXPECT_EQ(p.head->order_id, before.order_id);
}

TEST(FleeGroup, InACarNobodyRuns) {
  Fx fx;
  const ObjId from = fx.w.add_object(Class::Gangster, world_fx::person(Class::Gangster, 9, 9).data);
  Person p = fx.with_order(LEADER, 14);
  auto ride = goals::Goal::make(goals::kind::CAR);
  // The car goal must be at the front before the call. The leader's order still turns to type 0,
  // but neither he nor his men get a flee goal.
  p.goals.push_back(ride);
  flee_group(p, fx.w, fx.run, from);
  EXPECT_EQ(p.head->order_type, 0);
  ASSERT_FALSE(p.goals.empty());
  EXPECT_EQ(p.goals.front().kind(), goals::kind::CAR);
  for (ObjId m : {1, 2, 3}) {
    const Person h = fx.load(m);
    // The message is evaluated only when the check fails, and then goals is not empty, so front()
    // has a goal to read.
    EXPECT_TRUE(h.goals.empty() || h.goals.front().kind() != goals::kind::FLEE) << m << " " << int(h.goals.front().kind());
  }
}

}  // namespace
