/*
 * Runs the weekly police planning steps on small hand-built worlds and compares the lists, links,
 * orders and generator state they leave behind. The Police fixture collects objects in a Builder,
 * and world() turns them into a World with a city, assets and a fixed seed, so a test adds its
 * objects first and makes later changes on the World. Draws are checked by replaying the expected
 * ones on a second generator and comparing states. Divergence notes are checked by how much their
 * counts rise, because those counts outlive a single test.
 */
#include "sim/law/police_week/planner.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "sim/core/divergence.hpp"
#include "sim/core/rng.hpp"
#include "sim/law/police_car/new_car.hpp"
#include "sim/law/police_week/area.hpp"
#include "sim/law/police_week/detectives.hpp"
#include "sim/law/police_week/guards.hpp"
#include "sim/law/police_week/stations.hpp"
#include "sim/law/police_week/sweep.hpp"
#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/support/kit_fx.hpp"

namespace {

using namespace fix_fx;
namespace pw = sim::law::police_week;
namespace o = formats::save::objects;
namespace p = formats::save::objects::person;
using sim::core::rng::GameRng;

// A police object at its station on a city of building tiles, so that
// position copies draw nothing.
struct Police {
  // Has to stand before police, whose initializer calls b.add: members are initialized in the
  // order they are declared.
  Builder b;
  ObjId police = b.add(Class::PoliceHead, 1);
  Police() { b[police].data.get<Class::PoliceHead>()->pos = {7, 8, 48, 48}; }
  ObjId cop(std::uint32_t gid, std::string_view list = "type11", Class cls = Class::Policeman) {
    const ObjId c = b.add(cls, gid);
    // Tile (2, 2) differs from the station's (7, 8), so a person moved to the station can be told
    // from one left alone. Classes without an actor part get no position.
    if (auto* a = b[c].data.actor()) a->base.pos = {2, 2, 48, 48};
    b.own(police, list, c);
    return c;
  }
  World world() {
    World w = b.world();
    // Four blocks wide and three high at 5 tiles a block, so tiles run from (0, 0) to (19, 14).
    const World city = city_fx::city_of(4, 3, 2);
    w.game.city = city.game.city;
    w.assets = kit_fx::assets(4);
    w.tables.constants.items[71] = 30;
    w.lists.police = police;
    w.rng.state = 4242;
    return w;
  }
};

std::vector<ObjId> list(const World& w, ObjId id, std::string_view name) {
  const auto s = w.obj(id).child_list(name);
  return {s.begin(), s.end()};
}

// The generator after `cars` station cars made for `owner` on a twin of the
// world, starting from `from`.
GameRng after_cars(World twin, GameRng from, ObjId owner, std::size_t cars) {
  // The twin came by value, so making cars on it leaves the caller's world and generator as they
  // were. A test can therefore work out the expected state before it runs the real step.
  twin.rng = from;
  const auto map = twin.place_map();
  const auto station = sim::world::Pos::from_saved(pw::police_pos(twin));
  for (std::size_t k = 0; k < cars; ++k) EXPECT_TRUE(sim::law::police_car::new_station_car(twin, map, owner, station));
  return twin.rng;
}

bool has_car(const World& w, ObjId squad) { return !w.obj(squad).child_list("vehicle").empty(); }

// A leader takes up to three members off the free list. With 6 free, the first squad uses 4 people
// and the second uses the last 2, giving 2 squads and 4 members. With 70 free the forming stops at
// 16 squads and 48 members, so 6 people stay free.
TEST(SweepSquads, FormsSquadsOfAtMostFourSharingTheFirstSerial) {
  struct Case {
    std::size_t free;
    std::uint32_t formed, members;
  };
  for (const Case c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{6, 2, 4}, Case{70, 16, 48}}) {
    Police f;
    for (std::size_t k = 0; k < c.free; ++k) f.cop(static_cast<std::uint32_t>(10 + k));
    // An existing squad without a vehicle. The sweep gives it a car as well, which is the 1 in the
    // expected counts and the extra car in the replay.
    const ObjId carless = f.cop(5, "type12.3", Class::PoliceSquad);
    World w = f.world();
    w.order_serial = 500;
    // Taken before the sweep, while w still has its starting objects and generator. Any draw
    // beyond those of the cars would make the two states differ.
    const GameRng replay = after_cars(w, w.rng, carless, 1 + c.formed);
    const auto n = pw::sweep_squads(w);
    ASSERT_TRUE(n) << c.free;
    EXPECT_EQ(*n, (pw::SweepCounts{1, c.formed, c.members})) << c.free;
    // The draws of a station car for the carless squad and each new one,
    // nothing else on building tiles.
    EXPECT_EQ(w.rng.state, replay.state) << c.free;
    const auto squads = list(w, f.police, "type12.3");
    ASSERT_EQ(squads.size(), 1 + c.formed);
    for (const ObjId s : squads) EXPECT_TRUE(has_car(w, s)) << c.free;
    std::vector<std::int16_t> serials;
    // Starts at 1 because the squad that was there before stays at the front of the list and gets
    // no new order.
    for (std::size_t k = 1; k < squads.size(); ++k) {
      const auto& s = *w.obj(squads[k]).data.get<Class::PoliceSquad>();
      EXPECT_LE(list(w, squads[k], "members").size(), 3u);
      ASSERT_EQ(s.base.routes.size(), 1u);
      // The squads formed in one sweep share order id 500, the serial at the start, while g_79d59c
      // differs: 502 for the first squad, 503 for the second and so on.
      EXPECT_EQ(s.base.routes[0].head.order_id, 500);
      EXPECT_EQ(s.base.routes[0].head.order_type, 14);
      EXPECT_EQ(s.base.routes[0].head.grid_28.w, 4u);
      serials.push_back(s.base.routes[0].head.g_79d59c);
    }
    for (std::size_t k = 0; k < serials.size(); ++k) EXPECT_EQ(serials[k], 502 + static_cast<std::int16_t>(k));
    EXPECT_EQ(list(w, f.police, "type11").size(), c.free - c.formed - c.members);
  }
}

