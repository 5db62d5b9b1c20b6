/*
 * Finds blocks for a gang to explore, or an informer to buy from. On the exploring path,
 * obtain_info_world gathers the inputs and hands them to obtain_info, which picks a centre and
 * walks rings of blocks through info_block while the budget lasts; the marked blocks then become
 * block orders. On the buying path informer_offers sets prices, obtain_info_informer chooses and
 * informer_pay settles, in that order. The caller's visited grid carries over between searches, so
 * a block marked by one is passed over by the next.
 */
#include "sim/ai/info.hpp"

#include <algorithm>

#include "formats/save/objects/gang.hpp"
#include "sim/ai/block_orders.hpp"
#include "sim/ai/places_near.hpp"
#include "sim/ai/gang_ai_recruit.hpp"
#include "sim/ai/goals.hpp"
#include "sim/ai/officials.hpp"
#include "sim/core/money_trace.hpp"
#include "sim/core/rng.hpp"
#include "sim/law/informer_sale.hpp"
#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/map/territory.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/plans/areas.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::info {

namespace {

constexpr std::uint8_t GAIN_MONEY = 1;

}  // namespace

// A position without a saved cell gives the default tile, whose kind 0 makes info_block pass over
// it.
InfoTile WorldInfo::tile(std::int32_t x, std::int32_t y) {
  const auto c = map::tile_virtuals::saved_cell(w_, x, y);
  if (!c) return {};
  const auto [ax, ay] = places_near::world_anchor(w_, map_, x, y);
  InfoTile t;
  t.ax = ax;
  t.ay = ay;
  t.kind = c->tile->kind;
  t.known = map::gang_bits::knows_at(w_, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), g_) ? 1 : 0;
  return t;
}

std::int32_t explore_budget(std::int32_t crime) {
  return static_cast<std::int32_t>(goals::info_search_budget(12000, static_cast<std::uint32_t>(crime)).count);
}

// Sums columns and rows of the set cells and divides with truncation. Cells (2,1) and (5,2) give
// 7/2 and 3/2, so (3,1); with ga22 that becomes tile (17,7). An area with no set cell gives (0,0).
std::pair<std::int32_t, std::int32_t> area_centre(const BitGrid& area, bool ga22) {
  const std::uint32_t w = area.w;
  const std::uint64_t cells = std::uint64_t{area.w} * area.h;
  std::uint32_t sx = 0, sy = 0, n = 0;
  for (const std::size_t i : map::territory::set_bits(area)) {
    // Bits past the last cell end the loop, and a zero width ends it before the division below.
    if (i >= cells || w == 0) break;
    sx += static_cast<std::uint32_t>(i % w);
    sy += static_cast<std::uint32_t>(i / w);
    ++n;
  }
  if (n == 0) return {0, 0};
  auto cx = static_cast<std::int32_t>(sx / n), cy = static_cast<std::int32_t>(sy / n);
  if (ga22) {
    cx = 5 * cx + 2;
    cy = 5 * cy + 2;
  }
  return {cx, cy};
}

bool info_block(InfoMap& map, BitGrid& result, BitGrid& visited, std::int32_t& budget, std::int32_t bx,
                std::int32_t by) {
  // These skips come before the budget test, so a block already visited or off the grid costs
  // nothing and does not stop the walk, even with the budget at zero.
  if (by < 0 || bx <= 0 || world::gbit(visited, bx, by) || !world::cell_index(result, bx, by)) return true;
  if (budget < 1) return false;
  // Looks at twelve tiles, three columns by four rows. The first tile that qualifies marks the
  // block, takes one from the budget and ends the search, so a block with several unknown
  // buildings still costs one.
  for (std::int32_t x = world::block_start(bx) + 1; x <= world::block_start(bx) + 3; ++x)
    for (std::int32_t y = world::block_start(by); y <= world::block_start(by) + 3; ++y) {
      const InfoTile t = map.tile(x, y);
      // A building counts only on its own anchor tile, and only with a kind from 1 to 10 that the
      // gang does not know.
      if (t.kind < 1 || t.kind > 10 || t.known != 0 || t.ax != x || t.ay != y) continue;
      world::gset(result, bx, by);
      world::gset(visited, bx, by);
      --budget;
      return true;
    }
  return true;
}

