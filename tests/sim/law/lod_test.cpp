/*
 * Checks the thinning of steps in large cities, where people and vehicles far from gangs, events
 * and the view are stepped on one tick in several at a raised speed. Each tick starts with a call
 * to begin, which advances the counter and brings the two nearness grids up to date; the questions
 * asked afterwards read those grids. Grid A serves residents and the wider grid B the police.
 * Cells are addressed as x + width * y in blocks, while objects hold sub-tile positions, five to a
 * block. Step{} stands for an ordinary, unthinned step.
 */
#include "sim/law/lod.hpp"

#include <gtest/gtest.h>

#include "sim/world/world_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"
#include "sim/people/services.hpp"
#include "sim/world/world.hpp"

namespace {

using sim::law::lod::Lod;
using sim::law::lod::Step;
using sim::world::World;
using world_fx::blank;
using world_fx::obj;
using namespace sim::world::object;

// An object placed at a block, five sub-tiles per block, in its middle.
Object at(Object o, std::int16_t bx, std::int16_t by) {
  // Block 10 becomes sub-tile 52, and 52 / 5 gives 10 again. The class decides which of the two
  // position fields is filled.
  if (auto* e = o.data.entity()) e->pos = {static_cast<std::int16_t>(bx * 5 + 2), static_cast<std::int16_t>(by * 5 + 2), 48, 48};
  if (auto* c = o.data.get<Class::CrimeEvent>()) c->pos = {static_cast<std::int16_t>(bx * 5 + 2), static_cast<std::int16_t>(by * 5 + 2), 48, 48};
  return o;
}

// A world of 80 x 64 blocks: a gang at block (2, 2) and its hood at (10, 10).
struct Big {
  World w;
  Lod lod;
  ObjId gang = 0, hood = 0;

  Big() {
    w.game.city.width = 80;
    w.game.city.height = 64;
    // The gang goes in first because the hood's owner link needs its id.
    gang = w.objects.push(at(obj(Class::Gang), 2, 2));
    Object h = at(obj(Class::Hood), 10, 10);
    h.owner = Owner{gang, "hoods_a"};
    hood = w.objects.push(std::move(h));
    lod = Lod::for_city(80, 64);
  }
  ObjId civilian(std::int16_t bx, std::int16_t by) { return w.objects.push(at(obj(Class::Civilian), bx, by)); }
};

// 40 x 32 is the largest size that keeps stride 1; one block more in either direction gives 8.
TEST(Lod, StrideByCitySize) {
  EXPECT_EQ(Lod::for_city(40, 32).stride, 1);
  EXPECT_EQ(Lod::for_city(41, 32).stride, 8);
  EXPECT_EQ(Lod::for_city(40, 33).stride, 8);
}

TEST(Lod, SmallCityStepsEverything) {
  World w;
  w.game.city.width = 40;
  w.game.city.height = 32;
  const ObjId c = w.objects.push(at(obj(Class::Civilian), 30, 30));
  Lod lod = Lod::for_city(40, 32);
  // With stride 1 begin and note must leave the whole record untouched, the counter included, so a
  // copy taken beforehand is compared.
  const Lod before = lod;
  lod.begin(w);
  lod.note(w, c);
  EXPECT_EQ(lod, before);
  EXPECT_EQ(lod.resident(w, c), Step{});
  EXPECT_EQ(lod.police(w, c), Step{});
  EXPECT_EQ(lod.ghost_mode(c, true), 0);
}

TEST(Lod, NearTilesOfGangPeople) {
  Big b;
  // In grid A the hood makes just its own block near, so a civilian one block away is already far.
  const ObjId on = b.civilian(10, 10), next = b.civilian(11, 10);
  b.lod.begin(b.w);
  EXPECT_EQ(b.lod.counter, 1u);
  EXPECT_EQ(b.lod.anchors, (std::vector<ObjId>{b.gang, b.hood}));
  EXPECT_EQ(b.lod.anchor_blocks, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 2}, {10, 10}}));
  EXPECT_EQ(b.lod.resident(b.w, on), Step{});
  // Next to the hood: far for civilians; thinned on one tick in eight.
  int stepped = 0;
  // begin runs at the end of each round, so eight rounds see eight consecutive counters. Just one
  // of them makes id + counter a multiple of 8, whatever the id; different ids therefore fall due
  // on different ticks.
  for (int i = 0; i < 8; ++i) {
    const Step s = b.lod.resident(b.w, next);
    if (s.kind == Step::Speed) {
      ++stepped;
      EXPECT_EQ((next + b.lod.counter) % 8, 0u);
    } else {
      EXPECT_EQ(s.kind, Step::Skip);
    }
    b.lod.begin(b.w);
  }
  EXPECT_EQ(stepped, 1);
}

