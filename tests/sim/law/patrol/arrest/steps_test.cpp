// The boss's long orders: chase, gather, raid and the FBI's investigation,
// whether a target is near, and the draws of an FBI arrest team.
#include "sim/law/patrol/arrest/steps.hpp"

#include <gtest/gtest.h>

#include "sim/law/patrol/arrest/arrest_fx.hpp"
#include "sim/law/patrol/arrest/fbi.hpp"
#include "sim/law/patrol/boss.hpp"
#include "sim/law/patrol/steps.hpp"

namespace {

using namespace arrest_fx;
namespace ar = sim::law::patrol::arrest;
namespace squad = sim::law::patrol::squad;

struct Steps : Street {
  squad::BossStepSwap<decltype(squad::BossSteps::go)> go{
      &squad::BossSteps::go, +[](sim::world::Person& p, World&, PeopleRun&) { calls.push_back(base::cat("go ", p.id)); }};
  squad::BossStepSwap<decltype(squad::BossSteps::squad_ready)> ready{&squad::BossSteps::squad_ready,
                                                                     +[](const World&, ObjId) { return true; }};
  CallSwap<decltype(Calls::alarm_tile_mode)> alarm_tiles{
      &Calls::alarm_tile_mode, +[](World&, PeopleRun&, ObjId, std::int16_t x, std::int16_t y, std::uint8_t kind,
                                   std::uint8_t, bool) { calls.push_back(base::cat("alarm ", x, ",", y, " ", kind)); }};

  sim::world::Person boss_with(std::uint8_t kind, sim::world::Pos at) {
    auto o = person(detective);
    o.head->f_10 = kind;
    o.head->pos_14 = at.to_saved();
    squad::store_flags(*o.head, 0);
    o.goals.clear();
    return o;
  }
  std::size_t alarms() const {
    return static_cast<std::size_t>(
        std::count_if(calls.begin(), calls.end(), [](const std::string& s) { return s.starts_with("alarm "); }));
  }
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
      EXPECT_FALSE(o.head && o.head->f_10 == squad::order::CHASE) << what;
    }
  }
}

// A raid on a tile that cannot be entered ends before any alarm; the wait
// of phase 3 counts down by the speed before the tile is raided.
TEST(PatrolSteps, RaidEndsAtOnceOrWaitsThenArrests) {
  Steps fx;
  auto o = fx.boss_with(squad::order::RAID, sim::world::Pos::centre(8, 8));
  for (const std::uint8_t ph : {0, 1}) {
    squad::store_flags(*o.head, 0);
    squad::set_phase(o, ph);
    ar::raid_step(o, fx.w, fx.run);
    EXPECT_TRUE(squad::done(o)) << int{ph};
  }
  EXPECT_EQ(fx.alarms(), 0u);
  const ObjId l = fx.leader(8, 8, 0, 0);
  squad::store_flags(*o.head, 0);
  squad::set_phase(o, 3);
  o.head->f_08 = 3;
  fx.w.speed = 2;
  ar::raid_step(o, fx.w, fx.run);
  ar::raid_step(o, fx.w, fx.run);
  EXPECT_EQ(o.head->f_08, -1);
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
  EXPECT_EQ(calls.back(), base::cat("go ", fx.detective));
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