// A civilian at the front of the free list leads the squad as the same object: his own id turns up
// in the squad list, whereas a policeman is replaced by a new squad record. His link to the police
// is dropped, and the policeman behind him becomes his member.
TEST(SweepSquads, AnOutsiderLeaderIsMovedWithoutARoute) {
  Police f;
  const ObjId outsider = f.cop(3, "type11", Class::Civilian);
  f.b.link(outsider, "+0x88", To{f.police});
  f.cop(4);
  World w = f.world();
  const auto n = pw::sweep_squads(w);
  EXPECT_EQ(*n, (pw::SweepCounts{0, 1, 1}));
  EXPECT_EQ(list(w, f.police, "type12.3"), std::vector<ObjId>{outsider});
  EXPECT_TRUE(w.obj(outsider).links.empty());
  EXPECT_EQ(list(w, outsider, "members").size(), 1u);
  World none = f.world();
  // Without a police object the sweep has nothing to work on and returns an empty result, which
  // differs from a result holding zero counts.
  none.lists.police.reset();
  EXPECT_FALSE(pw::sweep_squads(none));
}

// Renewal works in both directions: a squad going back to the pool becomes a plain policeman, and
// a policeman in a posting becomes a squad. Both get new ids, written back into pool and slots, so
// an id read before the call may be out of date afterwards.
TEST(Renew, PoolAndPostings) {
  Police f;
  const ObjId dismissed = f.cop(3, "members", Class::PoliceSquad);
  const ObjId squad = f.cop(4, "type12.0", Class::PoliceSquad);
  const ObjId posted = f.cop(5, "type11");
  const ObjId kept = f.cop(6, "type12.0", Class::PoliceSquad);
  f.b.link(dismissed, "+0x88", To{squad});
  f.b.link(posted, "+0x88", To{squad});
  f.b.link(posted, "+0x8C", To{squad});
  World w = f.world();
  w.order_serial = 40;
  std::vector<ObjId> pool = {dismissed, squad};
  std::vector<ObjId> slots = {posted, kept};
  // The postings point into slots, so that vector must not grow or be moved while they are in use.
  // Renewal writes new ids through these pointers.
  const std::vector<pw::Posting> postings = {{&slots[0], o::Pos{11, 6, 48, 48}}, {&slots[1], o::Pos{3, 3, 48, 48}}};
  const auto map = w.place_map();
  pw::renew(w, f.police, pool, postings, "type12.0", map, 1, {{posted, 77}}, {dismissed}, {});
  // The dismissed one keeps his id but loses his links and is set down at the station, (7, 8).
  EXPECT_EQ(pool[0], dismissed);
  EXPECT_TRUE(w.obj(dismissed).links.empty());
  EXPECT_EQ(w.obj(dismissed).data.actor()->base.pos, (o::Pos{7, 8, 48, 48}));
  EXPECT_NE(pool[1], squad);
  EXPECT_EQ(w.obj(pool[1]).cls, Class::Policeman);
  // This posting already holds a squad, so the holder stays and no new record is made for him.
  EXPECT_EQ(slots[1], kept);
  ASSERT_NE(slots[0], posted);
  const auto& s = *w.obj(slots[0]).data.get<Class::PoliceSquad>();
  ASSERT_EQ(s.base.routes.size(), 1u);
  const auto& h = s.base.routes[0].head;
  // The id comes from the {posted, 77} pair, not from the world's serial: 77 becomes the order id
  // and 77 + 2 = 79 goes into g_79d59c. That is why order_serial is still 40 at the end.
  EXPECT_EQ(h.order_id, 77);
  EXPECT_EQ(h.g_79d59c, 79);
  EXPECT_EQ(h.pos_14, (o::Pos{11, 6, 48, 48}));
  EXPECT_EQ(h.order_type, 1);
  // He went in with two links to the old squad, at +0x88 and +0x8C, and the new record carries
  // one.
  EXPECT_EQ(w.obj(slots[0]).links.size(), 1u);
  EXPECT_EQ(w.obj(slots[0]).owner, (Owner{f.police, "type12.0"}));
  EXPECT_EQ(w.order_serial, 40);
}

