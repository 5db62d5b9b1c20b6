#include "sim/gangs/meetings.hpp"

#include <gtest/gtest.h>

#include "formats/save/objects/gang.hpp"
#include "sim/core/divergence.hpp"
#include "sim/gangs/roster_fx.hpp"
#include "sim/people/people_run.hpp"
#include "sim/ai/places_near.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/core/rng.hpp"
#include "sim/map/path/street_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"

namespace {

using namespace roster_fx;
namespace meetings = sim::gangs::meetings;
using WPos = sim::world::Pos;
using Pair = std::pair<ObjId, std::uint16_t>;

constexpr std::uint32_t PROBE_START = 0x6F65C0;

// The street map of the 4 x 4-block city: houses with doors (B) in row 2
// on the street of row 3; no other building has a door.
sim::world::map::Map street_map(std::string_view houses = "BB.BBBB.BBBB.BBBB.BB") {
  std::vector<std::string_view> rows(20, "....................");
  rows[2] = houses;
  rows[3] = "SSSSSSSSSSSSSSSSSSSS";
  return street_fx::draw(rows);
}

// One position search of a spread: where it started and the generator
// before it, from the search's note.
struct Search {
  WPos from;
  std::uint32_t seed = 0;
};
std::vector<Search> searches_of(const std::vector<std::string>& notes) {
  std::vector<Search> out;
  for (const auto& n : notes) {
    if (!n.starts_with("pos_random_near ")) continue;
    const auto comma = n.find(','), space = n.find(' ', comma);
    Search s;
    s.from = WPos::at(static_cast<std::int16_t>(std::stoi(n.substr(16, comma - 16))),
                      static_cast<std::int16_t>(std::stoi(n.substr(comma + 1, space - comma - 1))), 48, 48);
    s.seed = static_cast<std::uint32_t>(std::stoul(n.substr(n.find("seed=") + 5), nullptr, 16));
    out.push_back(s);
  }
  return out;
}

// A run over the street map.
struct Meeting {
  World w = city_gang();
  sim::world::map::Map map = street_map();
  sim::people::Stubs notes;
  std::uint16_t serial = 40;
  sim::people::PeopleRun run;
  ObjId lt2 = 0, lt3 = 0, lt2_hood = 0;
  // Of the last `meet`: the persons whose goal was started, in turn, and
  // the generator before each start; the position searches.
  std::vector<sim::core::draw_probe::Probe> started;
  std::vector<Search> searches;

  Meeting() {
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
    run.tables.map = &map;
    run.stubs = &notes;
    run.route_counter = &serial;
  }
  std::size_t goals(ObjId id) const { return sim::world::Person::load(w, id)->goals.size(); }
  std::vector<ObjId> started_ids() const {
    std::vector<ObjId> out;
    for (const auto& p : started) out.push_back(p.id);
    return out;
  }
  // The meetings with the probes and notes on.
  meetings::MeetingLog meet(bool place) {
    sim::core::draw_probe::start();
    sim::core::draw_probe::start_notes();
    const auto log = meetings::gang_ai_meetings(w, run, GANG, place);
    started = sim::core::draw_probe::take().value_or(std::vector<sim::core::draw_probe::Probe>{});
    std::erase_if(started, [](const auto& p) { return p.tag != PROBE_START; });
    searches = searches_of(sim::core::draw_probe::take_notes().value_or(std::vector<std::string>{}));
    return log;
  }
};

// The generator one draw on.
std::uint32_t one_draw_on(std::uint32_t state) {
  sim::core::rng::GameRng r{state};
  r.next();
  return r.state;
}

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
  const auto log = m.meet(false);
  // The default place first (LT, then lt2 with 16 more than LT's squad),
  // then lt3's place.
  EXPECT_EQ(log.goals, (std::vector<Pair>{{POOL_A, 0}, {LT, 0}, {LED, 16}, {GANGSTER, 16}, {m.lt2_hood, 32},
                                          {m.lt2, 32}, {m.lt3, 0}}));
  EXPECT_EQ(log.places, 2u);
  EXPECT_EQ(log.orders, 6u);
  EXPECT_EQ(m.serial, 46);
  // Each goal is started, each start the one draw of the goal engine's
  // start, nothing drawn between them.
  EXPECT_EQ(m.started_ids(), (std::vector<ObjId>{POOL_A, LT, LED, GANGSTER, m.lt2_hood, m.lt2, m.lt3}));
  for (std::size_t i = 0; i + 1 < m.started.size(); ++i)
    EXPECT_EQ(m.started[i + 1].rng, one_draw_on(m.started[i].rng)) << i;
  EXPECT_EQ(m.w.rng.state, one_draw_on(m.started.back().rng));
  EXPECT_TRUE(m.searches.empty());  // no place flag: nobody moves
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
  const auto log = m.meet(false);
  EXPECT_EQ(log.goals[1], (Pair{ACCOUNTANT, 0}));
  EXPECT_EQ(m.goals(ACCOUNTANT), 1u);
  const auto ids = m.started_ids();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), ACCOUNTANT), 0);
  EXPECT_EQ(ids.size(), 7u);
  EXPECT_EQ(m.notes.counts.at(meetings::NOT_A_MEMBER_NOTE), 1u);
}

