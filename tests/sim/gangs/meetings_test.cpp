#include "sim/gangs/meetings.hpp"

#include <gtest/gtest.h>

#include "formats/save/objects/gang.hpp"
#include "sim/core/divergence.hpp"
#include "sim/gangs/roster_fx.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"

namespace {

using namespace roster_fx;
namespace meetings = sim::gangs::meetings;
using WPos = sim::world::Pos;
using Pair = std::pair<ObjId, std::uint16_t>;

// What the doubles saw: started goals, and each position search with the
// generator's state before its one draw.
struct Seen {
  std::vector<ObjId> started;
  std::vector<std::pair<WPos, std::uint32_t>> searches;
  std::vector<WPos> answers;  // handed out in turn, then the last again
};
thread_local Seen* seen = nullptr;

void record_start(sim::world::Person& p, World&, sim::people::PeopleRun&) { seen->started.push_back(p.id); }
bool record_search(World& w, const sim::world::map::Map&, WPos& at, std::int32_t radius) {
  EXPECT_EQ(radius, 12);
  seen->searches.emplace_back(at, w.rng.state);
  w.rng.next();
  const std::size_t i = std::min(seen->searches.size(), seen->answers.size()) - 1;
  at = seen->answers[i];
  return true;
}

// A run over the world's map with the doubles in place.
struct Meeting {
  World w = city_gang();
  sim::world::map::Map map;
  sim::people::Stubs notes;
  std::uint16_t serial = 40;
  sim::people::PeopleRun run;
  Seen doubles;
  base::TableSwap<meetings::MeetingServices, decltype(meetings::MeetingServices::start_goal)> s1{
      &meetings::MeetingServices::start_goal, &record_start};
  base::TableSwap<meetings::MeetingServices, decltype(meetings::MeetingServices::pos_random_near)> s2{
      &meetings::MeetingServices::pos_random_near, &record_search};
  ObjId lt2 = 0, lt3 = 0, lt2_hood = 0;

