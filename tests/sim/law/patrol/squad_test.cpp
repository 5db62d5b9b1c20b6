#include "sim/law/patrol/squad.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/core/rng.hpp"
#include "sim/law/patrol/boss.hpp"
#include "sim/law/patrol/cars.hpp"
#include "sim/law/patrol/officer/engine.hpp"
#include "sim/law/patrol/officer/officer.hpp"
#include "sim/law/patrol/officer/push_stop.hpp"
#include "sim/people/services.hpp"
#include "sim/law/lod.hpp"
#include "sim/tick/run/run_tick.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::world::object;
using sim::core::draw_probe::Probe;
using sim::core::rng::GameRng;
using sim::people::PeopleRun;
using sim::world::Person;
using sim::world::World;
namespace squad = sim::law::patrol::squad;
using world_fx::obj;

constexpr std::uint16_t STAND = 500;

Object with(Object o, std::string_view field, std::vector<ObjId> ids) {
  o.children.push_back({field, std::move(ids)});
  return o;
}

std::vector<ObjId> ids(std::span<const ObjId> s) { return {s.begin(), s.end()}; }

// The police (0) with detectives 2 and 3 in "type12.0" and 4 in "type12.2"
// (no "type12.3"), the FBI (1) with leader 5; detective 2 leads officers 6,
// 7 and 8; 9 is a detective in no list and 10 a civilian. Person k is at
// (k, 1) with game id 100 + k and stands 500 ticks, counted down by the
// speed; a person's first standing step draws once for the idle pose.
struct Fx {
  World w;
  sim::people::TickState t;
  PeopleRun run;
  std::uint16_t counter = 100;

  static std::vector<Object> objects() {
    Object police = with(with(obj(Class::PoliceHead), "type12.0", {2, 3}), "type12.2", {4});
    police.children.push_back({"type12.1", {}});
    police.children.push_back({"type12.4", {}});
    auto person = [](Class c, ObjId id) {
      Object o = world_fx::person(c, static_cast<std::int16_t>(id), 1);
      constexpr std::pair<Class, std::uint8_t> KINDS[] = {
          {Class::Policeman, 0x11}, {Class::PoliceSquad, 0x12}, {Class::FbiLeader, 0x14}};
      for (const auto& [cls, kind] : KINDS)
        if (cls == c) o.data.entity()->kind = kind;
      return o;
    };
    return {police,
            with(obj(Class::FbiHead), "type14", {5}),
            with(person(Class::PoliceSquad, 2), "members", {6, 7, 8}),
            person(Class::PoliceSquad, 3),
            person(Class::PoliceSquad, 4),
            person(Class::FbiLeader, 5),
            person(Class::Policeman, 6),
            person(Class::Policeman, 7),
            person(Class::Policeman, 8),
            person(Class::PoliceSquad, 9),
            person(Class::Civilian, 10)};
  }
  Fx() : w(world_fx::world_of(objects())), t(sim::people::TickState::make(w)) {
    w.lists.police = 0;
    w.lists.fbi = 1;
    run = sim::people::people_run(t);
    run.route_counter = &counter;
    for (ObjId id = 2; id <= 9; ++id) {
      auto p = *Person::load(w, id);
      sim::law::patrol::officer::push_stop(p.goals, 0, STAND);
      Person::store(p, w);
    }
  }
  void squad_steps(ObjId boss) {
    auto p = *Person::load(w, boss);
    p.flags64 |= squad::SQUAD_STEPS;
    Person::store(p, w);
  }
  void set_stand(ObjId id, std::uint16_t ticks) {
    auto p = *Person::load(w, id);
    p.goals.front().set_u16(8, ticks);
    Person::store(p, w);
  }
  // The probes of one pass: each boss's list tag, game id and the
  // generator's state as his step begins.
  std::vector<Probe> pass(std::uint32_t options = 0, sim::law::lod::Lod* lod = nullptr) {
    sim::core::draw_probe::start();
    squad::police_fbi_tick_lod(w, run, options, lod);
    return sim::core::draw_probe::take().value_or(std::vector<Probe>{});
  }
  // Ticks of the stand each person has left.
  std::vector<std::uint16_t> stands(std::initializer_list<ObjId> people) const {
    std::vector<std::uint16_t> out;
    for (const ObjId id : people) {
      const auto p = Person::load(w, id);
      out.push_back(p && !p->goals.empty() ? p->goals.front().u16(8) : 0);
    }
    return out;
  }
};

