/*
 * Checks the cleaning steps that work on single objects and on the world's event texts: clearing
 * orders, letting go of cars, dropping the current route and pruning texts. Routes and the links
 * that point into them are stored apart, so the tests compare both after a call; a route that is
 * moved or dropped must take its links with it.
 */
#include "sim/law/police_week/cleanup.hpp"

#include <gtest/gtest.h>

#include "base/text.hpp"
#include "sim/lifecycle/fix_refs_fx.hpp"

namespace {

using namespace fix_fx;
namespace pw = sim::law::police_week;
namespace p = formats::save::objects::person;

// The flags go in low byte first, so a pair {0xFF, 0x83} reads back as 0x83FF.
p::Route route(std::uint8_t kind, std::uint16_t flags, std::size_t steps) {
  p::Route r;
  r.head.order_type = kind;
  r.head.bits_0c = {static_cast<std::uint8_t>(flags), static_cast<std::uint8_t>(flags >> 8)};
  r.steps.resize(steps);
  return r;
}

// Gives each link as its field name and first index, which is enough to see a queued route's links
// being renamed and renumbered.
std::vector<std::string> fields(const World& w, ObjId id) {
  std::vector<std::string> out;
  for (const auto& l : w.obj(id).links) out.push_back(base::cat(l.field, "@", l.at[0]));
  return out;
}

TEST(ClearOrders, TheLastQueuedRouteTakesThePlace) {
  Builder b;
  const ObjId d = b.add(Class::PoliceSquad, 1);
  auto* rec = b[d].data.get<Class::PoliceSquad>();
  rec->base.routes = {route(5, 0xFFFF, 1), route(6, 0xFFFF, 1), route(7, 0xFFFF, 3)};
  rec->base.base.base.route = route(9, 0, 2);
  // Each queued route gets two links under its own queue index. Just the "+0x1C" link of index 2
  // survives, renamed to the current route and renumbered to 0.
  for (std::uint32_t i = 0; i < 3; ++i) {
    b.link(d, "routes_78.step", To{d}, {i, 0, 0});
    b.link(d, "routes_78.+0x1C", To{d}, {i, 1, 0});
  }
  b.link(d, "route.step", To{d}, {0, 0, 0});
  b.link(d, "+0x74", To{d});
  World w = b.world();
  EXPECT_TRUE(pw::clear_orders(w, d));
  const auto* r = w.obj(d).data.get<Class::PoliceSquad>();
  EXPECT_TRUE(r->base.routes.empty());
  ASSERT_TRUE(r->base.base.base.route);
  EXPECT_EQ(r->base.base.base.route->head.order_type, 7);
  // 0xFFFF becomes 0x83FF: bits 10 to 14 are cleared and the rest stay.
  EXPECT_EQ(r->base.base.base.route->head.bits_0c, (std::array<std::uint8_t, 2>{0xFF, 0x83}));
  // Kind 7 is kept without its steps; its "route.step" link goes too.
  EXPECT_TRUE(r->base.base.base.route->steps.empty());
  EXPECT_EQ(fields(w, d), (std::vector<std::string>{"route.+0x1C@0", "+0x74@0"}));
}

TEST(ClearOrders, CurrentRouteByKindAndClass) {
  struct Case {
    Class cls;
    std::uint8_t kind;
    bool kept;
  };
  // For both classes kind 33 is kept and kind 32 is dropped. A kept route still loses its
  // "route.step" link but holds on to "route.+0x1C"; a dropped one loses both.
  for (const auto& k : {Case{Class::PoliceSquad, 32, false}, Case{Class::PoliceSquad, 33, true}, Case{Class::FbiLeader, 33, true},
                        Case{Class::FbiLeader, 32, false}}) {
    Builder b;
    const ObjId d = b.add(k.cls, 1);
    b[d].data.part<p::Person>()->route = route(k.kind, 0, 2);
    b.link(d, "route.step", To{d});
    b.link(d, "route.+0x1C", To{d});
    World w = b.world();
    EXPECT_TRUE(pw::clear_orders(w, d));
    const auto& now = w.obj(d).data.part<p::Person>()->route;
    EXPECT_EQ(now.has_value(), k.kept) << int{k.kind};
    EXPECT_EQ(fields(w, d), k.kept ? std::vector<std::string>{"route.+0x1C@0"} : std::vector<std::string>{});
  }
  Builder b;
  const ObjId idle = b.add(Class::PoliceSquad, 1);
  const ObjId cop = b.add(Class::Policeman, 2);
  World w = b.world();
  const World before = w;
  // The result tells whether the class is one that is handled, not whether something changed: the
  // idle squad gives true and stays as it was, the policeman gives false.
  EXPECT_TRUE(pw::clear_orders(w, idle));
  EXPECT_FALSE(pw::clear_orders(w, cop));
  EXPECT_EQ(w.obj(idle), before.obj(idle));
}

TEST(ClearJobLink, OnlyLawyersAndAccountantsLetGoOfTheirCars) {
  Builder b;
  const ObjId acc = b.add(Class::Accountant, 1);
  const ObjId hood = b.add(Class::Hood, 2);
  const ObjId own = b.add(world_fx::obj(Class::Car, 3));
  const ObjId other = b.add(world_fx::obj(Class::Car, 4));
  const ObjId third = b.add(Class::Hood, 5);
  b.own(acc, "vehicle", own);
  // This car is put in the accountant's list by hand while its owner is someone else. Clearing
  // must empty the list but reset the owner only where it is the accountant, or the third person
  // would lose his car.
  b[acc].children[0].ids.push_back(other);
  b[other].owner = Owner{third, "vehicle"};
  b.own(hood, "vehicle", b.add(world_fx::obj(Class::Car, 6)));
  World w = b.world();
  pw::clear_job_link(w, acc);
  pw::clear_job_link(w, hood);
  EXPECT_TRUE(w.obj(acc).child_list("vehicle").empty());
  EXPECT_FALSE(w.obj(own).owner.has_value());
  EXPECT_EQ(w.obj(other).owner->id, third);
  EXPECT_EQ(w.obj(hood).child_list("vehicle").size(), 1u);
}

TEST(DropCurrentRoute, ActorsLoseRouteAndItsLinks) {
  Builder b;
  const ObjId h = b.add(Class::Hood, 1);
  b[h].data.part<p::Person>()->route = route(1, 0, 1);
  // The names probe the matching rule. Dropping the route removes fields that begin with "route."
  // including the dot, so "route" and "routes_78.step" stay; clear_link then takes "route" by its
  // exact name.
  for (const char* f : {"route.step", "route.", "route", "routes_78.step", "+0x74"}) b.link(h, f, To{h});
  World w = b.world();
  pw::drop_current_route(w, h);
  EXPECT_FALSE(w.obj(h).data.part<p::Person>()->route);
  EXPECT_EQ(fields(w, h), (std::vector<std::string>{"route@0", "routes_78.step@0", "+0x74@0"}));
  pw::clear_link(w, h, "route");
  EXPECT_EQ(fields(w, h), (std::vector<std::string>{"routes_78.step@0", "+0x74@0"}));
}

TEST(DeadDropLists, RowsZeroToTwentyThreeWithoutEleven) {
  std::vector<std::size_t> want;
  for (std::size_t r = 0; r < 24; ++r)
    if (r != 11) want.push_back(r);
  EXPECT_EQ(pw::dead_drop_lists(), want);
}

TEST(PruneEventTexts, KeepsTheTextsOfEventsOnTheMap) {
  using formats::save::objects::chunks::TextRecord;
  Builder b;
  const ObjId police = b.add(Class::PoliceHead, 1);
  const ObjId fbi = b.add(Class::FbiHead, 2);
  auto event = [&](ObjId owner, std::int16_t x, std::int16_t y) {
    const ObjId e = b.add(Class::CrimeEvent, 10 + static_cast<std::uint32_t>(b.objects.size()));
    b[e].data.get<Class::CrimeEvent>()->pos = {x, y, 48, 48};
    b.own(owner, "events", e);
  };
  // On a city two blocks wide x = 9 still counts as on the map and x = 10 does not, so the third
  // event protects no text.
  event(police, 3, 4);
  event(fbi, 9, 0);
  event(police, 10, 2);  // off a 2 x 2 block city
  auto text = [](std::uint16_t x, std::uint16_t y) {
    TextRecord t;
    t.place_key = TextRecord::key(x, y);
    return t;
  };
  // The second pass leaves both owners out of the world's lists. Their events are then not found,
  // and every text goes.
  for (const bool owners : {true, false}) {
    World w = b.world();
    w.game.city.width = w.game.city.height = 2;
    if (owners) {
      w.lists.police = police;
      w.lists.fbi = fbi;
    }
    w.chunk_values.texts = {text(1, 1), text(3, 4), text(10, 2), text(9, 0), text(3, 4)};
    // The result is the number of texts looked at, not the number removed: it is 5 in both passes,
    // though three texts stay in one and none in the other.
    EXPECT_EQ(pw::prune_event_texts(w), 5u);
    std::vector<std::uint32_t> kept;
    for (const auto& t : w.chunk_values.texts) kept.push_back(t.place_key);
    const std::vector<std::uint32_t> want = {TextRecord::key(3, 4), TextRecord::key(9, 0), TextRecord::key(3, 4)};
    EXPECT_EQ(kept, owners ? want : std::vector<std::uint32_t>{});
  }
}

}  // namespace
