#include "sim/orders/squad_enter.hpp"

#include <gtest/gtest.h>

#include "sim/map/path/street_city.hpp"
#include "sim/support/city_fx.hpp"
#include "squad_fx.hpp"

namespace {

using namespace sim::orders::squad_enter;
using namespace squad_fx;

// The squad fixture on a 2 x 2-block city: houses of kind byte 5 inside
// the blocks, kind byte 0 on the street rings; block 0's cell (1, 1) is
// controlled by the lieutenant.
struct Alarms : Fx {
  sim::world::map::Map map = street_fx::street_city({2, 2, -1, {}});
  CallSwap<decltype(Calls::alarm_tile_mode)> real{&Calls::alarm_tile_mode, &alarm_tile_mode};
  Alarms() {
    w.game.city = city_fx::city_of(2, 2, 1, formats::save::city::body::Kind1{}).game.city;
    for (std::uint32_t y = 0; y < 10; ++y)
      for (std::uint32_t x = 0; x < 10; ++x) {
        const bool ring = x % 5 == 0 || x % 5 == 4 || y % 5 == 0 || y % 5 == 4;
        city_fx::tile(w, x, y).base.b_7 = ring ? 0 : 5;
      }
    w.tile_links.push_link({0, 6, To{LT}, {}});
    for (ObjId id : {0u, 1u, 2u, 3u, 4u}) w.obj_mut(id).data.entity()->f_11 = id == 0 ? 0x1C : id == 4 ? 0x1F : 0x1D;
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
    Alarms f;
    f.w.tile_people.join(1, c.x, c.y);
    alarm_tile_mode(f.w, f.run, LEADER, c.x, c.y, 11, c.mode, false);
    const auto& links = f.w.obj(1).links;
    const bool told = std::any_of(links.begin(), links.end(), [](const Link& l) { return l.field == "+0x48"; });
    EXPECT_EQ(told, c.member_told) << c.x << "," << c.y << " mode " << int(c.mode);
    if (told) EXPECT_EQ(f.w.obj(1).data.actor()->f_4c, 11);
  }
}

TEST(Alarms, SquadGangstersGetPendingMessagesAndTheSourceIsSkipped) {
  Alarms f;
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
  Alarms f;
  f.run.tables.map = &f.map;
  alarm_tile_mode(f.w, f.run, LEADER, 1, 1, 11, BUILDING, false);
  EXPECT_EQ(f.pending(LT), 1u);
  alarm_tile_mode(f.w, f.run, LEADER, 0, 0, 11, STREET, false);  // a street alarm never adds the controller
  EXPECT_EQ(f.pending(LT), 1u);
}

TEST(Alarms, AreaReachesEveryTileOfTheSquare) {
  Alarms f;
  for (std::int16_t x = 0; x < 3; ++x)
    for (std::int16_t y = 0; y < 3; ++y) f.w.tile_people.join(static_cast<ObjId>(1 + (x + y) % 3), x, y);
  alarm_area(f.w, f.run, LEADER, sim::world::Pos::at(1, 1, 0, 0), 1, STREET | BUILDING, 9);
  for (ObjId id : {1u, 2u, 3u}) EXPECT_EQ(f.w.obj(id).data.actor()->f_4c, 9) << id;
}

}  // namespace