// The generator's states after each count of draws from seed, in order.
std::vector<std::uint32_t> states(std::uint32_t seed, std::initializer_list<int> draws) {
  GameRng r{seed};
  std::vector<std::uint32_t> out;
  int made = 0;
  for (const int n : draws) {
    for (; made < n; ++made) r.next();
    out.push_back(r.state);
  }
  return out;
}

Probe probe(std::uint32_t tag, ObjId id, std::uint32_t rng) { return {tag, id == 0 ? 0 : 100 + id, rng}; }

enum class Step { Boss, Officer };

// The steps replayed by hand on a twin world, each on a fresh load of the
// record and stored back.
void replay(Fx& f, std::initializer_list<std::pair<Step, ObjId>> steps, std::uint32_t options = 0) {
  std::uint8_t scratch = 0;
  for (const auto& [step, id] : steps) {
    auto p = *Person::load(f.w, id);
    if (step == Step::Boss) {
      bool go_on = true;
      squad::boss_step(p, f.w, f.run, scratch, options, go_on);
    } else {
      sim::law::patrol::officer::engine(p, f.w, f.run, scratch, options);
    }
    Person::store(p, f.w);
  }
}

// Every person's record, the order serials and the generator stand as on
// the twin.
void expect_twins(const Fx& f, const Fx& twin, const std::string& what) {
  for (ObjId id = 2; id <= 10; ++id) {
    const auto a = *Person::load(f.w, id), b = *Person::load(twin.w, id);
    EXPECT_TRUE(a == b && (a.head && b.head ? sim::world::head_eq(*a.head, *b.head) : !a.head && !b.head))
        << what << ": person " << id;
  }
  EXPECT_EQ(f.counter, twin.counter) << what;
  EXPECT_EQ(f.w.rng.state, twin.w.rng.state) << what;
}

constexpr auto B = Step::Boss;
constexpr auto O = Step::Officer;

TEST(PoliceFbiTick, BossesInListOrderEachFollowedByHisSquad) {
  Fx f;
  f.squad_steps(2);
  const auto seed = f.w.rng.state;
  const auto s = states(seed, {0, 4, 5, 6, 7});
  EXPECT_EQ(f.pass(), (std::vector<Probe>{probe(squad::POLICE_TAGS[0], 2, s[0]), probe(squad::POLICE_TAGS[0], 3, s[1]),
                                          probe(squad::POLICE_TAGS[2], 4, s[2]), probe(squad::FBI_TAG, 5, s[3])}));
  EXPECT_EQ(f.w.rng.state, s[4]);
  EXPECT_EQ(f.stands({2, 3, 4, 5, 6, 7, 8}), std::vector<std::uint16_t>(7, STAND - 1));
}

TEST(PoliceFbiTick, WithoutPoliceOrFbi) {
  struct Case {
    bool police, fbi;
    std::vector<ObjId> bosses;
  };
  for (const auto& c : {Case{false, false, {}}, Case{false, true, {5}}, Case{true, false, {2, 3, 4}}}) {
    Fx f;
    if (!c.police) f.w.lists.police.reset();
    if (!c.fbi) f.w.lists.fbi.reset();
    const auto seed = f.w.rng.state;
    std::vector<ObjId> marked;
    for (const auto& p : f.pass()) marked.push_back(p.id - 100);
    EXPECT_EQ(marked, c.bosses) << c.police << c.fbi;
    EXPECT_EQ(f.w.rng.state, states(seed, {static_cast<int>(c.bosses.size())})[0]) << c.police << c.fbi;
  }
}