TEST(Lod, ThinnedSpeedIsCapped) {
  // A thinned step covers eight ticks at once: 3 * 8 = 24. Speed 0 counts as 1 and gives 8, and 40
  // * 8 = 320 is held to 255, the most a byte can carry.
  for (auto [speed, want] : {std::pair<std::uint8_t, std::uint8_t>{0, 8}, {3, 24}, {40, 255}}) {
    Big b;
    b.w.speed = speed;
    const ObjId c = b.civilian(40, 40);
    for (int i = 0; i < 8; ++i) {
      b.lod.begin(b.w);
      const Step s = b.lod.resident(b.w, c);
      if (s.kind == Step::Speed) {
        EXPECT_EQ(s.speed, want) << int(speed);
      }
    }
  }
}

TEST(Lod, PoliceNearInTheWiderGrid) {
  Big b;
  b.lod.begin(b.w);
  // Police cells as the squad code notes them: two blocks from the hood is
  // still near in grid B, three is not.
  const ObjId near = b.civilian(12, 10), far = b.civilian(13, 10);
  // -1 means that no cell is noted. The cells are written by hand here, so the test depends on the
  // grid alone and not on the rules for noting a squad.
  b.lod.police_cells.assign(b.w.objects.size(), -1);
  b.lod.police_cells[near] = 12 + 80 * 10;
  b.lod.police_cells[far] = 13 + 80 * 10;
  bool far_skipped = false;
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(b.lod.police(b.w, near), Step{});
    // Collected over eight ticks, because the far one is still stepped when its turn comes.
    far_skipped |= b.lod.police(b.w, far).kind == Step::Skip;
    b.lod.begin(b.w);
  }
  EXPECT_TRUE(far_skipped);
}

// A squad leader is noted at its block while it and every member stand or
// walk; a dead member, a member out of action or one walking on after its
// walk leaves no note.
TEST(Lod, NotePoliceIdleSquads) {
  namespace goals = sim::world::goals;
  // Person::load hands out a person to edit, and the edits reach the world through Person::store.
  // The goals are set together with a fresh route head.
  auto give = [](sim::world::World& w, ObjId id, sim::world::goals::GoalList list) {
    auto p = sim::world::Person::load(w, id);
    p->head = sim::people::fresh_route_head(1);
    p->goals = std::move(list);
    sim::world::Person::store(*p, w);
  };
  // Walking on after a walk is modelled as a compound goal with a walk inside, unlike the plain
  // WALK goal of the idle cases.
  sim::world::goals::Goal walk_on = sim::world::goals::Goal::make(sim::world::goals::kind::COMPOUND);
  walk_on.sub.push_back(sim::world::goals::Goal::make(sim::world::goals::kind::WALK));
  enum Change { None, Dead, OutOfAction, WalksOn };
  for (const auto& [change, noted] : {std::pair{None, true}, {Dead, false}, {OutOfAction, false}, {WalksOn, false}}) {
    Big b;
    const ObjId leader = b.civilian(30, 30), member = b.civilian(31, 30);
    give(b.w, leader, {sim::world::goals::Goal::make(sim::world::goals::kind::STAND)});
    give(b.w, member, {change == WalksOn ? walk_on : sim::world::goals::Goal::make(sim::world::goals::kind::WALK)});
    b.w.obj_mut(leader).children.push_back({"members", {member}});
    if (change == Dead) b.w.dead.insert(member);
    if (change == OutOfAction) b.w.obj_mut(member).data.actor()->bits_24b = 3;
    b.lod.begin(b.w);
    b.lod.note_police(b.w, leader);
    // The table must reach the leader's id even when no note is made, since the next line then
    // reads -1 from it.
    ASSERT_GT(b.lod.police_cells.size(), leader);
    EXPECT_EQ(b.lod.police_cells[leader], noted ? 30 + 80 * 30 : -1) << change;
  }
}

