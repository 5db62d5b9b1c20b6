#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/world/person_kept.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "sim/support/city_fx.hpp"
#include "sim/world/world_fx.hpp"
#include "sim/world/goal_steps.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/person_route.hpp"
#include "sim/people/services.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/world/world.hpp"

namespace {

namespace p = formats::save::objects::person;
using namespace sim::people;
using namespace sim::world;
using sim::world::goals::GoalList;
using sim::world::goals::Goal;
using sim::world::World;
using sim::world::object::Class;
using world_fx::obj;

// A civilian at (x, y) with a route of one stand goal and a watch goal
// whose reference names object 1.
sim::world::object::Object walker(std::int16_t x, std::int16_t y) {
  auto o = obj(Class::Civilian, 500);
  auto* civ = o.data.civilian();
  civ->base.base.base.pos = {x, y, 10, 20};
  civ->base.base.base.kind = 16;
  civ->base.look = 3;
  civ->bits_64 = {1, 0, 0x1F, 5, 0, 1, 7, 0, 1, 0, 0, 3};
  auto& r = civ->base.route.emplace();
  r.head.order_id = 42;
  Goal watch = Goal::make(12);
  watch.set_i16(8, 30);
  r.steps = {sim::world::step_from_goal(Goal::make(1)), sim::world::step_from_goal(watch)};
  o.links.push_back({"route.step", {0, 1, 0}, sim::world::object::To{1}});
  return o;
}

World world_of(std::vector<sim::world::object::Object> v) {
  World w = city_fx::city_of(4, 4);
  w.objects = sim::world::object_store::ObjectStore(std::move(v));
  w.build_tile_people();
  w.sync_all_tiles();
  return w;
}

TEST(Person, LoadDecodesTheRecord) {
  World w = world_of({walker(3, 4), obj(Class::Civilian), obj(Class::Car), obj(Class::Gang, 77)});
  auto ps = Person::load(w, 0);
  ASSERT_TRUE(ps);
  EXPECT_EQ(ps->id, 0u);
  EXPECT_EQ(ps->self_ref, 1u);
  EXPECT_EQ(ps->game_id, 500u);
  EXPECT_EQ(ps->pos, (formats::save::objects::Pos{3, 4, 10, 20}));
  EXPECT_EQ(ps->kind, 16);
  EXPECT_EQ(ps->look, 3);
  EXPECT_EQ(ps->flags64, 1u | 0x1Fu << 2 | 5u << 8 | 1u << 12 | 7u << 13 | 1u << 17 | 3u << 20);
  ASSERT_EQ(ps->goals.size(), 2u);
  EXPECT_EQ(ps->goals[1].u32(12), 2u);  // the watched object through its link
  ASSERT_TRUE(ps->head);
  EXPECT_EQ(ps->head->order_id, 42);
  // No route: no goals and no head.
  auto none = Person::load(w, 1);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->goals.empty());
  EXPECT_FALSE(none->head);
  EXPECT_FALSE(Person::load(w, 2));  // a car
  auto gang = Person::load(w, 3);
  ASSERT_TRUE(gang);
  EXPECT_EQ(gang->game_id, 77u);  // the leader's part
}

TEST(Person, FlagWordsRoundTrip) {
  for (std::uint32_t v = 0; v < (1u << 22); v += 997) {
    if (v & sim::world::TRANSIENT_MASK) continue;
    EXPECT_EQ(sim::world::flags64_from_saved(sim::world::flags64_to_saved(v)), v);
  }
  const std::array<std::uint8_t, 12> full{1, 1, 31, 7, 1, 1, 7, 1, 1, 1, 1, 3};
  EXPECT_EQ(sim::world::flags64_to_saved(0xFFFFFFFFu), full);
  // Every value of each of the three low bytes, alone and over the other
  // bytes' bits (transient ones included): the saved bits come back, and no
  // byte holds a bit beyond its field.
  for (std::uint32_t shift : {0u, 8u, 16u})
    for (std::uint32_t b = 0; b < 256; ++b)
      for (std::uint32_t rest : {0u, 0xFF2D5A3Cu, 0xFFFFFFFFu}) {
        const std::uint32_t v = (b << shift) | (rest & ~(0xFFu << shift));
        const auto saved = sim::world::flags64_to_saved(v);
        EXPECT_EQ(sim::world::flags64_from_saved(saved), v & ~sim::world::TRANSIENT_MASK) << shift << " " << b;
        for (std::size_t i = 0; i < saved.size(); ++i) EXPECT_EQ(saved[i] & ~full[i], 0) << shift << " " << b << " byte " << i;
      }
}

