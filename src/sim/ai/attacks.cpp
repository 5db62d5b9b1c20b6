/*
 * Turns a goal against a rival's income into strikes and reports whether that goal runs on, is
 * done or is dropped. Both attacks get strategies from goals::attack_strategies, build orders for
 * them, then may open an information goal when little is known of the rival. attack_business hands
 * its orders to the handlers; protection_orders returns plain strikes that attack_protection_world
 * makes into jobs. node.waiting carries progress between the steps: building orders sets it and
 * the final status reads it, so orders come first. Targets are picked by random draws, so moving a
 * draw changes the later picks.
 */
#include "sim/ai/attacks.hpp"

#include <algorithm>
#include <bit>

#include "formats/save/objects/gang.hpp"
#include "sim/ai/block_orders.hpp"
#include "sim/ai/places_near.hpp"
#include "sim/ai/gang_ai_recruit.hpp"
#include "sim/ai/goals.hpp"
#include "sim/ai/handlers.hpp"
#include "sim/ai/patrol.hpp"
#include "sim/ai/picks.hpp"
#include "sim/plans/areas.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::attacks {

namespace {

using biz_order::Blocks;
using biz_order::Spot;
using biz_order::Target;
using world::object::Class;

constexpr std::uint8_t INFO = 29;
// Or-ed onto the rival number in the child's first data byte: rival 2 gives 0x42.
constexpr std::uint8_t EXPLORE_BIT = 0x40;

// Each coordinate is cut to 16 bits before the shift, so a negative x cannot spill into y's half.
// For example (3, 2) becomes 0x00020003.
std::uint32_t pack(std::int32_t x, std::int32_t y) {
  return static_cast<std::uint32_t>(static_cast<std::uint16_t>(x)) | static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16;
}
Target strike(std::uint32_t pos, std::uint8_t crime, std::optional<world::object::ObjId> who = std::nullopt) {
  // The casts back to int16_t restore the sign that pack dropped: a half of 0xFFFF comes out as -1
  // again.
  return Target{who, static_cast<std::int16_t>(pos & 0xFFFF), static_cast<std::int16_t>(pos >> 16), crime};
}

// The set cells of a grid's w x h.
std::uint32_t cells_set(const BitGrid& g) {
  std::uint32_t n = 0;
  for (std::int64_t x = 0; x < world::width_of(g); ++x)
    for (std::int64_t y = 0; y < world::height_of(g); ++y) n += world::gbit(g, x, y) ? 1 : 0;
  return n;
}

// Asks for an information goal on the node's target; the result as step 3
// of the attacks describes it: 1 kept, 2 done, anything else dropped.
void ask_information(GoalTree& tree, GoalNode& node, Handlers& h, core::rng::GameRng* swap, bool& marked) {
  // The child is built outside the tree and owned here until it is either moved into node.children
  // or given back through delete_node; each path below does one of the two.
  GoalNode child = tree.new_node(INFO);
  child.data[0] = static_cast<std::uint8_t>(node.data[0] | EXPLORE_BIT);
  // This exchange pairs with the one right after expand. The expansion has to stay between them,
  // or the handlers and the caller would go on with each other's generator.
  if (swap) h.swap_rng(*swap);
  const std::int32_t st = goal_tree::expand(tree, child, h);
  if (swap) h.swap_rng(*swap);
  if (st == goal_tree::RUNNING) {
    // A full child list still counts as progress: the running child is deleted, yet marked is set
    // as if it had been kept.
    if (node.children.size() < goal_tree::MAX_CHILDREN)
      node.children.push_back(std::move(child));
    else
      tree.delete_node(std::move(child));
    marked = true;
  } else {
    // On a status other than RUNNING or DONE the caller's mark is left as it was, so a failed
    // request does not turn into progress.
    if (st == goal_tree::DONE) marked = true;
    tree.delete_node(std::move(child));
  }
}

// Keeps the order in which blocks first appear in the list. Strategy 4 of attack_business relies
// on this when it cuts the result down to the first block.
std::vector<std::pair<std::uint8_t, std::uint8_t>> distinct_blocks(const std::vector<BizIntel>& list) {
  std::vector<std::pair<std::uint8_t, std::uint8_t>> out;
  for (const BizIntel& e : list) {
    const std::pair b{static_cast<std::uint8_t>(world::block_of(e.at.first)), static_cast<std::uint8_t>(world::block_of(e.at.second))};
    if (std::ranges::find(out, b) == out.end()) out.push_back(b);
  }
  return out;
}

}  // namespace

