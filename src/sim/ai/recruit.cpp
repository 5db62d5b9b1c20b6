/*
 * Marks the recruiting places nearest a gang's headquarters and cuts them into recruit orders,
 * with a budget calculation that other area order types share. recruit_node drives it:
 * recruit_tiles marks tiles on a grid, and recruit_block_orders runs only if one was marked. To
 * avoid reading every tile, a per-thread table of masks lists the possible places, which are
 * sorted into the order of a ring walk around the headquarters. That order must be kept, because
 * testing a place can draw random numbers and the walk stops once the budget is used up.
 */
#include "sim/ai/recruit.hpp"

#include <algorithm>
#include <bit>
#include <vector>

#include "base/fatal.hpp"
#include "formats/save/city.hpp"
#include "sim/ai/gang_ai_recruit.hpp"
#include "sim/core/rng.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/territory.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/plans/areas.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::recruit {

namespace city = formats::save::city;

namespace {

// Looks at the first set bit only: bits come in rising order, so if that one lies past the last
// cell, no real cell is set.
bool any_cell(const BitGrid& g) {
  const std::uint64_t n = std::uint64_t{g.w} * g.h;
  for (const std::size_t k : map::territory::set_bits(g)) return k < n;
  return false;
}

// Negative sizes become 0 before the conversion, which would otherwise turn them into huge
// unsigned numbers.
std::pair<std::uint32_t, std::uint32_t> blocks_of(const world::map::Map& map) {
  const auto [w, h] = map.rule_size();
  return {static_cast<std::uint32_t>(std::max(w, 0)), static_cast<std::uint32_t>(std::max(h, 0))};
}

// Whether the tile's own record can make a recruiting place: the rest of
// recruiting_place reads only such tiles' neighbours.
bool may_recruit(const city::Tile& t) {
  // These conditions must accept every tile that recruiting_place accepts, since a tile missing
  // from the masks is not visited at all.
  if (const auto* k3 = std::get_if<city::body::Kind3>(&t.body))
    return t.kind == city::tile_kind::LEGAL && t.a == -1 && (k3->k3.business == 57 || k3->k3.business == 91 || k3->k3.business == 124);
  if (const auto* k8 = std::get_if<city::body::Kind8>(&t.body)) return t.kind == city::tile_kind::GROUP && k8->business == 2;
  return false;
}

// The tiles that may recruit, one 25-bit mask a block, kept for one block
// list and brought up to date from the blocks stamped since: the walk
// around the headquarters tests a bit where it read each tile's record.
struct MayRecruit {
  std::uint64_t id = 0;
  std::uint64_t generation = 0;
  std::vector<std::uint32_t> masks;

  // Bit k stands for tile k of the block, counted row by row: the tile at column 2, row 2 is bit 2
  // + 5 * 2 = 12.
  static std::uint32_t mask_of(const city::Block& b) {
    std::uint32_t m = 0;
    for (std::size_t k = 0; k < b.tiles.size() && k < city::TILES_PER_BLOCK; ++k)
      if (may_recruit(b.tiles[k])) m |= std::uint32_t{1} << k;
    return m;
  }
  void refresh(const city::Blocks& blocks) {
    // Only masks of the same block list and length can be patched. If the list has changed, or
    // stamped_since gives no answer, all of them are rebuilt.
    const auto since = id == blocks.id() && masks.size() == blocks.size() ? blocks.stamped_since(generation)
                                                                           : std::nullopt;
    if (since) {
      for (const std::uint32_t j : *since)
        if (j < masks.size()) masks[j] = mask_of(blocks[j]);
    } else {
      masks.resize(blocks.size());
      for (std::size_t j = 0; j < blocks.size(); ++j) masks[j] = mask_of(blocks[j]);
    }
    // Recorded last, because the test above needs the identity and generation of the previous
    // refresh.
    id = blocks.id();
    generation = blocks.generation();
  }
  bool at(const world::World& w, std::int32_t x, std::int32_t y) const {
    // Must come first: the block index below is converted to unsigned and would be meaningless for
    // negative coordinates.
    if (!w.on_map(x, y)) return false;
    const std::size_t block = static_cast<std::size_t>(w.city_width()) * static_cast<std::size_t>(world::block_of(y)) +
                              static_cast<std::size_t>(world::block_of(x));
    return block < masks.size() && (masks[block] >> world::tile_in_block(x, y) & 1) != 0;
  }
};

// The tiles that may recruit as the whole walk meets them, each read from
// its saved tile rather than the kept masks.
void verify_places(const world::World& w, const world::Pos& hq, std::int32_t cw, std::int32_t ch,
                   const std::vector<std::pair<std::uint64_t, map::territory::Xy>>& places) {
  std::vector<map::territory::Xy> walked;
  map::territory::ring_walk(hq.x, hq.y, 5 * cw, 5 * ch, [&](std::int32_t x, std::int32_t y) {
    if (const auto c = map::tile_virtuals::saved_cell(w, x, y); c && may_recruit(*c->tile)) walked.emplace_back(x, y);
    return true;
  });
  std::vector<map::territory::Xy> listed;
  for (const auto& p : places) listed.push_back(p.second);
  // Compares order as well as content, since a different order would change the draws and which
  // places fit the budget.
  if (walked != listed) base::fatal("QZ_RECRUIT_VERIFY: the recruiting tiles differ from the walk's");
}

// Each thread keeps its own table, so no lock is needed. It may describe another block list until
// refresh is called, so call that before at.
MayRecruit& may_recruit_kept() {
  thread_local MayRecruit kept;
  return kept;
}

}  // namespace

