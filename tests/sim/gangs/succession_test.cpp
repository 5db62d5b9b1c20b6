#include "sim/gangs/succession.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "formats/save/objects/gang.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/lifecycle/load.hpp"
#include "synth/cities.hpp"
#include "sim/gangs/gang_end.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/support/rules_fx.hpp"
#include "sim/world/world.hpp"

namespace {

namespace su = sim::gangs::succession;
namespace ba = sim::gangs::breakaway;
namespace rec = formats::save::objects::person;
namespace city = formats::save::city;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjData;
using sim::world::object::ObjId;
using sim::world::object::Owner;
using Tile = sim::world::GangTiles::Tile;
using Car = formats::save::objects::vehicle::Car;

// A 10 x 10 city of free blocks; the old gang in slot 0 (object 0) with
// cash 10000, four hoods and two free shops in its list 2, a weak rival in
// slot 1; slots 2 and 3 are empty and out.
struct City {
  World w = city_fx::city_of(10, 10);
  ObjId hoods[4] = {};
  explicit City(std::size_t slots = 4, std::uint32_t n_hoods = 4) {
    for (auto& b : w.game.city.blocks.iter_mut()) b.block_type = 1;
    w.game.city.blocks.get_mut(0)->tiles[6].base.own_kind = 3;  // (1, 1)
    for (std::uint8_t g = 0; g < 2; ++g) w.add_object(Class::Gang, ObjData(rules_fx::gang_record(g, 10, 10)));
    auto& old = gang();
    old.cash = 10000;
    old.stock_weapon9 = 7;
    old.pos_2d0 = {0, 0, 48, 48};
    for (std::uint32_t i = 0; i < n_hoods; ++i) {
      rec::Hood h;
      h.base.loyalty = 100;
      h.base.intelligence = static_cast<std::uint8_t>(40 + i);
      hoods[i] = w.add_object(Class::Hood, ObjData(h), Owner{0, "hoods_a"});
    }
    w.gang_slots.resize(slots);
    w.gang_slots[0].gang = 0;
    for (std::size_t s = 1; s < slots; ++s) w.gang_slots[s].gang = 1;
    w.week_state.alive = {1, 1, 0, 0, 1, 1, 1, 1};
    auto& t = w.gang_slots[0].tiles;
    t.tiles_1dc = {{20, 20}, {5, 5}, {10, 10}, {0, 1}};
    t.tiles_1fc = {{2, 2}, {3, 3}};
    // Two free shops for the breakaway gangs' headquarters.
    for (const auto& [x, y] : {std::pair{2u, 2u}, std::pair{3u, 3u}}) city_fx::tile(w, x, y).body = city::body::Kind2{};
    t.tiles_21c = {{5, 5}, {30, 30}};
    w.rng.state = 12345;
    w.reindex();
  }
  rec::Gang& gang(ObjId g = 0) { return *w.obj_mut(g).data.get<Class::Gang>(); }
  void hood(std::size_t i, std::uint8_t loyalty, std::uint8_t hostility, std::uint8_t fear) {
    auto& d = w.obj_mut(hoods[i]).data;
    d.part<rec::HoodBase>()->loyalty = loyalty;
    d.actor()->hostility[0] = hostility;
    d.actor()->fear[0] = fear;
  }
};

TEST(Succession, NoGangAndGangsThatSimplyEnd) {
  City c;
  EXPECT_FALSE(su::world_succession(c.w, 4));
  EXPECT_EQ(su::result_code(su::world_succession(c.w, 4)), 2);

  // Alone (no rival) a gang is never viable; broke it is reported.
  City alone(1);
  alone.gang().cash = static_cast<std::uint32_t>(-5);
  const auto o = su::world_succession(alone.w, 0);
  ASSERT_TRUE(o);
  EXPECT_FALSE(o->viable);
  EXPECT_EQ(o->released, 4u);
  EXPECT_EQ(o->draws, 0u);
  EXPECT_EQ(alone.gang().base.base.base.base.bits_24b, 2);
  ASSERT_EQ(alone.w.game.report.entries.size(), 1u);
  EXPECT_EQ(alone.w.game.report.entries[0].kind, 20u);
  EXPECT_TRUE(alone.w.gang_slots[0].tiles.tiles_1dc.empty());
  EXPECT_EQ(alone.w.gang_slots[0].gang, 0u);
  EXPECT_EQ(su::result_code(o), 1);

  // Two hoods: viable, but it ends after sorting its lists.
  City two(4, 2);
  const std::uint64_t before = two.w.rng.drawn;
  const auto t = su::world_succession(two.w, 0);
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->viable);
  EXPECT_TRUE(t->ended_for_want);
  EXPECT_EQ(t->hoods, 2u);
  EXPECT_EQ(t->free_slots, 3u);  // slots 2, 3 and its own
  EXPECT_EQ(t->draws, two.w.rng.drawn - before);
  EXPECT_GT(t->draws, 0u);
  EXPECT_TRUE(two.w.gang_slots[0].tiles.tiles_1dc.empty());
}

