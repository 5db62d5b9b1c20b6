/*
 * Keeps the weekly goods books of a gang slot and moves liquor, stolen goods and counterfeit money
 * between its businesses and stores. Query functions turn the stocks of a tile into rooms and
 * offers, counted in units or in crates of 100 units. goods_week_storage books the slot's pending
 * counters into those stocks, while recalc refills the ledger counters, matches sources with
 * destinations and ends with dispatch, which puts the delivery vehicles on the week map. Both work
 * through the slot's stats, the tile lists from lists_of and the stocks in the city blocks.
 * ledger_step zeroes the stats that goods_week_storage reads, so pending goods have to be stored
 * before it runs.
 */
#include "sim/economy/goods_ledger.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <functional>
#include <variant>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "formats/save/refs_report.hpp"
#include "sim/core/traces.hpp"
#include "sim/core/trig.hpp"
#include "sim/economy/goods_delivery.hpp"
#include "sim/vehicles/vehicle/flag_bytes.hpp"
#include "sim/vehicles/vehicle_leave/week_map.hpp"
#include "sim/vehicles/vehicle_route/park.hpp"
#include "sim/vehicles/vehicle_start.hpp"
#include "sim/vehicles/vehicle_week.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::economy::goods_ledger {

namespace {

namespace city = formats::save::city;
using world::World;

// The controller kind that makes qualifies refuse a tile. It is compared with an entity's own kind
// or, for other objects, with the CLASS_KIND entry of their class; class 24 maps to 30.
constexpr std::uint8_t GANG_KIND = 30;
// The played game's entity kind of each object class.
constexpr std::array<std::uint8_t, 32> CLASS_KIND = {0,  7,  0,  0,  8,  9,  10, 11, 12, 13, 15, 16, 17, 18, 19, 20,
                                                     21, 22, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 0};

// Units to crates, with a started crate counted whole: 0 gives 0, 1 gives 1, 100 gives 1 and 101
// gives 2. Used where goods take up space.
std::int32_t up(std::uint32_t n) { return static_cast<std::int32_t>((n + 99) / 100); }
// Units to full crates: 199 gives 1. Used for what can be loaded, so a rest below 100 units stays
// behind.
std::int32_t down(std::uint32_t n) { return static_cast<std::int32_t>(n / 100); }

// Null for a missing block as well as for a tile index past the block, so the helpers built on it
// need no range check of their own.
const city::Tile* tile_at(const World& w, std::size_t block, std::size_t tile) {
  const city::Block* b = w.game.city.blocks.get(block);
  return b && tile < city::TILES_PER_BLOCK ? &b->tiles[tile] : nullptr;
}

// Two body variants carry the same k2 record, so callers need not tell them apart. Null for a null
// tile or any other body, which lets it be chained directly onto tile_at.
const city::Kind2* illegal_of(const city::Tile* t) {
  if (!t) return nullptr;
  if (const auto* b = std::get_if<city::body::Kind2>(&t->body)) return &b->k2;
  if (const auto* b = std::get_if<city::body::Kind4>(&t->body)) return &b->k2;
  return nullptr;
}
// Casting the const away is sound here because the tile passed in is itself mutable; the variant
// tests stay in one place.
city::Kind2* illegal_of(city::Tile* t) { return const_cast<city::Kind2*>(illegal_of(static_cast<const city::Tile*>(t))); }

// The counterpart of illegal_of for the three body variants that carry a k3 record, with the same
// null rules.
const city::Kind3* legal_of(const city::Tile* t) {
  if (!t) return nullptr;
  if (const auto* b = std::get_if<city::body::Kind3>(&t->body)) return &b->k3;
  if (const auto* b = std::get_if<city::body::Kind5>(&t->body)) return &b->k3;
  if (const auto* b = std::get_if<city::body::Kind9>(&t->body)) return &b->k3;
  return nullptr;
}
city::Kind3* legal_of(city::Tile* t) { return const_cast<city::Kind3*>(legal_of(static_cast<const city::Tile*>(t))); }

// The storage size of an illegal business type, one byte of its row. An unknown type has size 0.
// One step of size is worth 10 crates of liquor and stolen goods together, or 1 crate of
// counterfeit money.
std::int32_t illegal_cap(const World& w, std::size_t type) {
  const auto& illegal = w.game.economy.illegal;
  return type < illegal.size() ? illegal[type].raw_00[14] : 0;
}
// The same size for a legal business type, from a different byte of a different row; 0 for an
// unknown type.
std::int32_t legal_cap(const World& w, std::size_t type) {
  const auto& legal = w.game.economy.businesses;
  return type < legal.size() ? legal[type].raw_07[16] : 0;
}

const city::body::Kind6* store_of(const city::Tile* t) { return t ? std::get_if<city::body::Kind6>(&t->body) : nullptr; }

// The storage size of the store business type.
std::int32_t store_cap(const World& w) {
  // A store tile has no business type of its own to look up, so the size comes from the type that
  // the economy data names for it.
  return legal_cap(w, world::game_fields::house_business(w.game.economy));
}

// The block marked changed and its tile, for change.
city::Tile& marked(World& w, std::size_t block, std::size_t tile) { return *w.game.city.blocks.tile_mut(block, tile); }

}  // namespace

// A counter past the end of a short ledger reads as 0, while put to the same index leaves a note
// and drops the value.
std::uint32_t get(const world::GangSlot& slot, std::size_t i) { return i < slot.stats.size() ? slot.stats[i] : 0; }

void put(world::GangSlot& slot, std::size_t i, std::uint32_t value, std::vector<std::string>& notes) {
  if (i < slot.stats.size()) {
    slot.stats[i] = value;
    return;
  }
  notes.push_back(base::cat("goods: ledger of ", slot.stats.size(), " counters"));
}

// Flags 0, 1 and 2 tell whether the type handles liquor, stolen goods and counterfeit money. The
// room functions for illegal businesses also require flag 4. An unknown type or flag index counts
// as not set.
bool illegal_flag(const world::World& w, std::size_t type, std::size_t k) {
  const auto& illegal = w.game.economy.illegal;
  return type < illegal.size() && k < illegal[type].raw_23.size() && illegal[type].raw_23[k] != 0;
}

// The legal types use the same goods indexes 0 to 2, but no function here asks for a flag 4 on
// them.
bool legal_flag(const world::World& w, std::size_t type, std::size_t k) {
  const auto& legal = w.game.economy.businesses;
  return type < legal.size() && k < legal[type].raw_41.size() && legal[type].raw_41[k] != 0;
}

// None when the tile has no link, the link names no object, the id is out of range or the object
// is dead. qualifies treats all of these as an uncontrolled tile.
std::optional<std::uint8_t> controller_kind(const World& w, std::size_t block, std::size_t tile) {
  const world::TileLink* link = w.tile_links.find(block, tile);
  if (!link) return std::nullopt;
  const auto id = link->controller.to();
  if (!id || *id >= w.objects.size() || w.is_dead(*id)) return std::nullopt;
  const auto& o = w.obj(*id);
  // An entity reports its own kind; any other object gets the kind of its class. The modulo below
  // keeps the table index in range.
  if (const auto* e = o.data.entity()) return e->kind;
  return CLASS_KIND[static_cast<std::size_t>(o.cls) % CLASS_KIND.size()];
}

// The gate for every pass and every ledger sum: the tile needs a building with bit 0x100 set in
// bits_38_b and the low three bits of bits_38_a clear, and a live controller whose kind is not
// GANG_KIND.
bool qualifies(const World& w, std::size_t block, std::size_t tile) {
  const city::Tile* t = tile_at(w, block, tile);
  if (!t) return false;
  const city::Building* b = std::visit(
      [](const auto& body) -> const city::Building* {
        // Tests at compile time whether the body variant has a building. Variants without one
        // yield null, so their tiles never qualify.
        if constexpr (requires { body.building; })
          return &body.building;
        else
          return nullptr;
      },
      t->body);
  if (!b || !(b->bits_38_b & 0x100) || (b->bits_38_a & 7)) return false;
  const auto kind = controller_kind(w, block, tile);
  return kind && *kind != GANG_KIND;
}