// An open event gets a new detective in the first pass. The event marked 4 gets none of its own,
// but the second pass links it to the detective just made, which gives one assigned and one
// relinked.
TEST(AssignDetectives, PriorityBestMatchAndSecondPass) {
  EXPECT_EQ(pw::event_priority(23), 1);
  EXPECT_EQ(pw::event_priority(3), 0);
  EXPECT_EQ(pw::event_priority(40), 0);
  struct Case {
    const char* name;
    std::uint8_t room;
    std::array<std::uint8_t, 2> f70;
    std::size_t chosen;
  };
  for (const Case c : {Case{"equal sums keep the earlier", 15, {9, 9}, 0}, Case{"room 15: grade decides", 15, {0, 128}, 1}}) {
    Police f;
    const ObjId a = f.cop(10), b = f.cop(11);
    // With grades 9 and 9 the two match equally well and the first in the list wins. With 0 and
    // 128 the second wins on grade.
    f.b[a].data.get<Class::Policeman>()->grade = c.f70[0];
    f.b[b].data.get<Class::Policeman>()->grade = c.f70[1];
    const ObjId event = f.b.add(Class::CrimeEvent, 20);
    const ObjId closed = f.b.add(Class::CrimeEvent, 21);
    const ObjId perp = f.b.add(Class::Civilian, 22);
    f.b.own(f.police, "events", event);
    f.b.own(f.police, "events", closed);
    f.b.link(event, "+0x10", To{perp});
    f.b[event].data.get<Class::CrimeEvent>()->bits_14a = 1;
    f.b[event].data.get<Class::CrimeEvent>()->room = c.room;
    f.b[closed].data.get<Class::CrimeEvent>()->bits_14a = 4;
    World w = f.world();
    w.order_serial = 9;
    // The sort of two, the detective's station car, the second pass's pick.
    GameRng sorted = w.rng;
    (void)sorted.next();
    // The order of draws matters here: one for sorting two events, then those of the car, then one
    // for the second pass. The replay makes the car for the policeman expected to be chosen.
    GameRng replay = after_cars(w, sorted, c.chosen == 0 ? a : b, 1);
    (void)replay.next();
    const auto n = pw::assign_detectives(w);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->assigned, 1u) << c.name;
    EXPECT_EQ(n->relinked, 1u) << c.name;
    EXPECT_EQ(w.rng.state, replay.state) << c.name;
    const auto detectives = list(w, f.police, "type12.2");
    ASSERT_EQ(detectives.size(), 1u);
    EXPECT_TRUE(has_car(w, detectives[0])) << c.name;
    EXPECT_EQ(list(w, f.police, "type11"), std::vector<ObjId>{c.chosen == 0 ? b : a}) << c.name;
    // The mark goes from 1 to 2 once a detective is on the event. The links run both ways: the
    // event names him at +0x2C and he names the event at +0xC0.
    EXPECT_EQ(w.obj(event).data.get<Class::CrimeEvent>()->bits_14a, 2);
    EXPECT_EQ(*w.obj(event).link("+0x2C")->to(), detectives[0]);
    EXPECT_EQ(*w.obj(closed).link("+0x2C")->to(), detectives[0]);
    EXPECT_EQ(*w.obj(detectives[0]).link("+0xC0")->to(), event);
    const auto& d = *w.obj(detectives[0]).data.get<Class::PoliceSquad>();
    ASSERT_EQ(d.base.routes.size(), 1u);
    EXPECT_EQ(d.base.routes[0].head.order_type, 33);
    EXPECT_EQ(d.base.routes[0].head.order_id, 9);
    // The order takes id 9 and the serial moves on by two, to 11.
    EXPECT_EQ(w.order_serial, 11);
  }
}

