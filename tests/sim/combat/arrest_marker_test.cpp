/*
 * Builds arrest and body markers by hand and takes them through saving and loading, the tick that
 * clears out their people, the random start on a ring, new arrests and bodies, the end of a week,
 * and the set of planned orders. Membership is held twice: in each marker's people list, and in
 * person_marker, which maps a person to an index into markers. Dropping markers therefore shifts
 * indices that the map has to follow. The tick and arrest tests share one world, whose object
 * numbers are the ids in the expected lists.
 */
#include "sim/combat/arrest_marker.hpp"

#include <gtest/gtest.h>

#include "sim/people/stubs.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::combat::arrest_marker;
using formats::save::misc::Chunk20Entry;

// An sx of 200 does not fit a signed byte and the sign of -1 sits in an unsigned field, so a round
// trip shows that both keep their bits.
Chunk20Entry entry(std::uint8_t kind, std::uint32_t phase, std::uint32_t next) {
  Chunk20Entry e;
  e.kind = kind;
  e.x = 10;
  e.y = -2;
  e.sx = 200;
  e.sy = 7;
  e.step = 3;
  e.count = 5;
  e.along_x = 1;
  e.sign = static_cast<std::uint32_t>(-1);
  e.closed = kind == 2 ? 1 : 0;
  e.phase = phase;
  e.next_phase = next;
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
  // The shared next phase is written into the entry, so the 9 it was loaded with is now 11.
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
  // Marker 1 is skipped, so entry 1 is the body marker at index 2.
  ASSERT_EQ(saved.entries.size(), 2u);
  EXPECT_EQ(saved.entries[1].kind, 3);
  EXPECT_EQ(saved.entries[0].next_phase, 3u);
  // The ids form one flat list in marker order: 4 gives 400, 5 has no id but keeps its place as 0,
  // 6 is left out with its street marker, and 7 gives 700.
  auto ids = m.saved_people([](sim::world::object::ObjId id) -> std::optional<std::uint32_t> {
    if (id == 5) return std::nullopt;
    return id * 100;
  });
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{400, 0, 700}));
}

TEST(ArrestMarkers, AfterASaveOnlyRemovedPeopleKeepTheirMarker) {
  auto w = world_fx::world_of({world_fx::obj(sim::world::object::Class::Civilian),
                               world_fx::obj(sim::world::object::Class::Civilian)});
  // The dead set holds objects removed from the world; it is separate from the life value 2 of a
  // person who was killed.
  w.dead.insert(1);
  Markers m;
  m.markers.resize(1);
  m.person_marker = {{0, 0}, {1, 0}};
  m.saved_refs(w);
  EXPECT_EQ(m.person_marker, (std::map<ObjId, std::size_t>{{1, 0}}));
}

// ---- the marker tick and its walk ----

using sim::world::object::Class;
using sim::world::object::Object;

// Life is 0 for alive, 2 for dead and 3 for retired; a retired person's replacement is found
// through his game id.
Object actor(Class c, std::uint32_t gid, std::uint8_t life) {
  Object o = world_fx::obj(c, gid);
  o.data.actor()->bits_24b = life;
  return o;
}

// 0 alive, 1 dead, 2 a dead squad leader with hoods 3 and 4, 5 a car,
// 6 retired and remade as 7, 8 retired and found again as himself,
// 9 and 10 retired into each other.
sim::world::World walk_world() {
  Object leader = actor(Class::Gangster, 3, 2);
  leader.children.push_back({"hoods", {3, 4}});
  auto w = world_fx::world_of({actor(Class::Civilian, 1, 0), actor(Class::Civilian, 2, 2), leader,
                               actor(Class::Hood, 4, 0), actor(Class::Hood, 5, 0), world_fx::obj(Class::Car),
                               actor(Class::Civilian, 20, 3), actor(Class::Civilian, 21, 0),
                               actor(Class::Civilian, 30, 3), actor(Class::Civilian, 40, 3),
                               actor(Class::Civilian, 41, 3)});
  // Maps a game id to the slot that now answers to it. Object 6 has id 20 and so leads to 7, 8
  // leads back to himself, and 9 and 10 lead to each other.
  for (auto [gid, slot] : std::vector<std::pair<std::uint32_t, ObjId>>{{20, 7}, {30, 8}, {40, 10}, {41, 9}})
    w.index.by_id.insert(gid, slot);
  return w;
}