// Room in units. Liquor shares the space and is charged by started crates: size 2 with 250 liquor
// and 120 stolen units leaves 2000 - 300 - 120 = 1580. Without flags 1 and 4 the room is 0. An
// overfull business gives a negative result, which first_want passes over.
std::int32_t k2_stolen_room(const World& w, std::size_t block, std::size_t tile) {
  const city::Kind2* k = illegal_of(tile_at(w, block, tile));
  if (!k || !illegal_flag(w, k->business, 1) || !illegal_flag(w, k->business, 4)) return 0;
  return illegal_cap(w, k->business) * 1000 - (illegal_flag(w, k->business, 0) ? 100 * up(k->w_62[3]) : 0) - k->w_62[4];
}

// Space in crates, with liquor and stolen goods each rounded up separately: size 2 with 250 liquor
// and 120 stolen units leaves 20 - 3 - 2 = 15.
std::int32_t k2_liquor_space(const World& w, std::size_t block, std::size_t tile) {
  const city::Kind2* k = illegal_of(tile_at(w, block, tile));
  if (!k || !illegal_flag(w, k->business, 0) || !illegal_flag(w, k->business, 4)) return 0;
  return illegal_cap(w, k->business) * 10 - up(k->w_62[3]) - (illegal_flag(w, k->business, 1) ? up(k->w_62[4]) : 0);
}

// The unit formula of k2_stolen_room on a k3 record, where flag 1 alone is enough to have room.
std::int32_t legal_stolen_room(const World& w, std::size_t block, std::size_t tile) {
  const city::Kind3* k = legal_of(tile_at(w, block, tile));
  if (!k || !legal_flag(w, k->business, 1)) return 0;
  return legal_cap(w, k->business) * 1000 - (legal_flag(w, k->business, 0) ? 100 * up(k->stocks[0]) : 0) - k->stocks[1];
}

// The same space in crates. Rounding each stock up on its own can cost a crate: size 1 with 150
// liquor and 30 stolen units leaves 10 - 2 - 1 = 7.
std::int32_t legal_stolen_space(const World& w, std::size_t block, std::size_t tile) {
  const city::Kind3* k = legal_of(tile_at(w, block, tile));
  if (!k || !legal_flag(w, k->business, 1)) return 0;
  return legal_cap(w, k->business) * 10 - (legal_flag(w, k->business, 0) ? up(k->stocks[0]) : 0) - up(k->stocks[1]);
}

// Liquor and stolen goods share a store's space, so this figure also serves the stolen goods pass
// of goods_week_storage.
std::int32_t store_liquor_space(const World& w, std::size_t block, std::size_t tile) {
  const auto* s = store_of(tile_at(w, block, tile));
  return s ? store_cap(w) * 10 - up(s->stocks[0]) - up(s->stocks[1]) : 0;
}

// Counterfeit money has its own space in a store, 1 crate for each step of size, and does not
// compete with the other two goods.
std::int32_t store_cf_space(const World& w, std::size_t block, std::size_t tile) {
  const auto* s = store_of(tile_at(w, block, tile));
  return s ? store_cap(w) - up(s->stocks[2]) : 0;
}

std::int32_t store_stolen(const World& w, std::size_t block, std::size_t tile) {
  const auto* s = store_of(tile_at(w, block, tile));
  return s ? s->stocks[1] : 0;
}

std::int32_t store_cf(const World& w, std::size_t block, std::size_t tile) {
  const auto* s = store_of(tile_at(w, block, tile));
  return s ? s->stocks[2] : 0;
}

// Full crates ready to load: 250 units give 2. A business without flag 0 offers nothing, whatever
// its stock field holds.
std::int32_t k2_liquor(const World& w, std::size_t block, std::size_t tile) {
  const city::Kind2* k = illegal_of(tile_at(w, block, tile));
  return k && illegal_flag(w, k->business, 0) ? down(k->w_62[3]) : 0;
}

// In units, for moves that go straight from stock to stock. k2_cf_crates gives the same stock in
// full crates, for loads that go by truck.
std::int32_t k2_cf(const World& w, std::size_t block, std::size_t tile) {
  const city::Kind2* k = illegal_of(tile_at(w, block, tile));
  return k && illegal_flag(w, k->business, 2) ? k->w_62[5] : 0;
}

std::int32_t k2_cf_crates(const World& w, std::size_t block, std::size_t tile) {
  const city::Kind2* k = illegal_of(tile_at(w, block, tile));
  return k && illegal_flag(w, k->business, 2) ? down(k->w_62[5]) : 0;
}

bool of_type(const World& w, std::size_t block, std::size_t tile, std::uint8_t type) {
  const city::Kind2* k = illegal_of(tile_at(w, block, tile));
  return k && k->business == type;
}

// None means there is no such tile. A tile without a k2 record still gives a result, with the
// first field false, type 0 and the index of its body variant.
std::optional<Kind2Type> kind2_type(const World& w, std::size_t block, std::size_t tile) {
  const city::Tile* t = tile_at(w, block, tile);
  if (!t) return std::nullopt;
  if (const city::Kind2* k = illegal_of(t)) return Kind2Type{true, k->business, t->body.index()};
  return Kind2Type{false, 0, t->body.index()};
}

// Turns a map position into a block and a tile within it, with 5 by 5 tiles to a block. In a city
// 10 blocks wide, column 7 and row 12 give block 10 * 2 + 1 = 21 and tile 5 * 2 + 2 = 12.
// Positions with bit 15 set or past the city edge give no place.
Place place_of(const World& w, const formats::save::refs::TilePos& p) {
  const std::size_t width = w.game.city.width, height = w.game.city.height;
  if ((p.x & 0x8000) || (p.y & 0x8000) || p.x >= 5 * width || p.y >= 5 * height) return std::nullopt;
  return std::pair{width * (p.y / 5u) + p.x / 5u, 5u * (p.y % 5u) + p.x % 5u};
}

// Positions without a place stay in the lists as empty entries, so an index still matches the
// slot's own list. Users must therefore test an entry before they read it.
Lists lists_of(const World& w, const world::GangSlot& slot) {
  auto places = [&](const std::vector<world::GangTiles::Tile>& list) {
    std::vector<Place> out;
    out.reserve(list.size());
    for (const auto& p : list) out.push_back(place_of(w, p));
    return out;
  };
  return Lists{places(slot.tiles.tiles_1fc), places(slot.tiles.tiles_1dc), places(slot.tiles.tiles_23c)};
}

// Takes units out of stock g and adds them to the shipped total in w_62[6], which reset_shipped
// clears at the start of a recalculation. Nothing happens when the business lacks the flag for g.
// Callers that load crates must pass 100 units for each crate.
void k2_take(World& w, std::size_t block, std::size_t tile, std::size_t g, std::int32_t amount) {
  const city::Kind2* k = illegal_of(tile_at(w, block, tile));
  if (!k || g > 4 || !illegal_flag(w, k->business, g)) return;
  // The tile is fetched for change only after the checks, so a refused call does not mark the
  // block as changed.
  city::Kind2& m = *illegal_of(&marked(w, block, tile));
  // Goods index 4 stands past the stocks: the flag is read, the stock is not there.
  if (g < 4) m.w_62[3 + g] = static_cast<std::uint16_t>(m.w_62[3 + g] - amount);
  m.w_62[6] = static_cast<std::uint16_t>(m.w_62[6] + amount);
}

// Adds units at once, without a check against the room; callers limit the amount with
// illegal_cf_room first. The shipped total is untouched.
void k2_add_cf(World& w, std::size_t block, std::size_t tile, std::int32_t amount) {
  const city::Kind2* k = illegal_of(tile_at(w, block, tile));
  if (!k || !illegal_flag(w, k->business, 2)) return;
  city::Kind2& m = *illegal_of(&marked(w, block, tile));
  m.w_62[5] = static_cast<std::uint16_t>(m.w_62[5] + amount);
}

// Adds units of goods g to a legal business that has the flag for it. As in k2_add_cf, the caller
// has to respect the room.
void legal_add(World& w, std::size_t block, std::size_t tile, std::size_t g, std::int32_t amount) {
  const city::Kind3* k = legal_of(tile_at(w, block, tile));
  if (!k || g > 2 || !legal_flag(w, k->business, g)) return;
  city::Kind3& m = *legal_of(&marked(w, block, tile));
  m.stocks[g] = static_cast<std::uint16_t>(m.stocks[g] + amount);
}

}  // namespace sim::economy::goods_ledger

// ---- goods week storage ----

