/*
 * Sets protection rates through a lieutenant and checks the two places a rate lands: the rate byte
 * his gang has in the block, and the fee stored in the gang's business tiles. The fixture turns
 * tiles of block (1, 1) into businesses and ties each to a gang by a tile link, which is what
 * tells his gang's businesses from the rival's. The tests then read single fees, or compare whole
 * cities where nothing, or the same thing, should have changed.
 */
#include "sim/plans/protection.hpp"

#include <gtest/gtest.h>

#include "sim/plans/areas.hpp"
#include "sim/plans/plans_fx.hpp"

namespace {

using namespace sim::plans;
using sim::plans::protection::adjust_protection;
using sim::plans::protection::adjust_protection_block;
namespace city = formats::save::city;
using sim::world::object::ObjId;

// Block (1, 1) holds businesses of type 0 (base protection 3) at its local
// tiles (1, 1), (2, 3), the 2-tile building (0..1, 2) anchored in column 0,
// and (4, 2) on its right edge; the one at (2, 3) is protected by a rival gang.
struct Fx {
  // Has to stay above w: members are built in order of declaration, and world() fills the ids
  // through the pointer, so ids built after w would be reset to zero.
  plans_fx::Ids ids;
  plans_fx::World w = plans_fx::world(&ids);
  ObjId rival_gang = 0;
  // Row 1 times the city's width of 4, plus column 1.
  static constexpr std::size_t BLOCK = 5;

