// Sight of gang people: who sees whom, the seen list and its limits, the
// tiles looked at, the spotting draw with its reports, and pruning.
#include "sim/people/hood_goals/sight.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/text.hpp"
#include "sim/news/message_log.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/people/hood_goals/prune.hpp"
#include "sim/people/hood_goals/seen_marks.hpp"
#include "sim/people/people_run.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace hg = sim::people::hood_goals;
using sim::people::Opt;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjId;
namespace rec = formats::save::objects::person;

// The sightings in the gangs' logs, by serial, as "log_seen BY WHO".
std::vector<std::string> seen_calls(const World& w) {
  std::vector<std::pair<std::uint32_t, std::string>> all;
  for (const auto& log : w.logs.logs)
    for (const auto& list : log.lists)
      for (const auto& m : list)
        if (m.kind == 7) all.emplace_back(m.serial, base::cat("log_seen ", m.from, " ", m.other.value_or(0)));
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (auto& [serial, text] : all) out.push_back(std::move(text));
  return out;
}

struct Fx {
  World w = city_fx::city_of(4, 4);  // 20 x 20 tiles
  sim::world::map::Map map = sim::world::map::Map::from_world(w);
  sim::people::PeopleRun run;

  explicit Fx(std::size_t gangs = 4) {
    run.tables.map = &map;
    for (std::size_t g = 0; g < gangs; ++g) {
      const ObjId id = w.add_object(Class::Gang, world_fx::blank(Class::Gang));
      w.gang_slots.push_back({});
      w.gang_slots.back().gang = id;
    }
  }

  // A gang member of record kind `kind` in gang `gang` at (x, y); `bits`
  // are the gang bits 8 to 11 of his gang word.
  ObjId hood(std::uint8_t kind, std::uint8_t gang, std::int16_t x, std::int16_t y, std::uint32_t bits = 0,
             std::uint8_t stealth = 0) {
    auto o = world_fx::person(Class::Hood, x, y);
    o.data.entity()->kind = kind;
    auto* h = o.data.get<Class::Hood>();
    h->base.flags = gang | bits << 8;
    h->base.intelligence = 40;
    h->base.turf_slot = gang;
    h->skills[4] = stealth;
    const ObjId id = w.add_object(Class::Hood, o.data);
    w.tile_people.join(id, x, y);
    return id;
  }

  sim::world::Person person(ObjId id) { return *sim::world::Person::load(w, id); }
  const rec::Gang& gang(std::size_t g) { return *w.obj(w.gang_slots[g].gang).data.get<Class::Gang>(); }
  std::uint8_t mark(ObjId id, std::size_t g) { return w.obj(id).data.civilian()->seen_by_gang[g]; }
  // The person belongs to gang slot g's gang object (his sightings are
  // reported for it).
  void joins(ObjId id, std::size_t g) {
    w.obj_mut(id).links.push_back(world_fx::link("+0x74", sim::world::object::To{w.gang_slots[g].gang}));
  }
  // The sightings filed in the gang report.
  std::size_t reports() const { return w.game.report.entries.size(); }
  void set_sightings(std::size_t g, std::uint32_t n) {
    w.obj_mut(w.gang_slots[g].gang).data.get<Class::Gang>()->sightings = n;
  }
};

TEST(Sight, CanSeeByLookerKind) {
  Fx fx;
  struct Case {
    std::uint8_t kind;
    std::int16_t dx, dy;
    bool sees;
  };
  for (auto c : {Case{0x1D, 9, 9, true}, Case{0x1D, 10, 0, false}, Case{0x1D, 0, -9, true}, Case{0x1C, 9, 0, true},
                 Case{0x11, 3, 3, true}, Case{0x11, 4, 0, false}, Case{0x11, 0, 4, false}, Case{0x1A, -3, 3, true}}) {
    auto looker = fx.person(fx.hood(0x1D, 0, 9, 9));
    looker.kind = c.kind;
    const ObjId t = fx.hood(0x1D, 1, static_cast<std::int16_t>(9 + c.dx), static_cast<std::int16_t>(9 + c.dy));
    EXPECT_EQ(hg::can_see(looker, fx.w, fx.run, t), c.sees) << std::hex << int(c.kind) << " " << c.dx << "," << c.dy;
    fx.w.dead.insert(t);
    EXPECT_FALSE(hg::can_see(looker, fx.w, fx.run, t));
  }
}

TEST(Sight, SeenListLimit) {
  for (bool gb2 : {false, true}) {
    hg::Seen list;
    for (ObjId id : {1, 2, 3, 4}) hg::seen_add(list, id, gb2);
    EXPECT_EQ(list.count, gb2 ? 3u : 0u);
    hg::seen_add(list, 5, gb2);
    EXPECT_EQ(list.list().front(), gb2 ? 1u : 5u);
  }
}

