/*
 * Links the lot tiles of a small city to owners, places owner actors on them, and checks which
 * fields each actor takes from its init, which it keeps from the template and which tile then
 * names it as controller. The template and the init hold mostly non-zero values, so a field left
 * over can be told from one that was written. A controller can be set by hand only on a tile that
 * has a link, so the last two tests first build the links from the world's tiles.
 */
#include "sim/city_gen/new_city/owners.hpp"

#include <gtest/gtest.h>

#include "sim/city_gen/new_city/people.hpp"
#include "sim/city_gen/new_city/plan/frame.hpp"
#include "sim/city_gen/new_city/populate_fx.hpp"

namespace {

namespace ow = sim::city_gen::new_city::owners;
namespace fcity = formats::save::city;
using namespace populate_fx;
using sim::economy::new_business::ActorInit;

// The nines in bits_24, the heading and the message kind must be gone from a placed actor, while
// the sprite and the 20 and 30 of the position must survive.
rec::Actor tmpl() {
  rec::Actor a;
  a.bits_24.v.assign(13, 9);
  a.base.sprite = 0x55;
  a.base.pos = o::Pos{9, 9, 20, 30};
  a.base.back_heading = 4;
  a.message_kind = 3;
  return a;
}

ActorInit actor_init(std::uint32_t id) {
  ActorInit a;
  a.hostility = {1, 2, 3, 4};
  a.fear = {5, 6, 7, 8};
  a.attitude = {9, 10, 11, 12};
  a.game_id = id;
  a.body = 0x7FFF;
  a.face = 2;
  a.face_part = 3;
  a.tick_counter = 4;
  a.flags = 0x1F;
  return a;
}

// A 2 x 2 city whose tiles (3, 1) and (7, 6) are lots.
sim::world::World lots() {
  // Two by two blocks of 5 x 5 tiles give coordinates 0 to 9 each way. The plain tile at (8, 8) is
  // there to get no link.
  auto w = city(2, 2);
  city_fx::tile(w, 3, 1).body = fcity::body::Kind3{};
  city_fx::tile(w, 7, 6).body = fcity::body::Kind2{};
  city_fx::tile(w, 8, 8).body = fcity::body::Plain{};
  return w;
}

// The index stored in a link runs along x first, x + 5 * y inside the block, but the links
// themselves are ordered by x. So (1, 3) with index 1 + 5 * 3 = 16 precedes (3, 1) with index 3 +
// 5 * 1 = 8.
TEST(OwnerLinks, OneEmptyLinkPerLotTile) {
  auto w = lots();
  city_fx::tile(w, 1, 3).body = fcity::body::Kind3{};  // tile 16 of block 0
  const auto l = ow::links(w);
  ASSERT_EQ(l.size(), 3u);
  // Block 0 column by column: tile x 1 (index 16) before tile x 3 (index 8).
  EXPECT_EQ(l[0].tile, 16);
  EXPECT_EQ(l[1].tile, 8);
  EXPECT_EQ(l[2].block, 3u);
  EXPECT_EQ(l[2].tile, 2 + 5 * 1);
  EXPECT_TRUE(l[0].controller.is_null());
}

TEST(PlaceOwners, LotsAddedEntriesAndEntriesWithoutALink) {
  auto w = lots();
  w.rng.state = 6;
  const std::vector<ow::OwnerInit> inits{
      {actor_init(50), 3, 1, false},
      {std::nullopt, 0, 0, true},     // added: (0, 0), no link touched
      {std::nullopt, 8, 8, false},    // a plain tile: no link, nothing made
      {std::nullopt, 7, 6, false},
  };
  // Only entries without an actor init draw on the ids from 1000000 up: the second gets 1000000
  // and the fourth 1000001, since the third is dropped before it takes one.
  const auto got = ow::place_owners(w, tmpl(), inits, 1000000);
  ASSERT_EQ(got.size(), 4u);
  ASSERT_TRUE(got[0] && got[1] && got[3]);
  EXPECT_FALSE(got[2]);
  EXPECT_EQ(w.lists.rows[8], (std::vector<ObjId>{*got[0], *got[1], *got[3]}));
  EXPECT_EQ(controller(w, 3, 1), *got[0]);
  EXPECT_EQ(controller(w, 7, 6), *got[3]);
  const auto& a = *w.obj(*got[0]).data.get_if<rec::Actor>();
  // 63, 3, 7, 1 and 7 have 6 + 2 + 3 + 1 + 3 = 15 one bits, as many as the body 0x7FFF; 1 and 15
  // have five, as many as the flags 0x1F.
  EXPECT_EQ(a.bits_24.v, (std::vector<std::uint8_t>{63, 3, 7, 1, 7, 0, 0, 0, 0, 0, 0, 1, 15}));
  EXPECT_EQ(a.attitude.v, (std::array<std::uint8_t, 8>{9, 10, 11, 12, 0, 0, 0, 0}));
  EXPECT_EQ(a.game_id, 50u);
  EXPECT_EQ(a.base.kind, 15);
  EXPECT_EQ(a.base.sprite, 0x55);
  EXPECT_EQ(a.base.back_heading, 0);
  EXPECT_EQ(a.base.pos, (o::Pos{3, 1, 20, 30}));
  EXPECT_EQ(a.message_kind, 0);
  const auto& added = *w.obj(*got[1]).data.get_if<rec::Actor>();
  EXPECT_EQ(added.base.pos, (o::Pos{0, 0, 20, 30}));
  EXPECT_EQ(added.game_id, 1000000u);
  EXPECT_EQ(added.bits_24.v, std::vector<std::uint8_t>(13, 0));
  // The entry that was not placed asked for no game id.
  EXPECT_EQ(w.obj(*got[3]).data.actor()->game_id, 1000001u);
  EXPECT_EQ(w.lookup(1000001), *got[3]);
  EXPECT_EQ(w.rng.state, 6u);
}

TEST(OwnerActor, TheFirstPairByCitySize) {
  struct Case {
    std::uint32_t w, h;
    std::uint16_t f_3e;
  };
  // At 40 x 32 the 280 is cut to its low byte, 24. A width of 60 or a height of 33 is enough on
  // its own to keep it whole.
  for (const Case c : {Case{60, 10, 280}, Case{40, 32, 280 & 0xFF}, Case{10, 33, 280}}) {
    SCOPED_TRACE(c.w * 100 + c.h);
    sim::world::World w;
    w.game.city.width = c.w;
    w.game.city.height = c.h;
    w.record_shift = 1;
    const auto a = ow::owner_actor(w, tmpl(), std::nullopt, 7, 280, 3);
    EXPECT_EQ(a.spot_x.v, c.f_3e);
    EXPECT_EQ(a.spot_y.v, 3);
  }
}

TEST(RetireOwner, OffTheStreet) {
  auto w = lots();
  // A retired owner goes to list row 11, not to row 8 where place_owners puts its actors, and can
  // still be looked up by its game id.
  const ObjId id = ow::retire_owner(w, tmpl(), actor_init(9), 0, 3, 1);
  EXPECT_EQ(w.obj(id).data.actor()->bits_24b, 3);
  EXPECT_EQ(w.lists.rows[11], std::vector<ObjId>{id});
  EXPECT_EQ(w.lookup(9), id);
}

TEST(SetPersonController, OnlyOnLinkedTiles) {
  auto w = lots();
  w.tile_links = sim::world::TileLinks(ow::links(w));
  // An x of -1 lies outside the city and (2, 2) has no lot; both are refused by the return value.
  EXPECT_FALSE(ow::set_person_controller(w, -1, 1, 5));
  EXPECT_FALSE(ow::set_person_controller(w, 2, 2, 5));
  const ObjId p = w.add_object(Class::Actor, tmpl());
  EXPECT_TRUE(ow::set_person_controller(w, 3, 1, p));
  EXPECT_EQ(controller(w, 3, 1), p);
}

TEST(Sites, FromThePlanAndTheSitePeople) {
  sim::city_gen::new_city::plan::CityPlan plan;
  // Each site number is its own index, so the results show which site was taken: pair site 3 gives
  // x = 5 * 3 + 3 = 18, and the y values 2, 17 and 12 come from core sites 0, 3 and 2 as 5 * i +
  // 2.
  for (std::int32_t i = 0; i < 4; ++i) plan.pair_sites[static_cast<std::size_t>(i)] = {i, 0};
  for (std::int32_t i = 0; i < 6; ++i) plan.core_sites[static_cast<std::size_t>(i)] = {0, i};
  const auto s = ow::people_sites(plan);
  EXPECT_EQ(s[0], (ow::Xy{3, 2}));
  EXPECT_EQ(s[3], (ow::Xy{18, 2}));
  EXPECT_EQ(s[4], (ow::Xy{1, 2}));
  EXPECT_EQ(s[5], (ow::Xy{1, 17}));
  EXPECT_EQ(s[6], (ow::Xy{1, 12}));

  auto w = lots();
  w.tile_links = sim::world::TileLinks(ow::links(w));
  // The first person stands on the lot (7, 6) and becomes its controller. The second goes to (4,
  // 4), which has no link, and must be made all the same.
  std::array<ow::Xy, 7> sites{};
  sites[5] = {7, 6};
  sites[6] = {4, 4};
  const auto [a, b] = sim::city_gen::new_city::people::place_site_people(w, tmpl(), sites, 70, 71);
  EXPECT_EQ(w.obj(a).data.actor()->base.kind, 33);
  EXPECT_EQ(w.obj(b).data.actor()->base.kind, 34);
  EXPECT_EQ(w.obj(b).data.actor()->game_id, 71u);
  EXPECT_EQ(controller(w, 7, 6), a);
  EXPECT_EQ(w.lookup(70), a);
}

}  // namespace
