#include "sim/law/police_week/fbi_leaders.hpp"

#include <gtest/gtest.h>

#include "sim/lifecycle/fix_refs_fx.hpp"

namespace {

using namespace fix_fx;
namespace pw = sim::law::police_week;

TEST(FbiProcessing, OfficersCoolDown) {
  struct Case {
    std::uint32_t before, after;
  };
  for (const Case& c : {Case{0x11, 0xA10}, Case{0x01, 0x10}, Case{0x10, 0}, Case{0x300, 0x200}, Case{0x12, 0x20},
                        Case{0xF000F8, 0xA00080}, Case{0x5A00, 0x4900}})
    EXPECT_EQ(pw::cool_down(c.before), c.after) << std::hex << c.before;
}

TEST(FbiProcessing, LeadersMembersAgentsAndTheGangCounts) {
  Builder b;
  const ObjId fbi = b.add(Class::T22), leader = b.add(Class::T14), member = b.add(Class::T13),
              agent = b.add(Class::T13), cop = b.add(Class::T11);
  b.own(fbi, "type14", leader);
  b.own(leader, "members", member);
  b.own(fbi, "type13", agent);
  b.own(fbi, "type13", cop);
  World w = b.world();
  EXPECT_FALSE(pw::fbi_week_processing(w));
  EXPECT_FALSE(pw::clear_leader_orders(w));
  w.lists.t22 = fbi;
  for (const ObjId id : {leader, member, agent})
    w.obj_mut(id).data.part<formats::save::objects::person::Type13>()->bits_90 = {0x11, 0x03, 0};
  w.obj_mut(cop).data.get<Class::T11>()->bits_90 = 0x11;
  auto& r = *w.obj_mut(fbi).data.get<Class::T22>();
  r.f_15e[0] = 2;
  r.f_162[0] = 3;
  r.f_166[1] = 4;
  r.f_162[1] = 1;
  EXPECT_TRUE(pw::fbi_week_processing(w));
  for (const ObjId id : {leader, member, agent})
    EXPECT_EQ(w.obj(id).data.part<formats::save::objects::person::Type13>()->bits_90,
              (std::array<std::uint8_t, 3>{0x10, 0x0A, 0}))
        << id;
  EXPECT_EQ(w.obj(cop).data.get<Class::T11>()->bits_90, 0x10);  // its counters are not kept
  const auto& after = *w.obj(fbi).data.get<Class::T22>();
  EXPECT_EQ(after.f_166[0], 5);
  EXPECT_EQ(after.f_166[1], 3);
  EXPECT_EQ(after.f_15e[0], 3);
  EXPECT_EQ(after.f_15e[1], 1);
  EXPECT_EQ(after.f_162[0], 0);
  EXPECT_TRUE(pw::clear_leader_orders(w));
}

}  // namespace
