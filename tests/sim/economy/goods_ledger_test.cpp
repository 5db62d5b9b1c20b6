/*
 * Checks the ledger's basic operations on a one-block city: free room per business, taking and
 * adding stock, whether a business qualifies, and reading or writing a gang's counters. Capacity
 * and permitted goods come from the type tables in the economy, while stocks live in the tile
 * bodies, so the fixture fills both. Tile links supply the controlling object that qualification
 * looks up. Calls that a type does not permit must change nothing, which the tests see through the
 * block generation.
 */
#include "sim/economy/goods_ledger.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/support/city_fx.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace gl = sim::economy::goods_ledger;
namespace city = formats::save::city;
using sim::world::World;
using sim::world::object::Class;

// A 1 x 1 block city; illegal type 1 (cap 2) holds liquor and stolen goods,
// legal type 0 (cap 1) holds stolen goods only. Object 0 an actor, 1 a gang.
struct Fx {
  World w = city_fx::city_of(1, 1);
  Fx() {
    w.objects = sim::world::object_store::ObjectStore({world_fx::obj(Class::Actor, 1), world_fx::obj(Class::Gang, 2)});
    w.objects.get_mut(0)->data.entity()->kind = 15;
    w.objects.get_mut(1)->data.entity()->kind = 30;
    // Entry 14 is the capacity, and one step of it holds ten crates of liquor and stolen goods.
    // The five flags start with liquor, stolen goods and counterfeit; the last must also be set
    // for the business to offer room.
    w.game.economy.illegal[1].raw_00[14] = 2;
    w.game.economy.illegal[1].raw_23 = {1, 1, 0, 0, 1};
    w.game.economy.businesses.resize(1);
    w.game.economy.businesses[0].raw_07[16] = 1;
    w.game.economy.businesses[0].raw_41 = {0, 1, 0, 0, 0};
  }
  city::Tile& tile(std::uint32_t t) { return w.game.city.blocks.get_mut(0)->tiles[t]; }
  void illegal(std::uint32_t t, std::uint8_t type, std::uint16_t liquor, std::uint16_t stolen) {
    city::body::Kind2 b;
    b.k2.business = type;
    b.k2.w_62[3] = liquor;
    b.k2.w_62[4] = stolen;
    b.building.bits_38_b = 0x100;
    tile(t).kind = 2;
    tile(t).body = b;
  }
  void legal(std::uint32_t t, std::uint8_t type, std::uint16_t liquor, std::uint16_t stolen) {
    city::body::Kind3 b;
    b.k3.business = type;
    b.k3.stocks[0] = liquor;
    b.k3.stocks[1] = stolen;
    tile(t).kind = 3;
    tile(t).body = b;
  }
  // An empty id still pushes a link, but one whose reference names no object.
  void controller(std::uint32_t t, std::optional<sim::world::object::ObjId> id) {
    w.tile_links.push_link(sim::world::TileLink{0, static_cast<std::uint8_t>(t),
                                                id ? sim::world::object::Ref(sim::world::object::To{*id})
                                                   : sim::world::object::Ref(),
                                                {}});
  }
};

