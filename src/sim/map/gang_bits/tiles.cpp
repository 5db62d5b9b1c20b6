/*
 * Keeps the tile facts of gang slots 4 to 7 in side tables of the world, keyed by block and tile.
 * The four gangs share one value per tile, in which gang g has field g - 4: one bit for knowledge,
 * two for attack marks, four for the business state. Slots 0 to 3 have their bits in the building
 * record, and knows and building_attack_mark serve both halves. Functions for one gang check the
 * slot before they shift, because g - 4 would wrap for the lower slots.
 */
#include "sim/map/gang_bits/tiles.hpp"

#include <algorithm>

#include "sim/economy/buildings.hpp"
#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"

namespace sim::map::gang_bits {

namespace {

using detail::store;
using detail::value_of;
using detail::wide_slot;

// The saved tile at a tile position; null off the map.
const formats::save::city::Tile* tile_at(const world::World& w, std::int32_t x, std::int32_t y,
                                         std::uint32_t& block, std::uint32_t& tile) {
  // Comes before the index arithmetic, which is meant for positions on the map. Callers may use
  // block and tile only when the result is not null.
  if (!w.on_map(x, y)) return nullptr;
  block = static_cast<std::uint32_t>(world::block_index(x, y, w.city_width()));
  tile = static_cast<std::uint32_t>(world::tile_in_block(x, y));
  const auto* b = w.game.city.blocks.get(block);
  return b && tile < b->tiles.v.size() ? &b->tiles.v[tile] : nullptr;
}

}  // namespace

bool tile_knows(const world::World& w, std::uint32_t block, std::uint32_t tile, std::uint32_t g) {
  // The shift binds tighter than the mask: gang 6 reads bit 2.
  return wide_slot(g) && (value_of(w.wide_bits.tile_known_bits, tile_key(block, tile)) >> (g - 4) & 1);
}

std::uint8_t tile_attack(const world::World& w, std::uint32_t block, std::uint32_t tile, std::uint32_t g) {
  if (!wide_slot(g)) return 0;
  // Gang 5 reads bits 2 and 3.
  return static_cast<std::uint8_t>(value_of(w.wide_bits.tile_attack_marks, tile_key(block, tile)) >> (2 * (g - 4)) & 3);
}

std::uint8_t tile_nibble(const world::World& w, std::uint32_t block, std::uint32_t tile, std::uint32_t g) {
  if (!wide_slot(g)) return 0;
  return static_cast<std::uint8_t>(value_of(w.wide_bits.tile_business_states, tile_key(block, tile)) >> (4 * (g - 4)) & 15);
}

void set_tile_nibble(world::World& w, std::uint32_t block, std::uint32_t tile, std::uint32_t g, std::uint8_t value) {
  if (!is_wide(w, g)) return;
  const std::uint32_t key = tile_key(block, tile), shift = 4 * (g - 4);
  const std::uint32_t old = value_of(w.wide_bits.tile_business_states, key);
  // Empties the gang's field before writing, since OR alone would mix old and new values. Values
  // above 4 are stored as 4: gang 5 with value 9 turns 0x31 into 0x41.
  const std::uint32_t now = (old & ~(15u << shift)) | std::uint32_t{std::min<std::uint8_t>(value, 4)} << shift;
  store(w.wide_bits.tile_business_states, key, static_cast<std::uint16_t>(now));
}

void tile_forget(world::World& w, std::uint32_t block, std::uint32_t tile, std::uint32_t g) {
  if (!is_wide(w, g)) return;
  const std::uint32_t key = tile_key(block, tile);
  // Clears this gang's bit only; the other three gangs keep theirs.
  store(w.wide_bits.tile_known_bits, key,
        static_cast<std::uint8_t>(value_of(w.wide_bits.tile_known_bits, key) & ~(1u << (g - 4))));
}

void tile_mark(world::World& w, std::uint32_t block, std::uint32_t tile, std::uint32_t g) {
  if (!is_wide(w, g)) return;
  // A tile without an entry gets one here, starting from zero.
  w.wide_bits.tile_known_bits[tile_key(block, tile)] |= static_cast<std::uint8_t>(1u << (g - 4));
}

void mark_at(world::World& w, std::int16_t x, std::int16_t y, std::uint32_t g) {
  std::uint32_t block = 0, tile = 0;
  const auto* t = tile_at(w, x, y, block, tile);
  // Tiles without a building are passed over, which matches knows_at, where they are never known.
  if (t && economy::buildings::building_of(t->body)) tile_mark(w, block, tile, g);
}

void tile_attack_bump(world::World& w, std::uint32_t block, std::uint32_t tile, std::uint32_t g) {
  if (!is_wide(w, g)) return;
  const std::uint32_t shift = 2 * (g - 4);
  auto& v = w.wide_bits.tile_attack_marks[tile_key(block, tile)];
  // OR is enough because the field only grows, from 0 to 1 to 3. For gang 5, an empty byte becomes
  // 0x04 and then 0x0C.
  v |= static_cast<std::uint8_t>((v >> shift & 3) == 0 ? 1u << shift : 3u << shift);
}

bool building_attack_mark(world::World& w, std::uint32_t block, std::uint32_t tile, std::uint32_t g) {
  auto* b = w.game.city.blocks.get_mut(block);  // stamps the block
  if (!b || tile >= b->tiles.size()) return false;
  auto* bld = economy::buildings::building_of(b->tiles[tile].body);
  if (!bld) return false;
  // Both calls are made for each g: attack_mark ignores gangs above 3, and the side table takes
  // only wide gangs.
  attack_mark(bld->attack_marks, g);
  tile_attack_bump(w, block, tile, g);
  return true;
}

void tile_know_all(world::World& w, std::uint32_t block, std::uint32_t tile) {
  // An empty mask must not reach the table, because the indexing would create an entry of zero.
  if (const std::uint8_t mask = wide_mask(w)) w.wide_bits.tile_known_bits[tile_key(block, tile)] |= mask;
}

void tile_forget_all(world::World& w, std::uint32_t block, std::uint32_t tile) {
  // Drops the entry for all four wide gangs at once; a missing key is no error.
  w.wide_bits.tile_known_bits.erase(tile_key(block, tile));
}
void tile_attack_clear(world::World& w, std::uint32_t block, std::uint32_t tile) {
  w.wide_bits.tile_attack_marks.erase(tile_key(block, tile));
}
void tile_nibbles_clear(world::World& w, std::uint32_t block, std::uint32_t tile) {
  w.wide_bits.tile_business_states.erase(tile_key(block, tile));
}
// Clears the side tables only. The marks of gangs 0 to 3 in the building record stay, so a caller
// that wants those gone must clear them separately.
void tile_reset(world::World& w, std::uint32_t block, std::uint32_t tile) {
  tile_forget_all(w, block, tile);
  tile_attack_clear(w, block, tile);
  tile_nibbles_clear(w, block, tile);
}

bool knows(const world::World& w, std::uint32_t block, std::uint32_t tile, std::uint8_t own, std::uint32_t g) {
  // own holds one bit for each of gangs 0 to 3; own = 5 means that gangs 0 and 2 know the tile.
  if (g < 4) return own >> g & 1;
  return tile_knows(w, block, tile, g);
}

bool knows_at(const world::World& w, std::int16_t x, std::int16_t y, std::uint32_t g) {
  std::uint32_t block = 0, tile = 0;
  const auto* t = tile_at(w, x, y, block, tile);
  const auto* b = t ? economy::buildings::building_of(t->body) : nullptr;
  // bits_28 of the building serves as the own byte. A null b ends the test before it is read.
  return b && knows(w, block, tile, b->bits_28, g);
}

}  // namespace sim::map::gang_bits