// Walks the drawn strategies, gathers orders in one vector, passes them on once, and works out the
// status from the children and the mark. Kind 55 also strikes the legal fronts of the businesses;
// other kinds strike the businesses alone.
AttackResult attack_business(std::uint8_t kind, GoalTree& tree, GoalNode& node, std::uint8_t stance,
                             std::vector<BizIntel>& list, core::rng::GameRng& rng, bool flag,
                             const BlockLookup& lookup, Handlers& h) {
  std::vector<BizOrder> orders;
  // An alias, not a copy: setting marked below, or inside ask_information, changes the node
  // itself. A mark left from an earlier turn therefore also counts towards DONE.
  bool& marked = node.waiting;
  const bool fronts = kind == 55;
  if (!list.empty()) {
    // Shared by the strategies and not reset between them. Since the limits are tested after the
    // pushes, a later strategy still handles one business when the limit is already reached, and a
    // business with a front can carry the count from 26 to 28.
    std::size_t i = 0;
    for (const std::uint8_t s : goals::attack_strategies(0, stance, rng, flag)) {
      switch (s) {
        case 0:
          for (const BizIntel& e : list) {
            orders.push_back(strike(pack(e.at.first, e.at.second), 28));
            ++i;
            if (fronts && e.front) {
              orders.push_back(strike(pack(e.front->linked.first, e.front->linked.second), 28));
              ++i;
            }
            if (i >= MAX_STRIKES) break;
          }
          break;
        case 1:
          for (const BizIntel& e : list) {
            // A business without a known owner adds nothing, but the limit below is still tested
            // for it. This strategy stops at 18, not at MAX_STRIKES.
            if (e.tile.has_owner) {
              orders.push_back(strike(e.tile.owner_pos, 26, e.tile.owner));
              ++i;
            }
            if (fronts && e.front && e.front->has_owner) {
              orders.push_back(strike(e.front->owner_pos, 26, e.front->owner));
              ++i;
            }
            if (i >= 18) break;
          }
          break;
        case 2:
          // One order covers the whole set of blocks, so the strike count does not move.
          orders.push_back(Blocks{distinct_blocks(list)});
          break;
        case 3:
          for (const BizIntel& e : list) {
            if (fronts) {
              orders.push_back(strike(pack(e.at.first, e.at.second), 21));
              ++i;
              if (e.front) {
                orders.push_back(strike(pack(e.front->anchor.first, e.front->anchor.second), 21));
                ++i;
              }
            } else {
              orders.push_back(strike(pack(e.tile.anchor.first, e.tile.anchor.second), 21));
              ++i;
            }
            if (i >= MAX_STRIKES) break;
          }
          break;
        case 4: {
          auto blocks = distinct_blocks(list);
          // While strikes are left, the blocks are sorted, which fixes the order of the spots and
          // so which spot a given draw hits. Otherwise just the first block seen is kept; the list
          // is not empty here, so there is one.
          if (i < MAX_STRIKES) {
            std::ranges::stable_sort(blocks);
          } else {
            blocks.resize(1);
          }
          std::vector<std::uint32_t> spots;
          for (const auto& [bx, by] : blocks)
            for (const auto& [x, y] : lookup(bx, by))
              if (const auto p = pack(x, y); std::ranges::find(spots, p) == spots.end()) spots.push_back(p);
          // Draws without replacement, up to 27 spots whatever i says. Testing for an empty list
          // first also keeps the modulo from dividing by zero.
          for (std::size_t n = 0; n < MAX_STRIKES && !spots.empty(); ++n) {
            const std::size_t k = rng.next() % spots.size();
            orders.push_back(Spot{spots[k], static_cast<std::uint8_t>(fronts ? 25 : 28)});
            spots.erase(spots.begin() + static_cast<std::ptrdiff_t>(k));
          }
          break;
        }
        default:
          // An unknown strategy discards the orders gathered so far and returns before the
          // handlers see them; draws already made and a mark already set stay.
          return {};
      }
      // Set for a strategy that was carried out even if it found nothing to strike, such as owners
      // in a list where none is known.
      marked = true;
    }
  }
  (void)h.biz_orders(node, orders);
  // Fewer than three known businesses is too few, and an empty list comes straight here. The
  // subtree test keeps a second information goal from being opened while one is still below this
  // node.
  if (!goal_tree::subtree_has(node, INFO) && list.size() < 3) ask_information(tree, node, h, &rng, marked);
  if (!node.children.empty()) {
    marked = true;
    return {goal_tree::RUNNING, std::move(orders)};
  }
  return {marked ? goal_tree::DONE : 0, std::move(orders)};
}