  Fx() {
    w.tables.economics.businesses.resize(1);
    w.tables.economics.businesses[0].t12 = 3;
    formats::save::objects::person::Gang other;
    other.gang_index = 1;
    rival_gang = w.add_object(plans_fx::Class::Gang, plans_fx::ObjData(other));
    business(1, 1, ids.gang);
    business(2, 3, rival_gang);
    business(0, 2, ids.gang);
    part_of(1, 2, 0, 2);
    business(4, 2, ids.gang);
  }
  city::Tile& local(std::uint32_t tx, std::uint32_t ty) { return plans_fx::tile(w, 5 + tx, 5 + ty); }
  void business(std::uint32_t tx, std::uint32_t ty, ObjId gang) {
    city::Tile& t = local(tx, ty);
    t.kind = 3;
    t.a = -1;
    t.b = 0;
    t.body = *city::body_for(3, -1, 0);
    t.base.own_kind = 3;
    // A mark that none of the expected fees equals, so an untouched tile can be told from one set
    // to 0. It comes after the body is replaced, because payment_of throws while the tile holds
    // another kind of body.
    payment_of(tx, ty) = 0x5555;
    auto owner = plans_fx::hood_at(900 + ty * 5 + tx, static_cast<std::int16_t>(5 + tx), static_cast<std::int16_t>(5 + ty));
    owner.base.base.base.base.base.kind = 15;
    const ObjId building = w.add_object(plans_fx::Class::Hood, plans_fx::ObjData(owner));
    w.tile_links.push_link(sim::world::TileLink{static_cast<std::uint32_t>(BLOCK), static_cast<std::uint8_t>(ty * 5 + tx),
                                                sim::world::object::To{building}, sim::world::object::To{gang}});
  }
  // Here a and b are the anchor's column and row inside the block, not on the map. The tile gets
  // no link of its own, so its business is found through the anchor.
  void part_of(std::uint32_t tx, std::uint32_t ty, std::int32_t ax, std::int32_t ay) {
    city::Tile& t = local(tx, ty);
    t.kind = 3;
    t.a = ax;
    t.b = ay;
    t.body = *city::body_for(3, ax, ay);
  }
  std::uint16_t& payment_of(std::uint32_t tx, std::uint32_t ty) {
    return std::get<city::body::Kind3>(local(tx, ty).body).k3.protection_fee;
  }
  BitGrid block() const { return block_area(std::vector<Cell>{{1, 1}}); }
};

TEST(Protection, RateAndPaymentsOfTheGangsBusinessesInTheArea) {
  // With a base of 3 the fees are 150 / 100 = 1, then -1 (stored as 65535), 0 and 60. Rate 0 is a
  // setting like the others: it overwrites the mark and changes the block's stamp.
  for (std::int16_t rate : {1, -1, 0, 40}) {
    Fx fx;
    const auto stamp = fx.w.game.city.blocks.stamps()[Fx::BLOCK];
    adjust_protection(fx.w, fx.ids.lt_a, fx.block(), rate);
    EXPECT_NE(fx.w.game.city.blocks.stamps()[Fx::BLOCK], stamp);
    const auto pay = static_cast<std::uint16_t>(static_cast<std::int16_t>(3 * rate * 50 / 100));
    EXPECT_EQ(fx.w.game.city.blocks[Fx::BLOCK].protection[0], static_cast<std::uint8_t>(rate)) << rate;
    EXPECT_EQ(fx.payment_of(1, 1), pay) << rate;
    EXPECT_EQ(fx.payment_of(0, 2), pay) << rate;      // the anchor of a visited tile
    EXPECT_EQ(fx.payment_of(2, 3), 0x5555) << rate;   // another gang's
    EXPECT_EQ(fx.payment_of(4, 2), 0x5555) << rate;   // column 4 is not visited
  }
  Fx fx;
  adjust_protection(fx.w, fx.ids.lt_a, fx.block(), 1);
  EXPECT_EQ(fx.payment_of(1, 1), 1);
  // The new rate replaces the old one; were they added, 1 and -1 would give a fee of 0.
  adjust_protection(fx.w, fx.ids.lt_a, fx.block(), -1);
  EXPECT_EQ(fx.payment_of(1, 1), 0xFFFF);  // truncated toward zero: -1
}

TEST(Protection, NothingWithoutAGangAboveOrAnArea) {
  Fx fx;
  const auto blocks = fx.w.game.city.blocks;
  adjust_protection(fx.w, fx.ids.rival, fx.block(), 9);  // no owner
  adjust_protection(fx.w, fx.ids.lt_a, galloc(0, 0), 9);
  adjust_protection(fx.w, fx.ids.lt_a, block_area(std::vector<Cell>{}), 9);
  EXPECT_EQ(fx.w.game.city.blocks, blocks);
  // A gang slot past the gang bytes in play sets no rate, but the payments.
  fx.w.obj_mut(fx.ids.gang).data.get<plans_fx::Class::Gang>()->gang_index = 4;
  // The tile links name the gang's object, which the new index leaves alone, so the fee is still 3
  // * 2 * 50 / 100 = 3.
  adjust_protection(fx.w, fx.ids.lt_a, fx.block(), 2);
  EXPECT_EQ(fx.w.game.city.blocks[Fx::BLOCK].protection[4], 0);
  EXPECT_EQ(fx.payment_of(1, 1), 3);
  // A business type past the table pays 0.
  std::get<city::body::Kind3>(fx.local(1, 1).body).k3.business = 9;
  adjust_protection(fx.w, fx.ids.lt_a, fx.block(), 2);
  EXPECT_EQ(fx.payment_of(1, 1), 0);
}

TEST(Protection, OneBlockAsAnAreaOfOneAndCellsOffTheCityLeftOut) {
  Fx one, area, block;
  adjust_protection(one.w, one.ids.lt_a, one.block(), 2);
  // A grid wider and higher than the city: its cells past the city's side.
  BitGrid wide = galloc(static_cast<std::int32_t>(area.w.game.city.width) + 9,
                        static_cast<std::int32_t>(area.w.game.city.height) + 9);
  // Cell (6, 1) would give the index 1 * 4 + 6 = 10, a real block in row 2, so each coordinate
  // needs its own check against the city's size.
  for (auto [x, y] : {Cell{1, 1}, Cell{static_cast<std::int32_t>(area.w.game.city.width) + 2, 1},
                      Cell{1, static_cast<std::int32_t>(area.w.game.city.height) + 3}})
    sim::world::gset(wide, x, y);
  adjust_protection(area.w, area.ids.lt_a, wide, 2);
  adjust_protection_block(block.w, block.ids.lt_a, 1, 1, 2);
  adjust_protection_block(block.w, block.ids.lt_a, block.w.game.city.width, 1, 2);  // off the city
  EXPECT_EQ(area.w.game.city.blocks, one.w.game.city.blocks);
  EXPECT_EQ(block.w.game.city.blocks, one.w.game.city.blocks);
  // Shows that the worlds are equal after a change, not because nothing happened.
  EXPECT_EQ(one.payment_of(1, 1), 3);
}

}  // namespace
