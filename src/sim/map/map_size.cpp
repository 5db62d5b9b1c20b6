/*
 * Adapts grids, business capacities and constants to cities beyond the standard size, each
 * function first testing size and, for gangs and businesses, its switch. Grid fitting and the
 * house capacity apply to any large city, while scaling waits until the area has doubled. A 50 by
 * 40 city, 2000 blocks, thus gets wider grids but unscaled tables; 80 by 64 has factor 4.
 */
#include "sim/map/map_size.hpp"

#include <algorithm>
#include <limits>

#include "sim/map/territory.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::map::map_size {

namespace {

std::int32_t saturate(std::int64_t v) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::int32_t scaled(std::int32_t v, std::uint64_t f) {
  // Capping the factor at 2^32 keeps the 64-bit product from overflowing and changes no result,
  // since any v but 0 already saturates there.
  const std::int64_t factor = static_cast<std::int64_t>(std::min<std::uint64_t>(f, std::uint64_t{1} << 32));
  return saturate(std::int64_t{v} * factor);
}

BitGrid zero_grid(std::uint32_t w, std::uint32_t h) {
  // The division rounds down: 45 by 33 cells are 1485 bits and get 185 bytes, leaving the last
  // five cells without storage.
  const std::uint64_t bytes = std::uint64_t{w} * h / 8;
  return BitGrid{w, h, formats::save::objects::GridBytes(std::vector<std::uint8_t>(bytes, 0))};
}

bool widen_grid(BitGrid& grid, std::uint32_t w, std::uint32_t h) {
  if (grid.w >= w && grid.h >= h) return false;
  // Each side takes the larger value, so a 50 by 10 grid asked for 40 by 32 becomes 50 by 32 and
  // loses nothing.
  BitGrid wide = zero_grid(std::max(grid.w, w), std::max(grid.h, h));
  for (std::size_t i : territory::set_bits(grid)) {
    if (grid.w == 0) break;
    // Bit numbers depend on the width, so cells are moved by position: bit 85 of a 40-wide grid is
    // (5, 2), which is bit 105 at width 50.
    const std::uint64_t x = i % grid.w, y = i / grid.w;
    if (y >= grid.h) break;
    territory::set_cell(wide, static_cast<std::int64_t>(x), static_cast<std::int64_t>(y));
  }
  grid = std::move(wide);
  return true;
}

BitGrid MapSize::block_grid(std::uint32_t w, std::uint32_t h) { return zero_grid(w, h); }

BitGrid MapSize::tile_grid(std::uint32_t w, std::uint32_t h) { return zero_grid(5 * w, 5 * h); }

bool MapSize::fit_gang_grids(std::uint32_t w, std::uint32_t h, formats::save::objects::person::Gang& gang) {
  if (!is_large(w, h) || !fan_fix_fl1()) return false;
  bool widened = widen_grid(gang.grid_a, w, h);
  // The |= evaluates its right side even when widened is already true; a short-circuiting || would
  // skip the later grids.
  widened |= widen_grid(gang.grid_b, w, h);
  widened |= widen_grid(gang.grid_c, 5 * w, 5 * h);
  return widened;
}

void MapSize::scale_economics(std::uint32_t w, std::uint32_t h,
                              std::vector<formats::tables::economics::Business>& businesses) {
  if (!scales(w, h) || !fan_fix_fl2()) return;
  const std::uint64_t f = size_factor(w, h);
  namespace tf = world::table_fields;
  for (auto& b : businesses) {
    // Values are multiplied in place, so this must run once per loaded table: with factor 4, a
    // second call would turn 10 into 160 instead of 40.
    tf::capacity(b) = scaled(tf::capacity(b), f);
    tf::capacity_a(b) = scaled(tf::capacity_a(b), f);
    tf::capacity_b(b) = scaled(tf::capacity_b(b), f);
  }
}

bool MapSize::fit_house_capacity(std::uint32_t w, std::uint32_t h, formats::save::economy::Economy& economy,
                                 const formats::tables::Tables& tables) {
  if (!is_large(w, h) || !fan_fix_fl3()) return false;
  namespace gf = world::game_fields;
  namespace tf = world::table_fields;
  const std::size_t i = gf::house_business(economy);
  if (i >= economy.businesses.size() || i >= tables.economics.businesses.size()) return false;
  auto& b = economy.businesses[i];
  const auto& r = tables.economics.businesses[i];
  const auto c = static_cast<std::int32_t>(gf::business_held(b));
  if (c <= 0) return false;
  const std::int32_t e = tf::capacity(r);
  if (e <= 0) return false;
  auto share = [&](std::int32_t v) {
    // Multiplying in 64 bits before dividing keeps the proportion: 300 lots held against a table
    // capacity of 100 turn a further value of 50 into 150.
    const std::int64_t x = std::int64_t{c} * v / e;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(x, 0, std::numeric_limits<std::int32_t>::max()));
  };
  gf::business_capacity(b) = static_cast<std::uint32_t>(c);
  gf::business_capacity_a(b) = share(tf::capacity_a(r));
  gf::business_capacity_b(b) = share(tf::capacity_b(r));
  return true;
}

SizedConstants MapSize::constants_of_size(const formats::tables::constants::Constants& constants, std::uint32_t w,
                                          std::uint32_t h) {
  // The borrowed form points at the caller's constants, which must outlive the result; the scaled
  // form owns its copy and leaves the table unchanged.
  if (!scales(w, h)) return SizedConstants::borrowed(constants);
  formats::tables::constants::Constants out = constants;
  const std::uint64_t f = size_factor(w, h);
  for (std::size_t i : {0u, 8u, 9u, 120u}) out.items[i] = scaled(out.items[i], f);
  return SizedConstants::owned(std::move(out));
}

}  // namespace sim::map::map_size

namespace sim::map::map_size {

using namespace world;

sim::map::map_size::SizedConstants constants_of_size(const World& w) {
  return sim::map::map_size::MapSize::constants_of_size(w.tables.constants, w.game.city.width, w.game.city.height);
}

}  // namespace sim::map::map_size
