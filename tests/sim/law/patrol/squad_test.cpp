#include "sim/law/patrol/squad.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "base/thread_table.hpp"
#include "sim/law/patrol/cars.hpp"
#include "sim/law/patrol/officer/officer.hpp"
#include "sim/law/patrol/police_steps.hpp"
#include "sim/people/services.hpp"
#include "sim/law/lod.hpp"
#include "sim/tick/run/run_tick.hpp"
#include "sim/tick/run/tick_state.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::world::object;
using Steps = sim::law::patrol::PoliceSteps;
using sim::people::PeopleRun;
using sim::world::Person;
using sim::world::World;
namespace squad = sim::law::patrol::squad;
using world_fx::obj;

thread_local std::vector<std::string> seen;
thread_local std::function<void(Person&, World&, bool&)> on_boss;
thread_local std::function<void(Person&, World&)> on_member;
thread_local std::set<ObjId> squads_step;  // bosses whose status lets the squad step

void boss_double(Person& p, World& w, PeopleRun&, std::uint8_t&, std::uint32_t, bool& go) {
  seen.push_back(base::cat("boss ", p.id, " speed ", w.speed));
  if (squads_step.contains(p.id)) p.flags64 |= squad::SQUAD_STEPS;
  if (on_boss) on_boss(p, w, go);
}

void member_double(Person& p, World& w, PeopleRun&, std::uint8_t&, std::uint32_t) {
  seen.push_back(base::cat("officer ", p.id));
  if (on_member) on_member(p, w);
}

Object with(Object o, std::string_view field, std::vector<ObjId> ids) {
  o.children.push_back({field, std::move(ids)});
  return o;
}

std::vector<ObjId> ids(std::span<const ObjId> s) { return {s.begin(), s.end()}; }

// The police (0) with detectives 2 and 3 in "type12.0" and 4 in "type12.2"
// (no "type12.3"), the FBI (1) with leader 5; detective 2 leads officers 6,
// 7 and 8.
struct Fx {
  World w;
  sim::tick::run::TickState t;
  PeopleRun run;
  base::TableSwap<Steps, decltype(Steps::boss_step)> a{&Steps::boss_step, &boss_double};
  base::TableSwap<Steps, decltype(Steps::officer_engine)> b{&Steps::officer_engine, &member_double};

  static std::vector<Object> objects() {
    Object police = with(with(obj(Class::PoliceHead), "type12.0", {2, 3}), "type12.2", {4});
    police.children.push_back({"type12.1", {}});
    police.children.push_back({"type12.4", {}});
    return {police,
            with(obj(Class::FbiHead), "type14", {5}),
            with(obj(Class::PoliceSquad), "members", {6, 7, 8}),
            obj(Class::PoliceSquad),
            obj(Class::PoliceSquad),
            obj(Class::FbiLeader),
            obj(Class::Policeman),
            obj(Class::Policeman),
            obj(Class::Policeman)};
  }
  Fx() : w(world_fx::world_of(objects())), t(sim::tick::run::TickState::make(w)) {
    w.lists.police = 0;
    w.lists.fbi = 1;
    run = sim::tick::run::people_run(t);
    seen.clear();
    on_boss = nullptr;
    on_member = nullptr;
    squads_step.clear();
  }
  void remove_from(ObjId owner, std::string_view list, ObjId id) {
    for (auto& c : w.obj_mut(owner).children)
      if (c.field == list) std::erase(c.ids, id);
  }
};

TEST(PoliceFbiTick, BossesInListOrderEachFollowedByHisSquad) {
  Fx f;
  squads_step = {2};
  squad::police_fbi_tick(f.w, f.run, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"boss 2 speed 1", "officer 6", "officer 7", "officer 8",
                                            "boss 3 speed 1", "boss 4 speed 1", "boss 5 speed 1"}));
}

TEST(PoliceFbiTick, WithoutPoliceOrFbi) {
  struct Case {
    bool police, fbi;
    std::vector<std::string> want;
  };
  for (const auto& c : {Case{false, false, {}}, Case{false, true, {"boss 5 speed 1"}},
                        Case{true, false, {"boss 2 speed 1", "boss 3 speed 1", "boss 4 speed 1"}}}) {
    Fx f;
    if (!c.police) f.w.lists.police.reset();
    if (!c.fbi) f.w.lists.fbi.reset();
    const auto draws = f.w.rng.state;
    squad::police_fbi_tick(f.w, f.run, 0);
    EXPECT_EQ(seen, c.want) << c.police << c.fbi;
    EXPECT_EQ(f.w.rng.state, draws);
  }
}

