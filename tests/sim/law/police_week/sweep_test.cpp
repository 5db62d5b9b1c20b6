#include "sim/law/police_week/sweep.hpp"

#include <gtest/gtest.h>

#include "sim/lifecycle/fix_refs_fx.hpp"

namespace {

using namespace fix_fx;
namespace pw = sim::law::police_week;

// A free list with a person listed twice, with or without one owned by
// another object in the middle (each call on him takes him again), a second
// list of the same name holding copies, and a squad that already lists one
// of them.
struct FreeList {
  Builder b;
  ObjId police = b.add(Class::PoliceHead, 1);
  ObjId squad = b.add(Class::PoliceSquad, 2);
  ObjId other = b.add(Class::PoliceSquad, 3);
  ObjId a = b.add(Class::Policeman, 4), c = b.add(Class::Policeman, 5), x = b.add(Class::Policeman, 6);
  ObjId d = b.add(Class::Policeman, 7), e = b.add(Class::Policeman, 8), f = b.add(Class::Policeman, 9);

  explicit FreeList(bool foreign) {
    for (const ObjId id : {a, c}) b.own(police, "type11", id);
    b[police].children[0].ids.push_back(a);
    if (foreign) {
      b[police].children[0].ids.push_back(x);
      b.own(other, "members", x);
    }
    for (const ObjId id : {d, e, f}) b.own(police, "type11", id);
    b[police].children.push_back(sim::world::object::ChildList{"type11", {e, c}});
    b.own(squad, "members", f);
    b.own(police, "type11", f);
    b.link(d, "+0x88", To{other});
  }
};

// Taking people in one pass leaves the world as the calls on the list's
// front one by one do, for every count up to past the list's end.
TEST(AttachFromFree, AsOneCallAFront) {
  for (const bool foreign : {false, true}) {
    SCOPED_TRACE(foreign ? "one owned elsewhere" : "all owned by the list");
    for (std::uint32_t count = 0; count <= 9; ++count) {
      FreeList fx(foreign);
      World one = fx.b.world();
      World each = fx.b.world();
      const std::uint32_t made = pw::attach_from_free(one, fx.police, fx.squad, count);
      std::uint32_t want = 0;
      for (; want < count; ++want) {
        const auto free_list = each.obj(fx.police).child_list("type11");
        if (free_list.empty()) break;
        pw::attach_member(each, fx.squad, free_list.front());
      }
      EXPECT_EQ(made, want) << count;
      for (ObjId id = 0; id < each.objects.size(); ++id) EXPECT_EQ(one.obj(id), each.obj(id)) << count << " " << id;
    }
  }
}

}  // namespace
