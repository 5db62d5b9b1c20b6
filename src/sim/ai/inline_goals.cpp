/*
 * Runs one step of a goal in a gang's goal tree, with a function for each kind handled here. A
 * step reads the world through its WorldHandlers, makes child goals or adds jobs to ctx.jobs, and
 * answers RUNNING, DONE or FAILED. The gang's allowance is a shared purse: a step that commits
 * money takes it off, so later steps see only what is left, and a step that is short usually makes
 * a kind 1 child to raise the sum. Where a helper gives no usable answer, the kind goes on
 * ctx.unhandled and the goal stays RUNNING.
 */
#include "sim/ai/inline_goals.hpp"

#include <algorithm>
#include <cstring>
#include <map>

#include "base/fatal.hpp"
#include "formats/save/objects/gang.hpp"
#include "formats/save/objects/person_kinds.hpp"
#include "sim/ai/attacks.hpp"
#include "sim/ai/bribes.hpp"
#include "sim/ai/diplomacy.hpp"
#include "sim/ai/donate.hpp"
#include "sim/ai/extort.hpp"
#include "sim/ai/goals.hpp"
#include "sim/ai/info.hpp"
#include "sim/ai/officials.hpp"
#include "sim/ai/picks.hpp"
#include "sim/ai/rob.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/core/money_trace.hpp"
#include "sim/economy/building_window/value.hpp"
#include "sim/law/court_week/case_verdict.hpp"
#include "sim/law/court_week/cases.hpp"
#include "sim/law/court_week/linked.hpp"
#include "sim/law/event_links.hpp"
#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/map/saved_tile.hpp"
#include "sim/orders/lawyer/lawyer_orders.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/people/hoods.hpp"
#include "sim/plans/areas.hpp"
#include "sim/plans/sorts.hpp"
#include "sim/plans/staff_jobs.hpp"
#include "sim/plans/street_order.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::inline_goals {

namespace {

using world::object::Class;
using world::object::ObjId;
using formats::save::objects::BitGrid;
namespace rec = formats::save::objects::person;
namespace body = formats::save::city::body;
using goal_tree::DONE;
using goal_tree::FAILED;
using goal_tree::RUNNING;

// The tag is stored as an unsigned byte but read as signed, so the 254 that consolidate stores
// comes back as -2.
std::int8_t tag_of(const GoalNode& n) { return static_cast<std::int8_t>(n.job_tag); }

// Reads the 16-bit value at bytes 2i and 2i + 1 of the node's data; copying the bytes avoids any
// alignment demand on them.
std::int16_t half(const GoalNode& n, std::size_t i) {
  std::int16_t v = 0;
  std::memcpy(&v, n.data.data() + 2 * i, 2);
  return v;
}
void set_half(GoalNode& n, std::size_t i, std::int16_t v) { std::memcpy(n.data.data() + 2 * i, &v, 2); }

std::int32_t allowance(WorldHandlers& ctx) { return static_cast<std::int32_t>(ctx.gang().allowance); }
void set_allowance(WorldHandlers& ctx, std::int32_t v) { ctx.gang().allowance = static_cast<std::uint32_t>(v); }

goal_tree::Init word0(std::int32_t v) {
  return [v](GoalNode& c) { c.set_word(0, v); };
}
const goal_tree::Init NOTHING = {};
// Gives only kind 14 children a number. Their second half is left alone, and while it is zero
// more_blocks reads the 10 as ten blocks more than now, not ten in all.
const goal_tree::Init TEN_BLOCKS = [](GoalNode& c) {
  if (c.kind == 14) set_half(c, 0, 10);
};

// The children are moved out first, so the node already has none while they are being deleted.
void drop_children(GoalTree& tree, GoalNode& node) {
  std::vector<GoalNode> gone = std::move(node.children);
  node.children.clear();
  for (GoalNode& c : gone) tree.delete_node(std::move(c));
}

// Expands an unattached node and keeps it while it runs, or also when it
// is done; the node is attached when there is room.
std::int32_t expand_loose(WorldHandlers& ctx, GoalTree& tree, GoalNode& parent, GoalNode child, bool keep_done) {
  // The status returned is that of the expansion, even when the parent had no room and the child
  // was not attached.
  const std::int32_t st = goal_tree::expand(tree, child, ctx);
  if (st == RUNNING || (keep_done && st == DONE))
    (void)officials::add_child(tree, parent, std::move(child));
  else
    tree.delete_node(std::move(child));
  return st;
}

std::uint32_t gang_blocks(const world::World& w, std::uint32_t slot) { return picks::blocks(w, slot); }

// A slot past the end, or one whose object is not a gang, counts as size 0, so callers can loop
// over slots without testing them.
std::uint32_t slot_gang_size(const world::World& w, std::uint32_t s) {
  if (s >= w.gang_slots.size()) return 0;
  const ObjId g = w.gang_slots[s].gang;
  if (g >= w.objects.size() || w.obj(g).cls != Class::Gang) return 0;
  return people::hoods::gang_size(w, g);
}

bool alive(const world::World& w, std::optional<ObjId> id) { return id && *id < w.objects.size() && !w.is_dead(*id); }

world::Pos entity_pos(const world::World& w, ObjId id) {
  const auto* e = w.obj(id).data.entity();
  if (!e) return world::Pos::none();
  return world::Pos::at(e->pos.x, e->pos.y, static_cast<std::int8_t>(e->pos.sx), static_cast<std::int8_t>(e->pos.sy));
}

// A way of raising money: the kind of child to make, and the sum the target must exceed. With a
// threshold of 2000 a target of 2000 does not qualify, while 2001 does.
struct Strategy {
  std::uint8_t kind;
  std::int32_t threshold;
};
// One row per value of the low two bits of personality[2], in order of preference. The second
// round of gain_money picks entries by their index, so moving an entry in a row also changes which
// kinds are tried again there.
constexpr Strategy ROWS[4][6] = {
    {{15, 0}, {12, 0}, {4, 0}, {6, 2000}, {9, 0}, {10, 0}},
    {{6, 2000}, {4, 0}, {15, 0}, {12, 0}, {9, 0}, {10, 0}},
    {{6, 2000}, {15, 0}, {12, 0}, {4, 0}, {9, 0}, {10, 0}},
    {{15, 0}, {4, 0}, {6, 2000}, {12, 0}, {9, 0}, {10, 0}},
};

}  // namespace

