#include "sim/people/hood_fix_refs.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "sim/world/world_fx.hpp"
#include "sim/world/world.hpp"

namespace {

using sim::world::object::Class;
using sim::world::object::ObjId;
using sim::world::object::Ref;
using sim::world::object::To;

std::optional<ObjId> target(const sim::world::World& w, ObjId id, std::string_view name) {
  const auto l = w.obj(id).link(name);
  return l ? l->to() : std::nullopt;
}

// The gangster's own repair clears his link to a removed hood, his follow
// links go to a replaced hood's successor or are cleared without one; then
// each live member is repaired, counted into one report: the dead member
// and the id outside the store are passed over.
TEST(GangsterTickFix, OwnLinksThenLiveMembers) {
  auto replaced = world_fx::obj(Class::Hood, 50);
  replaced.data.actor()->bits_24b = 3;
  auto gone = world_fx::obj(Class::Hood, 60);
  gone.data.actor()->bits_24b = 3;
  auto w = world_fx::world_of({world_fx::obj(Class::Gangster, 1), world_fx::obj(Class::Hood, 2),
                               world_fx::obj(Class::Hood, 3), world_fx::obj(Class::Hood, 4), replaced,
                               world_fx::obj(Class::Hood, 50), gone});
  constexpr ObjId REPLACED = 4, SUCCESSOR = 5, GONE = 6;
  w.obj_mut(0).links.push_back(world_fx::link("+0xC0", Ref(To{REPLACED})));
  w.obj_mut(0).links.push_back(world_fx::link("+0xBC", Ref(To{GONE})));
  w.obj_mut(0).links.push_back(world_fx::link("+0x78", Ref(To{2})));
  for (const ObjId m : {1u, 2u, 3u}) w.obj_mut(m).links.push_back(world_fx::link("+0xC0", Ref(To{REPLACED})));
  w.obj_mut(0).children.push_back({"hoods", {1, 2, 9, 3}});  // 9 lies outside the store
  w.dead.insert(2);
  w.lists.rows[15] = {0, 1, 3, SUCCESSOR};  // the people searched by game id: the successor holds 50
  w.reindex();
  const auto counts = sim::people::hood_fix_refs::gangster_tick_fix(w, 0);
  EXPECT_EQ(target(w, 0, "+0xC0"), SUCCESSOR);
  EXPECT_EQ(target(w, 0, "+0xBC"), std::nullopt);
  EXPECT_EQ(target(w, 0, "+0x78"), std::nullopt);
  EXPECT_EQ(target(w, 1, "+0xC0"), SUCCESSOR);
  EXPECT_EQ(target(w, 2, "+0xC0"), REPLACED);
  EXPECT_EQ(target(w, 3, "+0xC0"), SUCCESSOR);
  EXPECT_EQ(counts.visited, 2u);
  EXPECT_EQ(counts.links_moved, 3u);
  EXPECT_EQ(counts.links_cleared, 2u);
}

}  // namespace
