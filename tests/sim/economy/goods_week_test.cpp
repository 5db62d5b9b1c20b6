// The ledger's store helpers, the weekly recalculation and the goods week
// storage on a one-block city whose businesses all take part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/economy/goods_ledger.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace gl = sim::economy::goods_ledger;
namespace city = formats::save::city;
using sim::world::World;
using sim::world::object::Class;

// These are indexes into the table of illegal types. A test may redefine the capacity or flags
// behind one of them, so the name describes the fixture's default only.
constexpr std::uint8_t CF_SOURCE = 2, COUNTING = 4, LIQUOR_SOURCE = 8, SPEAKEASY = 12;

// Illegal types 2 (counterfeit source), 4 (holds counterfeit), 8 (liquor
// source) and 12 (speakeasy); legal types 0 (stolen goods), 1 (the store
// type), 2 (counterfeit), 3 (nothing). Object 0 controls every business.
struct Fx {
  World w = city_fx::city_of(1, 1);
  Fx() {
    w.objects = sim::world::object_store::ObjectStore({world_fx::obj(Class::Actor, 1)});
    w.objects.get_mut(0)->data.entity()->kind = 15;
    illegal_type(CF_SOURCE, 10, {0, 0, 1, 0, 1});
    illegal_type(COUNTING, 10, {0, 0, 1, 0, 1});
    illegal_type(LIQUOR_SOURCE, 10, {1, 0, 0, 0, 1});
    illegal_type(SPEAKEASY, 1, {1, 0, 0, 0, 1});
    w.game.economy.businesses.resize(4);
    legal_type(0, 1, {0, 1, 0, 0, 0});
    legal_type(1, 1, {});
    legal_type(2, 1, {0, 0, 1, 0, 0});
    // Stores have no type of their own on the tile. This word is the index of the legal type whose
    // capacity sizes all of them.
    w.game.economy.word_a = 1;
    w.gang_slots.resize(1);
    w.gang_slots[0].stats.assign(26, 0);
  }
  void illegal_type(std::size_t t, std::uint8_t cap, std::array<std::uint8_t, 5> flags) {
    w.game.economy.illegal[t].raw_00[14] = cap;
    w.game.economy.illegal[t].raw_23 = flags;
  }
  // The same capacity and flag layout as for illegal types, held at other offsets of the legal
  // type record. The size must have been set by the resize above before this is called.
  void legal_type(std::size_t t, std::uint8_t cap, std::array<std::uint8_t, 5> flags) {
    w.game.economy.businesses[t].raw_07[16] = cap;
    w.game.economy.businesses[t].raw_41 = flags;
  }
  city::Tile& tile(std::uint32_t t) { return w.game.city.blocks.get_mut(0)->tiles[t]; }
  void link(std::uint32_t t) {
    w.tile_links.push_link(sim::world::TileLink{0, static_cast<std::uint8_t>(t),
                                                sim::world::object::Ref(sim::world::object::To{0}), {}});
  }
  // Inverse of tile = y * 5 + x, so tile 10 becomes (0, 2). With a single block, map and block
  // coordinates are the same.
  static formats::save::refs::TilePos pos(std::uint32_t t) {
    return {static_cast<std::uint16_t>(t % 5), static_cast<std::uint16_t>(t / 5)};
  }
  // An illegal business on tile t, listed; liquor, stolen goods, counterfeit.
  void illegal(std::uint32_t t, std::uint8_t type, std::uint16_t liquor, std::uint16_t stolen = 0, std::uint16_t cf = 0) {
    // A business takes part only through three separate records: the tile body, the link to its
    // controller and the position in the gang slot's list. tiles_1fc lists illegal businesses,
    // tiles_1dc legal ones and tiles_23c stores; the list order is the order in which the tests
    // expect goods to be handed out.
    city::body::Kind2 b;
    b.k2.business = type;
    b.k2.w_62[3] = liquor;
    b.k2.w_62[4] = stolen;
    b.k2.w_62[5] = cf;
    b.building.bits_38_b = 0x100;
    tile(t).kind = 2;
    tile(t).body = b;
    link(t);
    w.gang_slots[0].tiles.tiles_1fc.push_back(pos(t));
  }
  void legal(std::uint32_t t, std::uint8_t type, std::uint16_t stolen, std::uint16_t cf = 0) {
    city::body::Kind3 b;
    b.k3.business = type;
    b.k3.stocks[1] = stolen;
    b.k3.stocks[2] = cf;
    b.building.bits_38_b = 0x100;
    tile(t).kind = 3;
    tile(t).body = b;
    link(t);
    w.gang_slots[0].tiles.tiles_1dc.push_back(pos(t));
  }
  void store(std::uint32_t t, std::uint16_t liquor, std::uint16_t stolen = 0, std::uint16_t cf = 0) {
    city::body::Kind6 b;
    b.stocks[0] = liquor;
    b.stocks[1] = stolen;
    b.stocks[2] = cf;
    b.building.bits_38_b = 0x100;
    tile(t).kind = 6;
    tile(t).body = b;
    link(t);
    w.gang_slots[0].tiles.tiles_23c.push_back(pos(t));
  }
  // The three body accessors throw std::bad_variant_access if the tile holds another kind, so a
  // wrong tile number fails the test instead of reading a foreign stock.
  const city::Kind2& k2(std::uint32_t t) const {
    return std::get<city::body::Kind2>(w.game.city.blocks[0].tiles[t].body).k2;
  }
  const city::Kind3& k3(std::uint32_t t) const {
    return std::get<city::body::Kind3>(w.game.city.blocks[0].tiles[t].body).k3;
  }
  const city::body::Kind6& k6(std::uint32_t t) const {
    return std::get<city::body::Kind6>(w.game.city.blocks[0].tiles[t].body);
  }
  // Counters are stored unsigned but can go below zero. The casts keep the bit pattern, so -3 is
  // stored as 4294967293 and reads back as -3.
  std::int32_t slot(std::size_t i) const { return static_cast<std::int32_t>(w.gang_slots[0].stats[i]); }
  void set_slot(std::size_t i, std::int32_t v) { w.gang_slots[0].stats[i] = static_cast<std::uint32_t>(v); }
  // Amounts are in crates, whereas tile stocks are in units, 100 to a crate.
  std::vector<std::uint8_t> loads() const {
    std::vector<std::uint8_t> out;
    for (const auto& d : w.gang_slots[0].deliveries) out.push_back(d.amount);
    return out;
  }
};