// Measures how long one order of type t takes over a fully set grid, and scales the cells to 11000
// units of time. A grid held in 160 bytes counts as 1280 cells; at a time of 5000 the budget is
// 14,080,000 / 5000 = 2816.
std::int32_t order_budget_walk(const world::map::Map& map, std::span<const std::int32_t> crime, std::uint8_t t,
                               std::uint32_t gw, std::uint32_t gh) {
  BitGrid g = plans::grid(gw, gh);
  std::ranges::fill(g.data.make_mut(), std::uint8_t{255});
  const auto [mw, mh] = map.size();
  // The walk starts from a fixed tile on maps within the standard size and from the middle tile on
  // larger ones: 50 blocks across give x = 125.
  const world::Pos start = (mw <= plans::BLOCKS_W && mh <= plans::BLOCKS_H)
                               ? world::Pos::at(100, 80, 48, 48)
                               : world::Pos::at(5 * std::max(mw, 0) / 2, 5 * std::max(mh, 0) / 2, 48, 48);
  const auto time = static_cast<std::int32_t>(block_orders::area_time(map, crime, t, g, start));
  // Avoids a division by zero when no time is measured.
  if (time < 1) return 1;
  const auto cells = static_cast<std::uint32_t>(std::uint64_t{g.data.size()} * 8);
  return static_cast<std::int32_t>(cells * 11000u) / time;
}

std::int32_t order_budget(OrderBudgets& kept, const world::map::Map& map, std::span<const std::int32_t> crime,
                          std::uint8_t t) {
  if (t > 19) return 1;
  const auto [bw, bh] = blocks_of(map);
  std::uint32_t gw = 0, gh = 0;
  // These types are budgeted in blocks, the next group in tiles, which makes its grid five times
  // as large each way.
  if (t == 7 || t == 12 || t == 14) {
    gw = bw;
    gh = bh;
  } else if (t == 15 || t == 18 || t == 19) {
    gw = 5 * bw;
    gh = 5 * bh;
  } else {
    return 1;
  }
  if (t == 12) return order_budget_walk(map, crime, t, gw, gh);
  // The key holds the crime value, so a changed value gets its own entry instead of an outdated
  // budget. Any further input that can alter the result for a kept type must join the key.
  const BudgetKey key{t, bw, bh, 5 * bw, 5 * bh, t < crime.size() ? crime[t] : 0};
  if (const auto b = kept.find(key)) return *b;
  const std::int32_t v = order_budget_walk(map, crime, t, gw, gh);
  kept.add(key, v);
  return v;
}

std::int32_t recruit_budget(OrderBudgets& kept, const world::map::Map& map, std::span<const std::int32_t> crime) {
  return order_budget(kept, map, crime, 15);
}

bool recruiting_place(const world::World& w, const world::map::Map& map, std::int32_t x, std::int32_t y) {
  const auto c = map::tile_virtuals::saved_cell(w, x, y);
  if (!c) return false;
  const city::Tile& t = *c->tile;
  if (const auto* k3 = std::get_if<city::body::Kind3>(&t.body))
    return t.kind == city::tile_kind::LEGAL && t.a == -1 && (k3->k3.business == 57 || k3->k3.business == 91 || k3->k3.business == 124);
  // Of a hall's tiles only the anchor counts, so one hall cannot use up the budget several times.
  if (const auto* k8 = std::get_if<city::body::Kind8>(&t.body))
    return t.kind == city::tile_kind::GROUP && k8->business == 2 && map::path::kind8_anchor(map, x, y, 2) == std::pair{x, y};
  return false;
}

