// The boss's long orders: chase, gather, raid and the FBI's investigation,
// whether a target is near, and the draws of an FBI arrest team.
#include "sim/law/patrol/arrest/steps.hpp"

#include <gtest/gtest.h>

#include "sim/law/patrol/arrest/arrest_fx.hpp"
#include "sim/law/patrol/arrest/fbi.hpp"
#include "sim/law/patrol/boss.hpp"
#include "sim/law/patrol/movement.hpp"
#include "sim/law/patrol/squad.hpp"
#include "sim/law/patrol/steps.hpp"
#include "sim/map/path/street_city.hpp"

namespace {

using namespace arrest_fx;
namespace ar = sim::law::patrol::arrest;
namespace squad = sim::law::patrol::squad;

using Heard = std::vector<std::pair<ObjId, std::uint8_t>>;

struct Steps : Street {

  // Every member stands waiting for the squad.
  void squad_waits() {
    for (const ObjId m : squad::members(w, detective)) {
      auto p = person(m);
      p.goals.clear();
      auto g = sim::world::goals::Goal::make(sim::world::goals::kind::STAND);
      g.set_u8(10, 1);
      p.goals.push_back(g);
      run.store(w, p);
    }
  }
  // The boss of an order whose squad waits for him.
  sim::world::Person boss_with(std::uint8_t kind, sim::world::Pos at) {
    squad_waits();
    auto o = person(detective);
    o.head->order_type = kind;
    o.head->pos_14 = at.to_saved();
    squad::store_flags(*o.head, 0);
    o.goals.clear();
    return o;
  }
  // A squad leader of gang slot 2 at (x, y), who keeps the alarms that
  // reach him in the squad markers.
  ObjId witness(std::int16_t x, std::int16_t y) {
    const ObjId id = hood(x, y, 2, 0x20, 0x1C);
    w.obj_mut(id).data.entity()->action = 0x1C;
    return id;
  }
  const Heard& alarms(ObjId id) { return markers.gangster_msgs[id]; }
};

// A chase whose target is arrested, out of action or gone ends at once and
// the boss takes his next order; a live target is tailed.
TEST(PatrolSteps, ChaseEndsOnceTheTargetIsOutElseTails) {
  enum What { Arrested, Down, Gone, Free };
  for (const What what : {Arrested, Down, Gone, Free}) {
    Steps fx;
    const ObjId h = fx.hood(8, 8);
    if (what == Arrested) fx.w.obj_mut(h).data.part<rec::HoodBase>()->flags |= 0x80;
    if (what == Down) fx.w.obj_mut(h).data.actor()->bits_24b = 1;
    if (what == Gone) fx.w.dead.insert(h);
    auto o = fx.boss_with(squad::order::CHASE, sim::world::Pos::centre(8, 8));
    fx.w.obj_mut(fx.detective).links.push_back(world_fx::link("route.+0x1C", world_fx::To{h}));
    ar::chase_step(o, fx.w, fx.run);
    if (what == Free) {
      EXPECT_EQ(squad::phase(o), 1);
      ASSERT_FALSE(o.goals.empty());
      EXPECT_EQ(o.goals.front().kind(), sim::world::goals::kind::COMPOUND);
      EXPECT_EQ(o.goals.front().u32(8), h + 1);
      EXPECT_EQ(fx.w.obj(h).data.part<rec::HoodBase>()->flags & 0x40, 0u);  // a lone hood marks nobody
    } else {
      EXPECT_FALSE(o.head && o.head->order_type == squad::order::CHASE) << what;
    }
  }
}

// A raid on a tile that cannot be entered ends before any alarm; the wait
// of phase 3 counts down by the speed before the tile is raided.
TEST(PatrolSteps, RaidEndsAtOnceOrWaitsThenArrests) {
  Steps fx;
  auto o = fx.boss_with(squad::order::RAID, sim::world::Pos::centre(8, 8));
  const ObjId near = fx.witness(static_cast<std::int16_t>(o.pos.x + 1), o.pos.y);
  for (const std::uint8_t ph : {0, 1}) {
    squad::store_flags(*o.head, 0);
    squad::set_phase(o, ph);
    ar::raid_step(o, fx.w, fx.run);
    EXPECT_TRUE(squad::done(o)) << int{ph};
  }
  EXPECT_TRUE(fx.alarms(near).empty());
  const ObjId l = fx.leader(8, 8, 0, 0);
  squad::store_flags(*o.head, 0);
  squad::set_phase(o, 3);
  o.head->countdown = 3;
  fx.w.speed = 2;
  ar::raid_step(o, fx.w, fx.run);
  ar::raid_step(o, fx.w, fx.run);
  EXPECT_EQ(o.head->countdown, -1);
  EXPECT_FALSE(squad::done(o));
  EXPECT_FALSE(fx.arrested(l));
  ar::raid_step(o, fx.w, fx.run);
  EXPECT_TRUE(fx.arrested(l));
}

// Gather: the squad sets off, then the order is done; a done order whose
// squad stands on the target starts again.
TEST(PatrolSteps, GatherGoesThenIsDone) {
  Steps fx;
  auto o = fx.boss_with(squad::order::GATHER, sim::world::Pos::centre(12, 12));
  ar::gather_step(o, fx.w, fx.run);
  EXPECT_EQ(squad::phase(o), 1);
  // The squad has the boss's order to the target; once it waits there
  // the order is done.
  EXPECT_EQ(fx.person(fx.cop1).head->pos_14, o.head->pos_14);
  fx.squad_waits();
  ar::gather_step(o, fx.w, fx.run);
  EXPECT_TRUE(squad::done(o));
  ar::gather_step(o, fx.w, fx.run);  // done, nobody there: the long stand
  EXPECT_EQ(o.goals.front().u16(8), 12000);
  auto cop = fx.person(fx.cop1);
  cop.pos = {12, 12, 48, 48};
  fx.run.store(fx.w, cop);
  ar::gather_step(o, fx.w, fx.run);
  EXPECT_FALSE(squad::done(o));
  EXPECT_EQ(squad::phase(o), 0);
}

// The FBI leader's investigation ends without its crime event.
TEST(PatrolSteps, InvestigationWithoutEventIsDone) {
  Steps fx;
  auto o = fx.boss_with(squad::order::INVESTIGATE, sim::world::Pos::centre(3, 3));
  ar::leader_investigate_step(o, fx.w, fx.run);
  EXPECT_TRUE(squad::done(o));
  EXPECT_EQ(ar::fbi_wait(fx.w), 0);  // no crime table
}

// Entering a building, the squad raises the alarm on the 11 x 11 tiles
// around its boss, then on the target tile: squad leaders at the square's
// far corner and inside the house hear it, one just past the edge does not.
TEST(PatrolSteps, RaidAlarmSquareAroundTheBoss) {
  Steps fx;
  fx.map = street_fx::street_city();  // (6, 6) is an enterable house
  city_fx::tile(fx.w, 6, 6).base.own_kind = 2;  // and a house in the saved city, where the alarm looks
  auto o = fx.boss_with(squad::order::RAID, sim::world::Pos::centre(6, 6));
  const auto x = o.pos.x, y = o.pos.y;
  const ObjId corner = fx.witness(static_cast<std::int16_t>(x + 5), static_cast<std::int16_t>(y + 5));
  const ObjId past = fx.witness(static_cast<std::int16_t>(x + 6), y);
  const ObjId inside = fx.witness(6, 6);
  squad::set_phase(o, 1);
  ar::raid_step(o, fx.w, fx.run);
  EXPECT_EQ(squad::phase(o), 3);
  EXPECT_EQ(fx.alarms(corner), (Heard{{fx.detective, 23}}));
  EXPECT_TRUE(fx.alarms(past).empty());
  EXPECT_EQ(fx.alarms(inside), (Heard{{fx.detective, 23}, {fx.detective, 22}}));
}

// The investigation goes to the crime's scene: inside a building it waits
// there first, on a street tile it goes straight to the persons; each
// person, dead or alive, is visited at his stored tile, not where he
// stands, and a linked object that is no person at tile (0, 0).
TEST(PatrolSteps, InvestigationSceneThenEachPersonsStoredTile) {
  struct Case {
    const char* name;
    std::int16_t x, y;
    std::uint8_t phase;
    std::int16_t wait;
  };
  for (const Case c : {Case{"house", 6, 6, 1, 7}, Case{"street in front of it", 5, 6, 2, 0}}) {
    Steps fx;
    fx.map = street_fx::street_city();
    auto& front = *fx.map.tile_mut(5, 6).tile;  // a street tile that stands for the house
    front.anchor = sim::world::map::TilePos{6, 6};
    front.building_type = 1;
    fx.w.tables.crime_types.resize(34);
    fx.w.tables.crime_types[33].value1 = 7;
    const ObjId e = fx.w.add_object(Class::CrimeEvent, world_fx::blank(Class::CrimeEvent));
    fx.w.obj_mut(e).data.get<Class::CrimeEvent>()->pos = {c.x, c.y, 48, 48};
    const ObjId p = fx.hood(3, 4);
    fx.w.obj_mut(p).data.actor()->spot_x = 11;
    fx.w.obj_mut(p).data.actor()->spot_y = 12;
    const ObjId dead = fx.hood(3, 5);
    fx.w.obj_mut(dead).data.actor()->spot_x = 13;
    fx.w.obj_mut(dead).data.actor()->spot_y = 14;
    fx.w.dead.insert(dead);
    const ObjId thing = fx.w.add_object(Class::CrimeEvent, world_fx::blank(Class::CrimeEvent));
    fx.w.obj_mut(e).links.push_back(world_fx::link("+0x1C", world_fx::To{thing}, {2, 0, 0}));
    fx.w.obj_mut(e).links.push_back(world_fx::link("+0x1C", world_fx::To{dead}, {1, 0, 0}));
    fx.w.obj_mut(e).links.push_back(world_fx::link("+0x1C", world_fx::To{p}));
    fx.w.obj_mut(fx.detective).links.push_back(world_fx::link("+0xBC", world_fx::To{e}));
    auto o = fx.boss_with(squad::order::INVESTIGATE, sim::world::Pos::centre(0, 0));
    ar::leader_investigate_step(o, fx.w, fx.run);
    ASSERT_FALSE(squad::done(o)) << c.name;
    EXPECT_EQ(squad::phase(o), c.phase) << c.name;
    EXPECT_EQ(o.head->countdown, c.wait) << c.name;
    EXPECT_EQ(o.head->pos_14.x, c.x) << c.name;
    o.head->countdown = 0;
    ar::leader_investigate_step(o, fx.w, fx.run);
    EXPECT_EQ(squad::phase(o), 2) << c.name;
    EXPECT_EQ(o.head->pos_14, (formats::save::objects::Pos{11, 12, 48, 48})) << c.name;
    EXPECT_EQ(o.head->value & 0xFF, 1u) << c.name;
    ar::leader_investigate_step(o, fx.w, fx.run);
    EXPECT_EQ(o.head->pos_14, (formats::save::objects::Pos{13, 14, 48, 48})) << c.name;
    ar::leader_investigate_step(o, fx.w, fx.run);
    EXPECT_EQ(o.head->pos_14, (formats::save::objects::Pos{0, 0, 48, 48})) << c.name;
    EXPECT_EQ(o.head->value & 0xFF, 3u) << c.name;
    ar::leader_investigate_step(o, fx.w, fx.run);
    EXPECT_TRUE(squad::done(o)) << c.name;
  }
}

TEST(PatrolSteps, FindNearNeedsAStreetPersonInSight) {
  struct Case {
    const char* name;
    std::int16_t x, y;
    std::uint8_t type, life;
    bool near;
  };
  const Case cases[] = {
      {"hood next door", 7, 6, 0x1D, 0, true},   {"nine tiles off", 14, 14, 0x1D, 0, true},
      {"ten tiles off", 15, 5, 0x1D, 0, false},  {"no gang person", 7, 6, 0x11, 0, false},
      {"out of action", 7, 6, 0x1D, 1, false},
  };
  for (const auto& c : cases) {
    Steps fx;
    const ObjId t = fx.hood(c.x, c.y, 1, 0x20, c.type);
    fx.w.obj_mut(t).data.actor()->bits_24b = c.life;
    auto o = fx.person(fx.detective);
    EXPECT_EQ(sim::law::patrol::steps::find_near(o, fx.w, fx.run, t), c.near) << c.name;
  }
}

// n candidates draw n times for n - 1 picks up to 8; from 9 on, 9 draws
// for 7 picks; no candidate draws nothing.
TEST(FbiTeams, DrawsAndPicks) {
  EXPECT_EQ(ar::arrest_team(*std::make_unique<sim::core::rng::GameRng>(), 0), std::nullopt);
  for (const std::uint32_t n : {1u, 2u, 5u, 8u, 9u, 12u, 40u}) {
    sim::core::rng::GameRng rng{n}, copy{n};
    const auto team = ar::arrest_team(rng, n);
    ASSERT_TRUE(team);
    const std::uint64_t draws = n <= 8 ? n : 9;
    EXPECT_EQ(rng.drawn, draws) << n;
    EXPECT_EQ(team->picks.size(), n <= 8 ? n - 1 : 7u) << n;
    EXPECT_EQ(team->leader, copy.next() % n) << n;
    for (std::size_t k = 0; k < team->picks.size(); ++k) EXPECT_LT(team->picks[k], n - 1 - k) << n;
  }
}

}  // namespace

