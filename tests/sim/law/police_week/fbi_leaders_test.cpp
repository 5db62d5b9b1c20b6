#include "sim/law/police_week/fbi_leaders.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "sim/combat/gangster_die/heir.hpp"
#include "sim/law/police_week.hpp"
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

namespace walk {

struct Qz10 {
  bool was;
  explicit Qz10(bool on) : was(pw::fix_qz10()) { pw::set_fix_qz10(on); }
  ~Qz10() { pw::set_fix_qz10(was); }
};

// Three leaders; the one at `leaves` (if any) moves to the pool during his week.
std::vector<int> weeks(bool qz10, int leaves) {
  const Qz10 g(qz10);
  Builder b;
  const ObjId fbi = b.add(Class::T22);
  std::vector<ObjId> ls;
  for (int i = 0; i < 3; ++i) {
    ls.push_back(b.add(Class::T14));
    b.own(fbi, "type14", ls.back());
  }
  World w = b.world();
  std::vector<int> seen;
  pw::walk_leaders(w, fbi, [&](ObjId l) {
    const int i = static_cast<int>(std::find(ls.begin(), ls.end(), l) - ls.begin());
    seen.push_back(i);
    if (i == leaves) sim::combat::gangster_die::move_child(w, l, fbi, "type13");
  });
  return seen;
}

TEST(FbiLeaders, WalkWhenALeaderLeaves) {
  struct Case {
    bool qz10;
    int leaves;
    std::vector<int> seen;
  };
  for (const Case& c : {Case{false, -1, {0, 1, 2}}, Case{true, -1, {0, 1, 2}}, Case{false, 1, {0, 1}},
                        Case{true, 1, {0, 1, 2}}, Case{false, 0, {0, 1, 2}}, Case{true, 0, {0, 1, 2}},
                        Case{false, 2, {0, 1, 2}}})
    EXPECT_EQ(weeks(c.qz10, c.leaves), c.seen) << c.qz10 << " " << c.leaves;
}

TEST(FbiLeaders, OrdersQueueOnlyForLeaders) {
  Builder b;
  const ObjId leader = b.add(Class::T14), agent = b.add(Class::T13);
  World w = b.world();
  formats::save::objects::person::RouteHead h;
  h.f_10 = 33;
  for (const ObjId id : {leader, agent}) pw::leader_give_order(w, id, h);
  pw::leader_give_order(w, leader, {});
  const auto& lr = w.obj(leader).data.part<formats::save::objects::person::Type13>()->routes;
  ASSERT_EQ(lr.size(), 2u);
  EXPECT_EQ(lr[0].head.f_10, 33);
  EXPECT_TRUE(lr[0].steps.empty());
  EXPECT_EQ(lr[1].head.f_10, 0);
  EXPECT_TRUE(w.obj(agent).data.part<formats::save::objects::person::Type13>()->routes.empty());
}

using formats::save::objects::person::Type13;

Type13& agent_of(World& w, ObjId id) { return *w.obj_mut(id).data.part<Type13>(); }

TEST(FbiLeaders, BackToThePool) {
  for (const bool keep : {true, false}) {
    Builder b;
    const ObjId fbi = b.add(Class::T22), leader = b.add(Class::T14), other = b.add(Class::T14),
                car = b.add(Class::T14);
    b.own(fbi, "type14", leader);
    b.own(leader, "members", other);
    b.link(leader, "+0xBC", To{other});
    b.link(leader, "+0xB8", To{other});
    b.link(leader, "+0x40", To{other});
    World w = b.world();
    if (keep) {
      w.obj_mut(car).owner = sim::world::object::Owner{leader, "vehicle"};
      w.obj_mut(leader).children.push_back({"vehicle", {car}});
    }
    auto& a = agent_of(w, leader);
    a.f_70 = 7;
    a.f_71 = 8;
    a.f_73 = 9;
    a.bits_90 = {1, 2, 3};
    a.routes.resize(2);
    a.base.base.route.emplace();
    w.order_serial = 0xFFFE;
    pw::leader_to_pool(w, fbi, leader, keep);
    ASSERT_EQ(w.obj(fbi).child_list("type13").size(), 1u);
    const ObjId id = w.obj(fbi).child_list("type13")[0];
    EXPECT_NE(id, leader);
    EXPECT_EQ(w.obj(id).cls, Class::T13);
    EXPECT_TRUE(w.obj(fbi).child_list("type14").empty());
    const auto& n = agent_of(w, id);
    EXPECT_EQ(n.base.base.base.base.kind, 19);
    EXPECT_EQ(std::tuple(n.f_70, n.f_71, n.f_72, n.f_73), std::tuple(7, 0, 0, 9));
    EXPECT_EQ(n.bits_90, (std::array<std::uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(n.routes.size(), 2u);
    EXPECT_EQ(w.order_serial, 1);
    ASSERT_EQ(w.obj(id).links.size(), 1u);
    EXPECT_EQ(w.obj(id).links[0].field, "+0x40");
    EXPECT_FALSE(w.obj(car).owner);
    EXPECT_EQ(w.obj(leader).child_list("members").size(), 0u);
  }
}

TEST(FbiLeaders, NewLeader) {
  struct Case {
    Class pooled;
    bool made;
    std::uint64_t draws;
  };
  for (const Case& c : {Case{Class::T13, true, 1}, Case{Class::T14, false, 1}}) {
    for (const bool idle : {true, false}) {
      Builder b;
      const ObjId fbi = b.add(Class::T22), agent = b.add(c.pooled), boss = b.add(Class::T14);
      b.own(fbi, "type13", agent);
      b.link(agent, "+0x88", To{boss});
      b.link(agent, "route.1", To{boss});
      b.link(agent, "+0x40", To{boss});
      World w = b.world();
      auto& r = agent_of(w, agent).base.base.route.emplace();
      r.head.pos_14.x = -1;
      r.head.f_10 = idle ? 0 : 5;
      const auto made = pw::fbi_new_leader(w, fbi);
      EXPECT_EQ(w.rng.drawn, c.draws);
      ASSERT_EQ(made.has_value(), c.made);
      if (!made) continue;
      EXPECT_EQ(w.order_serial, 1);
      EXPECT_EQ(w.obj(*made).cls, Class::T14);
      EXPECT_TRUE(w.obj(fbi).child_list("type13").empty());
      EXPECT_TRUE(w.obj(fbi).child_list("type14").empty());
      const auto& n = agent_of(w, *made);
      EXPECT_EQ(n.base.base.base.base.kind, 20);
      EXPECT_EQ(n.base.base.route.has_value(), !idle);
      std::vector<std::string_view> fields;
      for (const auto& l : w.obj(*made).links) fields.push_back(l.field);
      const std::vector<std::string_view> want =
          idle ? std::vector<std::string_view>{"+0x40"} : std::vector<std::string_view>{"route.1", "+0x40"};
      EXPECT_EQ(fields, want);
    }
  }
  Builder b;
  const ObjId fbi = b.add(Class::T22);
  World w = b.world();
  EXPECT_FALSE(pw::fbi_new_leader(w, fbi));
  EXPECT_EQ(w.rng.drawn, 0u);
}

}  // namespace walk

}  // namespace