// Two encodings are read. An Actor keeps the gang number plus one in byte 6 of bits_24, so gang 2
// is stored as 3 and zero is no gang; the other classes keep the plain number in the low five bits
// of their flags.
bool person_of_gang(const world::World& w, ObjId p, std::uint32_t g) {
  if (p >= w.objects.size()) return false;
  const auto& o = w.obj(p);
  const auto c = static_cast<std::uint8_t>(o.cls);
  if (c < 10 || c > 30) return false;
  if (o.cls == Class::Actor) {
    const auto* a = o.data.actor();
    return a && a->bits_24.v.size() >= 7 && a->bits_24.v[6] == g + 1;
  }
  const auto* hb = o.data.part<rec::HoodBase>();
  return hb && (hb->flags & 31) == g;
}

// Zero is also the answer for a gang above 7, an unknown object or one without actor data, so it
// does not prove that such a person exists.
std::uint8_t hostility_toward(const world::World& w, ObjId p, std::uint32_t g) {
  if (g > 7 || p >= w.objects.size()) return 0;
  const auto* a = w.obj(p).data.actor();
  return a ? a->hostility.v[g] : 0;
}

// ---- kind 1 ----
std::int32_t gain_money(WorldHandlers& ctx, GoalTree& tree, GoalNode& node) {
  const std::int32_t target = node.word(0);
  node.always_run = true;
  const auto& row = ROWS[ctx.gang().personality[2] & 3];
  const std::uint8_t r = ctx.gang().personality[2] & 3;
  const auto qualifies = [&](const Strategy& s) { return s.threshold < target; };
  const auto present = [&](std::uint8_t kind) { return tree.present[kind] != 0; };
  // With a child already there, only its rank is checked. Entries ahead of it in the row are
  // scanned, and if one qualifies and is nowhere in the tree, the children go, so the next step
  // can choose afresh. In row 0, a kind 4 child with target 500 is dropped if 15 or 12 is absent.
  // A kind outside the row, such as 19, has the whole row scanned against it.
  if (!node.children.empty()) {
    const std::uint8_t k = node.children.front().kind;
    bool drop = false;
    for (const Strategy& s : row) {
      if (k == s.kind) break;
      if (qualifies(s) && !present(s.kind)) {
        drop = true;
        break;
      }
    }
    if (drop) drop_children(tree, node);
    node.waiting = true;
    return RUNNING;
  }
  // Reached only without children, so a running money goal is not ended here when the allowance
  // has grown enough.
  if (allowance(ctx) >= target) return DONE;
  // The first round leaves out kinds present anywhere in the tree, which spreads several money
  // goals over different strategies.
  for (const Strategy& s : row) {
    if (!qualifies(s) || present(s.kind)) continue;
    if (goal_tree::make_child_keep(tree, node, s.kind, word0(target), ctx) != FAILED) {
      node.waiting = true;
      return RUNNING;
    }
  }
  // The second round no longer minds whether a kind is present. The tests on r drop kind 6 in each
  // row, so row 2 with a target of 1000 tries 15, 12, 4, 9, 10 and at last 19, which needs no
  // minimum target.
  std::vector<std::uint8_t> second;
  if (qualifies(row[0]) && (r == 0 || r == 3)) second.push_back(row[0].kind);
  if (target >= 1) second.push_back(row[1].kind);
  if (qualifies(row[2]) && r != 3) second.push_back(row[2].kind);
  if (qualifies(row[3]) && r != 0) second.push_back(row[3].kind);
  if (target >= 1) {
    second.push_back(9);
    second.push_back(10);
  }
  second.push_back(19);
  for (const std::uint8_t kind : second)
    if (goal_tree::make_child_keep(tree, node, kind, word0(target), ctx) != FAILED) {
      node.waiting = true;
      return RUNNING;
    }
  return FAILED;
}

// ---- kind 12 ----
std::int32_t rob_business(WorldHandlers& ctx, GoalTree&, GoalNode& node) {
  const auto r = rob::rob_business_world_with(ctx.world, ctx.slot, node, ctx.options);
  if (!r) {
    ctx.unhandled.push_back(12);
    return RUNNING;
  }
  for (const auto& rob : r->orders) {
    const std::size_t j = ctx.new_order(node.serial, tag_of(node), 21);
    ctx.jobs[j].pos = world::Pos::centre(rob.x, rob.y);
    ctx.jobs[j].men = rob.byte;
  }
  return r->code;
}