TEST(Sight, LookAheadOrder) {
  const auto straight = hg::look_ahead_order(1, 0);
  ASSERT_EQ(straight.size(), 37u);
  const std::vector<std::pair<std::int16_t, std::int16_t>> start{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0},
                                                                 {0, 1}, {0, -1}, {1, 1}, {1, -1}};
  EXPECT_TRUE(std::equal(start.begin(), start.end(), straight.begin()));
  const auto diagonal = hg::look_ahead_order(1, -1);
  ASSERT_EQ(diagonal.size(), 52u);
  // s P, then for j = 1 (u 1, w 0) A = (0, -1), B = (1, 0).
  const std::vector<std::pair<std::int16_t, std::int16_t>> dstart{{0, 0}, {1, -1}, {2, -2}, {3, -3}, {0, -1}, {1, 0}};
  EXPECT_TRUE(std::equal(dstart.begin(), dstart.end(), diagonal.begin()));
}

TEST(Sight, LookAroundSeesRemembersAndReports) {
  Fx fx;
  const ObjId looker = fx.hood(0x1D, 0, 5, 5);
  fx.joins(looker, 0);
  const ObjId rival = fx.hood(0x1D, 1, 8, 6, 0b0001);  // carries gang 0's bit
  const ObjId friendly = fx.hood(0x1A, 0, 6, 5);
  auto p = fx.person(looker);
  const auto before = fx.w.rng;
  hg::prune_and_look(p, fx.w, fx.run);
  auto copy = before;
  copy.next();
  EXPECT_EQ(fx.w.rng, copy);  // the rival's spotting test only
  EXPECT_EQ(seen_calls(fx.w), (std::vector<std::string>{base::cat("log_seen ", looker, " ", rival)}));
  EXPECT_EQ(fx.reports(), 1u);
  // The friend of his own gang is never taken in; the rival is.
  const auto seen = sim::law::patrol::officer::seen(fx.w, looker);
  EXPECT_EQ(std::vector<ObjId>(seen.list().begin(), seen.list().end()), std::vector<ObjId>{rival});
  EXPECT_EQ(fx.mark(rival, 0), hg::SEEN_MARK);
  EXPECT_EQ(fx.mark(friendly, 0), 0);
  EXPECT_EQ(fx.gang(0).sightings, 1u);
  EXPECT_EQ(fx.gang(0).turf_sightings, 0u);  // the rival's own slot is 1

  // A second look: the rival is known, so no report; GB4 spares the draw.
  fx.w.logs = {};
  fx.run.options[static_cast<std::size_t>(Opt::GB4)] = 1;
  const auto second = fx.w.rng;
  p = fx.person(looker);
  hg::prune_and_look(p, fx.w, fx.run);
  EXPECT_EQ(fx.w.rng, second);
  EXPECT_TRUE(seen_calls(fx.w).empty());
  EXPECT_EQ(fx.reports(), 1u);
}

TEST(Sight, RivalsOfSlotsFourToSevenAreNeverSpotted) {
  Fx fx(8);
  const ObjId looker = fx.hood(0x1D, 0, 5, 5);
  const ObjId rival = fx.hood(0x1D, 5, 6, 6, 0b0001);
  auto p = fx.person(looker);
  const auto before = fx.w.rng;
  hg::prune_and_look(p, fx.w, fx.run);
  EXPECT_EQ(fx.w.rng, before);
  EXPECT_EQ(sim::law::patrol::officer::seen(fx.w, looker).count, 0u);
  EXPECT_EQ(fx.mark(rival, 0), 0);
}

TEST(Sight, StealthBeatsALowRollAndPruningChargesGangZeroWithoutGB3) {
  Fx fx;
  const ObjId looker = fx.hood(0x1D, 1, 5, 5);
  const ObjId hidden = fx.hood(0x1D, 2, 6, 5, 0b0010, 200);  // beyond 40 + 62
  const ObjId friendly = fx.hood(0x1A, 1, 5, 6);
  auto p = fx.person(looker);
  const auto before = fx.w.rng;
  hg::prune_and_look(p, fx.w, fx.run);
  EXPECT_NE(fx.w.rng, before);  // the spotting test drew
  EXPECT_EQ(sim::law::patrol::officer::seen(fx.w, looker).list().size(), 0u);
  EXPECT_EQ(fx.mark(hidden, 1), 0);
  EXPECT_TRUE(seen_calls(fx.w).empty());
  // The friend walks out of sight: pruned and taken off gang 0 (GB3 off),
  // then off his looker's gang with GB3 on.
  for (bool gb3 : {false, true}) {
    fx.w.logs = {};
    fx.set_sightings(0, 5);
    fx.set_sightings(1, 5);
    sim::law::patrol::officer::set_seen(fx.w, looker, std::vector<ObjId>{friendly});
    fx.w.obj_mut(friendly).data.entity()->pos = {19, 19, 48, 48};
    fx.run.options[static_cast<std::size_t>(Opt::GB3)] = gb3;
    p = fx.person(looker);
    hg::Seen list = sim::law::patrol::officer::seen(fx.w, looker);
    hg::prune(p, fx.w, fx.run, list);
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(fx.gang(0).sightings, gb3 ? 5u : 4u);
    EXPECT_EQ(fx.gang(1).sightings, gb3 ? 4u : 5u);
  }
}