// There are 40 detectives already, yet one more is assigned before the limit takes effect. The
// second event goes without, although a second policeman is free for it.
TEST(AssignDetectives, CapStopsAfterTheFirstEvent) {
  Police f;
  for (std::uint32_t k = 0; k < 40; ++k) f.cop(100 + k, "type12.2", Class::PoliceSquad);
  f.cop(10);
  f.cop(11);
  const ObjId perp = f.b.add(Class::Civilian, 22);
  for (std::uint32_t k = 0; k < 2; ++k) {
    const ObjId e = f.b.add(Class::CrimeEvent, 20 + k);
    f.b.own(f.police, "events", e);
    f.b.link(e, "+0x10", To{perp});
    f.b[e].data.get<Class::CrimeEvent>()->bits_14a = 1;
  }
  World w = f.world();
  EXPECT_EQ(pw::assign_detectives(w)->assigned, 1u);
}

TEST(GridLinks, RoundTripForEightAndTwelveRows) {
  for (const std::size_t rows : {std::size_t{8}, std::size_t{12}})
    for (std::uint32_t c = 0; c < 12; ++c)
      for (std::uint32_t r = 0; r < rows; ++r) {
        // Cell (2, 1) with 8 rows gives {17, 3, 0}, from 2 * 8 + 1. grid_link_cell is not told the
        // number of rows, so the three numbers alone have to show which layout they use; for 12
        // rows just the round trip and the middle number are fixed.
        const auto at = pw::grid_link_at(c, r, 3, rows);
        EXPECT_EQ(at[1], 3u);
        if (rows == 8) { EXPECT_EQ(at, (std::array<std::uint32_t, 3>{c * 8 + r, 3, 0})); }
        EXPECT_EQ(pw::grid_link_cell(at), std::make_pair(c, r)) << rows;
      }
}