  Meeting() {
    seen = &doubles;
    // LT's own hood; a second lieutenant at his place with a hood, a third
    // lieutenant elsewhere.
    w.obj_mut(LT).children.push_back(ChildList{"hoods", {POOL_A}});
    lt2 = w.add_object(Class::Lieutenant, world_fx::obj(Class::Lieutenant, 1030).data, Owner{GANG, "t1f_a"});
    lt2_hood = w.add_object(Class::Hood, world_fx::obj(Class::Hood, 1031).data, Owner{lt2, "hoods"});
    lt3 = w.add_object(Class::Lieutenant, world_fx::obj(Class::Lieutenant, 1032).data, Owner{GANG, "t1f_a"});
    for (ObjId id : {lt2, lt2_hood, lt3}) w.obj_mut(id).data.part<formats::save::objects::person::HoodBase>()->flags = 0;
    w.meeting_places[lt3] = WPos{5, 5, 48, 48};
    for (ObjId id = GANG; id < w.objects.size(); ++id)
      if (auto* a = w.obj_mut(id).data.actor()) a->base.pos = {1, 1, 0, 0};
    w.reindex();
    map = w.place_map();
    run.tables.map = &map;
    run.stubs = &notes;
    run.route_counter = &serial;
  }
  ~Meeting() { seen = nullptr; }
  std::size_t goals(ObjId id) const { return sim::world::Person::load(w, id)->goals.size(); }
};

TEST(Meetings, WithoutLieutenantsNothingHappens) {
  Meeting m;
  m.w.obj_mut(GANG).children.erase(std::find_if(m.w.obj_mut(GANG).children.begin(), m.w.obj_mut(GANG).children.end(),
                                                [](const ChildList& c) { return c.field == "t1f_a"; }));
  const auto rng = m.w.rng.state;
  EXPECT_EQ(meetings::gang_ai_meetings(m.w, m.run, GANG, true), meetings::MeetingLog{});
  EXPECT_EQ(m.w.rng.state, rng);
}

TEST(Meetings, UnitsByPlaceInListOrder) {
  Meeting m;
  // SQUAD_A already has an order record; everybody else gets one.
  {
    auto p = sim::world::Person::load(m.w, LED);
    p->head.emplace();
    p->head->order_id = 7;
    sim::world::Person::store(*p, m.w);
  }
  const auto log = meetings::gang_ai_meetings(m.w, m.run, GANG, false);
  // The default place first (LT, then lt2 with 16 more than LT's squad),
  // then lt3's place.
  EXPECT_EQ(log.goals, (std::vector<Pair>{{POOL_A, 0}, {LT, 0}, {LED, 16}, {GANGSTER, 16}, {m.lt2_hood, 32},
                                          {m.lt2, 32}, {m.lt3, 0}}));
  EXPECT_EQ(log.places, 2u);
  EXPECT_EQ(log.orders, 6u);
  EXPECT_EQ(m.serial, 46);
  EXPECT_EQ(m.doubles.started, (std::vector<ObjId>{POOL_A, LT, LED, GANGSTER, m.lt2_hood, m.lt2, m.lt3}));
  EXPECT_TRUE(m.doubles.searches.empty());  // no place flag: nobody moves
  EXPECT_EQ(m.w.obj(LT).data.actor()->base.pos, (formats::save::objects::Pos{1, 1, 0, 0}));
  const auto led = sim::world::Person::load(m.w, LED);
  EXPECT_EQ(led->head->order_id, 7);
  ASSERT_EQ(led->goals.size(), 1u);
  EXPECT_EQ(led->goals.front().kind(), 1);
  EXPECT_EQ(led->goals.front().u16(8), 16);
  EXPECT_EQ(sim::world::Person::load(m.w, POOL_A)->head->order_id, 40);  // the first new order
  const auto lt = sim::world::Person::load(m.w, LT);
  EXPECT_EQ(lt->head->order_id, 41);
  EXPECT_EQ(lt->head->order_type, 4);
}

TEST(Meetings, OtherClassesKeepTheGoalUnstarted) {
  Meeting m;
  m.w.obj_mut(LT).children.back().ids.push_back(ACCOUNTANT);
  const auto log = meetings::gang_ai_meetings(m.w, m.run, GANG, false);
  EXPECT_EQ(log.goals[1], (Pair{ACCOUNTANT, 0}));
  EXPECT_EQ(m.goals(ACCOUNTANT), 1u);
  EXPECT_EQ(std::count(m.doubles.started.begin(), m.doubles.started.end(), ACCOUNTANT), 0);
  EXPECT_EQ(m.notes.counts.at(meetings::NOT_A_MEMBER_NOTE), 1u);
}

TEST(Meetings, PlacementSpreadsEachUnitFromTheLieutenant) {
  Meeting m;
  m.w.meeting_places.clear();  // one place: LT, lt2 and lt3 in list order
  m.w.obj_mut(m.lt3).data.actor()->bits_24b = 3;
  m.doubles.answers = {WPos{30, 30, 48, 48}};  // off the 4 x 4 city: each spread draws 1000 times
  const auto drawn = m.w.rng.drawn;
  const auto log = meetings::gang_ai_meetings(m.w, m.run, GANG, true);
  // LT and his squad, lt2, lt3: four spreads of 1000 draws, then the starts.
  ASSERT_EQ(m.doubles.searches.size(), 4000u);
  EXPECT_EQ(m.w.rng.drawn - drawn, 4000u);  // the meetings draw nothing of their own
  EXPECT_EQ(m.doubles.searches[0].first, (WPos{1, 1, 0, 0}));
  EXPECT_EQ(m.doubles.searches[1000].first, (WPos{1, 1, 0, 0}));  // the squad starts from the lieutenant
  EXPECT_EQ(m.doubles.started.size(), 7u);
  EXPECT_EQ(log.goals.size(), 7u);
  // Off the map: only the ground byte changes; a state-3 person not even that.
  for (ObjId id : {LT, POOL_A, GANGSTER, LED}) {
    EXPECT_EQ(m.w.obj(id).data.actor()->base.pos, (formats::save::objects::Pos{1, 1, 0, 0})) << id;
    EXPECT_EQ(m.w.obj(id).data.civilian()->street_kind, 54) << id;
  }
  EXPECT_NE(m.w.obj(m.lt3).data.civilian()->street_kind, 54);
}

TEST(Meetings, SpreadStopsInTheGangsTerritory) {
  Meeting m;
  // (7, 2) is a business held by a free hood, (8, 2) one held by the gang,
  // (2, 2) a street.
  for (auto [x, controller] : {std::pair{7, FREE}, {8, GANG}}) {
    auto& t = city_fx::tile(m.w, static_cast<std::uint32_t>(x), 2);
    t.kind = 1;
    t.base.b_7 = 4;
    m.w.tile_links.push_link(sim::world::TileLink{1, static_cast<std::uint8_t>(10 + x - 5), To{controller},
                                                  sim::world::object::Null{}});
  }
  m.doubles.answers = {WPos{-3, 2, 48, 48}, WPos{2, 2, 48, 48}, WPos{7, 2, 48, 48}, WPos{8, 2, 48, 48},
                       WPos{9, 9, 48, 48}};
  const auto notes = sim::core::divergence::count(meetings::NOT_A_GANG_NOTE);
  WPos at{1, 1, 48, 48};
  meetings::spread(m.w, m.map, at, 12, 0);
  EXPECT_EQ(at, (WPos{8, 2, 48, 48}));
  ASSERT_EQ(m.doubles.searches.size(), 4u);
  EXPECT_EQ(m.doubles.searches[2].first, (WPos{2, 2, 48, 48}));  // each try starts where the last ended
  EXPECT_EQ(sim::core::divergence::count(meetings::NOT_A_GANG_NOTE) - notes, 1u);
}

}  // namespace