// ---- kind 14 ----
std::int32_t more_blocks(WorldHandlers& ctx, GoalTree& tree, GoalNode& node) {
  // While half 1 is zero, half 0 is an increase and is turned into a total; afterwards half 1
  // holds the last block count, which marks the total as final. A goal of 10 for a gang with 7
  // blocks stores 17 and 7; on a later run with 9 blocks the total stays 17 and the child is asked
  // for 8.
  const auto c = static_cast<std::int16_t>(gang_blocks(ctx.world, ctx.slot));
  const std::int16_t wanted = half(node, 0);
  const auto target = half(node, 1) == 0 ? static_cast<std::int16_t>(wanted + c) : wanted;
  set_half(node, 0, target);
  set_half(node, 1, c);
  if (c >= target) {
    node.waiting = true;
    return DONE;
  }
  GoalNode child = tree.new_node(15);
  set_half(child, 0, static_cast<std::int16_t>(target - c));
  const std::int32_t st = goal_tree::expand(tree, child, ctx);
  if (st == FAILED) {
    tree.delete_node(std::move(child));
    return FAILED;
  }
  // A child that is DONE has only given its orders, and the blocks are not yet won. So it is
  // deleted and this goal keeps RUNNING until the block count itself reaches the total.
  if (st == DONE) {
    tree.delete_node(std::move(child));
    node.waiting = false;
    return RUNNING;
  }
  (void)officials::add_child(tree, node, std::move(child));
  node.waiting = true;
  return RUNNING;
}

// ---- kind 15 ----
std::int32_t extortion(WorldHandlers& ctx, GoalTree&, GoalNode& node) {
  const auto r = extort::extort_node(ctx.world, ctx.slot, ctx.marks);
  if (r.pick.taken == 0) return FAILED;
  ctx.push_block_jobs(node.serial, tag_of(node), 18, r.orders);
  // Must come before the counter moves, since the record takes the serial as it stands now.
  picks::record_empty_block_order_serial(ctx.records, ctx.world.order_serial, r.serials);
  if (r.serials == 2) ctx.world.order_serial = static_cast<std::uint16_t>(ctx.world.order_serial + 2);
  node.waiting = true;
  return DONE;
}

// ---- kind 29 ----
std::int32_t obtain_info(WorldHandlers& ctx, GoalTree& tree, GoalNode& node) {
  // The top bit chooses buying from an informer over exploring, and the low four bits name the
  // target in both cases.
  const std::uint8_t b = node.data[0];
  const auto g = static_cast<std::uint8_t>(b & 15);
  if (b & 0x80) {
    const auto pairs = info::informer_offers(ctx.world, ctx.slot, g);
    std::vector<info::InformerOffer> offers;
    offers.reserve(pairs.size());
    for (const auto& p : pairs) offers.push_back(p.second);
    const auto choice = info::obtain_info_informer(tree, node, offers, allowance(ctx), ctx);
    // The choice holds an index into offers, which was filled in the order of pairs. Money and
    // knowledge change hands only here, and only when an offer was accepted.
    if (choice.offer && choice.offer->first < offers.size())
      info::informer_pay(ctx.world, ctx.slot, g, offers[choice.offer->first].knowledge, choice.offer->second);
    return choice.status;
  }
  // The grid of visited blocks is moved out of ctx.extra, used and put back below, so that further
  // goals of this kind go on from it and do not mark the same blocks. The first one starts with an
  // empty grid of the city's size.
  BitGrid grid = ctx.extra.info_grid ? std::move(*ctx.extra.info_grid)
                                     : plans::grid(static_cast<std::uint32_t>(std::max(ctx.world.city_width(), 0)),
                                                   static_cast<std::uint32_t>(std::max(ctx.world.city_height(), 0)));
  ctx.extra.info_grid.reset();
  // Without intelligence on the target the pointer is null, and the search starts from a position
  // instead of the area where the target is present.
  const BitGrid* presence = g < ctx.extra.intel.size() ? &ctx.extra.intel[g].presence : nullptr;
  auto r = info::obtain_info_world(ctx.world, ctx.slot, node, grid, presence, ctx.options.ga22);
  ctx.extra.info_grid = std::move(grid);
  if (!r.areas) {
    ctx.unhandled.push_back(29);
    return RUNNING;
  }
  ctx.push_block_jobs(node.serial, tag_of(node), 12, *r.areas);
  // The serials that an empty block order spends are added here, wrapping at 16 bits.
  ctx.world.order_serial = static_cast<std::uint16_t>(ctx.world.order_serial + r.extra);
  return r.status;
}