// A city three blocks high has no cells: no draw, every officer stays
// free, last week's cells are written back, and the note is counted.
TEST(AreaPatrolsPhase, CityUnderFourBlocksKeepsEveryoneFree) {
  Police f;
  const ObjId a = f.cop(10), b = f.cop(11);
  const ObjId held = f.cop(12, "type12.1", Class::PoliceSquad);
  // 2 * 8 + 1 = 17 stands for column 2, row 1. The link must come back with the same place and the
  // same squad.
  f.b.link(f.police, "grid", To{held}, {2 * 8 + 1, 0, 0});
  World w = f.world();
  // Read before the call, as other tests in the same process may have raised the count already.
  const auto notes = sim::core::divergence::count(pw::NOTE_NO_CELLS);
  const auto before = w.rng.state;
  const auto n = pw::area_patrols_phase(w, f.police, {a, b}, {}, false);
  EXPECT_EQ(n, (pw::AreaCounts{}));
  EXPECT_EQ(w.rng.state, before);
  EXPECT_EQ(sim::core::divergence::count(pw::NOTE_NO_CELLS), notes + 1);
  EXPECT_EQ(list(w, f.police, "type11"), (std::vector<ObjId>{a, b}));
  std::vector<sim::world::object::Link> grid;
  for (const auto& l : w.obj(f.police).links)
    if (l.field == "grid") grid.push_back(l);
  ASSERT_EQ(grid.size(), 1u);
  EXPECT_EQ(grid[0].at, (std::array<std::uint32_t, 3>{2 * 8 + 1, 0, 0}));
  EXPECT_EQ(grid[0].target.to(), held);
}

// Guard and grid links of a damaged save that name someone not of the
// police are passed over, so he never reaches the free list.
TEST(AreaPatrolsPhase, AGridLinkToAStrangerIsSkipped) {
  Police f;
  const ObjId a = f.cop(10);
  // A judge whom the police do not own, placed in the same cell as above. The link still points at
  // a real object, so it is his class that gets him skipped.
  const ObjId stranger = f.b.add(Class::Judge, 77);
  f.b.link(f.police, "grid", To{stranger}, {2 * 8 + 1, 0, 0});
  World w = f.world();
  const auto notes = sim::core::divergence::count(pw::NOTE_GRID_NOT_OFFICER);
  (void)pw::area_patrols_phase(w, f.police, {a}, {}, false);
  EXPECT_EQ(sim::core::divergence::count(pw::NOTE_GRID_NOT_OFFICER), notes + 1);
  EXPECT_EQ(list(w, f.police, "type11"), (std::vector<ObjId>{a}));
}

// The tables are indexed by dx + 1 and dy + 1. The second direction is the opposite of the first,
// half a turn on: for dx = 1, dy = 0 that is 5 and 1 of eight, or 10 and 2 of sixteen. The sixteen
// values are twice the eight ones except in the middle, where no offset gives 0 in one and 14 in
// the other.
TEST(StationFacing, EightAndSixteenDirections) {
  const std::uint8_t eight[3][3] = {{2, 1, 0}, {3, 0, 7}, {4, 5, 6}};
  const std::uint8_t sixteen[3][3] = {{4, 2, 0}, {6, 14, 14}, {8, 10, 12}};
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      const auto f8 = pw::station_facing(dx, dy, false), f16 = pw::station_facing(dx, dy, true);
      EXPECT_EQ(f8.first, eight[dx + 1][dy + 1]);
      EXPECT_EQ(f8.second, (f8.first + 4) % 8);
      EXPECT_EQ(f16.first, sixteen[dx + 1][dy + 1]);
      EXPECT_EQ(f16.second, (f16.first + 8) % 16);
    }
}

// A free policeman is at hand, so it is the lack of station tiles that leaves the counts at zero
// and both the serial and the generator untouched.
TEST(AllocateStations, NoStationTilesNoDrawSerialKept) {
  Police f;
  f.cop(10);
  World w = f.world();
  w.order_serial = 31;
  const auto before = w.rng.state;
  EXPECT_EQ(*pw::allocate_stations(w), (pw::StationCounts{}));
  EXPECT_EQ(w.rng.state, before);
  EXPECT_EQ(w.order_serial, 31);
}