namespace sim::economy::goods_ledger {

namespace {

// The illegal business types whose rooms count towards the demand for stolen goods and counterfeit
// money. Other types may still have room of their own, but it is left out of the sums.
constexpr std::array<std::uint8_t, 8> COUNTING_TYPES = {1, 4, 6, 7, 9, 11, 12, 14};
constexpr std::uint8_t SPEAKEASY = 12, LIQUOR_SOURCE = 8, CF_SOURCE = 2;
// Upper limit on how often one run_pass may stay on an entry after a delivery, so that the loop
// ends even if the entry keeps asking.
constexpr std::int32_t RELOOKS = 1000;

bool counting_type(std::uint8_t t) {
  for (const std::uint8_t c : COUNTING_TYPES)
    if (c == t) return true;
  return false;
}

bool illegal_exists(const World& w, std::size_t type) { return type < w.game.economy.illegal.size(); }

// Counterfeit room in units of an illegal business holding counterfeit money
// (flags 2 and 4) and of a legal one (flag 2); 0 for any other.
std::int32_t illegal_cf_room(const World& w, std::size_t b, std::size_t t) {
  const city::Kind2* k = illegal_of(tile_at(w, b, t));
  if (!k || !illegal_flag(w, k->business, 2) || !illegal_flag(w, k->business, 4)) return 0;
  // Counterfeit room is 100 units for each step of size: size 3 holding 120 units leaves 180.
  return illegal_cap(w, k->business) * 100 - k->w_62[5];
}
std::int32_t legal_cf_room(const World& w, std::size_t b, std::size_t t) {
  const city::Kind3* k = legal_of(tile_at(w, b, t));
  if (!k || !legal_flag(w, k->business, 2)) return 0;
  return legal_cap(w, k->business) * 100 - k->stocks[2];
}
// The rooms that businesses of the counting types add to the demand.
std::int32_t counting_stolen_room(const World& w, std::size_t b, std::size_t t) {
  const city::Kind2* k = illegal_of(tile_at(w, b, t));
  return k && counting_type(k->business) ? k2_stolen_room(w, b, t) : 0;
}
std::int32_t counting_cf_room(const World& w, std::size_t b, std::size_t t) {
  const city::Kind2* k = illegal_of(tile_at(w, b, t));
  return k && counting_type(k->business) ? illegal_cf_room(w, b, t) : 0;
}
std::int32_t speakeasy_space(const World& w, std::size_t b, std::size_t t) {
  return of_type(w, b, t, SPEAKEASY) ? k2_liquor_space(w, b, t) : 0;
}
bool legal_exists(const World& w, std::size_t type) { return type < w.game.economy.businesses.size(); }

// Signed counters of the ledger row.
std::int32_t at(const world::GangSlot& s, std::size_t i) { return static_cast<std::int32_t>(get(s, i)); }
void set(world::GangSlot& s, std::size_t i, std::int32_t v, std::vector<std::string>& notes) {
  put(s, i, static_cast<std::uint32_t>(v), notes);
}
// Wrapping 32-bit arithmetic of the counters.
std::int32_t add(std::int32_t a, std::int32_t b) {
  // Signed overflow is undefined in C++, so the sum is formed on unsigned values, where it wraps.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t sub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
// a * b / c in 64 bits, cut to 32.
std::int32_t scale(std::int32_t a, std::int32_t b, std::int32_t c) {
  // Multiplying first in 64 bits keeps the precision and avoids overflow: 10 * 3 / 7 gives 4. A
  // zero divisor gives 0 instead of a division fault.
  return c == 0 ? 0 : static_cast<std::int32_t>(std::int64_t{a} * b / c);
}

// The shared state of one goods' passes.
struct Share {
  std::int32_t u = 0;        // waiting at the start
  std::int32_t demand = 0;   // T
  std::int32_t counter = 0;  // remainder counter
  std::int32_t carried = 0;  // c
  std::int32_t supply = 0;   // s
  // When the goods do not cover the demand, each want is cut to its share. The test uses the
  // starting amount u, not the shrinking supply, so the ratio stays the same through all passes of
  // one kind of goods.
  bool scaled() const { return u < demand; }
};

// One walk of run_pass over a list. a is the counter that is charged first and b, the export
// counter, pays what a cannot. want is in crates and may rely on is_dest having accepted the tile.
struct Pass {
  const std::vector<Place>* list = nullptr;
  std::size_t goods = 0;
  std::size_t a = 0, b = 0;  // waiting slots
  bool scales = false;       // store passes never scale
  bool speakeasy = false;    // a qualifying non-destination keeps the carried amount
  bool relooks = false;      // the cursor stays on an entry after a delivery
  std::function<bool(const World&, std::size_t, std::size_t)> is_dest;
  std::function<std::int32_t(const World&, std::size_t, std::size_t)> want;
};

// Adds `units` of goods g to the entry's stock; a stock that would fall
// below 0 stays at 0.
void deposit(World& w, std::size_t block, std::size_t tile, std::size_t g, std::int32_t units,
             std::vector<std::string>& notes) {
  const city::Tile* t = tile_at(w, block, tile);
  if (!t) return;
  // The sum is made in 64 bits so that a negative result can be seen before it is written to the
  // 16-bit stock.
  auto put_units = [&](std::uint16_t& stock) {
    const std::int64_t v = std::int64_t{stock} + units;
    if (v < 0) {
      notes.emplace_back("goods week: negative deposit clamped");
      stock = 0;
    } else {
      stock = static_cast<std::uint16_t>(v);
    }
  };
  if (const city::Kind2* k = illegal_of(t)) {
    // A business that does not handle the goods gets nothing, and no note is left. The caller has
    // no way to see this, as deposit returns nothing.
    if (!illegal_exists(w, k->business) || !illegal_flag(w, k->business, g)) return;
    put_units(illegal_of(&marked(w, block, tile))->w_62[3 + g]);
  } else if (const city::Kind3* k = legal_of(t)) {
    if (!legal_exists(w, k->business) || !legal_flag(w, k->business, g)) return;
    put_units(legal_of(&marked(w, block, tile))->stocks[g]);
  } else {
    city::Tile& m = marked(w, block, tile);
    if (auto* s = std::get_if<city::body::Kind6>(&m.body)) put_units(s->stocks[g]);
  }
}

// Walks the list with a cursor and hands out crates from the slot's waiting counters. sh is shared
// between passes for the same goods, so supply, remainder counter and carried amount go on from
// where the previous pass stopped.
void run_pass(World& w, std::size_t slot, Share& sh, const Pass& p, std::vector<std::string>& notes) {
  const std::vector<Place>& list = *p.list;
  const bool scaled = p.scales && sh.scaled();
  auto want_at = [&](std::size_t block, std::size_t tile) {
    std::int32_t v = p.want(w, block, tile);
    if (!scaled || v == 0) return v;
    // With 10 crates for a demand of 25, a want of 10 becomes 10 * 10 / 25 = 4. The remainder
    // counter starts at 25 % 10 = 5, so this want is raised to 5 and the counter falls to 4. Wants
    // of 0 return earlier and spend none of it.
    v = scale(v, sh.u, sh.demand);
    if (sh.counter > 0) {
      v = add(v, 1);
      --sh.counter;
    }
    return v;
  };
  std::int32_t relooks = 0;
  // Charges the ledger with the carried amount at entry e (depositing it
  // when the entry has a place); the next cursor.
  auto deliver = [&](std::size_t e) {
    const std::int32_t c = sh.carried;
    // Ledger counters and wants are in crates while stocks are in units, hence the factor of 100.
    if (list[e]) deposit(w, list[e]->first, list[e]->second, p.goods, scale(c, 100, 1), notes);
    world::GangSlot& gs = w.gang_slots[slot];
    // The first counter pays before the export counter. With 3 and 10 waiting, a delivery of 5
    // empties the first and takes 2 from the second, leaving 0 and 8; paid is then 2.
    const std::int32_t a = at(gs, p.a);
    std::int32_t paid = c;
    if (a == 0) {
      set(gs, p.b, sub(at(gs, p.b), c), notes);
    } else if (c > a) {
      set(gs, p.b, sub(at(gs, p.b), sub(c, a)), notes);
      set(gs, p.a, 0, notes);
      paid = sub(c, a);
    } else {
      set(gs, p.a, sub(a, c), notes);
    }
    sh.supply = sub(sh.supply, c);
    // A scaled want is a one-time share. Clearing the carried amount and moving on keeps the entry
    // from drawing a second share.
    if (scaled) {
      sh.carried = 0;
      return e + 1;
    }
    // The unscaled path keeps an amount in hand for the next entry. It is replaced when that entry
    // is a qualifying destination, because the main loop asks for its want anew.
    sh.carried = paid;
    // Staying on the entry makes the main loop compute its want again from the new stock. Once
    // that want is 0, the search moves on.
    if (p.relooks && ++relooks <= RELOOKS) return e;
    return e + 1;
  };
  // Finds the next entry with a nonzero want and stores that want as the carried amount. is_dest
  // has to come before want_at, as some want functions read a record without a null test.
  auto search = [&](std::size_t from) -> std::optional<std::size_t> {
    for (std::size_t j = from; j < list.size(); ++j) {
      if (!list[j] || !qualifies(w, list[j]->first, list[j]->second) || !p.is_dest(w, list[j]->first, list[j]->second))
        continue;
      const std::int32_t v = want_at(list[j]->first, list[j]->second);
      if (v == 0) continue;
      sh.carried = v;
      return j;
    }
    return std::nullopt;
  };
  std::size_t i = 0;
  while (i < list.size()) {
    if (list[i]) {
      const auto [block, tile] = *list[i];
      // A qualifying destination replaces the carried amount. A qualifying tile that is no
      // destination clears it, except in a speakeasy pass. Entries that are empty or do not
      // qualify leave it as it is.
      if (qualifies(w, block, tile)) {
        if (p.is_dest(w, block, tile))
          sh.carried = want_at(block, tile);
        else if (!p.speakeasy)
          sh.carried = 0;
      }
    }
    if (sh.carried != 0) {
      i = deliver(i);
      continue;
    }
    // The entry at the cursor has just been found to want nothing, so the search starts behind it.
    // If no later entry wants goods, the pass ends.
    const auto j = search(i + 1);
    if (!j) return;
    i = deliver(*j);
  }
}

bool is_store(const World& w, std::size_t block, std::size_t tile) { return store_of(tile_at(w, block, tile)); }

// Sums f over the list's places that qualify.
template <class F>
std::int32_t sum_qualifying(const World& w, const std::vector<Place>& list, F f) {
  // Empty and non-qualifying entries add nothing; a place listed twice is counted twice. The sum
  // wraps like the other counter arithmetic.
  std::int32_t sum = 0;
  for (const Place& p : list)
    if (p && qualifies(w, p->first, p->second)) sum = add(sum, f(p->first, p->second));
  return sum;
}

}  // namespace

// Shares the pending goods of one slot out to its tiles, kind by kind, and returns the notes. A
// slot that does not exist is fatal.
std::vector<std::string> goods_week_storage(World& w, std::size_t slot) {
  if (slot >= w.gang_slots.size()) base::fatal(base::cat("goods week storage of gang slot ", slot));
  std::vector<std::string> notes;
  // The lists are built once and used by all three kinds of goods; the stocks behind them are read
  // afresh each time.
  const Lists lists = lists_of(w, w.gang_slots[slot]);
  // Normal and export goods count as one supply at the start. deliver in run_pass then decides
  // which of the two counters pays.
  auto start = [&](std::size_t a, std::size_t b) {
    Share sh;
    const auto& gs = w.gang_slots[slot];
    sh.u = add(at(gs, a), at(gs, b));
    sh.supply = sh.u;
    return sh;
  };
  // Must run after the demand is known. Testing u for 0 guards the modulo. The remainder, 5 for a
  // demand of 25 and a supply of 10, is how many shares get one crate more.
  auto set_counter = [](Share& sh) { sh.counter = sh.scaled() && sh.u != 0 ? sh.demand % sh.u : 0; };

  // Liquor: the speakeasies, then the stores.
  if (Share sh = start(PENDING, EXPORT_PENDING); sh.u != 0 && !lists.illegal.empty()) {
    sh.demand = sum_qualifying(w, lists.illegal, [&](std::size_t b, std::size_t t) { return speakeasy_space(w, b, t); });
    // Without speakeasy space neither liquor pass runs, so the stores take no pending liquor in
    // that case either.
    if (sh.demand != 0) {
      set_counter(sh);
      Pass speak{&lists.illegal, 0, PENDING, EXPORT_PENDING, true, true, false,
                 [](const World& w, std::size_t b, std::size_t t) { return of_type(w, b, t, SPEAKEASY); },
                 &k2_liquor_space};
      run_pass(w, slot, sh, speak, notes);
      if (sh.supply != 0 && !lists.stores.empty())
        run_pass(w, slot, sh, Pass{&lists.stores, 0, PENDING, EXPORT_PENDING, false, false, false, &is_store,
                                   &store_liquor_space},
                 notes);
    }
  }

  // Stolen goods: the legal businesses, then the stores.
  if (Share sh = start(PENDING + 1, EXPORT_PENDING + 1); sh.u != 0) {
    sh.demand = add(sum_qualifying(w, lists.illegal, [&](std::size_t b, std::size_t t) { return counting_stolen_room(w, b, t); }),
                    sum_qualifying(w, lists.legal, [&](std::size_t b, std::size_t t) { return legal_stolen_room(w, b, t); }));
    if (sh.demand != 0) {
      set_counter(sh);
      // If the legal pass did not run, the supply still equals the nonzero starting amount. So the
      // stores get their turn just when some supply is left, whichever way it came about.
      bool legal_ran = false;
      if (!lists.legal.empty()) {
        run_pass(w, slot, sh,
                 Pass{&lists.legal, 1, PENDING + 1, EXPORT_PENDING + 1, true, false, true,
                      [](const World&, std::size_t, std::size_t) { return true; }, &legal_stolen_space},
                 notes);
        legal_ran = true;
      }
      if (!lists.stores.empty() && (!legal_ran || sh.supply != 0))
        run_pass(w, slot, sh, Pass{&lists.stores, 1, PENDING + 1, EXPORT_PENDING + 1, false, false, false, &is_store,
                                   &store_liquor_space},
                 notes);
    }
  }

  // Counterfeit money: the illegal and legal businesses, then the stores.
  if (Share sh = start(PENDING + 2, EXPORT_PENDING + 2); sh.u != 0) {
    auto illegal_dest = [](const World& w, std::size_t b, std::size_t t) {
      const city::Kind2* k = illegal_of(tile_at(w, b, t));
      return k && illegal_exists(w, k->business) && illegal_flag(w, k->business, 2) && illegal_flag(w, k->business, 4);
    };
    auto legal_dest = [](const World& w, std::size_t b, std::size_t t) {
      const city::Kind3* k = legal_of(tile_at(w, b, t));
      return k && legal_exists(w, k->business) && legal_flag(w, k->business, 2);
    };
    sh.demand = add(sum_qualifying(w, lists.illegal, [&](std::size_t b, std::size_t t) { return counting_cf_room(w, b, t); }),
                    sum_qualifying(w, lists.legal, [&](std::size_t b, std::size_t t) { return legal_cf_room(w, b, t); }));
    if (sh.demand != 0) {
      set_counter(sh);
      // Both business passes use the same Share, so extra crates that the illegal businesses did
      // not use up remain for the legal ones.
      if (!lists.illegal.empty())
        run_pass(w, slot, sh,
                 Pass{&lists.illegal, 2, PENDING + 2, EXPORT_PENDING + 2, true, false, false, illegal_dest,
                      [](const World& w, std::size_t b, std::size_t t) {
                        // Read without a null test because run_pass asks for the want only after
                        // illegal_dest has accepted the tile. The legal pass below relies on
                        // legal_dest in the same way.
                        const city::Kind2* k = illegal_of(tile_at(w, b, t));
                        return illegal_cap(w, k->business) - up(k->w_62[5]);
                      }},
                 notes);
      if (!lists.legal.empty())
        run_pass(w, slot, sh,
                 Pass{&lists.legal, 2, PENDING + 2, EXPORT_PENDING + 2, true, false, true, legal_dest,
                      [](const World& w, std::size_t b, std::size_t t) {
                        const city::Kind3* k = legal_of(tile_at(w, b, t));
                        return legal_cap(w, k->business) - up(k->stocks[2]);
                      }},
                 notes);
      if (sh.supply != 0 && !lists.stores.empty())
        run_pass(w, slot, sh, Pass{&lists.stores, 2, PENDING + 2, EXPORT_PENDING + 2, false, false, false, &is_store,
                                   &store_cf_space},
                 notes);
    }
  }
  return notes;
}

}  // namespace sim::economy::goods_ledger

// ---- weekly recalculation ----

namespace sim::economy::goods_ledger {

namespace {

// A list entry offering or wanting an amount.
struct Hit {
  std::size_t index = 0;
  std::int32_t amount = 0;
};
using Finder = std::function<std::optional<Hit>(std::size_t from)>;
using Move = std::function<void(std::size_t src, std::size_t dst, std::int32_t n)>;

// The matching of sources and destinations; the destination current at the
// end. `again_part` and `again_exact` look at a destination once more after
// it took part of an offer or exactly the offer.
std::optional<Hit> match(std::optional<Hit> src, std::optional<Hit> dst, const Finder& next_src,
                         const Finder& next_dst, bool again_part, bool again_exact, const Move& move) {
  // Walks both sides in step until one runs out. A source of 5 and destinations wanting 3 and 4
  // give a move of 3, then one of 2, and the second destination is returned still wanting 2. The
  // finders read live stocks, so move has to book the stock changes before they are called again.
  while (src && dst) {
    if (dst->amount >= src->amount) {
      // The destination can take all that is left of the offer, so the source is done and the
      // search goes on behind it. A partly filled destination keeps its reduced want and is not
      // asked again, which would spend the remainder counter a second time.
      const std::int32_t n = src->amount;
      move(src->index, dst->index, n);
      const bool exact = dst->amount == n;
      src = next_src(src->index + 1);
      if (exact)
        dst = next_dst(again_exact ? dst->index : dst->index + 1);
      else
        dst->amount -= n;
    } else {
      // The destination is full before the source is empty. The source keeps the rest of its offer
      // and the next destination is sought.
      const std::int32_t n = dst->amount;
      move(src->index, dst->index, n);
      src->amount -= n;
      dst = next_dst(again_part ? dst->index : dst->index + 1);
    }
  }
  return dst;
}

// Scaled wants of one step: room · supply / demand, one more while the
// remainder counter lasts.
struct Scaling {
  bool on = false;
  std::int32_t supply = 0, demand = 0, counter = 0;
  // A supply of 0 would divide by zero. For -1 the remainder is 0 anyway, and computing it could
  // overflow, so both leave the counter at 0.
  Scaling(std::int32_t s, std::int32_t d) : on(s < d), supply(s), demand(d) {
    if (on && s != -1 && s != 0) counter = d % s;
  }
  // The want of a room; 0 passes the destination over.
  std::int32_t want(std::int32_t room) {
    // With enough supply the whole room is wanted. Otherwise supply 10 and demand 25 turn a room
    // of 10 into 4, plus 1 while the counter of 5 lasts. Calling this changes the counter, so it
    // must be asked once for each share.
    if (!on || room == 0) return room;
    std::int32_t v = scale(room, supply, demand);
    if (counter > 0) {
      v = add(v, 1);
      --counter;
    }
    return v;
  }
};

std::int32_t store_liquor(const World& w, std::size_t block, std::size_t tile) {
  const auto* s = store_of(tile_at(w, block, tile));
  return s ? s->stocks[0] : 0;
}

// The state of one recalculation. The steps run in the order set by recalc, because each reads the
// counters and stocks left by the ones before it. Notes and counts collect in run, which becomes
// the result.
struct Recalc {
  World& w;
  std::size_t slot;
  Lists lists;
  LedgerRun run;