TEST(Meetings, PlacementSpreadsEachUnitFromTheLieutenant) {
  Meeting m;
  m.w.meeting_places.clear();  // one place: LT, lt2 and lt3 in list order
  m.w.obj_mut(m.lt3).data.actor()->bits_24b = 3;
  World before = m.w;
  const auto log = m.meet(true);
  // No tile of the city is the gang's: LT and his squad, lt2 and lt3 each
  // take the full 1000 searches, each from the lieutenant's own place.
  ASSERT_EQ(m.searches.size(), 4000u);
  for (std::size_t spread = 0; spread < 4; ++spread)
    EXPECT_EQ(m.searches[spread * 1000].from, (WPos{1, 1, 48, 48})) << spread;
  // Every search starts where the last one ended, and nothing is drawn
  // between the searches of a unit: each one replayed on its own ends at
  // the next. A unit's goal starts follow its last search, each one draw.
  std::vector<std::uint32_t> after(m.searches.size());
  for (std::size_t i = 0; i < m.searches.size(); ++i) {
    before.rng.state = m.searches[i].seed;
    WPos at = m.searches[i].from;
    sim::ai::places_near::pos_random_near_world(before, m.map, at, 12);
    after[i] = before.rng.state;
    if (i + 1 == m.searches.size() || i + 1 == 2000 || i + 1 == 3000) continue;  // a unit ends
    ASSERT_EQ(after[i], m.searches[i + 1].seed) << i;
    if ((i + 1) % 1000 != 0) {
      ASSERT_EQ(at, m.searches[i + 1].from) << i;
    }
  }
  ASSERT_EQ(m.started_ids(), (std::vector<ObjId>{POOL_A, LT, LED, GANGSTER, m.lt2_hood, m.lt2, m.lt3}));
  EXPECT_EQ(m.started[0].rng, after[1999]);
  EXPECT_EQ(m.searches[2000].seed, one_draw_on(m.started[3].rng));
  EXPECT_EQ(m.started[4].rng, after[2999]);
  EXPECT_EQ(m.searches[3000].seed, one_draw_on(m.started[5].rng));
  EXPECT_EQ(m.started[6].rng, after[3999]);
  EXPECT_EQ(m.w.rng.state, one_draw_on(m.started[6].rng));
  EXPECT_EQ(log.goals.size(), 7u);
  // A unit stands together where its spread ended, on a house of the map;
  // a state-3 person does not move.
  const auto pos = [&](ObjId id) { return m.w.obj(id).data.actor()->base.pos; };
  EXPECT_EQ(pos(POOL_A), pos(LT));
  EXPECT_EQ(pos(LED), pos(GANGSTER));
  EXPECT_EQ(pos(m.lt2_hood), pos(m.lt2));
  for (ObjId id : std::vector<ObjId>{LT, POOL_A, GANGSTER, LED, m.lt2, m.lt2_hood}) {
    EXPECT_EQ(m.w.obj(id).data.civilian()->street_kind, 41) << id;
    EXPECT_EQ(pos(id).y, 2) << id;
  }
  EXPECT_EQ(pos(m.lt3), (formats::save::objects::Pos{1, 1, 0, 0}));
  EXPECT_NE(m.w.obj(m.lt3).data.civilian()->street_kind, 41);
}

// A place off the map changes only the ground byte; a state-3 person not
// even that.
TEST(Meetings, PlacesOffTheMapKeepThePosition) {
  for (const std::uint8_t state : {0, 3}) {
    Meeting m;
    m.w.obj_mut(LT).data.actor()->bits_24b = state;
    const auto kind = m.w.obj(LT).data.civilian()->street_kind;
    for (const WPos at : {WPos{30, 30, 48, 48}, WPos{-1, 2, 48, 48}}) {
      meetings::set_pos(m.w, m.run, LT, at);
      EXPECT_EQ(m.w.obj(LT).data.actor()->base.pos, (formats::save::objects::Pos{1, 1, 0, 0}));
      EXPECT_EQ(m.w.obj(LT).data.civilian()->street_kind, state == 3 ? kind : 54) << int(state);
    }
  }
}

TEST(Meetings, SpreadStopsInTheGangsTerritory) {
  Meeting m;
  m.map = street_map("...B..B.B...........");  // houses at (3, 2), (6, 2) and (8, 2)
  // (6, 2) is a business held by a free hood, (8, 2) one held by the gang,
  // (3, 2) a street of the city.
  for (auto [x, controller] : {std::pair{6, FREE}, {8, GANG}}) {
    auto& t = city_fx::tile(m.w, static_cast<std::uint32_t>(x), 2);
    t.kind = 1;
    t.base.own_kind = 4;
    m.w.tile_links.push_link(sim::world::TileLink{1, static_cast<std::uint8_t>(10 + x - 5), To{controller},
                                                  sim::world::object::Null{}});
  }
  const auto notes = sim::core::divergence::count(meetings::NOT_A_GANG_NOTE);
  WPos at{1, 1, 48, 48};
  sim::core::draw_probe::start_notes();
  meetings::spread(m.w, m.map, at, 12, 0);
  const auto searches = searches_of(sim::core::draw_probe::take_notes().value_or(std::vector<std::string>{}));
  EXPECT_EQ(at, (WPos{8, 2, 48, 48}));
  // Each try starts where the last one ended: on the street or the free
  // hood's business, each of those a note.
  ASSERT_GE(searches.size(), 2u);
  EXPECT_EQ(searches[0].from, (WPos{1, 1, 48, 48}));
  std::size_t free_held = 0;
  for (std::size_t i = 1; i < searches.size(); ++i) {
    EXPECT_EQ(searches[i].from.y, 2) << i;
    EXPECT_TRUE(searches[i].from.x == 3 || searches[i].from.x == 6) << i;
    free_held += searches[i].from.x == 6;
  }
  EXPECT_EQ(sim::core::divergence::count(meetings::NOT_A_GANG_NOTE) - notes, free_held);
}

}  // namespace
