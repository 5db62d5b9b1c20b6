/*
 * Carries out the goals that draw protection money from a gang's blocks or raise cash by selling
 * what it owns. A dispatcher picks the handler by the node's kind; the combined protection goal
 * and the dump goal work by expanding further goals. Collecting only queues block jobs, while rate
 * changes and sales act on the world at once. The selling goals first build a list of candidates
 * from the saved city and then sell from it. Handlers return 0 when they have nothing to report,
 * and otherwise mark the node as waiting.
 */
#include "sim/ai/protection.hpp"

#include <algorithm>
#include <vector>

#include "formats/save/city.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/ai/block_orders.hpp"
#include "sim/ai/handlers.hpp"
#include "sim/ai/picks.hpp"
#include "sim/economy/tile_sale.hpp"
#include "sim/gangs/succession.hpp"
#include "sim/law/police_week/attitudes.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/plans/areas.hpp"
#include "sim/plans/protection.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::protection {

namespace city = formats::save::city;
using world::object::Class;
using world::object::ObjId;

namespace {

// These are goal kinds; COLLECT also serves as the order type of the block jobs.
constexpr std::uint8_t COLLECT = 7, INCREASE = 8, SELL = 13, PROTECT = 18, DUMP = 19, EMPTY_LAND = 21;

// The block's tile at (cell x, cell y), moved to its anchor for a part.
std::pair<std::size_t, const city::Tile*> anchor_of(const city::Block& b, std::size_t t) {
  // A part names its anchor by column a and row b within the five by five block, so a = 1 and b =
  // 2 lead to cell 11. Other kinds, or values outside 0 to 4, leave the tile as its own anchor.
  // The caller must pass a valid cell.
  const city::Tile& here = b.tiles[t];
  if ((here.kind == city::tile_kind::LEGAL || here.kind == city::tile_kind::HOUSES) && here.a >= 0 && here.a <= 4 && here.b >= 0 && here.b <= 4) {
    const auto at = static_cast<std::size_t>(here.a + 5 * here.b);
    if (at < b.tiles.size()) return {at, &b.tiles[at]};
  }
  return {t, &here};
}

// Works for each body type that has a k3 member and gives null for the rest. The pointer leads
// into the body and lives no longer than it does.
const city::Kind3* business_of(const city::TileBody& body) {
  return std::visit([](const auto& b) -> const city::Kind3* {
    if constexpr (requires { b.k3; }) return &b.k3;
    else return nullptr;
  }, body);
}

// Compares the gang's own index, not its object id or slot. A missing or out-of-range id, or an
// object of another class, is simply not the gang.
bool is_gang(const world::World& w, std::optional<ObjId> id, std::uint32_t g) {
  if (!id || *id >= w.objects.size() || w.obj(*id).cls != Class::Gang) return false;
  const auto* r = w.obj(*id).data.get<Class::Gang>();
  return r && r->gang_index == g;
}

}  // namespace

// Falls back to 128 when the object is no actor or g is above 7. In increase_protection that value
// lies in the middle band, so an unknown attitude pulls towards rate 2.
std::uint8_t attitude(const world::World& w, ObjId object, std::uint32_t g) {
  if (object >= w.objects.size() || !world::object::is_actor(w.obj(object).cls)) return 128;
  const auto* a = w.obj(object).data.actor();
  if (!a || g > 7) return 128;
  return law::police_week::actor_attitude(a->hostility, a->fear, static_cast<std::uint8_t>(g));
}

BitGrid collect_grid(const world::World& w, std::uint32_t slot) {
  const auto& g = block_orders::gang_record(w, slot);
  const std::int32_t cw = std::max(w.city_width(), 0), ch = std::max(w.city_height(), 0);
  // The copy has the city's size, with negative dimensions taken as 0.
  BitGrid out = plans::galloc(cw, ch);
  for (std::int32_t y = 0; y < ch; ++y)
    for (std::int32_t x = 0; x < cw; ++x)
      if (world::gbit(g.grid_b, x, y)) world::gset(out, x, y);
  return out;
}

