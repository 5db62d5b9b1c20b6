/*
 * Checks the two steps around a tram's drive. Before it, pre answers whether the tram may be
 * driven this tick, holding one that waits at the map edge until the tram ahead in its queue is 40
 * tiles away. After it, post sets the sprite headings and, at the end of the line, turns the tram
 * round and moves it to the other direction's queue. The queues are "players" links in the world,
 * keyed by line, direction key and place.
 */
#include "sim/vehicles/tram/tram.hpp"

#include <gtest/gtest.h>

#include "sim/world/world_fx.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/world/world.hpp"

namespace {

using namespace world_fx;
using sim::world::ObjId;
namespace v = formats::save::objects::vehicle;

// Waypoint kinds below 3 carry the byte pair f_08; the kind 3 waypoints that make post turn a tram
// round are built without it.
v::Waypoint waypoint(std::int16_t x, std::int16_t y, std::uint8_t kind, std::int8_t dx, std::int8_t dy) {
  v::Waypoint w;
  w.head.pos = formats::save::objects::Pos{x, y, 48, 48};
  w.head.kind = kind;
  w.head.dx = static_cast<std::uint8_t>(dx);
  w.head.dy = static_cast<std::uint8_t>(dy);
  if (kind < 3) w.f_08 = std::array<std::uint8_t, 2>{0, 0};
  return w;
}

// The id must belong to a Tram, because the pointer is followed without a test; the car, id 4,
// must not be passed here.
v::Tram& tram(sim::world::World& w, ObjId id) { return *w.obj_mut(id).data.get<Class::Tram>(); }

// Trams 0 to 3 on line 2, a car (4). The map is 8 by 6 blocks, so the far
// edges are 200 and 160.
struct Trams {
  sim::world::World w = world_of({obj(Class::Tram, 10), obj(Class::Tram, 11), obj(Class::Tram, 12),
                                  obj(Class::Tram, 13), obj(Class::Car, 14)});
  sim::people::TickState tick;
  Trams() {
    tick.map.width = 8;
    tick.map.height = 6;
    for (ObjId id = 0; id < 4; ++id) {
      auto& t = tram(w, id);
      t.line = 2;
      // Facing and queue key differ: facings 0, 1, 2 and 3 use keys 0, 2, 1 and 3.
      t.base.motion[2] = 1;  // facing right: key 2
      t.base.base.pos = formats::save::objects::Pos{-1, 12, 48, 72};
      t.base.waypoints = {waypoint(0, 12, 0, 1, 0)};
    }
  }
  // Places count from 0 in the order given, so the id before another in the list is the tram ahead
  // of it.
  void queue(std::vector<ObjId> ids, std::uint32_t key = 2) {
    std::uint32_t place = 0;
    for (ObjId id : ids) w.game_links.push(link("players", To{id}, {2, key, place++}));
  }
};

TEST(TramPre, HeldBehindTheTramAhead) {
  Trams t;
  t.queue({0, 1});
  tram(t.w, 0).base.base.pos.x = 30;  // the tram ahead, 31 tiles further right
  EXPECT_TRUE(sim::vehicles::tram::pre(t.w, 0, t.tick));   // on the map
  EXPECT_FALSE(sim::vehicles::tram::pre(t.w, 1, t.tick));  // fewer than 40 tiles behind
  // The waiting tram stands at x = -1, so 39 gives a gap of exactly 40 and lets it go, while 30
  // gave only 31.
  tram(t.w, 0).base.base.pos.x = 39;
  EXPECT_TRUE(sim::vehicles::tram::pre(t.w, 1, t.tick));
  // Not about to enter (its first waypoint points elsewhere), or a facing above 3: driven.
  tram(t.w, 0).base.base.pos.x = 5;
  // Tram 0 at x = 5 is just 6 tiles ahead, near enough to hold tram 1, so each true answer from
  // here on comes from the changed waypoint, facing or class.
  tram(t.w, 1).base.waypoints = {waypoint(0, 12, 0, 0, 1)};
  EXPECT_TRUE(sim::vehicles::tram::pre(t.w, 1, t.tick));
  tram(t.w, 1).base.waypoints = {waypoint(0, 12, 0, 1, 0)};
  tram(t.w, 1).base.motion[2] = 9;
  EXPECT_TRUE(sim::vehicles::tram::pre(t.w, 1, t.tick));
  tram(t.w, 1).base.waypoints.clear();
  EXPECT_TRUE(sim::vehicles::tram::pre(t.w, 1, t.tick));
  EXPECT_TRUE(sim::vehicles::tram::pre(t.w, 4, t.tick));  // not a tram
}

TEST(TramPre, ATramOutsideItsQueueComparesWithTheNextToLast) {
  Trams t;
  t.queue({0, 1, 2});
  // Tram 1 is 21 tiles ahead and tram 2 is 151, so a held tram 3 proves that the comparison is
  // with tram 1 and not with the last entry.
  tram(t.w, 1).base.base.pos.x = 20;  // second entry
  tram(t.w, 2).base.base.pos.x = 150;
  EXPECT_FALSE(sim::vehicles::tram::pre(t.w, 3, t.tick));
  tram(t.w, 1).base.base.pos.x = 39;
  EXPECT_TRUE(sim::vehicles::tram::pre(t.w, 3, t.tick));
  // The ahead entry no road vehicle: driven.
  t.w.game_links = {};
  // The world holds the objects 0 to 4, so the entry ahead of tram 1 names none of them.
  t.queue({0, 5, 1});
  tram(t.w, 1).base.base.pos.x = -1;
  EXPECT_TRUE(sim::vehicles::tram::pre(t.w, 1, t.tick));
}

TEST(TramPre, FarEdgesOfSmallMapsAre200And160) {
  Trams t;
  t.queue({0, 1});
  for (ObjId id : {0u, 1u}) {
    tram(t.w, id).base.motion[2] = 3;  // facing left: key 3, entering from x = 200
    tram(t.w, id).base.waypoints = {waypoint(199, 12, 0, -1, 0)};
  }
  // Drops the entries queued under key 2, since trams that face left are looked up under key 3.
  t.w.game_links = {};
  t.queue({0, 1}, 3);
  tram(t.w, 0).base.base.pos.x = 170;
  tram(t.w, 1).base.base.pos.x = 200;  // the far edge of a small map, not 8 * 5
  EXPECT_FALSE(sim::vehicles::tram::pre(t.w, 1, t.tick));
  tram(t.w, 1).base.base.pos.x = 40;  // the real edge: not waiting to enter
  EXPECT_TRUE(sim::vehicles::tram::pre(t.w, 1, t.tick));
  t.tick.map.width = 41;  // a large map: the real edges
  // A map of 41 blocks ends at 41 * 5 = 205, past 200, so the tram now waits at 205, with the one
  // ahead only 15 tiles away.
  tram(t.w, 1).base.base.pos.x = 205;
  tram(t.w, 0).base.base.pos.x = 190;
  EXPECT_FALSE(sim::vehicles::tram::pre(t.w, 1, t.tick));
}

TEST(TramPost, AnimKinds) {
  Trams t;
  struct Case {
    std::uint8_t facing, anim, opposite;
  };
  // For facings 0 to 3 the heading is the facing plus 1 and the back heading the facing plus 3,
  // both modulo 4, so 3 gives 0 and 2. Facing 7 breaks the pattern with heading 4.
  for (const Case& c : {Case{0, 1, 3}, Case{1, 2, 0}, Case{2, 3, 1}, Case{3, 0, 2}, Case{7, 4, 2}, Case{255, 0, 2}}) {
    tram(t.w, 0).base.motion[2] = c.facing;
    tram(t.w, 0).base.base.frame = 5;
    sim::vehicles::tram::post(t.w, 0, t.tick);
    EXPECT_EQ(tram(t.w, 0).base.base.heading, c.anim) << int{c.facing};
    EXPECT_EQ(tram(t.w, 0).base.base.back_heading, c.opposite) << int{c.facing};
    EXPECT_EQ(tram(t.w, 0).base.base.frame, 0);
  }
}

TEST(TramPost, ReversesAndRequeues) {
  struct Case {
    std::uint8_t facing, now;
    std::uint32_t old_key, new_key;
    formats::save::objects::Pos header, first;
    std::int8_t dx, dy;
    std::size_t f64;
    std::uint32_t f64_value;
  };
  // Only the fine part across the new direction changes: sx becomes 24 going down and 72 going up,
  // sy 24 going left and 72 going right. The new first waypoint lies at the edge the tram now
  // heads for, which is -1 or the real map size, 6 * 5 = 30 down and 8 * 5 = 40 right, not 160 or
  // 200.
  const Case cases[] = {
      {0, 2, 0, 1, {11, -1, 24, 30}, {11, 30, 24, 30}, 0, 1, 3, 1},
      {2, 0, 1, 0, {11, -1, 72, 30}, {11, -1, 72, 30}, 0, -1, 3, 0xFFFFFFFFu},
      {1, 3, 2, 3, {11, -1, 60, 24}, {-1, -1, 60, 24}, -1, 0, 2, 0xFFFFFFFFu},
      {3, 1, 3, 2, {11, -1, 60, 72}, {40, -1, 60, 72}, 1, 0, 2, 1},
  };
  for (const Case& c : cases) {
    Trams t;
    auto& r = tram(t.w, 1);
    r.base.motion[2] = c.facing;
    r.base.base.pos = formats::save::objects::Pos{11, -1, 60, 30};
    r.base.waypoints = {waypoint(11, -1, 3, 0, 0)};
    t.queue({0, 1}, c.old_key);
    t.queue({2}, c.new_key);
    sim::vehicles::tram::post(t.w, 1, t.tick);
    const auto& after = tram(t.w, 1).base;
    EXPECT_EQ(after.motion[2], c.now);
    EXPECT_EQ(after.base.pos, c.header);
    // The new waypoint is put in front and the kind 3 one stays behind it.
    ASSERT_EQ(after.waypoints.size(), 2u);
    EXPECT_EQ(after.waypoints[0].head.pos, c.first) << int{c.facing};
    EXPECT_EQ(static_cast<std::int8_t>(after.waypoints[0].head.dx), c.dx);
    EXPECT_EQ(static_cast<std::int8_t>(after.waypoints[0].head.dy), c.dy);
    EXPECT_EQ(after.waypoints[0].f_08, (std::array<std::uint8_t, 2>{0, 0}));
    // The course holds the step as an unsigned number, so -1 reads 0xFFFFFFFF; slot 2 follows dx
    // and slot 3 follows dy.
    EXPECT_EQ(after.course.v[c.f64], c.f64_value);
    EXPECT_EQ(sim::vehicles::tram::queue(t.w, 2, c.old_key), (std::vector<ObjId>{0}));
    EXPECT_EQ(sim::vehicles::tram::queue(t.w, 2, c.new_key), (std::vector<ObjId>{2, 1}));
    EXPECT_EQ(t.w.game_links.links().back(), link("players", To{1}, {2, c.new_key, 1}));
  }
  // Already queued in the new direction: the old entry goes, no second one comes.
  Trams t;
  auto& r = tram(t.w, 1);
  r.base.motion[2] = 0;
  r.base.waypoints = {waypoint(11, -1, 3, 0, 0)};
  t.queue({1}, 0);
  t.queue({1}, 1);
  sim::vehicles::tram::post(t.w, 1, t.tick);
  EXPECT_TRUE(sim::vehicles::tram::queue(t.w, 2, 0).empty());
  EXPECT_EQ(sim::vehicles::tram::queue(t.w, 2, 1), (std::vector<ObjId>{1}));
  // queue_place gives the place for the next tram to join: 1 after the single entry at place 0,
  // and 0 for an empty queue.
  EXPECT_EQ(sim::vehicles::tram::queue_place(t.w, 2, 1), 1u);
  EXPECT_EQ(sim::vehicles::tram::queue_place(t.w, 2, 3), 0u);
}

}  // namespace
