/*
 * Cuts a grid of tiles into order areas that can each be worked within a time limit, and offers
 * the gang lookups this needs. block_orders_world collects headquarters, map and crime values and
 * passes the world in as two callbacks, one for building anchors and one for timing.
 * block_orders_counted then filters the tiles and repeats fill_order_area and trim_area until the
 * tiles or the areas run out. Tiles move from the shared grid into an area, so what is left over
 * is what the next area can use. Timings are cached by grid bytes, so they are forgotten before an
 * area changes.
 */
#include "sim/ai/block_orders.hpp"

#include <algorithm>
#include <string>
#include <tuple>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/ai/places_near.hpp"
#include "sim/core/divergence.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/core/rng.hpp"
#include "sim/map/territory.hpp"
#include "sim/plans/areas.hpp"
#include "sim/plans/order_time.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::block_orders {

namespace {

using world::object::Class;

// The number of set cells inside the grid's w by h.
std::int64_t cells_set(const BitGrid& g) {
  // Widened to 64 bits before multiplying. Bits past w * h are padding in the last byte and must
  // not count; stopping at the first one relies on set_bits giving rising indices.
  const std::uint64_t n = std::uint64_t{g.w} * g.h;
  std::int64_t c = 0;
  for (const std::size_t k : map::territory::set_bits(g)) {
    if (k >= n) break;
    ++c;
  }
  return c;
}

// The first set cell scanning columns x = 0, 1, ... and rows within a column.
std::optional<Xy> first_by_columns(const BitGrid& g) {
  // Columns come first: of cells (2, 0) and (1, 4) it returns (1, 4).
  for (std::int64_t x = 0; x < world::width_of(g); ++x)
    for (std::int64_t y = 0; y < world::height_of(g); ++y)
      if (world::gbit(g, x, y)) return Xy{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
  return std::nullopt;
}

constexpr std::string_view NOTE_FILL = "block orders: ring search found no cell while cells remain";

}  // namespace

std::vector<std::int32_t> crime_values(const world::World& w) {
  std::vector<std::int32_t> v;
  v.reserve(w.tables.crime_types.size());
  for (const auto& row : w.tables.crime_types) v.push_back(row.value1);
  return v;
}

// A single large side switches both sides to the city's own size: a 41 by 20 city gives (41, 20),
// while a 30 by 30 city gives (40, 32). Negative sizes count as 0.
std::pair<std::int32_t, std::int32_t> rule_blocks(const world::World& w) {
  const std::int32_t cw = std::max(w.city_width(), 0), ch = std::max(w.city_height(), 0);
  if (cw >= 41 || ch >= 33) return {cw, ch};
  return {plans::BLOCKS_W, plans::BLOCKS_H};
}

// Checks the slot, then the object index, then the class, so a bad slot ends in the internal error
// and not in a read out of range.
const formats::save::objects::person::Gang& gang_record(const world::World& w, std::uint32_t slot) {
  const auto* g = slot < w.gang_slots.size() && w.gang_slots[slot].gang < w.objects.size()
                      ? w.obj(w.gang_slots[slot].gang).data.get<Class::Gang>()
                      : nullptr;
  if (!g) base::fatal("internal error: entered unreachable code: gang slot holds a gang");
  return *g;
}

// The read-only lookup runs first for its checks alone; that is why the line after it can
// dereference without a test.
formats::save::objects::person::Gang& gang_record_mut(world::World& w, std::uint32_t slot) {
  (void)gang_record(w, slot);
  return *w.obj_mut(w.gang_slots[slot].gang).data.get<Class::Gang>();
}

world::Pos hq_pos(const world::World& w, std::uint32_t slot) {
  const auto& g = gang_record(w, slot);
  return world::Pos::at(g.pos_2d0.x, g.pos_2d0.y, static_cast<std::int8_t>(g.pos_2d0.sx),
                        static_cast<std::int8_t>(g.pos_2d0.sy));
}

void anchor_tiles_only(std::int32_t w, std::int32_t h, BitGrid& tiles, const AnchorFn& anchor) {
  // A grid of another size is left untouched, with no sign to the caller.
  if (w < 0 || h < 0 || std::int64_t{tiles.w} != 5 * std::int64_t{w} || std::int64_t{tiles.h} != 5 * std::int64_t{h})
    return;
  // The anchors read no grid, so the inner cells are tested in storage order
  // and cleared afterwards.
  const std::uint64_t cells = std::uint64_t{tiles.w} * tiles.h;
  std::vector<Xy> cleared;
  for (const std::size_t i : map::territory::set_bits(tiles)) {
    if (i >= cells) break;
    // Storage runs row by row: in a grid 200 wide, index 407 is x 7, y 2.
    const auto x = static_cast<std::int32_t>(i % tiles.w), y = static_cast<std::int32_t>(i / tiles.w);
    const std::int32_t ix = world::in_block(x), iy = world::in_block(y);
    // Edge cells of a block, at 0 or 4 in either direction, stay set whatever their anchor is; the
    // anchor test applies to the inner 3 by 3.
    if (ix < 1 || ix > 3 || iy < 1 || iy > 3) continue;
    if (anchor(x, y) != Xy{x, y}) cleared.emplace_back(x, y);
  }
  for (const auto& [x, y] : cleared) world::gclear(tiles, x, y);
}

void fill_order_area(BitGrid& tiles, BitGrid& area, std::int32_t x, std::int32_t y, const TimeFn& time) {
  // Counted once and then kept in step by hand, which saves a full recount for each tile.
  std::int64_t n = cells_set(tiles);
  if (n == 0) return;
  for (;;) {
    const auto f = map::territory::ring_first(tiles, x, y, world::width_of(tiles), world::height_of(tiles));
    if (!f) {
      // Nothing left that the rings reach: the played game would take the
      // same tile again for ever.
      core::divergence::hit(NOTE_FILL);
      return;
    }
    // The search goes on from the tile just found, not from the start, so the area grows as a walk
    // from tile to tile.
    std::tie(x, y) = *f;
    // The kept tour times hold the bytes last timed; let go of them rather
    // than copy the grid at every step.
    plans::area_times().forget(area.data);
    // Added on trial, because the time can be taken just for a whole area. A time of exactly 12000
    // passes.
    world::gset(area, x, y);
    if (time(area) > AREA_TIME_LIMIT) {
      // Takes the trial tile back and leaves it in tiles for a later area. The first tile that
      // does not fit ends the area; no cheaper one is tried. If it was the very first tile, the
      // area comes back empty.
      plans::area_times().forget(area.data);
      world::gclear(area, x, y);
      world::gset(tiles, x, y);
      return;
    }
    const bool was = world::gbit(tiles, x, y);
    world::gclear(tiles, x, y);
    if (was) --n;
    if (n == 0) return;
  }
}

// Times the area again after each removal and stops as soon as it fits.
void trim_area(BitGrid& area, const TimeFn& time) {
  while (time(area) > AREA_TIME_LIMIT) {
    const auto f = first_by_columns(area);
    // An empty area ends the loop even if its time is above the limit; nothing is left to remove.
    if (!f) return;
    plans::area_times().forget(area.data);
    world::gclear(area, f->first, f->second);
  }
}

BlockOrders block_orders_counted(std::int32_t w, std::int32_t h, BitGrid& tiles, std::int32_t cx, std::int32_t cy,
                                 const AnchorFn& anchor, const TimeFn& time) {
  // Noted before the anchor filter, so the text lists the tiles as they were handed in.
  core::draw_probe::note([&] {
    std::string s = base::cat("G ", tiles.w, "x", tiles.h, ":", cells_set(tiles), ":");
    const std::uint64_t n = std::uint64_t{tiles.w} * tiles.h;
    for (const std::size_t k : map::territory::set_bits(tiles)) {
      if (k >= n) break;
      s += base::cat(k % tiles.w, ",", k / tiles.w, ";");
    }
    return s;
  });
  anchor_tiles_only(w, h, tiles, anchor);
  BlockOrders out;
  while (cells_set(tiles) > 0 && out.areas.size() < MAX_AREAS) {
    BitGrid area = plans::galloc(world::width_of(tiles), world::height_of(tiles));
    // Gives the area zeroed bytes of the same length as tiles, so both grids share one layout.
    area.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>(tiles.data.size(), 0));
    // Each area starts again from (cx, cy), because the position is passed by value.
    fill_order_area(tiles, area, cx, cy, time);
    trim_area(area, time);
    // An empty area means the nearest tile alone is too slow. Trying again would meet the same
    // tile without end, so the pass stops here, keeps the areas already cut and reports 2 serials
    // to skip.
    if (cells_set(area) == 0) {
      out.extra = 2;
      return out;
    }
    out.areas.push_back(std::move(area));
  }
  return out;
}