namespace {

namespace city = formats::save::city;

struct Raid : Steps {
  ObjId fbi = 0, leader_id = 0;
  Raid() {
    fbi = w.add_object(Class::FbiHead, world_fx::blank(Class::FbiHead));
    w.lists.fbi = fbi;
    leader_id = officer(Class::FbiLeader, 0x14, 3, 3);
  }
  // Tile (x, y) of block 0 becomes a business of kind 2.
  void business(std::int16_t x, std::int16_t y, std::uint32_t value, std::uint8_t variant) {
    auto& t = w.game.city.blocks.get_mut(0)->tiles[static_cast<std::size_t>(y * 5 + x)];
    t.kind = 2;
    city::body::Kind2 b;
    b.k2.business_value = value;
    b.k2.content_variant = variant;
    b.k2.w_62[4] = 0xF801;
    t.body = b;
  }
  std::uint16_t flags(std::int16_t x, std::int16_t y) {
    return std::get<city::body::Kind2>(w.game.city.blocks[0].tiles[static_cast<std::size_t>(y * 5 + x)].body).k2.w_62[4];
  }
};

// A raid of a street tile changes nothing; a business is marked and
// reported, whether the leader holds a prisoner or not.
TEST(FbiRaid, MarksTheBusinessAndReports) {
  Raid fx;
  auto o = fx.person(fx.leader_id);
  ar::fbi_raid_tile(o, fx.w, 1, 1);
  ar::fbi_raid_tile(o, fx.w, -1, 1);
  EXPECT_TRUE(fx.w.game.report.entries.empty());
  fx.business(2, 2, 777, 2);
  ar::fbi_raid_tile(o, fx.w, 2, 2);
  EXPECT_EQ(fx.flags(2, 2), 0x0081);
  ASSERT_EQ(fx.w.game.report.entries.size(), 1u);
  const auto& e = fx.w.game.report.entries[0];
  EXPECT_EQ(e.kind, 8u);
  EXPECT_EQ(e.v_04, 777u);
  EXPECT_EQ(std::get<formats::save::report::BytePlace>(e.data).byte, 0);
}

// On a tile with two squad leaders who give up and a gang boss, the FBI
// leader escorts the first leader he meets only; the boss goes into FBI custody
// without a report when no event names him.
TEST(FbiRaid, EscortsOneAndTakesTheBoss) {
  Raid fx;
  const ObjId a = fx.leader(8, 8, 0, 0), b = fx.leader(8, 8, 0, 0);
  const ObjId boss = fx.hood(8, 8, 1, 0x20, 0x1E);
  auto o = fx.person(fx.leader_id);
  ar::fbi_arrest_at_tile(o, fx.w, fx.run, fx.scratch, 8, 8);
  // The tile lists its newest person first: b is met before a.
  EXPECT_EQ(fx.link(fx.leader_id, "+0xB8"), b);
  EXPECT_TRUE(fx.arrested(b));
  EXPECT_FALSE(fx.arrested(a));
  EXPECT_TRUE(fx.arrested(boss));
  EXPECT_EQ(fx.held(fx.fbi, true), std::vector<ObjId>{boss});
  EXPECT_TRUE(fx.w.game.report.entries.empty());
}

}  // namespace
