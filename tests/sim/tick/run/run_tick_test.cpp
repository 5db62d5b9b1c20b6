#include "sim/tick/run/run_tick.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include "sim/support/city_fx.hpp"
#include "sim/world/world_fx.hpp"
#include "sim/combat/puffs.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/core/env_switch.hpp"
#include "sim/people/civilian.hpp"
#include "sim/lifecycle/last_order_id.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/tick/run/tile_marks.hpp"
#include "sim/vehicles/vehicle_tick.hpp"
#include "sim/vehicles/vehicle_run/drive.hpp"
#include "sim/world/world.hpp"
#include "support/street_world.hpp"
#include "support/street_squads.hpp"
#include "support/world_hash.hpp"
#include "sim/people/goal_links.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/tick_object.hpp"

namespace {

using namespace sim::tick::run;
using sim::people::TickOpt;
using namespace sim::vehicles::vehicle_tick;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjData;
using sim::world::object::ObjId;
namespace cp = checkpoint;

ObjData data(Class c, std::uint32_t gid = 0, std::int16_t x = 2, std::int16_t y = 2) {
  auto o = world_fx::obj(c, gid);
  if (auto* e = o.data.entity()) e->pos = {x, y, 48, 48};
  return std::move(o.data);
}

// A 4 x 4 city with two gangs and no railway.
World small_city() {
  World w = city_fx::city_of(4, 4);
  w.railway_column = 4;
  for (int g = 0; g < 2; ++g) {
    sim::world::GangSlot slot;
    slot.gang = w.add_object(Class::Gang, data(Class::Gang, 900 + g));
    w.gang_slots.push_back(slot);
  }
  return w;
}

ObjId add(World& w, std::size_t row, ObjData d) {
  ObjId id = w.add_object(d.cls(), std::move(d));
  w.lists.rows[row].push_back(id);
  return id;
}

// The draw probe's mark of a road vehicle's drive.
constexpr std::uint32_t DRIVE = 0x611300;

struct Probed {
  Probed() { sim::core::draw_probe::start(); }
  ~Probed() { sim::core::draw_probe::take(); }
  std::vector<std::pair<std::uint32_t, std::uint32_t>> take() {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    auto log = sim::core::draw_probe::take();
    for (const auto& p : *log) out.emplace_back(p.tag, p.id);
    sim::core::draw_probe::start();
    return out;
  }
};

TEST(RunTick, AWeekOverChangesNothing) {
  World w = small_city();
  auto t = TickState::make(w);
  t.clock.week_over = true;
  const auto clock = t.clock;
  const auto rng = w.rng;
  const auto hash = test_support::world_hash(w, t);
  Probed probe;
  EXPECT_EQ(run_tick(w, t).bits, 0x10000u);
  EXPECT_EQ(t.clock, clock);
  EXPECT_EQ(w.rng, rng);
  EXPECT_EQ(t.ticks, 0u);
  EXPECT_TRUE(probe.take().empty());
  EXPECT_EQ(test_support::world_hash(w, t), hash);  // no step ran
}

TEST(RunTick, CheckpointsOfAVehicleHalfAndAFullTick) {
  World w = small_city();
  add(w, 14, data(Class::Car, 500, 4, 2));
  const ObjId actor = add(w, 8, data(Class::Actor, 7));
  add(w, 3, data(Class::DockGroup, 31));
  const ObjId attorney = add(w, 10, data(Class::Attorney, 101));
  const ObjId judge = add(w, 9, data(Class::Judge, 91));
  const ObjId resident = add(w, 0, data(Class::Civilian, 11));
  w.sound_bursts.push_back(sim::world::SoundBurst{.left = 1, .limit = 8});
  w.sound_switch = 1;
  // The smoke steps on the people half only: a puff's frame moves on.
  sim::combat::puffs::add(w, 2, 2, 0);
  const auto& puffs = w.game.chunk19.type07s;
  auto t = TickState::make(w);
  using sim::world::Person;
  const auto person = [&](ObjId id) { return *Person::load(w, id); };
  const std::vector<Person> people = {person(resident), person(attorney), person(judge)};
  auto people_changed = [&] {
    std::vector<bool> out;
    for (const auto& p : people) out.push_back(!(person(p.id) == p));
    return out;
  };
  Probed probe;
  EXPECT_EQ(run_tick(w, t).bits, 0x001u);
  ASSERT_EQ(puffs.size(), 1u);
  EXPECT_EQ(puffs[0].base.frame, 0);
  // The vehicle half steps no person, actor or sound.
  EXPECT_EQ(people_changed(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(w.obj(actor).data.actor()->tick_counter, 0);
  EXPECT_TRUE(w.sound_queues.effects.empty());
  // The car is driven on every tick.
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> vehicles = {
      {cp::GANG_VEHICLES, 0}, {cp::GANG_VEHICLES + 11, 0}, {cp::POLICE_CARS, 0}, {cp::ROW_14, 500},
      {DRIVE, 500},           {cp::DELIVERIES, 0},        {cp::DELIVERIES, 0}};
  auto first = vehicles;
  first.insert(first.begin(), {cp::FIRST_TICK, 0});
  first.push_back({cp::NO_PEOPLE, 0});
  EXPECT_EQ(probe.take(), first);
  EXPECT_EQ(run_tick(w, t).bits, 0x101u);
  ASSERT_EQ(puffs.size(), 1u);
  EXPECT_EQ(puffs[0].base.frame, 1);
  auto full = vehicles;
  for (auto e : std::vector<std::pair<std::uint32_t, std::uint32_t>>{
           {cp::BURST, 0}, {cp::ACTOR, 7}, {cp::ROW_0, 11}, {cp::ROW_3, 31}, {cp::ROW_10, 101}, {cp::ROW_9, 91},
           {cp::GANG, 0}, {cp::GANG + 15, 0}, {cp::SQUADS, 0}, {cp::PEOPLE_END, 0}})
    full.push_back(e);
  EXPECT_EQ(probe.take(), full);
  // The steps the full tick's marks stand for ran: the burst's sound of
  // kind 3 where it is, the actor's count, the people's steps.
  ASSERT_FALSE(w.sound_queues.effects.empty());
  const auto& played = w.sound_queues.effects.front();
  EXPECT_EQ(played.x, 0);
  EXPECT_EQ(played.y, 0);
  EXPECT_TRUE(played.sample == 48 || played.sample == 64 || played.sample == 67 || played.sample == 68)
      << int(played.sample);
  EXPECT_EQ(w.obj(actor).data.actor()->tick_counter, 1);
  EXPECT_EQ(people_changed(), (std::vector<bool>{true, true, true}));
}

TEST(RunTick, ClockStepsBySpeed) {
  for (auto [speed, units] : {std::pair<std::uint8_t, std::uint32_t>{0, 30}, {1, 30}, {3, 90}, {255, 7650}}) {
    World w = small_city();
    w.speed = speed;
    auto t = TickState::make(w);
    run_tick(w, t);
    EXPECT_EQ(w.clock, units) << int(speed);
    EXPECT_EQ(t.clock.tick_counter, 1);
    EXPECT_EQ(t.clock.half, 1);
    EXPECT_EQ(t.clock.draws, 1u);
  }
}

TEST(RunTick, TrainStepOnlyWithARailway) {
  World w = small_city();
  formats::save::objects::vehicle::Train train;
  train.state = 2;
  train.speed = 8;
  train.base.flags = 0x01;  // skip the next spark step
  w.lists.train = w.add_object(Class::Train, ObjData(train));
  auto t = TickState::make(w);
  Probed probe;
  run_tick(w, t);
  auto trains = [&] {
    auto log = probe.take();
    return std::count(log.begin(), log.end(), std::pair<std::uint32_t, std::uint32_t>{cp::TRAIN, 0});
  };
  EXPECT_EQ(trains(), 0);
  w.railway_column = 2;
  const auto rng = w.rng;
  run_tick(w, t);
  EXPECT_EQ(trains(), 1);
  EXPECT_EQ(w.rng, rng);  // the skip bit: no spark draws
  EXPECT_EQ(w.obj(w.lists.train).data.get<Class::Train>()->base.flags, 0);
  run_tick(w, t);
  auto rng2 = rng;
  rng2.next();
  rng2.next();
  EXPECT_EQ(w.rng, rng2);  // the spark step's two draws
  EXPECT_EQ(trains(), 1);
}

TEST(RunTick, RoadVehicleFacing) {
  World w = small_city();
  for (std::size_t k = 0; k < 7; ++k) w.chunk_values.chunk14_head[11 * k] = static_cast<std::uint8_t>(k == 3 ? 6 : 8);
  struct Case {
    Class cls;
    ObjData record;
    std::uint8_t dir;
    std::int8_t turn;
    std::uint8_t facing, opposite;
  };
  auto car = [](std::uint8_t type) {
    formats::save::objects::vehicle::Car c;
    c.kind = type;
    c.base.base.frame = 9;
    return ObjData(c);
  };
  std::vector<Case> cases;
  cases.push_back({Class::Car, car(1), 0, -1, 7, 3});
  cases.push_back({Class::Car, car(1), 7, 1, 0, 4});
  cases.push_back({Class::Car, car(7), 9, 0, 1, 5});  // type 7 or more: 8 frames whatever the table
  cases.push_back({Class::Truck, car(1), 5, 0, 5, 2});  // a car record elsewhere: type 3's 6 frames
  cases.push_back({Class::Truck, ObjData(formats::save::objects::vehicle::Truck{}), 7, 0, 1, 4});
  for (auto& c : cases) {
    sim::world::object::Object o = sim::world::object::make(std::move(c.record));
    o.cls = c.cls;
    ObjId id = w.objects.push(std::move(o));
    auto* v = w.objects.at_mut(id).data.vehicle();
    v->motion[2] = c.dir;
    v->motion[3] = static_cast<std::uint8_t>(c.turn);
    road_vehicle_facing(w, id);
    const auto& e = w.obj(id).data.vehicle()->base;
    EXPECT_EQ(e.heading, c.facing) << id;
    EXPECT_EQ(e.back_heading, c.opposite) << id;
  }
  // The car kind's third frame byte goes to 0; a held vehicle keeps its frames.
  EXPECT_EQ(w.obj(w.objects.size() - 5).data.vehicle()->base.frame, 0);
  ObjId held = w.objects.size() - 1;
  w.facing_set.insert(held);
  w.objects.at_mut(held).data.vehicle()->motion[2] = 2;
  road_vehicle_facing(w, held);
  EXPECT_EQ(w.obj(held).data.vehicle()->base.heading, 1);
}

TEST(RunTick, TramsOnTheMapAreDriven) {
  World w = small_city();
  ObjId tram = add(w, 12, data(Class::Tram, 60, 3, 3));
  auto t = TickState::make(w);
  Probed probe;
  auto drives = [&] {
    auto log = probe.take();
    return std::count(log.begin(), log.end(), std::pair<std::uint32_t, std::uint32_t>{DRIVE, 60});
  };
  vehicle_tick(w, t, tram);
  EXPECT_EQ(drives(), 1);
  w.dead.insert(tram);
  vehicle_tick(w, t, tram);
  EXPECT_EQ(drives(), 0);  // a dead slot is passed over
}

// After a drive the car is listed where its record stands: a settled
// listing only loses its sync mark, and a record moved to another tile by a
// write that set no mark is listed anew.
TEST(RunTick, ADrivenCarIsListedWhereItStands) {
  World w = small_city();
  ObjId car = add(w, 12, data(Class::Car, 61, 3, 3));
  auto t = TickState::make(w);
  w.sync_all_tiles();
  ASSERT_EQ(w.tile_people.listed_at.at(car), (sim::world::tile_people::Tile{3, 3}));
  for (int step = 0; step < 3; ++step) {
    if (step == 2) w.objects.at_mut(car).data.entity()->pos = {7, 9, 48, 48};
    vehicle_tick(w, t, car);
    const auto wanted = w.wanted_tile(car);
    ASSERT_TRUE(wanted.has_value()) << step;
    EXPECT_EQ(w.tile_people.listed_at.at(car), wanted) << step;
    EXPECT_FALSE(w.tile_people.sync.marked.test(car)) << step;
    w.sync_all_tiles();
  }
  EXPECT_EQ(w.tile_people.listed_at.at(car), (sim::world::tile_people::Tile{7, 9}));
}

// An actor's step counts its write and leaves a settled listing unmarked;
// a record moved to another tile by a write that set no mark is marked and
// listed anew at the next sync.
TEST(RunTick, AnActorStepMarksOnlyAListingThatMoves) {
  World w = small_city();
  const ObjId actor = add(w, 8, data(Class::Actor, 7, 3, 3));
  w.sync_all_tiles();
  ASSERT_EQ(w.tile_people.listed_at.at(actor), (sim::world::tile_people::Tile{3, 3}));
  sim::people::PeopleRun run;
  for (int step = 0; step < 2; ++step) {
    if (step == 1) w.objects.at_mut(actor).data.entity()->pos = {7, 9, 48, 48};
    const auto stamp = w.objects.stamp(actor);
    sim::people::actor_tick(w, actor, run);
    EXPECT_EQ(w.obj(actor).data.actor()->tick_counter, step + 1);
    EXPECT_NE(w.objects.stamp(actor), stamp) << step;
    EXPECT_EQ(w.tile_people.sync.marked.test(actor), step == 1);
    w.sync_all_tiles();
    EXPECT_EQ(w.tile_people.listed_at.at(actor), w.wanted_tile(actor)) << step;
  }
  EXPECT_EQ(w.tile_people.listed_at.at(actor), (sim::world::tile_people::Tile{7, 9}));
}

// The actors' run steps each listed object as a step of its own would, in
// list order: a settled actor, one whose record moved without a mark, one
// whose count reaches 64 and takes its pending message, a listed object
// that is no actor, and an actor listed twice; with every listing due for a
// sync, with the key check on, and with the settled actor listed away from
// its position.
TEST(RunTick, TheActorsRunStepsEachAsAStepOfItsOwn) {
  enum Case { PLAIN, ALL_DIRTY, VERIFY, OFF_POS };
  for (const Case c : {PLAIN, ALL_DIRTY, VERIFY, OFF_POS}) {
    SCOPED_TRACE(static_cast<int>(c));
    sim::core::EnvCell::Force key(sim::world::tile_people::SYNCKEY_VERIFY, c == VERIFY);
    World one = small_city();
    const ObjId settled = add(one, 8, data(Class::Actor, 7, 3, 3));
    const ObjId moved = add(one, 8, data(Class::Actor, 8, 1, 1));
    const ObjId counting = add(one, 8, data(Class::Actor, 9, 2, 3));
    const ObjId civilian = add(one, 8, data(Class::Civilian, 10, 2, 2));
    one.objects.at_mut(counting).data.actor()->tick_counter = 63;
    one.objects.at_mut(counting).links.push_back(
        {sim::people::PENDING_LINK, {0, 0, 0}, {sim::world::object::To{civilian}}});
    one.sync_all_tiles();
    one.objects.at_mut(moved).data.entity()->pos = {3, 1, 48, 48};
    if (c == ALL_DIRTY) one.tile_people.sync.all_dirty = true;
    if (c == OFF_POS) one.tile_people.off_pos.insert(settled, sim::world::tile_people::Tile{4, 4});
    World batch = one;
    const std::vector<ObjId> ids = {settled, moved, counting, civilian, settled};
    sim::people::PeopleRun run;
    Probed probe;
    sim::people::actor_ticks(batch, ids, run, cp::ACTOR);
    const auto marks = probe.take();
    for (ObjId id : ids) sim::people::actor_tick(one, id, run);
    ASSERT_EQ(marks.size(), ids.size());
    for (const auto& [tag, id] : marks) EXPECT_EQ(tag, cp::ACTOR);
    EXPECT_EQ(batch.obj(settled).data.actor()->tick_counter, 2);
    EXPECT_EQ(batch.obj(counting).data.actor()->tick_counter, 64);
    EXPECT_EQ(sim::people::first_link(batch.obj(counting).links, sim::people::PENDING_LINK), nullptr);
    EXPECT_EQ(batch.objects, one.objects);
    for (ObjId id : {settled, moved, counting, civilian}) {
      EXPECT_EQ(batch.objects.write_count(id), one.objects.write_count(id)) << id;
      EXPECT_EQ(batch.tile_people.sync.marked.test(id), one.tile_people.sync.marked.test(id)) << id;
    }
    EXPECT_EQ(batch.tile_people.sync.marked.test(settled), c == VERIFY || c == OFF_POS);
    EXPECT_EQ(batch.tile_people.sync.marked.test(moved), c != ALL_DIRTY);
  }
}

TEST(RunTick, TileMarksAndTheLeaveQueue) {
  World w = small_city();
  auto t = TickState::make(w);
  auto& tile = t.map.tiles[3 + 2 * 20];
  tile.flags2c = 0xF0;
  w.vehicle_places = {{0x30, 0x01, 3, 2}, {0, 0, 25, 0}, {0, 0x100, -1, 0}};
  // Two cars leave the map, one with its turn codes: each clears the
  // destination marks of its tile.
  const ObjId with_codes = w.add_object(Class::Car, data(Class::Car, 501, 1, 1));
  const ObjId without = w.add_object(Class::Car, data(Class::Car, 502, 2, 1));
  for (ObjId id : {with_codes, without}) {
    w.objects.at_mut(id).data.vehicle()->pos = {static_cast<std::int16_t>(id == with_codes ? 1 : 2), 1, 48, 48};
    t.map.tiles[(id == with_codes ? 1 : 2) + 1 * 20].flags2c = 0xE5;
  }
  t.leaves.resize(without + 1);
  t.leaves[with_codes] = {1, {1, 2, 3}};
  w.retired_vehicles = {with_codes, without};
  run_tick(w, t);
  EXPECT_EQ(tile.flags2c, 0xC1u);
  EXPECT_TRUE(w.vehicle_places.empty());
  EXPECT_TRUE(w.retired_vehicles.empty());
  EXPECT_EQ(t.leaves[with_codes].present, 0);  // its codes were taken
  for (std::size_t x : {1, 2}) EXPECT_EQ(t.map.tiles[x + 1 * 20].flags2c, 0x05u) << x;
  // Both masks 0 still refresh the kind copy.
  t.map.tiles[0].street_kind = 9;
  w.vehicle_places = {{0, 0, 0, 0}};
  apply_tile_marks(w, t);
  EXPECT_EQ(t.map.kinds.entries[0].street_kind, 9);
}

TEST(RunTick, LastOrderIdIsTheLastSeen) {
  World w = small_city();
  EXPECT_EQ(sim::lifecycle::last_order_id(w), 0);
  auto civ = [](std::int16_t order) {
    formats::save::objects::person::Civilian c;
    c.base.route.emplace().head.order_id = order;
    return ObjData(c);
  };
  w.add_object(Class::Civilian, civ(9));
  w.add_object(Class::Car, data(Class::Car));
  w.add_object(Class::Civilian, civ(4));
  EXPECT_EQ(sim::lifecycle::last_order_id(w), 4);
}

TEST(RunTick, MarkersRunOnceIn32Ticks) {
  World w = small_city();
  auto t = TickState::make(w);
  t.markers.markers.resize(4);
  t.markers.markers[1].phase = 1;
  t.markers.markers[2].closed = true;
  t.markers.markers[3].street = true;
  t.options[static_cast<std::size_t>(TickOpt::GQ4)] = 1;
  // A marker without people closes when it runs: opened again before each
  // tick, a closed one shows that it ran.
  std::vector<int> ran;
  for (int k = 0; k < 70; ++k) {
    const int counter = t.clock.tick_counter;
    for (std::size_t i : {0, 1}) t.markers.markers[i].closed = false;
    run_tick(w, t);
    for (int i : {0, 1})
      if (t.markers.markers[static_cast<std::size_t>(i)].closed) ran.push_back(counter * 10 + i);
    EXPECT_TRUE(t.markers.markers[2].closed);
    EXPECT_FALSE(t.markers.markers[3].closed);
  }
  // Phase 0 on counters 1, 33, 65; phase 1 two ticks before them.
  EXPECT_EQ(ran, (std::vector<int>{10, 311, 330, 631, 650}));
}

TEST(RunTick, FallenHoodsAndTheMayor) {
  World w = small_city();
  const ObjId squad = w.add_object(Class::Gangster, data(Class::Gangster));
  auto hood = [&](std::string_view link, bool listed) {
    ObjId h = w.add_object(Class::Hood, data(Class::Hood));
    // He stands with an order: a step of his counts his ticks.
    auto p = *sim::world::Person::load(w, h);
    if (!p.head) p.head.emplace();
    p.goals.assign({sim::world::goals::Goal::make(sim::world::goals::kind::STAND)});
    sim::world::Person::store(p, w);
    w.obj_mut(h).links.push_back({link, {0, 0, 0}, sim::world::object::To{squad}});
    if (listed) w.obj_mut(squad).children.push_back({link == "+0xBC" ? "hoods" : "hoods_a", {h}});
    w.late_ids.push_back(h);
    return h;
  };
  const ObjId a = hood("+0xBC", false);
  const ObjId b = hood("+0xBC", true);
  const ObjId c = hood("+0xC0", false);
  const ObjId gone = hood("+0xC0", false);
  w.objects.at_mut(gone).data.actor()->bits_24b = 3;
  w.late_ids.push_back(squad);  // no group link at all
  w.lists.mayor = w.add_object(Class::Mayor, data(Class::Mayor));
  auto t = TickState::make(w);
  run_tick(w, t);
  using sim::world::Person;
  const std::vector<Person> before = {*Person::load(w, a), *Person::load(w, b), *Person::load(w, c)};
  Probed probe;
  run_tick(w, t);
  // A fallen hood not on his group's list is stepped; the listed one is not.
  std::vector<bool> stepped;
  for (const auto& p : before) stepped.push_back(Person::load(w, p.id)->tick_counter != p.tick_counter);
  EXPECT_EQ(stepped, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(std::count(w.late_ids.begin(), w.late_ids.end(), gone), 0);
  // The mayor after the squads.
  const auto log = probe.take();
  const auto at = [&](std::uint32_t tag) {
    return std::find_if(log.begin(), log.end(), [&](const auto& e) { return e.first == tag; }) - log.begin();
  };
  EXPECT_LT(at(cp::SQUADS), at(cp::MAYOR));
  EXPECT_LT(at(cp::MAYOR), at(cp::PEOPLE_END));
}

TEST(RunTick, PeopleOutOfPlayLeaveTheirRows) {
  World w = small_city();
  const ObjId dead = add(w, 0, data(Class::Civilian));
  w.objects.at_mut(dead).data.actor()->bits_24b = 2;
  w.lists.rows[0].push_back(dead);
  const ObjId held = add(w, 4, data(Class::Hood));
  w.objects.at_mut(held).data.actor()->bits_24b = 3;
  const ObjId kept = add(w, 1, data(Class::Informer));
  w.objects.at_mut(kept).data.actor()->bits_24b = 3;  // row 1 only drops state 2
  auto t = TickState::make(w);
  run_tick(w, t);
  run_tick(w, t);
  EXPECT_TRUE(w.lists.rows[0].empty());
  EXPECT_TRUE(w.lists.rows[4].empty());
  EXPECT_EQ(w.lists.rows[1], (std::vector<ObjId>{kept}));
}

// A street city of the given size in blocks.
synth::StreetSpec street_spec(std::uint32_t width, std::uint32_t height, synth::StreetPopulation population) {
  synth::StreetSpec spec;
  spec.save.width = width;
  spec.save.height = height;
  spec.population = population;
  return spec;
}

// What one drive of a car or truck left, as the tick ends: its tile, its
// mode, the tile of its destination, and the wait left at its stop when it
// stands at one (a stop with a wait first on its route), with the ticks one
// drive counts off it.
struct Driven {
  ObjId id = 0;
  std::int16_t x = 0, y = 0;
  std::uint8_t mode = 0;
  std::int16_t dest_x = 0, dest_y = 0;
  std::optional<std::uint8_t> stop_wait;
  std::uint8_t ticks = 0;
};
// The cars and trucks the tick drove, by the draw probe's drive marks.
void note_drives(const World& w, std::uint8_t speed, std::vector<Driven>& out) {
  const auto marks = sim::core::draw_probe::take();
  sim::core::draw_probe::start();
  std::map<std::uint32_t, ObjId> by_game_id;
  for (ObjId id = 0; id < w.objects.size(); ++id) {
    const auto& o = w.obj(id);
    if (!w.is_dead(id) && (o.cls == Class::Car || o.cls == Class::Truck)) by_game_id[o.data.game_id().value_or(0)] = id;
  }
  for (const auto& m : *marks) {
    const auto it = m.tag == DRIVE ? by_game_id.find(m.id) : by_game_id.end();
    if (it == by_game_id.end()) continue;
    const auto* v = w.obj(it->second).data.vehicle();
    std::optional<std::uint8_t> wait;
    if (!v->waypoints.empty() && v->waypoints[0].head.kind == 2 && v->waypoints[0].f_08 && (*v->waypoints[0].f_08)[0] == 1)
      wait = (*v->waypoints[0].f_08)[1];
    out.push_back({it->second, v->base.pos.x, v->base.pos.y, v->motion[7], v->pos.x, v->pos.y, wait, speed});
  }
}

// N ticks of the street city: the civilians, the gangs' order-free squads
// (looking around and searching for enemies), the actors, the sounds and the
// cars and trucks are stepped for real.
TEST(RunTick, StreetCityRunsAreReproducible) {
  using sim::world::Person;
  using sim::people::PeopleRun;
  const synth::StreetSpec spec = street_spec(8, 6, {60, 8, 4, 2, true});
  sim::people::Stubs notes;
  std::size_t civilians = 0, walking = 0;
  std::vector<Driven>* log = nullptr;  // the first run's drives
  auto run = [&](bool live) {
    sim::core::EnvCell::Force l(sim::world::LIVE, live);
    World w = test_support::street_world(spec);
    test_support::street_squads(w, 3);
    w.sound_bursts.push_back(sim::world::SoundBurst{.left = 3, .limit = 8, .x = 500, .y = 700});
    w.vehicle_places.push_back({0, 0x20, 14, 9});
    auto t = TickState::make(w);
    // A door on every side of every building type, so that the civilians,
    // stepped for real, find the city's shops to walk to.
    t.map.doors.assign(8, {48, 48, 48, 48});
    if (log) sim::core::draw_probe::start();
    for (int i = 0; i < 400; ++i) {
      run_tick(w, t);
      if (log) note_drives(w, t.clock.speed, *log);
    }
    if (log) sim::core::draw_probe::take();
    civilians = w.lists.rows[0].size();
    walking = 0;
    for (ObjId id : w.lists.rows[0]) {
      const auto p = Person::load(w, id);
      walking += p->head && p->head->pos_14.x >= 0 && !p->goals.empty();
    }
    // Every squad's hoods were stepped: each stands until released.
    std::size_t standing = 0;
    for (const auto& slot : w.gang_slots)
      for (ObjId squad : w.obj(slot.gang).child_list("t1c"))
        for (ObjId hood : w.obj(squad).child_list("hoods")) {
          const auto p = Person::load(w, hood);
          standing += p && !p->goals.empty() && p->goals.front().kind() == sim::world::goals::kind::STAND &&
                      p->goals.front().u8(10) == 1 && p->tick_counter != 0;
        }
    EXPECT_EQ(standing, 3 * w.gang_slots.size());
    if (log) notes = t.notes;
    return test_support::world_hash(w, t);
  };
  std::vector<Driven> drives;
  log = &drives;
  const std::uint64_t h = run(true);
  log = nullptr;
  // The cars and trucks drive their lanes through the junctions. Those
  // reaching the point before the closing point of their route stop there:
  // they stand for the wait drawn for them (64 to 191 ticks), then pull out:
  // they cruise for a destination, the route search finds the way there,
  // and they drive it.
  std::map<ObjId, std::set<std::pair<std::int16_t, std::int16_t>>> tiles, en_route;
  struct Stand {
    std::int16_t x = -1, y = -1;
    int drives = 0;  // on this tile
  };
  std::map<ObjId, Stand> stand;
  std::map<ObjId, const Driven*> at_stop;  // the drive before, while at a stop
  std::set<ObjId> stopped, pulled_out, routed, with_route;
  // A new destination is a cruise route found: a failed search keeps the old.
  std::map<ObjId, std::pair<std::int16_t, std::int16_t>> dest;
  std::size_t found = 0;
  for (const auto& d : drives) {
    const auto [it, first] = dest.try_emplace(d.id, d.dest_x, d.dest_y);
    if (!first && it->second != std::pair{d.dest_x, d.dest_y}) {
      ++found;
      it->second = {d.dest_x, d.dest_y};
      with_route.insert(d.id);
    }
    if (with_route.contains(d.id)) en_route[d.id].insert({d.x, d.y});
    tiles[d.id].insert({d.x, d.y});
    const Driven*& before = at_stop[d.id];
    if (d.stop_wait) {
      if (before) {
        EXPECT_EQ(d.x, before->x);
        EXPECT_EQ(d.y, before->y);
        EXPECT_EQ(d.mode, 0) << "standing";
        EXPECT_EQ(*d.stop_wait, *before->stop_wait - d.ticks) << "the wait counts down";
      } else {
        EXPECT_GE(*d.stop_wait + d.ticks, 64);
        EXPECT_LE(*d.stop_wait + d.ticks, 191);
      }
      before = &d;
    } else if (before) {
      EXPECT_LT(*before->stop_wait, d.ticks) << "pulled out only when the wait is over";
      EXPECT_NE(d.mode, 0);
      stopped.insert(d.id);
      before = nullptr;
    }
    Stand& s = stand[d.id];
    if (d.x != s.x || d.y != s.y) s = Stand{d.x, d.y, 0};
    ++s.drives;
    if (d.mode == 1 && s.drives >= 64) pulled_out.insert(d.id);
    if (d.mode == 4 && pulled_out.contains(d.id)) routed.insert(d.id);
  }
  std::size_t driving = 0, cruising = 0;
  for (const auto& [id, t] : tiles) driving += t.size() >= 5;
  for (const auto& [id, t] : en_route) cruising += t.size() >= 3;
  EXPECT_EQ(tiles.size(), 12u);
  EXPECT_GE(driving, 8u);
  EXPECT_GE(stopped.size(), 8u);
  EXPECT_GE(pulled_out.size(), 8u);
  EXPECT_GE(routed.size(), 8u);
  // Most cruise searches find their route: a runaway search or a cruise
  // without a destination is rare.
  EXPECT_GE(found, 8u);
  EXPECT_GE(cruising, 8u);
  for (const char* note : {"Vehicle_route: runaway search (GR1-GR3)",
                           "Vehicle_move cruise: no destination found (the original loops for ever)",
                           "Vehicle_move cruise: draw cap reached"})
    EXPECT_LE(notes.count(note) * 4, found) << note;
  // The civilians find shops to walk to: most hold a destination and the
  // walk there.
  EXPECT_EQ(notes.count(sim::people::NOTE_NO_DESTINATION), 0u);
  EXPECT_EQ(civilians, 60u);
  EXPECT_GE(walking * 4, civilians * 3) << walking;
  EXPECT_EQ(run(true), h);
  EXPECT_EQ(run(false), h);
  // The golden value changes only with the rules of the built passes or the
  // street city; update it in the same commit, saying why.
  EXPECT_EQ(h, 5040905671903518877u) << h;
}

// Off the map, only the first tram of each line's queue enters.
TEST(RunTick, StreetCityTramsWaitInTheirQueues) {
  const synth::StreetSpec spec = street_spec(4, 4, {0, 0, 0, 6, false});
  World w = test_support::street_world(spec);
  auto t = TickState::make(w);
  Probed probe;
  run_tick(w, t);
  std::vector<std::uint32_t> driven;
  for (const auto& [tag, id] : probe.take())
    if (tag == DRIVE) driven.push_back(id);
  const auto& trams = w.lists.rows[12];
  ASSERT_EQ(trams.size(), 6u);
  std::vector<std::uint32_t> first;
  for (std::size_t i = 0; i < 4; ++i) first.push_back(w.obj(trams[i]).data.game_id().value_or(0));
  EXPECT_EQ(driven, first);
}

TEST(RunTick, WeekEndsOnItsTick) {
  const synth::StreetSpec spec = street_spec(4, 4, {4, 2, 1, 1, false});
  for (auto [speed, last] : {std::pair<std::uint8_t, int>{1, 23999}, {3, 8001}}) {
    World w = test_support::street_world(spec);
    w.speed = speed;
    w.clock = w.week_start = 5000;
    auto t = TickState::make(w);
    int over = 0;
    for (int i = 1; i <= last; ++i) {
      auto r = run_tick(w, t);
      ASSERT_TRUE(r.ran());
      if (r.week_over()) {
        over = i;
        break;
      }
    }
    EXPECT_EQ(over, last) << int(speed);
    EXPECT_EQ(run_tick(w, t).bits, 0x10000u);
  }
}

}  // namespace