// A business tile of type `b44`; the anchor of its building when `a` is -1.
void business_tile(World& w, std::uint32_t x, std::uint32_t y, std::uint8_t b44, std::int32_t a) {
  auto& t = city_fx::tile(w, x, y);
  formats::save::city::body::Kind3 k3;
  k3.k3.business = b44;
  // The kind and the body have to agree, since one says which form the other holds.
  t.kind = 3;
  t.a = a;
  t.body = k3;
}

// A quota of 2 covers the leader and one member: the first policeman becomes the squad, the second
// joins him and the third stays free. The tile with a = 0 belongs to the first building and must
// not staff it twice.
TEST(AllocateStations, StaffedStationTakesItsQuotaAsOneSquad) {
  Police f;
  const ObjId c1 = f.cop(10), c2 = f.cop(11), c3 = f.cop(12);
  World w = f.world();
  w.game.economy.businesses.resize(3);
  w.game.economy.businesses[1].w_46 = 0x0102;  // the low byte is the quota
  business_tile(w, 7, 8, 1, -1);
  business_tile(w, 8, 8, 1, 0);   // not its anchor
  business_tile(w, 12, 3, 0, -1);  // quota 0
  w.order_serial = 40;
  // Counted before allocation, which turns this policeman into a squad. The count enters the
  // serials: with 1 route the order id would be 41, and both g_79d59c and the final serial 43.
  const auto routes = pw::route_count(*pw::policeman_part(w.obj(c1).data));
  const auto n = *pw::allocate_stations(w);
  EXPECT_EQ(n, (pw::StationCounts{2, 1, 1, 1}));
  EXPECT_EQ(list(w, f.police, "type11"), (std::vector<ObjId>{c3}));
  const auto station = list(w, f.police, "type12.4");
  ASSERT_EQ(station.size(), 1u);
  EXPECT_EQ(list(w, station[0], "members"), (std::vector<ObjId>{c2}));
  EXPECT_EQ(w.order_serial, 40 + routes + 2);
  const auto* squad = w.obj(station[0]).data.get<Class::PoliceSquad>();
  ASSERT_NE(squad, nullptr);
  ASSERT_FALSE(squad->base.routes.empty());
  // The station order is read from the end of the queue, so routes standing before it do not
  // disturb the check.
  const auto& head = squad->base.routes.back().head;
  EXPECT_EQ(head.order_type, 30);
  EXPECT_EQ(head.order_id, static_cast<std::int16_t>(40 + routes));
  EXPECT_EQ(head.g_79d59c, static_cast<std::int16_t>(40 + routes + 2));
}

TEST(PoliceBuildings, AnchorsOfGuardedTypesOnly) {
  Police f;
  World w = f.world();
  w.game.economy.businesses.resize(40);
  business_tile(w, 2, 1, 31, -1);   // guard list 1
  business_tile(w, 3, 1, 31, 0);    // the same building, not its anchor
  business_tile(w, 9, 4, 30, -1);   // no guard list
  business_tile(w, 14, 6, 3, -1);   // guard list 0, record past the table
  const auto before = sim::core::divergence::count(pw::NOTE_RAW_READ);
  const auto got = pw::buildings(w, 1);
  // Four tiles give two buildings. They come in order of column and not of guard list: list 1 at x
  // = 2 stands before list 0 at x = 14.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].row, 1u);
  EXPECT_EQ((std::pair{got[0].x, got[0].y}), (std::pair<std::int16_t, std::int16_t>{2, 1}));
  EXPECT_EQ(got[1].row, 0u);
  EXPECT_EQ((std::pair{got[1].x, got[1].y}), (std::pair<std::int16_t, std::int16_t>{14, 6}));
  for (const auto& e : got) {
    EXPECT_EQ(e.base, 0);
    EXPECT_EQ(e.cap, 0);
    EXPECT_FALSE(e.all_records);
  }
  // Compared with greater-than because the number of raw reads for one record is not fixed here,
  // only that there was at least one.
  EXPECT_GT(sim::core::divergence::count(pw::NOTE_RAW_READ), before);
}

