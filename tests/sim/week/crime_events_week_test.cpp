// The crime events' week on small worlds, the event rules and the release
// of an ended event's people as built. The rules age every event they run
// on (its weeks left fall by one) and draw for jurors only in state 4.
#include "sim/week/crime_events_week.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/law/crime_events.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::week;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjId;
using sim::world::object::To;
namespace city = formats::save::city;
namespace ce = sim::law::crime_events;

constexpr ObjId POLICE = 0, FBI = 1, HOOD = 2, CIVILIAN = 3, JUDGE = 4, GROUP = 5, HOOD2 = 6, EVENTS = 7;
// A hood's flags: charged and held.
constexpr std::uint32_t CHARGED_HELD = 0xC0;

struct Event {
  std::uint32_t id;
  std::uint8_t type, state = 1, weeks_left = 0, countdown = 0;
  std::int16_t x = 0;
  std::vector<ObjId> perps = {HOOD};
};

// The police, the FBI, a hood, a civilian, a judge, a group, a second hood,
// then one crime event per entry, all held by the police (or the FBI).
World world_with(const std::vector<Event>& events, bool fbi_holds = false) {
  std::vector<sim::world::object::Object> objs;
  objs.push_back(world_fx::obj(Class::PoliceHead));
  objs.push_back(world_fx::obj(Class::FbiHead));
  objs.push_back(world_fx::obj(Class::Hood, 50));
  objs.push_back(world_fx::obj(Class::Civilian, 51));
  objs.push_back(world_fx::obj(Class::Judge, 52));
  objs.push_back(world_fx::obj(Class::DockGroup, 53));
  objs.push_back(world_fx::obj(Class::Hood, 54));
  std::vector<ObjId> ids;
  for (const Event& e : events) {
    auto o = world_fx::obj(Class::CrimeEvent, e.id);
    auto& r = *o.data.get<Class::CrimeEvent>();
    r.crime_type = e.type;
    r.bits_14a = e.state;
    r.weeks_left = e.weeks_left;
    r.bits_14b = e.countdown;
    r.pos.x = e.x;
    for (std::size_t k = 0; k < e.perps.size(); ++k)
      o.links.push_back(world_fx::link("+0x10", To{e.perps[k]}, {static_cast<std::uint32_t>(k), 0, 0}));
    ids.push_back(static_cast<ObjId>(objs.size()));
    objs.push_back(std::move(o));
  }
  objs[fbi_holds ? FBI : POLICE].children.push_back({"events", ids});
  World w = world_fx::world_of(std::move(objs));
  w.lists.police = POLICE;
  w.lists.fbi = FBI;
  w.lists.rows[9] = {JUDGE};
  w.lists.rows[3] = {GROUP};
  // The people in their global lists: the perpetrators are kept by their
  // game ids.
  w.lists.rows[0] = {CIVILIAN};
  w.lists.rows[4] = {HOOD, HOOD2};
  w.reindex();
  w.rng.state = 777;
  return w;
}

class CrimeEventsWeek : public ::testing::Test {
 protected:
  Figures run(World& w, ObjId owner = POLICE, bool gw5 = false) {
    Figures f{};
    f[figure::CRIME_RULE_RUNS] = 10;
    f[figure::CRIME_EVENTS_DELETED] = 20;
    EXPECT_EQ(crime_events_week(w, owner, f, gw5), Outcome{});
    return f;
  }
  std::uint8_t state(const World& w, ObjId id) { return w.obj(id).data.get<Class::CrimeEvent>()->bits_14a; }
  std::uint8_t weeks(const World& w, ObjId id) { return w.obj(id).data.get<Class::CrimeEvent>()->weeks_left; }
  std::uint32_t flags(const World& w, ObjId id) { return w.obj(id).data.get<Class::Hood>()->base.flags; }
  // The world's generator after n draws from its start.
  static std::uint32_t drawn(std::uint32_t n) {
    sim::core::rng::GameRng r{777};
    for (std::uint32_t i = 0; i < n; ++i) (void)r.next();
    return r.state;
  }
};

TEST_F(CrimeEventsWeek, NoEventsChangeNothing) {
  World w = world_with({});
  const Figures f = run(w);
  EXPECT_EQ(w.rng.state, 777u);
  EXPECT_EQ(f[figure::CRIME_RULE_RUNS], 10);
  EXPECT_EQ(f[figure::CRIME_EVENTS_DELETED], 20);
}