// ---- kind 36 ----
std::int32_t bribe(WorldHandlers& ctx, GoalTree& tree, GoalNode& node) {
  const auto object = static_cast<std::uint32_t>(node.word(0));
  // A saved node may name no object, a dead one or one past the store.
  if (object == 0 || object >= ctx.world.objects.size() || ctx.world.is_dead(object)) return FAILED;
  const auto input = bribes::bribe_input(ctx.world, ctx.slot, object);
  // The goal works on a copy of the allowance, which is written back only when the bribe was paid.
  std::int32_t budget = allowance(ctx);
  bool paid = false;
  const std::int32_t status = bribes::bribe(tree, node, input, budget, paid, ctx);
  if (!paid) return status;
  set_allowance(ctx, budget);
  ctx.extra.bribed.push_back(object);
  const auto order = plans::street_order::order_template(ctx.world.order_serial, 41, false, std::nullopt);
  const auto lawyers = ctx.world.obj(ctx.gang_object()).child_list(world::link_names::LAWYER);
  // The serial is spent even when the gang has no lawyer to take the order.
  ctx.world.order_serial = static_cast<std::uint16_t>(ctx.world.order_serial + 1);
  if (!lawyers.empty()) {
    const ObjId lawyer = lawyers.front();
    const auto [job, equal] = orders::order_issue::lawyer_give(ctx.world, lawyer, order, true, object);
    (void)equal;
    // The job is given first and checked afterwards, because the check works on the lawyer's jobs
    // as they stand; a negative answer takes the job away again.
    if (plans::staff_jobs::lawyer_check_with(ctx.world, ctx.slot, lawyer, false) < 0)
      orders::order_issue::lawyer_job_remove(ctx.world, lawyer, job);
  }
  return status;
}

// ---- kind 37 ----
std::int32_t donate(WorldHandlers& ctx, GoalTree& tree, GoalNode& node) {
  const auto found = donate::donate_place(ctx.world, ctx.slot);
  if (!found) return FAILED;
  const struct {
    std::int16_t x, y;
  } place{static_cast<std::int16_t>(found->first), static_cast<std::int16_t>(found->second)};
  // The gift is 2500 plus 1250 for each full 16 of land value: a value of 53 gives 53 >> 4 = 3 and
  // so 6250. A place without a block record keeps the 2500.
  std::int32_t amount = 2500;
  const std::int32_t bx = world::block_of(place.x), by = world::block_of(place.y);
  if (place.x >= 0 && place.y >= 0 && bx < ctx.world.city_width())
    if (const auto* b = ctx.world.game.city.blocks.get(static_cast<std::size_t>(by) *
                                                           static_cast<std::size_t>(ctx.world.city_width()) +
                                                       static_cast<std::size_t>(bx)))
      amount = 2500 + 1250 * (b->land_value >> 4);
  // An amount equal to the allowance also counts as too much. If the money goal is DONE at once,
  // waiting is cleared and the gift itself is left to a later step.
  if (amount >= allowance(ctx)) {
    const std::int32_t st = goal_tree::make_child(tree, node, 1, word0(amount), ctx);
    if (st == RUNNING) {
      node.waiting = true;
      return RUNNING;
    }
    if (st == DONE) {
      node.waiting = false;
      return RUNNING;
    }
    return FAILED;
  }
  set_allowance(ctx, allowance(ctx) - amount);
  const std::size_t j = ctx.new_order(node.serial, tag_of(node), 8);
  ctx.jobs[j].pos = world::Pos::centre(place.x, place.y);
  // The sum travels beside the job, tied to it by its index, so ctx.jobs must keep its order until
  // these values are read.
  ctx.extra.values.emplace_back(j, amount);
  node.waiting = true;
  return DONE;
}

// ---- kind 45 ----
std::int32_t buy_weapons(WorldHandlers& ctx, GoalTree& tree, GoalNode& node) {
  auto& g = ctx.gang();
  const auto n = static_cast<std::int32_t>(people::hoods::gang_size(ctx.world, ctx.gang_object()));
  // The order of the five stocks matters: the lines that write them back use the same indexes, so
  // a change here must be made there too.
  goals::Stocks s = {static_cast<std::int32_t>(g.stock_weapon10), static_cast<std::int32_t>(g.stock_weapon9),
                     static_cast<std::int32_t>(g.stock_weapon2), static_cast<std::int32_t>(g.stock_weapon1),
                     static_cast<std::int32_t>(g.stock_weapon3)};
  auto money = static_cast<std::int32_t>(g.allowance), cash = static_cast<std::int32_t>(g.cash);
  const auto r = goals::buy_weapons(s, n, money, cash, WEAPON_PRICES, ctx.options.ga6);
  auto& back = ctx.gang();
  back.stock_weapon10 = static_cast<std::uint32_t>(s[0]);
  back.stock_weapon9 = static_cast<std::uint32_t>(s[1]);
  back.stock_weapon2 = static_cast<std::uint32_t>(s[2]);
  back.stock_weapon1 = static_cast<std::uint32_t>(s[3]);
  back.stock_weapon3 = static_cast<std::uint32_t>(s[4]);
  back.allowance = static_cast<std::uint32_t>(money);
  // Booked before the new cash is stored, because the record still holds the old sum: 900 left of
  // 1000 is booked as -100.
  core::money_trace::book(back.gang_index, "weapons bought", std::int64_t{cash} - static_cast<std::int32_t>(back.cash));
  back.cash = static_cast<std::uint32_t>(cash);
  // Only outcome 2 asks for more money. The stocks and sums have been written back by now,
  // whatever the outcome.
  if (r.outcome != 2) return FAILED;
  GoalNode child = tree.new_node(1);
  child.set_word(0, r.cost.value_or(0));
  const std::int32_t st = expand_loose(ctx, tree, node, std::move(child), true);
  if (st == FAILED) return FAILED;
  node.waiting = true;
  return RUNNING;
}