TEST(ArrestMarkers, TickWalksTheMembers) {
  struct Case {
    const char* name;
    std::uint8_t kind;
    std::vector<ObjId> people;
    bool squads;
    std::vector<ObjId> want;
    std::string note;  // counted, or empty
  };
  const std::string gq3 =
      "arrest marker 0x521E10: a replaced person found himself again with others on the list (original bug GQ3: "
      "endless walk)";
  // Leavers are taken out in place, while a replacement goes to the end of the list: {6, 0}
  // becomes {0, 7}. With whole squads, the leader's "hoods" list decides who leaves with him, so 3
  // and 4 go although they are alive.
  const std::vector<Case> cases = {
      {"live people and objects stay", 0, {0, 5, 3}, false, {0, 5, 3}, ""},
      {"the dead leave", 0, {1, 0, 1}, false, {0}, ""},
      {"a dead leader leaves alone", 0, {2, 3, 0, 4}, false, {3, 0, 4}, ""},
      {"with whole squads his hoods leave too", 0, {2, 3, 0, 4}, true, {0}, ""},
      {"a remade person is followed", 0, {6, 0}, false, {0, 7}, ""},
      {"a lone remade person found again ends the walk", 0, {8}, false, {8}, ""},
      {"found again with others", 0, {8, 0}, false, {0, 8}, gq3},
      {"people remade into each other", 0, {9, 10, 0}, false, {}, "Marker::tick: step cap reached"},
  };
  for (const auto& c : cases) {
    auto w = walk_world();
    sim::people::Stubs notes;
    Marker m;
    m.kind = c.kind;
    m.people = c.people;
    m.tick(w, notes, c.squads);
    if (c.note.empty()) {
      EXPECT_EQ(m.people, c.want) << c.name;
      EXPECT_TRUE(notes.counts.empty()) << c.name;
    } else {
      EXPECT_EQ(notes.counts[c.note], 1u) << c.name;
      // An empty want in a counted row means the list left behind is not checked, only the note.
      if (!c.want.empty()) {
        EXPECT_EQ(m.people, c.want) << c.name;
      }
    }
    EXPECT_FALSE(m.closed) << c.name;
    EXPECT_EQ(w.rng.drawn, 0u) << c.name;
  }
}

TEST(ArrestMarkers, EmptyMarkerClosesAndBodyMarkerRings) {
  auto w = walk_world();
  sim::people::Stubs notes;
  Marker empty;
  empty.tick(w, notes, false);
  EXPECT_TRUE(empty.closed);
  // A body marker keeps its dead and, while its ring is large enough for
  // them, rings again around the body: two or three draws a tick.
  Marker body;
  body.kind = KIND_BODY;
  body.people = {1};
  body.spot.count = 4;
  body.spot.pos = {7, 7, 48, 48};
  // Seed 11 with radius 2 gives an even ring starting on the top side, as in the reset table
  // below: three draws and a count of 4.
  w.rng.state = 11;
  body.tick(w, notes, false);
  EXPECT_EQ(body.people, (std::vector<ObjId>{1}));
  EXPECT_EQ(w.rng.drawn, 3u);
  EXPECT_EQ(body.spot.count, 4);  // radius 2, even parity
  // With more people than the ring holds it stays.
  body.people = {1, 0, 0, 0, 0, 0, 0};
  const Spot before = body.spot;
  body.tick(w, notes, false);
  EXPECT_EQ(body.spot, before);
  EXPECT_EQ(w.rng.drawn, 3u);
}

TEST(ArrestMarkers, SpotResetStartsOnTheRing) {
  struct Case {
    std::int32_t radius;
    std::uint32_t seed;
    std::int8_t sx;  // before
    std::int32_t step, count;
    std::uint32_t along_x;
    std::int32_t sign;
    std::int8_t want_sx, want_sy;
    std::uint64_t draws;
  };
  // (even parity: top and right sides; odd: bottom and left, one step out)
  const std::vector<Case> cases = {
      {0, 0, 48, 0, 0, 0, -1, 48, 48, 2},   // even, radius 0: on the centre
      {0, 1, 48, 0, 1, 1, -1, 48, 48, 3},   // odd, bottom side (0, 0)
      {0, 4, 48, 0, 1, 0, -1, 32, 48, 3},   // odd, left side (-1, 0)
      {2, 11, 48, 0, 4, 1, 1, 16, 80, 3},   // even, top: (-2, +2)
      {2, 11, 10, 0, 4, 1, 1, -22, 80, 3},  // the offset byte wraps
      {2, 0, 48, 2, 4, 0, -1, 80, 48, 3},   // even, right: (+2, 0)
      {2, 1, 48, 4, 5, 1, -1, 16, 16, 3},   // odd, bottom: (-2, -2)
      {2, 2, 48, 3, 5, 0, 1, 0, 64, 3},     // odd, left: (-3, +1)
  };
  for (const auto& c : cases) {
    sim::core::rng::GameRng rng;
    rng.state = c.seed;
    Spot s;
    // A leftover step, so that the rows wanting 0 show that reset writes it.
    s.step = 9;
    s.reset(sim::world::Pos{5, 6, c.sx, 48}, c.radius, rng);
    const std::string at = base::cat("radius ", c.radius, " seed ", c.seed);
    EXPECT_EQ(s.step, c.step) << at;
    EXPECT_EQ(s.count, c.count) << at;
    EXPECT_EQ(s.along_x, c.along_x) << at;
    EXPECT_EQ(s.sign, c.sign) << at;
    EXPECT_EQ(s.pos, (sim::world::Pos{5, 6, c.want_sx, c.want_sy})) << at;
    EXPECT_EQ(rng.drawn, c.draws) << at;
  }
}