// Heads differing in any one field, grids by size and by bytes, are told
// apart; a copy sharing the grids, and equal grids in buffers of their own,
// are not.
TEST(Person, HeadEqualityLooksAtEveryField) {
  using formats::save::objects::BitGrid;
  using formats::save::objects::GridBytes;
  p::RouteHead a;
  a.bits_0c = {1, 2};
  a.order_id = 3;
  a.serial = 4;
  a.g_79d59c = 5;
  a.countdown = 6;
  a.order_type = 7;
  a.men = 8;
  a.value = 9;
  a.hire_kind = 10;
  a.f_49 = 11;
  a.setup_kind = 12;
  a.f_12 = 13;
  a.grid_28 = BitGrid{2, 2, GridBytes({1})};
  a.grid_38 = BitGrid{8, 1, GridBytes({3})};
  a.pos_14 = {14, 15, 16, 17};
  a.pos_4a = {18, 19, 20, 21};
  const struct {
    const char* field;
    void (*change)(p::RouteHead&);
  } cases[] = {
      {"bits_0c", [](p::RouteHead& h) { h.bits_0c[1] ^= 1; }},
      {"order_id", [](p::RouteHead& h) { h.order_id = -3; }},
      {"serial", [](p::RouteHead& h) { h.serial ^= 0x100; }},
      {"g_79d59c", [](p::RouteHead& h) { h.g_79d59c ^= 1; }},
      {"countdown", [](p::RouteHead& h) { h.countdown ^= 0x4000; }},
      {"order_type", [](p::RouteHead& h) { h.order_type ^= 1; }},
      {"men", [](p::RouteHead& h) { h.men ^= 0x80; }},
      {"value", [](p::RouteHead& h) { h.value = 9u | 0x10000u; }},
      {"hire_kind", [](p::RouteHead& h) { h.hire_kind ^= 1; }},
      {"f_49", [](p::RouteHead& h) { h.f_49 ^= 1; }},
      {"setup_kind", [](p::RouteHead& h) { h.setup_kind ^= 1; }},
      {"f_12", [](p::RouteHead& h) { h.f_12 ^= 1; }},
      {"grid_28 size", [](p::RouteHead& h) { h.grid_28.w = 4; }},
      {"grid_28 bytes", [](p::RouteHead& h) { h.grid_28.data = GridBytes({2}); }},
      {"grid_38 size", [](p::RouteHead& h) { h.grid_38.h = 2; }},
      {"grid_38 bytes", [](p::RouteHead& h) { h.grid_38.data = GridBytes({3, 0}); }},
      {"pos_14", [](p::RouteHead& h) { h.pos_14.sy ^= 1; }},
      {"pos_4a x", [](p::RouteHead& h) { h.pos_4a.x = -18; }},
      {"pos_4a f_5", [](p::RouteHead& h) { h.pos_4a.sy ^= 1; }},
  };
  p::RouteHead same = a;
  same.grid_38.data = GridBytes({3});
  EXPECT_TRUE(sim::world::head_eq(a, a));
  EXPECT_TRUE(sim::world::head_eq(a, same));
  for (const auto& c : cases) {
    p::RouteHead b = a;
    c.change(b);
    EXPECT_FALSE(sim::world::head_eq(a, b)) << c.field;
    EXPECT_FALSE(sim::world::head_eq(b, a)) << c.field;
    EXPECT_EQ(a == b, false) << c.field;
  }
}

TEST(Person, LiveStoresKeepTheGoalsPending) {
  World w = world_of({walker(3, 4), obj(Class::Civilian)});
  auto ps = *Person::load(w, 0);
  ps.goals.push_back(Goal::make(2));
  ps.goals.back().set_u8(30, 7);  // not carried by a step
  Person::store(ps, w);
  Person::store(ps, w);
  const auto& cache = w.objects.goal_cache();
  EXPECT_EQ(cache.stats.live_stores, 2u);
  EXPECT_EQ(cache.live, 1u);
  EXPECT_EQ(cache.slots[0].goals.size(), 3u);
  EXPECT_EQ(cache.slots[0].goals[2].u8(30), 0);  // canonical
  EXPECT_EQ(sim::world::person_part(w.obj(0).data)->base.route->steps.size(), 2u);  // stale
  // The live entry is what the next load takes.
  auto again = *Person::load(w, 0);
  EXPECT_EQ(again.goals, cache.slots[0].goals);
  // A change through the store flushes it; the load then decodes the same goals.
  w.objects.at_mut(0);
  EXPECT_EQ(sim::world::person_part(w.obj(0).data)->base.route->steps.size(), 3u);
  auto flushed = *Person::load(w, 0);
  EXPECT_EQ(flushed.goals, again.goals);
  EXPECT_EQ(cache.stats.flush_one, 1u);
}

