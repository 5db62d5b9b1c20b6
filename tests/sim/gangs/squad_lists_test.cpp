#include "sim/gangs/squad_lists.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/plans/plans_fx.hpp"
#include "sim/gangs/remove_object.hpp"

namespace {

using namespace sim::gangs::squad_lists;
using Ids = std::vector<ObjId>;
using sim::world::object::ChildList;

// The small world: A's squad is hoods 0 and 1, B's hood 2; hood 3 in the pool.
struct Fx {
  plans_fx::Ids ids;
  plans_fx::World w = plans_fx::world(&ids);
  ObjId h(std::size_t i) const { return ids.hoods[i]; }
  Ids squad(ObjId lt) const {
    const auto l = w.obj(lt).child_list("hoods_a");
    return Ids(l.begin(), l.end());
  }
  void set_list(ObjId owner, std::string_view name, Ids ids_now) {
    auto& o = w.obj_mut(owner);
    for (auto& c : o.children)
      if (c.field == name) {
        c.ids = std::move(ids_now);
        return;
      }
    o.children.push_back(ChildList{name, std::move(ids_now)});
  }
  // A squad leader in A's "type1c" with hood `member` in its "hoods".
  ObjId gangster_with(ObjId member) {
    const ObjId g = w.add_object(plans_fx::Class::Gangster, plans_fx::ObjData(plans_fx::p::Type1C{}),
                                 plans_fx::Owner{ids.lt_a, "type1c"});
    set_list(g, "hoods", {h(3), member});
    return g;
  }
};

TEST(SquadLists, SnapshotInSlotAndListOrder) {
  Fx fx;
  // B moves to the gang's second list; a hood in the first list is no lieutenant.
  fx.set_list(fx.ids.gang, "t1f_a", {fx.h(3), fx.ids.lt_a});
  fx.set_list(fx.ids.gang, "t1f_b", {fx.ids.lt_b});
  const Snapshot s = snapshot(fx.w);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0], (std::pair{fx.ids.lt_a, Ids{fx.h(0), fx.h(1)}}));
  EXPECT_EQ(s[1], (std::pair{fx.ids.lt_b, Ids{fx.h(2)}}));
  sim::gangs::remove_object(fx.w, fx.ids.lt_b);
  EXPECT_EQ(snapshot(fx.w).size(), 1u);

  plans_fx::World empty = plans_fx::city_of(1, 1);
  EXPECT_TRUE(snapshot(empty).empty());
  restore(empty, snapshot(empty));
}

TEST(SquadLists, RestoreKeepsTheOldOrderOfTheLiveAndAppendsNewcomers) {
  struct Case {
    const char* name;
    bool remove_b;
  };
  for (Case c : {Case{"member still live", false}, Case{"member removed from the world", true}}) {
    SCOPED_TRACE(c.name);
    Fx fx;
    fx.set_list(fx.ids.lt_a, "hoods_a", {fx.h(0), fx.h(1), fx.h(2)});
    const int got = keep(fx.w, [&](plans_fx::World& w) {
      fx.set_list(fx.ids.lt_a, "hoods_a", {fx.h(0), fx.h(2), fx.h(3)});
      if (c.remove_b) sim::gangs::remove_object(w, fx.h(1));
      return 7;
    });
    EXPECT_EQ(got, 7);
    if (c.remove_b)
      EXPECT_EQ(fx.squad(fx.ids.lt_a), (Ids{fx.h(0), fx.h(2), fx.h(3)}));
    else
      EXPECT_EQ(fx.squad(fx.ids.lt_a), (Ids{fx.h(0), fx.h(1), fx.h(2), fx.h(3)}));
    EXPECT_EQ(fx.squad(fx.ids.lt_b), Ids{fx.h(2)});
  }
  // A reordered squad is put back in its order.
  Fx fx;
  keep(fx.w, [&](plans_fx::World&) { fx.set_list(fx.ids.lt_a, "hoods_a", {fx.h(1), fx.h(0)}); });
  EXPECT_EQ(fx.squad(fx.ids.lt_a), (Ids{fx.h(0), fx.h(1)}));
  // A lieutenant without a squad list keeps the members he was given.
  std::erase_if(fx.w.obj_mut(fx.ids.lt_b).children, [](const ChildList& l) { return l.field == "hoods_a"; });
  keep(fx.w, [&](plans_fx::World&) { fx.set_list(fx.ids.lt_b, "hoods_a", {fx.h(3)}); });
  EXPECT_EQ(fx.squad(fx.ids.lt_b), Ids{fx.h(3)});
  // A lieutenant who died in the operation keeps the list it left.
  keep(fx.w, [&](plans_fx::World& w) {
    fx.set_list(fx.ids.lt_b, "hoods_a", {});
    sim::gangs::remove_object(w, fx.ids.lt_b);
  });
  EXPECT_TRUE(fx.squad(fx.ids.lt_b).empty());
}

TEST(SquadLists, RemoveTakesEveryCopyFromTheSquadsThatHeldHim) {
  Fx fx;
  fx.set_list(fx.ids.lt_a, "hoods_a", {fx.h(0), fx.h(3), fx.h(1), fx.h(3)});
  fx.set_list(fx.ids.lt_a, "hoods", {fx.h(3)});
  remove(fx.w, fx.h(3));
  EXPECT_EQ(fx.squad(fx.ids.lt_a), (Ids{fx.h(0), fx.h(1)}));
  EXPECT_EQ(fx.w.obj(fx.ids.lt_a).child_list("hoods").size(), 1u);  // other lists stay
  EXPECT_EQ(fx.squad(fx.ids.lt_b), Ids{fx.h(2)});
}

TEST(SquadLists, MembershipsAndRemoveFromOneList) {
  Fx fx;
  const ObjId g = fx.gangster_with(fx.h(1));
  const auto m = memberships(fx.w, fx.h(1));
  EXPECT_EQ(m, (std::vector<Membership>{{"hoods_a", fx.ids.lt_a, 1}, {"hoods", g, 1}}));
  // A release that takes him out of both lists: only A's squad loses him.
  remove_from(fx.w, fx.h(1), {fx.ids.lt_a, "hoods_a"}, [&](plans_fx::World&) {
    fx.set_list(fx.ids.lt_a, "hoods_a", {fx.h(0)});
    fx.set_list(g, "hoods", {fx.h(3)});
  });
  EXPECT_EQ(fx.squad(fx.ids.lt_a), Ids{fx.h(0)});
  EXPECT_EQ(fx.w.obj(g).child_list("hoods").size(), 2u);
  EXPECT_EQ(fx.w.obj(g).child_list("hoods")[1], fx.h(1));
  // An owner that lost the list gets it back with him alone.
  std::erase_if(fx.w.obj_mut(g).children, [](const ChildList& l) { return l.field == "hoods"; });
  const auto again = memberships(fx.w, fx.h(1));
  EXPECT_TRUE(again.empty());
  put_back(fx.w, fx.h(1), m, {fx.ids.lt_a, "hoods_a"});
  EXPECT_EQ(fx.w.obj(g).child_list("hoods").size(), 1u);
  // A person the operation removed from the world is put back nowhere.
  fx.set_list(g, "hoods", {fx.h(1)});
  remove_from(fx.w, fx.h(1), {fx.ids.lt_a, "hoods_a"}, [&](plans_fx::World& w) {
    fx.set_list(g, "hoods", {});
    sim::gangs::remove_object(w, fx.h(1));
  });
  EXPECT_TRUE(fx.w.obj(g).child_list("hoods").empty());
}

}  // namespace
