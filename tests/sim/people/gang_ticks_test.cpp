#include "sim/people/gang_ticks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim/combat/arrest_marker.hpp"
#include "sim/combat/projectile.hpp"
#include "sim/world/world_fx.hpp"
#include "base/text.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/people/tick_object.hpp"
#include "sim/tick/run/run_tick.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/world/world.hpp"
#include "support/street_world.hpp"
#include "sim/law/patrol/officer/seen.hpp"
#include "sim/people/hood_goals/dying.hpp"
#include "sim/people/pace.hpp"
#include "sim/support/city_fx.hpp"

namespace {

using namespace sim::people;
using sim::world::Person;
using sim::world::World;
using namespace sim::world::object;
namespace goals = sim::world::goals;
namespace rec = formats::save::objects::person;

thread_local std::vector<std::string> seen;

template <class... A>
void log(const A&... parts) {
  seen.push_back(base::cat(parts...));
}

thread_local std::optional<ObjId> remembered;  // a dead man the person remembers
thread_local bool looked = false;

// Looking around forgets the dead man the person remembers: the first time
// he is forgotten, the look is noted.
void note_look(const Person& p, const World& w) {
  if (!remembered || looked) return;
  const auto list = sim::law::patrol::officer::seen(w, p.id);
  const auto ids = list.list();
  if (std::find(ids.begin(), ids.end(), *remembered) != ids.end()) return;
  looked = true;
  log("prune_and_look ", p.id);
}

// The person remembers the dead man `dead`.
void remember_dead(World& w, ObjId id, ObjId dead) {
  w.dead.insert(dead);
  sim::law::patrol::officer::set_seen(w, id, std::vector<ObjId>{dead});
  remembered = dead;
  looked = false;
}

// A clean record of the steps for each test.
struct Steps {
  Steps() {
    seen.clear();
    remembered.reset();
  }
};

// An enemy of gang 1 on the person's tile who shoots at him, kept in his
// sight beside the dead man he remembers.
ObjId shoots_at(World& w, ObjId id) {
  Object o = world_fx::person(Class::Hood, w.obj(id).data.entity()->pos.x, w.obj(id).data.entity()->pos.y);
  o.data.entity()->kind = 0x1D;
  o.data.part<rec::HoodBase>()->flags = 1;
  const ObjId e = w.add_object(Class::Hood, o.data);
  w.tile_people.join(e, o.data.entity()->pos.x, o.data.entity()->pos.y);
  auto p = Person::load(w, e);
  sim::world::goals::Goal shoot = sim::world::goals::Goal::make(3);
  shoot.set_ref(id + 1);
  p->goals.assign(1, shoot);
  Person::store(*p, w);
  const auto memory = sim::law::patrol::officer::seen(w, id);
  std::vector<ObjId> ids(memory.list().begin(), memory.list().end());
  ids.push_back(e);
  sim::law::patrol::officer::set_seen(w, id, ids);
  return e;
}

// What the enemy search left on the person: a shot without a target takes
// the enemy it found; anyone else tells himself of the sighting and runs.
void note_enemy_found(const Person& p, ObjId enemy) {
  if (p.goals.empty() || p.goals.front().ref() != enemy + 1) return;
  if (p.goals.front().kind() == 3) log("aims at the enemy ", p.id);
  if (p.goals.front().kind() == sim::world::goals::kind::FLEE) log("flees from the enemy ", p.id);
}

// A gang person of the class and record kind at tile (2, 2) with an order.
Object member(Class c, std::uint8_t kind) {
  Object o = world_fx::person(c, 2, 2);
  o.data.entity()->kind = kind;
  return o;
}
Object hood() { return member(Class::Hood, 0x1D); }
Object gangster() { return member(Class::Gangster, 0x1C); }

Object with(Object o, Link l) {
  o.links.push_back(std::move(l));
  return o;
}

struct Fx {
  Steps steps;
  World w;
  sim::people::TickState t;
  PeopleRun run;