std::int32_t collect_protection(WorldHandlers& ctx, GoalNode& node) {
  const BitGrid grid = collect_grid(ctx.world, ctx.slot);
  const auto orders = block_orders::block_orders_world(ctx.world, ctx.slot, COLLECT, grid);
  ctx.push_block_jobs(node.serial, static_cast<std::int8_t>(node.job_tag), COLLECT, orders.areas);
  // The serial is recorded before it moves past the extra orders; the other way round, the record
  // would start too late.
  picks::record_empty_block_order_serial(ctx.records, ctx.world.order_serial, orders.extra);
  // The serial wraps at 16 bits: 65534 plus 3 extra orders gives 1.
  ctx.world.order_serial = static_cast<std::uint16_t>(ctx.world.order_serial + orders.extra);
  node.waiting = true;
  return goal_tree::DONE;
}

std::int32_t protection(WorldHandlers& ctx, GoalTree& tree, GoalNode& node) {
  bool any = false;
  for (const std::uint8_t kind : {COLLECT, INCREASE}) {
    // The child is never attached to the node; it exists just long enough to be expanded and is
    // then handed back to the tree.
    GoalNode child = tree.new_node(kind);
    // The |= evaluates its right side even when any is already true, so the increase goal runs
    // after a successful collect. A short-circuiting || would skip it.
    any |= goal_tree::expand(tree, child, ctx) != 0;
    tree.delete_node(std::move(child));
  }
  if (!any) return 0;
  node.waiting = true;
  return goal_tree::DONE;
}

// The blocks are read in storage order and their rates set afterwards, x
// outer and y inner: setting a rate changes nothing that the reading asks.
std::int32_t increase_protection(WorldHandlers& ctx, GoalNode& node) {
  world::World& w = ctx.world;
  const std::uint32_t g = block_orders::gang_record(w, ctx.slot).gang_index;
  const ObjId gang = ctx.gang_object();
  const std::int32_t cw = std::max(w.city_width(), 0), ch = std::max(w.city_height(), 0);
  map::tile_virtuals::LazyAnchors anchors;
  struct Rate {
    std::int32_t bx, by;
    std::int16_t level;
  };
  std::vector<Rate> rates;
  // A block counts only through a link whose owner is this gang.
  std::vector<bool> owned(w.game.city.blocks.size());
  // One pass over the links marks the blocks where the gang owns something, which spares the
  // others the tile-by-tile work below.
  for (const world::TileLink& l : w.tile_links)
    if (l.block < owned.size() && !owned[l.block] && is_gang(w, l.owner.to(), g)) owned[l.block] = true;
  for (std::int32_t by = 0; by < ch; ++by)
    for (std::int32_t bx = 0; bx < cw; ++bx) {
      const auto bi = static_cast<std::size_t>(std::int64_t{by} * cw + bx);
      if (bi >= owned.size() || !owned[bi]) continue;
      const city::Block* block = w.game.city.blocks.get(bi);
      if (!block) continue;
      std::uint32_t n = 0, sum = 0;
      // Only the inner three by three cells are read. Each cell counts by itself, so a building
      // that covers several of them weighs more in the average.
      for (std::int32_t x = 1; x <= 3; ++x)
        for (std::int32_t y = 1; y <= 3; ++y) {
          const auto cell = static_cast<std::size_t>(x + 5 * y);
          if (cell >= block->tiles.size()) continue;
          const auto [at, a] = anchor_of(*block, cell);
          if (a->base.own_kind < 1 || a->base.own_kind > 10) continue;
          const auto tx = static_cast<std::int16_t>(world::block_start(bx) + x);
          const auto ty = static_cast<std::int16_t>(world::block_start(by) + y);
          // The controller only for tiles the gang owns; the map is still
          // loaded at the first tile that needs it.
          anchors.load_for(w, tx, ty);
          const world::TileLink* link = w.tile_links.find(bi, at);
          if (!link || !is_gang(w, link->owner.to(), g)) continue;
          const auto ctrl = anchors.controller(w, tx, ty);
          if (!ctrl) continue;
          ++n;
          sum += attitude(w, *ctrl, g);
        }
      // With no counted tile the block keeps its rate, and the division below never sees a zero.
      if (n == 0) continue;
      const std::uint32_t avg = sum / n;
      // A lower average brings a higher rate: up to 119 gives 3, 120 to 170 gives 2, and 171
      // upwards gives 1. Attitudes of 100 and 141 average 120 after rounding down, hence rate 2.
      rates.push_back({bx, by, static_cast<std::int16_t>(avg < 120 ? 3 : avg < 171 ? 2 : 1)});
    }
  // Each block appears at most once, so no two entries tie and the order is fully determined.
  std::sort(rates.begin(), rates.end(),
            [](const Rate& a, const Rate& b) { return a.bx != b.bx ? a.bx < b.bx : a.by < b.by; });
  // The one rule that sets a block's rate and re-prices its businesses.
  for (const Rate& r : rates)
    plans::protection::adjust_protection_block(w, gang, static_cast<std::uint32_t>(r.bx), static_cast<std::uint32_t>(r.by),
                                               r.level);
  // The answer follows the waiting flag the node came in with, not whether rates were set.
  return node.waiting ? goal_tree::DONE : 0;
}