  // Looked up by index at every use, so no reference to the slot is held across steps that change
  // the world.
  world::GangSlot& gs() { return w.gang_slots[slot]; }
  std::int32_t ledger(std::size_t i) { return at(gs(), i); }
  void ledger_add(std::size_t i, std::int32_t v) { set(gs(), i, add(ledger(i), v), run.notes); }

  bool qual(const Place& p) const { return p && qualifies(w, p->first, p->second); }

  // The first entry at or after `from` of `list` whose offer is not 0.
  std::optional<Hit> first(const std::vector<Place>& list, std::size_t from,
                           const std::function<std::int32_t(std::size_t, std::size_t)>& offer) {
    for (std::size_t i = from; i < list.size(); ++i)
      if (qual(list[i]))
        if (const std::int32_t v = offer(list[i]->first, list[i]->second); v != 0) return Hit{i, v};
    return std::nullopt;
  }
  // The same for a destination: a negative want is passed over with a note.
  std::optional<Hit> first_want(const std::vector<Place>& list, std::size_t from,
                                const std::function<std::int32_t(std::size_t, std::size_t)>& room,
                                Scaling* scaling, std::size_t index_base = 0) {
    // Rooms of 0 are skipped before scaling, so they use up none of the remainder counter.
    // index_base is added to the result so that two lists can share one range of indexes; from
    // stays relative to this list.
    for (std::size_t i = from; i < list.size(); ++i) {
      if (!qual(list[i])) continue;
      const std::int32_t r = room(list[i]->first, list[i]->second);
      if (r == 0) continue;
      const std::int32_t v = scaling ? scaling->want(r) : r;
      if (v == 0) continue;
      if (v < 0) {
        run.notes.emplace_back("goods: negative amount not moved");
        continue;
      }
      return Hit{index_base + i, v};
    }
    return std::nullopt;
  }