RecruitTiles recruit_tiles(world::World& w, std::uint32_t slot) {
  w.order_serial = static_cast<std::uint16_t>(w.order_serial + 1);
  const auto map = w.place_map_shared();
  const std::vector<std::int32_t> crime = block_orders::crime_values(w);
  RecruitTiles out;
  out.budget = order_budget(*w.order_budgets, *map, crime, 15);
  const world::Pos hq = block_orders::hq_pos(w, slot);
  const auto [bw, bh] = block_orders::rule_blocks(w);
  out.tiles = plans::galloc(5 * bw, 5 * bh);
  // All draws of the walk go to this copy, which is stored back at the end. Nothing in between may
  // draw from w.rng, or those draws would be lost.
  core::rng::GameRng rng = w.rng;
  gang_ai_recruit::Streets streets(*map);
  const auto links = w.tile_links.link_map();
  const auto g = static_cast<std::uint8_t>(slot);
  const gang_ai_recruit::TileTest test = [&](std::int32_t x, std::int32_t y) {
    return gang_ai_recruit::tile_of_gang(w, *links, x, y, g);
  };
  std::int32_t marked = 0;
  const std::int32_t cw = std::max(w.city_width(), 0), ch = std::max(w.city_height(), 0);
  MayRecruit& may = may_recruit_kept();
  may.refresh(w.game.city.blocks);
  const auto visit = [&](std::int32_t x, std::int32_t y) {
    // The mask test is cheap and rejects most calls before the saved tile and the anchor are
    // looked up.
    if (may.at(w, x, y) && recruiting_place(w, *map, x, y)) {
      bool found = false;
      // The middle tile of a block, such as x = 12, y = 7, is reached by a search of its own;
      // other places are tested directly for a way in.
      if (world::in_block(x) == 2 && world::in_block(y) == 2) {
        ++out.centres;
        found = gang_ai_recruit::centre_search(rng, streets, test, x, y);
      } else {
        found = map::behaviour::building_enterable(rng, streets, x, y);
      }
      if (found) {
        world::gset(out.tiles, x, y);
        ++marked;
      }
    }
    // Tells the walk whether to go on. Places that cannot be entered cost no budget.
    return marked < out.budget;
  };
  // The walk round the headquarters visits the tiles that may recruit in
  // walking order and stops once the budget is marked (or at once after
  // the centre); no other tile does anything, so only those are visited.
  const std::int64_t last = map::territory::last_ring(hq.x, hq.y, 5 * cw, 5 * ch);
  std::vector<std::pair<std::uint64_t, map::territory::Xy>> places;
  for (std::size_t j = 0; j < may.masks.size() && cw > 0; ++j)
    for (std::uint32_t m = may.masks[j]; m != 0; m &= m - 1) {
      // Turns a mask bit back into a tile. In a city 40 blocks wide, block 41 with bit 12 is x = 5
      // * 1 + 2 = 7, y = 5 * 1 + 2 = 7.
      const auto k = static_cast<std::uint32_t>(std::countr_zero(m));
      const auto x = static_cast<std::int32_t>(5 * (j % static_cast<std::size_t>(cw)) + k % 5);
      const auto y = static_cast<std::int32_t>(5 * (j / static_cast<std::size_t>(cw)) + k / 5);
      const std::uint64_t key = map::territory::ring_key(hq.x, hq.y, x, y);
      // The upper half of the key is the ring number; tiles beyond the last ring are dropped, as
      // the full walk would not reach them.
      if (key >> 32 <= static_cast<std::uint64_t>(std::max<std::int64_t>(last, 0))) places.push_back({key, {x, y}});
    }
  std::ranges::sort(places, {}, &std::pair<std::uint64_t, map::territory::Xy>::first);
  if (WALK_VERIFY.on()) verify_places(w, hq, cw, ch, places);
  std::size_t i = 0;
  bool go_on = marked < out.budget;
  // Key 0 is the headquarters' own tile, which is visited even with a budget of 0; every other
  // place needs budget left.
  if (!places.empty() && places[0].first == 0) {
    go_on = visit(places[0].second.first, places[0].second.second);
    i = 1;
  }
  for (; go_on && i < places.size(); ++i) go_on = visit(places[i].second.first, places[i].second.second);
  w.rng = rng;
  return out;
}

BlockOrders recruit_block_orders(world::World& w, std::uint32_t slot, const BitGrid& tiles) {
  return block_orders::block_orders_world(w, slot, 15, tiles);
}

RecruitOrders recruit_node(world::World& w, std::uint32_t slot) {
  RecruitOrders out;
  out.tiles = recruit_tiles(w, slot);
  // With nothing marked, areas stays empty and extra stays 0.
  if (any_cell(out.tiles.tiles)) {
    auto orders = recruit_block_orders(w, slot, out.tiles.tiles);
    out.areas = std::move(orders.areas);
    out.extra = orders.extra;
  }
  return out;
}

}  // namespace sim::ai::recruit
