/*
 * Computes the suspicion byte of illegal businesses and stores it in their city tiles. For one
 * tile, reset_tile_now resolves the anchor of the fronting building, classifies what stands there
 * with front_of, and has reset_value turn the illegal type and that front into a number.
 * reset_tile and reset_all put the same gate in front of it, for one tile or the whole city. Tiles
 * are read through const access, and a writable tile is requested just for an actual change.
 */
#include "sim/law/illegal_suspicion.hpp"

#include <variant>
#include <vector>

#include "sim/ai/places_near.hpp"
#include "sim/map/saved_tile.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"

namespace sim::law::illegal_suspicion {

namespace city = formats::save::city;
namespace body = city::body;

namespace {

// Our reading: the illegal business body keeps its type in `business`, its
// `suspicion` and its anchor in the first two words of rec_56; a
// front's tested byte is its building's `pause` counter.
city::Kind2* business_of(city::Tile& t) {
  // Both body kinds embed the same k2 record. Any other body gives null, which the callers read as
  // no illegal business on the tile.
  if (auto* k = std::get_if<body::Kind2>(&t.body)) return &k->k2;
  if (auto* k = std::get_if<body::Kind4>(&t.body)) return &k->k2;
  return nullptr;
}

using map::saved_tile::at;

constexpr std::uint16_t KEEPS_SUSPICION = 2;

const city::Kind2* business_of(const city::Tile& t) {
  if (const auto* k = std::get_if<body::Kind2>(&t.body)) return &k->k2;
  if (const auto* k = std::get_if<body::Kind4>(&t.body)) return &k->k2;
  return nullptr;
}

// The business's flags byte is the low byte of its flag word w_62[4].
bool gated_in(const city::Tile& t, bool linked) {
  const auto* k = business_of(t);
  // The flag protects a business just while its tile is linked; a flagged business without a
  // linked controller is still reset.
  return k && !(linked && (k->w_62[4] & KEEPS_SUSPICION));
}

bool linked(const world::World& w, std::size_t block, std::size_t tile) {
  const auto* l = w.tile_links.find(block, tile);
  return l && l->controller.to().has_value();
}

}  // namespace

// The character's code is itself the crime index, so the table string must keep one character per
// type, in type order.
std::uint8_t crime_of(std::uint8_t illegal_type) {
  return illegal_type < CRIME_OF_TYPE.size() ? static_cast<std::uint8_t>(CRIME_OF_TYPE[illegal_type]) : 44;
}

// Finds the tile that represents the whole building at x, y. Whenever that cannot be resolved, the
// input position comes back unchanged, so callers always get a usable pair.
std::pair<std::int32_t, std::int32_t> front_anchor_xy(const world::World& w, std::int32_t x, std::int32_t y) {
  const auto* t = at(w, x, y);
  if (!t) return {x, y};
  if (t->kind == 3 || t->kind == 9) {
    // a and b are offsets from the block's corner, and a block is five tiles wide; a value outside
    // 0 to 4 would point into a neighbouring block.
    if (t->a < 0 || t->a > 4 || t->b < 0 || t->b > 4) return {x, y};
    const auto* anchor = at(w, world::block_corner(x) + t->a, world::block_corner(y) + t->b);
    if (!anchor) return {x, y};
    return {anchor->base.own_x, anchor->base.own_y};
  }
  if (t->kind >= 6 && t->kind <= 8) return ai::places_near::world_anchor(w, *w.place_map_shared(), x, y);
  return {x, y};
}

Front front_of(const world::World& w, std::int32_t x, std::int32_t y) {
  const auto* t = at(w, x, y);
  if (!t) return {};
  // A kind-3 tile whose body is not Kind3 falls through to the next test and reads as {1, 3, 0},
  // that is, as no business.
  if (t->kind == 3)
    if (const auto* k = std::get_if<body::Kind3>(&t->body)) return {2, k->building.pause, k->k3.business};
  if (t->kind != 9) return {1, t->kind, 0};
  if (const auto* k = std::get_if<body::Kind9>(&t->body)) return {3, k->building.pause, k->k3.business};
  if (const auto* k = std::get_if<body::Kind3>(&t->body)) return {3, k->building.pause, k->k3.business};
  return {1, 9, 0};
}

// Scales the crime's base suspicion by how well the front hides it. An empty result means the
// stored suspicion is to be left as it is.
std::optional<std::uint8_t> reset_value(const formats::tables::Tables& t, std::uint8_t c, const Front& f) {
  const std::uint8_t crime = crime_of(c);
  const std::uint32_t e = crime < t.crime_types.size() ? t.crime_types[crime].suspicion : 0;
  // The product is cut to a byte: a base of 70 times 4 is 280 and is stored as 24.
  const auto times = [&](std::uint32_t k) { return static_cast<std::uint8_t>(k * e); };
  // Without a business, or with a nonzero tested byte, the front gives no cover and the full
  // factor applies.
  if (f.m <= 1 || f.h != 0) return times(4);
  if (f.m == 2) {
    if (c > 14 || f.l >= t.business_suspicion.rows.size()) return std::nullopt;
    // The row is the front's business type, the column the illegal type. With a base of 10,
    // ratings 0, 1 and 2 give 40, 20 and 10.
    switch (t.business_suspicion.rows[f.l][c]) {
      case 0: return times(4);
      case 1: return times(2);
      case 2: return times(1);
      default: return std::nullopt;
    }
  }
  const bool covered = c == 0 || c == 3 || c == 4 || c == 5 || c == 7 || c == 9;
  return times(covered ? 2 : 4);
}

// Applies no gate of its own, so calling it directly also resets a business that keeps its
// suspicion.
bool reset_tile_now(world::World& w, std::size_t block, std::size_t tile) {
  const auto* b = w.game.city.blocks.get(block);
  if (!b || tile >= b->tiles.size()) return false;
  const auto* was = business_of(b->tiles[tile]);
  if (!was) return false;
  const auto [x, y] = front_anchor_xy(w, was->rec_56.a, was->rec_56.b);
  const auto ax = static_cast<std::uint16_t>(x), ay = static_cast<std::uint16_t>(y);
  const auto value = reset_value(w.tables, was->business, front_of(w, x, y));
  // The tile is taken for writing (its block stamped) only when a value changes.
  if (was->rec_56.a != ax || was->rec_56.b != ay || (value && was->suspicion != *value)) {
    auto* k2 = business_of(map::tile_controller::tile_mut(w, static_cast<std::uint32_t>(block), static_cast<std::uint32_t>(tile)));
    k2->rec_56.a = ax;
    k2->rec_56.b = ay;
    if (value) k2->suspicion = *value;
  }
  // True means a value was determined, so a tile that already held it counts as well. An anchor
  // can be moved even when this returns false.
  return value.has_value();
}

bool reset_tile(world::World& w, std::size_t block, std::size_t tile) {
  const auto* b = w.game.city.blocks.get(block);
  if (!b || tile >= b->tiles.size() || !gated_in(b->tiles[tile], linked(w, block, tile))) return false;
  return reset_tile_now(w, block, tile);
}

std::size_t reset_all(world::World& w) {
  // The list is completed before the first write, so the scan and its gate see the city as it was
  // on entry.
  std::vector<std::pair<std::size_t, std::size_t>> todo;
  const auto& blocks = w.game.city.blocks;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const auto* b = blocks.get(i);
    if (!b) continue;
    for (std::size_t t = 0; t < b->tiles.size(); ++t)
      if (gated_in(b->tiles[t], linked(w, i, t))) todo.emplace_back(i, t);
  }
  std::size_t written = 0;
  for (const auto& [i, t] : todo) written += reset_tile_now(w, i, t) ? 1 : 0;
  return written;
}

}  // namespace sim::law::illegal_suspicion
