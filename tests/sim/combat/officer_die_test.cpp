/*
 * Runs the whole death of an officer by his id in a small world with a police squad and an FBI
 * squad, and follows what happens to his squad, car, orders and patrol cell. A fit member of the
 * right class is replaced by a new leader object that takes over from the dead man; without one,
 * the car and the place in the cell go back or are closed up. Since the death is given only an id,
 * a person changed by a test must be stored in the world before the call. Results are read from
 * both ends of a relation where it is kept twice.
 */
#include <gtest/gtest.h>

#include "../orders/squad_fx.hpp"
#include "sim/combat/officer_die/die.hpp"
#include "sim/law/police_week/squad_record.hpp"
#include "sim/vehicles/car_riders.hpp"

namespace {

using namespace squad_fx;
namespace od = sim::combat::officer_die;

// 0 the police, 1 the FBI, 2 an FBI leader (kind 0x14) with agents 3 (lying
// hurt, life 4) and 4 and car 5 he rides in, 6 a police detective (0x12) in
// the police's "type12.2" and its patrol grid, 7 an FBI agent under him.
constexpr ObjId POLICE = 0, FBI = 1, LEADER_F = 2, HURT = 3, AGENT = 4, CAR = 5, DETECTIVE = 6, ODD = 7;

// Everyone stands on row 3, so x alone sets the officers apart.
Object officer(Class c, std::uint8_t kind, std::int16_t x) {
  Object o = world_fx::person(c, x, 3);
  o.data.entity()->kind = kind;
  return o;
}

// The ids above are positions in this list of objects, so the order of the list must match them.
// The tick state is built from the world and the run from the tick state, which is why the members
// are declared in this order.
struct OfficerFx {
  World w;
  sim::people::TickState t;
  PeopleRun run;
  OfficerFx()
      : w(world_fx::world_of({world_fx::obj(Class::PoliceHead), world_fx::obj(Class::FbiHead), officer(Class::FbiLeader, 0x14, 2),
                               officer(Class::FbiAgent, 0x13, 3), officer(Class::FbiAgent, 0x13, 4),
                               world_fx::obj(Class::Car, 90), officer(Class::PoliceSquad, 0x12, 6),
                               officer(Class::FbiAgent, 0x13, 7)})),
        t(sim::people::TickState::make(w)) {
    run = sim::people::people_run(t);
    w.lists.police = POLICE;
    w.lists.fbi = FBI;
    // Life state 4 makes agent 3 unfit to lead although he comes first in the list, so agent 4 is
    // the heir.
    w.obj_mut(HURT).data.actor()->bits_24b = 4;
    auto& f = w.obj_mut(LEADER_F);
    f.children = {{"members", {HURT, AGENT}}, {"vehicle", {CAR}}};
    f.links = {world_fx::link("+0xBC", To{POLICE}), world_fx::link("route.+0x1C", To{ODD})};
    f.owner = Owner{FBI, "type14"};
    w.obj_mut(FBI).children = {{"type14", {LEADER_F}}};
    w.obj_mut(CAR).owner = Owner{LEADER_F, "vehicle"};
    // Membership is kept in the leader's list, in the member's owner and in his "+0x88" link. A
    // takeover has to change all three, and the tests below look at each.
    for (ObjId m : {HURT, AGENT}) {
      w.obj_mut(m).links = {world_fx::link("+0x88", To{LEADER_F}), world_fx::link("+0x74", To{FBI})};
      w.obj_mut(m).owner = Owner{LEADER_F, "members"};
    }
    sim::vehicles::car_riders::add_passenger(w, CAR, LEADER_F);
    auto& d = w.obj_mut(DETECTIVE);
    // The detective's only member is an FBI agent, a class that cannot follow him as a detective.
    d.children = {{"members", {ODD}}, {"vehicle", {}}};
    d.links = {world_fx::link("+0xC0", To{ODD})};
    w.obj_mut(POLICE).children = {{"type12.2", {DETECTIVE}}};
  }
  std::vector<ObjId> list(ObjId id, std::string_view field) {
    const auto l = w.obj(id).child_list(field);
    return {l.begin(), l.end()};
  }
  // Gives an officer a fresh current order and a single goal and stores him. The returned copy
  // keeps that state for a later comparison, or can be changed further and stored again.
  Person with_order(ObjId id, std::uint8_t type, std::uint8_t goal_kind) {
    Person p = *Person::load(w, id);
    p.head.emplace();
    p.head->order_id = 40;
    p.head->order_type = type;
    p.goals = {goals::Goal::make(goal_kind)};
    Person::store(p, w);
    return p;
  }
};

TEST(OfficerDie, FbiLeadersFitAgentTakesOverTheSquadAndTheCar) {
  for (std::uint8_t gp6 : {0, 1}) {
    SCOPED_TRACE(int{gp6});
    OfficerFx fx;
    // The option decides only whether the car also enters the FBI's own "vehicles" list: it does
    // at 0 and not at 1. The heir gets and rides the car either way.
    fx.run.options[static_cast<std::size_t>(sim::people::Opt::GP6)] = gp6;
    fx.w.obj_mut(LEADER_F).data.part<person::Type13>()->routes = {queued(5, 31, {})};
    const Person dead = fx.with_order(LEADER_F, 9, goals::kind::WALK);
    const std::uint16_t counter = *fx.run.route_counter;
    // The heir is a new object, not agent 4 changed in place, so his id is the next free one.
    const ObjId heir = static_cast<ObjId>(fx.w.objects.size());
    od::die(fx.w, fx.run, LEADER_F);
    ASSERT_EQ(fx.w.objects.size(), heir + 1u);
    const auto& h = fx.w.obj(heir);
    EXPECT_EQ(h.cls, Class::FbiLeader);
    EXPECT_EQ(h.data.entity()->kind, 0x14);
    EXPECT_EQ(h.data.part<person::Type13>()->routes.size(), 1u);
    // Agent 4's own order and the dead leader's order and queued order.
    EXPECT_EQ(*fx.run.route_counter, counter + 3);
    const Person now = *Person::load(fx.w, heir);
    EXPECT_EQ(now.head->order_id, 40);
    ASSERT_EQ(now.goals.size(), 1u);
    // The order keeps its id 40, but the goal is expected in the form order_copy gives it, not as
    // an exact copy of the dead leader's.
    EXPECT_EQ(now.goals[0], dead.goals[0].order_copy());
    EXPECT_EQ(fx.list(heir, "members"), (std::vector<ObjId>{HURT}));
    EXPECT_EQ(fx.w.obj(HURT).link("+0x88"), std::optional<Ref>(To{heir}));
    EXPECT_EQ(fx.w.obj(HURT).owner, (std::optional<Owner>(Owner{heir, "members"})));
    // The dead leader stays in the list and the heir is added behind him.
    EXPECT_EQ(fx.list(FBI, "type14"), (std::vector<ObjId>{LEADER_F, heir}));
    EXPECT_EQ(fx.w.obj(AGENT).data.life_state(), 3);  // retired
    EXPECT_EQ(fx.list(heir, "vehicle"), (std::vector<ObjId>{CAR}));
    EXPECT_EQ(sim::vehicles::car_riders::passengers(fx.w, CAR), (std::vector<ObjId>{heir}));
    EXPECT_EQ(fx.list(FBI, "vehicles"), gp6 ? std::vector<ObjId>{} : std::vector<ObjId>{CAR});
    EXPECT_TRUE(fx.list(LEADER_F, "vehicle").empty());
    EXPECT_FALSE(fx.w.obj(LEADER_F).link("+0xBC"));
    EXPECT_EQ(fx.w.obj(LEADER_F).data.life_state(), 1);  // falling
  }
}

TEST(OfficerDie, DetectiveWithoutAFitPolicemanPromotesNobody) {
  OfficerFx fx;
  fx.with_order(DETECTIVE, 9, goals::kind::WALK);
  od::die(fx.w, fx.run, DETECTIVE);
  // The unfit member is noted once and left where he is: the world keeps its 8 objects and the
  // squad its list. The "+0xC0" link is dropped all the same.
  EXPECT_EQ(fx.t.notes.counts["officer die: squad member of an unexpected class"], 1u);
  EXPECT_EQ(fx.w.objects.size(), 8u);
  EXPECT_EQ(fx.list(DETECTIVE, "members"), (std::vector<ObjId>{ODD}));
  EXPECT_FALSE(fx.w.obj(DETECTIVE).link("+0xC0"));
  EXPECT_EQ(fx.w.obj(DETECTIVE).data.life_state(), 1);
}

TEST(OfficerDie, RidingDetectiveAloneParksHisCarAndLeavesHisCell) {
  OfficerFx fx;
  auto& d = fx.w.obj_mut(DETECTIVE);
  d.children = {{"members", {}}, {"vehicle", {CAR}}};
  fx.w.obj_mut(CAR).owner = Owner{DETECTIVE, "vehicle"};
  // The second child list of the FBI leader is his "vehicle". It is emptied so that the car, now
  // the detective's, does not stand in two lists.
  fx.w.obj_mut(LEADER_F).children[1].ids.clear();
  fx.w.obj_mut(CAR).data.vehicle()->state_bits = 0x02;  // drive flag 0x40
  fx.w.obj_mut(POLICE).links = {world_fx::link("grid", To{DETECTIVE}, {8, 0, 0}), world_fx::link("grid", To{ODD}, {8, 1, 0})};
  Person p = fx.with_order(DETECTIVE, 14, 10);
  // Bits 20 and 21 at width 8 are the tiles (4, 2) and (5, 2), whose mean falls in cell 8. This
  // must agree with the cell of the "grid" links above, or the detective would not be found in it.
  p.head->grid_28 = {8, 1, formats::save::objects::GridBytes({0, 0, 0x0C})};  // cell 8
  Person::store(p, fx.w);
  od::die(fx.w, fx.run, DETECTIVE);
  EXPECT_EQ(fx.w.obj(CAR).data.vehicle()->state_bits, 0);  // parked: no route, the flag goes
  // With no heir to drive it, the car returns to the police, in their list and as its owner.
  EXPECT_EQ(fx.list(POLICE, "vehicles"), (std::vector<ObjId>{CAR}));
  EXPECT_EQ(fx.w.obj(CAR).owner, (std::optional<Owner>(Owner{POLICE, "vehicles"})));
  EXPECT_TRUE(fx.list(DETECTIVE, "vehicle").empty());
  // Nobody takes the dead man's place, so the other officer moves up from place 1 to 0.
  EXPECT_EQ(fx.w.obj(POLICE).links, (std::vector<Link>{world_fx::link("grid", To{ODD}, {8, 0, 0})}));
}

TEST(OfficerDie, DetectivesPolicemanIsMadeADetectiveInHisPlace) {
  // With a map the new detective's spot is drawn around the policeman's
  // place (8,3); without one the rest of the death draws the same.
  std::vector<sim::core::rng::GameRng> after;
  // The run with a map comes first, so after[0] is the generator with a map and after[1] the one
  // without.
  for (const bool with_map : {true, false}) {
    SCOPED_TRACE(with_map);
    OfficerFx fx;
    const sim::world::map::Map map;
    fx.run.tables.map = with_map ? &map : nullptr;
    fx.w.objects.push(officer(Class::Policeman, 0x11, 8));
    // The fixture holds objects 0 to 7, so the pushed policeman is number 8.
    const ObjId cop = 8;
    // Squad leaders on the street at the edge of the 11 x 11 square around
    // the detective at (6, 3), and just past it.
    ring_city(fx.w);
    // The detective stands at x = 6 and the square reaches five tiles, so x = 11 still hears the
    // alarm and x = 12 does not.
    const ObjId edge = witness(fx.w, 11, 4), past = witness(fx.w, 12, 4);
    const ObjId heir = static_cast<ObjId>(fx.w.objects.size());
    fx.w.obj_mut(DETECTIVE).children[0].ids = {cop};
    fx.w.obj_mut(cop).owner = Owner{DETECTIVE, "members"};
    fx.w.obj_mut(POLICE).links = {world_fx::link("grid", To{DETECTIVE}, {8, 0, 0}),
                                  world_fx::link("grid", To{ODD}, {8, 1, 0})};
    Person p = fx.with_order(DETECTIVE, 14, goals::kind::WALK);
    p.head->grid_28 = {8, 1, formats::save::objects::GridBytes({0, 0, 0x0C})};
    Person::store(p, fx.w);
    od::die(fx.w, fx.run, DETECTIVE);
    after.push_back(fx.w.rng);
    // The dead detective's fall: its street alarm on the square, queued.
    EXPECT_EQ(heard(fx.run, edge), (Heard{{DETECTIVE, 21}}));
    EXPECT_TRUE(heard(fx.run, past).empty());
    EXPECT_EQ(fx.w.obj(heir).cls, Class::PoliceSquad);
    EXPECT_EQ(fx.w.obj(heir).data.entity()->kind, 0x12);  // the squad copy of the policeman
    EXPECT_EQ(fx.w.obj(cop).data.actor()->bits_24b, 3);   // the policeman retires
    EXPECT_EQ(fx.list(POLICE, "type12.2"), (std::vector<ObjId>{DETECTIVE, heir}));
    // First the gap closes, moving the other officer from place 1 to 0, then the heir joins at the
    // end of the cell as place 1. He does not inherit the dead man's place 0.
    EXPECT_EQ(fx.w.obj(POLICE).links, (std::vector<Link>{world_fx::link("grid", To{ODD}, {8, 0, 0}),
                                                         world_fx::link("grid", To{heir}, {8, 1, 0})}));
    EXPECT_TRUE(fx.list(heir, "members").empty());
    EXPECT_FALSE(fx.w.obj(DETECTIVE).link("+0xC0"));
  }
  const sim::world::map::Map map;
  // Adds the draws for the new detective's spot to the generator left by the run without a map.
  // The result must have moved, which proves that there are such draws, and must equal the run
  // with a map, which proves that the map causes no others.
  auto replay = after[1];
  (void)sim::law::police_week::copy_draws(map, replay, sim::world::Pos{8, 3});
  EXPECT_NE(replay, after[1]);
  EXPECT_EQ(after[0], replay);
}

TEST(OfficerDie, PolicemenAndTheDeadGoStraightToTheirDeath) {
  OfficerFx fx;
  od::die(fx.w, fx.run, AGENT);  // an agent: no squad handling
  EXPECT_EQ(fx.w.obj(AGENT).data.life_state(), 1);
  // An agent's death does not touch the squad: he stays in his leader's list even while falling.
  EXPECT_EQ(fx.list(LEADER_F, "members"), (std::vector<ObjId>{HURT, AGENT}));
  fx.w.obj_mut(LEADER_F).data.actor()->bits_24b = 2;
  // A full copy taken before the call. A leader already in life state 2 must come out identical,
  // so a second death cannot hand over his squad or car again.
  const auto before = fx.w.obj(LEADER_F);
  od::die(fx.w, fx.run, LEADER_F);
  EXPECT_EQ(fx.w.obj(LEADER_F), before);
}

}  // namespace