// ---- kind 22 ----
std::int32_t make_me_strong(WorldHandlers& ctx, GoalTree& tree, GoalNode& node) {
  const auto a = static_cast<std::int32_t>(people::hoods::gang_size(ctx.world, ctx.gang_object()));
  const auto b = static_cast<std::int32_t>(gang_blocks(ctx.world, ctx.slot));
  std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
  // Each open gang adds its size and block count, to be set against the gang's own a and b.
  for (std::uint32_t i = 0; i < ctx.gang_width() && i < ctx.world.gang_slots.size(); ++i)
    if (ctx.open(i)) pairs.emplace_back(static_cast<std::int32_t>(slot_gang_size(ctx.world, i)),
                                        static_cast<std::int32_t>(picks::blocks(ctx.world, i)));
  const auto kinds = diplomacy::make_me_strong_children(a, b, pairs);
  node.waiting = false;
  node.always_run = true;
  bool made = false;
  for (const std::uint8_t k : kinds) {
    // A kind found anywhere below this node is not made again, so repeated steps do not pile up
    // equal goals.
    if (goal_tree::subtree_has(node, k)) continue;
    const std::int32_t st = goal_tree::make_child(tree, node, k, TEN_BLOCKS, ctx);
    if (st == RUNNING || st == DONE) made = true;
  }
  return made || !node.children.empty() ? RUNNING : FAILED;
}

// ---- kind 23 ----
std::int32_t make_them_weak(WorldHandlers& ctx, GoalTree& tree, GoalNode& node) {
  node.waiting = false;
  node.always_run = true;
  const std::uint32_t m = ctx.gang_width();
  std::vector<std::uint8_t> open(m), excluded(m);
  for (std::uint32_t i = 0; i < m; ++i) open[i] = ctx.open(i) ? 1 : 0;
  // A gang that already has a kind 26 child is left out of the choice, so it does not get a second
  // one.
  for (const GoalNode& c : node.children)
    if (c.kind == 26 && c.data[0] < m) excluded[c.data[0]] = 1;
  const auto& g = ctx.gang();
  const auto targets =
      diplomacy::make_them_weak_targets_with(ctx.slot, g.stance.v, g.ai_power.v, open, excluded, ctx.options.ga3);
  bool made = false;
  for (const auto& [target, rank] : targets) {
    const std::int32_t st = goal_tree::make_child(
        tree, node, 26,
        [t = target, r = rank](GoalNode& c) {
          // The child carries its target in the first data byte and the rank as its job tag.
          c.data[0] = t;
          c.job_tag = r;
        },
        ctx);
    if (st == RUNNING || st == DONE) made = true;
  }
  return made || !node.children.empty() ? RUNNING : FAILED;
}

// ---- kind 24 ----
namespace {

std::uint8_t level_at(WorldHandlers& ctx, std::int32_t x, std::int32_t y, bool home) {
  const std::uint32_t g = ctx.slot;
  if (g < 4) {
    // Slots 0 to 3 have two bits each in this byte. Without ga10 the bits stay in place, so slot 2
    // with both set gives 48; with ga10 they are shifted down and give 3. Callers derive numbers
    // of men and jobs from the result, so the option changes those as well.
    auto v = static_cast<std::uint8_t>(handlers::tile_byte_3c(ctx.world, static_cast<std::int16_t>(x),
                                                             static_cast<std::int16_t>(y)) &
                                       (3u << (2 * g)));
    if (ctx.options.ga10) v = static_cast<std::uint8_t>(v >> (2 * g));
    return v;
  }
  // From slot 4 on, the level comes from the tile's attack value. The home goes through
  // tile_index, which may find no tile and then gives 0; other places are tested against the map
  // first.
  if (home) {
    const auto at = economy::building_window::tile_index(ctx.world, x, y);
    return at ? map::gang_bits::tile_attack(ctx.world, at->first, at->second, g) : 0;
  }
  if (!ctx.world.on_map(x, y) || g > 7) return 0;
  const auto block = static_cast<std::uint32_t>(world::block_index(x, y, ctx.world.city_width()));
  return map::gang_bits::tile_attack(ctx.world, block, static_cast<std::uint32_t>(world::tile_in_block(x, y)), g);
}

// Only bodies of kind 3 and 9 hold a business index. Other tiles, and an index past the list,
// count as 0.
std::uint8_t business_value(const world::World& w, std::int32_t x, std::int32_t y) {
  const auto* t = map::saved_tile::at(w, x, y);
  if (!t) return 0;
  std::optional<std::uint8_t> index;
  if (const auto* k3 = std::get_if<body::Kind3>(&t->body)) index = k3->k3.business;
  if (const auto* k9 = std::get_if<body::Kind9>(&t->body)) index = k9->k3.business;
  const auto& list = w.game.economy.businesses;
  return index && *index < list.size() ? list[*index].income_column : 0;
}

}  // namespace

