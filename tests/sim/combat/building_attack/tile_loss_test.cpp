// The damage an attack puts on one tile and the loss it raises on the
// tile's business, by tile kind and class.
#include "sim/combat/building_attack/tile_loss.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "sim/ai/econ.hpp"
#include "sim/core/rng.hpp"
#include "sim/economy/net_worth.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/world_fx.hpp"
#include "sim/world/world.hpp"

namespace {

namespace ba = sim::combat::building_attack;
namespace city = formats::save::city;
namespace nw = sim::economy::net_worth;
using sim::core::rng::GameRng;
using sim::world::World;

constexpr std::uint32_t B = 4, T = 12;  // tile (7, 7)

int draws_between(GameRng before, const GameRng& after) {
  for (int n = 0; n < 8; ++n, before.next())
    if (before == after) return n;
  return -1;
}

struct Fx {
  World w = city_fx::city_of(3, 3);
  city::Tile& set(std::uint8_t kind, city::TileBody body) {
    auto& t = w.game.city.blocks.get_mut(B)->tiles[T];
    t.kind = kind;
    t.body = std::move(body);
    return t;
  }
};

const city::Building* building_of(const city::TileBody& b) {
  return std::visit([](const auto& v) -> const city::Building* {
    if constexpr (requires { v.building; }) return &v.building;
    else return nullptr;
  }, b);
}

TEST(Slot84, RuleByKindAndClass) {
  struct Case {
    const char* what;
    std::uint8_t kind, cls;
    city::TileBody body;
    std::uint8_t attack;
    std::uint8_t damage_kind, level;
    int draws;
    bool v44_set = false;
  };
  const Case cases[] = {
      {"a kind-1 tile takes the fire rule, no draw", 1, 0, city::body::Kind1{}, 1, 3, 4, 0},
      {"a kind-10 smash", 10, 0, city::body::Kind10{}, 3, 1, 2, 0},
      {"a part takes the fire rule", 3, 2, city::body::Kind3{}, 2, 2, 3, 0},
      {"a main tile: business rule and the loss draw", 3, 1, city::body::Kind3{}, 2, 2, 0, 2},
      {"an illegal business: business rule and the loss draw", 2, 0, city::body::Kind2{}, 1, 3, 0, 2},
      {"kind 6 without a gang controller: no draw", 6, 0, city::body::Kind6{}, 2, 2, 0, 1},
      {"kind 7 with v_44[0] set: fire rule", 7, 0, city::body::Kind7{}, 1, 3, 4, 0, true},
      {"kind 7 with v_44[0] clear: business rule, loss draw", 7, 0, city::body::Kind7{}, 3, 1, 0, 1},
      {"a kind-8 group: whole byte, level 1", 8, 3, city::body::Kind8{}, 1, 3, 1, 0},
      {"kind 7 on another body: nothing", 7, 0, city::body::Kind1{}, 1, 0, 0, 0},
      {"a street tile: nothing", 0, 4, city::body::Kind0{}, 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    Fx fx;
    auto& t = fx.set(c.kind, c.body);
    if (auto* k7 = std::get_if<city::body::Kind7>(&t.body); k7 && c.v44_set) k7->v_44[0] = 1;
    const GameRng before = fx.w.rng;
    ba::tile_loss(fx.w, B, T, c.kind, c.cls, c.attack, false, 0, false, 0);
    const auto* b = building_of(fx.w.game.city.blocks[B].tiles[T].body);
    if (c.damage_kind == 0) {
      EXPECT_TRUE(!b || b->bits_38_a == 0) << c.what;
    } else {
      ASSERT_TRUE(b) << c.what;
      EXPECT_EQ(b->bits_38_a & 7, c.damage_kind) << c.what;
      EXPECT_TRUE(c.level == 0 || b->works_weeks == c.level) << c.what << " level " << int(b->works_weeks);
      EXPECT_EQ(b->bits_38_b & 0x140, 0x40) << c.what;
    }
    EXPECT_EQ(draws_between(before, fx.w.rng), c.draws) << c.what;
  }
}

// A squad (object 0, skill bytes 7 and 9) holds the tile, and the tile's
// owner is named. Record 1 earns through an income divisor, so that the
// earning depends on the controller.
void squad_holds_the_tile(Fx& fx) {
  auto squad = world_fx::obj(sim::world::object::Class::Gangster);
  auto& skills = squad.data.get<sim::world::object::Class::Gangster>()->base.skills;
  skills[3] = 7, skills[9] = 9;
  const auto city = fx.w.game.city;
  fx.w = world_fx::world_of({squad});
  fx.w.game.city = city;
  fx.w.tile_links.push_link(sim::world::TileLink{B, T, sim::world::object::To{0}, sim::world::object::To{0}});
  auto& e = fx.w.game.economy;
  e.table_b.rows = {{100}};
  e.byte_a = 100;
  e.businesses.resize(2);
  e.businesses[1].capacity = 0x7FFFFFFF;
  e.businesses[1].held = 214748;
}

// The loss values: each body's field, price and factor, from the draws
// replayed on a copy of the generator. Skill 32, value class 0.
TEST(Slot84, LossRaisedByBody) {
  const auto spread = [](GameRng& r) { return static_cast<std::int64_t>(r.next() % 21 + 80); };
  {  // a legal main tile: its earning for the squad (skills only) * 6 / 5, factor 6 for fire
    Fx fx;
    squad_holds_the_tile(fx);
    auto& t = fx.set(3, city::body::Kind3{});
    std::get<city::body::Kind3>(t.body).k3.business = 1;
    std::get<city::body::Kind3>(t.body).k3.income_factor = 1;
    World copy = fx.w;
    nw::NetWorthParts parts;
    const auto earning = nw::legal_earning_value(copy, B, T, nw::Controller{1, 7, 9, false, 0}, parts);
    ASSERT_TRUE(earning);
    World plain = fx.w;
    EXPECT_NE(nw::legal_earning_value(plain, B, T, nw::Controller{}, parts), earning);  // the skills count
    GameRng r = fx.w.rng;
    (void)r.next();
    const std::int64_t v = std::int64_t{*earning} * 6 / 5 * 6 * 32 * spread(r) / 63000;
    ASSERT_GT(v, 0);
    ba::tile_loss(fx.w, B, T, 3, 1, 2, false, 0, false, 0);
    const auto& k3 = std::get<city::body::Kind3>(fx.w.game.city.blocks[B].tiles[T].body).k3;
    EXPECT_EQ(k3.works_cost, v);
  }
  {  // an illegal business: the set-up price of its type (8: from the land) at its own spot, factor 10 for a blast
    Fx fx;
    for (auto& b : fx.w.game.city.blocks.iter_mut()) b.land_value = 0;
    fx.w.game.city.blocks.get_mut(B)->land_value = 0xF3;  // level 15 at (7, 7): (15 + 15) * 1000 / 15 + 2000
    auto& t = fx.set(2, city::body::Kind2{});
    std::get<city::body::Kind2>(t.body).k2.business = 8;
    std::get<city::body::Kind2>(t.body).k2.works_cost = 7;
    GameRng r = fx.w.rng;
    (void)r.next();
    const std::int64_t v = std::int64_t{200} * 10 * 4000 * spread(r) / 63000;
    ba::tile_loss(fx.w, B, T, 2, 0, 1, true, 200, false, 0);
    EXPECT_EQ(std::get<city::body::Kind2>(fx.w.game.city.blocks[B].tiles[T].body).k2.works_cost, v);
  }
  {  // kind 6: the price from the block's level nibble (15: 4500), factor 1 for a smash
    Fx fx;
    fx.set(6, city::body::Kind6{});
    fx.w.game.city.blocks.get_mut(B)->land_value = 0xF3;
    GameRng r = fx.w.rng;
    const std::int64_t v = std::int64_t{32} * 1 * 4500 * spread(r) / 63000;
    ba::tile_loss(fx.w, B, T, 6, 0, 3, false, 0, false, 0);
    EXPECT_EQ(std::get<city::body::Kind6>(fx.w.game.city.blocks[B].tiles[T].body).works_cost, v);
  }
  {  // kind 7: the set-up price of an illegal business of type 0 at the spot, factor 3 for fire (the level
     // rule draws nothing); a loss already above the new value stays
    for (const std::uint32_t old : {0u, 1'000'000u}) {
      Fx fx;
      fx.w.game.city.blocks.get_mut(B)->land_value = 0xF3;
      auto& t = fx.set(7, city::body::Kind7{});
      std::get<city::body::Kind7>(t.body).v_44[2] = old;
      const std::int64_t price = sim::ai::econ::setup_price(fx.w, 7, 7, 2, 0).value_or(0);
      ASSERT_GT(price, 0);
      GameRng r = fx.w.rng;
      const std::int64_t v = std::int64_t{32} * 3 * price * spread(r) / 63000;
      ba::tile_loss(fx.w, B, T, 7, 0, 2, false, 0, false, 0);
      EXPECT_EQ(std::get<city::body::Kind7>(fx.w.game.city.blocks[B].tiles[T].body).v_44[2],
                std::max<std::int64_t>(old, v)) << old;
    }
  }
}

TEST(Slot84, BusinessLevelStopsAtClassCap) {
  Fx fx;
  fx.w.tables.economics.businesses.resize(4);
  fx.w.tables.economics.businesses[3].group = 1;
  auto& t = fx.set(2, city::body::Kind2{});
  std::get<city::body::Kind2>(t.body).k2.business = 3;
  std::get<city::body::Kind2>(t.body).building.works_weeks = 4;
  ba::tile_loss(fx.w, B, T, 2, 0, 1, true, 255, false, 0);  // class 1: cap 5
  EXPECT_EQ(std::get<city::body::Kind2>(fx.w.game.city.blocks[B].tiles[T].body).building.works_weeks, 5);
}

// A gang object holding the tile makes the fixed amounts drawn.
TEST(Slot84, GangObjectControllerDraws) {
  struct Case {
    std::uint8_t kind;
    city::TileBody body;
    int draws;
  };
  for (const auto& c : {Case{1, city::body::Kind1{}, 1}, Case{6, city::body::Kind6{}, 2}}) {
    auto boss = world_fx::obj(sim::world::object::Class::Gang, 78);
    boss.data.entity()->kind = 0x1E;
    Fx fx;
    const auto city = fx.w.game.city;
    fx.w = world_fx::world_of({boss});
    fx.w.game.city = city;
    fx.set(c.kind, c.body);
    const GameRng before = fx.w.rng;
    ba::tile_loss(fx.w, B, T, c.kind, 0, 2, false, 0, true, 0);
    EXPECT_EQ(draws_between(before, fx.w.rng), c.draws) << int(c.kind);
    const GameRng same = fx.w.rng;
    ba::tile_loss(fx.w, B, T, c.kind, 0, 2, false, 0, false, 0);
    EXPECT_EQ(draws_between(same, fx.w.rng), c.draws - 1) << int(c.kind);
  }
}

// The value class is the record class holding the tile's business type:
// its row of the data tables for kinds 2 and 4, its economy record for
// kinds 3, 5 and 9, the first record of classes 3 and 5 for kinds 6 and 7.
TEST(Slot84, ValueClassIsTheRecordClassOfTheBusinessType) {
  Fx fx;
  auto& eco = fx.w.game.economy;
  eco.businesses.resize(12);
  // classes 0..7 start at 0, 2, 4, 6, 7, 8, 10, 11; class 2 is empty
  const std::uint32_t starts[8] = {0, 2, 4, 6, 7, 8, 10, 11}, sizes[8] = {2, 2, 0, 1, 1, 2, 1, 1};
  for (std::size_t c = 0; c < 8; ++c) eco.group_starts[c] = starts[c], eco.group_sizes[c] = sizes[c];
  auto& rows = fx.w.tables.economics.businesses;
  rows.resize(4);
  rows[3].group = 6;
  struct Case {
    const char* what;
    city::TileBody body;
    std::uint8_t type;
    std::uint8_t cls;
  };
  const auto k3 = [](auto body, std::uint8_t t) {
    body.k3.business = t;
    return city::TileBody{body};
  };
  const auto k2 = [](auto body, std::uint8_t t) {
    body.k2.business = t;
    return city::TileBody{body};
  };
  const Case cases[] = {
      {"kind 3, class 1", k3(city::body::Kind3{}, 3), 0, 1},
      {"kind 5, class 5", k3(city::body::Kind5{}, 9), 0, 5},
      {"kind 9, class 7", k3(city::body::Kind9{}, 11), 0, 7},
      {"kind 3 past the records", k3(city::body::Kind3{}, 12), 0, 0},
      {"kind 3 in an empty class's place", k3(city::body::Kind3{}, 4), 0, 0},
      {"kind 2: its table row's group", k2(city::body::Kind2{}, 3), 0, 6},
      {"kind 4 past the table rows", k2(city::body::Kind4{}, 4), 0, 0},
      {"kind 6", city::body::Kind6{}, 0, 3},
      {"kind 7", city::body::Kind7{}, 0, 5},
      {"kind 1", city::body::Kind1{}, 0, 0},
  };
  for (const auto& c : cases) {
    fx.set(1, c.body);
    EXPECT_EQ(ba::value_class(fx.w, B, T), c.cls) << c.what;
  }
  EXPECT_EQ(ba::value_class(fx.w, 99, T), 0);
}

}  // namespace
