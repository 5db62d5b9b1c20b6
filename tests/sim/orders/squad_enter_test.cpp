#include "sim/orders/squad/squad_enter.hpp"

#include <gtest/gtest.h>

#include "sim/map/path/street_city.hpp"
#include "sim/support/city_fx.hpp"
#include "squad_fx.hpp"
#include "sim/people/hood_goals/member_steps.hpp"

namespace {

using namespace sim::orders::squad;
using namespace squad_fx;

// The squad fixture on a 2 x 2-block city: houses of kind byte 5 inside
// the blocks, kind byte 0 on the street rings; block 0's cell (1, 1) is
// controlled by the lieutenant.
struct AlarmCity : Fx {
  sim::world::map::Map map = street_fx::street_city({2, 2, -1, {}});
  AlarmCity() {
    w.game.city = city_fx::city_of(2, 2, 1, formats::save::city::body::Kind1{}).game.city;
    for (std::uint32_t y = 0; y < 10; ++y)
      for (std::uint32_t x = 0; x < 10; ++x) {
        const bool ring = x % 5 == 0 || x % 5 == 4 || y % 5 == 0 || y % 5 == 4;
        city_fx::tile(w, x, y).base.own_kind = ring ? 0 : 5;
      }
    w.tile_links.push_link({0, 6, To{LT}, {}});
    // Record types in the kind byte; the action byte beside it holds the
    // animation (2 standing), which no rule here reads.
    for (ObjId id : {0u, 1u, 2u, 3u, 4u}) {
      w.obj_mut(id).data.entity()->kind = id == 0 ? 0x1C : id == 4 ? 0x1F : 0x1D;
      w.obj_mut(id).data.entity()->action = 2;
    }
    run.tables.map = nullptr;  // kinds from the saved tiles, no controller
  }
  std::size_t pending(ObjId id) {
    auto it = run.markers->gangster_msgs.find(id);
    return it == run.markers->gangster_msgs.end() ? 0 : it->second.size();
  }
};

TEST(Alarms, StreetAndBuildingAlarmsByMode) {
  struct Case {
    std::int16_t x, y;
    std::uint8_t mode;
    bool member_told;
  };
  // Member 1 stands on the street tile (0, 0) or the house (1, 1).
  for (const auto& c : {Case{0, 0, STREET, true}, Case{0, 0, BUILDING, false}, Case{1, 1, BUILDING, true},
                        Case{1, 1, STREET, false}, Case{1, 1, STREET | BUILDING, true}}) {
    AlarmCity f;
    f.w.tile_people.join(1, c.x, c.y);
    alarm_tile_mode(f.w, f.run, LEADER, c.x, c.y, 11, c.mode, false);
    const auto& links = f.w.obj(1).links;
    const bool told = std::any_of(links.begin(), links.end(), [](const Link& l) { return l.field == "+0x48"; });
    EXPECT_EQ(told, c.member_told) << c.x << "," << c.y << " mode " << int(c.mode);
    if (told) { EXPECT_EQ(f.w.obj(1).data.actor()->message_kind, 11); }
  }
}

TEST(Alarms, SquadGangstersGetPendingMessagesAndTheSourceIsSkipped) {
  AlarmCity f;
  f.w.tile_people.join(0, 0, 0);
  f.w.tile_people.join(4, 0, 0);
  alarm_tile_mode(f.w, f.run, LEADER, 0, 0, 20, STREET, false);
  EXPECT_EQ(f.pending(LEADER), 0u);
  ASSERT_EQ(f.pending(LT), 1u);
  EXPECT_EQ(f.run.markers->gangster_msgs.at(LT).front(), (std::pair<ObjId, std::uint8_t>{LEADER, 20}));
  // Off the map and on an empty street nothing happens.
  alarm_tile_mode(f.w, f.run, LEADER, -1, 0, 20, 3, false);
  alarm_tile_mode(f.w, f.run, LEADER, 9, 9, 20, 3, false);
  EXPECT_EQ(f.pending(LT), 1u);
}

TEST(Alarms, BuildingAlarmReachesTheControllerOfAnEmptyBuilding) {
  AlarmCity f;
  f.run.tables.map = &f.map;
  alarm_tile_mode(f.w, f.run, LEADER, 1, 1, 11, BUILDING, false);
  EXPECT_EQ(f.pending(LT), 1u);
  alarm_tile_mode(f.w, f.run, LEADER, 0, 0, 11, STREET, false);  // a street alarm never adds the controller
  EXPECT_EQ(f.pending(LT), 1u);
}

TEST(Alarms, AreaReachesEveryTileOfTheSquare) {
  AlarmCity f;
  for (std::int16_t x = 0; x < 3; ++x)
    for (std::int16_t y = 0; y < 3; ++y) f.w.tile_people.join(static_cast<ObjId>(1 + (x + y) % 3), x, y);
  alarm_area(f.w, f.run, LEADER, sim::world::Pos::at(1, 1, 0, 0), 1, STREET | BUILDING, 9);
  for (ObjId id : {1u, 2u, 3u}) EXPECT_EQ(f.w.obj(id).data.actor()->message_kind, 9) << id;
}

}  // namespace

