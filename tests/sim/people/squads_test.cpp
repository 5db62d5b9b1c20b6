#include "sim/people/squads.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sim/world/world_fx.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/people/services.hpp"
#include "sim/people/tick_object.hpp"
#include "sim/tick/run/run_tick.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/world/world.hpp"

namespace {

using namespace sim::people;
using sim::world::Person;
using sim::world::World;
using world_fx::obj;
using namespace sim::world::object;

// Every hood and gangster stands with an order: a step of his counts his
// ticks.
struct Fx {
  World w;
  sim::people::TickState t;
  PeopleRun run;

  explicit Fx(std::vector<Object> objects) : w(world_fx::world_of(std::move(objects))), t(sim::people::TickState::make(w)) {
    run = sim::people::people_run(t);
    for (ObjId id = 0; id < w.objects.size(); ++id) {
      if (!stander(w.obj(id).cls)) continue;
      auto p = Person::load(w, id);
      if (!p->head) p->head.emplace();
      p->goals.assign({sim::world::goals::Goal::make(sim::world::goals::kind::STAND)});
      p->tick_counter = 0;
      Person::store(*p, w);
    }
  }
  void state(ObjId id, std::uint8_t s) { w.obj_mut(id).data.actor()->bits_24b = s; }
  static bool stander(Class c) { return c == Class::Hood || c == Class::Gangster; }
  // The hoods and gangsters stepped, by id.
  std::vector<ObjId> ticked() const {
    std::vector<ObjId> out;
    for (ObjId id = 0; id < w.objects.size(); ++id)
      if (stander(w.obj(id).cls) && Person::load(w, id)->tick_counter != 0) out.push_back(id);
    return out;
  }
};

Object with_list(Object o, std::string_view field, std::vector<ObjId> ids) {
  o.children.push_back({field, std::move(ids)});
  return o;
}

// A squad leader (0) with the hoods 1, 2 and 3.
std::vector<Object> squad() {
  return {with_list(obj(Class::Gangster), "hoods", {1, 2, 3}), obj(Class::Hood), obj(Class::Hood), obj(Class::Hood)};
}

TEST(SquadTick, GoneMemberLeavesTheSquad) {
  Fx f(squad());
  f.state(2, 2);
  auto leader = Person::load(f.w, 0);
  squad_tick(*leader, f.w, f.run);
  EXPECT_EQ(f.ticked(), (std::vector<ObjId>{1, 3}));
  EXPECT_EQ(std::vector<ObjId>(f.w.obj(0).child_list("hoods").begin(), f.w.obj(0).child_list("hoods").end()),
            (std::vector<ObjId>{1, 3}));
  EXPECT_EQ(f.w.lists.rows[11], (std::vector<ObjId>{2}));
  squad_tick(*leader, f.w, f.run);
  EXPECT_EQ(f.w.lists.rows[11], (std::vector<ObjId>{2}));
}

// A cursor left from before the squad's tick is dropped: every member is
// stepped, with or without GQ10.
TEST(SquadTick, CursorFromBeforeIsDropped) {
  struct Case {
    const char* name;
    std::optional<ObjId> cursor;  // none: stop
    bool gq10;
  };
  for (const Case& c : {Case{"stop", std::nullopt, false}, Case{"stop, GQ10", std::nullopt, true},
                        Case{"after 2", 2, false}, Case{"after a stranger", 9, false}}) {
    Fx f(squad());
    f.run.options[static_cast<std::size_t>(Opt::GQ10)] = c.gq10;
    squad_cursor_set(f.run, 0, c.cursor);
    auto leader = Person::load(f.w, 0);
    squad_tick(*leader, f.w, f.run);
    EXPECT_EQ(f.ticked(), (std::vector<ObjId>{1, 2, 3})) << c.name;
    EXPECT_FALSE(squad_cursor_take(f.run, 0)) << c.name;
  }
}

// A lieutenant (0) with hood 1, squad 2 and the slot hoods 3 (free) and 4
// (in a squad).
std::vector<Object> lieutenant(Ref above) {
  Object lt = with_list(with_list(obj(Class::Lieutenant), "hoods_a", {1}), "type1c", {2});
  lt.links.push_back({"+0xC0", {}, above});
  lt.links.push_back({"slots.+0", {1, 0, 0}, To{4}});
  lt.links.push_back({"slots.+0", {0, 0, 0}, To{3}});
  Object in_squad = obj(Class::Hood);
  in_squad.links.push_back({"+0xBC", {}, To{2}});
  return {lt, obj(Class::Hood), obj(Class::Gangster), obj(Class::Hood), in_squad};
}

TEST(LieutenantTick, HourAndMembers) {
  Fx f(lieutenant(Unresolved{77}));
  f.w.week_start = 1000;
  f.w.clock = 91000;
  auto lt = Person::load(f.w, 0);
  lieutenant_tick(*lt, f.w, f.run);
  const auto* r = f.w.obj(0).data.get<Class::Lieutenant>();
  EXPECT_EQ(r->week_hour, 3u);
  EXPECT_EQ(r->rescheduled, 0);
  // Not stepped as a gangster; its hood, its squad and its free slot hood are.
  EXPECT_EQ(f.ticked(), (std::vector<ObjId>{1, 2, 3}));
  const auto l = f.w.obj(2).link("+0xC0");
  ASSERT_TRUE(l);
  EXPECT_EQ(l->to(), 0u);
}

// The gang's lists are stepped in their order, as the draw probe marks
// each (game id 100 + object id).
TEST(GangTick, ListsInOrderWithTheHoodTest) {
  const std::vector<std::uint32_t> sites = {gang_site::T1A,   gang_site::T1B,   gang_site::HOODS_A, gang_site::HOODS_B,
                                            gang_site::T1F_A, gang_site::T1F_B, gang_site::T1C};
  for (bool gt1 : {false, true}) {
    Object gang = obj(Class::Gang, 100);
    for (auto [field, id] : {std::pair<std::string_view, ObjId>{"t1a", 1}, {"t1b", 2}, {"hoods_a", 3}, {"hoods_b", 4},
                             {"t1f_a", 5}, {"t1f_b", 6}, {"t1c", 7}})
      gang = with_list(std::move(gang), field, {id});
    gang.children[2].ids.push_back(8);
    Fx f({gang, obj(Class::Accountant, 101), obj(Class::Lawyer, 102), obj(Class::Hood, 103), obj(Class::Hood, 104),
          obj(Class::Lieutenant, 105), obj(Class::Lieutenant, 106), obj(Class::Gangster, 107), obj(Class::Hood, 108)});
    f.state(8, 1);  // hood 3 is in state 0, hood 8 in state 1
    f.w.obj_mut(0).data.actor()->bits_24b = 2;  // the leader's own step does nothing
    f.run.options[static_cast<std::size_t>(Opt::GT1)] = gt1;
    sim::core::draw_probe::start();
    gang_tick(f.w, 0, f.run);
    const auto marks = sim::core::draw_probe::take();
    std::vector<ObjId> ticked;
    for (const auto& m : *marks)
      if (std::ranges::count(sites, m.tag) == 1) ticked.push_back(m.id - 100);
    const std::vector<ObjId> want = gt1 ? std::vector<ObjId>{1, 2, 3, 4, 5, 6, 7} : std::vector<ObjId>{1, 2, 8, 5, 6, 7};
    EXPECT_EQ(ticked, want) << gt1;
  }
}

}  // namespace
