/*
 * Pins down what a tile fetches when sold, who may sell it and who holds it afterwards, then the
 * weekly pass over building flags, the clearing of people from a tile and the redrawing of a
 * building's look. Prices rest on two inputs set up in the world, the block's land value and the
 * economy tables; gang_sell_property adds the question of who may sell and the payment to the
 * gang. A sale changes controller, cash and a business's carried net, so the table-driven sale
 * cases each build a fresh world. Where random draws matter, a second generator from the same seed
 * replays them in the same order, and the final state proves how many were spent.
 */
#include "sim/economy/tile_sale.hpp"

#include <gtest/gtest.h>

#include "sim/support/kit_fx.hpp"
#include "sim/support/rules_fx.hpp"

namespace {

using namespace rules_fx;
using namespace sim::economy::tile_sale;
using sim::map::tile_controller::controller_of;
using sim::map::tile_controller::owner_of;
using sim::map::tile_controller::set_controller;

// Land table rows: row r's first value is 100 r + 50.
void land_rows(World& wd) {
  // The row is picked by the high four bits of a block's land value: 0x20 reads row 2, whose 250
  // sells for 250 * 6 / 5 = 300, and 0xF0 reads row 15, whose 1550 sells for 1860. Sixteen rows
  // cover every value of those four bits.
  auto& rows = wd.game.economy.table_c.rows;
  rows.assign(16, {});
  for (std::size_t r = 0; r < 16; ++r) rows[r] = {static_cast<std::int16_t>(100 * r + 50), 1};
}

// Kind and body are passed separately and nothing here makes them agree; some cases rely on that,
// such as kind 6 with a Kind3 body. The kind is stored twice, on the tile and in its base, so both
// copies are written together.
void set_kind(World& wd, std::uint32_t block, std::uint32_t tile, std::uint8_t kind, city::TileBody body) {
  auto& t = sim::map::tile_controller::tile_mut(wd, block, tile);
  t.kind = kind;
  t.base.own_kind = kind;
  t.body = std::move(body);
}

// With high land bits of 0 a kind-6 building brings 4000 and a kind-7 one 1000; with 15 it is half
// as much again, 6000 and 1500. The flag leaves three quarters: 6000 becomes 4500 and 1500 becomes
// 1125. The low four land bits do not count, so 0x0F is priced like 0x00 and 0xF3 like 0xF0.
TEST(TileSale, PriceOfABuilding) {
  struct Case {
    std::uint8_t kind;
    city::TileBody body;
    std::uint8_t land;  // the land value
    // Only printed when a case fails; the bit that affects the price sits in the body.
    bool flag;
    bool controlled;
    std::int32_t price;
  };
  const auto kind6 = [](bool f) {
    city::body::Kind6 b;
    b.building.bits_28 = f ? 0x10 : 0;
    return city::TileBody(b);
  };
  const auto kind7 = [](bool f) {
    city::body::Kind7 b;
    b.building.bits_28 = f ? 0x10 : 0;
    return city::TileBody(b);
  };
  const Case cases[] = {
      {6, kind6(false), 0x00, false, false, 4000}, {6, kind6(true), 0x0F, true, false, 3000},
      {6, kind6(false), 0xF0, false, false, 6000}, {6, kind6(true), 0xF3, true, false, 4500},
      {7, kind7(false), 0xF0, false, false, 1500}, {7, kind7(true), 0xF0, true, false, 1125},
      {7, kind7(false), 0x00, false, false, 1000}, {7, kind7(true), 0x00, true, false, 750},
      // Clearing a controller sets the flag before it is read.
      {6, kind6(false), 0x00, false, true, 3000},
      // The flag counts only on kind-6 and kind-7 bodies.
      {6, city::body::Kind3{}, 0x00, false, true, 4000},
      // Other kinds: the land table's row.
      {3, city::body::Kind3{}, 0x20, false, true, 300},  {2, city::body::Kind2{}, 0xF0, false, false, 1860},
  };
  for (const auto& c : cases) {
    World wd = controller_world();
    land_rows(wd);
    wd.game.city.blocks.get_mut(0)->land_value = c.land;
    set_kind(wd, 0, 6, c.kind, c.body);
    if (c.controlled) set_controller(wd, 0, 6, true, GANG1);
    EXPECT_EQ(sell_generic(wd, 0, 6), c.price) << int(c.kind) << " " << int(c.land) << " " << c.flag;
    // The tile ends without a controller whether or not it had one before the sale.
    EXPECT_FALSE(controller_of(wd, 0, 6));
  }
}

// -7 * 6 / 5 is -8.4 and gives -8, so the division rounds toward zero, and a negative price is not
// raised to zero. Land 0x10 reads row 1, which holds no values, and 0x50 reads row 5, past the end
// of the two rows; both give 0.
TEST(TileSale, LandPriceOfAMissingOrEmptyRowIsZeroAndTruncates) {
  World wd = controller_world();
  wd.game.economy.table_c.rows = {{-7}, {}};
  wd.game.city.blocks.get_mut(0)->land_value = 0x00;
  EXPECT_EQ(sell_generic(wd, 0, 6), -8);
  wd.game.city.blocks.get_mut(0)->land_value = 0x10;
  EXPECT_EQ(sell_generic(wd, 0, 6), 0);
  wd.game.city.blocks.get_mut(0)->land_value = 0x50;
  EXPECT_EQ(sell_generic(wd, 0, 6), 0);
}

// One business record, type 0, and its tables: the earning value of a
// tile of it is 4386 without controller or owner (see the cases).
void business_economy(World& wd) {
  // Together with business_body the income is 1000 * 40 * 100 * 100 = 400000000, divided by 50 *
  // 10000 = 800; 7 is added and 90 percent of 807 is 726 after truncation. The cost is 60 + 5 =
  // 65.
  auto& e = wd.game.economy;
  e.businesses.resize(10);
  auto& b = e.businesses[0];
  b.income_column = 1;    // income column
  // (32 + 64) / 2 = 48 and 48 / 16 = 3, which is why only row 3 of table_a and table_b holds a
  // value other than zero.
  b.min_land_value = 32;   // class bytes: mean 48, row 3
  b.max_land_value = 64;
  b.raw_07[4] = 3;  // land multiplier
  b.raw_07[6] = 5;  // extra cost
  b.raw_07[8] = 7;  // income bonus
  b.raw_07[9] = 2;  // cost column
  b.capacity = 1000;    // income base
  b.held = 50;      // income divisor
  b.gangs_31[2] = 3;  // gang slot 1's protection level
  // Copied after all fields are set, so types 0 and 9 have equal records and any difference in
  // their value comes from the type number itself.
  e.businesses[9] = b;
  e.table_a.rows.assign(16, {0, 0, 0});
  e.table_a.rows[3][2] = 60;
  e.table_b.rows.assign(16, {0, 0});
  e.table_b.rows[3][1] = 40;
  e.table_c.rows.assign(16, {0});
  e.table_c.rows[2][0] = 250;
  e.label.bytes = {50, 70, 90, 110};
  // This is the 90 percent taken of the income; it is separate from the 90 in the percent table,
  // which lowers the cost.
  e.byte_a = 90;
  wd.game.city.blocks.get_mut(0)->land_value = 0x20;
}

// net is carried from one valuation to the next: earning_value counts the old 10 in its result and
// leaves 18, the difference of the 30 and 12 in w_58, in its place. A second call on the same body
// therefore gives another value.
city::body::Kind3 business_body(std::uint8_t type) {
  city::body::Kind3 b;
  b.k3.business = type;
  b.k3.income_factor = 100;
  b.k3.net = 10;
  b.k3.w_58.v = {0, 0, 30, 12};
  return b;
}

// The controller is a real object of the world: none, a gang (its number in
// its flags), the squad (made one of gang 1, with its two skill bytes) or
// another object (the lieutenant).
TEST(TileSale, EarningValue) {
  struct Case {
    const char* what;
    std::optional<ObjId> controller;
    std::array<std::uint8_t, 2> skills;
    bool owner;
    // The controlling gang's protection level picks the entry: level 3 takes the third, 90, so the
    // cost is 65 * 90 / 100 = 58, and level 0 takes the first, 50, so it is 32.
    std::vector<std::uint8_t> percent;
    // With 0 the land value alone is expected: 300 * 3 = 900, or 300 * 8 = 2400 for type 9.
    std::int32_t divisor;
    std::uint8_t type;
    std::int32_t value;
  };
  // Each value is (carried net + (income - cost) * 2) * 3. For gang 1 that is 726 - 65 * 90 / 100
  // = 668, then 10 + 668 * 2 = 1346, then 4038. The inner divisions truncate, so their order
  // matters.
  const Case cases[] = {
      // I = ((1000 * 40 * 100 * 100) / 500000 + 7) * 90 / 100 = 726; V1 = 300 * 3.
      {"no controller, no owner: no cost", std::nullopt, {0, 0}, false, {50, 70, 90, 110}, 50, 0, (10 + 726 * 2) * 3},
      {"an owner pays the cost", std::nullopt, {0, 0}, true, {50, 70, 90, 110}, 50, 0, (10 + (726 - 65) * 2) * 3},
      {"a gang pays its protection percent", GANG1, {0, 0}, false, {50, 70, 90, 110}, 50, 0,
       (10 + (726 - 65 * 90 / 100) * 2) * 3},
      {"an empty percent table is 100 %", GANG1, {0, 0}, false, {}, 50, 0, (10 + (726 - 65) * 2) * 3},
      {"level 0 takes the first percent", GANG0, {0, 0}, false, {50, 70, 90, 110}, 50, 0, (10 + (726 - 32) * 2) * 3},
      // pct = 80 + 63 * 10 / 63 = 90: I = (720 + 7) * 90 / 100 = 654.
      {"a squad's skills", SQUAD, {30, 33}, false, {50, 70, 90, 110}, 50, 0, (10 + (654 - 58) * 2) * 3},
      {"other controllers pay the cost", LIEUTENANT, {0, 0}, false, {50, 70, 90, 110}, 50, 0,
       (10 + (726 - 65) * 2) * 3},
      {"no divisor, no income", std::nullopt, {0, 0}, true, {50}, 0, 0, 900},
      {"type 9 takes the land eight times", std::nullopt, {0, 0}, true, {50}, 0, 9, 2400},
  };
  for (const auto& c : cases) {
    World wd = controller_world();
    business_economy(wd);
    wd.game.economy.label.bytes = c.percent;
    wd.game.economy.businesses[c.type].held = static_cast<std::uint32_t>(c.divisor);
    set_kind(wd, 0, 6, 3, business_body(c.type));
    // Flags of 1 make the squad count as gang 1, so its cost falls to 58 as well. Its skills act
    // earlier, on the 800, which becomes 720 before the 7 is added.
    auto& squad = wd.obj_mut(SQUAD).data.get<Class::Gangster>()->base;
    squad.base.flags = 1;
    squad.skills[3] = c.skills[0];
    squad.skills[9] = c.skills[1];
    auto& link = sim::map::tile_controller::link_of(wd, 0, 6);
    if (c.controller) link.controller = w::object::To{*c.controller};
    if (c.owner) link.owner = w::object::To{GANG1};
    EXPECT_EQ(earning_value(wd, 0, 6), c.value) << c.what;
    EXPECT_EQ(sim::economy::buildings::business_of(wd.game.city.blocks[0].tiles[6].body)->net, 18) << c.what;
  }
}

// There are two ways to have no business: a body without a business part, and a type past the
// table, whose last index is 9. net stays 10 where a successful call would leave 18.
TEST(TileSale, EarningValueWithoutABusinessIsZeroAndWritesNothing) {
  World wd = controller_world();
  business_economy(wd);
  set_kind(wd, 0, 6, 6, city::body::Kind6{});
  EXPECT_EQ(earning_value(wd, 0, 6), 0);
  set_kind(wd, 0, 6, 3, business_body(10));  // beyond the ten records
  EXPECT_EQ(earning_value(wd, 0, 6), 0);
  EXPECT_EQ(sim::economy::buildings::business_of(wd.game.city.blocks[0].tiles[6].body)->net, 10);
}

// Kind 1 is sold from the gang's own hand but refused from its squad's, while kind 2 is sold from
// the squad's. A seller must be a gang, and a tile held by somebody of another gang is refused.
TEST(TileSale, SellingByKindAndHolder) {
  struct Case {
    const char* what;
    std::uint8_t kind;
    ObjId holder;
    ObjId seller;
    bool sold;
  };
  const Case cases[] = {
      {"a kind-1 building of the gang's squad", 1, SQUAD, GANG2, false},
      {"a kind-1 building in the gang's own hand", 1, GANG2, GANG2, true},
      {"a kind-2 building of the squad", 2, SQUAD, GANG2, true},
      {"a kind-6 building of the squad, sold by another gang", 6, SQUAD, GANG1, false},
      {"a kind-3 business in the gang's own hand", 3, GANG2, GANG2, false},
      {"a kind-5 building of the squad", 5, SQUAD, GANG2, false},
      {"a seller that is no gang", 1, GANG2, SQUAD, false},
      {"a building of the gang's lieutenant, sold by another gang", 1, LIEUTENANT, GANG2, false},
  };
  for (const auto& c : cases) {
    World wd = controller_world();
    land_rows(wd);
    // The same body serves all kinds, so the outcome of a case follows from the kind number, the
    // holder and the seller.
    set_kind(wd, 0, 6, c.kind, city::body::Kind6{});
    set_controller(wd, 0, 6, true, c.holder);
    const auto cash = wd.obj(GANG2).data.get<Class::Gang>()->cash;
    const auto [sold, amount] = gang_sell_property(wd, c.seller, 0, 6);
    const Sale s{sold, amount};
    EXPECT_EQ(s.sold, c.sold) << c.what;
    // A refused sale leaves the controller where it was.
    EXPECT_EQ(controller_of(wd, 0, 6).has_value(), !c.sold) << c.what;
    if (c.sold) {
      EXPECT_EQ(s.amount, c.kind == 6 ? 3000 : 60) << c.what;
      EXPECT_EQ(wd.obj(GANG2).data.get<Class::Gang>()->cash, cash + static_cast<std::uint32_t>(s.amount));
    }
  }
}

// A kind-3 business held by the gang's squad passes to a newly made actor. The expected actor is
// built before the sale by actor_init, on copies of the face grids and the counter, because the
// sale changes the world's own.
TEST(TileSale, ALegalBusinessGoesToANewOwner) {
  World wd = controller_world();
  business_economy(wd);
  set_kind(wd, 0, 6, 3, business_body(0));
  auto& t = sim::map::tile_controller::tile_mut(wd, 0, 6);
  // The new owner is expected to stand at this position.
  t.base.own_x = 1;
  t.base.own_y = 1;
  p::Actor proto;
  // Marks on the template that must not survive into the new owner: bits_24b has to come out 0 and
  // bits_24 has to differ.
  proto.bits_24b = 7;
  proto.bits_24.v.assign(13, 0);
  const ObjId first = wd.add_object(Class::Actor, w::object::ObjData(proto));
  // The squad is a gangster and stands ahead of the actor, so the template cannot simply be the
  // row's first entry. The new owner is added at the end of this row.
  wd.lists.rows[8] = {SQUAD, first};
  wd.assets = kit_fx::assets(0);
  wd.assets->face_variants[1] = {4, 8, 2, 8};
  number_constants(wd);
  for (auto& pair : wd.names_used.slots.v)
    for (auto& b : pair.v) b = formats::save::names_used::PairBitmap{4, 2, {0}};
  wd.person_counter = 40;
  wd.record_shift = 1;
  set_controller(wd, 0, 6, true, SQUAD);
  wd.obj_mut(GANG2).data.get<Class::Gang>()->cash = 100;
  ASSERT_EQ(wd.gang_slots[2].tiles.tiles_1dc.size(), 1u);
  // The owner drawn from state 4 with constants 37, 36, 11, 10 and 63, the
  // gangs' grid flags, the person counter and the world's face grids.
  const auto pool = sim::people::spawn::name_pool(wd);
  // actor_init marks the face it takes in this copy; pool stays as the state before the draw, to
  // show that a mark was really made.
  auto faces = pool;
  std::uint32_t counter = 40;
  sim::core::rng::GameRng rng{4};
  sim::economy::new_business::ActorInit want;
  sim::economy::new_business::actor_init(want, {1037, 1036, 1011, 1010, 1063}, faces, wd.assets->views(), 65536,
                                         counter, rng);
  // Set last, so that no step of the setup can have moved the generator away from the 4 that the
  // replay starts from.
  wd.rng.state = 4;
  const auto [sold, amount] = gang_sell_property(wd, GANG2, 0, 6);
  const Sale s{sold, amount};
  ASSERT_TRUE(s.sold);
  EXPECT_EQ(wd.rng.state, advanced(4, OWNER_DRAWS));
  const auto owner = controller_of(wd, 0, 6);
  ASSERT_TRUE(owner);
  EXPECT_EQ(wd.obj(*owner).cls, Class::Actor);
  const auto& a = actor(wd, *owner);
  EXPECT_EQ(a.base.pos.x, 1);
  EXPECT_EQ(a.base.pos.y, 1);
  EXPECT_EQ(a.base.kind, 15);
  EXPECT_EQ(a.bits_24b, 0);
  EXPECT_EQ(a.game_id, 40u);
  EXPECT_EQ(wd.person_counter, 41u);
  // write_owner lays the expected values over a copy of the actual owner. If that changes nothing,
  // each field it writes already held the expected value; a field it does not write is not covered
  // by this comparison.
  p::Actor drawn = a;
  sim::economy::tile_sale::write_owner(drawn, want, 1);
  EXPECT_TRUE(a == drawn);
  EXPECT_NE(a.bits_24.v, proto.bits_24.v);
  EXPECT_EQ(wd.lists.rows[8].back(), *owner);
  // The face taken is marked in the world's grids.
  EXPECT_EQ(sim::people::spawn::name_pool(wd), faces);
  EXPECT_NE(faces, pool);
  // The new owner, an acting person, is another kind of controller: it pays the cost.
  EXPECT_EQ(s.amount, (10 + (726 - 65) * 2) * 3);
  // 10 + 661 * 2 = 1332 and 1332 * 3 = 3996, so the cash goes from 100 to 4096.
  EXPECT_EQ(wd.obj(GANG2).data.get<Class::Gang>()->cash, 100u + s.amount);
  EXPECT_EQ(wd.obj(GANG2).data.get<Class::Gang>()->other_income, static_cast<std::uint32_t>(s.amount));
  // set_controller had entered the tile under the squad's gang; the change of holder must take it
  // out again.
  EXPECT_TRUE(wd.gang_slots[2].tiles.tiles_1dc.empty());
  EXPECT_TRUE(wd.gang_slots[2].tiles.tiles_21c.empty());
}

// A template without a kit still gives a new owner, but no random draw is made. Without a template
// the sale goes through and the tile ends with no holder.
TEST(TileSale, ALegalSaleWithoutKitOrTemplate) {
  World wd = controller_world();
  business_economy(wd);
  set_kind(wd, 0, 6, 3, business_body(0));
  p::Actor proto;
  wd.lists.rows[8] = {wd.add_object(Class::Actor, w::object::ObjData(proto))};
  wd.person_counter = 7;
  set_controller(wd, 0, 6, true, SQUAD);
  EXPECT_EQ(sell_legal(wd, 0, 6), (10 + (726 - 65) * 2) * 3);  // the acting person pays the cost
  const auto owner = controller_of(wd, 0, 6);
  ASSERT_TRUE(owner);
  EXPECT_EQ(actor(wd, *owner).game_id, 7u);  // no kit: the counter gives the id
  EXPECT_EQ(wd.person_counter, 8u);
  EXPECT_EQ(wd.rng.state, World{}.rng.state);  // nothing drawn

  // The whole row is emptied, since the first sale added its new owner to it, an actor like the
  // template.
  wd.lists.rows[8].clear();
  set_controller(wd, 0, 6, true, SQUAD);
  const auto objects = wd.objects.size();
  // Nobody holds the tile now, so no cost is taken: (18 + 1452) * 3 = 4410, against 3996 for the
  // first sale.
  EXPECT_EQ(sell_legal(wd, 0, 6), (18 + 726 * 2) * 3);  // the carried value of the first sale
  EXPECT_EQ(wd.objects.size(), objects);
  EXPECT_FALSE(controller_of(wd, 0, 6));
}

// On an anchor tile the weekly pass sets bit 6 of bits_38_b where bit 8 is clear and clears it
// where bit 8 is set; turned counts the tiles where that changed something. Bit 9 puts the tile up
// for sale.
TEST(TileSale, PropertyFlagsWeek) {
  World wd = controller_world();
  land_rows(wd);
  // Every tile of block 0 holds an open kind-1 building.
  for (std::uint32_t t = 0; t < 25; ++t) {
    city::body::Kind1 b;
    b.building.bits_38_b = 0x100;
    set_kind(wd, 0, t, 1, b);
  }
  const auto flag = [&](std::uint32_t t) {
    // Assigned, not added, so bit 8 goes as well: the tile is up for sale and also turns, ending
    // at 0x240.
    sim::economy::buildings::building_of(sim::map::tile_controller::tile_mut(wd, 0, t).body)->bits_38_b = 0x200;
  };
  // The four end differently: tile 1 has no controller, 2 is sold, 3 is refused and 4 has no
  // seller. Hence four flagged but only one sold and one refused.
  for (std::uint32_t t : {1u, 2u, 3u, 4u}) flag(t);
  set_controller(wd, 0, 2, true, GANG1);  // sold from the gang's hand
  set_controller(wd, 0, 3, true, SQUAD);  // a kind-1 building of a squad: refused
  set_controller(wd, 0, 4, true, HOOD);   // no "+0x74": no seller
  // The other blocks' tiles are parts of a building anchored elsewhere.
  for (std::uint32_t k = 1; k < 4; ++k)
    for (std::uint32_t t = 0; t < 25; ++t) {
      auto& part = sim::map::tile_controller::tile_mut(wd, k, t);
      // The pair names the anchor's place in the block. 0, 0 makes tiles 1 to 24 parts, but tile 0
      // would then name itself, so it gets a 1.
      part.a = t == 0 ? 1 : 0;
      part.b = 0;
    }
  const PropertyWeek r = property_flags_week(wd);
  EXPECT_EQ(r.turned, 4u);  // the flagged tiles close; the open ones stand
  EXPECT_EQ(r.flagged, 4u);
  EXPECT_EQ(r.sold, 1u);
  EXPECT_EQ(r.refused, 1u);
  EXPECT_EQ(r.total, 60);
  EXPECT_EQ(building(wd, 0, 0).bits_38_b, 0x100);  // bit 8 set: bit 6 clear
  EXPECT_EQ(building(wd, 0, 1).bits_38_b, 0x240);
  EXPECT_EQ(building(wd, 1, 0).bits_38_b, 0);  // not an anchor: untouched
  // Block 0's flags stand as turned: another week turns the same tiles and
  // stamps no block, only the tiles whose flag turns do.
  const auto stamps = wd.game.city.blocks.stamps();
  EXPECT_EQ(property_flags_week(wd).turned, 0u);
  EXPECT_EQ(wd.game.city.blocks.stamps(), stamps);
  // With bits 8 and 9 both clear the tile turns, from 0 to 0x40, without being put up for sale.
  sim::economy::buildings::building_of(sim::map::tile_controller::tile_mut(wd, 0, 7).body)->bits_38_b = 0;
  // Read again after the edit, so that only a stamp made by the weekly pass can show as a
  // difference.
  const auto before = wd.game.city.blocks.stamps();
  EXPECT_EQ(property_flags_week(wd).turned, 1u);
  EXPECT_EQ(building(wd, 0, 7).bits_38_b, 0x40);
  EXPECT_NE(wd.game.city.blocks.stamps()[0], before[0]);
  EXPECT_EQ(wd.game.city.blocks.stamps()[1], before[1]);
}

// ---- cleanup ----

TEST(TileCleanup, Rule) {
  struct Case {
    std::uint8_t kind;
    std::uint16_t sprite;
    std::int16_t x;
    bool kept;
    bool dead;
    std::uint8_t rule;
  };
  // Rule 0 lets a person stay. Kinds 16 and 20 get 1 even at a matching position, and kind 13 gets
  // 1 only when dead. Kind 5 stays where the positions agree or x is negative, but gets 1 at x = 2
  // against 9. Sprite 31 gives 2 for kind 3 and 1 for kind 4.
  const Case cases[] = {
      {7, 0, 3, true, false, 2},   {3, 31, -1, false, false, 2}, {4, 31, 3, false, false, 1},
      {20, 0, 3, true, false, 1},  {5, 0, 3, true, false, 0},    {5, 0, -1, false, false, 0},
      {5, 0, 2, false, false, 1},  {13, 0, -1, false, false, 0}, {13, 0, -1, false, true, 1},
      {13, 0, 3, true, true, 1},   {13, 0, 3, true, false, 0},   {16, 0, -1, false, false, 1},
      {15, 0, 3, true, false, 0},  {16, 0, 3, true, false, 1},
  };
  for (const auto& c : cases) {
    // 9 equals no x in the table and y is 4 on both sides, so x alone decides whether the
    // positions agree.
    const std::int16_t kx = c.kept ? c.x : 9;
    EXPECT_EQ(cleanup_rule(c.kind, c.sprite, c.x, 4, kx, 4, c.dead), c.rule)
        << int(c.kind) << " " << c.sprite << " " << c.x << " " << c.kept << " " << c.dead;
  }
}

TEST(TileCleanup, BodiesPeopleAndBirds) {
  World wd = city_fx::city_of(2, 2);
  wd.tile_people = sim::world::tile_people::TilePeople::fresh(2, 2);
  wd.tile_people.sync.all_dirty = false;
  const ObjId gang = wd.add_object(Class::Gang, w::object::ObjData(gang_record(0, 2, 2)));
  const ObjId body = wd.add_object(Class::Civilian, person_of_kind(16, 3, 3));
  const ObjId stays = wd.add_object(Class::Civilian, person_of_kind(5, 3, 3));
  const ObjId buried = wd.add_object(Class::Civilian, person_of_kind(7, 3, 3));
  const ObjId dead = wd.add_object(Class::Civilian, person_of_kind(13, -1, 3));
  const ObjId away = wd.add_object(Class::Civilian, person_of_kind(20, 3, 3));
  formats::save::objects::chunks::Junction flock;
  flock.a.v.resize(2);
  flock.a.v[0].base.kind = 20;
  flock.a.v[1].base.kind = 5;
  // Kind 5 stays only because this position is the tile being cleaned; the first bird goes on
  // account of its kind, 20.
  flock.a.v[1].base.pos = o::Pos{3, 3, 0, 0};
  const ObjId owner = wd.add_object(Class::Junction, w::object::ObjData(flock));
  wd.tile_people.add_body(gang, 3, 3);
  wd.tile_people.add_body(body, 3, 3);
  for (ObjId id : {stays, buried, dead, away}) wd.tile_people.join(id, 3, 3);
  wd.tile_people.bird_join(owner, 0, 3, 3);
  wd.tile_people.bird_join(owner, 1, 3, 3);
  // A person of kind 13 at x = -1 would stay if this set did not name him.
  wd.dead.insert(dead);
  wd.lists.rows[11] = {buried};

  const Cleanup r = people_cleanup(wd, 3, 3);
  // The gang counts as a body too, although only the person is entered in row 11.
  EXPECT_EQ(r.bodies, 2u);
  EXPECT_EQ(r.sent_off, 4u);  // buried, dead, away, and the first bird
  EXPECT_EQ(wd.lists.rows[11], (std::vector<ObjId>{buried, body}));  // no gang, no second entry
  EXPECT_TRUE(wd.tile_people.bodies_at(3, 3).empty());
  const auto left = wd.tile_people.at(3, 3);
  EXPECT_EQ(std::vector<ObjId>(left.begin(), left.end()), (std::vector<ObjId>{stays}));
  EXPECT_EQ(wd.tile_people.birds_at(3, 3), (std::vector<sim::world::tile_people::BirdKey>{{owner, 1}}));
}

// A tile that holds only a link into its bodies or only a bird is still
// cleaned; a tile holding nothing is left as it was.
TEST(TileCleanup, OnlyAnEmptyTileIsPassedOver) {
  World wd = city_fx::city_of(2, 2);
  wd.tile_people = sim::world::tile_people::TilePeople::fresh(2, 2);
  wd.tile_people.sync.all_dirty = false;
  formats::save::objects::chunks::Junction flock;
  flock.a.v.resize(1);
  flock.a.v[0].base.kind = 20;
  const ObjId owner = wd.add_object(Class::Junction, w::object::ObjData(flock));
  wd.tile_people.bird_join(owner, 0, 5, 5);
  wd.tile_people.body_links.push_back({{1, 1}, owner, {4, 4}});
  const auto before = wd.tile_people;

  EXPECT_EQ(people_cleanup(wd, 6, 6), Cleanup{});
  EXPECT_TRUE(wd.tile_people.same_lists(before));
  EXPECT_EQ(people_cleanup_tile(wd, 0, 7), Cleanup{});  // (2, 1)
  EXPECT_TRUE(wd.tile_people.same_lists(before));

  // Dropping a body link adds to neither count, so an empty result does not mean that the tile was
  // left unchanged.
  EXPECT_EQ(people_cleanup(wd, 4, 4), Cleanup{});
  EXPECT_TRUE(wd.tile_people.body_links.empty());
  EXPECT_EQ(people_cleanup(wd, 5, 5), (Cleanup{0, 1}));
  EXPECT_TRUE(wd.tile_people.birds_at(5, 5).empty());
}

// ---- looks ----

sim::world::assets::GameAssets look_assets() {
  // Entry 0 of both value tables is passed over: a draw d picks entry 1 + d % 3 here and 1 + d % 2
  // in values_b, so each table needs at least two entries.
  sim::world::assets::GameAssets a;
  a.values_a = {0, 11, 12, 13};
  a.values_b = {0, 21, 22};
  // Style 0 lists item 0 twice, so its item draw is spent without affecting the outcome. Style 1
  // lists no item, and style 2 names item 5, past the two sequences.
  a.look_records = {{{0, 0}, 100}, {{}, 101}, {{5}, 102}};
  sim::world::LookSequence item0;
  // The first list serves the middle parts and the third the top part.
  item0.lists = {std::vector<std::uint16_t>{200, 201, 202}, {}, std::vector<std::uint16_t>{300, 301}};
  sim::world::LookSequence item1;
  item1.lists = {std::vector<std::uint16_t>{}, {}, std::vector<std::uint16_t>{}};
  a.look_sequences = {item0, item1};
  return a;
}

// The starting values 1, 2, 9 and 7 differ from whatever look_assets can yield for these fields,
// so a field left alone can be told from one rewritten.
city::TileBase base_of(std::uint16_t style, std::size_t parts) {
  city::TileBase b;
  b.path_c = style;
  b.path_e = 1;
  b.path_10 = 2;
  b.path_12 = 9;
  b.path_words.assign(parts, 7);
  b.path_bytes.assign(parts, 7);
  return b;
}

TEST(LookReroll, DrawsAndLooks) {
  const auto a = look_assets();
  const auto views = a.views();
  // Kind 3, style 0 (item 0), four parts: 2 + 1 + 2 + 1 draws.
  sim::core::rng::GameRng rng{123};
  // The replay has to follow the order in look_reroll: both table values, the item, the middle
  // parts upward, then the top.
  sim::core::rng::GameRng replay{123};
  auto b = base_of(0, 4);
  look_reroll(b, 3, views, rng);
  EXPECT_EQ(rng.state, advanced(123, 6));
  const std::uint32_t d1 = replay.next(), d2 = replay.next();
  replay.next();  // the item: item 0 either way
  const std::uint32_t m1 = replay.next(), m2 = replay.next(), top = replay.next();
  EXPECT_EQ(b.path_12, 0);
  EXPECT_EQ(b.path_e, a.values_a[1 + d1 % 3]);
  EXPECT_EQ(b.path_10, a.values_b[1 + d2 % 2]);
  EXPECT_EQ(b.path_words, (std::vector<std::uint16_t>{100, static_cast<std::uint16_t>(200 + m1 % 3),
                                                       static_cast<std::uint16_t>(200 + m2 % 3),
                                                       static_cast<std::uint16_t>(300 + top % 2)}));
  EXPECT_EQ(b.path_bytes, (std::vector<std::uint8_t>{0, 2, 4, 6}));

  struct Case {
    const char* what;
    std::uint8_t kind;
    std::uint16_t style;
    std::size_t parts;
    std::size_t draws;
  };
  // Five parts take 2 + 1 + 3 + 1 = 7 draws. Below three parts no item is drawn, so the count
  // stops at 2. Another kind draws nothing, yet path_12 is still reset.
  const Case cases[] = {
      {"another kind", 2, 0, 4, 0},     {"an invalid style", 3, 9, 4, 2}, {"five parts", 3, 0, 5, 7},
      {"two parts", 3, 0, 2, 2},        {"no parts", 3, 0, 0, 2},
  };
  for (const auto& c : cases) {
    sim::core::rng::GameRng r{123};
    auto base = base_of(c.style, c.parts);
    look_reroll(base, c.kind, views, r);
    EXPECT_EQ(r.state, advanced(123, c.draws)) << c.what;
    EXPECT_EQ(base.path_12, 0) << c.what;
  }
  // Both vectors start empty and come back with one entry: the first part is written even for a
  // base that had none.
  auto none = base_of(0, 0);
  sim::core::rng::GameRng r{1};
  look_reroll(none, 3, views, r);
  EXPECT_EQ(none.path_words, (std::vector<std::uint16_t>{100}));
  EXPECT_EQ(none.path_bytes, (std::vector<std::uint8_t>{0}));
}

// Each draw is spent before its table is found too short, so later users of the generator see a
// state that depends on where the reroll stopped. With three parts, a missing middle list stops
// after 2 + 1 + 1 = 4 draws and a missing top list after 5.
TEST(LookReroll, ShortTablesLeaveTheLookAndKeepTheDraws) {
  struct Case {
    const char* what;
    std::function<void(sim::world::assets::GameAssets&)> edit;
    std::uint16_t style;
    std::size_t parts;
    std::size_t draws;
  };
  const Case cases[] = {
      {"one value in the first table", [](auto& a) { a.values_a = {5}; }, 0, 4, 1},
      {"no value in the second table", [](auto& a) { a.values_b.clear(); }, 0, 4, 2},
      {"a style without items", [](auto&) {}, 1, 4, 3},
      {"an item beyond the table", [](auto&) {}, 2, 4, 3},
      {"an item without middle parts", [](auto& a) { a.look_records[0].choices = {1}; }, 0, 3, 4},
      {"an item without top parts",
       [](auto& a) { a.look_sequences[0].lists[2].clear(); }, 0, 3, 5},
  };
  for (const auto& c : cases) {
    auto a = look_assets();
    c.edit(a);
    const auto views = a.views();
    sim::core::rng::GameRng r{99};
    auto base = base_of(c.style, c.parts);
    const auto before = base;
    look_reroll(base, 3, views, r);
    EXPECT_EQ(r.state, advanced(99, c.draws)) << c.what;
    // The result is all or nothing: even when the first values were drawn from good tables, only
    // the reset of path_12 is kept.
    auto expected = before;
    expected.path_12 = 0;
    EXPECT_EQ(base, expected) << c.what;
  }
}

}  // namespace