std::int32_t consolidate(WorldHandlers& ctx, GoalTree&, GoalNode& node) {
  // Tags the jobs that guard the home, apart from the 0 used for the other places. The node
  // carries it too until the home jobs are made.
  constexpr std::int8_t HOME = -2;
  node.waiting = false;
  node.always_run = true;
  const auto& p2 = ctx.gang().pos_2d0;
  const world::Pos home = world::Pos::at(p2.x, p2.y, static_cast<std::int8_t>(p2.sx), static_cast<std::int8_t>(p2.sy));
  node.job_tag = static_cast<std::uint8_t>(HOME);
  const std::uint8_t home_level = level_at(ctx, home.x, home.y, true);
  world::Pos spot = home;
  // The home guard depends on a street spot near it. Home level 2 then gives one job with 3 men on
  // that spot and five jobs of 4 men at the home; without a spot none of these is made.
  if (handlers::street_spot(ctx.world, ctx.slot, spot)) {
    const std::size_t a = ctx.new_order(node.serial, HOME, 0);
    ctx.jobs[a].pos = spot;
    ctx.jobs[a].men = static_cast<std::uint8_t>(home_level + 1);
    for (std::int32_t i = 0; i < home_level + 3; ++i) {
      const std::size_t b = ctx.new_order(node.serial, HOME, 1);
      ctx.jobs[b].pos = home;
      ctx.jobs[b].men = 4;
    }
  }
  {
    // Made even when no street spot was found: an area job for 2 men that covers just the home's
    // block.
    const std::size_t c = ctx.new_order(node.serial, HOME, 14);
    const auto [gw, gh] = gang_intel::presence_size(ctx.world);
    BitGrid area = gang_intel::block_grid(gw, gh);
    if (home.x >= -4 && home.y >= -4) world::gset(area, world::block_of(home.x), world::block_of(home.y));
    ctx.jobs[c].area = std::move(area);
    ctx.jobs[c].men = 2;
  }
  node.job_tag = 0;
  auto& list = ctx.world.gang_slots.at(ctx.slot).tiles.tiles_1fc;
  if (list.empty()) return RUNNING;
  // Works on a copy, so the sorting and the new orders below do not depend on the gang's own list
  // staying unchanged.
  std::vector<world::GangTiles::Tile> entries = list;
  if (entries.size() > 1) {
    std::vector<std::uint8_t> keys;
    keys.reserve(entries.size());
    for (const auto& e : entries) keys.push_back(business_value(ctx.world, e.x, e.y));
    plans::Indexes order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indexes by the income values, not the tiles themselves. The world's generator is
    // passed in, and a list of one entry skips the sort and leaves the generator alone.
    plans::list_sort_4ba140(order, ctx.world.rng, keys, [](const std::vector<std::uint8_t>& k, std::size_t a, std::size_t b) {
      return std::int32_t{k[b]} - std::int32_t{k[a]};
    });
    std::vector<world::GangTiles::Tile> sorted;
    sorted.reserve(entries.size());
    for (const std::size_t i : order) sorted.push_back(entries[i]);
    entries = std::move(sorted);
    auto& now = ctx.world.gang_slots.at(ctx.slot).tiles.tiles_1fc;
    // The sorted order is kept in the gang's list too, as long as the list still has the same
    // length.
    if (now.size() == entries.size()) now = entries;
  }
  for (const auto& e : entries) {
    const std::int32_t x = e.x, y = e.y;
    world::Pos at = world::Pos::centre(x, y);
    // The job goes to the position the saved tile names as its own, which may differ from the
    // listed tile; without a saved tile the listed one is used.
    if (const auto* t = map::saved_tile::at(ctx.world, x, y))
      at = world::Pos::centre(static_cast<std::int16_t>(t->base.own_x.v), static_cast<std::int16_t>(t->base.own_y.v));
    // One man more than the level, so a place with level 0 still gets one. The street job beside
    // it asks for the same number.
    const auto men = static_cast<std::uint8_t>(level_at(ctx, x, y, false) + 1);
    const std::size_t j = ctx.new_order(node.serial, 0, 1);
    ctx.jobs[j].pos = at;
    ctx.jobs[j].men = men;
    world::Pos near = at;
    if (handlers::street_spot(ctx.world, ctx.slot, near)) {
      const std::size_t k = ctx.new_order(node.serial, 0, 0);
      ctx.jobs[k].pos = near;
      ctx.jobs[k].men = men;
    }
  }
  return RUNNING;
}

// ---- kind 25 ----
std::int32_t sole_leader(WorldHandlers& ctx, GoalTree& tree, GoalNode& node) {
  node.waiting = false;
  node.always_run = true;
  const std::uint32_t m = ctx.gang_width();
  std::vector<std::int32_t> power(m);
  std::vector<std::uint8_t> active(m);
  for (std::uint32_t i = 0; i < m && i < 8; ++i) {
    power[i] = ctx.world.week_state.power[i];
    active[i] = ctx.open(i) ? 1 : 0;
  }
  auto& g = ctx.gang();
  auto& hostility = g.base.base.base.base.hostility.v;
  const bool pressure = diplomacy::sole_leader_pressure(ctx.slot, power, active, g.personality, hostility);
  // Pressure ends the goal with DONE before any child is made in this step.
  if (pressure) {
    node.waiting = true;
    return DONE;
  }
  // The results of these two calls are not needed: the test on the children below decides, and
  // children from earlier steps count as well.
  if (!goal_tree::subtree_has(node, 22)) goal_tree::make_child(tree, node, 22, NOTHING, ctx);
  if (!goal_tree::subtree_has(node, 23)) goal_tree::make_child(tree, node, 23, NOTHING, ctx);
  return node.children.empty() ? FAILED : RUNNING;
}