  bool liquor_source(std::size_t b, std::size_t t) const {
    return of_type(w, b, t, LIQUOR_SOURCE) && illegal_flag(w, LIQUOR_SOURCE, 0);
  }
  bool cf_source(std::size_t b, std::size_t t) const {
    return of_type(w, b, t, CF_SOURCE) && illegal_flag(w, CF_SOURCE, 2);
  }
  // The inverse of place_of, packed for the delivery code. In a city 10 blocks wide, block 21 and
  // tile 12 give column 5 * 1 + 2 = 7 and row 5 * 2 + 2 = 12.
  std::uint32_t position(std::size_t block, std::size_t tile) const {
    const std::size_t width = w.game.city.width;
    return goods_delivery::pack(static_cast<std::uint32_t>(5 * (block % width) + tile % 5),
                                static_cast<std::uint32_t>(5 * (block / width) + tile / 5));
  }
  // Goods by truck: loads of at most 32 crates on free or new trucks.
  void deliver(const Place& from, const Place& to, std::uint8_t goods, std::int32_t crates) {
    // The list is measured before and after, since one amount can become several loads.
    const std::size_t before = gs().deliveries.size();
    goods_delivery::NewLoads loads{&w, static_cast<std::uint32_t>(slot), {}};
    goods_delivery::add_deliveries(loads, w.rng, position(from->first, from->second), position(to->first, to->second),
                                   goods, crates, false);
    // Has to follow add_deliveries, which only records the trucks it needs in loads. Until the
    // truck is made, the new entry has no vehicle that dispatch could use.
    goods_delivery::finish_new_trucks(loads, w, static_cast<std::uint32_t>(slot));
    run.added += gs().deliveries.size() - before;
  }
  // std::get throws if the tile is no store. Callers pass places that have just offered a store
  // stock, so the variant is known by then.
  city::body::Kind6& store_mut(const Place& p) {
    return std::get<city::body::Kind6>(marked(w, p->first, p->second).body);
  }

  // Clears the shipped total of the slot's illegal businesses, whether they qualify or not. It
  // must come before the first k2_take, which adds to the same field.
  void reset_shipped() {
    for (const Place& p : lists.illegal) {
      if (!p) continue;
      city::Tile& t = marked(w, p->first, p->second);
      if (city::Kind2* k = illegal_of(&t)) k->w_62[6] = 0;
    }
  }

