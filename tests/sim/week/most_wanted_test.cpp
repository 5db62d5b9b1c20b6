#include "sim/week/most_wanted.hpp"

#include <gtest/gtest.h>

#include "sim/economy/buildings.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace mw = sim::week::most_wanted;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjId;

// Gang 0 with accountant 1 and lawyer 2, lieutenant 3 with hood 4 and
// squad 5 (whose hood is 6); free hoods 7 and 8; a civilian 9 among them.
World city(const std::vector<std::uint16_t>& suspicion) {
  const Class classes[] = {Class::Gang, Class::Accountant, Class::Lawyer, Class::Lieutenant, Class::Hood,
                           Class::Gangster,  Class::Hood, Class::Hood, Class::Hood, Class::Civilian};
  std::vector<sim::world::object::Object> objs;
  for (std::uint32_t i = 0; i < 10; ++i) {
    objs.push_back(world_fx::obj(classes[i], 900 + i));
    if (auto* h = objs.back().data.part<formats::save::objects::person::HoodBase>())
      h->suspicion = i < suspicion.size() ? suspicion[i] : 0;
  }
  objs[0].children = {{"t1a", {1}}, {"t1b", {2}}, {"t1f_a", {3}}};
  objs[3].children = {{"hoods_a", {4}}, {"type1c", {5}}};
  objs[5].children = {{"hoods", {6}}};
  World w = world_fx::world_of(std::move(objs));
  w.gang_slots.resize(1);
  w.lists.rows[4] = {7, 8, 9};
  w.game_links.push({"g_2554", {0, 0, 0}, sim::world::object::Ref(sim::world::object::To{1})});
  return w;
}

TEST(MostWanted, CandidatesInListOrder) {
  World w = city({});
  EXPECT_EQ(mw::most_wanted_candidates(w), (std::vector<ObjId>{1, 2, 0, 3, 4, 5, 6, 7, 8, 9}));
  w.dead.insert(4);
  EXPECT_EQ(mw::most_wanted_candidates(w), (std::vector<ObjId>{1, 2, 0, 3, 5, 6, 7, 8, 9}));
}

TEST(MostWanted, WeekChoosesTheSixHighest) {
  struct Case {
    const char* what;
    std::vector<std::uint16_t> suspicion;
    std::vector<ObjId> want;
  };
  const Case cases[] = {
      {"none at 10", {9, 9, 9, 0, 5}, {}},
      {"equal scores keep the offer order", {50, 50, 50, 50, 50, 50, 50, 50, 50}, {1, 2, 0, 3, 4, 5}},
      {"highest first", {10, 0, 30, 0, 0, 0, 0, 0, 200}, {8, 2, 0}},
  };
  for (const Case& c : cases) {
    World w = city(c.suspicion);
    mw::set_most_wanted(w, {9, 9});
    EXPECT_EQ(mw::most_wanted_week(w), c.want) << c.what;
    EXPECT_EQ(mw::most_wanted(w), c.want) << c.what;
    // Other world links stay; the chosen are known to gangs 0 to 3.
    EXPECT_EQ(w.game_links.links().front().field, "g_2554") << c.what;
    for (ObjId id : c.want)
      EXPECT_EQ(w.obj(id).data.part<formats::save::objects::person::HoodBase>()->flags & 0xF00, 0xF00u) << c.what;
  }
}

TEST(MostWanted, FlaggedPeopleAreLeftOffAndClearEmpties) {
  World w = city({0, 40, 40});
  w.obj_mut(1).data.part<formats::save::objects::person::HoodBase>()->flags = 0x80;
  EXPECT_EQ(mw::most_wanted_week(w), (std::vector<ObjId>{2}));
  mw::clear_most_wanted(w);
  EXPECT_EQ(mw::most_wanted(w), std::vector<ObjId>{});
  EXPECT_EQ(w.game_links.size(), 1u);
}