// Builds the strikes without touching the world, apart from node.waiting and the known list, from
// which raided buildings are removed. Forms 2 and 3 are bare markers without a position;
// attack_protection_world expands them over the area.
std::vector<ProtStrike> protection_orders(GoalNode& node, const ProtInput& in, std::vector<std::uint32_t>& known,
                                          core::rng::GameRng& rng, bool flag, const AnchorFn& anchor,
                                          const FreeSpot& free_spot) {
  std::vector<ProtStrike> out;
  for (const std::uint8_t s : goals::attack_strategies(1, in.stance, rng, flag)) {
    switch (s) {
      case 0: {
        // 0: no strike for this personality.
        const std::uint8_t crime = in.personality == 0 ? 27 : in.personality == 1 ? 28 : in.personality == 2 ? 25 : 0;
        // A copy, because cells are cleared as they are used, while protection_finish still needs
        // the full area for its count.
        BitGrid area = in.area;
        // Recounted on each pass. The picked cell lies in the square cleared below, so the count
        // falls and the loop ends.
        for (std::uint32_t n = cells_set(area); n > 0; n = cells_set(area)) {
          const std::uint32_t pick = rng.next() % n;
          std::int32_t cx = 0, cy = 0;
          std::uint32_t seen = 0;
          // Finds the set cell with index pick, counting down the columns. The inner break leaves
          // seen at pick + 1, which also ends the outer loop.
          for (std::int32_t x = 0; x < world::width_of(area) && seen <= pick; ++x)
            for (std::int32_t y = 0; y < world::height_of(area); ++y)
              if (world::gbit(area, x, y) && seen++ == pick) {
                cx = x;
                cy = y;
                break;
              }
          // Clears 11 by 11 cells around the pick, so a later pick lies at least 6 cells away in x
          // or y.
          for (std::int32_t x = cx - 5; x <= cx + 5; ++x)
            for (std::int32_t y = cy - 5; y <= cy + 5; ++y) world::gclear(area, x, y);
          // Area cells are blocks of 5 by 5 tiles: cell (4, 7) aims at tile (20, 35).
          world::Pos aim = world::Pos::at(5 * cx, 5 * cy, 48, 48);
          // Runs even when crime is 0, so the draws are spent whether or not a strike comes out.
          free_spot(aim, rng);
          if (crime != 0)
            out.push_back({0, crime, pack(aim.x, aim.y),
                           static_cast<std::uint16_t>(static_cast<std::uint8_t>(aim.sx) |
                                                      static_cast<std::uint8_t>(aim.sy) << 8)});
        }
        break;
      }
      case 1:
        // Each raid takes its building out of known, so one call does not pick the same entry
        // twice.
        for (std::size_t n = 0; n < MAX_STRIKES && !known.empty(); ++n) {
          const std::size_t k = rng.next() % known.size();
          const std::uint32_t p = known[k];
          known.erase(known.begin() + static_cast<std::ptrdiff_t>(k));
          const auto [ax, ay] = anchor(static_cast<std::int16_t>(p & 0xFFFF), static_cast<std::int16_t>(p >> 16));
          out.push_back({1, 21, pack(ax, ay), 0});
        }
        node.waiting = true;
        break;
      case 2:
        out.push_back({2, 14, 0, 0});
        node.waiting = true;
        break;
      // Strategies other than 0, 1 and 2 end up here, so no unknown strategy is rejected as in
      // attack_business.
      default:
        out.push_back({3, 18, 0, 0});
        node.waiting = true;
        break;
    }
  }
  return out;
}