TEST(Lod, CrimeEventsByState) {
  for (auto [state, near] : {std::pair<std::uint8_t, bool>{0, false}, {1, true}, {2, true}, {3, false}}) {
    Big b;
    Object e = at(obj(Class::CrimeEvent), 30, 30);
    e.data.get<Class::CrimeEvent>()->bits_14a = state;
    b.w.objects.push(std::move(e));
    b.lod.begin(b.w);
    EXPECT_EQ(b.lod.grid_a[30 + 80 * 30] != 0, near) << int(state);
    EXPECT_EQ(b.lod.grid_b[31 + 80 * 31] != 0, near) << int(state);
    // Two blocks from an event is outside grid B in every state, although two blocks from a hood
    // is inside it.
    EXPECT_EQ(b.lod.grid_b[32 + 80 * 30], 0);
  }
}

TEST(Lod, ViewWindowIsNearInBothGrids) {
  Big b;
  b.lod.view_set = 1;
  // Sub-tile 200 is block 40 and 150 is block 30. The window reaches eight blocks each way: (48,
  // 38) and (32, 22) are inside, and x = 49 is outside.
  b.lod.view_x = 40 * 5;
  b.lod.view_y = 30 * 5;
  b.lod.begin(b.w);
  EXPECT_EQ(b.lod.grid_a[48 + 80 * 38], 1);
  EXPECT_EQ(b.lod.grid_b[32 + 80 * 22], 1);
  EXPECT_EQ(b.lod.grid_a[49 + 80 * 30], 0);
}

// Grids kept from the tick before answer as grids made afresh, whatever
// changed in between.
TEST(Lod, GridsFollowEachChange) {
  enum Change { Nothing, HoodMoves, HoodDies, EventStarts, ViewOpens, ViewMoves };
  for (const Change change : {Nothing, HoodMoves, HoodDies, EventStarts, ViewOpens, ViewMoves}) {
    Big b;
    Object e = at(obj(Class::CrimeEvent), 30, 30);
    const ObjId event = b.w.objects.push(std::move(e));
    // The view is open from the start just for ViewMoves. Its position is set in all cases, so
    // ViewOpens changes the flag and nothing else.
    b.lod.view_set = change == ViewMoves;
    b.lod.view_x = 40 * 5;
    b.lod.view_y = 30 * 5;
    b.lod.begin(b.w);
    switch (change) {
      case Nothing: break;
      case HoodMoves: b.w.obj_mut(b.hood).data.entity()->pos.x = 50 * 5; break;
      case HoodDies: b.w.dead.insert(b.hood); break;
      case EventStarts: b.w.obj_mut(event).data.get<Class::CrimeEvent>()->bits_14a = 1; break;
      case ViewOpens: b.lod.view_set = 1; break;
      case ViewMoves: b.lod.view_x = 60 * 5; break;
    }
    b.lod.begin(b.w);
    Lod fresh = Lod::for_city(80, 64);
    // The view settings are input to begin and have to be copied; the anchors, events and grids
    // are worked out from the world. The counters are not compared, as one side has begun twice
    // and the other once.
    fresh.view_set = b.lod.view_set;
    fresh.view_x = b.lod.view_x;
    fresh.view_y = b.lod.view_y;
    fresh.begin(b.w);
    EXPECT_EQ(b.lod.grid_a, fresh.grid_a) << change;
    EXPECT_EQ(b.lod.grid_b, fresh.grid_b) << change;
    EXPECT_EQ(b.lod.anchor_blocks, fresh.anchor_blocks) << change;
    EXPECT_EQ(b.lod.event_blocks, fresh.event_blocks) << change;
  }
}

