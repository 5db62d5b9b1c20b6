/*
 * Checks the weekly upkeep of world objects on small hand-built cities: homes, attitudes, routes
 * and links of people, the reset of trams, and the upkeep or end of dock groups. A test builds a
 * world or a bare record, runs one weekly function and compares the fields, links and list rows it
 * leaves. Several tests also replay the expected random draws on a second generator with the same
 * starting state; both must end equal, so the number and order of draws are part of the result.
 * Object 0 is a Plain filler in these worlds, so the ids under test start at 1, and tiles are set
 * before place_map() is called.
 */
#include "sim/gangs/objects_week.hpp"

#include <gtest/gtest.h>

#include "sim/map/path/street_city.hpp"
#include "sim/map/path/street_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/people/person/init.hpp"
#include "sim/people/person/person_fx.hpp"
#include "sim/people/regroup.hpp"
#include "sim/core/rng.hpp"

#include <map>
#include "formats/tables/combat.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/world/world_fx.hpp"
#include "sim/people/spawn.hpp"
#include "sim/world/assets.hpp"

namespace {

namespace rec = formats::save::objects::person;
using sim::core::rng::GameRng;

// The fields start at values that no expected result shares by accident: a place away from every
// home used below, 7 for the three facing and frame fields, 99 for the street kind. A reset or a
// move is therefore visible, and so is a field left alone. The home is stored unsigned, so an hx
// of -1 becomes 0xFFFF.
rec::Civilian civilian_at(std::int16_t hx, std::int16_t hy, std::uint8_t life = 0) {
  rec::Civilian c;
  auto& a = c.base.base;
  a.spot_x = static_cast<std::uint16_t>(hx);
  a.spot_y = static_cast<std::uint16_t>(hy);
  a.bits_24b = life;
  a.base.pos = {3, 4, 10, 11};
  a.base.heading = a.base.back_heading = a.base.frame = 7;
  c.street_kind = 99;
  c.bits_64[8] = c.bits_64[9] = c.bits_64[7] = 5;
  return c;
}

// The result is 0 when the old home can still be entered and 1 when it cannot, even if the search
// then finds nothing. In that last case the civilian keeps the old home coordinates, each cut to
// its low byte, and stays where he stands: 0xFFFF becomes 255 and 7 stays 7.
TEST(CivilianWeek, HomeTestAndTheSearchForANewHome) {
  auto city = street_fx::street_city();
  auto homes = city;  // one kind-9 house with a door
  homes.tile_mut(11, 6).tile->kind = 9;
  // The tile's kind was changed by hand, so the kind index is built again after the edit; before
  // it, the index would still describe the city without the house.
  homes.index_kinds();
  struct Case {
    const char* name;
    const sim::world::map::Map* map;
    std::int16_t hx, hy;
    std::uint8_t life;
    int result;
    std::pair<std::uint16_t, std::uint16_t> home;
    formats::save::objects::Pos pos;
    std::uint8_t street_kind;
  };
  // The last row sets a nonzero bits_24b. Such a civilian gets the new home (11, 6) but keeps his
  // place and street kind 99, while the third row, with 0 there, also keeps his place but has the
  // street kind worked out anew as 0x36. Both end with bits_24b at 0.
  const Case cases[] = {
      {"enterable", &city, 6, 6, 0, 0, {6, 6}, {6, 6, 48, 48}, 0x29},
      {"a new home", &homes, 7, 7, 0, 1, {11, 6}, {11, 6, 48, 48}, 0x29},
      {"none found, negative turns to its low byte", &city, -1, 7, 0, 1, {255, 7}, {3, 4, 10, 11}, 0x36},
      {"replaced keeps its place", &homes, 7, 7, 3, 1, {11, 6}, {3, 4, 10, 11}, 99},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    auto c = civilian_at(k.hx, k.hy, k.life);
    person_fx::Areas areas;
    GameRng g{777};
    EXPECT_EQ(sim::gangs::objects_week::civilian_week(c, *k.map, areas, g), k.result);
    const auto& a = c.base.base;
    EXPECT_EQ(std::make_pair(a.spot_x.v, a.spot_y.v), k.home);
    EXPECT_EQ(a.base.pos, k.pos);
    EXPECT_EQ(c.street_kind, k.street_kind);
    EXPECT_EQ(a.bits_24b, 0);
    // The sum was 21 before the call, so 0 shows that none of the three kept its 7.
    EXPECT_EQ(a.base.heading + a.base.back_heading + a.base.frame, 0);
    EXPECT_EQ(c.bits_64[8] + c.bits_64[9], 0);
    // The neighbour just below the two cleared entries must survive, which pins the reset to
    // entries 8 and 9.
    EXPECT_EQ(c.bits_64[7], 5);
    // The draws: the door scan of an enterable home, or the search.
    GameRng r{777};
    // The replay gets the signed coordinates, so the home of the third row is asked for as -1
    // although the record holds 0xFFFF. The search runs only if the home test says no, in the same
    // order as in civilian_week; an extra or missing draw on either side leaves g and r unequal.
    sim::map::behaviour::MapStreets streets(*k.map);
    bool in = sim::map::behaviour::building_enterable(r, streets, k.hx, k.hy);
    if (!in) sim::people::person::place_random(sim::people::person::MapPlaces(*k.map), false, 9, r);
    EXPECT_EQ(g, r);
  }
}

// One step adds (T - attitude) / 4. From attitude 0, a target of 4 gives 1 and a target of 24
// gives 6, as in the expected columns 0 and 1 to 4.
TEST(CivilianWeek, AttitudesDriftAQuarterOfTheWayOverTheUsedColumns) {
  auto city = street_fx::street_city();
  auto c = civilian_at(6, 6);
  auto& a = c.base.base;
  a.base.pos = {6, 6, 0, 0};
  for (std::size_t i = 0; i < 8; ++i) {
    a.hostility[i] = 100;
    a.fear[i] = 20;
  }
  // Columns 5 to 7 hold zero in hostility, fear and attitude and so count as unused. If they
  // drifted as well, their target would be 0 + 180 + 20 - 0 = 200 and the attitude would come out
  // as 50 instead of 0. Column 4 has no attitude but has hostility and fear, and it does drift.
  a.hostility[5] = a.hostility[6] = a.hostility[7] = a.fear[5] = a.fear[6] = a.fear[7] = 0;
  a.attitude[4] = 0;
  person_fx::Areas areas;
  areas.in = {true, false, false, false};
  GameRng g{1};
  sim::gangs::objects_week::civilian_week(c, city, areas, g);
  // T = 100 + 180 + A - 20 (mod 256): 4 inside the area, 24 outside.
  EXPECT_EQ(a.attitude.v, (std::array<std::uint8_t, 8>{1, 6, 6, 6, 6, 0, 0, 0}));
  // Home and position are both (6, 6) here, so this fixes the tile asked about, not which of the
  // two fields it came from.
  EXPECT_EQ(areas.asked.front(), (std::pair<std::int16_t, std::int16_t>{6, 6}));

  // The new city's target of 0: 1 to 3 stay, 4 becomes 3.
  auto n = civilian_at(6, 6);
  // The division rounds towards 0: (0 - 3) / 4 is 0, so small attitudes never reach the target,
  // while (0 - 4) / 4 is -1 and (0 - 200) / 4 is -50, which leaves 150.
  n.base.base.attitude.v = {1, 2, 3, 4, 200, 0, 0, 0};
  GameRng h{1};
  sim::gangs::objects_week::civilian_week_with(n, city, h, sim::gangs::objects_week::new_city_target());
  EXPECT_EQ(n.base.base.attitude.v, (std::array<std::uint8_t, 8>{1, 2, 3, 3, 150, 0, 0, 0}));
}

// The target can be asked for one column at a time or applied to a whole row with drift(). Both
// ways must agree, including on wrapped targets and on columns past the used count, which stay as
// they were.
TEST(AttitudeTarget, TheDriftOfAllGangsAtOnceIsTheDriftOfEachTarget) {
  namespace ow = sim::gangs::objects_week;
  using formats::save::objects::GangBytes;
  // Three gangs' 2 x 2 grids of one bit each: (0, 0), (1, 0) and (1, 1).
  sim::world::assets::GangGrids grids;
  // The bits run row by row from the highest one: in a 2 x 2 grid (1, 1) is bit 1 * 2 + 1 = 3 from
  // the top, hence 0x10. The order of the pushes gives the gang's column, so the first grid
  // belongs to column 0.
  for (const std::uint8_t bits : {0x80, 0x40, 0x10}) grids.grids.push_back(sim::world::assets::grid_of({&bits, 1}, 2, 2));
  const GangBytes hostility{{250, 0, 30, 200, 9, 9, 9, 9}}, fear{{0, 255, 30, 10, 0, 1, 2, 3}};
  const GangBytes before{{0, 255, 100, 7, 128, 3, 250, 1}};
  struct Case {
    ow::AttitudeTarget target;
    std::size_t used;
  };
  // (0, 0) lies in block (0, 0), (5, 2) in block (1, 0), (7, 7) in (1, 1),
  // (-3, -3) in (0, 0) as the division rounds towards 0, (-5, 0) in none.
  const Case cases[] = {{ow::hood_squeal(180, grids, 0, 0), 8},   {ow::hood_squeal(180, grids, 5, 2), 8},
                        {ow::hood_squeal(-70, grids, 7, 7), 6},   {ow::hood_squeal(180, grids, -3, -3), 4},
                        {ow::hood_squeal(180, grids, -5, 0), 8},  {ow::police_target(-6), 8},
                        {ow::new_city_target(), 5}};
  // The difference is taken before the result is cut to a byte, so a step can go down. For the
  // first case, column 0 has target 250 + 180 = 430, wrapped to 174, and moves from 0 to 43.
  // Column 1 lies outside its gang's area: 0 + 180 + 20 - 255 = -55, wrapped to 201, and 255 moves
  // by -54 / 4 = -13 to 242.
  for (const auto& c : cases) {
    GangBytes want = before;
    for (std::size_t i = 0; i < c.used; ++i)
      want[i] = static_cast<std::uint8_t>(before[i] + (c.target(i, hostility[i], fear[i]) - before[i]) / 4);
    GangBytes got = before;
    c.target.drift(got, hostility, fear, c.used);
    EXPECT_EQ(got, want) << c.target.x << "," << c.target.y << " base " << c.target.base;
  }
  // 250 + 180 + 0 - 0 wraps to 174 inside gang 0's area; 20 more outside it.
  EXPECT_EQ(ow::hood_squeal(180, grids, 0, 0)(0, 250, 0), 174);
  EXPECT_EQ(ow::hood_squeal(180, grids, 5, 2)(0, 250, 0), 194);
}

// The route itself stays and just its steps go. The second kind, 0x18, runs through the same
// weekly function but keeps the byte that kind 0x10 has rewritten.
TEST(CivilianWeek, TheRouteLosesItsStepsAndACivilianItsWalkMode) {
  auto city = street_fx::street_city();
  for (std::uint8_t kind : {0x10, 0x18}) {
    auto c = civilian_at(6, 6);
    c.base.base.base.kind = kind;
    c.base.route.emplace();
    c.base.route->steps.resize(3);
    c.base.route->head.bits_0c = {0x55, 0xF1};
    person_fx::Areas areas;
    GameRng g{1};
    sim::gangs::objects_week::civilian_week(c, city, areas, g);
    ASSERT_TRUE(c.base.route);
    EXPECT_TRUE(c.base.route->steps.empty());
    // 0xF1 is 1 11100 01 in binary and 0x8D is 1 00011 01: the five middle bits change from 28 to
    // 3, while the top bit and the two lowest stay. A plain overwrite of the byte would lose those
    // three.
    EXPECT_EQ(c.base.route->head.bits_0c[1], kind == 0x10 ? 0x8D : 0xF1);
    EXPECT_EQ(c.base.route->head.bits_0c[0], 0x55);
  }
}

TEST(HoodWeekBefore, ResetsTheHoodsOwnFields) {
  using namespace sim::world::object;
  struct Case {
    std::uint8_t bits_a0, after;
  };
  // The top three bits of bits_a0 are a counter that goes up by one and wraps from 7 to 0; the low
  // five bits are kept, except that a wrap also clears bit 0. So 0x10 (0 and 16) becomes 0x30 (1
  // and 16), 0xDF keeps its low bits as 0xFF, and 0xE5 (7 and 5) becomes 4.
  for (auto k : {Case{0x10, 0x30}, Case{0xDF, 0xFF}, Case{0xE0, 0}, Case{0xE5, 4}, Case{0xFF, 0x1E}}) {
    SCOPED_TRACE(int(k.bits_a0));
    auto o = world_fx::obj(Class::Hood, 5);
    // Two equal links with another between them: both have to go, not just the first found, and
    // the one in the middle has to stay.
    o.links = {world_fx::link("+0x2C", Ref{}), world_fx::link("+0x70", Ref{}), world_fx::link("+0x2C", Ref{})};
    auto* h = o.data.part<rec::HoodBase>();
    h->bits_a0 = k.bits_a0;
    h->flags = 0xFFFFFFFF;
    h->routes.resize(2);
    h->base.base.route.emplace();
    h->base.seen_by_gang.v = {1, 2, 3, 4, 5, 6, 7, 8};
    auto w = world_fx::world_of({world_fx::obj(Class::Plain), o});
    sim::gangs::objects_week::hood_week_before(w, 1);
    const auto* got = w.obj(1).data.part<rec::HoodBase>();
    EXPECT_EQ(got->bits_a0, k.after);
    // Starting from all ones shows exactly which bits are cleared: 23, 18 and 5. The others have
    // to pass through unchanged.
    EXPECT_EQ(got->flags, 0xFF7BFFDFu);
    EXPECT_TRUE(got->routes.empty());
    EXPECT_FALSE(got->base.base.route);
    EXPECT_EQ(got->base.seen_by_gang, formats::save::objects::GangBytes{});
    EXPECT_EQ(w.obj(1).links, (std::vector<Link>{world_fx::link("+0x70", Ref{})}));
  }
  // Other classes only lose their "+0x2C" links.
  auto c = world_fx::obj(Class::DockPerson, 6);
  c.links = {world_fx::link("+0x2C", Ref{})};
  c.data.civilian()->base.route.emplace();
  auto w = world_fx::world_of({world_fx::obj(Class::Plain), c});
  sim::gangs::objects_week::hood_week_before(w, 1);
  EXPECT_TRUE(w.obj(1).links.empty());
  EXPECT_TRUE(w.obj(1).data.civilian()->base.route);
}

}  // namespace

