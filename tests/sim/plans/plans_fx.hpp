#pragma once
// The plans' small world: a 4 by 4-block city whose blocks are ringed by
// streets, one gang with two lieutenants, a handful of hoods, a car and a
// rival, and a short crime table; plus the draws a call makes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/save/city.hpp"
#include "sim/plans/checks.hpp"
#include "sim/plans/model.hpp"
#include "sim/plans/store.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/world.hpp"

namespace plans_fx {

namespace city = formats::save::city;
namespace o = formats::save::objects;
namespace p = formats::save::objects::person;
using sim::world::Pos;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjData;
using sim::world::object::ObjId;
using sim::world::object::Owner;

inline constexpr std::uint8_t STREET_KIND = 16;

inline city::Tile tile_of(std::uint8_t kind, std::uint16_t x, std::uint16_t y) {
  city::Tile t;
  t.kind = kind;
  t.a = kind == 3 || kind == 9 ? -1 : 0;
  t.body = *city::body_for(kind, t.a, 0);
  t.base.own_x = x;
  t.base.own_y = y;
  if (auto* s = std::get_if<city::body::Kind0>(&t.body)) {
    s->street_kind = STREET_KIND;
    s->b_28 = 1;
  }
  return t;
}

// The saved tile at (x, y), for change.
inline city::Tile& tile(World& w, std::uint32_t x, std::uint32_t y) {
  return w.game.city.blocks.get_mut(y / 5 * w.game.city.width + x / 5)->tiles[y % 5 * 5 + x % 5];
}

// A city of w by h blocks: streets on every block's edge rows and columns,
// houses (kind 1) inside; the street kind has pavement in its first quarter
// only (offsets below 48), so that a street search that ends at a tile's
// centre moves onto it with two draws.
inline World city_of(std::uint32_t w, std::uint32_t h) {
  World world;
  world.game.city.width = w;
  world.game.city.height = h;
  std::vector<city::Block> blocks(std::size_t{w} * h);
  for (std::uint32_t b = 0; b < w * h; ++b)
    for (std::uint32_t k = 0; k < 25; ++k) {
      const auto x = static_cast<std::uint16_t>(b % w * 5 + k % 5), y = static_cast<std::uint16_t>(b / w * 5 + k / 5);
      const bool edge = x % 5 == 0 || x % 5 == 4 || y % 5 == 0 || y % 5 == 4;
      blocks[b].tiles[k] = tile_of(edge ? 0 : 1, x, y);
    }
  world.game.city.blocks = city::Blocks(std::move(blocks));
  world.game.chunk11.raw[STREET_KIND * 4] = 1;
  return world;
}

// The crime table: base time (value1) and default men (manpower) of types 0 to 29.
inline std::vector<formats::tables::crime::CrimeType> crime_table() {
  std::vector<formats::tables::crime::CrimeType> rows(30);
  for (std::size_t t = 0; t < rows.size(); ++t) {
    rows[t].value1 = static_cast<std::int32_t>(100 * t);
    rows[t].manpower = static_cast<std::int32_t>(1 + t % 3);
  }
  return rows;
}

struct Ids {
  ObjId gang = 0, lt_a = 0, lt_b = 0;
  std::vector<ObjId> hoods;  // 0, 1 with A; 2 with B; 3 in the gang's pool
  ObjId car = 0;             // A's
  ObjId rival = 0;           // a person of no gang, at (13, 2)
};

inline p::Hood hood_at(std::uint32_t gid, std::int16_t x, std::int16_t y) {
  p::Hood h;
  h.base.base.base.base.game_id = gid;
  h.base.base.base.base.base.pos = o::Pos{x, y, 48, 48};
  h.base.base.base.base.base.kind = 29;
  return h;
}

// The small world: gang (cash 1000, home (7, 7)) with lieutenants A and B,
// on a city of 4 by 4 blocks unless told otherwise.
inline World world(Ids* ids = nullptr, std::uint32_t blocks_w = 4, std::uint32_t blocks_h = 4) {
  World w = city_of(blocks_w, blocks_h);
  w.tables.crime_types = crime_table();
  w.rng.state = 12345;
  Ids i;
  p::Gang g;
  g.gang_index = 0;
  g.cash = 1000;
  g.stock_explosives = 5;
  g.pos_2d0 = o::Pos{7, 7, 48, 48};
  g.base.base.base.base.game_id = 400;
  i.gang = w.add_object(Class::Gang, ObjData(g));
  sim::world::GangSlot slot;
  slot.gang = i.gang;
  w.gang_slots.push_back(slot);
  auto lieutenant = [&](std::uint32_t gid, std::int16_t x, std::int16_t y) {
    p::Type1F l;
    l.base.base = hood_at(gid, x, y);
    l.base.base.base.base.base.base.base.kind = 31;
    l.stock_explosives = 2;
    l.stock_weapon10 = 1;
    return w.add_object(Class::Lieutenant, ObjData(l), Owner{i.gang, "t1f_a"});
  };
  i.lt_a = lieutenant(501, 7, 7);
  i.lt_b = lieutenant(502, 12, 7);
  i.hoods.push_back(w.add_object(Class::Hood, ObjData(hood_at(601, 7, 8)), Owner{i.lt_a, "hoods_a"}));
  i.hoods.push_back(w.add_object(Class::Hood, ObjData(hood_at(602, 8, 8)), Owner{i.lt_a, "hoods_a"}));
  i.hoods.push_back(w.add_object(Class::Hood, ObjData(hood_at(603, 12, 8)), Owner{i.lt_b, "hoods_a"}));
  i.hoods.push_back(w.add_object(Class::Hood, ObjData(hood_at(604, 9, 9)), Owner{i.gang, "hoods_a"}));
  o::vehicle::Car car;
  car.base.course[7] = 701;
  i.car = w.add_object(Class::Car, ObjData(car), Owner{i.lt_a, "vehicles"});
  i.rival = w.add_object(Class::Hood, ObjData(hood_at(801, 13, 2)));
  if (ids) *ids = i;
  return w;
}

// The number of draws between two generator states (at most `limit`), -1 beyond.
inline int draws_between(sim::core::rng::GameRng before, const sim::core::rng::GameRng& after, int limit = 100000) {
  for (int n = 0; n <= limit; ++n) {
    if (before.state == after.state) return n;
    before.next();
  }
  return -1;
}

// The generator `n` draws on.
inline std::uint32_t after_draws(std::uint32_t state, int n) {
  sim::core::rng::GameRng r{state};
  for (int k = 0; k < n; ++k) r.next();
  return r.state;
}

// The lieutenant's plan links as "name@index->object", in link order.
inline std::vector<std::string> plan_links(const World& w, ObjId lt) {
  std::vector<std::string> out;
  for (const auto& l : w.obj(lt).links)
    if (l.field.rfind("plans_", 0) == 0 || l.field.rfind("slots.", 0) == 0)
      out.push_back(std::string(l.field) + "@" + std::to_string(l.at[0]) + "->" +
                    (l.target.to() ? std::to_string(*l.target.to()) : std::string("-")));
  return out;
}

// An order card of the crime type at a target tile.
inline sim::plans::store::OrderCard card(std::uint8_t kind, std::int16_t x = -1, std::int16_t y = -1,
                                         std::uint8_t men = 1) {
  sim::plans::store::OrderCard c;
  c.kind = kind;
  c.men = men;
  c.target_pos = Pos::at(x, y, 48, 48);
  return c;
}

// The small world and a check environment over it, made on first use (so
// that a test may change the world's tables first).
struct Checking {
  World w = world();
  std::uint16_t serial = 0;
  std::optional<sim::plans::checks::CheckEnv> ce;
  const sim::plans::Env& env() {
    if (!ce) ce.emplace(w, serial);
    return ce->env();
  }
};

}  // namespace plans_fx