// Gives the status once the strikes are built. An information goal already below the node means
// RUNNING; otherwise one is opened if the known area is too small, and after that older children
// or the mark decide.
std::int32_t protection_finish(GoalTree& tree, GoalNode& node, const ProtInput& in, Handlers& h) {
  if (goal_tree::subtree_has(node, INFO)) {
    node.waiting = true;
    return goal_tree::RUNNING;
  }
  const bool had = !node.children.empty();
  // Whole-number division: a rival with 10 blocks gives 3, so up to 2 known cells ask for
  // information. Below 3 blocks the limit is 0 and nothing is asked.
  if (cells_set(in.area) < in.rival_blocks / 3) {
    GoalNode child = tree.new_node(INFO);
    child.data[0] = static_cast<std::uint8_t>(node.data[0] | EXPLORE_BIT);
    const std::int32_t st = goal_tree::expand(tree, child, h);
    if (st == goal_tree::RUNNING && node.children.size() < goal_tree::MAX_CHILDREN) {
      node.children.push_back(std::move(child));
      node.waiting = true;
      return goal_tree::RUNNING;
    }
    // Reached with RUNNING just when the child list is full; the child is dropped but still counts
    // as progress.
    if (st == goal_tree::RUNNING || st == goal_tree::DONE) node.waiting = true;
    tree.delete_node(std::move(child));
  }
  if (had) {
    node.waiting = true;
    return goal_tree::RUNNING;
  }
  return node.waiting ? goal_tree::DONE : 0;
}

std::pair<std::int32_t, std::vector<ProtStrike>> attack_protection(GoalTree& tree, GoalNode& node, const ProtInput& in,
                                                                   std::vector<std::uint32_t>& known,
                                                                   core::rng::GameRng& rng, bool flag,
                                                                   const AnchorFn& anchor, const FreeSpot& free_spot,
                                                                   Handlers& h) {
  auto strikes = protection_orders(node, in, known, rng, flag, anchor, free_spot);
  return {protection_finish(tree, node, in, h), std::move(strikes)};
}