// Stores that change one goal of a pending list, shorten it, lengthen it
// and reorder it: the pending list is always the canonical form of the
// stored one, goal for goal.
TEST(Person, LiveStoresGiveTheCanonicalFormOfEachGoal) {
  World w = world_of({walker(3, 4), obj(Class::Civilian)});
  auto ps = *Person::load(w, 0);
  auto canon = [](const GoalList& goals) {
    GoalList out = goals;
    for (auto& g : out) sim::world::canon_goal(g);
    return out;
  };
  auto goal = [](std::uint8_t kind, std::uint16_t timer, std::uint8_t stray) {
    Goal g = Goal::make(kind);
    g.set_u16(8, timer);
    g.set_u8(30, stray);  // not carried by a step
    return g;
  };
  const std::vector<GoalList> lists = {
      {goal(1, 5, 1), goal(2, 6, 2), goal(12, 7, 3)},
      {goal(1, 5, 1), goal(2, 9, 2), goal(12, 7, 3)},  // the middle one changes
      {goal(1, 4, 0), goal(2, 9, 2), goal(12, 7, 3)},  // the head changes
      {goal(1, 4, 0)},                                 // shorter
      {goal(1, 4, 0), goal(6, 1, 0), goal(6, 2, 5), goal(1, 3, 6)},  // a nested list on the second
      {goal(1, 4, 0), goal(6, 1, 0), goal(6, 2, 5), goal(1, 3, 6)},  // the same bytes, no nested list
      {goal(6, 2, 5), goal(1, 4, 0), goal(6, 1, 4), goal(1, 3, 6)},  // reordered
      {},
      {goal(1, 4, 9)},
  };
  for (std::size_t i = 0; i < lists.size(); ++i) {
    ps.goals = lists[i];
    if (i == 4) ps.goals[1].sub.push_back(goal(2, 8, 7));
    const GoalList stored = ps.goals;
    Person::store(ps, w);
    ASSERT_EQ(w.objects.goal_cache().slots[0].goals, canon(stored)) << "store " << i;
    ASSERT_EQ(Person::load(w, 0)->goals, canon(stored)) << "store " << i;
  }
}

TEST(Person, WithoutTheLiveTableEveryStoreWritesTheRecord) {
  sim::core::EnvCell::Force off(LIVE, false);
  World w = world_of({walker(3, 4)});
  auto ps = *Person::load(w, 0);
  ps.goals.pop_front();
  Person::store(ps, w);
  EXPECT_EQ(w.objects.goal_cache().live, 0u);
  EXPECT_EQ(w.objects.goal_cache().stats.other_stores, 1u);
  const auto& o = w.obj(0);
  EXPECT_EQ(sim::world::person_part(o.data)->base.route->steps.size(), 1u);
  ASSERT_EQ(o.links.size(), 1u);
  EXPECT_EQ(o.links[0].at, (std::array<std::uint32_t, 3>{0, 0, 0}));  // the watch is head now
}

TEST(Person, StoreKeepsTheTileListsInStep) {
  World w = world_of({walker(3, 4)});
  auto ps = *Person::load(w, 0);
  ps.pos.x = 6;
  Person::store(ps, w);
  EXPECT_EQ(w.tile_people.listed_at.at(0), (sim::world::tile_people::Tile{6, 4}));
  EXPECT_FALSE(w.tile_people.sync.marked.test(0));
  // Unchanged and clean: the sync is skipped, and the self-check agrees.
  sim::core::EnvCell::Force verify(sim::world::tile_people::STORESYNC_VERIFY, true);
  ps.heading = 5;
  Person::store(ps, w);
  EXPECT_FALSE(w.tile_people.sync.marked.test(0));
  EXPECT_EQ(w.obj(0).data.entity()->heading, 5);
}