// A boss who dies stays in his list and the policeman made a detective in
// his place is added at its end (as a death leaves the lists): the pass goes
// on after the dead boss, who steps nothing, and reaches the heir the same
// pass.
TEST(PoliceFbiTick, ADeadBossesHeirAtTheEndOfTheListStepsTheSamePass) {
  Fx f;
  f.w.obj_mut(0).children[0].ids = {2, 3, 9};
  f.w.obj_mut(2).data.actor()->bits_24b = 2;
  const auto s = states(f.w.rng.state, {0, 1, 2, 3, 4});
  EXPECT_EQ(f.pass(), (std::vector<Probe>{probe(squad::POLICE_TAGS[0], 2, s[0]), probe(squad::POLICE_TAGS[0], 3, s[0]),
                                          probe(squad::POLICE_TAGS[0], 9, s[1]), probe(squad::POLICE_TAGS[2], 4, s[2]),
                                          probe(squad::FBI_TAG, 5, s[3])}));
  EXPECT_EQ(f.w.rng.state, s[4]);
  EXPECT_EQ(f.stands({2, 3, 9, 4, 5}), (std::vector<std::uint16_t>{STAND, STAND - 1, STAND - 1, STAND - 1, STAND - 1}));
}

// A list that holds a boss twice (a damaged save): each place steps once and
// the pass ends.
TEST(PoliceFbiTick, ABossListedTwiceStepsOnceAPlace) {
  Fx f;
  f.w.obj_mut(0).children[0].ids = {2, 3, 2};
  f.w.lists.fbi.reset();
  std::vector<ObjId> marked;
  for (const auto& p : f.pass()) marked.push_back(p.id - 100);
  EXPECT_EQ(marked, (std::vector<ObjId>{2, 3, 2, 4}));
  EXPECT_EQ(f.stands({2, 3, 4}), (std::vector<std::uint16_t>{STAND - 2, STAND - 1, STAND - 1}));
}

// Boss 2's step takes a message from civilian 10 and sets off after him:
// the order is copied to his squad, and a boss whose head goal changed in
// his step steps no squad. A dead slot steps nobody.
TEST(PoliceFbiTick, ChangedHeadGoalOrDeadSlotStepsNoSquad) {
  auto setup = [](Fx& f) {
    f.squad_steps(2);
    auto p = *Person::load(f.w, 2);
    p.goals.assign(1, sim::world::goals::Goal::make(sim::world::goals::kind::COMPOUND));
    p.tick_counter = 8;
    Person::store(p, f.w);
    f.w.obj_mut(2).links.push_back(world_fx::link("patrol.msgq", To{10}, {1, 0, 0}));
    f.w.dead.insert(3);
    f.w.lists.fbi.reset();
  };
  Fx f, twin;
  setup(f);
  setup(twin);
  const auto probes = f.pass();
  ASSERT_EQ(probes.size(), 3u);
  EXPECT_EQ(probes[1], probe(squad::POLICE_TAGS[0], 0, probes[1].rng));
  replay(twin, {{B, 2}, {B, 4}});
  expect_twins(f, twin, "changed head goal");
  for (const ObjId m : {6u, 7u, 8u}) {
    const auto p = *Person::load(f.w, m);
    ASSERT_TRUE(p.head) << m;
    EXPECT_EQ(p.head->order_type, squad::order::CHASE) << m;
  }
}

