/*
 * Runs a gang's standing assets goal and holds the tile, business and territory helpers around it.
 * A run of the goal settles protection first, then calls the upkeep steps, then weighs a bribe and
 * last compares income with wages. New child goals are expanded before they are attached, and the
 * waiting flag on the node carries the outcome from step to step. The bribe choice rests on the
 * territory count, while the headquarters input and the position filters all go through one tile
 * lookup that rejects places without a record.
 */
#include "sim/ai/assets_goal.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/ai/handlers.hpp"
#include "sim/ai/officials.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::assets_goal {

namespace {

namespace city = formats::save::city;
using world::object::Class;

// Passing through unsigned keeps the low 32 bits, so 2147483648 becomes -2147483648 instead of
// being clamped.
std::int32_t wrap32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

// Searches below the node only; the node's own kind does not count.
bool child_holds(const GoalNode& node, std::uint8_t kind) {
  return std::ranges::any_of(node.children,
                             [kind](const GoalNode& c) { return c.kind == kind || goal_tree::subtree_has(c, kind); });
}

// The node is searched on its own as well as from the root, so it counts even when it is not
// linked under the root.
bool tree_holds(const GoalTree& tree, const GoalNode& node, std::uint8_t kind) {
  if (tree.root && (tree.root->kind == kind || goal_tree::subtree_has(*tree.root, kind))) return true;
  return node.kind == kind || goal_tree::subtree_has(node, kind);
}

const formats::save::objects::person::Gang& gang_of(const world::World& w, std::uint32_t slot) {
  // A slot out of range takes the object count as its id, which fails the bounds check below and
  // ends in the same fatal stop as a wrong object.
  const auto id = slot < w.gang_slots.size() ? w.gang_slots[slot].gang : w.objects.size();
  const auto* g = id < w.objects.size() && w.obj(id).cls == Class::Gang ? w.obj(id).data.get<Class::Gang>() : nullptr;
  if (!g) base::fatal("internal error: entered unreachable code: gang slot holds a gang");
  return *g;
}

}  // namespace

std::optional<std::size_t> bribe_choice(const AssetsInput& in) {
  // The bar rises with the level: 161 at level 0, 225 at level 2.
  const std::int32_t least = 161 + 32 * std::int32_t{in.level};
  std::optional<std::size_t> best;
  std::int32_t most = 0;
  for (std::size_t i = 0; i < in.people.size(); ++i) {
    const AssetsPerson& p = in.people[i];
    if (p.hostility < least) continue;
    // The square reaches r tiles each way from the person, so type 35 covers 101 x 101 tiles and
    // the others 51 x 51.
    const std::int32_t r = p.type == 35 ? 50 : 25, x = p.x, y = p.y;
    const std::int32_t n = territory_tiles_in_rect(in.territory, x - r, y - r, x + r, y + r);
    // Strictly greater keeps the earlier person on a tie: counts 4, 9, 9 pick index 1.
    if (n >= 1 && n > most) {
      most = n;
      best = i;
    }
  }
  return best;
}

