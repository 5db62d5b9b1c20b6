/*
 * Works against a gang that is close to winning: it gathers what is known of the target, picks
 * strikes by goal progress, candidacy and lawyer weeks, and then settles the state of the goal
 * node. The world entry also turns the picks into jobs, while the plain entry hands them back.
 * Picking must come before settling, because it sets the node's waiting mark, which decides
 * between done and nothing to do. Random draws happen only in branches that apply, so their order
 * is part of the result.
 */
#include "sim/ai/stop_winner.hpp"

#include <bit>

#include "formats/save/objects/gang.hpp"
#include "sim/ai/block_orders.hpp"
#include "sim/ai/handlers.hpp"
#include "sim/ai/patrol.hpp"
#include "sim/ai/picks.hpp"
#include "sim/gangs/gang_week_update.hpp"
#include "sim/plans/areas.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::stop_winner {

namespace {

using world::object::Class;
using world::object::ObjId;

// INFO is the kind of a child goal node; the others are crime codes carried by the orders.
constexpr std::uint8_t INFO = 29, EXPLORE = 12, PATROL = 14, EXTORT = 18, BOMB = 25, KILL = 26, TORCH = 28;

std::int32_t set_bits(const formats::save::objects::BitGrid& g) {
  std::int32_t n = 0;
  for (const std::uint8_t b : g.data) n += std::popcount(b);
  return n;
}

bool odd(std::uint32_t d) { return (d & 1) != 0; }

}  // namespace

// Missing intel leaves the known lists and block count at their initial values. The stance is read
// only for a target inside both the gang columns and the eight stance entries.
StopWinnerInput stop_winner_input(const world::World& w, std::uint32_t slot, std::uint8_t target,
                                  const gang_intel::IntelRecord* intel) {
  StopWinnerInput in;
  const auto& own = block_orders::gang_record(w, slot);
  if (intel) {
    in.legal_known = intel->buildings;
    in.illegal_known = intel->lots;
    in.intel_blocks = set_bits(intel->presence);
  }
  in.objective = w.objective_kind;
  in.territory_goal = static_cast<std::int32_t>(w.game.settings.territory_goal);
  in.wealth_goal = static_cast<std::int32_t>(w.game.settings.v_08);
  in.stance = target < w.gang_bytes() && target < 8 ? own.stance.v[target] : 0;
  // These early exits leave the lawyer mark as initialised. Once the gang's record is found it
  // becomes 0, then 1 if the first listed lawyer has an entity to take a position from.
  if (target >= 4 || target >= w.gang_slots.size()) return in;
  const ObjId gid = w.gang_slots[target].gang;
  const auto* g = gid < w.objects.size() ? w.obj(gid).data.get<Class::Gang>() : nullptr;
  if (!g) return in;
  in.lawyer = 0;
  const auto lawyers = w.obj(gid).child_list(world::link_names::LAWYER);
  if (!lawyers.empty())
    if (const auto* e = w.obj(lawyers.front()).data.entity()) {
      in.lawyer = 1;
      in.lawyer_pos = {static_cast<std::uint16_t>(e->pos.x), static_cast<std::uint16_t>(e->pos.y)};
      // Both sub-positions share one word, sx low and sy high: 48 and 16 give 4144. The kill order
      // takes them apart again the same way.
      in.lawyer_sub = static_cast<std::uint16_t>(e->pos.sx | e->pos.sy << 8);
      in.lawyer_obj = lawyers.front();
    }
  in.territory = set_bits(g->grid_b);
  in.lawyer_weeks = static_cast<std::int32_t>(g->lawyer_weeks);
  in.slot_list1_len = static_cast<std::int32_t>(w.gang_slots[target].tiles.tiles_1dc.size());
  in.slot_list2_len = static_cast<std::int32_t>(w.gang_slots[target].tiles.tiles_1fc.size());
  in.in_play = world::life_state(*g) == 0;
  in.running = g->running_for_mayor != 0;
  // The worth is worked out just for the objective that compares it, and for a gang still in play.
  if (in.objective == 2 && in.in_play) in.net_worth = gangs::gang_week_update::gang_worth(w, target).total();
  return in;
}

