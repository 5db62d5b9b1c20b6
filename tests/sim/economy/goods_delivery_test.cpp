/*
 * Follows a load of goods through its life: an amount is split into loads, free trucks are
 * assigned or new ones requested, and each load drives, arrives and unloads into a tile or turns
 * home when refused. The step of one load is first checked against a recording fake, then on
 * vehicle objects in a world, both from the tick and from the people tick. The tests watch the
 * gang slot's deliveries and counters and the free trucks in lists.rows[13]. A slot's deliveries
 * name a vehicle by its object id, while DeliveryItem and the vehicle calls use the id plus one,
 * with 0 for none.
 */
#include "sim/economy/goods_delivery.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "sim/core/rng.hpp"
#include "sim/economy/goods_ledger.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/vehicles/vehicle_anims.hpp"
#include "sim/vehicles/vehicle_route/dest.hpp"
#include "sim/vehicles/vehicle_start.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"
#include "support/street_world.hpp"

namespace {

namespace gd = sim::economy::goods_delivery;
namespace gl = sim::economy::goods_ledger;
namespace rec = formats::save::objects::vehicle;
namespace city = formats::save::city;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjId;

// Replays a copy of one generator until it reaches the state of another and returns the draws in
// between, so a test can recompute what the called code drew. The limit of 100 ends the loop when
// the two states do not meet.
std::vector<std::uint32_t> draws_between(sim::core::rng::GameRng from, const sim::core::rng::GameRng& to) {
  std::vector<std::uint32_t> out;
  while (from.state != to.state && out.size() < 100) out.push_back(from.next());
  return out;
}

TEST(Loads, SplitIntoLoadsOfAtMost32) {
  // An amount goes into the fewest loads of at most 32 and is spread evenly, larger loads first:
  // 65 needs three loads, 65 / 3 is 21 with 2 left over, so two loads get 22 and one gets 21. Zero
  // and negative amounts give no load.
  const std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>> cases = {
      {-5, {}}, {0, {}}, {1, {1}}, {32, {32}}, {33, {17, 16}}, {64, {32, 32}}, {65, {22, 22, 21}}, {100, {25, 25, 25, 25}}};
  for (const auto& [amount, loads] : cases) EXPECT_EQ(gd::export_loads(amount), loads) << amount;
}

// The first draw gives the kind, with bits 4 to 7 cleared and the higher bits kept; the second
// picks the base by its low two bits. The equal states at the end show that two draws were used
// up.
TEST(Loads, TruckDrawsClearBits4To7AndPickTheBase) {
  sim::core::rng::GameRng rng{12345};
  sim::core::rng::GameRng copy = rng;
  const std::uint32_t a = copy.next(), b = copy.next();
  const gd::TruckDraws d = gd::truck_ctor_draws(rng);
  EXPECT_EQ(d.kind, a & ~0xF0u);
  EXPECT_EQ(d.base, (std::array<std::uint16_t, 4>{8, 16, 17, 18}[b & 3]));
  EXPECT_EQ(rng.state, copy.state);
}

struct LoadsFx {
  World w = world_fx::world_of({world_fx::obj(Class::Truck, 1), world_fx::obj(Class::Truck, 2),
                                world_fx::obj(Class::Truck, 3)});
  LoadsFx() { w.gang_slots.resize(2); }
};

// 160 makes five loads of 32. The free list is used up from its front, 2, 0, 1, and the last two
// loads wait with NO_TRUCK and one request each, which names the load by its index in the slot's
// deliveries.
TEST(Loads, FreeTrucksFirstThenRequestedOnes) {
  LoadsFx fx;
  fx.w.lists.rows[13] = {2, 0, 1};
  gd::NewLoads loads{&fx.w, 1, {}};
  sim::core::rng::GameRng rng{77};
  sim::core::rng::GameRng before = rng;
  gd::add_deliveries(loads, rng, gd::pack(3, 4), gd::pack(9, 8), 1, 160, false);
  // Held by reference, so the ids that finish_new_trucks fills in later show up here too.
  const auto& d = fx.w.gang_slots[1].deliveries;
  ASSERT_EQ(d.size(), 5u);
  EXPECT_EQ(d[0].vehicle, 2u);
  EXPECT_EQ(d[1].vehicle, 0u);
  EXPECT_EQ(d[2].vehicle, 1u);
  EXPECT_EQ(d[3].vehicle, gd::NO_TRUCK);
  EXPECT_EQ(d[4].vehicle, gd::NO_TRUCK);
  EXPECT_TRUE(fx.w.lists.rows[13].empty());
  for (const auto& e : d) {
    EXPECT_EQ(e.coords, (std::array<std::uint16_t, 4>{3, 4, 9, 8}));
    EXPECT_EQ(e.flags, 1);
    EXPECT_EQ(e.amount, 32);
  }
  const auto drawn = draws_between(before, rng);
  ASSERT_EQ(drawn.size(), 4u);
  const std::array<std::uint16_t, 4> bases{8, 16, 17, 18};
  // The request keeps the kind as one byte. Bits 4 to 7 are already cleared, so that byte is the
  // draw's low four bits: 0x1AB gives 0x10B, stored as 0x0B.
  EXPECT_EQ(loads.requests, (std::vector<gd::TruckRequest>{
                                {3, static_cast<std::uint8_t>(drawn[0] & 15), bases[drawn[1] & 3]},
                                {4, static_cast<std::uint8_t>(drawn[2] & 15), bases[drawn[3] & 3]}}));

  const auto made = gd::finish_new_trucks(loads, fx.w, 1);
  ASSERT_EQ(made, (std::vector<ObjId>{3, 4}));
  EXPECT_EQ(d[3].vehicle, 3u);
  EXPECT_EQ(d[4].vehicle, 4u);
  const auto* truck = fx.w.obj(3).data.get_if<rec::Truck>();
  ASSERT_NE(truck, nullptr);
  EXPECT_EQ(truck->base, sim::vehicles::vehicle_start::new_truck(drawn[0] & 15, bases[drawn[1] & 3]));
  EXPECT_TRUE(loads.requests.empty());
}

TEST(Loads, ExportFlagAndNothingForNoAmount) {
  LoadsFx fx;
  gd::NewLoads loads{&fx.w, 0, {}};
  sim::core::rng::GameRng rng{5};
  gd::add_deliveries(loads, rng, 0, 0, 2, 0, true);
  EXPECT_EQ(rng.state, 5u);
  EXPECT_TRUE(fx.w.gang_slots[0].deliveries.empty());
  // With a free truck at hand the load needs no request, and draws are made only for requested
  // trucks, so the generator stays at 5.
  fx.w.lists.rows[13] = {0};
  gd::add_deliveries(loads, rng, 0, 0, 2, 1, true);
  ASSERT_EQ(fx.w.gang_slots[0].deliveries.size(), 1u);
  EXPECT_EQ(fx.w.gang_slots[0].deliveries[0].flags, 2 | gd::EXPORT);
  EXPECT_EQ(rng.state, 5u);
}

// ---- the step of one load ----

struct Recording final : gd::DeliveryVehicles {
  std::optional<std::uint8_t> waypoint;
  std::uint8_t type = 12;
  std::vector<std::string> calls;
  std::optional<std::uint8_t> first_waypoint_kind(World&, std::uint32_t v) override {
    calls.push_back(base::cat("waypoint ", v));
    return waypoint;
  }
  std::uint32_t drive(World&, std::uint32_t v) override {
    calls.push_back(base::cat("drive ", v));
    return 0;
  }
  void arrived(World&, std::uint32_t v) override { calls.push_back(base::cat("arrived ", v)); }
  void turn_back(World&, std::uint32_t v, std::uint16_t x, std::uint16_t y) override {
    calls.push_back(base::cat("turn_back ", v, " ", x, " ", y));
  }
  std::uint8_t vtype(World&, std::uint32_t v) override {
    calls.push_back(base::cat("vtype ", v));
    return type;
  }
  void release(World&, std::uint32_t v, bool truck) override { calls.push_back(base::cat("release ", v, " ", truck)); }
  std::uint32_t game_id(World&, std::uint32_t) override { return 0; }
};

// With a first stop of another kind than 3, or none, the vehicle just drives. At a stop of kind 3
// the goods are offered to the tile: if taken, the vehicle is freed; if refused, the load swaps
// its two ends, gains RETURNING and heads home. A returning load is not offered again but goes
// back to the pending goods.
TEST(DeliveryStep, DriveArriveUnloadTurnBackGiveBack) {
  struct Case {
    const char* name;
    std::optional<std::uint8_t> waypoint;
    std::uint8_t flags;
    bool taken;
    std::uint8_t type;
    std::vector<std::string> calls;
    gd::DeliveryItem after;
    gd::PendingGoods pending;
  };
  const std::uint32_t from = gd::pack(1, 2), to = gd::pack(7, 8);
  const gd::DeliveryItem base{5, 0, from, to, 9};
  auto with = [&](std::uint32_t vehicle, std::uint8_t flags, std::uint32_t f, std::uint32_t t) {
    return gd::DeliveryItem{vehicle, flags, f, t, 9};
  };
  // Marks a case whose pending goods must stay as they were; the comparison below then uses the
  // starting values.
  const gd::PendingGoods none{};
  // A release sets the item's vehicle to 0. It happens for type 12, as a truck, and type 13, as a
  // car; type 9 stays with its load. Returned goods land in the pair of their kind, exports in
  // second place: kind 2 with EXPORT adds 9 to the 60 of {50, 60}, kind 1 without it adds 9 to the
  // 30 of {30, 40}. Kind 3 is released without asking, even though the answer here would be no.
  const std::vector<Case> cases = {
      {"driving", 2, 1, true, 12, {"waypoint 5", "drive 5"}, with(5, 1, from, to), none},
      {"no waypoint", std::nullopt, 1, true, 12, {"waypoint 5", "drive 5"}, with(5, 1, from, to), none},
      {"taken by truck", 3, 1, true, 12, {"waypoint 5", "arrived 5", "vtype 5", "release 5 true"}, with(0, 1, from, to), none},
      {"taken by car", 3, 0, true, 13, {"waypoint 5", "arrived 5", "vtype 5", "release 5 false"}, with(0, 0, from, to), none},
      {"other vehicle", 3, 0, true, 9, {"waypoint 5", "arrived 5", "vtype 5"}, with(5, 0, from, to), none},
      {"refused", 3, 2 | gd::EXPORT, false, 12, {"waypoint 5", "arrived 5", "turn_back 5 1 2"},
       with(5, 2 | gd::EXPORT | gd::RETURNING, to, from), none},
      {"returning export", 3, 2 | gd::EXPORT | gd::RETURNING, true, 12,
       {"waypoint 5", "arrived 5", "vtype 5", "release 5 true"}, with(0, 2 | gd::EXPORT | gd::RETURNING, from, to),
       gd::PendingGoods{{{10, 20}, {30, 40}, {50, 69}}}},
      {"returning", 3, 1 | gd::RETURNING, true, 12, {"waypoint 5", "arrived 5", "vtype 5", "release 5 true"},
       with(0, 1 | gd::RETURNING, from, to), gd::PendingGoods{{{10, 20}, {39, 40}, {50, 60}}}},
      {"no goods", 3, 3, false, 12, {"waypoint 5", "arrived 5", "vtype 5", "release 5 true"}, with(0, 3, from, to), none},
  };
  for (const Case& c : cases) {
    World w;
    Recording v;
    v.waypoint = c.waypoint;
    v.type = c.type;
    gd::DeliveryItem item = base;
    item.flags = c.flags;
    gd::PendingGoods pending{{{10, 20}, {30, 40}, {50, 60}}};
    const gd::PendingGoods start = pending;
    int asked = 0;
    gd::delivery_step(w, pending, item, v, [&](World&, const gd::DeliveryItem&) {
      ++asked;
      return c.taken;
    });
    EXPECT_EQ(v.calls, c.calls) << c.name;
    EXPECT_EQ(item, c.after) << c.name;
    EXPECT_EQ(pending, c.pending == none ? start : c.pending) << c.name;
    // An empty waypoint compares unequal to 3, so a vehicle without a stop expects no question.
    // The count matters because unloading changes the world: asking twice would book the goods
    // twice.
    const bool unloads = c.waypoint == 3 && !(c.flags & gd::RETURNING) && (c.flags & 3) != 3;
    EXPECT_EQ(asked, unloads ? 1 : 0) << c.name;
  }
}

// ---- unloading ----

// A 2 x 2 block city of streets; gang slot 0 with the full ledger. Owners:
// object 0 an actor, object 1 a gang.
struct CityFx {
  World w = city_fx::city_of(2, 2);
  CityFx() {
    w.objects = sim::world::object_store::ObjectStore(
        {world_fx::obj(Class::Actor, 1), world_fx::obj(Class::Gang, 2), world_fx::obj(Class::Truck, 3)});
    w.objects.get_mut(0)->data.entity()->kind = 15;
    w.objects.get_mut(1)->data.entity()->kind = 30;
    w.gang_slots.resize(1);
    w.gang_slots[0].stats.assign(gl::COUNTERS, 0);
    // Entry 1 is set and entry 0 is not, so illegal business 4 stocks goods of kind 1 but not of
    // kind 0. Business 2 below has entry 0 set and stocks kind 0.
    w.game.economy.illegal[4].raw_23 = {0, 1, 0, 0, 1};
    w.game.economy.businesses.resize(3);
    w.game.economy.businesses[2].raw_41 = {1, 0, 0, 0, 0};
  }
  // Turns a map position into block and cell, with two blocks to a row: (6, 7) is block 1 * 2 + 1
  // = 3 and cell 2 * 5 + 1 = 11, the numbers the stock checks use.
  void owner(std::uint32_t x, std::uint32_t y, ObjId id) {
    w.tile_links.push_link(sim::world::TileLink{y / 5 * 2 + x / 5, static_cast<std::uint8_t>(y % 5 * 5 + x % 5),
                                                sim::world::object::Ref(sim::world::object::To{id}), {}});
  }
  city::Tile& tile(std::uint32_t x, std::uint32_t y) { return city_fx::tile(w, x, y); }
};

// A building that accepts goods. Clearing 0x100 or setting bits_38_a turns the load away, as two
// cases of the next test show.
city::Building open_building() {
  city::Building b;
  b.bits_38_b = 0x100;
  return b;
}

// Covers what each tile kind does with a load of 9, which is booked as 900. A result of true only
// means that the load is done with: the street and kinds 4, 5 and 7 swallow it without booking
// anything. Where the business does not trade in the goods, the delivery is counted but the stock
// stays at 0.
TEST(GoodsUpdateWorld, ByTileKind) {
  struct Case {
    const char* name;
    std::uint8_t kind;
    city::TileBody body;
    std::uint8_t flags;
    ObjId owner;  // 99: none
    bool taken;
    std::uint32_t delivered;
    std::uint32_t exported;
    std::uint16_t stock;
  };
  city::body::Kind2 illegal{open_building(), {}};
  illegal.k2.business = 4;
  city::body::Kind2 closed = illegal;
  closed.building.bits_38_b = 0;
  city::body::Kind2 building_up = illegal;
  building_up.building.bits_38_a = 1;
  city::body::Kind3 legal{open_building(), {}};
  legal.k3.business = 2;
  const city::body::Kind6 store{open_building(), {}, 0, {}};
  const std::vector<Case> cases = {
      {"street", 0, city::body::Kind0{}, 1, 99, true, 0, 0, 0},
      {"kind 1", 1, city::body::Kind1{open_building()}, 1, 0, false, 0, 0, 0},
      {"illegal trading", 2, illegal, 1, 0, true, 900, 0, 900},
      {"illegal not trading", 2, illegal, 0, 0, true, 900, 0, 0},
      {"illegal export", 2, illegal, 1 | gd::EXPORT, 0, true, 0, 900, 0},
      {"illegal closed", 2, closed, 1, 0, false, 0, 0, 0},
      {"illegal being built", 2, building_up, 1, 0, false, 0, 0, 0},
      {"illegal owned by gang", 2, illegal, 1, 1, false, 0, 0, 0},
      {"illegal without owner", 2, illegal, 1, 99, false, 0, 0, 0},
      {"legal trading", 3, legal, 0, 0, true, 900, 0, 900},
      {"store", 6, store, 2, 0, true, 900, 0, 900},
      {"kind 4", 4, city::body::Kind4{}, 1, 0, true, 0, 0, 0},
      {"kind 5", 5, city::body::Kind5{}, 1, 0, true, 0, 0, 0},
      {"kind 7", 7, city::body::Kind7{}, 1, 0, true, 0, 0, 0},
      {"kind 8 export", 8, city::body::Kind8{}, 1 | gd::EXPORT, 0, true, 0, 900, 0},
      {"kind 8 normal", 8, city::body::Kind8{}, 1, 0, true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CityFx fx;
    auto& t = fx.tile(6, 7);
    t.kind = c.kind;
    t.a = 1;  // its own anchor
    t.b = 2;
    t.body = c.body;
    if (c.owner != 99) fx.owner(6, 7, c.owner);
    const std::uint8_t k = c.flags & 3;
    // Read after the setup has written the tile, so those writes cannot account for the rise
    // checked below.
    const auto generation = fx.w.game.city.blocks.generation();
    std::vector<std::string> notes;
    EXPECT_EQ(gd::goods_update_world(fx.w, 0, gd::DeliveryItem{3, c.flags, gd::pack(1, 1), gd::pack(6, 7), 9}, notes),
              c.taken)
        << c.name;
    EXPECT_EQ(fx.w.gang_slots[0].stats[gl::DELIVERED + k], c.delivered) << c.name;
    EXPECT_EQ(fx.w.gang_slots[0].stats[gl::EXPORTED + k], c.exported) << c.name;
    EXPECT_EQ(gd::own_update_tile(fx.w, 3, 11, k).stock, c.stock) << c.name;
    EXPECT_GT(fx.w.game.city.blocks.generation(), generation) << c.name;
    EXPECT_TRUE(notes.empty()) << c.name;
  }
}

// Stock and counter add up to 2 * 5 * 100 = 1000. Positions run from 0 to 9, so 10 is the first
// one outside on either axis; a load sent there is reported as taken and leaves the ledger as it
// was, without a note.
TEST(GoodsUpdateWorld, TwoLoadsIntoAStoreAndOffTheMap) {
  CityFx fx;
  auto& t = fx.tile(2, 3);
  t.kind = 6;
  t.body = city::body::Kind6{open_building(), {}, 0, {}};
  fx.owner(2, 3, 0);
  std::vector<std::string> notes;
  const gd::DeliveryItem load{3, 0, 0, gd::pack(2, 3), 5};
  EXPECT_TRUE(gd::goods_update_world(fx.w, 0, load, notes));
  EXPECT_TRUE(gd::goods_update_world(fx.w, 0, load, notes));
  EXPECT_EQ(gd::own_update_tile(fx.w, 0, 17, 0).stock, 1000);
  EXPECT_EQ(fx.w.gang_slots[0].stats[gl::DELIVERED], 1000u);
  const World before = fx.w;
  for (const std::uint32_t to : {gd::pack(10, 3), gd::pack(2, 10), gd::pack(0x8000, 0)})
    EXPECT_TRUE(gd::goods_update_world(fx.w, 0, gd::DeliveryItem{3, 0, 0, to, 5}, notes));
  EXPECT_EQ(fx.w.gang_slots, before.gang_slots);
  EXPECT_TRUE(notes.empty());
}

// The part's own building is left at its defaults and no owner is linked to it, while the anchor
// at (6, 7) is open and owned. The load is still taken, on the anchor's status, but the stock of
// 200 goes to cell 17, the tile the load was sent to, and not to the anchor's cell 11.
TEST(GoodsUpdateWorld, PartTileTakesTheAnchorsStatusAndKeepsItsStock) {
  CityFx fx;
  city::body::Kind3 part{city::Building{}, {}};
  part.k3.business = 2;
  auto& p = fx.tile(7, 8);
  p.kind = 3;
  p.a = 1;
  p.b = 2;
  p.body = part;
  auto& anchor = fx.tile(6, 7);
  anchor.kind = 3;
  anchor.body = city::body::Kind3{open_building(), {}};
  fx.owner(6, 7, 0);
  std::vector<std::string> notes;
  EXPECT_TRUE(gd::goods_update_world(fx.w, 0, gd::DeliveryItem{3, 0, 0, gd::pack(7, 8), 2}, notes));
  EXPECT_EQ(gd::own_update_tile(fx.w, 3, 17, 0).stock, 200);
  EXPECT_EQ(gd::own_update_tile(fx.w, 3, 11, 0).stock, 0);
}

TEST(GoodsUpdateWorld, ShortLedgerDropsTheWriteWithANote) {
  CityFx fx;
  // Ten counters are too few to hold the exported goods. The load still counts as taken, only the
  // ledger write is dropped, and the 7s show that no other counter was hit instead.
  fx.w.gang_slots[0].stats.assign(10, 7);
  auto& t = fx.tile(2, 3);
  t.kind = 8;
  t.body = city::body::Kind8{};
  std::vector<std::string> notes;
  EXPECT_TRUE(gd::goods_update_world(fx.w, 0, gd::DeliveryItem{3, gd::EXPORT, 0, gd::pack(2, 3), 5}, notes));
  EXPECT_EQ(notes, (std::vector<std::string>{"goods: ledger of 10 counters"}));
  EXPECT_EQ(fx.w.gang_slots[0].stats, std::vector<std::uint32_t>(10, 7));
}

// ---- the per-tick run ----

// The city above with trucks 2 and 3 (object ids) under way for slot 0.
struct RunFx : CityFx {
  RunFx() {
    w.objects = sim::world::object_store::ObjectStore({world_fx::obj(Class::Actor, 1), world_fx::obj(Class::Gang, 2),
                                                       world_fx::obj(Class::Truck, 3), world_fx::obj(Class::Truck, 4)});
    // The store was replaced, so the kind that CityFx gave the owner is gone and must be set
    // again.
    w.objects.get_mut(0)->data.entity()->kind = 15;
    auto& store = tile(6, 7);
    store.kind = 6;
    store.body = city::body::Kind6{open_building(), {}, 0, {}};
    owner(6, 7, 0);
    tile(8, 8).kind = 1;
    tile(8, 8).body = city::body::Kind1{open_building()};
  }
  // Puts a vehicle on a tile with one stop of kind 3, the kind that counts as arrived. The 5 in
  // motion[7] is a marker: a finished delivery leaves 0 there, so a test can tell whether the
  // vehicle was touched.
  void at_stop(ObjId id, std::int16_t x, std::int16_t y) {
    auto& v = *w.obj_mut(id).data.vehicle();
    v.base.pos = {x, y, 48, 48};
    v.pos = {x, y, 48, 48};
    rec::Waypoint stop;
    stop.head.kind = 3;
    v.waypoints = {stop};
    v.motion[7] = 5;
  }
};

TEST(TickDeliveries, ArriveUnloadAndFree) {
  RunFx fx;
  fx.at_stop(2, 6, 7);
  // Both loads are gone after the tick but only the first is unloaded, 4 * 100 = 400: the delivery
  // without a truck is simply dropped.
  fx.w.gang_slots[0].deliveries = {{2, {1, 1, 6, 7}, 0, 4}, {gd::NO_TRUCK, {1, 1, 6, 7}, 0, 4}};
  auto tick = sim::people::TickState::make(fx.w);
  const auto rng = fx.w.rng.state;
  EXPECT_TRUE(gd::tick_deliveries(fx.w, tick, 0).empty());
  EXPECT_TRUE(fx.w.gang_slots[0].deliveries.empty());
  EXPECT_EQ(gd::own_update_tile(fx.w, 3, 11, 0).stock, 400);
  EXPECT_EQ(fx.w.gang_slots[0].stats[gl::DELIVERED], 400u);
  EXPECT_EQ(fx.w.lists.rows[13], (std::vector<ObjId>{2}));
  const auto& v = *fx.w.obj(2).data.vehicle();
  EXPECT_TRUE(v.waypoints.empty());
  EXPECT_EQ(v.motion[7], 0);
  EXPECT_EQ(fx.w.rng.state, rng);
}

TEST(TickDeliveries, TurnedBackThenGivenBack) {
  RunFx fx;
  fx.at_stop(3, 8, 8);
  fx.w.gang_slots[0].deliveries = {{3, {1, 1, 8, 8}, 1 | gd::EXPORT, 6}};
  // Starts at 10 to show that the returned 6 are added, giving 16, in units of the load and not
  // times 100.
  fx.w.gang_slots[0].stats[gl::EXPORT_PENDING + 1] = 10;
  auto tick = sim::people::TickState::make(fx.w);
  EXPECT_TRUE(gd::tick_deliveries(fx.w, tick, 0).empty());
  ASSERT_EQ(fx.w.gang_slots[0].deliveries.size(), 1u);
  const auto& d = fx.w.gang_slots[0].deliveries[0];
  EXPECT_EQ(d, (sim::world::Delivery{3, {8, 8, 1, 1}, 1 | gd::EXPORT | gd::RETURNING, 6}));
  EXPECT_TRUE(fx.w.lists.rows[13].empty());

  // Sets the truck down at its starting point instead of driving it there; the next tick then ends
  // the return trip.
  fx.at_stop(3, 1, 1);
  EXPECT_TRUE(gd::tick_deliveries(fx.w, tick, 0).empty());
  EXPECT_TRUE(fx.w.gang_slots[0].deliveries.empty());
  EXPECT_EQ(fx.w.gang_slots[0].stats[gl::EXPORT_PENDING + 1], 16u);
  EXPECT_EQ(fx.w.lists.rows[13], (std::vector<ObjId>{3}));
}

// Truck 3 is dead and comes first, so the run must pass over it, keep its load and go on to truck
// 2. Truck 2 is already in the free list, and its release must not enter it again, or two loads
// could be given the same truck.
TEST(TickDeliveries, DeadVehicleStaysAndReleaseKeepsTheFreeListUnique) {
  RunFx fx;
  fx.at_stop(2, 6, 7);
  fx.at_stop(3, 6, 7);
  fx.w.dead.insert(3);
  fx.w.lists.rows[13] = {2};
  fx.w.gang_slots[0].deliveries = {{3, {1, 1, 6, 7}, 0, 4}, {2, {1, 1, 6, 7}, 0, 4}};
  auto tick = sim::people::TickState::make(fx.w);
  EXPECT_TRUE(gd::tick_deliveries(fx.w, tick, 0).empty());
  EXPECT_EQ(fx.w.gang_slots[0].deliveries, (std::vector<sim::world::Delivery>{{3, {1, 1, 6, 7}, 0, 4}}));
  EXPECT_EQ(fx.w.lists.rows[13], (std::vector<ObjId>{2}));
  EXPECT_EQ(fx.w.obj(3).data.vehicle()->motion[7], 5);
}

TEST(WorldVehicles, OutsideTheTickRecordsReleasesAndNotes) {
  RunFx fx;
  fx.at_stop(2, 6, 7);
  gd::WorldVehicles v(nullptr);
  std::vector<ObjId> seen;
  v.on_release = [&](World&, ObjId id) { seen.push_back(id); };
  // Vehicles are named by object id plus one, so 3 is object 2, a truck, and 1 is object 0, an
  // actor, which gives the empty answers.
  EXPECT_EQ(v.first_waypoint_kind(fx.w, 3), 3);
  EXPECT_EQ(v.first_waypoint_kind(fx.w, 1), std::nullopt);
  EXPECT_EQ(v.vtype(fx.w, 3), 12);
  EXPECT_EQ(v.vtype(fx.w, 1), 0);
  EXPECT_EQ(v.game_id(fx.w, 3), 3u);
  EXPECT_EQ(v.game_id(fx.w, 1), 0u);
  v.drive(fx.w, 3);
  v.turn_back(fx.w, 3, 1, 1);
  v.release(fx.w, 3, true);
  v.release(fx.w, 3, true);
  EXPECT_EQ(v.notes, (std::vector<std::string>{"delivery vehicle vt +0x38 (drive tick; no TickState in the people tick)",
                                               "delivery turned back: Vehicle_find_stop 0x6161E0 without a map"}));
  // Each release is recorded and reported, but the free list takes the truck once.
  EXPECT_EQ(v.released, (std::vector<ObjId>{2, 2}));
  EXPECT_EQ(seen, (std::vector<ObjId>{2, 2}));
  EXPECT_EQ(fx.w.lists.rows[13], (std::vector<ObjId>{2}));
  EXPECT_TRUE(fx.w.rider_words.empty());
}

// ---- the people tick ----

// The street city with a car, a truck and a tram under way, at `speed`,
// and the driving data of its tick.
struct StreetDrive {
  // The order of the members matters: w is built first, t is made from it, and data points into t.
  // A copy of this struct would still point at the frames of the first one.
  World w;
  sim::people::TickState t;
  gd::DriveData data;
  explicit StreetDrive(std::uint8_t speed) : w(street(speed)), t(sim::people::TickState::make(w)), data{&t.vehicle_anims} {}
  static World street(std::uint8_t speed) {
    synth::StreetSpec spec;
    spec.save.width = 4;
    spec.save.height = 4;
    spec.population = synth::StreetPopulation{0, 1, 1, 1, false, true};
    World w = test_support::street_world(spec);
    w.speed = speed;
    return w;
  }
  // Kept out of the constructor so that a test can first drive without the kit.
  void lend_kit() { w.drive_kit = sim::world::DriveKit{{}, t.scripts, t.tangents}; }
  ObjId truck() const { return w.lists.rows[13].front(); }
  ObjId tram() const { return w.lists.rows[12].front(); }
};

std::vector<std::uint32_t> flags_of(const sim::world::map::Map& m) {
  std::vector<std::uint32_t> out;
  for (const auto& t : m.tiles) out.push_back(t.flags2c);
  return out;
}

// The people tick must leave the tick's map alone, so driving works on a copy and its changes come
// back as tile marks in vehicle_places. The checks follow that order: without the kit no copy is
// made, the first call with it makes one and applies the waiting marks, and finish drops the copy
// and adds the new marks.
TEST(WorldVehicles, PeopleTickDrivesOnItsCopyAndHandsTheChangesBack) {
  StreetDrive fx(0);
  const ObjId truck = fx.truck();
  const sim::world::TileMark pending{0, 0x40, 3, 3};
  fx.w.vehicle_places = {pending};
  const sim::world::map::Map base = fx.t.map;
  const auto parked = fx.w.obj(truck);
  gd::WorldVehicles v(&fx.t.map, &fx.data, nullptr);
  ASSERT_TRUE(v.people_drive);
  v.drive(fx.w, truck + 1);  // no drive kit lent
  EXPECT_EQ(v.notes, (std::vector<std::string>{"delivery vehicle vt +0x38 from the people tick without the World's drive kit"}));
  EXPECT_FALSE(v.people_drive->built());
  EXPECT_EQ(fx.w.obj(truck), parked);

  v.notes.clear();
  fx.lend_kit();
  fx.w.dead.insert(truck);
  v.drive(fx.w, truck + 1);       // dead: the copy is made, nothing driven
  v.drive(fx.w, fx.tram() + 1);  // a tram
  fx.w.dead.erase(truck);
  ASSERT_TRUE(v.people_drive->built());
  EXPECT_EQ(fx.w.obj(truck), parked);
  const sim::world::map::Map* copy = v.people_drive->driven();
  EXPECT_EQ(copy->tile(3, 3)->flags2c & 0x40, 0x40u);  // the pending mark is on the copy
  for (int i = 0; i < 200; ++i) v.drive(fx.w, truck + 1);
  const auto& at = fx.w.obj(truck).data.entity()->pos;
  EXPECT_TRUE(at.x != parked.data.entity()->pos.x || at.y != parked.data.entity()->pos.y);  // under way
  EXPECT_EQ(v.notes, (std::vector<std::string>{
                         "delivery vehicle vt +0x38 from the people tick: not a truck / car (tram tick needs the TickState)"}));
  EXPECT_TRUE(fx.w.drive_kit.has_value());
  // The tick's map is untouched; the driving changed the copy.
  EXPECT_EQ(flags_of(fx.t.map), flags_of(base));
  const auto driven = flags_of(*copy);
  EXPECT_NE(driven, flags_of(base));

  // The finish drops the copy and hands back, after the pending mark, one
  // mark for each tile the driving changed: the marks on the map give the copy.
  v.people_drive->finish(fx.w);
  EXPECT_FALSE(v.people_drive->built());
  ASSERT_GE(fx.w.vehicle_places.size(), 2u);
  EXPECT_EQ(fx.w.vehicle_places.front(), pending);
  // Replays the marks in order on the map as it was before driving; if the result equals the
  // driven copy, no change was lost.
  sim::world::map::Map marked = base;
  for (const auto& m : fx.w.vehicle_places) sim::vehicles::vehicle_route::write_flags2c(marked, m.x, m.y, m.clear, m.set);
  EXPECT_EQ(flags_of(marked), driven);
  std::set<std::pair<std::int16_t, std::int16_t>> tiles;
  for (std::size_t i = 1; i < fx.w.vehicle_places.size(); ++i)
    tiles.insert({fx.w.vehicle_places[i].x, fx.w.vehicle_places[i].y});
  EXPECT_EQ(tiles.size(), fx.w.vehicle_places.size() - 1);  // one mark a tile

  // Speed 0 drives as speed 1.
  StreetDrive one(1);
  one.lend_kit();
  gd::WorldVehicles w1(&one.t.map, &one.data, nullptr);
  // The truck id from the first world holds here too, as both are built from the same street spec.
  for (int i = 0; i < 200; ++i) w1.drive(one.w, truck + 1);
  EXPECT_EQ(one.w.obj(truck), fx.w.obj(truck));
}

// people_drive needs both a map and frames. If either is lacking, the drive leaves a note and the
// truck stays where it is, even with the kit lent.
TEST(WorldVehicles, PeopleTickWithoutMapOrDataDoesNotDrive) {
  StreetDrive fx(1);
  fx.lend_kit();
  const ObjId truck = fx.truck();
  const auto parked = fx.w.obj(truck);
  const gd::DriveData no_frames{};
  for (const auto& [map, data] : std::vector<std::pair<const sim::world::map::Map*, const gd::DriveData*>>{
           {&fx.t.map, nullptr}, {nullptr, &fx.data}, {&fx.t.map, &no_frames}}) {
    gd::WorldVehicles v(map, data, nullptr);
    EXPECT_FALSE(v.people_drive);
    v.drive(fx.w, truck + 1);
    EXPECT_EQ(v.notes, (std::vector<std::string>{"delivery vehicle vt +0x38 (drive tick; no TickState in the people tick)"}));
  }
  EXPECT_EQ(fx.w.obj(truck), parked);
}

struct PeopleFx : RunFx {
  sim::world::map::Map base;
  sim::vehicles::VehicleAnims frames;
  gd::DriveData data{&frames};
  PeopleFx() {
    w.objects.push(world_fx::obj(Class::Tram, 5));  // object 4
    // Built once the tram is in the store and before the mark is set, so the mark is still waiting
    // and not part of base.
    base = sim::world::map::Map::from_world(w);
    w.vehicle_places = {{0, 0x40, 3, 3}};
    w.speed = 0;
  }
};

TEST(ExportVehicle, TakeTheFirstWaitingVehicleTheOthersDriveOn) {
  RunFx fx;
  fx.w.objects.push(world_fx::obj(Class::Truck, 5));  // object 4
  for (ObjId id : {2u, 3u, 4u}) fx.at_stop(id, 1, 1);
  // All three trucks stand at (1, 1), yet truck 3 is passed over, so the match is on the start of
  // the delivery and not on where the vehicle is. Truck 2 is the first match and keeps its stop;
  // truck 4 matches as well and loses its stop, which sends it on. The delivery without a truck is
  // ignored.
  fx.w.gang_slots[0].deliveries = {{gd::NO_TRUCK, {1, 1, 6, 7}, 0, 4},
                                   {3, {2, 2, 6, 7}, 0, 4},
                                   {2, {1, 1, 8, 8}, 0, 4},
                                   {4, {1, 1, 6, 7}, 0, 4}};
  const auto deliveries = fx.w.gang_slots[0].deliveries;
  EXPECT_EQ(gd::export_take_vehicle(fx.w, 0, gd::pack(1, 1)), (gd::TakenVehicle{2, gd::pack(8, 8)}));
  EXPECT_EQ(fx.w.obj(2).data.vehicle()->waypoints.size(), 1u);
  EXPECT_EQ(fx.w.obj(3).data.vehicle()->waypoints.size(), 1u);
  EXPECT_TRUE(fx.w.obj(4).data.vehicle()->waypoints.empty());
  EXPECT_EQ(fx.w.gang_slots[0].deliveries, deliveries);
  EXPECT_EQ(gd::export_take_vehicle(fx.w, 0, gd::pack(5, 5)), std::nullopt);
}

TEST(ExportVehicle, UnloadFromThePeopleTick) {
  PeopleFx fx;
  fx.at_stop(2, 6, 7);
  fx.w.drive_kit = sim::world::DriveKit{};
  // Truck 3 carries two loads to the store and one on its way; truck 2 one at its stop.
  fx.w.gang_slots[0].deliveries = {{3, {1, 1, 6, 7}, 0, 4}, {2, {1, 1, 6, 7}, gd::EXPORT, 3}, {3, {1, 1, 6, 7}, 1, 2}};
  fx.w.obj_mut(3).data.vehicle()->course[7] = 3;
  // Shared by both calls, so {2} at the end also shows that the first one released nothing.
  std::vector<ObjId> seen;
  const auto out =
      gd::export_unload_with(fx.w, 0, 3, &fx.base, &fx.data, [&](World&, ObjId id) { seen.push_back(id); });
  // Truck 3 has no stop: its loads drive on (on this map without lanes
  // the drive leaves no mark and no note).
  EXPECT_TRUE(out.notes.empty());
  EXPECT_TRUE(out.released.empty());
  EXPECT_FALSE(out.other_first);
  EXPECT_EQ(fx.w.vehicle_places, (std::vector<sim::world::TileMark>{{0, 0x40, 3, 3}}));
  EXPECT_EQ(fx.w.gang_slots[0].deliveries.size(), 3u);

  // Truck 2 at its stop unloads into the store and is released.
  const auto second = gd::export_unload_with(fx.w, 0, 2, &fx.base, &fx.data, [&](World&, ObjId id) { seen.push_back(id); });
  EXPECT_TRUE(second.notes.empty());
  EXPECT_EQ(second.released, (std::vector<ObjId>{2}));
  EXPECT_EQ(seen, (std::vector<ObjId>{2}));
  EXPECT_TRUE(second.other_first);  // truck 3 (game id 3) comes first; truck 2's id is 3 too
  // 3 * 100, counted as exported because of the flag, although the load went to a store.
  EXPECT_EQ(fx.w.gang_slots[0].stats[gl::EXPORTED], 300u);
  EXPECT_EQ(fx.w.gang_slots[0].deliveries.size(), 2u);
  EXPECT_EQ(fx.w.lists.rows[13], (std::vector<ObjId>{2}));
}

}  // namespace
