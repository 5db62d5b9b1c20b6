#include <gtest/gtest.h>

#include <algorithm>

#include "sim/combat/support/bomb_fx.hpp"
#include "sim/orders/squad/squad_enter.hpp"

namespace {

using bomb_fx::ObjId;
using sim::orders::squad::Alarms;

thread_local int alarms = 0;

TEST(Bomb, TwentyKilledAtOnceFallAndAreReported) {
  base::TableSwap<Alarms, decltype(Alarms::alarm_tile_mode)> count{
      &Alarms::alarm_tile_mode,
      +[](sim::world::World&, sim::people::PeopleRun&, ObjId, std::int16_t, std::int16_t, std::uint8_t, std::uint8_t,
          bool) { ++alarms; }};
  alarms = 0;
  bomb_fx::Fx fx;
  const int slides = fx.bomb();
  EXPECT_EQ(alarms, 20 * 121);
  EXPECT_LT(slides, static_cast<int>(bomb_fx::VICTIMS) * bomb_fx::MAX_SLIDES);
  for (const ObjId id : fx.victims) {
    EXPECT_EQ(fx.w.obj(id).data.actor()->bits_24b, 2) << id;
    EXPECT_FALSE(fx.w.obj(id).link("+0xBC")) << id;
  }
  const ObjId squad = fx.victims.front() - 1;
  EXPECT_TRUE(fx.w.obj(squad).child_list("hoods").empty());
  // One death entry for each, by his game id.
  const auto& entries = fx.w.game.report.entries;
  for (const ObjId id : fx.victims) {
    const auto gid = fx.w.obj(id).data.actor()->game_id;
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [&](const auto& e) { return e.kind == 1 && e.v_04 == gid; }),
              1)
        << id;
  }
}

}  // namespace