BlockOrders block_orders(std::int32_t w, std::int32_t h, BitGrid& tiles, std::int32_t cx, std::int32_t cy,
                         const AnchorFn& anchor, const TimeFn& time) {
  return block_orders_counted(w, h, tiles, cx, cy, anchor, time);
}

// Builds a throwaway plan around the area and times it. The generator, plan id and serial are
// locals, so timing spends no draws or numbers of the game.
std::uint32_t area_time(const world::map::Map& map, std::span<const std::int32_t> crime, std::uint8_t t,
                        const BitGrid& area, const world::Pos& start) {
  plans::Plan plan = plans::Plan::make(t, world::Pos::at(-1, -1, 48, 48));
  plan.area = area;
  core::rng::GameRng unused{0};
  std::int32_t plan_id = 0;
  std::uint16_t serial = 0;
  const plans::Env env{map, unused, crime,
                       [&map](std::int32_t bx, std::int32_t by) {
                         return static_cast<std::int32_t>(plans::block_buildings(map, bx, by));
                       },
                       plan_id, serial};
  // As an unsigned value a negative time would be huge, and so count as above the limit.
  return static_cast<std::uint32_t>(plans::order_time(plan, start, 0, env));
}

BlockOrders block_orders_world(world::World& w, std::uint32_t slot, std::uint8_t t, const BitGrid& tiles) {
  const world::Pos hq = hq_pos(w, slot);
  const auto map = w.place_map_shared();
  const std::vector<std::int32_t> crime = crime_values(w);
  const auto [bw, bh] = rule_blocks(w);
  // The pass eats its grid, so it works on a copy; the caller's tiles stay whole and leftovers are
  // dropped.
  BitGrid grid = tiles;
  return block_orders_counted(
      bw, bh, grid, hq.x, hq.y,
      [&](std::int32_t x, std::int32_t y) { return places_near::world_anchor(w, *map, x, y); },
      [&](const BitGrid& area) { return area_time(*map, crime, t, area, hq); });
}

}  // namespace sim::ai::block_orders
