#include <gtest/gtest.h>

#include <algorithm>

#include "sim/combat/arrest_marker.hpp"
#include "sim/combat/support/bomb_fx.hpp"

namespace {

using bomb_fx::ObjId;

TEST(Bomb, TwentyKilledAtOnceFallAndAreReported) {
  bomb_fx::Fx fx;
  // A squad leader of another gang at (22, 25), within five tiles of every
  // victim: each death's alarm reaches him once.
  auto o = world_fx::person(bomb_fx::Class::Gangster, 22, 25);
  o.data.entity()->kind = o.data.entity()->action = 0x1C;
  const ObjId witness = fx.w.add_object(bomb_fx::Class::Gangster, o.data);
  fx.w.tile_people.join(witness, 22, 25);
  const int slides = fx.bomb();
  std::vector<std::pair<ObjId, std::uint8_t>> alarms;
  for (const ObjId id : fx.victims) alarms.emplace_back(id, 21);
  EXPECT_EQ(fx.t.markers.gangster_msgs[witness], alarms);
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