TEST(GoodsStore, SpacesByStoreType) {
  struct Case {
    std::uint8_t cap;
    std::uint32_t store_type;
    std::uint16_t liquor, stolen, cf;
    std::int32_t liquor_space, cf_space;
  };
  // Size 3 gives 30 crates for liquor and stolen goods and 3 for counterfeit. In the second row
  // 150 units and 1 unit are rounded up separately to 2 + 1 crates, leaving 27. An unknown type
  // has size 0, so one crate held gives -1 and not 0.
  const std::vector<Case> cases = {
      {3, 1, 0, 0, 101, 30, 1},    // 101 units take two crates
      {3, 1, 150, 1, 0, 27, 3},    // liquor and stolen goods share the storage
      {3, 9, 100, 0, 100, -1, -1},  // no such store type: size 0
  };
  for (const Case& c : cases) {
    Fx fx;
    fx.legal_type(1, c.cap, {});
    fx.w.game.economy.word_a = c.store_type;
    fx.store(0, c.liquor, c.stolen, c.cf);
    fx.illegal(1, SPEAKEASY, 0);
    EXPECT_EQ(gl::store_liquor_space(fx.w, 0, 0), c.liquor_space) << c.liquor;
    EXPECT_EQ(gl::store_cf_space(fx.w, 0, 0), c.cf_space) << c.liquor;
    EXPECT_EQ(gl::store_stolen(fx.w, 0, 0), c.stolen);
    EXPECT_EQ(gl::store_cf(fx.w, 0, 0), c.cf);
    EXPECT_EQ(gl::store_liquor_space(fx.w, 0, 1), 0);  // not a store
    EXPECT_EQ(gl::store_cf(fx.w, 0, 1), 0);
  }
}