  // Fills the counters that the later steps read as supply and demand. The liquor figures are in
  // crates and the counterfeit figures in units, so the two groups cannot be compared. The
  // counters for stolen goods are set in stolen_goods.
  void capacity() {
    const auto& il = lists.illegal;
    const auto& st = lists.stores;
    const std::int32_t s0 = sum_qualifying(w, il, [&](std::size_t b, std::size_t t) {
      const city::Kind2* k = illegal_of(tile_at(w, b, t));
      // Started crates count as supply here: 250 units count as 3 crates, while liquor_sources
      // offers the 2 full ones for loading.
      return liquor_source(b, t) ? up(k->w_62[3]) : 0;
    });
    const std::int32_t s1 =
        sum_qualifying(w, st, [&](std::size_t b, std::size_t t) { return up(static_cast<std::uint32_t>(store_liquor(w, b, t))); });
    const std::int32_t s2 = sum_qualifying(w, il, [&](std::size_t b, std::size_t t) { return speakeasy_space(w, b, t); });
    const std::int32_t s5 =
        sum_qualifying(w, il, [&](std::size_t b, std::size_t t) { return cf_source(b, t) ? k2_cf(w, b, t) : 0; });
    const std::int32_t s6 = sum_qualifying(w, st, [&](std::size_t b, std::size_t t) { return store_cf(w, b, t); });
    const std::int32_t s7 = add(sum_qualifying(w, il, [&](std::size_t b, std::size_t t) { return counting_cf_room(w, b, t); }),
                                sum_qualifying(w, lists.legal, [&](std::size_t b, std::size_t t) { return legal_cf_room(w, b, t); }));
    set(gs(), SOURCE_LIQUOR, s0, run.notes);
    set(gs(), STORE_LIQUOR, s1, run.notes);
    set(gs(), SPEAKEASY_SPACE, s2, run.notes);
    set(gs(), SOURCE_CF, s5, run.notes);
    set(gs(), STORE_CF, s6, run.notes);
    set(gs(), CF_ROOM, s7, run.notes);
  }

  std::optional<Hit> liquor_sources(std::size_t from) {
    return first(lists.illegal, from,
                 [&](std::size_t b, std::size_t t) { return liquor_source(b, t) ? k2_liquor(w, b, t) : 0; });
  }

  // Sends liquor to the speakeasies by truck, first from the source businesses and then from the
  // stores. When supply is short, each speakeasy gets its scaled share.
  void liquor_to_speakeasies() {
    const std::int32_t supply = add(ledger(SOURCE_LIQUOR), ledger(STORE_LIQUOR)), demand = ledger(SPEAKEASY_SPACE);
    if (supply == 0 || demand == 0) return;
    Scaling scaling(supply, demand);
    const auto& il = lists.illegal;
    Finder speakeasies = [&](std::size_t from) {
      return first_want(il, from, [&](std::size_t b, std::size_t t) { return speakeasy_space(w, b, t); }, &scaling);
    };
    std::optional<Hit> dst;
    if (auto src = liquor_sources(0)) {
      dst = speakeasies(0);
      // The speakeasy's stock does not change when a truck is loaded, so its space would look just
      // as large on a second look. Both relook switches are therefore false and the search moves
      // on.
      dst = match(src, dst, [&](std::size_t f) { return liquor_sources(f); }, speakeasies, false, false,
                  [&](std::size_t s, std::size_t d, std::int32_t n) {
                    deliver(il[s], il[d], 0, n);
                    // The load is in crates and the stock in units, so the source gives up 100
                    // units for each crate. The ledger counters below stay in crates.
                    k2_take(w, il[s]->first, il[s]->second, 0, 100 * n);
                    ledger_add(SPEAKEASY_SPACE, -n);
                    ledger_add(SOURCE_LIQUOR, -n);
                  });
    } else {
      // With no source business to start from, the first speakeasy is looked up here, so the
      // stores can still serve it.
      dst = speakeasies(0);
    }
    if (!dst) return;
    const auto& st = lists.stores;
    Finder stores = [&](std::size_t from) {
      return first(st, from, [&](std::size_t b, std::size_t t) { return store_liquor(w, b, t) / 100; });
    };
    // Goes on with the speakeasy where the first round ended, including what is left of its want,
    // so its share is neither lost nor asked for twice.
    match(stores(0), dst, stores, speakeasies, false, false, [&](std::size_t s, std::size_t d, std::int32_t n) {
      deliver(st[s], il[d], 0, n);
      auto& k = store_mut(st[s]);
      k.stocks[0] = static_cast<std::uint16_t>(k.stocks[0] - 100 * n);
      ledger_add(SPEAKEASY_SPACE, -n);
      ledger_add(STORE_LIQUOR, -n);
    });
  }

  // Moves counterfeit money straight from stock to stock in units, without trucks, first from the
  // source businesses and then from the stores.
  void counterfeit_to_businesses() {
    const std::int32_t supply = add(ledger(SOURCE_CF), ledger(STORE_CF)), demand = ledger(CF_ROOM);
    if (supply == 0 || demand == 0) return;
    Scaling scaling(supply, demand);
    const auto& il = lists.illegal;
    const auto& lg = lists.legal;
    const std::size_t n_il = il.size();
    // Destinations over the illegal list, then the legal list; the first
    // legal destination of each part wants its whole room.
    bool legal_first = true;
    // One index range spans both lists: below n_il it is an illegal business, from n_il on a legal
    // one. With 4 illegal entries, index 6 is legal entry 2.
    Finder dests = [&](std::size_t from) -> std::optional<Hit> {
      if (from < n_il) {
        if (auto h = first_want(il, from, [&](std::size_t b, std::size_t t) { return illegal_cf_room(w, b, t); }, &scaling))
          return h;
        from = n_il;
      }
      // The exemption from scaling ends once a legal destination has been found, so a lookup that
      // finds nothing does not use it up.
      Scaling* s = legal_first ? nullptr : &scaling;
      auto h = first_want(lg, from - n_il, [&](std::size_t b, std::size_t t) { return legal_cf_room(w, b, t); }, s, n_il);
      if (h) legal_first = false;
      return h;
    };
    auto put_cf = [&](std::size_t d, std::int32_t n) {
      if (d < n_il)
        k2_add_cf(w, il[d]->first, il[d]->second, n);
      else
        legal_add(w, lg[d - n_il]->first, lg[d - n_il]->second, 2, n);
    };
    // The money arrives at once, so with full supply a second look finds a filled destination
    // without room and moves on. With short supply a second look would grant another share, so it
    // is switched off.
    const bool again = !scaling.on;
    Finder sources = [&](std::size_t from) {
      return first(il, from, [&](std::size_t b, std::size_t t) { return cf_source(b, t) ? k2_cf(w, b, t) : 0; });
    };
    std::optional<Hit> dst;
    if (auto src = sources(0)) {
      dst = match(src, dests(0), sources, dests, again, again, [&](std::size_t s, std::size_t d, std::int32_t n) {
        k2_take(w, il[s]->first, il[s]->second, 2, n);
        put_cf(d, n);
        ledger_add(CF_ROOM, -n);
        ledger_add(SOURCE_CF, -n);
      });
    }
    // All the counted room is filled, so the stores have nothing to add.
    if (ledger(CF_ROOM) == 0) return;
    // The store round is a new part, so its first legal destination again wants its whole room.
    legal_first = true;
    // An illegal destination with an open want is kept for the stores. In all other cases, also
    // when no source business had money and the first round never ran, the store round starts at
    // the legal list.
    if (!dst || dst->index >= n_il) {
      if (dst && dst->amount != 0 && !lg.empty() &&
          !(qual(lg[0]) && legal_of(tile_at(w, lg[0]->first, lg[0]->second)) && legal_cf_room(w, lg[0]->first, lg[0]->second) != 0))
        run.notes.emplace_back("goods: counterfeit money with no destination skipped");
      dst = dests(n_il);
    }
    const auto& st = lists.stores;
    Finder stores = [&](std::size_t from) {
      return first(st, from, [&](std::size_t b, std::size_t t) { return store_cf(w, b, t); });
    };
    match(stores(0), dst, stores, dests, again, again, [&](std::size_t s, std::size_t d, std::int32_t n) {
      auto& k = store_mut(st[s]);
      k.stocks[2] = static_cast<std::uint16_t>(k.stocks[2] - n);
      put_cf(d, n);
      ledger_add(CF_ROOM, -n);
      ledger_add(STORE_CF, -n);
    });
  }

