// A squad leader's target and case are the links the load gives a police
// squad and an FBI leader from their saved records.
#include "sim/law/force_links.hpp"

#include <gtest/gtest.h>

#include "sim/lifecycle/build/builder.hpp"

namespace {

using namespace sim::world::object;
using sim::lifecycle::build::Builder;
namespace fl = sim::law::force_links;
namespace rf = formats::save::refs;
namespace rec = formats::save::objects::person;

TEST(ForceLinks, TargetAndCaseAreTheLoadedLeaderLinks) {
  struct Case {
    const char* name;
    bool fbi;
    Lookup case_lookup;
  };
  for (const Case c : {Case{"police squad", false, Lookup::EventOf21}, Case{"FBI leader", true, Lookup::EventOf22}}) {
    SCOPED_TRACE(c.name);
    rf::Type12Refs refs;
    refs.f_a = 8;  // the target, by game id
    refs.f_b = 9;  // the case, by event number
    Builder b;
    if (c.fbi)
      b.t14(rec::Type14{}, &refs, std::nullopt);
    else
      b.t12(rec::Type12{}, &refs, std::nullopt);
    const auto objects = std::move(b).into_objects();
    ASSERT_FALSE(objects.empty());
    const Object& leader = objects[0];
    EXPECT_EQ(fl::target_link(leader, c.fbi), Ref(Unresolved{8, Lookup::ById}));
    EXPECT_EQ(fl::case_link(leader, c.fbi), Ref(Unresolved{9, c.case_lookup}));
    // The other force's names read something else on this leader.
    EXPECT_NE(fl::target_link(leader, !c.fbi), fl::target_link(leader, c.fbi));
    EXPECT_NE(fl::case_link(leader, !c.fbi), fl::case_link(leader, c.fbi));
  }
}

}  // namespace