TEST(GoodsLedger, RoomAndSpaceByBusiness) {
  Fx fx;
  fx.illegal(0, 1, 150, 500);
  fx.illegal(1, 1, 150, 500);
  // Type 2 copies type 1 and differs only in the cleared flag 4, so the zero room on tile 1 comes
  // from that flag. The later write to tile 1 replaces its first business.
  fx.w.game.economy.illegal[2] = fx.w.game.economy.illegal[1];
  fx.w.game.economy.illegal[2].raw_23[4] = 0;
  fx.illegal(1, 2, 150, 500);  // without flag 4
  fx.illegal(2, 200, 150, 500);  // no such type
  fx.legal(3, 0, 0, 1);
  fx.legal(4, 9, 0, 1);  // no such type
  struct Case {
    std::uint32_t tile;
    std::int32_t k2_room, k2_space, legal_room, legal_space;
  };
  // Tile 0 has 2 * 10 = 20 crates of space; 150 and 500 units occupy 7, leaving 13 crates or 1300
  // units. Tile 3 has 1000 - 1 = 999 units of room, but its single unit blocks a whole crate,
  // leaving 9. Tile 5 has no business.
  const std::vector<Case> cases = {
      {0, 1300, 13, 0, 0}, {1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {3, 0, 0, 999, 9}, {4, 0, 0, 0, 0}, {5, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(gl::k2_stolen_room(fx.w, 0, c.tile), c.k2_room) << c.tile;
    EXPECT_EQ(gl::k2_liquor_space(fx.w, 0, c.tile), c.k2_space) << c.tile;
    EXPECT_EQ(gl::legal_stolen_room(fx.w, 0, c.tile), c.legal_room) << c.tile;
    EXPECT_EQ(gl::legal_stolen_space(fx.w, 0, c.tile), c.legal_space) << c.tile;
  }
}

TEST(GoodsLedger, TakeAndAddMarkTheBlockOnlyWhenTheyChangeIt) {
  Fx fx;
  fx.illegal(0, 1, 150, 500);
  fx.legal(3, 0, 0, 1);
  auto gen = fx.w.game.city.blocks.generation();
  // Good 0 is liquor: 150 - 40 = 110 stay in w_62[3], and the 40 taken are tallied in w_62[6].
  gl::k2_take(fx.w, 0, 0, 0, 40);
  const auto& k2 = std::get<city::body::Kind2>(fx.w.game.city.blocks[0].tiles[0].body).k2;
  EXPECT_EQ(k2.w_62[3], 110);
  EXPECT_EQ(k2.w_62[6], 40);
  EXPECT_GT(fx.w.game.city.blocks.generation(), gen);
  // The generation is read again so that the four refused calls below are compared with the state
  // after the successful take.
  gen = fx.w.game.city.blocks.generation();
  gl::k2_take(fx.w, 0, 0, 2, 5);   // no counterfeit flag
  gl::k2_add_cf(fx.w, 0, 0, 5);    // no counterfeit flag
  gl::legal_add(fx.w, 0, 3, 0, 5);  // no liquor flag
  gl::legal_add(fx.w, 0, 0, 1, 5);  // not a legal tile
  EXPECT_EQ(fx.w.game.city.blocks.generation(), gen);
  gl::legal_add(fx.w, 0, 3, 1, 5);
  EXPECT_EQ(std::get<city::body::Kind3>(fx.w.game.city.blocks[0].tiles[3].body).k3.stocks[1], 6);
  EXPECT_GT(fx.w.game.city.blocks.generation(), gen);
}

TEST(GoodsLedger, Qualifies) {
  Fx fx;
  // Tiles 0 to 3 hold the same business, so each refusal among them is due to setup state,
  // controller or missing link. Tile 4 has a valid controller but no business.
  for (std::uint32_t t : {0u, 1u, 2u, 3u}) fx.illegal(t, 1, 0, 0);
  std::get<city::body::Kind2>(fx.tile(1).body).building.bits_38_a = 2;  // being set up
  fx.controller(0, 0);
  fx.controller(1, 0);
  fx.controller(2, 1);  // a gang
  fx.controller(4, 0);  // a street
  EXPECT_TRUE(gl::qualifies(fx.w, 0, 0));
  EXPECT_FALSE(gl::qualifies(fx.w, 0, 1));
  EXPECT_FALSE(gl::qualifies(fx.w, 0, 2));
  EXPECT_FALSE(gl::qualifies(fx.w, 0, 3));  // no link
  EXPECT_FALSE(gl::qualifies(fx.w, 0, 4));
  // This must come last: killing object 0 turns the accepted tile 0 into a refused one with
  // nothing else changed.
  fx.w.dead.insert(0);
  EXPECT_FALSE(gl::qualifies(fx.w, 0, 0));
}

TEST(GoodsLedger, ShortRowReadsZeroAndDropsWrites) {
  sim::world::GangSlot s;
  // Nine counters cover PENDING but not EXPORTED. A write past the end neither grows the row nor
  // fails; it is dropped and leaves a note with the row length, so two puts give one note.
  s.stats.assign(9, 4);
  std::vector<std::string> notes;
  EXPECT_EQ(gl::get(s, gl::PENDING), 4u);
  EXPECT_EQ(gl::get(s, gl::EXPORTED), 0u);
  gl::put(s, gl::PENDING, 7, notes);
  gl::put(s, gl::EXPORTED, 7, notes);
  EXPECT_EQ(s.stats.size(), 9u);
  EXPECT_EQ(s.stats[gl::PENDING], 7u);
  EXPECT_EQ(notes, (std::vector<std::string>{"goods: ledger of 9 counters"}));
}

}  // namespace