TEST(Succession, ViabilityAgainstTheRivals) {
  struct Case {
    std::uint32_t cash, rival_cash;
    bool viable;
  };
  for (const Case& k : {Case{2000, 2000, true}, Case{1999, 0, false}, Case{2000, 2001, false}}) {
    City c;
    c.gang().cash = k.cash;
    c.gang(1).cash = k.rival_cash;
    const auto o = su::world_succession(c.w, 0);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->viable, k.viable) << k.cash << " " << k.rival_cash;
  }
}

TEST(Succession, BreakawayGangsShareTheGang) {
  for (const bool qz9 : {false, true}) {
    City c;
    c.w.faults.set("QZ9", qz9);
    c.hood(0, 193, 0, 0);    // loyal: released
    c.hood(1, 192, 100, 35);  // 65 over: the second group
    c.hood(2, 100, 100, 36);
    c.hood(3, 100, 0, 0);
    for (int i = 0; i < 3; ++i) c.w.add_object(Class::Car, ObjData(Car{}), Owner{0, "vehicles"});
    const auto o = su::world_succession(c.w, 0);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->first_created);
    EXPECT_TRUE(o->second_created);
    EXPECT_EQ(o->loyal_released, 1u);
    EXPECT_EQ(o->first_size, 2u);
    EXPECT_EQ(o->second_size, 1u);
    // Slot 2 is the first free one; without the fix it is shifted to 3.
    const std::uint32_t slot2 = qz9 ? 2u : 3u;
    const ObjId first = c.w.gang_slots[0].gang, second = c.w.gang_slots[slot2].gang;
    EXPECT_NE(first, 0u);
    EXPECT_EQ(c.gang(first).gang_index, 0);
    EXPECT_EQ(c.gang(second).gang_index, slot2);
    EXPECT_NE(c.w.gang_slots[qz9 ? 3 : 2].gang, second);
    // The second gang's headquarters is held for the first gang (mode 1).
    const auto hq = c.w.gang_slots[slot2].tiles.tiles_1fc;
    ASSERT_EQ(hq.size(), 1u);
    EXPECT_EQ(sim::map::tile_controller::controller_of(c.w, 0, hq[0].x % 5u + 5u * (hq[0].y % 5u)), first);
    // The first gang keeps one hood of four (its leader left): 25 %.
    EXPECT_EQ(c.gang(first).cash, 2500u);
    EXPECT_EQ(c.gang(first).stock_weapon9, 1u);
    // The second, with no hood left, takes nothing.
    EXPECT_EQ(c.gang(second).cash, 0u);
    EXPECT_EQ(c.w.gang_slots[0].tiles.tiles_1dc, (std::vector<Tile>{{0, 1}}));
    EXPECT_EQ(c.w.gang_slots[0].tiles.tiles_1fc.size(), 1u);  // its headquarters
    EXPECT_EQ(c.w.obj(first).child_list("vehicles").size(), 0u);  // 25 % of 3 cars is none
    EXPECT_EQ(c.gang(0).base.base.base.base.bits_24b, 3);
    ASSERT_FALSE(c.w.game.report.entries.empty());
    EXPECT_EQ(c.w.game.report.entries.back().kind, 19u);
    EXPECT_EQ(o->draws, static_cast<std::uint32_t>(c.w.rng.drawn));
  }
}