// A fallen member leaves for the graveyard once; a member whose slot is
// dead (also when his record reads fallen) stays listed and steps nothing.
TEST(SquadTickOfficers, DeadMemberLeavesForTheGraveyardOnce) {
  for (const bool dead_slot : {false, true}) {
    Fx f, twin;
    for (Fx* x : {&f, &twin}) {
      x->w.obj_mut(7).data.actor()->bits_24b = 2;
      if (dead_slot) x->w.obj_mut(8).data.actor()->bits_24b = 2;
      if (dead_slot) x->w.dead.insert(8);
    }
    std::uint8_t scratch = 0;
    squad::squad_tick(f.w, f.run, scratch, 2, 0);
    squad::squad_tick(f.w, f.run, scratch, 2, 0);
    if (dead_slot)
      replay(twin, {{O, 6}, {O, 6}});
    else
      replay(twin, {{O, 6}, {O, 8}, {O, 6}, {O, 8}});
    expect_twins(f, twin, base::cat("dead slot ", dead_slot));
    const std::uint16_t eight = dead_slot ? STAND : STAND - 2;
    EXPECT_EQ(f.stands({6, 7, 8}), (std::vector<std::uint16_t>{STAND - 2, STAND, eight})) << dead_slot;
    EXPECT_EQ(ids(f.w.obj(2).child_list("members")), (std::vector<ObjId>{6, 8})) << dead_slot;
    EXPECT_EQ(f.w.lists.rows[11], (std::vector<ObjId>{7})) << dead_slot;
  }
}

// A boss who opens fire leaves his squad's cursor at "stop" in his own step;
// the squad step that follows starts afresh and steps every member in list
// order.
TEST(SquadTickOfficers, ACursorLeftBeforeTheSquadStepsIsDropped) {
  for (const std::uint32_t options : {0u, squad::OPT_NO_CURSOR}) {
    Fx f, twin;
    f.w.obj_mut(2).children[0].ids = {8, 6, 7};
    twin.w.obj_mut(2).children[0].ids = {8, 6, 7};
    for (Fx* x : {&f, &twin})
      for (const ObjId m : {6u, 7u, 8u}) x->set_stand(m, static_cast<std::uint16_t>(10 * m));
    sim::people::squad_cursor_set(f.run, 2, std::nullopt);
    std::uint8_t scratch = 0;
    squad::squad_tick(f.w, f.run, scratch, 2, options);
    replay(twin, {{O, 8}, {O, 6}, {O, 7}}, options);
    expect_twins(f, twin, base::cat("options ", options));
    EXPECT_EQ(f.stands({6, 7, 8}), (std::vector<std::uint16_t>{59, 69, 79})) << options;
    EXPECT_FALSE(sim::people::squad_cursor_take(f.run, 2)) << options;
  }
}

// The kept copies: each step gets the record as a fresh load reads it, also
// when the copy last held the same officer of another world.
TEST(SquadTickOfficers, KeptCopiesLoadTheRecordAsAFreshLoad) {
  auto world = [](Fx& f, std::int16_t x) {
    for (ObjId id = 2; id <= 8; ++id) {
      f.w.obj_mut(id).data.entity()->pos.x = static_cast<std::int16_t>(x + id);
      f.set_stand(id, static_cast<std::uint16_t>(x * 10 + id));
    }
    f.squad_steps(2);
  };
  Fx other, f, twin;
  world(other, 3);
  world(f, 9);
  world(twin, 9);
  other.pass();
  f.pass();
  replay(twin, {{B, 2}, {O, 6}, {O, 7}, {O, 8}, {B, 3}, {B, 4}, {B, 5}});
  expect_twins(f, twin, "after another world");
  for (ObjId id = 2; id <= 8; ++id) EXPECT_EQ(Person::load(f.w, id)->pos.x, 9 + id) << id;
}