TEST(Person, StoringAHeadIntoARecordWithoutARoute) {
  World w = world_of({obj(Class::Hood)});
  auto ps = *Person::load(w, 0);
  ps.head = fresh_route_head(3);
  ps.goals = {Goal::make(7)};
  ps.hood_flags = 0x123;
  Person::store(ps, w);
  const auto* civ = sim::world::person_part(w.obj(0).data);
  ASSERT_TRUE(civ->base.route);
  EXPECT_EQ(civ->base.route->steps.size(), 1u);
  EXPECT_EQ(w.obj(0).data.part<p::HoodBase>()->flags, 0x123u);
  ps.head.reset();
  Person::store(ps, w);
  EXPECT_FALSE(sim::world::person_part(w.obj(0).data)->base.route);
}

// store_kept answers the stamp it leaves only when a load gives the copy's
// head and goals back; the copy then reloaded is what a fresh load gives.
TEST(Person, StoreKeptAnswersWhenALoadGivesTheCopyBack) {
  struct Case {
    const char* what;
    bool route;
    std::function<void(Person&)> change;
    bool answers;
  };
  const Case cases[] = {
      {"head and goals", true, [](Person& ps) { ps.pos.x = 2; }, true},
      {"no head, no goals", false, [](Person& ps) { ps.heading = 3; }, true},
      {"head dropped, goals left", true, [](Person& ps) { ps.head.reset(); }, false},
      {"goals without a head", false, [](Person& ps) { ps.goals = {Goal::make(7)}; }, false},
  };
  sim::core::EnvCell::Force verify(PERSON_VERIFY, true);
  for (const auto& c : cases) {
    World w = world_of({c.route ? walker(3, 4) : obj(Class::Hood), obj(Class::Civilian)});
    auto ps = *Person::load(w, 0);
    c.change(ps);
    const std::uint64_t back = sim::world::store_kept(ps, w);
    EXPECT_EQ(back != 0, c.answers) << c.what;
    if (back == 0) continue;
    EXPECT_EQ(back, w.objects.stamp(0)) << c.what;
    ASSERT_TRUE(sim::world::reload_fields(w, 0, ps)) << c.what;
    const auto fresh = *Person::load(w, 0);
    EXPECT_TRUE(fresh == ps) << c.what;
    EXPECT_EQ(fresh.head.has_value(), ps.head.has_value()) << c.what;
  }
}

TEST(Person, RunKeepsTransientBits) {
  World w = world_of({walker(3, 4)});
  sim::world::FlagTable flags;
  PeopleRun run;
  run.flags = &flags;
  auto ps = *run.load(w, 0);
  ps.flags64 |= 1u << 23 | 0x80;
  run.store(w, ps);
  EXPECT_EQ(flags.bits(0), 1u << 23 | 0x80u);
  EXPECT_EQ(run.load(w, 0)->flags64 & sim::world::TRANSIENT_MASK, 1u << 23 | 0x80u);
  EXPECT_EQ(Person::load(w, 0)->flags64 & sim::world::TRANSIENT_MASK, 0u);  // never saved
  ps.flags64 &= ~sim::world::TRANSIENT_MASK;
  run.store(w, ps);
  EXPECT_EQ(flags.bits(0), 0u);
  EXPECT_EQ(flags.entries[0].first, 0u);
}

// keep sets the id's entry to the word's transient bits, growing the table,
// and a word without any clears the entry's set flag (its bits stay).
TEST(Person, FlagKeepSetsOrClearsTheIdsEntry) {
  using Entries = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
  struct Case {
    Entries before;
    ObjId id;
    std::uint32_t flags;
    Entries after;
  };
  const Case cases[] = {
      {{}, 0, 0x3, {}},
      {{{1, 0x80}}, 0, 0x3, {{0, 0x80}}},
      {{{1, 0x80}}, 2, 0, {{1, 0x80}}},
      {{}, 2, 0x80 | 0x3, {{0, 0}, {0, 0}, {1, 0x80}}},
      {{{0, 0}, {1, 1u << 23}}, 1, 1u << 31, {{0, 0}, {1, 1u << 31}}},
      {{{1, 1u << 22}}, 0, 0xFFFFFFFFu, {{1, 0xFFC00080u}}},
  };
  for (const Case& c : cases) {
    FlagTable t{c.before};
    t.keep(c.id, c.flags);
    EXPECT_EQ(t.entries, c.after) << "id " << c.id << ", flags " << c.flags << ", " << c.before.size() << " entries";
  }
}

