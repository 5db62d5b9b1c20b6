#include "sim/people/hood_fix_refs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/world/world_fx.hpp"
#include "base/text.hpp"
#include "sim/world/world.hpp"

namespace {

using sim::world::object::Class;

std::vector<std::string>& repair_log() {
  thread_local std::vector<std::string> log;
  return log;
}

// The gangster's own repairs come first, then each live member's, counted
// into one report.
TEST(GangsterTickFix, OwnLinksThenLiveMembers) {
  using sim::lifecycle::fix_refs_people::PersonFixCounts;
  namespace hf = sim::people::hood_fix_refs;
  auto w = world_fx::world_of({world_fx::obj(Class::Gangster, 1), world_fx::obj(Class::Hood, 2),
                               world_fx::obj(Class::Hood, 3), world_fx::obj(Class::Hood, 4)});
  w.obj_mut(0).children.push_back({"hoods", {1, 2, 9, 3}});  // 9 lies outside the store
  w.dead.insert(2);
  repair_log().clear();
  hf::Repairs r;
  r.hoodbase_fix = [](sim::world::World&, sim::world::object::ObjId id, PersonFixCounts& c) {
    repair_log().push_back(base::cat("hoodbase ", id));
    ++c.visited;
  };
  r.fix_follow_replaced = [](sim::world::World&, sim::world::object::ObjId id, std::string_view link,
                             PersonFixCounts& c) {
    repair_log().push_back(base::cat("follow ", id, " ", link));
    ++c.links_moved;
  };
  r.slot54 = [](sim::world::World&, sim::world::object::ObjId id, PersonFixCounts& c) {
    repair_log().push_back(base::cat("slot54 ", id));
    ++c.visited;
  };
  const auto counts = hf::gangster_tick_fix_with(w, 0, r);
  EXPECT_EQ(repair_log(), (std::vector<std::string>{"hoodbase 0", "follow 0 +0xC0", "follow 0 +0xBC", "slot54 1",
                                                    "slot54 3"}));
  EXPECT_EQ(counts.visited, 3u);
  EXPECT_EQ(counts.links_moved, 2u);
}

}  // namespace