// The save's prune keeps whom the gang member still sees, over the tick's
// own map and options, and lets go of the rest.
TEST(Sight, SavePruneKeepsTheSeen) {
  Fx fx;
  const ObjId looker = fx.hood(0x1D, 1, 5, 5);
  const ObjId near = fx.hood(0x1D, 2, 6, 5), far = fx.hood(0x1D, 2, 19, 19), gone = fx.hood(0x1D, 2, 5, 6);
  fx.w.dead.insert(gone);
  fx.set_sightings(0, 5);
  auto tick = sim::people::TickState::make(fx.w);
  auto p = fx.person(looker);
  const std::vector<ObjId> list{far, near, gone};
  EXPECT_EQ(hg::prune(fx.w, p, list, tick), std::vector<ObjId>{near});
  EXPECT_EQ(fx.gang(0).sightings, 3u);  // far and gone counted out
}

TEST(Sight, FindEnemyTakesTheNearestHostileUnderTenTiles) {
  struct Case {
    std::uint8_t stance;
    std::vector<std::pair<std::int16_t, std::int16_t>> listed;  // gang-1 people, in list order
    std::optional<std::size_t> enemy;                          // index into listed
  };
  const std::vector<Case> cases{
      {4, {{8, 5}, {5, 8}, {6, 5}}, 2},  // distances 3, 3, 1
      {4, {{8, 5}, {5, 8}}, 0},          // equal: the earlier
      {4, {{14, 6}}, std::nullopt},      // 10 tiles
      {0, {{6, 5}}, std::nullopt},       // no stance: only those shooting at the gang
  };
  for (const auto& c : cases) {
    Fx fx;
      fx.w.obj_mut(fx.w.gang_slots[0].gang).data.get<Class::Gang>()->stance[1] = c.stance;
    const ObjId looker = fx.hood(0x1D, 0, 5, 5);
    fx.w.obj_mut(looker).links.push_back(world_fx::link("+0x74", sim::world::object::To{fx.w.gang_slots[0].gang}));
    std::vector<ObjId> ids;
    for (auto [x, y] : c.listed) ids.push_back(fx.hood(0x1D, 1, x, y));
    sim::law::patrol::officer::set_seen(fx.w, looker, ids);
    auto p = fx.person(looker);
    const auto enemy = hg::find_enemy(p, fx.w, fx.run, 0);
    EXPECT_EQ(enemy, c.enemy ? std::optional<ObjId>(ids[*c.enemy]) : std::nullopt) << int(c.stance);
  }
}

TEST(Sight, SeenByGangHonoursTheSlotLimit) {
  Fx fx;
  const ObjId h = fx.hood(0x1D, 1, 2, 2);
  hg::seen_by_gang(fx.w, h, 4);
  EXPECT_EQ(fx.mark(h, 4), 0);
  hg::seen_by_gang(fx.w, h, 1);
  EXPECT_EQ(fx.mark(h, 1), hg::SEEN_MARK);
  EXPECT_EQ(fx.gang(1).sightings, 1u);
  EXPECT_EQ(fx.gang(1).turf_sightings, 1u);
  hg::unseen_by_gang(fx.w, h, 1);
  EXPECT_EQ(fx.gang(1).sightings, 0u);
  EXPECT_EQ(fx.mark(h, 1), hg::SEEN_MARK);
}

}  // namespace

