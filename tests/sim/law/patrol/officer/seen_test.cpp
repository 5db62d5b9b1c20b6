/*
 * Gives one policeman links out of order and checks that his seen list is read by place and
 * rewritten whole, with the other field's link left alone.
 */
#include "sim/law/patrol/officer/seen.hpp"

#include <gtest/gtest.h>

#include "sim/lifecycle/fix_refs_fx.hpp"

namespace {

using namespace fix_fx;

TEST(Seen, TheFirstThreeResolvedEntriesByPlaceAndTheirReplacement) {
  Builder b;
  ObjId p = b.add(Class::Policeman, 1);
  b.link(p, "+0x2C", To{4}, {0, 3, 0});
  b.link(p, "+0x2C", Null{}, {0, 0, 0});
  b.link(p, "+0x48", To{9});
  b.link(p, "+0x2C", To{2}, {0, 1, 0});
  b.link(p, "+0x2C", To{5}, {0, 1, 0});
  b.link(p, "+0x2C", To{3}, {0, 2, 0});
  World w = b.world();
  auto s = sim::law::patrol::officer::seen(w, p);
  // Both entries at place 1 stay, in link order; 4 at place 3 would be fourth and is cut, and the
  // null is passed over.
  EXPECT_EQ(std::vector<ObjId>(s.list().begin(), s.list().end()), (std::vector<ObjId>{2, 5, 3}));
  std::vector<ObjId> now = {7, 8};
  sim::law::patrol::officer::set_seen(w, p, now);
  std::vector<Link> want = {Link{"+0x48", {0, 0, 0}, To{9}}, Link{"+0x2C", {0, 0, 0}, To{7}},
                            Link{"+0x2C", {0, 1, 0}, To{8}}};
  EXPECT_EQ(w.obj(p).links, want);
}

}  // namespace