namespace {

// A rival squad gangster of gang slot 2 on the squad's target (6, 6),
// with the attitude toward slot 1 given by his hostility and fear.
struct Entry : AlarmCity {
  ObjId rival_gang = 0, rival = 0;
  Entry(std::uint8_t stance, std::uint8_t hostility, std::uint8_t fear, std::uint8_t rival_firearms, std::int16_t rx = 6,
        std::int16_t ry = 6) {
    auto gang = world_fx::obj(Class::Gang);
    gang.data.get<Class::Gang>()->gang_index = 2;
    gang.data.get<Class::Gang>()->stance[1] = stance;
    rival_gang = w.add_object(Class::Gang, gang.data);
    auto r = world_fx::person(Class::Gangster, rx, ry);
    r.data.entity()->kind = 0x1C;
    r.data.entity()->action = 2;
    r.data.part<person::HoodBase>()->flags = 2;
    r.data.part<person::Hood>()->skills[7] = rival_firearms;
    r.data.actor()->hostility[1] = hostility;
    r.data.actor()->fear[1] = fear;
    rival = w.add_object(Class::Gangster, r.data);
    w.obj_mut(rival).links.push_back(world_fx::link("+0x74", To{rival_gang}));
    w.tile_people.join(rival, rx, ry);
    for (ObjId id : {0u, 1u, 2u, 3u}) w.obj_mut(id).data.part<person::Hood>()->skills[7] = 30;
    // Every slot holds a gang, as a death reads each gang's turf.
    w.gang_slots[2].gang = rival_gang;
    for (std::uint8_t k : {0, 3}) {
      auto other = world_fx::obj(Class::Gang);
      other.data.get<Class::Gang>()->gang_index = k;
      w.gang_slots[k].gang = w.add_object(Class::Gang, other.data);
    }
  }
  Person leader(std::uint8_t type) {
    Person p = with_order(LEADER, type);
    p.head->pos_14 = {6, 6, 10, 20};
    store(p);
    return p;
  }
};

TEST(Enter, WhoStandsAgainstTheSquadByStanceAndAttitude) {
  struct Case {
    std::uint8_t stance, hostility, fear, type;
    bool fight;
  };
  for (const auto& c : {Case{4, 0, 254, 7, true},     // war: attitude 1 is enough
                        Case{0, 226, 0, 7, true},     // allied: attitude 241
                        Case{0, 224, 0, 7, false},    // allied: attitude 240
                        Case{0, 0, 0, 24, true},      // a violent order is always resisted
                        Case{9, 0, 254, 7, true}}) {  // a byte above 4 counts as war
    Entry f(c.stance, c.hostility, c.fear, 10);
    Person p = f.leader(c.type);
    const auto before = f.w.rng;
    const auto rounds = enter(p, f.w, f.run);
    EXPECT_EQ(rounds > 0, c.fight) << int(c.stance) << " " << int(c.hostility) << " " << int(c.type);
    if (!c.fight) { EXPECT_EQ(f.w.rng, before); }
  }
}

TEST(Enter, AGuardOnTheLinkedTileOfABaseStandsAgainstAKillSquad) {
  struct Case {
    std::int16_t x, y;
    bool fight;
  };
  // The target (6, 6) is a gang's base whose linked tile is (7, 6): a guard
  // there defends it as one on the target does; elsewhere in the building
  // he is not in the fight.
  for (const auto& c : {Case{6, 6, true}, Case{7, 6, true}, Case{6, 7, false}}) {
    Entry f(1, 0, 0, 10, c.x, c.y);
    auto& base = city_fx::tile(f.w, 6, 6);
    base.base.own_kind = 2;
    formats::save::city::body::Kind2 body;
    body.k2.rec_56.a = 7;
    body.k2.rec_56.b = 6;
    base.body = body;
    Person p = f.leader(26);
    EXPECT_EQ(enter(p, f.w, f.run) > 0, c.fight) << c.x << "," << c.y;
  }
}

TEST(Enter, RoundsDrawOnceEachAndEndWithTheEffect) {
  Entry f(4, 0, 0, 200);
  Person p = f.leader(7);
  // The same squad and rival, fought by hand.
  Entry twin(4, 0, 0, 200);
  twin.leader(7);
  auto& replay = twin.w.rng;
  const auto rounds = enter(p, f.w, f.run);
  // Odds 137 (stealth 0); the rival (firearms 200) against each attacker
  // in list order until one side is empty: one draw a round, then the
  // loser dies (drawing his fall); a leader who falls is followed by the
  // man who takes his place.
  auto up = [&](ObjId id) { return twin.w.obj(id).data.actor()->bits_24b == 0; };
  auto firearms = [&](ObjId id) { return twin.w.obj(id).data.part<person::Hood>()->skills[7]; };
  std::vector<ObjId> atk{0, 1, 2, 3}, fallen;
  std::uint32_t n = 0;
  while (!atk.empty() && up(twin.rival)) {
    const ObjId a = atk.front();
    const auto r = static_cast<std::int32_t>(replay.next());
    fallen.push_back(attacker_wins(200, firearms(a), 137, r) ? twin.rival : a);
    sim::people::hood_goals::die(twin.w, twin.run, fallen.back());
    std::vector<ObjId> kept;
    for (ObjId id : atk) {
      if (up(id)) {
        kept.push_back(id);
      } else if (twin.w.obj(id).data.actor()->bits_24b == 3) {
        twin.w.refresh_index();
        const auto heir = twin.w.lookup_live(*twin.w.obj(id).data.game_id());
        if (heir && up(*heir) && std::ranges::count(kept, *heir) == 0) kept.push_back(*heir);
      }
    }
    atk = std::move(kept);
    ++n;
  }
  EXPECT_EQ(rounds, n);
  ASSERT_FALSE(fallen.empty());
  for (ObjId id : {0u, 1u, 2u, 3u, f.rival})
    EXPECT_EQ(f.w.obj(id).data.actor()->bits_24b, twin.w.obj(id).data.actor()->bits_24b) << id;
  const auto r = replay.next();
  ASSERT_EQ(f.w.sound_bursts.size(), 1u);
  const auto& b = f.w.sound_bursts.front();
  EXPECT_EQ(b.left, static_cast<std::int32_t>(n));
  EXPECT_EQ(b.limit, static_cast<std::int32_t>(r % 4) * 8 + 8);
  EXPECT_EQ(b.x, 6 * 96 + 10);
  EXPECT_EQ(b.y, 6 * 96 + 20);
  EXPECT_EQ(f.w.rng, replay);
}

TEST(Enter, AttackerWinsByTheTotal) {
  struct Case {
    std::int32_t defence;
    std::uint8_t attack;
    std::int32_t odds, draw;
    bool wins;
  };
  for (const auto& c : {Case{50, 0, 137, 0, false}, Case{0, 1, 137, 5, true},  // a total of 1: always below 1
                        Case{100, 10, 50, 9, true}, Case{100, 10, 50, 70, false}, Case{100, 10, -200, 7, true}})
    EXPECT_EQ(attacker_wins(c.defence, c.attack, c.odds, c.draw), c.wins) << c.defence << " " << int(c.attack);
}

}  // namespace