TEST_F(CrimeEventsWeek, MatchingOpenEventsLeaveOnlyTheLast) {
  {
    World w = world_with({{1, 5}, {2, 5}, {3, 5}, {4, 6}});
    const Figures f = run(w);
    EXPECT_TRUE(w.dead.contains(EVENTS));
    EXPECT_TRUE(w.dead.contains(EVENTS + 1));
    EXPECT_FALSE(w.dead.contains(EVENTS + 2));
    // The rules ran on the last two only: they aged them.
    EXPECT_EQ(weeks(w, EVENTS + 2), 255);
    EXPECT_EQ(weeks(w, EVENTS + 3), 255);
    EXPECT_EQ(f[figure::CRIME_EVENTS_DELETED], 22);
    EXPECT_EQ(f[figure::CRIME_RULE_RUNS], 12);
    EXPECT_EQ(w.rng.state, 777u);  // open events draw nothing
  }
  {
    // For the FBI the position counts too.
    World w = world_with({{1, 5, 1, 0, 0, 0}, {2, 5, 1, 0, 0, 1}, {3, 5, 1, 0, 0, 2}}, true);
    EXPECT_EQ(run(w, FBI)[figure::CRIME_RULE_RUNS], 13);
    for (ObjId id : {EVENTS, EVENTS + 1, EVENTS + 2}) EXPECT_FALSE(w.dead.contains(id));
  }
}

// An event waiting for its trial looks for jurors: one draw each, on the
// world's generator, and with nobody to sit it is closed.
TEST_F(CrimeEventsWeek, RulesDrawOnTheWorldsGenerator) {
  World w = world_with({{1, 5, 4, 2}, {2, 6, 4, 3}});
  EXPECT_EQ(run(w)[figure::CRIME_RULE_RUNS], 12);
  EXPECT_EQ(w.rng.state, drawn(2));
  for (ObjId id : {EVENTS, EVENTS + 1}) EXPECT_EQ(state(w, id), 3) << id;
  EXPECT_EQ(weeks(w, EVENTS), 0);
}

TEST_F(CrimeEventsWeek, WaitingEventCountsDownThenCloses) {
  World w = world_with({{1, 5, 3, 2}});
  w.lists.rows[5] = {HOOD, GROUP, HOOD};
  w.obj_mut(HOOD).data.get<Class::Hood>()->base.flags = CHARGED_HELD | 3;
  w.obj_mut(EVENTS).links.push_back(world_fx::link("+0x1C", To{CIVILIAN}));
  w.obj_mut(CIVILIAN).data.get<Class::Civilian>()->bits_64.fill(0xFF);
  for (std::uint8_t left : {1, 0}) {
    const Figures f = run(w);
    EXPECT_EQ(weeks(w, EVENTS), left);
    EXPECT_FALSE(w.dead.contains(EVENTS));
    EXPECT_EQ(f[figure::CRIME_RULE_RUNS], 10);
  }
  (void)run(w);
  EXPECT_TRUE(w.dead.contains(EVENTS));
  // A closed event retires nobody: its perpetrator's charge and custody
  // are lifted.
  EXPECT_EQ(w.obj(HOOD).data.actor()->bits_24b, 0);
  EXPECT_EQ(flags(w, HOOD), 3u);
  EXPECT_EQ(w.lists.rows[5], (std::vector<ObjId>{HOOD, GROUP, HOOD}));
  // The witness released: its order bits masked to their widths.
  EXPECT_EQ(w.obj(CIVILIAN).data.get<Class::Civilian>()->bits_64,
            (std::array<std::uint8_t, 12>{1, 1, 31, 7, 1, 1, 0, 0, 1, 1, 1, 3}));
}