// Tiles are stored block by block, but callers get them by x and then by y. (2, 9) therefore comes
// before (14, 6), though its block is stored later.
TEST(BusinessTiles, ColumnsThenRowsWhateverTheBlockOrder) {
  Police f;
  World w = f.world();
  namespace body = formats::save::city::body;
  // Storage order would give (2, 1), (14, 6), (2, 9), (1, 12), (14, 13).
  for (auto [x, y] : {std::pair{2, 1}, {14, 6}, {2, 9}, {1, 12}, {14, 13}}) business_tile(w, x, y, 3, -1);
  auto& shop = city_fx::tile(w, 6, 2);
  shop.kind = 8;
  shop.body = body::Kind8{};
  city_fx::tile(w, 9, 9).body = body::Kind2{};  // neither kind
  std::vector<std::pair<std::int32_t, std::int32_t>> got, walked;
  pw::business_tiles(w, [&](std::int32_t x, std::int32_t y, const formats::save::city::Tile& t) {
    EXPECT_TRUE(std::holds_alternative<body::Kind3>(t.body) || std::holds_alternative<body::Kind8>(t.body));
    got.emplace_back(x, y);
  });
  // A plain walk over the whole city, column by column, gives the reference. It also covers
  // business tiles that the city fixture may have brought along.
  for (std::int32_t x = 0; x < 5 * w.city_width(); ++x)
    for (std::int32_t y = 0; y < 5 * w.city_height(); ++y) {
      const auto& t = city_fx::tile(w, x, y);
      if (std::holds_alternative<body::Kind3>(t.body) || std::holds_alternative<body::Kind8>(t.body))
        walked.emplace_back(x, y);
    }
  EXPECT_EQ(got, walked);
  const std::vector<std::pair<std::int32_t, std::int32_t>> mine = {{1, 12}, {2, 1}, {2, 9}, {6, 2}, {14, 6}, {14, 13}};
  // Takes out whatever the fixture added and keeps the order of the rest, so the written-out list
  // can be compared exactly.
  std::erase_if(got, [&](const auto& p) { return std::find(mine.begin(), mine.end(), p) == mine.end(); });
  EXPECT_EQ(got, mine);
}

// Runs 0 and 1 lack the assets or the police object, and the third has both. A run that returns
// nothing must not have called a hook either, so both checks come before any work. In the full run
// stations are staffed before detectives are assigned.
TEST(PatrolsWeek, NothingWithoutAssetsOrPoliceAndHooksInOrder) {
  for (int k = 0; k < 3; ++k) {
    Police f;
    f.cop(10);
    World w = f.world();
    if (k == 0) w.assets.reset();
    if (k == 1) w.lists.police.reset();
    std::vector<std::string> calls;
    const auto r = pw::patrols_week_hooks(
        w, false, [&](World&) { calls.push_back("stations"); }, [&](World&) { calls.push_back("detectives"); });
    EXPECT_EQ(r.has_value(), k == 2) << k;
    EXPECT_EQ(calls, k == 2 ? (std::vector<std::string>{"stations", "detectives"}) : std::vector<std::string>{}) << k;
  }
}

// A guard link in a damaged save that leads to someone not of the police is
// passed over: he never reaches the free list.
TEST(PatrolsWeek, AGuardLinkToAStrangerIsSkipped) {
  Police f;
  f.cop(10);
  const ObjId stranger = f.b.add(Class::Judge, 77);
  f.b.link(f.police, "items.+8", To{stranger});
  World w = f.world();
  const auto notes = sim::core::divergence::count(pw::NOTE_GUARD_NOT_OFFICER);
  // Both hooks are empty here, which must be accepted: the week still runs and returns a value.
  ASSERT_TRUE(pw::patrols_week_hooks(w, false, {}, {}).has_value());
  EXPECT_EQ(sim::core::divergence::count(pw::NOTE_GUARD_NOT_OFFICER), notes + 1);
  // A judge on the free list would fail this class check.
  for (const ObjId id : list(w, f.police, "type11")) EXPECT_EQ(w.obj(id).cls, Class::Policeman);
}

}  // namespace
