#include "sim/plans/lt_squad.hpp"

#include <gtest/gtest.h>

#include "sim/plans/plans_fx.hpp"

namespace {

using namespace sim::plans::lt_squad;

// The small world: A's squad is hoods 0 and 1, B's hood 2; hood 3 in the pool.
struct Fx {
  plans_fx::Ids ids;
  plans_fx::World w = plans_fx::world(&ids);
  ObjId h(std::size_t i) const { return ids.hoods[i]; }
};

TEST(LtSquad, KeptMembers) {
  Fx fx;
  EXPECT_FALSE(kept(fx.w.objects, fx.ids.lt_a, fx.h(0)));  // his owner is the squad
  fx.w.obj_mut(fx.h(0)).owner.reset();
  EXPECT_TRUE(kept(fx.w.objects, fx.ids.lt_a, fx.h(0)));
  fx.w.obj_mut(fx.h(0)).owner = plans_fx::Owner{fx.ids.lt_a, "hoods"};
  EXPECT_TRUE(kept(fx.w.objects, fx.ids.lt_a, fx.h(0)));
  EXPECT_FALSE(kept(fx.w.objects, fx.ids.lt_a, fx.h(2)));
}

TEST(LtSquad, EntryWeekByTheGangLink) {
  Fx fx;
  using Record = sim::gangs::takings::MemberWeekRecord;
  Record record;
  fx.w.obj_mut(fx.h(0)).links.push_back({"+0x74", {0, 0, 0}, sim::world::object::To{fx.ids.gang}});
  fx.w.obj_mut(fx.h(0)).data.part<formats::save::objects::person::HoodBase>()->loyalty = 200;
  entry_week(fx.w, fx.ids.lt_a, fx.h(0), record);
  EXPECT_EQ(record[Record::MEMBER_WEEKS], 1u);
  // A null gang link takes the no-gang path, which needs the game's assets.
  fx.w.obj_mut(fx.h(1)).links.push_back({"+0x74", {0, 0, 0}, sim::world::object::Null{}});
  fx.w.obj_mut(fx.h(1)).owner.reset();
  entry_week(fx.w, fx.ids.lt_a, fx.h(1), record);
  EXPECT_EQ(record[Record::MEMBER_WEEKS], 1u);
  EXPECT_FALSE(fx.w.obj(fx.h(1)).owner);
}

}  // namespace