TEST(Succession, TheSameInTwoRuns) {
  std::uint32_t state[2];
  for (int run = 0; run < 2; ++run) {
    City c(4, 4);
    for (std::size_t i = 0; i < 4; ++i) c.hood(i, 100, 0, 0);
    for (int i = 0; i < 8; ++i) c.w.add_object(Class::Car, ObjData(Car{}), Owner{0, "vehicles"});
    const auto o = su::world_succession(c.w, 0);
    ASSERT_TRUE(o);
    // Three of the four hoods stay with the new gang: 75 %, 6 of 8 cars.
    EXPECT_EQ(o->first_vehicles, 6u);
    EXPECT_EQ(c.w.obj(c.w.gang_slots[0].gang).child_list("vehicles").size(), 6u);
    EXPECT_EQ(c.gang(c.w.gang_slots[0].gang).cash, 7500u);
    state[run] = c.w.rng.state;
  }
  EXPECT_EQ(state[0], state[1]);
}

TEST(Succession, DrawCountIsBounded) {
  sim::core::rng::GameRng r{77};
  EXPECT_EQ(su::draw_count(77, 77), 0u);
  for (int i = 0; i < 3; ++i) r.next();
  EXPECT_EQ(su::draw_count(77, r.state), 3u);
  // The state one step before 77 comes last of the full period: the bound.
  const std::uint32_t back = (77u - sim::core::rng::ADD) * 0xB9B33155u;
  EXPECT_EQ(su::draw_count(77, back), 10'000'000u);
}

TEST(Succession, SharesOfTilesAndFreeBlocks) {
  World w = city_fx::city_of(4, 1);
  const std::uint32_t kinds[] = {6, 9, 55, 56};
  for (std::size_t i = 0; i < 4; ++i) w.game.city.blocks.get_mut(i)->block_type = kinds[i];
  EXPECT_EQ(su::free_blocks(w.game.city.blocks), 2u);
  w.game.city.blocks.get_mut(1)->presence[3] = 1;
  EXPECT_EQ(su::free_blocks(w.game.city.blocks), 1u);
  w.add_object(Class::Gang, ObjData(rules_fx::gang_record(0, 4, 1)));
  w.gang_slots.resize(1);
  const std::vector<std::pair<Tile, bool>> pairs = {{{1, 1}, true}, {{0xFFFF, 0}, true}, {{20, 0}, false}};
  su::share_tiles(w, pairs, 0);
  EXPECT_EQ(sim::map::tile_controller::owner_of(w, 0, 6), std::optional<ObjId>{0});
  su::Money m;
  m.v = {1, 2, 3, 4, 5, 6, -7};
  su::set_money(w, 0, m);
  EXPECT_EQ(su::money_of(w, 0), m);
}

// A dead boss on the street city: a breakaway gang takes slot 0 with its
// share, the old gang keeps the rest until it is retired, and two runs
// draw alike.
TEST(Succession, DeadBossOnTheStreetCity) {
  std::uint32_t state[2] = {};
  su::Ended ended[2];
  for (int run = 0; run < 2; ++run) {
    auto save = synth::make_city({synth::CityLevel::Street, synth::CitySize::S40x32});
    ASSERT_TRUE(save);
    auto built = sim::lifecycle::from_save(std::move(*save), {});
    ASSERT_TRUE(built);
    World w = std::move(*built);
    const ObjId old = w.gang_slots[0].gang;
    w.obj_mut(old).data.actor()->bits_24b = 1;
    const auto cash = static_cast<std::int32_t>(w.obj(old).data.get<Class::Gang>()->cash);
    const std::uint64_t before = w.rng.drawn;
    const auto o = su::world_succession(w, 0);
    ASSERT_TRUE(o);
    ASSERT_TRUE(o->viable);
    ASSERT_TRUE(o->first_created);
    const ObjId heir = w.gang_slots[0].gang;
    EXPECT_NE(heir, old);
    // No second gang (no slot is out); the heir's share and what the old
    // gang kept make up the cash.
    EXPECT_FALSE(o->second_created);
    const auto heir_cash = static_cast<std::int32_t>(w.obj(heir).data.get<Class::Gang>()->cash);
    EXPECT_GT(heir_cash, 0);
    EXPECT_EQ(heir_cash + static_cast<std::int32_t>(w.obj(old).data.get<Class::Gang>()->cash), cash);
    EXPECT_EQ(w.obj(old).data.actor()->bits_24b, 3);
    EXPECT_EQ(o->draws, w.rng.drawn - before);
    state[run] = w.rng.state;
    ended[run] = *o;
  }
  EXPECT_EQ(state[0], state[1]);
  EXPECT_EQ(ended[0], ended[1]);
}

}  // namespace