// Legal tiles come first, up to MAX_STRIKES. The first illegal tile is exempt from the limit, so a
// full set of legal strikes plus three known lots gives MAX_STRIKES + 1 orders. With nothing
// known, nothing is added.
void list_orders(std::uint8_t crime, const StopWinnerInput& in, std::vector<StopOrder>& out) {
  std::size_t added = 0;
  for (const TilePos& p : in.legal_known) {
    out.push_back({2, crime, 0, p});
    if (++added >= MAX_STRIKES) break;
  }
  for (std::size_t k = 0; k < in.illegal_known.size(); ++k) {
    if (k > 0 && added >= MAX_STRIKES) break;
    out.push_back({2, crime, 0, in.illegal_known[k]});
    ++added;
  }
}

// A lawyer mark of 2 or a target out of play returns before the node is touched. After that the
// four tests are independent, so one call can add orders from several of them.
std::vector<StopOrder> stop_winner_orders(GoalNode& node, const StopWinnerInput& in, core::rng::GameRng& rng) {
  std::vector<StopOrder> out;
  if (in.lawyer == 2 || !in.in_play) return out;
  node.job_tag = 252;
  // Triggers above 80 percent of the goal: for 100000 the worth must be over 80000. An even draw
  // sends patrols instead of bombs.
  if (in.objective == 2 && static_cast<std::int32_t>(static_cast<std::uint32_t>(in.wealth_goal) * 80u) / 100 < in.net_worth) {
    if (odd(rng.next()))
      list_orders(BOMB, in, out);
    else
      out.push_back({1, PATROL, 0, {}});
    node.waiting = true;
  }
  // The same 80 percent, rounded down: a goal of 7 gives 5, so 6 blocks trigger it. Stances 3 and
  // 4 draw between torching and extortion, stance 2 extorts without a draw, and other stances do
  // nothing.
  if (in.objective == 1 && static_cast<std::int32_t>(static_cast<std::uint32_t>(in.territory_goal) * 80u) / 100 < in.territory) {
    if (in.stance == 3 || in.stance == 4) {
      if (odd(rng.next()))
        list_orders(TORCH, in, out);
      else
        out.push_back({0, EXTORT, 1, {}});
      node.waiting = true;
    } else if (in.stance == 2) {
      out.push_back({0, EXTORT, 1, {}});
      node.waiting = true;
    }
  }
  // One draw in three ways. Without a lawyer to kill, the second outcome falls through to bombing,
  // which then covers two of the three.
  if (in.running) {
    const std::uint32_t d = rng.next() % 3;
    if (d == 0)
      out.push_back({0, EXTORT, 1, {}});
    else if (d == 1 && in.lawyer == 1)
      out.push_back({3, KILL, 0, in.lawyer_pos});
    else
      list_orders(BOMB, in, out);
    node.waiting = true;
  }
  if (in.lawyer_weeks > 0) {
    const std::uint32_t d = rng.next() % 3;
    if (d == 0)
      out.push_back({1, PATROL, 0, {}});
    else if (d == 1)
      list_orders(BOMB, in, out);
    else
      out.push_back({0, EXPLORE, 0, {}});
    node.waiting = true;
  }
  return out;
}

// A node that already has an INFO goal somewhere below it keeps running and gets no second one.
std::int32_t stop_winner_finish(GoalTree& tree, GoalNode& node, const StopWinnerInput& in, Handlers& h) {
  bool held = false;
  for (const GoalNode& c : node.children) held |= c.kind == INFO || goal_tree::subtree_has(c, INFO);
  if (held) {
    node.waiting = true;
    return goal_tree::RUNNING;
  }
  const bool incomplete = static_cast<std::int32_t>(in.legal_known.size()) < in.slot_list1_len ||
                          static_cast<std::int32_t>(in.illegal_known.size()) < in.slot_list2_len ||
                          in.intel_blocks < in.territory;
  // Knowing fewer tiles or blocks than the target holds calls for more information. The child
  // carries the target with bit 0x40 added, so target 2 becomes 66. It is kept only while running
  // and with at most 19 children present; otherwise it is deleted, and a finished one still sets
  // the waiting mark.
  if (in.lawyer != 2 && incomplete) {
    GoalNode child = tree.new_node(INFO);
    child.data[0] = static_cast<std::uint8_t>(node.data[0] | 0x40);
    const std::int32_t st = goal_tree::expand(tree, child, h);
    if (st == goal_tree::RUNNING && node.children.size() <= 19) {
      node.children.push_back(std::move(child));
    } else {
      if (st == goal_tree::DONE) node.waiting = true;
      tree.delete_node(std::move(child));
    }
  }
  if (!node.children.empty()) {
    node.waiting = true;
    return goal_tree::RUNNING;
  }
  // Without children, the node is done if something set its waiting mark, and 0 reports that there
  // was nothing to do.
  return node.waiting ? goal_tree::DONE : 0;
}