// The clean-up's objects list: 0 a projectile (row 7); 1 a junction (no
// person, kind 0); 2 a living kind-35 civilian; 3 a plain actor record of
// kind 20 without age; people of kind 20 aged 0 to 3 at 4 to 7, with high
// bits in entry 9; 8 aged 3 but a crime event's victim; 9 the event; 10 a
// tram (kind 4) in the tram list, which the clean-up leaves alone.
World cleanup_city() {
  std::vector<sim::world::object::Object> objs;
  objs.push_back(world_fx::obj(Class::T7219));
  objs.push_back(world_fx::obj(Class::Junction));
  objs.push_back(world_fx::obj(Class::Civilian, 902));
  objs.back().data.entity()->kind = 35;
  objs.push_back(world_fx::obj(Class::Smoke));
  objs.back().data.entity()->kind = 20;
  for (std::uint8_t age : {0, 1, 2, 3, 3}) {
    objs.push_back(world_fx::person(Class::Civilian, static_cast<std::int16_t>(objs.size()), 1));
    objs.back().data.entity()->kind = 20;
    objs.back().data.actor()->bits_24.v[9] = static_cast<std::uint8_t>(0xF0 | age);
  }
  objs.push_back(world_fx::obj(Class::CrimeEvent, 77));
  objs.back().links.push_back(world_fx::link("+0x44", sim::world::object::Ref(sim::world::object::To{8})));
  objs.push_back(world_fx::obj(Class::Tram));
  objs.back().data.entity()->kind = 4;
  World w = world_fx::world_of(std::move(objs));
  w.lists.rows[7] = {0};
  w.lists.rows[11] = {1, 2, 3, 4, 5, 6, 7, 8};
  w.lists.rows[12] = {10};
  w.game.chunk19.type07s.resize(3);
  w.tile_people.puffs = {1, 2, 3};
  return w;
}

TEST(WorldCleanup, RemovesAgesAndDropsTheShortLived) {
  World w = cleanup_city();
  const auto r = mw::world_cleanup_week(w);
  EXPECT_EQ(r, (mw::CleanupReport{.projectiles = 1, .removed = 3, .dropped = 1, .skipped = 1, .aged = 2,
                                  .aged_removed = 2, .building_tiles = 0}));
  EXPECT_TRUE(w.game.chunk19.type07s.empty());
  EXPECT_TRUE(w.tile_people.puffs.empty());
  EXPECT_TRUE(w.lists.rows[7].empty());
  for (ObjId gone : {0u, 1u, 6u, 7u}) EXPECT_TRUE(w.is_dead(gone)) << gone;
  // The dropped one stays, only off the list; the victim is left alone.
  EXPECT_FALSE(w.is_dead(2));
  EXPECT_EQ(w.lists.rows[11], (std::vector<ObjId>{3, 4, 5, 8}));
  EXPECT_FALSE(w.is_dead(10));
  EXPECT_EQ(w.lists.rows[12], std::vector<ObjId>{10});
  // Entry 9 becomes the next age, its high bits gone.
  const std::pair<ObjId, std::uint8_t> ages[] = {{4, 1}, {5, 2}, {8, 0xF3}};
  for (auto [id, want] : ages) EXPECT_EQ(w.obj(id).data.actor()->bits_24.v[9], want) << id;
  EXPECT_EQ(mw::age_bits(w, 5), 2);
  EXPECT_EQ(mw::age_bits(w, 3), std::nullopt);
  // People were aged: the indexes are rebuilt.
  EXPECT_FALSE(w.index.dirty);
}

TEST(WorldCleanup, WithoutAgingKeepsTheIndexesAsTheyAre) {
  World w = cleanup_city();
  w.lists.rows[11] = {2, 8};
  const auto r = mw::world_cleanup_week(w);
  EXPECT_EQ(r.dropped, 1u);
  EXPECT_EQ(r.aged + r.aged_removed, 0u);
  EXPECT_TRUE(w.index.dirty);
}

TEST(WorldCleanup, CutsTheWeeklyBitsOfBuildingTiles) {
  namespace city = formats::save::city;
  World w = world_fx::world_of({});
  city::Block b;
  const auto building = [](std::uint16_t bits) {
    city::Building x;
    x.bits_38_b = bits;
    return x;
  };
  b.tiles[0].body = city::body::Kind1{building(0xFFFF)};
  b.tiles[1].body = city::body::Kind3{building(0x0FF), {}};
  b.tiles[2].kind = 3;  // a business tile of a lot: left as it is
  b.tiles[2].a = 4;
  b.tiles[2].body = city::body::Kind3{building(0x0FF), {}};
  b.tiles[3].kind = 9;
  b.tiles[3].a = -1;
  b.tiles[3].body = city::body::Kind9{building(0x3C0), {}, 0};
  b.tiles[4].body = city::body::Kind0{};
  std::vector<city::Block> blocks{b};
  w.game.city.blocks = city::Blocks(std::move(blocks));
  w.game.city.width = w.game.city.height = 1;
  EXPECT_EQ(mw::world_cleanup_week(w).building_tiles, 3u);
  const auto bits = [&](std::size_t t) {
    return sim::economy::buildings::building_of(w.game.city.blocks[0].tiles[t].body)->bits_38_b;
  };
  EXPECT_EQ(bits(0), 0x1C0);
  EXPECT_EQ(bits(1), 0x0C0);
  EXPECT_EQ(bits(2), 0x0FF);
  EXPECT_EQ(bits(3), 0x1C0);
}

}  // namespace