// A finished event retires its charged and held perpetrators that stand in
// the retire list (taken out of it); others stay.
TEST_F(CrimeEventsWeek, FinishedEventRetiresItsHeldPerpetrators) {
  World w = world_with({{1, 5, 6, 0, 0, 0, {HOOD, HOOD2, CIVILIAN}}});
  w.lists.rows[5] = {HOOD, GROUP, CIVILIAN};
  for (ObjId id : {HOOD, HOOD2}) w.obj_mut(id).data.get<Class::Hood>()->base.flags = CHARGED_HELD;
  const Figures f = run(w);
  EXPECT_TRUE(w.dead.contains(EVENTS));
  EXPECT_EQ(f[figure::CRIME_EVENTS_DELETED], 21);
  EXPECT_EQ(w.obj(HOOD).data.actor()->bits_24b, 3);
  EXPECT_EQ(w.obj(HOOD2).data.actor()->bits_24b, 0);     // not in the list
  EXPECT_EQ(w.obj(CIVILIAN).data.actor()->bits_24b, 0);  // neither charged nor held
  EXPECT_EQ(w.lists.rows[5], (std::vector<ObjId>{GROUP, CIVILIAN}));
}

TEST_F(CrimeEventsWeek, CrimeTypesThatRunNoRulesStillAge) {
  for (std::uint8_t t : {1, 2, 38, 39, 40, 42, 43, 61, 200}) {
    World w = world_with({{1, t, 4, 0, 3}});
    EXPECT_EQ(run(w)[figure::CRIME_RULE_RUNS], 10) << int(t);
    EXPECT_EQ(w.obj(EVENTS).data.get<Class::CrimeEvent>()->bits_14b, 2) << int(t);
    EXPECT_EQ(state(w, EVENTS), 4) << int(t);
  }
  for (std::uint8_t t : {0, 3, 37, 41, 58, 60}) {
    World w = world_with({{1, t, 4}});
    EXPECT_EQ(run(w)[figure::CRIME_RULE_RUNS], 11) << int(t);
    EXPECT_EQ(state(w, EVENTS), 3) << int(t);  // no weeks left: dropped
  }
}

TEST_F(CrimeEventsWeek, BusinessCrimesFollowTheirBusiness) {
  struct Case {
    std::uint8_t type;
    bool gp8;
    std::optional<std::uint8_t> business;
    bool kept;  // the business matches: the event stays in state 4 for the rules
  };
  // State 4 with two weeks left. A kept event's rules look for jurors (one
  // draw) and, with nobody to sit, close it; the others are closed at once.
  const Case cases[] = {
      {45, false, 0, false}, {45, true, 0, true},  {48, true, 3, true},  {51, true, 5, true},
      {48, false, 3, false}, {46, false, 1, true}, {46, false, 2, false}, {46, false, std::nullopt, false},
  };
  for (const Case& c : cases) {
    World w = world_with({{1, c.type, 4, 2}});
    w.faults.set("GP8", c.gp8);
    w.game.city.width = 1;
    w.game.city.height = 1;
    std::vector<city::Block> blocks(1);
    if (c.business) {
      city::body::Kind2 k;
      k.k2.business = *c.business;
      blocks[0].tiles[0].body = k;
    }
    w.game.city.blocks = city::Blocks(std::move(blocks));
    EXPECT_EQ(run(w)[figure::CRIME_RULE_RUNS], 11);
    EXPECT_EQ(w.rng.state, drawn(c.kept ? 1 : 0)) << int(c.type) << " " << c.gp8;
    EXPECT_EQ(state(w, EVENTS), 3) << int(c.type) << " " << c.gp8;
    EXPECT_EQ(weeks(w, EVENTS), 0) << int(c.type) << " " << c.gp8;
  }
}

TEST(CrimeEventInputs, EventBusinessLookup) {
  struct Case {
    std::uint32_t width, height;
    std::int16_t x, y;
    bool want;
  };
  // A Kind2 tile at block column 8 (x 44), tile 4 of its block.
  const Case cases[] = {
      {40, 32, 44, 0, true}, {40, 32, 300, 0, true}, {41, 32, 300, 0, false},
      {41, 32, 44, 0, true}, {40, 32, 45, 0, false}, {40, 32, 44, 160, false},
  };
  for (const Case& c : cases) {
    World w;
    w.game.city.width = c.width;
    w.game.city.height = c.height;
    std::vector<city::Block> blocks(std::size_t{c.width} * c.height);
    city::body::Kind2 k;
    k.k2.business = 9;
    blocks[8].tiles[4].body = k;
    w.game.city.blocks = city::Blocks(std::move(blocks));
    EXPECT_EQ(event_business(w, {c.x, c.y, 0, 0}), c.want ? std::optional<std::uint8_t>(9) : std::nullopt)
        << c.width << " " << c.x << "," << c.y;
  }
}