// ---- kind 40 ----
std::int32_t a_case(WorldHandlers& ctx, GoalTree& tree, GoalNode& node) {
  auto& w = ctx.world;
  const auto cases = law::court_week::cases_of(w);
  const std::int32_t index = node.word(1);
  const auto i = static_cast<std::size_t>(index);
  // The range tests come first, so a negative or stale index is not used to read a case. An open
  // case is one not in state 3 whose verdict is still 2.
  const bool open = index >= 0 && i < cases.size() && cases[i].state != 3 && law::court_week::case_verdict(w, i) == 2;
  if (!open) {
    node.waiting = true;
    // A closed case loses its mark b_4 and the node forgets its index before the goal ends.
    if (index >= 0 && i < w.game.chunk16.cases.size()) w.game.chunk16.cases[i].b_4 = 0;
    node.set_word(1, 0);
    return DONE;
  }
  const auto event = law::court_week::case_event(w, i);
  if (!event) return RUNNING;
  CaseFacts facts;
  facts.phase = cases[i].state;
  // A dead judge or attorney is left out, so a_case_open can take a present value as a living
  // person. The jurors are passed on unfiltered.
  if (const auto x = law::event_links::judge_of(w, *event); alive(w, x)) facts.x = x;
  if (const auto y = law::event_links::attorney_of(w, *event); alive(w, y)) facts.y = y;
  facts.jurors = law::court_week::linked(w, *event, world::link_names::JURORS);
  return a_case_open(ctx, tree, node, facts);
}

std::int32_t a_case_open(WorldHandlers& ctx, GoalTree& tree, GoalNode& node, const CaseFacts& facts) {
  auto& w = ctx.world;
  const std::uint32_t g = ctx.slot;
  const std::uint8_t phase = facts.phase;
  const auto& x = facts.x;
  const auto& y = facts.y;
  const auto& jurors = facts.jurors;
  const bool x_alive = x.has_value(), y_alive = y.has_value();
  // With no jurors at all this is true, so an empty jury counts as fully the gang's own.
  const bool all_ours = std::ranges::all_of(jurors, [&](ObjId j) { return person_of_gang(w, j, g); });
  // A higher part allows more means: 1 deals with jurors only, 2 adds bribing the attorney, 3 adds
  // killing him and 4 adds bribing the judge.
  const std::int32_t part = node.word(0);
  if (part < 1 || part > 4) return RUNNING;
  const auto slot8 = static_cast<std::uint8_t>(g);
  if (part == 4 && x_alive && !goal_tree::subtree_has(node, 36)) {
    const std::int32_t price = orders::lawyer::bribe_price(w, *x, slot8);
    // Something must remain after the payment, so a price equal to the allowance is too high.
    // Money for it is raised only from phase 2 on.
    if (allowance(ctx) - price > 0) {
      set_allowance(ctx, allowance(ctx) - price);
      goal_tree::make_child(tree, node, 36, word0(static_cast<std::int32_t>(*x)), ctx);
    } else if (phase >= 2) {
      if (goal_tree::make_child(tree, node, 1, word0(price), ctx) == RUNNING) node.waiting = true;
    }
  }
  if ((part == 3 || part == 4) && y_alive && w.obj(*y).cls == Class::Attorney) {
    const auto* att = w.obj(*y).data.get<Class::Attorney>();
    // Only an attorney with a rank above 192 is worth a kill order; one of exactly 192 is not.
    if (att && att->rank > 192)
      ctx.kill_order(node.serial, tag_of(node), routines::KillTarget{*y, entity_pos(w, *y), std::nullopt});
  }
  // The attorney is bribed only if some juror is not the gang's or his own hostility is 101 or
  // more. A bribe already below this node, such as one just made for the judge, holds this one
  // back.
  if (part >= 2 && y_alive && (!all_ours || hostility_toward(w, *y, g) >= 101) &&
      !goal_tree::subtree_has(node, 36) && (ctx.options.ga11 || x_alive)) {
    // Without ga11 the price is worked out from the judge, which is why the condition above then
    // needs him alive; the bribe goal names the attorney in both cases.
    const ObjId who = ctx.options.ga11 ? *y : *x;
    const std::int32_t price = orders::lawyer::bribe_price(w, who, slot8);
    if (price >= allowance(ctx)) {
      if (!goal_tree::subtree_has(node, 1)) goal_tree::make_child(tree, node, 1, word0(price), ctx);
    } else {
      set_allowance(ctx, allowance(ctx) - price);
      goal_tree::make_child(tree, node, 36, word0(static_cast<std::int32_t>(*y)), ctx);
    }
  }
  // Looks for the highest hostility among jurors who are the gang's own people. With several at
  // that value the first in the list is taken, and a highest value of 0 calls for nothing.
  std::optional<std::uint8_t> top;
  for (const ObjId j : jurors)
    if (person_of_gang(w, j, g)) top = std::max(top.value_or(0), hostility_toward(w, j, g));
  if (top && *top != 0) {
    const auto juror = std::ranges::find_if(
        jurors, [&](ObjId j) { return person_of_gang(w, j, g) && hostility_toward(w, j, g) == *top; });
    // Without ga9 the case is only noted and the juror is left alone.
    if (!ctx.options.ga9) {
      core::draw_probe::note([] { return std::string(NOTE_A_CASE_GA9); });
    } else if (juror != jurors.end()) {
      const ObjId j = *juror;
      const world::Pos q = entity_pos(w, j);
      const std::int32_t price = orders::lawyer::bribe_price(w, j, slot8);
      // If the price is below the allowance the juror gets a paid order of type 17, with his id
      // and the sum tied to the job by index. Otherwise personality[6] decides: 0 raises money and
      // also gives the order of type 19, 1 gives only that order, 2 gives type 26 at his position,
      // and other values do nothing.
      if (price < allowance(ctx)) {
        set_allowance(ctx, allowance(ctx) - price);
        const std::size_t k = ctx.new_order(node.serial, tag_of(node), 17);
        ctx.jobs[k].pos = q;
        ctx.extra.targets.emplace_back(k, j);
        ctx.extra.values.emplace_back(k, price);
      } else {
        switch (ctx.gang().personality[6]) {
          case 0:
            if (!goal_tree::subtree_has(node, 1)) goal_tree::make_child(tree, node, 1, word0(price), ctx);
            [[fallthrough]];
          case 1: {
            const std::size_t k = ctx.new_order(node.serial, tag_of(node), 19);
            ctx.extra.targets.emplace_back(k, j);
            break;
          }
          case 2: {
            const std::size_t k = ctx.new_order(node.serial, tag_of(node), 26);
            ctx.jobs[k].pos = q;
            ctx.extra.targets.emplace_back(k, j);
            break;
          }
          default: break;
        }
      }
    }
  }
  return RUNNING;
}