TEST(GoodsStore, PlacesOfAGangSlot) {
  Fx fx;
  // Coordinates 5 are the first ones past a one-block city. Unusable positions become empty
  // entries and are not removed, so the result still lines up with the gang's own list.
  fx.w.gang_slots[0].tiles.tiles_1fc = {{7, 3}, {0x8001, 0}, {5, 0}, {0, 5}};
  const gl::Lists l = gl::lists_of(fx.w, fx.w.gang_slots[0]);
  ASSERT_EQ(l.illegal.size(), 4u);
  EXPECT_EQ(l.illegal[0], std::nullopt);  // outside the 1 x 1 city
  EXPECT_EQ(l.illegal[1], std::nullopt);  // bit 15
  EXPECT_EQ(l.illegal[2], std::nullopt);
  EXPECT_EQ(l.illegal[3], std::nullopt);
  const World big = city_fx::city_of(3, 2);
  // In a city three blocks wide, (7, 3) is block 1 and tile 3 * 5 + 2 = 17, and (14, 9) is block 1
  // * 3 + 2 = 5 and tile 4 * 5 + 4 = 24. Column 15 is the first outside.
  EXPECT_EQ(gl::place_of(big, {7, 3}), (gl::Place{{1, 17}}));
  EXPECT_EQ(gl::place_of(big, {14, 9}), (gl::Place{{5, 24}}));
  EXPECT_EQ(gl::place_of(big, {15, 0}), std::nullopt);
}

// ---- goods week storage ----

TEST(GoodsWeekStorage, WorkedExamples) {
  // Slots 8 and 17 together are the crates of liquor waiting, and slot 8 is used up first.
  struct Case {
    const char* name;
    std::int32_t s8, s17;
    std::vector<std::uint16_t> speakeasy_liquor;  // space 10 - liquor / 100
    std::int32_t store_cap;                       // 0: no store; else size 1
    std::vector<std::uint16_t> speakeasy_after;
    // This is the amount added to the store, not its final stock: the third case goes from 500 to
    // 1000.
    std::uint16_t store_after;
    std::int32_t s8_after, s17_after;
  };
  // First case: 5 crates for wants of 4 and 6 give 4 * 5 / 10 = 2 and 6 * 5 / 10 = 3. Third: 12
  // crates cover the want of 10, leaving 2 in slot 17; the store still fills its 5 free crates, so
  // the slot ends at 2 - 5 = -3. Fourth: 7 crates against a want of 10 deliver 8, which leaves -1,
  // and the store's 3 free crates bring it to -4.
  const std::vector<Case> cases = {
      {"scaled, no remainder", 5, 0, {600, 400}, 1, {800, 700}, 0, 0, 0},
      {"unscaled, carried into the store", 2, 10, {0}, 0, {1000}, 0, 0, 2},
      {"unscaled, then the store", 2, 10, {0}, 1, {1000}, 500, 0, -3},
      {"scaled with remainder, supply -1", 2, 5, {0}, 1, {800}, 300, 0, -4},
  };
  for (const Case& c : cases) {
    Fx fx;
    std::uint32_t t = 0;
    for (const std::uint16_t l : c.speakeasy_liquor) fx.illegal(t++, SPEAKEASY, l);
    // The starting stock is keyed on slot 17: 500 units leave 5 crates free, 700 leave 3. Tile 10
    // keeps the store clear of the speakeasies, which are placed from tile 0 upwards.
    if (c.store_cap != 0) fx.store(10, c.s17 == 10 ? 500 : 700);
    fx.set_slot(8, c.s8);
    fx.set_slot(17, c.s17);
    EXPECT_TRUE(gl::goods_week_storage(fx.w, 0).empty()) << c.name;
    for (std::size_t i = 0; i < c.speakeasy_after.size(); ++i)
      EXPECT_EQ(fx.k2(static_cast<std::uint32_t>(i)).w_62[3], c.speakeasy_after[i]) << c.name << " " << i;
    if (c.store_cap != 0) {
      EXPECT_EQ(fx.k6(10).stocks[0], (c.s17 == 10 ? 500 : 700) + c.store_after) << c.name;
    }
    EXPECT_EQ(fx.slot(8), c.s8_after) << c.name;
    EXPECT_EQ(fx.slot(17), c.s17_after) << c.name;
  }
}