TEST(ArrestMarkers, ArrestAndBodyMakeNewMarkers) {
  for (bool squads : {false, true}) {
    auto w = walk_world();
    sim::world::map::Map map;
    Markers m;
    m.whole_squads = squads;
    m.next_phase = 5;
    m.markers.resize(1);
    m.markers[0].people = {0, 2};
    m.person_marker[2] = 0;
    // A person belongs to one marker at a time: the arrest takes 2 out of marker 0, closes that
    // marker although 0 is still listed there, and points person_marker at the new one. The new
    // marker takes phase 5 and raises the shared counter, so the body marker below gets 6.
    const std::size_t a = m.arrest(w, map, 2, sim::world::Pos{-3, -3, 48, 48});
    EXPECT_EQ(a, 1u);
    EXPECT_TRUE(m.markers[0].closed);
    EXPECT_EQ(m.markers[0].people, (std::vector<ObjId>{0}));
    EXPECT_EQ(m.markers[1].people, squads ? (std::vector<ObjId>{2, 3, 4}) : (std::vector<ObjId>{2}));
    EXPECT_EQ(m.markers[1].phase, 5u);
    EXPECT_EQ(m.markers[1].kind, 0);
    EXPECT_EQ(m.person_marker.at(2), 1u);
    const std::size_t b = m.body(w, 1, sim::world::Pos{4, 4, 48, 48});
    EXPECT_EQ(m.markers[b].kind, KIND_BODY);
    EXPECT_EQ(m.markers[b].phase, 6u);
    // The parity is drawn at random, so either count for radius 2 is right.
    EXPECT_EQ(m.markers[b].spot.count == 4 || m.markers[b].spot.count == 5, true);
    EXPECT_EQ(m.next_phase, 7u);
  }
}

TEST(ArrestMarkers, WeekHooksFollowRemadePeopleAndKeepStreetMarkers) {
  // 0 a squad gangster retired during the week and remade as 3; 1 a
  // civilian retired (not followed); 2 removed; 4 stays.
  Object gone = actor(Class::Gangster, 50, 3);
  auto w = world_fx::world_of({gone, actor(Class::Civilian, 51, 3), actor(Class::Gangster, 52, 0),
                               actor(Class::Gangster, 50, 0), actor(Class::Civilian, 53, 0)});
  Markers m;
  m.markers.resize(4);
  m.markers[0].people = {0, 4};
  m.markers[1].people = {1};
  m.markers[2].street = true;
  m.markers[2].people = {2};
  m.markers[3].street = true;
  m.person_marker = {{0, 0}, {1, 1}, {2, 2}, {4, 3}};
  WeekMarks before = WeekMarks::of(m, w);
  // With three slots in the snapshot, object 3 counts as made during the week, and its game id 50
  // matches that of object 0.
  before.slots = 3;  // object 3 is new
  w.dead.insert(2);
  m.person_marker[1] = 0;  // moved since the snapshot: left alone
  m.week_after(w, before);
  // The replacement inherits the entry in person_marker but not the place in the people list, so 3
  // is absent here and present in the map below.
  EXPECT_EQ(m.markers[0].people, (std::vector<ObjId>{4}));
  EXPECT_EQ(m.markers[2].people, (std::vector<ObjId>{}));
  EXPECT_EQ(m.person_marker, (std::map<ObjId, std::size_t>{{1, 0}, {3, 0}, {4, 3}}));
  m.week_cleanup();
  ASSERT_EQ(m.markers.size(), 2u);
  EXPECT_TRUE(m.markers[0].street && m.markers[1].street);
  // Only the street markers stay. Old index 3 becomes 1, so the entry of 4 is renumbered, while
  // those of 1 and 3 go with marker 0.
  EXPECT_EQ(m.person_marker, (std::map<ObjId, std::size_t>{{4, 1}}));
}

TEST(ArrestMarkers, PlanningSet) {
  Markers m;
  formats::save::objects::person::RouteHead h;
  h.order_id = -4;
  EXPECT_FALSE(m.plan(7, nullptr));
  // The result tells whether the order was planned before this call, and the call itself plans it:
  // false first, then true.
  EXPECT_FALSE(m.plan(7, &h));
  EXPECT_TRUE(m.plan(7, &h));
  EXPECT_TRUE(m.is_planned(7, h));
  // Plans are keyed by person and order id, so a copied order has to carry its mark from -4 over
  // to 9.
  m.order_copied(7, -4, 9);
  EXPECT_EQ(m.planned, (std::set<std::pair<ObjId, std::int16_t>>{{7, 9}}));
  m.order_copied(7, -4, 9);  // not planned under the old serial: the new goes
  EXPECT_TRUE(m.planned.empty());
  m.set_planned(7, h, true);
  m.set_planned(7, h, false);
  EXPECT_TRUE(m.planned.empty());
}

}  // namespace