TEST(PoliceFbiTick, BossesThatLeaveTheirListDuringTheirStep) {
  struct Case {
    const char* name;
    ObjId removed_by_2;  // taken out of "type12.0" during boss 2's step
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"himself: the rest of the list waits", 2, {"boss 2 speed 1", "boss 4 speed 1", "boss 5 speed 1"}},
      {"a later boss", 3, {"boss 2 speed 1", "boss 4 speed 1", "boss 5 speed 1"}},
  };
  for (const auto& c : cases) {
    Fx f;
    on_boss = [&](Person& p, World& w, bool&) {
      if (p.id == 2) f.remove_from(0, "type12.0", c.removed_by_2);
      (void)w;
    };
    squad::police_fbi_tick(f.w, f.run, 0);
    EXPECT_EQ(seen, c.want) << c.name;
  }
  // Boss 3 takes boss 2 out: the pass goes on after 3's new place.
  Fx f;
  f.w.obj_mut(0).children[0].ids = {2, 3, 5};
  on_boss = [&](Person& p, World&, bool&) {
    if (p.id == 3) f.remove_from(0, "type12.0", 2);
  };
  f.w.lists.fbi.reset();
  squad::police_fbi_tick(f.w, f.run, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"boss 2 speed 1", "boss 3 speed 1", "boss 5 speed 1", "boss 4 speed 1"}));
}

TEST(PoliceFbiTick, ClearedContinueFlagOrDeadSlotStepsNoSquad) {
  Fx f;
  squads_step = {2};
  on_boss = [](Person&, World&, bool& go) { go = false; };
  f.w.dead.insert(3);
  f.w.lists.fbi.reset();
  squad::police_fbi_tick(f.w, f.run, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"boss 2 speed 1", "boss 4 speed 1"}));
}

TEST(SquadTickOfficers, DeadMemberLeavesForTheGraveyardOnce) {
  Fx f;
  f.w.obj_mut(7).data.actor()->bits_24b = 2;
  std::uint8_t scratch = 0;
  squad::squad_tick(f.w, f.run, scratch, 2, 0);
  squad::squad_tick(f.w, f.run, scratch, 2, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"officer 6", "officer 8", "officer 6", "officer 8"}));
  EXPECT_EQ(ids(f.w.obj(2).child_list("members")), (std::vector<ObjId>{6, 8}));
  EXPECT_EQ(f.w.lists.rows[11], (std::vector<ObjId>{7}));
}

TEST(SquadTickOfficers, CursorsOfAMembersStep) {
  struct Case {
    const char* name;
    std::optional<ObjId> cursor;  // left by officer 6, who moves 8 to the front
    std::uint32_t options;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"go on after 6 in the new order", ObjId{6}, 0, {"officer 6", "officer 7"}},
      {"stop", std::nullopt, 0, {"officer 6"}},
      {"not followed with bit 16", ObjId{6}, squad::OPT_NO_CURSOR, {"officer 6", "officer 7", "officer 8"}},
      {"after somebody gone", ObjId{9}, 0, {"officer 6"}},
  };
  for (const auto& c : cases) {
    Fx f;
    on_member = [&](Person& p, World& w) {
      if (p.id != 6) return;
      w.obj_mut(2).children[0].ids = {8, 6, 7};
      sim::people::squad_cursor_set(2, c.cursor);
    };
    std::uint8_t scratch = 0;
    squad::squad_tick(f.w, f.run, scratch, 2, c.options);
    EXPECT_EQ(seen, c.want) << c.name;
    sim::people::squad_cursor_take(2);
  }
}