TEST(Lod, CivilianCellsNoted) {
  Big b;
  const ObjId c = b.civilian(20, 21);
  b.lod.begin(b.w);
  b.lod.note(b.w, c);
  b.lod.note(b.w, b.hood);
  ASSERT_GT(b.lod.person_cells.size(), c);
  EXPECT_EQ(b.lod.person_cells[c], 20 + 80 * 21);
  EXPECT_EQ(b.lod.person_cells[b.hood], -1);
}

TEST(Lod, VehiclesFarAndGhosts) {
  Big b;
  const ObjId car = b.w.objects.push(at(obj(Class::Car), 50, 50));
  Object off = obj(Class::Truck);
  off.data.vehicle()->base.pos = {-3, 4, 48, 48};
  const ObjId truck = b.w.objects.push(std::move(off));
  b.lod.begin(b.w);
  EXPECT_EQ(b.lod.free_vehicle_block(80, 64, b.w, car), 50 + 80 * 50);
  EXPECT_EQ(b.lod.free_vehicle_block(80, 64, b.w, truck), sim::law::lod::OFF_MAP);
  // A hood is no vehicle and gives no value at all, which differs from OFF_MAP for a vehicle
  // outside the city.
  EXPECT_EQ(b.lod.free_vehicle_block(80, 64, b.w, b.hood), std::nullopt);
  for (auto [on, stride] : {std::pair<std::uint8_t, std::uint32_t>{1, 16}, {0, 8}}) {
    b.lod.far_vehicles = on;
    EXPECT_EQ(b.lod.vehicle_stride(b.w, car), stride);
    b.lod.note_vehicle(b.w, truck);
    EXPECT_EQ(b.lod.vehicle_strides[truck], stride);
    // Off the map counts as far.
    EXPECT_EQ(b.lod.vehicle_skip_known(truck, 0), truck % stride != 0);
    // The third argument brings id + tick up to a multiple of the stride, so the truck is due: an
    // id of 4 with stride 16 gets 12.
    const Step s = b.lod.vehicle(b.w, truck, stride - truck % stride);
    EXPECT_EQ(s.kind, Step::Speed);
    EXPECT_EQ(s.speed, stride);
  }
  // Asking with false about a car that was never a ghost gives 0 and must not grow the table.
  // After a true, the first false gives 2, once, to mark the change back, and the next gives 0.
  EXPECT_EQ(b.lod.ghost_mode(car, false), 0);
  EXPECT_TRUE(b.lod.ghost.size() <= car);
  EXPECT_EQ(b.lod.ghost_mode(car, true), 1);
  EXPECT_EQ(b.lod.ghost_mode(car, false), 2);
  EXPECT_EQ(b.lod.ghost_mode(car, false), 0);
}

