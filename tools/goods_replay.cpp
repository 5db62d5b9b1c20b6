// Runs the goods ledger's weekly steps on small hand-made cities and prints
// the stocks and ledger counters they end with, one line per case, for a
// check against a model of its own (tests/e2e/goods_replay.py).
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "sim/economy/goods_ledger.hpp"
#include "sim/economy/rules.hpp"
#include "sim/world/world.hpp"

namespace {

namespace gl = sim::economy::goods_ledger;
namespace city = formats::save::city;
using sim::world::World;

constexpr std::uint8_t LIQUOR_SOURCE = 8, SPEAKEASY = 12;

// One block; illegal types 8 and 12 hold liquor, legal type 1 is the store
// type of size 1; object 0 controls every business.
struct City {
  World w;
  City() {
    std::vector<city::Block> blocks(1);
    w.game.city.width = 1;
    w.game.city.height = 1;
    w.game.city.blocks = city::Blocks(std::move(blocks));
    sim::world::object::ObjData d;
    d.variant().emplace<static_cast<std::size_t>(sim::world::object::Class::Actor)>();
    d.entity()->kind = 15;
    sim::world::object::Object o;
    o.cls = sim::world::object::Class::Actor;
    o.data = std::move(d);
    w.objects = sim::world::object_store::ObjectStore({std::move(o)});
    w.game.economy.illegal[LIQUOR_SOURCE].raw_00[14] = 10;
    w.game.economy.illegal[LIQUOR_SOURCE].raw_23 = {1, 0, 0, 0, 1};
    w.game.economy.illegal[SPEAKEASY].raw_00[14] = 1;
    w.game.economy.illegal[SPEAKEASY].raw_23 = {1, 0, 0, 0, 1};
    w.game.economy.businesses.resize(2);
    w.game.economy.businesses[1].raw_07[16] = 1;
    w.game.economy.word_a = 1;
    w.gang_slots.resize(1);
    w.gang_slots[0].stats.assign(26, 0);
  }
  city::Tile& put(std::uint32_t t, std::uint8_t kind) {
    auto& tile = w.game.city.blocks.get_mut(0)->tiles[t];
    tile.kind = kind;
    w.tile_links.push_link(sim::world::TileLink{0, static_cast<std::uint8_t>(t),
                                                sim::world::object::Ref(sim::world::object::To{0}), {}});
    return tile;
  }
  static formats::save::refs::TilePos pos(std::uint32_t t) {
    return {static_cast<std::uint16_t>(t % 5), static_cast<std::uint16_t>(t / 5)};
  }
  void illegal(std::uint32_t t, std::uint8_t type, std::uint16_t liquor) {
    city::body::Kind2 b;
    b.k2.business = type;
    b.k2.w_62[3] = liquor;
    b.building.bits_38_b = 0x100;
    put(t, 2).body = b;
    w.gang_slots[0].tiles.tiles_1fc.push_back(pos(t));
  }
  void store(std::uint32_t t, std::uint16_t liquor) {
    city::body::Kind6 b;
    b.stocks[0] = liquor;
    b.building.bits_38_b = 0x100;
    put(t, 6).body = b;
    w.gang_slots[0].tiles.tiles_23c.push_back(pos(t));
  }
  // "name t0=... t1=... s0=..." : liquor stocks of the listed tiles, the
  // shipped stock of tile 0 and the ledger counters asked for.
  void print(const std::string& name, std::vector<std::uint32_t> tiles, std::vector<std::size_t> slots) const {
    std::string line = name;
    for (std::uint32_t t : tiles) {
      const auto& body = w.game.city.blocks[0].tiles[t].body;
      if (const auto* k = std::get_if<city::body::Kind2>(&body)) {
        line += base::cat(" t", t, "=", k->k2.w_62[3]);
        if (t == 0) line += base::cat(" shipped=", k->k2.w_62[6]);
      } else if (const auto* s = std::get_if<city::body::Kind6>(&body)) {
        line += base::cat(" t", t, "=", s->stocks[0]);
      }
    }
    for (std::size_t s : slots) line += base::cat(" s", s, "=", static_cast<std::int32_t>(w.gang_slots[0].stats[s]));
    line += base::cat(" loads=");
    for (const auto& d : w.gang_slots[0].deliveries) line += base::cat(d.amount, ",");
    std::puts(line.c_str());
  }
};

// Goods week storage: waiting crates (slot 8, slot 17), speakeasies' liquor
// (each of size 10 crates) and an optional store's liquor.
void storage(const std::string& name, std::int32_t s8, std::int32_t s17, std::vector<std::uint16_t> speakeasies,
             int store_liquor) {
  City c;
  std::vector<std::uint32_t> tiles;
  for (std::uint16_t l : speakeasies) {
    c.illegal(static_cast<std::uint32_t>(tiles.size()), SPEAKEASY, l);
    tiles.push_back(static_cast<std::uint32_t>(tiles.size()));
  }
  if (store_liquor >= 0) {
    c.store(10, static_cast<std::uint16_t>(store_liquor));
    tiles.push_back(10);
  }
  c.w.gang_slots[0].stats[8] = static_cast<std::uint32_t>(s8);
  c.w.gang_slots[0].stats[17] = static_cast<std::uint32_t>(s17);
  gl::goods_week_storage(c.w, 0);
  c.print("storage " + name, tiles, {8, 17});
}

// Recalculation: one liquor source on tile 0 and speakeasies after it.
void recalc(const std::string& name, std::uint16_t source, std::vector<std::uint16_t> speakeasies) {
  City c;
  c.illegal(0, LIQUOR_SOURCE, source);
  std::vector<std::uint32_t> tiles{0};
  for (std::uint16_t l : speakeasies) {
    const auto t = static_cast<std::uint32_t>(tiles.size());
    c.illegal(t, SPEAKEASY, l);
    tiles.push_back(t);
  }
  (void)gl::recalc(c.w, 0);
  c.print("recalc " + name, tiles, {0, 2});
}

}  // namespace

int main() {
  storage("a", 5, 0, {600, 400}, 0);
  storage("b", 2, 10, {0}, 500);
  storage("c", 2, 5, {0}, 700);
  storage("d", 3, 0, {}, 0);
  recalc("a", 250, {0});
  recalc("b", 500, {600, 400});
  recalc("c", 300, {600, 600});
  for (const auto& q : std::vector<std::array<std::int32_t, 3>>{{700, 0, 0}, {701, 50, 9}, {5501, 2300, 3101}, {0, 4701, 3900}})
    std::printf("income %d %d %d = %d\n", q[0], q[1], q[2], sim::economy::rules::sale_income(q[0], q[1], q[2]));
  return 0;
}