std::optional<Explore> obtain_info(GoalNode& node, const InfoInput& in, InfoMap& map, BitGrid& visited,
                                   std::uint8_t intelligence, core::rng::GameRng& rng, const Search& search) {
  // The first data byte steers the goal: the top bit refuses exploring, and the low four bits name
  // a gang column (0 to 7) or, as 15, the home. Other values end with code 0. An empty result
  // means failure, which callers must keep apart from code 0.
  const std::uint8_t b = node.data[0];
  if (b & 0x80) return std::nullopt;
  std::int32_t budget = explore_budget(in.crime);
  std::pair<std::int32_t, std::int32_t> centre;
  if (in.area) {
    centre = area_centre(*in.area, in.ga22);
  } else {
    const std::uint8_t t = b & 15;
    world::Pos from;
    if (t <= 7) {
      if (t >= in.positions.size()) return Explore{};
      if (!in.positions[t]) return std::nullopt;
      from = *in.positions[t];
    } else if (t == 15) {
      from = in.home;
    } else {
      return Explore{};
    }
    // One side above its limit is enough to use both real sizes: a city of 41 by 20 blocks is
    // searched as it is, one of 40 by 32 with the fixed size.
    const bool large = in.city_w >= 41 || in.city_h >= 33;
    const auto [cx, cy] = goals::info_search_centre_in(large ? in.city_w : plans::BLOCKS_W,
                                                       large ? in.city_h : plans::BLOCKS_H, from.x, from.y, rng);
    world::Pos p = world::Pos::at(cx, cy, from.sx, from.sy);
    // The radius shrinks as intelligence grows, by roughly a sixth of a tile per point: 0 gives 50
    // + 42 = 92, 128 gives 71 and 255 gives 50.
    search(p, 50 + static_cast<std::int32_t>(((256u - intelligence) * 10923u) >> 16));
    centre = {p.x, p.y};
  }
  BitGrid result = plans::galloc(in.city_w, in.city_h);
  const std::int32_t bx = world::block_of(centre.first), by = world::block_of(centre.second);
  map::territory::ring_walk(bx, by, std::max(in.city_w, 0), std::max(in.city_h, 0),
                            [&](std::int32_t x, std::int32_t y) { return info_block(map, result, visited, budget, x, y); });
  const bool any = std::ranges::any_of(result.data, [](std::uint8_t v) { return v != 0; });
  if (!any) return Explore{0, std::nullopt, centre};
  node.waiting = true;
  return Explore{2, std::move(result), centre};
}

InfoResult obtain_info_world(world::World& w, std::uint32_t slot, GoalNode& node, BitGrid& visited,
                             const BitGrid* area, bool ga22) {
  const auto& g = block_orders::gang_record(w, slot);
  InfoInput in;
  const std::size_t columns = w.gang_bytes();
  in.positions.resize(columns);
  // A column whose slot has no gang object stays empty, and obtain_info fails when that column is
  // the target.
  for (std::size_t i = 0; i < columns && i < w.gang_slots.size(); ++i) {
    const ObjId id = w.gang_slots[i].gang;
    if (id >= w.objects.size()) continue;
    if (const auto* r = w.obj(id).data.get<world::object::Class::Gang>())
      in.positions[i] = world::Pos::at(r->pos_2d0.x, r->pos_2d0.y, static_cast<std::int8_t>(r->pos_2d0.sx),
                                       static_cast<std::int8_t>(r->pos_2d0.sy));
  }
  in.city_w = w.city_width();
  in.city_h = w.city_height();
  // An area without a set cell is left out, so the centre comes from the target's position instead
  // of the (0,0) that area_centre would return.
  if (area && std::ranges::any_of(area->data, [](std::uint8_t v) { return v != 0; })) in.area = *area;
  const auto crime = block_orders::crime_values(w);
  in.crime = crime.size() > 12 ? crime[12] : 0;
  in.home = block_orders::hq_pos(w, slot);
  in.ga22 = ga22;
  const std::uint8_t intelligence = g.base.intelligence;
  const auto map = w.place_map_shared();
  WorldInfo view(w, *map, slot);
  gang_ai_recruit::Streets streets(*map);
  // The search below draws from this same copy by reference, so its draws and those of obtain_info
  // form one sequence.
  core::rng::GameRng rng = w.rng;
  const Search search = [&](world::Pos& p, std::int32_t r) {
    (void)places_near::pos_random_near(
        rng, streets, [&](std::int32_t x, std::int32_t y) { return places_near::world_anchor(w, *map, x, y); },
        p, r);
  };
  const auto r = obtain_info(node, in, view, visited, intelligence, rng, search);
  // Stored before the returns below, so draws already made count even when nothing was found.
  w.rng = rng;
  if (!r) return InfoResult{};
  // The areas are present but empty here, which tells the caller that the step was handled; a
  // result without areas means it was not.
  if (!r->grid) return InfoResult{r->code, std::vector<BitGrid>{}, 0};
  auto orders = block_orders::block_orders_world(w, slot, 12, *r->grid);
  return InfoResult{r->code, std::move(orders.areas), orders.extra};
}