std::pair<std::int32_t, std::vector<StopOrder>> stop_winner(GoalTree& tree, GoalNode& node, const StopWinnerInput& in,
                                                            core::rng::GameRng& rng, Handlers& h) {
  auto orders = stop_winner_orders(node, in, rng);
  return {stop_winner_finish(tree, node, in, h), std::move(orders)};
}

std::int32_t stop_winner_world(handlers::WorldHandlers& ctx, GoalTree& tree, GoalNode& node) {
  world::World& w = ctx.world;
  const std::uint8_t t = node.data[0];
  const gang_intel::IntelRecord* intel = t < ctx.extra.intel.size() ? &ctx.extra.intel[t] : nullptr;
  // The loop below reads this copy, so changes to the context's intel while orders are queued do
  // not alter their areas.
  const std::optional<gang_intel::IntelRecord> copy = intel ? std::optional(*intel) : std::nullopt;
  const StopWinnerInput in = stop_winner_input(w, ctx.slot, t, copy ? &*copy : nullptr);
  core::rng::GameRng rng = w.rng;
  const auto orders = stop_winner_orders(node, in, rng);
  // Stored back before queuing starts, so that later draws from the world's generator follow on
  // from those of the picks.
  w.rng = rng;
  // The tag 252 becomes -4 as a signed byte.
  const auto tag = static_cast<std::int8_t>(node.job_tag);
  for (const StopOrder& o : orders) {
    switch (o.kind) {
      // Patrols need the presence grid, so without intel none are queued. Each area becomes a job
      // for two men.
      case 1:
        if (!copy) break;
        for (const auto& g : patrol::patrol_orders_opt(copy->presence, 8, ctx.options.ga23)) {
          jobs::AiOrder job;
          job.area = g;
          job.node = node.serial;
          job.bonus = tag;
          job.crime = PATROL;
          job.men = 2;
          job.pos = world::Pos::at(-1, -1, 48, 48);
          (void)ctx.push_block_order(std::move(job));
        }
        break;
      case 0: {
        if (!copy) break;
        formats::save::objects::BitGrid area = copy->presence;
        // Flag 1 asks for a tile grid: the presence blocks are scaled up to five tiles a side
        // before the area is cut into jobs.
        if (o.flag == 1) {
          const auto [bw, bh] = block_orders::rule_blocks(w);
          area = plans::galloc(5 * bw, 5 * bh);
          plans::gscale(area, copy->presence);
        }
        const auto cut = block_orders::block_orders_world(w, ctx.slot, o.crime, area);
        for (const auto& a : cut.areas) {
          jobs::AiOrder job;
          job.area = a;
          job.node = node.serial;
          job.bonus = tag;
          job.crime = o.crime;
          job.men = 1;
          job.pos = world::Pos::at(-1, -1, 48, 48);
          (void)ctx.push_block_order(std::move(job));
        }
        // The empty order's serials are recorded against the current serial, so this must come
        // before the serial moves past them.
        picks::record_empty_block_order_serial(ctx.records, w.order_serial, cut.extra);
        w.order_serial = static_cast<std::uint16_t>(w.order_serial + cut.extra);
        break;
      }
      case 2: {
        const std::size_t j = ctx.new_order(node.serial, tag, o.crime);
        ctx.jobs[j].pos = world::Pos::centre(o.pos.first, o.pos.second);
        break;
      }
      // The remaining kind is the killing of the lawyer; the target entry ties the new job's index
      // to his object.
      default: {
        const std::size_t j = ctx.new_order(node.serial, tag, KILL);
        ctx.jobs[j].pos = world::Pos::at(in.lawyer_pos.first, in.lawyer_pos.second, in.lawyer_sub & 0xFF, in.lawyer_sub >> 8);
        ctx.extra.targets.emplace_back(j, in.lawyer_obj);
        break;
      }
    }
  }
  return stop_winner_finish(tree, node, in, ctx);
}

}  // namespace sim::ai::stop_winner