// The officers' kept copies: each step gets the record as a fresh load
// reads it, also when the copy last held the same officer of another world;
// a nested step of an officer whose copy is in use gets another copy, and
// the outer step's store comes last.
TEST(SquadTickOfficers, KeptCopiesLoadTheRecordAsAFreshLoad) {
  std::vector<std::pair<ObjId, bool>> fresh;  // (officer, equal to a fresh load)
  for (const std::int16_t x : {3, 9}) {
    Fx f;
    for (ObjId id = 2; id <= 8; ++id) f.w.obj_mut(id).data.entity()->pos.x = static_cast<std::int16_t>(x + id);
    auto boss = *Person::load(f.w, 2);
    boss.flags64 |= squad::SQUAD_STEPS;
    Person::store(boss, f.w);
    fresh.clear();
    auto check = [&](Person& p, World& w) { fresh.emplace_back(p.id, p == *Person::load(w, p.id)); };
    on_boss = [&](Person& p, World& w, bool&) { check(p, w); };
    const Person* outer = nullptr;
    on_member = [&](Person& p, World& w) {
      check(p, w);
      if (p.id != 6) return;
      if (outer) {
        EXPECT_NE(&p, outer);
        p.look = 1;
        p.heading = 3;
        return;
      }
      outer = &p;
      p.look = 7;
      std::uint8_t scratch = 0;
      sim::law::patrol::officer::tick(w, f.run, scratch, 6, 0);
    };
    squad::police_fbi_tick(f.w, f.run, 0);
    EXPECT_EQ(fresh, (std::vector<std::pair<ObjId, bool>>{
                         {2, true}, {6, true}, {6, true}, {7, true}, {8, true}, {3, true}, {4, true}, {5, true}}))
        << x;
    const auto six = *Person::load(f.w, 6);
    EXPECT_EQ(six.look, 7) << x;
    EXPECT_EQ(six.heading, 0) << x;
    EXPECT_EQ(six.pos.x, x + 6) << x;
  }
}

// Pass after pass, a kept copy whose goals a store took unchanged is
// still the record as a fresh load reads it: also after another copy
// stores new goals for the officer between passes, in another world
// whose officers have the same ids, and after a step changed the copy's
// fields that a store does not write back.
TEST(SquadTickOfficers, KeptCopiesStayTheRecordOverPasses) {
  namespace gk = sim::world::goals::kind;
  using sim::world::goals::Goal;
  for (const std::uint8_t kind : {gk::STAND, gk::WATCH}) {
    Fx f;
    for (const ObjId id : {2u, 6u, 7u, 8u}) {
      auto p = *Person::load(f.w, id);
      p.head.emplace().order_id = static_cast<std::int16_t>(id);
      p.goals.assign(1, Goal::make(kind));
      if (id == 2) p.flags64 |= squad::SQUAD_STEPS;
      Person::store(p, f.w);
    }
    std::vector<std::pair<ObjId, bool>> fresh;  // (person, equal to a fresh load)
    auto check = [&](Person& p, World& w) {
      const auto load = *Person::load(w, p.id);
      const bool heads = p.head && load.head ? sim::world::head_eq(*p.head, *load.head) : !p.head && !load.head;
      fresh.emplace_back(p.id, p == load && heads);
      ++p.tick_counter;
      p.f_60 ^= 0x5A;
      p.throws = 3;
      p.kind ^= 1;
      p.game_id += 7;
      p.hood_flags = 9;
      p.self_ref = 0;
    };
    on_boss = [&](Person& p, World& w, bool&) { check(p, w); };
    on_member = check;
    for (int pass = 0; pass < 3; ++pass) {
      if (pass == 2) {
        auto other = *Person::load(f.w, 7);
        other.goals.assign(2, Goal::make(gk::WALK));
        other.head->order_id = 70;
        Person::store(other, f.w);
      }
      squad::police_fbi_tick(f.w, f.run, 0);
    }
    for (const auto& [id, same] : fresh) EXPECT_TRUE(same) << "officer " << id << ", goal kind " << int{kind};
    const auto seven = *Person::load(f.w, 7);
    EXPECT_EQ(seven.goals.size(), 2u) << int{kind};
    EXPECT_EQ(seven.head->order_id, 70) << int{kind};
    EXPECT_EQ(seven.tick_counter, 3) << int{kind};
  }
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
    squad::police_fbi_tick_lod(f.w, f.run, 0, &lod);
    const bool due = (counter + 2) % 8 == 0;
    std::vector<std::string> want;
    if (due) want.push_back("boss 2 speed 255");
    want.insert(want.end(), {"boss 3 speed 40", "boss 4 speed 40"});
    EXPECT_EQ(seen, want) << counter;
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
