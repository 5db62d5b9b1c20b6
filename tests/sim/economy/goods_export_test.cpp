/*
 * Turns goods stocked on a tile into export deliveries and checks what is taken, where it goes and
 * which random draws are used. Stock leaves the tile in whole crates of 100 units, a destination
 * is picked from up to two export points, and the loads end up in the deliveries of gang slot 0.
 * The single-good call receives the world and slot through NewLoads, while the whole-tile calls
 * take them directly. Draw counts are pinned because one extra draw would shift every later result
 * from the same generator.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/core/rng.hpp"
#include "sim/economy/goods_delivery.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/vehicles/vehicle/flag_bytes.hpp"
#include "sim/world/world.hpp"

namespace {

namespace gd = sim::economy::goods_delivery;
namespace city = formats::save::city;
namespace rec = formats::save::objects::vehicle;
using sim::world::World;
using sim::world::object::Class;

// A 2 x 2 block city; export points 35 and 36 at (0, 9) and (9, 0) unless
// left out; a store on tile (1, 7) and an illegal business on (5, 5).
struct Fx {
  World w = city_fx::city_of(2, 2);
  explicit Fx(std::size_t places = 37) {
    w.game.city.rec6s.v.resize(places);
    // The size alone decides which points exist: 37 rows give both, 30 rows give neither.
    if (places > 35) w.game.city.rec6s.v[35] = {0, 9, 0, 0};
    if (places > 36) w.game.city.rec6s.v[36] = {9, 0, 0, 0};
    w.gang_slots.resize(1);
    w.lists.rows[13] = {};
    city::body::Kind6 store;
    // 6499 units are 64 whole crates and a rest of 99, enough for exactly two loads of 32. The 50
    // units of the next good stay below one crate, so that good never yields a load.
    store.stocks[0] = 6499;
    store.stocks[1] = 50;
    city_fx::tile(w, 1, 7).body = store;
    city::body::Kind2 k2;
    const std::array<std::uint16_t, 7> words = {0, 700, 800, 900, 1, 2, 3};
    for (std::size_t i = 0; i < words.size(); ++i) k2.k2.w_62[i] = words[i];
    city_fx::tile(w, 5, 5).body = k2;
  }
  // Splits map coordinates into block and tile, with 5 x 5 tiles to a block and two blocks to a
  // row. For (1, 7) this is block 1 * 2 + 0 = 2 and tile 2 * 5 + 1 = 11. The factor 2 must match
  // the city width built above.
  const city::Tile& tile(std::uint32_t x, std::uint32_t y) const {
    return w.game.city.blocks[y / 5 * 2 + x / 5].tiles[y % 5 * 5 + x % 5];
  }
};

TEST(GoodsExport, WholeCratesGoToTheNearerPoint) {
  Fx fx;
  gd::NewLoads loads{&fx.w, 0, {}};
  std::vector<std::string> notes;
  const auto gen = fx.w.game.city.blocks.generation();
  gd::export_good_on(loads, fx.w.rng, 1, 7, 0, notes);
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(fx.w.rng.drawn, 4u);  // two new trucks
  EXPECT_EQ(std::get<city::body::Kind6>(fx.tile(1, 7).body).stocks[0], 99);
  EXPECT_EQ(fx.w.game.city.blocks.generation(), gen + 2);
  const auto& d = fx.w.gang_slots[0].deliveries;
  ASSERT_EQ(d.size(), 2u);
  // Both loads carry 32 crates from (1, 7) to (0, 9), which is 1 and 2 tiles away along the axes
  // against 8 and 7 for (9, 0).
  for (const auto& e : d) {
    EXPECT_EQ(e.amount, 32);
    EXPECT_EQ(e.flags, gd::EXPORT);
    EXPECT_EQ(e.coords, (std::array<std::uint16_t, 4>{1, 7, 0, 9}));
  }
}

TEST(GoodsExport, DestinationRule) {
  const gd::ExportPoint a{0, 9}, b{9, 0};
  struct Case {
    gd::ExportPoint target;
    std::optional<gd::ExportPoint> first, second, chosen;
    std::size_t draws;
  };
  // With one point missing the other is taken even when it is the farther one, and with both
  // missing the result is empty. None of these cases may touch the generator.
  const std::vector<Case> cases = {
      {{1, 8}, a, b, a, 0}, {{8, 1}, a, b, b, 0}, {{1, 8}, std::nullopt, b, b, 0}, {{8, 1}, a, std::nullopt, a, 0},
      {{1, 8}, std::nullopt, std::nullopt, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    sim::core::rng::GameRng rng{7};
    EXPECT_EQ(gd::export_destination(c.target, c.first, c.second, rng), c.chosen);
    EXPECT_EQ(rng.drawn, c.draws);
  }
  // A tie draws once: bit 0 of the draw picks the second point.
  sim::core::rng::GameRng rng{7}, copy{7};
  // From (4, 4) the offsets are 4 and 5 to one point and 5 and 4 to the other, so the distances
  // are equal. The copy shares the seed and replays the same draw.
  const auto chosen = gd::export_destination({4, 4}, a, b, rng);
  EXPECT_EQ(rng.drawn, 1u);
  EXPECT_EQ(chosen, (copy.next() & 1) ? a : b);
}

TEST(GoodsExport, StockWordsNotesAndSmallStocks) {
  struct Case {
    const char* name;
    std::size_t places;
    std::uint32_t x, y;
    std::uint8_t kind;
    std::size_t loads;
    std::vector<std::string> notes;
  };
  const std::string off_map = "export delivery: destination off the map (original reads NULL)";
  // Too little stock is silent, while a missing destination or a tile without stock leaves a note.
  // All but the third case must add no delivery.
  const std::vector<Case> cases = {
      {"stock below 100", 37, 1, 7, 1, 0, {}},
      {"no export points", 30, 1, 7, 0, 0, {off_map}},
      {"illegal stock from word k + 1", 37, 5, 5, 0, 1, {}},
      {"no stock", 37, 0, 0, 0, 0, {"export delivery: plan tile kind without a goods stock at +0x64"}},
  };
  for (const Case& c : cases) {
    Fx fx(c.places);
    gd::NewLoads loads{&fx.w, 0, {}};
    std::vector<std::string> notes;
    gd::export_good_on(loads, fx.w.rng, static_cast<std::int32_t>(c.x), static_cast<std::int32_t>(c.y), c.kind, notes);
    EXPECT_EQ(notes, c.notes) << c.name;
    EXPECT_EQ(fx.w.gang_slots[0].deliveries.size(), c.loads) << c.name;
  }
  Fx fx;
  gd::NewLoads loads{&fx.w, 0, {}};
  std::vector<std::string> notes;
  gd::export_good_on(loads, fx.w.rng, 5, 5, 0, notes);
  // For an illegal business, good 0 reads w_62[1], so 700 units become one load of 7 crates and
  // the 900 in w_62[3] are untouched.
  const auto& k2 = std::get<city::body::Kind2>(fx.tile(5, 5).body).k2;
  EXPECT_EQ(k2.w_62[1], 0);    // taken
  EXPECT_EQ(k2.w_62[3], 900);  // the delivered liquor stays
  EXPECT_EQ(fx.w.gang_slots[0].deliveries[0].amount, 7);
  // Stock is taken even when no destination is found: 6499 drops to 99 here too.
  Fx none(30);
  gd::NewLoads l2{&none.w, 0, {}};
  gd::export_good_on(l2, none.w.rng, 1, 7, 0, notes);
  EXPECT_EQ(std::get<city::body::Kind6>(none.tile(1, 7).body).stocks[0], 99);  // taken all the same
}

TEST(GoodsExport, Flag54KeepsTheKindBits) {
  Fx fx;
  rec::Car car;
  car.base.flags = 0x1E;  // kind 15
  const auto id = fx.w.add_object(Class::Car, sim::world::object::ObjData(car));
  // The last two arguments are the bits to set and the bits to clear. Setting 4 turns 0x1E into
  // 0x1E | 0x20 = 0x3E, and clearing it restores 0x1E, so kind 15 in bits 1 to 4 survives both
  // calls.
  gd::set_flag_54(fx.w, id, 4, 0);
  const auto& v = fx.w.obj(id).data.get_if<rec::Car>()->base;
  EXPECT_EQ(v.flags, 0x3E);  // byte bit 2 is stored bit 5
  gd::set_flag_54(fx.w, id, 0, 4);
  EXPECT_EQ(fx.w.obj(id).data.get_if<rec::Car>()->base.flags, 0x1E);
}

TEST(GoodsExport, WholeTilePlansEveryKindAndMakesTheTrucks) {
  struct Case {
    const char* name;
    std::int32_t x, y;
    bool one_kind;
    std::size_t loads;
  };
  // Only good 0 holds a full crate, so planning all kinds gives the same two loads as planning
  // kind 0. The city is 10 tiles wide, which makes x = 10 the first column outside.
  const std::vector<Case> cases = {
      {"three kinds", 1, 7, false, 2}, {"kind 0 only", 1, 7, true, 2}, {"off the map", 10, 7, false, 0}};
  for (const Case& c : cases) {
    Fx fx;
    const std::size_t objects = fx.w.objects.size();
    std::vector<std::string> notes;
    if (c.one_kind)
      gd::export_good(fx.w, 0, c.x, c.y, 0, notes);
    else
      notes = gd::export_deliveries(fx.w, 0, c.x, c.y);
    EXPECT_TRUE(notes.empty()) << c.name;
    const auto& d = fx.w.gang_slots[0].deliveries;
    ASSERT_EQ(d.size(), c.loads) << c.name;
    EXPECT_EQ(fx.w.objects.size(), objects + c.loads) << c.name;
    // New trucks are appended in delivery order, so the object count taken before the call is the
    // id of the first one.
    for (std::size_t i = 0; i < d.size(); ++i) EXPECT_EQ(d[i].vehicle, objects + i) << c.name;
    if (c.loads == 0) {
      EXPECT_EQ(fx.w.rng.drawn, 0u) << c.name;
    }
  }
}

}  // namespace