// The liquor source and the store both have space, yet all 4 waiting crates stay in slot 8.
// Without a speakeasy even the store step is not reached for liquor.
TEST(GoodsWeekStorage, NoSpeakeasyMovesNoLiquor) {
  Fx fx;
  fx.illegal(0, LIQUOR_SOURCE, 0);
  fx.store(1, 0);
  fx.set_slot(8, 4);
  gl::goods_week_storage(fx.w, 0);
  EXPECT_EQ(fx.k6(1).stocks[0], 0);
  EXPECT_EQ(fx.slot(8), 4);
}

// Type COUNTING is redefined to hold stolen goods, so its empty result is not caused by a missing
// flag or lack of room. The store takes its 10 crates from the 50 waiting, leaving 40.
TEST(GoodsWeekStorage, StolenGoodsSkipIllegalBusinessesForTheStores) {
  Fx fx;
  fx.illegal_type(COUNTING, 10, {0, 1, 0, 0, 1});
  fx.illegal(0, COUNTING, 0);  // room 10000 units, receives nothing
  fx.store(1, 0);
  fx.set_slot(9, 50);
  gl::goods_week_storage(fx.w, 0);
  EXPECT_EQ(fx.k2(0).w_62[4], 0);
  EXPECT_EQ(fx.k6(1).stocks[1], 1000);  // the store's 10 crates
  EXPECT_EQ(fx.slot(9), 40);
}

// When supply covers the wants, the 3 crates meant for the speakeasy are delivered again to the
// next business that holds liquor. Slot 8 therefore falls by 3 + 3, from 10 to 4. The second
// business gets the speakeasy's amount, not its own 100 crates of space.
TEST(GoodsWeekStorage, UnscaledSpeakeasyPassDeliversAgainToTheNextLiquorBusiness) {
  Fx fx;
  fx.illegal(0, SPEAKEASY, 700);     // space 3
  fx.illegal(1, LIQUOR_SOURCE, 0);  // not a speakeasy, holds liquor
  fx.set_slot(8, 10);
  gl::goods_week_storage(fx.w, 0);
  EXPECT_EQ(fx.k2(0).w_62[3], 1000);
  EXPECT_EQ(fx.k2(1).w_62[3], 300);
  EXPECT_EQ(fx.slot(8), 4);  // charged twice
}

// 50 units count as one crate, so the want is 0 - 1 = -1. Charging it raises slot 10 from 5 to 6,
// and the deposit of -100 units would leave -50, which is stored as 0 together with a note.
TEST(GoodsWeekStorage, NegativeWantIsChargedAndTheStockClampedAtZero) {
  Fx fx;
  fx.illegal_type(COUNTING, 0, {0, 0, 1, 0, 1});
  fx.illegal(0, COUNTING, 0, 0, 50);  // size 0, one crate held: wants -1
  fx.set_slot(10, 5);
  EXPECT_EQ(gl::goods_week_storage(fx.w, 0), (std::vector<std::string>{"goods week: negative deposit clamped"}));
  EXPECT_EQ(fx.k2(0).w_62[5], 0);
  EXPECT_EQ(fx.slot(10), 6);
}

// The counterfeit demand counts units while the wants count crates, so 10
// waiting crates against 700 units of room scale every want to 0.
TEST(GoodsWeekStorage, CounterfeitDemandInUnitsLeavesTheStoresToTakeIt) {
  // Integer division gives 6 * 10 / 700 = 0 and 1 * 10 / 700 = 0, so neither business receives
  // anything. The store then takes its single free crate, charged to slot 10 before slot 19 is
  // touched.
  Fx fx;
  fx.illegal(0, COUNTING, 0, 0, 400);  // size 10, wants 6 crates
  fx.legal(1, 2, 0, 0);                // size 1, wants 1
  fx.store(2, 0);                      // size 1
  fx.set_slot(10, 7);
  fx.set_slot(19, 3);
  gl::goods_week_storage(fx.w, 0);
  EXPECT_EQ(fx.k2(0).w_62[5], 400);
  EXPECT_EQ(fx.k3(1).stocks[2], 0);
  EXPECT_EQ(fx.k6(2).stocks[2], 100);
  EXPECT_EQ(fx.slot(10), 6);
  EXPECT_EQ(fx.slot(19), 3);
}

