/*
 * Checks how a policeman or an existing squad is replaced by a new area patrol squad, how a
 * civilian is merely moved to the patrol list, and how counters are packed into a record. Each
 * table case builds a small world, puts one candidate in the police pool, gives him links and old
 * routes, and runs the setup on a 4 by 3 map. A returned id that differs from the candidate's
 * means a new squad stands in for him; the same id means he was moved.
 */
#include "sim/law/police_week/area.hpp"

#include <gtest/gtest.h>

#include "formats/save/objects/heads.hpp"
#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/map.hpp"

namespace {

using namespace fix_fx;
namespace pw = sim::law::police_week;
namespace o = formats::save::objects;
namespace p = formats::save::objects::person;

o::BitGrid cell_grid() { return {4, 3, o::GridBytes(std::vector<std::uint8_t>{0xF0, 0})}; }

TEST(AreaPatrolSetUp, PolicemenBecomeSquadsOthersAreMoved) {
  struct Case {
    const char* name;
    Class cls;
    bool on_building;
    bool start;
    std::uint8_t life;
    bool new_squad, listed;
  };
  for (const Case c : {Case{"policeman in a building", Class::Policeman, true, false, 0, true, true},
                       Case{"policeman in the street", Class::Policeman, false, false, 0, true, false},
                       Case{"retired policeman in a building", Class::Policeman, true, false, 3, true, false},
                       Case{"squad with a start", Class::PoliceSquad, true, true, 0, true, true},
                       Case{"civilian", Class::Civilian, true, false, 0, false, false}}) {
    Builder b;
    const ObjId police = b.add(Class::PoliceHead, 1);
    const ObjId cop = b.add(c.cls, 2, c.life);
    const ObjId other = b.add(Class::Civilian, 3);
    b.own(police, "type11", cop);
    // The links show what survives: a new squad carries over just "+0x8C", while a moved civilian
    // loses just "+0x88".
    for (const std::string_view name : {"+0x88", "route.step", "routes_78.step", "+0x8C"})
      b.link(cop, name, To{other});
    if (auto* pp = b[cop].data.part<p::Person>()) {
      // One current route and two queued ones take the numbers 100 to 102, so the patrol's head is
      // built from 103 and the counter ends at 105. The civilian case uses two numbers and ends at
      // 102.
      pp->route = p::Route{};
      if (auto* r = b[cop].data.get<Class::Policeman>()) r->routes.resize(2);
      if (auto* s = b[cop].data.get<Class::PoliceSquad>()) s->base.routes.resize(2);
    }
    World w = b.world();
    const World city = city_fx::city_of(4, 3);
    w.game.city = city.game.city;
    // Emptied so that the listed_at check below sees only what this call enters.
    w.tile_people = {};
    w.order_serial = 100;  // a person's three routes, then the patrol's two
    auto map = w.place_map();
    map.tiles[0].kind = 0;  // a street at (0, 0), a building at (1, 0)
    map.tiles[1].kind = 5;
    const std::int16_t x = c.on_building ? 1 : 0, y = 0;
    w.obj_mut(cop).data.actor()->base.pos = {x, y, 48, 48};
    const std::optional<sim::world::Pos> start =
        c.start ? std::optional(sim::world::Pos::centre(0, 0)) : std::nullopt;

    const ObjId s = pw::area_patrol_set_up(w, police, cop, cell_grid(), start, map);
    const bool person = c.cls != Class::Civilian;
    EXPECT_EQ(w.order_serial, person ? 105 : 102) << c.name;
    EXPECT_EQ(s != cop, c.new_squad) << c.name;
    EXPECT_EQ(w.obj(s).owner, (Owner{police, "type12.1"})) << c.name;
    std::vector<std::string_view> names;
    for (const auto& l : w.obj(s).links) names.push_back(l.field);
    if (person) {
      EXPECT_EQ(names, (std::vector<std::string_view>{"+0x8C"})) << c.name;
      // The candidate's old object ends in state 3 even when he was a squad already: it is
      // replaced, not reused.
      EXPECT_EQ(w.obj(cop).data.actor()->bits_24b & 7, 3) << c.name;
      const auto& squad = *w.obj(s).data.get<Class::PoliceSquad>();
      ASSERT_EQ(squad.base.routes.size(), 1u) << c.name;
      EXPECT_FALSE(squad.base.base.base.route) << c.name;
      EXPECT_EQ(squad.base.routes[0].head, pw::area_route_head(cell_grid(), 103)) << c.name;
      EXPECT_TRUE(w.obj(s).child_list("members").empty());
      EXPECT_EQ(w.tile_people.listed_at.has(s), c.listed) << c.name;
      // A given start overrides where the candidate stood: the squad case begins on the building
      // at (1, 0) and ends at (0, 0).
      const o::Pos at = c.start ? o::Pos{0, 0, 48, 48} : o::Pos{x, y, 48, 48};
      EXPECT_EQ(w.obj(s).data.actor()->base.pos, at) << c.name;
    } else {
      EXPECT_EQ(names, (std::vector<std::string_view>{"route.step", "routes_78.step", "+0x8C"})) << c.name;
      EXPECT_TRUE(w.obj(police).child_list("type11").empty());
    }
  }
  const auto head = pw::area_route_head(cell_grid(), 0xFFFF);
  EXPECT_EQ(head.g_79d59c, 1);
  EXPECT_EQ(head.order_type, pw::AREA_ROUTE_KIND);
  EXPECT_EQ(head.pos_14, (o::Pos{-1, -1, 48, 48}));
  EXPECT_EQ(head.setup_kind, 13);
  EXPECT_EQ(head.f_49, 1);
}

TEST(WriteAreaCounters, AtMostEightLittleEndian) {
  const std::vector<std::uint32_t> counters = {1, 0x01020304, 3, 4, 5, 6, 7, 8, 9};
  // Nine counters are offered but eight slots exist, so the count of 9 is capped. Slots past the
  // count must keep their 0xEE filling.
  for (const std::size_t count : {std::size_t{0}, std::size_t{2}, std::size_t{9}}) {
    p::Type21 r;
    r.wanted_totals.v.fill(0xEE);
    pw::write_area_counters(r, counters, count);
    for (std::size_t i = 0; i < 8; ++i) {
      // The top byte is widened before its shift because a uint8_t promotes to int, where 0xEE <<
      // 24 does not fit.
      const std::uint32_t got = r.wanted_totals.v[4 * i] | r.wanted_totals.v[4 * i + 1] << 8 | r.wanted_totals.v[4 * i + 2] << 16 |
                                std::uint32_t{r.wanted_totals.v[4 * i + 3]} << 24;
      EXPECT_EQ(got, i < count ? counters[i] : 0xEEEEEEEEu) << count << " " << i;
    }
  }
}

}  // namespace