std::int32_t assets(world_services::AssetsWorld& world, GoalTree& tree, GoalNode& node, goal_tree::Handlers& h,
                    bool ga21, bool ga7) {
  // Saved before the reset, because the branch that finds a protection goal already standing must
  // put the old flag back.
  const bool acted = node.waiting;
  node.waiting = false;
  node.always_run = true;
  if (ga21 && tree_holds(tree, node, PROTECTION)) {
    node.waiting = acted;
  } else {
    GoalNode child = tree.new_node(PROTECTION);
    // Only a child still running joins the tree; one that ends at once is deleted here.
    const std::int32_t st = goal_tree::expand(tree, child, h);
    if (st == goal_tree::RUNNING) {
      (void)officials::add_child(tree, node, std::move(child));
      node.waiting = true;
    } else {
      tree.delete_node(std::move(child));
      if (st == goal_tree::DONE) node.waiting = false;
    }
  }

  world.assets_lawyer_upkeep(node);
  world.assets_wages();
  world.assets_run_businesses(node);
  world.assets_hq_safety(tree, node);
  const std::int32_t unhappy = world.assets_racket_upkeep(node);
  // Read after the upkeep calls, so the bribe and the income check see what those calls left
  // behind.
  const AssetsInput in = world.assets_input();

  if (unhappy > 0)
    if (const auto pick = bribe_choice(in)) {
      const AssetsPerson& p = in.people[*pick];
      const std::int32_t allowance = world.assets_allowance();
      // A price equal to the allowance is not paid: 500 against 500 goes to the money request
      // below.
      if (p.price < allowance) {
        world.assets_set_allowance(wrap32(std::int64_t{allowance} - p.price));
        world.assets_bribe_order(node, routines::Bribe{p.object, p.price, static_cast<std::int16_t>(p.x),
                                                       static_cast<std::int16_t>(p.y), p.sx, p.sy});
      } else {
        // The bribe is not ordered on this run. A request that is running or done returns early
        // and skips the income check; with any other result it is dropped and control falls
        // through to that check.
        GoalNode ask = tree.new_node(RAISE_MONEY);
        ask.set_word(0, p.price);
        const std::int32_t st = goal_tree::expand(tree, ask, h);
        if (st == goal_tree::RUNNING) {
          (void)officials::add_child(tree, node, std::move(ask));
          node.waiting = true;
          return goal_tree::RUNNING;
        }
        tree.delete_node(std::move(ask));
        if (st == goal_tree::DONE) {
          node.waiting = false;
          return goal_tree::RUNNING;
        }
      }
    }

  const bool asking = child_holds(node, RAISE_MONEY);
  bool want = false;
  if (!ga7) {
    const std::int64_t income = std::int64_t{in.legal_income} + in.illegal_income;
    want = !asking && static_cast<std::uint8_t>(income & 0xFF) != static_cast<std::uint8_t>(in.wages & 0xFF);
  } else {
    const std::int32_t shortfall = wrap32(std::int64_t{in.wages} - in.illegal_income - in.legal_income);
    // A shortfall over 500 asks even while a request stands; 1 to 500 asks only when none does.
    // Wages 1200 against income 800 give 400, so a standing request holds it back.
    want = shortfall > 500 || (shortfall > 0 && !asking);
  }
  if (want) (void)goal_tree::make_child(tree, node, RAISE_MONEY, [](GoalNode& c) { c.set_word(0, MONEY_WANTED); }, h);
  return goal_tree::RUNNING;
}

std::int32_t assets_world(handlers::WorldHandlers& ctx, GoalTree& tree, GoalNode& node) {
  // The same context serves both as the assets world and as the goal handlers.
  return assets(ctx, tree, node, ctx, ctx.options.ga21, ctx.options.ga7);
}

// ---- the headquarters ----

std::optional<HqTile> hq_tile_at(const world::World& w, std::int32_t x, std::int32_t y) {
  // City sizes are in blocks of 5 tiles. Negative positions must go here, since -4 to -1 would
  // otherwise count as block 0.
  if (x < 0 || y < 0 || x >= 5 * std::int64_t{w.city_width()} || y >= 5 * std::int64_t{w.city_height()})
    return std::nullopt;
  const auto* b = w.game.city.blocks.get(static_cast<std::size_t>(w.city_width()) * static_cast<std::size_t>(world::block_of(y)) +
                                         static_cast<std::size_t>(world::block_of(x)));
  const auto cell = static_cast<std::size_t>(world::tile_in_block(x, y));
  if (!b || cell >= b->tiles.size()) return std::nullopt;
  const city::Tile& t = b->tiles[cell];
  HqTile out;
  out.kind = t.kind;
  // For any other body the result carries the tile kind alone and the remaining fields keep their
  // defaults.
  const bool building = std::holds_alternative<city::body::Kind2>(t.body) ||
                        std::holds_alternative<city::body::Kind3>(t.body) ||
                        std::holds_alternative<city::body::Kind4>(t.body) ||
                        std::holds_alternative<city::body::Kind5>(t.body) ||
                        std::holds_alternative<city::body::Kind6>(t.body) ||
                        std::holds_alternative<city::body::Kind7>(t.body);
  const auto* bld = building ? economy::buildings::building_of(t.body) : nullptr;
  if (!bld) return out;
  // Gangs 0 to 3 have a bit each in the building record, so 5 marks gangs 0 and 2; gangs 4 to 7
  // are looked up by position.
  for (std::uint32_t g = 0; g < 4; ++g) out.known[g] = (bld->bits_28 >> g & 1) != 0;
  for (std::uint32_t g = 4; g < 8; ++g)
    out.known[g] = map::gang_bits::knows_at(w, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), g);
  out.word = bld->bits_38_b;
  if (const auto* k = std::get_if<city::body::Kind2>(&t.body)) out.extra = k->k2.business;
  if (const auto* k = std::get_if<city::body::Kind4>(&t.body)) out.extra = k->k2.business;
  out.grade = static_cast<std::uint8_t>(bld->bits_38_a & 7);
  return out;
}