  explicit Fx(std::vector<Object> objects)
      : w(world_fx::world_of(std::move(objects))), t(sim::people::TickState::make(w)) {
    run = sim::people::people_run(t);
  }
  // The person of the id with the goals (none: its saved ones), at the counter.
  Person person(ObjId id, std::vector<sim::world::goals::Goal> list, std::uint8_t counter = 1) {
    auto p = Person::load(w, id);
    p->goals.assign(list.begin(), list.end());
    p->tick_counter = counter;
    return *p;
  }
};

sim::world::goals::Goal goal(std::uint8_t kind) { return sim::world::goals::Goal::make(kind); }

TEST(HoodbaseTick, TerritoryCounts) {
  struct Case {
    const char* name;
    std::int16_t x;
    std::uint8_t old;
    std::uint8_t seen_3;  // the person's seen byte of gang slot 3
    std::uint8_t want;
    std::array<std::uint32_t, 4> counts;
  };
  // Slot 0 holds tile (0, 0), slots 1 and 3 tile (1, 0); every count starts at 10.
  for (const Case& c : {Case{"the last slot wins", 7, 8, 166, 3, {10, 10, 10, 11}},
                        Case{"unseen by the new gang", 7, 8, 0, 3, {10, 10, 10, 10}},
                        Case{"from slot 1 to 3", 7, 1, 166, 3, {10, 9, 10, 11}},
                        Case{"from slot 3 to 0", 2, 3, 166, 0, {11, 10, 10, 9}},
                        Case{"leaving a gang that has not seen him", 2, 3, 0, 0, {11, 10, 10, 10}},
                        Case{"no territory keeps the old", 12, 1, 166, 1, {10, 10, 10, 10}},
                        Case{"a negative tile keeps the old", -3, 1, 166, 1, {10, 10, 10, 10}}}) {
    std::vector<Object> objects;
    Object h = hood();
    h.data.entity()->pos.x = c.x;
    h.data.civilian()->base.route.reset();
    h.data.part<rec::HoodBase>()->turf_slot = c.old;
    h.data.civilian()->seen_by_gang.v = {166, 166, 166, c.seen_3, 0, 0, 0, 0};
    objects.push_back(h);
    for (int g = 0; g < 4; ++g) {
      Object gang = world_fx::obj(Class::Gang);
      auto* r = gang.data.get<Class::Gang>();
      r->turf_people = 10;
      r->grid_b = {2, 2, formats::save::objects::GridBytes({std::uint8_t(g == 0 ? 0x80 : g == 1 || g == 3 ? 0x40 : 0)})};
      objects.push_back(gang);
    }
    Fx f(objects);
    for (ObjId g = 1; g <= 4; ++g) {
      sim::world::GangSlot slot;
      slot.gang = g;
      f.w.gang_slots.push_back(slot);
    }
    Person p = f.person(0, {}, 64);
    hoodbase_tick(p, f.w, f.run);
    EXPECT_EQ(f.w.obj(0).data.part<rec::HoodBase>()->turf_slot, c.want) << c.name;
    for (ObjId g = 1; g <= 4; ++g) EXPECT_EQ(f.w.obj(g).data.get<Class::Gang>()->turf_people, c.counts[g - 1]) << c.name;
  }
}

TEST(GangTicks, NewOrderWrapsItsCounter) {
  Fx f({hood()});
  std::uint16_t counter = 65535;
  f.run.route_counter = &counter;
  EXPECT_EQ(new_order(f.run), 65535);
  EXPECT_EQ(counter, 0);
}

// Which step runs, by the head goal and the counter. The steps show in what
// they leave: the look (and the enemy search, which looks first) forgets a
// dead man the person remembers; the search finds the enemy who shoots at
// him, whom a shot without a target takes as its own and anyone else runs
// from; a shot finding nobody ends; the fall counts its tick, the pace step
// of a person of no pacing kind counts its note, and the tail step queues a
// stand in the tail goal.
TEST(HoodTick, StepsByHeadGoal) {
  struct Case {
    const char* name;
    std::uint8_t kind;
    std::uint8_t counter;
    std::uint8_t speed;
    std::vector<std::string> want;
    bool enemy = true;
  };
  for (const Case& c : {
           Case{"shooting", 3, 1, 1, {"prune_and_look 0", "aims at the enemy 0"}},
           Case{"shooting, nobody in sight", 3, 1, 1, {"prune_and_look 0", "shoot_tick 0"}, false},
           Case{"dying", 4, 1, 1, {"hood_die_tick 0"}},
           Case{"tail at 0", sim::world::goals::kind::COMPOUND, 0, 1, {"prune_and_look 0", "pace_person 0", "hood_tail_tick 0"}},
           Case{"tail at 24, speed 2", sim::world::goals::kind::COMPOUND, 24, 2, {"prune_and_look 0", "hood_tail_tick 0"}},
           Case{"tail at 30, speed 3", sim::world::goals::kind::COMPOUND, 30, 3, {"pace_person 0", "hood_tail_tick 0"}},
           Case{"tail, speed 25", sim::world::goals::kind::COMPOUND, 7, 25, {"pace_person 0", "hood_tail_tick 0"}},
           // The pace step every max(1, 20 / speed) ticks.
           Case{"tail at 20, speed 1", sim::world::goals::kind::COMPOUND, 20, 1, {"pace_person 0", "hood_tail_tick 0"}},
           Case{"tail at 10, speed 1", sim::world::goals::kind::COMPOUND, 10, 1, {"hood_tail_tick 0"}},
           Case{"tail at 10, speed 2", sim::world::goals::kind::COMPOUND, 10, 2, {"pace_person 0", "hood_tail_tick 0"}},
           Case{"tail at 5, speed 2", sim::world::goals::kind::COMPOUND, 5, 2, {"hood_tail_tick 0"}},
           Case{"tail at 2, speed 10", sim::world::goals::kind::COMPOUND, 2, 10, {"pace_person 0", "hood_tail_tick 0"}},
           Case{"tail at 3, speed 10", sim::world::goals::kind::COMPOUND, 3, 10, {"hood_tail_tick 0"}},
           Case{"stand at 31", sim::world::goals::kind::STAND, 31, 1, {"prune_and_look 0"}},
           Case{"stand at 63", sim::world::goals::kind::STAND, 63, 1, {"prune_and_look 0", "flees from the enemy 0"}},
           Case{"stand at 64", sim::world::goals::kind::STAND, 64, 1, {}},
           Case{"walk at 16", sim::world::goals::kind::WALK, 16, 1, {"prune_and_look 0"}},
           Case{"walk at 40", sim::world::goals::kind::WALK, 40, 1, {"pace_person 0"}},
           Case{"walk at 64", sim::world::goals::kind::WALK, 64, 1, {"prune_and_look 0", "flees from the enemy 0"}},
           Case{"watch at 31", sim::world::goals::kind::WATCH, 31, 1, {"prune_and_look 0"}},
       }) {
    Fx f({member(Class::Hood, 0x1E), hood()});
    remember_dead(f.w, 0, 1);
    const ObjId enemy = c.enemy ? shoots_at(f.w, 0) : 0;
    f.w.speed = c.speed;
    sim::world::goals::Goal g = goal(c.kind);
    if (c.kind == sim::world::goals::kind::WALK) {
      // A walk that has arrived, so that the person does not move.
      g.set_i16(10, 2);
      g.set_i16(12, 2);
      g.set_u8(14, 48);
      g.set_u8(15, 48);
    }
    Person p = f.person(0, {g}, c.counter);
    hood_tick(p, f.w, f.run);
    note_look(p, f.w);
    if (c.enemy) note_enemy_found(p, enemy);
    if (c.kind == 3 && p.goals.empty()) log("shoot_tick ", p.id);
    if (c.kind == 4 && p.tick_counter == c.counter + 1 && p.goals.front().kind() == hood_goals::DYING)
      log("hood_die_tick ", p.id);
    for (std::uint64_t i = 0; i < f.t.notes.count(pace::NOTE_NO_SLOT); ++i) log("pace_person ", p.id);
    if (c.kind == sim::world::goals::kind::COMPOUND && !p.goals.front().sub.empty() &&
        p.goals.front().sub.front().kind() == sim::world::goals::kind::STAND)
      log("hood_tail_tick ", p.id);
    EXPECT_EQ(seen, c.want) << c.name;
  }
}

TEST(HoodTick, OutOfPlayOrWithoutGoals) {
  auto unresolved = Unresolved{5};
  struct Case {
    const char* name;
    std::uint8_t state;
    bool order;
    std::vector<Link> links;
    std::vector<std::string> want;
    bool stands;  // a stand of timer mode 1 was put in front
  };
  for (const Case& c : {
           Case{"gone", 2, true, {}, {}, false},
           Case{"dying without an order", 1, false, {}, {"begin_dying 0"}, false},
           Case{"dying with an order", 3, true, {}, {"begin_dying 0"}, false},
           Case{"a gang", 0, true, {world_fx::link("+0x74", To{1})}, {}, true},
           Case{"a lieutenant", 0, true, {world_fx::link("+0xC0", To{1})}, {}, true},
           Case{"only the first link counts", 0, true,
                {world_fx::link("+0xBC", unresolved), world_fx::link("+0xBC", To{1})}, {}, false},
       }) {
    Object h = hood();
    h.data.actor()->bits_24b = c.state;
    if (!c.order) h.data.civilian()->base.route.reset();
    h.links = c.links;
    Fx f({h, gangster()});
    Person p = f.person(0, {});
    hood_tick(p, f.w, f.run);
    // The fall begins: dying, with the dying goal in front.
    if (p.bits_24b == 1 && !p.goals.empty() && p.goals.front().kind() == hood_goals::DYING) log("begin_dying ", p.id);
    EXPECT_EQ(seen, c.want) << c.name;
    const bool stands = !p.goals.empty() && p.goals.front().kind() == sim::world::goals::kind::STAND &&
                        p.goals.front().u8(10) == 1 && p.head->order_type == 4;
    EXPECT_EQ(stands, c.stands) << c.name;
  }
}

// A hood without goals looks for its gang links at every step; a link made
// between two steps is seen at the next one, whichever of the names it has.
TEST(HoodTick, SeesAGangLinkMadeBetweenSteps) {
  for (const char* name : {"+0x74", "+0xBC", "+0xC0"}) {
    Fx f({hood(), gangster()});
    Person start = f.person(0, {});
    Person::store(start, f.w);
    auto stands = [&] {
      const auto p = Person::load(f.w, 0);
      return p && p->head && !p->goals.empty() && p->goals.front().kind() == sim::world::goals::kind::STAND &&
             p->goals.front().u8(10) == 1 && p->head->order_type == 4;
    };
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(step_object(f.w, 0, f.run)) << name;
    ASSERT_TRUE(Person::load(f.w, 0)->goals.empty()) << name;
    f.w.obj_mut(0).links.push_back(world_fx::link(name, To{1}));
    ASSERT_TRUE(step_object(f.w, 0, f.run)) << name;
    EXPECT_TRUE(stands()) << name;
  }
}

TEST(HoodTick, SightingsGoToTheGangster) {
  // 0 the hood, 1 its gangster, 2 the enemy, 3 a gangster ticked as a hood,
  // 4 a hood of gang 3 whom the enemy (gang 2) shoots at, 5 the looker's
  // gang, at war with gang 2. The looker keeps the enemy in sight; his
  // search finds him. A gangster told of the enemy reports the fight he
  // sees to his gang (slot 0).
  struct Case {
    const char* name;
    ObjId looker;
    Ref gangster;
    std::vector<std::uint32_t> reported_by;
    std::uint64_t notes;
  };
  for (const Case& c : {Case{"to the gangster", 0, To{1}, {1}, 0}, Case{"no gangster", 0, Unresolved{9}, {}, 1},
                        Case{"not a hood", 3, To{1}, {3}, 0}}) {
    Object rival = hood();
    rival.data.part<rec::HoodBase>()->flags = 2;
    Object shot_at = hood();
    shot_at.data.part<rec::HoodBase>()->flags = 3;
    Object gang = world_fx::obj(Class::Gang);
    gang.data.get<Class::Gang>()->stance[2] = 4;
    Fx f({with(hood(), world_fx::link("+0xBC", c.gangster)), gangster(), rival, gangster(), shot_at, gang});
    f.w.obj_mut(c.looker).links.push_back(world_fx::link("+0x74", To{5}));
    sim::world::goals::Goal shoot = goal(3);
    shoot.set_ref(4 + 1);
    Person enemy_now = f.person(2, {shoot});
    Person::store(enemy_now, f.w);
    sim::law::patrol::officer::set_seen(f.w, c.looker, std::vector<ObjId>{2});
    Person p = f.person(c.looker, {goal(sim::world::goals::kind::STAND)}, 63);
    hood_tick(p, f.w, f.run);
    std::vector<std::uint32_t> reported_by;
    for (const auto& m : f.w.logs.logs[0].lists[0])
      if (m.kind == 2) reported_by.push_back(m.from);
    EXPECT_EQ(reported_by, c.reported_by) << c.name;
    EXPECT_EQ(f.t.notes.count(NOTE_NO_GANGSTER), c.notes) << c.name;
  }
}

TEST(HoodTick, ThrowsBecomeProjectiles) {
  Fx f({hood()});
  sim::world::goals::Goal g = goal(sim::world::goals::kind::THROW);
  g.set_i16(8, 5);
  g.set_i16(10, 2);
  g.set_u8(12, 48);
  g.set_u8(13, 48);
  g.set_u8(14, 0);
  g.set_u8(15, 3);
  g.set_u8(16, 7);
  Person p = f.person(0, {g});
  p.frame = 8;
  const sim::world::goals::Pos from = p.pos, to{5, 2, 48, 48};
  auto draws = f.w.rng;  // a throw at a spot draws nothing
  hood_tick(p, f.w, f.run);
  EXPECT_EQ(seen, std::vector<std::string>{});
  namespace pr = sim::combat::projectile;
  ASSERT_EQ(f.w.lists.rows[7].size(), 1u);
  EXPECT_EQ(pr::load(f.w, f.w.lists.rows[7][0]),
            pr::setup(3, from, to, true, p.id, 7, f.run.tables.sin, pr::no_frames(), draws));
}

// The gangster holds a go-to order without a target, which his order step
// ends; his tail goal, for an order that follows nobody, ends in the tail tick.
TEST(GangsterTick, OrderStepsAndSquads) {
  struct Case {
    const char* name;
    std::uint8_t state;
    std::uint8_t flags;  // the record's flag byte
    bool order;
    std::vector<std::uint8_t> kinds;
    bool done;  // his street marker is closed in street state 3
    std::vector<std::string> want;
    bool stepped = false;  // the order step ran (and ended the order)
    bool tailed = false;   // the tail tick ran (and ended the tail)
    bool returns = false;  // the no-order step gave him a return to his spot
  };
  // He remembers a dead man, whom dropping the dead links, looking around
  // and the enemy search all forget; when shooting, an enemy shoots at him.
  constexpr ObjId DEAD = 2;
  for (const Case& c : {
           Case{"dying, ticked as a hood", 1, 0, true, {}, false, {"begin_dying 0"}},
           Case{"held, ticked as a hood", 3, 0, true, {}, false, {"begin_dying 0"}},
           Case{"waiting for messages", 0, 1, true, {}, false, {"forgets the dead 0", "member 1 stepped"}},
           Case{"waiting, in state 4", 4, 1, true, {}, false, {"member 1 stepped"}, true},
           Case{"no order", 0, 0, false, {}, false, {"member 1 stepped"}, false, false, true},
           Case{"order done", 0, 0, true, {}, true, {}},
           Case{"no goals", 0, 0, true, {}, false, {"member 1 stepped"}, true},
           Case{"close combat", 0, 0, true, {sim::world::goals::kind::MELEE}, false,
                {"member 1 stepped"}},
           Case{"a tail", 0, 0, true, {sim::world::goals::kind::COMPOUND}, false,
                {"forgets the dead 0", "member 1 stepped"}, false, true},
           Case{"shooting, as a hood", 0, 0, true, {3}, false,
                {"forgets the dead 0", "aims at the enemy 0", "member 1 stepped"}},
       }) {
    SCOPED_TRACE(c.name);
    Object g = gangster();
    g.data.actor()->bits_24b = c.state;
    g.data.part<rec::Type1C>()->squad_flags = c.flags;
    if (!c.order) g.data.civilian()->base.route.reset();
    g.children.push_back({"hoods", {1}});
    Fx f({g, hood(), hood()});
    remember_dead(f.w, 0, DEAD);
    const bool shot = c.kinds == std::vector<std::uint8_t>{3};
    const ObjId enemy = shot ? shoots_at(f.w, 0) : 0;
    // His man stands with an order: his step counts his ticks.
    Person man = f.person(1, {goal(sim::world::goals::kind::STAND)}, 0);
    if (!man.head) man.head.emplace();
    Person::store(man, f.w);
    if (c.done) {
      sim::combat::arrest_marker::set_street_state(f.w, 0, 3);
      f.t.markers.markers.resize(1);
      f.t.markers.markers[0].closed = true;
      f.t.markers.person_marker[0] = 0;
    }
    std::vector<sim::world::goals::Goal> list;
    for (auto k : c.kinds) list.push_back(goal(k));
    Person p = f.person(0, list, 36);
    if (p.head) {
      p.head->order_type = 0;
      p.head->pos_14.x = -1;
    }
    p.flags64 |= 1u << 19;  // leads the squad
    gangster_tick(p, f.w, f.run);
    if (p.bits_24b == 1 && !p.goals.empty() && p.goals.front().kind() == hood_goals::DYING) log("begin_dying ", p.id);
    const auto memory = sim::law::patrol::officer::seen(f.w, 0);
    if (std::ranges::find(memory.list(), DEAD) == memory.list().end()) log("forgets the dead ", p.id);
    if (shot) note_enemy_found(p, enemy);
    if (Person::load(f.w, 1)->tick_counter != 0) log("member 1 stepped");
    EXPECT_EQ(seen, c.want);
    EXPECT_EQ(c.order && !p.head, c.stepped);
    EXPECT_EQ(!shot && !c.kinds.empty() && p.goals.empty(), c.tailed);
    EXPECT_EQ(!c.order && p.head && p.head->order_type == sim::orders::order_state::type::RETURN, c.returns);
    if (c.done) {  // back to the gang on a return, the marker let go
      ASSERT_TRUE(p.head);
      EXPECT_EQ(p.head->order_type, sim::orders::order_state::type::RETURN);
      EXPECT_EQ(sim::combat::arrest_marker::street_state(f.w, 0), 0);
      EXPECT_FALSE(f.t.markers.person_marker.contains(0));
    }
  }
}

// A fight waiting for a partner that finds none ends: the hood's melee
// step drops the melee goal, the gangster's his whole list; a fight in
// another phase goes on.
TEST(GangTicks, CloseCombatWithoutAPartnerEnds) {
  struct Case {
    const char* name;
    bool gangster;
    std::uint8_t phase;
    std::size_t left;  // of the melee goal and a stand behind it
  };
  for (const Case& c : {Case{"a hood waiting", false, 7, 1}, Case{"a hood in another phase", false, 0, 2},
                        Case{"a gangster waiting", true, 7, 0}, Case{"a gangster in another phase", true, 0, 2}}) {
    SCOPED_TRACE(c.name);
    Object leader = gangster();
    leader.children.push_back({"hoods", {1}});
    Fx f({c.gangster ? leader : hood(), hood()});
    sim::world::goals::Goal melee = goal(sim::world::goals::kind::MELEE);
    melee.set_u8(0x0C, c.phase);
    Person p = f.person(0, {melee, goal(sim::world::goals::kind::STAND)}, 36);
    if (c.gangster) {
      p.head->order_type = 0;
      gangster_tick(p, f.w, f.run);
    } else {
      hood_tick(p, f.w, f.run);
    }
    EXPECT_EQ(p.goals.size(), c.left);
    if (c.left == 1) {
      EXPECT_EQ(p.goals.front().kind(), sim::world::goals::kind::STAND);
    }
  }
}

TEST(GangsterTick, RepairsItsReferencesAt48Of64) {
  // 1 was replaced and has no successor: the repair drops the link to it.
  for (std::uint8_t counter : {48, 112, 0, 16, 32}) {
    Object replaced = world_fx::person(Class::Hood, 4, 2);
    replaced.data.actor()->bits_24b = 3;
    Fx f({with(gangster(), world_fx::link("+0xC0", To{1})), replaced});
    Person p = f.person(0, {}, counter);
    gangster_tick(p, f.w, f.run);
    const auto l = f.w.obj(0).link("+0xC0");
    const bool kept = l && l->to() == std::optional<ObjId>(1);
    EXPECT_EQ(kept, counter % 64 != 48) << int(counter);
  }
}

// The stand is released when the squad is ready: his one man (1) has no
// order; a man with an order and no goal to show he is ready holds it.
TEST(GangsterTick, ReadySquadReleasesTheStand) {
  struct Case {
    const char* name;
    std::uint8_t mode;
    std::uint8_t f_10;
    bool ready;
    bool stands;  // the stand is still there after the tick
  };
  for (const Case& c : {Case{"released", 1, 0, true, false}, Case{"not ready", 1, 0, false, true},
                        Case{"facing 4", 1, 4, true, true}, Case{"timer mode 0", 0, 0, true, true}}) {
    SCOPED_TRACE(c.name);
    Object leader = gangster();
    leader.children.push_back({"hoods", {1}});
    Object man = hood();
    if (!c.ready) man.data.civilian()->base.route->head.order_type = 0;
    else man.data.civilian()->base.route.reset();
    Fx f({leader, man});
    sim::world::goals::Goal stand = goal(sim::world::goals::kind::STAND);
    stand.set_u16(8, 50);
    stand.set_u8(10, c.mode);
    Person p = f.person(0, {stand}, 36);
    p.head->order_type = c.f_10;
    gangster_tick(p, f.w, f.run);
    EXPECT_EQ(!p.goals.empty() && p.goals.front().kind() == sim::world::goals::kind::STAND, c.stands);
  }
}

// A hood of the street city's list 4 without links takes a new walk, and
// raises the alarm wherever it steps: kind 9 to the houses of the 3 x 3
// tiles around him. A civilian stands on every tile of the city, and the
// saved city marks the map's buildings as houses, where the alarm looks.
TEST(HoodTick, FreeHoodWalksAndRaisesTheAlarm) {
  Steps steps;
  synth::StreetSpec spec;
  spec.save.width = 6;
  spec.save.height = 5;
  spec.population = synth::StreetPopulation{1, 0, 0, 0, false};
  World w = test_support::street_world(spec);
  rec::Hood h;
  h.base.base = *w.obj(w.lists.rows[0].front()).data.civilian();
  h.base.base.base.base.base.kind = 0x1D;
  h.base.base.base.route->steps.clear();
  const ObjId id = w.add_object(Class::Hood, ObjData(std::move(h)));
  w.lists.rows[4].push_back(id);
  w.build_tile_people();
  w.sync_all_tiles();
  std::vector<ObjId> townsfolk;
  for (std::int16_t y = 0; y < w.city_height() * 5; ++y)
    for (std::int16_t x = 0; x < w.city_width() * 5; ++x) {
      Object c = world_fx::person(Class::Civilian, x, y);
      c.data.entity()->kind = c.data.entity()->action = 0x10;
      townsfolk.push_back(w.add_object(Class::Civilian, c.data));
      w.tile_people.join(townsfolk.back(), x, y);
    }
  auto t = sim::people::TickState::make(w);
  const auto on_street = [&](const sim::world::Pos& at) {
    const auto* tile = t.map.tile(at.x, at.y);
    return tile && tile->kind == 0;
  };
  for (std::int16_t y = 0; y < w.city_height() * 5; ++y)
    for (std::int16_t x = 0; x < w.city_width() * 5; ++x)
      if (!on_street(sim::world::Pos::at(x, y, 0, 0)))
        city_fx::tile(w, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)).base.own_kind = 5;
  for (auto& tile : t.map.tiles)
    if (tile.kind == 1) tile.kind = 2;
  t.map.doors.assign(8, {48, 48, 48, 48});
  auto run = sim::people::people_run(t);
  // A new walk every tick until one is planned.
  for (int tries = 0; Person::load(w, id)->goals.empty(); ++tries) {
    ASSERT_LT(tries, 10);
    ASSERT_TRUE(step_object(w, id, run));
  }
  auto p = Person::load(w, id);
  ASSERT_FALSE(p->goals.empty());
  EXPECT_EQ(p->goals.front().kind(), sim::world::goals::kind::WALK);
  std::size_t alarms = 0, told_in_all = 0;
  for (int i = 0; i < 200; ++i) {
    for (ObjId c : townsfolk) w.obj_mut(c).data.actor()->message_kind = 0;
    const auto before = Person::load(w, id)->pos;
    ASSERT_TRUE(step_object(w, id, run));
    const auto after = Person::load(w, id)->pos;
    std::vector<ObjId> told;
    for (ObjId c : townsfolk)
      if (w.obj(c).data.actor()->message_kind != 0) told.push_back(c);
    if (after.x != before.x || after.y != before.y || after.sx != before.sx || after.sy != before.sy) {
      ++alarms;
      for (ObjId c : told) {
        const auto at = sim::world::Pos::from_saved(w.obj(c).data.entity()->pos);
        EXPECT_LE(std::max(std::abs(at.x - after.x), std::abs(at.y - after.y)), 1) << i;
        EXPECT_FALSE(on_street(at)) << i;
        EXPECT_EQ(w.obj(c).data.actor()->message_kind, 9) << i;
        const auto from = w.obj(c).link("+0x48");
        EXPECT_TRUE(from && from->to() == std::optional<ObjId>(id)) << i;
      }
      told_in_all += told.size();
    } else {
      EXPECT_TRUE(told.empty()) << i;
    }
  }
  EXPECT_GT(told_in_all, 0u);
  EXPECT_GT(alarms, 0u);
}

}  // namespace
