#include "game/organiser/base/orders/knowledge.hpp"

#include <gtest/gtest.h>

#include "game/organiser/orders/targets_fx.hpp"

namespace game::organiser::orders {
namespace {

using sim::world::object::Class;
namespace city = formats::save::city;

struct Knowledge : ::testing::Test, targets_fx::City {
  Id hood = 0, civ = 0;
  Knowledge() {
    w.tables.economics.businesses.resize(12);
    for (std::size_t i = 0; i < 12; ++i) w.tables.economics.businesses[i].name = "legal " + std::to_string(i);
    w.tables.illegal_businesses.resize(4);
    w.tables.illegal_businesses[3].name = "still";
    w.game.economy.group_starts[1] = 1;
    w.game.economy.group_starts[3] = 2;
    w.game.economy.group_starts[4] = 3;
    w.game.economy.group_starts[5] = 4;
    w.game.economy.group_starts[6] = 6;
    w.game.economy.group_starts[7] = 8;
    // Block 0: a known business of type 5 with a part tile, a lot at the centre.
    build<city::body::Kind3>(1, 1, 3, 0x01).k3.business = 5;
    part(3, 1, 3, 1, 1);
    build<city::body::Kind1>(2, 2, 1, 0x10);
    // Block 1: an unknown illegal business, a kind-7, a kind-8; block 2 a kind 10.
    build<city::body::Kind2>(6, 1, 2).k2.business = 3;
    build<city::body::Kind7>(7, 2, 7).v_44[0] = 1;
    build<city::body::Kind8>(8, 3, 8).business = 1;
    build<city::body::Kind10>(12, 2, 10, 0x10);
    // Block 3: a kind-9 building of type 120 (not plain) and a plain kind 6.
    build<city::body::Kind9>(2, 7, 9, 0x01).k3.business = 120;
    build<city::body::Kind6>(1, 6, 6);
    hood = member(Class::Hood, 1, 1, 1, rival, 0b0001);
    link(1, 1, hood, rival);
    link(12, 2, gang, gang);
    civ = person(Class::Civilian, 2, 2);
  }
  Ctx ctx() const { return Ctx::make(w, 0); }
};

TEST_F(Knowledge, MakeReadsTheSlotsGangs) {
  const Ctx c = ctx();
  EXPECT_EQ(c.gang, gang);
  EXPECT_EQ(c.numbers, (std::vector<std::uint8_t>{0, 1}));
  EXPECT_EQ(c.known_mask, 1u);
  EXPECT_FALSE(c.wide);
  const Ctx none = Ctx::make(w, 5);
  EXPECT_FALSE(none.gang);
  EXPECT_EQ(none.known_mask, 0u);
  EXPECT_EQ(none.group(1, 1), 0);  // its queries still answer
}

TEST_F(Knowledge, PartTilesAnswerForTheirMainTile) {
  const Ctx c = ctx();
  EXPECT_EQ(c.fwd(3, 1), (Xy{1, 1}));
  EXPECT_EQ(c.controller(3, 1), hood);
  EXPECT_EQ(c.owner(3, 1), rival);
  EXPECT_EQ(c.group(3, 1), c.group(1, 1));
  EXPECT_EQ(c.building_name(3, 1), "legal 5");
  EXPECT_TRUE(c.tile_known(3, 1, 0));
  EXPECT_TRUE(c.controlled_by(3, 1, 1));
  EXPECT_TRUE(c.owned_by(3, 1, 1));
  EXPECT_FALSE(c.owned_by(3, 1, 0));
  // Offsets beyond the block answer for the tile itself.
  tile(3, 1).a = 5;
  EXPECT_EQ(ctx().fwd(3, 1), (Xy{3, 1}));
  EXPECT_FALSE(ctx().building(3, 1) && ctx().controller(3, 1));
}

TEST_F(Knowledge, TileQueriesByKindAndOffTheMap) {
  const Ctx c = ctx();
  struct Row {
    Xy at;
    bool building;
    std::uint8_t group;
    const char* name;
  };
  const Row rows[] = {
      {{1, 1}, true, 0, "legal 5"},    {{2, 2}, true, 8, "legal 1"},   // unknown lot at a block centre
      {{6, 1}, true, 8, "still"},      {{7, 2}, true, 5, "legal 5"},   {{8, 3}, true, 6, "legal 7"},
      {{12, 2}, true, 3, "legal 3"},   {{2, 7}, true, 7, "legal 8"},   {{1, 6}, true, 1, "legal 2"},
      {{0, 0}, false, 8, "Unknown"},   {{-1, 0}, false, 8, "Unknown"}, {{15, 0}, false, 8, "Unknown"},
      {{0, 10}, false, 8, "Unknown"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.at.first << "," << r.at.second);
    EXPECT_EQ(c.building(r.at.first, r.at.second), r.building);
    EXPECT_EQ(c.group(r.at.first, r.at.second), r.group);
    EXPECT_EQ(c.building_name(r.at.first, r.at.second), r.name);
  }
  EXPECT_FALSE(c.controller(-1, 0));
  EXPECT_FALSE(c.owner(0, 10));
  EXPECT_FALSE(c.tile_known(-1, 0, 0));
  EXPECT_FALSE(c.tile_known(20, 20, 5));
  // A kind-2 tile with another body and any kind-4 or kind-5 tile have no name.
  tile(6, 1).body = city::body::Kind4{};
  tile(7, 1).kind = 5;
  tile(7, 1).body = city::body::Kind5{};
  EXPECT_EQ(ctx().building_name(6, 1), "Unknown");
  EXPECT_EQ(ctx().building_name(7, 1), "Unknown");
  // Known, the illegal business turns plain (9); the lot off the centre is plain (8).
  std::get<city::body::Kind2>(tile(6, 1).body = city::body::Kind2{}).building.bits_28 = 0x01;
  EXPECT_EQ(ctx().group(6, 1), 9);
  tile(2, 2).kind = 0;
  build<city::body::Kind1>(3, 3, 1, 0x10);
  EXPECT_EQ(ctx().group(3, 3), 2);
  // A kind-3 business of type 117 and up is group 1; not plain it is 2.
  std::get<city::body::Kind3>(tile(1, 1).body).k3.business = 117;
  EXPECT_EQ(ctx().group(1, 1), 1);
  std::get<city::body::Kind3>(tile(1, 1).body).building.bits_28 = 0x11;
  EXPECT_EQ(ctx().group(1, 1), 2);
}

TEST_F(Knowledge, ControlledAndOwnedByGangNumber) {
  const Ctx c = ctx();
  // The gang object controls by the number in its own gang word.
  EXPECT_TRUE(c.controlled_by(12, 2, 0));
  EXPECT_FALSE(c.controlled_by(12, 2, 1));
  EXPECT_FALSE(c.controlled_by(13, 2, 0));
  EXPECT_TRUE(c.owned_by(12, 2, 0));
  link(7, 2, civ, civ);
  EXPECT_FALSE(ctx().controlled_by(7, 2, 0));  // a civilian is nobody's
  EXPECT_FALSE(ctx().owned_by(7, 2, 0));
}

TEST_F(Knowledge, DoorTilesControlWithADoorTable) {
  const Id door = person(Class::Civilian, 0, 0);
  link(7, 2, hood, std::nullopt);
  link(10, 5, door, std::nullopt);  // where a block's kind-7 building without a door leads
  Ctx c = ctx();
  EXPECT_EQ(c.controller(7, 2), hood);
  c.place.doors = {{255, 255, 255, 255}};
  EXPECT_EQ(c.controller(7, 2), door);
  EXPECT_EQ(c.controller(1, 1), hood);  // other kinds keep their own tile
  // A link to an object beyond the store is no link.
  link(0, 0, Id{9999}, Id{9999});
  EXPECT_FALSE(ctx().controller(0, 0));
  EXPECT_FALSE(ctx().owner(0, 0));
}

TEST_F(Knowledge, PersonMarksForTheLocalGang) {
  status(civ, 6, 1);
  status(civ, 7, 0b01);
  status(civ, 8, 0b01);
  witness(civ, 1);
  const Ctx c = ctx();
  EXPECT_TRUE(c.juror(civ));
  EXPECT_TRUE(c.bribed(civ));
  EXPECT_TRUE(c.squealer(civ));
  EXPECT_TRUE(c.witness(civ));
  EXPECT_EQ(c.ty(civ), 16);
  EXPECT_EQ(c.ty(hood), 29);
  EXPECT_EQ(c.ty(gang), 30);
  EXPECT_EQ(c.f84(hood), 0x101u);
  EXPECT_EQ(c.f84(civ), 0u);
  EXPECT_FALSE(c.juror(hood));
  // Marks of gang 1, or a short status list, do not count.
  w.player_gang = 1;
  const Ctx other = ctx();
  EXPECT_FALSE(other.juror(civ));
  EXPECT_TRUE(other.bribed(civ) == false && other.squealer(civ) == false && other.witness(civ) == false);
  // A local number above 3 keeps no marks.
  w.player_gang = 4;
  status(civ, 7, 0xFF);
  status(civ, 8, 0xFF);
  const Ctx wide = ctx();
  EXPECT_FALSE(wide.juror(civ) || wide.bribed(civ) || wide.squealer(civ) || wide.witness(civ));
  w.obj_mut(civ).data.actor()->bits_24.v.resize(6);
  w.player_gang = 0;
  EXPECT_FALSE(ctx().juror(civ));
}

}  // namespace
}  // namespace game::organiser::orders
