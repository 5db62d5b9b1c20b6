/*
 * Runs a person's position setter over a table of cases, each in a fresh small city, and checks
 * three effects together: the stored position, the street kind and the tile's people list. A
 * rejected move must leave the start position, while a retired person still moves but joins no
 * list.
 */
#include "sim/map/person_place.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "sim/support/city_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::world::object;
namespace o = formats::save::objects;

// The 16-bit casts come before widening so that a negative coordinate stays in its own field: x =
// -1 gives 0xFFFF in the low bits instead of setting every bit above.
std::uint64_t packed(std::int16_t x, std::int16_t y, std::uint8_t fx, std::uint8_t fy) {
  return std::uint64_t{static_cast<std::uint16_t>(x)} | std::uint64_t{static_cast<std::uint16_t>(y)} << 16 |
         std::uint64_t{fx} << 32 | std::uint64_t{fy} << 40;
}

TEST(PersonSetPos, OnTheMapOffItAndRetiredPeople) {
  struct Case {
    const char* name;
    Class cls;
    std::uint8_t life;
    std::int16_t x, y;
    o::Pos pos;
    std::uint8_t street_kind;
    bool listed;
  };
  const o::Pos start{1, 1, 0, 0};
  const Case cases[] = {
      {"street tile", Class::Civilian, 0, 3, 4, {3, 4, 10, 20}, 0, true},
      {"building tile", Class::DockPerson, 0, 7, 2, {7, 2, 10, 20}, 41, true},
      {"off the map", Class::Civilian, 0, -1, 4, start, 54, false},
      {"beyond the map", Class::Civilian, 0, 10, 4, start, 54, false},
      {"retired keeps his street kind", Class::Civilian, 3, 3, 4, {3, 4, 10, 20}, 99, false},
      {"not a person class", Class::Actor, 0, 3, 4, start, 99, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Two blocks of five tiles give columns 0 to 9, so x = 10 is the first one past the edge.
    auto w = city_fx::city_of(2, 2);
    city_fx::tile(w, 7, 2).kind = 3;
    auto p = world_fx::obj(c.cls, 5);
    auto& a = *p.data.actor();
    a.base.pos = start;
    a.bits_24b = c.life;
    // 99 is a marker: finding it afterwards shows that the call left the street kind unwritten.
    if (auto* civ = p.data.civilian()) civ->street_kind = 99;
    // The plain object takes id 0, which puts the person at id 1, used below.
    w.objects = sim::world::object_store::ObjectStore({world_fx::obj(Class::Plain), p});
    auto map = w.place_map();
    sim::map::person_place::person_set_pos(w, map, 1, packed(c.x, c.y, 10, 20));
    EXPECT_EQ(w.obj(1).data.actor()->base.pos, c.pos);
    if (const auto* civ = w.obj(1).data.civilian()) { EXPECT_EQ(civ->street_kind, c.street_kind); }
    // Looks up the expected position, not the requested one, so the off-map rows read the start
    // tile (1, 1) rather than an invalid index.
    const auto on_tile = w.tile_people.at(c.pos.x, c.pos.y);
    EXPECT_EQ(std::find(on_tile.begin(), on_tile.end(), ObjId{1}) != on_tile.end(), c.listed);
  }
}

}  // namespace