// ---- weekly recalculation ----

TEST(GoodsRecalc, LiquorWorkedExamples) {
  struct Case {
    const char* name;
    std::uint16_t source_liquor;
    std::vector<std::uint16_t> speakeasy_liquor;  // space 10 - liquor / 100
    std::vector<std::uint8_t> loads;
    std::uint16_t source_after, shipped;
    std::int32_t s0, s2;
  };
  // The source ships whole crates only, so 250 units send 2 and keep 50. With 3 crates for two
  // wants of 4, each share is 4 * 3 / 8 = 1 and the crate left over goes to the first, giving
  // loads of 2 and 1. Slot 2 is the space still open: 10 - 2, 10 - 5 and 8 - 3.
  const std::vector<Case> cases = {
      {"one speakeasy", 250, {0}, {2}, 50, 200, 1, 8},
      {"scaled, no remainder", 500, {600, 400}, {2, 3}, 0, 500, 0, 5},
      {"scaled, remainder 2", 300, {600, 600}, {2, 1}, 0, 300, 0, 5},
  };
  for (const Case& c : cases) {
    Fx fx;
    fx.illegal(0, LIQUOR_SOURCE, c.source_liquor);
    std::uint32_t t = 1;
    for (const std::uint16_t l : c.speakeasy_liquor) fx.illegal(t++, SPEAKEASY, l);
    const gl::LedgerRun run = gl::recalc(fx.w, 0);
    EXPECT_EQ(fx.loads(), c.loads) << c.name;
    EXPECT_EQ(run.added, c.loads.size()) << c.name;
    EXPECT_EQ(fx.k2(0).w_62[3], c.source_after) << c.name;
    EXPECT_EQ(fx.k2(0).w_62[6], c.shipped) << c.name;
    EXPECT_EQ(fx.slot(0), c.s0) << c.name;
    EXPECT_EQ(fx.slot(2), c.s2) << c.name;
  }
}

// With nothing listed the run must be free of side effects: no draw, no vehicle placed, no note.
// The generator state is compared because a stray draw would show nowhere else.
TEST(GoodsRecalc, EmptyListsLeaveTheLedgerAtZero) {
  Fx fx;
  const std::uint32_t rng = fx.w.rng.state;
  const gl::LedgerRun run = gl::recalc(fx.w, 0);
  EXPECT_EQ(fx.w.gang_slots[0].stats, std::vector<std::uint32_t>(26, 0));
  EXPECT_EQ(run.added, 0u);
  EXPECT_EQ(run.dispatched, 0u);
  EXPECT_TRUE(run.notes.empty());
  EXPECT_EQ(fx.w.rng.state, rng);
  EXPECT_TRUE(fx.w.vehicle_places.empty());
}

TEST(GoodsRecalc, LedgerStepZeroesTheRowFirstAndTheWeekRunsEverySlot) {
  Fx fx;
  fx.illegal(0, LIQUOR_SOURCE, 250);
  fx.illegal(1, SPEAKEASY, 0);
  // The copy is taken after the businesses are placed but before the row is filled with 7s, so
  // both worlds start with equal stocks and generator state. Equal results then mean that
  // ledger_step cleared the old counters before recalculating.
  Fx zeroed = fx;
  fx.w.gang_slots[0].stats.assign(26, 7);
  const gl::LedgerRun a = gl::ledger_step(fx.w, 0);
  const gl::LedgerRun b = gl::recalc(zeroed.w, 0);
  EXPECT_EQ(fx.w.gang_slots[0].stats, zeroed.w.gang_slots[0].stats);
  EXPECT_EQ(a.added, b.added);
  EXPECT_EQ(a.dispatched, b.dispatched);

  // The second slot has no businesses, so its 3s can only disappear if its row is cleared as well.
  Fx two;
  two.w.gang_slots.resize(2);
  two.w.gang_slots[1].stats.assign(26, 3);
  EXPECT_EQ(gl::week_ledgers(two.w).size(), 2u);
  EXPECT_EQ(two.w.gang_slots[1].stats, std::vector<std::uint32_t>(26, 0));
}