// ---- kind 49 ----
std::int32_t root(WorldHandlers& ctx, GoalTree& tree, GoalNode& node) {
  return goal_tree::win_game(tree, node, ctx) ? RUNNING : FAILED;
}

// ---- kinds 55, 57 ----
std::int32_t attack_business(WorldHandlers& ctx, GoalTree& tree, GoalNode& node) {
  const std::uint8_t target = node.data[0];
  // A target outside the stance table is treated as stance 0.
  const std::uint8_t stance = target < ctx.gang_width() && target < 8 ? ctx.gang().stance.v[target] : 0;
  std::vector<gang_intel::BizIntel> list;
  // Targets above 3, or without intelligence, leave the list empty; attack_business is still
  // called and decides what that means.
  if (target <= 3 && target < ctx.extra.intel.size())
    list = gang_intel::biz_intel_world(ctx.world, ctx.extra.intel[target], node.kind == 55);
  core::rng::GameRng rng = ctx.world.rng;
  // The free anchors are collected beforehand for each block on the list, so the lookup below
  // answers from this map alone. A block that is not on the list gives no anchors.
  std::map<std::pair<std::int32_t, std::int32_t>, std::vector<gang_intel::TilePos>> anchors;
  {
    const gang_intel::WorldIntel intel(ctx.world);
    for (const auto& e : list) {
      const std::pair block{world::block_of(std::int32_t{e.at.first}), world::block_of(std::int32_t{e.at.second})};
      anchors[block] = intel.uncontrolled_anchors(block.first, block.second);
    }
  }
  const attacks::BlockLookup lookup = [&anchors](std::int32_t bx, std::int32_t by) {
    const auto it = anchors.find({bx, by});
    return it == anchors.end() ? std::vector<gang_intel::TilePos>{} : it->second;
  };
  auto r = attacks::attack_business(node.kind, tree, node, stance, list, rng, ctx.options.ga4, lookup, ctx);
  // The generator was used as a copy and is stored before the unhandled return, so its draws count
  // in either case.
  ctx.world.rng = rng;
  if (!r.orders) {
    ctx.unhandled.push_back(node.kind);
    return RUNNING;
  }
  ctx.convert_biz_orders(node.serial, tag_of(node), std::move(*r.orders));
  return r.status;
}

// ---- kind 58 ----
std::int32_t attack_accounts(WorldHandlers& ctx, GoalTree& tree, GoalNode& node) {
  const auto input = bribes::attack_accounts_input(ctx.world, node.data[0]);
  const auto r = bribes::attack_accounts(tree, node, input, ctx);
  // The kill is handed on without a test here, as in hit_boss, where it may be empty.
  ctx.kill_order(node.serial, tag_of(node), r.kill);
  return r.status;
}

// ---- kind 60 ----
std::int32_t hit_boss(WorldHandlers& ctx, GoalTree&, GoalNode& node) {
  // For a target past the world's slots no kill is made, and the status is FAILED if the input is
  // valid, otherwise DONE.
  const std::uint8_t target = node.data[0];
  const auto input = bribes::hit_boss_input(ctx.world, ctx.slot, target);
  // A slot past the world's is never hit.
  auto [status, kill] = target < ctx.world.gang_slots.size()
                            ? bribes::hit_boss(input, ctx.world.gang_slots[target].gang)
                            : routines::AccountsResult{input.valid ? FAILED : DONE, std::nullopt};
  ctx.kill_order(node.serial, tag_of(node), kill);
  return status;
}

}  // namespace sim::ai::inline_goals
