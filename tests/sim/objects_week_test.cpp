/*
 * Checks the weekly update of civilians and the reset that hoods get before it. The civilian tests
 * fill a record with values that differ from the expected ones, run civilian_week on a small
 * street map with a seeded generator, and compare home, position, attitudes and route. The hood
 * test puts an object in a small world and runs hood_week_before on its index. Fields next to the
 * ones being reset are checked too, so a reset that reaches too far also fails.
 */
#include "sim/objects_week.hpp"

#include <gtest/gtest.h>

#include "path/street_city.hpp"
#include "path/street_fx.hpp"
#include "sim/map.hpp"
#include "sim/person/init.hpp"
#include "sim/person/person_fx.hpp"
#include "sim/rng.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace rec = formats::save::objects::person;
using sim::rng::GameRng;

// The update must clear the fields holding 7 and elements 8 and 9 of bits_64, so they start
// non-zero. Element 7 gets the same 5 but has to survive. A home of -1 is stored as 65535 by the
// cast.
rec::Civilian civilian_at(std::int16_t hx, std::int16_t hy, std::uint8_t life = 0) {
  rec::Civilian c;
  auto& a = c.base.base;
  a.f_3e = static_cast<std::uint16_t>(hx);
  a.f_3f = static_cast<std::uint16_t>(hy);
  a.bits_24b = life;
  a.base.pos = {3, 4, 10, 11};
  a.base.f_0e = a.base.f_10 = a.base.f_0f = 7;
  c.street_kind = 99;
  c.bits_64[8] = c.bits_64[9] = c.bits_64[7] = 5;
  return c;
}

TEST(CivilianWeek, HomeTestAndTheSearchForANewHome) {
  auto city = street_fx::street_city();
  auto homes = city;  // one kind-9 house with a door
  homes.tile_mut(11, 6).tile->kind = 9;
  // The search for a home goes by tile kind, so the index is rebuilt after the tile has been
  // changed to kind 9.
  homes.index_kinds();
  struct Case {
    const char* name;
    const sim::map::Map* map;
    std::int16_t hx, hy;
    std::uint8_t life;
    int result;
    std::pair<std::uint16_t, std::uint16_t> home;
    formats::save::objects::Pos pos;
    std::uint8_t street_kind;
  };
  // The result is 1 when the old home cannot be entered, even if no other is found. In that case
  // the home keeps only its low bytes, so -1 becomes 255, and the position stays. A non-zero life
  // still gets a new home, but position and street_kind are left alone and life returns to 0.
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
    EXPECT_EQ(sim::objects_week::civilian_week(c, *k.map, areas, g), k.result);
    const auto& a = c.base.base;
    EXPECT_EQ(std::make_pair(a.f_3e.v, a.f_3f.v), k.home);
    EXPECT_EQ(a.base.pos, k.pos);
    EXPECT_EQ(c.street_kind, k.street_kind);
    EXPECT_EQ(a.bits_24b, 0);
    EXPECT_EQ(a.base.f_0e + a.base.f_10 + a.base.f_0f, 0);
    EXPECT_EQ(c.bits_64[8] + c.bits_64[9], 0);
    EXPECT_EQ(c.bits_64[7], 5);
    // The draws: the door scan of an enterable home, or the search.
    GameRng r{777};
    sim::behaviour::MapStreets streets(*k.map);
    bool in = sim::behaviour::building_enterable(r, streets, k.hx, k.hy);
    if (!in) sim::person::place_random(*k.map, false, 9, r);
    EXPECT_EQ(g, r);
  }
}