std::vector<std::pair<ObjId, InformerOffer>> informer_offers(const world::World& w, std::uint32_t slot,
                                                             std::uint8_t target) {
  const auto& g = block_orders::gang_record(w, slot);
  std::vector<std::pair<ObjId, InformerOffer>> out;
  // Targets 0 to 3 use their own knowledge column and the free hoods use column 4. Column 5 stands
  // for no column at all and leaves the knowledge at zero.
  const std::size_t column = target <= 3 ? target : target == law::informer::FREE_HOODS ? 4 : 5;
  for (const ObjId id : w.lists.rows[1]) {
    if (w.is_dead(id)) continue;
    InformerOffer o;
    if (const auto it = w.informer_knowledge.find(id); it != w.informer_knowledge.end() && column < 5)
      o.knowledge = it->second[column];
    if (o.knowledge >= 1) o.price = law::informer::price(w, id, target, g.gang_index, o.knowledge);
    // Informers who know nothing are listed too, with price 0, so a reader must test the knowledge
    // before comparing prices.
    out.emplace_back(id, o);
  }
  return out;
}

InformerChoice obtain_info_informer(GoalTree& tree, GoalNode& node, std::span<const InformerOffer> offers,
                                    std::int32_t allowance, Handlers& h) {
  // Picks the cheapest offer with knowledge; on equal prices the earlier one stays.
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < offers.size(); ++i)
    if (offers[i].knowledge > 0 && (!best || offers[i].price < offers[*best].price)) best = i;
  if (!best) return {};
  const std::int32_t price = offers[*best].price;
  // The price must be below the allowance: with 500 to spend, an offer of 500 is not bought but
  // leads to a money goal for 500.
  if (price < allowance) {
    node.waiting = true;
    return {goal_tree::DONE, std::pair{*best, price}};
  }
  // The money goal is expanded before it is attached, so a failed one can be deleted without
  // touching the parent.
  GoalNode child = tree.new_node(GAIN_MONEY);
  child.set_word(0, price);
  const std::int32_t st = goal_tree::expand(tree, child, h);
  if (st != goal_tree::RUNNING && st != goal_tree::DONE) {
    tree.delete_node(std::move(child));
    return {};
  }
  if (!officials::add_child(tree, node, std::move(child))) return {};
  node.waiting = false;
  return {goal_tree::RUNNING, std::nullopt};
}

// Tests no funds itself: the caller must come here only with an offer that obtain_info_informer
// accepted. The price leaves both cash and allowance, and the trace books it as negative.
void informer_pay(world::World& w, std::uint32_t slot, std::uint8_t target, std::int32_t knowledge,
                  std::int32_t price) {
  const std::uint8_t own = block_orders::gang_record(w, slot).gang_index;
  law::informer::reveal(w, target, own, knowledge);
  auto& g = block_orders::gang_record_mut(w, slot);
  g.cash -= static_cast<std::uint32_t>(price);
  g.allowance -= static_cast<std::uint32_t>(price);
  core::money_trace::book(g.gang_index, "informers bought", -std::int64_t{price});
}

}  // namespace sim::ai::info