// Gathers the input from the gang's intel and the rival's record, builds the strikes, writes back
// the generator and the remaining buildings, then turns strikes into jobs.
std::int32_t attack_protection_world(handlers::WorldHandlers& ctx, GoalTree& tree, GoalNode& node) {
  world::World& w = ctx.world;
  const std::uint8_t a = node.data[0];
  const bool recorded = a <= 3 && a < ctx.extra.intel.size();
  ProtInput in;
  std::vector<std::uint32_t> known;
  if (recorded) {
    in.area = ctx.extra.intel[a].presence;
    for (const auto& [x, y] : ctx.extra.intel[a].buildings) known.push_back(pack(x, y));
  } else {
    // Without a record the area is an empty grid of the standard size, so strategy 0 finds no cell
    // and no building can be raided.
    in.area = plans::galloc(plans::BLOCKS_W, plans::BLOCKS_H);
  }
  const auto& g = ctx.gang();
  if (a < w.gang_bytes() && a < 8) {
    in.stance = g.stance.v[a];
    // The rival's blocks are the set bits in its own grid, which protection_finish compares with
    // what this gang knows.
    if (a < w.gang_slots.size() && w.gang_slots[a].gang < w.objects.size())
      if (const auto* r = w.obj(w.gang_slots[a].gang).data.get<Class::Gang>())
        for (const std::uint8_t b : r->grid_b.data) in.rival_blocks += static_cast<std::uint32_t>(std::popcount(b));
  }
  in.personality = g.personality[6];
  core::rng::GameRng rng = w.rng;
  const auto map = w.place_map_shared();
  const gang_intel::WorldIntel intel(w);
  gang_ai_recruit::Streets streets(*map);
  const AnchorFn anchor = [&](std::int32_t x, std::int32_t y) { return gang_intel::tile_anchor_own(w, x, y); };
  const FreeSpot free_spot = [&](world::Pos& p, core::rng::GameRng& r) {
    const world::Pos start = p;
    // Each try starts again from the original position, and the last argument grows by one every
    // five tries: 1 for tries 1 to 4, 2 for 5 to 9, and 201 at try 1000. If none is accepted the
    // position stays as it was, with the draws spent.
    for (std::int32_t t = 1; t <= 1000; ++t) {
      world::Pos q = start;
      (void)places_near::pos_random_near(
          r, streets, [&](std::int32_t x, std::int32_t y) { return places_near::world_anchor(w, *map, x, y); },
          q, t / 5 + 1);
      if (const auto c = intel.gang_ctrl_anchored(q.x, q.y, *map); c && *c == 15) {
        p = q;
        return;
      }
    }
    p = start;
  };
  const auto strikes = protection_orders(node, in, known, rng, ctx.options.ga4, anchor, free_spot);
  // Put back before protection_finish, which can expand a goal; a later write would undo draws
  // made from the world's generator there.
  w.rng = rng;
  if (recorded) {
    auto& list = ctx.extra.intel[a].buildings;
    // Replaces the record with what was not raided, so later turns choose among the remaining
    // buildings.
    list.clear();
    for (const std::uint32_t p : known)
      list.emplace_back(static_cast<std::uint16_t>(p & 0xFFFF), static_cast<std::uint16_t>(p >> 16));
  }
  const auto tag = static_cast<std::int8_t>(node.job_tag);
  for (const ProtStrike& s : strikes) {
    // Form 0 carries its position inside the tile in extra, low byte first: 0x3030 gives 48 and
    // 48. The others use 48 directly.
    const world::Pos at = world::Pos::at(static_cast<std::int16_t>(s.pos & 0xFFFF), static_cast<std::int16_t>(s.pos >> 16),
                                         s.form == 0 ? (s.extra & 0xFF) : 48, s.form == 0 ? (s.extra >> 8) : 48);
    switch (s.form) {
      case 0: case 1: {
        const std::size_t j = ctx.new_order(node.serial, tag, s.crime);
        ctx.jobs[j].pos = at;
        break;
      }
      case 2:
        for (const BitGrid& group : patrol::patrol_orders_opt(in.area, 8, ctx.options.ga23)) {
          auto job = ctx.default_job(node.serial, static_cast<std::int8_t>(tag - 1), 14);
          job.area = group;
          (void)ctx.push_block_order(std::move(job));
        }
        break;
      default: {
        const auto [bw, bh] = block_orders::rule_blocks(w);
        // The size must match rule_blocks times 5, since anchor_tiles_only skips a grid of another
        // size.
        BitGrid tiles = plans::galloc(5 * bw, 5 * bh);
        plans::gscale(tiles, in.area);
        const auto orders = block_orders::block_orders_world(w, ctx.slot, 18, tiles);
        ctx.push_block_jobs(node.serial, tag, 18, orders.areas);
        // Recorded before the serial moves on, so the record gets the first of the skipped
        // serials.
        picks::record_empty_block_order_serial(ctx.records, w.order_serial, orders.extra);
        w.order_serial = static_cast<std::uint16_t>(w.order_serial + orders.extra);
        break;
      }
    }
  }
  return protection_finish(tree, node, in, ctx);
}

}  // namespace sim::ai::attacks
