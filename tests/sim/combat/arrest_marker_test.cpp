#include "sim/combat/arrest_marker.hpp"

#include <gtest/gtest.h>

#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::combat::arrest_marker;
using formats::save::misc::Chunk20Entry;

Chunk20Entry entry(std::uint8_t kind, std::uint32_t phase, std::uint32_t next) {
  Chunk20Entry e;
  e.b_00 = kind;
  e.f_01 = 10;
  e.f_03 = -2;
  e.b_05 = 200;
  e.b_06 = 7;
  e.f_07 = 3;
  e.f_0b = 5;
  e.f_0f = 1;
  e.f_13 = static_cast<std::uint32_t>(-1);
  e.f_17 = kind == 2 ? 1 : 0;
  e.f_1b = phase;
  e.f_1f = next;
  return e;
}

TEST(ArrestMarkers, SavedKindsAndPhasesComeBack) {
  auto m = Markers::from_saved({entry(0, 4, 9), entry(1, 5, 9), entry(2, 6, 9), entry(3, 7, 11)});
  ASSERT_EQ(m.markers.size(), 4u);
  EXPECT_EQ(m.markers[0].kind, 0);
  EXPECT_EQ(m.markers[1].kind, 1);
  EXPECT_EQ(m.markers[2].kind, 2);
  EXPECT_EQ(m.markers[3].kind, 0);  // a body marker comes back as kind 0
  EXPECT_TRUE(m.markers[2].closed);
  EXPECT_EQ(m.markers[1].phase, 5u);
  EXPECT_EQ(m.next_phase, 11u);  // the last entry's
  EXPECT_EQ(m.markers[0].spot.pos.x, 10);
  EXPECT_EQ(static_cast<std::uint8_t>(m.markers[0].spot.pos.sx), 200);
  EXPECT_EQ(m.markers[0].spot.sign, -1);
  EXPECT_TRUE(m.markers[0].people.empty());
  EXPECT_TRUE(m.person_marker.empty());
  EXPECT_EQ(Markers::from_saved({}).next_phase, 0u);
  // Written back, the entries are the same but for the kind and next phase.
  auto saved = m.to_saved();
  ASSERT_EQ(saved.entries.size(), 4u);
  EXPECT_EQ(saved.entries[1], entry(1, 5, 11));
  EXPECT_TRUE(saved.markers.empty());
}

TEST(ArrestMarkers, StreetMarkersAreNotSaved) {
  Markers m;
  m.next_phase = 3;
  m.markers.resize(3);
  m.markers[0].people = {4, 5};
  m.markers[1].street = true;
  m.markers[1].people = {6};
  m.markers[2].kind = KIND_BODY;
  m.markers[2].people = {7};
  auto saved = m.to_saved();
  ASSERT_EQ(saved.entries.size(), 2u);
  EXPECT_EQ(saved.entries[1].b_00, 3);
  EXPECT_EQ(saved.entries[0].f_1f, 3u);
  auto ids = m.saved_people([](sim::world::object::ObjId id) -> std::optional<std::uint32_t> {
    if (id == 5) return std::nullopt;
    return id * 100;
  });
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{400, 0, 700}));
}

TEST(ArrestMarkers, AfterASaveOnlyRemovedPeopleKeepTheirMarker) {
  auto w = world_fx::world_of({world_fx::obj(sim::world::object::Class::Civilian),
                               world_fx::obj(sim::world::object::Class::Civilian)});
  w.dead.insert(1);
  Markers m;
  m.markers.resize(1);
  m.person_marker = {{0, 0}, {1, 0}};
  m.saved_refs(w);
  EXPECT_EQ(m.person_marker, (std::map<ObjId, std::size_t>{{1, 0}}));
}

}  // namespace