// The flag tells whether the tile holds an illegal business; if not, the type is 0 and the body
// index says what is there. Tile 25 is one past the 25 tiles of a block and block 1 is past the
// only block, and both give an empty result.
TEST(GoodsLedger, Kind2TypeNamesTheIllegalTypeOrTheBody) {
  Fx fx;
  fx.illegal(0, SPEAKEASY, 0);
  fx.legal(1, 2, 0, 0);
  EXPECT_EQ(gl::kind2_type(fx.w, 0, 0), (gl::Kind2Type{true, SPEAKEASY, fx.tile(0).body.index()}));
  EXPECT_EQ(gl::kind2_type(fx.w, 0, 1), (gl::Kind2Type{false, 0, fx.tile(1).body.index()}));
  EXPECT_EQ(gl::kind2_type(fx.w, 0, 25), std::nullopt);
  EXPECT_EQ(gl::kind2_type(fx.w, 1, 0), std::nullopt);
}

// The source is served first and its own room of 700 takes all 300 units. They leave and return,
// so the stock reads 300 while the shipped tally in w_62[6] also shows 300. Slot 7 ends at -200,
// the legal business's room of 100 less the 300 moved.
TEST(GoodsRecalc, CounterfeitSourceIsItsOwnDestination) {
  Fx fx;
  fx.illegal(0, CF_SOURCE, 0, 0, 300);  // room 700
  fx.legal(1, 2, 0, 0);                 // room 100
  gl::recalc(fx.w, 0);
  EXPECT_EQ(fx.k2(0).w_62[5], 300);
  EXPECT_EQ(fx.k2(0).w_62[6], 300);
  EXPECT_EQ(fx.k3(1).stocks[2], 0);
  EXPECT_EQ(fx.slot(5), 0);
  EXPECT_EQ(fx.slot(7), -200);
}

TEST(GoodsRecalc, StolenGoodsGoOnlyToLegalBusinesses) {
  Fx fx;
  fx.illegal_type(COUNTING, 10, {0, 1, 0, 0, 1});
  fx.illegal(0, COUNTING, 0);
  fx.store(1, 0, 500);
  gl::recalc(fx.w, 0);
  EXPECT_EQ(fx.k2(0).w_62[4], 0);
  EXPECT_EQ(fx.k6(1).stocks[1], 500);
  // Both counters are in units here: slot 3 is the store's 500 and slot 4 the room of the illegal
  // business, which is counted although nothing is moved there.
  EXPECT_EQ(fx.slot(3), 500);
  EXPECT_EQ(fx.slot(4), 10000);

  // The second recalculation runs on the same world with its counters not cleared, so only stocks
  // and notes are checked. The negative room is noted and skipped without ending the run: the next
  // business still gets 300 units, and the store falls from 500 to 200.
  fx.legal(2, 0, 1500);  // size 1 holding 1500: room -500
  fx.legal(3, 0, 700);   // room 300
  const gl::LedgerRun run = gl::recalc(fx.w, 0);
  EXPECT_EQ(fx.k3(2).stocks[1], 1500);
  EXPECT_EQ(fx.k3(3).stocks[1], 1000);
  EXPECT_EQ(fx.k6(1).stocks[1], 200);
  EXPECT_EQ(run.notes, (std::vector<std::string>{"goods: negative amount not moved"}));
}

