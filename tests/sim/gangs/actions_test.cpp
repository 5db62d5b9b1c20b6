#include "sim/gangs/actions.hpp"

#include <gtest/gtest.h>

#include "sim/lifecycle/fix_refs_fx.hpp"

namespace {

using namespace fix_fx;

TEST(Attach, MovesTheMemberOnceAndRecordsTheOwner) {
  Builder b;
  ObjId from = b.add(Class::Gang, 1), to = b.add(Class::Gang, 2), m = b.add(Class::Hood, 3);
  b.own(from, "t1c", m);
  World w = b.world();
  sim::gangs::actions::attach(w, m, to, "any");
  sim::gangs::actions::attach(w, m, to, "any");
  EXPECT_TRUE(list(w, from, "t1c").empty());
  EXPECT_EQ(list(w, to, "any"), std::vector<ObjId>{m});
  EXPECT_EQ(w.obj(m).owner, (Owner{to, "any"}));
}

TEST(ClearLinks, RemovesEveryLinkOfTheNames) {
  std::vector<Link> links = {Link{"+0x70", {}, Null{}}, Link{"+0x9C", {1, 0, 0}, Null{}}, Link{"+0x70", {}, To{3}},
                             Link{"items", {}, Null{}}};
  sim::gangs::actions::clear_links(links, {"+0x70", "items"});
  EXPECT_EQ(links, (std::vector<Link>{Link{"+0x9C", {1, 0, 0}, Null{}}}));
}

}  // namespace