// A car at block (50, 50) that may drive as a ghost, changed one field at a
// time; a tram is never one.
TEST(Lod, GhostEligible) {
  using Vehicle = formats::save::objects::vehicle::Vehicle;
  using Plan = formats::save::objects::vehicle::DrivePlan;
  struct Case {
    const char* what;
    void (*change)(Vehicle&);
    bool eligible;
  };
  // Of the state bits the lowest two each rule a car out; 0xFC sets all the others and does not.
  // f_24 is judged as a signed byte, so 0x80 is negative and 0x7F is the largest value that
  // passes.
  const Case cases[] = {
      {"free car", [](Vehicle&) {}, true},
      {"kind-0 plan", [](Vehicle& v) { v.drive_plan = Plan{0, {}}; }, true},
      {"kind-2 plan", [](Vehicle& v) { v.drive_plan = Plan{2, std::pair{formats::save::objects::Pos{}, std::array<std::uint8_t, 2>{}}}; }, false},
      {"queued at a junction", [](Vehicle& v) { v.junction = 3; }, false},
      {"halted", [](Vehicle& v) { v.state_bits = 1; }, false},
      {"go-to plan pending", [](Vehicle& v) { v.state_bits = 2; }, false},
      {"other state bits", [](Vehicle& v) { v.state_bits = 0xFC; }, true},
      {"negative status", [](Vehicle& v) { v.f_24 = 0x80; }, false},
      {"status 127", [](Vehicle& v) { v.f_24 = 0x7F; }, true},
      {"off the map", [](Vehicle& v) { v.base.pos.x = -1; }, false},
  };
  for (const auto& c : cases) {
    Big b;
    Object car = at(obj(Class::Car), 50, 50);
    // All ones means no junction. It is set before the change so that the junction row can
    // overwrite it.
    car.data.vehicle()->junction = 0xFFFFFFFF;
    c.change(*car.data.vehicle());
    const ObjId id = b.w.objects.push(std::move(car));
    b.lod.begin(b.w);
    EXPECT_EQ(b.lod.ghost_eligible(b.w, id), c.eligible) << c.what;
  }
  Big b;
  // Set up exactly like the free car above, so the class alone makes the difference.
  Object tram = at(obj(Class::Tram), 50, 50);
  tram.data.vehicle()->junction = 0xFFFFFFFF;
  const ObjId id = b.w.objects.push(std::move(tram));
  b.lod.begin(b.w);
  EXPECT_FALSE(b.lod.ghost_eligible(b.w, id));
}

// A truck parked under a kind-2 plan on a parking tile counts its wait down
// by the thinned speed, and only while the wait covers it.
TEST(Lod, ParkedWait) {
  Big b;
  sim::world::map::Map map;
  map.width = 80;
  map.height = 64;
  map.tiles.assign(std::size_t{80} * 64 * 25, {});
  Object truck = at(obj(Class::Truck), 50, 50);
  auto* v = truck.data.vehicle();
  v->drive_plan = formats::save::objects::vehicle::DrivePlan{2, std::pair{formats::save::objects::Pos{}, std::array<std::uint8_t, 2>{1, 1}}};
  v->wait = 20;
  // Copied now because the truck is moved into the world next and v must not be used after that.
  const auto pos = v->base.pos;
  const ObjId id = b.w.objects.push(std::move(truck));
  const auto wait = [&] { return b.w.obj(id).data.vehicle()->wait; };
  EXPECT_FALSE(b.lod.parked_wait(b.w, map, id, 8)) << "not a parking tile";
  map.tile_mut(pos.x, pos.y).tile->flags2c = 0x80;
  // The wait runs 20, 12, 4. A further step of 8 is refused and leaves the 4 alone, while a step
  // of 4 is taken and reaches 0: a wait equal to the speed still counts as covered.
  EXPECT_TRUE(b.lod.parked_wait(b.w, map, id, 8));
  EXPECT_TRUE(b.lod.parked_wait(b.w, map, id, 8));
  EXPECT_EQ(wait(), 4);
  EXPECT_FALSE(b.lod.parked_wait(b.w, map, id, 8));
  EXPECT_TRUE(b.lod.parked_wait(b.w, map, id, 4));
  EXPECT_EQ(wait(), 0);
  b.w.obj_mut(id).data.vehicle()->wait = 30;
  b.w.obj_mut(id).data.vehicle()->drive_plan->data->second[1] = 0;
  EXPECT_FALSE(b.lod.parked_wait(b.w, map, id, 8)) << "plan bytes not both 1";
  // Put back so that the next refusal can come only from the switch. The wait of 30 has to survive
  // both refusals.
  b.w.obj_mut(id).data.vehicle()->drive_plan->data->second[1] = 1;
  b.lod.parked = 0;
  EXPECT_FALSE(b.lod.parked_wait(b.w, map, id, 8)) << "parked switch off";
  EXPECT_EQ(wait(), 30);
  Lod small = Lod::for_city(40, 32);
  EXPECT_FALSE(small.parked_wait(b.w, map, id, 8));
}

}  // namespace