namespace {

using namespace sim::world::object;

// An owner is moved once for each tile link that names him, not once per call. Two of the three
// anchors name object 1, so his hostility takes two steps towards that of the source, object 2,
// and the second step starts from the result of the first.
TEST(OwnerHostilityDrift, OwnersOfAnchorsInRangeMoveATenthOfTheWay) {
  // A 3 x 1 block city whose houses (kind 10, their own anchors) sit at
  // the inner cells; the owner controls two of them.
  auto w = city_fx::city_of(3, 1);
  for (std::uint32_t x : {6u, 7u, 13u})
    city_fx::tile(w, x, 1).kind = 10;
  auto owner = world_fx::obj(Class::Actor, 8);
  owner.data.actor()->base.kind = 0x0F;
  owner.data.actor()->hostility.v = {100, 0, 50, 200, 0, 0, 0, 0};
  auto source = world_fx::obj(Class::Civilian, 9);
  source.data.actor()->hostility.v = {200, 100, 50, 0, 90, 0, 0, 0};
  auto other = world_fx::obj(Class::Civilian, 10);  // not an owner
  w.objects = sim::world::object_store::ObjectStore({world_fx::obj(Class::Plain), owner, source, other});
  // The number of gang slots bounds the columns that drift. The source's 50 and 0 in columns 2 and
  // 3 therefore have no effect in the first call.
  w.gang_slots.resize(2);  // two gangs: two columns drift
  // A link is filed under its block and the cell inside it, with blocks of 5 x 5 tiles. (6, 1) is
  // block 6 / 5 = 1, cell 1 * 5 + 1 = 6, and (13, 1) is block 2, cell 1 * 5 + 3 = 8.
  w.tile_links.push_link({1, 6, Ref(To{1}), Ref{}});   // (6, 1)
  w.tile_links.push_link({1, 7, Ref(To{1}), Ref{}});   // (7, 1)
  w.tile_links.push_link({2, 8, Ref(To{3}), Ref{}});   // (13, 1)
  auto map = w.place_map();
  sim::gangs::objects_week::owner_hostility_drift(w, map, 2, 0, 0);
  // 100 -> 110 -> 119; 0 -> 10 -> 19; columns 2 and 3 stay.
  EXPECT_EQ(w.obj(1).data.actor()->hostility.v, (std::array<std::uint8_t, 8>{119, 19, 50, 200, 0, 0, 0, 0}));

  // Four gangs and a fifth column in use by the owner's rows: column 4
  // stays with N = 4.
  w.gang_slots.resize(4);
  w.obj_mut(1).data.actor()->hostility.v = {0, 0, 0, 0, 10, 0, 0, 0};
  sim::gangs::objects_week::owner_hostility_drift(w, map, 2, 0, 0);
  // Two steps per column again, rounded down: 0 -> 20 -> 38 towards 200, 0 -> 10 -> 19 towards
  // 100, and 0 -> 5 -> 9 towards 50. Column 4 would have moved towards the source's 90 if it were
  // counted.
  EXPECT_EQ(w.obj(1).data.actor()->hostility.v, (std::array<std::uint8_t, 8>{38, 19, 9, 0, 10, 0, 0, 0}));
  // From (60, 0) only (13, 1) is in range, and it names no owner.
  sim::gangs::objects_week::owner_hostility_drift(w, map, 2, 60, 0);
  // Seen from x = 60, the anchor at 13 is 47 columns away and those at 7 and 6 are 53 and 54, so
  // the limit of the range falls between 47 and 53. The unchanged values show that both of this
  // owner's anchors were left out.
  EXPECT_EQ(w.obj(1).data.actor()->hostility.v, (std::array<std::uint8_t, 8>{38, 19, 9, 0, 10, 0, 0, 0}));
}

// Column 2 of a row is read, matching the action 2 that the person is given, and -1 means that the
// row has no such animation. Set 0 has none and set 9 is past the table, so both fall back to row
// 1, the first with an entry; 0x1234 is stored as its low byte, 0x34.
TEST(WeekAnim, TheSetsStandingAnimationOrTheFirstThereIs) {
  formats::tables::combat::Actions table;
  table.rows.resize(3);
  for (auto& r : table.rows) r.fill(-1);
  table.rows[1][2] = 0x1234;
  table.rows[2][2] = 7;
  for (auto [set, anim] : {std::pair{2, 7}, {0, 0x34}, {9, 0x34}}) {
    rec::Civilian c;
    c.base.look = static_cast<std::uint8_t>(set);
    sim::gangs::objects_week::week_anim(c, table);
    EXPECT_EQ(c.base.anim, anim) << set;
    EXPECT_EQ(c.base.base.base.action, 2);
  }
  // With an empty table there is nothing to fall back to, and the animation is 0.
  rec::Civilian none;
  sim::gangs::objects_week::week_anim(none, formats::tables::combat::Actions{});
  EXPECT_EQ(none.base.anim, 0);
}

// Waypoints of kind 4 are dropped from the front until another kind is met. Of 4, 4, 1, 4 the
// first two go, and the last stays because the 1 stands before it.
TEST(TramWeek, LeadingStopWaypointsGoAndTheLinksAreCleared) {
  formats::save::objects::vehicle::Tram t;
  auto& v = t.base;
  for (std::uint8_t k : {4, 4, 1, 4}) {
    formats::save::objects::vehicle::Waypoint p;
    p.head.kind = k;
    v.waypoints.push_back(p);
  }
  v.bits_158 = 0x20;
  auto tram = make(ObjData(t));
  tram.links = {world_fx::link("+0x134", Ref(To{0})), world_fx::link("+0x70", Ref(To{0}))};
  auto car = world_fx::obj(Class::Car);
  car.links = {world_fx::link("+0x148", Ref(To{0}))};
  auto w = world_fx::world_of({world_fx::obj(Class::Plain), tram, car});
  w.lists.rows[12] = {1, 2};
  w.chunk_values.chunk14_head[48] = 5;
  EXPECT_EQ(sim::gangs::objects_week::tram_week(w), 2u);
  const auto& got = *w.obj(1).data.vehicle();
  ASSERT_EQ(got.waypoints.size(), 2u);
  EXPECT_EQ(got.waypoints[0].head.kind, 1);
  // The world's value of 5 arrives as 6 in the tram whose bits_158 is 0x20. The vehicle at the end
  // of this test, reset with the same 5 but with bits_158 at its default, gets 5.
  EXPECT_EQ(got.motion[0], 6);
  EXPECT_EQ(got.motion[1], 6);
  EXPECT_EQ(got.motion[8], 6);
  EXPECT_EQ(got.motion[2], 0);
  EXPECT_EQ(got.junction, 0xFFFFFFFFu);
  EXPECT_EQ(got.depth, 12);
  // Here a cleared link keeps its entry and loses only its target, unlike the links of a hood,
  // which are erased. It is done by name: "+0x134" on the tram and "+0x148" on the car, while the
  // tram's "+0x70" still points at object 0.
  EXPECT_EQ(w.obj(1).links[0].target, Ref{});
  EXPECT_EQ(w.obj(1).links[1].target, Ref(To{0}));
  EXPECT_EQ(w.obj(2).links[0].target, Ref{});
  formats::save::objects::vehicle::Vehicle all;
  all.waypoints.resize(2);
  // When every waypoint is of kind 4, the removal has to stop at the empty list.
  for (auto& p : all.waypoints) p.head.kind = 4;
  EXPECT_EQ(sim::gangs::objects_week::tram_reset(all, 5), 0);
  EXPECT_TRUE(all.waypoints.empty());
  EXPECT_EQ(all.motion[0], 5);
}

// The hood starts off the city with a home that cannot be entered, so the one routine covers the
// failed home search, the hood's own resets, the animation and the removal of links and message
// marks. The result 1 has the same meaning as for a civilian: the old home was not usable.
TEST(HoodWeekNoGang, TheWholeWeekOfAFreeHood) {
  auto w = city_fx::city_of(8, 6);
  auto hood = world_fx::obj(Class::Hood, 5);
  auto& h = *hood.data.get<Class::Hood>();
  h.base.base.base.base.base.kind = 0x1D;
  h.base.base.base.base.base.pos = {-10, 3, 0, 0};
  h.base.base.base.base.spot_x = 0xFFFF;
  h.base.suspicion = 95;
  h.base.time_served = 255;
  h.base.flags = 0x00100000;
  h.weapon = 3;
  h.bits_b8 = 3;
  hood.links = {world_fx::link("+0x48", Ref{}), world_fx::link("+0x48", Ref{}, {1, 0, 0}),
                world_fx::link("route.step", Ref{})};
  w.objects = sim::world::object_store::ObjectStore({world_fx::obj(Class::Plain), hood});
  w.message_marks[1] = 3;
  w.tables.constants.items[69] = 120;
  w.tables.actions.rows.assign(1, {});
  w.tables.actions.rows[0].fill(-1);
  w.tables.actions.rows[0][2] = 9;
  auto map = w.place_map();
  person_fx::Areas areas;
  // The generator is copied before the call, because the world's own one is advanced by it.
  GameRng before = w.rng;
  EXPECT_EQ(sim::gangs::objects_week::hood_week_no_gang(w, 1, map, areas), 1);
  GameRng r = before;
  sim::people::person::place_random(sim::people::person::MapPlaces(map), false, 9, r);  // the home test drew nothing
  EXPECT_EQ(w.rng, r);
  const auto& got = *w.obj(1).data.get<Class::Hood>();
  EXPECT_EQ(got.base.suspicion, 86);
  EXPECT_EQ(got.base.time_served, 255);
  EXPECT_EQ(got.base.flags, 0u);
  EXPECT_EQ(got.weapon, 0);
  // 3 becomes 2: only bit 0 is cleared, while the weapon is set to 0 as a whole.
  EXPECT_EQ(got.bits_b8, 2);
  EXPECT_EQ(got.base.base.base.anim, 9);
  // As for a civilian, a failed search leaves the old home cut to its low byte, so 0xFFFF reads
  // 255.
  EXPECT_EQ(got.base.base.base.base.spot_x.v, 255);
  EXPECT_FALSE(w.message_marks.contains(1));
  // No "route.step" removal here; the "+0x48" link away from (0, 0, 0) stays.
  EXPECT_EQ(w.obj(1).links, (std::vector<Link>{world_fx::link("+0x48", Ref{}, {1, 0, 0}),
                                               world_fx::link("route.step", Ref{})}));
}

}  // namespace