TEST(CivilianWeek, AttitudesDriftAQuarterOfTheWayOverTheUsedColumns) {
  auto city = street_fx::street_city();
  auto c = civilian_at(6, 6);
  auto& a = c.base.base;
  a.base.pos = {6, 6, 0, 0};
  for (std::size_t i = 0; i < 8; ++i) {
    a.hostility[i] = 100;
    a.fear[i] = 20;
  }
  // Columns 5 to 7 are to be left out. By the formula below, their zeros would give a target of
  // 180 + 20 = 200 and a step of 50, so a result of 0 shows that they were not computed.
  a.hostility[5] = a.hostility[6] = a.hostility[7] = a.fear[5] = a.fear[6] = a.fear[7] = 0;
  a.attitude[4] = 0;
  person_fx::Areas areas;
  areas.in = {true, false, false, false};
  GameRng g{1};
  sim::objects_week::civilian_week(c, city, areas, g);
  // T = 100 + 180 + A - 20 (mod 256): 4 inside the area, 24 outside.
  EXPECT_EQ(a.attitude.v, (std::array<std::uint8_t, 8>{1, 6, 6, 6, 6, 0, 0, 0}));
  EXPECT_EQ(areas.asked.front(), (std::pair<std::int16_t, std::int16_t>{6, 6}));

  // The new city's target of 0: 1 to 3 stay, 4 becomes 3.
  auto n = civilian_at(6, 6);
  n.base.base.attitude.v = {1, 2, 3, 4, 200, 0, 0, 0};
  GameRng h{1};
  // A step is a quarter of the distance, cut toward zero: from 3 it is -3 / 4 = 0, from 4 it is
  // -1, and from 200 it is -50, giving 150.
  sim::objects_week::civilian_week_with(n, city, h, sim::objects_week::new_city_target());
  EXPECT_EQ(n.base.base.attitude.v, (std::array<std::uint8_t, 8>{1, 2, 3, 3, 150, 0, 0, 0}));
}

// The route itself remains and only its steps go. For kind 0x10 the second byte turns from 0xF1
// into 0x8D, which clears bits 4 to 6 and sets bits 2 and 3; kind 0x18 keeps the byte.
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
    sim::objects_week::civilian_week(c, city, areas, g);
    ASSERT_TRUE(c.base.route);
    EXPECT_TRUE(c.base.route->steps.empty());
    EXPECT_EQ(c.base.route->head.bits_0c[1], kind == 0x10 ? 0x8D : 0xF1);
    EXPECT_EQ(c.base.route->head.bits_0c[0], 0x55);
  }
}

TEST(HoodWeekBefore, ResetsTheHoodsOwnFields) {
  using namespace sim::world::object;
  struct Case {
    std::uint8_t bits_a0, after;
  };
  // The top three bits of bits_a0 count up by one each time, so 0x10 becomes 0x30. At 7 the count
  // wraps to 0 and bit 0 is cleared as well: 0xE5 becomes 4 and 0xFF becomes 0x1E.
  for (auto k : {Case{0x10, 0x30}, Case{0xDF, 0xFF}, Case{0xE0, 0}, Case{0xE5, 4}, Case{0xFF, 0x1E}}) {
    SCOPED_TRACE(int(k.bits_a0));
    auto o = world_fx::obj(Class::Hood, 5);
    o.links = {world_fx::link("+0x2C", Ref{}), world_fx::link("+0x70", Ref{}), world_fx::link("+0x2C", Ref{})};
    auto* h = o.data.part<rec::HoodBase>();
    h->bits_a0 = k.bits_a0;
    h->flags = 0xFFFFFFFF;
    h->routes.resize(2);
    h->base.base.route.emplace();
    h->base.seen_by_gang.v = {1, 2, 3, 4, 5, 6, 7, 8};
    auto w = world_fx::world_of({world_fx::obj(Class::Plain), o});
    sim::objects_week::hood_week_before(w, 1);
    const auto* got = w.obj(1).data.part<rec::HoodBase>();
    EXPECT_EQ(got->bits_a0, k.after);
    // Starting from all ones, the result shows exactly which flags are cleared: bits 5, 18 and 23.
    EXPECT_EQ(got->flags, 0xFF7BFFDFu);
    EXPECT_TRUE(got->routes.empty());
    EXPECT_FALSE(got->base.base.route);
    EXPECT_EQ(got->base.seen_by_gang, formats::save::objects::GangBytes{});
    // Both "+0x2C" links go, wherever they stand in the list, and the "+0x70" link between them
    // stays.
    EXPECT_EQ(w.obj(1).links, (std::vector<Link>{world_fx::link("+0x70", Ref{})}));
  }
  // Other classes only lose their "+0x2C" links.
  auto c = world_fx::obj(Class::T19, 6);
  c.links = {world_fx::link("+0x2C", Ref{})};
  // This route must survive, unlike the hood's, which is removed altogether.
  c.data.civilian()->base.route.emplace();
  auto w = world_fx::world_of({world_fx::obj(Class::Plain), c});
  sim::objects_week::hood_week_before(w, 1);
  EXPECT_TRUE(w.obj(1).links.empty());
  EXPECT_TRUE(w.obj(1).data.civilian()->base.route);
}

}  // namespace