TEST(GoodsRecalc, CounterfeitFromStoresSkipsAnEntryThatIsNoDestination) {
  Fx fx;
  // Counterfeit capacity is 100 units per size step, so size 1 is full with 100 and size 5 below
  // gives 500.
  fx.illegal_type(CF_SOURCE, 1, {0, 0, 1, 0, 1});
  fx.illegal(0, CF_SOURCE, 0, 0, 100);  // full: no room of its own
  fx.legal(1, 3, 0);                    // no counterfeit
  fx.legal_type(2, 5, {0, 0, 1, 0, 0});
  fx.legal(2, 2, 0);  // room 500
  fx.store(3, 0, 0, 300);
  // The unsuitable business costs one note and does not stop the run. The 100 units of the source
  // and the 300 of the store both reach tile 2, making 400, and slot 7 keeps the 500 - 400 = 100
  // still open.
  const gl::LedgerRun run = gl::recalc(fx.w, 0);
  EXPECT_EQ(run.notes, (std::vector<std::string>{"goods: counterfeit money with no destination skipped"}));
  EXPECT_EQ(fx.k3(2).stocks[2], 400);
  EXPECT_EQ(fx.k6(3).stocks[2], 0);
  EXPECT_EQ(fx.k2(0).w_62[5], 0);
  EXPECT_EQ(fx.slot(7), 100);
}

// ---- dispatch ----

TEST(GoodsDispatch, DeliveriesWithoutAUsableVehicleAreSkippedWithTheirNote) {
  namespace rec = formats::save::objects::vehicle;
  const std::string no_vehicle = "delivery without a vehicle (the original calls through it)";
  struct Case {
    const char* name;
    int vehicle;  // 0 missing, 1 dead truck, 2 an actor
  };
  for (const Case c : {Case{"missing", 0}, Case{"dead", 1}, Case{"not a vehicle", 2}}) {
    Fx fx;
    const auto truck = fx.w.add_object(Class::Truck, sim::world::object::ObjData(rec::Truck{}));
    fx.w.dead.insert(truck);
    // The truck is dead in all three cases, but only the second delivery refers to it. Id 99 was
    // never added, and object 0 is the actor from the fixture, which is alive but no vehicle.
    const sim::world::object::ObjId id = c.vehicle == 0 ? 99 : c.vehicle == 1 ? truck : 0;
    fx.w.gang_slots[0].deliveries.push_back(sim::world::Delivery{id, {0, 0, 1, 1}, 0, 4});
    // Full copy of the objects, so that a skipped delivery is shown to write to none of them, not
    // just to the one it names.
    const auto objects = fx.w.objects;
    const auto rng = fx.w.rng.state;
    gl::LedgerRun run;
    gl::dispatch(fx.w, 0, run);
    EXPECT_EQ(run.notes, std::vector<std::string>{no_vehicle}) << c.name;
    EXPECT_EQ(run.dispatched, 0u) << c.name;
    EXPECT_TRUE(fx.w.objects == objects) << c.name;
    EXPECT_EQ(fx.w.rng.state, rng) << c.name;
    EXPECT_TRUE(fx.w.vehicle_places.empty()) << c.name;
  }
}

// Unlike the skipped deliveries above, this one counts as dispatched although it leaves two notes.
// The car is processed, which clears state_bits from 1 to 0, but it gets no plan and keeps x at
// -1. A note therefore does not by itself mean that the delivery was passed over.
TEST(GoodsDispatch, CarWithoutModelRowOrPlanStaysOffTheStreet) {
  namespace rec = formats::save::objects::vehicle;
  Fx fx;
  rec::Car car;
  car.kind = 7;
  car.base.base.pos = {-1, -1, 48, 48};
  car.base.state_bits = 1;
  const auto id = fx.w.add_object(Class::Car, sim::world::object::ObjData(car));
  fx.w.gang_slots[0].deliveries.push_back(sim::world::Delivery{id, {0, 0, 1, 1}, 0, 4});
  gl::LedgerRun run;
  gl::dispatch(fx.w, 0, run);
  EXPECT_EQ(run.notes, (std::vector<std::string>{"dispatch: no vehicle template",
                                                 "dispatch: vehicle without a drive plan (the original writes "
                                                 "through NULL)"}));
  EXPECT_EQ(run.dispatched, 1u);
  const auto& v = fx.w.obj(id).data.get_if<rec::Car>()->base;
  EXPECT_EQ(v.base.pos.x, -1);
  EXPECT_FALSE(v.drive_plan.has_value());
  EXPECT_EQ(v.state_bits, 0);
}

}  // namespace