namespace {

using namespace sim::world::object;
using formats::save::objects::Pos;

TEST(InformerWeek, PermutationsAreTheLexicographicOrderings) {
  // Written out from python3: list(itertools.permutations(range(4))).
  const std::array<std::array<std::uint8_t, 4>, 24> want = {{
      {0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 1, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {0, 3, 2, 1},
      {1, 0, 2, 3}, {1, 0, 3, 2}, {1, 2, 0, 3}, {1, 2, 3, 0}, {1, 3, 0, 2}, {1, 3, 2, 0},
      {2, 0, 1, 3}, {2, 0, 3, 1}, {2, 1, 0, 3}, {2, 1, 3, 0}, {2, 3, 0, 1}, {2, 3, 1, 0},
      {3, 0, 1, 2}, {3, 0, 2, 1}, {3, 1, 0, 2}, {3, 1, 2, 0}, {3, 2, 0, 1}, {3, 2, 1, 0},
  }};
  // The order of the table matters as much as its contents: the informer's week uses a drawn
  // number as an index into it, so swapped rows would send the doors to other slots.
  EXPECT_EQ(sim::gangs::objects_week::permutations(), want);
}

// Four gangs (objects 2 to 5) whose headquarters tiles give the doors
// (1, 1), none (a street), (3, 3) and (4, 4, the anchor of a big building).
void headquarters(sim::world::World& w) {
  namespace body = formats::save::city::body;
  const std::int16_t at[4] = {10, 12, 14, 16};
  const std::optional<formats::save::report::Rec6> doors[4] = {
      formats::save::report::Rec6{1, 1, 0, 0}, std::nullopt, formats::save::report::Rec6{3, 3, 0, 0},
      formats::save::report::Rec6{4, 4, 0, 0}};
  // Call this after w.objects has been assigned, since the gangs are pushed onto the store that is
  // there and a later assignment would drop them. With the filler and one informer in place they
  // get the ids 2 to 5, which go into the gang slots.
  w.gang_slots.resize(4);
  for (std::size_t g = 0; g < 4; ++g) {
    auto gang = world_fx::obj(Class::Gang, static_cast<std::uint32_t>(40 + g));
    gang.data.get<Class::Gang>()->pos_2d0 = {at[g], at[g], 0, 0};
    w.gang_slots[g].gang = static_cast<ObjId>(w.objects.push(std::move(gang)));
    auto& t = city_fx::tile(w, static_cast<std::uint32_t>(at[g]), static_cast<std::uint32_t>(at[g]));
    // Gang 1 has no door and its tile stays a street; the informer then gets (-1, -1, 48, 48) for
    // it.
    if (!doors[g]) continue;
    // The body has to be the variant that goes with the tile's kind, so kind 4 gets a Kind4 and
    // kind 2 a Kind2. Both hold the door in the same nested record.
    t.kind = g == 3 ? 4 : 2;
    if (g == 3) {
      body::Kind4 k;
      k.k2.rec_56 = *doors[g];
      t.body = k;
    } else {
      body::Kind2 k;
      k.k2.rec_56 = *doors[g];
      t.body = k;
    }
  }
}

TEST(InformerWeek, DoorsGoToTheSlotsOfTheDrawnPermutation) {
  // Seeds whose first draw & 31 is r: 24 to 31 repeat 0 to 7.
  std::map<std::uint32_t, std::uint32_t> seed_of;
  // emplace keeps the first seed found for a remainder, and the loop ends when all 32 remainders
  // have one. Choosing the seed this way also fixes the order of draws: the permutation has to
  // take the very first one, before the search for a home.
  for (std::uint32_t seed = 0; seed_of.size() < 32; ++seed) seed_of.emplace(GameRng{seed}.next() & 31, seed);
  for (std::uint32_t r : {0u, 5u, 23u, 24u, 29u}) {
    SCOPED_TRACE(r);
    auto w = city_fx::city_of(8, 6);
    auto t = world_fx::obj(Class::Informer, 3);
    t.data.get<Class::Informer>()->base.base.base.base.kind = 0x24;
    t.data.get<Class::Informer>()->f_98 = 9;
    t.data.get<Class::Informer>()->f_9a = std::uint8_t{7};
    // The informer's week removes "route.step" by its full name, so "route.stepx" stays. The
    // group's week further down goes by the beginning "route." instead.
    t.links = {world_fx::link("route.step", Ref{}), world_fx::link("route.stepx", Ref{})};
    w.objects = sim::world::object_store::ObjectStore({world_fx::obj(Class::Plain), t});
    headquarters(w);
    w.rng = GameRng{seed_of[r]};
    auto map = w.place_map();
    person_fx::Areas areas;
    sim::gangs::objects_week::UpkeepSummary s;
    ASSERT_TRUE(sim::gangs::objects_week::weekly_virtual(w, 1, map, areas, s));
    const auto& perm = sim::gangs::objects_week::permutations()[r < 24 ? r : r - 24];
    const Pos d[4] = {{1, 1, 0, 0}, {-1, -1, 48, 48}, {3, 3, 0, 0}, {4, 4, 0, 0}};
    std::array<Pos, 4> slots;
    // The permutation maps a gang to a slot, not a slot to a gang. For r = 5 it is {0, 3, 2, 1}:
    // gang 0's door goes to pos_a, the missing door of gang 1 to pos_d, gang 2's to pos_c and gang
    // 3's to pos_b.
    for (int k = 0; k < 4; ++k) slots[perm[k]] = d[k];
    const auto& got = *w.obj(1).data.get<Class::Informer>();
    EXPECT_EQ((std::array<Pos, 4>{got.pos_a, got.pos_b, got.pos_c, got.pos_d}), slots);
    EXPECT_EQ(got.f_98, 0);
    EXPECT_EQ(*got.f_9a, 0);
    EXPECT_EQ(s.civilians_done, 1u);
    EXPECT_EQ(s.replaced, 1u);
    EXPECT_EQ(w.obj(1).links, (std::vector<Link>{world_fx::link("route.stepx", Ref{})}));
  }
}

TEST(WeeklyVirtual, KindsWithoutARoutineAreCountedInOrder) {
  auto w = city_fx::city_of(2, 2);
  std::vector<Object> objs = {world_fx::obj(Class::Plain)};
  // 0x15, the judge, has a routine and must not turn up in the counts. The car added below is
  // counted under 0x00. The kinds are listed out of order on purpose of the check: the summary has
  // to come back sorted by kind, with the two 0x23 entries merged.
  for (std::uint8_t kind : {0x23, 0x11, 0x23, 0x19, 0x15}) {
    auto o = world_fx::obj(kind == 0x15 ? Class::Judge : Class::DockPerson, kind);
    o.data.actor()->base.kind = kind;
    objs.push_back(o);
  }
  objs.push_back(world_fx::obj(Class::Car));
  w.objects = sim::world::object_store::ObjectStore(std::move(objs));
  w.lists.rows[9] = {1, 2, 3, 4, 5};
  w.lists.rows[10] = {6};
  auto map = w.place_map();
  person_fx::Areas areas;
  const std::uint8_t rows[] = {9, 10};
  auto s = sim::gangs::objects_week::lists_weekly_with(w, rows, map, areas);
  EXPECT_EQ(s.not_implemented,
            (std::vector<std::pair<std::uint8_t, std::uint32_t>>{{0x00, 1}, {0x11, 1}, {0x19, 1}, {0x23, 2}}));
}

TEST(CourtStaffWeek, AJudgeWithoutACaseLosesHisGangTable) {
  for (bool assigned : {true, false}) {
    SCOPED_TRACE(assigned);
    auto w = city_fx::city_of(2, 2);
    auto judge = world_fx::obj(Class::Judge, 4);
    auto& j = *judge.data.get<Class::Judge>();
    j.base.base.base.base.kind = 0x15;
    j.base.base.base.base.pos = {2, 2, 0, 0};
    j.base.base.base.bits_24b = 5;
    j.bribes.v.fill(7);
    auto fbi = world_fx::obj(Class::FbiHead, 5);
    auto event = world_fx::obj(Class::CrimeEvent, 6);
    // A judge has a case when an event in the FBI head's "events" list links to him through
    // "+0x30". In the second round the link points at the event itself, object 3, so the list is
    // not empty but names no judge, and the bribes are cleared.
    event.links = {world_fx::link("+0x30", Ref(To{assigned ? 1u : 3u}))};
    fbi.children.push_back({"events", {3}});
    w.objects = sim::world::object_store::ObjectStore({world_fx::obj(Class::Plain), judge, fbi, event});
    w.lists.fbi = 2;
    auto map = w.place_map();
    person_fx::Areas areas;
    sim::gangs::objects_week::UpkeepSummary s;
    GameRng before = w.rng;
    ASSERT_TRUE(sim::gangs::objects_week::weekly_virtual(w, 1, map, areas, s));
    const auto& got = *w.obj(1).data.get<Class::Judge>();
    EXPECT_EQ(got.bribes.v[0], assigned ? 7 : 0);
    EXPECT_EQ(got.base.street_kind, 0);  // the street tile's own
    EXPECT_EQ(got.base.base.base.bits_24b, 0);
    EXPECT_EQ(got.base.base.base.base.action, 2);
    // The judge goes through no home search, so the generator stands still and the summary stays
    // empty, although his place, state and action are still refreshed.
    EXPECT_EQ(w.rng, before);  // no draws
    EXPECT_EQ(s, sim::gangs::objects_week::UpkeepSummary{});
  }
}

}  // namespace

namespace {

TEST(OwnerWeek, AttitudesDriftWithTheOwnersConstantAndTheTagsGo) {
  using namespace sim::world::object;
  auto w = city_fx::city_of(2, 2);
  auto owner = world_fx::obj(Class::Actor, 4);
  auto& a = *owner.data.actor();
  a.base.kind = 0x0F;
  a.base.pos = {-5, 0, 0, 0};
  a.hostility.v = {100, 100, 100, 100, 0, 0, 0, 0};
  a.fear.v = {20, 20, 20, 20, 0, 0, 0, 0};
  owner.links = {world_fx::link("+0x2C", Ref{}), world_fx::link("+0x48", Ref{}), world_fx::link("route.step", Ref{})};
  w.objects = sim::world::object_store::ObjectStore({world_fx::obj(Class::Plain), owner});
  // This constant takes the part that 180 has in the civilian's target. The unused columns 4 to 7
  // must stay at 0; with a drift they would head for 0 + 20 + 40 = 60 and show 15.
  w.tables.constants.items[63] = 40;
  w.message_marks[1] = 2;
  auto map = w.place_map();
  person_fx::Areas areas;
  areas.in = {true, false, false, false};
  sim::gangs::objects_week::UpkeepSummary s;
  GameRng before = w.rng;
  ASSERT_TRUE(sim::gangs::objects_week::weekly_virtual(w, 1, map, areas, s));
  // T = 100 + A + 40 - 20: 120 in the area, 140 outside.
  EXPECT_EQ(w.obj(1).data.actor()->attitude.v, (std::array<std::uint8_t, 8>{30, 35, 35, 35, 0, 0, 0, 0}));
  // An owner loses "+0x2C" and "+0x48" but keeps "route.step", which the informer's week takes
  // away.
  EXPECT_EQ(w.obj(1).links, (std::vector<Link>{world_fx::link("route.step", Ref{})}));
  EXPECT_FALSE(w.message_marks.contains(1));
  EXPECT_EQ(w.rng, before);
}

}  // namespace

namespace {

TEST(CivilianWeek, EachHomeTestLeavesItsProbeNote) {
  auto city = street_fx::street_city();
  auto c = civilian_at(-1, 7);
  person_fx::Areas areas;
  // Notes have to be started before the week runs. The one note holds the home as signed numbers,
  // so 0xFFFF reads -1, and the generator's state in hex as it was before the first draw.
  sim::core::draw_probe::start_notes();
  GameRng g{0x1234};
  sim::gangs::objects_week::civilian_week(c, city, areas, g);
  auto notes = sim::core::draw_probe::take_notes();
  ASSERT_TRUE(notes);
  EXPECT_EQ(*notes, std::vector<std::string>{"B -1,7 seed=1234"});
}

}  // namespace

namespace {

using namespace sim::world::object;

// A group (slot 1) at (6, 6) with a live member (2), a gone one (3) and
// seven more live ones (4 to 10), so that it is still full when the gone
// one has left and takes no new members;
// its home at (1, 1) is the anchor (0, 0) of a type-139 building. The group
// and its members are on row 8, which a retired person leaves.
sim::world::World group_world(bool good_home) {
  auto w = city_fx::city_of(2, 2);
  auto& anchor = city_fx::tile(w, 0, 0);
  anchor.kind = 3;
  anchor.body = formats::save::city::body::Kind3{};
  // 0x8B is 139, the type the group needs; 0x8C, one higher, stands for any other building and
  // leads to the group's end.
  std::get<formats::save::city::body::Kind3>(anchor.body).k3.business = good_home ? 0x8B : 0x8C;
  auto& part = city_fx::tile(w, 1, 1);
  part.kind = 3;
  // a and b lead from this tile to the anchor at (0, 0). The group's home is this part and not the
  // anchor, so the type is found only by following them.
  part.a = 0;
  part.b = 0;
  auto group = world_fx::obj(Class::DockGroup, 30);
  auto& g = *group.data.get<Class::DockGroup>();
  g.base.base.base.base.base.kind = 0x23;
  g.pos = {6, 6, 20, 30};
  g.base.base.base.base.spot_x = 1;
  g.base.base.base.base.spot_y = 1;
  group.children.push_back({"members", {2, 3, 4, 5, 6, 7, 8, 9, 10}});
  group.links = {world_fx::link("+0x9C", Ref{}), world_fx::link("route.step", Ref{}), world_fx::link("+0x70", Ref{})};
  auto live = world_fx::obj(Class::DockPerson, 31);
  live.data.actor()->base.kind = 0x19;
  live.links = {world_fx::link("route.x", Ref{}), world_fx::link("rout", Ref{})};
  auto gone = world_fx::obj(Class::DockPerson, 32);
  gone.data.actor()->bits_24b = 2;
  gone.links = {world_fx::link("+0x70", Ref(To{1}))};
  std::vector<Object> objects = {world_fx::obj(Class::Plain), group, live, gone};
  for (std::uint32_t k = 0; k < 7; ++k) {
    auto more = world_fx::obj(Class::DockPerson, 33 + k);
    more.data.actor()->base.kind = 0x19;
    objects.push_back(std::move(more));
  }
  // The link between group and member is kept on both sides: the "members" list names the people,
  // and each of them names object 1 as owner. Set just one side and the world would contradict
  // itself before the test starts.
  for (std::size_t m = 2; m < objects.size(); ++m) objects[m].owner = Owner{1, "members"};
  w.objects = sim::world::object_store::ObjectStore(std::move(objects));
  w.assets.emplace();
  w.lists.rows[3] = {1};
  w.lists.rows[0] = {3, 2};
  w.lists.rows[8] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // The highest 16-bit serial, so that the first route created uses it up and the next one has to
  // wrap to 0.
  w.order_serial = 0xFFFF;
  return w;
}

std::vector<ObjId> members(const sim::world::World& w) {
  const auto list = w.obj(1).child_list("members");
  return {list.begin(), list.end()};
}

TEST(GroupWeek, MembersMoveToTheGroupWithNewRoutesAndAGoodHomeKeepsIt) {
  auto w = group_world(true);
  auto map = w.place_map();
  person_fx::Areas areas;
  const GameRng before = w.rng;
  auto s = sim::gangs::objects_week::objects_week_with(w, map, areas);
  EXPECT_EQ(s.gone_removed, 1u);  // slot 3 from row 0
  EXPECT_EQ(w.lists.rows[0], std::vector<ObjId>{2});
  EXPECT_EQ(w.lists.rows[3], std::vector<ObjId>{1});
  EXPECT_EQ(s.groups_dissolved, 0u);
  // Only the gone member retires: off the group and row 8; a full group
  // draws no new members.
  EXPECT_EQ(members(w), (std::vector<ObjId>{2, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(w.lists.rows[8], (std::vector<ObjId>{1, 2, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(w.rng, before);
  EXPECT_TRUE(w.obj(3).links.empty());
  EXPECT_EQ(w.obj(1).links, (std::vector<Link>{world_fx::link("+0x70", Ref{})}));
  // "route.x" goes because it begins with "route."; "rout" is shorter than that and stays.
  EXPECT_EQ(w.obj(2).links, (std::vector<Link>{world_fx::link("rout", Ref{})}));
  const auto* member = w.obj(2).data.civilian();
  EXPECT_EQ(member->base.base.base.pos, (formats::save::objects::Pos{6, 6, 20, 30}));
  EXPECT_EQ(member->base.base.base.action, 2);
  // The group's route takes 0xFFFF, its member's the wrapped 0.
  const auto& gr = w.obj(1).data.civilian()->base.route->head;
  // 0xFFFF read as a signed 16-bit number is -1. The group is served before its members, so the
  // first live member, object 2, gets the serial after the wrap.
  EXPECT_EQ(gr.order_id, -1);
  EXPECT_EQ(gr.g_79d59c, 0);
  EXPECT_EQ(member->base.route->head, sim::people::regroup::new_route_head(0));
  EXPECT_EQ(member->base.route->head.setup_kind, 0x0D);
  // Row 0's live member then got its own (civilian-free) weekly routine:
  // record type 0x19 has none.
  EXPECT_EQ(s.not_implemented, (std::vector<std::pair<std::uint8_t, std::uint32_t>>{{0x19, 1}}));
  // 0xFFFF goes to the group, 0 to 7 go to the eight live members, and 8 is next. The retired
  // member takes no serial.
  EXPECT_EQ(w.order_serial, 8);  // the group and its eight live members
}

// group_week is called directly, without the pass around it, so the changes to rows 3 and 8 come
// from the group's own routine.
TEST(GroupWeek, AGroupWithoutItsBuildingIsDissolved) {
  auto w = group_world(false);
  auto map = w.place_map();
  person_fx::Areas areas;
  sim::gangs::objects_week::UpkeepSummary s;
  sim::gangs::objects_week::group_week(w, 1, map, areas, s);
  EXPECT_EQ(s.groups_dissolved, 1u);
  EXPECT_TRUE(w.lists.rows[3].empty());
  EXPECT_TRUE(w.index.dirty);
  // The gone member, then every member left, then the group retire: the
  // group keeps no member and row 8 none of them.
  EXPECT_TRUE(members(w).empty());
  EXPECT_TRUE(w.lists.rows[8].empty());
  EXPECT_TRUE(w.obj(1).links.empty());
  for (ObjId m = 2; m <= 10; ++m) EXPECT_FALSE(w.obj(m).link("+0x70")) << m;
}

}  // namespace

namespace {

using namespace sim::world::object;

// A civilian (row 0) and a free hood without a weekly routine (row 4) on a
// 2 x 2-block city.
sim::world::World entry_world(bool assets) {
  // With assets false the world is otherwise the same, which lets a test show that the missing
  // assets alone stop the weekly entries. The fixed generator state makes any draw noticeable.
  auto w = city_fx::city_of(2, 2);
  if (assets) w.assets.emplace();
  auto civ = world_fx::obj(Class::Civilian, 20);
  civ.data.actor()->base.kind = 0x10;
  civ.data.actor()->base.pos = {3, 3, 48, 48};
  auto free = world_fx::obj(Class::DockPerson, 21);
  free.data.actor()->base.kind = 0x19;
  w.objects = sim::world::object_store::ObjectStore({world_fx::obj(Class::Plain), civ, free});
  w.lists.rows[0] = {1};
  w.lists.rows[4] = {2};
  w.rng.state = 4242;
  return w;
}

// The home searches of one pass share their map's table; they find the
// homes and leave the generator as searches of their own each do: on a map
// with one house, and on one without, where every search takes the table.
TEST(ObjectsWeekEntries, ThePassesHomeSearchesMatchSearchesOfTheirOwn) {
  const auto city = street_fx::street_city();
  auto homes = city;  // one kind-9 house with a door
  homes.tile_mut(11, 6).tile->kind = 9;
  homes.index_kinds();
  const auto world = [] {
    auto w = city_fx::city_of(2, 2);
    w.assets.emplace();
    std::vector<sim::world::object::Object> objects = {world_fx::obj(Class::Plain)};
    for (std::uint32_t i = 1; i <= 6; ++i) {
      auto civ = world_fx::obj(Class::Civilian, 20 + i);
      auto& a = *civ.data.actor();
      a.base.kind = 0x10;
      a.spot_x = 7;  // a street tile: no home
      a.spot_y = 7;
      objects.push_back(std::move(civ));
      w.lists.rows[0].push_back(i);
    }
    w.objects = sim::world::object_store::ObjectStore(std::move(objects));
    w.rng.state = 4242;
    return w;
  };
  // Without a house the six civilians keep (7, 7): the coordinates already fit in a byte, so the
  // cut to the low byte changes nothing.
  const std::pair<const sim::world::map::Map*, std::pair<std::uint16_t, std::uint16_t>> cases[] = {
      {&homes, {11, 6}}, {&city, {7, 7}}};
  for (const auto& [map, home] : cases) {
    SCOPED_TRACE(map == &homes ? "one house" : "no house");
    person_fx::Areas areas;
    auto pass = world();
    auto own = world();
    const auto passed = sim::gangs::objects_week::objects_week_with(pass, *map, areas);
    sim::gangs::objects_week::UpkeepSummary each;
    // The loop runs over a copy of the row, so it does not depend on the list staying unchanged
    // while the weekly routines work on the same world.
    for (const auto id : std::vector<ObjId>(own.lists.rows[0]))
      ASSERT_TRUE(sim::gangs::objects_week::weekly_virtual(own, id, *map, areas, each));
    EXPECT_EQ(passed, each);
    // replaced counts the civilians whose old home failed the test, so it is 6 on the map without
    // a house too.
    EXPECT_EQ(passed.replaced, 6u);
    EXPECT_EQ(pass.rng, own.rng);
    for (ObjId id = 1; id <= 6; ++id) {
      const auto& a = *pass.obj(id).data.actor();
      EXPECT_EQ(std::make_pair(a.spot_x.v, a.spot_y.v), home) << id;
    }
  }
}

TEST(ObjectsWeekEntries, TheWorldsMapAndGangGridsOrNoneWithoutAssets) {
  // Without assets both entries return nothing and make no draw, so a caller can tell this from a
  // week in which there was nothing to do.
  auto bare = entry_world(false);
  EXPECT_FALSE(sim::gangs::objects_week::objects_week(bare));
  const std::uint8_t rows[] = {0, 4};
  EXPECT_FALSE(sim::gangs::objects_week::lists_weekly(bare, rows));
  EXPECT_EQ(bare.rng.state, 4242u);

  sim::gangs::objects_week::UpkeepSummary want;
  want.civilians_done = 1;
  want.replaced = 1;  // no house on the city
  want.not_implemented = {{0x19, 1}};
  for (bool listed : {false, true}) {
    SCOPED_TRACE(listed ? "lists_weekly" : "objects_week");
    auto w = entry_world(true);
    // The twin starts equal and is given the map and gang grids by hand. Equal summaries and
    // generators then show that the short entries pick the same map and grids from the world by
    // themselves.
    auto twin = entry_world(true);
    auto got = listed ? sim::gangs::objects_week::lists_weekly(w, rows) : sim::gangs::objects_week::objects_week(w);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, want);
    auto kit = sim::people::spawn::person_kit(twin);
    auto map = twin.place_map();
    auto same = listed ? sim::gangs::objects_week::lists_weekly_with(twin, rows, map, kit->gang_grids)
                       : sim::gangs::objects_week::objects_week_with(twin, map, kit->gang_grids);
    EXPECT_EQ(same, want);
    EXPECT_EQ(w.rng, twin.rng);
    // Without this, two generators that had never been used would also compare equal above.
    EXPECT_NE(w.rng.state, 4242u);
  }
}

}  // namespace