HqSafetyInput hq_safety_input(const world::World& w, std::uint32_t slot) {
  // Checks the slot before it is used as an index below.
  const auto& g = gang_of(w, slot);
  HqSafetyInput in;
  in.slot = static_cast<std::uint8_t>(slot);
  for (const auto& p : w.gang_slots[slot].tiles.tiles_1fc)
    if (const auto t = hq_tile_at(w, p.x, p.y))
      in.candidates.push_back({static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y), *t});
  in.hq = hq_tile_at(w, g.pos_2d0.x, g.pos_2d0.y);
  in.planned = hq_tile_at(w, g.pos_2d6.x, g.pos_2d6.y);
  // Compares coordinates only, so it can be true even when neither position has a tile.
  in.same = g.pos_2d0.x == g.pos_2d6.x && g.pos_2d0.y == g.pos_2d6.y;
  return in;
}

std::vector<std::pair<std::int16_t, std::int16_t>> hq_list_positions(
    const world::World& w, std::span<const std::pair<std::int16_t, std::int16_t>> positions) {
  // Order and duplicates are kept.
  std::vector<std::pair<std::int16_t, std::int16_t>> out;
  for (const auto& p : positions)
    if (hq_tile_at(w, p.first, p.second)) out.push_back(p);
  return out;
}

std::optional<std::pair<std::int16_t, std::int16_t>> hq_first_position(
    const world::World& w, std::span<const std::pair<std::int16_t, std::int16_t>> positions) {
  for (const auto& p : positions)
    if (hq_tile_at(w, p.first, p.second)) return p;
  return std::nullopt;
}

void move_hideaway(world::World& w, std::uint32_t slot, std::int16_t x, std::int16_t y) {
  (void)gang_of(w, slot);
  // The check above makes this index and pointer good. Only pos_2d6 moves; pos_2d0 stays as it
  // was.
  auto& g = *w.obj_mut(w.gang_slots[slot].gang).data.get<Class::Gang>();
  g.pos_2d6.x = x;
  g.pos_2d6.y = y;
}

bool known_by_other(const std::array<bool, 8>& known, std::uint32_t slot) {
  for (std::uint32_t g = 0; g < 8; ++g)
    if (g != slot && known[g]) return true;
  return false;
}

RunActs run_businesses(std::span<const RunBusiness> legal, std::span<const RunBusiness> illegal) {
  RunActs out;
  const auto walk = [&out](std::span<const RunBusiness> list, std::uint8_t l, bool skip_10) {
    // The index counts skipped entries too, so a reference points into the caller's own list.
    for (std::size_t k = 0; k < list.size(); ++k) {
      const RunBusiness& b = list[k];
      if (skip_10 && b.kind == 10) continue;
      // With status -1 a running business is closed and an idle one left alone; neither is
      // visited.
      if (b.status < 0) {
        if (b.running()) out.close.emplace_back(l, k);
      } else if (!b.running()) {
        out.open.emplace_back(l, k);
        out.visit.push_back(b.pos);
      } else if (b.own) {
        out.visit.push_back(b.pos);
      }
    }
  };
  // Legal businesses come first in all three result lists.
  walk(legal, 0, false);
  walk(illegal, 1, true);
  return out;
}

bool territory_has_tile(const BitGrid& grid, std::int32_t x, std::int32_t y) {
  if (x < -4 || y < -4) return false;
  const std::int32_t bx = world::block_of(x), by = world::block_of(y);
  // Checked in blocks against the grid's own size, before the bit is read.
  if (bx >= world::width_of(grid) || by >= world::height_of(grid)) return false;
  return world::gbit(grid, bx, by);
}

std::int32_t territory_tiles_in_rect(const BitGrid& grid, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                     std::int32_t y1) {
  const std::int64_t gw = world::width_of(grid), gh = world::height_of(grid);
  const bool standard = gw <= 40 && gh <= 32;
  // A grid 40 wide gives 5 tiles to a block, one 20 wide gives 10, so x = 57 falls in block 5.
  // Larger grids keep 5.
  const std::int64_t mw = standard ? 200 : 5 * gw, mh = standard ? 160 : 5 * gh;
  if (mw <= 0 || mh <= 0) return 0;
  const std::int64_t ax = std::max<std::int64_t>(x0, 0), ay = std::max<std::int64_t>(y0, 0);
  // Stopping at the last map tile keeps the scaled block index below the grid size. A rectangle
  // wholly outside the map counts 0.
  const std::int64_t bx = std::min<std::int64_t>(x1, mw - 1), by = std::min<std::int64_t>(y1, mh - 1);
  std::int32_t n = 0;
  for (std::int64_t y = ay; y <= by; ++y)
    for (std::int64_t x = ax; x <= bx; ++x)
      if (world::gbit(grid, gw * x / mw, gh * y / mh)) ++n;
  return n;
}

}  // namespace sim::ai::assets_goal