// Picks businesses by the state of their type across the economy, not by their own earnings;
// sell_business looks at those later.
std::vector<std::uint32_t> businesses_to_sell(const world::World& w, std::uint32_t slot) {
  (void)block_orders::gang_record(w, slot);
  std::vector<std::uint32_t> out;
  const auto& types = w.game.economy.businesses;
  for (const auto& p : w.gang_slots[slot].tiles.tiles_1dc) {
    const std::int32_t x = p.x, y = p.y;
    const auto* t = map::tile_virtuals::saved_cell(w, x, y).value_or(map::tile_virtuals::SavedCell{}).tile;
    if (!t) continue;
    const auto* k3 = business_of(t->body);
    if (!k3 || k3->business >= types.size()) continue;
    const auto& e = types[k3->business];
    // The zero test must come first, as held is the divisor. Capacity 109 for 100 held gives 109
    // and is listed, while 110 for 100 is not. The 64-bit product cannot overflow.
    if (e.held == 0 || std::uint64_t{e.capacity} * 100 / e.held >= 110) continue;
    const auto* centre = map::tile_virtuals::saved_cell(w, world::block_corner(x) + 2, world::block_corner(y) + 2)
                             .value_or(map::tile_virtuals::SavedCell{})
                             .tile;
    // A business that the block's centre tile points to by its coordinates is left off the list.
    if (centre && centre->base.own_kind == 2)
      if (const auto* k2 = std::get_if<city::body::Kind2>(&centre->body);
          k2 && k2->k2.rec_56.a == x && k2->k2.rec_56.b == y)
        continue;
    // x goes in the low half and y in the high half, so (3, 2) becomes 131075. Narrowing to 16
    // bits first keeps the sign bits of a negative x out of y's half.
    out.push_back(static_cast<std::uint32_t>(static_cast<std::uint16_t>(x)) |
                  static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16);
  }
  return out;
}

