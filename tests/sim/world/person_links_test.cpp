// A person's links read by meaning: the stored link, the object it names in
// the world, the live object.
#include "sim/world/person_links.hpp"

#include <gtest/gtest.h>

#include "sim/world/group_links.hpp"
#include "world_fx.hpp"

namespace {

using namespace world_fx;
namespace pl = sim::world::person_links;
using sim::world::ObjId;

// The readers of one link and the field name it is stored under. link takes the object itself,
// while of and live_of need the world to look the target up. live_of is null for a link without a
// live reader, so test it before calling.
struct Reads {
  std::optional<Ref> (*link)(const Object&);
  std::optional<ObjId> (*of)(const sim::world::World&, ObjId);
  std::optional<ObjId> (*live_of)(const sim::world::World&, ObjId);
  std::string_view field;
};

TEST(PersonLinks, EachLinkReadsItsFieldThreeWays) {
  // +0xC0 stands in two rows: the lieutenant and the police case are read from the same field
  // name.
  const Reads reads[] = {
      {pl::gang_link, pl::gang_of, pl::live_gang_of, "+0x74"},
      {pl::lieutenant_link, pl::lieutenant_of, pl::live_lieutenant_of, "+0xC0"},
      {pl::squad_leader_link, pl::squad_leader_of, pl::live_squad_leader_of, "+0xBC"},
      {pl::car_link, pl::car_of, pl::live_car_of, "+0x154"},
      {pl::route_target_link, pl::route_target_of, pl::live_route_target_of, "route.+0x1C"},
      {pl::police_case_link, pl::police_case_of, nullptr, "+0xC0"},
      {sim::world::group_links::group_link, sim::world::group_links::group_of, nullptr, "+0x70"},
  };
  // (target, the object in the world, the live object); slot 1 is dead,
  // slot 9 beyond the store.
  struct Case {
    const char* name;
    // nullopt means the record has no such field; Ref{Null{}} is a stored link that names nothing.
    // link must tell them apart, though of gives nullopt for both.
    std::optional<Ref> target;
    std::optional<ObjId> of, live;
  };
  const Case cases[] = {
      {"live", Ref{To{2}}, 2, 2},
      {"dead", Ref{To{1}}, 1, std::nullopt},
      {"beyond the store", Ref{To{9}}, std::nullopt, std::nullopt},
      {"unresolved", Ref{Unresolved{7, Lookup::ById}}, std::nullopt, std::nullopt},
      {"none", Ref{Null{}}, std::nullopt, std::nullopt},
      {"missing", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& r : reads) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(r.field) + ", " + c.name);
      Object p = obj(Class::Hood);
      p.links.push_back(link("+0x78", To{2}));  // another field first
      if (c.target) p.links.push_back(link(r.field, *c.target));
      // Were a dead or null first link skipped in favour of this one, of or live_of would give 2
      // and the case would fail.
      p.links.push_back(link(r.field, To{2}));  // only the first counts
      // With no target, the link just added would itself be the first of its field, so it comes
      // off and only +0x78 is left.
      if (!c.target) p.links.pop_back();
      auto w = world_of({p, obj(Class::Hood), obj(Class::Gang)});
      // A dead object stays in the store, so of still gives 1 while live_of gives nothing.
      w.dead.insert(1);
      EXPECT_EQ(r.link(w.obj(0)), c.target);
      EXPECT_EQ(r.of(w, 0), c.of);
      if (r.live_of) {
        EXPECT_EQ(r.live_of(w, 0), c.live);
      }
    }
  }
}

TEST(PersonLinks, EachSetterReplacesItsFirstPlaceAndAppends) {
  struct Setter {
    void (*set)(sim::world::World&, ObjId, std::optional<ObjId>);
    std::string_view field;
  };
  const Setter setters[] = {
      {pl::set_gang, "+0x74"},          {pl::set_lieutenant, "+0xC0"},     {pl::set_squad_leader, "+0xBC"},
      {pl::set_car, "+0x154"},          {pl::set_route_target, "route.+0x1C"}, {pl::set_captor, "+0xA4"},
      {pl::set_message_sender, "+0x48"}, {pl::set_former_gang, "+0x78"},
  };
  for (const auto& s : setters) {
    SCOPED_TRACE(s.field);
    Object p = obj(Class::Hood);
    p.links = {link(s.field, To{1}), link("+0x2C", To{2}), link(s.field, To{2}, {1, 0, 0}), link(s.field, To{1})};
    auto w = world_of({p, obj(Class::Hood), obj(Class::Gang)});
    // Every link of the name at (0, 0, 0) goes; the new one comes last.
    s.set(w, 0, 2);
    // Name and place must both match for a link to go: the one at (1, 0, 0) stays. Comparing whole
    // lists also pins the order.
    EXPECT_EQ(w.obj(0).links,
              (std::vector<Link>{link("+0x2C", To{2}), link(s.field, To{2}, {1, 0, 0}), link(s.field, To{2})}));
    // Clearing removes the link and appends nothing, so no null link is left behind.
    s.set(w, 0, std::nullopt);
    EXPECT_EQ(w.obj(0).links, (std::vector<Link>{link("+0x2C", To{2}), link(s.field, To{2}, {1, 0, 0})}));
  }
}

}  // namespace
