#include "sim/map/tile_controller.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "sim/economy/buildings.hpp"
#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/map/gang_bits/tiles.hpp"
#include "sim/support/rules_fx.hpp"

namespace {

using namespace rules_fx;
using namespace sim::map::tile_controller;
using sim::world::World;
namespace bits = sim::map::gang_bits;

// The controller world with eight slots, gangs 1 and 2 (and their
// lieutenant and squad) in the wide slots 5 and 6: their tile facts live in
// the side tables.
World wide_world() {
  World wd = controller_world(8);
  for (auto [gang, slot] : {std::pair{GANG1, 5}, std::pair{GANG2, 6}}) {
    auto* g = wd.obj_mut(gang).data.get<Class::Gang>();
    g->gang_index = static_cast<std::uint8_t>(slot);
    g->base.flags = static_cast<std::uint8_t>(slot);
    wd.gang_slots[gang].gang = GANG0;
    wd.gang_slots[slot].gang = gang;
  }
  wd.obj_mut(LIEUTENANT).data.part<p::HoodBase>()->flags = 5;
  wd.obj_mut(SQUAD).data.part<p::HoodBase>()->flags = 6;
  return wd;
}

// The wide slots 4 to 7 that know the tile, as a bit each.
int known_by(const World& wd, std::uint32_t block, std::uint32_t tile) {
  int bits = 0;
  for (std::uint32_t g = 4; g < 8; ++g) bits |= bits::tile_knows(wd, block, tile, g) << (g - 4);
  return bits;
}

TEST(TileController, ABareTileGetsALinkAndTheLieutenantTakesIt) {
  World wd = controller_world();
  EXPECT_EQ(wd.tile_links.size(), 0u);
  EXPECT_EQ(set_controller(wd, 0, 6, true, LIEUTENANT), 1);
  ASSERT_EQ(wd.tile_links.size(), 1u);
  EXPECT_EQ(controller_of(wd, 0, 6), LIEUTENANT);
  EXPECT_EQ(owner_of(wd, 0, 6), GANG1);
  const auto& b = building(wd, 0, 6);
  EXPECT_EQ(b.bits_28 & 0x1F, 0x02);
  EXPECT_EQ(b.pause, 0);
  EXPECT_EQ(wd.game.city.blocks[0].presence[1], 2);  // the controller's and the owner's presence
  EXPECT_TRUE(area(wd, GANG1, 0, 0));
  EXPECT_EQ(wd.obj(LIEUTENANT).data.part<p::Type1C>()->squad_flags & 1, 1);
  EXPECT_EQ(actor(wd, LIEUTENANT).base.pos.x, 1);
  EXPECT_EQ(actor(wd, LIEUTENANT).spot_y.v, 1);
  const ListPos at{1, 1};
  EXPECT_EQ(wd.gang_slots[1].tiles.tiles_1dc, (std::vector<ListPos>{at}));
  EXPECT_EQ(wd.gang_slots[1].tiles.tiles_21c, (std::vector<ListPos>{at}));
}

TEST(TileController, HandingFromALieutenantToAnotherGang) {
  World wd = controller_world();
  set_controller(wd, 0, 6, true, LIEUTENANT);
  EXPECT_EQ(set_controller(wd, 0, 6, true, GANG2), 1);
  const auto& blk = wd.game.city.blocks[0];
  EXPECT_EQ(blk.presence[1], 0);
  EXPECT_FALSE(area(wd, GANG1, 0, 0));
  EXPECT_EQ(blk.presence[2], 2);
  EXPECT_TRUE(area(wd, GANG2, 0, 0));
  // The lieutenant lets go and goes back to his gang's headquarters.
  EXPECT_EQ(wd.obj(LIEUTENANT).data.part<p::Type1C>()->squad_flags & 1, 0);
  EXPECT_EQ(actor(wd, LIEUTENANT).base.pos.x, 7);
  EXPECT_EQ(actor(wd, LIEUTENANT).base.pos.y, 8);
  EXPECT_TRUE(wd.gang_slots[1].tiles.tiles_1dc.empty());
  EXPECT_TRUE(wd.gang_slots[1].tiles.tiles_21c.empty());
  EXPECT_EQ(wd.gang_slots[2].tiles.tiles_1dc.size(), 1u);
  EXPECT_EQ(owner_of(wd, 0, 6), GANG2);
  EXPECT_EQ(building(wd, 0, 6).bits_28 & 0x0F, 0x04);
}

// Wide gangs: the lieutenant's gang forgets the tile (the block centre it
// knows stays known), the new gang knows both; the tile's business states
// and attack marks start again.
TEST(TileController, HandingOverBetweenWideGangs) {
  World wd = wide_world();
  set_controller(wd, 0, 6, true, LIEUTENANT);
  EXPECT_EQ(known_by(wd, 0, 6), 1 << 1);
  bits::set_tile_nibble(wd, 0, 6, 6, 3);
  bits::tile_attack_bump(wd, 0, 6, 7);
  bits::tile_mark(wd, 0, 6, 7);
  EXPECT_EQ(set_controller(wd, 0, 6, true, GANG2), 1);
  EXPECT_EQ(known_by(wd, 0, 6), 1 << 2);  // the new owner's slot only
  EXPECT_EQ(known_by(wd, 0, 12), 1 << 1 | 1 << 2);
  EXPECT_EQ(bits::tile_nibble(wd, 0, 6, 6), 0);
  EXPECT_EQ(bits::tile_attack(wd, 0, 6, 7), 0);
  EXPECT_EQ(owner_of(wd, 0, 6), GANG2);
  EXPECT_EQ(wd.game.city.blocks[0].presence[6], 2);
  EXPECT_EQ(building(wd, 0, 6).bits_28 & 0x0F, 0);  // the narrow bits stay clear
}

TEST(TileController, AnOwnerOfTheSameGangStays) {
  for (const bool wide : {false, true}) {
    World wd = wide ? wide_world() : controller_world();
    set_owner(wd, 0, 6, true, GANG2);
    set_controller(wd, 0, 6, true, SQUAD);
    EXPECT_EQ(owner_of(wd, 0, 6), GANG2);
    EXPECT_EQ(wd.game.city.blocks[0].presence[wide ? 6 : 2], 2);
    // The tile and the block centre are known.
    EXPECT_EQ(known_by(wd, 0, 6), wide ? 1 << 2 : 0);
    EXPECT_EQ(known_by(wd, 0, 12), wide ? 1 << 2 : 0);
    EXPECT_EQ(building(wd, 0, 12).bits_28 & 0x0F, wide ? 0 : 0x04);
  }
}

TEST(TileController, TheBlockCentreIsMarkedThroughItsVirtualTile) {
  for (const bool wide : {false, true}) {
    World wd = wide ? wide_world() : controller_world();
    auto& centre = city_fx::tile(wd, 7, 2);  // block 1's centre, a part of its tile 1
    centre.a = 1;
    centre.b = 0;
    set_controller(wd, 1, 6, true, GANG2);
    EXPECT_EQ(building(wd, 1, 1).bits_28 & 0x0F, wide ? 0 : 0x04);
    EXPECT_EQ(building(wd, 1, 12).bits_28 & 0x0F, 0);
    EXPECT_EQ(known_by(wd, 1, 6), wide ? 1 << 2 : 0);
    EXPECT_EQ(known_by(wd, 1, 1), wide ? 1 << 2 : 0);
    EXPECT_EQ(known_by(wd, 1, 12), 0);
  }
}

TEST(TileController, NoChangeMakesNoStamp) {
  World wd = controller_world();
  EXPECT_EQ(set_controller(wd, 0, 6, false, 0), 0);
  set_controller(wd, 0, 6, true, GANG1);
  const auto generation = wd.game.city.blocks.generation();
  EXPECT_EQ(set_controller(wd, 0, 6, true, GANG1), 0);
  EXPECT_EQ(wd.game.city.blocks.generation(), generation);
  EXPECT_EQ(wd.game.city.blocks[0].presence[1], 2);
}

TEST(TileController, ClearingLeavesAFreeBuilding) {
  World wd = controller_world();
  set_controller(wd, 0, 6, true, GANG1);
  EXPECT_EQ(set_controller(wd, 0, 6, false, 0), 1);
  const auto& b = building(wd, 0, 6);
  EXPECT_EQ(b.bits_28 & 0x1F, 0x10);
  EXPECT_EQ(b.pause, 4);
  EXPECT_FALSE(controller_of(wd, 0, 6));
  EXPECT_FALSE(owner_of(wd, 0, 6));
  EXPECT_EQ(wd.game.city.blocks[0].presence[1], 0);
  EXPECT_FALSE(area(wd, GANG1, 0, 0));
  EXPECT_TRUE(wd.gang_slots[1].tiles.tiles_1dc.empty());
  EXPECT_TRUE(wd.gang_slots[1].tiles.tiles_21c.empty());
}

TEST(TileController, CityControllersMakeEveryGangKnowTheTile) {
  // Six slots: the wide slots 4 and 5 learn it too.
  for (Class c : {Class::CityPerson, Class::Mayor, Class::PoliceHead, Class::FbiHead}) {
    World wd = controller_world(6);
    set_owner(wd, 0, 6, true, GANG1);
    const ObjId who = wd.add_object(c, world_data(c));
    EXPECT_EQ(set_controller(wd, 0, 6, true, who), 1);
    EXPECT_FALSE(owner_of(wd, 0, 6)) << class_name(c);
    EXPECT_EQ(building(wd, 0, 6).bits_28 & 0x1F, 0x0F);
    EXPECT_EQ(known_by(wd, 0, 6), 0b0011) << class_name(c);
    EXPECT_EQ(known_by(wd, 0, 7), 0) << class_name(c);
  }
}

TEST(TileController, AnActorStandsOnTheAnchorAndIsRetiredWhenReplaced) {
  World wd = controller_world();
  auto& t = city_fx::tile(wd, 6, 1);  // block 1, tile 6: anchored at (5, 0)
  t.base.own_x = 5;
  t.base.own_y = 0;
  set_owner(wd, 1, 6, true, GANG1);
  EXPECT_EQ(set_controller(wd, 1, 6, true, ACTOR), 1);
  EXPECT_FALSE(owner_of(wd, 1, 6));
  EXPECT_EQ(actor(wd, ACTOR).base.pos.x, 5);
  EXPECT_EQ(actor(wd, ACTOR).base.pos.y, 0);
  EXPECT_EQ(actor(wd, ACTOR).spot_x.v, 5);
  set_controller(wd, 1, 6, true, POLICE);
  EXPECT_EQ(actor(wd, ACTOR).bits_24b, 3);  // retired
  EXPECT_EQ(std::ranges::count(wd.lists.rows[11], ACTOR), 1);
}

// A wide gang's end: no building tile is known by it any more; another
// gang keeps its facts except on the tiles the ended gang owned, whose
// facts go with the owner.
TEST(TileController, EndOfAWideGangForgetsEveryTile) {
  World wd = wide_world();
  set_owner(wd, 0, 6, true, GANG1);
  set_owner(wd, 3, 9, true, GANG1);
  set_owner(wd, 2, 8, true, GANG2);
  for (std::uint32_t b = 0; b < 4; ++b)
    for (std::uint32_t t = 0; t < 25; ++t) {
      bits::tile_mark(wd, b, t, 5);
      bits::tile_mark(wd, b, t, 6);
    }
  gang_end_scan(wd, 5);
  int by_ended = 0, by_other = 0;
  for (std::uint32_t b = 0; b < 4; ++b)
    for (std::uint32_t t = 0; t < 25; ++t) {
      by_ended += bits::tile_knows(wd, b, t, 5);
      by_other += bits::tile_knows(wd, b, t, 6);
    }
  EXPECT_EQ(by_ended, 0);
  EXPECT_EQ(by_other, 98);
  EXPECT_FALSE(bits::tile_knows(wd, 0, 6, 6));
  EXPECT_TRUE(bits::tile_knows(wd, 2, 8, 6));
  EXPECT_EQ(owner_of(wd, 2, 8), GANG2);
}

TEST(TileController, PresenceCountersByGangSlot) {
  struct Case {
    std::size_t slots;
    std::uint8_t g;
    int v_6a, b_6e, b_6f;  // the byte that counts: index of v_6a, or -1
  };
  const Case cases[] = {{4, 4, -1, 1, 0}, {4, 5, -1, 0, 1}, {4, 6, -1, 0, 0}, {6, 4, 4, 0, 0}, {6, 5, 5, 0, 0},
                        {4, 1, 1, 0, 0}};
  for (const auto& c : cases) {
    World wd = controller_world(c.slots);
    const ObjId gang = wd.add_object(Class::Gang, w::object::ObjData(gang_record(c.g, 2, 2)));
    set_owner(wd, 0, 6, true, gang);
    const auto& b = wd.game.city.blocks[0];
    for (std::size_t i = 0; i < 8; ++i)
      EXPECT_EQ(b.presence[i], static_cast<int>(i) == c.v_6a ? 1 : 0) << c.slots << " " << int(c.g) << " " << i;
    EXPECT_EQ(b.b_6e, c.b_6e);
    EXPECT_EQ(b.b_6f, c.b_6f);
    // A slot above 3 leaves the narrow knowledge bits alone.
    EXPECT_EQ(building(wd, 0, 6).bits_28 & 0x0F, c.g < 4 ? 1 << c.g : 0);
    // A gang without a counter keeps its area cell when it lets go.
    set_owner(wd, 0, 6, false, 0);
    EXPECT_EQ(area(wd, gang, 0, 0), c.v_6a < 0 && c.b_6e == 0 && c.b_6f == 0);
  }
}

TEST(TileController, ListPositions) {
  World small = city_fx::city_of(40, 32);
  EXPECT_EQ(list_pos(small, 41, 7), (ListPos{7, 6}));
  EXPECT_EQ(list_pos(small, 40 * 31 + 39, 24), (ListPos{199, 159}));
  World large = city_fx::city_of(60, 2);
  EXPECT_EQ(list_pos(large, 59, 4), (ListPos{299, 0}));
  World narrow = city_fx::city_of(0, 0);
  EXPECT_EQ(list_pos(narrow, 3, 12), (ListPos{2, 17}));  // width 0 counts as 1
}

TEST(TileController, WithAMapTheLieutenantIsPlacedAtHeadquarters) {
  struct Case {
    o::Pos hq;
    std::optional<o::Pos> placed;  // the lieutenant's position afterwards; none: unchanged
    std::uint16_t home_x;
  };
  const Case cases[] = {
      {{7, 8, 10, 20}, o::Pos{7, 8, 10, 20}, 7},
      {{-3, 8, 10, 20}, std::nullopt, 0xFD},  // off the map: he stays
  };
  for (const auto& c : cases) {
    World wd = controller_world();
    wd.obj_mut(GANG1).data.get<Class::Gang>()->pos_2d0 = c.hq;
    set_controller(wd, 0, 6, true, LIEUTENANT);
    const o::Pos before = actor(wd, LIEUTENANT).base.pos;
    const auto map = wd.place_map_shared();
    set_controller_on(wd, map, 0, 6, false, 0);
    EXPECT_EQ(actor(wd, LIEUTENANT).base.pos, c.placed.value_or(before));
    EXPECT_EQ(actor(wd, LIEUTENANT).spot_x.v, c.home_x);
    EXPECT_EQ(actor(wd, LIEUTENANT).spot_y.v, 8);
  }
}

TEST(TileController, GiveBusinessOffTheMapDoesNothing) {
  World wd = controller_world();
  const auto generation = wd.game.city.blocks.generation();
  for (auto [x, y] : {std::pair<std::int16_t, std::int16_t>{-1, 0}, {0, -1}, {10, 0}, {0, 10}})
    EXPECT_EQ(give_business(wd, x, y, GANG1), 0);
  EXPECT_EQ(wd.rng.state, controller_world().rng.state);
  EXPECT_EQ(wd.game.city.blocks.generation(), generation);
  EXPECT_EQ(give_business(wd, 6, 7, GANG1), 1);
  EXPECT_EQ(controller_of(wd, 3, 11), GANG1);
  // A part of a building hands the business to its main tile: (7, 7) is a
  // part of (6, 7), tile 11 of block 3.
  auto& part = city_fx::tile(wd, 7, 7);
  part.a = 1;
  part.b = 2;
  EXPECT_EQ(give_business(wd, 7, 7, GANG2), 1);
  EXPECT_EQ(controller_of(wd, 3, 11), GANG2);
  EXPECT_FALSE(controller_of(wd, 3, 12));
}

TEST(TileController, EndOfAGang) {
  World wd = controller_world();
  set_controller(wd, 0, 6, true, GANG1);       // the gang itself
  set_controller(wd, 1, 7, true, LIEUTENANT);  // one of its people
  set_owner(wd, 2, 8, true, GANG2);
  set_owner(wd, 3, 9, true, GANG1);
  gang_end_scan(wd, 1);
  EXPECT_EQ(owner_of(wd, 0, 6), std::nullopt);
  EXPECT_EQ(owner_of(wd, 3, 9), std::nullopt);
  EXPECT_EQ(owner_of(wd, 2, 8), GANG2);

  auto& lists = wd.gang_slots[1].tiles;
  lists.tiles_25c.push_back(ListPos{60, 3});  // off the map
  ASSERT_EQ(lists.tiles_1dc.size(), 2u);
  gang_end_lists(wd, GANG1);
  EXPECT_FALSE(controller_of(wd, 0, 6));
  EXPECT_EQ(controller_of(wd, 1, 7), LIEUTENANT);
  EXPECT_TRUE(lists.tiles_1dc.empty());
  EXPECT_TRUE(lists.tiles_25c.empty());
}

TEST(TileControllerDeath, AnOwnerThatIsNoGangStops) {
  World wd = controller_world();
  link_of(wd, 0, 6).owner = w::object::To{HOOD};
  EXPECT_DEATH(set_owner(wd, 0, 6, false, 0), "not a gang object");
}

}  // namespace