// Pass after pass, a kept copy is still the record as a fresh load reads
// it: also after another copy stores new goals for an officer between
// passes.
TEST(SquadTickOfficers, KeptCopiesStayTheRecordOverPasses) {
  namespace gk = sim::world::goals::kind;
  using sim::world::goals::Goal;
  Fx f, twin;
  for (Fx* x : {&f, &twin}) {
    x->squad_steps(2);
    for (const ObjId id : {2u, 6u, 7u, 8u}) {
      auto p = *Person::load(x->w, id);
      p.head->order_id = static_cast<std::int16_t>(id);
      Person::store(p, x->w);
    }
  }
  const std::initializer_list<std::pair<Step, ObjId>> order = {{B, 2}, {O, 6}, {O, 7}, {O, 8}, {B, 3}, {B, 4}, {B, 5}};
  for (int pass = 0; pass < 3; ++pass) {
    if (pass == 2)
      for (Fx* x : {&f, &twin}) {
        auto other = *Person::load(x->w, 7);
        other.goals.assign(2, Goal::make(gk::STAND));
        other.goals.front().set_u16(8, 40);
        other.head->order_id = 70;
        Person::store(other, x->w);
      }
    f.pass();
    replay(twin, order);
    expect_twins(f, twin, base::cat("pass ", pass));
  }
  const auto seven = *Person::load(f.w, 7);
  EXPECT_EQ(seven.goals.size(), 2u);
  EXPECT_EQ(seven.goals.front().u16(8), 39);
  EXPECT_EQ(seven.head->order_id, 70);
  EXPECT_EQ(seven.tick_counter, 6);  // two a step: the stand's and the person's
}

TEST(PoliceFbiTick, IdleSquadInAQuietBlockStepsEveryStrideTicks) {
  for (std::uint32_t counter = 0; counter < 8; ++counter) {
    Fx f;
    f.w.speed = 40;
    f.w.lists.fbi.reset();
    sim::law::lod::Lod lod;
    lod.stride = 8;
    lod.counter = counter;
    lod.grid_b = {0, 1};
    lod.police_cells = {-1, -1, 0, 1, -1};  // 2 idle in a quiet block, 3 in an active one
    const auto s = states(f.w.rng.state, {0, 1, 2, 3});
    const bool due = (counter + 2) % 8 == 0;
    std::vector<Probe> want;
    if (due) want.push_back(probe(squad::POLICE_TAGS[0], 2, s[0]));
    want.push_back(probe(squad::POLICE_TAGS[0], 3, s[due ? 1 : 0]));
    want.push_back(probe(squad::POLICE_TAGS[2], 4, s[due ? 2 : 1]));
    EXPECT_EQ(f.pass(0, &lod), want) << counter;
    // The stride's speed counts down the idle boss's stand.
    EXPECT_EQ(f.stands({2, 3, 4}), (std::vector<std::uint16_t>{static_cast<std::uint16_t>(due ? STAND - 255 : STAND), STAND - 40, STAND - 40}))
        << counter;
    EXPECT_EQ(f.w.speed, 40);
  }
}

TEST(PatrolLists, CarsAndSquadPeopleInPassOrder) {
  Fx f;
  f.w.obj_mut(0).children.push_back({"vehicles", {20, 21}});
  f.w.obj_mut(1).children.push_back({"vehicles", {22}});
  f.w.obj_mut(2).children.push_back({"vehicle", {23}});
  f.w.obj_mut(4).children.push_back({"vehicle", {21}});
  f.w.obj_mut(5).children.push_back({"vehicle", {24}});
  f.w.obj_mut(5).children.push_back({"members", {7}});
  EXPECT_EQ(sim::law::patrol::patrol_cars(f.w), (std::vector<ObjId>{20, 21, 23, 21, 22, 24}));
  EXPECT_EQ(sim::law::patrol::patrol_tick(f.w), (std::vector<ObjId>{2, 6, 7, 8, 3, 4, 5, 7}));
  f.w.lists.police.reset();
  EXPECT_EQ(sim::law::patrol::patrol_cars(f.w), (std::vector<ObjId>{22, 24}));
  EXPECT_EQ(sim::law::patrol::patrol_tick(f.w), (std::vector<ObjId>{5, 7}));
  f.w.lists.fbi.reset();
  EXPECT_TRUE(sim::law::patrol::patrol_cars(f.w).empty());
  EXPECT_TRUE(sim::law::patrol::patrol_tick(f.w).empty());
}

}  // namespace