  // Moves stolen goods from the stores to the legal businesses in units, without trucks. The room
  // counter also includes illegal businesses of the counting types, though the destinations come
  // from the legal list alone.
  void stolen_goods() {
    const auto& st = lists.stores;
    const auto& lg = lists.legal;
    const std::int32_t s3 = sum_qualifying(w, st, [&](std::size_t b, std::size_t t) { return store_stolen(w, b, t); });
    const std::int32_t s4 =
        add(sum_qualifying(w, lg, [&](std::size_t b, std::size_t t) { return legal_stolen_room(w, b, t); }),
            sum_qualifying(w, lists.illegal, [&](std::size_t b, std::size_t t) { return counting_stolen_room(w, b, t); }));
    set(gs(), STORE_STOLEN, s3, run.notes);
    set(gs(), STOLEN_ROOM, s4, run.notes);
    if (s3 == 0 || s4 == 0) return;
    Finder sources = [&](std::size_t from) {
      return first(st, from, [&](std::size_t b, std::size_t t) { return store_stolen(w, b, t); });
    };
    Finder dests = [&](std::size_t from) {
      return first_want(lg, from, [&](std::size_t b, std::size_t t) { return legal_stolen_room(w, b, t); }, nullptr);
    };
    auto src = sources(0);
    if (!src) return;
    match(src, dests(0), sources, dests, false, true, [&](std::size_t s, std::size_t d, std::int32_t n) {
      // Has to be worked out before the store's stock is reduced. It decides just the order of the
      // two bookings; either way the business gets n once.
      const bool whole = n == store_stolen(w, st[s]->first, st[s]->second);
      if (whole) legal_add(w, lg[d]->first, lg[d]->second, 1, n);
      auto& k = store_mut(st[s]);
      k.stocks[1] = static_cast<std::uint16_t>(k.stocks[1] - n);
      if (!whole) legal_add(w, lg[d]->first, lg[d]->second, 1, n);
      ledger_add(STOLEN_ROOM, -n);
      ledger_add(STORE_STOLEN, -n);
    });
  }

  // Trucks the liquor that the speakeasies did not take to the stores. It must follow
  // liquor_to_speakeasies, which has first call on the same sources. Wants are not scaled, so the
  // first stores in the list fill up first.
  void liquor_to_stores() {
    const auto& st = lists.stores;
    const auto& il = lists.illegal;
    Finder dests = [&](std::size_t from) {
      return first_want(st, from, [&](std::size_t b, std::size_t t) { return store_liquor_space(w, b, t); }, nullptr);
    };
    auto src = liquor_sources(0);
    if (!src) return;
    match(src, dests(0), [&](std::size_t f) { return liquor_sources(f); }, dests, false, false,
          [&](std::size_t s, std::size_t d, std::int32_t n) {
            deliver(il[s], st[d], 0, n);
            k2_take(w, il[s]->first, il[s]->second, 0, 100 * n);
            // The goods are still on the road, so the source counter falls but the store counter
            // is not raised.
            ledger_add(SOURCE_LIQUOR, -n);
          });
  }