TEST(Person, HeadQuestionsWithoutAWorkingCopy) {
  World w = world_of({walker(3, 4), obj(Class::Civilian), obj(Class::Car)});
  EXPECT_EQ(sim::world::head_kinds(w, 0), 1u);
  EXPECT_EQ(sim::world::head_kinds(w, 1), 0x200u);
  EXPECT_EQ(sim::world::head_kinds(w, 2), 0u);
  EXPECT_FALSE(sim::world::head_goal(w, 1));
  // From the live entry once a store kept it.
  auto ps = *Person::load(w, 0);
  Goal g = Goal::make(6);
  g.set_u32(8, 2);
  g.sub.push_back(Goal::make(11));
  ps.goals.push_front(g);
  Person::store(ps, w);
  EXPECT_EQ(sim::world::head_kinds(w, 0), 6u | 0x100u | 11u << 16);
  EXPECT_EQ(sim::world::head_goal(w, 0), (sim::world::goals::HeadGoal{2, 6, 0xFFFFFFFFu}));
}

// A route target written just before a store is left alone when the store
// would give the same links, and written otherwise; either way the flushed
// record is the one the plain write and the store leave.
TEST(Person, RouteTargetBeforeAStoreEndsAsThePlainWrite) {
  using sim::world::object::Link;
  using sim::world::object::To;
  const Link step{"route.step", {0, 1, 0}, To{1}};
  const auto target = [](ObjId to, std::array<std::uint32_t, 3> at = {0, 0, 0}) {
    return Link{"route.+0x1C", at, To{to}};
  };
  struct Case {
    const char* name;
    std::vector<Link> links;
    bool pending;
    std::optional<ObjId> to;
    bool skips;
  };
  const Case cases[] = {
      {"none, none given", {step}, false, std::nullopt, true},
      {"none, none given, pending", {step}, true, std::nullopt, true},
      {"last, that target", {step, target(2)}, false, 2, true},
      {"before the route links", {target(2), step}, false, 2, false},
      {"before the route links, pending", {target(2), step}, true, 2, true},
      {"before another link, pending", {target(2), Link{"+0x2C", {0, 0, 0}, To{2}}, step}, true, 2, false},
      {"another target", {step, target(2)}, false, 3, false},
      {"twice", {step, target(2), target(2)}, false, 2, false},
      {"dropped", {step, target(2)}, true, std::nullopt, false},
      {"only at another place", {step, target(2, {1, 0, 0})}, false, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto play = [&](bool before_store, bool& wrote) {
      auto o = walker(3, 4);
      o.links = c.links;
      World w = world_of({o, obj(Class::Civilian), obj(Class::Civilian), obj(Class::Civilian)});
      auto ps = *Person::load(w, 0);
      if (c.pending) Person::store(ps, w);
      EXPECT_EQ(w.objects.goal_cache().pending(0), c.pending);
      const auto writes = w.objects.write_count(0);
      if (before_store)
        sim::world::person_links::set_route_target_before_store(w, 0, c.to);
      else
        sim::world::person_links::set_route_target(w, 0, c.to);
      wrote = w.objects.write_count(0) != writes;
      Person::store(ps, w);
      w.objects.flush_all();
      return w.obj(0);
    };
    bool plain_wrote = false, wrote = false;
    const auto plain = play(false, plain_wrote);
    EXPECT_EQ(play(true, wrote), plain);
    EXPECT_TRUE(plain_wrote);
    EXPECT_EQ(wrote, !c.skips);
  }
}

// view_route reads the goals a load gives, in place while they are live.
TEST(Person, ViewRouteReadsWhatALoadGives) {
  World w = world_of({walker(3, 4), obj(Class::Car)});
  GoalList scratch;
  const GoalList* goals = nullptr;
  const auto* head = sim::world::view_route(w, 0, scratch, goals);
  ASSERT_TRUE(head);
  EXPECT_EQ(head->order_id, 42);
  EXPECT_EQ(goals, &scratch);
  EXPECT_EQ(*goals, Person::load(w, 0)->goals);
  EXPECT_EQ(scratch[1].ref(), 2u);  // the step's link
  auto ps = *Person::load(w, 0);
  ps.goals.push_back(Goal::make(2));
  Person::store(ps, w);
  EXPECT_EQ(sim::world::view_route(w, 0, scratch, goals), head);
  EXPECT_EQ(goals, &w.objects.goal_cache().slots[0].goals);
  EXPECT_EQ(*goals, Person::load(w, 0)->goals);
  EXPECT_FALSE(sim::world::view_route(w, 1, scratch, goals));
}

TEST(PersonDeathTest, PoisonedStepsStopTheirReaders) {
  World w = world_of({walker(3, 4)});
  {
    sim::core::EnvCell::Force poison(sim::world::LIVE_POISON, true);
    auto ps = *Person::load(w, 0);
    Person::store(ps, w);
  }
  EXPECT_EQ(sim::world::person_part(w.obj(0).data)->base.route->steps.front().kind, sim::world::POISON_KIND);
  // The live entry serves the load; a reader of the steps stops.
  EXPECT_TRUE(Person::load(w, 0));
  auto copy = w.obj(0);
  GoalList goals;
  EXPECT_DEATH(sim::world::decode_goals(copy.links, sim::world::person_part(copy.data)->base.route->steps, goals),
               "QZ_LIVE_POISON: Person::load read the poisoned route steps of a live person");
}

// The person store's self-checks against what the record no longer holds:
// the tile listing forced wrong before a store that skips the sync, and a
// kept person whose record was written past it before its fields are read
// again. Each check reads the record afresh and stops.
TEST(PersonDeathTest, TheStoresSelfChecksStopOnWhatTheRecordNoLongerHolds) {
  struct Case {
    const char* name;
    const sim::core::EnvCell& check;
    std::function<void(World&, Person&)> plant;
    std::function<void(World&, Person&)> run;
    const char* message;
  };
  const Case cases[] = {
      {"a listing the skipped sync leaves wrong", sim::world::tile_people::STORESYNC_VERIFY,
       [](World& w, Person&) { w.tile_people.listed_at.insert(0, sim::world::tile_people::Tile{9, 9}); },
       [](World& w, Person& ps) { Person::store(ps, w); },
       "QZ_STORESYNC_VERIFY: a skipped sync would move ObjId\\(0\\) \\(Some\\(\\(9, 9\\)\\) -> "
       "Some\\(\\(6, 4\\)\\)\\)"},
      {"a kept person the record moved past", sim::world::PERSON_VERIFY,
       [](World& w, Person&) { w.objects.at_mut(0).data.entity()->heading = 7; },
       [](World& w, Person& ps) { (void)sim::world::reload_fields(w, 0, ps); },
       "QZ_PERSON_VERIFY: a kept person differs from Person::load \\(0\\)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w = world_of({walker(3, 4)});
    auto ps = *Person::load(w, 0);
    ps.pos.x = 6;
    Person::store(ps, w);  // listed at (6, 4), the sync's marks cleared
    ps.heading = 5;
    Person::store(ps, w);
    c.plant(w, ps);
    const sim::core::EnvCell::Force verify(c.check, true);
    EXPECT_DEATH(c.run(w, ps), c.message);
  }
}

TEST(WorldCtx, PlainAccessorsAndAnimationLookups) {
  World w = world_of({walker(3, 4)});
  w.speed = 0;
  sim::world::PeopleAnims anims;
  anims.anims = {{{1, 2}}, {}};
  std::vector<AnimRow> table(2);
  table[0].fill(0xFFFF);
  table[1].fill(0xFFFF);
  table[1][5] = 9;
  table[0][50] = 4;
  PeopleRun run;
  run.tables.anims = &anims;
  run.tables.anim_index = table;
  auto ctx = run.ctx(w);
  EXPECT_EQ(ctx.speed(), 1);
  EXPECT_EQ(ctx.own_order(), 2);
  EXPECT_EQ(&ctx.rng(), &w.rng);
  EXPECT_EQ(ctx.dir_count(0), 1);
  EXPECT_EQ(ctx.dir_count(1), 1);  // no directions
  EXPECT_EQ(ctx.dir_count(7), 8);
  EXPECT_EQ(ctx.frame_count(0, 0), 2);
  EXPECT_EQ(ctx.frame_count(0, 3), 1);
  EXPECT_EQ(ctx.anim_index(0, 5), 9);  // the first look that has it
  EXPECT_EQ(ctx.anim_index(1, 5), 9);
  EXPECT_EQ(ctx.anim_index(0, 50), 4);
  EXPECT_EQ(ctx.anim_index(0, 51), 0);
  EXPECT_EQ(ctx.anim_index(1, 7), 0);
  EXPECT_TRUE(ctx.tile_marks().empty());
}

}  // namespace