namespace {

TEST(Sight, SearchFindsTheWantedPerson) {
  struct Case {
    const char* what;
    std::uint8_t kind;
    std::uint8_t stealth;
    bool known, in_car, listed, mode;
    bool found;
    std::uint32_t draws;
    bool reported;
  };
  // The searcher's intelligence is 40: a stealth of 103 beats every roll.
  for (const auto& c : {Case{"no mode", 0x1D, 0, false, false, true, false, false, 0, false},
                        Case{"in the seen list", 0x1D, 0, true, false, true, true, true, 0, false},
                        Case{"new gangster", 0x1D, 0, false, false, false, true, true, 1, true},
                        Case{"stealthy gangster", 0x1D, 103, false, false, false, true, false, 1, false},
                        Case{"known gangster on foot", 0x1D, 0, true, false, false, true, false, 1, false},
                        Case{"known gangster in a car", 0x1D, 0, true, true, false, true, true, 1, false},
                        Case{"new gang civilian", 0x1A, 0, false, false, false, true, true, 0, true},
                        Case{"known gang civilian", 0x1A, 0, true, false, false, true, true, 0, false}}) {
    Fx fx;
      const ObjId looker = fx.hood(0x1D, 0, 5, 5);
    fx.joins(looker, 0);
    const ObjId wanted = fx.hood(c.kind, 1, 8, 7, 0, c.stealth);
    if (c.in_car) {
      fx.w.tile_people.leave(wanted);
      auto car = world_fx::person(Class::Hood, 8, 7);
      car.data.entity()->kind = 0x0C;
      const ObjId id = fx.w.add_object(Class::Hood, car.data);
      fx.w.obj_mut(id).links.push_back(world_fx::link("+0x28", sim::world::object::To{wanted}));
      fx.w.tile_people.join(id, 8, 7);
    }
    if (c.known) fx.w.obj_mut(wanted).data.civilian()->seen_by_gang[0] = hg::SEEN_MARK;
    if (c.listed) sim::law::patrol::officer::set_seen(fx.w, looker, std::vector<ObjId>{wanted});
    auto p = fx.person(looker);
    auto before = fx.w.rng;
    EXPECT_EQ(hg::search(p, fx.w, fx.run, c.mode, wanted), c.found) << c.what;
    for (std::uint32_t i = 0; i < c.draws; ++i) before.next();
    EXPECT_EQ(fx.w.rng, before) << c.what;
    const std::vector<std::string> logged{base::cat("log_seen ", looker, " ", wanted)};
    EXPECT_EQ(seen_calls(fx.w), c.reported ? logged : std::vector<std::string>{}) << c.what;
    EXPECT_EQ(fx.reports(), c.reported ? 1u : 0u) << c.what;
  }
}

// A sighting reported by the player's gang files a kind-2 report (once per
// order), another gang's only a kind-21 one with an order; a spotter who
// belongs to no gang object files nothing. Each report moves the serial on.
TEST(Sight, ReportSpotted) {
  Fx fx;
  fx.w.player_gang = 1;
  std::uint16_t serial = 10;
  fx.run.route_counter = &serial;
  const ObjId ours = fx.hood(0x1D, 1, 3, 3), theirs = fx.hood(0x1D, 2, 4, 3), loner = fx.hood(0x1D, 1, 5, 3);
  for (ObjId id : {ours, theirs})
    fx.w.obj_mut(id).links.push_back(world_fx::link("+0x74", world_fx::To{fx.w.gang_slots[1].gang}));
  const ObjId seen = fx.hood(0x1C, 3, 2, -3);
  const ObjId target = fx.hood(0x1D, 3, 9, 9);
  fx.w.obj_mut(seen).links.push_back(world_fx::link("route.+0x1C", world_fx::To{target}));
  rec::RouteHead head;
  head.order_id = 77;
  auto& entries = fx.w.game.report.entries;

  hg::report_spotted(fx.w, fx.run, ours, seen, head);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].kind, 2u);
  EXPECT_EQ(entries[0].v_04, fx.w.obj(ours).data.actor()->game_id);
  const auto& r = std::get<formats::save::report::MaybeObject>(entries[0].data);
  ASSERT_TRUE(r.object);
  EXPECT_EQ(r.object->order_id, 77);
  EXPECT_EQ(r.value, fx.w.obj(seen).data.actor()->game_id);
  EXPECT_EQ(r.pos_a, 2);
  EXPECT_EQ(r.pos_b, 0xFD);  // a negative coordinate keeps its low byte
  EXPECT_EQ(serial, 11);
  ASSERT_EQ(fx.w.game_links.size(), 1u);
  const auto& link = fx.w.game_links.links().front();
  EXPECT_EQ(link.field, "report.object");
  EXPECT_EQ(link.at, (std::array<std::uint32_t, 3>{0, 0, 0}));
  EXPECT_EQ(link.target.to(), target);

  hg::report_spotted(fx.w, fx.run, ours, seen, head);  // the same order: nothing more
  EXPECT_EQ(entries.size(), 1u);
  hg::report_spotted(fx.w, fx.run, ours, seen, std::nullopt);
  EXPECT_EQ(entries.size(), 2u);
  EXPECT_FALSE(std::get<formats::save::report::MaybeObject>(entries[1].data).object);
  hg::report_spotted(fx.w, fx.run, theirs, seen, std::nullopt);
  EXPECT_EQ(entries.size(), 2u);
  hg::report_spotted(fx.w, fx.run, theirs, seen, head);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[2].kind, 21u);
  EXPECT_EQ(serial, 15);
  hg::report_spotted(fx.w, fx.run, loner, seen, head);
  EXPECT_EQ(entries.size(), 3u);
  EXPECT_EQ(serial, 15);
}

}  // namespace