  // Runs last among the moves, so the businesses have had their turn at the same money. It goes by
  // truck in full crates: a source with 250 units sends 2 crates and keeps 50.
  void counterfeit_to_stores() {
    if (ledger(SOURCE_CF) == 0) return;
    const auto& st = lists.stores;
    const auto& il = lists.illegal;
    Finder sources = [&](std::size_t from) {
      return first(il, from, [&](std::size_t b, std::size_t t) { return cf_source(b, t) ? k2_cf_crates(w, b, t) : 0; });
    };
    Finder dests = [&](std::size_t from) {
      return first_want(st, from, [&](std::size_t b, std::size_t t) { return store_cf_space(w, b, t); }, nullptr);
    };
    auto src = sources(0);
    if (!src) return;
    match(src, dests(0), sources, dests, false, false, [&](std::size_t s, std::size_t d, std::int32_t n) {
      k2_take(w, il[s]->first, il[s]->second, 2, 100 * n);
      deliver(il[s], st[d], 2, n);
      // The counterfeit counters are in units, so each crate counts as 100. Unlike the liquor
      // step, the amount is added to the stores' counter at once.
      ledger_add(SOURCE_CF, -100 * n);
      ledger_add(STORE_CF, 100 * n);
    });
  }
};

}  // namespace

namespace {

namespace rec = formats::save::objects::vehicle;
namespace fb = vehicles::vehicle::flag_bytes;
using world::Pos;
using world::object::ObjId;

// Marks in the flags2c field of a map tile: where a vehicle was placed, where it is to stop, and
// an extra bit for vehicles with flag 0x20.
constexpr std::uint32_t PLACED = 0x80, STOP = 0x40, STOP_LOOK = 0x20;

// Cars and trucks share this base record, so the rest of the code can ignore the difference. Null
// for any other object.
rec::Vehicle* vehicle_of(world::object::ObjData& d) {
  if (auto* c = d.get_if<rec::Car>()) return &c->base;
  if (auto* t = d.get_if<rec::Truck>()) return &t->base;
  return nullptr;
}

// The vehicle model row of the vehicle: 3 for a truck, a car's model;
// none for a car of model 7 or more.
std::optional<std::size_t> model_row(const world::object::ObjData& d) {
  if (const auto* c = d.get_if<rec::Car>()) return c->kind < 7 ? std::optional<std::size_t>(c->kind) : std::nullopt;
  return 3;
}

// Rows are 11 bytes long, so a truck's row 3 covers bytes 33 to 43. The row must lie inside the
// table, as subspan does not check it. The first byte serves as the number of directions.
std::span<const std::uint8_t> model_spec(const World& w, std::size_t row) {
  return std::span<const std::uint8_t>(w.chunk_values.chunk14_head).subspan(row * 11, 11);
}

// The stop search over a record's state and waypoints.
vehicles::vehicle_route::StopFound stop_search(World& w, const world::map::Map& week, const rec::Vehicle& v,
                                               std::uint8_t dirs, std::vector<world::Waypoint>& route, const Pos& target) {
  // The search starts from base.pos, the vehicle's present position. It may change route in place
  // and is given the world's random generator, so the order of calls can matter for later draws.
  const Pos header = Pos::from_saved(v.base.pos);
  const vehicles::vehicle_route::StopVehicle sv{header, v.motion[2], dirs, week.tile(header.x, header.y),
                                                fb::widen(v.bits_158, fb::B158)};
  return vehicles::vehicle_route::find_stop(week, w.rng, route, sv, target, true);
}

// The street kind's start offsets and heading of a vehicle placed at the stop.
struct StartLane {
  std::int32_t sx = 0, sy = 0;
  std::uint8_t heading = 0;
};
// Headings are fractions of the direction count dc: with 16 directions the four cases give 8, 0,
// 12 and 4. A missing tile or any other street kind keeps the offsets of the stop itself, with
// heading 0.
StartLane start_lane(const world::map::Map& week, const Pos& stop, std::uint8_t dc) {
  const world::map::Tile* t = week.tile(stop.x, stop.y);
  switch (t ? t->street_kind : 0xFF) {
    case 0: case 8: return {52, 48, static_cast<std::uint8_t>(dc / 2)};
    case 1: case 9: return {44, 48, 0};
    case 2: case 10: return {48, 52, static_cast<std::uint8_t>(3 * dc / 4)};
    case 3: case 11: return {48, 44, static_cast<std::uint8_t>(dc / 4)};
    default: return {stop.sx, stop.sy, 0};
  }
}

void flag_tile(world::map::Map& week, const Pos& at, std::uint32_t bits) {
  if (world::map::Tile* t = week.tile_mut(at.x, at.y).tile) t->flags2c |= bits;
}

// Puts a vehicle that is off the street at a stop near `source`.
void place_new(World& w, world::map::Map& week, ObjId id, const Pos& source, LedgerRun& run) {
  // Works on a copy of the object data, which is written back in one go near the end. The early
  // return for a missing model therefore leaves the vehicle as it was.
  world::object::ObjData data = w.obj(id).data;
  const auto row = model_row(data);
  if (!row) {
    run.notes.emplace_back("dispatch: no vehicle template");
    return;
  }
  rec::Vehicle& v = *vehicle_of(data);
  const std::span<const std::uint8_t> spec = model_spec(w, *row);
  const std::uint8_t dc = spec[0];
  // A local path for the search. Changes the search makes to it are not copied back here, unlike
  // in find_stop.
  std::vector<world::Waypoint> route = vehicles::vehicle_week::to_path(v.waypoints);
  const Pos stop = stop_search(w, week, v, dc, route, source).pos;
  const StartLane lane = start_lane(week, stop, dc);
  if (w.on_map(stop.x, stop.y)) flag_tile(week, stop, PLACED);
  // Drawn whether or not flag 0x20 is set, so the random sequence does not depend on the flag. The
  // result counts for vehicles without the flag, in one of seven values.
  const std::uint32_t d = w.rng.next();
  const bool placement = !(v.flags & 0x20) && d % 7 == 0;
  // Takes the size of list_a from the first live truck or car with the same sprite and a non-empty
  // list; it stays 0 when there is none.
  std::size_t doors = 0;
  for (std::size_t i = 0; i < w.objects.size(); ++i) {
    if (w.is_dead(static_cast<ObjId>(i))) continue;
    const auto& o = w.objects[i];
    if (o.cls != world::object::Class::Truck && o.cls != world::object::Class::Car) continue;
    const rec::Vehicle* other = vehicle_of(const_cast<world::object::ObjData&>(o.data));
    if (other && other->base.sprite == v.base.sprite && !other->list_a.empty()) {
      doors = other->list_a.size();
      break;
    }
  }
  const std::uint32_t serial = w.take_vehicle_ids();
  if (core::traces::CARS.on())
    std::fputs(base::cat("GOODSCAR building=", w.next_game_id, " counter=", serial, "\n").c_str(), stderr);
  const auto tables = core::trig::Tables::build();
  const auto* car = data.get_if<rec::Car>();
  vehicles::vehicle_start::VehicleStart start{v.base.sprite,
                                         stop.x,
                                         stop.y,
                                         static_cast<std::uint8_t>(lane.sx),
                                         static_cast<std::uint8_t>(lane.sy),
                                         static_cast<std::uint8_t>(car ? 0 : 1),
                                         static_cast<std::uint8_t>(placement ? 1 : 0),
                                         static_cast<std::uint8_t>(car ? car->kind : 0),
                                         static_cast<std::uint8_t>((v.flags >> 1) & 15),
                                         lane.heading};
  vehicles::vehicle_start::place_new_base(v, week, tables, spec, start, serial, doors);
  // The new data has to be in place before the game id is synchronised from it. After that the
  // vehicle leaves its old entry in the tile lists and joins the stop's tile.
  w.obj_mut(id).data = std::move(data);
  w.sync_game_id(id);
  w.tile_people.leave(id);
  w.tile_people.join(id, stop.x, stop.y);
}

}  // namespace

// None when the object is no truck or car, or when the search finds no stop. The position is only
// returned, and the caller decides what to do with it.
std::optional<Pos> find_stop(World& w, const world::map::Map& week, world::object::ObjId id, const Pos& target) {
  const world::object::ObjData& data = w.obj(id).data;
  const rec::Vehicle* v = vehicle_of(const_cast<world::object::ObjData&>(data));
  if (!v) return std::nullopt;
  const auto row = model_row(data);
  const std::uint8_t dirs = row ? model_spec(w, *row)[0] : 0;
  const std::vector<world::Waypoint> before = vehicles::vehicle_week::to_path(v->waypoints);
  std::vector<world::Waypoint> route = before;
  const auto found = stop_search(w, week, *v, dirs, route, target);
  // Path changes are kept even if no stop was found. The saved waypoints may be cut to the new
  // length but are never extended, and the two bytes are copied just where the waypoint has them
  // and its kind is below 3.
  if (route != before) {
    rec::Vehicle& m = *vehicle_of(w.obj_mut(id).data);
    if (m.waypoints.size() > route.size()) m.waypoints.resize(route.size());
    for (std::size_t i = 0; i < m.waypoints.size(); ++i)
      if (m.waypoints[i].f_08 && route[i].kind < 3) m.waypoints[i].f_08 = std::array<std::uint8_t, 2>{route[i].b8, route[i].b9};
  }
  if (!found.found) return std::nullopt;
  return found.pos;
}

// Sends out the vehicle of each delivery entry of the slot, including entries that were there
// before this recalculation: first to the source, then on to the destination.
void dispatch(World& w, std::size_t slot, LedgerRun& run) {
  if (w.gang_slots.at(slot).deliveries.empty()) return;
  const auto lent = vehicles::vehicle_leave::lend_week_map(w);
  world::map::Map& week = *lent;
  // A copy, so the loop does not depend on the slot's list while it changes objects and the world.
  const std::vector<world::Delivery> entries = w.gang_slots[slot].deliveries;
  for (const world::Delivery& e : entries) {
    const ObjId id = e.vehicle;
    if (id >= w.objects.size() || w.is_dead(id) ||
        (w.obj(id).cls != world::object::Class::Truck && w.obj(id).cls != world::object::Class::Car)) {
      run.notes.emplace_back("delivery without a vehicle (the original calls through it)");
      continue;
    }
    const Pos source = Pos::centre(e.coords[0], e.coords[1]);
    const Pos dest = Pos::centre(e.coords[2], e.coords[3]);
    const rec::Vehicle& v = *vehicle_of(const_cast<world::object::ObjData&>(w.obj(id).data));
    // A base.pos of -1, -1 means the vehicle is off the street and has to be placed. Otherwise it
    // gets a stop near the source and runs its week there. The separate field pos holds the stop
    // it heads for.
    if (v.base.pos.x != -1 || v.base.pos.y != -1) {
      if (const auto s = find_stop(w, week, id, source)) {
        vehicle_of(w.obj_mut(id).data)->pos = s->to_saved();
        vehicles::vehicle_week::vehicle_week(w, week, id);
      }
    } else {
      place_new(w, week, id, source, run);
    }
    // Fetched again because the steps above may have replaced the object's data, which would leave
    // an older reference pointing at stale data.
    rec::Vehicle& m = *vehicle_of(w.obj_mut(id).data);
    if (m.drive_plan)
      m.drive_plan->kind = 4;
    else
      run.notes.emplace_back("dispatch: vehicle without a drive plan (the original writes through NULL)");
    // Has to come after the source leg, because the search starts from where that leg left the
    // vehicle. If no stop is found, pos stays as it was and no tile is marked.
    if (const auto t = find_stop(w, week, id, dest)) {
      rec::Vehicle& n = *vehicle_of(w.obj_mut(id).data);
      n.pos = t->to_saved();
      if (w.on_map(t->x, t->y)) flag_tile(week, *t, STOP | ((n.flags & 0x20) ? STOP_LOOK : 0));
    }
    rec::Vehicle& n = *vehicle_of(w.obj_mut(id).data);
    // An export gets the destination as a new first waypoint of kind 2, in front of those it
    // already has.
    if (e.flags & goods_delivery::EXPORT) {
      rec::Waypoint wp;
      wp.head.f_0c = 0;
      wp.head.pos = dest.to_saved();
      wp.head.kind = 2;
      wp.f_08 = std::array<std::uint8_t, 2>{0, 0};
      n.waypoints.insert(n.waypoints.begin(), wp);
    }
    n.state_bits = static_cast<std::uint8_t>(n.state_bits & ~1);
    ++run.dispatched;
  }
  // Hands the marks made on the lent map over to the world, once for all entries and after the
  // last of them has been set.
  lent.record_marks(w);
}

// The order is part of the result: totals first, then businesses before stores, as both draw on
// the same sources, and dispatch last, when all loads and trucks exist. The slot's other counters
// are not cleared here; ledger_step does that.
LedgerRun recalc(World& w, std::size_t slot) {
  if (slot >= w.gang_slots.size()) base::fatal(base::cat("goods ledger recalculation of gang slot ", slot));
  Recalc r{w, slot, lists_of(w, w.gang_slots[slot]), {}};
  r.reset_shipped();
  r.capacity();
  r.liquor_to_speakeasies();
  r.counterfeit_to_businesses();
  r.stolen_goods();
  r.liquor_to_stores();
  r.counterfeit_to_stores();
  dispatch(w, slot, r.run);
  // run is a member of r, so without the move it would be copied on return.
  return std::move(r.run);
}

LedgerRun ledger_step(World& w, std::size_t slot) {
  if (slot >= w.gang_slots.size()) base::fatal(base::cat("goods ledger step of gang slot ", slot));
  for (auto& c : w.gang_slots[slot].stats) c = 0;
  return recalc(w, slot);
}

std::vector<LedgerRun> week_ledgers(World& w) {
  std::vector<LedgerRun> runs;
  // At most the first eight slots are run, in ascending order. They share the world and its random
  // generator, so changing the order would change the outcome.
  const std::size_t n = std::min<std::size_t>(w.gang_slots.size(), 8);
  for (std::size_t i = 0; i < n; ++i) runs.push_back(ledger_step(w, i));
  return runs;
}

}  // namespace sim::economy::goods_ledger