TEST(CrimeEventInputs, PersonFacts) {
  World w = world_with({});
  auto& civ = *w.objects.at_mut(CIVILIAN).data.actor();
  civ.hostility.v[1] = 7;
  civ.fear.v[2] = 8;
  civ.bits_24b = 2;
  civ.bits_24.v[5] = 1;
  const auto c = ce_person(w, CIVILIAN);
  EXPECT_EQ(c.hostility.v[1], 7);
  EXPECT_EQ(c.fear.v[2], 8);
  EXPECT_EQ(c.life_state, 2);
  EXPECT_TRUE(c.juror);
  EXPECT_EQ(c.flags, 15u);
  EXPECT_EQ(c.suspicion, 0);
  auto& hood = *w.objects.at_mut(HOOD).data.get<Class::Hood>();
  hood.base.flags = 0x23;
  hood.base.suspicion = static_cast<std::uint16_t>(-4);
  w.objects.at_mut(HOOD).links.push_back(world_fx::link("+0x74", To{JUDGE}));
  const auto h = ce_person(w, HOOD);
  EXPECT_EQ(h.flags, 0x23u);
  EXPECT_EQ(h.suspicion, -4);
  EXPECT_TRUE(h.has_gang_link);
  // An object that is not a person: everything clear but the flags.
  EXPECT_EQ(ce_person(w, GROUP).flags, 15u);
  EXPECT_EQ(ce_person(w, POLICE), ce_person(w, GROUP));
}

TEST_F(CrimeEventsWeek, WriteBackOfLinksAndOfficers) {
  World w = world_with({{1, 5, 4, 0, 0, 0, {}}});
  auto& ev = w.obj_mut(EVENTS).links;
  ev.push_back(world_fx::link("+0x3C", To{CIVILIAN}, {5, 0, 0}));
  ev.push_back(world_fx::link("+0x3C", To{HOOD}, {2, 0, 0}));
  ev.push_back(world_fx::link("+0x30", To{JUDGE}));
  w.objects.at_mut(JUDGE).data.get<Class::Judge>()->bribes.v[4] = 3;
  (void)run(w);
  const auto& links = w.obj(EVENTS).links;
  std::vector<std::pair<std::string, std::uint32_t>> got;
  for (const auto& l : links) got.emplace_back(std::string(l.field), l.at[0]);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, std::uint32_t>>{
                     {"+0x30", 0}, {"+0x34", 0}, {"+0x3C", 0}, {"+0x3C", 1}}));
  EXPECT_EQ(links[0].target, sim::world::object::Ref(To{JUDGE}));
  EXPECT_TRUE(links[1].target.is_null());  // no attorney
  // The jurors in the order the cleanup left their links (by place), numbered again.
  EXPECT_EQ(links[2].target, sim::world::object::Ref(To{HOOD}));
  EXPECT_EQ(links[3].target, sim::world::object::Ref(To{CIVILIAN}));
  EXPECT_EQ(w.obj(JUDGE).data.get<Class::Judge>()->bribes.v[4], 3);
}

TEST_F(CrimeEventsWeek, GroupLinksToEndedEvents) {
  World w = world_with({{1, 5, 6}, {2, 5, 6}, {3, 5, 4}, {4, 5, 4}});
  auto& g = w.obj_mut(GROUP).links;
  for (std::uint32_t k = 0; k < 4; ++k) g.push_back(world_fx::link("+0x9C", To{EVENTS + (3 - k)}, {3 - k, 0, 0}));
  // The two closing events: pruned with GW5 only.
  for (bool gw5 : {false, true}) {
    World run_w = w;
    (void)run(run_w, POLICE, gw5);
    EXPECT_EQ(run_w.obj(GROUP).links.size(), gw5 ? 2u : 4u);
  }
  const std::vector<ObjId> ended = {EVENTS + 1, EVENTS + 3};
  EXPECT_EQ(drop_t23_event_entries(w, ended), 2u);
  const auto& links = w.obj(GROUP).links;
  ASSERT_EQ(links.size(), 2u);
  // Sorted by place and numbered again.
  EXPECT_EQ(links[0].target, sim::world::object::Ref(To{EVENTS}));
  EXPECT_EQ(links[0].at[0], 0u);
  EXPECT_EQ(links[1].target, sim::world::object::Ref(To{EVENTS + 2}));
  EXPECT_EQ(links[1].at[0], 1u);
}

}  // namespace