// Sorts the candidates by their type's income column, lowest first, then sells those that lose
// money.
std::int32_t sell_business(WorldHandlers& ctx, GoalNode& node) {
  world::World& w = ctx.world;
  struct Keyed {
    std::uint32_t pos = 0;
    std::uint8_t key = 0;
  };
  std::vector<Keyed> list;
  const auto& types = w.game.economy.businesses;
  for (const std::uint32_t p : businesses_to_sell(w, ctx.slot)) {
    Keyed k{p, 0};
    const auto c = map::tile_virtuals::saved_cell(w, static_cast<std::int16_t>(p & 0xFFFF), static_cast<std::int16_t>(p >> 16));
    // A business whose type cannot be found keeps key 0 and sorts among the lowest.
    if (const auto* k3 = c ? business_of(c->tile->body) : nullptr; k3 && k3->business < types.size())
      k.key = types[k3->business].income_column;
    list.push_back(k);
  }
  using gangs::succession::Rank;
  list = gangs::succession::list_sort(
      std::move(list),
      [](const Keyed& x, const Keyed& p) { return x.key < p.key ? Rank::Before : x.key == p.key ? Rank::With : Rank::After; },
      w.rng);
  if (list.empty()) return 0;
  const ObjId gang = ctx.gang_object();
  for (const Keyed& k : list) {
    const std::int32_t x = static_cast<std::int16_t>(k.pos & 0xFFFF), y = static_cast<std::int16_t>(k.pos >> 16);
    // The cell is looked up afresh for each entry, since sales made earlier in this loop may have
    // changed the city.
    const auto c = map::tile_virtuals::saved_cell(w, x, y);
    if (!c) continue;
    const auto* k3 = business_of(c->tile->body);
    // Net is read as a signed 16-bit number, and only a negative one leads to a sale; breaking
    // even is enough to be kept.
    if (!k3 || static_cast<std::int16_t>(k3->net) >= 0) continue;
    const auto block = static_cast<std::uint32_t>(c->block), tile = static_cast<std::uint32_t>(c->cell);
    (void)economy::tile_sale::sell_at(w, gang, block, tile, map::tile_controller::list_pos(w, block, tile));
  }
  // Reached whenever there were candidates, even if each was passed over and nothing was sold.
  node.waiting = true;
  return goal_tree::DONE;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> empty_land_for_sale(const world::World& w, std::uint32_t slot) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
  const std::int32_t cw = std::max(w.city_width(), 0), ch = std::max(w.city_height(), 0);
  // Columns are the outer loop, and this order decides which plot sell_empty_land takes among
  // equals.
  for (std::int32_t x = 0; x < 5 * cw; ++x)
    for (std::int32_t y = 0; y < 5 * ch; ++y) {
      const auto c = map::tile_virtuals::saved_cell(w, x, y);
      if (!c) continue;
      const auto* k1 = std::get_if<city::body::Kind1>(&c->tile->body);
      // All three conditions must hold: the body type, the tile's own kind and the building's
      // flag.
      if (!k1 || c->tile->base.own_kind != 1 || (k1->building.bits_28 & 0x10) == 0) continue;
      const auto block = static_cast<std::uint32_t>(c->block), tile = static_cast<std::uint32_t>(c->cell);
      if (economy::tile_sale::controlled_by_gang(w, block, tile, static_cast<std::int8_t>(slot)))
        out.emplace_back(block, tile);
    }
  return out;
}

// Sells a single plot per call, the one in the block with the lowest land value.
std::int32_t sell_empty_land(WorldHandlers& ctx, GoalNode& node) {
  world::World& w = ctx.world;
  const auto list = empty_land_for_sale(w, ctx.slot);
  if (list.empty()) return 0;
  std::size_t best = 0;
  // The strict comparison keeps the earliest of equals: values 40, 25, 25 select the second entry.
  for (std::size_t i = 1; i < list.size(); ++i)
    if (w.game.city.blocks[list[i].first].land_value < w.game.city.blocks[list[best].first].land_value) best = i;
  const auto [block, tile] = list[best];
  (void)economy::tile_sale::sell_at(w, ctx.gang_object(), block, tile, map::tile_controller::list_pos(w, block, tile));
  node.waiting = true;
  return goal_tree::DONE;
}

// Hands the work to child goals, in an order set by the gang's third personality value: 0 and 1
// use the first list, 2 and 3 the second, and anything higher does nothing.
std::int32_t dump_assets(WorldHandlers& ctx, GoalTree& tree, GoalNode& node) {
  const std::uint8_t p = ctx.gang().personality[2];
  if (p > 3) return 0;
  static constexpr std::uint8_t LOW[4] = {21, 20, 5, 13}, HIGH[4] = {5, 21, 13, 20};
  bool added = false;
  for (const std::uint8_t kind : p <= 1 ? LOW : HIGH) {
    // A kind already present anywhere in the tree is not added again.
    if (tree.present[kind] != 0) continue;
    if (goal_tree::make_child(tree, node, kind, [](GoalNode& c) { c.set_word(0, 1); }, ctx) != 0) added = true;
  }
  // Children left from an earlier call also keep the goal running; only a node with none at all
  // gives up.
  if (!added && node.children.empty()) return 0;
  node.waiting = true;
  return goal_tree::RUNNING;
}

std::int32_t run(WorldHandlers& ctx, GoalTree& tree, GoalNode& node) {
  // Kinds without a case return 0, the same answer as a goal that found nothing to do.
  switch (node.kind) {
    case COLLECT: return collect_protection(ctx, node);
    case INCREASE: return increase_protection(ctx, node);
    case SELL: return sell_business(ctx, node);
    case PROTECT: return protection(ctx, tree, node);
    case DUMP: return dump_assets(ctx, tree, node);
    case EMPTY_LAND: return sell_empty_land(ctx, node);
    default: return 0;
  }
}

}  // namespace sim::ai::protection
